/*
 * Keeps the lineprinter's page count and prints the page headers, and prints the run title box on
 * its own unit. WRTHDR compares the caller's block with the counters in runState, and either adds
 * the announced lines to the current page or starts a new one, with the header lines and the
 * section's title or monitor form. The header takes its texts from qcntrl and from the two option
 * lists, which are built anew for each page. The count moves by what callers announce, not by what
 * they write, so each block must be announced first and with its true length. pageFitFlag only
 * reads that count, and WRTTTL leaves it alone.
 */
#include "engine/reports/page_header.h"

#include <array>
#include <string_view>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"

namespace keld::engine {

namespace {

constexpr int kDesignOption = 10;
constexpr std::size_t kOptionListWidth = 110;

// Run-mode texts of header line 3, by JOPTNQ 0 to 10.
constexpr std::array<std::string_view, 11> kRunModes = {"TUBESIDE OUTLET TEMPERATURE",
                                                        "TUBESIDE INLET TEMPERATURE",
                                                        "NATURAL CONVECTION",
                                                        "TUBESIDE FLOWRATE",
                                                        "X-SIDE FLOWRATE",
                                                        "TUBESIDE FOULING RESISTANCE",
                                                        "X-SIDE FACE VELOCITY",
                                                        "X-SIDE BUNDLE PRESSURE DROP",
                                                        "",
                                                        "STANDARD SIMULATION",
                                                        ""};

// Section titles (44 characters: leading blanks, text) of sections 3 to 18.
struct SectionTitle {
  // Blanks and text together must stay within the 44 characters of the title field: the user-input
  // TUBESIDE title fills all 44 and so has no indent.
  int indent;
  std::string_view text;
};
// Indexed by section - 3, so the order must follow the section numbers: section 16 takes element
// 13, FINAL TABLES.
constexpr std::array<SectionTitle, 16> kSectionTitles = {{
    {12, "FORMATTED INPUT DATA"},
    {9, "GEOMETRIC DATA"},
    {9, "GEOMETRIC DATA - CONTINUED"},
    {9, "PROCESS DATA   - TUBESIDE"},
    {9, "PROCESS DATA   - X-SIDE"},
    {7, "DISTRIBUTION DATA   - X-SIDE"},
    {0, "USER INPUT PHYSICAL PROPERTY DATA - TUBESIDE"},
    {0, "USER INPUT PHYSICAL PROPERTY DATA - X-SIDE"},
    {3, "PACKAGE PHYSICAL PROPERTY DATA - TUBESIDE"},
    {3, "PACKAGE PHYSICAL PROPERTY DATA - X-SIDE"},
    {3, "CALCULATED STREAM DATA - TUBESIDE"},
    {3, "CALCULATED STREAM DATA - X-SIDE"},
    {6, "TUBESIDE AND X-SIDE CONDITIONS"},
    {16, "FINAL TABLES"},
    {13, "FATAL ERROR MESSAGE"},
    {14, "WARNING MESSAGES"},
}};

// The legend of the input echo's status letters, on the title block of
// sections 3 to 9; the other sections print the line blank.
constexpr std::string_view kLegend =
    " (F=FATAL ERROR, D=DEFAULT, X=USER DEFAULT, C=CALCULATED, U=UNUSED, BLANK=INPUT VALUE)";
constexpr int kLastLegendSection = 9;

// Options 8 and 10 give an empty text because runTypeText already names them in the header. An
// option outside the table also gives an empty text instead of an index past its end.
std::string_view runModeText(int option) {
  if (option < 0 || option >= static_cast<int>(kRunModes.size())) return {};
  return kRunModes[static_cast<std::size_t>(option)];
}

std::string_view runTypeText(int option) {
  if (option == 8) return "CHECKING   ";
  if (option == kDesignOption) return "DESIGN MODE";
  return "SIMULATION ";
}

// The calculation-option text of the title box: the run-mode texts, with the
// checking option named; the design option never reaches the box.
std::string_view calculationOptionText(int option) {
  // The run-mode entry for option 8 is blank, and the box has no run-type field to carry the word
  // CHECKING, so the option gets its name here.
  if (option == 8) return "CHECKING OPTION";
  if (option == kDesignOption) return {};
  return runModeText(option);
}

// Appends an item to an option list, after a comma when the list holds one.
void addItem(std::string& list, std::string_view item) {
  if (!list.empty()) list += ',';
  list += item;
}

void writeHeader(int unit) {
  static const Layout& kEject = layoutOf<"A">();
  static const Layout& kLines1To5 = layoutOf<
      "1X, \"N\", 5X, \"CROSSFLOW HEAT EXCHANGER SIMULATION PROGRAM\", 4X, \"VELRA KELD \", A4, "
      "1X, A1, \"   RELEASE DATE \", A10, 10X, \"PAGE:\", I8, /, "
      "2X, \"O\", 4X, A11, 10X, \"IMPORTANT - SEE USER MANUAL FOR \", "
      "\"NOTE ON PRODUCT/SERVICE LIABILITY\", 14X, \"RUN :    \", A4, /, "
      "3X, \"R\", 3X, A27, \" *** \", 6X, A52, 6X, \"*** ITEM:\", A8, /, "
      "4X, \"V\", 2X, 76(\"-\"), \" RUN DATE: \", A11, \"  TIME: \", A4, \"HRS\", /, "
      "2X, \"INPUT FILE: \", A108">();
  static const Layout& kTubeside = layoutOf<"2X, \"TUBSIDE OPTIONS USED: \", A110">();
  static const Layout& kXside = layoutOf<"2X, \"X-SIDE OPTIONS USED:  \", A110">();

  const QCNTRL& c = qcntrl;
  // A "1" in the first column is the lineprinter's page-eject control. It stands on a line of its
  // own, which WRTHDR does not include in pageLines.
  writeFormatted(unit, kEject, {"1"});
  // The values are matched to the layout's fields by position, across all five lines; a field
  // added or moved in the layout needs the same change in this list. RUNID is brought to 5
  // characters first and gives its first 4 to the A4 field.
  writeFormatted(unit, kLines1To5,
                 {fixedText(c.releaseYear(), 4), fixedText(c.buildLetter, 1),
                  fixedText(c.releaseDate, 10), runState.pageNumber,
                  fixedText(runTypeText(c.JOPTNQ), 11), fixedText(c.RUNID, 5).substr(0, 4),
                  fixedText(runModeText(c.JOPTNQ), 27), fixedText(c.ITMTTL, 52),
                  fixedText(c.ITMTAG, 8), fixedText(c.runDate, 11), fixedText(c.runTime, 4),
                  fixedText(trimRight(c.inputPath), 108)});
  // These two lines complete the seven that WRTHDR adds to the page count; a line more or less
  // here must be matched there.
  writeFormatted(unit, kTubeside, {tubesideOptionList()});
  writeFormatted(unit, kXside, {xsideOptionList()});
}

void writeSectionTitle(int unit, int section) {
  static const Layout& kTitle =
      layoutOf<"\" \", /, \"  \", A22, 14X, \"***** \", A44, \" *****\", /, \"  \", A118">();
  // Valid for sections 3 to 18 only. WRTHDR keeps to this range: it turns larger numbers into 1
  // and calls here only from 3 up.
  const SectionTitle& t = kSectionTitles[static_cast<std::size_t>(section - 3)];
  // Stays blank in a phase other than 3 or 4.
  std::string_view stage;
  if (runState.reportPhase == 3) stage = "DATA USED BY PROGRAM";
  if (runState.reportPhase == 4) stage = "CALCULATED DATA";
  const std::string title = blankText(static_cast<std::size_t>(t.indent)) + std::string(t.text);
  writeFormatted(unit, kTitle,
                 {fixedText(stage, 22), fixedText(title, 44),
                  fixedText(section <= kLastLegendSection ? kLegend : std::string_view{}, 118)});
}

void writeMonitorForm(int unit) {
  static const Layout& kMonitor = layoutOf<"\" \", /, \"  \", A22">();
  writeFormatted(unit, kMonitor, {fixedText("MONITOR OUTPUT", 22)});
}

}  // namespace

// Items appear in the order of the tests. The two distribution texts exclude each other, so the
// longest list has 52 characters and fits the 110 of the header line.
std::string tubesideOptionList() {
  std::string list;
  if (qcntrl.JDSTSQ == 1) addItem(list, "FLOW DISTRIBUTION");
  if (qcntrl.JDSTSQ == 3) addItem(list, "FLOW DIST.AND SEPARATION");
  if (qtheat.JHITSQ == 1 || qtheat.JPITSQ == 1) addItem(list, "USER INPUT DATA");
  if (qtheat.JESTSQ > 1) addItem(list, "ENHANCEMENT");
  return fixedText(list, kOptionListWidth);
}

// The first loop only collects flags over the four tube types, so that a text appears once however
// many types ask for it.
std::string xsideOptionList() {
  std::string list;
  bool userCorrelations = false;
  bool userData = false;
  for (int t = 1; t <= 4; ++t) {
    // Any nonzero value counts here, a negative one included, while the data switches below count
    // only above 0. One type with its own correlations is enough to drop the method text for the
    // whole list.
    if (qpbund.JPIXSQ(t) != 0 || qpbund.JHIXSQ(t) != 0) userCorrelations = true;
    if (qpbund.JFIXSQ(t) > 0 || qpbund.JMIXSQ(t) > 0) userData = true;
  }
  // The method texts are 12 characters, trailing blanks included.
  if (qcntrl.JSWXSQ > 0 && !userCorrelations) {
    // The padding stays inside the list: JSWXSQ 3 with JIDARQ 1 reads "E.S.D.U.    ,INLET
    // DISTRIBUTION".
    if (qcntrl.JSWXSQ == 2)
      addItem(list, "NORV3 METHOD");
    else if (qcntrl.JSWXSQ == 3)
      addItem(list, "E.S.D.U.    ");
    else
      addItem(list, "P.F.R.(1976)");
  }
  if (qairdv.JIDARQ == 1) addItem(list, "INLET DISTRIBUTION");
  if (userData) addItem(list, "USER INPUT DATA");
  if (qcntrl.JSWXRQ == 1) addItem(list, "RADIATION INCLUDED");
  return fixedText(list, kOptionListWidth);
}

void WRTHDR(int lines, int section, int newPage) {
  // With the lineprinter output off nothing is counted either, so the page state stays as it was.
  if (qdvice.MWOUTQ < 2 || qcntrl.INOUTQ != 2) return;
  RunState& page = runState;

  int sec = section == 0 ? page.pageSection : section;
  // A section outside 0 to 18 would index no title: it is taken as 1.
  if (sec > kPageSections || sec < 0) sec = 1;

  bool eject = newPage > 0;
  // Stage and section are compared as one number, unambiguous because sections stay below 100:
  // section 4 is 304 in phase 3 and 404 in phase 4, so the same section breaks the page when the
  // phase changes. The new pair is stored at once, and later calls with section 0 continue in it.
  if (page.pageStage * 100 + page.pageSection != page.reportPhase * 100 + sec) {
    eject = true;
    page.pageSection = sec;
    page.pageStage = page.reportPhase;
  }
  // Reaching the limit already counts as full: with MLNMXQ 60 and 50 lines used, a block of 9
  // stays and a block of 10 moves to a new page.
  if (lines + page.pageLines >= qdvice.MLNMXQ) eject = true;
  if (!eject) {
    page.pageLines += lines;
    return;
  }

  const int unit = qdvice.MLNPRQ;
  ++page.pageNumber;
  writeHeader(unit);
  // The count restarts with the seven header lines and the caller's block, which is not written
  // yet. Sections from 3 up replace it by 10 more than the block, for the three lines of the title
  // block.
  page.pageLines = lines + 7;
  if (sec >= 3) {
    writeSectionTitle(unit, sec);
    page.pageLines = lines + 10;
  } else if (sec == 2) {
    writeMonitorForm(unit);
    page.pageLines = lines + 8;
  }
}

void WRTTTL() {
  if (qdvice.MWOUTQ == 2 || qcntrl.INOUTQ != 2) return;
  // One blank and 79 stars fill columns 2 to 80, and T80 in the other layouts puts the closing
  // star under the last of them whatever the length of the text.
  static const Layout& kStars = layoutOf<"1X, 79(\"*\")">();
  static const Layout& kEmpty = layoutOf<"1X, \"*\", T80, \"*\"">();
  static const Layout& kProgram =
      layoutOf<"1X, \"*\", T19, \"    NORV CROSSFLOW HEAT EXCHANGER PROGRAM    \", T80, \"*\"">();
  static const Layout& kRelease =
      layoutOf<"1X, \"*\", T23, \"VELRA KELD \", A4, 1X, A1, \" RELEASED \", A, T80, \"*\", /, "
               "1X, \"*\", T23, \"-------------------------------------\", T80, \"*\"">();
  static const Layout& kLiability = layoutOf<
      "1X, \"*\", T8, \"(IMPORTANT - SEE USER MANUAL FOR NOTE ON PRODUCT/SERVICE LIABILITY)\", "
      "T80, \"*\"">();
  static const Layout& kRunDate =
      layoutOf<"1X, \"*\", T23, \"RUN DATE: \", A11, \"  TIME: \", A4, \" HRS\", T80, \"*\"">();
  static const Layout& kOption =
      layoutOf<"1X, \"*\", T18, \"CALCULATION OPTION: \", A30, T80, \"*\"">();

  const int unit = qdvice.MVDUSQ;
  const QCNTRL& c = qcntrl;
  writeFormatted(unit, kStars);
  writeFormatted(unit, kEmpty);
  writeFormatted(unit, kProgram);
  writeFormatted(unit, kEmpty);
  writeFormatted(
      unit, kRelease,
      {fixedText(c.releaseYear(), 4), fixedText(c.buildLetter, 1), fixedText(c.releaseDate, 10)});
  writeFormatted(unit, kEmpty);
  writeFormatted(unit, kLiability);
  writeFormatted(unit, kEmpty);
  writeFormatted(unit, kRunDate, {fixedText(c.runDate, 11), fixedText(c.runTime, 4)});
  writeFormatted(unit, kEmpty);
  writeFormatted(unit, kOption, {fixedText(calculationOptionText(c.JOPTNQ), 30)});
  writeFormatted(unit, kEmpty);
  writeFormatted(unit, kStars);
}

// Example with MLNMXQ 60, so half is 30. At 40 lines used, 20 are left and a table of 21 or more
// breaks. At 20 used, 40 are left: a table of 45 breaks, but one of 54 gives 0, as it would hardly
// fit on a fresh page with its header either.
int pageFitFlag(int lines) {
  const int perPage = qdvice.MLNMXQ;
  const int left = perPage - runState.pageLines;
  const int half = perPage / 2;
  if (left < half) return lines > left ? 1 : 0;
  return lines > left && lines < perPage - 6 ? 1 : 0;
}

}  // namespace keld::engine
