#include "engine/control/deck_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/value_helpers.h"
#include "engine/control/deck_line.h"
#include "engine/control/deck_rows.h"
#include "engine/control/input_range.h"
#include "engine/control/seams.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

namespace io = keld::platform;
using A = InputArray;
using Codes = std::array<int, 6>;

constexpr std::size_t kFieldWidth = 10;
constexpr int kIntegerCode = -2;
// A path of this many characters or fewer names no file.
constexpr int kShortestPath = 5;
constexpr std::size_t kLongestPath = kPathWidth - 1;
// Stream data sets of the property package.
constexpr std::size_t kMaxStreamSets = 25;
// Fixed notation must keep a value to this relative accuracy (five
// significant digits), or the exponent form is taken when it does better.
constexpr double kFixedAccuracy = 5.0e-5;
// Most significant digits of an exponent-form mantissa (a float has seven).
constexpr int kMostMantissaDigits = 7;
// The most negative value whose exponent the deck reader takes with one
// mantissa digit ("-9.E33": exponent + digits + 1 must stay within 37).
constexpr float kMostNegative = -9.0e33f;

// ---------------------------------------------------------------------------
// Fields

bool isTemperature(int code) { return code == 1 || code == 2; }

// The value read back from a ten-column field by the deck reader, or nothing
// when the reader does not take the text as a number.
std::optional<float> readBack(const std::string& field) {
  int last = 0;
  int error = 0;
  float v = kUnset;
  RDNUMB(kWidthFixed, field, 1, last, v, error);
  if (error != 0 || (v > 1.0e-21f && v < 1.0e-19f)) return std::nullopt;
  return v;
}

std::string rightAligned(std::string_view text) {
  return std::string(kFieldWidth - std::min(text.size(), kFieldWidth), ' ') + std::string(text);
}

// Fixed notation: d decimals by the size of the value, rounded, trailing
// zeros of the fraction dropped (the point stays). Empty when the value does
// not fit the field.
std::string fixedNotation(float c, int code) {
  static const std::array<Layout, 9> kLayouts{Layout("F10.0"), Layout("F10.1"), Layout("F10.2"),
                                              Layout("F10.3"), Layout("F10.4"), Layout("F10.5"),
                                              Layout("F10.6"), Layout("F10.7"), Layout("F10.8")};
  int d = 0;
  if (isTemperature(code)) {
    d = 4;
  } else if (code != kIntegerCode) {
    const double magnitude = std::fabs(static_cast<double>(c));
    int n = magnitude < 1.0e-20 ? 8 : static_cast<int>(std::trunc(std::log10(magnitude))) + 1;
    if (c < 0.0f) n += 1;
    n = std::max(n, 1);
    d = std::max(8 - n, 0);
  }
  std::string text = formatInternalOrAsterisks(kLayouts[static_cast<std::size_t>(d)], {c});
  if (text.find('*') != std::string::npos) return {};
  while (!text.empty() && text.back() == '0')
    text.pop_back();
  return rightAligned(trimBoth(text));
}

// Exponent notation with `digits` significant digits, in the deck's short
// form: "1.5E9", "-2.25E-10" (trailing zeros of the mantissa dropped, no
// exponent sign for a positive exponent). Empty when it does not fit the
// field or the reader would not take it.
std::string exponentNotation(float c, int digits) {
  static const std::array<Layout, kMostMantissaDigits> kLayouts{
      Layout("1PE20.0"), Layout("1PE20.1"), Layout("1PE20.2"), Layout("1PE20.3"),
      Layout("1PE20.4"), Layout("1PE20.5"), Layout("1PE20.6")};
  const std::string full(
      trimBoth(formatInternalOrAsterisks(kLayouts[static_cast<std::size_t>(digits - 1)], {c})));
  const std::size_t e = full.find('E');
  if (e == std::string::npos || full.find('*') != std::string::npos) return {};
  std::string mantissa = full.substr(0, e);
  while (!mantissa.empty() && mantissa.back() == '0')
    mantissa.pop_back();
  const std::string_view exponent = std::string_view(full).substr(e + 1);
  const bool negative = !exponent.empty() && exponent.front() == '-';
  const std::size_t firstDigit = exponent.find_first_not_of("+-0");
  const std::string digitsText =
      firstDigit == std::string_view::npos ? "0" : std::string(exponent.substr(firstDigit));
  const std::string text = mantissa + "E" + (negative ? "-" : "") + digitsText;
  if (text.size() > kFieldWidth) return {};
  const std::string field = rightAligned(text);
  return readBack(field) ? field : std::string{};
}

