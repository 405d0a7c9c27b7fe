#pragma once
// The interface file of a run (unit MINT1Q, the .KDF beside the deck): the
// sectioned text file from which the desktop program fills its result
// windows. WRTITF appends the sections of one case: the control record, the
// input copy and the diagnostics (not for a case from a caller's data image),
// and for a calculated case the title, geometry, fin, process, property,
// stream, miscellaneous, pressure-drop, intermediate-results and design
// sections; at the end of a calculated case from a data image it copies the
// main results into the image.
//
// Value records: N reals (N a multiple of 6) written six to a line with
// 6(1X, G12.6); value 1 is N, value N the end marker 2.0E+20, and every value
// not filled the unset marker 1.0E-20.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/control/seams.h"
#include "engine/reports/interface_properties.h"
#include "engine/reports/output_phase.h"
#include "engine/reports/result_arrays.h"

namespace keld::engine {

inline constexpr float kRecordEnd = 2.0e20f;

// One value record: values 1 to N preset to the unset marker, value 1 = N,
// value N = the end marker.
class ValueRecord {
 public:
  explicit ValueRecord(int n);
  float& operator()(int k);
  float operator()(int k) const;
  int size() const { return static_cast<int>(values_.size()); }
  // The record's N / 6 lines.
  std::vector<std::string> lines() const;
  // The same lines written into `lines` from its start, reusing its strings;
  // returns how many.
  std::size_t linesInto(std::vector<std::string>& lines) const;

 private:
  std::vector<float> values_;
};

// Writes lines of six values with 6(1X, G12.6) to the unit.
void writeValueLines(int unit, std::span<const float> values);

// The records of the sections, filled from the data blocks and the SI result
// arrays of the working set.
ValueRecord controlRecord(int kind);
ValueRecord diagnosticRecord();
ValueRecord geometryRecord(int NTUBN, int NTSPS, const ResultArrays& a);
ValueRecord finRecord(int fin);
ValueRecord processRecord(int side, const ResultArrays& a);
ValueRecord streamRecord(const PropertyTable& t, int S);
ValueRecord miscRecord(const ResultArrays& a);
ValueRecord tubePressureDropRecord(int NTSPS);
ValueRecord xsidePressureDropRecord();

// Results of the design search that the design record reports (values 2 to
// 17); unset outside a design case.
struct DesignSearchValues {
  float CKTDPU = 1.0e-20f, CKTDHU = 1.0e-20f;
  std::array<float, 4> ZDTDLU{1.0e-20f, 1.0e-20f, 1.0e-20f, 1.0e-20f};
  std::array<float, 4> GXTDFU{1.0e-20f, 1.0e-20f, 1.0e-20f, 1.0e-20f};
  float GXXDMU = 1.0e-20f, CITDPU = 1.0e-20f, CITDHU = 1.0e-20f, HTXDBU = 1.0e-20f;
  float CPXDIU = 1.0e-20f, GDTDIU = 1.0e-20f, GDXDIU = 1.0e-20f;
  float RTTXLU = 1.0e-20f, RTTXTU = 1.0e-20f, RTTXVU = 1.0e-20f;
};
// The design search values of /UDESGN/ (read in a design case only: outside
// one the block holds what an earlier design case of the run left).
DesignSearchValues designSearchValues();
// The design record from the design values and the dew-point and bubble-point
// data of /QHUNIT/; a dew-point or bubble-point enthalpy of magnitude below
// 1E-5 is reported as plus or minus 1E20 (the block itself is not changed).
ValueRecord designRecord(const DesignSearchValues& d);

// The interface file of case `ncase` (kind 3 from the output phase, 2 for a
// case that ended with a fatal error). Writes to MINT1Q; reads the deck
// (MREADQ), the errors-and-warnings file (MWARNQ) and the second interface
// file (MINT2Q). The errors file and the second interface file contribute
// only the lines written since the previous case's copy (a second call for
// the same case copies the case's lines again), and both are left standing
// after their last line, so that later writes append. With run-control flag
// 3 a calculated case's flows, stream conditions and tube-side enthalpies go
// into the caller's data image; an image too short for them is refused with
// message 5509 (fatal: the status word becomes 1). After a fatal error the
// image's result words are left as they were.
void WRTITF(int NTUBN, int NTSPS, const ResultArrays& arrays, int kind, int ncase, int& status,
            RunControl& rc);
// WRTITF on the output working set, as the output phase's seam calls it.
void WRTITF(OutputWorkingSet& ws, int kind, int ncase, int& status, RunControl& rc);

}  // namespace keld::engine
