// The section readers: what each stores where, the conversions (floored,
// rounded, magnitudes, means), the limits that end a read, and the points at
// which the reader follows what the engine writes.

#include <cmath>

#include "app/results/tests/kdf_fixture.h"

namespace keld::app::test {
namespace {

// Writes small sections with known numbers behind a control section, reads them and checks where
// each value lands in the store. The builder functions key their values by place in the record,
// and many of the numbers encode their own position, so a swapped index or a shifted record shows
// up as a wrong number. readBody expects a clean read and readFails a given code; both pass the
// version in the control section, since the title and interval layouts depend on it. Limits are
// tested by going one past a table, and some tests then check that what was stored before the
// failure stays.
class SectionReaders : public ResultsCase {
 protected:
  // Reads a file of a control section (version `version`) and `body`;
  // expects no box.
  void readBody(const std::string& body, double version = 13.1) {
    read(control(version) + body);
    EXPECT_TRUE(gbResultsAvailable);
    // boxes is not emptied by a read, so a box left by an earlier read in the same test fails here
    // as well.
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front());
  }
  // Reads and expects the failure box with `code`.
  void readFails(const std::string& body, int code, double version = 13.1) {
    read(control(version) + body);
    EXPECT_FALSE(gbResultsAvailable);
    // A failed ASSERT leaves this helper but not the calling test, which goes on with the boxes
    // still uncleared.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], readFailure(code));
    // Lets a test follow an expected failure with further reads, each starting from no boxes.
    boxes.clear();
  }
};

// --- control, title, diagnostics ---

TEST_F(SectionReaders, ControlUnitSetAndLayout) {
  // Unit set 0 is stored as 1 and the sets 1 to 3 as they are. The box count of one after the next
  // read also shows that these four reads gave none.
  for (const auto& [units, stored] : {std::pair{0, 1}, {1, 1}, {2, 2}, {3, 3}}) {
    read(control(13.1, units));
    EXPECT_EQ(giResultsUnitSet, stored) << units;
  }
  read(section("%%CONTROL", 24, {{3, 13.1}, {9, 4}}));
  EXPECT_FALSE(gbResultsAvailable);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], readFailure(104)) << "a unit set beyond the unit tables' columns";
  // Values counted across lines: four to a line and all on one line read the same.
  const Values v{{3, 12.5}, {9, 2}, {16, 4}, {17, 1}};
  // The 24 values fill six lines, one line or four lines; the reader must go by the number of
  // values, not of lines.
  for (int perLine : {4, 24, 6}) {
    read(" %%CONTROL\n" + record(24, v, perLine) + " %%END CONTROL\n");
    EXPECT_FLOAT_EQ(gfResultsVersion, 12.5f) << perLine;
    EXPECT_EQ(giResultsUnitSet, 2);
    EXPECT_EQ(giCalcOption, 4);
    EXPECT_EQ(giRunStatus, 1);
  }
}

TEST_F(SectionReaders, TitleLinesByVersion) {
  const std::string title =
      " %%TITLE\n HEAD\n ITEM\n JOB, with commas, kept\n L4\n L5\n L6\n CUST\n LOC\n SERV\n"
      " %%END TITLE\n";
  readBody(title, 6.29);
  EXPECT_EQ(gsTitleLines[2], " JOB, with commas, kept");
  EXPECT_EQ(gsTitleLines[3], " L6");
  EXPECT_EQ(gsTitleLines[4], "");
  readBody(title, 6.3);
  EXPECT_EQ(gsTitleHeader, " HEAD");
  EXPECT_EQ(gsTitleLines[1], " ITEM");
  EXPECT_EQ(gsTitleLines[3], " CUST");
  EXPECT_EQ(gsTitleLines[4], " LOC");
  EXPECT_EQ(gsTitleLines[5], " SERV");
}

