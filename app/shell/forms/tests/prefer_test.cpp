// The preferences dialog as the user sees it: its pages and fields loaded
// from the settings and the case, the units page's rows and picks, Enter and
// Escape, help, the browse and font buttons, and the mechanical page's
// disable box.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <fstream>

#include "app/controls/common_dialog.h"
#include "app/controls/testing/widget_testing.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/shell/forms/prefer.h"
#include "app/shell/input_reset.h"
#include "app/shell/shell_state.h"
#include "app/util/forms/help.h"
#include "app/util/language.h"
#include "app/util/services/word_processor.h"
#include "platform/ini.h"
#include "platform/ui.h"

namespace keld::app::shellforms {
namespace {

using app::testing::fileText;
using app::testing::ScriptedPrompt;
using controls::DialogAnswer;
using controls::DialogRequest;

// Records common dialog requests in asked_ and answers them from answers_, so a test can press a
// browse or font button without a real dialog opening. Globals that the dialog reads must be set
// before open(), because loading copies them into the fields.
class PreferWindow : public app::testing::DeckReaderTest {
 protected:
  void SetUp() override {
    DeckReaderTest::SetUp();
    // The DefaultFile key is written and read under this section. The QORT tests change it,
    // together with the program name, before they open the dialog.
    gsINISection = "MKELD";
    sb_SetFileExtensions();
    LoadMessageTexts();
    gsViewerFontName = "Courier New";
    gsViewerFontSize = "9";
    giTabOrientation = 1;
    gsSUDBName = folder_.file("SBANKI");
    gsCUDBName = folder_.file("CBANKI");
    gsCaseFile = folder_.path() + "/Untitled.KDI";
    // setDialogPrompt() hands back the prompt it replaces, which TearDown needs. The new one
    // captures this, so it must not stay installed after the test.
    oldDialogs_ = controls::setDialogPrompt([this](const DialogRequest& r) {
      asked_.push_back(r);
      // With no answer queued the request gets a default DialogAnswer, which the tests count as
      // Cancel.
      if (answers_.empty()) return DialogAnswer{};
      DialogAnswer a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    });
  }
  // The dialog behind prefer() is shared, so it is destroyed here rather than left to the next
  // test with this one's fields. Globals that tests alter, such as giLinkUnits and
  // gsSheetTemplate, are put back by hand.
  void TearDown() override {
    controls::setDialogPrompt(std::move(oldDialogs_));
    destroyPrefer();
    forms::closeHelpWindow();
    gsSheetTemplate.clear();
    gsWordProcessor.clear();
    gsDefaultUnits = "S";
    giLinkUnits = 0;
    resetShellState();
    DeckReaderTest::TearDown();
  }
  // Writes one example case to disk and reads it as the current case. The argument is a zero-based
  // index that must lie within exampleCases(); 0 gives example0.KDI in the test's folder.
  void readExample(int which) {
    const auto cases = app::testing::exampleCases();
    const std::string path = folder_.path() + "/example" + std::to_string(which) + ".KDI";
    {
      // The inner block closes the stream, and so flushes it, before readCaseFile() opens the same
      // path.
      std::ofstream out(path, std::ios::binary);
      for (const std::string& line : cases[static_cast<std::size_t>(which)]) out << line << "\n";
    }
    readCaseFile(path);
    gsCaseFile = path;
  }
  // The dialog loaded and shown without modality, active.
  Prefer& open() {
    Prefer& dialog = prefer();
    dialog.Load();
    dialog.Show();
    QApplication::setActiveWindow(&dialog);
    return dialog;
  }
  std::vector<DialogRequest> asked_;
  // Used up from the front, one for each request; an answer left over would go to the next dialog
  // asked for.
  std::vector<DialogAnswer> answers_;
  controls::DialogPrompt oldDialogs_;
};

TEST_F(PreferWindow, ShowsTheKeldPagesAndSettings) {
  readExample(0);
  // The blanks around the stored path must be gone when it reaches the field.
  platform::writeProfileString(gsUserINI, "MKELD", "DefaultFile", " /cases/pump.kdi ");
  glOutputAfterCalc = 2;
  // One bit for each box: 5 is binary 101, so boxes 0 and 2 are ticked and box 1 is not.
  giSuppressWarningMessages = 5;
  Prefer& d = open();
  EXPECT_EQ(d.Caption(), "Preferences");
  // The fifth page stays hidden for KELD; the QORT test below sees it.
  const bool visible[] = {true, true, true, true, false};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(d.SSTab1->TabCaption(i), kPreferencesPages[static_cast<std::size_t>(i)]);
    EXPECT_EQ(d.SSTab1->TabVisible(i), visible[i]) << i;
  }
  EXPECT_EQ(d.SSTab1->Tab(), 0);
  EXPECT_EQ(d.fraTema->Caption(), "API Sheet Template");
  EXPECT_EQ(d.Label1->Caption(), "Path\\Filename API Sheet Template");
  EXPECT_EQ(d.lbl_StreamLocation->Caption(), "Path\\filename  &Stream User Data Bank:");
  EXPECT_EQ(d.fra_Paths->Height(), 3200);
  EXPECT_FALSE(d.txt_MatDatabase->isVisibleTo(d.fra_Paths));
  EXPECT_TRUE(d.Txt_StreamLocation->isVisibleTo(d.fra_Paths));
  EXPECT_EQ(d.Txt_StreamLocation->Text(), folder_.file("SBANKI"));
  EXPECT_EQ(d.Txt_DefaultFile->Text(), "/cases/pump.kdi");
  ASSERT_EQ(d.comOutput->ListCount(), 3);
  EXPECT_EQ(d.comOutput->List(0), "None");
  EXPECT_EQ(d.comOutput->List(1), "Results Summary");
  EXPECT_EQ(d.comOutput->List(2), "Detailed Results");
  EXPECT_EQ(d.comOutput->Text(), "Detailed Results");
  EXPECT_EQ((*d.chkWarningMessages)(0)->Value(), 1);
  EXPECT_EQ((*d.chkWarningMessages)(1)->Value(), 0);
  EXPECT_EQ((*d.chkWarningMessages)(2)->Value(), 1);
  EXPECT_EQ(d.chkTabs->Value(), 1);
  EXPECT_EQ(d.txtFontName->Text(), "Courier New");
  EXPECT_EQ(d.txtFontSize->Text(), "9");
  // The units page: the rows at their pitch, the property rows hidden.
  const char* captions[] = {"Geometry", "Process && Properties", "Fins", "Options", "Stream",
                            "Components", "Default units"};
  // Twips, with a pitch of about 439: 360, 799, 1238 and so on. The all-blocks box takes the place
  // after row 5 (2554 + 439 = 2993), which pushes the default units row down to 3491. The
  // tolerance of 15 twips is one pixel at 96 dpi.
  const int tops[] = {360, 799, 1238, 1676, 2115, 2554, 3491};
  ASSERT_EQ(d.Com_Units->Count(), 7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(captions[i]);
    EXPECT_EQ((*d.Lab_BlockName)(i)->Caption(), captions[i]);
    EXPECT_NEAR((*d.Com_Units)(i)->Top(), tops[i], 15);
    // The units page is not in front here, so isVisible() would be false for every row.
    // isVisibleTo() looks only at the widgets up to Frame4 and so tells the hidden rows 4 and 5
    // from the others.
    EXPECT_EQ((*d.Com_Units)(i)->isVisibleTo(d.Frame4), i != 4 && i != 5);
    EXPECT_EQ((*d.Com_Units)(i)->Text(), "SI");
  }
  EXPECT_FALSE((*d.Com_Units)(4)->isEnabled());
  EXPECT_NEAR(d.chkAllBlocks->Top(), 2993, 15);
  EXPECT_NEAR(d.cbStdLabels->Top(), 3926, 15);
  EXPECT_EQ(d.cbStdLabels->Value(), 1);
}

TEST_F(PreferWindow, PicksAskOnceAndOkApplies) {
  readExample(0);
  Prefer& d = open();
  {
    // Each prompt lives in its own block, so its boxes hold only the questions raised by the pick
    // made there.
    ScriptedPrompt one({platform::kIdNo});
    (*d.Com_Units)(0)->ListIndex(1);  // Geometry to British
    ASSERT_EQ(one.boxes.size(), 1u);
    EXPECT_EQ(one.boxes[0].text, "Do you want existing data in Geometry block(s) converted?");
  }
  {
    ScriptedPrompt one({platform::kIdYes});
    (*d.Com_Units)(1)->ListIndex(1);
    EXPECT_EQ(one.boxes.size(), 1u) << "the Stream row follows without a question";
  }
  EXPECT_EQ((*d.Com_Units)(4)->ListIndex(), 1);
  // The Stream row is disabled for the user, yet it took index 1 and a change mark from the pick
  // in row 1.
  EXPECT_EQ(d.unitsPage().m_iUnitsChanged[4], 2);
  {
    // Nothing is scripted, because both questions were answered at the picks and Enter is not
    // expected to ask again.
    ScriptedPrompt none;
    QTest::keyClick(d.txtFontName, Qt::Key_Return);
  }
  EXPECT_FALSE(d.Loaded());
  EXPECT_TRUE(d.FormRefreshNeeded());
  // The case itself is read back here: the picks reach its records once the dialog is confirmed.
  EXPECT_EQ(text(101, 2, 0), "B");
  EXPECT_EQ(text(201, 2, 1), "B");
  EXPECT_NEAR(value(604, 2, 0).fFloatVal(), 88.7f, 1e-4);
  EXPECT_EQ(platform::getProfileString(gsUserINI, "General", "TabOrientation", ""), "1");
}

// Back to SI from each other unit set, all blocks together, in the dialog
// opened again: one question each time (a handler of an earlier opening
// asked again).
TEST_F(PreferWindow, BackToSiAsksOnce) {
  for (int other : {1, 2}) {
    SCOPED_TRACE(other);
    // Read again in each pass, so that the second unit set also starts from unconverted SI data.
    readExample(0);
    // With the units linked, a pick in row 0 carries rows 1 to 3 along and raises one question for
    // all blocks.
    giLinkUnits = 1;
    {
      Prefer& d = open();
      ScriptedPrompt one({platform::kIdYes});
      (*d.Com_Units)(0)->ListIndex(other);
      EXPECT_EQ(one.boxes.size(), 1u);
      QTest::keyClick(d.txtFontName, Qt::Key_Return);
    }
    {
      Prefer& d = open();
      ScriptedPrompt one({platform::kIdYes});
      // Shows that the first opening stored its pick for every linked row, so the way back to SI
      // is a real change.
      for (int i = 0; i < 4; ++i) EXPECT_EQ((*d.Com_Units)(i)->ListIndex(), other) << i;
      (*d.Com_Units)(0)->ListIndex(0);
      ASSERT_EQ(one.boxes.size(), 1u);
      EXPECT_EQ(one.boxes[0].text, kAllBlocksQuestion);
      QTest::keyClick(d.txtFontName, Qt::Key_Return);
      // Still one after Enter: confirming must not repeat the question asked at the pick.
      EXPECT_EQ(one.boxes.size(), 1u);
    }
  }
}

TEST_F(PreferWindow, EscapeStoresNothingAndTheCloseBoxStores) {
  platform::writeProfileString(gsUserINI, "MKELD", "DefaultFile", "/cases/a.KDI");
  // Comparing the whole file catches any key written on Escape, not just those of the two fields
  // changed below.
  const std::string before = fileText(gsUserINI);
  Prefer& d = open();
  d.txtFontName->Text("Other");
  d.chkTabs->Value(0);
  QTest::keyClick(d.txtFontName, Qt::Key_Escape);
  EXPECT_FALSE(d.Loaded());
  EXPECT_FALSE(d.FormRefreshNeeded());
  EXPECT_EQ(fileText(gsUserINI), before);
  EXPECT_EQ(gsViewerFontName, "Courier New");

  // Loads the same object again, since prefer() hands out one dialog; that is why d can still be
  // used after the unload.
  open();
  d.txtFontName->Text("DejaVu Sans Mono");
  d.close();  // the window's close box
  EXPECT_FALSE(d.Loaded());
  EXPECT_EQ(gsViewerFontName, "DejaVu Sans Mono");
  EXPECT_EQ(platform::getProfileString(gsUserINI, "General", "ViewerFontName", ""), "DejaVu Sans Mono");
}

TEST_F(PreferWindow, HelpShowsTheDialogsTopic) {
  // The help file comes from the source tree, so the topic text is checked as well as the topic's
  // number.
  gsHelpFile = KELD_SOURCE_DIR "/app/util/forms/help/KELD.HLP";
  Prefer& d = open();
  d.Com_Help->click();
  EXPECT_EQ(forms::helpWindow().source().fragment(), "context-1517");
  EXPECT_NE(forms::helpWindow().toPlainText().indexOf("Preferences"), -1);
}

TEST_F(PreferWindow, BrowsePresetsTheStoredSetting) {
  Prefer& d = open();
  struct Case {
    std::string stored;
    std::string initDir, fileName;
  };
  // The preset comes from the stored setting, not from the field. "/data/Stream.dat" gives the
  // folder "/data/" and the whole path as name; "/data/" ends in a slash and gives a folder
  // without a name; an empty setting gives neither.
  for (const Case& c : {Case{"/data/Stream.dat", "/data/", "/data/Stream.dat"}, Case{"/data/", "/data/", ""},
                        Case{"", "", ""}}) {
    SCOPED_TRACE(c.stored);
    gsSUDBName = c.stored;
    // Differs from every stored value, so a preset taken from the field would fail the checks
    // below.
    d.Txt_StreamLocation->Text("/typed/by/the/user");
    asked_.clear();
    (*d.cmdPifBrowse)(0)->click();
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].InitDir, c.initDir);
    EXPECT_EQ(asked_[0].FileName, c.fileName);
    EXPECT_EQ(asked_[0].Flags, 4096);
    EXPECT_EQ(asked_[0].DialogTitle, "Select Stream User Data Bank");
    EXPECT_EQ(d.Txt_StreamLocation->Text(), "/typed/by/the/user") << "Cancel keeps the field";
  }
  const std::pair<int, std::pair<const char*, const char*>> members[] = {
      {1, {"Select Component User Data Bank", "All Files (*.*)|*"}},
      {2, {"Select Default Input File", "KDI File (*.KDI)|*.KDI|All Files (*.*)|*"}},
      {4, {"Select Word Processor", "All Files (*.*)|*"}},
      {5, {"Select API Sheet Template",
           "API Sheet Files (*.ott;*.odt)|*.ott;*.odt|(*.SHT)|*.SHT|All Files (*.*)|*"}},
  };
  for (const auto& [member, expected] : members) {
    asked_.clear();
    (*d.cmdPifBrowse)(member)->click();
    ASSERT_EQ(asked_.size(), 1u) << member;
    EXPECT_EQ(asked_[0].DialogTitle, expected.first);
    EXPECT_EQ(asked_[0].Filter, expected.second);
  }
  DialogAnswer chosen;
  chosen.accepted = true;
  chosen.FileName = "/sheets/api.ott";
  // Queued only now, because each press in the loop above would have taken an answer from the
  // list.
  answers_ = {chosen};
  (*d.cmdPifBrowse)(5)->click();
  EXPECT_EQ(d.txtTemaSheet->Text(), "/sheets/api.ott");
  EXPECT_EQ(gsSheetTemplate, "") << "the setting changes when the dialog is confirmed";
}

