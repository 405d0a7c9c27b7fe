/*
 * Holds a text as raw bytes plus an index of line starts, and shows it through a scroll area that
 * lays out lines on demand. Taking bytes picks the encoding and records the line starts; columns
 * are turned into byte offsets and back when needed. The vertical scroll bar's value is the index
 * of the first line shown, and painting, hit testing and scrolling to the caret all work outward
 * from it. Keys, mouse and search end in setSelection, which clamps both ends and asks for a
 * repaint. Row height and widest line must be measured before the scroll bar ranges are set.
 */
#include "app/controls/text_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace keld::app::controls {

namespace {

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF); runs of ASCII are passed eight bytes at a time.
bool isUtf8(const unsigned char* p, const unsigned char* end) {
  while (p < end) {
    // The word is copied with memcpy because p need not be aligned. A word with any high bit set
    // leaves this loop, and the code below then takes one character before trying whole words
    // again.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080ULL) break;
      p += 8;
    }
    if (p == end) break;
    const unsigned c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int more;
    std::uint32_t code;
    // C0 and C1 could only start overlong forms, so two-byte characters begin at C2 and need no
    // range check after decoding.
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // A character cut off by the end of the bytes is invalid; this test also keeps p[k] below
    // within the buffer.
    if (end - p <= more) return false;
    for (int k = 1; k <= more; ++k) {
      const unsigned b = p[k];
      if ((b & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and then 0x20AC.
      code = (code << 6) | (b & 0x3F);
    }
    if (more == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return false;
    if (more == 3 && (code < 0x10000 || code > 0x10FFFF)) return false;
    p += more + 1;
  }
  return true;
}

// The UTF-16 units of UTF-8 bytes: one for each byte that starts a
// character, two for a character beyond the basic plane.
qsizetype utf16Units(const unsigned char* p, const unsigned char* end) {
  qsizetype n = 0;
  for (; p < end; ++p) {
    // Continuation bytes count nothing. A lead byte of F0 or more counts here and again on the
    // next line, for the two halves of its surrogate pair.
    if ((*p & 0xC0) != 0x80) ++n;
    if (*p >= 0xF0) ++n;
  }
  return n;
}

const unsigned char* uchars(const QByteArray& bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.constData());
}

// Bytes from 0x80 up pass unchanged, so folding never alters a part of a multi-byte character.
unsigned char foldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace

// ---- the text ----

bool TextLines::assign(QByteArray bytes) {
  // All checks and the whole line scan work on locals; the members are set only at the end, so a
  // refusal leaves the object as it was.
  if (bytes.size() > kMaxBytes) return false;
  const char* d = bytes.constData();
  const char* end = d + bytes.size();
  if (std::memchr(d, '\0', static_cast<std::size_t>(bytes.size()))) return false;
  const bool latin1 = !isUtf8(uchars(bytes), uchars(bytes) + bytes.size());
  const qsizetype begin = !latin1 && bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  std::vector<std::uint32_t> starts;
  starts.reserve(static_cast<std::size_t>(bytes.size() / 64 + 1));
  starts.push_back(static_cast<std::uint32_t>(begin));
  auto next = [end](const char* from, char c) {
    const void* hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return hit ? static_cast<const char*>(hit) : end;
  };
  const char* p = d + begin;
  // The next CR and the next LF are remembered separately and searched again only once passed. A
  // text with no CR is thus scanned for it once, not once per line.
  const char* cr = next(p, '\r');
  const char* lf = next(p, '\n');
  // Starting at -1 lets even an empty first line count as the longest so far. On a tie the earlier
  // line stays.
  qsizetype longest = 0, longestLength = -1;
  while (true) {
    const char* br = std::min(cr, lf);
    if (br - p > longestLength) {
      longestLength = br - p;
      longest = static_cast<qsizetype>(starts.size()) - 1;
    }
    if (br == end) break;
    const char* after = br + 1;
    // CR LF is one break: "a\r\nb" gives the starts 0 and 3. A text that ends in a break gets a
    // last, empty line, and an empty text has one line, so the line count is at least 1.
    if (*br == '\r' && after < end && *after == '\n') ++after;
    starts.push_back(static_cast<std::uint32_t>(after - d));
    p = after;
    if (cr < p) cr = next(p, '\r');
    if (lf < p) lf = next(p, '\n');
  }
  bytes_ = std::move(bytes);
  starts_ = std::move(starts);
  latin1_ = latin1;
  longest_ = longest;
  return true;
}

qsizetype TextLines::lineEnd(qsizetype i) const {
  if (i + 1 >= lineCount()) return bytes_.size();
  // This is the last byte of the line's break. For "a\r\nb" it is 2, the LF, and the CR before it
  // moves the end back to 1. The comparison with lineBegin keeps an empty first line from reading
  // the byte before the buffer.
  qsizetype e = starts_[static_cast<std::size_t>(i + 1)] - 1;
  if (bytes_[e] == '\n' && e > lineBegin(i) && bytes_[e - 1] == '\r') --e;
  return e;
}

QString TextLines::line(qsizetype i) const {
  const qsizetype b = lineBegin(i);
  const qsizetype n = lineEnd(i) - b;
  return latin1_ ? QString::fromLatin1(bytes_.constData() + b, n)
                 : QString::fromUtf8(bytes_.constData() + b, n);
}

qsizetype TextLines::lineOfByte(qsizetype offset) const {
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), static_cast<std::uint64_t>(offset),
                                   [](std::uint64_t v, std::uint32_t s) { return v < s; });
  return std::max<qsizetype>(0, it - starts_.begin() - 1);
}

