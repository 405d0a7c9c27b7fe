// The stream property table window and its phase components dialog over
// the program's databanks: what each phase opens with, the check boxes and
// options, read-only data, every way of closing, help, and their pictures.
#include "app/streaminput/forms/phase_components_dialog.h"
#include "app/streaminput/forms/stream_property_table.h"

#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <fstream>

#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/shell/databanks.h"
#include "app/streaminput/readpp.h"
#include "app/streaminput/stream_property_services.h"
#include "app/streaminput/thermo/thermo_model.h"
#include "app/util/forms/help.h"
#include "datamodel/model/tests/test_support.h"
#include "platform/tests/test_folder.h"
#include "platform/ui.h"
#include "stream_forms_fixture.h"

namespace keld::app::streamforms {
namespace stream_property_table_test {

using datamodel::testing::ScriptedPrompt;
using testing::putValue;
using testing::text;

// Marks a table cell without a value. Tests compare it exactly, since the same float is written
// and read back without arithmetic.
constexpr float kNoValue = 1e30f;

// Drives the property table through program-wide tables and the current stream and level. The
// static helpers address the same cells as the window, so a test can fill the table, open the
// window, act on it and read back what was stored.
class PropertyTableWindow : public ::testing::Test {
 protected:
  // The order matters: the line families are built from the records and items assigned just
  // before, their sizes need the finished families, and units() writes at the current stream and
  // level, which must be set by then.
  void SetUp() override {
    resetProgramState();
    testing::loadStreamTables(folder_.path(), bank_);
    gxtMixtureSprdSht.enums = bank_.gxtMixtureSprdShtEnums();
    gxtPhaseComponent.records = bank_.gxtPhaseComponentRecords();
    gxtPhaseComponent.items = bank_.gxtPhaseComponentItems();
    gxtPhaseComponent.enums = bank_.gxtPhaseComponentEnums();
    gxtPhaseComposition.records = bank_.gxtPhaseCompositionRecords();
    gxtPhaseComposition.items = bank_.gxtPhaseCompositionItems();
    gxtPhaseComposition.enums = bank_.gxtPhaseCompositionEnums();
    tables_.phaseComponent = lineFamily(*gxtPhaseComponent.records, *gxtPhaseComponent.items,
                                        *gxtPhaseComponent.data);
    tables_.phaseComposition = lineFamily(
        *gxtPhaseComposition.records, *gxtPhaseComposition.items, *gxtPhaseComposition.data);
    size(tables_.phaseComponent, phaseComponentLastSlot(tables_.phaseComponent));
    size(tables_.phaseComposition,
         static_cast<std::int16_t>(10 * tables_.phaseComposition.itemCount));
    sb_InitUnitTables();
    gsProgramName = "KELD";
    // Streams count from 0 here, so current stream 1 is the one the window captions as "Stream 2";
    // levels count from 1.
    giCurrentStream = 1, giCurrentPressureLevel = 1;
    units("S", 0);
  }
  void TearDown() override {
    forms::closeHelpWindow();
    controls::Forms::clear();
    resetProgramState();
  }
  // ReDimension takes the last index, not a count, so both loops run up to and including their
  // bound: 16 streams of last + 1 slots.
  static void size(const PropertyLineFamily& f, std::int16_t last) {
    f.data->ReDimension(15, last);
    for (std::int16_t c = 0; c <= 15; ++c)
      for (std::int16_t s = 0; s <= last; ++s) f.data->Item(c, s, kNoValue);
  }
  static void units(const char* letter, std::int16_t index) {
    putValue(301, 9, giCurrentStream, giCurrentPressureLevel, letter, 0, index);
  }
  // Phase 0 is a liquid, 1 a vapour and 2 a two-phase stream. The number is put both as text and
  // as integer.
  static void phase(std::int16_t p) {
    putValue(302, 6, giCurrentStream, giCurrentPressureLevel, std::to_string(p), 0, p);
  }
  // Finds the table column of property k at point j, both counted from 0. Each pressure level
  // takes one stride of items; level 1 adds (1 - 1) * stride = 0, so the slot is the record's item
  // index plus j. In the grid the same value stands in row k + 1, column j + 2, because column 1
  // holds the units.
  static std::int16_t slot(std::int16_t k, std::int16_t j) {
    const auto stride = static_cast<std::int16_t>(gxtMixtureSprdSht.items->Count());
    return static_cast<std::int16_t>((giCurrentPressureLevel - 1) * stride +
                                     gxtMixtureSprdSht.records->Item(fn_iStreamPropertyRecord(k))->iItemIndex + j);
  }
  static float cell(std::int16_t k, std::int16_t j) {
    return gxtMixtureSprdSht.data->Item(giCurrentStream, slot(k, j));
  }
  static void cell(std::int16_t k, std::int16_t j, float v) {
    gxtMixtureSprdSht.data->Item(giCurrentStream, slot(k, j), v);
  }
  // A liquid, T-h and vapour block of three points.
  static void fill() {
    // The liquid temperatures become 20, 60 and 100 and the densities 800, 780 and 760. Properties
    // 9 to 12, the grid's rows 10 to 13, are left alone, as are the points after the third, and
    // several tests rely on those being empty.
    for (std::int16_t j = 0; j < 3; ++j) {
      cell(0, j, 20.0f + 40 * j), cell(1, j, 800.0f - 20 * j), cell(2, j, 2.1f);
      cell(3, j, 0.5f), cell(4, j, 0.12f), cell(5, j, 0.02f);
      cell(6, j, 20.0f + 40 * j), cell(7, j, 40.0f + 90 * j), cell(8, j, 0.5f * j);
      cell(13, j, 60.0f + 40 * j), cell(14, j, 2.5f), cell(15, j, 1.9f);
      cell(16, j, 1.1e-5f), cell(17, j, 0.02f);
    }
  }
  // The window is loaded but not shown, so a test can look at its opening state first; those that
  // need pictures or real exposure call Show themselves.
  static std::unique_ptr<fPropStre> open() {
    auto w = std::make_unique<fPropStre>();
    w->Caption(fn_sStreamTableCaption());
    w->Load();
    return w;
  }
  // A cell typed by the user: its text, then the grid's change.
  static void type(fPropStre& w, int col, int row, const std::string& t) {
    w.Spread1->SetText(col, row, t);
    emit w.Spread1->Change(col, row);
  }
  // RowHidden answers for the grid's current row, so asking moves that row.
  static bool shownRow(fPropStre& w, int row) {
    w.Spread1->Row = row;
    return !w.Spread1->RowHidden();
  }
  static bool picture(QWidget* w, const std::string& name) {
    return app::testing::matchesControlImage(w, name, KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR);
  }
  platform::test::TestFolder folder_;
  datamodel::DBDataSet bank_;
  PropertyLineTables tables_;
};

// One table row per phase, with the two-phase stream run a second time with the switch of item
// 210/4 on, which brings up the diffusion frame and the phase components button.
TEST_F(PropertyTableWindow, EachPhaseOpensWithItsRowsFramesAndPicture) {
  fill();
  struct Case {
    std::int16_t phase;
    bool switchOn;
    std::vector<int> rows;
    bool enth, dens, diffusion, thx, phaseEnthalpy, components;
    const char* image;
  };
  const Case cases[] = {
      {0, false, {1, 2, 3, 4, 5, 6}, false, false, false, true, false, false,
       "property_table_liquid"},
      {1, false, {14, 15, 16, 17, 18}, false, true, false, true, false, false,
       "property_table_vapour"},
      {2, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 16, 17, 18}, true, true, false, false, true,
       false, nullptr},
      {2, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 16, 17, 18}, true, true, true, false, true,
       true, "property_table_two_phase"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    // The single-phase cases blank the temperatures of property 6, so each pass starts from a full
    // block again.
    fill();
    if (c.phase != 2)
      for (std::int16_t j = 0; j < 3; ++j) cell(6, j, kNoValue);  // no T-h rows
    phase(c.phase);
    putValue(210, 4, giCurrentStream, 0, c.switchOn ? "1" : "", c.switchOn ? 1.0f : 0.0f);
    // Cleared before the window opens; otherwise the check below could not tell an edit made by
    // opening from an older one.
    gbPropertyDataChanged = false;
    std::unique_ptr<fPropStre> w = open();
    EXPECT_EQ(w->Caption(), "Stream 2") << "an unnamed stream: the tab number";
    EXPECT_EQ(w->Spread1->GetText(2, 0), "Point  1");
    EXPECT_EQ(w->Spread1->GetText(0, 8), "Specific Enthalpy");
    EXPECT_EQ(w->Spread1->GetText(1, 1), "°C");
    // Goes through the whole grid, so a row shown by mistake fails as well as one that is missing.
    for (int r = 1; r <= kPropertyGridRows; ++r)
      EXPECT_EQ(shownRow(*w, r), std::find(c.rows.begin(), c.rows.end(), r) != c.rows.end())
          << "row " << r;
    // isVisibleTo tells whether the control would show along with its window; isVisible would be
    // false for all of them before Show.
    EXPECT_EQ(w->frEnth->isVisibleTo(w.get()), c.enth);
    EXPECT_EQ(w->frDens->isVisibleTo(w.get()), c.dens);
    EXPECT_EQ(w->fraDiffusionCoefficient->isVisibleTo(w.get()), c.diffusion);
    EXPECT_EQ(w->chkThx->isVisibleTo(w.get()), c.thx);
    EXPECT_EQ(w->chkPhaseEnthalpy->isVisibleTo(w.get()), c.phaseEnthalpy);
    EXPECT_EQ(w->cmdPhaseComponents->isVisibleTo(w.get()), c.components);
    EXPECT_FALSE(w->cmdNonNewtonian->isVisibleTo(w.get()));
    EXPECT_FALSE(gbPropertyDataChanged) << "opening is no edit";
    // The frames stand 200 twips below the grid, side by side.
    const int below = 120 + controls::Screen::toTwipsY(w->Spread1->height()) + 200;
    if (c.dens) {
      EXPECT_EQ(w->frDens->Top(), below);
      EXPECT_EQ(w->frDens->Left(), c.enth ? w->frEnth->Left() + w->frEnth->Width() + 100 : 120);
    }
    if (c.diffusion) {
      EXPECT_EQ(w->fraDiffusionCoefficient->Left(), w->frDens->Left() + w->frDens->Width() + 100);
    }
    EXPECT_GE(w->bOK->Top(), below);
    w->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_TRUE(app::testing::captionsFit(w.get()));
    if (c.image) {
      EXPECT_TRUE(picture(w.get(), c.image));
    }
    // Marks the closing as cancelled, because closing otherwise stores like OK and would alter the
    // table for the next case.
    w->m_bCancelled = true;
    w->Unload();
  }
}

TEST_F(PropertyTableWindow, TheTemperatureEnthalpyRowsOfASinglePhaseStream) {
  fill();
  // One value is enough to bring up all four rows, though fill() leaves the rest of them empty.
  cell(9, 0, 50.0f);  // a phase enthalpy: rows 10 to 13
  for (std::int16_t p : {0, 1}) {
    SCOPED_TRACE(p);
    phase(p);
    gbPropertyDataChanged = false;
    std::unique_ptr<fPropStre> w = open();
    EXPECT_TRUE(shownRow(*w, 7));
    EXPECT_TRUE(shownRow(*w, 8));
    // Row 9 stays hidden for a single phase although fill() gave it values; the check after OK
    // shows that those values survive.
    EXPECT_FALSE(shownRow(*w, 9));
    for (int r = 10; r <= 13; ++r) EXPECT_TRUE(shownRow(*w, r)) << r;
    EXPECT_EQ(w->chkThx->Value(), 1);
    EXPECT_TRUE(w->m_bThxRowsShown);
    EXPECT_EQ(w->chkPhaseEnthalpy->Value(), 1);
    EXPECT_TRUE(w->frEnth->isVisibleTo(w.get()));
    EXPECT_TRUE(gbPropertyDataChanged) << "the check boxes' clicks mark a change";
    if (p == 0) {
      w->Show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
      EXPECT_TRUE(picture(w.get(), "property_table_liquid_thx"));
    }
    w->bOK->click();
    EXPECT_FLOAT_EQ(cell(6, 0), 20.0f) << "rows 7 and 8 stored";
    EXPECT_FLOAT_EQ(cell(8, 1), 0.5f) << "row 9 kept with the T-h rows";
    // A vapour has no surface tension row, so OK writes "no value" there, while a liquid keeps its
    // 0.02.
    EXPECT_FLOAT_EQ(cell(5, 1), p == 0 ? 0.02f : kNoValue) << "a liquid's surface tension";
    EXPECT_FLOAT_EQ(cell(9, 0), 50.0f) << "rows 10 to 13 stored with the T-h rows shown";
    // The OK above has blanked cells the phase does not use, so the block is filled again before
    // the next phase.
    fill();
    cell(9, 0, 50.0f);
  }
  // Unticking Show Thx hides rows 7 and 8 and the enthalpy frame.
  phase(0);
  std::unique_ptr<fPropStre> w = open();
  // The box opens ticked because property 6 has values, so one click unticks it.
  w->chkThx->click();
  EXPECT_FALSE(shownRow(*w, 7));
  EXPECT_FALSE(w->frEnth->isVisibleTo(w.get()));
  w->bOK->click();
  // Rows hidden by the user lose their stored values on OK.
  EXPECT_EQ(cell(6, 0), kNoValue);
}

// The sign of the first value in row 15 selects what the row means: negative is compressibility,
// positive or missing is density. In the same way the stored flow rate selects between heat load
// and specific enthalpy.
TEST_F(PropertyTableWindow, RowFifteenTheFlowRateAndTheOptions) {
  fill();
  phase(2);
  // Stored as -0.95 and shown as 0.95: the sign only carries the option and never reaches the
  // user.
  cell(14, 0, -0.95f), cell(14, 1, -0.9f);
  // Empty, "0" and "*" all count as no flow rate, so just the last entry opens with the heat load
  // chosen.
  const struct {
    const char* stored;
    bool heatLoad;
  } flows[] = {{"", false}, {"0", false}, {"*", false}, {"12.5", true}};
  for (const auto& f : flows) {
    SCOPED_TRACE(f.stored);
    putValue(303, 15, giCurrentStream, giCurrentPressureLevel, f.stored,
             static_cast<float>(CIntlSafeDbl(f.stored)));
    std::unique_ptr<fPropStre> w = open();
    EXPECT_EQ(w->obHeatLoad->Value(), f.heatLoad);
    EXPECT_EQ(w->obEnth->Value(), !f.heatLoad);
    EXPECT_EQ(w->tbFlowrate->isEnabled(), f.heatLoad);
    EXPECT_EQ(w->tbFlowrate->Text(), f.heatLoad ? "12.5" : "");
    EXPECT_EQ(w->Spread1->GetText(0, 8), f.heatLoad ? "Heat Load" : "Specific Enthalpy");
    EXPECT_TRUE(w->obComp->Value()) << "negative row 15: compressibility";
    EXPECT_EQ(w->Spread1->GetText(0, 15), "Vapour Compressibility");
    EXPECT_EQ(w->Spread1->GetText(2, 15), "0.95");
    w->m_bCancelled = true;
    w->Unload();
  }
  // The flow rate of 12.5 from the last pass is still stored, so this window opens under heat load
  // and the click on the enthalpy option below is a real change.
  std::unique_ptr<fPropStre> w = open();
  w->obDens->click();
  EXPECT_EQ(w->Spread1->GetText(0, 15), "Vapour Density");
  EXPECT_FALSE(w->Spread1->GetText(1, 15).empty());
  w->obEnth->click();
  EXPECT_EQ(w->Spread1->GetText(0, 7), "Temperatures for Enthalpies");
  EXPECT_FALSE(w->tbFlowrate->isEnabled());
  w->bOK->click();
  EXPECT_FLOAT_EQ(cell(14, 0), 0.95f) << "stored positive under density";
  EXPECT_EQ(text(303, 15, giCurrentStream, giCurrentPressureLevel), "")
      << "no heat load: the flow rate stored empty";
  // With the first point blank there is no sign to read, even though the second point still has a
  // value.
  cell(14, 0, kNoValue);
  std::unique_ptr<fPropStre> again = open();
  EXPECT_TRUE(again->obDens->Value()) << "no first value: density";
  again->obHeatLoad->click();
  again->tbFlowrate->Text("7.5");
  again->bOK->click();
  EXPECT_EQ(text(303, 15, giCurrentStream, giCurrentPressureLevel), "7.5");
  // A liquid stream without its T-h rows hides the enthalpy frame: the flow
  // rate is stored empty whatever its option.
  phase(0);
  // Clearing property 6 removes the temperature rows, and with them the enthalpy frame, while the
  // stored 7.5 still selects heat load.
  for (std::int16_t j = 0; j < 3; ++j) cell(6, j, kNoValue);
  std::unique_ptr<fPropStre> liquid = open();
  EXPECT_TRUE(liquid->obHeatLoad->Value());
  EXPECT_FALSE(liquid->frEnth->isVisibleTo(liquid.get()));
  liquid->bOK->click();
  EXPECT_EQ(text(303, 15, giCurrentStream, giCurrentPressureLevel), "");
}

// Uses two windows one after the other: the first is cancelled and must leave the table as it was,
// the second is closed by its close box and must store.
TEST_F(PropertyTableWindow, CellsAreCheckedAndClosingStoresOrNot) {
  fill();
  phase(0);
  {
    std::unique_ptr<fPropStre> w = open();
    w->Show();
    // Two answers for the two boxes expected, in the order of the edits below.
    ScriptedPrompt prompt({platform::kIdOk, platform::kIdOk});
    // A single reaches about 3.4E38, so 1E40 cannot be held; the cell is emptied after the
    // message.
    type(*w, 2, 2, "1E40");
    EXPECT_EQ(w->Spread1->GetText(2, 2), "") << "beyond the single range";
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, "Invalid Input");
    // "*" is 0, which the range check of the liquid density reports.
    type(*w, 3, 2, "*");
    ASSERT_EQ(prompt.boxes.size(), 2u);
    EXPECT_NE(prompt.boxes[1].text.find("Liquid Density"), std::string::npos) << prompt.boxes[1].text;
    EXPECT_EQ(w->Spread1->GetText(3, 2), "0");
    // Reset so that the next check proves that emptying a cell counts as an edit by itself.
    gbPropertyDataChanged = false;
    type(*w, 2, 3, "");
    EXPECT_TRUE(gbPropertyDataChanged);
    gbInputChanged = false;  // the range check's reset of a value marks the input
    w->bCancel->click();
  }
  EXPECT_FLOAT_EQ(cell(1, 0), 800.0f) << "Cancel stores nothing";
  EXPECT_FALSE(gbInputChanged);
  EXPECT_TRUE(gbPropertyDataChanged) << "and leaves the flag";
  {
    std::unique_ptr<fPropStre> w = open();
    w->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Row 3, column 2 is property 2 at point 0, the cell read back after the window has closed.
    type(*w, 2, 3, "");
    w->close();  // the close box stores like OK
  }
  EXPECT_EQ(cell(2, 0), kNoValue) << "an emptied cell stores 1E30";
  EXPECT_TRUE(gbInputChanged);
}

