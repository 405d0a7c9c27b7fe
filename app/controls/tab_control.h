#pragma once
// The tab control of the tabbed forms over QTabWidget: Tabs tabs, numbered
// from 0, each with a page that holds its controls; Tab is the current tab
// (setting it shows that tab and raises Click with the tab left); a caption,
// an enabled and a visible state per tab (a disabled tab is greyed; the
// current tab stays current when it is disabled); the strip's side (TabOrientation:
// 0 top, 1 bottom, 2 left, 3 right) and height (TabHeight, twips). The
// strip's focus (GotFocus, not that of a window's activation or a popup) and
// its keys (KeyDown, where KeyCode set to 0 swallows the key; KeyPress for a
// typed character) are the control's events.

#include <QTabBar>
#include <QTabWidget>
#include <string>

#include "app/controls/control_base.h"

namespace keld::app::controls {

inline constexpr int ssTabOrientationTop = 0, ssTabOrientationBottom = 1,
                     ssTabOrientationLeft = 2, ssTabOrientationRight = 3;

class TabControl : public Control<QTabWidget> {
  Q_OBJECT
 public:
  explicit TabControl(QWidget* parent = nullptr);

  // Setting the count adds empty pages ("Tab n" captions) or removes the last.
  int Tabs() const { return count(); }
  void Tabs(int count);
  int Tab() const { return currentIndex(); }
  void Tab(int tab);
  std::string TabCaption(int tab) const;
  void TabCaption(int tab, const std::string& caption);
  bool TabEnabled(int tab) const;
  void TabEnabled(int tab, bool enabled);
  bool TabVisible(int tab) const;
  void TabVisible(int tab, bool visible);
  int TabOrientation() const;
  void TabOrientation(int orientation);
  // The height of the strip's tabs, twips (0: the style's own).
  int TabHeight() const;
  void TabHeight(int twips);
  // The page of a tab, the parent of its controls.
  QWidget* page(int tab) const;

 signals:
  void Click(int PreviousTab);
  void GotFocus();
  void KeyDown(int& KeyCode, int& Shift);
  void KeyPress(int& KeyAscii);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void check(int tab) const;
  int previous_ = -1;
  bool keepCurrent_ = false;
};

}  // namespace keld::app::controls
