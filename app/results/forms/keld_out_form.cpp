/*
 * Shows the results of a run on three pages: tables with their bar charts, a choice of detailed
 * quantities, and flow maps. The controls live from Form_Load to Form_Unload, which nulls the
 * pointers and empties the lists that many handlers test first. A choice of table, units or chart
 * ends in sb_BuildSpreadSheet or a chart routine, and a page change goes through tabOutput_Click
 * to the layout of that page. Choosing a quantity hides this window and opens the graph window
 * through resultsWindowServices. Positions are in twips, and page positions are reduced by the
 * height of the tab strip.
 */
#include "app/results/forms/keld_out_form.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>
#include <cmath>

#include "app/controls/print_form.h"
#include "app/controls/printer.h"
#include "app/controls/screen.h"
#include "app/results/forms/result_adapters.h"
#include "app/results/forms/result_windows.h"
#include "app/results/menu/detailed_results.h"
#include "app/results/menu/results_menu.h"
#include "app/results/menu/results_views.h"
#include "app/results/menu/table_fit.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/util/forms/help.h"
#include "app/util/services/case_names.h"

namespace keld::app::resultforms {

namespace {

int px(int twips) { return controls::Screen::toPixelsX(twips); }
int py(int twips) { return controls::Screen::toPixelsY(twips); }

// Nearest whole pixel, halves to the even one.
int evenRound(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

frmKELDOut::frmKELDOut() {
  setObjectName("frmKELDOut");
  Tag = "2";
  // Before the frame's own filter, which takes Ctrl+Tab to the next window.
  qApp->installEventFilter(this);
}

// Sees the events of the whole application, so it acts only on Ctrl+Tab and Ctrl+Shift+Tab aimed
// at a widget inside this window and passes everything else on. The test of tabOutput also keeps
// it idle while the window is not loaded.
bool frmKELDOut::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && tabOutput && tabOutput->Tabs() > 1) {
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* target = qobject_cast<QWidget*>(watched);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        (key->modifiers() & Qt::ControlModifier) && target && isAncestorOf(target)) {
      const bool back =
          key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
      const int count = tabOutput->Tabs();
      int page = tabOutput->Tab();
      for (int pass = 0; pass < count; ++pass) {
        // Going back adds count - 1 so that the remainder never turns negative: from page 0 of 3
        // it gives (0 + 2) % 3 = 2. Hidden or disabled pages are stepped over, so with page 2
        // hidden, forward from page 1 reaches page 0.
        page = (page + (back ? count - 1 : 1)) % count;
        if (tabOutput->TabVisible(page) && tabOutput->TabEnabled(page)) {
          tabOutput->Tab(page);
          break;
        }
      }
      // The key is consumed even when no other page can be shown, so it does not go on to switch
      // windows.
      return true;
    }
  }
  return controls::Form::eventFilter(watched, event);
}

int frmKELDOut::leftOf(const QWidget* w) { return controls::Screen::toTwipsX(w->x()); }
int frmKELDOut::topOf(const QWidget* w) { return controls::Screen::toTwipsY(w->y()); }
int frmKELDOut::widthOf(const QWidget* w) { return controls::Screen::toTwipsX(w->width()); }
int frmKELDOut::heightOf(const QWidget* w) { return controls::Screen::toTwipsY(w->height()); }

// Negative sizes are cut to zero, which lets callers pass a difference such as the room left above
// a button without checking it.
void frmKELDOut::placeTwips(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(px(left), py(top), std::max(0, px(width)), std::max(0, py(height)));
}

// Taken from the tab bar's size hint, so it follows the font and style in use and can be asked for
// before the window is shown.
int frmKELDOut::stripTwips() const {
  return controls::Screen::toTwipsY(tabOutput->tabBar()->sizeHint().height());
}

// The top is counted from the top of the tab control, while a page begins below its tab strip; the
// strip's height is therefore taken off.
void frmKELDOut::placeOnPage(QWidget* w, int left, int top, int width, int height) const {
  placeTwips(w, left, top - stripTwips(), width, height);
}

// Unit sets count from 1 and the list from 0: SI is 1, British 2, Metric 3. With nothing selected,
// ListIndex is -1 and the result is 0.
std::int16_t frmKELDOut::unitsChosen() const {
  return static_cast<std::int16_t>(cmbUnits->ListIndex() + 1);
}

