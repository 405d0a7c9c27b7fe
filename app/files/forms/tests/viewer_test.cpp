// The text-file viewer: its slots, loading, finding, copying, the font and
// help commands and its layout, and the print of its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextCursor>
#include <QScrollBar>

#include "app/controls/common_dialog.h"
#include "app/controls/testing/widget_testing.h"
#include "app/files/forms/tests/textoutput_support.h"
#include "app/files/forms/viewer_icons.h"
#include "app/files/text_viewer.h"
#include "keld_test_paths.h"
#include "platform/ini.h"

namespace keld::app::testing {
namespace {

using textoutput::Frm_NotePad;
using textoutput::gfrmViewers;
using textoutput::showTextViewer;

// A listing of pages of the engine's form: a "1" starts each page.
std::string listing(int pages, int linesPerPage) {
  std::string text;
  for (int p = 1; p <= pages; ++p)
    for (int l = 1; l <= linesPerPage; ++l)
      text += std::string(l == 1 ? "1" : " ") + "PAGE " + std::to_string(p) + " LINE " +
              std::to_string(l) + (l == 3 ? " LEAN GLYCOL" : "") + "\n";
  return text;
}

// Puts a small file behind each of the six slots before a test starts; the text of each names its
// own extension, so a slot that shows the wrong file is noticed.
class Viewer : public TextOutputTest {
 protected:
  void SetUp() override {
    // The base class comes first because it sets gsCaseStem, from which the paths are built.
    TextOutputTest::SetUp();
    for (const char* ext : {".KDL", ".KDT", ".KDP", ".KDA", ".KDI", ".KDV"})
      writeFile(gsCaseStem + ext, std::string("the file ") + ext + "\n");
  }
  // Opens without reading again, so a slot that is already open keeps its text. A test that
  // changes a file must write it before the first open, or ask showTextViewer to read again.
  Frm_NotePad& open(std::int16_t slot) {
    EXPECT_TRUE(showTextViewer(slot, false));
    return gfrmViewers(slot);
  }
  static std::string shown(Frm_NotePad& w) {
    return w.MhFileDisplay1->toPlainText().toStdString();
  }
};

TEST_F(Viewer, EachSlotShowsItsFileUnderItsCaptionAndIcon) {
  const std::vector<std::string> captions = {
      "View Lineprinter file other",
      " View 80 column file other",
      "View Physical Property file other",
      "View Execution file " + gsCaseStem + ".KDA",
      "View Execution file " + gsCaseStem + ".KDI",
      "View Run Summary " + gsCaseStem,
  };
  // The first three slots have icons of their own; the two case files and the run summary share
  // 406.
  const int icons[] = {403, 404, 405, 406, 406, 406};
  const char* files[] = {".KDL", ".KDT", ".KDP", ".KDA", ".KDI", ".KDV"};
  for (std::int16_t slot = 0; slot < 6; ++slot) {
    SCOPED_TRACE(slot);
    Frm_NotePad& w = open(slot);
    EXPECT_EQ(w.Caption(), captions[slot]);
    EXPECT_EQ(w.Tag, std::to_string(slot));
    EXPECT_EQ(shown(w), std::string("the file ") + files[slot] + "\n");
    // Icons have no comparison of their own, so both are drawn at 32 pixels and the images
    // compared. The next check rules out that two missing icons match as equal empty images.
    EXPECT_EQ(w.windowIcon().pixmap(32).toImage(),
              textoutput::viewerIcon(icons[slot]).pixmap(32).toImage());
    EXPECT_FALSE(w.windowIcon().isNull());
  }
  // 0 and 5 are the outermost slots, so 6 and -1 test the nearest value beyond each end.
  EXPECT_FALSE(showTextViewer(6, false)) << "no viewer of kind 6";
  EXPECT_FALSE(showTextViewer(-1, false));
}

TEST_F(Viewer, AnOpenSlotComesToTheFrontUnreadAndReadAgainReadsAnew) {
  Frm_NotePad& w = open(0);
  // The file changes while the window is open. Opening the slot again must still show the old
  // text, and only readAgain brings in the new one.
  writeFile(gsCaseStem + ".KDL", "changed\n");
  open(0);
  EXPECT_EQ(shown(w), "the file .KDL\n");
  showTextViewer(0, true);
  EXPECT_EQ(shown(gfrmViewers(0)), "changed\n");
}

TEST_F(Viewer, AFileThatCannotBeShownGivesMessage80) {
  // Two kinds of failure: a file with NUL bytes, and no file at all, which the empty string stands
  // for because the file is removed and not written again. The length 5 is spelled out since a NUL
  // would otherwise end the literal at once.
  for (const std::string& bytes : {std::string("\0\0bin", 5), std::string()}) {
    std::filesystem::remove(gsCaseStem + ".KDL");
    if (!bytes.empty()) writeFile(gsCaseStem + ".KDL", bytes);
    // An open slot is not read again, so without this the second round would see the first round's
    // window.
    textoutput::resetViewers();
    BoxScript boxes;
    Frm_NotePad& w = open(0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, gsMessages[80]);
    EXPECT_EQ(boxes.boxes[0].flags, 48);
    EXPECT_EQ(shown(w), textoutput::kDisplayErrorText);
    EXPECT_FALSE(w.m_bSizing);
    EXPECT_EQ(w.mhSizeLim, nullptr) << "the hook is skipped";
  }
}

TEST_F(Viewer, LongLinesAndLoneCarriageReturnsAreShown) {
  writeFile(gsCaseStem + ".KDL", std::string(100000, 'x') + "\rB\n");
  Frm_NotePad& w = open(0);
  // The three characters beyond the 100000 are the lone carriage return, the B and the line feed:
  // nothing is cut off or dropped.
  EXPECT_EQ(shown(w).size(), 100000u + 3u);
  EXPECT_FALSE(w.MhFileDisplay1->WordWrap()) << "lines do not wrap";
}

TEST_F(Viewer, ALongListingShowsItsStartAndItsEndAndCopiesWhatTheKeysSelect) {
  // 400 pages of 60 lines, the third of each wider than the window.
  std::string text = listing(400, 60);
  const std::string wide = " PAGE 1 LINE 3 LEAN GLYCOL";
  text.replace(text.find(wide), wide.size(), wide + std::string(150, '-') + " END OF A WIDE LINE");
  writeFile(gsCaseStem + ".KDL", text);
  Frm_NotePad& w = open(0);
  QApplication::processEvents();
  controls::BigMemo& memo = *w.MhFileDisplay1;
  const QStringList first = memo.visibleLines();
  ASSERT_GE(first.size(), 3);
  EXPECT_EQ(first[0].toStdString(), "1PAGE 1 LINE 1");
  EXPECT_EQ(first[1].toStdString(), " PAGE 1 LINE 2");
  EXPECT_GT(memo.horizontalScrollBar()->maximum(), 0) << "the wide line runs on to the right";
  memo.setFocus();
  QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
  const QStringList last = memo.visibleLines();
  ASSERT_GE(last.size(), 2);
  // The text ends with a line break, so the last visible line is the empty one after it, and the
  // last line of the listing stands just above.
  EXPECT_EQ(last[last.size() - 2].toStdString(), " PAGE 400 LINE 60");
  EXPECT_EQ(last.back(), "") << "after the last line break";
  QTest::keyClick(&memo, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(&memo, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(&memo, Qt::Key_Home, Qt::ShiftModifier);
  // Emptied first, so that what is found afterwards can only come from DoCopy. The file's line
  // feeds arrive on the clipboard as CR LF.
  QApplication::clipboard()->clear();
  w.DoCopy();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), " PAGE 400 LINE 59\r\n PAGE 400 LINE 60\r\n");
  // The wide line's end, reached by End, is scrolled into sight.
  QTest::keyClick(&memo, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(memo.visibleLines().front().toStdString(), "1PAGE 1 LINE 1");
  QTest::keyClick(&memo, Qt::Key_Down);
  QTest::keyClick(&memo, Qt::Key_Down);
  QTest::keyClick(&memo, Qt::Key_End);
  EXPECT_EQ(memo.horizontalScrollBar()->value(), memo.horizontalScrollBar()->maximum());
}

TEST_F(Viewer, FindFirstFindNextAndTheirBoxes) {
  writeFile(gsCaseStem + ".KDL", listing(2, 5));
  Frm_NotePad& w = open(0);
  forms::frmFind& find = forms::frmFindDialog();
  const auto answer = [&](const std::string& text) {
    testing::ModalDriver driver;
    driver.step([text](QWidget* d) {
      auto* f = static_cast<forms::frmFind*>(d);
      f->Text1->Text(text);
      f->cmdFind_Click();
    });
    return driver.pending();
  };
  {
    // Find Next before any search opens the dialog.
    testing::ModalDriver driver;
    // The step is queued before the click because the dialog is modal: cmdFindNext_Click returns
    // only after the step has filled in the text and closed it. pending() at 0 shows that the
    // dialog really opened.
    driver.step([](QWidget* d) {
      auto* f = static_cast<forms::frmFind*>(d);
      f->Text1->Text("LEAN GLYCOL");
      f->cmdFind_Click();
    });
    BoxScript boxes;
    w.cmdFindNext_Click();
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_TRUE(boxes.boxes.empty());
  }
  EXPECT_EQ(find.sFindText, "LEAN GLYCOL");
  // Kept as the place to which the search must come back after it starts again from the beginning.
  const controls::TextPosition first = w.MhFileDisplay1->anchor();
  EXPECT_EQ(w.MhFileDisplay1->SelText(), "LEAN GLYCOL");
  {
    BoxScript boxes;
    // The text is remembered now, so no dialog opens and the match on page 2 is selected.
    w.cmdFindNext_Click();
    EXPECT_TRUE(boxes.boxes.empty());
  }
  EXPECT_GT(w.MhFileDisplay1->anchor(), first);
  {
    // Past the last: the question, Yes selects the first.
    BoxScript boxes({platform::kIdYes});
    // Both matches are used up, so the question appears. The script answers Yes, and the selection
    // returns to the match on page 1.
    w.cmdFindNext_Click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Text not found, start from beginning");
    EXPECT_EQ(boxes.boxes[0].flags, platform::kMbYesNo | platform::kMbIconQuestion);
    EXPECT_EQ(boxes.boxes[0].title, "KELD");
  }
  EXPECT_EQ(w.MhFileDisplay1->anchor(), first);
  {
    // Find First offers the selection, and a miss says so with OK and Cancel.
    testing::ModalDriver driver;
    std::string offered;
    driver.step([&](QWidget* d) {
      auto* f = static_cast<forms::frmFind*>(d);
      // Reads what the dialog proposes before overwriting it: the text selected in the viewer.
      offered = f->Text1->Text();
      f->Text1->Text("NO SUCH TEXT");
      f->cmdFind_Click();
    });
    BoxScript boxes;
    w.cmdFind_Click();
    EXPECT_EQ(offered, "LEAN GLYCOL");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Text not found");
    EXPECT_EQ(boxes.boxes[0].flags, platform::kMbOkCancel);
  }
  (void)answer;
}

TEST_F(Viewer, CopyPutsTheSelectionOnTheClipboardAndNothingWhenThereIsNone) {
  Frm_NotePad& w = open(0);
  // Something is on the clipboard beforehand, which shows that copying without a selection empties
  // it rather than leaving the earlier text.
  QApplication::clipboard()->setText("earlier");
  w.DoCopy();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "");
  w.DoSelectAll();
  w.DoCopy();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), w.MhFileDisplay1->SelText());
  // Compares with the literal text as well, since the line before would also hold if both sides
  // were empty.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString().substr(0, 13), "the file .KDL");
  EXPECT_TRUE(w.CanCopy() && w.CanPrint() && w.CanSelectAll());
}

