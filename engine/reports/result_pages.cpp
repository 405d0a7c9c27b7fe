/*
 * Holds the small decisions and text fields that the result layouts share. The verdict functions
 * read qcntrl and messageRecords directly, so they describe the case as it stands at the moment of
 * the call. The label helpers cut or pad stored unit labels to fixed widths, and LabelFields
 * gathers them once for a units pass, keeping its own strings.
 */
#include "engine/reports/result_pages.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/control/messages.h"

namespace keld::engine {

RunVerdict runVerdict(int status) {
  // The fatal test comes first, so a case that is both fatal and flagged by JWARNQ reads as fatal,
  // and status 2 alone is not enough while a fatal message is counted.
  if (status != 2 || qcntrl.NMSGCQ(2, 0) > 0) return RunVerdict::kFatal;
  if (qcntrl.JWARNQ == 1) return RunVerdict::kSuspect;
  return RunVerdict::kSuccessful;
}

int caseWarnings() { return qcntrl.NMSGCQ(1, 0); }

bool iterationLimitReached() {
  for (int number = 3503; number <= 3506; ++number) {
    const int index = messageIndex(number);
    if (index >= 0 && messageRecords.records[static_cast<std::size_t>(index)].occurrences > 0)
      return true;
  }
  return false;
}

void putWarningCount(std::string& text, int column, int count) {
  static const Layout& kCount = layoutOf<"I2">();
  text.replace(static_cast<std::size_t>(column - 1), 2, formatInternal(kCount, {count}));
}

std::string labelField(const UnitLabels& units, int i, std::size_t width) {
  const std::string& label = units.CHDTU(i);
  const std::size_t length = static_cast<std::size_t>(std::clamp(units.LCHDTU(i), 0, 25));
  return fixedText(std::string_view(label).substr(0, std::min(length, label.size())), width);
}

std::string bareAreaField(const UnitLabels& units) {
  const std::string label = labelField(units, 1, 25);
  const std::size_t length = trimRight(label).size();
  // The first and last characters are taken to be the parentheses: "(M2)" has length 4 and yields
  // "M2 ". A label shorter than 2 would make length - 2 wrap around, hence the blanks.
  if (length < 2) return blankText(3);
  return fixedText(std::string_view(label).substr(1, length - 2), 3);
}

std::string optionText(const FinalPageTexts& texts, int i) {
  const std::string& text = texts.FPTEXT(i);
  // The lower limit of 1 keeps one character even for a stored length of 0.
  const std::size_t length = static_cast<std::size_t>(std::clamp(texts.LFPTXT(i), 1, 45));
  return text.substr(0, std::min(length, text.size()));
}

std::string bankText(const FinalPageTexts& texts) {
  // The second text is padded to 45 first, but the whole is then cut to 35.
  return fixedText(optionText(texts, 1) + " BANK " + fixedText(texts.FPTEXT(2), 45), 35);
}

std::string uBendText(const FinalPageTexts& texts) {
  if (!texts.FPTEXT(22).empty() && texts.FPTEXT(22)[0] == 'N') return fixedText("NO U-BENDS", 27);
  return fixedText("U-BENDS IN " + fixedText(optionText(texts, 22), 16), 27);
}

std::string frameText(int JSHFA) {
  if (JSHFA == 3) return "A-FRAME";
  if (JSHFA == 4) return "V-FRAME";
  return blankText(7);
}

std::array<int, 4> finGroupRows(const CaseCounts& counts) {
  std::array<int, 4> rows{};
  rows[0] = counts.NFNLR(1);
  // The limits are cumulative: 2, 5, 5, 0 give 2, 3, 0 and 0 rows, the last held at 0 instead of
  // -5.
  for (int k = 2; k <= 4; ++k)
    rows[static_cast<std::size_t>(k - 1)] = std::max(counts.NFNLR(k) - counts.NFNLR(k - 1), 0);
  return rows;
}

double nozzleRhoV2(float quality, float velocity, float liquid, float gas) {
  // Double precision: the square of a velocity from the results cannot
  // overflow, and an oversized value prints as asterisks.
  const double v2 = static_cast<double>(velocity) * static_cast<double>(velocity);
  if (quality <= 0.0f) return static_cast<double>(liquid) * v2;
  if (quality >= 1.0f) return static_cast<double>(gas) * v2;
  if (!(liquid > 0.0f) || !(gas > 0.0f)) return 0.0;
  const double x = quality;
  // Specific volumes are averaged by quality: quality 0.5, densities 1000 and 10 and velocity 10
  // give 100 / (0.0005 + 0.05), about 1980.
  return v2 / ((1.0 - x) / static_cast<double>(liquid) + x / static_cast<double>(gas));
}

FmtValue roundedReynolds(float value) {
  const double rounded = std::trunc(static_cast<double>(value) + 0.5);
  // The negated comparison also sends a NaN down the real path, before the integer cast.
  if (!(std::fabs(rounded) < 2.0e9)) return FmtValue(value);
  return FmtValue(static_cast<long long>(rounded));
}

bool showsAreaRatio() { return qcntrl.JOPTNQ == 5 || qcntrl.JOPTNQ == 8; }

}  // namespace keld::engine

namespace keld::engine {

// The numbers are quantity indices of UnitLabels; 19 has no field here.
LabelFields::LabelFields(const UnitLabels& u)
    : bareArea(bareAreaField(u)), area(labelField(u, 1, 5)), smallLength(labelField(u, 2, 4)),
      length(labelField(u, 3, 4)), massFlow(labelField(u, 4, 6)), temperature(labelField(u, 5, 3)),
      pressure(labelField(u, 6, 13)), difference(labelField(u, 7, 13)),
      velocity(labelField(u, 8, 8)), density(labelField(u, 9, 8)), viscosity(labelField(u, 10, 12)),
      specificHeat(labelField(u, 11, 11)), conductivity(labelField(u, 12, 12)),
      surfaceTension(labelField(u, 13, 9)), heatLoad(labelField(u, 14, 8)),
      latentHeat(labelField(u, 15, 8)), coefficient(labelField(u, 16, 13)),
      finFrequency(labelField(u, 17, 5)), volumeFlow(labelField(u, 18, 12)),
      xsideDrop(labelField(u, 20, 13)), power(labelField(u, 21, 8)), mass(labelField(u, 22, 4)) {}

}  // namespace keld::engine