// Creates the controls with their names and fixed captions. Of the option buttons only the first
// of each group is made here; Form_Load appends the others, so the lists are not complete until it
// has run.
void frmKELDOut::makeControls() {
  tabOutput = new controls::TabControl(this);
  tabOutput->setObjectName("tabOutput");
  tabOutput->Tabs(3);
  tabOutput->TabCaption(0, "Pressure Drops");
  tabOutput->TabCaption(1, "Detailed Results");
  tabOutput->TabCaption(2, "Flow Maps");
  QWidget* page0 = tabOutput->page(0);
  QWidget* page1 = tabOutput->page(1);
  QWidget* page2 = tabOutput->page(2);

  spdTable = new controls::Spreadsheet(page0);
  spdTable->setObjectName("spdTable");
  for (int k = 0; k < 2; ++k) {
    gphChart[k] = new controls::Graph(page0);
    gphChart[k]->setObjectName(QString("gphChart_%1").arg(k));
    gphChart[k]->kind(controls::Graph::Kind::Bars);
    gphChart[k]->hide();
  }
  // The options frame and its buttons are children of page 0, so their positions are relative to
  // that page or to the frame.
  fraTableOption = new controls::Frame("Options", page0);
  fraTableOption->setObjectName("fraTableOption");
  optTableOption.push_back(new controls::OptionButton(fraTableOption));
  lblTableOption.push_back(new controls::Label(fraTableOption));
  cmdChart = new controls::CommandButton(page0);
  cmdChart->Caption("&Chart");
  cmdChart->setObjectName("cmdChart");
  cmdFanCurve = new controls::CommandButton(page0);
  cmdFanCurve->Caption("&Fan Curve");
  cmdFanCurve->setObjectName("cmdFanCurve");
  cmdFanCurve->hide();
  cmdHelp = new controls::CommandButton(page0);
  cmdHelp->Caption("&Help");
  cmdHelp->setObjectName("cmdHelp");
  cmbUnits = new controls::ComboBox(page0);
  cmbUnits->setObjectName("cmbUnits");
  lblUnits = new controls::Label(page0);
  lblUnits->Caption("Units");
  lblUnits->setObjectName("lblUnits");
  Label1 = new controls::Label(page0);
  Label1->setObjectName("Label1");
  lblWarn = new controls::Label(page0);
  lblWarn->Caption("Warning");
  lblWarn->setObjectName("lblWarn");
  lblWarn->hide();

  lblDetResults = new controls::Label(page1);
  lblDetResults->setObjectName("lblDetResults");
  lblDetResults->Caption(
      "Select the method of averaging and then select the parameter to be plotted against tube "
      "length.");
  lblLabelNote = new controls::Label(page1);
  lblLabelNote->setObjectName("lblLabelNote");
  lblLabelNote->setWordWrap(true);
  lblLabelNote->Caption(
      "Note:  If all parameters are disabled then please select Yes for Detailed Tables Output in "
      "the Main Output Options tab and re-run KELD. ");
  cmdDetResultsHelp = new controls::CommandButton(page1);
  cmdDetResultsHelp->Caption("&Help");
  cmdDetResultsHelp->setObjectName("cmdDetResultsHelp");
  fraAveResults = new controls::Frame("method of averaging", page1);
  fraAveResults->setObjectName("fraAveResults");
  rbAveResults.push_back(new controls::OptionButton(fraAveResults));
  lblAveResults.push_back(new controls::Label(fraAveResults));
  fraOptDetResults = new controls::Frame("parameters", page1);
  fraOptDetResults->setObjectName("fraOptDetResults");
  rbDetResults.push_back(new controls::OptionButton(fraOptDetResults));
  lblOptDetResults.push_back(new controls::Label(fraOptDetResults));

  for (int k = 0; k < 3; ++k) {
    Graph1[k] = new controls::Graph(page2);
    Graph1[k]->setObjectName(QString("Graph1_%1").arg(k));
    // Both axes are logarithmic on these three graphs; Graph2 is left as created.
    Graph1[k]->XAxisLog = Graph1[k]->YAxisLog = true;
    Graph1[k]->hide();
  }
  Graph2 = new controls::Graph(page2);
  Graph2->setObjectName("Graph2");
  Graph2->hide();
  Label3 = new controls::Label(page2);
  Label3->setObjectName("Label3");
  Label4 = new controls::Label(page2);
  Label4->setObjectName("Label4");
  // Frame 0 on the Flow Maps page, 1 to 11 on the window over the pages.
  for (int k = 0; k < 12; ++k) {
    auto* frame = new controls::Frame(k == 0 ? page2 : static_cast<QWidget*>(this));
    frame->setObjectName(QString("Frame1_%1").arg(k));
    frame->setFlat(true);
    frame->setStyleSheet("QGroupBox { border: 0; margin: 0; padding: 0; }");
    auto* label = new controls::Label(frame);
    label->setObjectName(QString("Label2_%1").arg(k));
    Frame1.push_back(frame);
    Label2.push_back(label);
    frame->hide();
  }

  // Connected after every control above exists, so a handler does not meet a half-built set of
  // pointers.
  connect(tabOutput, &controls::TabControl::Click, this, [this](int prev) { tabOutput_Click(prev); });
  connect(cmbUnits, &controls::ComboBox::Click, this, [this] { cmbUnits_Click(); });
  connect(cmdHelp, &controls::CommandButton::Click, this, [this] { cmdHelp_Click(); });
  connect(cmdDetResultsHelp, &controls::CommandButton::Click, this,
          [this] { cmdDetResultsHelp_Click(); });
  connect(cmdFanCurve, &controls::CommandButton::Click, this, [this] { cmdFanCurve_Click(); });
  connect(cmdChart, &controls::CommandButton::Click, this, [this] { cmdChart_Click(); });
}

