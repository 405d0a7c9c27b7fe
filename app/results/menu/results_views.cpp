/*
 * Turns stored results into cells and points: each pressure drop, velocity or flux stays in its
 * stored unit until a factor, looked up by quantity code and unit set, is applied just before
 * output. The tables also round and format the number; the charts pass it on as it is. The flow
 * maps work in two stages that share ten tables: distributeFlowMapPoints fills them from the
 * interval data and sb_Draw_Flow_Maps only reads them, so it must run second. Building the nozzle
 * table is not a pure read, because it writes the recomputed momentum flux back to the store.
 */
#include "app/results/menu/results_views.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_texts.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "platform/ui.h"

namespace keld::app {

std::int16_t giTableOption = 0;
bool gbCopyTable = false;
// All cells start at (0, 0), which is also what a rejected operating point is set to, so a step
// that was never written and one outside its map's window look the same to the drawing code.
MapTable gfMapFrX{}, gfMapFrY{}, gfMapTX{}, gfMapTY{}, gfMapKX{}, gfMapKY{}, gfMapDownX{},
    gfMapDownY{}, gfMapUpX{}, gfMapUpY{};

namespace {

// Keeps the second index of the factor and label tables in range. A unit set of 7 or -1 is read as
// set 0, so values come out as 0 with no label instead of reading past the table.
int unitSet(std::int16_t u) { return (u >= 0 && u <= 3) ? u : 0; }

// Only the unit set is checked. The quantity code indexes the table as it stands, so callers must
// pass a valid one; in this code they pass constants.
float factor(int code, std::int16_t u) { return gfResultUnitFactors[code][unitSet(u)]; }

// Strips spaces only, not tabs or line breaks; a text of nothing but spaces becomes empty.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string unitLabel(int code, std::int16_t u) {
  return trimmed(gsResultUnitLabels[code][unitSet(u)]);
}

// The general numeric conversion of a whole number: a blank where the sign
// of a number that is not negative would stand.
std::string numberWithSignPlace(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

// The buffer has room for any finite float at the 12 places used at most: a sign, 39 digits, the
// point and 12 decimals make 53 characters. If the text did not fit, the result would be "0".
std::string fixedText(double v, int places) {
  char b[64];
  const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, places);
  return r.ec == std::errc() ? std::string(b, r.ptr) : std::string("0");
}

}  // namespace

// ---- display rounding ----

float sb_sFormatRealValue(float fValue) {
  // Infinity and not-a-number have no exponent to read, so they go back unchanged.
  if (!std::isfinite(fValue)) return fValue;
  char b[64];
  // With seven significant digits the general format writes an exponent only below 1E-4 or from
  // 1E7 up. Finding an "e" is therefore the test for a value that needs rounding; any other value
  // is returned untouched.
  const auto r = std::to_chars(b, b + sizeof b, fValue, std::chars_format::general, 7);
  if (r.ec != std::errc()) return fValue;
  const std::string text(b, r.ptr);
  const auto e = text.find_first_of("eE");
  if (e == std::string::npos) return fValue;
  // Starts just after the "e", and atoi accepts the sign: "1.23456e-05" gives -5 and "1.5e+07"
  // gives 7.
  const int exponent = std::atoi(text.c_str() + e + 1);
  int places;
  // The smaller the number, the more places, which keeps about three significant digits:
  // 1.23456E-5 has exponent -5, takes 7 places and becomes 0.0000123. From exponent -8 down the
  // places stay at 10, so 4E-12 becomes 0.
  if (exponent <= -8)
    places = 10;
  else if (exponent == -7)
    places = 9;
  else if (exponent == -6)
    places = 8;
  else if (exponent == -5)
    places = 7;
  else
    places = 0;  // 7 and above: a whole number
  const std::string rounded = fixedText(static_cast<double>(fValue), places);
  double v = 0;
  // Reads the rounded text back to a number, so the caller gets a value and not a string. Like
  // to_chars, from_chars ignores the locale, so a decimal comma setting cannot break the round
  // trip.
  std::from_chars(rounded.data(), rounded.data() + rounded.size(), v);
  return static_cast<float>(v);
}