qsizetype TextLines::columnOfByte(qsizetype line, qsizetype offset) const {
  const qsizetype b = lineBegin(line);
  // In Latin-1 a byte is one UTF-16 unit, so no walk over the line is needed.
  if (latin1_) return offset - b;
  return utf16Units(uchars(bytes_) + b, uchars(bytes_) + offset);
}

qsizetype TextLines::byteOfColumn(qsizetype line, qsizetype column) const {
  const qsizetype b = lineBegin(line), e = lineEnd(line);
  if (latin1_) return std::min(b + column, e);
  const unsigned char* p = uchars(bytes_) + b;
  const unsigned char* end = uchars(bytes_) + e;
  qsizetype units = 0;
  // Steps over whole characters, so a column between the halves of a surrogate pair yields the
  // byte after that character. A column past the end gives the line's end.
  while (p < end && units < column) {
    units += *p >= 0xF0 ? 2 : 1;
    ++p;
    while (p < end && (*p & 0xC0) == 0x80) ++p;
  }
  return p - uchars(bytes_);
}

QString TextLines::between(TextPosition from, TextPosition to, const QString& lineBreak) const {
  // Callers may pass the ends in either order, as selectedText does with anchor and caret.
  if (to < from) std::swap(from, to);
  if (from.line == to.line) return line(from.line).mid(from.column, to.column - from.column);
  QString out;
  // A size hint from the byte distance, which is never less than the UTF-16 units of the
  // characters between.
  out.reserve(byteOfColumn(to.line, to.column) - byteOfColumn(from.line, from.column));
  out += line(from.line).mid(from.column);
  for (qsizetype i = from.line + 1; i < to.line; ++i) {
    out += lineBreak;
    out += line(i);
  }
  out += lineBreak;
  out += line(to.line).left(to.column);
  return out;
}

// ---- the view ----

TextView::TextView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  verticalScrollBar()->setSingleStep(1);
  updateMetrics();
  updateScrollBars();
}

TextView::~TextView() = default;

bool TextView::setBytes(QByteArray bytes) {
  TextLines text;
  // The bytes go into a separate object first, so refused bytes leave the shown text, caret and
  // scroll position alone.
  if (!text.assign(std::move(bytes))) return false;
  text_ = std::move(text);
  caret_ = anchor_ = {};
  // A negative value means no x is being kept; the next vertical move sets a new one.
  goalX_ = -1;
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  updateMetrics();
  updateScrollBars();
  viewport()->update();
  return true;
}

void TextView::setPlainText(const QString& text) {
  QByteArray bytes = text.toUtf8();
  // The program's own texts: a NUL character, which no file shown holds, is
  // left out.
  bytes.replace('\0', QByteArray());
  setBytes(std::move(bytes));
}

