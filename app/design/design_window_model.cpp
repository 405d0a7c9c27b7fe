/*
 * Carries out the design window's work behind a view interface: panel texts are read as numbers,
 * file and screening calls go through the services, and results go back as texts. Panel lengths
 * (m_ fields) are in the user's unit and their gf counterparts in SI, with convertLength between
 * them. sb_ReadUnitSets has to run before the conversions, which use the unit sets it stores.
 * sb_ReadDesignDataFile fills the panel, sb_InitDesign saves changed input and runs the screening,
 * sb_PopulateDesignOutput shows the selected design, and sb_SimulateDesign turns a design into a
 * simulation case and unloads the window.
 */
#include "app/design/design_window_model.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "app/design/aadsgscr.h"
#include "app/design/design_data_file.h"
#include "app/design/design_globals.h"
#include "app/design/design_text.h"
#include "app/design/fan_databank.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/results/results_store.h"
#include "app/shell/special_code.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "app/util/services/bundle_layout.h"
#include "app/util/services/case_names.h"
#include "datamodel/model/item_data.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/record_lookup.h"
#include "platform/atomic_file.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

// The panel's lengths are in mm or in: quantity 10 of the unit table.
constexpr std::int16_t kPanelLength = 10;

// Mode 0 turns a panel length into SI and mode 1 an SI length into the panel's unit. out starts as
// value, so the length passes through unchanged if ConvertUnits leaves it alone.
float convertLength(std::int16_t mode, std::int16_t unitSet, float value) {
  float out = value;
  std::string label, name;
  ConvertUnits(mode, unitSet, kPanelLength, value, out, label, name);
  return out;
}

// Display factor of result quantity q in unit set s (display = SI x factor).
float factor(int q, int s) {
  // A quantity or unit set outside the table gives 0, which toSI in turn answers with 0.
  if (q < 0 || q >= static_cast<int>(gfResultUnitFactors.size()) || s < 0 || s > 3) return 0.0f;
  return gfResultUnitFactors[static_cast<std::size_t>(q)][static_cast<std::size_t>(s)];
}
// A displayed value in SI; a zero factor gives 0 rather than a division.
float toSI(float value, int q, int s) {
  const float f = factor(q, s);
  return f != 0.0f ? value / f : 0.0f;
}
// Unit sets 1 and 3 are taken as Celsius, any other as Fahrenheit: 212 in set 2 gives 180 / 1.8 +
// 273.15 = 373.15.
float kelvin(float value, int unitSet) {
  if (unitSet == 1 || unitSet == 3) return value + 273.15f;
  return (value - 32.0f) / 1.8f + 273.15f;
}

// The type that sb_getInputValue reports is dropped, so the caller has to know the item's kind and
// pick realOf or intOf to match.
datamodel::ItemDataType readValue(std::int16_t record, std::int16_t item, std::int16_t index = 0) {
  datamodel::ItemDataType value;
  std::int16_t type = 0;
  sb_getInputValue(record, item, index, 0, value, type);
  return value;
}
float realOf(std::int16_t record, std::int16_t item, std::int16_t index = 0) {
  return readValue(record, item, index).fFloatVal();
}
std::int16_t intOf(std::int16_t record, std::int16_t item, std::int16_t index = 0) {
  return readValue(record, item, index).iIntVal();
}

void put(std::int16_t record, std::int16_t item, std::int16_t index,
         const datamodel::ItemDataType& value) {
  std::int16_t type = 0;
  sb_PutInputValue(record, item, index, 0, value, type);
}

// The definition of an input item, for the program's special edit.
std::shared_ptr<datamodel::NewItemType> itemDefinition(std::int16_t record, std::int16_t item) {
  const auto items = fn_objItems();
  if (!items) return nullptr;
  for (std::int32_t i = 0; i < items->Count(); ++i) {
    auto definition = items->Item(static_cast<std::int16_t>(i));
    if (definition && definition->iInpRecNum == record && definition->iItemNumber == item)
      return definition;
  }
  return nullptr;
}

// The entry list of an enumerated item, or nothing.
struct ItemList {
  std::shared_ptr<datamodel::NewItemType> definition;
  std::shared_ptr<datamodel::NewEnumTypes> entries;
};
// Both pointers are set or both are null, so callers need to test only the definition before they
// use the entries.
ItemList itemList(std::int16_t record, std::int16_t item) {
  ItemList list{itemDefinition(record, item), fn_objEnums()};
  if (!list.definition || !list.entries || list.definition->iEnumCount <= 0) return {};
  return list;
}

void programBox(const std::string& text, int flags = platform::kMbOk) {
  platform::messageBox(text, gsProgramName, flags);
}

std::string countText(long v) { return std::to_string(v); }

}  // namespace

