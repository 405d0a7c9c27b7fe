/*
 * Writes the interface file of a case to unit MINT1Q as a series of sections opened by "%%"
 * markers. WRTITF drives the sequence, and `kind` decides how far it goes. Results are gathered
 * from the common blocks and the result arrays into ValueRecord objects, which recordSection
 * formats, while the deck, the messages and the iteration steps are copied as text from their own
 * units. The copy positions live in runState between calls, so cases are expected in sequence and
 * copiedCase may change only once all sections are written.
 */
#include "engine/reports/interface_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/data_image.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/messages.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace io = keld::platform;

namespace {

// The value of JOPTNQ at which the design search results are taken from the common block;
// otherwise the design section is filled from a default-constructed set.
constexpr int kDesignOption = 10;
// The RunControl flag of a run from a data image: the deck and diagnostic sections are then left
// out, and the results are copied back into the image.
constexpr int kImageFlag = 3;
constexpr std::size_t kLineWidth = 80;
// The limit below which a divisor counts as zero and an enthalpy as not found.
constexpr float kSmall = 1.0e-5f;

float real(int v) { return static_cast<float>(v); }

// A derived value, formed in double precision from values that may stand at
// a marker such as 1E20: as a real when it is one, otherwise unset.
float storable(double v) {
  // NaN, infinity and values beyond the range of a float become kUnset. The test comes before the
  // cast because converting a double that is out of range to float is undefined. Two markers of
  // 1E20 multiplied give 1E40, which a double holds and a float does not.
  return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()
             ? static_cast<float>(v)
             : kUnset;
}
// Widening one operand is enough to have the whole product or sum formed in double precision, so
// that storable still sees a finite number to judge.
double wide(float v) { return static_cast<double>(v); }

void marker(int unit, std::string_view text) {
  static const Layout& kMarker = layoutOf<"1X, A">();
  writeFormatted(unit, kMarker, {text});
}

// A line read as an 80-character text: cut or padded with blanks.
std::string asLine(std::string text) {
  text.resize(kLineWidth, ' ');
  return text;
}

// Whether the four characters from a line's first non-blank one are "EXEC"
// or "FINI": the line ends a case.
bool endsCase(std::string_view line) {
  // Leading blanks are skipped and a blank line ends nothing. Only four characters are compared,
  // so "EXECUTE" ends a case too, while lower case does not.
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const std::string_view word = line.substr(first, 4);
  return word == "EXEC" || word == "FINI";
}

// The position (1 to n) of a text in a list, or 0.
template <std::size_t N> int positionIn(std::string_view text, const char* const (&list)[N]) {
  // The match is exact, blanks included, and 0 means not found, which callers use directly as a
  // condition.
  for (std::size_t k = 0; k < N; ++k) {
    if (text == list[k]) return static_cast<int>(k) + 1;
  }
  return 0;
}

// --- Copied files -----------------------------------------------------------

// Returns the lines of a unit from line `from` (counted from 0) on; `count`
// receives the number of lines it holds. The lines before `from` are not
// read again: the unit goes back to that line (or on to it) directly. The
// unit is left standing after its last line, so that a later write appends.
std::vector<std::string> linesFrom(int unit, int from, int& count) {
  std::vector<std::string> lines;
  count = 0;
  if (!io::isOpen(unit)) return lines;
  count = static_cast<int>(io::toRecord(unit, static_cast<std::size_t>(std::max(from, 0))));
  while (std::optional<std::string> l = io::readRecord(unit)) {
    lines.push_back(std::move(*l));
    ++count;
  }
  io::backspaceUnit(unit);
  return lines;
}

// The lines of a file that belong to case `ncase`: those written since the
// copy of the previous case; for a second call of the same case those the
// case's first copy began with.
std::vector<std::string> caseLines(int unit, int ncase, int& copyFrom, int& copyEnd) {
  if (runState.copiedCase != ncase) copyFrom = copyEnd;
  int count = 0;
  std::vector<std::string> lines = linesFrom(unit, copyFrom, count);
  copyEnd = count;
  return lines;
}

// --- Sections before the results ---------------------------------------------

void inputSection(int ncase) {
  // Copies the deck lines of one case, up to and including the line that ends it. Both markers are
  // written even when the deck unit is not open, so the section is then present but empty.
  const int out = qdvice.MINT1Q;
  const int deck = qdvice.MREADQ;
  static const Layout& kCopy = layoutOf<"1X, A">();
  marker(out, "%%INPUT");
  if (io::isOpen(deck)) {
    // The cases before this one are skipped from the deck's start, or from
    // the end of the last case copied when that one came before: a run reads
    // its deck once. The same case copied again starts where its copy began.
    RunState& rs = runState;
    std::size_t from = 0;
    // The number of case ends to pass before this case begins. From the deck's start that is ncase
    // - 1; after a copy of case 3, case 5 has 5 - 1 - 3 = 1 left to skip.
    int skip = ncase - 1;
    if (rs.deckCopyCase == ncase) {
      from = rs.deckCopyFrom;
      skip = 0;
    } else if (rs.deckCopyCase >= 0 && rs.deckCopyCase < ncase) {
      from = rs.deckCopyEnd;
      skip = ncase - 1 - rs.deckCopyCase;
    }
    std::size_t at = io::toRecord(deck, from);
    // toRecord gives the record it reached. Stopping short of `from` means that the deck has no
    // such line, and nothing is copied.
    bool atEnd = at < from;
    std::string line;
    int skipped = 0;
    while (!atEnd && skipped < skip) {
      if (!io::readRecordInto(deck, line)) {
        atEnd = true;
        break;
      }
      // `at` follows each record read and so remains the deck position, which is stored below as
      // the start and end of this copy.
      ++at;
      if (endsCase(asLine(line))) ++skipped;
    }
    const std::size_t caseFrom = at;
    while (!atEnd) {
      if (!io::readRecordInto(deck, line)) break;
      ++at;
      const std::string text = asLine(line);
      writeFormatted(out, kCopy, {text});
      // The test stands after the write, so the closing line belongs to the copy and the next case
      // starts on the line behind it.
      if (endsCase(text)) break;
    }
    rs.deckCopyCase = ncase;
    rs.deckCopyFrom = caseFrom;
    rs.deckCopyEnd = at;
  }
  marker(out, "%%END INPUT");
}

// Puts the message counts first as a value record, then the message lines of this case, each cut
// or padded to 80 characters.
void diagnosticSection(int ncase) {
  const int out = qdvice.MINT1Q;
  marker(out, "%%DIAGNOSTIC");
  for (const std::string& l : diagnosticRecord().lines())
    io::writeRecord(out, l);
  for (const std::string& l :
       caseLines(qdvice.MWARNQ, ncase, runState.errorsCopyFrom, runState.errorsCopyEnd))
    io::writeRecord(out, asLine(l));
  marker(out, "%%END DIAGNOSTICS");
}

// Writes the run type, tag, title, verdict, date, input path and user comments as texts of fixed
// width, one to a line.
void titleSection(int kind) {
  const int out = qdvice.MINT1Q;
  static const Layout& kText = layoutOf<"1X, A">();
  marker(out, "%%TITLE");
  writeFormatted(out, kText, {fixedText(qcntrl.runTypeKey, 4) + blankText(36)});
  writeFormatted(out, kText, {fixedText(qcntrl.ITMTAG, 8)});
  writeFormatted(out, kText, {fixedText(qcntrl.ITMTTL, 52) + blankText(28)});
  const int verdict = kind == 2 && qcntrl.JWARNQ == 2 ? 0 : qcntrl.JWARNQ;
  if (verdict == 1) {
    writeFormatted(out, kText, {fixedText("RESULTS SUSPECT - SEE WARNING MESSAGES", 40)});
  } else if (verdict == 2) {
    writeFormatted(out, kText, {fixedText("RUN SUCCESSFUL", 40)});
  } else {
    // With no verdict to state a line is still written, so the lines after it keep their places in
    // the section.
    writeFormatted(out, kText);
  }
  writeFormatted(
      out, kText,
      {fixedText(qcntrl.runDate, 11) + " " + fixedText(qcntrl.runTime, 4) + blankText(24)});
  const std::string_view path = qcntrl.inputPath;
  // The used length is LENNAM less one. Taking the smaller of it and the path's size keeps the cut
  // within the path, also if the subtraction goes below zero and wraps to a very large number.
  const auto used = static_cast<std::size_t>(LENNAM(path) - 1);
  writeFormatted(out, kText, {fixedText(path.substr(0, std::min(used, path.size())), 80)});
  for (const std::string& c : qcntrl.OPTCOM)
    writeFormatted(out, kText, {fixedText(c, 64)});
  marker(out, "%%END TITLE");
}

// Writes a marker and the formatted lines of a record. The strings in `kept` are shared by all
// calls, so the loop goes by the returned count and not by the size of the vector, which a longer
// record before may have left larger.
void recordSection(int unit, std::string_view title, const ValueRecord& r) {
  marker(unit, title);
  // The records of the file go through the same strings, one after another.
  static std::vector<std::string> kept;
  const std::size_t n = r.linesInto(kept);
  for (std::size_t i = 0; i < n; ++i)
    io::writeRecord(unit, kept[i]);
}

// --- Intermediate results ---------------------------------------------------

// The number of values on a copied line of six-value fields.
int valuesOn(std::string_view line) {
  // Counts runs of non-blank characters: "1.5  2.0 3.1" gives 3. Fields that touch without a blank
  // between them count as one.
  int n = 0;
  bool inField = false;
  for (const char c : line) {
    const bool blank = c == ' ';
    if (!blank && !inField) ++n;
    inField = !blank;
  }
  return n;
}

// Copies the iteration steps of the case between a count line and an end line that are built by
// hand to look like value lines. All lines are held in memory first, because their values must be
// counted before the count line can be written.
void intermediateSection(int ncase) {
  const int out = qdvice.MINT1Q;
  marker(out, "%%INTS");
  std::vector<std::string> lines =
      caseLines(qdvice.MINT2Q, ncase, runState.stepsCopyFrom, runState.stepsCopyEnd);
  // Each copied line loses its first character for a blank.
  for (std::string& l : lines)
    l = " " + asLine(l.size() > 1 ? l.substr(1) : std::string());
  // The count line counts the values that follow as they stand: six on a
  // step line, four on a pressure-change line, and the count and end lines.
  int values = 12;
  for (const std::string& l : lines)
    values += valuesOn(l);
  static const Layout& kCount = layoutOf<R"(F7.0)">();
  std::string count = blankText(kLineWidth);
  // The positions 1, 14, 27, 40, 53 and 66 are 13 apart, the step of one blank and a 12-character
  // field in the value layout, so these lines have the same columns as a formatted record.
  count.replace(1, 7, formatInternal(kCount, {real(values)}));
  for (const std::size_t at : {14u, 27u, 40u, 53u, 66u})
    count.replace(at, 7, ".000000");
  marker(out, count);
  for (const std::string& l : lines)
    io::writeRecord(out, l);
  std::string end = blankText(kLineWidth);
  for (const std::size_t at : {1u, 14u, 27u, 40u, 53u})
    end.replace(at, 7, ".000000");
  end.replace(66, 7, "2.0E+20");
  marker(out, end);
}

// --- The data image ---------------------------------------------------------

void copyIntoImage(const ResultArrays& a, int& status, RunControl& rc) {
  // The explicit size of 50 has to equal kResultArrayWords, the fixed extent of the spans. When
  // the store reports failure, message 5509 is raised through `status` with the image size,
  // limited to 99999.
  if (StoreResultArrays(rc.dataImage,
                        std::span<const float, kResultArrayWords>(a.WDFLOW.data(), 50),
                        std::span<const float, kResultArrayWords>(a.WDSTRM.data(), 50),
                        utsinl.SHTSIU, utsout.SHTSOU)) {
    return;
  }
  raiseStatusMessage(5509, status, {},
                     {static_cast<int>(std::min<std::size_t>(rc.dataImage.size(), 99999))});
}

}  // namespace

