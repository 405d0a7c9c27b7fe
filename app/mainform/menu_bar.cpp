/*
 * Builds the main window's menus from one static table, then reads and changes their captions,
 * enabling, visibility and check marks by item name and index. The constructor walks the table
 * once, makes a Qt menu or action for each row and index, and records it in items_. Clicks and
 * menu openings leave as the signals clicked and opened, which carry the item's name, so the
 * commands belong to whoever listens. The record keeps the caption and enabled state as last set,
 * because a hidden item's action shows a different text. Open child windows are listed apart from
 * items_, whenever the Window menu opens.
 */
#include "app/mainform/menu_bar.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

namespace keld::app::mainform {

namespace {

// The caption "-" is what makes a row a separator; this flag only keeps it from sending clicks.
constexpr unsigned kSep = kNoClick;

}  // namespace

// Row order matters twice: it is the order on screen, and a parent must stand above its children,
// because the constructor looks the parent up among the items already made. A plain row has -1 as
// both first and last, so it yields one item. An array row yields one item for each index from
// first to last, all with the same caption and flags. Rows without kMenu must name a parent.
const std::vector<MenuDesignRow>& menuBarDesign() {
  static const std::vector<MenuDesignRow> design = {
      {"MenuFile", -1, -1, "&File", nullptr, nullptr, kMenu | kNoClick},
      {"FileNew", -1, -1, "&New", "Ctrl+N", "MenuFile", 0},
      {"FileOpen", -1, -1, "&Open...", "Ctrl+O", "MenuFile", 0},
      {"FileSave", -1, -1, "&Save", "Ctrl+S", "MenuFile", 0},
      {"FileSaveAs", -1, -1, "Save &As...", nullptr, "MenuFile", 0},
      {"miSaveCaseAs", -1, -1, "Export Case As...", nullptr, "MenuFile", 0},
      {"sep_SaveAs", -1, -1, "-", nullptr, "MenuFile", kSep},
      {"FileFindFile", -1, -1, "&Find File...", "Ctrl+F", "MenuFile", 0},
      {"FilePrefer", -1, -1, "P&references...", nullptr, "MenuFile", 0},
      {"Sep_psf", -1, -1, "-", nullptr, "MenuFile", kSep},
      {"op_psf", -1, -1, "&Import Simulator Interface File...", nullptr, "MenuFile", 0},
      {"FileImportFromSimvo", -1, -1, "Import from &SIMVO...", nullptr, "MenuFile",
       kHidden | kDisabled},
      {"FileImportFromPackage", -1, -1, "I&mport from Other Package...", nullptr, "MenuFile",
       kHidden | kDisabled},
      {"miImportThermal", -1, -1, "Merge Thermal Data...", nullptr, "MenuFile", kHidden | kNoClick},
      {"miMechExport", -1, -1, "E&xport Mechanical Data...", nullptr, "MenuFile", kHidden},
      {"Sep_Checking", -1, -1, "-", nullptr, "MenuFile", kHidden | kSep},
      {"FileCheckCase", -1, -1, "&Create Checking Case", nullptr, "MenuFile", kHidden | kNoClick},
      {"Sep_page", -1, -1, "-", nullptr, "MenuFile", kSep},
      {"FilePageSetup", -1, -1, "Page Set&up...", nullptr, "MenuFile", kHidden | kNoClick},
      {"FilePrint", -1, -1, "&Print...", "Ctrl+P", "MenuFile", 0},
      {"FilePrintSetup", -1, -1, "Print Se&tup...", nullptr, "MenuFile", 0},
      {"sep7", -1, -1, "-", nullptr, "MenuFile", kSep},
      {"FileExit", -1, -1, "E&xit", nullptr, "MenuFile", 0},
      {"FileControlArray", 0, 0, "-", nullptr, "MenuFile", kArray | kHidden | kSep},
      {"FileControlArray", 1, 10, "", nullptr, "MenuFile", kArray | kHidden},

      {"mnuEdit", -1, -1, "&Edit", nullptr, nullptr, kMenu | kNoClick},
      {"miEditCopy", -1, -1, "&Copy", "Ctrl+C", "mnuEdit", 0},
      {"miEditSelectAll", -1, -1, "Select A&ll", nullptr, "mnuEdit", 0},

      {"MenuView", -1, -1, "&View", nullptr, nullptr, kMenu | kNoClick},
      {"ViewStructuredStorage", -1, -1, "&View Storage", nullptr, "MenuView", 0},
      {"ViewPreviewExecutionFile", -1, -1, "&Preview Input File", nullptr, "MenuView", 0},
      {"ViewMonitor", -1, -1, "&Form Monitor", nullptr, "MenuView", 0},
      {"ViewDiagram", -1, -1, "&Exchanger Diagram", nullptr, "MenuView", 0},
      {"ViewPlateDatabank", -1, -1, "Plate &Databank", nullptr, "MenuView", kNoClick},
      {"ViewBreak", -1, -1, "-", nullptr, "MenuView", kSep},
      {"ViewFind", -1, -1, "Find &Input Item", nullptr, "MenuView", 0},
      {"ViewStart", -1, -1, "&Start Project", nullptr, "MenuView", 0},

      {"mnuDiagram", -1, -1, "&Diagram", nullptr, nullptr, kMenu | kNoClick | kHidden},
      {"mnuDiagramDistributor", 0, 0, "&Exchanger", nullptr, "mnuDiagram", kArray | kChecked},
      {"mnuDiagramBreak", -1, -1, "-", nullptr, "mnuDiagram", kSep},
      {"mnuDiagramRedraw", -1, -1, "&Redraw", nullptr, "mnuDiagram", 0},
      {"mnuDiagramCopy", -1, -1, "&Copy", nullptr, "mnuDiagram", 0},
      {"mnuDiagramPrint", -1, -1, "&Print...", nullptr, "mnuDiagram", 0},
      {"mnuDiagramHelp", -1, -1, "&Help", nullptr, "mnuDiagram", 0},
      {"mnuDiagramClose", -1, -1, "C&lose", nullptr, "mnuDiagram", 0},

      // The mechanical-design link's menu: hidden with all its items, which
      // this program never shows, so none takes a click.
      {"MechanicalMI", -1, -1, "&Input", nullptr, nullptr, kMenu | kNoClick},
      {"miGotoThermalMode", -1, -1, "&Thermal Input Mode", nullptr, "MechanicalMI", kNoClick},
      {"miTransferData", -1, -1, "Transfer Data", nullptr, "MechanicalMI", kMenu | kNoClick},
      {"miTransferThermToMech", -1, -1, "Thermal To Mechanical", nullptr, "miTransferData",
       kNoClick},
      {"miTransferMechToTherm", -1, -1, "Mechanical To Thermal", nullptr, "miTransferData",
       kNoClick},
      {"op_mech_sep0", -1, -1, "-", nullptr, "MechanicalMI", kSep},
      {"DesignRevMI", -1, -1, "&Data Review", "Ctrl+R", "MechanicalMI", kNoClick},
      {"miGeneralInputs", -1, -1, "&General Data", nullptr, "MechanicalMI", kNoClick},
      {"op_mech_sep", -1, -1, "-", nullptr, "MechanicalMI", kSep},
      {"MechEngMI", -1, -1, "&Engineering...", "Ctrl+Q", "MechanicalMI", kNoClick},
      {"op_mech_sep3", -1, -1, "-", nullptr, "MechanicalMI", kSep},
      {"MechAss1", 1, 9, "Assembly...",
       "Ctrl+Shift+F1|Ctrl+Shift+F2|Ctrl+Shift+F3|Ctrl+Shift+F4|Ctrl+Shift+F5|Ctrl+Shift+F6|"
       "Ctrl+Shift+F7|Ctrl+Shift+F8|Ctrl+Shift+F9",
       "MechanicalMI", kArray | kNoClick},
      {"op_mech_sep2", -1, -1, "-", nullptr, "MechanicalMI", kSep},
      {"miNewMatDB", -1, -1, "&Edit Material Groups...", nullptr, "MechanicalMI", kNoClick},
      {"op_mech_sep7", -1, -1, "-", nullptr, "MechanicalMI", kSep},
      {"miMechAdjustTableCol", 0, 0, "Add Column", nullptr, "MechanicalMI", kArray | kNoClick},
      {"miMechAdjustTableCol", 1, 1, "Delete Column", nullptr, "MechanicalMI", kArray | kNoClick},
      {"op_mech_sep5", -1, -1, "-", nullptr, "MechanicalMI", kSep},
      {"MechSub1", 1, 1, "SubItems...", nullptr, "MechanicalMI", kArray | kNoClick},
      {"op_mech_sep6", -1, -1, "-", nullptr, "MechanicalMI", kHidden | kSep},
      {"mnuMechanicalDesignCalcs", -1, -1, "Mechanical Design Calculations", nullptr,
       "MechanicalMI", kHidden | kNoClick},
      {"miUpdateSP", -1, -1, "Update Setting &Plan", "Ctrl+U", "MechanicalMI", kHidden | kNoClick},

      {"MenuInput", -1, -1, "&Input", nullptr, nullptr, kMenu | kNoClick},
      {"miGotoMechMode", -1, -1, "&Mechanical Input Mode", nullptr, "MenuInput", kNoClick},
      {"miTransferData2", -1, -1, "Transfer Data", nullptr, "MenuInput", kMenu | kNoClick},
      {"miTransferThermToMech2", -1, -1, "Thermal To Mechanical", nullptr, "miTransferData2",
       kNoClick},
      {"miTransferMechToTherm2", -1, -1, "Mechanical To Thermal", nullptr, "miTransferData2",
       kNoClick},
      {"miInputSep1", -1, -1, "-", nullptr, "MenuInput", kSep},
      {"Menu_Input_ControlArray", 0, 0, "", "Shift+F1", "MenuInput", kArray},
      {"Menu_Input_ControlArray", 1, 9, "",
       "Shift+F2|Shift+F3|Shift+F4|Shift+F5|Shift+F6|Shift+F7|Shift+F8|Shift+F9|Shift+F11",
       "MenuInput", kArray | kHidden},
      {"InputProperty", -1, -1, "&Physical Properties", "Shift+F12", "MenuInput", 0},
      {"InputPropertyDeprecated", -1, -1, "P&hysical Properties (old style)", "Ctrl+F12",
       "MenuInput", 0},
      {"Menu_Special_Sep", -1, -1, "-", nullptr, "MenuInput", kHidden | kSep},
      {"Menu_Special_Input_ControlArray", 0, 0, "Menu_Special_Input_ControlArray", nullptr,
       "MenuInput", kArray | kHidden | kDisabled},

      {"MenuRun", -1, -1, "&Run", nullptr, nullptr, kMenu | kNoClick},
      {"RunCalcAll", 0, 0, "Calculate &All", "F4", "MenuRun", kArray},
      {"RunCalcAll", 1, 8, "", nullptr, "MenuRun", kArray | kHidden},
      {"sepExecution", -1, -1, "-", nullptr, "MenuRun", kHidden | kSep},
      {"PreviewExecutionFile", -1, -1, "&Preview Input File", nullptr, "MenuRun",
       kHidden | kNoClick},
      // Shown only while the program runs linked to the simulator.
      {"RunSimvoParameters", -1, -1, "SIMVO Parameters...", nullptr, "MenuRun", kHidden},

      {"op", -1, -1, "&Output", nullptr, nullptr, kMenu | kNoClick},
      {"op_Results", 0, 0, "&Results", nullptr, "op", kArray},
      {"op_ResultsSubMenu", -1, -1, "Hidden Results Submenu", nullptr, "op",
       kMenu | kNoClick | kHidden},
      {"op_ResultsSubMenuItem", 0, 0, "More Results", nullptr, "op_ResultsSubMenu", kArray},
      {"op_XMLFormDesigns", -1, -1, "Hidden XML Form Designs", nullptr, "op",
       kMenu | kNoClick | kHidden},
      {"op_XMLFormDesignsItem", 1, 1, "", nullptr, "op_XMLFormDesigns", kArray},
      {"op_fin_sep", -1, -1, "-", nullptr, "op", kSep},
      {"op_Strm_Prop", -1, -1, "Stream &Properties", nullptr, "op", kHidden},
      {"op_Strm_Thx", -1, -1, "&T- h - x", nullptr, "op", kHidden},
      {"op_Strm_Composition", -1, -1, "Stream &Compositions", nullptr, "op", kHidden},
      {"op_Prop_Sep", -1, -1, "-", nullptr, "op", kHidden | kSep},
      {"op_Brief", -1, -1, "&Brief Output", nullptr, "op", 0},
      {"op_lp", -1, -1, "&Line Printer", nullptr, "op", 0},
      {"op_tt", -1, -1, "&80 Column", nullptr, "op", 0},
      {"op_pp", -1, -1, "P&hysical Property", nullptr, "op", 0},
      {"op_errors", -1, -1, "&Error Message / Log", nullptr, "op", 0},

      {"mnuToolbar", -1, -1, "&Toolbar", nullptr, nullptr, kMenu | kNoClick},
      {"mnuToolbarItem", 0, 0, "&File", nullptr, "mnuToolbar", kArray | kChecked},
      {"mnuToolbarItem", 1, 1, "Fi&nd File", nullptr, "mnuToolbar", kArray | kChecked},
      {"mnuToolbarItem", 2, 2, "&Input", nullptr, "mnuToolbar", kArray | kChecked},
      {"mnuToolbarItem", 3, 3, "&Tools", nullptr, "mnuToolbar", kArray | kChecked},

      {"mnuMonitor", -1, -1, "MonitorMenu", nullptr, nullptr, kMenu | kPopup | kNoClick | kHidden},
      {"mnuMonitorHelp", -1, -1, "&Help", nullptr, "mnuMonitor", 0},
      {"mnuMonitorTop", -1, -1, "&Always on Top", nullptr, "mnuMonitor", kChecked},
      {"mnuMonitorClose", -1, -1, "&Close", nullptr, "mnuMonitor", 0},

      {"MenuWindow", -1, -1, "&Window", nullptr, nullptr, kMenu | kNoClick},
      {"WindowCascade", -1, -1, "&Cascade", nullptr, "MenuWindow", 0},
      {"Window_ArrangeIcons", -1, -1, "Arrange &Icons", nullptr, "MenuWindow", 0},
      {"WindowIconify", -1, -1, "&Iconify All", nullptr, "MenuWindow", kHidden | kNoClick},
      {"WindowCloseAll", -1, -1, "Close &All", nullptr, "MenuWindow", 0},
      {"sep4", -1, -1, "-", nullptr, "MenuWindow", kHidden | kSep},

      {"MenuHelp", -1, -1, "&Help", nullptr, nullptr, kMenu | kNoClick},
      {"HelpProgram", -1, -1, "This slot is for program help", "F1", "MenuHelp", 0},
      {"HelpHelp", -1, -1, "&Help On Help...", nullptr, "MenuHelp", 0},
      {"SepLinkHelp", -1, -1, "-", nullptr, "MenuHelp", kHidden | kSep},
      {"HelpLink", -1, -1, "This slot is for link help", nullptr, "MenuHelp", kHidden | kNoClick},
      // A separator whose click handler does nothing.
      {"xx", -1, -1, "-", nullptr, "MenuHelp", 0},
      {"HelpAbout", -1, -1, "This slot is for the ABOUT program", nullptr, "MenuHelp", 0},
      {"HelpAcknowledgements", -1, -1, "Ac&knowledgements...", nullptr, "MenuHelp", 0},
  };
  return design;
}

// Turns a menu caption into plain text, without access-key marks or a closing ellipsis: "Save
// &As..." gives "Save As".
std::string commandName(const std::string& caption) {
  std::string name;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // A "&" before another character is an access-key mark and is dropped. In "A && B" the first
    // "&" is kept because another follows it, and the second is dropped, which leaves "A & B". A
    // "&" at the very end marks nothing and stays.
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&') continue;
    name += caption[i];
  }
  // The size test comes first because size() - 3 is unsigned and would wrap round on a shorter
  // name.
  if (name.size() >= 3 && name.compare(name.size() - 3, 3, "...") == 0)
    name.resize(name.size() - 3);
  return name;
}

