/*
 * Moves stream property data between the case (its input records and the stream property table)
 * and the control's streams, levels and points, and runs the window's opening, showing and
 * closing. Opening first builds the streams with their levels, then loads points into those
 * levels, so the two steps cannot be swapped. Closing goes through Terminate, which checks the
 * edits, asks the user and then either stores, rebuilds from the case or stays open. Storing
 * converts everything before it writes anything. Control collections count from 1, while the
 * case's stream index and the point index count from 0.
 */
#include "app/streaminput/thermo_input.h"

#include <cmath>
#include <vector>

#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/lookup/enumerations.h"
#include "app/streaminput/readpp.h"
#include "app/util/main_window_services.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "app/util/unit_system.h"
#include "datamodel/model/error.h"
#include "datamodel/model/item_data.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

using datamodel::ItemDataType;

namespace {

// Written into every table cell that is cleared. It lies far above the 1e20 threshold used on
// reading, so a cleared cell reads back as no value.
constexpr float kNoValue = 1e30f;
constexpr float kLoadedNoValue = 1e20f;
constexpr std::int16_t kTableProperties = 18;
constexpr const char* kWindowCaption = "NORV Thermo - Properties Input";

// The quantity of each table property (0 to 17).
constexpr std::int32_t kQuantities[kTableProperties] = {16, 3,  15, 21, 17, 24, 16, 9, 14,
                                                        9,  9,  14, 14, 16, 3,  15, 21, 17};

// A value's text without its padding (a never-given value holds NULs).
std::string textOf(const ItemDataType& v) {
  return datamodel::trimBlanks(fn_sTrimAtNull(v.sStrVal()));
}

// Record 302 item 3 (its list position, given) of a stream whose tables
// are given in the stream property window, and the control's data-source
// code that says so.
constexpr std::int16_t kDirectTables = 0;
constexpr std::int32_t kSetInStreamWindow = 1;

// Blank text and "*" both mean not given, which is why storing can write either one to empty an
// item. A given zero has the text "0" and so differs from an absent value.
bool given(const ItemDataType& v) {
  const std::string t = textOf(v);
  return !t.empty() && t != "*";
}

ItemDataType read(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t step) {
  ItemDataType v;
  std::int16_t type = 0;
  sb_getInputValue(record, item, index, step, v, type);
  return v;
}

void put(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t step,
         const ItemDataType& v) {
  std::int16_t type = 0;
  sb_PutInputValue(record, item, index, step, v, type);
}

// The table's layout: the level stride and each property's first item and
// point count, as the deck reader and writer place the values.
struct TableLayout {
  std::int16_t stride = 0;
  std::int16_t index[kTableProperties] = {};
  std::int16_t count[kTableProperties] = {};
  bool loaded = false;
};

// Gives either a complete layout or one with loaded false: a single property without a record
// discards what was gathered so far. After a database error some fields may be filled, so loaded
// has to be tested before stride, index or count is used.
TableLayout tableLayout() {
  TableLayout t;
  try {
    const PropertyLineFamily family = lineFamily(
        *gxtMixtureSprdSht.records, *gxtMixtureSprdSht.items, *gxtMixtureSprdSht.data);
    t.stride = family.itemCount;
    for (std::int16_t k = 0; k < kTableProperties; ++k) {
      const std::int16_t record = fn_iStreamPropertyRecord(k);
      if (record < 0) return TableLayout{};
      const datamodel::RecordType& r = *gxtMixtureSprdSht.records->Item(record);
      t.index[k] = r.iItemIndex;
      t.count[k] = r.iItemCount;
    }
    t.loaded = true;
  } catch (const datamodel::DatabaseError&) {
    // no property databank: the table holds nothing
  }
  return t;
}

// The table position of point j of property k at level l, or nothing
// outside the table.
std::optional<std::int16_t> position(const TableLayout& t, std::int16_t level, std::int16_t k,
                                     std::int16_t j) {
  // Levels count from 1, properties and points from 0. A point past the property's own count is
  // refused, since its position would fall on another item's cells.
  if (!t.loaded || level < 1 || level > kThermoMaxLevels || k < 0 || k >= kTableProperties ||
      j < 0 || j >= t.count[k])
    return std::nullopt;
  // With stride 100, first item 20, level 3 and point 4 the position is 2 * 100 + 20 + 4 = 224.
  // The sum is made in long so that it can be compared with the 16-bit limit before it is
  // narrowed.
  const long p = long{level - 1} * t.stride + t.index[k] + j;
  if (p > 32767) return std::nullopt;
  return static_cast<std::int16_t>(p);
}

// A cell the table cannot deliver is reported as absent instead of ending the whole load with an
// exception.
std::optional<float> tableValue(std::int16_t s, std::int16_t p) {
  try {
    return gxtMixtureSprdSht.data->Item(s, p);
  } catch (const datamodel::DatabaseError&) {
    return std::nullopt;
  }
}

// The unit set the values and records are stored in: the current set, with
// the kelvin sets as their own set's units (4 as 1, 5 and 6 as 3), since
// record 301 item 9 lists SI, British and Metric only.
std::int32_t storeSet(const UnitSystem& units) {
  const std::int32_t set = units.CurrentSet();
  if (set == 4) return 1;
  if (set == 5 || set == 6) return 3;
  // The result is always 1, 2 or 3, with 1 for a set number outside the known ones. Storing relies
  // on this when it indexes its list of three set texts.
  return set >= 1 && set <= 3 ? set : 1;
}

UnitSystem& unitSystem() { return *MainForm().SysUnitSystem(); }

// The busy pointer while a step runs, restored on every way out.
class Hourglass {
 public:
  // Copying is deleted below so that one object switches the pointer on once and off once.
  Hourglass() { MainForm().BusyPointer(true); }
  ~Hourglass() { MainForm().BusyPointer(false); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

void debugMessage(const ThermoInputView& view, const std::string& text) {
  if (view.DebugLevel() > 0) platform::messageBox(text, gsProgramName, platform::kMbOk);
}

// r(x) of the temperature range: onto the next multiple of 5 degC.
double roundedLimit(double x) {
  // Rounds to a whole number on a scale shifted by 3.15, because 273.15 is 54 * 5 + 3.15 and
  // multiples of 5 degC therefore sit at 3.15 above multiples of 5 in kelvin.
  const double whole = std::floor(x - 3.15 + 0.5);
  // Written as a negated comparison so that a NaN also takes this way out. Such a value, or one
  // too large, cannot be converted to an integer and is returned unchanged.
  if (!(std::fabs(whole) < 9e15)) return x;
  const auto n = static_cast<long long>(whole);
  // The integer division drops the remainder: 306.0 becomes 303, then 300, and returns as 303.15.
  return static_cast<double>((n / 5) * 5) + 3.15;
}

}  // namespace

std::int32_t fn_lThermoQuantity(std::int16_t k) {
  // Quantity 0 stands for a property number outside the table, so callers can pass an unchecked k.
  return k >= 0 && k < kTableProperties ? kQuantities[k] : 0;
}

std::int16_t fn_iStreamUnitsSet(std::int16_t streamIndex) {
  return fn_iUnitSetOfText(textOf(read(301, 9, streamIndex, 1)));
}

std::int16_t fn_iUnitSetOfText(const std::string& text) {
  // The first capital letter found decides, in the order B, M, S: "British" gives 2, "Metric" 3
  // and "SI" 1. Text with both B and S counts as 2, so the order of these tests matters.
  // Lower-case letters are not matched.
  if (text.find('B') != std::string::npos) return 2;
  if (text.find('M') != std::string::npos) return 3;
  if (text.find('S') != std::string::npos) return 1;
  // Text without one of the letters is taken as the set's number, so "3" gives 3. A result that
  // does not fit 16 bits, or is NaN, gives 0, as the cast below would be undefined for it.
  const double v = std::nearbyint(CIntlSafeDbl(text));
  if (!(v >= -32768.0 && v <= 32767.0)) return 0;
  return static_cast<std::int16_t>(v);
}

std::shared_ptr<SavedThermoStreams> fn_objSavedThermoStreams() {
  // Only the XML form and this window store a collection there, always of this class.
  return std::static_pointer_cast<SavedThermoStreams>(MainForm().ThermoStreams());
}

// ---- one value ----

std::optional<double> ThermoInput::sb_GetPropertyValue(std::int16_t stream, std::int16_t level,
                                                       std::int16_t k, std::int16_t point,
                                                       std::int32_t quantity) const {
  // Turns a one-based stream number into the table's zero-based row and gives nothing for a
  // position outside the table, a failed read or an unset cell. The layout is looked up again on
  // each call, so the result follows the table as it is now.
  if (stream < 1 || stream > kThermoMaxStreams) return std::nullopt;
  const TableLayout t = tableLayout();
  const std::optional<std::int16_t> p = position(t, level, k, point);
  if (!p) return std::nullopt;
  const std::optional<float> v = tableValue(static_cast<std::int16_t>(stream - 1), *p);
  if (!v || *v > kLoadedNoValue) return std::nullopt;
  return unitSystem().ToInternal(*v, quantity, pressureSet());
}

// Holds the units of one stream at a time, overwriting those of the stream before. The load, build
// and refresh loops therefore call it for each stream before they convert that stream's stored
// values.
void ThermoInput::unitSetState(std::int16_t s) {
  m_lUnitsSet = fn_iStreamUnitsSet(s);
  if (m_lUnitsSet == 4) m_lUnitsSet = 1;
  if (m_lUnitsSet == 6) m_lUnitsSet = 3;
  // The item's integer is one less than the set number, just as storing writes it: set 3 is held
  // as 2.
  m_bSameUnits = read(301, 9, s, 1).iIntVal() == unitSystem().CurrentSet() - 1;
}

std::int16_t ThermoInput::exchangedStreams() const {
  // Under KELD only the first stream is exchanged while the second is not in
  // use; a case without streams exchanges none.
  std::int16_t n = giStreamCount;
  if (gsProgramName == "KELD" && !gbXSideStream && n > 1) n = 1;
  // The upper limit protects the arrays sized by kThermoMaxStreams, and a negative count becomes 0
  // so that the loops over streams do not run.
  if (n > kThermoMaxStreams) n = kThermoMaxStreams;
  return n < 0 ? std::int16_t{0} : n;
}

// ---- loading ----

void ThermoInput::sb_LoadTheStreamValues() {
  ThermoStreams& streams = view_.Control().Streams();
  const TableLayout t = tableLayout();
  // The control may hold fewer or more streams than are exchanged; only those present on both
  // sides are visited.
  const std::int32_t n = std::min<std::int32_t>(m_iNumStreams, streams.Count());
  for (std::int32_t i = 1; i <= n; ++i) {
    ThermoStream& stream = *streams.Item(i);
    const std::optional<std::int32_t> code = stream.DataSourceCode();
    // The case's tables are shown for a stream that holds them: from the
    // case tables and from the stream property window.
    const bool skip = code && *code != 9 && *code != kSetInStreamWindow;
    if (!skip) {
      const auto s = static_cast<std::int16_t>(i - 1);
      unitSetState(s);
      // The molecular weight the tables go with.
      if (const ItemDataType w = read(303, 12, s, 1); given(w)) stream.MolecularWeight(textOf(w));
      const std::int32_t levels = std::min<std::int32_t>(stream.Levels().Count(), kThermoMaxLevels);
      for (std::int32_t l = 1; l <= levels; ++l) {
        ThermoLevel& level = *stream.Levels().Item(l);
        // The points are replaced before the rows are read. Loading runs again on every
        // reactivation and would otherwise append the same rows to the old ones.
        level.Points(ThermoPoints{});
        const auto lv = static_cast<std::int16_t>(l);
        auto value = [&](std::int16_t k, std::int16_t j) {
          return sb_GetPropertyValue(static_cast<std::int16_t>(i), lv, k, j, kQuantities[k]);
        };
        // The row count comes from property 6, the temperature row of the middle block, and is
        // used for all three blocks. A property with fewer cells gives no value for the rows
        // beyond its own count.
        const std::int16_t points = t.loaded ? t.count[6] : std::int16_t{0};
        for (std::int16_t j = 0; j < points; ++j) {
          ThermoPoint* point = level.Points().Add(fn_iThermoPointLimit());
          if (!point) break;
          // The first block that has a temperature for this row sets it and later calls leave it
          // alone. The calls below therefore fix the precedence: property 6, then 0, then 13.
          auto temperature = [&](std::int16_t k) {
            if (point->TemperatureGiven()) return;
            if (const std::optional<double> v = value(k, j)) {
              point->TemperatureGiven(true);
              point->Temperature(*v);
            }
          };
          temperature(6);
          for (std::int16_t k = 7; k <= 12; ++k)
            point->Value(k, value(k, j));
          temperature(0);
          for (std::int16_t k = 1; k <= 5; ++k)
            point->Value(k, value(k, j));
          temperature(13);
          for (std::int16_t k = 14; k <= 17; ++k)
            point->Value(k, value(k, j));
          // The point was added before its content was known, so an empty row is taken out again
          // and the points close up. Rows 0, 1 and 3 with data become points 1, 2 and 3, and a
          // later store puts them into rows 0, 1 and 2.
          if (!point->HasLiquid() && !point->HasVapour() && !point->TemperatureGiven()) {
            level.Points().Remove(level.Points().Count());
            continue;
          }
          if (point->TemperatureGiven()) {
            point->Active(true);
            const std::optional<double> quality = point->Value(8);
            // Property 8 marks the ends of the two-phase range, and only where both phases have
            // data: 0.00005 counts as a bubble point and 0.99995 as a dew point. The tolerance
            // absorbs rounding from the float table and the unit conversion.
            if (point->HasLiquid() && point->HasVapour() && quality) {
              if (std::fabs(*quality) < 1e-4) point->IsBubblePoint(true);
              if (std::fabs(*quality - 1.0) < 1e-4) point->IsDewPoint(true);
            }
          }
        }
      }
    }
    // Filling the control is not an edit. Terminate asks about every stream still marked as
    // changed, so the mark is cleared here for skipped streams too.
    stream.Changed(false);
  }
}

// ---- storing ----

bool ThermoInput::sb_StoreTheStreamValues() {
  ThermoStreams& streams = view_.Control().Streams();
  const TableLayout t = tableLayout();
  const UnitSystem& units = unitSystem();
  const std::int32_t set = storeSet(units);
  const std::int32_t n = std::min<std::int32_t>(m_iNumStreams, streams.Count());

  // Every value is converted before anything is written, so that a value the
  // case's units cannot hold leaves the case as it was.
  struct Write {
    std::int16_t stream, position;
    float value;
  };
  std::vector<Write> writes;
  std::vector<std::int16_t> phases;  // per stream kept and level, in order
  // Streams with source -1 or 1 are left out of every write, which leaves their case data
  // untouched. A stream without a code is kept. Each pass below uses this same test, and the phase
  // list depends on that.
  auto kept = [&](const ThermoStream& stream) {
    const std::optional<std::int32_t> code = stream.DataSourceCode();
    return !(code && (*code == -1 || *code == 1));
  };
  for (std::int32_t i = 1; i <= n; ++i) {
    const ThermoStream& stream = *streams.Item(i);
    if (!kept(stream)) continue;
    const auto s = static_cast<std::int16_t>(i - 1);
    const std::int32_t levels = std::min<std::int32_t>(stream.Levels().Count(), kThermoMaxLevels);
    for (std::int32_t l = 1; l <= levels; ++l) {
      const ThermoLevel& level = *stream.Levels().Item(l);
      bool liquid = false, vapour = false;
      for (std::int32_t jj = 1; jj <= level.Points().Count(); ++jj) {
        const ThermoPoint& point = *level.Points().Item(jj);
        const auto j = static_cast<std::int16_t>(jj - 1);
        bool failed = false;
        auto store = [&](std::int16_t k, std::optional<double> v) {
          // An absent value queues no write; its cell keeps the no-value mark that the clearing
          // pass puts there.
          if (!v) return;
          const std::optional<std::int16_t> p = position(t, static_cast<std::int16_t>(l), k, j);
          if (!p) return;  // beyond the property's points: the table has no room
          const std::optional<double> out = units.FromInternal(*v, kQuantities[k], set);
          if (!out) {
            failed = true;
            return;
          }
          writes.push_back({s, *p, static_cast<float>(*out)});
        };
        const std::optional<double> temperature = point.Temperature();
        // A point can belong to several blocks at once, and its one temperature is then repeated
        // in each block's own temperature row (0, 6 and 13). On loading, any of the three is
        // enough to restore it.
        if (point.HasLiquid()) {
          liquid = true;
          store(0, temperature);
          for (std::int16_t k = 1; k <= 5; ++k)
            store(k, point.Value(k));
        }
        // The middle block is written only when properties 7 and 8 are both present; with just one
        // of them the whole block of this point is left unset.
        if (point.Value(7) && point.Value(8)) {
          store(6, temperature);
          for (std::int16_t k = 7; k <= 12; ++k)
            store(k, point.Value(k));
        }
        if (point.HasVapour()) {
          vapour = true;
          store(13, temperature);
          for (std::int16_t k = 14; k <= 17; ++k)
            store(k, point.Value(k));
        }
        // Leaving at the first point that fails is harmless to the case, since up to here values
        // have only been collected in the list.
        if (failed) {
          platform::messageBox("A value of point " + std::to_string(jj) + " of pressure level " +
                                   std::to_string(l) + " of the stream \"" + stream.Name() +
                                   "\" is beyond the range the case's units can hold." + kCrLf +
                                   "Nothing was stored.",
                               gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
          return false;
        }
      }
      // 0 means liquid data only, 1 vapour only and 2 both or neither. Source 3 forces 1 whatever
      // the points hold.
      std::int16_t phase = 2;
      if (liquid && !vapour) phase = 0;
      if (vapour && !liquid) phase = 1;
      if (stream.DataSourceCode() == 3) phase = 1;
      phases.push_back(phase);
    }
  }
  // Pressures are converted ahead of the writes for the same reason as the points. A level without
  // a pressure stays empty and is no error, and a failed conversion stops the store only for a
  // stream that will be written.
  std::optional<double> pressures[kThermoMaxStreams][kThermoMaxLevels];
  for (std::int32_t i = 1; i <= n; ++i) {
    const ThermoStream& stream = *streams.Item(i);
    const std::int32_t levels = std::min<std::int32_t>(stream.Levels().Count(), kThermoMaxLevels);
    for (std::int32_t l = 1; l <= levels; ++l) {
      const std::optional<double> p = stream.Levels().Item(l)->Pressure();
      if (!p) continue;
      pressures[i - 1][l - 1] = units.FromInternal(*p, 12, set);
      if (kept(stream) && !pressures[i - 1][l - 1]) {
        platform::messageBox("The pressure of level " + std::to_string(l) + " of the stream \"" +
                                 stream.Name() + "\" is beyond the range the case's units can hold." +
                                 kCrLf + "Nothing was stored.",
                             gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
        return false;
      }
    }
  }

  // From here on the case is modified. Both conversion passes have succeeded, so none of the
  // returns that promise an untouched case can follow.
  SetInputChanged(true);
  // Clearing: all ten levels of every stream stored, so that a level removed
  // in the control keeps no values.
  for (std::int32_t i = 1; i <= n; ++i) {
    if (!kept(*streams.Item(i))) continue;
    for (std::int16_t l = 1; l <= kThermoMaxLevels; ++l)
      for (std::int16_t k = 0; k < kTableProperties; ++k)
        for (std::int16_t j = 0; t.loaded && j < t.count[k]; ++j)
          if (const std::optional<std::int16_t> p = position(t, l, k, j))
            gxtMixtureSprdSht.data->Item(static_cast<std::int16_t>(i - 1), *p, kNoValue);
  }

  // The records of every stream and level, one work item for all writes.
  std::size_t phase = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const ThermoStream& stream = *streams.Item(i);
    if (!kept(stream)) continue;
    const auto s = static_cast<std::int16_t>(i - 1);
    const std::optional<std::int32_t> code = stream.DataSourceCode();
    const std::int32_t levels = std::min<std::int32_t>(stream.Levels().Count(), kThermoMaxLevels);
    // Later builds and refreshes read only this many levels from the records, so the count must be
    // set along with them.
    giPressureLevelCounts[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(levels);
    // Source 9 is stored as 5, sources 3 and 4 share 3, and everything else becomes 4. Item 4
    // below tells the shared pair apart.
    std::int16_t source = 4;
    if (code == 9) source = 5;
    if (code == 3 || code == 4) source = 3;
    ItemDataType w;
    for (std::int16_t l = 1; l <= levels; ++l) {
      w.iIntVal(static_cast<std::int16_t>(i)), w.sStrVal(signedNumberText(i));
      put(302, 1, s, l, w);
      // Holds only for the moment: the last loop for this stream overwrites item 6 with the phase
      // found from the level's points.
      w.iIntVal(2), w.sStrVal("2");
      put(302, 6, s, l, w);
      w.iIntVal(0), w.sStrVal("0");
      put(302, 2, s, l, w);
      w.iIntVal(source);
      put(302, 3, s, l, w);
      if (source == 3) {
        w.iIntVal(1);
        put(302, 5, s, l, w);
        // Code 4 is stored as option 1 and code 3 as option 2; setDataSource reads them back the
        // same way.
        w.iIntVal(code == 4 ? 1 : 2), w.sStrVal(code == 4 ? "1" : "2");
        put(302, 4, s, l, w);
        w.iIntVal(1), w.sStrVal("1");
        put(302, 2, s, l, w);
      } else {
        w.iIntVal(0), w.sStrVal("");
        put(302, 4, s, l, w);
        w.iIntVal(0), w.sStrVal("0");
        put(302, 5, s, l, w);
        w.fFloatVal(static_cast<float>(CIntlSafeDbl(stream.MolecularWeight())));
        w.sStrVal(stream.MolecularWeight());
        put(303, 12, s, l, w);
      }
      // The stream code: a number, or a choice of the list by its text; any
      // other text leaves the item as it was.
      const std::string codeText = datamodel::trimBlanks(stream.StreamCode());
      if (codeText.empty() || codeText == "*") {
        w.iIntVal(0), w.sStrVal("");
        put(304, 25, s, l, w);
      } else if (const std::optional<double> number = thermoNumber(codeText);
                 number && *number == std::trunc(*number) && std::fabs(*number) < 32768.0) {
        w.iIntVal(static_cast<std::int16_t>(*number)), w.sStrVal(codeText);
        put(304, 25, s, l, w);
      } else if (const std::int16_t choice = fn_sNormaliseFieldValue(304, 25, codeText); choice > 0) {
        w.iIntVal(choice), w.sStrVal(codeText);
        put(304, 25, s, l, w);
      }
      if (const std::optional<double> p = pressures[i - 1][l - 1]) {
        w.fFloatVal(static_cast<float>(*p)), w.sStrVal(signedNumberText(static_cast<float>(*p)));
      } else {
        // The empty text is what marks the pressure as not given; the builds skip such a level
        // instead of reading its 0.
        w.fFloatVal(0), w.sStrVal("");
      }
      put(303, 14, s, l, w);
      w.fFloatVal(0), w.sStrVal("*");
      put(303, 15, s, l, w);
      w.iIntVal(0), w.sStrVal("*");
      put(304, 13, s, l, w);
      // The unit set as its entry of the list (S, B, M).
      static const char* const kSetTexts[] = {"S", "B", "M"};
      // The integer counts from 0 and the set from 1, so set 3 is stored as 2 with the text "M",
      // which fn_iUnitSetOfText turns back into 3.
      w.iIntVal(static_cast<std::int16_t>(set - 1)), w.sStrVal(kSetTexts[set - 1]);
      put(301, 9, s, l, w);
      w.sStrVal(stream.Name());
      put(301, 11, s, l, w);
    }
    // The points, then the phase of each level.
    for (const Write& write : writes)
      if (write.stream == s) gxtMixtureSprdSht.data->Item(write.stream, write.position, write.value);
    for (std::int16_t l = 1; l <= levels; ++l) {
      w.iIntVal(phases[phase]), w.sStrVal(std::to_string(phases[phase]));
      ++phase;
      put(302, 6, s, l, w);
    }
  }
  return true;
}

// ---- building ----

void ThermoInput::sb_CopyStream(const ThermoStream& source, ThermoStream& target) {
  source.CopyTo(target);
}

void ThermoInput::nameStream(ThermoStream& stream, std::int16_t i) const {
  // The name is read from the stream's first level; storing writes the same name to all levels.
  const std::string name = textOf(read(301, 11, static_cast<std::int16_t>(i - 1), 1));
  if (!name.empty()) {
    stream.Name(name);
  } else if (gsProgramName == "QORT" || gsProgramName == "TANLO") {
    if (i == 1) stream.Name("(Hot) Stream 1");
    if (i == 2) stream.Name("(Cold) Stream 2");
  } else {
    stream.Name("Stream " + std::to_string(i));
  }
}

// Returns true only when the source was set to -1, which tells buildStream to derive the pressure
// levels from the process conditions. Every other outcome keeps the levels of the case.
bool ThermoInput::setDataSource(ThermoStream& stream, std::int16_t s, bool refresh) const {
  const ItemDataType given302 = read(302, 3, s, 1);
  const std::int16_t source = given302.iIntVal();
  if (source == 3) {
    const std::int16_t option = read(302, 4, s, 1).iIntVal();
    stream.DataSource(ThermoStream::DataSourceName(option == 1 ? 4 : option == 2 ? 3 : -1));
    return false;
  }
  // Tables given in the stream property window: the stream says so and
  // keeps the case's levels, whose points the load shows; storing leaves
  // such a stream as it is unless the user gives it another source.
  if (source == kDirectTables && given(given302)) {
    stream.DataSource(ThermoStream::DataSourceName(kSetInStreamWindow));
    return false;
  }
  if (source == 8 || source == 9) return false;
  // Storing writes 4 or 5 for tables entered in the control, so on a refresh the control's own,
  // more exact source stays in force.
  if (refresh && (source == 4 || source == 5)) return false;
  stream.DataSource(ThermoStream::DataSourceName(-1));
  return true;
}

void ThermoInput::buildStream(ThermoStream& stream, std::int16_t i) {
  const auto s = static_cast<std::int16_t>(i - 1);
  const ItemDataType t1 = read(204, 1, s, 0), t2 = read(204, 2, s, 0);
  const ItemDataType pIn = read(204, 3, s, 0), dp = read(204, 4, s, 0);
  const double inlet = given(pIn) ? pIn.fFloatVal() : 0.0;
  // Inlet 10 and a drop of 0.5 give an outlet of 9.5. Without a given drop the outlet is 0, which
  // MakeLevels takes as no second level.
  const double outlet = given(dp) ? inlet - dp.fFloatVal() : 0.0;
  if (gsProgramName == "VRAN") stream.StreamOption(21);
  unitSetState(s);
  nameStream(stream, i);
  const bool fromProcess = setDataSource(stream, s, false);
  stream.StreamCode(textOf(read(304, 25, s, 1)));
  const UnitSystem& units = unitSystem();
  if (fromProcess) {
    stream.Levels(NORVThermoModel::MakeLevels(units.ToInternal(inlet, 12, -1).value_or(0.0),
                                              units.ToInternal(outlet, 12, -1).value_or(0.0)));
  } else {
    ThermoLevels levels;
    const std::int16_t count = giPressureLevelCounts[static_cast<std::size_t>(s)];
    for (std::int16_t l = 1; l <= count && l <= kThermoMaxLevels; ++l) {
      const ItemDataType p = read(303, 14, s, l);
      // A level without a pressure is passed over, so the control's levels close up and may be
      // fewer than the case's count.
      if (!given(p)) continue;
      if (ThermoLevel* level = levels.Add())
        level->Pressure(units.ToInternal(p.fFloatVal(), 12, pressureSet()));
    }
    stream.Levels(std::move(levels));
  }
  if (given(t1) && given(t2)) {
    // A temperature that cannot be converted leaves the stream's present limit in place.
    stream.HighTemperature(units.ToInternal(t1.fFloatVal(), 16, -1).value_or(stream.HighTemperature()));
    stream.LowTemperature(units.ToInternal(t2.fFloatVal(), 16, -1).value_or(stream.LowTemperature()));
    double hi = 0.0, lo = 0.0;
    // The limits must enclose both temperatures whether the stream cools or heats. In kelvin,
    // 350.15 and 310.15 in either order widen to 355.15 and 305.15, which roundedLimit turns into
    // 353.15 and 303.15. Both results are worked out before either field is overwritten, because
    // each may be needed for the other.
    if (t2.fFloatVal() <= t1.fFloatVal()) {
      hi = stream.HighTemperature() + 5.0, lo = stream.LowTemperature() - 5.0;
    } else {
      hi = stream.LowTemperature() + 5.0, lo = stream.HighTemperature() - 5.0;
    }
    stream.HighTemperature(roundedLimit(hi));
    stream.LowTemperature(roundedLimit(lo));
  }
  stream.Changed(false);
}

// Streams saved earlier take precedence over the case records, since they keep what the records do
// not hold. Without them m_iNumStreams decides how many are built, so it must be set before this
// call.
void ThermoInput::buildStreams() {
  ThermoStreams& streams = view_.Control().Streams();
  streams.Clear();
  const std::shared_ptr<SavedThermoStreams> saved = fn_objSavedThermoStreams();
  if (saved) {
    std::int32_t k = 0;
    for (const SavedThermoStreams::Entry& entry : saved->Entries()) {
      ++k;
      // Entries beyond the case's stream count are ignored. Missing ones are added further down
      // with a name only, so the control still shows a stream for each one in the case.
      if (k > giStreamCount) break;
      ThermoStream* stream = streams.Add("");
      if (!stream) break;
      if (entry.stream)
        sb_CopyStream(*entry.stream, *stream);
      else
        buildStream(*stream, static_cast<std::int16_t>(k));  // a stream the file could not give
    }
    if (saved->Count() > giStreamCount) debugMessage(view_, "More streams in XML than defined");
    if (saved->Count() < giStreamCount) {
      for (std::int32_t i = streams.Count() + 1; i <= giStreamCount; ++i)
        if (ThermoStream* stream = streams.Add("")) stream->Name("Stream " + std::to_string(i));
      debugMessage(view_, "Not enough streams saved in XML");
    }
  } else {
    for (std::int16_t i = 1; i <= m_iNumStreams; ++i)
      if (ThermoStream* stream = streams.Add("")) buildStream(*stream, i);
  }
}

void ThermoInput::sb_InitThermoInput() {
  // Declared first so that the pointer stays busy for the whole step and is restored even if a
  // call throws.
  Hourglass hourglass;
  NORVThermoModel& control = view_.Control();
  // The control gets its unit system before any stream is filled.
  control.SetUnitSystem(&unitSystem());
  MainForm().StatusCaption(std::string("Loading: ") + kWindowCaption);
  view_.PlaceChild();
  m_iNumStreams = exchangedStreams();
  buildStreams();
  MainForm().StatusCaption("Reloading data");
  sb_LoadTheStreamValues();
  control.DefinitionsFile(view_.DefinitionsFile());
  MainForm().StatusCaption("(Re-)Initializing Thermo");
  MainForm().StatusCaption("");
  m_bDataStored = true;
  m_bInitialized = true;
}

// Adjusts the existing streams to the case instead of rebuilding them, so that what only the
// control knows survives. Streams are added and removed at the end, which leaves the numbers of
// the others unchanged.
void ThermoInput::sb_RefreshThermoStreams(ThermoStreams& streams) {
  if (gsProgramName == "KELD" && !gbXSideStream) {
    m_iNumStreams = giStreamCount > 0 ? std::int16_t{1} : std::int16_t{0};
    if (streams.Count() > 1 && giStreamCount > 1)
      while (streams.Count() > 1)
        streams.Remove(streams.Count());
  } else {
    const std::int16_t wanted = std::min<std::int16_t>(giStreamCount, kThermoMaxStreams);
    while (streams.Count() > wanted && streams.Count() > 0)
      streams.Remove(streams.Count());
    while (streams.Count() < wanted)
      if (!streams.Add("")) break;
    m_iNumStreams = wanted;
  }
  const UnitSystem& units = unitSystem();
  const std::int32_t n = std::min<std::int32_t>(m_iNumStreams, streams.Count());
  for (std::int32_t k = 1; k <= n; ++k) {
    ThermoStream& stream = *streams.Item(k);
    const auto s = static_cast<std::int16_t>(k - 1);
    unitSetState(s);
    nameStream(stream, static_cast<std::int16_t>(k));
    // The result is not needed here: a refresh takes its pressures from the case's levels and
    // never from the process conditions.
    setDataSource(stream, s, true);
    stream.StreamCode(textOf(read(304, 25, s, 1)));
    // The n-th given level of the case goes to level n of the control, so a
    // gap in the case's levels leaves no empty level in between.
    std::int32_t target = 0;
    // Pressures given at case levels 1 and 3 arrive at control levels 1 and 2.
    const std::int16_t count = giPressureLevelCounts[static_cast<std::size_t>(s)];
    for (std::int16_t l = 1; l <= count && l <= kThermoMaxLevels; ++l) {
      const ItemDataType p = read(303, 14, s, l);
      if (!given(p)) continue;
      ++target;
      if (target > stream.Levels().Count() && !stream.Levels().Add()) break;
      stream.Levels().Item(target)->Pressure(units.ToInternal(p.fFloatVal(), 12, pressureSet()));
    }
  }
}

// ---- showing and closing ----

void ThermoInput::Activate() {
  // The case may have changed while the window was hidden, so the control is brought up to date
  // before it is shown. A window that was not hidden is only shown, which keeps edits in progress.
  if (m_bHidden) {
    m_bDataStored = true;
    m_bHidden = false;
    sb_RefreshThermoStreams(view_.Control().Streams());
    sb_LoadTheStreamValues();
    view_.Control().ShowStreams(view_.Control().Streams().Count());
  }
  view_.Show();
}

// On return, cancel 2 means that the window must stay open with its edits. An unfinished edit is
// checked first, since its text is not yet part of the streams examined below.
void ThermoInput::Terminate(std::int16_t& cancel) {
  NORVThermoModel& control = view_.Control();
  control.QueryClose(cancel);
  if (cancel == 2) return;
  ThermoStreams& streams = control.Streams();
  bool changed = false, notSetWarning = false;
  for (std::int32_t k = 1; k <= streams.Count(); ++k) {
    ThermoStream& stream = *streams.Item(k);
    ThermoLevels& levels = stream.Levels();
    if (levels.Count() == 0) levels.Add();
    std::vector<std::int32_t> empty;
    // An empty pressure matters only among several levels; a single level may stay without one.
    if (levels.Count() > 1)
      for (std::int32_t l = 1; l <= levels.Count(); ++l)
        if (!levels.Item(l)->Pressure()) empty.push_back(l);
    if (!empty.empty()) {
      const int answer = platform::messageBox(
          "One or more pressure levels for this stream have no value." + kCrLf +
              "Lose the data for these pressure levels?",
          "Stream " + std::to_string(k), platform::kMbYesNo | platform::kMbDefButton2);
      // Any answer but Yes stops the closing. Levels already removed from earlier streams in this
      // loop stay removed.
      if (answer != platform::kIdYes) {
        cancel = 2;
        return;
      }
      // Removal runs from the highest number down. With levels 2 and 4 empty, removing 2 first
      // would turn 4 into 3 and the next call would hit the wrong level.
      for (auto l = empty.rbegin(); l != empty.rend(); ++l)
        levels.Remove(*l);
    }
    if (stream.Changed()) {
      changed = true;
      if (stream.DataSourceCode() == -1) notSetWarning = true;
    }
  }
  // Without changes nothing is asked or written, and m_bDataStored keeps its earlier value.
  if (!changed) return;
  std::string question = "The current Physical Properties Data has changed." + kCrLf +
                         "Do you want to keep the changes?";
  if (notSetWarning)
    question = "One or more streams have been changed but have the data source set to "
               "<Not Set Here>." +
               kCrLf +
               "No changes will be kept for a stream with this setting, whichever option you "
               "choose." +
               kCrLf + kCrLf + question;
  const int answer = platform::messageBox(question, gsProgramName, platform::kMbYesNoCancel);
  if (answer == platform::kIdYes) {
    for (std::int32_t k = 1; k <= streams.Count(); ++k) {
      ThermoStream& stream = *streams.Item(k);
      const std::optional<std::int32_t> code = stream.DataSourceCode();
      // These sources do not take their data from entered points, so the points are dropped before
      // both the store and the saved copy, and neither carries them on.
      if (code == -1 || code == 3 || code == 4)
        for (std::int32_t l = 1; l <= stream.Levels().Count(); ++l)
          stream.Levels().Item(l)->Points(ThermoPoints{});
    }
    if (!sb_StoreTheStreamValues()) {
      // Nothing was written: the edits stay, as after Cancel.
      m_bDataStored = false;
      cancel = 2;
      return;
    }
    // The saved collection is a copy: later edits stay in the control until
    // they are kept.
    MainForm().ThermoStreams(
        std::make_shared<SavedThermoStreams>(SavedThermoStreams::copyOf(streams)));
    m_bDataStored = true;
  } else {
    // Covers No and Cancel alike; the two part only below.
    m_bDataStored = false;
  }
  if (answer == platform::kIdCancel) {
    cancel = 2;
    return;
  }
  // Rebuilding starts from the saved streams if there are any, and the load then replaces the
  // points of streams whose tables the case holds.
  if (answer == platform::kIdNo) {
    // The edits declined: the control again holds what the case holds.
    buildStreams();
    sb_LoadTheStreamValues();
  }
  // Reached after Yes and No, when the control and the case agree again, so the next close does
  // not ask about the same edits.
  for (std::int32_t k = 1; k <= streams.Count(); ++k)
    streams.Item(k)->Changed(false);
  control.ShowStreams(streams.Count());
}

// This is more than a query: it runs the full closing dialogue, which may store the edits or
// discard them. After Cancel the streams are still marked as changed, and the answer is false.
bool ThermoInput::DataStored() {
  std::int16_t cancel = 0;
  Terminate(cancel);
  const ThermoStreams& streams = view_.Control().Streams();
  for (std::int32_t k = 1; k <= streams.Count(); ++k)
    if (streams.Item(k)->Changed()) m_bDataStored = false;
  return m_bDataStored;
}

bool ThermoInput::StoreData() {
  std::int16_t cancel = 2;
  Terminate(cancel);
  // Every outcome except staying open counts as stored, so a No, which discards the edits, also
  // returns true.
  m_bDataStored = cancel != 2;
  return m_bDataStored;
}

void ThermoInput::Form_QueryUnload(std::int16_t& cancel, std::int16_t unloadMode) {
  // Only mode 0 is turned into hiding; with other modes the unload goes on and Form_Unload runs
  // the check.
  if (unloadMode != 0) return;
  std::int16_t check = 0;
  Terminate(check);
  if (check != 2) {
    view_.Hide();
    // Makes the next Activate reload the control from the case.
    m_bHidden = true;
  }
  // The unload is refused even when the check passed, because the window is kept hidden for later
  // use.
  cancel = 1;
}

void ThermoInput::Form_Unload(std::int16_t& cancel) {
  // The caller's cancel is passed straight through, so a 2 from the check reaches it.
  Terminate(cancel);
  debugMessage(view_, "Closing PPP");
}

}  // namespace keld::app
