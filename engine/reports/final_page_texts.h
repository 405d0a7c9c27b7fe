#pragma once
// Texts of the result pages besides their numbers: the final-page translation
// table of 23 coded options and the case counts (WRTINT, once per case), and
// the unit labels and factors of the 22 quantities of a units pass (WRTPRP,
// once per pass). Both belong to the output working set of the output phase.

#include <string>

#include "engine/common/farray.h"

namespace keld::engine {

inline constexpr int kFinalPageTexts = 23;
inline constexpr int kPassQuantities = 22;

// Final-page translation table: FPTEXT(i) the 45-character text of the option
// of entry i, LFPTXT(i) the position of its last non-blank character (1 for a
// blank text).
struct FinalPageTexts {
  FArray<std::string, kFinalPageTexts> FPTEXT;
  FArray<int, kFinalPageTexts> LFPTXT;
};

// Case counts that the pages print, copied from the geometry blocks and the
// representative tube groups. NFNLR(0) is not set.
struct CaseCounts {
  int JANBN = 0;  // always 3
  int JSHFA = 0;
  int JTPBN = 0;
  int JTPBT = 0;
  int JTPFA = 0;
  int NBNBY = 0;
  int NBYUN = 0;
  int NFABY = 0;
  FArray<int, Bounds{0, 4}> NFNLR;
  int NNZIN = 0;
  int NNZOT = 0;
  int NTSPS = 0;
  int NTUBN = 0;
  int NTUGMQ = 0;  // X-side groups across a row
  int NTUGS = 0;   // largest number of groups in one pass
  int NTUGT = 0;   // representative tube groups
  int NTURM = 0;
  int NTURW = 0;
};

// Unit labels and factors of one units pass, by quantity index i = 1..22
// (area, small length, length, mass flow, temperature, pressure, pressure
// difference, velocity, density, viscosity, specific heat, thermal
// conductivity, surface tension, heat load, latent heat, heat-transfer
// coefficient, fin frequency, volume flow, rotational speed, X-side pressure
// drop, power, mass): CHDTU(i) the 25-character label, LCHDTU(i) its length,
// DTGNV(i) the factor that turns an internal value into the pass's units (for
// temperature the factor of a difference; the offset of an absolute
// temperature is the caller's).
struct UnitLabels {
  FArray<std::string, kPassQuantities> CHDTU;
  FArray<int, kPassQuantities> LCHDTU;
  FArray<float, kPassQuantities> DTGNV;
};

// Quantity code of the unit tables of quantity index i (1..22).
int passQuantityCode(int i);

// Fills the translation table and the case counts from the data blocks; the
// monitor printout when JMNTRQ(24) is 1. A code outside its table is recorded
// as message 5502 by OPTTXT and gives the table's code-0 text.
void WRTINT(FinalPageTexts& texts, CaseCounts& counts);

// Fills the labels and factors of units system KUNOP (1 S.I., 2 British, 3
// Metric); the monitor printout when JMNTRQ(24) is 1.
void WRTPRP(UnitLabels& units, int KUNOP);

}  // namespace keld::engine