// The exponent form with the most digits that fits and reads back.
std::string bestExponent(float c) {
  for (int digits = kMostMantissaDigits; digits >= 1; --digits) {
    std::string field = exponentNotation(c, digits);
    if (!field.empty()) return field;
  }
  return {};
}

double readError(const std::string& field, float c) {
  const std::optional<float> v = readBack(field);
  if (!v) return std::numeric_limits<double>::infinity();
  return std::fabs(static_cast<double>(*v) - static_cast<double>(c));
}

// The field of a value that is set, converted already.
std::string valueField(float c, int code) {
  // Not a number: there is nothing a deck could keep.
  if (!std::isfinite(c)) return rightAligned("*");
  std::string fixed = fixedNotation(c, code);
  const double fixedError =
      fixed.empty() ? std::numeric_limits<double>::infinity() : readError(fixed, c);
  // Temperatures and integers keep the decimals they are written with; any
  // other value must keep five significant digits.
  const bool exactEnough = isTemperature(code) || code == kIntegerCode ||
                           fixedError <= kFixedAccuracy * std::fabs(static_cast<double>(c));
  if (!fixed.empty() && exactEnough) return fixed;
  std::string exponent = bestExponent(c);
  if (!exponent.empty() && readError(exponent, c) < fixedError) return exponent;
  if (!fixed.empty()) return fixed;
  // Only a value below about -1E34 gets here: its exponent lies beyond what
  // the reader takes, so the nearest value it takes is written.
  return bestExponent(kMostNegative);
}

// ---------------------------------------------------------------------------
// Conversion and record lines

// Converts one value by its conversion code; false when the conversion is
// needed and not available.
bool convert(int code, int from, int to, float& v) {
  if (code <= 0 || from == to || VALSET(v) == 0) return true;
  return engineSeams().PPUCNV(code, from, to, v);
}

bool convertAll(int from, int target, std::span<float, 6> values, const Codes& codes) {
  std::array<float, 6> converted;
  for (std::size_t k = 0; k < 6; ++k) {
    converted[k] = values[k];
    if (!convert(codes[k], from, target, converted[k])) return false;
  }
  std::copy(converted.begin(), converted.end(), values.begin());
  return true;
}

bool anySet(std::span<const float, 6> values) {
  return std::any_of(values.begin(), values.end(), [](float v) { return VALSET(v) != 0; });
}

// The deck line of a record; false when a conversion is not available. The
// line is empty when no value is set, unless `always` asks for it.
bool recordLine(std::string_view record, int from, int target, std::span<const float, 6> values,
                const Codes& codes, std::string& line, bool always = false) {
  static const Layout kRecord("A4, 6A10");
  line.clear();
  std::array<float, 6> converted;
  std::copy(values.begin(), values.end(), converted.begin());
  if (!convertAll(from, target, converted, codes)) return false;
  if (!always && !anySet(values)) return true;
  FmtValues fields;
  fields.add(fixedText(record, 4));
  for (std::size_t k = 0; k < 6; ++k)
    fields.add(VALSET(values[k]) != 0 ? valueField(converted[k], codes[k]) : rightAligned("*"));
  line = formatInternal(kRecord, fields);
  return true;
}

// The four-character record text of a row: record number and sub-record letter.
std::string recordText(int record, int subRecord) {
  static const Layout kText("I3.3, A1");
  const std::string letter(
      1, subRecord >= 1 && subRecord <= 26 ? static_cast<char>('A' + subRecord - 1) : ' ');
  return formatInternal(kText, {record, letter});
}

