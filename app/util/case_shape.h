#pragma once
// The case-shape state: the deck read's outcome flags, which its caller
// clears before a read and tests after it, and the counts and flags of the
// case's shape that the deck reader sets while it reads, the input windows
// keep up to date and the deck writer reads. They keep their values until the
// next read or the next reset of the case (sb_ResetInputData).
//
// Values of the same state that the program state already holds keep their
// names there: giFileActivity is giSuppressWarningsCurrent (1 while a deck is
// read, 4 while one is written), giLastMessageAnswer giMsgBoxReply,
// giNumberOfStreams giStreamCount, giNumberOfPressureLevels
// giPressureLevelCounts, giNumberOfComponents giComponentCount, giFinSetState
// giFin710Lines (app/util/program_state.h); giComponentTableLines is
// giCompStreamRows (app/streaminput/component_count_check.h).

#include <array>
#include <cstdint>

namespace keld::app {

extern bool gbReadError;          // the read failed; the data set keeps what was stored
extern bool gbRecordBeforeStart;  // a record line came before any START line
extern bool gbFreeFormat;         // a START line without "FIX": free-format lines
extern bool gbWriteOptionData;    // the writer writes the option block (records 1 to 99)
extern std::int16_t giNumberOf108Records;
extern bool gbNo108Records;  // no 108 line so far (recomputed at every line 100 to 199)
extern bool gbHas107Record;
// Fields 4 to 6 of the last 110 line of a current deck (fin types, tube
// shape, X-side method), blank as 1, 0 and 2.
extern std::int16_t giRec110Field4;
extern std::int16_t giRec110Field5;
extern std::int16_t giRec110Field6;
// Field 1 of the second stream's 250 line: 1 "W", 2 "G", 0 anything else.
extern std::int16_t giRec250Letter;
// The second stream's property records are written: set by every read that
// ends normally, whatever its 250 line (the reader takes the second stream's
// property data from any deck, and the library's reader sets its OutputXSide
// after every read); cleared by the reset.
extern bool gbWriteXSideProperties;
extern bool gbHas600Records;
extern std::int16_t giNumberOf603Records;
extern std::int16_t giNumberOf604Records;
// The index positions of the 600 block in use: the larger of the 603 and
// 604 line counts, at least 1 when the case has 600 lines.
std::int16_t giNumDistRecords();

extern std::int16_t giNumberOfFins;  // one a 701 line; cleared at the start of every read
// The 402 lines of each stream (index = stream number - 1); the reset of a
// case and the start of a read clear streams 0 to 14.
extern std::array<std::int16_t, 16> gvComponentLines;
// The simulation option of the case plus one; 0 none.
extern std::int16_t giSimulationOption;

// The shape of a new case: every value above and giFin710Lines at its start
// value, except the read's failure flag, which belongs to the read's caller.
void sb_ClearCaseShape();
// Every value above back to its start value (tests and a new program).
void resetReadState();

}  // namespace keld::app
