#pragma once
// /QTFOUL/: tube-side fouling data of the case, filled by the input phase and
// read by the fouling-resistance routine TABEVL. Resistances in m2 K/W,
// thicknesses in m, conductivity in W/(m K).

#include "engine/common/farray.h"

namespace keld::engine {

struct QTFOUL {
  float CNTFMQ = 0.0f;      // thermal conductivity of the fouling layer
  float DDTFIQ = 0.0f;      // fouling layer thickness as given
  float DDTFLQ = 0.0f;      // fouling layer thickness used (derived from the resistance)
  float HRTFIQ = 0.0f;      // fixed fouling resistance (fouling option 1)
  float HRTFKQ = 0.0f;      // resistance as given, kept while HRTFIQ is iterated (option 5)
  FArray<float, 3> HRTFPQ;  // resistances for liquid, two-phase and vapour (fouling option 8)
  FArray<float, 3> HRTFVQ;  // resistances at the three table points (fouling options 4 to 7)
  FArray<float, 3> ZZTFPQ;  // parameter values of the three table points; (3) < 0: two points
  int JTFCSQ = 0;           // curve 1 to 5 of the velocity correlation (fouling option 3)
  int JTFFIQ = 0;           // fluid identifier: 1 when the velocity correlation applies
  int JTFSHQ = 0;           // 1 when the heat transfer is calculated with the fouling thickness
  int JTFSPQ = 0;           // 1 when the pressure drop is calculated with the fouling thickness
                            // (the layer reduces the tube inside diameter)
  int JTFSWQ = 0;           // fouling option 1 to 8
};

extern QTFOUL qtfoul;

// Returns the fouling blocks to their start values.
void resetFoulingBlocks();

}  // namespace keld::engine
