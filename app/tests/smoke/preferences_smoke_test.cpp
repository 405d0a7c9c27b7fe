// The preferences dialog in the built keld on a virtual X display: keld
// started with the default case its settings name, the Geometry form
// opened from the Input menu and its Tubes tab chosen, then File >
// Preferences by the access keys (Alt+F, R): the dialog against its control
// image; Escape leaves NORV.ini byte for byte. Opened again, "Tabs on the
// Bottom" cleared on the General page and Enter: NORV.ini holds the new
// TabOrientation and the Geometry form comes back on its Tubes tab, its
// tabs now on top (against its control image). File > Exit then ends keld with
// exit code 0 without asking about the case, which nothing changed.
// Skipped where Xvfb, xwininfo or xdotool is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/ini.h"
#include "platform/paths.h"

namespace {

// The input form opens one cascade step in from the work area's top left.
constexpr int kStep = keld::app::testing::kCascadeStepPixels;

namespace fs = std::filesystem;
using keld::app::testing::contentsOf;
using keld::app::testing::windowGeometryIn;

// Run in the test's folder with the arguments keld and keldshot. The
// settings name the default case and the user databanks relative to that
// folder, so that the dialog shows the same texts wherever the test runs.
// It writes keld's exit code to rc.txt, the main window's geometry to
// window.txt, the dialog's to dialog.txt and its screenshot to dialog.png,
// NORV.ini before the dialog (before.ini), after Escape (escaped.ini) and
// after Enter (stored.ini), and the screenshot after Enter (reopened.png).
// The places are those of the main window's client area and of the
// dialog: the Tubes tab of the form at (156, 354) one cascade step ($step)
// in (the form opens behind the case's diagram), the General page at
// (143, 20) and "Tabs on the Bottom" at (41, 292) of the dialog.
const char* const kPreferencesScript = R"(
keld="$1"; keldshot="$2"
# The cascade step in pixels: the case's diagram opens first.
step=17
: >rc.txt
printf '[MKELD]\nDefaultFile=cases/aircooler.KDI\nSUDBName=SBANKI\nCUDBName=CBANKI\n' \
  >"$KELD_WINDIR/NORV.ini"
# The dialog's window while it is shown; nothing after 60 s.
wait_for_dialog() {
  for i in $(seq 1 600); do
    d=$(xdotool search --onlyvisible --name '^Preferences$' 2>/dev/null | head -n 1)
    [ -n "$d" ] && { echo "$d"; return 0; }
    sleep 0.1
  done
  return 1
}
# Waits until the dialog is no longer shown.
wait_for_dialog_gone() {
  for i in $(seq 1 600); do
    xdotool search --onlyvisible --name '^Preferences$' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
"$keld" >>keld.out 2>&1 &
pid=$!
id=$(wait_for_window '"aircooler.KDI ' '"KELD splash"' "$pid")
if [ -z "$id" ]; then
  echo "no main window" >>keld.out
else
  settle
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  focus_window "$id"
  xdotool key alt+i
  settle
  xdotool key g
  settle_changed "key g"
  xdotool mousemove $((x + step + 156)) $((y + step + 354)) click 1
  settle_changed "the click"
  cp "$KELD_WINDIR/NORV.ini" before.ini
  xdotool key alt+f
  settle
  xdotool key r
  dialog=$(wait_for_dialog)
  if [ -z "$dialog" ]; then
    echo "no dialog" >>keld.out
  else
    settle
    window_geometry "$dialog" >dialog.txt
    "$keldshot" dialog.png >>keld.out 2>&1
    xdotool key Escape
    wait_for_dialog_gone || echo "Escape left the dialog open" >>keld.out
    settle
    cp "$KELD_WINDIR/NORV.ini" escaped.ini
    focus_window "$id"
    xdotool key alt+f
    settle
    xdotool key r
    dialog=$(wait_for_dialog)
    if [ -z "$dialog" ]; then
      echo "no dialog the second time" >>keld.out
    else
      settle
      read dx dy dw dh <dialog.txt
      xdotool mousemove $((dx + 143)) $((dy + 20)) click 1
      settle
      xdotool mousemove $((dx + 41)) $((dy + 292)) click 1
      settle
      xdotool key Return
      wait_for_dialog_gone || echo "Enter left the dialog open" >>keld.out
      # The main window active again, as a desktop makes it once its dialog
      # has gone: the reopened form is its active child.
      focus_window "$id"
      settle
      cp "$KELD_WINDIR/NORV.ini" stored.ini
      "$keldshot" reopened.png >>keld.out 2>&1
    fi
  fi
fi
# Nothing changed the case: the user's close ends keld without a question.
)";
// The rest of the script: the question awaited after the user's close.
const char* const kPreferencesScriptEnd = R"(
for i in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  question=$(xdotool search --onlyvisible --name '^KELD Warning Message  4$' 2>/dev/null | head -n 1)
  if [ -n "$question" ]; then
    echo asked >asked.txt
    focus_window "$question"
    xdotool key alt+n
  fi
  sleep 0.1
done
wait "$pid"
echo $? >>rc.txt
exit 0
)";

TEST(KeldPreferencesSmoke, EscapeKeepsTheSettingsAndANewTabSideReopensTheFormOnItsTab) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/preferences_smoke";
  keld::app::testing::exampleCaseIn(folder);
  keld::app::testing::runOnVirtualDisplay(
      {folder,
       std::string(kPreferencesScript) + keld::app::testing::kExitByMenu + kPreferencesScriptEnd,
       {KELD_PROGRAM, KELD_SCREENSHOT_TOOL},
       180,
       false,
       true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  EXPECT_FALSE(fs::exists(folder + "/asked.txt")) << "the case was not changed: " << output;

  const auto keldWindow = windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(keldWindow) << "no main window: " << output;
  const auto dialog = windowGeometryIn(folder + "/dialog.txt");
  ASSERT_TRUE(dialog) << "no preferences dialog: " << output;
  const QImage shown(QString::fromStdString(folder + "/dialog.png"));
  ASSERT_FALSE(shown.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      shown.copy(dialog->x, dialog->y, dialog->width, dialog->height), "prefer_files_xvfb",
      KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));

  // Escape stores nothing.
  const std::string before = contentsOf(folder + "/before.ini");
  ASSERT_FALSE(before.empty()) << output;
  EXPECT_EQ(contentsOf(folder + "/escaped.ini"), before) << output;

  // Enter stores the cleared box, and the form opened before comes back.
  ASSERT_TRUE(fs::exists(folder + "/stored.ini")) << output;
  EXPECT_EQ(
      keld::platform::getProfileString(folder + "/stored.ini", "General", "TabOrientation", "none"),
      "0")
      << contentsOf(folder + "/stored.ini");
  const QImage reopened(QString::fromStdString(folder + "/reopened.png"));
  ASSERT_FALSE(reopened.isNull()) << output;
  // The form one cascade step in from the work area's top left, below the
  // menu bar and the toolbar.
  const QRect form(keldWindow->x + kStep, keldWindow->y + 56 + kStep, 548, 361);
  // The reopened form gives its first box the keyboard, whose caret blinks.
  const QRect caret(118, 60, 78, 28);
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      reopened.copy(form), "prefer_tabs_on_top_reopened_xvfb", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR,
      {{"first box", caret, caret.width() * caret.height()}}));
}

}  // namespace
