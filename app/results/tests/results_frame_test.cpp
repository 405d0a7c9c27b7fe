// The frame of the results-file reader: which sections it finds, what a read
// clears, the messages of a failed open or read and of a file of two cases.

#include <filesystem>

#include "app/results/tests/kdf_fixture.h"

namespace keld::app::test {
namespace {

std::string geometry(double tubeLength) {
  return section("%%GEOM", 690, {{3, 1}, {49, tubeLength}, {55, 2}, {57, 1}, {682, 4}});
}

std::string diagnostics(int warnings) {
  return section("%%DIAGNOSTIC", 24, {{2, warnings}}) + " some text of the errors file\n" +
         " %%END DIAGNOSTICS\n";
}

class ResultsFrame : public ResultsCase {};

// A file of the control section alone after a full one: the control values
// are read, every other group of the earlier file is gone, the results are
// available and the texts are built.
TEST_F(ResultsFrame, ControlOnlyFileClearsEverythingElse) {
  read(control(13.1, 2, 3, 1) + diagnostics(4) + geometry(6.0) + section("%%PROC", 180, {{67, 300}}));
  ASSERT_TRUE(gbResultsAvailable);
  ASSERT_TRUE(gbGeomRead);
  ASSERT_FLOAT_EQ(gfTubeLength, 6.0f);
  read(control(13.1, 3, 8, 2));
  EXPECT_TRUE(gbResultsAvailable);
  EXPECT_TRUE(boxes.empty());
  EXPECT_FLOAT_EQ(gfResultsVersion, 13.1f);
  EXPECT_EQ(giResultsUnitSet, 3);
  EXPECT_EQ(giCalcOption, 8);
  EXPECT_EQ(giRunStatus, 2);
  EXPECT_FALSE(gbGeomRead);
  EXPECT_FALSE(gbProcRead[1]);
  EXPECT_EQ(gfTubeLength, 0.0f);
  EXPECT_EQ(gfInletTemp[1], 0.0f);
  EXPECT_EQ(giDiagCounts[1], 0);
  EXPECT_EQ(gsRunTypeText, "Checking option");
  EXPECT_EQ(gsFanTypeNames[2], "Induced");
}

// The file of a case that ended with a fatal error (control, input copy and
// diagnostics) read after a good case leaves nothing of the good case.
TEST_F(ResultsFrame, FatalCaseFileLeavesNoEarlierResults) {
  read(control() + geometry(6.0) + section("%%PROC", 180, {{67, 300}}) +
       section("%%PROC", 180, {{67, 290}}));
  ASSERT_TRUE(gbProcRead[2]);
  read(control(13.1, 1, 9, 0) + " %%INPUT\n START SIMU\n %%END INPUT\n" + diagnostics(0));
  EXPECT_TRUE(gbResultsAvailable);
  EXPECT_FALSE(gbGeomRead);
  EXPECT_FALSE(gbProcRead[1] || gbProcRead[2]);
  EXPECT_EQ(gfInletTemp[1], 0.0f);
  EXPECT_EQ(gfInletTemp[2], 0.0f);
  EXPECT_EQ(giRunStatus, 0);
}

// Sections in another order are read where they stand; a title placed
// before the control section follows the version of the cleared store
// (0: six lines), so lines seven to nine are skipped.
TEST_F(ResultsFrame, SectionsInAnyOrderTitleBeforeControl) {
  read(" %%TITLE\n HEAD\n ITEM\n JOB\n L4\n L5\n L6\n CUST\n LOC\n SERV\n %%END TITLE\n" +
       geometry(7.5) + control(13.1));
  EXPECT_TRUE(gbResultsAvailable);
  EXPECT_FLOAT_EQ(gfTubeLength, 7.5f);
  EXPECT_FLOAT_EQ(gfResultsVersion, 13.1f);
  EXPECT_EQ(gsTitleHeader, " HEAD");
  EXPECT_EQ(gsTitleLines[1], " ITEM");
  EXPECT_EQ(gsTitleLines[2], " JOB");
  EXPECT_EQ(gsTitleLines[3], " L6");
  EXPECT_EQ(gsTitleLines[4], "");
  EXPECT_EQ(gsTitleLines[5], "");
}

// Only the first 80 characters of a line are searched for a key.
TEST_F(ResultsFrame, KeyBeyondColumnEightyIsNotRecognised) {
  read(control() + std::string(80, ' ') + "%%GEOM\n" + record(690, {{49, 6.0}}));
  EXPECT_TRUE(gbResultsAvailable);
  EXPECT_FALSE(gbGeomRead);
  EXPECT_EQ(gfTubeLength, 0.0f);
  read(control() + std::string(74, ' ') + "%%GEOM\n" + record(690, {{49, 6.0}}));
  EXPECT_TRUE(gbGeomRead) << "a key that ends in column 80 is found";
}

// The stream name of a property table is columns 20 to 80 of its header,
// blanks for a header shorter than 20 characters; a property section whose
// reader is not in this build is skipped like a line without a key.
TEST_F(ResultsFrame, PropertyHeaderGivesTheStreamName) {
  read(control() + " %%PROP\n 1 2 3\n");
  EXPECT_TRUE(gbResultsAvailable);
  EXPECT_FALSE(gbStreamTablesRead[1]) << "no property reader installed";
  std::vector<std::string> names;
  propertySectionReaders().sb_ReadPROPSection = [&](ResultsFile&, const std::string& name) {
    names.push_back(name);
  };
  bool cleared = false;
  propertySectionReaders().clear = [&] { cleared = true; };
  read(control() + " %%PROP\n" + " %%PROP  xxxxxxxxxxSTREAM ONE\n");
  EXPECT_TRUE(cleared);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], std::string(61, ' '));
  EXPECT_EQ(names[1], "STREAM ONE" + std::string(51, ' '));
  EXPECT_TRUE(gbStreamTablesRead[1]);
  EXPECT_EQ(giCompositionTableCount, 0);
}