// Makes the items in table order. Top-level menus go on the bar, except a kPopup menu, which
// belongs to the owner and is not added to the bar.
MenuBar::MenuBar(QMenuBar* bar, QWidget* owner) : QObject(owner) {
  for (const MenuDesignRow& row : menuBarDesign()) {
    // An array row packs its shortcuts into one string, split by "|", one for each index; a row
    // without shortcuts gives an empty list.
    const QStringList shortcuts = row.shortcut ? QString(row.shortcut).split('|') : QStringList();
    const bool array = (row.flags & kArray) != 0;
    for (int index = row.first; index <= row.last; ++index) {
      const std::string caption = row.caption;
      // Plain items are stored with index -1, array elements with their own index; find() relies
      // on this difference.
      Item entry{row.name, array ? index : -1, nullptr, nullptr, (row.flags & kNoClick) == 0, true, caption};
      if (row.flags & kMenu) {
        // item() throws if the parent's row has not been built yet, so a misplaced row stops the
        // start-up instead of losing a menu.
        QMenu* parent = row.parent ? item(row.parent, -1).menu : nullptr;
        auto* menu = parent                 ? parent->addMenu(QString::fromStdString(caption))
                     : (row.flags & kPopup) ? new QMenu(QString::fromStdString(caption), owner)
                                            : bar->addMenu(QString::fromStdString(caption));
        menu->setObjectName(row.name);
        // The name is copied into the handler, which outlives this loop. Submenus report their
        // opening as well as the menus on the bar.
        connect(menu, &QMenu::aboutToShow, this,
                [this, name = std::string(row.name)] { emit opened(name); });
        entry.menu = menu;
        // With the menu's own action stored here, visible() and enabled() treat menus and plain
        // items alike.
        entry.action = menu->menuAction();
        entry.clickable = false;
      } else {
        entry.action =
            newAction(item(row.parent, -1).menu, row.name, entry.index, caption, entry.clickable);
        // Shortcuts count from the row's first index. For Menu_Input_ControlArray 1 to 9, index 1
        // takes entry 0, Shift+F2, and index 9 takes entry 8, Shift+F11. Indexes beyond the list
        // get no shortcut.
        const qsizetype e = index - row.first;
        if (e < shortcuts.size() && !shortcuts[e].isEmpty())
          entry.action->setShortcut(QKeySequence(shortcuts[e]));
        if (row.flags & kChecked) {
          entry.action->setCheckable(true);
          entry.action->setChecked(true);
        }
      }
      entry.enabled = (row.flags & kDisabled) == 0;
      entry.caption = caption;
      entry.action->setVisible((row.flags & kHidden) == 0);
      entry.action->setEnabled(entry.enabled);
      // Must follow setVisible above, because the text shown depends on whether the action is
      // visible.
      showCaption(entry);
      items_.push_back(entry);
    }
  }
}

