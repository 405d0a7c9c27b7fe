/*
 * Watches a window through an event filter, turning its resizes and moves into one SizeStart and
 * one SizeEnd, and keeps its minimum size in step with its frame. The first change sets sizing_,
 * and the single-shot timer clears it.
 */
#include "app/controls/size_hook.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "app/controls/screen.h"

namespace keld::app::controls {

SizeHook::SizeHook(QWidget* window, int settleMs)
    : QObject(window), window_(window), settle_(new QTimer(this)) {
  settle_->setSingleShot(true);
  settle_->setInterval(settleMs);
  connect(settle_, &QTimer::timeout, this, [this] {
    sizing_ = false;
    emit SizeEnd();
  });
  window->installEventFilter(this);
}

void SizeHook::MinWidth(int twips) {
  minWidth_ = std::max(0, twips);
  applyMinimum();
}

void SizeHook::MinHeight(int twips) {
  minHeight_ = std::max(0, twips);
  applyMinimum();
}

void SizeHook::applyMinimum() {
  if (!window_) return;
  // The limit is that of the outer rectangle; Qt's minimum is the client
  // area's, smaller by the frame.
  const int frameW = window_->frameGeometry().width() - window_->width();
  // Before the window is shown the frame may still measure zero; eventFilter therefore applies the
  // minimum again on Show.
  const int frameH = window_->frameGeometry().height() - window_->height();
  window_->setMinimumSize(std::max(0, Screen::toPixelsX(minWidth_) - frameW),
                          std::max(0, Screen::toPixelsY(minHeight_) - frameH));
}

bool SizeHook::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && window_->isVisible()) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
      if (!sizing_) {
        sizing_ = true;
        emit SizeStart();
      }
      // Starting a running timer begins its interval anew, so SizeEnd waits until settleMs pass
      // without a change.
      settle_->start();
    } else if (event->type() == QEvent::Show) {
      applyMinimum();  // the frame is known now
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace keld::app::controls
