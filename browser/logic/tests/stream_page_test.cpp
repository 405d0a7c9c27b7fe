// The stream page without its widgets: the data-source names it shows, the
// grid's rows and cells in display units, typed cells stored in internal
// units with the stream marked, entries that are not numbers kept pending
// and asked about by EndEdit, and added points and levels.

#include "browser/logic/stream_page.h"

#include <gtest/gtest.h>

#include "browser/logic/tests/browser_fixture.h"

namespace keld::browser::testing {
namespace stream_page_test {

using thermo::CellEntry;
using thermo::StreamPage;

// A stream of two levels: 5 bar with two points, 4 bar with none.
datamodel::ThermoStream twoLevels() {
  // The model holds internal units: pressures in Pa, temperatures in K. 5.0e5 Pa shows as 5 bar,
  // and the range of 308.15 to 373.15 K as 35 to 100 °C.
  datamodel::ThermoStream s;
  s.Name("GLYCOL");
  s.DataSource(datamodel::ThermoStream::DataSourceName(9));
  s.LowTemperature(308.15);
  s.HighTemperature(373.15);
  datamodel::ThermoLevel& first = *s.Levels().Add();
  first.Pressure(5.0e5);
  // In Celsius the two points are at 23 and 43 degrees.
  for (double t : {296.15, 316.15}) {
    datamodel::ThermoPoint& p = *first.Points().Add();
    p.Temperature(t);
    p.TemperatureGiven(true);
    p.Active(true);
    p.Value(1, 1100.0);
    p.Value(2, 2400.0);
  }
  s.Levels().Add()->Pressure(4.0e5);
  return s;
}

TEST(StreamPage, ShowsThePagesNamesOfTheDataSources) {
  const std::pair<std::int32_t, const char*> names[] = {
      {-1, "<Not Set Here>"},          {1, "<From Input Records>"},
      {2, "<From Property File>"},     {3, "<Framework: Properties>"},
      {4, "<Framework: Package>"},     {9, "<Direct Input>"}};
  // Each code is tried two ways: looked up directly, and as the text a stream stores for it. Both
  // have to end at the same shown name.
  for (const auto& [code, name] : names) {
    EXPECT_EQ(thermo::fn_sDataSourceName(code), name);
    datamodel::ThermoStream s;
    s.DataSource(datamodel::ThermoStream::DataSourceName(code));
    EXPECT_EQ(thermo::fn_sShownDataSource(s), name) << "the case file's text of " << code;
  }
  // A code outside the table has no name, but a stored text that is not known is shown as it
  // stands.
  EXPECT_EQ(thermo::fn_sDataSourceName(5), "");
  datamodel::ThermoStream other;
  other.DataSource("from elsewhere");
  EXPECT_EQ(thermo::fn_sShownDataSource(other), "from elsewhere");
}

TEST(StreamPage, ShowsLevelsAndPointsInTheUnitSystemsSet) {
  datamodel::ThermoStream s = twoLevels();
  thermo::ThermoUnitSystem units;
  StreamPage page;
  page.Show(&s, &units);
  EXPECT_EQ(page.SourceText(), "<Direct Input>");
  EXPECT_EQ(page.RangeText(), "Temperature range: 35 to 100 °C");
  ASSERT_EQ(page.RowCount(), 3) << "two points, and a row for the level without";
  EXPECT_EQ(page.LevelOf(2), 2);
  // Rows count from 0, levels and points from 1, so point 0 marks a row that has no point behind
  // it.
  EXPECT_EQ(page.PointOf(2), 0);
  EXPECT_EQ(page.CellText(0, thermo::kPageLevelColumn), "1");
  EXPECT_EQ(page.CellText(1, thermo::kPagePressureColumn), "5");
  EXPECT_EQ(page.CellText(1, thermo::kPageTemperatureColumn), "43");
  // Column 3 shows value 1 and column 4 value 2, so 2400 J/kg K reads 2.4 here.
  EXPECT_EQ(page.CellText(0, 4), "2.4") << "kJ/kg K";
  EXPECT_EQ(page.CellText(2, thermo::kPageTemperatureColumn), "");
  EXPECT_EQ(page.Heading(3), "Liquid density\nkg / m³");
  EXPECT_FALSE(page.Editable(thermo::kPageLevelColumn));
  // The units change after Show, and the page follows without a new Show, so the units object has
  // to outlive the page's use of it. 43 °C becomes 43 x 1.8 + 32 = 109.4 F.
  units.UnitsSet(2);
  EXPECT_EQ(page.CellText(1, thermo::kPageTemperatureColumn), "109.4") << "British: F";
  EXPECT_EQ(page.Heading(thermo::kPagePressureColumn), "Pressure\npsia");
}

TEST(StreamPage, TypedCellsAreStoredInInternalUnitsAndMarkTheStream) {
  datamodel::ThermoStream s = twoLevels();
  thermo::ThermoUnitSystem units;
  units.UnitsSet(2);
  StreamPage page;
  page.Show(&s, &units);
  // Blanks around the number are accepted. (100 - 32) / 1.8 + 273.15 gives 310.928 K.
  EXPECT_EQ(page.Enter(0, thermo::kPageTemperatureColumn, " 100 "), CellEntry::Stored);
  EXPECT_NEAR(s.Levels().Item(1)->Points().Item(1)->Temperature(), 310.928, 1e-3) << "100 F";
  EXPECT_TRUE(s.Changed());
  // The pressure belongs to the level, not the point: typed in the row of point 2, it is stored
  // once for level 1. 100 psi is 689476 Pa.
  EXPECT_EQ(page.Enter(1, thermo::kPagePressureColumn, "100"), CellEntry::Stored);
  EXPECT_NEAR(*s.Levels().Item(1)->Pressure(), 689476.0, 1.0);
  // An empty cell clears the value; the level column is not typed into.
  EXPECT_EQ(page.Enter(0, 3, ""), CellEntry::Stored);
  EXPECT_FALSE(s.Levels().Item(1)->Points().Item(1)->Value(1));
  EXPECT_EQ(page.Enter(0, thermo::kPageLevelColumn, "3"), CellEntry::ReadOnly);
  // Row 7 lies past the three rows; the entry is turned down like a read-only cell, with no
  // exception.
  EXPECT_EQ(page.Enter(7, 3, "1"), CellEntry::ReadOnly);
  // A value typed into the row of a level without points gives it a point.
  EXPECT_EQ(page.Enter(2, 3, "62.4"), CellEntry::Stored);
  // 62.4 lb/ft3 x 16.0185 is 999.55 kg/m3. The row keeps its number 2 and now stands for point 1
  // of level 2.
  ASSERT_EQ(s.Levels().Item(2)->Points().Count(), 1);
  EXPECT_NEAR(*s.Levels().Item(2)->Points().Item(1)->Value(1), 999.55, 0.01) << "lb/ft3";
  EXPECT_EQ(page.PointOf(2), 1);
}

TEST(StreamPage, EntriesThatAreNotNumbersArePendingUntilEndEdit) {
  datamodel::ThermoStream s = twoLevels();
  thermo::ThermoUnitSystem units;
  StreamPage page;
  page.Show(&s, &units);
  ScriptedBoxes prompt;
  // The entries are a word, a number with text after it, a number above the largest float (about
  // 3.4e38) and one that is not finite. All go into the same cell, each replacing the pending text
  // before it, so EndEdit later asks about "nan" alone.
  for (const char* bad : {"abc", "12abc", "1e40", "nan"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(page.Enter(0, 3, bad), CellEntry::Invalid);
    EXPECT_TRUE(page.CellPending(0, 3));
    EXPECT_EQ(page.CellText(0, 3), bad);
    EXPECT_EQ(*s.Levels().Item(1)->Points().Item(1)->Value(1), 1100.0) << "the value is kept";
  }
  EXPECT_FALSE(s.Changed());
  // The answers are used in order: Cancel for the first EndEdit, OK for the second.
  prompt.answers = {platform::kIdCancel, platform::kIdOk};
  // -1 is neither of the results expected below, so the checks prove that EndEdit writes the
  // variable.
  std::int16_t response = -1;
  page.EndEdit(response);
  EXPECT_EQ(response, 2) << "Cancel: back to the entry";
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].first,
            "\"nan\" is not a valid Liquid density.\nPress OK to discard the entry, or Cancel to "
            "correct it.");
  EXPECT_TRUE(page.HasPending());
  page.EndEdit(response);
  EXPECT_EQ(response, 0);
  EXPECT_FALSE(page.HasPending());
  // With the entry discarded, the cell shows the stored 1100 again, which the bad entries had not
  // touched.
  EXPECT_EQ(page.CellText(0, 3), "1100");
  page.EndEdit(response);
  EXPECT_EQ(response, 0);
  EXPECT_EQ(prompt.boxes.size(), 2u) << "nothing pending: no question";
  // A number typed over a pending entry stores it.
  page.Enter(0, 3, "x");
  EXPECT_EQ(page.Enter(0, 3, "1010"), CellEntry::Stored);
  EXPECT_FALSE(page.HasPending());
}

TEST(StreamPage, AddsPointsToTheLevelOfTheRowAndLevels) {
  datamodel::ThermoStream s = twoLevels();
  thermo::ThermoUnitSystem units;
  StreamPage page;
  page.Show(&s, &units);
  // Level 1 has its points on rows 0 and 1, so its new point 3 lands on row 2 and the empty row of
  // level 2 moves down to row 3.
  const int row = page.AddPoint(0);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(page.LevelOf(row), 1);
  EXPECT_EQ(page.PointOf(row), 3);
  EXPECT_TRUE(s.Changed());
  EXPECT_EQ(page.AddPoint(-1), 3) << "no row: the last level, whose empty row becomes the point";
  EXPECT_EQ(s.Levels().Item(2)->Points().Count(), 1);
  // Level 1 now fills rows 0 to 2 and level 2 row 3, so the new level's row is 4.
  EXPECT_EQ(page.AddLevel(), 4);
  EXPECT_EQ(s.Levels().Count(), 3);
  EXPECT_FALSE(s.Levels().Item(3)->Pressure());
  // The page's layout outlives a level taken away behind it.
  s.Levels().Remove(3);
  // Row 4 still names level 3, which is gone from the stream. The page has to find the level
  // missing and answer ReadOnly or an empty text.
  EXPECT_EQ(page.Enter(4, thermo::kPagePressureColumn, "2"), CellEntry::ReadOnly);
  EXPECT_EQ(page.CellText(4, thermo::kPagePressureColumn), "");
  StreamPage none;
  // Without a stream there are no rows; AddPoint answers -1 for no row, and an entry is turned
  // down.
  none.Show(nullptr, &units);
  EXPECT_EQ(none.RowCount(), 0);
  EXPECT_EQ(none.AddPoint(0), -1);
  EXPECT_EQ(none.Enter(0, 1, "1"), CellEntry::ReadOnly);
}

}  // namespace stream_page_test
}  // namespace keld::browser::testing
