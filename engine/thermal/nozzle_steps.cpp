#include "engine/thermal/nozzle_steps.h"

#include <string>

#include "engine/common/commons.h"
#include "engine/thermal/monitor_lines.h"
#include "engine/thermal/tube_side_local_drops.h"

namespace keld::engine {

namespace {

constexpr int kLiquid = kTubeLiquidPhase;
constexpr int kVapour = kTubeVapourPhase;

// Phase densities and viscosities at the state a nozzle step starts from.
struct NozzleProperties {
  float rhoL = 0.0f;
  float rhoG = 0.0f;
  float muL = 0.0f;
  float muG = 0.0f;
};

// The phases that JPHTS calls for at (t, p), which must serve the quality x;
// false after message 4524.
bool phaseProperties(int JPHTS, float t, float p, float x, NozzleProperties& q, int& status) {
  q = NozzleProperties{};
  if (JPHTS < 3 && !tubeSidePhaseProperties(kLiquid, t, p, q.rhoL, q.muL, status)) return false;
  if (JPHTS > 1 && !tubeSidePhaseProperties(kVapour, t, p, q.rhoG, q.muG, status)) return false;
  float rho = 0.0f, mu = 0.0f;
  if (!homogeneousProperties(q.rhoG, q.rhoL, q.muG, q.muL, x, rho, mu)) {
    // A quality that needs a phase the phase code does not evaluate.
    tubeSidePropertiesFailed(p, status);
    return false;
  }
  return true;
}

// Names of one routine's values in its traces.
struct StepNames {
  const char* routine;
  const char* flow;
  const char* pressure;
  const char* temperatureOrEnthalpy;
  const char* quality;
  const char* drop1;
  const char* drop2;
  const char* rhoL;
  const char* rhoG;
  const char* muL;
  const char* muG;
  int inputLevel;              // the level printed beside 17 and 18 in the input trace
  const char* endTemperature;  // the tube-end temperature of MFITAK and MBITAK
};

constexpr StepNames kMFITAG{"MFITAG", "GFTHI",  "PSTSI",  "TTTSI",  "XGTSI", "PDTS1", "PDTS2",
                            "FGDTLI", "FGDTGI", "FVDTLI", "FVDTGI", 6,       ""};
constexpr StepNames kMBITAG{"MBITAG", "GFTHO",  "PSTSO",  "TTTSO",  "XGTSO", "PDTS3", "PDTS4",
                            "FGDTLO", "FGDTGO", "FVDTLO", "FVDTGO", 6,       ""};
constexpr StepNames kMFITAK{"MFITAK", "GFTHO",  "PSTSPO", "SHTSO",  "XGTSO", "PDTS3", "PDTS4",
                            "FGDTLO", "FGDTGO", "FVDTLO", "FVDTGO", 5,       "TTTSO"};
constexpr StepNames kMBITAK{"MBITAK", "GFTHI",  "PSTSPI", "SHTSI",  "XGTSI", "PDTS1", "PDTS2",
                            "FGDTLI", "FGDTGI", "FVDTLI", "FVDTGI", 5,       "TTTSI"};

void inputTrace(const StepNames& n, float W, float p, float tOrH, const float* x, int JPHTS,
                const MonitorLevels& JMNTR, int MONTR, int status) {
  if (JMNTR(5) != 1) return;
  const std::string heading = std::string("S/R ") + n.routine + " INPUT TRACE";
  if (x)
    writeTraceBlock(
        heading, {{n.flow, W}, {n.pressure, p}, {n.temperatureOrEnthalpy, tOrH}, {n.quality, *x}});
  else
    writeTraceBlock(heading, {{n.flow, W}, {n.pressure, p}, {n.temperatureOrEnthalpy, tOrH}});
  writeTraceBlock("", {},
                  {{"JPHTS", JPHTS},
                   {"MONTR", MONTR},
                   {"IERFTL", status},
                   {n.inputLevel == 6 ? "JMNTR(6)" : "JMNTR(5)", JMNTR(n.inputLevel)},
                   {"JMNTR(17)", JMNTR(17)},
                   {"JMNTR(18)", JMNTR(18)}});
}

// The monitor output; `end` holds the tube-end temperature and quality of the
// steps that start from the march (nullptr for the header steps).
void monitorOutput(const StepNames& n, const float* end, float d1, float d2,
                   const NozzleProperties& q, const MonitorLevels& JMNTR) {
  const bool endLevel = end != nullptr && JMNTR(16) == 1;
  if (!endLevel && JMNTR(17) != 1 && JMNTR(18) != 1) return;
  writeTraceBlock(std::string("S/R ") + n.routine + " MONITOR OUTPUT", {});
  if (endLevel) writeTraceBlock("", {{n.endTemperature, end[0]}, {n.quality, end[1]}});
  if (JMNTR(17) == 1) writeTraceBlock("", {{n.drop1, d1}, {n.drop2, d2}});
  if (JMNTR(18) == 1)
    writeTraceBlock("", {{n.rhoL, q.rhoL}, {n.rhoG, q.rhoG}, {n.muL, q.muL}, {n.muG, q.muG}});
}

// Steps of the header-state routines: properties at the given state, then
// the nozzle routine.
template <typename Nozzle>
void fromHeader(const StepNames& n, Nozzle nozzle, float W, float p, float t, float x, float& d1,
                float& d2, int JPHTS, const MonitorLevels& JMNTR, int MONTR, int& status) {
  inputTrace(n, W, p, t, &x, JPHTS, JMNTR, MONTR, status);
  d1 = 0.0f;
  d2 = 0.0f;
  NozzleProperties q;
  if (!phaseProperties(JPHTS, t, p, x, q, status)) return;
  nozzle(q.rhoG, q.rhoL, W, q.muG, q.muL, x, d1, d2, status);
  if (status == 2) monitorOutput(n, nullptr, d1, d2, q, JMNTR);
}

// Steps of the tube-end routines: temperature and quality at the pressure
// and enthalpy, properties there, then the nozzle routine.
template <typename Nozzle>
void fromTubeEnd(const StepNames& n, Nozzle nozzle, float W, float p, float h, float& d1, float& d2,
                 float& t, float& x, int JPHTS, const MonitorLevels& JMNTR, int MONTR,
                 int& status) {
  inputTrace(n, W, p, h, nullptr, JPHTS, JMNTR, MONTR, status);
  d1 = 0.0f;
  d2 = 0.0f;
  NozzleProperties q;
  if (!tubeSideState(p, h, t, x, status)) return;
  if (!phaseProperties(JPHTS, t, p, x, q, status)) return;
  nozzle(q.rhoG, q.rhoL, W, q.muG, q.muL, x, d1, d2, status);
  const float end[2] = {t, x};
  if (status == 2) monitorOutput(n, end, d1, d2, q, JMNTR);
}

}  // namespace

void MFITAG(float GFTHI, float PSTSI, float TTTSI, float XGTSI, float& PDTS1, float& PDTS2,
            int JPHTS, const MonitorLevels& JMNTR, int MONTR, int& IERFTL) {
  fromHeader(kMFITAG, PTINLT, GFTHI, PSTSI, TTTSI, XGTSI, PDTS1, PDTS2, JPHTS, JMNTR, MONTR,
             IERFTL);
}

void MBITAG(float GFTHO, float PSTSO, float TTTSO, float XGTSO, float& PDTS3, float& PDTS4,
            int JPHTS, const MonitorLevels& JMNTR, int MONTR, int& IERFTL) {
  fromHeader(kMBITAG, PTOUTL, GFTHO, PSTSO, TTTSO, XGTSO, PDTS3, PDTS4, JPHTS, JMNTR, MONTR,
             IERFTL);
}

void MFITAK(float GFTHO, float PSTSPO, float SHTSO, float& PDTS3, float& PDTS4, float& TTTSO,
            float& XGTSO, int JPHTS, const MonitorLevels& JMNTR, int MONTR, int& IERFTL) {
  fromTubeEnd(kMFITAK, PTOUTL, GFTHO, PSTSPO, SHTSO, PDTS3, PDTS4, TTTSO, XGTSO, JPHTS, JMNTR,
              MONTR, IERFTL);
}

void MBITAK(float GFTHI, float PSTSPI, float SHTSI, float& PDTS1, float& PDTS2, float& TTTSI,
            float& XGTSI, int JPHTS, const MonitorLevels& JMNTR, int MONTR, int& IERFTL) {
  fromTubeEnd(kMBITAK, PTINLT, GFTHI, PSTSPI, SHTSI, PDTS1, PDTS2, TTTSI, XGTSI, JPHTS, JMNTR,
              MONTR, IERFTL);
}

}  // namespace keld::engine
