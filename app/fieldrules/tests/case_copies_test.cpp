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

namespace keld::app::fieldrules::testing {
namespace {

// The example's first case, from its START line to its EXEC line.
std::vector<std::string> firstExampleCase() {
  std::ifstream in(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI");
  std::vector<std::string> lines;
  std::string line;
  bool in_case = false;
  while (std::getline(in, line)) {
    if (line.rfind("START", 0) == 0) in_case = true;
    if (in_case) lines.push_back(line);
    if (in_case && line.rfind("EXEC", 0) == 0) break;
  }
  return lines;
}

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

  // A simulation option chosen in a simulation mode is the START line's run type.
  special(0, 5, 2);
  special(0, 8, 3);
  EXPECT_EQ(giSimulationOption, 3);
  const auto again = writtenDeck();
  ASSERT_FALSE(records(again, "START").empty());
  EXPECT_NE(records(again, "START")[0], records(deck, "START")[0]);
}

}  // namespace
}  // namespace keld::app::fieldrules::testing