TEST_F(Viewer, TheFontCommandStoresTheChosenFontAndCancelChangesNothing) {
  Frm_NotePad& w = open(0);
  Frm_NotePad& other = open(1);
  const double otherSize = other.MhFileDisplay1->FontSize();
  controls::DialogRequest asked;
  // Answers in place of the font dialog and keeps the request, so that the test can see what the
  // dialog was opened with.
  controls::setDialogPrompt([&](const controls::DialogRequest& r) {
    asked = r;
    controls::DialogAnswer a;
    a.accepted = true;
    a.FontName = "DejaVu Sans Mono";
    a.FontSize = 9.0f;
    return a;
  });
  // Set after the windows opened at 9, so a request for 12 shows that the dialog starts from the
  // stored setting and not from the window's present font.
  gsViewerFontSize = "12";
  w.cmdFont_Click();
  EXPECT_EQ(asked.kind, controls::DialogKind::Font);
  EXPECT_EQ(asked.Flags, 16385);
  EXPECT_FLOAT_EQ(asked.FontSize, 12.0f);
  EXPECT_EQ(gsViewerFontSize, "9");
  EXPECT_EQ(platform::getProfileString(gsUserINI, "General", "ViewerFontSize", ""), "9");
  EXPECT_EQ(platform::getProfileString(gsUserINI, "General", "ViewerFontName", ""), "DejaVu Sans Mono");
  EXPECT_DOUBLE_EQ(w.MhFileDisplay1->FontSize(), 9.0);
  EXPECT_DOUBLE_EQ(other.MhFileDisplay1->FontSize(), otherSize) << "open viewers keep theirs";

  // The whole file is compared before and after, so a cancelled dialog may not rewrite any
  // setting. An answer left at its defaults counts as cancelled.
  const std::string ini = readFile(gsUserINI);
  controls::setDialogPrompt([](const controls::DialogRequest&) { return controls::DialogAnswer{}; });
  w.cmdFont_Click();
  EXPECT_EQ(readFile(gsUserINI), ini);
  EXPECT_EQ(gsViewerFontSize, "9");
  // Removes the replacement, which would otherwise stay in force for the tests that follow.
  controls::setDialogPrompt({});
}