void frmKELDOut::Form_Load() {
  // 1, 2: no layout while loading; the hook's three messages.
  m_bSizing = true;
  makeControls();
  mhSizeLim = controls::makeSizeLimitHook(
      this, [this](std::int32_t msg, std::intptr_t lParam) { mhSizeLim_Message(msg, lParam); });
  Caption(kKeldOutDesignCaption);

  // 3 to 6: the window, the options frame, the grid and charts, option 0.
  Move(10, 10, 9200, 5200);
  // The tab control first, so that the pages' strip is known.
  tabOutput->Move(0, 0, std::min(Width() - 110, controls::Screen::toTwipsX(width())), Height() - 500);
  // This page change can already reach showDetailedResultsPage, which hides the tables page and
  // then returns, because the option lists still hold one entry each.
  tabOutput->Tab(1);  // designed with page 1 current
  fraTableOption->Move(200, 350 - stripTwips(), Width() - 500, 500);
  placeOnPage(spdTable, fraTableOption->Left(), 350 + 500 + 150, 4000, 2000);
  for (controls::Graph* g : gphChart) placeOnPage(g, 200, 350 + 500 + 150, 4000, 2000);
  optTableOption[0]->Move(100, 300, 200, 250);
  optTableOption[0]->Value(false);
  // Each label follows its button and each further button follows the label before it. In a frame
  // 8700 wide, label 0 starts at 350 and is 8700 / 3 - 300 = 2600 wide, button 1 starts at 2950,
  // button 2 at 5700, and label 2 ends at 8450, inside the frame.
  lblTableOption[0]->Move(optTableOption[0]->Left() + optTableOption[0]->Width() + 50,
                          optTableOption[0]->Top(), fraTableOption->Width() / 3 - 300, 250);
  // 7: options 1 and 2.
  for (int i = 1; i <= 2; ++i) {
    auto* opt = new controls::OptionButton(fraTableOption);
    auto* lbl = new controls::Label(fraTableOption);
    opt->Move(lblTableOption[i - 1]->Left() + lblTableOption[i - 1]->Width(),
              optTableOption[i - 1]->Top(), optTableOption[0]->Width(), 250);
    opt->Value(false);
    lbl->Move(opt->Left() + opt->Width() + 50, opt->Top(), lblTableOption[0]->Width() - 100, 250);
    optTableOption.push_back(opt);
    lblTableOption.push_back(lbl);
  }
  for (int i = 0; i < 3; ++i) {
    // Connected before option 0 is selected further down, since that selection relies on the
    // handler to build the first table.
    optTableOption[i]->setObjectName(QString("optTableOption_%1").arg(i));
    lblTableOption[i]->setObjectName(QString("lblTableOption_%1").arg(i));
    connect(optTableOption[i], &controls::OptionButton::Click, this,
            [this, i] { optTableOption_Click(i); });
  }
  // 17 (first part): the units list, which the table option reads.
  cmbUnits->AddItem("SI");
  // The list must be filled before the option is selected, because optTableOption_Click puts it on
  // the unit set of the results.
  cmbUnits->AddItem("British");
  cmbUnits->AddItem("Metric");
  // 8: option 0 selected, which builds the nozzle table.
  optTableOption[0]->Value(true);
  // 9, 10.
  fraTableOption->Height(lblTableOption[0]->Height() + 400);
  lblTableOption[0]->Caption("Nozzle Details");
  lblTableOption[1]->Caption("Tubeside Pressure Drop");
  lblTableOption[2]->Caption("X-side Pressure Drop");
  fraTableOption->Visible(true);
  for (int i = 0; i < 3; ++i) optTableOption[i]->Visible(true), lblTableOption[i]->Visible(true);
  // 11: the pages; without a two-phase first stream no Flow Maps.
  if (giStreamInfo5[1] != 2) tabOutput->TabVisible(2, false);
  // Has to come after the three options exist and option 0 is selected: showTablesPage decides
  // from them which buttons to show.
  tabOutput->Tab(0);
  // 12 to 15: the buttons and the charts.
  cmdHelp->Width(1200), cmdHelp->Height(350);
  // The buttons are stacked upwards from the lower right corner. With a tab control of 9090 x
  // 4700, Help stands at 7790 across and 4250 less the strip down, Chart 400 twips above it and
  // Fan Curve another 400 above that.
  cmdHelp->Left(tabOutput->Width() - cmdHelp->Width() - 100);
  cmdHelp->Top(tabOutput->Height() - cmdHelp->Height() - 100 - stripTwips());
  cmdChart->Move(cmdHelp->Left(), cmdHelp->Top() - 350 - 50, 1200, 350);
  cmdFanCurve->Move(cmdHelp->Left(), cmdChart->Top() - 350 - 50, 1200, 350);
  // The charts keep their place and are stretched over the width of the options frame, ending 50
  // twips above the Chart button.
  for (controls::Graph* g : gphChart) {
    const int top = topOf(g);
    g->setGeometry(g->x(), g->y(), px(fraTableOption->Width() - 10),
                   std::max(0, py(cmdChart->Top() - top - 50)));
  }
  // 16 to 18: the units and the file line.
  lblUnits->Move(100, cmdHelp->Top() + 75, 500, 300);
  cmbUnits->Width(800);
  cmbUnits->Left(lblUnits->Left() + lblUnits->Width());
  cmbUnits->Top(cmdHelp->Top() + cmdHelp->Height() / 2 - cmbUnits->Height() / 2);
  // A unit set outside 1 to 3 falls back to the nearest end, so 0 selects SI and the list always
  // has a selection after the load.
  const int set = std::clamp<int>(giResultsUnitSet, 1, 3);
  cmbUnits->ListIndex(set - 1);
  cmbUnits->Visible(true), lblUnits->Visible(true);
  Label1->Caption("File: " + gsCaseStem);
  Label1->Move(cmbUnits->Left() + cmbUnits->Width() + 100, lblUnits->Top(), 6000, 300);
  Label1->Visible(true);
  cmdHelp->Visible(true);
  // 19: the averaging and quantity options.
  for (int i = 1; i <= 1; ++i) {
    rbAveResults.push_back(new controls::OptionButton(fraAveResults));
    lblAveResults.push_back(new controls::Label(fraAveResults));
  }
  // Brings the list to eleven quantities, 0 to 10, the number that showDetailedResultsPage
  // requires.
  for (int i = 1; i <= 10; ++i) {
    auto* opt = new controls::OptionButton(fraOptDetResults);
    opt->Height(250);
    rbDetResults.push_back(opt);
    lblOptDetResults.push_back(new controls::Label(fraOptDetResults));
  }
  for (int i = 0; i < 2; ++i) {
    rbAveResults[i]->setObjectName(QString("rbAveResults_%1").arg(i));
    connect(rbAveResults[i], &controls::OptionButton::Click, this,
            [this, i] { rbAveResults_Click(i); });
  }
  for (int i = 0; i < 11; ++i) {
    rbDetResults[i]->setObjectName(QString("rbDetResults_%1").arg(i));
    lblOptDetResults[i]->setObjectName(QString("lblOptDetResults_%1").arg(i));
    connect(rbDetResults[i], &controls::OptionButton::Click, this,
            [this, i] { rbDetResults_Click(i); });
  }
  // 20: every operating point cleared, to the last block the store holds.
  clearFlowMapTables();
  // From here on Form_Resize does its work; earlier it would have laid out controls that were not
  // yet in place.
  m_bSizing = false;
}

