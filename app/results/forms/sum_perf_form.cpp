/*
 * Shows the performance summary as a grid in one of three unit sets, with a bar of the heat
 * transfer resistances below it, and copies or prints the grid's text. Form_Load builds the
 * controls, measures the texts and derives the window's smallest size from them. A change of unit
 * set runs through sb_FillSummary, which rewrites the grid and lays out the bar again. Form_Resize
 * moves the lower controls with the window, but only while m_bLayoutEnabled is set, which loading,
 * unloading and a drag of the border turn off.
 */
#include "app/results/forms/sum_perf_form.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <cmath>
#include <exception>

#include "app/controls/printer.h"
#include "app/controls/screen.h"
#include "app/results/forms/guarded.h"
#include "app/results/menu/summary_contents.h"
#include "app/results/results_store.h"
#include "app/util/forms/form_font.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "platform/ui.h"

namespace keld::app::resultforms {

namespace {
// Colours hold red in the lowest byte and blue in the third, so 0x0000FF is red and 0x00FFFF, red
// plus green, is yellow.
constexpr std::uint32_t kYellow = 0x00FFFF, kRed = 0x0000FF, kBlack = 0x000000;
constexpr int kDesignWidth = 9375, kDesignHeight = 5805;
}  // namespace

SumPerfForm::SumPerfForm() {
  setObjectName("SumPerfForm");
  // The results choice that opens it: a run and a case change close it.
  Tag = "0";
}

// The result is in pixels; Form_Load converts it to twips before adding it to a size.
QMargins SumPerfForm::outerMargins() {
  // Outer less inner size: while the window loads it is not laid out yet, so
  // the frame is taken from what holds the window, not from its sizes.
  if (QMdiSubWindow* sub = subWindow()) {
    // The style must have been applied to the wrapper before its margins are read.
    sub->ensurePolished();
    return sub->contentsMargins();
  }
  // A top-level window that is not shown yet has no frame to measure, so its margins count as
  // zero.
  if (!isVisible()) return {};
  const QRect outer = frameGeometry(), inner = geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

// Measures in the form's current font, so Form_Load has to set the font before it asks for widths.
int SumPerfForm::textWidth(const char* text) const {
  return controls::Screen::toTwipsX(QFontMetrics(font()).horizontalAdvance(text));
}

void SumPerfForm::Form_Load() {
  // Setting the sizes below can raise resizes; with the flag off Form_Resize ignores them while
  // controls are still being made and placed.
  m_bLayoutEnabled = false;
  // The design font: the program's dialog font at 8.25 points, bold.
  QFont design = QApplication::font();
  design.setPointSizeF(8.25);
  design.setBold(true);
  setFont(design);
  controls::Form::Width(kDesignWidth);
  controls::Form::Height(kDesignHeight);

  GreyShape = new controls::Shape(this);
  GreyShape->setObjectName("GreyShape");
  GreyShape->Move(0, 5040, 855, 1125);
  GreyShape->FillColor(controls::buttonFaceColour());
  GreyShape->BorderColor(controls::buttonFaceColour());
  Grid1 = new controls::Grid(this);
  Grid1->setObjectName("Grid1");
  Grid1->Cols(7);
  Grid1->Rows(22);
  Grid1->Move(0, 120, 9135, 4695);
  Frame1 = new controls::Frame("Heat Transfer Resistances", this);
  Frame1->setObjectName("Frame1");
  Frame1->Move(120, 4920, 5415, 615);
  Label1 = new controls::Label("X-side", Frame1);
  Label1->setObjectName("Label1");
  Label1->Move(120, 240, 700, 255);
  Label2 = new controls::Label("Tubeside", Frame1);
  Label2->setObjectName("Label2");
  Label2->Move(4560, 240, 700, 255);
  auto shape = [this](const char* name, std::uint32_t colour) {
    auto* s = new controls::Shape(Frame1);
    s->setObjectName(name);
    s->FillColor(colour);
    s->BorderColor(colour);
    return s;
  };
  // Shape1 is the whole bar. Shape2 and Shape3 are strips laid over it, made later so that they
  // stack above it, and have no width until sb_LayoutResistanceBar places them.
  Shape1 = shape("Shape1", kYellow);
  Shape1->Move(960, 200, 975, 300);
  Shape2 = shape("Shape2", kRed);
  Shape2->Move(960, 200, 0, 300);
  Shape3 = shape("Shape3", kBlack);
  Shape3->Move(960, 200, 0, 300);
  // The design rectangles stay hidden: over the stretched bar they would
  // change what it reads.
  Shape4 = shape("Shape4", kRed);
  Shape4->Move(3480, 200, 495, 300);
  Shape4->Visible(false);
  Shape5 = shape("Shape5", kYellow);
  Shape5->Move(4080, 200, 375, 300);
  Shape5->Visible(false);
  Command3 = new controls::CommandButton("Close", this);
  Command3->setObjectName("Command3");
  Command3->Move(120, 5350, 1215, 375);
  connect(Command3, &controls::CommandButton::Click, this, [this] { Command3_Click(); });
  units_ddlist = new controls::ComboBox(this);
  units_ddlist->setObjectName("units_ddlist");
  units_ddlist->Left(6720);
  units_ddlist->Top(5280);
  units_ddlist->Width(1575);
  connect(units_ddlist, &controls::ComboBox::Click, this, [this] { units_ddlist_Click(); });

  guarded([&] {
    Grid1->Rows(25);
    // A results unit set outside the list opens the page in SI.
    const std::int16_t start =
        giResultsUnitSet >= 1 && giResultsUnitSet <= 3 ? giResultsUnitSet : std::int16_t{1};
    m_iUnitSet = start;
    units_ddlist->AddItem("SI");
    units_ddlist->AddItem("British/US");
    units_ddlist->AddItem("Metric");
    // The first entry added was chosen at once: the page's own choice now.
    m_iUnitSet = start;
    // List positions start at 0 and unit sets at 1: set 2 selects position 1, "British/US".
    units_ddlist->ListIndex(start - 1);
    Grid1->ColWidth(0, static_cast<int>(std::lround(textWidth("9999999999999999999999999999") * 1.05)));
    for (int c : {1, 3, 5})
      Grid1->ColAlignment(c, controls::grdAlignRight);
    for (int c : {2, 4, 6})
      Grid1->ColWidth(c, textWidth("999999999"));
    // The value columns get more room for three tube types and still more for four; any other
    // count takes the shortest run of nines.
    const char* values = giTubeTypeCount == 3   ? "99999999999"
                         : giTubeTypeCount == 4 ? "999999999999999"
                                                : "999999999";
    for (int c : {1, 3, 5})
      Grid1->ColWidth(c, textWidth(values));
    Grid1->Left(100);
    // Every row whole inside the grid's frame.
    Grid1->Height(Grid1->Rows() * Grid1->RowHeight(0) +
                  controls::Screen::toTwipsY(2 * Grid1->frameWidth()));
    // These sizes are provisional: the column widths, the grid's width and the window's size are
    // set again below, once the real texts have been measured.
    int gridWidth = 0;
    for (int c = 0; c < 7; ++c)
      gridWidth += Grid1->ColWidth(c);
    Grid1->Width(gridWidth);
    controls::Form::Width(gridWidth + 300);
    controls::Form::Top(0);
    controls::Form::Left(0);
    controls::Form::Height(Command3->Top() + Command3->Height() + 400);
    sb_FillSummary();
    QFont dialog = QApplication::font();
    dialog.setPointSizeF(8.25);
    dialog.setBold(true);
    setFont(dialog);
    forms::sb_SetFormFont(*this);
    // Every column as wide as its widest value in the font it is drawn in,
    // in each of the three unit sets the list offers, so that no value is
    // cut whichever is chosen: the nines give the least width.
    const std::int16_t shown = m_iUnitSet;
    int needed[7] = {};
    // Fills the grid once per unit set and keeps the largest width of each column. A column that
    // needs 900, 1100 and 1000 twips ends with 1100.
    for (std::int16_t set : {std::int16_t{1}, std::int16_t{2}, std::int16_t{3}}) {
      m_iUnitSet = set;
      sb_FillSummary();
      for (int c = 0; c < 7; ++c) needed[c] = std::max(needed[c], Grid1->TextWidth(c));
    }
    // The loop leaves the texts of set 3 in the grid, so the chosen set is put back and filled in
    // again.
    m_iUnitSet = shown;
    sb_FillSummary();
    int fitted = 0;
    for (int c = 0; c < 7; ++c) {
      Grid1->ColWidth(c, std::max(Grid1->ColWidth(c), needed[c]));
      fitted += Grid1->ColWidth(c);
    }
    Grid1->Width(fitted + controls::Screen::toTwipsX(2 * Grid1->frameWidth()));
    const QMargins m = outerMargins();
    const int frameX = controls::Screen::toTwipsX(m.left() + m.right());
    const int frameY = controls::Screen::toTwipsY(m.top() + m.bottom());
    // The grid stands 100 twips in from the left: as far from the right.
    controls::Form::Width(Grid1->Left() + Grid1->Width() + 100 + frameX);
    // Mirrors Form_Resize, which puts Frame1 510 twips plus its own height above the bottom; the
    // 120 is the grid's top. With a grid 5000 high and a frame of 615 the inner height is 6245,
    // and Frame1 lands at 5120, just where the grid ends.
    controls::Form::Height(Grid1->Height() + 510 + Frame1->Height() + 120 + frameY);
  });
  m_bLayoutEnabled = true;
  // The fitted outer size becomes the smallest one that mhSizeLim_Message allows.
  m_fMinWidth = static_cast<float>(controls::Form::Width());
  m_fMinHeight = static_cast<float>(controls::Form::Height());

  mhSizeLim = controls::makeSizeLimitHook(
      this, [this](std::int32_t msg, std::intptr_t lParam) { mhSizeLim_Message(msg, lParam); });
  Form_Resize();
}

// The hook is deleted later, from the event loop, and its pointer is cleared at once, so a second
// unload finds nothing to delete.
void SumPerfForm::Form_Unload(int& Cancel) {
  (void)Cancel;
  if (mhSizeLim) mhSizeLim->deleteLater();
  mhSizeLim = nullptr;
  m_bLayoutEnabled = false;
}

void SumPerfForm::sb_FillSummary() {
  // Caption and cells come from one call, so both belong to the same unit set.
  const SummaryContents s = summaryContents(m_iUnitSet);
  Caption(s.caption);
  for (int r = 0; r < kSummaryRows; ++r) {
    Grid1->Row(r);
    for (int c = 0; c < kSummaryCols; ++c) {
      Grid1->Col(c);
      Grid1->Text(s.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    }
  }
  sb_LayoutResistanceBar();
}

void SumPerfForm::sb_LayoutResistanceBar() {
  // The bands are computed from Shape1's present left and width, so this must run again after each
  // change of either. When there is nothing to show, both strips are hidden and the plain bar
  // remains.
  const ResistanceBands b = resistanceBands(Shape1->Left(), Shape1->Width());
  Shape2->Visible(b.shown);
  Shape3->Visible(b.shown);
  if (!b.shown) return;
  Shape2->Left(static_cast<int>(std::lround(b.foulingLeft)));
  Shape2->Width(static_cast<int>(std::lround(b.foulingWidth)));
  Shape3->Left(static_cast<int>(std::lround(b.wallLeft)));
  Shape3->Width(static_cast<int>(std::lround(b.wallWidth)));
}

void SumPerfForm::Form_Resize() {
  if (!Loaded() || !m_bLayoutEnabled || WindowState() == controls::vbMinimized || !Grid1) return;
  guarded([&] {
    const int W = controls::Screen::toTwipsX(width());
    const int H = controls::Screen::toTwipsY(height());
    Command3->Top(H - Command3->Height() - 68);
    units_ddlist->Top(H - units_ddlist->Height() - 98);
    units_ddlist->Left(W - units_ddlist->Width() - 240);
    // The order matters from here to the bands, as each step uses the one before. A Frame1 width
    // of 5415 puts Label2, 700 wide, at 4595, and Shape1, starting at 960, becomes 3635 wide.
    Frame1->Width(W - Frame1->Left() - 117);
    Frame1->Top(H - Frame1->Height() - 510);
    Label2->Left(Frame1->Width() - Label2->Width() - 120);
    Shape1->Width(Label2->Left() - Shape1->Left());
    sb_LayoutResistanceBar();
    const QColor grid = Grid1->palette().color(QPalette::Base);
    // Packs the grid's background into the red-lowest form that BackColor takes: red 255, green
    // 128, blue 0 gives 0x0080FF.
    BackColor(static_cast<std::uint32_t>(grid.red()) | static_cast<std::uint32_t>(grid.green()) << 8 |
              static_cast<std::uint32_t>(grid.blue()) << 16);
    // Frame1 needs its own filled background, or the form's new colour would show through it.
    QPalette framePalette = Frame1->palette();
    framePalette.setColor(QPalette::Window, controls::colourOf(controls::buttonFaceColour()));
    Frame1->setPalette(framePalette);
    Frame1->setAutoFillBackground(true);
    GreyShape->Width(W);
    GreyShape->Top(H - GreyShape->Height());
  });
}

void SumPerfForm::mhSizeLim_Message(std::int32_t msg, std::intptr_t lParam) {
  if (msg == controls::WM_GETMINMAXINFO) {
    controls::MinMaxInfo info;
    // The limits are kept in twips but given in pixels: at 15 twips to the pixel, 9000 becomes
    // 600.
    info.ptMinTrackSize.x = static_cast<std::int32_t>(
        std::lround(m_fMinWidth / static_cast<float>(controls::Screen::TwipsPerPixelX())));
    info.ptMinTrackSize.y = static_cast<std::int32_t>(
        std::lround(m_fMinHeight / static_cast<float>(controls::Screen::TwipsPerPixelY())));
    controls::SetLimits(lParam, info);
  } else if (msg == controls::WM_ENTERSIZEMOVE) {
    // During a drag of the border the controls stay put; the layout is done once, when the drag
    // ends.
    m_bLayoutEnabled = false;
  } else if (msg == controls::WM_EXITSIZEMOVE) {
    m_bLayoutEnabled = true;
    Form_Resize();
  }
}

void SumPerfForm::Command3_Click() {
  // The button is the window's own: it goes with the unload, after its click.
  QMetaObject::invokeMethod(this, [this] { Unload(controls::vbFormCode); }, Qt::QueuedConnection);
}

void SumPerfForm::units_ddlist_Click() {
  guarded([&] {
    const int index = units_ddlist->ListIndex();
    // Position -1 means no selection and leaves the unit set as it is.
    if (index < 0 || index > 2) return;
    m_iUnitSet = static_cast<std::int16_t>(index + 1);
    sb_FillSummary();
  });
}

// Selects every row and column so that Clip returns the whole grid, then moves the current cell to
// the top left; the cell that was current before is not restored.
std::string SumPerfForm::wholeBlockText() {
  Grid1->Row(0);
  Grid1->Col(0);
  Grid1->SelStartRow(0);
  Grid1->SelEndRow(Grid1->Rows() - 1);
  Grid1->SelStartCol(0);
  Grid1->SelEndCol(Grid1->Cols() - 1);
  const std::string block = Grid1->Clip();
  Grid1->Row(0);
  Grid1->Col(0);
  return block;
}

void SumPerfForm::DoCopy() {
  guarded([&] {
    std::string text;
    // Rows in the block end with a bare carriage return, which the clipboard text widens to a full
    // line end: "A\rB" becomes "A\r\nB\r\n".
    for (char ch : wholeBlockText()) {
      text += ch;
      if (ch == '\r') text += '\n';
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(text + "\r\n"));
  });
}

void SumPerfForm::DoPrint() {
  guarded([&] {
    const std::string block = wholeBlockText();
    controls::Printer& printer = controls::Printer::current();
    // If the document can't be started, it is closed again and nothing is printed.
    if (!printer.StartDoc(caseDocumentName("performance summary"), gsCaseFolder)) {
      printer.EndDoc();
      return;
    }
    const SummaryPrintLayout layout = summaryPrintLayout(m_iUnitSet);
    printer.FontName("Arial");
    printer.FontSize(static_cast<float>(layout.fontSize));
    for (int k = 0; k < 3; ++k)
      printer.EndLine();
    for (const PrintLine& line : summaryPrintLines(block)) {
      for (const auto& [column, text] : line) {
        // Each piece of a line carries its column number, which indexes the layout's character
        // positions, so the columns line up whatever the length of the texts.
        printer.CurrentXAtCharacter(layout.positions[static_cast<std::size_t>(column)]);
        printer.PrintOnLine(text);
      }
      printer.EndLine();
    }
    printer.EndDoc();
  });
}

}  // namespace keld::app::resultforms
