#pragma once
// Nozzle steps of the marching schemes: the pressure changes of the tube-side
// stream across the inlet and the outlet nozzles and headers, from the
// properties of the state on the known side of the nozzle. MFITAG and MBITAG
// start from a given header state (pressure, temperature and quality), MFITAK
// and MBITAK from the enthalpy that the march reaches at the tube end, and
// also return the temperature and quality there (on the tube side of the
// nozzle, not in the header). The forward scheme runs MFITAG before the march
// and MFITAK after it; the backward scheme MBITAG and MBITAK.
//
// SI units: kg/s, Pa, K, J/kg. The phase code JPHTS (JPHTSQ) selects the
// properties: below 3 the liquid density and viscosity are evaluated, above 1
// the vapour ones; a property not evaluated is passed as 0.0. The drops are
// those of PTINLT (PDTS1 nozzles, PDTS2 header) and PTOUTL (PDTS3 header,
// PDTS4 nozzles). IERFTL is 2 on entry; a status of 1 from the nozzle routine
// is passed back. A failed property evaluation (PPTVAL or PPTINT), or a
// quality that needs a phase the phase code does not evaluate, stops the step
// with fatal message 4524 (the pressure as its value): IERFTL 1, the drops 0,
// and the nozzle routine is not called.
//
// Monitor output (through the monitor unit of /QDVICE/; MONTR is printed):
// the input trace "S/R <name> INPUT TRACE" at level 5 of JMNTR; when IERFTL
// is 2, "S/R <name> MONITOR OUTPUT" with the tube-end temperature and quality
// at level 16 (MFITAK, MBITAK), the drops at level 17 and the densities and
// viscosities at level 18.

#include "engine/common/farray.h"

namespace keld::engine {

// Monitor levels of /QMONTR/ (JMNTRQ).
using MonitorLevels = FArray<int, 24>;

// Inlet nozzle from the inlet header state (GFTHI, PSTSI, TTTSI, XGTSI).
void MFITAG(float GFTHI, float PSTSI, float TTTSI, float XGTSI, float& PDTS1, float& PDTS2,
            int JPHTS, const MonitorLevels& JMNTR, int MONTR, int& IERFTL);

// Outlet nozzle from the outlet header state (GFTHO, PSTSO, TTTSO, XGTSO).
void MBITAG(float GFTHO, float PSTSO, float TTTSO, float XGTSO, float& PDTS3, float& PDTS4,
            int JPHTS, const MonitorLevels& JMNTR, int MONTR, int& IERFTL);

// Outlet nozzle from the tube-end state at pressure PSTSPO and enthalpy
// SHTSO; TTTSO and XGTSO are those of the tube end at PSTSPO.
void MFITAK(float GFTHO, float PSTSPO, float SHTSO, float& PDTS3, float& PDTS4, float& TTTSO,
            float& XGTSO, int JPHTS, const MonitorLevels& JMNTR, int MONTR, int& IERFTL);

// Inlet nozzle from the state of the first tube step at pressure PSTSPI and
// enthalpy SHTSI; TTTSI and XGTSI are those of that state.
void MBITAK(float GFTHI, float PSTSPI, float SHTSI, float& PDTS1, float& PDTS2, float& TTTSI,
            float& XGTSI, int JPHTS, const MonitorLevels& JMNTR, int MONTR, int& IERFTL);

}  // namespace keld::engine
