// The rules of the thermodynamics input window over the program's databanks:
// the close check with scripted answers, the exchange of values and records
// with the case, and the building of the control's streams.
#include "app/streaminput/thermo_input.h"

#include <gtest/gtest.h>

#include "app/streaminput/thermo/thermo_model.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/inputaccess/dataset/tests/program_banks.h"
#include "app/inputaccess/inputmgr.h"
#include "app/streaminput/tests/stream_tables_fixture.h"
#include "app/util/main_window_services.h"
#include "app/util/number_text.h"
#include "app/util/tests/app_test_support.h"
#include "app/util/tests/recording_main_window.h"
#include "app/util/unit_system.h"
#include "datamodel/model/number_text.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

namespace keld::app {
namespace {

using datamodel::ItemDataType;
using testing::ScriptedPrompt;
using platform::kIdCancel;
using platform::kIdNo;
using platform::kIdOk;
using platform::kIdYes;

// Stands in for the main window. A test sets the case's unit set through units, and the code under
// test finds it through the accessor, which is const but hands out a changeable pointer; hence the
// cast.
class TestWindow : public testing::RecordingMainWindow {
 public:
  UnitSystem units;
  UnitSystem* SysUnitSystem() const override { return const_cast<UnitSystem*>(&units); }
};

// A model whose widget may report an unfinished edit.
class TestControl : public NORVThermoModel {
 public:
  // When set, the model reports this as an edit the user has not finished, and the close check
  // then ends with 2 before it asks about any stream.
  std::optional<PendingEdit> edit;

 protected:
  std::optional<PendingEdit> pendingEdit() const override { return edit; }
};

// A window without a screen. Show and Hide count their calls and also set the flag that Visible
// returns, because Activate decides by it whether to read the case again.
class TestView : public ThermoInputView {
 public:
  TestControl control;
  bool visible = false;
  int shows = 0, hides = 0;
  // With 1, the window code also shows its debug messages as boxes, and each of them needs a
  // scripted answer.
  std::int16_t debug = 0;
  NORVThermoModel& Control() override { return control; }
  bool Visible() const override { return visible; }
  void Show() override { ++shows, visible = true; }
  void Hide() override { ++hides, visible = false; }
  std::int16_t DebugLevel() const override { return debug; }
};

// Holds the three places a stream's data can be in: the control of view_, the case in the global
// tables and records, and the saved streams of window_. The tests change one of them, run a step
// of ThermoInput and check what reached the others.
class ThermoInputTest : public testing::ProgramTest {
 public:
  // The banks come first because freshCase sizes the tables by their item counts. The main window
  // must be set before freshCase too late for nothing else here, and setMainForm returns the one
  // it replaces.
  void SetUp() override {
    ProgramTest::SetUp();
    testing::loadStreamPropertyBanks(folder_.path(), bank_);
    old_ = setMainForm(&window_);
    freshCase();
  }
  // An empty case of two streams under KELD, both in use.
  void freshCase() {
    const auto items = static_cast<std::int16_t>(gxtMixtureSprdSht.items->Count());
    gxtMixtureSprdSht.data->ReDimension(15, static_cast<std::int16_t>(10 * items));
    for (std::int16_t s = 0; s <= 15; ++s)
      for (std::int16_t p = 0; p <= 10 * items; ++p)
        gxtMixtureSprdSht.data->Item(s, p, 1e30f);
    gxtProperty.data->ReDimension(15, static_cast<std::int16_t>(10 * giPropertyItemCount));
    // A count of 0 means that the stream has no pressure level stored.
    giPressureLevelCounts.fill(0);
    // Items 1 and 2 are the process temperatures and 3 and 4 the pressures from which levels and
    // temperature limits can be built. They are blanked so that one case does not supply them to
    // the next.
    for (std::int16_t s = 0; s <= 1; ++s)
      for (std::int16_t item = 1; item <= 4; ++item)
        putValue(204, item, s, 0, "");
    view_.control.Streams().Clear();
    // Without a saved collection the control's streams are built from the case.
    window_.streams.reset();
    window_.units.UnitSet(1);
    gsProgramName = "KELD";
    giStreamCount = 2;
    // When false, the second stream is not in use and gets no stream in the control, even with a
    // stream count of 2.
    gbXSideStream = true;
  }
  // window_ ends with the test, so the global pointer has to go back to the former window first.
  void TearDown() override {
    setMainForm(old_);
    ProgramTest::TearDown();
  }

