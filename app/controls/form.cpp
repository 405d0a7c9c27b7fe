#include "app/controls/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLayout>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMargins>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "app/controls/screen.h"

namespace keld::app::controls {

namespace {
std::vector<QWidget*>& loadedForms() {
  static std::vector<QWidget*> forms;
  return forms;
}
}  // namespace

int Forms::Count() { return static_cast<int>(loadedForms().size()); }
QWidget* Forms::Item(int index) {
  if (index < 0 || index >= Count())
    throw std::out_of_range("form index " + std::to_string(index) + " outside the loaded forms");
  return loadedForms()[static_cast<std::size_t>(index)];
}
void Forms::add(QWidget* form) {
  auto& v = loadedForms();
  if (std::find(v.begin(), v.end(), form) == v.end()) v.push_back(form);
}
void Forms::remove(QWidget* form) {
  auto& v = loadedForms();
  v.erase(std::remove(v.begin(), v.end(), form), v.end());
}
void Forms::clear() { loadedForms().clear(); }

void DoEvents() { QApplication::processEvents(QEventLoop::AllEvents); }

Form::Form(QWidget* parent) : QWidget(parent) {
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                        [this](QWidget* old, QWidget* now) { focusMoved(old, now); });
}

namespace {

// A box, a menu or a popup of the program holds the focus for a while; the
// window under it stays the active one.
bool passingFocus(const QWidget* now) {
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return true;
  const QWidget* w = now ? now->window() : nullptr;
  return w && (w->windowFlags() & Qt::Popup) == Qt::Popup;
}

}  // namespace

void Form::setSubWindow(QMdiSubWindow* w) {
  subWindow_ = w;
  disconnect(areaWatch_);
  QMdiArea* area = w ? w->mdiArea() : nullptr;
  if (!area) return;
  areaWatch_ = connect(area, &QMdiArea::subWindowActivated, this, [this, area](QMdiSubWindow* now) {
    // Null: the frame itself lost the activation, which is not the child's.
    if (!now) return;
    if (now != subWindow_) return activate(false);
    // The child left is deactivated before this one is activated.
    for (QMdiSubWindow* other : area->subWindowList())
      if (auto* form = qobject_cast<Form*>(other->widget()); form && form != this)
        form->activate(false);
    activate(true);
  });
}

void Form::activate(bool on) {
  if (on == active_) return;
  active_ = on;
  if (on)
    Form_Activate();
  else
    Form_Deactivate();
}

void Form::focusMoved(QWidget* old, QWidget* now) {
  if (!old || !now || passingFocus(now)) return;
  const bool wasHere = isAncestorOf(old) || old == this;
  const bool isHere = isAncestorOf(now) || now == this;
  if (!wasHere || isHere) {
    // Another of the program's top-level windows became active.
    if (active_ && subWindow_ && now->window() != window() && !isHere) activate(false);
    return;
  }
  Form_LostFocus();
  if (active_ && subWindow_ && now->window() != window()) activate(false);
}

void Form::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A form that lays its controls out in its resize handler is laid out at
  // each show, also one shown again at the size it had: its layout's own
  // children have their sizes by now.
  if (!Loaded()) return;
  if (layout()) layout()->activate();
  Form_Resize();
}

bool Form::event(QEvent* event) {
  if (!subWindow_) {
    if (event->type() == QEvent::WindowActivate && !passingFocus(nullptr)) activate(true);
    else if (event->type() == QEvent::WindowDeactivate && !passingFocus(nullptr) &&
             QApplication::activeWindow())
      activate(false);
  }
  return QWidget::event(event);
}

Form::~Form() {
  // The children deleted below move the focus: no event reaches a form
  // already taken apart.
  disconnect(focusWatch_);
  disconnect(areaWatch_);
  Forms::remove(this);
}

QWidget* Form::placed() { return subWindow_ ? static_cast<QWidget*>(subWindow_) : this; }
const QWidget* Form::placed() const {
  return subWindow_ ? static_cast<const QWidget*>(subWindow_) : this;
}

void FormLifeCycle::Load() {
  if (loaded_) return;
  loaded_ = true;
  Forms::add(widget());
  loadStarting();
  Form_Load();
  loadEnded();
}

void Form::loadStarting() {
  beforeLoad_.clear();
  madeByLoad_.clear();
  for (QWidget* w : findChildren<QWidget*>())
    beforeLoad_.emplace_back(w);
}

