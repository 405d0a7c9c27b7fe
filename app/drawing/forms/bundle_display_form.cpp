/*
 * Puts real controls around the bundle layout logic and connects the drawing windows to the rest
 * of the program. Control events are passed through run to handlers of the logic object, which
 * holds the state of the window; sync copies that state back onto the controls. The logic reaches
 * the window through callbacks set in the constructor, for closing, help, text measurement and
 * scaling. One guarded pointer tracks the current layout window, so that showing it again
 * refreshes or reuses it. The install and uninstall procedures set and clear the hooks through
 * which the program opens these windows.
 */
#include "app/drawing/forms/bundle_display_form.h"

#include <QPalette>
#include <array>
#include <QPointer>
#include <QSignalBlocker>
#include <string>

#include "app/controls/screen.h"
#include "app/util/forms/placement.h"
#include "app/controls/shape.h"
#include "app/drawing/forms/exch_diagram_form.h"
#include "app/drawing/forms/picture_service.h"
#include "app/drawing/forms/preview_form.h"
#include "app/drawing/norv_draw.h"
#include "app/drawing/norv_draw_dispatch.h"
#include "app/files/forms/page_setup.h"
#include "app/shell/program_init.h"
#include "app/util/forms/help.h"
#include "app/util/program_state.h"
#include "app/util/services/bundle_layout.h"
#include "app/util/services/special_menus.h"
#include "platform/automation.h"
#include "platform/ui.h"