std::span<float, 6> rowOf(InputBlocks& b, A array, int row) {
  switch (array) {
  case A::DTOP: return std::span<float, 6>(&b.DTOP(1, row), 6);
  case A::DTGM: return std::span<float, 6>(&b.DTGM(1, row), 6);
  case A::DTPR: return std::span<float, 6>(&b.DTPR(1, row), 6);
  case A::DTDS: return std::span<float, 6>(&b.DTDS(1, row), 6);
  case A::DTPF: break;
  }
  return std::span<float, 6>(&b.DTPF(1, row), 6);
}

// The conversion codes of the writer for a row of a block: the package's
// quantity of each item's unit kind, the one the range check converts by, and
// the integer form for the output and application switches of the options.
Codes writerCodes(const InputBlocks& b, A array, int row) {
  const int record = rowKey(array, row).record;
  if (array == A::DTOP && (record == 10 || record == 11 || record == 20))
    return {kIntegerCode, kIntegerCode, 0, 0, 0, 0};
  Codes codes{};
  for (int item = 1; item <= 6; ++item)
    codes[static_cast<std::size_t>(item - 1)] = packageQuantity(itemUnitKind(b, array, row, item));
  return codes;
}

// ---------------------------------------------------------------------------
// The writer of one call

class DeckWriter {
 public:
  DeckWriter(int target, bool toFile, InputBlocks& blocks)
      : target_(target), toFile_(toFile), blocks_(blocks), junit_(qcntrl.JUNIT) {}

  bool ok() const { return ok_; }
  const std::vector<std::string>& lines() const { return lines_; }
  const FArray<int, Bounds{0, 46}>& junit() const { return junit_; }

  void text(std::string line) {
    if (toFile_) lines_.push_back(std::move(line));
  }

  // A block key line: "001 OPTS " and the unit letter of the target.
  void keyLine(std::string_view key) { text(std::string(key) + " " + unitLetter()); }

  // One row of a block, converted in place or written as a line.
  void row(A array, int rowNumber, int from, bool always = false) {
    if (!ok_) return;
    const RowKey key = rowKey(array, rowNumber);
    const Codes codes = writerCodes(blocks_, array, rowNumber);
    std::span<float, 6> values = rowOf(blocks_, array, rowNumber);
    if (!toFile_) {
      ok_ = convertAll(from, target_, values, codes);
      return;
    }
    lineOf(recordText(key.record, key.subRecord), from, values, codes, always);
  }

  // The 202 line of a process side with item 1 naming the side as the reader
  // tells the sides apart (below 2 the tubeside, 2 and above the X-side).
  void streamIdentification(int rowNumber, int from, bool xside) {
    if (!toFile_) return row(A::DTPR, rowNumber, from);
    if (!ok_) return;
    std::array<float, 6> values;
    const std::span<float, 6> stored = rowOf(blocks_, A::DTPR, rowNumber);
    std::copy(stored.begin(), stored.end(), values.begin());
    float& id = values[0];
    if (xside && (VALSET(id) == 0 || integerPart(id) < 2)) id = 2.0f;
    if (!xside && VALSET(id) != 0 && integerPart(id) >= 2) id = 1.0f;
    lineOf("202 ", from, values, writerCodes(blocks_, A::DTPR, rowNumber), true);
  }

  // A line of a row under another record text, from rows that need no
  // conversion codes of the blocks (performance curves, stream data).
  void line(std::string_view record, int from, std::span<const float, 6> values, const Codes& codes,
            bool always = false) {
    if (!ok_ || !toFile_) return;
    lineOf(record, from, values, codes, always);
  }

  void fail() { ok_ = false; }
  void setUnitSet(int block) { junit_(block) = target_; }
  int target() const { return target_; }
  bool toFile() const { return toFile_; }
  InputBlocks& blocks() { return blocks_; }

 private:
  std::string unitLetter() const {
    return std::string(1, target_ == 2 ? 'B' : target_ == 3 ? 'M' : 'S');
  }

