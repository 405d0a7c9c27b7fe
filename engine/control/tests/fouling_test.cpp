#include "engine/control/fouling.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/commons.h"
#include "engine/common/fouling_blocks.h"
#include "engine/control/messages.h"

namespace keld::engine {
namespace {

const MessageRecord& recordOf(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))];
}

// A case's fouling data: every option's inputs set at once, so that a row of
// the table below only chooses the option and the point.
class Fouling : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    qcntrl.JUNOPQ = 2;
    qtfoul.HRTFIQ = 0.0002f;
    qtfoul.CNTFMQ = 2.0f;
    qtfoul.DDTFIQ = 0.001f;
    qtfoul.DDTFLQ = 0.001f;
    qtfoul.JTFFIQ = 1;
    qtfoul.JTFCSQ = 1;
    // Resistances falling with velocity at 0.5, 1 and 2 m/s.
    setTable(0.5f, 1.0f, 2.0f, 0.0006f, 0.0004f, 0.0001f);
    qtfoul.HRTFPQ(1) = 0.0001f;
    qtfoul.HRTFPQ(2) = 0.0002f;
    qtfoul.HRTFPQ(3) = 0.0003f;
  }
  static void setTable(float z1, float z2, float z3, float r1, float r2, float r3) {
    qtfoul.ZZTFPQ(1) = z1;
    qtfoul.ZZTFPQ(2) = z2;
    qtfoul.ZZTFPQ(3) = z3;
    qtfoul.HRTFVQ(1) = r1;
    qtfoul.HRTFVQ(2) = r2;
    qtfoul.HRTFVQ(3) = r3;
  }
};

struct FoulingCase {
  int option;
  float x;
  int phase;
  int status;
  float resistance;
  const char* why;
};

// The velocity correlation 0.001 (b^a + (d v^-c)^a)^(1/a) of curve 1
// (a 7.563, b 0.135, c 1.13, d 0.492) at 2 m/s (2.2543E-4 m2 K/W), at 1 m/s
// and at 0.001 m/s.
constexpr float kCurve1At2 = 2.254251e-4f;
constexpr float kCurve1At1 = 4.92004e-4f;
constexpr float kCurve1AtFloor = 1.207717f;

const FoulingCase kCases[] = {
    {1, 0.0f, 0, 0, 0.0002f, "option 1 gives the fixed resistance"},
    {2, 0.0f, 0, 0, 0.0005f, "option 2 divides the layer thickness by its conductivity"},
    {3, 2.0f, 0, 0, kCurve1At2, "option 3 above the recommended velocity is in range"},
    {3, 1.5f, 0, 0, 0.000311233f, "the recommended minimum itself is in range"},
    {3, 1.0f, 0, 2, kCurve1At1, "between the minimum and the recommended velocity: status 2"},
    {3, 0.8f, 0, 2, 0.000633102f, "the minimum itself is not below it: status 2"},
    {3, 0.7f, 0, 3, 0.000736215f, "below the minimum: status 3 wins over 2"},
    {3, 0.0005f, 0, 3, kCurve1AtFloor, "a velocity below 0.001 is taken as 0.001, status 3"},
    {3, -1.0f, 0, 3, kCurve1AtFloor, "a reversed velocity is also taken as 0.001"},
    {5, 0.75f, 0, 0, 0.0005f, "halfway between the first two points"},
    {4, 1.5f, 0, 0, 0.00025f, "halfway between the last two points"},
    {6, 1.0f, 0, 0, 0.0004f, "on the middle point"},
    {7, 0.5f, 0, 0, 0.0006f, "on the first point: in the table"},
    {7, 2.0f, 0, 0, 0.0001f, "on the last point: in the table"},
    {5, 0.2f, 0, 1, 0.0006f, "below the table: the first resistance, not an extrapolation"},
    {4, 3.0f, 0, 1, 0.0001f, "above the table: the last resistance, not an extrapolation"},
    {8, 0.3f, 0, 0, 0.0001f, "option 8, liquid"},
    {8, 0.3f, 1, 0, 0.0003f, "option 8, vapour"},
    {8, 0.5f, 2, 0, 0.0002f, "option 8, two-phase"},
    {8, -0.00001f, 2, 0, 0.0002f, "two-phase at the liquid bound is still two-phase"},
    {8, -0.0001f, 2, 0, 0.0001f, "two-phase below the liquid bound takes the liquid value"},
    {8, 0.99999f, 2, 0, 0.0002f, "two-phase at the vapour bound is still two-phase"},
    {8, 0.9999999f, 2, 0, 0.0003f, "two-phase above the vapour bound takes the vapour value"},
    {8, 0.5f, 3, 0, 0.0f, "an unknown phase gives no resistance"},
    {9, 1.0f, 0, 11, 0.0f, "an option above 8 is out of range"},
    {0, 1.0f, 0, 11, 0.0f, "option 0 is out of range"},
};

