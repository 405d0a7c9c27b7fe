#include "app/controls/graph.h"

#include <QAbstractAxis>
#include <QChart>
#include <QLogValueAxis>
#include <QTest>
#include <QValueAxis>
#include <QXYSeries>
#include <cmath>

#include "app/controls/testing/widget_testing.h"
#include "keld_test_paths.h"

namespace keld::app::controls {
namespace {

// Two sets the way the results windows fill them: hold, counts, styles by
// ThisPoint, data point by point, then draw.
void fillTwoSets(Graph& graph) {
  graph.DrawMode(gphBlit);
  graph.XAxisStyle = 2, graph.YAxisStyle = 2;
  graph.XAxisMax = 10, graph.XAxisMin = 0, graph.YAxisMax = 100, graph.YAxisMin = 0;
  graph.LeftTitle("Pressure drop (kPa)");
  graph.BottomTitle("Tube row");
  graph.NumSets(2);
  graph.NumPoints(5);
  graph.ThisPoint(1), graph.SetStyle(2), graph.ColorData(0);
  graph.ThisPoint(2), graph.SetStyle(0), graph.ColorData(4);
  for (int s = 1; s <= 2; ++s)
    for (int j = 1; j <= 5; ++j) {
      graph.ThisSet(s), graph.ThisPoint(j);
      graph.XPosData(2.0 * j - 1);
      graph.GraphData(s == 1 ? 10.0 * j : 90.0 - 15.0 * j);
    }
  graph.GraphTitle("");
  graph.DrawMode(gphDraw);
}

TEST(Graph, TwoSetsWithAxisTitlesAsDrawn) {
  Graph graph;
  graph.resize(420, 300);
  fillTwoSets(graph);
  QChart* chart = graph.chart();
  ASSERT_EQ(chart->series().size(), 2);
  auto* first = qobject_cast<QXYSeries*>(chart->series()[0]);
  auto* second = qobject_cast<QXYSeries*>(chart->series()[1]);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->count(), 5);
  EXPECT_EQ(first->at(2), QPointF(5, 30));
  EXPECT_EQ(second->at(4), QPointF(9, 15));
  EXPECT_EQ(first->color(), QColor(Qt::black));
  EXPECT_EQ(second->color(), Graph::standardColour(4));
  EXPECT_FALSE(first->pointsVisible()) << "style 2: a plain line";
  EXPECT_TRUE(second->pointsVisible()) << "style 0: a line with markers";
  const auto x = chart->axes(Qt::Horizontal), y = chart->axes(Qt::Vertical);
  ASSERT_EQ(x.size(), 1);
  ASSERT_EQ(y.size(), 1);
  EXPECT_EQ(x[0]->titleText(), "Tube row");
  EXPECT_EQ(y[0]->titleText(), "Pressure drop (kPa)");
  EXPECT_EQ(qobject_cast<QValueAxis*>(y[0])->max(), 100);
  graph.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
  EXPECT_TRUE(testing::matchesControlImage(&graph, "graph_two_sets", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR));
}

TEST(Graph, HeldWhileFilledAndLogAxes) {
  Graph graph;
  graph.DrawMode(gphBlit);
  graph.NumSets(1);
  graph.NumPoints(3);
  graph.XAxisLog = true, graph.YAxisLog = true;
  graph.XAxisStyle = 2, graph.YAxisStyle = 2;
  graph.XAxisMin = 0.001, graph.XAxisMax = 1000, graph.YAxisMin = 0.001, graph.YAxisMax = 10;
  const double xs[] = {0.01, 0, 100}, ys[] = {1, 2, 0.1};
  for (int j = 1; j <= 3; ++j) {
    graph.ThisPoint(j);
    graph.XPosData(xs[j - 1]);
    graph.GraphData(ys[j - 1]);
  }
  // Nothing drawn while the mode holds.
  EXPECT_EQ(qobject_cast<QXYSeries*>(graph.chart()->series()[0])->count(), 1);
  graph.DrawMode(gphDraw);
  auto* set = qobject_cast<QXYSeries*>(graph.chart()->series()[0]);
  ASSERT_EQ(set->count(), 2) << "the point at X = 0 has no place on a log axis";
  auto* x = qobject_cast<QLogValueAxis*>(graph.chart()->axes(Qt::Horizontal)[0]);
  ASSERT_TRUE(x);
  EXPECT_DOUBLE_EQ(x->min(), 0.001);
  EXPECT_DOUBLE_EQ(x->max(), 1000);
  // Data never given reads back as 0 at X = the point number; indexes are
  // checked; shrinking keeps what remains.
  graph.NumPoints(5);
  graph.ThisPoint(5);
  EXPECT_EQ(graph.GraphData(), 0);
  EXPECT_EQ(graph.XPosData(), 5);
  EXPECT_THROW(graph.ThisPoint(6), std::out_of_range);
  EXPECT_THROW(graph.ThisSet(2), std::out_of_range);
  graph.ThisPoint(2);
  EXPECT_THROW(graph.SetStyle(1), std::out_of_range) << "style addresses set 2, which is not there";
  graph.NumPoints(3);
  graph.ThisPoint(3);
  EXPECT_EQ(graph.GraphData(), 0.1);
}

}  // namespace
}  // namespace keld::app::controls