  void lineOf(std::string_view record, int from, std::span<const float, 6> values,
              const Codes& codes, bool always) {
    std::string l;
    if (!recordLine(record, from, target_, values, codes, l, always)) {
      ok_ = false;
      return;
    }
    if (!l.empty()) lines_.push_back(std::move(l));
  }

  int target_;
  bool toFile_;
  InputBlocks& blocks_;
  FArray<int, Bounds{0, 46}> junit_;
  bool ok_ = true;
  std::vector<std::string> lines_;
};

bool rowHasLine(InputBlocks& b, A array, int row) { return anySet(rowOf(b, array, row)); }

void writeOptions(DeckWriter& w) {
  w.keyLine("001 OPTS");
  for (int r : {1, 2, 7})  // 010, 011, 020
    w.row(A::DTOP, r, 0);
  w.setUnitSet(0);
}

void writeGeometry(DeckWriter& w) {
  const int from = qcntrl.JUNIT(1);
  w.keyLine("101 GEOM");
  // 102-107, 108, 108A-108Z, 109-124, 141-143; 160-162; 170.
  for (int r = 1; r <= 52; ++r)
    w.row(A::DTGM, r, from);
  for (int r : {56, 57, 58, 63})
    w.row(A::DTGM, r, from);
  w.setUnitSet(1);
}

// The rows of a process side that the deck holds, in order.
std::vector<int> processRows(const InputBlocks& b, bool xside) {
  if (xside)
    return {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};
  std::vector<int> rows{2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15};
  const int fouling = integerPart(b.DTPR(1, 14));
  if (fouling >= 4 && fouling <= 7) rows.push_back(16);  // 242
  rows.push_back(17);
  return rows;
}

void writeProcessSide(DeckWriter& w, bool xside) {
  const int from = qcntrl.JUNIT(xside ? 3 : 2);
  const int first = xside ? 18 : 1;
  const std::vector<int> rows = processRows(w.blocks(), xside);
  w.keyLine("201 PROC");
  // The reader places the lines of a side by its 202 line: it is written
  // whenever the side has a line.
  const bool anyLine = rowHasLine(w.blocks(), A::DTPR, first) ||
                       std::any_of(rows.begin(), rows.end(),
                                   [&](int r) { return rowHasLine(w.blocks(), A::DTPR, r); });
  if (anyLine) {
    w.streamIdentification(first, from, xside);
  } else {
    w.row(A::DTPR, first, from);
  }
  for (int r : rows)
    w.row(A::DTPR, r, from);
  w.setUnitSet(xside ? 3 : 2);
}

void writeDistribution(DeckWriter& w) {
  const InputBlocks& b = w.blocks();
  if (integerPart(b.DTDS(1, 1)) <= 1 && integerPart(b.DTDS(2, 1)) <= 1) return;
  const int from = qcntrl.JUNIT(46);
  w.keyLine("601 DIST");
  for (int r = 1; r <= NDTDS; ++r)
    w.row(A::DTDS, r, from);
  w.setUnitSet(46);
}

// The last 710 row of curve k (1-8) that holds a set value, or 0.
int lastCurvePoint(InputBlocks& b, int curve) {
  const int base = kRowsPerCurve * (curve - 1);
  for (int j = 8; j >= 1; --j) {
    if (rowHasLine(b, A::DTPF, base + 2 + j)) return j;
  }
  return 0;
}

bool curveHasPoints(const InputBlocks& b, int curve) {
  const int base = kRowsPerCurve * (curve - 1);
  for (int r = base + 3; r <= base + 10; ++r) {
    for (int i = 1; i <= 6; ++i) {
      if (b.DTPF(i, r) > 1.0e-20f) return true;
    }
  }
  return false;
}

