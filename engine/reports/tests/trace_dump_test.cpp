// The trace dump DTWOUT: golden dumps of seeded blocks in both modes, a
// reading of the block dump that pairs every value with the name above it,
// the layouts' irregular lines, the array sections and their counts, and
// counts beyond the arrays.
//
// Seeding: every member the dump prints gets a value of its own, a serial
// number (reals the serial plus 0.5, so an integer printed in an E field or a
// real in an I field shows); every array printed by an array printer holds
// values that carry its own number, (1 + k/1000) 10^id for a real array and
// 1000 id + k for an integer array, k the element's index, so a grid that
// shows a value of another array has read the wrong array or past it.
//
// The golden files in tests/golden/ were checked by hand once against the
// name lines of the dump's layouts (and are checked again by the reading
// below). After a deliberate change, refresh them and review the diff:
//   KELD_UPDATE_GOLDEN=1 build/asan/engine/reports/keld_engine_reports_tests
//   --gtest_filter='TraceDumpGolden.*'

#include "engine/reports/trace_dump.h"

#include <gtest/gtest.h>

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/reports/tests/report_fixture.h"
#include "keld_test_paths.h"

namespace keld::engine {
namespace trace_dump_test {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The whole line as printed, its two leading blanks included: bandsUnder and the count of refusals
// compare for equality, so a changed blank would make each refusal look like a missing one.
constexpr const char* kRefused = "  ARRAY NOT PRINTED DUE TO INCORRECT SPECIFICATION OF DIMENSIONS";

// ---------------------------------------------------------------------------
// Seeding.

struct Expected {
  // True when the dump must print the member without an exponent; readBlockDump compares it with
  // whether the printed value has an E.
  bool integer;
  // A double, so a seeded int and a seeded float are both held exactly and one comparison serves
  // both.
  double value;
};

// Writes a value into a member and in the same call records under the member's printed name what
// the dump has to show. The values follow from the order of the calls, so a call put in the middle
// shifts the later serials and changes the golden block dump. It keeps copies and no pointers, so
// later changes to the blocks leave the records as they were.
class Seeder {
 public:
  // Keyed by the name as the name lines print it, with the index for an element, as in NTUDSQ(1).
  // The block mode golden test requires each key to be found in the dump.
  std::map<std::string, Expected> byName;
  // Real and integer arrays are numbered apart, so one of each may share a number; arrayIsReal
  // tells how to read it.
  std::map<std::string, int> arrayId;  // array name -> its number
  std::map<std::string, bool> arrayIsReal;

  // Draws on the same counter as integer(), so no two members seeded through these two share a
  // serial. The half is exact in binary and leaves no rounding in the float.
  void real(const std::string& name, float& v) {
    v = static_cast<float>(serial_++) + 0.5f;
    byName[name] = {false, v};
  }
  // Shares the serial with real(), and stores the int as a double for the comparison in the
  // reading.
  void integer(const std::string& name, int& v) {
    v = serial_++;
    byName[name] = {true, static_cast<double>(v)};
  }
  // A count of the case: a value of the test's choice.
  void count(const std::string& name, int& v, int value) {
    // Takes no serial, so changing a count leaves the values of the other members alone.
    v = value;
    byName[name] = {true, static_cast<double>(value)};
  }
  // Names the elements with the array's own bounds, taken from its type: an array that starts at 0
  // records NAME(0) too, which matters for elements the dump leaves out.
  template <auto D> void reals(const std::string& name, FArray<float, D>& a) {
    using A = FArray<float, D>;
    for (int i = A::lower(0); i <= A::upper(0); ++i)
      real(name + "(" + std::to_string(i) + ")", a(i));
  }
  template <auto D> void integers(const std::string& name, FArray<int, D>& a) {
    using A = FArray<int, D>;
    for (int i = A::lower(0); i <= A::upper(0); ++i)
      integer(name + "(" + std::to_string(i) + ")", a(i));
  }
  // An array of an array printer: element k (its index, or its word number
  // counted from `first`) carries the array's number.
  void realArray(const std::string& name, float* a, std::size_t n, int first) {
    // The number becomes the decimal exponent of the elements. A float ends near 3.4E+38 and the
    // mantissa stays below 2, so numbers up to 38 fit.
    const int id = nextRealId_++;
    arrayId[name] = id;
    arrayIsReal[name] = true;
    for (std::size_t w = 0; w < n; ++w) {
      // The remainder keeps the mantissa from 1.000 to 1.999, so the printed exponent is the
      // array's number, and three decimals show the element. TTARDQ is real array 2: its element
      // 144 is 1.144 x 100 and prints as 1.144E+02.
      const int k = (first + static_cast<int>(w)) % 1000;
      a[w] = static_cast<float>((1.0 + k / 1000.0) * std::pow(10.0, id));
    }
  }
  // The thousands digit is the array's number and the last three digits are the word, so element 5
  // of array 2 is 2005. A number above 9 would need five digits, more than the four columns of a
  // grid cell. Word 1000 gives remainder 0, and dividing by 1000 still returns the number.
  void intArray(const std::string& name, int* a, std::size_t n) {
    const int id = nextIntId_++;
    arrayId[name] = id;
    arrayIsReal[name] = false;
    for (std::size_t w = 0; w < n; ++w)
      a[w] = 1000 * id + static_cast<int>((w + 1) % 1000);
  }
  // Seeds the whole storage, not just the part the counts select, so an element printed from
  // beyond the counts still carries its array's number. In an array of several dimensions the
  // element number is the word number in storage order.
  template <typename T, auto... D> void array(const std::string& name, FArray<T, D...>& a) {
    // The branch is chosen at compile time: the data pointer is a float* or an int* and fits only
    // one of the two calls.
    if constexpr (std::is_same_v<T, float>)
      realArray(name, a.data(), a.size(), FArray<T, D...>::lower(0) == 0 ? 0 : 1);
    else
      intArray(name, a.data(), a.size());
  }

