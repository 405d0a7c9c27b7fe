#include "app/controls/scroll_bar.h"

#include <algorithm>
#include <cstdlib>

namespace keld::app::controls {

// Qt's bar runs from its minimum at the top; the bar's own position q counts
// from Min towards Max: Value = Min + q, or Min - q when Min lies above Max.
VScrollBar::VScrollBar(QWidget* parent) : Control<QScrollBar>(Qt::Vertical, parent) {
  applyRange();
  connect(this, &QScrollBar::valueChanged, this, [this] { emit Change(); });
}

void VScrollBar::applyRange() {
  const QSignalBlocker block(this);
  const int span = std::abs(max_ - min_);
  setRange(0, span);
}

void VScrollBar::Min(int value) {
  const int v = Value();
  min_ = value;
  applyRange();
  Value(v);
}

void VScrollBar::Max(int value) {
  const int v = Value();
  max_ = value;
  applyRange();
  Value(v);
}

int VScrollBar::Value() const {
  return max_ >= min_ ? min_ + QScrollBar::value() : min_ - QScrollBar::value();
}

void VScrollBar::Value(int value) {
  const int low = std::min(min_, max_), high = std::max(min_, max_);
  const int v = std::clamp(value, low, high);
  setValue(max_ >= min_ ? v - min_ : min_ - v);
}

}  // namespace keld::app::controls
