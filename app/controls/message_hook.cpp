/*
 * Turns Qt events of a target window and of its outer window into numbered messages. An event
 * filter sees showing, re-parenting, frame presses, moves and resizes; these lead to a limits
 * query or to the start or end of a sizing loop, and raise passes on the subscribed messages. A
 * limits query lends the handler a record on the stack, which SetLimits finds by its address, and
 * then applies the minimum to the outer window. Handlers may delete the hook while a message is
 * raised, so code that goes on using members afterwards checks a QPointer first.
 */
#include "app/controls/message_hook.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace keld::app::controls {

namespace {

// The size records of the queries in hand (nested when a handler's work
// asks again); SetLimits writes only into one of them.
struct Query {
  MinMaxInfo info;
  bool written = false;
};
std::vector<Query*>& queries() {
  static std::vector<Query*> inHand;
  return inHand;
}

}  // namespace

// The parameter is only compared with the addresses of the records in hand and is not
// dereferenced, so a stale value matches nothing unless a current record has the same address.
bool SetLimits(std::intptr_t lParam, const MinMaxInfo& info) {
  for (Query* query : queries()) {
    if (reinterpret_cast<std::intptr_t>(&query->info) == lParam) {
      query->info = info;
      query->written = true;
      return true;
    }
  }
  return false;
}

MessageHook::MessageHook(QObject* parent, int settleMs)
    : QObject(parent), settle_(new QTimer(this)) {
  settle_->setSingleShot(true);
  settle_->setInterval(settleMs);
  // Each move or resize of a top-level window restarts this single-shot timer, so it fires only
  // after a pause of settleMs; with 200, events at 0, 150 and 300 ms end the loop at about 500 ms.
  connect(settle_, &QTimer::timeout, this, [this] {
    if (sizing_) exitLoop();
  });
}

MessageHook::~MessageHook() {
  if (watched_) watched_->removeEventFilter(this);
  if (target_) target_->removeEventFilter(this);
}

// Changing the target drops a loop in progress without raising WM_EXITSIZEMOVE. Null detaches the
// hook.
void MessageHook::hWnd(QWidget* window) {
  if (watched_) watched_->removeEventFilter(this);
  if (target_) target_->removeEventFilter(this);
  watched_ = nullptr;
  target_ = window;
  sizing_ = pressed_ = false;
  settle_->stop();
  if (target_) target_->installEventFilter(this);
  watch();
  if (target_ && target_->isVisible()) queryLimits();
}

void MessageHook::Subscribe(std::int32_t msg, bool on) {
  if (on) {
    const bool added = subscribed_.insert(msg).second;
    // Only a new subscription asks at once; repeating it does nothing. A hidden window is asked
    // when its Show event comes.
    if (added && msg == WM_GETMINMAXINFO && target_ && target_->isVisible()) queryLimits();
  } else {
    subscribed_.erase(msg);
  }
}

QWidget* MessageHook::outerWindow() const {
  if (!target_) return nullptr;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(target_->parentWidget())) return sub;
  return target_->window();
}

void MessageHook::watch() {
  QWidget* outer = outerWindow();
  if (outer == watched_) return;
  // When the outer window is the target itself, the filter set by hWnd serves both roles and must
  // stay, or later parent changes would go unnoticed.
  if (watched_ && watched_ != target_) watched_->removeEventFilter(this);
  watched_ = outer;
  if (watched_ && watched_ != target_) watched_->installEventFilter(this);
}

void MessageHook::raise(std::int32_t msg, std::intptr_t wParam, std::intptr_t lParam) {
  if (!Subscribed(msg)) return;
  std::int32_t result = 0;
  emit Message(msg, wParam, lParam, result);
}

void MessageHook::queryLimits() {
  if (!Subscribed(WM_GETMINMAXINFO) || !watched_) return;
  Query query;
  queries().push_back(&query);
  QPointer<MessageHook> self(this);
  raise(WM_GETMINMAXINFO, 0, reinterpret_cast<std::intptr_t>(&query.info));
  // The list is static, so the record can be taken out even if the handler deleted the hook. It
  // must go before this function returns, as it points into this stack frame.
  queries().erase(std::find(queries().begin(), queries().end(), &query));
  if (!self || !watched_ || !query.written) return;
  const QSize outer(std::max(0, query.info.ptMinTrackSize.x),
                    std::max(0, query.info.ptMinTrackSize.y));
  // Raising the minimum can resize the window; the flag keeps eventFilter from taking that for the
  // user's sizing.
  applying_ = true;
  if (qobject_cast<QMdiSubWindow*>(watched_.data())) {
    // The sub-window is the child's outer rectangle.
    watched_->setMinimumSize(outer);
  } else {
    // Qt's minimum is the client area's, smaller by the frame.
    const int frameW = watched_->frameGeometry().width() - watched_->width();
    const int frameH = watched_->frameGeometry().height() - watched_->height();
    watched_->setMinimumSize(std::max(0, outer.width() - frameW),
                             std::max(0, outer.height() - frameH));
  }
  applying_ = false;
}

void MessageHook::enterLoop() {
  // Set before the handlers run, so that a move or resize they cause does not start a second loop.
  sizing_ = true;
  QPointer<MessageHook> self(this);
  queryLimits();
  if (self) raise(WM_ENTERSIZEMOVE, 0, 0);
}

void MessageHook::exitLoop() {
  sizing_ = false;
  raise(WM_EXITSIZEMOVE, 0, 0);
}

bool MessageHook::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The target may have moved into or out of an MDI sub-window, so the outer window is found again
  // and its limits are asked anew.
  if (watched == target_ && type == QEvent::ParentChange) {
    watch();
    if (target_->isVisible()) queryLimits();
    return false;
  }
  if (watched != watched_ || !watched_) return false;
  if (type == QEvent::Show) {
    queryLimits();  // the frame is known now
    return false;
  }
  if (auto* sub = qobject_cast<QMdiSubWindow*>(watched_.data())) {
    // The sub-window gets the presses that no child takes: those on its
    // frame and title bar.
    if (type == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QWidget* contents = sub->widget();
      const bool onContents =
          contents && contents->geometry().contains(mouse->position().toPoint());
      if (mouse->button() == Qt::LeftButton && !onContents && !pressed_) {
        pressed_ = true;
        enterLoop();
      }
    } else if (type == QEvent::MouseButtonRelease && pressed_) {
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pressed_ = false;
        exitLoop();
      }
    }
    return false;
  }
  if ((type == QEvent::Resize || type == QEvent::Move) && watched_->isVisible() && !applying_) {
    if (!sizing_) {
      QPointer<MessageHook> self(this);
      enterLoop();
      if (!self) return false;
    }
    settle_->start();
  }
  return false;
}

MessageHook* makeSizeLimitHook(QWidget* window,
                               std::function<void(std::int32_t msg, std::intptr_t lParam)> handler,
                               bool sizeQuery) {
  auto* hook = new MessageHook(window);
  hook->setObjectName("mhSizeLim");
  QObject::connect(hook, &MessageHook::Message, window,
                   [handler = std::move(handler)](std::int32_t msg, std::intptr_t, std::intptr_t lParam,
                                                  std::int32_t&) { handler(msg, lParam); });
  // The handler is connected before anything is subscribed, so the first query, raised inside
  // Subscribe for a visible window, already reaches it.
  hook->hWnd(window);
  if (sizeQuery) hook->Subscribe(WM_GETMINMAXINFO);
  hook->Subscribe(WM_ENTERSIZEMOVE);
  hook->Subscribe(WM_EXITSIZEMOVE);
  return hook;
}

}  // namespace keld::app::controls
