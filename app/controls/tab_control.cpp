#include "app/controls/tab_control.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <stdexcept>

namespace keld::app::controls {

namespace {

// A tab bar whose tabs take a set height.
class StripBar : public QTabBar {
 public:
  using QTabBar::QTabBar;
  int height_ = 0;
  QSize hint(int index) const { return tabSizeHint(index); }

 protected:
  QSize tabSizeHint(int index) const override {
    QSize size = QTabBar::tabSizeHint(index);
    if (height_ <= 0) return size;
    const bool vertical = shape() == QTabBar::RoundedWest || shape() == QTabBar::RoundedEast;
    if (vertical)
      size.setWidth(height_);
    else
      size.setHeight(height_);
    return size;
  }
};

}  // namespace

TabControl::TabControl(QWidget* parent) : Control<QTabWidget>(parent) {
  setTabBar(new StripBar(this));
  tabBar()->installEventFilter(this);
  connect(this, &QTabWidget::currentChanged, this, [this](int tab) {
    if (keepCurrent_) return;
    const int previous = previous_;
    previous_ = tab;
    if (previous >= 0 && tab >= 0 && previous != tab) emit Click(previous);
  });
}

bool TabControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tabBar()) {
    if (event->type() == QEvent::FocusIn) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
          reason != Qt::MenuBarFocusReason)
        emit GotFocus();
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      int code = vbKeyCode(key->key());
      int shift = vbShiftState(key->modifiers());
      const int original = code;
      emit KeyDown(code, shift);
      if (original != 0 && code == 0) return true;
      int ascii = vbKeyAscii(*key);
      if (ascii != 0) {
        emit KeyPress(ascii);
        if (ascii == 0) return true;
      }
    }
  }
  return Control<QTabWidget>::eventFilter(watched, event);
}

void TabControl::check(int tab) const {
  if (tab < 0 || tab >= count())
    throw std::out_of_range("tab " + std::to_string(tab) + " outside the tabs");
}

void TabControl::Tabs(int n) {
  n = std::max(1, n);
  while (count() < n)
    addTab(new QWidget(), QString("Tab %1").arg(count()));
  while (count() > n) {
    QWidget* last = widget(count() - 1);
    removeTab(count() - 1);
    delete last;
  }
}

void TabControl::Tab(int tab) {
  check(tab);
  setCurrentIndex(tab);
}

std::string TabControl::TabCaption(int tab) const {
  check(tab);
  return tabText(tab).toStdString();
}

void TabControl::TabCaption(int tab, const std::string& caption) {
  check(tab);
  setTabText(tab, QString::fromStdString(caption));
}

bool TabControl::TabEnabled(int tab) const {
  check(tab);
  return isTabEnabled(tab);
}

void TabControl::TabEnabled(int tab, bool enabled) {
  check(tab);
  // Disabling the current tab leaves it current (the strip would move on).
  const int current = currentIndex();
  keepCurrent_ = true;
  setTabEnabled(tab, enabled);
  if (currentIndex() != current) setCurrentIndex(current);
  keepCurrent_ = false;
}

bool TabControl::TabVisible(int tab) const {
  check(tab);
  return isTabVisible(tab);
}

void TabControl::TabVisible(int tab, bool visible) {
  check(tab);
  setTabVisible(tab, visible);
}

int TabControl::TabOrientation() const {
  switch (tabPosition()) {
  case QTabWidget::South: return ssTabOrientationBottom;
  case QTabWidget::West: return ssTabOrientationLeft;
  case QTabWidget::East: return ssTabOrientationRight;
  default: return ssTabOrientationTop;
  }
}

void TabControl::TabOrientation(int orientation) {
  switch (orientation) {
  case ssTabOrientationBottom: setTabPosition(QTabWidget::South); break;
  case ssTabOrientationLeft: setTabPosition(QTabWidget::West); break;
  case ssTabOrientationRight: setTabPosition(QTabWidget::East); break;
  default: setTabPosition(QTabWidget::North); break;
  }
}

int TabControl::TabHeight() const {
  auto* bar = static_cast<const StripBar*>(tabBar());
  if (bar->height_ > 0) return Screen::toTwipsY(bar->height_);
  return Screen::toTwipsY(count() > 0 ? bar->hint(0).height() : 0);
}

void TabControl::TabHeight(int twips) {
  auto* bar = static_cast<StripBar*>(tabBar());
  bar->height_ = twips > 0 ? Screen::toPixelsY(twips) : 0;
  // The bar measures its tabs again.
  const QString text = count() > 0 ? tabText(0) : QString();
  if (count() > 0) setTabText(0, text + " "), setTabText(0, text);
  bar->updateGeometry();
  updateGeometry();
}

QWidget* TabControl::page(int tab) const {
  check(tab);
  return widget(tab);
}

}  // namespace keld::app::controls