 private:
  // Starts above the counts of the seeded case, which run from 2 to 10, so a serial printed in
  // place of one of them shows.
  int serial_ = 101;
  // Array numbers start at 1, because an array left at zero prints the exponent 00 and would pass
  // for number 0.
  int nextRealId_ = 1;
  int nextIntId_ = 1;
};

// The counts of the seeded case: small arrays, every section printed.
constexpr int kPasses = 2;       // NTSPSQ
constexpr int kRows = 3;         // NTURWQ
constexpr int kSteps = 4;        // NTUSPQ
// The grid arrays are printed in full once the product of kAlong and kAcross is positive, so these
// two values only have to be above zero.
constexpr int kAlong = 5;        // NBNDIQ
constexpr int kAcross = 6;       // NBNDJQ
constexpr int kRowTubes = 7;     // NTURMQ
// Up to 16 groups go into one band of NTUPCQ, so nine stay on a single row.
constexpr int kGroups = 9;       // NTUGT
// Equal to kRows; the other counts of the case differ from each other and from these two, so most
// swaps of counts change the shape of a grid.
constexpr int kXGroups = 3;      // NTUGM
// With two passes this gives 2 x 10 = 20 values in TTTUWW and 10 x 2 x 10 = 200 in TTTUXW.
constexpr int kPassGroups = 10;  // NTUGS

// Seeds every block that the block dump prints; the monitor unit stays.
Seeder seedBlocks(int monitorUnit) {
  // The order of the statements below fixes the serials and the array numbers, and with them the
  // golden file. A member added to the dump needs a line here, or the reading reports that no such
  // member exists.
  Seeder s;
  {
    QAIRDV& q = qairdv;
    s.integer("JIDARQ", q.JIDARQ);
    s.integer("NBNDHQ", q.NBNDHQ);
    s.count("NBNDIQ", q.NBNDIQ, kAlong);
    s.count("NBNDJQ", q.NBNDJQ, kAcross);
    s.integer("NBNDLQ", q.NBNDLQ);
    s.integers("NTUDSQ", q.NTUDSQ);
    // The first real arrays seeded: GXARDQ shows the exponent 01 in its grid and TTARDQ 02.
    s.array("GXARDQ", q.GXARDQ);
    s.array("TTARDQ", q.TTARDQ);
  }
  {
    QCNTRL& q = qcntrl;
    // The entries after the first are bare braces and take their type from the spelled-out
    // std::pair, so an entry moved to the front must name the type itself. A name paired with the
    // wrong member shows in the reading as a wrong value.
    for (auto [n, v] : {std::pair<const char*, int*>{"IITMXQ", &q.IITMXQ},
                        {"IITDMQ", &q.IITDMQ},
                        {"IITOLQ", &q.IITOLQ},
                        {"JCNVGQ", &q.JCNVGQ},
                        {"JDSTSQ", &q.JDSTSQ},
                        {"JEXCHQ", &q.JEXCHQ},
                        {"JFACEQ", &q.JFACEQ},
                        {"JFILEQ", &q.JFILEQ},
                        {"JOPTNQ", &q.JOPTNQ},
                        {"JPHARQ", &q.JPHARQ},
                        {"JPHTSQ", &q.JPHTSQ},
                        {"JPPDSQ", &q.JPPDSQ},
                        {"JPROGQ", &q.JPROGQ},
                        {"JSTHTQ", &q.JSTHTQ},
                        {"JSWXSQ", &q.JSWXSQ},
                        {"JSWXRQ", &q.JSWXRQ},
                        {"JUCONQ", &q.JUCONQ},
                        {"JUNOPQ", &q.JUNOPQ},
                        {"JUNRSQ", &q.JUNRSQ},
                        {"JVAXCQ", &q.JVAXCQ},
                        {"JWARNQ", &q.JWARNQ},
                        {"INOUTQ", &q.INOUTQ}})
      s.integer(n, *v);
    // This block's reals print with four digits, one fewer than elsewhere. SHRTOQ gets 132.5 here
    // and prints as 0.1325E+03 without loss; from serial 1000 on the half would be rounded away
    // and the exact comparison would fail.
    s.real("SHRTOQ", q.SHRTOQ);
    s.real("SHRTSQ", q.SHRTSQ);
    s.real("VERSNQ", q.VERSNQ);
    s.integers("JPRTRQ", q.JPRTRQ);
  }
  {
    QDESGN& q = qdesgn;
    for (auto [n, v] : {std::pair<const char*, float*>{"PDTDMQ", &q.PDTDMQ},
                        {"PDXDBQ", &q.PDXDBQ},
                        {"VUTDMQ", &q.VUTDMQ},
                        {"VUTDNQ", &q.VUTDNQ},
                        {"WXTDMQ", &q.WXTDMQ},
                        {"WXTDNQ", &q.WXTDNQ},
                        {"ZDTDMQ", &q.ZDTDMQ},
                        {"ZDTDNQ", &q.ZDTDNQ}})
      s.real(n, *v);
    // The two integers of a block that is otherwise real; the recorded type lets the reading
    // notice if they are printed in real fields.
    s.integer("NTDPMQ", q.NTDPMQ);
    s.integer("NTDPNQ", q.NTDPNQ);
  }
  {
    QDVICE& q = qdvice;
    for (auto [n, v] : {std::pair<const char*, int*>{"MINT1Q", &q.MINT1Q},
                        {"MINT2Q", &q.MINT2Q},
                        {"MLNMXQ", &q.MLNMXQ},
                        {"MLNPRQ", &q.MLNPRQ},
                        {"MLNP1Q", &q.MLNP1Q},
                        {"MLNP2Q", &q.MLNP2Q},
                        {"MPPDSQ", &q.MPPDSQ},
                        {"MREADQ", &q.MREADQ},
                        {"MSUM1Q", &q.MSUM1Q},
                        {"MUCONQ", &q.MUCONQ},
                        {"MUSRDQ", &q.MUSRDQ},
                        {"MUSRXQ", &q.MUSRXQ},
                        {"MVDUSQ", &q.MVDUSQ},
                        {"MVDU1Q", &q.MVDU1Q},
                        {"MWARNQ", &q.MWARNQ},
                        {"MWOUTQ", &q.MWOUTQ}})
      s.integer(n, *v);
    // The dump goes to the unit held in MONTRQ, so a serial here would send it away from the unit
    // that monitor() reads. It is still recorded, because the dump prints it.
    s.count("MONTRQ", q.MONTRQ, monitorUnit);
  }
  {
    QFANCH& q = qfanch;
    s.real("DIFACQ", q.DIFACQ);
    s.reals("EYFACQ", q.EYFACQ);
    s.real("GDARCQ", q.GDARCQ);
    s.reals("PSFACQ", q.PSFACQ);
    s.real("RVFACQ", q.RVFACQ);
    s.reals("VRARCQ", q.VRARCQ);
    s.real("VRARWQ", q.VRARWQ);
    s.real("WAFACQ", q.WAFACQ);
    s.integer("JFACHQ", q.JFACHQ);
  }
  {
    QFANHW& q = qfanhw;
    for (auto [n, v] : {std::pair<const char*, float*>{"ACFAFQ", &q.ACFAFQ},
                        {"ACRTPQ", &q.ACRTPQ},
                        {"ANLVOQ", &q.ANLVOQ},
                        {"DHALTQ", &q.DHALTQ},
                        {"DHBNEQ", &q.DHBNEQ},
                        {"DHPNAQ", &q.DHPNAQ},
                        {"DHPNMQ", &q.DHPNMQ},
                        {"DHUNCQ", &q.DHUNCQ},
                        {"DIFAEQ", &q.DIFAEQ},
                        {"EYFADQ", &q.EYFADQ},
                        {"EYFASQ", &q.EYFASQ},
                        {"PKFAGQ", &q.PKFAGQ},
                        {"PKFASQ", &q.PKFASQ},
                        {"PKLVIQ", &q.PKLVIQ},
                        {"PKUNEQ", &q.PKUNEQ},
                        {"RVFANQ", &q.RVFANQ},
                        {"TTFAWQ", &q.TTFAWQ}})
      s.real(n, *v);
    s.integer("JSCIDQ", q.JSCIDQ);
    s.integer("JTPFIQ", q.JTPFIQ);
    s.integer("JTPLVQ", q.JTPLVQ);
  }
  // The first integer array seeded, so it has number 1 and its 24 elements print as 1001 to 1024.
  s.array("JMNTRQ", qmontr.JMNTRQ);
  {
    QGBUND& q = qgbund;
    s.real("ACBNFQ", q.ACBNFQ);
    s.real("DDBNHQ", q.DDBNHQ);
    s.real("DDBNLQ", q.DDBNLQ);
    s.real("DDBNWQ", q.DDBNWQ);
    s.reals("DIBNHQ", q.DIBNHQ);
    s.real("XDBNLQ", q.XDBNLQ);
    s.integer("JLYBNQ", q.JLYBNQ);
    s.integer("JRPBNQ", q.JRPBNQ);
    s.integer("JTPBNQ", q.JTPBNQ);
    s.integer("JTPBTQ", q.JTPBTQ);
    s.integer("NRPBNQ", q.NRPBNQ);
    // Sizes the arrays by pass in /QGUNIT/ and /WPDTSX/, so it is chosen small instead of taking a
    // serial above 100.
    s.count("NTSPSQ", q.NTSPSQ, kPasses);
    s.integer("NTUBNQ", q.NTUBNQ);
    s.integers("NTUFNQ", q.NTUFNQ);
    s.count("NTURMQ", q.NTURMQ, kRowTubes);
    s.integer("NTURPQ", q.NTURPQ);
    s.count("NTURWQ", q.NTURWQ, kRows);
    s.integer("NTUTRQ", q.NTUTRQ);
    s.array("NTUPIQ", q.NTUPIQ);
  }
  {
    QGTUBE& q = qgtube;
    s.reals("ACBNSQ", q.ACBNSQ);
    s.reals("ACFNSQ", q.ACFNSQ);
    s.real("ANLYTQ", q.ANLYTQ);
    s.reals("ARRTBQ", q.ARRTBQ);
    s.reals("ARRTFQ", q.ARRTFQ);
    s.real("ARTUSQ", q.ARTUSQ);
    s.reals("CNEXMQ", q.CNEXMQ);
    s.reals("GDEXMQ", q.GDEXMQ);
    s.reals("DDFNPQ", q.DDFNPQ);
    s.reals("DDFNWQ", q.DDFNWQ);
    s.real("DDTUPQ", q.DDTUPQ);
    s.reals("DIFNRQ", q.DIFNRQ);
    s.reals("DIFNTQ", q.DIFNTQ);
    s.reals("DITUIQ", q.DITUIQ);
    s.reals("DITUEQ", q.DITUEQ);
    s.reals("RDFNHQ", q.RDFNHQ);
    s.reals("XDFNLQ", q.XDFNLQ);
    s.real("XDTUPQ", q.XDTUPQ);
    s.real("YDTUPQ", q.YDTUPQ);
    s.reals("ZDFNFQ", q.ZDFNFQ);
    s.reals("ZDFNPQ", q.ZDFNPQ);
    s.reals("ZDFNSQ", q.ZDFNSQ);
    s.reals("ZDFNTQ", q.ZDFNTQ);
    s.real("ZDTUEQ", q.ZDTUEQ);
    s.real("ZDTUSQ", q.ZDTUSQ);
    s.real("ZDTUTQ", q.ZDTUTQ);
    s.integers("JEXMTQ", q.JEXMTQ);
    s.integer("JLYTUQ", q.JLYTUQ);
    s.integers("JTPFNQ", q.JTPFNQ);
    s.integers("NFNCRQ", q.NFNCRQ);
    s.integers("NFNLRQ", q.NFNLRQ);
    s.integer("NFNTPQ", q.NFNTPQ);
    // A count and not a serial, because JPDCLQ is printed by this number of steps.
    s.count("NTUSPQ", q.NTUSPQ, kSteps);
    s.reals("DDFNRQ", q.DDFNRQ);
    s.reals("DDTUWQ", q.DDTUWQ);
    s.reals("DMFNDQ", q.DMFNDQ);
    s.reals("DMTUEQ", q.DMTUEQ);
    s.reals("DMTUIQ", q.DMTUIQ);
    s.reals("DNFNDQ", q.DNFNDQ);
    s.reals("DNTUEQ", q.DNTUEQ);
    s.reals("DNTUIQ", q.DNTUIQ);
    s.integer("JSHTUQ", q.JSHTUQ);
    s.array("JPDCLQ", q.JPDCLQ);
  }
  {
    QGUNIT& q = qgunit;
    for (auto [n, v] : {std::pair<const char*, float*>{"ANARFQ", &q.ANARFQ},
                        {"ANBNRQ", &q.ANBNRQ},
                        {"ANTUIQ", &q.ANTUIQ},
                        {"DDHDIQ", &q.DDHDIQ},
                        {"DDHDLQ", &q.DDHDLQ},
                        {"DDHDOQ", &q.DDHDOQ},
                        {"DDHDWQ", &q.DDHDWQ},
                        {"DDHDXQ", &q.DDHDXQ},
                        {"DIHDIQ", &q.DIHDIQ},
                        {"DIHDOQ", &q.DIHDOQ},
                        {"DINZIQ", &q.DINZIQ},
                        {"DINZOQ", &q.DINZOQ},
                        {"PKPPPQ", &q.PKPPPQ}})
      s.real(n, *v);
    for (auto [n, v] : {std::pair<const char*, int*>{"JBNUBQ", &q.JBNUBQ},
                        {"JFOTSQ", &q.JFOTSQ},
                        {"JSHFAQ", &q.JSHFAQ},
                        {"JTPHDQ", &q.JTPHDQ},
                        {"JTPFAQ", &q.JTPFAQ},
                        {"NBNBYQ", &q.NBNBYQ},
                        {"NBYUNQ", &q.NBYUNQ},
                        {"NFABYQ", &q.NFABYQ},
                        {"NNZINQ", &q.NNZINQ},
                        {"NNZOTQ", &q.NNZOTQ}})
      s.integer(n, *v);
    s.array("ACHDPQ", q.ACHDPQ);
    s.array("DDPSHQ", q.DDPSHQ);
    s.array("DDPSVQ", q.DDPSVQ);
    s.array("JTPPCQ", q.JTPPCQ);
    s.array("NRWPNQ", q.NRWPNQ);
    s.array("NTRPNQ", q.NTRPNQ);
    s.array("NTUPCQ", q.NTUPCQ);
    s.array("NTUPSQ", q.NTUPSQ);
    // Printed under the same heading as NTUPCQ. Its own array number lets the reading tell whether
    // the second grid really shows these words.
    s.array("groupsAfterNTUPSQ", q.groupsAfterNTUPSQ);
  }
  // These three are set without a record: a name recorded in byName must turn up in the dump, and
  // the dump prints them under no name.
  tubeGroups.NTUGT = kGroups;
  tubeGroups.NTUGM = kXGroups;
  tubeGroups.NTUGS = kPassGroups;
  {
    QHUNIT& q = qhunit;
    s.reals("ESARSQ", q.ESARSQ);
    for (auto [n, v] : {std::pair<const char*, float*>{"HRTFSQ", &q.HRTFSQ},
                        {"HRXFSQ", &q.HRXFSQ},
                        {"HTTSSQ", &q.HTTSSQ},
                        {"HTXSSQ", &q.HTXSSQ},
                        {"HUTXSQ", &q.HUTXSQ},
                        {"SHTSBQ", &q.SHTSBQ},
                        {"TTTSBQ", &q.TTTSBQ},
                        {"TTTSDQ", &q.TTTSDQ}})
      s.real(n, *v);
  }
  {
    QPBUND& q = qpbund;
    s.reals("GHUMIQ", q.GHUMIQ);
    s.reals("GXAR1Q", q.GXAR1Q);
    s.reals("GXAR2Q", q.GXAR2Q);
    s.reals("FPXS1Q", q.FPXS1Q);
    s.reals("FPXS2Q", q.FPXS2Q);
    s.reals("HTARFQ", q.HTARFQ);
    s.reals("HTAR1Q", q.HTAR1Q);
    s.reals("HTAR2Q", q.HTAR2Q);
    s.reals("HPXS1Q", q.HPXS1Q);
    s.reals("HPXS2Q", q.HPXS2Q);
    s.reals("HPXSCQ", q.HPXSCQ);
    s.reals("HPXSEQ", q.HPXSEQ);
    s.reals("PDAR1Q", q.PDAR1Q);
    s.reals("PDAR2Q", q.PDAR2Q);
    s.real("PDXSRQ", q.PDXSRQ);
    s.reals("PPXS1Q", q.PPXS1Q);
    s.reals("PPXS2Q", q.PPXS2Q);
    s.reals("PPXSCQ", q.PPXSCQ);
    s.reals("PPXSEQ", q.PPXSEQ);
    s.real("QDARIQ", q.QDARIQ);
    s.real("VUXSRQ", q.VUXSRQ);
    s.integers("JFIXSQ", q.JFIXSQ);
    s.integers("JHIXSQ", q.JHIXSQ);
    s.integers("JHUMIQ", q.JHUMIQ);
    s.integers("JMIXSQ", q.JMIXSQ);
    s.integers("JPIXSQ", q.JPIXSQ);
    s.integers("JXUSEQ", q.JXUSEQ);
  }
  {
    QTFOUL& q = qtfoul;
    for (auto [n, v] : {std::pair<const char*, float*>{"CNTFMQ", &q.CNTFMQ},
                        {"DDTFIQ", &q.DDTFIQ},
                        {"DDTFLQ", &q.DDTFLQ},
                        {"HRTFIQ", &q.HRTFIQ},
                        {"HRTFKQ", &q.HRTFKQ}})
      s.real(n, *v);
    s.reals("HRTFPQ", q.HRTFPQ);
    s.reals("HRTFVQ", q.HRTFVQ);
    s.reals("ZZTFPQ", q.ZZTFPQ);
    for (auto [n, v] : {std::pair<const char*, int*>{"JTFCSQ", &q.JTFCSQ},
                        {"JTFFIQ", &q.JTFFIQ},
                        {"JTFSHQ", &q.JTFSHQ},
                        {"JTFSPQ", &q.JTFSPQ},
                        {"JTFSWQ", &q.JTFSWQ}})
      s.integer(n, *v);
  }
  {
    QTHEAT& q = qtheat;
    for (auto [n, v] : {std::pair<const char*, float*>{"CFTS1Q", &q.CFTS1Q},
                        {"CFTS2Q", &q.CFTS2Q},
                        {"HJTS1Q", &q.HJTS1Q},
                        {"HJTS2Q", &q.HJTS2Q}})
      s.real(n, *v);
    s.reals("HTTSFQ", q.HTTSFQ);
    for (auto [n, v] : {std::pair<const char*, float*>{"HTTSMQ", &q.HTTSMQ},
                        {"PGTSMQ", &q.PGTSMQ},
                        {"QDTSIQ", &q.QDTSIQ},
                        {"RETS1Q", &q.RETS1Q},
                        {"RETS2Q", &q.RETS2Q},
                        {"TETTTQ", &q.TETTTQ},
                        {"TETTPQ", &q.TETTPQ},
                        {"ZZCTBQ", &q.ZZCTBQ},
                        {"ZZETBQ", &q.ZZETBQ}})
      s.real(n, *v);
    for (auto [n, v] : {std::pair<const char*, int*>{"JBMTSQ", &q.JBMTSQ},
                        {"JEITSQ", &q.JEITSQ},
                        {"JESTSQ", &q.JESTSQ},
                        {"JFDTSQ", &q.JFDTSQ},
                        {"JHITSQ", &q.JHITSQ},
                        {"JPITSQ", &q.JPITSQ},
                        {"JVSTSQ", &q.JVSTSQ},
                        {"JWDTSQ", &q.JWDTSQ},
                        {"MENP1Q", &q.MENP1Q},
                        {"MENP2Q", &q.MENP2Q}})
      s.integer(n, *v);
  }
  {
    QXFOUL& q = qxfoul;
    s.real("CNAFMQ", q.CNAFMQ);
    s.real("DDAF1Q", q.DDAF1Q);
    s.real("DDAF2Q", q.DDAF2Q);
    s.real("HRAFCQ", q.HRAFCQ);
    s.integer("NAFR1Q", q.NAFR1Q);
    s.integer("NAFR2Q", q.NAFR2Q);
    s.array("ACAFSQ", q.ACAFSQ);
    s.array("AFRTBQ", q.AFRTBQ);
    s.array("AFRTFQ", q.AFRTFQ);
    s.array("DDAFRQ", q.DDAFRQ);
    s.array("DDTFRQ", q.DDTFRQ);
    s.array("DIAFEQ", q.DIAFEQ);
    s.array("DIAFHQ", q.DIAFHQ);
    s.array("DIAFMQ", q.DIAFMQ);
    s.array("DIAFNQ", q.DIAFNQ);
    s.array("DIAFRQ", q.DIAFRQ);
    s.array("DIAFTQ", q.DIAFTQ);
    s.array("DIATMQ", q.DIATMQ);
    s.array("DIATNQ", q.DIATNQ);
    s.array("HRAFBQ", q.HRAFBQ);
    s.array("RDAFHQ", q.RDAFHQ);
    s.array("ZDAFSQ", q.ZDAFSQ);
    s.array("ZDAFTQ", q.ZDAFTQ);
  }
  s.real("GHARIU", uarinl.GHARIU);
  s.real("PSARIU", uarinl.PSARIU);
  s.real("SHARIU", uarinl.SHARIU);
  s.real("TTARIU", uarinl.TTARIU);
  s.real("GHAROU", uarout.GHAROU);
  s.real("PSAROU", uarout.PSAROU);
  s.real("SHAROU", uarout.SHAROU);
  s.real("TTAROU", uarout.TTAROU);
  {
    UDESGN& q = udesgn;
    for (auto [n, v] : {std::pair<const char*, float*>{"CITDHU", &q.CITDHU},
                        {"CITDPU", &q.CITDPU},
                        {"CKTDHU", &q.CKTDHU},
                        {"CKTDPU", &q.CKTDPU},
                        {"CPXDIU", &q.CPXDIU},
                        {"GDTDIU", &q.GDTDIU},
                        {"GDXDIU", &q.GDXDIU}})
      s.real(n, *v);
    s.reals("GXTDFU", q.GXTDFU);
    s.real("GXXDMU", q.GXXDMU);
    s.real("HTXDBU", q.HTXDBU);
    s.reals("ZDTDLU", q.ZDTDLU);
  }
  s.real("GFARBU", upunit.GFARBU);
  s.real("GFARFU", upunit.GFARFU);
  s.real("GFARUU", upunit.GFARUU);
  for (auto [n, v] : {std::pair<const char*, float*>{"GFTHIU", &utsinl.GFTHIU},
                      {"GFTSIU", &utsinl.GFTSIU},
                      {"PSTSIU", &utsinl.PSTSIU},
                      {"SHTSIU", &utsinl.SHTSIU},
                      {"TTTSIU", &utsinl.TTTSIU},
                      {"XGTSIU", &utsinl.XGTSIU},
                      {"GFTHOU", &utsout.GFTHOU},
                      {"PSTSOU", &utsout.PSTSOU},
                      {"SHTSOU", &utsout.SHTSOU},
                      {"TTTSOU", &utsout.TTTSOU},
                      {"XGTSOU", &utsout.XGTSOU}})
    s.real(n, *v);
  {
    WEIGHT& q = weight;
    for (auto [n, v] : {std::pair<const char*, float*>{"GWHDIW", &q.GWHDIW},
                        {"GWHDOW", &q.GWHDOW},
                        {"GWNZIW", &q.GWNZIW},
                        {"GWNZOW", &q.GWNZOW},
                        {"GWTUFW", &q.GWTUFW},
                        {"GWSFTW", &q.GWSFTW},
                        {"GWBNEW", &q.GWBNEW},
                        {"GWBNFW", &q.GWBNFW},
                        {"GWUNEW", &q.GWUNEW},
                        {"GWUNFW", &q.GWUNFW}})
      s.real(n, *v);
  }
  {
    WGFTSX& q = wgftsx;
    s.real("GFARBW", q.GFARBW);
    s.real("GFARFW", q.GFARFW);
    s.real("GFARUW", q.GFARUW);
    s.reals("GFARLW", q.GFARLW);
    s.reals("GFARGW", q.GFARGW);
    s.real("GFARCW", q.GFARCW);
    s.real("GFARNW", q.GFARNW);
    s.real("GFARSW", q.GFARSW);
    s.real("GFTSUW", q.GFTSUW);
    s.reals("GFTSLW", q.GFTSLW);
    s.reals("GFTSGW", q.GFTSGW);
    for (auto [n, v] : {std::pair<const char*, float*>{"GFTSCW", &q.GFTSCW},
                        {"GFTSNW", &q.GFTSNW},
                        {"GFTSSW", &q.GFTSSW},
                        {"VUARIW", &q.VUARIW},
                        {"VUAROW", &q.VUAROW},
                        {"VUNZIW", &q.VUNZIW},
                        {"VUNZOW", &q.VUNZOW},
                        {"VUTSIW", &q.VUTSIW},
                        {"VUTSOW", &q.VUTSOW}})
      s.real(n, *v);
  }
  {
    WHUNIT& q = whunit;
    for (auto [n, v] : {std::pair<const char*, float*>{"ARBNBW", &q.ARBNBW},
                        {"ARBNEW", &q.ARBNEW},
                        {"ARTFTW", &q.ARTFTW},
                        {"ARRTBW", &q.ARRTBW},
                        {"DDUNDW", &q.DDUNDW},
                        {"DDUNLW", &q.DDUNLW},
                        {"DDUNWW", &q.DDUNWW}})
      s.real(n, *v);
    s.reals("ESARFW", q.ESARFW);
    for (auto [n, v] : {std::pair<const char*, float*>{"HRTFBW", &q.HRTFBW},
                        {"HRTSBW", &q.HRTSBW},
                        {"HRTWBW", &q.HRTWBW},
                        {"HRTXBW", &q.HRTXBW},
                        {"HRXFBW", &q.HRXFBW},
                        {"HRXSBW", &q.HRXSBW},
                        {"HTFACW", &q.HTFACW},
                        {"HTTSBW", &q.HTTSBW},
                        {"HTXSBW", &q.HTXSBW},
                        {"HUTXBW", &q.HUTXBW},
                        {"QDRTUW", &q.QDRTUW}})
      s.real(n, *v);
    s.reals("QDTSTW", q.QDTSTW);
    s.reals("QDXSTW", q.QDXSTW);
    s.reals("QDTOTW", q.QDTOTW);
    s.real("TDEFMW", q.TDEFMW);
  }
  {
    WNOISE& q = wnoise;
    s.reals("PAFA1W", q.PAFA1W);
    s.reals("PAFA3W", q.PAFA3W);
    s.real("VRFANW", q.VRFANW);
    s.reals("RVFANW", q.RVFANW);
    s.real("VUFACW", q.VUFACW);
    s.reals("WAFANW", q.WAFANW);
    s.reals("WAUNWW", q.WAUNWW);
    s.real("WWFASW", q.WWFASW);
    s.real("WWFAWW", q.WWFAWW);
  }
  s.array("PDARXW", wpdarx.PDARXW);
  {
    WPDTSX& q = wpdtsx;
    s.real("PDTS1W", q.PDTS1W);
    s.real("PDTS2W", q.PDTS2W);
    s.real("PDTS3W", q.PDTS3W);
    s.real("PDTS4W", q.PDTS4W);
    s.array("PDTSCW", q.PDTSCW);
    s.array("PDTSPW", q.PDTSPW);
  }
  {
    WSTPRP& q = wstprp;
    // The pointer type fixes the shape: an array with other bounds does not convert to
    // FArray<float, 2>* and will not compile here; it needs a reals() call of its own.
    for (auto [n, a] : {std::pair<const char*, FArray<float, 2>*>{"CNARGW", &q.CNARGW},
                        {"CNTSGW", &q.CNTSGW},
                        {"CNTSLW", &q.CNTSLW},
                        {"CPARGW", &q.CPARGW},
                        {"CPTSGW", &q.CPTSGW},
                        {"CPTSLW", &q.CPTSLW},
                        {"GDARGW", &q.GDARGW},
                        {"GDTSGW", &q.GDTSGW},
                        {"GDTSLW", &q.GDTSLW}})
      s.reals(n, *a);
    s.real("OGARSW", q.OGARSW);
    s.real("OGTSSW", q.OGTSSW);
    for (auto [n, a] : {std::pair<const char*, FArray<float, 2>*>{"PNARGW", &q.PNARGW},
                        {"PNTSGW", &q.PNTSGW},
                        {"PNTSLW", &q.PNTSLW},
                        {"REARGW", &q.REARGW},
                        {"RETSGW", &q.RETSGW},
                        {"RETSLW", &q.RETSLW},
                        {"REXHGW", &q.REXHGW},
                        {"SLARGW", &q.SLARGW},
                        {"SLTSGW", &q.SLTSGW},
                        {"SRTSLW", &q.SRTSLW},
                        {"VDARGW", &q.VDARGW},
                        {"VDTSGW", &q.VDTSGW},
                        {"VDTSLW", &q.VDTSLW}})
      s.reals(n, *a);
  }
  // Elements the dump does not print.
  s.byName.erase("EYFACQ(3)");
  // Only the record goes; the member keeps its seeded value. Should the dump come to print the
  // element, the reading fails with "no member" and points to this place.
  s.byName.erase("NFNLRQ(0)");
  // Sizing comes before seeding, because these arrays have no words until then, and the pointers
  // and lengths below are taken from the sized storage.
  wtttux.size(kPasses, kPassGroups);
  // Passed as plain words numbered from 1, since array() takes FArray only. The two get the last
  // real array numbers because they are seeded last.
  s.realArray("TTTUWW", wtttux.tttuww.data(), wtttux.tttuww.size(), 1);
  s.realArray("TTTUXW", wtttux.tttuxw.data(), wtttux.tttuxw.size(), 1);
  return s;
}

// Seeds the ten input arrays with distinct values: each array has its own
// range (reals up to 2300, flags from 5001), element k its k-th word.
void seedInput(InputBlocks& b) {
  // Fills by storage word, whatever the array's shape. The first index runs fastest, so in IDTOP
  // with its six rows element (6, 1) is word 6 with 5006 and element (6, 2) is word 12 with 5012.
  const auto fill = [](auto& a, int offset) {
    for (std::size_t w = 0; w < a.size(); ++w)
      a.flat(w) = offset + static_cast<int>(w) + 1;
  };
  // The offsets leave room for the array before: DTOP has 6 x 8 = 48 words and ends at 48, well
  // below the 101 that begins DTGM. An array that grows past the next offset would blur which
  // array a value came from.
  fill(b.DTOP, 0);
  fill(b.DTGM, 100);
  fill(b.DTPR, 500);
  fill(b.DTDS, 800);
  fill(b.DTPF, 1100);
  fill(b.IDTOP, 5000);
  fill(b.IDTGM, 5100);
  fill(b.IDTPR, 5500);
  fill(b.IDTDS, 5800);
  // Its 6 x 200 words end at 7300, which still fits the four columns of an integer cell.
  fill(b.IDTPF, 6100);
}

// ---------------------------------------------------------------------------
// Reading of the block dump: every value under the name above it.

std::vector<std::string> tokens(const std::string& line) {
  // Works on a copy in which commas become blanks, so names parted by commas, blanks or both split
  // alike and no empty word arises.
  std::string t = line;
  std::replace(t.begin(), t.end(), ',', ' ');
  std::istringstream in(t);
  std::vector<std::string> out;
  for (std::string w; in >> w;)
    out.push_back(w);
  return out;
}
// Tells name lines from value lines. E does not count, because it is the exponent sign of printed
// reals; a name line passes as long as one of its names has another capital letter. Asterisks and
// digits do not count either, so index lines are not taken for names.
bool hasLetter(const std::string& line) {
  return std::any_of(line.begin(), line.end(),
                     [](char c) { return c >= 'A' && c <= 'Z' && c != 'E'; });
}
// Cuts leading blanks only, and turns a line of blanks into an empty string. Callers that need the
// columns must use the untrimmed line.
std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b);
}

