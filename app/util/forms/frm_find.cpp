/*
 * Builds the Find dialog and carries its state through an opening. Form_Load fills the controls
 * from the public fields, the check box handlers write the options back at each click, and both
 * buttons store the text before they unload the form, so the caller takes its answer from the
 * fields. frmFindDialog hands out one shared instance, which keeps those fields between openings
 * until closeFindDialog deletes it.
 */
#include "app/util/forms/frm_find.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPointer>

#include "app/util/forms/help.h"
#include "app/util/forms/placement.h"

namespace keld::app::forms {

frmFind::frmFind(QWidget* parent) : Form(parent) {
  setObjectName("frmFind");
  setWindowFlag(Qt::Dialog, true);
  Caption("Find");
  setProperty(controls::kHelpContextProperty, kHelpFindText);
  Label1 = new controls::Label("Fi&nd What:", this);
  Label1->setObjectName("Label1");
  Text1 = new controls::TextBox(this);
  Text1->setObjectName("Text1");
  Label1->setBuddy(Text1);
  chkCase = new controls::CheckBox("Match &Case", this);
  chkCase->setObjectName("chkCase");
  chkWhole = new controls::CheckBox("Find Whole Word &Only", this);
  chkWhole->setObjectName("chkWhole");
  cmdFind = new controls::CommandButton("&Find", this);
  cmdFind->setObjectName("cmdFind");
  cmdFind->Default(true);
  cmdcancel = new controls::CommandButton("Cancel", this);
  cmdcancel->setObjectName("cmdcancel");
  cmdcancel->Cancel(true);

  // The text and the options on the left, the buttons on the right; every
  // size follows the font, so a larger font cuts no caption.
  auto* find = new QHBoxLayout;
  find->addWidget(Label1);
  find->addWidget(Text1, 1);
  auto* options = new QVBoxLayout;
  options->addLayout(find);
  options->addWidget(chkCase);
  options->addWidget(chkWhole);
  options->addStretch(1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdFind);
  buttons->addWidget(cmdcancel);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(options, 1);
  layout->addLayout(buttons);
  // Holds the window at the layout's size hint, so a wider Text1 widens the dialog.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  fitTextToFont();
  connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
  // Qt sends clicked for a user's click but not for setChecked, so it reports choices and not
  // presets.
  connect(chkCase, &QCheckBox::clicked, this, [this] { chkCase_Click(); });
  connect(chkWhole, &QCheckBox::clicked, this, [this] { chkWhole_Click(); });
  connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
  connect(cmdcancel, &QPushButton::clicked, this, [this] { cmdcancel_Click(); });
}

// The text box takes about 30 characters of the dialog's font.
void frmFind::fitTextToFont() {
  Text1->setMinimumWidth(Text1->fontMetrics().averageCharWidth() * 30);
}

void frmFind::changeEvent(QEvent* event) {
  Form::changeEvent(event);
  if (event->type() == QEvent::FontChange) fitTextToFont();
}

// The instance is reused, so a cancel from the last opening has to be cleared here.
void frmFind::Form_Load() {
  bCancelled = false;
  chkCase->Value(bMatchCase ? 1 : 0);
  chkWhole->Value(bWholeWord ? 1 : 0);
  cmdFind->setEnabled(false);
  Text1->Text(sFindText);
  Text1_Change();  // an unchanged text sends no change of its own
  Text1->SelStart(0);
  // Counted on the box's QString, since the std::string's byte count can be larger.
  Text1->SelLength(static_cast<int>(Text1->text().size()));
  Text1->setFocus();
  // The size the layout gives the dialog's font, before it is centred.
  layout()->activate();
  // The shared dialog has no parent, so the active window serves as owner; with neither, the
  // position is left alone.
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

// The text is stored on cancel too, so a caller must test bCancelled before using sFindText.
void frmFind::cmdcancel_Click() {
  sFindText = Text1->Text();
  bCancelled = true;
  Unload();
}

namespace {
// Becomes null when the dialog is deleted by any route, so the next frmFindDialog makes a new one.
QPointer<frmFind> gFind;
}

frmFind& frmFindDialog() {
  if (!gFind) gFind = new frmFind();
  return *gFind;
}

void closeFindDialog() { delete gFind.data(); }

}  // namespace keld::app::forms
