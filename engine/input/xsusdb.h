#pragma once
// The X-side user databank XSUSER.DAT: named sets of X-side performance and
// fin data. A case takes a fin type's data by name (request 1 of JXUSEQ) or
// stores the data it gives under a new name (request 2).
//
// The file is a formatted text file of entries, one after the other, with no
// header and no end marker. An entry is a header line and three or four lines
// of reals, its elements numbered 1-28:
//
//   header  I10 entry number, A10 identity, 4E9.3 elements 1-4, A1 kind N or E
//   line 2  6E9.3 elements 5-10
//   line 3  6E9.3 elements 11-16
//   line 4  4E9.3 elements 17-20 (kind N) or 6E9.3 elements 17-22 (kind E)
//   line 5  6E9.3 elements 23-28 (kind E only)
//
// A letter other than N counts as E; new entries are always of kind E.
//
// The databank holds at most 100 entries. A store is written under a lock on
// the file and replaces the file as a whole (a temporary file in the same
// folder, flushed and renamed over it), so two runs storing at the same time
// both land whole and a reader sees the file before or after a store, never
// part of one.

#include <string>

#include "engine/common/farray.h"

namespace keld::engine {

// Unit of the databank file (MUSRXQ of /QDVICE/).
inline constexpr int kXsideDatabankUnit = 52;
// The most entries the databank holds.
inline constexpr int kXsideDatabankEntries = 100;

// The file by the file-open mode JFILEQ, where entries are stored: the
// user's "XSUSER.DAT" in the Windows folder (mode 3 and the host-storage
// mode 4; see engine/xsideformat), the file named by the logical name USRXDB
// (mode 2), or the unit's default file "fort.52" (mode 1).
std::string xsideDatabankPath();
// The file the requests read: the same, except that in modes 3 and 4 a
// user whose copy is missing or empty reads the copy shipped in the module
// folder (qcntrl.moduleFolder).
std::string xsideDatabankReadPath();

// Serves the databank requests JXUSEQ(1..4) of /QPBUND/ for the fin types
// whose identities (ten characters each, compared exactly) are given: copies
// an entry into the fin type's working variables (/QPBUND/, /QGTUBE/), or
// stores the fin type's working variables as a new entry.
//
// An entry is checked when it is copied: its method digits (elements 1-4)
// must be 0-9, the elements that become codes or a count must lie in the
// permitted range of the deck items they stand for, and every other element
// must be at most 1E15 in magnitude; an entry that fails is not copied.
//
// Messages: 570, 571, 590, 591 (fatal) when a requested entry of fin type 1,
// 2, 3 or 4 is not found, a missing or empty file included; 551 (fatal, with
// the fin type, the element and its value) when the entry found holds a
// value out of range; 592 (warning) when an entry of the identity to be
// stored exists already; 572 (fatal) when the file cannot be opened, locked
// or written; 550 (warning) when the file holds more entries than the
// databank can (the rest is ignored) or a store finds the databank full or an
// incomplete last entry (nothing is stored).
void XSUSDB(const FArray<std::string, 4>& identities, int& status);

}  // namespace keld::engine
