// The rules of the stream property grid over the program's databanks: rows,
// fill and store with the sign of row 15, which rows are stored for each
// phase, the cell check and the graph button.
#include "app/streaminput/stream_property_grid.h"
#include "app/streaminput/stream_property_services.h"

#include <gtest/gtest.h>

#include "app/streaminput/thermo/thermo_model.h"

#include <map>

#include "app/inputaccess/dataset/tests/program_banks.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/streaminput/tests/stream_tables_fixture.h"
#include "app/util/number_text.h"
#include "app/util/tests/app_test_support.h"
#include "datamodel/model/number_text.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;

// Gives every test the program's databanks and a global stream property table in which all cells
// are unset (1e30). Tests either write cells directly and ask the grid code what it shows, or hand
// texts to the store and look at the cells afterwards.
class PropertyGrid : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    testing::loadStreamPropertyBanks(folder_.path(), bank_);
    // The item count is known once the banks are loaded, and it is the stride from one pressure
    // level to the next. The table gets ten levels for each of sixteen streams; the loops include
    // both upper bounds.
    const auto items = static_cast<std::int16_t>(gxtMixtureSprdSht.items->Count());
    gxtMixtureSprdSht.data->ReDimension(15, static_cast<std::int16_t>(10 * items));
    for (std::int16_t s = 0; s <= 15; ++s)
      for (std::int16_t p = 0; p <= 10 * items; ++p)
        gxtMixtureSprdSht.data->Item(s, p, 1e30f);
    // Streams count from 0 and levels from 1. Neither is at its first value, so code that ignored
    // one of them would reach a different cell.
    giCurrentStream = 2, giCurrentPressureLevel = 3;
  }
  // Takes the grid row counted from 0, so row 15 of the grid is k 14, and the point j, also from
  // 0. At level 3 the slot starts two strides into the table, then adds the first item of the
  // row's record.
  static float cell(std::int16_t k, std::int16_t j) {
    const auto stride = static_cast<std::int16_t>(gxtMixtureSprdSht.items->Count());
    return gxtMixtureSprdSht.data->Item(
        giCurrentStream, static_cast<std::int16_t>((giCurrentPressureLevel - 1) * stride +
                                                   gxtMixtureSprdSht.records->Item(fn_iStreamPropertyRecord(k))->iItemIndex + j));
  }
  // Writes the cell past the store function, which lets a test set up a stored state the store
  // itself would not produce, such as a leftover value.
  static void cell(std::int16_t k, std::int16_t j, float v) {
    const auto stride = static_cast<std::int16_t>(gxtMixtureSprdSht.items->Count());
    gxtMixtureSprdSht.data->Item(
        giCurrentStream,
        static_cast<std::int16_t>((giCurrentPressureLevel - 1) * stride +
                                  gxtMixtureSprdSht.records->Item(fn_iStreamPropertyRecord(k))->iItemIndex + j),
        v);
  }
  testing::TestFolder folder_;
  datamodel::DBDataSet bank_;
};

// The services are one shared object, so callbacks set by a test outlive it unless they are put
// back to the empty defaults.
void resetStreamPropertyWindowServicesForTest() {
  streamPropertyWindowServices() = StreamPropertyWindowServices{};
}

// Puts one value of the current stream and level.
struct ItemDataTypeWriter {
  // Sets both the text and the integer of the value, because some records are read by their text
  // and others by the index of a choice. The real number is left unset.
  void operator()(std::int16_t record, std::int16_t item, const std::string& text,
                  std::int16_t integer) const {
    datamodel::ItemDataType v;
    v.sStrVal(text), v.iIntVal(integer);
    std::int16_t type = 0;
    sb_PutInputValue(record, item, giCurrentStream, giCurrentPressureLevel, v, type);
  }
};

// A grid of texts by (column, row).
struct Cells {
  // Rows count from 1, and the first point is in column 2: {2, 15} is point 1 of row 15 and {3, 2}
  // is point 2 of row 2. A cell that is not listed reads as empty.
  std::map<std::pair<int, int>, std::string> texts;
  // The returned function keeps a pointer to this object, so Cells must outlive any
  // PropertyTableInput that holds it. Texts added later are seen through it.
  PropertyGridCell reader() const {
    return [this](int c, int r) {
      auto it = texts.find({c, r});
      return it == texts.end() ? std::string() : it->second;
    };
  }
};