TEST_F(SectionReaders, DiagnosticCounts) {
  Values v{{2, 7}, {3, 2}};
  // Value k holds 100 + k, so a count tells its place in the file. Value 3 goes to count 11, which
  // shifts its neighbours: values 4 to 12 become counts 2 to 10 (count 2 is 104) and values 13 to
  // 21 become counts 12 to 20 (count 12 is 113).
  for (int k = 4; k <= 21; ++k)
    v[k] = 100 + k;
  // A text line that merely begins like a key must be passed over; a whole %%PROC at this point
  // would end the read.
  readBody(section("%%DIAGNOSTIC", 24, v) + " %%PRO is not a key\n %%END DIAGNOSTICS\n");
  EXPECT_EQ(giDiagCounts[1], 7) << "the warnings are the second number";
  EXPECT_EQ(giDiagCounts[11], 2);
  EXPECT_EQ(giDiagCount11, 2);
  for (int k = 2; k <= 10; ++k)
    EXPECT_EQ(giDiagCounts[static_cast<std::size_t>(k)], 102 + k);
  for (int k = 12; k <= 20; ++k)
    EXPECT_EQ(giDiagCounts[static_cast<std::size_t>(k)], 101 + k);
}

// --- geometry ---

Values geometryValues() {
  // The first number of each pair is the place in the 690-value record; places not listed are
  // written as the unset marker 1E-20. Fractions such as 2.9, 12.5 and 6.7 are there to tell
  // flooring from rounding.
  return {{3, 2},      {44, 0.0254}, {45, 0.003}, {46, 0.06},  {47, 30},   {48, 2.9},
          {49, 9.144}, {50, 9.0},    {53, 0.055}, {54, 0.0635}, {55, 2.9}, {56, 200},
          {57, 2},     {58, 0.02},   {59, 0.011}, {60, 0.03},  {61, 0.001}, {64, 0},
          {67, 12.5},  {68, 13.5},   {69, 14.5},  {97, 1},     {99, 0.15}, {100, 1},
          {104, 2.5},  {109, 2},     {111, 0.1},  {116, 1},    {572, 0.1}, {573, 0.2},
          {577, 1.05}, {578, 100},   {579, 2000}, {580, 5000}, {581, 9000}, {582, 12000},
          {590, 2},    {596, 6.7},   {602, 3},    {673, 12.0}, {674, 3.5}, {676, 3},
          {678, 2},    {679, 2},     {680, 80},   {681, 300},  {682, 4},   {683, 2},
          {684, 3},    {685, 5}};
}

