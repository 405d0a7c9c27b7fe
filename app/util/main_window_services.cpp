#include "app/util/main_window_services.h"

#include "app/util/unit_system.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

class NoMainWindow final : public MainWindowServices {
 public:
  bool Enabled() const override { return true; }
  void Enabled(bool) override {}
  int ScaleHeight() const override { return 0; }
  void Arrange(int) override {}
  std::string CaseFilePath() const override { return ""; }
  void StatusCaption(const std::string&) override {}
  void ModeCaption(const std::string&) override {}
  void ItemCaption(const std::string&) override {}
  void ResourceCaption(float) override {}
  bool ReturnToSIMVOEnabled() const override { return false; }
  void ReturnToSIMVOEnabled(bool) override {}
  std::vector<std::string> ToolButtonKeys() const override { return {}; }
  std::vector<std::pair<std::string, int>> MenuItems() const override { return {}; }
  bool ToolButtonEnabled(const std::string&) const override { return false; }
  void ToolButtonEnabled(const std::string&, bool) override {}
  std::string MenuCaption(const std::string&, int) const override { return ""; }
  void MenuCaption(const std::string&, int, const std::string&) override {}
  bool MenuEnabled(const std::string&, int) const override { return false; }
  void MenuEnabled(const std::string&, int, bool) override {}
  bool MenuVisible(const std::string&, int) const override { return false; }
  void MenuVisible(const std::string&, int, bool) override {}
  void sb_EnableToolButton(const std::string&, int, bool, bool) override {}
  void InputProperty_Click() override {}
  std::shared_ptr<void> ThermoStreams() const override { return nullptr; }
  void ThermoStreams(std::shared_ptr<void>) override {}
};

NoMainWindow gNoMainWindow;
std::unique_ptr<platform::BusyPointer> gBusyPointer;
MainWindowServices* gMainForm = nullptr;

}  // namespace

void MainWindowServices::BusyPointer(bool busy) {
  if (!busy)
    gBusyPointer.reset();
  else if (!gBusyPointer)
    gBusyPointer = std::make_unique<platform::BusyPointer>();
}

UnitSystem* MainWindowServices::SysUnitSystem() const {
  static UnitSystem standIn;
  return &standIn;
}

MainWindowServices& MainForm() { return gMainForm ? *gMainForm : gNoMainWindow; }

MainWindowServices* setMainForm(MainWindowServices* form) {
  MainWindowServices* old = gMainForm;
  gMainForm = form;
  return old;
}

}  // namespace keld::app