namespace keld::app::drawingforms {

namespace {

// A QPointer turns null when its window is destroyed, so callers that test it never reach a
// deleted form. It is returned by reference because the show and unload code assign to it.
QPointer<frmBundleDisplay>& layoutWindow() {
  static QPointer<frmBundleDisplay> w;
  return w;
}

// Truncates toward zero: 1560.9 becomes 1560.
int twips(float v) { return static_cast<int>(v); }

template <class C> void place(C* control, const drawing::ControlState& s) {
  control->Move(twips(s.left), twips(s.top), twips(s.width), twips(s.height));
  control->Visible(s.visible);
  control->Enabled(s.enabled);
}

// Sets the caption only when it differs, so a repeated sync does not touch unchanged text.
template <class C> void placeCaptioned(C* control, const drawing::ControlState& s) {
  place(control, s);
  if (control->Caption() != s.caption) control->Caption(s.caption);
}

// A label shows its caption whole: it is widened to the caption's width
// where the window's font needs more than the layout gives.
void placeLabel(controls::Label* label, const drawing::ControlState& s) {
  // The layout's size is applied afresh before measuring, so a label widened for a long caption
  // returns to its planned size when the caption gets shorter. The measuring below works in
  // pixels: a text of 100 needs 102, which widens a label of 90 and leaves one of 120 alone.
  placeCaptioned(label, s);
  const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2;
  if (label->width() < needed) label->resize(needed, label->height());
  const int high = label->fontMetrics().height();
  if (label->height() < high) label->resize(label->width(), high);
}

// Hands the control back, so that it can be created, named and stored in one expression.
template <class C> C* named(C* control, const std::string& name) {
  control->setObjectName(QString::fromStdString(name));
  return control;
}

}  // namespace

// The box gets its current place and size from the logic before the scale is set. Scale takes two
// corners, so a left of -10 with a width of 50 gives a right edge of 40.
void PictureSurface::setScale(float left, float top, float width, float height) {
  if (beforeScale) beforeScale();
  box_.Scale(left, top, left + width, top + height);
}

frmBundleDisplay::frmBundleDisplay() : controls::Form(nullptr) {
  setObjectName("frmBundleDisplay");
  // Qt must not delete the form on close, since Form_Unload may refuse the closing and otherwise
  // schedules the deletion itself.
  setAttribute(Qt::WA_DeleteOnClose, false);
  SSPanel1 = named(new controls::Frame(this), "SSPanel1");
  TubeLayout = named(new controls::PictureBox(SSPanel1), "TubeLayout");
  // Strong focus lets the picture take the keyboard by click or Tab, which its KeyDown handler
  // depends on.
  TubeLayout->setFocusPolicy(Qt::StrongFocus);
  Pass_Choice = named(new controls::Frame("Pass", SSPanel1), "Pass_Choice");
  Label1 = named(new controls::Label(SSPanel1), "Label1");
  Fin_Indicator = named(new controls::Label(this), "Fin_Indicator");
  Fin_Number = named(new controls::Label(this), "Fin_Number");
  Applybutton = named(new controls::CommandButton(this), "Applybutton");
  OKButton = named(new controls::CommandButton(this), "OKButton");
  CancelButton = named(new controls::CommandButton(this), "CancelButton");
  HelpButton = named(new controls::CommandButton(this), "HelpButton");
  cmdClear = named(new controls::CommandButton(this), "cmdClear");
  for (std::size_t i = 0; i < Pass_Chosen.size(); ++i)
    Pass_Chosen[i] = named(new controls::OptionButton(Pass_Choice), "Pass_Chosen" + std::to_string(i));
  for (std::size_t i = 0; i < lblTubesPerPass.size(); ++i)
    lblTubesPerPass[i] = named(new controls::Label(this), "lblTubesPerPass" + std::to_string(i));
  for (std::size_t i = 0; i < lblBundDim.size(); ++i)
    lblBundDim[i] = named(new controls::Label(this), "lblBundDim" + std::to_string(i));
  // One name per label, in index order; enlarging lblPassInformation needs a further name here, or
  // the loop reads past the table.
  static const char* kInformation[] = {"lblPassInformation0", "lblycoord1", "lblPassInformation2",
                                       "lblxcoord3", "lblPassInformation4", "Pass_Indicator5"};
  for (std::size_t i = 0; i < lblPassInformation.size(); ++i)
    lblPassInformation[i] = named(new controls::Label(this), kInformation[i]);

  // The surface has to exist first because the logic is built on a reference to it. The
  // beforeScale callback uses logic_, so it is set last; until then setScale finds it empty and
  // skips the placing.
  surface_ = std::make_unique<PictureSurface>(*TubeLayout);
  logic_ = std::make_unique<drawing::BundleDisplay>(*surface_);
  surface_->beforeScale = [this] { place(TubeLayout, logic_->TubeLayout); };
  logic_->closeWindow = [this] {
    // The flag tells Form_Unload that the logic itself asked to close, so the logic is not asked
    // again whether closing is allowed.
    closingFromLogic_ = true;
    Unload(controls::vbFormCode);
    closingFromLogic_ = false;
  };
  logic_->showHelp = [](std::int32_t context) { forms::sb_ShowHelp(context); };
  logic_->textWidth = [this](const std::string& text) {
    // Adds the same 2 pixels as placeLabel and converts to twips: a text of 100 pixels at 15 twips
    // per pixel gives 102 * 15 = 1530.
    const int pixels = fontMetrics().horizontalAdvance(QString::fromStdString(text)) + 2;
    return static_cast<float>(pixels * controls::Screen::TwipsPerPixelX());
  };

  connect(Applybutton, &controls::CommandButton::Click, this,
          [this] { run([this] { logic_->Applybutton_Click(); }); });
  connect(OKButton, &controls::CommandButton::Click, this,
          [this] { run([this] { logic_->OKButton_Click(); }); });
  connect(CancelButton, &controls::CommandButton::Click, this,
          [this] { run([this] { logic_->CancelButton_Click(); }); });
  connect(HelpButton, &controls::CommandButton::Click, this,
          [this] { run([this] { logic_->HelpButton_Click(); }); });
  connect(cmdClear, &controls::CommandButton::Click, this,
          [this] { run([this] { logic_->cmdClear_Click(); }); });
  for (std::size_t i = 0; i < Pass_Chosen.size(); ++i) {
    // The index is captured by value because the loop variable is gone by the time a button is
    // clicked.
    connect(Pass_Chosen[i], &controls::OptionButton::Click, this,
            [this, i] { run([this, i] { logic_->Pass_Chosen_Click(static_cast<int>(i)); }); });
  }
  connect(TubeLayout, &controls::PictureBox::MouseDown, this, [this](int b, int s, float x, float y) {
    // The arguments are captured by reference here and in the handlers below, so run has to call
    // the function before it returns.
    run([&] { logic_->TubeLayout_MouseDown(b, s, x, y); });
  });
  connect(TubeLayout, &controls::PictureBox::MouseMove, this, [this](int b, int s, float x, float y) {
    run([&] { logic_->TubeLayout_MouseMove(b, s, x, y); });
  });
  connect(TubeLayout, &controls::PictureBox::MouseUp, this, [this](int b, int s, float x, float y) {
    run([&] { logic_->TubeLayout_MouseUp(b, s, x, y); });
  });
  connect(TubeLayout, &controls::PictureBox::KeyDown, this,
          [this](int& code, int& shift) { run([&] { logic_->TubeLayout_KeyDown(code, shift); }); });
}

frmBundleDisplay::~frmBundleDisplay() = default;

// Copies one way, from the logic to the controls. The form gets its planned size first and is
// enlarged at the end if the placed controls need more room.
void frmBundleDisplay::sync() {
  const drawing::BundleDisplay& s = *logic_;
  Caption(s.caption);
  resize(controls::Screen::toPixelsX(twips(s.formWidth)),
         controls::Screen::toPixelsY(twips(s.formHeight)));
  place(SSPanel1, s.SSPanel1);
  place(TubeLayout, s.TubeLayout);
  TubeLayout->MousePointer(s.mousePointer);
  placeCaptioned(Pass_Choice, s.Pass_Choice);
  placeLabel(Label1, s.Label1);
  placeLabel(Fin_Indicator, s.Fin_Indicator);
  placeLabel(Fin_Number, s.Fin_Number);
  placeCaptioned(Applybutton, s.Applybutton);
  placeCaptioned(OKButton, s.OKButton);
  placeCaptioned(CancelButton, s.CancelButton);
  placeCaptioned(HelpButton, s.HelpButton);
  placeCaptioned(cmdClear, s.cmdClear);
  for (std::size_t i = 0; i < Pass_Chosen.size(); ++i) {
    controls::OptionButton* b = Pass_Chosen[i];
    const drawing::ControlState& c = s.Pass_Chosen[i];
    placeCaptioned(b, c);
    // The pass's colour, deep enough to be read on the window's grey.
    QPalette palette = b->palette();
    const QColor text =
        controls::readableOn(controls::colourOf(c.foreColour), palette.color(QPalette::Window));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    b->setPalette(palette);
    // Setting the check mark from code would otherwise emit the button's signals and could enter
    // the logic as if the user had chosen a pass. The block lasts for this pass of the loop.
    const QSignalBlocker quiet(b);
    b->setChecked(c.value);
  }
  for (std::size_t i = 0; i < lblTubesPerPass.size(); ++i)
    placeLabel(lblTubesPerPass[i], s.lblTubesPerPass[i]);
  for (std::size_t i = 0; i < lblBundDim.size(); ++i) placeLabel(lblBundDim[i], s.lblBundDim[i]);
  for (std::size_t i = 0; i < lblPassInformation.size(); ++i)
    placeLabel(lblPassInformation[i], s.lblPassInformation[i]);
  // The window holds every control it shows.
  QRect used;
  // Direct children suffice, as the panel's rectangle covers what lies inside it. isVisibleTo asks
  // whether a child would show if the form did, so the measurement also works before the window is
  // shown.
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->isVisibleTo(this)) used |= child->geometry();
  // Grows the window but never shrinks it. QRect's right edge is the last pixel inside, so a
  // control at 400 with width 101 ends at 500 and asks for a width of 508.
  resize(std::max(width(), used.right() + 8), std::max(height(), used.bottom() + 8));
}