std::string gridNumberText(float value) {
  char b[64];
  // Without a format argument this gives the shortest text that reads back as the same float, and
  // it picks the exponent form where that is shorter: 10000000 comes out as "1e+07".
  const auto r = std::to_chars(b, b + sizeof b, value);
  std::string text = r.ec == std::errc() ? std::string(b, r.ptr) : std::string("0");
  if (text.find_first_of("eE") != std::string::npos) {
    // Plain notation, which every grid reads: the shortest fixed form.
    for (int places = 0; places <= 12; ++places) {
      // Tries 0, 1, 2 and more places until the text reads back as the same float: 1E-5 fails from
      // 0 to 4 places and stops at "0.00001". The comparison is made in float, since the double
      // read from a short text seldom equals the widened value.
      std::string t = fixedText(value, places);
      double back = 0;
      std::from_chars(t.data(), t.data() + t.size(), back);
      if (static_cast<float>(back) == value) return t;
    }
    // Reached when even 12 places do not give the float back, as for 1E-15, which is then written
    // as zeros.
    text = fixedText(value, 12);
  }
  return text;
}

bool nozzleDensity(float x, float rhoL, float rhoV, float& density) {
  // The single-phase cases come first so that an all-liquid nozzle needs no vapour density, and an
  // all-vapour one no liquid density. A quality slightly outside 0 to 1 is treated as the nearer
  // end.
  if (x <= 0) {
    density = rhoL;
    return true;
  }
  if (x >= 1) {
    density = rhoV;
    return true;
  }
  if (rhoL == 0 || rhoV == 0) return false;
  // The specific volumes are averaged by quality, not the densities: x = 0.5 with 1000 and 10
  // gives 1 / (0.05 + 0.0005), about 19.8.
  density = 1.0f / (x / rhoV + (1.0f - x) / rhoL);
  // A quality that is not a number passes both comparisons above and is caught here. The output
  // has been written by then, so callers must not use it when the result is false.
  return std::isfinite(density);
}

// ---- tables ----

