#pragma once
// Heat-load set-up of the initial calculations: consistent tube-side inlet and
// outlet states (enthalpy, temperature, quality) from the stream's property
// tables, with given qualities and temperatures that contradict the tables
// reconciled; the direction check of the outlet against the inlet; the
// stream's heat load split into vapour, two-phase and liquid zones; the
// comparison with a specified duty; the flows through the inlet and outlet
// headers.
//
// Reads and writes /UTSINL/ and /UTSOUT/, QDTSIQ; property points through
// streamTableServices().PPTVAL (stream 1). A failed property evaluation
// stops the set-up with the fatal 3076: no state is formed from its values.

namespace keld::engine {

// Working values of IQLOAD, under the names its trace prints; reset by every
// call.
struct HeatLoadState {
  float SYSPR = 0.0f;   // mean tube-side pressure, Pa
  float TTTSBP = 0.0f;  // bubble point at PSTSIU, K
  float SHTSBP = 0.0f;
  float TTTSDP = 0.0f;  // dew point at PSTSIU, K
  float SHTSDP = 0.0f;
  float QDTST[3] = {0.0f, 0.0f, 0.0f};  // vapour, two-phase, liquid zone loads, W
  float QDTSI = 0.0f;                   // their sum, W
};

// The working values of the last IQLOAD call.
const HeatLoadState& heatLoadState();

// Fatal: 3033, 3034, 3068 (a given quality cannot be matched; stops after the
// trace), 3066 (outlet on the wrong side of the inlet), 3060, 3061 (frame
// condensers), 3076 (a failed property evaluation). Warnings 3044 to 3049,
// 3056, 3057, 3064, 3065, 3067.
void IQLOAD(int& status);

// The tube-side flows through the inlet and outlet headers GFTHIU, GFTHOU
// from the flow into the tubes GFTSIU (twice it at the header of an A- or
// V-frame that joins two sides): set with the heat load, and again whenever
// an option changes GFTSIU.
void setHeaderFlows();

}  // namespace keld::engine