void frmKELDOut::resizeEvent(QResizeEvent* event) {
  controls::Form::resizeEvent(event);
}

void frmKELDOut::Form_Resize() {
  // Does nothing before the load is complete, during a drag of the frame, or while this window or
  // the main window is minimized, when the sizes would be of no use for a layout.
  if (!Loaded() || !tabOutput || m_bSizing || WindowState() == controls::vbMinimized) return;
  if (controls::MdiForm* main = resultFormsFrame();
      main && main->WindowState() == controls::vbMinimized)
    return;
  fraTableOption->Width(Width() - 500);
  fraTableOption->Height(lblTableOption[0]->Height() + 400);
  tabOutput->Height(Height() - 500);
  // The smaller of the two widths is used, so the tab control does not reach beyond the client
  // area where the window's border is wide.
  tabOutput->Width(std::min(Width() - 110, controls::Screen::toTwipsX(width())));
  const int strip = stripTwips();
  cmdHelp->Left(tabOutput->Width() - cmdHelp->Width() - 100);
  cmdHelp->Top(tabOutput->Height() - cmdHelp->Height() - 100 - strip);
  cmdDetResultsHelp->Left(tabOutput->Width() - cmdDetResultsHelp->Width() - 100);
  cmdDetResultsHelp->Top(tabOutput->Height() - cmdDetResultsHelp->Height() - 100 - strip);
  // The order follows the dependencies: Chart is placed from Help, Fan Curve from Chart, and the
  // units row from Help.
  cmdChart->Left(cmdHelp->Left());
  cmdChart->Top(cmdHelp->Top() - cmdChart->Height() - 50);
  cmdFanCurve->Left(cmdHelp->Left());
  cmdFanCurve->Top(cmdChart->Top() - cmdFanCurve->Height() - 50);
  lblUnits->Top(cmdHelp->Top() + 75);
  cmbUnits->Left(lblUnits->Left() + lblUnits->Width());
  cmbUnits->Top(cmdHelp->Top() + cmdHelp->Height() / 2 - cmbUnits->Height() / 2);
  Label1->Top(lblUnits->Top());
  Label1->Left(cmbUnits->Left() + cmbUnits->Width() + 100);
  for (controls::Graph* g : gphChart)
    g->setGeometry(g->x(), g->y(), px(fraTableOption->Width() - 10),
                   std::max(0, py(cmdChart->Top() - topOf(g) - 10)));
  // Comes last, as the room for the sheet depends on the new frame width and the new top of Help.
  sb_FitResultsGrid();
}

// Wraps the spreadsheet in a small adapter with the names that fitTableToRoom expects, then offers
// it the width of the options frame and the height down to 200 twips above Help. The SpreadGrid
// objects get this method as a callback, so it can also run in the course of a table build.
void frmKELDOut::sb_FitResultsGrid() {
  if (!spdTable || !fraTableOption || !cmdHelp) return;
  // The sheet as the fit sees it: its counts, and its size in twips.
  struct Sheet {
    controls::Spreadsheet& s;
    int MaxCols() const { return s.MaxCols(); }
    int MaxRows() const { return s.MaxRows(); }
    int VisibleCols() const { return s.VisibleCols(); }
    int VisibleRows() const { return s.VisibleRows(); }
    void VisibleCols(int n) { s.VisibleCols(n); }
    void VisibleRows(int n) { s.VisibleRows(n); }
    int Width() const { return widthOf(&s); }
    int Height() const { return heightOf(&s); }
  } sheet{*spdTable};
  resultsmenu::fitTableToRoom(sheet, fraTableOption->Width(),
                              cmdHelp->Top() - topOf(spdTable) - 200);
}

void frmKELDOut::mhSizeLim_Message(std::int32_t msg, std::intptr_t lParam) {
  if (msg == controls::WM_GETMINMAXINFO) {
    controls::MinMaxInfo info;
    // The minimum size is set in twips and converted to pixels, with halves going to the even
    // pixel: 612.5 gives 612 and 613.5 gives 614.
    info.ptMinTrackSize.x =
        evenRound(static_cast<double>(kMinWidthTwips) / controls::Screen::TwipsPerPixelX());
    info.ptMinTrackSize.y =
        evenRound(static_cast<double>(kMinHeightTwips) / controls::Screen::TwipsPerPixelY());
    controls::SetLimits(lParam, info);
  } else if (msg == controls::WM_ENTERSIZEMOVE) {
    // Layout is held back during the drag and done once at its end, not at every step of the
    // movement.
    m_bSizing = true;
  } else if (msg == controls::WM_EXITSIZEMOVE) {
    m_bSizing = false;
    Form_Resize();
  }
}

