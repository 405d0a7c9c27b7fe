/*
 * Fills a Graph through its indexed properties, lets it draw, and checks what the QChart inside it
 * then holds: series, points, pens, axes and legend markers. The indexes carry the state: ThisSet
 * and ThisPoint say where the next value goes, so their order matters in the fill loops. Counts
 * come before indexes, because an index beyond its count throws. Two fill helpers hold drawing,
 * write the data and release it. The tests then read the chart, and some also compare the shown
 * window with a stored image or send it mouse events.
 */
#include "app/controls/graph.h"

#include <QAbstractAxis>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QChart>
#include <QLogValueAxis>
#include <QTest>
#include <QValueAxis>
#include <QXYSeries>
#include <QLegendMarker>
#include <cmath>
#include <tuple>
#include <vector>

#include "app/controls/testing/widget_testing.h"
#include "keld_test_paths.h"

namespace keld::app::controls {
namespace {

// Two sets the way the results windows fill them: hold, counts, styles by
// ThisPoint, data point by point, then draw.
void fillTwoSets(Graph& graph) {
  // From here to DrawMode(gphDraw) the chart keeps its earlier series, so a half-filled graph is
  // not drawn.
  graph.DrawMode(gphBlit);
  graph.XAxisStyle = 2, graph.YAxisStyle = 2;
  graph.XAxisMax = 10, graph.XAxisMin = 0, graph.YAxisMax = 100, graph.YAxisMin = 0;
  graph.LeftTitle("Pressure drop (kPa)");
  graph.BottomTitle("Tube row");
  graph.NumSets(2);
  graph.NumPoints(5);
  // With more than one set, style and colour belong to a set, yet ThisPoint picks which one:
  // ThisPoint(2) here means set 2, not the second point. NumSets and NumPoints must already be
  // set, or the index is out of range.
  graph.ThisPoint(1), graph.SetStyle(2), graph.ColorData(0);
  graph.ThisPoint(2), graph.SetStyle(0), graph.ColorData(4);
  for (int s = 1; s <= 2; ++s)
    for (int j = 1; j <= 5; ++j) {
      // Data needs both indexes, unlike style and colour above. ThisPoint was last left at 2, so
      // it has to be set again for each value.
      graph.ThisSet(s), graph.ThisPoint(j);
      // X runs 1, 3, 5, 7, 9. Set 1 rises from 10 to 50, set 2 falls 75, 60, 45, 30, 15.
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
  auto* line = qobject_cast<QLineSeries*>(chart->series()[0]);
  auto* symbols = qobject_cast<QScatterSeries*>(chart->series()[1]);
  ASSERT_TRUE(line && symbols) << "style 2 a solid line, style 0 symbols";
  EXPECT_EQ(line->count(), 5);
  // Qt counts points from 0 and Graph from 1: at(2) is j = 3, so X = 2 * 3 - 1 = 5 and Y = 30. In
  // the other set at(4) is j = 5, giving X = 9 and Y = 90 - 75 = 15.
  EXPECT_EQ(line->at(2), QPointF(5, 30));
  EXPECT_EQ(symbols->at(4), QPointF(9, 15));
  EXPECT_EQ(line->pen().color(), QColor(Qt::black));
  EXPECT_EQ(symbols->color(), Graph::standardColour(4));
  const auto x = chart->axes(Qt::Horizontal), y = chart->axes(Qt::Vertical);
  // Both sets share one pair of axes; a second axis here would mean they could be scaled apart.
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

// Colour 0 stands outside the cycle. From 1 on the palette repeats every 15, so 16 and 31 both
// come back to 1 while 30 is still 15; a plain remainder by 15 would wrongly turn 15 and 30 into
// 0.
TEST(Graph, ColoursGoRoundThePalette) {
  EXPECT_EQ(Graph::standardColour(0), QColor(Qt::black));
  EXPECT_EQ(Graph::standardColour(16), Graph::standardColour(1));
  EXPECT_EQ(Graph::standardColour(30), Graph::standardColour(15));
  EXPECT_EQ(Graph::standardColour(31), Graph::standardColour(1));
  EXPECT_NE(Graph::standardColour(1), Graph::standardColour(0));
}

// The chart procedures address the properties by dispatch identifier.
TEST(Graph, PropertiesByDispatchIdentifier) {
  Graph graph;
  graph.Property(21, 1.0);
  // The counts are written before the indexes set further down, which are checked against them.
  graph.Property(67, 3.0);
  graph.Property(66, 4.0);
  EXPECT_EQ(graph.NumSets(), 3);
  EXPECT_EQ(graph.Property(66), 4);
  graph.Property(102, 2.0), graph.Property(101, 3.0);
  graph.Property(117, 5.0), graph.Property(41, 6.0);
  EXPECT_EQ(graph.XPosData(), 5);
  EXPECT_EQ(graph.GraphData(), 6);
  graph.Property(80, 2.0), graph.Property(13, 7.0);  // set 3's style and colour
  // There are three sets, so ThisPoint(3) selects set 3 and SetStyle() reads back what identifier
  // 80 stored.
  graph.ThisPoint(3);
  EXPECT_EQ(graph.SetStyle(), 2);
  graph.Property(57, std::string("Y (Fr)"));
  EXPECT_EQ(graph.LeftTitle(), "Y (Fr)");
  graph.Property(2, 0.0), graph.Property(81, 1.0);
  EXPECT_EQ(graph.Property(81), 1);
  graph.Property(115, 2.0), graph.Property(111, 1000.0), graph.Property(112, 0.001);
  EXPECT_EQ(graph.XAxisStyle, 2);
  EXPECT_DOUBLE_EQ(graph.XAxisMin, 0.001);
  // An identifier that is not known and text given to a numeric property end in the same exception
  // type.
  EXPECT_THROW(graph.Property(999, 1.0), std::invalid_argument);
  EXPECT_THROW(graph.Property(41, std::string("x")), std::invalid_argument);
}

// A cell of no point holds (0, 0): no symbol there, on a linear chart too.
TEST(Graph, NoSymbolAtTheOrigin) {
  Graph graph;
  graph.DrawMode(gphBlit);
  graph.NumSets(2);
  graph.NumPoints(3);
  graph.XAxisStyle = 2, graph.YAxisStyle = 2, graph.XAxisMax = 10, graph.YAxisMax = 10;
  for (int s = 1; s <= 2; ++s) {
    graph.ThisPoint(s), graph.SetStyle(0), graph.ColorData(s);
  }
  // Set 1 gets (2, 3), (0, 0) and (0, 4), and set 2 gets nothing but (0, 0). Two symbols remain:
  // (0, 4) stays because a point is dropped only when both coordinates are 0.
  graph.ThisSet(1), graph.ThisPoint(1), graph.XPosData(2), graph.GraphData(3);
  graph.ThisSet(1), graph.ThisPoint(2), graph.XPosData(0), graph.GraphData(0);
  graph.ThisSet(1), graph.ThisPoint(3), graph.XPosData(0), graph.GraphData(4);
  for (int j = 1; j <= 3; ++j) graph.ThisSet(2), graph.ThisPoint(j), graph.XPosData(0), graph.GraphData(0);
  graph.DrawMode(gphDraw);
  int shown = 0;
  for (QAbstractSeries* s : graph.chart()->series())
    for (const QPointF& p : qobject_cast<QXYSeries*>(s)->points()) {
      EXPECT_NE(p, QPointF(0, 0));
      ++shown;
    }
  EXPECT_EQ(shown, 2);
}

// A one-set chart styles and colours each point: the bars of the
// pressure-drop charts, each with its colour and label.
TEST(Graph, BarsOnePerPoint) {
  Graph graph;
  graph.kind(Graph::Kind::Bars);
  graph.resize(420, 300);
  graph.DrawMode(gphBlit);
  graph.NumSets(1);
  graph.NumPoints(3);
  const double values[] = {2, -1, 0.5};
  for (int j = 1; j <= 3; ++j) {
    // With a single set, ThisPoint means a point for the colour too, so each pass sets one bar's
    // label, colour and height.
    graph.ThisPoint(j);
    graph.LabelText(" " + std::to_string(j) + " Part");
    graph.ColorData(j == 2 ? 0 : j);
    graph.GraphData(values[j - 1]);
  }
  graph.ThisPoint(1);
  // Going back to point 1 shows that the later colours did not overwrite its own.
  EXPECT_EQ(graph.ColorData(), 1);
  graph.DrawMode(gphDraw);
  auto* bars = qobject_cast<QStackedBarSeries*>(graph.chart()->series().value(0));
  ASSERT_TRUE(bars);
  // A QBarSet has one colour for its bars, so each point becomes a bar set of its own. Set i
  // carries its value at category i, which is why the second point, -1, is found at
  // barSets()[1]->at(1).
  ASSERT_EQ(bars->count(), 3);
  EXPECT_EQ(bars->barSets()[1]->at(1), -1);
  EXPECT_EQ(bars->barSets()[1]->color(), QColor(Qt::black));
  EXPECT_EQ(bars->barSets()[2]->color(), Graph::standardColour(3));
  auto* x = qobject_cast<QBarCategoryAxis*>(graph.chart()->axes(Qt::Horizontal).value(0));
  ASSERT_TRUE(x);
  EXPECT_EQ(x->at(0), " 1 Part");
  auto* y = qobject_cast<QValueAxis*>(graph.chart()->axes(Qt::Vertical).value(0));
  ASSERT_TRUE(y);
  EXPECT_LE(y->min(), -1) << "the fan's bar below the axis is inside the range";
}

TEST(Graph, HeldWhileFilledAndLogAxes) {
  Graph graph;
  graph.DrawMode(gphBlit);
  graph.NumSets(1);
  graph.NumPoints(3);
  graph.XAxisLog = true, graph.YAxisLog = true;
  graph.XAxisStyle = 2, graph.YAxisStyle = 2;
  graph.XAxisMin = 0.001, graph.XAxisMax = 1000, graph.YAxisMin = 0.001, graph.YAxisMax = 10;
  // The middle point has X = 0, which has no logarithm; its Y of 2 would be valid. It must be left
  // out when drawing, so two of three points remain.
  const double xs[] = {0.01, 0, 100}, ys[] = {1, 2, 0.1};
  for (int j = 1; j <= 3; ++j) {
    graph.ThisPoint(j);
    graph.XPosData(xs[j - 1]);
    graph.GraphData(ys[j - 1]);
  }
  // Nothing drawn while the mode holds.
  ASSERT_EQ(graph.chart()->series().size(), 1);
  EXPECT_EQ(qobject_cast<QXYSeries*>(graph.chart()->series()[0])->count(), 1)
      << "the one point of the chart of its making";
  graph.DrawMode(gphDraw);
  ASSERT_EQ(graph.chart()->series().size(), 1);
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
  // More sets than points: ThisPoint names each set for its style.
  graph.NumSets(7);
  // ThisPoint accepts an index that fits either count: 7 is allowed with 7 sets and 5 points,
  // while 6 was refused above with 1 set and 5 points. The property used next checks against its
  // own count, so style works at 7 and data throws.
  graph.ThisPoint(7);
  graph.SetStyle(2);
  EXPECT_EQ(graph.SetStyle(), 2);
  EXPECT_THROW(graph.GraphData(1), std::out_of_range) << "no point 7 to hold data";
  graph.NumSets(1);
  EXPECT_THROW(graph.ThisSet(2), std::out_of_range);
  graph.NumSets(2);
  // The index itself is accepted, since there are 5 points. The error comes only when SetStyle
  // takes it as a set number and finds 2 sets.
  graph.ThisPoint(3);
  EXPECT_THROW(graph.SetStyle(1), std::out_of_range) << "style addresses set 3, which is not there";
  // Back at the first size, point 3 still has the 0.1 it was given before the counts grew and
  // shrank.
  graph.NumSets(1);
  graph.NumPoints(3);
  graph.ThisPoint(3);
  EXPECT_EQ(graph.GraphData(), 0.1);
}

// A chart filled the way the design window fills its envelope: line sets
// with their own x values, a hidden point breaking the first, one set
// without a legend text, axis ends and titles, grid lines.
void fillEnvelopeChart(Graph& graph) {
  graph.DrawMode(gphBlit);
  graph.NumSets(3);
  graph.NumPoints(6);
  graph.XAxisStyle = 2, graph.YAxisStyle = 2;
  graph.XAxisMin = 1, graph.XAxisMax = 13, graph.YAxisMin = 1, graph.YAxisMax = 30;
  graph.LeftTitle("Overall Exch.Width, m");
  graph.BottomTitle("Tube Length, m");
  graph.LegendShown(true);
  graph.GridStyle(3);
  graph.GridColour(7);
  const char* legends[] = {"Thermal Duty", "", "Min.T/S Velocity"};
  const int colours[] = {12, 9, 2};
  for (int s = 1; s <= 3; ++s) {
    graph.ThisSet(s);
    // Both indexes are set to s, so the properties below reach set s whichever index they go by.
    // This has to come before the inner loop, which moves ThisPoint on to 6.
    graph.ThisPoint(s);
    graph.ColorData(colours[s - 1]);
    graph.LegendText(legends[s - 1]);
    graph.LineStyle(1);
    for (int j = 1; j <= 6; ++j) {
      graph.ThisPoint(j);
      // L runs 4, 6, 8, 10, 12, 14, so the last point lies past the axis end of 13.
      const double L = 2.0 + 2.0 * j;
      graph.XPosData(L);
      graph.GraphData(s == 1 ? 100.0 / L : s == 2 ? 1.5 * L : 12.0);
      // Written for each point, false included, so that a refill also clears an earlier hidden
      // mark.
      graph.PointHidden(s == 1 && j == 3);
    }
  }
  graph.DrawMode(gphDraw);
}

TEST(Graph, EnvelopeChartBreaksAtHiddenPointsWithGridAndLegend) {
  Graph graph;
  graph.resize(420, 320);
  fillEnvelopeChart(graph);
  QChart* chart = graph.chart();
  // Set 1 in two strokes (points 1-2 and 4-6), sets 2 and 3 whole.
  ASSERT_EQ(chart->series().size(), 4);
  auto* first = qobject_cast<QLineSeries*>(chart->series()[0]);
  auto* second = qobject_cast<QLineSeries*>(chart->series()[1]);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->count(), 2);
  // Points 4 to 6 all count, although the last, at X = 14, is beyond the axis maximum: the series
  // keeps it.
  EXPECT_EQ(second->count(), 3);
  // The second stroke starts at j = 4, where L = 10 and 100 / 10 = 10.
  EXPECT_EQ(second->at(0), QPointF(10, 10));
  EXPECT_EQ(first->pen().color(), Graph::standardColour(12));
  graph.ThisSet(1), graph.ThisPoint(3);
  EXPECT_TRUE(graph.PointHidden());
  int entries = 0;
  // Qt makes a marker for each series, four here. One of set 1's two strokes and the nameless set
  // 2 must be hidden to leave two entries.
  for (QLegendMarker* m : chart->legend()->markers())
    if (m->isVisible()) ++entries;
  EXPECT_EQ(entries, 2) << "one entry per set with a legend text";
  const auto x = chart->axes(Qt::Horizontal), y = chart->axes(Qt::Vertical);
  ASSERT_EQ(x.size(), 1);
  EXPECT_TRUE(x[0]->isGridLineVisible());
  EXPECT_EQ(x[0]->gridLinePen().color(), Graph::standardColour(7));
  EXPECT_EQ(qobject_cast<QValueAxis*>(y[0])->max(), 30);
  EXPECT_EQ(graph.YAxisMax, 30);
  graph.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
  EXPECT_TRUE(testing::matchesControlImage(&graph, "graph_envelope", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR));
  graph.GridStyle(0);
  graph.DrawMode(gphDraw);
  // The axes are fetched again after the redraw instead of reusing x and y, which may no longer
  // belong to the chart.
  EXPECT_FALSE(graph.chart()->axes(Qt::Horizontal)[0]->isGridLineVisible());
  EXPECT_FALSE(graph.chart()->axes(Qt::Vertical)[0]->isGridLineVisible());
}

TEST(Graph, PointerAndClickInChartCoordinates) {
  Graph graph;
  graph.resize(420, 320);
  fillEnvelopeChart(graph);
  graph.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
  std::vector<std::tuple<int, double, double>> moves, clicks;
  graph.onPointerMoved = [&](int b, double x, double y) { moves.emplace_back(b, x, y); };
  graph.onClick = [&](int b, double x, double y) { clicks.emplace_back(b, x, y); };
  // pixelAt rounds to a whole pixel, so valueAt gives back the point only to within a tolerance.
  // In X a pixel is about 12 / 350 = 0.034, inside the 0.05 allowed; Y spans 29 units over fewer
  // pixels and needs the wider 0.15.
  const QPoint at = graph.pixelAt(7.0, 20.0);
  const QPointF back = graph.valueAt(at);
  // One pixel of a 12 m axis over some 350 pixels.
  EXPECT_NEAR(back.x(), 7.0, 0.05);
  EXPECT_NEAR(back.y(), 20.0, 0.15);
  // The events go to the viewport, whose coordinates pixelAt returns; the handlers receive them
  // converted to axis values.
  QTest::mouseMove(graph.viewport(), at);
  ASSERT_FALSE(moves.empty());
  EXPECT_NEAR(std::get<1>(moves.back()), 7.0, 0.05);
  EXPECT_NEAR(std::get<2>(moves.back()), 20.0, 0.15);
  QTest::mouseClick(graph.viewport(), Qt::LeftButton, Qt::NoModifier, graph.pixelAt(3.0, 5.0));
  // Press and release together make one click, and the left button arrives as 1.
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(std::get<0>(clicks[0]), 1);
  EXPECT_NEAR(std::get<1>(clicks[0]), 3.0, 0.05);
  EXPECT_NEAR(std::get<2>(clicks[0]), 5.0, 0.15);
  // Outside the plot area the coordinates run on past the axis ends.
  EXPECT_LT(graph.valueAt(QPoint(1, 1)).x(), 1.0);
  EXPECT_GT(graph.valueAt(QPoint(1, 1)).y(), 30.0);
  graph.MousePointer(3);
  // The cursor is set on the viewport, the widget that lies under the pointer.
  EXPECT_EQ(graph.viewport()->cursor().shape(), Qt::CrossCursor);
  graph.MousePointer(0);
  EXPECT_EQ(graph.viewport()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(graph.MousePointer(), 0);
}

}  // namespace
}  // namespace keld::app::controls
