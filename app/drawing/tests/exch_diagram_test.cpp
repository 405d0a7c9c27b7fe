// The exchanger diagram's layout and captions over inputs of the test's own,
// and its captions over the example case.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

#include "app/drawing/exch_diagram.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/util/case_shape.h"
#include "app/util/program_state.h"

namespace keld::app::drawing {
namespace exch_diagram_test {

// Feeds the diagram from plain fields, so a test changes just the field it is about. The defaults,
// mode 3 with option 0, give the "Standard simulation" line unless a case sets something else.
struct FakeInputs : DiagramInputs {
  std::map<std::tuple<int, int, int>, Value> values;
  std::optional<std::string> fan = "Forced draught";
  std::string path = "/cases/unit.KDI";
  int mode = 3, option = 0;
  bool stream = true;
  // A key that no test has set gives a default Value instead of an error, so a record left out
  // looks to the diagram like an empty one.
  Value value(std::int16_t r, std::int16_t i, std::int16_t x) override {
    auto it = values.find({r, i, x});
    return it == values.end() ? Value{} : it->second;
  }
  // Ignores the value it is asked about and returns the one text in fan. An empty text and nullopt
  // (no entry) are different inputs, but both are expected to leave the bare line "Fan
  // Configuration:".
  std::optional<std::string> enumText(const Value&) override { return fan; }
  std::optional<std::string> unitsText(std::int16_t code, std::int16_t quantity) override {
    // Codes outside 1 to 6 have no text, which lets a case check a number shown without its unit.
    if (code < 1 || code > 6) return std::nullopt;
    // Quantity 16 gets a temperature unit and any other quantity a flow unit. Code 2 gives F and
    // lb/h, codes 4 to 6 give K and kg/h, and codes 1 and 3 give C and kg/h.
    if (quantity == 16) return code >= 4 ? "K" : code == 2 ? "F" : "C";
    return code == 2 ? "lb/h" : "kg/h";
  }
  std::string caseFilePath() override { return path; }
  std::string progPrefix() override { return "KD"; }
  int calcMode() override { return mode; }
  int simOption() override { return option; }
  bool xSideIsStream() override { return stream; }
  // text() and code() each write one field of the entry and leave the other alone, so both can be
  // called for the same key in either order.
  void text(int r, int i, int x, const std::string& t) { values[{r, i, x}].text = t; }
  void code(int r, int i, int x, int v) { values[{r, i, x}].intVal = static_cast<std::int16_t>(v); }
};

// Form_Load alone must place the labels and the picture. The positions are whole or half numbers,
// which a float holds exactly, so EXPECT_EQ is good enough here.
TEST(ExchDiagramLayout, LabelsGoAroundThePicture) {
  FakeInputs in;
  ExchDiagram d(in);
  d.Form_Load();
  EXPECT_EQ(d.Lab_ExchTubeInlet.top, 1127.5f);
  EXPECT_EQ(d.Pic_Exchanger.left, 2200.0f);
  EXPECT_EQ(d.Lab_ExchXOutlet.left, 3067.5f);
  EXPECT_EQ(d.Pic_Exchanger.top, 400.0f);
  EXPECT_EQ(d.Lab_ExchXInlet.top, 2555.0f);
  EXPECT_EQ(d.Lab_ExchTubeOutlet.left, 6035.0f);
  EXPECT_EQ(d.formWidth, 9135.0f);
  EXPECT_EQ(d.caption, "Process Diagram");
}

// Runs one table of inputs through captions(). In the expected texts \r separates the lines of a
// label, and some labels end with one, so a missing or extra separator fails the comparison too.
TEST(ExchDiagramCaptions, EachLabelFromTheCase) {
  struct Case {
    std::string name;
    std::function<void(FakeInputs&)> setUp;
    std::string general, tubeIn, tubeOut, xIn, xOut;
  };
  // The inputs shared by the filled-in cases. The last index is 0 for the tube side and 1 for the
  // X-side; in record 204 item 1 is the inlet and item 2 the outlet. Record 251 holds 30 where 204
  // holds 25 for the X-side inlet, so the caption tells which of the two was read. The blanks
  // around "Unit 1" and "150" must be gone from the captions.
  const auto base = [](FakeInputs& in) {
    in.text(2, 2, 0, "  Unit 1  ");
    in.text(204, 1, 0, " 150 ");
    in.text(204, 2, 0, "60");
    in.text(202, 2, 0, "1000");
    in.text(204, 1, 1, "25");
    in.text(204, 2, 1, "45");
    in.text(202, 2, 1, "50000");
    in.text(251, 1, 0, "30");
  };
  // The first case leaves the values empty and expects five empty captions for an Untitled path.
  // In "X-side in kelvin" the stored code is 3, while unitsText gives K from 4 on, so the stored
  // code is not the one the lookup gets. That case changes column 1 alone, and the tube side keeps
  // C.
  const std::vector<Case> cases = {
      {"untitled", [](FakeInputs& in) { in.path = "/work/Untitled.KDI"; }, "", "", "", "", ""},
      {"design", [&](FakeInputs& in) { base(in); in.mode = 1; },
       "Design mode\rFan Configuration: Forced draught\rUnit 1\r",
       "Tube Side\r150 C\r1000 kg/h", "60 C\r", "X-Side\r25 C\r50000 kg/h", "45 C\r"},
      {"option 7", [&](FakeInputs& in) { base(in); in.option = 7; },
       "X-side face velocity\rFan Configuration: Forced draught\rUnit 1\r",
       "Tube Side\r150 C\r1000 kg/h", "60 C\r", "X-Side\r25 C\r50000 kg/h", "45 C\r"},
      {"option 9, no fan text", [&](FakeInputs& in) { base(in); in.option = 9; in.fan = ""; },
       "Fan Configuration:\rUnit 1\r", "Tube Side\r150 C\r1000 kg/h", "60 C\r",
       "X-Side\r25 C\r50000 kg/h", "45 C\r"},
      {"X-side in kelvin", [&](FakeInputs& in) { base(in); in.code(201, 2, 1, 3); in.mode = 2; },
       "Checking\rFan Configuration: Forced draught\rUnit 1\r", "Tube Side\r150 C\r1000 kg/h",
       "60 C\r", "X-Side\r25 K\r50000 kg/h", "45 K\r"},
      {"X-side not a stream, no outlet", [&](FakeInputs& in) {
         // Without a stream the X-side inlet comes from record 251, so 30 is shown and not 25. The
         // tube outlet text is blanks, which counts as no value and leaves that label empty. The
         // X-side outlet is empty as well, although 45 is still stored for it.
         base(in);
         in.stream = false;
         in.text(204, 2, 0, "  ");
       },
       "Standard simulation\rFan Configuration: Forced draught\rUnit 1\r",
       "Tube Side\r150 C\r1000 kg/h", "", "X-Side\r30 C\r50000 kg/h", ""},
      {"unit code 9, fan without entry", [&](FakeInputs& in) {
         base(in);
         // No unit text exists for this code, so the tube side shows "150" and "1000" with no
         // trailing blank. The code is set in column 0, and the X-side keeps C and kg/h.
         in.code(201, 2, 0, 9);
         in.fan = std::nullopt;
       },
       "Standard simulation\rFan Configuration:\rUnit 1\r", "Tube Side\r150\r1000", "60\r",
       "X-Side\r25 C\r50000 kg/h", "45 C\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeInputs in;
    c.setUp(in);
    ExchDiagram d(in);
    d.Form_Load();
    // captions() must replace what a label holds. The untitled case depends on this: its general
    // caption has to go from "stale" to empty.
    d.Lab_ExchGeneral.caption = "stale";
    d.captions();
    EXPECT_EQ(d.Lab_ExchGeneral.caption, c.general);
    EXPECT_EQ(d.Lab_ExchTubeInlet.caption, c.tubeIn);
    EXPECT_EQ(d.Lab_ExchTubeOutlet.caption, c.tubeOut);
    EXPECT_EQ(d.Lab_ExchXInlet.caption, c.xIn);
    EXPECT_EQ(d.Lab_ExchXOutlet.caption, c.xOut);
  }
}

// Runs the diagram on a deck read by the program's own reader; the tests below build ExchDiagram
// without FakeInputs.
class ExchDiagramOfTheExample : public app::testing::DeckReaderTest {
 protected:
  // The example deck read as the case the main window holds.
  void openExample(const std::string& deck) {
    app::testing::ScriptedPrompt noBox;
    readCaseFile(std::string(KELD_SOURCE_DIR) + "/examples/" + deck);
    // The path is set by hand after the read, because the diagram's captions depend on it: an
    // Untitled path blanks them, as the first test case above shows.
    window_.casePath = std::string(KELD_SOURCE_DIR) + "/examples/" + deck;
  }
};

TEST_F(ExchDiagramOfTheExample, ReadsTheCaseAndItsUnits) {
  openExample("aircooler.KDI");
  ExchDiagram d;
  d.Form_Load();
  d.captions();
  EXPECT_NE(d.Lab_ExchGeneral.caption.find("Fan Configuration: "), std::string::npos)
      << d.Lab_ExchGeneral.caption;
  // rfind with position 0 can match at the start alone, so this is a test for a prefix.
  EXPECT_EQ(d.Lab_ExchTubeInlet.caption.rfind("Tube Side\r", 0), 0u) << d.Lab_ExchTubeInlet.caption;
  EXPECT_NE(d.Lab_ExchTubeInlet.caption.find("kg/h"), std::string::npos) << d.Lab_ExchTubeInlet.caption;
  EXPECT_EQ(d.Lab_ExchXInlet.caption.rfind("X-Side\r", 0), 0u) << d.Lab_ExchXInlet.caption;
}

// Every mode and option through the program's own inputs, as the option
// item of the case sets them: 0 is the standard simulation.
TEST_F(ExchDiagramOfTheExample, ShowsTheModeLineOfEveryModeAndOption) {
  openExample("aircooler.KDI");
  // The two globals outlive the test, so they are saved here and put back after the loop. The loop
  // uses EXPECT and not ASSERT, since an early return would skip the restoring.
  const std::int16_t mode = giCalcMode, option = giSimulationOption;
  struct Line {
    int mode, option;
    const char* text;  // nullptr: no mode line
  };
  // The option is varied under mode 3. For 9 and -1, on either side of the named options, no text
  // is expected.
  const Line lines[] = {
      {1, 0, "Design mode"},
      {2, 0, "Checking"},
      {3, 0, "Standard simulation"},
      {3, 1, "Tubeside outlet temperature"},
      {3, 2, "Tubeside inlet temperature"},
      {3, 3, "Natural convection"},
      {3, 4, "Tubeside flowrate"},
      {3, 5, "X-side flowrate"},
      {3, 6, "Tubeside fouling resistance"},
      {3, 7, "X-side face velocity"},
      {3, 8, "Bundle pressure drop"},
      {3, 9, nullptr},
      {3, -1, nullptr},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(std::to_string(l.mode) + "/" + std::to_string(l.option));
    giCalcMode = static_cast<std::int16_t>(l.mode);
    giSimulationOption = static_cast<std::int16_t>(l.option);
    // Built anew for each line, after the globals are set, so no caption is left from the line
    // before.
    ExchDiagram d;
    d.Form_Load();
    d.captions();
    const std::string& general = d.Lab_ExchGeneral.caption;
    // A mode line is compared whole up to the first \r, so extra words after it would fail. Where
    // there is none, the caption must open directly with the fan line, with no empty line before
    // it.
    if (l.text)
      EXPECT_EQ(general.substr(0, general.find('\r')), l.text) << general;
    else
      EXPECT_EQ(general.rfind("Fan Configuration:", 0), 0u) << general;
  }
  giCalcMode = mode;
  giSimulationOption = option;
}

// The example deck's START line asks for the standard simulation: the
// diagram says so on its first line.
TEST_F(ExchDiagramOfTheExample, TheExampleShowsTheStandardSimulation) {
  openExample("glycol_cooler.KDI");
  ExchDiagram d;
  d.Form_Load();
  d.captions();
  const std::string& general = d.Lab_ExchGeneral.caption;
  EXPECT_EQ(general.substr(0, general.find('\r')), "Standard simulation") << general;
}

// The air's inlet temperature as the Process form stores it (records from
// 250 on hold the case's one value in the main column, which the deck
// writer writes and the engine reads): the diagram shows the value applied.
TEST_F(ExchDiagramOfTheExample, TheAirInletTemperatureAppliedIsShown) {
  app::testing::ScriptedPrompt noBox;
  readCaseFile(KELD_SOURCE_DIR "/examples/glycol_cooler.KDI");
  window_.casePath = KELD_SOURCE_DIR "/examples/glycol_cooler.KDI";
  // Text and number are both set to 40, so the stored item agrees with itself whichever of the two
  // is read.
  datamodel::ItemDataType v;
  v.sStrVal("40");
  v.fFloatVal(40.0F);
  std::int16_t type = 0;
  // Has to come after the deck is read, since the read would otherwise put the deck's own value
  // back in place.
  sb_PutInputValue(251, 1, 0, 0, v, type);
  ExchDiagram d;
  d.Form_Load();
  d.captions();
  // The blank after 40 is part of the prefix: 400 or 40.5 would not match, while the unit that
  // follows is left open.
  EXPECT_EQ(d.Lab_ExchXInlet.caption.rfind("X-Side\r40 ", 0), 0u) << d.Lab_ExchXInlet.caption;
}

}  // namespace exch_diagram_test
}  // namespace keld::app::drawing