// The array headings in the order the dump prints them, with the array each
// stands over.
const std::vector<std::pair<std::string, std::string>> kHeadings = {
    {"GXARDQ(144)", "GXARDQ"},
    {"TTARDQ(144)", "TTARDQ"},
    {"NTUPIQ(162)", "NTUPIQ"},
    {"JPDCLQ(1:NTUSPA)(1:NTUSP)", "JPDCLQ"},
    {"ACHDPQ(0:NTSPSA)(M=0:NTSPS)", "ACHDPQ"},
    {"DDPSHQ(1:NTSPSA)(1:NTSPSQ)", "DDPSHQ"},
    {"DDPSVQ(1:NTSPSA)(1:NTSPSQ)", "DDPSVQ"},
    {"JTPPCQ(1:NTSPSA)(M=1:NTSPSQ)", "JTPPCQ"},
    {"NRWPNQ(1:NTSPSA)(M=1:NTSPSQ)", "NRWPNQ"},
    {"NTRPNQ(1:NTSPSA)(M=1:NTSPSQ)", "NTRPNQ"},
    {"NTUPCQ(1:NTUGMA*NTURWA)(1:NTUGT)", "NTUPCQ"},
    {"NTUPSQ(1:NTSPSA)(M=1:NTSPSQ)", "NTUPSQ"},
    {"NTUPCQ(1:NTUGMA*NTURWA)(1:NTUGT)", "groupsAfterNTUPSQ"},
    {"JMNTRQ(24)", "JMNTRQ"},
    {"ACAFSQ(0:NTURWA)", "ACAFSQ"},
    {"AFRTBQ(0:NTURWA)", "AFRTBQ"},
    {"AFRTFQ(0:NTURWA)", "AFRTFQ"},
    {"DDAFRQ(0:NTURWA)", "DDAFRQ"},
    {"DDTFRQ(0:NTURWA)", "DDTFRQ"},
    {"DIAFEQ(0:NTURWA)", "DIAFEQ"},
    {"DIAFHQ(0:NTURWA)", "DIAFHQ"},
    {"DIAFMQ(0:NTURWA)", "DIAFMQ"},
    {"DIAFNQ(0:NTURWA)", "DIAFNQ"},
    {"DIAFRQ(0:NTURWA)", "DIAFRQ"},
    {"DIAFTQ(0:NTURWA)", "DIAFTQ"},
    {"DIAFMQ(0:NTURWA)", "DIATMQ"},
    {"DIAFNQ(0:NTURWA)", "DIATNQ"},
    {"HRAFBQ(0:NTURWA)", "HRAFBQ"},
    {"RDAFHQ(0:NTURWA)", "RDAFHQ"},
    {"ZDAFSQ(0:NTURWA)", "ZDAFSQ"},
    {"ZDAFTQ(0:NTURWA)", "ZDAFTQ"},
    {"PDARXW(1:13)", "PDARXW"},
    {"PDTSCW(1:NTSPSA)", "PDTSCW"},
    {"PDTSPW(1:NTSPSA*3)", "PDTSPW"},
    {"TTTUWW(1:NTUGSA*2/3)", "TTTUWW"},
    {"TTTUXW(1:NTUGSA*20/3)", "TTTUXW"},
};