namespace {

// Col and Row must be set first, because the calls after them act on the current cell. They stay
// on this cell afterwards, so the next writer has to set its own position.
void numberCell(ResultsGrid& g, int col, int row, int places, float value) {
  g.Col(col);
  g.Row(row);
  g.CellType(2);
  g.TypeHAlign(2);
  g.TypeFloatDecimalPlaces(places);
  g.Text(gridNumberText(value));
}

void textCell(ResultsGrid& g, int col, int row, int align, const std::string& text) {
  g.Col(col);
  g.Row(row);
  g.CellType(5);
  g.TypeHAlign(align);
  g.TypeTextWordWrap(false);
  g.Text(text);
}

// Converts before rounding, since the rounding depends on the size of the displayed number. The
// stored value keeps its own unit.
float shown(float stored, int code, std::int16_t u) {
  return sb_sFormatRealValue(stored * factor(code, u));
}

void nozzleTable(ResultsGrid& g, std::int16_t u, const std::string& sep) {
  g.MaxCols(6);
  g.MaxRows(2);
  g.Col(0);
  g.Row(0);
  g.TypeTextWordWrap(true);
  // Quantity codes by column, 0 meaning a heading without a unit. They must agree with the codes
  // passed to shown() for the same columns below, or a heading would name a unit its numbers are
  // not in.
  const int unitCodes[7] = {0, 0, 0, 6, 3, 15, 17};
  for (int c = 0; c <= 6; ++c) {
    g.Col(c);
    std::string heading = gvNozzleRowLabels[c];
    if (unitCodes[c] != 0) heading += sep + unitLabel(unitCodes[c], u);
    g.Text(heading);
    g.ColWidth(c, 10);
  }
  // Three lines of heading: a heading with its unit wraps onto a third
  // line in a column of ten characters.
  g.RowHeight(0, 35);
  for (int r = 1; r <= 2; ++r) {
    g.RowHeight(r, 12);
    textCell(g, 0, r, 2, r == 1 ? "Inlet" : "Outlet");
  }
  numberCell(g, 1, 1, 0, giInletNozzleCount);
  numberCell(g, 1, 2, 0, giOutletNozzleCount);
  for (int r = 1; r <= 2; ++r) {
    g.Col(2);
    g.Row(r);
    g.CellType(5);
    g.TypeHAlign(2);
    g.Text("Plain");
  }
  numberCell(g, 3, 1, 1, shown(gfInletNozzle[3], 6, u));
  numberCell(g, 3, 2, 1, shown(gfOutletNozzle[3], 6, u));
  numberCell(g, 4, 1, 4, shown(gfTSInNozzlePD, 3, u));
  numberCell(g, 4, 2, 4, shown(gfTSOutNozzlePD, 3, u));
  numberCell(g, 5, 1, 2, shown(gfInNozzleVelocity[1], 15, u));
  numberCell(g, 5, 2, 2, shown(gfOutNozzleVelocity[1], 15, u));
  // The momentum flux, recomputed from the nozzle's density and velocity; a
  // two-phase density without a value leaves the cell empty and the stored
  // flux as it was.
  const struct {
    float x, rhoL, rhoV, v;
    // Points into the results store, so the loop below updates the stored flux itself, in its
    // stored unit; only the cell text is converted.
    float* flux;
  } nozzles[2] = {
      {gfInletQuality[1], gfLiqDensityIn[1], gfVapDensityIn[1], gfInNozzleVelocity[1],
       &gfInNozzleRhoV2[1]},
      {gfOutletQuality[1], gfLiqDensityOut[1], gfVapDensityOut[1], gfOutNozzleVelocity[1],
       &gfOutNozzleRhoV2[1]},
  };
  for (int r = 1; r <= 2; ++r) {
    const auto& n = nozzles[r - 1];
    float density = 0;
    if (!nozzleDensity(n.x, n.rhoL, n.rhoV, density)) {
      g.Col(6);
      g.Row(r);
      g.CellType(2);
      g.TypeHAlign(2);
      g.TypeFloatDecimalPlaces(1);
      g.Text("");
      continue;
    }
    *n.flux = density * n.v * n.v;
    numberCell(g, 6, r, 1, shown(*n.flux, 17, u));
  }
}

void tubeSideTable(ResultsGrid& g, std::int16_t u) {
  // The limit keeps the pass index inside gfTSPassPD whatever count was read. Column 1 holds the
  // nozzle and header drops and pass p is in column p + 1, so 2 passes need columns up to 3.
  const int passes = std::clamp<int>(giNumPasses, 0, kMaxPasses);
  g.MaxCols(passes + 1);
  g.MaxRows(8);
  g.Col(0);
  g.Row(0);
  g.RowHeight(0, 25);
  g.TypeTextWordWrap(true);
  g.ColWidth(0, 15);
  g.Text("Tubeside Pressure Drops, " + unitLabel(3, u));
  for (int c = 1; c <= passes + 1; ++c) {
    g.Col(c);
    // The number brings its own leading blank, so pass 1 is headed "Pass  1" with two spaces.
    g.Text(c == 1 ? std::string(" ") : "Pass " + numberWithSignPlace(c - 1));
    g.ColWidth(c, 7);
  }
  for (int r = 1; r <= 8; ++r) textCell(g, 0, r, 0, gvTSPDPartLabels[r - 1]);
  numberCell(g, 1, 1, 5, shown(gfTSInNozzlePD, 3, u));
  numberCell(g, 1, 2, 5, shown(gfTSInHeaderPD, 3, u));
  numberCell(g, 1, 7, 5, shown(gfTSOutHeaderPD, 3, u));
  numberCell(g, 1, 8, 5, shown(gfTSOutNozzlePD, 3, u));
  for (int c = 2; c <= passes + 1; ++c)
    for (int r = 1; r <= 8; ++r) {
      // Rows 3 to 6 are the four parts that exist for each pass. Row r is part r - 2 and column c
      // is pass c - 1, so row 3 of column 2 is part 1 of pass 1. The other rows have no value by
      // pass and are written as empty text.
      if (r >= 3 && r <= 6) {
        numberCell(g, c, r, 5, shown(gfTSPassPD[r - 2][c - 1], 3, u));
      } else {
        g.Col(c);
        g.Row(r);
        g.CellType(5);
        g.Text("");
      }
    }
}

void xSideTable(ResultsGrid& g, std::int16_t u, const std::string& sep) {
  g.MaxCols(10);
  g.MaxRows(1);
  g.Col(0);
  g.Row(0);
  g.TypeTextWordWrap(true);
  g.RowHeight(0, 35);
  // This table has no row labels, so the header column carries data too: 11 parts fill columns 0
  // to 10. Labels count from 0 but the stored parts from 1, hence the c + 1 in the value loop
  // below.
  for (int c = 0; c <= 10; ++c) {
    g.Col(c);
    g.Row(0);
    g.ColWidth(c, c == 0 ? 7 : 6.5);
    g.Text(gsXSidePDLabels[c] + sep + unitLabel(21, u));
  }
  const int places = u == 2 ? 3 : (u == 3 ? 2 : 1);
  for (int c = 0; c <= 10; ++c) numberCell(g, c, 1, places, shown(gfXSidePDParts[c + 1], 21, u));
}

}  // namespace