// The case stores an entry number; this looks up that entry's text and reads it as the code. The
// whole trimmed text must be a number: "2" gives 2, while an empty text or "2a" gives 0. An item
// without a list returns its stored integer as it is.
std::int16_t fn_iCaseItemCode(std::int16_t record, std::int16_t item) {
  const datamodel::ItemDataType value = readValue(record, item);
  const ItemList list = itemList(record, item);
  if (!list.definition) return value.iIntVal();
  const std::string text =
      datamodel::trimBlanks(datamodel::enumerationText(*list.definition, value.iIntVal(), *list.entries));
  char* end = nullptr;
  const long code = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end == text.c_str() || *end != '\0') return 0;
  return static_cast<std::int16_t>(code);
}

// The inverse of fn_iCaseItemCode: the integer becomes the number of the entry that matches the
// code, and the string holds the code itself. Without a list, or when no entry matches, the
// integer stays the code and no string is set.
datamodel::ItemDataType fn_vCaseItemCodeValue(std::int16_t record, std::int16_t item,
                                              std::int16_t code) {
  datamodel::ItemDataType value;
  value.iIntVal(code);
  const ItemList list = itemList(record, item);
  if (!list.definition) return value;
  const std::string text = std::to_string(code);
  const std::int16_t entry = datamodel::enumerationEntryOf(*list.definition, text, *list.entries);
  if (entry < 0) return value;
  value.iIntVal(entry);
  value.sStrVal(text);
  return value;
}

// True when the larger of the two numbers is a multiple of the smaller: 6 rows with 3 passes and 2
// rows with 4 passes qualify, 6 with 4 and 3 with 4 do not. The first test keeps a zero away from
// the remainders.
bool fn_bSymmetricalBundle(std::int16_t R, std::int16_t P) {
  if (R < 1 || P < 1) return false;
  const bool first = R % P == 0 || R <= P;
  const bool second = P % R == 0 || R >= P;
  return first && second;
}

// The parameter has been moved from by the time the body runs, so the checks look at the member.
// Three services get a working default; saveAs, run, unloadWindow and showHelp may stay empty, and
// their callers test them before use.
DesignWindowModel::DesignWindowModel(DesignWindowView& view, DesignServices services)
    : view_(view), services_(std::move(services)) {
  if (!services_.writeDesignData) services_.writeDesignData = design::writeDesignDataFile;
  if (!services_.readDesignData) services_.readDesignData = design::readDesignDataFile;
  if (!services_.screening) services_.screening = sb_DesignScreening;
}

// Clears the flag after the message, so one failed calculation is reported once.
void sb_ReportDesignCalcError() {
  platform::messageBox(
      "There was an error in the design calculation - please check your input carefully",
      "Error in Run", platform::kMbOk | platform::kMbIconStop);
  gbDesignCalcError = false;
}

void DesignWindowModel::runScreening() { services_.screening(); }

namespace {
// Item 1 (the units choice) of a block at the index, plus one; SI when the
// block or the item is missing or the choice is not one of the three.
std::int16_t unitSetOf(const std::shared_ptr<datamodel::ItemStdDataTypes>& block,
                       std::int16_t index) {
  // An exception from the lookup counts as a missing item and gives SI too.
  try {
    if (!block) return 1;
    const datamodel::ItemDataTypePtr item = block->Item(index, 1);
    const std::int16_t choice = item ? item->iIntVal() : 0;
    return choice >= 0 && choice <= 2 ? static_cast<std::int16_t>(choice + 1) : std::int16_t{1};
  } catch (const std::exception&) {
    return 1;
  }
}
}  // namespace

// Process index 0 gives the tube side's units and index 1 the air side's, which is how
// sb_RetrieveDesignDataLines uses them. The panel's own lengths follow m_iUnitSet as well.
void DesignWindowModel::sb_ReadUnitSets() {
  m_iGeomUnitSet = unitSetOf(fn_objGeomData(), 0);
  m_iUnitSet = unitSetOf(fn_objProcessData(), 0);
  m_iUnitSet2 = unitSetOf(fn_objProcessData(), 1);
}

void DesignWindowModel::cmdFanDefaults_Click() {
  // The globals are in metres and count from 0, while m_fFanDia is in the panel's unit and counts
  // from 1, hence the k - 1 below.
  gfFanDia = {3.048f, 3.353f, 3.658f, 4.267f};
  m_bDesignInputChanged = true;
  for (std::size_t k = 1; k <= 4; ++k) {
    // The field keeps the fraction while the box shows a whole number: 4.267 m is about 167.99 in
    // and shows as 168. As the input is marked as changed, sb_InitDesign later takes the rounded
    // text.
    m_fFanDia[k] = convertLength(1, m_iUnitSet, gfFanDia[k - 1]);
    view_.setText(DesignBox::txtDesFanDia, static_cast<int>(k - 1),
                  design::patternTextWithPoint(m_fFanDia[k], "###00"));
  }
  // The diameters no longer come from a databank set, so the shown identity is blanked.
  view_.Combo1Text(" ");
}

