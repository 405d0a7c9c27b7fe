/*
 * Writes the working variables of the calculation out as text lines, so that two states can be
 * compared line by line. The public function walks the global blocks in a fixed order and hands
 * their members to a collector, which formats each value and appends it to one list. Scalars give
 * a line whatever their value, while array elements give one only when they differ from zero. The
 * blocks are only read, and the result shows them as they stand at the moment of the call, so it
 * has to be taken after the step of interest and before anything overwrites them.
 */
#include "block_snapshot.h"

#include <charconv>
#include <string_view>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"

namespace keld::engine {

namespace {

// Gives the shortest decimal form that reads back as the same float, so 0.1f becomes 0.1 and two
// different finite floats never share a text. The result does not depend on the locale. A double
// argument would not compile, because it converts equally well to the float and the int overload.
std::string text(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the string must be cut at the returned end pointer.
  // The shortest form of a float fits well within the 32 bytes, which is why the error code is not
  // looked at.
  return std::string(buf, r.ptr);
}
std::string text(int v) { return std::to_string(v); }

// Collects the lines in the order of the calls and never sorts them, so reordering calls changes
// the result even when no value changed.
class Snapshot {
 public:
  // Writes block, member and value separated by blanks, for example "QCNTRL JPROGQ 1". Zero is
  // written too, so a switch that is off can be seen as such.
  template <typename T> void scalar(std::string_view block, std::string_view member, T v) {
    lines_.push_back(std::string(block) + " " + std::string(member) + " " + text(v));
  }

  // The elements of an array that are not zero, with their indices.
  template <typename T, auto... D>
  void array(std::string_view block, std::string_view member, const FArray<T, D...>& a) {
    using A = FArray<T, D...>;
    constexpr std::size_t rank = sizeof...(D);
    // The index arithmetic below knows one or two subscripts; without this check an array of three
    // dimensions would compile and get wrong index pairs.
    static_assert(rank == 1 || rank == 2, "one or two dimensions");
    // Runs over the flat storage, so the lines of an array follow its element order.
    for (std::size_t k = 0; k < A::kSize; ++k) {
      const T v = a.flat(k);
      // A missing element line therefore means zero, and an array full of zeros leaves no trace.
      // Negative zero compares equal to zero and is skipped as well, while a NaN is unequal to
      // everything and is listed.
      if (v == T{}) continue;
      std::string index;
      // Decided at compile time, so the second subscript is never asked of an array that has only
      // one.
      if constexpr (rank == 1) {
        // Counts from the declared lower bound: with lower bound 0 the first element is shown as
        // 0, with lower bound 1 as 1.
        index = std::to_string(A::lower(0) + static_cast<int>(k));
      } else {
        // The first subscript runs fastest. With 3 rows, both lower bounds 1 and k = 7, the
        // remainder 1 gives row 2 and the quotient 2 gives column 3, written "2,3".
        const auto n1 = static_cast<std::size_t>(A::extent(0));
        index = std::to_string(A::lower(0) + static_cast<int>(k % n1)) + "," +
                std::to_string(A::lower(1) + static_cast<int>(k / n1));
      }
      lines_.push_back(std::string(block) + " " + std::string(member) + "(" + index + ") " +
                       text(v));
    }
  }

