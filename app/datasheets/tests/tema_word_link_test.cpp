/*
 * Tests the data sheet document that is filled from the results. TEMAWordOutput loads an
 * OpenDocument template, inserts texts at its named bookmarks, saves the result under the case
 * name in the work folder and hands the path to an opener, while a trace notes insertions and
 * failures. The tests read the written document back and compare bookmark texts. Results and units
 * come from program globals, so these must be set before the call. A RecordingOpener keeps
 * programs from being started; a separate test runs the desktop opener with real child processes.
 */
#include "app/datasheets/tema_word_link.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"
#include "platform/atomic_file.h"
#include "platform/tests/test_folder.h"

namespace keld::app {
namespace tema_word_link_test {

// The bookmark names the data sheet fills, as the bookmark table lists them.
std::set<std::string> tableBookmarks() {
  // cUnits alone is the heading with the name of the unit set; the ones with a suffix label single
  // values.
  std::set<std::string> names = {"cUnits"};
  for (const char* u :
       {"01", "01a", "03", "03a", "05", "07", "07a", "07b", "08", "09", "10", "10a", "10b", "10c", "10d",
        "10e", "10h", "10f", "10g", "10j", "10i", "11", "11a", "11b", "11c", "11d", "11e", "11f", "11g",
        "12", "12a", "12b", "13", "06", "06a", "06b", "15", "15a", "16", "16a", "16b", "16c", "16d", "16e",
        "16f", "16g", "16h", "16i", "16j", "16k", "17", "17a", "20", "20a", "20b", "21", "21a", "26",
        "26a", "27", "28", "28a", "28b", "28d", "28e", "28f", "32", "34", "35", "35a", "35b", "39", "39a",
        "40", "40a"})
    names.insert(std::string("cUnits") + u);
  for (const char* d :
       {"cItem_Number", "cJob_Desc", "cCustomer", "cLocation", "cService", "cSIZE", "cConfiguration",
        "cInduced", "cForced", "cBays_Unit", "cSurface_Unit", "cSurface_Bare", "cArea_Ratio",
        "cHeat_Exchanged", "cMTD", "cHTC_Fins", "cHTC_Service", "cHTC_Clean", "cVap_Ref_Temp1",
        "cVap_Ref_Temp2", "cLiq_Ref_Temp1", "cLiq_Ref_Temp2", "cDew", "cBubble", "cTS_Fluid_Flow",
        "cTS_Vap_In", "cTS_Vap_Out", "cTS_Liq_In", "cTS_Liq_Out", "cTS_Non_Cond", "cTS_Non_Cond_In",
        "cTS_Non_Cond_Out", "cTS_Water", "cTS_Water_In", "cTS_Water_Out", "cTS_Condensed", "cVap_Sp_Heat1",
        "cVap_Sp_Heat2", "cLiq_Sp_Heat1", "cLiq_Sp_Heat2", "cVap_Vis1", "cVap_Vis2", "cLiq_Vis1",
        "cLiq_Vis2", "cVap_Cond1", "cVap_Cond2", "cLiq_Cond1", "cLiq_Cond2", "cVap_Density1",
        "cVap_Density2", "cLiq_Density1", "cLiq_Density2", "cLatent_Heat1", "cLatent_Heat2",
        "cTS_Temp_In", "cTS_Temp_Out", "cTS_Press_In", "cTS_Press_Out", "cTS_Vel_In", "cTS_Vel_Out",
        "cMol_Wt", "cTS_Pd_Allow", "cTS_Pd_Calc", "cTS_Foul", "cXS_Fluid_Flow", "cAltitude",
        "cXS_Vol_Flow_Fan", "cXS_Vol_Flow_Unit", "cXS_Temp_In", "cXS_Temp_Out", "cXS_Min_Amb_Temp",
        "cFan_Air_Temp", "cFan_St_Press", "cXS_Face_Vel", "cXS_Face_Vel_Std", "cXS_Mass_Flux",
        "cHeader_Type", "cTube_Material", "cBundle_Size", "cBay_Size", "cBundle_Bay", "cNo_Rows",
        "cNo_Passes", "cTube_OD", "cTube_ID", "cTube_Wall_Thk", "cBundle_Type", "cTube_Slope",
        "cTube_Slope1", "cTubes_Bundle", "cTube_Len", "cPitch_Trans", "cPitch_Long", "cPitch_Tube",
        "cPitch_Angle", "cFin_Type", "cNo_In_Nozz", "cIn_Nozz_Dia", "cFin_Material", "cNo_Out_Nozz",
        "cOut_Nozz_Dia", "cFin_OD", "cFin_Thick", "cFin_Freq", "cFan_Speed", "cFan_Bay", "cFan_Dia",
        "cFan_Power_Sum", "cFan_Power_Win", "cBundle_Weight_Dry", "cBundles_Weight_Dry",
        "cBundles_Weight_Wet", "cLouvres", "cSteam_Coil", "cFluid_Name"})
    names.insert(d);
  for (int p = 1; p <= 16; ++p) {
    names.insert("cPass" + std::to_string(p));
    names.insert("cTubes_Pass" + std::to_string(p));
    names.insert("cPass_No" + std::to_string(p));
  }
  return names;
}

class RecordingOpener : public SheetDocumentOpener {
 public:
  std::vector<std::string> opened;
  std::string failure;  // the reason an open fails, empty: it opens
  bool open(const std::string& path, const std::string&, std::string& error) override {
    opened.push_back(path);
    error = failure;
    return failure.empty();
  }
};

// The unit bookmarks of the table that stand beside no value of their
// quantity on the shipped sheet (its rows hold in and out on one line), so
// the template leaves them out; their insertions fail alone.
const std::set<std::string> kUnitsBesideNoValue = {
    "cUnits10i", "cUnits28e", "cUnits28f", "cUnits16h", "cUnits16i", "cUnits16j", "cUnits16k",
    "cUnits11g", "cUnits12a", "cUnits12b", "cUnits06a", "cUnits06b", "cUnits35a", "cUnits35b"};

// The sheet's own rows beyond the table: the inlet and outlet properties the
// API sheet shows, their units, and the tube slope's unit.
std::set<std::string> inletOutletBookmarks() {
  // Nine unit names, then an inlet and an outlet name for eight properties, 25 in all.
  std::set<std::string> names = {"cUnits03c", "cUnits03d", "cUnits15b", "cUnits15c", "cUnits21b",
                                 "cUnits21c", "cUnits17b", "cUnits17c", "cUnitsSlope"};
  for (const char* p : {"cLiq_Density", "cVap_Density", "cLiq_Sp_Heat", "cVap_Sp_Heat", "cLiq_Vis",
                        "cVap_Vis", "cLiq_Cond", "cVap_Cond"}) {
    names.insert(std::string(p) + "_In");
    names.insert(std::string(p) + "_Out");
  }
  return names;
}

// The context points at the opener and the trace of the fixture, so a test reads there what the
// output did. The results are globals and are cleared before and after, because a leftover value
// would fill bookmarks in the next test.
class WordSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    clearResultsStore();
    sb_InitUnitTables();
    context.gsDataSheetTemplate = KELD_SHEET_TEMPLATE;
    context.sWorkFolder = folder.path();
    context.sCaseName = "case";
    context.opener = &opener;
    context.trace = &trace;
  }
  void TearDown() override { clearResultsStore(); }
  OdfSheetDocument readBack(const std::string& path) {
    OdfSheetDocument d;
    // EXPECT is used because ASSERT needs a function that returns void; a file that cannot be read
    // goes on as empty bytes and fails the load check too.
    std::optional<std::string> bytes = platform::readWholeFile(path, 1 << 30);
    EXPECT_TRUE(bytes.has_value());
    EXPECT_EQ(d.load(bytes.value_or("")), std::nullopt);
    return d;
  }
  platform::test::TestFolder folder;
  RecordingOpener opener;
  std::vector<std::string> trace;
  TEMAWordContext context;
};

