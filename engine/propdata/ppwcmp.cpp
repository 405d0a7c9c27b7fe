// Stream composition printout: PPWCMP.

#include "engine/propdata/property_printouts.h"

#include <algorithm>
#include <vector>

#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/propdata/printout_support.h"

namespace keld::engine {

namespace {

using namespace printout;

// The stream's components (component data sets) with what a row needs of them.
struct Component {
  // One-based index of the component data set; it addresses XGRID, YGRID, XDEWP and YBUBL, whereas
  // number is only printed.
  int set;
  int number;  // the component's number within the stream
  std::string name;
  float mass;  // overall mass fraction
  float mole;  // overall mole fraction
  float molecularWeight;
};

// Mass and mole percentages of one row, in component order.
using Pairs = std::vector<float>;

// Puts two values per component, mass then mole, in the order of cs. The row layouts and the step
// of 14 values in firstUnitRow rely on this pairing.
Pairs overallPairs(const std::vector<Component>& cs) {
  Pairs p;
  for (const Component& c : cs)
    p.insert(p.end(), {100.0f * c.mass, 100.0f * c.mole});
  return p;
}

// Percentages from mole fractions x (by component data set): the mass
// fractions x M / sum(x M), normalised only when the sum exceeds 1.
template <typename Fraction> Pairs molePairs(const std::vector<Component>& cs, Fraction x) {
  // With mole fractions that add up to 1 this sum is the mean molecular weight. For x = 0.5 and
  // 0.5 with M = 18 and 46 it is 32, so the first component gets 9 / 32 = 28.1 mass percent beside
  // 50 mole percent.
  float sum = 0.0f;
  for (const Component& c : cs)
    sum += x(c.set) * c.molecularWeight;
  Pairs p;
  for (const Component& c : cs) {
    float w = x(c.set) * c.molecularWeight;
    // The test also keeps a phase whose fractions are all zero from dividing by zero; such a row
    // prints as zeros.
    if (sum > 1.0f) w /= sum;
    p.insert(p.end(), {100.0f * w, 100.0f * x(c.set)});
  }
  return p;
}

// Writes the parts of the composition block to one output unit, in a wide layout with names for
// the first unit and a compact one for the second. It keeps references to the units and the
// component list, so both must outlive it.
class CompositionPrint {
 public:
  CompositionPrint(std::span<int> control, int unit, bool first, const Units& u, int s,
                   const std::vector<Component>& cs)
      : control_(control), unit_(unit), first_(first), u_(u), s_(s), cs_(cs) {}

  // Page space is reserved for the first unit only; for the second unit the call does nothing.
  void lines(int n) const {
    if (first_) reserve(control_, n);
  }

  void heading() const {
    static const Layout k(
        R"L(2X,77("-"),/,/,"  *** COMPOSITION  OF  STREAM ",I2,"  AT",F8.3," ",A)L");
    // Indexed by system - 1, so the unit system must be 1, 2 or 3 here.
    static const char* kPressureText[3] = {"BAR   ", "PSIA  ", "KG/CM2"};
    write(k, {s_, u_.shown(kPressure, ppgrid.PGRID), kPressureText[u_.system - 1]});
  }

  // Temperature unit text; the British test comes last and wins.
  std::string temperatureText() const {
    std::string t = u_.code > 3 ? " (K)  " : " (C)  ";
    if (u_.system == 2) t = " (F)  ";
    return t;
  }

  void phaseHeading(bool liquid) const {
    static const Layout kLiquid(
        R"L(/,"  *** MASS(A) / MOLE(B) PERCENTAGES IN LIQUID PHASE"," AT GIVEN TEMPERATURES",A,/)L");
    static const Layout kVapour(
        R"L(/,"  *** MASS(A) / MOLE(B) PERCENTAGES IN VAPOUR PHASE"," AT GIVEN TEMPERATURES",A,/)L");
    write(liquid ? kLiquid : kVapour, {temperatureText()});
  }

