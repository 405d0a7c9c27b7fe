#pragma once
// Common data blocks of the physical property package: the property table
// store (component data, stream data, per-level tables and the scratch records
// of the level being tabulated), the property input block /PPINDT/ with the
// line-305 fields beside it, and the package's file record.
//
// Every real is SI (K, N/m2, J/kg, kg/m3, J/kg K, N s/m2, W/m K, N/m,
// kg/kmol, m3/kmol). A real that is not set holds the unset marker 1E-20
// (tested with VALSET). Limits: 15 streams, 20 phase components, 25 pressure
// levels (a level is one stream data set), 26 points in a T-H-X curve and in
// the phase-equilibrium table of a level, 24 points in a liquid or vapour
// table and in a phase-equilibrium grid, 12 points in a component table.
//
// The blocks are written during the property phase of a case and read only
// afterwards; resetPropcalcBlocks() gives every field its start value.

#include <string>

#include "engine/common/farray.h"
#include "engine/common/fixed_text.h"

namespace keld::engine {

inline constexpr int kPpStreams = 15;
inline constexpr int kPpComponents = 20;
inline constexpr int kPpLevels = 25;
inline constexpr int kPpCurvePoints = 26;
inline constexpr int kPpTablePoints = 24;
inline constexpr int kPpComponentPoints = 12;

// Stream data sets and components of the property input block.
inline constexpr int kPpInputStreamSets = 25;
inline constexpr int kPpInputComponents = 20;
inline constexpr int kPpMixRows = 10;

// /PPCNTL/: package control words.
struct PPCNTL {
  // Words 1-7 of the output control record of the last driver call (printout
  // unit, second message unit, lines per page, line count, page number, run
  // number, units system), for routines that print after the driver returned.
  FArray<int, 7> ICTLC;

  void reset();
};

// /PPCMPD/: component data, c = phase component 1..20.
struct PPCMPD {
  FArray<float, 20, 20> KIJ;        // RKS binary interaction parameter of pair (i, j)
  FArray<float, 12, 9, 20> CMPTAB;  // T, sat. liquid density, cp, viscosity, conductivity,
                                    // surface tension, vapour pressure, latent heat, sat. vapour h
  FArray<float, 12, 5, 20> CIGTAB;  // T, ideal-gas h, ideal-gas cp, vapour viscosity, conductivity
  FArray<int, 20> NCTPTS;           // points in CMPTAB (0..12)
  FArray<int, 20> NCIPTS;           // points in CIGTAB (0..12)
  FArray<int, 20> KSIGCM;           // 1 = surface tension at a tabulated point
  FArray<float, 20> TCRIT;          // K
  FArray<float, 20> PCRIT;          // N/m2
  FArray<float, 20> VCRIT;          // m3/kmol (critical density kg/m3 as input)
  FArray<float, 20> TVPLOW;         // lower temperature of the vapour-pressure correlation
  FArray<float, 20> VPLNLO;         // ln of the vapour pressure at TVPLOW
  FArray<float, 20> OMEGA;          // acentric factor
  FArray<float, 20> VPCOFA;         // vapour-pressure coefficients (Wagner a..d, or Antoine
  FArray<float, 20> VPCOFB;         // A, B, C with VPCOFD of 1E15 or more)
  FArray<float, 20> VPCOFC;
  FArray<float, 20> VPCOFD;
  FArray<float, 20> MOLWT;  // kg/kmol
  FArray<int, 20> KVPSRC;   // 0 table only, 1 non-condensable, 2+ correlation
  FArray<int, 20> KCMSRC;   // 1/6 input, 2/-2 user databank, 3 NEL40, 4 PPDS, 7 DIPPR
  FArray<int, 20> KCCODE;   // databank code in its source
  FArray<int, 20> KCBOUT;   // 1 = write to the component user databank

