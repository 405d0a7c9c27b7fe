#pragma once
// Adapters over the Qt widgets whose semantics the forms use, with the
// members under the names the forms call. Each control keeps the system's
// name as its object name (set by the form that makes it) and has the
// members every placed control has (control_base.h). Events raised when code
// changes a value: a text box's Change when its text is set, a check box's
// Click when its Value changes, a combo box's and a list box's Click when
// ListIndex changes, an option button's Click when it is set on.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <string>
#include <vector>

#include "app/controls/control_base.h"
#include "app/controls/picture_box.h"
#include "app/inputaccess/lookup/enumerations.h"

namespace keld::app::controls {

class TextBox : public Control<QLineEdit> {
  Q_OBJECT
 public:
  explicit TextBox(QWidget* parent = nullptr);
  std::string Text() const { return text().toStdString(); }
  void Text(const std::string& value) { setText(QString::fromStdString(value)); }
  // The selection, in characters.
  int SelStart() const;
  void SelStart(int start);
  int SelLength() const { return selectionLength(); }
  void SelLength(int length);
  int MaxLength() const { return maxLength() == 32767 ? 0 : maxLength(); }
  void MaxLength(int length) { setMaxLength(length > 0 ? length : 32767); }
  bool Locked() const { return isReadOnly(); }
  void Locked(bool value) { setReadOnly(value); }

 signals:
  void Change();
  void Click();
  void GotFocus();
  void LostFocus();
  void KeyDown(int& KeyCode, int& Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int& Shift);
  void Validate(bool& Cancel);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void relayGotFocus() override { emit GotFocus(); }
  void relayLostFocus() override { emit LostFocus(); }
  void relayKeyDown(int& k, int& s) override { emit KeyDown(k, s); }
  void relayKeyPress(int& a) override { emit KeyPress(a); }
  void relayKeyUp(int& k, int& s) override { emit KeyUp(k, s); }
  void relayValidate(bool& c) override { emit Validate(c); }
};

// Value 0 unchecked, 1 checked, 2 grey.
class CheckBox : public Control<QCheckBox> {
  Q_OBJECT
 public:
  explicit CheckBox(QWidget* parent = nullptr) : CheckBox(QString(), parent) {}
  explicit CheckBox(const QString& text, QWidget* parent = nullptr);
  int Value() const;
  void Value(int value);
  std::string Caption() const { return text().toStdString(); }
  void Caption(const std::string& value) { setText(QString::fromStdString(value)); }

 signals:
  void Click();
  void GotFocus();
  void LostFocus();
  void KeyDown(int& KeyCode, int& Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int& Shift);
  void Validate(bool& Cancel);

 protected:
  void relayGotFocus() override { emit GotFocus(); }
  void relayLostFocus() override { emit LostFocus(); }
  void relayKeyDown(int& k, int& s) override { emit KeyDown(k, s); }
  void relayKeyPress(int& a) override { emit KeyPress(a); }
  void relayKeyUp(int& k, int& s) override { emit KeyUp(k, s); }
  void relayValidate(bool& c) override { emit Validate(c); }
};

// A combo box; the enumeration fill (FillComboFromList) fills it.
class ComboBox : public Control<QComboBox>, public ComboTarget {
  Q_OBJECT
 public:
  explicit ComboBox(QWidget* parent = nullptr);
  // Adds an entry at the end, or before the 0-based index.
  void AddItem(const std::string& text, int index = -1) override;
  void RemoveItem(int index);
  // The chosen entry, -1 when none.
  int ListIndex() const { return currentIndex(); }
  void ListIndex(int index) override;
  int ListCount() const { return count(); }
  std::string List(int index) const;
  long ItemData(int index) const;
  void ItemData(int index, long value);
  void Clear() { clear(); }
  std::string Text() const { return currentText().toStdString(); }
  // Widens the closed box up to maxWidth twips so that its widest entry
  // shows whole; the font stays the form's (an entry still too wide shows
  // whole in the drop-down list, see sb_SetComboDropWidth).
  void FitEntries(int maxWidth);

 signals:
  void Click();
  void Change();
  void GotFocus();
  void LostFocus();
  void KeyDown(int& KeyCode, int& Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int& Shift);
  void Validate(bool& Cancel);

 protected:
  void relayGotFocus() override { emit GotFocus(); }
  void relayLostFocus() override { emit LostFocus(); }
  void relayKeyDown(int& k, int& s) override { emit KeyDown(k, s); }
  void relayKeyPress(int& a) override { emit KeyPress(a); }
  void relayKeyUp(int& k, int& s) override { emit KeyUp(k, s); }
  void relayValidate(bool& c) override { emit Validate(c); }
};

// A label. One that is not auto-sized wraps its caption within its width,
// breaking at blanks, whenever its height holds two lines or more of its
// font (a label one line high shows its caption on one line); an auto-sized
// label takes the size of its caption on one line instead, growing with it.
// A wrapped caption that its lines do not hold is drawn a step smaller, down
// to 8 points, so that it is read whole. A wrap the form sets itself
// (setWordWrap) stays.
class Label : public Control<QLabel> {
  Q_OBJECT
 public:
  explicit Label(QWidget* parent = nullptr) : Label(QString(), parent) {}
  explicit Label(const QString& text, QWidget* parent = nullptr);
  std::string Caption() const { return text().toStdString(); }
  void Caption(const std::string& value);
  bool AutoSize() const { return autoSize_; }
  void AutoSize(bool value);
  // Grows a wrapped label whose caption takes more lines than it holds, to
  // those lines (up to maxHeight twips), keeping its centre where it is.
  void GrowToCaption(int maxHeight);
  // The placement fits the caption to the new size at once, shown or not.
  using Control<QLabel>::Width;
  using Control<QLabel>::Height;
  void Width(int value) { Control<QLabel>::Width(value), fitCaption(); }
  void Height(int value) { Control<QLabel>::Height(value), fitCaption(); }
  void Move(int left, int top, int width, int height) {
    Control<QLabel>::Move(left, top, width, height), fitCaption();
  }