// Value lines whose values are not the names of their name line, as the
// layouts print them: (block, value line of the block counted from 0).
const std::map<std::pair<std::string, int>, std::vector<std::string>> kNotTheirNames = {
    // The layout restarts for the fifth value.
    {{"QAIRDV", 0}, {"JIDARQ", "NBNDHQ", "NBNDIQ", "NBNDJQ"}},
    {{"QAIRDV", 1}, {"NBNDLQ"}},
    {{"QGTUBE", 7},
     {"DIFNTQ(4)", "DITUIQ(1)", "DITUEQ(1)", "RDFNHQ(1)", "RDFNHQ(2)", "RDFNHQ(3)", "RDFNHQ(4)"}},
    {{"QGTUBE", 8}, {"DITUIQ(2)", "DITUEQ(2)", "DITUIQ(3)", "DITUEQ(3)", "DITUIQ(4)", "DITUEQ(4)"}},
    {{"QGTUBE", 10},
     {"ZDFNFQ(2)", "ZDFNFQ(3)", "ZDFNFQ(4)", "ZDFNPQ(1)", "ZDFNPQ(2)", "ZDFNPQ(3)", "ZDFNPQ(4)"}},
    {{"QGTUBE", 12},
     {"ZDFNTQ(4)", "ZDTUEQ", "ZDTUSQ", "ZDTUTQ", "JEXMTQ(1)", "JEXMTQ(2)", "JEXMTQ(3)"}},
    {{"UPUNIT", 0}, {"GFARBU", "GFARFU", "GFARUU"}},
};

