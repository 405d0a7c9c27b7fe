// The stream page of a case whose stream is given by direct input at two
// pressure levels (browser/tests/data/glycol_direct.KDI) against the
// engine's reading of the deck: the points shown equal the engine's
// property input block; kept and written by the library, the engine reads
// the same block, and an edited density and an added point reach it and
// nothing else; the XML form gives the streams back. The example's first
// case, whose stream is not set here, is asked about and not written.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "browser/logic/stream_page.h"
#include "browser/logic/tests/browser_fixture.h"
#include "browser/logic/thermo_view.h"
#include "data/databanks/tests/deck_agreement.h"
#include "datamodel/model/data_set.h"
#include "datamodel/model/stream_sheet.h"
#include "datamodel/writer/xml_form.h"
#include "platform/atomic_file.h"

namespace keld::browser::testing {
namespace glycol_direct_test {

using datamodel::ThermoPoint;
using datamodel::ThermoStream;

std::vector<std::string> deckLines(const std::string& path) {
  const std::optional<std::string> text = platform::readWholeFile(path, 1 << 30);
  std::vector<std::string> lines;
  if (!text) return lines;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The engine's cell of value j (from 0) of a table line (311 to 316, 321 to
// 323, 331 to 335) in stream set `set`: its group's first row, four rows a
// line, six values a row.
float& tableCell(engine::PPINDT& block, int line, int j, int set) {
  const int g = (line / 10) % 10, d = line % 10;
  return block.SINDAT(j % 6 + 1, 24 * g - 20 + 4 * (d - 1) + j / 6, set);
}

// The lines of the liquid and enthalpy tables with the point value each
// holds (0: the temperature).
struct TableLine {
  int line, value;
};
constexpr TableLine kTableLines[] = {{311, 0}, {312, 1}, {313, 2}, {314, 3}, {315, 4},
                                     {316, 5}, {321, 0}, {322, 7}, {323, 8}};

// The block of the fixture as the browser's store leaves it: the store
// writes record 302 item 5, the stream's number of components, as "0" on
// each level of a stored stream, where the deck leaves it unset ("*").
engine::PPINDT asStored(const engine::PPINDT& block) {
  engine::PPINDT stored = block;
  for (int set = 1; set <= 2; ++set) stored.SINDAT(2, 1, set) = 0.0f;
  return stored;
}

// Two values the same within single-precision rounding of a conversion.
bool sameSingle(double a, double b) {
  return std::fabs(a - b) <= 4e-6 * std::max(std::fabs(a), std::fabs(b)) + 1e-12;
}

class GlycolDirect : public BrowserFixture {
 protected:
  void open(const std::string& source) {
    path = copyCase(source);
    ASSERT_TRUE(attach(path));
    ds = &core.fn_GetDataSet();
    thermo::fn_lLoadPropertiesView(*ds, units, control, loaded);
    ASSERT_GE(control.Streams().Count(), 1);
    page.Show(control.Streams().Item(1), &units);
  }
  void keep() {
    thermo::sb_KeepPropertyChanges(ds, units, control, loaded, [this] { ++changes; });
  }
  // The deck the library writes now, read by the engine.
  std::unique_ptr<databank_tests::EngineReading> written(const std::string& name) {
    const std::string out = files.file(name);
    EXPECT_EQ(ds->sb_WriteInputData(out), 0);
    auto reading = databank_tests::readWithEngine(deckLines(out));
    EXPECT_TRUE(reading->readCleanly()) << databank_tests::joined(reading->messages);
    return reading;
  }
  int rowOf(std::int32_t level, std::int32_t point) const {
    for (int r = 0; r < page.RowCount(); ++r)
      if (page.LevelOf(r) == level && page.PointOf(r) == point) return r;
    ADD_FAILURE() << "no row of level " << level << " point " << point;
    return 0;
  }
  static int columnOf(int value) {
    for (int c = 0; c < thermo::kPageValueCount; ++c)
      if (thermo::kPageValues[c] == value) return 3 + c;
    return thermo::kPageTemperatureColumn;
  }

  std::string path;
  datamodel::DBDataSet* ds = nullptr;
  thermo::ThermoUnitSystem units;
  FakeThermo control;
  thermo::StreamPage page;
  bool loaded = false;
  int changes = 0;
};

TEST_F(GlycolDirect, ThePageShowsDirectInputTwoLevelsAndTheEnginesPoints) {
  open(KELD_GLYCOL_DIRECT_CASE);
  EXPECT_EQ(page.SourceText(), "<Direct Input>");
  EXPECT_EQ(page.NameText(), "LEAN GLYCOL");
  const ThermoStream& stream = *control.Streams().Item(1);
  ASSERT_EQ(stream.Levels().Count(), 2);
  EXPECT_EQ(page.RowCount(), 12) << "six points a level";
  const auto engine = databank_tests::readWithEngine(deckLines(path));
  ASSERT_TRUE(engine->readCleanly()) << databank_tests::joined(engine->messages);
  ASSERT_EQ(engine->property.NSTRIN, 2) << "a stream set a level";
  int compared = 0;
  for (int set = 1; set <= 2; ++set) {
    SCOPED_TRACE(set);
    const datamodel::ThermoLevel& level = *stream.Levels().Item(set);
    const int deckUnits = engine->property.SUNSYS(set);
    const std::optional<double> pressure =
        units.ToInternal(engine->property.SINDAT(1, 2, set), 12, deckUnits);
    ASSERT_TRUE(pressure && level.Pressure());
    EXPECT_TRUE(sameSingle(*level.Pressure(), *pressure)) << *level.Pressure();
    ASSERT_EQ(level.Points().Count(), 6);
    for (int j = 0; j < 6; ++j) {
      const ThermoPoint& p = *level.Points().Item(j + 1);
      for (const TableLine& t : kTableLines) {
        const int quantity =
            t.value == 0 ? 16 : datamodel::kStreamSheetQuantities[t.value];
        const std::optional<double> expected = units.ToInternal(
            tableCell(engine->property, t.line, j, set), quantity, deckUnits);
        ASSERT_TRUE(expected) << t.line;
        const std::optional<double> shown =
            t.value == 0 ? std::optional<double>(p.Temperature()) : p.Value(t.value);
        ASSERT_TRUE(shown) << "line " << t.line << " point " << j;
        EXPECT_TRUE(sameSingle(*shown, *expected))
            << "line " << t.line << " point " << j << ": " << *shown << " for " << *expected;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 2 * 6 * 9);
  // The page's cells: display units of the case's set (SI: C, kg/m3).
  EXPECT_EQ(page.CellText(rowOf(2, 3), columnOf(1)), "1085.3");
  EXPECT_EQ(page.CellText(rowOf(1, 1), thermo::kPageTemperatureColumn), "23.212");
  EXPECT_EQ(page.CellText(rowOf(2, 1), thermo::kPagePressureColumn), "4");
}

TEST_F(GlycolDirect, KeptUnchangedTheWrittenDeckGivesTheEngineTheSameBlock) {
  open(KELD_GLYCOL_DIRECT_CASE);
  const auto before = databank_tests::readWithEngine(deckLines(path));
  ScriptedBoxes prompt;
  ASSERT_EQ(control.Streams().Count(), 2);
  EXPECT_EQ(thermo::fn_sShownDataSource(*control.Streams().Item(2)), "<Not Set Here>") << "the air";
  for (std::int32_t s = 1; s <= control.Streams().Count(); ++s)
    control.Streams().Item(s)->Changed(true);
  prompt.answers = {platform::kIdYes};
  keep();
  ASSERT_EQ(prompt.boxes.size(), 1u) << "the not-set-here question, answered Yes";
  EXPECT_EQ(changes, 1);
  const auto after = written("kept.KDI");
  const std::vector<std::string> differences =
      databank_tests::propertyDifferences(asStored(before->property), after->property);
  EXPECT_TRUE(differences.empty()) << databank_tests::joined(differences);
}

TEST_F(GlycolDirect, AnEditedDensityAndAnAddedPointReachTheEngineAndNothingElse) {
  open(KELD_GLYCOL_DIRECT_CASE);
  const auto before = databank_tests::readWithEngine(deckLines(path));
  ScriptedBoxes prompt;
  // Level 2, row 3: the liquid density typed in kg/m3.
  EXPECT_EQ(page.Enter(rowOf(2, 3), columnOf(1), "1090.5"), thermo::CellEntry::Stored);
  EXPECT_TRUE(control.Streams().Item(1)->Changed());
  // A point added to level 2 at 130 C, every liquid and enthalpy value typed.
  const int row = page.AddPoint(rowOf(2, 1));
  ASSERT_EQ(page.PointOf(row), 7);
  const std::pair<int, const char*> typed[] = {{0, "130"},   {1, "1035.2"}, {2, "2.93"},
                                               {3, "1.25"},  {4, "0.2571"}, {5, "38.6"},
                                               {7, "290.5"}, {8, "0"}};
  for (const auto& [value, text] : typed)
    EXPECT_EQ(page.Enter(row, columnOf(value), text), thermo::CellEntry::Stored) << value;
  keep();
  EXPECT_TRUE(prompt.boxes.empty());
  const auto after = written("edited.KDI");

  engine::PPINDT expected = asStored(before->property);
  tableCell(expected, 312, 2, 2) = 1090.5f;
  const float added[] = {130.0f, 1035.2f, 2.93f, 1.25f, 0.2571f, 38.6f, 130.0f, 290.5f, 0.0f};
  for (std::size_t k = 0; k < std::size(kTableLines); ++k)
    tableCell(expected, kTableLines[k].line, 6, 2) = added[k];
  const std::vector<std::string> differences =
      databank_tests::propertyDifferences(expected, after->property);
  EXPECT_TRUE(differences.empty()) << databank_tests::joined(differences);
}

TEST_F(GlycolDirect, TheXmlFormGivesTheStreamsBack) {
  open(KELD_GLYCOL_DIRECT_CASE);
  ScriptedBoxes prompt;
  ASSERT_EQ(page.Enter(rowOf(2, 3), columnOf(1), "1090.5"), thermo::CellEntry::Stored);
  keep();
  const std::string xml = files.file("glycol.KDI");
  ASSERT_EQ(ds->sb_WriteInputData(xml), 0);
  if (platform::readWholeFile(xml, 1 << 30)->find("<NORVData") == std::string::npos)
    datamodel::sb_WriteXMLInputDocument(xml, *ds);
  ASSERT_NE(platform::readWholeFile(xml, 1 << 30)->find("<Stream "), std::string::npos);

  BrowserCore again;
  FakePanel panel2;
  again.UCInput1 = &panel2;
  again.createEngine = [](const std::string&) { return std::string(); };
  again.InputFilename(xml);
  ASSERT_TRUE(again.Attach());
  FakeThermo control2;
  thermo::ThermoUnitSystem units2;
  bool loaded2 = false;
  thermo::fn_lLoadPropertiesView(again.fn_GetDataSet(), units2, control2, loaded2);
  ASSERT_EQ(control2.Streams().Count(), control.Streams().Count());
  for (std::int32_t s = 1; s <= control.Streams().Count(); ++s) {
    SCOPED_TRACE(s);
    const ThermoStream& a = *control.Streams().Item(s);
    const ThermoStream& b = *control2.Streams().Item(s);
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.DataSource(), b.DataSource());
    EXPECT_EQ(a.LowTemperature(), b.LowTemperature());
    EXPECT_EQ(a.HighTemperature(), b.HighTemperature());
    ASSERT_EQ(a.Levels().Count(), b.Levels().Count());
    for (std::int32_t l = 1; l <= a.Levels().Count(); ++l) {
      const datamodel::ThermoLevel& la = *a.Levels().Item(l);
      const datamodel::ThermoLevel& lb = *b.Levels().Item(l);
      EXPECT_EQ(la.Pressure(), lb.Pressure()) << l;
      ASSERT_EQ(la.Points().Count(), lb.Points().Count()) << l;
      for (std::int32_t j = 1; j <= la.Points().Count(); ++j) {
        const ThermoPoint& pa = *la.Points().Item(j);
        const ThermoPoint& pb = *lb.Points().Item(j);
        EXPECT_TRUE(sameSingle(pa.Temperature(), pb.Temperature())) << l << " " << j;
        for (int k = 1; k <= datamodel::kThermoPointValues; ++k) {
          ASSERT_EQ(pa.Value(k).has_value(), pb.Value(k).has_value()) << l << " " << j << " " << k;
          if (pa.Value(k)) {
            EXPECT_TRUE(sameSingle(*pa.Value(k), *pb.Value(k))) << l << " " << j << " " << k;
          }
        }
      }
    }
  }
  EXPECT_NEAR(*control2.Streams().Item(1)->Levels().Item(2)->Points().Item(3)->Value(1), 1090.5,
              1e-3);
}

TEST_F(GlycolDirect, TheExampleStreamIsNotSetHereAndItsEditIsNotWritten) {
  open(KELD_EXAMPLE_CASE);
  EXPECT_EQ(page.SourceText(), "<Not Set Here>");
  // Data source 1: no level data, the levels are the inlet pressure and the
  // inlet pressure less the drop (5 and 4.3 bar).
  ASSERT_EQ(control.Streams().Item(1)->Levels().Count(), 2);
  EXPECT_EQ(page.CellText(0, thermo::kPagePressureColumn), "5");
  EXPECT_EQ(page.CellText(1, thermo::kPagePressureColumn), "4.3");
  const std::string unchanged = files.file("unchanged.KDI");
  ASSERT_EQ(ds->sb_WriteInputData(unchanged), 0);
  ScriptedBoxes prompt;
  prompt.answers = {platform::kIdYes};
  ASSERT_EQ(page.Enter(0, thermo::kPagePressureColumn, "6.5"), thermo::CellEntry::Stored);
  keep();
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].first, std::string(thermo::kNotSetHerePrompt) + "\n\n" +
                                       thermo::kChangedPrompt);
  EXPECT_EQ(changes, 1);
  const std::string after = files.file("after.KDI");
  ASSERT_EQ(ds->sb_WriteInputData(after), 0);
  // The deck (the case file's ThermalInput) is the same; only the stream
  // configuration beside it holds the control's streams.
  auto deckOf = [](const std::string& file) {
    const std::string text = platform::readWholeFile(file, 1 << 30).value_or("");
    return text.substr(0, text.find("]]>"));
  };
  EXPECT_EQ(deckOf(after), deckOf(unchanged));
  EXPECT_NE(deckOf(after).find("\n311 "), std::string::npos) << "the tables are written";
}

}  // namespace glycol_direct_test
}  // namespace keld::browser::testing
