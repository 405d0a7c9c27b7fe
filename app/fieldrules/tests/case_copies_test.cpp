// The copies follow the case read and the case reset, and reach the deck the
// program writes.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/fieldrules/tests/rules_fixture.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/deck_reader.h"
#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/library_case.h"
#include "app/inputfile/tests/program_values.h"
#include "data/databanks/tests/deck_agreement.h"

namespace keld::app::fieldrules::testing {
namespace {

// Case n (from 1) of the example, from its START line to its EXEC line.
std::vector<std::string> exampleCase(int n) {
  std::ifstream in(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI");
  std::vector<std::string> lines;
  std::string line;
  int started = 0;
  while (std::getline(in, line)) {
    if (line.rfind("START", 0) == 0) ++started;
    if (started == n) lines.push_back(line);
    if (started == n && line.rfind("EXEC", 0) == 0) break;
  }
  return lines;
}
std::vector<std::string> firstExampleCase() { return exampleCase(1); }

class CaseCopies : public RulesTest {
 protected:
  std::string path() const { return program_.file("case.KDI"); }
  void readCase(std::vector<std::string> lines) {
    std::ofstream out(path(), std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << "\n";
    out.close();
    menus.casePath = path();
    gbReadError = false;
    sb_ResetInputData();
    ASSERT_EQ(sb_ReadInputCards(path()), 0);
    ASSERT_FALSE(gbReadError);
  }
  std::vector<std::string> writtenDeck() {
    const std::string out = program_.file("written.KDI");
    EXPECT_EQ(sb_WriteInputCards(out, caseWriteContext()), DeckWriteResult::Written);
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  static std::vector<std::string> records(const std::vector<std::string>& deck, const std::string& r) {
    std::vector<std::string> out;
    for (const std::string& l : deck)
      if (l.rfind(r, 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(CaseCopies, AnotherApplicationAndAProcessStreamXSideReadFromADeckAreFollowedUntilTheReset) {
  std::vector<std::string> lines = firstExampleCase();
  ASSERT_FALSE(lines.empty());
  for (std::string& l : lines) {
    if (l.rfind("020 ", 0) == 0) l = "020          1        10         2         2";
    if (l.rfind("250 ", 0) == 0) l = "250          2         2";
  }
  readCase(lines);
  EXPECT_EQ(giRec20Item1, 1);
  EXPECT_TRUE(gbXSideStream);
  EXPECT_FALSE(menus.input(3)) << "the Fans form is the air cooler's";
  FakeForm& process = load(4);
  activate(4);
  EXPECT_FALSE(process.tabs[4].shown) << "no Air tab for a process stream";

  sb_ResetInputData();
  EXPECT_TRUE(menus.input(3));
  activate(4);
  EXPECT_TRUE(process.tabs[4].shown);
}

TEST_F(CaseCopies, FinTypesRaisedInDesignModeAndTheOptionChosenReachTheDeck) {
  readCase(firstExampleCase());
  auto special = [](std::int16_t record, std::int16_t number, std::int16_t v) {
    auto item = *fn_objItems()->Item(fn_objItems()->IndexOf(record, number));
    datamodel::ItemDataType value;
    std::int16_t type = 0;
    sb_getInputValue(record, number, 0, 0, value, type);
    value.iIntVal(v);
    value.sStrVal(std::to_string(v));
    value.fFloatVal(v);
    sb_PutInputValue(record, number, 0, 0, value, type);
    fn_iSpecialEdit(item, value);
  };
  auto put = [](std::int16_t record, std::int16_t number, const std::string& text) {
    datamodel::ItemDataType value;
    std::int16_t type = 0;
    sb_getInputValue(record, number, 0, 0, value, type);
    value.sStrVal(text);
    value.fFloatVal(std::stof(text));
    value.iIntVal(static_cast<std::int16_t>(std::stoi(text)));
    sb_PutInputValue(record, number, 0, 0, value, type);
  };
  // Design mode, then three fin types on the Geometry form.
  special(0, 5, 0);
  ASSERT_EQ(giCalcMode, 1);
  special(110, 4, 3);
  EXPECT_EQ(giRec110Field4, 3);
  for (std::int16_t r : {114, 116}) {
    put(r, 1, "1");
    put(r, 2, "433");
    put(r, 3, "57.15");
    put(r, 4, "0.4");
    put(r, 5, "25.4");
  }
  put(113, 1, "2");
  put(113, 2, "3");
  // The tube diameters of types 2 and 3.
  put(120, 1, "25.4");
  put(120, 2, "21.18");
  put(120, 3, "25.4");
  put(120, 4, "21.18");
  const auto deck = writtenDeck();
  EXPECT_EQ(records(deck, "114").size(), 1u);
  EXPECT_EQ(records(deck, "116").size(), 1u);
  EXPECT_EQ(records(deck, "113").size(), 1u);
  EXPECT_FALSE(records(deck, "120").empty());
  // The engine reads the new fin types' data as the case holds it.
  auto catalogue = app::testing::libraryCase();
  const auto engine = databank_tests::readWithEngine(deck);
  EXPECT_EQ(engine->status, 2) << databank_tests::joined(engine->messages);
  app::testing::ProgramValues held;
  const auto agreement = databank_tests::compareWithEngine(*engine, held, *catalogue);
  // The record blocks; the stream property lines follow the property source
  // the mode change leaves, which is not these rules' concern.
  std::vector<std::string> records_findings;
  for (const std::string& f : agreement.findings)
    if (f.rfind("stream ", 0) != 0) records_findings.push_back(f);
  EXPECT_EQ(records_findings, std::vector<std::string>{});
  EXPECT_GT(agreement.values, 0);

  // A simulation option chosen in a simulation mode is the START line's run type.
  special(0, 5, 2);
  special(0, 8, 3);
  EXPECT_EQ(giSimulationOption, 3);
  const auto again = writtenDeck();
  ASSERT_FALSE(records(again, "START").empty());
  EXPECT_NE(records(again, "START")[0], records(deck, "START")[0]);
  EXPECT_EQ(databank_tests::readWithEngine(again)->runOption, giSimulationOption - 1)
      << records(again, "START")[0];
}

// One point (1 to 16) of the curve of fin set `set` (1 to 20) entered as
// the Fin Performance grid stores its cells: each of the three values
// stored, then handed to the special-item hook.
void enterCurvePoint(std::int16_t set, std::int16_t point, float reynolds, float friction,
                     float colburn) {
  const auto card = static_cast<std::int16_t>((point - 1) / 2);
  const std::int16_t shift = point % 2 == 1 ? 0 : 3;
  const float values[] = {reynolds, friction, colburn};
  for (std::int16_t k = 0; k < 3; ++k) {
    const auto item = *fn_objItems()->Item(fn_objItems()->IndexOf(710, static_cast<std::int16_t>(k + 1)));
    datamodel::ItemDataType value;
    std::int16_t type = 0;
    sb_getInputValue(710, static_cast<std::int16_t>(k + 1 + shift), static_cast<std::int16_t>(set - 1),
                     card, value, type);
    value.fFloatVal(values[k]);
    value.sStrVal(std::to_string(values[k]));
    sb_PutInputValue(710, static_cast<std::int16_t>(k + 1 + shift), static_cast<std::int16_t>(set - 1),
                     card, value, type);
    fn_iSpecialEdit(item, value);
  }
}

TEST_F(CaseCopies, ACurveEnteredForTheThirdFinSetReachesTheDeckAndTheEngine) {
  // The example's second case has no fin performance data.
  readCase(exampleCase(2));
  ASSERT_EQ(giNumberOfFins, 0);
  const float points[4][3] = {{3000, 0.017817f, 0.005827f},
                              {5000, 0.015681f, 0.005261f},
                              {10000, 0.013186f, 0.00458f},
                              {20000, 0.011088f, 0.003987f}};
  for (std::int16_t p = 0; p < 4; ++p)
    enterCurvePoint(3, static_cast<std::int16_t>(p + 1), points[p][0], points[p][1], points[p][2]);
  EXPECT_EQ(giNumberOfFins, 3);
  const auto deck = writtenDeck();
  // Three sets; the first two hold no data, so only their 701 lines are
  // written, and the curve's two 710 lines follow the third.
  std::vector<std::string> finLines;
  for (const std::string& l : deck)
    if (l.rfind("70", 0) == 0 || l.rfind("71", 0) == 0) finLines.push_back(l.substr(0, 3));
  EXPECT_EQ(finLines, (std::vector<std::string>{"701", "701", "701", "710", "710"}));
  // The engine reads the third curve's points: curve f holds rows 10 f + 1
  // to 10 f + 10, its record-710 cards from the third, two points a card.
  const auto engine = databank_tests::readWithEngine(deck);
  ASSERT_EQ(engine->status, 2) << databank_tests::joined(engine->messages);
  for (int p = 0; p < 4; ++p) {
    const int row = 20 + 3 + p / 2, first = p % 2 == 0 ? 1 : 4;
    for (int k = 0; k < 3; ++k)
      EXPECT_FLOAT_EQ(engine->blocks.DTPF(first + k, row), points[p][k]) << "point " << p + 1 << " value " << k + 1;
  }
  auto catalogue = app::testing::libraryCase();
  app::testing::ProgramValues held;
  const auto agreement = databank_tests::compareWithEngine(*engine, held, *catalogue);
  std::vector<std::string> curveFindings;
  for (const std::string& f : agreement.findings)
    if (f.find("710") != std::string::npos || f.find("DTPF") != std::string::npos) curveFindings.push_back(f);
  EXPECT_EQ(curveFindings, std::vector<std::string>{});
  // The program reads the curve back into the third set, where the engine
  // places it, though the set has no 702 line.
  readCase(deck);
  EXPECT_EQ(giNumberOfFins, 3);
  for (std::int16_t f = 0; f < 3; ++f) {
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    sb_getInputValue(710, 4, f, 1, v, type);
    EXPECT_FLOAT_EQ(v.fFloatVal(), f == 2 ? 20000.0f : 0.0f) << "set " << f + 1;
  }
}

TEST_F(CaseCopies, TheSeventhPointOfTheFirstCurveLeavesOneFinSet) {
  readCase(firstExampleCase());
  ASSERT_EQ(giNumberOfFins, 1);
  enterCurvePoint(1, 7, 200000, 0.0062f, 0.0025f);
  EXPECT_EQ(giNumberOfFins, 1);
  const auto deck = writtenDeck();
  EXPECT_EQ(records(deck, "701").size(), 1u);
  EXPECT_EQ(records(deck, "702").size(), 1u);
}

}  // namespace
}  // namespace keld::app::fieldrules::testing