  // Sets text, real and integer together, since records are read by different members. A choice
  // such as record 302 item 3 counts by its integer, so a call with "", 0, 4 stores choice 4 with
  // no text.
  static void putValue(std::int16_t record, std::int16_t item, std::int16_t s, std::int16_t step,
                       const std::string& text, float real = 0, std::int16_t integer = 0) {
    ItemDataType v;
    v.sStrVal(text), v.fFloatVal(real), v.iIntVal(integer);
    std::int16_t type = 0;
    sb_PutInputValue(record, item, s, step, v, type);
  }
  static ItemDataType value(std::int16_t record, std::int16_t item, std::int16_t s,
                            std::int16_t step) {
    ItemDataType v;
    std::int16_t type = 0;
    sb_getInputValue(record, item, s, step, v, type);
    return v;
  }
  static std::string text(std::int16_t record, std::int16_t item, std::int16_t s,
                          std::int16_t step) {
    // Not given reads as the empty text.
    const std::string t = datamodel::trimBlanks(fn_sTrimAtNull(value(record, item, s, step).sStrVal()));
    return t == "*" ? "" : t;
  }
  // The level counts from 1, the row k and the point j from 0. Level 4 therefore starts three
  // strides into the table, and k 1 is the liquid density.
  static std::int16_t position(std::int16_t level, std::int16_t k, std::int16_t j) {
    const auto stride = static_cast<std::int16_t>(gxtMixtureSprdSht.items->Count());
    return static_cast<std::int16_t>((level - 1) * stride +
                                     gxtMixtureSprdSht.records->Item(fn_iStreamPropertyRecord(k))->iItemIndex + j);
  }
  static float cell(std::int16_t s, std::int16_t level, std::int16_t k, std::int16_t j) {
    return gxtMixtureSprdSht.data->Item(s, position(level, k, j));
  }
  static void cell(std::int16_t s, std::int16_t level, std::int16_t k, std::int16_t j, float v) {
    gxtMixtureSprdSht.data->Item(s, position(level, k, j), v);
  }
  static std::int16_t points(std::int16_t k) { return gxtMixtureSprdSht.records->Item(fn_iStreamPropertyRecord(k))->iItemCount; }

  // A control stream of the code with one level at 2 bar holding one
  // liquid point at 300 K.
  ThermoStream& addStream(std::int32_t code, const std::string& name = "S") {
    // The control holds SI values. The 2e5 Pa are stored as 2 bar and the 300 K as 26.85 degC
    // under unit set 1, the figures the exchange tests look for. Whether a temperature is given is
    // a flag of its own, and the index in Value is the row k of cell().
    ThermoStream& s = *view_.control.Streams().Add("");
    s.Name(name);
    s.DataSource(ThermoStream::DataSourceName(code));
    ThermoLevel& level = *s.Levels().Add();
    level.Pressure(2e5);
    ThermoPoint& p = *level.Points().Add();
    p.Temperature(300.0);
    p.TemperatureGiven(true);
    p.Value(1, 950.0);
    return s;
  }