// Names like NTUDSQ(1:6) stand for their elements.
std::vector<std::string> expandNames(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names) {
    const auto colon = n.find(':');
    // Takes only a six-character name followed by a range. NTUDSQ(1:6) becomes NTUDSQ(1) to
    // NTUDSQ(6), while DDTUWQ(4) has no colon and goes through unchanged.
    if (n.size() > 6 && n[6] == '(' && colon != std::string::npos && n.back() == ')') {
      const int lo = std::atoi(n.substr(7, colon - 7).c_str());
      // The text handed over is "6)" for NTUDSQ(1:6); atoi stops at the bracket and returns 6.
      const int hi = std::atoi(n.substr(colon + 1).c_str());
      for (int i = lo; i <= hi; ++i)
        out.push_back(n.substr(0, 6) + "(" + std::to_string(i) + ")");
    } else {
      out.push_back(n);
    }
  }
  return out;
}

// Reads a block dump; returns the names whose values it checked.
std::vector<std::string> readBlockDump(const Lines& lines, const Seeder& s) {
  // One pass over the lines with a small state: the block, the names waiting for values, and the
  // array whose grid is open. The order of the tests matters: titles and headings contain letters,
  // so they must be recognised before the general name line, and grid lines before value lines,
  // since both consist of numbers.
  std::vector<std::string> checked;
  std::string block;
  // Counts value lines within the block, not name lines; it is the second half of the key into
  // kNotTheirNames.
  int valueLine = 0;
  std::vector<std::string> names;
  // Points to the next heading expected. NTUPCQ, DIAFMQ and DIAFNQ each head two arrays, so the
  // text alone cannot name the array and the position in the sequence decides.
  std::size_t heading = 0;
  std::string array;  // the array whose grid is being read, or empty
  for (const std::string& line : lines) {
    const std::string t = trimmed(line);
    if (t.empty()) continue;
    if (t.rfind("COMMON /", 0) == 0) {
      const std::string b = t.substr(8, 6);
      if (b != block) valueLine = 0;
      block = b;
      names.clear();
      array.clear();
      continue;
    }
    // Compared with the next heading only. If one is missing or out of order, this index stays
    // where it is, the headings after it are read as names, and the count at the end fails.
    if (heading < kHeadings.size() && t == kHeadings[heading].first) {
      array = kHeadings[heading++].second;
      continue;
    }
    // Blank lines have been skipped already, so a grid stays open across its bands until a line
    // with letters comes that is not the printer's message.
    if (!array.empty() && (t.find("ARRAY NOT PRINTED") != std::string::npos || !hasLetter(t))) {
      // A grid line: every value carries the array's number. Index lines
      // (with asterisks, or integers only over a real array) and the
      // printer's message are passed by.
      if (t.find('*') != std::string::npos || t.find("ARRAY") != std::string::npos) continue;
      const int id = s.arrayIsReal.count(array) ? s.arrayId.at(array) : 0;
      // Real cells can be split at blanks. Integer cells of four digits touch each other, as in
      // 50065012, and have to be cut by column from the untrimmed line.
      if (s.arrayIsReal.at(array)) {
        const std::vector<std::string> w = tokens(t);
        // Word 0 is the row label. In an index line over a real grid word 1 has no E either, so
        // the loop leaves at once and nothing is compared.
        for (std::size_t k = 1; k < w.size(); ++k) {
          if (w[k].find('E') == std::string::npos) break;
          // The text after the E is the exponent with its sign: 1.144E+02 gives "+02", which atoi
          // reads as 2, the number of TTARDQ. The place of the element in the grid is not checked
          // here; the golden file holds it.
          EXPECT_EQ(std::atoi(w[k].substr(w[k].find('E') + 1).c_str()), id)
              << array << ": " << line;
        }
      } else {
        // Cells of four columns after the row label (1X, I4, 3X).
        for (std::size_t c = 8; c + 4 <= line.size(); c += 4)
          EXPECT_EQ(std::atoi(line.substr(c, 4).c_str()) / 1000, id) << array << ": " << line;
      }
      continue;
    }
    // Reached in a grid only by a line with letters, so the grid is over and the line is read as
    // names.
    array.clear();
    if (hasLetter(t)) {
      // Names pile up until a value line comes, because a layout may spread them over two lines
      // before one line of values, as /UTSOUT/ does.
      for (const std::string& n : tokens(t))
        names.push_back(n);
      continue;
    }
    // A value line: each value is that of the name above it.
    const std::vector<std::string> values = tokens(t);
    std::vector<std::string> expected = expandNames(names);
    const auto special = kNotTheirNames.find({block, valueLine});
    // The listed names replace the printed ones entirely, for lines where the layout's names and
    // values do not match one to one.
    if (special != kNotTheirNames.end()) expected = special->second;
    // The layouts print a few names short: DITUIQ and DITUEQ without an index stand for element 1,
    // and ZDTUE for ZDTUEQ. The seeds are recorded under the full names.
    for (std::string& n : expected) {
      if (n == "DITUIQ") n = "DITUIQ(1)";
      if (n == "DITUEQ") n = "DITUEQ(1)";
      if (n == "ZDTUE") n = "ZDTUEQ";
    }
    EXPECT_EQ(values.size(), expected.size())
        << block << " value line " << valueLine << ": " << line;
    // Stops at the shorter of the two lists, because the size check above reports a difference
    // without ending the reading.
    for (std::size_t k = 0; k < std::min(values.size(), expected.size()); ++k) {
      const auto e = s.byName.find(expected[k]);
      // With no record there is nothing to compare with, so the failure is noted and the next
      // value read.
      if (e == s.byName.end()) {
        ADD_FAILURE() << "no member " << expected[k] << " in " << block;
        continue;
      }
      // A real is always printed with an exponent in this dump, so a missing E means an integer
      // field.
      const bool printedAsInteger = values[k].find('E') == std::string::npos;
      EXPECT_EQ(printedAsInteger, e->second.integer) << expected[k] << ": " << line;
      // Exact equality works because the seeds have few digits: 1000.5 prints as 1.0005E+03 and
      // reads back as the same number.
      EXPECT_EQ(std::strtod(values[k].c_str(), nullptr), e->second.value)
          << expected[k] << ": " << line;
      checked.push_back(expected[k]);
    }
    // Each value line uses up its names. A second value line without names of its own would then
    // expect none and fail the size check, unless it is listed in kNotTheirNames.
    names.clear();
    ++valueLine;
  }
  // Guards against grids that were silently passed by: a heading that never matched leaves the
  // index short of the end.
  EXPECT_EQ(heading, kHeadings.size()) << "array headings found";
  return checked;
}

// ---------------------------------------------------------------------------

class TraceDump : public test::ReportFixture {
 protected:
  // The lines from the first line of the dump on.
  Lines dumped() const { return monitor(); }
  // The lines of one block's dump.
  Lines blockLines(const char* name) {
    // Closing and reopening the unit starts it empty, so the lines returned are those of this
    // block alone. The common blocks are not touched, and members a test has set keep their values
    // across calls.
    platform::closeUnit(kMonitorUnit);
    EXPECT_TRUE(platform::openUnitMemory(kMonitorUnit, "monitor"));
    for (const BlockDump& b : blockDumps())
      if (std::string(b.name) == name) b.dump(kMonitorUnit);
    return monitor();
  }
};

// A file that cannot be opened gives no lines rather than an error; expectGolden turns that into a
// failure.
Lines readGolden(const std::string& name) {
  std::ifstream in(fs::path(KELD_TEST_DIR) / "golden" / name);
  Lines out;
  for (std::string l; std::getline(in, l);)
    out.push_back(l);
  return out;
}
// Returns void because ASSERT macros need it. A failed ASSERT here leaves only this function, and
// the calling test goes on with its own checks.
void expectGolden(const std::string& name, const Lines& lines) {
  const char* update = std::getenv("KELD_UPDATE_GOLDEN");
  // Only the exact value 1 switches to writing. In that mode nothing is compared, so a run with
  // the variable set says nothing about the golden files.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(fs::path(KELD_TEST_DIR) / "golden" / name, std::ios::trunc);
    for (const std::string& l : lines)
      out << l << '\n';
    return;
  }
  const Lines golden = readGolden(name);
  ASSERT_FALSE(golden.empty()) << "no golden file " << name;
  EXPECT_EQ(golden, lines) << name;
}

