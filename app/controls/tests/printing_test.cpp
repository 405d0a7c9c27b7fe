#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <string>

#include "app/controls/common_dialog.h"
#include "app/controls/printer.h"
#include "keld_test_paths.h"
#include <gtest/gtest.h>

namespace keld::app::controls {
namespace printing_test {

// The text of a PDF file as pdftotext reads it, pages separated by a form feed.
std::string pdfText(const std::string& path) {
  QProcess reader;
  reader.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  if (!reader.waitForFinished(20000) || reader.exitCode() != 0) return "<pdftotext failed>";
  return reader.readAllStandardOutput().toStdString();
}

class PrinterToPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
      GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    std::filesystem::create_directories(KELD_TEST_OUTPUT_DIR);
    path_ = std::string(KELD_TEST_OUTPUT_DIR) + "/" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf";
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

TEST(Printer, FontAndPageAsTheyWereTaken) {
  Printer printer;
  printer.FontName("DejaVu Sans Mono");
  EXPECT_EQ(printer.FontName(), "DejaVu Sans Mono");
  printer.FontName("No Such Face 10cpi");
  EXPECT_EQ(printer.FontName(), "DejaVu Sans Mono") << "a font the printer lacks is not taken";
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
  DialogPrompt old = setDialogPrompt([&](const DialogRequest& r) {
    asked.push_back(r);
    return answer;
  });
  Printer::current().Orientation(vbPRORPortrait);
  CommonDialog dialog;
  dialog.Orientation = vbPRORLandscape;  // read from the printer when it opens
  dialog.ShowPrinter();
  ASSERT_EQ(asked.size(), 1u);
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
  answer.Orientation = vbPRORPortrait;
  answer.Copies = 1;
  dialog.ShowPrinter();
  EXPECT_EQ(Printer::current().Orientation(), vbPRORPortrait);
  setDialogPrompt(std::move(old));
}

}  // namespace printing_test
}  // namespace keld::app::controls
