/*
 * Copies the property package's data blocks into one PropertyTables snapshot and writes the
 * property sections of the interface file from it. propertyTables must run first, since WRTPPS and
 * the section writers take their table data from the snapshot and not from the blocks. WRTPPS
 * writes a control section, then for each table in use its property section, its curve section and
 * its composition section, and ends with the component names if a stream had component data. The
 * curve section also calls a CurvePoint, which packageCurvePoint ties to the live package, so the
 * package must still hold the same case when the sections are written.
 */
#include "engine/reports/interface_properties.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/pptval.h"
#include "engine/propdata/ppmsgw.h"
#include "engine/propdata/ppstrm.h"
#include "engine/reports/interface_file.h"

namespace keld::engine {

namespace {

// One line of six values.
void line(int unit, std::initializer_list<float> values) {
  // The span views the braced list's temporary array, which lives until this call returns, so
  // nothing is copied.
  writeValueLines(unit, std::span<const float>(values.begin(), values.size()));
}

void text(int unit, std::string_view t) {
  static const Layout& kText = layoutOf<"A">();
  writeFormatted(unit, kText, {t});
}

void headed(int unit, std::string_view heading, int stream, std::string_view name) {
  static const Layout& kHeading = layoutOf<"A, I2, 3X, A">();
  writeFormatted(unit, kHeading, {heading, stream, name});
}

float real(int v) { return static_cast<float>(v); }

// Data-source code as the file writes it: -1 and -2 as 8 and 9.
int writtenSource(int code) { return code < 0 ? 7 - code : code; }

// Writes seven header lines (42 values), then the liquid, vapour and two-phase rows. The header
// carries the position of each block's first value, so a change in the number of header lines must
// also change the 42 and the 43s below.
void propertySection(int unit, const PropertyTables& p, int I) {
  const PropertyTable& t = p.tables[static_cast<std::size_t>(I - 1)];
  // The clamped counts serve both the header and the loops, so the announced lengths match the
  // rows written and no index leaves the arrays.
  const int NL = std::clamp(t.NL, 0, kInterfaceTablePoints);
  const int NV = std::clamp(t.NV, 0, kInterfaceTablePoints);
  const int N2 = std::clamp(t.N2, 0, kInterfaceCurvePoints);
  const bool known = t.stream >= 1 && t.stream <= kInterfaceStreams;
  // Stands in for a stream number outside the table, so that the header lines below need no
  // separate case; s refers to it and must not outlive it.
  const PropertyStream none;
  const PropertyStream& s = known ? p.streams[static_cast<std::size_t>(t.stream - 1)] : none;
  // With NL = 2, NV = 3 and N2 = 4, N is 96: liquid rows start at value 43, vapour rows at 43 + 12
  // = 55, two-phase rows at 55 + 18 = 73, and the last value is 73 + 24 - 1 = 96.
  const int N = 42 + 6 * NL + 6 * NV + 6 * N2;

  headed(unit, " %%PROP Stream ", t.stream, fixedText(t.name, 20));
  line(unit, {real(N), real(t.stream), real(t.level), real(I), t.pressure, real(t.extra1)});
  // Each block is described by three values: start position, values per row and number of rows.
  // The two-phase triple opens the next line.
  line(unit, {43.0f, 6.0f, real(NL), real(43 + 6 * NL), 6.0f, real(NV)});
  line(unit, {real(43 + 6 * NL + 6 * NV), 6.0f, real(N2), real(t.LO), real(t.HI), kUnset});
  line(unit, {real(t.phase), kUnset, s.molecularWeight, real(t.pressureMode),
              real(writtenSource(t.source)), real(t.bank)});
  // Packs the four codes as decimal digits: 1, 0, 2, 1 becomes 1021. A code above 9 would carry
  // into its neighbour's digit.
  const int code =
      1000 * t.outputCode[0] + 100 * t.outputCode[1] + 10 * t.outputCode[2] + t.outputCode[3];
  line(unit, {real(code), real(t.extra2), real(t.thx), real(t.pressureMode), real(t.components),
              real(s.FC)});
  line(unit, {real(t.nonNewtonianCode), t.shearRate, t.powerLaw[0], t.powerLaw[1], kUnset, kUnset});
  line(unit, {t.limits1[0], t.limits1[1], t.limits2[0], t.limits2[1], s.limits[0], s.limits[1]});

  if (NL > 0) {
    text(unit, " %* Liq/T        dens.       sp.ht.        visc.      th.con.   surf.tens.");
  }
  for (int k = 0; k < NL; ++k)
    writeValueLines(unit, t.liquid[static_cast<std::size_t>(k)]);
  if (NV > 0) {
    text(unit, " %* Vap/T        dens.       sp.ht.        visc.      th.con.      mol.wt.");
  }
  for (int k = 0; k < NV; ++k)
    writeValueLines(unit, t.vapour[static_cast<std::size_t>(k)]);
  // Unlike the liquid and vapour headings, this one is written even when the block has no rows.
  text(unit, " %* 2-ph/T           h            x    Latent heat    dT/dh        dx/dh");
  for (int k = 1; k <= N2; ++k) {
    // A copy, because the snapshot is const and the last three columns may be blanked. With N2 =
    // 5, LO = 2 and HI = 4, rows 1 and 5 keep temperature, enthalpy and quality but lose latent
    // heat and both slopes.
    std::array<float, 6> row = t.twoPhase[static_cast<std::size_t>(k - 1)];
    if (k < t.LO || k > t.HI) row[3] = row[4] = row[5] = kUnset;
    writeValueLines(unit, row);
  }
  text(unit, " %%END PROP");
}

// The composition section of table I; true when it was started (the stream
// has component data), so that the component names follow at the end.
bool compositionSection(int unit, const PropertyTables& p, int I) {
  const PropertyTable& t = p.tables[static_cast<std::size_t>(I - 1)];
  if (t.stream < 1 || t.stream > kInterfaceStreams) return false;
  const PropertyStream& s = p.streams[static_cast<std::size_t>(t.stream - 1)];
  if (s.FC == 0) return false;
  const int NC = t.components;
  // Writes nothing for a table without components, yet returns true, so that WRTPPS still adds the
  // names of the stream's components.
  if (NC == 0) return true;

  // The points of the phase-composition table.
  const std::array<int, 5>& b = t.boundary;
  // The range starts at the first boundary index, at least 1, and moves from 1 to 2 when the
  // fourth boundary value is 2.
  int KS = std::max(b[0], 1);
  if (KS == 1 && b[3] == 2) KS = 2;
  // Without a second boundary index, a range that has a first one runs to the third value: {3, 0,
  // 8} gives KS = 3, KE = 8 and NT = 6. With both indices zero KE is 0 and there are no points.
  const int KE = b[1] == 0 && b[0] != 0 ? b[2] : b[1];
  int NT = KE != 0 ? KE - KS + 1 : 0;
  // A range outside the table's points has nothing to show.
  if (NT < 0 || KE > kInterfaceCurvePoints) NT = 0;
  // The header then shows a start of 0, and the section ends after the component lines.
  if (NT == 0) KS = 0;
  // The clamped ends drive the loops and indexes; the header line reports the stream's own values.
  const int FC = std::clamp(s.FC, 1, kInterfaceComponents);
  const int LC = std::clamp(s.LC, 0, kInterfaceComponents);
  const int componentLines = std::max(LC - FC + 1, 0);
  // Rounds up to three components a line, as each takes two of the six values. FC = 2 and LC = 5
  // give four components and (5 - 2 + 3) / 3 = 2 lines; with NT = 6 the section then counts 12 +
  // 24 + 6 * 6 * 3 = 144 values.
  const int pairLines = componentLines > 0 ? (LC - FC + 3) / 3 : 0;
  // The first value counts the values of the section exactly: two header
  // lines, one line per component, and per point one line of phase values
  // and its lines of mole-fraction pairs.
  const int N = 12 + 6 * componentLines + (NT > 0 ? 6 * NT * (1 + pairLines) : 0);

  static const Layout& kFracHeading = layoutOf<"A, I2">();
  writeFormatted(unit, kFracHeading, {" %%FRAC Stream ", t.stream});
  line(unit, {real(N), real(t.stream), real(t.level), real(I), t.splitReference, 12.0f});
  line(unit, {real(s.FC), real(s.LC), real(KS), real(KE), kUnset, kUnset});
  text(unit, " %* source     bank No.        phase       mol.wt    mass frac.   mole frac.");
  for (int c = FC; c <= LC; ++c) {
    const PropertyComponent& k = p.components[static_cast<std::size_t>(c - 1)];
    line(unit, {real(k.source), real(k.bank), real(k.phase), k.molecularWeight,
                s.massFraction[static_cast<std::size_t>(c - 1)],
                s.moleFraction[static_cast<std::size_t>(c - 1)]});
  }
  if (NT == 0) {
    text(unit, " %%END FRAC");
    return true;
  }
  text(unit, " %*     T        liq.h        vap.h  vap.mol.fr.");
  for (int P = KS; P <= KE; ++P) {
    const auto& v = t.split[static_cast<std::size_t>(P - 1)];
    line(unit, {v[0], v[1], v[2], v[3], kUnset, kUnset});
  }
  static const Layout& kPairs = layoutOf<R"(A, A, I2, A, I2, A)">();
  writeFormatted(unit, kPairs,
                 {" %* Phase compositions, x1,y1; x2,y2; etc.", " for ", NC, " components,  at ",
                  NT, " T points"});
  for (int P = KS; P <= KE; ++P) {
    const auto& f = t.fractions[static_cast<std::size_t>(P - 1)];
    std::vector<float> pairs;
    // Runs on to a whole number of lines: for components 2 to 5 it goes to 7, and 6 and 7 are
    // filled with unset pairs. The test against LC must come before the indexing, since c can pass
    // the end of the component array.
    for (int c = FC; c < FC + 3 * pairLines; ++c) {
      const bool in = c <= LC;
      pairs.push_back(in ? f[static_cast<std::size_t>(c - 1)][0] : kUnset);
      pairs.push_back(in ? f[static_cast<std::size_t>(c - 1)][1] : kUnset);
    }
    writeValueLines(unit, pairs);
  }
  text(unit, " %%END FRAC");
  return true;
}

}  // namespace

// Builds an evenly spaced enthalpy grid reaching 5 percent of the curve's range beyond each end,
// then puts the curve's own enthalpies into it so that they are evaluated exactly. The forward
// search finds the nearest grid value only if the enthalpies run steadily in one direction.
std::array<float, kCurveGridPoints> curveGrid(const PropertyTable& t) {
  std::array<float, kCurveGridPoints> g{};
  // At least one point, so that hN has a valid index; a single point gives a zero step and a grid
  // of equal values.
  const int N2 = std::clamp(t.N2, 1, kInterfaceCurvePoints);
  const float h1 = t.twoPhase[0][1];
  const float hN = t.twoPhase[static_cast<std::size_t>(N2 - 1)][1];
  const float D = 0.05f * (hN - h1);
  const float low = h1 - D;
  const float step = (hN + D - low) / static_cast<float>(kCurveGridPoints - 1);
  for (int k = 0; k < kCurveGridPoints; ++k)
    g[static_cast<std::size_t>(k)] = low + static_cast<float>(k) * step;
  // Each point's enthalpy replaces the grid value before the first one that
  // lies no nearer to it; the search goes on from there for the next point.
  int j = 1;
  // For a curve from 0 to 100 on 120 points the grid starts at -5 with a step of 110 / 119, about
  // 0.924. Enthalpy 0 meets -0.378 at index 5 and then 0.546 at index 6, which is no nearer, so it
  // replaces index 5. The next point starts at index 6, so a repeated enthalpy takes the next
  // place instead of the same one.
  for (int K = 1; K <= N2; ++K) {
    const float hK = t.twoPhase[static_cast<std::size_t>(K - 1)][1];
    float nearest = 1.0e20f;
    // Stops short of the last grid value, which therefore keeps the upper extension of the range.
    while (j < kCurveGridPoints) {
      const float d = std::fabs(hK - g[static_cast<std::size_t>(j - 1)]);
      // Written as a negation so that a NaN distance also ends the search.
      if (!(d < nearest)) break;
      nearest = d;
      ++j;
    }
    // On leaving the loop j - 1 is the index of the value that was no nearer, so j - 2 is the
    // nearest. The lower bound of 0 covers a search that stops at its very first value.
    g[static_cast<std::size_t>(std::max(j - 2, 0))] = hK;
  }
  return g;
}

void WRTSTH(int unit, const PropertyTables& p, int I, const CurvePoint& point) {
  const PropertyTable& t = p.tables[static_cast<std::size_t>(I - 1)];
  if (t.N2 <= 0) return;
  const bool twoPhase = t.phase == 2;
  headed(unit, " %%STHX Stream ", t.stream, fixedText(t.name, 20));
  // The lengths are two header lines plus 120 values per block: 12 + 2 * 120 = 252, or 12 + 3 *
  // 120 = 372 with qualities. They are literals, so they must change together with
  // kCurveGridPoints or the blocks written below.
  line(unit,
       {twoPhase ? 372.0f : 252.0f, real(t.stream), real(t.level), real(I), real(t.phase), kUnset});
  line(unit, {real(t.boundary[3]), real(t.boundary[4]), kUnset, kUnset, kUnset, kUnset});
  const std::array<float, kCurveGridPoints> h = curveGrid(t);
  std::array<float, kCurveGridPoints> T{};
  std::array<float, kCurveGridPoints> X{};
  for (std::size_t k = 0; k < h.size(); ++k)
    point(t.stream, t.pressure, h[k], T[k], X[k]);
  text(unit, " %* Temperatures");
  writeValueLines(unit, T);
  text(unit, " %* Specific enthalpies");
  writeValueLines(unit, h);
  if (twoPhase) {
    text(unit, " %* Qualities");
    writeValueLines(unit, X);
  }
  text(unit, " %%END STHX");
}

void WRTPPS(int unit, int identifier, const PropertyTables& p, const CurvePoint& point) {
  // The control section comes before the tables, so its values need a pass of their own. lastTable
  // is the highest index in use and not a count: with tables 1 and 3 in use it is 3.
  int largestStream = 0;
  int lastTable = 0;
  for (int I = 1; I <= kInterfaceTables; ++I) {
    const int st = p.tables[static_cast<std::size_t>(I - 1)].stream;
    largestStream = std::max(largestStream, st);
    if (st != 0) lastTable = I;
  }
  text(unit, " %%CONP  - The PPP Control Block");
  line(unit, {12.0f, real(identifier), p.packageVersion, real(p.packageDate[0]),
              real(p.packageDate[1]), real(p.packageDate[2])});
  line(unit, {real(largestStream), real(lastTable), kUnset, kUnset, kUnset, kUnset});
  text(unit, " %%END CONP");

  bool names = false;
  for (int I = 1; I <= kInterfaceTables; ++I) {
    if (p.tables[static_cast<std::size_t>(I - 1)].stream == 0) continue;
    propertySection(unit, p, I);
    WRTSTH(unit, p, I, point);
    // The call must stay on the left of the ||. On the right it would be skipped once names is
    // true, and later tables would lose their composition section.
    names = compositionSection(unit, p, I) || names;
  }
  if (!names) return;
  static const Layout& kName = layoutOf<"1X, A">();
  text(unit, " %%CNAM");
  // Writes every entry, used or not, so that a name's place in the list is its component number.
  for (const PropertyComponent& c : p.components)
    writeFormatted(unit, kName, {fixedText(c.name, 20)});
  text(unit, " %%END CNAM");
}

// Returns the evaluator that WRTSTH calls for each grid point. Temperature and quality are set to
// 0 before the package call, so no earlier value of the caller goes in; slope and status stay
// local.
CurvePoint packageCurvePoint() {
  return [](int stream, float pressure, float h, float& t, float& x) {
    float slope = 0.0f;
    int status = 0;
    t = 0.0f;
    x = 0.0f;
    PPTVAL(stream, 1, 2, pressure, t, h, x, slope, status);
  };
}

// Takes the snapshot and hands its ownership to the caller; later changes to the blocks do not
// reach it. Block accessors count from 1 and the snapshot's arrays from 0, hence the - 1 in the
// indexes.
std::unique_ptr<PropertyTables> propertyTables() {
  auto tables = std::make_unique<PropertyTables>();
  PropertyTables& p = *tables;
  for (int I = 1; I <= kInterfaceTables; ++I) {
    PropertyTable& t = p.tables[static_cast<std::size_t>(I - 1)];
    t.stream = pplevd.LEVSTR(I);
    // A table not in use keeps its defaults: the writers read its stream alone.
    if (t.stream == 0) continue;
    const bool known = t.stream >= 1 && t.stream <= kInterfaceStreams;
    const int first = known ? ppstrd.LEVRNG(1, t.stream) : 0;
    // The level is the table's place among its stream's tables: table 5 of a stream whose first
    // table is 4 has level 2. Without a usable first table it is 1.
    t.level = first >= 1 && first <= I ? I - first + 1 : 1;
    t.name = fixedText(ppindt.SNAMES(I), 20);
    t.pressure = pplevd.PLEVEL(I);
    t.phase = pplevd.KPHASE(I);
    // The sign is held apart from the code in the blocks: code 2 with the flag set becomes -2,
    // which the property section writes as 9.
    t.source = ppsets.negativeSource(I) == 1 ? -pplevd.KDSRC(I) : pplevd.KDSRC(I);
    t.bank = ppsets.bankCode(I);
    t.vle = pplevd.KVLEMT(I);
    t.thx = pplevd.KTHXCD(I);
    t.pressureMode = pplevd.IPMODE(I);
    t.components = pplevd.NCMPLV(I);
    for (int d = 1; d <= 4; ++d)
      t.outputCode[static_cast<std::size_t>(d - 1)] = pplevd.KOUTCD(d, I);
    t.extra1 = pplevd.KMIXRL(I);
    t.extra2 = pplevd.KSVLEV(I);
    t.nonNewtonianCode = line305.S305FL(I);
    t.shearRate = line305.PLXREF(I);
    t.powerLaw = {line305.PLXEXP(1, I), line305.PLXEXP(2, I)};
    t.limits1 = {pplevd.TRANGE(1, I), pplevd.TRANGE(2, I)};
    t.limits2 = {ppsets.tLow(I), ppsets.tHigh(I)};
    t.flowrate = pplevd.FLWHL(I);
    t.NL = std::clamp(pplevd.NLQPTS(I), 0, kInterfaceTablePoints);
    for (int k = 1; k <= t.NL; ++k) {
      for (int c = 1; c <= 6; ++c)
        t.liquid[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(c - 1)] =
            pptabs.LIQTAB(k, c, I);
    }
    t.NV = std::clamp(pplevd.NVPPTS(I), 0, kInterfaceTablePoints);
    for (int k = 1; k <= t.NV; ++k) {
      auto& row = t.vapour[static_cast<std::size_t>(k - 1)];
      for (int c = 1; c <= 5; ++c)
        row[static_cast<std::size_t>(c - 1)] = pptabs.VAPTAB(k, c, I);
      // The sixth vapour column, the molecular weight, comes from a separate table.
      row[5] = pptabs.WMTAB(k, 2, I);
    }
    t.N2 = std::clamp(pplevd.IBUBDW(3, I), 0, kInterfaceCurvePoints);
    // LO and HI are not clamped; the property section compares them with row numbers and does not
    // index with them.
    t.LO = pplevd.IBUBDW(1, I);
    t.HI = pplevd.IBUBDW(2, I);
    // Every point, so that an unset first temperature reads as such.
    for (int k = 1; k <= kInterfaceCurvePoints; ++k) {
      auto& row = t.twoPhase[static_cast<std::size_t>(k - 1)];
      row = {pptabs.THXTAB(k, 1, I), pptabs.THXTAB(k, 2, I), pptabs.THXTAB(k, 3, I),
             pptabs.HLATPT(k, I),    pptabs.THXSLP(k, 1, I), pptabs.THXSLP(k, 2, I)};
    }
    t.boundary = {ppeqtb.IBUBPT(I), ppeqtb.IDEWPT(I), ppeqtb.NPHPT(I), ppeqtb.KBUBX(I),
                  ppeqtb.KDEWX(I)};
    for (int k = 1; k <= kInterfaceCurvePoints; ++k) {
      const auto K = static_cast<std::size_t>(k - 1);
      t.split[K] = {ppeqtb.TPHPT(k, I), ppeqtb.HLIQPT(k, I), ppeqtb.HVAPPT(k, I),
                    ppeqtb.VFPT(k, I)};
      for (int c = 1; c <= kInterfaceComponents; ++c) {
        t.fractions[K][static_cast<std::size_t>(c - 1)] = {ppeqtb.XLIQPT(c, k, I),
                                                           ppeqtb.YVAPPT(c, k, I)};
      }
    }
    t.splitReference = ppeqtb.PPHPT(I);
  }
  // Streams and components are copied whole, whether or not a table refers to them.
  for (int s = 1; s <= kInterfaceStreams; ++s) {
    PropertyStream& st = p.streams[static_cast<std::size_t>(s - 1)];
    st.molecularWeight = ppstrd.WMSTRM(s);
    st.FC = ppstrd.ICOMP1(s);
    st.LC = ppstrd.ICOMPN(s);
    for (int c = 1; c <= kInterfaceComponents; ++c) {
      st.massFraction[static_cast<std::size_t>(c - 1)] = ppstrd.WFEED(c, s);
      st.moleFraction[static_cast<std::size_t>(c - 1)] = ppstrd.ZFEED(c, s);
    }
  }
  for (int c = 1; c <= kInterfaceComponents; ++c) {
    PropertyComponent& k = p.components[static_cast<std::size_t>(c - 1)];
    k.name = fixedText(ppindt.CNAMEA(c), 20);
    k.source = ppcmpd.KCMSRC(c);
    k.bank = ppcmpd.KCCODE(c);
    k.phase = ppsets.compPhase(c);
    k.molecularWeight = ppcmpd.MOLWT(c);
  }
  // The package's identity: its version read back from the text of its
  // first five characters, and the three fields of its date.
  const PackageIdent& id = packageIdent();
  // Text that does not begin with a number gives version 0.
  p.packageVersion = std::strtof(id.versionText.substr(0, 5).c_str(), nullptr);
  const std::string& date = id.date;
  for (int f = 0; f < 3; ++f) {
    const std::size_t at = static_cast<std::size_t>(3 * f);
    // Fields are two characters wide and start at 0, 3 and 6, so 12-34-56 gives 12, 34 and 56. The
    // length test comes first because substr throws when its start lies past the end; a field cut
    // short gives 0.
    p.packageDate[static_cast<std::size_t>(f)] =
        date.size() >= at + 2 ? std::atoi(date.substr(at, 2).c_str()) : 0;
  }
  return tables;
}

}  // namespace keld::engine