void DesignWindowModel::Combo1_Click(int n) {
  // n is also the slot in gfFanDBDiameters, because sb_FanDatabank adds the entries in slot order.
  // An n outside the slots, such as -1, changes nothing.
  if (n < 0 || n >= static_cast<int>(kFanDBEntries)) return;
  for (std::size_t k = 0; k < 4; ++k)
    view_.setText(DesignBox::txtDesFanDia, static_cast<int>(k),
                  design::generalTextWithPoint(gfFanDBDiameters[k][static_cast<std::size_t>(n)]));
  // Read back from the boxes, so the held values are exactly what the user sees. The diameters are
  // taken as panel units without conversion, which relies on the unit filter in sb_FanDatabank.
  for (std::size_t k = 1; k <= 4; ++k)
    m_fFanDia[k] = static_cast<float>(
        design::numberWithPoint(view_.text(DesignBox::txtDesFanDia, static_cast<int>(k - 1))));
  m_bDesignInputChanged = true;
}

// ---- design data file and update ----------------------------------------------

bool DesignWindowModel::writeDesignData() {
  m_sDesignDataPath = gsCaseStem + ".k5d";
  // The SI globals are refreshed before they are encoded, so the file and the screening that
  // follows work on the same numbers.
  gfMaxBundleWidth = convertLength(0, m_iUnitSet, m_fMaxBundleWidth);
  gfMinBundleWidth = convertLength(0, m_iUnitSet, m_fMinBundleWidth);
  gfSideFrameWidth = convertLength(0, m_iUnitSet, m_fSideFrameWidth);
  for (std::size_t i = 1; i <= 4; ++i)
    gfFanDia[i - 1] = convertLength(0, m_iUnitSet, m_fFanDia[i]);
  // This is the file's slot order and must match sb_ReadDesignDataFile: seven limits in slots 0 to
  // 6, then the four diameters in slots 7 to 10.
  const design::DesignData values = {gfMaxBundleWidth,  gfMinBundleWidth,  gfSideFrameWidth,
                                     gfFanDiaAllowance, gfCutOffAreaRatio, gfMaxFanCoverage,
                                     gfMinFanCoverage,  gfFanDia[0],       gfFanDia[1],
                                     gfFanDia[2],       gfFanDia[3]};
  const int error = services_.writeDesignData(m_sDesignDataPath, design::encodeDesignData(values));
  if (error == 0) {
    // Only a successful write clears the mark, so after a failure the next sb_InitDesign tries to
    // write again.
    m_bDesignInputChanged = false;
    return true;
  }
  const int answer =
      platform::messageBox(design::designDataWriteErrorText(error, m_sDesignDataPath),
                           gsProgramName, platform::kMbYesNo | platform::kMbIconStop);
  // Yes means to go on without the file; any other answer makes sb_InitDesign stop before the
  // screening.
  return answer == platform::kIdYes;
}

void DesignWindowModel::sb_InitDesign() {
  // Mode 2 first adds the user's fan set to the databank if that was asked for. A failure there is
  // reported but does not stop the design.
  sb_FanDatabank(2);
  // The boxes are read only after a change; reading them each time would replace the held values
  // with their shown, possibly rounded, texts.
  if (m_bDesignInputChanged) {
    auto entry = [&](int i) {
      return static_cast<float>(design::numberWithPoint(view_.text(DesignBox::txtDesDataIn, i)));
    };
    // The three widths go into panel-unit fields and reach SI in writeDesignData. The allowance,
    // the ratio and the coverages are not converted, so they go straight into the globals.
    m_fMaxBundleWidth = entry(0);
    m_fMinBundleWidth = entry(1);
    m_fSideFrameWidth = entry(2);
    gfFanDiaAllowance = entry(3);
    gfCutOffAreaRatio = entry(4);
    gfMaxFanCoverage = entry(5);
    gfMinFanCoverage = entry(6);
    for (int i = 0; i < 4; ++i)
      m_fFanDia[static_cast<std::size_t>(i + 1)] =
          static_cast<float>(design::numberWithPoint(view_.text(DesignBox::txtDesFanDia, i)));
  }
  if ((m_bDesignInputChanged || mbolK5DFileOpened) && !writeDesignData()) return;
  if (mbolCloseChosen) return;
  giDesignStatus = 2;
  // Cleared before the run, so that a flag found set afterwards comes from this screening.
  gbDesignCalcError = false;
  runScreening();
  if (gbDesignCalcError) {
    sb_ReportDesignCalcError();
    return;
  }
  if (gbDesignCheckFailed) gbDesignCheckFailed = false;
}

