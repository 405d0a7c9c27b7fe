// The data browser control offscreen on the example cases: the frame and its
// children, the tree and lists the user sees, the first tab in the panel, a
// click on a tree item, the toolbar, the units list, the stream page, the
// editing of a direct stream's page, the results page with its converter
// (and fakes of it), the data-set events through Database, destruction, and
// the control's pictures.

#include <gtest/gtest.h>

#include <QScrollBar>

#include <QTreeWidgetItemIterator>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/controls/testing/widget_testing.h"
#include "browser/control/data_browser.h"
#include "browser/control/output_page.h"
#include "browser/logic/attach_rules.h"
#include "keld_test_paths.h"
#include "platform/automation.h"
#include "platform/dispatch.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace keld::browser {
namespace data_browser_test {

namespace fs = std::filesystem;

// Records the message boxes, answering OK.
class Boxes {
 public:
  // The prompt captures this, so a Boxes object must stay where it was built for as long as the
  // prompt is installed. The answer is OK to every question, which also decides what the control
  // does with an entry it asks about.
  Boxes() {
    old_ = platform::setPrompt([this](const std::string& text, const std::string&, int) {
      texts.push_back(text);
      return platform::kIdOk;
    });
  }
  // Puts the earlier prompt back, so that no later message box calls into a destroyed object.
  ~Boxes() { platform::setPrompt(old_); }
  std::vector<std::string> texts;

 private:
  platform::Prompt old_;
};

class Browser : public ::testing::Test {
 protected:
  // Builds a fresh control for each test and connects the recorders before anything is attached,
  // so the signals raised by opening a case are recorded too. Tests that count signals clear the
  // vectors first.
  void SetUp() override {
    // The program folder is entered under this key before the control is constructed, so it is in
    // place whichever step reads it.
    auto key = platform::userRegistry().key(platform::RegistryRoot::ClassesRoot,
                                            "Software\\Pellmark\\NORV\\KELD1310\\InstallLoc");
    key.create();
    key.setDefault(KELD_PROGRAM_DIR);
    folder = platform::tempFolder() + "/cases";
    fs::create_directories(folder);
    browser = std::make_unique<DataBrowser>();
    // Answers a reason instead of an engine, so an attached case has HasEngine false and Run stays
    // disabled, whatever is registered on the machine.
    browser->core.createEngine = [](const std::string&) {
      return std::string("No engine in this test.");
    };
    // The signals pass their arguments by non-const reference, so the recorder takes the same
    // types and stores copies. With the browser as context object, the connection ends together
    // with it.
    QObject::connect(browser.get(), &DataBrowser::NodeClick, browser.get(),
                     [this](QString& p, QString& t, qint16& f, qint16& tab) {
                       clicks.push_back({p.toStdString(), t.toStdString(), f, tab});
                     });
    QObject::connect(browser.get(), &DataBrowser::DataChanged, browser.get(),
                     [this](qint16& i) { changes.push_back(i); });
    QObject::connect(browser.get(), &DataBrowser::DataItemCollectionChanged, browser.get(),
                     [this] { ++collections; });
    QObject::connect(browser.get(), &DataBrowser::BrowserEvent, browser.get(),
                     [this](QString& name, QString& params) {
                       events.push_back(name.toStdString() + ": " + params.toStdString());
                     });
  }
  // The browser goes here, not with the fixture's members. The vectors are declared after it and
  // would be destroyed first, yet the control still raises DataChanged(-1) while it dies with a
  // form shown, and the recorder would then write into a dead vector.
  void TearDown() override { browser.reset(); }

  // Tests work on a copy, so that edits, results and listings written beside the case never touch
  // the example itself. Overwriting is allowed because an earlier test may have left a file of the
  // same name, on which copy_file would otherwise throw.
  std::string copyCase(const std::string& source, const std::string& name) {
    const std::string path = folder + "/" + name;
    fs::copy_file(source, path, fs::copy_options::overwrite_existing);
    return path;
  }
  // The file name must be set before Attach, which loads it. The control is then given a fixed
  // size, shown and allowed to handle its pending events, so that item rectangles and visibility
  // can be relied on afterwards.
  void open(const std::string& source, const std::string& name = "aircooler.KDI") {
    browser->InputFilename(QString::fromStdString(copyCase(source, name)));
    browser->Attach();
    browser->resize(900, 560);
    browser->show();
    QApplication::processEvents();
  }
  // Searches at every depth, where findItems alone would look at the top level only. Answers the
  // first match when a caption occurs more than once and null when there is none, so callers check
  // before use.
  QTreeWidgetItem* item(const std::string& text) const {
    const auto found = browser->TreeView1->findItems(QString::fromStdString(text),
                                                     Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }
  // The item is scrolled into view first, since an item out of view has no usable rectangle. The
  // point is in viewport coordinates, so clicks must go to TreeView1->viewport(), not to the tree
  // widget.
  QPoint centreOf(QTreeWidgetItem* it) const {
    browser->TreeView1->scrollToItem(it);
    return browser->TreeView1->visualItemRect(it).center();
  }

  struct Click {
    std::string program, tab;
    qint16 form, tabIndex;
  };
  Boxes boxes;
  std::string folder;
  std::unique_ptr<DataBrowser> browser;
  std::vector<Click> clicks;
  std::vector<qint16> changes;
  std::vector<std::string> events;
  int collections = 0;
};

// Covers the state before any case is loaded: the children exist, the toolbar is complete, and the
// commands that need a case are disabled.
TEST_F(Browser, HasItsChildrenAndTheToolbarBeforeAttaching) {
  for (const char* name : {"OcxContainer", "Picture2", "VScroll1", "HScroll1", "PicPreview",
                           "Picture1", "Combo1", "NORVSplitter1", "TreeView1", "WebBrowser1",
                           "UCInput1", "NORVThermo1", "Toolbar1", "ImageCombo1", "StatusBar1"})
    EXPECT_NE(browser->findChild<QWidget*>(name), nullptr) << name;
  // 18 buttons: each keyed one followed by a separator, EnableRun at 17.
  const char* keys[] = {"UpOneLevel", "HideFolderList", "EnableNumericalConversion", "GoBack",
                        "GoForward", "PreviousForm", "NextForm", "Next"};
  // Positions count from 1, keyed buttons on the odd ones and separators on the even ones: k = 0
  // gives button 1 and separator 2, k = 7 gives 15 and 16. That leaves 17 for EnableRun and 18 for
  // its separator.
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(browser->toolbarAction(2 * k + 1)->objectName().toStdString(), keys[k]);
    EXPECT_TRUE(browser->toolbarAction(2 * k + 2)->isSeparator());
    EXPECT_FALSE(browser->toolbarAction(2 * k + 1)->icon().isNull()) << keys[k];
  }
  // Button 11 is k = 5, PreviousForm: the tooltip says "Tab" although the key says "Form".
  EXPECT_EQ(browser->toolbarAction(11)->toolTip(), "Previous Tab");
  EXPECT_EQ(browser->toolbarAction(3)->toolTip(), "Hide Folder List");
  QAction* run = browser->toolbarAction(17);
  EXPECT_EQ(run->objectName(), "EnableRun");
  EXPECT_FALSE(run->isVisible());
  EXPECT_FALSE(run->isEnabled());
  EXPECT_FALSE(browser->toolbarAction(18)->isVisible());
  EXPECT_FALSE(browser->toolbarAction(7)->isEnabled());  // GoBack
  EXPECT_FALSE(browser->toolbarAction(9)->isEnabled());  // GoForward
  for (QAction* entry : browser->runMenu()->actions()) EXPECT_FALSE(entry->isEnabled());

