/*
 * Runs the component list form: it loads the components from the input into m_colComponents, shows
 * one at a time in fields, and stores them back. sb_SaveCompFromControls copies the controls into
 * the selected component before tabClick shows another tab and before OK or Apply stores. Ordinary
 * edits wait in memory until a storing step, while deletion and unit conversion change the input
 * at once. giComponentCount follows the list while the form is open, and m_iSavedNumComponents
 * holds the count to which closing returns.
 */
#include "app/compinput/component_list.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/compinput/component_bank.h"
#include "app/compinput/component_state.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/shell/databanks.h"
#include "app/shell/input_reset.h"
#include "app/streaminput/component_count_check.h"
#include "app/streaminput/stream_data_sets.h"
#include "app/util/main_window_services.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

using datamodel::trimBlanks;

// Positions in the data-source list, so the values must match the order of its choice texts, which
// come from the databank.
constexpr int kDirectInput = 0, kDatabank = 1, kUserDatabank = 2, kDippr = 3, kPpds = 4,
              kPpdsSpecial = 5, kDatabankGiven = 6;

bool listSource(int s) { return s == kDatabank || s == kUserDatabank || s == kDatabankGiven; }
bool typedSource(int s) { return s == kDippr || s == kPpds || s == kPpdsSpecial; }

std::string codeText(std::int32_t code) { return datamodel::signedNumberText(code); }

}  // namespace

std::string defaultComponentName(int position) {
  return "Comp" + std::string(1, static_cast<char>('A' + std::clamp(position, 1, 26) - 1));
}

ComponentList::ComponentList() = default;

std::size_t ComponentList::nameLimit() const {
  return static_cast<std::size_t>(componentNameWidth());
}

TabLayout ComponentList::layout(int tabHeight, int tabsPerRow, int panelWidth, int panelHeight,
                                int stripTop) const {
  return arrangeTabs(giComponentCount, tabHeight, tabsPerRow, panelWidth, panelHeight, stripTop);
}

std::string ComponentList::statusText() const {
  return "Component Number" + datamodel::signedNumberText(fields.selectedTab + 1);
}

void ComponentList::Form_Load() {
  m_objUserDataBank.SetupDataBank(4, gsCUDBName, "");
  m_iUserDBEntryCount = 0;
  m_iUserDBMaxNumber = 0;
  m_objUserDataBank.GetDataItems(m_iUserDBEntryCount, m_iUserDBMaxNumber);
  m_iUserDBEntryCount = static_cast<std::int16_t>(
      std::min<std::size_t>(m_objUserDataBank.colBankItems.size(),
                            static_cast<std::size_t>(std::max<std::int16_t>(0, m_iUserDBEntryCount))));
  refreshCompItems();
  giComponentCount = std::clamp<std::int16_t>(giComponentCount, 0, 20);
  // Taken before an empty list gets its first component, so a form opened on no components still
  // has 0 here. Form_Unload reads that 0 as a sign that the added component was not stored yet.
  m_iSavedNumComponents = giComponentCount;
  m_bLoading = true;
  MainForm().StatusCaption("Loading Component Input Form");
  platform::BusyPointer busy;
  m_bCancelled = false;
  unloaded = false;
  // A form still loaded keeps the components it holds; reading again would replace edits not
  // stored yet.
  if (!gbCompFormLoaded) {
    if (giComponentCount == 20) fields.Com_AddComponent = false;
    if (giComponentCount == 0) {
      gbPropertyDataChanged = true;
      giComponentCount = 1;
    }
    sb_GetTheCompValues();
  }
  sb_ShowComponent(0);
  fields.selectedTab = 0;
  m_sLastName = fields.tbName;
  gbCompFormLoaded = true;
  MainForm().StatusCaption("");
  m_bLoading = false;
}