// --- Value records ------------------------------------------------------------

ValueRecord::ValueRecord(int n) : values_(static_cast<std::size_t>(n), kUnset) {
  // A record starts with all its values unset, then takes its own length as value 1 and the end
  // mark as its last value. The builders below fill what lies between, so a value they do not
  // assign goes out as unset. `n` must be at least 1, as front and back need an element.
  values_.front() = real(n);
  values_.back() = kRecordEnd;
}

// Values are numbered from 1, as in the written record. An index of 0 or one past the end throws
// std::out_of_range instead of touching other memory.
float& ValueRecord::operator()(int k) { return values_.at(static_cast<std::size_t>(k - 1)); }
float ValueRecord::operator()(int k) const { return values_.at(static_cast<std::size_t>(k - 1)); }

std::vector<std::string> ValueRecord::lines() const {
  std::vector<std::string> out;
  linesInto(out);
  return out;
}

namespace {

// Six values to a line, each a 12-character field after one blank. A record of 24 values takes 4
// lines and the geometry record of 690 takes 115.
const Layout& valueLayout() { return layoutOf<"6(1X, G12.6)">(); }

// The values of a record as the formatter takes them, in one list that keeps
// its storage from one record to the next (a record's values are reals: the
// list holds nothing that needs freeing).
std::span<const FmtValue> recordValues(std::span<const float> values) {
  // The returned span points into this list and holds only until the next call on the same thread,
  // so it is passed straight to the formatter and not stored.
  thread_local std::vector<FmtValue> kept;
  kept.assign(values.begin(), values.end());
  return kept;
}

}  // namespace

