#include "app/results/forms/summary_windows.h"

#include <QMdiSubWindow>
#include <QPointer>

#include "app/results/forms/result_windows.h"
#include "app/results/menu/detailed_results.h"

namespace keld::app::resultforms {

namespace {

template <class W> QPointer<W>& instance() {
  static QPointer<W> w;
  return w;
}

template <class W> W& made() {
  QPointer<W>& w = instance<W>();
  if (!w) {
    w = new W();
    if (controls::MdiForm* frame = resultFormsFrame()) frame->addChild(w.data());
  }
  return *w;
}

template <class W> void discard() {
  W* f = instance<W>().data();
  if (!f) return;
  f->Unload(controls::vbFormCode);
  if (QMdiSubWindow* sub = f->subWindow()) delete sub;
  else delete f;
}

}  // namespace

SumPerfForm& sumPerfForm() { return made<SumPerfForm>(); }
frmDetResultsGraph& detResultsGraph() { return made<frmDetResultsGraph>(); }

void resetSummaryAndGraph() {
  discard<SumPerfForm>();
  discard<frmDetResultsGraph>();
  detGraphHost() = DetGraphHost{};
}

void installSummaryAndGraphWindows(ResultsWindowServices& s) {
  s.SumPerfForm = [] {
    SumPerfForm& w = sumPerfForm();
    w.Show();
    w.setFocus();
  };
  s.frmDetResultsGraph.Show = [] { detResultsGraph().Show(); };
  s.frmDetResultsGraph.Unload = [] {
    if (frmDetResultsGraph* w = instance<frmDetResultsGraph>().data()) w->Unload(controls::vbFormCode);
  };
  s.frmDetResultsGraph.Sizing = [](bool on) {
    if (frmDetResultsGraph* w = instance<frmDetResultsGraph>().data()) w->Sizing(on);
  };
  DetGraphHost& host = detGraphHost();
  host.detailedResults = []() -> controls::Form* { return keldOutExists() ? &keldOut() : nullptr; };
  host.averages = [](bool byRow) {
    DetAverages a;
    if (byRow) {
      a.sets = kMaxTubeRows;
      a.value = [](int set, int node, int slot) {
        return gfRowAverages[static_cast<std::size_t>(slot)][static_cast<std::size_t>(node)]
                            [static_cast<std::size_t>(set)];
      };
    } else {
      a.sets = kMaxPasses;
      a.value = [](int set, int node, int slot) {
        return gfPassAverages[static_cast<std::size_t>(slot)][static_cast<std::size_t>(node)]
                             [static_cast<std::size_t>(set)];
      };
    }
    return a;
  };
  host.reopen = [] { detResultsGraph().Show(); };
}

}  // namespace keld::app::resultforms
