#pragma once
// The printing of the engine's text output files (module PRFILES1 and the
// print-files dialog's printing), over the printer operations it needs.
// Files are printed from disk. Lines end at CR LF, LF or a lone CR, an empty
// line included, and a last line without a line end is printed too. In a
// listing (lineprinter style) the first character of each line is its
// carriage control, obeyed and never printed: "1" starts a page, "0" leaves
// a blank line, "+" prints over the line before. In landscape a listing is
// printed 64 lines a page at a fixed pitch, and a line that would pass the
// page's bottom starts the next page.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/util/printer_device.h"

namespace keld::app {

// Lines per listing page in landscape, and characters a listing line must fit.
inline constexpr int kListingLinesPerPage = 64;
inline constexpr int kListingColumns = 120;

// The printable area is wider than high.
bool isLandscape(const PrinterDevice& printer);

// The listing's printer font: "Courier New" when the printer has it (8
// points in landscape, 7.5 otherwise), else a face of the printer's own.
void sb_SetListingFont(PrinterDevice& printer);
// In landscape, shrinks the font from the line pitch (in points, at the
// printer's resolution) down until 120 characters fit the printable width
// and a line of the font fits the pitch, 7 points are reached, or the
// printer keeps the size it had.
void sb_FitLandscapeFont(PrinterDevice& printer);

// Prints a listing.
void sb_PrintListingFile(PrinterDevice& printer, const std::string& path);
// The listing print of a text. The font choice, the fitting and the end of
// the document are the callers'.
void printListingText(PrinterDevice& printer, std::string_view text);
// The plain print's lines of a text, each printed as a line of text.
void printPlainText(PrinterDevice& printer, std::string_view text);
// Prints every line as text in the viewer font (gsViewerFontName).
void sb_PrintPlainFile(PrinterDevice& printer, const std::string& path);
// Seven empty lines, then every line after ten blanks, then the end of the
// document; a printing failure ends the document too. Always true.
bool fn_ReadAndPrintFile(PrinterDevice& printer, std::string_view text);

// The print-files dialog's files: Brief Output, Line Printer, 80 Column,
// Physical Property, Error / Message Log.
enum PrintFile : int { kBriefOutput, kLinePrinter, kColumn80, kPhysicalProperty, kErrorLog };
// The extension of each, in the order above.
std::array<std::string, 5> printFileExtensions();
// Which of the case's files can be ticked: existing ones, and a physical
// property file only when it is not empty.
std::array<bool, 5> printableFiles(const std::string& stem);
// Prints the ticked files of the case, each a document of its own; a listing
// file's first "1" starts a page. The printer's font is restored at the end.
// beforeDocument, when given, is told each file before its document starts
// (so that each can go to a file of its own).
void printOutputFiles(PrinterDevice& printer, const std::string& stem,
                      const std::array<bool, 5>& ticked,
                      const std::function<void(int file)>& beforeDocument = {});

}  // namespace keld::app
