#pragma once
// The form life cycle the program's windows rely on, over QWidget:
//   Load      runs Form_Load once and enters the form into Forms;
//   Show      loads when needed, then shows modeless, or modal (returns when
//             the form is hidden or unloaded);
//   Hide      hides without unloading;
//   Unload    QueryUnload(Cancel, UnloadMode), then Form_Unload(Cancel);
//             either may cancel; then the form is hidden and leaves Forms,
//             and a Form deletes the controls its Form_Load made, so that
//             the next Load makes them anew.
// Show keeps the window on the screen (a child window inside the frame's
// work area), fitting it to the screen where it is larger.
// UnloadMode is 0 when the user closes the form, above 0 when the program
// (1) or the system does. Positions and sizes are in twips (Screen).
// MdiForm is the multiple-document frame; a Form added to it lives in its
// QMdiArea.

#include <QMainWindow>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QEventLoop;

namespace keld::app::controls {

inline constexpr int vbFormControlMenu = 0;  // the user closed the form
inline constexpr int vbFormCode = 1;         // the program unloads it
inline constexpr int vbAppWindows = 2;       // the system ends the session
inline constexpr int vbModeless = 0;
inline constexpr int vbModal = 1;
inline constexpr int vbNormal = 0;
inline constexpr int vbMinimized = 1;
inline constexpr int vbMaximized = 2;

// The life cycle and placement both kinds of form share. The form's widget
// enters Forms; the placement is that of the window that holds it.
class FormLifeCycle {
 public:
  virtual ~FormLifeCycle() = default;

  void Load();
  // Returns false when QueryUnload or Form_Unload cancelled.
  bool Unload(int unloadMode = vbFormCode);
  bool Loaded() const { return loaded_; }

  std::string Caption() const;
  void Caption(const std::string& text);
  std::string Tag;
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void Left(int twips);
  void Top(int twips);
  void Width(int twips);
  void Height(int twips);
  void Move(int left, int top, int width, int height);
  // The outer rectangle (frame included) is what the placement sets and
  // reads, mapped or not, framed or not: before the window manager has
  // framed a window its frame is unknown, so the rectangle set is kept and
  // read back, and laid on the window again once the frame is known. A
  // dialog keeps its client area then, the size its controls are laid out
  // for, and its outer rectangle grows by the frame about its centre (kept
  // on the screen).
  int WindowState() const;
  void WindowState(int state);
  // Moves the window onto the screen, and fits it to the screen where it is
  // larger; a child window of the frame into the frame's work area, or,
  // where it is larger than the work area, to the area's top or left edge
  // (the area scrolls to the rest). Show does so before it shows the
  // window.
  void keepOnScreen();

 protected:
  // The form's handlers; the defaults do nothing.
  virtual void Form_Load() {}
  virtual void QueryUnload(int& Cancel, int UnloadMode) { (void)Cancel, (void)UnloadMode; }
  virtual void Form_Unload(int& Cancel) { (void)Cancel; }
  // The user's close: accepted when the form unloads (unload mode 0).
  void closing(QCloseEvent* event);
  // Around Form_Load and after an unload: what a kind of form keeps of its
  // load.
  virtual void loadStarting() {}
  virtual void loadEnded() {}
  virtual void unloaded() {}

 private:
  // The form's own widget, the window placed on the screen, and the hiding
  // of an unload.
  virtual QWidget* widget() = 0;
  virtual const QWidget* widget() const = 0;
  virtual QWidget* placed() = 0;
  virtual const QWidget* placed() const = 0;
  virtual void hideUnloaded() = 0;
  // The outer rectangle set on a top-level window, pixels, while it is
  // still the window's (nobody else has moved or sized it since).
  QRect outerRect() const;
  void setOuterRect(const QRect& outer);
  void framePlacement() const;
  bool loaded_ = false;
  bool unloading_ = false;
  mutable bool outerSet_ = false, frameLaid_ = false;
  mutable QRect outer_;
  mutable QSize clientSet_;
  mutable QPoint posSet_;
  std::unique_ptr<QObject> frameWatch_;
};

class Form : public QWidget, public FormLifeCycle {
  Q_OBJECT
 public:
  explicit Form(QWidget* parent = nullptr);
  ~Form() override;