TEST_F(SectionReaders, GeometryValues) {
  // Four to a line leaves two values on the last line, so the record also ends in the middle of a
  // line.
  for (int perLine : {6, 4}) {
    SCOPED_TRACE(perLine);
    readBody(" %%GEOM\n" + record(690, geometryValues(), perLine));
    EXPECT_EQ(giGeomUnitSet, 2);
    // The inside diameter is the outside diameter less two walls, taken from the pairs at 44 and
    // 45, 58 and 59, 60 and 61, 62 and 63. The second gives 0.02 - 0.022 = -0.002 and is stored
    // without a lower limit; the fourth pair is unset and gives a tiny negative number.
    EXPECT_FLOAT_EQ(gfTubeID[0], 0.0254f - 2 * 0.003f);
    EXPECT_FLOAT_EQ(gfTubeID[1], -0.002f) << "a wall above half the diameter";
    EXPECT_FLOAT_EQ(gfTubeID[2], 0.03f - 0.002f);
    EXPECT_FLOAT_EQ(gfTubeID[3], 1.0e-20f - 2.0e-20f);
    EXPECT_FLOAT_EQ(gfDiagonalPitch, 0.06f);
    EXPECT_FLOAT_EQ(gfLayoutAngle, 30.0f);
    EXPECT_EQ(giBundleType, 2);
    EXPECT_FLOAT_EQ(gfTubeLength, 9.144f);
    EXPECT_FLOAT_EQ(gfTubeLength2, 9.0f);
    EXPECT_FLOAT_EQ(gfLongPitch, 0.055f);
    EXPECT_FLOAT_EQ(gfTransPitch, 0.0635f);
    EXPECT_EQ(giNumPasses, 2) << "2.9 floored";
    EXPECT_EQ(giTubesPerBundle, 200);
    EXPECT_EQ(giTubeTypeCount, 2);
    EXPECT_EQ(giTubeDataMode, 0);
    // Halves go to the even neighbour: 12.5 to 12, 13.5 to 14 and 14.5 to 14. Rounding halves up
    // would give 13 and 15, and flooring would give 13 for the second.
    EXPECT_EQ(giTubesPerPass[1], 12) << "12.5 rounded to even";
    EXPECT_EQ(giTubesPerPass[2], 14) << "13.5 rounded to even";
    EXPECT_EQ(giTubesPerPass[3], 14);
    EXPECT_EQ(giTubesPerPass[4], 0) << "the unset marker floored";
    EXPECT_FLOAT_EQ(gfInletNozzle[3], 0.15f);
    EXPECT_EQ(giInletNozzleCount, 2);
    EXPECT_FLOAT_EQ(gfOutletNozzle[1], 2.0f);
    EXPECT_FLOAT_EQ(gfOutletNozzle[3], 0.1f);
    EXPECT_EQ(giOutletNozzleCount, 1);
    EXPECT_FLOAT_EQ(gfSideWidth1, 0.1f);
    EXPECT_FLOAT_EQ(gfSideWidth2, 0.2f);
    EXPECT_FLOAT_EQ(gfDutyRatio, 1.05f);
    EXPECT_FLOAT_EQ(gfTotalArea, 2000.0f);
    EXPECT_FLOAT_EQ(gfUnitWeightFull, 12000.0f);
    EXPECT_EQ(giMaterialCode[1], 2);
    // Material codes are floored, unlike the tubes per pass: 6.7 gives 6, not 7.
    EXPECT_EQ(giMaterialCode[2], 6);
    EXPECT_EQ(giMaterialCode[3], 3);
    EXPECT_FLOAT_EQ(gfUnitLength, 12.0f) << "673 is the unit's length";
    EXPECT_FLOAT_EQ(gfUnitWidth, 3.5f) << "674 is the unit's width";
    EXPECT_EQ(giHeaderType, 3);
    EXPECT_EQ(giDraughtType, 2);
    EXPECT_EQ(giFansPerBay, 2);
    EXPECT_FLOAT_EQ(gfFanVolumeFlow, 80.0f);
    EXPECT_FLOAT_EQ(gfFanSpeed, 300.0f);
    EXPECT_EQ(giTubeRows, 4);
    EXPECT_EQ(giBundleCount, 2);
    EXPECT_EQ(giBayCount, 3);
    EXPECT_FLOAT_EQ(gfTubeInclination, 5.0f);
  }
}