// Some lookups discard the value and are made only for glHelpIndex, which is copied into a tag
// straight after. Keep each pair together, because another lookup in between could leave a
// different index.
void ComponentList::sb_GetTheCompValues() {
  const CompItems& it = compItems();
  m_colComponents.clear();
  fields.tabs.clear();
  m_iCompUnits.fill(0);
  for (std::int16_t k = 1; k <= giComponentCount; ++k) {
    const int i = k - 1;
    CompData c;
    if (k == 1) {
      (void)inputValue(401, it.code, 1, k);
      fields.ddlCodeTag = glHelpIndex;
    }
    c.Phase = inputValue(401, it.phase, 1, k).iIntVal();
    c.OutputToDB = inputValue(401, it.outputToDB, 1, k).iIntVal() != 0 ? 1 : 0;
    if (k == 1) fields.cbOutputToDBTag = glHelpIndex;
    c.UNITS = inputValue(401, it.units, 0, k).iIntVal();
    m_iCompUnits[static_cast<std::size_t>(i)] = c.UNITS;
    c.Source = inputValue(402, it.source, 1, k).iIntVal();
    if (c.Source != kDirectInput) {
      c.Code = inputValue(402, it.code, 1, k).iIntVal();
      if (c.Source == kUserDatabank && k == 1) fields.ddlCodeTag = glHelpIndex;
    }
    c.DIPPRStatus = c.Source == kDatabank || c.Source == kDatabankGiven ||
                    (c.Source == kUserDatabank && m_iUserDBEntryCount > 0);
    const std::string name = trimBlanks(inputValue(401, it.name, 0, k).sStrVal());
    if (k == 1) fields.tbNameTag = glHelpIndex;
    // A blank name is replaced by the default and written to the input at once, so even a
    // cancelled form leaves that name behind.
    if (name.empty()) {
      c.Name = defaultComponentName(k);
      putValue(401, it.name, 0, k, 0, 0, c.Name);
    } else {
      c.Name = name;
    }
    std::string caption = c.Name;
    sb_AbbreviateCaption(caption, 8);
    fields.tabs.push_back(caption);
    m_colComponents.push_back(c);
  }
  // m_objComp points into m_colComponents, so adding or erasing a component can invalidate it.
  // Both operations therefore go on to sb_ShowComponent, which sets it again, or to Form_Unload,
  // which clears it.
  m_objComp = m_colComponents.empty() ? nullptr : &m_colComponents.front();
  if (m_objComp) fields.tbName = m_objComp->Name;
  fields.ddlPhase.entries = compChoiceTexts(it.phase);
  fields.ddlDataSource.entries = compChoiceTexts(it.source);
  fields.ddlUnits.entries = compChoiceTexts(it.units);
  if (m_objComp) {
    fields.ddlPhase.listIndex = m_objComp->Phase;
    (void)inputValue(402, it.phase, 1, 1);
    fields.ddlPhaseTag = glHelpIndex;
    (void)inputValue(402, it.source, 1, 1);
    fields.ddlDataSourceTag = glHelpIndex;
    (void)inputValue(401, it.units, 0, 1);
    fields.ddlUnitsTag = glHelpIndex;
    fields.ddlUnits.listIndex = m_objComp->UNITS;
    m_iCompUnits[0] = m_objComp->UNITS;
  }
}

void ComponentList::fillCodeList(int source) {
  fields.ddlCode.entries.clear();
  if (source == kUserDatabank) {
    if (m_iUserDBEntryCount < 1) {
      fields.ddlCode.entries.push_back(kNoDatabank);
    } else {
      for (std::int16_t e = 0; e < m_iUserDBEntryCount; ++e)
        fields.ddlCode.entries.push_back(m_objUserDataBank.colBankItems[static_cast<std::size_t>(e)].second);
    }
  } else {
    fields.ddlCode.entries = compChoiceTexts(compItems().databank);
  }
}

// Empties the list, then sets the controls up for one of three cases: pick from ddlCode, type in
// tbCode, or no code. With code 7, source 1 fills the list and selects row 7 if there is one,
// source 3 shows the number in tbCode, and source 0 greys the label and clears tbCode.
void ComponentList::showCodeFields(int source, std::int32_t code) {
  ListState& list = fields.ddlCode;
  list.entries.clear();
  list.listIndex = -1;
  fields.Com_PropertyTable = source == kDirectInput || source == kDatabankGiven;
  if (listSource(source)) {
    list.visible = true;
    list.enabled = true;
    fields.lCodeEnabled = true;
    fields.lCodeGrey = false;
    fields.tbCodeVisible = false;
    fields.tbCodeEnabled = false;
    fillCodeList(source);
    // A code naming no entry selects nothing and is kept until the user picks.
    list.listIndex = code >= 0 && code < static_cast<std::int32_t>(list.entries.size())
                         ? static_cast<int>(code)
                         : -1;
  } else if (typedSource(source)) {
    list.visible = false;
    list.enabled = false;
    fields.lCodeEnabled = true;
    fields.lCodeGrey = false;
    fields.tbCodeVisible = true;
    fields.tbCodeEnabled = true;
    fields.tbCode = codeText(code);
  } else {
    list.visible = true;
    list.enabled = false;
    fields.lCodeEnabled = false;
    fields.lCodeGrey = true;
    fields.tbCodeVisible = false;
    fields.tbCodeEnabled = false;
    fields.tbCode.clear();
  }
}

