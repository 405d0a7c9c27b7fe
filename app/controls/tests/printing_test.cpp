/*
 * Prints documents to PDF files and reads them back with pdftotext and pdffonts, so the checks
 * rest on what the file holds; the last tests check font, page and dialog settings on the printer
 * itself. A document gets its file from documentTarget or StartDoc, is filled by Print and ends
 * with EndDoc, or with AbortDoc, which drops it. The file is chosen by KELD_PRINT_TO_PDF, by a
 * name the caller set or by a print dialog, which a hook replaces here. That variable, the hooks
 * and Printer::current() are shared by the whole process, so the tests put them back.
 */
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common_dialog.h"
#include "app/controls/printer.h"
#include "keld_test_paths.h"
#include <gtest/gtest.h>

namespace keld::app::controls {
namespace printing_test {

// The text of a PDF file as pdftotext reads it, pages separated by a form feed.
std::string pdfText(const std::string& path) {
  QProcess reader;
  // The "-" sends the text to standard output, and -layout keeps the columns of the page, which
  // the fixed-pitch test needs to compare positions within a line.
  reader.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  // A tool that does not start, runs over 20 seconds or fails gives a marker text instead of an
  // empty one, so the failing check shows the cause in its message.
  if (!reader.waitForFinished(20000) || reader.exitCode() != 0) return "<pdftotext failed>";
  return reader.readAllStandardOutput().toStdString();
}

class PrinterToPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body is not run, so a machine without the tool
    // reports a skip and no failure.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
      GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    std::filesystem::create_directories(KELD_TEST_OUTPUT_DIR);
    path_ = std::string(KELD_TEST_OUTPUT_DIR) + "/" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf";
    // The file is named after the test, so one from an earlier run would have the same path;
    // removing it makes sure the text read back was printed by this run.
    std::filesystem::remove(path_);
    printer_.OutputFile(path_);
  }
  Printer printer_;
  std::string path_;
};

TEST_F(PrinterToPdf, LinesAndPagesAsPrinted) {
  printer_.FontName("DejaVu Sans Mono");
  printer_.FontSize(10);
  printer_.Print("Air-cooled exchanger KELD-101");
  printer_.Print("");
  const int afterTwo = printer_.CurrentY;
  EXPECT_EQ(afterTwo, 2 * printer_.TextHeight()) << "each line moves the position one line down";
  printer_.Print("Tube side duty 1234.5 kW");
  EXPECT_EQ(printer_.Page(), 1);
  printer_.NewPage();
  EXPECT_EQ(printer_.CurrentY, 0);
  printer_.DrawText(0, printer_.ScaleHeight() / 2, "Second page");
  EXPECT_EQ(printer_.Page(), 2);
  printer_.EndDoc();
  EXPECT_EQ(printer_.Page(), 0);
  const std::string text = pdfText(path_);
  // pdftotext puts a form feed after a page, so the text before the first one is page one and the
  // rest begins with page two.
  const auto feed = text.find('\f');
  ASSERT_NE(feed, std::string::npos) << text;
  const std::string first = text.substr(0, feed), second = text.substr(feed + 1);
  EXPECT_NE(first.find("Air-cooled exchanger KELD-101"), std::string::npos) << text;
  EXPECT_NE(first.find("Tube side duty 1234.5 kW"), std::string::npos) << text;
  EXPECT_LT(first.find("KELD-101"), first.find("Tube side")) << "printed in order";
  EXPECT_NE(second.find("Second page"), std::string::npos) << text;
  EXPECT_EQ(second.find("Tube side"), std::string::npos);
}

