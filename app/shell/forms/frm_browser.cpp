/*
 * Shows a document in a browser view under an address box and keeps caption, address list and
 * layout in step with it. Form_Load reads StartAddress, so that must be set before the load; later
 * navigations come from the box through cboAddress_Click. Each navigation starts a timer that
 * polls the view and stops itself once the view is idle, while the view's own signals restore the
 * caption and rebuild the list. Two flags hold handlers back: sizing_ during a border drag and
 * updatingList_ while the list is refilled.
 */
#include "app/shell/forms/frm_browser.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <filesystem>

#include "app/controls/common_dialog.h"
#include "app/controls/printer.h"
#include "app/controls/screen.h"
#include "app/shell/output_commands.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"

namespace keld::app::shellforms {

namespace {

using controls::Screen;

// Each value is converted on its own. At 15 twips to a pixel, for example, 9000 twips become 600
// pixels.
QRect twipsRect(int left, int top, int width, int height) {
  return {Screen::toPixelsX(left), Screen::toPixelsY(top), Screen::toPixelsX(width),
          Screen::toPixelsY(height)};
}

}  // namespace

frmBrowser::frmBrowser(QWidget* parent, controls::BrowserView* view) : Form(parent) {
  setObjectName("frmBrowser");
  resize(Screen::toPixelsX(9000), Screen::toPixelsY(6600));
  picAddress = new QFrame(this);
  picAddress->setObjectName("picAddress");
  picAddress->setGeometry(twipsRect(0, 0, 9000, 675));
  lblAddress = new controls::Label("&Address:", picAddress);
  lblAddress->setObjectName("lblAddress");
  lblAddress->setGeometry(twipsRect(50, 60, 3075, 255));
  cboAddress = new controls::ComboBox(picAddress);
  cboAddress->setObjectName("cboAddress");
  cboAddress->setEditable(true);
  // Keeps Qt from adding typed text to the list by itself; entries come only from the load and
  // from completed navigations.
  cboAddress->setInsertPolicy(QComboBox::NoInsert);
  cboAddress->setGeometry(twipsRect(50, 330, 8900, 315));
  lblAddress->setBuddy(cboAddress);
  brwWebBrowser = view ? view : new controls::BrowserView();
  // The window becomes the view's owner here, including a view handed in by the caller, which must
  // not delete it afterwards.
  brwWebBrowser->setParent(this);
  brwWebBrowser->setObjectName("brwWebBrowser");
  brwWebBrowser->setGeometry(twipsRect(50, 725, 8900, 5775));
  timTimer = new controls::TimerControl(this);
  timTimer->setObjectName("timTimer");
  timTimer->Interval(5);
  timTimer->Enabled(false);
  connect(timTimer, &controls::TimerControl::Timer, this, [this] { timTimer_Timer(); });
  mhSizeLim = new controls::MessageHook(this);
  mhSizeLim->setObjectName("mhSizeLim");
  connect(mhSizeLim, &controls::MessageHook::Message, this,
          [this](std::int32_t msg, std::intptr_t wParam, std::intptr_t lParam, std::int32_t& result) {
            mhSizeLim_Message(msg, wParam, lParam, result);
          });
  connect(brwWebBrowser, &controls::BrowserView::DownloadComplete, this,
          [this] { brwWebBrowser_DownloadComplete(); });
  connect(brwWebBrowser, &controls::BrowserView::NavigateComplete2, this,
          [this](const std::string& url) { brwWebBrowser_NavigateComplete2(url); });
  // A choice from the list, and Enter in the edit field.
  connect(cboAddress, qOverload<int>(&QComboBox::activated), this, [this] { cboAddress_Click(); });
  connect(cboAddress, &controls::ComboBox::KeyPress, this,
          [this](int& key) { cboAddress_KeyPress(key); });
  // Keys typed in the edit field reach the box through its line edit.
  cboAddress->lineEdit()->installEventFilter(this);
}

int frmBrowser::ScaleWidth() const { return Screen::toTwipsX(width()); }
int frmBrowser::ScaleHeight() const { return Screen::toTwipsY(height()); }

void frmBrowser::Form_Load() {
  sizing_ = false;
  // The hook is attached and subscribed before Show, so the size messages that showing brings are
  // already handled.
  mhSizeLim->hWnd(this);
  for (const std::int32_t msg :
       {controls::WM_GETMINMAXINFO, controls::WM_ENTERSIZEMOVE, controls::WM_EXITSIZEMOVE})
    mhSizeLim->Subscribe(msg);
  Show();
  // Lays the controls out even when showing the window brought no change of size.
  Form_Resize();
  cboAddress->move(Screen::toPixelsX(50),
                   lblAddress->y() + lblAddress->height() + Screen::toPixelsY(15));
  if (!StartAddress.empty()) {
    cboAddress->setEditText(QString::fromStdString(StartAddress));
    cboAddress->AddItem(StartAddress);
    timTimer->Enabled(true);
    navigate(StartAddress);
  }
}

bool frmBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cboAddress->lineEdit() && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Return and keypad Enter both count as character 13. Returning true keeps the key from the
    // line edit, so the combo box cannot also report a listed address as activated and navigate
    // twice.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      int ascii = 13;
      cboAddress_KeyPress(ascii);
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

void frmBrowser::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  Form_Resize();
}

