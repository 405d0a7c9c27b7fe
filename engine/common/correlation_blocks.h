#pragma once
// Blocks of the heat-transfer and pressure-gradient correlation package, which
// the thermal calculation fills before it calls the package for a tube row
// and the package reads (and in a few fields writes):
//
//   /CPKMSB/  the package's message counts and recording switch
//   /CPKFIX/  fixed (user) coefficients and multipliers of the element
//   /CXGEOM/  tube and fin geometry of the fin type of the current row
//   /CXBUND/  bundle flow data of the row
//   /CXIFIN/  internal fins on the tube inside
//   /QTINSR/  tube-side insert (twisted tape) of the current row
//
// The thermal calculation knows these fields as its element geometry record:
// the record's geometry words are /CXGEOM/, its free-flow area, element and
// heated tube lengths and row counts are /CXBUND/, its coefficient and multiplier
// slot arrays are /CPKFIX/, its enhancement flag and factors are /QTINSR/ and
// its recording switch is that of /CPKMSB/. Each field is defined here once.
// The tube-side user performance tables are EnhancementPoints (calc_blocks.h).
//
// SI units throughout: m, m2, W/(m2 K). Surfaces are per metre of tube; the
// free-flow areas are those of one transverse tube pitch over one element
// (one tube step), the section that the element's X-side flow crosses.

#include "engine/common/farray.h"
#include "engine/common/last_call.h"

namespace keld::engine {

// Number of messages of the correlation package.
inline constexpr int kPackageMessages = 60;

// /CPKMSB/: message recording of the correlation package.
struct CPKMSB {
  // Occurrences of message N since the last clear.
  FArray<int, kPackageMessages> count;
  // 1 = recording on (raises are counted); 0 = off (a raise clears the counts).
  int recording = 0;