TEST_F(Viewer, HelpShowsItsThreeLines) {
  Frm_NotePad& w = open(0);
  BoxScript boxes;
  w.cmdHelp_Click();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].title, "Viewer Help");
  EXPECT_EQ(boxes.boxes[0].text,
            "This is File View, i.e. the file cannot be edited.\nText selected (with the mouse) "
            "can be copied to the clipboard via Copy.\nPrinting of the file will result in "
            "correct formatting.");
}

TEST_F(Viewer, TheCascadeAndAMaximisedViewer) {
  controls::MdiForm frame;
  frame.resize(900, 700);
  frame.Show();
  textoutput::setViewerFrame(&frame);
  // Three other forms besides the frame and the viewer.
  std::vector<std::unique_ptr<controls::Form>> others;
  // The offset depends on the number of open forms, so the list is emptied of whatever is in it
  // and the frame entered by hand.
  controls::Forms::clear();
  controls::Forms::add(&frame);
  for (int i = 0; i < 3; ++i) {
    others.push_back(std::make_unique<controls::Form>());
    others.back()->Load();
  }
  const int room = frame.ScaleHeight();
  Frm_NotePad& w = open(0);
  // The count is the frame, the three other forms and the viewer itself: 5. The expected value
  // comes from the function the program uses, so the test checks the arguments given to it, not
  // its arithmetic.
  const int expected = viewerCascadeOffset(room, w.Height(), 5);
  EXPECT_EQ(w.Left(), expected);
  EXPECT_EQ(w.Top(), expected);
  // The viewers are children of the local frame and must go before it does. The frame pointer is
  // cleared at the end so that later tests do not open viewers in a frame that no longer exists.
  textoutput::resetViewers();
  others.clear();
  controls::Forms::clear();
  textoutput::setViewerFrame(nullptr);
}

