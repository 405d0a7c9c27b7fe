/*
 * Loads the advanced options of one stream data set into plain fields, applies the user's edits to
 * them and writes the changed ones back. The mode in advanceType() decides in Form_Load which
 * groups are shown, laid out and filled; the handlers then change `fields` and raise
 * gbPropertyDataChanged, and Form_Unload stores if that flag is up and the form was not cancelled.
 * Each loader also keeps the texts it showed, and the store compares against them so that an
 * untouched value is not rewritten from its rounded display. Reads and writes go to the data set
 * named by giStream and giPressureLevel, so both must stay put while the form is open.
 */
#include "app/streaminput/oldstyle/advanced_options.h"

#include <algorithm>
#include <stdexcept>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/streaminput/oldstyle/old_style_form.h"
#include "app/streaminput/readpp.h"
#include "app/streaminput/stream_data_sets.h"
#include "app/streaminput/stream_property_grid.h"
#include "app/streaminput/stream_property_services.h"
#include "app/streaminput/thermo/thermo_model.h"
#include "app/streaminput/typed_number.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

namespace advanced_options_detail {

using datamodel::trimBlanks;

// Fills a curve slot that has no value, either because its row is locked or because its cell holds
// no number.
constexpr float kNotGiven = 1E30F;
// The T-h-x curves among the stream table's properties: temperatures,
// enthalpies, qualities (lines 321 to 323).
constexpr std::int16_t kFirstThxProperty = 6;

// Streams count from 0 to 15 but pressure levels from 1 to 10, hence the giPressureLevel - 1 where
// the curve slots are computed. The readers and writers below test this first, so an index outside
// the tables is not used.
bool currentDataSet() {
  return giStream >= 0 && giStream < 16 && giPressureLevel >= 1 && giPressureLevel <= 10;
}

// A negative item number stands for an item that is not there and gives a default value instead of
// a lookup.
datamodel::ItemDataType heldValue(std::int16_t item) {
  if (item < 0 || !currentDataSet()) return {};
  return streamInputValue(301, item, giStream, giPressureLevel);
}

// The help context stays 0 when there was no item or data set to read.
struct ShownValue {
  std::string text;
  std::int32_t help = 0;
};

// A real as a box shows it: empty when not given ("" or "*"), and for the
// boxes that show 0 blank also when it reads as 0; else the general text of
// the single.
ShownValue shownReal(std::int16_t item, bool zeroBlank) {
  ShownValue shown;
  if (item < 0 || !currentDataSet()) return shown;
  const datamodel::ItemDataType v = heldValue(item);
  // Taken directly after the read, before another lookup can change the global.
  shown.help = glHelpIndex;
  const std::string t = trimBlanks(fn_sTrimAtNull(v.sStrVal()));
  if (t.empty() || t == "*") return shown;
  // The zero test has two ways in: the text "0" itself, or a text that parses as a number while
  // the stored single is 0, such as "0.00".
  if (zeroBlank && (t == "0" || (typedNumber(t).kind == TypedNumber::Number && v.fFloatVal() == 0)))
    return shown;
  // The box shows the single, not the stored text, so the two can differ in digits. That is why
  // storeReal compares with the loaded display text and not with the record.
  shown.text = trimBlanks(generalNumberText(v.fFloatVal()));
  return shown;
}

// An item carries an integer, a real and a text side by side; they are written together so that
// readers of one form do not meet a stale value in another.
void writeItem(std::int16_t item, std::int16_t integer, float real, const std::string& text) {
  datamodel::ItemDataType v;
  v.iIntVal(integer);
  v.fFloatVal(real);
  v.sStrVal(text);
  std::int16_t type = 0;
  sb_PutInputValue(301, item, giStream, giPressureLevel, v, type);
}

// A typed real: a text left as the form loaded it is not written; an empty,
// blank or "*" text stores the item as not given; a number beyond the single
// range says "Invalid Input" and keeps the held value.
void storeReal(std::int16_t item, const std::string& typed, const std::string& loaded) {
  // Blanks around the text do not count as an edit: " 25 " over a loaded "25" writes nothing. A
  // stored 0 that was shown blank also survives, since both texts are then empty.
  if (item < 0 || !currentDataSet() || trimBlanks(typed) == trimBlanks(loaded)) return;
  const TypedNumber n = typedNumber(typed);
  if (n.kind == TypedNumber::Invalid) {
    showInvalidInput();
    return;
  }
  // The text is stored as typed beside its parsed value. The empty text in the other branch is
  // what shownReal reads back as not given.
  if (n.kind == TypedNumber::Number)
    writeItem(item, 0, n.value, trimBlanks(typed));
  else
    writeItem(item, 0, 0, "");
}

// A list's position: none selected keeps the held value, as does the held
// position itself.
void storePosition(std::int16_t item, int position, bool enumeration) {
  if (item < 0 || position < 0 || !currentDataSet()) return;
  // Leaving here when the position is unchanged also keeps the stored text and real as they were.
  if (heldValue(item).iIntVal() == position) return;
  std::string text = datamodel::integerText(position);
  if (enumeration) {
    // With an enumeration the choice's own text is stored. Position 2 of five choices stores 2,
    // 2.0 and the third text; a position past the texts falls back to its digits, as a plain code
    // such as the VLE method does.
    const std::vector<std::string> texts = groupChoiceTexts(gxtProperty, item);
    if (position < static_cast<int>(texts.size())) text = texts[static_cast<std::size_t>(position)];
  }
  writeItem(item, static_cast<std::int16_t>(position), static_cast<float>(position), text);
}

// A list over its entries at the held position (none for a position the
// list does not hold).
void selectHeld(ListState& list, std::int16_t item) {
  // The entries must be filled before this call, since the held position is tested against their
  // number. With the nine VLE methods a held 8 selects the last one and a held 9 gives -1, which
  // storePosition later skips, so the unknown code stays in the record.
  const std::int16_t held = heldValue(item).iIntVal();
  list.listIndex = held >= 0 && held < static_cast<int>(list.entries.size()) ? held : -1;
}

// A unit set or quantity outside the units table gives an empty label, so the load goes on without
// a unit.
std::string unitsText(std::int16_t set, std::int16_t quantity) {
  try {
    return GetUnitsText(set, quantity);
  } catch (const std::out_of_range&) {
    return {};
  }
}

// The diffusion frame of the form's fields, as the shared loader fills it.
class FieldsDiffusionFrame final : public DiffusionCoefficientFrame {
 public:
  // Keeps a reference, so the fields must outlive the frame; the loader below uses it as a local
  // for one call.
  explicit FieldsDiffusionFrame(AdvancedFields& f) : f_(f) {}
  void DiffusionCoeff(const std::string& text, std::int32_t help) override {
    f_.tbDiffusionCoeff = text;
    f_.tbDiffusionCoeffTag = help;
  }
  void TempForDiffusionCoeff(const std::string& text, std::int32_t help) override {
    f_.tbTempForDiffusionCoeff = text;
    f_.tbTempForDiffusionCoeffTag = help;
  }
  void DiffusionCoeffUnits(const std::string& caption) override {
    f_.lDiffusionCoeffUnits = caption;
  }
  void TempUnits(const std::string& caption) override { f_.lTempUnits = caption; }

