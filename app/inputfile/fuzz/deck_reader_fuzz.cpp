// Fuzz target of the program's deck reader: the input bytes are a case file,
// read after the shell's reset of the case (sb_ResetInputData) into the
// program's data set and property tables of the compiled KELD databanks, the
// program started as for its user. Every box is answered at once. A read returns
// 0 or 11 and never raises; the sanitizers report any access outside a table.
// What a read leaves is written as a deck again (in memory), which never
// raises either. Then the X-side inlet distribution is loaded into its grids
// as the distribution form does and stored back: the store's runs must decode,
// element by element, to what it stored (the mass fluxes normalised). Last
// the input field rules run over what was read: the
// whole-form pass on every tabbed form and the item-change pass for every
// item that triggers a rule, with the value read, over forms with the
// controls each places in the case's mode; a rule that addresses a control
// outside a form raises, which ends the run. Then the component forms load,
// each closed with OK, a component is added and the first deleted, and the
// list is stored, none raising; last the old-style stream property form
// loads, stores, adds and deletes a level, changes the units set and closes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "app/compinput/component_list.h"
#include "app/compinput/component_state.h"
#include "app/compinput/composition.h"
#include "app/compinput/critical_constants.h"
#include "app/compinput/property_table.h"
#include "app/fieldrules/field_rules.h"
#include "app/fieldrules/tests/fake_form.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/deck_output.h"
#include "app/inputfile/deck_reader.h"
#include "app/inputfile/deck_writer.h"
#include "app/inputfile/program_tables.h"
#include "app/inputfile/tests/program_case.h"
#include "app/inputforms/distribution.h"
#include "app/shell/special_code.h"
#include "app/shell/tabbed_forms.h"
#include "app/streaminput/oldstyle/advanced_options.h"
#include "app/streaminput/oldstyle/old_style_form.h"
#include "app/util/case_shape.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "app/util/tests/recording_main_window.h"
#include "platform/tests/test_folder.h"
#include "platform/ui.h"

