// The read-only text view: the lines it takes from bytes, and what a user
// does in it with the keys and the mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "app/controls/text_view.h"

namespace keld::app::controls {

// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// TextPosition and outside the unnamed one below. A failed comparison then prints as {1, 6}.
void PrintTo(const TextPosition& p, std::ostream* os) { *os << "{" << p.line << ", " << p.column << "}"; }

namespace {

// toStdString encodes as UTF-8, so the expected lines are compared in UTF-8 whatever encoding the
// bytes came in.
std::vector<std::string> linesOf(const TextLines& t) {
  std::vector<std::string> out;
  for (qsizetype i = 0; i < t.lineCount(); ++i) out.push_back(t.line(i).toStdString());
  return out;
}

TEST(TextLines, TakesEveryLineBreakAndRefusesWhatIsNoText) {
  struct Row {
    const char* what;
    std::string bytes;
    // An empty text still yields one empty line, which leaves a list of no lines free to mark a
    // refusal.
    std::vector<std::string> lines;  // empty: refused
    bool latin1;
  };
  // Where a C follows a hex escape, the literal is split in two, since the escape would otherwise
  // take the C as one more hex digit. The row with the NUL passes its length, as a plain literal
  // would end at that byte.
  const Row rows[] = {
      {"CR LF, LF and a lone CR", "a\r\nb\nc\rd", {"a", "b", "c", "d"}, false},
      {"a break at the end", "a\r\n", {"a", ""}, false},
      {"nothing", "", {""}, false},
      {"a CR before a CR LF", "x\r\r\ny", {"x", "", "y"}, false},
      {"a byte-order mark", "\xEF\xBB\xBFW564\n", {"W564", ""}, false},
      {"UTF-8", "20 \xC2\xB0" "C\n\xF0\x9D\x84\x9E", {"20 \u00b0C", "\U0001D11E"}, false},
      {"Latin-1", "20 \xB0" "C", {"20 \u00b0C"}, true},
      {"an overlong form is no UTF-8", "\xC0\xAF", {"\u00c0\u00af"}, true},
      {"a surrogate is no UTF-8", "\xED\xA0\x80", {"\u00ed\u00a0\u0080"}, true},
      {"a NUL byte", std::string("ab\0cd", 5), {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TextLines t;
    // Known contents first, so that a refused row can show they survive and an accepted one that
    // they are replaced.
    ASSERT_TRUE(t.assign("before"));
    const bool taken = t.assign(QByteArray::fromStdString(row.bytes));
    if (row.lines.empty()) {
      EXPECT_FALSE(taken);
      EXPECT_EQ(linesOf(t), std::vector<std::string>{"before"}) << "what it held stays";
      continue;
    }
    ASSERT_TRUE(taken);
    EXPECT_EQ(linesOf(t), row.lines);
    EXPECT_EQ(t.latin1(), row.latin1);
  }
}

TEST(TextLines, CountsCharactersOfUtf8LinesAndFindsTheLineOfAByte) {
  TextLines t;
  // "é" two bytes, the clef four bytes and two UTF-16 units.
  ASSERT_TRUE(t.assign("ab\r\n\xC3\xA9x\xF0\x9D\x84\x9Ey\r\nlast"));
  EXPECT_EQ(t.lineBegin(1), 4);
  EXPECT_EQ(t.lineEnd(1), 12);
  EXPECT_EQ(t.columnOfByte(1, 6), 1) << "after the e acute";
  // Columns count UTF-16 units: one for the e acute, one for x and two for the clef make 4.
  EXPECT_EQ(t.columnOfByte(1, 11), 4) << "after the clef";
  EXPECT_EQ(t.byteOfColumn(1, 4), 11);
  EXPECT_EQ(t.byteOfColumn(1, 99), 12) << "no further than the line's end";
  EXPECT_EQ(t.lineOfByte(0), 0);
  EXPECT_EQ(t.lineOfByte(3), 0) << "the line break is its line's";
  EXPECT_EQ(t.lineOfByte(4), 1);
  EXPECT_EQ(t.lineOfByte(14), 2);
  EXPECT_EQ(t.between({0, 1}, {2, 2}, "\r\n").toStdString(), "b\r\n\u00e9x\U0001D11Ey\r\nla");
}

// A view of lines "line 0" to "line 199" at a size that shows some of them.
class TextViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString text;
    for (int i = 0; i < 200; ++i) text += QString("line %1\r\n").arg(i);
    text += "the end";
    view_.setPlainText(text);
    view_.resize(300, 200);
    view_.show();
    view_.setFocus();
    QApplication::processEvents();
  }
  void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&view_, k, m); }
  // gtest builds a new fixture for each test, so caret, selection and scroll position never carry
  // over. As a widget, it needs a QApplication to exist before the fixture is constructed.
  TextView view_;
};

