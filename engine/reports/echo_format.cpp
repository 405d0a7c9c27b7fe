#include "engine/reports/echo_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/control/unit_sets.h"

namespace keld::engine {

namespace {

constexpr int kTemperature = 3;
constexpr int kLabelWidth = 14;

// The echo's unit table is the engine's unit-set table (unit_sets.h) except
// for three British factors that the echo keeps to more digits.
struct FactorOverride {
  int code;
  int system;
  float factor;
};
constexpr std::array<FactorOverride, 3> kEchoFactors{{
    {8, 2, 0.1761103f},   // H FT2 F/BTU
    {32, 2, 10.763915f},  // 1/FT2
    {34, 2, 0.4535923f},  // LB
}};

constexpr float kLargest = std::numeric_limits<float>::max();

// x / f, or the largest real of x's sign where the quotient would overflow
// (a factor below 1 enlarges the value); such a value prints as asterisks.
float divideInRange(float x, float f) {
  if (f < 1.0f && std::fabs(x) > kLargest * f) return std::copysign(kLargest, x);
  return x / f;
}

}  // namespace

float echoUnitFactor(int q, int s) {
  for (const FactorOverride& o : kEchoFactors) {
    if (o.code == q && o.system == s) return o.factor;
  }
  return unitFactor(s, q);
}

std::string_view echoUnitLabel(int q, int s) { return unitLabel(s, q); }

// Only the unset marker (strictly between 1E-21 and 1E-19, as VALSET tests
// it) becomes 0: a genuine small value (a gas viscosity in Pa s, a fouling
// resistance in m2 K/W) is converted like any other. The factors of the table are all positive, so
// no division is by zero.
void ECHCNV(std::span<float> values, std::span<const int> codes, int temperatureMode, int units) {
  const std::size_t n = std::min(values.size(), codes.size());
  for (std::size_t i = 0; i < n; ++i) {
    float& x = values[i];
    const int q = codes[i];
    if (x > 1.0e-21f && x < 1.0e-19f) {
      x = 0.0f;
    } else if (q > 0 && q != kTemperature) {
      x = divideInRange(x, echoUnitFactor(q, units));
    } else if (q == kTemperature) {
      const float f = echoUnitFactor(kTemperature, units);
      if (temperatureMode == 2) {
        x = divideInRange(x, f);
      } else {
        const float c = 1.0f / f;
        const float offset = (c >= 1.77779f && c <= 1.80001f) ? 32.0f : 0.0f;
        const float celsius = x - 273.15f;
        if (!(x > 0.00001f)) {
          x = 0.0f;
        } else if (celsius > (kLargest - offset) / c) {
          x = kLargest;
        } else {
          x = celsius * c + offset;
        }
      }
    }
  }
}

void ECHUNT(std::span<const int> codes, int units, std::span<int> lengths,
            std::span<std::string> labels) {
  const std::size_t n = std::min({codes.size(), lengths.size(), labels.size()});
  for (std::size_t i = 0; i < n; ++i) {
    std::string& label = labels[i];
    const std::size_t width = label.empty() ? kLabelWidth : label.size();
    const std::string_view text =
        (units <= 0 || codes[i] <= 0) ? std::string_view{} : echoUnitLabel(codes[i], units);
    // The label written over in its own storage.
    const std::string_view kept = text.substr(0, std::min(text.size(), width));
    label.assign(kept);
    label.append(width - kept.size(), ' ');
    // A label cut to a narrower caller's text (13-character labels in the
    // echo's 12) gives the length of what the text holds, never more.
    const int full = text.empty() ? 1 : LSTNBL(fixedText(text, kLabelWidth), kLabelWidth);
    lengths[i] = std::min(full, std::max(1, static_cast<int>(width)));
  }
}

void ECHREL(std::string& text, int formatIndex, float value) {
  static const std::array<const Layout*, 10> kLayouts{
      &layoutOf<"E10.4">(), &layoutOf<"F10.0">(), &layoutOf<"F10.1">(), &layoutOf<"F10.2">(),
      &layoutOf<"F10.3">(), &layoutOf<"F10.4">(), &layoutOf<"F10.5">(), &layoutOf<"F10.6">(),
      &layoutOf<"F10.7">(), &layoutOf<"F10.8">()};
  const int k = (formatIndex >= 1 && formatIndex <= 10) ? formatIndex : 1;
  text = fixedText(formatInternal(*kLayouts[static_cast<std::size_t>(k - 1)], {value}), 10);
}

void ECHNUM(std::string& codeText, int mode, int n, int& length, int& gap, int& headLength,
            int optionLength) {
  if (n <= 0) {
    codeText = "-";
  } else {
    static const Layout& kI4 = layoutOf<"I4">();
    // I1, I2 and I3 write n < 1000 without blanks; I4 takes the rest, with
    // asterisks above 9999.
    std::string digits = n < 1000 ? std::to_string(n) : formatInternal(kI4, {n});
    codeText = mode == 1 ? "(" + digits + ")" : digits;
  }
  codeText = fixedText(codeText, 6);
  // The whole code text counts, so that "(123)" keeps its closing parenthesis.
  length = LSTNBL(codeText, 6);
  gap = std::max(1, 13 - optionLength);
  headLength = 51 - (length + optionLength + gap);
}

int LSTNBL(std::string_view text, int n) {
  const std::size_t limit = n <= 0 ? 0 : std::min(text.size(), static_cast<std::size_t>(n));
  const std::size_t last = text.substr(0, limit).find_last_not_of(' ');
  return last == std::string_view::npos ? 1 : static_cast<int>(last) + 1;
}

}  // namespace keld::engine
