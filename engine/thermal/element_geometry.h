#pragma once
// Element geometry of the fin group of a tube row: fills the element geometry
// record (/CXGEOM/ and /CXBUND/ of engine/common/correlation_blocks.h) from
// /QGTUBE/ and /QGBUND/, and gives the element's bare outside tube area.

namespace keld::engine {

// Perimeter of a non-circular outline of width a and height b: shape 1 an
// ellipse (Ramanujan's approximation pi (a + b)/2 (3 - sqrt(4 - h)), h =
// ((a - b)/(a + b))^2), any other a flat oval of two half circles and two
// flats, 2 (a - b) + pi b. 0 for an ellipse without axes.
float outlinePerimeter(float a, float b, int shape);

// Fin group (1..4) of tube row `row`: the group whose row band, by the last
// rows NFNLRQ(1..4), holds the row; 1 for rows in none of the bands 2-4.
int finGroupOfRow(int row);

// Element geometry of row KTURW: the fin group t, the outside surface per unit
// tube length (ARRTBQ(t) pi do), the element length ZDTUS (ZDTUSQ; in the
// design option an incoming value above 1E-5 stays) and the bare outside tube
// area ARTUS by the tube shape; ARTUSQ receives ARTUS.
void QGEOMS(int KTURW, float& ARTUS, float& surfacePerLength, int& finGroup, float& ZDTUS);

}  // namespace keld::engine