TEST_F(SectionReaders, GeometryCountsBeyondTheirTables) {
  struct Case {
    int value;
    double v;
    const char* why;
  } const cases[] = {{55, 51, "51 passes"},   {55, -1, "-1 passes"}, {682, 101, "101 tube rows"},
                     {57, 5, "5 tube types"}, {56, 40000, "a whole number beyond 16 bits"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case starts from the full valid set with one value replaced, so the code can come from
    // that value alone.
    Values v = geometryValues();
    v[c.value] = c.v;
    // 40000 does not fit a 16-bit integer, whose largest value is 32767, and fails as a number
    // with 103. The other counts convert and then fail against the size of their table with 104.
    readFails(section("%%GEOM", 690, v), c.value == 56 ? 103 : 104);
  }
}

// --- interval results ---

struct Block {
  // Sets how many lines each of the block's tables has and is written as value 1 of its header.
  int steps;
  int pass;
  double header6 = 1;  // the second header's value 6 (2: no flow-map records)
  // Value 5 of each line of the first table; a 0 here is not stored by the reader.
  double fouling = 5e-4;
};

// An interval section: count record, each block, end record.
std::string intervals(const std::vector<Block>& blocks, bool longLayout, double endMark = 2e20) {
  std::string s = " %%INTS\n" + record(6, {{1, 100}});
  int n = 0;
  for (const Block& b : blocks) {
    ++n;
    // Value 3 is 10 plus the block number and value 6 the block number itself, so the header
    // values can be told apart between blocks.
    s += field(b.steps) + field(7) + field(10 + n) + field(b.pass) + field(1) + field(n) + "\n";
    if (longLayout)
      s += field(1e5) + field(0.5) + field(350) + field(0) + field(0) + field(b.header6) + "\n";
    // This table gives quantities 1 to 5 and, from its last column, quantity 11. The next one
    // gives 6 to 10 from six columns, because quantity 7 is the mean of the second and third.
    for (int r = 1; r <= b.steps; ++r)
      s += field(1e5 + r) + field(0.1 * r) + field(300 + r) + field(1000) + field(b.fouling) +
           field(50 * r) + "\n";
    for (int r = 1; r <= b.steps; ++r)
      s += field(310 + r) + field(300) + field(310) + field(40) + field(2e-4) + field(30) + "\n";
    if (!longLayout) continue;
    for (int r = 1; r <= b.steps; ++r)
      s += field(12) + field(13) + field(14) + field(15) + field(16) + field(17) + "\n";
    // The small addition must match the reader's: 1.99996 becomes 2.00006 and floors to 2. If the
    // two differed, this block would have four-value lines the reader does not expect, or lack
    // ones it waits for.
    if (std::floor(b.header6 + 0.0001) == 2) continue;
    for (int r = 1; r <= b.steps; ++r)
      s += field(18) + field(19) + field(20) + field(21) + "\n";
  }
  // The end record is shaped like a block header, and its sixth value is what ends the section.
  s += field(0) + field(0) + field(0) + field(0) + field(0) + field(endMark) + "\n";
  return s;
}

TEST_F(SectionReaders, IntervalBlocks) {
  // The second block is shorter than the first and has no flow-map lines, so a reader that
  // miscounts the lines of either block would miss the %%DESI key behind them.
  readBody(intervals({{3, 1, 1, 0}, {2, 2, 1.99996}}, true) + " %%DESI\n" +
           record(24, {{20, 321.5}}));
  ASSERT_EQ(giIntervalCount, 2);
  EXPECT_EQ(giIntervalSteps, 2) << "the last block's steps";
  EXPECT_EQ(giIntervalValue3[1], 11);
  EXPECT_EQ(giIntervalValue4[2], 2);
  EXPECT_EQ(giIntervalValue6[2], 2);
  EXPECT_FLOAT_EQ(gfIntervalHeader[3][1], 350.0f);
  // The indexes are quantity, step and block, so this is quantity 1 at step 3 of block 1, which
  // the two-step block after it must not disturb.
  EXPECT_FLOAT_EQ(gfIntervalData[1][3][1], 1e5f + 3) << "a block with more steps keeps them";
  EXPECT_FLOAT_EQ(gfIntervalData[3][2][1], 302.0f);
  EXPECT_EQ(gfIntervalData[5][1][1], 0.0f) << "a fouling of 0 keeps the cleared 0";
  EXPECT_FLOAT_EQ(gfIntervalData[5][1][2], 5e-4f);
  EXPECT_FLOAT_EQ(gfIntervalData[11][2][1], 100.0f);
  EXPECT_FLOAT_EQ(gfIntervalData[6][1][1], 311.0f);
  EXPECT_FLOAT_EQ(gfIntervalData[7][1][1], 305.0f) << "the mean of 300 and 310";
  EXPECT_FLOAT_EQ(gfIntervalData[10][1][1], 30.0f);
  EXPECT_FLOAT_EQ(gfIntervalData[17][1][1], 17.0f);
  EXPECT_FLOAT_EQ(gfIntervalData[21][3][1], 21.0f);
  EXPECT_EQ(gfIntervalData[18][1][2], 0.0f) << "1.99996 marks a block without flow-map values";
  EXPECT_FLOAT_EQ(gfDewPoint, 321.5f) << "the next section is found";

  // Version 6.29 has the short layout: no second header, and two tables for a block instead of up
  // to four.
  readBody(intervals({{2, 1}}, false), 6.29);
  EXPECT_EQ(giIntervalCount, 1);
  EXPECT_FLOAT_EQ(gfIntervalData[7][2][1], 305.0f);
  EXPECT_EQ(gfIntervalData[12][1][1], 0.0f) << "quantities 12 to 21 stay 0 in the short layout";
  EXPECT_EQ(gfIntervalHeader[1][1], 0.0f);

  readBody(intervals({}, true));
  EXPECT_EQ(giIntervalCount, 0);

  readBody(intervals({{1, 1, 2e20}}, true));
  EXPECT_FLOAT_EQ(gfIntervalData[18][1][1], 18.0f) << "a huge second-header value 6 is not 2";

  // A block header whose sixth value is above 1E19 ends the section; the
  // rest of its lines are skipped.
  readBody(intervals({{1, 1}}, true) + section("%%XSPD", 18, {{2, 7}}));
  readBody(" %%INTS\n" + record(6, {}) + field(2) + field(0) + field(0) + field(1) + field(0) +
           field(5e19) + "\n" + field(1) + "\n");
  EXPECT_EQ(giIntervalCount, 0);
}

TEST_F(SectionReaders, IntervalLimits) {
  readFails(intervals({{21, 1}}, true), 104);
  readFails(intervals({{-1, 1}}, true), 104);
  // Value 6 of 2 leaves out the flow-map lines and keeps the text of 501 blocks short. With one
  // block removed the file stands exactly at the limit of 500 and must be read.
  std::vector<Block> many(501, Block{1, 1, 2});
  readFails(intervals(many, true), 104);
  many.pop_back();
  readBody(intervals(many, true));
  EXPECT_EQ(giIntervalCount, 500);
}

TEST_F(SectionReaders, FanCurve) {
  std::string s = " %%FANC\n" + record(6, {{5, 1.7}});
  for (int c = 1; c <= 15; ++c)
    for (int p = 1; p <= 12; ++p)
      s += field(100 * c + p) + (p % 6 == 0 ? "\n" : "");
  // The operating point has nine values over two lines: six here and 7, 8, 9 on the next, whose
  // zeros only fill the line. The curve numbers are 100 times the curve plus the point, stored by
  // point and then curve, so curve 10, point 12 is 1012.
  s += record(6, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}});
  s += field(7) + field(8) + field(9) + field(0) + field(0) + field(0) + "\n" + record(6, {});
  readBody(s);
  EXPECT_EQ(giFanCurveMode, 1);
  EXPECT_FLOAT_EQ(gfFanCurve[12][10], 1012.0f);
  EXPECT_FLOAT_EQ(gfFanCurve[1][15], 1501.0f);
  EXPECT_FLOAT_EQ(gfFanOperatingPoint[6], 6.0f);
  EXPECT_FLOAT_EQ(gfFanOperatingPoint[9], 9.0f);
}