// A file that ends inside the geometry block: the read-failure box with the
// end-of-file code, no results, the file closed.
TEST_F(ResultsFrame, FileEndingInsideGeometryFails) {
  std::string text = control() + geometry(6.0);
  for (int lines = 0; lines < 3; ++lines)  // the last three lines of the block
    text.resize(text.rfind('\n', text.size() - 2) + 1);
  read(text);
  EXPECT_FALSE(gbResultsAvailable);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], readFailure(101));
  EXPECT_EQ(giResultsFileNo, 0);
  EXPECT_FLOAT_EQ(gfResultsVersion, 13.1f) << "what was read before the failure stays";
}

// A file of two cases: the first is read, the repeated-control box names the
// results file's extension, the texts are built and the results stay
// available.
TEST_F(ResultsFrame, TwoCasesReadTheFirst) {
  read(control(13.1, 1, 0) + geometry(6.0) + control(13.1, 2, 3) + geometry(9.0));
  EXPECT_TRUE(gbResultsAvailable);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Multiple Control Sections Found. Please Check .KDF File.");
  EXPECT_EQ(giResultsUnitSet, 1);
  EXPECT_FLOAT_EQ(gfTubeLength, 6.0f);
  EXPECT_EQ(gsRunTypeText, "Tubeside outlet temperature");
  EXPECT_EQ(gsDetQuantityNames[0], "Tubeside Pressure");
  EXPECT_EQ(giResultsFileNo, 0);
}

// No file and an empty file: no message, no results; a folder in the file's
// place cannot be opened.
TEST_F(ResultsFrame, MissingEmptyOrUnopenableFile) {
  sb_ReadResults();
  EXPECT_FALSE(gbResultsAvailable);
  read("");
  EXPECT_FALSE(gbResultsAvailable);
  EXPECT_TRUE(boxes.empty());

  std::filesystem::create_directory(folder.file("dir.KDF"));
  gsResultsFile = folder.file("dir.KDF");
  gbResultsAvailable = true;
  sb_ReadOutputFile();
  EXPECT_FALSE(gbResultsAvailable);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Error Opening Interface File");
}

// The read on demand reads once until the results are marked stale.
TEST_F(ResultsFrame, EnsureReadReadsOnlyWhenStale) {
  writeResults(control(13.1, 2));
  sb_EnsureResultsRead();
  ASSERT_TRUE(gbResultsAvailable);
  writeResults(control(13.1, 3));
  sb_EnsureResultsRead();
  EXPECT_EQ(giResultsUnitSet, 2) << "available results are not read again";
  gbResultsAvailable = false;
  sb_EnsureResultsRead();
  EXPECT_EQ(giResultsUnitSet, 3);
}

}  // namespace
}  // namespace keld::app::test
