/*
 * Carries stream data between a case's data set (records 204 and 301 to 304 and the mixture sheet)
 * and the ThermoStreams held in memory. Values in memory are in internal units, and a
 * ThermoUnitSystem converts them on the way in and out. Streams count from 1 in ThermoStreams and
 * in sheet cell lookups, but from 0 as a record index, hence the many s - 1. Loading fills the
 * points of levels that already exist and adds none, so the stream count and the pressure levels
 * have to be in place first. Storing checks the sizes, clears the cells, writes the records and
 * then writes the points.
 */
#include "browser/logic/thermo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "browser/logic/tree_model.h"
#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/item_data.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/stream_sheet.h"
#include "datamodel/model/units_conversion.h"
#include "datamodel/model/watched.h"

namespace keld::browser::thermo {

using datamodel::ItemDataType;
using datamodel::ThermoLevel;
using datamodel::ThermoPoint;

namespace {

// The property of a point that fills sheet column k: the temperature for the
// three temperature columns, else the point's value k.
bool isTemperatureColumn(int k) {
  return k == datamodel::kSheetLiquidTemperature || k == datamodel::kSheetEnthalpyTemperature ||
         k == datamodel::kSheetVapourTemperature;
}

// A point's value numbers are the sheet's column numbers, so values 7 and 8 tested further down
// are sheet columns 7 and 8. One temperature serves all three temperature columns.
std::optional<double> pointColumn(const ThermoPoint& p, int k) {
  if (isTemperatureColumn(k)) return p.Temperature();
  return p.Value(k);
}

// One input value of the data set.
ItemDataType readItem(DBDataSet& ds, std::int16_t record, std::int16_t item, std::int16_t index,
                      std::int16_t step) {
  ItemDataType v;
  std::int16_t type = 0;
  ds.sb_getInputValue(record, item, index, step, v, type);
  return v;
}

// A lone "*" counts as no input, just like a blank text; the store itself writes "*" into items it
// leaves without a value.
bool textGiven(const std::string& text) {
  const std::string t = datamodel::trimBlanks(text);
  return !t.empty() && t != "*";
}

// Stores a value as the user's, messages on, without conversion or mapping.
void putItem(DBDataSet& ds, std::int16_t record, std::int16_t item, std::int16_t index,
             std::int16_t step, std::int16_t integer, float real, const std::string& text) {
  ItemDataType v;
  v.iIntVal(integer);
  v.fFloatVal(real);
  v.sStrVal(text);
  std::int16_t type = 0;
  ds.sb_PutInputValue(record, item, index, step, v, type, datamodel::idsUser, true, false, false);
}

// The shortest text of a single that reads back to it, behind a blank.
std::string blankNumberText(float value) {
  char buffer[32];
  // Without a precision to_chars gives the fewest digits that still read back to the same single,
  // so 12.5 becomes " 12.5" and repeated storing does not make the text drift.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return " " + (ec == std::errc{} ? std::string(buffer, end) : std::string("0"));
}

// The number a text starts with, or nothing ("12abc" gives 12).
std::optional<double> leadingNumber(const std::string& text) {
  const std::string t = datamodel::trimBlanks(text);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(t.c_str(), &end);
  // An end pointer still at the start means that no digits were read. Infinity and NaN, which
  // strtod accepts as words, are refused too.
  if (end == t.c_str() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The data source a record 302 item 3 value gives (Part of the view's
// loading and of the count adjustment): nothing leaves the stream's as it is.
std::optional<std::int32_t> countSourceCode(std::int16_t item3, std::int16_t item4) {
  // Item 4 matters only when item 3 is 3: 1 gives code 4 and 2 gives code 3, the reverse of what
  // sb_StoreThermoStreams writes. An item 3 of 4, 5, 8 or 9 fits more than one source, so the
  // stream's own is kept.
  switch (item3) {
    case 3: return item4 == 1 ? 4 : item4 == 2 ? 3 : -1;
    case 4:
    case 5:
    case 8:
    case 9: return std::nullopt;
    default: return -1;
  }
}

// Whether a stream's points and records are stored: any source other than
// the codes -1 and 1.
bool storedStream(const ThermoStream& s) {
  // Sources are compared by name, since the stream holds the name and not the code. The size check
  // and all three passes of the store use this same test, so they agree on which streams take
  // part.
  return s.DataSource() != ThermoStream::DataSourceName(-1) &&
         s.DataSource() != ThermoStream::DataSourceName(1);
}

// Whether a stream's points are rebuilt from the sheet: any source other
// than -1, 1, 3, 4 and 2.
bool pointsFromSheet(const ThermoStream& s) {
  // Codes 2, 3 and 4 are stored by storedStream's rule but not rebuilt here, so the points such
  // streams already hold survive a load.
  for (std::int32_t code : {-1, 1, 3, 4, 2})
    if (s.DataSource() == ThermoStream::DataSourceName(code)) return false;
  return true;
}

// A column the sheet does not know has 0 rows, which makes loops over its rows do nothing and any
// point counted against it too many.
std::int16_t rowsOf(DBDataSet& ds, int column) {
  const std::optional<datamodel::StreamSheetColumn> c =
      datamodel::fn_StreamSheetColumn(*ds.gxtMixtureSprdShtRecords(), column);
  return c ? c->rows : std::int16_t{0};
}

// The smaller of the two counts keeps every stream number valid on both sides: with 5 streams in
// the case and 3 in memory, only 1 to 3 are handled.
std::int32_t storedCount(DBDataSet& ds, const ThermoStreams& streams) {
  return std::min<std::int32_t>(ds.NumberOfStreams(), streams.Count());
}

}  // namespace

// ---- unit system ----

namespace {
// Mode 0 converts to internal units and mode 1 from them. Any failure comes back as an empty
// result, so callers must test it before use.
std::optional<double> convertThermoValue(int mode, double value, std::int32_t quantity,
                                         std::int32_t set) {
  // Sets 1 to 4 and 6 and quantities 0 to 48 are accepted; other numbers never reach the
  // converter.
  if (set < 1 || set > 6 || set == 5 || quantity < 0 || quantity > 48) return std::nullopt;
  // The converter works in single precision, and casting a double beyond the range of float would
  // be undefined, so such values stop here. For the same reason the result carries only the
  // accuracy of a single.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
    return std::nullopt;
  datamodel::NORVUnitsConversion converter;
  // The converter gets local copies, so nothing it might write to its arguments reaches the
  // caller.
  std::int32_t m = mode, q = quantity, s = set;
  float in = static_cast<float>(value), out = 0.0f;
  std::string text, name;
  try {
    converter.ConvertValue(m, s, q, in, out, text, name);
  } catch (const datamodel::DatabaseError&) {
    return std::nullopt;
  }
  if (!std::isfinite(out)) return std::nullopt;
  return static_cast<double>(out);
}
}  // namespace

// A set of -1 stands for the set this object currently holds; any other number overrides it for
// this one call.
std::optional<double> ThermoUnitSystem::ToInternal(double value, std::int32_t quantity,
                                                   std::int32_t set) const {
  return convertThermoValue(0, value, quantity, set == -1 ? unitsSet_ : set);
}

std::optional<double> ThermoUnitSystem::FromInternal(double value, std::int32_t quantity,
                                                     std::int32_t set) const {
  return convertThermoValue(1, value, quantity, set == -1 ? unitsSet_ : set);
}

// ---- stream units ----

std::int16_t fn_iStreamUnitsFromItem(std::int16_t streamIndex, DBDataSet& dataSet) {
  return fn_iStreamUnitsFromText(readItem(dataSet, 301, 9, streamIndex, 1).sStrVal());
}

// Letters win over numbers and are tried in the order B, M, S, so a text with both M and S gives
// 3. Only capitals count. Without a letter the leading number is rounded, "2.6" giving 3, and
// clamped to the range of the return type before the cast. A text with neither gives 0.
std::int16_t fn_iStreamUnitsFromText(const std::string& text) {
  if (text.find('B') != std::string::npos) return 2;
  if (text.find('M') != std::string::npos) return 3;
  if (text.find('S') != std::string::npos) return 1;
  const std::optional<double> number = leadingNumber(text);
  if (!number) return 0;
  return static_cast<std::int16_t>(std::clamp(std::round(*number), -32768.0, 32767.0));
}

// Folds a set number onto the three basic sets: 4 becomes 1, 6 becomes 3, 1 to 3 stay, and
// anything else, including the 0 of an unreadable text, becomes 1.
std::int16_t fn_iStreamUnitsSet(std::int16_t set) {
  if (set == 4) return 1;
  if (set == 6) return 3;
  return set >= 1 && set <= 3 ? set : std::int16_t{1};
}

// The set comes from the text of record 301 item 9, while the flag compares the item's integer.
// That integer counts from 0, hence the minus 1: with ThermoUnitsSet at 2, an integer of 1 sets
// the flag. Both are read at level 1 and stand for the whole stream.
StreamUnits fn_StreamUnits(std::int16_t streamIndex, DBDataSet& dataSet) {
  StreamUnits units;
  units.giStreamUnits = fn_iStreamUnitsSet(fn_iStreamUnitsFromItem(streamIndex, dataSet));
  units.gbStreamInThermoUnits =
      readItem(dataSet, 301, 9, streamIndex, 1).iIntVal() == dataSet.ThermoUnitsSet - 1;
  return units;
}

// Takes the stream number from 1, unlike the record readers, which take an index from 0. Item 3
// decides alone when it is 4, 5 or 6; a 3 also needs an item 4 of 1 or 2.
bool fn_bThermoPackageStream(std::int16_t stream, DBDataSet& dataSet) {
  const auto index = static_cast<std::int16_t>(stream - 1);
  const std::int16_t item3 = readItem(dataSet, 302, 3, index, 1).iIntVal();
  if (item3 == 4 || item3 == 5 || item3 == 6) return true;
  if (item3 != 3) return false;
  const std::int16_t item4 = readItem(dataSet, 302, 4, index, 1).iIntVal();
  return item4 == 1 || item4 == 2;
}

// ---- sheet cells ----

std::optional<double> fn_vGetSheetValue(std::int16_t stream, std::int16_t level,
                                        std::int16_t column, std::int16_t row,
                                        std::int32_t quantity, DBDataSet& dataSet,
                                        ThermoUnitSystem& units, const StreamUnits& streamUnits) {
  // The lookup turns column, stream, level and row into a position in the sheet's data and gives
  // nothing for a place the sheet does not have. Callers rely on this to stop at the end of a
  // column.
  const std::optional<datamodel::StreamSheetCell> cell =
      datamodel::fn_StreamSheetCell(dataSet, column, stream, level, row);
  if (!cell) return std::nullopt;
  const float value = dataSet.gfMixtureSprdShtData()->Item(cell->stream, cell->item);
  if (datamodel::fn_bStreamSheetEmpty(value)) return std::nullopt;
  // This changes the caller's unit system: after a filled cell is read it stays on the data set's
  // ThermoUnitsSet. An absent or empty cell returns earlier and leaves it alone.
  units.UnitsSet(dataSet.ThermoUnitsSet);
  return units.ToInternal(value, quantity, streamUnits.conversionSet());
}

// Without a value, a cell or a conversion the sheet is left untouched; nothing is cleared here.
// The value is written in the set that units holds, not in a set of the stream's own.
void sb_PutSheetValue(std::int16_t stream, std::int16_t level, std::int16_t column,
                      std::int16_t row, std::optional<double> value, std::int32_t quantity,
                      const ThermoUnitSystem& units, DBDataSet& dataSet) {
  if (!value) return;
  const std::optional<datamodel::StreamSheetCell> cell =
      datamodel::fn_StreamSheetCell(dataSet, column, stream, level, row);
  if (!cell) return;
  const std::optional<double> converted = units.FromInternal(*value, quantity, -1);
  if (!converted) return;
  dataSet.gfMixtureSprdShtData()->Item(cell->stream, cell->item, static_cast<float>(*converted));
}

// ---- stream count ----

void sb_SyncThermoStreamCount(DBDataSet& dataSet, ThermoUnitSystem& units, ThermoStreams& streams,
                              std::int16_t& count) {
  // The range is checked before anything changes, so after this error the streams are as they
  // were.
  if (count < 0 || count > datamodel::kThermoMaxStreams)
    throw BrowserError("The number of streams " + std::to_string(count) +
                       " lies outside 0 to 16; the stream pages keep " +
                       std::to_string(streams.Count()) + ".");
  // The old count is kept because only streams beyond it are filled from the records below; those
  // already present keep their edits. When the count shrinks, streams go from the end and the
  // filling loop does not run.
  const std::int32_t old = streams.Count();
  if (count == old) return;
  while (streams.Count() < count)
    if (!streams.Add()) break;
  while (streams.Count() > count)
    streams.Remove(streams.Count());
  // The count goes back to the caller as reached, which can be lower than asked when Add gives
  // nothing.
  count = static_cast<std::int16_t>(streams.Count());
  const std::string program = dataSet.ProgramName();
  for (std::int32_t s = old + 1; s <= count; ++s) {
    ThermoStream& stream = *streams.Item(s);
    const auto index = static_cast<std::int16_t>(s - 1);
    const StreamUnits su = fn_StreamUnits(index, dataSet);
    const std::string name = datamodel::trimBlanks(readItem(dataSet, 301, 11, index, 1).sStrVal());
    // A name in the records comes first. Otherwise the two named programs label streams 1 and 2 as
    // hot and cold and leave later ones blank, while other programs number them.
    if (!name.empty()) {
      stream.Name(name);
    } else if (program == "TANLO" || program == "QORT") {
      stream.Name(s == 1 ? "(Hot) Stream 1" : s == 2 ? "(Cold) Stream 2" : "");
    } else {
      stream.Name("Stream " + std::to_string(s));
    }
    const std::optional<std::int32_t> code =
        countSourceCode(readItem(dataSet, 302, 3, index, 1).iIntVal(),
                        readItem(dataSet, 302, 4, index, 1).iIntVal());
    if (code) stream.DataSource(ThermoStream::DataSourceName(*code));
    stream.StreamCode(readItem(dataSet, 304, 25, index, 1).sStrVal());
    const std::int16_t levels =
        std::min<std::int16_t>(dataSet.NumberOfPressureLevels(index), datamodel::kThermoMaxLevels);
    for (std::int16_t l = 1; l <= levels; ++l) {
      const ItemDataType p = readItem(dataSet, 303, 14, index, l);
      // A level without a pressure text is skipped, but the loop below still fills the gap once a
      // later level has one. With pressures at levels 1 and 3, level 2 is added without a pressure
      // and level 3 keeps its number; blank levels at the end are not added.
      if (!textGiven(p.sStrVal())) continue;
      while (stream.Levels().Count() < l)
        if (!stream.Levels().Add()) break;
      if (ThermoLevel* level = stream.Levels().Item(l))
        level->Pressure(units.ToInternal(p.fFloatVal(), datamodel::kStreamSheetPressureQuantity,
                                         su.conversionSet()));
    }
  }
}

// ---- store ----

std::optional<std::string> fn_sStoreRefusal(DBDataSet& dataSet, const ThermoStreams& streams) {
  static const char* const kGroups[] = {"liquid", "enthalpy", "vapour"};
  // Each group is measured by the rows of its temperature column, in the same order as the group
  // names above.
  const std::int16_t rows[3] = {rowsOf(dataSet, datamodel::kSheetLiquidTemperature),
                                rowsOf(dataSet, datamodel::kSheetEnthalpyTemperature),
                                rowsOf(dataSet, datamodel::kSheetVapourTemperature)};
  const std::string tail = "; the case holds at most ";
  // Stops at the first excess found, so the message names one stream and level even when several
  // are too large.
  for (std::int32_t s = 1; s <= storedCount(dataSet, streams); ++s) {
    const ThermoStream& stream = *streams.Item(s);
    if (!storedStream(stream)) continue;
    const std::int32_t levels = stream.Levels().Count();
    if (levels > datamodel::kStreamSheetLevels)
      return "Stream " + std::to_string(s) + " has " + std::to_string(levels) + " pressure levels" +
             tail + std::to_string(datamodel::kStreamSheetLevels) + ". No changes were kept.";
    for (std::int32_t l = 1; l <= levels; ++l) {
      // These three tests must stay the same as those in the third pass of sb_StoreThermoStreams,
      // because each counted point takes one row there. A point can count in all three groups.
      int counts[3] = {0, 0, 0};
      const datamodel::ThermoPoints& points = stream.Levels().Item(l)->Points();
      for (std::int32_t j = 1; j <= points.Count(); ++j) {
        const ThermoPoint& p = *points.Item(j);
        if (p.HasLiquid()) ++counts[0];
        if (p.Value(7) && p.Value(8)) ++counts[1];
        if (p.HasVapour()) ++counts[2];
      }
      for (int g = 0; g < 3; ++g)
        if (counts[g] > rows[g])
          return "Stream " + std::to_string(s) + ", pressure level " + std::to_string(l) + ": " +
                 std::to_string(counts[g]) + " " + kGroups[g] + " points" + tail +
                 std::to_string(rows[g]) + ". No changes were kept.";
    }
  }
  return std::nullopt;
}

// The refusal is asked for before the first write, so a case that cannot hold the points throws
// with its data unchanged.
void sb_StoreThermoStreams(DBDataSet& dataSet, const ThermoUnitSystem& units,
                           const ThermoStreams& streams) {
  if (const std::optional<std::string> refusal = fn_sStoreRefusal(dataSet, streams))
    throw BrowserError(*refusal);
  const std::int32_t n = storedCount(dataSet, streams);
  // 1. Clear every cell of each level the stream holds.
  for (std::int32_t s = 1; s <= n; ++s) {
    // Clearing has to come before the points are written, because sb_PutSheetValue skips missing
    // values. Without it, going from 8 points to 5 would leave the old rows 6 to 8 in the sheet.
    const ThermoStream& stream = *streams.Item(s);
    if (!storedStream(stream)) continue;
    for (std::int32_t l = 1; l <= stream.Levels().Count(); ++l)
      for (int k = 0; k < datamodel::kStreamSheetColumns; ++k)
        for (std::int16_t r = 0; r < rowsOf(dataSet, k); ++r)
          if (const auto cell = datamodel::fn_StreamSheetCell(dataSet, k, static_cast<int>(s),
                                                              static_cast<int>(l), r))
            dataSet.gfMixtureSprdShtData()->Item(cell->stream, cell->item,
                                                 datamodel::kStreamSheetCleared);
  }
  // 2. The records of each level.
  for (std::int32_t s = 1; s <= n; ++s) {
    const ThermoStream& stream = *streams.Item(s);
    if (!storedStream(stream)) continue;
    const auto index = static_cast<std::int16_t>(s - 1);
    const auto levels = static_cast<std::int16_t>(stream.Levels().Count());
    dataSet.NumberOfPressureLevels(index, levels);
    const std::optional<std::int32_t> code = stream.DataSourceCode();
    // Folds the source code into record 302 item 3: 9 gives 5, 3 and 4 give 3, and anything else,
    // including a source without a code, gives 4.
    const std::int16_t source = code == 9 ? 5 : (code == 3 || code == 4) ? 3 : 4;
    const std::int16_t set = static_cast<std::int16_t>(units.UnitsSet() - 1);
    static const char* const kSetLetters[] = {"S", "B", "M"};
    // Sets 1, 2 and 3 are written as "S", "B" and "M" and others as their number. Set 6 becomes
    // "6", which fn_iStreamUnitsFromText reads as 6 and fn_iStreamUnitsSet folds to 3.
    const std::string setText =
        set >= 0 && set <= 2 ? kSetLetters[set] : std::to_string(units.UnitsSet());
    for (std::int16_t l = 1; l <= levels; ++l) {
      putItem(dataSet, 302, 1, index, l, static_cast<std::int16_t>(s), 0, " " + std::to_string(s));
      // A provisional phase of 2; the third pass replaces it once the level's points have been
      // seen.
      putItem(dataSet, 302, 6, index, l, 2, 0, "2");
      putItem(dataSet, 302, 2, index, l, 0, 0, "0");
      putItem(dataSet, 302, 3, index, l, source, 0, std::to_string(source));
      if (source == 3) {
        putItem(dataSet, 302, 5, index, l, 1, 0, "1");
        // Item 4 tells the two sources under item 3 = 3 apart: 1 for code 4 and 2 for code 3, as
        // countSourceCode reads them back.
        putItem(dataSet, 302, 4, index, l, code == 4 ? 1 : 2, 0, code == 4 ? "1" : "2");
        putItem(dataSet, 302, 2, index, l, 1, 0, "1");
      } else {
        putItem(dataSet, 302, 4, index, l, 0, 0, "");
        putItem(dataSet, 302, 5, index, l, 0, 0, "0");
        // The weight is free text, so only its leading number goes into the real value while the
        // trimmed text is kept whole. Text without a usable number is stored as blank.
        const std::optional<double> value = leadingNumber(stream.MolecularWeight());
        if (value && std::fabs(*value) <= std::numeric_limits<float>::max())
          putItem(dataSet, 303, 12, index, l, 0, static_cast<float>(*value),
                  datamodel::trimBlanks(stream.MolecularWeight()));
        else
          putItem(dataSet, 303, 12, index, l, 0, 0, "");
      }
      std::int16_t item25 = 25;
      const std::int16_t choice = dataSet.GetEnumerationValue(304, item25, stream.StreamCode());
      putItem(dataSet, 304, 25, index, l, choice, 0,
              textGiven(stream.StreamCode()) ? stream.StreamCode() : std::string("*"));
      const std::optional<double> pressure = stream.Levels().Item(l)->Pressure();
      const std::optional<double> stored =
          pressure ? units.FromInternal(*pressure, datamodel::kStreamSheetPressureQuantity, -1)
                   : std::nullopt;
      // The real value and its text come from the same single, so they cannot disagree. A missing
      // or unconvertible pressure gets an empty text, which textGiven later takes as no pressure.
      if (stored)
        putItem(dataSet, 303, 14, index, l, 0, static_cast<float>(*stored),
                blankNumberText(static_cast<float>(*stored)));
      else
        putItem(dataSet, 303, 14, index, l, 0, 0, "");
      putItem(dataSet, 303, 15, index, l, 0, 0, "*");
      putItem(dataSet, 304, 13, index, l, 0, 0, "*");
      // The same set goes into every level as an integer counting from 0 and as text. It is the
      // set of units, in which the pressure above and the sheet values below are written, so the
      // two must not be changed apart.
      putItem(dataSet, 301, 9, index, l, set, 0, setText);
      putItem(dataSet, 301, 11, index, l, 0, 0, stream.Name());
    }
  }
  // 3. The points of each level, then the level's phases.
  for (std::int32_t s = 1; s <= n; ++s) {
    const ThermoStream& stream = *streams.Item(s);
    if (!storedStream(stream)) continue;
    const auto index = static_cast<std::int16_t>(s - 1);
    const auto sn = static_cast<std::int16_t>(s);
    for (std::int16_t l = 1; l <= stream.Levels().Count(); ++l) {
      // Each group counts its own rows, so its points are packed without gaps: if only points 1
      // and 3 have liquid, they fill liquid rows 0 and 1. The link between groups is then the
      // temperature alone, which sb_LoadPropertyPoints uses to join them again.
      std::int16_t liquid = 0, enthalpy = 0, vapour = 0;
      bool liquidSeen = false, vapourSeen = false;
      const datamodel::ThermoPoints& points = stream.Levels().Item(l)->Points();
      auto write = [&](int first, int last, std::int16_t row, const ThermoPoint& p) {
        for (int k = first; k <= last; ++k)
          sb_PutSheetValue(sn, l, static_cast<std::int16_t>(k), row, pointColumn(p, k),
                           datamodel::kStreamSheetQuantities[k], units, dataSet);
      };
      for (std::int32_t j = 1; j <= points.Count(); ++j) {
        const ThermoPoint& p = *points.Item(j);
        if (p.HasLiquid()) {
          write(0, 5, liquid++, p);
          liquidSeen = true;
        }
        if (p.Value(7) && p.Value(8)) write(6, 12, enthalpy++, p);
        if (p.HasVapour()) {
          write(13, 17, vapour++, p);
          vapourSeen = true;
        }
      }
      // Liquid alone gives 0, vapour alone 1, and both or neither 2. Source code 3 overrides this
      // with 1 whatever the points hold.
      std::int16_t phase = liquidSeen == vapourSeen ? 2 : liquidSeen ? 0 : 1;
      if (stream.DataSourceCode() == 3) phase = 1;
      putItem(dataSet, 302, 6, index, l, phase, 0, std::to_string(phase));
    }
  }
}

// ---- load of points ----

void sb_LoadPropertyPoints(DBDataSet& dataSet, ThermoStreams& streams, ThermoUnitSystem& units) {
  const std::int32_t n = storedCount(dataSet, streams);
  // The enthalpy column sets the limit: a level is rebuilt from at most this many points, one
  // attempt for each enthalpy row.
  const std::int16_t rows = rowsOf(dataSet, datamodel::kSheetEnthalpyTemperature);
  for (std::int32_t s = 1; s <= n; ++s) {
    ThermoStream& stream = *streams.Item(s);
    if (pointsFromSheet(stream)) {
      const auto sn = static_cast<std::int16_t>(s);
      const StreamUnits su = fn_StreamUnits(static_cast<std::int16_t>(s - 1), dataSet);
      auto cell = [&](std::int16_t l, int k, std::int16_t r) {
        return fn_vGetSheetValue(sn, l, static_cast<std::int16_t>(k), r,
                                 datamodel::kStreamSheetQuantities[k], dataSet, units, su);
      };
      for (std::int16_t l = 1; l <= stream.Levels().Count() && l <= datamodel::kStreamSheetLevels;
           ++l) {
        datamodel::ThermoPoints points;
        // The next unused liquid and vapour rows. They move on only when a row is taken, so they
        // can lag behind the enthalpy row k.
        std::int16_t rL = 0, rV = 0;
        for (std::int16_t k = 0; k < rows; ++k) {
          ThermoPoint* p = points.Add(rows);
          if (!p) break;
          const std::optional<double> t = cell(l, 6, k);
          // The temperature of the following enthalpy row, needed to notice a repeated one; the
          // last row has no follower.
          const std::optional<double> tn =
              k < rows - 1 ? cell(l, 6, static_cast<std::int16_t>(k + 1)) : std::nullopt;
          if (t) {
            p->TemperatureGiven(true);
            p->Temperature(*t);
          }
          for (int c = 7; c <= 12; ++c)
            p->Value(c, cell(l, c, k));
          // A group's row goes to the point when its temperature is the
          // point's, or gives a point without one its temperature. The
          // vapour row at a temperature the next enthalpy row repeats is
          // left for the next point.
          auto take = [&](int temperatureColumn, int first, int last, std::int16_t& row,
                          bool leaveForNext) {
            // The comparison is exact, so a row whose temperature differs even in the last digit
            // stays waiting for a later point. Rows are taken strictly in order, and one that
            // waits holds back those behind it.
            const std::optional<double> rowT = cell(l, temperatureColumn, row);
            if (!rowT) return;
            if (p->TemperatureGiven()) {
              if (*rowT != p->Temperature() || (leaveForNext && tn && *rowT == *tn)) return;
            } else {
              p->TemperatureGiven(true);
              p->Temperature(*rowT);
            }
            for (int c = first; c <= last; ++c)
              p->Value(c, cell(l, c, row));
            ++row;
          };
          // Liquid goes first, so on a point without an enthalpy temperature it sets the
          // temperature that vapour must then match. With enthalpy rows at 300, 300 and 310 and
          // liquid and vapour rows at 300, the first point takes the liquid and, as the next row
          // repeats 300, leaves the vapour to the second.
          take(datamodel::kSheetLiquidTemperature, 1, 5, rL, false);
          take(datamodel::kSheetVapourTemperature, 14, 17, rV, true);
          // A point that got no temperature from any group is dropped again, together with any
          // enthalpy values read for it.
          if (!p->TemperatureGiven() && !p->HasLiquid() && !p->HasVapour()) {
            points.Remove(points.Count());
          } else if (p->TemperatureGiven()) {
            p->Active(true);
            // Value 8 near 0 marks a bubble point and near 1 a dew point, but only where both
            // phases are present: 0.00005 counts as 0 and 0.99995 as 1.
            if (const std::optional<double> q = p->Value(8); q && p->HasLiquid() && p->HasVapour()) {
              if (std::fabs(*q) < 0.0001) p->IsBubblePoint(true);
              if (std::fabs(1.0 - *q) < 0.0001) p->IsDewPoint(true);
            }
          }
        }
        // Replaces the level's points as a whole, so a level whose cells are all empty ends up
        // with none.
        stream.Levels().Item(l)->Points(std::move(points));
      }
    }
    // Runs for every stream in the count, also for those whose points were not rebuilt.
    stream.Changed(false);
  }
}

// ---- stream conditions ----

namespace {

// A temperature or pressure of record 204 (step 0), when its text is given.
std::optional<double> processValue(DBDataSet& ds, std::int16_t item, std::int16_t index) {
  const ItemDataType v = readItem(ds, 204, item, index, 0);
  if (!textGiven(v.sStrVal())) return std::nullopt;
  return v.fFloatVal();
}

// The unit set record 204 is held in: the process block's entry of the data
// set's unit-set table.
std::int32_t processBlockSet(DBDataSet& ds) {
  // The table counts sets from 1 and the code lookup is given one less. A lookup without a
  // positive result falls back to set 1.
  const std::int32_t set = datamodel::fn_iUnitsSetCode(static_cast<std::int16_t>(ds.UnitsCurrentBlocks(0, 2) - 1));
  return set > 0 ? set : 1;
}

}  // namespace

// Rounds to a whole degree and then cuts down to a multiple of 5 on a grid shifted by 3.15, which
// makes the results multiples of 5 in Celsius. For 376.9 the steps are 374, 370 and 373.15.
// Rounding first keeps 373.15 from slipping to 368.15 through a tiny binary error.
double fn_dSnapTemperature(double kelvin) {
  const double whole = std::floor(kelvin - 3.15 + 0.5);
  // Keeps the cast to an integer defined; infinite, NaN or huge values come back unchanged.
  if (!std::isfinite(whole) || std::fabs(whole) > 1.0e15) return kelvin;
  const auto n = static_cast<long long>(whole);
  return static_cast<double>(n / 5 * 5) + 3.15;
}

void sb_SetStreamTemperatureRanges(DBDataSet& dataSet, const ThermoUnitSystem& units,
                                   ThermoStreams& streams) {
  const std::int32_t n = storedCount(dataSet, streams);
  const std::int32_t set = processBlockSet(dataSet);
  for (std::int32_t s = 1; s <= n; ++s) {
    ThermoStream& stream = *streams.Item(s);
    // Both limits at 0 mean that no range is set yet; a range with either limit filled is kept.
    if (stream.LowTemperature() != 0.0 || stream.HighTemperature() != 0.0) continue;
    const auto index = static_cast<std::int16_t>(s - 1);
    const std::optional<double> inlet = processValue(dataSet, 1, index);
    const std::optional<double> outlet = processValue(dataSet, 2, index);
    if (!inlet || !outlet) continue;
    const std::optional<double> upper = units.ToInternal(*inlet, 16, set);
    const std::optional<double> lower = units.ToInternal(*outlet, 16, set);
    if (!upper || !lower) continue;
    // The max and min make the range independent of whether the stream heats or cools. Between
    // 368.15 and 314.15 K the margins give 373.15 and 309.15, which snap to 373.15 and 308.15.
    // Snapping lowers the upper limit by less than 5, so it still lies above the hotter end.
    const double hot = std::max(*upper, *lower) + 5.0;
    const double cold = std::min(*upper, *lower) - 5.0;
    stream.HighTemperature(fn_dSnapTemperature(hot));
    stream.LowTemperature(fn_dSnapTemperature(cold));
  }
}

// Gives one level at the inlet and a second only for a positive outlet that differs from it, so a
// stream without a pressure drop gets no duplicate level.
datamodel::ThermoLevels fn_MakePressureLevels(double inlet, double outlet) {
  datamodel::ThermoLevels levels;
  levels.Add()->Pressure(inlet);
  if (outlet > 0.0 && outlet != inlet) levels.Add()->Pressure(outlet);
  return levels;
}

void sb_SetStreamPressureLevels(DBDataSet& dataSet, const ThermoUnitSystem& units,
                                ThermoStreams& streams) {
  const std::int32_t n = storedCount(dataSet, streams);
  const std::int32_t set = processBlockSet(dataSet);
  for (std::int32_t s = 1; s <= n; ++s) {
    ThermoStream& stream = *streams.Item(s);
    // Levels already present are never replaced, so a second call leaves them as they are.
    if (stream.Levels().Count() != 0) continue;
    const auto index = static_cast<std::int16_t>(s - 1);
    double inlet = 0.0, outlet = 0.0;
    if (const std::optional<double> p = processValue(dataSet, 3, index)) inlet = *p;
    // Item 4 is a drop, so the outlet is worked out in the record's own units before conversion:
    // 10 with a drop of 2 gives 8. Without a drop the outlet stays 0.
    if (const std::optional<double> drop = processValue(dataSet, 4, index)) outlet = inlet - *drop;
    const std::int16_t source = readItem(dataSet, 302, 3, index, 1).iIntVal();
    // These sources carry their pressures level by level in record 303; for the others, levels are
    // made from the inlet and outlet of record 204.
    const bool levelData = source == 3 || source == 4 || source == 5 || source == 8 || source == 9;
    if (!levelData) {
      const double in = units.ToInternal(inlet, datamodel::kStreamSheetPressureQuantity, set).value_or(0.0);
      const double out = units.ToInternal(outlet, datamodel::kStreamSheetPressureQuantity, set).value_or(0.0);
      stream.Levels(fn_MakePressureLevels(in, out));
      continue;
    }
    // Record 303 is converted from the stream's own set, not from the process block's set used for
    // record 204 above; mixing them up would scale the pressures wrongly.
    const StreamUnits su = fn_StreamUnits(index, dataSet);
    const std::int16_t count = dataSet.NumberOfPressureLevels(index);
    for (std::int16_t l = 1; l <= count; ++l) {
      const ItemDataType v = readItem(dataSet, 303, 14, index, l);
      if (!textGiven(v.sStrVal())) continue;
      ThermoLevel* level = stream.Levels().Add();
      if (!level) break;
      level->Pressure(units.ToInternal(v.fFloatVal(), datamodel::kStreamSheetPressureQuantity,
                                       su.conversionSet()));
    }
  }
}

}  // namespace keld::browser::thermo