// ---- the units list, the buttons ----

void frmKELDOut::cmbUnits_Click() {
  if (!cmdChart) return;
  const std::int16_t u = unitsChosen();
  // The button's caption is the record of what is on show: "Cha&rt" offers the chart, so the table
  // is visible and gets rebuilt; otherwise the chart of the current option is redrawn. A change to
  // either text has to be made at every comparison.
  if (cmdChart->Caption() == "Cha&rt") {
    gbCopyTable = false;
    SpreadGrid grid(*spdTable, [this] { sb_FitResultsGrid(); });
    sb_BuildSpreadSheet(grid, u);
  } else if (giTableOption == 1) {
    GraphChart chart(*gphChart[0]);
    Caption(sb_Chart_TS_PD(chart, u));
  } else if (giTableOption == 2) {
    GraphChart chart(*gphChart[1]);
    Caption(sb_Chart_XS_PD(chart, u));
  }
}

void frmKELDOut::cmdHelp_Click() {
  if (!tabOutput) return;
  // The help topic depends on the page: page 0 has its own, and the other pages share the one on
  // detailed results.
  forms::sb_ShowHelp(tabOutput->Tab() == 0 ? kHelpTables : kHelpDetailedResults);
}

void frmKELDOut::cmdDetResultsHelp_Click() { forms::sb_ShowHelp(kHelpDetailedResults); }

void frmKELDOut::cmdFanCurve_Click() {
  // The fan curve window is reached through a callback that may be empty; the user then gets a
  // notice instead.
  const auto& show = resultsWindowServices().frmFanCurve;
  if (show)
    show();
  else
    showWindowNotInThisBuild("frmFanCurve");
}

// Switches page 0 between table and chart, reading the present state from the caption. The chart
// is drawn anew each time in the units chosen in the list, so it agrees with a table whose units
// were changed.
void frmKELDOut::cmdChart_Click() {
  if (!spdTable) return;
  spdTable->hide();
  if (cmdChart->Caption() == "Cha&rt") {
    cmdChart->Caption("&Table");
    cmdFanCurve->Visible(false);
    spdTable->hide();
    // The units list and the file line are put away with the table and come back with it below.
    cmbUnits->Visible(false), lblUnits->Visible(false), Label1->Visible(false);
    if (giTableOption == 1) {
      GraphChart chart(*gphChart[0]);
      Caption(sb_Chart_TS_PD(chart, unitsChosen()));
      gphChart[1]->hide();
      gphChart[0]->show();
    } else if (giTableOption == 2) {
      GraphChart chart(*gphChart[1]);
      Caption(sb_Chart_XS_PD(chart, unitsChosen()));
      gphChart[0]->hide();
      gphChart[1]->show();
    }
    return;
  }
  cmdChart->Caption("Cha&rt");
  // Fan Curve belongs to the X-side table alone, so it returns only when option 2 is selected.
  if (optTableOption[2]->Value()) cmdFanCurve->Visible(true);
  spdTable->show();
  cmbUnits->Visible(true), lblUnits->Visible(true), Label1->Visible(true);
  if (giTableOption == 1)
    gphChart[0]->hide();
  else if (giTableOption == 2)
    gphChart[1]->hide();
}

// Selecting a table always leads back to the table view: both charts are hidden, the table is
// built and the button's caption is put back to "Cha&rt", on which cmbUnits_Click and
// cmdChart_Click rely.
void frmKELDOut::optTableOption_Click(int Index) {
  if (!cmbUnits) return;
  gphChart[0]->hide(), gphChart[1]->hide();
  gbCopyTable = false;
  // Stored before the build, because cmdChart_Click and cmbUnits_Click pick the chart by this
  // number.
  giTableOption = static_cast<std::int16_t>(Index);
  const int set = giResultsUnitSet;
  {
    // Putting the list on the results' unit set does not rebuild the table a
    // second time.
    const QSignalBlocker quiet(cmbUnits);
    // The list returns to the unit set of the results, so a unit picked for the previous table is
    // not carried over. A set outside 1 to 3 leaves the list without a selection.
    cmbUnits->ListIndex(set >= 1 && set <= 3 ? set - 1 : -1);
  }
  SpreadGrid grid(*spdTable, [this] { sb_FitResultsGrid(); });
  sb_BuildSpreadSheet(grid, giResultsUnitSet);
  cmdChart->Caption("Cha&rt");
  Caption(Index == 0   ? "KELD Results - Nozzle Details"
          : Index == 1 ? "KELD Results - Tubeside Pressure Drop"
                       : "KELD Results - X-side Pressure Drop");
  // The nozzle table, option 0, has no chart, so its button is hidden and cmdChart_Click need not
  // handle that case.
  cmdChart->Visible(Index == 1 || Index == 2);
  cmdFanCurve->Visible(Index == 2);
  // The button is usable only in fan curve modes 1 and 3; in the others it is visible but
  // disabled.
  if (Index == 2) cmdFanCurve->Enabled(giFanCurveMode == 1 || giFanCurveMode == 3);
  lblUnits->Visible(true), cmbUnits->Visible(true), Label1->Visible(true);
}

// ---- pages ----

void frmKELDOut::commonHiding() {
  // Frames 1 to 11 are children of the window and not of the Flow Maps page, so a page change
  // alone would leave them lying over the new page.
  for (int i = 0; i < 12; ++i) Frame1[i]->hide(), Label2[i]->hide();
  for (controls::Graph* g : Graph1) g->hide();
  Graph2->hide();
}