void Form::loadEnded() {
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const bool old = std::any_of(beforeLoad_.begin(), beforeLoad_.end(),
                                 [w](const QPointer<QWidget>& p) { return p == w; });
    if (!old) madeByLoad_.emplace_back(w);
  }
  // Controls made inside a container that was there before.
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w->parentWidget() == this) continue;
    const auto known = [w](const QPointer<QWidget>& p) { return p == w; };
    if (std::any_of(beforeLoad_.begin(), beforeLoad_.end(), known)) continue;
    if (std::any_of(madeByLoad_.begin(), madeByLoad_.end(), known)) continue;
    const bool parentOld =
        std::any_of(beforeLoad_.begin(), beforeLoad_.end(),
                    [w](const QPointer<QWidget>& p) { return p == w->parentWidget(); });
    if (parentOld) madeByLoad_.emplace_back(w);
  }
  beforeLoad_.clear();
}

void Form::unloaded() {
  // An unloaded form is no longer the active child (its unload raises no
  // Deactivate). The area would still hold its hidden window as the active
  // one, so that showing it again activated nothing: loaded and shown
  // again, the form's activation raises Activate as its first one did.
  active_ = false;
  if (QMdiArea* area = subWindow_ ? subWindow_->mdiArea() : nullptr;
      area && area->activeSubWindow() == subWindow_)
    area->setActiveSubWindow(nullptr);
  // Deleted once the running event is over, since a control's own handler
  // may have unloaded the form; taken out of the form at once, so that a
  // new load finds only what it makes.
  for (const QPointer<QWidget>& w : madeByLoad_)
    if (w) {
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    }
  madeByLoad_.clear();
}

namespace {

// The screen's work area in pixels (the screen less the desktop's panels),
// where windows are kept.
QRect screenPixels() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
  return QRect(0, 0, Screen::toPixelsX(Screen::Width()), Screen::toPixelsY(Screen::Height()));
}

// The rectangle moved, and cut where it is larger, so that it lies inside
// the bounds.
QRect fittedInto(QRect r, const QRect& bounds) {
  r.setWidth(std::min(r.width(), bounds.width()));
  r.setHeight(std::min(r.height(), bounds.height()));
  if (r.right() > bounds.right()) r.moveRight(bounds.right());
  if (r.bottom() > bounds.bottom()) r.moveBottom(bounds.bottom());
  if (r.left() < bounds.left()) r.moveLeft(bounds.left());
  if (r.top() < bounds.top()) r.moveTop(bounds.top());
  return r;
}

}  // namespace

void FormLifeCycle::keepOnScreen() {
  QWidget* w = placed();
  if (!w->isWindow()) {
    // A child window of the frame opens inside the frame's work area.
    auto* sub = qobject_cast<QMdiSubWindow*>(w);
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area || area->viewport()->size().isEmpty()) return;
    // Where the child is larger than the work area it keeps its size and
    // opens at the work area's edge, its top-left corner in view: the area
    // scrolls to the rest.
    const QSize work = area->viewport()->size();
    QRect r = w->geometry();
    const QRect inside = fittedInto(r, area->viewport()->rect());
    r.moveLeft(r.width() > work.width() ? 0 : inside.left());
    r.moveTop(r.height() > work.height() ? 0 : inside.top());
    if (r != w->geometry()) w->setGeometry(r);
    return;
  }
  const QRect outer = outerRect();
  const QRect inside = fittedInto(outer, screenPixels());
  if (inside != outer) setOuterRect(inside);
}

void Form::ClientSize(QSize pixels) {
  if (!subWindow_) {
    if (isWindow()) {
      // The outer rectangle the placement keeps, with the frame as far as
      // it is known.
      const QRect outer = frameGeometry(), inner = geometry();
      Width(Screen::toTwipsX(pixels.width() + outer.width() - inner.width()));
      Height(Screen::toTwipsY(pixels.height() + outer.height() - inner.height()));
    }
    resize(pixels);
    return;
  }
  QStyle* style = subWindow_->style();
  const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, subWindow_);
  QStyleOptionTitleBar title;
  title.initFrom(subWindow_);
  title.titleBarFlags = subWindow_->windowFlags();
  const int bar = style->pixelMetric(QStyle::PM_TitleBarHeight, &title, subWindow_);
  subWindow_->resize(pixels.width() + 2 * border, pixels.height() + bar + border);
  resize(pixels);
}

void Form::Show(int modal) {
  Load();
  if (!Loaded()) return;
  keepOnScreen();
  if (modal == vbModal && !subWindow_) {
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec();
    modalLoop_ = nullptr;
    setWindowModality(Qt::NonModal);
    return;
  }
  if (subWindow_) subWindow_->show();
  show();
}

void Form::Hide() {
  if (subWindow_) subWindow_->hide();
  hide();
}

std::uint32_t Form::BackColor() const {
  const QColor c = palette().color(backgroundRole());
  return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
         static_cast<std::uint32_t>(c.blue()) << 16;
}

void Form::BackColor(std::uint32_t colour) {
  QPalette p = palette();
  p.setColor(backgroundRole(), QColor(static_cast<int>(colour & 0xFF),
                                      static_cast<int>(colour >> 8 & 0xFF),
                                      static_cast<int>(colour >> 16 & 0xFF)));
  setPalette(p);
  setAutoFillBackground(true);
}

