/*
 * Lets a test fill entries, drive the window model and read back what it did without a real
 * window. Entry texts go into a map keyed by box and index, the combo box and its enabled state
 * into plain fields that show the latest state, and selections, list clears, button changes and
 * beeps into one list of short texts in call order, which tests compare exactly. Text changes and
 * added list items leave no trace in that list.
 */
#pragma once
// A design window of the tests' own: entries as texts by box and index,
// and a record of every call that changes what the window shows.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/design/design_window_model.h"

namespace keld::app::design::testing {

class RecordingView : public DesignWindowView {
 public:
  std::string text(DesignBox box, int index) const override {
    // Looked up with find, so an entry never set reads as empty and is not created.
    const auto it = texts.find({box, index});
    return it == texts.end() ? std::string() : it->second;
  }
  void setText(DesignBox box, int index, const std::string& t) override { texts[{box, index}] = t; }
  void select(DesignBox box, int index, int start, int length) override {
    // The box goes in as its enum number: "select 1 3 0 5" is box 1, index 3, start 0, length 5.
    calls.push_back("select " + std::to_string(static_cast<int>(box)) + " " +
                    std::to_string(index) + " " + std::to_string(start) + " " +
                    std::to_string(length));
  }
  int Check1() const override { return check1; }
  void Combo1Clear() override {
    combo.clear();
    calls.push_back("Combo1Clear");
  }
  void Combo1AddItem(const std::string& item) override { combo.push_back(item); }
  void Combo1Enabled(bool enabled) override { comboEnabled = enabled; }
  void Combo1Text(const std::string& t) override { comboText = t; }
  std::string lblDesFanUnit0() const override { return fanUnit; }
  void cmdDcApplyEnabled(bool enabled) override {
    calls.push_back(enabled ? "Apply on" : "Apply off");
  }
  void cmdDcParamCaption(const std::string& caption) override {
    calls.push_back("Param " + caption);
  }
  void cmdDcParamVisible(bool visible) override {
    calls.push_back(visible ? "Param shown" : "Param hidden");
  }
  void beep() override { calls.push_back("beep"); }

  std::map<std::pair<DesignBox, int>, std::string> texts;
  std::vector<std::string> combo;
  bool comboEnabled = true;
  std::string comboText;
  int check1 = 0;
  std::string fanUnit = "mm";
  std::vector<std::string> calls;
};

}  // namespace keld::app::design::testing
