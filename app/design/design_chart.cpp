#include "app/design/design_chart.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/design/design_globals.h"
#include "app/design/design_text.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"

namespace keld::app::design {
namespace {

constexpr int kLengthQuantity = 18;
constexpr int kPowerQuantity = 28;
constexpr const char* kLineBreak = "\r\n";

double single(double v) { return static_cast<double>(static_cast<float>(v)); }
// SI length to display units as the chart does: feet by 0.3048.
double display(double v, std::int16_t unitSet) {
  const double s = single(v);
  return unitSet == 2 ? single(s / 0.3048) : s;
}
double cand(const std::array<double, kCandidates>& a, int k) {
  return a[static_cast<std::size_t>(k - 1)];
}
std::size_t at(int k) { return static_cast<std::size_t>(k); }

int firstShown(const DesignChartState& s) { return s.m_vWindowOffset + 1; }
// The first and last shown grid points with a design; 0 when none.
std::pair<int, int> designedShown(const DesignChartState& s) {
  int first = 0, last = 0;
  for (int k = firstShown(s); k <= s.m_iWindowLast; ++k) {
    if (!candidateHasDesign(k)) continue;
    if (first == 0) first = k;
    last = k;
  }
  return {first, last};
}
std::pair<int, int> designedAll() {
  int first = 0, last = 0;
  for (int k = 1; k <= kChartPoints; ++k) {
    if (!candidateHasDesign(k)) continue;
    if (first == 0) first = k;
    last = k;
  }
  return {first, last};
}
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }
std::string trimmed(const std::string& text) {
  const std::size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return text.substr(b, text.find_last_not_of(' ') - b + 1);
}
float resultFactor(int quantity, std::int16_t unitSet) {
  if (unitSet < 0 || unitSet > 3) return 0.0f;
  return gfResultUnitFactors[static_cast<std::size_t>(quantity)][static_cast<std::size_t>(unitSet)];
}

}  // namespace

bool candidateHasDesign(int k) {
  return k >= 1 && k <= kChartPoints && cand(gdCandTubeLength, k) > 0.0;
}

double lengthFactor(std::int16_t unitSet) { return resultFactor(kLengthQuantity, unitSet); }
std::string lengthLabel(std::int16_t unitSet) {
  if (unitSet < 0 || unitSet > 3) return {};
  return trimmed(gsResultUnitLabels[kLengthQuantity][static_cast<std::size_t>(unitSet)]);
}

void setFullRange(DesignChartState& state) {
  state.m_vWindowOffset = 0;
  state.m_iWindowLast = kChartPoints;
  const auto [first, last] = designedAll();
  double highest = first ? cand(gdCandWidth, first) : 0.0;
  highest = std::max(highest, gdWidthMinVelocity);
  state.m_dChartLimits = {0.0, highest, 0.0, last ? cand(gdCandTubeLength, last) : 0.0};
}

void setZoomRange(DesignChartState& state) {
  int first = std::clamp<int>(state.m_iCornerDutyMinVel - 1, 1, kChartPoints);
  int last = std::clamp<int>(state.m_iCornerDpMinVel + 1, 1, kChartPoints);
  if (last - first + 1 < 2) {
    first = std::min(first, kChartPoints - 1);
    last = first + 1;
  }
  state.m_vWindowOffset = static_cast<std::int16_t>(first - 1);
  state.m_iWindowLast = static_cast<std::int16_t>(last);
  state.m_dChartLimits = {std::min(cand(gdCandWidth, last), gdWidthMaxVelocity),
                          std::max(cand(gdCandWidth, first), gdWidthMinVelocity),
                          cand(gdCandTubeLength, first), cand(gdCandTubeLength, last)};
}

