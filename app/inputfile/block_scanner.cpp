/*
 * Loads a block of numbered lines from an open text file and looks values up by line number and
 * index. A load turns columns 1 to 4 into a key such as 204A, keeps the data in file order and
 * maps each key to its place. The numbered getters build the same key and split the stored text
 * into tokens on every call. A new load empties the store, which ends the life of record pointers
 * handed out before.
 */
#include "app/inputfile/block_scanner.h"

#include <cfloat>
#include <cmath>

#include "app/util/number_text.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"

namespace keld::app {
namespace {

using datamodel::trimBlanks;

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// A token's number: "*" and the empty token are not given; a number beyond
// the single range is not given either rather than an infinite value.
float tokenValue(const std::string& token) {
  if (token.empty() || token == "*") return kNumberedValueNotGiven;
  // Tested as a double before narrowing: 1E39 is finite here but beyond a float, so it counts as
  // not given.
  const double value = datamodel::readLeadingNumber(token);
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return kNumberedValueNotGiven;
  return static_cast<float>(value);
}

struct LoadFailure {};

}  // namespace

void QRILineRecord::SetLineSec(const std::string& sText) {
  const std::string text = upper(trimBlanks(sText));
  iLineSec = 0;
  if (!text.empty() && text.back() >= 'A' && text.back() <= 'Z')
    iLineSec = static_cast<std::int16_t>(text.back() - 'A' + 1);
}

std::string QRIBlockScanner::readNextLine(DeckTextFile& file) {
  std::string line;
  while (!file.atEnd() && trimBlanks(line).empty()) {
    // Set again for each line read, blank ones too, so it ends at the start of the line returned,
    // where the load may seek back to.
    lastLinePosition_ = file.position();
    line = file.readLine();
    if (line.size() > DeckTextFile::kMaxLineLength) throw LoadFailure{};
  }
  // Without the cast, characters above 127 would be dropped as control characters where char is
  // signed.
  std::size_t first = 0;
  while (first < line.size() && static_cast<unsigned char>(line[first]) < 32) ++first;
  line.erase(0, first);
  if (trimBlanks(line).empty()) line.clear();
  return line;
}

void QRIBlockScanner::clearLines() {
  lines_.clear();
  keys_.clear();
  walkNext_ = 0;
}

bool QRIBlockScanner::fn_bLoadFromFile(DeckTextFile& file, const std::string& sFName,
                                       std::int16_t iRecStart, std::int16_t iRecEnd,
                                       bool bStoreLines) {
  scannedStart_ = iRecStart;
  scannedEnd_ = iRecEnd;
  cachedLines_ = bStoreLines;
  fileSource_ = sFName;
  clearLines();
  if (file.atEnd()) return false;
  bool found = false;
  try {
    long previous = -1;
    for (;;) {
      const std::string line = readNextLine(file);
      // Nothing but blank lines up to the end of the file: no line to store.
      if (line.empty()) break;
      std::string field = upper(trimBlanks(line.substr(0, 4)));
      std::size_t zeros = 0;
      while (zeros < field.size() && field[zeros] == '0') ++zeros;
      // Without leading zeros the field matches the keys the getters build: 012B becomes 12B, and
      // 0000 becomes empty and is stored under 0.
      field.erase(0, zeros);
      long number = 0;
      for (std::size_t i = 0; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        number = number * 10 + (field[i] - '0');
      if (number > INT16_MAX) throw LoadFailure{};
      // A falling number ends the block; an equal one stays, because 204, 204A and 204B all carry
      // 204. A field without leading digits counts as 0.
      const bool inside = number >= iRecStart && number <= iRecEnd && number >= previous;
      if (!inside) {
        file.seek(lastLinePosition_);
        break;
      }
      QRILineRecord record;
      record.iLineNum = static_cast<std::int16_t>(number);
      record.SetLineSec(field);
      record.sLine = line.size() > 4 ? trimBlanks(line.substr(4)) : std::string();
      const std::string key = field.empty() ? "0" : field;
      if (keys_.count(key) != 0) throw LoadFailure{};
      found = true;
      if (lowest_ < 0 || number < lowest_) lowest_ = record.iLineNum;
      if (number > highest_) highest_ = record.iLineNum;
      // Maps to a place, not a pointer, because lines_ may move its records as it grows; the size
      // is the new record's place only before the push.
      keys_.emplace(key, lines_.size());
      lines_.push_back(std::move(record));
      if (file.atEnd()) break;
      previous = number;
    }
  } catch (const LoadFailure&) {
    // A failed load keeps no partial block, but the file stays where reading stopped.
    clearLines();
    scanned_ = false;
    return false;
  }
  scanned_ = found;
  return found;
}

std::string QRIBlockScanner::fn_sGetNumberedLine(std::int16_t iLine, std::int16_t opt_iSec) const {
  if (!scanned_) return "";
  std::string key = datamodel::integerText(iLine);
  if (opt_iSec > 0) {
    if (opt_iSec > 26) return "";
    key += static_cast<char>('A' + opt_iSec - 1);
  }
  const auto it = keys_.find(key);
  return it == keys_.end() ? std::string() : lines_[it->second].sLine;
}

// Counts the unlettered line, then A, B and so on up to the first missing or blank one. Each
// counts as six places however few it fills: 204 with 204A gives 11.
std::int16_t QRIBlockScanner::fn_iGetMaxLineIndex(std::int16_t iLine) const {
  std::int16_t sections = 0;
  while (sections <= 26 && !trimBlanks(fn_sGetNumberedLine(iLine, sections)).empty()) ++sections;
  return static_cast<std::int16_t>(6 * sections - 1);
}

// Index 8 lies in section 1, the line lettered A, at place 2, so three tokens are read and the
// third is kept.
float QRIBlockScanner::fn_fGetNumberedValue(std::int16_t iLine, std::int16_t iIndex) const {
  if (!scanned_ || iIndex < 0) return kNumberedValueNotGiven;
  const std::string text = fn_sGetNumberedLine(iLine, static_cast<std::int16_t>(iIndex / 6));
  std::int16_t position = 1;
  std::string token;
  for (int t = 0; t <= iIndex % 6; ++t) token = fn_sGetNextToken(text, position);
  return tokenValue(token);
}

void QRIBlockScanner::sb_GetNumberedValueSet(std::int16_t iLine, std::span<float> fArr,
                                             std::int16_t lowerBound) const {
  if (!scanned_ || fArr.empty()) return;
  for (float& value : fArr) value = kNumberedValueNotGiven;
  const long lower = lowerBound;
  const long upperBound = lower + static_cast<long>(fArr.size()) - 1;
  // With lowerBound 4 and five elements the indices are 4 to 8: section 0 skips its places 0 to 3,
  // and place 2 of section 1 goes to fArr[4].
  for (long s = lower / 6; s <= upperBound / 6; ++s) {
    if (s < 0 || s > 26) continue;
    const std::string text = fn_sGetNumberedLine(iLine, static_cast<std::int16_t>(s));
    std::int16_t position = 1;
    for (long t = 0;; ++t) {
      const std::string token = fn_sGetNextToken(text, position);
      if (token.empty()) break;
      const long index = 6 * s + t;
      if (index < lower) continue;
      if (index > upperBound) break;
      fArr[static_cast<std::size_t>(index - lower)] = tokenValue(token);
    }
  }
}

// Sets walkEnd_, which fn_objNextScanLine needs, so it must be called first. The start number is
// applied only here, by skipping the lower lines.
const QRILineRecord* QRIBlockScanner::fn_objInitLineScan(std::optional<std::int16_t> opt_iLineStart,
                                                         std::optional<std::int16_t> opt_iLineEnd) {
  if (!scanned_) return nullptr;
  walkStart_ = opt_iLineStart.value_or(scannedStart_);
  walkEnd_ = opt_iLineEnd.value_or(scannedEnd_);
  walkNext_ = 0;
  for (const QRILineRecord* record = fn_objNextScanLine(); record != nullptr;
       record = fn_objNextScanLine())
    if (record->iLineNum >= walkStart_) return record;
  return nullptr;
}

const QRILineRecord* QRIBlockScanner::fn_objNextScanLine() {
  if (walkNext_ >= lines_.size()) return nullptr;
  const QRILineRecord& record = lines_[walkNext_];
  // Numbers never fall within lines_, so the first one past the end closes the walk; walkNext_
  // stays put and further calls give nullptr too.
  if (record.iLineNum > walkEnd_) return nullptr;
  ++walkNext_;
  return &record;
}

std::string QRIBlockScanner::sLines(std::int16_t i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= lines_.size()) return "";
  return lines_[static_cast<std::size_t>(i)].sLine;
}

}  // namespace keld::app
