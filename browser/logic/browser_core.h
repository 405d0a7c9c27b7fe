#pragma once
// BrowserCore: the data browser without its window. It holds the control's
// data set, the tree and its selection list, the unit-set list, the status
// bar's pictures, the history and the current form, tab and item, and it
// does what the control does with them: attach to a case, build the tree
// with the program's tab rules, show item status rolled up to the roots,
// react to a node click, move through the tree, find an input item, and
// follow the input and save file names. The control's widgets show this
// state; the components it hosts are reached through components.h.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/logic/attach_rules.h"
#include "browser/logic/components.h"
#include "browser/logic/toolbar_model.h"
#include "browser/logic/tree_model.h"
#include "datamodel/model/data_set.h"
#include "datamodel/model/special_items.h"
#include "datamodel/model/watched.h"
#include "engine/server/interfaces.h"
#include "platform/unknown.h"

namespace keld::browser {

// A panel of the status bar: its picture key and tool tip.
struct StatusPanel {
  std::string Picture, ToolTipText;
};

// The captions the tree gives its fixed nodes.
inline constexpr const char* kInputData = "Input Data";
inline constexpr const char* kPhysicalProperties = "Physical Properties";
inline constexpr const char* kResults = "Results";
inline constexpr const char* kFullResults = "Full Results";
// The help context of the stream pages.
inline constexpr std::int32_t kStreamPageHelp = 1550;

class BrowserCore {
 public:
  BrowserCore();
  ~BrowserCore();
  BrowserCore(const BrowserCore&) = delete;
  BrowserCore& operator=(const BrowserCore&) = delete;

  // ---- the children and hooks (set by the control or a test) ----
  InputControlsComponent* UCInput1 = nullptr;
  BrowserHooks hooks;
  // Creates the engine of a version key (by default the class "<key>.engine"
  // of the registry into m_objEngine); answers an empty text on success,
  // else why it failed.
  std::function<std::string(const std::string& versionKey)> createEngine;
  bool HasEngine = false;
  platform::Ref<engine::server::IEngineRun> m_objEngine;
  // Set by the control when it raised DataChanged since the case was read:
  // the file on disk, which a run calculates, then lacks the edits.
  bool DataChangedSinceRead = false;

  // ---- state ----
  std::shared_ptr<datamodel::DBDataSet> m_objDataSet;
  std::unique_ptr<datamodel::SpecialDataItems> m_objSpecialDataItems;
  std::shared_ptr<datamodel::colDataItems> m_objSpecialItems;
  BrowserTree TreeView1;
  std::vector<ComboItem> ImageCombo1;
  ListModel Combo1;
  std::array<StatusPanel, 5> StatusBar1;  // panels 1 to 4
  std::vector<TreeNode*> m_colHistory;
  std::int16_t m_iHistoryPos = 0;
  bool GoBackEnabled = false, GoForwardEnabled = false;
  std::int16_t m_iFormIndex = -1, m_iTabIndex = -1;
  std::int16_t m_iItemIndex = 0, m_iItemSubIndex = 0;
  bool m_bBuildingTree = false, m_bComboBusy = false, m_bSelectingItem = false;
  bool m_bNavigating = false, m_bUpArrowPressed = false, m_bPropertiesShown = false;
  bool m_bTreeHasFocus = false, m_bPropertiesLoaded = false, m_bSuppressDataChanged = false;
  std::string m_sInputFilename, m_sInputFolder, m_sProgramName;
  std::string m_sVersionKey;

  // ---- attaching (the data side) ----
  // Finds the installation, creates and loads the data set, the rule object
  // and the engine as needed, reads the input file, builds the tree and
  // sets up the watched items. A missing installation or a databank that
  // cannot be loaded shows "You need to install <key> before continuing"
  // with the reason, drops the data set and the rule object and answers
  // false (a later Attach starts again). An engine that cannot be created
  // leaves HasEngine false, and its reason in EngineProblem, the rest done.
  bool Attach();
  std::string EngineProblem;