void frmKELDOut::tabOutput_Click(int PreviousTab) {
  (void)PreviousTab;
  // After an unload Label1 is null and Frame1 is empty; a page change at such a time must not
  // reach the layouts.
  if (!Label1 || Frame1.size() < 12) return;
  switch (tabOutput->Tab()) {
  case 0:
    Caption("KELD Results - Nozzle details");
    commonHiding();
    showTablesPage();
    break;
  case 1:
    Caption("KELD Results - Detailed Results");
    commonHiding();
    showDetailedResultsPage();
    break;
  default:
    Caption("KELD Results - Flow Maps");
    // The regime labels are not hidden first here, as this page is the one that shows them.
    showFlowMapsPage();
    break;
  }
}

void frmKELDOut::showTablesPage() {
  Label1->Visible(true);
  Label3->Visible(false), Label4->Visible(false);
  fraTableOption->Visible(true);
  fraOptDetResults->Visible(false);
  spdTable->show();
  lblUnits->Visible(true), cmbUnits->Visible(true);
  // The number of options is checked before option 2 is read, since the lists grow during the
  // load. The nozzle table hides Chart, and the other two show it.
  if (optTableOption.size() == 3 && optTableOption[0]->Value()) {
    cmdChart->Visible(false);
  } else if (optTableOption.size() == 3) {
    cmdChart->Visible(true);
    cmdFanCurve->Visible(optTableOption[2]->Value());
    // Disabled first and then enabled only for modes 1 and 3, the same rule as in
    // optTableOption_Click.
    cmdFanCurve->Enabled(false);
    if (giFanCurveMode == 1 || giFanCurveMode == 3) cmdFanCurve->Enabled(true);
  }
  cmdHelp->Left(tabOutput->Width() - cmdHelp->Width() - 100);
}

// Lays out the page anew at each visit, from left to right: the averaging frame with the note
// below it, then the quantities in two columns. Finally it enables the quantities that have data.
void frmKELDOut::showDetailedResultsPage() {
  // 1: the tables page out of view.
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label3, Label4, fraTableOption,
                                                    spdTable, lblUnits, cmbUnits, cmdChart,
                                                    cmdFanCurve, gphChart[0], gphChart[1]})
    w->hide();
  // During the load the lists still hold a single entry each; the indexing below needs 2 and 11.
  if (rbAveResults.size() < 2 || rbDetResults.size() < 11) return;
  const int strip = stripTwips();
  // 2, 3: the instruction line and the averaging frame.
  lblDetResults->Move(100, 400 - strip, 8900, 300);
  const int aveTop = 400 + 300 + 100, aveLeft = 100 + 200;
  // 4 to 8: the averaging options.
  rbAveResults[0]->Move(100, 200, 300, 500);
  // Every visit starts again with Pass Average selected.
  rbAveResults[0]->Value(true);
  lblAveResults[0]->Move(rbAveResults[0]->Left() + rbAveResults[0]->Width() + 100,
                         rbAveResults[0]->Top() + 130, 1600, 500);
  lblAveResults[0]->Caption("Pass Average");
  rbAveResults[1]->Move(rbAveResults[0]->Left(), rbAveResults[0]->Top() + 500, 300, 500);
  lblAveResults[1]->Move(lblAveResults[0]->Left(), rbAveResults[1]->Top() + 140, 1600, 500);
  lblAveResults[1]->Caption("Row Average");
  // The frame is measured from its last label: 840 + 500 + 100 = 1440 high and 500 + 1600 + 300 =
  // 2400 wide. The quantities frame therefore begins at 300 + 2400 + 400 = 3100.
  const int aveHeight = lblAveResults[1]->Top() + lblAveResults[1]->Height() + 100;
  const int aveWidth = lblAveResults[0]->Left() + lblAveResults[0]->Width() + 300;
  fraAveResults->Move(aveLeft, aveTop - strip, aveWidth, aveHeight);
  // 9 to 12: the first column of quantities.
  const int optTop = aveTop, optLeft = aveLeft + aveWidth + 400;
  rbDetResults[0]->Move(100, 200, 200, 500);
  lblOptDetResults[0]->Move(400, 320, 2050, 500);
  lblOptDetResults[0]->Caption(gsDetQuantityNames[0]);
  for (int k = 1; k <= 5; ++k) {
    // Each button stands 500 twips below the one before, at 200, 700 and so on to 2700 for
    // quantity 5, whose label then sets the height of the frame.
    rbDetResults[k]->Move(100, rbDetResults[k - 1]->Top() + 500, 200, rbDetResults[k]->Height());
    lblOptDetResults[k]->Move(100 + 200 + 100, rbDetResults[k]->Top() + 90, 2050, 500);
    lblOptDetResults[k]->Caption(gsDetQuantityNames[k]);
  }
  const int optHeight = lblOptDetResults[5]->Top() + lblOptDetResults[5]->Height() + 100;
  // 13: the note.
  lblLabelNote->Move(aveLeft, aveTop + aveHeight + 200 - strip, aveWidth, 1000);
  // The whole note, where the font needs more than its design height.
  const int needed = controls::Screen::toTwipsY(lblLabelNote->heightForWidth(lblLabelNote->width()));
  // The label only grows, so a short note keeps the design height of 1000.
  if (needed > lblLabelNote->Height()) lblLabelNote->Height(needed);
  lblLabelNote->Visible(true);
  // 14, 15: the second column, 10, 9, 6, 7, 8.
  const int secondLeft = lblOptDetResults[0]->Left() + lblOptDetResults[0]->Width() + 700;
  rbDetResults[10]->Move(secondLeft, 200, 200, 500);
  lblOptDetResults[10]->Move(secondLeft + rbDetResults[5]->Width() + 100, 320, 2050, 500);
  lblOptDetResults[10]->Caption(gsDetQuantityNames[10]);
  int previous = 10;
  // The column does not follow the numbering, so the last index placed is remembered and each
  // button is set 500 twips below it: 9 at 700, 6 at 1200, 7 at 1700, 8 at 2200.
  for (int k : {9, 6, 7, 8}) {
    rbDetResults[k]->Move(secondLeft, rbDetResults[previous]->Top() + 500, 200,
                          rbDetResults[k]->Height());
    lblOptDetResults[k]->Move(secondLeft + 200 + 100, rbDetResults[k]->Top() + 90, 2050, 500);
    lblOptDetResults[k]->Caption(gsDetQuantityNames[k]);
    previous = k;
  }
  // Width comes from the second column: its labels start at 3150 + 200 + 100 = 3450, and 3450 +
  // 2050 + 200 gives 5700. Placed at 3100, the frame ends at 8800.
  const int optWidth = lblOptDetResults[10]->Left() + lblOptDetResults[5]->Width() + 200;
  fraOptDetResults->Move(optLeft, optTop - strip, optWidth, optHeight);
  // 17: the help button in the corner.
  cmdDetResultsHelp->Move(tabOutput->Width() - 1200 - 100, tabOutput->Height() - 300 - 100 - strip,
                          1200, 300);
  // 18, 19: the quantities with data; each option's state from its flag.
  sb_Prepare_Detailed_Results(m_iQuantityHasData);
  // A run without detailed tables leaves every flag at 0 and so all eleven options disabled, the
  // case the note explains.
  for (int k = 0; k <= 10; ++k) {
    const bool on = m_iQuantityHasData[k] != 0;
    rbDetResults[k]->Enabled(on);
    lblOptDetResults[k]->Enabled(on);
  }
  // 20.
  fraAveResults->Visible(true), fraOptDetResults->Visible(true), lblDetResults->Visible(true);
  for (int i = 0; i < 2; ++i) rbAveResults[i]->Visible(true), lblAveResults[i]->Visible(true);
  for (int k = 0; k <= 10; ++k) rbDetResults[k]->Visible(true), lblOptDetResults[k]->Visible(true);
  cmdDetResultsHelp->Visible(true);
}

