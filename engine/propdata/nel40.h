#pragma once
// The forty-component pure-component databank ("NEL40 PHYSICAL PROPERTY
// DATABASE"): property requests for one component or a mixture of up to twenty
// of its components, answered from constant records that are part of the
// engine. Units K, Pa, kg, kmol, J; results not computed hold -1E20 with
// status -1.

#include <span>
#include <string>

#include "engine/common/farray.h"

namespace keld::engine {

using NelConstants = FArray<float, 8>;  // M, Tc, pc, rho_c, omega, Tm, Tb, psat(Tm)
using NelValues = FArray<float, 11>;    // one entry per property (see NLPROP)
using NelStatuses = FArray<int, 11>;

// Identification of the databank: version 1.44, status letter blank, id
// "NEL40 ", banner of 60 characters.
void NPKGID(float& version, std::string& statusLetter, std::string& id, std::string& banner);

// The databank's only entry. Options: 1 constants only, 2 liquid at T, 3 vapour
// at T and p, 4 both saturated phases at T, 5 both at p, 6 the phase of (T, p),
// 7 ideal gas at T and 101325 Pa (4 to 7 for one component). Names are returned
// as 20 characters. Request status 0, or a code of the checks (2, 201..305),
// of the corresponding-states model or of the property driver (101..109).
void NELPRP(int option, int method, float t, float p, int nc, std::span<const int> numbers,
            std::span<const float> fractions, int& phase, std::span<std::string> names,
            std::span<int> polar, NelConstants& constants, NelValues& liqValues,
            NelValues& vapValues, NelValues& liqTemps, NelValues& liqPress, NelValues& vapTemps,
            NelValues& vapPress, NelStatuses& liqStatus, NelStatuses& vapStatus, int& status);

// Checks and set-up of a loaded request.
void NLCHEK(int option, float t, float p, int nc, std::span<const int> numbers,
            std::span<const float> fractions, float& tEval, float& pEval, NelConstants& constants,
            int& phase, int& status);
void NLSETP(int option, float t, float p, float& tEval, float& pEval, NelConstants& constants,
            int& phase, int& status);
void NLSETM(int option, int nc, float t, float p, std::span<const float> fractions,
            NelConstants& constants, int& status);
// Model selector: method 0..2, case 0..5, else status 2.
void NLMODL(int method, int kase, int nc, int slot, float t, float p, float& r1, float& r2,
            float& r3, float& r4, int& status);

// Working set: clear, load the records of a validated list, mass fractions.
void NLINIT(float& tEval, float& pEval, int& phase, NelConstants& constants, NelValues& vapValues,
            NelValues& vapTemps, NelValues& vapPress, NelStatuses& vapStatus, NelValues& liqValues,
            NelValues& liqTemps, NelValues& liqPress, NelStatuses& liqStatus);
void NLLOAD(int nc, std::span<const int> numbers);
void NLMASF(int nc);

// Property driver: fills the vapour and liquid records at the evaluation state.
// Entries: 1 density kg/m3, 2 cp J/(kg K), 3 enthalpy J/kg, 4 entropy
// J/(kg K), 5 viscosity Pa s, 6 conductivity W/(m K), 7 surface tension N/m,
// 8 enthalpy and 9 entropy of vaporisation, 10 saturation pressure Pa,
// 11 saturation temperature K.
void NLPROP(int nc, float t, float p, const NelConstants& constants, NelValues& vapValues,
            NelValues& vapTemps, NelValues& vapPress, NelStatuses& vapStatus, NelValues& liqValues,
            NelValues& liqTemps, NelValues& liqPress, NelStatuses& liqStatus, int& status);

// Densities, kmol/m3.
void NLDENS(int nc, float t, float tr, float& rhoVap, float& rhoLiq, int& vapStatus,
            int& liqStatus);
void NLDVAP(int slot, float& rho, int& status);
void NLDVMX(float& rho, int& status);
float NLDLIQ(int slot, float tr, float t);
float NLDLMX(int nc);

// Isobaric heat capacities, J/(kmol K).
void NLCPDR(int nc, float t, float tr, float& cpVap, float& cpLiq, int& status, int& status2);
float NLCPIG(int slot, float t);
float NLCPLQ(int slot, float tr);
float NLCPGM(int nc, float t);
float NLCPLM(int nc);

// Enthalpies J/kmol and entropies J/(kmol K); ideal gas 0 at 298.15 K.
void NLENTH(int nc, float t, float tr, float& hVap, float& hLiq, float& dhVap, float& sVap,
            float& sLiq, float& dsVap, int& vapStatus, int& liqStatus);
void NLIDGS(int slot, float t, float& h, float& s);
void NLHSVP(int slot, float t, float& h, float& s, int& status);
void NLHVAP(int slot, float t, float tr, float& dh, float& ds);
void NLHSMX(int nc, float t, float& h, float& s, int& status);
void NLHSLM(int nc, float& h, float& s, int& status);

// Viscosities, Pa s.
void NLVISC(int nc, float t, float tr, float& muVap, float& muLiq, int& status, int& status2);
float NLVGAS(int slot, float t, float tr);
float NLVLIQ(int slot, float t);
float NLVGMX(int nc, float t);
float NLVLMX(int nc, float t);
float NLVDNS(int slot, float t, float rhoR);
float NLVGIJ(int i, int j, float t, float xi, float xj);

// Thermal conductivities, W/(m K).
void NLCOND(int nc, float t, float tr, float& kVap, float& kLiq, int& vapStatus, int& liqStatus);
float NLKGAS(int slot, float t, float tr);
float NLKGMX(int nc, float t);
float NLKDEN(int slot, float t, float rhoR);
float NLKLIQ(int slot, float tr);
float NLKLMX(int nc);

// Surface tension, N/m.
void NLSURF(int nc, float tr, float& sigma, int& status);
float NLSTEN(int slot, float tr);
float NLSTMX(int nc);

// Vapour pressure (Pa) and its slope (Pa/K, when derivFlag <= 0); saturation
// temperature at p (status 0 or 218).
void NLPSAT(int slot, int derivFlag, float t, float tr, float& p, float& dpdt);
// The vapour-pressure form of the slot's record alone, without the steam-table
// values of water (which hold for the request's state only).
void vapourPressureForm(int slot, int derivFlag, float t, float tr, float& p, float& dpdt);
void NLTSAT(int slot, float p, float pr, float& t, int& status);

}  // namespace keld::engine