void DesignWindowModel::sb_ReadDesignDataFile() {
  m_bDesignInputChanged = false;
  gbDesignCheckFailed = false;
  mbolCloseChosen = false;
  if (giDesignStatus == 1) giDesignStatus = 2;

  const std::optional<std::string> bytes = services_.readDesignData(gsCaseStem + ".k5d");
  if (bytes) {
    const design::DesignData stored = design::decodeDesignData(*bytes);
    float* const limits[] = {&gfMaxBundleWidth,  &gfMinBundleWidth,  &gfSideFrameWidth,
                             &gfFanDiaAllowance, &gfCutOffAreaRatio, &gfMaxFanCoverage,
                             &gfMinFanCoverage};
    for (std::size_t k = 0; k < 7; ++k)
      *limits[k] = design::valueOrDefault(stored[k], k);
    // Diameter i sits in slot 6 + i, so i = 1 to 4 reads slots 7 to 10. valueOrDefault gets the
    // same slot number to pick the matching default.
    for (std::size_t i = 1; i <= 4; ++i) {
      gfFanDia[i - 1] = design::valueOrDefault(stored[6 + i], 6 + i);
      m_fFanDia[i] = convertLength(1, m_iUnitSet, gfFanDia[i - 1]);
    }
  }
  // Runs with and without a file; without one, the globals still held from before are what the
  // panel shows.
  m_fMaxBundleWidth = convertLength(1, m_iUnitSet, gfMaxBundleWidth);
  m_fMinBundleWidth = convertLength(1, m_iUnitSet, gfMinBundleWidth);
  m_fSideFrameWidth = convertLength(1, m_iUnitSet, gfSideFrameWidth);

  const bool british = m_iUnitSet == 2;
  struct Entry {
    DesignBox box;
    int index;
    float value;
    const char* british;
    const char* other;
  };
  const Entry entries[] = {
      {DesignBox::txtDesDataIn, 0, m_fMaxBundleWidth, "96", "2400"},
      {DesignBox::txtDesDataIn, 1, m_fMinBundleWidth, "60", "1500"},
      {DesignBox::txtDesDataIn, 2, m_fSideFrameWidth, "8", "200"},
      {DesignBox::txtDesDataIn, 3, gfFanDiaAllowance, "1.15", "1.15"},
      {DesignBox::txtDesDataIn, 4, gfCutOffAreaRatio, "1.05", "1.05"},
      {DesignBox::txtDesDataIn, 5, gfMaxFanCoverage, "0.6", "0.6"},
      {DesignBox::txtDesDataIn, 6, gfMinFanCoverage, "0.4", "0.4"},
      {DesignBox::txtDesFanDia, 0, m_fFanDia[1], "120", "3048"},
      {DesignBox::txtDesFanDia, 1, m_fFanDia[2], "132", "3353"},
      {DesignBox::txtDesFanDia, 2, m_fFanDia[3], "144", "3658"},
      {DesignBox::txtDesFanDia, 3, m_fFanDia[4], "168", "4267"},
  };
  for (const Entry& e : entries) {
    std::string text = design::generalTextWithPoint(e.value);
    // A zero shows the default in the panel's unit. The field itself is still 0 at this point, and
    // the steps after the loop bring it into line when there is no file.
    if (text.empty() || text == "0") text = british ? e.british : e.other;
    view_.setText(e.box, e.index, text);
  }
  if (bytes) return;
  // Without a file the values of 0 take what their entries show, so that
  // the screening works on the panel's defaults rather than on zero widths
  // and diameters; values held are kept.
  float* const limits[] = {&m_fMaxBundleWidth,  &m_fMinBundleWidth,  &m_fSideFrameWidth,
                           &gfFanDiaAllowance, &gfCutOffAreaRatio, &gfMaxFanCoverage,
                           &gfMinFanCoverage};
  for (std::size_t k = 0; k < 7; ++k)
    if (*limits[k] == 0.0f)
      *limits[k] = static_cast<float>(
          design::numberWithPoint(view_.text(DesignBox::txtDesDataIn, static_cast<int>(k))));
  // The test is on the SI global and not on m_fFanDia, so this loop must run before the last one,
  // which fills gfFanDia.
  for (std::size_t i = 1; i <= 4; ++i)
    if (gfFanDia[i - 1] == 0.0f)
      m_fFanDia[i] = static_cast<float>(
          design::numberWithPoint(view_.text(DesignBox::txtDesFanDia, static_cast<int>(i - 1))));
  // With nothing held and the panel in mm, box 0 shows 2400, m_fMaxBundleWidth has just become
  // 2400, and the global becomes 2.4 here. A global that already holds a value is left alone.
  if (gfMaxBundleWidth == 0.0f) gfMaxBundleWidth = convertLength(0, m_iUnitSet, m_fMaxBundleWidth);
  if (gfMinBundleWidth == 0.0f) gfMinBundleWidth = convertLength(0, m_iUnitSet, m_fMinBundleWidth);
  if (gfSideFrameWidth == 0.0f) gfSideFrameWidth = convertLength(0, m_iUnitSet, m_fSideFrameWidth);
  for (std::size_t i = 1; i <= 4; ++i)
    if (gfFanDia[i - 1] == 0.0f) gfFanDia[i - 1] = convertLength(0, m_iUnitSet, m_fFanDia[i]);
}

// ---- fan databank ---------------------------------------------------------------

