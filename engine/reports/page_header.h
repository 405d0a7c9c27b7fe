#pragma once
// The page header of the lineprinter output and the run title box of the
// 80-column output.
//
// WRTHDR is the one keeper of the lineprinter page number, line count and page
// section (runState.pageNumber, pageLines, pageSection, pageStage). Every
// routine that writes to the lineprinter output calls it before each block of
// lines with the number of lines it is about to write and their section; it
// starts a new page when the section or the stage (runState.reportPhase: 3
// input phase, 4 calculations and output) changes, when the page is full or
// when the caller asks for one. A page begins with a line holding only "1",
// the seven header lines and, for sections 2 to 18, the section title.

#include <string>

namespace keld::engine {

// Sections of the lineprinter pages that callers name: 1 no title, 2 the
// monitor form, 3 formatted input data ... 16 final tables, 17 fatal error
// messages, 18 warning messages.
inline constexpr int kPageSections = 18;

// Page service: `lines` the number of lines the caller writes next, `section`
// 0 to continue in the current section or 1 to 18 (any other value is taken
// as 1), `newPage` above 0 forces a new page. Writes and counts only when
// MWOUTQ is 2 or more and INOUTQ is 2.
void WRTHDR(int lines, int section, int newPage);

// Run title box on the 80-column output MVDUSQ, when MWOUTQ is not 2 and
// INOUTQ is 2: thirteen statements, fourteen lines, no page eject.
void WRTTTL();

// Page-fit rule: the new-page flag (1 or 0) that a page routine passes to
// WRTHDR before a table of `lines` lines (headings and rows). With R the lines
// left and H half the page, a table breaks to a new page when it does not fit
// in R; when at least H lines are left, a table of MLNMXQ - 6 lines or more
// starts on the current page and runs on over later pages.
int pageFitFlag(int lines);

// The 110-character option lists of header lines 6 and 7: items joined by a
// comma, left-aligned and blank-padded.
std::string tubesideOptionList();
std::string xsideOptionList();

}  // namespace keld::engine