// Curves with points, each after its key line. A curve without points that
// lies before a later one keeps its place with its key line (and its 702
// line), and an empty 710 row before a later point of its curve is written
// as a line of stars, because the reader numbers curves and 710 lines in the
// order it reads them.
void writePerformance(DeckWriter& w) {
  if (!w.toFile()) return;  // never converted
  InputBlocks& b = w.blocks();
  int lastCurve = 0;
  for (int k = 1; k <= kPerformanceCurves; ++k) {
    if (curveHasPoints(b, k)) lastCurve = k;
  }
  const Codes none{0, 0, 0, 0, 0, 0};
  for (int k = 1; k <= lastCurve; ++k) {
    const int base = kRowsPerCurve * (k - 1);
    w.keyLine("701 PERF");
    w.line("702 ", 0, rowOf(b, A::DTPF, base + 1), none);
    if (!curveHasPoints(b, k)) continue;
    const int points = lastCurvePoint(b, k);
    for (int j = 1; j <= points; ++j)
      w.line("710 ", 0, rowOf(b, A::DTPF, base + 2 + j), none, true);
  }
}

// The stream property lines of one stream data set.
void writeStreamSet(DeckWriter& w, const StreamSetData& set) {
  const auto valueRow = [&](int r) {
    return std::span<const float, 6>(&set.values[6 * static_cast<std::size_t>(r - 1)], 6);
  };
  const auto tableRow = [&](int r) {
    return std::span<const float, 6>(&set.table[6 * static_cast<std::size_t>(r - 1)], 6);
  };
  const auto same = [](int code) { return Codes{code, code, code, code, code, code}; };
  const int from = set.unitSet;
  static constexpr const char* kTarget = "0SBM4B6";
  w.text(std::string("301 STRE ") + kTarget[w.target()]);
  w.line("302 ", from, valueRow(1), same(kIntegerCode));
  w.line("303 ", from, valueRow(2), {8, 11, 0, 1, 1, kIntegerCode});
  w.line("304 ", from, valueRow(3), same(kIntegerCode));
  w.line("306 ", from, tableRow(1), {24, 1, 0, 0, 0, 0});
  // Groups of four lines (record, A, B, C) from consecutive value rows.
  const bool heatLoad = VALSET(set.values[1]) != 0;  // 302 item 2
  struct Group {
    int record;
    int firstRow;
    int code;
  };
  const Group groups[] = {
      {311, 4, 1},  {312, 8, 3},  {313, 12, 4}, {314, 16, 5},
      {315, 20, 6}, {316, 24, 7}, {321, 28, 1}, {322, 32, heatLoad ? 10 : 9},
      {323, 36, 0},
  };
  for (const Group& g : groups) {
    for (int s = 0; s < 4; ++s)
      w.line(recordText(g.record, s), from, valueRow(g.firstRow + s), same(g.code));
  }
  for (int r = 5; r <= 24; ++r)  // 324, 324A, ... 328C
    w.line(recordText(324 + (r - 5) / 4, (r - 5) % 4), from, tableRow(r), same(0));
  const Group lateGroups[] = {
      {331, 52, 1}, {332, 56, 3}, {333, 60, 4}, {334, 64, 5}, {335, 68, 6},
  };
  for (const Group& g : lateGroups) {
    for (int s = 0; s < 4; ++s)
      w.line(recordText(g.record, s), from, valueRow(g.firstRow + s), same(g.code));
  }
}

void writeStreams(DeckWriter& w) {
  if (!w.toFile()) return;
  std::vector<StreamSetData> sets;
  if (!engineSeams().streamSets(sets)) return w.fail();
  const std::size_t count = std::min(sets.size(), kMaxStreamSets);
  for (std::size_t s = 0; s < count; ++s) {
    if (sets[s].unitSet < 1 || sets[s].unitSet > 6) {
      MonitorPrintLine(" WRTSTR: STREAM " + std::to_string(s + 1) + " HAS THE UNIT SET " +
                       std::to_string(sets[s].unitSet) + ", WHICH NO DECK NAMES");
      return w.fail();
    }
    writeStreamSet(w, sets[s]);
  }
}

