/*
 * Fills the performance summary grid from the global results store, divides the resistance bar
 * into bands, and turns the grid into copied text and printed lines. summaryContents checks the
 * unit set once, then writes the rows in order through a small converter that holds the set.
 * Conversion factors and labels are looked up by number in shared unit tables, so those tables and
 * the store must be filled before the call. The text that summaryCopyText builds has the form
 * summaryPrintLines takes apart again. Nothing here changes the store.
 */
#include "app/results/menu/summary_contents.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/util/case_shape.h"
#include "app/util/number_text.h"
#include "app/util/services/case_names.h"

namespace keld::app {

namespace {

// What the fill reads, one unit set at a time.
class Fill {
 public:
  // The unit set is not checked here. summaryContents refuses anything outside 1 to 3 before it
  // makes a Fill.
  explicit Fill(std::int16_t u) : u_(u) {}

  // The quantity number is bounds-checked by at() and throws when it is outside the table. The
  // unit set index is not checked and rests on the test in summaryContents.
  float factor(int q) const { return gfResultUnitFactors.at(static_cast<std::size_t>(q))[static_cast<std::size_t>(u_)]; }
  // The leading blank keeps the unit apart from the value in the cell to its left.
  std::string label(int l) const { return " " + GetUnitsText(u_, static_cast<std::int16_t>(l)); }
  static std::string fmt(double v, const char* pattern) { return formatNumberPattern(v, pattern); }
  // A temperature in kelvin in the shown scale.
  double temperature(float kelvin) const {
    // The offset is taken off in double so that a float kelvin value loses no further digits.
    // 373.15 K gives 100 in sets 1 and 3, and 100 x 1.8 + 32 = 212 in set 2.
    const double c = static_cast<double>(kelvin) - 273.15;
    return u_ == 2 ? c * 1.8 + 32.0 : c;
  }
  // A difference takes the scale but not the offset: 10 K is 10 degrees in sets 1 and 3 and 18 in
  // set 2. Passing a difference through temperature() would shift it by 273.15.
  double difference(float kelvin) const { return u_ == 2 ? kelvin * 1.8 : kelvin; }
  bool british() const { return u_ == 2; }
  std::int16_t unitSet() const { return u_; }

