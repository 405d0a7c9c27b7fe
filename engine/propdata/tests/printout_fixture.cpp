/*
 * Builds a complete two-stream property case in the shared blocks without running the calculation
 * itself. fixtureDeck supplies the input lines, readPropertyLines clears the blocks and has PPRDIN
 * store the lines as read, transferInput converts them to SI and spreads them over the working
 * tables, and applyDriverResults writes in fixed numbers as if the calculation had run. The
 * functions must be called in that order, as each uses what the one before left in the blocks. The
 * fixed results fit this deck only.
 */
#include "engine/propdata/tests/printout_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/pprdin.h"
#include "engine/propcalc/ppucnv.h"
#include "engine/propdata/pprdln.h"
#include "engine/propdata/ppstrm.h"

namespace keld::engine::test {

namespace {

// Numbers such as codes and counts are stored as floats; rounding keeps one that lies just below a
// whole number from dropping to the next lower.
int nint(float x) { return static_cast<int>(std::lround(x)); }
float given(float x, float otherwise) { return VALSET(x) ? x : otherwise; }
int givenInt(float x, int otherwise) { return VALSET(x) ? nint(x) : otherwise; }

// Quantity entries of the units table, by table column.
constexpr std::array<int, 9> kLiquidKinds = {1, 3, 4, 5, 6, 7, 8, 9, 9};
// This differs from the vapour table in the second column only: kind 9, used for specific
// enthalpies, stands here where the vapour table has density, kind 3.
constexpr std::array<int, 5> kGasKinds = {1, 9, 4, 5, 6};
constexpr std::array<int, 5> kVapourKinds = {1, 3, 4, 5, 6};

// Number of leading points whose temperature is set.
template <typename Get> int pointCount(int most, Get temperature) {
  // Counting stops at the first gap, so points after an unset temperature are left out. The limit
  // is tested first, which keeps the getter from being asked for a point beyond the last.
  int n = 0;
  while (n < most && VALSET(temperature(n + 1)))
    ++n;
  return n;
}

void transferComponents(std::map<std::pair<int, int>, float>& amounts) {
  const PPINDT& b = ppindt;
  for (int c = 1; c <= b.NCMPIN; ++c) {
    const int sys = b.CUNSYS(c);
    auto si = [sys](int kind, float v) { return PPUCNV(kind, sys, 0, v); };
    ppsets.compPhase(c) = givenInt(b.CINDAT(3, 1, c), 2);
    ppcmpd.KCMSRC(c) = givenInt(b.CINDAT(4, 1, c), 1);
    ppcmpd.KCCODE(c) = givenInt(b.CINDAT(5, 1, c), 0);
    // Each row stands for one stream the component occurs in. Rows without a stream number are
    // passed over, not taken as the end.
    for (int r = 1; r <= 15; ++r) {
      if (!VALSET(b.CINDAT(1, r, c))) continue;
      const int k = nint(b.CINDAT(1, r, c));
      // A position that is not given falls back to the row number.
      ppstrd.KCMPOS(c, k) = givenInt(b.CINDAT(2, r, c), r);
      amounts[{c, k}] = given(b.CINDAT(6, r, c), 0.0f);
    }
    ppcmpd.MOLWT(c) = b.CINDAT(1, 16, c);
    ppcmpd.TCRIT(c) = si(1, b.CINDAT(2, 16, c));
    ppcmpd.PCRIT(c) = si(8, b.CINDAT(3, 16, c));
    ppcmpd.VCRIT(c) = si(3, b.CINDAT(4, 16, c));
    ppcmpd.OMEGA(c) = b.CINDAT(5, 16, c);

    // Table q, point k: one line per property (numbered form) or one line
    // per point (sequential form).
    const bool numbered = b.CNUMFM(c) == 1;
    auto liquid = [&](int k, int q) {
      if (q <= 6) {
        return numbered ? b.CINDAT((k - 1) % 6 + 1, 19 + 2 * (q - 1) + (k - 1) / 6, c)
                        : b.CINDAT(q, 19 + k - 1, c);
      }
      return numbered ? b.CINDAT((k - 1) % 6 + 1, 31 + 2 * (q - 7) + (k - 1) / 6, c)
                      : b.CINDAT(q - 6, 31 + k - 1, c);
    };
    // The same scheme from row 43: point 2 of property 3 is item 2 of row 47 in the numbered form
    // and item 3 of row 44 in the sequential form.
    auto gas = [&](int k, int q) {
      return numbered ? b.CINDAT((k - 1) % 6 + 1, 43 + 2 * (q - 1) + (k - 1) / 6, c)
                      : b.CINDAT(q, 43 + k - 1, c);
    };
    const int n = pointCount(12, [&](int k) { return liquid(k, 1); });
    const int m = pointCount(12, [&](int k) { return gas(k, 1); });
    ppcmpd.NCTPTS(c) = n;
    ppcmpd.NCIPTS(c) = m;
    for (int k = 1; k <= n; ++k)
      for (int q = 1; q <= 9; ++q)
        ppcmpd.CMPTAB(k, q, c) = si(kLiquidKinds[static_cast<std::size_t>(q - 1)], liquid(k, q));
    for (int k = 1; k <= m; ++k)
      for (int q = 1; q <= 5; ++q)
        ppcmpd.CIGTAB(k, q, c) = si(kGasKinds[static_cast<std::size_t>(q - 1)], gas(k, q));
  }
}

// Moves the stream sets to the level blocks. A set is one pressure level of a stream, so the
// tables are indexed by set, while the molar mass is indexed by stream. Items not given get their
// defaults here.
void transferStreamSets() {
  const PPINDT& b = ppindt;
  for (int s = 1; s <= b.NSTRIN; ++s) {
    const int sys = b.SUNSYS(s);
    auto si = [sys](int kind, float v) { return PPUCNV(kind, sys, 0, v); };
    const int stream = givenInt(b.SINDAT(1, 1, s), 0);
    // A set without a stream number gets 0, which matches no stream when the level ranges are
    // built.
    pplevd.LEVSTR(s) = stream;
    pplevd.NCMPLV(s) = givenInt(b.SINDAT(2, 1, s), 0);
    pplevd.KPHASE(s) = givenInt(b.SINDAT(3, 1, s), 2);
    const int source = givenInt(b.SINDAT(4, 1, s), 3);
    // Sources 8 and 9 become -1 and -2, the same values that PPSTRM keeps for them.
    pplevd.KDSRC(s) = source == 8 ? -1 : (source == 9 ? -2 : source);
    ppsets.bankCode(s) = givenInt(b.SINDAT(5, 1, s), 0);
    const int out = givenInt(b.SINDAT(6, 1, s), 100);
    // Splits the output code into four decimal digits, the highest first: 3330 gives 3, 3, 3, 0,
    // and the default 100 gives 0, 1, 0, 0.
    for (int k = 1; k <= 4; ++k)
      pplevd.KOUTCD(k, s) = (out / static_cast<int>(std::pow(10, 4 - k))) % 10;

    // The default is put in before the conversion, so a missing pressure is 1 in the units of the
    // deck and not 1 Pa.
    pplevd.PLEVEL(s) = si(8, given(b.SINDAT(1, 2, s), 1.0f));
    // A missing flowrate becomes a plain 1.0 without conversion, so that it is 1 in either unit
    // system.
    pplevd.FLWHL(s) = VALSET(b.SINDAT(2, 2, s)) ? si(11, b.SINDAT(2, 2, s)) : 1.0f;
    // The stream number is an index here, so a set without one must not get this far. The mark 1
    // stands for a molar mass given by input.
    if (VALSET(b.SINDAT(3, 2, s)) && stream >= 1) {
      ppstrd.WMSTRM(stream) = b.SINDAT(3, 2, s);
      propertySetData.KMWSTS(stream) = 1;
    }
    pplevd.TRANGE(1, s) = si(1, b.SINDAT(4, 2, s));
    pplevd.TRANGE(2, s) = si(1, b.SINDAT(5, 2, s));
    pplevd.KVLEMT(s) = givenInt(b.SINDAT(6, 2, s), 0);
    pplevd.KTHXCD(s) = givenInt(b.SINDAT(1, 3, s), 1);
    pplevd.IPMODE(s) = givenInt(b.SINDAT(2, 3, s), 0);
    pplevd.KMIXRL(s) = givenInt(b.SINDAT(3, 3, s), 0);
    ppdiff.KSTRTY(s) = givenInt(b.SINDAT(4, 3, s), 0);
    if (line305.S305FL(s) != 0) {
      line305.PLXREF(s) = given(line305.S305DT(1, s), 1000.0f);
      line305.PLXEXP(1, s) = given(line305.S305DT(2, s), 1.0f);
      // The second exponent falls back to the first, which therefore has to be stored before it.
      line305.PLXEXP(2, s) = given(line305.S305DT(3, s), line305.PLXEXP(1, s));
    }

    // Group g (1 liquid, 2 T-h-x, 3 vapour), property q, point k.
    const bool numbered = b.SNUMFM(s) == 1;
    auto value = [&](int g, int k, int q) {
      const int first = 24 * g - 20;
      return numbered ? b.SINDAT((k - 1) % 6 + 1, first + 4 * (q - 1) + (k - 1) / 6, s)
                      : b.SINDAT(q, first + k - 1, s);
    };
    // The second column of the curve holds heat loads or specific enthalpies depending on the
    // flowrate, and they convert differently, so this must be known before THXTAB is filled.
    const bool heatLoads = isHeatLoadFlowrate(pplevd.FLWHL(s));
    const int nl = pointCount(24, [&](int k) { return value(1, k, 1); });
    const int nt = pointCount(24, [&](int k) { return value(2, k, 1); });
    const int nv = pointCount(24, [&](int k) { return value(3, k, 1); });
    pplevd.NLQPTS(s) = nl;
    // Place 3 is the number of curve points; places 1 and 2, for the bubble and dew points, are
    // filled later by applyDriverResults.
    pplevd.IBUBDW(3, s) = nt;
    pplevd.NVPPTS(s) = nv;
    for (int k = 1; k <= nl; ++k)
      for (int q = 1; q <= 6; ++q)
        pptabs.LIQTAB(k, q, s) = si(kLiquidKinds[static_cast<std::size_t>(q - 1)], value(1, k, q));
    for (int k = 1; k <= nt; ++k) {
      pptabs.THXTAB(k, 1, s) = si(1, value(2, k, 1));
      pptabs.THXTAB(k, 2, s) = si(heatLoads ? 10 : 9, value(2, k, 2));
      // A vapour fraction has no unit and is copied as it stands.
      pptabs.THXTAB(k, 3, s) = value(2, k, 3);
    }
    for (int k = 1; k <= nv; ++k)
      for (int q = 1; q <= 5; ++q)
        pptabs.VAPTAB(k, q, s) = si(kVapourKinds[static_cast<std::size_t>(q - 1)], value(3, k, q));
  }
}

}  // namespace

// System 2 gives the British deck and any other number the SI one. The decks are built once and
// live until the program ends, so the reference stays valid.
const std::vector<std::string>& fixtureDeck(int system) {
  // Component tables: saturation and low-pressure gas values of ethanol and
  // water from data/reference/components/34-ethanol.csv and 1-water.csv
  // (CoolProp 6.6.0), per kg and rounded; the same values in British units
  // in the second deck. The T-h-x lines of the second stream are heat loads
  // of a flowrate of 9000 kg/h.
  static const std::vector<std::string> kSI = {
      "301 STRM S ETHANOL-WATER FEED",
      "302          1         2         2         3         0      3330",
      "303     1.5000         *         *     50.00    120.00         1",
      "304          2         2         0         3",
      "321      70.00     80.00     90.00    100.00    110.00",
      "301 STRM S WATER NON-NEWTONIAN",
      "302          2         1         2         1         0      3300",
      "303    1.01325      9000    18.015     10.00    150.00",
      "304          1         *         *         7",
      "305       500.       0.8       0.9",
      "311       0.01     14.71     29.41     44.11     58.80     73.50",
      "311A     88.20",
      "312      999.8     999.1     995.8     990.5     983.8     975.7",
      "312A     966.5",
      "313     4.2199    4.1891    4.1802    4.1802    4.1846    4.1924",
      "313A    4.2036",
      "314      1.791     1.146    0.8074    0.6053    0.4746    0.3849",
      "314A    0.3207",
      "315     0.5556    0.5882    0.6134    0.6336    0.6498    0.6624",
      "315A    0.6718",
      "316      75.71     73.61     71.37     69.01     66.52     63.91",
      "316A     61.18",
      "321      80.00     99.97     99.99    102.90",
      "322        0.0     210.0    3030.0    5860.0",
      "323       0.00      0.00      0.50      1.00",
      "331     102.90    161.70",
      "332     0.5838    0.5049",
      "333     1.8910    1.9192",
      "334    0.01245   0.01471",
      "335     0.0244    0.0295",
      "401 COMP S ETHANOL",
      "402          1         1         2         1         0       0.4",
      "403     46.068    241.56    62.680    273.19     0.644",
      "411      -1.90     12.12     26.14     40.15     54.17     68.19",
      "411A     82.21",
      "412      807.9     796.1     784.1     771.9     759.3     746.3",
      "412A     732.6",
      "413     2.2452    2.3385    2.4436    2.5603    2.6879    2.8251",
      "413A    2.9719",
      "414      1.897     1.400     1.058    0.8167    0.6423    0.5135",
      "414A    0.4165",
      "415     0.1693    0.1661    0.1632    0.1606    0.1582    0.1559",
      "415A    0.1537",
      "416      24.47     23.13     21.77     20.42     19.06     17.69",
      "416A     16.32",
      "421   0.013996  0.036079  0.084175   0.18022   0.35819   0.66725",
      "421A    1.1744",
      "422      947.7     934.1     919.4     903.3     885.5     865.6",
      "422A     843.3",
      "431      82.21    138.28    194.36",
      "433     1.6106    1.8013    1.9813",
      "434    0.01053   0.01220   0.01383",
      "435     0.0209    0.0271    0.0338",
      "401 COMP S WATER",
      "402          1         2         2         1         0       0.6",
      "403     18.015    373.95    220.64     322.0    0.3443",
      "411      14.71     44.11     73.50    102.90",
      "412      999.1     990.5     975.7     956.2",
      "413     4.1891    4.1802    4.1924    4.2191",
      "414      1.146    0.6053    0.3849    0.2732",
      "415     0.5882    0.6336    0.6624    0.6783",
      "416      73.61     69.01     63.91     58.35",
      "421   0.016740  0.091624   0.36241    1.1238",
      "422     2466.0    2396.1    2324.3    2248.7",
      "431     102.90    161.70",
      "433     1.8910    1.9192",
      "434    0.01245   0.01471",
      "435     0.0244    0.0295",
  };
  // The same case line by line, so both decks should lead to nearly the same SI values: 1.5 bar is
  // 21.756 psi, and 70 C is 158 F. Viscosities, surface tensions and molar masses have the same
  // numbers in both. A value changed in one deck has to be changed in the other.
  static const std::vector<std::string> kBritish = {
      "301 STRM B ETHANOL-WATER FEED",
      "302          1         2         2         3         0      3330",
      "303     21.756         *         *    122.00    248.00         1",
      "304          2         2         0         3",
      "321     158.00    176.00    194.00    212.00    230.00",
      "301 STRM B WATER NON-NEWTONIAN",
      "302          2         1         2         1         0      3300",
      "303     14.696   19841.6    18.015     50.00    302.00",
      "304          1         *         *         7",
      "305       500.       0.8       0.9",
      "311      32.02     58.48     84.93    111.39    137.85    164.31",
      "311A    190.76",
      "312     62.415    62.372    62.165    61.838    61.415    60.911",
      "312A    60.336",
      "313     1.0079    1.0006    0.9984    0.9984    0.9995    1.0013",
      "313A    1.0040",
      "314      1.791     1.146    0.8074    0.6053    0.4746    0.3849",
      "314A    0.3207",
      "315    0.32102   0.33984   0.35444   0.36611   0.37545   0.38274",
      "315A   0.38818",
      "316      75.71     73.61     71.37     69.01     66.52     63.91",
      "316A     61.18",
      "321     176.00    211.95    211.98    217.22",
      "322          0    716552  10338827  19995223",
      "323       0.00      0.00      0.50      1.00",
      "331     217.22    323.05",
      "332     0.0364    0.0315",
      "333     0.4517    0.4584",
      "334    0.01245   0.01471",
      "335    0.01410   0.01707",
      "401 COMP B ETHANOL",
      "402          1         1         2         1         0       0.4",
      "403     46.068    466.81    909.10    17.055     0.644",
      "411      28.58     53.81     79.04    104.28    129.51    154.74",
      "411A    179.98",
      "412     50.438    49.696    48.948    48.186    47.404    46.591",
      "412A    45.737",
      "413     0.5363    0.5585    0.5836    0.6115    0.6420    0.6748",
      "413A    0.7098",
      "414      1.897     1.400     1.058    0.8167    0.6423    0.5135",
      "414A    0.4165",
      "415    0.09784   0.09597   0.09431   0.09281   0.09142   0.09010",
      "415A   0.08883",
      "416      24.47     23.13     21.77     20.42     19.06     17.69",
      "416A     16.32",
      "421    0.20299   0.52328    1.2209    2.6139    5.1952    9.6776",
      "421A    17.034",
      "422      407.5     401.6     395.3     388.4     380.7     372.2",
      "422A     362.6",
      "431     179.98    280.91    381.84",
      "433     0.3847    0.4302    0.4732",
      "434    0.01053   0.01220   0.01383",
      "435    0.01206   0.01567   0.01955",
      "401 COMP B WATER",
      "402          1         2         2         1         0       0.6",
      "403     18.015    705.10    3200.1    20.102    0.3443",
      "411      58.48    111.39    164.31    217.22",
      "412     62.372    61.838    60.911    59.697",
      "413     1.0006    0.9984    1.0013    1.0077",
      "414      1.146    0.6053    0.3849    0.2732",
      "415    0.33984   0.36611   0.38274   0.39189",
      "416      73.61     69.01     63.91     58.35",
      "421    0.24280    1.3289    5.2563    16.299",
      "422     1060.2    1030.2     999.3     966.8",
      "431     217.22    323.05",
      "433     0.4517    0.4584",
      "434    0.01245   0.01471",
      "435    0.01410   0.01707",
  };
  return system == 2 ? kBritish : kSI;
}

// The reset comes first because PPRDIN adds sets to those already stored; without it a second deck
// would follow on from the first.
void readPropertyLines(const std::vector<std::string>& lines, int format) {
  resetCommons();
  FArray<int, 19> ioctrl;
  ioctrl.fill(0);
  ioctrl(7) = 1;
  MessageCounts counts;
  counts.fill(0);
  int code = format;
  // This call comes before the first line and carries the line format in the argument where the
  // later calls carry the record number.
  PPRDIN(ioctrl, kPpClear, code, {}, "", counts);
  // As the deck reader passes them: records 302 and 402 with the values it
  // split, every other record split again by the line reader.
  for (const std::string& line : lines) {
    std::array<float, 12> v;
    v.fill(kUnset);
    // PPRDLN gets a copy, because it takes its line as a string it may fill, and PPRDIN still
    // needs the text as it was.
    std::string text = line;
    FArray<int, 3> digits;
    int record = 0;
    int status = 0;
    PPRDLN(0, packageFiles.lineFormat, 12, text, digits, record, v, status);
    const bool split = record == 302 || record == 402;
    // The negative code tells PPRDIN to take its values from the text. Clearing them here makes
    // sure that nothing split above is used by accident.
    if (!split) v.fill(kUnset);
    PPRDIN(ioctrl, split ? kPpNormal : -kPpNormal, record, v, line, counts);
  }
}

// Both transfers must come before the loop, which needs the stream of each level from one, and the
// positions, amounts and molar masses from the other.
void transferInput() {
  ppsets.reset();
  std::map<std::pair<int, int>, float> amounts;  // (component, stream) -> molar amount
  transferComponents(amounts);
  transferStreamSets();
  for (int k = 1; k <= kPpStreams; ++k) {
    int first = 0;
    int last = 0;
    // Finds the first and last level of stream k. A stream without levels keeps 0 and 0.
    for (int s = 1; s <= ppindt.NSTRIN; ++s) {
      if (pplevd.LEVSTR(s) != k) continue;
      if (first == 0) first = s;
      last = s;
    }
    // The range is stored three times, as pairs in places 1 and 2, 3 and 4, and 5 and 6.
    for (int j = 0; j < 3; ++j) {
      ppstrd.LEVRNG(2 * j + 1, k) = first;
      ppstrd.LEVRNG(2 * j + 2, k) = last;
    }
    int lo = 0;
    int hi = 0;
    float sum = 0.0f;
    float mass = 0.0f;
    for (int c = 1; c <= ppindt.NCMPIN; ++c) {
      if (ppstrd.KCMPOS(c, k) == 0) continue;
      if (lo == 0) lo = c;
      hi = c;
      sum += amounts[{c, k}];
      mass += amounts[{c, k}] * ppcmpd.MOLWT(c);
    }
    ppstrd.ICOMP1(k) = lo;
    ppstrd.ICOMPN(k) = hi;
    if (lo == 0) continue;
    ppstrd.KNELOK(k) = 0;
    for (int c = lo; c <= hi; ++c) {
      // The range from lo to hi can include components of other streams, so the position is tested
      // again. The test of the sum keeps a stream without amounts from dividing by zero.
      if (ppstrd.KCMPOS(c, k) == 0 || sum <= 0.0f) continue;
      // For 0.4 ethanol and 0.6 water the sum is 1 and the mass 0.4 * 46.068 + 0.6 * 18.015 =
      // 29.24. Ethanol then has the mole fraction 0.4 and the mass fraction 18.43 / 29.24 = 0.63.
      ppstrd.ZFEED(c, k) = amounts[{c, k}] / sum;
      ppstrd.WFEED(c, k) = amounts[{c, k}] * ppcmpd.MOLWT(c) / mass;
    }
  }
}

// Call this once after transferInput. It divides the curve of level 2 by the flowrate and inverts
// a critical density in place, so a second call would spoil both.
void applyDriverResults() {
  // Level 1, the ethanol-water mixture at 1.5 bar: the phase-equilibrium grid
  // at the five temperatures of line 321, the bubble point below the grid
  // (76.2 C) and the dew point on it (100 C).
  ppgrid.PGRID = pplevd.PLEVEL(1);
  ppgrid.NGRID = 5;
  ppgrid.IBUBG = 0;
  ppgrid.IDEWG = 4;
  const float grid[5][4] = {
      // T (K), molar vapour fraction, liquid x(ethanol), vapour y(ethanol)
      {343.15f, 0.0f, 0.40f, 0.64f}, {353.15f, 0.25f, 0.31f, 0.58f}, {363.15f, 0.62f, 0.17f, 0.49f},
      {373.15f, 1.0f, 0.06f, 0.40f}, {383.15f, 1.0f, 0.06f, 0.40f},
  };
  // The mixture has two components, so water gets the rest of each mole fraction and the sums stay
  // 1.
  for (int i = 1; i <= 5; ++i) {
    const float* g = grid[i - 1];
    ppgrid.TGRID(i) = g[0];
    ppgrid.VFGRID(i) = g[1];
    ppgrid.XGRID(1, i) = g[2];
    ppgrid.XGRID(2, i) = 1.0f - g[2];
    ppgrid.YGRID(1, i) = g[3];
    ppgrid.YGRID(2, i) = 1.0f - g[3];
  }
  ppbudw.TBUBL = 349.35f;
  ppbudw.TDEWP = 373.15f;
  ppbudw.YBUBL(1) = 0.64f;
  ppbudw.YBUBL(2) = 0.36f;
  ppbudw.XDEWP(1) = 0.06f;
  ppbudw.XDEWP(2) = 0.94f;

  // Its T-H-X curve with the bubble point added in front: T (K), h (J/kg),
  // vapour mass fraction; the phase split at the two-phase points.
  const float curve[6][3] = {
      {343.15f, 0.0f, 0.0f},       {349.35f, 23000.0f, 0.0f},   {353.15f, 210000.0f, 0.21f},
      {363.15f, 640000.0f, 0.59f}, {373.15f, 1180000.0f, 1.0f}, {383.15f, 1215000.0f, 1.0f},
  };
  for (int i = 1; i <= 6; ++i)
    for (int q = 1; q <= 3; ++q)
      pptabs.THXTAB(i, q, 1) = curve[i - 1][q - 1];
  pplevd.IBUBDW(1, 1) = 2;
  pplevd.IBUBDW(2, 1) = 5;
  pplevd.IBUBDW(3, 1) = 6;
  const float split[4][4] = {
      // h liquid, h vapour (J/kg), liquid and vapour molar mass
      {23000.0f, 1153000.0f, 29.24f, 35.9f},
      {37500.0f, 1157500.0f, 27.1f, 34.3f},
      {74000.0f, 1154000.0f, 22.8f, 31.8f},
      {112000.0f, 1142000.0f, 19.7f, 29.24f},
  };
  // Points 1 and 6 lie outside the two-phase range and get no split, so row 0 belongs to point 2.
  // There the latent heat is 1153000 - 23000 = 1130000 J/kg.
  for (int i = 2; i <= 5; ++i) {
    const float* p = split[i - 2];
    ppeqtb.HLIQPT(i, 1) = p[0];
    ppeqtb.HVAPPT(i, 1) = p[1];
    // At the bubble point the liquid has the composition of the feed, and at the dew point the
    // vapour has it. Both molar masses are therefore 29.24 there, the value worked out for WMSTRM
    // below.
    ppeqtb.WMLPT(i, 1) = p[2];
    ppeqtb.WMVPT(i, 1) = p[3];
    pptabs.HLATPT(i, 1) = p[1] - p[0];
  }
  const float errT[6] = {0.35f, 0.45f, 0.12f, 0.008f, 0.25f, 0.9f};  // K
  const float errX[6] = {0.004f, 0.002f, 0.011f, 0.006f, 0.004f, 0.0f};
  for (int i = 1; i <= 6; ++i) {
    ppterr.ERRT(i, 1) = errT[i - 1];
    ppterr.ERRX(i, 1) = errX[i - 1];
  }
  pptabs.DTDLNP(1, 1) = 28.5f;
  pptabs.DTDLNP(2, 1) = 31.2f;
  pptabs.DHDLNP(1, 1) = 12000.0f;
  pptabs.DHDLNP(2, 1) = -8000.0f;

  // Its liquid and vapour tables.
  const float liquid[3][6] = {
      {323.15f, 860.0f, 3500.0f, 0.00085f, 0.32f, 0.030f},
      {343.15f, 845.0f, 3580.0f, 0.00062f, 0.31f, 0.028f},
      {349.35f, 840.0f, 3600.0f, 0.00057f, 0.305f, 0.0275f},
  };
  const float vapour[3][5] = {
      {373.15f, 1.42f, 1650.0f, 1.15e-5f, 0.0235f},
      {383.15f, 1.38f, 1665.0f, 1.18e-5f, 0.0243f},
      {393.15f, 1.34f, 1680.0f, 1.21e-5f, 0.0251f},
  };
  // The deck gives level 1 no liquid or vapour lines, so the counts were 0 until now. The liquid
  // table ends at the bubble point, 349.35 K, and the vapour table starts at the dew point, 373.15
  // K.
  pplevd.NLQPTS(1) = 3;
  pplevd.NVPPTS(1) = 3;
  for (int k = 1; k <= 3; ++k) {
    for (int q = 1; q <= 6; ++q)
      pptabs.LIQTAB(k, q, 1) = liquid[k - 1][q - 1];
    for (int q = 1; q <= 5; ++q)
      pptabs.VAPTAB(k, q, 1) = vapour[k - 1][q - 1];
  }
  ppdiff.KMWEST(1) = 2;
  ppdiff.DIFREF(1) = 1.32e-5f;
  ppdiff.TDFREF(1) = 373.15f;
  ppstrd.WMSTRM(1) = 0.4f * ppcmpd.MOLWT(1) + 0.6f * ppcmpd.MOLWT(2);
  propertySetData.KMWSTS(1) = 2;

  // The completed component constants: the critical density of ethanol
  // turned into its critical molar volume.
  ppcmpd.VCRIT(1) = ppcmpd.MOLWT(1) / ppcmpd.VCRIT(1);
  // Marks component 1 as converted: 46.068 / 273.19 gives about 0.1686 m3/kmol.
  propertySetData.VCSWCH(1) = 1.0f;

  // Level 2, given by its tables: the heat loads turned into specific
  // enthalpies, the bubble and dew points of its curve and their phase split.
  for (int i = 1; i <= pplevd.IBUBDW(3, 2); ++i)
    pptabs.THXTAB(i, 2, 2) /= pplevd.FLWHL(2);
  // The loads are now per kilogram. Points 2 to 4 of the four-point curve, from 99.97 to 102.90 C,
  // span the vapour fractions 0 to 1.
  pplevd.IBUBDW(1, 2) = 2;
  pplevd.IBUBDW(2, 2) = 4;
  for (int i = 2; i <= 4; ++i) {
    // The load of 210 kW at the bubble point over 9000 kg/h, or 2.5 kg/s, is 84000 J/kg. The
    // latent heat below must stay the difference of the two enthalpies, 2341000 - 84000.
    ppeqtb.HLIQPT(i, 2) = 84000.0f;
    ppeqtb.HVAPPT(i, 2) = 2341000.0f;
    // Water is the single component, so liquid and vapour have the same molar mass at each point.
    ppeqtb.WMLPT(i, 2) = 18.015f;
    ppeqtb.WMVPT(i, 2) = 18.015f;
    pptabs.HLATPT(i, 2) = 2257000.0f;
  }
  const float errT2[4] = {0.3f, 0.05f, 0.004f, 0.6f};
  const float errX2[4] = {0.0f, 0.0f, 0.02f, 0.001f};
  for (int i = 1; i <= 4; ++i) {
    ppterr.ERRT(i, 2) = errT2[i - 1];
    ppterr.ERRX(i, 2) = errX2[i - 1];
  }
}

}  // namespace keld::engine::test
