#pragma once
// Numbered-line text files: every line starts with a line number in columns 1
// to 4, optionally followed directly by a section letter ("204A"), and carries
// blank-separated values from column 5 on; value k of line n stands on the
// line numbered n with section k / 6, at place k mod 6. One QRIBlockScanner
// loads one block of lines (a range of line numbers) from an open file and
// answers questions by line number; a load leaves the file at the first line
// that does not belong to its block, so the next block loads from there.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/inputfile/deck_text_file.h"

namespace keld::app {

// The value of a number that a numbered-line file does not give.
inline constexpr float kNumberedValueNotGiven = 1E-20F;

// One line of a block.
class QRILineRecord {
 public:
  std::int16_t iLineNum = 0;
  std::string sLine;  // the data of the line: columns 5 on, trimmed
  std::int16_t iLineSec = 0;     // 0 none, 1 to 26 for "A" to "Z"
  std::int16_t iRepeatNum = -1;  // not used by the scanner
  std::int16_t iTableNum = -1;   // not used by the scanner

  // The section from the last character of the trimmed, upper-cased text.
  void SetLineSec(const std::string& sText);
};

class QRIBlockScanner {
 public:
  // Loads the lines numbered iRecStart to iRecEnd from the file's current
  // position. True when at least one line of the block was stored. A line
  // number beyond 16 bits, a key given twice or a line longer than
  // DeckTextFile::kMaxLineLength fails the load: no lines, bScanned false.
  bool fn_bLoadFromFile(DeckTextFile& file, const std::string& sFName, std::int16_t iRecStart,
                        std::int16_t iRecEnd, bool bStoreLines = true);
  // The highest value index line iLine and its continuation lines hold (-1
  // when the line is missing).
  std::int16_t fn_iGetMaxLineIndex(std::int16_t iLine) const;
  // The data of line iLine, of section opt_iSec when above 0; empty when the
  // line is not in the block or no load has succeeded.
  std::string fn_sGetNumberedLine(std::int16_t iLine, std::int16_t opt_iSec = 0) const;
  // Value iIndex (from 0) of line iLine; 1E-20 when unset or missing.
  float fn_fGetNumberedValue(std::int16_t iLine, std::int16_t iIndex) const;
  // Fills fArr, whose first element has the index lowerBound, with the values
  // of line iLine; unchanged before a successful load.
  void sb_GetNumberedValueSet(std::int16_t iLine, std::span<float> fArr,
                              std::int16_t lowerBound = 0) const;

  // A walk over the stored lines; nullptr for "nothing".
  const QRILineRecord* fn_objInitLineScan(std::optional<std::int16_t> opt_iLineStart = {},
                                          std::optional<std::int16_t> opt_iLineEnd = {});
  const QRILineRecord* fn_objNextScanLine();
  void sb_TermLineScan() {}

  std::int16_t iLineCount() const { return static_cast<std::int16_t>(lines_.size()); }
  std::string sLines(std::int16_t i) const;
  bool bCachedLines() const { return cachedLines_; }
  std::int16_t iScannedStart() const { return scannedStart_; }
  std::int16_t iScannedEnd() const { return scannedEnd_; }
  const std::string& sFileSource() const { return fileSource_; }
  bool bScanned() const { return scanned_; }
  std::int16_t LowestLineFound() const { return lowest_; }
  std::int16_t HighestLineFound() const { return highest_; }

 private:
  // The next non-blank line, leading control characters removed; remembers
  // where it started. Empty at the end of the file.
  std::string readNextLine(DeckTextFile& file);
  void clearLines();

  std::vector<QRILineRecord> lines_;         // in file order
  std::map<std::string, std::size_t> keys_;  // number field -> position in lines_
  std::string fileSource_;
  std::int16_t scannedStart_ = 0;
  std::int16_t scannedEnd_ = 0;
  bool cachedLines_ = false;
  bool scanned_ = false;
  std::int16_t lowest_ = -1;
  std::int16_t highest_ = -1;
  std::size_t lastLinePosition_ = 0;
  std::int16_t walkStart_ = 0;
  std::int16_t walkEnd_ = 0;
  std::size_t walkNext_ = 0;
};

}  // namespace keld::app