DesignChartPicture drawDesignChart(DesignChartState& state, double /*xMin*/, double yMax,
                                   double /*xMax*/, double /*yMin*/,
                                   const DesignChartOptions& options) {
  const std::int16_t u = options.unitSet;
  const double yS = display(gdSelWidth, u), xS = display(gdSelTubeLength, u);
  for (int k = firstShown(state); k <= state.m_iWindowLast; ++k) {
    state.m_dChartLength[at(k)] = display(cand(gdCandTubeLength, k), u);
    state.m_dChartDuty[at(k)] = display(cand(gdCandWidth, k), u);
    state.m_dChartMaxDp[at(k)] = display(cand(gdCandWidthMaxDp, k), u);
  }
  state.m_dChartWidthMaxVel = display(gdWidthMaxVelocity, u);
  state.m_dChartWidthMinVel = display(gdWidthMinVelocity, u);

  DesignChartPicture picture;
  picture.leftTitle = "Overall Exch.Width, " + lengthLabel(u);
  picture.bottomTitle = "Tube Length, " + lengthLabel(u);

  const auto [first, last] = designedShown(state);
  const double Lfirst = first ? state.m_dChartLength[at(first)] : 0.0;
  const double Llast = last ? state.m_dChartLength[at(last)] : 0.0;
  const double Dfirst = first ? state.m_dChartDuty[at(first)] : 0.0;
  const double Dlast = last ? state.m_dChartDuty[at(last)] : 0.0;

  const double step = options.zoomed ? 5.0 : 10.0;
  picture.yMax = (std::floor(yMax / step) + 1.0) * step * lengthFactor(u);
  double bottom = std::floor(Dlast - 1.0);
  if (bottom < 0.0) {
    bottom = 0.0;
  } else if (bottom > state.m_dChartWidthMaxVel) {
    bottom = std::floor(state.m_dChartWidthMaxVel - 1.0);
  }
  picture.yMin = bottom;
  picture.xMin = std::max(0.0, std::floor(Lfirst - 1.0));
  picture.xMax = std::floor(Llast + 1.0);

  const int n = state.m_iWindowLast - state.m_vWindowOffset;
  const char* legends[] = {"Thermal Duty", "Max.T/S Press.Drop", "Min.T/S Velocity",
                           "Max.T/S Velocity"};
  const int colours[] = {12, 9, 2, 0};
  for (int s = 0; s < 4; ++s) {
    ChartSet set;
    set.colour = colours[s];
    if (options.legend) set.legend = legends[s];
    for (int k = firstShown(state); k <= state.m_iWindowLast; ++k) {
      ChartPoint p;
      p.x = state.m_dChartLength[at(k)];
      p.y = s == 0   ? state.m_dChartDuty[at(k)]
            : s == 1 ? state.m_dChartMaxDp[at(k)]
            : s == 2 ? state.m_dChartWidthMinVel
                     : state.m_dChartWidthMaxVel;
      p.hidden = s < 2 && !candidateHasDesign(k);
      set.points.push_back(p);
    }
    picture.sets.push_back(std::move(set));
  }
  if (options.selectedTab) {
    ChartSet set;
    set.colour = 0;
    if (options.legend) set.legend = "Selected Point";
    const double d = single(Llast / 20.0);
    const double h = Llast != 0.0 ? single(d * Dfirst / Llast) : 0.0;
    const ChartPoint cross[] = {{xS, yS - h, false},     {xS, yS, false}, {xS, yS + h, false},
                                {xS - d, yS - h, true},  {xS - d, yS, false},
                                {xS, yS, false},         {xS + d, yS, false}};
    for (int i = 0; i < n; ++i)
      set.points.push_back(i < 7 ? cross[i] : ChartPoint{0.0, 0.0, true});
    picture.sets.push_back(std::move(set));
  }
  return picture;
}