TEST_F(Fouling, EachOptionGivesItsResistanceAndRangeStatus) {
  for (const FoulingCase& c : kCases) {
    SCOPED_TRACE(c.why);
    qtfoul.JTFSWQ = c.option;
    int status = -1;
    float r = -1.0f;
    TABEVL(c.x, c.phase, status, r);
    EXPECT_EQ(status, c.status);
    EXPECT_NEAR(r, c.resistance, 1e-5f * std::fabs(c.resistance) + 1e-12f);
  }
}

TEST_F(Fouling, VelocityCorrelationCurvesAndItsSwitch) {
  qtfoul.JTFSWQ = 3;
  int status = 0;
  float r = 0.0f;
  // At high velocity every curve tends to 0.001 b.
  const float b[] = {0.135f, 0.1f, 0.08f, 0.065f, 0.0535f};
  for (int curve = 1; curve <= 5; ++curve) {
    SCOPED_TRACE(curve);
    qtfoul.JTFCSQ = curve;
    TABEVL(1000.0f, 0, status, r);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(r, 0.001f * b[curve - 1], 1e-9f);
  }
  // Curves 2 to 5 have their own minimum (0.7, 0.6, 0.6, 0.6) and recommended
  // minimum (1.45, 1.35, 1.27, 1.16).
  qtfoul.JTFCSQ = 5;
  TABEVL(1.15f, 0, status, r);
  EXPECT_EQ(status, 2);
  TABEVL(1.16f, 0, status, r);
  EXPECT_EQ(status, 0);
  qtfoul.JTFCSQ = 2;
  TABEVL(0.69f, 0, status, r);
  EXPECT_EQ(status, 3);
  TABEVL(0.7f, 0, status, r);
  EXPECT_EQ(status, 2);

  qtfoul.JTFFIQ = 2;
  TABEVL(0.0005f, 0, status, r);
  EXPECT_EQ(status, 0) << "the correlation is off for another fluid";
  EXPECT_EQ(r, 0.0f);
}

TEST_F(Fouling, UnknownCorrelationCurveIsReportedNotRead) {
  qtfoul.JTFSWQ = 3;
  qtfoul.CNTFMQ = 1.0f;
  qtfoul.DDTFIQ = -1.0f;
  for (int curve : {0, 6}) {
    SCOPED_TRACE(curve);
    qtfoul.JTFCSQ = curve;
    int status = 0;
    float r = -1.0f;
    TABEVL(2.0f, 0, status, r);
    EXPECT_EQ(status, 11);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(qtfoul.DDTFLQ, 0.001f) << "the layer thickness is left alone";
  }
}

TEST_F(Fouling, VelocityStatusesStoreTheirMessageValues) {
  qtfoul.JTFSWQ = 3;
  int status = 0;
  float r = 0.0f;
  TABEVL(1.2f, 0, status, r);
  ASSERT_EQ(status, 2);
  const MessageRecord& low = recordOf(4002);
  EXPECT_EQ(low.slotCount, 4);
  EXPECT_EQ(low.unitSet, 2);
  EXPECT_EQ(low.realValues(1), 1.2f);
  EXPECT_EQ(low.realValues(2), 1.5f);
  EXPECT_EQ(low.unitKinds(1), 10);
  EXPECT_EQ(low.unitKinds(2), 10);
  EXPECT_EQ(low.occurrences, 0) << "nothing is raised here";

  TABEVL(0.0005f, 0, status, r);
  ASSERT_EQ(status, 3);
  const MessageRecord& below = recordOf(4003);
  EXPECT_EQ(below.slotCount, 4);
  EXPECT_EQ(below.realValues(1), 0.0005f) << "the velocity passed in, not the one used";
  EXPECT_EQ(below.realValues(2), 0.8f);
  EXPECT_EQ(below.unitKinds(2), 10);
}

