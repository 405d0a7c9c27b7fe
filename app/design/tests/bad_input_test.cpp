// Bad input, one table: damaged design data files, fan databanks of odd
// bytes, design results and curves the screening cannot use, counts and
// sizes of zero, and a bundle width far out of scale. Each ends with a clear
// message or the calculation error the window reports, loses nothing and
// leaves every result finite; the sanitizer build checks that nothing
// outside a table is touched.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "app/design/aadsgscr.h"
#include "app/design/bbdsgscr.h"
#include "app/design/design_data_file.h"
#include "app/design/design_window_model.h"
#include "app/design/fan_databank.h"
#include "app/design/other_des_calcs.h"
#include "app/design/tests/design_fixture.h"
#include "app/design/tests/recording_view.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "platform/tests/test_folder.h"

namespace keld::app::design::testing {
namespace bad_input_test {

// Selects which part of the program a case is run through, and so which outcome is checked.
enum class Stage { DesignDataFile, FanDatabank, Screening, Checks };

// The set function either writes a damaged file into the case's folder or spoils one global; the
// latter kind ignores the folder.
struct BadInput {
  const char* what;
  Stage stage;
  std::function<void(const std::string& folder)> set;
};

// Binary mode keeps line ends and NUL bytes as given. The temporary stream closes at the end of
// the statement, so the file is complete before a reader opens it.
void file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
// Only entries 0 and 9 take the given value; the others keep their defaults, so a bad number sits
// among good ones.
std::string values(float first) {
  DesignData d = kDesignDataDefaults;
  d[0] = first;
  d[9] = first;
  return encodeDesignData(d);
}
std::string repeated(const std::string& line, int n) {
  std::string text;
  for (int k = 0; k < n; ++k)
    text += line;
  return text;
}

// The entries 0 bytes, 43 bytes and 1 000 000 bytes surround the proper size of 44, which is
// eleven 4-byte floats: one file is empty, one ends a byte short and one has a long tail.
const BadInput kBadInput[] = {
    {"a design data file of 0 bytes", Stage::DesignDataFile,
     [](const std::string& f) { file(f + "/case.k5d", ""); }},
    {"one of 43 bytes", Stage::DesignDataFile,
     [](const std::string& f) { file(f + "/case.k5d", values(2.0f).substr(0, 43)); }},
    {"one of 1 000 000 bytes", Stage::DesignDataFile,
     [](const std::string& f) {
       file(f + "/case.k5d", values(2.0f) + std::string(1000000 - 44, '\xff'));
     }},
    {"NaN", Stage::DesignDataFile,
     [](const std::string& f) { file(f + "/case.k5d", values(std::nanf(""))); }},
    {"infinity", Stage::DesignDataFile,
     [](const std::string& f) { file(f + "/case.k5d", values(INFINITY)); }},
    {"-1", Stage::DesignDataFile,
     [](const std::string& f) { file(f + "/case.k5d", values(-1.0f)); }},
    {"a fan databank of 10 000 lines", Stage::FanDatabank,
     [](const std::string& f) {
       // Many more lines than a normal list would hold; the check below is that the combo box
       // stays within kFanDBEntries.
       file(f + "/FanDB.dat", repeated("\"mm S 1 2 3 4 \"\r\n", 10000));
     }},
    {"a 1 MB line", Stage::FanDatabank,
     [](const std::string& f) {
       file(f + "/FanDB.dat", "\"mm " + std::string(1000000, 'X') + "\"\r\n");
     }},
    {"no quotes", Stage::FanDatabank,
     [](const std::string& f) { file(f + "/FanDB.dat", "mm A 1 2 3 4\r\n"); }},
    {"NUL bytes", Stage::FanDatabank,
     [](const std::string& f) {
       // The explicit length is needed because a string built from the bare literal would end at
       // the first NUL.
       file(f + "/FanDB.dat", std::string("\"mm \0\0 1\0 2 \"\r\n\0", 17));
     }},
    {"invalid UTF-8", Stage::FanDatabank,
     [](const std::string& f) {
       file(f + "/FanDB.dat", "\"mm \xc0\xaf\xed\xa0\x80 1 2 3 4 \"\r\n");
     }},
    {"a pressure-drop factor of 0", Stage::Screening,
     [](const std::string&) { gfDesignValue2 = 0; }},
    {"a coefficient factor of 0", Stage::Screening, [](const std::string&) { gfDesignValue3 = 0; }},
    {"a pressure-drop exponent of 0", Stage::Screening,
     [](const std::string&) { gfDesignValue9 = 0; }},
    {"a coefficient exponent of 0", Stage::Screening,
     [](const std::string&) { gfDesignValue10 = 0; }},
    {"a tube-side density of 0", Stage::Screening, [](const std::string&) { gfDesignValue13 = 0; }},
    {"a curve of 0 points", Stage::Screening, [](const std::string&) { giHeatCurvePoints[1] = 0; }},
    {"a curve of 1 point", Stage::Screening, [](const std::string&) { giHeatCurvePoints[1] = 1; }},
    {"a curve of 151 points", Stage::Screening,
     [](const std::string&) { giHeatCurvePoints[1] = 151; }},
    {"0 rows", Stage::Screening, [](const std::string&) { giDesRows = 0; }},
    {"0 passes", Stage::Screening, [](const std::string&) { giDesPasses = 0; }},
    {"a pitch of 0", Stage::Screening, [](const std::string&) { gfDesTubePitch = 0; }},
    {"a fan diameter of 0", Stage::Checks, [](const std::string&) { gfFanDia[1] = 0; }},
    {"a coverage of 0", Stage::Checks, [](const std::string&) { gfMaxFanCoverage = 0; }},
    {"0 rows at the checks", Stage::Checks, [](const std::string&) { giDesRows = 0; }},
    {"a maximum bundle width of 1E6 m", Stage::Checks,
     [](const std::string&) { gfMaxBundleWidth = 1e6f; }},
};

class BadInputTable : public DesignTest {};

TEST_F(BadInputTable, EachEndsWithAMessageOrTheCalculationError) {
  for (const BadInput& c : kBadInput) {
    SCOPED_TRACE(c.what);
    // All cases share the process's globals, so each starts from a reset; otherwise the damage of
    // one would decide the result of the next.
    resetDesignGlobals();
    clearResultsStore();
    // The screening stage counts boxes, so those of earlier cases must be gone.
    prompt.boxes.clear();
    // A new folder for each case keeps a file written by one from being read by another.
    platform::test::TestFolder folder;
    gsProgramName = "KELD";
    gsProgramFolder = folder.path();
    gsCaseStem = folder.file("case");
    RecordingView view;
    DesignWindowModel window(view, DesignServices{});
    // The sound case is loaded first and then spoiled in one place; in the other order loading
    // could overwrite the defect.
    glycolCase();
    c.set(folder.path());
    switch (c.stage) {
    case Stage::DesignDataFile: {
      window.sb_ReadDesignDataFile();
      // These eleven values are the ones the data file feeds. Testing for finite as well as
      // positive matters because infinity is greater than 0.
      for (float v : {gfMaxBundleWidth, gfMinBundleWidth, gfSideFrameWidth, gfFanDiaAllowance,
                      gfCutOffAreaRatio, gfMaxFanCoverage, gfMinFanCoverage, gfFanDia[0],
                      gfFanDia[1], gfFanDia[2], gfFanDia[3]})
        EXPECT_TRUE(std::isfinite(v) && v > 0.0f);
      EXPECT_TRUE(prompt.boxes.empty()) << "the reader reports nothing";
      break;
    }
    case Stage::FanDatabank:
      window.sb_FanDatabank(1);
      // The combo box must not outgrow the table behind it, whatever the file contains.
      EXPECT_LE(view.combo.size(), static_cast<std::size_t>(kFanDBEntries));
      for (float d : gfFanDBDiameters[0])
        EXPECT_TRUE(std::isfinite(d));
      break;
    case Stage::Screening:
      window.sb_InitDesign();
      // A failing procedure lets the enumeration go on: its own check may
      // speak before the error is reported.
      ASSERT_GE(prompt.boxes.size(), 1u);
      // A failed ASSERT leaves the whole test, so the cases after it do not run, while a failed
      // EXPECT lets the loop go on.
      ASSERT_LE(prompt.boxes.size(), 2u);
      // rfind with position 0 matches only at the start of the text, so the box title decides and
      // the message wording may change.
      for (const std::string& box : prompt.boxes)
        EXPECT_TRUE(box.rfind("Error in Run|", 0) == 0 || box.rfind("Row Check|", 0) == 0 ||
                    box.rfind("Check for designs|", 0) == 0)
            << box;
      EXPECT_FALSE(gbDesignCalcError) << "reported and cleared";
      // Results must stay finite even though the run failed, since a NaN or infinity here would
      // reach the design chart.
      for (std::size_t i = 0; i < kCandidates; ++i)
        EXPECT_TRUE(std::isfinite(gdCandWidth[i]) && std::isfinite(gdCandTubeLength[i]) &&
                    std::isfinite(gdCandWidthMaxDp[i]) && std::isfinite(gfCandFFactor[i]));
      EXPECT_TRUE(std::isfinite(gdWidthMinVelocity) && std::isfinite(gdWidthMaxVelocity));
      break;
    case Stage::Checks:
      defaultPoint();
      // Applied a second time so that the defect holds whatever defaultPoint has written.
      c.set(folder.path());
      sb_CheckBaysAndBundles();
      // The selected point is worked out only when the checks let it through, as it needs the
      // first alternative design.
      if (giDesignStatus == 2 && !gbDesignCalcError) sb_SelectedDesignResults();
      // Either ending is accepted: the calculation error, or a check that stopped the design with
      // status 1.
      EXPECT_TRUE(gbDesignCalcError || giDesignStatus == 1);
      for (float v : {gfSelPressDrop, gfSelArea, gfSelTubeHtc, gfSelOverallHtc, gfSelWidthRatio})
        EXPECT_TRUE(std::isfinite(v));
      break;
    }
  }
  // The last folder no longer exists at this point, so the globals must not go on naming it for
  // later tests.
  gsCaseStem.clear();
  gsProgramFolder.clear();
}

}  // namespace bad_input_test
}  // namespace keld::app::design::testing