TEST_F(PrinterToPdf, AFullPageGoesOnTheNextOne) {
  printer_.FontSize(12);
  // Whole lines that fit on a page: the division drops the rest, so a height of 1000 and lines of
  // 30 would give 33. The loop prints one line more, which has to open page two.
  const int perPage = printer_.ScaleHeight() / printer_.TextHeight();
  ASSERT_GT(perPage, 10);
  for (int i = 1; i <= perPage + 1; ++i)
    printer_.Print("line " + std::to_string(i));
  EXPECT_EQ(printer_.Page(), 2);
  printer_.EndDoc();
  const std::string text = pdfText(path_);
  const auto feed = text.find('\f');
  ASSERT_NE(feed, std::string::npos);
  const std::string last = "line " + std::to_string(perPage + 1);
  EXPECT_EQ(text.substr(0, feed).find(last), std::string::npos);
  EXPECT_NE(text.substr(feed).find(last), std::string::npos);
}

// What a program prints: `pdffonts` of a PDF file.
std::string pdfFonts(const std::string& path) {
  QProcess reader;
  reader.start("pdffonts", {QString::fromStdString(path)});
  if (!reader.waitForFinished(20000) || reader.exitCode() != 0) return "<pdffonts failed>";
  return reader.readAllStandardOutput().toStdString();
}

// The names come in whatever order the directory gives them, so callers should not rely on the
// order; the tests here only ask whether the list is empty.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  return names;
}

// Where documents go: the non-interactive mode's folder, and the print
// dialog's offer, through a dialog and a notice of the test's own.
class PrinterTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
        QStandardPaths::findExecutable("pdffonts").isEmpty())
      GTEST_SKIP() << "pdftotext and pdffonts (poppler-utils) are not installed";
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.path().toStdString();
    std::filesystem::create_directories(folder_ + "/case");
    // The notice fills two lists in step: entry i of asked_ tells whether a dialog had chosen the
    // path in entry i of notices_.
    Printer::setFileNotice([this](const std::string& path, bool asked) {
      notices_.push_back(path);
      asked_.push_back(asked);
    });
  }
  void TearDown() override {
    ::unsetenv("KELD_PRINT_TO_PDF");
    // Both hooks are static, and the notice captures this fixture; left in place they would be
    // called by a later test with a fixture that is gone.
    Printer::setDialogHook({});
    Printer::setFileNotice({});
  }
  QTemporaryDir dir_;
  std::string folder_;
  std::vector<std::string> notices_;
  std::vector<bool> asked_;
};

TEST_F(PrinterTarget, TheListingFaceIsPrintedAtAFixedPitch) {
  ::setenv("KELD_PRINT_TO_PDF", (folder_ + "/case").c_str(), 1);
  // With the variable set no dialog is asked: the document's name plus ".pdf" in that folder
  // becomes the file.
  Printer printer;
  const std::string path = printer.documentTarget("listing", "");
  EXPECT_EQ(path, folder_ + "/case/listing.pdf");
  printer.FontName("Courier New");
  EXPECT_EQ(printer.FontName(), "Courier New");
  printer.FontSize(9);
  // Narrow and wide letters before a bar: at a fixed pitch the bars line up.
  for (const char* line : {"  iiiiiiii|  1.000E+00", "  WWWWWWWW|  2.000E+00", "  ........|  3.000E+00"})
    printer.Print(line);
  printer.EndDoc();
  // A machine without Courier New prints with a substitute, so the check takes a font name with
  // "Mono" or "Courier" in it; the bars below prove the pitch itself.
  const std::string fonts = pdfFonts(path);
  EXPECT_TRUE(fonts.find("Mono") != std::string::npos || fonts.find("Courier") != std::string::npos)
      << fonts;
  std::istringstream text(pdfText(path));
  // Columns at which the bar stands, one for each printed line. With a proportional face eight
  // letters i would take less room than eight W and the numbers would differ.
  std::vector<std::size_t> bars;
  for (std::string line; std::getline(text, line);)
    if (line.find('|') != std::string::npos) bars.push_back(line.find('|'));
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0], bars[1]);
  EXPECT_EQ(bars[1], bars[2]);
  EXPECT_EQ(notices_, std::vector<std::string>{path}) << "the program says where the file is";
  EXPECT_EQ(asked_, std::vector<bool>{false});
}

