#pragma once
// The three result layouts of a case: the main result page WRTRES on the
// lineprinter output, the boxed brief output WRTBRF on the summary output and
// the final results page WRTFRP on the 80-column output. Each prints the
// output working set of the current units pass; the helpers below are the
// parts the three share (run verdict, unit label fields, texts built from the
// option texts, fin-group rows, nozzle rho v2).

#include <array>
#include <string>

#include "engine/common/format.h"
#include "engine/reports/output_phase.h"

namespace keld::engine {

// Main result page of a units pass on MLNPRQ; changes nothing.
void WRTRES(const OutputWorkingSet& ws, int& status);
// Brief output on the summary output MSUM1Q (first units pass only). Heat
// loads of the regions below 1E-5 in magnitude become 0 in ws.arrays.WDHEAT,
// which later pages of the pass read.
void WRTBRF(OutputWorkingSet& ws, int& status);
// Final results page of a units pass on the 80-column output MVDUSQ.
void WRTFRP(const OutputWorkingSet& ws, int& status);

// How the case ended, as the status lines of the three layouts tell it: a
// fatal error (a status word other than 2, or a fatal message printed in the
// case), results suspect (JWARNQ 1: the main iteration did not converge or
// reached its limit), or success with the case's warning count.
enum class RunVerdict { kFatal, kSuspect, kSuccessful };
RunVerdict runVerdict(int status);
// Warnings printed in the current case.
int caseWarnings();

// Whether an iteration of the case stopped at its limit (warnings 3503 to
// 3506): its results are those of the last iteration, not final ones. Such a
// case is also suspect (runVerdict), and the final results page says why.
bool iterationLimitReached();
// Writes a warning count as I2 over the two characters of `text` that start
// at column `column` (1-based); above 99 it shows "**".
void putWarningCount(std::string& text, int column, int count);

// The unit label of quantity i of the pass, cut or padded to `width`.
std::string labelField(const UnitLabels& units, int i, std::size_t width);
// The area label without its parentheses, in 3 characters.
std::string bareAreaField(const UnitLabels& units);
// Option text i in its trimmed length.
std::string optionText(const FinalPageTexts& texts, int i);

// Texts of the exchanger summary: tube layout and stagger pattern (35),
// U-bends (27), frame (7).
std::string bankText(const FinalPageTexts& texts);
std::string uBendText(const FinalPageTexts& texts);
std::string frameText(int JSHFA);

// Tube rows of fin groups 1 to 4: the first limit, then each limit less the
// one before it, never negative.
std::array<int, 4> finGroupRows(const CaseCounts& counts);

// Homogeneous rho v2 of a nozzle from its quality, velocity and liquid and
// gas densities: liquid below quality 0, gas from quality 1. A two-phase
// nozzle with a density not above 0 gives 0 (no homogeneous density).
double nozzleRhoV2(float quality, float velocity, float liquid, float gas);

// A Reynolds number rounded to an integer (adding 0.5 and dropping the
// fraction); a value beyond the integer range stays a real, so that its I
// field prints asterisks.
FmtValue roundedReynolds(float value);

// Whether the pages show the area ratio (calculation options 5 and 8) in
// place of the duty ratio.
bool showsAreaRatio();

}  // namespace keld::engine

namespace keld::engine {

// The unit label fields of a units pass, at the widths the layouts print.
struct LabelFields {
  std::string bareArea;        // 3, without parentheses
  std::string area;            // 5
  std::string smallLength;     // 4
  std::string length;          // 4
  std::string massFlow;        // 6
  std::string temperature;     // 3
  std::string pressure;        // 13, absolute
  std::string difference;      // 13, tube-side pressure drops
  std::string velocity;        // 8
  std::string density;         // 8
  std::string viscosity;       // 12
  std::string specificHeat;    // 11
  std::string conductivity;    // 12
  std::string surfaceTension;  // 9
  std::string heatLoad;        // 8
  std::string latentHeat;      // 8
  std::string coefficient;     // 13
  std::string finFrequency;    // 5
  std::string volumeFlow;      // 12
  std::string xsideDrop;       // 13
  std::string power;           // 8
  std::string mass;            // 4

  explicit LabelFields(const UnitLabels& units);
};

// What the main result page and the final results page write with: the
// working set of the units pass, its arrays and label fields, whether the
// pass is in British units, and the output unit.
class ResultPage {
 protected:
  ResultPage(const OutputWorkingSet& ws, int unit)
      : ws_(ws), a_(ws.arrays), f_(ws.units), british_(ws.KUNOP == 2), unit_(unit) {}

  void write(const Layout& layout, const FmtValues& values) const {
    writeFormatted(unit_, layout, values);
  }
  std::string text(int i) const { return optionText(ws_.texts, i); }

  const OutputWorkingSet& ws_;
  const ResultArrays& a_;
  const LabelFields f_;
  const bool british_;
  const int unit_;
};

}  // namespace keld::engine