void ComponentList::sb_ShowComponent(int tab) {
  if (tab < 0 || tab >= static_cast<int>(m_colComponents.size())) return;
  const bool wasLoading = m_bLoading;
  m_bLoading = true;
  m_objComp = &m_colComponents[static_cast<std::size_t>(tab)];
  fields.tbName = m_objComp->Name;
  fields.ddlPhase.listIndex = m_objComp->Phase;
  fields.ddlDataSource.listIndex = m_objComp->Source;
  fields.ddlUnits.listIndex = m_objComp->UNITS;
  showCodeFields(m_objComp->Source, m_objComp->Code);
  fields.bDIPPR = m_objComp->DIPPRStatus;
  fields.cbOutputToDB = m_objComp->OutputToDB;
  m_bLoading = wasLoading;
}

void ComponentList::sb_SaveCompFromControls(int tab) {
  if (tab < 0 || tab >= static_cast<int>(m_colComponents.size())) return;
  CompData& c = m_colComponents[static_cast<std::size_t>(tab)];
  c.Name = fields.tbName;
  c.Phase = static_cast<std::int16_t>(fields.ddlPhase.listIndex);
  c.Source = static_cast<std::int16_t>(fields.ddlDataSource.listIndex);
  // A list with no selection leaves Code as it is, so a code that names no entry survives a visit
  // to its tab.
  if (fields.ddlCode.enabled && fields.ddlCode.listIndex >= 0) c.Code = fields.ddlCode.listIndex;
  // The number is rounded and held to the 16-bit range in which the code is stored: 12.6 becomes
  // 13 and 40000 becomes 32767.
  if (fields.tbCodeEnabled)
    c.Code = static_cast<std::int32_t>(
        std::clamp(std::lround(datamodel::readLeadingNumber(fields.tbCode)), -32768L, 32767L));
  c.OutputToDB = fields.cbOutputToDB;
  c.DIPPRStatus = fields.bDIPPR;
  c.UNITS = static_cast<std::int16_t>(fields.ddlUnits.listIndex);
}

namespace {

// Writes a header value unless the input holds it given already (its code,
// or its text for a text item), so that a store of what was read changes
// nothing; a value not given yet is written, which gives it.
void putHeader(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t step,
               std::int16_t code, const std::string& text, bool byText = false) {
  if (item < 0) return;
  const datamodel::ItemDataType& held = storedCompValue(item, index, step);
  const std::string heldText = trimBlanks(held.sStrVal());
  // An empty text or "*" counts as not given, so a held code 0 with an empty text is still written
  // when the new code is 0. Items compared by text ignore the code.
  const bool same = byText ? heldText == trimBlanks(text)
                           : held.iIntVal() == code && !heldText.empty() && heldText != "*";
  if (!same) putValue(record, item, index, step, code, code, text);
}

}  // namespace

