/*
 * Draws one detailed quantity as a line chart in a window that takes the place and size of the
 * detailed results window, which it reaches only through the callbacks in detGraphHost. The load
 * creates the controls and draws from the globals gvDetQuantity, giAverageMode and
 * giResultsUnitSet. Nothing redraws the data later, so another quantity or zoom state needs an
 * unload and a fresh load. gbDetGraphZoomed lives outside the window and carries the zoom across
 * that reload.
 */
#include "app/results/forms/det_results_graph_form.h"

#include <QMetaObject>
#include <cmath>
#include <exception>
#include <filesystem>

#include "app/controls/print_form.h"
#include "app/controls/printer.h"
#include "app/controls/screen.h"
#include "app/results/forms/guarded.h"
#include "app/results/forms/result_windows.h"
#include "app/results/menu/detailed_results.h"
#include "app/results/results_store.h"
#include "app/util/program_state.h"
#include "app/util/string_resources.h"
#include "app/util/services/case_names.h"
#include "platform/ui.h"

namespace keld::app::resultforms {

bool gbDetGraphZoomed = false;

// One host serves the whole program and is created at the first call. Its callbacks start empty,
// so callers test each one before using it.
DetGraphHost& detGraphHost() {
  static DetGraphHost host;
  return host;
}

namespace {
constexpr int kButtonWidth = 1200, kButtonHeight = 350;
constexpr int kMinWidth = 9510, kMinHeight = 6000;  // twips
}  // namespace

frmDetResultsGraph::frmDetResultsGraph() {
  setObjectName("frmDetResultsGraph");
  Tag = "2";  // the detailed results' graph goes with them
}

void frmDetResultsGraph::Form_Load() {
  // Form_Load leaves this set when it ends, so Form_Resize cannot disturb the positions given
  // below until a WM_EXITSIZEMOVE clears it.
  m_bSizing = true;
  gphDetResults = new controls::Graph(this);
  gphDetResults->setObjectName("gphDetResults");
  cmdZoomGraph = new controls::CommandButton("&Zoom", this);
  cmdZoomGraph->setObjectName("cmdZoomGraph");
  cmdZoomGraph->Width(kButtonWidth);
  cmdZoomGraph->Height(kButtonHeight);
  connect(cmdZoomGraph, &controls::CommandButton::Click, this, [this] { cmdZoomGraph_Click(); });
  cmdReturnGraph = new controls::CommandButton("&Return", this);
  cmdReturnGraph->setObjectName("cmdReturnGraph");
  connect(cmdReturnGraph, &controls::CommandButton::Click, this, [this] { cmdReturnGraph_Click(); });

  mhSizeLim = controls::makeSizeLimitHook(
      this, [this](std::int32_t msg, std::intptr_t lParam) { mhSizeLim_Message(msg, lParam); });

  // Guarded so that a failed draw shows its message and the load still goes on to place the chart
  // and the buttons.
  guarded([&] { drawGraph(); });
  // The size has to be taken over before the layout below, which is computed from it. Without a
  // results window the form keeps its own size.
  if (const DetGraphHost& host = detGraphHost(); host.detailedResults) {
    if (controls::Form* out = host.detailedResults()) {
      controls::Form::Top(out->Top());
      controls::Form::Left(out->Left());
      controls::Form::Height(out->Height());
      controls::Form::Width(out->Width());
    }
  }
  Caption("KELD Results - Detailed Results");
  guarded([&] {
    gphDetResults->GraphTitle(fn_sResString(1021) +
                              std::filesystem::path(gsCasePath).filename().string());
  });
  cmdZoomGraph->Caption(gbDetGraphZoomed ? "Un&zoom" : "&Zoom");

  frmKELDOut::placeTwips(gphDetResults, 100, 100, controls::Form::Width() - 400,
                         controls::Form::Height() - 1000);
  gphDetResults->setVisible(true);
  const int scaleWidth = controls::Screen::toTwipsX(width());
  const int scaleHeight = controls::Screen::toTwipsY(height());
  cmdZoomGraph->Width(kButtonWidth);
  cmdZoomGraph->Height(kButtonHeight);
  // Both buttons are placed from the right edge of the client area. At 9000 twips wide, Zoom
  // starts at 9000 - 1200 - 300 = 7500 and Return at 7500 - 1200 - 100 = 6200.
  cmdZoomGraph->Left(scaleWidth - cmdZoomGraph->Width() - 300);
  cmdZoomGraph->Top(scaleHeight - cmdZoomGraph->Height() - 100);
  cmdReturnGraph->Width(cmdZoomGraph->Width());
  cmdReturnGraph->Height(cmdZoomGraph->Height());
  cmdReturnGraph->Left(cmdZoomGraph->Left() - cmdReturnGraph->Width() - 100);
  cmdReturnGraph->Top(cmdZoomGraph->Top());
  cmdZoomGraph->Visible(true);
  cmdReturnGraph->Visible(true);
}

void frmDetResultsGraph::Form_Unload(int& Cancel) {
  (void)Cancel;
  if (mhSizeLim) mhSizeLim->deleteLater();
  mhSizeLim = nullptr;
}

void frmDetResultsGraph::drawGraph() {
  const int index = static_cast<int>(gvDetQuantity);
  const bool byRow = giAverageMode != 0;
  // With no averages callback the graph is built from default averages instead of calling an empty
  // function.
  const DetAverages averages =
      detGraphHost().averages ? detGraphHost().averages(byRow) : DetAverages{};
  const DetGraph g = detailedGraph(index, byRow, giResultsUnitSet, averages);
  controls::Graph& graph = *gphDetResults;
  graph.DrawMode(controls::gphBlit);
  graph.XAxisStyle = 1;
  graph.YAxisStyle = gbDetGraphZoomed ? 1 : 0;
  graph.Setting2 = 0;
  graph.LeftTitle(g.yTitle);
  graph.BottomTitle(g.xTitle);
  // Both counts are held at 1 or more, so a quantity without lines still leaves the chart with one
  // set and one point.
  graph.NumSets(std::max<int>(1, static_cast<int>(g.lines.size())));
  graph.LegendShown(true);
  graph.NumPoints(std::max(1, g.pointCount));
  if (g.lines.empty()) {
    // Nothing to draw: the chart's one point given no symbol either.
    graph.ThisPoint(1);
    graph.SetStyle(2);
  }
  for (std::size_t s = 0; s < g.lines.size(); ++s) {
    const DetGraphLine& line = g.lines[s];
    // The point index does two jobs here. For the second line, ThisPoint(2) first selects where
    // its style, colour and legend go; then ThisSet(2) selects the set, and the point index runs
    // over its data.
    graph.ThisPoint(static_cast<int>(s) + 1);
    graph.SetStyle(2);
    // A negative colour means that the line brings none, and the chart's own colour stays.
    if (line.colour >= 0) graph.ColorData(line.colour);
    graph.LegendText(line.legend);
    graph.ThisSet(static_cast<int>(s) + 1);
    for (std::size_t p = 0; p < line.points.size(); ++p) {
      graph.ThisPoint(static_cast<int>(p) + 1);
      graph.XPosData(line.points[p].first);
      graph.GraphData(line.points[p].second);
    }
  }
  graph.DrawMode(controls::gphDraw);
}

void frmDetResultsGraph::Form_Resize() {
  // The button test covers a resize that arrives before Form_Load has created the controls.
  if (!Loaded() || WindowState() == controls::vbMinimized || m_bSizing || !cmdZoomGraph) return;
  if (controls::MdiForm* main = resultFormsFrame(); main && main->WindowState() == controls::vbMinimized)
    return;
  const int scaleWidth = controls::Screen::toTwipsX(width());
  const int scaleHeight = controls::Screen::toTwipsY(height());
  // The order matters: Return is placed from Zoom, and the chart's height ends 100 twips above the
  // top of Return.
  cmdZoomGraph->Left(scaleWidth - cmdZoomGraph->Width() - 300);
  cmdZoomGraph->Top(scaleHeight - cmdZoomGraph->Height() - 100);
  cmdReturnGraph->Left(cmdZoomGraph->Left() - cmdReturnGraph->Width() - 300);
  cmdReturnGraph->Top(cmdZoomGraph->Top());
  frmKELDOut::placeTwips(gphDetResults, frmKELDOut::leftOf(gphDetResults),
                         frmKELDOut::topOf(gphDetResults), scaleWidth, cmdReturnGraph->Top() - 100);
}

void frmDetResultsGraph::mhSizeLim_Message(std::int32_t msg, std::intptr_t lParam) {
  if (msg == controls::WM_GETMINMAXINFO) {
    controls::MinMaxInfo info;
    // The limit is kept in twips and handed over in pixels: at 15 twips per pixel, 9510 x 6000
    // becomes 634 x 400.
    info.ptMinTrackSize.x = static_cast<std::int32_t>(
        std::lround(static_cast<double>(kMinWidth) / controls::Screen::TwipsPerPixelX()));
    info.ptMinTrackSize.y = static_cast<std::int32_t>(
        std::lround(static_cast<double>(kMinHeight) / controls::Screen::TwipsPerPixelY()));
    controls::SetLimits(lParam, info);
  } else if (msg == controls::WM_ENTERSIZEMOVE) {
    m_bSizing = true;
  } else if (msg == controls::WM_EXITSIZEMOVE) {
    m_bSizing = false;
    Form_Resize();
  }
}

void frmDetResultsGraph::cmdZoomGraph_Click() {
  // The zoom state first; the window is built anew from the event loop, so
  // that the button is not deleted inside its own click.
  gbDetGraphZoomed = !gbDetGraphZoomed;
  if (gphDetResults) gphDetResults->YAxisStyle = gbDetGraphZoomed ? 1 : 0;
  // With this window as the context object, Qt drops the queued call if the window is destroyed
  // before it runs. Form_Load then reads the flag flipped above for the axis style and the
  // button's caption.
  QMetaObject::invokeMethod(
      this,
      [this] {
        Unload(controls::vbFormCode);
        if (detGraphHost().reopen) detGraphHost().reopen();
        else Show();
      },
      Qt::QueuedConnection);
}

void frmDetResultsGraph::cmdReturnGraph_Click() {
  // Without a results window to go back to, the click does nothing.
  if (!detGraphHost().detailedResults) return;
  controls::Form* out = detGraphHost().detailedResults();
  if (!out) return;
  out->Width(controls::Form::Width());
  out->Height(controls::Form::Height());
  out->Top(controls::Form::Top());
  out->Left(controls::Form::Left());
  out->Show();
}

void frmDetResultsGraph::DoPrint() {
  // A printing error ends in the message box of guarded and does not leave the command.
  guarded([&] {
    cmdZoomGraph->Visible(false);
    controls::PrintForm(*this, controls::Printer::current(), caseDocumentName("results chart"),
                        gsCaseFolder);
    cmdZoomGraph->Visible(true);
  });
}

}  // namespace keld::app::resultforms