// Row numbers count from 1 here. The second argument switches rows 7 and 8 from enthalpies to heat
// loads, which also changes the quantity of row 8 from 9 to 8; the third turns row 15 into
// compressibility.
TEST_F(PropertyGrid, RowsNamesUnitsHelpAndPhases) {
  EXPECT_EQ(fn_sPropertyRowName(7), "Temperatures for Enthalpies");
  EXPECT_EQ(fn_sPropertyRowName(7, true), "Temperatures for Heat Loads");
  EXPECT_EQ(fn_sPropertyRowName(8, true), "Heat Load");
  EXPECT_EQ(fn_iPropertyRowQuantity(8, true), 8);
  EXPECT_EQ(fn_iPropertyRowQuantity(8), 9);
  EXPECT_EQ(fn_sPropertyRowName(15, false, true), "Vapour Compressibility");
  EXPECT_EQ(fn_iPropertyRowQuantity(15, false, true), 0);
  const std::pair<int, std::int32_t> help[] = {{1, 115}, {6, 115}, {7, 117}, {8, 7201}, {9, 118},
                                               {10, 7201}, {11, 7201}, {12, 7202}, {13, 7202},
                                               {14, 116}, {18, 116}};
  for (const auto& [row, context] : help)
    EXPECT_EQ(fn_lPropertyRowHelp(row), context) << row;
  // Phase 0 is liquid, 1 vapour and 2 two phase. Rows 10 to 13 appear in none of the three lists,
  // and 7 to 9 just for two phase. The loop below asks for every row, so a row shown by mistake
  // fails as well.
  const struct {
    int phase;
    std::vector<int> shown;
  } phases[] = {{0, {1, 2, 3, 4, 5, 6}}, {1, {14, 15, 16, 17, 18}},
                {2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 16, 17, 18}}};
  for (const auto& p : phases)
    for (int r = 1; r <= kPropertyGridRows; ++r)
      EXPECT_EQ(fn_bPropertyRowShown(r, p.phase),
                std::find(p.shown.begin(), p.shown.end(), r) != p.shown.end())
          << p.phase << " row " << r;
}

// Vapour density and compressibility share row 15, and the sign of the stored number tells them
// apart: negative means compressibility. The grid shows the magnitude, so a stored -0.95 reads as
// 0.95 with the flag set.
TEST_F(PropertyGrid, RowFifteenShowsMagnitudesAndStoresTheOptionsSign) {
  // Two cells of the row are written below, so the record needs at least two points.
  ASSERT_GT(fn_iPropertyPoints(14), 1);
  cell(14, 0, -0.95f), cell(14, 1, -0.9f);
  PropertyRowTexts row = sb_PutSpreadSheetCell(14);
  EXPECT_TRUE(row.compressibility);
  EXPECT_EQ(row.texts[0], FormatSignificant(0.95f));
  // The second cell still holds -0.9 at this point, which shows that the first value alone
  // decides.
  cell(14, 0, 1e30f);
  EXPECT_FALSE(sb_PutSpreadSheetCell(14).compressibility) << "no first value: density";

  Cells grid;
  grid.texts[{2, 15}] = "0.95";
  PropertyTableInput in;
  in.cell = grid.reader();
  in.phase = 1;
  ASSERT_FALSE(sb_StoreTheStreamSSValues(in));
  EXPECT_FLOAT_EQ(cell(14, 0), 0.95f) << "density: positive";
  // The same text is stored again with the option on, and 0.95 becomes -0.95. The sign comes from
  // the option and not from what the user typed.
  in.compressibility = true;
  ASSERT_FALSE(sb_StoreTheStreamSSValues(in));
  EXPECT_FLOAT_EQ(cell(14, 0), -0.95f);
}

// Each row's first point holds the row's own number, so a stored cell also tells which row it was
// read from: row 8 must hold 8.
TEST_F(PropertyGrid, StoringReadsTheRowsOfThePhaseAndEmptiesTheRest) {
  Cells grid;
  for (int r = 1; r <= kPropertyGridRows; ++r)
    grid.texts[{2, r}] = std::to_string(r);
  struct Case {
    const char* why;
    int phase;
    bool thx, enthalpies;
    std::vector<int> stored;
  };
  // Phase enthalpies add rows 10 to 13 for two phase but not for vapour. Row 9 is stored as 9
  // although a quality runs from 0 to 1, because the store makes no range check; that belongs to
  // the cell check.
  const Case cases[] = {
      {"liquid, with its surface tension", 0, false, false, {1, 2, 3, 4, 5, 6}},
      {"liquid with the T-h rows: their qualities with them", 0, true, false,
       {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"vapour with phase enthalpies but no T-h rows", 1, false, true, {14, 15, 16, 17, 18}},
      {"two phase", 2, false, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 16, 17, 18}},
      {"two phase with phase enthalpies", 2, false, true,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
  };
  // The table is not cleared between cases. After the second case rows 1 to 9 hold values, and the
  // vapour case that follows must set them back to 1e30.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PropertyTableInput in;
    in.cell = grid.reader();
    in.phase = c.phase, in.thxRowsShown = c.thx, in.phaseEnthalpy = c.enthalpies;
    ASSERT_FALSE(sb_StoreTheStreamSSValues(in));
    for (int r = 1; r <= kPropertyGridRows; ++r) {
      const bool stored = std::find(c.stored.begin(), c.stored.end(), r) != c.stored.end();
      EXPECT_EQ(cell(static_cast<std::int16_t>(r - 1), 0), stored ? static_cast<float>(r) : 1e30f)
          << "row " << r;
    }
  }
}