TextPosition TextView::lineEndOf(qsizetype line) const {
  // Counts the line's characters from its bytes, so the cost grows with the length of the line.
  return {line, text_.columnOfByte(line, text_.lineEnd(line))};
}

QString TextView::toPlainText() const {
  return text_.between({0, 0}, lineEndOf(text_.lineCount() - 1), QStringLiteral("\n"));
}

void TextView::setSelection(TextPosition anchor, TextPosition caret) {
  auto clamp = [this](TextPosition p) {
    // The line is clamped first because the limit for the column depends on it. Neither the scroll
    // position nor goalX_ changes here; callers that need it see to both.
    p.line = std::clamp<qsizetype>(p.line, 0, text_.lineCount() - 1);
    p.column = std::clamp<qsizetype>(p.column, 0, lineEndOf(p.line).column);
    return p;
  };
  anchor_ = clamp(anchor);
  caret_ = clamp(caret);
  viewport()->update();
}

QString TextView::selectedText(const QString& lineBreak) const {
  return text_.between(anchor_, caret_, lineBreak);
}

void TextView::selectAll() { setSelection({0, 0}, lineEndOf(text_.lineCount() - 1)); }

void TextView::replaceSelection(const QString& text) {
  // The ends are taken before setPlainText, which resets caret and anchor to the start. The whole
  // text is rebuilt from the part before, the new text and the part after, and afterwards every
  // line break in it is a LF.
  const TextPosition from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  const TextPosition end = lineEndOf(text_.lineCount() - 1);
  QString head = text_.between({0, 0}, from, QStringLiteral("\n"));
  QString put = text;
  // CR LF must go first, or its CR would become a second line break.
  put.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  put.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  head += put;
  const qsizetype lines = head.count(QLatin1Char('\n'));
  const qsizetype column = head.size() - (head.lastIndexOf(QLatin1Char('\n')) + 1);
  setPlainText(head + text_.between(to, end, QStringLiteral("\n")));
  setCaret({lines, column});
  ensureCaretVisible();
}

void TextView::copy() const {
  if (!hasSelection()) return;
  QApplication::clipboard()->setText(selectedText());
}

bool TextView::find(const QString& text, TextPosition from) {
  if (text.isEmpty()) return false;
  from.line = std::clamp<qsizetype>(from.line, 0, text_.lineCount() - 1);
  // A text with a line break is sent to the search line by line, where it finds nothing because
  // lines come without their breaks.
  const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) {
    return c.unicode() < 0x80 && c != QLatin1Char('\n') && c != QLatin1Char('\r');
  });
  TextPosition hit{-1, 0};
  if (ascii) {
    // Over the bytes: an ASCII text matches ASCII bytes only, in UTF-8 and
    // in Latin-1 alike, and holds no line break.
    QByteArray needle = text.toLatin1();
    for (char& c : needle) c = static_cast<char>(foldAscii(static_cast<unsigned char>(c)));
    const QByteArray& bytes = text_.bytes();
    const unsigned char* d = uchars(bytes);
    const unsigned char* end = d + bytes.size();
    const unsigned char* n = uchars(needle);
    const qsizetype m = needle.size();
    const unsigned char first = n[0];
    // The capital twin of the first byte, or the same byte when it is no letter. Candidates are
    // found by memchr for both forms, and just the remaining bytes are compared one by one.
    const unsigned char other = first >= 'a' && first <= 'z' ? first - ('a' - 'A') : first;
    const unsigned char* p = d + text_.byteOfColumn(from.line, from.column);
    auto next = [end](const unsigned char* at, unsigned char c) {
      const void* h = std::memchr(at, c, static_cast<std::size_t>(end - at));
      return h ? static_cast<const unsigned char*>(h) : end;
    };
    const unsigned char* a = next(p, first);
    const unsigned char* b = other == first ? end : next(p, other);
    while (true) {
      const unsigned char* c = std::min(a, b);
      // Also ends the search when neither form occurs again, since both pointers are then at the
      // end and the needle has at least one byte.
      if (end - c < m) break;
      qsizetype k = 1;
      while (k < m && foldAscii(c[k]) == n[k]) ++k;
      if (k == m) {
        const qsizetype line = text_.lineOfByte(c - d);
        hit = {line, text_.columnOfByte(line, c - d)};
        break;
      }
      // Only the pointer just tried moves on; the other still holds its next hit. For "ab" in
      // "xAab" the capital at 1 fails, b moves to the end, and the hit kept at 2 matches.
      if (a == c) a = next(c + 1, first);
      if (b == c) b = next(c + 1, other);
    }
  } else {
    // Text beyond ASCII needs QString's case rules, so each line is decoded. The starting column
    // applies to the first line alone.
    for (qsizetype i = from.line; i < text_.lineCount(); ++i) {
      const qsizetype at =
          text_.line(i).indexOf(text, i == from.line ? from.column : 0, Qt::CaseInsensitive);
      if (at >= 0) {
        hit = {i, at};
        break;
      }
    }
  }
  if (hit.line < 0) return false;
  setSelection(hit, {hit.line, hit.column + text.size()});
  goalX_ = -1;
  ensureCaretVisible();
  return true;
}