void locateEnvelopeCorners(DesignChartState& state) {
  // The walk runs over the candidates that have a design, each taking its
  // half steps from its neighbours among them.
  std::vector<int> ks;
  for (int k = 1; k <= kChartPoints; ++k)
    if (candidateHasDesign(k)) ks.push_back(k);
  state.m_iCornerDutyMinVel = 1;
  state.m_iCornerDpMinVel = kChartPoints;
  const std::size_t m = ks.size();
  if (m == 0) return;
  const auto& D = state.m_dChartDuty;
  const auto& P = state.m_dChartMaxDp;
  const double w = state.m_dChartWidthMinVel;
  auto value = [&](const std::array<double, kChartPoints + 1>& c, std::size_t j) {
    return c[at(ks[j])];
  };
  // Half steps below and above position j: (C(prev) - C(this)) / 2 and
  // (C(this) - C(next)) / 2, the first and last positions taking the
  // neighbouring pair's step.
  auto halfSteps = [&](const std::array<double, kChartPoints + 1>& c, std::size_t j) {
    if (m < 2) return std::pair{0.0, 0.0};
    const std::size_t below = j == 0 ? 1 : j;
    const std::size_t above = j == m - 1 ? m - 1 : j + 1;
    return std::pair{(value(c, below - 1) - value(c, below)) / 2.0,
                     (value(c, above - 1) - value(c, above)) / 2.0};
  };
  bool dpFound = false;
  for (std::size_t j = 0; j < m; ++j) {
    const auto [dLow, dHigh] = halfSteps(D, j);
    const double d = value(D, j);
    if (w - dLow <= d && d <= w + dHigh) state.m_iCornerDutyMinVel = static_cast<std::int16_t>(ks[j]);
    // Rising curve: the steps in the opposite order.
    const auto [pLow, pHigh] = halfSteps(P, j);
    const double p = value(P, j);
    if (p + pLow <= w && w <= p - pHigh) {
      state.m_iCornerDpMinVel = static_cast<std::int16_t>(ks[j]);
      dpFound = true;
    }
  }
  if (!dpFound) state.m_iCornerDpMinVel = kChartPoints;
}

PointerStatus pointerStatus(const DesignChartState& state, double x, double y, double xMin,
                            double xMax, double yMin, double yMax) {
  x = single(x);
  y = single(y);
  PointerStatus status;
  status.inside = yMin <= y && y <= yMax && xMin <= x && x <= xMax;
  if (status.inside) {
    status.width = patternTextWithPoint(y, "0.00");
    status.length = patternTextWithPoint(x, "0.00");
  } else {
    status.width = status.length = " ";
  }
  const auto [first, last] = designedShown(state);
  bool feasible = first != 0;
  if (feasible) {
    int a = 0, b = 0;
    for (int k = first; k <= last; ++k) {
      if (!candidateHasDesign(k)) continue;
      if (a == 0 && state.m_dChartDuty[at(k)] <= y) a = k;
      if (b == 0 && state.m_dChartLength[at(k)] >= x) b = k;
    }
    if (a == 0) a = last;
    if (b == 0) b = last;
    feasible = !(x > state.m_dChartLength[at(last)] || state.m_dChartLength[at(a)] > x ||
                 state.m_dChartMaxDp[at(b)] > y || y < state.m_dChartWidthMaxVel ||
                 y > state.m_dChartWidthMinVel);
  }
  status.feasible = feasible;
  if (feasible) {
    status.pointerShape = 3;
    status.caption = "Feasible Design Area";
    status.colour = 2;
  } else if (status.width == " " && status.length == " ") {
    status.caption = "Outside design envelope";
    status.colour = 0;
  } else {
    status.caption = "Non-feasible Design Area";
    status.colour = 4;
  }
  return status;
}

bool tubeLengthInRange(double tubeLength) {
  const auto [first, last] = designedAll();
  if (first == 0) return false;
  return cand(gdCandTubeLength, first) <= tubeLength && tubeLength <= cand(gdCandTubeLength, last);
}