TEST_F(PrinterTarget, AFileIsMadeExclusivelyAndNeverThroughALink) {
  const std::string cases = folder_ + "/case";
  ::setenv("KELD_PRINT_TO_PDF", cases.c_str(), 1);
  // A link at the document's name points at a file of someone else's.
  const std::string victim = folder_ + "/victim.txt";
  std::ofstream(victim) << "kept";
  std::filesystem::create_symlink(victim, cases + "/doc.pdf");
  // A dangling link at the next name.
  std::filesystem::create_symlink(folder_ + "/nowhere.pdf", cases + "/doc (2).pdf");
  Printer printer;
  // doc.pdf and doc (2).pdf are both taken by links, so the third name is the first free one.
  // std::filesystem::exists follows links and says false for the dangling one, so an existence
  // test alone would pick the second name and create nowhere.pdf through it.
  const std::string path = printer.documentTarget("doc", "");
  EXPECT_EQ(path, cases + "/doc (3).pdf");
  printer.Print("page one");
  printer.EndDoc();
  EXPECT_NE(pdfText(path).find("page one"), std::string::npos);
  std::ifstream in(victim);
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "kept");
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/nowhere.pdf"));
}

TEST_F(PrinterTarget, TheDialogOffersAFileInTheCaseFolder) {
  const std::string cases = folder_ + "/case";
  std::ofstream(cases + "/results.pdf") << "an older print";
  std::string offered;
  Printer::setDialogHook([&](QPrinter& p) {
    // The hook gets the printer already set up with the offer, and its result plays the user's
    // answer: true accepts, false cancels.
    offered = p.outputFileName().toStdString();
    return p.outputFormat() == QPrinter::PdfFormat;
  });
  Printer printer;
  const std::string path = printer.documentTarget("results", cases);
  EXPECT_EQ(offered, cases + "/results (2).pdf") << "a name not taken, in the case's folder";
  EXPECT_EQ(path, offered);
  printer.Print("Duty 1294 kW");
  printer.EndDoc();
  EXPECT_NE(pdfText(path).find("Duty 1294 kW"), std::string::npos);
  EXPECT_EQ(notices_, std::vector<std::string>{path});
  EXPECT_EQ(asked_, std::vector<bool>{true});
  std::ifstream older(cases + "/results.pdf");
  std::string first;
  // Extraction stops at the first blank, so "an" from "an older print" is enough to show that the
  // old file was not overwritten.
  older >> first;
  EXPECT_EQ(first, "an");
}

TEST_F(PrinterTarget, ACancelledDocumentIsPrintedNowhere) {
  const std::string cases = folder_ + "/case";
  Printer::setDialogHook([](QPrinter&) { return false; });
  Printer printer;
  // An empty path reports the cancel. The caller may still go through Print and EndDoc as usual;
  // their output is dropped until the document has ended.
  EXPECT_EQ(printer.documentTarget("results", cases), "");
  printer.Print("not wanted");
  printer.EndDoc();
  EXPECT_TRUE(filesIn(cases).empty());
  EXPECT_TRUE(notices_.empty());
}