TEST_F(PropertyTableWindow, ReadOnlyDataShowAndStoreNothing) {
  fill();
  phase(2);
  // Source 4 is the value that a kept edit in the thermodynamics window leaves in this item; here
  // it makes the property table read-only.
  putValue(302, 3, giCurrentStream, giCurrentPressureLevel, "4", 0, 4);
  std::unique_ptr<fPropStre> w = open();
  EXPECT_TRUE(w->m_bReadOnly);
  for (QWidget* c : std::initializer_list<QWidget*>{
           w->tbDiffusionCoeff, w->tbFlowrate, w->tbMolWt, w->tbTempForDiffusionCoeff, w->lFlowrate,
           w->fraDiffusionCoefficient, w->fraMolWeight, w->frEnth, w->frDens, w->obEnth,
           w->obHeatLoad, w->obDens, w->obComp})
    EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
  EXPECT_TRUE(w->Spread1->Lock(2, 2));
  EXPECT_TRUE(w->chkPhaseEnthalpy->isEnabled()) << "the check boxes still work";
  {
    ScriptedPrompt prompt({platform::kIdOk});
    // Two clicks on different cells with a single scripted answer: the second click must stay
    // silent.
    emit w->Spread1->Click(2, 2);
    emit w->Spread1->Click(3, 5);
    ASSERT_EQ(prompt.boxes.size(), 1u) << "once per opening";
    EXPECT_EQ(prompt.boxes[0].text,
              "Data was entered with the NORV Thermo Input and can only be viewed");
  }
  // Showing more rows is still allowed and even sets the property flag, but the input flag must
  // stay clear after OK.
  w->chkPhaseEnthalpy->click();
  EXPECT_TRUE(shownRow(*w, 10));
  EXPECT_TRUE(gbPropertyDataChanged);
  // Sets the text from code, past the cell's lock, so that OK has a difference it must refuse to
  // store.
  type(*w, 2, 2, "");
  w->bOK->click();
  EXPECT_FLOAT_EQ(cell(1, 0), 800.0f) << "nothing stored";
  EXPECT_FALSE(gbInputChanged) << "nothing marked";
}

