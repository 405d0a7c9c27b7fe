#pragma once
// A multi-line text box with a vertical scroll bar. Its text reads with CR LF
// line breaks, as the forms compose it, and SelStart counts positions in
// that text as the program holds it (UTF-8 bytes, a line break two); setting
// SelStart puts the caret there and scrolls it into view. Locked makes it read-only for the user.

#include <QPlainTextEdit>
#include <string>

#include "app/controls/control_base.h"

namespace keld::app::controls {

class MultiLineTextBox : public Control<QPlainTextEdit> {
  Q_OBJECT
 public:
  explicit MultiLineTextBox(QWidget* parent = nullptr);
  std::string Text() const;
  void Text(const std::string& value);
  int SelStart() const;
  void SelStart(int start);
  bool Locked() const { return isReadOnly(); }
  void Locked(bool value) { setReadOnly(value); }

 signals:
  void Change();
};

}  // namespace keld::app::controls
