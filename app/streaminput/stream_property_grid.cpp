/*
 * Carries the stream property grid's values between the mixture table and the window's texts, for
 * the stream and level held in giCurrentStream and giCurrentPressureLevel. Reading goes from a
 * property and point to a table position, then to a float, then to a text; a value of 1e30 or more
 * means empty. Storing runs the other way in two passes: all texts are converted first, and the
 * table is cleared and rewritten after that, so a refused text changes nothing. The single values
 * beside the grid go through the input manager instead, with a text and a number stored together.
 * Callers must set the two current indexes before using any of the functions that read or store
 * data.
 */
#include "app/streaminput/stream_property_grid.h"

#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/item_check.h"
#include "app/streaminput/readpp.h"
#include "app/streaminput/stream_property_services.h"
#include "app/streaminput/thermo/thermo_model.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/item_data.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

// Marks an empty point in the table. Tests use >= so that larger numbers count as empty too.
constexpr float kNoValue = 1e30f;

struct RowInfo {
  const char* name;
  std::int16_t quantity;
};
// Indexed by row - 1, in grid order. Quantity 0 means the row has no unit; the heat-load and
// compressibility options override some entries in the functions below.
constexpr RowInfo kRows[kPropertyGridRows] = {
    {"Liquid Temperature", 16},       {"Liquid Density", 3},
    {"Liquid Specific Heat", 15},     {"Liquid Viscosity", 21},
    {"Liquid Thermal Conductivity", 17}, {"Surface Tension", 24},
    {"Temperatures for Enthalpies", 16}, {"Specific Enthalpy", 9},
    {"Quality", 0},                   {"Liquid Phase Enthalpy", 9},
    {"Vapour Phase Enthalpy", 9},     {"Liquid Phase Mol. Weight", 0},
    {"Vapour Phase Mol. Weight", 0},  {"Vapour Temperature", 16},
    {"Vapour Density", 3},            {"Vapour Specific Heat", 15},
    {"Vapour Viscosity", 21},         {"Vapour Thermal Conductivity", 17}};

// The table position of point j of property k at the current level.
std::optional<std::int16_t> position(std::int16_t k, std::int16_t j) {
  try {
    const PropertyLineFamily family = lineFamily(
        *gxtMixtureSprdSht.records, *gxtMixtureSprdSht.items, *gxtMixtureSprdSht.data);
    const std::int16_t record = fn_iStreamPropertyRecord(k);
    // A property without a record in the databank has no position, and callers treat its points as
    // absent.
    if (record < 0) return std::nullopt;
    const datamodel::RecordType& r = *gxtMixtureSprdSht.records->Item(record);
    if (j < 0 || j >= r.iItemCount || giCurrentPressureLevel < 1 || giCurrentPressureLevel > 10)
      return std::nullopt;
    // Worked out in long so that the range test below sees the true sum before it is narrowed.
    // With 200 items per level, level 3, item index 24 and point 2 give 2 * 200 + 24 + 2 = 426.
    const long p = long{giCurrentPressureLevel - 1} * family.itemCount + r.iItemIndex + j;
    if (p > 32767) return std::nullopt;
    return static_cast<std::int16_t>(p);
  } catch (const datamodel::DatabaseError&) {
    return std::nullopt;
  }
}

// Nothing means the point cannot be addressed, which differs from a stored 1e30;
// sb_PutSpreadSheetCell shows both as an empty cell.
std::optional<float> stored(std::int16_t k, std::int16_t j) {
  const std::optional<std::int16_t> p = position(k, j);
  if (!p || giCurrentStream < 0 || giCurrentStream > 15) return std::nullopt;
  try {
    return gxtMixtureSprdSht.data->Item(giCurrentStream, *p);
  } catch (const datamodel::DatabaseError&) {
    return std::nullopt;
  }
}

bool blank(const std::string& text) { return datamodel::trimBlanks(text).empty(); }