TEST_F(WordSheet, TheTemplateCarriesTheTablesBookmarks) {
  OdfSheetDocument d;
  ASSERT_EQ(d.load(*platform::readWholeFile(KELD_SHEET_TEMPLATE, 1 << 30)), std::nullopt);
  std::set<std::string> names;
  for (const std::string& n : d.bookmarkNames()) names.insert(n);
  // The comparison goes both ways: a bookmark missing from the template fails, and so does an
  // extra one. The 14 unit names without a value are taken out; 25 inlet and outlet names and 38
  // numbered comments are added.
  std::set<std::string> expected = tableBookmarks();
  for (const std::string& n : kUnitsBesideNoValue) expected.erase(n);
  for (const std::string& n : inletOutletBookmarks()) expected.insert(n);
  for (int n = 1; n <= 38; ++n) expected.insert(std::string("cComment") + (n < 10 ? "0" : "") + std::to_string(n));
  EXPECT_EQ(names, expected);
}

TEST_F(WordSheet, FilledFromTheResultsAndReadBack) {
  const std::string before = *platform::readWholeFile(KELD_SHEET_TEMPLATE, 1 << 30);
  giResultsUnitSet = 1;
  gfTubeOD[0] = 0.0254f;
  gfTubeID[0] = 0.02f;
  gfFoulingCoeff[1] = 1;
  // The sheet shows the resistance times inside over outside diameter, so the factor 0.0254 / 0.02
  // set here cancels and cTS_Foul reads .0001760.
  gfFoulingResistance[1] = 1.76E-4f * 0.0254f / 0.02f;
  giDraughtType = 3;
  // Pass 2 keeps 0 tubes and is skipped, but pass 3 keeps its own number and bookmark.
  giTubesPerPass[1] = 20;
  giTubesPerPass[3] = 22;
  gfInletTemp[1] = 373.15f;
  // Draught type 3 picks the last of the four names, counting from 0, and fills neither cInduced
  // nor cForced.
  gsFanTypeNames = {"Forced", "Forced", "Induced", "No Fans"};
  SheetLayout layout;
  // Field 1 is an input field and 3 the closing entry. The side file counts all fields, the
  // comment bookmarks count free texts alone, so side index 2 ends up in cComment02.
  layout.gtSheetFields.resize(4);
  layout.gtSheetFields[0].iRecord = 0;
  layout.gtSheetFields[1].iRecord = 2;
  layout.gtSheetFields[2].iRecord = 0;
  layout.giSheetFieldMax = 3;
  context.layout = &layout;
  context.sSideFilePath = folder.file("case.KDS");
  ASSERT_EQ(platform::writeFileAtomically(context.sSideFilePath, "2,\"second remark\"\r\n0,\"first\"\r\n"),
            std::nullopt);
  // Takes the first output name beforehand, so the output has to choose another and leave this
  // file's bytes alone.
  std::filesystem::copy_file(KELD_SHEET_TEMPLATE, folder.file("case data sheet.odt"));
  const std::string older = *platform::readWholeFile(folder.file("case data sheet.odt"), 1 << 30);

  TEMAWordLink link;
  std::optional<std::string> path = link.TEMAWordOutput(context);
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, folder.file("case data sheet (2).odt")) << "the first name not taken";
  EXPECT_EQ(*platform::readWholeFile(folder.file("case data sheet.odt"), 1 << 30), older) << "never over another file";
  EXPECT_EQ(context.sOpenError, "");
  EXPECT_EQ(opener.opened, std::vector<std::string>{*path});
  EXPECT_EQ(*platform::readWholeFile(KELD_SHEET_TEMPLATE, 1 << 30), before)
      << "the template is never written";

  OdfSheetDocument d = readBack(*path);
  EXPECT_EQ(d.bookmarkText("cUnits"), "(SI UNITS)");
  // cUnits10i takes its three insertions in order; the sheet has no row for it.
  const std::vector<std::string> tenI = {"Error 8: cUnits10i m", "Error 8: cUnits10i  / ",
                                         "Error 8: cUnits10i mm"};
  // The search goes on from the last match, which proves the order and not just the presence.
  // After a miss it starts at the end and finds nothing, so the later lines fail as well.
  auto at = trace.begin();
  for (const std::string& line : tenI) {
    at = std::find(at, trace.end(), line);
    EXPECT_NE(at, trace.end()) << line;
  }
  EXPECT_EQ(d.bookmarkText("cUnitsSlope"), "mm/m");
  EXPECT_EQ(d.bookmarkText("cTube_OD"), "25.4");
  EXPECT_EQ(d.bookmarkText("cTS_Foul"), ".0001760");
  EXPECT_EQ(d.bookmarkText("cConfiguration"), "No Fans");
  EXPECT_EQ(d.bookmarkText("cInduced"), "");
  EXPECT_EQ(d.bookmarkText("cForced"), "");
  EXPECT_EQ(d.bookmarkText("cTube_Slope"), " 0");
  EXPECT_EQ(d.bookmarkText("cTube_Slope1"), " 0");
  EXPECT_EQ(d.bookmarkText("cTS_Temp_In"), "100.");
  EXPECT_EQ(d.bookmarkText("cTS_Temp_Out"), "") << "0 K is no temperature to show";
  EXPECT_EQ(d.bookmarkText("cPass1"), "Pass 1");
  EXPECT_EQ(d.bookmarkText("cPass2"), "") << "a pass without tubes is skipped";
  EXPECT_EQ(d.bookmarkText("cPass3"), "Pass 3");
  EXPECT_EQ(d.bookmarkText("cTubes_Pass3"), " 22");
  EXPECT_EQ(d.bookmarkText("cComment01"), "first");
  EXPECT_EQ(d.bookmarkText("cComment02"), "second remark");
  // An insertion that works is traced as name and text without a gap; a failed one starts with
  // "Error 8: " and has a blank between them.
  EXPECT_NE(std::find(trace.begin(), trace.end(), "cTube_OD25.4"), trace.end());
}