namespace {

// The main window, whose file dialog holds the deck: the tests' recording
// window, its records cleared before each input.
using FuzzWindow = keld::app::testing::RecordingMainWindow;

FuzzWindow& window() {
  static FuzzWindow* w = [] {
    keld::platform::setPrompt([](const std::string&, const std::string&, int flags) {
      return keld::platform::defaultButton(flags);
    });
    // A folder of the run's own under $TMPDIR, removed when the run ends.
    static const keld::platform::test::TestFolder folder;
    const std::string dir = KELD_PROGRAM_DIR;
    if (!keld::app::testing::startProgram(folder.path(), dir + "/KELDDB.DAT", dir + "/PPPDB.DAT")) abort();
    auto* made = new FuzzWindow;
    made->casePath = folder.file("case.KDI");
    keld::app::setMainForm(made);
    keld::app::fieldrules::installFieldRules();
    return made;
  }();
  return *w;
}

// The element counts of record 602 as the distribution form bounds them.
keld::app::tabforms::ElementCounts distributionCounts() {
  using namespace keld::app;
  int counts[2] = {1, 1};
  float bounds[2] = {0, 0};
  for (std::int16_t item = 1; item <= 2; ++item) {
    keld::datamodel::ItemDataType v;
    std::int16_t type = -1;
    try {
      sb_getInputValue(602, item, 0, 0, v, type);
    } catch (const std::exception&) {
      continue;
    }
    counts[item - 1] = v.iIntVal();
    auto items = fn_objItems();
    if (giItemIndex >= 0 && giItemIndex < items->Count()) bounds[item - 1] = items->Item(giItemIndex)->fMaxPerVal;
  }
  return keld::app::tabforms::boundedElementCounts(counts[0], counts[1], static_cast<int>(bounds[0]),
                                                   static_cast<int>(bounds[1]));
}

// Loads the grids, stores them back and checks that the stored runs load as
// the values they were stored from.
void distributionRoundTrip() {
  using namespace keld::app::tabforms;
  const ElementCounts n = distributionCounts();
  const DistributionLoad load = loadDistribution(n.along, n.across);
  const DistributionStore store = storeDistribution(load.flux, load.temperature);
  if (!store.stored) return;
  const DistributionLoad again = loadDistribution(n.along, n.across);
  double sum = 0;
  for (const std::string& cell : load.flux.cells()) sum += static_cast<float>(distributionValue(cell));
  for (int a = 1; a <= n.along; ++a)
    for (int c = 1; c <= n.across; ++c) {
      const double t0 = static_cast<float>(distributionValue(load.temperature.at(a, c)));
      const double t1 = distributionValue(again.temperature.at(a, c));
      if (load.temperature.at(a, c).empty() != again.temperature.at(a, c).empty()) __builtin_trap();
      // Seven significant digits of the shown text.
      if (std::fabs(t1 - t0) > 1e-6 * std::max(1.0, std::fabs(t0))) __builtin_trap();
      if (load.flux.at(a, c).empty()) continue;
      const double f0 = static_cast<float>(distributionValue(load.flux.at(a, c))) * 100 / sum;
      const double f1 = distributionValue(again.flux.at(a, c));
      if (std::fabs(f1 - f0) > 0.005 + 1e-5 * std::fabs(f0)) __builtin_trap();
    }
}

// The items whose change a rule follows.
constexpr std::int16_t kTriggers[][2] = {
    {0, 5},   {0, 8},   {0, 9},   {20, 1},  {250, 1}, {110, 4}, {110, 5}, {110, 6},
    {142, 4}, {143, 4}, {143, 1}, {142, 1}, {141, 4}, {141, 1}, {111, 1}, {114, 1},
    {116, 1}, {118, 1}, {240, 1}, {241, 1}, {220, 1}, {250, 3}, {250, 5}, {258, 1},
    {258, 3}, {105, 5}, {602, 2}, {710, 1}};

void runFieldRules() {
  using namespace keld::app;
  using keld::app::fieldrules::testing::FakeForm;
  // The forms of the case's mode, walked once per mode over the tab table
  // the program builds for it.
  static std::map<std::pair<std::int16_t, std::int16_t>, std::map<std::int16_t, FakeForm>> walked;
  const std::int16_t basic = giBasicMode == 1 ? 1 : 0;
  auto& made = walked[{giCalcMode, basic}];
  if (made.empty()) {
    rebuildTabbedForms();
    for (std::int16_t n = 0; n <= fn_iFormsMax(); ++n)
      made[n] = fieldrules::testing::walkedForm(n, giCalcMode, basic);
  }
  std::map<std::int16_t, FakeForm> forms = made;
  const auto last = static_cast<std::int16_t>(forms.size() - 1);
  auto previous = tabforms::setTabFormViewSource([&](std::int16_t n) -> tabforms::TabFormView* {
    auto it = forms.find(n);
    return it == forms.end() ? nullptr : &it->second;
  });
  for (std::int16_t n = 0; n <= last; ++n) {
    giCurrentTabForm = n;
    std::int16_t form = n;
    fieldrules::ApplyFormInputRules(form);
    for (const auto& t : kTriggers) {
      keld::datamodel::NewItemType item;
      item.iInpRecNum = t[0];
      item.iItemNumber = t[1];
      keld::datamodel::ItemDataType value;
      std::int16_t type = 0;
      sb_getInputValue(t[0], t[1], 0, 0, value, type);
      fieldrules::ApplyInputRules(item, value);
    }
  }
  tabforms::setTabFormViewSource(std::move(previous));
}

}  // namespace

