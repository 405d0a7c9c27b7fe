#pragma once
// The fan databank (the program folder's FanDB.dat): a text file of named
// sets of four candidate fan diameters, one set a line, each line the text
// "unit identity d1 d2 d3 d4 " in double quotes and ended by CR LF. The
// lines are read as the program reads one text field of a line, and split
// into blank-separated fields.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace keld::app::design {

struct FanSet {
  std::string unit, identity;
  std::array<float, 4> diameters{};
};

// The user's fan databank, where sets are saved: "FanDB.dat" in the Windows
// folder. The copy shipped in the program folder is read while the user has
// none (or an empty one), and the first save starts the user's copy from it.
std::string fanDatabankPath();
std::string shippedFanDatabankPath();
// The file the window lists: the user's copy, else the shipped one.
std::string fanDatabankToRead();
// The largest fan databank read: a set is one line of some 80 characters, and
// a user keeps tens of them; four megabytes is a wide margin.
inline constexpr std::size_t kMaxFanDatabankBytes = 4u * 1024u * 1024u;
// The lines of the file's text (CR LF or LF ends a line; a last line without
// its end counts).
std::vector<std::string> fanDatabankLines(const std::string& text);
// One line's text field: the text between its double quotes, or without
// quotes the text up to its first comma.
std::string fanDatabankField(const std::string& line);
// The set of one field: its first 100 characters split at blanks (two blanks
// make an empty field), field 1 the unit, 2 the identity, 3 to 6 the
// diameters (the number at the start, with a point; 0 otherwise).
FanSet fanSetOfField(const std::string& field);
// The line written for a set: the texts as typed, each followed by a blank,
// in double quotes, ended by CR LF; nothing when a text holds a double quote
// or a line break, which would break the file's lines.
std::optional<std::string> fanDatabankLine(const std::string& unit, const std::string& identity,
                                           const std::array<std::string, 4>& diameters);
// Appends the line to the file (created, with its folder, when missing); a
// file that is new or empty first gets the bytes of `startFrom` (when it
// names another file that can be read). The reason on failure.
std::optional<std::string> appendFanDatabankLine(const std::string& path, const std::string& line,
                                                 const std::string& startFrom = "");

}  // namespace keld::app::design
