#pragma once
// The text-file viewer: one text file of the case, read-only, in a child
// window of the main window, with the buttons Font, Find First, Find Next
// and Help above it. One window for each slot (gfrmViewers): the
// lineprinter, 80-column and physical-property outputs, the run deck, the
// case file and the run summary. It answers the Edit menu and Print through
// IStandardOps; Print prints the file from disk.

#include <QPointer>
#include <array>
#include <cstdint>
#include <string>

#include "app/controls/big_memo.h"
#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/message_hook.h"
#include "app/files/text_viewer.h"
#include "app/util/forms/standard_ops.h"

namespace keld::app::textoutput {

class Frm_NotePad final : public controls::Form, public forms::IStandardOps {
  Q_OBJECT
 public:
  explicit Frm_NotePad(QWidget* parent = nullptr);

  controls::CommandButton* cmdFont = nullptr;
  controls::CommandButton* cmdFind = nullptr;
  controls::CommandButton* cmdFindNext = nullptr;
  controls::CommandButton* cmdHelp = nullptr;
  controls::BigMemo* MhFileDisplay1 = nullptr;
  controls::MessageHook* mhSizeLim = nullptr;
  bool m_bSizing = false;

  void Form_Resize() override;
  void mhSizeLim_Message(std::int32_t msg);
  void cmdFind_Click();
  void cmdFindNext_Click();
  void cmdFont_Click();
  void cmdHelp_Click();
  void sb_CopySelection();
  void sb_PrintViewedFile();

  // IStandardOps
  bool CanCopy() override { return true; }
  bool CanPrint() override { return true; }
  bool CanSelectAll() override { return true; }
  void DoCopy() override { sb_CopySelection(); }
  void DoPrint() override { sb_PrintViewedFile(); }
  void DoSelectAll() override;

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Opens at the size that shows 80 columns and 25 lines of the viewer font.
  void openAtTextSize();
};

// The main window the viewers are children of (null: top-level windows).
void setViewerFrame(controls::MdiForm* frame);
// gfrmViewers: the slot's window, made on first use.
Frm_NotePad& gfrmViewers(std::int16_t slot);
// Opens the slot's viewer (giViewerSlot set, shown without modality, in
// front); readAgain unloads a loaded one first. False for a slot outside 0
// to 5, which opens nothing.
bool showTextViewer(std::int16_t slot, bool readAgain);
// Closes and deletes every viewer (tests, the program's end).
void resetViewers();

// The text shown when the file cannot be displayed.
inline constexpr const char* kDisplayErrorText = "<Display Error>";

}  // namespace keld::app::textoutput