void sb_BuildSpreadSheet(ResultsGrid& g, std::int16_t iUnits) {
  // On screen a line break puts the unit under its heading. In a copied table two spaces keep the
  // heading on one line.
  const std::string sep = gbCopyTable ? std::string("  ") : kCrLf;
  // Hidden while it is filled, and shown again only after Fit has run on the final column and row
  // sizes.
  g.Visible(false);
  g.ScrollBarExtMode(true);
  g.AutoSize(true);
  if (giTableOption == 0)
    nozzleTable(g, iUnits, sep);
  else if (giTableOption == 1)
    tubeSideTable(g, iUnits);
  else
    xSideTable(g, iUnits, sep);
  g.Fit();
  g.Visible(true);
  // The block starts at cell (0, 0) so that the headings are copied too. The selection has to
  // exist before the copy and is released after it. The flag is not cleared here, so builds go on
  // copying while it stays true.
  if (gbCopyTable) {
    g.Col(0);
    g.Row(0);
    g.Col2(g.MaxCols());
    g.Row2(g.MaxRows());
    g.Action(2);
    g.Action(22);
    g.Action(14);
    platform::messageBox("Table copied to clipboard.",
                         gsProgramName.empty() ? std::string("KELD") : gsProgramName,
                         platform::kMbOk);
  }
}

// ---- pressure-drop charts ----

namespace {

// Entry 0 is a placeholder that lets the point number serve directly as the index; the X-side
// names below do the same.
const char* const kTSNames[kTSChartPoints + 1] = {
    "",           "Total Pressure Drop",     "Inlet Nozzle",  "Inlet Header",
    "Into Tubes", "Along Tubes",             "Exit From Tubes", "Across Pass Connections",
    "Outlet Header", "Outlet Nozzle"};
// Points 12 and 13 are the parts the engine writes there: the acceleration,
// then the buoyancy.
const char* const kXSNames[kXSChartPoints + 1] = {
    "",        "Ground Clearance", "Fan Guard",      "Fan Inlet",  "Fan Support",
    "Fan (rise)", "Plenum",        "Plenum Penalty", "Steam Coil", "Bundle",
    "Louvres", "Exit",             "Acceleration",   "Buoyancy"};

void chartFrame(DispatchChart& chart, const std::string& title, int points,
                const std::string& leftTitle) {
  chart.SetText(gph::GraphTitle, title);
  chart.SetNumber(gph::Setting2, 0);
  chart.SetNumber(gph::NumSets, 1);
  chart.SetNumber(gph::NumPoints, points);
  chart.SetText(gph::LeftTitle, leftTitle);
  chart.SetText(gph::BottomTitle, "");
}

}  // namespace

std::array<float, kTSChartPoints + 1> tubeSideChartValues(std::int16_t u) {
  std::array<float, kTSChartPoints + 1> v{};
  v[2] = gfTSInNozzlePD;
  v[3] = gfTSInHeaderPD;
  const int passes = std::clamp<int>(giNumPasses, 0, kMaxPasses);
  // Adds up each of the four parts over the passes, part k going to point 3 + k: 10 and 12 for
  // part 1 of two passes make point 4 equal to 22.
  for (int p = 1; p <= passes; ++p)
    for (int k = 1; k <= 4; ++k) v[3 + k] = v[3 + k] + gfTSPassPD[k][p];
  v[8] = gfTSOutHeaderPD;
  v[9] = gfTSOutNozzlePD;
  // The total is taken before the unit factor is applied, so it must come after all parts are in
  // and before the scaling loop, which converts it along with them.
  for (int i = 2; i <= 9; ++i) v[1] = v[1] + v[i];
  const float f = factor(3, u);
  for (int j = 1; j <= kTSChartPoints; ++j) v[j] = v[j] * f;
  return v;
}

std::array<float, kXSChartPoints + 1> xSideChartValues(std::int16_t u) {
  std::array<float, kXSChartPoints + 1> v{};
  const float f = factor(21, u);
  // Covers all 13 stored parts, two more than the X-side table shows.
  for (int j = 1; j <= kXSChartPoints; ++j) v[j] = gfXSidePDParts[j] * f;
  // The fan raises the pressure: its bar stands below the axis, whichever
  // sign the file gives it (the engine writes the rise as a negative drop).
  v[5] = -std::fabs(v[5]);
  return v;
}

// The point is not checked and must lie within the name table, 0 to 9 here and 0 to 13 for the X
// side.
std::string tubeSideChartLabel(int point) {
  return numberWithSignPlace(point) + "  " + kTSNames[point];
}

std::string xSideChartLabel(int point) {
  return numberWithSignPlace(point) + " " + kXSNames[point];
}

