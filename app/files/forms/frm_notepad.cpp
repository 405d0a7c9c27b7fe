#include "app/files/forms/frm_notepad.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFontMetricsF>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/controls/common_dialog.h"
#include "app/controls/printer.h"
#include "app/controls/screen.h"
#include "app/files/forms/viewer_icons.h"
#include "app/files/print_files.h"
#include "app/shell/shell_state.h"
#include "app/util/forms/frm_find.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "platform/ini.h"
#include "platform/ui.h"

namespace keld::app::textoutput {

namespace {

// The design layout, twips.
constexpr int kClientWidth = 6495, kClientHeight = 2880;
constexpr int kButtonWidth = 1095, kButtonHeight = 375;
// The text the viewer opens to show whole: an 80-column listing, 25 lines.
constexpr int kColumns = 80, kLines = 25;

QPointer<controls::MdiForm>& viewerFrame() {
  static QPointer<controls::MdiForm> frame;
  return frame;
}

std::array<QPointer<Frm_NotePad>, kViewerSlots>& viewers() {
  static std::array<QPointer<Frm_NotePad>, kViewerSlots> windows;
  return windows;
}

// The search text the viewers share with the Find dialog.
forms::frmFind& findDialog() { return forms::frmFindDialog(); }

}  // namespace

Frm_NotePad::Frm_NotePad(QWidget* parent) : Form(parent) {
  setObjectName("Frm_NotePad");
  Caption("ASCII File Display Control");
}

void Frm_NotePad::Form_Load() {
  m_bSizing = true;
  cmdFont = new controls::CommandButton("Fon&t", this);
  cmdFont->setObjectName("cmdFont");
  cmdFind = new controls::CommandButton("&Find First", this);
  cmdFind->setObjectName("cmdFind");
  cmdFindNext = new controls::CommandButton("Find &Next", this);
  cmdFindNext->setObjectName("cmdFindNext");
  cmdHelp = new controls::CommandButton("&Help", this);
  cmdHelp->setObjectName("cmdHelp");
  cmdFont->Move(0, 0, kButtonWidth, kButtonHeight);
  cmdFind->Move(1080, 0, kButtonWidth, kButtonHeight);
  cmdFindNext->Move(2160, 0, kButtonWidth, kButtonHeight);
  cmdHelp->Move(3240, 0, kButtonWidth, kButtonHeight);
  cmdFind->TabIndex(0);
  cmdFindNext->TabIndex(1);
  cmdHelp->TabIndex(2);
  cmdFont->TabIndex(3);
  MhFileDisplay1 = new controls::BigMemo(this);
  MhFileDisplay1->setObjectName("MhFileDisplay1");
  MhFileDisplay1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MhFileDisplay1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MhFileDisplay1->Move(0, kButtonHeight, kClientWidth, kClientHeight - kButtonHeight);
  connect(cmdFont, &QPushButton::clicked, this, [this] { cmdFont_Click(); });
  connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
  connect(cmdFindNext, &QPushButton::clicked, this, [this] { cmdFindNext_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  MhFileDisplay1->FontName(gsViewerFontName);
  MhFileDisplay1->FontSize(viewerFontPoints(gsViewerFontSize));
  MhFileDisplay1->WordWrap(false);
  openAtTextSize();
  Tag = std::to_string(giViewerSlot);
  const std::optional<ViewerSlot> slot = viewerSlot(giViewerSlot);
  try {
    if (!slot) throw std::runtime_error("no viewer of this kind");
    MhFileDisplay1->LoadFromFile(slot->file);
    Caption(slot->caption);
    setWindowIcon(viewerIcon(slot->icon));
    if (QMdiSubWindow* sub = subWindow()) sub->setWindowIcon(viewerIcon(slot->icon));
  } catch (const std::exception&) {
    ShowMessage(80, 48);
    MhFileDisplay1->SelText(kDisplayErrorText);
    m_bSizing = false;
    return;
  }
  if (WindowState() == controls::vbNormal) {
    const int clientHeight =
        viewerFrame() ? viewerFrame()->ScaleHeight() : controls::Screen::Height();
    const int offset = viewerCascadeOffset(clientHeight, Height(), controls::Forms::Count());
    Left(offset);
    Top(offset);
  }
  mhSizeLim = new controls::MessageHook(this);
  mhSizeLim->setObjectName("mhSizeLim");
  connect(mhSizeLim, &controls::MessageHook::Message, this,
          [this](std::int32_t msg, std::intptr_t, std::intptr_t, std::int32_t&) {
            mhSizeLim_Message(msg);
          });
  mhSizeLim->hWnd(this);
  mhSizeLim->Subscribe(controls::WM_ENTERSIZEMOVE);
  mhSizeLim->Subscribe(controls::WM_EXITSIZEMOVE);
  m_bSizing = false;
  Form_Resize();
}

void Frm_NotePad::openAtTextSize() {
  // 80 columns and 25 lines of the viewer's font below the buttons, with the
  // memo's frame, margins and scroll bars; never below the design size.
  const QFontMetricsF fm(MhFileDisplay1->font());
  QStyle* style = MhFileDisplay1->style();
  const int bar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, MhFileDisplay1);
  const int edges = 2 * MhFileDisplay1->frameWidth() +
                    2 * controls::TextView::documentMargin();
  const int width = static_cast<int>(std::ceil(kColumns * fm.horizontalAdvance(QLatin1Char('0')))) +
                    edges + bar + 2;
  const int height = static_cast<int>(std::ceil(kLines * fm.lineSpacing())) + edges + bar +
                     controls::Screen::toPixelsY(kButtonHeight);
  ClientSize(QSize(std::max(width, controls::Screen::toPixelsX(kClientWidth)),
                   std::max(height, controls::Screen::toPixelsY(kClientHeight))));
}

void Frm_NotePad::Form_Unload(int& Cancel) {
  (void)Cancel;
  if (mhSizeLim) mhSizeLim->deleteLater();
  mhSizeLim = nullptr;
  m_bSizing = false;
}

void Frm_NotePad::Form_Resize() {
  if (!Loaded() || m_bSizing || !MhFileDisplay1 || WindowState() == controls::vbMinimized) return;
  const int innerWidth = controls::Screen::toTwipsX(width());
  const int innerHeight = controls::Screen::toTwipsY(height());
  MhFileDisplay1->Top(cmdFont->Height());
  MhFileDisplay1->Left(0);
  MhFileDisplay1->Width(innerWidth);
  // A client area lower than the buttons keeps the memo's height.
  if (innerHeight - cmdFont->Height() > 0) MhFileDisplay1->Height(innerHeight - cmdFont->Height());
}

void Frm_NotePad::resizeEvent(QResizeEvent* event) {
  controls::Form::resizeEvent(event);
  Form_Resize();
}

void Frm_NotePad::mhSizeLim_Message(std::int32_t msg) {
  if (msg == controls::WM_ENTERSIZEMOVE) {
    m_bSizing = true;
  } else if (msg == controls::WM_EXITSIZEMOVE) {
    m_bSizing = false;
    Form_Resize();
  }
}

void Frm_NotePad::cmdFind_Click() {
  forms::frmFind& find = findDialog();
  const std::string selected = MhFileDisplay1->SelText();
  if (!selected.empty()) find.sFindText = selected;
  find.Show(controls::vbModal);
  if (find.bCancelled) return;
  if (!MhFileDisplay1->FindFirst(find.sFindText))
    platform::messageBox("Text not found", gsProgramName, platform::kMbOkCancel);
}

void Frm_NotePad::cmdFindNext_Click() {
  forms::frmFind& find = findDialog();
  if (find.sFindText.empty()) {
    cmdFind_Click();
    return;
  }
  if (MhFileDisplay1->FindNext(find.sFindText)) return;
  if (platform::messageBox("Text not found, start from beginning", gsProgramName,
                           platform::kMbYesNo | platform::kMbIconQuestion) == platform::kIdYes)
    MhFileDisplay1->FindFirst(find.sFindText);
}

void Frm_NotePad::cmdFont_Click() {
  controls::CommonDialog dialog;
  dialog.FontName = gsViewerFontName;
  dialog.FontSize = static_cast<float>(viewerFontPoints(gsViewerFontSize));
  dialog.Flags = 16385;
  dialog.CancelError = true;
  try {
    dialog.ShowFont();
  } catch (const controls::CommonDialogError& e) {
    if (e.Number() == controls::cdlCancel) return;
  }
  gsViewerFontName = dialog.FontName;
  gsViewerFontSize = viewerFontSizeText(viewerFontPoints(viewerFontSizeText(dialog.FontSize)));
  platform::writeProfileString(gsUserINI, "General", "ViewerFontName", gsViewerFontName);
  platform::writeProfileString(gsUserINI, "General", "ViewerFontSize", gsViewerFontSize);
  MhFileDisplay1->FontName(gsViewerFontName);
  MhFileDisplay1->FontSize(viewerFontPoints(gsViewerFontSize));
}

void Frm_NotePad::cmdHelp_Click() {
  platform::messageBox(viewerHelpText(), kViewerHelpTitle, platform::kMbOk);
}

void Frm_NotePad::sb_CopySelection() {
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  clipboard->setText(QString::fromStdString(MhFileDisplay1->SelText()));
}

void Frm_NotePad::DoSelectAll() { MhFileDisplay1->SelectAll(); }

void Frm_NotePad::sb_PrintViewedFile() {
  const double number = std::strtod(Tag.c_str(), nullptr);
  const auto slot = static_cast<std::int16_t>(std::isfinite(number) ? std::trunc(number) : -1);
  const std::optional<ViewerSlot> s = viewerSlot(slot);
  if (!s) return;
  controls::Printer& printer = controls::Printer::current();
  std::string name = s->file.substr(s->file.rfind('/') + 1);
  // A print the user cancelled prints nothing.
  if (!printer.StartDoc(name, gsCaseFolder)) {
    printer.EndDoc();
    return;
  }
  if (s->listing)
    sb_PrintListingFile(printer, s->file);
  else
    sb_PrintPlainFile(printer, s->file);
}

// ---- the slots ----

void setViewerFrame(controls::MdiForm* frame) { viewerFrame() = frame; }

Frm_NotePad& gfrmViewers(std::int16_t slot) {
  QPointer<Frm_NotePad>& w = viewers().at(static_cast<std::size_t>(slot));
  if (!w) {
    w = new Frm_NotePad();
    if (viewerFrame()) viewerFrame()->addChild(w.data());
  }
  return *w;
}

bool showTextViewer(std::int16_t slot, bool readAgain) {
  if (slot < 0 || slot >= kViewerSlots) return false;
  Frm_NotePad& w = gfrmViewers(slot);
  if (readAgain && w.Loaded()) w.Unload(controls::vbFormCode);
  giViewerSlot = slot;
  w.Show(controls::vbModeless);
  w.ZOrder(0);
  if (QMdiSubWindow* sub = w.subWindow()) {
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
  } else {
    w.raise();
    w.activateWindow();
  }
  return true;
}

void resetViewers() {
  for (QPointer<Frm_NotePad>& w : viewers()) {
    if (!w) continue;
    if (w->Loaded()) w->Unload(controls::vbFormCode);
    if (QMdiSubWindow* sub = w->subWindow())
      delete sub;
    else
      delete w.data();
    w = nullptr;
  }
}

}  // namespace keld::app::textoutput