MenuBar::~MenuBar() = default;

// Makes an action at the end of the parent menu. The menu is also its QObject parent, which load()
// uses to find the menu again. An item that is not clickable gets no connection, so choosing it
// emits nothing.
QAction* MenuBar::newAction(QMenu* parent, const std::string& name, int index,
                            const std::string& caption, bool clickable) {
  // A separator has no text: a style draws a separator's text as a heading.
  auto* action = new QAction(caption == "-" ? QString() : QString::fromStdString(caption), parent);
  action->setObjectName(QString::fromStdString(name));
  action->setSeparator(caption == "-");
  parent->addAction(action);
  // A check mark is the handler's to set: the toggle Qt makes on a click is
  // undone before the handler runs.
  if (clickable)
    connect(action, &QAction::triggered, this, [this, action, name, index](bool checked) {
      // Qt has already toggled the mark, so the inverse of checked is the state before the click.
      // setChecked does not emit triggered, so this cannot call itself.
      if (action->isCheckable()) action->setChecked(!checked);
      // The index is the stored one, so a plain item reports -1 and not 0.
      emit clicked(name, index);
    });
  return action;
}

// Looks an item up, or returns null. A plain item answers to -1 and to 0, so ("FileNew", 0) finds
// it; an array element answers only to its exact index. The cast lets const readers and the
// setters share one search. The pointer is good only until load() inserts into items_, which can
// move the elements.
MenuBar::Item* MenuBar::find(const std::string& name, int index) const {
  for (const Item& i : items_)
    if (i.name == name && (i.index == index || (i.index == -1 && index == 0)))
      return const_cast<Item*>(&i);
  return nullptr;
}