// The number a cell holds, within the single range; "*" reads as 0, as the
// locale-safe conversion reads it.
std::optional<float> cellNumber(const std::string& text) {
  const double v = CIntlSafeDbl(text);
  // Must precede the cast, because converting a double beyond the float range is undefined. 1E40
  // is refused here as FLT_MAX is about 3.4E38, while 1E35 passes and later counts as empty.
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return std::nullopt;
  return static_cast<float>(v);
}

// The plain decimal text of a value, "." as the separator, no leading blank.
std::string plainText(float v) {
  std::string t = datamodel::generalText(v);
  return datamodel::trimBlanks(t);
}

// Stores the text as typed beside its number. A blank text gets the number 0, and
// fn_sSingleValueText shows it as empty again. A text that does not convert would also get 0, so
// sb_StoreTheStreamSSValues checks the texts beforehand.
void putSingle(std::int16_t record, std::int16_t item, const std::string& text) {
  datamodel::ItemDataType v;
  v.sStrVal(text);
  const std::optional<float> f = blank(text) ? std::optional<float>(0.0f) : cellNumber(text);
  v.fFloatVal(f.value_or(0.0f));
  std::int16_t type = 0;
  sb_PutInputValue(record, item, giCurrentStream, giCurrentPressureLevel, v, type);
}

// The step is passed in because the phase-component switch is kept at step 0 while the data source
// is kept per pressure level.
datamodel::ItemDataType readCurrent(std::int16_t record, std::int16_t item, std::int16_t step) {
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  sb_getInputValue(record, item, giCurrentStream, step, v, type);
  return v;
}

std::string unitsText(std::int16_t set, std::int16_t quantity) {
  try {
    // A set or quantity outside the units tables gives an empty caption rather than an exception
    // in the window.
    return GetUnitsText(set, quantity);
  } catch (const std::out_of_range&) {
    return {};
  }
}

}  // namespace

SingleValueText fn_sSingleValueText(std::int16_t record, std::int16_t item) {
  datamodel::ItemDataType work;
  return fn_sSingleValueText(record, item, work);
}

SingleValueText fn_sSingleValueText(std::int16_t record, std::int16_t item,
                                    datamodel::ItemDataType& v) {
  SingleValueText shown;
  // Accepts the -1 of a failed label lookup: the box is then empty with help index 0.
  if (item < 0) return shown;
  std::int16_t type = 0;
  sb_getInputValue(record, item, giCurrentStream, giCurrentPressureLevel, v, type);
  // Copied before the test for an empty text, so an empty box still has its help index.
  shown.helpIndex = glHelpIndex;
  const std::string t = datamodel::trimBlanks(fn_sTrimAtNull(v.sStrVal()));
  // Compares the text, not the number: "0" shows empty, but "0.0" goes on and is shown from its
  // stored number.
  if (t.empty() || t == "0" || t == "*") return shown;
  shown.text = datamodel::trimBlanks(generalNumberText(v.fFloatVal()));
  return shown;
}

// Returns the position within the first property record, not in the whole item list: with a base
// of 40, a label found at item 43 gives 3. The label must match exactly once blanks are trimmed,
// and the first match wins.
std::int16_t fn_iStreamItemByLabel(const std::string& label) {
  if (!gxtProperty.records || !gxtProperty.items) return -1;
  try {
    const std::int16_t base = gxtProperty.records->Item(0)->iItemIndex;
    const std::int16_t count = gxtProperty.records->Item(0)->iItemCount;
    for (std::int16_t p = 0; p < count; ++p)
      if (datamodel::trimBlanks(gxtProperty.items->Item(static_cast<std::int16_t>(base + p))->sLabel) == label)
        return p;
  } catch (const datamodel::DatabaseError&) {
    // no property databank
  }
  return -1;
}

