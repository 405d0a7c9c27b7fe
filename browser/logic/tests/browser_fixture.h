/*
 * Gives browser tests a core that runs without a window, real registry entries or a real engine.
 * SetUp registers the installation, hands the fake panel to the core and routes node clicks into a
 * list; a test then copies a case, attaches it and reads what the fakes recorded. Fakes answer
 * from public fields, which a test sets before the call that should see them. The two box
 * recorders replace the platform's prompt for as long as they live, so they must be nested.
 */
#pragma once
// A browser core attached to a case of the compiled KELD databank, with the
// installation registered in a registry of the test's own, a recording fake
// input-controls panel and the host events recorded.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "browser/logic/browser_core.h"
#include "browser/logic/tests/browser_test_support.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

namespace keld::browser::testing {

// The panel: records what it is asked and answers from its settings.
class FakePanel : public InputControlsComponent {
 public:
  bool TabHasError(std::int16_t form, std::int16_t tab) override {
    for (const auto& [f, t] : errorTabs)
      if (f == form && t == tab) return true;
    return false;
  }
  // With 0 SetupTreeViewSpecial restores the selection, while -1 makes the core forget its form
  // and tab.
  std::int32_t ClearRequested() override { return clearAnswer; }
  void DisplayTab(std::int16_t& form, std::int16_t& tab, std::int32_t, std::int32_t,
                  std::string& units, bool&, std::int16_t&, std::int16_t&) override {
    // Thrown before anything is recorded, so a failed display leaves no entry in shown and the
    // units text unchanged.
    if (failDisplay) throw std::runtime_error("the panel cannot show the tab");
    shown.emplace_back(form, tab);
    units = unitsText;
  }
  void FocusTab(std::int16_t&, std::int16_t&) override { ++focused; }
  void ValidateEntries() override { ++validated; }
  void DataSet(std::shared_ptr<datamodel::DBDataSet> ds) override { dataSet = std::move(ds); }
  void UpdateTab(std::int16_t& form, std::int16_t& tab) override {
    updated.emplace_back(form, tab);
    calls.push_back("UpdateTab " + std::to_string(form) + " " + std::to_string(tab));
  }
  void UpdateTabItem(std::int16_t& control, std::int16_t& form, std::int16_t& tab,
                     std::int16_t item) override {
    // The text is built before the arguments are overwritten, so calls holds the values as
    // received.
    calls.push_back("UpdateTabItem " + std::to_string(control) + " " + std::to_string(form) + " " +
                    std::to_string(tab) + " " + std::to_string(item));
    form = tab = -7;  // the browser's own members must not change
  }
  void UpdateTabEntry(std::int16_t& form, std::int16_t& tab, std::int32_t& a, std::int32_t& b,
                      std::int16_t& c) override {
    calls.push_back("UpdateTabEntry " + std::to_string(form) + " " + std::to_string(tab) + " " +
                    std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    form = tab = -7;
  }
  std::string ApplyUnits(std::shared_ptr<datamodel::DBDataSet>& ds, std::int16_t&) override {
    ++applied;
    // A null data set still counts as applied but keeps the one held before.
    if (ds) dataSet = ds;
    return unitsText;
  }

  std::vector<std::pair<std::int16_t, std::int16_t>> errorTabs, shown, updated;
  std::int32_t clearAnswer = 0;
  std::string unitsText = "SI";
  int focused = 0, validated = 0, applied = 0;
  bool failDisplay = false;  // DisplayTab fails
  // Holds the three kinds of update in one list, so a test can check their order across kinds;
  // updated holds the tab updates alone.
  std::vector<std::string> calls;
  std::shared_ptr<datamodel::DBDataSet> dataSet;
};

// The thermo control: its streams, and what it was given.
class FakeThermo : public ThermoControl {
 public:
  datamodel::ThermoStreams& Streams() override { return *shared; }
  // Puts a new object in place instead of clearing the old one. Holders of the earlier shared
  // pointer keep their streams, but a reference from Streams() dangles once no one holds the old
  // object.
  void DropStreams() override { shared = std::make_shared<datamodel::ThermoStreams>(); }
  std::shared_ptr<datamodel::ThermoStreams> SharedStreams() override { return shared; }
  const std::string& DefinitionsFile() const override { return definitions; }
  void DefinitionsFile(const std::string& path) override { definitions = path; }
  const std::string& Cases() const override { return cases; }
  void Cases(const std::string& text) override { cases = text; }
  bool PageFlag() const override { return true; }
  void PageFlag(bool) override {}
  std::string CreateCases(std::int32_t count) override {
    ++created;
    return "cases of " + std::to_string(count);
  }
  void EndEdit(std::int16_t& response) override { response = endEditAnswer; }
  bool StreamComplete(std::int32_t) override { return complete; }
  void ShowStream(std::int32_t) override {}

