/*
 * Loads a text file into the view, and sets its font and searches it. LoadFromFile gathers all
 * bytes in a local array and hands them to setBytes only after the size and error checks, so a
 * failed read leaves the shown text alone. FindFirst is FindNext from the start, and FindNext goes
 * on from the caret and anchor that the last match left. The size limit is one value shared by all
 * memos.
 */
#include "app/controls/big_memo.h"

#include "app/controls/fonts.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace keld::app::controls {

// Stateless makes a sequence cut off at the end count as an error. The conversion runs when the
// result becomes a QString, so hasError must be asked after it. A lone byte E9 is not valid UTF-8
// and comes out as "é" through Latin-1.
QString textOfBytes(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes);
}

BigMemo::BigMemo(QWidget* parent) : Control<TextView>(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

namespace {
std::int64_t fileByteLimit = BigMemo::kMaxFileBytes;
}  // namespace

std::int64_t BigMemo::maxFileBytes() { return fileByteLimit; }
void BigMemo::setMaxFileBytes(std::int64_t bytes) { fileByteLimit = bytes > 0 ? bytes : kMaxFileBytes; }

void BigMemo::LoadFromFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot open " + path + ": " + file.errorString().toStdString());
  const std::int64_t limit = maxFileBytes();
  const qint64 size = file.size();
  if (size > limit) throw std::runtime_error(path + " is larger than the memo shows");
  // A file that holds the bytes shown already (the same file loaded again)
  // is compared piece by piece and not held twice; at the first difference
  // what was the same is copied and the rest read after it.
  const QByteArray shown = lines().bytes();
  QByteArray bytes;
  qint64 got = 0;
  // Only a file of equal length can hold the same bytes; an empty one skips the comparison.
  bool same = size > 0 && size == shown.size();
  if (same) {
    constexpr qint64 kPiece = 1 << 20;
    QByteArray piece(kPiece, Qt::Uninitialized);
    while (got < size) {
      const qint64 n = file.read(piece.data(), std::min(kPiece, size - got));
      // Zero or less means the end or an error; an error is reported after the last read.
      if (n <= 0) break;
      if (std::memcmp(piece.constData(), shown.constData() + got, static_cast<std::size_t>(n)) != 0) {
        same = false;
        // If the second piece differs, the first 1 MiB is copied from the shown bytes and the
        // piece just read is added, so got stands at 2 MiB and reading goes on from there.
        bytes = shown.left(got);
        bytes.append(piece.constData(), n);
        got += n;
        break;
      }
      got += n;
    }
    if (same && got == size) {
      bytes = shown;
    } else if (same) {  // the file has become shorter while it was read
      same = false;
      bytes = shown.left(got);
    }
  }
  // The rest (all of it for a new file).
  if (!same) {
    // The array gets its full size first, so that the file is read straight into place.
    if (bytes.size() != size) bytes.resize(size);
    while (got < size) {
      const qint64 n = file.read(bytes.data() + got, size - got);
      if (n <= 0) break;
      got += n;
    }
    if (got < size) bytes.truncate(got);
  }
  // A file that has grown since its size was read: what came since, bounded.
  char probe = 0;
  // One byte is enough to tell whether the file has grown, before a piece is set aside.
  if (file.read(&probe, 1) == 1) {
    bytes.append(probe);
    constexpr qint64 kPiece = 1 << 20;
    QByteArray piece(kPiece, Qt::Uninitialized);
    while (bytes.size() <= limit) {
      // At most one byte beyond the limit is read: enough for the check below to refuse the file.
      const qint64 n = file.read(piece.data(), std::min<qint64>(kPiece, limit + 1 - bytes.size()));
      if (n <= 0) break;
      bytes.append(piece.constData(), n);
    }
  }
  if (bytes.size() > limit) throw std::runtime_error(path + " is larger than the memo shows");
  if (file.error() != QFileDevice::NoError)
    throw std::runtime_error("cannot read " + path + ": " + file.errorString().toStdString());
  if (!setBytes(std::move(bytes))) throw std::runtime_error(path + " is not a text file");
}

std::string BigMemo::FontName() const {
  return fontName_.empty() ? font().family().toStdString() : fontName_;
}

void BigMemo::FontName(const std::string& name) {
  QFont f = mappedFont(name, font().pointSizeF(), font().bold());
  fontName_ = name;
  setFont(f);
}

double BigMemo::FontSize() const { return font().pointSizeF(); }

void BigMemo::FontSize(double points) {
  // This also turns away infinity and NaN, which the text overload can pass on.
  if (!std::isfinite(points) || points <= 0) return;
  QFont f = font();
  f.setPointSizeF(points);
  setFont(f);
}

void BigMemo::FontSize(const std::string& points) {
  bool ok = false;
  const double value = QString::fromStdString(points).trimmed().toDouble(&ok);
  if (ok) FontSize(value);
}

bool BigMemo::FindFirst(const std::string& text) {
  setCaret({0, 0});
  return FindNext(text);
}

bool BigMemo::FindNext(const std::string& text) {
  if (text.empty()) return false;
  // Starting at the later end of the selection keeps the same match from being found again.
  return find(QString::fromStdString(text), std::max(anchor(), caret()));
}

std::string BigMemo::SelText() const { return selectedText(QStringLiteral("\r\n")).toStdString(); }

void BigMemo::SelText(const std::string& text) { replaceSelection(QString::fromStdString(text)); }

}  // namespace keld::app::controls
