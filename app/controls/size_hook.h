#pragma once
// The minimum-size and end-of-resize hook of a sizable window: a minimum
// tracking size of the window's outer rectangle in twips, and, instead of a
// storm of resizes while the user drags a border, one SizeStart at the first
// change of the window's size or place and one SizeEnd when it has stayed
// the same for the settling time.

#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

namespace keld::app::controls {

class SizeHook : public QObject {
  Q_OBJECT
 public:
  explicit SizeHook(QWidget* window, int settleMs = 200);
  int MinWidth() const { return minWidth_; }
  void MinWidth(int twips);
  int MinHeight() const { return minHeight_; }
  void MinHeight(int twips);
  // A size or move is going on.
  bool sizing() const { return sizing_; }

 signals:
  void SizeStart();
  void SizeEnd();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyMinimum();
  QPointer<QWidget> window_;
  QTimer* settle_;
  int minWidth_ = 0, minHeight_ = 0;
  bool sizing_ = false;
};

}  // namespace keld::app::controls