// 1E40 does not fit a float. All texts must be converted before the first cell is written,
// otherwise the old 900 would be lost or the valid 800 of point 2 stored. The returned text names
// the row and the point, counted from 1.
TEST_F(PropertyGrid, AStoreThatCannotConvertACellTouchesNothing) {
  cell(1, 0, 900.0f);
  Cells grid;
  grid.texts[{2, 2}] = "1E40";
  grid.texts[{3, 2}] = "800";
  PropertyTableInput in;
  in.cell = grid.reader();
  in.phase = 0;
  const std::optional<std::string> refused = sb_StoreTheStreamSSValues(in);
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, "Liquid Density, Point 1");
  EXPECT_FLOAT_EQ(cell(1, 0), 900.0f);
  EXPECT_EQ(cell(1, 1), 1e30f);
}

// The flow rate in record 303 item 15 belongs to a heat load curve. Without heatLoadStored the
// typed 12.5 is dropped and the item is emptied; with it the same input is stored.
TEST_F(PropertyGrid, SingleValuesAndTheFlowRateOfAHeatLoadCurve) {
  Cells grid;
  PropertyTableInput in;
  in.cell = grid.reader();
  in.flowRate = "12.5", in.molecularWeight = "62.07";
  // Reads the item back as text. An unset item may come back blank or as "*", and the first check
  // accepts both.
  auto flow = [] {
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    sb_getInputValue(303, 15, giCurrentStream, giCurrentPressureLevel, v, type);
    return datamodel::trimBlanks(fn_sTrimAtNull(v.sStrVal()));
  };
  ASSERT_FALSE(sb_StoreTheStreamSSValues(in));
  EXPECT_TRUE(flow().empty() || flow() == "*") << "no heat load: stored empty";
  in.heatLoadStored = true;
  in.diffusionCoefficient = "2E-05";
  ASSERT_FALSE(sb_StoreTheStreamSSValues(in));
  EXPECT_EQ(flow(), "12.5");
  // The item numbers are looked up in the databank. They must be found before they are used as an
  // index in the read below.
  ASSERT_GE(fn_iDiffusionCoefficientItem(), 0);
  ASSERT_GE(fn_iDiffusionTemperatureItem(), 0);
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  sb_getInputValue(306, fn_iDiffusionCoefficientItem(), giCurrentStream, giCurrentPressureLevel, v,
                   type);
  EXPECT_FLOAT_EQ(v.fFloatVal(), 2e-5f);
}

