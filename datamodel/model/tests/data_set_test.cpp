// The data set: its defaults, the properties with side effects, its events,
// the file operations and the results flags, the routines of later parts.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/file_helpers.h"
#include "datamodel/model/messages.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/storage_line_stream.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "test_support.h"

namespace keld::datamodel {
namespace {

TEST(DataSet, ANewDataSet) {
  DBDataSet ds;
  EXPECT_TRUE(ds.OldResults);
  EXPECT_FALSE(ds.ResultsAvailable);
  EXPECT_FALSE(ds.IgnoreEvents());
  EXPECT_FALSE(ds.NeedPPP());
  EXPECT_EQ(ds.IniFileName(), platform::windowsFolder() + "/NORV.ini");
  EXPECT_NE(gsMessages[7], "");
  // An index outside the range raises DatabaseError at once. Two of these calls are refused for
  // index 0, so 0 is not a usable first index there, while TOLMFittingType takes 100 and 3 without
  // an error.
  EXPECT_THROW(ds.CalculationModes(9), DatabaseError);
  EXPECT_THROW(ds.NumberOf402Cards(0), DatabaseError);
  EXPECT_THROW(ds.NumberOfComponents(16, 1), DatabaseError);
  EXPECT_THROW(ds.CalculationModesDisplayedVal(0), DatabaseError);
  EXPECT_NO_THROW(ds.TOLMFittingType(100, 3));
}

// Setting the name also sets NeedPPP, and the comparison is exact: "WESK" gives false, while
// "wesk" in small letters and the empty name give true. NeedPPP can still be set by itself
// afterwards, and that value holds until the name is set again.
TEST(DataSet, ProgramNameSetsNeedPPP) {
  DBDataSet ds;
  struct Case {
    const char* name;
    bool need;
  } cases[] = {{"WESK", false}, {"wesk", true}, {"KELD", true}, {"", true}};
  for (const Case& c : cases) {
    ds.ProgramName(c.name);
    EXPECT_EQ(ds.NeedPPP(), c.need) << c.name;
  }
  ds.NeedPPP(false);
  EXPECT_FALSE(ds.NeedPPP());
}

// The event comes from a change of value, not from the call: 0 equals the starting value and the
// second 3 equals the first, so neither reaches the handler.
TEST(DataSet, NumberOfStreamsRaisesOnceAndTheHandlerMayChangeIt) {
  DBDataSet ds;
  std::vector<int> seen;
  ds.NumberOfStreamsChanged.connect([&](std::int16_t& n) {
    seen.push_back(n);
    // The handler works on the value about to be kept. It turns 9 into 8, the property then holds
    // 8, and this correction raises no second event, so the list ends with 9.
    if (n == 9) n = 8;
  });
  ds.NumberOfStreams(0);
  ds.NumberOfStreams(3);
  ds.NumberOfStreams(3);
  ds.NumberOfStreams(9);
  EXPECT_EQ(seen, (std::vector<int>{3, 9}));
  EXPECT_EQ(ds.NumberOfStreams(), 8);
}

// The first argument of RaiseProgramSpecificXMLEvent selects the event. Over the selectors 0, 1
// and 2 each of the two handlers runs exactly once.
TEST(DataSet, OtherEventsPassTheirArgumentsByReference) {
  DBDataSet ds;
  int found = 0, prepared = 0;
  ds.ProgramSpecificXMLDataFound.connect([&](XmlElement&) { ++found; });
  ds.PrepareProgramSpecificXMLData.connect([&](XmlDocument&) { ++prepared; });
  int element = 0, document = 0;
  ds.RaiseProgramSpecificXMLEvent(0, &element, &document);
  ds.RaiseProgramSpecificXMLEvent(1, &element, &document);
  ds.RaiseProgramSpecificXMLEvent(2, &element, &document);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(prepared, 1);
  ds.FindSpecialEnumerationIndex.connect(
      [](std::int16_t& item, std::string& text, std::int16_t& value) {
        // The result travels back through the reference: item 3 plus the 4 characters of "abcd"
        // gives 7. The routine's own return value stays 0 and says nothing about the answer.
        value = static_cast<std::int16_t>(item + static_cast<int>(text.size()));
      });
  std::int16_t item = 3, value = 0;
  std::string text = "abcd";
  EXPECT_EQ(ds.RaiseFindSpecialEnumerationIndex(item, text, value), 0);
  EXPECT_EQ(value, 7);
}

TEST(DataSet, NumberOfFuelsNumbersTheEntries) {
  auto ds = testing::fixtureDataSet();
  // Reads one entry back through sb_getInputValue, which fills v and type by reference, and gives
  // its integer.
  auto number = [&](int rec, int index) {
    ItemDataType v;
    std::int16_t type = 0;
    ds->sb_getInputValue(static_cast<std::int16_t>(rec), 1, static_cast<std::int16_t>(index), 0, v,
                         type);
    return v.iIntVal();
  };
  ds->NumberOfFuels(3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(number(161, i), i + 1);
    EXPECT_EQ(number(173, i), i + 1);
  }
  ItemDataType v;
  // 77 replaces the 3 that the first call left at index 2. With 3 still there, a renumbering of
  // that entry would go unnoticed, because it would write 3 again.
  v.iIntVal(77);
  std::int16_t type = 0;
  ds->sb_PutInputValue(161, 1, 2, 0, v, type, idsUser, false, false, false);
  ds->NumberOfFuels(2);
  EXPECT_EQ(number(161, 2), 77) << "entries from index n on are left as they are";
  ds->NumberOfOxidants(2);
  EXPECT_EQ(number(177, 1), 2);
}

// Gives each test an input file and the path of its results file, with the card reader replaced by
// a stub, so that the flags depend on the files' presence, size and times and not on the cards in
// them.
class ResultsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs that run at the same time out of each other's folder.
    folder = ::testing::TempDir() + "/keld_results_" + std::to_string(::getpid());
    platform::makeFolders(folder);
    input = folder + "/case.KDI";
    results = folder + "/case.KDF";
    write(input, "START\n");
    readerWriterSeams().sb_ReadInputCards = [](const std::string&, DBDataSet& ds, QRIStream*) {
      // A cleared error flag is how the reader reports success, and fn_ReadInputFile goes on to
      // the results file only after that.
      ds.ErrorReadingInputFile = false;
    };
  }
  void TearDown() override {
    // The seams are shared by the whole process, so a stub left in place would also serve the
    // tests that run next.
    resetReaderWriterSeams();
    // With an error code passed in, remove_all reports a failure there and does not throw out of
    // TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  static void write(const std::string& path, const std::string& bytes) {
    // The writer returns an error value, so false means success. A failed ASSERT leaves this
    // helper but not the test that called it.
    ASSERT_FALSE(platform::writeFileAtomically(path, bytes));
  }
  static void setTime(const std::string& path, std::time_t seconds) {
    // The two entries are the access and the modification time. The nanoseconds are 0, so two
    // files given the same second compare as equal.
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  std::string folder, input, results;
};

TEST_F(ResultsFiles, TheResultsFileKeepsTheLetterCaseOfTheInput) {
  EXPECT_EQ(resultsExtension("case.KDI"), "KDF");
  EXPECT_EQ(resultsExtension("case.kdi"), "kdf");
  EXPECT_EQ(fn_sFileExtension("/a.b/case"), "b/case");
  EXPECT_EQ(fn_sFileExtension("case."), "");
  EXPECT_EQ(fn_sFileNameNoExt("case."), "case");
  EXPECT_EQ(fn_sFileExtension("case"), "case");
  EXPECT_THROW(fn_sFileNameNoExt("case"), DatabaseError);
}

// Results are available when the file exists and is not empty, whatever its age: with the input at
// 3000 and the results at 2000 they are both available and old. Equal times count as up to date,
// and without usable results OldResults is true.
TEST_F(ResultsFiles, TheFlagsFollowTheFilesAndTheirTimes) {
  DBDataSet ds;
  struct Case {
    const char* why;
    const char* results;  // nullptr: no results file
    std::time_t inputTime, resultsTime;
    bool available, old;
  } cases[] = {
      {"no results file", nullptr, 1000, 0, false, true},
      {"an empty results file", "", 1000, 1000, false, true},
      {"results newer than the input", "%%", 1000, 2000, true, false},
      {"input newer than the results", "%%", 3000, 2000, true, true},
      {"the same time", "%%", 2000, 2000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::remove(results.c_str());
    if (c.results) {
      write(results, c.results);
      // The time is set after the write, because writing would stamp the file with the present
      // time.
      setTime(results, c.resultsTime);
    }
    setTime(input, c.inputTime);
    // The flag starts at the opposite of the expected value, so a call that leaves it alone fails
    // the check. The same is done before the second call, which must reach the same flags without
    // reading the input.
    ds.ResultsAvailable = !c.available;
    ds.fn_ReadInputFile(input, nullptr);
    EXPECT_FALSE(ds.StartingCase);
    EXPECT_EQ(ds.ResultsAvailable, c.available);
    EXPECT_EQ(ds.OldResults, c.old);
    ds.ResultsAvailable = !c.available;
    ds.UpdateResultsAvailableFlags(input);
    EXPECT_EQ(ds.ResultsAvailable, c.available);
    EXPECT_EQ(ds.OldResults, c.old);
  }
}

TEST_F(ResultsFiles, AStreamOrAFailedReadNeverLooksForResults) {
  write(results, "%%");
  setTime(input, 1000);
  // By their times these results would count as available and up to date, as the table of the test
  // above shows. The stream in the first half and the read error in the second must each prevent
  // that.
  setTime(results, 2000);
  platform::Ref<platform::Storage> root;
  ASSERT_EQ(platform::createCompoundFile(folder + "/case.stg",
                                         platform::kStgmCreate | platform::kStgmReadWrite, root),
            platform::S_OK);
  platform::Ref<platform::Stream> raw;
  ASSERT_EQ(root->createStream("NORVIN", platform::kStgmReadWrite, raw), platform::S_OK);
  auto stream = platform::makeRef<StorageLineStream, platform::Dispatch>(raw);
  DBDataSet ds;
  // Starts from false so that the read itself has to set it back to true.
  ds.OldResults = false;
  ds.fn_ReadInputFile(input, stream.get());
  EXPECT_TRUE(ds.OldResults);
  EXPECT_FALSE(ds.ResultsAvailable);
  readerWriterSeams().sb_ReadInputCards = [](const std::string&, DBDataSet& d, QRIStream*) {
    d.ErrorReadingInputFile = true;
  };
  ds.OldResults = false;
  ds.fn_ReadInputFile(input, nullptr);
  EXPECT_TRUE(ds.OldResults);
  EXPECT_FALSE(ds.ResultsAvailable);
}

// Each line is stored with a carriage return and line feed, an empty line as that pair alone, and
// reading takes the pair off again.
TEST(StorageLineStream, LinesGoInByMember7AndComeOutByMember4) {
  platform::Ref<platform::Storage> root;
  std::string path = ::testing::TempDir() + "/keld_lines_" + std::to_string(::getpid()) + ".stg";
  ASSERT_EQ(
      platform::createCompoundFile(path, platform::kStgmCreate | platform::kStgmReadWrite, root),
      platform::S_OK);
  platform::Ref<platform::Stream> raw;
  ASSERT_EQ(root->createStream("NORVIN", platform::kStgmReadWrite, raw), platform::S_OK);
  auto stream = platform::makeRef<StorageLineStream, platform::Dispatch>(raw);
  for (const char* line : {"START KELD6 FIX B SIM0", "", "101A      1.5", "FINISH"})
    EXPECT_TRUE(qriWriteLine(*stream, line));
  std::string bytes;
  ASSERT_EQ(platform::readStreamContents(*raw, bytes), platform::S_OK);
  EXPECT_EQ(bytes, "START KELD6 FIX B SIM0\r\n\r\n101A      1.5\r\nFINISH\r\n");
  platform::Variant none;
  // The writes leave the stream at its end, so it is rewound, by method name through the dispatch
  // interface, before the lines are read.
  ASSERT_EQ(platform::callMethod(stream.get(), "Rewind"), platform::S_OK);
  std::vector<std::string> lines;
  std::string line;
  // qriReadLine returns false at the end of the data, not on an empty line. The second line
  // therefore comes back as "", and the last line end does not produce a fifth line.
  while (qriReadLine(*stream, line))
    lines.push_back(line);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"START KELD6 FIX B SIM0", "", "101A      1.5", "FINISH"}));
  std::remove(path.c_str());
}

TEST(DataSet, LoadDefaultDataSetsTheThermoUnitsAndStartingCase) {
  // The stub stands for the default fill; sb_LoadDefaultData runs it and afterwards leaves 3 in
  // ThermoUnitsSet. It also sets StartingCase, which reading an input file clears.
  readerWriterSeams().sb_InitDefaultData = [](DBDataSet& ds) { ds.UnitsCurrentBlocks(0, 3, 3); };
  DBDataSet ds;
  ds.sb_LoadDefaultData();
  EXPECT_EQ(ds.ThermoUnitsSet, 3);
  EXPECT_TRUE(ds.StartingCase);
  // This test has no fixture whose TearDown would do it, so it restores the seams itself.
  resetReaderWriterSeams();
}

}  // namespace
}  // namespace keld::datamodel
