// The property sections read through the results reader: what each reader
// stores, the engine's layouts it must pass (an empty two-phase table, the
// quality indicator, composition rows), and bad input that must end the
// read with the reader's message and leave the store as it was before the
// failing section.

#include <gtest/gtest.h>

#include "app/propoutput/tests/property_fixture.h"

namespace keld::app {
namespace {

using test::Component;
using test::Prop;
using test::Row;

class PropertySections : public test::PropertyRead {};

// The store holds single precision, so expected values are narrowed first: 0.61 as a double does
// not equal its float, and EXPECT_EQ compares exactly.
float sg(double v) { return static_cast<float>(v); }
const PropertyStore& store() { return gPropStore; }
// Indexed by point, set and quantity, each counted from 1. Quantities 1 to 6 hold the liquid row
// and 7 to 12 the vapour row; the latent heat, fourth value of a two-phase row, is at 16.
float data(std::size_t p, std::size_t set, std::size_t q) { return gPropStore.gfPropData.at(p, set, q); }

Row liquidRow(double t) { return {t, 990.5, 4180, 0.00089, 0.61, 0.072}; }
Row vapourRow(double t) { return {t, 0.59, 2010, 1.2e-05, 0.025, 18.02}; }
Row twoPhaseRow(double t, double latent) { return {t, 2.5e5 + t, 0.5, latent, 0.01, 1e-20}; }

TEST_F(PropertySections, LiquidVapourAndBothTables) {
  Prop liquid{.stream = 1, .set = 1, .name = "WATER", .liquid = {liquidRow(300), liquidRow(310)}};
  Prop vapour{.stream = 2, .set = 2, .pressure = 2.5e5, .unitCode = 3, .name = "STEAM",
              .vapour = {vapourRow(400)}};
  Prop both{.stream = 3, .set = 3, .name = "MIX", .liquid = {liquidRow(280)},
            .vapour = {vapourRow(380), vapourRow(390), vapourRow(395)}};
  readProperties(test::conp(3, 3) + test::prop(liquid) + test::prop(vapour) + test::prop(both));
  ASSERT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_TRUE(gbResultsAvailable);
  EXPECT_TRUE(gbStreamTablesRead[1]);
  EXPECT_EQ(store().giPropStreamCount, 3);
  EXPECT_EQ(store().giPropSetCount, 3);
  // Set 3 decides this with its three vapour points, against two in the longest liquid table.
  EXPECT_EQ(store().giPropMaxPoints, 3);
  // The vapour section writes unit code 3, and the 0 of the section after it replaces that.
  EXPECT_EQ(store().giPropUnitSet, 0) << "the last section's value 6 as read";
  // Entry 0 is unused because streams count from 1. The expected names have one leading blank and
  // none of the padding that keyLine adds.
  EXPECT_EQ(store().gsPropStreamName, (std::vector<std::string>{"", " WATER", " STEAM", " MIX"}));
  EXPECT_EQ(store().giPropSetStream, (std::vector<std::int16_t>{0, 1, 2, 3}));
  EXPECT_EQ(store().giPropLiquidPoints, (std::vector<std::int16_t>{0, 2, 0, 1}));
  EXPECT_EQ(store().giPropVapourPoints, (std::vector<std::int16_t>{0, 0, 1, 3}));
  EXPECT_EQ(store().gfPropSetPressure[2], sg(2.5e5));
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(data(2, 1, 1 + k), sg(liquidRow(310)[k])) << k;
    EXPECT_EQ(data(1, 2, 7 + k), sg(vapourRow(400)[k])) << k;
    EXPECT_EQ(data(3, 3, 7 + k), sg(vapourRow(395)[k])) << k;
    EXPECT_EQ(data(1, 3, 1 + k), sg(liquidRow(280)[k])) << k;
  }
  EXPECT_EQ(data(1, 2, 1), 0.0f) << "a vapour point leaves the liquid codes alone";
}

// With no two-phase rows the end line comes straight after the caption, and the reader must still
// find the curve section behind it.
TEST_F(PropertySections, AnEmptyTwoPhaseTableLeavesTheNextKeyToTheReader) {
  Prop p{.liquid = {liquidRow(300)}};
  readProperties(test::conp(1, 1) + test::prop(p) + test::sthx(1, 1, 1));
  ASSERT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(store().giPropSetsOfStream[1], 1) << "the end line is not another section";
  EXPECT_EQ(store().giPropTwoPhasePoints[1], 0);
  EXPECT_EQ(store().giPropLastLatentPoint[1], 0);
  EXPECT_TRUE(gbStreamTablesRead[3]);
  EXPECT_EQ(store().gfSTHXCurve.at(120, 1, 1), sg(420));
}

// 1e-20 marks an unset value. The result is the highest point number with a set latent heat, not
// how many are set: 1e-20, -5e4, 1e-20 gives 2 with a single set value. 2e-19 already counts as
// set, hence 3 in the last case.
TEST_F(PropertySections, LastPointWithALatentHeat) {
  struct Case {
    const char* what;
    std::vector<double> latent;
    int last;
  };
  const Case cases[] = {
      {"all unset", {1e-20, 1e-20, 1e-20}, 0},
      {"1 to 7 set", {2e5, 2e5, 2e5, 2e5, 2e5, 2e5, 2e5, 1e-20, 1e-20, 1e-20}, 7},
      {"a negative one counts", {1e-20, -5e4, 1e-20}, 2},
      {"the band's edge values", {1e-21, 1e-19, 2e-19}, 3},
  };
  // The cases share one fixture, so each read must also replace the result of the one before: the
  // 7 of the second case must not survive into the third, which expects 2.
  for (const Case& c : cases) {
    Prop p;
    for (std::size_t k = 0; k < c.latent.size(); ++k)
      p.twoPhase.push_back(twoPhaseRow(300 + k, c.latent[k]));
    readProperties(test::conp(1, 1) + test::prop(p));
    ASSERT_TRUE(boxes.empty()) << c.what;
    EXPECT_EQ(store().giPropLastLatentPoint[1], c.last) << c.what;
    EXPECT_EQ(data(c.latent.size(), 1, 16), sg(c.latent.back())) << c.what;
  }
}

// The sets have 5, 9 and 7 points. The second makes the table grow after set 1 is stored; the
// third is shorter than the longest and must not shrink it.
TEST_F(PropertySections, GrowingTheTablesKeepsEarlierSets) {
  auto points = [](int n, double base) {
    std::vector<Row> rows;
    for (int k = 1; k <= n; ++k)
      rows.push_back(liquidRow(base + k));
    return rows;
  };
  readProperties(test::conp(3, 3) + test::prop({.stream = 1, .set = 1, .liquid = points(5, 300)}) +
                 test::prop({.stream = 2, .set = 2, .liquid = points(9, 400)}) +
                 test::prop({.stream = 3, .set = 3, .liquid = points(7, 500)}));
  ASSERT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(store().giPropMaxPoints, 9);
  EXPECT_EQ(store().gfPropData.size1(), 10u);
  for (std::size_t p = 1; p <= 5; ++p)
    EXPECT_EQ(data(p, 1, 1), sg(300.0 + p)) << p;
  // Set 1 ends at point 5, and the cells the growth adds behind it read as zero.
  EXPECT_EQ(data(6, 1, 1), 0.0f);
  EXPECT_EQ(data(9, 2, 1), sg(409));
}

TEST_F(PropertySections, QualityIndicatorOfTheCurve) {
  for (double indicator : {0.0, 1.0, 2.0}) {
    readProperties(test::conp(1, 1) + test::prop({.twoPhase = {twoPhaseRow(300, 2e5)}}) +
                   test::sthx(1, 1, indicator));
    ASSERT_TRUE(boxes.empty()) << indicator;
    // 1/128, 60/128 = 0.46875 and 120/128 = 0.9375 fit in six significant digits and survive the
    // text exactly; 13/128 = 0.1015625 would come back rounded.
    for (std::size_t p : {1u, 60u, 120u}) {
      // Under indicators 0 and 1 the section carries no qualities, and the indicator itself is
      // expected in their place.
      const float expected = indicator == 2 ? sg(p / 128.0) : sg(indicator);
      EXPECT_EQ(store().gfSTHXCurve.at(p, 3, 1), expected) << indicator << " " << p;
      EXPECT_EQ(store().gfSTHXCurve.at(p, 2, 1), sg(1000.0 * p));
    }
  }
}

TEST_F(PropertySections, CompositionRowsAndNames) {
  // The rows go to components 3, 4 and 5 in that order. Source codes 2, 5 and 0 and phase codes 2,
  // 1 and 0 become the texts checked below, where source 0 gives an empty text.
  const std::vector<Component> three = {{.source = 2, .bank = 1017},
                                        {.source = 5, .bank = 12, .phase = 1},
                                        {.source = 0, .bank = 3, .phase = 0, .mole = 0.75}};
  readProperties(test::conp(2, 3) + test::prop({.stream = 1, .set = 1}) +
                 test::frac(1, 1, 3, 5, three, true) + test::prop({.stream = 2, .set = 2}) +
                 test::frac(2, 2, 0, 0, {}) + test::frac(1, 3, 1, 1, {{.source = 7}}) +
                 test::cnam());
  ASSERT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_TRUE(gbStreamTablesRead[2]);
  EXPECT_EQ(giFracSectionCount, 3);
  EXPECT_EQ(store().giFracSectionStream, (std::vector<std::int16_t>{0, 1, 2, 1}));
  EXPECT_EQ(store().giPropSetStream[3], 1) << "the composition names the set's stream";
  // Stream 1 has one section for components 3 to 5 and a later one for 1 to 1, whose range
  // replaces the first.
  EXPECT_EQ(store().giFracFirstComp[1], 1) << "the stream's second section holds";
  EXPECT_EQ(store().giFracLastComp[1], 1);
  EXPECT_EQ(store().giFracFirstComp[2], 0);
  const GrowTable3<FracCell>& v = store().gvFracData;
  // std::get throws if the cell holds another type, so these helpers check the kind of a cell as
  // well as its value.
  auto text = [&](std::size_t c, std::size_t i, std::size_t col) {
    return std::get<std::string>(v.at(c, i, col));
  };
  auto number = [&](std::size_t c, std::size_t i, std::size_t col) {
    return std::get<float>(v.at(c, i, col));
  };
  EXPECT_TRUE(std::holds_alternative<std::monostate>(v.at(1, 2, 1))) << "row 2 is not in 3 to 5";
  EXPECT_EQ(text(1, 3, 1), "Data bank");
  EXPECT_EQ(number(1, 3, 2), 1017.0f);
  EXPECT_EQ(text(1, 3, 3), "Two phase");
  EXPECT_EQ(text(1, 4, 1), "Undefined");
  EXPECT_EQ(text(1, 4, 3), "Incondensable");
  EXPECT_EQ(text(1, 5, 1), "");
  EXPECT_EQ(text(1, 5, 3), "Liquid only");
  EXPECT_EQ(number(1, 5, 6), 0.75f);
  EXPECT_EQ(number(1, 5, 4), sg(44.1));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(v.at(1, 6, 1)));
  for (std::size_t i = 0; i <= 20; ++i)
    EXPECT_TRUE(std::holds_alternative<std::monostate>(v.at(2, i, 1))) << "first component 0";
  EXPECT_EQ(text(3, 1, 1), "DIPPR");
  // Component names keep their leading and trailing blanks, whereas the stream names lose their
  // padding.
  EXPECT_EQ(store().gsComponentNames[1], " COMP 1" + std::string(14, ' '));
  EXPECT_EQ(store().gsComponentNames[20], " COMP 20" + std::string(14, ' '));
}

