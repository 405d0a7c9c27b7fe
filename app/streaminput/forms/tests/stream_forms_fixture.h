#pragma once
// What the stream property window tests share: the program's databanks in
// the program's tables with an empty stream property table, and single
// input values put and read.

#include <cstdint>
#include <string>

#include "app/inputaccess/dataset/tests/program_banks.h"
#include "app/inputaccess/inputmgr.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"
#include "keld_test_paths.h"

namespace keld::app::streamforms::testing {

// The program's databanks, the stream property table sized for 16 streams
// of 10 levels and holding no value.
inline void loadStreamTables(const std::string& folder, datamodel::DBDataSet& bank) {
  app::testing::loadProgramBanks(folder, KELD_PROGRAM_BANK, KELD_PROGRAM_PPP, bank);
  gxtMixtureSprdSht.records = bank.gxtMixtureSprdShtRecords();
  gxtMixtureSprdSht.items = bank.gxtMixtureSprdShtItems();
  const auto items = static_cast<std::int16_t>(gxtMixtureSprdSht.items->Count());
  gxtMixtureSprdSht.data->ReDimension(15, static_cast<std::int16_t>(10 * items));
  for (std::int16_t s = 0; s <= 15; ++s)
    for (std::int16_t p = 0; p <= 10 * items; ++p)
      gxtMixtureSprdSht.data->Item(s, p, 1e30f);
}

inline void putValue(std::int16_t record, std::int16_t item, std::int16_t s, std::int16_t step,
                     const std::string& text, float real = 0, std::int16_t integer = 0) {
  datamodel::ItemDataType v;
  v.sStrVal(text), v.fFloatVal(real), v.iIntVal(integer);
  std::int16_t type = 0;
  sb_PutInputValue(record, item, s, step, v, type);
}

inline datamodel::ItemDataType value(std::int16_t record, std::int16_t item, std::int16_t s,
                                     std::int16_t step) {
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  sb_getInputValue(record, item, s, step, v, type);
  return v;
}

// A value's text, empty when not given.
inline std::string text(std::int16_t record, std::int16_t item, std::int16_t s, std::int16_t step) {
  const std::string t = datamodel::trimBlanks(fn_sTrimAtNull(value(record, item, s, step).sStrVal()));
  return t == "*" ? "" : t;
}

}  // namespace keld::app::streamforms::testing