void frmBundleDisplay::Form_Load() {
  // The logic computes its state first; sync would otherwise show values from before the load.
  logic_->Form_Load();
  sync();
}

void frmBundleDisplay::Form_Unload(int& Cancel) {
  // A true answer from the logic's Form_Unload cancels the closing, and the window stays current.
  if (!closingFromLogic_ && logic_->Form_Unload()) {
    Cancel = 1;
    return;
  }
  // Closing ends the window and its window-level variables; the next
  // opening makes a new one.
  if (layoutWindow().data() == this) layoutWindow() = nullptr;
  // Deletion waits for the event loop, because the closing may come from a click handler of one of
  // this window's own buttons. The pointer is already cleared, so a window opened in between is a
  // new one.
  deleteLater();
}

void frmBundleDisplay::Form_LostFocus() { run([this] { logic_->Form_LostFocus(); }); }

frmBundleDisplay* bundleLayoutWindow() { return layoutWindow().data(); }

void showBundleLayoutWindow() {
  frmBundleDisplay* w = layoutWindow().data();
  // A visible window is repainted and synced where it stands, without being centred again. One
  // that exists but is hidden or unloaded is reused below.
  if (w && w->Loaded() && w->Visible()) {
    w->logic().Form_Paint();
    w->sync();
    w->Refresh();
    return;
  }
  if (!w) {
    w = new frmBundleDisplay;
    layoutWindow() = w;
  }
  // Loading comes before centring because Form_Load gives the window the size that centring works
  // with.
  w->Load();
  // Centred over the main window (the first of the program's windows), on
  // the screen's work area.
  if (controls::Forms::Count() > 0 && controls::Forms::Item(0) != w)
    if (QWidget* main = controls::Forms::Item(0)) forms::sb_CentreFormOn(*w, *main->window());
  w->Show(controls::vbModeless);
}

