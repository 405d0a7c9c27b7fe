#pragma once
// Adapters over the Qt widgets whose semantics the forms use, with the
// members under the names the forms call. Each control keeps the system's
// name as its object name (set by the form that makes it).

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "app/util/lookup/enumerations.h"
#include <vector>

namespace keld::app::controls {

class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
  std::string Text() const { return text().toStdString(); }
  void Text(const std::string& value) { setText(QString::fromStdString(value)); }
  // The selection, in characters.
  int SelStart() const;
  void SelStart(int start);
  int SelLength() const { return selectionLength(); }
  void SelLength(int length);
};

// Value 0 unchecked, 1 checked, 2 grey.
class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  using QCheckBox::QCheckBox;
  int Value() const;
  void Value(int value);
};

// A combo box; the enumeration fill (FillComboFromList) fills it.
class ComboBox : public QComboBox, public ComboTarget {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  // Adds an entry at the end, or before the 0-based index.
  void AddItem(const std::string& text, int index = -1) override;
  // The chosen entry, -1 when none.
  int ListIndex() const { return currentIndex(); }
  void ListIndex(int index) override;
  int ListCount() const { return count(); }
  std::string List(int index) const;
  long ItemData(int index) const;
  void ItemData(int index, long value);
  void Clear() { clear(); }
};

class Label : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  std::string Caption() const { return text().toStdString(); }
  void Caption(const std::string& value) { setText(QString::fromStdString(value)); }
};

// A push button; its caption's "&" marks the access key. Default: Enter
// presses it; Cancel: Escape presses it.
class CommandButton : public QPushButton {
  Q_OBJECT
 public:
  using QPushButton::QPushButton;
  std::string Caption() const { return text().toStdString(); }
  void Caption(const std::string& value) { setText(QString::fromStdString(value)); }
  bool Default() const { return isDefault(); }
  void Default(bool value);
  bool Cancel() const { return cancel_; }
  void Cancel(bool value);

 private:
  bool cancel_ = false;
  QObject* escape_ = nullptr;
  std::vector<QObject*> enter_;
};

}  // namespace keld::app::controls
