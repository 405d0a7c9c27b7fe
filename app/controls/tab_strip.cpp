#include "app/controls/tab_strip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <algorithm>

namespace keld::app::controls {

TabStrip::TabStrip(QWidget* parent) : Control<QWidget>(parent) {
  setFocusPolicy(Qt::StrongFocus);
  tabs_.resize(1);
}

void TabStrip::Tabs(int count) {
  tabs_.resize(static_cast<std::size_t>(std::max(1, count)));
  if (current_ >= Tabs()) current_ = Tabs() - 1;
  update();
}

void TabStrip::Tab(int tab) {
  if (tab < 0 || tab >= Tabs()) return;
  const int previous = current_;
  current_ = tab;
  update();
  emit Click(previous);
}

void TabStrip::TabsPerRow(int count) {
  perRow_ = std::max(1, count);
  update();
}

void TabStrip::TabHeight(int twips) {
  tabHeight_ = std::max(1, twips);
  update();
}

std::string TabStrip::TabCaption(int tab) const {
  return tab >= 0 && tab < Tabs() ? tabs_[static_cast<std::size_t>(tab)].caption : std::string();
}

void TabStrip::TabCaption(int tab, const std::string& caption) {
  if (tab < 0 || tab >= Tabs()) return;
  tabs_[static_cast<std::size_t>(tab)].caption = caption;
  update();
}

bool TabStrip::TabVisible(int tab) const {
  return tab >= 0 && tab < Tabs() && tabs_[static_cast<std::size_t>(tab)].visible;
}

void TabStrip::TabVisible(int tab, bool visible) {
  if (tab < 0 || tab >= Tabs()) return;
  tabs_[static_cast<std::size_t>(tab)].visible = visible;
  update();
}

int TabStrip::Rows() const {
  int shown = 0;
  for (const TabEntry& t : tabs_) shown += t.visible;
  return std::max(1, (shown + perRow_ - 1) / perRow_);
}

QRect TabStrip::tabRect(int tab) const {
  if (!TabVisible(tab)) return {};
  int place = 0;
  for (int i = 0; i < tab; ++i) place += tabs_[static_cast<std::size_t>(i)].visible;
  const int h = Screen::toPixelsY(tabHeight_);
  const int w = width() / perRow_;
  return QRect((place % perRow_) * w, (place / perRow_) * h, w, h);
}

void TabStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QPalette pal = palette();
  const int h = Screen::toPixelsY(tabHeight_);
  // The body below the rows, where the panel stands.
  const QRect body(0, Rows() * h, width() - 1, height() - Rows() * h - 1);
  p.setPen(pal.color(QPalette::Dark));
  p.setBrush(pal.color(QPalette::Window));
  p.drawRect(body);
  for (int i = 0; i < Tabs(); ++i) {
    const QRect r = tabRect(i);
    if (r.isEmpty()) continue;
    const bool chosen = i == current_;
    QRect shape = r.adjusted(1, chosen ? 0 : 2, -1, 0);
    p.setBrush(chosen ? pal.color(QPalette::Window) : pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(shape);
    QFont f = font();
    f.setBold(chosen);
    p.setFont(f);
    p.setPen(pal.color(QPalette::WindowText));
    p.drawText(shape, Qt::AlignCenter, QString::fromStdString(tabs_[static_cast<std::size_t>(i)].caption));
    if (chosen && hasFocus()) {
      QStyleOptionFocusRect o;
      o.initFrom(this);
      o.rect = shape.adjusted(3, 3, -3, -3);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
  }
}

void TabStrip::mousePressEvent(QMouseEvent* event) {
  for (int i = 0; i < Tabs(); ++i)
    if (tabRect(i).contains(event->position().toPoint())) {
      setFocus(Qt::MouseFocusReason);
      if (i != current_) Tab(i);
      return;
    }
  Control<QWidget>::mousePressEvent(event);
}

void TabStrip::keyPressEvent(QKeyEvent* event) {
  int code = vbKeyCode(event->key());
  int shift = vbShiftState(event->modifiers());
  const int original = code;
  emit KeyDown(code, shift);
  if (original != 0 && code == 0) return event->accept();
  auto step = [&](int direction) {
    for (int t = current_ + direction; t >= 0 && t < Tabs(); t += direction)
      if (TabVisible(t)) return Tab(t);
  };
  if (event->key() == Qt::Key_Left) step(-1);
  else if (event->key() == Qt::Key_Right) step(1);
  else QWidget::keyPressEvent(event);
}

PanelFrame::PanelFrame(QWidget* parent) : Control<QFrame>(parent) {
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Raised);
}

void PanelFrame::ZOrder(int position) {
  if (position == 0) raise();
  else lower();
}

}  // namespace keld::app::controls
