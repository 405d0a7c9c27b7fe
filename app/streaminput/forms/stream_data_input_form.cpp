#include "app/streaminput/forms/stream_data_input_form.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <cmath>

#include "app/controls/screen.h"
#include "app/shell/shell_state.h"
#include "app/shell/tabbed_forms.h"
#include "app/streaminput/forms/stream_property_table.h"
#include "app/streaminput/stream_data_window.h"
#include "app/util/forms/child_windows.h"
#include "app/util/forms/frm_msg.h"
#include "app/util/forms/help.h"
#include "app/util/forms/placement.h"
#include "app/util/main_window_services.h"
#include "app/util/services/xml_input_file.h"
#include "platform/ui.h"

namespace keld::app::streamforms {

namespace {

QPointer<controls::MdiForm>& frame() {
  static QPointer<controls::MdiForm> f;
  return f;
}

QPointer<frmStreamDataInput>& instance() {
  static QPointer<frmStreamDataInput> w;
  return w;
}

int evenRound(double v) { return static_cast<int>(std::nearbyint(v)); }

// The program's reference to the window: what the deck reader and writer,
// the run, File New and the main window ask of it.
class StreamDataInputReference final : public StreamDataInputWindow {
 public:
  bool Initialized() const override { return form() && form()->Initialized(); }
  bool DataStored() const override { return form() ? form()->DataStored() : true; }
  bool StoreData() override { return form() ? form()->StoreData() : true; }
  // New case and reading a case: the window goes without the close check.
  void Unload() override {
    frmStreamDataInput* f = form();
    if (!f) return;
    QMdiSubWindow* sub = f->subWindow();
    instance().clear();
    if (sub) {
      sub->hide();
      delete sub;
    } else {
      delete f;
    }
  }
  bool Visible() const override { return form() && form()->Visible(); }
  void Activate() override { streamDataInputForm().Activate(); }
  std::string DefinitionsXML() const override {
    return form() ? form()->NORVThermo1->DefinitionsXML() : std::string();
  }

