#pragma once
// The results store: the program-wide variables that the results-file reader
// fills from the engine's interface file (<case>.KDF) and from which every
// results window, chart, summary and data sheet takes its values, with the
// display texts built after a read.
//
// Units: the interval data (gfIntervalHeader, gfIntervalData) stand in the
// results' unit set giResultsUnitSet, as the engine's step printout converts
// them to the output units; every other group is in SI as the engine writes
// it. The reader converts nothing; a window that shows a value converts it
// (stored value x gfResultUnitFactors(code, unit set)).
//
// Arrays have lower bound 0 and the bounds of their tables (element 0 unused
// unless a comment says otherwise); the first index is the first dimension:
// gfFlowRates[kind][side], gfIntervalData[quantity][step][block],
// gfLiqPropTable[point][quantity][slot]. Integers are 16-bit as in the file's
// readers; a count that indexes a table later is held inside that table by
// the reader (a value outside ends the read).
//
// Geometry value 577 (gfDutyRatio) is what the engine writes there: the
// checking option's ratio of actual to required area, 0 in the other
// options; the run's duty ratio is gfProcDutyRatio (process value 107).
// The fin frequency is the engine's, fins per metre; giFinTypeRows(f) is the
// number of tube rows of fin type f (the file gives each type's last row);
// gfXSidePDParts 12 and 13 are the acceleration and the buoyancy.
//
// Every read starts by clearing the whole store (clearResultsStore), so that
// no group of an earlier file is shown as the current case's.

#include <array>
#include <cstdint>
#include <string>

// giBundleType, the bundle type of the geometry results, is the one variable
// that the tube-bundle layout checks read from the input as well.
#include "app/util/services/bundle_layout.h"

