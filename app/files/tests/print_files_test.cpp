// The line rules of the printing over a recording printer, the listing font
// choice and the landscape fitting, and the print-files dialog's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "app/files/print_files.h"
#include "app/files/tests/casefiles_support.h"

namespace keld::app::testing {
namespace {

// A printer that records what it is asked, as text: "P:line" for a printed
// line, "D:y:line" for a drawn one, "page", "end".
class RecordingPrinter : public PrinterDevice {
 public:
  std::vector<std::string> log;
  std::vector<std::string> fonts = {"Arial"};
  std::string font = "Arial";
  float size = 10;
  int width = 1000, height = 640;  // landscape unless swapped
  int orientation = 2;
  // The smallest size the printer takes (it keeps sizes below it).
  float smallest = 1;
  // The average character width and the line height per point of size.
  float widthPerPoint = 1;
  float heightPerPoint = 0;
  int resolution = 96;
  int failAfterLines = -1;

  int FontCount() const override { return static_cast<int>(fonts.size()); }
  std::string Fonts(int i) const override { return fonts.at(static_cast<std::size_t>(i)); }
  std::string FontName() const override { return font; }
  void FontName(const std::string& name) override { font = name; }
  float FontSize() const override { return size; }
  void FontSize(float points) override {
    if (points >= smallest) size = points;
  }
  int AverageCharWidth() const override { return static_cast<int>(size * widthPerPoint); }
  int TextHeight() const override { return static_cast<int>(size * heightPerPoint); }
  int Resolution() const override { return resolution; }
  int ScaleWidth() const override { return width; }
  int ScaleHeight() const override { return height; }
  void Print(const std::string& line) override {
    if (failAfterLines == 0) throw std::runtime_error("the printer failed");
    if (failAfterLines > 0) --failAfterLines;
    log.push_back("P:" + line);
  }
  void DrawText(int, int y, const std::string& text) override {
    log.push_back("D:" + std::to_string(y) + ":" + text);
  }
  void NewPage() override { log.push_back("page"); }
  void EndDoc() override { log.push_back("end"); }
  int Orientation() const override { return orientation; }
  void Orientation(int o) override { orientation = o; }
  void portrait() { std::swap(width, height), orientation = 1; }
};

class Printing : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    gsProgPrefix = "KD";
    sb_SetFileExtensions();
    gsViewerFontName = "Courier New";
  }
  std::string file(const std::string& bytes) {
    const std::string path = folder_.file("f.txt");
    writeFile(path, bytes);
    return path;
  }
  TestFolder folder_;
};

