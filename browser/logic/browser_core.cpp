/*
 * Runs the browser's logic: it keeps the tree of forms, tabs, streams and results, the status
 * panels, the unit list and the history, and reaches the view through hooks and the input panel
 * UCInput1. Attach loads the databanks, creates the engine, reads the input file and has
 * sb_BuildTree fill the tree. Toolbar, list, history and search lead to TreeView1_NodeClick, which
 * shows a tab through sb_ShowForm and records the visit. Edits come back through the UCInput1_
 * methods. Tree nodes are held by raw pointer, so they must leave the history before they are
 * destroyed.
 */
#include "browser/logic/browser_core.h"

#include "browser/logic/tab_view.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include <cstdlib>
#include <filesystem>

#include "datamodel/model/data_set_units.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "platform/automation.h"
#include "platform/error_info.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace keld::browser {

using datamodel::DBDataSet;
using datamodel::ItemDataType;
using datamodel::NewItemType;

namespace {

std::string trim(const std::string& s) { return trimmedText(s); }

// Sets a flag for the life of the object and restores what it held on every
// way out, an error included.
class FlagSet {
 public:
  explicit FlagSet(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~FlagSet() { flag_ = before_; }
  // Copying is barred because a second object would write the old value back once more, at the end
  // of its own life.
  FlagSet(const FlagSet&) = delete;
  FlagSet& operator=(const FlagSet&) = delete;

 private:
  bool& flag_;
  bool before_;
};

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Form 2, tab 1 becomes "2,1", which sb_ParseNodeTag takes apart again. A form node is tagged with
// tab 0 and so shares its tag with the form's tab 0; lookups that must tell the two apart compare
// the text as well.
std::string tagOf(std::int32_t form, std::int32_t tab) {
  return std::to_string(form) + "," + std::to_string(tab);
}

// The leading decimal number of a text (with a sign), as a 16-bit value;
// nothing when the text does not start with one.
bool leadingInt16(const std::string& text, std::int16_t& out) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // A sign with no digit after it, like an empty text, fails here with out untouched, so callers
  // supply their own default.
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  long value = 0;
  // The running cap keeps a long row of digits from overflowing. It lies above the 16-bit range,
  // so the clamp below still sees that the number was too large: "-40000" gives 40000 here and
  // -32768 in the end.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = std::min(value * 10 + (text[i] - '0'), 100000L);
  if (negative) value = -value;
  out = static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L));
  return true;
}

bool isGridTabType(std::int16_t t) { return isGridTab(t); }

// A form's caption as the tree and the data set compare it.
std::string formCaption(DBDataSet& ds, std::int32_t f) {
  return trim(ds.gxtForms()->Item(static_cast<std::int16_t>(f))->sGroupName);
}

}  // namespace

// Installs the default engine factory, a replaceable function that returns an empty text on
// success and the reason otherwise. Attach stores that text in EngineProblem and takes an empty
// one to mean that the engine exists.
BrowserCore::BrowserCore() {
  createEngine = [this](const std::string& versionKey) -> std::string {
    // Clears any earlier error record first, so that a description taken after a failure belongs
    // to this creation.
    platform::clearErrorInfo();
    platform::Ref<engine::server::IEngineRun> engine;
    const platform::HResult hr = platform::createObject(versionKey + ".engine", engine);
    if (platform::failed(hr) || !engine) {
      const auto info = platform::takeErrorInfo();
      return "The engine " + versionKey + ".engine cannot be created" +
             (info && !info->description.empty() ? ": " + info->description : ".");
    }
    m_objEngine = engine;
    return {};
  };
}

BrowserCore::~BrowserCore() {
  // The watched list goes before the data set whose values it watches.
  m_objSpecialItems.reset();
  m_objSpecialDataItems.reset();
  // Only a folder that WorkFolder made is removed, with all it holds; the error code keeps a
  // failed removal from throwing out of the destructor.
  if (!m_sWorkFolder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(m_sWorkFolder, ignored);
  }
}

// Makes the folder on first use and returns the same one afterwards. mkdtemp writes the final
// characters into the pattern itself, and the name is stored only after success, so a failed call
// can be tried again.
const std::string& BrowserCore::WorkFolder() {
  if (m_sWorkFolder.empty()) {
    std::string pattern = platform::tempFolder() + "/keldbrowse-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
      throw BrowserError("The work folder cannot be made in " + platform::tempFolder() + ".");
    m_sWorkFolder = pattern;
  }
  return m_sWorkFolder;
}

bool BrowserCore::mnuRun() {
  if (!m_objEngine || m_sInputFilename.empty()) return false;
  const std::string work = WorkFolder();
  std::int16_t completed = 0;
  platform::HResult hr;
  {
    platform::BusyPointer busy;
    hr = m_objEngine->RunCase(2, m_sInputFilename, work + "/sbanki", work + "/cbanki", "", work,
                              nullptr, nullptr, nullptr, &completed);
  }
  // Both answers count: a call that succeeds but leaves completed at anything other than 1 is
  // still a failed run, and the result panels then keep their state.
  if (platform::failed(hr) || completed != 1) return false;
  RefreshAfterRun();
  return true;
}

// Creates an empty data set when there is none, so callers get a reference without a check. Code
// that must tell "no data set" apart tests m_objDataSet instead.
DBDataSet& BrowserCore::fn_GetDataSet() {
  if (!m_objDataSet) m_objDataSet = std::make_shared<DBDataSet>();
  return *m_objDataSet;
}

void BrowserCore::dropDataSet() {
  // The two watchers go first because they refer to items of the data set; the panel is then
  // handed a null set in place of the dropped one.
  m_objSpecialItems.reset();
  m_objSpecialDataItems.reset();
  m_objDataSet.reset();
  if (UCInput1) UCInput1->DataSet(nullptr);
}

// ---------------------------------------------------------------- attaching

bool BrowserCore::Attach() {
  // The toolbar is put in its detached state first, so that each early return leaves it there.
  Toolbar1.attached(false);
  if (m_sProgramName == kNoProgram) return false;
  if (m_sProgramName.empty()) m_sProgramName = kDefaultProgram;
  std::string k = m_sProgramName;
  if (!m_objDataSet || !m_objSpecialDataItems) {
    // Two cases reach this point: no data set, where the databanks must be loaded, and a data set
    // that is present but still lacks its special items.
    const bool loadBanks = !m_objDataSet;
    if (loadBanks) {
      // k goes in as the program key and may come back as the version key, say "KELD" as
      // "KELD1310"; m_sProgramName keeps the short form, which names the databanks.
      const std::string folder = fn_sGetInstallFolder(k);
      m_sVersionKey = k;
      std::string reason = missingInstallation(folder, m_sProgramName);
      if (reason.empty()) {
        // The set stays local while it is filled and moves to m_objDataSet after both databanks
        // have been read, so no other method meets one that is partly loaded.
        auto ds = std::make_shared<DBDataSet>();
        ds->ProgramName(m_sProgramName);
        const ProgramVersion v = versionNumbers(k);
        ds->ProgramMajorVersionNumber = v.major;
        ds->ProgramMinorVersionNumber = v.minor;
        try {
          if (!ds->sb_ReadCompiledDatabank(compiledDatabankPath(folder, m_sProgramName)) ||
              !ds->sb_ReadPPPCompiledDataBank(propertyDatabankPath(folder)))
            reason = missingInstallation(folder, m_sProgramName);
          else
            m_objDataSet = std::move(ds);
        } catch (const std::exception& e) {
          reason = e.what();
        }
      }
      if (!reason.empty()) {
        dropDataSet();
        platform::messageBox("You need to install " + k + " before continuing\n" + reason, "",
                             0);
        return false;
      }
    } else if (m_sVersionKey.empty()) {
      // A data set handed in: the version key as the installation gives it.
      fn_sGetInstallFolder(k);
      m_sVersionKey = k;
    }
    if (UCInput1) UCInput1->DataSet(m_objDataSet);
    m_objSpecialDataItems = std::make_unique<datamodel::SpecialDataItems>();
    // The special items receive a bare pointer, which is why the destructor and dropDataSet
    // release them before the data set.
    m_objSpecialDataItems->Dataset(m_objDataSet.get());
    m_objSpecialDataItems->Initialize();
  }
  // A missing engine does not stop the attach: the reason stays in EngineProblem, the toolbar is
  // told, and the tree is still built. HasEngine stays false, so a later Attach tries again.
  if (!HasEngine) {
    EngineProblem = createEngine ? createEngine(m_sVersionKey)
                                 : "No engine can be created for " + m_sVersionKey + ".";
    HasEngine = EngineProblem.empty();
  }
  Toolbar1.attached(HasEngine);
  if (!m_sInputFilename.empty()) {
    m_objDataSet->fn_ReadInputFile(m_sInputFilename, nullptr);
    // Edits are counted from this read on; RefreshAfterRun uses the flag to decide whether results
    // of the file on disk match the data in memory.
    DataChangedSinceRead = false;
  }
  SetupTreeView(-1);
  m_objSpecialItems.reset();
  if (hasWatchList(m_sProgramName)) {
    m_objSpecialItems = datamodel::colDataItems::create();
    m_objSpecialItems->ChildChanged.connect([this](std::int32_t& n, ItemDataType& item) {
      m_objSpecialItems_ChildChanged(n, item);
    });
    auto add = [&](const WatchedItem& w, datamodel::colDataItems* list) {
      const std::int16_t r = w.record;
      // Records in these ranges are passed over without a placeholder in the list.
      if ((r >= 301 && r <= 409) || r >= 900 || r < 0) return;
      datamodel::ItemDataTypes* table = m_objDataSet->TableOfRecord(r);
      if (table == nullptr) return;
      const std::int16_t at = table->RecordIndex(r, w.item);
      if (at == -1) {
        // A start item the table lacks still takes its place in the order.
        if (r == 0 && list) list->Add(nullptr);
        return;
      }
      // Each step of index lies six entries further on, so index 2 would add 12. The present lists
      // use index 0, which leaves the entry that RecordIndex found.
      datamodel::ItemDataTypePtr v = table->Item(0, datamodel::add16(at, w.index * 6));
      // Items to report get the flag alone; watched ones also join the list, whose ChildChanged
      // signal leads to a rebuild of the tree.
      v->bEventIfModified = true;
      if (list) list->Add(v);
    };
    for (const auto& w : watchedItems(m_sProgramName)) add(w, m_objSpecialItems.get());
    for (const auto& w : reportingItems(m_sProgramName)) add(w, nullptr);
  }
  return true;
}

