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

int Form::Left() const { return Screen::toTwipsX(frame()->x()); }
int Form::Top() const { return Screen::toTwipsY(frame()->y()); }
int Form::Width() const { return Screen::toTwipsX(frame()->frameGeometry().width()); }
int Form::Height() const { return Screen::toTwipsY(frame()->frameGeometry().height()); }
void Form::Left(int twips) { frame()->move(Screen::toPixelsX(twips), frame()->y()); }
void Form::Top(int twips) { frame()->move(frame()->x(), Screen::toPixelsY(twips)); }
void Form::Width(int twips) { frame()->resize(Screen::toPixelsX(twips), frame()->height()); }
void Form::Height(int twips) { frame()->resize(frame()->width(), Screen::toPixelsY(twips)); }
void Form::Move(int left, int top, int width, int height) {
  frame()->setGeometry(Screen::toPixelsX(left), Screen::toPixelsY(top), Screen::toPixelsX(width),
                       Screen::toPixelsY(height));
}

int Form::WindowState() const {
  Qt::WindowStates s = frame()->windowState();
  if (s & Qt::WindowMinimized) return vbMinimized;
  if (s & Qt::WindowMaximized) return vbMaximized;
  return vbNormal;
}

void Form::WindowState(int state) {
  QWidget* f = frame();
  switch (state) {
  case vbMinimized: f->setWindowState(Qt::WindowMinimized); break;
  case vbMaximized: f->setWindowState(Qt::WindowMaximized); break;
  default: f->setWindowState(Qt::WindowNoState); break;
  }
}

bool Form::Visible() const { return frame()->isVisible(); }
void Form::Visible(bool value) { value ? Show() : Hide(); }

MdiForm::MdiForm(QWidget* parent) : QMainWindow(parent), area_(new QMdiArea(this)) {
  setCentralWidget(area_);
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