// The lookup for callers that need the item to be there: an unknown name or index throws, with
// both in the message.
MenuBar::Item& MenuBar::item(const std::string& name, int index) const {
  Item* found = find(name, index);
  if (!found)
    throw std::out_of_range("the main window has no menu item " + name + "(" +
                            std::to_string(index) + ")");
  return *found;
}

// Adds one element to an array at run time, modelled on the element with the highest index. The
// new one copies its caption and whether it takes clicks, but not its shortcut or check mark, and
// starts enabled and hidden. Load indexes in rising order: each new element is placed after the
// highest one so far.
void MenuBar::load(const std::string& name, int index) {
  // Loading an element that exists changes nothing, not even its caption or visibility.
  if (find(name, index)) return;
  const Item* last = nullptr;
  for (const Item& i : items_)
    if (i.name == name && i.index >= 0 && (!last || i.index > last->index)) last = &i;
  // A plain item is stored with -1 and so never becomes last: asking for index 3 of one ends here.
  if (!last || index < 0) throw std::out_of_range(name + " is not a menu control array");
  auto* menu = qobject_cast<QMenu*>(last->action->parent());
  // Copied out now because last points into items_, and the insertion below can move what it
  // points to.
  const bool clickable = last->clickable;
  const std::string caption = last->caption;
  const QList<QAction*> actions = menu->actions();
  const qsizetype at = actions.indexOf(last->action);
  // Found before newAction appends the new action; otherwise, with last at the end of the menu,
  // the new action would be its own neighbour. Null then means the end of the menu.
  QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
  QAction* action = newAction(menu, name, index, caption, clickable);
  // newAction put the action at the end of the menu, so it is taken out and inserted right after
  // the array's last element. A new op_Results(1) thus lands below op_Results(0), ahead of the
  // items that follow.
  menu->removeAction(action);
  menu->insertAction(before, action);
  action->setVisible(false);
  // Keep the elements of the array together in items_, in index order.
  const auto pos =
      std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return &i == last; }) + 1;
  // Inserting can move the other elements, so references from item() must not be held across a
  // load.
  const Item& loaded = *items_.insert(pos, Item{name, index, action, nullptr, clickable, true, caption});
  showCaption(loaded);
}

