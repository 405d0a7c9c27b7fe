/*
 * Checks the message table and the boxes shown from it. The fixture sets the globals that the
 * texts name and then fills gsMessages; ShowMessage turns an entry and a style into a box, which
 * ScriptedPrompt records and answers with the next scripted reply. Some entries are fixed when the
 * table is filled and others are composed again when shown, so a test changing a global must know
 * which kind it deals with.
 */
#include "app/util/language.h"

#include <stdexcept>

#include "app/util/program_state.h"
#include "app/util/tests/app_test_support.h"
#include "platform/ui.h"

namespace keld::app {
namespace {

using testing::ProgramTest;
using testing::ScriptedPrompt;

// The order in SetUp matters: the base class resets the program state first, then the globals are
// set, and the texts are loaded last because they take in those values. The base class's TearDown
// resets the state again for the next test.
class MessageTable : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    gsProgramFolder = "/opt/keld";
    gsUserINI = "/home/u/.config/keld/KELD.ini";
    gcolEngines = {{"KELD", "KELD1310"}};
    LoadMessageTexts();
  }
};

// The box of each style: buttons and icon, title word, and the replies a
// user can give.
TEST_F(MessageTable, EachStyleShowsItsBoxAndReturnsTheReply) {
  struct StyleCase {
    std::int16_t style;
    int flags;
    const char* title;
    int reply;
  };
  const StyleCase kStyles[] = {
      {0, platform::kMbOk | platform::kMbIconInformation, "KELD Warning Message  4", 1},
      {1, platform::kMbOkCancel, "KELD Warning Message  4", 2},
      {3, platform::kMbYesNoCancel | platform::kMbIconQuestion, "KELD Warning Message  4", 6},
      {3, platform::kMbYesNoCancel | platform::kMbIconQuestion, "KELD Warning Message  4", 7},
      {3, platform::kMbYesNoCancel | platform::kMbIconQuestion, "KELD Warning Message  4", 2},
      {4, platform::kMbYesNo | platform::kMbIconQuestion, "KELD Warning Message  4", 7},
      {16, platform::kMbOk | platform::kMbIconStop, "KELD Error Message  4", 1},
      {48, platform::kMbOk | platform::kMbIconExclamation, "KELD Warning Message  4", 1},
  };
  // Style 3 appears three times to pass through each of its replies, 6, 7 and 2, unchanged. Only
  // style 16 is titled as an error; the other styles listed say "Warning".
  for (const StyleCase& c : kStyles) {
    SCOPED_TRACE(c.style);
    ScriptedPrompt prompt({c.reply});
    EXPECT_EQ(ShowMessage(4, c.style), c.reply);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].flags, c.flags);
    EXPECT_EQ(prompt.boxes[0].title, c.title);
    EXPECT_EQ(prompt.boxes[0].text,
              "The current input file has been changed.\rDo you want to save the changes?");
  }
}

TEST_F(MessageTable, OtherStylesShowNothingAndAnswerZero) {
  ScriptedPrompt prompt;  // any box fails the test
  // Styles next to valid ones, such as 2 and 5, must not fall through to a neighbour's box.
  for (std::int16_t style : {2, 5, 32, 64, -1})
    EXPECT_EQ(ShowMessage(4, style), 0);
}

TEST_F(MessageTable, NumbersOutsideTheTableFailWithoutABox) {
  ScriptedPrompt prompt;
  // Entry 90 is the last one, so 91 is the first number past the end.
  EXPECT_THROW(ShowMessage(91, 0), std::out_of_range);
  EXPECT_THROW(ShowMessage(-1, 0), std::out_of_range);
}

TEST_F(MessageTable, ErrorEightyFiveIsTitledWithTheNumberAfterTwoBlanks) {
  ScriptedPrompt prompt({1});
  ShowMessage(85, 16);
  EXPECT_EQ(prompt.boxes.at(0).title, "KELD Error Message  85");
  EXPECT_EQ(prompt.boxes.at(0).text, "Error: Unable to load data definition file");
}