void frmKELDOut::rbAveResults_Click(int Index) {
  if (!tabOutput) return;
  // The graph window reads this global when it draws: 0 means averages by pass, 1 by row.
  giAverageMode = Index == 0 ? 0 : 1;
  // The quantity is cleared as well, so that it has to be chosen again under the new averaging.
  for (controls::OptionButton* b : rbDetResults) b->Value(false);
}

// Opens the graph for the chosen quantity in place of this window. The number is stored first
// because the graph reads it while loading.
void frmKELDOut::rbDetResults_Click(int Index) {
  gvDetQuantity = static_cast<std::int16_t>(Index);
  const auto& graph = resultsWindowServices().frmDetResultsGraph;
  if (!graph.Show) {
    // Without the graph window the results window stays as it is.
    showWindowNotInThisBuild("frmDetResultsGraph");
    return;
  }
  // A graph still loaded from an earlier choice would keep its old lines, as it draws only during
  // its load; unloading it makes Show load it anew.
  if (graph.Unload) graph.Unload();
  Hide();
  graph.Show();
  // Holds back the graph's own resize layout until the user has dragged its frame, so the
  // positions from its load stay.
  if (graph.Sizing) graph.Sizing(true);
}

// Puts the name of a flow regime over a graph: the label is fitted to its text, the frame is
// fitted to the label, and the frame is then placed at the given position.
void frmKELDOut::regimeLabel(int k, const char* caption, int top, int left) {
  controls::Label* label = Label2[k];
  label->Caption(caption);
  // Must come before the frame is sized, since the frame takes over the label's width and height.
  label->adjustSize();
  label->Top(20);
  label->Left(0);
  if (k == 3) label->Height(220);
  controls::Frame* frame = Frame1[k];
  frame->Height(label->Height() + 20);
  frame->Width(label->Width());
  // Frame 0 lies on the page, the others on the window.
  frame->Top(k == 0 ? top - stripTwips() : top);
  frame->Left(left);
  frame->Visible(true);
  // Brings the frame to the front, as it would otherwise lie behind the graph or the tab control
  // it is meant to cover.
  frame->raise();
  label->Visible(true);
}