std::string startLine(int runType) {
  static const Layout kStart(R"L("START KELD6 FIX B ", A4, T61, "0")L");
  static constexpr const char* kRunTypes[] = {"SIMU", "SIM0", "SIM1", "SIM2", "SIM3", "SIM4"};
  return formatInternal(kStart, {kRunTypes[runType - 1]});
}

// The whole case in the order of the deck.
void writeCase(DeckWriter& w, int runType) {
  if (runType >= 1 && runType <= 6) w.text(startLine(runType));
  writeOptions(w);
  writeGeometry(w);
  writeProcessSide(w, false);
  writeProcessSide(w, true);
  writeStreams(w);
  writeDistribution(w);
  writePerformance(w);
  w.text("EXEC");
  w.text("FINISH");
}

bool refuse(const std::string& why) {
  MonitorPrintLine(" WRTDCK: " + why);
  return false;
}

bool blockUnitSetsKnown() {
  for (int block : {1, 2, 3, 46}) {
    const int u = qcntrl.JUNIT(block);
    if (u < 0 || u > 3) return false;
  }
  return true;
}

bool writeFile(std::string_view name, const std::vector<std::string>& lines) {
  static const Layout kLine("A");
  if (!io::openUnit(kDeckWriterUnit, name, io::OpenStatus::Replace)) return false;
  bool ok = true;
  for (const std::string& l : lines)
    ok = writeFormatted(kDeckWriterUnit, kLine, {l}) && ok;
  return io::closeUnit(kDeckWriterUnit) && ok;
}

}  // namespace

std::string deckField(float value, int code) {
  if (VALSET(value) == 0) return rightAligned("*");
  return valueField(value, code);
}

bool WRTFLD(std::string_view record, int unit, int from, int target, std::span<float, 6> values,
            std::span<const int, 6> codes) {
  Codes c;
  std::copy(codes.begin(), codes.end(), c.begin());
  if (unit == -1) return convertAll(from, target, values, c);
  std::string line;
  if (!recordLine(record, from, target, values, c, line)) return false;
  if (line.empty()) return true;
  static const Layout kLine("A");
  return writeFormatted(unit, kLine, {line});
}

bool WRTSTR(int target, int unit) {
  InputBlocks none;
  DeckWriter w(target, true, none);
  writeStreams(w);
  if (!w.ok()) return false;
  static const Layout kLine("A");
  bool ok = true;
  for (const std::string& l : w.lines())
    ok = writeFormatted(unit, kLine, {l}) && ok;
  return ok;
}

bool WRTDCK(int runType, int target, std::string_view path, InputBlocks& blocks) {
  if (trimRight(path).size() > kLongestPath)
    return refuse("THE DECK NAME IS LONGER THAN 254 CHARACTERS: " + std::string(path));
  const std::string name = fixedText(path, kPathWidth);
  const int length = LENNAM(name) - 1;
  const bool toFile = length > kShortestPath;
  if (toFile && (target < 1 || target > 3))
    return refuse("A DECK CANNOT BE WRITTEN IN THE UNIT SET " + std::to_string(target));
  if (!toFile && (target < 0 || target > 3))
    return refuse("THE BLOCKS CANNOT BE CONVERTED INTO THE UNIT SET " + std::to_string(target));
  if (!blockUnitSetsKnown()) return refuse("A BLOCK HOLDS ITS VALUES IN AN UNKNOWN UNIT SET");
  if (toFile && io::isOpen(kDeckWriterUnit))
    return refuse("THE DECK UNIT " + std::to_string(kDeckWriterUnit) + " IS IN USE");

  if (toFile) {
    DeckWriter w(target, true, blocks);
    writeCase(w, runType);
    return w.ok() &&
           writeFile(trimRight(name.substr(0, static_cast<std::size_t>(length))), w.lines());
  }
  // In place the conversion works on a copy that replaces the blocks only
  // when every value could be converted.
  InputBlocks work = blocks;
  DeckWriter w(target, false, work);
  writeCase(w, runType);
  if (!w.ok()) return false;
  blocks = work;
  qcntrl.JUNIT = w.junit();
  return true;
}

}  // namespace keld::engine