TEST_F(PropertyTableWindow, HelpAndTheGraphButton) {
  fill();
  phase(2);
  gsHelpFile = folder_.file("KELD.HLP");
  // The page has no anchors; the test compares the fragment that was asked for, not what the page
  // shows.
  std::ofstream(gsHelpFile) << "<html><body>help</body></html>";
  std::unique_ptr<fPropStre> w = open();
  w->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  auto help = [] { return forms::helpWindow().source().fragment().toStdString(); };
  for (const auto& [row, context] : std::vector<std::pair<int, int>>{{8, 7201}, {9, 118}, {2, 115}}) {
    w->Spread1->SetActiveCell(2, row);
    // 112 is the Windows virtual key code of F1.
    int key = 112, shift = 0;
    emit w->Spread1->KeyDown(key, shift);
    EXPECT_EQ(help(), "context-" + std::to_string(context)) << row;
  }
  w->Com_Help->click();
  EXPECT_EQ(help(), "context-25503");

  emit w->Spread1->Click(2, 1);
  EXPECT_FALSE(w->Com_PropertyGraph->isEnabled()) << "a temperature row";
  emit w->Spread1->Click(2, 2);
  EXPECT_TRUE(w->Com_PropertyGraph->isEnabled());
  // Column 5 is the fourth point, where fill() left no temperature. One value without its
  // temperature turns the graph off for the whole row.
  w->Spread1->SetText(5, 2, "700");  // a value without a temperature
  emit w->Spread1->Click(2, 2);
  EXPECT_FALSE(w->Com_PropertyGraph->isEnabled());
  {
    // Without the graph window the seam says so.
    streamPropertyWindowServices().showPropertyGraph = nullptr;
    ScriptedPrompt prompt({platform::kIdOk});
    w->Com_PropertyGraph_Click();
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_NE(prompt.boxes[0].text.find("not in this build"), std::string::npos);
  }
  {
    // With it, the graph is asked for the current row against its block's
    // temperature row.
    std::string property, temperature;
    // The function captures two local strings by reference, so the services are set back to their
    // defaults before those strings go out of scope.
    streamPropertyWindowServices().showPropertyGraph =
        [&](std::int16_t, const std::string& p, const std::string& t) { property = p, temperature = t; };
    // Row 16 belongs to the vapour block, so the temperature asked for must be that of row 14 and
    // not the liquid's row 1.
    emit w->Spread1->Click(2, 16);
    w->Com_PropertyGraph_Click();
    EXPECT_EQ(property, "Vapour Specific Heat");
    EXPECT_EQ(temperature, "Vapour Temperature");
    streamPropertyWindowServices() = StreamPropertyWindowServices{};
  }
  w->m_bCancelled = true;
  w->Unload();
}