// Writes the component count first, then the headers of each component. Phase, source and code are
// repeated on stream entries 2 and up, so that these entries follow what the tab shows.
void ComponentList::sb_StoreTheCompValues() {
  const CompItems& it = compItems();
  m_iSavedNumComponents = giComponentCount;
  putValue(0, 7, 0, 0, giComponentCount, giComponentCount,
           datamodel::integerText(giComponentCount));
  const std::vector<std::string> phases = compChoiceTexts(it.phase);
  const std::vector<std::string> sources = compChoiceTexts(it.source);
  const std::vector<std::string> units = compChoiceTexts(it.units);
  auto choice = [](const std::vector<std::string>& texts, int i) {
    return i >= 0 && i < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(i)]
                                                        : datamodel::integerText(i);
  };
  const std::int16_t n = std::min<std::int16_t>(giComponentCount,
                                                static_cast<std::int16_t>(m_colComponents.size()));
  for (std::int16_t k = 1; k <= n; ++k) {
    const CompData& c = m_colComponents[static_cast<std::size_t>(k - 1)];
    putHeader(401, it.phase, 1, k, c.Phase, choice(phases, c.Phase));
    putHeader(401, it.outputToDB, 1, k, c.OutputToDB, datamodel::integerText(c.OutputToDB));
    putHeader(401, it.units, 0, k, c.UNITS, choice(units, c.UNITS));
    putHeader(402, it.source, 1, k, c.Source, choice(sources, c.Source));
    // The code by the source: none for direct input; the entry name for the
    // user databank (a code beyond its entries keeps the text it holds).
    bool writeCode = true;
    std::int16_t code = static_cast<std::int16_t>(std::clamp(c.Code, -32768, 32767));
    std::string text = datamodel::integerText(code);
    if (c.Source == kDirectInput) {
      code = 0;
      text.clear();
    } else if (c.Source == kUserDatabank) {
      if (m_iUserDBEntryCount < 1) {
        code = 0;
        text = " ";
      } else if (code >= 0 && code < m_iUserDBEntryCount) {
        text = m_objUserDataBank.colBankItems[static_cast<std::size_t>(code)].second;
      } else {
        text = storedCompValue(it.code, 1, k).sStrVal();
      }
    } else if (c.Source < 0 || c.Source > kDatabankGiven) {
      writeCode = false;
    }
    const bool textCode = c.Source == kUserDatabank;
    auto putCode = [&](std::int16_t j) {
      if (!writeCode) return;
      const datamodel::ItemDataType& held = storedCompValue(it.code, j, k);
      const std::string heldText = trimBlanks(held.sStrVal());
      // For the user databank the name must match as well as the number: if the databank's entries
      // have moved, code 3 may now name another component. Direct input matches only an empty
      // text, so a leftover "0" is cleared.
      const bool same = held.iIntVal() == code &&
                        (textCode ? heldText == trimBlanks(text)
                         : c.Source == kDirectInput ? heldText.empty()
                                                    : !heldText.empty() && heldText != "*");
      if (!same) putValue(402, it.code, j, k, code, code, text);
    };
    putCode(1);
    putHeader(401, it.name, 0, k, 0, c.Name, true);
    const std::int16_t entries = streamEntries(k);
    for (std::int16_t j = 2; j <= entries; ++j) {
      putHeader(401, it.phase, j, k, c.Phase, choice(phases, c.Phase));
      putHeader(402, it.source, j, k, c.Source, choice(sources, c.Source));
      putCode(j);
    }
  }
}

void ComponentList::setTabCaption(int tab, const std::string& name) {
  if (tab < 0 || tab >= static_cast<int>(fields.tabs.size())) return;
  std::string caption = name;
  sb_AbbreviateCaption(caption, 8);
  fields.tabs[static_cast<std::size_t>(tab)] = caption;
}

// The order matters: the controls still show the previous tab, so they are saved under its index
// before selectedTab moves and sb_ShowComponent overwrites them. Setting m_sLastName then keeps an
// echo of the shown name from counting as an edit.
void ComponentList::tabClick(int tab) {
  const int previous = fields.selectedTab;
  sb_SaveCompFromControls(previous);
  fields.selectedTab = tab;
  sb_ShowComponent(tab);
  m_sLastName = fields.tbName;
  MainForm().StatusCaption(statusText());
}

void ComponentList::activate() { MainForm().StatusCaption(statusText()); }

void ComponentList::deactivate() {
  if (gbPropertyDataChanged) {
    SetInputChanged(true);
    sb_StoreTheCompValues();
  }
  MainForm().StatusCaption("");
}

// Stores before unloading, because Form_Unload clears the components and sets giComponentCount
// back to the saved count, which the store has just brought up to date.
void ComponentList::bOk_Click() {
  sb_SaveCompFromControls(fields.selectedTab);
  SetInputChanged(true);
  sb_StoreTheCompValues();
  m_bCancelled = false;
  unloaded = true;
  Form_Unload();
}

void ComponentList::bApply_Click() {
  sb_SaveCompFromControls(fields.selectedTab);
  SetInputChanged(true);
  sb_StoreTheCompValues();
}

// Drops what is only in memory: with 3 stored components and 2 added since, the count goes back to
// 3. What Apply, a deletion or a unit conversion has already written stays.
void ComponentList::bCancel_Click() {
  m_bCancelled = true;
  unloaded = true;
  Form_Unload();
}

