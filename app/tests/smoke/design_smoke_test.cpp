// The design window in the built keld on a virtual X display: the engine's
// design deck on the command line, F4 pressed as a user presses it
// (xdotool), the run's outputs awaited, "KELD Design" opened by the results
// dispatcher; the pointer moved onto the feasible area of the chart (a
// screenshot of the window compared with a control image) and clicked, the
// Selected Design tab shown; "Si&mulate", "Caution" answered No: the case is
// run as a simulation, whose case file's mode reads "SIMU". SIGTERM ends
// the program. Skipped where Xvfb, xwininfo or xdotool is
// missing.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;
using keld::app::testing::contentsOf;

const char* const kDesignScript = R"(
keld="$1"; keldshot="$2"; case="$3"
: >rc.txt
"$keld" "$case" >>keld.out 2>&1 &
pid=$!
id=$(wait_for_window '"glycol.KDI ' '"KELD splash"' "$pid")
[ -z "$id" ] && echo "no main window" >>keld.out
if [ -n "$id" ]; then
  settle
  xdotool windowfocus --sync "$id" >>keld.out 2>&1
  xdotool key F4 >>keld.out 2>&1
  await_outputs
  settle
  # Output > the results window (Alt+O, G): after a design run, the design
  # window.
  focus_window "$id"
  xdotool key alt+o
  settle
  xdotool key g
  settle_changed "key g"
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  "$keldshot" opened.png >>keld.out 2>&1
  # The pointer onto the feasible area: 8.5 m and 6 m on the chart of the
  # design window, which stands at the work area's top left.
  xdotool mousemove $((x + 467)) $((y + 202)) >>keld.out 2>&1
  settle
  "$keldshot" pointer.png >>keld.out 2>&1
  xdotool click 1 >>keld.out 2>&1
  settle_changed "the click"
  "$keldshot" selected.png >>keld.out 2>&1
  # Si&mulate, and "Caution" answered No: the case keeps its name.
  xdotool key alt+m >>keld.out 2>&1
  caution=$(wait_for_window '"Caution')
  if [ -n "$caution" ]; then
    echo asked >caution.txt
    focus_window "$caution"
    xdotool key alt+n >>keld.out 2>&1
  fi
  settle
  "$keldshot" running.png >>keld.out 2>&1
  # The run asks to save the changed case: Yes.
  xdotool key alt+y >>keld.out 2>&1
  stem="${case%.KDI}"
  for i in $(seq 1 300); do
    grep -q "SIMU" "$case" && [ -s "$stem.KDF" ] && [ -s "$stem.KDE" ] && { echo simulated >simulated.txt; break; }
    sleep 0.2
  done
  settle
  "$keldshot" simulated.png >>keld.out 2>&1
fi
)";

TEST(KeldDesignSmoke, ADesignRunOpensTheDesignWindow) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/design_smoke";
  keld::app::testing::exampleCaseIn(folder);
  const std::string kdi = folder + "/cases/glycol.KDI";
  fs::copy_file(std::string(KELD_SOURCE_DIR) + "/engine/assembly/tests/decks/design_glycol.KDI",
                kdi, fs::copy_options::overwrite_existing);
  keld::app::testing::runOnVirtualDisplay(
      {folder,
       std::string(keld::app::testing::kAwaitOutputs) + kDesignScript +
           keld::app::testing::kCloseWithoutSaving,
       {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
       300,
       false,
       true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  fs::create_directories(KELD_TEST_OUTPUT_DIR);
  for (const char* name : {"opened", "pointer", "selected", "running", "simulated"})
    QImage(QString::fromStdString(folder + "/" + name + ".png"))
        .save(QString::fromStdString(std::string(KELD_TEST_OUTPUT_DIR) + "/design_" + name + ".png"));
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  ASSERT_TRUE(fs::exists(folder + "/outputs.txt")) << output;
  const auto placed = keld::app::testing::windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(placed) << "no main window geometry: " << output;
  // The design window at the work area's top left, below the menu bar and
  // the toolbar: over the feasible area, then with the design picked.
  const QRect design(placed->x + 3, placed->y + 59, 631, 350);
  for (const char* name : {"pointer", "selected"}) {
    QImage shot(QString::fromStdString(folder + "/" + name + ".png"));
    ASSERT_FALSE(shot.isNull()) << name << output;
    EXPECT_TRUE(keld::app::testing::matchesControlImage(
        shot.copy(design), std::string("design_") + name + "_xvfb", KELD_TEST_DIR,
        KELD_TEST_OUTPUT_DIR));
  }
  EXPECT_EQ(contentsOf(folder + "/caution.txt"), "asked\n") << output;
  // The picked design was converted, saved under the case's name and run as
  // a simulation.
  EXPECT_TRUE(fs::exists(folder + "/simulated.txt")) << output;
  EXPECT_NE(contentsOf(kdi).find("START KELD6 FIX B SIMU"), std::string::npos);
}

}  // namespace
