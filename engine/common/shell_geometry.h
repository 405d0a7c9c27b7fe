#pragma once
// Shell-side geometry of the shell-and-tube exchanger types that the
// correlation package serves besides the air cooler: what the shell-side
// geometry routine stores, what the stream-geometry and row routines derive
// from it, and the seven-stream tables that the shell-side stream analysis
// reads. Nothing in the air-cooler calculation fills it; it keeps its start
// values (zeros) unless a test or another exchanger type stores a geometry.
// The lane dimensions a, b, b2 of the rectangular-channel friction laws are
// stored in ShellChannels (shell_blocks.h). SI units: m, m2.

#include "engine/common/farray.h"

namespace keld::engine {

// Streams of the shell-side analysis: 1 crossflow through the tube rows, 2
// tube-to-baffle leakage, 3 shell-to-baffle leakage, 4 the baffle window, 5
// and 6 the two rectangular bypass lanes, 7 the crossflow along the pass
// lanes.
inline constexpr int kShellStreams = 7;
using ShellStreamTable = FArray<float, kShellStreams>;

struct ShellGeometry {
  // Stored by CSHGIN as given.
  float shellDiameter = 0.0f;
  float tubeDiameter = 0.0f;  // outside diameter d (over the fins' root for low fins)
  float rootDiameter = 0.0f;
  float finHeight = 0.0f;
  float finPitch = 0.0f;
  float finThickness = 0.0f;
  float tubePitch = 0.0f;
  int layoutCode = 0;            // 1 triangular, 2 rotated triangular, 3 square, 4 rotated square
  int tubeType = 0;              // 0 plain, 1 low-finned, 20 and 21 longitudinally finned
  int finCount = 0;              // fins per tube of tube types 20 and 21
  float baffleCut = 0.0f;        // per cent of the shell diameter
  float bundleClearance = 0.0f;  // shell to the outermost tubes, m
  int options = 0;               // lowest bit: the pass-partition allowance
  int shellCode = 0;             // 4 or more: the flow areas are halved
  int passLaneOption = 0;        // 1, 2 or 3: streams that stream 7 carries
  int passLanes = 0;             // rows crossed in the pass-lane zone
  int flowDivisions = 0;         // count that divides the given flow
  int tubeCount = 0;
  float baffleSpacing = 0.0f;
  float tubeBaffleClearance = 0.0f;   // diametral
  float shellBaffleClearance = 0.0f;  // diametral
  float baffleThickness = 0.0f;

  // Derived by CSHGIN.
  float finTipDiameter = 0.0f;
  float finGap = 0.0f;
  float tubeGap = 0.0f;  // per parallel pitch (doubled for the rotated layouts)
  float normalPitch = 0.0f;
  float parallelPitch = 0.0f;
  float pitchRatio = 0.0f;
  float shapeFactor = 0.0f;
  float equivalentDiameter = 0.0f;  // for longitudinal flow

  // Derived by CSHSTG.
  float baffleCosine = 0.0f;         // 1 - 0.02 cut
  float bundleLimitDiameter = 0.0f;  // D - 2 e
  int rowsCrossed = 0;               // between the baffle tips
  float laneWidth = 0.0f;            // per pass lane
  float laneLoss1 = 0.0f;            // 2.4 (a / b)^-0.195
  float laneLoss2 = 0.0f;            // 2.4 (a / b2)^-0.195
  float windowFraction = 0.0f;       // share of the tubes in one window
  float bundleSizeFactor = 0.0f;
  // Stream tables: the areas by row (1 the flow areas, 2 half of them, one of
  // two flow divisions), friction lengths a (4 L / D or 4 rows), loss counts
  // b (velocity heads) and hydraulic diameters.
  FArray<float, kShellStreams, 2> streamArea;
  ShellStreamTable frictionLength;
  ShellStreamTable lossCount;
  ShellStreamTable streamDiameter;

  // Derived by CSHTCT.
  int rowCount = 0;
  float firstRowDistance = 0.0f;  // outermost row limits from the shell
  float lastRowDistance = 0.0f;
};

extern ShellGeometry shellGeometry;

// Returns the shell-side geometry to its start values (zeros).
void resetShellGeometry();

}  // namespace keld::engine
