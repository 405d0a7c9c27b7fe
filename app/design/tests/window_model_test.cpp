// The design window's procedures over a recording view: the design data file
// and its update, the fan databank, and the rules of the input fields.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/design/design_data_file.h"
#include "app/design/design_window_model.h"
#include "app/design/fan_databank.h"
#include "app/design/tests/design_fixture.h"
#include "app/design/tests/recording_view.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "keld_test_paths.h"
#include "platform/tests/test_folder.h"

namespace keld::app::design::testing {
namespace window_model_test {

// Binary mode keeps CR LF and NUL bytes as they are on disk. A file that cannot be opened gives an
// empty text.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}
void writeFile(const std::string& path, const std::string& bytes) {
  // The unnamed stream closes at the end of the statement, so the bytes are in the file before the
  // next line of a test reads it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Design data on which the screening stops at its row check (one row).
void rowCheckCase() {
  giDesRows = 1;
  giDesPasses = 1;
  gfDesTubeFlow = 10.0f;
  gfDesTubeID = 0.02f;
  gfDesignValue3 = 1.0f;
  gfDesignValue10 = 0.8f;
  gfDesTubeInT = 390.0f;
  gfDesTubeOutT = 310.0f;
  gfDesAirInT = 290.0f;
  giHeatCurvePoints[1] = 3;
  // Points count from 1. The first column becomes 300, 350, 400, which encloses the tube
  // temperatures 310 and 390 set above; the second becomes 0, 500, 1000.
  for (std::size_t k = 1; k <= 3; ++k) {
    gfHeatCurve[k][1][1] = 250.0f + 50.0f * k;
    gfHeatCurve[k][2][1] = 500.0f * (k - 1);
  }
}

// Gives each test a temporary folder as program folder and case location, a recording view, and
// services that only note their calls in steps. The globals set here outlive the fixture object,
// so TearDown empties the folder and case names again.
class WindowModel : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    gsProgramName = "KELD";
    gsProgramFolder = folder.path();
    gsCaseStem = folder.file("case");
    // The lambdas hold a pointer to the fixture, so a model that uses them must not outlive the
    // test.
    services.run = [this](std::int16_t mode) { steps.push_back("run " + std::to_string(mode)); };
    services.unloadWindow = [this] { steps.push_back("unload"); };
    services.showHelp = [this](std::int32_t c) { steps.push_back("help " + std::to_string(c)); };
  }
  void TearDown() override {
    gsCaseStem.clear();
    gsProgramFolder.clear();
    DesignTest::TearDown();
  }
  // Builds a new model on each call, over the same view. A test that replaces a service does so
  // before calling this.
  DesignWindowModel model() { return DesignWindowModel(view, services); }
  // The panel as the window's load leaves it, for a case without a file.
  std::string entry(DesignBox box, int i) const { return view.text(box, i); }

  platform::test::TestFolder folder;
  RecordingView view;
  DesignServices services;
  std::vector<std::string> steps;
};

// ---- the design data file -----------------------------------------------------------

TEST_F(WindowModel, FileBytesAreLittleEndianSingles) {
  const DesignData values = {2.5f, 1.25f,  0.2f,   1.15f,  1.05f,  0.6f,
                             0.4f, 3.048f, 3.353f, 3.658f, -4.267f};
  const std::string bytes = encodeDesignData(values);
  // Eleven singles of four bytes each, with no header or padding.
  ASSERT_EQ(bytes.size(), 44u);
  // 2.5 is 0x40200000.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x00\x20\x40", 4));
  EXPECT_EQ(decodeDesignData(bytes), values);
  // An independent reader of the file.
  const std::string path = folder.file("values.k5d");
  writeFile(path, bytes);
  const std::string command = "python3 -c \"import struct,sys; print(' '.join('%.6g' % v for v in "
                              "struct.unpack('<11f', open(sys.argv[1],'rb').read())))\" " +
                              path + " 2>/dev/null";
  // The byte checks above have run by now, so a machine without python3 skips just this
  // cross-check: the shell then prints nothing into the pipe and ends with a non-zero status.
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, p) != nullptr;
    const int status = ::pclose(p);
    if (read && status == 0) {
      // Six significant digits hide the rounding of singles, so 1.15f prints as 1.15.
      EXPECT_EQ(std::string(line), "2.5 1.25 0.2 1.15 1.05 0.6 0.4 3.048 3.353 3.658 -4.267\n");
    } else {
      GTEST_SKIP() << "python3 is not available";
    }
  }
}