  // ---- the toolbar ----
  ToolbarModel Toolbar1;
  // The splitter position kept while the folder list is hidden.
  std::int32_t m_lSplitterPos = 0;
  // A click on the button of that key: the panel's pending edit is taken
  // first; the folder-list toggle moves `splitterPosition`.
  void Toolbar1_ButtonClick(const std::string& key, std::int32_t& splitterPosition,
                            std::int32_t splitterMinimum);
  // The run menu's entry 1 ("Run") runs the case; 2 ("Update") does nothing.
  void Toolbar1_ButtonMenuClick(std::int32_t index);
  // The selection list's entry at a 0-based position was chosen: its node
  // is selected and clicked; an entry whose tag no node has changes nothing.
  void ImageCombo1_Click(std::int32_t position);
  // The history buttons' states into the toolbar.
  void syncToolbar();

  // ---- the run ----
  // Runs the case's input file through the engine (mode 2) in the control's
  // own work folder; on success the result panels follow the results file,
  // "Match" only when the case was not edited since it was read. Answers
  // whether the engine reported success; without an engine nothing runs.
  bool mnuRun();
  // The control's work folder (mode 0700 below the temporary folder, made
  // on first use and removed with the control).
  const std::string& WorkFolder();

  // ---- files ----
  void InputFilename(const std::string& path);
  void SaveFilename(const std::string& path);
  // Shows the page on view again: the panel's tab (the edit guard set while
  // it is redisplayed), or the stream page's stream; then the stream nodes'
  // status, in every case.
  std::int32_t Refresh(bool panelOnView, bool streamPageOnView);
  std::int32_t RefreshAfterRun();

  // ---- the tree ----
  std::int32_t SetupTreeView(std::int32_t Index);
  std::int32_t SetupTreeViewSpecial(std::int32_t Index);
  void sb_BuildTree(std::int32_t Index, bool bKeepSelection);
  bool fn_IsTabVisible(std::int16_t iFormIndex, std::int16_t iTabIndex);
  bool fn_RemoveTabNodes(std::int16_t iFormIndex, const std::string& sText,
                         const std::string& sOldText, const std::string& sOldParentText,
                         bool bKeepMatching);
  static void sb_ParseNodeTag(const std::string& sTag, std::int16_t& iFormIndex,
                              std::int16_t& iTabIndex);
  static std::string fn_sStripAccelerators(const std::string& sCaption);
  void sb_FillEnumList(ListModel& list, std::int16_t iRecord, std::int16_t iItem,
                       const std::string& sCurrent, bool bDisplayTexts);
  datamodel::DBDataSet& fn_GetDataSet();

  // ---- item status ----
  void sb_SetNodeStatus(TreeNode& node, const std::string& sImage);
  void sb_SyncComboImage(const TreeNode& node);
  void sb_OnErrorStatusChanged(std::int16_t iRecordNumber, std::int16_t iItem, bool Error);
  void sb_OnRequiredStatusChanged(std::int16_t iRecordNumber, std::int16_t iItem,
                                  std::int16_t NewReqStatus);
  void setResultPanels();
  void setInputPanel();

  // ---- the node click and keys ----
  void TreeView1_NodeClick(TreeNode* node);
  // Key codes 38 (Up), 40 (Down) and 112 (F1); a Help index goes to `help`.
  void TreeView1_KeyDown(std::int16_t keyCode, const std::function<void(std::int32_t)>& help);
  void sb_ShowForm(std::int16_t iFormIndex, std::int16_t iTabIndex);
  // Selects the unit-set entries of that text (trimmed), the last one
  // staying selected, while m_bComboBusy keeps the choice from converting.
  void sb_SelectUnitsEntry(const std::string& sText);
  // A unit set chosen in Combo1 (position p): offers the change to the host,
  // leaves a stream page, drops the stream pages' streams and, unless the
  // host converted or cancelled, converts the whole case to set p + 1 and
  // shows the form again. A refusal (the reason in a message box) or a
  // failure (raised to the caller) puts the combo back on the set in force;
  // so does a host that only cancels.
  void Combo1_Click(std::int32_t position);
  // Leaves a selected stream page for "Start up", else the first tab node
  // under "Input Data".
  void sb_LeaveStreamPage();

