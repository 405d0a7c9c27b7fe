#pragma once
// What the X-side user databank file XSUSER.DAT is: its layout, the reading
// of its fields, its entries and the walk over the whole file. The engine's
// databank requests and the desktop program's databank window read the file
// through this one reader, so the window lists exactly the entries a run
// finds.
//
// An entry is a header line and three or four lines of reals, its elements
// numbered 1-28:
//
//   header  I10 entry number, A10 identity, 4E9.3 elements 1-4, A1 kind N or E
//   line 2  6E9.3 elements 5-10
//   line 3  6E9.3 elements 11-16
//   line 4  4E9.3 elements 17-20 (kind N) or 6E9.3 elements 17-22 (kind E)
//   line 5  6E9.3 elements 23-28 (kind E only)
//
// A letter other than N counts as E. Fields are read as formatted input
// reads them: blanks are ignored, a blank field is zero, a line shorter than
// the layout is read as if blank-padded, and an E9.3 field without a point
// has three implied decimals.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keld::xsideformat {

// The file's name.
inline constexpr const char* kFileName = "XSUSER.DAT";

// Where the databank lives. Entries are the user's: runs store them in the
// user's copy, XSUSER.DAT in the Windows folder (windowsFolder()), never in
// the program folder, which a user may not be able to write and all users
// share. A copy in the program folder is the one shipped with the program: a
// user whose copy is missing or empty reads that one, and the first store
// starts the user's copy from it. The engine's databank requests and the
// databank window find the file here, so they never disagree on its place.
//
// The user's copy, where entries are stored.
std::string userDatabankFile();
// The copy shipped in a program folder (a folder separator is added unless
// the folder is empty or ends in one).
std::string shippedDatabankFile(const std::string& programFolder);
// The file to read: the user's copy, unless it is missing or empty (a file
// of no bytes), then the shipped copy (platform::userCopyOr).
std::string databankFileToRead(const std::string& programFolder);
// The most entries the databank holds.
inline constexpr int kEntries = 100;
// The largest databank file read: a full databank is some 50 kilobytes (an
// entry is five lines of at most 80 characters); one megabyte leaves room
// for entries beyond the last one counted and for long lines.
inline constexpr std::size_t kMaxDatabankBytes = 1024 * 1024;
inline constexpr int kElements = 28;
inline constexpr std::size_t kIdentityWidth = 10;

enum class Kind { N, E, Truncated };

struct Entry {
  int number = 0;
  std::string identity = std::string(kIdentityWidth, ' ');  // ten characters, as in the file
  Kind kind = Kind::E;
  std::array<float, kElements + 1> e{};  // element i at e[i]
  int present = 0;                       // elements read: 10, 20 or 28
};

// The fields. False where the text is not a number of the field's form.
bool readInteger(std::string_view field, int& v);
bool readReal(std::string_view field, float& v);
// `count` E9.3 fields from column 1 of the line into out[0..count-1].
bool readReals(std::string_view line, int count, float* out);
// The header line: number, identity, elements 1-4 and the kind letter.
bool readHeader(std::string_view line, Entry& en);

// The integer an element stands for: value + 0.00001, truncated toward zero
// (saturating outside the range of int), as the engine takes codes.
int elementCode(float v);

// The lines of the file's bytes: split at LF, a CR before it dropped; a last
// line without a line end counts.
std::vector<std::string> splitLines(std::string_view bytes);

enum class Read {
  Whole,    // every line of the entry's kind
  Partial,  // its header and line 2 only: the rest is missing or cannot be read
  None,     // no entry: end of the lines, or a line that cannot be read in its first two
};

// Reads the entry that begins at lines[next] and moves `next` past the lines
// it read; `kind` is the kind an earlier walk noted, or nothing (the header's
// letter then tells).
Read readEntry(const std::vector<std::string>& lines, std::size_t& next, Entry& en,
               std::optional<Kind> kind = std::nullopt);

// Why the walk ended.
enum class Stop {
  End,         // the lines ended after a whole entry (or there were none)
  Unreadable,  // a line of an entry's header or line 2 cannot be read: no entry there
  Truncated,   // the last entry listed lacks lines or has one that cannot be read
  Overflow,    // more entries than the databank holds
};

// The walk over a whole file, as the engine counts it.
struct Walk {
  std::vector<Entry> entries;  // at most kEntries; a truncated one last, with its header and line 2
  Stop stop = Stop::End;
  int stopLine = 0;          // the last line (from 1) the walk read when it stopped short; 0 at the end
  int completeEntries = 0;   // entries up to the last whole one
  int completeRecords = 0;   // their lines
  bool tailBlank = true;     // only blank lines follow them
  bool overflow() const { return stop == Stop::Overflow; }
};
Walk walkEntries(const std::vector<std::string>& lines);

// The permitted range of the deck item an element that becomes a code or a
// count stands for: the fin type code (element 11, record 111 item 1), the
// fin material (16, 141.4), the studs per crown (17, 112.1), the tube shape
// (23, 110.5) and the tube material (28, 141.1). The engine passes its range
// table's limits, the program its data set's.
struct CodeRange {
  int element;
  float low, high;
};
using CodeRanges = std::array<CodeRange, 5>;
inline constexpr std::array<int, 5> kCodeElements{11, 16, 17, 23, 28};
struct CodeItem {
  int record, item;
};
inline constexpr std::array<CodeItem, 5> kCodeItems{{{111, 1}, {141, 4}, {112, 1}, {110, 5}, {141, 1}}};

// The first element of an entry that the engine's copy refuses (its message
// 551), or nothing:
// - elements 1-4 are the digits of the X-side method code: 0 to 9;
// - the elements that become codes or a count lie in their item's range;
// - every other element is at most 1E15 in magnitude.
std::optional<int> badElement(const Entry& en, const CodeRanges& ranges);

}  // namespace keld::xsideformat
