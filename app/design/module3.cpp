#include "app/design/module3.h"

#include "app/design/design_globals.h"

namespace keld::app {

namespace {

// C(s, k, m) for sets 2 to 8: row k (power of 1 - r), column m (multiple in
// the sine term).
constexpr float kCoefficients[7][4][4] = {
    // set 2: one pass, two rows
    {{-0.334f, -0.154f, -0.0865f, 0.0553f},
     {3.3f, 1.28f, 0.546f, -0.405f},
     {-8.7f, -3.35f, -0.929f, 0.953f},
     {8.7f, 2.83f, 0.471f, -0.717f}},
    // set 3: one pass, three rows
    {{-0.0874f, -0.0318f, -0.0183f, 0.0071f},
     {1.05f, 0.274f, 0.123f, -0.0499f},
     {-2.45f, -0.746f, -0.156f, 0.109f},
     {3.21f, 0.668f, 0.0617f, -0.0746f}},
    // set 4: one pass, four rows
    {{-0.0414f, -0.0139f, -0.00723f, 0.0061f},
     {0.615f, 0.123f, 0.0566f, -0.0468f},
     {-1.2f, -0.345f, -0.0437f, 0.107f},
     {2.06f, 0.318f, 0.0111f, -0.0757f}},
    // set 5: two passes, two rows
    {{-0.235f, -0.0773f, -0.0598f, 0.00525f},
     {2.28f, 0.632f, 0.364f, -0.0127f},
     {-6.44f, -1.63f, -0.613f, -0.0114f},
     {6.24f, 1.35f, 0.276f, 0.0272f}},
    // set 6: three passes, three rows
    {{-0.843f, 0.0302f, 0.48f, 0.0812f},
     {5.85f, -0.00964f, -3.28f, -0.834f},
     {-12.8f, -0.228f, 7.11f, 2.19f},
     {9.24f, 0.266f, -4.9f, -1.69f}},
    // set 7: two passes, four rows
    {{-0.605f, 0.0231f, 0.294f, 0.0198f},
     {4.34f, 0.0059f, -1.99f, -0.305f},
     {-9.72f, -0.248f, 4.32f, 0.897f},
     {7.54f, 0.287f, -3.0f, -0.731f}},
    // set 8: four passes, four rows
    {{-0.339f, 0.0277f, 0.179f, -0.0199f},
     {2.38f, -0.0999f, -1.21f, 0.04f},
     {-5.26f, 0.0904f, 2.62f, 0.0494f},
     {3.9f, -0.000845f, -1.81f, -0.0981f}},
};

}  // namespace

void sb_InitCorrectionTables() { sb_SetFCorrCoefficients(); }

void sb_SetFCorrCoefficients() {
  for (int k = 1; k <= 4; ++k)
    for (int m = 1; m <= 4; ++m)
      gfFCorrCoef[1][k][m] = 0.0f;
  for (int s = 2; s <= 8; ++s)
    for (int k = 1; k <= 4; ++k)
      for (int m = 1; m <= 4; ++m)
        gfFCorrCoef[s][k][m] = kCoefficients[s - 2][k - 1][m - 1];
}

}  // namespace keld::app