void Form::ZOrder(int position) {
  QWidget* w = placed();
  if (position == 0)
    w->raise();
  else
    w->lower();
}

void Form::SetFocus() {
  if (subWindow_) {
    subWindow_->raise();
    if (QMdiArea* area = subWindow_->mdiArea()) area->setActiveSubWindow(subWindow_);
  } else {
    raise();
  }
  activateWindow();
}

void Form::Refresh() {
  if (subWindow_) subWindow_->repaint();
  repaint();
}

bool FormLifeCycle::Unload(int unloadMode) {
  if (!loaded_ || unloading_) return true;
  int cancel = 0;
  QueryUnload(cancel, unloadMode);
  if (cancel) return false;
  Form_Unload(cancel);
  if (cancel) return false;
  unloading_ = true;
  loaded_ = false;
  hideUnloaded();
  Forms::remove(widget());
  unloaded();
  unloading_ = false;
  return true;
}

void FormLifeCycle::closing(QCloseEvent* event) {
  if (!loaded_ || unloading_) return event->accept();
  if (Unload(vbFormControlMenu))
    event->accept();
  else
    event->ignore();
}

void Form::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (modalLoop_) modalLoop_->quit();
}

std::string FormLifeCycle::Caption() const { return widget()->windowTitle().toStdString(); }
void FormLifeCycle::Caption(const std::string& text) {
  widget()->setWindowTitle(QString::fromStdString(text));
  if (placed() != widget()) placed()->setWindowTitle(widget()->windowTitle());
}