void ComponentList::Form_Unload() {
  if (!gbCompFormLoaded) return;  // unloaded already
  gbCompFormLoaded = false;
  // The saved count is 0 when an empty list was opened and not stored since, or when the only
  // component left was deleted. The store sets it to the present count before giComponentCount is
  // taken from it below.
  if (!m_bCancelled && m_iSavedNumComponents == 0) {
    SetInputChanged(true);
    sb_StoreTheCompValues();
  }
  MainForm().StatusCaption("");
  giComponentCount = m_iSavedNumComponents;
  m_objComp = nullptr;
  m_colComponents.clear();
  unloaded = true;
}

void ComponentList::Com_AddComponent_Click() {
  if (giComponentCount >= 20) return;
  gbPropertyDataChanged = true;
  ++giComponentCount;
  // The component must exist before tabClick, since sb_ShowComponent skips a tab with no component
  // behind it and the old values would stay in the controls.
  m_colComponents.emplace_back();
  const int tab = giComponentCount - 1;
  // The new place starts in the units the list shows for a new component.
  m_iCompUnits[static_cast<std::size_t>(tab)] = 0;
  fields.tabs.push_back("");
  tabClick(tab);
  // With 3 components before the click the count is now 4, the tab index 3 and the name CompD. The
  // name is set only after tabClick, which fills the name field from the still unnamed component.
  const std::string name = defaultComponentName(giComponentCount);
  fields.tabs[static_cast<std::size_t>(tab)] = name;
  fields.tbName = name;
  m_colComponents[static_cast<std::size_t>(tab)].Name = name;
  m_sLastName = name;
  fields.Com_DeleteComponent = giComponentCount > 0;
  if (giComponentCount == 20) fields.Com_AddComponent = false;
  // Phase and source go into the controls only and reach the component at the next
  // sb_SaveCompFromControls. Selecting the databank also selects its first code, which leaves the
  // default name in place.
  ddlPhase_Click(2);
  fields.ddlPhase.listIndex = 2;
  fields.ddlDataSource.listIndex = kDatabank;
  ddlDataSource_Click(kDatabank);
}

// Returns false when the list became empty and the form was unloaded with it, otherwise true.
// Compositions are rewritten before any component data moves, because their stream entries are
// found under the old component numbers; sb_ShiftComponentArrays does this itself, and for the
// last tab it is called directly.
bool ComponentList::Com_DeleteComponent_Click() {
  const int d = fields.selectedTab;
  const int t = static_cast<int>(m_colComponents.size());
  if (d < 0 || d >= t) return true;
  gbPropertyDataChanged = true;
  sb_SaveCompFromControls(d);
  if (d < t - 1) sb_ShiftComponentArrays(d);
  else rewriteCompositions(d, static_cast<std::int16_t>(t));
  // The freed last place is cleared: items, rows, stream entries and tables.
  const std::int16_t last = static_cast<std::int16_t>(t);
  const std::int16_t n = giCompItemCount;
  for (std::int16_t i = 0; i < n; ++i)
    for (std::int16_t row = 0; row <= 15; ++row)
      sb_SetPropertyItemDefault(
          *gxtComp.data->Item(row, static_cast<std::int16_t>((last - 1) * n + i)), *gxtComp.items,
          i);
  giCompStreamRows[static_cast<std::size_t>(last - 1)] = 0;
  for (std::int16_t e = 0; e < fn_iLoadedCount(*gxtCompSprdSht.records); ++e)
    for (std::int16_t k = 0; k < compTablePoints(e); ++k)
      compTableValue(e, k, last, kNotGiven);
  m_colComponents.erase(m_colComponents.begin() + d);
  fields.tabs.erase(fields.tabs.begin() + d);
  for (int i = d; i < t - 1; ++i) m_iCompUnits[static_cast<std::size_t>(i)] = m_iCompUnits[static_cast<std::size_t>(i + 1)];
  m_iCompUnits[static_cast<std::size_t>(t - 1)] = 0;
  --giComponentCount;
  if (giComponentCount < 20) fields.Com_AddComponent = true;
  // The stored data moved at once, so the count is stored with them.
  m_iSavedNumComponents = giComponentCount;
  putValue(0, 7, 0, 0, giComponentCount, giComponentCount,
           datamodel::integerText(giComponentCount));
  SetInputChanged(true);
  if (giComponentCount == 0) {
    fields.Com_DeleteComponent = false;
    m_bCancelled = false;
    unloaded = true;
    Form_Unload();
    return false;
  }
  // The next component takes over the selection, or the new last one when the deleted tab was at
  // the end: of 5 tabs, deleting index 4 selects 3 and deleting index 1 keeps 1.
  fields.selectedTab = std::min(d, giComponentCount - 1);
  sb_ShowComponent(fields.selectedTab);
  m_sLastName = fields.tbName;
  return true;
}