void TextView::setWrapsLines(bool on) {
  if (wrap_ == on) return;
  wrap_ = on;
  // Wrapped text is painted without a horizontal offset. The vertical value stays valid because it
  // counts lines, not rows.
  horizontalScrollBar()->setValue(0);
  updateScrollBars();
  viewport()->update();
}

qsizetype TextView::firstVisibleLine() const { return verticalScrollBar()->value(); }

QStringList TextView::visibleLines() const {
  QStringList shown;
  int y = documentMargin();
  for (qsizetype i = firstVisibleLine(); i < text_.lineCount() && y < viewport()->height(); ++i) {
    shown << text_.line(i);
    y += rowsOf(i) * rowHeight_;
  }
  return shown;
}

// ---- layout ----

int TextView::textWidth() const { return std::max(1, viewport()->width() - 2 * documentMargin()); }

// Builds a new layout on each call and hands it to the caller; nothing is kept between calls.
// Callers that need several answers about a line should hold on to one layout.
std::unique_ptr<QTextLayout> TextView::layoutOf(qsizetype line) const {
  auto layout = std::make_unique<QTextLayout>(text_.line(line), font());
  QTextOption option;
  option.setWrapMode(wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  int y = 0;
  for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
    row.setLineWidth(textWidth());
    // Rows are spaced by rowHeight_ rather than by their own height, so painting, hit testing and
    // scrolling can all compute a row's y by multiplication.
    row.setPosition(QPointF(0, y));
    y += rowHeight_;
  }
  layout->endLayout();
  return layout;
}

int TextView::rowsOf(qsizetype line) const {
  // Without wrapping this costs nothing; with it, the line is laid out in full.
  return wrap_ ? std::max(1, layoutOf(line)->lineCount()) : 1;
}

void TextView::updateMetrics() {
  const QFontMetrics metrics(font());
  rowHeight_ = std::max(1, metrics.height());
  const qsizetype longest = text_.longestLine();
  // An estimate: 200 columns at 8 pixels a digit give 1600. The line with the most bytes need not
  // be the widest in pixels, so paintEvent raises the value when it meets a wider one.
  widest_ = static_cast<int>(std::min<qsizetype>(
      1 << 24, lineEndOf(longest).column * metrics.horizontalAdvance(QLatin1Char('0'))));
}

void TextView::updateScrollBars() {
  const int room = std::max(rowHeight_, viewport()->height() - 2 * documentMargin());
  // The highest first line: the last lines that fit in the view.
  const qsizetype count = text_.lineCount();
  qsizetype first = count;
  int height = 0;
  while (first > 0) {
    const int h = rowsOf(first - 1) * rowHeight_;
    // The last line is taken even when it alone is taller than the room, so the range never goes
    // beyond the last line.
    if (height + h > room && first < count) break;
    height += h;
    --first;
  }
  QScrollBar* v = verticalScrollBar();
  v->setRange(0, static_cast<int>(std::min<qsizetype>(first, INT_MAX)));
  v->setPageStep(std::max(1, room / rowHeight_));
  QScrollBar* h = horizontalScrollBar();
  if (wrap_) {
    h->setRange(0, 0);
  } else {
    h->setRange(0, std::max(0, widest_ + 2 * documentMargin() + 2 - viewport()->width()));
    h->setPageStep(std::max(1, viewport()->width()));
    h->setSingleStep(20);
  }
}

