#pragma once
// TextView: a read-only view of a text of any size. The text is held once,
// as the bytes it came in (UTF-8 when they are valid UTF-8, else Latin-1),
// with the start of each line found while it is taken; only the lines in
// sight are laid out and painted, so that a text of a hundred megabytes
// shows as fast as one of a page. Line breaks are CR LF, LF or a lone CR.
//
// What a user has of it: the scroll bars and the mouse wheel, the caret
// keys with and without Shift (by character, word, line and page, to the
// start and end of a line and of the text), selecting with the mouse (a
// double click selects a word; dragging beyond an edge scrolls), Select All and Copy by the keys and the
// context menu, and lines that wrap at the view's edge or run on under the
// horizontal scroll bar. Positions are a line number and a character
// (UTF-16 unit) in that line.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QTextLayout;

namespace keld::app::controls {

// A place in the text: the 0-based line and the character in it.
struct TextPosition {
  qsizetype line = 0;
  qsizetype column = 0;
  friend bool operator==(const TextPosition&, const TextPosition&) = default;
  friend auto operator<=>(const TextPosition&, const TextPosition&) = default;
};

// The text's bytes and their lines.
class TextLines {
 public:
  // The largest text held: line starts are 32-bit offsets.
  static constexpr qsizetype kMaxBytes = 0xFFFFFFF0;
  TextLines() { starts_.push_back(0); }
  // Takes the bytes; false (and nothing taken) when they hold a NUL byte or
  // are more than kMaxBytes. A UTF-8 byte-order mark is no part of the text.
  bool assign(QByteArray bytes);
  const QByteArray& bytes() const { return bytes_; }
  qsizetype lineCount() const { return static_cast<qsizetype>(starts_.size()); }
  QString line(qsizetype i) const;
  // The bytes of the line without its break.
  qsizetype lineBegin(qsizetype i) const { return starts_[static_cast<std::size_t>(i)]; }
  qsizetype lineEnd(qsizetype i) const;
  // The line that holds the byte at the offset.
  qsizetype lineOfByte(qsizetype offset) const;
  // The character of a line that begins at the byte offset in it, and back.
  qsizetype columnOfByte(qsizetype line, qsizetype offset) const;
  qsizetype byteOfColumn(qsizetype line, qsizetype column) const;
  bool latin1() const { return latin1_; }
  // The line with the most bytes.
  qsizetype longestLine() const { return longest_; }
  // The text between two positions with the given line break.
  QString between(TextPosition from, TextPosition to, const QString& lineBreak) const;

 private:
  QByteArray bytes_;
  std::vector<std::uint32_t> starts_;
  bool latin1_ = false;
  qsizetype longest_ = 0;
};

class TextView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TextView(QWidget* parent = nullptr);
  ~TextView() override;

  // The text; false when the bytes are no text (see TextLines::assign), and
  // then the view keeps what it held. Taking a text puts the caret at its
  // start and scrolls there.
  bool setBytes(QByteArray bytes);
  void setPlainText(const QString& text);
  const TextLines& lines() const { return text_; }
  // The whole text with "\n" between lines.
  QString toPlainText() const;
  bool isReadOnly() const { return true; }

  // The selection runs from the anchor to the caret.
  TextPosition caret() const { return caret_; }
  TextPosition anchor() const { return anchor_; }
  void setSelection(TextPosition anchor, TextPosition caret);
  void setCaret(TextPosition caret) { setSelection(caret, caret); }
  bool hasSelection() const { return caret_ != anchor_; }
  // The selected text with the given line break.
  QString selectedText(const QString& lineBreak = QStringLiteral("\n")) const;
  void selectAll();
  // Replaces the selection by the text (the program's own writing; the user
  // cannot edit); the caret follows the text put in.
  void replaceSelection(const QString& text);
  // Copies the selection to the clipboard ("\n" between lines).
  void copy() const;
  // Finds the text without regard to case from the position on (matches
  // within a line); selects and shows a match.
  bool find(const QString& text, TextPosition from);

  bool wrapsLines() const { return wrap_; }
  void setWrapsLines(bool on);
  // The space between the view's edge and the text, pixels.
  static constexpr int documentMargin() { return 4; }
  // The first line in sight, and the lines in sight as the user sees them
  // (a wrapped line once).
  qsizetype firstVisibleLine() const;
  QStringList visibleLines() const;
  void ensureCaretVisible();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  std::unique_ptr<QTextLayout> layoutOf(qsizetype line) const;
  // Rows of the line as laid out at the view's width (1 without wrapping).
  int rowsOf(qsizetype line) const;
  int rowHeight() const { return rowHeight_; }
  int textWidth() const;
  void updateMetrics();
  void updateScrollBars();
  // The position under a point of the viewport.
  TextPosition positionAt(const QPoint& point) const;
  // One visual row up (-1) or down (+1) from the caret, at the x aimed at.
  TextPosition rowMove(TextPosition from, int rows) const;
  TextPosition wordStart(TextPosition p, int direction) const;
  TextPosition lineEndOf(qsizetype line) const;
  void moveCaret(TextPosition to, bool extend);
  // While the mouse drags a selection beyond the view's edge, the view
  // scrolls on a line (or a step to the side) at a time and the selection
  // follows.
  void dragTo(const QPoint& point);

  TextLines text_;
  TextPosition caret_, anchor_;
  bool wrap_ = true;
  bool selecting_ = false;
  int rowHeight_ = 1;
  int widest_ = 0;  // pixels, the widest line known
  qreal goalX_ = -1;  // the x that Up and Down keep
  QBasicTimer autoScroll_;
  QPoint dragPoint_;
};

}  // namespace keld::app::controls
