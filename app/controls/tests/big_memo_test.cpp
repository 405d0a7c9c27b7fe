// The big-text memo, the multi-line text box and a form's background colour,
// stacking place and repaint.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <fstream>
#include <stdexcept>

#include "app/controls/big_memo.h"
#include "app/controls/form.h"
#include "app/controls/multi_line_text_box.h"

namespace keld::app::controls {
namespace {

// The temporary stream closes at the end of the statement, so the file is complete before the memo
// reads it. Binary mode and the string's own length keep line ends and zero bytes as given.
void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(BigMemo, LoadsATextFileAndRefusesWhatIsNoText) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("a.txt").toStdString();
  BigMemo memo;
  EXPECT_TRUE(memo.isReadOnly());
  struct Row {
    const char* what;
    std::string bytes;
    const char* shown;  // nullptr: refused
  };
  // The literals are split before the C because a hex escape takes every hex digit that follows
  // it, and C is one. The binary row passes its length of 5, without which the string would end at
  // the zero byte.
  const Row rows[] = {
      {"UTF-8", "Temp\xc3\xa9rature 20 \xc2\xb0" "C\r\nline two\r\n", "Temp\u00e9rature 20 \u00b0C\nline two\n"},
      {"Latin-1", "Temp\xe9rature 20 \xb0" "C", "Temp\u00e9rature 20 \u00b0C"},
      {"binary", std::string("ab\0cd", 5), nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Known text before each row shows whether a refused load left the memo alone.
    memo.setPlainText("before");
    writeBytes(path, row.bytes);
    if (row.shown) {
      memo.LoadFromFile(path);
      EXPECT_EQ(memo.toPlainText(), QString::fromUtf8(row.shown));
    } else {
      EXPECT_THROW(memo.LoadFromFile(path), std::runtime_error);
      EXPECT_EQ(memo.toPlainText(), "before") << "what it showed stays";
    }
  }
  EXPECT_THROW(memo.LoadFromFile(dir.filePath("missing.txt").toStdString()), std::runtime_error);
  // A file above the limit is refused before it is read.
  {
    // Seeking to the limit and writing one byte makes a file one byte larger than kMaxFileBytes
    // without writing the bytes before it. The block closes the stream before the load.
    std::ofstream big(path, std::ios::binary);
    big.seekp(BigMemo::kMaxFileBytes);
    big << "x";
  }
  EXPECT_THROW(memo.LoadFromFile(path), std::runtime_error);
}

TEST(BigMemo, FindsSelectsAndSetsItsFont) {
  BigMemo memo;
  memo.setPlainText("W564 fan\nW201 tube\nW564 again\n");
  EXPECT_TRUE(memo.FindFirst("W564"));
  EXPECT_EQ(memo.SelText(), "W564");
  // Positions are line and column, both counted from 0, so the second match at {2, 0} starts the
  // third line.
  EXPECT_EQ(memo.anchor(), (TextPosition{0, 0}));
  EXPECT_TRUE(memo.FindNext("W564"));
  EXPECT_EQ(memo.anchor(), (TextPosition{2, 0}));
  // The search does not wrap round: after the last match FindNext fails, and only FindFirst starts
  // at the top again.
  EXPECT_FALSE(memo.FindNext("W564"));
  EXPECT_TRUE(memo.FindFirst("W564")) << "from the beginning again";
  EXPECT_EQ(memo.anchor(), (TextPosition{0, 0}));
  EXPECT_TRUE(memo.FindFirst("w201 TUBE")) << "without regard to case";
  EXPECT_EQ(memo.SelText(), "W201 tube");
  EXPECT_FALSE(memo.FindFirst("none"));
  memo.SelectAll();
  // The selected text has CR LF line ends although the memo was filled with LF alone.
  EXPECT_EQ(memo.SelText(), "W564 fan\r\nW201 tube\r\nW564 again\r\n");
  memo.FindFirst("fan");
  // With an argument SelText replaces the selection, here the word "fan" just found.
  memo.SelText("<Display Error>");
  EXPECT_EQ(memo.toPlainText(), "W564 <Display Error>\nW201 tube\nW564 again\n");

  memo.FontName("DejaVu Sans Mono");
  memo.FontSize("11");
  EXPECT_EQ(memo.FontName(), "DejaVu Sans Mono");
  EXPECT_EQ(memo.FontSize(), 11.0);
  // An empty text, a word, a negative number and zero are all ignored, so the size stays at 11.
  for (const char* size : {"", "big", "-3", "0"}) memo.FontSize(std::string(size));
  EXPECT_EQ(memo.FontSize(), 11.0);
  EXPECT_TRUE(memo.WordWrap());
  memo.WordWrap(false);
  EXPECT_FALSE(memo.WordWrap());
}

TEST(MultiLineTextBox, ReadsWithCrLfAndCountsTheCaretInThatText) {
  MultiLineTextBox box;
  EXPECT_EQ(box.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  int changes = 0;
  QObject::connect(&box, &MultiLineTextBox::Change, [&changes] { ++changes; });
  box.Text("Writing Input File\r\n-- processing user input data");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(box.toPlainText(), "Writing Input File\n-- processing user input data");
  EXPECT_EQ(box.Text(), "Writing Input File\r\n-- processing user input data");
  const std::string text = box.Text();
  // A line break counts as two characters in Text() and as one in the document. The whole text is
  // 49 long in the first and 48 in the second, yet both ends must meet.
  box.SelStart(static_cast<int>(text.size()));
  EXPECT_EQ(box.textCursor().position(), box.toPlainText().size());
  EXPECT_EQ(box.SelStart(), static_cast<int>(text.size()));
  // "Writing Input File" has 18 characters, so the second line starts at 20 in Text() and at 19 in
  // the document.
  box.SelStart(20);  // after the line break
  EXPECT_EQ(box.textCursor().position(), 19);
  EXPECT_EQ(box.SelStart(), 20);
  // A position past the end is held at the end of the text.
  box.SelStart(100000);
  EXPECT_EQ(box.SelStart(), static_cast<int>(text.size()));
  box.Text("");
  EXPECT_EQ(box.Text(), "");
}

TEST(Form, BackColorZOrderAndRefresh) {
  MdiForm frame;
  frame.resize(800, 600);
  frame.Load();
  frame.Show();
  // The frame's area owns the two.
  Form& a = *new Form;
  Form& b = *new Form;
  frame.addChild(&a);
  frame.addChild(&b);
  a.Show();
  b.Show();
  a.subWindow()->resize(200, 150);
  // The standard colour is read before the first change, to be compared with the new one further
  // down.
  const std::uint32_t standard = a.BackColor();
  a.BackColor(255);
  // The lowest byte of the colour number is red: 255 paints pure red, where a number with blue
  // lowest would give blue.
  EXPECT_EQ(a.BackColor(), 255u);
  EXPECT_EQ(a.grab().toImage().pixelColor(2, 2), QColor(255, 0, 0));
  a.BackColor(0x00FF00);
  EXPECT_EQ(a.palette().color(a.backgroundRole()), QColor(0, 255, 0));
  EXPECT_NE(standard, 0x00FF00u);
  // Qt lists the windows from the bottom to the top, so front() is the one behind all others.
  // ZOrder(1) sends the form there and ZOrder(0) brings it to the top.
  auto stack = [&frame] { return frame.area()->subWindowList(QMdiArea::StackingOrder); };
  a.ZOrder(1);
  EXPECT_EQ(stack().front(), a.subWindow()) << "behind the others";
  a.ZOrder(0);
  EXPECT_EQ(stack().back(), a.subWindow()) << "in front";
  // No check follows: the call only has to return.
  a.Refresh();
}

}  // namespace
}  // namespace keld::app::controls
