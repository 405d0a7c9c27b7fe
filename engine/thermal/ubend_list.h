#pragma once
// The U-bend connection list: the user's file of tube chains that the initial
// calculations read into NTUPCQ of /QGUNIT/ for a bundle described pass by
// pass with U-bends in every pass.
//
// A record holds one chain of tube numbers joined by dashes, without blanks
// inside the chain, for example 1-2-3-4; the numbers of all records follow
// each other in the list. A record is read as 150 characters (a shorter one
// is taken as ended by blanks) and scanned from column 1: a position is a
// separator when it holds '-', or when a number has already been read from
// the record and the position before it is blank; a field opens at the first
// other position after a separator and ends at the next separator, where it
// is read as an integer from its first five characters (blanks before and
// after the digits allowed); a field of blanks only holds no number. The
// scan ends when the position after a separator reaches column 120. A blank
// record, and an empty file, add nothing.
//
// The list is bounded and nothing is dropped without a message: a number
// beyond the list's size raises 3071; a record that is not one chain raises
// 3072 (a field that is not a number, a non-blank record from which no number
// is read, a character other than a blank taken as a separator, a chain cut
// by the end of the record or by column 120). The read stops at the first of
// them; the numbers stored before it stay.

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace keld::engine {

// Outcome of reading a U-bend connection list.
struct UbendListRead {
  int message = 0;  // 0, or 3071 or 3072 (fatal)
  int record = 0;   // the record that raised the message (1 = the first record)
  int count = 0;    // numbers stored into the list
};

// Reads records from `nextRecord` (nothing = end of file) into list[0],
// list[1], ... in turn.
UbendListRead readUbendList(const std::function<std::optional<std::string>()>& nextRecord,
                            std::span<int> list);

}  // namespace keld::engine
