#pragma once
// The program's browser window: a child window of the main window that shows
// a document of the program (the full-results report) in a browser view with
// an address box above it. While the view is busy the caption reads
// "Working..."; otherwise it shows FileName. It offers the standard
// operations; Print prints the document shown.

#include <QFrame>
#include <string>
#include <vector>

#include "app/controls/browser_view.h"
#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/message_hook.h"
#include "app/controls/timer.h"
#include "app/util/forms/standard_ops.h"

namespace keld::app::shellforms {

inline constexpr const char* kWorkingCaption = "Working...";
// The smallest outer size of the window, twips.
inline constexpr int kBrowserMinWidth = 8190;
inline constexpr int kBrowserMinHeight = 5340;

class frmBrowser : public controls::Form, public forms::IStandardOps {
  Q_OBJECT
 public:
  // The view is made by the window unless one is given (tests give a fake).
  explicit frmBrowser(QWidget* parent = nullptr, controls::BrowserView* view = nullptr);

  std::string StartAddress;
  void FileName(const std::string& name) { fileName_ = name; }

  QFrame* picAddress;
  controls::Label* lblAddress;
  controls::ComboBox* cboAddress;
  controls::BrowserView* brwWebBrowser;
  controls::TimerControl* timTimer;
  controls::MessageHook* mhSizeLim;

  // IStandardOps
  bool CanCopy() override { return false; }
  bool CanPrint() override { return true; }
  bool CanSelectAll() override { return false; }
  void DoCopy() override {}
  void DoPrint() override;
  void DoSelectAll() override {}

  void Form_Resize() override;
  void mhSizeLim_Message(std::int32_t msg, std::intptr_t wParam, std::intptr_t lParam,
                         std::int32_t& result);
  void timTimer_Timer();
  void brwWebBrowser_DownloadComplete();
  void brwWebBrowser_NavigateComplete2(const std::string& url);
  void cboAddress_Click();
  void cboAddress_KeyPress(int& KeyAscii);

  // The address list, newest first.
  std::vector<std::string> addresses() const;
  bool sizing() const { return sizing_; }
  // The client area, twips.
  int ScaleWidth() const;
  int ScaleHeight() const;

 protected:
  void Form_Load() override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void navigate(const std::string& address);
  std::string fileName_;
  bool updatingList_ = false;
  bool sizing_ = false;
};

}  // namespace keld::app::shellforms
