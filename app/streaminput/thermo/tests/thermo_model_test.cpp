/*
 * Builds streams, levels and points in memory and checks the rules they keep: positions counted
 * from one, copies that share nothing, upper limits, and which texts read as numbers. Each test
 * makes its own objects, so no state passes from one to the next. Where a message box may appear,
 * a ScriptedPrompt is set up first and its recorded boxes are checked afterwards.
 */
#include "app/streaminput/thermo/thermo_model.h"

#include <gtest/gtest.h>

#include <string>

#include "app/streaminput/thermo/thermo_stream_xml.h"
#include "app/util/tests/app_test_support.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;

class ThermoModel : public testing::ProgramTest {};

// A model whose widget reports one unfinished edit.
class EditingModel : public NORVThermoModel {
 public:
  // Empty stands for no edit in progress. Otherwise it holds the name of the field and the text
  // typed so far.
  std::optional<PendingEdit> edit;

 protected:
  // QueryClose gets the edit through this override, so a test can change the edit between calls
  // without a real widget.
  std::optional<PendingEdit> pendingEdit() const override { return edit; }
};

TEST_F(ThermoModel, CollectionsCountFromOneAndRefuseOutsideIndexes) {
  ThermoStreams streams;
  EXPECT_EQ(streams.Count(), 0);
  ThermoStream* first = streams.Add("");
  ASSERT_TRUE(first);
  first->Name("Hot");
  streams.Add("")->Name("Cold");
  EXPECT_EQ(streams.Count(), 2);
  EXPECT_EQ(streams.Item(1)->Name(), "Hot");
  EXPECT_EQ(streams.Item(2)->Name(), "Cold");
  EXPECT_EQ(streams.Item(0), nullptr);
  EXPECT_EQ(streams.Item(3), nullptr);
  // With two streams held, 0 and 3 are the nearest positions outside the range on either side.
  EXPECT_FALSE(streams.Remove(0));
  EXPECT_FALSE(streams.Remove(3));
  // Removal closes the gap: "Cold" moves from position 2 to 1, so a position kept from before a
  // removal may name another stream.
  EXPECT_TRUE(streams.Remove(1));
  EXPECT_EQ(streams.Count(), 1);
  EXPECT_EQ(streams.Item(1)->Name(), "Cold");

  // A new stream: the case-tables source, 0 to 100 degC, no level.
  const ThermoStream& fresh = *streams.Add("");
  EXPECT_EQ(fresh.DataSourceCode(), 9);
  // Temperatures are held in kelvin: 0 degC is 273.15 and 100 degC is 373.15.
  EXPECT_DOUBLE_EQ(fresh.LowTemperature(), 273.15);
  EXPECT_DOUBLE_EQ(fresh.HighTemperature(), 373.15);
  EXPECT_EQ(fresh.Levels().Count(), 0);
  EXPECT_FALSE(fresh.Changed());
}

TEST_F(ThermoModel, DataSourceNamesAreFixedAndFindTheirCode) {
  const std::pair<int, const char*> names[] = {{-1, "<Not Set Here>"},
                                               {1, "Set in the stream property window"},
                                               {2, "Points entered here"},
                                               {3, "Databank air"},
                                               {4, "Databank water"},
                                               {9, "Points from the case tables"},
                                               {5, ""},
                                               {0, ""}};
  // The table is used in both directions, from code to name and from name back to code.
  for (const auto& [code, text] : names) {
    EXPECT_EQ(ThermoStream::DataSourceName(code), text) << code;
    ThermoStream s;
    s.DataSource(text);
    if (*text) {
      EXPECT_EQ(s.DataSourceCode(), code);
    } else {
      // A text that names no source must leave the code empty, not at the 9 a new stream starts
      // with.
      EXPECT_EQ(s.DataSourceCode(), std::nullopt);
    }
  }
}

TEST_F(ThermoModel, MakeLevelsGivesASecondLevelOnlyForAnotherPositiveOutlet) {
  struct Case {
    double in, out;
    std::vector<double> pressures;
  };
  // Only the first outlet differs from the inlet and is above zero, so it alone adds a level,
  // placed after the inlet's.
  const Case cases[] = {{2e5, 1.5e5, {2e5, 1.5e5}}, {2e5, 2e5, {2e5}}, {2e5, 0.0, {2e5}}};
  for (const Case& c : cases) {
    const ThermoLevels levels = NORVThermoModel::MakeLevels(c.in, c.out);
    // Must stop the test on a mismatch, because the loop below dereferences Item, which is null
    // past the count.
    ASSERT_EQ(levels.Count(), static_cast<int>(c.pressures.size())) << c.in << " " << c.out;
    for (std::size_t l = 0; l < c.pressures.size(); ++l)
      EXPECT_EQ(levels.Item(static_cast<int>(l) + 1)->Pressure(), c.pressures[l]);
  }
}

