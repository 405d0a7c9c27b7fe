#pragma once
// The last two steps of the final calculations: the monitor dump of the
// written-result blocks (UCWOUT) and the weight estimate of a bundle and the
// unit (UWCALC), which fills /WEIGHT/.

namespace keld::engine {

// Writes /WGFTSX/, /WHUNIT/ (without HTFACW and HTFRCW), the nineteen fan and
// noise values of /WNOISE/ and /WSTPRP/ (without the hydraulic-diameter
// Reynolds numbers RETHGW, RETHLW and REXHGW) to the monitor unit MONTRQ,
// under "SUBROUTINE UCWOUT TRACE": each block's title, then its values in
// storage order under lines of right-aligned labels, seven to a line (six for
// /WSTPRP/). Writes nothing when monitor level 20 is off or the monitor unit
// is not open; changes nothing.
void UCWOUT();

// Weight of one bundle from its geometry and materials, and of the unit,
// empty and full of water, into /WEIGHT/ (kg): headers by header type,
// nozzles with their flanges, tubes, fins by fin type, U-bends, side frames
// and tube supports. The design pressure and temperature that set the plate
// thicknesses and the flange rating come from the tube-side inlet and outlet
// states. Densities GDEXMQ(1:6) of /QGTUBE/ that the input leaves at 1E-5 or
// less are filled from the material table first.
//
// Guards (warnings; the case goes on): without tubes or tube rows the bundle
// has no tube dimensions to weigh and every weight is 0 (5009); a nozzle set
// with nozzles but no bore weighs 0 (5010, with the bore and the nozzle
// count).
void UWCALC();

}  // namespace keld::engine