TEST_F(PreferWindow, FontButtonAsksForAFixedPitchFont) {
  Prefer& d = open();
  d.txtFontName->Text("Courier New");
  d.txtFontSize->Text("10.5");
  DialogAnswer font;
  font.accepted = true;
  font.FontName = "DejaVu Sans Mono";
  font.FontSize = 11;
  answers_ = {font};
  d.cmdShowFont->click();
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].kind, controls::DialogKind::Font);
  EXPECT_EQ(asked_[0].FontName, "Courier New");
  EXPECT_FLOAT_EQ(asked_[0].FontSize, 10.5f);
  EXPECT_EQ(asked_[0].Flags, 16385);
  EXPECT_EQ(d.txtFontName->Text(), "DejaVu Sans Mono");
  EXPECT_EQ(d.txtFontSize->Text(), "11");
  EXPECT_EQ(d.focusWidget(), d.Command1);
  // Text that is no number is requested as size 9, and the field is rewritten with that size even
  // though nothing is queued and the request counts as cancelled.
  d.txtFontSize->Text("abc");
  d.cmdShowFont->click();
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_FLOAT_EQ(asked_[1].FontSize, 9.0f);
  EXPECT_EQ(d.txtFontSize->Text(), "9") << "after Cancel the dialog answers what it was given";
}