void TextView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  // positionAt undoes this same shift; the two must change together.
  const qreal x = documentMargin() - (wrap_ ? 0 : horizontalScrollBar()->value());
  const TextPosition from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  const bool caretShown = hasFocus();
  const QFontMetrics metrics(font());
  int y = documentMargin();
  int widest = widest_;
  for (qsizetype i = firstVisibleLine(); i < text_.lineCount() && y < viewport()->height(); ++i) {
    const auto layout = layoutOf(i);
    QList<QTextLayout::FormatRange> selection;
    if (hasSelection() && i >= from.line && i <= to.line) {
      QTextLayout::FormatRange range;
      range.start = static_cast<int>(i == from.line ? from.column : 0);
      // Columns are UTF-16 units, the same as positions in the layout's text, so they serve as
      // ranges directly. Lines between the two ends are marked whole.
      range.length = static_cast<int>((i == to.line ? to.column : layout->text().size()) - range.start);
      range.format.setBackground(palette().brush(QPalette::Highlight));
      range.format.setForeground(palette().brush(QPalette::HighlightedText));
      selection << range;
      // A selected line break shows as a blank's width after the line.
      if (i < to.line) {
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        painter.fillRect(QRectF(x + last.naturalTextWidth(), y + last.y(),
                                metrics.horizontalAdvance(QLatin1Char(' ')), rowHeight_),
                         palette().brush(QPalette::Highlight));
      }
    }
    layout->draw(&painter, QPointF(x, y), selection);
    if (caretShown && caret_.line == i)
      layout->drawCursor(&painter, QPointF(x, y), static_cast<int>(caret_.column), 1);
    // Measured only without wrapping, where the line is a single row.
    if (!wrap_) widest = std::max(widest, static_cast<int>(std::ceil(layout->lineAt(0).naturalTextWidth())));
    y += std::max(1, layout->lineCount()) * rowHeight_;
  }
  if (widest > widest_) {
    // A line wider than the longest one's estimate: the horizontal range
    // grows once the paint is over.
    widest_ = widest;
    // Queued, as changing a scroll bar's range can resize or repaint the view, which must not
    // happen during a paint. Since widest_ is already raised, the next paint does not ask again
    // for the same line.
    QMetaObject::invokeMethod(this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
  }
}

void TextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new width changes how lines wrap and a new height how many fit, so both ranges are worked
  // out afresh.
  updateScrollBars();
}

void TextView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    updateMetrics();
    updateScrollBars();
    viewport()->update();
  }
}

// The vertical bar counts lines, so the deltas are no pixel distances to shift the picture by; the
// viewport is repainted instead.
void TextView::scrollContentsBy(int, int) { viewport()->update(); }

void TextView::ensureCaretVisible() {
  QScrollBar* v = verticalScrollBar();
  const int room = std::max(rowHeight_, viewport()->height() - 2 * documentMargin());
  if (caret_.line < v->value()) {
    v->setValue(static_cast<int>(caret_.line));
  } else {
    // The lines from the first shown to the caret's must fit; else the
    // caret's line becomes the last shown.
    int height = 0;
    qsizetype i = caret_.line;
    // Measures upward from the caret's line and stops as soon as the room is used up, so a jump
    // across a long text lays out few lines. If everything fits, i ends below the first shown line
    // and nothing scrolls.
    for (; i >= v->value(); --i) {
      height += rowsOf(i) * rowHeight_;
      if (height > room) break;
    }
    if (i >= v->value()) {
      // Fills the room upward from the caret's line. A line taller than the room becomes the first
      // shown itself.
      qsizetype first = caret_.line;
      height = rowsOf(first) * rowHeight_;
      while (first > 0) {
        const int h = rowsOf(first - 1) * rowHeight_;
        if (height + h > room) break;
        height += h;
        --first;
      }
      v->setValue(static_cast<int>(std::min<qsizetype>(first, v->maximum())));
    }
  }
  if (!wrap_) {
    const auto layout = layoutOf(caret_.line);
    // When the caret is out of sight sideways, the view moves so that it lands a quarter of the
    // width from that edge. With a text width of 400 and the caret at 1000 the bar goes to 700,
    // and the caret stands at 300.
    const qreal at = layout->lineAt(0).cursorToX(static_cast<int>(caret_.column));
    QScrollBar* h = horizontalScrollBar();
    if (at < h->value())
      h->setValue(static_cast<int>(std::max<qreal>(0, at - textWidth() / 4)));
    else if (at > h->value() + textWidth())
      h->setValue(static_cast<int>(at - textWidth() + textWidth() / 4));
  }
  viewport()->update();
}