TEST_F(WindowModel, ReaderTakesDefaultsForZeroDamagedAndMissingValues) {
  struct Case {
    std::string bytes;
    DesignData expected;
    const char* why;
  };
  const DesignData defaults = kDesignDataDefaults;
  DesignData given = {2.2f, 1.2f, 0.1f, 1.2f, 1.1f, 0.7f, 0.3f, 3.0f, 3.1f, 3.2f, 3.3f};
  DesignData damaged = given;
  // Damage is judged value by value: the three bad ones fall back to their defaults while their
  // neighbours keep what the file holds.
  damaged[0] = std::nanf("");
  damaged[3] = INFINITY;
  damaged[8] = -1.0f;
  DesignData damagedRead = given;
  damagedRead[0] = defaults[0];
  damagedRead[3] = defaults[3];
  damagedRead[8] = defaults[8];
  // Twenty bytes hold 20 / 4 = 5 whole singles, so the first five values come from the file and
  // the other six are defaults. With 43 bytes, ten are whole and the three bytes left over do not
  // count as a value.
  DesignData shortRead = defaults;
  for (std::size_t k = 0; k < 5; ++k)
    shortRead[k] = given[k];
  const Case kCases[] = {
      {encodeDesignData({}), defaults, "all zeros"},
      {encodeDesignData(given), given, "values as stored"},
      {encodeDesignData(damaged), damagedRead, "NaN, infinity and -1 take their defaults"},
      {encodeDesignData(given).substr(0, 20), shortRead, "a 20-byte file: 0 beyond its end"},
      {encodeDesignData(given).substr(0, 43),
       [&] {
         DesignData d = given;
         d[10] = defaults[10];
         return d;
       }(),
       "43 bytes: the last value is missing"},
      {std::string(), defaults, "an empty file"},
      {encodeDesignData(given) + std::string(1000000 - 44, '\x7f'), given, "1 000 000 bytes"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    // The reader keeps a non-zero value already held when there is no file, so the globals are
    // reset to keep one case from supplying the values of the next.
    resetDesignGlobals();
    writeFile(gsCaseStem + ".k5d", c.bytes);
    DesignWindowModel m = model();
    m.m_iUnitSet = 1;
    m.sb_ReadDesignDataFile();
    // Listed in the order of the file, so that index k here matches value k of the stored data.
    const float got[] = {gfMaxBundleWidth,  gfMinBundleWidth, gfSideFrameWidth, gfFanDiaAllowance,
                         gfCutOffAreaRatio, gfMaxFanCoverage, gfMinFanCoverage, gfFanDia[0],
                         gfFanDia[1],       gfFanDia[2],      gfFanDia[3]};
    for (std::size_t k = 0; k < 11; ++k)
      EXPECT_EQ(got[k], c.expected[k]) << "value " << k;
    // The globals are in metres and the members in the unit of the panel: 2.2 m becomes 2200 mm.
    // The member array of fan diameters counts from 1, so its element 4 belongs to stored value
    // 10, the global gfFanDia[3].
    EXPECT_FLOAT_EQ(m.m_fMaxBundleWidth, c.expected[0] * 1000.0f);
    EXPECT_FLOAT_EQ(m.m_fFanDia[4], c.expected[10] * 1000.0f);
    EXPECT_FALSE(m.m_bDesignInputChanged);
  }
  // The view still shows the last case, which read the given values: 3.0 m as 3000, while the
  // ratio 1.2 is shown without conversion.
  EXPECT_EQ(view.text(DesignBox::txtDesFanDia, 0), "3000");
  EXPECT_EQ(view.text(DesignBox::txtDesDataIn, 3), "1.2");
}

TEST_F(WindowModel, WithoutAFileTheEntriesShowDefaultsAndTheScreeningTakesThem) {
  for (int unitSet : {1, 2}) {
    SCOPED_TRACE(unitSet);
    resetDesignGlobals();
    gfMinFanCoverage = 0.35f;  // a value held is kept
    DesignWindowModel m = model();
    m.m_iUnitSet = static_cast<std::int16_t>(unitSet);
    m.sb_ReadDesignDataFile();
    const char* si[] = {"2400", "1500", "200", "1.15", "1.05", "0.6", "0.35"};
    // The inch defaults are round numbers of their own and not converted millimetres: 2400 mm
    // would be about 94.5 in, but the entry shows 96.
    const char* british[] = {"96", "60", "8", "1.15", "1.05", "0.6", "0.35"};
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(entry(DesignBox::txtDesDataIn, i), unitSet == 2 ? british[i] : si[i]);
    EXPECT_EQ(entry(DesignBox::txtDesFanDia, 3), unitSet == 2 ? "168" : "4267");
    // The values of 0 take what their entries show (a first design session
    // would otherwise screen on zero widths and diameters).
    EXPECT_FLOAT_EQ(gfMaxBundleWidth, unitSet == 2 ? 96 * 0.0254f : 2.4f);
    EXPECT_FLOAT_EQ(gfFanDia[3], unitSet == 2 ? 168 * 0.0254f : 4.267f);
    // Counting from 1, element 3 is the third diameter, 144 in or 3658 mm, whereas gfFanDia[3]
    // above is the fourth.
    EXPECT_FLOAT_EQ(m.m_fFanDia[3], unitSet == 2 ? 144.0f : 3658.0f);
    EXPECT_FLOAT_EQ(gfFanDiaAllowance, 1.15f);
    EXPECT_FLOAT_EQ(gfMinFanCoverage, 0.35f);
    // An unedited panel writes nothing and screens on the globals.
    m.sb_InitDesign();
    EXPECT_FALSE(std::filesystem::exists(gsCaseStem + ".k5d"));
  }
}

TEST_F(WindowModel, EditedEntriesAreReadWithAPointAndStoredInMetres) {
  DesignWindowModel m = model();
  m.m_iUnitSet = 2;  // the panel in inches
  // A number is read up to the first character that cannot belong to it: "1,5" gives 1, "8x" gives
  // 8 and "abc" gives 0.
  const char* limits[] = {"96", "1,5", "8x", "1.15", "1.05", "0.6", "abc"};
  for (int i = 0; i < 7; ++i)
    view.setText(DesignBox::txtDesDataIn, i, limits[i]);
  const char* fans[] = {"120", "132", "144", "168"};
  for (int i = 0; i < 4; ++i)
    view.setText(DesignBox::txtDesFanDia, i, fans[i]);
  // Setting texts in the view does not mark the panel as edited; in use the key handlers do that.
  // Without the mark the update would neither read the entries nor write the file.
  m.m_bDesignInputChanged = true;
  m.sb_InitDesign();
  EXPECT_FLOAT_EQ(gfMaxBundleWidth, 2.4384f);
  EXPECT_FLOAT_EQ(gfMinBundleWidth, 0.0254f) << "1,5 reads as 1";
  EXPECT_FLOAT_EQ(gfSideFrameWidth, 8 * 0.0254f);
  EXPECT_EQ(gfMinFanCoverage, 0.0f) << "no number reads as 0";
  EXPECT_FALSE(m.m_bDesignInputChanged);
  // The file must hold the very single that the global holds, hence the exact comparison below,
  // while 120 in is checked as 3.048 m.
  const DesignData stored = decodeDesignData(fileText(gsCaseStem + ".k5d"));
  EXPECT_EQ(fileText(gsCaseStem + ".k5d").size(), 44u);
  EXPECT_EQ(stored[0], gfMaxBundleWidth);
  EXPECT_FLOAT_EQ(stored[7], 3.048f);
  EXPECT_EQ(m.m_sDesignDataPath, gsCaseStem + ".k5d");
}

// Runs each error with both answers. The first box must carry the text for the error, and the
// number of boxes tells whether the screening went ahead.
TEST_F(WindowModel, WriteFailuresAskByErrno) {
  struct Case {
    int error;
    std::string text;
  };
  // Starts with a blank, so the write-protected texts, which end in a blank themselves, have two
  // before the dash. The EACCES case is written out in full to pin this down.
  const std::string tail = " - Do you wish to continue run without saving design data? ";
  const std::string head = "Cannot open the design data file due to ";
  // ENOENT stands for an error without a cause of its own and gets a different beginning. PATH
  // marks where the file name belongs.
  const Case kCases[] = {
      {EIO, head + "device I/O error" + tail},
      {ENOSPC, head + "full disk" + tail},
      {EDQUOT, head + "full disk" + tail},
      {EMFILE, head + "too many files already open" + tail},
      {ENFILE, head + "too many files already open" + tail},
      {ENXIO, head + "device unavailable error" + tail},
      {ENODEV, head + "device unavailable error" + tail},
      {EACCES,
       head +
           "PATH is write protected  - Do you wish to continue run without saving design data? "},
      {EPERM, head + "PATH is write protected " + tail},
      {EROFS, head + "PATH is write protected " + tail},
      {ENOMEDIUM, head + "disk not ready error" + tail},
      {ENOENT, "Unable to open the design data file" + tail},
  };
  for (const Case& c : kCases)
    for (int answer : {platform::kIdYes, platform::kIdNo}) {
      SCOPED_TRACE(std::to_string(c.error) + (answer == platform::kIdYes ? " Yes" : " No"));
      prompt.boxes.clear();
      prompt.answers = {answer};
      // Returning the error number in place of writing makes a full disk or a device error
      // repeatable. The lambda refers to the current case and is used only within this pass of the
      // loop.
      services.writeDesignData = [&](const std::string&, std::string_view) { return c.error; };
      DesignWindowModel m = model();
      giHeatCurvePoints[1] = 0;  // a screening that fails: its message tells whether it ran
      m.m_bDesignInputChanged = true;
      m.sb_InitDesign();
      std::string expected = c.text;
      // The temporary folder is known only at run time, so the path is put in here.
      const std::size_t at = expected.find("PATH");
      if (at != std::string::npos) expected.replace(at, 4, gsCaseStem + ".k5d");
      ASSERT_GE(prompt.boxes.size(), 1u);
      EXPECT_EQ(prompt.boxes[0], "KELD|" + expected + "|" +
                                     std::to_string(platform::kMbYesNo | platform::kMbIconStop));
      // After Yes the screening runs without heat curve points and adds its own error box, making
      // two; after No there is only the question.
      EXPECT_EQ(prompt.boxes.size(), answer == platform::kIdYes ? 2u : 1u)
          << "Yes screens, No does not";
      EXPECT_TRUE(m.m_bDesignInputChanged) << "the next update tries again";
    }
}

TEST_F(WindowModel, WriteProtectedFolderIsNamedThroughTheFileLayer) {
  // A folder no one may create files in, whatever the rights of the test.
  gsCaseStem = "/sys/keld-design-case";
  if (::access("/sys", W_OK) == 0 && std::filesystem::exists(gsCaseStem + ".k5d")) GTEST_SKIP();
  prompt.answers = {platform::kIdNo};
  DesignWindowModel m = model();
  m.m_bDesignInputChanged = true;
  m.sb_InitDesign();
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0],
            "KELD|Cannot open the design data file due to /sys/keld-design-case.k5d is write "
            "protected  - Do you wish to continue run without saving design data? |" +
                std::to_string(platform::kMbYesNo | platform::kMbIconStop));
  EXPECT_TRUE(m.m_bDesignInputChanged);
}