TEST_F(Fouling, TableStatusStoresTheNearestInterval) {
  struct TableCase {
    float x;
    float first;
    float second;
    const char* why;
  };
  const TableCase cases[] = {
      {0.1f, 0.5f, 1.0f, "below: the first interval"},
      {2.5f, 1.0f, 2.0f, "above: the second interval"},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.why);
    int status = 0;
    float r = 0.0f;
    TABLIN(c.x, status, r);
    EXPECT_EQ(status, 1);
    const MessageRecord& rec = recordOf(4001);
    EXPECT_EQ(rec.slotCount, 3);
    EXPECT_EQ(rec.realValues(1), c.x);
    EXPECT_EQ(rec.realValues(2), c.first);
    EXPECT_EQ(rec.realValues(3), c.second);
    EXPECT_EQ(rec.unitKinds(1), 0);
  }
}

TEST_F(Fouling, TableKeepsTheCallersStatus) {
  int status = 1;
  float r = 0.0f;
  TABLIN(0.75f, status, r);
  EXPECT_EQ(status, 1) << "a status of 1 from the caller is kept";
  EXPECT_NEAR(r, 0.0005f, 1e-9f);
  EXPECT_EQ(recordOf(4001).realValues(1), 0.75f) << "and its message values are stored";

  resetCommons();
  setTable(0.5f, 1.0f, 2.0f, 0.0006f, 0.0004f, 0.0001f);
  status = 7;
  TABLIN(1.5f, status, r);
  EXPECT_EQ(status, 7) << "inside the table the status is not touched";
  EXPECT_EQ(recordOf(4001).slotCount, 0);
}

TEST_F(Fouling, TwoPointTable) {
  setTable(0.5f, 1.0f, -1.0f, 0.0006f, 0.0004f, 0.0f);
  int status = 0;
  float r = 0.0f;
  TABLIN(0.75f, status, r);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(r, 0.0005f, 1e-9f);
  TABLIN(1.5f, status, r);
  EXPECT_EQ(status, 1) << "beyond the second point of a two-point table";
  EXPECT_EQ(r, 0.0004f);
  EXPECT_EQ(recordOf(4001).realValues(2), 0.5f);
  EXPECT_EQ(recordOf(4001).realValues(3), 1.0f);
}

TEST_F(Fouling, RepeatedTablePointGivesAResistanceNotADivisionByZero) {
  setTable(1.0f, 1.0f, 2.0f, 0.0006f, 0.0004f, 0.0001f);
  int status = 0;
  float r = 0.0f;
  TABLIN(1.0f, status, r);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(r, 0.0006f);
}

TEST_F(Fouling, LayerThicknessFollowsTheResistanceOnlyWhenNotGiven) {
  qtfoul.JTFSWQ = 1;
  int status = 0;
  float r = 0.0f;
  qtfoul.DDTFIQ = -1.0f;
  TABEVL(0.0f, 0, status, r);
  EXPECT_NEAR(qtfoul.DDTFLQ, 2.0f * 0.0002f, 1e-9f) << "conductivity times resistance";

  qtfoul.DDTFLQ = 0.001f;
  qtfoul.DDTFIQ = 0.001f;
  TABEVL(0.0f, 0, status, r);
  EXPECT_EQ(qtfoul.DDTFLQ, 0.001f) << "a given thickness stays";

  qtfoul.DDTFIQ = -1.0f;
  qtfoul.CNTFMQ = 0.00001f;
  TABEVL(0.0f, 0, status, r);
  EXPECT_EQ(qtfoul.DDTFLQ, 0.001f) << "no conductivity: no thickness";
}

}  // namespace
}  // namespace keld::engine