// A databank without either label still fills the frame: the lookup gives -1, which
// fn_sSingleValueText turns into an empty box.
void sb_InitDiffusionCoefficientFrame(DiffusionCoefficientFrame& form) {
  const SingleValueText coefficient = fn_sSingleValueText(306, fn_iDiffusionCoefficientItem());
  form.DiffusionCoeff(coefficient.text, coefficient.helpIndex);
  const SingleValueText temperature = fn_sSingleValueText(306, fn_iDiffusionTemperatureItem());
  form.TempForDiffusionCoeff(temperature.text, temperature.helpIndex);
  const std::int16_t set = fn_iStreamWindowUnitSet();
  form.DiffusionCoeffUnits(unitsText(set, 41));
  form.TempUnits(unitsText(set, 16));
}

bool fn_bPhaseComponentsSwitch() {
  // The program's databank holds the switch as a real item: its value 1
  // counts as the integer 1. The property records hold sixteen streams and
  // the process records fewer: a stream beyond them has no switch.
  datamodel::ItemDataType v;
  try {
    v = readCurrent(210, 4, 0);
  } catch (const datamodel::DatabaseError& e) {
    // Out of range alone means that the stream has no switch; other database errors go on to the
    // caller.
    if (e.kind() != datamodel::ErrorKind::OutOfRange) throw;
    return false;
  }
  const std::string t = datamodel::trimBlanks(fn_sTrimAtNull(v.sStrVal()));
  return v.iIntVal() == 1 || (!t.empty() && t != "*" && CIntlSafeDbl(t) == 1.0);
}

// Read at the current level, so one stream can have thermodynamics data at one level and typed
// data at another.
bool fn_bThermoInputData() {
  const std::int16_t source = readCurrent(302, 3, giCurrentPressureLevel).iIntVal();
  return source == 4 || source == 5;
}

std::string fn_sFlowUnits(std::int16_t unitSet) { return unitSet == 2 ? "lb/h" : "kg/h"; }

std::int16_t fn_iDiffusionCoefficientItem() { return fn_iStreamItemByLabel("Vapour Diffusion Coefficient"); }
std::int16_t fn_iDiffusionTemperatureItem() {
  return fn_iStreamItemByLabel("Temperature for Diffusion Coefficient");
}

std::string fn_sPropertyRowName(int row, bool heatLoad, bool compressibility) {
  if (row < 1 || row > kPropertyGridRows) return {};
  if (row == 7 && heatLoad) return "Temperatures for Heat Loads";
  if (row == 8 && heatLoad) return "Heat Load";
  if (row == 15 && compressibility) return "Vapour Compressibility";
  return kRows[row - 1].name;
}

// Must follow the same options as fn_sPropertyRowName, or a row's unit would not fit its name: a
// heat load turns row 8 from quantity 9 into 8, and a compressibility has no unit.
std::int16_t fn_iPropertyRowQuantity(int row, bool heatLoad, bool compressibility) {
  if (row < 1 || row > kPropertyGridRows) return 0;
  if (row == 8 && heatLoad) return 8;
  if (row == 15 && compressibility) return 0;
  return kRows[row - 1].quantity;
}

bool fn_bPropertyRowShown(int row, int phase) {
  // The surface tension is a liquid property: a liquid shows it with the
  // other liquid rows.
  if (phase == 0) return row >= 1 && row <= 6;
  if (phase == 1) return row >= 14 && row <= 18;
  // Leaves out rows 10 to 13 even for two phases; they belong to the phase enthalpy option, not to
  // the phase.
  return (row >= 1 && row <= 9) || (row >= 14 && row <= 18);
}

std::int32_t fn_lPropertyRowHelp(int row) {
  if (row >= 1 && row <= 6) return 115;
  if (row == 7) return 117;
  if (row == 8 || row == 10 || row == 11) return 7201;
  if (row == 9) return 118;
  if (row == 12 || row == 13) return 7202;
  // Reached by rows 14 to 18, and by a row outside the grid as well.
  return 116;
}

