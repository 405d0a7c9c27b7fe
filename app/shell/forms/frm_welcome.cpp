/*
 * Offers the ways into a case and passes the user's choice on through the services it was given.
 * Loading reads the recent paths and the start-up flag from the user INI file, fills the list and
 * centres the dialog over the main window. OK, New and Existing then share one order of steps:
 * enable the main window, hide, call the service, unload. Unloading writes the flag back. A list
 * row's number is also its index in paths_, so the two must be filled together and in the same
 * order.
 */
#include "app/shell/forms/frm_welcome.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "app/controls/fonts.h"
#include "app/controls/screen.h"
#include "app/shell/forms/twips_layout.h"
#include "app/shell/shell_state.h"
#include "app/shell/welcome_list.h"
#include "app/util/forms/help.h"
#include "app/util/program_state.h"
#include "platform/ini.h"

namespace keld::app::shellforms {

frmWelcome::frmWelcome(WelcomeServices services, QWidget* parent)
    : Form(parent), services_(std::move(services)) {
  setObjectName("frmWelcome");
  setWindowFlag(Qt::Dialog, true);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  Caption(kWelcomeCaption);
  resize(controls::Screen::toPixelsX(6900), controls::Screen::toPixelsY(5400));
  lblProgName = atTwips(new controls::Label("PROG", this), "lblProgName", 240, 120, 6420, 840);
  lblProgName->setFont(controls::mappedFont("Arial", 36));
  lblProgName->setAlignment(Qt::AlignCenter);
  Frame1 = atTwips(new controls::Frame("Open a Project File", this), "Frame1", 240, 1020, 6420, 900);
  QFont bold = font();
  bold.setBold(true);
  SScmdNew = atTwips(new controls::CommandButton("&New", Frame1), "SScmdNew", 240, 330, 2880, 420);
  SScmdNew->setFont(bold);
  SScmdExisting =
      atTwips(new controls::CommandButton("&Existing", Frame1), "SScmdExisting", 3300, 330, 2880, 420);
  SScmdExisting->setFont(bold);
  Frame2 = atTwips(new controls::Frame("&Open a Recently Used Project File", this), "Frame2", 240,
                  2040, 6420, 2400);
  List1 = atTwips(new QTreeWidget(Frame2), "List1", 180, 300, 6060, 1920);
  List1->setHeaderHidden(true);
  List1->setRootIsDecorated(false);
  List1->setColumnCount(0);
  List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  chkStartProject = atTwips(
      new controls::CheckBox("&Display this screen when you start the program next time", this),
      "chkStartProject", 240, 4500, 4800, 300);
  // Hidden, but its value still counts: Form_Load sets it and Form_Unload writes it back to the
  // INI file.
  chkStartProject->Visible(false);
  OKButton = atTwips(new controls::CommandButton("OK", this), "OKButton", 1980, 4620, 1500, 420);
  OKButton->Default(true);
  HelpButton = atTwips(new controls::CommandButton("&Help", this), "HelpButton", 3600, 4620, 1500, 420);
  HelpButton->HelpContextID(forms::kHelpWelcome);
  CloseButton = atTwips(new controls::CommandButton("Cancel", this), "CloseButton", 5220, 4620, 1440, 420);
  CloseButton->Cancel(true);
  connect(List1, &QTreeWidget::itemClicked, this, [this] { List1_Click(); });
  connect(List1, &QTreeWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
  // A click in the list's empty part enables OK too.
  List1->viewport()->installEventFilter(this);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
  connect(SScmdNew, &QPushButton::clicked, this, [this] { SScmdNew_Click(); });
  connect(SScmdExisting, &QPushButton::clicked, this, [this] { SScmdExisting_Click(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButton_Click(); });
  connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButton_Click(); });
}

void frmWelcome::Form_Load() {
  // CloseButton_Click reads this caption to choose between closing the dialog and quitting, so the
  // text is more than a label.
  CloseButton->Caption("Cancel");
  lblProgName->Caption(gsProgramName);
  setProperty(controls::kHelpContextProperty, HelpButton->HelpContextID());
  SScmdNew->HelpContextID(forms::kHelpNewCase);
  // Stays disabled until a click in the list reaches List1_Click.
  OKButton->setEnabled(false);

  const WelcomeList list = readWelcomeList(gsUserINI, gsINISection);
  List1->clear();
  paths_ = list.entries;
  giOpenFiles = list.openFiles;
  if (list.hasColumn) {
    List1->setColumnCount(1);
    int widest = 0;
    const QFontMetrics metrics(font());
    // One top-level item per path with none skipped; OKButton_Click relies on this to turn a row
    // into an index.
    for (const std::string& path : paths_) {
      const QString text = QString::fromUtf8(path);
      auto* item = new QTreeWidgetItem(List1, QStringList{text});
      item->setToolTip(0, text);
      widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    // The column takes the longer of the widest text and the list's width, plus five percent. A
    // text of 500 pixels in a list of 400 gives 525, and the scroll bar then reaches the rest.
    widest = std::max(widest, List1->width());
    List1->header()->setStretchLastSection(false);
    List1->setColumnWidth(0, static_cast<int>(widest * 1.05));
  } else {
    // No items are made here, so OK finds no row and returns.
    List1->setColumnCount(0);
  }
  chkStartProject->Value(list.startProject ? 1 : 0);

  // Centred over the main window, held on the screen.
  if (controls::MdiForm* main = services_.mainWindow) {
    const Placement p =
        welcomePlacement(main->Left(), main->Top(), main->Width(), main->Height(), Width(),
                         Height(), controls::Screen::Width(), controls::Screen::Height());
    Left(p.left);
    Top(p.top);
  }
}

void frmWelcome::Form_Unload(int& Cancel) {
  (void)Cancel;
  // Only a value of 1 counts as ticked.
  platform::writeProfileString(gsUserINI, gsINISection, "StartProject",
                               startProjectValue(chkStartProject->Value() == 1));
}

// Called before the dialog hides or unloads; without a main window it does nothing.
void frmWelcome::enableMainWindow() {
  if (services_.mainWindow) services_.mainWindow->setEnabled(true);
}

void frmWelcome::List1_Click() { OKButton->setEnabled(true); }

void frmWelcome::OKButton_Click() {
  QTreeWidgetItem* item = List1->currentItem();
  const int row = item ? List1->indexOfTopLevelItem(item) : -1;
  // OK can be enabled by a click below the last row, and a current item need not be selected, so
  // both are checked here. On failure the dialog stays open.
  if (row < 0 || row >= static_cast<int>(paths_.size()) || !item->isSelected()) return;
  const std::string path = paths_[static_cast<std::size_t>(row)];
  enableMainWindow();
  Hide();
  if (services_.sb_FileOpen) services_.sb_FileOpen(path);
  Unload();
}

void frmWelcome::SScmdExisting_Click() {
  enableMainWindow();
  Hide();
  // A lone space instead of a path: no file was picked in this dialog.
  if (services_.sb_FileOpen) services_.sb_FileOpen(" ");
  Unload();
}

void frmWelcome::SScmdNew_Click() {
  enableMainWindow();
  Hide();
  if (services_.FileNew_Click) services_.FileNew_Click();
  Unload();
}

void frmWelcome::CloseButton_Click() {
  enableMainWindow();
  // Captioned "Cancel", the button just unloads the dialog. With another caption it marks the main
  // window's Tag and only hides, so Form_Unload is not started from here.
  if (CloseButton->Caption() == "Cancel") {
    Unload();
    return;
  }
  if (services_.mainWindow) services_.mainWindow->Tag = "Quit Program Now";
  Hide();
}

void frmWelcome::HelpButton_Click() {
  // Out of the always-on-top band, so that the help window can come above it.
  if (windowFlags() & Qt::WindowStaysOnTopHint) {
    // Qt hides a window when its flags change, so a visible dialog has to be shown again.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (shown) show();
  }
  forms::sb_ShowHelp(HelpButton->HelpContextID());
}

bool frmWelcome::eventFilter(QObject* watched, QEvent* event) {
  // The release is only observed; it still goes on to the base class.
  if (watched == List1->viewport() && event->type() == QEvent::MouseButtonRelease) List1_Click();
  return Form::eventFilter(watched, event);
}

void frmWelcome::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    forms::sb_ShowHelp(controls::helpContextOf(focusWidget() ? focusWidget() : this));
    return;
  }
  Form::keyPressEvent(event);
}

}  // namespace keld::app::shellforms