// The component forms over what was read: each loaded and closed with OK,
// then a component added and the first one deleted.
void componentForms() {
  using namespace keld::app;
  gbCompFormLoaded = false;
  ComponentList list;
  list.Form_Load();
  for (int t = 0; t < static_cast<int>(list.fields.tabs.size()); ++t) {
    list.tabClick(t);
    list.Com_PropertyTable_Click();
    PropertyTable table;
    table.Form_Load(list.fields.ddlPhase.listIndex, list.fields.ddlUnits.listIndex);
    CriticalConstants constants;
    constants.Form_Load(list.fields.ddlUnits.listIndex);
    constants.bOK_Click();
    table.bOK_Click();
  }
  list.bComposition_Click();
  CompositionGrid grid;
  grid.Form_Load();
  grid.bOK_Click();
  list.Com_AddComponent_Click();
  list.tabClick(0);
  if (list.Com_DeleteComponent_Click()) list.bOk_Click();
}

// The old-style stream property form over what was read: every tab shown
// and stored, a pressure level added with a reference pressure, the units
// set changed (with the conversion), the first level deleted, a refused
// data source, the advanced options stored in each mode, and OK.
void oldStyleForm() {
  using namespace keld::app;
  OldStyleProperties form{programPropertyLineTables};
  if (!form.Form_Load()) return;
  for (int t = 0; t < static_cast<int>(form.m_colStreams.size()); ++t) form.tabClick(t);
  form.bApply_Click();
  form.tabClick(0);
  form.Com_AddPressure_Click();
  form.tbRefPress_Change("11");
  const int units = static_cast<int>(form.fields.ddlUnits.entries.size());
  if (units > 1) form.ddlUnits_Click((std::max(0, form.fields.ddlUnits.listIndex) + 1) % units);
  form.tabClick(0);
  form.Com_DelPressure_Click();
  form.ddlDataSource_Click(4);
  form.tbName_Change("RENAMED STREAM");
  // The advanced options of the first data set in each mode: loaded, every
  // group edited (an override choice opening all rows, a cell typed into
  // each row, the enthalpy option switched) and stored.
  form.tabClick(0);
  for (std::int16_t mode = 0; mode <= 5; ++mode) {
    form.Com_Advanced_Click();
    advanceType() = mode;
    AdvancedOptions advanced;
    if (!advanced.Form_Load()) continue;
    AdvancedFields& f = advanced.fields;
    advanced.textChanged(f.Txt_LowerTemp, "15");
    advanced.textChanged(f.Txt_UpperTemp, "1E40");
    advanced.Com_VLE_Click(1);
    advanced.Com_Mixing_Click(f.Com_Mixing.entries.empty() ? -1 : 1);
    advanced.ddlThx_Click(static_cast<int>(f.ddlThx.entries.size()) - 1);
    for (int row = 1; row <= 3; ++row) advanced.Spread1_Change(2, row, row == 3 ? "0.5" : "40");
    advanced.Spread1_Change(3, 1, "");
    advanced.obHeatLoad_Click();
    advanced.textChanged(f.tbFlowrate, "2.5");
    if (mode == 2) advanced.obEnth_Click();
    advanced.textChanged(f.tbDiffusionCoeff, "2E-05");
    advanced.textChanged(f.txtRefShearRate, "-", true);
    advanced.textChanged(f.txtLowerShearRateExp, "0.8", true);
    if (mode == 5)
      advanced.bCancel_Click();
    else
      advanced.bOK_Click();
  }
  if (!form.bOk_Click()) form.bCancel_Click();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keld::app;
  FuzzWindow& w = window();
  {
    std::ofstream out(w.casePath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  w.resources.clear();
  w.arrangements.clear();
  w.calls.clear();
  w.unitSets.clear();
  w.busyPointer.clear();
  sb_ResetInputData();
  gbReadError = false;
  const std::int16_t result = sb_ReadInputCards(w.casePath);
  if (result != 0 && result != kReadFailed) __builtin_trap();
  if (result == kReadFailed && !gbReadError) __builtin_trap();
  DeckOutput deck;
  (void)fn_bWriteDeckLines(deck, caseWriteContext());
  distributionRoundTrip();
  runFieldRules();
  componentForms();
  oldStyleForm();
  return 0;
}
