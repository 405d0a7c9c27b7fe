// The import window's decisions and marks over its grid model.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/compinput/tests/deck_identity.h"
#include "app/files/interface_files.h"
#include "app/import/existing_data.h"
#include "app/import/psf_import.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/shell/input_reset.h"
#include "app/util/language.h"

namespace keld::app::psf {
namespace psf_import_test {

// A block whose 202 line suggests `number` ("*" for none), with sets at the
// pressures given (kPa) whose 302 lines suggest `setNumber`.
std::string block(const std::string& title, const std::string& number,
                  const std::vector<std::string>& pressures = {},
                  const std::string& setNumber = "1", const std::string& tin = "300") {
  std::string text = "1   " + title + "\n2   E-7\n201 " + title + "\n202 " + number +
                     " 1.5\n204 " + tin + " 290\n";
  for (const std::string& p : pressures)
    text += "300\n301 set " + p + "\n302 " + setNumber + " 0\n303 " + p + "\n311 300 310\n";
  return text;
}

class PSFImport : public testing::DeckIdentityTest {
 protected:
  void SetUp() override {
    DeckIdentityTest::SetUp();
    LoadMessageTexts();
    sb_ResetInputData();
    giStreamCount = 3;
    gbXSideStream = true;
    gsTempFolder = folder_.path();
    services_.showModal = [this] {
      if (whileShown_) whileShown_(*logic_);
    };
    services_.showProperties = [this](PSFStream&) {
      ++selections_;
      return selectAnswer_;
    };
    services_.unload = [this] { ++unloads_; };
    logic_ = std::make_unique<PSFImportLogic>(services_);
  }
  void TearDown() override {
    gbXSideStream = false;
    gbSimulatorLinkMode = false;
    gsProgramName = "KELD";
    DeckIdentityTest::TearDown();
  }
  std::string file(const std::string& text, const std::string& name = "in.psf") {
    const std::string path = folder_.path() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Queries the file; `act` runs while the window is shown.
  bool query(const std::string& text, std::function<void(PSFImportLogic&)> act = {}) {
    whileShown_ = std::move(act);
    return logic_->QueryPSF(file(text));
  }
  int entry(int col, int s) const { return logic_->grid.Cell(col, s + 3).value; }
  void choose(int col, int s, int e) {
    logic_->grid.Cell(col, s + 3).value = static_cast<std::int16_t>(e);
    logic_->ssPSFInfo_Change(col, s + 3);
  }
  std::uint32_t colour(int col, int s) const { return logic_->grid.Cell(col, s + 3).colour; }
  std::vector<bool> marks(int s) const {
    std::vector<bool> m;
    const auto stream = logic_->PSFData()->Streams(static_cast<std::int16_t>(s));
    for (std::int16_t j = 0; j < stream->PropertyCount(); ++j)
      m.push_back(stream->PropertySet(j)->Import());
    return m;
  }
  PSFImportServices services_;
  std::unique_ptr<PSFImportLogic> logic_;
  std::function<void(PSFImportLogic&)> whileShown_;
  std::int16_t selectAnswer_ = 2;
  int selections_ = 0;
  int unloads_ = 0;
  testing::ScriptedPrompt prompt_;
};

TEST_F(PSFImport, DefaultTargets) {
  struct Case {
    std::string text;
    std::vector<int> col5;
  };
  const std::vector<Case> cases = {
      // No target numbers: the first set's suggestion, or stream 2; each
      // target given once, to the first block that suggests it.
      {block("A", "*", {"100"}, "3") + block("B", "*") + block("C", "*"), {3, 2, 0}},
      {block("A", "1") + block("B", "1") + block("C", "3"), {1, 0, 3}},
      // A block's set suggests another free target: it takes it, and its
      // own suggestion stays reserved.
      {block("A", "1", {"100"}, "3") + block("B", "1", {"100"}, "2"), {3, 2}},
      // Beyond the targets, or beyond 16 bits: no suggestion.
      {block("A", "9") + block("B", "1E10"), {0, 0}},
  };
  for (const Case& c : cases) {
    query(c.text);
    std::vector<int> got;
    for (int s = 0; s < logic_->StreamRows(); ++s) got.push_back(entry(5, s));
    EXPECT_EQ(got, c.col5) << c.text;
    for (int s = 0; s < logic_->StreamRows(); ++s) EXPECT_EQ(entry(4, s), entry(5, s));
  }
}

TEST_F(PSFImport, OneTargetWhileTheXSideHasNoStreamData) {
  gbXSideStream = false;
  query(block("A", "2") + block("B", "1"));
  EXPECT_EQ(logic_->Targets(), 1);
  EXPECT_EQ(logic_->grid.Cell(5, 3).list, "[Ignore]\t Strm 1");
  EXPECT_EQ(entry(5, 0), 0);
  EXPECT_EQ(entry(5, 1), 1);
  // The pair rule with one target moves the other row to "[Ignore]".
  choose(5, 0, 1);
  EXPECT_EQ(entry(5, 1), 0);
}

TEST_F(PSFImport, PairRule) {
  query(block("A", "1") + block("B", "2"));
  EXPECT_EQ(PSFImportLogic::fn_sImportToList(3), "[Ignore]\t Strm 1\t Strm 2\t Strm 3");
  choose(5, 1, 1);
  EXPECT_EQ(entry(5, 0), 2);
  choose(5, 0, 1);
  EXPECT_EQ(entry(5, 1), 2);
  choose(5, 1, 3);
  EXPECT_EQ(entry(5, 0), 1);
  // An "[Ignore]" on either side moves nothing.
  choose(5, 0, 0);
  choose(5, 1, 1);
  EXPECT_EQ(entry(5, 0), 0);
}

TEST_F(PSFImport, PropertyChoices) {
  query(block("Two", "1", {"100", "200"}) + block("Four", "2", {"1", "2", "3", "4"}) +
        block("None", "3"));
  EXPECT_EQ(logic_->grid.Cell(6, 3).list, "    1 (of 2)\t     Both\t   Special...");
  EXPECT_EQ(entry(6, 0), 1);
  EXPECT_EQ(marks(0), (std::vector<bool>{true, true}));
  choose(6, 0, 0);
  EXPECT_EQ(marks(0), (std::vector<bool>{false, true}));
  EXPECT_EQ(logic_->grid.Cell(6, 4).list, "    1 (of 4)\t    2 (of 4)\t   Special...");
  EXPECT_EQ(entry(6, 1), 0);
  EXPECT_EQ(marks(1), (std::vector<bool>{false, false, true, false}));
  choose(6, 1, 1);
  EXPECT_EQ(marks(1), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(logic_->grid.Cell(6, 5).list, "    [None]");
  EXPECT_TRUE(logic_->grid.Cell(6, 5).locked);
  EXPECT_EQ(PSFImportLogic::fn_sPropertyChoiceList(1), "    1 (of 1)");

  // "Special..." cancelled: the entry goes back, the marks stay.
  selectAnswer_ = 2;
  choose(6, 1, 2);
  EXPECT_EQ(entry(6, 1), 1);
  EXPECT_EQ(marks(1), (std::vector<bool>{true, false, false, true}));
  // Its other answers: 1 keeps "Special...", 3 one set, 4 two sets.
  selectAnswer_ = 1;
  choose(6, 1, 2);
  EXPECT_EQ(entry(6, 1), 2);
  selectAnswer_ = 3;
  choose(6, 1, 2);
  EXPECT_EQ(entry(6, 1), 0);
  EXPECT_EQ(marks(1), (std::vector<bool>{false, false, true, false}));
  selectAnswer_ = 4;
  choose(6, 1, 2);
  EXPECT_EQ(entry(6, 1), 1);
  EXPECT_EQ(marks(1), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(selections_, 4);
  // A click on a cell that shows "Special..." opens the selection again.
  selectAnswer_ = 1;
  choose(6, 1, 2);
  selectAnswer_ = 3;
  logic_->ssPSFInfo_Click(6, 4);
  EXPECT_EQ(entry(6, 1), 0);
  EXPECT_EQ(logic_->RememberedChoices()[1], 0);
}

TEST_F(PSFImport, TitleTemperaturesAndUnits) {
  query("1   \n201 \n204 300 350\n" + block("", "*", {"1"}).substr(0, 0) +
        "300\n301 x\n302 1\n303 1\n");
  EXPECT_EQ(logic_->lblPSFTitle, "[Unlabeled] - 1 data section(s)");
  EXPECT_EQ(logic_->UNITS(), 1);
  EXPECT_EQ(logic_->grid.Cell(2, 3).text, "26.85 ");
  EXPECT_EQ(logic_->grid.Cell(2, 2).text, "T(in), " + gsDegreeSign + "C");
  logic_->cbUnits_Click(2);
  EXPECT_EQ(logic_->grid.Cell(2, 3).text, "80.33 ");
  EXPECT_EQ(logic_->grid.Cell(3, 3).text, "170.33 ");
  logic_->UNITS(0);
  EXPECT_EQ(logic_->grid.Cell(2, 3).text, "300.00 ");
  EXPECT_EQ(logic_->grid.Cell(3, 2).text, "T(out), K");
  EXPECT_EQ(logic_->cbUnits, 0);

  // A block without process data: "n/a   " in every unit.
  query("1   Props\n300\n301 s\n302 1\n303 1\n" + block("Next", "2"));
  ASSERT_EQ(logic_->StreamRows(), 2);
  EXPECT_EQ(logic_->grid.Cell(1, 3).text, "[No Process data]");
  for (const std::int16_t u : {0, 1, 2}) {
    logic_->UNITS(u);
    EXPECT_EQ(logic_->grid.Cell(2, 3).text, "n/a   ");
    EXPECT_EQ(logic_->grid.Cell(3, 3).text, "n/a   ");
    EXPECT_TRUE(logic_->grid.Cell(2, 3).grey);
  }
  EXPECT_EQ(logic_->lblPSFTitle, "Next - 2 data section(s)");
}

TEST_F(PSFImport, WhatOKHandsOver) {
  const bool accepted = query(block("A", "1", {"100", "200"}) + block("B", "2", {"300"}),
                              [](PSFImportLogic& l) {
                                l.cbSepPP_Click(true);
                                l.grid.Cell(4, 3).value = 3;
                                l.ssPSFInfo_Change(4, 3);
                                l.cmdOK_Click();
                              });
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(logic_->OKExit());
  EXPECT_EQ(unloads_, 1);
  const auto s = logic_->PSFData();
  EXPECT_EQ(s->Streams(0)->ImportAs(), 2);
  EXPECT_EQ(s->Streams(0)->PropertySet(0)->ImportAs(), 0);
  EXPECT_EQ(s->Streams(0)->PropertySet(1)->ImportAs(), 0);
  // The pair rule moved the other row's process target to stream 1.
  EXPECT_EQ(s->Streams(1)->ImportAs(), 0);
  EXPECT_EQ(s->Streams(1)->PropertySet(0)->ImportAs(), 1);
  EXPECT_EQ(s->PropertyMergeOption(), 1);

  // Merge checked keeps the option; Cancel and the close box return false.
  EXPECT_TRUE(query(block("A", "1", {"100"}), [](PSFImportLogic& l) {
    l.cbMergePropSets_Click(true);
    l.cmdOK_Click();
  }));
  EXPECT_EQ(logic_->PSFData()->PropertyMergeOption(), 0);
  EXPECT_FALSE(query(block("A", "1"), [](PSFImportLogic& l) { l.cmdCancel_Click(); }));
  EXPECT_FALSE(query(block("A", "1"), [](PSFImportLogic& l) { l.Form_QueryUnload(); }));
  EXPECT_FALSE(query(block("A", "1")));
}

TEST_F(PSFImport, MessageEightySixAndTheSaveButton) {
  const std::string unequal = block("A", "1") + "300\n301 s\n302 1\n303 1\n311 1 2 3\n312 1 2\n";
  prompt_.expect(platform::kIdNo);
  EXPECT_FALSE(query(unequal, [](PSFImportLogic&) { ADD_FAILURE() << "shown"; }));
  ASSERT_EQ(prompt_.boxes.size(), 1u);
  EXPECT_EQ(prompt_.boxes[0].text, gsMessages[86]);
  EXPECT_NE(prompt_.boxes[0].text.find("Do you want to continue with the import?"),
            std::string::npos);
  EXPECT_TRUE(logic_->PSFData()->IsValid());
  // Yes goes on; the close box then is a Cancel.
  prompt_.expect(platform::kIdYes);
  bool shown = false;
  EXPECT_FALSE(query(unequal, [&shown](PSFImportLogic& l) {
    shown = true;
    l.Form_QueryUnload();
  }));
  EXPECT_TRUE(shown);

  EXPECT_FALSE(logic_->cmdSavePSFVisible);
  std::ofstream(tempPSFPath(), std::ios::binary) << block("A", "1");
  logic_->QueryPSF(tempPSFPath());
  EXPECT_TRUE(logic_->cmdSavePSFVisible);
  // A file that cannot be read: no window, not valid.
  EXPECT_FALSE(logic_->QueryPSF(folder_.path() + "/missing.psf"));
  EXPECT_FALSE(logic_->PSFData()->IsValid());
}

TEST_F(PSFImport, LeavingCells) {
  query(block("A", "1"));
  for (const auto& [col, row, refused] :
       std::vector<std::tuple<int, int, bool>>{{1, 3, true}, {2, 3, true}, {3, 3, true},
                                               {5, 1, true}, {5, 2, true}, {4, 3, false},
                                               {5, 3, false}, {6, 3, false}})
    EXPECT_EQ(logic_->ssPSFInfo_LeaveCell(5, 3, col, row), refused) << col << "," << row;
}

TEST_F(PSFImport, TOLMTakesPropertyDataOnly) {
  gsProgramName = "TOLM";
  query(block("A", "9") + block("B", "9"));
  EXPECT_TRUE(logic_->cbSepPP);
  EXPECT_FALSE(logic_->cbSepPPEnabled);
  EXPECT_TRUE(logic_->grid.Cell(4, 3).locked);
  EXPECT_EQ(entry(4, 0), 0);
  EXPECT_EQ(entry(5, 0), 1);
  EXPECT_TRUE(logic_->ssPSFInfo_LeaveCell(5, 3, 4, 3));
}

TEST_F(PSFImport, SimulatorLinkModeTakesTwoSets) {
  gbSimulatorLinkMode = true;
  query(block("A", "1", {"1", "2", "3"}));
  EXPECT_EQ(entry(6, 0), 1);
  EXPECT_EQ(marks(0), (std::vector<bool>{true, false, true}));
}

TEST_F(PSFImport, MarksAndOK) {
  // Three blocks on one target: all red, OK disabled; one moved away, two.
  query(block("A", "1") + block("B", "2") + block("C", "3"));
  for (int s = 0; s < 3; ++s) choose(5, s, 1);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(colour(5, s), kRed) << s;
  EXPECT_FALSE(logic_->cmdOKEnabled);
  EXPECT_TRUE(logic_->cmdShowKeyVisible);
  choose(5, 2, 3);
  EXPECT_EQ(colour(5, 0), kRed);
  EXPECT_EQ(colour(5, 1), kRed);
  EXPECT_EQ(colour(5, 2), kWindowColour);
  EXPECT_FALSE(logic_->cmdOKEnabled);
  choose(5, 1, 2);
  EXPECT_TRUE(logic_->cmdOKEnabled);
  EXPECT_FALSE(logic_->cmdShowKeyVisible);
}

TEST_F(PSFImport, OverwriteMarks) {
  // Stream 1 holds a level at 250 kPa.
  giPressureLevelCounts[0] = 1;
  datamodel::ItemDataType p;
  p.fFloatVal(2.5F);  // bar in the SI set of the stream
  p.sStrVal("2.5");
  std::int16_t type = 0;
  sb_PutInputValue(303, 14, 0, 1, p, type);
  query(block("A", "1", {"250"}) + block("B", "2"));
  // Merge unchecked: any target with a level is yellow, with or without sets.
  EXPECT_EQ(colour(5, 0), kYellow);
  choose(5, 1, 1);
  choose(5, 0, 2);
  EXPECT_EQ(colour(5, 1), kYellow);
  EXPECT_TRUE(logic_->cmdShowKeyVisible);
  // Merge checked: only a matching pressure of a set marked for import.
  choose(5, 1, 2);
  choose(5, 0, 1);
  logic_->cbMergePropSets_Click(true);
  EXPECT_EQ(colour(5, 0), kYellow);
  logic_->PSFData()->Streams(0)->PropertySet(0)->Import(false);
  logic_->sb_RefreshMarks();
  EXPECT_EQ(colour(5, 0), kWindowColour);
  EXPECT_FALSE(logic_->cmdShowKeyVisible);

  // Process data of stream 2 changed: yellow in column 5, or in column 4
  // only once the process and property inputs are separate.
  datamodel::ItemDataType t;
  t.fFloatVal(80);
  t.sStrVal("80");
  sb_PutInputValue(204, 1, 1, 0, t, type);
  sb_FindExistingStreamData(logic_->Targets());
  logic_->sb_RefreshMarks();
  EXPECT_EQ(colour(5, 1), kYellow);
  logic_->cbSepPP_Click(true);
  EXPECT_EQ(entry(4, 1), 2);
  EXPECT_EQ(colour(4, 1), kYellow);
  EXPECT_EQ(colour(5, 1), kWindowColour);
  EXPECT_EQ(logic_->grid.Cell(5, 1).text, "  PROPERTY DATA");
  EXPECT_FALSE(logic_->grid.column4Hidden);

  // OK with a mark asks first; No keeps the dialog and its choices.
  prompt_.expect(platform::kIdNo);
  logic_->cmdOK_Click();
  EXPECT_FALSE(logic_->OKExit());
  EXPECT_EQ(unloads_, 0);
  EXPECT_EQ(entry(4, 1), 2);
  EXPECT_EQ(prompt_.boxes.back().title, "Data Loss Warning");
  EXPECT_EQ(prompt_.boxes.back().text,
            "If you import data with these settings, you will overwrite existing data in the "
            "program\r\rDo you wish to proceed?");
  prompt_.expect(platform::kIdYes);
  logic_->cmdOK_Click();
  EXPECT_TRUE(logic_->OKExit());
}

TEST_F(PSFImport, OKRefusesMoreThanTenLevels) {
  std::vector<std::string> twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back(std::to_string(i));
  query(block("A", "1", twelve));
  auto stream = logic_->PSFData()->Streams(0);
  for (std::int16_t j = 0; j < 12; ++j) stream->PropertySet(j)->Import(true);
  prompt_.expect(platform::kIdOk);
  logic_->cmdOK_Click();
  EXPECT_FALSE(logic_->OKExit());
  EXPECT_NE(prompt_.boxes.back().text.find("Stream 1 would hold 12 pressure levels"),
            std::string::npos);
  for (std::int16_t j = 2; j < 12; ++j) stream->PropertySet(j)->Import(false);
  // Two sets after the case's level: with merge checked 3, unchecked 2.
  logic_->cbMergePropSets_Click(true);
  logic_->cmdOK_Click();
  EXPECT_TRUE(logic_->OKExit());
}

TEST_F(PSFImport, ResizeRules) {
  const PSFImportLayout d = psfImportDesignLayout();
  const PSFImportLayout l = psfImportResize(d, 10000, 5000);
  EXPECT_EQ(l.ssPSFInfo.width, 9880);
  EXPECT_EQ(l.ssPSFInfo.height, 3460);
  EXPECT_EQ(l.cbUnits.right(), l.ssPSFInfo.right());
  EXPECT_EQ(l.lblUnits.right(), l.cbUnits.left - 120);
  EXPECT_EQ(l.lblPSFTitle.width, l.lblUnits.left - l.lblPSFTitle.left - 600);
  EXPECT_EQ(l.cmdHelp.right(), l.ssPSFInfo.right());
  EXPECT_EQ(l.cmdHelp.top, 5000 - l.cmdHelp.height - 120);
  EXPECT_EQ(l.cmdCancel.right(), l.cmdHelp.left - 60);
  EXPECT_EQ(l.cmdOK.right(), l.cmdCancel.left - 60);
  EXPECT_EQ(l.cmdShowKey.right(), l.cmdOK.left - 120);
  EXPECT_EQ(l.cmdSavePSF.left, l.cmdOK.left);
  EXPECT_EQ(l.cmdSavePSF.top + l.cmdSavePSF.height, l.cmdHelp.top - 60);
  EXPECT_EQ(l.cbSepPP.top, l.cmdHelp.top - 300);
  EXPECT_EQ(l.cbMergePropSets.top, l.cmdHelp.top);
  EXPECT_EQ(l.cbSepPP.left, d.cbSepPP.left);
  // The design client area gives the design layout back.
  EXPECT_EQ(psfImportResize(d, 8610, 3870), d);
  // Too small: nothing negative.
  const PSFImportLayout tiny = psfImportResize(d, 100, 100);
  EXPECT_EQ(tiny.ssPSFInfo.width, 0);
  EXPECT_EQ(tiny.ssPSFInfo.height, 0);
  EXPECT_GE(tiny.cmdOK.left, 0);
  EXPECT_GE(tiny.lblPSFTitle.width, 0);
  EXPECT_EQ(fn_iLarger(-5, 0), 0);
}

}  // namespace psf_import_test
}  // namespace keld::app::psf