// Chooses between two layouts: orientation 1 shows three maps for horizontal flow, anything else
// shows one or two maps for vertical flow. Graph1[0] serves both, for map 1 and for map 5.
void frmKELDOut::showFlowMapsPage() {
  for (QWidget* w : std::initializer_list<QWidget*>{fraTableOption, spdTable, lblUnits, cmbUnits,
                                                    cmdChart, cmdFanCurve, gphChart[0],
                                                    gphChart[1], Label1})
    w->hide();
  // Fills the two members that steer the rest of the method. For vertical flow, 1 means down only,
  // 2 up only and 3 both.
  flowOrientation(gfTubeInclination, giNumPasses, m_iFlowOrientation, m_iVerticalFlowMaps);
  distributeFlowMapPoints();
  const int strip = stripTwips();
  if (m_iFlowOrientation == 1) {
    placeTwips(Graph1[0], 200, 400 - strip, 4300, 3800);
    // The two graphs on the right share the height of the left one: 1800 each with a gap of 200,
    // from 400 to 2200 and from 2400 to 4200, the lower edge of the left graph.
    placeTwips(Graph1[1], 4700, 400 - strip, 4300, 3800 / 2 - 100);
    placeTwips(Graph1[2], 4700, 400 + 1800 + 200 - strip, 4300, 1800);
    for (std::int16_t m = 1; m <= 3; ++m) {
      GraphChart chart(*Graph1[m - 1]);
      sb_Draw_Flow_Maps(m, chart);
    }
    for (const RegimeLabel& l : horizontalRegimeLabels())
      regimeLabel(l.index, l.caption, l.top, l.left);
    Label3->Caption("Horizontal Flow");
    Label3->adjustSize();
    Label3->Top(4300 - strip), Label3->Left(3900);
    Label3->Visible(true);
    for (controls::Graph* g : Graph1) g->show();
    return;
  }
  placeTwips(Graph1[0], 5000, 400 - strip, 3500, 3500);
  placeTwips(Graph2, 500, 400 - strip, 3500, 3500);
  if (m_iVerticalFlowMaps == 1 || m_iVerticalFlowMaps == 3) {
    GraphChart chart(*Graph2);
    sb_Draw_Flow_Maps(4, chart);
    for (const RegimeLabel& l : downFlowRegimeLabels())
      regimeLabel(l.index, l.caption, l.top, l.left);
    Label3->Visible(true);
    // With down flow alone the right half is empty and the caption stands there, at 5000; with
    // both directions it goes below its own graph, which ends at 3900.
    if (m_iVerticalFlowMaps == 1) {
      Label3->Caption("Vertical Down Flow Only");
      Label3->Top(2000 - strip), Label3->Left(5000);
    } else {
      Label3->Caption("Vertical Down Flow");
      Label3->Top(4000 - strip), Label3->Left(1600);
    }
    Label3->adjustSize();
    Graph2->show();
  }
  if (m_iVerticalFlowMaps == 2 || m_iVerticalFlowMaps == 3) {
    GraphChart chart(*Graph1[0]);
    sb_Draw_Flow_Maps(5, chart);
    for (const RegimeLabel& l : upFlowRegimeLabels())
      regimeLabel(l.index, l.caption, l.top, l.left);
    // The mirror case: with up flow alone the caption fills the empty left half. With both
    // directions Label3 is already taken by the down flow, so Label4 is used.
    if (m_iVerticalFlowMaps == 2) {
      Label3->Caption("Vertical Up Flow Only");
      Label3->adjustSize();
      Label3->Top(2000 - strip), Label3->Left(2000);
      Label3->Visible(true);
    } else {
      Label4->Caption("Vertical Up Flow");
      Label4->adjustSize();
      Label4->Top(4000 - strip), Label4->Left(5700);
      Label4->Visible(true);
    }
    // Only the graphs that were drawn are shown; Graph1[1] and Graph1[2] have no part in vertical
    // flow.
    Graph1[0]->show();
  }
}

// ---- unload, copy and print ----

void frmKELDOut::Form_Unload(int& Cancel) {
  (void)Cancel;
  const auto& graph = resultsWindowServices().frmDetResultsGraph;
  // The graph window goes first, because it belongs to the results shown here and returns to this
  // window.
  if (graph.Unload) graph.Unload();
  // The controls go with the load that made them; the hook too.
  if (mhSizeLim) mhSizeLim->deleteLater();
  mhSizeLim = nullptr;
  // The form object outlives its controls, and the event filter set in the constructor stays
  // installed, so these pointers must be null for the tests in the handlers to work.
  tabOutput = nullptr, spdTable = nullptr, fraTableOption = nullptr;
  gphChart.fill(nullptr), Graph1.fill(nullptr), Graph2 = nullptr;
  cmdChart = cmdFanCurve = cmdHelp = cmdDetResultsHelp = nullptr;
  cmbUnits = nullptr;
  lblUnits = Label1 = lblWarn = lblDetResults = lblLabelNote = Label3 = Label4 = nullptr;
  fraAveResults = fraOptDetResults = nullptr;
  // The lists must be empty for the next load, which appends to them and then uses fixed indices;
  // leftover entries would shift every button.
  optTableOption.clear(), lblTableOption.clear(), rbAveResults.clear(), lblAveResults.clear();
  rbDetResults.clear(), lblOptDetResults.clear(), Frame1.clear(), Label2.clear();
  m_bSizing = false;
}

// False while the window is not loaded and on the Detailed Results page, which holds only options
// and no table or graph.
bool frmKELDOut::CanCopy() { return tabOutput && tabOutput->Tab() != 1; }
bool frmKELDOut::CanPrint() { return tabOutput && tabOutput->Tab() != 1; }

// Copies by building the table twice: once with gbCopyTable set, in the form for copying, and once
// with it cleared, so that the sheet on screen is back in its display form. Both builds use the
// units chosen in the list.
void frmKELDOut::DoCopy() {
  if (!spdTable) return;
  const std::int16_t u = unitsChosen();
  SpreadGrid grid(*spdTable, [this] { sb_FitResultsGrid(); });
  gbCopyTable = true;
  sb_BuildSpreadSheet(grid, u);
  // The flag is global and other table builds read it too, so it must not stay set after the copy.
  gbCopyTable = false;
  sb_BuildSpreadSheet(grid, u);
}

// The window's picture on the program's printer, scaled to the page: the
// system printer, or a PDF file of its own beside the case where there is
// none (or in the folder KELD_PRINT_TO_PDF names).
void frmKELDOut::DoPrint() {
  controls::PrintForm(*this, controls::Printer::current(), caseDocumentName("results"),
                      gsCaseFolder);
}

}  // namespace keld::app::resultforms
