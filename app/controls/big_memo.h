#pragma once
// BigMemo: our big-text memo, a read-only text view that loads a whole text
// file by itself and searches it. It is the program's own control over a
// TextView (text_view.h), which holds the file's bytes once and lays out
// only the lines in sight, with the members the text viewer and the error
// log use: the load of a file by path (an error when it cannot), the font's
// name and size, find first and find next, the selected text, select all,
// and the line-wrap option; position and visibility as every control has
// them.
//
// A file is read whole up to maxFileBytes(); a larger one, one that cannot be
// read, or one holding NUL bytes (no text) is refused. Its bytes are shown
// as UTF-8 when they are valid UTF-8, else as Latin-1.

#include <cstdint>
#include <string>

#include "app/controls/control_base.h"
#include "app/controls/text_view.h"

namespace keld::app::controls {

class BigMemo : public Control<TextView> {
  Q_OBJECT
 public:
  // The view holds about the file's size (and four bytes a line).
  static constexpr std::int64_t kMaxFileBytes = 512LL * 1024 * 1024;
  // The largest file the memo shows: kMaxFileBytes, unless a test has set a
  // smaller limit (a value of 0 or less gives kMaxFileBytes back), so that
  // the windows' fallback for a file the memo refuses is tried on a small one.
  static std::int64_t maxFileBytes();
  static void setMaxFileBytes(std::int64_t bytes);

  explicit BigMemo(QWidget* parent = nullptr);
  // Shows the file from its start; throws std::runtime_error naming it when
  // it cannot, and then keeps what it showed before.
  void LoadFromFile(const std::string& path);
  // The font name as set (read back so); the memo draws in the installed
  // family that stands for it.
  std::string FontName() const;
  void FontName(const std::string& name);
  // Points; a text that is no positive number leaves the size as it is.
  double FontSize() const;
  void FontSize(double points);
  void FontSize(const std::string& points);
  // Search without regard to case from the beginning (FindFirst) or on from
  // the current position, after the selection (FindNext); a match is
  // selected and scrolled into view.
  bool FindFirst(const std::string& text);
  bool FindNext(const std::string& text);
  // The selection, its line breaks CR LF; writing replaces it (the user
  // cannot edit).
  std::string SelText() const;
  void SelText(const std::string& text);
  void SelectAll() { selectAll(); }
  // Lines wrap at the window's edge (on by default).
  bool WordWrap() const { return wrapsLines(); }
  void WordWrap(bool on) { setWrapsLines(on); }

 private:
  // The font name as set; the memo draws in its installed family (fonts.h).
  std::string fontName_;
};

// The text of bytes read from a file: UTF-8 when valid, else Latin-1.
QString textOfBytes(const QByteArray& bytes);

}  // namespace keld::app::controls