 private:
  AdvancedFields& f_;
};

// The override grid and the enthalpy input stacked below a group ending at
// `above`, the buttons level with the enthalpy frame's bottom.
void stackOverride(AdvancedFields& f, int above) {
  // For the temperature range mode the limits end at 120 + 1095 = 1215: the override starts at
  // 1320, the enthalpy input at 1320 + 2295 + 105 = 3720, and the buttons at 3720 + 1455 - 375 =
  // 4800.
  f.overrideTop = above + kAdvancedGap;
  f.fraOverride = true;
  f.enthalpyTop = f.overrideTop + kOverrideHeight + kAdvancedGap;
  // Provisional: applyOverride hides the enthalpy input again if the override choice does not use
  // it.
  f.frEnth = true;
  f.bOKTop = f.enthalpyTop + kEnthalpyHeight - kAdvancedButtonHeight;
}

}  // namespace advanced_options_detail

using namespace advanced_options_detail;

// Returned by reference so that the caller can set the mode before the form loads.
std::int16_t& advanceType() {
  static std::int16_t type = 0;
  return type;
}

// The diffusion and fuel modes, and an unknown mode, share the default topic.
std::int32_t AdvancedOptions::helpTopic() const {
  switch (m_iAdvanceType) {
  case kAdvanceMixture: return kAdvancedMixtureHelp;
  case kAdvanceTemperatureRange: return kAdvancedRangeHelp;
  case kAdvanceNonNewtonian: return kAdvancedNonNewtonianHelp;
  default: return kAdvancedOtherHelp;
  }
}