  // The members that do nothing, and those that read nothing.
  EXPECT_FALSE(browser->Attach2(nullptr, nullptr));
  QObject dummy;
  browser->Controls(&dummy);
  browser->Container(&dummy);
  EXPECT_EQ(browser->Controls(), nullptr);
  EXPECT_EQ(browser->Container(), nullptr);
  EXPECT_EQ(browser->ATVBrowser(), nullptr);
  EXPECT_EQ(browser->property("Controls").value<QObject*>(), nullptr);
  browser->UnloadControl();
  browser->CheckOnForeignDataChanged();
  browser->ShowWhatsThisHelp(true);
  EXPECT_EQ(browser->core.TreeView1.Count(), 0);
  // The unit set is not simply the position plus one: position 3 gives set 4, but positions 4 and
  // 6 give 0 and position 5 gives 6.
  const std::int16_t sets[] = {1, 2, 3, 4, 0, 6, 0};
  for (int p = 0; p < 7; ++p) EXPECT_EQ(DataBrowser::unitSetOfPosition(p), sets[p]) << p;
  // The colours pass to the panel, in BGR.
  EXPECT_EQ(browser->RequiredItemColour(), 0x800000);
  // Goes through the Qt property system by name, as a host without the C++ type would, and must
  // still reach the panel.
  browser->setProperty("ErrorItemColour", 0x0000C0);
  EXPECT_EQ(browser->UCInput1->ErrorColour, 0x0000C0);
  browser->WindowHandle(77);
  EXPECT_EQ(browser->UCInput1->HostWindowHandle, 77);
}

TEST_F(Browser, ShowsTheExampleCaseAsATreeWithItsFirstTab) {
  open(KELD_EXAMPLE_CASE);
  // The streamed message is evaluated only when the assertion fails, so front() is never called on
  // an empty vector.
  ASSERT_TRUE(boxes.texts.empty()) << boxes.texts.front();
  // The engine could not be created: the tree is built, Run stays disabled.
  EXPECT_FALSE(browser->core.HasEngine);
  EXPECT_TRUE(browser->toolbarAction(17)->isVisible());
  EXPECT_FALSE(browser->toolbarAction(17)->isEnabled());
  // What the user sees is what the logic holds: every node, in order, with
  // its picture.
  std::vector<std::string> seen, held;
  // Walks the logic's nodes and looks up the widget item of each one. Comparing the parents as
  // well proves the nesting, which equal lists of captions alone would not.
  for (TreeNode* n : browser->core.TreeView1.Nodes()) {
    held.push_back(n->Text);
    QTreeWidgetItem* it = browser->itemOf(n);
    ASSERT_NE(it, nullptr);
    seen.push_back(it->text(0).toStdString());
    EXPECT_EQ(it->parent(), n->Parent() ? browser->itemOf(n->Parent()) : nullptr);
    // Only a node whose picture is kNothing may be without an icon.
    EXPECT_FALSE(it->icon(0).isNull() && n->Image != kNothing) << n->Text;
  }
  EXPECT_EQ(seen, held);
  // Guards the comparison above, which two nearly empty lists would also pass.
  ASSERT_GT(held.size(), 4u);
  // Every name whole: the column holds the widest, and the pane scrolls
  // across where its width does not.
  browser->show();
  QApplication::processEvents();
  QTreeWidget* tree = browser->TreeView1;
  // Collapsed branches have no item rectangles, so everything is opened before the widths are
  // measured.
  tree->expandAll();
  QApplication::processEvents();
  int widest = 0;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    const QRect r = tree->visualItemRect(*it);
    // The left edge is relative to the viewport and already holds the indentation; adding the
    // scroll value makes it independent of scrolling. An item indented by 40 with a 16-pixel icon
    // and a text of 90 needs 146, whether its left edge reads 40 unscrolled or 10 after scrolling
    // by 30.
    const int need = tree->fontMetrics().horizontalAdvance((*it)->text(0)) +
                     tree->iconSize().width() + r.left() + tree->horizontalScrollBar()->value();
    widest = std::max(widest, need);
  }
  EXPECT_GE(tree->columnWidth(0), widest) << "a name cut at the column's edge";
  if (widest > tree->viewport()->width()) {
    EXPECT_TRUE(tree->horizontalScrollBar()->isVisible()) << "the pane scrolls across";
  }
  EXPECT_EQ(held.front(), "Input Data");
  EXPECT_NE(item("Physical Properties"), nullptr);
  EXPECT_EQ(item("Results"), nullptr);  // no results file beside the copy
  for (const std::string& t : seen) EXPECT_EQ(t.find('&'), std::string::npos) << t;
  // An item no tab shows, or a number outside every table, finds nothing
  // and changes nothing.
  TreeNode* selected = browser->core.TreeView1.SelectedItem;
  // Each pair must answer -1 and leave the selection alone, so a host can probe for an item
  // without moving the user's view.
  for (auto [r, i] : {std::pair<qint16, qint16>{-1, -1}, {32767, 32767}, {999, 1}}) {
    EXPECT_EQ(browser->FindInputItem(r, i), -1);
    EXPECT_EQ(browser->core.TreeView1.SelectedItem, selected);
  }
  // The selection list mirrors the tree.
  EXPECT_EQ(browser->ImageCombo1->count(), static_cast<int>(browser->core.ImageCombo1.size()));