std::size_t ValueRecord::linesInto(std::vector<std::string>& lines) const {
  return formatLinesInto(valueLayout(), recordValues(values_), lines);
}

void writeValueLines(int unit, std::span<const float> values) {
  // With no values nothing is written at all, not even a blank line.
  if (values.empty()) return;
  writeFormatted(unit, valueLayout(), recordValues(values));
}

// Builds the record with the version, release date, run options and verdict of the run.
ValueRecord controlRecord(int kind) {
  ValueRecord r(24);
  r(2) = 11.0f;
  const float version = qcntrl.VERSNQ;
  r(3) = version;
  // The two decimals of the version as a number: 3.25 gives about 25, within the accuracy of a
  // float.
  r(4) = (version - std::trunc(version)) * 100.0f;
  static const char* const kMonths[] = {" 1", " 2", " 3", " 4", " 5", " 6",
                                        " 7", " 8", " 9", "10", "11", "12"};
  static const char* const kYears[] = {"1996", "1997", "1998", "1999", "2000", "2001", "2002",
                                       "2003", "2004", "2005", "2006", "2007", "2008", "2009",
                                       "2010", "2011", "2012", "2013", "2014", "2015", "2016",
                                       "2017", "2018", "2019", "2020"};
  // The month is read from characters 4 and 5 and the year from characters 7 to 10. A month below
  // 10 must have a leading blank to match the list. A text that is not listed leaves its value
  // unset.
  const std::string date = fixedText(qcntrl.releaseDate, 10);
  if (const int month = positionIn(std::string_view(date).substr(3, 2), kMonths))
    r(6) = real(month);
  if (const int year = positionIn(std::string_view(date).substr(6, 4), kYears)) {
    // The list starts at 1996 in position 1, so position 5 gives 2000.
    r(7) = real(1995 + year);
  }
  r(9) = real(qcntrl.JUNOPQ);
  r(13) = 1.0f;
  r(14) = 2.0f;
  r(15) = 2.0f;
  r(16) = real(qcntrl.JOPTNQ);
  // A case that ended with a fatal error is never reported as successful,
  // whatever verdict the message pass of an earlier case left.
  r(17) = real(kind == 2 && qcntrl.JWARNQ == 2 ? 0 : qcntrl.JWARNQ);
  return r;
}

