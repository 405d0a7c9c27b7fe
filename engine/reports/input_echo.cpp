/*
 * Prints the sections of the input echo from the raw input blocks. WRTECH runs the sections in
 * order and decides from the data whether the distribution and performance sections appear. In the
 * sections shown here, one EchoLine is reused: ECHLIN loads a block line into it, labelLine sets
 * its record labels, the item texts go into its entries, and a writer such as ECHDSW or ECHPFL
 * lays it out. Room on the page is asked for with echoHeader before the lines are written, so the
 * announced line counts must follow changes to the layouts.
 */
#include "engine/reports/input_echo.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/reports/echo_format.h"
#include "engine/reports/echo_lines.h"

namespace keld::engine {

namespace {

using std::string_view;

// ---------------------------------------------------------------- options

constexpr std::array<int, NDTOP> kOptionRecords{10, 11, 12, 13, 14, 15, 20, 21};
constexpr string_view kNotUsedStar = "    *THIS ITEM IS NOT USED AT PRESENT";
constexpr string_view kNotUsed = "    THIS ITEM IS NOT USED AT PRESENT";
constexpr std::array<string_view, 6> kMonitoredItems{
    "GEOMETRY OF EXCHANGER", "VELOCITIES + REYNOLDS NUMBERS", "ENTHALPIES + HEAT TRANSFER COEFS.",
    "TEMPERATURES",          "PRESSURES + FRICTION FACTORS",  "FLUID PHASE + PROPERTIES"};
// Indexed by block line and field, in step with kOptionRecords and kOptionForms: a row or field
// moved here has to move in those two tables as well. The items marked as not used have the form
// kNone, so optionEntry leaves their entries blank and their texts do not reach the printout.
const std::array<std::array<string_view, 6>, NDTOP> kOptionItems{{
    {"UNITS OF OUTPUT", "PHYSICAL PROPERTY PACKAGE OUTPUT", "DETAILED TABLES OUTPUT",
     "LINES/PAGE FOR LINEPRINTER OUTPUT", "UNITS OF REPEAT OUTPUT", kNotUsedStar},
    {"FINAL OUTPUT SHEET", "HEADER LAYOUT", "TEMPERATURE TABLE", "PRESSURE TABLES",
     "FAN AND NOISE DETAILS", "FORMATTED INPUT DATA"},
    {"GENERAL INTERFACE", kNotUsed, kNotUsed, kNotUsed, kNotUsed, kNotUsed},
    {"INPUT DATA OUTPUT", "REPRESENTATIVE TUBE DETAILS", "ITERATION CONVERGENCE DETAILS",
     "OUTPUT AT EACH ITERATION", kNotUsed, kNotUsed},
    kMonitoredItems,
    kMonitoredItems,
    {"KELD APPLICATION", "INTEGER STEPS PER TUBE", "TUBESIDE FLOW DISTRIBUTION",
     "INCLUDE X-SIDE RADIATION", kNotUsed, kNotUsed},
    {"NUMBER OF MAIN ITERATIONS", "ITER. NUMBER AT WHICH DAMPING STARTS",
     "MAIN ITERATION CONVERG.CRITERION (0/0)", "DETAILED CALCS.CONVERG.CRITERION (0/0)",
     "NUMBER OF OUTER LOOP ITERATIONS", kNotUsedStar},
}};

// Selects how optionEntry fills the value zone to the right of the item text; kNone yields a
// wholly blank entry.
enum class OptionForm {
  kNone,
  kUnits,
  kYesNo,
  kCount,
  kText16,
  kApplication,
  kDistribution,
  kReal
};

// The form of each field of the eight option lines.
constexpr OptionForm N = OptionForm::kNone, U = OptionForm::kUnits, Y = OptionForm::kYesNo,
                     C = OptionForm::kCount, R = OptionForm::kReal;
constexpr std::array<std::array<OptionForm, 6>, NDTOP> kOptionForms{{
    {U, OptionForm::kText16, Y, C, U, N},
    {Y, Y, Y, Y, Y, Y},
    {Y, N, N, N, N, N},
    {Y, Y, Y, Y, N, N},
    {Y, Y, Y, Y, Y, Y},
    {Y, Y, Y, Y, Y, Y},
    {OptionForm::kApplication, C, OptionForm::kDistribution, Y, N, N},
    {C, C, R, R, C, N},
}};

// The text of a table-27 or table-32 code in the value zone of an options
// entry; an out-of-range code is caught by OPTTXT like every other.
std::string fixedOption(int code, int table, std::size_t width) {
  // optionText hands back the text length through its last argument; here fixedText sets the width
  // instead, so the length is not used further.
  int length = 0;
  return fixedText(optionText(code, table, length), width);
}

// Builds one options entry from the item text and the field's value. Only kReal reads `value`; the
// other forms work from the rounded integer `n`. The count and text forms end their value in
// column 50 and leave the column after it blank, so that values of different lengths line up on
// the right.
std::string optionEntry(string_view item, OptionForm form, int n, float value) {
  const std::string text = fixedText(item, kEchoItemWidth);
  std::string e = blankText(kEchoEntryWidth);
  switch (form) {
  case OptionForm::kNone: break;
  case OptionForm::kUnits: e = text + "=   " + fixedOption(n, 27, 7) + " "; break;
  case OptionForm::kYesNo: e = text + "=       " + fixedOption(n, 32, 3) + " "; break;
  // The number is right-justified by its length: a code of 3 characters replaces positions 47 to
  // 49, counted from 0, and the rest of the plain entry stays as it was.
  case OptionForm::kCount: {
    e = plainEntry(item);
    std::string code;
    int length = 0, gap = 0, headLength = 0;
    ECHNUM(code, 2, n, length, gap, headLength, 0);
    e.replace(static_cast<std::size_t>(50 - length), static_cast<std::size_t>(length),
              code.substr(0, static_cast<std::size_t>(length)));
    break;
  }
  // Right-justified in the same way as a count, but with the text of table 16: a text of 8
  // characters starts at position 42 and a longer one starts further left.
  case OptionForm::kText16: {
    e = fixedText(text, kEchoEntryWidth);
    int length = 0;
    int code = n;
    const std::string t = optionText(code, 16, length);
    e.replace(static_cast<std::size_t>(50 - length), static_cast<std::size_t>(length),
              t.substr(0, static_cast<std::size_t>(length)));
    break;
  }
  // The first 25 characters of the item are followed by "( ) ", which puts the blank between the
  // brackets at position 26, counted from 0. The code digit is written there, and the 21
  // characters of option text then end in column 50.
  case OptionForm::kApplication: {
    static const Layout& kDigit = layoutOf<"I1">();
    e = text.substr(0, 25) + "( ) " + fixedOption(n, 44, 21) + " ";
    e[26] = formatInternal(kDigit, {n})[0];
    break;
  }
  // The brackets stand directly before the option text and move with its length. With 12
  // characters, 34 characters of the item are kept, the bracket opens at position 34, the digit
  // goes to 35 and the text ends in column 50. The digit is taken from `code` as it stands after
  // the optionText call, not from `n`. A text longer than 46 characters would make the unsigned
  // subtraction wrap round.
  case OptionForm::kDistribution: {
    static const Layout& kDigit = layoutOf<"I1">();
    int code = n;
    int length = 0;
    const std::string t = optionText(code, 46, length);
    const auto l = static_cast<std::size_t>(length);
    e = text.substr(0, 46 - l) + "( ) " + t.substr(0, l) + " ";
    e[47 - l] = formatInternal(kDigit, {code})[0];
    break;
  }
  case OptionForm::kReal: {
    std::string v;
    ECHREL(v, 3, value);
    e = text + "=" + v + " ";
    break;
  }
  }
  // Whatever form was used, the entry leaves with the full width, because the pair layout sets two
  // labelled entries side by side and a short one would shift the second.
  e.resize(kEchoEntryWidth, ' ');
  return e;
}

// ----------------------------------------------------------- distribution

constexpr std::array<std::array<string_view, 6>, 3> kDistributionItems{{
    {"NUMBER OF ELEMENTS ALONG BUNDLE", "NUMBER OF ELEMENTS ACROSS BUNDLE", kNotUsedStar,
     kNotUsedStar, kNotUsedStar, kNotUsedStar},
    {"X-SIDE STREAM MASS FLOW DISTRIBUTION", "ELEMENT     NORMALISED", "  N       X-SIDE STREAM",
     "         MASS FLUX AT N", kNotUsedStar, kNotUsedStar},
    {"X-SIDE STREAM TEMPERATURE DISTRIBUTION", "ELEMENT     TEMPERATURE", "  P           AT P",
     kNotUsedStar, kNotUsedStar, kNotUsedStar},
}};

// Field types of the distribution block: temperatures in fields 2, 4 and 6
// of the 604 lines, everything else plain.
std::array<int, 6> distributionTypes(int line) {
  if (line >= 26) return {0, 3, 0, 3, 0, 3};
  return {0, 0, 0, 0, 0, 0};
}

// A 110-character heading of three columns: 18 blanks, three copies of the
// 24-character text 8 blanks apart, 4 blanks; each copy's element number
// ("1", "2", "3") goes into the text columns `offsets` after its start.
std::string threeColumns(string_view text, std::initializer_list<int> offsets) {
  // The parts add up to 110 characters, the width of the heading layout, and the copies start 32
  // positions apart. Offsets count from 1: offset 4 in the second copy is position 18 + 32 + 3 =
  // 53, which receives "2".
  const std::string t = fixedText(text, 24);
  std::string h = blankText(18) + t + blankText(8) + t + blankText(8) + t + blankText(4);
  for (int copy = 0; copy < 3; ++copy) {
    for (int offset : offsets)
      h[static_cast<std::size_t>(18 + 32 * copy + offset - 1)] = static_cast<char>('1' + copy);
  }
  return h;
}

// Writes one line of the distribution block. Part 1 prints the two element counts and returns.
// Parts 2 and 3 print element and value pairs, and on the first line also the headings, which come
// from kDistributionItems and not from the line's entries.
void ECHDSW(const EchoLine& line, int part, bool firstLine) {
  static const Layout& kBlank = layoutOf<R"(" ")">();
  static const Layout& kCounts = layoutOf<R"(" ", A7, A41, I10, "  ", A7, A41, I10)">();
  static const Layout& kHeading = layoutOf<R"(" ", A110)">();
  static const Layout& kValues = layoutOf<R"(" ", A4, 14X, I4, 6X, F9.2, 2(13X, I4, 6X, F9.2))">();
  const auto& items = kDistributionItems[static_cast<std::size_t>(part - 1)];

  if (part == 1) {
    echoWrite(kBlank);
    echoWrite(kCounts, {line.labels[0], line.entries[0], line.rounded[0], line.labels[1],
                        line.entries[1], line.rounded[1]});
    return;
  }
  if (firstLine) {
    echoWrite(kBlank);
    const std::string title = blankText(43) + fixedText(items[0], 39) + blankText(28);
    echoWrite(kHeading, {title, threeColumns(items[1], {})});
    // Field 2 holds the first value of the line, field 1 its element number, so the unit label is
    // that of field 2. At least one character is taken even when the label length is 0.
    const std::string unit(
        line.unitLabels[1].substr(0, static_cast<std::size_t>(std::max(1, line.unitLengths[1]))));
    if (part == 2) {
      echoWrite(kHeading, {threeColumns(items[2], {4})});
      const std::string buffer = fixedText(blankText(9) + unit + blankText(6), 51);
      const std::string units = blankText(11) + buffer.substr(0, 19) + buffer.substr(0, 18) +
                                buffer.substr(0, 19) + blankText(43);
      echoWrite(kHeading, {threeColumns(items[3], {24}), units});
    } else {
      echoWrite(kHeading, {threeColumns(items[2], {4, 19})});
      // The unit follows 11 blanks in the buffer, and two pieces of 32 characters repeat it at the
      // same step as the three columns: it starts at positions 33, 65 and 97. The last piece is 15
      // characters long and so shows the first 4 characters of the unit.
      const std::string buffer = fixedText(blankText(11) + unit + blankText(6), 51);
      const std::string units = blankText(22) + buffer.substr(0, 32) + buffer.substr(0, 32) +
                                buffer.substr(0, 15) + blankText(9);
      echoWrite(kHeading, {units});
    }
  }
  // The last pair with a non-zero element number decides how many are printed. If field 5 is set
  // and field 3 is zero, three pairs are still written, with a zero element in the middle. The
  // first pair needs no test, since ECHDST skips lines whose first element is zero.
  const int pairs = line.rounded[4] != 0 ? 3 : line.rounded[2] != 0 ? 2 : 1;
  FmtValues v;
  v.add(line.labels[0].substr(0, 4));
  for (int p = 0; p < pairs; ++p) {
    v.add(line.rounded[static_cast<std::size_t>(2 * p)]);
    v.add(line.values[static_cast<std::size_t>(2 * p + 1)]);
  }
  echoWrite(kValues, v);
}

// ------------------------------------------------------ performance data

void ECHPFL(const InputBlocks& blocks, const EchoLine& line, int part, bool firstLine, int start) {
  static const Layout& kOption = layoutOf<R"(" ", 7X, "OPTION ", I2, ": ", A)">();
  static const Layout& kCodes = layoutOf<R"(" ", A7, A41, I10, "  ", A7, A51)">();
  static const Layout& kWhere = layoutOf<R"(" ", A7, A51)">();
  static const Layout& kBlank = layoutOf<R"(" ")">();
  static const Layout& kHeading = layoutOf<R"(" ", 7X, A110)">();
  static const Layout& kPoints =
      layoutOf<R"(" ", A4, 4X, F11.0, 7X, F11.5, 7X, F11.5, 10X, F11.0, 7X, F11.5, 7X, F11.5)">();
  if (part == 1) {
    // Turns the starting line back into the sub-block number: start 1 gives 1 and start 11 gives
    // 2, whose title is then BLKTXT(7).
    const int k = start / 10 + 1;
    echoWrite(kOption, {k, fixedText(blocks.BLKTXT(5 + k), kBlockTitleWidth)});
    // The code text over columns 36 to 40 and the first characters of the
    // option text at the end of the entry.
    auto coded = [&](int field, int table, std::size_t textFrom) {
      // `field` counts from 1. The text is fetched before the number because ECHNUM is given the
      // text's length. The last step fills the entry up to position 50: from 44 there is room for
      // 7 characters of text, from 43 for 8. The entry must already be at least that long, as the
      // replacements do not extend a short one.
      int code = line.rounded[static_cast<std::size_t>(field - 1)];
      int length = 0;
      const std::string text = optionText(code, table, length);
      std::string codeText;
      int codeLength = 0, gap = 0, headLength = 0;
      ECHNUM(codeText, 1, line.rounded[static_cast<std::size_t>(field - 1)], codeLength, gap,
             headLength, length);
      std::string e = line.entries[static_cast<std::size_t>(field - 1)];
      e.replace(35, 5, fixedText(codeText, 5));
      e.replace(40, textFrom - 40, blankText(textFrom - 40));
      e.replace(textFrom, 51 - textFrom, fixedText(text, 51 - textFrom));
      return e;
    };
    const std::string type = coded(2, 47, 44);
    echoWrite(kCodes, {line.labels[0], line.entries[0], line.rounded[0], line.labels[1], type});
    const std::string where = coded(3, 48, 43);
    echoWrite(kWhere, {line.labels[2], where});
    return;
  }
  if (firstLine) {
    // Each line carries two groups of the same three quantities, so the first three item texts
    // head both halves. The widths with their gaps make the 110 characters that the heading layout
    // takes.
    const std::string t1 = fixedText(line.entries[0], 16), t2 = fixedText(line.entries[1], 16),
                      t3 = fixedText(line.entries[2], 16);
    const std::string h = t1.substr(0, 15) + blankText(3) + t2.substr(0, 15) + blankText(3) + t3 +
                          blankText(5) + t1.substr(0, 15) + blankText(3) + t2.substr(0, 15) +
                          blankText(3) + t3 + " ";
    echoWrite(kBlank);
    echoWrite(kHeading, {h});
  }
  echoWrite(kPoints, {line.labels[0].substr(0, 4), line.values[0], line.values[1], line.values[2],
                      line.values[3], line.values[4], line.values[5]});
}

}  // namespace

// ------------------------------------------------------------------ driver

void WRTECH(const InputBlocks& blocks, const FArray<int, Bounds{0, 46}>& JUNIT) {
  ECHOPT(blocks);
  ECHGEO(blocks, JUNIT(1));
  ECHPTS(blocks, JUNIT(2));
  ECHPXS(blocks, JUNIT(3));
  if (blocks.DTDS(1, 1) > 1.0f || blocks.DTDS(2, 1) > 1.0f) ECHDST(blocks, JUNIT(46));
  if (optionCode(blocks.DTPR(1, 11)) != 4) return;
  for (int k = 1; k <= kPerformanceCurves; ++k) {
    const int start = 10 * k - 9;
    if (optionCode(blocks.DTPF(3, start)) == 2) {
      ECHPRF(blocks, start);
      return;
    }
  }
}

// Prints the titles and user comments, then the option lines from one shared EchoLine: each is
// loaded and labelled, its entries are built from the two parallel tables, and its fields go out
// in pairs.
void ECHOPT(const InputBlocks& blocks) {
  static const Layout& kTitle = layoutOf<R"(/, " ", 48X, "**** OPTIONS DATA ****", /)">();
  static const Layout& kTitleLine =
      layoutOf<R"("  ** USER COMMENTS **", /, " 002.1  ", A8, 2X, A40)">();
  static const Layout& kComments =
      layoutOf<R"(" 003.1  ", A64, /, " 004.1  ", A64, /, " 005.1  ", A64)">();
  static const Layout& kBlank = layoutOf<R"(" ")">();
  static const Layout& kMonitored = layoutOf<R"(" ** DATA TO BE MONITORED **")">();
  static const Layout& kXside = layoutOf<R"(" ** DETAILS TO BE MONITORED - X-SIDE   **")">();
  static const Layout& kTubeside = layoutOf<R"(" ** DETAILS TO BE MONITORED - TUBESIDE **")">();
  static const Layout& kPairs = layoutOf<R"(" ", A7, A51, "  ", A7, A51)">();

  echoHeader(8, kEchoSection);
  echoWrite(kTitle);
  echoWrite(kTitleLine, {fixedText(qcntrl.ITMTAG, 8), fixedText(qcntrl.ITMTTL, 40)});
  echoWrite(kComments, {fixedText(qcntrl.OPTCOM[0], 64), fixedText(qcntrl.OPTCOM[1], 64),
                        fixedText(qcntrl.OPTCOM[2], 64)});
  echoWrite(kBlank);

  EchoLine line;
  for (int j = 1; j <= NDTOP; ++j) {
    ECHLIN(blocks.DTOP, blocks.IDTOP, j, line);
    labelLine(line, kOptionRecords[static_cast<std::size_t>(j - 1)], 0);
    for (int i = 1; i <= kEchoFields; ++i) {
      const auto k = static_cast<std::size_t>(i - 1);
      const auto row = static_cast<std::size_t>(j - 1);
      line.entries[k] =
          optionEntry(kOptionItems[row][k], kOptionForms[row][k], line.rounded[k], line.values[k]);
    }
    if (j != 3) echoHeader(4, 0);
    if (j == 4) {
      echoWrite(kBlank);
      echoWrite(kMonitored);
    }
    if (j == 5) echoWrite(kXside);
    if (j == 6) echoWrite(kTubeside);
    if (j == 7) echoWrite(kBlank);

    // The layout holds two labelled entries, so a longer list runs on to new rows: five fields
    // take three rows, with the last one alone.
    auto pairs = [&](int from, int to) {
      FmtValues v;
      for (int i = from; i <= to; ++i) {
        v.add(line.labels[static_cast<std::size_t>(i - 1)]);
        v.add(line.entries[static_cast<std::size_t>(i - 1)]);
      }
      echoWrite(kPairs, v);
    };
    // The ranges leave out the fields whose form is kNone. A field given a form in kOptionForms
    // also has to be brought into its range here, or it will not be printed.
    switch (j) {
    case 1: pairs(1, 5); break;
    case 3: pairs(1, 1); break;
    case 2:
    case 5:
    case 6:
      pairs(1, 4);
      pairs(5, 6);
      break;
    case 4:
    case 7: pairs(1, 4); break;
    default: pairs(1, 5); break;
    }
  }
}

// Echoes the three parts of the distribution: the element counts, the mass fluxes and the
// temperatures. The value lines are gone through twice, once to count those in use for the page
// header and once to print them.
void ECHDST(const InputBlocks& blocks, int units) {
  static const Layout& kTitle =
      layoutOf<R"(/, /, " ", 45X, "**** X-SIDE INLET DISTRIBUTION ****")">();
  struct Lines {
    int first, last, record, extra;
  };
  // `extra` counts the fixed lines of a part. Part 2 has six: a blank line, the title, three
  // column headings and the unit line. Part 3 has one column heading fewer. Seven used lines in
  // part 2 therefore announce 13.
  constexpr std::array<Lines, 3> kParts{{{1, 1, 602, 6}, {2, 25, 603, 6}, {26, 49, 604, 5}}};

  EchoLine line;
  for (int p = 1; p <= 3; ++p) {
    const Lines& part = kParts[static_cast<std::size_t>(p - 1)];
    // Every line of the part whose first field holds an element is echoed,
    // wherever it stands in the part.
    int used = 0;
    if (p > 1) {
      for (int l = part.first; l <= part.last; ++l)
        if (roundedValue(blocks.DTDS(1, l)) != 0) ++used;
    }
    echoHeader(p == 1 ? part.extra : part.extra + used, kEchoSection);
    if (p == 1) echoWrite(kTitle);

    const auto& items = kDistributionItems[static_cast<std::size_t>(p - 1)];
    bool first = true;
    for (int l = part.first; l <= part.last; ++l) {
      // This test has to agree with the counting test above, otherwise the page header would be
      // told a different number of lines than is printed.
      if (p > 1 && roundedValue(blocks.DTDS(1, l)) == 0) continue;
      ECHLIN(blocks.DTDS, blocks.IDTDS, l, line);
      // The second number is the line's place within its part, not its rank among the used lines,
      // so gaps in the input show in the labels.
      labelLine(line, part.record, p == 1 ? 0 : l - part.first);
      for (std::string& e : line.entries)
        e = blankText(kEchoEntryWidth);
      if (first) {
        for (int i = 1; i <= (p == 1 ? 2 : 6); ++i)
          line.entries[static_cast<std::size_t>(i - 1)] =
              plainEntry(items[static_cast<std::size_t>(i - 1)]);
      }
      // The types are set before convertLine is called, and ECHDSW then prints the values and unit
      // labels as they stand in the line after the conversion.
      line.types = distributionTypes(p == 1 ? 1 : l);
      convertLine(line, units, 12);
      ECHDSW(line, p, first);
      first = false;
    }
  }
}

void ECHPRF(const InputBlocks& blocks, int start) {
  static const Layout& kTitle = layoutOf<R"(/, /, " ", 46X, "**** PERFORMANCE DATA ****")">();
  static constexpr std::array<string_view, 6> kPointItems{"REYNOLDS NUMBER",  "FRICTION FACTOR",
                                                          "COLBURN J FACTOR", "REYNOLDS NUMBER",
                                                          "FRICTION FACTOR",  "COLBURN J FACTOR"};
  static constexpr std::array<string_view, 3> kCodeItems{"CODE FOR ENHANCED SURFACE",
                                                         "CORRELATION TYPE", "WHERE USED"};
  EchoLine line;
  // Record 702, then record 703 (nothing printed), then the eight point
  // lines of record 710, every one printed, so the page header is asked for
  // all of them.
  echoHeader(6, kEchoSection);
  echoWrite(kTitle);
  ECHLIN(blocks.DTPF, blocks.IDTPF, start, line);
  labelLine(line, 702, 0);
  fillEntries(line, kCodeItems, 3);
  ECHPFL(blocks, line, 1, true, start);

  echoHeader(0, kEchoSection);
  // Announces the blank line and the heading together with all the point lines, so that the table
  // is not split from its heading.
  echoHeader(2 + (kRowsPerCurve - 2), kEchoSection);
  for (int l = 3; l <= kRowsPerCurve; ++l) {
    ECHLIN(blocks.DTPF, blocks.IDTPF, start + l - 1, line);
    labelLine(line, 710, 0);
    fillEntries(line, kPointItems, 6);
    ECHPFL(blocks, line, 3, l == 3, start);
  }
}

}  // namespace keld::engine
