#include "engine/thermal/element_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/common/correlation_blocks.h"
#include "engine/common/fouling_blocks.h"
#include "engine/thermal/bundle_geometry.h"
#include "engine/thermal/tests/element_test_support.h"

namespace keld::engine {
namespace {

using element_test::ElementTest;
using element_test::finnedTubeGroup;

using ElementGeometry = ElementTest;

// The last rows of the four fin groups are 2, 4, 6 and 8.
TEST_F(ElementGeometry, ARowBelongsToTheGroupWhoseBandHoldsIt) {
  for (int t = 1; t <= 4; ++t)
    qgtube.NFNLRQ(t) = 2 * t;
  struct Case {
    int row;
    int group;
    const char* why;
  };
  const Case cases[] = {
      {1, 1, "first band"},
      {2, 1, "the last row of group 1 is its own"},
      {4, 2, "row NFNLRQ(2) belongs to group 2"},
      {5, 3, "the next row to group 3"},
      {8, 4, "the last row of group 4"},
      {9, 1, "a row beyond every band falls back to group 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(finTypeOfRow(c.row), c.group);
  }
}

// The record of the row's group, the surfaces per unit length and the bare
// area of a circular tube.
TEST_F(ElementGeometry, FillsTheRecordOfTheRowsGroup) {
  finnedTubeGroup(2);
  qgtube.NFNLRQ(1) = 1;
  qgtube.NFNLRQ(2) = 4;
  qgtube.DDFNWQ(2) = 0.003f;
  qgtube.NFNCRQ(2) = 12;
  qgtube.JTPFNQ(2) = 10;
  float ARTUS = 0.0f, surface = 0.0f, ZDTUS = 0.0f;
  int t = 0;
  QGEOMS(3, ARTUS, surface, t, ZDTUS);
  ASSERT_EQ(t, 2);
  const float pi = 3.14159f;
  EXPECT_FLOAT_EQ(ZDTUS, 1.0f);
  EXPECT_FLOAT_EQ(ARTUS, pi * 0.0254f);
  EXPECT_FLOAT_EQ(qgtube.ARTUSQ, ARTUS);
  EXPECT_FLOAT_EQ(surface, qgtube.ARRTBQ(2) * pi * 0.0254f);
  EXPECT_FLOAT_EQ(cxgeom.finArea + cxgeom.bareArea, surface);
  EXPECT_FLOAT_EQ(cxgeom.finArea, qgtube.ARRTFQ(2) * surface);
  EXPECT_FLOAT_EQ(cxgeom.insideDiameter, 0.0212f);
  EXPECT_FLOAT_EQ(cxgeom.wallThickness, 0.0021f);
  EXPECT_FLOAT_EQ(cxgeom.pitchRatio, 0.0592f / 0.0254f);
  EXPECT_FLOAT_EQ(cxgeom.flowAreaLength, qgtube.ACBNSQ(2));
  EXPECT_EQ(cxgeom.finType10, 1);
  EXPECT_EQ(cxgeom.finElements, 12);
  EXPECT_FLOAT_EQ(cxgeom.studWidth, 0.003f);
  EXPECT_FLOAT_EQ(cxbund.flowArea, qgtube.ACBNSQ(2));
  EXPECT_FLOAT_EQ(cxbund.crossflowArea, qgtube.ACBNSQ(2));
  EXPECT_FLOAT_EQ(cxbund.bundleLength, 4.0f);
  EXPECT_EQ(cxbund.row, 3);
  EXPECT_EQ(cxbund.tubesPerRow, 30);
}

TEST_F(ElementGeometry, LayoutCodesAndTheFoulingLayerInsideTheTube) {
  finnedTubeGroup(1);
  const int codes[] = {3, 4, 1, 2, 3, 1};
  float ARTUS = 0.0f, surface = 0.0f, ZDTUS = 0.0f;
  int t = 0;
  for (int layout = 1; layout <= 6; ++layout) {
    qgtube.JLYTUQ = layout;
    QGEOMS(1, ARTUS, surface, t, ZDTUS);
    EXPECT_EQ(cxgeom.layoutCode, codes[layout - 1]) << layout;
  }
  qtfoul.DDTFLQ = 0.0005f;
  QGEOMS(1, ARTUS, surface, t, ZDTUS);
  EXPECT_FLOAT_EQ(cxgeom.insideDiameter, 0.0212f) << "layer only with the pressure-drop switch";
  qtfoul.JTFSPQ = 1;
  QGEOMS(1, ARTUS, surface, t, ZDTUS);
  EXPECT_FLOAT_EQ(cxgeom.insideDiameter, 0.0202f);
}

// Bare outside area of non-circular tubes against the perimeters computed
// here in double precision: Ramanujan's first form pi (3(a + b) -
// sqrt((3a + b)(a + 3b))) for the semi-axes a, b, and a flat oval of two
// half circles and two flats.
TEST_F(ElementGeometry, BareAreaFollowsTheTubeShape) {
  finnedTubeGroup(1);
  qgtube.DMTUEQ(1) = 0.036f;
  qgtube.DNTUEQ(1) = 0.014f;
  const double a = 0.018, b = 0.007, pi = 3.14159;
  const double ellipse = pi * (3.0 * (a + b) - std::sqrt((3.0 * a + b) * (a + 3.0 * b)));
  const double oval = 2.0 * (0.036 - 0.014) + pi * 0.014;
  struct Case {
    int shape;
    double perimeter;
  };
  for (const Case& c : {Case{1, ellipse}, Case{2, oval}}) {
    qgtube.JSHTUQ = c.shape;
    float ARTUS = 0.0f, surface = 0.0f, ZDTUS = 0.0f;
    int t = 0;
    QGEOMS(1, ARTUS, surface, t, ZDTUS);
    EXPECT_NEAR(ARTUS, c.perimeter, 1e-6 * c.perimeter) << c.shape;
  }
  // An ellipse with equal axes is the circle.
  qgtube.JSHTUQ = 1;
  qgtube.DMTUEQ(1) = qgtube.DNTUEQ(1) = 0.0254f;
  float ARTUS = 0.0f, surface = 0.0f, ZDTUS = 0.0f;
  int t = 0;
  QGEOMS(1, ARTUS, surface, t, ZDTUS);
  EXPECT_NEAR(ARTUS, pi * 0.0254, 1e-7);
}

// The element's length is the step (the design search's own step in
// design); the heated length is the tube's effective length, one pass from
// header to header, whatever the step, and in design the candidate's length
// while the search marches one.
TEST_F(ElementGeometry, TheElementAndTheHeatedLengthAreEachTheirOwn) {
  finnedTubeGroup(1);
  qgtube.ZDTUEQ = 6.0f;  // six steps of 1 m
  struct Case {
    int option;
    float incoming;
    float candidate;
    float length;
    float heated;
  };
  const Case cases[] = {{0, 2.5f, 0.0f, 1.0f, 6.0f},
                        {0, 2.5f, 3.0f, 1.0f, 6.0f},
                        {10, 2.5f, 0.0f, 2.5f, 6.0f},
                        {10, 2.5f, 3.0f, 2.5f, 3.0f},
                        {10, 1.0e-5f, 0.0f, 1.0f, 6.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.option) + " " + std::to_string(c.incoming) + " " +
                 std::to_string(c.candidate));
    qcntrl.JOPTNQ = c.option;
    candidateHeatedLength() = c.candidate;
    float ARTUS = 0.0f, surface = 0.0f, ZDTUS = c.incoming;
    int t = 0;
    QGEOMS(1, ARTUS, surface, t, ZDTUS);
    EXPECT_FLOAT_EQ(ZDTUS, c.length);
    EXPECT_FLOAT_EQ(cxbund.elementLength, c.length);
    EXPECT_FLOAT_EQ(cxbund.heatedLength, c.heated);
    EXPECT_FLOAT_EQ(cxgeom.flowAreaLength, qgtube.ACBNSQ(1) * c.length);
  }
  candidateHeatedLength() = 0.0f;
}

}  // namespace
}  // namespace keld::engine