// Checks the dump from two sides: against the stored file for its exact look, and against the
// seeds for the meaning of each value.
TEST_F(TraceDump, GoldenBlockModeOfSeededBlocks) {
  const Seeder s = seedBlocks(kMonitorUnit);
  const InputBlocks notRead;
  DTWOUT(notRead, 2);
  const Lines lines = monitor();
  // The reading further down runs in update mode as well, so a refreshed golden file has been
  // checked against the seeds in the same run.
  expectGolden("trace_dump_blocks.KDM", lines);

  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], " SUBROUTINE DTWOUT TRACE");
  EXPECT_EQ(lines[1], "");
  // The 29 blocks in alphabetical order, each title once (/QAIRDV/ twice:
  // its first statement restarts).
  Lines titles;
  // The prefix with its leading blank is nine columns long, so the six-letter block name starts at
  // column 9.
  for (const std::string& l : lines)
    if (l.rfind(" COMMON /", 0) == 0) titles.push_back(l.substr(9, 6));
  Lines order;
  for (const BlockDump& b : blockDumps())
    order.push_back(b.name);
  EXPECT_EQ(order.size(), 29u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  Lines expected = order;
  expected.insert(expected.begin(), "QAIRDV");
  EXPECT_EQ(titles, expected);
  // Every member printed element by element is read under its name.
  const std::vector<std::string> checked = readBlockDump(lines, s);
  // The reading goes from the dump to the seeds and would not miss a member that is never printed;
  // this loop goes the other way.
  for (const auto& [name, e] : s.byName)
    EXPECT_NE(std::find(checked.begin(), checked.end(), name), checked.end())
        << name << " is not printed under its name";
}

TEST_F(TraceDump, GoldenInputModeOfSeededArrays) {
  resetCommons();
  // Set after the reset, so that the dump goes to the unit monitor() reads whatever the reset
  // leaves in the member.
  qdvice.MONTRQ = kMonitorUnit;
  auto b = std::make_unique<InputBlocks>();
  seedInput(*b);
  DTWOUT(*b, 1);
  const Lines lines = monitor();
  expectGolden("trace_dump_input.KDM", lines);
  for (const std::string& l : lines)
    EXPECT_EQ(l.find("COMMON"), std::string::npos) << "no block in the input mode: " << l;
}

// Every selector but 2 is the input mode: the same lines.
TEST_F(TraceDump, AnySelectorButTwoIsTheInputMode) {
  auto b = std::make_unique<InputBlocks>();
  seedInput(*b);
  DTWOUT(*b, 1);
  const Lines one = monitor();
  // Takes in zero, a negative number and values on the far side of 2, so a test for selector 1 or
  // for a positive selector in DTWOUT would be caught.
  for (int selector : {0, 3, -2, 7}) {
    SCOPED_TRACE(selector);
    // Without a fresh unit the second dump would be added to the first, and the comparison would
    // fail for that reason alone.
    platform::closeUnit(kMonitorUnit);
    ASSERT_TRUE(platform::openUnitMemory(kMonitorUnit, "monitor"));
    DTWOUT(*b, selector);
    EXPECT_EQ(monitor(), one);
  }
}

// Finds the line after the heading `caption` and returns the lines up to the
// next caption of the input mode.
Lines section(const Lines& lines, const std::string& caption) {
  // Compares whole lines with their one leading blank, so a search for DTOP does not stop at
  // IDTOP.
  auto it = std::find(lines.begin(), lines.end(), " " + caption);
  EXPECT_NE(it, lines.end()) << caption;
  Lines out;
  // With a caption missing the result is empty, and the size assertions in the caller stop before
  // any line is indexed.
  if (it == lines.end()) return out;
  for (++it; it != lines.end(); ++it) {
    const std::string t = trimmed(*it);
    // Index lines have digits and asterisks only and stay in the section; the empty lines before
    // the next caption stay in it too, and the expected sizes count them.
    if (!t.empty() && hasLetter(t)) break;
    out.push_back(*it);
  }
  return out;
}

TEST_F(TraceDump, InputModeOrientationsOfTheArrays) {
  auto b = std::make_unique<InputBlocks>();
  seedInput(*b);
  DTWOUT(*b, 1);
  const Lines lines = monitor();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], " SUBROUTINE DTWOUT TRACE");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], " INPUT DATA BLOCK FLAG ARRAYS");

  // IDTOP: the second index across, one band of eight, rows 6 down to 1.
  const Lines idtop = section(lines, "IDTOP");
  // Ten lines: index line, six rows, the index line again and two empty ones.
  ASSERT_GE(idtop.size(), 10u);
  EXPECT_EQ(idtop[0], "           1*  2*  3*  4*  5*  6*  7*  8*");
  EXPECT_EQ(idtop[1].substr(0, 5), "    6");
  EXPECT_EQ(idtop[6].substr(0, 5), "    1");
  EXPECT_EQ(idtop[1], "    6   50065012501850245030503650425048");  // IDTOP(6, j) = 5000 + 6 j
  EXPECT_EQ(idtop[7], idtop[0]);
  EXPECT_EQ(idtop[8], "");
  // DTOP: the first index across, one band of six columns, rows 1 to 8.
  const Lines dtop = section(lines, "DTOP");
  ASSERT_GE(dtop.size(), 11u);
  EXPECT_EQ(dtop[0], "             1         2         3         4         5         6");
  EXPECT_EQ(dtop[1].substr(0, 5), "    1");
  EXPECT_EQ(dtop[8].substr(0, 5), "    8");
  // Row 1 shows DTOP(1, 1) to DTOP(6, 1), words 1 to 6 of the array, so this line pins both the
  // direction of the print and the order in storage.
  EXPECT_EQ(dtop[1], "    1    1.000E+00 2.000E+00 3.000E+00 4.000E+00 5.000E+00 6.000E+00");
  EXPECT_EQ(dtop[9], dtop[0]);
  EXPECT_EQ(dtop.size(), 12u);  // and the empty line before the next caption
  // DTPF: the first index across in 200 rows.
  const Lines dtpf = section(lines, "DTPF");
  // Two index lines, 200 rows and one empty line.
  EXPECT_EQ(dtpf.size(), 203u);
  EXPECT_EQ(dtpf[200].substr(0, 5), "  200");
  // IDTPF: the second index across in thirteen bands (12 of 16, one of 8).
  const Lines idtpf = section(lines, "IDTPF");
  // Each band: index line, six rows, index line, empty line; then the empty
  // line before the next caption.
  EXPECT_EQ(idtpf.size(), 13u * 9u + 1u);
  EXPECT_EQ(trimmed(idtpf[12 * 9]).substr(0, 4), "193*");
}

// The block mode never reads the ten arrays: they are poisoned while it runs.
TEST_F(TraceDump, BlockModeNeverReadsTheInputArrays) {
  // The dump must return without touching these arrays. AddressSanitizer ends the run at the first
  // read of a poisoned byte; in a build without it the macros do nothing, and only the checks on
  // the printed lines remain.
  auto b = std::make_unique<InputBlocks>();
  const auto poison = [&](bool on) {
    const auto one = [on](const auto& a) {
      // Covers sizeof(a) bytes from the first element, which fits as long as the elements lie
      // inside the array object itself; an array with storage elsewhere would need its size in
      // bytes instead.
      if (on)
        ASAN_POISON_MEMORY_REGION(a.data(), sizeof(a));
      else
        ASAN_UNPOISON_MEMORY_REGION(a.data(), sizeof(a));
    };
    one(b->DTOP), one(b->DTGM), one(b->DTPR), one(b->DTDS), one(b->DTPF);
    one(b->IDTOP), one(b->IDTGM), one(b->IDTPR), one(b->IDTDS), one(b->IDTPF);
  };
  poison(true);
  DTWOUT(*b, 2);
  // Lifted as soon as the dump returns, so that the memory is ordinary again before the object is
  // freed at the end of the test.
  poison(false);
  const Lines lines = monitor();
  // Thirty titles for 29 blocks, because /QAIRDV/ prints its title twice.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind(" COMMON /", 0) == 0; }),
            30);
  for (const std::string& l : lines)
    EXPECT_EQ(l.find("INPUT DATA"), std::string::npos);
}

TEST_F(TraceDump, UnsetRealPrintsAsTheMarker) {
  // The marker is an ordinary small number to the printer, with no blank or special text for it.
  // The two members print it differently: 1.0000E-20 in /QFANCH/ and 0.1000E-19 in /QCNTRL/ are
  // the same value.
  qfanch.DIFACQ = 1.0e-20f;
  qcntrl.SHRTOQ = 1.0e-20f;
  const Lines fan = blockLines("QFANCH");
  ASSERT_GE(fan.size(), 4u);
  EXPECT_EQ(fan[3].substr(0, 12), "  1.0000E-20");
  const Lines control = blockLines("QCNTRL");
  ASSERT_GE(control.size(), 10u);
  // The first 12 columns hold INOUTQ, so SHRTOQ is the field of 11 columns that follows.
  EXPECT_EQ(control[9].substr(12, 11), " 0.1000E-19");
}

// 6.32 prints in the 0.dddd form only in statement 4 of /QCNTRL/.
TEST_F(TraceDump, ScaleFactorOnlyOutsideTheControlBlocksReals) {
  // One value in two blocks shows the two forms: 0.6320E+01 here with four digits, 6.3200E+00 in
  // /QDESGN/ with five.
  qcntrl.VERSNQ = 6.32f;
  qcntrl.INOUTQ = 2;
  const Lines control = blockLines("QCNTRL");
  ASSERT_GE(control.size(), 10u);
  EXPECT_EQ(control[8], " " + std::string("     INOUTQ     SHRTOQ     SHRTSQ     VERSNQ"));
  EXPECT_EQ(control[9], "           2 0.0000E+00 0.0000E+00 0.6320E+01");
  qdesgn.PDTDMQ = 6.32f;
  const Lines design = blockLines("QDESGN");
  ASSERT_GE(design.size(), 4u);
  EXPECT_EQ(design[3].substr(0, 12), "  6.3200E+00");
}