// --- streams ---

std::string stream(int number, double code, int points, double place1, double place2) {
  Values v{{2, number}, {5, code}, {10, points}, {11, points}, {12, points}};
  // Each property takes a run of twelve places, one for each point, whatever the point count says.
  // The vapour table starts after place 96, so the run after 144 is its fifth property.
  for (int i = 1; i <= 12; ++i) {
    v[12 + i] = 300 + i;   // liquid temperatures
    v[24 + i] = 700 + i;   // liquid densities
    v[96 + i] = 400 + i;   // vapour temperatures
    v[144 + i] = 0.02;     // vapour conductivities
    v[168 + i] = 280 + i;  // curve temperatures
    // An argument of 1E-20 leaves the whole run unset. Otherwise point 3 of the first place is 0,
    // the case in which the second place has to step in.
    if (place1 != 1e-20) v[180 + i] = i == 3 ? 0.0 : place1 * i;
    if (place2 != 1e-20) v[192 + i] = place2 * i;
    v[204 + i] = 0.5;
  }
  return section("%%STRE", 240, v);
}

TEST_F(SectionReaders, StreamSlotsAndCurve) {
  // The three tables have the first place filled, the second filled, and both. At point 5 these
  // give 10 * 5 = 50, 20 * 5 = 100 and 50 again; at point 3 of the last table the first place is
  // 0, so 20 * 3 = 60 is taken.
  readBody(stream(1, 2.9, 3, 10, 1e-20) + stream(1, 1, 12, 1e-20, 20) + stream(2, 0, 5, 10, 20));
  EXPECT_EQ(giStreamSlotNumber[1], 1);
  EXPECT_EQ(giStreamSlotNumber[2], 1) << "a second table of stream 1 has a slot of its own";
  EXPECT_EQ(giStreamSlotNumber[3], 2);
  EXPECT_EQ(giStreamInfo5[1], 2) << "2.9 floored";
  EXPECT_EQ(giLiqPropPoints[1], 3);
  EXPECT_FLOAT_EQ(gfLiqPropTable[12][1][1], 312.0f) << "all twelve points stored";
  EXPECT_FLOAT_EQ(gfLiqPropTable[4][2][1], 704.0f);
  EXPECT_FLOAT_EQ(gfVapPropTable[1][1][2], 401.0f);
  EXPECT_FLOAT_EQ(gfVapPropTable[12][5][2], 0.02f);
  EXPECT_FLOAT_EQ(gfHeatCurve[2][1][3], 282.0f);
  EXPECT_FLOAT_EQ(gfHeatCurve[5][2][1], 50.0f) << "the first place when it is filled";
  EXPECT_FLOAT_EQ(gfHeatCurve[5][2][2], 100.0f) << "the second place when the first is unset";
  EXPECT_FLOAT_EQ(gfHeatCurve[5][2][3], 50.0f) << "both filled: the first place";
  EXPECT_FLOAT_EQ(gfHeatCurve[3][2][3], 60.0f) << "a first-place 0 is taken as unset";
  EXPECT_FLOAT_EQ(gfHeatCurve[7][3][3], 0.5f);
}

