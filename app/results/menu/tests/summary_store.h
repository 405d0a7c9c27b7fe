/*
 * Clears the program state and the results store, then writes one case straight into the globals,
 * so that a test needs no results file. The clearing has to come first, since it would wipe
 * anything set before it. Unit tables and labels follow, and the texts are built once the stem,
 * version, unit set and calculation option are in place.
 */
#pragma once
// A results store of a run, as the summary's tests and the summary window's
// tests set it: one tube type, SI results, a successful run with warnings.

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/util/case_shape.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"

namespace keld::app::test {

inline void setSummaryStore() {
  resetProgramState();
  clearResultsStore();
  sb_InitUnitTables();
  sb_InitUnitLabelList();
  gsCaseStem = "/cases/demo";
  giRec250Letter = 0;
  gfResultsVersion = 13.1f;
  giResultsUnitSet = 1;
  giCalcOption = 9;
  // Runs before the run status, counts and geometry below are assigned, so it sees those as the
  // reset left them.
  sb_BuildResultsTexts();
  giRunStatus = 2;
  giDiagCounts[1] = 3, giDiagCounts[2] = 1, giDiagCounts[4] = 2;
  giDiagCounts[11] = 2, giDiagCounts[12] = 1, giDiagCounts[14] = 1;
  giFansPerBay = 2, giBundleCount = 3, giBayCount = 1, giDraughtType = 1;
  gfBareArea = 100.0f, gfTotalArea = 1500.0f;
  giTubeTypeCount = 1;
  gfTubeLength = 9.144f;
  gfTubeOD = {0.0254f, 0.0254f, 0.0254f, 0.0254f};
  // Agrees with the reader's rule of outside diameter less two walls: 0.0254 - 2 * 0.00165 =
  // 0.0221.
  gfTubeID = {0.0221f, 0.0221f, 0.0221f, 0.0221f};
  giTubeRows = 6, giTubesPerBundle = 120, giNumPasses = 4;
  gfTransPitch = 0.0635f, gfLongPitch = 0.055f, gfLayoutAngle = 30.0f;
  gfFinFrequency = {394.0f, 394.0f, 394.0f, 394.0f};
  gfFinDiameter = {0.0572f, 0.0572f, 0.0572f, 0.0572f};
  gfFinThickness = {0.0004f, 0.0004f, 0.0004f, 0.0004f};
  // The first fin type carries all 6 rows, the number in giTubeRows; the other slots carry none.
  giFinTypeRows = {6, 0, 0, 0};
  gfFlowRates[1][2] = 50.0f, gfFlowRates[1][1] = 10.0f;
  gfInletPressure[2] = 1.0e5f, gfFanStaticPressure = 123.0f;
  gfInletPressure[1] = 5.0e5f, gfPressureDrop[1] = 2.0e4f, gfAllowedPressureDrop[1] = 5.0e4f;
  gfInletTemp[2] = 303.15f, gfOutletTemp[2] = 318.15f;
  gfInletTemp[1] = 368.15f, gfOutletTemp[1] = 374.35f;
  gfAirHumidityIn = 0.01f, gfAirHumidityOut = 0.012f;
  gfInletQuality[1] = 0.0f, gfOutletQuality[1] = 1.0f;
  gfXSideVelocity[2] = 3.5f, gfTubeVelocity[1] = 1.2f;
  gfFilmCoeff[2] = 50.0f, gfFilmCoeff[1] = 2000.0f;
  gfFoulingResistance[2] = 0.0001f, gfFoulingResistance[1] = 0.0002f;
  gfWallResistance = 0.00005f;
  gfCleanCoeff = 40.0f, gfServiceCoeff = 38.0f;
  // Side 2 carries 1 percent less load than side 1, so the two can be told apart.
  gfHeatLoad[1] = 1.5e6f, gfHeatLoad[2] = 1.485e6f, gfMeanTempDiff[1] = 25.5f;
  gfProcDutyRatio[1] = 1.05f, gfDutyRatio = 0.95f;
  gfFanPowerSummer = 15000.0f, gfFanPowerWinter = 12000.0f;
  gfBundleWeight = 5000.0f, gfUnitWeightDry = 16000.0f, gfUnitWeightFull = 18000.0f;
}

}  // namespace keld::app::test