std::string sb_Chart_TS_PD(DispatchChart& chart, std::int16_t iUnitSet) {
  chart.SetNumber(gph::DrawMode, 1);
  chartFrame(chart, "Tubeside Pressure Drop - File: " + gsCaseName, kTSChartPoints,
             "Pressure drop," + unitLabel(3, iUnitSet));
  const auto values = tubeSideChartValues(iUnitSet);
  // The count is read back from the chart, which may not hold what was set, and is then limited so
  // that neither the values nor the names are read past their end.
  const int points = std::clamp(static_cast<int>(chart.Number(gph::NumPoints)), 0, kTSChartPoints);
  const int sets = static_cast<int>(chart.Number(gph::NumSets));
  for (int j = 1; j <= points; ++j) {
    chart.SetNumber(gph::ThisPoint, j);
    chart.SetText(gph::LabelText, tubeSideChartLabel(j));
    chart.SetNumber(gph::ColorData, j == 7 ? 0 : j);
  }
  for (int j = 1; j <= points; ++j) {
    // Set and point must be selected before GraphData, which goes to the point they address. The
    // frame asked for one set, so the last set is the only one.
    chart.SetNumber(gph::ThisSet, sets);
    chart.SetNumber(gph::ThisPoint, j);
    chart.SetNumber(gph::GraphData, values[j]);
  }
  chart.SetNumber(gph::DrawMode, 2);
  return "KELD Results - Tubeside Pressure Drop ";
}

std::string sb_Chart_XS_PD(DispatchChart& chart, std::int16_t iUnitSet) {
  chart.SetNumber(gph::DrawMode, 1);
  chartFrame(chart, "X-side Pressure Drop - File: " + gsCaseName, kXSChartPoints,
             "Pressure drop, " + unitLabel(21, iUnitSet));
  const auto values = xSideChartValues(iUnitSet);
  const int points = std::clamp(static_cast<int>(chart.Number(gph::NumPoints)), 0, kXSChartPoints);
  const int sets = static_cast<int>(chart.Number(gph::NumSets));
  for (int j = 1; j <= points; ++j) {
    chart.SetNumber(gph::ThisPoint, j);
    chart.SetText(gph::LabelText, xSideChartLabel(j));
    chart.SetNumber(gph::ColorData, j == 7 ? 0 : j);
  }
  for (int j = 1; j <= points; ++j) {
    chart.SetNumber(gph::ThisSet, sets);
    chart.SetNumber(gph::ThisPoint, j);
    chart.SetNumber(gph::GraphData, values[j]);
  }
  chart.SetNumber(gph::DrawMode, 2);
  return "KELD Results - X-side Pressure Drop ";
}

// ---- flow-pattern maps ----

void clearFlowMapTables() {
  // Distributing points does not empty the tables first. Without this call a step whose codes now
  // select another map would also keep its old point on the former one.
  for (MapTable* t : {&gfMapFrX, &gfMapFrY, &gfMapTX, &gfMapTY, &gfMapKX, &gfMapKY, &gfMapDownX,
                      &gfMapDownY, &gfMapUpX, &gfMapUpY})
    for (auto& row : *t) row.fill(0.0f);
}

int flowMapOf(std::int16_t iMap) { return (iMap >= 1 && iMap <= 4) ? iMap : 5; }

// These counts must match the curves that flowMapCurvePoint can compute: a curve number too high
// for the up-flow map yields (0, 0) points, and on the other maps repeats an existing curve.
int flowMapCurves(int map) {
  switch (map) {
  case 1: return 2;
  case 2: return 1;
  case 3: return 1;
  case 4: return 2;
  default: return 12;
  }
}