TEST_F(SectionReaders, StreamLimits) {
  std::string many;
  for (int s = 1; s <= 151; ++s)
    many += stream(s, 0, 1, 10, 1e-20);
  readFails(many, 104);
  EXPECT_EQ(giStreamSlotNumber[150], 150) << "the stores before the failure stay";
  // The property tables hold twelve points, so a count of 13 is refused although the record itself
  // has its usual length.
  readFails(stream(1, 0, 13, 10, 1e-20), 104);
}

// --- process sides ---

Values processValues(int side) {
  // Both sides get the same numbers apart from the side and value 78, 150 times the side. Each
  // record thus carries the velocities of both sides, and the reader has to choose by the side
  // number.
  Values v{{2, side}, {3, 2.7}, {5, 0.9}, {6, 0.1}, {25, 0.01}, {26, 0.02}, {55, 10}, {62, 8},
           {67, 350}, {68, 320}, {71, -12.5}, {73, 5e5}, {74, 2e4}, {77, 5e4}, {78, 150 * side},
           {81, 20}, {90, 30}, {91, 800}, {93, 5000}, {94, 2e-4}, {96, 1e-5}, {97, 60}, {99, 50},
           {103, 1e6}, {107, 1.1}, {109, 3}, {111, 2}, {119, 3.5}, {121, 3.6}, {123, 1.5},
           {125, 1.2}, {127, 800}, {134, 0.1}, {135, 20}, {142, 0.03}, {145, 3e5}, {151, 44}};
  return v;
}