// Every document has a target of its own: one that ended leaves nothing set
// for the next, a cancelled dialog leaves the next print unaffected, and a
// file the caller named takes one document only.
TEST_F(PrinterTarget, EachDocumentGoesToATargetOfItsOwn) {
  const std::string cases = folder_ + "/case";
  ::setenv("KELD_PRINT_TO_PDF", cases.c_str(), 1);
  Printer printer;
  const std::string brief = printer.documentTarget("glycol_cooler.KDV", cases);
  printer.Print("Brief output");
  printer.EndDoc();
  EXPECT_EQ(printer.OutputFile(), "") << "the ended document's file is no longer the target";
  // A document started without a target gets a new file, never the last one.
  printer.Print("Stream properties");
  printer.EndDoc();
  const std::string stream = printer.documentTarget("glycol_cooler stream properties", cases);
  printer.Print("Stream table");
  printer.EndDoc();
  EXPECT_EQ(stream, cases + "/glycol_cooler stream properties.pdf");
  EXPECT_NE(pdfText(brief).find("Brief output"), std::string::npos);
  EXPECT_EQ(pdfText(brief).find("Stream"), std::string::npos) << "the brief output is kept";
  EXPECT_NE(pdfText(stream).find("Stream table"), std::string::npos);
  EXPECT_NE(pdfText(cases + "/document.pdf").find("Stream properties"), std::string::npos);
  // Three documents, three notices, in printing order; the one started without a target took the
  // default name document.pdf.
  EXPECT_EQ(notices_, (std::vector<std::string>{brief, cases + "/document.pdf", stream}));

  // A named file takes the next document and only that one.
  const std::string named = folder_ + "/named.pdf";
  printer.OutputFile(named);
  // The file set by OutputFile wins over the name and folder passed here, and over the environment
  // variable that is still set.
  EXPECT_EQ(printer.documentTarget("ignored", cases), named);
  printer.Print("Named");
  printer.EndDoc();
  const std::string after = printer.documentTarget("after", cases);
  EXPECT_EQ(after, cases + "/after.pdf");
  printer.Print("After");
  printer.EndDoc();
  EXPECT_NE(pdfText(named).find("Named"), std::string::npos);
  EXPECT_EQ(pdfText(named).find("After"), std::string::npos);

  // A cancelled dialog prints nothing; the next document is asked for anew.
  ::unsetenv("KELD_PRINT_TO_PDF");
  int asked = 0;
  // The first call makes asked 1, and 1 > 1 is false, a cancel; the second makes it 2 and accepts.
  // One hook thus plays both answers.
  Printer::setDialogHook([&](QPrinter&) { return ++asked > 1; });
  notices_.clear();
  EXPECT_FALSE(printer.StartDoc("results", cases));
  printer.Print("not wanted");
  printer.EndDoc();
  EXPECT_TRUE(printer.StartDoc("results", cases));
  printer.Print("Duty 1294 kW");
  printer.EndDoc();
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(notices_, std::vector<std::string>{cases + "/results.pdf"});
  EXPECT_NE(pdfText(notices_[0]).find("Duty 1294 kW"), std::string::npos);
  EXPECT_EQ(pdfText(notices_[0]).find("not wanted"), std::string::npos);
}

// A file the caller's own print dialog chose takes the next document: no
// second dialog asks, and the program says where the file is.
TEST_F(PrinterTarget, AFileTheCallersDialogChoseIsNotAskedAgain) {
  const std::string cases = folder_ + "/case";
  int asked = 0;
  Printer::setDialogHook([&](QPrinter&) { return ++asked > 0; });
  Printer printer;
  const std::string chosen = folder_ + "/plan.pdf";
  // These lines do what a caller's own dialog does to the QPrinter; TargetChosen then tells the
  // printer that the choice is made and holds for the next document.
  printer.qprinter().setOutputFormat(QPrinter::PdfFormat);
  printer.qprinter().setOutputFileName(QString::fromStdString(chosen));
  printer.TargetChosen();
  EXPECT_EQ(printer.documentTarget("setting plan", cases), chosen);
  printer.Print("Setting plan");
  printer.EndDoc();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(notices_, std::vector<std::string>{chosen});
  // The flag is true although the hook was not called, because the user did choose the file, in
  // the caller's dialog.
  EXPECT_EQ(asked_, std::vector<bool>{true});
  // The next document is asked for again.
  EXPECT_EQ(printer.documentTarget("setting plan", cases), cases + "/setting plan.pdf");
  printer.EndDoc();
  EXPECT_EQ(asked, 1);
}

// A document thrown away leaves no file.
TEST_F(PrinterTarget, AnAbortedDocumentLeavesNoFile) {
  const std::string cases = folder_ + "/case";
  ::setenv("KELD_PRINT_TO_PDF", cases.c_str(), 1);
  Printer printer;
  ASSERT_TRUE(printer.StartDoc("plan", cases));
  printer.Print("half a page");
  // After StartDoc and a line of text, aborting has to leave the folder empty and raise no notice,
  // as there is no file to tell about.
  printer.AbortDoc();
  EXPECT_TRUE(filesIn(cases).empty());
  EXPECT_TRUE(notices_.empty());
}