  // The first tab is on view, its editors showing the data set's values.
  const TabView& tab = browser->UCInput1->shownTab();
  ASSERT_TRUE(tab.valid);
  EXPECT_TRUE(browser->UCInput1->isVisible());
  EXPECT_FALSE(browser->WebBrowser1->isVisible());
  auto& ds = *browser->core.m_objDataSet;
  // A grid tab does not have one editor per item, so the pairwise comparison applies to the other
  // tabs only. There, editors(), labels() and tab.items run in parallel and share one index.
  if (!tab.grid) {
    ASSERT_EQ(browser->UCInput1->editors().size(), tab.items.size());
    ASSERT_FALSE(tab.items.empty());
    for (std::size_t i = 0; i < tab.items.size(); ++i) {
      const std::string value = itemText(ds, tab.items[i], 0);
      QWidget* e = browser->UCInput1->editors()[i];
      if (auto* line = qobject_cast<QLineEdit*>(e)) {
        EXPECT_EQ(line->text().toStdString(), value);
      } else if (auto* list = qobject_cast<QComboBox*>(e)) {
        EXPECT_EQ(list->currentText().toStdString(), value);
      } else if (auto* box = qobject_cast<QCheckBox*>(e)) {
        // A check box stands for the text "1" when ticked; any other value must show as unticked.
        EXPECT_EQ(box->isChecked(), value == "1");
      }
      EXPECT_EQ(browser->UCInput1->labels()[i]->text().toStdString(), tab.items[i].label);
    }
  }
  // The units list holds the unit sets and shows the case's.
  EXPECT_GT(browser->Combo1->count(), 0);
  EXPECT_EQ(browser->Combo1->currentText().toStdString(), tab.unitsText);
  // The status bar: input and result panels with their pictures.
  EXPECT_EQ(browser->statusPanel(3)->toolTip(), "Unmatch");
  EXPECT_EQ(browser->statusPanel(4)->toolTip(), "No Results");
  EXPECT_FALSE(browser->statusPanel(3)->pixmap().isNull());
  const QString input = browser->statusPanel(2)->toolTip();
  EXPECT_TRUE(input == "Input complete" || input == "Input incomplete") << input.toStdString();
}

TEST_F(Browser, AClickOnATabItemShowsItsFormAndTellsTheHost) {
  open(KELD_EVERY_RECORD_CASE, "every_record.KDI");
  // The second form's first tab.
  TreeNode* target = nullptr;
  // A tab is a leaf at the third depth: its parent is a form and its grandparent is the input
  // root. Leaves below the first form are skipped because the first tab is already on view, and a
  // click there would not prove a change of form.
  for (TreeNode* n : browser->core.TreeView1.Nodes())
    if (!n->HasChildren() && n->Parent() && n->Parent()->Parent() &&
        n->Parent() != browser->core.TreeView1.Roots().front()->Children().front())
      if (!target && n->Parent()->Parent()->Text == kInputData) target = n;
  ASSERT_NE(target, nullptr);
  // Opening the case may already have recorded clicks; from here on the last one belongs to the
  // mouse click.
  clicks.clear();
  QTest::mouseClick(browser->TreeView1->viewport(), Qt::LeftButton, {}, centreOf(browser->itemOf(target)));
  ASSERT_FALSE(clicks.empty());
  EXPECT_EQ(clicks.back().program, "KELD");
  EXPECT_EQ(clicks.back().tab, target->Text);
  std::int16_t form = 0, tab = 0;
  // The tag of a node carries its form and tab numbers. Parsing it gives the expected values
  // without tying the test to the order of forms in the case.
  BrowserCore::sb_ParseNodeTag(target->Tag, form, tab);
  EXPECT_EQ(clicks.back().form, form);
  EXPECT_EQ(browser->SelectedFormIndex(), form);
  EXPECT_EQ(browser->SelectedTabIndex(), tab);
  // QIcon has no equality operator, so the icons are compared as rendered 16-pixel images.
  EXPECT_EQ(browser->itemOf(target)->icon(0).pixmap(16).toImage(),
            browser->imgTreeView.Item(target->Image).pixmap(16).toImage());
  EXPECT_TRUE(browser->toolbarAction(7)->isEnabled());  // GoBack: two visits
  EXPECT_GE(collections, 1);
  EXPECT_TRUE(events.empty());

  // The Down key moves to the next node and shows it.
  TreeNode* next = nullptr;
  {
    // Finds the node that follows the target in tree order. The loop stops one short of the end,
    // so a target in last place leaves next null and the key check is skipped.
    const auto nodes = browser->core.TreeView1.Nodes();
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
      if (nodes[i] == target) next = nodes[i + 1];
  }
  // A following node with children is a form or a root rather than a tab, and the expected click
  // carries a tab's caption, so only leaves are tried.
  if (next && !next->HasChildren()) {
    clicks.clear();
    browser->TreeView1->setFocus();
    QTest::keyClick(browser->TreeView1, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(browser->core.TreeView1.SelectedItem, next);
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.back().tab, next->Text);
    QTest::keyClick(browser->TreeView1, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(browser->core.TreeView1.SelectedItem, target);
  }

  // Go back through the toolbar shows the first tab again.
  QTest::mouseClick(browser->Toolbar1->widgetForAction(browser->toolbarAction(7)), Qt::LeftButton);
  EXPECT_NE(browser->core.TreeView1.SelectedItem, target);
  EXPECT_TRUE(browser->toolbarAction(9)->isEnabled());

  // A typed value reaches the data set and the host hears of it.
  const TabView& shown = browser->UCInput1->shownTab();
  // Looks for the first line editor whose item has a record of 100 or more and data type 4, since
  // "Cooler" has to be a value the item accepts. One such item is enough, and the loop ends after
  // it.
  for (std::size_t i = 0; i < browser->UCInput1->editors().size(); ++i) {
    auto* line = qobject_cast<QLineEdit*>(browser->UCInput1->editors()[i]);
    if (!line || shown.items[i].record < 100) continue;
    const auto def = browser->core.m_objDataSet->gxtItems()->Item(shown.items[i].position);
    if (def->iDataType != 4) continue;
    changes.clear();
    line->setFocus();
    // The old text is selected so that typing replaces it instead of adding to it.
    line->selectAll();
    QTest::keyClicks(line, "Cooler");
    // Typing alone is not relied on to store the value; ValidateControls takes over the editor's
    // text. Exactly one DataChanged must follow, carrying the item's position.
    browser->ValidateControls();
    EXPECT_EQ(itemText(*browser->core.m_objDataSet, shown.items[i], 0), "Cooler");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], shown.items[i].position);
    break;
  }
}