 private:
  std::int16_t u_;
};

std::string plain(long v) { return std::to_string(v); }

// One value per tube type, joined by "/": element 0 in the first pattern,
// the others in the following one.
template <typename Value>
std::string list(int types, Value value, const char* first, const char* following) {
  // Element 0 is read whatever the count, so types must be at least 1. Three types give a cell of
  // the form a/b/c.
  std::string cell = formatNumberPattern(value(0), first);
  for (int i = 1; i < types; ++i)
    cell += "/" + formatNumberPattern(value(i), following);
  return cell;
}

// Status 2 reads its number from giDiagCounts[1], the same total that the last row shows under
// WARNINGS. A code without a text of its own gives an empty text.
std::string statusText(std::int16_t status) {
  switch (status) {
    case 0: return "";
    case 1: return "RESULTS SUSPECT - SEE WARNING MESSAGES";
    case 2: return "RUN SUCCESSFUL WITH " + plain(giDiagCounts[1]) + " WARNING(S)";
    default: return "";
  }
}

// The fin pitch of a fin type: 1 / the fins per metre, 0 without fins.
float finPitch(int i) {
  // 400 fins per metre give a pitch of 0.0025 m. The test for more than 0 keeps a type without
  // fins from dividing by zero, and callers take the 0 as "no fins".
  const float f = gfFinFrequency[static_cast<std::size_t>(i)];
  return f > 0.0f ? 1.0f / f : 0.0f;
}

// Sums the diagnostic counts from first to last, both included: counts(12, 13) adds two entries.
std::string counts(int first, int last) {
  long total = 0;
  for (int k = first; k <= last; ++k)
    total += giDiagCounts[static_cast<std::size_t>(k)];
  return plain(total);
}

}  // namespace

std::string summaryTitle(float version) {
  // The version is a float, and neither 6.32 nor 13.1 is exact in binary. Rounding to whole
  // hundredths gives 632 and 1310, which compare exactly where the floats might not.
  const long hundredths = std::lround(static_cast<double>(version) * 100.0);
  return hundredths == 632 || hundredths == 1310 ? "Velra KELD 2004" : "";
}

SummaryContents summaryContents(std::int16_t unitSet) {
  // This must stay ahead of the first conversion, since the set is used from here on as an
  // unchecked index.
  if (unitSet < 1 || unitSet > 3) throw std::out_of_range("a display unit set outside 1 to 3");
  const Fill u(unitSet);
  SummaryContents out;
  SummaryCells& c = out.cells;
  // The return type is spelled out to hand back a reference. A deduced one would return a copy of
  // the row, and every assignment through row() would be lost.
  auto row = [&](int r) -> std::array<std::string, kSummaryCols>& {
    return c[static_cast<std::size_t>(r)];
  };
  // The store's count is held within 1 and kMaxTubeTypes because it bounds the loops over the
  // per-type arrays. A count of 0 is treated as one type, so element 0 still shows.
  const int types = std::clamp<int>(giTubeTypeCount, 1, kMaxTubeTypes);
  const std::string n = plain(types);

  out.caption = gsCaseStem + " - " + statusText(giRunStatus);
  row(0)[0] = summaryTitle(gfResultsVersion) + " - " + gsRunTypeText;

  row(1)[0] = "Geometric details";
  row(2) = {"  Fans / Bundles / Bays", plain(giFansPerBay), "", plain(giBundleCount), "",
            plain(giBayCount), ""};

  row(3)[0] = "  Draught / Bare HT area/bundle / Area ratio";
  // A draught type outside 0 to 3 has no name in the table, so its cell stays empty.
  if (giDraughtType >= 0 && giDraughtType <= 3)
    row(3)[1] = gsFanTypeNames[static_cast<std::size_t>(giDraughtType)];
  row(3)[3] = Fill::fmt(gfBareArea * u.factor(7), "####0.0");
  row(3)[4] = u.label(1);
  // The stored bare area is for one bundle, so it is multiplied up to the whole unit before the
  // ratio is taken. 50 per bundle with 2 bundles and 3 bays gives 300, and a total area of 6000
  // then shows 20.0. With a zero product the ratio cell stays empty.
  const double bare = static_cast<double>(gfBareArea) * giBundleCount * giBayCount;
  if (bare != 0.0) row(3)[5] = Fill::fmt(gfTotalArea / bare, "###0.0");

  // In British units the first type gets three decimals and the following ones two. The other sets
  // use one decimal throughout.
  const char* firstDiameter = u.british() ? "#0.000" : "###0.0";
  const char* nextDiameter = u.british() ? "#0.00" : "###0.0";
  row(4)[0] = types > 1 ? "  Tube length / OD(1-" + n + ") / ID(1-" + n + ")"
                        : "  Tube length / Tube OD / Tube ID";
  row(4)[1] = Fill::fmt(gfTubeLength * u.factor(6), "####0");
  row(4)[2] = u.label(10);
  row(4)[3] = list(types, [&](int i) { return gfTubeOD[static_cast<std::size_t>(i)] * u.factor(6); },
                   firstDiameter, nextDiameter);
  row(4)[4] = u.label(4);
  row(4)[5] = list(types, [&](int i) { return gfTubeID[static_cast<std::size_t>(i)] * u.factor(6); },
                   firstDiameter, nextDiameter);
  row(4)[6] = u.label(4);

  row(5)[0] = "  Rows / Tubes / Passes";
  row(5)[1] = plain(giTubeRows);
  // With two types the cell reads like "6 (4/2)": all rows first, then the rows of each type.
  if (types > 1) {
    // The reader keeps each fin type's own rows.
    row(5)[1] += " (" + plain(giFinTypeRows[0]);
    for (int i = 1; i < types; ++i)
      row(5)[1] += "/" + plain(giFinTypeRows[static_cast<std::size_t>(i)]);
    row(5)[1] += ")";
  }
  row(5)[3] = plain(giTubesPerBundle);
  row(5)[5] = plain(giNumPasses);

  const char* pitch = u.british() ? "###0.000" : "###0.0";
  row(6) = {"  Trans.pitch / Long.pitch / Layout angle     ",
            Fill::fmt(gfTransPitch * u.factor(6), pitch), u.label(4),
            Fill::fmt(gfLongPitch * u.factor(6), pitch), u.label(4),
            Fill::fmt(gfLayoutAngle, "###0.0"), " deg"};

  row(7)[0] = types > 1 ? "  Fin freq.(1-" + n + ") / OD(1-" + n + ") / Mean thk.(1-" + n + ")"
                        : "  Fin frequecy / Tip diam. / Mean thickness";
  // A first-type pitch of 0.001 m or less, which includes the 0 of no fins, shows "0.0" instead of
  // a list.
  if (finPitch(0) > 0.001f) {
    // A zero pitch in a later type would be divided by in the list below. One such type therefore
    // leaves the whole cell empty.
    bool defined = true;
    for (int i = 1; i < types; ++i)
      defined = defined && finPitch(i) != 0.0f;
    if (defined)
      row(7)[1] = list(types, [&](int i) { return (1.0f / finPitch(i)) * u.factor(19); }, "###0",
                       "###0");
  } else {
    row(7)[1] = "0.0";
  }
  row(7)[2] = u.label(27);
  row(7)[3] = list(types, [&](int i) { return gfFinDiameter[static_cast<std::size_t>(i)] * u.factor(6); },
                   firstDiameter, nextDiameter);
  row(7)[4] = u.label(10);
  row(7)[5] = list(types, [&](int i) { return gfFinThickness[static_cast<std::size_t>(i)] * u.factor(6); },
                   u.british() ? "#0.000" : "#0.00", "#0.00");
  row(7)[6] = u.label(10);

  row(8) = {"Process details", "X-SIDE", "", "TUBESIDE", "", "WALL", ""};
  // In the per-side arrays index 2 is the X side and index 1 the tube side, the reverse of their
  // order in the grid's columns.
  row(9) = {"  Total mass flowrates", Fill::fmt(gfFlowRates[1][2] * u.factor(1), "#########0"),
            u.label(11), Fill::fmt(gfFlowRates[1][1] * u.factor(1), "#########0"), u.label(11),
            "", ""};

  row(10)[0] = "  Pressure (In / Out)";
  {
    // The outlet is the inlet less the fan static pressure. Pressure and drop have separate
    // factors, 23 and 3, so each is converted before the subtraction.
    const float p = gfInletPressure[2] * u.factor(23);
    const float q = p - gfFanStaticPressure * u.factor(3);
    // The pattern is chosen from the inlet and used for both values, so the pair shows the same
    // number of decimals. An inlet of 1.013 takes three, one of 150 takes one.
    const char* pattern = p < 10.0f ? "###0.000" : p < 100.0f ? "###0.00" : "###0.0";
    row(10)[1] = Fill::fmt(p, pattern) + "/" + Fill::fmt(q, pattern);
  }
  {
    const float p = gfInletPressure[1] * u.factor(23);
    const float q = p - gfPressureDrop[1] * u.factor(3);
    // The tube side steps at the same limits as the X side, with one decimal fewer in each range.
    const char* pattern = p < 10.0f ? "###0.00" : p < 100.0f ? "###0.0" : "###0.";
    row(10)[3] = Fill::fmt(p, pattern) + " / " + Fill::fmt(q, pattern);
  }
  // For set 3 the text is fetched directly, without the blank that label() puts in front.
  const std::string pressureLabel = u.unitSet() == 3 ? GetUnitsText(3, 12) : u.label(12);
  row(10)[2] = row(10)[4] = pressureLabel;

  row(11)[0] = "  Temperature (In / Out)";
  auto temperatures = [&](int side) {
    const double t1 = u.temperature(gfInletTemp[static_cast<std::size_t>(side)]);
    const double t2 = u.temperature(gfOutletTemp[static_cast<std::size_t>(side)]);
    // The blanks around the slash are dropped when either value reaches 100, which keeps the cell
    // short: "120.0/60.0" against "80.0 / 60.0".
    const char* sep = t1 >= 100.0 || t2 >= 100.0 ? "/" : " / ";
    return Fill::fmt(t1, "###0.0") + sep + Fill::fmt(t2, "###0.0");
  };
  row(11)[1] = temperatures(2);
  row(11)[2] = u.label(16);
  row(11)[3] = temperatures(1);
  row(11)[4] = u.label(16);

  // The value 2 selects the stored X-side qualities. Any other value shows the air humidities,
  // with three decimals. The tube side shows its quality either way.
  const bool xQuality = giRec250Letter == 2;
  row(12)[0] = xQuality ? "  Quality (In / Out)" : "  Humidity/Quality (In / Out)";
  row(12)[1] = xQuality ? Fill::fmt(gfInletQuality[2], "0.00") + " / " +
                              Fill::fmt(gfOutletQuality[2], "0.00")
                        : Fill::fmt(gfAirHumidityIn, "0.000") + "/" +
                              Fill::fmt(gfAirHumidityOut, "0.000");
  row(12)[3] = Fill::fmt(gfInletQuality[1], "0.00") + " / " + Fill::fmt(gfOutletQuality[1], "0.00");
  row(12)[2] = row(12)[4] = " ";

  row(13)[0] = "Results";
  row(14) = {"  Total pressure drop",
             Fill::fmt(gfFanStaticPressure * u.factor(21), u.british() ? "###0.000" : "###0.0"),
             u.label(35), Fill::fmt(gfPressureDrop[1] * u.factor(3), "0.000"), u.label(13), "", ""};
  row(15) = {"  Maximum Velocity", Fill::fmt(gfXSideVelocity[2] * u.factor(15), "###0.0"),
             u.label(20), Fill::fmt(gfTubeVelocity[1] * u.factor(15), "###0.0"), u.label(20), "", ""};
  row(16) = {"  Coefficients   ", Fill::fmt(gfFilmCoeff[2] * u.factor(4), "######0"), u.label(7),
             Fill::fmt(gfFilmCoeff[1] * u.factor(4), "######0"), u.label(7), "", ""};
  row(17) = {"  Resistances(ref:tubeOD) : fouling / wall",
             Fill::fmt(gfFoulingResistance[2] * u.factor(20), ".0000000"), u.label(5),
             Fill::fmt(gfFoulingResistance[1] * u.factor(20), ".0000000"), u.label(5),
             Fill::fmt(gfWallResistance * u.factor(20), ".0000000"), u.label(5)};

  row(18)[0] = "Performance   ";
  // Columns 1 and 3 hold the clean and the dirty coefficient here, not the X side and the tube
  // side.
  row(19) = {"  Overall coefficient: clean / dirty   ",
             Fill::fmt(gfCleanCoeff * u.factor(4), "######0"), u.label(7),
             Fill::fmt(gfServiceCoeff * u.factor(4), "######0"), u.label(7), "", ""};

  row(20)[0] = "  Heat duty / eff wtd mtd / Heat balance ";
  row(20)[1] = Fill::fmt(gfHeatLoad[1] * u.factor(5), "########0");
  // Only set 1 takes its heat unit from the label table. The other two use fixed texts.
  row(20)[2] = u.unitSet() == 1 ? u.label(8)
               : u.british()    ? " 10\u00b3 Btu/hr"
                                : " kCal/hr";
  // The mean temperature difference is a span, so it goes through difference() and not
  // temperature().
  row(20)[3] = Fill::fmt(u.difference(gfMeanTempDiff[1]), "###0.0");
  row(20)[4] = u.label(16);
  // The balance is the gap between the two heat loads as a percentage of the tube side's: 5000
  // against 4900 gives 2.0. A zero tube-side load leaves the value empty while the percent sign
  // still shows.
  if (gfHeatLoad[1] != 0.0f) {
    const double balance = (static_cast<double>(gfHeatLoad[1]) - static_cast<double>(gfHeatLoad[2])) *
                           100.0 / static_cast<double>(gfHeatLoad[1]);
    row(20)[5] = Fill::fmt(balance, "###0.0");
  }
  row(20)[6] = " %";

  const bool checking = giCalcOption == 8;
  row(21)[0] = checking ? "  Area ratio, PD ratio, Max.power/fan"
                        : "  Duty ratio, PD ratio, Max.power/fan";
  // Geometry value 577 is the checking option's area ratio.
  row(21)[1] = Fill::fmt(checking ? gfDutyRatio : gfProcDutyRatio[1], "0.00");
  row(21)[2] = " (act/req)";
  // Both pressures are in the stored unit, so the ratio needs no factor: 0.4 of an allowed 0.5
  // shows 0.80. Without an allowed drop the cell shows "0.00" instead of staying empty.
  row(21)[3] = gfAllowedPressureDrop[1] > 0.0f
                   ? Fill::fmt(gfPressureDrop[1] / gfAllowedPressureDrop[1], "0.00")
                   : "0.00";
  row(21)[4] = " (calc/allow)";
  // The file gives the absorbed power per fan in summer and in winter; with
  // fans the larger is the caption's maximum power per fan.
  row(21)[5] = giDraughtType == 1 || giDraughtType == 2
                   ? Fill::fmt(std::max(gfFanPowerSummer, gfFanPowerWinter) * u.factor(28), "###0.0")
                   : "0.0";
  row(21)[6] = u.label(40);

  row(22) = {"  Weights: Bundle / Unit(dry) / Unit(full)           ",
             Fill::fmt(gfBundleWeight * u.factor(13), "#####0"), u.label(26),
             Fill::fmt(gfUnitWeightDry * u.factor(13), "#####0"), u.label(26),
             Fill::fmt(gfUnitWeightFull * u.factor(13), "#####0"), u.label(26)};

  row(23) = {"Run Status", "ERRORS", "", "WARNINGS", "", "", ""};
  row(24)[0] = "  Total (Input / Calculation)";
  // The total comes from its own entry and is not summed from the parts. A cell reads like "3  (1
  // / 2)".
  row(24)[1] = plain(giDiagCounts[11]) + "  (" + counts(12, 13) + " / " + counts(14, 20) + ")";
  row(24)[3] = plain(giDiagCounts[1]) + "  (" + counts(2, 3) + " / " + counts(4, 10) + ")";
  return out;
}

// From the left the bar holds the X-side film, X-side fouling, wall, tube-side fouling and
// tube-side film. With left 0, width 1000, hx 100, ht 200, foulings 0.001 and 0.002 and wall
// 0.002, the total is 0.020 and the scale 50000. The fouling band then starts at 500 and is 250
// wide, and the wall band starts at 550 and is 100 wide.
ResistanceBands resistanceBands(double barLeft, double barWidth, double hx, double ht,
                                double foulingX, double foulingT, double wall) {
  ResistanceBands b;
  // Written as "not above 0" so that a NaN coefficient is turned away as well. This also keeps the
  // reciprocals below from dividing by zero.
  if (!(hx > 0.0) || !(ht > 0.0)) return b;
  const double total = wall + foulingX + foulingT + 1.0 / ht + 1.0 / hx;
  if (!(total > 0.0) || !std::isfinite(total)) return b;
  const double s = barWidth / total;
  b.shown = true;
  b.foulingLeft = barLeft + s / hx;
  b.foulingWidth = (wall + foulingX + foulingT) * s;
  b.wallLeft = b.foulingLeft + s * foulingX;
  b.wallWidth = s * wall;
  return b;
}

// Index 2 of the store's arrays goes in as the X side and index 1 as the tube side. Swapping them
// would mirror the bands.
ResistanceBands resistanceBands(double barLeft, double barWidth) {
  return resistanceBands(barLeft, barWidth, gfFilmCoeff[2], gfFilmCoeff[1], gfFoulingResistance[2],
                         gfFoulingResistance[1], gfWallResistance);
}

std::string summaryCopyText(const SummaryCells& cells) {
  std::string text;
  for (const auto& row : cells) {
    for (std::size_t k = 0; k < row.size(); ++k)
      text += (k > 0 ? "\t" : "") + row[k];
    text += "\r\n";
  }
  return text;
}

// Reads the text one character at a time, collecting a cell until a separator closes it.
// "a<TAB>b<CR><LF>c" gives the lines (0,a),(1,b) and (0,c). A blank row still becomes a line with
// one empty cell, so the rows below keep their place.
std::vector<PrintLine> summaryPrintLines(const std::string& blockText) {
  std::vector<PrintLine> lines(1);
  std::string cell;
  int column = 0;
  bool afterCr = false;
  for (char ch : blockText) {
    // Without this the LF of a CR LF pair would end a second, empty row. An LF that does not
    // follow a CR ends a row itself.
    if (ch == '\n' && afterCr) {
      afterCr = false;
      continue;
    }
    afterCr = ch == '\r';
    if (ch == '\r' || ch == '\n') {
      lines.back().emplace_back(column, cell);
      lines.emplace_back();
      cell.clear();
      column = 0;
    } else if (ch == '\t') {
      lines.back().emplace_back(column, cell);
      cell.clear();
      ++column;
    } else {
      cell += ch;
    }
  }
  // The last cell has no separator after it.
  if (!cell.empty() || column > 0) lines.back().emplace_back(column, cell);
  // A text that ends with a row end has already opened one more line, which is dropped here. An
  // empty text therefore gives no lines at all.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

SummaryPrintLayout summaryPrintLayout(std::int16_t unitSet) {
  // Sets below 4, which include those summaryContents accepts, get the smaller font and wider
  // column spacing.
  if (unitSet < 4) return {10, {10, 55, 65, 80, 90, 105, 115}};
  return {12, {5, 46, 60, 70, 80, 90, 100}};
}

}  // namespace keld::app
