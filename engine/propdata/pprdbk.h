#pragma once
// Entries of the stream and component user databanks.
//
// A databank file holds entries, each a header line and data lines in the
// layout of the deck's property lines. Lines with "*" in column 1 or 2, or a
// blank column 2, are comments. The line number starts in column s = 1, or 2
// when column 1 is blank. Header: "301" (stream) or "401" (component) in
// columns s..s+2, the kind letter "S" or "C" in column s+4, the entry number
// as the first number from column s+5, the unit-system letter in column s+9
// and the 20-character name in columns s+11..s+30. One file may hold both
// kinds, in any order.

#include <span>
#include <string>

#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

// Reads entry `wanted` of kind 1 (stream) or 2 (component) from the databank
// on `unit` into data set `set`: every data line of the entry (lines 302 and
// 402 excepted) goes to the property line reader for that set, without the
// blank of an indented line, so that in fixed format its sixth ten-column
// field (columns 56-65 of the 72 a bank line has) is read whole. The search
// goes on from where the last one stopped and rewinds once, so entries asked
// for in file order are found in one pass. unitSystem and name (20
// characters) receive the entry's unit system (B 2, M 3, the digits 1-4 and
// 6 as they stand, anything else 1) and name. counts(2): 0 found and read, 1
// not found; after a found entry, the severity of the last message of the
// line reader (1 error, -1 warning). A file that cannot be read is error P30.
void PPRDBK(std::span<int> control, int unit, int kind, int set, int wanted, int& unitSystem,
            std::string& name, MessageCounts& counts);

}  // namespace keld::engine