TEST_F(TraceDump, DesignIntegersPrintInIntegerFields) {
  qdesgn.ZDTDNQ = 2.5f;
  qdesgn.NTDPMQ = 8;
  qdesgn.NTDPNQ = 2;
  const Lines design = blockLines("QDESGN");
  // Ten members at seven to a line: an empty line, the title, names and values of seven, then
  // names and values of three.
  ASSERT_EQ(design.size(), 6u);
  EXPECT_EQ(design[4], "      ZDTDNQ     NTDPMQ     NTDPNQ");
  EXPECT_EQ(design[5], "  2.5000E+00          8          2");
}

// The statement names five members but has room for four values on its line, so the fifth starts
// it over, empty line, title and names included. The small distinct values show that the fifth
// value is NBNDLQ and not NBNDHQ again.
TEST_F(TraceDump, DistributionBlockRestartsForItsFifthValue) {
  qairdv.JIDARQ = 1;
  qairdv.NBNDHQ = 2;
  qairdv.NBNDIQ = 3;
  qairdv.NBNDJQ = 4;
  qairdv.NBNDLQ = 5;
  const Lines q = blockLines("QAIRDV");
  const Lines head = {"",
                      " COMMON /QAIRDV/",
                      "      JIDARQ     NBNDHQ     NBNDIQ     NBNDJQ     NBNDLQ",
                      "           1          2          3          4",
                      "",
                      " COMMON /QAIRDV/",
                      "      JIDARQ     NBNDHQ     NBNDIQ     NBNDJQ     NBNDLQ",
                      "           5",
                      " NTUDSQ(1:6)",
                      "           0          0          0          0          0          0",
                      " GXARDQ(144)"};
  // Must hold before the next line, which builds a range of this length from the start of the
  // lines.
  ASSERT_GE(q.size(), head.size());
  EXPECT_EQ(Lines(q.begin(), q.begin() + static_cast<long>(head.size())), head);
  // 144 elements in 21 bands of seven, one row labelled 1 each; then TTARDQ.
  EXPECT_EQ(q.size(), head.size() + 21 * 4 + 1 + 21 * 4);
  EXPECT_EQ(q[head.size() + 1].substr(0, 5), "    1");
  // Also pins the length of the GXARDQ grid: after 21 bands of index line, row, index line and
  // empty line the next heading follows at once.
  EXPECT_EQ(q[head.size() + 21 * 4], " TTARDQ(144)");
}

