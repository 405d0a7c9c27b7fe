#pragma once
// Prints a spreadsheet's cells as a table: the header lines at the top
// margin, the rows below them (a new page when the next row would pass the
// bottom margin, the header again on top), the footer lines at the bottom
// of each page. In the header and footer "/n" starts a new line and "//"
// prints one "/"; any other character prints as it is.

#include <string>
#include <vector>

namespace keld::app::controls {
class Printer;
class Spreadsheet;
}  // namespace keld::app::controls

namespace keld::app::propoutput {

struct SheetPrint {
  std::string header, footer;
  int marginLeft = 0, marginTop = 0;  // twips
};

// The lines a header or footer text prints as.
std::vector<std::string> printCodeLines(const std::string& text);

void printSheet(const controls::Spreadsheet& sheet, const SheetPrint& layout,
                controls::Printer& printer);

}  // namespace keld::app::propoutput
