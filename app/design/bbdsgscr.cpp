#include "app/design/bbdsgscr.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "app/design/calc_guard.h"
#include "app/design/design_globals.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

using design::at;
using design::divide;
using design::intDown;
using design::single;

constexpr double kPi = 3.14159;

// A check's warning, its lines joined by line feeds, and the stop.
void stopCheck(const std::string& title, std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  platform::messageBox(text, title, platform::kMbOk | platform::kMbIconExclamation);
  giDesignStatus = 1;
  gbDesignCheckFailed = true;
}

// Inserts a layout into the ranking: a ratio equal to an entry's does not
// pass it.
void rank(float ratio, std::int16_t t, std::int16_t b) {
  if (!(ratio < gfListAreaRatio[kRankingSize])) return;
  gfListAreaRatio[kRankingSize] = ratio;
  giListBundleTubes[kRankingSize] = t;
  giListBayPitches[kRankingSize] = b;
  for (int k = kRankingSize - 1; k >= 1; --k) {
    const auto i = static_cast<std::size_t>(k);
    if (!(ratio < gfListAreaRatio[i])) break;
    gfListAreaRatio[i + 1] = gfListAreaRatio[i];
    giListBundleTubes[i + 1] = giListBundleTubes[i];
    giListBayPitches[i + 1] = giListBayPitches[i];
    gfListAreaRatio[i] = ratio;
    giListBundleTubes[i] = t;
    giListBayPitches[i] = b;
  }
}

}  // namespace

void sb_CheckBaysAndBundles() {
  giDesignStatus = 2;
  sb_CheckFanAndBayLimits();
  if (giDesignStatus == 2) sb_EnumerateBayLayouts();
}

void sb_CheckFanAndBayLimits() {
  design::guarded([] {
    const double allow = gfFanDiaAllowance, Ls = gdSelTubeLength, pt = gfDesTubePitch;
    int total = 0;
    gfBayWidthMax = 0.0f;
    gfBayWidthMin = 0.0f;
    for (int k = 0; k < 4; ++k) {
      const auto s = static_cast<std::size_t>(k);
      const double D = gfFanDia[s];
      giFansPerBayOfFan[s] = intDown(divide(Ls, allow * D));
      total += giFansPerBayOfFan[s];
      const double a = divide(kPi / 4.0 * D * D * giFansPerBayOfFan[s], Ls);
      gfBayWidthMaxFan[s] = single(divide(a, gfMinFanCoverage));
      gfBayWidthMinFan[s] = single(divide(a, gfMaxFanCoverage));
      if (gfBayWidthMinFan[s] < single(allow * D)) gfBayWidthMinFan[s] = single(allow * D);
      if (k == 0 || gfBayWidthMaxFan[s] > gfBayWidthMax) gfBayWidthMax = gfBayWidthMaxFan[s];
      if (k == 0 || gfBayWidthMinFan[s] < gfBayWidthMin) gfBayWidthMin = gfBayWidthMinFan[s];
    }
    if (total == 0) {
      stopCheck("Fan Check", {"The selected tube length is too small for any fans to be fitted.",
                              "Please select a smaller fan or longer tubes."});
      return;
    }
    giBundleTubesMax = intDown(divide(gfMaxBundleWidth - pt / 2.0 - gfSideFrameWidth, pt));
    giBundleTubesMin = intDown(divide(gfMinBundleWidth - pt / 2.0 - gfSideFrameWidth, pt) + 0.99);
    if (giBundleTubesMax + 1 == giBundleTubesMin) giBundleTubesMax = giBundleTubesMin;
    giBayPitchesMax = intDown(divide(gfBayWidthMax, pt));
    giBayPitchesMin = intDown(divide(gfBayWidthMin, pt) + 0.99);
    if (giBayPitchesMin > giBayPitchesMax) {
      stopCheck(
          "Bay Width Check",
          {"The minimum bay width is bigger than the permissible maximum bay width, please try",
           "(1) different fan sizes and/or ", "(2) a smaller minimum fan coverage ratio and/or",
           "(3) a larger maximum fan coverage ratio and/or", "(4) a smaller fan allowance ratio"});
      return;
    }
    if (giBundleTubesMin > giBundleTubesMax) {
      stopCheck("Bundle Width Check", {"Minimum bundle width is bigger than the maximum bundle "
                                       "width, please check bundle widths"});
      return;
    }
    if (giBayPitchesMax < giBundleTubesMin) {
      stopCheck("Bay/bundle Check", {"Maximum bay width is smaller than the minimum bundle width, "
                                     "please check fan diameters and/or bundle widths"});
    }
  });
}

