#include "app/controls/big_memo.h"

#include "app/controls/fonts.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <stdexcept>

namespace keld::app::controls {

QString textOfBytes(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes);
}

BigMemo::BigMemo(QWidget* parent) : Control<QPlainTextEdit>(parent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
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
  if (file.size() > limit) throw std::runtime_error(path + " is larger than the memo shows");
  // Read what is there, bounded, also for a file whose size is not known.
  const QByteArray bytes = file.read(limit + 1);
  if (bytes.size() > limit)
    throw std::runtime_error(path + " is larger than the memo shows");
  if (file.error() != QFileDevice::NoError)
    throw std::runtime_error("cannot read " + path + ": " + file.errorString().toStdString());
  if (bytes.contains('\0')) throw std::runtime_error(path + " is not a text file");
  setPlainText(textOfBytes(bytes));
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
  QTextCursor start(document());
  setTextCursor(start);
  return FindNext(text);
}

bool BigMemo::FindNext(const std::string& text) {
  if (text.empty()) return false;
  const QTextCursor found = document()->find(QString::fromStdString(text), textCursor());
  if (found.isNull()) return false;
  setTextCursor(found);
  ensureCursorVisible();
  return true;
}

std::string BigMemo::SelText() const {
  // The selection's paragraph separators are line breaks.
  return textCursor().selectedText().replace(QChar::ParagraphSeparator, "\r\n").toStdString();
}

void BigMemo::SelText(const std::string& text) {
  QTextCursor c = textCursor();
  c.insertText(QString::fromStdString(text));
  setTextCursor(c);
}

void BigMemo::WordWrap(bool on) {
  setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

}  // namespace keld::app::controls