CalculateOutcome calculateSelection(const DesignChartState& state, const std::string& widthText,
                                    const std::string& lengthText, std::int16_t unitSet,
                                    double previousWidth, double previousTubeLength) {
  CalculateOutcome out;
  out.width = previousWidth;
  out.tubeLength = previousTubeLength;
  const bool noWidth = blank(widthText), noLength = blank(lengthText);
  if (noWidth && noLength) {
    out.kind = CalculateOutcome::Kind::BothEmpty;
    out.message = "Please enter overall exch.width and/or tube length.";
    return out;
  }
  // A number beyond the range of a single is refused, not read as 0.
  if (!noWidth && numberBeyondSingle(widthText)) {
    out.kind = CalculateOutcome::Kind::WidthOutOfRange;
    out.message = "Parameter out of range.  Please enter smaller overall exch.width.";
    return out;
  }
  if (!noLength && numberBeyondSingle(lengthText)) {
    out.kind = CalculateOutcome::Kind::LengthOutOfRange;
    out.message = "Parameter out of range.  Please enter smaller tube length.";
    return out;
  }
  const double f = lengthFactor(unitSet);
  auto toSI = [f](const std::string& t) { return f != 0.0 ? numberWithPoint(t) / f : 0.0; };
  if (!noWidth && !noLength) {
    out.width = toSI(widthText);
    out.tubeLength = toSI(lengthText);
    return out;
  }
  // The shown candidates with a design, in order.
  std::vector<int> ks;
  for (int k = firstShown(state); k <= state.m_iWindowLast; ++k)
    if (candidateHasDesign(k)) ks.push_back(k);
  auto D = [](int k) { return cand(gdCandWidth, k); };
  auto L = [](int k) { return cand(gdCandTubeLength, k); };
  if (!noWidth) {
    out.width = toSI(widthText);
    for (std::size_t j = 0; j < ks.size(); ++j) {
      const int i = ks[j];
      if (!(out.width > D(i))) continue;
      if (j == 0) {
        out.kind = CalculateOutcome::Kind::WidthOutOfRange;
        out.message = "Parameter out of range.  Please enter smaller overall exch.width.";
        return out;
      }
      const int p = ks[j - 1];
      const double dd = D(i) - D(p);
      out.tubeLength = dd != 0.0 ? L(i) - (D(i) - out.width) * (L(i) - L(p)) / dd : L(i);
      break;
    }
    return out;
  }
  out.tubeLength = toSI(lengthText);
  for (std::size_t j = 0; j < ks.size(); ++j) {
    const int i = ks[j];
    if (!(out.tubeLength < L(i))) continue;
    if (j == 0) {
      out.kind = CalculateOutcome::Kind::LengthOutOfRange;
      out.message = "Parameter out of range.  Please enter larger tube length.";
      return out;
    }
    const int p = ks[j - 1];
    const double dl = L(i) - L(p);
    out.width = dl != 0.0 ? D(i) - (L(i) - out.tubeLength) * (D(i) - D(p)) / dl : D(i);
    break;
  }
  return out;
}

std::int16_t flowOrientOfIndex(int listIndex) {
  return listIndex == 1 ? std::int16_t{0} : listIndex == 2 ? std::int16_t{-1} : std::int16_t{1};
}

std::optional<std::int16_t> flowOrientOfCaseCode(int code) {
  switch (code) {
  case 0:
  case 1: return std::int16_t{1};
  case 2: return std::int16_t{-1};
  case 3: return std::int16_t{0};
  default: return std::nullopt;
  }
}

std::int16_t caseCodeOfFlowOrient(std::int16_t flowOrient) {
  return flowOrient == -1 ? std::int16_t{2} : flowOrient == 0 ? std::int16_t{3} : std::int16_t{1};
}

ApplyDecision applyDecision(int listIndex, const std::string& passesText,
                            const std::string& rowsText, int appliedFlowIndex,
                            int appliedPasses, int appliedRows, int minPasses, int maxPasses) {
  ApplyDecision d;
  d.flowOrient = flowOrientOfIndex(listIndex);
  const double passes = std::nearbyint(numberWithPoint(passesText));
  const double rows = std::nearbyint(numberWithPoint(rowsText));
  if (!(passes >= minPasses && passes <= maxPasses && passes >= -32768 && passes <= 32767)) {
    d.kind = ApplyDecision::Kind::PassesRefused;
    d.message = "The Number of Passes chosen is outside the limits of " +
                std::to_string(minPasses) + " min and " + std::to_string(maxPasses) + " max";
    return d;
  }
  if (!(rows >= 1 && rows <= 100)) {
    d.kind = ApplyDecision::Kind::RowsRefused;
    d.message = "The Number of Rows chosen is outside the limits of 1 min and 100 max";
    return d;
  }
  d.passes = static_cast<std::int16_t>(passes);
  d.rows = static_cast<std::int16_t>(rows);
  d.flowChanged = listIndex != appliedFlowIndex;
  d.rowsChanged = d.rows != appliedRows;
  d.passesChanged = d.passes != appliedPasses;
  const std::string tail = " Design parameters will be recalculated.  Do you want to continue?";
  if (d.flowChanged && d.rowsChanged) {
    d.question = "The Tubeside Flow Orientation and the Number of Rows have changed." + tail;
  } else if (d.flowChanged || d.rowsChanged) {
    d.question = std::string("The ") +
                 (d.flowChanged ? "Tubeside Flow Orientation" : "Number of Rows") +
                 " has changed." + tail;
  }
  return d;
}