void BrowserCore::m_objSpecialItems_ChildChanged(std::int32_t nIndex, ItemDataType& intItem) {
  // FURN's list alone reaches position 10. No tab rule follows that item, so its change goes to
  // the special items; the other positions rebuild the tree with the rules that name them.
  if (nIndex == 10) {
    if (m_objSpecialDataItems) m_objSpecialDataItems->DealWithSpecialDataItems(nIndex, intItem);
    return;
  }
  SetupTreeView(nIndex);
}

// -------------------------------------------------------------------- files

void BrowserCore::SaveFilename(const std::string& path) {
  m_sInputFilename = path;
  std::int32_t position = 0;
  sb_SplitFolder(path, m_sInputFolder, position);
  m_sProgramName = programKeyOfPath(path);
}

void BrowserCore::InputFilename(const std::string& path) {
  SaveFilename(path);
  sb_LeaveStreamPage();
  m_bPropertiesLoaded = false;
}

void BrowserCore::sb_LeaveStreamPage() {
  TreeNode* selected = TreeView1.SelectedItem;
  // Combo1_Click relies on this step before it has the streams dropped, so that no stream page is
  // on view without them.
  if (selected && selected->Parent() && selected->Parent()->Text == kPhysicalProperties) {
    // Leave the stream page: "Start up" when the program has it, else the
    // first tab under "Input Data".
    bool found = false;
    for (TreeNode* n : TreeView1.Nodes())
      if (n->Parent() && n->Text == "Start up" && n->Parent()->Text == kInputData) found = true;
    if (found) {
      SelectNode("Start up", kInputData);
    } else {
      // A tab is two levels below "Input Data", so the grandparent is tested; the test of the
      // parent keeps a stream node from being picked again.
      for (TreeNode* n : TreeView1.Nodes())
        if (n->Parent() && n->Parent()->Parent() && n->Parent()->Parent()->Text == kInputData &&
            n->Parent()->Text != kPhysicalProperties) {
          TreeView1.SelectedItem = n;
          TreeView1_NodeClick(n);
          break;
        }
    }
  }
}

std::int32_t BrowserCore::Refresh(bool panelOnView, bool streamPageOnView) {
  if (panelOnView) {
    if (m_iFormIndex >= 0 && m_iTabIndex >= 0) sb_ShowForm(m_iFormIndex, m_iTabIndex);
  } else if (streamPageOnView && TreeView1.SelectedItem) {
    std::string group;
    std::int16_t tab = 0;
    sb_GetNodeGroup(*TreeView1.SelectedItem, group, tab);
    if (hooks.redisplayStream) hooks.redisplayStream(tab);
    if (hooks.refreshView) hooks.refreshView();
  }
  // Announced whichever page is on view, even when neither was redrawn.
  if (hooks.streamsChanged) hooks.streamsChanged();
  return 0;
}

std::int32_t BrowserCore::RefreshAfterRun() {
  if (!m_sInputFilename.empty() && m_objDataSet)
    m_objDataSet->UpdateResultsAvailableFlags(m_sInputFilename);
  // Sets both result panels from the data set's flags. It must come before the test below, which
  // can only turn a "Match" into an "Unmatch".
  setResultPanels();
  // The engine ran the file on disk: edits made since it was read are not
  // in the results, whoever asks for the refresh.
  if (DataChangedSinceRead && StatusBar1[3].Picture == "Match")
    StatusBar1[3] = {"Unmatch", "Unmatch"};
  return 0;
}

// --------------------------------------------------------------------- tree

std::int32_t BrowserCore::SetupTreeView(std::int32_t Index) {
  // An Index of -1 applies each tab rule and ends at the root; a watch-list position applies the
  // rules that name it and returns to the old selection where it still exists.
  sb_BuildTree(Index, false);
  return 0;
}

std::int32_t BrowserCore::SetupTreeViewSpecial(std::int32_t Index) {
  const std::int32_t answer = UCInput1 ? UCInput1->ClearRequested() : 0;
  // An answer of -1 from the panel means a fresh start: the roots go one by one through
  // removeNode, which purges the history too, and no tab stays current. Any other answer rebuilds
  // the tree and keeps the selection.
  if (answer == -1) {
    while (!TreeView1.Roots().empty()) removeNode(*TreeView1.Roots().front());
    m_iFormIndex = m_iTabIndex = -1;
    sb_BuildTree(Index, false);
  } else {
    sb_BuildTree(Index, true);
  }
  return 0;
}

void BrowserCore::removeNode(TreeNode& node) {
  std::vector<TreeNode*> gone{&node};
  // Children are appended while the list is walked, so the whole subtree ends up in it. The loop
  // goes by index because push_back may move the elements.
  for (std::size_t i = 0; i < gone.size(); ++i)
    for (TreeNode* c : gone[i]->Children()) gone.push_back(c);
  // The history would otherwise keep pointers to nodes that the tree is about to free.
  std::erase_if(m_colHistory, [&](TreeNode* h) {
    return std::find(gone.begin(), gone.end(), h) != gone.end();
  });
  TreeView1.Remove(node);
}

// True for the headings of forms directly under "Input Data", which sb_MoveForm passes over
// because they have no page of their own.
bool BrowserCore::isFormNode(const TreeNode& node) const {
  return node.Parent() && node.Parent()->Text == kInputData && node.Text != kPhysicalProperties;
}

std::int16_t BrowserCore::intValue(std::int16_t record, std::int16_t item) {
  ItemDataType v;
  std::int16_t inputType = 0;
  fn_GetDataSet().sb_getInputValue(record, item, 0, 0, v, inputType);
  return v.iIntVal();
}

