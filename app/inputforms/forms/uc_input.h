#pragma once
// The input container of one tab of a tabbed input form: one control array
// per kind of input element (labels, text boxes, check boxes, drop-down
// lists, units labels, frames and framed labels), each with a hidden
// template element 0, and one grid. The form loads further elements
// (LoadElement: a copy of the template's geometry, font and kind settings,
// hidden and empty) and places them; the container lays out nothing itself.
// The events of the children are raised again as the container's, with the
// child's element number first and the child's own arguments after it, by
// reference, except the grid's column and row numbers. Controls placed
// beyond the container's size scroll into view.

#include <QScrollArea>
#include <cstdint>
#include <string>

#include "app/controls/control_array.h"
#include "app/controls/control_base.h"
#include "app/controls/controls.h"
#include "app/controls/spreadsheet.h"

namespace keld::app::tabforms {

class UCInput : public controls::Control<QScrollArea> {
  Q_OBJECT
 public:
  explicit UCInput(QWidget* parent = nullptr);
  ~UCInput() override;

  void UCRefresh();
  // The control under an element number of the whole collection (in the
  // order of the children) or a control's name; out_of_range when none.
  QWidget* UCControl(int index) const;
  QWidget* UCControl(const std::string& name) const;
  std::int16_t UCControlCount() const;

  controls::Label* UC_lab_Label(std::int16_t i) const;
  controls::TextBox* UC_txt_Edit(std::int16_t i) const;
  controls::CheckBox* UC_cbx_Check(std::int16_t i) const;
  controls::ComboBox* UC_cmb_Enum(std::int16_t i) const;
  controls::Spreadsheet* UC_Spread1() const { return spread_; }
  controls::Label* UC_lab_Unit(std::int16_t i) const;
  controls::Frame* UC_fra_Frame(std::int16_t i) const;
  controls::Label* UC_lab_Framed(std::int16_t i) const;
  std::int16_t UC_lab_Label_Count() const { return count(labels_); }
  std::int16_t UC_txt_Edit_Count() const { return count(texts_); }
  std::int16_t UC_lab_Unit_Count() const { return count(units_); }
  std::int16_t UC_cmb_Enum_Count() const { return count(combos_); }

  // The kinds of element the form loads.
  enum class Kind { Label, Text, Check, Combo, Unit };
  // Loads element i of the kind when it is not there yet (element 0 always
  // is); the new element is hidden and empty. Returns it.
  QWidget* LoadElement(Kind kind, std::int16_t i);
  // The page the children lie on, which scrolls inside the container.
  QWidget* page() const { return page_; }
  // Grows the page to hold every shown child (the container scrolls when
  // they reach beyond it).
  void fitPage();

 signals:
  void UCtxtEditChange(int Index);
  void UCtxtEditGotFocus(int Index);
  void UCtxtEditKeyDown(int Index, int& KeyCode, int& Shift);
  void UCtxtEditKeyPress(int Index, int& KeyAscii);
  void UCtxtEditLostFocus(int Index);
  void UCcbxCheckClick(int Index);
  void UCcbxCheckKeyDown(int Index, int& KeyCode, int& Shift);
  void UCcmbEnumClick(int Index);
  void UCcmbEnumGotFocus(int Index);
  void UCcmbEnumKeyDown(int Index, int& KeyCode, int& Shift);
  void UCSpread1Change(int Col, int Row);
  void UCSpread1Click(int Col, int Row);
  void UCSpread1GotFocus();
  void UCSpread1KeyDown(int& KeyCode, int& Shift);
  void UCSpread1KeyPress(int& KeyAscii);
  void UCSpread1LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
  void UCSpread1MouseDown(int& Button, int& Shift, float& X, float& Y);
  void UCSpread1MouseUp(int& Button, int& Shift, float& X, float& Y);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  template <class T> static std::int16_t count(const controls::ControlArray<T>& a) {
    return static_cast<std::int16_t>(a.Count());
  }
  template <class T>
  static T* element(const controls::ControlArray<T>& a, std::int16_t i);
  QWidget* page_;
  controls::ControlArray<controls::Label> labels_;
  controls::ControlArray<controls::TextBox> texts_;
  controls::ControlArray<controls::CheckBox> checks_;
  controls::ControlArray<controls::ComboBox> combos_;
  controls::ControlArray<controls::Label> units_;
  controls::ControlArray<controls::Frame> frames_;
  controls::ControlArray<controls::Label> framed_;
  controls::Spreadsheet* spread_;
  // Marks the focus events of a window's activation or a popup on the
  // text boxes and lists.
  QObject* focusFilter_ = nullptr;
};

}  // namespace keld::app::tabforms