// ---- alternative designs table ----

std::string swappedCellText(double value) {
  std::string text = generalTextWithPoint(static_cast<float>(value));
  if (value >= 0.0) text.insert(0, " ");
  return text;
}

AltDesignTable altDesignTable(std::int16_t unitSet) {
  AltDesignTable table;
  const auto& names = gsDesignColumnNames;
  table.titles = {"No.",
                  names[0],
                  names[11],
                  names[8] + kLineBreak + "(%)",
                  names[1],
                  names[2],
                  names[3],
                  names[5],
                  names[9] + kLineBreak + "(" + lengthLabel(unitSet) + ")",
                  std::string("Approx.*") + kLineBreak + "Air Power" + kLineBreak + "/Fan (" +
                      (unitSet >= 0 && unitSet <= 3
                           ? trimmed(gsResultUnitLabels[kPowerQuantity][static_cast<std::size_t>(unitSet)])
                           : std::string()) +
                      ")"};
  const double fLength = lengthFactor(unitSet), fPower = resultFactor(kPowerQuantity, unitSet);
  for (int d = 1; d <= kAltDesigns; ++d) {
    const auto& gi = giAltDesign[static_cast<std::size_t>(d)];
    const auto& gf = gfAltDesign[static_cast<std::size_t>(d)];
    if (gi[7] == 0) continue;
    std::array<std::string, kAltDesignColumns> cells;
    std::array<double, kAltDesignColumns> values{};
    auto put = [&](int c, double v, const char* pattern) {
      cells[static_cast<std::size_t>(c)] = patternTextWithPoint(v, pattern);
      values[static_cast<std::size_t>(c)] = roundedByPattern(v, pattern);
    };
    cells[0] = " " + std::to_string(d);
    values[0] = d;
    put(1, gi[1], "0");
    put(2, gf[1], "0.000");
    put(3, static_cast<double>(gf[2]) * 100.0, "0.0");
    put(4, gi[2], "0");
    put(5, gi[3], "0");
    put(6, gi[4], "0");
    put(7, gi[6], "0");
    put(8, static_cast<double>(gf[3]) * fLength, "0.00");
    const double divisor = static_cast<double>(gfDesignValue14) * gi[2] * gi[6];
    if (divisor != 0.0) {
      put(9, static_cast<double>(gfSelAirFlow) * gfDesAirPressDrop / divisor * fPower, "0.0");
    }
    table.cells.push_back(cells);
    table.values.push_back(values);
  }
  return table;
}

int sortAltDesignTable(AltDesignTable& table, int column) {
  const std::size_t n = table.cells.size();
  if (n < 2 || column < 0 || column >= kAltDesignColumns) return 0;
  const auto c = static_cast<std::size_t>(column);
  int swaps = 0;
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      if (!(table.values[i + 1][c] < table.values[i][c])) continue;
      std::swap(table.values[i], table.values[i + 1]);
      std::swap(table.cells[i], table.cells[i + 1]);
      for (std::size_t r : {i, i + 1})
        for (std::size_t k = 0; k < kAltDesignColumns; ++k)
          if (!table.cells[r][k].empty()) table.cells[r][k] = swappedCellText(table.values[r][k]);
      swapped = true;
      ++swaps;
    }
  }
  return swaps;
}

}  // namespace keld::app::design
