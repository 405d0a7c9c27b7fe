#include "app/controls/desktop_prompt.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "platform/ui.h"

namespace keld::app::controls {

namespace {

QString boxText(const std::string& text) {
  QString t = QString::fromStdString(text);
  t.replace("\r\n", "\n");
  t.replace('\r', '\n');
  return t;
}

struct ButtonSet {
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton first;
};

ButtonSet buttonsOf(int flags) {
  switch (flags & 0x0F) {
  case platform::kMbOkCancel: return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
  case platform::kMbYesNoCancel:
    return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes};
  case platform::kMbYesNo: return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
  default: return {QMessageBox::Ok, QMessageBox::Ok};
  }
}

QMessageBox::Icon iconOf(int flags) {
  switch (flags & 0xF0) {
  case platform::kMbIconStop: return QMessageBox::Critical;
  case platform::kMbIconQuestion: return QMessageBox::Question;
  case platform::kMbIconExclamation: return QMessageBox::Warning;
  case platform::kMbIconInformation: return QMessageBox::Information;
  default: return QMessageBox::NoIcon;
  }
}

int answerOf(QMessageBox::StandardButton button, int flags) {
  switch (button) {
  case QMessageBox::Ok: return platform::kIdOk;
  case QMessageBox::Cancel: return platform::kIdCancel;
  case QMessageBox::Yes: return platform::kIdYes;
  case QMessageBox::No: return platform::kIdNo;
  default:
    // Closed without a button: Cancel where the box has one, else its default.
    return ((flags & 0x0F) == platform::kMbOkCancel || (flags & 0x0F) == platform::kMbYesNoCancel)
               ? platform::kIdCancel
               : platform::defaultButton(flags);
  }
}

bool hasDisplay() {
  const QString name = QGuiApplication::platformName();
  return !name.isEmpty() && name != "offscreen" && name != "minimal";
}

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const std::string& text, const std::string& title,
                                            int flags) {
  // The box belongs to the window the user works in: it stands over it and
  // goes with it.
  auto box = std::make_unique<QMessageBox>(QApplication::activeWindow());
  ButtonSet set = buttonsOf(flags);
  box->setObjectName("MessageBox");
  box->setIcon(iconOf(flags));
  box->setWindowTitle(QString::fromStdString(title));
  box->setText(boxText(text));
  box->setStandardButtons(set.buttons);
  // The default button the flags name (the first unless they say otherwise).
  switch (platform::defaultButton(flags)) {
  case platform::kIdCancel: box->setDefaultButton(QMessageBox::Cancel); break;
  case platform::kIdNo: box->setDefaultButton(QMessageBox::No); break;
  default: box->setDefaultButton(set.first); break;
  }
  if (set.buttons & QMessageBox::Cancel)
    box->setEscapeButton(QMessageBox::Cancel);
  else if (set.buttons & QMessageBox::No)
    box->setEscapeButton(QMessageBox::No);
  return box;
}

int desktopPrompt(const std::string& text, const std::string& title, int flags) {
  if (!hasDisplay()) return platform::headlessPrompt(text, title, flags);
  auto box = makeMessageBox(text, title, flags);
  // A box waits for the user: the busy pointer of the work it interrupts
  // (a run's results read) does not stand over it.
  const bool busy = QGuiApplication::overrideCursor() != nullptr;
  if (busy) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  box->exec();
  if (busy) QGuiApplication::restoreOverrideCursor();
  QAbstractButton* clicked = box->clickedButton();
  return answerOf(clicked ? box->standardButton(clicked) : QMessageBox::NoButton, flags);
}

void installDesktopPrompt() { platform::setPrompt(desktopPrompt); }

}  // namespace keld::app::controls