void installDrawingWindows(const DiagramHost& host) {
  setBundleLayoutWindow(showBundleLayoutWindow);
  drawing::setPageSetupDialog([] { textoutput::showPageSetup(gfPageMargins); });
  setDiagramHost(host);
  setExchDiagramWindow(showExchDiagram);
  installPictureServices();
}

void uninstallDrawingWindows() {
  // The hooks are cleared before the windows are deleted, so the program cannot open a new one
  // through them in the meantime. Deleting a null pointer does nothing, so windows that are not
  // open need no test.
  setBundleLayoutWindow({});
  drawing::setPageSetupDialog({});
  setExchDiagramWindow({});
  drawing::setPictureServices({});
  drawing::revokeNORVDrawClass();
  unloadPreview();
  delete layoutWindow().data();
  delete exchDiagramWindow();
  setDiagramHost({});
}

void FilePageSetup_Click() {
  // The drawing class by its name, one object for the run.
  static platform::Ref<platform::Dispatch> draw;
  // Once the object exists, later calls skip registration and creation. Registration has to come
  // first, since createObject finds the class by its name.
  if (!draw) {
    drawing::registerNORVDrawClass();
    if (platform::failed(platform::createObject(drawing::kNORVDrawProgId, draw)) || !draw) {
      platform::messageBox(std::string("The drawing class ") + drawing::kNORVDrawProgId +
                               " cannot be created.",
                           gsProgramName.empty() ? std::string("KELD") : gsProgramName,
                           platform::kMbOk | platform::kMbIconExclamation);
      return;
    }
  }
  // gfPageMargins holds top, bottom, left, right; the class takes left,
  // right, top, bottom by reference.
  platform::Variant left(gfPageMargins[2]), right(gfPageMargins[3]), top(gfPageMargins[0]),
      bottom(gfPageMargins[1]);
  // The references point at the four local variants, which must therefore live until the call
  // returns. With gfPageMargins holding 1, 2, 3, 4 the method receives 3, 4, 1, 2.
  std::array<platform::Variant, 4> margins{platform::Variant::byRef(left), platform::Variant::byRef(right),
                                           platform::Variant::byRef(top), platform::Variant::byRef(bottom)};
  platform::callMethod(draw.get(), "PrinterMargins", margins);
}

}  // namespace keld::app::drawingforms