TEST_F(WordSheet, BritishUnitsAndTheSlope) {
  giResultsUnitSet = 2;
  // 2 degrees: the tangent is 0.0349, and times 12 inches per foot that gives 0.419.
  gfTubeInclination = 2.0f;
  TEMAWordLink link;
  std::optional<std::string> path = link.TEMAWordOutput(context);
  ASSERT_TRUE(path.has_value());
  OdfSheetDocument d = readBack(*path);
  EXPECT_EQ(d.bookmarkText("cUnits"), "(BRITISH/US UNITS)");
  EXPECT_EQ(d.bookmarkText("cTube_Slope1"), " .419");
  // The link lets go of its document when the output returns, so a later write has no target and
  // returns false.
  EXPECT_FALSE(link.WriteDataToBookmark("cUnits", "late")) << "no document once the output has returned";
  EXPECT_EQ(d.bookmarkText("cUnitsSlope"), "in/ft");
}

// A document the opener cannot open is written all the same, and the
// reason is kept for the program to say; a folder where no file can be
// made is the error exit.
TEST_F(WordSheet, AFailedOpenIsToldAndAnUnwritableFolderWritesNothing) {
  opener.failure = "xdg-open could not open it (exit code 3)";
  TEMAWordLink link;
  std::optional<std::string> path = link.TEMAWordOutput(context);
  ASSERT_TRUE(path.has_value());
  // The file is saved before it is opened, so a failed open loses nothing but the view: the path
  // is still returned and the reason is in sOpenError.
  EXPECT_TRUE(std::filesystem::exists(*path));
  EXPECT_EQ(context.sOpenError, opener.failure);
  context.sWorkFolder = folder.file("missing/folder");
  EXPECT_EQ(link.TEMAWordOutput(context), std::nullopt);
}