TEST(Printer, FontAndPageAsTheyWereTaken) {
  Printer printer;
  printer.FontName("DejaVu Sans Mono");
  EXPECT_EQ(printer.FontName(), "DejaVu Sans Mono");
  printer.FontName("No Such Face 10cpi");
  EXPECT_EQ(printer.FontName(), "DejaVu Sans Mono") << "a font the printer lacks is not taken";
  // The size read back can differ from the one set: 7.6 is taken as 7.5, and 0 is raised to 1.
  printer.FontSize(7.6f);
  EXPECT_FLOAT_EQ(printer.FontSize(), 7.5f);
  printer.FontSize(0);
  EXPECT_FLOAT_EQ(printer.FontSize(), 1.0f);
  printer.FontSize(10);
  const int wide = printer.TextWidth("MMMMMMMMMM");
  printer.FontSize(5);
  EXPECT_LT(printer.TextWidth("MMMMMMMMMM"), wide) << "a smaller font measures narrower";
  EXPECT_GT(printer.AverageCharWidth(), 0);
  bool listed = false;
  for (int i = 0; i < printer.FontCount(); ++i)
    listed = listed || printer.Fonts(i) == "DejaVu Sans Mono";
  EXPECT_TRUE(listed);
  printer.Orientation(vbPRORPortrait);
  EXPECT_LT(printer.Width(), printer.Height());
  EXPECT_LE(printer.ScaleWidth(), printer.Width());
  printer.Orientation(vbPRORLandscape);
  EXPECT_EQ(printer.Orientation(), vbPRORLandscape);
  EXPECT_GT(printer.Width(), printer.Height());
  EXPECT_GT(printer.ScaleWidth(), printer.ScaleHeight());
  printer.EndDoc();  // nothing printed: nothing to end
}

// The print and page set-up dialogs are scripted through the prompt like
// the other common dialogs; what they answer goes to the program's printer.
TEST(CommonDialog, PrinterDialogsSetTheProgramsPrinter) {
  std::vector<DialogRequest> asked;
  DialogAnswer answer;
  // The prompt holds references to the locals asked and answer, so changing answer between calls
  // scripts the next reply; the old prompt is kept to be put back at the end.
  DialogPrompt old = setDialogPrompt([&](const DialogRequest& r) {
    asked.push_back(r);
    return answer;
  });
  Printer::current().Orientation(vbPRORPortrait);
  CommonDialog dialog;
  dialog.Orientation = vbPRORLandscape;  // read from the printer when it opens
  dialog.ShowPrinter();
  ASSERT_EQ(asked.size(), 1u);
  // The request carries the printer's portrait and not the landscape set on the dialog, which
  // shows that opening the dialog overwrites its own field.
  EXPECT_EQ(asked[0].Orientation, vbPRORPortrait);
  EXPECT_EQ(Printer::current().Orientation(), vbPRORPortrait) << "Cancel changes nothing";
  answer.accepted = true;
  answer.Orientation = vbPRORLandscape;
  answer.Copies = 2;
  dialog.Flags = cdlPDPrintSetup;
  dialog.ShowPrinter();
  EXPECT_EQ(asked.back().Flags & cdlPDPrintSetup, cdlPDPrintSetup);
  EXPECT_EQ(dialog.Orientation, vbPRORLandscape);
  EXPECT_EQ(dialog.Copies, 2);
  EXPECT_EQ(Printer::current().Orientation(), vbPRORLandscape);
  EXPECT_EQ(Printer::current().qprinter().copyCount(), 2);
  // This third call also sets the shared printer back to portrait and one copy, so tests that run
  // later do not inherit landscape and two copies.
  answer.Orientation = vbPRORPortrait;
  answer.Copies = 1;
  dialog.ShowPrinter();
  EXPECT_EQ(Printer::current().Orientation(), vbPRORPortrait);
  setDialogPrompt(std::move(old));
}

}  // namespace printing_test
}  // namespace keld::app::controls