 private:
  static frmStreamDataInput* form() { return instance().data(); }
};

// The strip below the control that holds Help: the button and a gap, twips.
constexpr int kHelpStrip = 375 + 120;

}  // namespace

frmStreamDataInput::frmStreamDataInput(QWidget* parent) : controls::Form(parent) {
  setObjectName("frmStreamDataInput");
  Caption(kStreamDataInputCaption);
  NORVThermo1 = new NORVThermo(this);
  cmdHelp = new controls::CommandButton("&Help", this);
  cmdHelp->setObjectName("cmdHelp");
  // Help stands in a strip of its own below the control, at its right edge,
  // so that it neither hides nor is hidden by the control's fields and grid.
  NORVThermo1->setGeometry(controls::Screen::toPixelsX(120), controls::Screen::toPixelsY(120),
                           controls::Screen::toPixelsX(10455),
                           controls::Screen::toPixelsY(7575 - kHelpStrip));
  cmdHelp->Move(120 + 10455 - 1275, 120 + 7575 - 375, 1275, 375);
  setProperty(controls::kHelpContextProperty, kHelpThermoInput);
  connect(cmdHelp, &controls::CommandButton::Click, this, [this] { cmdHelp_Click(); });
}

frmStreamDataInput::~frmStreamDataInput() {
  if (instance() == this) instance().clear();
}

void frmStreamDataInput::Form_Load() {
  ThermoInput& r = rules_;
  r.m_bSkipResize = true;
  try {
    r.sb_InitThermoInput();
  } catch (const std::exception& error) {
    // A case the streams cannot be read from: the window opens empty.
    NORVThermo1->Streams().Clear();
    MainForm().BusyPointer(false);
    platform::messageBox(std::string("The streams of the case could not be read: ") + error.what(),
                         gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
  }
  MainForm().StatusCaption("(Re-)Initializing Thermo");
  forms::frmMsg wait(window());
  wait.SetMessage("Initializing Thermo - Please Wait");
  if (QWidget* main = parentWidget() ? window() : nullptr)
    forms::sb_CentreFormOn(wait, *main);
  wait.Show(controls::vbModeless);
  wait.Refresh();
  // Only painting: a click now could start the close check or a run over the
  // half-built window.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  {
    MainForm().BusyPointer(true);
    NORVThermo1->ShowStreams(NORVThermo1->Streams().Count());
    MainForm().BusyPointer(false);
  }
  wait.Unload(controls::vbFormCode);
  MainForm().StatusCaption("");
  mhSizeLim = controls::makeSizeLimitHook(
      this, [this](std::int32_t msg, std::intptr_t lParam) { mhSizeLim_Message(msg, lParam); });
  Width(kThermoWindowWidth);
  Height(kThermoWindowHeight);
  r.m_bSkipResize = false;
  Form_Resize();
}

void frmStreamDataInput::mhSizeLim_Message(std::int32_t msg, std::intptr_t lParam) {
  if (msg == controls::WM_GETMINMAXINFO) {
    controls::MinMaxInfo info;
    info.ptMinTrackSize.x =
        evenRound(static_cast<double>(kThermoWindowWidth) / controls::Screen::TwipsPerPixelX());
    info.ptMinTrackSize.y =
        evenRound(static_cast<double>(kThermoWindowHeight) / controls::Screen::TwipsPerPixelY());
    controls::SetLimits(lParam, info);
  } else if (msg == controls::WM_ENTERSIZEMOVE) {
    rules_.m_bSkipResize = true;
  } else if (msg == controls::WM_EXITSIZEMOVE) {
    rules_.m_bSkipResize = false;
    Form_Resize();
  }
}

void frmStreamDataInput::Form_Resize() {
  if (rules_.m_bSkipResize || WindowState() == controls::vbMinimized) return;
  const int w = controls::Screen::toTwipsX(width()) - 240;
  const int h = controls::Screen::toTwipsY(height()) - 240;
  if (w <= 0 || h <= 0) return;
  if (h <= kHelpStrip) return;
  NORVThermo1->resize(controls::Screen::toPixelsX(w), controls::Screen::toPixelsY(h - kHelpStrip));
  cmdHelp->Move(120 + w - 1275, 120 + h - 375, 1275, 375);
}

void frmStreamDataInput::cmdHelp_Click() { forms::sb_ShowHelp(kHelpThermoInput); }

void frmStreamDataInput::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    cmdHelp_Click();
    event->accept();
    return;
  }
  controls::Form::keyPressEvent(event);
}

void frmStreamDataInput::QueryUnload(int& Cancel, int UnloadMode) {
  std::int16_t cancel = static_cast<std::int16_t>(Cancel);
  rules_.Form_QueryUnload(cancel, static_cast<std::int16_t>(UnloadMode));
  Cancel = cancel;
}

void frmStreamDataInput::Form_Unload(int& Cancel) {
  std::int16_t cancel = static_cast<std::int16_t>(Cancel);
  rules_.Form_Unload(cancel);
  Cancel = cancel == 2 ? 1 : 0;
}

bool frmStreamDataInput::Visible() const { return controls::Form::Visible(); }

void frmStreamDataInput::Show() {
  controls::Form::Show(controls::vbModeless);
  if (QMdiSubWindow* sub = subWindow()) {
    sub->raise();
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
  } else {
    raise();
  }
}

void frmStreamDataInput::Hide() { controls::Form::Hide(); }

void frmStreamDataInput::PlaceChild() { forms::sb_PlaceChildForm(*this); }

std::string frmStreamDataInput::DefinitionsFile() const { return gsLastXMLInputFile; }

std::int16_t frmStreamDataInput::DebugLevel() const { return iMechDebug; }

frmStreamDataInput& streamDataInputForm() {
  QPointer<frmStreamDataInput>& w = instance();
  if (!w) {
    w = new frmStreamDataInput();
    if (frame()) frame()->addChild(w.data());
  }
  return *w;
}

void setStreamFormsFrame(controls::MdiForm* f) { frame() = f; }

void installStreamDataInput() {
  installStreamPropertyGraph();
  inputWindowServices().showStreamDataInput = [] {
    std::unique_ptr<StreamDataInputWindow>& reference = app::frmStreamDataInput();
    if (!reference) reference = std::make_unique<StreamDataInputReference>();
    streamDataInputForm().Activate();
  };
}

}  // namespace keld::app::streamforms