namespace {

float single(double v) { return static_cast<float>(v); }
float pow10Of(double exponent) { return single(std::pow(10.0, single(exponent))); }

// Y(T) and Y(K) of the horizontal map: e^((a - c (L + b)^2) ln 10), L the
// base-10 logarithm of X with 2.303 for ln 10.
float parabolaY(float x, double c, double b, double a) {
  // x must be above 0 for the logarithm; both callers pass a power of ten. For x = 1.585 with map
  // 2's constants, L is 0.2, the squared term 0.0133 and Y about 1.13.
  const float l = single(std::log(static_cast<double>(x)) / 2.303);
  const float q = single(c * (static_cast<double>(l) + b) * (static_cast<double>(l) + b));
  const float z = single((a - q) * 2.303);
  return single(std::exp(static_cast<double>(z)));
}

MapPoint upFlowPoint(int curve, int k) {
  const double kk = k;
  // Gives x = scale * (y / base)^exponent, so scale is the x the curve has at y = base.
  const auto power = [](float y, double base, double exponent, double scale) {
    return single(scale * std::pow(static_cast<double>(y) / base, exponent));
  };
  MapPoint p;
  switch (curve) {
  // Y must be assigned before x, which is computed from the rounded y. Curves 1 to 4 form one
  // line: curve 1 ends at k = 40 with y = 1 and x = 17.8, just where curve 2 begins. Changing one
  // constant opens a gap at the joint.
  case 1: p.y = single(0.27 + 0.01825 * kk), p.x = power(p.y, 0.1, 0.4375, 6.5); break;
  case 2: p.y = single(1 + 0.225 * kk), p.x = power(p.y, 1.0, 0.7496, 17.8); break;
  case 3: p.y = single(10 + 0.55 * kk), p.x = power(p.y, 10.0, 1.4256, 100); break;
  case 4: p.y = single(32 + 0.5 * kk), p.x = power(p.y, 32.0, 3.9719, 525); break;
  case 5: p.y = single(10 + 2.25 * kk), p.x = 5200.0f; break;
  case 6: p.y = single(1 + 0.055 * kk), p.x = power(p.y, 1.15, -1.4175, 32000); break;
  // Links two neighbours: curve 6 arrives at y = 3.2 with x near 7500, and this one ends at y = 10
  // with x near 5200, where curve 5 starts upwards.
  case 7: p.y = single(3.2 + 0.17 * kk), p.x = power(p.y, 3.2, -0.3214, 7500); break;
  case 8: p.y = single(100 + 22.5 * kk), p.x = 1150.0f; break;
  // Continues from the top of curve 8 at (1150, 1000) and reaches x near 1575 at y = 3200, the
  // start of curve 10.
  case 9: p.y = single(1000 + 55 * kk), p.x = power(p.y, 1000.0, 0.2704, 1150); break;
  case 10: p.y = single(3200 + 170 * kk), p.x = power(p.y, 3200.0, 0.9016, 1575); break;
  case 11: p.y = single(100 + 3.75 * kk), p.x = power(p.y, 100.0, -2.5129, 10); break;
  // Starts at (10, 100), the same point as curve 11, and runs level to the right.
  case 12: p.y = 100.0f, p.x = single(10 + 2500 * kk); break;
  default: break;
  }
  return p;
}

}  // namespace

MapPoint flowMapCurvePoint(int map, int curve, int k) {
  const double kk = k;
  MapPoint p;
  switch (map) {
  case 1:
    if (curve == 1) {
      // Equal steps in the exponent space the points evenly on a logarithmic scale: k from 0 to 40
      // takes x from 0.001 to about 39.8.
      p.x = pow10Of(0.115 * kk - 3);
      const double x = p.x;
      p.y = single(1.0 / (0.7 * x * x + 2 * x + 0.85));
    } else {
      p.x = 1.6f;
      p.y = pow10Of(0.0425 * kk - 0.7);
    }
    break;
  case 2:
    p.x = pow10Of(0.095 * kk + 0.2);
    p.y = parabolaY(p.x, 0.0569, 0.283, 0.065);
    break;
  case 3:
    p.x = pow10Of(0.0925 * kk - 2);
    p.y = parabolaY(p.x, 0.2118, 0.2076, 0.778);
    break;
  case 4:
    if (curve == 1) {
      p.y = single(0.25 * kk);
      p.x = single((static_cast<double>(p.y) + 0.262) / 1.3046);
    } else {
      // The step is 0.24 and not 0.25 so that x = y + 0.4 ends at 10, the edge of the axis, when y
      // is 9.6.
      p.y = single(0.24 * kk);
      p.x = single(static_cast<double>(p.y) + 0.4);
    }
    break;
  default: p = upFlowPoint(curve, k); break;
  }
  return p;
}

// Decides which operating points are kept. The drawn axis ranges are held separately in axesOf and
// are not the same for maps 1 and 2, so a change here does not move the axes.
MapWindow flowMapWindow(int map) {
  switch (map) {
  case 1: return {0.001f, 10000.0f, 0.001f, 10.0f};
  case 2: return {0.001f, 10000.0f, 0.1f, 10.0f};
  case 3: return {0.001f, 10000.0f, 1.0f, 100.0f};
  case 4: return {0.0f, 10.0f, 0.0f, 10.0f};
  default: return {1.0f, 100000.0f, 0.1f, 10000.0f};
  }
}

