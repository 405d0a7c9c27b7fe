#pragma once
// Case file names and the main window's caption (module FILEMGMT): a case
// path split into folder, base name and stem, the tests whether a file or the
// case's results file exists, and the caption built from the case name and
// the two headings of record 2. The folder separator is "/"; positions within
// a path are 1-based, 16-bit.

#include <cstdint>
#include <string>

namespace keld::app {

extern std::string gsCaseFolder;   // up to and including the last "/"; also gsCaseDir
extern std::string gsCaseName;     // the file name without its last extension
extern std::string gsCaseStem;     // gsCaseFolder & gsCaseName; also gsCaseBasePath
extern std::string gsResultsFile;  // gsCaseStem & the results extension
// Empties the four names above (gsCasePath is reset with the program state).
void resetCaseNames();

// Position of the last "/" (0 when none); sFolder receives the path up to and
// including it (empty when none).
std::int16_t fn_iFolderPart(const std::string& sPath, std::string& sFolder);
// sName receives the file name before its last dot (the whole name when it
// has no dot); returns the length before the dot, 0 without a dot or when
// the dot comes first.
std::int16_t fn_iBaseName(const std::string& sPath, std::string& sName);
// Folder & base name when the path has both a folder and an extension, else "".
std::string fn_sPathStem(const std::string& sPath);
// Sets gsCaseName, then gsCaseFolder, then gsCaseStem; false at the first part
// missing, leaving the names already written.
bool fn_bSplitFileName(const std::string& sPath);
// True for a regular file that opens for reading.
bool fn_bFileExists(const std::string& sPath);
// Rebuilds gsResultsFile; true when it names a file longer than 0 bytes.
bool fn_bOutputFileExists();
// The results extension, "." & program prefix & "F".
std::string resultsExtension();
// The name of a printed document or sheet of the case that says what it
// holds: the case name, a blank and `what` ("glycol_cooler stream
// properties"); `what` alone without a case.
std::string caseDocumentName(const std::string& what);

// The caption for a case: sName's file (or, when sPath is exactly " ", the
// file title fileTitle) with the input extension, two blanks, the headings in
// parentheses, the title and the maker.
std::string mainCaptionText(const std::string& sName, const std::string& sPath,
                            const std::string& fileTitle, const std::string& heading1,
                            const std::string& heading2);
// Sets the main window's caption from the case name and record 2, items 1 and 2.
void sb_SetMainCaption(std::string sName, std::string sPath);

}  // namespace keld::app
