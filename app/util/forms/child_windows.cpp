/*
 * Places the program's child windows, finds them by pattern, and closes, reloads and restores the
 * tabbed input forms. Tabbed forms live by number in one map of guarded pointers, which gfrmTabs
 * fills through the installed factory. A "close" in sb_ManageTabForms writes each tabbed form's
 * number, tab and place into gTabFormStatus, and a later "reopen" reads them back. The cascade and
 * the placing of a new child share one step count.
 */
#include "app/util/forms/child_windows.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <algorithm>
#include <map>
#include <utility>

#include "app/controls/form.h"
#include "app/controls/screen.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "app/util/services/like_pattern.h"
#include "platform/ui.h"

namespace keld::app::forms {

using controls::Form;
using controls::Forms;

std::vector<OpenTabFormStatus> gTabFormStatus;
bool gbManagingForms = false;

namespace {

// A QPointer reads as null once its form is deleted, so a stale entry looks the same as a form
// never made.
std::map<std::int16_t, QPointer<Form>>& tabForms() {
  static std::map<std::int16_t, QPointer<Form>> forms;
  return forms;
}

Form* notInThisBuild(std::int16_t) {
  platform::messageBox("The tabbed input forms are not in this build.", gsProgramName,
                       platform::kMbOk | platform::kMbIconInformation);
  return nullptr;
}

TabFormFactory& factory() {
  static TabFormFactory f = notInThisBuild;
  return f;
}

OpenTabFormStatus& status(std::size_t i) {
  if (gTabFormStatus.size() <= i) gTabFormStatus.resize(i + 1);
  return gTabFormStatus[i];
}

std::int16_t toInt16(long v) {
  return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767));
}

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The form number in the Tag, or nothing for a window that is no tabbed form.
bool formNumber(const Form& form, std::int16_t& n) {
  const std::string tag = trim(form.Tag);
  // At most four digits pass, so stoi cannot throw and the largest value, 9999, fits 16 bits. On
  // false, n keeps the caller's value.
  if (tag.empty() || tag.find_first_not_of("0123456789") != std::string::npos || tag.size() > 4)
    return false;
  n = static_cast<std::int16_t>(std::stoi(tag));
  return true;
}

int inputMenuCount() {
  const int formsMax = fn_iFormsMax();
  return formsMax < 0 ? 0 : formsMax + 1;
}

bool inputMenuEnabled(std::int16_t n) { return MainForm().MenuEnabled("Menu_Input_ControlArray", n); }

// The greatest height of the loaded forms 1 to count - 1, and the number of
// cascade steps that fit the main window's inner height.
int cascadeSteps() {
  int h = 0;
  for (int i = 1; i < Forms::Count(); ++i)
    if (auto* f = dynamic_cast<Form*>(Forms::Item(i))) h = std::max(h, f->Height());
  // With an inner height of 5000 and a tallest form of 3000 this gives 1 + 2000 / 250 = 9 steps.
  // The lower bound of 1 covers a form taller than the window and keeps the callers' modulo from
  // dividing by zero.
  return std::max(1, 1 + (MainForm().ScaleHeight() - h) / kCascadeStep);
}

std::map<std::int32_t, QPointer<QWidget>>& handles() {
  static std::map<std::int32_t, QPointer<QWidget>> h;
  return h;
}

// The number is kept on the widget itself, so a window found twice has the same handle both times.
// Counting starts above 0, the filler that fn_lFindWindow puts in element 0.
std::int32_t handleOf(QWidget* w) {
  QVariant v = w->property("keldWindowHandle");
  if (v.isValid()) return v.toInt();
  static std::int32_t next = 0x1000;
  const std::int32_t h = next++;
  w->setProperty("keldWindowHandle", h);
  handles()[h] = w;
  return h;
}

std::string className(const QWidget& w) {
  std::string name = w.metaObject()->className();
  const auto colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace

Form* gfrmTabs(std::int16_t n) {
  auto& slot = tabForms()[n];
  // A null from the factory leaves the slot empty, so the next call asks again. Map references
  // survive insertions, so the factory may ask for other forms meanwhile.
  if (!slot) slot = factory()(n);
  return slot;
}

Form* existingTabForm(std::int16_t n) {
  auto it = tabForms().find(n);
  return it == tabForms().end() ? nullptr : it->second.data();
}

TabFormFactory setTabFormFactory(TabFormFactory f) {
  return std::exchange(factory(), f ? std::move(f) : TabFormFactory(notInThisBuild));
}

void resetTabForms() {
  tabForms().clear();
  gTabFormStatus.clear();
  gbManagingForms = gbFormsClosing = false;
  giCurrentTabForm = 0;
}

int currentTab(const QWidget& form) {
  const auto* tabs = form.findChild<QTabWidget*>("SSTab1");
  return tabs ? tabs->currentIndex() : -1;
}

void selectTab(QWidget& form, int tab) {
  if (auto* tabs = form.findChild<QTabWidget*>("SSTab1")) tabs->setCurrentIndex(tab);
}

std::int16_t fn_lFindWindow(std::vector<std::int32_t>& found, const std::string& captionPattern,
                            const std::string& classPattern) {
  static std::int16_t depth = 0, count = 0;
  if (depth == 0) {
    count = 0;
    // With the filler in element 0, the first match is at index 1 and the vector is one longer
    // than the count.
    found.assign(1, 0);
  }
  ++depth;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isWindow()) continue;
    const std::string caption = w->windowTitle().toStdString();
    if (fn_bLike(caption, captionPattern) && fn_bLike(className(*w), classPattern)) {
      ++count;
      found.push_back(handleOf(w));
    }
  }
  --depth;
  return count;
}