void DesignWindowModel::sb_FanDatabank(std::int16_t mode) {
  // Mode 1 lists the stored sets in Combo1 and mode 2 appends the user's set; any other mode does
  // nothing. Reading and writing ask different functions for the path.
  const std::string path = mode == 1 ? design::fanDatabankToRead() : design::fanDatabankPath();
  if (mode == 1) {
    // A missing databank only disables the list, without a message. A file that exists but cannot
    // be read is reported below.
    if (::access(path.c_str(), F_OK) != 0) {
      view_.Combo1Enabled(false);
      return;
    }
    std::string reason;
    const std::optional<std::string> text =
        platform::readWholeFile(path, design::kMaxFanDatabankBytes, &reason);
    if (!text) {
      programBox("The fan databank " + path + " could not be read: " + reason);
      view_.Combo1Enabled(false);
      return;
    }
    int e = 0;
    bool full = false;
    for (const std::string& line : design::fanDatabankLines(*text)) {
      const design::FanSet set = design::fanSetOfField(design::fanDatabankField(line));
      // Sets in the other unit are passed over before the limit is checked, so they neither take a
      // slot nor cause the message about too many sets.
      if ((set.unit == "in" && m_iUnitSet <= 1) || (set.unit == "mm" && m_iUnitSet == 2)) continue;
      // full is set only when one more fitting set turns up, so a databank with exactly
      // kFanDBEntries of them gives no message.
      if (e == kFanDBEntries) {
        full = true;
        break;
      }
      const auto s = static_cast<std::size_t>(e);
      gsFanDBText[0][s] = set.unit;
      gsFanDBText[1][s] = set.identity;
      for (std::size_t k = 0; k < 4; ++k)
        gfFanDBDiameters[k][s] = set.diameters[k];
      ++e;
    }
    // Clears the slots that an earlier, longer read may have left filled.
    for (int rest = e; rest < kFanDBEntries; ++rest) {
      const auto s = static_cast<std::size_t>(rest);
      gsFanDBText[0][s].clear();
      gsFanDBText[1][s].clear();
      for (std::size_t k = 0; k < 4; ++k)
        gfFanDBDiameters[k][s] = 0.0f;
    }
    view_.Combo1Clear();
    for (int k = 0; k < e; ++k) {
      std::string identity = gsFanDBText[1][static_cast<std::size_t>(k)];
      identity.erase(0, identity.find_first_not_of(' '));
      // An identity of blanks only is already empty here, and npos + 1 wraps to 0, so the erase
      // does nothing.
      identity.erase(identity.find_last_not_of(' ') + 1);
      view_.Combo1AddItem(identity);
    }
    view_.Combo1Enabled(e >= 1);
    if (full)
      programBox("The fan databank " + path + " holds more than " + countText(kFanDBEntries) +
                 " sets for these units: only the first " + countText(kFanDBEntries) +
                 " are listed.");
    return;
  }
  // A set is saved only while Check1 is ticked; otherwise the call from sb_InitDesign ends here
  // without a word.
  if (mode != 2 || view_.Check1() != 1) return;
  const std::string identity = view_.text(DesignBox::Text1, 0);
  if (identity.empty()) {
    programBox("Please input identity string for data.");
    return;
  }
  std::array<std::string, 4> diameters;
  for (int k = 0; k < 4; ++k)
    diameters[static_cast<std::size_t>(k)] = view_.text(DesignBox::txtDesFanDia, k);
  const std::optional<std::string> line =
      design::fanDatabankLine(view_.lblDesFanUnit0(), identity, diameters);
  if (!line) {
    programBox("A fan set cannot be saved with a double quote or a line break in its identity or "
               "diameters: nothing was written to the fan databank " +
               path + ".");
    return;
  }
  // The optional holds the reason for a failure; an empty one means that the set was saved.
  if (const std::optional<std::string> failure =
          design::appendFanDatabankLine(path, *line, design::shippedFanDatabankPath()))
    programBox("The fan set could not be saved to the fan databank " + path + ": " + *failure);
}

// ---- design parameters and the selected-design panel ----------------------------