TEST_F(Browser, FolderListToggleRestoresTheSplitter) {
  open(KELD_EXAMPLE_CASE);
  // The position before hiding is the one the second click must bring back, so it is read after
  // the layout has settled in open().
  const std::int32_t before = browser->splitterPosition();
  browser->Toolbar1_ButtonClick("HideFolderList");
  EXPECT_EQ(browser->splitterPosition(), browser->splitterMinimum());
  EXPECT_EQ(browser->toolbarAction(3)->toolTip(), "Show Folder List");
  browser->Toolbar1_ButtonClick("HideFolderList");
  EXPECT_EQ(browser->splitterPosition(), before);
  EXPECT_EQ(browser->toolbarAction(3)->toolTip(), "Hide Folder List");
  // Dragging the splitter to its minimum names the button "Show".
  browser->splitterPosition(browser->splitterMinimum());
  EXPECT_EQ(browser->toolbarAction(3)->toolTip(), "Show Folder List");
  // Two run-enable clicks give the first picture and entries back.
  const QImage first = browser->toolbarAction(17)->icon().pixmap(16).toImage();
  browser->Toolbar1_ButtonClick("EnableRun");
  for (QAction* entry : browser->runMenu()->actions()) EXPECT_TRUE(entry->isEnabled());
  browser->Toolbar1_ButtonClick("EnableRun");
  for (QAction* entry : browser->runMenu()->actions()) EXPECT_FALSE(entry->isEnabled());
  EXPECT_EQ(browser->toolbarAction(17)->icon().pixmap(16).toImage(), first);
}

TEST_F(Browser, UnitSetChoiceConvertsTheCaseAndTheStreamPageShowsTheStream) {
  open(KELD_EXAMPLE_CASE);
  ASSERT_GT(browser->Combo1->count(), 2);
  ASSERT_EQ(browser->Combo1->currentIndex(), 0);
  std::vector<qint16> offered;
  QObject::connect(browser.get(), &DataBrowser::UnitsConversion,
                   [&](qint16& units, bool&, bool&) { offered.push_back(units); });
  browser->Combo1->setCurrentIndex(1);
  // Setting the index from code does not emit activated, as a user's choice does, so the handler
  // is called directly. The single entry in offered shows that the conversion was raised once.
  browser->Combo1_Click(1);
  EXPECT_TRUE(boxes.texts.empty());
  ASSERT_EQ(offered.size(), 1u);
  // The event carries the list position, 1, whereas the data set below holds unit set 2:
  // unitSetOfPosition(1) is 2.
  EXPECT_EQ(offered[0], 1);
  EXPECT_EQ(browser->Combo1->currentIndex(), 1);
  EXPECT_EQ(browser->core.m_objDataSet->UnitsCurrentBlocks(0, 2), 2) << "British";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is restored";

  // The stream node carries the stream's name once the view is loaded.
  QTreeWidgetItem* stream = item("LEAN GLYCOL");
  ASSERT_NE(stream, nullptr);
  QTest::mouseClick(browser->TreeView1->viewport(), Qt::LeftButton, {}, centreOf(stream));
  EXPECT_TRUE(browser->NORVThermo1->isVisible());
  EXPECT_FALSE(browser->UCInput1->isVisible());
  auto* name = browser->NORVThermo1->findChild<QLabel*>("lblStreamName");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "LEAN GLYCOL");
  EXPECT_TRUE(browser->core.m_bPropertiesLoaded);
  ASSERT_EQ(browser->NORVThermo1->grid()->rowCount(), 2)
      << "the levels of the inlet and outlet pressures, without points";
  EXPECT_EQ(browser->m_UnitSystem.UnitsSet(), 2);
  // Converts the shown text back instead of comparing strings. 5 bar is about 72.52 psia, and as
  // the cell holds rounded text, the result may be off by up to 5 Pa from 5.0e5.
  const std::optional<double> pressure = browser->m_UnitSystem.ToInternal(
      browser->NORVThermo1->grid()->item(0, thermo::kPagePressureColumn)->text().toDouble(), 12, -1);
  ASSERT_TRUE(pressure);
  EXPECT_NEAR(*pressure, 5.0e5, 5.0) << "5 bar, shown in psia";
  EXPECT_FALSE(browser->NORVThermo1->PageFlag());
  // The tab focus leaves a stream page alone.
  EXPECT_EQ(browser->SetTabFocus(), 0);
}

