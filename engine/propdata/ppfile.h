#pragma once
// The files of the property package: the property results file PROPFI (unit
// 31), the scratch pad PROPAD (32), the stream and component user databanks
// read (SBANKI 33, CBANKI 34) and written (SBANKO 35, CBANKO 36), and the
// external databank (units 37 and 38, reached through the external-databank
// interface, which reports none). PPFILE also sets the package link words of
// the file record (engine/common/propcalc_blocks.h).
//
// Names by the path rule (open mode 3 and above), from the run's arguments:
// the results file is the input path with its last character replaced by
// "P"; the databank inputs are the paths the caller gave (a blank path opens
// nothing); the scratch pad and the two databank outputs are PROPAD, SBANKO
// and CBANKO followed by the three characters before the input path's last
// character (".KD" for "CASE.KDI"). These three are made in a folder of the
// run's own inside the work folder (owner-only, made afresh, never through a
// link), so that runs at the same time never share them. Closing them deletes
// the scratch pad (its contents are in the errors-and-warnings file by then),
// moves each databank output that received entries to its name in the work
// folder, where the program merges it into the user databanks, and removes
// the run's folder.
//
// A file that cannot be opened or read is reported as error P30, naming the
// file and the reason; the file layer's record of the failure is taken, since
// the package reports it itself.

#include <span>
#include <string>
#include <string_view>

#include "engine/propdata/ppmsgw.h"
#include "platform/fileio.h"

namespace keld::engine {

// action 1 open, -1 close. which: 0 all files, 1 to 6 one file (PROPFI ..
// CBANKO), 7 the external databank only, 10 the four databank files. mode: 0
// close, 1 open without a name, 2 open by the six-letter name, 3 (and above)
// by the path rule; a close uses mode 0 whatever is passed. option: the PPDS
// option word (the engine's JPPDSQ).
void PPFILE(int action, int which, int mode, int option);

// Points the run control's PPFILE seam at PPFILE.
void installPropertyFileSeams();

// The folder made for this run's scratch files, or "" when there is none.
std::string propertyRunFolder();

// The six-letter name of the package file on a unit ("BANK37" and so on for
// the further bank units).
std::string propertyFileName(int unit);

// Writes error P30 (a property file that could not be used) on the message
// units of the control record and counts it: file is the six-letter name,
// action "OPENED", "READ" or "KEPT".
void writePropertyFileError(std::span<int> control, std::string_view file, std::string_view action,
                            const platform::IoFailure& failure, MessageCounts& counts);

}  // namespace keld::engine
