// The read-only grid, the rectangle shape, the window picture on the
// printer and the printer's text at character positions.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>

#include "app/controls/grid.h"
#include "app/controls/print_form.h"
#include "app/controls/printer.h"
#include "app/controls/shape.h"
#include "keld_test_paths.h"

namespace keld::app::controls {
namespace grid_shape_test {

// Gives the text of a PDF with its columns kept in place. A failed run returns a marker instead of
// throwing, so the caller's search fails and prints the marker as the reason.
std::string pdfText(const std::string& path) {
  QProcess reader;
  reader.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  if (!reader.waitForFinished(20000) || reader.exitCode() != 0) return "<pdftotext failed>";
  return reader.readAllStandardOutput().toStdString();
}

std::string outputPdf(const std::string& name) {
  std::filesystem::create_directories(KELD_TEST_OUTPUT_DIR);
  const std::string path = std::string(KELD_TEST_OUTPUT_DIR) + "/" + name + ".pdf";
  // A file left by an earlier run would let the exists check pass without anything being printed.
  std::filesystem::remove(path);
  return path;
}

TEST(Grid, CellsWidthsAndAlignment) {
  Grid g;
  g.Rows(25);
  g.Cols(7);
  EXPECT_EQ(g.Rows(), 25);
  EXPECT_EQ(g.Cols(), 7);
  g.ColWidth(0, 3007);
  // The width is kept in twips apart from the pixel width. At 15 twips a pixel 3007 is no whole
  // number of pixels, so working it back from 200 pixels would give 3000.
  EXPECT_EQ(g.ColWidth(0), 3007) << "read back as set";
  EXPECT_EQ(g.columnWidth(0), Screen::toPixelsX(3007));
  g.ColAlignment(1, grdAlignRight);
  // Row and Col choose the current cell that Text writes and reads; TextAt reads any cell without
  // moving it.
  g.Row(3);
  g.Col(1);
  g.Text("12.5");
  EXPECT_EQ(g.Text(), "12.5");
  EXPECT_EQ(g.TextAt(3, 1), "12.5");
  EXPECT_TRUE(g.item(3, 1)->textAlignment() & Qt::AlignRight);
  EXPECT_FALSE(g.item(3, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(g.TextAt(3, 2), "");
  // Rows and columns count from 0, so 25 rows end at 24 and 7 columns at 6.
  EXPECT_THROW(g.Row(25), std::out_of_range);
  EXPECT_THROW(g.ColWidth(7, 100), std::out_of_range);
  EXPECT_THROW(g.ColAlignment(0, 5), std::out_of_range);
}

TEST(Grid, TheBlockAndItsText) {
  Grid g;
  g.Rows(3);
  g.Cols(3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      g.Row(r);
      g.Col(c);
      // Each cell holds its own row and column digits, so the copied text shows which cells it
      // came from.
      g.Text(std::to_string(r) + std::to_string(c));
    }
  g.SelStartRow(0);
  g.SelEndRow(2);
  g.SelStartCol(1);
  g.SelEndCol(2);
  // Cells are parted by tabs and rows by a carriage return, with none after the last row.
  EXPECT_EQ(g.Clip(), "01\t02\r11\t12\r21\t22");
  // The fill loop left column 2 current, so this shrinks the selection to cell (0, 2). Col(0)
  // below then moves it to (0, 0), and Clip gives "00".
  g.Row(0);
  EXPECT_EQ(g.SelStartRow(), 0);
  EXPECT_EQ(g.SelEndRow(), 0);
  EXPECT_EQ(g.SelEndCol(), g.Col()) << "making a cell current ends the selection";
  g.Col(0);
  EXPECT_EQ(g.Clip(), "00");
}

TEST(Shape, FillAndBorderAsShown) {
  QWidget parent;
  parent.resize(200, 100);
  Shape s(&parent);
  s.Move(150, 150, 1500, 600);  // 10, 10, 100 x 40 pixels at 15 twips a pixel
  // The colour number has red in its lowest byte: 0x00FFFF is red plus green, and 0x0000FF is red
  // alone.
  s.FillColor(0x00FFFF);        // yellow
  s.BorderColor(0x0000FF);      // red
  const QImage picture = parent.grab().toImage();
  // (60, 30) is the middle of the shape, 10 + 50 and 10 + 20; (10, 30) lies on its left edge.
  EXPECT_EQ(picture.pixelColor(60, 30), QColor(255, 255, 0));
  EXPECT_EQ(picture.pixelColor(10, 30), QColor(255, 0, 0)) << "the border";
  s.Visible(false);
  EXPECT_NE(parent.grab().toImage().pixelColor(60, 30), QColor(255, 255, 0));
}

TEST(PrinterText, CellsAtCharacterPositions) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no pdftotext";
  Printer printer;
  const std::string path = outputPdf("character_positions");
  printer.OutputFile(path);
  // In a fixed-pitch font the characters are equally wide, so a character position can be compared
  // with the extracted columns.
  printer.FontName("DejaVu Sans Mono");
  printer.FontSize(10);
  printer.EndLine();
  printer.CurrentXAtCharacter(10);
  // Positions count from 1: position 10 starts after nine average widths, and position 1 is X = 0.
  EXPECT_EQ(printer.CurrentX, 9 * printer.AverageCharWidth());
  printer.PrintOnLine("first");
  // PrintOnLine moves CurrentX past the text and stays on the line; EndLine is what starts the
  // next one.
  EXPECT_GT(printer.CurrentX, 9 * printer.AverageCharWidth());
  printer.CurrentXAtCharacter(40);
  printer.PrintOnLine("second");
  printer.EndLine();
  printer.CurrentXAtCharacter(1);
  EXPECT_EQ(printer.CurrentX, 0);
  printer.PrintOnLine("next");
  printer.EndDoc();
  const std::string text = pdfText(path);
  // pdftotext lays the text out by its own grid: the cells keep their order
  // and their gap on one line, and the next line starts at the left edge.
  const std::size_t first = text.find("first"), second = text.find("second");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_EQ(text.substr(first, second - first).find('\n'), std::string::npos) << "one line";
  // The words start 30 positions apart, but pdftotext may narrow the gap, so the test asks for
  // more than one character between them.
  EXPECT_GT(second - first, std::string("first").size() + 1) << text;
  // rfind looks back for the line break before "first". If there is none, the word is on the first
  // line and its own offset is the indent.
  EXPECT_GT(text.rfind('\n', first) == std::string::npos ? first : first - text.rfind('\n', first), 3u)
      << "indented to position 10";
  EXPECT_NE(text.find("\nnext"), std::string::npos) << text;
}

TEST(PrintForm, TheWindowsPictureOnOnePage) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no pdftotext";
  QWidget window;
  window.resize(300, 200);
  Grid g(&window);
  g.Rows(1);
  g.Cols(1);
  g.Text("x");
  window.show();
  Printer printer;
  const std::string path = outputPdf("print_form");
  printer.OutputFile(path);
  EXPECT_TRUE(PrintForm(window, printer, "window", ""));
  ASSERT_TRUE(std::filesystem::exists(path));
  // A rough check that the page has content; the picture itself is not compared.
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  // PrintForm ends the document itself, so no EndDoc call is needed before looking at the file.
  EXPECT_EQ(printer.Page(), 0) << "the document is ended";
}

}  // namespace grid_shape_test
}  // namespace keld::app::controls
