#pragma once
// The design search of calculation option 10. MDXPER finds the X-side flow at
// which the bundle pressure drop is the design's allowed drop and the X-side
// coefficient there; MDTPER models one tube as a single flow path with the
// X-side flowing along it, rates four candidate path lengths (MDTPGF, which
// marches the tube in steps of MDTSTP with the element heat transfer and
// adjusts the flow per tube until the outlet state falls within the
// candidate's length bounds) and fits power laws of the tube-side pressure
// gradient and of the residual coefficient in the tube-side mass flux to them
// (MDTFIT). The results go to /UDESGN/; WRTDES (design_printout.h) reduces
// and prints each candidate.
//
// Every failure of a callee stops the design with its message, and a failed
// design puts back the unit values it replaced (GFARBU, NTURMQ, NTUSPQ).

#include <functional>

#include "engine/common/farray.h"
#include "engine/thermal/element.h"

namespace keld::engine {

// The design step table: steps 0..100 (0 the tube inlet), columns 0..26.
// Columns 2-6 and 10-19 come from the element (QACALC); the design fills 0
// (X-side element flow), 7 (tube-side pressure, bar), 8 (X-side pressure,
// bar), 9 (heat of the step, W), 11 (tube-side temperature, C), 12 (quality),
// 20 (tube-side pressure gradient, Pa/m), 21 and 22 (liquid and vapour flow
// per tube), 23 (X-side temperature, C), 24 (tube-side enthalpy); WRTDES 25
// and 26 (bubble and dew point, C).
using DesignTable = FArray<float, Bounds{0, 100}, Bounds{0, 26}>;

// The stream states and bounds of one candidate, as MDTPER hands them over.
struct CandidateStreams {
  float GDTSI = 0.0f;  // tube-side inlet density
  float PSARI = 0.0f, PSARO = 0.0f;
  float PSTSI = 0.0f, PSTSO = 0.0f;  // PSTSO the lowest allowed outlet pressure
  float SHARI = 0.0f, SHARO = 0.0f;
  float SHTSI = 0.0f, SHTSO = 0.0f;
  float TTARI = 0.0f, TTARO = 0.0f;
  float TTTSI = 0.0f, TTTSO = 0.0f;
};

// What a successful candidate gives back.
struct CandidateResult {
  float GXTS = 0.0f;    // tube-side mass flux, kg/(m2 s)
  float HTTDC = 0.0f;   // average residual coefficient
  float HUTXO = 0.0f;   // average overall coefficient over all steps,
  float HUTXV = 0.0f;   // the vapour steps,
  float HUTXL = 0.0f;   // the liquid steps,
  float HUTXT = 0.0f;   // the two-phase steps
  float PGTSAV = 0.0f;  // average tube-side pressure gradient, Pa/m
  float ZDTUC = 0.0f;   // path length reached, m
};

void MDXPER(int& status);
void MDTPER(int& status);

// One candidate: ZDTDL the length target, upper and lower bound (divided by
// 1.1 on some failures), ILEN its number 1..4, GFTSI the flow per tube (in and
// out), fixedLength whether the candidate may no longer ask for a lower X-side
// outlet temperature; retry comes back true when it asks for one.
void MDTPGF(const CandidateStreams& st, FArray<float, 3>& ZDTDL, int ILEN, float& GFTSI,
            CandidateResult& out, bool fixedLength, bool& retry, int& status);

// One design step from the start state to the end state (end tube-side
// enthalpy and X-side temperature in/out, estimates on entry).
struct DesignStep {
  float area = 0.0f;  // step area
  float GFARS = 0.0f;  // X-side flow of the element
  float GFTSI = 0.0f;  // tube-side flow per tube
  float GHAR1 = 0.0f, GHAR2 = 0.0f;
  float HUAR1 = 0.0f, HUAR2 = 0.0f;  // overall coefficient at start and end
  float PSAR = 0.0f;
  float PSTS1 = 0.0f, PSTS2 = 0.0f;
  float SHTSB = 0.0f, SHTSD = 0.0f;  // bubble and dew point enthalpies
  float SHTS1 = 0.0f;
  float TTAR1 = 0.0f;
  float SHTS2 = 0.0f;  // in/out
  float TTAR2 = 0.0f;  // in/out
  int factorCode = 3;
  int JCNVG = 1;
  int JITMX = 1;
  int step = 0;
};
void MDTSTP(DesignStep& s, DesignTable& table, int& status);

// Weighted least-squares line y = a + b v (the u column the constant term)
// in double precision; flag 1 for n < 2.
struct FitResult {
  double a = 0.0, b = 0.0, varA = 0.0, varB = 0.0, covAB = 0.0, s2 = 0.0, t = 0.0;
  int flag = 0;
};
FitResult MDTFIT(int n, const double* u, const double* v, const double* y, const double* sigma2);

// The routines the design search calls, replaceable by tests.
struct DesignCallees {
  std::function<decltype(MDTPGF)> mdtpgf;
  std::function<void(const ElementInputs&, float&, StepTable&, StepMarks&, ElementResults&, int&)>
      qacalc;
  std::function<void(float, float, float, float, float&, int, int, int, int&)> pxtube;
  std::function<void(int, int, int, float, float, int, int, int, int, int, float&, float&, float&,
                     float&, float&, int&)>
      pptint;
};
DesignCallees& designCallees();
void resetDesignCallees();

}  // namespace keld::engine