  // ---- the panel's edit events (by their number in the panel's list) ----
  // An item text must be a whole number naming an entry of the item table
  // (and a sub-index fit 16 bits): otherwise nothing is recorded or
  // reported, and the event fails with a BrowserError naming it and the
  // text. Edits act only under the edit guard (not suppressed, a form and
  // a tab shown); the panel gets copies of the form and tab indices.
  void UCInput1_ItemEntered2(const std::string& item);
  void UCInput1_TabEdited4(std::int16_t& flag);
  void UCInput1_TabEdited5();
  void UCInput1_ItemEdited6(const std::string& item);
  void UCInput1_ItemEdited8(const std::string& item);
  void UCInput1_ItemEntered9(const std::string& item);
  void UCInput1_ChoiceEdited11(std::int16_t& controlIndex, const std::string& item);
  void UCInput1_ItemEntered12(const std::string& item);
  void UCInput1_ChoiceEdited14(std::int16_t& controlIndex, const std::string& item);
  void UCInput1_EntryEdited15(std::int32_t a, std::int32_t b, std::int16_t& index);
  void UCInput1_ItemEntered20(std::int16_t& itemIndex);
  void UCInput1_ItemEntered21(const std::string& item, std::int32_t& subIndex);
  void UCInput1_TabEdited23();
  void UCInput1_PanelMouseUp(std::int16_t& button);
  void UCInput1_PanelHelp(std::int32_t& helpIndex);
  void UCInput1_SpecialComboNeeded(std::string& values, std::string& enumerationTag);
  void recordHistory(TreeNode& node);
  void GoBack();
  void GoForward();

  // ---- navigation ----
  std::int32_t SelectNode(const std::string& NodeString, const std::string& ParentString);
  void sb_GetNodeGroup(const TreeNode& node, std::string& sGroup, std::int16_t& iTabIndex) const;
  void sb_SelectComboItem(const TreeNode& node);
  TreeNode* fn_NodeOfSelectedComboItem() const;
  void sb_MoveForm(bool bForward);
  void sb_GetSelectedFormTab(std::int16_t& iFormIndex, std::int16_t& iTabIndex);
  void sb_GoToNextItem(std::string sStartText);
  void sb_GetGridSize(datamodel::DBDataSet& ds, std::int16_t iFormIndex, std::int16_t& nRows,
                      std::int16_t iRecord);
  std::int16_t SelectedFormIndex();
  std::int16_t SelectedTabIndex();

  // ---- finding an item ----
  std::int32_t FindInputItem(std::int16_t RecordNumber, std::int16_t ItemNumber);

  // The watched items' change: 10 goes to the rule object, any other
  // position rebuilds the tree of that position.
  void m_objSpecialItems_ChildChanged(std::int32_t nIndex, datamodel::ItemDataType& intItem);

 private:
  void sb_AddTreeNode(const std::string& sName, std::int16_t iFormIndex, std::int16_t iIndent,
                      TreeNode* objParent, std::int16_t iTabIndex);
  void removeNode(TreeNode& node);
  // The tabs showing an item turn "Error" or "Checked"; then panel 2.
  void setItemTabsStatus(std::int16_t iRecordNumber, std::int16_t iItem, bool error);
  bool isFormNode(const TreeNode& node) const;
  std::int16_t intValue(std::int16_t record, std::int16_t item);
  bool isShown(const datamodel::NewItemType& def);
  bool examineTab(std::int16_t form, std::int16_t tab, std::int16_t& iStart, TreeNode& node);
  void dropDataSet();
  std::string m_sWorkFolder;
  // Shows the history entry at m_iHistoryPos, recording nothing.
  void showHistoryEntry();
  // The panel's edit events.
  bool editGuard() const;
  std::int16_t panelItem(const char* event, const std::string& text);
  void reportItem(std::int16_t index);
  void markUnmatched();
  void tabEdit(std::int16_t value, bool refreshFirst);
  void choiceEdit(const char* event, std::int16_t& controlIndex, const std::string& item);
};

// The reference of an item for the host: the record number in at least
// three digits, ":" and the item number ("005:12", "1234:3").
std::string fn_sItemReference(std::int32_t record, std::int32_t item);

// Why a case's unit set cannot be changed, or nothing: the unit-set table
// books at most 70 pressure levels over the streams of a case with
// physical-property input ("The unit set cannot be changed: the case has 75
// pressure levels over its streams, and at most 70 can be converted.").
std::optional<std::string> fn_sUnitSetRefusal(datamodel::DBDataSet& ds);

}  // namespace keld::browser
