#pragma once
// The tabbed input form: one instance per tabbed form of the databank, its
// number in Tag. Loading builds one tab per tab of the form, each with its
// input container (labels and a text box, check box or drop-down list per
// offered item, or the tab's grid), filled from the data set. The values go
// back into the data set when a tab is left, on Apply, OK and Next, when the
// form loses the focus and when it closes. Next walks the enabled tabs, then
// the forms whose Input entry is enabled. The window keeps a minimum size
// and lays itself out once at the end of a drag.
//
// No handler lets a failure unwind into the toolkit: it is reported in a box
// naming the handler; a form whose load failed is unloaded without storing.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/control_array.h"
#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/message_hook.h"
#include "app/controls/tab_control.h"
#include "app/inputforms/forms/uc_input.h"
#include "app/inputforms/tab_logic.h"
#include "app/util/forms/child_windows.h"

namespace keld::app::tabforms {

class frmTab;

// The pitch of the rows of item labels, twips: 1.3 heights of the label, to
// the whole pixel; the most a label's caption may grow to.
int labelRowPitch(const controls::Label& label);
// The height an item's label may grow to for a third line of its caption,
// twips: its row pitch and half the gap between two rows' labels.
int labelGrowLimit(const controls::Label& label);

// The grid tabs' build and store; by default the form's own
// (frmTab::sb_LayoutGridTab and sb_StoreGridTab). While they are removed, a
// grid tab's container shows kGridNotBuilt, gets no rows and stores nothing.
struct GridTabServices {
  // Builds tab `tab`'s grid; returns whether it shows an item row.
  std::function<bool(frmTab& form, std::int16_t tab)> layout;
  std::function<void(frmTab& form, std::int16_t tab)> store;
};
GridTabServices& gridTabServices();
inline constexpr const char* kGridNotBuilt = "The grid of this tab is not in this build.";

// The preferences dialog on tab `tab`; returns its FormRefreshNeeded. Until
// the dialog is installed, says so in a box and returns false.
bool showPreferences(std::int16_t tab);
using PreferencesDialog = std::function<bool(std::int16_t tab)>;
PreferencesDialog setPreferencesDialog(PreferencesDialog dialog);
inline constexpr const char* kPreferencesNotBuilt = "The preferences dialog is not in this build.";

class frmTab : public controls::Form, public forms::TabbedInputWindow {
  Q_OBJECT
 public:
  explicit frmTab(QWidget* parent = nullptr);
  ~frmTab() override;

  // The controls of a load (null while the form is not loaded).
  controls::TabControl* SSTab1 = nullptr;
  UCInput* UCInput1(std::int16_t tab) const;
  std::int16_t UCInput1Count() const;
  controls::PictureBox* picPreview = nullptr;
  controls::CommandButton* NextButton = nullptr;
  controls::CommandButton* Applybutton = nullptr;
  controls::CommandButton* OKButton = nullptr;
  controls::CommandButton* CancelButton = nullptr;
  controls::CommandButton* HelpButton = nullptr;
  controls::Label* lblUnitsCaption = nullptr;
  controls::Label* Com_Units = nullptr;
  controls::MessageHook* mhSizeLim = nullptr;

  std::int16_t miLabelCount = 0, miUnitCount = 0, miTextCount = 0, miComboCount = 0,
               miCheckCount = 0;
  bool mbCancelled = false;
  std::string msOldText;
  std::int16_t miUnitSet = 1;
  bool mbBuilding = false;
  std::int16_t miTabOrder = -1;
  std::int16_t miGridHeadRows = 1, miGridLeadCols = 2;
  bool mbChanged = false;
  bool mbResizeEnabled = false;
  // Set by the load: the first show grows the form where the shown tab's
  // controls do not fit its container (growToShowTab).
  bool fitTabsPending_ = false;
  void growToShowTab();
  std::int32_t mlMinWidth = 0, mlMinHeight = 0;

  void frmTabLostFocus() override;
  void sb_InitTab();
  void sb_PutLabel(controls::Label& lblItem, std::int16_t iItem, std::int16_t iTab);
  void sb_PutCheckBox(controls::CheckBox& ctlCheck, controls::Label& lblItem, std::int16_t iItem,
                      std::int16_t iValue);
  void sb_PutCombo(controls::ComboBox& ctlCombo, controls::Label& lblItem, std::int16_t iItem,
                   std::int16_t iListIndex);
  // lblUnit null: the next units label of the text box's container, loaded
  // when the item gets one.
  void sb_PutText(controls::TextBox& ctlText, controls::Label& lblItem, std::int16_t iInputType,
                  controls::Label* lblUnit, std::int16_t iItem, const std::string& vValue);
  // Rewrites the units column of the current tab's grid (grid tabs only).
  void sb_PutUnitText();
  void sb_StoreTheTabValues(std::int16_t iTab);
  // The grid of grid tab `iTab`: built from the data set (returns whether it
  // shows an item row) and stored back into it.
  bool sb_LayoutGridTab(std::int16_t iTab);
  void sb_StoreGridTab(std::int16_t iTab);