// Lists menus and separators too, in table order with loaded elements beside their arrays; plain
// items carry index -1.
std::vector<std::pair<std::string, int>> MenuBar::items() const {
  std::vector<std::pair<std::string, int>> all;
  for (const Item& i : items_)
    all.emplace_back(i.name, i.index);
  return all;
}

// Returns the caption as it was set, access-key mark included, even while a hidden item shows it
// without one.
std::string MenuBar::caption(const std::string& name, int index) const {
  return item(name, index).caption;
}

void MenuBar::caption(const std::string& name, int index, const std::string& text) {
  Item& i = item(name, index);
  i.caption = text;
  // The text "-" turns an item into a separator, and any other text turns it back; a menu is never
  // made one.
  if (!i.menu) i.action->setSeparator(text == "-");
  showCaption(i);
}

// Puts the recorded caption on the menu or action. While the item is hidden its access key is left
// out: mnuDiagram starts with the title "Diagram", and gets "&Diagram" when visible() shows it.
// Call this after each change of caption or visibility.
void MenuBar::showCaption(const Item& i) {
  QString text = i.caption == "-" && !i.menu ? QString() : QString::fromStdString(i.caption);
  if (!i.action->isVisible()) {
    // Without its access key: "&&" stays a plain "&".
    QString plain;
    // Drops a single "&" and keeps the character after it, while "&&" is copied whole and both its
    // characters are passed over. So "&Print" becomes "Print" and "A&&B" stays "A&&B".
    for (qsizetype k = 0; k < text.size(); ++k) {
      if (text[k] == '&' && k + 1 < text.size()) {
        if (text[k + 1] == '&') plain += "&&";
        ++k;
        plain += text[k] == '&' ? QString() : QString(text[k]);
        continue;
      }
      plain += text[k];
    }
    text = plain;
  }
  if (i.menu)
    i.menu->setTitle(text);
  else
    i.action->setText(text);
}

