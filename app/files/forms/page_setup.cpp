/*
 * Edits four page margins, held in points, in a modal dialog. The constructor lays out row 0 and
 * the buttons, and Form_Load copies that row into rows 1 to 3 and fills all four from margins_.
 * The text boxes are where input meets: a scroll bar rewrites its row's text, and OK judges the
 * texts, not the bars. margins_ is a reference to the caller's array, so the array must outlive
 * the dialog, and it changes only once checkMargins has reported no failure.
 */
#include "app/files/forms/page_setup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPrinter>

#include "app/controls/fonts.h"
#include "app/controls/printer.h"
#include "app/files/page_margins.h"
#include "platform/ui.h"

namespace keld::app::textoutput {

PageSetup::PageSetup(std::array<float, 4>& margins, QWidget* parent)
    : Form(parent), margins_(margins) {
  setObjectName("PageSetup");
  setWindowFlag(Qt::Dialog, true);
  Caption("Please select position of graph on printer page");
  const QFont font = controls::mappedFont("MS Sans Serif", 8);
  const auto label = [&](const char* name, const char* text, int top) {
    auto* l = new controls::Label(text, this);
    l->setObjectName(name);
    l->setFont(font);
    l->Move(240, top, 1320, 255);
    return l;
  };
  Label2 = label("Label2", "Top margin", 840);
  Label3 = label("Label3", "Bottom margin", 1440);
  Label4 = label("Label4", "Left margin", 2040);
  Label5 = label("Label5", "Right margin", 2640);
  auto* text = new controls::TextBox(this);
  text->setObjectName("tbMargin");
  // The four boxes share one object name, and the four bars another; this index tells the rows
  // apart.
  text->setProperty(controls::kIndexProperty, 0);
  text->setFont(font);
  text->Move(1800, 720, 1095, 375);
  tbMargin.push_back(text);
  auto* bar = new controls::VScrollBar(this);
  bar->setObjectName("vsMargin");
  bar->setProperty(controls::kIndexProperty, 0);
  bar->Move(2880, 720, 255, 375);
  vsMargin.push_back(bar);
  cbOK = new controls::CommandButton("OK", this);
  cbOK->setObjectName("cbOK");
  cbOK->setFont(font);
  cbOK->Move(3600, 2760, 855, 375);
  cbCancel = new controls::CommandButton("Cancel", this);
  cbCancel->setObjectName("cbCancel");
  cbCancel->setFont(font);
  cbCancel->Cancel(true);
  cbCancel->Move(4680, 2760, 855, 375);
  setFixedSize(controls::Screen::toPixelsX(5775), controls::Screen::toPixelsY(3495));
  connect(cbOK, &QPushButton::clicked, this, [this] { cbOK_Click(); });
  connect(cbCancel, &QPushButton::clicked, this, [this] { cbCancel_Click(); });
}

void PageSetup::Form_Load() {
  // The labels are 1440 - 840 = 600 twips apart, so the text boxes land at 720, 1320, 1920 and
  // 2520, each beside its label.
  const int spacing = Label3->Top() - Label2->Top();
  // Rows 1 to 3 are made anew at each load; row 0 is the design's.
  while (tbMargin.size() > 1) {
    delete tbMargin.back();
    tbMargin.pop_back();
    delete vsMargin.back();
    vsMargin.pop_back();
  }
  for (int i = 1; i <= 3; ++i) {
    auto* text = new controls::TextBox(this);
    text->setObjectName("tbMargin");
    text->setProperty(controls::kIndexProperty, i);
    text->setFont(tbMargin[0]->font());
    text->Move(tbMargin[i - 1]->Left(), tbMargin[i - 1]->Top() + spacing, 1095, 375);
    // A child made after its parent became visible stays hidden until it is shown itself.
    text->show();
    tbMargin.push_back(text);
    auto* bar = new controls::VScrollBar(this);
    bar->setObjectName("vsMargin");
    bar->setProperty(controls::kIndexProperty, i);
    bar->Move(vsMargin[i - 1]->Left(), vsMargin[i - 1]->Top() + spacing, 255, 375);
    bar->show();
    vsMargin.push_back(bar);
  }
  for (int i = 0; i < 4; ++i) {
    controls::placeInTabOrder(tbMargin[static_cast<std::size_t>(i)], i);
    tbMargin[static_cast<std::size_t>(i)]->installEventFilter(this);
    connect(vsMargin[static_cast<std::size_t>(i)], &controls::VScrollBar::Change, this,
            [this, i] { vsMargin_Change(i); });
  }
  controls::placeInTabOrder(cbOK, 4);
  controls::placeInTabOrder(cbCancel, 5);
  for (int i = 0; i < 4; ++i)
    sb_ShowMargin(i, margins_[static_cast<std::size_t>(i)]);
}

bool PageSetup::eventFilter(QObject* watched, QEvent* event) {
  // The bound is the vector's size, not 4, because a reload passes through states with fewer rows.
  for (int i = 0; i < static_cast<int>(tbMargin.size()); ++i) {
    if (watched != tbMargin[static_cast<std::size_t>(i)]) continue;
    if (event->type() == QEvent::FocusIn) {
      // After the text box's own selection on focus.
      QMetaObject::invokeMethod(this, [this, i] { tbMargin_GotFocus(i); }, Qt::QueuedConnection);
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      int ascii = 0;
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        ascii = 13;
      else if (key->key() == Qt::Key_Backspace)
        ascii = 8;
      else if (key->text().size() == 1 && key->text()[0].unicode() < 128)
        ascii = key->text()[0].unicode();
      else if (key->text().isEmpty())
        return false;  // arrows, Delete and the like move or edit as usual
      else
        ascii = -1;
      tbMargin_KeyPress(i, ascii);
      // tbMargin_KeyPress reports back through ascii. A dropped key (0) must not reach the text
      // box, and after Enter (13) the form may already be unloaded, so both are swallowed here; an
      // accepted character goes on to the box.
      return ascii == 0 || ascii == 13;
    }
  }
  return controls::Form::eventFilter(watched, event);
}

// Selects from the second character, which skips the blank that the shown texts start with. For "
// 2.54cm" the length asked for is 7, and the 6 characters that remain are selected.
void PageSetup::tbMargin_GotFocus(int Index) {
  controls::TextBox* t = tbMargin.at(static_cast<std::size_t>(Index));
  t->SelStart(1);
  t->SelLength(static_cast<int>(t->text().size()));
}

void PageSetup::tbMargin_KeyPress(int Index, int& KeyAscii) {
  (void)Index;
  switch (marginKey(KeyAscii)) {
  case MarginKey::Enter:
    cbOK_Click();
    break;
  case MarginKey::Accept:
    break;
  case MarginKey::Drop:
    KeyAscii = 0;
    QApplication::beep();
    break;
  }
}

// Rewrites only the text. On OK the row then counts as edited if that text differs from the one in
// shown_.
void PageSetup::vsMargin_Change(int Index) {
  tbMargin.at(static_cast<std::size_t>(Index))
      ->Text(marginTextOfScroll(vsMargin.at(static_cast<std::size_t>(Index))->Value()));
}

float PageSetup::fn_fMarginFromText(int Index) const {
  // The app:: is needed: inside the class the plain name finds this member, which hides the free
  // function.
  return app::fn_fMarginFromText(tbMargin.at(static_cast<std::size_t>(Index))->Text());
}

// The bar is set before the text because a change of its value runs vsMargin_Change, which writes
// a text of its own. With 72 points the bar stands at 25 while the box must read 2.54cm, so the
// exact text has to be written last.
void PageSetup::sb_ShowMargin(int Index, float margin) {
  const MarginRow row = marginRow(margin);
  controls::VScrollBar* bar = vsMargin.at(static_cast<std::size_t>(Index));
  bar->Min(kMarginScrollMin);
  bar->Max(kMarginScrollMax);
  bar->Value(row.scrollValue);
  tbMargin.at(static_cast<std::size_t>(Index))->Text(row.text);
  shown_[static_cast<std::size_t>(Index)] = row.text;
}

// A row is edited when its text differs from what sb_ShowMargin wrote. The flag spares untouched
// rows a rounding: 56.692913 points show as " 1.99cm", and reading that back would give about
// 56.41.
void PageSetup::cbOK_Click() {
  std::array<std::string, 4> texts;
  std::array<bool, 4> edited{};
  for (std::size_t i = 0; i < 4; ++i) {
    texts[i] = tbMargin[i]->Text();
    edited[i] = texts[i] != shown_[i];
  }
  const std::array<double, 2> page = printerPagePoints();
  const MarginCheck check = checkMargins(texts, edited, margins_, page[0], page[1]);
  if (check.failure) {
    // The dialog stays loaded with the texts as typed, and margins_ is untouched, so the user can
    // correct the row and press OK again.
    platform::messageBox(*check.failure, kPageSetupTitle, platform::kMbOk);
    return;
  }
  margins_ = check.margins;
  Unload(controls::vbFormCode);
}

void PageSetup::cbCancel_Click() { Unload(controls::vbFormCode); }

std::array<double, 2> printerPagePoints() {
  // fullRect is the whole sheet, without the printer's own margins taken off. The order is height,
  // then width, as cbOK_Click passes them to checkMargins.
  const QPrinter& p = controls::Printer::current().qprinter();
  const QRectF r = p.pageLayout().fullRect(QPageLayout::Point);
  return {r.height(), r.width()};
}

void showPageSetup(std::array<float, 4>& margins, QWidget* owner) {
  // The QPointer turns null if the dialog is destroyed while it is shown, which the test after
  // Show relies on. The window flags are set before Show because changing them hides a visible
  // widget.
  QPointer<PageSetup> dialog = new PageSetup(margins, owner);
  dialog->setWindowFlag(Qt::Window, true);
  dialog->setWindowFlag(Qt::Dialog, true);
  dialog->Show(controls::vbModal);
  if (dialog) {
    if (dialog->Loaded()) dialog->Unload(controls::vbFormCode);
    delete dialog;
  }
}

}  // namespace keld::app::textoutput