void sb_EnumerateBayLayouts() {
  design::guarded([] {
    const double pt = gfDesTubePitch, Ws = gdSelWidth;
    const long tubes = long{giBundleTubesMax} - giBundleTubesMin + 1;
    const long pitches = long{giBayPitchesMax} - giBayPitchesMin + 1;
    // Outside inputs size the table: a small pitch or coverage would ask for
    // millions of cells.
    if (tubes < 1 || pitches < 1 || tubes * pitches > kMaxBayLayoutCells) design::calcError();
    gfBundlesPerBay =
        BundlesPerBayTable{giBundleTubesMin, giBundleTubesMax, giBayPitchesMin, giBayPitchesMax,
                           std::vector<float>(static_cast<std::size_t>(tubes * pitches))};
    int tLo = 32767, tHi = -32768, bLo = 32767, bHi = -32768;
    for (int t = giBundleTubesMin; t <= giBundleTubesMax; ++t)
      for (int b = giBayPitchesMin; b <= giBayPitchesMax; ++b) {
        const double X = divide(b, t);
        const std::int16_t nb = intDown(X);
        const float cell = std::fabs(X - nb) < 0.0001 ? nb : 0.0f;
        gfBundlesPerBay.at(t, b) = cell;
        if (cell <= 0.0f) continue;
        tLo = std::min(tLo, t);
        tHi = std::max(tHi, t);
        bLo = std::min(bLo, b);
        bHi = std::max(bHi, b);
      }

    gfListAreaRatio.fill(15.0f);
    giListBundleTubes.fill(0);
    giListBayPitches.fill(0);
    giListFan.fill(0);
    gfListCoverage.fill(0.0f);
    for (int t = tLo; t <= tHi; ++t)
      for (int b = bLo; b <= bHi; ++b) {
        float& cell = gfBundlesPerBay.at(t, b);
        if (cell > 0.0f && (t * pt + pt / 2.0) * cell > gfBayWidthMax) cell = 0.0f;
        if (!(cell > 0.0f)) continue;
        const double nbays = divide(Ws, pt * cell * t);
        const float ratio = single(divide(std::floor(nbays + 0.99), nbays));
        rank(ratio, static_cast<std::int16_t>(t), static_cast<std::int16_t>(b));
      }

    int n = 0;
    while (n < kRankingSize && giListBundleTubes[static_cast<std::size_t>(n + 1)] != 0)
      ++n;
    if (n == 0) {
      stopCheck("Check on No. of potential designs",
                {"No designs have been found, please try",
                 "(1) a wider range of fan coverage ratios and/or",
                 "(2) a wider range of bundle widths and/or", "(3) a smaller fan allowance ratio",
                 "(4) different fan diameters"});
      return;
    }
    int m = 0;
    for (int k = 1; k <= n; ++k) {
      const auto i = static_cast<std::size_t>(k);
      sb_SelectFan(gfBundlesPerBay.at(giListBundleTubes[i], giListBayPitches[i]),
                   giListBundleTubes[i], giListFan[i], gfListCoverage[i]);
      if (giListFan[i] != 0) ++m;
    }
    if (m == 0) {
      stopCheck("Check on fans for potential designs",
                {"No suitable fans have been found for any of the potential designs. Please try",
                 "(1) a wider range of fan coverage ratios and/or",
                 "(2) a smaller fan allowance ratio and/or", "(3) different fan diameters"});
      return;
    }

    giAltDesign = {};
    gfAltDesign = {};
    int r = 0;
    for (int k = 1; k <= n && r < kAltDesigns; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const int fan = giListFan[i];
      if (fan == 0) continue;
      ++r;
      auto& row = giAltDesign[static_cast<std::size_t>(r)];
      auto& real = gfAltDesign[static_cast<std::size_t>(r)];
      row[3] = design::roundEven(gfBundlesPerBay.at(giListBundleTubes[i], giListBayPitches[i]));
      row[4] = giListBundleTubes[i];
      row[5] = 2;
      row[6] = at(giFansPerBayOfFan, fan - 1);
      real[1] = gfListAreaRatio[i];
      real[2] = gfListCoverage[i];
      real[3] = at(gfFanDia, fan - 1);
      row[2] = intDown(divide(Ws, pt * row[3] * row[4]) + 0.99);
      row[1] = design::int16(static_cast<double>(row[2]) * (row[3] + row[6]));
      row[7] = single(divide(real[1], gfAltDesign[1][1])) > gfCutOffAreaRatio ? -1 : 1;
    }
    sb_SortAltDesigns();
  });
}

void sb_SelectFan(double nb, double t, std::int16_t& fan, float& coverage) {
  design::guarded([&] {
    const double pt = gfDesTubePitch, allow = gfFanDiaAllowance;
    const float Wf = single(nb * ((t + 0.5) * pt + gfSideFrameWidth));
    const float Af = single(nb * (t + 0.5) * pt * gdSelTubeLength);
    coverage = 10.0f;
    fan = 0;
    for (int k = 1; k <= 4; ++k) {
      const auto s = static_cast<std::size_t>(k - 1);
      const double D = gfFanDia[s];
      float C = single(divide(giFansPerBayOfFan[s] * (kPi / 4.0) * D * D, Af));
      if (C < gfMinFanCoverage || C > gfMaxFanCoverage) C = 0.0f;
      if (single(allow * D) > Wf) C = 0.0f;
      gfFanCoverage[static_cast<std::size_t>(k)] = C;
      if (C > 0.1f && C < coverage) {
        coverage = C;
        fan = static_cast<std::int16_t>(k);
      }
    }
  });
}

void sb_SortAltDesigns() {
  design::guarded([] {
    int q = 0;
    for (int r = 1; r <= kAltDesigns; ++r)
      if (giAltDesign[static_cast<std::size_t>(r)][7] == 1) ++q;
    if (q <= 1) return;
    // A stable sort on column 1 keeps equal values in their row order and
    // loses no row, whatever its fans + bundles.
    std::array<int, kAltDesigns> order{};
    for (int r = 0; r < q; ++r)
      order[static_cast<std::size_t>(r)] = r + 1;
    std::stable_sort(order.begin(), order.begin() + q, [](int a, int b) {
      return giAltDesign[static_cast<std::size_t>(a)][1] <
             giAltDesign[static_cast<std::size_t>(b)][1];
    });
    const auto ints = giAltDesign;
    const auto reals = gfAltDesign;
    for (int r = 0; r < q; ++r) {
      const auto from = static_cast<std::size_t>(order[static_cast<std::size_t>(r)]);
      giAltDesign[static_cast<std::size_t>(r + 1)] = ints[from];
      gfAltDesign[static_cast<std::size_t>(r + 1)] = reals[from];
    }
  });
}

}  // namespace keld::app