void DesignWindowModel::sb_RetrieveDesignDataLines() {
  // A case may mix units, so three sets are kept apart: tube lengths, diameters and the pitch use
  // geom, the tube-side flow and temperatures tube, and the record 270 limits and the air inlet
  // air.
  const int geom = m_iGeomUnitSet, tube = m_iUnitSet, air = m_iUnitSet2;
  gfDesMaxTubeLength = toSI(realOf(170, 1), 6, geom);
  // An entry of 0 counts as not given, here and in the limits below. The defaults are SI values,
  // so they are put in after the conversion.
  if (gfDesMaxTubeLength == 0.0f) gfDesMaxTubeLength = 16.0f;
  gfDesMinTubeLength = toSI(realOf(170, 2), 6, geom);
  if (gfDesMinTubeLength == 0.0f) gfDesMinTubeLength = 2.0f;
  giDesMaxPasses = intOf(170, 3);
  // Item 2 of record 105 is also what giDesRows takes below, so without an entry the limit becomes
  // one pass per row.
  if (giDesMaxPasses == 0) giDesMaxPasses = intOf(105, 2);
  giDesMinPasses = intOf(170, 4);
  if (giDesMinPasses == 0) giDesMinPasses = 1;
  gfDesAirPressDrop = toSI(realOf(270, 1), 21, air);
  if (gfDesAirPressDrop == 0.0f) gfDesAirPressDrop = 187.0f;
  gfDesMaxPressDrop = toSI(realOf(270, 2), 3, air);
  if (gfDesMaxPressDrop == 0.0f) gfDesMaxPressDrop = 20000.0f;
  gfDesMaxVelocity = toSI(realOf(270, 3), 15, air);
  gfDesMinVelocity = toSI(realOf(270, 4), 15, air);
  gfDesMaxRhoV2 = toSI(realOf(270, 5), 17, air);
  // The default applies only when no maximum velocity is given either; with one, gfDesMaxRhoV2
  // stays 0.
  if (gfDesMaxRhoV2 == 0.0f && gfDesMaxVelocity == 0.0f) gfDesMaxRhoV2 = 6000.0f;
  gfDesMinRhoV2 = toSI(realOf(270, 6), 17, air);
  if (gfDesMinRhoV2 == 0.0f) gfDesMinRhoV2 = 1000.0f;
  // The case holds the orientation by its entry in the item's list.
  switch (fn_iCaseItemCode(105, 6)) {
  // A code outside 0 to 3 leaves giDesFlowOrient as it was.
  case 0:
  case 1: giDesFlowOrient = 1; break;
  case 2: giDesFlowOrient = 0; break;
  case 3: giDesFlowOrient = -1; break;
  default: break;
  }
  giDesPasses = intOf(105, 1);
  // The fallbacks run from the case to giNumPasses and last to giDesMaxPasses, which therefore has
  // to be set before this point.
  if (giDesPasses == 0) giDesPasses = giNumPasses;
  if (giDesPasses == 0) giDesPasses = giDesMaxPasses;
  giDesRows = intOf(105, 2);
  if (giDesRows == 0) giDesRows = giTubeRows;
  gfDesTubeID = toSI(realOf(110, 1), 6, geom);
  // The sizes are compared with a small bound rather than with 0. The fallback is the outer
  // diameter less both walls: 0.0254 - 2 * 0.002 = 0.0214.
  if (gfDesTubeID < 0.00001f) gfDesTubeID = gfTubeOD[0] - 2.0f * gfTubeWall[0];
  gfDesTubeOD = toSI(realOf(110, 2), 6, geom);
  if (gfDesTubeOD < 0.00001f) gfDesTubeOD = gfTubeOD[0];
  gfDesTubePitch = toSI(realOf(109, 4), 6, geom);
  if (gfDesTubePitch < 0.00001f) gfDesTubePitch = gfTransPitch;
  gfDesTubeFlow = toSI(realOf(202, 2), 1, tube);
  gfDesTubeInT = kelvin(realOf(204, 1), tube);
  gfDesTubeOutT = kelvin(realOf(204, 2), tube);
  // Every air choice (program default, dry, humid air) gives its inlet in
  // record 251; a process stream on the X-side its inlet in record 204.
  const std::int16_t xside = intOf(250, 1, 1);
  gfDesAirInT = kelvin(xside == 3 ? realOf(204, 1, 1) : realOf(251, 1), air);

  // The same conversions as in writeDesignData, so the SI globals follow the panel even when no
  // file was written.
  gfMaxBundleWidth = convertLength(0, m_iUnitSet, m_fMaxBundleWidth);
  gfMinBundleWidth = convertLength(0, m_iUnitSet, m_fMinBundleWidth);
  gfSideFrameWidth = convertLength(0, m_iUnitSet, m_fSideFrameWidth);
  for (std::size_t k = 1; k <= 4; ++k)
    gfFanDia[k - 1] = convertLength(0, m_iUnitSet, m_fFanDia[k]);
}

