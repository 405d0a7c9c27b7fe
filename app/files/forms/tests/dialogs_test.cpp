// The print-files dialog and the page set-up dialog, driven as a user does,
// and their pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/controls/testing/widget_testing.h"
#include "app/files/forms/page_setup.h"
#include "app/files/forms/prfiles.h"
#include "app/files/forms/tests/textoutput_support.h"
#include "app/files/page_margins.h"
#include "keld_test_paths.h"

namespace keld::app::testing {
namespace {

using textoutput::PageSetup;
using textoutput::PRFILES;

// Gives these tests a suite name; the case folder, the globals and the PDF folder come from
// TextOutputTest.
class PrintFiles : public TextOutputTest {};

// Covers the three states a file can be in: with content (.KDV, .KDE), present but empty (.KDP)
// and absent (.KDL, .KDT). Only the first enables its box.
TEST_F(PrintFiles, TheLoadOffersTheFilesThereAre) {
  writeFile(gsCaseStem + ".KDV", "brief\n");
  writeFile(gsCaseStem + ".KDP", "");
  writeFile(gsCaseStem + ".KDE", "errors\n");
  PRFILES d;
  d.Load();
  EXPECT_TRUE(d.ckb_vdu->isEnabled());
  EXPECT_FALSE(d.ckb_lp->isEnabled());
  EXPECT_FALSE(d.ckb_tt->isEnabled());
  EXPECT_FALSE(d.ckb_pp->isEnabled()) << "a physical-property file of 0 bytes";
  EXPECT_TRUE(d.ckb_ew->isEnabled());
  EXPECT_EQ(d.Caption(), "Printer Output Files");
  EXPECT_EQ(d.ckb_lp->Caption(), "&Line Printer ");
  EXPECT_EQ(d.ckb_tt->Caption(), "80 &Column ");
  // Nothing ticked prints nothing.
  d.cmd_OK_Click();
  EXPECT_TRUE(pdfs().empty());
}

TEST_F(PrintFiles, FiveTickedFilesGiveFivePdfsWithTheirText) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  const char* exts[] = {".KDV", ".KDL", ".KDT", ".KDP", ".KDE"};
  const char* words[] = {"BRIEFWORD", "LISTINGWORD", "COLUMNWORD", "PROPERTYWORD", "ERRORWORD"};
  // Each file has a word of its own, so text printed under another file's name would be noticed,
  // and two lines, so their order can be checked.
  for (int i = 0; i < 5; ++i)
    writeFile(gsCaseStem + exts[i], std::string(words[i]) + " A\nSECOND " + words[i] + "\n");
  PRFILES d;
  d.Load();
  for (controls::CheckBox* b : {d.ckb_vdu, d.ckb_lp, d.ckb_tt, d.ckb_pp, d.ckb_ew})
    b->Value(1);
  d.cmd_OK_Click();
  const std::vector<std::string> files = pdfs();
  ASSERT_EQ(files.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    // The expected name is the case name, the file's extension and ".pdf", as in other.KDL.pdf.
    const std::string pdf = gsCaseStem.substr(0, 0) + pdf_.path() + "/other" + exts[i] + ".pdf";
    SCOPED_TRACE(pdf);
    const std::string text = run("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    // A missing first line gives npos, the largest value, and fails here. A missing second line
    // would pass this comparison, which is why the next expectation looks for it separately.
    EXPECT_LT(text.find(std::string(words[i]) + " A"), text.find(std::string("SECOND ") + words[i]));
    EXPECT_NE(text.find(std::string("SECOND ") + words[i]), std::string::npos) << text;
  }
}

TEST_F(PrintFiles, CancelClosesWithoutPrinting) {
  writeFile(gsCaseStem + ".KDV", "brief\n");
  PRFILES d;
  d.Load();
  d.ckb_vdu->Value(1);
  d.cmd_Cancel_Click();
  EXPECT_FALSE(d.Loaded());
  EXPECT_TRUE(pdfs().empty());
}

TEST_F(PrintFiles, ThePictureOfTheDialog) {
  // Two files exist and three do not, so the picture holds both enabled and disabled boxes.
  writeFile(gsCaseStem + ".KDV", "brief\n");
  writeFile(gsCaseStem + ".KDL", "listing\n");
  PRFILES d;
  d.Load();
  d.show();
  EXPECT_TRUE(matchesControlImage(&d, "prfiles", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

// Holds the array the dialogs refer to, so it outlives each of them. 72 points are one inch, or
// 2.54 cm.
class PageSetupDialog : public TextOutputTest {
 protected:
  std::array<float, 4> margins_ = {72, 72, 72, 72};
};

TEST_F(PageSetupDialog, TheRowsShowTheMarginsAndOkStoresWhatWasTyped) {
  PageSetup d(margins_);
  d.Load();
  ASSERT_EQ(d.tbMargin.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(d.tbMargin[i]->Text(), " 2.54cm");
    // The bar counts whole millimetres: 2.54 cm are 25.4 mm, shown as 25.
    EXPECT_EQ(d.vsMargin[i]->Value(), 25);
    EXPECT_EQ(d.vsMargin[i]->Min(), 300);
    EXPECT_EQ(d.vsMargin[i]->Max(), 0);
    EXPECT_EQ(d.tbMargin[i]->Top(), 720 + 600 * i);
  }
  // A number without a unit is read as centimetres. 2 gives 2 / 2.54 * 72 = 56.69 points, 1in
  // gives 72, and the bar at 100 mm writes " 10cm", which gives 283.46.
  d.tbMargin[0]->Text("2");
  d.tbMargin[2]->Text("1in");
  d.vsMargin[3]->Value(100);
  EXPECT_EQ(d.tbMargin[3]->Text(), " 10cm");
  BoxScript boxes;
  d.cbOK_Click();
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_FALSE(d.Loaded());
  EXPECT_FLOAT_EQ(margins_[0], 2.0f / 2.54f * 72.0f);
  EXPECT_FLOAT_EQ(margins_[1], 72.0f);
  EXPECT_FLOAT_EQ(margins_[2], 72.0f);
  EXPECT_FLOAT_EQ(margins_[3], 10.0f / 2.54f * 72.0f);
}

TEST_F(PageSetupDialog, ABadRowReportsOnceAndCancelKeepsTheMargins) {
  PageSetup d(margins_);
  d.Load();
  // Two rows are wrong, yet one box appears, and the dialog stays loaded.
  d.tbMargin[0]->Text("2c");
  d.tbMargin[1]->Text("x");
  {
    BoxScript boxes;
    d.cbOK_Click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "This is not a valid measurement");
    EXPECT_EQ(boxes.boxes[0].title, "VRAN for Windows");
  }
  EXPECT_TRUE(d.Loaded());
  // Ten thousand nines are beyond the range of a double; the row must be refused like any other
  // bad text.
  d.tbMargin[0]->Text(std::string(10000, '9'));
  d.tbMargin[1]->Text("1");
  {
    BoxScript boxes;
    d.cbOK_Click();
    EXPECT_EQ(boxes.boxes.at(0).text, "This is not a valid measurement");
  }
  // Row 1 now holds a valid "1", and still nothing is stored, because Cancel does not look at the
  // texts.
  d.cbCancel_Click();
  EXPECT_EQ(margins_, (std::array<float, 4>{72, 72, 72, 72}));
}

TEST_F(PageSetupDialog, MarginsTallerThanThePageAreRefused) {
  const double height = textoutput::printerPagePoints()[0];
  // Top and bottom add up to exactly the page height. The first dialog leaves the rows untouched,
  // so no rounding through the texts disturbs the sum.
  margins_ = {static_cast<float>(height / 2), static_cast<float>(height / 2), 72, 72};
  {
    PageSetup d(margins_);
    d.Load();
    BoxScript boxes;
    d.cbOK_Click();
    EXPECT_TRUE(boxes.boxes.empty()) << "equal to the page passes";
  }
  {
    PageSetup d(margins_);
    d.Load();
    // Half the page plus 0.1 cm, with the other half still in the bottom row, is too tall by about
    // 2.8 points.
    d.tbMargin[0]->Text(std::to_string(height / 72.0 * 2.54 * 0.5 + 0.1) + "cm");
    BoxScript boxes;
    d.cbOK_Click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Margins too big for printer page");
  }
}

TEST_F(PageSetupDialog, AnUntouchedRowKeepsItsMarginExactly) {
  margins_ = {56.692913f, 72, 72, 72};
  PageSetup d(margins_);
  d.Load();
  EXPECT_EQ(d.tbMargin[0]->Text(), " 1.99cm");
  d.cbOK_Click();
  EXPECT_EQ(margins_[0], 56.692913f);
}

TEST_F(PageSetupDialog, KeysFocusAndEnter) {
  PageSetup d(margins_);
  d.show();
  d.Load();
  QApplication::setActiveWindow(&d);
  d.tbMargin[1]->setFocus();
  // The selection on focus is a queued call, so it happens only once the events are processed.
  QApplication::processEvents();
  EXPECT_EQ(d.tbMargin[1]->SelStart(), 1) << "the focus selects from the second character";
  EXPECT_EQ(d.tbMargin[1]->SelLength(), 6);
  d.tbMargin[1]->Text("");
  // Of the seven keys, x, the comma, the minus sign and A are dropped, which leaves 2, c and m.
  QTest::keyClicks(d.tbMargin[1], "2x,-Acm");
  EXPECT_EQ(d.tbMargin[1]->Text(), "2cm") << "other keys are dropped";
  QTest::keyClick(d.tbMargin[1], Qt::Key_Return);
  EXPECT_FALSE(d.Loaded()) << "Enter is OK";
  EXPECT_FLOAT_EQ(margins_[1], 2.0f / 2.54f * 72.0f);
}

TEST_F(PageSetupDialog, ThePictureOfTheDialog) {
  PageSetup d(margins_);
  d.Load();
  d.show();
  EXPECT_TRUE(matchesControlImage(&d, "page_setup", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

}  // namespace
}  // namespace keld::app::testing