void BrowserCore::sb_BuildTree(std::int32_t Index, bool bKeepSelection) {
  setResultPanels();
  // The old selection is remembered by its text and its parent's text, because Clear destroys the
  // nodes themselves.
  std::string sOldText, sOldParentText;
  if (TreeNode* s = TreeView1.SelectedItem) {
    sOldText = s->Text;
    if (s->Parent()) sOldParentText = s->Parent()->Text;
  }
  m_colHistory.clear();
  TreeView1.Clear();
  TreeNode& root = TreeView1.Add();
  root.Expanded = true;
  root.Text = kInputData;
  root.Tag = "0,0";
  m_iHistoryPos = 1;
  ImageCombo1.clear();
  ImageCombo1.push_back({kInputData, "", "", 0, false});

  DBDataSet& ds = fn_GetDataSet();
  const std::int32_t n = ds.gxtForms()->Count();
  for (std::int32_t f = 0; f < n; ++f) {
    auto form = ds.gxtForms()->Item(static_cast<std::int16_t>(f));
    if (!trim(form->sGroupName).empty() && form->Enabled)
      sb_AddTreeNode(form->sGroupName, static_cast<std::int16_t>(f), 2, &root, 0);
  }
  // The two extra pages take form numbers just past the real ones: with 8 forms numbered 0 to 7,
  // the physical properties get 8 and the full results 9. The form table has no entry for these
  // numbers, so they must not be used to look one up.
  const std::int16_t n16 = datamodel::to16(n, "form count");
  if ((ds.ProgramName() != "QORT" || ds.CalculationMode() != 5) && ds.ProgramName() != "WESK")
    sb_AddTreeNode(kPhysicalProperties, n16, 2, &root, 0);
  if (ds.ResultsAvailable) {
    // The results hang from a second root, so tests for "Input Data" as the parent pass them by,
    // and sb_MoveForm skips the root itself because it has no parent.
    TreeNode& results = TreeView1.Add();
    results.Expanded = true;
    results.Text = kResults;
    results.Image = kUnChecked;
    results.Tag = "0,0";
    sb_AddTreeNode(kFullResults, datamodel::add16(n16, 1), 2, &results, 0);
  }

  // The program's tab rules; each names the watch-list positions it follows.
  bool bReselect = false;
  const std::string program = ds.ProgramName();
  // A rule group runs when the changed position is in its list: Index 2 runs the group of "USER
  // ZONING" and the group of form 6, while Index 3 runs the firebox group alone.
  auto applies = [&](std::initializer_list<int> indices) {
    return Index == -1 || std::find(indices.begin(), indices.end(), Index) != indices.end();
  };
  auto rule = [&](std::int16_t form, const char* text, bool keep = false) {
    if (fn_RemoveTabNodes(form, text, sOldText, sOldParentText, keep)) bReselect = true;
  };
  if (program == "FURN") {
    // The tab stays when item 16:2 is 1 and item 16:1 is not 1; each other pair of values removes
    // it.
    if (applies({1, 2}) && !(intValue(16, 2) == 1 && intValue(16, 1) != 1)) rule(1, "USER ZONING");
    if (applies({3}) && intValue(102, 2) == 0) {
      rule(2, "FIREBOX TUBE PROPERTIES");
      rule(2, "FIREBOX TUBE DIMENSIONS");
    }
    if (applies({2, 4, 5, 6})) {
      if (intValue(103, 2) != 0) rule(6, "USER DEFINED");
      if (!(intValue(16, 2) == 1 && intValue(155, 1) != 1)) rule(6, "HEAT RELEASE");
      if (intValue(110, 1) != 0) rule(6, "PRODUCT PROPERTIES");
    }
    if (applies({7, 8, 9})) {
      // With keep set the sense is turned round: the tabs of form 7 that do not contain the text
      // are removed and "DATUM LEVELS" stays.
      if (intValue(15, 1) == 1) rule(7, "DATUM LEVELS", true);
      if (intValue(102, 3) != 2) rule(7, "TWIN");
      // Item 196:1 has three outcomes: 0 removes both flue tabs, 1 removes "RECIRC. FLUE" alone,
      // and another value keeps both.
      if (intValue(196, 1) == 0) {
        rule(7, "FLUE SYSTEM");
        rule(7, "RECIRC. FLUE");
      }
      if (intValue(196, 1) == 1) rule(7, "RECIRC. FLUE");
    }
  } else if (program == "KELD") {
    if (applies({1}) && ds.CalculationMode() < 2) rule(1, "NO&ZZLES/HEADERS");
  }

  if (bReselect) {
    // The selected tab is gone, so node 2, the first below the root, takes its place; if that is a
    // form's heading, its click moves on to a tab.
    if (TreeView1.Count() >= 2) {
      TreeNode& second = TreeView1.Node(2);
      TreeView1.SelectedItem = &second;
      TreeView1_NodeClick(&second);
    }
  } else if (!sOldText.empty()) {
    TreeNode* candidate = nullptr;
    // There is no early exit, so the last node that matches wins. A root has no parent to compare,
    // and its text decides alone.
    for (TreeNode* node : TreeView1.Nodes())
      if (node->Text == sOldText &&
          (!node->Parent() || node->Parent()->Text == sOldParentText))
        candidate = node;
    if (candidate) {
      TreeView1.SelectedItem = candidate;
      // This click just marks the node as visited: with the flag set, no page is shown again and
      // the history gets no entry.
      const FlagSet reset{m_bBuildingTree};
      TreeView1_NodeClick(candidate);
    }
  }

  {
    // A click raised by the refill must not be taken for the user's choice of units; Combo1_Click
    // returns at once while the flag is set.
    const FlagSet reset{m_bComboBusy};
    ItemDataType units;
    std::int16_t inputType = 0;
    ds.sb_getInputValue(101, 2, 0, 0, units, inputType);
    Combo1.Clear();
    sb_FillEnumList(Combo1, 101, 2, units.sStrVal(), true);
  }

  // A full build ends at the root, whose click moves on to the first tab: node 1 is the root, node
  // 2 a form and node 3 its first visible tab. With bKeepSelection the selection restored above
  // stands.
  if (Index == -1 && !bKeepSelection) {
    TreeView1.SelectedItem = &TreeView1.Node(1);
    TreeView1_NodeClick(TreeView1.SelectedItem);
  }
  if (hooks.streamsChanged) hooks.streamsChanged();
  // Done last because it reads the root's image, which the clicks above may have changed.
  setInputPanel();
}

void BrowserCore::sb_AddTreeNode(const std::string& sName, std::int16_t iFormIndex,
                                 std::int16_t iIndent, TreeNode* objParent,
                                 std::int16_t iTabIndex) {
  // Adds a node with its selection-list entry and, for a node under "Input Data", calls itself for
  // the tabs or streams below. Those have another parent, so the recursion ends one level down.
  TreeNode& node = TreeView1.Add(objParent);
  node.Image = kNothing;
  if (!objParent) node.Expanded = true;
  const std::string text = fn_sStripAccelerators(sName);
  node.Text = text;
  node.Image = kUnChecked;
  node.Tag = tagOf(iFormIndex, iTabIndex);
  const bool propertiesChild = objParent && objParent->Text == kPhysicalProperties;
  // The panel is asked about errors for forms and their tabs alone; physical properties, streams
  // and results carry form numbers beyond the form table.
  if (text != kFullResults && text != kResults && !propertiesChild && text != kPhysicalProperties &&
      UCInput1 && UCInput1->TabHasError(iFormIndex, iTabIndex))
    node.Image = kError;
  ImageCombo1.push_back({text, node.Image, node.Tag, iIndent, false});
  // The position is noted now because the entries of the children are appended after it.
  const std::size_t entry = ImageCombo1.size() - 1;

  if (!objParent || objParent->Text != kInputData) return;
  DBDataSet& ds = fn_GetDataSet();
  if (text != kPhysicalProperties) {
    const std::int16_t nTabs = ds.gxtTabInfo()->Item(long{iFormIndex})->iNumTabs;
    bool added = false;
    for (std::int16_t t = 0; t < nTabs; ++t)
      if (fn_IsTabVisible(iFormIndex, t)) {
        sb_AddTreeNode(ds.gxtEachTabInfo()->Item(iFormIndex, t)->sTabCaption, iFormIndex,
                       datamodel::add16(iIndent, 1), &node, t);
        added = true;
      }
    // A form with no visible tab would be a heading that leads nowhere, so both its node and its
    // entry are taken back.
    if (!added) {
      // The form's selection-list entry goes with it.
      ImageCombo1.erase(ImageCombo1.begin() + static_cast<std::ptrdiff_t>(entry));
      removeNode(node);
    }
    return;
  }
  // The streams: by the thermo control's names once it has streams (the
  // stream pages come with the physical-property view), else by number.
  for (std::int16_t i = 1; i <= ds.NumberOfStreams(); ++i)
    sb_AddTreeNode("Stream " + std::to_string(i), iFormIndex, datamodel::add16(iIndent, 1), &node,
                   i);
}

