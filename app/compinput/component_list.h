#pragma once
// The component list (fComp) without its window: the components of the case
// with their header values, one tab each, the state of every field the
// window shows, and every decision of loading, showing, saving, storing,
// adding and deleting components and of the header fields' handlers. The
// window mirrors `fields` after each call and passes the user's edits in.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/compinput/comp_data.h"
#include "app/streaminput/header_panel.h"
#include "datamodel/reader/user_databank.h"

namespace keld::app {

// Everything of the form a user sees, in the form's control names.
struct ComponentFields {
  std::string tbName;
  ListState ddlPhase, ddlDataSource, ddlUnits, ddlCode;
  bool lCodeEnabled = true;
  bool lCodeGrey = false;  // drawn in grey (direct input)
  std::string tbCode;
  bool tbCodeVisible = false, tbCodeEnabled = false;
  bool Com_PropertyTable = true;
  bool bDIPPR = false;  // visible
  std::int16_t cbOutputToDB = 0;
  bool Com_AddComponent = true, Com_DeleteComponent = true;
  std::vector<std::string> tabs;  // captions
  int selectedTab = 0;
  // Help contexts (the controls' Tag).
  std::int32_t tbNameTag = 0, ddlPhaseTag = 0, ddlDataSourceTag = 0, ddlCodeTag = 0,
               ddlUnitsTag = 0, cbOutputToDBTag = 0;
};

// The form's fixed texts.
inline constexpr std::int32_t kComponentHelp = 120;
// Codes typed into the code box have at most this many digits (0 to 9999).
inline constexpr std::size_t kCodeDigits = 4;

// "Comp" and the letter of a 1-based position ("CompA" for 1).
std::string defaultComponentName(int position);

class ComponentList {
 public:
  ComponentList();

  // Form_Load steps 1 to 7 and 10 (the window centres itself and arranges
  // its strip through layout()).
  void Form_Load();
  void sb_GetTheCompValues();
  void sb_ShowComponent(int tab);
  void sb_SaveCompFromControls(int tab);
  void sb_StoreTheCompValues();

  // The tab strip's click: the previous tab is the one selected so far.
  void tabClick(int tab);
  void activate();
  // Another window of the program became active (a modal sub-form opening).
  void deactivate();
  void bOk_Click();
  void bApply_Click();
  void bCancel_Click();
  // The unload; true when the form closes (always).
  void Form_Unload();

  void Com_AddComponent_Click();
  // Returns false when the last component went and the form unloads.
  bool Com_DeleteComponent_Click();
  void sb_ShiftComponentArrays(int deletedTab);

  // The header fields' handlers; each does nothing while loading.
  void tbName_Change(const std::string& text);
  void ddlPhase_Click(int index);
  void ddlDataSource_Click(int index);
  void ddlCode_Click(int index);
  void tbCode_Change(const std::string& text);
  void cbOutputToDB_Click(std::int16_t value);
  void ddlUnits_Click(int index);

  // Before the property table opens: giCurrentComponent and its caption.
  std::string Com_PropertyTable_Click();
  // Before the compositions open: stores the list; the form's caption.
  std::string bComposition_Click();
  // Before the databank search opens: giCurrentComponent.
  void bDIPPR_Click();
  // The search's choice: the code list's entry of that number is selected
  // (which names the component).
  void selectCode(std::int32_t code);

  // The most characters the name box takes: the name field's width.
  std::size_t nameLimit() const;
  TabLayout layout(int tabHeight, int tabsPerRow, int panelWidth, int panelHeight,
                   int stripTop) const;
  std::string statusText() const;

  ComponentFields fields;
  std::vector<CompData> m_colComponents;
  CompData* m_objComp = nullptr;
  std::array<std::int16_t, 21> m_iCompUnits{};
  bool m_bLoading = false;
  bool m_bCancelled = false;
  std::int16_t m_iSavedNumComponents = 0;
  std::string m_sLastName;
  datamodel::UserDataBank m_objUserDataBank;
  std::int16_t m_iUserDBEntryCount = 0;
  std::int16_t m_iUserDBMaxNumber = 0;
  bool unloaded = false;  // the form asked to close

 private:
  void fillCodeList(int source);
  void showCodeFields(int source, std::int32_t code);
  void setTabCaption(int tab, const std::string& name);
  void convertComponent(int tab, std::int16_t from, std::int16_t to);
  void rewriteCompositions(int deleted, std::int16_t count);
};

}  // namespace keld::app