// Closes the gap a deleted component leaves in the composition of each mixture stream. The values
// that stay are collected first, then the 20 positions are blanked and the kept values written
// back from 1 up; blanking earlier would lose them. If components 1, 2 and 3 hold positions 1, 2
// and 3 and component 2 goes, component 3 moves to position 2 and the count written to record 302
// is 2.
void ComponentList::rewriteCompositions(int deleted, std::int16_t count) {
  const CompItems& it = compItems();
  const std::int16_t gone = static_cast<std::int16_t>(deleted + 1);
  const std::vector<StreamDataSet> sets = fn_tStreamDataSets();
  for (const MixtureStream& m : mixtureStreams(sets)) {
    const std::int16_t s = m.Stream;
    if (s < 1 || s > 16) continue;
    struct Kept {
      std::int16_t component, entry;
      std::string text;
      float value;
    };
    std::vector<Kept> kept;
    std::int16_t counted = 0;
    for (std::int16_t k = 1; k <= count; ++k)
      for (std::int16_t j = 1; j <= streamEntries(k); ++j) {
        if (inputValue(402, it.streamNumber, j, k).iIntVal() != s) continue;
        ++counted;
        std::int16_t p = inputValue(402, it.positionInStream, j, k).iIntVal();
        // An entry with no usable position takes its rank among the stream's entries, so the third
        // entry found reads position 3.
        if (p < 1 || p > 20) p = counted;
        const datamodel::ItemDataType v = inputValue(
            203, static_cast<std::int16_t>((p - 1) % 6 + 1), static_cast<std::int16_t>(s - 1),
            static_cast<std::int16_t>((p - 1) / 6));
        if (k != gone) kept.push_back({k, j, v.sStrVal(), v.fFloatVal()});
      }
    // A stream that no component entry names keeps its composition as it is.
    if (counted == 0) continue;
    for (std::int16_t p = 1; p <= 20; ++p)
      putValue(203, static_cast<std::int16_t>((p - 1) % 6 + 1), static_cast<std::int16_t>(s - 1),
               static_cast<std::int16_t>((p - 1) / 6), 0, 0, "");
    std::int16_t p = 0;
    for (const Kept& e : kept) {
      ++p;
      putValue(203, static_cast<std::int16_t>((p - 1) % 6 + 1), static_cast<std::int16_t>(s - 1),
               static_cast<std::int16_t>((p - 1) / 6), 0, e.value, e.text);
      // Component and entry still have their old numbers here; the later shift carries the new
      // position along with the rest of the entry.
      putValue(402, it.positionInStream, e.entry, e.component, p, p, datamodel::signedNumberText(p));
    }
    for (const StreamDataSet& set : sets)
      if (set.Stream == s && set.fromComponents)
        putValue(302, 5, static_cast<std::int16_t>(s - 1), set.level, p, p,
                 datamodel::signedNumberText(p));
  }
}

void ComponentList::sb_ShiftComponentArrays(int deletedTab) {
  const std::int16_t count = static_cast<std::int16_t>(m_colComponents.size());
  gbPropertyDataChanged = true;
  rewriteCompositions(deletedTab, count);
  const std::int16_t n = giCompItemCount;
  // c is the 1-based place being filled and, counted from 0, also the block it is filled from.
  // Deleting tab 1 of 4 runs c = 2 and 3: component 3 moves to 2, then 4 to 3. Going upward is
  // needed, since a block must be read before it is overwritten. The caller clears the last place.
  for (std::int16_t c = static_cast<std::int16_t>(deletedTab + 1); c < count; ++c) {
    for (std::int16_t i = 0; i < n; ++i)
      for (std::int16_t row = 0; row <= 15; ++row) {
        const datamodel::ItemDataType& from =
            *gxtComp.data->Item(row, static_cast<std::int16_t>(c * n + i));
        gxtComp.data->Item(row, static_cast<std::int16_t>((c - 1) * n + i))->CopyItem(from);
      }
    giCompStreamRows[static_cast<std::size_t>(c - 1)] = giCompStreamRows[static_cast<std::size_t>(c)];
    const std::int16_t moving = static_cast<std::int16_t>(c + 1);
    for (std::int16_t e = 0; e < fn_iLoadedCount(*gxtCompSprdSht.records); ++e)
      for (std::int16_t k = 0; k < compTablePoints(e); ++k)
        compTableValue(e, k, c, compTableValue(e, k, moving));
  }
}

