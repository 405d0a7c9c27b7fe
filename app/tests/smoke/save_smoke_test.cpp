// A save in the built keld on a virtual X display keeps what the program did
// not load: the two-case example on the command line, the Case form opened
// from the Input menu (Alt+I, C), a new item title typed into its box as a
// user types it (xdotool), Tab, the form's OK, then Ctrl+S. The saved file
// holds the edited title, every comment line of the example in its order
// and the second case as it was, and the engine (keldrun) rates both cases
// of it: the second as it rated the example's, the first as before but for
// its title. Skipped where a tool of the real-window tests is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace {

using keld::app::testing::contentsOf;

// The Case form opens one cascade step in from the main window's client
// area: its Item Title box at (446, 143), its OK at (374, 389). Writes
// "saved" to saved.txt once the case file changed.
const char* const kSaveScript = R"sh(
if [ -n "$id" ]; then
  sleep 1
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  before=$(md5sum "$case")
  focus_window "$id"
  xdotool key alt+i
  sleep 0.5
  xdotool key c
  sleep 2
  xdotool mousemove $((x + step + 446)) $((y + step + 143)) click 1
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 10 "GLYCOL COOLER, EDITED"
  xdotool key Tab
  sleep 0.5
  xdotool mousemove $((x + step + 374)) $((y + step + 389)) click 1
  sleep 2
  focus_window "$id"
  xdotool key ctrl+s
  for i in $(seq 1 100); do
    [ "$(md5sum "$case")" != "$before" ] && { echo saved >saved.txt; break; }
    sleep 0.1
  done
fi
)sh";

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

// The run summary of keldrun's run of the case file: its lines less the
// run's date and time.
std::vector<std::string> summaryOf(const std::string& kdi, const std::string& log) {
  const std::string folder = std::filesystem::path(kdi).parent_path().string();
  const std::string name = std::filesystem::path(kdi).filename().string();
  const std::string run =
      "cd '" + folder + "' && '" KELD_ENGINE_RUNNER "' '" + name + "' >'" + log + "' 2>&1";
  if (std::system(run.c_str()) != 0) return {};
  std::vector<std::string> out;
  for (const std::string& l :
       lines(contentsOf(std::filesystem::path(kdi).replace_extension(".KDV").string())))
    if (l.find("RUN DATE:") == std::string::npos && l.find("TIME:") == std::string::npos &&
        l.find("INPUT FILE:") == std::string::npos)
      out.push_back(l);
  return out;
}

// The lines of the summary from the title of the run given on.
std::vector<std::string> runPart(const std::vector<std::string>& summary, const std::string& run) {
  std::vector<std::string> out;
  bool in = false;
  for (std::size_t i = 0; i < summary.size(); ++i) {
    if (summary[i].find("Run: ") != std::string::npos)
      in = summary[i].find("Run: " + run) != std::string::npos;
    if (in) out.push_back(summary[i]);
  }
  return out;
}

std::vector<std::string> comments(const std::vector<std::string>& all) {
  std::vector<std::string> out;
  for (const std::string& l : all)
    if (!l.empty() && l[0] == '*') out.push_back(l);
  return out;
}

// The lines from the second START line to FINISH.
std::vector<std::string> secondCase(const std::vector<std::string>& all) {
  std::vector<std::string> out;
  int starts = 0;
  for (const std::string& l : all) {
    if (l.rfind("START", 0) == 0) ++starts;
    if (starts >= 2) out.push_back(l);
    if (starts >= 2 && l.rfind("FINISH", 0) == 0) break;
  }
  return out;
}

TEST(KeldSaveSmoke, SavingAnEditedCaseKeepsItsCommentsAndItsSecondCase) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/save_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  const std::vector<std::string> before = lines(contentsOf(kdi));
  ASSERT_EQ(comments(before).size(), 36u);
  std::filesystem::create_directories(folder + "/original");
  const std::string original = folder + "/original/aircooler.KDI";
  std::filesystem::copy_file(kdi, original, std::filesystem::copy_options::overwrite_existing);
  const std::vector<std::string> rated = summaryOf(original, folder + "/original.out");
  ASSERT_FALSE(runPart(rated, "EX02").empty()) << contentsOf(folder + "/original.out");
  keld::app::testing::runOnVirtualDisplay({folder,
                                           std::string(keld::app::testing::kStartWithCase) +
                                               kSaveScript +
                                               keld::app::testing::kCloseWithoutSaving,
                                           {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
                                           180,
                                           false,
                                           true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  ASSERT_EQ(contentsOf(folder + "/saved.txt"), "saved\n") << "Ctrl+S wrote nothing: " << output;
  const std::string text = contentsOf(kdi);
  const std::vector<std::string> after = lines(text);
  EXPECT_EQ(comments(after), comments(before)) << text;
  EXPECT_EQ(secondCase(after), secondCase(before)) << text;
  // The first case's 002 line holds the title typed.
  bool edited = false;
  for (const std::string& l : after)
    if (l.rfind("002", 0) == 0) {
      edited = l.find("GLYCOL COOLER, EDITED") != std::string::npos;
      break;
    }
  EXPECT_TRUE(edited) << text;

  const std::vector<std::string> saved = summaryOf(kdi, folder + "/saved.out");
  ASSERT_FALSE(saved.empty()) << contentsOf(folder + "/saved.out");
  EXPECT_EQ(runPart(saved, "EX02"), runPart(rated, "EX02")) << "the second case rates as before";
  // The first case rates as before; only its title line reads otherwise.
  std::vector<std::string> first = runPart(saved, "EX01"), was = runPart(rated, "EX01");
  ASSERT_EQ(first.size(), was.size());
  int titles = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (first[i] == was[i]) continue;
    EXPECT_NE(first[i].find("GLYCOL COOLER, EDITED"), std::string::npos) << first[i];
    ++titles;
  }
  EXPECT_EQ(titles, 1);
}

}  // namespace
