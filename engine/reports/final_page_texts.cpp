/*
 * Builds the coded texts, case counts, unit labels and conversion factors that the result pages
 * print beside their numbers. WRTINT copies the case data from the shared data blocks, turns
 * option values into 23 table codes and has OPTTXT look up a text for each one. WRTPRP sets up 22
 * labels and factors for one units system through ECHUNT and ECHCNV. Both fill structures owned by
 * the caller, and both can echo results to the monitor unit. The constant arrays are read by
 * position, so their order must agree with the entry and quantity numbers.
 */
#include "engine/reports/final_page_texts.h"

#include <array>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/format.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/seams.h"
#include "engine/reports/description_tables.h"
#include "engine/reports/echo_format.h"

namespace keld::engine {

namespace {

// Quantity codes of the unit tables for the 22 quantities of a units pass.
constexpr std::array<int, kPassQuantities> kPassCodes{2,  1,  28, 4,  3, 12, 13, 10, 15, 17, 16,
                                                      18, 19, 6,  20, 7, 25, 30, 31, 27, 24, 34};

// Description table of each entry of the translation table.
constexpr std::array<int, kFinalPageTexts> kEntryTables{
    21, 22, 14, 4, 30, 8, 8, 24, 24, 24, 12, 12, 29, 19, 15, 33, 33, 8, 8, 24, 24, 26, 24};

constexpr int kMonitorFlag = 24;

bool monitorRequested() { return qmontr.JMNTRQ(kMonitorFlag) == 1; }

// X-side flow direction code of the frame angle ANARFQ (degrees): 1 vertically
// upwards, 2 horizontal from 89.99999 up, 3 vertically downwards from
// -90.00001 down.
int xsideFlowCode(float angle) {
  // The limit sits just below 90 so that a right angle that has lost a little in single precision
  // still counts as horizontal.
  if (angle >= 89.99999f) return 2;
  if (angle <= -90.00001f) return 3;
  return 1;
}

void printIntegerValues(const CaseCounts& c, int flowCode, int louvresFitted) {
  static const Layout& kValues =
      layoutOf<"/, \"  WRTINT:  MONITOR OUTPUT - JMNTRQ(24)=1 \", /,"
               "\"  JANAR, JANBN, JFOTS, JMTF1, JMTF2, JMTTU, JSCID, JSHFA\", /,"
               "\" \", 8(2X, I4, 1X), /,"
               "\"  JTPBN, JTPF1, JTPF2, JTPFA, JTPFI, JTPHD, JTPLV, JTPLT\", /,"
               "\" \", 8(2X, I4, 1X), /,"
               "\"  JTPBT, NBNBY, NBYUN, NFABY,NFNCR1,NFNCR2,NFNCR3,NFNCR4\", /,"
               "\" \", 8(2X, I4, 1X), /,"
               "\" NFNLR1,NFNLR2,NFNLR3,NFNLR4, NNZIN, NNZOT, NTSPS, NTUBN\", /,"
               "\" \", 8(2X, I4, 1X), /,"
               "\"  NTUGS, NTUGT, NTURM, NTURW, JMTHD\", /,"
               "\" \", 5(2X, I4, 1X), /">();
  FmtValues v;
  v.add(flowCode).add(c.JANBN).add(qgunit.JFOTSQ);
  for (int k : {2, 3, 4, 5, 1})
    v.add(qgtube.JEXMTQ(k));
  v.add(qfanhw.JSCIDQ).add(c.JSHFA).add(c.JTPBN);
  for (int k = 1; k <= 4; ++k)
    v.add(qgtube.JTPFNQ(k));
  v.add(c.JTPFA).add(qfanhw.JTPFIQ).add(qgunit.JTPHDQ).add(qfanhw.JTPLVQ).add(louvresFitted);
  v.add(c.JTPBT).add(c.NBNBY).add(c.NBYUN).add(c.NFABY);
  for (int k = 1; k <= 4; ++k)
    v.add(qgtube.NFNCRQ(k));
  for (int k = 1; k <= 4; ++k)
    v.add(c.NFNLR(k));
  v.add(c.NNZIN).add(c.NNZOT).add(c.NTSPS).add(c.NTUBN);
  v.add(c.NTUGS).add(c.NTUGT).add(c.NTURM).add(c.NTURW);
  writeFormatted(qdvice.MONTRQ, kValues, v);
}

// Prints one line per entry from the finished texts, so it has to run after the OPTTXT loop of
// WRTINT. The code column shows the values chosen from the data, before the adjustment made for
// entry 14.
void printTranslationTable(const FinalPageTexts& t, const std::array<int, kFinalPageTexts>& codes) {
  static const Layout& kHeading =
      layoutOf<"\" FINAL PAGE   TRANSLATION  INPUT  NUMBER OF   ACTUAL TEXT\", /,"
               "\"     ENTRY    TABLE NUM.    CODE   CHARS.\"">();
  static const Layout& kEntry = layoutOf<"\" \", 6X, I3, 10X, I3, 5X, I3, 5X, I3, 8X, A">();
  static const Layout& kEnd = layoutOf<"/, \" *** END OF WRTINT MONITOR OUTPUT *** \", /">();
  const int unit = qdvice.MONTRQ;
  writeFormatted(unit, kHeading);
  for (int i = 1; i <= kFinalPageTexts; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    const std::string& text = t.FPTEXT(i);
    // LFPTXT cuts the trailing blanks off the text. A blank text has length 1 and so prints a
    // single blank.
    writeFormatted(unit, kEntry,
                   {i, kEntryTables[k], codes[k], t.LFPTXT(i),
                    std::string_view(text).substr(0, static_cast<std::size_t>(t.LFPTXT(i)))});
  }
  writeFormatted(unit, kEnd);
}

void printUnitLabels(const UnitLabels& u, int KUNOP) {
  // By the Fortran rule of format reversion, values left over at the end of the format resume at
  // its last group, here 1(...). The heading is thus printed once and the 22 factors take five
  // lines, four of five values and one of two.
  static const Layout& kFactors =
      layoutOf<"/, \" WRTPRP:  MONITOR OUTPUT - JMNTRQ(24)=1\", /,"
               "\" CONVERSION FACTORS DTGNV(): KUNOP\", I4, /, 1(\" \", 5E12.4)">();
  static const Layout& kLabelsHead =
      layoutOf<"\" WRTPRP : OUTPUT UNITS CHDTU(): 1=S,2=B,3=M KUNOP\", I4">();
  // With no inner group, this format starts again from its beginning after every three quantities.
  // The 22 sets of index, code and label take eight lines, the last holding one set.
  static const Layout& kLabels =
      layoutOf<"\" \", 2I4, 1X, A, T25, 1X, 2I4, 1X, A, T50, 1X, 2I4, 1X, A">();
  static const Layout& kEnd = layoutOf<"/, \" *** END OF WRTPRP MONITOR OUTPUT ***\"">();
  const int unit = qdvice.MONTRQ;
  FmtValues factors;
  factors.add(KUNOP).addAll(u.DTGNV);
  writeFormatted(unit, kFactors, factors);
  writeFormatted(unit, kLabelsHead, {KUNOP});
  FmtValues labels;
  for (int i = 1; i <= kPassQuantities; ++i)
    labels.add(i).add(passQuantityCode(i)).add(u.CHDTU(i));
  writeFormatted(unit, kLabels, labels);
  writeFormatted(unit, kEnd);
}

}  // namespace

// An index outside 1..22 gives 0 instead of a read past the array. Index 3, the length, gives 28;
// index 23 gives 0.
int passQuantityCode(int i) {
  return (i >= 1 && i <= kPassQuantities) ? kPassCodes[static_cast<std::size_t>(i - 1)] : 0;
}

// Steps: the page request of the monitor printout, the case counts, the codes
// of the 23 entries, the monitor values, the texts through OPTTXT, and the
// monitor translation table.
void WRTINT(FinalPageTexts& texts, CaseCounts& counts) {
  const bool monitor = monitorRequested();
  // The page request is made only when the monitor writes to unit MLNPRQ, and it has to precede
  // the first monitor line. WRTPRP follows the same rule.
  if (monitor && qdvice.MONTRQ == qdvice.MLNPRQ) engineSeams().WRTHDR(36, 0, 0);

  // The counts are set on every call, monitor or not, because the pages read them from here; the
  // final page takes its passes, rows, bundles and bays from them.
  counts.JANBN = 3;
  counts.JSHFA = qgunit.JSHFAQ;
  counts.JTPBN = qgbund.JTPBNQ;
  counts.JTPBT = qgbund.JTPBTQ;
  counts.JTPFA = qgunit.JTPFAQ;
  counts.NBNBY = qgunit.NBNBYQ;
  counts.NBYUN = qgunit.NBYUNQ;
  counts.NFABY = qgunit.NFABYQ;
  for (int k = 1; k <= 4; ++k)
    counts.NFNLR(k) = qgtube.NFNLRQ(k);
  counts.NNZIN = qgunit.NNZINQ;
  counts.NNZOT = qgunit.NNZOTQ;
  counts.NTSPS = qgbund.NTSPSQ;
  counts.NTUBN = qgbund.NTUBNQ;
  counts.NTUGMQ = tubeGroups.NTUGM;
  counts.NTUGS = tubeGroups.NTUGS;
  counts.NTUGT = tubeGroups.NTUGT;
  counts.NTURM = qgbund.NTURMQ;
  counts.NTURW = qgbund.NTURWQ;

  // JTPBNQ is split over the first two entries. A value of 1 gives the codes 1 and 0; any other
  // value gives 2 and the value less one, so 3 becomes 2 and 2.
  const int inLine = qgbund.JTPBNQ == 1;
  const int flowCode = xsideFlowCode(qgunit.ANARFQ);
  // Entry 16 shares table 33 with JSCIDQ in entry 17, so the switch is recoded to that table's
  // numbering: 2 when JTPLVQ is 0 and 1 otherwise.
  const int louvresFitted = qfanhw.JTPLVQ == 0 ? 2 : 1;
  // The position in this list is the entry number, and the table is taken from the same position
  // of kEntryTables. Moving an entry means changing both arrays and the entry numbers that the
  // pages pass to text(). Entries 11 and 12 repeat one code because the final page prints an inlet
  // and an other header type.
  const std::array<int, kFinalPageTexts> codes{inLine ? 1 : 2,
                                               inLine ? 0 : qgbund.JTPBNQ - 1,
                                               3,
                                               qgunit.JFOTSQ,
                                               flowCode,
                                               qgtube.JTPFNQ(1),
                                               qgtube.JTPFNQ(2),
                                               qgtube.JEXMTQ(1),
                                               qgtube.JEXMTQ(2),
                                               qgtube.JEXMTQ(3),
                                               qgunit.JTPHDQ,
                                               qgunit.JTPHDQ,
                                               qgunit.JTPFAQ,
                                               qgunit.JSHFAQ,
                                               qfanhw.JTPLVQ,
                                               louvresFitted,
                                               qfanhw.JSCIDQ,
                                               qgtube.JTPFNQ(3),
                                               qgtube.JTPFNQ(4),
                                               qgtube.JEXMTQ(4),
                                               qgtube.JEXMTQ(5),
                                               qgunit.JBNUBQ,
                                               qgtube.JEXMTQ(6)};

  if (monitor) printIntegerValues(counts, flowCode, louvresFitted);

  for (int i = 1; i <= kFinalPageTexts; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    // The adjustment works on a copy, so codes keeps the value from the data for the monitor
    // table. In entry 14 a 3 becomes 1 and a 4 becomes 2.
    int code = codes[k];
    if (i == 14 && code > 2) code -= 2;  // the frame shapes 3 and 4 print as "YES" and blank
    int table = kEntryTables[k];
    OPTTXT(code, table, texts.FPTEXT(i), texts.LFPTXT(i));
  }

  if (monitor) printTranslationTable(texts, codes);
}

void WRTPRP(UnitLabels& units, int KUNOP) {
  constexpr std::size_t kLabelWidth = 25;
  for (int i = 1; i <= kPassQuantities; ++i) {
    // ECHCNV converts in place, so the 1.0 has to be restored before each pass; otherwise a second
    // pass would convert the factors of the first.
    units.DTGNV(i) = 1.0f;
    units.CHDTU(i).assign(kLabelWidth, ' ');
  }
  const std::span<const int> codes(kPassCodes);
  ECHUNT(codes, KUNOP, std::span<int>(units.LCHDTU.data(), kPassQuantities),
         std::span<std::string>(units.CHDTU.data(), kPassQuantities));
  // Converting 1.0 of each quantity (temperatures as differences) gives the factors.
  ECHCNV(std::span<float>(units.DTGNV.data(), kPassQuantities), codes, 2, KUNOP);

  // The labels and factors are complete at this point; what follows only prints them.
  if (!monitorRequested()) return;
  if (qdvice.MONTRQ == qdvice.MLNPRQ) engineSeams().WRTHDR(16, 0, 1);
  printUnitLabels(units, KUNOP);
}

}  // namespace keld::engine
