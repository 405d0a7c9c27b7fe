#pragma once
// Element geometry of the fin group of a tube row: fills the element geometry
// record (/CXGEOM/ and /CXBUND/ of engine/common/correlation_blocks.h) from
// /QGTUBE/ and /QGBUND/, and gives the element's bare outside tube area.

// The outline perimeter and the fin type of a row are the bundle geometry's
// (bundle_geometry.h).

namespace keld::engine {

// Element geometry of row KTURW: the fin group t, the outside surface per unit
// tube length (ARRTBQ(t) pi do), the element length ZDTUS (ZDTUSQ; in the
// design option an incoming value above 1E-5 stays) and the bare outside tube
// area ARTUS by the tube shape; ARTUSQ receives ARTUS. The bundle block gets
// the element length and the heated length of the tube in the pass.
void QGEOMS(int KTURW, float& ARTUS, float& surfacePerLength, int& finGroup, float& ZDTUS);

// The heated length that the design search gives the elements of the
// candidate it marches, m: one pass of the candidate (0 outside the search,
// where the elements take the tube's effective length).
float& candidateHeatedLength();

}  // namespace keld::engine