// The children of this process: their ids and whether they have ended and
// not been reaped.
struct Child {
  int pid = 0;
  bool zombie = false;
};
std::vector<Child> children() {
  std::vector<Child> found;
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::optional<std::string> stat = platform::readWholeFile(e.path().string() + "/stat", 1 << 30);
    // A process may end between the listing and this read.
    if (!stat) continue;
    // The program name stands in parentheses and may itself hold blanks or a closing parenthesis,
    // so the state and the parent id are read from behind the last one.
    const std::size_t close = stat->rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(stat->c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == ::getpid())
      found.push_back({std::stoi(name), state == 'Z'});
  }
  return found;
}
int zombieChildren() {
  int zombies = 0;
  for (const Child& c : children()) zombies += c.zombie ? 1 : 0;
  return zombies;
}

// The desktop opener: a program that fails is reported, one that succeeds
// or runs on is reaped, and none stays behind as a zombie.
TEST_F(WordSheet, TheDesktopOpenerReportsFailuresAndReapsItsChild) {
  // The later counts cover all children of the test process, so it must start with no zombie.
  ASSERT_EQ(zombieChildren(), 0);
  DesktopSheetOpener desktop;
  std::string error;
  const std::string document = folder.file("sheet.odt");
  ASSERT_EQ(platform::writeFileAtomically(document, "x"), std::nullopt);
  const std::string failing = folder.file("fails.sh");
  const std::string lasting = folder.file("lasts.sh");
  ASSERT_EQ(platform::writeFileAtomically(failing, "#!/bin/sh\nexit 3\n"), std::nullopt);
  const std::string ended = folder.file("ended");
  // Three seconds have to outlast the time open watches its child; the file touched at the end
  // tells the test that the script has run through.
  ASSERT_EQ(platform::writeFileAtomically(lasting, "#!/bin/sh\nsleep 3\ntouch '" + ended + "'\n"),
            std::nullopt);
  // The scripts are started as programs, which needs the execute permission.
  std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
  std::filesystem::permissions(lasting, std::filesystem::perms::owner_all);

  EXPECT_FALSE(desktop.open(document, failing, error));
  EXPECT_NE(error.find("exit code 3"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(desktop.open(document, folder.file("no such program"), error));
  EXPECT_NE(error.find("could not be started"), std::string::npos) << error;
  // A child that ends with 0 is a success, and so is one still running when the watch ends; in the
  // second case open returns while its child lives on.
  EXPECT_TRUE(desktop.open(document, "/bin/true", error));
  EXPECT_TRUE(desktop.open(document, lasting, error)) << "still running after the watch: opened";
  EXPECT_EQ(zombieChildren(), 0);
  const std::vector<Child> running = children();
  ASSERT_EQ(running.size(), 1u) << "the lasting opener";
  // Once the lasting opener has ended, it is reaped: its process is gone.
  const auto waitFor = [](const std::function<bool()>& done) {
    // Asks every 50 ms for about 20 s. The last call decides, so a condition that comes true just
    // at the limit still counts.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return done();
  };
  ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(ended); }));
  // An ended child keeps its /proc entry until its parent has waited for it, so the entry going
  // away proves that it was reaped. The wait for the ended file comes first, as the script runs
  // for 3 seconds.
  const std::string proc = "/proc/" + std::to_string(running[0].pid);
  EXPECT_TRUE(waitFor([&] { return !std::filesystem::exists(proc); }))
      << "the opener's child is reaped when it ends";
}