TEST_F(WindowModel, ReadOnlyFileIsKeptAndNamed) {
  const std::string path = gsCaseStem + ".k5d";
  writeFile(path, encodeDesignData(kDesignDataDefaults));
  ::chmod(path.c_str(), 0444);
  // Root may write in spite of mode 0444, and then no failure would occur to test.
  if (::access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights over every file";
  prompt.answers = {platform::kIdNo};
  DesignWindowModel m = model();
  view.setText(DesignBox::txtDesDataIn, 0, "3000");
  m.m_bDesignInputChanged = true;
  m.sb_InitDesign();
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_NE(prompt.boxes[0].find(path + " is write protected  - "), std::string::npos);
  // Shows that the failed write neither truncated nor replaced the file before it gave up.
  EXPECT_EQ(decodeDesignData(fileText(path)), kDesignDataDefaults) << "the old file stays";
  ::chmod(path.c_str(), 0644);
}

TEST_F(WindowModel, CalculationErrorIsReportedOnce) {
  DesignWindowModel m = model();
  gfDesTubeFlow = 10.0f;  // the rest zero: the screening divides by zero
  giDesRows = 4;
  m.sb_InitDesign();
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0],
            "Error in Run|There was an error in the design calculation - please check your "
            "input carefully|" +
                std::to_string(platform::kMbOk | platform::kMbIconStop));
  // The update clears the error once it has shown it, so the next update does not report it again.
  EXPECT_FALSE(gbDesignCalcError);
  // A check that failed with its own message is cleared silently.
  gbDesignCheckFailed = true;
  // With the close chosen, the update leaves the flag alone, which shows that it returned before
  // the part that clears it.
  m.mbolCloseChosen = true;
  m.sb_InitDesign();
  EXPECT_TRUE(gbDesignCheckFailed) << "no screening while the window closes";
  m.mbolCloseChosen = false;
  // Now the screening reaches its row check, which shows a warning itself, so the general error
  // box must not follow.
  rowCheckCase();
  prompt.boxes.clear();
  m.sb_InitDesign();
  EXPECT_FALSE(gbDesignCheckFailed);
  EXPECT_EQ(prompt.boxes.size(), 1u) << "only the row check's own warning";
}