// Order matters here: the data set is checked first, then the unit set is read because the frame
// loaders label with it, then the group flags are set before the loaders that test them.
bool AdvancedOptions::Form_Load() {
  fields = AdvancedFields{};
  loaded_ = Loaded{};
  // Copied so that a later change of the shared mode does not touch the loaded form.
  m_iAdvanceType = advanceType();
  // The shared loaders read the current data set of the stream windows.
  giCurrentStream = giStream;
  giCurrentPressureLevel = giPressureLevel;
  // Marking the refused form as cancelled makes a later Form_Unload store nothing.
  if (!currentDataSet()) {
    // Nothing to show or store: the form does not open.
    m_bCancelled = true;
    platform::messageBox(fn_sCurrentStreamRefused().value_or(""), gsProgramName,
                         platform::kMbOk | platform::kMbIconExclamation);
    return false;
  }
  // While this is set the handlers do not mark the input as changed, apart from the shear boxes.
  m_bLoading = true;
  platform::BusyPointer busy;
  m_bCancelled = false;
  unitSet_ = fn_iStreamWindowUnitSet();
  m_bDiffusionOption = fn_bPhaseComponentsSwitch();
  const StreamPropertyWindowServices& s = streamPropertyWindowServices();
  // Without a tabNumber service the stream's index plus one is shown, so stream 0 reads "Stream
  // 1"; likewise the name falls back to the one held in the record.
  const int n = s.tabNumber ? s.tabNumber() : giStream + 1;
  const std::string name =
      s.streamName ? s.streamName()
                   : trimBlanks(fn_sTrimAtNull(heldValue(streamItems().name).sStrVal()));
  const std::string dataSet = " - Stream " + std::to_string(n) + " " + name;
  AdvancedFields& f = fields;
  const int halfButton = kAdvancedButtonHeight / 2;
  switch (m_iAdvanceType) {
  case kAdvanceMixture:
    f.fraTemperatureLimits = true;
    // The mixture mode stacks from the top: limits at 120, methods at 1320, override at 2520,
    // enthalpy input at 4920 and buttons at 6000.
    f.methodsTop = f.limitsTop + kLimitsHeight + kAdvancedGap;
    f.fraMethods = true;
    stackOverride(f, f.methodsTop + kMethodsHeight);
    f.cmdComponents = f.cmdComposition = true;
    f.caption = "Specify Mixture" + dataSet;
    // The diffusion group shares the enthalpy input's top, as the window places it to the right.
    // The buttons then move below it, to 4920 + 1455 + 187 = 6562.
    if (fn_iStreamWindowPhase() == 2 && m_bDiffusionOption) {
      f.diffusionTop = f.enthalpyTop;
      f.fraDiffusionCoefficient = true;
      f.bOKTop = f.diffusionTop + kDiffusionHeight + halfButton;
    }
    sb_GetTemperatureLimitsFrame();
    sb_GetMethodsFrame();
    sb_GetThxOverrideFrame();
    // Runs even if the diffusion group is hidden. The texts are then filled but not stored,
    // because the store tests fraDiffusionCoefficient.
    sb_InitDiffusionCoefficientFrame();
    break;
  case kAdvanceTemperatureRange:
    f.fraTemperatureLimits = true;
    stackOverride(f, f.limitsTop + kLimitsHeight);
    f.caption = "Temperature Range" + dataSet;
    sb_GetTemperatureLimitsFrame();
    sb_GetThxOverrideFrame();
    sb_InitDiffusionCoefficientFrame();
    break;
  case kAdvanceDiffusion:
    // The diffusion coefficient is this mode's content: shown, filled and
    // stored.
    f.caption = "Diffusion Coefficients";
    f.fraDiffusionCoefficient = true;
    f.diffusionTop = kAdvancedTop;
    f.bOKTop = f.diffusionTop + kDiffusionHeight + halfButton;
    sb_InitDiffusionCoefficientFrame();
    break;
  case kAdvanceNonNewtonian:
    f.shearTop = kAdvancedTop;
    f.bOKTop = f.shearTop + kShearHeight + halfButton;
    f.fraShearRate = true;
    sb_GetShearRateFrame();
    f.caption = "Non-Newtonian";
    break;
  // This group has a place and a caption but no values, so nothing is loaded or stored for it.
  case kAdvanceFuel:
    f.fuelTop = kAdvancedTop;
    f.fraFuel = true;
    f.bOKTop = f.fuelTop + kFuelHeight + halfButton;
    f.caption = "Fuel/Oxidant";
    break;
  // An unknown mode shows no group: the buttons stay at 120 and the store finds nothing to write.
  default: break;
  }
  // Leaves one and a half button heights below the buttons. In integer twips 375 * 5 / 2 is 937,
  // so buttons at 4800 give a height of 5737.
  f.formHeight = f.bOKTop + kAdvancedButtonHeight * 5 / 2;
  m_bLoading = false;
  return true;
}

