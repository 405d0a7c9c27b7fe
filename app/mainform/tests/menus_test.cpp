// The menus as a user meets them: every menu of the bar opens by its access
// key, draws its separators as lines and its entries with their captions,
// and looks as its control image shows; a hidden menu's access key never
// takes the key from the visible menu that carries it.
#include <QApplication>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include "app/controls/testing/widget_testing.h"
#include "app/mainform/menu_bar.h"
#include "keld_test_paths.h"
#include "main_form_support.h"

namespace keld::app::mainform {
namespace {

using testing::MainWindowTest;

// The access key of a caption: the character after a single "&".
QChar accessKey(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return caption[i + 1];
  }
  return QChar();
}

class Menus : public MainWindowTest {};

TEST_F(Menus, EveryMenuOpensByItsAccessKeyWithRealSeparators) {
  MainForm& w = load();
  w.Show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  std::vector<QString> keys;
  for (QAction* bar : w.menuBar()->actions()) {
    if (!bar->isVisible()) continue;
    QMenu* menu = bar->menu();
    ASSERT_NE(menu, nullptr);
    const QChar key = accessKey(bar->text());
    SCOPED_TRACE(bar->text().toStdString());
    ASSERT_FALSE(key.isNull()) << "a menu without an access key";
    EXPECT_EQ(std::count(keys.begin(), keys.end(), key.toUpper()), 0) << "the key is taken twice";
    keys.push_back(key.toUpper());
    QTest::keyClick(&w, key.toLower().toLatin1(), Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }, 2000))
        << "Alt+" << key.toLatin1() << " did not open the menu";
    int entries = 0;
    for (QAction* entry : menu->actions()) {
      if (!entry->isVisible()) continue;
      ++entries;
      if (entry->isSeparator())
        EXPECT_TRUE(entry->text().isEmpty()) << "a separator drawn with a text";
      else
        EXPECT_NE(entry->text(), "-") << entry->objectName().toStdString();
    }
    EXPECT_GT(entries, 0);
    if (QApplication::activePopupWidget() == menu) {
      EXPECT_TRUE(keld::app::testing::matchesControlImage(
          menu, "menu_" + menu->objectName().toStdString(), KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
      QTest::keyClick(menu, Qt::Key_Escape);
    }
    menu->hide();
    // Out of the menu bar's keyboard mode, back to the window.
    QTest::keyClick(w.menuBar(), Qt::Key_Escape);
    w.activateWindow();
    w.setFocus();
    QApplication::processEvents();
  }
  // The hidden mechanical "&Input" shows no access key while hidden, and
  // gets it back when shown.
  EXPECT_EQ(w.menus().item("MechanicalMI", -1).menu->title(), "Input");
  EXPECT_EQ(w.MenuCaption("MechanicalMI", -1), "&Input");
  w.menus().visible("MechanicalMI", -1, true);
  EXPECT_EQ(w.menus().item("MechanicalMI", -1).menu->title(), "&Input");
  w.menus().visible("MechanicalMI", -1, false);
}

TEST(MenuBarItems, SeparatorsAreLinesAndHiddenItemsGiveUpTheirKeys) {
  QMainWindow window;
  MenuBar menus(window.menuBar(), &window);
  const MenuBar::Item& sep = menus.item("sep7", -1);
  EXPECT_TRUE(sep.action->isSeparator());
  EXPECT_TRUE(sep.action->text().isEmpty());
  EXPECT_EQ(menus.caption("sep7", -1), "-");
  // A caption "-" set later makes a separator, another one an entry again.
  menus.caption("FileNew", -1, "-");
  EXPECT_TRUE(menus.item("FileNew", -1).action->isSeparator());
  EXPECT_TRUE(menus.item("FileNew", -1).action->text().isEmpty());
  menus.caption("FileNew", -1, "&New");
  EXPECT_FALSE(menus.item("FileNew", -1).action->isSeparator());
  EXPECT_EQ(menus.item("FileNew", -1).action->text(), "&New");
  // Hidden, an item keeps its caption but shows no access key; "&&" stays.
  menus.caption("FileExit", -1, "E&xit && close");
  menus.visible("FileExit", -1, false);
  EXPECT_EQ(menus.item("FileExit", -1).action->text(), "Exit && close");
  EXPECT_EQ(menus.caption("FileExit", -1), "E&xit && close");
  menus.visible("FileExit", -1, true);
  EXPECT_EQ(menus.item("FileExit", -1).action->text(), "E&xit && close");
  // A loaded element of a control array copies element 0's caption.
  menus.load("FileControlArray", 11);
  EXPECT_EQ(menus.caption("FileControlArray", 11), "");
}

}  // namespace
}  // namespace keld::app::mainform