  void reset();
};

// /PPBUDW/: bubble and dew results of the stream being tabulated.
struct PPBUDW {
  float PBDLST = 0.0f;      // pressure of the last solution, N/m2
  float TBUBL = 0.0f;       // bubble temperature, K
  float TBUBL2 = 0.0f;      // copy of the bubble temperature
  float TDEWP = 0.0f;       // dew temperature, K
  float VFFIX = 0.0f;       // vapour fraction at the first grid point for a special state
  FArray<float, 20> YBUBL;  // incipient vapour mole fractions at the bubble point
  FArray<float, 20> XDEWP;  // incipient liquid mole fractions at the dew point
  float DTBDLP = 0.0f;      // d(bubble T)/d ln P, K
  float DTDDLP = 0.0f;      // d(dew T)/d ln P, K
  int KBDSTA = 0;           // 0 normal, positive = single-phase state

  void reset();
};

// /PPGRID/: phase-equilibrium grid of the level being tabulated.
struct PPGRID {
  float PGRID = 0.0f;           // pressure of the level, N/m2
  FArray<float, 24> TGRID;      // grid temperatures, K
  FArray<float, 24> VFGRID;     // vapour fraction at each grid point
  FArray<float, 20, 24> XGRID;  // liquid mole fractions, by component number
  FArray<float, 20, 24> YGRID;  // vapour mole fractions
  int IBUBG = 0;                // grid index of the bubble point, 0 = not a grid point
  int IDEWG = 0;                // grid index of the dew point, 0 = not a grid point
  int NGRID = 0;                // number of grid points (2..24)

  void reset();
};

// /PPUTHX/: the user's T-H-X data of the level being tabulated.
struct PPUTHX {
  FArray<float, 24> THXUT;  // temperatures
  FArray<float, 24> THXUH;  // specific enthalpies
  FArray<float, 24> THXUX;  // vapour mass fractions
  int IBUBU = 0;            // index of the bubble point among them (0 = none)
  int IDEWU = 0;            // index of the dew point among them (0 = none)
  int NTHXU = 0;            // number of points

  void reset();
};

// /PPSTRD/: stream data, s = stream 1..15.
struct PPSTRD {
  FArray<float, 20, 15> WFEED;     // mass fractions by component number
  FArray<float, 20, 15> ZFEED;     // mole fractions by component number
  FArray<int, 20, 15> KCSLOT;      // component number of the stream's i-th component
  FArray<int, 20, 15> KCMPOS;      // input column of component c (0 not in the stream,
                                   // negative no amount); also its slot in the level tables
  FArray<int, 15> ICOMP1;          // first component number of the stream's range
  FArray<int, 15> ICOMPN;          // last component number of the stream's range
  FArray<int, 15> KNELOK;          // 1 = NEL40 mixing rules may be used
  FArray<int, 15> KPPDOK;          // 1 = all components are PPDS components
  FArray<float, 15> WMSTRM;        // mean molar mass, kg/kmol
  FArray<int, 6, 15> LEVRNG;       // first/last level of T-H-X curves, liquid, vapour tables
  FArray<int, 15> KSIGOK;          // 1 = surface tension available
  FArray<int, 15> ISUBFL;          // stream type code of the substitute-curve set-up
  FArray<int, 15> ISUBST;          // stream whose T-H-X curves serve the stream
  FArray<int, 15> ISORIG;          // for a substitute stream, the stream it was made from
  FArray<float, 15> MIXPAR;        // type parameter of the stream set-up, plus 1
  FArray<float, 4, 15, 2> MIXREF;  // inlet/outlet reference states: P, T, h, vapour fraction
  FArray<float, 15> PCSTRM;        // estimated critical pressure, N/m2
  FArray<float, 15> TCSTRM;        // estimated critical temperature, K
  int MIXCUR = 0;                  // two-part mixture stream being prepared
  FArray<int, 2, 15> MIXPRT;       // streams of the two parts (negative = databank part)
  FArray<int, 2, 15> MIXPHS;       // phase type of each part (0 liquid, 1 vapour, 2 two-phase)
  FArray<float, 15> MIXFRC;        // mass fraction of the second part