namespace {

// The placement of an MDI sub-window, in twips: its geometry is its frame.
int leftOf(const QWidget* w) { return Screen::toTwipsX(w->x()); }
int topOf(const QWidget* w) { return Screen::toTwipsY(w->y()); }
int widthOf(const QWidget* w) { return Screen::toTwipsX(w->frameGeometry().width()); }
int heightOf(const QWidget* w) { return Screen::toTwipsY(w->frameGeometry().height()); }

// The frame around a top-level window's client area, as far as it is known
// (0 before the window manager has framed the window, and without one).
QMargins frameOf(const QWidget* w) {
  const QRect outer = w->frameGeometry(), inner = w->geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                  outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// Lays the placement on the window again when its frame becomes known.
class FrameWatch : public QObject {
 public:
  FrameWatch(QWidget* window, std::function<void()> check)
      : QObject(window), check_(std::move(check)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize ||
        t == QEvent::WindowStateChange)
      check_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> check_;
};

int stateOf(const QWidget* w) {
  Qt::WindowStates s = w->windowState();
  if (s & Qt::WindowMinimized) return vbMinimized;
  if (s & Qt::WindowMaximized) return vbMaximized;
  return vbNormal;
}

void setState(QWidget* w, int state) {
  // A window already in the state keeps its place: a child window told to be
  // normal again would otherwise take the size it had when it was made.
  if (stateOf(w) == state) return;
  switch (state) {
  case vbMinimized: w->setWindowState(Qt::WindowMinimized); break;
  case vbMaximized: w->setWindowState(Qt::WindowMaximized); break;
  default: w->setWindowState(Qt::WindowNoState); break;
  }
}

}  // namespace

QRect FormLifeCycle::outerRect() const {
  const QWidget* w = placed();
  framePlacement();
  if (outerSet_ && w->size() == clientSet_ && w->pos() == posSet_) return outer_;
  outerSet_ = false;
  return w->frameGeometry();
}

void FormLifeCycle::setOuterRect(const QRect& outer) {
  QWidget* w = placed();
  outer_ = QRect(outer.topLeft(), outer.size().expandedTo(QSize(0, 0)));
  outerSet_ = true;
  const QMargins frame = frameOf(w);
  frameLaid_ = frame != QMargins();
  w->resize(std::max(0, outer_.width() - frame.left() - frame.right()),
            std::max(0, outer_.height() - frame.top() - frame.bottom()));
  // A top-level window's position is that of its frame.
  w->move(outer_.topLeft());
  clientSet_ = w->size();
  posSet_ = w->pos();
  if (!frameWatch_)
    frameWatch_ = std::make_unique<FrameWatch>(w, [this] { framePlacement(); });
}

void FormLifeCycle::framePlacement() const {
  if (!outerSet_ || frameLaid_) return;
  const QWidget* w = placed();
  if (w->size() != clientSet_ || w->pos() != posSet_) {
    // Moved or sized by someone else before the frame came: that counts.
    if (w->isVisible() && frameOf(w) != QMargins()) outerSet_ = false;
    return;
  }
  const QMargins frame = frameOf(w);
  if (frame == QMargins()) return;
  frameLaid_ = true;
  auto* window = const_cast<QWidget*>(w);
  if (window->windowType() == Qt::Dialog) {
    // A dialog's controls are laid out for its client area, whatever frame
    // the desktop draws: the frame goes around the client, about the same
    // centre (a dialog is placed centred over its owner), and the whole
    // keeps on the screen.
    QRect grown(outer_.topLeft(), w->size().grownBy(frame));
    grown.moveCenter(outer_.center());
    outer_ = fittedInto(grown, screenPixels());
  }
  window->resize(std::max(0, outer_.width() - frame.left() - frame.right()),
                 std::max(0, outer_.height() - frame.top() - frame.bottom()));
  window->move(outer_.topLeft());
  clientSet_ = window->size();
  posSet_ = window->pos();
}

namespace {
bool topLevel(const QWidget* w) { return w->isWindow(); }
}  // namespace

int FormLifeCycle::Left() const {
  return topLevel(placed()) ? Screen::toTwipsX(outerRect().x()) : leftOf(placed());
}
int FormLifeCycle::Top() const {
  return topLevel(placed()) ? Screen::toTwipsY(outerRect().y()) : topOf(placed());
}
int FormLifeCycle::Width() const {
  return topLevel(placed()) ? Screen::toTwipsX(outerRect().width()) : widthOf(placed());
}
int FormLifeCycle::Height() const {
  return topLevel(placed()) ? Screen::toTwipsY(outerRect().height()) : heightOf(placed());
}
void FormLifeCycle::Left(int twips) {
  if (!topLevel(placed())) return placed()->move(Screen::toPixelsX(twips), placed()->y());
  QRect r = outerRect();
  r.moveLeft(Screen::toPixelsX(twips));
  setOuterRect(r);
}
void FormLifeCycle::Top(int twips) {
  if (!topLevel(placed())) return placed()->move(placed()->x(), Screen::toPixelsY(twips));
  QRect r = outerRect();
  r.moveTop(Screen::toPixelsY(twips));
  setOuterRect(r);
}
void FormLifeCycle::Width(int twips) {
  if (!topLevel(placed())) {
    QWidget* w = placed();
    const int frame = w->frameGeometry().width() - w->width();
    return w->resize(std::max(0, Screen::toPixelsX(twips) - frame), w->height());
  }
  QRect r = outerRect();
  r.setWidth(std::max(0, Screen::toPixelsX(twips)));
  setOuterRect(r);
}
void FormLifeCycle::Height(int twips) {
  if (!topLevel(placed())) {
    QWidget* w = placed();
    const int frame = w->frameGeometry().height() - w->height();
    return w->resize(w->width(), std::max(0, Screen::toPixelsY(twips) - frame));
  }
  QRect r = outerRect();
  r.setHeight(std::max(0, Screen::toPixelsY(twips)));
  setOuterRect(r);
}
void FormLifeCycle::Move(int left, int top, int width, int height) {
  const QRect r(Screen::toPixelsX(left), Screen::toPixelsY(top), Screen::toPixelsX(width),
                Screen::toPixelsY(height));
  if (topLevel(placed())) return setOuterRect(r);
  placed()->setGeometry(r);
}

int FormLifeCycle::WindowState() const { return stateOf(placed()); }
void FormLifeCycle::WindowState(int state) { setState(placed(), state); }

bool Form::Visible() const { return placed()->isVisible(); }
void Form::Visible(bool value) { value ? Show() : Hide(); }

MdiForm::MdiForm(QWidget* parent) : QMainWindow(parent), area_(new QMdiArea(this)) {
  setCentralWidget(area_);
  // A child that reaches past the work area is scrolled to.
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

MdiForm::~MdiForm() { Forms::remove(this); }

void MdiForm::Show() {
  Load();
  if (!Loaded()) return;
  keepOnScreen();
  show();
}

namespace {

// Fits a child window into the frame's work area when it is shown, and once
// more when the form's own show has set its size.
class ChildPlacement : public QObject {
 public:
  ChildPlacement(QMdiSubWindow* window, Form* form) : QObject(window), form_(form) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      QPointer<Form> form(form_);
      if (form) form->keepOnScreen();
      QTimer::singleShot(0, this, [form] {
        if (form) form->keepOnScreen();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<Form> form_;
};

}  // namespace

void MdiForm::addChild(Form* form) {
  QMdiSubWindow* w = area_->addSubWindow(form);
  form->setSubWindow(w);
  new ChildPlacement(w, form);
}

void MdiForm::Arrange(int arrangement) {
  switch (arrangement) {
  case 0: area_->cascadeSubWindows(); break;
  case 1:
  case 2: area_->tileSubWindows(); break;
  default: break;  // 3: minimised windows keep their icon places in Qt's area
  }
}

int MdiForm::ScaleHeight() const { return Screen::toTwipsY(area_->viewport()->height()); }

}  // namespace keld::app::controls