// ---- the fan databank -----------------------------------------------------------------

TEST_F(WindowModel, FanDatabankListsTheSetsOfTheUnits) {
  // Argument 1 lists the databank and argument 2 saves the current diameters to it.
  DesignWindowModel m = model();
  view.combo = {"kept"};
  m.sb_FanDatabank(1);
  EXPECT_EQ(view.combo, std::vector<std::string>{"kept"}) << "missing file: the list stays";
  EXPECT_FALSE(view.comboEnabled);

  // An empty file differs from a missing one: it clears the list. Both disable the combo box, so
  // it is enabled again first to make the second result visible.
  writeFile(shippedFanDatabankPath(), "");
  view.comboEnabled = true;
  m.sb_FanDatabank(1);
  EXPECT_TRUE(view.combo.empty());
  EXPECT_FALSE(view.comboEnabled);

  // The user's own file now takes precedence over the empty shipped one. Each line is split at
  // blanks into unit, one-word name and four diameters, with or without quotes, so TWO WORDS 1 2 3
  // 4 is named TWO and has the diameters WORDS, 1, 2, 3.
  writeFile(fanDatabankPath(), "\"mm SET1 3048 3353 3658 4267 \"\r\n"
                               "\"in SET2 120 132 144 168 \"\r\n"
                               "\"mm TWO WORDS 1 2 3 4 \"\r\n"
                               "\"mm COMMA 3,048 3.353 x 4 \"\r\n"
                               "mm NOQUOTES 1 2 3 4,rest\r\n");
  struct Case {
    int unitSet;
    std::vector<std::string> list;
  };
  // Unit set 1 lists the mm lines, 2 the in lines, and 3 lists both in file order.
  for (const Case& c : {Case{1, {"SET1", "TWO", "COMMA", "NOQUOTES"}}, Case{2, {"SET2"}},
                        Case{3, {"SET1", "SET2", "TWO", "COMMA", "NOQUOTES"}}}) {
    SCOPED_TRACE(c.unitSet);
    m.m_iUnitSet = static_cast<std::int16_t>(c.unitSet);
    m.sb_FanDatabank(1);
    EXPECT_EQ(view.combo, c.list);
    EXPECT_TRUE(view.comboEnabled);
  }
  // Metric: entry 2 is "TWO" whose diameters start at its second word.
  EXPECT_EQ(gfFanDBDiameters[0][2], 0.0f) << "WORDS is no number";
  // The arrays hold the last listing, that of unit set 3, with the diameter as first index and the
  // set as second: 0 is SET1, 1 is SET2, 2 is TWO and 3 is COMMA.
  EXPECT_EQ(gfFanDBDiameters[1][2], 1.0f);
  EXPECT_EQ(gfFanDBDiameters[0][3], 3.0f) << "3,048 reads as 3";
  EXPECT_EQ(gfFanDBDiameters[1][3], 3.353f);
  EXPECT_EQ(gsFanDBText[0][1], "in");
  EXPECT_EQ(gfFanDBDiameters[3][1], 168.0f);
  EXPECT_TRUE(prompt.boxes.empty());
}

