#pragma once
// The vertical scroll bar of the forms: Min is the value at the top, Max the
// value at the bottom, and Min may lie above Max (a bar from 300 at the top
// to 0 at the bottom, whose up arrow makes the value larger). Value is held
// to the range between them; Change is raised whenever Value changes, by the
// user or by the program.

#include <QScrollBar>

#include "app/controls/control_base.h"

namespace keld::app::controls {

class VScrollBar : public Control<QScrollBar> {
  Q_OBJECT
 public:
  explicit VScrollBar(QWidget* parent = nullptr);
  int Min() const { return min_; }
  void Min(int value);
  int Max() const { return max_; }
  void Max(int value);
  int Value() const;
  void Value(int value);
  int SmallChange() const { return singleStep(); }
  void SmallChange(int value) { setSingleStep(value); }
  int LargeChange() const { return pageStep(); }
  void LargeChange(int value) { setPageStep(value); }

 signals:
  void Change();

 private:
  void applyRange();
  int min_ = 0, max_ = 32767;
};

}  // namespace keld::app::controls
