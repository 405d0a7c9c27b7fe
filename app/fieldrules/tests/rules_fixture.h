#pragma once
// The program started on its own databank, the rules installed, and forms of
// the test's own behind the view of the loaded forms.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "app/fieldrules/field_rules.h"
#include "app/fieldrules/tests/fake_form.h"
#include "app/shell/tests/shell_test_support.h"
#include "app/util/case_shape.h"
#include "app/util/program_state.h"
#include "app/xsidedb/xside_databank_seam.h"
#include "platform/ui.h"

namespace keld::app::fieldrules::testing {

class RecordingMenus : public app::testing::RecordingMainWindow {
 public:
  void MenuEnabled(const std::string& n, int i, bool v) override {
    RecordingMainWindow::MenuEnabled(n, i, v);
    calls.push_back("Menu " + n + " " + std::to_string(i) + (v ? " 1" : " 0"));
  }
  using RecordingMainWindow::MenuEnabled;
  bool input(int k) const { return MenuEnabled("Menu_Input_ControlArray", k); }
};

class RulesTest : public app::testing::ShellProgramTest {
 protected:
  void SetUp() override {
    ShellProgramTest::SetUp();
    start(KELD_PROGRAM_BANK, KELD_PROGRAM_PPP);
    ASSERT_FALSE(gbQuitProgram);
    setMainForm(&menus);
    installFieldRules();
    previous_ = tabforms::setTabFormViewSource([this](std::int16_t n) -> TabFormView* {
      ++lookups;
      auto it = forms.find(n);
      return it == forms.end() ? nullptr : &it->second;
    });
    prompt_ = platform::setPrompt([this](const std::string& text, const std::string& title, int flags) {
      boxes.push_back(title + "|" + text + "|" + std::to_string(flags));
      return platform::kIdOk;
    });
  }
  void TearDown() override {
    fieldRuleWindows() = FieldRuleWindows{};
    xsidedb::setXsideDatabankOpener({});
    platform::setPrompt(prompt_);
    tabforms::setTabFormViewSource(previous_);
    ShellProgramTest::TearDown();
  }

  // The program in a mode, its tab tables built for it.
  void enter(std::int16_t calcMode, std::int16_t basic) {
    giCalcMode = calcMode;
    giBasicMode = basic;
    sb_InitTabbedForms(false);
  }
  // Form n loaded with the controls it places in the current mode.
  FakeForm& load(std::int16_t n) {
    forms[n] = walkedForm(n, giCalcMode, giBasicMode == 1 ? 1 : 0);
    return forms[n];
  }
  static void activate(std::int16_t n) {
    giCurrentTabForm = n;
    std::int16_t form = n;
    ApplyFormInputRules(form);
  }

  // Stores a value into the case as the data set holds it (for a choice the
  // entry index, for a number also the number).
  static void store(std::int16_t record, std::int16_t item, std::int16_t v,
                    float f = std::nanf("")) {
    auto block = record == 0     ? fn_objStartData()
                 : record < 100  ? fn_objOptionData()
                 : record < 200  ? fn_objGeomData()
                                 : fn_objProcessData();
    const std::int16_t i = block->RecordIndex(record, item, &gobjDataSet().syncContext());
    ASSERT_GE(i, 0) << record << "." << item;
    auto& s = *block->Item(0, i);
    s.iIntVal(v);
    s.fFloatVal(std::isnan(f) ? static_cast<float>(v) : f);
  }
  // The item-change pass after (record, item) := v, as the form hands it on.
  void change(std::int16_t record, std::int16_t item, std::int16_t v) {
    if (record < 300) store(record, item, v);
    datamodel::NewItemType d;
    d.iInpRecNum = record;
    d.iItemNumber = item;
    datamodel::ItemDataType value;
    value.iIntVal(v);
    ApplyInputRules(d, value);
  }

  RecordingMenus menus;
  std::map<std::int16_t, FakeForm> forms;
  std::vector<std::string> boxes;
  int lookups = 0;

 private:
  tabforms::TabFormViewSource previous_;
  platform::Prompt prompt_;
};

}  // namespace keld::app::fieldrules::testing