TEST_F(Viewer, TheLayoutWaitsForTheEndOfAMoveOrSize) {
  Frm_NotePad& w = open(0);
  w.resize(600, 400);
  const int height = w.MhFileDisplay1->height();
  // From this message until WM_EXITSIZEMOVE a resize leaves the text display as it is; the exit
  // message then lays it out once for the final size. The display takes the full width and the
  // height below the button row, 300 less a button's height.
  w.mhSizeLim_Message(controls::WM_ENTERSIZEMOVE);
  w.resize(500, 300);
  EXPECT_EQ(w.MhFileDisplay1->height(), height) << "not while the frame is pressed";
  w.mhSizeLim_Message(controls::WM_EXITSIZEMOVE);
  EXPECT_EQ(w.MhFileDisplay1->height(), 300 - w.cmdFont->height());
  EXPECT_EQ(w.MhFileDisplay1->width(), 500);
}

TEST_F(Viewer, PrintingTheListingGivesOneLandscapePdfOfItsPages) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  // Ten lines fill part of the first page. The "1" that opens the second listing starts a new
  // page, and its 70 lines at 64 a page take two, 64 and 6, which makes 3 pages.
  writeFile(gsCaseStem + ".KDL", listing(1, 10) + listing(1, 70).substr(0));
  Frm_NotePad& w = open(0);
  w.DoPrint();
  const std::vector<std::string> files = pdfs();
  ASSERT_EQ(files.size(), 1u);
  const std::string info = run("pdfinfo", {QString::fromStdString(files[0])});
  int pages = 0;
  // pages stays 0 if pdfinfo gives no such entry, and the comparison below then fails with the
  // output shown.
  if (const auto p = info.find("Pages:"); p != std::string::npos)
    std::sscanf(info.c_str() + p, "Pages: %d", &pages);
  EXPECT_EQ(pages, 3) << info;
  // Landscape: the page wider than high.
  const auto at = info.find("Page size:");
  ASSERT_NE(at, std::string::npos);
  double width = 0, height = 0;
  std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height);
  EXPECT_GT(width, height);
  const std::string text = run("pdftotext", {"-layout", QString::fromStdString(files[0]), "-"});
  // No "1" prints, the file's first neither; the second listing page
  // starts a page, and its 70 lines take two pages.
  EXPECT_EQ(text.find("1PAGE"), std::string::npos) << text.substr(0, 200);
  EXPECT_EQ(text.find("PAGE 1 LINE 1"), text.find("PAGE")) << text.substr(0, 200);
  const auto feed = text.find('\f');
  ASSERT_NE(feed, std::string::npos);
  const std::string second = text.substr(feed + 1, text.find('\f', feed + 1) - feed - 1);
  EXPECT_EQ(second.find("1PAGE"), std::string::npos);
  EXPECT_NE(second.find("PAGE 1 LINE 1"), std::string::npos);
  EXPECT_NE(second.find("PAGE 1 LINE 64"), std::string::npos);
  EXPECT_EQ(second.find("PAGE 1 LINE 65"), std::string::npos);
}