std::int16_t fn_iPropertyPoints(std::int16_t k) {
  try {
    const std::int16_t record = fn_iStreamPropertyRecord(k);
    if (record < 0) return 0;
    // A negative item count becomes 0, so loops over the points do not run.
    return std::max<std::int16_t>(0, gxtMixtureSprdSht.records->Item(record)->iItemCount);
  } catch (const datamodel::DatabaseError&) {
    return 0;
  }
}

// Gives one text per point, empty ones included, so that text j still belongs to column j + 2.
PropertyRowTexts sb_PutSpreadSheetCell(std::int16_t k) {
  PropertyRowTexts row;
  const std::int16_t points = fn_iPropertyPoints(k);
  for (std::int16_t j = 0; j < points; ++j) {
    const std::optional<float> v = stored(k, j);
    if (!v || *v >= kNoValue) {
      row.texts.emplace_back();
      continue;
    }
    float shown = *v;
    if (k == 14) {
      // The first point decides for the whole row, and its sign must be read before fabs removes
      // it: a stored -0.85 shows as 0.85 with compressibility set.
      if (j == 0) row.compressibility = shown < 0;
      shown = std::fabs(shown);
    }
    row.texts.push_back(FormatSignificant(shown));
  }
  return row;
}

// Returns the text the cell should take, which may differ from the one typed, as the number is
// written anew in plain form.
std::string fn_sCheckPropertyCell(std::int16_t k, std::int16_t j, const std::string& text) {
  if (blank(text)) return {};
  const std::optional<float> entered = cellNumber(text);
  if (!entered) {
    platform::messageBox("Invalid Input", gsProgramName, platform::kMbOk);
    return {};
  }
  datamodel::ItemDataType work;
  work.fFloatVal(*entered);
  work.sStrVal(plainText(*entered));
  float value = *entered;
  // A property without a record gets no range check, and its number is merely reformatted.
  if (const std::int16_t record = fn_iStreamPropertyRecord(k); record >= 0) {
    ItemErrorCheck(work, *gxtMixtureSprdSht.records->Item(record), *gxtMixtureSprdSht.enums,
                   *gxtMixtureSprdSht.items, j, giCurrentStream, giCurrentPressureLevel);
    // ItemErrorCheck reports a correction by changing the work item, so the result is read back
    // from there.
    if (work.fFloatVal() != value) value = work.fFloatVal();
  }
  // A number from 1e30 up would be read back as empty, so the cell is emptied at once.
  return value >= kNoValue ? std::string() : plainText(value);
}

// Rows 2 to 6 take row 1, rows 8 to 13 row 7, and rows 15 to 18 row 14. The graph rule turns the
// temperature rows away before it asks.
int fn_iPropertyTemperatureRow(int row) {
  if (row > 14) return 14;
  if (row >= 8) return 7;
  return 1;
}

// One gap is enough to switch the button off: a density in column 4 with no temperature in column
// 4 does it. A temperature without a value does not, and a wholly empty row leaves the button on.
bool fn_bPropertyGraphEnabled(int row, const PropertyGridCell& cell) {
  if (row == 1 || row == 7 || row == 14) return false;
  const int t = fn_iPropertyTemperatureRow(row);
  const std::int16_t points = fn_iPropertyPoints(static_cast<std::int16_t>(row - 1));
  for (int j = 0; j < points; ++j)
    if (!blank(cell(j + 2, row)) && blank(cell(j + 2, t))) return false;
  return true;
}

// Tests the stream before the level, so the stream is named when both are out of range. The index
// is reported from 1: index 16 gives "Stream 17".
std::optional<std::string> fn_sCurrentStreamRefused() {
  if (giCurrentStream < 0 || giCurrentStream > 15)
    return "Stream" + signedNumberText(giCurrentStream + 1) +
           " is beyond the 16 streams the case can hold.";
  if (giCurrentPressureLevel < 1 || giCurrentPressureLevel > 10)
    return "Pressure level" + signedNumberText(giCurrentPressureLevel) +
           " is beyond the 10 levels a stream can hold.";
  return std::nullopt;
}