TEST_F(Browser, SelectionListChoiceAndHiddenPanel) {
  open(KELD_EXAMPLE_CASE);
  // Choosing an entry of the selection list shows its node.
  int entry = -1;
  // Blanks around the caption are ignored in the comparison. Without a break, the last entry of
  // that name is taken when there are several.
  for (int i = 0; i < browser->ImageCombo1->count(); ++i)
    if (browser->ImageCombo1->itemText(i).trimmed() == "Geometry") entry = i;
  ASSERT_GE(entry, 0);
  clicks.clear();
  browser->ImageCombo1->setCurrentIndex(entry);
  // setCurrentIndex does not emit activated, so the signal a user's choice would send is emitted
  // by hand.
  emit browser->ImageCombo1->activated(entry);
  ASSERT_NE(browser->core.TreeView1.SelectedItem, nullptr);
  EXPECT_NE(browser->core.TreeView1.SelectedItem->Text, "Run");
  EXPECT_FALSE(clicks.empty());
  // Hiding the panel still sizes it to the view area.
  browser->InputControlsVisible(false);
  EXPECT_FALSE(browser->InputControlsVisible());
  // The panel must follow the view area even while hidden; otherwise it would come back with an
  // outdated size.
  EXPECT_EQ(browser->UCInput1->size(), browser->OcxContainer->size());
  browser->InputControlsVisible(true);
  EXPECT_TRUE(browser->InputControlsVisible());
}

TEST_F(Browser, RefreshRePointsThePanelOnceWithoutDataChanged) {
  open(KELD_EXAMPLE_CASE);
  // Both recorders are emptied, so the counts below come from Refresh alone: one collection change
  // and no DataChanged.
  collections = 0;
  changes.clear();
  EXPECT_EQ(browser->Refresh(), 0);
  EXPECT_EQ(collections, 1);
  EXPECT_TRUE(changes.empty());
  EXPECT_NE(browser->DataItemCollection(), nullptr);
  // The panel must point at the browser's own collection and not at one left over from before the
  // refresh.
  EXPECT_EQ(browser->UCInput1->ItemCollection(), browser->DataItemCollection());
}

TEST_F(Browser, DestructionWithAFormShownRaisesOneDataChanged) {
  open(KELD_EXAMPLE_CASE);
  changes.clear();
  // The recorder is still connected while the destructor runs, so the last DataChanged arrives and
  // -1 is recorded. TearDown then resets an empty pointer, which does nothing.
  browser.reset();
  EXPECT_EQ(changes, std::vector<qint16>{-1});

  // A control that shows no form raises none.
  auto bare = std::make_unique<DataBrowser>();
  int raised = 0;
  QObject::connect(bare.get(), &DataBrowser::DataChanged, [&](qint16&) { ++raised; });
  bare.reset();
  EXPECT_EQ(raised, 0);
}

TEST_F(Browser, DatabaseConnectsTheDataSetsStatusEvents) {
  open(KELD_EXAMPLE_CASE);
  auto ds = browser->core.m_objDataSet;
  browser->Database(ds);
  // A required status of 100 on an item of the first tab turns its leaf to
  // "Error" and the input panel to "Input incomplete".
  const TabView& tab = browser->UCInput1->shownTab();
  ASSERT_FALSE(tab.items.empty());
  // The item is taken from the tab on view, so the leaf expected to change is the selected node
  // and no search is needed.
  std::int16_t record = tab.items[0].record, itemNo = tab.items[0].item, zero = 0, status = 100;
  std::int16_t i1 = 0, i2 = 0;
  // Raised by hand on the data set, so what is tested is the path from its event to the tree and
  // the status bar, not how the status was worked out.
  ds->RequiredStatusChanged.raise(record, itemNo, zero, i1, i2, status);
  TreeNode* leaf = browser->core.TreeView1.SelectedItem;
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->Image, kError);
  EXPECT_EQ(browser->statusPanel(2)->toolTip(), "Input incomplete");
  EXPECT_EQ(browser->itemOf(leaf)->icon(0).pixmap(16).toImage(),
            browser->imgTreeView.Item(kError).pixmap(16).toImage());
  // Handed in as nothing, the events are gone.
  browser->Database(nullptr);
  EXPECT_EQ(browser->core.m_objDataSet, nullptr);
}

TEST_F(Browser, RunFromTheToolbarMenuShowsMatchingResults) {
  // The engine comes from the registry here, so its library must be registered before a browser
  // attaches. canonical makes the path absolute and independent of the working directory, and
  // throws when the library does not exist.
  ASSERT_EQ(platform::registerServerLibrary(fs::canonical(KELD_SERVER_LIBRARY).string()),
            platform::S_OK);
  browser->core.createEngine = nullptr;
  // The stub that refuses an engine was set on the fixture's browser, so a newly built one is used
  // to get the normal creation.
  browser.reset();
  browser = std::make_unique<DataBrowser>();  // with the engine of the registry
  open(KELD_EXAMPLE_CASE);
  ASSERT_TRUE(browser->core.HasEngine) << browser->core.EngineProblem;
  QAction* run = browser->toolbarAction(17);
  EXPECT_TRUE(run->isVisible());
  EXPECT_TRUE(run->isEnabled());
  QAction* entry = browser->runMenu()->actions().at(0);
  EXPECT_EQ(entry->text(), "Run");
  EXPECT_FALSE(entry->isEnabled());
  // The host's engine reads back; the run uses the attached one.
  platform::Ref<engine::server::IEngineRun> attached = browser->core.m_objEngine;
  browser->Engine(attached);
  EXPECT_EQ(browser->Engine().get(), attached.get());
  // Clearing the host's engine must leave the attached one alone: the run triggered below still
  // needs it.
  browser->Engine(nullptr);
  EXPECT_EQ(browser->Engine().get(), nullptr);
  // Run is a two-step command: the button only enables the menu entries, and the entry then starts
  // the engine.
  run->trigger();  // the run-enable toggle
  ASSERT_TRUE(entry->isEnabled());
  entry->trigger();
  std::error_code ec;
  EXPECT_GT(fs::file_size(folder + "/aircooler.KDF", ec), 1000u) << ec.message();
  EXPECT_EQ(browser->statusPanel(3)->toolTip(), "Match");
  EXPECT_EQ(browser->statusPanel(4)->toolTip(), "Results");
  EXPECT_EQ(browser->statusPanel(4)->pixmap().toImage(),
            browser->ImageList2.Item("Results").pixmap(16, 16).toImage());
  // The "Update" entry does nothing.
  browser->runMenu()->actions().at(1)->trigger();
  EXPECT_EQ(browser->statusPanel(3)->toolTip(), "Match");
  EXPECT_TRUE(events.empty());
}