// The rows are counted from 0 here, so 8 is row 9 and 1 is the liquid density. A number beyond the
// float range, on either side of zero, brings one message and leaves the cell empty, while an
// empty text passes without a message.
TEST_F(PropertyGrid, CellCheckRefusesWhatIsNoSingleNumber) {
  struct Case {
    std::int16_t k;
    const char* text;
    std::string shown;
    bool invalid;
  };
  // Row 9 (quality) takes 0 to 1; "*" converts to 0 as any number does.
  const Case cases[] = {{8, "", "", false}, {8, "1E40", "", true}, {8, "*", "0", false},
                        {8, "0.25", "0.25", false}, {1, "-1E39", "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // An answer is scripted just for the cases that open a box.
    ScriptedPrompt prompt(c.invalid ? std::vector<int>{platform::kIdOk} : std::vector<int>{});
    EXPECT_EQ(fn_sCheckPropertyCell(c.k, 0, c.text), c.shown);
    if (c.invalid) {
      ASSERT_EQ(prompt.boxes.size(), 1u);
      EXPECT_EQ(prompt.boxes[0].text, "Invalid Input");
    }
  }
}

// The corrected value comes back as the function's result, so the caller has to put that text in
// the cell and not the one that was typed.
TEST_F(PropertyGrid, ARangeCheckCorrectionIsWhatTheCellShows) {
  // A liquid density of 5 lies below its permitted range: the check says so
  // and resets the value, which the cell then shows.
  ScriptedPrompt prompt({platform::kIdOk});
  EXPECT_EQ(fn_sCheckPropertyCell(1, 0, "5"), "0");
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_NE(prompt.boxes[0].text.find("out of Permitted range"), std::string::npos)
      << prompt.boxes[0].text;
  EXPECT_NE(prompt.boxes[0].text.find("Liquid Density"), std::string::npos);
}

// The temperature rows 1, 7 and 14 have no graph of their own. Any other row may be plotted unless
// one of its points has a value but no temperature, and an empty row passes. In column 3 the 900
// alone disables the button, and the 20 in row 1 enables it again.
TEST_F(PropertyGrid, GraphButtonRule) {
  Cells grid;
  EXPECT_FALSE(fn_bPropertyGraphEnabled(1, grid.reader()));
  EXPECT_FALSE(fn_bPropertyGraphEnabled(7, grid.reader()));
  EXPECT_FALSE(fn_bPropertyGraphEnabled(14, grid.reader()));
  EXPECT_TRUE(fn_bPropertyGraphEnabled(2, grid.reader()));
  grid.texts[{3, 2}] = "900";
  EXPECT_FALSE(fn_bPropertyGraphEnabled(2, grid.reader())) << "a value without temperature";
  grid.texts[{3, 1}] = "20";
  EXPECT_TRUE(fn_bPropertyGraphEnabled(2, grid.reader()));
  // Gives the nearest temperature row above the asked one, never the row itself: 15 gives 14, but
  // 14 gives 7.
  EXPECT_EQ(fn_iPropertyTemperatureRow(15), 14);
  EXPECT_EQ(fn_iPropertyTemperatureRow(8), 7);
  EXPECT_EQ(fn_iPropertyTemperatureRow(14), 7);
  EXPECT_EQ(fn_iPropertyTemperatureRow(6), 1);
}

}  // namespace
}  // namespace keld::app

namespace keld::app {
namespace {

// With no services set, the unit set, phase and caption come from the records of the current
// stream and level. The unit record holds an index from 0 and the set counts from 1, so index 2 is
// set 3. The caption counts streams from 1 as well.
TEST_F(PropertyGrid, WithoutTheMainStreamWindowTheRecordsStandIn) {
  resetStreamPropertyWindowServicesForTest();
  ItemDataTypeWriter{}(301, 9, "M", 2);
  EXPECT_EQ(fn_iStreamWindowUnitSet(), 3);
  ItemDataTypeWriter{}(302, 6, "1", 1);
  EXPECT_EQ(fn_iStreamWindowPhase(), 1);
  EXPECT_EQ(fn_sStreamTableCaption(), "Stream 3") << "stream index 2, no name";
  ItemDataTypeWriter{}(301, 11, "Lean glycol", 0);
  EXPECT_EQ(fn_sStreamTableCaption(), "Lean glycol");
  // One answer for each of the two windows that are replaced by a message here.
  ScriptedPrompt prompt({platform::kIdOk, platform::kIdOk});
  sb_ShowNonNewtonian();
  sb_ShowPropertyGraph("Liquid Density", "Liquid Temperature");
  ASSERT_EQ(prompt.boxes.size(), 2u);
  EXPECT_NE(prompt.boxes[0].text.find("not in this build"), std::string::npos);
  EXPECT_NE(prompt.boxes[1].text.find("PropGraphForm"), std::string::npos);

  std::int16_t shownSource = -1;
  std::string shownName;
  streamPropertyWindowServices().unitsPosition = [] { return std::int16_t{4}; };
  // The callback holds references to the two locals above, so the services must be reset before
  // this test returns.
  streamPropertyWindowServices().showPropertyGraph = [&](std::int16_t source, const std::string& n,
                                                         const std::string&) {
    shownSource = source, shownName = n;
  };
  EXPECT_EQ(fn_iStreamWindowUnitSet(), 6) << "position 4 stands for set 6";
  sb_ShowPropertyGraph("Liquid Density", "Liquid Temperature");
  EXPECT_EQ(shownSource, 0);
  EXPECT_EQ(shownName, "Liquid Density");
  resetStreamPropertyWindowServicesForTest();
}

}  // namespace
}  // namespace keld::app