  std::shared_ptr<datamodel::ThermoStreams> shared = std::make_shared<datamodel::ThermoStreams>();
  std::string definitions, cases;
  int created = 0;
  std::int16_t endEditAnswer = 0;
  bool complete = true;
};

// Records the boxes with their titles and answers from a script (OK when
// it runs out).
class ScriptedBoxes {
 public:
  ScriptedBoxes() {
    // The prompt captures this object, so the destructor has to put the former one back. Inside a
    // BrowserFixture test this takes over from the fixture's RecordedBoxes, whose texts stay
    // unchanged until this object goes.
    old_ = platform::setPrompt([this](const std::string& text, const std::string& title, int) {
      boxes.push_back({text, title});
      // With answers {2}, the first box gets 2 and later ones get 1.
      if (answers.empty()) return 1;
      const int a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  ~ScriptedBoxes() { platform::setPrompt(old_); }
  std::vector<std::pair<std::string, std::string>> boxes;
  std::deque<int> answers;

 private:
  platform::Prompt old_;
};

// The arguments of one nodeClick event, in the order the hook passes them. A stream page comes
// with form -1.
struct Click {
  std::string program, tab;
  std::int16_t form, tabIndex;
};

// Records the message boxes, answering OK.
class RecordedBoxes {
 public:
  RecordedBoxes() {
    old_ = platform::setPrompt([this](const std::string& text, const std::string&, int) {
      texts.push_back(text);
      return 1;
    });
  }
  ~RecordedBoxes() { platform::setPrompt(old_); }
  std::vector<std::string> texts;

 private:
  platform::Prompt old_;
};

class BrowserFixture : public ::testing::Test {
 protected:
  // A derived fixture that overrides this must call it first, because attaching needs the
  // registered installation and the panel set here.
  void SetUp() override {
    registry.classes("Software\\Pellmark\\NORV\\KELD1310\\InstallLoc")
        .setDefault(KELD_PROGRAM_DIR);
    core.UCInput1 = &panel;
    core.hooks.nodeClick = [this](const std::string& p, const std::string& t, std::int16_t f,
                                  std::int16_t tab) { clicks.push_back({p, t, f, tab}); };
    // The stub returns an empty text, so no real engine is started by a test.
    core.createEngine = [](const std::string&) { return std::string(); };
  }
  // A copy of a case in the test's folder (so no results lie beside it).
  std::string copyCase(const std::string& source, const std::string& name = "case.KDI") {
    const std::string path = files.file(name);
    // Throws when the name already exists in the test's folder, so a second copy within one test
    // needs its own name.
    std::filesystem::copy_file(source, path);
    return path;
  }
  bool attach(const std::string& path) {
    // The file name has to be set first, since Attach works on the file the core already knows.
    core.InputFilename(path);
    return core.Attach();
  }
  // The tree as lines of indentation and text, for messages.
  std::string dump() const {
    std::string out;
    for (TreeNode* n : core.TreeView1.Nodes()) {
      int depth = 0;
      // Counts the ancestors: a root has depth 0, and a tab below a form below a root has depth 2
      // and so four blanks.
      for (TreeNode* p = n->Parent(); p; p = p->Parent()) ++depth;
      out += std::string(2 * depth, ' ') + n->Text + " [" + n->Tag + "] " + n->Image + "\n";
    }
    return out;
  }
  // Compares the whole caption and gives the first match in the order of Nodes(), or null, so a
  // caption used twice finds the earlier node.
  TreeNode* find(const std::string& text) const {
    for (TreeNode* n : core.TreeView1.Nodes())
      if (n->Text == text) return n;
    return nullptr;
  }

  // Members are destroyed in reverse order, so the core goes before the panel it points to, and
  // the registry and files outlast both.
  OwnRegistry registry;
  TempFolder files;
  RecordedBoxes boxes;
  FakePanel panel;
  BrowserCore core;
  std::vector<Click> clicks;
};

}  // namespace keld::browser::testing