// Answers from the record, not from the action, so the result is what was last set whether or not
// the item is visible.
bool MenuBar::enabled(const std::string& name, int index) const {
  return item(name, index).enabled;
}
void MenuBar::enabled(const std::string& name, int index, bool value) {
  Item& i = item(name, index);
  i.enabled = value;
  i.action->setEnabled(value);
}
bool MenuBar::visible(const std::string& name, int index) const {
  return item(name, index).action->isVisible();
}
void MenuBar::visible(const std::string& name, int index, bool value) {
  Item& i = item(name, index);
  i.action->setVisible(value);
  // Puts the recorded state back on the action after the change of visibility. FileImportFromSimvo
  // starts hidden and disabled, so showing it leaves it grey until enabled() is called with true.
  i.action->setEnabled(i.enabled);
  showCaption(i);
}
bool MenuBar::checked(const std::string& name, int index) const {
  return item(name, index).action->isChecked();
}
// Works on items whose row has no kChecked as well: they become checkable here, and remain so when
// the mark is cleared.
void MenuBar::checked(const std::string& name, int index, bool value) {
  QAction* a = item(name, index).action;
  a->setCheckable(true);
  a->setChecked(value);
}

// Ties the Window menu to the area whose child windows it lists. Nothing is listed yet; the
// entries are made when the menu is about to show, so titles and the active mark are current.
void MenuBar::listWindowsOf(QMdiArea* area) {
  area_ = area;
  QMenu* menu = item("MenuWindow", -1).menu;
  connect(menu, &QMenu::aboutToShow, this, &MenuBar::refreshWindowList);
}

