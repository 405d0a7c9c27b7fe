#pragma once
// The results-file reader: sb_ReadResults reads the current case's interface
// file (gsResultsFile, <case>.KDF) into the results store on demand; its
// frame sb_ReadOutputFile walks the file line by line and hands each section
// to its reader. A failure inside a section ends the whole read with one
// message box ("Error reading Interface file." and the failure's code and
// text) and leaves gbResultsAvailable False; the store was cleared at the
// start of the read, so nothing of an earlier file is left looking like this
// case's.

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace keld::app {

// The reading failures and the codes the message shows.
enum class ReadFailureKind : std::int16_t {
  EndOfFile = 101,     // the file ends inside a section
  NotANumber = 102,    // a value that is not a number where one is read
  OutOfRange = 103,    // a value beyond the range of its variable
  IndexOutOfTable = 104,  // an index or count beyond its table
  FileError = 105,     // the file could not be read
};
// The text shown after the code.
const char* failureText(ReadFailureKind kind);

class ReadFailure : public std::runtime_error {
 public:
  explicit ReadFailure(ReadFailureKind kind) : std::runtime_error(failureText(kind)), kind_(kind) {}
  ReadFailureKind kind() const { return kind_; }
  std::int16_t code() const { return static_cast<std::int16_t>(kind_); }

 private:
  ReadFailureKind kind_;
};

// The open results file and its two reading primitives: one text line, and
// values separated by commas, blanks or line ends across lines. A line ends
// at CR LF, LF or a lone CR. Numbers are read with "." as the decimal
// separator whatever the locale; a token is a number only when the whole
// token is one.
class ResultsFile {
 public:
  // Reads the whole file; false when it cannot be read (missing, no access,
  // no regular file, larger than an interface file may be). readError()
  // stays false for a file that was read.
  bool open(const std::string& path);
  bool readError() const { return readError_; }
  // The file's text as it stands (for tests and the fuzz target).
  void openText(std::string text);
  void close();
  bool isOpen() const { return open_; }
  bool atEnd() const { return pos_ >= data_.size(); }

  // The next line without its line end; failure 101 at the end of the file.
  std::string readLine();
  // The next line cut or padded with blanks to 80 characters.
  std::string readBufferLine();
  // The next value as text: from the first character that is not a blank or
  // a line end up to the next comma or line end; failure 101 at the end.
  std::string readText();
  // The next value as a number (double), failure 101 at the end and 102 for
  // a token that is not a number; 103 when it lies beyond double precision.
  double readNumber();
  // The next value as a Single: 102 as above, 103 when it is not finite or
  // lies beyond single precision.
  float readSingle();
  // Six values as numbers into elements 1 to 6.
  std::array<double, 7> readRecord();
  // Six values into gfReadBuffer (1..6), each one a Single (failure 103
  // when one is not finite or lies beyond single precision).
  void readIntoBuffer();

 private:
  // The next token: the characters up to a comma, blank, tab, CR or LF; a
  // comma between two digits stays in the token (a decimal comma, which is
  // then not a number).
  std::string_view nextToken();
  std::string data_;
  std::size_t pos_ = 0;
  bool open_ = false;
  bool readError_ = false;
};

// Conversions at the store, each failing with 103 beyond its variable.
float toSingle(double v);
std::int16_t floorInt(double v);
// Nearest whole number, halves to the even one.
std::int16_t roundInt(double v);
// A count that indexes a table later: failure 104 outside lo..hi.
std::int16_t countWithin(std::int16_t v, int lo, int hi);

// The property-section readers of the property output, reached through this
// seam. Each reads its section from the line after its header into the
// property store; while a member is empty its section's lines are skipped
// like any line without a key (and its flag of gbStreamTablesRead stays
// False). clear empties the property store at the start of every read.
struct PropertySectionReaders {
  std::function<void(ResultsFile&)> sb_ReadCONPSection;
  std::function<void(ResultsFile&, const std::string& streamName)> sb_ReadPROPSection;
  std::function<void(ResultsFile&)> sb_ReadFRACSection;
  std::function<void(ResultsFile&)> sb_ReadCNAMSection;
  std::function<void(ResultsFile&)> sb_ReadSTHXSection;
  std::function<void()> clear;
};
PropertySectionReaders& propertySectionReaders();
void resetPropertySectionReaders();

// Section readers, each from the line after its header.
void sb_ReadCONTSection(ResultsFile& f);
void sb_ReadDIAGSection(ResultsFile& f);
void sb_ReadTitleLines(ResultsFile& f);
void sb_ReadGEOMSection(ResultsFile& f);
// Fin slot 0 to 3 (104 beyond); previousLastRow is the last tube row of the
// fin type before (0 for the first) and receives this type's last row.
void sb_ReadFINSection(ResultsFile& f, std::int16_t iFinSlot, std::int16_t& previousLastRow);
// Side 1 tube side, 2 X side; a third side fails with 104 at its first store.
void sb_ReadPROCSection(ResultsFile& f, std::int16_t iSide);
void sb_ReadMISCSection(ResultsFile& f);
void sb_ReadTSPDSection(ResultsFile& f);
void sb_ReadXSPDSection(ResultsFile& f);
void sb_ReadINTSSection(ResultsFile& f);
void sb_ReadDESISection(ResultsFile& f);
void sb_ReadFANCSection(ResultsFile& f);
// Stream slot 1 to 150 (104 beyond): the block's place in the file; the
// stream number it carries goes to giStreamSlotNumber(slot).
void sb_ReadSTRESection(ResultsFile& f, std::int16_t iSlot);

// The frame's walk over an open file: keys tested in their order on each
// 80-character line, each section handed to its reader. Failures propagate;
// false when it stopped at a second control section. A file without a
// control section is not an interface file: failure 105.
bool readSections(ResultsFile& f);
// Reads gsResultsFile from its first line to its end (the store cleared
// first); the messages of a failed open or read; the display texts built.
void sb_ReadOutputFile();
// The same read of a text held in memory as if it were the results file
// (the fuzz target's entry).
void sb_ReadOutputText(std::string text);
// Reads the current case's results file when it exists and is not empty
// (gbResultsAvailable True when the read succeeds), then fills the result
// unit list in either case.
void sb_ReadResults();
// For the Output menu and the data sheets: sb_ReadResults when
// gbResultsAvailable is False.
void sb_EnsureResultsRead();

}  // namespace keld::app