void ComponentList::tbName_Change(const std::string& text) {
  if (m_bLoading) {
    fields.tbName = text;
    return;
  }
  const std::size_t limit = nameLimit();
  if (characterCount(text) > limit) {
    std::string cut = text;
    while (characterCount(cut) > limit) {
      cut.pop_back();
      while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
    }
    fields.tbName = cut;
    tbName_Change(cut);
    return;
  }
  fields.tbName = text;
  // An empty name leaves the caption and m_sLastName alone, so clearing the field to type a new
  // name does not blank the tab.
  if (!text.empty() && text != m_sLastName) {
    gbPropertyDataChanged = true;
    setTabCaption(fields.selectedTab, text);
    m_sLastName = text;
  }
}

void ComponentList::ddlPhase_Click(int index) {
  fields.ddlPhase.listIndex = index;
  if (!m_bLoading) gbPropertyDataChanged = true;
}

// Sets the controls up for a newly picked source and then, for a source with a list, selects entry
// 0. For the user databank that takes over the first entry's name; for the other list sources the
// name stays.
void ComponentList::ddlDataSource_Click(int index) {
  fields.ddlDataSource.listIndex = index;
  if (m_bLoading) return;
  gbPropertyDataChanged = true;
  ListState& list = fields.ddlCode;
  if (index == kDirectInput) {
    fields.lCodeGrey = true;
    fields.lCodeEnabled = false;
    list.entries.clear();
    list.listIndex = -1;
    list.enabled = false;
    fields.tbCodeEnabled = false;
  } else if (listSource(index)) {
    fields.lCodeGrey = false;
    fields.lCodeEnabled = true;
    list.enabled = true;
    list.visible = true;
    fillCodeList(index);
    fields.tbCodeEnabled = false;
    fields.tbCodeVisible = false;
  } else if (typedSource(index)) {
    fields.lCodeGrey = false;
    fields.lCodeEnabled = true;
    list.entries.clear();
    list.listIndex = -1;
    list.enabled = false;
    list.visible = false;
    fields.tbCodeEnabled = true;
    fields.tbCodeVisible = true;
  }
  fields.bDIPPR = index == kDatabank || index == kDatabankGiven ||
                  (index == kUserDatabank && m_iUserDBEntryCount > 0);
  fields.Com_PropertyTable = index == kDirectInput || index == kDatabankGiven;
  if (listSource(index)) ddlCode_Click(0);
}

void ComponentList::ddlCode_Click(int index) {
  fields.ddlCode.listIndex = index;
  if (m_bLoading) return;
  gbPropertyDataChanged = true;
  const int source = fields.ddlDataSource.listIndex;
  const auto& entries = fields.ddlCode.entries;
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  // The databank list's first entry names no component: the name stays.
  if (index == 0 && (source == kDatabank || source == kDatabankGiven)) return;
  tbName_Change(trimBlanks(entries[static_cast<std::size_t>(index)]));
  // tbName_Change leaves the caption as it was for a blank entry, so caption and last name are set
  // here to follow the field in that case too.
  setTabCaption(fields.selectedTab, fields.tbName);
  m_sLastName = fields.tbName;
}

void ComponentList::tbCode_Change(const std::string& text) {
  std::string kept;
  std::size_t digits = 0;
  // Digits alone are counted, so a sign or point does not use up the limit; the first digit too
  // many is dropped together with the rest of the text.
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') {
      if (digits == kCodeDigits) break;
      ++digits;
    }
    kept += ch;
  }
  fields.tbCode = kept;
  if (!m_bLoading) gbPropertyDataChanged = true;
}

void ComponentList::cbOutputToDB_Click(std::int16_t value) {
  fields.cbOutputToDB = value;
  if (!m_bLoading) gbPropertyDataChanged = true;
}