 signals:
  void Change();
  void Click();
  void DblClick();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Wraps or unwraps the caption for the label's height and font; an
  // auto-sized label takes its caption's size.
  void fitCaption();
  bool captionFits() const;
  bool autoSize_ = false;
  bool wrappedForHeight_ = false;
  bool shrunk_ = false, fitting_ = false;
  QFont ownFont_;
};

// A push button; its caption's "&" marks the access key. Default: Enter
// presses it; Cancel: Escape presses it.
class CommandButton : public Control<QPushButton> {
  Q_OBJECT
 public:
  explicit CommandButton(QWidget* parent = nullptr) : CommandButton(QString(), parent) {}
  explicit CommandButton(const QString& text, QWidget* parent = nullptr);
  // The caption as set. A caption wider than the button breaks at blanks
  // onto more lines when the button is high enough for them, in a font a
  // step smaller (down to 8 points) where they do not fit.
  std::string Caption() const { return caption_.toStdString(); }
  void Caption(const std::string& value);
  bool Default() const { return isDefault(); }
  void Default(bool value);
  bool Cancel() const { return cancel_; }
  void Cancel(bool value);
  // Setting Value to True presses the button (its Click runs).
  void Value(bool value) {
    if (value) click();
  }

 signals:
  void Click();
  void GotFocus();
  void LostFocus();
  void KeyDown(int& KeyCode, int& Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int& Shift);

 protected:
  void relayGotFocus() override { emit GotFocus(); }
  void relayLostFocus() override { emit LostFocus(); }
  void relayKeyDown(int& k, int& s) override { emit KeyDown(k, s); }
  void relayKeyPress(int& a) override { emit KeyPress(a); }
  void relayKeyUp(int& k, int& s) override { emit KeyUp(k, s); }
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fitCaption();
  // Shows the caption on as many lines as it needs; false when the button
  // does not hold them.
  bool wrapCaption();
  QString caption_;
  QFont ownFont_;
  bool shrunk_ = false, fitting_ = false;
  bool cancel_ = false;
  QObject* escape_ = nullptr;
  std::vector<QObject*> enter_;
};

// An option button: at most one of the option buttons of a container is on.
// Click is raised whenever the button is turned on, by the user or by the
// program, also when it was on already; the program may turn every button
// of a container off (Value false).
class OptionButton : public Control<QRadioButton> {
  Q_OBJECT
 public:
  explicit OptionButton(QWidget* parent = nullptr) : OptionButton(QString(), parent) {}
  explicit OptionButton(const QString& text, QWidget* parent = nullptr);
  bool Value() const { return isChecked(); }
  void Value(bool value);
  std::string Caption() const { return text().toStdString(); }
  void Caption(const std::string& value) { setText(QString::fromStdString(value)); }

 signals:
  void Click();
  void GotFocus();
  void LostFocus();
  void KeyDown(int& KeyCode, int& Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int& Shift);
  void Validate(bool& Cancel);

 protected:
  void relayGotFocus() override { emit GotFocus(); }
  void relayLostFocus() override { emit LostFocus(); }
  void relayKeyDown(int& k, int& s) override { emit KeyDown(k, s); }
  void relayKeyPress(int& a) override { emit KeyPress(a); }
  void relayKeyUp(int& k, int& s) override { emit KeyUp(k, s); }
  void relayValidate(bool& c) override { emit Validate(c); }
};

// A list box (AddItem, ItemData, ListIndex, ListCount, List, RemoveItem,
// Clear; Click when the chosen entry changes, also by code; DblClick on a
// double click).
class ListBox : public Control<QListWidget> {
  Q_OBJECT
 public:
  explicit ListBox(QWidget* parent = nullptr);
  void AddItem(const std::string& text, int index = -1);
  void RemoveItem(int index);
  int ListIndex() const { return currentRow(); }
  void ListIndex(int index) { setCurrentRow(index); }
  int ListCount() const { return count(); }
  std::string List(int index) const;
  long ItemData(int index) const;
  void ItemData(int index, long value);
  void Clear() { clear(); }

 signals:
  void Click();
  void DblClick();
  void GotFocus();
  void LostFocus();
  void KeyDown(int& KeyCode, int& Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int& Shift);
  void Validate(bool& Cancel);

 protected:
  void relayGotFocus() override { emit GotFocus(); }
  void relayLostFocus() override { emit LostFocus(); }
  void relayKeyDown(int& k, int& s) override { emit KeyDown(k, s); }
  void relayKeyPress(int& a) override { emit KeyPress(a); }
  void relayKeyUp(int& k, int& s) override { emit KeyUp(k, s); }
  void relayValidate(bool& c) override { emit Validate(c); }
};

// A frame with a caption, holding controls.
class Frame : public Control<QGroupBox> {
  Q_OBJECT
 public:
  explicit Frame(QWidget* parent = nullptr) : Frame(QString(), parent) {}
  explicit Frame(const QString& title, QWidget* parent = nullptr)
      : Control<QGroupBox>(title, parent) {}
  std::string Caption() const { return title().toStdString(); }
  void Caption(const std::string& value) { setTitle(QString::fromStdString(value)); }

 signals:
  void Click();
  void DblClick();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The picture box (a picture shown, and a drawing area with a scale of its
// own) is app/controls/picture_box.h.

}  // namespace keld::app::controls