  void reset();
};

// A flowrate of the heat-load data (FLWHL) that differs from 1 kg/s by this
// much or more makes the enthalpy column of the level's T-H-X data a heat
// load: it is checked, printed and turned round as one, and divided by the
// flowrate. Closer to 1 the column is a specific enthalpy. Every test of the
// flowrate goes through isHeatLoadFlowrate.
inline constexpr float kHeatLoadFlowrateTolerance = 1.0e-4f;
inline bool isHeatLoadFlowrate(float flowrate) {
  const float off = flowrate - 1.0f;
  return off >= kHeatLoadFlowrateTolerance || off <= -kHeatLoadFlowrateTolerance;
}

// /PPLEVD/: pressure-level data, L = level 1..25.
struct PPLEVD {
  FArray<float, 25> PLEVEL;     // pressure of the level, N/m2
  FArray<int, 25> LEVSTR;       // stream of the level (0 = not in use)
  FArray<int, 25> KDSRC;        // data source: below 3 from input, 3 and above computed
  FArray<int, 25> KPHASE;       // 0 liquid only, 1 vapour only, 2 two-phase
  FArray<int, 25> KTHXCD;       // T-H-X code 1..5
  FArray<int, 25> KVLEMT;       // phase-equilibrium method
  FArray<int, 25> KMIXRL;       // mixing-rule code (4 = own rules forced)
  FArray<int, 4, 25> KOUTCD;    // output codes: input echo, tables, compositions, components
  FArray<float, 25> FLWHL;      // flowrate given with the level's properties
  FArray<float, 2, 25> TRANGE;  // lower and upper temperature limit of the tables, K
  FArray<int, 25> NCMPLV;       // number of components of the level
  FArray<int, 25> KSVLEV;       // 1 = write the level to the stream user databank
  FArray<int, 25> NLQPTS;       // points in the liquid table (0 = none)
  FArray<int, 25> NVPPTS;       // points in the vapour table (0 = none)
  FArray<int, 3, 25> IBUBDW;    // bubble index, dew index, number of T-H-X points
  FArray<int, 25> KTABST;       // 1 generated, 2 generated and matching the user's points
  FArray<int, 25> IPMODE;       // pressure mode of the T-H-X evaluation

  void reset();
};

// /PPTABS/: property tables per level.
struct PPTABS {
  FArray<float, 26, 3, 25> THXTAB;  // T-H-X curve: T, h, vapour mass fraction
  FArray<float, 26, 25> HLATPT;     // latent-heat estimate at each point, J/kg
  FArray<float, 26, 2, 25> THXSLP;  // dT/dh and d(vapour fraction)/dh at each point
  FArray<float, 2, 25> DTDLNP;      // d(bubble T), d(dew T) / d ln P
  FArray<float, 2, 25> DHDLNP;      // d(bubble h), d(dew h) / d ln P
  FArray<float, 24, 6, 25> LIQTAB;  // T, density, cp, viscosity, conductivity, surface tension
  FArray<float, 24, 5, 25> VAPTAB;  // T, density, cp, viscosity, conductivity
  FArray<float, 24, 2, 25> WMTAB;   // liquid and vapour molar mass at each table point