ValueRecord diagnosticRecord() {
  ValueRecord r(24);
  r(2) = real(qcntrl.NMSGCQ(1, 0));
  r(3) = real(qcntrl.NMSGCQ(2, 0));
  // Values 4 to 12 take the nine counts of the first row and values 13 to 21 those of the second,
  // behind the two column-0 counts in values 2 and 3.
  for (int k = 1; k <= 9; ++k) {
    r(3 + k) = real(qcntrl.NMSGCQ(1, k));
    r(12 + k) = real(qcntrl.NMSGCQ(2, k));
  }
  return r;
}

// Fills the geometry record from the tube, geometry, unit and fan arrays and the common blocks.
// `round` chooses between values derived from pairs of diameters and values taken ready from the
// geometry array.
ValueRecord geometryRecord(int NTUBN, int NTSPS, const ResultArrays& a) {
  const ResultArray& tube = a.WDTUBE;
  const ResultArray& geom = a.WDGEOM;
  const bool round = qgtube.JSHTUQ == 0;
  ValueRecord r(690);
  r(3) = real(qcntrl.JUNIT(1));
  if (round) r(44) = tube(1);
  r(45) = round ? (tube(1) - tube(2)) * 0.5f : geom(19);
  // The diagonal over tube(12) and half of tube(9): with 4 and 6 it is the root of 16 + 9, which
  // is 5. The products are formed in double precision, since a marker value squared would overflow
  // a float.
  r(46) = storable(std::sqrt(wide(tube(12)) * tube(12) + wide(tube(9)) * tube(9) / 4.0));
  // The angle belonging to the same triangle, in degrees: 4 and 6 give the arctangent of 0.75,
  // about 36.9. Type 1 has a fixed angle of 90. Where tube(12) is not positive the value stays
  // unset, which also avoids dividing by zero.
  if (qgbund.JTPBNQ == 1) {
    r(47) = 90.0f;
  } else if (tube(12) > 0.0f) {
    r(47) = storable(std::atan(wide(tube(9)) / (2.0 * tube(12))) * 57.2958);
  }
  r(48) = real(qgbund.JTPBNQ);
  r(49) = tube(18);
  r(50) = tube(6);
  r(53) = tube(12);
  r(54) = qgtube.YDTUPQ;
  r(55) = real(NTSPS);
  r(56) = real(NTUBN);
  r(57) = real(qgtube.NFNTPQ);
  // Fills three pairs from value 58 on. For a round tube each pair is a diameter and half its
  // difference to the next one; otherwise the first of the pair stays unset and the second comes
  // from geom(20) to geom(22).
  for (int k = 0; k < 3; ++k) {
    if (round) r(58 + 2 * k) = geom(9 + 2 * k);
    r(59 + 2 * k) = round ? (geom(9 + 2 * k) - geom(10 + 2 * k)) * 0.5f : geom(20 + k);
  }
  r(64) = real(qgtube.JSHTUQ);
  r(66) = real(qgunit.JFOTSQ);
  // The pass counts have values 67 to 82 to themselves. A seventeenth pass would run into value
  // 83, where the next block starts.
  for (int p = 1; p <= std::min(NTSPS, 16); ++p)
    r(66 + p) = real(qgunit.NTUPSQ(p));
  for (int k = 0; k < 4; ++k) {
    r(83 + 2 * k) = geom(27 + k);
    r(84 + 2 * k) = geom(39 + k);
  }
  r(97) = 1.0f;
  r(99) = a.WDUNIT(9);
  r(100) = 1.0f;
  r(104) = real(qgunit.NNZINQ);
  r(109) = 2.0f;
  r(111) = a.WDUNIT(10);
  r(112) = 1.0f;
  r(116) = real(qgunit.NNZOTQ);
  r(553) = qgtube.DIFNRQ(1);
  r(554) = r(45);
  r(555) = qgtube.ZDFNPQ(1);
  r(556) = qgtube.RDFNHQ(1);
  // Repeats value 45, so that one has to be set before this line.
  r(557) = qgtube.ZDFNTQ(1);
  r(558) = qgtube.DIFNTQ(1);
  r(570) = a.WDFANS(1);
  r(571) = a.WDFANS(2);
  r(572) = a.WDUNIT(4);
  r(573) = a.WDUNIT(12);
  r(574) = a.WDFANS(28);
  r(577) = a.WDHEAT(23);
  r(578) = geom(2);
  r(579) = geom(4);
  r(580) = weight.GWBNEW;
  r(581) = weight.GWUNEW;
  r(582) = weight.GWUNFW;
  // Six groups of six values from 589 on; group 2 starts at 595. The third value of a group has
  // its own source for group 1, comes from CNEXMQ for groups 2 to 5 and stays unset for group 6.
  for (int m = 1; m <= 6; ++m) {
    const int at = 589 + 6 * (m - 1);
    r(at) = real(m);
    r(at + 1) = real(qgtube.JEXMTQ(m));
    if (m == 1) r(at + 2) = tube(15);
    if (m >= 2 && m <= 5) r(at + 2) = qgtube.CNEXMQ(m);
    r(at + 3) = qgtube.GDEXMQ(m);
  }
  r(673) = a.WDUNIT(7);
  r(674) = a.WDUNIT(8);
  r(675) = a.WDUNIT(6);
  r(676) = real(qgunit.JTPHDQ);
  r(677) = real(qgunit.JTPHDQ);
  r(678) = real(qgunit.JTPFAQ);
  r(679) = real(qgunit.NFABYQ);
  r(680) = a.WDFANS(10);
  r(681) = a.WDFANS(9);
  r(682) = real(qgbund.NTURWQ);
  r(683) = real(qgunit.NBNBYQ);
  r(684) = real(qgunit.NBYUNQ);
  r(685) = a.WDUNIT(3);
  r(686) = geom(1);
  return r;
}

