// The results windows after a second run and after File Open, in the built
// keld on a virtual X display with a window manager (openbox), reached as a
// user reaches them (xdotool). The example glycol cooler is run with F4 and
// its Results Summary, Full Results and Brief Output opened; the summary is
// copied (Edit > Copy, read back from the X clipboard with xclip). Then
// either the Process form's tube-side flow is changed and the case run
// again (Yes to the save question), or File Open opens the example LPG
// condenser and F4 runs it. The summary, opened again from the Output menu
// and copied, must show the values of the last run's screen output
// (.KDV): the flow and the duty. After the open, the Window menu lists no
// more windows than at the start (the glycol case's windows are gone).
// Skipped where Xvfb, openbox, xwininfo, xdotool or xclip is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;
using keld::app::testing::contentsOf;

// Shell functions of both scripts: the start with $3 (glycol_cooler.KDI),
// $id the main window, $x $y its client area's origin; await_kdv TEXT waits
// until the case's screen output holds TEXT (a run's outputs are removed
// before it starts, so the text is the new run's); copy_summary FILE opens
// Output > Results Summary and copies it into FILE; window_menu FILE writes
// the Window menu's popup geometry into FILE and closes the menu.
const char* const kStart = R"sh(
keld="$1"; keldshot="$2"; case="$3"
: >rc.txt
"$keld" "$case" >>keld.out 2>&1 &
pid=$!
id=$(wait_for_window '"glycol_cooler.KDI ' '"KELD splash"' "$pid")
[ -z "$id" ] && echo "no main window" >>keld.out
await_kdv() {
  for i in $(seq 1 1500); do
    grep -q -- "$2" "$1" 2>/dev/null && [ -s "${1%.KDV}.KDE" ] && return 0
    sleep 0.1
  done
  echo "no $2 in $1" >>keld.out
  return 1
}
copy_summary() {
  focus_window "$id"
  xdotool key alt+o
  settle
  xdotool key s
  settle
  xdotool key alt+e
  settle
  xdotool key c
  settle
  xclip -o -selection clipboard >"$1" 2>>keld.out
}
window_menu() {
  focus_window "$id"
  xdotool key alt+w
  settle
  # The popup: a window of keld's without a title of its own.
  xwininfo -root -tree | grep '"keld": ("keld" "keld")' |
    grep -o '[0-9]*x[0-9]*+[0-9-]*+[0-9-]*' | head -n 1 >>"$1"
  "$keldshot" "${1%.txt}.png" >>keld.out 2>&1
  xdotool key Escape
  settle
}
run_first() {
  settle
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  window_menu menu_start.txt
  focus_window "$id"
  xdotool key F4
  await_kdv "${case%.KDI}.KDV" "Heat Load"
  settle
  copy_summary first.txt
  focus_window "$id"
  xdotool key alt+o
  settle
  xdotool key f
  settle
  xdotool key alt+o
  settle
  xdotool key b
  settle
  "$keldshot" first.png >>keld.out 2>&1
}
)sh";

// The re-run: the Process form (Shift+F5), 30000 typed into its current
// cell (the tube-side total mass flowrate) as it opens, OK; F4 and Yes to the save
// question; the summary copied after the run.
const char* const kRerunScript = R"sh(
if [ -n "$id" ]; then
  run_first
  focus_window "$id"
  xdotool key shift+F5
  settle
  "$keldshot" process.png >>keld.out 2>&1
  # No click: the form just opened takes the typing into its current cell.
  xdotool type 30000
  xdotool key Return
  settle
  xdotool mousemove $((x + 373)) $((y + 388)) click 1
  settle
  focus_window "$id"
  xdotool key F4
  question=$(wait_for_window '"KELD Warning Message  4"')
  if [ -n "$question" ]; then
    focus_window "$question"
    xdotool key alt+y
  else
    echo "no save question" >>keld.out
  fi
  await_kdv "${case%.KDI}.KDV" "Mass Flow  *30000"
  settle
  "$keldshot" second.png >>keld.out 2>&1
  copy_summary second.txt
fi
kill -TERM "$pid"
wait "$pid"
echo $? >>rc.txt
)sh";

// The open: Ctrl+O, the LPG case's path typed, Enter; the Window menu; F4;
// the summary copied after the run.
const char* const kOpenScript = R"sh(
other="$4"
if [ -n "$id" ]; then
  run_first
  focus_window "$id"
  xdotool key ctrl+o
  dialog=$(wait_for_window '"Open File"')
  if [ -n "$dialog" ]; then
    settle
    focus_window "$dialog"
    xdotool type --delay 10 "$other"
    settle
    xdotool key Return
    opened=$(wait_for_window '"lpg_condenser.KDI ' '"Open File"')
    [ -n "$opened" ] && id="$opened" && echo opened >opened.txt
  else
    echo "no open dialog" >>keld.out
  fi
  settle
  "$keldshot" opened.png >>keld.out 2>&1
  window_menu menu_opened.txt
  focus_window "$id"
  xdotool key F4
  await_kdv "${other%.KDI}.KDV" "Heat Load"
  settle
  copy_summary second.txt
fi
kill -TERM "$pid"
wait "$pid"
echo $? >>rc.txt
)sh";

