#pragma once
// Helpers of the sibling programs' tests: a data set of a sibling program's
// fixture databank with its default data, values read and given by record
// and item, and a deck read from text.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/tests/test_support.h"
#include "keld_test_paths.h"

namespace keld::datamodel::testing {

inline std::string siblingBank(const std::string& program) {
  return std::string(KELD_SIBLING_BANKS) + "/" + program + "db.dat";
}

// The program's fixture databank loaded with its defaults; with properties
// the physical-property databank too (the program's stream and component
// headers), else without the property block.
inline std::unique_ptr<DBDataSet> siblingDataSet(const std::string& program,
                                                 bool properties = false) {
  auto ds = std::make_unique<DBDataSet>();
  ds->ProgramName(program);
  EXPECT_TRUE(ds->sb_ReadCompiledDatabank(siblingBank(program)));
  if (properties) {
    ds->NeedPPP(true);
    EXPECT_TRUE(ds->sb_ReadPPPCompiledDataBank(std::string(KELD_PROGRAM_DIR) + "/" +
                                               kPropertyDatabankName));
  } else {
    ds->NeedPPP(false);
    ds->sb_LoadDefaultData();
  }
  return ds;
}

// The value table of record r (a record of no table fails the test).
inline ItemDataTypes& tableOf(DBDataSet& ds, std::int16_t r) {
  ItemDataTypes* t = ds.TableOfRecord(r);
  if (t == nullptr) throw std::invalid_argument("no value table holds record " + std::to_string(r));
  return *t;
}

inline ItemDataType valueOf(DBDataSet& ds, std::int16_t r, std::int16_t i, std::int16_t k = 0,
                            std::int16_t step = 0) {
  ItemDataType v;
  std::int16_t type = 0;
  ds.sb_getInputValue(r, i, k, step, v, type);
  return v;
}

inline std::string textOf(DBDataSet& ds, std::int16_t r, std::int16_t i, std::int16_t k = 0) {
  return trimBlanks(valueOf(ds, r, i, k).sStrVal());
}

// Stores a value as a host does: the text, and the integer and real read from it.
inline void giveValue(DBDataSet& ds, std::int16_t r, std::int16_t i, const std::string& text,
                      std::int16_t k = 0) {
  ItemDataType v;
  v.sStrVal(text);
  v.fFloatVal(static_cast<float>(readLeadingNumber(text)));
  v.iIntVal(static_cast<std::int16_t>(readLeadingNumber(text)));
  std::int16_t type = 0;
  ds.sb_PutInputValue(r, i, k, 0, v, type, idsUser, false, false, false);
}

// An enumeration value given by its stored text.
inline void giveChoice(DBDataSet& ds, std::int16_t r, std::int16_t i, const std::string& stored,
                       std::int16_t k = 0) {
  ItemDataType v;
  std::int16_t item = i;
  v.iIntVal(ds.GetEnumerationValue(r, item, stored));
  std::int16_t type = 0;
  ds.sb_PutInputValue(r, i, k, 0, v, type, idsUser, false, false, false);
}

// A deck line: the record in columns 1-4, then ten-column fields, each value
// right-justified in its field (no blanks after the last).
inline std::string deckCard(const std::string& record, const std::vector<std::string>& fields) {
  std::string line = record;
  line.resize(4, ' ');
  for (const std::string& f : fields)
    line += std::string(10 - f.size(), ' ') + f;
  return line;
}

// Reads a deck given as text (lines ended by CR LF) from a file of its own.
inline void readDeck(DBDataSet& ds, const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + "/" + name;
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  ds.fn_ReadInputFile(path, nullptr);
  std::remove(path.c_str());
}

}  // namespace keld::datamodel::testing
