#pragma once
// Dehumidification of humid air on the outside surface of one element: the
// outer iteration QXDHUM, which balances the transfer rates against the X-side
// stream's own enthalpy and moisture balances over the element, and the coil
// calculation QXCOLH (condensate film, mass transfer by the Lewis-number
// analogy, wet fin efficiency), which iterates on the film-surface temperature.
//
// SI units: K, Pa, W/(m2 K), W/m2 and kg/(m2 s). Coefficients and fluxes are
// referred to the bare outside tube area (pi do per unit length) unless a
// quantity is said to be per unit of actual outside surface. Humidity is the
// humidity ratio W (kg vapour per kg dry air) or the vapour mole fraction
// y = W / (W + 0.621547).
//
// Neither routine allocates; both keep their working values on the stack.
// QXDHUM changes the fin height and thickness of /CXGEOM/ for the two fin
// calls and puts them back before it returns.

namespace keld::engine {

// What dehumidification carries from one element to the next, reset at the
// start of every rating: the fin height hf and the corrected fin height hc of
// the last high-fin or plate-fin element. Stud elements (fin types 11 to 15)
// have no fin height of their own and use these (0 before any such element,
// which makes the coil take its plain-tube film correlation with eta = 1).
struct DehumidificationState {
  float finHeight = 0.0f;           // hf, m
  float correctedFinHeight = 0.0f;  // hc = (r2 - r1)(1 + 0.35 ln(r2/r1)), m