TEST_F(Browser, AFailingHandlerRaisesBrowserEventError) {
  open(KELD_EXAMPLE_CASE);
  // F1 with a current form the data set's tab table does not hold.
  browser->core.m_iFormIndex = 900;
  browser->TreeView1_KeyDown(112);
  ASSERT_EQ(events.size(), 1u);
  // rfind with position 0 matches at the start only, so this tests a prefix. The recorder joins
  // the event's name and parameters with a colon, which makes "Error" the name and the rest the
  // reason.
  EXPECT_EQ(events[0].rfind("Error: ", 0), 0u) << events[0];
  EXPECT_NE(events[0].find("out of range"), std::string::npos) << events[0];
  // The control goes on: the next click works.
  events.clear();
  browser->core.m_iFormIndex = 0;
  browser->TreeView1_KeyDown(112);
  EXPECT_TRUE(events.empty());
}

// ----------------------------------------------------------- results page

// A converter of the test: answers a fixed text from Convert, and fails
// Show when asked to.
class FakeConverter final : public platform::Object,
                            public platform::DispatchImpl<FakeConverter> {
 public:
  // The control creates the converter through the class factory, so a test never holds the
  // instance. Static members let it set the answers and read the count from outside; they outlive
  // a single object and must be set again for each case.
  static inline std::string answer;
  static inline bool convertFails = false, showFails = false;
  static inline int shows = 0;
  // Built on the first call and shared by all instances. The handlers capture nothing, as the
  // state they use is static.
  static const platform::DispatchTable<FakeConverter>& dispatchTable() {
    static const platform::DispatchTable<FakeConverter> table = [] {
      platform::DispatchTable<FakeConverter> t;
      // Accepts the work folder and ignores it: the fake writes no page.
      t.setter("WorkFolder", [](FakeConverter&, std::span<platform::Variant>, platform::Variant&) {
        return platform::S_OK;
      });
      t.method("Convert", [](FakeConverter&, std::span<platform::Variant>, platform::Variant& r) {
        // Fails before the result is touched, so the caller gets no text along with the failure.
        if (convertFails) return platform::E_FAIL;
        r = answer;
        return platform::S_OK;
      }, 1);
      t.method("Show", [](FakeConverter&, std::span<platform::Variant>, platform::Variant&) {
        // Counts before answering, so a Show that fails is counted as well; the case where both
        // calls fail expects one Show.
        ++shows;
        return showFails ? platform::E_FAIL : platform::S_OK;
      }, 1);
      return t;
    }();
    return table;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }
};

class FakeConverterInPlace {
 public:
  // Must run after a browser exists. Creating the control registers the real converter, which is
  // revoked here first so that the fake can take its place under the same identifier.
  FakeConverterInPlace() {
    platform::revokeClassObject(kOutputPageClsid);
    auto factory = platform::makeRef<platform::StandardClassFactory, platform::ClassFactory>(
        &platform::createInstanceOf<FakeConverter>, static_cast<platform::ModuleLockCount*>(nullptr));
    platform::registerClassObject(kOutputPageClsid, factory);
    FakeConverter::shows = 0;
  }
  // The fake has to be revoked before registerOutputPage is called, because that keeps a class
  // already registered and the fake would stay on for later tests.
  ~FakeConverterInPlace() {
    platform::revokeClassObject(kOutputPageClsid);
    registerOutputPage();
  }
};

