#include "app/controls/controls.h"

#include <QShortcut>
#include <stdexcept>

namespace keld::app::controls {

int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TextBox::SelStart(int start) {
  deselect();
  setCursorPosition(start);
}

void TextBox::SelLength(int length) {
  int start = SelStart();
  setSelection(start, length);
}

int CheckBox::Value() const {
  switch (checkState()) {
  case Qt::Checked: return 1;
  case Qt::PartiallyChecked: return 2;
  default: return 0;
  }
}

void CheckBox::Value(int value) {
  if (value == 2) setTristate(true);
  setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void ComboBox::AddItem(const std::string& text, int index) {
  if (index < 0 || index >= count())
    addItem(QString::fromStdString(text));
  else
    insertItem(index, QString::fromStdString(text));
}

void ComboBox::ListIndex(int index) {
  if (index < -1 || index >= count())
    throw std::out_of_range("list index " + std::to_string(index) + " outside the list");
  setCurrentIndex(index);
}

std::string ComboBox::List(int index) const {
  if (index < 0 || index >= count()) return "";
  return itemText(index).toStdString();
}

long ComboBox::ItemData(int index) const {
  if (index < 0 || index >= count())
    throw std::out_of_range("list index " + std::to_string(index) + " outside the list");
  return itemData(index).toLongLong();
}

void ComboBox::ItemData(int index, long value) {
  if (index < 0 || index >= count())
    throw std::out_of_range("list index " + std::to_string(index) + " outside the list");
  setItemData(index, QVariant::fromValue<qlonglong>(value));
}

void CommandButton::Default(bool value) {
  setAutoDefault(value);
  setDefault(value);
  // A QDialog presses its default button on Enter itself; a form that is a
  // plain widget gets the two keys as shortcuts of its window.
  for (QObject* key : enter_)
    delete key;
  enter_.clear();
  if (!value) return;
  for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* shortcut = new QShortcut(QKeySequence(key), window());
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
      if (isEnabled() && isVisible()) click();
    });
    enter_.push_back(shortcut);
  }
}

void CommandButton::Cancel(bool value) {
  cancel_ = value;
  delete escape_;
  escape_ = nullptr;
  if (!value) return;
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window());
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, [this] {
    if (isEnabled() && isVisible()) click();
  });
  escape_ = shortcut;
}

}  // namespace keld::app::controls