TEST_F(WindowModel, FanDatabankKeepsFiftyOneSets) {
  std::string text;
  // Writes S0 to S51, one more than fits. S50 is the last one listed, and a message tells of the
  // cut.
  for (int k = 0; k < 52; ++k)
    text += "\"mm S" + std::to_string(k) + " 1 2 3 4 \"\r\n";
  writeFile(fanDatabankPath(), text);
  DesignWindowModel m = model();
  m.sb_FanDatabank(1);
  EXPECT_EQ(view.combo.size(), 51u);
  EXPECT_EQ(view.combo.back(), "S50");
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_NE(prompt.boxes[0].find("only the first 51"), std::string::npos);
}

TEST_F(WindowModel, FanDatabankOfBadBytes) {
  struct Case {
    std::string text;
    std::size_t listed;
    const char* why;
  };
  std::string many;
  for (int k = 0; k < 10000; ++k)
    many += "\"in X" + std::to_string(k) + " 1 2 3 4 \"\r\n";
  // The model keeps its initial unit set here, which lists mm lines and passes over in lines. The
  // text with a NUL is given its length of 20, because a string built from the literal alone would
  // end at the NUL.
  const Case kCases[] = {
      {many, 0, "10 000 lines of another unit"},
      {"\"mm BIG " + std::string(1000000, '9') + "\"\r\n", 1, "a 1 MB line"},
      {"mm A 1 2 3 4\r\nmm B 5 6 7 8", 2, "no quotes, no last line end"},
      {std::string("\"mm N\0UL 1 2 3 4 \"\r\n", 20), 1, "NUL bytes"},
      {"\"mm \xff\xfe\xc3 1 2 3 4 \"\r\n", 1, "invalid UTF-8"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    writeFile(fanDatabankPath(), c.text);
    DesignWindowModel m = model();
    m.sb_FanDatabank(1);
    EXPECT_EQ(view.combo.size(), c.listed);
  }
  // The name from the last case is kept byte for byte, without a check that it is valid UTF-8.
  EXPECT_EQ(gsFanDBText[1][0], "\xff\xfe\xc3");
}

TEST_F(WindowModel, FanDatabankAppendsTheCurrentDiameters) {
  DesignWindowModel m = model();
  m.sb_FanDatabank(2);
  EXPECT_FALSE(std::filesystem::exists(fanDatabankPath())) << "the box not ticked";

  // With the box ticked, a missing name stops the save before the file is created.
  view.check1 = 1;
  m.sb_FanDatabank(2);
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0], "KELD|Please input identity string for data.|0");
  EXPECT_FALSE(std::filesystem::exists(fanDatabankPath()));

  view.setText(DesignBox::Text1, 0, "FANSET1");
  const char* fans[] = {"3048", "3353", "3658", "4267"};
  for (int i = 0; i < 4; ++i)
    view.setText(DesignBox::txtDesFanDia, i, fans[i]);
  // Saving twice adds the same line twice: the save appends and does not look for duplicates.
  m.sb_FanDatabank(2);
  m.sb_FanDatabank(2);
  EXPECT_EQ(fileText(fanDatabankPath()),
            "\"mm FANSET1 3048 3353 3658 4267 \"\r\n\"mm FANSET1 3048 3353 3658 4267 \"\r\n");

  prompt.boxes.clear();
  // A quote in the name or a line break in a diameter would break the form of one quoted set per
  // line, so each is refused with a box.
  view.setText(DesignBox::Text1, 0, "BAD\"SET");
  m.sb_FanDatabank(2);
  view.setText(DesignBox::Text1, 0, "OK");
  view.setText(DesignBox::txtDesFanDia, 2, "36\r\n58");
  m.sb_FanDatabank(2);
  EXPECT_EQ(prompt.boxes.size(), 2u);
  // A line takes 35 bytes: opening quote 1, unit 3, name 8, four diameters 20, closing quote 1 and
  // CR LF 2, the blanks included.
  EXPECT_EQ(fileText(fanDatabankPath()).size(), 2 * 35u) << "nothing written";

  // The update goes on after a refused or failed save.
  view.setText(DesignBox::Text1, 0, "");
  prompt.boxes.clear();
  rowCheckCase();
  // The box is still ticked, so the update first tries to save and asks for the missing name; the
  // row check in the second box shows that the screening ran all the same.
  m.sb_InitDesign();
  ASSERT_EQ(prompt.boxes.size(), 2u);
  EXPECT_EQ(prompt.boxes[1].substr(0, 9), "Row Check");
}