  // Component heading: number and name of each component, then the column
  // letters A (mass) and B (mole).
  void componentHeading() const {
    // The compact layout gives numbers without names. Each number is added twice because it stands
    // once before A and once before B; the layout has room for 5 components on the first line and
    // 5 on each of up to five further lines.
    if (!first_) {
      static const Layout k(
          R"L(" TEMP-  :OVERALL: COMPONENT NO.",/," ERATURE: (MOLE):",I3,"A",I5,"B ",4(I5,"A",I5,"B "),5(/,15X,5(I5,"A",I5,"B ")))L");
      FmtValues v;
      for (const Component& c : cs_)
        v.add(c.number).add(c.number);
      write(k, v);
      return;
    }
    static const Layout kFirst(
        R"L(" TEMP-   : OVERALL :  COMPONENT NO. AND NAME",/," ERATURE :  (MOLE) : ",7(I2,"=",A10,1X))L");
    static const Layout kMore(R"L(21X,7(I2,"=",A10,1X))L");
    static const Layout kLetters(R"L(21X,7(A14))L");
    // The test k0 == 0 lets the loop run once for an empty list, so the heading text is still
    // printed. Nine components give a line of 7 names and a second line of 2.
    for (std::size_t k0 = 0; k0 < cs_.size() || k0 == 0; k0 += 7) {
      FmtValues v;
      for (std::size_t k = k0; k < std::min(cs_.size(), k0 + 7); ++k)
        v.add(cs_[k].number).add(fixedText(cs_[k].name, 10));
      write(k0 == 0 ? kFirst : kMore, v);
      if (cs_.empty()) break;
    }
    // One 14-character field per component, the same width as a name field (2 + 1 + 10 + 1) and as
    // a value pair (6 + 6 + 2), so letters, names and percentages stay in line.
    for (std::size_t k0 = 0; k0 < cs_.size(); k0 += 7) {
      FmtValues v;
      for (std::size_t k = k0; k < std::min(cs_.size(), k0 + 7); ++k)
        v.add("    A     B   ");
      write(kLetters, v);
    }
  }

  // A data row at table temperature t with the overall phase percentage.
  void row(float t, float overall, const Pairs& p) const {
    // The fixed part of the wide row is 2 + 7 + 2 + 6 + 4 = 21 characters, which is why its
    // further lines start with 21X. A change to one needs the same change to the other.
    if (first_) {
      static const Layout k(R"L(2X,F7.2,2X,F6.2,4X,7(2F6.2,2X))L");
      firstUnitRow(k, {u_.temperature(t), overall}, p);
      return;
    }
    static const Layout k(R"L(2X,F7.2,F5.2,5(1X,2F6.2),5(/,14X,5(1X,2F6.2)))L");
    FmtValues v{u_.temperature(t), overall};
    v.addAll(p);
    write(k, v);
  }

  // A row at a bubble or dew temperature outside the table, marked 100 or 0.
  void pointRow(float t, bool hundred, const Pairs& p) const {
    // The 100 or 0 is literal text in the layout, so the value list holds just the temperature
    // ahead of the pairs. The brackets set the row apart from those at table temperatures.
    if (first_) {
      static const Layout k100(R"L(" (",F7.2,") 100.0 ",4X,7(2F6.2,2X))L");
      static const Layout k0(R"L(" (",F7.2,")   0.0 ",4X,7(2F6.2,2X))L");
      firstUnitRow(hundred ? k100 : k0, {u_.temperature(t)}, p);
      return;
    }
    static const Layout k100(R"L(" (",F7.2,") 100",5(1X,2F6.2),5(/,14X,5(1X,2F6.2)))L");
    static const Layout k0(R"L(" (",F7.2,")   0",5(1X,2F6.2),5(/,14X,5(1X,2F6.2)))L");
    FmtValues v{u_.temperature(t)};
    v.addAll(p);
    write(hundred ? k100 : k0, v);
  }

  void singlePhase(float tLast) const {
    static const Layout k(
        R"L(/," STREAM",I2," IS SINGLE PHASE: COMPOSITION IS"," UNCHANGED UP TO",F7.2," DEGREES.")L");
    write(k, {s_, u_.temperature(tLast)});
  }

  void write(const Layout& layout, const FmtValues& values = {}) const {
    writeFormatted(unit_, layout, values);
  }