// Throws away the previous entries and makes new ones. They are appended to the menu, so sep4 has
// to stay the last row of MenuWindow for the list to stand below it. They are not in items_, and a
// click on one activates its window directly without emitting clicked.
void MenuBar::refreshWindowList() {
  QMenu* menu = item("MenuWindow", -1).menu;
  for (QAction* a : windowEntries_) {
    menu->removeAction(a);
    delete a;
  }
  windowEntries_.clear();
  if (!area_) return;
  const QList<QMdiSubWindow*> windows = area_->subWindowList();
  int n = 0;
  for (QMdiSubWindow* w : windows) {
    // Hidden windows are passed over before the count goes up, so the numbers on screen run 1, 2,
    // 3 without gaps.
    if (!w->isVisible()) continue;
    // The number is filled in first and the title last, so a title that itself contains "%1" is
    // shown as it is.
    auto* a = new QAction(QString("&%1 %2").arg(++n).arg(w->windowTitle()), menu);
    a->setCheckable(true);
    a->setChecked(w == area_->activeSubWindow());
    connect(a, &QAction::triggered, area_, [area = area_, w] { area->setActiveSubWindow(w); });
    menu->addAction(a);
    windowEntries_.push_back(a);
  }
  // The list stands behind a separator of its own.
  visible("sep4", -1, n > 0);
}

}  // namespace keld::app::mainform
