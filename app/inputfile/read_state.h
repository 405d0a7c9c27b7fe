#pragma once
// The read outcome flags of the deck reader, which its caller clears before a
// read and tests after it.

namespace keld::app {

extern bool gbReadError;          // a line could not be read; the read ended
extern bool gbRecordBeforeStart;  // a record line came before any START line

// Clears both flags (tests and the start of a read).
void resetReadState();

}  // namespace keld::app