TEST_F(PreferWindow, QortDisablesTheStartModesWithThermalMode) {
  // Set before open(), because the dialog chooses its pages, output choices and frame height by
  // program.
  gsProgramName = "QORT";
  gsINISection = "MQORT";
  Prefer& d = open();
  EXPECT_TRUE(d.SSTab1->TabVisible(4));
  EXPECT_EQ(d.comOutput->List(3), "Setting Plan");
  EXPECT_EQ(d.fra_Paths->Height(), 3600);
  d.comStartModeNew->ListIndex(0);
  d.comStartModeLoad->ListIndex(2);
  // Both lists are moved to Mechanical Mode and locked, whatever was picked before.
  d.cbDisableThermal->Value(1);
  EXPECT_EQ(d.comStartModeNew->Text(), "Mechanical Mode");
  EXPECT_EQ(d.comStartModeLoad->Text(), "Mechanical Mode");
  EXPECT_FALSE(d.comStartModeNew->isEnabled());
  EXPECT_FALSE(d.comStartModeLoad->isEnabled());
  d.cbDisableThermal->Value(0);
  EXPECT_TRUE(d.comStartModeNew->isEnabled());
  EXPECT_TRUE(d.comStartModeLoad->isEnabled());
  // Unticking the box unlocks the lists but does not bring back the earlier pick: index 2 became 1
  // and stays there.
  EXPECT_EQ(d.comStartModeLoad->ListIndex(), 1);
}