namespace keld::app {
namespace {

// The frame as a window shows it.
struct ShownFrame : DiffusionCoefficientFrame {
  // Each setter keeps what the frame was last given. The help numbers start at -1, so a setter
  // that was never called can be told from one called with 0.
  std::string coefficient, temperature, coefficientUnits, temperatureUnits;
  std::int32_t coefficientHelp = -1, temperatureHelp = -1;
  void DiffusionCoeff(const std::string& t, std::int32_t h) override { coefficient = t, coefficientHelp = h; }
  void TempForDiffusionCoeff(const std::string& t, std::int32_t h) override {
    temperature = t, temperatureHelp = h;
  }
  void DiffusionCoeffUnits(const std::string& c) override { coefficientUnits = c; }
  void TempUnits(const std::string& c) override { temperatureUnits = c; }
};

// Adds nothing to the fixture; its tests run with the same setup under a suite name of their own.
class PropertyTableSingles : public PropertyGrid {};

// The second half writes one record at a time and asks the matching switch. All values go to the
// current stream, so the steps build on one another and their order matters.
TEST_F(PropertyTableSingles, DiffusionFrameSwitchesAndTheReadOnlySource) {
  const std::int16_t coefficient = fn_iDiffusionCoefficientItem();
  const std::int16_t temperature = fn_iDiffusionTemperatureItem();
  ASSERT_GE(coefficient, 0);
  sb_InitUnitTables();
  ItemDataTypeWriter{}(301, 9, "S", 0);
  struct Case {
    const char* stored;
    std::string shown;
  };
  // Blank, "0" and "*" all mean that no coefficient is given and show as empty. A real number
  // keeps its text as stored.
  for (const Case& c : {Case{"", ""}, Case{"0", ""}, Case{"*", ""}, Case{"2.5E-05", "2.5E-05"}}) {
    datamodel::ItemDataType v;
    v.sStrVal(c.stored), v.fFloatVal(static_cast<float>(CIntlSafeDbl(c.stored)));
    std::int16_t type = 0;
    sb_PutInputValue(306, coefficient, giCurrentStream, giCurrentPressureLevel, v, type);
    // A new frame for each case, so a text shown for the case before cannot pass for this one.
    ShownFrame frame;
    sb_InitDiffusionCoefficientFrame(frame);
    EXPECT_EQ(frame.coefficient, c.shown) << c.stored;
    EXPECT_TRUE(frame.temperature.empty());
    EXPECT_EQ(frame.temperatureUnits, "°C") << "quantity 16 in SI";
    EXPECT_FALSE(frame.coefficientUnits.empty());
  }
  (void)temperature;
  // Index 1 is unit set 2, the British one. The unit texts of the frame follow the stream's
  // record, while fn_sFlowUnits takes the set as its argument.
  ItemDataTypeWriter{}(301, 9, "B", 1);
  ShownFrame british;
  sb_InitDiffusionCoefficientFrame(british);
  EXPECT_EQ(british.temperatureUnits, "°F");
  EXPECT_EQ(fn_sFlowUnits(2), "lb/h");
  EXPECT_EQ(fn_sFlowUnits(1), "kg/h");
  EXPECT_EQ(fn_sFlowUnits(3), "kg/h");

  // Sources 4 and 5 make the data read-only; their neighbours 3 and 6 do not.
  for (const auto& [source, readOnly] :
       std::vector<std::pair<std::int16_t, bool>>{{0, false}, {3, false}, {4, true}, {5, true}, {6, false}}) {
    ItemDataTypeWriter{}(302, 3, std::to_string(source), source);
    EXPECT_EQ(fn_bThermoInputData(), readOnly) << source;
  }
  EXPECT_FALSE(fn_bPhaseComponentsSwitch());
  datamodel::ItemDataType on;
  on.sStrVal("1"), on.fFloatVal(1.0f);
  std::int16_t type = 0;
  // The switch is kept per stream at step 0, not per pressure level as the property records are.
  sb_PutInputValue(210, 4, giCurrentStream, 0, on, type);
  EXPECT_TRUE(fn_bPhaseComponentsSwitch());
  // The property records hold sixteen streams, the process records fewer: a
  // stream beyond them has no switch, and asking must not fail the window.
  const std::int16_t held = giCurrentStream;
  // The last stream index the property table has, since its columns run from 0 to 15.
  giCurrentStream = 15;
  EXPECT_FALSE(fn_bPhaseComponentsSwitch());
  // The index is global, so the fixture's value is put back.
  giCurrentStream = held;
}

}  // namespace
}  // namespace keld::app