// Returns the table itself, not a copy, because distributeFlowMapPoints writes through it. X and Y
// must pair the same map number, as must the curves and axes.
MapTable& flowMapX(int map) {
  switch (map) {
  case 1: return gfMapFrX;
  case 2: return gfMapTX;
  case 3: return gfMapKX;
  case 4: return gfMapDownX;
  default: return gfMapUpX;
  }
}

MapTable& flowMapY(int map) {
  switch (map) {
  case 1: return gfMapFrY;
  case 2: return gfMapTY;
  case 3: return gfMapKY;
  case 4: return gfMapDownY;
  default: return gfMapUpY;
  }
}

namespace {

struct MapAxes {
  const char* yTitle;
  const char* xTitle;
  double xMin, xMax, yMin, yMax;
};

MapAxes axesOf(int map) {
  switch (map) {
  case 1: return {"Y (Fr)", "X", 0.001, 1000, 0.001, 10};
  case 2: return {"Y (T)", "X", 0.001, 100000, 0.1, 10};
  case 3: return {"Y (K)", "X", 0.001, 10000, 1, 100};
  case 4: return {"Y (S/F Gas Velocity)", "X (S/F Liq.Velocity)", 0, 10, 0, 10};
  default: return {"Y (S/F Gas Mom.Flux)", "X (S/F Liq.Mom.Flux)", 1, 100000, 0.1, 10000};
  }
}

}  // namespace

void sb_Draw_Flow_Maps(std::int16_t iMap, DispatchChart& chart) {
  const int map = flowMapOf(iMap);
  const MapAxes axes = axesOf(map);
  const int curves = flowMapCurves(map);
  const int blocks = std::clamp<int>(giIntervalCount, 0, kMapSeries);

  chart.SetNumber(gph::DrawMode, 1);
  chart.SetNumber(gph::XAxisStyle, 2);
  chart.SetNumber(gph::YAxisStyle, 2);
  chart.SetNumber(gph::XAxisMax, axes.xMax);
  chart.SetNumber(gph::XAxisMin, axes.xMin);
  chart.SetNumber(gph::YAxisMax, axes.yMax);
  chart.SetNumber(gph::YAxisMin, axes.yMin);
  chart.SetNumber(gph::Setting2, 0);
  chart.SetNumber(gph::Setting81, 1);
  chart.SetText(gph::LeftTitle, axes.yTitle);
  chart.SetText(gph::BottomTitle, axes.xTitle);
  // Boundary curves take the first set numbers and the blocks follow: with 12 curves and 3 blocks
  // there are 15 sets, and set 13 is block 1.
  chart.SetNumber(gph::NumSets, curves + blocks);
  chart.SetNumber(gph::NumPoints, kMapSetPoints);

  // The counts as the chart holds them, within what the tables hold.
  const int sets = std::clamp(static_cast<int>(chart.Number(gph::NumSets)), 0, curves + blocks);
  const int points = std::clamp(static_cast<int>(chart.Number(gph::NumPoints)), 0, kMapSetPoints);
  for (int s = 1; s <= sets; ++s) {
    // In this loop ThisPoint carries a set number, since style and colour are given per set here;
    // the data loop below uses it for real points.
    chart.SetNumber(gph::ThisPoint, s);
    chart.SetNumber(gph::SetStyle, s <= curves ? 2 : 0);
    chart.SetNumber(gph::ColorData, s <= curves ? 0 : s - curves);
  }
  const MapTable& xs = flowMapX(map);
  const MapTable& ys = flowMapY(map);
  for (int s = 1; s <= sets; ++s)
    for (int j = 1; j <= points; ++j) {
      chart.SetNumber(gph::ThisSet, s);
      chart.SetNumber(gph::ThisPoint, j);
      // Chart points count from 1 but curve points from 0, hence j - 1 for the curves. For a
      // block, the row is the step and the column is the set number less the curves.
      MapPoint p;
      if (s <= curves)
        p = flowMapCurvePoint(map, s, j - 1);
      else if (j <= kMapPoints)
        p = {xs[j][s - curves], ys[j][s - curves]};
      chart.SetNumber(gph::XPosData, p.x);
      chart.SetNumber(gph::GraphData, p.y);
    }
  chart.SetText(gph::GraphTitle, "");
  chart.SetNumber(gph::DrawMode, 2);
}

int flowCode(float value) {
  // The small addition lets a code stored slightly low still count as itself: 2.99995 gives 3,
  // while 2.5 gives 2.
  const double code = std::floor(static_cast<double>(value) + 0.0001);
  // A value no code can be (beyond any int, or not a number) is code -1,
  // which names no map and no regime.
  if (!(code >= -1e6 && code <= 1e6)) return -1;
  // Safe to convert only after the range check, because casting a double that no int can hold is
  // undefined.
  return static_cast<int>(code);
}

