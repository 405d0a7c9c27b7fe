#pragma once
// The errors-and-warnings log: shows the case's errors-and-warnings file
// (gsCaseStem & gsErrorExt) below a title line. The file is read once, when
// the window loads, into the big-text memo; when the memo refuses it, the
// plain text box is filled line by line instead (the memo reads at most
// controls::BigMemo::maxFileBytes(), the box at most 64 MiB of it). The two
// text areas are laid out below the title and again when the user has
// finished moving or sizing the window; while the window loads or the user
// drags its frame, layout waits.

#include <QPalette>
#include <cstdint>
#include <string>

#include "app/controls/big_memo.h"
#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/message_hook.h"
#include "app/controls/multi_line_text_box.h"

namespace keld::app::runforms {

inline constexpr const char* kErrorLogCaption = "Error / Message Log";

class ErrorLog final : public controls::Form {
  Q_OBJECT
 public:
  ErrorLog();
  controls::Label* title_label = nullptr;
  controls::BigMemo* BigMemo1 = nullptr;
  controls::MultiLineTextBox* Text1 = nullptr;
  controls::MessageHook* mhSizeLim = nullptr;
  bool m_bSizing = false;

  // The start (561) and the end (562) of an interactive move or size.
  void mhSizeLim_Message(std::int32_t msg);
  // Lays the text areas out below the title.
  void Form_Resize() override;

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void resizeEvent(QResizeEvent* event) override;
  // The restore of a minimised sub-window lays the window out again.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Fills Text1 line by line; false when the file could not be read to its end.
  bool readIntoTextBox(const std::string& path);
  QPalette designPalette_;
  bool designFill_ = false;
};

}  // namespace keld::app::runforms