TEST_F(Browser, ResultsPageShowsTheListingThroughTheConverter) {
  // A folder and file name with a blank and "#": the page's address is a
  // local-file URL, not a text joined to "file://".
  folder += "/run #1";
  fs::create_directories(folder);
  open(KELD_EXAMPLE_CASE, "air cooler#2.KDI");
  // Only the extension changes from KDI to KDL; the blank and the "#" in the name must survive.
  const std::string listing = listingPathOf(browser->core.m_sInputFilename);
  EXPECT_EQ(listing, folder + "/air cooler#2.KDL");
  // The stream is a temporary, so the file is written out and closed at the end of the statement,
  // before the page is asked for. The 1 in the first column starts a new page, and the characters
  // after "one" are those HTML must have escaped.
  std::ofstream(listing, std::ios::binary) << "1 KELD page one <&>\n line\n1 page two\n";
  browser->WebBrowser1->show();
  browser->sb_ShowOutputPage();
  ASSERT_TRUE(boxes.texts.empty()) << boxes.texts.front();
  const QUrl source = browser->WebBrowser1->source();
  ASSERT_TRUE(source.isLocalFile()) << source.toString().toStdString();
  const std::string page = source.toLocalFile().toStdString();
  // The page belongs in the work folder, not beside the listing.
  EXPECT_EQ(fs::path(page).parent_path(), fs::path(browser->core.WorkFolder()));
  std::ifstream in(page);
  const std::string html((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(html.find("page one &lt;&amp;&gt;"), std::string::npos);
  EXPECT_NE(browser->WebBrowser1->toPlainText().indexOf("page two"), -1);

  // No listing: Convert fails, Show fails, the user is told.
  fs::remove(listing);
  browser->sb_ShowOutputPage();
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "Failed to show full results");
}

TEST_F(Browser, FakeConvertersAnsweringNothingAFolderOrFailing) {
  open(KELD_EXAMPLE_CASE);
  // Placed after the browser has been built and the case opened, and removed again when the test
  // ends, even if an assertion leaves it early.
  FakeConverterInPlace fake;
  browser->WebBrowser1->setHtml("<p>before</p>");
  // Taken back from the widget as plain text, so that the comparison in each case is between two
  // texts read in the same way.
  const QString before = browser->WebBrowser1->toPlainText();
  struct Case {
    std::string answer;
    bool convertFails, showFails;
    int boxes, shows;
  };
  // Show is the fallback for every outcome except a successful empty answer. An answer that is not
  // a page file counts like a failed Convert: one Show and no box. The box appears only when Show
  // fails too, as in the last case.
  const Case cases[] = {
      {"", false, false, 0, 0},                        // no page: the view keeps what it showed
      {folder, false, false, 0, 1},                    // a folder: handed to Show
      {std::string(1 << 20, 'x'), false, false, 0, 1}, // 1 MB of text: handed to Show
      {"", true, false, 0, 1},                         // Convert fails, Show works
      {"", true, true, 1, 1},                          // both fail: the box
  };
  for (const Case& c : cases) {
    // Cut to 40 characters, since one of the answers is a megabyte long.
    SCOPED_TRACE(c.answer.substr(0, 40));
    boxes.texts.clear();
    FakeConverter::answer = c.answer;
    FakeConverter::convertFails = c.convertFails;
    FakeConverter::showFails = c.showFails;
    FakeConverter::shows = 0;
    browser->sb_ShowOutputPage();
    EXPECT_EQ(static_cast<int>(boxes.texts.size()), c.boxes);
    EXPECT_EQ(FakeConverter::shows, c.shows);
    // No case yields a page, so the view must keep its old text in all of them.
    EXPECT_EQ(browser->WebBrowser1->toPlainText(), before);
  }
}


// ------------------------------------------------------------- stream page

// The grid's row of a level and point of the shown stream.
int rowOfPoint(const NORVThermo& thermo, std::int32_t level, std::int32_t point) {
  for (int r = 0; r < thermo.page().RowCount(); ++r)
    if (thermo.page().LevelOf(r) == level && thermo.page().PointOf(r) == point) return r;
  return -1;
}

// Types a text into a grid cell as a user does: the cell's editor opened,
// the text typed, Return.
void typeIntoCell(QTableWidget* grid, int row, int column, const QString& text) {
  grid->setCurrentCell(row, column);
  grid->editItem(grid->item(row, column));
  QLineEdit* editor = nullptr;
  // A closed editor can exist for a while until it is deleted, so the visible one is the one just
  // opened.
  for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
    if (e->isVisible()) editor = e;
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  // The grid takes the editor's text on its next turn of the event loop.
  QApplication::processEvents();
  // processEvents does not reliably carry out deleteLater, so the deferred deletions are sent
  // explicitly. The finished editor is then gone before the next call searches for one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Browser, TheStreamPageOfADirectStreamIsEditedAndKept) {
  open(KELD_GLYCOL_DIRECT_CASE, "glycol_direct.KDI");
  std::vector<qint32> helps;
  QObject::connect(browser.get(), &DataBrowser::Help, [&](qint32& h) { helps.push_back(h); });
  QTreeWidgetItem* stream = item("LEAN GLYCOL");
  ASSERT_NE(stream, nullptr);
  QTest::mouseClick(browser->TreeView1->viewport(), Qt::LeftButton, {}, centreOf(stream));
  NORVThermo& thermo = *browser->NORVThermo1;
  ASSERT_TRUE(thermo.isVisible());
  EXPECT_EQ(thermo.sourceLabel()->text(), "Data source: <Direct Input>");
  EXPECT_EQ(thermo.rangeLabel()->text(), "Temperature range: 40 to 100 °C");
  QTableWidget* grid = thermo.grid();
  ASSERT_EQ(grid->rowCount(), 12) << "two levels of six points";
  // Looked up by level and point instead of a fixed number, so the test does not depend on how the
  // page orders its rows.
  const int row = rowOfPoint(thermo, 2, 3);
  ASSERT_GE(row, 0);
  EXPECT_EQ(grid->item(row, thermo::kPagePressureColumn)->text(), "4");
  EXPECT_EQ(grid->item(row, 3)->text(), "1085.3");
  EXPECT_FALSE(grid->item(row, thermo::kPageLevelColumn)->flags() & Qt::ItemIsEditable);

  // A density typed at level 2, row 3; a point added to level 2.
  typeIntoCell(grid, row, 3, "1090.5");
  // Streams count from 1. The reference reads the page's own collection, so the edits below can be
  // checked where they are stored and not only in the grid.
  const datamodel::ThermoStream& s = *thermo.Streams().Item(1);
  EXPECT_TRUE(s.Changed());
  // Grid column 3 is property 1 of a point, the density.
  EXPECT_DOUBLE_EQ(*s.Levels().Item(2)->Points().Item(3)->Value(1), 1090.5);
  EXPECT_EQ(grid->item(row, 3)->text(), "1090.5");
  // The current cell decides which level gets the new point, so it is put back on level 2. That
  // level grows from six points to seven and the grid from 12 rows to 13.
  grid->setCurrentCell(row, 3);
  QTest::mouseClick(thermo.addPointButton(), Qt::LeftButton);
  EXPECT_EQ(grid->rowCount(), 13);
  EXPECT_EQ(s.Levels().Item(2)->Points().Count(), 7);
  const int added = rowOfPoint(thermo, 2, 7);
  EXPECT_EQ(grid->currentRow(), added);
  typeIntoCell(grid, added, thermo::kPageTemperatureColumn, "130");
  // The page shows °C and the stream stores kelvin: 130 + 273.15 = 403.15.
  EXPECT_NEAR(s.Levels().Item(2)->Points().Item(7)->Temperature(), 403.15, 1e-4);

  // An entry that is not a number stays pending; leaving asks, OK drops it.
  typeIntoCell(grid, row, 4, "abc");
  EXPECT_EQ(grid->item(row, 4)->text(), "abc");
  EXPECT_TRUE(thermo.page().CellPending(row, 4));
  changes.clear();
  // Leaving the page raises the question about the pending entry, and Boxes answers OK. That drops
  // "abc", brings back the old value and keeps the valid edits, so 0 is returned.
  EXPECT_EQ(browser->ValidateControls(), 0);
  ASSERT_EQ(boxes.texts.size(), 1u);
  // Compares the first 40 characters only, which hold the rejected text and the start of the
  // property's name.
  EXPECT_EQ(boxes.texts[0].substr(0, 40), "\"abc\" is not a valid Liquid specific hea");
  EXPECT_EQ(grid->item(row, 4)->text(), "2.5835");
  EXPECT_EQ(changes, (std::vector<qint16>{-1})) << "kept without a question: DataChanged(-1)";
  // Once the edits have been kept, the stream no longer counts as changed.
  EXPECT_FALSE(thermo.Streams().Item(1)->Changed());
  const std::string saved = folder + "/saved.KDI";
  // Writes the data set to a second file, which shows that the density reached the data set and
  // not just the page.
  ASSERT_EQ(browser->core.m_objDataSet->sb_WriteInputData(saved), 0);
  std::ifstream in(saved);
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("1090.5"), std::string::npos) << text;

  // F1 on the page asks for its help topic.
  QTest::keyClick(&thermo, Qt::Key_F1);
  EXPECT_EQ(helps, (std::vector<qint32>{1550}));
  EXPECT_TRUE(thermo.StreamComplete(1));
  EXPECT_FALSE(thermo.StreamComplete(3));
  EXPECT_EQ(thermo.CreateCases(2), "2");
  // Two different pressures give two levels; the same pressure twice gives one, so no level is
  // duplicated.
  EXPECT_EQ(thermo.MakePressureLevels(5e5, 4.3e5).Count(), 2);
  EXPECT_EQ(thermo.MakePressureLevels(5e5, 5e5).Count(), 1);
}