int flowMapOfStep(float mapCode, float regimeCode) {
  const int m = flowCode(mapCode);
  // The regime code matters only for map code 1: codes (1, 4) select map 2, and (1, 7) select
  // none.
  if (m == 1) {
    switch (flowCode(regimeCode)) {
    case 3: return 1;
    case 4:
    case 5: return 2;
    case 1:
    case 2: return 3;
    default: return 0;
    }
  }
  if (m == 2 || m == 4) return 4;
  return 5;
}

void distributeFlowMapPoints() {
  // Needs no upper limit, as the pass number is only compared with a block's own and never used as
  // an index.
  const int passes = std::max<int>(giNumPasses, 0);
  const int blocks = std::clamp<int>(giIntervalCount, 0, kMapSeries);
  const int steps = std::clamp<int>(giIntervalSteps, 0, kMaxIntervalSteps);
  for (int p = 1; p <= passes; ++p)
    for (int b = 1; b <= blocks; ++b) {
      if (giIntervalValue4[b] != p) continue;
      for (int r = 1; r <= steps; ++r) {
        // Rows 20 and 21 of the interval data hold the map and regime codes, rows 18 and 19 the
        // point's x and y.
        const int map = flowMapOfStep(gfIntervalData[20][r][b], gfIntervalData[21][r][b]);
        if (map == 0) continue;
        float& x = flowMapX(map)[r][b];
        float& y = flowMapY(map)[r][b];
        x = gfIntervalData[18][r][b];
        y = gfIntervalData[19][r][b];
        const MapWindow w = flowMapWindow(map);
        // Written as a negated "inside" test so that a coordinate that is not a number, which
        // fails every comparison, is also reset to (0, 0).
        if (!(x >= w.xMin && x <= w.xMax && y >= w.yMin && y <= w.yMax)) x = 0, y = 0;
      }
    }
}

void flowOrientation(float a, std::int16_t n, std::int16_t& orientation,
                     std::int16_t& verticalMaps) {
  // Exactly 5 or -5 still counts as horizontal. With one pass, 30 gives up-flow only and -30
  // down-flow only; any other pass count gives both.
  if (a > 5 || a < -5) {
    orientation = 2;
    if (a > 5)
      verticalMaps = n == 1 ? 2 : 3;
    else
      verticalMaps = n == 1 ? 1 : 3;
  } else {
    // verticalMaps keeps its former value here, so it has meaning only when the orientation is 2.
    orientation = 1;
  }
}

// The table is built on the first call and lives until the program ends, so the reference can be
// kept.
const std::array<RegimeLabel, 10>& horizontalRegimeLabels() {
  static const std::array<RegimeLabel, 10> labels{{
      {0, "annular", 800, 1700, 1},
      {1, "see other map", 1400, 3200, 1},
      {2, "X - Y(T) plot", 1580, 3300, 1},
      {3, "see other map", 2200, 1500, 1},
      {4, "X - Y(K) plot", 2380, 1600, 1},
      {5, "bubbly", 1000, 7300, 2},
      {6, "intermittent", 1400, 6300, 2},
      {7, "(slug and plug)", 1580, 6100, 2},
      {8, "wavy", 3000, 6100, 3},
      {9, "stratified", 3400, 6300, 3},
  }};
  return labels;
}

const std::array<RegimeLabel, 5>& downFlowRegimeLabels() {
  static const std::array<RegimeLabel, 5> labels{{
      {0, "annular mist", 800, 1560, 4},
      {1, "and annular", 1000, 1560, 4},
      {2, "oscillatory", 1700, 2200, 4},
      {3, "plug and", 2500, 2580, 4},
      {4, "bubble", 2700, 2640, 4},
  }};
  return labels;
}

// Numbering goes on from the down-flow labels, so the index is not the array position: label 5 is
// element 0.
const std::array<RegimeLabel, 7>& upFlowRegimeLabels() {
  static const std::array<RegimeLabel, 7> labels{{
      {5, "annular", 800, 6200, 5},
      {6, "wispy", 700, 7600, 5},
      {7, "annular", 900, 7500, 5},
      {8, "churn", 1800, 6500, 5},
      {9, "bubble", 2000, 7700, 5},
      {10, "bubbly", 2500, 7000, 5},
      {11, "plug", 2800, 6700, 5},
  }};
  return labels;
}

}  // namespace keld::app
