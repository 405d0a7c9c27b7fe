#pragma once
// Wall, collar and fouling resistances of one element, referred to the bare
// outside tube area (m2 K/W), and the tube-side fouling resistance of the
// element's fouling option.

#include "engine/common/farray.h"
#include "engine/common/geometry_blocks.h"

namespace keld::engine {

// Tube-side fouling resistance of the element (m2 K/W, referred to the
// inside surface) from TABEVL at the fouling parameter of the option JTFSWQ
// of /QTFOUL/: 3 and 4 the velocity G / rho (liquid density for phase 0,
// vapour density for phase 1); 5 the tube-side temperature T; 6 and 8 the
// quality x; 7 the distance from the pass inlet to the middle of the step,
// ((KTSPS - 1) (|KTUSPO - KTUSPI| + 1) + s) ZDTUS with s = KTUSP - 0.5 when
// KTUSPI <= KTUSPO, else KTUSPI - (KTUSP - 0.5). Where the option or the phase
// (two-phase flow under options 3 and 4) sets no parameter, the previous
// element's `foulingParameter` stays; it is the caller's element state, set
// to 0 at the start of every rating.
//
// Messages: TABEVL's flag 1 raises 4001, 2 4002, 3 4003, 4 4004 (warnings,
// status 2), 11 4005 (fatal, status 1). A density of 0 or less where the
// velocity is needed, and a fouling layer (option 2) without a conductivity
// above 0, raise 4005 as well.
void QTSFLR(float G, float rhoV, float rhoL, float T, float x, float ZDTUS, int KTSPS, int KTUSP,
            int KTUSPI, int KTUSPO, float& resistance, int phase, float& foulingParameter,
            int& status);

// Resistances of the element in row KTURW of fin type t (m2 K/W, referred to
// the bare outside tube area): HRTFS the tube-side fouling (QTSFLR times
// the outer over the inner tube perimeter, do / di for circular tubes), HRXFS the X-side fouling of
// the row (HRAFCQ when above 1E-20, else DDAFRQ(KTURW) / CNAFMQ when CNAFMQ is above 1E-20, else 0;
// also stored in HRAFBQ(KTURW)), and HRWFS the sum of those two with the tube wall and the fin
// collar. The tube and fin conductivities CNEXMQ(1) and CNEXMQ(t + 1) of /QGTUBE/ are looked up
// once (MATPRP at the wall temperature Tw, K) when they are 1E-5 or less, and written back; bare
// tubes (JTPFNQ(t) = 8) need no fin conductivity. The collar of elliptical
// and flat-oval tubes is taken as thick as the fin root thickness
// DDFNRQ(t), as for circular tubes, where the difference of the diameters is
// twice that thickness.
//
// G, rhoV, rhoL, T, x, the phase code, ZDTUS, KTSPS, KTUSP, KTUSPI, KTUSPO
// and foulingParameter are those of QTSFLR, whose status passes on. A tube
// of fin type t whose diameters or perimeters are not above 0 raises message
// 3540 (fatal) and sets nothing.
void QWALLR(float G, float rhoV, float rhoL, float Tw, float T, float x, float ZDTUS, int t,
            int phase, int KTSPS, int KTURW, int KTUSP, int KTUSPI, int KTUSPO,
            FArray<float, Bounds{0, NTURWA}>& HRAFBQ, float& HRTFS, float& HRXFS, float& HRWFS,
            float& foulingParameter, int& status);

}  // namespace keld::engine