void AdvancedOptions::sb_GetTemperatureLimitsFrame() {
  // A limit of 0 is shown as 0, since it is a real temperature; the shear and flow boxes blank it
  // instead.
  const ShownValue lower = shownReal(streamItems().lowerLimit, false);
  const ShownValue upper = shownReal(streamItems().upperLimit, false);
  fields.Txt_LowerTemp = loaded_.lower = lower.text;
  fields.Txt_UpperTemp = loaded_.upper = upper.text;
  fields.Txt_LowerTempTag = lower.help;
  fields.Txt_UpperTempTag = upper.help;
  // Set 2 is labelled in Fahrenheit, sets 4 and 6 in Kelvin, and the remaining sets in Celsius.
  const std::string label = unitSet_ == 2                   ? gsDegreeSign + "F"
                            : unitSet_ == 4 || unitSet_ == 6 ? std::string("K")
                                                             : gsDegreeSign + "C";
  fields.Label7 = fields.Label8 = label;
}

void AdvancedOptions::sb_GetMethodsFrame() {
  // The VLE method is a plain code: the list holds the engine's methods in
  // code order.
  fields.Com_VLE.entries.assign(kVleMethods.begin(), kVleMethods.end());
  selectHeld(fields.Com_VLE, streamItems().vle);
  fields.Com_VLETag = glHelpIndex;
  fields.Com_Mixing.entries = groupChoiceTexts(gxtProperty, streamItems().mixing);
  selectHeld(fields.Com_Mixing, streamItems().mixing);
  fields.Com_MixingTag = glHelpIndex;
}

void AdvancedOptions::sb_GetShearRateFrame() {
  const ShownValue shear = shownReal(streamItems().shearRate, true);
  const ShownValue lower = shownReal(streamItems().lowerExponent, true);
  const ShownValue upper = shownReal(streamItems().upperExponent, true);
  // Kept before the boxes are filled, so the store can tell a typed text from a loaded one even
  // though filling a shear box already raises the change flag.
  loaded_.shear = shear.text;
  loaded_.lowerExponent = lower.text;
  loaded_.upperExponent = upper.text;
  // Their boxes mark the input changed whenever they change, also as the
  // load fills them.
  textChanged(fields.txtRefShearRate, shear.text, true);
  textChanged(fields.txtLowerShearRateExp, lower.text, true);
  textChanged(fields.txtHigherShearRateExp, upper.text, true);
  fields.txtRefShearRateTag = shear.help;
  fields.txtLowerShearRateExpTag = lower.help;
  fields.txtHigherShearRateExpTag = upper.help;
  fields.lblUnitsRefShearRate = "per second";
}

