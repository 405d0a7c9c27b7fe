// The property output codes dialog over the program's databanks: what it
// opens with, what each way of closing stores, help, and its picture.
#include "app/streaminput/forms/output_codes_dialog.h"

#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <fstream>

#include "app/controls/testing/widget_testing.h"
#include "app/util/forms/help.h"
#include "platform/tests/test_folder.h"
#include "stream_forms_fixture.h"

namespace keld::app::streamforms {
namespace {

using testing::putValue;
using testing::text;
using testing::value;

// Gives each test freshly reset program state with the stream tables loaded, and resets it again
// afterwards because that state is global.
class OutputCodesDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    testing::loadStreamTables(folder_.path(), bank_);
    // The dialog works on the current stream and level, so the tests address its items with the
    // trailing indices 1 and 2.
    giCurrentStream = 1, giCurrentPressureLevel = 2;
  }
  void TearDown() override {
    forms::closeHelpWindow();
    resetProgramState();
  }
  platform::test::TestFolder folder_;
  datamodel::DBDataSet bank_;
};

TEST_F(OutputCodesDialog, OpensWithTheDigitsOfTheCodeAndTheDatabankFlag) {
  {
    // Before any code is stored, all the boxes must be clear.
    fPPPoutput never;
    EXPECT_EQ(never.windowTitle().toStdString(), "Properties Output Options");
    for (controls::CheckBox* box : never.boxes())
      EXPECT_EQ(box->Value(), 0) << box->objectName().toStdString();
  }
  putValue(301, 20, 1, 2, "1030", 0, 1030);
  putValue(301, 19, 1, 2, "1", 0, 1);
  fPPPoutput d;
  // Four boxes follow the digits of 1030 from left to right, and a digit other than 0 ticks its
  // box, so the 3 shows as 1. The fifth box is the databank flag, a separate item.
  const std::array<int, 5> shown = {1, 0, 1, 0, 1};
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(d.boxes()[i]->Value(), shown[i]) << i;
  EXPECT_FALSE(gbPropertyDataChanged) << "filling the boxes is no change";
  EXPECT_TRUE(app::testing::captionsFit(&d));
  d.show();
  EXPECT_TRUE(app::testing::matchesControlImage(&d, "output_codes_dialog", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR));
}

// Runs the same stored code through each way of closing and checks the code, its text and both
// change flags.
TEST_F(OutputCodesDialog, EachWayOfClosingStoresOrNot) {
  struct Case {
    const char* why;
    bool recordedBefore;
    std::function<void(fPPPoutput&)> act;
    bool stored, changedAfter, inputChanged;
  };
  const std::vector<Case> cases = {
      {"OK without click or recorded change stores nothing", false,
       [](fPPPoutput& d) { d.Com_OK->click(); }, false, false, false},
      {"OK with a change the caller recorded stores the codes as shown", true,
       [](fPPPoutput& d) { d.Com_OK->click(); }, true, true, true},
      {"the close box after a click stores", false,
       [](fPPPoutput& d) {
         d.SSCheck2->click();
         d.close();
       },
       true, true, true},
      {"Cancel after a click stores nothing and leaves the flag", false,
       [](fPPPoutput& d) {
         d.SSCheck2->click();
         d.Com_Cancel->click();
       },
       false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The 3 shows whether an untouched digit survives: clicking the second box must give 3100, not
    // 1100.
    putValue(301, 20, 1, 2, "3000", 0, 3000);
    putValue(301, 20, 0, 2, "1111", 0, 1111);
    putValue(301, 19, 1, 2, "0", 0, 0);
    gbPropertyDataChanged = c.recordedBefore;
    gbInputChanged = false;
    fPPPoutput d;
    d.show();
    c.act(d);
    // Lets pending close events finish before the stored values are read. The dialog is a local
    // object, so its boxes can still be read after it has closed.
    QApplication::processEvents();
    const std::int16_t code = value(301, 20, 1, 2).iIntVal();
    const bool clicked = d.SSCheck2->Value() == 1;
    EXPECT_EQ(code, c.stored ? (clicked ? 3100 : 3000) : 3000);
    EXPECT_EQ(text(301, 20, 1, 2), c.stored ? (clicked ? "3100" : "3000") : "3000");
    EXPECT_EQ(gbPropertyDataChanged, c.changedAfter);
    // In the case of a change recorded by the caller the code is 3000 before and after, so this
    // flag is what shows that storing took place.
    EXPECT_EQ(gbInputChanged, c.inputChanged);
    EXPECT_EQ(value(301, 20, 0, 2).iIntVal(), 1111) << "another stream keeps its code";
  }
}

TEST_F(OutputCodesDialog, ABoxTurnedOnIsStoredAsOneAndTheDatabankFlagAsItsOwnItem) {
  fPPPoutput d;
  d.SSCheck4->click();
  d.cbOutputToDB->click();
  d.Com_OK->click();
  // The fourth box is the last digit, so ticking it alone gives the code 1.
  EXPECT_EQ(value(301, 20, 1, 2).iIntVal(), 1);
  EXPECT_EQ(value(301, 19, 1, 2).iIntVal(), 1);
  EXPECT_EQ(value(301, 19, 1, 1).iIntVal(), 0) << "the other level keeps its own";
}

TEST_F(OutputCodesDialog, F1InABoxOpensTheHelpOfTheOutputCode) {
  gsHelpFile = folder_.file("KELD.HLP");
  std::ofstream(gsHelpFile) << "<html><body>help</body></html>";
  // Reading an item sets glHelpIndex as a side effect. Reading item 9 afterwards replaces it, so
  // the dialog can match item20 only by reading item 20 itself.
  value(301, 20, 1, 2);
  const std::int32_t item20 = glHelpIndex;
  value(301, 9, 1, 2);
  fPPPoutput d;
  EXPECT_EQ(d.m_lHelpIndex, item20) << "the help index of item 20, read first";
  d.show();
  d.SSCheck3->setFocus();
  QTest::keyClick(d.SSCheck3, Qt::Key_F1);
  EXPECT_EQ(forms::helpWindow().source().fragment().toStdString(),
            "context-" + std::to_string(d.m_lHelpIndex));
}

}  // namespace
}  // namespace keld::app::streamforms
