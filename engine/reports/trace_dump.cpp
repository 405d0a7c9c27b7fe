/*
 * Writes a diagnostic trace of the program's global blocks, or of its input arrays, to the output
 * unit held in qdvice.MONTRQ. DTWOUT prints a title and then, by its selector, either runs the
 * dump functions listed in one table or prints the ten arrays it was handed. A dump function pairs
 * fixed layouts with values read from its global at the moment of the call, and hands array
 * sections to the shared array printers. Several printed lengths come from counts in qgbund and
 * tubeGroups, so those must already hold the case when the trace is made.
 */
#include "engine/reports/trace_dump.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "engine/common/array_printers.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/format.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"

namespace keld::engine {

namespace {

// Declared sizes of the arrays whose printed length is a count of the case.
constexpr int kWallWords = 1700;      // TTTUWW: NTUGSA x 2/3
// Ten times kWallWords, which matches the factor 10 in the count that dumpWTTTUX forms for this
// array. There it serves both as the cap on the words viewed and as the declared end given to the
// printer, so the two uses have to stay equal.
constexpr int kExtremeWords = 17000;  // TTTUXW: NTUGSA x 20/3

// A product of counts, as an array bound: clamped to the range of an integer,
// so a bound beyond every array stays beyond it. Formed in double, which
// holds the product of three integers closely enough for that.
int bound(double n) {
  // The clamp has to come before the cast, since converting a double outside the range of int is
  // undefined behaviour. Both limits are exact in a double: 100000.0 * 50000 = 5e9 becomes
  // 2147483647, while 12.0 passes through as 12. Rounding can only set in above 2^53, far past the
  // upper limit, so it cannot alter a product that fits.
  return static_cast<int>(
      std::clamp(n, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Views the whole storage of an FArray of any shape as one flat run, without copying. The lower
// bound is lost on the way: the first word of the span is the array's first element whether its
// subscript is 0 or 1, so the caller has to state the bound again when it prints. The span borrows
// the storage and must not outlive the array.
template <typename T, auto... D> std::span<const T> words(const FArray<T, D...>& a) {
  return {a.data(), a.size()};
}
// The first n words of a vector (fewer when it holds fewer).
std::span<const float> words(const std::vector<float>& v, std::size_t n) {
  // The smaller of the two lengths keeps the view inside the vector: 500 words held and n = 1700
  // give a span of 500, and a vector that has not been sized yet gives an empty span.
  return {v.data(), std::min(v.size(), n)};
}

// A one-dimensional section lo..JMAX of an array declared lo..JHI.
void reals(std::span<const float> a, int lo, int JHI, int JMAX, int u) {
  // The printer takes three bounds for the first subscript and then three for the second, as the
  // matrix call in dumpWTTTUX shows. Giving lo three times for the first makes the vector a matrix
  // of one row, with the elements running along the second subscript. The first word of the span
  // must therefore be element lo itself.
  DARRPC(a, lo, lo, lo, lo, JHI, JMAX, u);
}
// Integer twin of reals, with the same one-row arrangement. In both, JHI is the declared end of
// the array and JMAX the last element wanted; they are equal where an array is shown whole, and
// differ where a count of the case cuts it short.
void integers(std::span<const int> a, int lo, int JHI, int JMAX, int u) {
  DARRPB(a, lo, lo, lo, lo, JHI, JMAX, u);
}

void put(int u, const Layout& layout, std::initializer_list<FmtValue> values = {}) {
  writeFormatted(u, layout, values);
}

// ---------------------------------------------------------------------------
// Run control, unit numbers, monitor levels, design, fans, X-side distribution.

void dumpQAIRDV(int u) {
  // Five values over four fields: the layout starts again for NBNDLQ.
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /QAIRDV/", /, 1X, "     JIDARQ     NBNDHQ     NBNDIQ     NBNDJQ", "     NBNDLQ", /, 1X, 4I11)L">();
  static const Layout& k2 = layoutOf<R"L(1X, "NTUDSQ(1:6)", /, 1X, 6I11)L">();
  static const Layout& k3 = layoutOf<R"L(1X, "GXARDQ(144)")L">();
  static const Layout& k4 = layoutOf<R"L(1X, "TTARDQ(144)")L">();
  const QAIRDV& q = qairdv;
  // Four values fill 4I11. The fifth finds no field left, so the layout runs again from its start
  // and NBNDLQ appears below a second copy of the heading.
  put(u, k1, {q.JIDARQ, q.NBNDHQ, q.NBNDIQ, q.NBNDJQ, q.NBNDLQ});
  put(u, k2, {q.NTUDSQ(1), q.NTUDSQ(2), q.NTUDSQ(3), q.NTUDSQ(4), q.NTUDSQ(5), q.NTUDSQ(6)});
  // The product is formed in 64 bits: counts of 50000 by 50000 give 2.5e9, which would overflow an
  // int. When either count is zero, or just one is negative, the scalars above are the whole dump
  // and both arrays are left out together with their headings.
  if (std::int64_t{q.NBNDIQ} * q.NBNDJQ <= 0) return;
  put(u, k3);
  // The bounds are fixed, so the section is always 144 words long: counts of 3 and 4 still show
  // 144 values, not 12. The counts decide only whether the arrays print at all.
  reals(words(q.GXARDQ), 1, 144, 144, u);
  put(u, k4);
  reals(words(q.TTARDQ), 1, 144, 144, u);
}

// A line of scalars holds at most seven fields of 11 columns after the leading blank, 1 + 7 x 11 =
// 78 columns, and the names are padded to about the same width so that they stand over their
// values. The members are spread over as many layouts as that takes.
void dumpQCNTRL(int u) {
  // The layout text is a template argument, and the static reference is bound the first time
  // control passes here, so later dumps reuse the same Layout object.
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /QCNTRL/", /, 1X, "     IITMXQ     IITDMQ     IITOLQ     JCNVGQ", "     JDSTSQ     JEXCHQ     JFACEQ", /, 1X, 7I11)L">();
  static const Layout& k2 = layoutOf<
      R"L(1X, "     JFILEQ     JOPTNQ     JPHARQ     JPHTSQ", "     JPPDSQ     JPROGQ     JSTHTQ", /, 1X, 7I11)L">();
  static const Layout& k3 = layoutOf<
      R"L(1X, "     JSWXSQ     JSWXRQ     JUCONQ,    JUNOPQ", "     JUNRSQ     JVAXCQ     JWARNQ", /, 1X, 7I11)L">();
  // No scale factor here: the reals print as 0.dddd.
  static const Layout& k4 =
      layoutOf<R"L(1X, "     INOUTQ     SHRTOQ     SHRTSQ     VERSNQ", /, 1X, I11, 3E11.4)L">();
  static const Layout& k5 = layoutOf<R"L(1X, "JPRTRQ(1:6)", /, 1X, 6I11)L">();
  const QCNTRL& q = qcntrl;
  // Seven values for 7I11, an exact match. An eighth would start the layout over and print the
  // COMMON heading a second time, so a new member needs a field and a name of its own as well as a
  // place in this list.
  put(u, k1, {q.IITMXQ, q.IITDMQ, q.IITOLQ, q.JCNVGQ, q.JDSTSQ, q.JEXCHQ, q.JFACEQ});
  put(u, k2, {q.JFILEQ, q.JOPTNQ, q.JPHARQ, q.JPHTSQ, q.JPPDSQ, q.JPROGQ, q.JSTHTQ});
  put(u, k3, {q.JSWXSQ, q.JSWXRQ, q.JUCONQ, q.JUNOPQ, q.JUNRSQ, q.JVAXCQ, q.JWARNQ});
  // INOUTQ is the integer that meets the leading I11; the other three are reals. Without 1P a real
  // of 125.0 prints as 0.1250E+03, while a layout with 1P shows the same number as 1.2500E+02. The
  // value is the same in both forms, only the decimal point and the exponent move.
  put(u, k4, {q.INOUTQ, q.SHRTOQ, q.SHRTSQ, q.VERSNQ});
  // Six elements fit on one line, so they go out as separate values with their 1-based subscripts
  // instead of through integers.
  put(u, k5, {q.JPRTRQ(1), q.JPRTRQ(2), q.JPRTRQ(3), q.JPRTRQ(4), q.JPRTRQ(5), q.JPRTRQ(6)});
}

void dumpQDESGN(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /QDESGN/", /, 1X, "     PDTDMQ     PDXDBQ     VUTDMQ     VUTDNQ", "     WXTDMQ     WXTDNQ     ZDTDMQ", /, 1X, 1P, 7E11.4)L">();
  // One real and two integers: each value meets a field of its own kind.
  static const Layout& k2 =
      layoutOf<R"L(1X, "     ZDTDNQ     NTDPMQ     NTDPNQ", /, 1X, 1P, E11.4, 2I11)L">();
  const QDESGN& q = qdesgn;
  put(u, k1, {q.PDTDMQ, q.PDXDBQ, q.VUTDMQ, q.VUTDNQ, q.WXTDMQ, q.WXTDNQ, q.ZDTDMQ});
  put(u, k2, {q.ZDTDNQ, q.NTDPMQ, q.NTDPNQ});
}

void dumpQDVICE(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /QDVICE/", /, 1X, "     MINT1Q     MINT2Q     MLNMXQ     MLNPRQ", "     MLNP1Q     MLNP2Q     MONTRQ", /, 1X, 7I11)L">();
  static const Layout& k2 = layoutOf<
      R"L(1X, "     MPPDSQ     MREADQ     MSUM1Q     MUCONQ", "     MUSRDQ     MUSRXQ     MVDUSQ", /, 1X, 7I11)L">();
  static const Layout& k3 = layoutOf<R"L(1X, "     MVDU1Q     MWARNQ     MWOUTQ", /, 1X, 3I11)L">();
  const QDVICE& q = qdvice;
  // MONTRQ, last in this list, is the member DTWOUT reads to choose its unit. In a trace made
  // through DTWOUT, the number printed here is therefore that of the unit being written.
  put(u, k1, {q.MINT1Q, q.MINT2Q, q.MLNMXQ, q.MLNPRQ, q.MLNP1Q, q.MLNP2Q, q.MONTRQ});
  put(u, k2, {q.MPPDSQ, q.MREADQ, q.MSUM1Q, q.MUCONQ, q.MUSRDQ, q.MUSRXQ, q.MVDUSQ});
  put(u, k3, {q.MVDU1Q, q.MWARNQ, q.MWOUTQ});
}

void dumpQFANCH(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /QFANCH/", /, 1X, "     DIFACQ  EYFACQ(1)  EYFACQ(2)     GDARCQ", "  PSFACQ(1)  PSFACQ(2)  PSFACQ(3)", /, 1X, 1P, 7E11.4)L">();
  // The scale factor 1P stays in force for the rest of the layout, so it applies to all six E
  // fields. It has no effect on the I11 at the end, which takes the integer JFACHQ.
  static const Layout& k2 = layoutOf<
      R"L(1X, "     RVFACQ  VRARCQ(1)  VRARCQ(2)  VRARCQ(3)", "     VRARWQ     WAFACQ     JFACHQ", /, 1X, 1P, 6E11.4, I11)L">();
  const QFANCH& q = qfanch;
  put(u, k1, {q.DIFACQ, q.EYFACQ(1), q.EYFACQ(2), q.GDARCQ, q.PSFACQ(1), q.PSFACQ(2), q.PSFACQ(3)});
  put(u, k2, {q.RVFACQ, q.VRARCQ(1), q.VRARCQ(2), q.VRARCQ(3), q.VRARWQ, q.WAFACQ, q.JFACHQ});
}

void dumpQFANHW(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /QFANHW/", /, 1X, "     ACFAFQ     ACRTPQ     ANLVOQ     DHALTQ", "     DHBNEQ     DHPNAQ     DHPNMQ", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k2 = layoutOf<
      R"L(1X, "     DHUNCQ     DIFAEQ     EYFADQ     EYFASQ", "     PKFAGQ     PKFASQ     PKLVIQ", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k3 = layoutOf<
      R"L(1X, "     PKUNEQ     RVFANQ     TTFAWQ     JSCIDQ", "     JTPFIQ     JTPLVQ", /, 1X, 1P, 3E11.4, 3I11)L">();
  const QFANHW& q = qfanhw;
  put(u, k1, {q.ACFAFQ, q.ACRTPQ, q.ANLVOQ, q.DHALTQ, q.DHBNEQ, q.DHPNAQ, q.DHPNMQ});
  put(u, k2, {q.DHUNCQ, q.DIFAEQ, q.EYFADQ, q.EYFASQ, q.PKFAGQ, q.PKFASQ, q.PKLVIQ});
  // The change from real to integer falls between TTFAWQ and JSCIDQ, at the same place as the
  // change from 3E11.4 to 3I11 in the layout. Moving a member across that point would put a value
  // under a field of the other kind.
  put(u, k3, {q.PKUNEQ, q.RVFANQ, q.TTFAWQ, q.JSCIDQ, q.JTPFIQ, q.JTPLVQ});
}

void dumpQMONTR(int u) {
  static const Layout& k1 = layoutOf<R"L(/, 1X, "COMMON /QMONTR/", /, 1X, "JMNTRQ(24)")L">();
  put(u, k1);
  // 24 is both the declared and the printed end, so the array is shown whole; no count of the case
  // shortens it.
  integers(words(qmontr.JMNTRQ), 1, 24, 24, u);
}

// ---------------------------------------------------------------------------
// Bundle, tube and unit geometry.

void dumpQGBUND(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /QGBUND/", /, 1X, "     ACBNFQ     DDBNHQ     DDBNLQ     DDBNWQ", "  DIBNHQ(0)  DIBNHQ(1)  DIBNHQ(2)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k2 = layoutOf<
      R"L(1X, "  DIBNHQ(3)  DIBNHQ(4)     XDBNLQ     JLYBNQ", "    JRPBNQ     JTPBNQ      JTPBTQ", /, 1X, 1P, 3E11.4, 4I11)L">();
  static const Layout& k3 = layoutOf<
      R"L(1X, "    NRPBNQ     NTSPSQ      NTUBNQ  NTUFNQ(1)", " NTUFNQ(2)  NTUFNQ(3)   NTUFNQ(4)", /, 1X, 7I11)L">();
  static const Layout& k4 =
      layoutOf<R"L(1X, "    NTURMQ     NTURPQ      NTURWQ     NTUTRQ", /, 1X, 4I11)L">();
  static const Layout& k5 = layoutOf<R"L(1X, "NTUPIQ(162)")L">();
  const QGBUND& q = qgbund;
  // DIBNHQ is subscripted from 0, unlike NTUFNQ below, so its five elements are 0 to 4. Three of
  // them close this line and two open the next, because seven fields fill a line.
  put(u, k1, {q.ACBNFQ, q.DDBNHQ, q.DDBNLQ, q.DDBNWQ, q.DIBNHQ(0), q.DIBNHQ(1), q.DIBNHQ(2)});
  put(u, k2, {q.DIBNHQ(3), q.DIBNHQ(4), q.XDBNLQ, q.JLYBNQ, q.JRPBNQ, q.JTPBNQ, q.JTPBTQ});
  // NTSPSQ also sets the length of the pass arrays in dumpQGUNIT, dumpWPDTSX and dumpWTTTUX, and
  // NTURWQ on the next line that of the row arrays in dumpQXFOUL. When an array there comes out
  // longer or shorter than expected, these are the first numbers to look at.
  put(u, k3, {q.NRPBNQ, q.NTSPSQ, q.NTUBNQ, q.NTUFNQ(1), q.NTUFNQ(2), q.NTUFNQ(3), q.NTUFNQ(4)});
  put(u, k4, {q.NTURMQ, q.NTURPQ, q.NTURWQ, q.NTUTRQ});
  put(u, k5);
  integers(words(q.NTUPIQ), 1, 162, 162, u);
}

// Prints 21 lines of scalars and short arrays and then JPDCLQ as an array section. The layouts are
// numbered in print order, and arrays run on from line to line: ACFNSQ has elements 1 and 2 at the
// end of the first line and 3 and 4 at the start of the second. Adding or removing one value
// therefore moves the line boundaries of what follows it, in the headings as well as in the value
// lists.
void dumpQGTUBE(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /QGTUBE/", /, 1X, "  ACBNSQ(0)  ACBNSQ(1)  ACBNSQ(2)  ACBNSQ(3)", "  ACBNSQ(4)  ACFNSQ(1)  ACFNSQ(2)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k2 = layoutOf<
      R"L(1X, "  ACFNSQ(3)  ACFNSQ(4)     ANLYTQ  ARRTBQ(0)", "  ARRTBQ(1)  ARRTBQ(2)  ARRTBQ(3)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k3 = layoutOf<
      R"L(1X, "  ARRTBQ(4)  ARRTFQ(0)  ARRTFQ(1)  ARRTFQ(2)", "  ARRTFQ(3)  ARRTFQ(4)     ARTUSQ", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k4 = layoutOf<
      R"L(1X, "  CNEXMQ(1)  CNEXMQ(2)  CNEXMQ(3)  CNEXMQ(4)", "  CNEXMQ(5)  CNEXMQ(6)  GDEXMQ(1)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k5 = layoutOf<
      R"L(1X, "  GDEXMQ(2)  GDEXMQ(3)  GDEXMQ(4)  GDEXMQ(5)", "  GDEXMQ(6)  DDFNPQ(1)  DDFNPQ(2)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k6 = layoutOf<
      R"L(1X, "  DDFNPQ(3)  DDFNPQ(4)  DDFNWQ(1)  DDFNWQ(2)", "  DDFNWQ(3)  DDFNWQ(4)     DDTUPQ", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k7 = layoutOf<
      R"L(1X, "  DIFNRQ(1)  DIFNRQ(2)  DIFNRQ(3)  DIFNRQ(4)", "  DIFNTQ(1)  DIFNTQ(2)  DIFNTQ(3)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k8 = layoutOf<
      R"L(1X, "  DIFNTQ(4)     DITUIQ     DITUEQ  RDFNHQ(1)", "  RDFNHQ(2)  RDFNHQ(3)  RDFNHQ(4)", /, 1X, 1P, 7E11.4)L">();
  // Statement 9 carries the name line of statement 18 over the elements 2
  // to 4 of DITUIQ and DITUEQ, as the engine prints it.
  static const Layout& k9 = layoutOf<
      R"L(1X, "  DDTUWQ(4)  DMFNDQ(1)  DMFNDQ(2)  DMFNDQ(3)", "  DMFNDQ(4)  DMTUEQ(1)  DMTUEQ(2)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k10 = layoutOf<
      R"L(1X, "  XDFNLQ(1)  XDFNLQ(2)  XDFNLQ(3)  XDFNLQ(4)", "     XDTUPQ     YDTUPQ  ZDFNFQ(1)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k11 = layoutOf<
      R"L(1X, "  ZDFNFQ(2)  ZDFNFQ(1)  ZDFNFQ(2)  ZDFNPQ(1)", "  ZDFNPQ(2)  ZDFNPQ(3)  ZDFNPQ(4)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k12 = layoutOf<
      R"L(1X, "  ZDFNSQ(1)  ZDFNSQ(2)  ZDFNSQ(3)  ZDFNSQ(4)", "  ZDFNTQ(1)  ZDFNTQ(2)  ZDFNTQ(3)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k13 = layoutOf<
      R"L(1X, "  ZDFNTQ(4)      ZDTUE     ZDTUSQ     ZDTUTQ", "  JEXMTQ(1)  JEXMTQ(2)  JEXMTQ(3)", /, 1X, 1P, 4E11.4, 3I11)L">();
  static const Layout& k14 = layoutOf<
      R"L(1X, "  JEXMTQ(4)  JEXMTQ(5)  JEXMTQ(6)     JLYTUQ", "  JTPFNQ(1)  JTPFNQ(2)  JTPFNQ(3)", /, 1X, 7I11)L">();
  static const Layout& k15 = layoutOf<
      R"L(1X, "  JTPFNQ(4)  NFNCRQ(1)  NFNCRQ(2)  NFNCRQ(3)", "  NFNCRQ(4)  NFNLRQ(1)  NFNLRQ(2)", /, 1X, 7I11)L">();
  static const Layout& k16 =
      layoutOf<R"L(1X, "  NFNLRQ(3)  NFNLRQ(4)     NFNTPQ     NTUSPQ", /, 1X, 4I11)L">();
  static const Layout& k17 = layoutOf<
      R"L(1X, "  DDFNRQ(1)  DDFNRQ(2)  DDFNRQ(3)  DDFNRQ(4)", "  DDTUWQ(1)  DDTUWQ(2)  DDTUWQ(3)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k18 = layoutOf<
      R"L(1X, "  DDTUWQ(4)  DMFNDQ(1)  DMFNDQ(2)  DMFNDQ(3)", "  DMFNDQ(4)  DMTUEQ(1)  DMTUEQ(2)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k19 = layoutOf<
      R"L(1X, "  DMTUEQ(3)  DMTUEQ(4)  DMTUIQ(1)  DMTUIQ(2)", "  DMTUIQ(3)  DMTUIQ(4)  DNFNDQ(1)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k20 = layoutOf<
      R"L(1X, "  DNFNDQ(2)  DNFNDQ(3)  DNFNDQ(4)  DNTUEQ(1)", "  DNTUEQ(2)  DNTUEQ(3)  DNTUEQ(4)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k21 = layoutOf<
      R"L(1X, "  DNTUIQ(1)  DNTUIQ(2)  DNTUIQ(3)  DNTUIQ(4)", "     JSHTUQ", /, 1X, 1P, 4E11.4, I11)L">();
  static const Layout& k22 = layoutOf<R"L(1X, "JPDCLQ(1:NTUSPA)(1:NTUSP)")L">();
  const QGTUBE& q = qgtube;
  put(u, k1,
      {q.ACBNSQ(0), q.ACBNSQ(1), q.ACBNSQ(2), q.ACBNSQ(3), q.ACBNSQ(4), q.ACFNSQ(1), q.ACFNSQ(2)});
  put(u, k2,
      {q.ACFNSQ(3), q.ACFNSQ(4), q.ANLYTQ, q.ARRTBQ(0), q.ARRTBQ(1), q.ARRTBQ(2), q.ARRTBQ(3)});
  put(u, k3,
      {q.ARRTBQ(4), q.ARRTFQ(0), q.ARRTFQ(1), q.ARRTFQ(2), q.ARRTFQ(3), q.ARRTFQ(4), q.ARTUSQ});
  put(u, k4,
      {q.CNEXMQ(1), q.CNEXMQ(2), q.CNEXMQ(3), q.CNEXMQ(4), q.CNEXMQ(5), q.CNEXMQ(6), q.GDEXMQ(1)});
  put(u, k5,
      {q.GDEXMQ(2), q.GDEXMQ(3), q.GDEXMQ(4), q.GDEXMQ(5), q.GDEXMQ(6), q.DDFNPQ(1), q.DDFNPQ(2)});
  put(u, k6,
      {q.DDFNPQ(3), q.DDFNPQ(4), q.DDFNWQ(1), q.DDFNWQ(2), q.DDFNWQ(3), q.DDFNWQ(4), q.DDTUPQ});
  put(u, k7,
      {q.DIFNRQ(1), q.DIFNRQ(2), q.DIFNRQ(3), q.DIFNRQ(4), q.DIFNTQ(1), q.DIFNTQ(2), q.DIFNTQ(3)});
  // Only element 1 of DITUIQ and DITUEQ goes out here, under names that carry no subscript.
  // Elements 2 to 4 follow in the next call.
  put(u, k8,
      {q.DIFNTQ(4), q.DITUIQ(1), q.DITUEQ(1), q.RDFNHQ(1), q.RDFNHQ(2), q.RDFNHQ(3), q.RDFNHQ(4)});
  // Six values meet seven E fields. By the Fortran rule, output ends at the first field that has
  // no value, so the seventh column stays blank. The list alternates between the two arrays:
  // element 2 of each, then element 3 of each, then element 4 of each.
  put(u, k9, {q.DITUIQ(2), q.DITUEQ(2), q.DITUIQ(3), q.DITUEQ(3), q.DITUIQ(4), q.DITUEQ(4)});
  put(u, k10,
      {q.XDFNLQ(1), q.XDFNLQ(2), q.XDFNLQ(3), q.XDFNLQ(4), q.XDTUPQ, q.YDTUPQ, q.ZDFNFQ(1)});
  put(u, k11,
      {q.ZDFNFQ(2), q.ZDFNFQ(3), q.ZDFNFQ(4), q.ZDFNPQ(1), q.ZDFNPQ(2), q.ZDFNPQ(3), q.ZDFNPQ(4)});
  put(u, k12,
      {q.ZDFNSQ(1), q.ZDFNSQ(2), q.ZDFNSQ(3), q.ZDFNSQ(4), q.ZDFNTQ(1), q.ZDFNTQ(2), q.ZDFNTQ(3)});
  // Four reals and then three integers, in step with 4E11.4 and 3I11. JEXMTQ goes on in the next
  // line, which has integer fields only.
  put(u, k13, {q.ZDFNTQ(4), q.ZDTUEQ, q.ZDTUSQ, q.ZDTUTQ, q.JEXMTQ(1), q.JEXMTQ(2), q.JEXMTQ(3)});
  put(u, k14,
      {q.JEXMTQ(4), q.JEXMTQ(5), q.JEXMTQ(6), q.JLYTUQ, q.JTPFNQ(1), q.JTPFNQ(2), q.JTPFNQ(3)});
  put(u, k15,
      {q.JTPFNQ(4), q.NFNCRQ(1), q.NFNCRQ(2), q.NFNCRQ(3), q.NFNCRQ(4), q.NFNLRQ(1), q.NFNLRQ(2)});
  put(u, k16, {q.NFNLRQ(3), q.NFNLRQ(4), q.NFNTPQ, q.NTUSPQ});
  put(u, k17,
      {q.DDFNRQ(1), q.DDFNRQ(2), q.DDFNRQ(3), q.DDFNRQ(4), q.DDTUWQ(1), q.DDTUWQ(2), q.DDTUWQ(3)});
  // Here the text that k9 shares with k18 stands over the members it names, DDTUWQ(4) to
  // DMTUEQ(2). Someone who searches a trace for one of these names should therefore take the
  // second place where it occurs in this block.
  put(u, k18,
      {q.DDTUWQ(4), q.DMFNDQ(1), q.DMFNDQ(2), q.DMFNDQ(3), q.DMFNDQ(4), q.DMTUEQ(1), q.DMTUEQ(2)});
  put(u, k19,
      {q.DMTUEQ(3), q.DMTUEQ(4), q.DMTUIQ(1), q.DMTUIQ(2), q.DMTUIQ(3), q.DMTUIQ(4), q.DNFNDQ(1)});
  put(u, k20,
      {q.DNFNDQ(2), q.DNFNDQ(3), q.DNFNDQ(4), q.DNTUEQ(1), q.DNTUEQ(2), q.DNTUEQ(3), q.DNTUEQ(4)});
  put(u, k21, {q.DNTUIQ(1), q.DNTUIQ(2), q.DNTUIQ(3), q.DNTUIQ(4), q.JSHTUQ});
  put(u, k22);
  // The span covers the whole array, and the printed end is the block's own NTUSPQ: with NTUSPQ =
  // 2 the section is JPDCLQ(1) to JPDCLQ(2). The heading gives the two ends in the same order as
  // the call, the declared one and then the one in use.
  integers(words(q.JPDCLQ), 1, NTUSPA, q.NTUSPQ, u);
}

void dumpQGUNIT(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /QGUNIT/", /, 1X, "     ANARFQ     ANBNRQ     ANTUIQ     DDHDIQ", "     DDHDLQ     DDHDOQ     DDHDWQ", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k2 = layoutOf<
      R"L(1X, "     DDHDXQ     DIHDIQ     DIHDOQ     DINZIQ", "     DINZOQ     PKPPPQ     JBNUBQ", /, 1X, 1P, 6E11.4, I11)L">();
  static const Layout& k3 = layoutOf<
      R"L(1X, "     JFOTSQ    JSHFAQ      JTPHDQ     JTPFAQ", "     NBNBYQ    NBYUNQ      NFABYQ", /, 1X, 7I11)L">();
  static const Layout& k4 = layoutOf<R"L(1X, "     NNZINQ    NNZOTQ", /, 1X, 2I11)L">();
  static const Layout& k5 = layoutOf<R"L(1X, "ACHDPQ(0:NTSPSA)(M=0:NTSPS)")L">();
  static const Layout& k6 = layoutOf<R"L(1X, "DDPSHQ(1:NTSPSA)(1:NTSPSQ)")L">();
  static const Layout& k7 = layoutOf<R"L(1X, "DDPSVQ(1:NTSPSA)(1:NTSPSQ)")L">();
  static const Layout& k8 = layoutOf<R"L(1X, "JTPPCQ(1:NTSPSA)(M=1:NTSPSQ)")L">();
  static const Layout& k9 = layoutOf<R"L(1X, "NRWPNQ(1:NTSPSA)(M=1:NTSPSQ)")L">();
  static const Layout& k10 = layoutOf<R"L(1X, "NTRPNQ(1:NTSPSA)(M=1:NTSPSQ)")L">();
  // The heading of NTUPCQ stands over the group array that follows NTUPSQ too.
  static const Layout& k11 = layoutOf<R"L(1X, "NTUPCQ(1:NTUGMA*NTURWA)(1:NTUGT)")L">();
  static const Layout& k12 = layoutOf<R"L(1X, "NTUPSQ(1:NTSPSA)(M=1:NTSPSQ)")L">();
  const QGUNIT& q = qgunit;
  // This count belongs to qgbund, not to the block being dumped, so the pass arrays below are cut
  // to whatever qgbund holds when the dump runs.
  const int passes = qgbund.NTSPSQ;
  put(u, k1, {q.ANARFQ, q.ANBNRQ, q.ANTUIQ, q.DDHDIQ, q.DDHDLQ, q.DDHDOQ, q.DDHDWQ});
  put(u, k2, {q.DDHDXQ, q.DIHDIQ, q.DIHDOQ, q.DINZIQ, q.DINZOQ, q.PKPPPQ, q.JBNUBQ});
  put(u, k3, {q.JFOTSQ, q.JSHFAQ, q.JTPHDQ, q.JTPFAQ, q.NBNBYQ, q.NBYUNQ, q.NFABYQ});
  put(u, k4, {q.NNZINQ, q.NNZOTQ});
  put(u, k5);
  // This section starts at 0, so it has one value more than there are passes: 4 passes give
  // ACHDPQ(0) to ACHDPQ(4), five values. The pass arrays that follow start at 1 and have four.
  reals(words(q.ACHDPQ), 0, NTSPSA, passes, u);
  put(u, k6);
  reals(words(q.DDPSHQ), 1, NTSPSA, passes, u);
  put(u, k7);
  reals(words(q.DDPSVQ), 1, NTSPSA, passes, u);
  put(u, k8);
  integers(words(q.JTPPCQ), 1, NTSPSA, passes, u);
  put(u, k9);
  integers(words(q.NRWPNQ), 1, NTSPSA, passes, u);
  put(u, k10);
  integers(words(q.NTRPNQ), 1, NTSPSA, passes, u);
  put(u, k11);
  // This array is measured in tube groups, not in passes, so both ends differ from those of its
  // neighbours: kTubeGroupsMax is the declared end, and NTUGT in tubeGroups gives the part in use.
  integers(words(q.NTUPCQ), 1, kTubeGroupsMax, tubeGroups.NTUGT, u);
  put(u, k12);
  integers(words(q.NTUPSQ), 1, NTSPSA, passes, u);
  put(u, k11);
  // The cast turns the first factor into a double before the multiplication, so 3 and 20 give 60
  // and two very large counts cannot overflow. Without it the product would be formed in int, and
  // the clamp in bound would come too late to help.
  integers(words(q.groupsAfterNTUPSQ), 1, kTubeGroupsMax,
           bound(static_cast<double>(qgbund.NTURMQ) * tubeGroups.NTUGM), u);
}

// ---------------------------------------------------------------------------
// Heat transfer, pressure change and fouling.

void dumpQHUNIT(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /QHUNIT/", /, 1X, "  ESARSQ(1)  ESARSQ(2)  ESARSQ(3)  ESARSQ(4)", "     HRTFSQ     HRXFSQ     HTTSSQ", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k2 = layoutOf<
      R"L(1X, "     HTXSSQ     HUTXSQ     SHTSBQ     SHTSBQ", "     TTTSBQ     TTTSDQ", /, 1X, 1P, 6E11.4)L">();
  const QHUNIT& q = qhunit;
  put(u, k1, {q.ESARSQ(1), q.ESARSQ(2), q.ESARSQ(3), q.ESARSQ(4), q.HRTFSQ, q.HRXFSQ, q.HTTSSQ});
  put(u, k2, {q.HTXSSQ, q.HUTXSQ, q.SHTSBQ, q.SHTSBQ, q.TTTSBQ, q.TTTSDQ});
}

// The four-element arrays do not fall evenly on lines of seven, so many are split: GXAR2Q has its
// element 1 at the end of the first line and 2 to 4 at the start of the second. The headings are
// split at the same places, and the two must be kept in step.
void dumpQPBUND(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /QPBUND/", /, 1X, "  GHUMIQ(1)  GHUMIQ(2)  GXAR1Q(1)  GXAR1Q(2)", "  GXAR1Q(3)  GXAR1Q(4)  GXAR2Q(1)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k2 = layoutOf<
      R"L(1X, "  GXAR2Q(2)  GXAR2Q(3)  GXAR2Q(4)  FPXS1Q(1)", "  FPXS1Q(2)  FPXS1Q(3)  FPXS1Q(4)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k3 = layoutOf<
      R"L(1X, "  FPXS2Q(1)  FPXS2Q(2)  FPXS2Q(3)  FPXS2Q(4)", "  HTARFQ(1)  HTARFQ(2)  HTARFQ(3)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k4 = layoutOf<
      R"L(1X, "  HTAR1Q(1)  HTAR1Q(2)  HTAR1Q(3)  HTAR1Q(4)", "  HTAR2Q(1)  HTAR2Q(2)  HTAR2Q(3)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k5 = layoutOf<
      R"L(1X, "  HTAR2Q(4)  HPXS1Q(1)  HPXS1Q(2)  HPXS1Q(3)", "  HPXS1Q(4)  HPXS2Q(1)  HPXS2Q(2)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k6 = layoutOf<
      R"L(1X, "  HPXS2Q(3)  HPXS2Q(4)  HPXSCQ(1)  HPXSCQ(2)", "  HPXSCQ(3)  HPXSCQ(4)  HPXSEQ(1)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k7 = layoutOf<
      R"L(1X, "  HPXSEQ(2)  HPXSEQ(3)  HPXSEQ(4)  PDAR1Q(1)", "  PDAR1Q(2)  PDAR1Q(3)  PDAR1Q(4)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k8 = layoutOf<
      R"L(1X, "  PDAR2Q(1)  PDAR2Q(2)  PDAR2Q(3)  PDAR2Q(4)", "     PDXSRQ  PPXS1Q(1)  PPXS1Q(2)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k9 = layoutOf<
      R"L(1X, "  PPXS1Q(3)  PPXS1Q(4)  PPXS2Q(1)  PPXS2Q(2)", "  PPXS2Q(3)  PPXS2Q(4)  PPXSCQ(1)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k10 = layoutOf<
      R"L(1X, "  PPXSCQ(2)  PPXSCQ(3)  PPXSCQ(4)  PPXSEQ(1)", "  PPXSEQ(2)  PPXSEQ(3)  PPXSEQ(4)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k11 = layoutOf<
      R"L(1X, "  QDARIQ     VUXSRQ     JFIXSQ(1)  JFIXSQ(2)", "  JFIXSQ(3)  JFIXSQ(4)  JHIXSQ(1)", /, 1X, 1P, 2E11.4, 5I11)L">();
  static const Layout& k12 = layoutOf<
      R"L(1X, "  JHIXSQ(2)  JHIXSQ(3)  JHIXSQ(4)  JHUMIQ(1)", "  JHUMIQ(2)  JMIXSQ(1)  JMIXSQ(2)", /, 1X, 7I11)L">();
  static const Layout& k13 = layoutOf<
      R"L(1X, "  JMIXSQ(3)  JMIXSQ(4)  JPIXSQ(1)  JPIXSQ(2)", "  JPIXSQ(3)  JPIXSQ(4)  JXUSEQ(1)", /, 1X, 7I11)L">();
  static const Layout& k14 =
      layoutOf<R"L(1X, "  JXUSEQ(2)  JXUSEQ(3)  JXUSEQ(4)", /, 1X, 3I11)L">();
  const QPBUND& q = qpbund;
  put(u, k1,
      {q.GHUMIQ(1), q.GHUMIQ(2), q.GXAR1Q(1), q.GXAR1Q(2), q.GXAR1Q(3), q.GXAR1Q(4), q.GXAR2Q(1)});
  put(u, k2,
      {q.GXAR2Q(2), q.GXAR2Q(3), q.GXAR2Q(4), q.FPXS1Q(1), q.FPXS1Q(2), q.FPXS1Q(3), q.FPXS1Q(4)});
  put(u, k3,
      {q.FPXS2Q(1), q.FPXS2Q(2), q.FPXS2Q(3), q.FPXS2Q(4), q.HTARFQ(1), q.HTARFQ(2), q.HTARFQ(3)});
  put(u, k4,
      {q.HTAR1Q(1), q.HTAR1Q(2), q.HTAR1Q(3), q.HTAR1Q(4), q.HTAR2Q(1), q.HTAR2Q(2), q.HTAR2Q(3)});
  put(u, k5,
      {q.HTAR2Q(4), q.HPXS1Q(1), q.HPXS1Q(2), q.HPXS1Q(3), q.HPXS1Q(4), q.HPXS2Q(1), q.HPXS2Q(2)});
  put(u, k6,
      {q.HPXS2Q(3), q.HPXS2Q(4), q.HPXSCQ(1), q.HPXSCQ(2), q.HPXSCQ(3), q.HPXSCQ(4), q.HPXSEQ(1)});
  put(u, k7,
      {q.HPXSEQ(2), q.HPXSEQ(3), q.HPXSEQ(4), q.PDAR1Q(1), q.PDAR1Q(2), q.PDAR1Q(3), q.PDAR1Q(4)});
  put(u, k8,
      {q.PDAR2Q(1), q.PDAR2Q(2), q.PDAR2Q(3), q.PDAR2Q(4), q.PDXSRQ, q.PPXS1Q(1), q.PPXS1Q(2)});
  put(u, k9,
      {q.PPXS1Q(3), q.PPXS1Q(4), q.PPXS2Q(1), q.PPXS2Q(2), q.PPXS2Q(3), q.PPXS2Q(4), q.PPXSCQ(1)});
  put(u, k10,
      {q.PPXSCQ(2), q.PPXSCQ(3), q.PPXSCQ(4), q.PPXSEQ(1), q.PPXSEQ(2), q.PPXSEQ(3), q.PPXSEQ(4)});
  // Ten lines of reals end here. This one has two reals and five integers, and from JFIXSQ(1) on
  // the values are all integers, which is why the three layouts after it hold I11 fields only.
  put(u, k11,
      {q.QDARIQ, q.VUXSRQ, q.JFIXSQ(1), q.JFIXSQ(2), q.JFIXSQ(3), q.JFIXSQ(4), q.JHIXSQ(1)});
  put(u, k12,
      {q.JHIXSQ(2), q.JHIXSQ(3), q.JHIXSQ(4), q.JHUMIQ(1), q.JHUMIQ(2), q.JMIXSQ(1), q.JMIXSQ(2)});
  put(u, k13,
      {q.JMIXSQ(3), q.JMIXSQ(4), q.JPIXSQ(1), q.JPIXSQ(2), q.JPIXSQ(3), q.JPIXSQ(4), q.JXUSEQ(1)});
  put(u, k14, {q.JXUSEQ(2), q.JXUSEQ(3), q.JXUSEQ(4)});
}

void dumpQTFOUL(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /QTFOUL/", /, 1X, "     CNTFMQ     DDTFIQ     DDTFLQ     HRTFIQ", "     HRTFKQ  HRTFPQ(1)  HRTFPQ(2)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k2 = layoutOf<
      R"L(1X, "  HRTFPQ(3)  HRTFVQ(1)  HRTFVQ(2)  HRTFVQ(3)", "  ZZTFPQ(1)  ZZTFPQ(2)  ZZTFPQ(3)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k3 = layoutOf<
      R"L(1X, "     JTFCSQ     JTFFIQ     JTFSHQ     JTFSPQ", "     JTFSWQ", /, 1X, 5I11)L">();
  const QTFOUL& q = qtfoul;
  put(u, k1, {q.CNTFMQ, q.DDTFIQ, q.DDTFLQ, q.HRTFIQ, q.HRTFKQ, q.HRTFPQ(1), q.HRTFPQ(2)});
  put(u, k2,
      {q.HRTFPQ(3), q.HRTFVQ(1), q.HRTFVQ(2), q.HRTFVQ(3), q.ZZTFPQ(1), q.ZZTFPQ(2), q.ZZTFPQ(3)});
  put(u, k3, {q.JTFCSQ, q.JTFFIQ, q.JTFSHQ, q.JTFSPQ, q.JTFSWQ});
}

void dumpQTHEAT(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /QTHEAT/", /, 1X, "     CFTS1Q     CFTS2Q     HJTS1Q     HJTS2Q", "  HTTSFQ(1)  HTTSFQ(2)  HTTSFQ(3)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k2 = layoutOf<
      R"L(1X, "     HTTSMQ     PGTSMQ     QDTSIQ     RETS1Q", "     RETS2Q     TETTTQ     TETTPQ", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k3 = layoutOf<
      R"L(1X, "     ZZCTBQ     ZZETBQ     JBMTSQ     JEITSQ", "     JESTSQ     JFDTSQ     JHITSQ", /, 1X, 1P, 2E11.4, 5I11)L">();
  static const Layout& k4 = layoutOf<
      R"L(1X, "     JPITSQ     JVSTSQ     JWDTSQ     MENP1Q", "     MENP2Q", /, 1X, 5I11)L">();
  const QTHEAT& q = qtheat;
  put(u, k1, {q.CFTS1Q, q.CFTS2Q, q.HJTS1Q, q.HJTS2Q, q.HTTSFQ(1), q.HTTSFQ(2), q.HTTSFQ(3)});
  put(u, k2, {q.HTTSMQ, q.PGTSMQ, q.QDTSIQ, q.RETS1Q, q.RETS2Q, q.TETTTQ, q.TETTPQ});
  // The reals of this block end with ZZETBQ. JBMTSQ opens the integers, which fill the rest of
  // this line and the whole of the next.
  put(u, k3, {q.ZZCTBQ, q.ZZETBQ, q.JBMTSQ, q.JEITSQ, q.JESTSQ, q.JFDTSQ, q.JHITSQ});
  put(u, k4, {q.JPITSQ, q.JVSTSQ, q.JWDTSQ, q.MENP1Q, q.MENP2Q});
}

void dumpQXFOUL(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /QXFOUL/", /, 1X, "     CNAFMQ     DDAF1Q     DDAF2Q     HRAFCQ", "     NAFR1Q     NAFR2Q", /, 1X, 1P, 4E11.4, 2I11)L">();
  using Rows = FArray<float, Bounds{0, NTURWA}>;
  // One array of the block that is subscripted by row: the heading to print, the member to read
  // and the row to start from. A further array of this type needs only one more entry in kRows and
  // a larger extent there.
  struct RowArray {
    Layout heading;
    // A pointer to member holds no address inside qxfoul; the array is found when the loop applies
    // the pointer to q. It can only name members whose type is exactly Rows, that is float with
    // subscripts 0 to NTURWA.
    const Rows QXFOUL::*array;
    int lo;  // first row printed: 0, or 1 for the three printed from row 1
  };
  // The headings of DIATMQ and DIATNQ are those of DIAFMQ and DIAFNQ, as the
  // engine prints them.
  static const std::array<RowArray, 17> kRows{{
      {Layout(R"L(1X, "ACAFSQ(0:NTURWA)")L"), &QXFOUL::ACAFSQ, 0},
      {Layout(R"L(1X, "AFRTBQ(0:NTURWA)")L"), &QXFOUL::AFRTBQ, 0},
      {Layout(R"L(1X, "AFRTFQ(0:NTURWA)")L"), &QXFOUL::AFRTFQ, 0},
      {Layout(R"L(1X, "DDAFRQ(0:NTURWA)")L"), &QXFOUL::DDAFRQ, 0},
      {Layout(R"L(1X, "DDTFRQ(0:NTURWA)")L"), &QXFOUL::DDTFRQ, 0},
      {Layout(R"L(1X, "DIAFEQ(0:NTURWA)")L"), &QXFOUL::DIAFEQ, 0},
      {Layout(R"L(1X, "DIAFHQ(0:NTURWA)")L"), &QXFOUL::DIAFHQ, 0},
      {Layout(R"L(1X, "DIAFMQ(0:NTURWA)")L"), &QXFOUL::DIAFMQ, 0},
      {Layout(R"L(1X, "DIAFNQ(0:NTURWA)")L"), &QXFOUL::DIAFNQ, 0},
      {Layout(R"L(1X, "DIAFRQ(0:NTURWA)")L"), &QXFOUL::DIAFRQ, 0},
      {Layout(R"L(1X, "DIAFTQ(0:NTURWA)")L"), &QXFOUL::DIAFTQ, 0},
      {Layout(R"L(1X, "DIAFMQ(0:NTURWA)")L"), &QXFOUL::DIATMQ, 0},
      {Layout(R"L(1X, "DIAFNQ(0:NTURWA)")L"), &QXFOUL::DIATNQ, 0},
      {Layout(R"L(1X, "HRAFBQ(0:NTURWA)")L"), &QXFOUL::HRAFBQ, 0},
      {Layout(R"L(1X, "RDAFHQ(0:NTURWA)")L"), &QXFOUL::RDAFHQ, 1},
      {Layout(R"L(1X, "ZDAFSQ(0:NTURWA)")L"), &QXFOUL::ZDAFSQ, 1},
      {Layout(R"L(1X, "ZDAFTQ(0:NTURWA)")L"), &QXFOUL::ZDAFTQ, 1},
  }};
  const QXFOUL& q = qxfoul;
  put(u, k1, {q.CNAFMQ, q.DDAF1Q, q.DDAF2Q, q.HRAFCQ, q.NAFR1Q, q.NAFR2Q});
  for (const RowArray& r : kRows) {
    put(u, r.heading);
    // The three printed from row 1 are the block from its element 1, rows 1..100.
    const std::span<const float> all = words(q.*r.array);
    // The start of the span and the bound lo have to move together. For lo = 1, subspan drops the
    // word of row 0, so RDAFHQ(1) comes first and is printed as element 1; passing lo alone would
    // present the value of row 0 as row 1. With NTURWQ = 3, an array from row 0 has four values
    // and one from row 1 has three.
    reals(all.subspan(static_cast<std::size_t>(r.lo)), r.lo, NTURWA, qgbund.NTURWQ, u);
  }
}

// ---------------------------------------------------------------------------
// Stream, unit and design results and the written-result blocks.

void dumpUARINL(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /UARINL/", /, 1X, "     GHARIU     PSARIU     SHARIU    TTARIU", /, 1X, 1P, 4E11.4)L">();
  put(u, k1, {uarinl.GHARIU, uarinl.PSARIU, uarinl.SHARIU, uarinl.TTARIU});
}

void dumpUAROUT(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /UAROUT/", /, 1X, "     GHAROU     PSAROU     SHAROU     TTAROU", /, 1X, 1P, 4E11.4)L">();
  put(u, k1, {uarout.GHAROU, uarout.PSAROU, uarout.SHAROU, uarout.TTAROU});
}

void dumpUDESGN(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /UDESGN/", /, 1X, "     CITDHU     CITDPU     CKTDHU     CKTDPU", "     CPXDIU     GDTDIU     GDXDIU", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k2 = layoutOf<
      R"L(1X, "  GXTDFU(1)  GXTDFU(2)  GXTDFU(3)  GXTDFU(4)", "     GXXDMU     HTXDBU  ZDTDLU(1)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k3 =
      layoutOf<R"L(1X, "  ZDTDLU(2)  ZDTDLU(3)  ZDTDLU(4)", /, 1X, 1P, 3E11.4)L">();
  const UDESGN& q = udesgn;
  put(u, k1, {q.CITDHU, q.CITDPU, q.CKTDHU, q.CKTDPU, q.CPXDIU, q.GDTDIU, q.GDXDIU});
  // All of GXTDFU fits on this line, but only the first element of ZDTDLU does. The other three go
  // to the last layout, whose 3E11.4 has just the fields they need.
  put(u, k2, {q.GXTDFU(1), q.GXTDFU(2), q.GXTDFU(3), q.GXTDFU(4), q.GXXDMU, q.HTXDBU, q.ZDTDLU(1)});
  put(u, k3, {q.ZDTDLU(2), q.ZDTDLU(3), q.ZDTDLU(4)});
}

void dumpUPUNIT(int u) {
  // Four names over the three members, as the engine prints them.
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /UPUNIT/", /, 1X, "     GFARBU     GFARFU     GFARUU     GFARUU", /, 1X, 1P, 4E11.4)L">();
  // Three values for four fields: output stops at the fourth, so the last name in the heading has
  // no number beneath it.
  put(u, k1, {upunit.GFARBU, upunit.GFARFU, upunit.GFARUU});
}

void dumpUTSINL(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /UTSINL/", /, 1X, "     GFTHIU     GFTSIU     PSTSIU     SHTSIU", "     TTTSIU     XGTSIU", /, 1X, 1P, 6E11.4)L">();
  const UTSINL& q = utsinl;
  put(u, k1, {q.GFTHIU, q.GFTSIU, q.PSTSIU, q.SHTSIU, q.TTTSIU, q.XGTSIU});
}

void dumpUTSOUT(int u) {
  // The fifth name stands on a line of its own, without the leading 1X.
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /UTSOUT/", /, 1X, "     GFTHOU     PSTSOU     SHTSOU     TTTSOU", /, "     XGTSOU", /, 1X, 1P, 5E11.4)L">();
  const UTSOUT& q = utsout;
  // The names take two lines but the five numbers share one, under 5E11.4. XGTSOU is therefore the
  // fifth number from the left, while its name stands at the left edge of the line above.
  put(u, k1, {q.GFTHOU, q.PSTSOU, q.SHTSOU, q.TTTSOU, q.XGTSOU});
}

void dumpWEIGHT(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /WEIGHT/", /, 1X, "     GWHDIW     GWHDOW     GWNZIW     GWNZOW", "     GWTUFW     GWSFTW     GWBNEW", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k2 =
      layoutOf<R"L(1X, "     GWBNFW     GWUNEW     GWUNFW", /, 1X, 1P, 3E11.4)L">();
  const WEIGHT& q = weight;
  put(u, k1, {q.GWHDIW, q.GWHDOW, q.GWNZIW, q.GWNZOW, q.GWTUFW, q.GWSFTW, q.GWBNEW});
  put(u, k2, {q.GWBNFW, q.GWUNEW, q.GWUNFW});
}

// Twenty-four reals in lines of 7, 7, 7 and 3. GFTSGW is cut between the second and the third
// line, so its two elements have to be read from different lines of the trace.
void dumpWGFTSX(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /WGFTSX/", /, 1X, "     GFARBW     GFARFW     GFARUW  GFARLW(1)", "  GFARLW(2)  GFARGW(1)  GFARGW(2)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k2 = layoutOf<
      R"L(1X, "     GFARCW     GFARNW     GFARSW     GFTSUW", "  GFTSLW(1)  GFTSLW(2)  GFTSGW(1)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k3 = layoutOf<
      R"L(1X, "  GFTSGW(2)     GFTSCW     GFTSNW     GFTSSW", "     VUARIW     VUAROW     VUNZIW", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k4 =
      layoutOf<R"L(1X, "     VUNZOW     VUTSIW     VUTSOW", /, 1X, 1P, 3E11.4)L">();
  const WGFTSX& q = wgftsx;
  put(u, k1, {q.GFARBW, q.GFARFW, q.GFARUW, q.GFARLW(1), q.GFARLW(2), q.GFARGW(1), q.GFARGW(2)});
  put(u, k2, {q.GFARCW, q.GFARNW, q.GFARSW, q.GFTSUW, q.GFTSLW(1), q.GFTSLW(2), q.GFTSGW(1)});
  put(u, k3, {q.GFTSGW(2), q.GFTSCW, q.GFTSNW, q.GFTSSW, q.VUARIW, q.VUAROW, q.VUNZIW});
  put(u, k4, {q.VUNZOW, q.VUTSIW, q.VUTSOW});
}

void dumpWHUNIT(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /WHUNIT/", /, 1X, "     ARBNBW     ARBNEW     ARTFTW     ARRTBW", "     DDUNDW     DDUNLW     DDUNWW", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k2 = layoutOf<
      R"L(1X, "  ESARFW(1)  ESARFW(2)  ESARFW(3)  ESARFW(4)", "     HRTFBW     HRTSBW     HRTWBW", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k3 = layoutOf<
      R"L(1X, "     HRTXBW     HRXFBW     HRXSBW     HTFACW", "     HTTSBW     HTXSBW     HUTXBW", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k4 = layoutOf<
      R"L(1X, "     QDRTUW  QDTSTW(1)  QDTSTW(2)  QDTSTW(3)", "  QDXSTW(1)  QDXSTW(2)  QDXSTW(3)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k5 =
      layoutOf<R"L(1X, "  QDTOTW(1)  QDTOTW(2)     TDEFMW", /, 1X, 1P, 3E11.4)L">();
  const WHUNIT& q = whunit;
  put(u, k1, {q.ARBNBW, q.ARBNEW, q.ARTFTW, q.ARRTBW, q.DDUNDW, q.DDUNLW, q.DDUNWW});
  put(u, k2, {q.ESARFW(1), q.ESARFW(2), q.ESARFW(3), q.ESARFW(4), q.HRTFBW, q.HRTSBW, q.HRTWBW});
  put(u, k3, {q.HRTXBW, q.HRXFBW, q.HRXSBW, q.HTFACW, q.HTTSBW, q.HTXSBW, q.HUTXBW});
  put(u, k4,
      {q.QDRTUW, q.QDTSTW(1), q.QDTSTW(2), q.QDTSTW(3), q.QDXSTW(1), q.QDXSTW(2), q.QDXSTW(3)});
  put(u, k5, {q.QDTOTW(1), q.QDTOTW(2), q.TDEFMW});
}

void dumpWNOISE(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /WNOISE/", /, 1X, "  PAFA1W(1)  PAFA1W(2)  PAFA1W(3)  PAFA3W(1)", "  PAFA3W(2)  PAFA3W(3)     VRFANW", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k2 = layoutOf<
      R"L(1X, "  RVFANW(1)  RVFANW(2)  RVFANW(3)     VUFACW", "  WAFANW(1)  WAFANW(2)  WAFANW(3)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k3 = layoutOf<
      R"L(1X, "  WAUNWW(1)  WAUNWW(2)  WAUNWW(3)     WWFASW", "     WWFAWW", /, 1X, 1P, 5E11.4)L">();
  // The engine repeats the last three values of statement 3.
  static const Layout& k4 =
      layoutOf<R"L(1X, "  WAUNWW(3)     WWFASW     WWFAWW", /, 1X, 1P, 3E11.4)L">();
  const WNOISE& q = wnoise;
  put(u, k1,
      {q.PAFA1W(1), q.PAFA1W(2), q.PAFA1W(3), q.PAFA3W(1), q.PAFA3W(2), q.PAFA3W(3), q.VRFANW});
  put(u, k2,
      {q.RVFANW(1), q.RVFANW(2), q.RVFANW(3), q.VUFACW, q.WAFANW(1), q.WAFANW(2), q.WAFANW(3)});
  put(u, k3, {q.WAUNWW(1), q.WAUNWW(2), q.WAUNWW(3), q.WWFASW, q.WWFAWW});
  // These three members also close the line before, so each shows twice with the same number. The
  // repeat adds no new data, and a program that reads the trace has to expect it.
  put(u, k4, {q.WAUNWW(3), q.WWFASW, q.WWFAWW});
}

void dumpWPDARX(int u) {
  static const Layout& k1 = layoutOf<R"L(/, 1X, "COMMON /WPDARX/", /, 1X, "PDARXW(1:13)")L">();
  put(u, k1);
  // Fixed bounds again: 13 is both the declared and the printed end, whatever the case holds.
  reals(words(wpdarx.PDARXW), 1, 13, 13, u);
}

void dumpWPDTSX(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /WPDTSX/", /, 1X, "    PDTS1W     PDTS2W      PDTS3W     PDTS4W", /, 1X, 1P, 4E11.4)L">();
  static const Layout& k2 = layoutOf<R"L(1X, "PDTSCW(1:NTSPSA)")L">();
  static const Layout& k3 = layoutOf<R"L(1X, "PDTSPW(1:NTSPSA*3)")L">();
  const WPDTSX& q = wpdtsx;
  put(u, k1, {q.PDTS1W, q.PDTS2W, q.PDTS3W, q.PDTS4W});
  put(u, k2);
  reals(words(q.PDTSCW), 1, NTSPSA, qgbund.NTSPSQ, u);
  put(u, k3);
  // Three words for each pass, so both ends are tripled: 4 passes give words 1 to 12. The declared
  // end is a product of constants, while the printed end comes from a count known only at run time
  // and so goes through double and bound. The words are numbered in one run, not by pass and
  // position within the pass.
  reals(words(q.PDTSPW), 1, 3 * NTSPSA, bound(3.0 * qgbund.NTSPSQ), u);
}

void dumpWSTPRP(int u) {
  static const Layout& k1 = layoutOf<
      R"L(/, 1X, "COMMON /WSTPRP/", /, 1X, "  CNARGW(1)  CNARGW(2)  CNTSGW(1)  CNTSGW(2)", "  CNTSLW(1)  CNTSLW(2)  CPARGW(1)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k2 = layoutOf<
      R"L(1X, "  CPARGW(2)  CPTSGW(1)  CPTSGW(2)  CPTSLW(1)", "  CPTSLW(2)  GDARGW(1)  GDARGW(2)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k3 = layoutOf<
      R"L(1X, "  GDTSGW(1)  GDTSGW(2)  GDTSLW(1)  GDTSLW(2)", "     OGARSW     OGTSSW  PNARGW(1)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k4 = layoutOf<
      R"L(1X, "  PNARGW(2)  PNTSGW(1)  PNTSGW(2)  PNTSLW(1)", "  PNTSLW(2)  REARGW(1)  REARGW(2)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k5 = layoutOf<
      R"L(1X, "  RETSGW(1)  RETSGW(2)  RETSLW(1)  RETSLW(2)", "  REXHGW(1)  REXHGW(2)  SLARGW(1)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k6 = layoutOf<
      R"L(1X, "  SLARGW(2)  SLTSGW(1)  SLTSGW(2)  SRTSLW(1)", "  SRTSLW(2)  VDARGW(1)  VDARGW(2)", /, 1X, 1P, 7E11.4)L">();
  static const Layout& k7 =
      layoutOf<R"L(1X, "  VDTSGW(1)  VDTSGW(2)  VDTSLW(1)  VDTSLW(2)", /, 1X, 1P, 4E11.4)L">();
  const WSTPRP& q = wstprp;
  put(u, k1,
      {q.CNARGW(1), q.CNARGW(2), q.CNTSGW(1), q.CNTSGW(2), q.CNTSLW(1), q.CNTSLW(2), q.CPARGW(1)});
  put(u, k2,
      {q.CPARGW(2), q.CPTSGW(1), q.CPTSGW(2), q.CPTSLW(1), q.CPTSLW(2), q.GDARGW(1), q.GDARGW(2)});
  // OGARSW and OGTSSW are single values among pairs. Together with the seven-field line they leave
  // room for just the first element of PNARGW, and its second opens the next line.
  put(u, k3, {q.GDTSGW(1), q.GDTSGW(2), q.GDTSLW(1), q.GDTSLW(2), q.OGARSW, q.OGTSSW, q.PNARGW(1)});
  put(u, k4,
      {q.PNARGW(2), q.PNTSGW(1), q.PNTSGW(2), q.PNTSLW(1), q.PNTSLW(2), q.REARGW(1), q.REARGW(2)});
  put(u, k5,
      {q.RETSGW(1), q.RETSGW(2), q.RETSLW(1), q.RETSLW(2), q.REXHGW(1), q.REXHGW(2), q.SLARGW(1)});
  put(u, k6,
      {q.SLARGW(2), q.SLTSGW(1), q.SLTSGW(2), q.SRTSLW(1), q.SRTSLW(2), q.VDARGW(1), q.VDARGW(2)});
  put(u, k7, {q.VDTSGW(1), q.VDTSGW(2), q.VDTSLW(1), q.VDTSLW(2)});
}

void dumpWTTTUX(int u) {
  static const Layout& k1 =
      layoutOf<R"L(/, 1X, "COMMON /WTTTUX/", /, 1X, "TTTUWW(1:NTUGSA*2/3)")L">();
  static const Layout& k2 = layoutOf<R"L(1X, "TTTUXW(1:NTUGSA*20/3)")L">();
  const int passes = qgbund.NTSPSQ;
  // These counts come from two different globals, and their product sets the size of both sections
  // below. If either is zero, the second section gets an end of 0, which lies before its first
  // element 1.
  const int groups = tubeGroups.NTUGS;
  // The matrix of NTSPSQ rows over the first words of the block, at most its
  // declared 1700 (and no more than the marching has sized).
  put(u, k1);
  // The counts are given as the declared extents too, so the matrix is read as packed to the size
  // of the case, not as part of a larger fixed matrix: 4 passes and 10 groups take up the first 40
  // words. Giving a fixed row maximum here would pick the wrong words from the second group on.
  DARRPC(words(wtttux.tttuww, kWallWords), 1, passes, passes, 1, groups, groups, u);
  put(u, k2);
  // Writing 10.0 first makes the whole product a double, as it is evaluated from left to right.
  // With 4 passes and 10 groups it is 400. With 100 of each it is 100000, which is past the 17000
  // declared words and still leaves bound unchanged, since bound guards the range of int and not
  // the end of an array.
  reals(words(wtttux.tttuxw, kExtremeWords), 1, kExtremeWords, bound(10.0 * passes * groups), u);
}

// Name and dump function of each block, in alphabetical order, which is also the order of the
// trace; the order of the functions above has no effect on it. The extent has to equal the number
// of entries: one entry too many does not compile, but one too few leaves a last element with a
// null function pointer, which DTWOUT would call. A new block therefore needs its function, an
// entry here and a larger extent.
constexpr std::array<BlockDump, 29> kBlocks{{
    {"QAIRDV", &dumpQAIRDV}, {"QCNTRL", &dumpQCNTRL}, {"QDESGN", &dumpQDESGN},
    {"QDVICE", &dumpQDVICE}, {"QFANCH", &dumpQFANCH}, {"QFANHW", &dumpQFANHW},
    {"QGBUND", &dumpQGBUND}, {"QGTUBE", &dumpQGTUBE}, {"QGUNIT", &dumpQGUNIT},
    {"QHUNIT", &dumpQHUNIT}, {"QMONTR", &dumpQMONTR}, {"QPBUND", &dumpQPBUND},
    {"QTFOUL", &dumpQTFOUL}, {"QTHEAT", &dumpQTHEAT}, {"QXFOUL", &dumpQXFOUL},
    {"UARINL", &dumpUARINL}, {"UAROUT", &dumpUAROUT}, {"UDESGN", &dumpUDESGN},
    {"UPUNIT", &dumpUPUNIT}, {"UTSINL", &dumpUTSINL}, {"UTSOUT", &dumpUTSOUT},
    {"WEIGHT", &dumpWEIGHT}, {"WGFTSX", &dumpWGFTSX}, {"WHUNIT", &dumpWHUNIT},
    {"WNOISE", &dumpWNOISE}, {"WPDARX", &dumpWPDARX}, {"WPDTSX", &dumpWPDTSX},
    {"WSTPRP", &dumpWSTPRP}, {"WTTTUX", &dumpWTTTUX},
}};

}  // namespace

// Gives other code the same table DTWOUT runs through, for instance to dump one block by name on a
// unit of its choice. The table is a constant with static storage, so the span stays valid for the
// whole run.
std::span<const BlockDump> blockDumps() { return kBlocks; }

// Traces either the global blocks or the ten arrays passed in, never both in one call. Selector 2
// picks the blocks and leaves the arrays unread; any other value prints the arrays, so 0, 1 and 7
// act alike and no selector is rejected. The title line comes first in both cases.
void DTWOUT(const FArray<float, 6, NDTOP>& DTOP, const FArray<float, 6, NDTGM>& DTGM,
            const FArray<float, 6, NDTPR>& DTPR, const FArray<float, 6, NDTDS>& DTDS,
            const FArray<float, 6, NDTPF>& DTPF, const FArray<int, 6, NDTOP>& IDTOP,
            const FArray<int, 6, NDTGM>& IDTGM, const FArray<int, 6, NDTPR>& IDTPR,
            const FArray<int, 6, NDTDS>& IDTDS, const FArray<int, 6, NDTPF>& IDTPF, int selector) {
  static const Layout& kTitle = layoutOf<R"L(1X, "SUBROUTINE DTWOUT TRACE", /, 1X)L">();
  // The unit is read anew on each call, so a change to MONTRQ takes effect with the next trace. It
  // is then passed down as u, and the dump functions do not look it up themselves.
  const int u = qdvice.MONTRQ;
  put(u, kTitle);
  if (selector == 2) {
    // Each function gets nothing but the unit; its data comes from the globals. The pointers are
    // called without a test, which relies on kBlocks having no empty entry.
    for (const BlockDump& b : kBlocks)
      b.dump(u);
    return;
  }

  static const Layout& kFlags =
      layoutOf<R"L(1X, /, 1X, "INPUT DATA BLOCK FLAG ARRAYS", /, 1X, "IDTOP")L">();
  static const Layout& kIDTGM = layoutOf<R"L(1X, /, 1X, "IDTGM")L">();
  static const Layout& kIDTPR = layoutOf<R"L(1X, /, 1X, "IDTPR")L">();
  static const Layout& kIDTDS = layoutOf<R"L(1X, /, 1X, "IDTDS")L">();
  static const Layout& kIDTPF = layoutOf<R"L(1X, /, 1X, "IDTPF")L">();
  static const Layout& kValues =
      layoutOf<R"L(1X, /, 1X, "INPUT DATA BLOCK ARRAYS", /, 1X, "DTOP")L">();
  static const Layout& kDTGM = layoutOf<R"L(1X, /, 1X, "DTGM")L">();
  static const Layout& kDTPR = layoutOf<R"L(1X, /, 1X, "DTPR")L">();
  static const Layout& kDTDS = layoutOf<R"L(1X, /, 1X, "DTDS")L">();
  static const Layout& kDTPF = layoutOf<R"L(1X, /, 1X, "DTPF")L">();
  put(u, kFlags);
  // The array itself is passed here, not a flat span, together with its two extents, so the whole
  // 6 by NDTOP matrix is printed without regard to how much of it the case uses. The five flag
  // arrays come first and the five value arrays after them in the same order, so a flag and its
  // value are found at the same subscripts in the two halves.
  DARRPB(IDTOP, 6, NDTOP, u);
  put(u, kIDTGM);
  DARRPB(IDTGM, 6, NDTGM, u);
  put(u, kIDTPR);
  DARRPB(IDTPR, 6, NDTPR, u);
  put(u, kIDTDS);
  DARRPB(IDTDS, 6, NDTDS, u);
  put(u, kIDTPF);
  DARRPB(IDTPF, 6, NDTPF, u);
  put(u, kValues);
  // From here on the arrays are real, so the printer changes from DARRPB to DARRPC. The extents
  // are those of the matching flag array: DTOP and IDTOP are both 6 by NDTOP.
  DARRPC(DTOP, 6, NDTOP, u);
  put(u, kDTGM);
  DARRPC(DTGM, 6, NDTGM, u);
  put(u, kDTPR);
  DARRPC(DTPR, 6, NDTPR, u);
  put(u, kDTDS);
  DARRPC(DTDS, 6, NDTDS, u);
  put(u, kDTPF);
  DARRPC(DTPF, 6, NDTPF, u);
}

// Unpacks the input blocks into the long form above, the five value arrays first and then the five
// flag arrays. The order matters: the compiler catches two exchanged arguments only where their
// element type or their extent differs.
void DTWOUT(const InputBlocks& b, int selector) {
  DTWOUT(b.DTOP, b.DTGM, b.DTPR, b.DTDS, b.DTPF, b.IDTOP, b.IDTGM, b.IDTPR, b.IDTDS, b.IDTPF,
         selector);
}

}  // namespace keld::engine