std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, '\t');) {
    const auto a = cell.find_first_not_of(' ');
    const auto b = cell.find_last_not_of(" \r");
    cells.push_back(a == std::string::npos ? std::string() : cell.substr(a, b - a + 1));
  }
  return cells;
}

// The cells of the copied summary's row that begins with `label`.
std::vector<std::string> summaryRow(const std::string& copied, const std::string& label) {
  std::istringstream rows(copied);
  for (std::string line; std::getline(rows, line);)
    if (line.rfind(label, 0) == 0) return cellsOf(line);
  return {};
}

// The numbers after `label` on the screen output's line that holds it.
std::vector<double> kdvNumbers(const std::string& kdv, const std::string& label) {
  std::istringstream lines(kdv);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find(label);
    if (at == std::string::npos) continue;
    std::istringstream rest(line.substr(at + label.size()));
    std::vector<double> numbers;
    for (double v; rest >> v;) numbers.push_back(v);
    return numbers;
  }
  return {};
}

// The summary's tube-side flow and duty equal the screen output's.
void expectSummaryOf(const std::string& copied, const std::string& kdv) {
  const std::vector<double> flow = kdvNumbers(kdv, "Mass Flow");
  const std::vector<double> duty = kdvNumbers(kdv, "Heat Load");
  ASSERT_EQ(flow.size(), 2u) << kdv;
  ASSERT_FALSE(duty.empty()) << kdv;
  const std::vector<std::string> flows = summaryRow(copied, "  Total mass flowrates");
  const std::vector<std::string> duties = summaryRow(copied, "  Heat duty");
  ASSERT_GE(flows.size(), 4u) << copied;
  ASSERT_GE(duties.size(), 2u) << copied;
  // Tube side in the third cell, the X side in the first.
  EXPECT_EQ(std::stod(flows[3]), flow[0]) << copied;
  EXPECT_EQ(std::stod(flows[1]), flow[1]) << copied;
  EXPECT_NEAR(std::stod(duties[1]), duty[0], 0.5) << copied << "\n" << kdv;
}

std::string missingTools() {
  return keld::app::testing::missingTool(
      {"Xvfb", "openbox", "xwininfo", "xdotool", "xclip", "timeout"});
}

std::string caseIn(const std::string& folder, const char* name) {
  keld::app::testing::exampleCaseIn(folder);
  const std::string path = folder + "/cases/" + name;
  fs::copy_file(std::string(KELD_SOURCE_DIR) + "/examples/" + name, path,
                fs::copy_options::overwrite_existing);
  return path;
}

// Runs kStart and the script with keld, keldshot and the cases as its
// arguments, on a display with openbox; keld's and the display's output.
// keld's exit code is checked here.
std::string runWithWindowManager(const std::string& folder, const char* script,
                                 const std::vector<std::string>& cases) {
  std::vector<std::string> arguments = {KELD_PROGRAM, KELD_SCREENSHOT_TOOL};
  arguments.insert(arguments.end(), cases.begin(), cases.end());
  keld::app::testing::VirtualDisplayRun run{
      folder, std::string(kStart) + script, arguments, 300, false, true};
  run.windowManager = true;
  keld::app::testing::runOnVirtualDisplay(run);
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  return output;
}

TEST(KeldStaleResultsSmoke, TheSummaryAfterASecondRunShowsTheNewFlowAndDuty) {
  const std::string missing = missingTools();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/stale_results_rerun";
  fs::remove_all(folder);
  const std::string kdi = caseIn(folder, "glycol_cooler.KDI");
  const std::string output = runWithWindowManager(folder, kRerunScript, {kdi});
  const std::string first = contentsOf(folder + "/first.txt");
  EXPECT_EQ(summaryRow(first, "  Total mass flowrates").at(3), "36000") << first << output;
  const std::string kdv = contentsOf(folder + "/cases/glycol_cooler.KDV");
  ASSERT_NE(kdv.find("30000.0"), std::string::npos) << "the second run: " << output;
  expectSummaryOf(contentsOf(folder + "/second.txt"), kdv);
}

TEST(KeldStaleResultsSmoke, FileOpenClosesTheSummaryAndTheNextRunsSummaryIsTheOpenedCases) {
  const std::string missing = missingTools();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/stale_results_open";
  fs::remove_all(folder);
  const std::string kdi = caseIn(folder, "glycol_cooler.KDI");
  const std::string lpg = caseIn(folder, "lpg_condenser.KDI");
  const std::string output = runWithWindowManager(folder, kOpenScript, {kdi, lpg});
  ASSERT_EQ(contentsOf(folder + "/opened.txt"), "opened\n") << output;
  expectSummaryOf(contentsOf(folder + "/first.txt"),
                  contentsOf(folder + "/cases/glycol_cooler.KDV"));
  // The Window menu lists the case's diagram alone, as at the start.
  const std::string atStart = contentsOf(folder + "/menu_start.txt");
  EXPECT_FALSE(atStart.empty()) << output;
  EXPECT_EQ(contentsOf(folder + "/menu_opened.txt"), atStart) << output;
  expectSummaryOf(contentsOf(folder + "/second.txt"),
                  contentsOf(folder + "/cases/lpg_condenser.KDV"));
}

}  // namespace