std::optional<std::string> sb_StoreTheStreamSSValues(const PropertyTableInput& in) {
  // Needed first, because position() would otherwise find no place for an out-of-range level and
  // the values would be dropped without a message.
  if (std::optional<std::string> refused = fn_sCurrentStreamRefused()) return refused;
  // Which rows are read; every other row is stored empty.
  std::vector<int> rows;
  auto add = [&](int first, int last) {
    for (int r = first; r <= last; ++r)
      rows.push_back(r);
  };
  // The liquid rows with the surface tension (a liquid's 316 line); the
  // qualities with the temperatures and enthalpies they belong to, shown or
  // not, so that a single-phase stream keeps its 323 line.
  if (in.phase == 0 || in.phase == 2) add(1, 6);
  if (in.phase == 2 || in.thxRowsShown) {
    add(7, 9);
    // The phase rows count only together with rows 7 to 9; a single-phase stream without those
    // rows stores them empty whatever phaseEnthalpy says.
    if (in.phaseEnthalpy) add(10, 13);
  }
  if (in.phase == 1 || in.phase == 2) add(14, 18);

  // Every cell converted first.
  struct Write {
    // The position is kept with the value, so the second pass needs no lookup that could fail
    // halfway.
    std::int16_t position;
    float value;
  };
  std::vector<Write> writes;
  for (int r : rows) {
    const auto k = static_cast<std::int16_t>(r - 1);
    const std::int16_t points = fn_iPropertyPoints(k);
    for (std::int16_t j = 0; j < points; ++j) {
      const std::optional<std::int16_t> p = position(k, j);
      if (!p) continue;
      const std::string text = in.cell(j + 2, r);
      // A blank cell is written as the empty marker, not as 0, which would be a real value.
      float value = kNoValue;
      if (!blank(text)) {
        const std::optional<float> v = cellNumber(text);
        if (!v)
          return fn_sPropertyRowName(r, false, in.compressibility) + ", Point " +
                 std::to_string(j + 1);
        // The sign of property 14 stores the option: 0.9 is kept as -0.9 for a compressibility and
        // 0.9 for a density, whichever sign was typed. sb_PutSpreadSheetCell reads it back from
        // the first point.
        value = k == 14 ? (in.compressibility ? -std::fabs(*v) : std::fabs(*v)) : *v;
      }
      writes.push_back({*p, value});
    }
  }
  // The last check that can refuse; the single values must pass it before the table is cleared
  // below.
  for (const std::string* t : {&in.flowRate, &in.molecularWeight, &in.diffusionCoefficient,
                               &in.diffusionTemperature})
    if (!blank(*t) && !cellNumber(*t)) return "\"" + *t + "\"";

  // Clears all eighteen rows at this level, not just those read, so that vapour values do not
  // survive when the stream is stored as a liquid. It has to come before the writes.
  for (std::int16_t k = 0; k < kPropertyGridRows; ++k)
    for (std::int16_t j = 0; j < fn_iPropertyPoints(k); ++j)
      if (const std::optional<std::int16_t> p = position(k, j))
        gxtMixtureSprdSht.data->Item(giCurrentStream, *p, kNoValue);
  for (const Write& w : writes)
    gxtMixtureSprdSht.data->Item(giCurrentStream, w.position, w.value);
  // Without the heat-load option the flow rate is stored blank, which replaces an earlier one.
  putSingle(303, 15, in.heatLoadStored ? in.flowRate : std::string());
  putSingle(303, 12, in.molecularWeight);
  // A databank without the label gives -1, and the value is then not stored.
  if (const std::int16_t item = fn_iDiffusionCoefficientItem(); item >= 0)
    putSingle(306, item, in.diffusionCoefficient);
  if (const std::int16_t item = fn_iDiffusionTemperatureItem(); item >= 0)
    putSingle(306, item, in.diffusionTemperature);
  return std::nullopt;
}

}  // namespace keld::app
