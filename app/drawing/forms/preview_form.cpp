/*
 * Shows the setting plan in a window of its own, with buttons to close and redraw it. plan_ does
 * the drawing, printing and copying; the form lays out the controls and gives it a
 * PictureBoxTarget over picSystem. The plan is drawn again from the case inputs on a click, after
 * a layout and when a paint finds changed inputs. gfrmPreview makes the single window on demand,
 * closing only hides it, and unloadPreview deletes it.
 */
#include "app/drawing/forms/preview_form.h"

#include "app/controls/printer.h"

#include <QEvent>
#include <QPointer>

#include "app/controls/screen.h"
#include "app/drawing/forms/picture_service.h"

namespace keld::app::drawingforms {

namespace {

QPointer<frmPreview>& previewWindow() {
  static QPointer<frmPreview> w;
  return w;
}

// May be empty; showMenu checks before calling it.
std::function<void(bool)>& diagramMenu() {
  static std::function<void(bool)> show;
  return show;
}

// The values the plan is read from, to tell a paint whether they changed.
bool samePlanInputs(const drawing::SettingPlan& a, const drawing::SettingPlan& b) {
  // Floats are compared exactly, so the smallest change counts. An input added to the plan belongs
  // here too, or a paint will not notice a change in it alone.
  return a.iNumBays == b.iNumBays && a.iBundlesPerBay == b.iBundlesPerBay &&
         a.iFansPerBay == b.iFansPerBay && a.iFanConfig == b.iFanConfig && a.iNumRows == b.iNumRows &&
         a.iNumTubes == b.iNumTubes && a.iTubesPerRow == b.iTubesPerRow &&
         a.fTransPitch == b.fTransPitch && a.fTubeLength == b.fTubeLength;
}

}  // namespace

frmPreview::frmPreview(QWidget* parent) : controls::Form(parent) {
  setObjectName("frmPreview");
  Caption("Exchanger Diagram");
  picSystem = new controls::PictureBox(this);
  picSystem->setObjectName("picSystem");
  cmdClose = new controls::CommandButton("&Close", this);
  cmdClose->setObjectName("cmdClose");
  cmdRedraw = new controls::CommandButton("&Redraw", this);
  cmdRedraw->setObjectName("cmdRedraw");
  // The target keeps a reference to picSystem, so the box must be made first.
  target_ = std::make_unique<PictureBoxTarget>(*picSystem);
  dialog_ = &ownDialog_;
  connect(cmdClose, &controls::CommandButton::Click, this, [this] { Hide(); });
  connect(cmdRedraw, &controls::CommandButton::Click, this, [this] { cmdRedraw_Click(); });
}

frmPreview::~frmPreview() {
  if (previewWindow().data() == this) previewWindow() = nullptr;
}

int frmPreview::ScaleWidth() const { return controls::Screen::toTwipsX(width()); }
int frmPreview::ScaleHeight() const { return controls::Screen::toTwipsY(height()); }

void frmPreview::Form_Load() {
  // Height and Width can each raise a resize; the flag holds Form_Resize back until the buttons
  // have their sizes, and it is called once at the end.
  laying_ = true;
  Height(4000);
  Width(5000);
  laying_ = false;
  cmdClose->Height(180);
  cmdClose->Width(650);
  cmdClose->Top(ScaleHeight() - cmdClose->Height() - 10);
  cmdClose->Left(ScaleWidth() - cmdClose->Width() - 50);
  cmdRedraw->Height(cmdClose->Height());
  cmdRedraw->Width(cmdClose->Width());
  cmdRedraw->Top(cmdClose->Top());
  cmdRedraw->Left(cmdClose->Left() - cmdRedraw->Width() - 50);
  Form_Resize();
}

void frmPreview::Form_Resize() {
  if (laying_ || WindowState() == 1) return;
  const int h = cmdClose->Height(), w = cmdClose->Width();
  const int frame = Height() - ScaleHeight();
  // With buttons of 650 by 180 twips the limits are a window width of 1600 and a client height of
  // 660. Growing sets the client height to 710, which is 50 above the limit, so the next pass lays
  // out.
  const bool narrow = 2 * w + 300 > Width(), low = 2 * h + 300 > ScaleHeight();
  if (narrow || low) {
    // Too small for the buttons: the window grows, and lays out once large
    // enough.
    Move(Left(), Top(), narrow ? 2 * w + 300 : Width(), low ? 2 * h + 350 + frame : Height());
    return;
  }
  picSystem->Width(ScaleWidth() - 200);
  const int available = ScaleHeight() - h - 300;
  // The drawing area is a square limited by the smaller side. A client area of 4800 by 3600 with
  // buttons 180 high leaves 3600 - 180 - 300 = 3120, so the side is 3120, the left edge (4800 -
  // 3120) / 2 = 840 and the top 100.
  if (picSystem->Width() > available) picSystem->Width(available);
  picSystem->Height(picSystem->Width());
  cmdClose->Move(ScaleWidth() - w - 50, ScaleHeight() - h - 10, w, h);
  cmdRedraw->Move(cmdClose->Left() - cmdRedraw->Width() - 50, cmdClose->Top(), cmdRedraw->Width(),
                  cmdRedraw->Height());
  picSystem->Move((ScaleWidth() - picSystem->Width()) / 2,
                  (available - picSystem->Height()) / 2 + 100, picSystem->Width(),
                  picSystem->Height());
  cmdRedraw_Click();
}

void frmPreview::sb_Draw() { plan_.sb_Draw(*target_); }

void frmPreview::cmdRedraw_Click() {
  update();
  sb_Redraw();
}

void frmPreview::sb_Redraw() { plan_.sb_Redraw(*target_, drawing::caseInputs()); }

void frmPreview::sb_PrintDiagram() {
  controls::CommonDialog* dialog = dialog_;
  plan_.sb_PrintDiagram([dialog](std::int32_t flags) {
    dialog->Flags = flags;
    // A cancelled dialog raises an error instead of returning, so the lines after ShowPrinter run
    // only for a confirmed choice.
    dialog->CancelError = true;
    dialog->ShowPrinter();
    // The dialog chose where the plan goes: it is not asked again.
    controls::Printer::current().TargetChosen();
    return drawing::PlanPrinterChoice{currentPrinterDevice().handle(), dialog->Copies};
  });
}

void frmPreview::sb_CopyDiagram() {
  // The mask keeps the low 31 bits, so the window id fits a signed 32-bit value and is not
  // negative.
  plan_.sb_CopyDiagram(*target_, static_cast<std::int32_t>(winId() & 0x7FFFFFFF));
}

void frmPreview::setDiagramMenu(std::function<void(bool)> show) { diagramMenu() = std::move(show); }

void frmPreview::showMenu(bool visible) {
  if (diagramMenu()) diagramMenu()(visible);
}

void frmPreview::Form_Activate() { showMenu(true); }
void frmPreview::Form_Deactivate() { showMenu(false); }
void frmPreview::Form_Unload(int&) { showMenu(false); }

bool frmPreview::event(QEvent* e) {
  // A paint shows the input of that moment: the plan is drawn anew when
  // its inputs changed since the last drawing.
  if (e->type() == QEvent::Paint && Loaded()) {
    drawing::SettingPlan now;
    try {
      // Starting from the plan's own value means no difference is seen if readInputs leaves this
      // field alone.
      now.iTubesPerRow = plan_.iTubesPerRow;
      now.readInputs(drawing::caseInputs());
    } catch (const drawing::DrawError&) {
    }
    if (!samePlanInputs(now, plan_)) sb_Redraw();
  }
  return controls::Form::event(e);
}

// The window has no parent, so it lives until unloadPreview; a reference kept beyond that is
// invalid.
frmPreview& gfrmPreview() {
  if (!previewWindow()) previewWindow() = new frmPreview;
  return *previewWindow();
}

// Without a window this deletes null, which does nothing.
void unloadPreview() { delete previewWindow().data(); }

}  // namespace keld::app::drawingforms