  // Every count back to 0, the switch as it is (the start of every case).
  void clearCounts() { count.fill(0); }
};

// /CPKFIX/: values given for the element instead of, or on top of, the
// computed film coefficients; a value counts only when it is above 1E-5.
// As twelve fields: 1-6 are coefficient(1..6), 7-12 are multiplier(1..6).
struct CPKFIX {
  // Fixed coefficients: 1-3 outside stream liquid, vapour, two-phase; 4-6 the
  // tube-side stream liquid, vapour, two-phase, referred to the inside
  // surface. (The thermal calculation's coefficient slots: word 2 the X-side
  // coefficient from user data, words 4-6 the tube side.)
  FArray<float, 6> coefficient;
  // Multipliers of the computed coefficients: 1-3 outside phase codes 0, 1,
  // 2; 4-6 tube-side phase codes 0, 1, 2. (Word 2 multiplies the X-side
  // coefficient of a gaseous X-side stream.)
  FArray<float, 6> multiplier;
  // The two words that follow the block: constant c and exponent n' of the
  // nucleate-boiling power law that user boiling data give.
  float boilingConstant = 0.0f;
  float boilingExponent = 0.0f;
};

// /CXGEOM/: tube and fin geometry of the fin type of the current tube row.
struct CXGEOM {
  float outsideDiameter = 0.0f;    //  1 tube outside diameter
  float insideDiameter = 0.0f;     //  2 tube inside diameter (less the inside fouling layer)
  float tubePitch = 0.0f;          //  3 tube pitch
  float pitchRatio = 0.0f;         //  4 tube pitch over the outside diameter
  float longitudinalPitch = 0.0f;  //  5 row pitch
  float transversePitch = 0.0f;    //  6
  float flowAreaLength = 0.0f;     //  7 the free-flow area of /CXBUND/ times the element length
  float hydraulicDiameter = 0.0f;  //  8 of the bundle for the fin type
  int layoutCode = 0;              //  9 1-4; 3 is the in-line layout
  float finRootDiameter = 0.0f;    // 10
  float wallThickness = 0.0f;      // 11 (outside minus inside diameter) / 2
  float finPitch = 0.0f;           // 12
  float finHeight = 0.0f;          // 13
  float finThickness = 0.0f;       // 14
  float finTipDiameter = 0.0f;     // 15
  float finSpacing = 0.0f;         // 16
  float bareArea = 0.0f;           // 17 unfinned outside area per unit length
  float finArea = 0.0f;            // 18 fin area per unit length
  float studWidth = 0.0f;          // 19 stud or segment width
  int finElements = 0;             // 20 fin elements around the circumference
  int finType10 = 0;               // 21 1 when the fin type code is 10 (low fins)
  int finTypeCode = 0;             // the fin type code 1-15 of the type (thermal side)
};

// /CXBUND/: bundle flow data of the current tube row.
struct CXBUND {
  // Minimum free-flow area of the fin type for one transverse pitch over one
  // element (tube step), m2: the element's X-side flow over it is the mass
  // flux in the minimum section.
  float flowArea = 0.0f;
  // The crossflow area of the bank correlations, m2: the free-flow area
  // above, set with it by the element's geometry.
  float crossflowArea = 0.0f;
  float bundleLength = 0.0f;   // steps per tube times the step length
  // Length of the element (one tube step; the caller's length in design):
  // the length over which the element's flows are given, so the one that
  // turns a flow of one element into a flow per metre of tube.
  float elementLength = 0.0f;
  // Heated length of the tube in the pass, m: the tube's effective length,
  // for every pass starts at a header, where the stream is mixed and its
  // thermal boundary layer begins anew; in design, one pass of the
  // candidate being marched. The length of the methods that describe a
  // developing boundary layer (the laminar Graetz terms, the short-tube
  // factor of the critical heat flux), whatever the step length.
  float heatedLength = 0.0f;
  int tubeRows = 0;            // number of tube rows
  int tubesPerRow = 0;         // the second row count: tubes in a row
  int row = 0;                 // number of the current tube row
  int tubesInLiquid = 0;       // written by the shell-side boiling of axial-flow shells
};

// /CXIFIN/: internal fins on the tube inside. Nothing in this system sets the
// fin data (1-3, 7, 8), so the internal-fin branches are never taken.
struct CXIFIN {
  float finThickness = 0.0f;     // 1
  float finHeight = 0.0f;        // 2
  float hydraulicLength = 0.0f;  // 3 alternative hydraulic length
  float barePerimeter = 0.0f;    // 4 result: bare inner perimeter per unit length
  float finPerimeter = 0.0f;     // 5 result: fin perimeter per unit length
  float finEfficiency = 0.0f;    // 6 result
  int finFlag = 0;               // 7 internal fins present when positive
  int finCount = 0;              // 8 number of internal fins
};

// /QTINSR/: tube-side insert of the current tube row (the thermal
// calculation's enhancement flag and its two factors).
struct QTINSR {
  int insertCode = 0;           // 2 twisted tape in this row, else 0
  float tapeThickness = 0.0f;   // m (0 without a tape)
  float tapeTwistPitch = 0.0f;  // axial length of a 180 degree twist, m
};

// What the package's X-side routines keep between calls. Every other value
// of theirs is set anew in each call.
// The geometry of a bank of high-finned tubes that the effective-velocity
// block of the bank correlations uses (lengths in m, fins per m).
struct FinBankGeometry {
  float tubeDiameter = 0.0f;
  float rootDiameter = 0.0f;  // the fin height is measured from it
  float tipDiameter = 0.0f;
  float longitudinalPitch = 0.0f;
  float transversePitch = 0.0f;
  int rows = 0;
  float fins = 0.0f;
  float finThickness = 0.0f;
  bool operator==(const FinBankGeometry&) const = default;
};

// The terms of that block that depend on the geometry alone.
struct FinBankTerms {
  bool usable = false;         // false: outside the correlation (overlapping fins, one row)
  float pitchPower = 0.0f;     // (Pt/D - 1)^1.86
  float diameterPower = 0.0f;  // D^1.3
  float finTerm = 0.0f;        // the fins' share Kf of the resistance
  float gapTerm = 0.0f;        // Kg = (rows - 1) theta r of the gaps
  float tipRatio = 0.0f;       // Dt / Pt
};

// The terms formed for a geometry, kept while the geometry stays.
struct FinBankMemo {
  bool formed = false;
  FinBankGeometry geometry;
  FinBankTerms terms;
};

// A power kept with its base and exponent (never equal at the start).
struct KeptPower {
  float base = -1.0f;
  float exponent = 0.0f;
  float value = 0.0f;
};

// The results of the finned-bank coefficient (CXSF03) of a method that takes
// no wall temperature: its ten arguments, then /CXGEOM/ and /CXBUND/, which
// it reads.
struct FinCoefficient {
  float finHeight = 0.0f;     // the correlation's fin height
  float finThickness = 0.0f;  // and thickness
  float h = 0.0f;
  float exponent = 0.0f;
};

struct CorrelationState {
  // Fin tip temperature of the last flue-gas radiation evaluation, K.
  float radiationFinTip = 0.0f;
  // Geometry terms of the finned-bank correlations, formed once for each
  // geometry: the heat transfer's and the pressure drop's own (their fin
  // counts differ).
  FinBankMemo heatTransferBank;
  FinBankMemo pressureDropBank;
  // The heat transfer's area-ratio power and Schmidt height of the last
  // geometry.
  KeptPower areaRatioPower;
  float schmidtTip = -1.0f;
  float schmidtRoot = -1.0f;
  float schmidtFin = -1.0f;
  float schmidtHeight = 0.0f;
  // The finned-bank coefficient of the last call, which the element's second
  // pass asks for again with the same bulk state.
  LastCall<10, FinCoefficient, CXGEOM, CXBUND> finCoefficient;
};

// The fin height and thickness of /CXGEOM/ replaced for as long as it lives
// (the effective dimensions a bank correlation gives for its fin
// efficiency), and the fin record's own restored however the scope is left,
// by a return or by a fault unwinding through it.
class FinDimensionsOverride {
 public:
  FinDimensionsOverride(float height, float thickness);
  ~FinDimensionsOverride();
  FinDimensionsOverride(const FinDimensionsOverride&) = delete;
  FinDimensionsOverride& operator=(const FinDimensionsOverride&) = delete;

 private:
  float height_;
  float thickness_;
};

extern CPKMSB cpkmsb;
extern CPKFIX cpkfix;
extern CXGEOM cxgeom;
extern CXBUND cxbund;
extern CXIFIN cxifin;
extern QTINSR qtinsr;
extern CorrelationState correlationState;

// Returns the correlation package's blocks to their start values (zeros,
// recording off).
void resetCorrelationBlocks();

}  // namespace keld::engine
