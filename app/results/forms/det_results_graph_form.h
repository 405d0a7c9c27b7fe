#pragma once
// The detailed results graph: one detailed quantity along the tube, one line
// per tube pass or per tube row, opened from the detailed results window in
// its place. Return brings the detailed results window back at this
// window's place and size; Zoom switches the graph's zoomed view and builds
// the window anew. Until the user has once dragged the window's frame
// (Sizing True) a resize lays nothing out; the window is never smaller than
// 9510 x 6000 twips. The main window's Print reaches it through IStandardOps
// (the picture of the window, without the Zoom button).

#include <cstdint>
#include <functional>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/graph.h"
#include "app/controls/message_hook.h"
#include "app/results/menu/detailed_graph_points.h"
#include "app/util/forms/standard_ops.h"

namespace keld::app::resultforms {

// The zoom state of the graph, kept across reloads of the window.
extern bool gbDetGraphZoomed;

// What the graph takes from the detailed results window: the window (whose
// place and size it takes and gives back), the averages it draws, and the
// reopening of the graph after a zoom.
struct DetGraphHost {
  std::function<controls::Form*()> detailedResults;
  std::function<DetAverages(bool byRow)> averages;
  std::function<void()> reopen;
};
DetGraphHost& detGraphHost();

class frmDetResultsGraph final : public controls::Form, public forms::IStandardOps {
  Q_OBJECT
 public:
  frmDetResultsGraph();

  controls::Graph* gphDetResults = nullptr;
  controls::CommandButton* cmdZoomGraph = nullptr;
  controls::CommandButton* cmdReturnGraph = nullptr;
  controls::MessageHook* mhSizeLim = nullptr;

  bool Sizing() const { return m_bSizing; }
  void Sizing(bool value) { m_bSizing = value; }

  void cmdZoomGraph_Click();
  void cmdReturnGraph_Click();
  void mhSizeLim_Message(std::int32_t msg, std::intptr_t lParam);
  void Form_Resize() override;

  bool CanCopy() override { return true; }
  bool CanPrint() override { return true; }
  bool CanSelectAll() override { return false; }
  void DoCopy() override {}
  void DoPrint() override;
  void DoSelectAll() override {}

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  // The graph's sets and points for the chosen quantity.
  void drawGraph();
  bool m_bSizing = false;
};

}  // namespace keld::app::resultforms
