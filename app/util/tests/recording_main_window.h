/*
 * Answers the main-window services from plain public members, so a test can preset what the
 * getters return and read back what the setters left. Single values keep only the last write,
 * vectors grow by one entry a call, and the maps hold buttons by key and menu items by name and
 * index. Setters create a missing map entry; getters never do, so a query leaves the key lists as
 * they were.
 */
#pragma once
// A main window for tests: it keeps what the services set (captions, the
// resource figure, toolbar buttons and menu items by name) and records the
// calls, so a test can look at both.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/util/main_window_services.h"

namespace keld::app::testing {

class RecordingMainWindow : public MainWindowServices {
 public:
  // The defaults also answer for an item that was never set: empty caption, enabled and visible.
  struct MenuItem {
    std::string caption;
    bool enabled = true, visible = true;
  };
  bool enabled = true, returnEnabled = false;
  int scaleHeight = 6000;
  std::string casePath, status, mode, item;
  std::vector<float> resources;
  std::vector<int> arrangements;
  std::map<std::string, bool> toolButtons;
  std::map<std::pair<std::string, int>, MenuItem> menus;
  std::vector<std::string> calls;
  std::shared_ptr<void> streams;
  std::vector<std::int16_t> unitSets;  // the codes handed to the unit-system object

  bool Enabled() const override { return enabled; }
  void Enabled(bool v) override { enabled = v; }
  // Keeps the whole sequence, so a test can tell a pointer set busy and released from one never
  // touched.
  std::vector<bool> busyPointer;
  void BusyPointer(bool busy) override { busyPointer.push_back(busy); }
  int ScaleHeight() const override { return scaleHeight; }
  void Arrange(int a) override { arrangements.push_back(a); }
  std::string CaseFilePath() const override { return casePath; }
  void StatusCaption(const std::string& t) override { status = t; }
  void ModeCaption(const std::string& t) override { mode = t; }
  void ItemCaption(const std::string& t) override { item = t; }
  void ResourceCaption(float p) override { resources.push_back(p); }
  bool ReturnToSIMVOEnabled() const override { return returnEnabled; }
  void ReturnToSIMVOEnabled(bool v) override { returnEnabled = v; }
  // The keys come back in the map's sorted order, not in the order they were added.
  std::vector<std::string> ToolButtonKeys() const override {
    std::vector<std::string> keys;
    for (const auto& [key, on] : toolButtons)
      keys.push_back(key);
    return keys;
  }
  std::vector<std::pair<std::string, int>> MenuItems() const override {
    std::vector<std::pair<std::string, int>> names;
    for (const auto& [name, m] : menus)
      names.push_back(name);
    return names;
  }
  // An unknown button reads as disabled, unlike an unknown menu item, which reads as enabled.
  bool ToolButtonEnabled(const std::string& key) const override {
    auto it = toolButtons.find(key);
    return it != toolButtons.end() && it->second;
  }
  void ToolButtonEnabled(const std::string& key, bool v) override { toolButtons[key] = v; }
  std::string MenuCaption(const std::string& n, int i) const override { return menu(n, i).caption; }
  // Setting one property of a new item leaves the others at their defaults and makes the item
  // appear in MenuItems().
  void MenuCaption(const std::string& n, int i, const std::string& t) override {
    menus[{n, i}].caption = t;
  }
  bool MenuEnabled(const std::string& n, int i) const override { return menu(n, i).enabled; }
  void MenuEnabled(const std::string& n, int i, bool v) override { menus[{n, i}].enabled = v; }
  bool MenuVisible(const std::string& n, int i) const override { return menu(n, i).visible; }
  void MenuVisible(const std::string& n, int i, bool v) override { menus[{n, i}].visible = v; }
  // Only logs the call and leaves toolButtons alone, so ToolButtonEnabled does not follow it. Key
  // "open", index 3, on and alternate give "sb_EnableToolButton open 3 1 alternate".
  void sb_EnableToolButton(const std::string& key, int index, bool on, bool alternate) override {
    calls.push_back("sb_EnableToolButton " + key + " " + std::to_string(index) + " " +
                    (on ? "1" : "0") + (alternate ? " alternate" : ""));
  }
  void InputProperty_Click() override { calls.push_back("InputProperty_Click"); }
  std::shared_ptr<void> ThermoStreams() const override { return streams; }
  void ThermoStreams(std::shared_ptr<void> s) override { streams = std::move(s); }
  void SysUnitSystemUnitSet(std::int16_t code) override { unitSets.push_back(code); }

 private:
  // Returns a copy, because a missing item has no stored object to refer to.
  MenuItem menu(const std::string& n, int i) const {
    auto it = menus.find({n, i});
    return it == menus.end() ? MenuItem{} : it->second;
  }
};

}  // namespace keld::app::testing