  // The handlers, public so that the program's other windows and the tests
  // reach them as the controls do.
  void OKButton_Click();
  void Applybutton_Click();
  void CancelButton_Click();
  void NextButton_Click();
  // The Next action past the last tab: the current tab stored, the next
  // form of the Input menu opened (or the property input after the last).
  void goToNextForm();
  void HelpButton_Click();
  void Com_Units_Click();
  void SSTab1_Click(int PreviousTab);
  void SSTab1_GotFocus();
  void SSTab1_KeyDown(int& KeyCode, int& Shift);
  void SSTab1_KeyPress(int& KeyAscii);
  void UCInput1_UCtxtEditChange(int tab, int Index);
  void UCInput1_UCtxtEditGotFocus(int tab, int Index);
  void UCInput1_UCtxtEditKeyDown(int tab, int Index, int& KeyCode, int& Shift);
  void UCInput1_UCtxtEditKeyPress(int tab, int Index, int& KeyAscii);
  void UCInput1_UCtxtEditLostFocus(int tab, int Index);
  void UCInput1_UCcbxCheckClick(int tab, int Index);
  void UCInput1_UCcbxCheckKeyDown(int tab, int Index, int& KeyCode, int& Shift);
  void UCInput1_UCcmbEnumClick(int tab, int Index);
  void UCInput1_UCcmbEnumGotFocus(int tab, int Index);
  void UCInput1_UCcmbEnumKeyDown(int tab, int Index, int& KeyCode, int& Shift);
  void mhSizeLim_Message(std::int32_t msg, std::intptr_t wParam, std::intptr_t lParam);
  void UCInput1_UCSpread1Change(int tab, int Col, int Row);
  void UCInput1_UCSpread1Click(int tab, int Col, int Row);
  void UCInput1_UCSpread1GotFocus(int tab);
  void UCInput1_UCSpread1KeyDown(int tab, int& KeyCode, int& Shift);
  void UCInput1_UCSpread1KeyPress(int tab, int& KeyAscii);
  void UCInput1_UCSpread1LeaveCell(int tab, int Col, int Row, int NewCol, int NewRow,
                                   bool& Cancel);
  void UCInput1_UCSpread1MouseDown(int tab, int& Button, int& Shift, float& X, float& Y);

  // The form's number from its Tag (-1 without one).
  std::int16_t formNumber() const;
  // Tab t can be chosen: it holds items (enabled) and the input rules have
  // not hidden it.
  bool tabShown(int t) const;
  // The grid notice of a grid tab, or null.
  QWidget* gridNotice(std::int16_t tab) const;

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_LostFocus() override;
  void Form_Resize() override;
  void Form_Paint() {}

 private:
  void buildControls();
  void sb_SetFormChanged(bool value);
  void initOneTab(std::int16_t tab, int& shown, LabelLayout& layout);
  void endOfTab(std::int16_t tab, std::int16_t tabType);
  void unitsCaptionFor(std::int16_t tab, bool atBuild);
  void sb_SizeTabContainer();
  void sb_ShowFieldHelp(QWidget& ctl, int iKeyCode);
  void sb_MoveOnKey(QWidget& ctl, ControlKind kind, int iKeyCode);
  void showItemCode(std::int16_t item);
  void typedValueCheck(std::int16_t tab, std::int16_t index);
  void settleFocusedText();
  // Gives the keyboard to the first enabled control of the tab's offered
  // items (the grid of a grid tab, on its current cell).
  void focusFirstControl(std::int16_t tab);
  TabStrip strip() const;
  // Runs a handler; a failure is reported in a box naming it.
  template <class F> void guarded(const char* handler, F&& f);
  // The load in hand: a number that changes with each load and unload, so a
  // handler can tell that its form was unloaded or reloaded meanwhile.
  std::uint64_t generation_ = 0;
  // The label cells of the tab being built.
  LabelLayout* labelLayout_ = nullptr;
  bool loadFailed_ = false;
  // The first activation after a load gives the first control of the tab
  // the keyboard: the load built the tab while the form was hidden.
  bool focusPending_ = false;
  // The tab whose controls are shown, and edited: during a change of tab
  // the strip's current tab is already the next one.
  std::int16_t shownTab_ = 0;
  // The tab the edits in hand belong to: the shown one (SSTab1 loaded).
  std::int16_t editedTab() const;
  std::unique_ptr<controls::ControlArray<UCInput>> containers_;
  // The text each text box showed when it was built or last stored, by its
  // widget: a box still showing it stores the value the data set holds.
  std::map<const QWidget*, std::string> referenceText_;
  // The same for the check boxes' values and the lists' positions.
  std::map<const QWidget*, int> referenceValue_;
  // The same for the value cells of each grid, by column and row.
  std::map<const QWidget*, std::map<std::pair<int, int>, std::string>> gridReference_;
};

// Installs frmTab as the program's tabbed input forms: the factory makes
// them in the MDI frame's area, and tabFormView reaches the loaded ones; the
// inlet distribution form is made in the same area.
void installTabForms(controls::MdiForm& frame);
void uninstallTabForms();

}  // namespace keld::app::tabforms