TEST_F(PreferWindow, TheOpenersShowTheDialogModallyOnTheirPage) {
  app::testing::ModalDriver driver;
  int page = -1;
  // Steps are queued before the opener is called, because the opener returns only after the modal
  // dialog has closed.
  driver.step([&](QWidget* w) {
    auto* d = qobject_cast<Prefer*>(w);
    ASSERT_NE(d, nullptr);
    page = d->SSTab1->Tab();
    // SetUp left the tab orientation at 1, so unticking the box is the change that makes the
    // opener return true.
    d->chkTabs->Value(0);
    d->Command1->click();
  });
  EXPECT_TRUE(showPreferencesDialog(1)) << "the tab side changed";
  EXPECT_EQ(page, 1);
  EXPECT_EQ(platform::getProfileString(gsUserINI, "General", "TabOrientation", ""), "0");
  // The same dialog again: a driver of its own meets it.
  app::testing::ModalDriver again;
  again.step([&](QWidget* w) {
    page = qobject_cast<Prefer*>(w)->SSTab1->Tab();
    // Leaving by this button makes the opener return false, while Command1 above confirmed the
    // change.
    qobject_cast<Prefer*>(w)->Command2->click();
  });
  EXPECT_FALSE(showPreferencesDialog(4)) << "a hidden page gives the first";
  EXPECT_EQ(page, 0);
}

