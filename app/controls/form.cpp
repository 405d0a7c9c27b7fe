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

QWidget* Form::frame() { return subWindow_ ? static_cast<QWidget*>(subWindow_) : this; }
const QWidget* Form::frame() const {
  return subWindow_ ? static_cast<const QWidget*>(subWindow_) : this;
}

void Form::Load() {
  if (loaded_) return;
  loaded_ = true;
  Forms::add(this);
  Form_Load();
}

void Form::Show(int modal) {
  Load();
  if (!loaded_) return;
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

bool Form::Unload(int unloadMode) {
  if (!loaded_ || unloading_) return true;
  int cancel = 0;
  QueryUnload(cancel, unloadMode);
  if (cancel) return false;
  Form_Unload(cancel);
  if (cancel) return false;
  unloading_ = true;
  loaded_ = false;
  Hide();
  Forms::remove(this);
  unloading_ = false;
  return true;
}

void Form::closeEvent(QCloseEvent* event) {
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

std::string Form::Caption() const { return windowTitle().toStdString(); }
void Form::Caption(const std::string& text) {
  setWindowTitle(QString::fromStdString(text));
  if (subWindow_) subWindow_->setWindowTitle(windowTitle());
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

int Form::Left() const { return leftOf(frame()); }
int Form::Top() const { return topOf(frame()); }
int Form::Width() const { return widthOf(frame()); }
int Form::Height() const { return heightOf(frame()); }
void Form::Left(int twips) { setLeft(frame(), twips); }
void Form::Top(int twips) { setTop(frame(), twips); }
void Form::Width(int twips) { setWidth(frame(), twips); }
void Form::Height(int twips) { setHeight(frame(), twips); }
void Form::Move(int left, int top, int width, int height) {
  frame()->setGeometry(Screen::toPixelsX(left), Screen::toPixelsY(top), Screen::toPixelsX(width),
                       Screen::toPixelsY(height));
}

int Form::WindowState() const { return stateOf(frame()); }
void Form::WindowState(int state) { setState(frame(), state); }

bool Form::Visible() const { return frame()->isVisible(); }
void Form::Visible(bool value) { value ? Show() : Hide(); }

MdiForm::MdiForm(QWidget* parent) : QMainWindow(parent), area_(new QMdiArea(this)) {
  setCentralWidget(area_);
}

MdiForm::~MdiForm() { Forms::remove(this); }

void MdiForm::Load() {
  if (loaded_) return;
  loaded_ = true;
  Forms::add(this);
  Form_Load();
}

void MdiForm::Show() {
  Load();
  if (loaded_) show();
}

bool MdiForm::Unload(int unloadMode) {
  if (!loaded_ || unloading_) return true;
  int cancel = 0;
  QueryUnload(cancel, unloadMode);
  if (cancel) return false;
  Form_Unload(cancel);
  if (cancel) return false;
  unloading_ = true;
  loaded_ = false;
  hide();
  Forms::remove(this);
  unloading_ = false;
  return true;
}

void MdiForm::closeEvent(QCloseEvent* event) {
  if (!loaded_ || unloading_) return event->accept();
  if (Unload(vbFormControlMenu))
    event->accept();
  else
    event->ignore();
}

std::string MdiForm::Caption() const { return windowTitle().toStdString(); }
void MdiForm::Caption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }
int MdiForm::Left() const { return leftOf(this); }
int MdiForm::Top() const { return topOf(this); }
int MdiForm::Width() const { return widthOf(this); }
int MdiForm::Height() const { return heightOf(this); }
void MdiForm::Left(int twips) { setLeft(this, twips); }
void MdiForm::Top(int twips) { setTop(this, twips); }
void MdiForm::Width(int twips) { setWidth(this, twips); }
void MdiForm::Height(int twips) { setHeight(this, twips); }
int MdiForm::WindowState() const { return stateOf(this); }
void MdiForm::WindowState(int state) { setState(this, state); }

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