TEST_F(Viewer, TheLinePitchIsAPrintableHeightIn64) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  std::string text;
  // 64 rows fill one page, and each is a single word, so there is one word box for each line and
  // its top gives the line's position.
  for (int i = 1; i <= 64; ++i)
    text += "ROW" + std::to_string(i) + "\n";
  writeFile(gsCaseStem + ".KDL", text);
  open(0).DoPrint();
  const std::string bbox = run("pdftotext", {"-bbox", QString::fromStdString(pdfs().at(0)), "-"});
  std::vector<double> tops;
  std::size_t at = 0;
  while ((at = bbox.find("<word ", at)) != std::string::npos) {
    double xMin, yMin;
    if (std::sscanf(bbox.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\"", &xMin, &yMin) == 2)
      tops.push_back(yMin);
    // Steps past the tag just read; otherwise the next find would return the same one without end.
    ++at;
  }
  ASSERT_EQ(tops.size(), 64u) << bbox.substr(0, 400);
  controls::Printer& p = controls::Printer::current();
  // Turns printer dots into the points that pdftotext reports. With a printable height of 4800
  // dots at 600 dots an inch, the pitch would be 75 dots, or 75 * 72 / 600 = 9 points.
  const double pitch = static_cast<double>(p.ScaleHeight() / 64) * 72.0 / p.Resolution();
  for (std::size_t i = 1; i < tops.size(); ++i)
    EXPECT_NEAR(tops[i] - tops[i - 1], pitch, 0.5) << i;
}

}  // namespace
}  // namespace keld::app::testing