bool BrowserCore::fn_IsTabVisible(std::int16_t iFormIndex, std::int16_t iTabIndex) {
  return fn_GetDataSet().CheckTabVisibility(iFormIndex, iTabIndex);
}

bool BrowserCore::fn_RemoveTabNodes(std::int16_t iFormIndex, const std::string& sText,
                                    const std::string& sOldText,
                                    const std::string& sOldParentText, bool bKeepMatching) {
  bool answer = false;
  // The nodes are gathered first and removed afterwards, so that the walk over the tree is not
  // disturbed by its own deletions.
  std::vector<TreeNode*> doomed;
  for (TreeNode* node : TreeView1.Nodes()) {
    std::int16_t form = 0, tab = 0;
    sb_ParseNodeTag(node->Tag, form, tab);
    if (!node->Parent() || node->Parent()->Text == kInputData) continue;
    // sText has to be given in upper case, since only the node's text is converted.
    const bool contains = upper(node->Text).find(sText) != std::string::npos;
    if (form == iFormIndex && contains != bKeepMatching) {
      doomed.push_back(node);
      // The answer tells sb_BuildTree that the formerly selected tab is among those removed, so it
      // must select another.
      if (node->Text == sOldText && node->Parent()->Text == sOldParentText) answer = true;
    }
  }
  for (TreeNode* node : doomed) {
    if (hooks.nodeDeleting) hooks.nodeDeleting(*node);
    // Its selection-list entry goes with it.
    const auto at = std::find_if(ImageCombo1.begin(), ImageCombo1.end(), [&](const ComboItem& c) {
      // The text is compared too, because a form's heading may carry the same tag as the tab and
      // its entry must stay.
      return c.Tag == node->Tag && c.Text == node->Text;
    });
    if (at != ImageCombo1.end()) ImageCombo1.erase(at);
    removeNode(*node);
  }
  return answer;
}

void BrowserCore::sb_ParseNodeTag(const std::string& sTag, std::int16_t& iFormIndex,
                                  std::int16_t& iTabIndex) {
  // "2,5" sets form 2 and tab 5, and anything after a second comma is ignored. With no comma the
  // tab argument is left as it came in, so callers start it at 0.
  const auto comma = sTag.find(',');
  std::int16_t v = 0;
  if (leadingInt16(sTag.substr(0, comma), v)) iFormIndex = v;
  else iFormIndex = 0;
  if (comma == std::string::npos) return;
  const auto next = sTag.find(',', comma + 1);
  const std::string part = sTag.substr(comma + 1, next == std::string::npos ? std::string::npos
                                                                            : next - comma - 1);
  iTabIndex = leadingInt16(part, v) ? v : 0;
}

