// File New in the built keld on a virtual X display: with the example case
// open, Ctrl+N opens the Case form of a new case; its OK (Enter) stores it
// and continues the input with the next form, the main window's title names
// the new case, and the Input and Run menus open. Skipped where a tool of the
// real-window tests is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <utility>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace {

using keld::app::testing::contentsOf;

// The Case form opens at the top left of the main window's client area,
// its OK at (622, 389) (the form as wide as its Run tab's title fields). Writes the
// screenshots of the Case form (caseform.png) and of what its OK leads to
// (next.png), with the Input and Run menus opened by their access keys
// (input.png, run.png), and the main window's title after OK to title.txt.
const char* const kFileNewScript = R"sh(
menu_opens() {
  focus_window "$id"
  xdotool key "$1"
  sleep 0.7
  "$keldshot" "$2.png" >>keld.out 2>&1
  xdotool key Escape
  sleep 0.3
  xdotool key Escape
  sleep 0.3
}
if [ -n "$id" ]; then
  sleep 1
  focus_window "$id"
  xdotool key ctrl+n
  sleep 3
  window_geometry "$id" >window.txt
  "$keldshot" caseform.png >>keld.out 2>&1
  read x y w h <window.txt
  xdotool mousemove $((x + 622)) $((y + 389)) click 1
  sleep 3
  "$keldshot" next.png >>keld.out 2>&1
  xwininfo -id "$id" | sed -n 's/^xwininfo: Window id: [^ ]* "\(.*\)"$/\1/p' >title.txt
  menu_opens alt+i input
  menu_opens alt+r run
fi
)sh";

TEST(KeldFileNewSmoke, TheCaseFormOfANewCaseLeadsToTheNextFormAndTheMenus) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/file_new_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  const std::string before = contentsOf(kdi);
  keld::app::testing::runOnVirtualDisplay({folder,
                                           std::string(keld::app::testing::kStartWithCase) +
                                               kFileNewScript +
                                               keld::app::testing::kCloseWithoutSaving,
                                           {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
                                           180,
                                           false,
                                           true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  EXPECT_EQ(contentsOf(kdi), before) << "the example is not written";
  const std::string title = contentsOf(folder + "/title.txt");
  EXPECT_EQ(title.rfind("Untitled.KDI", 0), 0u) << title << output;
  // A menu that opens draws its list below its title: the picture there
  // differs from the one before.
  const QImage next(QString::fromStdString(folder + "/next.png"));
  ASSERT_FALSE(next.isNull()) << output;
  const auto window = keld::app::testing::windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(window) << output;
  // The titles Input and Run begin at 126 and 172 of the client area.
  for (const auto& [menu, left] : {std::pair{"input", 126}, std::pair{"run", 172}}) {
    SCOPED_TRACE(menu);
    const QImage open(QString::fromStdString(folder + "/" + menu + ".png"));
    ASSERT_FALSE(open.isNull()) << output;
    int changed = 0;
    for (int y = window->y + 30; y < window->y + 90; ++y)
      for (int x = window->x + left; x < window->x + left + 100; ++x)
        changed += open.pixel(x, y) != next.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 500) << "the menu did not open";
  }
  // The input went on with a form in the Case form's place (the next form
  // opens at the same top left): the place shows a form, not the empty work
  // area, and not the Case form.
  const QImage caseForm(QString::fromStdString(folder + "/caseform.png"));
  ASSERT_FALSE(caseForm.isNull()) << output;
  const QRgb workArea = next.pixel(window->x + 650, window->y + 300);
  int form = 0, other = 0;
  for (int y = window->y + 90; y < window->y + 400; ++y)
    for (int x = window->x + 15; x < window->x + 530; ++x) {
      form += next.pixel(x, y) != workArea ? 1 : 0;
      other += next.pixel(x, y) != caseForm.pixel(x, y) ? 1 : 0;
    }
  EXPECT_GT(form, 100000) << "no form opened after the Case form";
  EXPECT_GT(other, 2000) << "the Case form is still shown";
}

}  // namespace