void DesignWindowModel::sb_PopulateDesignOutput() {
  using design::roundedByPattern;
  // A selected width of practically 0 fills the panel with zeros instead of reading entry 1 of the
  // alternatives.
  if (gdSelWidth < 0.00001) {
    for (std::size_t i = 0; i <= 11; ++i)
      m_dDesignOutput[i] = 0.0;
  } else {
    // The bundle width adds one to the tubes per row in 16 bits: 32767 or
    // more tubes takes the error path, the panel keeping what it showed.
    const auto& row = giAltDesign[1];
    const auto& real = gfAltDesign[1];
    const int s = m_iUnitSet;
    if (row[4] >= 32767) {
      gbDesignCalcError = true;
      return;
    }
    m_dDesignOutput[0] = row[2];
    m_dDesignOutput[1] = row[3];
    m_dDesignOutput[2] = row[6];
    m_dDesignOutput[3] = row[4];
    m_dDesignOutput[4] = giDesRows;
    // The rounded number is stored and not just shown, so m_dDesignOutput holds what the user
    // reads.
    m_dDesignOutput[5] = roundedByPattern(gfSelWidthRatio, "0.000");
    m_dDesignOutput[6] = row[5];
    const auto tubes = static_cast<std::int16_t>(row[4] + 1);
    // One pitch more than the tubes per row, plus the side frame: 49 tubes at a pitch of 0.06 m
    // with a 0.2 m frame give 50 * 0.06 + 0.2 = 3.2 m before the display factor.
    m_dDesignOutput[7] = roundedByPattern(
        static_cast<float>((tubes * gfDesTubePitch + gfSideFrameWidth) * factor(18, s)), "0.00");
    m_dDesignOutput[8] = roundedByPattern(static_cast<float>(real[3] * factor(18, s)), "0.00");
    // real[2] is a fraction and is shown times 100: 0.456 gives 45.6.
    m_dDesignOutput[9] = roundedByPattern(static_cast<float>(real[2] * 100.0f), "0.00");
    m_dDesignOutput[10] =
        roundedByPattern(static_cast<float>(gfSelPressDrop * factor(3, s)), "0.000");
    m_dDesignOutput[11] =
        roundedByPattern(static_cast<float>(gfSelOverallHtc * factor(4, s)), "0.0");
  }
  for (int i = 0; i <= 11; ++i)
    view_.setText(DesignBox::txtDesDataOut, i, "");
  for (int i = 0; i <= 11; ++i)
    view_.setText(DesignBox::txtDesDataOut, i,
                  signedNumberText(m_dDesignOutput[static_cast<std::size_t>(i)]));
}

// ---- simulation case ------------------------------------------------------------

bool DesignWindowModel::sb_SetupSimulationData(std::int16_t design) {
  // The range is tested first because it guards the index. A tube count of 0 marks a slot without
  // a design.
  if (design < 1 || design > kAltDesigns || giAltDesign[static_cast<std::size_t>(design)][4] == 0) {
    programBox("Design " + countText(design) +
               " is not one of the alternative designs: no simulation "
               "case was written.");
    return false;
  }
  const auto& row = giAltDesign[static_cast<std::size_t>(design)];
  const auto& real = gfAltDesign[static_cast<std::size_t>(design)];
  const std::int16_t tr = row[4], Nr = giDesRows, p = giDesPasses;
  if (p < 1) {
    programBox("The design has " + countText(p) + " tube passes: no simulation case was written.");
    return false;
  }
  const long tubes = static_cast<long>(tr) * Nr;
  const double lengthFactor = giGeomUnitSet == 2 ? 39.37 : 1000.0;
  // Rounded down to whole millimetres or inches: 10.2549 m gives 10254 or 403.
  const double length = std::floor(gdSelTubeLength * lengthFactor);
  // The product is checked as a long before it is cast to 16 bits: 900 tubes per row in 40 rows
  // are 36000 and are refused.
  if (tubes >= 32767 || tubes < 0) {
    programBox("The design has " + countText(tubes) +
               " tubes per bundle, more than a simulation case "
               "holds: no simulation case was written.");
    return false;
  }
  // Written as a negated less-than, so that a length that is not a number is refused as well.
  if (!(length < 32767.0) || length < 0.0) {
    programBox("The design's tube length of " +
               design::generalTextWithPoint(static_cast<float>(length)) +
               " is more than a simulation case holds: no simulation case was written.");
    return false;
  }

  datamodel::ItemDataType value;
  // The refusals all lie above this line, so a refused design leaves the case's items untouched.
  giCalcMode = 3;
  value.iIntVal(p);
  put(105, 1, 0, value);
  value.iIntVal(row[5] == 0 ? std::int16_t{2} : row[5]);
  put(105, 3, 0, value);
  // Rows per pass: 6 rows in 2 passes give 3, and no more rows than passes give 1.
  // sb_SimulateDesign has checked the symmetry, so on that path the quotient is whole.
  value.iIntVal(Nr > p ? static_cast<std::int16_t>(std::nearbyint(static_cast<double>(Nr) / p))
                       : std::int16_t{1});
  put(106, 1, 0, value);
  const auto T = static_cast<std::int16_t>(tubes);
  value.iIntVal(T);
  put(109, 1, 0, value);
  value.fFloatVal(static_cast<float>(static_cast<std::int16_t>(length)));
  put(109, 2, 0, value);
  put(109, 3, 0, value);
  // Tubes per pass, then limited to one full row: with 50 per row, 200 tubes in 2 passes are 100
  // and become 50, while 8 passes give 25.
  const auto t = static_cast<std::int16_t>(std::nearbyint(static_cast<double>(T) / p));
  value.iIntVal(t >= tr ? tr : t);
  put(106, 2, 0, value);
  gbSymmetricalBundle = true;
  value.iIntVal(1);
  put(105, 6, 0, value);
  value.iIntVal(row[2]);
  put(102, 1, 0, value);
  value.iIntVal(row[3]);
  put(102, 2, 0, value);
  value.iIntVal(row[6]);
  put(102, 3, 0, value);
  value.fFloatVal(static_cast<float>(real[3] * lengthFactor));
  put(162, 3, 0, value);
  const float flow = static_cast<float>(gfSelAirFlow * (giProcUnitSet[2] == 2 ? 7936.6 : 3600.0));
  value.fFloatVal(flow);
  // The text is rounded to one decimal; the float beside it keeps its full value.
  value.sStrVal(design::patternTextWithPoint(flow, "0.0"));
  put(202, 2, 1, value);
  // value is handed on to fn_iSpecialEdit after this write, so it must still hold the mode entry
  // there.
  value.iIntVal(2);
  value.sStrVal("SIM");
  put(0, 5, 0, value);
  // The mode change as when the user changes the item: the Input menu, the
  // tab table and the mode caption follow the simulation mode.
  if (const auto definition = itemDefinition(0, 5)) fn_iSpecialEdit(*definition, value);
  return true;
}