  void reset();
};

// /PPEQTB/: phase split at the points of each level's T-H-X curve.
struct PPEQTB {
  FArray<float, 25> PPHPT;           // pressure of the phase split
  FArray<float, 26, 25> TPHPT;       // temperature of point K
  FArray<float, 26, 25> HLIQPT;      // liquid-phase specific enthalpy
  FArray<float, 26, 25> HVAPPT;      // vapour-phase specific enthalpy
  FArray<float, 26, 25> VFPT;        // molar vapour fraction
  FArray<float, 26, 25> WMLPT;       // liquid molar mass
  FArray<float, 26, 25> WMVPT;       // vapour molar mass
  FArray<float, 20, 26, 25> XLIQPT;  // liquid mole fractions by component slot
  FArray<float, 20, 26, 25> YVAPPT;  // vapour mole fractions by component slot
  FArray<float, 6, 20, 25> CMPLEV;   // per slot: NEL40 code, M, Tc, Pc, -, diffusion volume
  FArray<int, 25> IBUBPT;            // index of the bubble point
  FArray<int, 25> IDEWPT;            // index of the dew point
  FArray<int, 25> NPHPT;             // points with a phase split
  FArray<int, 25> KBUBX;             // 0 grid point, 1 extra first point, 2 extrapolated
  FArray<int, 25> KDEWX;             // 0 grid point, 1 extra last point, 2 extrapolated
  FArray<int, 25> KXYBAS;            // basis code of the input phase compositions
  FArray<int, 25> KLSRC1;            // source of the phase enthalpies (0 none, 1 input, 2 calc.)
  FArray<int, 25> KLSRC2;            // source of the phase molar masses
  FArray<int, 25> KLSRC3;            // source of the phase compositions
  FArray<int, 25> KLSRC4;            // fourth source flag of the two-phase input
  FArray<int, 25> NCMPPT;            // number of component slots of the split

  void reset();
};

// /PPDIFF/: mass-transfer data of two-phase levels.
struct PPDIFF {
  FArray<float, 25> DIFREF;     // vapour diffusion coefficient at TDFREF, m2/s
  FArray<float, 25> TDFREF;     // reference temperature, K
  FArray<float, 26, 25> DIFEQ;  // heat-to-mass-transfer analogy factor, kg K/J
  FArray<float, 25> XINC;       // mole fraction of the incondensable part
  FArray<float, 2, 25> DIFVOL;  // diffusion volumes: incondensable, condensable
  FArray<float, 2, 25> WMPSC;   // molar masses: incondensable, condensable
  FArray<int, 25> KMWEST;       // mass-transfer method
  FArray<int, 25> KSTRTY;       // stream type of the level

  void reset();
};

// /PPTERR/: deviation tables.
struct PPTERR {
  FArray<float, 26, 25> ERRT;    // (1, L) overall error of T from h, K; (i, L) per interval
  FArray<float, 26, 25> ERRX;    // the same for the vapour fraction
  FArray<float, 26, 25> PCTEMP;  // pseudo-critical liquid temperature (10000 = none)

  void reset();
};

// /PPINDT/: the property lines of a case as read (stream sets 1..25,
// components 1..20). Rows are six-value rows; the first index runs fastest.
struct PPINDT {
  FArray<std::string, 25> SNAMEL;       // long name of each stream set, 40 characters
  FArray<std::string, 20> CNAMEA;       // name of each component, 20 characters
  FArray<std::string, 20> CNAMEB;       // second name of each component, 20 characters
  FArray<std::string, 25> SNAMES;       // name of each stream set, 20 characters
  FArray<std::string, 25> SNAMEB;       // second name of each stream set, 20 characters
  FArray<float, 6, 54, 20> CINDAT;      // component data rows 1-54
  FArray<float, 6, 75, 25> SINDAT;      // stream data rows 1-75
  FArray<float, 6, 10> CMIXDT;          // rows of line 441 in the order read
  int NCMPIN = 0;                       // components read (0-20)
  int NSTRIN = 0;                       // stream sets read (0-25)
  int NMIXIN = 0;                       // 441 rows read (0-10)
  FArray<int, 10> MIXCMP;               // component of each 441 row
  FArray<int, 20> CUNSYS;               // units system of each component's data
  FArray<int, 25> SUNSYS;               // units system of each stream set's data
  FArray<int, 20> CNUMFM;               // 1 numbered form of the table lines, 0 sequential
  FArray<int, 25> SNUMFM;               // 1 numbered form, 0 sequential
  int KINBLK = 0;                       // 0 stream block, 1 component block; change mode:
                                        // minus the selected stream set, or the component
  FArray<int, 4> NGRPLN;                // sub-line counters of groups 1-3 and count of 402 lines
  FArray<float, 24, 6, 25> SPHTAB;      // column 1 from line 306, columns 2-6 from lines 324-328
  FArray<float, 6, 11, 25> SXTDAT;      // rows of lines 341-347
  FArray<float, 6, 20, 25> SPHCID;      // rows of line 350
  FArray<float, 2, 20, 24, 25> SPHFRC;  // (half, position, point, set): 351-370, 371-390
  FArray<int, 25> NPHCIN;               // number of 350 lines read
  // The stream sets and components (from the first) whose input arrays above
  // may hold values besides those counted by NSTRIN and NCMPIN: a writer
  // beyond the counts raises them. The line reader's clearing of a new case
  // clears the sets and components so covered and the counted ones alone;
  // reset() leaves every set clear.
  int filledStreamSets = 0;
  int filledComponents = 0;