namespace keld::app {

template <typename T, std::size_t A> using Table1 = std::array<T, A + 1>;
template <typename T, std::size_t A, std::size_t B> using Table2 = std::array<Table1<T, B>, A + 1>;
template <typename T, std::size_t A, std::size_t B, std::size_t C>
using Table3 = std::array<Table2<T, B, C>, A + 1>;

// The limits of one file and of the tables that hold it.
inline constexpr int kMaxProcSides = 2;
inline constexpr int kMaxFinSlots = 4;  // slots 0 to 3
inline constexpr int kMaxStreamSlots = 150;
inline constexpr int kMaxIntervalBlocks = 500;
inline constexpr int kMaxIntervalSteps = 20;
inline constexpr int kMaxPasses = 50;      // the engine's pass limit
inline constexpr int kMaxTubeRows = 100;   // the engine's tube-row limit
inline constexpr int kMaxTubeTypes = 4;
inline constexpr int kMaxTablePoints = 12;

// X(type, name): every variable of the store that a read clears.
#define KELD_RESULTS_STORE(X)                                                   \
  /* reader state */                                                           \
  X(std::int16_t, giResultsFileNo)                                             \
  X(KELD_RS_SINGLES1(6), gfReadBuffer)                                            \
  /* control, title, diagnostics */                                            \
  X(float, gfResultsVersion)                                                   \
  X(std::int16_t, giResultsUnitSet)                                            \
  X(std::int16_t, giCalcOption)                                                \
  X(std::int16_t, giRunStatus)                                                 \
  X(std::string, gsTitleHeader)                                                \
  X(KELD_RS_STRINGS1(5), gsTitleLines)                                            \
  X(KELD_RS_INTS1(20), giDiagCounts)                                              \
  X(std::int16_t, giDiagCount11)                                               \
  /* geometry */                                                               \
  X(std::int16_t, giGeomUnitSet)                                               \
  X(KELD_RS_SINGLES1(3), gfTubeOD)                                                \
  X(KELD_RS_SINGLES1(3), gfTubeWall)                                              \
  X(KELD_RS_SINGLES1(3), gfTubeID)                                                \
  X(float, gfDiagonalPitch)                                                    \
  X(float, gfLayoutAngle)                                                      \
  X(float, gfTubeLength)                                                       \
  X(float, gfTubeLength2)                                                      \
  X(float, gfLongPitch)                                                        \
  X(float, gfTransPitch)                                                       \
  X(std::int16_t, giNumPasses)                                                 \
  X(std::int16_t, giTubesPerBundle)                                            \
  X(std::int16_t, giTubeTypeCount)                                             \
  X(std::int16_t, giTubeDataMode)                                              \
  X(KELD_RS_INTS1(16), giTubesPerPass)                                            \
  X(KELD_RS_SINGLES1(7), gfInletNozzle)                                           \
  X(KELD_RS_SINGLES1(7), gfOutletNozzle)                                          \
  X(std::int16_t, giInletNozzleCount)                                          \
  X(std::int16_t, giOutletNozzleCount)                                         \
  X(float, gfSideWidth1)                                                       \
  X(float, gfSideWidth2)                                                       \
  X(float, gfDutyRatio)                                                        \
  X(float, gfBareArea)                                                         \
  X(float, gfTotalArea)                                                        \
  X(float, gfBundleWeight)                                                     \
  X(float, gfUnitWeightDry)                                                    \
  X(float, gfUnitWeightFull)                                                   \
  X(KELD_RS_INTS1(3), giMaterialCode)                                             \
  X(float, gfUnitWidth)                                                        \
  X(float, gfUnitLength)                                                       \
  X(std::int16_t, giHeaderType)                                                \
  X(std::int16_t, giDraughtType)                                               \
  X(std::int16_t, giFansPerBay)                                                \
  X(float, gfFanVolumeFlow)                                                    \
  X(float, gfFanSpeed)                                                         \
  X(std::int16_t, giTubeRows)                                                  \
  X(std::int16_t, giBundleCount)                                               \
  X(std::int16_t, giBayCount)                                                  \
  X(float, gfTubeInclination)                                                  \
  /* interval results */                                                       \
  X(std::int16_t, giIntervalCount)                                             \
  X(std::int16_t, giIntervalSteps)                                             \
  X(KELD_RS_INTS1(500), giIntervalValue3)                                         \
  X(KELD_RS_INTS1(500), giIntervalValue4)                                         \
  X(KELD_RS_INTS1(500), giIntervalValue6)                                         \
  X(KELD_RS_SINGLES2(6, 500), gfIntervalHeader)                                   \
  X(KELD_RS_SINGLES3(21, 20, 500), gfIntervalData)                                \
  /* fan curve */                                                              \
  X(std::int16_t, giFanCurveMode)                                              \
  X(KELD_RS_SINGLES2(12, 15), gfFanCurve)                                         \
  X(KELD_RS_SINGLES1(9), gfFanOperatingPoint)                                     \
  /* streams */                                                                \
  X(KELD_RS_SINGLES3(12, 5, 150), gfLiqPropTable)                                 \
  X(KELD_RS_SINGLES3(12, 5, 150), gfVapPropTable)                                 \
  X(KELD_RS_SINGLES3(12, 3, 150), gfHeatCurve)                                    \
  X(KELD_RS_INTS1(150), giLiqPropPoints)                                          \
  X(KELD_RS_INTS1(150), giVapPropPoints)                                          \
  X(KELD_RS_INTS1(150), giHeatCurvePoints)                                        \
  X(KELD_RS_INTS1(150), giStreamInfo5)                                            \
  X(KELD_RS_INTS1(150), giStreamSlotNumber)                                       \
  /* process sides (index 1 tube side, 2 X side) */                            \
  X(KELD_RS_INTS1(2), giProcUnitSet)                                              \
  X(KELD_RS_SINGLES1(2), gfInletQuality)                                          \
  X(KELD_RS_SINGLES1(2), gfOutletQuality)                                         \
  X(KELD_RS_SINGLES2(8, 2), gfFlowRates)                                          \
  X(KELD_RS_SINGLES1(2), gfInletTemp)                                             \
  X(KELD_RS_SINGLES1(2), gfOutletTemp)                                            \
  X(KELD_RS_SINGLES1(2), gfMeanTempDiff)                                          \
  X(KELD_RS_SINGLES1(2), gfInletPressure)                                         \
  X(KELD_RS_SINGLES1(2), gfPressureDrop)                                          \
  X(KELD_RS_SINGLES1(2), gfAllowedPressureDrop)                                   \
  X(KELD_RS_SINGLES2(12, 2), gfProcShares)                                        \
  X(KELD_RS_SINGLES1(2), gfFilmCoeff)                                             \
  X(KELD_RS_SINGLES1(2), gfFoulingCoeff)                                          \
  X(KELD_RS_SINGLES1(2), gfFoulingResistance)                                     \
  X(KELD_RS_SINGLES1(2), gfHeatLoad)                                              \
  X(KELD_RS_SINGLES1(2), gfProcDutyRatio)                                         \
  X(KELD_RS_SINGLES1(2), gfInNozzleVelocity)                                      \
  X(KELD_RS_SINGLES1(2), gfOutNozzleVelocity)                                     \
  X(KELD_RS_SINGLES1(2), gfInNozzleRhoV2)                                         \
  X(KELD_RS_SINGLES1(2), gfOutNozzleRhoV2)                                        \
  X(KELD_RS_SINGLES1(2), gfLiqDensityIn)                                          \
  X(KELD_RS_SINGLES1(2), gfLiqDensityOut)                                         \
  X(KELD_RS_SINGLES1(2), gfLiqViscosityIn)                                        \
  X(KELD_RS_SINGLES1(2), gfLiqViscosityOut)                                       \
  X(KELD_RS_SINGLES1(2), gfLiqSpecHeatIn)                                         \
  X(KELD_RS_SINGLES1(2), gfLiqSpecHeatOut)                                        \
  X(KELD_RS_SINGLES1(2), gfLiqConductivityIn)                                     \
  X(KELD_RS_SINGLES1(2), gfLiqConductivityOut)                                    \
  X(KELD_RS_SINGLES1(2), gfVapDensityIn)                                          \
  X(KELD_RS_SINGLES1(2), gfVapDensityOut)                                         \
  X(KELD_RS_SINGLES1(2), gfVapViscosityIn)                                        \
  X(KELD_RS_SINGLES1(2), gfVapViscosityOut)                                       \
  X(KELD_RS_SINGLES1(2), gfVapSpecHeatIn)                                         \
  X(KELD_RS_SINGLES1(2), gfVapSpecHeatOut)                                        \
  X(KELD_RS_SINGLES1(2), gfVapConductivityIn)                                     \
  X(KELD_RS_SINGLES1(2), gfVapConductivityOut)                                    \
  X(KELD_RS_SINGLES1(2), gfLatentHeatIn)                                          \
  X(KELD_RS_SINGLES1(2), gfLatentHeatOut)                                         \
  X(KELD_RS_SINGLES1(2), gfMolWeight)                                             \
  X(KELD_RS_SINGLES1(2), gfTubeVelocity)                                          \
  X(KELD_RS_SINGLES1(2), gfXSideVelocity)                                         \
  X(float, gfAirHumidityIn)                                                    \
  X(float, gfAirHumidityOut)                                                   \
  X(float, gfFanStaticPressure)                                                \
  X(float, gfWallResistance)                                                   \
  X(float, gfCleanCoeff)                                                       \
  X(float, gfServiceCoeff)                                                     \
  /* pressure-drop parts */                                                    \
  X(float, gfTSInNozzlePD)                                                     \
  X(float, gfTSInHeaderPD)                                                     \
  X(float, gfTSOutHeaderPD)                                                    \
  X(float, gfTSOutNozzlePD)                                                    \
  X(KELD_RS_SINGLES2(4, 50), gfTSPassPD)                                          \
  X(KELD_RS_SINGLES1(13), gfXSidePDParts)                                         \
  /* miscellaneous */                                                          \
  X(float, gfMinAmbientTemp)                                                   \
  X(float, gfFanPowerSummer)                                                   \
  X(float, gfFanPowerWinter)                                                   \
  X(float, gfFanDiameter)                                                      \
  X(float, gfFaceVelocity)                                                     \
  X(float, gfMiscValue169)                                                     \
  X(float, gfAltitude)                                                         \
  X(float, gfFaceAirDensity)                                                   \
  /* design */                                                                 \
  X(float, gfDesignValue2)                                                     \
  X(float, gfDesignValue3)                                                     \
  X(float, gfDesignValue8)                                                     \
  X(float, gfDesignValue9)                                                     \
  X(float, gfDesignValue10)                                                    \
  X(float, gfDesignValue11)                                                    \
  X(float, gfDesignValue12)                                                    \
  X(float, gfDesignValue13)                                                    \
  X(float, gfDesignValue14)                                                    \
  X(float, gfDesignValue15)                                                    \
  X(float, gfDesignValue16)                                                    \
  X(float, gfDesignValue17)                                                    \
  X(double, gvDesignValue18)                                                   \
  X(double, gvDesignValue19)                                                   \
  X(float, gfDewPoint)                                                         \
  X(float, gfBubblePoint)                                                      \
  /* fins, by fin slot 0 to 3 */                                               \
  X(KELD_RS_INTS1(3), giFinTypeCode)                                              \
  X(KELD_RS_SINGLES1(3), gfFinThickness)                                          \
  X(KELD_RS_SINGLES1(3), gfFinFrequency)                                          \
  X(KELD_RS_SINGLES1(3), gfFinDiameter)                                           \
  X(KELD_RS_INTS1(3), giFinTypeRows)                                              \
  /* the option text of the display texts */                                   \
  X(std::string, gsRunTypeText)

#define KELD_RS_SINGLES1(a) ::keld::app::Table1<float, a>
#define KELD_RS_SINGLES2(a, b) ::keld::app::Table2<float, a, b>
#define KELD_RS_SINGLES3(a, b, c) ::keld::app::Table3<float, a, b, c>
#define KELD_RS_INTS1(a) ::keld::app::Table1<std::int16_t, a>
#define KELD_RS_BOOLS1(a) ::keld::app::Table1<bool, a>
#define KELD_RS_STRINGS1(a) ::keld::app::Table1<std::string, a>

#define KELD_DECLARE_RESULT(type, name) extern type name;
KELD_RESULTS_STORE(KELD_DECLARE_RESULT)
#undef KELD_DECLARE_RESULT

// Every variable of the list above to 0 or empty, and the read flags of the
// program state, the property sections' among them (gbStreamTablesRead,
// giCompositionTableCount); gbResultsAvailable is left to the reader.
void clearResultsStore();

}  // namespace keld::app