// Runs from the symmetry check through the question, the save and the new case data to the
// unloading and the run. A refusal at an earlier step ends it with the window still open.
void DesignWindowModel::sb_SimulateDesign(std::int16_t iDesign) {
  if (!fn_bSymmetricalBundle(giDesRows, giDesPasses)) {
    platform::messageBox(std::string("KELD can only simulate designs with symmetrical bundles.") +
                             "\r\r" +
                             "Please ensure that there is an even number of rows per pass.",
                         "ERROR", platform::kMbOk | platform::kMbIconStop);
    return;
  }
  const int answer =
      platform::messageBox(std::string("A simulation datafile will now be created.") + "\r\r" +
                               "Please save using a new name or the design data will be lost.",
                           "Caution", platform::kMbYesNoCancel | platform::kMbIconQuestion);
  // No goes on without saving, and Yes goes on only if the file was written. The save comes before
  // sb_SetupSimulationData, so giving it up leaves the case's items as they were.
  if (answer == platform::kIdCancel) return;
  if (answer == platform::kIdYes &&
      (!services_.saveAs || services_.saveAs() != SaveAsOutcome::Written))
    return;
  if (!sb_SetupSimulationData(iDesign)) return;
  SetInputChanged(true);
  // The window and this model may be gone after the unload.
  const auto run = services_.run;
  // run was copied to a local for this reason: after this call the code may use locals and globals
  // but no member.
  if (services_.unloadWindow) services_.unloadWindow();
  gbDesignCheckFailed = false;
  if (run) run(1);
}

// ---- input fields ---------------------------------------------------------------

void DesignWindowModel::selectAll(DesignBox box, int index) {
  view_.select(box, index, 0, static_cast<int>(characterCount(view_.text(box, index))));
}

void DesignWindowModel::Text1_GotFocus() { selectAll(DesignBox::Text1, 0); }
void DesignWindowModel::txtDesDataIn_GotFocus(std::int16_t Index) {
  selectAll(DesignBox::txtDesDataIn, Index);
}
void DesignWindowModel::txtDesFanDia_GotFocus(std::int16_t Index) {
  selectAll(DesignBox::txtDesFanDia, Index);
}

// Lets through digits, backspace (8) and the point (46). Setting KeyAscii to 0 through the
// reference drops any other key, so a minus sign, a comma or an exponent cannot be typed. A second
// point is let through, and numberWithPoint then reads 1.2.3 as 1.2.
void DesignWindowModel::keyFilter(std::int16_t& KeyAscii) {
  if ((KeyAscii >= 48 && KeyAscii <= 57) || KeyAscii == 8 || KeyAscii == 46) {
    m_bDesignInputChanged = true;
    return;
  }
  KeyAscii = 0;
  view_.beep();
}

void DesignWindowModel::txtDesDataIn_KeyPress(std::int16_t, std::int16_t& KeyAscii) {
  keyFilter(KeyAscii);
}
void DesignWindowModel::txtDesFanDia_KeyPress(std::int16_t, std::int16_t& KeyAscii) {
  keyFilter(KeyAscii);
}

// 112 is the F1 key. It asks for help and returns before cmdDcApply is enabled, because it does
// not edit the text; any other key enables the button.
void DesignWindowModel::txtDcBundle_KeyDown(std::int16_t Index, std::int16_t KeyCode,
                                            std::int16_t) {
  if (KeyCode == 112) {
    if (!services_.showHelp) return;
    if (Index == 0) services_.showHelp(535);
    if (Index == 1) services_.showHelp(536);
    return;
  }
  view_.cmdDcApplyEnabled(true);
}

// Once either position box holds text, the button is shown with the caption for a calculation.
// With both empty it is left as it is.
void DesignWindowModel::txtDcPos_KeyDown(std::int16_t, std::int16_t, std::int16_t) {
  if (view_.text(DesignBox::txtDcPos, 0).empty() && view_.text(DesignBox::txtDcPos, 1).empty())
    return;
  view_.cmdDcParamCaption("&Calculate");
  view_.cmdDcParamVisible(true);
}

}  // namespace keld::app
