#include "app/propoutput/forms/sheet_print.h"

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "app/controls/printer.h"
#include "app/controls/spreadsheet.h"

namespace keld::app::propoutput {

std::vector<std::string> printCodeLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == 'n') {
      lines.emplace_back();
      ++i;
    } else if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      lines.back() += '/';
      ++i;
    } else {
      lines.back() += text[i];
    }
  }
  // A closing "/n" ends the last line rather than starting an empty one.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

namespace {

std::vector<std::string> cellLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') lines.emplace_back();
    else if (c != '\r') lines.back() += c;
  }
  return lines;
}

// The text cut at the column's edge, as the sheet shows it: whole
// characters dropped from the end until it fits.
std::string fitted(controls::Printer& printer, std::string text, int width) {
  while (!text.empty() && printer.TextWidth(text) > width) {
    std::size_t last = text.size() - 1;  // the last character's first byte
    while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
    text.resize(last);
  }
  return text;
}

}  // namespace

void printSheet(const controls::Spreadsheet& sheet, const SheetPrint& layout,
                controls::Printer& printer) {
  printer.FontName("Arial");
  printer.FontSize(9);
  const double perTwip = printer.Resolution() / 1440.0;
  // The margins are measured from the paper's edge; drawing starts at the
  // printable area, which the printer may set in from it.
  const QPageLayout page = printer.qprinter().pageLayout();
  const QRect paper = page.fullRectPixels(printer.Resolution());
  const QRect area = page.paintRectPixels(printer.Resolution());
  const int left =
      std::max(0, int(std::lround(layout.marginLeft * perTwip)) - (area.left() - paper.left()));
  const int top =
      std::max(0, int(std::lround(layout.marginTop * perTwip)) - (area.top() - paper.top()));
  const int line = printer.TextHeight();
  const std::vector<std::string> header = printCodeLines(layout.header);
  const std::vector<std::string> footer = printCodeLines(layout.footer);
  const int bottom = printer.ScaleHeight() - top - int(footer.size() + 1) * line;

  // Column places from the sheet's widths in twips.
  std::vector<int> x(std::size_t(sheet.MaxCols()) + 2, left);
  for (int c = 1; c <= sheet.MaxCols(); ++c) {
    const double twips = sheet.UnitType == 2 ? sheet.ColWidth(c) : sheet.ColWidth(c) * 120.0;
    x[std::size_t(c) + 1] = x[std::size_t(c)] + int(std::lround(std::max(twips, 0.0) * perTwip));
  }

  // A little room between a cell's text and the next column.
  const int gap = int(std::lround(60 * perTwip));
  int y = 0;
  auto startPage = [&] {
    y = top;
    for (const std::string& h : header) {
      printer.DrawText(left, y, h);
      y += line;
    }
    y += line;
    int fy = printer.ScaleHeight() - top - int(footer.size()) * line;
    for (const std::string& f : footer) {
      printer.DrawText(left, fy, f);
      fy += line;
    }
  };
  startPage();
  for (int r = 1; r <= sheet.MaxRows(); ++r) {
    std::size_t height = 1;
    for (int c = 1; c <= sheet.MaxCols(); ++c)
      height = std::max(height, cellLines(sheet.GetText(c, r)).size());
    const int rowHeight = int(height) * line;
    if (y + rowHeight > bottom && y > top + int(header.size() + 1) * line) {
      printer.NewPage();
      startPage();
    }
    for (int c = 1; c <= sheet.MaxCols(); ++c) {
      int ly = y;
      const int room = x[std::size_t(c) + 1] - x[std::size_t(c)] - gap;
      for (const std::string& l : cellLines(sheet.GetText(c, r))) {
        printer.DrawText(x[std::size_t(c)], ly, fitted(printer, l, room));
        ly += line;
      }
    }
    y += rowHeight;
  }
  printer.EndDoc();
}

}  // namespace keld::app::propoutput