// ---- the caret ----

TextPosition TextView::positionAt(const QPoint& point) const {
  const qreal x = point.x() - documentMargin() + (wrap_ ? 0 : horizontalScrollBar()->value());
  int y = documentMargin();
  const qsizetype count = text_.lineCount();
  for (qsizetype i = firstVisibleLine(); i < count; ++i) {
    const auto layout = layoutOf(i);
    const int rows = std::max(1, layout->lineCount());
    // A point below the text takes the last line. The test of y against the height stops the walk
    // just past the view, so a drag far below does not lay out the rest of the text.
    if (point.y() < y + rows * rowHeight_ || i == count - 1 || y > viewport()->height()) {
      // With a margin of 4, rows of 20 and one row a line, y = 50 falls in the third line shown,
      // which covers 44 to 64.
      const int row = std::clamp((point.y() - y) / rowHeight_, 0, rows - 1);
      // Above the first line shown the answer is that line's start, so dragging upward takes in
      // the whole line as the view scrolls.
      if (point.y() < y && i > 0 && i == firstVisibleLine()) return {i, 0};
      return {i, layout->lineAt(row).xToCursor(x)};
    }
    y += rows * rowHeight_;
  }
  return lineEndOf(count - 1);
}

// Takes any number of rows, negative for up, and walks them one at a time across line borders,
// laying out a line only on entering it. Running out of text gives its end or its start, whatever
// x is kept.
TextPosition TextView::rowMove(TextPosition from, int rows) const {
  auto layout = layoutOf(from.line);
  QTextLine row = layout->lineForTextPosition(static_cast<int>(from.column));
  int r = row.isValid() ? row.lineNumber() : 0;
  const qreal x = goalX_ >= 0 ? goalX_ : layout->lineAt(r).cursorToX(static_cast<int>(from.column));
  qsizetype line = from.line;
  for (int step = 0; step < std::abs(rows); ++step) {
    if (rows > 0) {
      if (r + 1 < layout->lineCount()) {
        ++r;
      } else if (line + 1 < text_.lineCount()) {
        layout = layoutOf(++line);
        r = 0;
      } else {
        return lineEndOf(line);
      }
    } else {
      if (r > 0) {
        --r;
      } else if (line > 0) {
        layout = layoutOf(--line);
        r = std::max(0, layout->lineCount() - 1);
      } else {
        return {0, 0};
      }
    }
  }
  return {line, layout->lineAt(r).xToCursor(x)};
}

TextPosition TextView::wordStart(TextPosition p, int direction) const {
  const qsizetype length = lineEndOf(p.line).column;
  if (direction > 0) {
    // The layout knows just its own line, so crossing to the neighbouring line is handled here. At
    // either end of the text the position comes back unchanged.
    if (p.column >= length)
      return p.line + 1 < text_.lineCount() ? TextPosition{p.line + 1, 0} : p;
    return {p.line, layoutOf(p.line)->nextCursorPosition(static_cast<int>(p.column), QTextLayout::SkipWords)};
  }
  if (p.column == 0) return p.line > 0 ? lineEndOf(p.line - 1) : p;
  return {p.line,
          layoutOf(p.line)->previousCursorPosition(static_cast<int>(p.column), QTextLayout::SkipWords)};
}