TEST_F(TraceDump, DistributionArraysOnlyWithAGrid) {
  struct Case {
    int along, across;
    bool printed;
    const char* why;
  };
  // The fourth case has a product of -4294967296, beyond 32 bits: kept in an int it would not
  // hold, and its low 32 bits are 0. Two negative counts, whose product is positive, are not among
  // the cases.
  const Case kCases[] = {
      {0, 6, false, "no elements along"},
      {3, 0, false, "no elements across"},
      {-2, 3, false, "a negative count"},
      {-65536, 65536, false, "a product beyond an integer is negative, not printed"},
      {1, 1, true, "one element"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    qairdv.NBNDIQ = c.along;
    qairdv.NBNDJQ = c.across;
    const Lines q = blockLines("QAIRDV");
    // With no grid the heading is absent too, unlike the arrays whose bounds are refused: those
    // keep the heading and print the message under it.
    EXPECT_EQ(std::count(q.begin(), q.end(), " GXARDQ(144)"), c.printed ? 1 : 0);
    EXPECT_EQ(std::count(q.begin(), q.end(), " TTARDQ(144)"), c.printed ? 1 : 0);
    // Ten lines come before the first array. Each array adds its heading and 21 bands of four
    // lines, 85 in all, even for one element, so the counts decide whether the arrays print and
    // not how much of them.
    EXPECT_EQ(q.size(), c.printed ? 10u + 2 * 85 : 10u);
  }
}

// Bands of a one-dimensional array printed under `heading` in `lines`: the
// number of index lines (each band has two) and its row labels.
struct Bands {
  int count = 0;
  // The first five columns of each row line, gathered over all bands in print order.
  std::vector<std::string> rows;
  // True when the message stands directly under the heading; count is then 0 and rows is empty.
  bool refused = false;
};
Bands bandsUnder(const Lines& lines, const std::string& heading, int occurrence = 1) {
  Bands b;
  auto it = lines.begin();
  for (int k = 0; k < occurrence; ++k) {
    // Searches on from the current place, so a second round finds the second grid under a heading
    // that two arrays share.
    it = std::find(it, lines.end(), " " + heading);
    EXPECT_NE(it, lines.end()) << heading;
    if (it == lines.end()) return b;
    ++it;
  }
  if (it != lines.end() && *it == kRefused) {
    b.refused = true;
    return b;
  }
  // index line, rows, index line, empty line
  while (it != lines.end() && !it->empty() && !hasLetter(*it)) {
    // Each band repeats its index line below its rows. The text is kept here and the rows run
    // until the same text comes again, which works because a row starts with its label and does
    // not look like the index line.
    const std::string index = *it++;
    ++b.count;
    while (it != lines.end() && *it != index)
      b.rows.push_back((it++)->substr(0, 5));
    if (it == lines.end()) break;
    ++it;
    // Skips the one empty line that ends a band. A second empty line, or a line with letters, then
    // ends the grid in the loop's condition.
    if (it != lines.end() && it->empty()) ++it;
  }
  return b;
}

TEST_F(TraceDump, BandsOfTheOneDimensionalArrays) {
  const Lines monitorLevels = blockLines("QMONTR");
  Bands m = bandsUnder(monitorLevels, "JMNTRQ(24)");
  // Integers go 16 to a band, so 24 elements take two bands of 16 and 8, each with the one row
  // labelled 1.
  EXPECT_EQ(m.count, 2);
  EXPECT_EQ(m.rows, (std::vector<std::string>{"    1", "    1"}));
  EXPECT_EQ(monitorLevels[3],
            "           1*  2*  3*  4*  5*  6*  7*  8*  9* 10* 11* 12* 13* 14* 15* 16*");
  EXPECT_EQ(monitorLevels[7], "          17* 18* 19* 20* 21* 22* 23* 24*");

  const Lines bundle = blockLines("QGBUND");
  // 162 elements at 16 to a band fill ten bands and leave two elements for an eleventh.
  EXPECT_EQ(bandsUnder(bundle, "NTUPIQ(162)").count, 11);

  const Lines pressure = blockLines("WPDARX");
  const Bands p = bandsUnder(pressure, "PDARXW(1:13)");
  // Reals go seven to a band: 13 elements make one band of seven and one of six.
  EXPECT_EQ(p.count, 2);
  EXPECT_EQ(p.rows.size(), 2u);
  EXPECT_EQ(pressure[3],
            "             1         2         3         4         5         6         7");
  EXPECT_EQ(pressure[7], "             8         9        10        11        12        13");
}

TEST_F(TraceDump, GroupArraysPrintTheirCountOfGroups) {
  struct Case {
    int groups;
    int bands;  // 0: the printer's message
  };
  // The pairs sit on the limits: 16 groups fill a band and 17 open a second, 10000 make exactly
  // 625 bands, and 10001 is refused like zero and negative counts.
  const Case kCases[] = {{1, 1}, {16, 1}, {17, 2}, {10000, 625}, {10001, 0}, {0, 0}, {-3, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.groups);
    tubeGroups.NTUGT = c.groups;
    const Lines unit = blockLines("QGUNIT");
    // Takes the first of the two grids with this heading, the one of NTUPCQ itself; the second
    // depends on other counts.
    const Bands b = bandsUnder(unit, "NTUPCQ(1:NTUGMA*NTURWA)(1:NTUGT)");
    EXPECT_EQ(b.refused, c.bands == 0);
    EXPECT_EQ(b.count, c.bands);
  }
}

TEST_F(TraceDump, PassArraysWithNoPasses) {
  // Zero passes leave the arrays numbered from 1 with no column, which the printer refuses, while
  // an array numbered from 0 still has its column 0.
  qgbund.NTSPSQ = 0;
  const Lines unit = blockLines("QGUNIT");
  for (const char* h : {"DDPSHQ(1:NTSPSA)(1:NTSPSQ)", "DDPSVQ(1:NTSPSA)(1:NTSPSQ)",
                        "JTPPCQ(1:NTSPSA)(M=1:NTSPSQ)", "NRWPNQ(1:NTSPSA)(M=1:NTSPSQ)",
                        "NTRPNQ(1:NTSPSA)(M=1:NTSPSQ)", "NTUPSQ(1:NTSPSA)(M=1:NTSPSQ)"})
    EXPECT_TRUE(bandsUnder(unit, h).refused) << h;
  // ACHDPQ starts at 0: one column, index 0.
  const auto at = std::find(unit.begin(), unit.end(), " ACHDPQ(0:NTSPSA)(M=0:NTSPS)");
  ASSERT_NE(at, unit.end());
  // Makes sure four lines follow the heading before they are read through the iterator, where
  // at[1] is the first line below it.
  ASSERT_LT(at + 4, unit.end());
  EXPECT_EQ(at[1], "             0");
  EXPECT_EQ(at[2], "    0    0.000E+00");
  EXPECT_EQ(at[3], at[1]);
  EXPECT_EQ(at[4], "");
  const Lines pressure = blockLines("WPDTSX");
  EXPECT_TRUE(bandsUnder(pressure, "PDTSCW(1:NTSPSA)").refused);
  EXPECT_TRUE(bandsUnder(pressure, "PDTSPW(1:NTSPSA*3)").refused);
}

TEST_F(TraceDump, RowArraysOfTheXsideFouling) {
  struct Case {
    int rows;
    int zeroBased;  // bands of the arrays from row 0; -1 the message
    int oneBased;   // bands of RDAFHQ, ZDAFSQ, ZDAFTQ
  };
  // At 100 rows the arrays from 0 have 101 values and the others 100, 15 bands of seven for both.
  // At 7 rows 8 values need two bands and 7 values one. At 0 rows only the arrays from 0 have
  // anything to print, and 101 is past the limit for both.
  const Case kCases[] = {{100, 15, 15}, {0, 1, -1}, {7, 2, 1}, {101, -1, -1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rows);
    qgbund.NTURWQ = c.rows;
    const Lines fouling = blockLines("QXFOUL");
    for (const char* h : {"ACAFSQ(0:NTURWA)", "DIAFTQ(0:NTURWA)", "HRAFBQ(0:NTURWA)"}) {
      const Bands b = bandsUnder(fouling, h);
      // Folds a refusal into -1, so that one comparison covers both results and a refused grid is
      // not taken for one with no bands.
      EXPECT_EQ(b.refused ? -1 : b.count, c.zeroBased) << h;
    }
    // The headings of DIATMQ and DIATNQ are those of DIAFMQ and DIAFNQ.
    EXPECT_EQ(std::count(fouling.begin(), fouling.end(), " DIAFMQ(0:NTURWA)"), 2);
    // Two under each heading, also when the grids are refused, because the message replaces the
    // grid and not the heading.
    EXPECT_EQ(std::count(fouling.begin(), fouling.end(), " DIAFNQ(0:NTURWA)"), 2);
    for (const char* h : {"RDAFHQ(0:NTURWA)", "ZDAFSQ(0:NTURWA)", "ZDAFTQ(0:NTURWA)"}) {
      const Bands b = bandsUnder(fouling, h);
      EXPECT_EQ(b.refused ? -1 : b.count, c.oneBased) << h;
    }
  }
  // 101 values from row 0, the last band with three; 100 from row 1.
  qgbund.NTURWQ = 100;
  const Lines fouling = blockLines("QXFOUL");
  auto at = std::find(fouling.begin(), fouling.end(), " ACAFSQ(0:NTURWA)");
  ASSERT_LT(at + 15 * 4, fouling.end());
  EXPECT_EQ(at[1], "             0         1         2         3         4         5         6");
  // Fourteen bands hold rows 0 to 97, so the index line of the fifteenth, 14 x 4 lines further on,
  // starts at 98.
  EXPECT_EQ(at[14 * 4 + 1], "            98        99       100");
  at = std::find(fouling.begin(), fouling.end(), " RDAFHQ(0:NTURWA)");
  ASSERT_LT(at + 15 * 4, fouling.end());
  EXPECT_EQ(at[1], "             1         2         3         4         5         6         7");
  // The same band starts at 99 here, because the fourteen before it hold rows 1 to 98.
  EXPECT_EQ(at[14 * 4 + 1], "            99       100");
}

TEST_F(TraceDump, IrregularLinesAsTheEnginePrintsThem) {
  qhunit.SHTSBQ = 3.5f;
  const Lines heat = blockLines("QHUNIT");
  ASSERT_EQ(heat.size(), 6u);
  // Only SHTSBQ was set, so the two equal numbers are one member printed twice and the others show
  // their zeros.
  EXPECT_EQ(heat[5], "  0.0000E+00 0.0000E+00 3.5000E+00 3.5000E+00 0.0000E+00 0.0000E+00");

  upunit.GFARBU = 1.0f;
  upunit.GFARFU = 2.0f;
  upunit.GFARUU = 3.0f;
  // Four names stand over three values, because the layout repeats GFARUU. This is why
  // readBlockDump needs an entry of its own for the block.
  EXPECT_EQ(blockLines("UPUNIT"),
            (Lines{"", " COMMON /UPUNIT/", "      GFARBU     GFARFU     GFARUU     GFARUU",
                   "  1.0000E+00 2.0000E+00 3.0000E+00"}));

  EXPECT_EQ(blockLines("UTSOUT"),
            (Lines{"", " COMMON /UTSOUT/", "      GFTHOU     PSTSOU     SHTSOU     TTTSOU",
                   "     XGTSOU", "  0.0000E+00 0.0000E+00 0.0000E+00 0.0000E+00 0.0000E+00"}));

  const Lines tube = blockLines("QGTUBE");
  const std::string line18 =
      "   DDTUWQ(4)  DMFNDQ(1)  DMFNDQ(2)  DMFNDQ(3)  DMFNDQ(4)  DMTUEQ(1)  DMTUEQ(2)";
  // The same line of names is printed twice in the block, so a golden file with it once would be
  // wrong.
  EXPECT_EQ(std::count(tube.begin(), tube.end(), line18), 2);

  wnoise.WAUNWW(3) = 4.5f;
  wnoise.WWFASW = 5.5f;
  wnoise.WWFAWW = 6.5f;
  const Lines noise = blockLines("WNOISE");
  ASSERT_EQ(noise.size(), 10u);
  // The last three members end this line and are printed again two lines below under their names,
  // so a change to one of them shows in two places.
  EXPECT_EQ(noise[7], "  0.0000E+00 0.0000E+00 4.5000E+00 5.5000E+00 6.5000E+00");
  EXPECT_EQ(noise[8], "   WAUNWW(3)     WWFASW     WWFAWW");
  EXPECT_EQ(noise[9], "  4.5000E+00 5.5000E+00 6.5000E+00");
}

TEST_F(TraceDump, WallTemperaturesAsAMatrixOfPasses) {
  qgbund.NTSPSQ = 2;
  tubeGroups.NTUGS = 10;
  // Not sized by a marching yet: nothing to print, only the message.
  const Lines unsized = blockLines("WTTTUX");
  // Both counts are set and positive, so the refusal comes from the missing storage: the printer
  // must not rely on the counts alone.
  EXPECT_TRUE(bandsUnder(unsized, "TTTUWW(1:NTUGSA*2/3)").refused);
  EXPECT_TRUE(bandsUnder(unsized, "TTTUXW(1:NTUGSA*20/3)").refused);
  // Sized with the same passes and groups as the counts above, so that the matrix and its storage
  // agree.
  wtttux.size(2, 10);
  for (std::size_t w = 0; w < wtttux.tttuww.size(); ++w)
    wtttux.tttuww[w] = static_cast<float>(w + 1);
  const Lines block = blockLines("WTTTUX");
  auto at = std::find(block.begin(), block.end(), " TTTUWW(1:NTUGSA*2/3)");
  // The heading is followed by two bands of five lines, so at + 10 is the empty line that ends the
  // second.
  ASSERT_LT(at + 10, block.end());
  // Two bands, columns 1-7 and 8-10, rows 2 and 1; row i column j is word
  // i + 2 (j - 1).
  EXPECT_EQ(at[1], "             1         2         3         4         5         6         7");
  // Each value is its own word number: row 2, column 3 is 2 + 2 x 2 = 6. Rows run from the last
  // pass down to the first.
  EXPECT_EQ(at[2],
            "    2    2.000E+00 4.000E+00 6.000E+00 8.000E+00 1.000E+01 1.200E+01 1.400E+01");
  EXPECT_EQ(at[3],
            "    1    1.000E+00 3.000E+00 5.000E+00 7.000E+00 9.000E+00 1.100E+01 1.300E+01");
  EXPECT_EQ(at[6], "             8         9        10");
  EXPECT_EQ(at[7], "    2    1.600E+01 1.800E+01 2.000E+01");
  EXPECT_EQ(at[8], "    1    1.500E+01 1.700E+01 1.900E+01");
  // TTTUXW: 10 x 2 x 10 = 200 values, 29 bands.
  EXPECT_EQ(bandsUnder(block, "TTTUXW(1:NTUGSA*20/3)").count, 29);
}

// Counts beyond the arrays, seeded straight into the blocks: each array
// concerned prints the printer's message, nothing is read past an array
// (AddressSanitizer would stop the test), and the dump goes on.
TEST_F(TraceDump, CountsBeyondTheArraysPrintTheMessage) {
  // Seeding comes first because it sets these counts itself; the assignments below then raise them
  // past the arrays.
  seedBlocks(kMonitorUnit);
  qgbund.NTSPSQ = 51;
  qgtube.NTUSPQ = 21;
  qgbund.NTURWQ = 101;
  qgbund.NTURMQ = 101;
  tubeGroups.NTUGM = 100;  // 10100 groups after NTUPSQ
  tubeGroups.NTUGT = 10001;
  tubeGroups.NTUGS = 34;  // 51 x 34 = 1734 wall temperatures, above 1700
  // Sized with the same 51 passes and 34 groups, because arrays that were not sized get the
  // message for that reason already.
  wtttux.size(51, 34);
  const InputBlocks notRead;
  DTWOUT(notRead, 2);
  const Lines lines = monitor();
  for (const auto& [heading, array] : kHeadings) {
    // The names of bounds in a heading show that the array depends on a raised count. Headings
    // with plain numbers, such as JMNTRQ(24), are printed at a fixed length and must still show
    // their grid, which also proves that the dump went on after a refusal.
    const bool beyond = heading.find("NTSPSA") != std::string::npos ||
                        heading.find("NTURWA") != std::string::npos ||
                        heading.find("NTUSPA") != std::string::npos ||
                        heading.find("NTUGMA") != std::string::npos ||
                        heading.find("NTUGSA") != std::string::npos;
    // These three arrays stand under a heading that another array used before them, so their own
    // grid is the second one found.
    const int occurrence =
        array == "groupsAfterNTUPSQ" || array == "DIATMQ" || array == "DIATNQ" ? 2 : 1;
    EXPECT_EQ(bandsUnder(lines, heading, occurrence).refused, beyond) << array;
  }
}

TEST_F(TraceDump, HugeCountsDoNotOverflowTheirBounds) {
  // The largest 32-bit integer: adding one to it, or multiplying two such counts, overflows, and a
  // wrapped bound could look small enough to print.
  qgbund.NTSPSQ = 0x7fffffff;
  qgbund.NTURMQ = 0x7fffffff;
  tubeGroups.NTUGM = 0x7fffffff;
  tubeGroups.NTUGS = 0x7fffffff;
  qairdv.NBNDIQ = 0x7fffffff;
  qairdv.NBNDJQ = 0x7fffffff;
  const InputBlocks notRead;
  DTWOUT(notRead, 2);
  const Lines lines = monitor();
  // A lower limit and not the exact number: the test is about the dump running to its end with the
  // bounds refused. The line must match the message in full, blanks included.
  EXPECT_GT(std::count(lines.begin(), lines.end(), std::string(kRefused)), 10);
}

}  // namespace trace_dump_test
}  // namespace keld::engine