TEST_F(WordSheet, BadTemplates) {
  auto package = [](const std::string& content) {
    return writeStoredZip({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", content}});
  };
  struct Case {
    const char* why;
    std::string bytes;
    const char* error;
  };
  const Case kCases[] = {
      {"not a zip", "plain text, no archive", "the file is no zip archive"},
      {"no content.xml", writeStoredZip({{"mimetype", "x"}}), "the document holds no content.xml"},
      {"content.xml that is not XML", package("<a><b></a>"), "content.xml is not XML"},
      {"a bookmark twice",
       package("<r xmlns:text=\"t\"><text:bookmark text:name=\"cTube_OD\"/><text:bookmark text:name=\"cTube_OD\"/></r>"),
       "content.xml holds the bookmark cTube_OD twice"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    OdfSheetDocument d;
    std::optional<std::string> error = d.load(c.bytes);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->substr(0, std::string(c.error).size()), c.error);
    // The distance from the start of the table numbers the files; it works because c is a
    // reference into kCases.
    const std::string path = folder.file(std::string("bad-") + std::to_string(&c - kCases) + ".ott");
    ASSERT_EQ(platform::writeFileAtomically(path, c.bytes), std::nullopt);
    context.gsDataSheetTemplate = path;
    TEMAWordLink link;
    // The same bytes go through the whole output as a template: it has to stop before a document
    // is written or opened.
    EXPECT_EQ(link.TEMAWordOutput(context), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder.file("case data sheet.odt"))) << "no document written";
    EXPECT_TRUE(opener.opened.empty());
  }
}

TEST_F(WordSheet, ATemplateLackingBookmarksIsFilledWithTheRest) {
  const std::string path = folder.file("small.ott");
  // A template with the single bookmark cUnits: insertions at other names fail one by one and are
  // traced, and the document is written all the same.
  ASSERT_EQ(platform::writeFileAtomically(
                path, writeStoredZip({{"mimetype", "application/vnd.oasis.opendocument.text-template"},
                                      {"content.xml",
                                       "<r xmlns:text=\"t\"><text:p><text:bookmark-start text:name=\"cUnits\"/>"
                                       "<text:bookmark-end text:name=\"cUnits\"/></text:p></r>"}})),
            std::nullopt);
  context.gsDataSheetTemplate = path;
  giResultsUnitSet = 1;
  gfTubeOD[0] = 0.0254f;
  TEMAWordLink link;
  std::optional<std::string> written = link.TEMAWordOutput(context);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(readBack(*written).bookmarkText("cUnits"), "(SI UNITS)");
  EXPECT_NE(std::find(trace.begin(), trace.end(), "Error 8: cTube_OD 25.4"), trace.end());
  // A zip entry starts with a 30 byte header followed by its name, so this proves that mimetype is
  // the first entry of the package.
  EXPECT_EQ(platform::readWholeFile(*written, 1 << 30)->substr(30, 8), "mimetype");
  EXPECT_NE(
      platform::readWholeFile(*written, 1 << 30)->find("application/vnd.oasis.opendocument.text"),
      std::string::npos);
}

TEST_F(WordSheet, PointBookmarksTakeTheirTextsInOrder) {
  OdfSheetDocument d;
  ASSERT_EQ(d.load(writeStoredZip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                                   {"content.xml", "<r xmlns:text=\"t\"><text:p>a<text:bookmark text:name=\"x\"/>b</text:p></r>"}})),
            std::nullopt);
  // A point bookmark encloses no text, so the document has to keep track of what was put there:
  // the second text goes behind the first, giving 12 and not 21. An unknown name returns false.
  EXPECT_TRUE(d.insertAfter("x", "1"));
  EXPECT_TRUE(d.insertAfter("x", "2"));
  EXPECT_FALSE(d.insertAfter("y", "3"));
  EXPECT_EQ(d.bookmarkText("x"), "12");
  OdfSheetDocument back;
  ASSERT_EQ(back.load(d.packageBytes()), std::nullopt);
  EXPECT_EQ(back.bookmarkNames(), std::vector<std::string>{"x"});
}

}  // namespace tema_word_link_test
}  // namespace keld::app
