#pragma once
// Helpers of the property data tests: a case started afresh with the
// property-table services installed, deck lines filed through the property
// line reader as the deck reader files them, and memory units for messages.

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/propdata/ppmsgw.h"

namespace keld::engine::test {

inline constexpr int kPrintUnit = 61;  // print unit 1 of the tests
inline constexpr int kPadUnit = 62;    // print unit 2 of the tests

// Resets every block and seam, installs the services of the property-table
// library, opens the two memory print units and clears the input block for a
// deck in free format. control: units 61 and 62, 60 lines a page, SI.
void startCase(IoControl& control, MessageCounts& counts);

// Files each line as the deck reader does: records 302 and 402 with the
// values split from the line, every other record split again by the reader.
void feedDeck(IoControl& control, MessageCounts& counts, std::initializer_list<std::string> lines);

// The records written to a memory unit so far.
std::vector<std::string> unitLines(int unit);
// The lines of a memory unit that start with the text.
std::vector<std::string> linesStartingWith(int unit, const std::string& start);
// Empties a memory unit.
void clearUnit(int unit);

}  // namespace keld::engine::test