// Builds the record of fin type `i`, counted from 1, from the tube and bundle common blocks.
ValueRecord finRecord(int i) {
  const QGTUBE& g = qgtube;
  const QPBUND& x = qpbund;
  ValueRecord r(30);
  r(2) = real(i);
  r(3) = 0.0f;
  r(4) = 2.0f;
  r(5) = real(g.JTPFNQ(i));
  // Packs four method codes into one number, a decimal digit each: 2, 3, 1 and 1 give 2311. The
  // digits can be told apart only while each code is below 10.
  r(6) = real(1000 * x.JHIXSQ(i) + 100 * x.JPIXSQ(i) + 10 * x.JFIXSQ(i) + x.JMIXSQ(i));
  r(7) = g.RDFNHQ(i);
  r(8) = g.ZDFNTQ(i);
  r(9) = g.ZDFNFQ(i);
  r(10) = g.JSHTUQ > 0 ? g.DDFNRQ(i) : g.DIFNRQ(i);
  if (g.JTPFNQ(i) == 7) {
    r(11) = g.XDFNLQ(i);
  } else if (g.JSHTUQ == 0) {
    r(11) = g.DIFNTQ(i);
  }
  r(12) = real(g.NFNLRQ(i));
  r(13) = real(g.NFNCRQ(i));
  r(14) = g.DDFNWQ(i);
  r(15) = g.ACFNSQ(i);
  r(16) = g.DDFNPQ(i);
  r(17) = g.DMFNDQ(i);
  r(18) = g.DNFNDQ(i);
  // With JMIXSQ at 1, each of flow, heat transfer and pressure drop chooses its own source: a code
  // above 1 takes the parameter pair, otherwise the array pair. Values 19 to 21 hold the first of
  // each pair and 22 to 24 the second. In the other case only four values are given, and 23 and 24
  // stay unset.
  if (x.JMIXSQ(i) == 1) {
    const bool flowParameter = x.JFIXSQ(i) > 1;
    const bool heatParameter = x.JHIXSQ(i) > 1;
    const bool dropParameter = x.JPIXSQ(i) > 1;
    r(19) = flowParameter ? x.FPXS1Q(i) : x.GXAR1Q(i);
    r(20) = heatParameter ? x.HPXS1Q(i) : x.HTAR1Q(i);
    r(21) = dropParameter ? x.PPXS1Q(i) : x.PDAR1Q(i);
    r(22) = flowParameter ? x.FPXS2Q(i) : x.GXAR2Q(i);
    r(23) = heatParameter ? x.HPXS2Q(i) : x.HTAR2Q(i);
    r(24) = dropParameter ? x.PPXS2Q(i) : x.PDAR2Q(i);
  } else {
    r(19) = x.HPXSCQ(i);
    r(20) = x.HPXSEQ(i);
    r(21) = x.PPXSCQ(i);
    r(22) = x.PPXSEQ(i);
  }
  return r;
}