  testing::TestFolder folder_;
  datamodel::DBDataSet bank_;
  TestWindow window_;
  // The main window that was set before the test.
  MainWindowServices* old_ = nullptr;
  TestView view_;
};

// ---- the close check ----

TEST_F(ThermoInputTest, CloseCheckAsksAboutEmptyLevelsAndChangedStreams) {
  // No stream here is marked as changed, so the boxes that appear come from the level check or
  // from the pending edit, and the question about keeping changes stays out.
  struct Case {
    const char* why;
    std::function<void(ThermoInputTest&)> given;
    std::vector<int> answers;
    std::vector<std::string> titles;  // of the boxes, in order
    std::int16_t cancel;
    std::vector<std::int32_t> levels;  // levels of each stream afterwards
  };
  // Adds a second level without a pressure to the one at 2 bar. The question is asked just for
  // such extra levels: a stream whose single level is empty keeps it.
  auto emptyLevel = [](ThermoStream& s) { s.Levels().Add(); };
  const std::vector<Case> cases = {
      {"a one-level stream with an empty pressure is not asked about",
       [](ThermoInputTest& t) { t.addStream(9).Levels().Item(1)->Pressure(std::nullopt); },
       {}, {}, 0, {1}},
      {"a stream without a level gets one",
       [](ThermoInputTest& t) { t.addStream(9).Levels(ThermoLevels{}); },
       {}, {}, 0, {1}},
      {"two streams with empty levels: asked in order, Yes removes them",
       [&](ThermoInputTest& t) { emptyLevel(t.addStream(9)), emptyLevel(t.addStream(9)); },
       {kIdYes, kIdYes}, {"Stream 1", "Stream 2"}, 0, {1, 1}},
      {"No to the first stops before the second stream",
       [&](ThermoInputTest& t) { emptyLevel(t.addStream(9)), emptyLevel(t.addStream(9)); },
       {kIdNo}, {"Stream 1"}, 2, {2, 2}},
      {"the control's 2 ends the check at once",
       [&](ThermoInputTest& t) {
         // The empty level would bring up a question of its own, but the pending edit ends the
         // check first. One box appears, titled with the program name, and both levels stay.
         emptyLevel(t.addStream(9));
         t.view_.control.edit = {{"Point 1, Liquid Density", "1..2"}};
       },
       {kIdOk}, {"KELD"}, 2, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    view_.control.Streams().Clear();
    // The view lives through all cases, so the pending edit of one must not reach the next.
    view_.control.edit.reset();
    c.given(*this);
    ThermoInput input(view_);
    // Some cases have one stream in the control, so the check also has to cope with fewer streams
    // than this count.
    input.m_iNumStreams = 2;
    ScriptedPrompt prompt(c.answers);
    std::int16_t cancel = 0;
    input.Terminate(cancel);
    EXPECT_EQ(cancel, c.cancel);
    // Stops the test on a wrong number of boxes, since the lines below index into them.
    ASSERT_EQ(prompt.boxes.size(), c.titles.size());
    for (std::size_t b = 0; b < c.titles.size(); ++b)
      EXPECT_EQ(prompt.boxes[b].title, c.titles[b]);
    if (!c.titles.empty() && c.titles[0] == "Stream 1") {
      EXPECT_EQ(prompt.boxes[0].text,
                "One or more pressure levels for this stream have no value.\r\nLose the data "
                "for these pressure levels?");
      // The second button is the default, so pressing Enter answers No and keeps the data.
      EXPECT_EQ(prompt.boxes[0].flags, platform::kMbYesNo | platform::kMbDefButton2);
    }
    ASSERT_EQ(view_.control.Streams().Count(), static_cast<int>(c.levels.size()));
    for (std::size_t s = 0; s < c.levels.size(); ++s)
      EXPECT_EQ(view_.control.Streams().Item(static_cast<int>(s) + 1)->Levels().Count(),
                c.levels[s]);
  }
}

// The blocks share one window and run in order. Each starts from what the answer before it left,
// so they cannot be moved or run alone.
TEST_F(ThermoInputTest, KeepTheChangesQuestionAndWhatEachAnswerLeaves) {
  const std::string question =
      "The current Physical Properties Data has changed.\r\nDo you want to keep the changes?";
  ThermoInput input(view_);
  input.m_iNumStreams = 1;
  giStreamCount = 1;
  addStream(2, "Glycol");
  input.m_bDataStored = true;

  {
    SCOPED_TRACE("nothing changed: no question, the flag as it was");
    ScriptedPrompt none;
    EXPECT_TRUE(input.DataStored());
    // With no changed stream, DataStored returns this flag as it stands and asks nothing.
    input.m_bDataStored = false;
    EXPECT_FALSE(input.DataStored());
  }
  {
    SCOPED_TRACE("Cancel keeps the edits and their marks; a later DataStored asks again");
    view_.control.Streams().Item(1)->Changed(true);
    // Two answers, because Terminate and the later DataStored each ask. Cancel gives the caller 2
    // in the first case and False in the second, and the mark on the stream stays so that the
    // question can come up again.
    ScriptedPrompt prompt({kIdCancel, kIdCancel});
    std::int16_t cancel = 0;
    input.Terminate(cancel);
    EXPECT_EQ(cancel, 2);
    EXPECT_TRUE(view_.control.Streams().Item(1)->Changed());
    EXPECT_FALSE(input.DataStored());
    ASSERT_EQ(prompt.boxes.size(), 2u);
    EXPECT_EQ(prompt.boxes[0].text, question);
    EXPECT_EQ(prompt.boxes[0].title, "KELD");
    EXPECT_EQ(prompt.boxes[0].flags, platform::kMbYesNoCancel);
  }
  {
    SCOPED_TRACE("No from DataStored gives False and drops the edits");
    ScriptedPrompt prompt({kIdNo});
    EXPECT_FALSE(input.DataStored());
    EXPECT_FALSE(view_.control.Streams().Item(1)->Changed());
    EXPECT_EQ(view_.control.Streams().Item(1)->Name(), "Stream 1")
        << "rebuilt from the case, which holds nothing of the edit";
  }
  {
    SCOPED_TRACE("No from StoreData gives True and marks the data stored");
    view_.control.Streams().Item(1)->Changed(true);
    // The same answer gives False from DataStored but True from StoreData: here dropping the edits
    // counts as settled.
    ScriptedPrompt prompt({kIdNo});
    EXPECT_TRUE(input.StoreData());
    EXPECT_TRUE(input.m_bDataStored);
  }
  {
    // The warning and the question share a single box, with the warning in front. It depends on
    // the source code -1 together with the change mark.
    SCOPED_TRACE("the not-set warning for a changed stream of code -1");
    ThermoStream& s = *view_.control.Streams().Item(1);
    s.DataSource(ThermoStream::DataSourceName(-1));
    s.Changed(true);
    ScriptedPrompt prompt({kIdCancel});
    std::int16_t cancel = 0;
    input.Terminate(cancel);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text,
              "One or more streams have been changed but have the data source set to <Not Set "
              "Here>.\r\nNo changes will be kept for a stream with this setting, whichever "
              "option you choose.\r\n\r\n" +
                  question);
  }
}

// Follows one stream through two closings. Yes writes it to the case and to the saved collection;
// No afterwards must bring the control back from that collection.
TEST_F(ThermoInputTest, YesStoresACopyAndNoRestoresFromIt) {
  giStreamCount = 1;
  ThermoInput input(view_);
  input.m_iNumStreams = 1;
  ThermoStream& s = addStream(2, "Glycol");
  s.Changed(true);
  {
    ScriptedPrompt prompt({kIdYes});
    EXPECT_TRUE(input.StoreData());
  }
  const std::shared_ptr<SavedThermoStreams> saved = fn_objSavedThermoStreams();
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->Count(), 1);
  // The saved stream is a copy. If it shared the control's object, the rename below would change
  // it too and the No would have nothing to restore.
  EXPECT_EQ(saved->Entries()[0].stream->Name(), "Glycol");
  EXPECT_EQ(text(301, 11, 0, 1), "Glycol");
  EXPECT_FLOAT_EQ(cell(0, 1, 1, 0), 950.0f);

