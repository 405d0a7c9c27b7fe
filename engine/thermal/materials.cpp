#include "engine/thermal/materials.h"

#include "engine/common/geometry_blocks.h"

namespace keld::engine {

namespace {

// The engine's material table, in British units as the engine keeps it.
// Source: shared/reference/materials (materials.csv, conductivity-curves.csv,
// modulus-curves.csv; its README names the source of every cell): densities
// from ASME BPVC II-D (2025) Table PRD, conductivities from Table TCD and the
// copper-alloy data sheets, moduli from Tables TM-1 to TM-5, allowable
// stresses by the room-temperature rule of II-D from the minimum strengths of
// the named tube grades. Carbon steel (material 2: 7850 kg/m3, 30.0 / 20.2 /
// 15.6 Btu/h ft F at 70 / 1100 / 1500 F, 29.2 million psi at 70 F, 12.5 ksi)
// and the density 2740 kg/m3 of material 6 are the engine's own values.
// Where the reference data leave a curve empty, the nearest published curve
// is used: material 40 (alloy 28) conductivity curve 10 (TCD group L) and
// modulus curve 15 (N08825); material 44 (zirconium) the constant
// conductivity curve 42 (12.0); material 46 (XM-27) modulus curve 7 (TM-1
// group F).
struct Material {
  float density;     // kg/m3
  int conductivity;  // curve 1-36, or 41-46 a constant
  int modulus;       // curve 1-36
  float stress;      // allowable stress, ksi (below 1: 12.5)
};

constexpr Material kMaterials[kMaterialCodes] = {
    {0.0f, 0, 0, 12.5f},       // 1 User Specified
    {7850.0f, 1, 1, 12.5f},    // 2 Carbon Steel
    {8027.0f, 8, 8, 20.0f},    // 3 304 Stainless
    {8941.0f, 24, 22, 10.0f},  // 4 90-10 Cu-Ni
    {8941.0f, 23, 21, 6.0f},   // 5 Copper
    {2740.0f, 21, 20, 5.7f},   // 6 Aluminium 3003
    {8166.0f, 28, 26, 12.7f},  // 7 Aluminium Bronze
    {8525.0f, 26, 24, 10.0f},  // 8 Admiralty Brass
    {7584.0f, 29, 26, 0.0f},   // 9 Al-Ni Bronze
    {4512.0f, 20, 18, 14.3f},  // 10 Titanium (grade 2)
    {7750.0f, 2, 2, 15.7f},    // 11 C-0.5Mo steel
    {7750.0f, 3, 3, 18.6f},    // 12 3.5 Ni steel
    {7750.0f, 3, 4, 17.1f},    // 13 1Cr-.5Mo steel
    {7750.0f, 3, 4, 17.1f},    // 14 1.25Cr-.5Mo steel
    {7750.0f, 4, 5, 17.1f},    // 15 2.25Cr-1Mo steel
    {7750.0f, 5, 6, 17.1f},    // 16 5Cr-.5Mo steel
    {7750.0f, 6, 7, 17.1f},    // 17 12-Cr steel
    {7750.0f, 6, 7, 17.1f},    // 18 13-Cr steel:410s/s
    {7750.0f, 6, 7, 17.1f},    // 19 15-Cr steel:429s/s
    {7750.0f, 6, 7, 17.1f},    // 20 17-Cr steel:430s/s
    {8027.0f, 9, 8, 20.0f},    // 21 316 Stainless
    {8027.0f, 9, 8, 20.0f},    // 22 317 Stainless
    {8027.0f, 8, 8, 20.0f},    // 23 321 Stainless
    {8027.0f, 8, 8, 20.0f},    // 24 347 Stainless
    {7833.0f, 9, 8, 20.0f},    // 25 25Cr-12Ni steel
    {8027.0f, 9, 8, 20.0f},    // 26 23Cr-12Ni: 309 s/s
    {8027.0f, 9, 8, 20.0f},    // 27 25Cr-20Ni: 310 s/s
    {7806.0f, 9, 9, 25.7f},    // 28 22Cr-5Ni-3Mo steel
    {0.0f, 0, 0, 0.0f},        // 29 (empty)
    {0.0f, 0, 0, 0.0f},        // 30 (empty)
    {8885.0f, 11, 11, 10.0f},  // 31 Nickel alloy 200
    {8858.0f, 12, 12, 18.7f},  // 32 Monel alloy 400
    {8304.0f, 13, 13, 22.9f},  // 33 Inconel 600
    {8442.0f, 14, 11, 34.3f},  // 34 Inconel 625
    {8027.0f, 15, 14, 20.0f},  // 35 Incoloy 800
    {8138.0f, 16, 15, 23.3f},  // 36 Incoloy 825
    {9217.0f, 17, 16, 31.4f},  // 37 Hastelloy B-2
    {8858.0f, 18, 17, 27.3f},  // 38 Hastelloy C-276
    {8055.0f, 10, 10, 20.3f},  // 39 Alloy 904L
    {7999.0f, 10, 15, 20.7f},  // 40 Alloy 28
    {8415.0f, 27, 25, 13.3f},  // 41 Naval Brass
    {8941.0f, 25, 23, 12.0f},  // 42 70-30 Cu-Ni
    {8387.0f, 41, 25, 13.3f},  // 43 Muntz metal
    {6477.0f, 42, 19, 15.7f},  // 44 Zirconium
    {2713.0f, 22, 20, 12.0f},  // 45 Aluminium 6061
    {7750.0f, 7, 7, 18.6f},    // 46 Cr+ Alloy XM-27
    {8055.0f, 19, 15, 22.9f},  // 47 Cr+ Alloy 20Cb
    {0.0f, 0, 0, 0.0f},        // 48 (empty)
    {0.0f, 0, 0, 0.0f},        // 49 (empty)
    {0.0f, 0, 0, 0.0f},        // 50 (empty)
};

constexpr int kCurves = 36;
constexpr int kCurvePoints = 13;
using Curve = float[kCurvePoints];

// Temperatures of the curve points, F.
constexpr float kConductivityPoints[kCurvePoints] = {70.0f,   100.0f,  200.0f, 300.0f, 400.0f,
                                                     500.0f,  600.0f,  700.0f, 800.0f, 900.0f,
                                                     1000.0f, 1100.0f, 1500.0f};
constexpr float kModulusPoints[kCurvePoints] = {70.0f,   100.0f,  200.0f, 300.0f, 400.0f,
                                                500.0f,  600.0f,  700.0f, 800.0f, 900.0f,
                                                1000.0f, 1100.0f, 1200.0f};

// Thermal conductivity curves, Btu/h ft F; an entry below 0.01 is empty.
constexpr Curve kConductivity[kCurves] = {
    {30.0f, 29.9f, 29.2f, 28.2f, 27.2f, 26.2f, 25.2f, 24.2f, 23.3f, 22.2f, 21.3f, 20.2f,
     15.6f},  // 1 carbon steel: engine anchors + TCD Group A shape (see curve-
    {27.3f, 27.6f, 27.8f, 27.3f, 26.5f, 25.7f, 24.9f, 24.1f, 23.2f, 22.3f, 21.1f, 19.8f,
     14.9f},  // 2 ASME II-D Table TCD Material Group B
    {23.7f, 23.6f, 23.5f, 23.4f, 23.1f, 22.7f, 22.2f, 21.6f, 21.0f, 20.3f, 19.7f, 19.1f,
     15.1f},  // 3 ASME II-D Table TCD Material Group C
    {21.0f, 21.0f, 21.3f, 21.5f, 21.5f, 21.4f, 21.1f, 20.7f, 20.2f, 19.7f, 19.1f, 18.5f,
     15.3f},  // 4 ASME II-D Table TCD Material Group D
    {15.9f, 16.2f, 17.1f, 17.8f, 18.2f, 18.5f, 18.5f, 18.5f, 18.3f, 18.1f, 17.8f, 17.4f,
     15.7f},  // 5 ASME II-D Table TCD Material Group E
    {14.2f, 14.2f, 14.3f, 14.4f, 14.5f, 14.5f, 14.6f, 14.6f, 14.7f, 14.7f, 14.7f, 14.7f,
     14.9f},  // 6 ASME II-D Table TCD Material Group G (high chrome steels)
    {11.6f, 11.6f, 11.7f, 11.8f, 11.9f, 12.0f, 12.2f, 12.3f, 12.4f, 12.6f, 12.7f, 12.9f,
     14.0f},  // 7 ASME II-D Table TCD Material Group H (high chrome steels)
    {8.6f, 8.7f, 9.3f, 9.8f, 10.4f, 10.9f, 11.3f, 11.8f, 12.3f, 12.7f, 13.1f, 13.6f,
     15.3f},  // 8 ASME II-D Table TCD Material Group J (high alloy steels)
    {8.2f, 8.3f, 8.8f, 9.3f, 9.8f, 10.2f, 10.7f, 11.2f, 11.6f, 12.1f, 12.5f, 13.0f,
     14.7f},  // 9 ASME II-D Table TCD Material Group K (high alloy steels)
    {6.4f, 6.6f, 7.1f, 7.7f, 8.2f, 8.8f, 9.3f, 9.9f, 10.4f, 10.9f, 11.4f, 11.9f,
     14.0f},  // 10 ASME II-D Table TCD Material Group L (high alloy steels)
    {40.7f, 40.2f, 38.7f, 37.2f, 35.5f, 34.1f, 32.5f, 31.7f, 32.5f, 33.1f, 33.8f, 0.0f,
     0.0f},  // 11 ASME II-D Table TCD, Nickel N02200
    {12.6f, 12.9f, 13.9f, 15.0f, 16.1f, 17.0f, 17.9f, 18.9f, 19.9f, 20.9f, 22.0f, 0.0f,
     0.0f},  // 12 ASME II-D Table TCD, Ni-Cu N04400
    {8.6f, 8.7f, 9.1f, 9.6f, 10.1f, 10.6f, 11.1f, 11.6f, 12.1f, 12.6f, 13.2f, 13.7f,
     16.0f},  // 13 ASME II-D Table TCD, Ni-Cr-Fe N06600
    {5.7f, 5.8f, 6.3f, 6.7f, 7.2f, 7.7f, 8.2f, 8.7f, 9.1f, 9.6f, 10.1f, 10.5f,
     12.6f},  // 14 ASME II-D Table TCD, Ni-Cr-Mo-Cb N06625
    {6.7f, 6.8f, 7.4f, 8.0f, 8.5f, 9.1f, 9.6f, 10.1f, 10.6f, 11.1f, 11.6f, 12.1f,
     14.5f},  // 15 ASME II-D Table TCD, Ni-Fe-Cr N08800/N08801/N08810/N08811
    {6.4f, 6.6f, 7.1f, 7.6f, 8.1f, 8.6f, 9.1f, 9.6f, 10.0f, 10.4f, 10.9f, 11.4f,
     13.6f},  // 16 ASME II-D Table TCD, Ni-Fe-Cr-Mo-Cu N08825
    {6.7f, 6.8f, 7.0f, 7.3f, 7.6f, 8.0f, 8.4f, 8.9f, 9.4f, 10.0f, 10.7f, 11.4f,
     0.0f},  // 17 ASME II-D Table TCD, Ni-Mo N10665
    {5.8f, 5.9f, 6.4f, 7.0f, 7.5f, 8.1f, 8.7f, 9.2f, 9.8f, 10.4f, 11.0f, 11.5f,
     0.0f},  // 18 ASME II-D Table TCD, Ni-Mo-Cr N10276
    {6.7f, 6.9f, 7.5f, 8.0f, 8.6f, 9.1f, 9.7f, 10.2f, 10.8f, 11.3f, 11.9f, 0.0f,
     0.0f},  // 19 ASME II-D Table TCD, Cr-Ni-Fe-Mo-Cu-Cb N08020
    {12.7f, 12.5f, 12.0f, 11.7f, 11.5f, 11.3f, 11.2f, 11.2f, 11.2f, 11.3f, 11.4f, 11.6f,
     0.0f},  // 20 ASME II-D Table TCD, titanium Gr. 1, 2, 2H, 3, 7, 7H, 11, 12
    {102.3f, 102.8f, 104.2f, 105.2f, 106.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 21 ASME II-D Table TCD, aluminum A93003
    {96.1f, 96.9f, 99.0f, 100.6f, 101.9f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 22 ASME II-D Table TCD, aluminum A96061
    {227.0f, 226.1f, 223.3f, 221.5f, 219.9f, 218.2f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 23 copper (pure/ETP): CDA copper fact sheet (copper.org, Innova
    {26.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 24 90-10 Cu-Ni C70600: 26 Btu/h ft F at 68 F (Hussey Copper C70
    {17.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 25 70-30 Cu-Ni C71500: 17 Btu/h ft F at 68 F (Hussey Copper C71
    {64.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 26 admiralty brass C44300: 64 Btu/h ft F at 68 F (CDA data as r
    {67.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 27 naval brass C46400: 67.0 Btu/h ft F at 68 F (CDA data as rep
    {46.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 28 aluminium bronze C60800 (5% Al) annealed: 80 W/m K = 46 Btu/
    {23.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 29 Al-Ni bronze C63000: 39 W/m K = 23 Btu/h ft F (makeitfrom.co
};

// Modulus of elasticity curves, million psi.
constexpr Curve kModulus[kCurves] = {
    {29.2f, 29.06f, 28.6f, 28.1f, 27.7f, 27.1f, 26.4f, 25.3f, 24.0f, 22.3f, 20.2f, 17.9f,
     15.4f},  // 1 ASME II-D Table TM-1, carbon steels with C > 0.30% (gives th
    {29.0f, 28.88f, 28.5f, 28.0f, 27.6f, 27.0f, 26.3f, 25.3f, 23.9f, 22.2f, 20.1f, 17.8f,
     15.3f},  // 2 ASME II-D Table TM-1, Material Group A (C-Mo and Mn steels)
    {27.8f, 27.64f, 27.1f, 26.7f, 26.2f, 25.7f, 25.1f, 24.6f, 23.9f, 23.2f, 22.4f, 21.5f,
     20.4f},  // 3 ASME II-D Table TM-1, Material Group B (Ni steels)
    {29.6f, 29.46f, 29.0f, 28.5f, 28.0f, 27.4f, 26.9f, 26.2f, 25.6f, 24.8f, 23.9f, 23.0f,
     21.8f},  // 4 ASME II-D Table TM-1, Material Group C (1/2-2Cr steels)
    {30.6f, 30.44f, 29.9f, 29.4f, 28.8f, 28.3f, 27.7f, 27.0f, 26.3f, 25.6f, 24.7f, 23.7f,
     22.5f},  // 5 ASME II-D Table TM-1, Material Group D (2-1/4-3Cr steels)
    {31.0f, 30.84f, 30.3f, 29.7f, 29.2f, 28.6f, 28.1f, 27.5f, 26.9f, 26.2f, 25.4f, 24.4f,
     23.3f},  // 6 ASME II-D Table TM-1, Material Group E (5-9Cr steels)
    {29.2f, 29.02f, 28.4f, 27.9f, 27.3f, 26.8f, 26.2f, 25.5f, 24.5f, 23.2f, 21.5f, 19.2f,
     16.5f},  // 7 ASME II-D Table TM-1, Material Group F (11Cr-17Cr chromium s
    {28.3f, 28.12f, 27.5f, 27.0f, 26.4f, 25.9f, 25.3f, 24.8f, 24.1f, 23.5f, 22.8f, 22.0f,
     21.2f},  // 8 ASME II-D Table TM-1, Material Group G (austenitic steels)
    {29.0f, 28.82f, 28.2f, 27.5f, 27.0f, 26.4f, 26.0f, 25.5f, 25.1f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 9 ASME II-D Table TM-1, Material Group H (duplex stainless ste
    {28.6f, 28.42f, 27.8f, 27.2f, 26.6f, 26.0f, 25.4f, 24.7f, 24.1f, 23.5f, 22.9f, 0.0f,
     0.0f},  // 10 ASME II-D Table TM-1, Material Group J (high-Mo austenitic,
    {30.0f, 29.86f, 29.4f, 28.9f, 28.5f, 28.1f, 27.6f, 27.2f, 26.7f, 26.2f, 25.7f, 25.1f,
     24.5f},  // 11 ASME II-D Table TM-4, N02200/N02201 (same values as N06625)
    {26.0f, 25.88f, 25.5f, 25.1f, 24.7f, 24.3f, 23.9f, 23.6f, 23.1f, 22.7f, 22.2f, 21.7f,
     21.2f},  // 12 ASME II-D Table TM-4, N04400/N04405
    {31.0f, 30.84f, 30.3f, 29.9f, 29.4f, 29.0f, 28.6f, 28.1f, 27.6f, 27.1f, 26.5f, 25.9f,
     25.3f},  // 13 ASME II-D Table TM-4, N06600
    {28.5f, 28.36f, 27.9f, 27.5f, 27.1f, 26.7f, 26.2f, 25.8f, 25.4f, 24.9f, 24.4f, 23.8f,
     23.2f},  // 14 ASME II-D Table TM-4, N08800/N08801/N08810
    {28.0f, 27.86f, 27.4f, 27.0f, 26.6f, 26.2f, 25.8f, 25.4f, 24.9f, 24.4f, 23.9f, 23.4f,
     22.8f},  // 15 ASME II-D Table TM-4, N08825 (same values as N08020, N08330)
    {31.4f, 31.24f, 30.7f, 30.2f, 29.8f, 29.3f, 28.9f, 28.4f, 27.9f, 27.4f, 26.8f, 26.2f,
     25.6f},  // 16 ASME II-D Table TM-4, N10665 (same values as N10629, N10675)
    {29.8f, 29.66f, 29.2f, 28.7f, 28.3f, 27.9f, 27.4f, 27.0f, 26.5f, 26.0f, 25.5f, 24.9f,
     24.3f},  // 17 ASME II-D Table TM-4, N10276 (same values as N06455)
    {15.5f, 15.38f, 15.0f, 14.6f, 14.0f, 13.3f, 12.6f, 11.9f, 11.2f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 18 ASME II-D Table TM-5, titanium Gr. 2, 2H (R50400)
    {14.4f, 14.19f, 13.5f, 12.6f, 11.7f, 10.9f, 10.1f, 9.3f, 8.2f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 19 ASME II-D Table TM-5, zirconium 702 (R60702)
    {10.0f, 9.91f, 9.6f, 9.2f, 8.7f, 8.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 20 ASME II-D Table TM-2, A93003 and A96061 (identical rows)
    {17.0f, 16.91f, 16.6f, 16.3f, 16.0f, 15.6f, 15.1f, 14.5f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 21 ASME II-D Table TM-3, C12200 (coppers)
    {18.0f, 17.91f, 17.6f, 17.3f, 16.9f, 16.5f, 16.0f, 15.4f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 22 ASME II-D Table TM-3, C70600
    {22.0f, 21.88f, 21.5f, 21.1f, 20.7f, 20.2f, 19.6f, 18.8f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 23 ASME II-D Table TM-3, C71500
    {16.0f, 15.91f, 15.6f, 15.3f, 15.0f, 14.7f, 14.2f, 13.7f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 24 ASME II-D Table TM-3, C44300/C44400/C44500
    {15.0f, 14.91f, 14.6f, 14.4f, 14.1f, 13.8f, 13.4f, 12.8f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 25 ASME II-D Table TM-3, C46400 and C28000 (identical rows)
    {17.5f, 17.41f, 17.1f, 16.8f, 16.5f, 16.1f, 15.6f, 15.0f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f},  // 26 ASME II-D Table TM-3, C60800 and C63000 (identical rows)
};

// Constant conductivities of curves 41-46, Btu/h ft F.
constexpr float kConstantConductivity[6] = {71.0f, 12.0f, 11.3f, 7.6f, 71.0f, 72.0f};

constexpr float kBtuToWatt = 1.73073f;  // W/(m K) per Btu/(h ft F)
constexpr float kKsiToPascal = 6894.76f * 1000.0f;
constexpr float kMpsiToPascal = 1.0e6f * 6894.76f;
constexpr float kEmpty = 0.01f;
constexpr float kUserValue = 0.1f;
constexpr int kCarbonSteel = 2;

// Value of a curve at TF (F): linear between the two points that bracket
// TF, the nearest end value outside the curve; empty entries are skipped.
float curveValue(const Curve& curve, const float (&points)[kCurvePoints], float TF) {
  int last = -1;
  for (int i = 0; i < kCurvePoints; ++i) {
    if (curve[i] < kEmpty) continue;
    if (points[i] > TF) {
      if (last < 0) return curve[i];
      return curve[last] +
             (curve[i] - curve[last]) * (TF - points[last]) / (points[i] - points[last]);
    }
    last = i;
  }
  return last < 0 ? 0.0f : curve[last];
}

bool tableCode(int code) { return code >= 2 && code < 48 && code != 29 && code != 30; }

}  // namespace

void MATPRP(int code, int component, int property, float T, float& result, int& diagnostic) {
  // 1. A user value of the component.
  result = 0.0f;
  diagnostic = 0;
  const bool known = component >= 1 && component <= 6;
  const float userDensity = known ? qgtube.GDEXMQ(component) : 0.0f;
  const float userConductivity = known ? qgtube.CNEXMQ(component) : 0.0f;
  if (property == kMaterialDensity && userDensity > kUserValue) {
    result = userDensity;
    return;
  }
  if (property == kMaterialConductivity && userConductivity > kUserValue) {
    result = userConductivity;
    return;
  }

  // 2. A code -k is the material of component k. The engine keeps six
  // components; -7 has none and is taken as out of range.
  if (code < 0 && code >= -6) code = qgtube.JEXMTQ(-code);
  if (property == kMaterialCode) {
    result = static_cast<float>(code);
    return;
  }

  // 3, 4. Codes outside the table and its empty entries become carbon steel;
  // the user's material gives the user's values where there are any.
  if (code < 1 || code > kMaterialCodes) diagnostic = 1;
  if (property < 0 || property > kMaterialStress) {
    diagnostic = 2;
    return;
  }
  if (code == 1) {
    float user = 0.0f;
    if (property == kMaterialDensity) user = userDensity;
    if (property == kMaterialConductivity) user = userConductivity;
    if (property == kMaterialStress) user = 12.5f * kKsiToPascal;
    if (user >= kUserValue) {
      result = user;
      return;
    }
  }
  if (!tableCode(code)) code = kCarbonSteel;
  const Material& material = kMaterials[code - 1];

  // 5. Density and allowable stress.
  if (property == kMaterialDensity) {
    result = material.density;
    return;
  }
  if (property == kMaterialStress) {
    result = (material.stress < 1.0f ? 12.5f : material.stress) * kKsiToPascal;
    return;
  }

  // 6. Conductivity and modulus at the temperature in F.
  const float TF = ((T < 0.1f ? 0.0f : T) - 255.3722f) / 0.5555555f;
  if (property == kMaterialConductivity) {
    if (material.conductivity >= 41 && material.conductivity <= 46) {
      result = kConstantConductivity[material.conductivity - 41] * kBtuToWatt;
      return;
    }
    const int curve =
        material.conductivity >= 1 && material.conductivity <= kCurves ? material.conductivity : 1;
    result = curveValue(kConductivity[curve - 1], kConductivityPoints, TF) * kBtuToWatt;
    return;
  }
  const int curve = material.modulus >= 1 && material.modulus <= kCurves ? material.modulus : 1;
  result = curveValue(kModulus[curve - 1], kModulusPoints, TF) * kMpsiToPascal;
}

}  // namespace keld::engine
