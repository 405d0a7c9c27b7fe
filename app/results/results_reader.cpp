/*
 * Parses an engine results file held in memory and stores its values in the program's globals. A
 * frame loop looks for section keys in the lines between sections and hands control to the
 * matching function, which takes its numbers by position in records of six, mostly through the
 * shared gfReadBuffer. A bad number, an index out of range or an early end throws ReadFailure,
 * which the outer read catches once and turns into a message. Order matters: the version from the
 * control section selects the layout of titles and intervals, and the geometry's pass count sets
 * how many pressure-drop records are read.
 */
#include "app/results/results_reader.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "platform/atomic_file.h"
#include "platform/ui.h"

namespace keld::app {

// The switch has no default, so a compiler that checks enum switches can point out a new kind that
// lacks its text.
const char* failureText(ReadFailureKind kind) {
  switch (kind) {
    case ReadFailureKind::EndOfFile: return "end of file inside a section";
    case ReadFailureKind::NotANumber: return "a value that is not a number";
    case ReadFailureKind::OutOfRange: return "a value beyond the range of its variable";
    case ReadFailureKind::IndexOutOfTable: return "an index beyond its table";
    case ReadFailureKind::FileError: return "the file could not be read";
  }
  // Reached only by a value that matches none of the kinds above; the caller still gets a valid
  // string.
  return "";
}

namespace {

// Section lines are padded or cut to this many characters before the key search, so a key beyond
// column 80 is not seen.
constexpr std::size_t kBufferWidth = 80;

[[noreturn]] void fail(ReadFailureKind kind) { throw ReadFailure(kind); }

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A whole token as a number of type T, "." the decimal separator.
template <typename T> T parseNumber(std::string_view token) {
  // std::from_chars does not accept a leading plus, so "+1.5" is handed on as "1.5".
  std::string_view body = token;
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  const std::string_view digits = !body.empty() && body.front() == '-' ? body.substr(1) : body;
  // Demands a digit or a point after the sign, which keeps out the words "inf" and "nan" that
  // from_chars would otherwise accept.
  if (digits.empty() || !(isDigit(digits.front()) || digits.front() == '.')) fail(ReadFailureKind::NotANumber);
  T value{};
  const auto [end, ec] =
      std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  // Trailing characters are tested before the range, because from_chars still moves past the whole
  // number when the value does not fit. So "1e999" is out of range, while "1e999x" is not a
  // number.
  if (end != body.data() + body.size()) fail(ReadFailureKind::NotANumber);
  if (ec == std::errc::result_out_of_range) fail(ReadFailureKind::OutOfRange);
  if (ec != std::errc()) fail(ReadFailureKind::NotANumber);
  if (!std::isfinite(value)) fail(ReadFailureKind::OutOfRange);
  return value;
}

}  // namespace

// --- The reading primitives ---------------------------------------------------

bool ResultsFile::open(const std::string& path) {
  // Closing first means a failed open leaves an empty, closed object and not the contents of the
  // previous file.
  close();
  // The largest interface file read: a run of many cases with every section
  // writes some megabytes; 64 is the margin.
  constexpr std::size_t kMaxResultsFileBytes = 64u * 1024u * 1024u;
  std::optional<std::string> bytes = platform::readWholeFile(path, kMaxResultsFileBytes);
  if (!bytes) return false;
  data_ = std::move(*bytes);
  open_ = true;
  return true;
}

void ResultsFile::openText(std::string text) {
  close();
  data_ = std::move(text);
  open_ = true;
}

void ResultsFile::close() {
  data_.clear();
  pos_ = 0;
  open_ = false;
  readError_ = false;
}

// Takes the rest of the current line, which may be empty: number reading stops in front of the
// line end, so the first call after a record returns what is left of that record's line. CR LF
// counts as one line end, and a lone CR or LF as one too.
std::string ResultsFile::readLine() {
  if (atEnd()) fail(ReadFailureKind::EndOfFile);
  std::size_t end = pos_;
  while (end < data_.size() && !isLineEnd(data_[end]))
    ++end;
  std::string line = data_.substr(pos_, end - pos_);
  pos_ = end;
  if (pos_ < data_.size()) {
    const bool crlf = data_[pos_] == '\r' && pos_ + 1 < data_.size() && data_[pos_ + 1] == '\n';
    pos_ += crlf ? 2 : 1;
  }
  return line;
}

// Exactly 80 characters come back, whatever the line's length, so callers may cut at a fixed
// column without a length check.
std::string ResultsFile::readBufferLine() {
  std::string line = readLine();
  line.resize(kBufferWidth, ' ');
  return line;
}

// Skips blanks and line ends, then takes text up to a comma or the line end. The comma is consumed
// but the line end is not, so a following readLine returns an empty line. Trailing blanks stay in
// the text.
std::string ResultsFile::readText() {
  while (!atEnd() && (isBlank(data_[pos_]) || isLineEnd(data_[pos_])))
    ++pos_;
  if (atEnd()) fail(ReadFailureKind::EndOfFile);
  std::size_t end = pos_;
  while (end < data_.size() && data_[end] != ',' && !isLineEnd(data_[end]))
    ++end;
  std::string text = data_.substr(pos_, end - pos_);
  pos_ = end < data_.size() && data_[end] == ',' ? end + 1 : end;
  return text;
}

// Returns a view into data_, which is valid only until the file is closed or reopened. Line ends
// separate like blanks, so a record may spread over several lines.
std::string_view ResultsFile::nextToken() {
  auto separates = [&](std::size_t at) {
    const char c = data_[at];
    if (isBlank(c) || isLineEnd(c)) return true;
    // A comma with a digit on both sides belongs to the token; any other comma separates. "1, 2"
    // gives two tokens, whereas "1,2" stays one and parseNumber then refuses it, so a decimal
    // comma is not silently read as two values.
    if (c != ',') return false;
    const bool digitBefore = at > 0 && isDigit(data_[at - 1]);
    const bool digitAfter = at + 1 < data_.size() && isDigit(data_[at + 1]);
    return !(digitBefore && digitAfter);
  };
  while (!atEnd() && separates(pos_))
    ++pos_;
  if (atEnd()) fail(ReadFailureKind::EndOfFile);
  const std::size_t start = pos_;
  while (pos_ < data_.size() && !separates(pos_))
    ++pos_;
  return std::string_view(data_).substr(start, pos_ - start);
}

double ResultsFile::readNumber() { return parseNumber<double>(nextToken()); }
float ResultsFile::readSingle() { return parseNumber<float>(nextToken()); }

// Slots 1 to 6 hold the values, matching the numbering of the records; slot 0 stays 0. The values
// stay doubles, so the caller narrows only those it keeps.
std::array<double, 7> ResultsFile::readRecord() {
  std::array<double, 7> b{};
  for (std::size_t k = 1; k <= 6; ++k)
    b[k] = readNumber();
  return b;
}

// Overwrites the one global buffer, so values must be taken out before the next call. Each value
// is parsed as a single, and one too large for that type fails here even if the caller would drop
// it.
void ResultsFile::readIntoBuffer() {
  for (std::size_t k = 1; k <= 6; ++k)
    gfReadBuffer[k] = readSingle();
}

// --- Conversions at the store -------------------------------------------------

float toSingle(double v) {
  // Checked before the cast, because converting a double beyond the float range is undefined
  // behaviour in C++.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
    fail(ReadFailureKind::OutOfRange);
  return static_cast<float>(v);
}

namespace {
// Expects a value already made whole, and checks it before the cast because an out-of-range
// conversion to an integer is undefined. The limits therefore apply after rounding: 32767.9 floors
// to 32767 and passes, but rounds to 32768 and fails.
std::int16_t wholeInt(double w) {
  if (!std::isfinite(w) || w < -32768.0 || w > 32767.0) fail(ReadFailureKind::OutOfRange);
  return static_cast<std::int16_t>(w);
}
}  // namespace

// Rounds towards minus infinity, not towards zero: 2.9 gives 2 and -0.5 gives -1.
std::int16_t floorInt(double v) { return wholeInt(std::floor(v)); }
std::int16_t roundInt(double v) { return wholeInt(std::nearbyint(v)); }

// Fails instead of clamping. Counts pass through here before they are stored, so loops that later
// use them as bounds stay inside their tables.
std::int16_t countWithin(std::int16_t v, int lo, int hi) {
  if (v < lo || v > hi) fail(ReadFailureKind::IndexOutOfTable);
  return v;
}

// --- The property-section seam ------------------------------------------------

PropertySectionReaders& propertySectionReaders() {
  // A function-local static is built on first use, so readers can be registered during start-up
  // without depending on the order in which source files are initialised.
  static PropertySectionReaders readers;
  return readers;
}

// Assigns a freshly built object, which drops every registered reader; readSections tests each one
// before calling it.
void resetPropertySectionReaders() { propertySectionReaders() = PropertySectionReaders{}; }

// --- Control, title and diagnostics ---------------------------------------------

namespace {
// gfReadBuffer(k).
float buf(int k) { return gfReadBuffer[static_cast<std::size_t>(k)]; }
// An index into a store table, checked: failure 104 beyond it.
template <typename Table> auto& at(Table& t, int k) {
  // The negative test comes first, since the cast would turn -1 into a huge index. Index 0 is
  // accepted, which the fin slots need because they count from 0.
  if (k < 0 || static_cast<std::size_t>(k) >= t.size()) fail(ReadFailureKind::IndexOutOfTable);
  return t[static_cast<std::size_t>(k)];
}
// Compared with a strict "greater than", so version 6.29 itself still has the short layout.
constexpr float kVersionWithLongLayout = 6.29f;
}  // namespace

// Must run before the title and interval sections, which choose their layout by gfResultsVersion.
// Values are counted through the section, six to a record, so b[3] of the second record is value
// 9.
void sb_ReadCONTSection(ResultsFile& f) {
  std::array<double, 7> b = f.readRecord();
  gfResultsVersion = toSingle(b[3]);
  // The results are dropped; the calls remain as a check, since a value outside the 16-bit range
  // still ends the read.
  for (int k : {1, 2, 5, 6})
    floorInt(b[static_cast<std::size_t>(k)]);
  b = f.readRecord();
  floorInt(b[1]);  // value 7, the engine's release year: not the run's
  const std::int16_t units = countWithin(floorInt(b[3]), 0, 3);
  // Unit set 0 is taken as set 1; 1 to 3 are kept, and countWithin has already refused the rest.
  giResultsUnitSet = units == 0 ? std::int16_t{1} : units;
  b = f.readRecord();
  floorInt(b[1]);
  giCalcOption = floorInt(b[4]);
  giRunStatus = floorInt(b[5]);
  // The fourth record and the text after it carry nothing for the store, but they must be consumed
  // so that the frame goes on behind them.
  f.readRecord();
  f.readText();
}

// Reads whole lines, not tokens, and so relies on the frame having consumed the key line
// completely. The short layout has six lines, the long one nine.
void sb_ReadTitleLines(ResultsFile& f) {
  gsTitleHeader = f.readLine();
  gsTitleLines[1] = f.readLine();
  gsTitleLines[2] = f.readLine();
  for (int k = 0; k < 3; ++k)
    gsTitleLines[3] = f.readLine();
  if (!(gfResultsVersion > kVersionWithLongLayout)) return;
  for (std::size_t k = 3; k <= 5; ++k)
    gsTitleLines[k] = f.readLine();
}

// Spreads four records over counts 1 to 20. The first record is out of sequence: its third value
// is count 11, so the second record fills 5 to 10 and the third goes on at 12.
void sb_ReadDIAGSection(ResultsFile& f) {
  f.readIntoBuffer();
  giDiagCounts[1] = floorInt(buf(2));
  giDiagCounts[11] = floorInt(buf(3));
  for (int k = 4; k <= 6; ++k)
    giDiagCounts[static_cast<std::size_t>(k - 2)] = floorInt(buf(k));
  f.readIntoBuffer();
  for (int k = 1; k <= 6; ++k)
    giDiagCounts[static_cast<std::size_t>(4 + k)] = floorInt(buf(k));
  // Count 11 came with the first record, and the second fills only up to 10, so the copy takes the
  // final value.
  giDiagCount11 = giDiagCounts[11];
  f.readIntoBuffer();
  for (int k = 1; k <= 6; ++k)
    giDiagCounts[static_cast<std::size_t>(11 + k)] = floorInt(buf(k));
  f.readIntoBuffer();
  for (int k = 1; k <= 3; ++k)
    giDiagCounts[static_cast<std::size_t>(17 + k)] = floorInt(buf(k));
}

// --- Geometry -----------------------------------------------------------------

namespace {
// Reads and drops `n` records into the buffer.
void skipBuffered(ResultsFile& f, int n) {
  // Dropped values are still parsed, so a malformed one fails the read. The number of records
  // matters: one too few or too many shifts every later value of the section by six places.
  for (int k = 0; k < n; ++k)
    f.readIntoBuffer();
}
// Needs both the outside diameter and the wall of this tube type in the store. With 0.0254 and a
// wall of 0.00165 it gives 0.0221.
void insideDiameter(int t) {
  const auto k = static_cast<std::size_t>(t);
  gfTubeID[k] = gfTubeOD[k] - 2.0f * gfTubeWall[k];
}
}  // namespace

// The ranges beside the reads are value positions in the section: buf(k) of the record marked
// 43-48 is value 42 + k. When a field is added, the skip counts around it must still add up to
// those ranges.
void sb_ReadGEOMSection(ResultsFile& f) {
  f.readIntoBuffer();  // 1-6
  giGeomUnitSet = floorInt(buf(3));
  skipBuffered(f, 6);  // 7-42
  f.readIntoBuffer();  // 43-48
  gfTubeOD[0] = buf(2);
  gfTubeWall[0] = buf(3);
  insideDiameter(0);
  gfDiagonalPitch = buf(4);
  gfLayoutAngle = buf(5);
  giBundleType = floorInt(buf(6));
  f.readIntoBuffer();  // 49-54
  gfTubeLength = buf(1);
  gfTubeLength2 = buf(2);
  gfLongPitch = buf(5);
  gfTransPitch = buf(6);
  f.readIntoBuffer();  // 55-60
  // Bounded here because the pressure-drop section later uses this count as its loop limit.
  giNumPasses = countWithin(floorInt(buf(1)), 0, kMaxPasses);
  giTubesPerBundle = floorInt(buf(2));
  giTubeTypeCount = countWithin(floorInt(buf(3)), 0, kMaxTubeTypes);
  gfTubeOD[1] = buf(4);
  gfTubeWall[1] = buf(5);
  insideDiameter(1);
  gfTubeOD[2] = buf(6);
  f.readIntoBuffer();  // 61-66
  // The wall of type 2 opens this record while its outside diameter closed the one before, so the
  // inside diameter can be worked out only now.
  gfTubeWall[2] = buf(1);
  insideDiameter(2);
  gfTubeOD[3] = buf(2);
  gfTubeWall[3] = buf(3);
  insideDiameter(3);
  giTubeDataMode = floorInt(buf(4));
  for (int r = 0; r < 3; ++r) {  // 67-84
    f.readIntoBuffer();
    for (int k = 1; k <= 6; ++k) {
      const int pass = 6 * r + k;
      // Three records bring 18 values for 16 passes; the last two, at r = 2 with k = 5 and 6, are
      // dropped.
      if (pass <= 16) giTubesPerPass[static_cast<std::size_t>(pass)] = roundInt(buf(k));
    }
  }
  skipBuffered(f, 2);  // 85-96
  // Each nozzle takes two records: seven values for its table, then its count as the eighth. The
  // address comparison below picks the count that belongs to the table being filled.
  for (auto* nozzle : {&gfInletNozzle, &gfOutletNozzle}) {  // 97-108, 109-120
    f.readIntoBuffer();
    for (int k = 1; k <= 6; ++k)
      (*nozzle)[static_cast<std::size_t>(k)] = buf(k);
    f.readIntoBuffer();
    (*nozzle)[7] = buf(1);
    (nozzle == &gfInletNozzle ? giInletNozzleCount : giOutletNozzleCount) = roundInt(buf(2));
  }
  skipBuffered(f, 75);  // 121-570
  f.readIntoBuffer();   // 571-576
  gfSideWidth1 = buf(2);
  gfSideWidth2 = buf(3);
  f.readIntoBuffer();  // 577-582
  gfDutyRatio = buf(1);
  gfBareArea = buf(2);
  gfTotalArea = buf(3);
  gfBundleWeight = buf(4);
  gfUnitWeightDry = buf(5);
  gfUnitWeightFull = buf(6);
  skipBuffered(f, 1);  // 583-588
  // One record per material, of which only the second value is kept: values 590, 596 and 602.
  for (std::size_t m = 1; m <= 3; ++m) {  // 589-606
    f.readIntoBuffer();
    giMaterialCode[m] = floorInt(buf(2));
  }
  skipBuffered(f, 11);  // 607-672
  f.readIntoBuffer();   // 673-678
  // The engine writes the unit's length at 673 and its width at 674.
  gfUnitLength = buf(1);
  gfUnitWidth = buf(2);
  giHeaderType = floorInt(buf(4));
  giDraughtType = floorInt(buf(6));
  f.readIntoBuffer();  // 679-684
  giFansPerBay = floorInt(buf(1));
  gfFanVolumeFlow = buf(2);
  gfFanSpeed = buf(3);
  giTubeRows = countWithin(floorInt(buf(4)), 0, kMaxTubeRows);
  giBundleCount = floorInt(buf(5));
  giBayCount = floorInt(buf(6));
  f.readIntoBuffer();  // 685-690
  gfTubeInclination = buf(1);
}

// --- Fins, miscellaneous, design ------------------------------------------------

void sb_ReadFINSection(ResultsFile& f, std::int16_t iFinSlot, std::int16_t& previousLastRow) {
  f.readIntoBuffer();
  // Checks the slot once; the other fin tables are then indexed directly with it, so this line has
  // to stay ahead of them.
  at(giFinTypeCode, iFinSlot) = floorInt(buf(5));
  const auto s = static_cast<std::size_t>(iFinSlot);
  f.readIntoBuffer();
  gfFinThickness[s] = buf(2);
  // Value 9 is the engine's fin frequency, fins per metre, as written.
  gfFinFrequency[s] = buf(3);
  gfFinDiameter[s] = buf(5);
  // Value 12 is the last tube row that carries this fin type.
  const std::int16_t lastRow = roundInt(buf(6));
  // The file gives cumulative last rows and the store wants rows per type. Last rows 4 and then 6
  // give 4 rows and 2 rows, which is why previousLastRow is carried from one fin section to the
  // next.
  giFinTypeRows[s] = wholeInt(static_cast<double>(lastRow) - previousLastRow);
  previousLastRow = lastRow;
  skipBuffered(f, 3);
}

// Skips 156 values as doubles, so unlike the buffered skips a dropped value beyond the range of a
// single does not end the read. gfFanSpeed is also set by the geometry section, and the section
// that comes later in the file decides.
void sb_ReadMISCSection(ResultsFile& f) {
  for (int r = 1; r <= 26; ++r)
    f.readRecord();
  std::array<double, 7> b = f.readRecord();  // 157-162
  gfMinAmbientTemp = toSingle(b[2]);
  b = f.readRecord();  // 163-168
  gfFanPowerSummer = toSingle(b[3]);
  gfFanPowerWinter = toSingle(b[4]);
  gfFanDiameter = toSingle(b[5]);
  gfFaceVelocity = toSingle(b[6]);
  b = f.readRecord();  // 169-174
  gfMiscValue169 = toSingle(b[1]);
  gfAltitude = toSingle(b[2]);
  gfFaceAirDensity = toSingle(b[4]);
  gfFanSpeed = toSingle(b[5]);
}

void sb_ReadDESISection(ResultsFile& f) {
  // Index 0 is left free so that v[n] is value n of the section; record r = 1 with k = 2 lands in
  // v[8].
  std::array<double, 25> v{};
  for (int r = 0; r < 4; ++r) {
    const std::array<double, 7> b = f.readRecord();
    for (int k = 1; k <= 6; ++k)
      v[static_cast<std::size_t>(6 * r + k)] = b[static_cast<std::size_t>(k)];
  }
  gfDesignValue2 = toSingle(v[2]);
  gfDesignValue3 = toSingle(v[3]);
  float* const singles[] = {&gfDesignValue8,  &gfDesignValue9,  &gfDesignValue10,
                            &gfDesignValue11, &gfDesignValue12, &gfDesignValue13,
                            &gfDesignValue14, &gfDesignValue15, &gfDesignValue16,
                            &gfDesignValue17};
  // Pointer k takes value 8 + k, so the order of the list above is the order in the file, from
  // value 8 to value 17.
  for (std::size_t k = 0; k < 10; ++k)
    *singles[k] = toSingle(v[8 + k]);
  // Values 18 and 19 are handed over as doubles, without the range check of toSingle.
  gvDesignValue18 = v[18];
  gvDesignValue19 = v[19];
  gfDewPoint = toSingle(v[20]);
  gfBubblePoint = toSingle(v[21]);
}

// --- Process sides --------------------------------------------------------------

void sb_ReadPROCSection(ResultsFile& f, std::int16_t iSide) {
  // Runs once per process side, with sides numbered from 1 in file order, and consumes 30 records
  // each time. The check on iSide below covers the direct indexing by p in the rest of the
  // function.
  f.readIntoBuffer();  // 1-6
  at(giProcUnitSet, iSide) = floorInt(buf(3));
  const auto p = static_cast<std::size_t>(iSide);
  gfInletQuality[p] = buf(5);
  gfOutletQuality[p] = buf(6);
  skipBuffered(f, 3);  // 7-24
  f.readIntoBuffer();  // 25-30
  // Humidities are taken from the second side only; the first side's values at these places are
  // read and dropped.
  if (p == 2) {
    gfAirHumidityIn = buf(1);
    gfAirHumidityOut = buf(2);
  }
  skipBuffered(f, 4);  // 31-54
  f.readIntoBuffer();  // 55-60
  for (int k = 1; k <= 6; ++k)
    gfFlowRates[static_cast<std::size_t>(k)][p] = buf(k);
  f.readIntoBuffer();  // 61-66
  gfFlowRates[7][p] = buf(1);
  gfFlowRates[8][p] = buf(2);
  f.readIntoBuffer();  // 67-72
  gfInletTemp[p] = buf(1);
  gfOutletTemp[p] = buf(2);
  // The sign is dropped, so the stored difference is never negative.
  gfMeanTempDiff[p] = std::fabs(buf(5));
  f.readIntoBuffer();  // 73-78
  gfInletPressure[p] = buf(1);
  gfPressureDrop[p] = buf(2);
  gfAllowedPressureDrop[p] = buf(5);
  // Has no side index, like the wall resistance and the two overall coefficients below: each
  // process section overwrites it, and the last one in the file stays.
  gfFanStaticPressure = buf(6);
  for (int r = 0; r < 2; ++r) {  // 79-90
    f.readIntoBuffer();
    for (int k = 1; k <= 6; ++k)
      gfProcShares[static_cast<std::size_t>(6 * r + k)][p] = buf(k);
  }
  f.readIntoBuffer();  // 91-96
  gfFilmCoeff[p] = buf(1);
  gfFoulingCoeff[p] = buf(3);
  gfFoulingResistance[p] = buf(4);
  gfWallResistance = buf(6);
  f.readIntoBuffer();  // 97-102
  gfCleanCoeff = buf(1);
  gfServiceCoeff = buf(3);
  f.readIntoBuffer();  // 103-108
  gfHeatLoad[p] = buf(1);
  gfProcDutyRatio[p] = buf(5);
  f.readIntoBuffer();  // 109-114
  gfInNozzleVelocity[p] = buf(1);
  gfInNozzleRhoV2[p] = buf(2);
  gfOutNozzleVelocity[p] = buf(3);
  gfOutNozzleRhoV2[p] = buf(4);
  f.readIntoBuffer();  // 115-120
  // The two sides use different places: side 2 gives values 119 and 121, side 1 gives 123 and 125
  // for the tube velocities.
  if (p == 2) gfXSideVelocity[1] = buf(5);
  f.readIntoBuffer();  // 121-126
  if (p == 2) gfXSideVelocity[2] = buf(1);
  if (p == 1) {
    gfTubeVelocity[1] = buf(3);
    gfTubeVelocity[2] = buf(5);
  }
  f.readIntoBuffer();  // 127-132
  gfLiqDensityIn[p] = buf(1);
  gfLiqSpecHeatIn[p] = buf(2);
  gfLiqViscosityIn[p] = buf(3);
  gfLiqConductivityIn[p] = buf(4);
  gfLiqDensityOut[p] = buf(5);
  gfLiqSpecHeatOut[p] = buf(6);
  f.readIntoBuffer();  // 133-138
  gfLiqViscosityOut[p] = buf(1);
  gfLiqConductivityOut[p] = buf(2);
  gfVapDensityIn[p] = buf(3);
  gfVapSpecHeatIn[p] = buf(4);
  gfVapViscosityIn[p] = buf(5);
  gfVapConductivityIn[p] = buf(6);
  f.readIntoBuffer();  // 139-144
  gfVapDensityOut[p] = buf(1);
  gfVapSpecHeatOut[p] = buf(2);
  gfVapViscosityOut[p] = buf(3);
  gfVapConductivityOut[p] = buf(4);
  f.readIntoBuffer();  // 145-150
  gfLatentHeatIn[p] = buf(1);
  gfLatentHeatOut[p] = buf(2);
  f.readIntoBuffer();  // 151-156
  gfMolWeight[p] = buf(1);
  skipBuffered(f, 4);  // 157-180
}

// --- Pressure-drop parts ----------------------------------------------------------

void sb_ReadTSPDSection(ResultsFile& f) {
  f.readIntoBuffer();
  gfTSInNozzlePD = buf(2);
  gfTSInHeaderPD = buf(3);
  gfTSOutHeaderPD = buf(4);
  gfTSOutNozzlePD = buf(5);
  // Comes from the geometry section, which must therefore precede this one. With 0 passes no pass
  // record is read.
  const int passes = giNumPasses;
  for (int k = 1; k <= passes; ++k) {
    f.readIntoBuffer();
    for (int j = 1; j <= 4; ++j)
      at(at(gfTSPassPD, j), k) = buf(j);
  }
}

void sb_ReadXSPDSection(ResultsFile& f) {
  // The parts in the engine's order; the last two are the acceleration and
  // the buoyancy.
  f.readIntoBuffer();
  // Value 1 is dropped, so part k sits at value k + 1 of the section: 2 to 6 fill parts 1 to 5, 7
  // to 12 fill 6 to 11, and 13 and 14 fill the last two.
  for (int k = 1; k <= 5; ++k)
    gfXSidePDParts[static_cast<std::size_t>(k)] = buf(k + 1);
  f.readIntoBuffer();
  for (int k = 1; k <= 6; ++k)
    gfXSidePDParts[static_cast<std::size_t>(5 + k)] = buf(k);
  f.readIntoBuffer();
  gfXSidePDParts[12] = buf(1);
  gfXSidePDParts[13] = buf(2);
}

// --- Interval results and fan curve ----------------------------------------------

void sb_ReadINTSSection(ResultsFile& f) {
  constexpr std::size_t kClearedBlocks = 200;
  // The clearing is needed because parts of a block are written only under conditions: quantity 5
  // may be left out, and the short layout brings neither the header nor quantities 12 to 21. Those
  // places then read 0.
  for (std::size_t n = 1; n <= kClearedBlocks; ++n) {
    giIntervalValue4[n] = 0;
    giIntervalValue6[n] = 0;
    for (std::size_t q = 1; q <= 21; ++q) {
      for (std::size_t r = 1; r <= 20; ++r)
        gfIntervalData[q][r][n] = 0.0f;
      if (q <= 6) gfIntervalHeader[q][n] = 0.0f;
    }
  }
  giIntervalCount = 0;
  f.readIntoBuffer();  // the count record
  const bool longLayout = gfResultsVersion > kVersionWithLongLayout;
  for (;;) {
    f.readIntoBuffer();
    // A huge sixth value marks the end of the list. The test must come before the conversions
    // below, since floorInt would refuse such a number.
    if (buf(6) > 1.0e19f) return;
    const int next = giIntervalCount + 1;
    if (next > kMaxIntervalBlocks) fail(ReadFailureKind::IndexOutOfTable);
    const auto n = static_cast<std::size_t>(next);
    giIntervalCount = static_cast<std::int16_t>(next);
    // A single global, so after the section it holds the step count of the last block, while the
    // values below are kept per block.
    giIntervalSteps = countWithin(floorInt(buf(1)), 0, kMaxIntervalSteps);
    giIntervalValue3[n] = floorInt(buf(3));
    giIntervalValue4[n] = floorInt(buf(4));
    giIntervalValue6[n] = floorInt(buf(6));
    const auto steps = static_cast<std::size_t>(giIntervalSteps);
    if (longLayout) {
      f.readIntoBuffer();
      for (std::size_t k = 1; k <= 6; ++k)
        gfIntervalHeader[k][n] = gfReadBuffer[k];
    }
    for (std::size_t r = 1; r <= steps; ++r) {
      f.readIntoBuffer();
      for (std::size_t q = 1; q <= 4; ++q)
        gfIntervalData[q][r][n] = gfReadBuffer[q];
      // A fifth value that is not above 1.0e-19 leaves the cleared 0 in place; a negative one is
      // left out as well.
      if (buf(5) > 1.0e-19f) gfIntervalData[5][r][n] = buf(5);
      gfIntervalData[11][r][n] = buf(6);
    }
    for (std::size_t r = 1; r <= steps; ++r) {
      f.readIntoBuffer();
      gfIntervalData[6][r][n] = buf(1);
      // Stores the mean of two neighbouring values: 300 and 310 give 305.
      gfIntervalData[7][r][n] = (buf(2) + buf(3)) / 2.0f;
      gfIntervalData[8][r][n] = buf(4);
      gfIntervalData[9][r][n] = buf(5);
      gfIntervalData[10][r][n] = buf(6);
    }
    if (!longLayout) continue;
    for (std::size_t r = 1; r <= steps; ++r) {
      f.readIntoBuffer();
      for (std::size_t k = 1; k <= 6; ++k)
        gfIntervalData[11 + k][r][n] = gfReadBuffer[k];
    }
    // Header value 6 equal to 2 means the block has no four extra values per step. The small
    // addition absorbs rounding in the file: 1.99995 becomes 2.00005 and floors to 2, where it
    // would otherwise give 1.
    if (std::floor(gfIntervalHeader[6][n] + 0.0001f) == 2.0f) continue;
    for (std::size_t r = 1; r <= steps; ++r)
      for (std::size_t k = 0; k < 4; ++k)
        gfIntervalData[18 + k][r][n] = f.readSingle();
  }
}

void sb_ReadFANCSection(ResultsFile& f) {
  giFanCurveMode = floorInt(f.readRecord()[5]);
  // The file lists 12 values for each of 15 columns, while the table is indexed with the value
  // first; swapping the loops would scatter the curve.
  for (std::size_t c = 1; c <= 15; ++c)
    for (std::size_t p = 1; p <= 12; ++p)
      gfFanCurve[p][c] = f.readSingle();
  for (std::size_t k = 1; k <= 6; ++k)
    gfFanOperatingPoint[k] = f.readSingle();
  const std::array<double, 7> b = f.readRecord();
  for (std::size_t k = 1; k <= 3; ++k)
    gfFanOperatingPoint[6 + k] = toSingle(b[k]);
  // Read only to move past the section's last record.
  f.readRecord();
}

// --- Streams ----------------------------------------------------------------------

void sb_ReadSTRESection(ResultsFile& f, std::int16_t iSlot) {
  // Slots count from 1. The first at() checks the slot for the unchecked indexing that follows.
  f.readIntoBuffer();  // record 1
  at(giStreamSlotNumber, iSlot) = floorInt(buf(2));
  const auto s = static_cast<std::size_t>(iSlot);
  giStreamInfo5[s] = floorInt(buf(5));
  f.readIntoBuffer();  // record 2
  giLiqPropPoints[s] = countWithin(floorInt(buf(4)), 0, kMaxTablePoints);
  giVapPropPoints[s] = countWithin(floorInt(buf(5)), 0, kMaxTablePoints);
  giHeatCurvePoints[s] = countWithin(floorInt(buf(6)), 0, kMaxTablePoints);
  // Two records of six points per quantity.
  auto readPoints = [&](auto& table, std::size_t q) {
    // The second half goes on at point 7, since 6 * 1 + 1 = 7. All twelve places are read whatever
    // the point counts say, because the records have a fixed size.
    for (std::size_t half = 0; half < 2; ++half) {
      f.readIntoBuffer();
      for (std::size_t i = 1; i <= 6; ++i)
        table[6 * half + i][q][s] = gfReadBuffer[i];
    }
  };
  for (std::size_t q = 1; q <= 5; ++q)  // records 3-12
    readPoints(gfLiqPropTable, q);
  skipBuffered(f, 4);  // records 13-16
  for (std::size_t q = 1; q <= 5; ++q)  // records 17-26
    readPoints(gfVapPropTable, q);
  skipBuffered(f, 2);  // records 27-28
  readPoints(gfHeatCurve, 1);  // records 29-30
  readPoints(gfHeatCurve, 2);  // records 31-32
  // Records 33-34: the second place of the second curve quantity, taken
  // where the first place is unset.
  for (std::size_t half = 0; half < 2; ++half) {
    f.readIntoBuffer();
    for (std::size_t i = 1; i <= 6; ++i) {
      float& stored = gfHeatCurve[6 * half + i][2][s];
      // The marker for an unset place is -1.0e-20, compared with a margin of 1.0e-5, so a stored 0
      // is replaced too. Records 31 and 32 must already be in the table.
      if (std::fabs(stored - -1.0e-20f) < 1.0e-5f) stored = gfReadBuffer[i];
    }
  }
  readPoints(gfHeatCurve, 3);  // records 35-36
  skipBuffered(f, 4);          // records 37-40
}

// --- The frame ----------------------------------------------------------------------

bool readSections(ResultsFile& f) {
  PropertySectionReaders& property = propertySectionReaders();
  int controls = 0;
  std::int16_t fins = 0, sides = 0, streams = 0, lastFinRow = 0;
  while (!f.atEnd()) {
    const std::string line = f.readBufferLine();
    auto has = [&](const char* key) { return line.find(key) != std::string::npos; };
    if (has("%%CONT")) {
      // Stops before the second case is read, so none of its values overwrite the first.
      if (++controls >= 2) return false;
      sb_ReadCONTSection(f);
    } else if (has("%%DIAG")) {
      sb_ReadDIAGSection(f);
    } else if (has("%%TITL")) {
      sb_ReadTitleLines(f);
    } else if (has("%%GEOM")) {
      sb_ReadGEOMSection(f);
      // Set after the section was read, so a failure inside it leaves the flag as it was.
      gbGeomRead = true;
    } else if (has("%%FIN")) {
      // Fin slots count from 0 and so are raised after the read; sides and streams count from 1
      // and are raised before it.
      sb_ReadFINSection(f, fins, lastFinRow);
      ++fins;
    } else if (has("%%PROC")) {
      ++sides;
      sb_ReadPROCSection(f, sides);
      gbProcRead[static_cast<std::size_t>(sides)] = true;
    } else if (has("%%MISC")) {
      sb_ReadMISCSection(f);
    } else if (has("%%TSPD")) {
      sb_ReadTSPDSection(f);
    } else if (has("%%XSPD")) {
      sb_ReadXSPDSection(f);
    } else if (has("%%INTS")) {
      sb_ReadINTSSection(f);
    } else if (has("%%DESI")) {
      sb_ReadDESISection(f);
    } else if (has("%%FANC")) {
      sb_ReadFANCSection(f);
    } else if (has("%%STRE")) {
      if (streams >= kMaxStreamSlots) fail(ReadFailureKind::IndexOutOfTable);
      ++streams;
      sb_ReadSTRESection(f, streams);
    } else if (has("%%CONP")) {
      if (property.sb_ReadCONPSection) property.sb_ReadCONPSection(f);
    } else if (has("%%PROP")) {
      // With no reader registered, the section's lines run through the loop as lines without a
      // key, and the flag stays unset.
      if (!property.sb_ReadPROPSection) continue;
      // Passes what follows the first 19 characters of the key line; the padding to 80 guarantees
      // 61 of them.
      property.sb_ReadPROPSection(f, line.substr(19));
      gbStreamTablesRead[1] = true;
    } else if (has("%%FRAC")) {
      if (!property.sb_ReadFRACSection) continue;
      property.sb_ReadFRACSection(f);
      gbStreamTablesRead[2] = true;
    } else if (has("%%CNAM")) {
      if (property.sb_ReadCNAMSection) property.sb_ReadCNAMSection(f);
    } else if (has("%%STHX")) {
      if (!property.sb_ReadSTHXSection) continue;
      property.sb_ReadSTHXSection(f);
      gbStreamTablesRead[3] = true;
    }
  }
  // Every interface file of the engine opens with its control section: a
  // file without one is not an interface file.
  if (controls == 0) fail(ReadFailureKind::FileError);
  return true;
}

namespace {

void box(const std::string& text) { platform::messageBox(text, gsProgramName, platform::kMbOk); }

}  // namespace

namespace {

// The read of a file already open (or the reason it is not): the store and
// the property store cleared, the sections read, the messages shown.
void readOpened(ResultsFile& f, bool opened) {
  // Cleared even when the open failed, so that no results of an earlier run remain beside the
  // error message.
  clearResultsStore();
  if (propertySectionReaders().clear) propertySectionReaders().clear();
  giCompositionTableCount = 0;
  if (!opened) {
    box("Error Opening Interface File");
    gbResultsAvailable = false;
    giResultsFileNo = 0;
    return;
  }
  // Nonzero only while a file is being read; each way out below sets it back to 0.
  giResultsFileNo = 1;
  bool wholeFile = true;
  try {
    if (f.readError()) fail(ReadFailureKind::FileError);
    wholeFile = readSections(f);
  } catch (const ReadFailure& e) {
    f.close();
    // Values stored before the failure stay in the store, so gbResultsAvailable is what tells
    // callers not to use them.
    giResultsFileNo = 0;
    gbResultsAvailable = false;
    box("Error reading Interface file." + kCrLf + kCrLf + "The following error occurred: " +
        signedNumberText(e.code()) + kCrLf + e.what());
    return;
  }
  // A file of several cases: the first case is kept, with its texts.
  sb_BuildResultsTexts();
  f.close();
  giResultsFileNo = 0;
  // Reported after the texts are built and the file is closed; the first case remains available.
  if (!wholeFile)
    box("Multiple Control Sections Found. Please Check ." + gsProgPrefix + "F File.");
}

}  // namespace

void sb_ReadOutputFile() {
  ResultsFile f;
  const bool opened = f.open(gsResultsFile);
  readOpened(f, opened);
}

// Reads from a string in place of a file. A successful read does not set gbResultsAvailable; only
// a failure changes it.
void sb_ReadOutputText(std::string text) {
  ResultsFile f;
  f.openText(std::move(text));
  readOpened(f, true);
}

void sb_ReadResults() {
  gbResultsAvailable = false;
  if (!fn_bOutputFileExists()) return;
  // Set before the read, because a failed read turns it off again; setting it afterwards would
  // hide the failure.
  gbResultsAvailable = true;
  sb_ReadOutputFile();
  sb_InitUnitLabelList();
}

// Reads at most once after a success, but tries again on each call while no results are available.
void sb_EnsureResultsRead() {
  if (!gbResultsAvailable) sb_ReadResults();
}

}  // namespace keld::app
