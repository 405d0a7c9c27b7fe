#pragma once
// The child windows of the main window: Window menu commands (arrange
// icons, cascade, iconify), the starting place of a new child window, the
// closing, reopening and refreshing of the open tabbed input forms on their
// tab and place, and the search of the program's top-level windows by
// caption and class pattern.
//
// A tabbed input form keeps its form number in its Tag and has a tab control
// named "SSTab1" (a QTabWidget); gfrmTabs makes form n through a factory the
// tabbed input forms install.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/util/program_state.h"

class QMdiArea;
class QWidget;

namespace keld::app::controls {
class Form;
}

namespace keld::app::forms {

// A tabbed input window: stores the values of its current tab when the main
// window loses the focus and before its Input menu opens another form.
class TabbedInputWindow {
 public:
  virtual ~TabbedInputWindow() = default;
  virtual void frmTabLostFocus() = 0;
};

struct OpenTabFormStatus {
  std::int16_t iFormNumber = -1;  // -1: none
  std::int16_t iTab = 0;
  std::int16_t iTop = 0;
  std::int16_t iLeft = 0;
};
// One per Input-menu entry, 0 to fn_iFormsMax; grows when touched.
extern std::vector<OpenTabFormStatus> gTabFormStatus;
extern bool gbManagingForms;
// The program-wide gbFormsClosing (set before this code unloads a tabbed
// form) and giCurrentTabForm, which the Qt-free shell sets too.
using app::gbFormsClosing;
using app::giCurrentTabForm;

inline constexpr int kCascadeStep = 250;  // twips

// Tabbed form n, made through the factory when there is none (nullptr when
// the factory makes none).
controls::Form* gfrmTabs(std::int16_t n);
// The instance of form n if one exists, without making one.
controls::Form* existingTabForm(std::int16_t n);
using TabFormFactory = std::function<controls::Form*(std::int16_t)>;
// Installs the factory (nullptr: the stand-in, which says through the prompt
// that the tabbed input forms are not in this build); returns the old one.
TabFormFactory setTabFormFactory(TabFormFactory factory);
// Forgets every instance (deleting none): tests, the program's end.
void resetTabForms();

// The tab control's current tab of a form, -1 without one; and setting it.
int currentTab(const QWidget& form);
void selectTab(QWidget& form, int tab);

// The program's top-level windows whose caption and class name (the form's
// class without its namespace) match the patterns: handles is rebuilt with
// element 0 and one element per window found; returns the count.
std::int16_t fn_lFindWindow(std::vector<std::int32_t>& handles, const std::string& captionPattern,
                            const std::string& classPattern);
// The window of a handle fn_lFindWindow gave, or null.
QWidget* windowOfHandle(std::int32_t handle);

// Lays the minimised children out in a row along the area's bottom edge.
void arrangeMinimisedChildren(QMdiArea& area);
void sb_WindowArrangeIcons();
// Does nothing (its entry stays hidden).
void sb_WindowIconify();
void sb_WindowCascade();
void sb_PlaceChildForm(controls::Form& form);
// "close", "reopen", "refresh", or a tabbed form's title (reload the others).
void sb_ManageTabForms(const std::string& command);

}  // namespace keld::app::forms
