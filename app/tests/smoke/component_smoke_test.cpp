// The component input in the built keld on a virtual X display: keld opens
// the LPG case of the example alone (a deck of its own, two components of
// the forty-component databank). View > Find Input Item, line 402 and Go To
// open the component list; a component is added (xdotool), the databank
// search opened from its button, "ISOB" typed and Enter pressed: the new
// component is ISOBUTANE and its tab reads "ISOBUT..." (a screenshot of the
// list against its control image). Cancel closes the list and stores
// nothing, so File > Exit ends keld with exit code 0 without asking to save,
// and the case file is as it was. Skipped where Xvfb, xwininfo
// or xdotool is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <string>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace component_smoke_test {

using keld::app::testing::contentsOf;
using keld::app::testing::windowGeometryIn;

// After the start (kStartWithCase), it writes the component list's geometry
// to components.txt and its screenshot after the search to isobutane.png;
// "no ..." lines in keld.out name a window that never came. Every step is
// by the keyboard: Find Item takes the line in its first box and Go To is
// its default button; the list's "Add Compo&nent" and "&Databank
// Search..."; the search's match box has the focus and OK is its default.
const char* const kComponentScript = R"(
if [ -n "$id" ]; then
  settle
  focus_window "$id"
  xdotool key alt+v
  settle
  xdotool key i
  find=$(wait_for_window '"Find Item"')
  if [ -z "$find" ]; then
    echo "no Find Item" >>keld.out
  else
    focus_window "$find"
    settle
    xdotool type 402
    settle
    xdotool key Return
    list=$(wait_for_window '"Components"')
    if [ -z "$list" ]; then
      echo "no component list" >>keld.out
    else
      settle
      focus_window "$list"
      xdotool key alt+n
      settle_changed "key alt+n"
      xdotool key alt+d
      search=$(wait_for_window '"Databank compounds"')
      if [ -z "$search" ]; then
        echo "no databank search" >>keld.out
      else
        settle
        focus_window "$search"
        xdotool type ISOB
        settle
        xdotool key Return
        settle_changed "key Return"
      fi
      window_geometry "$list" >components.txt
      "$keldshot" isobutane.png >>keld.out 2>&1
      focus_window "$list"
      xdotool key Escape
      settle_changed "key Escape"
    fi
  fi
fi
)";

TEST(KeldComponentSmoke, TheDatabankSearchNamesAnAddedComponentOnItsTab) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/component_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  {
    const std::string lpg = keld::app::testing::lpgCaseOf(contentsOf(kdi));
    ASSERT_NE(lpg.find("401 COMP S PROPANE"), std::string::npos) << "the example's LPG case";
    std::ofstream(kdi, std::ios::binary | std::ios::trunc) << lpg;
  }
  const std::string before = contentsOf(kdi);
  keld::app::testing::runOnVirtualDisplay({folder,
                                           std::string(keld::app::testing::kStartWithCase) +
                                               kComponentScript +
                                               keld::app::testing::kCloseWithoutSaving,
                                           {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
                                           180,
                                           false,
                                           true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(output.find("no "), std::string::npos) << output;
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  EXPECT_EQ(contentsOf(folder + "/asked.txt"), "") << "Cancel stored nothing: " << output;
  EXPECT_EQ(contentsOf(kdi), before) << "nothing saved";

  const auto list = windowGeometryIn(folder + "/components.txt");
  ASSERT_TRUE(list) << "no component list: " << output;
  const QImage shot(QString::fromStdString(folder + "/isobutane.png"));
  ASSERT_FALSE(shot.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      shot.copy(list->x, list->y, list->width, list->height), "components_isobutane_xvfb",
      KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

}  // namespace component_smoke_test