TEST_F(TextViewTest, TheKeysPageAndGoToTheEndsOfTheText) {
  const QStringList first = view_.visibleLines();
  ASSERT_GT(first.size(), 3);
  EXPECT_EQ(first.front(), "line 0");
  key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(view_.caret(), (TextPosition{200, 7}));
  EXPECT_EQ(view_.visibleLines().back(), "the end");
  key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(view_.firstVisibleLine(), 0);
  key(Qt::Key_PageDown);
  const qsizetype page = view_.caret().line;
  // Two rows of slack: with 12 lines visible, the page has to move the caret by 10 or more.
  EXPECT_GE(page, first.size() - 2);
  EXPECT_EQ(view_.firstVisibleLine(), page) << "the page turns with the caret";
  key(Qt::Key_PageUp);
  EXPECT_EQ(view_.caret().line, 0);
  key(Qt::Key_Down);
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  EXPECT_EQ(view_.caret(), (TextPosition{1, 2}));
  key(Qt::Key_End);
  EXPECT_EQ(view_.caret(), (TextPosition{1, 6}));
  key(Qt::Key_Right);
  EXPECT_EQ(view_.caret(), (TextPosition{2, 0})) << "on over the line break";
  key(Qt::Key_Left);
  EXPECT_EQ(view_.caret(), (TextPosition{1, 6}));
}