void frmBrowser::Form_Resize() {
  // During a border drag the controls stay as they are; WM_EXITSIZEMOVE lays them out once at the
  // end.
  if (sizing_) return;
  // As an MDI child the form is wrapped in a sub-window that holds the minimised state, so the
  // sub-window, the form and the top-level window are each checked.
  if (subWindow() && subWindow()->isMinimized()) return;
  if (isMinimized()) return;
  const QWidget* top = window();
  if (top && top != this && top->isMinimized()) return;
  // Leaves 50 twips on either side: a client width of 9000 gives 8900.
  const int w = std::max(0, ScaleWidth() - 100);
  picAddress->resize(width(), picAddress->height());
  cboAddress->resize(Screen::toPixelsX(w), cboAddress->height());
  // With a client height of 6600 and an address band of 675 this gives 5825. The view starts at
  // 725 and so ends at 6550, 50 above the lower edge, before rounding to pixels.
  const int h = ScaleHeight() - Screen::toTwipsY(picAddress->y() + picAddress->height()) - 100;
  brwWebBrowser->resize(Screen::toPixelsX(w), Screen::toPixelsY(std::max(0, h)));
}

void frmBrowser::mhSizeLim_Message(std::int32_t msg, std::intptr_t wParam, std::intptr_t lParam,
                                   std::int32_t& result) {
  (void)wParam, (void)result;
  switch (msg) {
  case controls::WM_GETMINMAXINFO: {
    controls::MinMaxInfo info;
    info.ptMinTrackSize = {Screen::toPixelsX(kBrowserMinWidth), Screen::toPixelsY(kBrowserMinHeight)};
    // lParam carries the address of the system's size structure, through which the minimum size is
    // handed back.
    controls::SetLimits(lParam, info);
    break;
  }
  case controls::WM_ENTERSIZEMOVE: sizing_ = true; break;
  case controls::WM_EXITSIZEMOVE:
    // Must be cleared before the call, because Form_Resize returns at once while it is set.
    sizing_ = false;
    Form_Resize();
    break;
  default: break;
  }
}

void frmBrowser::timTimer_Timer() {
  // The timer keeps running while the view is busy. The first idle tick switches it off and puts
  // the file name back, so it has to be enabled again for each navigation.
  if (brwWebBrowser->Busy()) {
    Caption(kWorkingCaption);
  } else {
    timTimer->Enabled(false);
    Caption(fileName_);
  }
}

void frmBrowser::brwWebBrowser_DownloadComplete() { Caption(fileName_); }

void frmBrowser::brwWebBrowser_NavigateComplete2(const std::string& url) {
  (void)url;
  Caption(fileName_);
  // The present entries are copied out before the box is cleared. The new one is the view's own
  // location, not the address passed with the signal.
  std::vector<std::string> list = addresses();
  addressListAfterNavigate(list, brwWebBrowser->LocationURL());
  // While this is set cboAddress_Click does nothing, so refilling the box cannot start another
  // navigation.
  updatingList_ = true;
  cboAddress->clear();
  for (const std::string& entry : list)
    cboAddress->AddItem(entry);
  cboAddress->setCurrentIndex(0);
  updatingList_ = false;
}

void frmBrowser::cboAddress_Click() {
  if (updatingList_) return;
  timTimer->Enabled(true);
  navigate(cboAddress->currentText().toStdString());
}

void frmBrowser::cboAddress_KeyPress(int& KeyAscii) {
  if (KeyAscii == 13) cboAddress_Click();
}

std::vector<std::string> frmBrowser::addresses() const {
  std::vector<std::string> list;
  for (int i = 0; i < cboAddress->count(); ++i)
    list.push_back(cboAddress->itemText(i).toStdString());
  return list;
}

void frmBrowser::navigate(const std::string& address) { brwWebBrowser->Navigate(address); }

void frmBrowser::DoPrint() {
  controls::CommonDialog dialog;
  dialog.CancelError = true;
  try {
    dialog.ShowPrinter();
  } catch (const controls::CommonDialogError&) {
    // CancelError turns a cancelled dialog into this exception, and printing then ends without a
    // message.
    return;
  }
  // The dialog chose where the report goes: it is not asked again.
  controls::Printer::current().TargetChosen();
  // "work/run1.htm" gives the name "run1.htm" and the folder "work". With no file name set, the
  // name is "document" and the folder is empty.
  std::string name = fileName_.empty() ? std::string("document") : fileName_;
  name = std::filesystem::path(name).filename().string();
  std::string folder = std::filesystem::path(fileName_).parent_path().string();
  std::string pdf;
  if (!controls::Printer::current().PrintDocument(*brwWebBrowser->document(), name, folder, pdf))
    return;
  // An empty path means there is no file to report, and the status line keeps its text.
  if (!pdf.empty()) MainForm().StatusCaption("Printed to " + pdf);
}

}  // namespace keld::app::shellforms