TEST(FanDatabankFile, ALinkInItsPlaceIsNotFollowed) {
  platform::test::TestFolder dir;
  const std::string bank = dir.file("FANDB.DAT"), victim = dir.file("elsewhere");
  // The link points to a file that does not exist, so an append that followed it would create that
  // file.
  ASSERT_EQ(::symlink(victim.c_str(), bank.c_str()), 0);
  EXPECT_TRUE(appendFanDatabankLine(bank, "\"mm SET 1 2 3 4 \"\r\n").has_value());
  EXPECT_FALSE(std::filesystem::exists(victim)) << "the append created the link's target";
}

// The installed (shipped) databank in the program folder is listed while the
// user has none of their own; the first save writes the user's copy (in the
// Windows folder) from it, leaves the program folder's as it was, and the
// user's copy is listed from then on.
TEST_F(WindowModel, InstalledExampleSetIsListedInBothUnitsAndStartsTheUsersCopy) {
  namespace fs = std::filesystem;
  fs::copy_file(std::string(KELD_SOURCE_DIR) + "/data/fans/FanDB.dat", shippedFanDatabankPath());
  ASSERT_NE(fanDatabankPath(), shippedFanDatabankPath());
  const std::string text = fileText(shippedFanDatabankPath());
  // Only the first line end is checked. Where no CR LF is found, npos + 1 wraps to 0.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF lines";
  DesignWindowModel m = model();
  for (int unitSet : {1, 2}) {
    SCOPED_TRACE(unitSet);
    m.m_iUnitSet = static_cast<std::int16_t>(unitSet);
    m.sb_FanDatabank(1);
    ASSERT_EQ(view.combo, std::vector<std::string>{"EXAMPLE-10-14FT"});
    // The same name stands for one mm line and one in line, and the unit set decides which of them
    // supplies the diameters.
    const float si[] = {3048, 3353, 3658, 4267}, british[] = {120, 132, 144, 168};
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_EQ(gfFanDBDiameters[k][0], unitSet == 2 ? british[k] : si[k]);
  }

  m.m_iUnitSet = 1;
  view.check1 = 1;
  view.setText(DesignBox::Text1, 0, "MINE");
  const char* fans[] = {"3048", "3353", "3658", "4267"};
  for (int i = 0; i < 4; ++i)
    view.setText(DesignBox::txtDesFanDia, i, fans[i]);
  m.sb_FanDatabank(2);
  EXPECT_EQ(fileText(shippedFanDatabankPath()), text) << "the program folder's copy is left as it was";
  // The user's copy is the whole shipped text followed by the new line, so the example set stays
  // in the list beside MINE.
  EXPECT_EQ(fileText(fanDatabankPath()), text + "\"mm MINE 3048 3353 3658 4267 \"\r\n");
  m.sb_FanDatabank(1);
  EXPECT_EQ(view.combo, (std::vector<std::string>{"EXAMPLE-10-14FT", "MINE"}));
}

