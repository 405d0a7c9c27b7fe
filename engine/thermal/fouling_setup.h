#pragma once
// X-side fouling and radiation set-up of the initial calculations, and the
// humidity trace that ends them.

#include "engine/common/farray.h"
#include "engine/common/geometry_blocks.h"

namespace keld::engine {

// Per-row array of the fouled dimensions, rows 0..NTURWA.
using RowArray = FArray<float, Bounds{0, NTURWA}>;

// Spreads the X-side fouling layer over the tube rows and derives, row by row
// (r = 0..NTURWQ, row 0 a copy of row 1 with fin type 1), the fouled tube, fin
// root and fin tip dimensions and the fouled fin thickness and spacing (m).
// Profile: rows 1..NAFR1Q carry DDAF1Q, the thickness then changes linearly to
// DDAF2Q at row NAFR2Q and stays there; NAFR1Q = 0 becomes NTURWQ (every row
// DDAF1Q). A row's fin type is the first of 4, 3, 2 whose band of rows of
// NFNLRQ holds it, else 1. Circular tubes (JSHTUQ = 0) get DIAFEQ, DIAFRQ and
// DIAFTQ, oval and flat tubes DIAFMQ, DIAFNQ, DDTFRQ, DIATMQ and DIATNQ; fin
// families without a fin root and tip or without fin spacing keep those rows
// unwritten. Fatal, ending the loop: 3022 when the fouled tubes reach the
// transverse or diagonal pitch, 3023 when the fouled fin tips exceed it, 3024
// when the fouled fin spacing is 1E-5 m or less. Warning 3077 when NAFR2Q is
// given (not 0) but not after NAFR1Q < NTURWQ: the rows after NAFR1Q carry
// DDAF2Q (as they do without a NAFR2Q). Row numbers beyond NTURWQ only shape
// the profile: rows above NTURWQ (at most NTURWA) are never written. Monitor output on MONTRQ when
// JMNTR7 is 1 (the inputs too when JMNTR6 is 1).
void IFOULX(float DDAF1Q, float DDAF2Q, const FArray<float, 4>& DDFNRQ, float DDTUPQ,
            const FArray<float, 4>& DIFNRQ, const FArray<float, 4>& DIFNTQ,
            const FArray<float, 4>& DITUEQ, const FArray<float, 4>& DMFNDQ,
            const FArray<float, 4>& DMTUEQ, const FArray<float, 4>& DNFNDQ,
            const FArray<float, 4>& DNTUEQ, int& NAFR1Q, int NAFR2Q,
            const FArray<int, Bounds{0, 4}>& NFNLRQ, int NTURWQ, float XDTUPQ, float YDTUPQ,
            const FArray<float, 4>& ZDFNSQ, const FArray<float, 4>& ZDFNTQ, RowArray& DDAFRQ,
            RowArray& DDTFRQ, RowArray& DIAFEQ, RowArray& DIAFMQ, RowArray& DIAFNQ,
            RowArray& DIAFRQ, RowArray& DIAFTQ, RowArray& DIATMQ, RowArray& DIATNQ,
            RowArray& ZDAFSQ, RowArray& ZDAFTQ, int JMNTR7, int JMNTR6, int JSHTUQ,
            const FArray<int, 4>& JTPFNQ, int MONTRQ, int& status);

// X-side radiation set-up: with radiation on (JSWXRQ = 1 of /QCNTRL/) it is
// switched off (JSWXRQ = 2) with warning 3043 for a gas of stream type 3 at
// TTARIU <= 673.15 K, 3041 for dry or humid air, 3042 for a gas above 673.15 K
// without water or carbon dioxide. Otherwise stores the water and carbon
// dioxide mole fractions of the X-side stream (stream 2 of the property
// package) in FNWARQ and FNCARQ of xsideRadiation (both 0 for air).
void IRADXS();

// Humidity trace of the initial calculations on MONTRQ: the humidity input
// and the inlet and outlet states when JMNTRQ(6) is 1, the inlet and outlet
// humidity ratios and the status word when JMNTRQ(10) is 1. Changes nothing.
void IDHMID(int& status);

}  // namespace keld::engine