void AdvancedOptions::sb_InitDiffusionCoefficientFrame() {
  FieldsDiffusionFrame frame(fields);
  if (currentDataSet()) app::sb_InitDiffusionCoefficientFrame(frame);
  // Copied after the shared loader has run, since it writes the texts straight into the fields
  // through the frame.
  loaded_.diffusion = fields.tbDiffusionCoeff;
  loaded_.diffusionTemperature = fields.tbTempForDiffusionCoeff;
}

void AdvancedOptions::sb_GetThxOverrideFrame() {
  ThxGrid& g = fields.grid;
  // The longest of the three curves sets the number of columns, so curves of 10, 10 and 8 points
  // give ten.
  std::int16_t points = 0;
  for (std::int16_t k = kFirstThxProperty; k < kFirstThxProperty + 3; ++k)
    points = std::max(points, fn_iPropertyPoints(k));
  g.header.clear();
  for (int i = 1; i <= points; ++i)
    g.header.push_back("Point " + std::to_string(i));
  g.label = {"Temperatures for T-h-x", "Specific Enthalpy", "Quality"};
  for (int row = 0; row < 3; ++row) {
    std::vector<std::string> texts;
    if (currentDataSet())
      texts = app::sb_PutSpreadSheetCell(static_cast<std::int16_t>(kFirstThxProperty + row)).texts;
    // Shorter curves are padded with blanks so that each row has a cell under each header.
    texts.resize(static_cast<std::size_t>(points));
    // The second copy is the reference storeOverrideRows compares with to find the edited cells.
    g.cells[static_cast<std::size_t>(row)] = loadedCells_[static_cast<std::size_t>(row)] = texts;
  }
  g.units = {unitsText(unitSet_, 16), unitsText(unitSet_, 9), ""};
  g.enabled = false;
  fields.ddlThx.entries = groupChoiceTexts(gxtProperty, streamItems().override);
  selectHeld(fields.ddlThx, streamItems().override);
  fields.ddlThxTag = glHelpIndex;
  // Called directly and not through the click handler, so loading does not mark a change. It needs
  // fraOverride already set, because that decides whether it may set frEnth.
  applyOverride(fields.ddlThx.listIndex);
  const ShownValue flow = shownReal(streamItems().flowRate, true);
  fields.tbFlowrateTag = flow.help;
  // No separate flag records the kind of enthalpy input: a flow rate other than blank or 0 means
  // heat load. A stored 250 selects Heat Load and opens the box; 0 selects Specific Enthalpy.
  fields.obHeatLoad = !flow.text.empty();
  fields.obEnth = !fields.obHeatLoad;
  fields.flowEnabled = fields.obHeatLoad;
  fields.tbFlowrate = loaded_.flow = flow.text;
  relabelEnthalpyRow();
}

void AdvancedOptions::relabelEnthalpyRow() {
  // Changes the caption and unit of the second row and leaves its numbers as they are; switching
  // the input kind converts nothing.
  fields.grid.label[1] = fields.obHeatLoad ? "Heat Load" : "Specific Enthalpy";
  fields.grid.units[1] = unitsText(unitSet_, fields.obHeatLoad ? 8 : 9);
  fields.lFlowUnits = fn_sFlowUnits(unitSet_);
}