std::string BrowserCore::fn_sStripAccelerators(const std::string& sCaption) {
  std::string out;
  std::size_t start = 0;
  // The caption is cut at each "&", and an empty piece other than the first is written as one "&".
  // So "A&&B" is cut into "A", "" and "B" and gives "A&B", while "&File" has its empty piece first
  // and gives "File".
  for (std::size_t k = 0;; ++k) {
    const auto amp = sCaption.find('&', start);
    const std::string part = sCaption.substr(start, amp == std::string::npos ? amp : amp - start);
    if (part.empty() && k != 0) out += '&';
    else out += part;
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return out;
}

void BrowserCore::sb_FillEnumList(ListModel& list, std::int16_t iRecord, std::int16_t iItem,
                                  const std::string& sCurrent, bool bDisplayTexts) {
  DBDataSet& ds = fn_GetDataSet();
  auto items = ds.gxtItems();
  const std::int32_t count = items->Count();
  if (count == 0) return;
  std::shared_ptr<NewItemType> def;
  // The first definition of the item that fits the calculation mode is taken. A zero in either
  // mode field fits any mode; otherwise the bits of the current mode must overlap those of the
  // definition.
  for (std::int32_t p = 0; p < count && !def; ++p) {
    auto d = items->Item(static_cast<std::int16_t>(p));
    if (d->iInpRecNum == iRecord && d->iItemNumber == iItem &&
        (d->iCalculationMode == 0 || d->iMode == 0 ||
         (ds.CalculationModes(ds.CalculationMode()) & d->iCalculationMode) != 0))
      def = d;
  }
  // Without a fitting definition the first item of the table supplies the list, so def is set from
  // here on.
  if (!def) def = items->Item(0);
  const std::string current = trim(sCurrent);
  for (std::int16_t j = 0; j < def->iEnumCount; ++j) {
    auto e = ds.gxtEnums()->Item(datamodel::add16(def->iEnumIndex, j));
    const std::string text = trim(bDisplayTexts ? e->sDisplayVal : e->sStoredVal);
    list.AddItem(text);
    // sCurrent may hold the shown text or the stored value, so both are compared; if several
    // entries match, the last one is selected.
    if (text == current || trim(e->sStoredVal) == current) list.ListIndex = j;
  }
}

// -------------------------------------------------------------- item status

void BrowserCore::sb_SyncComboImage(const TreeNode& node) {
  // Matching is by tag alone, so a form's entry and that of its tab 0 take the image together.
  for (auto& entry : ImageCombo1)
    if (entry.Tag == node.Tag) entry.Image = node.Image;
}

void BrowserCore::sb_SetNodeStatus(TreeNode& node, const std::string& sImage) {
  if (!node.HasChildren()) {
    // A leaf with the image kNothing takes no part in the status, and the headings above it are
    // not recomputed either.
    if (node.Image == kNothing) return;
    node.Image = sImage;
    sb_SyncComboImage(node);
  } else {
    // For a heading the status goes to its first child.
    TreeNode& first = *node.Children().front();
    if (first.Image != kNothing) first.Image = sImage;
    sb_SyncComboImage(first);
  }
  for (TreeNode* cur = &node; cur->Parent(); cur = cur->Parent()) {
    // Each level is summed up from all siblings: an error outweighs the rest, then a partial mark,
    // and with no unchecked sibling the parent counts as checked. Two checked and one unchecked
    // give kSomeChecked; three unchecked give kUnChecked.
    int nChecked = 0, nSome = 0, nUn = 0, nErr = 0;
    for (TreeNode* s = cur->FirstSibling(); s; s = s->Next()) {
      if (s->Image == kChecked) ++nChecked;
      else if (s->Image == kSomeChecked) ++nSome;
      else if (s->Image == kUnChecked) ++nUn;
      else if (s->Image == kError) ++nErr;
    }
    TreeNode& parent = *cur->Parent();
    parent.Image = nErr > 0       ? kError
                   : nSome > 0    ? kSomeChecked
                   : nUn == 0     ? kChecked
                   : nChecked > 0 ? kSomeChecked
                                  : kUnChecked;
    sb_SyncComboImage(parent);
  }
}

void BrowserCore::setItemTabsStatus(std::int16_t iRecordNumber, std::int16_t iItem, bool error) {
  if (m_objDataSet)
    for (TreeNode* node : TreeView1.Nodes()) {
      // Items are looked up on leaves only; headings get their mark from sb_SetNodeStatus. The
      // loop goes on after a hit, since an item may appear on several tabs.
      if (node->Text == kInputData || node->HasChildren()) continue;
      std::string group;
      std::int16_t tab = 0;
      sb_GetNodeGroup(*node, group, tab);
      if (m_objDataSet->FindInputItem(group, tab, iRecordNumber, iItem) >= 0) {
        node->Image = error ? kError : kChecked;
        sb_SetNodeStatus(*node, node->Image);
      }
    }
  setInputPanel();
}

void BrowserCore::sb_OnErrorStatusChanged(std::int16_t iRecordNumber, std::int16_t iItem,
                                          bool Error) {
  setItemTabsStatus(iRecordNumber, iItem, Error);
}

void BrowserCore::sb_OnRequiredStatusChanged(std::int16_t iRecordNumber, std::int16_t iItem,
                                             std::int16_t NewReqStatus) {
  // A status of 100 or more is marked like an error; examineTab uses the same limit when it looks
  // for the next item to fill in.
  setItemTabsStatus(iRecordNumber, iItem, NewReqStatus >= 100);
}

void BrowserCore::setResultPanels() {
  // The data set is tested here and not fetched through fn_GetDataSet, which would create one.
  const bool results = !m_sInputFilename.empty() && m_objDataSet && m_objDataSet->ResultsAvailable;
  if (results) {
    StatusBar1[4] = {"Results", "Results"};
    StatusBar1[3] = m_objDataSet->OldResults ? StatusPanel{"Unmatch", "Unmatch"}
                                             : StatusPanel{"Match", "Match"};
  } else {
    StatusBar1[3] = {"Unmatch", "Unmatch"};
    StatusBar1[4] = {"NoResults", "No Results"};
  }
}

void BrowserCore::setInputPanel() {
  // The root's image can stand for the whole input because sb_SetNodeStatus passes an error up
  // through each heading.
  const bool error = TreeView1.Count() > 0 && TreeView1.Node(1).Image == kError;
  StatusBar1[2] = error ? StatusPanel{"InputIncomplete", "Input incomplete"}
                        : StatusPanel{"InputComplete", "Input complete"};
}

// ----------------------------------------------------------- the node click

void BrowserCore::TreeView1_NodeClick(TreeNode* node) {
  const std::string program = m_objDataSet ? m_objDataSet->ProgramName() : std::string();
  if (m_iFormIndex == 0 && m_iTabIndex == 0 && hooks.nodeClick)
    hooks.nodeClick(program, "", -1, -1);
  // Taken before sb_ShowForm overwrites the indexes: the panel gets the focus only when a tab was
  // current before this click.
  const bool formWasCurrent = !(m_iFormIndex == -1 && m_iTabIndex == -1);
  if (node) {
    // A heading's click moves on to a neighbour: forward as a rule, but backward when the Up key
    // led here. Without the flag, Up from a form's first tab would land on the heading and be sent
    // forward to the same tab again.
    if (node->HasChildren()) {
      if (node->Image != kNothing) {
        if (node->Image == kUnChecked) node->Image = kSomeChecked;
        sb_SyncComboImage(*node);
      }
      if (m_bUpArrowPressed) {
        // Cleared before the move, because the move clicks another node and the flag must serve
        // for one click only.
        m_bUpArrowPressed = false;
        sb_MoveForm(false);
      } else {
        sb_MoveForm(true);
      }
    } else {
      // A visit marks the page as checked, but an error mark outlives it.
      if (node->Image != kError) node->Image = kChecked;
      sb_SyncComboImage(*node);
      TreeView1.DropHighlight = node;
      if (node->Text != kInputData && !m_bBuildingTree) {
        sb_SetNodeStatus(*node, node->Image);
        std::string group;
        std::int16_t tab = 0;
        sb_GetNodeGroup(*node, group, tab);
        DBDataSet& ds = fn_GetDataSet();
        // For a stream the tab number is the stream's number, counted from 1; the hook gets -1 for
        // form and tab, as no form is involved.
        if (group == kPhysicalProperties) {
          if (hooks.nodeClick) hooks.nodeClick(program, node->Text, -1, -1);
          if (hooks.showStreamPage) hooks.showStreamPage(tab);
          if (hooks.layout) hooks.layout();
          sb_SelectComboItem(*node);
          recordHistory(*node);
          m_bPropertiesShown = true;
        } else if (group == kResults) {
          if (hooks.showResultsPage) hooks.showResultsPage();
          if (hooks.nodeClick) hooks.nodeClick(program, node->Text, -1, -1);
          if (hooks.layout) hooks.layout();
          sb_SelectComboItem(*node);
          recordHistory(*node);
        } else {
          if (hooks.showInputPanel) hooks.showInputPanel();
          if (hooks.layout) hooks.layout();
          const std::int32_t n = ds.gxtForms()->Count();
          for (std::int32_t i = 0; i < n; ++i) {
            if (formCaption(ds, i) != group) continue;
            const auto form = static_cast<std::int16_t>(i);
            // Must run before the focus is set below, since it updates the current indexes that
            // FocusTab is given.
            sb_ShowForm(form, tab);
            if (hooks.nodeClick) hooks.nodeClick(program, node->Text, form, tab);
            sb_SelectComboItem(*node);
            recordHistory(*node);
            if (formWasCurrent && !m_bSelectingItem && !m_bPropertiesShown && UCInput1)
              UCInput1->FocusTab(m_iFormIndex, m_iTabIndex);
          }
        }
      }
    }
  }
  if (m_bTreeHasFocus && hooks.focusTree) hooks.focusTree();
}

void BrowserCore::sb_ShowForm(std::int16_t iFormIndex, std::int16_t iTabIndex) {
  // The panel's edit events while it is re-pointed and refilled are not the
  // user's edits; the guard ends with the display, however it ends.
  const FlagSet reset{m_bSuppressDataChanged};
  if (hooks.dataItemCollectionChanged) hooks.dataItemCollectionChanged();
  std::string units;
  if (UCInput1) {
    const auto size = hooks.panelSize ? hooks.panelSize() : std::pair<std::int32_t, std::int32_t>{};
    // The item index and sub-index go along with m_bSelectingItem, which a search sets so that the
    // panel is told which item was found.
    UCInput1->DisplayTab(iFormIndex, iTabIndex, size.first - 300, size.second - 300, units,
                         m_bSelectingItem, m_iItemIndex, m_iItemSubIndex);
  }
  sb_SelectUnitsEntry(units);
  // Set after the display, so that if DisplayTab throws, the former tab stays the current one.
  m_iFormIndex = iFormIndex;
  m_iTabIndex = iTabIndex;
}

void BrowserCore::Combo1_Click(std::int32_t position) {
  if (m_bComboBusy) return;
  datamodel::DBDataSet& ds = fn_GetDataSet();
  // The set in force, as the tab's units item names it (block 0's entry).
  auto backToSetInForce = [&] {
    // Unit sets count from 1 and the list from 0, so set 3 selects entry 2. A number outside the
    // list leaves the entry alone.
    const std::int16_t inForce = ds.UnitsCurrentBlocks(0, 0);
    m_bComboBusy = true;
    if (inForce >= 1 && static_cast<std::size_t>(inForce) <= Combo1.Items.size())
      Combo1.ListIndex = inForce - 1;
    m_bComboBusy = false;
  };
  std::int16_t units = static_cast<std::int16_t>(position);
  bool done = false, cancelled = false;
  if (hooks.unitsConversion) hooks.unitsConversion(units, done, cancelled);
  // The page is left and the streams are dropped whatever the hook answered, a cancel included.
  sb_LeaveStreamPage();
  m_bPropertiesLoaded = false;
  if (hooks.dropStreams) hooks.dropStreams();
  // Four answers are told apart: done with cancelled lets the panel apply the units, cancelled
  // alone returns to the former set, done alone needs nothing more, and neither leaves the change
  // to the code below.
  if (done && cancelled) {
    if (UCInput1) {
      const std::string text = UCInput1->ApplyUnits(m_objDataSet, m_iFormIndex);
      sb_SelectUnitsEntry(text);
    }
    return;
  }
  if (cancelled) {
    backToSetInForce();
    return;
  }
  if (done) return;
  // A refusal is looked for before anything is converted. The list has to go back, because the
  // click has already moved it to the refused set.
  if (const std::optional<std::string> refusal = fn_sUnitSetRefusal(ds)) {
    backToSetInForce();
    platform::messageBox(*refusal, "", platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  try {
    ds.ChangeUnitSet(static_cast<std::int16_t>(position + 1));
  } catch (...) {
    // The list again names the set in force before the error goes on to the caller.
    backToSetInForce();
    throw;
  }
  // The tab on view was filled before the change, so it is displayed again in the new units.
  if (m_iFormIndex >= 0 && m_iTabIndex >= 0) sb_ShowForm(m_iFormIndex, m_iTabIndex);
}

// ---- the panel's edit events ----

std::string fn_sItemReference(std::int32_t record, std::int32_t item) {
  char buffer[32];
  // Only the record is padded: record 7, item 2 gives "007:2". Two 32-bit numbers, the colon and
  // the end mark need at most 24 bytes.
  std::snprintf(buffer, sizeof buffer, "%03d:%d", record, item);
  return buffer;
}

bool BrowserCore::editGuard() const {
  // Events raised while sb_ShowForm refills the panel, or with no tab current, are not edits of
  // the user, and the edit methods drop them.
  return !m_bSuppressDataChanged && m_iFormIndex >= 0 && m_iTabIndex >= 0;
}

std::int16_t BrowserCore::panelItem(const char* event, const std::string& text) {
  const std::string t = trim(text);
  long value = -1;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The whole text must be a number: "12" passes, while "12a", "1.5" and an empty text do not.
  // from_chars also accepts a minus sign, hence the separate test for negative values.
  const bool whole = !t.empty() && ec == std::errc{} && end == t.data() + t.size();
  std::int32_t count = 0;
  try {
    count = fn_GetDataSet().gxtItems()->Count();
  } catch (const std::exception&) {
    // If the item table cannot be reached, a count of zero makes each number fail with the same
    // BrowserError as an unknown item.
    count = 0;
  }
  if (!whole || value < 0 || value >= count || value > 32767)
    throw BrowserError(std::string(event) + ": the item \"" + text +
                       "\" names no item of the item table.");
  return static_cast<std::int16_t>(value);
}

void BrowserCore::reportItem(std::int16_t index) {
  std::int16_t i = index;
  const auto def = fn_GetDataSet().gxtItems()->Item(i);
  if (hooks.itemSelected) hooks.itemSelected(fn_sItemReference(def->iInpRecNum, def->iItemNumber));
}

void BrowserCore::markUnmatched() { StatusBar1[3] = {"Unmatch", "Unmatch"}; }

// The shared path of whole-tab edits. value is the index of the changed item, or -1 when no single
// item is named. UpdateTab runs before dataChanged, so listeners hear of the edit after the panel
// has dealt with it.
void BrowserCore::tabEdit(std::int16_t value, bool refreshFirst) {
  if (!editGuard()) return;
  if (refreshFirst && hooks.refreshView) hooks.refreshView();
  // Copies are passed, so the current indexes stay as they are whatever the call does with its
  // arguments.
  std::int16_t form = m_iFormIndex, tab = m_iTabIndex;
  if (UCInput1) UCInput1->UpdateTab(form, tab);
  markUnmatched();
  DataChangedSinceRead = true;
  if (hooks.dataChanged) hooks.dataChanged(value);
}

void BrowserCore::choiceEdit(const char* event, std::int16_t& controlIndex,
                             const std::string& item) {
  if (!editGuard()) return;
  // The item is resolved after the guard, so an event during a refill ends quietly even if its
  // text names no item.
  const std::int16_t index = panelItem(event, item);
  std::int16_t form = m_iFormIndex, tab = m_iTabIndex;
  if (UCInput1) UCInput1->UpdateTabItem(controlIndex, form, tab, index);
  markUnmatched();
  DataChangedSinceRead = true;
  if (hooks.dataChanged) hooks.dataChanged(-1);
}

void BrowserCore::UCInput1_ItemEntered2(const std::string& item) {
  m_iItemIndex = panelItem("ItemEntered2", item);
  reportItem(m_iItemIndex);
}

void BrowserCore::UCInput1_TabEdited4(std::int16_t& flag) {
  if (flag == 0) tabEdit(-1, false);
}

void BrowserCore::UCInput1_TabEdited5() { tabEdit(-1, false); }

void BrowserCore::UCInput1_ItemEdited6(const std::string& item) {
  // The item is remembered before the guard is asked, so m_iItemIndex follows the event even when
  // the edit is dropped. sb_GoToNextItem starts its search from it.
  m_iItemIndex = panelItem("ItemEdited6", item);
  tabEdit(m_iItemIndex, false);
}

void BrowserCore::UCInput1_ItemEdited8(const std::string& item) {
  // Unlike ItemEdited6, this event leaves m_iItemIndex where it was.
  tabEdit(panelItem("ItemEdited8", item), false);
}

void BrowserCore::UCInput1_ItemEntered9(const std::string& item) {
  m_iItemIndex = panelItem("ItemEntered9", item);
  reportItem(m_iItemIndex);
}

void BrowserCore::UCInput1_ChoiceEdited11(std::int16_t& controlIndex, const std::string& item) {
  choiceEdit("ChoiceEdited11", controlIndex, item);
}

void BrowserCore::UCInput1_ItemEntered12(const std::string& item) {
  m_iItemIndex = panelItem("ItemEntered12", item);
  reportItem(m_iItemIndex);
}

void BrowserCore::UCInput1_ChoiceEdited14(std::int16_t& controlIndex, const std::string& item) {
  choiceEdit("ChoiceEdited14", controlIndex, item);
}

void BrowserCore::UCInput1_EntryEdited15(std::int32_t a, std::int32_t b, std::int16_t& index) {
  if (!editGuard()) return;
  // The view is refreshed before the panel updates, the same order as in tabEdit with
  // refreshFirst.
  if (hooks.refreshView) hooks.refreshView();
  std::int16_t form = m_iFormIndex, tab = m_iTabIndex;
  if (UCInput1) UCInput1->UpdateTabEntry(form, tab, a, b, index);
  markUnmatched();
  DataChangedSinceRead = true;
  if (hooks.dataChanged) hooks.dataChanged(-1);
}

void BrowserCore::UCInput1_ItemEntered20(std::int16_t& itemIndex) {
  // The number is turned into text so that it passes through panelItem's range check. Values of 0
  // or less report nothing, and m_iItemIndex is not moved.
  if (itemIndex > 0) reportItem(panelItem("ItemEntered20", std::to_string(itemIndex)));
  if (hooks.refreshView) hooks.refreshView();
}

void BrowserCore::UCInput1_ItemEntered21(const std::string& item, std::int32_t& subIndex) {
  const std::int16_t index = panelItem("ItemEntered21", item);
  // Both values are checked before either is stored, so a bad event leaves the remembered item and
  // sub-index as a matching pair.
  if (subIndex < -32768 || subIndex > 32767)
    throw BrowserError("ItemEntered21: the sub-index " + std::to_string(subIndex) +
                       " of the item \"" + item + "\" lies outside 16 bits.");
  m_iItemIndex = index;
  m_iItemSubIndex = static_cast<std::int16_t>(subIndex);
  reportItem(index);
}

void BrowserCore::UCInput1_TabEdited23() { tabEdit(-1, true); }

void BrowserCore::UCInput1_PanelMouseUp(std::int16_t& button) {
  TreeNode* node = TreeView1.SelectedItem;
  if (button != 2 || m_iFormIndex == -1 || m_iTabIndex == -1 || !node) return;
  const std::string caption = node->Parent() ? node->Parent()->Text + " - " + node->Text : node->Text;
  if (hooks.browserMouseUp) hooks.browserMouseUp(button, caption, m_iFormIndex, m_iTabIndex);
}

void BrowserCore::UCInput1_PanelHelp(std::int32_t& helpIndex) {
  if (hooks.help) hooks.help(helpIndex);
}

void BrowserCore::UCInput1_SpecialComboNeeded(std::string& values, std::string& enumerationTag) {
  if (hooks.populateSpecialCombo) hooks.populateSpecialCombo(values, enumerationTag);
}

std::optional<std::string> fn_sUnitSetRefusal(datamodel::DBDataSet& ds) {
  return datamodel::fn_sUnitSetChangeRefusal(ds);
}

void BrowserCore::sb_SelectUnitsEntry(const std::string& sText) {
  const std::string text = trim(sText);
  // A text that names no entry leaves the selection alone. The busy flag keeps the new ListIndex
  // from being handled as a change of units.
  for (std::size_t i = 0; i < Combo1.Items.size(); ++i)
    if (Combo1.Items[i] == text) {
      m_bComboBusy = true;
      Combo1.ListIndex = static_cast<std::int32_t>(i);
      m_bComboBusy = false;
    }
}

void BrowserCore::TreeView1_KeyDown(std::int16_t keyCode,
                                    const std::function<void(std::int32_t)>& help) {
  if (keyCode == 38) {
    // The key is only noted here; TreeView1_NodeClick uses the flag if the movement ends on a
    // heading.
    m_bUpArrowPressed = true;
    return;
  }
  TreeNode* selected = TreeView1.SelectedItem;
  if (!selected) return;
  if (keyCode == 112) {
    std::string group;
    std::int16_t tab = 0;
    sb_GetNodeGroup(*selected, group, tab);
    if (group == kPhysicalProperties) {
      if (help) help(kStreamPageHelp);
    } else if (group != kResults && m_iFormIndex >= 0 && m_iTabIndex >= 0 && m_objDataSet) {
      // With no form current there is no tab to take a help context from.
      const std::int16_t record =
          m_objDataSet->gxtEachTabInfo()->Item(m_iFormIndex, m_iTabIndex)->iRecordNumber;
      if (help) help(m_objDataSet->gxtRecords()->Item(record)->iHelpIndex);
    }
  } else if (keyCode == 40 && selected->Index() == TreeView1.Count()) {
    // On the last node this key goes round to the root. Selection and highlight move, but no page
    // is shown here.
    TreeView1.SelectedItem = &TreeView1.Node(1);
    TreeView1.DropHighlight = TreeView1.SelectedItem;
  }
}

void BrowserCore::recordHistory(TreeNode& node) {
  // Steps through the history reuse the click handler and must not add entries of their own. A new
  // visit goes to the end and takes the position with it: with three entries and position 1, the
  // next visit gives four entries and position 4.
  if (m_bNavigating) return;
  m_colHistory.push_back(&node);
  m_iHistoryPos = static_cast<std::int16_t>(std::min<std::size_t>(m_colHistory.size(), 32767));
  if (m_colHistory.size() > 1) GoBackEnabled = true;
}

void BrowserCore::showHistoryEntry() {
  m_bNavigating = true;
  // Positions count from 1. The range is checked because removeNode can shorten the list after the
  // position was set.
  if (m_iHistoryPos >= 1 && m_iHistoryPos <= static_cast<std::int32_t>(m_colHistory.size())) {
    TreeNode* node = m_colHistory[static_cast<std::size_t>(m_iHistoryPos - 1)];
    TreeView1_NodeClick(node);
    TreeView1.SelectedItem = node;
  }
  m_bNavigating = false;
}

void BrowserCore::syncToolbar() {
  Toolbar1.Button("GoBack")->Enabled = GoBackEnabled;
  Toolbar1.Button("GoForward")->Enabled = GoForwardEnabled;
}

void BrowserCore::Toolbar1_ButtonClick(const std::string& key, std::int32_t& splitterPosition,
                                       std::int32_t splitterMinimum) {
  // The panel validates its entries before the button acts, since several buttons leave the tab.
  if (UCInput1) UCInput1->ValidateEntries();
  if (key == "HideFolderList") {
    Toolbar1.toggleFolderList(splitterPosition, splitterMinimum, m_lSplitterPos);
  } else if (key == "GoBack") {
    GoBack();
  } else if (key == "GoForward") {
    GoForward();
  } else if (key == "PreviousForm") {
    sb_MoveForm(false);
  } else if (key == "NextForm") {
    sb_MoveForm(true);
  } else if (key == "Next") {
    if (TreeView1.SelectedItem) sb_GoToNextItem(TreeView1.SelectedItem->Text);
  } else if (key == "EnableRun") {
    Toolbar1.toggleRun();
  }
  syncToolbar();
}

void BrowserCore::Toolbar1_ButtonMenuClick(std::int32_t index) {
  if (index == 1) mnuRun();
}

void BrowserCore::ImageCombo1_Click(std::int32_t position) {
  if (position < 0 || position >= static_cast<std::int32_t>(ImageCombo1.size())) return;
  // One entry is selected at a time, because fn_NodeOfSelectedComboItem finds the choice by this
  // mark.
  for (ComboItem& c : ImageCombo1) c.Selected = false;
  ImageCombo1[static_cast<std::size_t>(position)].Selected = true;
  TreeNode* node = fn_NodeOfSelectedComboItem();
  if (!node) return;
  TreeView1.SelectedItem = node;
  if (hooks.focusTree) hooks.focusTree();
  TreeView1_NodeClick(node);
  syncToolbar();
}

void BrowserCore::GoBack() {
  if (!GoBackEnabled) return;
  // With three entries and position 3, the first step shows entry 2 and the second entry 1, where
  // going back is switched off. Each step enables going forward.
  --m_iHistoryPos;
  showHistoryEntry();
  if (m_iHistoryPos <= 1) GoBackEnabled = false;
  GoForwardEnabled = true;
}

void BrowserCore::GoForward() {
  if (!GoForwardEnabled) return;
  ++m_iHistoryPos;
  showHistoryEntry();
  if (m_iHistoryPos == static_cast<std::int32_t>(m_colHistory.size())) GoForwardEnabled = false;
  GoBackEnabled = true;
}

// --------------------------------------------------------------- navigation

std::int32_t BrowserCore::SelectNode(const std::string& NodeString,
                                     const std::string& ParentString) {
  // Node texts are stored without accelerators, so both arguments are stripped the same way before
  // they are compared. A root cannot be found here, as it has no parent, and the answer is 0
  // whether or not a node was found.
  const std::string nodeText = fn_sStripAccelerators(NodeString);
  const std::string parentText = fn_sStripAccelerators(ParentString);
  for (TreeNode* node : TreeView1.Nodes())
    if (node->Parent() && node->Text == nodeText && node->Parent()->Text == parentText) {
      TreeView1.SelectedItem = node;
      TreeView1_NodeClick(node);
      break;
    }
  return 0;
}

void BrowserCore::sb_GetNodeGroup(const TreeNode& node, std::string& sGroup,
                                  std::int16_t& iTabIndex) const {
  // A form's heading is its own group and a tab takes the text of its heading, so callers can
  // match the group with a form's caption. Streams and results likewise take their parent's text.
  if (!node.Parent() || node.Parent()->Text == kInputData)
    sGroup = node.Text;
  else
    sGroup = node.Parent()->Text;
  std::int16_t form = 0;
  sb_ParseNodeTag(node.Tag, form, iTabIndex);
}

void BrowserCore::sb_SelectComboItem(const TreeNode& node) {
  // The list shows one entry, the node's: of the entries of its tag (a form
  // node shares its tag with its first tab) the one of its text.
  const ComboItem* chosen = nullptr;
  for (const ComboItem& entry : ImageCombo1) {
    if (entry.Tag != node.Tag) continue;
    if (!chosen || (datamodel::trimBlanks(entry.Text) == datamodel::trimBlanks(node.Text) &&
                    datamodel::trimBlanks(chosen->Text) != datamodel::trimBlanks(node.Text)))
      chosen = &entry;
  }
  // Comparing addresses marks one entry at most, even if two are alike; with no entry of the tag,
  // all marks are cleared.
  for (ComboItem& entry : ImageCombo1) entry.Selected = &entry == chosen;
}

TreeNode* BrowserCore::fn_NodeOfSelectedComboItem() const {
  TreeNode* found = nullptr;
  for (const auto& entry : ImageCombo1) {
    if (!entry.Selected) continue;
    // Several nodes can share a tag; the last one in the order of Nodes() is returned.
    for (TreeNode* node : TreeView1.Nodes())
      if (node->Tag == entry.Tag) found = node;
  }
  return found;
}

void BrowserCore::sb_MoveForm(bool bForward) {
  const std::int32_t count = TreeView1.Count();
  if (count == 0) return;
  // One round at most: a tree with no node to stop on changes nothing.
  TreeNode* const start = TreeView1.SelectedItem;
  TreeNode* const startHighlight = TreeView1.DropHighlight;
  for (std::int32_t steps = 0; steps < count; ++steps) {
    // Node numbers start at 1, and a missing selection counts as the root.
    std::int32_t idx = TreeView1.SelectedItem ? TreeView1.SelectedItem->Index() : 1;
    if (bForward) {
      // In a tree of 9 nodes, forward from 9 goes to 2 and backward from 2 goes to 9, so the first
      // root is left out of the round. Backward from 1 gives 0, which becomes 9.
      idx = idx == count ? 2 : idx + 1;
    } else if (idx == 2) {
      idx = count;
    } else {
      idx = idx - 1;
      if (idx <= 0) idx = count;
    }
    // Matters for a tree of one node, where the forward step gives 2.
    if (idx > count) idx = count;
    TreeNode& node = TreeView1.Node(idx);
    // The selection moves at each step, even on nodes that are passed over, because the next step
    // is counted from it.
    TreeView1.SelectedItem = &node;
    TreeView1.DropHighlight = &node;
    if (node.Parent() && !isFormNode(node)) {
      TreeView1_NodeClick(&node);
      return;
    }
  }
  TreeView1.SelectedItem = start;
  TreeView1.DropHighlight = startHighlight;
}

void BrowserCore::sb_GetSelectedFormTab(std::int16_t& iFormIndex, std::int16_t& iTabIndex) {
  TreeNode* selected = TreeView1.SelectedItem;
  // With no selection or the root selected, both arguments keep the values the caller gave them.
  if (!selected || selected->Text == kInputData) return;
  std::string group;
  sb_GetNodeGroup(*selected, group, iTabIndex);
  DBDataSet& ds = fn_GetDataSet();
  // Streams and results end with a form index of -1, although iTabIndex has already been set from
  // the node's tag.
  iFormIndex = -1;
  if (group == kPhysicalProperties || group == kResults) return;
  const std::int32_t n = ds.gxtForms()->Count();
  for (std::int32_t i = 0; i < n; ++i)
    if (formCaption(ds, i) == group) iFormIndex = static_cast<std::int16_t>(i);
}

std::int16_t BrowserCore::SelectedFormIndex() {
  if (!TreeView1.SelectedItem) return -1;
  // These zeros are the answer when the root is selected, whereas no selection at all gives -1.
  std::int16_t form = 0, tab = 0;
  sb_GetSelectedFormTab(form, tab);
  return form;
}

std::int16_t BrowserCore::SelectedTabIndex() {
  if (!TreeView1.SelectedItem) return -1;
  std::int16_t form = 0, tab = 0;
  sb_GetSelectedFormTab(form, tab);
  return tab;
}

void BrowserCore::sb_GetGridSize(DBDataSet& ds, std::int16_t iFormIndex, std::int16_t& nRows,
                                 std::int16_t iRecord) {
  // nRows is left untouched where no rule fits, and examineTab relies on that by passing -1 in.
  if (ds.ProgramName() == "FURN") {
    if (iFormIndex == 2) {
      nRows = 50;
    } else {
      nRows = intValue(170, 2);
      if (nRows < 1) nRows = 1;
    }
  } else if (iRecord > 700) {
    nRows = 20;
  }
}

bool BrowserCore::isShown(const NewItemType& def) { return itemShown(fn_GetDataSet(), def); }

bool BrowserCore::examineTab(std::int16_t form, std::int16_t tab, std::int16_t& iStart,
                             TreeNode& node) {
  DBDataSet& ds = fn_GetDataSet();
  auto info = ds.gxtEachTabInfo()->Item(form, tab);
  auto items = ds.gxtItems();
  // Makes the item current and clicks its node with m_bSelectingItem set, so that sb_ShowForm
  // hands the item to the panel. A plain tab passes row -1, which leaves the sub-index alone.
  auto found = [&](std::int16_t d, std::int16_t row) {
    TreeView1.SelectedItem = &node;
    TreeView1.DropHighlight = &node;
    m_iItemIndex = d;
    if (row >= 0) m_iItemSubIndex = row;
    const FlagSet reset{m_bSelectingItem};
    TreeView1_NodeClick(&node);
    return true;
  };
  const auto record = ds.gxtRecords()->Item(info->iRecordNumber);
  if (isGridTabType(record->iTabType)) {
    std::int16_t nRows;
    if (record->iNumofColumns == 0) {
      // Entries start at row 3, so each count is raised by 3: 4 streams give 7, which means rows 3
      // to 6 and entries 0 to 3.
      nRows = datamodel::add16(ds.NumberOfStreams(), 3);
    } else if (record->iNumofColumns < 0) {
      // A count the program gives no rule for stays unresolved: no entries.
      std::int16_t size = -1;
      sb_GetGridSize(ds, form, size, items->Item(info->iStartItem)->iInpRecNum);
      // An unresolved size gives 3, and the loop over the rows then has nothing to do.
      nRows = size < 0 ? 3 : datamodel::add16(size, 3);
    } else {
      nRows = datamodel::add16(record->iNumofColumns, 3);
    }
    const bool repeats = items->Item(info->iStartItem)->iItemSpecialEdit == 710;
    for (std::int32_t p = info->iStartItem; p <= info->iEndItem; ++p) {
      std::int32_t d = p;
      // From the fourth position on, the first three definitions are used again in turn: with
      // start item 40, position 44 gives 40 + 4 % 3 = 41.
      if (repeats && p - info->iStartItem >= 3) d = info->iStartItem + ((p - info->iStartItem) % 3);
      const auto def = items->Item(static_cast<std::int16_t>(d));
      if (!isShown(*def)) continue;
      for (std::int16_t r = 3; r < nRows; ++r) {
        const auto entry = static_cast<std::int16_t>(r - 3);
        // An entry counts if it lies on a later row of the current item or belongs to an item
        // after iStart. The search thus carries on from its last stop instead of finding it again.
        if ((ds.IsRequiredItem(def->iInpRecNum, def->iItemNumber, entry) ||
             ds.IsErrorItem(def->iInpRecNum, def->iItemNumber, entry)) &&
            ((r > m_iItemSubIndex && d == m_iItemIndex) || d > iStart))
          return found(static_cast<std::int16_t>(d), r);
      }
    }
    // Nothing is left on this tab. iStart belongs to the caller, and clearing it lets the next tab
    // be searched without the old starting item.
    iStart = 0;
    m_iItemSubIndex = 0;
    return false;
  }
  for (std::int32_t p = info->iStartItem; p <= info->iEndItem; ++p) {
    const auto def = items->Item(static_cast<std::int16_t>(p));
    // Each item of a plain tab is tested once, so its position after iStart is enough to carry the
    // search on.
    if (isShown(*def) && (def->iReqStatus >= 100 || def->Error) && p > iStart)
      return found(static_cast<std::int16_t>(p), -1);
  }
  iStart = 0;
  return false;
}

void BrowserCore::sb_GoToNextItem(std::string sStartText) {
  if (TreeView1.Count() == 0) return;
  std::int16_t iStart = m_iItemIndex;
  bool passed = false;
  for (int pass = 0; pass < 2; ++pass) {
    for (TreeNode* node : TreeView1.Nodes()) {
      // passed is not cleared again, so once the start has been met the second pass begins at the
      // first node and covers what lies before the start.
      if (node->Text == sStartText) passed = true;
      if (!passed || node->Text == kInputData || node->HasChildren()) continue;
      std::string group;
      std::int16_t tab = 0;
      sb_GetNodeGroup(*node, group, tab);
      DBDataSet& ds = fn_GetDataSet();
      const std::int32_t n = ds.gxtForms()->Count();
      for (std::int32_t i = 0; i < n; ++i)
        if (formCaption(ds, i) == group &&
            examineTab(static_cast<std::int16_t>(i), tab, iStart, *node))
          return;
    }
    const std::string lastText = TreeView1.Node(TreeView1.Count()).Text;
    if (lastText == sStartText) return;
    // This matters when the start text was not met in the first pass: the second then begins at
    // the text of the last node.
    sStartText = lastText;
  }
}

// ------------------------------------------------------------ finding items

std::int32_t BrowserCore::FindInputItem(std::int16_t RecordNumber, std::int16_t ItemNumber) {
  // Without a data set the answer is -1, the same as for an item that no tab in the tree holds.
  if (!m_objDataSet) return -1;
  for (TreeNode* node : TreeView1.Nodes()) {
    if (node->Text == kInputData || node->HasChildren()) continue;
    std::string group;
    std::int16_t tab = 0;
    sb_GetNodeGroup(*node, group, tab);
    const std::int16_t at = m_objDataSet->FindInputItem(group, tab, RecordNumber, ItemNumber);
    if (at < 0) continue;
    TreeView1.SelectedItem = node;
    // Set before the click, because sb_ShowForm reads the index during it and passes it to the
    // panel.
    m_iItemIndex = at;
    const FlagSet reset{m_bSelectingItem};
    TreeView1_NodeClick(node);
    return at;
  }
  return -1;
}

}  // namespace keld::browser
