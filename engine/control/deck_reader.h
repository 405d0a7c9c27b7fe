#pragma once
// The deck reader: reads one case of the card-image input deck from the deck
// unit qdvice.MREADQ into the five input data blocks (inputBlocks), the block
// unit sets qcntrl.JUNIT and the run texts, with the reader's own state in
// deckReader (ICNTRL, IERRDT, the device list, the names of records 250 and
// 258). Stream and component property lines go to the property package's
// line reader (seam PPRDIN). Every line read is echoed to the print units.
//
// Numbered messages of the reader: 1 end of the deck before FINISH, 2 a
// second START before EXEC, 3 a program other than KELD, 4 a CHAN line, 5 a
// line that is not recognised, 6, 7, 11 a second options, geometry or
// distribution block, 8 a third process block, 9 and 10 a second tubeside or
// X-side block, 12 a run type that is not recognised. All but 2 and 5 are
// fatal and end the call.

#include <string_view>

#include "engine/control/deck_line.h"

namespace keld::engine {

// Reads one case: lines until EXEC, FINISH or a fatal error. JEXEC 2 = the
// case is to be calculated; JINPUT 2 = another case may follow, 1 = the deck
// is finished. The status word goes from 2 to 1 on a fatal input error and is
// never set back to 2 here.
void RDCASE(int& jexec, int& jinput, int& status);

// Reads the next line of the unit with the read-width word and splits it;
// status kEndOfDeck at the end of the deck.
void RDLINE(int unit, int readWidth, DeckLine& line);

// Stores one record line into its block.
void RDRECD(const DeckLine& line, int& status);

// The row of the block that the record line fills, or 0 with message 5.
int RECROW(int blockCode, int record, int subRecord);

}  // namespace keld::engine
