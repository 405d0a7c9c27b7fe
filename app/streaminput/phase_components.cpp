/*
 * Moves the phase components of the current stream and pressure level between the property tables
 * and the texts of a dialog. Loading and storing share the same path: a slot function turns
 * component, point and level into a column of the table, and a cell function reads or writes that
 * column in the row of the current stream. A slot that cannot be found travels as an empty
 * optional, which reads as not given and is skipped on writing. Storing converts the texts first,
 * then clears the old cells, then writes, so a refused text leaves the tables as they were.
 */
#include "app/streaminput/phase_components.h"

#include <cfloat>
#include <algorithm>
#include <cmath>

#include "app/inputaccess/inputmgr.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/item_data.h"
#include "datamodel/model/number_text.h"
#include "datamodel/writer/property_table_lines.h"

namespace keld::app {

namespace {

// Readers test with >= rather than equality, so a stored number above 1E+30 also counts as not
// given.
constexpr float kNotGiven = 1e30f;

bool blank(const std::string& text) { return datamodel::trimBlanks(text).empty(); }

datamodel::ItemDataType read304(std::int16_t item) {
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  sb_getInputValue(304, item, giCurrentStream, giCurrentPressureLevel, v, type);
  return v;
}

// Text and integer are set together because the item carries both forms; a caller must pass two
// that agree, such as "2" and 2.
void put304(std::int16_t item, const std::string& text, std::int16_t integer) {
  datamodel::ItemDataType v;
  v.sStrVal(text);
  v.iIntVal(integer);
  std::int16_t type = 0;
  sb_PutInputValue(304, item, giCurrentStream, giCurrentPressureLevel, v, type);
}

// The composition basis: the stream item of that label (1 mass, 2 mole;
// its list's first entry is "not given").
std::int16_t basisItem() {
  try {
    const std::int16_t base = gxtProperty.records->Item(0)->iItemIndex;
    const std::int16_t count = gxtProperty.records->Item(0)->iItemCount;
    for (std::int16_t p = 0; p < count; ++p)
      if (datamodel::trimBlanks(gxtProperty.items->Item(static_cast<std::int16_t>(base + p))->sLabel) ==
          "Mole/Mass Phase Compositions")
        return p;
  } catch (const datamodel::DatabaseError&) {
    // no property databank
  }
  // Reached when no label matches or the databank raises an error, so callers get an item number
  // in either case.
  return 26;
}

// Streams count from 0 and levels from 1, which is why the slot arithmetic subtracts 1 from the
// level only.
bool currentPlaceOk() {
  return giCurrentStream >= 0 && giCurrentStream <= 15 && giCurrentPressureLevel >= 1 &&
         giCurrentPressureLevel <= kPressureLevels;
}

// The slot of value p of phase component n at the current level, if the
// table has it.
std::optional<std::int16_t> componentSlot(const PropertyLineFamily& f, std::int16_t n,
                                          std::int16_t p) {
  try {
    if (!f.records || f.records->Count() < 1 || !currentPlaceOk()) return std::nullopt;
    return phaseComponentSlot(f, giCurrentPressureLevel, n, p);
  } catch (const datamodel::DatabaseError&) {
    return std::nullopt;
  }
}

// The slot of point p of the liquid (or vapour) fraction of phase component
// n at the current level, placed as the deck writer places it: the vapour
// fractions lie 20 record lengths after the liquid ones.
std::optional<std::int16_t> compositionSlot(const PropertyLineFamily& f, std::int16_t n,
                                            bool vapour, std::int16_t p) {
  try {
    if (!f.records || f.records->Count() <= n || !currentPlaceOk()) return std::nullopt;
    const datamodel::RecordType& first = *f.records->Item(0);
    const datamodel::RecordType& record = *f.records->Item(n);
    if (p < 0 || p >= record.iItemCount) return std::nullopt;
    // Computed as long so that the range test below sees the true value before it is narrowed to
    // 16 bits. For example, with 960 items a level and 24 points a record, level 2, a record index
    // of 24, vapour and p = 3 give 960 + 24 + 480 + 3 = 1467. The vapour distance uses the length
    // of the first record, whichever component is asked for.
    const long slot = (giCurrentPressureLevel - 1L) * f.itemCount + record.iItemIndex +
                      (vapour ? 20L * first.iItemCount : 0L) + p;
    if (slot < 0 || slot > 32767) return std::nullopt;
    return static_cast<std::int16_t>(slot);
  } catch (const datamodel::DatabaseError&) {
    return std::nullopt;
  }
}

// An absent slot, an absent table and a database error all give the same empty result, so the
// caller needs one test besides the one for 1E+30.
std::optional<float> cell(const PropertyLineFamily& f, std::optional<std::int16_t> slot) {
  if (!slot || !f.data) return std::nullopt;
  try {
    return f.data->Item(giCurrentStream, *slot);
  } catch (const datamodel::DatabaseError&) {
    return std::nullopt;
  }
}

void setCell(const PropertyLineFamily& f, std::optional<std::int16_t> slot, float value) {
  if (!slot || !f.data) return;
  try {
    f.data->Item(giCurrentStream, *slot, value);
  } catch (const datamodel::DatabaseError&) {
    // a slot the table does not hold: nothing outside it is touched
  }
}

std::int16_t componentValues(const PropertyLineFamily& f) {
  try {
    if (!f.records || f.records->Count() < 1) return 0;
    const std::int16_t count = f.records->Item(0)->iItemCount;
    // A record without a positive count is taken to hold three values: identification, molecular
    // weight and diffusion parameter. The clearing loop of the store relies on this to reach all
    // three.
    return count > 0 ? count : std::int16_t{3};
  } catch (const datamodel::DatabaseError&) {
    return 0;
  }
}

std::string shown(float v) { return datamodel::trimBlanks(generalNumberText(v)); }

// A text as OK stores it: empty is not given, a number within the single
// range is itself, a text that is no number 0 (the locale-safe reading).
std::optional<float> storedNumber(const std::string& text) {
  if (blank(text)) return kNotGiven;
  const double v = CIntlSafeDbl(text);
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return std::nullopt;
  return static_cast<float>(v);
}

}  // namespace

// The position of an entry is what gets stored, less 1, so order and number of entries must not
// change. An error while the schema's own list is read ends the search: the fallback list sits in
// the same try block and is not attempted.
std::vector<std::string> fn_vPhaseComponentEntries(const PropertyLineFamily& components,
                                                   datamodel::EnumTypes& enums) {
  std::vector<std::string> entries;
  try {
    if (components.records && components.records->Count() >= 1) {
      const datamodel::ItemType& item =
          *components.items->Item(components.records->Item(0)->iItemIndex);
      for (std::int16_t e = 0; e < item.iEnumCount; ++e)
        entries.push_back(datamodel::trimBlanks(
            enums.Item(static_cast<std::int16_t>(item.iEnumIndex + e))->sDisplayVal));
    }
    if (!entries.empty()) return entries;
    // The property databank gives the identifier no list of its own: it is
    // the number of a component of the component databank (1 to its count),
    // whose names the component group's "Databank Component" list holds
    // after its "Not a databank component" entry.
    entries = {"Not set", "User defined"};
    // Capped at 32767 so that the narrowed count cannot wrap to a negative number and end the loop
    // at once.
    const auto count = static_cast<std::int16_t>(std::min<std::int32_t>(gxtComp.items->Count(), 32767));
    for (std::int16_t i = 0; i < count; ++i) {
      const datamodel::ItemType& item = *gxtComp.items->Item(i);
      if (datamodel::trimBlanks(item.sLabel) != "Databank Component") continue;
      // Starts at 1 to leave out the "Not a databank component" entry. Component 1 thus lands at
      // position 2, after the two fixed entries, and is stored as 1.
      for (std::int16_t e = 1; e < item.iEnumCount; ++e)
        entries.push_back(datamodel::trimBlanks(
            gxtComp.enums->Item(static_cast<std::int16_t>(item.iEnumIndex + e))->sDisplayVal));
      break;
    }
  } catch (const datamodel::DatabaseError&) {
    // no phase-component schema: the entries found so far
  }
  return entries;
}

std::optional<std::int16_t> fn_iPhaseComponentCount(const std::string& text) {
  const double v = CIntlSafeDbl(text);
  // The limits are tested before rounding, so 20.4 is refused although it would round to 20, and
  // -0.3 although it would round to 0. Within them 2.5 gives 2 and 3.5 gives 4.
  if (!std::isfinite(v) || v > kMaxPhaseComponents || v < 0) return std::nullopt;
  return static_cast<std::int16_t>(std::nearbyint(v));
}

int fn_iFirstUnusablePoint(const std::vector<std::string>& temperatures) {
  for (int p = 1; p <= kPhaseCompositionPoints; ++p) {
    const std::size_t i = static_cast<std::size_t>(p - 1);
    // A list shorter than 24 is treated as if its missing points were blank. With "100", "" and
    // "120" the result is 2, so the third point is closed too despite its temperature.
    if (i >= temperatures.size() || blank(temperatures[i])) return p;
  }
  return kPhaseCompositionPoints + 1;
}

std::string fn_sNoTemperaturesMessage() {
  return "You must supply temperatures for enthalpies on the physical property data "
         "spreadsheet\r\n\r\nClose this screen, enter the data then reselect Define Phase "
         "Components";
}

std::int16_t fn_iPhaseCompositionPoints(const PropertyLineFamily& compositions) {
  try {
    if (!compositions.records || compositions.records->Count() < 1) return 0;
    const std::int16_t n = compositions.records->Item(0)->iItemCount;
    // The cap keeps point indexes inside the 24-wide arrays of the dialog data; a negative count
    // becomes 0, which makes the point loops do nothing.
    return std::max<std::int16_t>(0, std::min(n, kPhaseCompositionPoints));
  } catch (const datamodel::DatabaseError&) {
    return 0;
  }
}

LoadedPhaseComponents sb_LoadPhaseData(const PropertyLineTables& tables) {
  LoadedPhaseComponents loaded;
  PhaseComponentsData& d = loaded.data;
  const datamodel::ItemDataType count = read304(27);
  // The stored number goes through the same check as a typed one. A stored 25 sets countRefused
  // and leaves d.count at 0, so no rows are read, while countText still shows 25.
  d.countText = datamodel::trimBlanks(generalNumberText(count.iIntVal()));
  if (const std::optional<std::int16_t> n = fn_iPhaseComponentCount(d.countText))
    d.count = *n;
  else
    loaded.countRefused = true;
  // Any value other than 2, including one that was never set, opens as mass.
  d.mole = read304(basisItem()).iIntVal() == 2;
  const PropertyLineFamily& pc = tables.phaseComponent;
  const PropertyLineFamily& comp = tables.phaseComposition;
  const std::int16_t points = fn_iPhaseCompositionPoints(comp);
  for (std::int16_t k = 0; k < d.count; ++k) {
    PhaseComponentRow& row = d.rows[static_cast<std::size_t>(k)];
    const std::optional<float> id = cell(pc, componentSlot(pc, k, 0));
    // Tested before the rounding below, since 1E+30 does not fit the integer that lround returns.
    bool missing = !id || *id >= kNotGiven;
    // Undoes the shift of the store: a stored -1 gives entry 0, 0 gives 1 and 5 gives 6.
    row.entry = missing ? 0 : static_cast<int>(std::lround(*id)) + 1;
    // A stored identification below -1 would give a negative list position, so it falls back to
    // the first entry.
    if (row.entry < 0) row.entry = 0;
    for (std::int16_t p = 1; p <= 2; ++p) {
      const std::optional<float> v = cell(pc, componentSlot(pc, k, p));
      if (!v || *v >= kNotGiven) continue;
      (p == 1 ? row.molecularWeight : row.diffusionParameter) = shown(*v);
      // Molecular weight or diffusion parameter without an identification can only be edited as
      // the user's own component, so that entry is chosen. A stored -1 is not missing and keeps
      // entry 0 even with such values present.
      if (missing) row.entry = kOwnComponentEntry;
    }
    for (std::int16_t p = 0; p < points; ++p) {
      const auto i = static_cast<std::size_t>(p);
      if (const std::optional<float> v = cell(comp, compositionSlot(comp, k, false, p));
          v && *v < kNotGiven)
        d.liquid[static_cast<std::size_t>(k)][i] = shown(*v);
      if (const std::optional<float> v = cell(comp, compositionSlot(comp, k, true, p));
          v && *v < kNotGiven)
        d.vapour[static_cast<std::size_t>(k)][i] = shown(*v);
    }
  }
  return loaded;
}

// Returns a message when it refuses and nothing when it has stored. The refusals all come before
// the first put304, so the caller can leave the dialog open with the old data intact.
std::optional<std::string> sb_StorePhaseData(const PropertyLineTables& tables,
                                             const PhaseComponentsData& d) {
  if (!currentPlaceOk())
    return "Stream" + signedNumberText(giCurrentStream + 1) + ", pressure level" +
           signedNumberText(giCurrentPressureLevel) + " lies outside the case's tables.";
  if (d.count > datamodel::kLargestPhaseCount)
    return "The input file holds at most " + std::to_string(datamodel::kLargestPhaseCount) +
           " phase components per stream and pressure level.";
  const PropertyLineFamily& pc = tables.phaseComponent;
  const PropertyLineFamily& comp = tables.phaseComposition;
  const std::int16_t values = componentValues(pc);
  const std::int16_t points = fn_iPhaseCompositionPoints(comp);
  // Bounds the row index of the arrays; a negative count is stored as 0.
  const std::int16_t n = std::max<std::int16_t>(0, std::min(d.count, kMaxPhaseComponents));

  // Every text converted before anything is stored.
  struct Write {
    const PropertyLineFamily* family;
    std::optional<std::int16_t> slot;
    float value;
  };
  // Holds the converted values until the clearing is done. The family pointers refer to the
  // caller's tables, which outlive this list.
  std::vector<Write> writes;
  for (std::int16_t k = 0; k < n; ++k) {
    const PhaseComponentRow& row = d.rows[static_cast<std::size_t>(k)];
    // Queued for each of the first N rows whatever its entry, so a row left at the first entry is
    // stored as -1, not as 1E+30.
    writes.push_back({&pc, componentSlot(pc, k, 0), static_cast<float>(row.entry - 1)});
    const std::string* texts[] = {&row.molecularWeight, &row.diffusionParameter};
    for (std::int16_t p = 1; p <= 2; ++p) {
      const std::string& t = *texts[p - 1];
      // Nothing needs to be queued for a blank, because the clearing below already leaves 1E+30 in
      // its cell.
      if (blank(t)) continue;
      const std::optional<float> v = storedNumber(t);
      if (!v) return "Phase component " + std::to_string(k + 1) + ": \"" + t + "\"";
      writes.push_back({&pc, componentSlot(pc, k, p), *v});
    }
    for (std::int16_t p = 0; p < points; ++p) {
      for (bool vapour : {false, true}) {
        const std::string& t =
            (vapour ? d.vapour : d.liquid)[static_cast<std::size_t>(k)][static_cast<std::size_t>(p)];
        if (blank(t)) continue;
        const std::optional<float> v = storedNumber(t);
        if (!v) return "Fraction Comp " + std::to_string(k + 1) + ", Point " + std::to_string(p + 1);
        writes.push_back({&comp, compositionSlot(comp, k, vapour, p), *v});
      }
    }
  }

  const std::optional<std::int16_t> typed = fn_iPhaseComponentCount(d.countText);
  // The typed text is kept only if it asks for N: "3.2" with N = 3 is stored as typed, while "7"
  // with N = 3 is replaced by "3". The integer is N in both cases.
  put304(27, typed && *typed == n ? d.countText : std::to_string(n), n);
  put304(basisItem(), d.mole ? "2" : "1", d.mole ? 2 : 1);
  // Runs over all 20 components, not just N. When the count drops from 5 to 3, the fourth and
  // fifth would otherwise keep their old numbers.
  for (std::int16_t k = 0; k < kMaxPhaseComponents; ++k) {
    for (std::int16_t p = 0; p < values; ++p)
      setCell(pc, componentSlot(pc, k, p), kNotGiven);
    std::int16_t own = 0;
    try {
      // The record's own count is used rather than the dialog's points, so stored points beyond
      // the 24 shown are cleared as well.
      if (comp.records && comp.records->Count() > k) own = comp.records->Item(k)->iItemCount;
    } catch (const datamodel::DatabaseError&) {
      own = 0;
    }
    for (std::int16_t p = 0; p < own; ++p) {
      setCell(comp, compositionSlot(comp, k, false, p), kNotGiven);
      setCell(comp, compositionSlot(comp, k, true, p), kNotGiven);
    }
  }
  // Must follow the clearing, which would otherwise wipe the new values.
  for (const Write& w : writes)
    setCell(*w.family, w.slot, w.value);
  return std::nullopt;
}

}  // namespace keld::app
