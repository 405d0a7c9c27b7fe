#pragma once
// The welcome dialog: a new case, an existing case through the open dialog,
// one of the recently used case files, and at start-up the end of the
// program. It carries the StartProject key of the user INI file.

#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/controls/controls.h"
#include "app/controls/form.h"

namespace keld::app::shellforms {

// What the dialog reaches of the main window.
struct WelcomeServices {
  controls::MdiForm* mainWindow = nullptr;  // enabled by every button, its Tag set by Quit
  std::function<void()> FileNew_Click;
  std::function<void(const std::string& name)> sb_FileOpen;
};

inline constexpr const char* kWelcomeCaption = "Welcome !";

class frmWelcome : public controls::Form {
  Q_OBJECT
 public:
  explicit frmWelcome(WelcomeServices services, QWidget* parent = nullptr);

  controls::Label* lblProgName;
  controls::Frame* Frame1;
  controls::CommandButton* SScmdNew;
  controls::CommandButton* SScmdExisting;
  controls::Frame* Frame2;
  QTreeWidget* List1;
  controls::CheckBox* chkStartProject;
  controls::CommandButton* OKButton;
  controls::CommandButton* HelpButton;
  controls::CommandButton* CloseButton;

  void List1_Click();
  void List1_DblClick() { OKButton_Click(); }
  void OKButton_Click();
  void SScmdExisting_Click();
  void SScmdNew_Click();
  void CloseButton_Click();
  void HelpButton_Click();
  void Form_Deactivate() override {}

  // The stored path of each list entry, in list order.
  const std::vector<std::string>& entryPaths() const { return paths_; }

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void enableMainWindow();
  WelcomeServices services_;
  std::vector<std::string> paths_;
};

}  // namespace keld::app::shellforms