TEST_F(SectionReaders, ProcessSides) {
  readBody(section("%%PROC", 180, processValues(1)));
  EXPECT_EQ(giProcUnitSet[1], 2) << "2.7 floored";
  EXPECT_FLOAT_EQ(gfMeanTempDiff[1], 12.5f) << "the magnitude";
  EXPECT_FLOAT_EQ(gfFlowRates[1][1], 10.0f);
  // Flow rates 1 to 8 come from values 55 to 62 and the shares from value 79 on, so value 81 is
  // share 3 and value 90 is share 12.
  EXPECT_FLOAT_EQ(gfFlowRates[8][1], 8.0f);
  EXPECT_FLOAT_EQ(gfProcShares[3][1], 20.0f);
  EXPECT_FLOAT_EQ(gfProcShares[12][1], 30.0f);
  EXPECT_FLOAT_EQ(gfTubeVelocity[2], 1.2f);
  EXPECT_FLOAT_EQ(gfLiqConductivityOut[1], 0.1f);
  EXPECT_FLOAT_EQ(gfVapConductivityOut[1], 0.03f);
  // There is one fan static pressure for both sides: 150 from the tube side alone, 300 once the X
  // side has been read after it.
  EXPECT_FLOAT_EQ(gfFanStaticPressure, 150.0f);
  EXPECT_TRUE(gbProcRead[1]);
  EXPECT_FALSE(gbProcRead[2]);
  EXPECT_EQ(gfXSideVelocity[1], 0.0f) << "the tube side never writes the X-side velocity";
  EXPECT_EQ(gfAirHumidityIn, 0.0f);
  EXPECT_EQ(gfInletTemp[2], 0.0f) << "the X side left cleared";

  readBody(section("%%PROC", 180, processValues(1)) + section("%%PROC", 180, processValues(2)));
  EXPECT_FLOAT_EQ(gfXSideVelocity[1], 3.5f);
  EXPECT_FLOAT_EQ(gfXSideVelocity[2], 3.6f);
  EXPECT_FLOAT_EQ(gfAirHumidityOut, 0.02f);
  EXPECT_FLOAT_EQ(gfTubeVelocity[1], 1.5f) << "the X side never writes the tube velocity";
  EXPECT_FLOAT_EQ(gfFanStaticPressure, 300.0f) << "the X side decides";
  EXPECT_FLOAT_EQ(gfHeatLoad[2], 1e6f);
  EXPECT_FLOAT_EQ(gfProcDutyRatio[2], 1.1f);
  EXPECT_FLOAT_EQ(gfMolWeight[2], 44.0f);

  readFails(section("%%PROC", 180, processValues(1)) + section("%%PROC", 180, processValues(2)) +
                section("%%PROC", 180, processValues(2)),
            104);
}

// --- pressure drops ---

std::string tubePD() {
  // Line p + 1 of the section belongs to pass p, and its column j holds 10 * p + j, so pass 3,
  // part 2 is 32. All 50 passes are written whatever the geometry says.
  Values v{{2, 1}, {3, 2}, {4, 3}, {5, 4}};
  for (int p = 1; p <= 50; ++p)
    for (int j = 1; j <= 4; ++j)
      v[6 * p + j] = 10 * p + j;
  return section("%%TSPD", 306, v);
}

TEST_F(SectionReaders, PressureDropParts) {
  Values g = geometryValues();
  // The pass count comes from the geometry, which therefore stands before %%TSPD. The pass lines
  // left unread hold no key and are skipped on the way to %%XSPD.
  g[55] = 0;
  readBody(section("%%GEOM", 690, g) + tubePD() + section("%%XSPD", 18, {{2, 1}, {13, 12}, {14, 13}}));
  EXPECT_FLOAT_EQ(gfTSInNozzlePD, 1.0f);
  EXPECT_FLOAT_EQ(gfTSOutNozzlePD, 4.0f);
  EXPECT_EQ(gfTSPassPD[1][1], 0.0f) << "no pass records read for 0 passes";
  // Part k is value k + 1 of the record, as value 1 is the count; part 0 is never filled.
  EXPECT_FLOAT_EQ(gfXSidePDParts[12], 12.0f) << "the file's order kept";
  EXPECT_FLOAT_EQ(gfXSidePDParts[13], 13.0f);

  g[55] = 4;
  readBody(section("%%GEOM", 690, g) + tubePD() + section("%%XSPD", 18, {{2, 1}, {12, 11}}));
  EXPECT_FLOAT_EQ(gfTSPassPD[4][4], 44.0f);
  // The indexes are part and then pass: part 2 of pass 3 is 32, while pass 2, part 3 would be 23.
  // Part 1 of pass 5 stays 0 below although the file holds 51 there, because four passes are read.
  EXPECT_FLOAT_EQ(gfTSPassPD[2][3], 32.0f);
  EXPECT_EQ(gfTSPassPD[1][5], 0.0f);
  EXPECT_FLOAT_EQ(gfXSidePDParts[1], 1.0f) << "the next key found after the pass records";
  EXPECT_FLOAT_EQ(gfXSidePDParts[11], 11.0f);
  EXPECT_EQ(gfXSidePDParts[0], 0.0f);
}

// --- miscellaneous, design, fins ---

