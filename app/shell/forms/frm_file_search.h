#pragma once
// The file-search window behind the File menu's Find File: the case files of
// a folder and its subfolders (to a depth and a count limit), one of which
// the user chooses with OK. The file-search component shows it modeless and
// the command polls it until it has finished.

#include <QListWidget>
#include <string>

#include "app/controls/controls.h"
#include "app/controls/form.h"

namespace keld::app::shellforms {

class frmFileSearch : public controls::Form {
  Q_OBJECT
 public:
  explicit frmFileSearch(QWidget* parent = nullptr);

  controls::Label* lblFolder;
  controls::TextBox* txtFolder;
  controls::CommandButton* cmdSearch;
  QListWidget* lstFiles;
  controls::Label* lblLimit;
  controls::CommandButton* cmdOK;
  controls::CommandButton* cmdCancel;

  // Searches the folder of txtFolder and lists what it finds.
  void cmdSearch_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

  bool finished() const { return finished_; }
  const std::string& chosenFile() const { return chosen_; }
  // The paths listed, in list order.
  const std::vector<std::string>& files() const { return files_; }

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  std::vector<std::string> files_;
  std::string chosen_;
  bool finished_ = false;
};

}  // namespace keld::app::shellforms
