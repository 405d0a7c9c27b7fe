/*
 * Lets the user search a folder for case files and pick one, leaving the outcome to be read by
 * whoever polls the window. A search fills files_ and the visible list in the same order, so a row
 * number leads straight to its path. OK and Cancel set chosen_ and finished_ and then only hide
 * the window, which keeps both readable afterwards.
 */
#include "app/shell/forms/frm_file_search.h"

#include <filesystem>

#include "app/controls/screen.h"
#include "app/shell/file_search.h"
#include "app/shell/forms/twips_layout.h"
#include "app/util/program_state.h"

namespace keld::app::shellforms {

frmFileSearch::frmFileSearch(QWidget* parent) : Form(parent) {
  setObjectName("frmFileSearch");
  setWindowFlag(Qt::Dialog, true);
  resize(controls::Screen::toPixelsX(7800), controls::Screen::toPixelsY(5400));
  lblFolder = atTwips(new controls::Label("&Look in folder:", this), "lblFolder", 120, 150, 1800, 255);
  txtFolder = atTwips(new controls::TextBox(this), "txtFolder", 1980, 120, 4200, 315);
  lblFolder->setBuddy(txtFolder);
  cmdSearch = atTwips(new controls::CommandButton("&Search", this), "cmdSearch", 6300, 90, 1380, 375);
  lstFiles = atTwips(new QListWidget(this), "lstFiles", 120, 600, 7560, 3660);
  lblLimit = atTwips(new controls::Label(this), "lblLimit", 120, 4320, 7560, 420);
  lblLimit->setWordWrap(true);
  cmdOK = atTwips(new controls::CommandButton("OK", this), "cmdOK", 4800, 4860, 1380, 375);
  cmdOK->Default(true);
  cmdCancel = atTwips(new controls::CommandButton("Cancel", this), "cmdCancel", 6300, 4860, 1380, 375);
  cmdCancel->Cancel(true);
  connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(lstFiles, &QListWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
}

void frmFileSearch::Form_Load() {
  Caption("Find " + gsProgramName + " Case Files");
  // Clears the outcome of an earlier use, so a poller does not take an old choice for a new one.
  finished_ = false;
  chosen_.clear();
  std::error_code ec;
  // A folder already entered is kept. The error-code form of current_path does not throw on
  // failure but returns an empty path, which leaves the box empty.
  if (txtFolder->Text().empty()) txtFolder->Text(std::filesystem::current_path(ec).string());
  lblLimit->Caption("");
}

void frmFileSearch::cmdSearch_Click() {
  const FileSearchResult result = findCaseFiles(txtFolder->Text());
  files_ = result.files;
  lstFiles->clear();
  for (const std::string& file : files_)
    lstFiles->addItem(QString::fromUtf8(file));
  if (result.folderMissing)
    lblLimit->Caption("The folder " + txtFolder->Text() + " cannot be read.");
  else if (result.limitReached)
    lblLimit->Caption(searchLimitText());
  else
    lblLimit->Caption(std::to_string(files_.size()) + " case files found.");
  // Selecting the first row lets OK work straight after a search.
  if (!files_.empty()) lstFiles->setCurrentRow(0);
}

void frmFileSearch::cmdOK_Click() {
  const int row = lstFiles->currentRow();
  // With no row selected the window stays open and unfinished.
  if (row < 0 || row >= static_cast<int>(files_.size())) return;
  // Stored before finished_ is set, so whoever sees the window finished also finds the choice.
  chosen_ = files_[static_cast<std::size_t>(row)];
  finished_ = true;
  Hide();
}

void frmFileSearch::cmdCancel_Click() {
  chosen_.clear();
  finished_ = true;
  Hide();
}

// Closing the window in another way also ends the polling; chosen_ is left as it stands.
void frmFileSearch::Form_Unload(int& Cancel) {
  (void)Cancel;
  finished_ = true;
}

}  // namespace keld::app::shellforms
