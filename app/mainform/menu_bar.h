#pragma once
// The main window's menu bar as its design lays it out: every menu and item
// with its name, caption, shortcut and state at load, the elements of the
// menu control arrays, the popup menu that is not on the bar, and the Window
// menu's list of the open child windows. Items are addressed by name and
// element; an item outside a control array answers to element 0 and -1.

#include <QObject>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QMdiArea;
class QWidget;

namespace keld::app::mainform {

enum MenuFlag : unsigned {
  kMenu = 1,      // a menu (on the bar, or a submenu of its parent)
  kHidden = 2,    // hidden at load
  kDisabled = 4,  // disabled at load
  kChecked = 8,   // carries its check mark at load
  kNoClick = 16,  // no handler: a separator, a submenu, or an item that is never shown
  kPopup = 32,    // a menu that is not on the bar (popped up by its window)
  kArray = 64,    // elements of a menu control array
};

// One row of the design: a control array's elements first to last (each
// element its own item); shortcuts of the elements separated by "|".
struct MenuDesignRow {
  const char* name;
  int first, last;
  const char* caption;
  const char* shortcut;
  const char* parent;  // the menu it belongs to; nullptr for the menus of the bar
  unsigned flags;
};
const std::vector<MenuDesignRow>& menuBarDesign();

class MenuBar : public QObject {
  Q_OBJECT
 public:
  struct Item {
    std::string name;
    int index;  // -1 outside a control array
    QAction* action;
    QMenu* menu;  // the menu itself, for a menu
    bool clickable;
    // Enabled as set, whatever the visibility (Qt disables a hidden action).
    bool enabled = true;
    // The caption as set ("-" for a separator); a hidden item shows it
    // without its access key, so that the key reaches the visible item
    // that carries it.
    std::string caption;
  };

  // Builds the design's menus on the bar; the popup menus belong to owner.
  MenuBar(QMenuBar* bar, QWidget* owner);
  ~MenuBar() override;

  // The item, or null.
  Item* find(const std::string& name, int index) const;
  // The item; throws out_of_range when there is none.
  Item& item(const std::string& name, int index) const;
  // Loads element index of a control array behind its last element (hidden,
  // enabled, with element 0's caption); an element already loaded is kept.
  // Throws out_of_range for a name that is no control array.
  void load(const std::string& name, int index);
  // Every item in display order (menus before their items), with its element.
  std::vector<std::pair<std::string, int>> items() const;

  std::string caption(const std::string& name, int index) const;
  // A caption "-" makes the item a separator (drawn as a line, without text).
  void caption(const std::string& name, int index, const std::string& text);
  bool enabled(const std::string& name, int index) const;
  void enabled(const std::string& name, int index, bool value);
  bool visible(const std::string& name, int index) const;
  void visible(const std::string& name, int index, bool value);
  bool checked(const std::string& name, int index) const;
  void checked(const std::string& name, int index, bool value);

  // The Window menu lists the area's child windows behind its own items.
  void listWindowsOf(QMdiArea* area);
  // Rebuilds that list now (the menu does so whenever it opens).
  void refreshWindowList();

 signals:
  // A clickable item was chosen.
  void clicked(const std::string& name, int index);
  // A menu (of the bar, a submenu or a popup) is about to open.
  void opened(const std::string& name);

 private:
  QAction* newAction(QMenu* parent, const std::string& name, int index, const std::string& caption,
                     bool clickable);
  // Shows the item's caption as its visibility wants it.
  static void showCaption(const Item& item);
  std::vector<Item> items_;
  std::vector<QAction*> windowEntries_;
  QMdiArea* area_ = nullptr;
};

// The command a caption names: without its access-key marks and a trailing
// "...".
std::string commandName(const std::string& caption);

}  // namespace keld::app::mainform