  void reset() { *this = DehumidificationState{}; }
};

// Inputs of QXDHUM (the element geometry, the stream state and the dry
// coefficients that QACALC has found).
struct DehumidificationInput {
  float ACBNS = 0.0f;   // free-flow area of the element's fin type
  float ARRTFB = 0.0f;  // total outside surface per unit of bare tube surface
  float ARTUS = 0.0f;   // bare outside tube area of the element, m2
  float ARFN1 = 0.0f;   // fin surface per unit tube length, m2/m
  float AROV1 = 0.0f;   // total outside surface per unit tube length, m2/m
  float CNFNM = 0.0f;   // thermal conductivity of the fin material, W/(m K)
  float DIFNT = 0.0f;   // fin tip diameter (plate fins: the equivalent fin diameter)
  float DITUE = 0.0f;   // tube outside diameter do
  float ZDFNT = 0.0f;   // fin thickness
  float GXARS = 0.0f;   // X-side mass flux of the element, kg/(m2 s)
  // Conductance from the outside surface to the tube-side fluid (tube-side
  // coefficient, wall and fouling), 1/(1/HUARB - 1/HTARB) as QACALC forms it.
  // Not the tube-side film coefficient HTTSB of the element.
  float HUSTSB = 0.0f;
  float HTARXF = 0.0f;  // multiplier of the X-side coefficient HTARXQ(t), used when JHIXS = 5
  float HTARUD = 0.0f;  // X-side coefficient from the user's performance data
  float PSARL = 0.0f;   // X-side pressure, Pa
  float YDTUP = 0.0f;   // transverse tube pitch
  float TTTSL = 0.0f;   // tube-side bulk temperature, K
  float ZDTUS = 0.0f;   // element length
  int NTURM = 0;        // maximum tubes per row NTURMQ
  int NTURW = 0;        // number of rows NTURWQ
  float GHARL = 0.0f;   // X-side humidity ratio
  float TTARL = 0.0f;   // X-side bulk temperature, K
  int JHIXS = 0;        // form of the user's X-side performance data JHIXSQ(t)
  int JITMX = 0;        // 1 on the caller's final pass
  int JTPFN = 0;  // fin type JTPFNQ(t): 1-6, 9 high fins, 7 plate, 8 plain, 10 low, 11-15 studs
  int ILAYT = 0;  // tube layout code of the element geometry record
  int KTURW = 0;  // row number
};

// Results of QXDHUM. HTARBV and HUARB are in/out: the caller's X-side and
// overall coefficients, replaced by those of the wet element when moisture
// condenses and kept otherwise.
struct DehumidificationResult {
  float GXALL = 0.0f;   // condensation flux, kg/(m2 s) (0 on a dry element)
  float HTARBV = 0.0f;  // in/out X-side coefficient (wet: of the wet surface, film included)
  float HTALB = 0.0f;   // condensate film coefficient (0 on a dry element)
  float HTAGB = 0.0f;   // dry X-side coefficient referred to the bare tube area
  float HTARU = 0.0f;   // dry X-side coefficient per unit of actual outside surface
  float HUARB = 0.0f;   // in/out overall coefficient
  float QFARLT = 0.0f;  // latent heat flux, W/m2 (0 on a dry element)
  float QFARSN = 0.0f;  // sensible heat flux, W/m2
  float TTAL = 0.0f;    // film-surface temperature of a wet element, K
  float TTARD = 0.0f;   // dew point of the X-side air, K
};

// Decides whether moisture condenses on the element and, when it does, finds
// the condensation rate, the sensible and latent fluxes, the film-surface
// temperature and the wet coefficients:
//   1. no condensation when TTARL - 0.01 <= TTTSL or GHARL < 400 / PSARL
//      (GXALL = HTALB = QFARLT = 0, nothing else computed);
//   2. the dry X-side coefficient by fin type (CXSF05 plain tubes; CXSF03,
//      CXSF02 and CXSF01 finned; low fins stop with 4020), with the user's
//      multiplier (JHIXS = 5) or coefficient (JHIXS 2 to 4, and above 5);
//   3. a surface at or above the dew point stays dry;
//   4. otherwise an iteration of at most 20 passes (4018 on the 20th) on the
//      outlet temperature and mole fraction, calling QXCOLH on every pass,
//      until the rates match the enthalpy and moisture balances.
// A film surface below 0 C in QXCOLH (4021, recorded) makes the element dry
// with status 2. status: 2, or 1 after a fatal message (4020, 4019 from the
// coil, 4034 unusable element data, 4035 unusable humid-air properties); the
// outputs are then not to be used. Writes the monitor blocks of levels 9, 10
// and 21 of JMNTRQ.
void QXDHUM(const DehumidificationInput& in, DehumidificationResult& out,
            DehumidificationState& state, int& status);

// Inputs of QXCOLH: the element, the humid air and the condensation flux that
// QXDHUM assumes for the film.
struct CoilInput {
  float ARRTFB = 0.0f;              // total outside surface per unit of bare tube surface
  float ARFN1 = 0.0f;               // fin surface per unit tube length
  float AROV1 = 0.0f;               // total outside surface per unit tube length
  float CNFNM = 0.0f;               // fin conductivity, W/(m K)
  float DITUE = 0.0f;               // tube outside diameter
  float correctedFinHeight = 0.0f;  // hc
  float ZDFNT = 0.0f;               // fin thickness
  float GHARL = 0.0f;               // humidity ratio
  float GXARV = 0.0f;               // condensation flux assumed for the film, kg/(m2 s)
  float finHeight = 0.0f;           // hf (1E-5 or less: plain tube)
  float HTARU = 0.0f;               // dry X-side coefficient per unit of actual outside surface
  float HUSTSB = 0.0f;              // conductance from the outside surface to the tube-side fluid
  float ORARL = 0.0f;               // vapour mole fraction of the air
  float PSARL = 0.0f;               // pressure, Pa
  int NTURM = 0;                    // maximum tubes per row
  float TTARL = 0.0f;               // air temperature, K
  float TTTSL = 0.0f;               // tube-side temperature, K
  int method = 1;                   // 1 the wet-fin method (the only one)
  int JITMX = 0;                    // 1 on the caller's final pass
};

// Results of QXCOLH.
struct CoilResult {
  float GXALL = 0.0f;       // condensation flux, kg/(m2 s)
  float latentHeat = 0.0f;  // latent heat of condensation at the film surface, J/kg
  float HTARBV = 0.0f;      // X-side coefficient of the wet surface, film included
  float HTALB = 0.0f;       // condensate film coefficient
  float HUARB = 0.0f;       // overall coefficient of the wet element
  float QFAROV = 0.0f;      // total heat flux, W/m2
  float QFARSN = 0.0f;      // sensible heat flux, W/m2
  float TTAL = 0.0f;        // film-surface temperature, K
  int failure = 2;          // 1 when the film surface would lie below 0 C, else 2
};

// The coil calculation: condensate film coefficient (finned or plain-tube
// film correlation), mass-transfer coefficient from the dry coefficient by
// the Lewis-number analogy, and an iteration of at most 21 passes (4017 on
// the 20th) on the film-surface temperature TTAL that balances the heat
// arriving at the film (sensible with the Ackermann factor plus latent) with
// the heat leaving it to the tube-side fluid. Results are written only when
// the call completes: a film surface below 0 C records 4021 with TTAL,
// sets failure = 1 and leaves status 2; equal air and surface temperatures
// in the wet-fin calculation stop with 4019; unusable humid-air or condensate
// properties stop with 4035.
void QXCOLH(const CoilInput& in, CoilResult& out, int& status);

}  // namespace keld::engine
