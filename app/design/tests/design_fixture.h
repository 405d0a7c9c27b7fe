#pragma once
// The design tests' common ground: the screening's globals and the results
// store cleared around each test, and every message box recorded as
// "title|text|flags" and answered with a scripted button (OK by default).

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "app/design/design_globals.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_store.h"
#include "platform/ui.h"

namespace keld::app::design::testing {

class BoxRecorder {
 public:
  BoxRecorder() {
    previous_ =
        platform::setPrompt([this](const std::string& text, const std::string& title, int flags) {
          boxes.push_back(title + "|" + text + "|" + std::to_string(flags));
          if (answers.empty()) return platform::defaultButton(flags);
          const int a = answers.front();
          answers.pop_front();
          return a;
        });
  }
  ~BoxRecorder() { platform::setPrompt(previous_); }
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  std::vector<std::string> boxes;
  std::deque<int> answers;

 private:
  platform::Prompt previous_;
};

// The screening's globals and the results store cleared, and with `units`
// the unit tables filled.
inline void freshDesignState(bool units) {
  resetDesignGlobals();
  clearResultsStore();
  if (!units) return;
  sb_InitUnitTables();
  sb_InitUnitLabelList();
}

class DesignTest : public ::testing::Test {
 protected:
  void SetUp() override { freshDesignState(true); }
  void TearDown() override { freshDesignState(false); }
  BoxRecorder prompt;
};

inline constexpr int kWarning = platform::kMbOk | platform::kMbIconExclamation;

// ---- cases shared by the tests ----

// A screening for the design chart: candidate k at tube length 2 + k/4 m
// (2.25 to 12); the duty width 60 / L falls and meets the minimum-velocity
// width 12 m at point 12 (L = 5); the pressure-drop width 1.5 L rises and
// meets it at point 24 (L = 8). The maximum-velocity width is 2 m.
inline void envelopeChartCase() {
  for (int k = 1; k <= kCandidates; ++k) {
    const double L = 2.0 + 0.25 * k;
    gdCandTubeLength[static_cast<std::size_t>(k - 1)] = L;
    gdCandWidth[static_cast<std::size_t>(k - 1)] = 60.0 / L;
    gdCandWidthMaxDp[static_cast<std::size_t>(k - 1)] = 1.5 * L;
  }
  gdWidthMinVelocity = 12.0;
  gdWidthMaxVelocity = 2.0;
}

// Stream 1's curve: points (T, H) at positions 1 onwards.
inline void setCurve(const std::vector<std::pair<double, double>>& points) {
  giHeatCurvePoints[1] = static_cast<std::int16_t>(points.size());
  for (std::size_t k = 0; k < points.size() && k + 1 <= 12; ++k) {
    gfHeatCurve[k + 1][1][1] = static_cast<float>(points[k].first);
    gfHeatCurve[k + 1][2][1] = static_cast<float>(points[k].second);
  }
}

// A glycol cooler of 4 rows and 2 passes, 10 kg/s from 95 to 45 C against
// air at 30 C, with a linear curve (cp 2600 J/(kg K)) from 23 to 114 C.
inline void glycolCase() {
  giDesRows = 4;
  giDesPasses = 2;
  giDesFlowOrient = 1;
  gfDesTubeFlow = 10.0f;
  gfDesTubeInT = 368.15f;
  gfDesTubeOutT = 318.15f;
  gfDesAirInT = 303.15f;
  gfDesTubeID = 0.02118f;
  gfDesTubeOD = 0.0254f;
  gfDesTubePitch = 0.0635f;
  gfDesMinTubeLength = 4.0f;
  gfDesMaxTubeLength = 12.0f;
  gfDesMaxPressDrop = 50000.0f;
  gfDesMaxVelocity = 2.0f;
  gfDesMinVelocity = 0.5f;
  gfDesignValue2 = 0.00796f;  // dp/dz factor
  gfDesignValue3 = 7.96f;     // htc factor
  gfDesignValue8 = 3.0f;      // air mass flux
  gfDesignValue9 = 1.8f;
  gfDesignValue10 = 0.8f;
  gfDesignValue11 = 1500.0f;  // air-side coefficient
  gfDesignValue12 = 1006.0f;
  gfDesignValue13 = 1050.0f;
  gfDesignValue15 = gfDesignValue16 = gfDesignValue17 = 1.0f;
  std::vector<std::pair<double, double>> curve;
  for (int k = 0; k < 6; ++k) {
    const double t = 296.15 + k * 18.2;
    curve.emplace_back(t, 2600.0 * (t - 296.15));
  }
  setCurve(curve);
}

// A point of 10.4 m by 9 m with the design data file's defaults.
inline void defaultPoint() {
  gdSelWidth = 10.4;
  gdSelTubeLength = 9.0;
  gfDesTubePitch = 0.0635f;
  gfMaxBundleWidth = 2.4f;
  gfMinBundleWidth = 1.5f;
  gfSideFrameWidth = 0.2f;
  gfFanDiaAllowance = 1.15f;
  gfCutOffAreaRatio = 1.05f;
  gfMaxFanCoverage = 0.6f;
  gfMinFanCoverage = 0.4f;
  gfFanDia = {3.048f, 3.353f, 3.658f, 4.267f};
  giDesRows = 4;
  giDesPasses = 2;
  gfDesTubeFlow = 10.0f;
  gfDesTubeID = 0.02118f;
  gfDesTubeOD = 0.0254f;
  gfDesignValue2 = 0.00796f;
  gfDesignValue3 = 7.96f;
  gfDesignValue9 = 1.8f;
  gfDesignValue10 = 0.8f;
  gfDesignValue11 = 1500.0f;
}

}  // namespace keld::app::design::testing