void AdvancedOptions::applyOverride(int position) {
  ThxGrid& g = fields.grid;
  switch (position) {
  case 1:
  case 2:
  case 3:
    g.enabled = true;
    g.grey = false;
    // The locks run temperature, enthalpy, quality. Choice 1 opens temperatures alone, choice 2
    // adds qualities and choice 3 adds enthalpies; a locked row is stored as not given.
    g.locked = {false, position == 1 || position == 2, position == 1 || position == 3};
    break;
  case 4:
    g.enabled = true;
    g.grey = false;
    g.locked = {false, false, false};
    break;
  default:
    // As calculated (or a choice the list does not hold): the grid grey and
    // disabled, its locks as they stand.
    g.enabled = false;
    g.grey = true;
    break;
  }
  // Choices 3 and 4 are the ones with an open enthalpy row, so they alone need the kind of
  // enthalpy chosen. The guard keeps the group hidden in modes without the override grid.
  if (fields.fraOverride) fields.frEnth = position == 3 || position == 4;
}

void AdvancedOptions::textChanged(std::string& field, const std::string& text, bool shear) {
  // Writing back the same text is no edit and must not raise the change flag.
  if (field == text) return;
  field = text;
  if (shear || !m_bLoading) gbPropertyDataChanged = true;
}

void AdvancedOptions::Com_VLE_Click(int index) {
  fields.Com_VLE.listIndex = index;
  if (!m_bLoading) gbPropertyDataChanged = true;
}

void AdvancedOptions::Com_Mixing_Click(int index) {
  fields.Com_Mixing.listIndex = index;
  if (!m_bLoading) gbPropertyDataChanged = true;
}

// The choice takes effect on the grid at once, though it is stored on closing.
void AdvancedOptions::ddlThx_Click(int index) {
  fields.ddlThx.listIndex = index;
  if (!m_bLoading) gbPropertyDataChanged = true;
  applyOverride(index);
}

void AdvancedOptions::obEnth_Click() {
  // Unlike the list handlers this ignores the call completely during a load, so the choice derived
  // from the flow rate stands.
  if (m_bLoading) return;
  gbPropertyDataChanged = true;
  fields.obEnth = true;
  fields.obHeatLoad = false;
  // The typed flow rate stays in its field, so switching back to heat load shows it again; the
  // store is what clears it from the record.
  fields.flowEnabled = false;
  relabelEnthalpyRow();
}

void AdvancedOptions::obHeatLoad_Click() {
  if (m_bLoading) return;
  gbPropertyDataChanged = true;
  fields.obHeatLoad = true;
  fields.obEnth = false;
  fields.flowEnabled = true;
  relabelEnthalpyRow();
}

std::string AdvancedOptions::Spread1_Change(int col, int row, const std::string& text) {
  // Columns 0 and 1 hold the caption and the unit, so the first point is in column 2. Column 3 of
  // row 2 is thus the second enthalpy, cells[1][1].
  if (row < 1 || row > 3 || col < 2) return text;
  std::vector<std::string>& cells = fields.grid.cells[static_cast<std::size_t>(row - 1)];
  const std::size_t j = static_cast<std::size_t>(col - 2);
  if (j >= cells.size()) return text;
  gbPropertyDataChanged = true;
  cells[j] = text;
  // An emptied cell needs no range check; the store turns it into a value not given.
  if (trimBlanks(text).empty()) return text;
  // The range check converts its limits into the data set's units set.
  giDataUnitSet = unitSet_;
  // Rows 1 to 3 map to properties 6 to 8. The checked text replaces the typed one both here and in
  // the window, so the store sees what the user sees.
  cells[j] = fn_sCheckPropertyCell(static_cast<std::int16_t>(kFirstThxProperty + row - 1),
                                   static_cast<std::int16_t>(j), text);
  return cells[j];
}

void AdvancedOptions::Form_Unload() {
  // OK and Cancel both end here; the cancel flag is what separates them.
  if (!m_bCancelled && gbPropertyDataChanged) {
    SetInputChanged(true);
    sb_StoreTheAdvStreamValues();
  }
}

