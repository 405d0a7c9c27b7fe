#pragma once
// The control lines (START, EXEC, CHAN, FINISH), the block key lines and the
// item line 002 of the input deck.

#include <string>
#include <string_view>

namespace keld::engine {

// Reads a control line of the 80-character line buffer into the reader's
// common data: ICNTRL (1 START, 2 EXEC, 3 CHAN, 4 FINISH), and for START the
// program tag, the read-width word (fixed or free format), the output
// destination MWOUTQ, the run type and the run identifier. A misspelt keyword
// is an input warning at the last differing column; a misspelt START line is
// not read further.
void RDCTRL(std::string_view line);

// Reads a block key line ("001 OPTS", "101 GEOM", ...) of record `record`:
// checks the key word, raises the block counter and, while the counter stays
// within `maximum`, returns the unit set of column 10 (1 SI, 2 British, 3
// metric) and the title of columns 12-64 and true. A counter above the maximum
// is an input warning (too many blocks) and returns false.
bool RDBKEY(int record, std::string_view key, int& counter, int maximum, std::string_view line,
            int& unitSet, std::string& title);

// Record 002: the item tag (the first word from column 5, at most 8
// characters) and the item title (the 52 characters after it).
void RDITEM(std::string_view line);

}  // namespace keld::engine