 private:
  // First-unit rows carry seven components a line; further lines start in
  // column 22.
  void firstUnitRow(const Layout& firstLine, const FmtValues& head, const Pairs& p) const {
    static const Layout kMore(R"L(21X,7(2F6.2,2X))L");
    // Steps by 14 values, which is 7 components of two values. Nine components give 18 values: 14
    // after the head and 4 on a further line without head. An empty list still prints the head.
    for (std::size_t k0 = 0; k0 < p.size() || k0 == 0; k0 += 14) {
      FmtValues v = k0 == 0 ? head : FmtValues{};
      for (std::size_t k = k0; k < std::min(p.size(), k0 + 14); ++k)
        v.add(p[k]);
      write(k0 == 0 ? firstLine : kMore, v);
      if (p.empty()) break;
    }
  }

  std::span<int> control_;
  int unit_;
  bool first_;
  const Units& u_;
  int s_;
  const std::vector<Component>& cs_;
};

}  // namespace

// Prints the compositions of stream s from the table held in ppgrid and the bubble and dew points
// in ppbudw, so both must already belong to that stream. Sets lo to hi are its component data
// sets; the spans are read with one-based numbers through at.
void PPWCMP(std::span<int> control, int selection, int s, int lo, int hi,
            std::span<const int> numbers, std::span<const std::string> names, int dimension,
            std::span<const float> massFractions, std::span<const float> moleFractions,
            std::span<const float> molecularWeights) {
  if (selection == 0) return;
  Units u;
  // Word 7 holds the units code, so a shorter control array ends the call before it is read.
  if (control.size() < 7) return;
  unitsFor(word(control, 7), u);
  // The smallest of the array sizes bounds hi, so at cannot read past the end of any of the spans.
  const int limit =
      std::min({dimension, kPpComponents, static_cast<int>(numbers.size()),
                static_cast<int>(names.size()), static_cast<int>(massFractions.size()),
                static_cast<int>(moleFractions.size()), static_cast<int>(molecularWeights.size())});
  if (lo < 1 || hi > limit || lo > hi) return;
  auto at = [](auto span, int j) { return span[static_cast<std::size_t>(j - 1)]; };

  std::vector<Component> cs;
  for (int j = lo; j <= hi; ++j) {
    // Number 0 leaves the set out of the rows, so cs can be shorter than the range lo to hi, or
    // empty.
    if (at(numbers, j) == 0) continue;
    cs.push_back({j, at(numbers, j), at(names, j), at(massFractions, j), at(moleFractions, j),
                  at(molecularWeights, j)});
  }

  // The table just generated for the stream.
  const int n = std::clamp(ppgrid.NGRID, 0, kPpTablePoints);
  // Table index of the bubble point, and below it of the dew point; 0 means that the point is not
  // in the table. The clamp to n keeps the row loops within the filled part.
  const int ib = std::clamp(ppgrid.IBUBG, 0, n);
  const int id = std::clamp(ppgrid.IDEWG, 0, n);
  auto temperature = [&](int i) { return ppgrid.TGRID(std::clamp(i, 1, kPpTablePoints)); };
  const float tBubble = ppbudw.TBUBL;
  const float tDew = ppbudw.TDEWP;
  int phase = 2;
  // With neither point in the table the stream is taken as single phase, and the first vapour
  // fraction decides: 0.005 gives liquid (0), 1.0 gives vapour (1).
  if (ib == 0 && id == 0) phase = ppgrid.VFGRID(1) < 0.01f ? 0 : 1;
  // An extra row is due only when the point is outside the table and its temperature is set, which
  // values above 1 signify.
  const bool bubbleRow = ib == 0 && tBubble > 1.0f;
  const bool dewRow = id == 0 && tDew > 1.0f;
  const int perRow = (hi - lo) / 8 + 1;  // lines per row, for the page reservation
  const int extraRows = (bubbleRow ? 1 : 0) + (dewRow ? 1 : 0);

  auto liquidAt = [&](int i) { return molePairs(cs, [i](int j) { return ppgrid.XGRID(j, i); }); };
  auto vapourAt = [&](int i) { return molePairs(cs, [i](int j) { return ppgrid.YGRID(j, i); }); };
  const Pairs overall = overallPairs(cs);

  // Words 1 and 2 of control are the two output units; one that is not positive or not selected is
  // skipped.
  for (int k = 1; k <= 2; ++k) {
    const int unit = word(control, k);
    if (unit <= 0 || !selected(selection, k)) continue;
    const bool first = k == 1;
    const CompositionPrint out(control, unit, first, u, s, cs);

    if (lo == hi) {
      // A single component: its phase, or its boiling point.
      if (at(numbers, lo) < 0) return;
      out.lines(5);
      out.heading();
      static const Layout kLiquid(R"L(/,"  *** SINGLE COMPONENT  -  LIQUID ",/)L");
      static const Layout kVapour(R"L(/,"  *** SINGLE COMPONENT  -  VAPOUR ",/)L");
      static const Layout kBoiling(R"L(/,"  *** SINGLE COMPONENT  -  BOILING POINT",F8.2,A,/)L");
      if (phase == 0) {
        out.write(kLiquid);
      } else if (phase == 1) {
        out.write(kVapour);
      } else {
        // The bubble point; failing that the dew point, which is the same
        // temperature for a pure component.
        float boiling = tDew;
        // bubbleRow implies ib == 0, so the calculated bubble point and the one from the table
        // never compete.
        if (bubbleRow) {
          boiling = tBubble;
        } else if (ib > 0) {
          boiling = temperature(ib);
        } else if (id > 0) {
          boiling = temperature(id);
        }
        out.write(kBoiling, {u.temperature(boiling), out.temperatureText()});
      }
      if (first) closeBlock(control);
      continue;
    }

    bool ended = false;
    if (phase == 0 || phase == 2) {
      int rows = id != 0 ? id : perRow * n;
      // Single-phase liquid needs one table row and the two lines of the single-phase note in
      // place of the full table.
      if (phase == 0) rows = 3;
      out.lines(extraRows * perRow + rows + 10);
      out.heading();
      out.phaseHeading(true);
      out.componentHeading();
      // At the bubble point the stream is still all liquid, so the overall composition applies and
      // the row is marked 100.
      if (phase == 2 && bubbleRow) out.pointRow(tBubble, true, overall);
      // Liquid rows stop at the dew point: with id = 9 in a table of 12 points, rows 1 to 9 are
      // printed.
      const int last = id != 0 ? id : n;
      for (int i = 1; i <= last; ++i) {
        out.row(temperature(i), 100.0f * (1.0f - ppgrid.VFGRID(i)), liquidAt(i));
        if (phase == 0) break;
      }
      if (phase == 0) {
        out.singlePhase(temperature(n));
        if (bubbleRow) out.pointRow(tBubble, true, overall);
      }
      // At the dew point the liquid share is 0, and XDEWP gives the composition of the last
      // liquid.
      if (dewRow) out.pointRow(tDew, false, molePairs(cs, [](int j) { return ppbudw.XDEWP(j); }));
      ended = phase == 0;
    }
    if (!ended) {
      out.lines(((n - ib) + extraRows) * perRow + (phase == 1 ? 9 : 7));
      // For a two-phase stream the liquid section has already printed the heading.
      if (phase == 1) out.heading();
      out.phaseHeading(false);
      out.componentHeading();
      if (bubbleRow) {
        out.pointRow(tBubble, false, molePairs(cs, [](int j) { return ppbudw.YBUBL(j); }));
      }
      // Single-phase vapour puts the dew point ahead of its table row, while a two-phase stream
      // gets it after the table.
      if (phase == 1 && dewRow) out.pointRow(tDew, true, overall);
      // Vapour rows begin at the bubble point, or at the first point when the table does not
      // contain it.
      for (int i = std::max(ib, 1); i <= n; ++i) {
        out.row(temperature(i), 100.0f * ppgrid.VFGRID(i), vapourAt(i));
        if (phase == 1) break;
      }
      if (phase == 1) {
        out.singlePhase(temperature(n));
      } else if (dewRow) {
        out.pointRow(tDew, true, overall);
      }
    }
    if (first) closeBlock(control);
  }
}

}  // namespace keld::engine