TEST_F(ThermoModel, CopyToSharesNothing) {
  ThermoStream source;
  source.Name("Hot");
  source.StreamCode("4");
  // The pointers to this level and its point still lead into the source after the copy, which lets
  // the test change it at every depth.
  ThermoLevel* level = source.Levels().Add();
  level->Pressure(2e5);
  ThermoPoint* point = level->Points().Add();
  point->Temperature(300.0);
  point->Value(1, 950.0);
  ThermoStream target;
  ThermoStream& result = source.CopyTo(target);
  EXPECT_EQ(&result, &target);
  EXPECT_EQ(target, source);
  // Changing the source's nested parts leaves the copy as it was.
  level->Pressure(1e5);
  point->Value(1, 1.0);
  source.Levels().Add();
  EXPECT_EQ(target.Levels().Count(), 1);
  EXPECT_EQ(target.Levels().Item(1)->Pressure(), 2e5);
  EXPECT_EQ(target.Levels().Item(1)->Points().Item(1)->Value(1), 950.0);
}

TEST_F(ThermoModel, PhaseOfAPointComesFromItsLiquidAndVapourValues) {
  struct Case {
    int k;
    bool liquid, vapour;
  };
  const Case cases[] = {{1, true, false}, {5, true, false},   {7, false, false},
                        {12, false, false}, {14, false, true}, {17, false, true}};
  for (const Case& c : cases) {
    ThermoPoint p;
    // One value on a new point is enough to decide its phase; values 7 and 12 count for neither
    // liquid nor vapour.
    p.Value(c.k, 1.0);
    EXPECT_EQ(p.HasLiquid(), c.liquid) << c.k;
    EXPECT_EQ(p.HasVapour(), c.vapour) << c.k;
  }
  ThermoPoint p;
  p.Value(0, 1.0);
  p.Value(18, 1.0);
  EXPECT_EQ(p, ThermoPoint{}) << "values outside 1 to 17 are ignored";
}

TEST_F(ThermoModel, QueryCloseKeepsOpenOnlyForAnEditThatIsNoNumber) {
  ScriptedPrompt prompt({platform::kIdOk});
  EditingModel model;
  // Starts at a value other than 0 to show that QueryClose writes 0 itself when closing may go on.
  std::int16_t cancel = 2;
  model.QueryClose(cancel);
  EXPECT_EQ(cancel, 0) << "no edit";
  // Blanks around the number and a capital E are accepted: this text reads as 1500.
  model.edit = {{"Point 3, Liquid Density", " 1.5E3 "}};
  model.QueryClose(cancel);
  EXPECT_EQ(cancel, 0);
  EXPECT_TRUE(prompt.boxes.empty());
  model.edit = {{"Point 3, Liquid Density", "1..2"}};
  model.QueryClose(cancel);
  EXPECT_EQ(cancel, 2);
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_NE(prompt.boxes[0].text.find("Point 3, Liquid Density"), std::string::npos);
}

TEST_F(ThermoModel, LimitsRefuseTheSeventeenthStreamEleventhLevelAndOnePointTooMany) {
  // One answer for each of the three refusals below: a stream, a level and a point.
  ScriptedPrompt prompt({platform::kIdOk, platform::kIdOk, platform::kIdOk});
  ThermoStreams streams;
  for (int i = 0; i < kThermoMaxStreams; ++i)
    ASSERT_TRUE(streams.Add(""));
  EXPECT_EQ(streams.Add(""), nullptr);
  EXPECT_EQ(streams.Count(), kThermoMaxStreams);
  ThermoLevels levels;
  for (int i = 0; i < kThermoMaxLevels; ++i)
    ASSERT_TRUE(levels.Add());
  EXPECT_EQ(levels.Add(), nullptr);
  ThermoPoints points;
  // The limit for points is passed in with each call to Add, while streams and levels are added
  // here without one.
  for (int i = 0; i < fn_iThermoPointLimit(); ++i)
    ASSERT_TRUE(points.Add(fn_iThermoPointLimit()));
  EXPECT_EQ(points.Add(fn_iThermoPointLimit()), nullptr);
  EXPECT_EQ(points.Count(), fn_iThermoPointLimit());
  EXPECT_EQ(prompt.boxes.size(), 3u) << "each refusal says so";
}

TEST_F(ThermoModel, NumbersOfCellsReadOnlyWhenWholeFiniteAndSingle) {
  // "1E40" fits a double but is above the largest single, about 3.4e38, so it is refused. A comma
  // is not taken as a decimal separator, and text left over after the digits refuses the whole
  // cell.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"12.5", 12.5}, {" -3 ", -3.0},     {"+1e3", 1000.0},     {"1..2", std::nullopt},
      {"", std::nullopt}, {"1E40", std::nullopt}, {"nan", std::nullopt}, {"12a", std::nullopt},
      {"1,5", std::nullopt}};
  for (const auto& [text, value] : cases)
    EXPECT_EQ(thermoNumber(text), value) << text;
}

}  // namespace
}  // namespace keld::app
