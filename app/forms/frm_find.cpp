/*
 * Asks for a search text and its two options and leaves the answers in sFindText, bMatchCase,
 * bWholeWord and bCancelled. Form_Load fills the controls from the first three, and the handlers
 * write them back. frmFindDialog hands out one shared dialog, made on first use, and
 * closeFindDialog destroys it.
 */
#include "app/forms/frm_find.h"

#include <QApplication>
#include <QPointer>

#include "app/forms/placement.h"

namespace keld::app::forms {

frmFind::frmFind(QWidget* parent) : Form(parent) {
  setObjectName("frmFind");
  setWindowFlag(Qt::Dialog, true);
  Caption("Find");
  resize(380, 110);
  Label1 = new controls::Label("Fi&nd What:", this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(8, 12, 70, 20);
  Text1 = new controls::TextBox(this);
  Text1->setObjectName("Text1");
  Text1->setGeometry(80, 10, 200, 22);
  // The buddy makes the label's access key, Alt+N, move the focus to the text box.
  Label1->setBuddy(Text1);
  chkCase = new controls::CheckBox("Match &Case", this);
  chkCase->setObjectName("chkCase");
  chkCase->setGeometry(8, 44, 200, 20);
  chkWhole = new controls::CheckBox("Find Whole Word &Only", this);
  chkWhole->setObjectName("chkWhole");
  chkWhole->setGeometry(8, 70, 200, 20);
  cmdFind = new controls::CommandButton("&Find", this);
  cmdFind->setObjectName("cmdFind");
  cmdFind->setGeometry(292, 8, 80, 26);
  cmdFind->Default(true);
  cmdcancel = new controls::CommandButton("Cancel", this);
  cmdcancel->setObjectName("cmdcancel");
  cmdcancel->setGeometry(292, 40, 80, 26);
  cmdcancel->Cancel(true);
  // Qt sends textChanged for changes made by code too, but clicked only for a click, so setting
  // the boxes through setChecked does not run their handlers.
  connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
  connect(chkCase, &QCheckBox::clicked, this, [this] { chkCase_Click(); });
  connect(chkWhole, &QCheckBox::clicked, this, [this] { chkWhole_Click(); });
  connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
  connect(cmdcancel, &QPushButton::clicked, this, [this] { cmdcancel_Click(); });
}

void frmFind::Form_Load() {
  // Cleared at each load, so an earlier Cancel does not count for this search.
  bCancelled = false;
  chkCase->Value(bMatchCase ? 1 : 0);
  chkWhole->Value(bWholeWord ? 1 : 0);
  cmdFind->setEnabled(false);
  Text1->Text(sFindText);
  Text1_Change();  // an unchanged text sends no change of its own
  // The old text is selected whole, so typing replaces it.
  Text1->SelStart(0);
  Text1->SelLength(static_cast<int>(Text1->text().size()));
  Text1->setFocus();
  // Without a parent the active window serves as owner; with neither, the dialog is not centred.
  if (QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow())
    sb_CentreFormOn(*this, *owner);
}

void frmFind::Text1_Change() { cmdFind->setEnabled(!Text1->text().isEmpty()); }
void frmFind::chkCase_Click() { bMatchCase = chkCase->Value() == 1; }
void frmFind::chkWhole_Click() { bWholeWord = chkWhole->Value() == 1; }

void frmFind::cmdFind_Click() {
  sFindText = Text1->Text();
  Unload();
}

// The typed text is kept on Cancel too, and option clicks were stored at once, so bCancelled alone
// tells the caller not to search.
void frmFind::cmdcancel_Click() {
  sFindText = Text1->Text();
  bCancelled = true;
  Unload();
}

namespace {
// A QPointer turns null when the dialog is destroyed, so the next frmFindDialog call makes a new
// one.
QPointer<frmFind> gFind;
}

frmFind& frmFindDialog() {
  if (!gFind) gFind = new frmFind();
  return *gFind;
}

// Deleting null does nothing, so this may be called without a dialog. References obtained from
// frmFindDialog are dead afterwards.
void closeFindDialog() { delete gFind.data(); }

}  // namespace keld::app::forms