  // An edit answered with No stays neither in the saved copy nor in the control.
  s.Name("Edited");
  s.Changed(true);
  {
    ScriptedPrompt prompt({kIdNo});
    EXPECT_TRUE(input.StoreData());
  }
  EXPECT_EQ(fn_objSavedThermoStreams()->Entries()[0].stream->Name(), "Glycol");
  // Asks the control for the stream again instead of using s, because the No answer restores the
  // streams.
  EXPECT_EQ(view_.control.Streams().Item(1)->Name(), "Glycol");
  EXPECT_EQ(view_.control.ShownStreams(), 1) << "the control shows the streams again";
  EXPECT_EQ(text(301, 11, 0, 1), "Glycol");
}

// Hiding keeps the window object, so the next Activate must read the case again. The test changes
// the case while the window is hidden and expects the new name.
TEST_F(ThermoInputTest, TheUsersCloseHidesAndActivateReadsTheCaseAgain) {
  giStreamCount = 1;
  ThermoInput input(view_);
  {
    ScriptedPrompt none;
    input.sb_InitThermoInput();
    input.Activate();
  }
  EXPECT_EQ(view_.shows, 1);
  EXPECT_EQ(view_.control.Streams().Item(1)->Name(), "Stream 1");
  {
    SCOPED_TRACE("Activate on a visible window reads nothing");
    // A name typed into the visible window would be lost if Activate read the case again.
    view_.control.Streams().Item(1)->Name("Typed");
    input.Activate();
    EXPECT_EQ(view_.control.Streams().Item(1)->Name(), "Typed");
  }
  {
    SCOPED_TRACE("the close box with Yes hides; the unload is cancelled");
    view_.control.Streams().Item(1)->Changed(true);
    ScriptedPrompt prompt({kIdYes});
    std::int16_t cancel = 0;
    input.Form_QueryUnload(cancel, 0);
    // Any value other than 0 cancels the unload. The window is hidden, not destroyed, and
    // m_bHidden records that until the next Activate.
    EXPECT_NE(cancel, 0);
    EXPECT_EQ(view_.hides, 1);
    EXPECT_TRUE(input.m_bHidden);
  }
  putValue(301, 11, 0, 1, "From the case");
  {
    ScriptedPrompt none;
    input.Activate();
  }
  EXPECT_FALSE(input.m_bHidden);
  EXPECT_EQ(view_.control.Streams().Item(1)->Name(), "From the case");
  {
    SCOPED_TRACE("the program's unload cancelled by Cancel, then the debug message");
    view_.debug = 1;
    view_.control.Streams().Item(1)->Changed(true);
    // Cancel answers the question about the changes and OK the debug message, which appears even
    // though the unload was cancelled.
    ScriptedPrompt prompt({kIdCancel, kIdOk});
    std::int16_t cancel = 0;
    input.Form_Unload(cancel);
    EXPECT_EQ(cancel, 2);
    ASSERT_EQ(prompt.boxes.size(), 2u);
    EXPECT_EQ(prompt.boxes[1].text, "Closing PPP");
  }
}

// ---- the exchange ----

TEST_F(ThermoInputTest, EachDataSourceCodeStoresAndLoadsItsOwnWay) {
  // Each row gives the stream's data source code and what the records must hold after storing,
  // followed by whether a later load takes the table's values into the control.
  struct Case {
    std::optional<std::int32_t> code;  // nothing: a text of no code
    bool written;
    std::int16_t source;  // record 302 item 3
    const char* option;   // record 302 item 4
    std::int16_t phase;
    bool loads;
  };
  // Codes -1 and 1 write nothing. Codes 3 and 4 both become source 3 and differ by the option, 2
  // or 1; code 2 and a text of no code both become source 4; code 9 becomes 5. Loading is a
  // separate matter: code 1 is not written but is loaded, and code 2 is written but not loaded.
  const Case cases[] = {
      {-1, false, 0, "", 0, false}, {1, false, 0, "", 0, true}, {2, true, 4, "", 0, false},
      {3, true, 3, "2", 1, false},  {4, true, 3, "1", 0, false}, {9, true, 5, "", 0, true},
      {std::nullopt, true, 4, "", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code ? std::to_string(*c.code) : "none");
    freshCase();
    giStreamCount = 1;
    ThermoInput input(view_);
    input.m_iNumStreams = 1;
    ThermoStream& s = addStream(9, "Hot");
    if (c.code)
      s.DataSource(ThermoStream::DataSourceName(*c.code));
    else
      s.DataSource("Something else");
    s.MolecularWeight("86.5");
    s.StreamCode("4");
    // Storing succeeds even when the code means that nothing is written, so the result cannot be
    // used to tell whether the case changed.
    ASSERT_TRUE(input.sb_StoreTheStreamValues());
    EXPECT_EQ(text(301, 11, 0, 1) == "Hot", c.written);
    if (c.written) {
      EXPECT_EQ(value(302, 3, 0, 1).iIntVal(), c.source);
      EXPECT_EQ(text(302, 4, 0, 1), c.option);
      EXPECT_EQ(value(302, 6, 0, 1).iIntVal(), c.phase);
      EXPECT_EQ(value(302, 1, 0, 1).iIntVal(), 1);
      // The molecular weight is left out for source 3 and stored for the others.
      EXPECT_EQ(text(303, 12, 0, 1), c.source == 3 ? "" : "86.5");
      EXPECT_EQ(text(303, 15, 0, 1), "");
      EXPECT_EQ(text(304, 13, 0, 1), "");
      EXPECT_EQ(value(304, 25, 0, 1).iIntVal(), 4);
      // The index counts from 0, so unit set 1 is stored as 0.
      EXPECT_EQ(value(301, 9, 0, 1).iIntVal(), 0);
      EXPECT_FLOAT_EQ(value(303, 14, 0, 1).fFloatVal(), 2.0f) << "bar";
      EXPECT_EQ(giPressureLevelCounts[0], 1);
      EXPECT_FLOAT_EQ(cell(0, 1, 1, 0), 950.0f);
      EXPECT_FLOAT_EQ(cell(0, 1, 0, 0), 26.85f) << "degC";
    } else {
      EXPECT_EQ(cell(0, 1, 1, 0), 1e30f);
    }
    // Loading: the table's values come into the points of the streams that
    // hold them, code 9 and code 1 (tables given in the stream property
    // window), and of a text of no code.
    cell(0, 1, 1, 0, 900.0f);
    // The mark has to go on every load, including those for codes that take no values from the
    // table.
    s.Changed(true);
    input.sb_LoadTheStreamValues();
    EXPECT_FALSE(s.Changed());
    const ThermoPoint& p = *s.Levels().Item(1)->Points().Item(1);
    EXPECT_EQ(*p.Value(1), c.loads ? 900.0 : 950.0);
  }
}

// Covers how points are recognised in the table: which row gives the temperature, which marks
// follow from the filled rows, and when a column counts as empty.
TEST_F(ThermoInputTest, LoadingReadsPointsTemperaturesAndPhaseMarks) {
  giStreamCount = 1;
  ThermoInput input(view_);
  input.m_iNumStreams = 1;
  ThermoStream& s = addStream(9);
  // Point 0: a two-phase point at its bubble point; point 1: vapour only;
  // point 2: a value of 1E25, which loads as none; point 3 nothing.
  cell(0, 1, 6, 0, 20.0f), cell(0, 1, 7, 0, 1000.0f), cell(0, 1, 8, 0, 0.00001f);
  cell(0, 1, 1, 0, 900.0f), cell(0, 1, 14, 0, 5.0f);
  // The vapour rows have their own temperature row, k 13: 50 degC becomes 323.15 K. With no liquid
  // value, this point is vapour alone.
  cell(0, 1, 13, 1, 50.0f), cell(0, 1, 14, 1, 4.0f);
  // Smaller than the 1e30 marker, yet it is read as not given. That is why the count below is 2
  // and not 3.
  cell(0, 1, 1, 2, 1e25f);
  input.sb_LoadTheStreamValues();
  const ThermoPoints& pts = s.Levels().Item(1)->Points();
  ASSERT_EQ(pts.Count(), 2);
  const ThermoPoint& a = *pts.Item(1);
  EXPECT_NEAR(a.Temperature(), 293.15, 1e-4);
  EXPECT_TRUE(a.TemperatureGiven() && a.Active() && a.IsBubblePoint());
  EXPECT_FALSE(a.IsDewPoint());
  EXPECT_DOUBLE_EQ(*a.Value(7), 1.0e6) << "kJ/kg into J/kg";
  const ThermoPoint& b = *pts.Item(2);
  EXPECT_FLOAT_EQ(static_cast<float>(b.Temperature()), 323.15f);
  EXPECT_TRUE(b.HasVapour());
  EXPECT_FALSE(b.HasLiquid() || b.IsBubblePoint());
}

// One store with three levels: one with a point whose enthalpy lacks a quality, one without points
// and one without a pressure.
TEST_F(ThermoInputTest, StoringWritesOnlyWholeEnthalpyPointsAndEveryLevel) {
  giStreamCount = 1;
  ThermoInput input(view_);
  input.m_iNumStreams = 1;
  ThermoStream& s = addStream(2);
  ThermoPoint& p = *s.Levels().Item(1)->Points().Item(1);
  // Without the quality the whole group of rows k 6 to 12 stays unset, the temperature row
  // included. The point's density is not affected.
  p.Value(7, 1e5);  // an enthalpy without quality
  s.Levels().Add()->Pressure(1.5e5);
  s.Levels().Add();  // an empty pressure
  // A value left over at level 4 from a level removed before.
  cell(0, 4, 1, 0, 123.0f);
  ASSERT_TRUE(input.sb_StoreTheStreamValues());
  for (std::int16_t k = 6; k <= 12; ++k)
    EXPECT_EQ(cell(0, 1, k, 0), 1e30f) << k;
  EXPECT_EQ(cell(0, 4, 1, 0), 1e30f) << "all ten levels are cleared";
  // The level with the empty pressure counts too, so the order of the levels is kept.
  EXPECT_EQ(giPressureLevelCounts[0], 3);
  for (std::int16_t l = 1; l <= 3; ++l) {
    SCOPED_TRACE(l);
    EXPECT_EQ(value(302, 1, 0, l).iIntVal(), 1);
    EXPECT_EQ(value(302, 3, 0, l).iIntVal(), 4);
  }
  EXPECT_FLOAT_EQ(value(303, 14, 0, 2).fFloatVal(), 1.5f);
  EXPECT_EQ(text(303, 14, 0, 3), "") << "an empty pressure is stored unset";
  EXPECT_EQ(value(302, 6, 0, 2).iIntVal(), 2) << "a level without points";
}

// Sets 4 and 6 are stored as indexes 0 and 2, which stand for sets 1 and 3, and their temperatures
// go to the table in degC. For 2e5 Pa and 300 K the third case gives 29.0 psi and 26.85 * 1.8 + 32
// = 80.33 degF.
TEST_F(ThermoInputTest, KelvinUnitSetsConvertAndStoreAsTheirOwnSet) {
  struct Case {
    std::int16_t current;
    std::int16_t index;  // of record 301 item 9
    float pressure, temperature;
  };
  const Case cases[] = {{4, 0, 2.0f, 26.85f}, {6, 2, 2.0394324f, 26.85f}, {2, 1, 29.007548f, 80.33f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    window_.units.UnitSet(c.current);
    view_.control.Streams().Clear();
    giStreamCount = 1;
    ThermoInput input(view_);
    input.m_iNumStreams = 1;
    addStream(2);
    ASSERT_TRUE(input.sb_StoreTheStreamValues());
    EXPECT_EQ(value(301, 9, 0, 1).iIntVal(), c.index);
    EXPECT_NEAR(value(303, 14, 0, 1).fFloatVal(), c.pressure, 1e-4);
    EXPECT_NEAR(cell(0, 1, 0, 0), c.temperature, 1e-3);
    // Read back in the stream's set, the values are those stored.
    ThermoStream& back = *view_.control.Streams().Add("");
    back.Levels().Add();
    view_.control.Streams().Remove(1);
    input.sb_LoadTheStreamValues();
    const ThermoPoint& p = *back.Levels().Item(1)->Points().Item(1);
    // The table holds floats, so the values come back with a small rounding error.
    EXPECT_NEAR(p.Temperature(), 300.0, 1e-3);
    EXPECT_NEAR(*p.Value(1), 950.0, 1e-2);
  }
  // The last case stored index 1, which reads back as set 2.
  EXPECT_EQ(fn_iStreamUnitsSet(0), 2);
}

// 3e38 Pa s still fits a float, but a thousand times as much in cP does not. The store must find
// this before it writes: neither the name nor the valid density of 950 may reach the case.
TEST_F(ThermoInputTest, AValueTheCaseUnitsCannotHoldStoresNothing) {
  giStreamCount = 1;
  ThermoInput input(view_);
  input.m_iNumStreams = 1;
  ThermoStream& s = addStream(2, "Hot");
  s.Levels().Item(1)->Points().Item(1)->Value(3, 3e38);  // viscosity, Pa s into cP
  ScriptedPrompt prompt({kIdOk});
  EXPECT_FALSE(input.sb_StoreTheStreamValues());
  EXPECT_EQ(text(301, 11, 0, 1), "");
  EXPECT_EQ(cell(0, 1, 1, 0), 1e30f);
}

// ---- building the streams ----

TEST_F(ThermoInputTest, BuildingTakesTheSavedStreamsOrTheCase) {
  // Builds a saved collection of named streams by way of their XML nodes, the form that fromNodes
  // takes.
  auto saved = [](std::vector<std::string> names) {
    std::vector<datamodel::XmlNode> nodes;
    for (const std::string& n : names) {
      ThermoStream s;
      s.Name(n);
      nodes.push_back(fn_objThermoStreamXML(s));
    }
    return std::make_shared<SavedThermoStreams>(SavedThermoStreams::fromNodes(nodes));
  };
  struct Case {
    const char* why;
    std::int16_t streams;
    bool second;
    std::shared_ptr<SavedThermoStreams> saved;
    std::vector<std::string> names;
    std::vector<std::string> debug;
  };
  // The number of streams follows the case, not the saved collection. Surplus saved streams are
  // dropped, and missing ones are built from the case with their default names.
  const std::vector<Case> cases = {
      {"no saved collection, the second stream not in use: one stream", 2, false, nullptr,
       {"Stream 1"}, {}},
      {"three saved for two", 2, true, saved({"A", "B", "C"}), {"A", "B"},
       {"More streams in XML than defined"}},
      {"one saved for three", 3, true, saved({"A"}), {"A", "Stream 2", "Stream 3"},
       {"Not enough streams saved in XML"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    giStreamCount = c.streams;
    gbXSideStream = c.second;
    window_.streams = c.saved;
    // The messages about a wrong number of saved streams are debug messages, so they need this
    // level to appear.
    view_.debug = 1;
    std::vector<int> answers(c.debug.size(), kIdOk);
    ScriptedPrompt prompt(answers);
    ThermoInput input(view_);
    input.sb_InitThermoInput();
    EXPECT_TRUE(input.m_bInitialized && input.m_bDataStored);
    ASSERT_EQ(view_.control.Streams().Count(), static_cast<int>(c.names.size()));
    for (std::size_t i = 0; i < c.names.size(); ++i)
      EXPECT_EQ(view_.control.Streams().Item(static_cast<int>(i) + 1)->Name(), c.names[i]);
    ASSERT_EQ(prompt.boxes.size(), c.debug.size());
    for (std::size_t b = 0; b < c.debug.size(); ++b)
      EXPECT_EQ(prompt.boxes[b].text, c.debug[b]);
    // The busy pointer must have been set at least once, and its last setting must be off.
    EXPECT_FALSE(window_.busyPointer.empty() || window_.busyPointer.back());
  }
}

// With no saved streams, everything comes from the records. Each case gives some of them and
// checks the source code, the levels and the temperature limits built from them.
TEST_F(ThermoInputTest, BuildingAnewTakesSourcesLevelsAndTemperaturesFromTheRecords) {
  giStreamCount = 1;
  struct Case {
    const char* why;
    std::function<void()> given;
    std::int32_t code;
    std::vector<double> pressures;  // Pa
    double low, high;               // K
  };
  const std::vector<Case> cases = {
      {"302 item 3 of 4: <Not Set Here>, levels from the process pressures",
       [] {
         putValue(302, 3, 0, 1, "", 0, 4);
         // The second pressure is the inlet pressure less item 4: 5 - 0.7 = 4.3 bar. No level is
         // stored, so the two process pressures supply the levels.
         putValue(204, 3, 0, 0, "5", 5.0f), putValue(204, 4, 0, 0, "0.7", 0.7f);
         putValue(204, 1, 0, 0, "50", 50.0f), putValue(204, 2, 0, 0, "30", 30.0f);
       },
       -1, {5e5, 4.3e5}, 298.15, 328.15},
      {"data source 9 with no level stored: no level; 57.6/31.2 degC",
       [] {
         putValue(302, 3, 0, 1, "", 0, 9);
         // The limits lie on multiples of 5 degC around the process temperatures. 57.6 and 31.2
         // give 60 and 25, the case above gives 55 and 25 for 50 and 30, and blank temperatures as
         // in the last case give 0 and 100.
         putValue(204, 1, 0, 0, "57.6", 57.6f), putValue(204, 2, 0, 0, "31.2", 31.2f);
       },
       9, {}, 298.15, 333.15},
      {"levels 1 and 3 given: two levels; equal temperatures",
       [] {
         putValue(302, 3, 0, 1, "", 0, 8);
         // The count is 3 but level 2 has no pressure. It is skipped, so the two given pressures
         // become neighbouring levels. The equal temperatures of 40 still give a range, 35 to 45
         // degC.
         giPressureLevelCounts[0] = 3;
         putValue(303, 14, 0, 1, "3", 3.0f), putValue(303, 14, 0, 3, "1", 1.0f);
         putValue(204, 1, 0, 0, "40", 40.0f), putValue(204, 2, 0, 0, "40", 40.0f);
       },
       9, {3e5, 1e5}, 308.15, 318.15},
      {"302 item 3 of 3 with item 4 of 1: databank water", [] {
         putValue(302, 3, 0, 1, "", 0, 3), putValue(302, 4, 0, 1, "1", 0, 1);
       }, 4, {}, 273.15, 373.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    freshCase();
    giStreamCount = 1;
    c.given();
    ThermoInput input(view_);
    input.sb_InitThermoInput();
    const ThermoStream& s = *view_.control.Streams().Item(1);
    EXPECT_EQ(s.DataSourceCode(), c.code);
    ASSERT_EQ(s.Levels().Count(), static_cast<int>(c.pressures.size()));
    for (std::size_t l = 0; l < c.pressures.size(); ++l)
      EXPECT_NEAR(*s.Levels().Item(static_cast<int>(l) + 1)->Pressure(), c.pressures[l], 1.0);
    EXPECT_NEAR(s.LowTemperature(), c.low, 1e-6);
    EXPECT_NEAR(s.HighTemperature(), c.high, 1e-6);
    // Building is not an edit. With the mark set, closing an untouched window would ask about
    // changes.
    EXPECT_FALSE(s.Changed());
  }
}

// A refresh updates streams that are already in the control. The source is changed and the levels
// are emptied after the building, so the test can see which of the two the records may overwrite.
TEST_F(ThermoInputTest, RefreshKeepsTheControlsSourceAndFillsLevelsInOrder) {
  giStreamCount = 1;
  putValue(302, 3, 0, 1, "", 0, 4);
  ThermoInput input(view_);
  input.sb_InitThermoInput();
  ThermoStream& s = *view_.control.Streams().Item(1);
  s.DataSource(ThermoStream::DataSourceName(2));
  s.Levels(ThermoLevels{});
  giPressureLevelCounts[0] = 3;
  putValue(303, 14, 0, 1, "3", 3.0f), putValue(303, 14, 0, 3, "1", 1.0f);
  input.sb_RefreshThermoStreams(view_.control.Streams());
  EXPECT_EQ(s.DataSourceCode(), 2) << "record value 4 keeps the control's source";
  ASSERT_EQ(s.Levels().Count(), 2) << "the second given level goes to level 2";
  EXPECT_NEAR(*s.Levels().Item(2)->Pressure(), 1e5, 1.0);
}

// The program name decides how unnamed streams are called and which option they carry. Two of the
// keys put hot and cold before the name, and VRAN gives both streams option 21 instead of 0.
TEST_F(ThermoInputTest, NamesUnderTheProgramKeys) {
  struct Case {
    const char* key;
    std::vector<std::string> names;
    std::int32_t option;
  };
  const Case cases[] = {{"QORT", {"(Hot) Stream 1", "(Cold) Stream 2"}, 0},
                        {"TANLO", {"(Hot) Stream 1", "(Cold) Stream 2"}, 0},
                        {"VRAN", {"Stream 1", "Stream 2"}, 21},
                        {"KELD", {"Stream 1", "Stream 2"}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The control is kept from one key to the next, so the old names are removed before the
    // streams are built again.
    view_.control.Streams().Clear();
    gsProgramName = c.key;
    giStreamCount = 2;
    ThermoInput input(view_);
    input.sb_InitThermoInput();
    ASSERT_EQ(view_.control.Streams().Count(), 2);
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(view_.control.Streams().Item(i)->Name(), c.names[static_cast<std::size_t>(i - 1)]);
      EXPECT_EQ(view_.control.Streams().Item(i)->StreamOption(), c.option);
    }
  }
}

// The record is written as a choice would be, with the letter as text and its index from 0 as
// integer. The set is the index plus one, so B with index 1 gives 2.
TEST_F(ThermoInputTest, StreamUnitsSetFromRecord301) {
  const std::pair<const char*, std::int16_t> cases[] = {{"B", 2}, {"M", 3}, {"S", 1}};
  for (const auto& [stored, set] : cases) {
    putValue(301, 9, 0, 1, stored, 0, static_cast<std::int16_t>(set - 1));
    EXPECT_EQ(fn_iStreamUnitsSet(0), set) << stored;
  }
}

}  // namespace
}  // namespace keld::app