// The header items are converted for any source, the property-table points only while direct input
// is selected. tab counts from 0, as sb_ConvertItemUnits gets it, while the table calls use the
// 1-based component.
void ComponentList::convertComponent(int tab, std::int16_t from, std::int16_t to) {
  giDataUnitSet = to;
  sb_ConvertItemUnits(giCompItemCount, *gxtComp.items, *gxtComp.data, 0,
                      static_cast<std::int16_t>(tab), from, to);
  if (fields.ddlDataSource.listIndex != kDirectInput) return;
  const std::int16_t component = static_cast<std::int16_t>(tab + 1);
  for (std::int16_t e = 0; e < fn_iLoadedCount(*gxtCompSprdSht.records); ++e) {
    const datamodel::RecordType record = *gxtCompSprdSht.records->Item(e);
    for (std::int16_t k = 0; k < compTablePoints(e); ++k) {
      const float v = compTableValue(e, k, component);
      // Cells not given are skipped because a conversion factor could turn 1E30 into a smaller
      // number: times 0.5 it is 5E29, which notGivenCell takes for a real value.
      if (notGivenCell(v)) continue;
      const datamodel::ItemType& d =
          *gxtCompSprdSht.items->Item(static_cast<std::int16_t>(record.iItemIndex + k));
      if (d.sUnits.empty()) continue;
      // The first letter of the units text gives the number passed to ConvertUnits: A is 1, C is
      // 3.
      const std::int16_t q =
          static_cast<std::int16_t>(static_cast<unsigned char>(d.sUnits[0]) - 'A' + 1);
      float si = v, out = v;
      std::string text, name;
      ConvertUnits(0, from, q, v, si, text, name);
      ConvertUnits(1, to, q, si, out, text, name);
      compTableValue(e, k, component, out);
    }
  }
}

void ComponentList::ddlUnits_Click(int index) {
  fields.ddlUnits.listIndex = index;
  if (m_bLoading) return;
  gbPropertyDataChanged = true;
  const int t = fields.selectedTab;
  if (t < 0 || t > 20) return;
  const std::int16_t held = m_iCompUnits[static_cast<std::size_t>(t)];
  if (index != held &&
      platform::messageBox("Do you want existing data to be converted?", "Units Conversion",
                           platform::kMbYesNo | platform::kMbIconQuestion) == platform::kIdYes) {
    convertComponent(t, unitSetOfPosition(held), unitSetOfPosition(index));
    // The converted numbers are in the input now, so their units set is too.
    if (t < static_cast<int>(m_colComponents.size()))
      m_colComponents[static_cast<std::size_t>(t)].UNITS = static_cast<std::int16_t>(index);
    // Stored now rather than with the other headers, so a later Cancel cannot leave converted
    // numbers under the old units.
    const std::vector<std::string> units = compChoiceTexts(compItems().units);
    putValue(401, compItems().units, 0, static_cast<std::int16_t>(t + 1),
             static_cast<std::int16_t>(index), static_cast<float>(index),
             index >= 0 && index < static_cast<int>(units.size())
                 ? units[static_cast<std::size_t>(index)]
                 : datamodel::integerText(index));
  }
  // Updated after a No as well: the numbers stay as they are and count as being in the new units,
  // so a later conversion starts from those.
  m_iCompUnits[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(index);
}

std::string ComponentList::Com_PropertyTable_Click() {
  giCurrentComponent = static_cast<std::int16_t>(fields.selectedTab + 1);
  return "Component" + datamodel::signedNumberText(giCurrentComponent) + " " + fields.tbName;
}

// Stores first, so that the input already holds the names, phases and sources of this form when
// the caller goes on to the compositions.
std::string ComponentList::bComposition_Click() {
  sb_SaveCompFromControls(fields.selectedTab);
  SetInputChanged(true);
  sb_StoreTheCompValues();
  return "Compositions";
}

void ComponentList::bDIPPR_Click() {
  giCurrentComponent = static_cast<std::int16_t>(fields.selectedTab + 1);
}

// Acts like a pick from the list; a code beyond its entries is ignored and changes nothing.
void ComponentList::selectCode(std::int32_t code) {
  if (code < 0 || code >= static_cast<std::int32_t>(fields.ddlCode.entries.size())) return;
  ddlCode_Click(static_cast<int>(code));
  setTabCaption(fields.selectedTab, fields.tbName);
}

}  // namespace keld::app