  void Show(int modal = vbModeless);
  void Hide();
  bool Enabled() const { return isEnabled(); }
  void Enabled(bool value) { setEnabled(value); }
  bool Visible() const;
  void Visible(bool value);
  // The background colour, 0xBBGGRR; the window's palette colour until set.
  std::uint32_t BackColor() const;
  void BackColor(std::uint32_t colour);
  // 0 brings the form in front of its sibling windows, 1 puts it behind them
  // (in an MdiForm: the bottom of the area's stacking order).
  void ZOrder(int position = 0);
  // Makes the form the active window: in an MdiForm its sub-window comes
  // in front of the others and becomes the area's active one.
  void SetFocus();
  // Repaints the form and its controls at once.
  void Refresh();

  // Gives the form's client area that size in pixels: a top-level window
  // its inner size, a child window of the frame the size with its frame and
  // title bar around it.
  void ClientSize(QSize pixels);

  // The sub-window that holds the form in an MdiForm, or null.
  QMdiSubWindow* subWindow() const { return subWindow_; }
  void setSubWindow(QMdiSubWindow* w);
  // The form is the active one: the frame's active child, or the active
  // top-level window.
  bool active() const { return active_; }

 protected:
  // Activate: the form became the frame's active child (a top-level form:
  // the active window). Deactivate: another child, or another of the
  // program's windows, became active; a box of the program, a menu or
  // another program taking the focus for a while neither deactivates nor
  // reactivates the form. LostFocus: the focus went from the form to another
  // of the program's windows (not to a box, menu or popup). Resize: the
  // form's size changed, and each time the form is shown.
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  virtual void Form_LostFocus() {}
  virtual void Form_Resize() {}
  void closeEvent(QCloseEvent* event) override { closing(event); }
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QWidget* widget() override { return this; }
  const QWidget* widget() const override { return this; }
  QWidget* placed() override;
  const QWidget* placed() const override;
  void hideUnloaded() override { Hide(); }
  void loadStarting() override;
  void loadEnded() override;
  void unloaded() override;
  void activate(bool on);
  void focusMoved(QWidget* old, QWidget* now);
  QMdiSubWindow* subWindow_ = nullptr;
  QEventLoop* modalLoop_ = nullptr;
  bool active_ = false;
  QMetaObject::Connection areaWatch_;
  QMetaObject::Connection focusWatch_;
  // The controls that were there before the load, and those it made.
  std::vector<QPointer<QWidget>> beforeLoad_, madeByLoad_;
};

// The multiple-document frame: a main window around a QMdiArea, with the
// life cycle of a Form (Load once, Show modeless, Unload through QueryUnload
// and Form_Unload, the user's close as unload mode 0) and its placement in
// twips. The frame enters Forms when it loads, first as the program's main
// window does.
class MdiForm : public QMainWindow, public FormLifeCycle {
  Q_OBJECT
 public:
  explicit MdiForm(QWidget* parent = nullptr);
  ~MdiForm() override;
  QMdiArea* area() const { return area_; }
  // Puts a form into the area (before its Show).
  void addChild(Form* form);
  // Arranges the area's windows (3: the icons of the minimised ones).
  void Arrange(int arrangement);
  int ScaleHeight() const;

  void Show();
  void Hide() { hide(); }

 protected:
  void closeEvent(QCloseEvent* event) override { closing(event); }

 private:
  QWidget* widget() override { return this; }
  const QWidget* widget() const override { return this; }
  QWidget* placed() override { return this; }
  const QWidget* placed() const override { return this; }
  void hideUnloaded() override { hide(); }
  QMdiArea* area_;
};

// The program's collection of loaded forms in load order; index 0 is the main
// window, which the shell enters first.
class Forms {
 public:
  static int Count();
  static QWidget* Item(int index);
  static void add(QWidget* form);
  static void remove(QWidget* form);
  static void clear();
};

// Lets the pending events run.
void DoEvents();

}  // namespace keld::app::controls
