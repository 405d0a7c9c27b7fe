#pragma once
// Helpers of the writer tests: the writer's fixture data set, values set as
// a host sets them, and the deck lines the writer gives.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "datamodel/model/data_set.h"
#include "datamodel/model/reader_seams.h"
#include "datamodel/writer/card_writer.h"
#include "keld_test_paths.h"

namespace keld::datamodel::testing {

// The writer's fixture databank loaded: program `program`, mode `mode`
// (mask 2^(mode-1)), no default fill.
inline std::unique_ptr<DBDataSet> writerDataSet(const std::string& program = "KELD",
                                                std::int16_t mode = 1) {
  auto ds = std::make_unique<DBDataSet>();
  ds->ProgramName(program);
  for (std::int16_t m = 1; m <= 8; ++m)
    ds->CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
  ds->CalculationMode(mode);
  EXPECT_TRUE(ds->sb_ReadCompiledDatabank(KELD_WRITER_BANK));
  return ds;
}

inline ItemDataTypes& tableOfRecord(DBDataSet& ds, std::int16_t record) {
  if (record == 0) return *ds.gxtStartData();
  if (record < 100) return *ds.gxtOptionData();
  if (record < 200) return *ds.gxtGeomData();
  if (record < 300) return *ds.gxtProcessData();
  return *ds.gxt700Data();
}

inline std::int16_t positionOf(DBDataSet& ds, std::int16_t record, std::int16_t item) {
  std::int16_t p = tableOfRecord(ds, record).RecordIndex(record, item, &ds);
  EXPECT_GE(p, 0) << record << ", " << item;
  return p;
}

// Gives a value as a host does: its text, and its integer or real from it.
inline ItemDataType& give(DBDataSet& ds, std::int16_t record, std::int16_t item,
                          const std::string& text, std::int16_t index = 0, std::int16_t intVal = 0) {
  ItemDataTypePtr v = tableOfRecord(ds, record).Item(index, positionOf(ds, record, item));
  v->sStrVal(text);
  v->fFloatVal(ds.CIntlSafeSng(text));
  v->iIntVal(intVal ? intVal : static_cast<std::int16_t>(ds.CIntlSafeSng(text)));
  v->Source(idsUser);
  return *v;
}

// A 64-column card: record text, letter, then right-aligned 10-column fields.
inline std::string card(const std::string& record, char letter,
                        const std::vector<std::string>& fields) {
  std::string line(64, ' ');
  line.replace(0, record.size(), record);
  line[3] = letter;
  for (std::size_t k = 0; k < fields.size(); ++k)
    line.replace(5 + 10 * k + 9 - fields[k].size() - 1 + 1, fields[k].size(), fields[k]);
  return line;
}

inline std::string pad64(std::string s) {
  s.resize(64, ' ');
  return s;
}

// The lines one call of the record line writer gives.
inline std::vector<std::string> writeBlock(DBDataSet& ds, std::int16_t blockRec,
                                           std::int16_t firstRecord, std::int16_t firstItem,
                                           std::int16_t lastRecord, std::int16_t lastItem,
                                           std::int16_t index = 0) {
  std::ostringstream out;
  cardWriterState(ds).deck = &out;
  sb_WriteNewRecordCards(blockRec, tableOfRecord(ds, firstRecord),
                         positionOf(ds, firstRecord, firstItem),
                         positionOf(ds, lastRecord, lastItem), index, ds, nullptr);
  cardWriterState(ds).deck = nullptr;
  std::vector<std::string> lines;
  std::string all = out.str();
  for (std::size_t at = 0; at < all.size();) {
    std::size_t end = all.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(all.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

}  // namespace keld::datamodel::testing