// Opens the dialog three times over the same case: storing, cancelling, and with no temperatures
// at all. The later parts rely on the count of 2 stored by the first.
TEST_F(PropertyTableWindow, ThePhaseComponentsDialog) {
  fill();
  phase(2);
  putValue(304, 27, giCurrentStream, giCurrentPressureLevel, "3", 0, 3);
  // The slot takes the level from 1, then the component and its field from 0. Field 0 holds the
  // kind of component: 1 gives combo entry 2, here WATER, and 0 gives entry 1, a component with
  // data of its own, whose field 1 is the 44 shown in column 2.
  tables_.phaseComponent.data->Item(
      giCurrentStream, phaseComponentSlot(tables_.phaseComponent, 1, 0, 0), 1.0f);
  tables_.phaseComponent.data->Item(
      giCurrentStream, phaseComponentSlot(tables_.phaseComponent, 1, 1, 0), 0.0f);
  tables_.phaseComponent.data->Item(
      giCurrentStream, phaseComponentSlot(tables_.phaseComponent, 1, 1, 1), 44.0f);
  std::unique_ptr<fPropStre> w = open();
  gbPropertyDataChanged = false;
  {
    // The dialog reads the temperatures from the open window's grid, not from the stored table.
    fPPPphaseComponents d(*w->Spread1, w.get());
    EXPECT_EQ(d.windowTitle().toStdString(), "Phase Components");
    EXPECT_EQ(d.NumberOfPhaseComponents(), 3);
    EXPECT_TRUE(gbPropertyDataChanged) << "the count's rule marks a change while opening";
    EXPECT_EQ(d.ssPhaseCompositions->GetText(1, 1), "20") << "row 7's temperatures copied";
    EXPECT_EQ(d.ssPhaseCompositions->GetText(0, 1), "Temperatures for Enthalpies");
    EXPECT_EQ(d.ssPhaseCompositions->GetText(1, 0), "Point 1");
    // This grid has no units column, so column 3 is point 3. A composition can be entered just
    // where the point has a temperature, and row 1 with the temperatures is locked throughout.
    EXPECT_FALSE(d.ssPhaseCompositions->Lock(3, 3)) << "point 3 has a temperature";
    EXPECT_TRUE(d.ssPhaseCompositions->Lock(4, 3)) << "point 4 has none";
    EXPECT_TRUE(d.ssPhaseCompositions->Lock(1, 1));
    d.ssPhaseComponents->Col = 1, d.ssPhaseComponents->Row = 1;
    EXPECT_EQ(d.ssPhaseComponents->TypeComboBoxCurSel(), 2);
    EXPECT_EQ(d.ssPhaseComponents->GetText(1, 1), "WATER");
    EXPECT_TRUE(d.ssPhaseComponents->Lock(2, 1));
    EXPECT_FALSE(d.ssPhaseComponents->Lock(2, 2)) << "the own component's data editable";
    EXPECT_EQ(d.ssPhaseComponents->GetText(2, 2), "44");
    // With three components the fourth row is the first hidden one.
    d.ssPhaseComponents->Row = 4;
    EXPECT_TRUE(d.ssPhaseComponents->RowHidden());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(app::testing::captionsFit(&d));
    EXPECT_TRUE(picture(&d, "phase_components_dialog"));
    {
      ScriptedPrompt prompt({platform::kIdOk});
      // The rule runs as soon as the text is set: 21 is refused with a message and the count stays
      // at 3.
      d.txtNumPhaseComponents->Text("21");
      ASSERT_EQ(prompt.boxes.size(), 1u);
      EXPECT_EQ(prompt.boxes[0].text, "Maximum number of components that can be defined is 20");
    }
    EXPECT_EQ(d.NumberOfPhaseComponents(), 3);
    // Twelve is within the dialog's own limit of 20 and accepted here, but storing refuses it and
    // leaves the dialog open.
    d.txtNumPhaseComponents->Text("12");
    {
      ScriptedPrompt prompt({platform::kIdOk});
      EXPECT_FALSE(d.storeAndClose()) << "more than the input file holds";
      ASSERT_EQ(prompt.boxes.size(), 1u);
    }
    EXPECT_TRUE(d.isVisible());
    // Another entry locks the own component's cells and keeps their text.
    d.ssPhaseComponents->Col = 1, d.ssPhaseComponents->Row = 2;
    d.ssPhaseComponents->TypeComboBoxCurSel(3);
    emit d.ssPhaseComponents->Change(1, 2);
    EXPECT_TRUE(d.ssPhaseComponents->Lock(2, 2));
    EXPECT_EQ(d.ssPhaseComponents->GetText(2, 2), "44");
    // Back to entry 1, the component with its own data, which unlocks the cells again.
    d.ssPhaseComponents->TypeComboBoxCurSel(1);
    emit d.ssPhaseComponents->Change(1, 2);
    EXPECT_FALSE(d.ssPhaseComponents->Lock(2, 2));
    d.txtNumPhaseComponents->Text("2");
    d.ssPhaseCompositions->SetText(1, 3, "0.4");
    EXPECT_TRUE(d.storeAndClose());
  }
  {
    // Cancel stores nothing, yet the opening marked a change.
    gbPropertyDataChanged = false;
    fPPPphaseComponents d(*w->Spread1, w.get());
    // The count of 1 exists in the dialog alone; after Cancel the case must still hold the 2
    // stored before.
    d.txtNumPhaseComponents->Text("1");
    d.bCancel->click();
    EXPECT_TRUE(gbPropertyDataChanged);
    EXPECT_EQ(testing::value(304, 27, giCurrentStream, giCurrentPressureLevel).iIntVal(), 2);
  }
  EXPECT_EQ(testing::value(304, 27, giCurrentStream, giCurrentPressureLevel).iIntVal(), 2);
  // Component index 2 is the third one, beyond the stored count of 2.
  EXPECT_EQ(tables_.phaseComponent.data->Item(
                giCurrentStream, phaseComponentSlot(tables_.phaseComponent, 1, 2, 0)),
            kNoValue)
      << "component 3 dropped";
  {
    // Declared ahead of the dialog because the message comes up while the dialog is being
    // constructed.
    ScriptedPrompt prompt({platform::kIdOk});
    for (std::int16_t j = 0; j < 24; ++j) cell(6, j, kNoValue);
    std::unique_ptr<fPropStre> empty = open();
    fPPPphaseComponents d(*empty->Spread1, empty.get());
    ASSERT_EQ(prompt.boxes.size(), 1u) << "no temperature at all";
    EXPECT_EQ(prompt.boxes[0].title, "Temperatures for Enthalpies");
    EXPECT_TRUE(d.ssPhaseCompositions->Lock(1, 3));
    empty->m_bCancelled = true;
    empty->Unload();
  }
  w->m_bCancelled = true;
  w->Unload();
}

}  // namespace stream_property_table_test
}  // namespace keld::app::streamforms