QWidget* windowOfHandle(std::int32_t handle) {
  auto it = handles().find(handle);
  return it == handles().end() ? nullptr : it->second.data();
}

void arrangeMinimisedChildren(QMdiArea& area) {
  int x = 0;
  const int bottom = area.viewport()->height();
  for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder)) {
    if (!w->isMinimized() || !w->isVisible()) continue;
    const QSize size = w->size();
    w->move(x, bottom - size.height());
    x += size.width();
  }
}

void sb_WindowArrangeIcons() { MainForm().Arrange(3); }

void sb_WindowIconify() {}

void sb_WindowCascade() {
  const int n = cascadeSteps();
  int k = -1;
  for (int i = 1; i < Forms::Count(); ++i) {
    auto* f = dynamic_cast<Form*>(Forms::Item(i));
    if (!f || !f->Visible() || f->WindowState() != controls::vbNormal) continue;
    // Only windows that are moved count, so hidden or minimised ones leave no gap; with n = 4 the
    // fifth window starts again at the top left.
    ++k;
    f->Left((k % n) * kCascadeStep);
    f->Top((k % n) * kCascadeStep);
    f->setFocus();
  }
}

void sb_PlaceChildForm(Form& form) {
  if (form.WindowState() != controls::vbNormal) return;
  const int n = cascadeSteps();
  // With 5 loaded forms and n = 4 the offset is (3 % 4) * 250 = 750. The lower bound of 0 keeps
  // the remainder from going negative.
  const int step = (std::max(Forms::Count() - 2, 0) % n) * kCascadeStep;
  form.Left(step);
  form.Top(step);
}

void sb_ManageTabForms(const std::string& rawCommand) {
  const std::string command = trim(rawCommand);
  gbManagingForms = true;
  const int entries = inputMenuCount();
  // Old records are wiped first, so a form no longer open at this "close" is not brought back by
  // the next "reopen".
  if (command == "close")
    for (int i = 0; i < entries; ++i) status(static_cast<std::size_t>(i)).iFormNumber = -1;
  // Going down means a form that Unload drops from the list does not shift the ones still to be
  // visited.
  for (int index = Forms::Count() - 1; index >= 1; --index) {
    auto* form = dynamic_cast<Form*>(Forms::Item(index));
    if (!form) continue;
    const std::string caption = trim(form->Caption());
    if (caption == "Preferences" || caption == "NORV Thermo - Properties Input") continue;
    if (form->objectName() == "MainForm") continue;
    std::string title = form->Caption();
    if (title.rfind("Thermal: ", 0) == 0) title = title.substr(9);
    int entry = 0;
    while (entry < entries &&
           trim(MainForm().MenuCaption("Menu_Input_ControlArray", entry)) != "&" + trim(title))
      ++entry;
    std::int16_t number = -1;
    // A window without a form number or Input-menu entry is no tabbed form:
    // "close" unloads it, nothing is recorded, nothing is reopened for it.
    const bool tabbed = formNumber(*form, number) && entry < entries;
    // A title as the command spares that one form and reloads the other tabbed ones.
    const bool reload = command != "close" && command != title && tabbed;
    if (tabbed && command == "close") {
      // The record is filed under the menu entry, not the form number, and is taken while the form
      // still exists; Unload follows further down.
      OpenTabFormStatus& s = status(static_cast<std::size_t>(entry));
      s.iFormNumber = number;
      s.iTab = toInt16(currentTab(*form));
      s.iTop = toInt16(form->Top());
      s.iLeft = toInt16(form->Left());
    } else if (tabbed && command == "reopen") {
      // This form is open and is reloaded just below, so its record is cleared to keep the second
      // pass from restoring it again.
      status(static_cast<std::size_t>(entry)).iFormNumber = -1;
    }
    if (reload) {
      giCurrentTabForm = number;
      gbFormsClosing = true;
      form->Unload();
      if (inputMenuEnabled(number)) {
        std::string formCaption;
        if (auto infos = fn_objTabInfo(); infos && number < infos->Count())
          formCaption = infos->Item(datamodel::IndexKey(static_cast<long>(number)))->sTabFormCaption;
        MainForm().StatusCaption("Loading " + formCaption);
        controls::Screen::MousePointer(controls::vbHourglass);
        if (Form* f = gfrmTabs(number)) f->Show();
        controls::Screen::MousePointer(controls::vbDefault);
      }
    } else if (command == "close" || (!tabbed && command != title)) {
      if (command == "close") gbFormsClosing = true;
      if (caption != "Preferences" && command == "close") form->Unload();
    }
  }
  if (command == "reopen") {
    for (int i = 0; i < entries && i < static_cast<int>(gTabFormStatus.size()); ++i) {
      // A copy, because showing a form may run code that grows the vector and would leave a
      // reference dangling.
      const OpenTabFormStatus s = gTabFormStatus[static_cast<std::size_t>(i)];
      if (s.iFormNumber == -1) continue;
      giCurrentTabForm = s.iFormNumber;
      if (!inputMenuEnabled(s.iFormNumber)) continue;
      Form* f = gfrmTabs(s.iFormNumber);
      if (!f) continue;
      // The saved tab and place are applied after Show, so they win over a starting place set
      // while the form is shown.
      f->Show();
      selectTab(*f, s.iTab);
      f->Left(s.iLeft);
      f->Top(s.iTop);
    }
  }
  gbManagingForms = false;
}

}  // namespace keld::app::forms