TEST_F(MessageTable, ComposedEntries) {
  EXPECT_EQ(gsMessages[36], "Only  10 files allowed in the queue.\rThis file will not be run.");
  {
    ScriptedPrompt prompt({1});
    // The third argument, 24, is put into the text with an extra blank before it, as is the 10 in
    // entry 36.
    ShowMessage(87, 0, 24);
    EXPECT_EQ(prompt.boxes.at(0).text.rfind("The design case assumed  24 tubes.  The Checking", 0),
              0u);
  }
  {
    ScriptedPrompt prompt({1, 1});
    gsCaseFile = "/cases/first.KDI";
    // Entry 37 takes gsCaseFile at the moment it is shown. The second call must therefore name the
    // second file, and the composed text is also left behind in gsMessages[37].
    ShowMessage(37, 0);
    gsCaseFile = "/cases/second.KDI";
    ShowMessage(37, 0);
    EXPECT_EQ(prompt.boxes.at(0).text,
              "File /cases/first.KDI already in queue.\rTwo files with the same name can not be "
              "in the queue.");
    EXPECT_NE(prompt.boxes.at(1).text.find("second.KDI"), std::string::npos);
    EXPECT_EQ(gsMessages[37], prompt.boxes.at(1).text);
  }
  {
    ScriptedPrompt prompt({6});
    gsCalcModeNames = {"Design", "Checking", "Simulation", "", "", "", "", ""};
    // Modes count from one: 2 picks "Checking", the second name in the array.
    giCalcMode = 2;
    EXPECT_EQ(ShowMessage(73, 4), 6);
    EXPECT_EQ(prompt.boxes.at(0).text,
              "You have requested a PLEX run but you are in \"Checking\" mode.\rDo you wish to "
              "continue?");
  }
}

TEST_F(MessageTable, EntryTwentyWithAndWithoutAnEngineEntry) {
  EXPECT_EQ(gsMessages[20],
            "Cannot read Company Name from calculation engine.\rPlease check that KELD1310.DLL is "
            "registered.\r\rKELD is unable to continue!");
  // With no KELD entry the engine name comes out empty, so the text reads ".DLL" where it read
  // "KELD1310.DLL" before.
  gcolEngines = {{"VRAN", "VRAN2"}};
  // Clearing the table first makes sure that the texts compared below come from the second load
  // and not from SetUp.
  gsMessages.fill("");
  LoadMessageTexts();
  EXPECT_EQ(gsMessages[20],
            "Cannot read Company Name from calculation engine.\rPlease check that .DLL is "
            "registered.\r\rKELD is unable to continue!");
  // The fill goes on past entry 20.
  EXPECT_EQ(gsMessages[85], "Error: Unable to load data definition file");
  EXPECT_EQ(gsMessages[90],
            "NORV_ASME.dll (in the QORT directory) is not registered. This means that the "
            "mechanical calculations will not run.");
}

TEST_F(MessageTable, TextsThatNameGlobalsAndTheTitleGaps) {
  // The position is checked along with the text, so a change in the wording before the file name
  // fails here too.
  EXPECT_EQ(gsMessages[23].find("the mkeldwin.ini file."), 100u);
  EXPECT_EQ(gsMessages[10],
            "The file KELDDB.DAT appears corrupted.\r\rKELD is unable to continue!");
  EXPECT_EQ(gsMessages[33].rfind("The current execution of KELD will\r", 0), 0u);
  EXPECT_EQ(gsMessages[34], "Databank file in use by KELD.\rDatabank files may not be updated.");
  EXPECT_NE(gsMessages[50].find(
                "Check the DIPPR entry in /home/u/.config/keld/KELD.ini\r\n\r\n[DIPPR]\r\n"),
            std::string::npos);
  EXPECT_NE(gsMessages[88].find("Preferences.Also NORV_ASME.dll"), std::string::npos);
  // These numbers lie inside the table but carry no text; they must stay empty rather than shift
  // later entries.
  for (int empty : {3, 5, 6, 14, 24, 39, 49})
    EXPECT_EQ(gsMessages[static_cast<std::size_t>(empty)], "");
}

TEST_F(MessageTable, StartUpProblemsReport) {
  ScriptedPrompt prompt({1});
  gsTempFolder = "/tmp/ro";
  // The problems are bits of one number: 1 | 16 is 17, and its two bits give two lines in a single
  // box.
  giInitProblems = 1 | 16;
  ReportInitProblems();
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].title, "Initialisation Problems Prevent Calculation");
  EXPECT_EQ(prompt.boxes[0].flags, platform::kMbOk | platform::kMbIconStop);
  EXPECT_EQ(prompt.boxes[0].text,
            "The calculation cannot be performed, as the following error(s) occurred at "
            "initialisation:\r\r"
            "       - The Temporary directory (/tmp/ro) is read-only\r"
            "       - PPPDB.DAT databank not found\r"
            "\rFix the error(s), then restart KELD");
}

}  // namespace
}  // namespace keld::app