TEST_F(SectionReaders, MiscellaneousAndDesign) {
  readBody(section("%%MISC", 174, {{158, 1}, {165, 2}, {172, 9}, {173, 10}}) +
           section("%%MISC", 174,
                   {{158, 250}, {165, 30}, {166, 25}, {167, 4.2}, {168, 3.1}, {169, 600},
                    {170, 100}, {172, 1.2}, {173, 280}}) +
           section("%%DESI", 24,
                   {{2, 2}, {3, 3}, {8, 8}, {17, 17}, {18, 1e20}, {19, -1e20}, {20, 330},
                    {21, 310}}));
  EXPECT_FLOAT_EQ(gfMinAmbientTemp, 250.0f) << "the second block overwrites the first";
  EXPECT_FLOAT_EQ(gfFanPowerSummer, 30.0f);
  EXPECT_FLOAT_EQ(gfFanPowerWinter, 25.0f);
  EXPECT_FLOAT_EQ(gfFanDiameter, 4.2f);
  EXPECT_FLOAT_EQ(gfFaceVelocity, 3.1f);
  EXPECT_FLOAT_EQ(gfMiscValue169, 600.0f);
  EXPECT_FLOAT_EQ(gfAltitude, 100.0f);
  EXPECT_FLOAT_EQ(gfFaceAirDensity, 1.2f);
  // The same variable takes value 681 of the geometry, so a file with both sections keeps the
  // speed of whichever is read last.
  EXPECT_FLOAT_EQ(gfFanSpeed, 280.0f);
  EXPECT_FLOAT_EQ(gfDesignValue2, 2.0f);
  EXPECT_FLOAT_EQ(gfDesignValue8, 8.0f);
  EXPECT_FLOAT_EQ(gfDesignValue17, 17.0f);
  // 1E20 has no exact single-precision form, so a value that had passed through a float would fail
  // this exact comparison.
  EXPECT_EQ(gvDesignValue18, 1e20) << "kept as the double read, not narrowed";
  EXPECT_EQ(gvDesignValue19, -1e20);
  EXPECT_FLOAT_EQ(gfDewPoint, 330.0f);
  EXPECT_FLOAT_EQ(gfBubblePoint, 310.0f);
}

// One fin section: the number n stands in the key line and again as value 2. lastRow is the last
// tube row with this fin, counted from the first row of the bundle, not the number of rows the fin
// covers.
std::string fin(int n, double code, double frequency, double lastRow) {
  return " %%FINS Fin " + std::to_string(n) + "\n" +
         record(30, {{2, n}, {5, code}, {8, 0.0004}, {9, frequency}, {11, 0.057}, {12, lastRow}});
}

TEST_F(SectionReaders, FinTypes) {
  // The code is floored, 3.9 to 3, while the row is rounded with halves to even: 3.5 gives 4 and
  // 2.5 in the next read gives 2.
  readBody(fin(1, 3.9, 0.0025, 3.5));
  EXPECT_EQ(giFinTypeCode[0], 3);
  EXPECT_FLOAT_EQ(gfFinFrequency[0], 0.0025f) << "the engine's fin frequency as written";
  EXPECT_FLOAT_EQ(gfFinThickness[0], 0.0004f);
  EXPECT_FLOAT_EQ(gfFinDiameter[0], 0.057f);
  EXPECT_EQ(giFinTypeRows[0], 4);
  readBody(fin(1, 1, 400, 2.5));
  EXPECT_EQ(giFinTypeRows[0], 2);
  // Value 12 is the last row of the fin type: rows 1-3 and 4-5.
  readBody(fin(1, 1, 400, 3) + fin(2, 9, 350, 5));
  EXPECT_EQ(giFinTypeRows[0], 3);
  EXPECT_EQ(giFinTypeRows[1], 2);
  EXPECT_EQ(giFinTypeCode[1], 9);
  EXPECT_FLOAT_EQ(gfFinFrequency[1], 350.0f);
  readFails(fin(1, 1, 1, 1) + fin(2, 1, 1, 2) + fin(3, 1, 1, 3) + fin(4, 1, 1, 4) +
                fin(5, 1, 1, 5),
            104);
  EXPECT_EQ(giFinTypeRows[3], 1) << "four fin types stored before the failure";
}

}  // namespace
}  // namespace keld::app::test
