#pragma once
// What every control that a form places has, over its Qt widget: position
// and size in twips (read back exactly as set while the widget stays where
// they put it; the widget is placed at the nearest pixel by Screen), Tag,
// TabIndex (the control's place in its window's tab order), TabStop, Visible,
// Enabled, ToolTipText, HelpContextID, and Index (the control's element
// number in a control array, -1 outside one). Its focus and key events reach
// the adapter's relay hooks, which raise them as the adapter's signals: a
// KeyDown handler that sets KeyCode to 0 swallows the key; a KeyPress
// handler that sets KeyAscii to 0 swallows the character, and one that sets
// another character types that one instead; a Validate handler that sets
// Cancel keeps the focus in the control (it comes back as soon as the
// pending events run), and no LostFocus follows.

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <string>

#include "app/controls/keys.h"
#include "app/controls/screen.h"

namespace keld::app::controls {

// Puts the widget at the 0-based place among the widgets of its parent that
// have a TabIndex, renumbers them 0, 1, 2 ... and chains the window's tab
// order in that sequence.
void placeInTabOrder(QWidget* widget, int tabIndex);
// The help context of the widget: its own HelpContextID, or that of the
// nearest parent that has one; 0 when none has.
int helpContextOf(const QWidget* widget);

inline constexpr char kTabIndexProperty[] = "keldTabIndex";
inline constexpr char kHelpContextProperty[] = "keldHelpContextID";
inline constexpr char kIndexProperty[] = "keldIndex";

template <class Base> class Control : public Base {
 public:
  using Base::Base;

  int Left() const { return twips(left_, Base::x(), true); }
  int Top() const { return twips(top_, Base::y(), false); }
  int Width() const { return twips(width_, Base::width(), true); }
  int Height() const { return twips(height_, Base::height(), false); }
  void Left(int value) {
    left_ = value;
    Base::move(Screen::toPixelsX(value), Base::y());
  }
  void Top(int value) {
    top_ = value;
    Base::move(Base::x(), Screen::toPixelsY(value));
  }
  void Width(int value) {
    width_ = std::max(0, value);
    Base::resize(Screen::toPixelsX(width_), Base::height());
  }
  void Height(int value) {
    height_ = std::max(0, value);
    Base::resize(Base::width(), Screen::toPixelsY(height_));
  }
  void Move(int left, int top, int width, int height) {
    left_ = left, top_ = top, width_ = std::max(0, width), height_ = std::max(0, height);
    Base::setGeometry(Screen::toPixelsX(left_), Screen::toPixelsY(top_),
                      Screen::toPixelsX(width_), Screen::toPixelsY(height_));
  }

  std::string Tag;

  int TabIndex() const {
    const QVariant v = Base::property(kTabIndexProperty);
    return v.isValid() ? v.toInt() : 0;
  }
  void TabIndex(int value) { placeInTabOrder(this, value); }
  bool TabStop() const { return Base::focusPolicy() & Qt::TabFocus; }
  void TabStop(bool value) {
    if (!value && (Base::focusPolicy() & Qt::TabFocus)) tabPolicy_ = Base::focusPolicy();
    Base::setFocusPolicy(value ? tabPolicy_ : Qt::ClickFocus);
  }
  bool Visible() const { return !Base::isHidden(); }
  void Visible(bool value) { Base::setVisible(value); }
  bool Enabled() const { return Base::isEnabled(); }
  void Enabled(bool value) { Base::setEnabled(value); }
  std::string ToolTipText() const { return Base::toolTip().toStdString(); }
  void ToolTipText(const std::string& text) { Base::setToolTip(QString::fromStdString(text)); }
  int HelpContextID() const { return Base::property(kHelpContextProperty).toInt(); }
  void HelpContextID(int id) { Base::setProperty(kHelpContextProperty, id); }
  int Index() const {
    const QVariant v = Base::property(kIndexProperty);
    return v.isValid() ? v.toInt() : -1;
  }

 protected:
  // The events of the control, raised by the adapter as its signals.
  virtual void relayGotFocus() {}
  virtual void relayLostFocus() {}
  virtual void relayKeyDown(int& KeyCode, int& Shift) { (void)KeyCode, (void)Shift; }
  virtual void relayKeyPress(int& KeyAscii) { (void)KeyAscii; }
  virtual void relayKeyUp(int& KeyCode, int& Shift) { (void)KeyCode, (void)Shift; }
  virtual void relayValidate(bool& Cancel) { (void)Cancel; }

  void focusInEvent(QFocusEvent* event) override {
    Base::focusInEvent(event);
    relayGotFocus();
  }
  void focusOutEvent(QFocusEvent* event) override {
    Base::focusOutEvent(event);
    // Validation is for a move to another control of the program, not for
    // a menu or another window taking the focus for a while.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason ||
        reason == Qt::ShortcutFocusReason) {
      bool cancel = false;
      relayValidate(cancel);
      if (cancel) {
        QPointer<QWidget> self(this);
        QMetaObject::invokeMethod(
            this, [self] { if (self) self->setFocus(Qt::OtherFocusReason); },
            Qt::QueuedConnection);
        return;
      }
    }
    relayLostFocus();
  }
  void keyPressEvent(QKeyEvent* event) override {
    int code = vbKeyCode(event->key());
    int shift = vbShiftState(event->modifiers());
    const int original = code;
    relayKeyDown(code, shift);
    if (original != 0 && code == 0) return event->accept();
    int ascii = vbKeyAscii(*event);
    if (ascii != 0) {
      const int typed = ascii;
      relayKeyPress(ascii);
      if (ascii == 0) return event->accept();
      if (ascii != typed) {
        QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(),
                           QString(QChar(ascii)));
        return Base::keyPressEvent(&replaced);
      }
    }
    Base::keyPressEvent(event);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    int code = vbKeyCode(event->key());
    int shift = vbShiftState(event->modifiers());
    const int original = code;
    relayKeyUp(code, shift);
    if (original != 0 && code == 0) return event->accept();
    Base::keyReleaseEvent(event);
  }

 private:
  // The twips set, while the widget is still where they put it; otherwise
  // the widget's pixels in twips.
  static int twips(int set, int pixels, bool x) {
    if (set != kUnset && (x ? Screen::toPixelsX(set) : Screen::toPixelsY(set)) == pixels) return set;
    return x ? Screen::toTwipsX(pixels) : Screen::toTwipsY(pixels);
  }
  static constexpr int kUnset = INT_MIN;
  int left_ = kUnset, top_ = kUnset, width_ = kUnset, height_ = kUnset;
  Qt::FocusPolicy tabPolicy_ = Qt::StrongFocus;
};

}  // namespace keld::app::controls