void TextView::moveCaret(TextPosition to, bool extend) {
  // Leaving the anchor in place is what extends the selection; otherwise both ends move together
  // and it is empty.
  setSelection(extend ? anchor_ : to, to);
  ensureCaretVisible();
}

void TextView::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) {
    copy();
    return;
  }
  if (event == QKeySequence::SelectAll) {
    selectAll();
    return;
  }
  struct Move {
    QKeySequence::StandardKey move, select;
    int kind;
  };
  enum { Char, PreviousChar, Word, PreviousWord, Row, PreviousRow, Page, PreviousPage,
         RowStart, RowEnd, Start, End };
  static const Move kMoves[] = {
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Char},
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, PreviousChar},
      {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Word},
      {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, PreviousWord},
      {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Row},
      {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, PreviousRow},
      {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Page},
      {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, PreviousPage},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, RowStart},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, RowEnd},
      {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Start},
      {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, End},
  };
  for (const Move& m : kMoves) {
    // The selecting form is tried first and differs from the plain one only in keeping the anchor.
    // Keys that match no entry go to the base class.
    const bool extend = event->matches(m.select);
    if (!extend && !event->matches(m.move)) continue;
    const TextPosition p = caret_;
    const qsizetype length = lineEndOf(p.line).column;
    const bool vertical = m.kind == Row || m.kind == PreviousRow || m.kind == Page || m.kind == PreviousPage;
    // Any move that is not vertical drops the kept x; repeated vertical moves keep it, so the
    // caret returns to its x after passing through a short line.
    if (!vertical) goalX_ = -1;
    TextPosition to = p;
    switch (m.kind) {
      case Char:
        // The layout steps over whole characters, so the caret does not stop between the halves of
        // a surrogate pair.
        to = p.column < length
                 ? TextPosition{p.line, layoutOf(p.line)->nextCursorPosition(static_cast<int>(p.column))}
                 : (p.line + 1 < text_.lineCount() ? TextPosition{p.line + 1, 0} : p);
        break;
      case PreviousChar:
        to = p.column > 0
                 ? TextPosition{p.line, layoutOf(p.line)->previousCursorPosition(static_cast<int>(p.column))}
                 : (p.line > 0 ? lineEndOf(p.line - 1) : p);
        break;
      case Word: to = wordStart(p, 1); break;
      case PreviousWord: to = wordStart(p, -1); break;
      case Row:
      case PreviousRow:
      case Page:
      case PreviousPage: {
        const auto layout = layoutOf(p.line);
        const QTextLine row = layout->lineForTextPosition(static_cast<int>(p.column));
        if (goalX_ < 0 && row.isValid()) goalX_ = row.cursorToX(static_cast<int>(p.column));
        const int page = verticalScrollBar()->pageStep();
        const int rows = m.kind == Row ? 1 : m.kind == PreviousRow ? -1 : m.kind == Page ? page : -page;
        to = rowMove(p, rows);
        if (m.kind == Page || m.kind == PreviousPage) {
          // The page scrolls with the caret, which keeps its place in the view.
          QScrollBar* v = verticalScrollBar();
          // Scrolls by as many lines as the caret moved, within the bar's range;
          // ensureCaretVisible, called through moveCaret, then corrects what is left.
          v->setValue(static_cast<int>(v->value() + (to.line - p.line)));
        }
        break;
      }
      case RowStart:
      case RowEnd: {
        const auto layout = layoutOf(p.line);
        // Home and End work on the visual row, which under wrapping may be only part of the line.
        QTextLine row = layout->lineForTextPosition(static_cast<int>(p.column));
        if (!row.isValid()) row = layout->lineAt(0);
        qsizetype column = row.textStart();
        if (m.kind == RowEnd) {
          // For a wrapped row "hello " this is column 6, which is also where the next row starts;
          // stepping back to 5 keeps the caret on this row.
          column = row.textStart() + row.textLength();
          // A wrapped row ends before the blank it broke at.
          if (row.lineNumber() + 1 < layout->lineCount() && column > row.textStart() &&
              layout->text().at(column - 1).isSpace())
            --column;
        }
        to = {p.line, column};
        break;
      }
      case Start: to = {0, 0}; break;
      case End: to = lineEndOf(text_.lineCount() - 1); break;
    }
    moveCaret(to, extend);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void TextView::mousePressEvent(QMouseEvent* event) {
  // Other buttons leave the selection alone, so a right click can open the menu on it.
  if (event->button() != Qt::LeftButton) return;
  goalX_ = -1;
  selecting_ = true;
  const TextPosition at = positionAt(event->position().toPoint());
  setSelection((event->modifiers() & Qt::ShiftModifier) ? anchor_ : at, at);
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
  dragTo(event->position().toPoint());
}

void TextView::dragTo(const QPoint& point) {
  // Kept so that the timer can repeat the drag while the mouse stands still.
  dragPoint_ = point;
  const QRect inside = viewport()->rect();
  const bool beyond = point.y() < 0 || point.y() >= inside.height() ||
                      (!wrap_ && (point.x() < 0 || point.x() >= inside.width()));
  if (beyond) {
    QScrollBar* v = verticalScrollBar();
    if (point.y() < 0) v->setValue(v->value() - 1);
    if (point.y() >= inside.height()) v->setValue(v->value() + 1);
    if (!wrap_) {
      QScrollBar* h = horizontalScrollBar();
      if (point.x() < 0) h->setValue(h->value() - h->singleStep());
      if (point.x() >= inside.width()) h->setValue(h->value() + h->singleStep());
    }
    // A running timer is not started again, since a steady stream of mouse moves would keep
    // putting off its tick.
    if (!autoScroll_.isActive()) autoScroll_.start(50, this);
  } else {
    autoScroll_.stop();
  }
  // Comes after the scrolling, so the point is looked up against the lines now in view.
  setSelection(anchor_, positionAt(point));
}

void TextView::timerEvent(QTimerEvent* event) {
  if (event->timerId() != autoScroll_.timerId()) {
    QAbstractScrollArea::timerEvent(event);
    return;
  }
  if (!selecting_) {
    autoScroll_.stop();
    return;
  }
  // Scrolls one more step, and dragTo itself stops the timer once the point is inside.
  dragTo(dragPoint_);
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  selecting_ = false;
  autoScroll_.stop();
  QClipboard* clipboard = QApplication::clipboard();
  // Where the platform has a separate mouse selection, as X11 does, the selected text goes there;
  // the ordinary clipboard is not touched.
  if (hasSelection() && clipboard->supportsSelection())
    clipboard->setText(selectedText(), QClipboard::Selection);
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const TextPosition at = positionAt(event->position().toPoint());
  const QString line = text_.line(at.line);
  auto inWord = [&line](qsizetype i) {
    return i >= 0 && i < line.size() && (line.at(i).isLetterOrNumber() || line.at(i) == QLatin1Char('_'));
  };
  qsizetype begin = at.column, end = at.column;
  // A click just behind a word still selects it: in "foo bar" column 3 is the blank, so both ends
  // step back to 2 and then grow to 0 and 3.
  if (!inWord(begin) && inWord(begin - 1)) --begin, --end;
  if (!inWord(begin)) return;
  while (inWord(begin - 1)) --begin;
  while (inWord(end)) ++end;
  setSelection({at.line, begin}, {at.line, end});
}

void TextView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  // The text after the tab is shown in the menu's shortcut column; the keys themselves are handled
  // in keyPressEvent.
  QAction* copyAction = menu.addAction(tr("&Copy") + QLatin1Char('\t') +
                                       QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText));
  copyAction->setEnabled(hasSelection());
  connect(copyAction, &QAction::triggered, this, [this] { copy(); });
  menu.addSeparator();
  QAction* all = menu.addAction(tr("Select All") + QLatin1Char('\t') +
                                QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText));
  connect(all, &QAction::triggered, this, [this] { selectAll(); });
  menu.exec(event->globalPos());
}

void TextView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The caret is painted only while the view has focus, so gaining or losing it needs a repaint.
  viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // A drag that another window interrupted ends here.
  if (event->reason() != Qt::PopupFocusReason) {
    selecting_ = false;
    autoScroll_.stop();
  }
  viewport()->update();
}

}  // namespace keld::app::controls
