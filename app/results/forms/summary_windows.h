#pragma once
// The performance summary and the detailed results graph as the program
// holds them: one instance of each, made the first time it is shown, as a
// child of the results windows' frame when one is set (else a top-level
// window); and their members of the results window services.

#include "app/results/forms/det_results_graph_form.h"
#include "app/results/forms/sum_perf_form.h"
#include "app/results/menu/results_menu.h"

namespace keld::app::resultforms {

// The windows, made on first reference (not loaded).
SumPerfForm& sumPerfForm();
frmDetResultsGraph& detResultsGraph();
// Unloads and deletes both (tests).
void resetSummaryAndGraph();

// Fills SumPerfForm and frmDetResultsGraph (Show, Unload, Sizing) of the
// services, and the graph's host: the detailed results window and the
// averages it draws.
void installSummaryAndGraphWindows(ResultsWindowServices& services);

}  // namespace keld::app::resultforms