// Each page as the user sees it: a moved row, a lost caption or a missing
// button fails it.
TEST_F(PreferWindow, Pictures) {
  readExample(0);
  // Fixed texts: the test's own folder has another name each run.
  gsSheetTemplate = "/sheets/api.ott";
  gsSUDBName = "/data/SBANKI";
  gsCUDBName = "/data/CBANKI";
  Prefer& d = open();
  const char* names[] = {"prefer_files", "prefer_units", "prefer_general", "prefer_word"};
  // Four pages only, as the fifth is hidden for KELD and has its own picture test under QORT.
  for (int page = 0; page < 4; ++page) {
    SCOPED_TRACE(names[page]);
    d.SSTab1->Tab(page);
    EXPECT_TRUE(app::testing::captionsFit(&d));
    // The united rectangle runs from Command1 to Com_Help and takes in whatever lies between them.
    std::vector<app::testing::PictureRegion> regions = {
        {"buttons", d.Command1->geometry().united(d.Com_Help->geometry())}};
    EXPECT_TRUE(app::testing::matchesControlImage(&d, names[page], KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR,
                                                  regions));
  }
}

TEST_F(PreferWindow, PictureOfTheMechanicalPage) {
  gsProgramName = "QORT";
  gsINISection = "MQORT";
  gsProgramFolder = "/opt/qort";
  Prefer& d = open();
  d.SSTab1->Tab(4);
  EXPECT_TRUE(app::testing::captionsFit(&d));
  EXPECT_TRUE(app::testing::matchesControlImage(&d, "prefer_mechanical", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR));
}

}  // namespace
}  // namespace keld::app::shellforms