// Serves both streams with one numbering: side 1 is the tube side, and another value is taken as
// the X-side. What applies to one side only stays unset in the record of the other.
ValueRecord processRecord(int side, const ResultArrays& a) {
  const ResultArray& flow = a.WDFLOW;
  const ResultArray& strm = a.WDSTRM;
  const ResultArray& heat = a.WDHEAT;
  const ResultArray& pres = a.WDPRES;
  const ResultArray& prop = a.WDPROP;
  const bool tube = side == 1;
  const int f = tube ? 0 : 10;  // X-side flows stand 10 elements further
  ValueRecord r(180);
  r(2) = real(side);
  r(3) = real(qcntrl.JUNIT(tube ? 2 : 3));
  r(5) = tube ? strm(21) : 1.0f;
  r(6) = tube ? strm(22) : 1.0f;
  r(8) = tube ? qtheat.QDTSIQ : qpbund.QDARIQ;
  if (!tube) {
    r(25) = strm(5);
    r(26) = strm(6);
  }
  r(55) = flow(1 + f);
  r(56) = storable(wide(flow(2 + f)) + flow(3 + f));
  r(57) = storable(wide(flow(2 + f)) + flow(4 + f));
  r(58) = flow(5 + f);
  r(59) = flow(6 + f);
  r(60) = flow(8 + f);
  r(61) = flow(2 + f);
  r(62) = flow(7 + f);
  r(67) = strm(tube ? 1 : 3);
  r(68) = strm(tube ? 2 : 4);
  r(71) = heat(22);
  r(73) = strm(tube ? 7 : 9);
  r(74) = strm(tube ? 11 : 12);
  r(77) = wpdtsx.givenPressureDrop;
  if (tube) {
    // The sum covers six components, but no share is given for pres(16), so the printed shares may
    // add up to less than 100. With a total at or below the limit they all stay unset, which
    // avoids dividing by zero.
    const double T = wide(pres(14)) + pres(15) + pres(16) + pres(17) + pres(18) + pres(19);
    auto share = [&](int k) { return storable(100.0 * pres(k) / T); };
    if (T > kSmall) {
      r(81) = share(14);
      r(82) = share(19);
      r(83) = share(17);
      r(85) = share(15);
      r(86) = share(18);
    }
  } else {
    const float total = pres(20);
    auto share = [&](int k) { return storable(100.0 * pres(k) / total); };
    r(78) = total;
    // Here the size of the total is tested without its sign, so shares are also formed for a
    // negative total.
    if (std::fabs(total) > kSmall) {
      r(79) = share(9);
      r(88) = share(10);
      r(89) = share(8);
      r(90) = share(21);
    }
  }
  r(91) = heat(tube ? 9 : 11);
  r(92) = heat(tube ? 10 : 12);
  const float fouling = heat(tube ? 13 : 14);
  // A fouling value of 0.0002 is given together with its reciprocal, 5000. Below the limit both
  // stay unset.
  if (fouling >= kSmall) {
    r(93) = 1.0f / fouling;
    r(94) = fouling;
  }
  if (heat(15) >= kSmall) r(95) = 1.0f / heat(15);
  r(96) = heat(15);
  r(97) = heat(20);
  r(98) = heat(21);
  r(99) = heat(16);
  r(100) = heat(17);
  // The heat values are reported without sign, so the direction of the heat flow cannot be read
  // from them.
  r(103) = std::fabs(heat(tube ? 7 : 8));
  for (int k = 0; k < 3; ++k)
    r(104 + k) = std::fabs(heat((tube ? 1 : 4) + k));
  r(107) = heat(19);
  if (tube) {
    r(109) = wgftsx.VUNZIW;
    r(111) = wgftsx.VUNZOW;
    r(123) = wgftsx.VUTSIW;
    r(125) = wgftsx.VUTSOW;
    // These lists map the order of the property array to that of the record: value 128 takes
    // prop(5) and value 131 takes prop(2). The X-side list further down is the gas list with 2
    // added to each index, and the X-side has no liquid block, so its values 127 to 134 stay
    // unset.
    const int liquid[] = {1, 5, 3, 7, 2, 6, 4, 8};
    const int gas[] = {11, 19, 15, 23, 12, 20, 16, 24};
    for (int k = 0; k < 8; ++k) {
      r(127 + k) = prop(liquid[k]);
      r(135 + k) = prop(gas[k]);
    }
    r(145) = prop(27);
    r(146) = prop(28);
    for (int k = 0; k < 8; ++k)
      r(157 + k) = prop(31 + k);
  } else {
    r(119) = strm(15);
    r(121) = strm(16);
    const int gas[] = {13, 21, 17, 25, 14, 22, 18, 26};
    for (int k = 0; k < 8; ++k)
      r(135 + k) = prop(gas[k]);
    r(145) = prop(29);
    r(146) = prop(30);
    r(157) = prop(39);
    r(158) = prop(40);
    r(161) = prop(41);
    r(162) = prop(42);
  }
  r(151) = strm(tube ? 17 : 18);
  r(152) = strm(tube ? 17 : 18);
  return r;
}