// ---- input fields ---------------------------------------------------------------------

TEST_F(WindowModel, KeyFilterOfTheDesignData) {
  struct Key {
    int code;
    bool accepted;
    const char* what;
  };
  const Key kKeys[] = {{'1', true, "one"},         {'2', true, "two"},
                       {'.', true, "a full stop"}, {'5', true, "five"},
                       {8, true, "backspace"},     {'-', false, "a minus sign"},
                       {',', false, "a comma"},    {'e', false, "e"},
                       {' ', false, "a blank"},    {13, false, "Enter"}};
  for (bool fans : {false, true})
    for (const Key& k : kKeys) {
      SCOPED_TRACE(k.what);
      view.calls.clear();
      DesignWindowModel m = model();
      // The handler takes the code by reference and sets it to 0 to swallow a rejected key. Each
      // key gets a new model, so a mark left by an earlier key cannot hide a missing one.
      std::int16_t code = static_cast<std::int16_t>(k.code);
      if (fans)
        m.txtDesFanDia_KeyPress(2, code);
      else
        m.txtDesDataIn_KeyPress(4, code);
      EXPECT_EQ(m.m_bDesignInputChanged, k.accepted);
      EXPECT_EQ(code, k.accepted ? k.code : 0);
      EXPECT_EQ(view.calls,
                k.accepted ? std::vector<std::string>{} : std::vector<std::string>{"beep"});
    }
}