void AdvancedOptions::storeOverrideRows() {
  // No choice selected (a code the list does not hold): the curves stay.
  if (fields.ddlThx.listIndex < 0 || !currentDataSet() || !gxtMixtureSprdSht.records ||
      !gxtMixtureSprdSht.items || !gxtMixtureSprdSht.data)
    return;
  // An error part way leaves the slots written so far in place and skips the rest.
  try {
    const PropertyLineFamily family = lineFamily(
        *gxtMixtureSprdSht.records, *gxtMixtureSprdSht.items, *gxtMixtureSprdSht.data);
    for (std::size_t row = 0; row < 3; ++row) {
      const std::int16_t record =
          fn_iStreamPropertyRecord(static_cast<std::int16_t>(kFirstThxProperty + row));
      // A negative record number means the sheet has no such curve, and its row is passed over.
      if (record < 0) continue;
      const datamodel::RecordType r = *gxtMixtureSprdSht.records->Item(record);
      const std::vector<std::string>& cells = fields.grid.cells[row];
      const std::vector<std::string>& loaded = loadedCells_[row];
      for (std::int16_t k = 0; k < r.iItemCount; ++k) {
        // The levels of a stream lie one after another, each itemCount slots long. With 40 items a
        // level, level 3, item index 5 and k = 2 give 2 * 40 + 5 + 2 = 87. The sum is made in long
        // because the sheet is indexed in 16 bits, and a slot beyond that ends the row.
        const long slot = long{giPressureLevel - 1} * family.itemCount + r.iItemIndex + k;
        if (slot > 32767) break;
        const auto at = static_cast<std::int16_t>(slot);
        // Stays in force for a locked row, for a missing or blank cell and for a text that is no
        // number.
        float v = kNotGiven;
        const std::size_t j = static_cast<std::size_t>(k);
        if (!fields.grid.locked[row] && j < cells.size()) {
          if (j < loaded.size() && cells[j] == loaded[j]) {
            // A cell left as loaded keeps its value to the bit.
            v = gxtMixtureSprdSht.data->Item(giStream, at);
          } else {
            const TypedNumber n = typedNumber(cells[j]);
            if (n.kind == TypedNumber::Number) v = n.value;
          }
        }
        gxtMixtureSprdSht.data->Item(giStream, at, v);
      }
    }
  } catch (const datamodel::DatabaseError&) {
    // a sheet without this data set's slots
  }
}

void AdvancedOptions::sb_StoreTheAdvStreamValues() {
  const StreamItems& i = streamItems();
  const Loaded& loaded = loaded_;
  const AdvancedFields& f = fields;
  if (f.fraOverride) storeOverrideRows();
  if (f.fraTemperatureLimits) {
    storeReal(i.lowerLimit, f.Txt_LowerTemp, loaded.lower);
    storeReal(i.upperLimit, f.Txt_UpperTemp, loaded.upper);
  }
  // The VLE method is a plain code, so its digits are stored as the text; the mixing rule and the
  // override store their choice's text.
  if (f.fraMethods) storePosition(i.vle, f.Com_VLE.listIndex, false);
  if (f.fraOverride) {
    storePosition(i.override, f.ddlThx.listIndex, true);
    // With specific enthalpy a flow rate that was loaded is cleared, or the next load would take
    // it as a sign of heat load. If none was loaded there is nothing to clear.
    if (f.obHeatLoad)
      storeReal(i.flowRate, f.tbFlowrate, loaded.flow);
    else if (!loaded.flow.empty())
      storeReal(i.flowRate, "", loaded.flow);
  }
  if (f.fraMethods) storePosition(i.mixing, f.Com_Mixing.listIndex, true);
  if (f.fraShearRate) {
    storeReal(i.shearRate, f.txtRefShearRate, loaded.shear);
    storeReal(i.lowerExponent, f.txtLowerShearRateExp, loaded.lowerExponent);
    storeReal(i.upperExponent, f.txtHigherShearRateExp, loaded.upperExponent);
  }
  if (f.fraDiffusionCoefficient) {
    storeReal(fn_iDiffusionCoefficientItem(), f.tbDiffusionCoeff, loaded.diffusion);
    storeReal(fn_iDiffusionTemperatureItem(), f.tbTempForDiffusionCoeff,
              loaded.diffusionTemperature);
  }
}

}  // namespace keld::app