TEST_F(TextViewTest, ASelectionByKeysOrMouseIsCopied) {
  key(Qt::Key_Down, Qt::ShiftModifier);
  key(Qt::Key_Down, Qt::ShiftModifier);
  key(Qt::Key_End, Qt::ShiftModifier);
  // Cleared so that the text checked below can only come from this copy.
  QApplication::clipboard()->clear();
  key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "line 0\nline 1\nline 2");
  EXPECT_EQ(view_.selectedText("\r\n").toStdString(), "line 0\r\nline 1\r\nline 2");
  // A drag over the first two lines, from the middle of the first.
  const QFontMetrics fm(view_.font());
  const int m = TextView::documentMargin();
  // Half a font height below the margin is the middle of row 0, and three halves is the middle of
  // row 1. The x offsets fall after "li" and after "line", hence the selection "ne 0\nline".
  const QPoint from(m + fm.horizontalAdvance("li"), m + fm.height() / 2);
  const QPoint to(m + fm.horizontalAdvance("line"), m + fm.height() * 3 / 2);
  QTest::mousePress(view_.viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(view_.viewport(), to);
  QTest::mouseRelease(view_.viewport(), Qt::LeftButton, {}, to);
  EXPECT_EQ(view_.selectedText().toStdString(), "ne 0\nline");
  // Held below the view's edge, the drag scrolls on by itself.
  QTest::mousePress(view_.viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(view_.viewport(), QPoint(from.x(), view_.viewport()->height() + 10));
  const qsizetype shownFirst = view_.firstVisibleLine();
  // No further mouse move is sent, so the view has to scroll by itself while this macro runs the
  // event loop. It returns as soon as the condition holds; the timeout is only the upper limit.
  QTRY_VERIFY_WITH_TIMEOUT(view_.firstVisibleLine() > shownFirst + 2, 10000);
  QTest::mouseRelease(view_.viewport(), Qt::LeftButton, {}, QPoint(from.x(), view_.viewport()->height() + 10));
  const qsizetype stopped = view_.firstVisibleLine();
  EXPECT_GT(view_.caret().line, stopped) << "the selection follows to the lines below";
  EXPECT_TRUE(view_.selectedText().startsWith("ne 0\nline 1\n"));
  QApplication::processEvents();
  EXPECT_EQ(view_.firstVisibleLine(), stopped) << "and stops with the release";
  key(Qt::Key_Home, Qt::ControlModifier);
  QTest::mouseDClick(view_.viewport(), Qt::LeftButton, {}, from);
  EXPECT_EQ(view_.selectedText().toStdString(), "line");
  key(Qt::Key_A, Qt::ControlModifier);
  // The sizes agree only if both use the same line separator, here a single LF, although the text
  // was set with CR LF.
  EXPECT_EQ(view_.selectedText().size(), view_.toPlainText().size());
  EXPECT_TRUE(view_.toPlainText().startsWith("line 0\nline 1\n"));
}

TEST_F(TextViewTest, ALongLineWrapsOrRunsOnUnderTheScrollBar) {
  QString text;
  for (int i = 0; i < 40; ++i) text += QString("word%1 ").arg(i, 2, 10, QChar('0'));
  view_.setPlainText(text + "\nnext");
  view_.setWrapsLines(true);
  QApplication::processEvents();
  EXPECT_EQ(view_.horizontalScrollBar()->maximum(), 0);
  key(Qt::Key_Down);
  EXPECT_EQ(view_.caret().line, 0) << "the next row of the same line";
  EXPECT_GT(view_.caret().column, 0);
  // With wrapping on, End stops at the end of the row and not of the line.
  key(Qt::Key_End);
  EXPECT_EQ(text.at(view_.caret().column), QChar(' ')) << "the row ends at a blank";
  key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(view_.caret(), (TextPosition{1, 4}));
  view_.setWrapsLines(false);
  QApplication::processEvents();
  EXPECT_GT(view_.horizontalScrollBar()->maximum(), 0);
  key(Qt::Key_Up);
  key(Qt::Key_End);
  EXPECT_EQ(view_.caret(), (TextPosition{0, text.size()}));
  EXPECT_GT(view_.horizontalScrollBar()->value(), 0) << "the end of the line in sight";
}

TEST_F(TextViewTest, FindIgnoresCaseInUtf8AndLatin1Texts) {
  // The same text in both encodings; the expected positions are the same, as columns do not depend
  // on how many bytes an accent takes.
  for (const char* bytes : {"Temp\xC3\xA9rature 20\r\nW564 \xC3\xA9t\xC3\xA9 w564", "Temp\xE9rature 20\r\nW564 \xE9t\xE9 w564"}) {
    SCOPED_TRACE(bytes);
    ASSERT_TRUE(view_.setBytes(bytes));
    EXPECT_TRUE(view_.find("w564", {0, 0}));
    EXPECT_EQ(view_.anchor(), (TextPosition{1, 0}));
    // A match leaves the anchor at its start and the caret at its end, so searching on from the
    // caret finds the next one: column 9, after "W564 été ".
    EXPECT_TRUE(view_.find("W564", view_.caret()));
    EXPECT_EQ(view_.anchor(), (TextPosition{1, 9})) << "counted in characters after the accents";
    // The search does not wrap round to the match at the start of the line.
    EXPECT_FALSE(view_.find("w564", view_.caret()));
    EXPECT_TRUE(view_.find(QString::fromUtf8("\xC3\x89T\xC3\x89"), {0, 0}));
    EXPECT_EQ(view_.selectedText(), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
  }
}

}  // namespace
}  // namespace keld::app::controls
