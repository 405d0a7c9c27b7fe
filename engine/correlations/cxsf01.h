#pragma once
// Fin efficiency and the X-side coefficient referred to a plain tube: the
// efficiency of a straight fin (CXSF02), the efficiency of solid or serrated
// fins for the third X-side method (CXSF06), and the coefficient of a finned
// surface referred to the plain surface pi d per unit length with a lower
// limit (CXSF01). The fin data come from /CXGEOM/ (and /CXIFIN/).

namespace keld::engine {

// Efficiency eta of a straight fin of the fin height and thickness of
// /CXGEOM/ (of /CXIFIN/ when internal fins are flagged) for the coefficient h
// on the fin and the fin conductivity k: tanh(m H)/(m H) with
// (m H)^2 = 2 h H^2 / (t k). A fin thickness of 1E-12 or less (plain tubes)
// takes (m H)^2 = 0.001; a fin without a positive conductivity conducts
// nothing (eta = 0); no coefficient or no fin height gives eta = 1.
void CXSF02(float h, float k, float& eta);

// Efficiency eta of the fins for the third X-side method: `height` the fin
// height, `width` the segment width of serrated fins (type 10), any other
// type solid annular fins with the correction for the ratio of fin tip to
// root diameter of /CXGEOM/. The fin thickness is that of /CXGEOM/.
void CXSF06(float h, float k, float height, float width, int type, float& eta);

// The coefficient hb referred to the plain surface pi d per unit length of
// the finned surface with coefficient h and fin efficiency eta (bare and fin
// area of /CXGEOM/), at least hmin: a result below hmin is replaced by it and
// raises package message 21.
void CXSF01(float h, float eta, float d, float hmin, float& hb);

}  // namespace keld::engine
