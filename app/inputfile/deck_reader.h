#pragma once
// The program's reader of a case file (sb_ReadInputCards): the first case of
// a card-image deck, in card form or free format, or the deck inside the XML
// form the program saves, into the program's data set and its
// physical-property tables, with the case-shape state of read_state.h.
//
// The caller resets the case to its defaults first (the reader adds to what
// the data set holds) and clears gbReadError; the main window's file dialog
// holds the case path.

#include <cstdint>
#include <string>

namespace keld::app {

// The result of a read that ended through its error handler.
inline constexpr std::int16_t kReadFailed = 11;

// Reads the deck at sFileName; 0 after a completed or early-ended read, 11
// when the error handler ended it. The outcome is in the flags: gbReadError
// (the read failed: a box named the file, the error and the line; the data
// set keeps what was stored before) and gbRecordBeforeStart (a record line
// came before any START line: not an input deck, no box).
std::int16_t sb_ReadInputCards(const std::string& sFileName);

// The largest deck file the reader takes.
inline constexpr std::uintmax_t kMaxDeckFileBytes = 64u * 1024u * 1024u;
// The longest run of lines of one record a case holds (far beyond the lines
// of any record; the decoder's 16-bit count of a run holds it); a longer run
// fails the read with a box that says so. A line longer than
// DeckTextFile::kMaxLineLength fails it too.
inline constexpr long kMaxRecordRun = 32767;

}  // namespace keld::app