// Builds the property record of one stream. `S` is its rank among the streams written: the first
// uses the units of block 4, later ones those of block 5.
ValueRecord streamRecord(const PropertyTable& t, int S) {
  constexpr int kColumnPoints = 12;
  ValueRecord r(240);
  r(2) = real(t.stream);
  r(3) = real(qcntrl.JUNIT(S == 1 ? 4 : 5));
  r(4) = t.pressure;
  r(5) = real(t.phase);
  r(6) = real(t.source);
  r(7) = real(t.vle);
  r(8) = real(t.thx);
  r(9) = 12.0f;
  // A liquid or vapour table of more than 12 points is thinned to 12 spread
  // over the whole table (its first and last point kept), so that each
  // column stays within its block of 12 and value 10 or 11 counts the
  // points written.
  auto picked = [](int n, int m) {
    // With 23 points, m = 5 picks 1 + 5 * 22 / 11 = 11, while m = 0 picks point 1 and m = 11 picks
    // point 23.
    if (n <= kColumnPoints) return m + 1;
    return 1 +
           static_cast<int>(std::lround(static_cast<double>(m) * (n - 1) / (kColumnPoints - 1)));
  };
  // Phase 0 writes only the liquid table, phase 1 only the vapour table and phase 2 both. The
  // counts are clamped first, so an oversized count cannot read past the stored tables.
  if (t.phase != 1) {
    const int n = std::clamp(t.NL, 0, kInterfaceTablePoints);
    const int written = std::min(n, kColumnPoints);
    r(10) = real(written);
    for (int m = 0; m < written; ++m) {
      const auto& row = t.liquid[static_cast<std::size_t>(picked(n, m) - 1)];
      for (int c = 0; c < 6; ++c)
        r(13 + 12 * c + m) = row[static_cast<std::size_t>(c)];
    }
  }
  if (t.phase > 0) {
    const int n = std::clamp(t.NV, 0, kInterfaceTablePoints);
    const int written = std::min(n, kColumnPoints);
    r(11) = real(written);
    for (int m = 0; m < written; ++m) {
      const auto& row = t.vapour[static_cast<std::size_t>(picked(n, m) - 1)];
      for (int c = 0; c < 5; ++c)
        r(97 + 12 * c + m) = row[static_cast<std::size_t>(c)];
    }
  }
  const int N2 = std::clamp(t.N2, 0, kInterfaceCurvePoints);
  if (t.phase == 2 || VALSET(t.twoPhase[0][0]) == 1 || t.thx > 1) {
    r(12) = real(std::min(N2, kColumnPoints));
    // Unlike the single-phase tables, a long curve is not thinned but cut to its last 12 points:
    // with 20 points those from 9 to 20 are written.
    const int J0 = N2 > kColumnPoints ? N2 - (kColumnPoints - 1) : 1;
    // A flowrate within 0.001 of 1 sends the second column to the block at 181, otherwise it goes
    // to the block at 193; the one not chosen stays unset.
    const bool heatLoad = std::fabs(t.flowrate - 1.0f) <= 0.001f;
    for (int K = J0; K <= N2; ++K) {
      const int M = K - J0;
      const auto& row = t.twoPhase[static_cast<std::size_t>(K - 1)];
      r(169 + M) = row[0];
      r((heatLoad ? 181 : 193) + M) = row[1];
      r(205 + M) = row[2];
    }
  }
  return r;
}

// Fills only the values from 157 on, mostly fan data; those between the length and 157 go out
// unset.
ValueRecord miscRecord(const ResultArrays& a) {
  const ResultArray& fans = a.WDFANS;
  ValueRecord r(174);
  r(157) = fans(15);
  r(158) = fans(19);
  r(159) = fans(4);
  r(160) = fans(5);
  r(161) = fans(14);
  r(162) = fans(18);
  r(163) = fans(23);
  r(164) = fans(27);
  r(165) = fans(20);
  r(166) = fans(24);
  r(167) = fans(3);
  // The product is passed through storable, so a factor standing at a marker cannot overflow the
  // float.
  r(168) = fans(11);
  r(169) = storable(wide(real(qgbund.NTURMQ * qgtube.NTUSPQ)) * qgbund.ACBNFQ);
  r(170) = qfanhw.DHALTQ;
  r(171) = real(qfanhw.JTPFIQ);
  r(172) = wstprp.GDARGW(1);
  r(173) = qfanhw.RVFANQ;
  return r;
}

// Four totals come first, then a group of six values for each pass, of which four are filled: pass
// 1 starts at 7 and pass 50 ends at 304, inside the record of 306.
ValueRecord tubePressureDropRecord(int NTSPS) {
  const WPDTSX& d = wpdtsx;
  ValueRecord r(306);
  r(2) = d.PDTS1W;
  r(3) = d.PDTS2W;
  r(4) = d.PDTS3W;
  r(5) = d.PDTS4W;
  // The record and the pass arrays hold 50 passes.
  const int passes = std::clamp(NTSPS, 0, NTSPSA);
  for (int p = 1; p <= passes; ++p) {
    // PDTSPW holds three runs one after another, each as long as the number of passes. With 4
    // passes, pass 2 takes elements 2, 6 and 10.
    r(6 * p + 1) = d.PDTSPW(p);
    r(6 * p + 2) = d.PDTSPW(passes + p);
    r(6 * p + 3) = d.PDTSPW(2 * passes + p);
    r(6 * p + 4) = d.PDTSCW(p);
  }
  return r;
}

ValueRecord xsidePressureDropRecord() {
  ValueRecord r(18);
  for (int k = 1; k <= 13; ++k)
    r(1 + k) = wpdarx.PDARXW(k);
  return r;
}

// Takes a copy of the design common block, so that designRecord can be given either these values
// or a default set without reading the block itself.
DesignSearchValues designSearchValues() {
  const UDESGN& u = udesgn;
  DesignSearchValues d;
  d.CKTDPU = u.CKTDPU;
  d.CKTDHU = u.CKTDHU;
  for (int k = 1; k <= 4; ++k) {
    d.ZDTDLU[static_cast<std::size_t>(k - 1)] = u.ZDTDLU(k);
    d.GXTDFU[static_cast<std::size_t>(k - 1)] = u.GXTDFU(k);
  }
  d.GXXDMU = u.GXXDMU;
  d.CITDPU = u.CITDPU;
  d.CITDHU = u.CITDHU;
  d.HTXDBU = u.HTXDBU;
  d.CPXDIU = u.CPXDIU;
  d.GDTDIU = u.GDTDIU;
  d.GDXDIU = u.GDXDIU;
  d.RTTXLU = u.RTTXLU;
  d.RTTXTU = u.RTTXTU;
  d.RTTXVU = u.RTTXVU;
  return d;
}

