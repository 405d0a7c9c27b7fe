#include "app/controls/multi_line_text_box.h"

#include <QScrollBar>
#include <QTextCursor>
#include <algorithm>

namespace keld::app::controls {

namespace {

// The box holds "\n" between lines; its text reads "\r\n". A lone "\r" is a
// line break too.
QString boxForm(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

}  // namespace

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : Control<QPlainTextEdit>(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  connect(this, &QPlainTextEdit::textChanged, this, &MultiLineTextBox::Change);
}

std::string MultiLineTextBox::Text() const {
  QString s = toPlainText();
  s.replace('\n', "\r\n");
  return s.toStdString();
}

void MultiLineTextBox::Text(const std::string& value) { setPlainText(boxForm(value)); }

int MultiLineTextBox::SelStart() const {
  const int position = textCursor().selectionStart();
  // Each line break before the caret counts two.
  const QString before = toPlainText().left(position);
  return static_cast<int>(QString(before).replace('\n', "\r\n").toUtf8().size());
}

void MultiLineTextBox::SelStart(int start) {
  // From the CR LF form's byte count to the box's character position.
  const std::string text = Text();
  const auto end = static_cast<std::size_t>(std::clamp(start, 0, static_cast<int>(text.size())));
  const int position = static_cast<int>(boxForm(text.substr(0, end)).size());
  QTextCursor c = textCursor();
  c.setPosition(std::min(position, static_cast<int>(toPlainText().size())));
  setTextCursor(c);
  ensureCursorVisible();
}

}  // namespace keld::app::controls
