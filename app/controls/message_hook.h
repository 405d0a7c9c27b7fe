#pragma once
// The message-hook control of the sizable windows: it watches a target
// window (hWnd) and raises one Message event, with the message's number and
// two parameters, for each of the window messages switched on by number
// (Subscribe). Three messages exist on this platform:
//   WM_GETMINMAXINFO (0x24)   the window asks for its minimum and maximum
//                             tracking size: lParam names a size record the
//                             handler fills with SetLimits; the hook then
//                             holds the window's outer size at or above the
//                             record's minimum tracking size (pixels). Asked
//                             when the window is shown or re-framed, at the
//                             start of each move or size loop and when the
//                             message is switched on.
//   WM_ENTERSIZEMOVE (0x231)  the user starts moving or sizing the window;
//   WM_EXITSIZEMOVE (0x232)   the user has ended it.
// An MDI child's move or size loop is a press of the mouse on its frame or
// title bar and the release of that press. A top-level window is framed by
// the window manager, which keeps its frame's drag to itself: the loop starts
// at the first move or size of the shown window and ends when the window has
// stayed put for the settling time. A window that is the MDI child's widget
// is hooked on its sub-window, also when it moves into one after hWnd.

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <set>

class QTimer;
class QWidget;

namespace keld::app::controls {

inline constexpr std::int32_t WM_GETMINMAXINFO = 0x24;
inline constexpr std::int32_t WM_ENTERSIZEMOVE = 0x231;
inline constexpr std::int32_t WM_EXITSIZEMOVE = 0x232;

// The size record of a minimum and maximum size query: five point pairs of
// 32-bit integers, in pixels.
struct PointL {
  std::int32_t x = 0, y = 0;
};
struct MinMaxInfo {
  PointL ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

// Writes info into the size record of the query in hand, whose second
// message parameter is lParam. Returns false, writing nothing, when lParam
// names no query in hand (a stale or made-up parameter).
bool SetLimits(std::intptr_t lParam, const MinMaxInfo& info);

class MessageHook : public QObject {
  Q_OBJECT
 public:
  explicit MessageHook(QObject* parent = nullptr, int settleMs = 200);
  ~MessageHook() override;

  QWidget* hWnd() const { return target_; }
  void hWnd(QWidget* window);
  bool Subscribed(std::int32_t msg) const { return subscribed_.count(msg) > 0; }
  void Subscribe(std::int32_t msg, bool on = true);

  // A move or size loop is going on.
  bool sizing() const { return sizing_; }
  // The window whose frame is watched and limited: the target's MDI
  // sub-window, or the target's own top-level window.
  QWidget* outerWindow() const;

 signals:
  // result is the message's answer; no message of this platform reads it.
  void Message(std::int32_t msg, std::intptr_t wParam, std::intptr_t lParam,
               std::int32_t& result);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watch();
  void queryLimits();
  void enterLoop();
  void exitLoop();
  void raise(std::int32_t msg, std::intptr_t wParam, std::intptr_t lParam);
  QPointer<QWidget> target_;
  QPointer<QWidget> watched_;
  QTimer* settle_;
  std::set<std::int32_t> subscribed_;
  bool sizing_ = false;
  bool pressed_ = false;
  bool applying_ = false;
};

// The size-limit hook `mhSizeLim` of a window: a hook on `window` that passes
// the start and end of the user's sizing and, with `sizeQuery`, the size query
// (WM_GETMINMAXINFO) to `handler` with the message's number and its second
// parameter. The window owns it; its unload deletes it.
MessageHook* makeSizeLimitHook(QWidget* window,
                               std::function<void(std::int32_t msg, std::intptr_t lParam)> handler,
                               bool sizeQuery = true);

}  // namespace keld::app::controls