  void reset();
};

// Line-305 data of each stream set (level), beside the level data: the six
// values of line 305, its flag (0 none, 1 given with one exponent, 2 exponent
// varying with temperature), and the power law set up from it by the stream
// data check: the reference value and the exponent at the first and the last
// temperature of the level's liquid table.
struct Line305Data {
  FArray<float, 6, 25> S305DT;
  FArray<int, 25> S305FL;
  FArray<float, 25> PLXREF;
  FArray<float, 2, 25> PLXEXP;

  void reset();
};

// Two words of the store that the printouts read beside the blocks above:
// per component the critical-volume switch (above 0.1 once VCRIT holds the
// critical molar volume rather than the critical density as input), and per
// stream the status of its molecular weight WMSTRM (0 estimated, 1 input,
// 2 calculated).
struct PropertySetData {
  FArray<float, 20> VCSWCH;
  FArray<int, 15> KMWSTS;

  void reset();
};

// Fixed unit numbers of the package's files.
inline constexpr int kUnitPROPFI = 31;  // property results file
inline constexpr int kUnitPROPAD = 32;  // scratch pad
inline constexpr int kUnitSBANKI = 33;  // stream bank input
inline constexpr int kUnitCBANKI = 34;  // component bank input
inline constexpr int kUnitSBANKO = 35;  // stream bank output
inline constexpr int kUnitCBANKO = 36;  // component bank output
inline constexpr int kFirstBankUnit = 33;
inline constexpr int kLastBankUnit = 39;

// Format codes of property lines.
inline constexpr int kFreeLineFormat = 72;  // free format up to column 72
inline constexpr int kFixedLineFormat = 2;  // fixed ten-column fields

// The package's file record: the current bank units (stream in, component
// in, stream out, component out; 0 when not open), the format of property
// lines, and the databank link words.
struct PackageFiles {
  FArray<int, 4> bankUnits;
  int lineFormat = kFreeLineFormat;
  int nel40Linked = 1;      // the forty-component databank is present
  int ppdsOption = 0;       // 0 PPDS data not available; 2 also widens the VLE methods
  int ppdsCodeLimit = 911;  // highest PPDS component code accepted
  int extBankOpen = 0;      // 1 once the external databank was opened
  int extBankCode = 0;      // 1351 together with the open flag

  void reset();
};

extern PPCNTL ppcntl;
extern PPCMPD ppcmpd;
extern PPBUDW ppbudw;
extern PPGRID ppgrid;
extern PPUTHX pputhx;
extern PPSTRD ppstrd;
extern PPLEVD pplevd;
extern PPTABS pptabs;
extern PPEQTB ppeqtb;
extern PPDIFF ppdiff;
extern PPTERR ppterr;
extern PPINDT ppindt;
extern Line305Data line305;
extern PropertySetData propertySetData;
extern PackageFiles packageFiles;

// Gives every block of the property package its start value.
void resetPropcalcBlocks();

}  // namespace keld::engine