  // Moves the list out, so it is meant as the last call on a collector.
  std::vector<std::string> take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace

// The member name is turned into the label, so label and value cannot drift apart, but renaming a
// member changes the snapshot text. Both macros expect a collector named s in the calling scope.
#define SCALAR(block, inst, member) s.scalar(block, #member, inst.member)
#define ARRAY(block, inst, member) s.array(block, #member, inst.member)

// Takes the blocks in alphabetical order, with the enhancement points after QTHEAT, which is not
// the order in which INPSET fills them. The first differing line is thus not necessarily the first
// step that went differently. When message 575 ends a transfer early, blocks not yet reached show
// whatever they held before.
std::vector<std::string> snapshotWorkingVariables() {
  Snapshot s;

  // Holds the label for the calls that follow; it must be set anew before each block, or the lines
  // would carry the previous block's name.
  const char* b = "QAIRDV";
  SCALAR(b, qairdv, JIDARQ);
  SCALAR(b, qairdv, NBNDHQ);
  SCALAR(b, qairdv, NBNDIQ);
  SCALAR(b, qairdv, NBNDJQ);
  SCALAR(b, qairdv, NBNDLQ);
  ARRAY(b, qairdv, NTUDSQ);
  ARRAY(b, qairdv, GXARDQ);
  ARRAY(b, qairdv, TTARDQ);

  b = "QCNTRL";
  SCALAR(b, qcntrl, IITMXQ);
  SCALAR(b, qcntrl, IITDMQ);
  SCALAR(b, qcntrl, IITOLQ);
  SCALAR(b, qcntrl, JCNVGQ);
  ARRAY(b, qcntrl, NMSGCQ);
  SCALAR(b, qcntrl, JDSTSQ);
  SCALAR(b, qcntrl, JEXCHQ);
  SCALAR(b, qcntrl, JFACEQ);
  SCALAR(b, qcntrl, JOPTNQ);
  SCALAR(b, qcntrl, JPHARQ);
  SCALAR(b, qcntrl, JPHTSQ);
  SCALAR(b, qcntrl, JPROGQ);
  SCALAR(b, qcntrl, JSTHTQ);
  SCALAR(b, qcntrl, JSWXSQ);
  SCALAR(b, qcntrl, JSWXRQ);
  SCALAR(b, qcntrl, JUNOPQ);
  SCALAR(b, qcntrl, JUNRSQ);
  SCALAR(b, qcntrl, SHRTOQ);
  SCALAR(b, qcntrl, SHRTSQ);
  ARRAY(b, qcntrl, JPRTRQ);

  b = "QDESGN";
  SCALAR(b, qdesgn, PDTDMQ);
  SCALAR(b, qdesgn, PDXDBQ);
  SCALAR(b, qdesgn, VUTDMQ);
  SCALAR(b, qdesgn, VUTDNQ);
  SCALAR(b, qdesgn, WXTDMQ);
  SCALAR(b, qdesgn, WXTDNQ);
  SCALAR(b, qdesgn, ZDTDMQ);
  SCALAR(b, qdesgn, ZDTDNQ);
  SCALAR(b, qdesgn, NTDPMQ);
  SCALAR(b, qdesgn, NTDPNQ);

  b = "QDVICE";
  SCALAR(b, qdvice, MLNMXQ);
  SCALAR(b, qdvice, MUSRXQ);

  b = "QFANCH";
  SCALAR(b, qfanch, DIFACQ);
  ARRAY(b, qfanch, EYFACQ);
  SCALAR(b, qfanch, GDARCQ);
  ARRAY(b, qfanch, PSFACQ);
  SCALAR(b, qfanch, RVFACQ);
  ARRAY(b, qfanch, VRARCQ);
  SCALAR(b, qfanch, VRARWQ);
  SCALAR(b, qfanch, WAFACQ);
  SCALAR(b, qfanch, JFACHQ);

  b = "QFANHW";
  SCALAR(b, qfanhw, ACFAFQ);
  SCALAR(b, qfanhw, ACRTPQ);
  SCALAR(b, qfanhw, ANLVOQ);
  SCALAR(b, qfanhw, DHALTQ);
  SCALAR(b, qfanhw, DHBNEQ);
  SCALAR(b, qfanhw, DHPNAQ);
  SCALAR(b, qfanhw, DHPNMQ);
  SCALAR(b, qfanhw, DHUNCQ);
  SCALAR(b, qfanhw, DIFAEQ);
  SCALAR(b, qfanhw, EYFADQ);
  SCALAR(b, qfanhw, EYFASQ);
  SCALAR(b, qfanhw, PKFAGQ);
  SCALAR(b, qfanhw, PKFASQ);
  SCALAR(b, qfanhw, PKLVIQ);
  SCALAR(b, qfanhw, PKUNEQ);
  SCALAR(b, qfanhw, RVFANQ);
  SCALAR(b, qfanhw, SDFANQ);
  SCALAR(b, qfanhw, TTFAWQ);
  SCALAR(b, qfanhw, JSCIDQ);
  SCALAR(b, qfanhw, JTPFIQ);
  SCALAR(b, qfanhw, JTPLVQ);

  b = "QGBUND";
  SCALAR(b, qgbund, ACBNFQ);
  SCALAR(b, qgbund, DDBNHQ);
  SCALAR(b, qgbund, DDBNLQ);
  SCALAR(b, qgbund, DDBNWQ);
  ARRAY(b, qgbund, DIBNHQ);
  SCALAR(b, qgbund, XDBNLQ);
  SCALAR(b, qgbund, JLYBNQ);
  SCALAR(b, qgbund, JRPBNQ);
  SCALAR(b, qgbund, JTPBNQ);
  SCALAR(b, qgbund, JTPBTQ);
  SCALAR(b, qgbund, NRPBNQ);
  SCALAR(b, qgbund, NTSPSQ);
  SCALAR(b, qgbund, NTUBNQ);
  ARRAY(b, qgbund, NTUFNQ);
  SCALAR(b, qgbund, NTURMQ);
  SCALAR(b, qgbund, NTURPQ);
  SCALAR(b, qgbund, NTURWQ);
  SCALAR(b, qgbund, NTUTRQ);
  ARRAY(b, qgbund, NTUPIQ);

  b = "QGTUBE";
  ARRAY(b, qgtube, ACBNSQ);
  ARRAY(b, qgtube, ACFNSQ);
  ARRAY(b, qgtube, ACTUIQ);
  SCALAR(b, qgtube, ANLYTQ);
  ARRAY(b, qgtube, ARENFQ);
  ARRAY(b, qgtube, ARRTBQ);
  ARRAY(b, qgtube, ARRTFQ);
  SCALAR(b, qgtube, ARTUSQ);
  ARRAY(b, qgtube, CNEXMQ);
  ARRAY(b, qgtube, GDEXMQ);
  ARRAY(b, qgtube, DDFNPQ);
  ARRAY(b, qgtube, DDFNWQ);
  SCALAR(b, qgtube, DDTUPQ);
  ARRAY(b, qgtube, DIFNRQ);
  ARRAY(b, qgtube, DIFNTQ);
  ARRAY(b, qgtube, DITUHQ);
  ARRAY(b, qgtube, DITUIQ);
  ARRAY(b, qgtube, DITUEQ);
  ARRAY(b, qgtube, RDFNHQ);
  ARRAY(b, qgtube, XDFNLQ);
  SCALAR(b, qgtube, XDTUPQ);
  SCALAR(b, qgtube, YDTUPQ);
  ARRAY(b, qgtube, ZDFNFQ);
  ARRAY(b, qgtube, ZDFNPQ);
  ARRAY(b, qgtube, ZDFNSQ);
  ARRAY(b, qgtube, ZDFNTQ);
  SCALAR(b, qgtube, ZDTUEQ);
  SCALAR(b, qgtube, ZDTUSQ);
  SCALAR(b, qgtube, ZDTUTQ);
  ARRAY(b, qgtube, JEXMTQ);
  SCALAR(b, qgtube, JLYTUQ);
  ARRAY(b, qgtube, JTPFNQ);
  ARRAY(b, qgtube, NFNCRQ);
  ARRAY(b, qgtube, NFNLRQ);
  SCALAR(b, qgtube, NFNTPQ);
  SCALAR(b, qgtube, NTUSPQ);
  ARRAY(b, qgtube, DDFNRQ);
  ARRAY(b, qgtube, DDTUWQ);
  ARRAY(b, qgtube, DMFNDQ);
  ARRAY(b, qgtube, DMTUEQ);
  ARRAY(b, qgtube, DMTUIQ);
  ARRAY(b, qgtube, DNFNDQ);
  ARRAY(b, qgtube, DNTUEQ);
  ARRAY(b, qgtube, DNTUIQ);
  SCALAR(b, qgtube, JSHTUQ);
  ARRAY(b, qgtube, JPDCLQ);

  b = "QGUNIT";
  SCALAR(b, qgunit, ANARFQ);
  SCALAR(b, qgunit, ANBNRQ);
  SCALAR(b, qgunit, ANTUIQ);
  ARRAY(b, qgunit, tableAfterANTUIQ);
  SCALAR(b, qgunit, DDHDIQ);
  SCALAR(b, qgunit, DDHDLQ);
  SCALAR(b, qgunit, DDHDOQ);
  SCALAR(b, qgunit, DDHDWQ);
  SCALAR(b, qgunit, DDHDXQ);
  SCALAR(b, qgunit, DIHDIQ);
  SCALAR(b, qgunit, DIHDOQ);
  SCALAR(b, qgunit, DINZIQ);
  SCALAR(b, qgunit, DINZOQ);
  SCALAR(b, qgunit, PKPPPQ);
  ARRAY(b, qgunit, tableAfterPKPPPQ);
  SCALAR(b, qgunit, JBNUBQ);
  SCALAR(b, qgunit, JFOTSQ);
  SCALAR(b, qgunit, JSHFAQ);
  SCALAR(b, qgunit, JTPHDQ);
  SCALAR(b, qgunit, JTPFAQ);
  SCALAR(b, qgunit, NBNBYQ);
  SCALAR(b, qgunit, NBYUNQ);
  SCALAR(b, qgunit, NFABYQ);
  SCALAR(b, qgunit, NNZINQ);
  SCALAR(b, qgunit, NNZOTQ);
  ARRAY(b, qgunit, ACHDPQ);
  ARRAY(b, qgunit, DDPSHQ);
  ARRAY(b, qgunit, DDPSVQ);
  ARRAY(b, qgunit, JTPPCQ);
  ARRAY(b, qgunit, NRWPNQ);
  ARRAY(b, qgunit, NTRPNQ);
  ARRAY(b, qgunit, NTUPCQ);
  ARRAY(b, qgunit, NTUPSQ);
  ARRAY(b, qgunit, groupsAfterNTUPSQ);

  b = "QMONTR";
  // The only member here is an array, so the block does not appear at all when its elements are
  // zero.
  ARRAY(b, qmontr, JMNTRQ);

  b = "QPBUND";
  ARRAY(b, qpbund, GHUMIQ);
  ARRAY(b, qpbund, GXAR1Q);
  ARRAY(b, qpbund, GXAR2Q);
  ARRAY(b, qpbund, FPXS1Q);
  ARRAY(b, qpbund, FPXS2Q);
  ARRAY(b, qpbund, HTARFQ);
  ARRAY(b, qpbund, HTAR1Q);
  ARRAY(b, qpbund, HTAR2Q);
  ARRAY(b, qpbund, HTARXQ);
  ARRAY(b, qpbund, HPXS1Q);
  ARRAY(b, qpbund, HPXS2Q);
  ARRAY(b, qpbund, HPXSCQ);
  ARRAY(b, qpbund, HPXSEQ);
  ARRAY(b, qpbund, PDAR1Q);
  ARRAY(b, qpbund, PDAR2Q);
  // This value, QDARIQ and VUXSRQ are the scalars of the block and appear in every snapshot; the
  // rest shows only where filled.
  SCALAR(b, qpbund, PDXSRQ);
  ARRAY(b, qpbund, PPXS1Q);
  ARRAY(b, qpbund, PPXS2Q);
  ARRAY(b, qpbund, PPXSCQ);
  ARRAY(b, qpbund, PPXSEQ);
  SCALAR(b, qpbund, QDARIQ);
  SCALAR(b, qpbund, VUXSRQ);
  ARRAY(b, qpbund, JFIXSQ);
  ARRAY(b, qpbund, JHIXSQ);
  ARRAY(b, qpbund, JHUMIQ);
  ARRAY(b, qpbund, JMIXSQ);
  ARRAY(b, qpbund, JPIXSQ);
  ARRAY(b, qpbund, JXUSEQ);

  b = "QTFOUL";
  SCALAR(b, qtfoul, CNTFMQ);
  SCALAR(b, qtfoul, DDTFIQ);
  SCALAR(b, qtfoul, DDTFLQ);
  SCALAR(b, qtfoul, HRTFIQ);
  SCALAR(b, qtfoul, HRTFKQ);
  ARRAY(b, qtfoul, HRTFPQ);
  ARRAY(b, qtfoul, HRTFVQ);
  ARRAY(b, qtfoul, ZZTFPQ);
  SCALAR(b, qtfoul, JTFCSQ);
  SCALAR(b, qtfoul, JTFFIQ);
  SCALAR(b, qtfoul, JTFSHQ);
  SCALAR(b, qtfoul, JTFSPQ);
  SCALAR(b, qtfoul, JTFSWQ);

  b = "QTHEAT";
  SCALAR(b, qtheat, CFTS1Q);
  SCALAR(b, qtheat, CFTS2Q);
  SCALAR(b, qtheat, HJTS1Q);
  SCALAR(b, qtheat, HJTS2Q);
  ARRAY(b, qtheat, HTTSFQ);
  SCALAR(b, qtheat, HTTSMQ);
  SCALAR(b, qtheat, PGTSMQ);
  SCALAR(b, qtheat, QDTSIQ);
  SCALAR(b, qtheat, RETS1Q);
  SCALAR(b, qtheat, RETS2Q);
  SCALAR(b, qtheat, TETTTQ);
  SCALAR(b, qtheat, TETTPQ);
  SCALAR(b, qtheat, ZZCTBQ);
  SCALAR(b, qtheat, ZZETBQ);
  SCALAR(b, qtheat, JBMTSQ);
  SCALAR(b, qtheat, JEITSQ);
  SCALAR(b, qtheat, JESTSQ);
  SCALAR(b, qtheat, JFDTSQ);
  SCALAR(b, qtheat, JHITSQ);
  SCALAR(b, qtheat, JPITSQ);
  SCALAR(b, qtheat, JVSTSQ);
  SCALAR(b, qtheat, JWDTSQ);
  SCALAR(b, qtheat, MENP1Q);
  SCALAR(b, qtheat, MENP2Q);

  b = "ENHANCEMENT";
  ARRAY(b, enhancementPoints, surfaceCode);
  ARRAY(b, enhancementPoints, correlationType);
  ARRAY(b, enhancementPoints, startIndex);
  ARRAY(b, enhancementPoints, endIndex);
  // In these tables a stored 0, such as the logarithm of 1, is left out just like an unfilled
  // place.
  ARRAY(b, enhancementPoints, lnReynolds);
  ARRAY(b, enhancementPoints, lnFriction);
  ARRAY(b, enhancementPoints, lnColburn);
  SCALAR(b, enhancementPoints, firstSet);

  b = "QXFOUL";
  SCALAR(b, qxfoul, CNAFMQ);
  SCALAR(b, qxfoul, DDAF1Q);
  SCALAR(b, qxfoul, DDAF2Q);
  SCALAR(b, qxfoul, HRAFCQ);
  SCALAR(b, qxfoul, NAFR1Q);
  SCALAR(b, qxfoul, NAFR2Q);

  b = "UARINL";
  SCALAR(b, uarinl, GHARIU);
  SCALAR(b, uarinl, PSARIU);
  SCALAR(b, uarinl, SHARIU);
  SCALAR(b, uarinl, TTARIU);

  b = "UAROUT";
  SCALAR(b, uarout, GHAROU);
  SCALAR(b, uarout, PSAROU);
  SCALAR(b, uarout, SHAROU);
  SCALAR(b, uarout, TTAROU);

  b = "UPUNIT";
  SCALAR(b, upunit, GFARBU);
  SCALAR(b, upunit, GFARFU);
  SCALAR(b, upunit, GFARUU);

  b = "UTSINL";
  SCALAR(b, utsinl, GFTHIU);
  SCALAR(b, utsinl, GFTSIU);
  SCALAR(b, utsinl, PSTSIU);
  SCALAR(b, utsinl, SHTSIU);
  SCALAR(b, utsinl, TTTSIU);
  SCALAR(b, utsinl, XGTSIU);

  b = "UTSOUT";
  SCALAR(b, utsout, GFTHOU);
  SCALAR(b, utsout, PSTSOU);
  SCALAR(b, utsout, SHTSOU);
  SCALAR(b, utsout, TTTSOU);
  SCALAR(b, utsout, XGTSOU);

  b = "WPDTSX";
  // A scalar, so every snapshot ends with this line.
  SCALAR(b, wpdtsx, givenPressureDrop);

  return s.take();
}

}  // namespace keld::engine