TEST_F(WindowModel, FocusSelectsTheWholeText) {
  view.setText(DesignBox::Text1, 0, "SET 1  ");
  view.setText(DesignBox::txtDesDataIn, 3, "1.15 ");
  // Five bytes of UTF-8 but three characters; the selection below must be 3 long, since it counts
  // characters. Trailing blanks count too, which gives 7 and 5 for the other two.
  view.setText(DesignBox::txtDesFanDia, 1, "\xc3\xa9t\xc3\xa9");
  DesignWindowModel m = model();
  m.Text1_GotFocus();
  m.txtDesDataIn_GotFocus(3);
  m.txtDesFanDia_GotFocus(1);
  EXPECT_EQ(view.calls,
            (std::vector<std::string>{"select 0 0 0 7", "select 1 3 0 5", "select 2 1 0 3"}));
}

TEST_F(WindowModel, ChartEntries) {
  DesignWindowModel m = model();
  // Code 112 is F1. The help number follows the index of the entry, 535 for 0 and 536 for 1, and
  // the last argument makes no difference to it.
  m.txtDcBundle_KeyDown(0, 112, 0);
  m.txtDcBundle_KeyDown(1, 112, 1);
  EXPECT_EQ(steps, (std::vector<std::string>{"help 535", "help 536"}));
  EXPECT_TRUE(view.calls.empty()) << "F1 leaves Apply";
  // Even a key that types nothing, here Shift alone, turns Apply on.
  m.txtDcBundle_KeyDown(1, 16, 0);
  EXPECT_EQ(view.calls, std::vector<std::string>{"Apply on"});

  // The texts before the key: the first key into an empty pair shows nothing.
  view.calls.clear();
  m.txtDcPos_KeyDown(0, '4', 0);
  EXPECT_TRUE(view.calls.empty());
  // Stands for the text the first key left behind. One filled entry of the pair is enough for the
  // next key to show the button.
  view.setText(DesignBox::txtDcPos, 0, "4");
  m.txtDcPos_KeyDown(0, '2', 0);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"Param &Calculate", "Param shown"}));
}

TEST_F(WindowModel, SymmetricalBundles) {
  struct Case {
    int rows, passes;
    bool symmetrical;
  };
  // The larger number must be a multiple of the smaller, whichever it is: 12 rows in 4 passes give
  // 3 rows per pass, and 2 rows in 6 passes give 3 passes per row. Zero and negative counts are
  // refused separately, since 0 and -2 would leave no remainder either.
  const Case kCases[] = {{12, 4, true}, {4, 4, true},  {2, 6, true},  {12, 5, false},
                         {3, 4, false}, {0, 4, false}, {4, 0, false}, {-2, 2, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.rows) + "/" + std::to_string(c.passes));
    EXPECT_EQ(fn_bSymmetricalBundle(static_cast<std::int16_t>(c.rows),
                                    static_cast<std::int16_t>(c.passes)),
              c.symmetrical);
    if (c.symmetrical) continue;
    prompt.boxes.clear();
    steps.clear();
    giDesRows = static_cast<std::int16_t>(c.rows);
    giDesPasses = static_cast<std::int16_t>(c.passes);
    // The refusal must come before any service is called, so that the window is not unloaded and
    // no run starts; steps stays empty.
    model().sb_SimulateDesign(1);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0],
              "ERROR|KELD can only simulate designs with symmetrical bundles.\r\rPlease "
              "ensure that there is an even number of rows per pass.|" +
                  std::to_string(platform::kMbOk | platform::kMbIconStop));
    EXPECT_TRUE(steps.empty());
  }
}

}  // namespace window_model_test
}  // namespace keld::app::design::testing