// Each bad section after good ones: the reader's message, no results, and
// the store as the good sections left it.
TEST_F(PropertySections, BadInputEndsTheReadAndKeepsTheStore) {
  // Two sets are announced and just set 1 is filled, so the bad sections can aim at set 2 inside
  // the announced range.
  const std::string good = test::conp(2, 2) + test::prop({.stream = 1, .set = 1,
                                                          .liquid = {liquidRow(300)}}) +
                           test::sthx(1, 1, 2);
  struct Case {
    const char* what;
    std::string prefix, bad;
    int code;
  };
  std::string textInRecord = test::prop({.stream = 2, .set = 2, .liquid = {liquidRow(300)}});
  // The replacement has the same length, so the columns of the record stay in place and one value
  // alone is unreadable.
  textInRecord.replace(textInRecord.find("990.5"), 5, "abcde");
  std::string cutCurve = test::sthx(2, 2, 2);
  // Six values of 12 characters make a line of 72, so cutting 40 characters before the next
  // caption ends the file inside the last line of temperatures.
  cutCurve.resize(cutCurve.find(" %* Specific") - 40);
  // In this table 104 goes with a value or an order the reader refuses, 101 with a file that ends
  // too early and 102 with text where a number belongs.
  const Case cases[] = {
      {"a property section first", test::control(), test::prop({}), 104},
      {"set count 40000", good, test::conp(2, 40000), 104},
      {"set count -1", good, test::conp(2, -1), 104},
      {"stream count 16", good, test::conp(16, 2), 104},
      {"set 26", good, test::prop({.stream = 2, .set = 26}), 104},
      {"set -3", good, test::prop({.stream = 2, .set = -3}), 104},
      {"stream 16", good, test::prop({.stream = 16, .set = 2}), 104},
      {"liquid count 25", good, test::prop({.stream = 2, .set = 2, .liquidCount = 25}), 104},
      {"two-phase count 27", good, test::prop({.stream = 2, .set = 2, .twoPhaseCount = 27}), 104},
      {"curve of set 3", good, test::sthx(2, 3, 2), 104},
      {"component 21", good, test::frac(1, 1, 20, 21, {}), 104},
      {"data source 9", good, test::frac(1, 1, 1, 2, {{}, {.source = 9}}), 104},
      {"phase 3", good, test::frac(1, 1, 1, 1, {{.phase = 3}}), 104},
      {"composition of stream 3", good, test::frac(3, 1, 1, 1, {{}}), 104},
      {"end of file in the temperatures", good, cutCurve, 101},
      {"text in a record", good, textInRecord, 102},
      {"a name section of 12 lines", good, test::cnam(12), 101},
      {"a composition without its end line", good,
       test::frac(1, 1, 1, 1, {{}}).substr(0, test::frac(1, 1, 1, 1, {{}}).find(" %%END")), 101},
  };
  for (const Case& c : cases) {
    // The first case has the control section itself as its prefix, which must not be put in front
    // twice.
    const bool controlOnly = c.prefix == test::control();
    read(controlOnly ? c.prefix : test::control() + c.prefix);
    ASSERT_TRUE(boxes.empty()) << c.what << ": " << boxes.front();
    // Reading the prefix alone gives the reference state. The next read repeats that prefix with
    // the bad section behind it, so a difference can be laid to the bad section.
    const std::string before = test::propertyStoreText();
    read((controlOnly ? c.prefix : test::control() + c.prefix) + c.bad);
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes.front(), readFailure(c.code)) << c.what;
    EXPECT_FALSE(gbResultsAvailable) << c.what;
    EXPECT_EQ(test::propertyStoreText(), before) << c.what;
    boxes.clear();
  }
}

TEST_F(PropertySections, CountsOfAnEarlierFileDoNotSizeThisOne) {
  readProperties(test::conp(3, 3) + test::prop({.stream = 1, .set = 1}));
  ASSERT_TRUE(boxes.empty());
  EXPECT_EQ(store().giPropSetCount, 3);
  // Here the property section comes before the control block, so this file has announced no sets
  // yet, and the 3 left from the first file must not let set 1 in.
  readProperties(test::prop({.stream = 1, .set = 1}) + test::conp(3, 3));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes.front(), readFailure(104));
  EXPECT_TRUE(store().giPropSetStream.empty());
  EXPECT_EQ(store().giPropSetCount, 3) << "the counts are replaced only by a control block";
}

}  // namespace
}  // namespace keld::app
