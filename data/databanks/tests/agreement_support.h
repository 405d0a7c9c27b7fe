#pragma once
// Helpers of the cross-checks between the compiled KELD databank and the
// engine: the loaded data set, the calculation modes of its mode item, the
// item table of a record, and the code that the engine's deck reader makes of
// a text written into a field.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "datamodel/model/data_set.h"
#include "engine/common/value_helpers.h"
#include "engine/control/deck_line.h"
#include "keld_test_paths.h"

namespace keld::databank_tests {

using datamodel::DBDataSet;
using datamodel::ItemDataTypes;
using datamodel::NewEnumType;
using datamodel::NewItemType;

inline std::string trimmed(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\0')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\0')) --b;
  return std::string(s.substr(a, b - a));
}

inline std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A text that a deck field takes for "not given".
inline bool notGiven(const std::string& text) {
  const std::string t = trimmed(text);
  return t.empty() || t == "*";
}

inline const std::string& keldBankPath() {
  static const std::string path = std::string(KELD_PROGRAM_DIR) + "/KELDDB.DAT";
  return path;
}

// The trimmed label "Calculation Mode" of the mode item of the START record.
inline std::shared_ptr<NewItemType> modeItem(DBDataSet& ds) {
  auto items = ds.gxtItems();
  for (std::int32_t p = 0; p < items->Count(); ++p) {
    auto d = items->Item(static_cast<std::int16_t>(p));
    if (d->iInpRecNum == 0 && d->iDataType == 3 && trimmed(d->sLabel) == "Calculation Mode")
      return d;
  }
  return nullptr;
}

// The KELD databank of the build, loaded into a data set of the program KELD,
// with the calculation modes that its mode item gives (masks 1, 2, 4, ... as
// the default fill sets them up) and the design mode current.
inline std::unique_ptr<DBDataSet> keldDataSet() {
  auto ds = std::make_unique<DBDataSet>();
  ds->ProgramName("KELD");
  for (std::int16_t m = 0; m <= 8; ++m) ds->CalculationModes(m, 0);
  ds->CalculationModes(1, 1);
  ds->CalculationMode(1);
  EXPECT_TRUE(ds->sb_ReadCompiledDatabank(keldBankPath())) << keldBankPath();
  if (auto mode = modeItem(*ds)) {
    const int n = std::min<int>(mode->iEnumCount, 8);
    for (int m = 1; m <= n; ++m) ds->CalculationModes(static_cast<std::int16_t>(m), static_cast<std::int16_t>(1 << (m - 1)));
  }
  return ds;
}

inline int modeCount(DBDataSet& ds) {
  auto mode = modeItem(ds);
  return mode ? std::clamp<int>(mode->iEnumCount, 1, 8) : 1;
}

// The item table that holds a record of the new-style blocks.
inline ItemDataTypes* tableOf(DBDataSet& ds, int record) {
  if (record == 0) return ds.gxtStartData().get();
  if (record < 100) return ds.gxtOptionData().get();
  if (record < 200) return ds.gxtGeomData().get();
  if (record < 300) return ds.gxtProcessData().get();
  if (record >= 600 && record < 700) return ds.gxt600Data().get();
  if (record >= 700 && record < 800) return ds.gxt700Data().get();
  return nullptr;
}

// The entry k (from 0) of an item's enumeration.
inline std::shared_ptr<NewEnumType> entryOf(DBDataSet& ds, const NewItemType& d, int k) {
  return ds.gxtEnums()->Item(static_cast<std::int16_t>(d.iEnumIndex + k));
}

// The value that the engine's deck reader takes from `text` written
// right-aligned into field `field` (1-6) of a fixed-format line of `record`;
// the unset marker when it takes the field for not given.
inline float engineReads(int record, int field, const std::string& text) {
  std::string line(64, ' ');
  char number[8];
  std::snprintf(number, sizeof number, "%03d", record % 1000);
  line.replace(0, 3, number);
  const std::string t = trimmed(text);
  const int end = 14 + 10 * (field - 1);  // last column of the field
  if (!t.empty() && t.size() <= 10) line.replace(static_cast<std::size_t>(end) - t.size(), t.size(), t);
  engine::FArray<std::string, 4> names;
  engine::DeckLine split;
  engine::splitDeckLine(line, engine::kWidthFixed, names, split);
  return split.values(field);
}

inline bool isUnset(float v) { return v > 1.0e-21f && v < 1.0e-19f; }

}  // namespace keld::databank_tests
