#pragma once
// The fixture of the layout window's logic tests: the shared bundle figures
// reset, bundle items of the test's own (record, item, line), a recording
// main window, and the window's logic over a display list.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/drawing/bundle_display.h"
#include "app/util/case_shape.h"
#include "app/util/services/bundle_layout.h"
#include "app/util/tests/app_test_support.h"
#include "app/util/tests/recording_main_window.h"
#include "platform/ui.h"

namespace keld::app::drawing::testing {

using app::testing::ScriptedPrompt;

// Bundle items by (record, item, line), with the texts stored.
struct LineItems : BundleItems {
  std::map<std::tuple<int, int, int>, std::int16_t> values;
  std::map<std::tuple<int, int, int>, std::string> texts;
  // Reals that are not whole numbers (pitches, angles).
  std::map<std::tuple<int, int, int>, float> reals;
  std::optional<std::int16_t> read(std::int16_t r, std::int16_t i, std::int16_t l) override {
    auto it = values.find({r, i, l});
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  std::optional<float> readReal(std::int16_t r, std::int16_t i, std::int16_t l) override {
    if (auto it = reals.find({r, i, l}); it != reals.end()) return it->second;
    if (auto v = read(r, i, l)) return static_cast<float>(*v);
    return std::nullopt;
  }
  bool store(std::int16_t r, std::int16_t i, std::int16_t v) override {
    values[{r, i, 0}] = v;
    return true;
  }
  bool storeLine(std::int16_t r, std::int16_t i, std::int16_t l, std::int16_t v,
                 const std::string& text) override {
    values[{r, i, l}] = v;
    texts[{r, i, l}] = text;
    return true;
  }
  // The six fields of record-108 line l.
  std::vector<int> line108(int l) const {
    std::vector<int> fields;
    for (int f = 1; f <= 6; ++f) {
      auto it = values.find({108, f, l});
      fields.push_back(it == values.end() ? 0 : it->second);
    }
    return fields;
  }
};

class BundleTest : public app::testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    setMainForm(&window_);
    resetBundleLayout();
    giNumberOf108Records = 0;
    gbNo108Records = true;
    before_ = setBundleItems(&items_);
  }
  void TearDown() override {
    display_.reset();
    setBundleItems(before_);
    resetBundleLayout();
    giNumberOf108Records = 0;
    gbNo108Records = true;
    giRec110Field4 = 0;
    setMainForm(nullptr);
    ProgramTest::TearDown();
  }
  // The shared figures of a bundle as the check leaves them.
  static void bundle(int passes, int rows, int type, int tubes, int sections = 1) {
    giPasses = static_cast<std::int16_t>(passes);
    giRows = static_cast<std::int16_t>(rows);
    giBundleType = static_cast<std::int16_t>(type);
    giTubes = static_cast<std::int16_t>(tubes);
    giCircuits = static_cast<std::int16_t>(sections);
    gbSeveralCircuits = sections > 1;
  }
  // Loads the window with a drawing pending, as the check opens it.
  BundleDisplay& load(int unit = 0) {
    display_ = std::make_unique<BundleDisplay>(surface_);
    display_->unitItem = [unit] { return unit; };
    display_->closeWindow = [this] { ++closes_; };
    display_->showHelp = [this](std::int32_t c) { help_.push_back(c); };
    gbLayoutFromCheck = true;
    display_->Form_Load();
    return *display_;
  }
  // Presses and releases at the centre of a tube.
  void press(int row, int tube) {
    display_->TubeLayout_MouseDown(1, 0, gfTubeGrid(row, tube, 1), static_cast<float>(row));
  }
  void release(int row, int tube) {
    display_->TubeLayout_MouseUp(1, 0, gfTubeGrid(row, tube, 1), static_cast<float>(row));
  }
  void click(int row, int tube) {
    press(row, tube);
    release(row, tube);
  }
  // Every tube of the bundle given one pass.
  static void fill(int pass) {
    for (int r = 1; r <= giRows; ++r)
      for (int t = 1; t <= static_cast<int>(gfRowTable[static_cast<std::size_t>(r)][2]); ++t)
        gfTubeGrid(r, t, 2) = static_cast<float>(pass);
  }
  static int pass(int row, int tube) { return static_cast<int>(gfTubeGrid(row, tube, 2)); }
  // The passes of a row's tubes 1 to n.
  static std::vector<int> passes(int row, int n) {
    std::vector<int> v;
    for (int t = 1; t <= n; ++t) v.push_back(pass(row, t));
    return v;
  }

  LineItems items_;
  app::testing::RecordingMainWindow window_;
  DisplayList surface_;
  std::unique_ptr<BundleDisplay> display_;
  BundleItems* before_ = nullptr;
  int closes_ = 0;
  std::vector<std::int32_t> help_;
};

}  // namespace keld::app::drawing::testing
