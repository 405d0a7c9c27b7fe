#include "app/controls/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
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

Form::Form(QWidget* parent) : QWidget(parent) {}

Form::~Form() { Forms::remove(this); }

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

void Form::Show(int modal) {
  Load();
  if (!Loaded()) return;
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

// The placement of a top-level window or MDI sub-window, in twips.
int leftOf(const QWidget* w) { return Screen::toTwipsX(w->x()); }
int topOf(const QWidget* w) { return Screen::toTwipsY(w->y()); }
int widthOf(const QWidget* w) { return Screen::toTwipsX(w->frameGeometry().width()); }
int heightOf(const QWidget* w) { return Screen::toTwipsY(w->frameGeometry().height()); }
void setLeft(QWidget* w, int twips) { w->move(Screen::toPixelsX(twips), w->y()); }
void setTop(QWidget* w, int twips) { w->move(w->x(), Screen::toPixelsY(twips)); }
// The width and height read are those of the frame; a size set is the
// frame's too, so that a size read and set again stays the same.
void setWidth(QWidget* w, int twips) {
  const int frame = w->frameGeometry().width() - w->width();
  w->resize(std::max(0, Screen::toPixelsX(twips) - frame), w->height());
}
void setHeight(QWidget* w, int twips) {
  const int frame = w->frameGeometry().height() - w->height();
  w->resize(w->width(), std::max(0, Screen::toPixelsY(twips) - frame));
}

int stateOf(const QWidget* w) {
  Qt::WindowStates s = w->windowState();
  if (s & Qt::WindowMinimized) return vbMinimized;
  if (s & Qt::WindowMaximized) return vbMaximized;
  return vbNormal;
}

void setState(QWidget* w, int state) {
  switch (state) {
  case vbMinimized: w->setWindowState(Qt::WindowMinimized); break;
  case vbMaximized: w->setWindowState(Qt::WindowMaximized); break;
  default: w->setWindowState(Qt::WindowNoState); break;
  }
}

}  // namespace

int FormLifeCycle::Left() const { return leftOf(placed()); }
int FormLifeCycle::Top() const { return topOf(placed()); }
int FormLifeCycle::Width() const { return widthOf(placed()); }
int FormLifeCycle::Height() const { return heightOf(placed()); }
void FormLifeCycle::Left(int twips) { setLeft(placed(), twips); }
void FormLifeCycle::Top(int twips) { setTop(placed(), twips); }
void FormLifeCycle::Width(int twips) { setWidth(placed(), twips); }
void FormLifeCycle::Height(int twips) { setHeight(placed(), twips); }
void FormLifeCycle::Move(int left, int top, int width, int height) {
  placed()->setGeometry(Screen::toPixelsX(left), Screen::toPixelsY(top), Screen::toPixelsX(width),
                        Screen::toPixelsY(height));
}

int FormLifeCycle::WindowState() const { return stateOf(placed()); }
void FormLifeCycle::WindowState(int state) { setState(placed(), state); }

bool Form::Visible() const { return placed()->isVisible(); }
void Form::Visible(bool value) { value ? Show() : Hide(); }

MdiForm::MdiForm(QWidget* parent) : QMainWindow(parent), area_(new QMdiArea(this)) {
  setCentralWidget(area_);
}

MdiForm::~MdiForm() { Forms::remove(this); }

void MdiForm::Show() {
  Load();
  if (Loaded()) show();
}

void MdiForm::addChild(Form* form) {
  QMdiSubWindow* w = area_->addSubWindow(form);
  form->setSubWindow(w);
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