TEST_F(Printing, EveryLineEndEndsOneLineAndALastLineWithoutOneIsPrinted) {
  struct Row {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Row> rows = {
      {"A\r\n\r\nB\r\n", {"P:A", "P:", "P:B"}},
      {"A\n\nB\n", {"P:A", "P:", "P:B"}},
      {"A\r\rB\r", {"P:A", "P:", "P:B"}},
      {"A\r\nB", {"P:A", "P:B"}},
      {"", {}},
      {std::string("A\0B\n", 4), {std::string("P:A\0B", 5)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bytes);
    RecordingPrinter p;
    p.portrait();
    sb_PrintPlainFile(p, file(row.bytes));
    std::vector<std::string> expected = row.lines;
    expected.push_back("end");
    EXPECT_EQ(p.log, expected);
    EXPECT_EQ(p.font, "Arial") << "the font name back";
  }
}

TEST_F(Printing, TheCarriageControlsAreObeyedAndNeverPrinted) {
  // Every "1" that starts a line starts a page, the file's first too; "0"
  // leaves a blank line; "+" goes back over the line before (at the pitch).
  RecordingPrinter p;
  p.portrait();
  sb_PrintListingFile(p, file("1X\r\nA\r\n1B\r\n0C\r\n+D\r\n"));
  EXPECT_EQ(p.log, (std::vector<std::string>{"page", "P:X", "P:A", "page", "P:B", "P:", "P:C",
                                             "P:D", "end"}));
  RecordingPrinter l;  // landscape, a pitch of 10
  sb_PrintListingFile(l, file("1 X\n A\n0 C\n+ D\n"));
  EXPECT_EQ(l.log, (std::vector<std::string>{"page", "D:0: X", "D:10: A", "D:30: C", "D:30: D",
                                             "end"}));

  // From the dialog: a page first, then "X".
  writeFile(folder_.file("c.KDL"), "1X\r\n");
  RecordingPrinter d;
  d.portrait();
  std::array<bool, 5> ticked{};
  ticked[kLinePrinter] = true;
  printOutputFiles(d, folder_.file("c"), ticked);
  EXPECT_EQ(d.log, (std::vector<std::string>{"page", "P:X", "page", "end"}));
}

TEST_F(Printing, ALandscapeListingPrints64LinesAPageAtTheFixedPitch) {
  std::string text;
  for (int i = 1; i <= 65; ++i)
    text += "L" + std::to_string(i) + "\n";
  RecordingPrinter p;  // 640 high: a pitch of 10
  sb_PrintListingFile(p, file(text));
  ASSERT_EQ(p.log.size(), 67u);
  EXPECT_EQ(p.log[0], "D:0:L1");
  EXPECT_EQ(p.log[63], "D:630:L64");
  EXPECT_EQ(p.log[64], "page") << "the 65th line passes the page's bottom";
  EXPECT_EQ(p.log[65], "D:0:L65");
  EXPECT_EQ(p.log[66], "end");
}

TEST_F(Printing, TheDialogsPlainFilesComeAfterSevenEmptyLinesAndTenBlanks) {
  RecordingPrinter p;
  p.portrait();
  EXPECT_TRUE(fn_ReadAndPrintFile(p, "A\r\n\r\nB"));
  std::vector<std::string> expected(7, "P:");
  for (const char* l : {"P:          A", "P:          ", "P:          B", "end"})
    expected.push_back(l);
  EXPECT_EQ(p.log, expected);

  // A failure ends the printing, and the document too.
  RecordingPrinter f;
  f.portrait();
  f.failAfterLines = 8;
  EXPECT_TRUE(fn_ReadAndPrintFile(f, "A\nB\nC\n"));
  EXPECT_EQ(f.log.back(), "end");
  EXPECT_EQ(f.log.size(), 9u);
}

TEST_F(Printing, TheListingFontFollowsTheFontsThePrinterHas) {
  struct Row {
    std::vector<std::string> fonts;
    std::string current;
    bool landscape;
    std::string font;
    float size;
  };
  const std::vector<Row> rows = {
      {{"Arial", "Courier New"}, "Arial", false, "Courier New", 7.5f},
      {{"Arial", "Courier New"}, "Arial", true, "Courier New", 8.0f},
      {{"Roman 10cpi", "Roman 17cpi"}, "Roman 10cpi", true, "Roman 17cpi", 10.0f},
      {{"Roman 10cpi", "Roman 17cpi"}, "Roman 10cpi", false, "Roman 9cpi", 10.0f},
      {{"Times Roman"}, "Times Roman", true, "Times New Roman", 9.0f},
      {{"Times Roman"}, "Times Roman", false, "Times New Roman", 7.5f},
      {{"Arial"}, "Arial", false, "Arial", 7.5f},
      {{"Arial"}, "Arial", true, "Arial", 9.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.current + (row.landscape ? " landscape" : " portrait"));
    RecordingPrinter p;
    if (!row.landscape) p.portrait();
    p.fonts = row.fonts;
    p.font = row.current;
    sb_SetListingFont(p);
    EXPECT_EQ(p.font, row.font);
    EXPECT_FLOAT_EQ(p.size, row.size);
  }
}

TEST_F(Printing, LandscapeFittingShrinksUntil120CharactersFitAndEndsWhenTheSizeStays) {
  RecordingPrinter p;
  p.height = 6400;  // a pitch of 100: the fit starts at 75 points
  p.width = 12000;
  p.widthPerPoint = 2;  // 120 characters fit at 50 points and below
  sb_FitLandscapeFont(p);
  EXPECT_LE(120 * p.AverageCharWidth(), 12000);
  EXPECT_NEAR(p.size, 75.0f * 0.9f * 0.9f * 0.9f * 0.9f, 0.01f);

  // A printer that keeps 12 points: the loop ends.
  RecordingPrinter keeping;
  keeping.size = 12, keeping.smallest = 12, keeping.widthPerPoint = 100;
  sb_FitLandscapeFont(keeping);
  EXPECT_FLOAT_EQ(keeping.size, 12.0f);

  // At 600 dots per inch the pitch of 100 dots is 12 points: the fit starts
  // there and goes on until a line of the font fits the pitch too.
  RecordingPrinter dots;
  dots.resolution = 600;
  dots.height = 6400, dots.width = 12000, dots.widthPerPoint = 2;
  dots.heightPerPoint = 100.0f / 9.0f;  // a line fits the pitch at 9 points and below
  sb_FitLandscapeFont(dots);
  EXPECT_LE(dots.TextHeight(), 100);
  EXPECT_NEAR(dots.size, 12.0f * 0.9f * 0.9f * 0.9f, 0.01f);

  // The loop stops at 7 points, measured no further.
  RecordingPrinter small;
  small.height = 6400, small.width = 7000, small.widthPerPoint = 100;
  sb_FitLandscapeFont(small);
  EXPECT_LE(small.size, 7.0f);
  EXPECT_GT(small.size, 6.0f);
}

TEST_F(Printing, TheListingPrintRestoresTheFont) {
  RecordingPrinter p;
  p.fonts = {"Courier New"};
  p.font = "Arial";
  p.size = 11;
  sb_PrintListingFile(p, file("A\n"));
  EXPECT_EQ(p.font, "Arial");
  EXPECT_FLOAT_EQ(p.size, 11.0f);
}

TEST_F(Printing, TheDialogOffersTheFilesThatExistAndPrintsTheTickedOnesInOrder) {
  const std::string stem = folder_.file("c");
  writeFile(stem + ".KDV", "brief\n");
  writeFile(stem + ".KDL", "listing\n");
  writeFile(stem + ".KDP", "");
  writeFile(stem + ".KDE", "errors\n");
  EXPECT_EQ(printableFiles(stem), (std::array<bool, 5>{true, true, false, false, true}));
  writeFile(stem + ".KDT", "eighty\n");
  writeFile(stem + ".KDP", "property\n");
  EXPECT_EQ(printableFiles(stem), (std::array<bool, 5>{true, true, true, true, true}));

  RecordingPrinter none;
  printOutputFiles(none, stem, {});
  EXPECT_TRUE(none.log.empty());

  RecordingPrinter p;
  p.portrait();
  printOutputFiles(p, stem, {true, true, true, true, true});
  std::vector<std::string> texts, ends;
  for (const std::string& l : p.log)
    if (l.size() > 12 && l.compare(0, 12, "P:          ") == 0) texts.push_back(l.substr(12));
    else if (l == "P:listing" || l == "P:property") texts.push_back(l.substr(2));
  EXPECT_EQ(texts, (std::vector<std::string>{"brief", "listing", "eighty", "property", "errors"}));
  EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "end"), 5) << "a document each";
}

}  // namespace
}  // namespace keld::app::testing