TEST_F(Browser, PictureOfTheStreamPageOfADirectStream) {
  open(KELD_GLYCOL_DIRECT_CASE, "glycol_direct.KDI");
  // The image is compared at this size, so it is set here explicitly and does not depend on what
  // open() uses.
  browser->resize(900, 560);
  QApplication::processEvents();
  QTreeWidgetItem* stream = item("LEAN GLYCOL");
  ASSERT_NE(stream, nullptr);
  QTest::mouseClick(browser->TreeView1->viewport(), Qt::LeftButton, {}, centreOf(stream));
  QApplication::processEvents();
  ASSERT_TRUE(browser->NORVThermo1->isVisible());
  EXPECT_TRUE(browser->TreeView1->currentItem() == stream || stream->isSelected());
  EXPECT_TRUE(app::testing::matchesControlImage(browser.get(), "browser_stream_page",
                                                KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR,
                                                app::testing::windowRegions(browser.get())));
}

// Uses the page on its own, without a browser, so that the stream collection can be changed
// without the page being told.
TEST(ThermoPage, AStreamTakenAwayBehindThePageTakesNoEdit) {
  // Declared before the page, which is given its address, so that the units are destroyed after
  // it.
  thermo::ThermoUnitSystem units;
  NORVThermo thermo;
  thermo.UnitSystem(&units);
  int changed = 0;
  thermo.StreamsChanged = [&] { ++changed; };
  // Two streams, each with one level at 1 bar and no points; such a level still takes one row in
  // the grid.
  for (int k = 0; k < 2; ++k) thermo.Streams().Add()->Levels().Add()->Pressure(1.0e5);
  thermo.ShowStream(2);
  ASSERT_EQ(thermo.grid()->rowCount(), 1);
  thermo.Streams().Remove(2);  // as a smaller stream count does
  // Changing a cell's text makes the table report a change, just as an edit by the user does.
  // Stream 2 no longer exists, so the page must drop the entry and refresh itself instead of
  // writing to it.
  thermo.grid()->item(0, thermo::kPagePressureColumn)->setText("3");
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(thermo.grid()->rowCount(), 0) << "the page shows what the collection holds";
  // Starts at -1, so the 0 below must have been written by EndEdit.
  std::int16_t response = -1;
  thermo.EndEdit(response);
  EXPECT_EQ(response, 0);
  thermo.ShowStream(1);
  // The same edit on a stream that still exists does count: 3 bar is stored as 3.0e5 and
  // StreamsChanged is called once.
  thermo.grid()->item(0, thermo::kPagePressureColumn)->setText("3");
  EXPECT_EQ(changed, 1);
  EXPECT_NEAR(*thermo.Streams().Item(1)->Levels().Item(1)->Pressure(), 3.0e5, 1.0);
}

// -------------------------------------------------------------- pictures

TEST_F(Browser, PicturesOfTheFirstTabTheHiddenFolderListAndTheResultsPage) {
  open(KELD_EXAMPLE_CASE);
  browser->resize(900, 560);
  QApplication::processEvents();
  // Taken once, with the folder list showing, and used for all three comparisons.
  const auto regions = app::testing::windowRegions(browser.get());
  EXPECT_TRUE(app::testing::matchesControlImage(browser.get(), "browser_first_tab", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR, regions));
  browser->Toolbar1_ButtonClick("HideFolderList");
  QApplication::processEvents();
  EXPECT_TRUE(app::testing::matchesControlImage(browser.get(), "browser_folder_list_hidden",
                                                KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR, regions));
  // Brings the folder list back, so the results picture shows the normal layout again.
  browser->Toolbar1_ButtonClick("HideFolderList");
  // The full-results page of a listing of two pages.
  const std::string listing = listingPathOf(browser->core.m_sInputFilename);
  // Written and closed within one statement, so the converter finds the complete listing.
  std::ofstream(listing, std::ios::binary)
      << "1                     KELD  AIR-COOLED HEAT EXCHANGER\n"
         "   CASE 1   EXAMPLE\n\n   DUTY        1.234 MW\n"
         "1                     PAGE 2\n   END OF RESULTS\n";
  // Calls the hook the logic uses to ask for the results page, so the page is shown without a
  // click in the tree.
  browser->core.hooks.showResultsPage();
  browser->OcxContainer_Resize();
  QApplication::processEvents();
  EXPECT_TRUE(app::testing::matchesControlImage(browser.get(), "browser_full_results",
                                                KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR, regions));
}

}  // namespace data_browser_test
}  // namespace keld::browser
