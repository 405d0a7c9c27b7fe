#pragma once
// The whole of a case as a data set holds it, value by value, for tests that
// compare a case before and after an operation: every cell of the record
// blocks' value tables (every repetition), of the stream and component data
// and of the property sheets, the unit-set table and the unit-set flags.
// Also the unit-set items a case names its sets with, for the tests of a
// unit-set change.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"

namespace keld::datamodel::testing {

struct ImageValue {
  const char* table = "";  // where: the table, the row (stream) and the position (column)
  int row = 0, column = 0;
  std::int16_t integer = 0;
  float real = 0.0f;
  std::string text;
  eItemDataSource source = idsDefault;
  bool given = false;        // a real that a unit-set change converts (given, data type 2)
  bool temperature = false;  // ... of a temperature, whose scales differ by their zero
  bool names = false;        // a unit-set item, entry or flag: names a set, converts nothing
};
// In the order the tables are read, so that two images of a case match value by value.
using CaseImage = std::vector<ImageValue>;

namespace case_image {

inline bool givenText(const std::string& text) {
  const std::string t = trimBlanks(text);
  return !t.empty() && t != "*" && t[0] != '\0';
}

// The quantity of an old-style definition from its units letter ("A" is 1).
inline int letterQuantity(const std::string& units) {
  return units.empty() ? 0 : static_cast<unsigned char>(units[0]) - 'A' + 1;
}

constexpr int kTemperature = 16;

inline void addCell(CaseImage& image, const char* table, int row, int column,
                    const ItemDataType& v, bool given, bool temperature, bool names) {
  image.push_back({table, row, column, v.iIntVal(), v.fFloatVal(), v.sStrVal(), v.Source(), given,
                   temperature, names});
}

// The key lines' units items of the record blocks.
inline bool unitSetItem(const ItemDataType& t) {
  const int r = t.iInpRecNum();
  return t.iItemNumber() == 2 && r % 100 == 1 && r != 301 && r != 401;
}

inline void addTable(CaseImage& image, const char* name, ItemDataTypes& table,
                     DBDataSet& ds) {
  if (table.Count() == 0) return;
  const std::int16_t rows = table.hasGrid() ? table.gridWidth() : 0;
  for (std::int16_t r = 0; r <= rows; ++r)
    for (std::int16_t p = 0; p < table.Count(); ++p) {
      auto v = table.Item(r, p);
      auto t = table.Item(0, p);
      auto d = ds.gxtItems()->Item(t->iItemIndex());
      const bool given = d->iDataType == 2 && givenText(v->sStrVal());
      const bool temperature = given && fn_iConversionQuantity(*d, table, r, ds) == kTemperature;
      addCell(image, name, r, p, *v, given, temperature, unitSetItem(*t));
    }
}

// Cells of a table of streams by column, each column up to the first that the
// table refuses.
template <class Read>
void addColumns(std::int32_t streams, const Read& read) {
  for (std::int16_t s = 0; s <= streams; ++s)
    for (std::int16_t column = 0; column < 32767; ++column) {
      try {
        read(s, column);
      } catch (const DatabaseError&) {
        break;
      }
    }
}

inline std::int32_t streamsOf(const DataTypes& t) {
  try {
    return t.Count();
  } catch (const DatabaseError&) {
    return -1;
  }
}
inline std::int32_t streamsOf(const SingleTypes& t) {
  try {
    return t.Count();
  } catch (const DatabaseError&) {
    return -1;
  }
}

inline void addOldStyle(CaseImage& image, const char* name, DataTypes& data,
                        ItemTypes& items) {
  const std::int32_t n = items.Count();
  if (n == 0) return;
  addColumns(streamsOf(data), [&](std::int16_t s, std::int16_t column) {
    auto v = data.Item(s, column);
    auto d = items.Item(static_cast<std::int16_t>(column % n));
    addCell(image, name, s, column, *v,
            d->iDataType == 2 && givenText(v->sStrVal()), letterQuantity(d->sUnits) == kTemperature,
            trimBlanks(d->sLabel) == "Units");
  });
}

inline void addSheet(CaseImage& image, const char* name, const SingleTypes& sheet,
                     ItemTypes& items) {
  const std::int32_t n = items.Count();
  addColumns(streamsOf(sheet), [&](std::int16_t s, std::int16_t column) {
    const float f = sheet.Item(s, column);
    const bool temperature =
        n > 0 && letterQuantity(items.Item(static_cast<std::int16_t>(column % n))->sUnits) ==
                     kTemperature;
    image.push_back({name, s, column, 0, f, "", idsDefault, f != 1E30f, temperature, false});
  });
}

}  // namespace case_image

// Every value of the case, the unit-set table and the flags a unit-set
// change sets.
inline CaseImage caseImage(DBDataSet& ds) {
  using namespace case_image;
  CaseImage image;
  addTable(image, "start", *ds.gxtStartData(), ds);
  addTable(image, "options", *ds.gxtOptionData(), ds);
  addTable(image, "geometry", *ds.gxtGeomData(), ds);
  addTable(image, "process", *ds.gxtProcessData(), ds);
  addTable(image, "500", *ds.gxt500Data(), ds);
  addTable(image, "600", *ds.gxt600Data(), ds);
  addTable(image, "700", *ds.gxt700Data(), ds);
  addTable(image, "800", *ds.gxt800Data(), ds);
  addTable(image, "900", *ds.gxt900Data(), ds);
  addOldStyle(image, "stream data", *ds.gxtPropertyData(), *ds.gxtPropertyItems());
  addOldStyle(image, "component data", *ds.gxtCompData(), *ds.gxtCompItems());
  addSheet(image, "mixture sheet", *ds.gfMixtureSprdShtData(), *ds.gxtMixtureSprdShtItems());
  addSheet(image, "component sheet", *ds.gfCompSprdShtData(), *ds.gxtCompSprdShtItems());
  addSheet(image, "phase components", *ds.gfPhaseComponentData(), *ds.gxtPhaseComponentItems());
  addSheet(image, "phase compositions", *ds.gfPhaseCompositionData(),
           *ds.gxtPhaseCompositionItems());
  for (std::int16_t i = 0; i <= 70; ++i)
    for (std::int16_t j = 0; j <= 8; ++j) {
      ImageValue v;
      v.table = "unit-set table";
      v.row = i;
      v.column = j;
      v.integer = ds.UnitsCurrentBlocks(i, j);
      v.names = true;
      image.push_back(v);
    }
  ImageValue flags;
  flags.table = "thermo unit set, execution file";
  flags.integer = static_cast<std::int16_t>(ds.ThermoUnitsSet * 2 + (ds.CreateExecutionFile ? 1 : 0));
  flags.names = true;
  image.push_back(flags);
  return image;
}

namespace case_image {

inline std::string shown(const ImageValue& v) {
  return std::to_string(v.integer) + " " + generalText(v.real) + " \"" + trimBlanks(v.text) +
         "\" source " + std::to_string(v.source);
}

// Compares two images: `sameReal` decides for the given reals, every other
// part of every value must be the same to the byte.
inline std::string where(const ImageValue& v) {
  return std::string(v.table) + " " + std::to_string(v.row) + "/" + std::to_string(v.column);
}

// Compares two images: `sameReal` decides for the given reals, every other
// part of every value must be the same to the byte.
template <class SameReal>
std::vector<std::string> differences(const CaseImage& before, const CaseImage& after,
                                     const SameReal& sameReal, bool withNames) {
  std::vector<std::string> out;
  if (before.size() != after.size())
    out.push_back(std::to_string(before.size()) + " values became " + std::to_string(after.size()));
  for (std::size_t k = 0; k < std::min(before.size(), after.size()); ++k) {
    const ImageValue& b = before[k];
    const ImageValue& a = after[k];
    if (std::strcmp(a.table, b.table) != 0 || a.row != b.row || a.column != b.column) {
      out.push_back(where(b) + " became " + where(a));
      break;
    }
    if (b.names && !withNames) continue;
    const bool real = b.given && a.given;
    const bool same = a.integer == b.integer && a.source == b.source && a.given == b.given &&
                      (real ? sameReal(b, a)
                            : std::memcmp(&a.real, &b.real, sizeof a.real) == 0 && a.text == b.text);
    if (!same) out.push_back(where(b) + ": " + shown(b) + " became " + shown(a));
  }
  return out;
}

}  // namespace case_image

// Every difference between two images, to the byte.
inline std::vector<std::string> exactDifferences(const CaseImage& before, const CaseImage& after) {
  return case_image::differences(before, after, [](const ImageValue& b, const ImageValue& a) {
    return std::memcmp(&a.real, &b.real, sizeof a.real) == 0 && a.text == b.text;
  }, true);
}

// The differences of a case taken through unit sets and back: each given
// real within the single-precision rounding of its conversions (a few units
// in the last place; a temperature's of its absolute value), its text as it
// was or the general form of its number; everything else to the byte but
// the unit-set items, entries and flags (unitSetNameFindings checks them).
inline std::vector<std::string> roundTripDifferences(const CaseImage& before,
                                                     const CaseImage& after) {
  return case_image::differences(before, after, [](const ImageValue& b, const ImageValue& a) {
    const double scale = std::fabs(b.real) + (b.temperature ? 460.0 : 0.0);
    const bool near = std::fabs(static_cast<double>(a.real) - b.real) <= 16.0 * FLT_EPSILON * scale;
    return near && (a.text == b.text || trimBlanks(a.text) == generalText(a.real));
  }, false);
}

// The unit-set items of a case that do not name unit set `set` (1 S, 2 B,
// 3 M), and the unit-set table's entries that do not hold it: the key line of
// each record block at every index the case uses (001, 101, 201 for each
// stream, 601 for each repeat line; 501 of a QORT case, 801 of a FURN one,
// 701 for each fin of a program other than KELD) and, with property input,
// 301 item 9 of each stream data set and 401 item 8 of each component at
// every stream index.
inline std::vector<std::string> unitSetNameFindings(DBDataSet& ds, std::int16_t set) {
  static const char* const kLetters[] = {"", "S", "B", "M"};
  std::vector<std::string> out;
  auto check = [&](std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t step,
                   bool withInteger) {
    ItemDataType v;
    std::int16_t type = 0;
    ds.sb_getInputValue(record, item, index, step, v, type);
    if (trimBlanks(v.sStrVal()) != kLetters[set] || (withInteger && v.iIntVal() != set - 1))
      out.push_back(std::to_string(record) + "." + std::to_string(item) + " index " +
                    std::to_string(index) + " step " + std::to_string(step) + ": \"" +
                    trimBlanks(v.sStrVal()) + "\" " + std::to_string(v.iIntVal()));
  };
  auto entry = [&](std::int16_t i, std::int16_t j) {
    if (ds.UnitsCurrentBlocks(i, j) != set)
      out.push_back("unit-set entry (" + std::to_string(i) + ", " + std::to_string(j) +
                    ") holds " + std::to_string(ds.UnitsCurrentBlocks(i, j)));
  };
  check(1, 2, 0, 0, true);
  entry(0, 0);
  check(101, 2, 0, 0, true);
  entry(0, 1);
  for (std::int16_t s = 0; s < ds.NumberOfStreams(); ++s) {
    check(201, 2, s, 0, true);
    entry(s, 2);
  }
  const bool keld = ds.ProgramName() == "KELD";
  if (keld && ds.gxt600Data()->Count() > 0) {
    const int lines = std::max<int>({1, ds.KELDNumberOf603Records, ds.KELDNumberOf604Records});
    for (std::int16_t r = 0; r < lines; ++r) check(601, 2, r, 0, true);
    entry(0, 6);
  }
  if (ds.ProgramName() == "QORT" && ds.gxt500Data()->Count() > 0) {
    check(501, 2, 0, 0, true);
    entry(0, 5);
  }
  if (ds.ProgramName() == "FURN" && ds.gxt800Data()->Count() > 0) {
    check(801, 2, 0, 0, true);
    entry(0, 8);
  }
  if (!keld && ds.gxt700Data()->Count() > 0)
    for (std::int16_t f = 0; f < std::max<std::int16_t>(ds.NumberOfFins, 1); ++f) {
      check(701, 2, f, 0, true);
      entry(f, 7);
    }
  if (ds.NeedPPP()) {
    std::int16_t k = 0;
    for (std::int16_t s = 0; s < ds.NumberOfStreams(); ++s)
      for (std::int16_t p = 1; p <= ds.NumberOfPressureLevels(s); ++p) {
        check(301, 9, s, p, false);
        entry(++k, 3);
      }
    for (std::int16_t c = 1; c <= ds.NumberOfDefinedComponents; ++c)
      for (std::int16_t s = 0; s < std::max<std::int16_t>(ds.NumberOfStreams(), 1); ++s)
        check(401, 8, s, c, false);
  }
  return out;
}

}  // namespace keld::datamodel::testing