// Writes the search values in record order. From the two four-element lists only the last and the
// first element are recorded, the last one first.
ValueRecord designRecord(const DesignSearchValues& d) {
  ValueRecord r(24);
  r(2) = d.CKTDPU;
  r(3) = d.CKTDHU;
  r(4) = d.ZDTDLU[3];
  r(5) = d.ZDTDLU[0];
  r(6) = d.GXTDFU[3];
  r(7) = d.GXTDFU[0];
  r(8) = d.GXXDMU;
  r(9) = d.CITDPU;
  r(10) = d.CITDHU;
  r(11) = d.HTXDBU;
  r(12) = d.CPXDIU;
  r(13) = d.GDTDIU;
  r(14) = d.GDXDIU;
  r(15) = d.RTTXLU;
  r(16) = d.RTTXTU;
  r(17) = d.RTTXVU;
  // A dew-point or bubble-point enthalpy that was not found is reported as
  // far above or below every enthalpy of the stream.
  float dew = qhunit.SHTSDQ;
  float bubble = qhunit.SHTSBQ;
  // An enthalpy close to zero counts as not found. The sign of the replacement depends on the
  // vapour value for the dew point and on the liquid value for the bubble point, with opposite
  // signs for the same outcome of the test.
  if (std::fabs(dew) < kSmall) dew = d.RTTXVU < kSmall ? 1.0e20f : -1.0e20f;
  if (std::fabs(bubble) < kSmall) bubble = d.RTTXLU < kSmall ? -1.0e20f : 1.0e20f;
  r(18) = dew;
  r(19) = bubble;
  r(20) = qhunit.TTTSDQ;
  r(21) = qhunit.TTTSBQ;
  return r;
}

void WRTITF(int NTUBN, int NTSPS, const ResultArrays& a, int kind, int ncase, int& status,
            RunControl& rc) {
  const int out = qdvice.MINT1Q;
  const bool fromImage = rc.flag == kImageFlag;
  // The control section is written for every kind. Kinds above 1 add the deck and diagnostics
  // unless the case comes from an image, and kinds above 2 add the title and the results.
  recordSection(out, "%%CONTROL", controlRecord(kind));
  marker(out, "%%END CONTROL");
  if (kind > 1 && !fromImage) {
    inputSection(ncase);
    diagnosticSection(ncase);
  }
  if (kind > 2) {
    titleSection(kind);
    marker(out, "%%OUTPUT");
    recordSection(out, "%%GEOM", geometryRecord(NTUBN, NTSPS, a));
    static const Layout& kFin = layoutOf<R"(1X, A, I2)">();
    // At most four fin types are written, whatever the number in the common block.
    for (int i = 1; i <= std::min(qgtube.NFNTPQ, 4); ++i) {
      writeFormatted(out, kFin, {"%%FINS Fin", i});
      for (const std::string& l : finRecord(i).lines())
        io::writeRecord(out, l);
    }
    recordSection(out, "%%PROC", processRecord(1, a));
    recordSection(out, "%%PROC", processRecord(2, a));
    const std::unique_ptr<PropertyTables> tables = propertyTables();
    WRTPPS(out, 11, *tables, packageCurvePoint());
    int S = 0;
    for (const PropertyTable& t : tables->tables) {
      // Tables without a stream are passed over before S is raised, so streams are numbered
      // without gaps and the first one written gets the first units system.
      if (t.stream <= 0) continue;
      recordSection(out, "%%STRE", streamRecord(t, ++S));
    }
    recordSection(out, "%%MISC", miscRecord(a));
    marker(out, "%%EXTRA-DATA-NOT-DEFINED-IN-INTOUTV2");
    recordSection(out, "%%TSPD", tubePressureDropRecord(NTSPS));
    recordSection(out, "%%XSPD", xsidePressureDropRecord());
    if (qcntrl.JCNVGQ != 2) intermediateSection(ncase);
    // The design section is written for other options as well, so that the sequence of sections
    // does not depend on the run option.
    const DesignSearchValues design =
        qcntrl.JOPTNQ == kDesignOption ? designSearchValues() : DesignSearchValues{};
    recordSection(out, "%%DESI", designRecord(design));
    marker(out, "%%END EXTRA-DATA-NOT-DEFINED-IN-INTOUTV2");
    marker(out, "%%END OUTPUT");
  }
  // Set only after the messages and steps have been copied. Set earlier, caseLines would take a
  // new case for a repeated one and start again at the first line of the case before.
  runState.copiedCase = ncase;
  // The caller's image receives the results of a calculated case only: after
  // a fatal error its result words keep what they held.
  if (fromImage && kind > 2) copyIntoImage(a, status, rc);
}

// Takes the tube and pass counts and the arrays from the working set and hands over to the full
// version.
void WRTITF(OutputWorkingSet& ws, int kind, int ncase, int& status, RunControl& rc) {
  WRTITF(ws.counts.NTUBN, ws.counts.NTSPS, ws.arrays, kind, ncase, status, rc);
}

}  // namespace keld::engine
