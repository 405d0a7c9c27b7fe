#pragma once
// The Find Item dialog: the user types a line number (optionally "." and an
// item number), sees the record's items and where each is entered, and goes
// to it: the tabbed input form on the item's tab with the item's control
// focused, the stream-property input, or the component window.
//
// The tabbed form's input controls are found by object name and index, as
// "UC_cbx_Check(i)", "UC_txt_Edit(i)" and "UC_cmb_Enum(i)".

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/list_box.h"


namespace keld::datamodel {
class ItemDataTypes;
class NewItemType;
}

namespace keld::app::forms {

class FindItem : public controls::Form {
  Q_OBJECT
 public:
  explicit FindItem(QWidget* parent = nullptr);
  ~FindItem() override;

  controls::Label* Label1;
  controls::Label* Label2;
  controls::TextBox* Txt_Record;
  controls::ListBox* txt_ItemLabel;
  controls::Frame* Frame1;
  controls::Label* Lab_NotUsed;
  controls::CommandButton* Com_GoTo;
  controls::CommandButton* Com_Help;
  controls::CommandButton* Com_Cancel;

  void Txt_Record_Change();
  void txt_ItemLabel_Click();
  void txt_ItemLabel_DblClick();
  void Com_GoTo_Click();
  void Com_Help_Click();
  void Com_Cancel_Click();

  static constexpr int kDirectorySize = 350;
  struct DirectoryEntry {
    std::string record;
    std::int16_t position = 0;
  };
  const std::array<DirectoryEntry, kDirectorySize>& directory() const { return directory_; }
  std::int16_t directoryCount() const { return directoryCount_; }

  void sb_AddTableRecords(datamodel::ItemDataTypes& block, std::int16_t highest);
  void sb_ListRecordItems(std::int16_t entry, datamodel::ItemDataTypes& block,
                          std::int16_t highest);

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void changeEvent(QEvent* event) override;

 private:
  void fitToFont();
  std::int16_t recordNumber() const;
  std::array<DirectoryEntry, kDirectorySize> directory_;
  std::int16_t directoryCount_ = 0;
};

// The open dialog, or null; cleared when it unloads.
extern FindItem* gfrmFindItem;

// The View menu's Find Input Item: the program's Find Item dialog, made as a
// window of the owner when there is none, loaded when it is not, shown
// without modality and brought to the front.
FindItem& showFindItem(QWidget* owner);

// Opens the component window fComp; the component input installs it. Until
// then it says through the prompt that the window is missing.
std::function<void()> setComponentWindow(std::function<void()> open);

}  // namespace keld::app::forms