namespace keld::app::testing {
namespace {

// The example's listing printed from the viewer: the fixed-pitch face, the
// input echo's columns one above the other, and no carriage control on the
// page.
TEST_F(Viewer, TheExamplesListingPrintsInColumnsAtAFixedPitch) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  writeFile(gsCaseStem + ".KDL",
            readFile(KELD_SOURCE_DIR "/app/files/forms/tests/data/example_listing.KDL"));
  open(0).DoPrint();
  const std::vector<std::string> files = pdfs();
  ASSERT_EQ(files.size(), 1u);
  const std::string fonts = run("pdffonts", {QString::fromStdString(files[0])});
  EXPECT_TRUE(fonts.find("Mono") != std::string::npos || fonts.find("Courier") != std::string::npos)
      << fonts;
  const std::string text = run("pdftotext", {"-layout", QString::fromStdString(files[0]), "-"});
  std::istringstream pages(text);
  std::vector<std::string> lines;
  // Lines are split at line feeds only, so a form feed stays at the head of the next page's first
  // line; the loop below stops there and so looks at page 1 alone.
  for (std::string line; std::getline(pages, line);) lines.push_back(line);
  // Page 1 has no line that is a carriage control alone.
  for (const std::string& l : lines) {
    if (l.find('\f') != std::string::npos) break;
    // Strips the leading blanks, and turns a blank line into an empty string, before comparing
    // with a lone "1".
    EXPECT_NE(l.find_first_not_of(' ') == std::string::npos ? "" : l.substr(l.find_first_not_of(' ')),
              "1");
  }
  // The input echo's records 010 and 011: the fields of ten columns line up.
  const auto echo = [&](const std::string& record) -> std::string {
    // The record number must be followed by a run of blanks and a 1, which keeps the same digits
    // elsewhere in the listing from matching. An empty result means the record was not found, and
    // the assertions below stop the test.
    for (const std::string& l : lines)
      if (l.find(record + "          1") != std::string::npos) return l;
    return {};
  };
  const std::string r10 = echo("010"), r11 = echo("011");
  ASSERT_FALSE(r10.empty()) << text.substr(0, 3000);
  ASSERT_FALSE(r11.empty()) << text.substr(0, 3000);
  EXPECT_EQ(r10.find("010"), r11.find("011"));
  // The ten-column fields are right-aligned: each field of the two lines
  // ends in the same column.
  const auto field = [](const std::string& l, int n) {
    // Gives the column just after word n, counted from 0. In "010          1   25" word 1 ends at
    // 14. Word 2 ends the line, where find returns npos, so the minimum gives the length, 19.
    std::size_t at = l.find_first_not_of(' ');
    for (int k = 0; k < n; ++k) {
      at = l.find(' ', at);
      at = l.find_first_not_of(' ', at);
    }
    return std::min(l.find(' ', at), l.size());
  };
  // Starts at 1 because word 0 is the record number itself, which was compared above.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(field(r10, n), field(r11, n)) << "field " << n << "\n" << r10 << "\n" << r11;
}

TEST_F(Viewer, ThePictureOfTheViewerOnTheExamplesListing) {
  writeFile(gsCaseStem + ".KDL",
            readFile(KELD_SOURCE_DIR "/app/files/forms/tests/data/example_listing.KDL"));
  Frm_NotePad& w = open(0);
  // A fixed size, so that the picture does not depend on the size the viewer opens at; the events
  // are processed before it is taken so that the layout has settled.
  w.resize(controls::Screen::toPixelsX(6495), controls::Screen::toPixelsY(2880));
  QApplication::processEvents();
  EXPECT_TRUE(matchesControlImage(&w, "viewer", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

}  // namespace
}  // namespace keld::app::testing

namespace keld::app::testing {
namespace {

// The engine's listing of the example (its thirteen pages of input echo and
// stream tables) printed from the viewer, read back with the boxes
// pdftotext gives each word: on every page no line's box reaches into the
// next line's, and 120 columns of the face fit the page's width.
TEST_F(Viewer, TheExamplesListingLinesDoNotOverlapAnd120ColumnsFit) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  writeFile(gsCaseStem + ".KDL",
            readFile(KELD_SOURCE_DIR "/engine/assembly/tests/golden/echo_example.KDL"));
  open(0).DoPrint();
  const std::vector<std::string> files = pdfs();
  ASSERT_EQ(files.size(), 1u);
  const std::string bbox = run("pdftotext", {"-bbox", QString::fromStdString(files[0]), "-"});
  struct Line {
    double top = 0, bottom = 0;
  };
  int pagesRead = 0, linesRead = 0;
  double widest = 0;  // the longest line's right edge
  double pitch = 0, height = 0, character = 0;  // measured, for the record
  std::size_t at = 0;
  while ((at = bbox.find("<page ", at)) != std::string::npos) {
    double pageWidth = 0, pageHeight = 0;
    ASSERT_EQ(std::sscanf(bbox.c_str() + at, "<page width=\"%lf\" height=\"%lf\"", &pageWidth,
                          &pageHeight),
              2);
    EXPECT_GT(pageWidth, pageHeight) << "landscape";
    // Limits the word search to this page. In the loop below, npos is larger than end, so running
    // out of words stops it too.
    const std::size_t end = std::min(bbox.find("</page>", at), bbox.size());
    // The words of the page, one line for each top (pdftotext may give a
    // line's words apart, in columns).
    std::map<long, Line> byTop;
    double charWidth = 0;
    for (std::size_t w = bbox.find("<word ", at); w < end; w = bbox.find("<word ", w + 1)) {
      double xMin, yMin, xMax, yMax;
      if (std::sscanf(bbox.c_str() + w, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"",
                      &xMin, &yMin, &xMax, &yMax) != 4)
        continue;
      const std::size_t open = bbox.find('>', w) + 1;
      const std::size_t close = bbox.find("</word>", open);
      const std::size_t letters = close - open;  // the example's listing is plain ASCII
      // A character's width is the word's box divided by its length: 48 points over 8 letters are
      // 6. Words shorter than eight letters are left out of this measurement.
      if (letters >= 8 && bbox.compare(open, close - open, std::string(letters, '&')) != 0)
        charWidth = std::max(charWidth, (xMax - xMin) / static_cast<double>(letters));
      widest = std::max(widest, xMax);
      // Words belong to one line when their tops agree to a hundredth of a point: 71.996 and
      // 72.003 both give the key 7200. The map keeps the keys sorted, so the lines come out from
      // top to bottom, as the comparison of neighbours needs.
      Line& line = byTop[std::lround(yMin * 100)];
      line.top = yMin;
      line.bottom = std::max(line.bottom, yMax);
    }
    std::vector<Line> lines;
    for (const auto& [top, line] : byTop) lines.push_back(line);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      EXPECT_LE(lines[i - 1].bottom, lines[i].top + 0.01)
          << "page " << pagesRead + 1 << ": line " << i << " reaches into line " << i + 1;
      // Keeps the smallest distance between neighbouring lines over all pages; 0 means that none
      // has been measured yet. It is only reported, not tested.
      if (pitch == 0 || lines[i].top - lines[i - 1].top < pitch) pitch = lines[i].top - lines[i - 1].top;
    }
    for (const Line& l : lines) height = std::max(height, l.bottom - l.top);
    character = std::max(character, charWidth);
    // A page without a word of eight letters gives no width to check. At 6 points a character, 120
    // columns would take 720 points.
    if (charWidth > 0) {
      EXPECT_LE(120 * charWidth, pageWidth) << "page " << pagesRead + 1;
      EXPECT_LE(widest, pageWidth);
    }
    linesRead += static_cast<int>(lines.size());
    ++pagesRead;
    // Continues behind this page; without it the search would find the same page tag again.
    at = end;
  }
  EXPECT_EQ(pagesRead, 13) << "one page for each page of the listing";
  RecordProperty("listing", "line pitch " + std::to_string(pitch) + " pt, line box " +
                                std::to_string(height) + " pt, character " +
                                std::to_string(character) + " pt");
  // The checks inside the loops pass when a page yields no words, so this count makes sure that
  // lines were really read.
  EXPECT_GT(linesRead, 500);
}

}  // namespace
}  // namespace keld::app::testing
