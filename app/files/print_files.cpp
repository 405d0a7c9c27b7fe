#include "app/files/print_files.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "app/shell/shell_state.h"
#include "app/util/main_window_services.h"
#include "platform/atomic_file.h"

namespace keld::app {

namespace {

// A printer call whose failure the printing passes over.
template <class F> void tryPrinter(F&& f) {
  try {
    f();
  } catch (const std::exception&) {
  }
}
template <class T, class F> T readPrinter(F&& f, T fallback) {
  try {
    return f();
  } catch (const std::exception&) {
    return fallback;
  }
}

// The largest output file printed.
constexpr std::size_t kMaxPrintBytes = 256u * 1024u * 1024u;

std::optional<std::string> fileText(const std::string& path) {
  return platform::readWholeFile(path, kMaxPrintBytes);
}

// Walks the text line by line. A line ends at CR LF, LF or a lone CR; a last
// line without a line end is a line too. onLine(line, afterLineEnd) gets
// whether the line starts directly after a line end (or, for the first,
// what the caller's flag says).
template <class F> void forEachLine(std::string_view text, bool& lineEnd, F&& onLine) {
  std::size_t start = 0;
  const std::size_t n = text.size();
  while (start < n) {
    std::size_t end = start;
    while (end < n && text[end] != '\r' && text[end] != '\n') ++end;
    onLine(text.substr(start, end - start), lineEnd);
    if (end >= n) {
      lineEnd = false;
      return;
    }
    lineEnd = true;
    start = end + (text[end] == '\r' && end + 1 < n && text[end + 1] == '\n' ? 2 : 1);
  }
}

struct SavedFont {
  std::string name;
  float size = 0;
  bool known = false;
};
SavedFont saveFont(PrinterDevice& p) {
  SavedFont f;
  try {
    f.name = p.FontName();
    f.size = p.FontSize();
    f.known = true;
  } catch (const std::exception&) {
  }
  return f;
}
void restoreFont(PrinterDevice& p, const SavedFont& f) {
  if (!f.known) return;
  tryPrinter([&] { p.FontName(f.name); });
  tryPrinter([&] { p.FontSize(f.size); });
}

// Ends the document and puts the orientation setting back as it was.
void endDocument(PrinterDevice& p) {
  const int orientation = readPrinter<int>([&] { return p.Orientation(); }, 0);
  tryPrinter([&] { p.EndDoc(); });
  if (orientation != 0) tryPrinter([&] { p.Orientation(orientation); });
}

// The listing's page layout for one print.
struct ListingPage {
  bool landscape = false;
  int height = 0;
  int step = 0;
  int y = 0;
};
ListingPage listingPage(PrinterDevice& p) {
  ListingPage page;
  page.landscape = readPrinter<bool>([&] { return isLandscape(p); }, false);
  page.height = readPrinter<int>([&] { return p.ScaleHeight(); }, 0);
  page.step = page.height / kListingLinesPerPage;
  return page;
}

// The listing print: the first character of every line is its carriage
// control, obeyed and never printed: "1" starts a page, "0" leaves a blank
// line first, "+" prints over the line before; any other character (a
// blank) prints the line on the next line. In landscape (fixed) lines are
// drawn at the pitch, else printed as text (where "+" cannot go back and
// takes the next line).
void printListingText(PrinterDevice& p, std::string_view text, ListingPage& page, bool fixed) {
  bool lineEnd = false;
  bool printed = false;  // a line on the page, which "+" can print over
  forEachLine(text, lineEnd, [&](std::string_view line, bool) {
    const char control = line.empty() ? ' ' : line.front();
    if (control == '1' || control == '0' || control == '+') line.remove_prefix(1);
    const bool atPitch = fixed && page.landscape;
    const auto nextLine = [&] {
      if (page.y > 0 && page.y + page.step > page.height) {
        tryPrinter([&] { p.NewPage(); });
        page.y = 0;
      }
    };
    if (control == '1') {
      tryPrinter([&] { p.NewPage(); });
      page.y = 0;
      printed = false;
    } else if (control == '0') {
      if (atPitch) {
        nextLine();
        page.y += page.step;
      } else {
        tryPrinter([&] { p.Print(""); });
      }
    } else if (control == '+' && atPitch && printed) {
      page.y -= page.step;
    }
    const std::string s(line);
    if (atPitch) {
      nextLine();
      if (!s.empty()) tryPrinter([&] { p.DrawText(0, page.y, s); });
      page.y += page.step;
    } else {
      tryPrinter([&] { p.Print(s); });
    }
    printed = true;
  });
}

void prepareListing(PrinterDevice& p) {
  sb_SetListingFont(p);
  if (readPrinter<bool>([&] { return isLandscape(p); }, false)) sb_FitLandscapeFont(p);
}

void busy(bool on) { MainForm().BusyPointer(on); }

}  // namespace

void printListingText(PrinterDevice& p, std::string_view text) {
  ListingPage page = listingPage(p);
  printListingText(p, text, page, true);
}

void printPlainText(PrinterDevice& p, std::string_view text) {
  bool lineEnd = false;
  forEachLine(text, lineEnd,
              [&](std::string_view line, bool) { tryPrinter([&] { p.Print(std::string(line)); }); });
}

bool isLandscape(const PrinterDevice& printer) {
  return printer.ScaleWidth() > printer.ScaleHeight();
}

void sb_SetListingFont(PrinterDevice& p) {
  const bool landscape = readPrinter<bool>([&] { return isLandscape(p); }, false);
  const int count = readPrinter<int>([&] { return p.FontCount(); }, 0);
  for (int i = 0; i < count; ++i) {
    const std::string name = readPrinter<std::string>([&] { return p.Fonts(i); }, "");
    if (name.find("Courier New") != std::string::npos) {
      tryPrinter([&] { p.FontName("Courier New"); });
      tryPrinter([&] { p.FontSize(landscape ? 8.0f : 7.5f); });
      break;
    }
  }
  const std::string current = readPrinter<std::string>([&] { return p.FontName(); }, "");
  if (current == "Courier New") return;
  if (current.find("Roman 10cpi") != std::string::npos) {
    for (int i = 0; i < count; ++i)
      if (readPrinter<std::string>([&] { return p.Fonts(i); }, "").find("Roman 17cpi") !=
          std::string::npos)
        tryPrinter([&] { p.FontName("Roman 9cpi"); });
    if (landscape) tryPrinter([&] { p.FontName("Roman 17cpi"); });
  } else if (current.find("Roman") != std::string::npos) {
    tryPrinter([&] { p.FontName("Times New Roman"); });
    tryPrinter([&] { p.FontSize(7.5f); });
    if (landscape) tryPrinter([&] { p.FontSize(9.0f); });
  } else {
    tryPrinter([&] { p.FontSize(7.5f); });
    if (landscape) tryPrinter([&] { p.FontSize(9.0f); });
  }
}

void sb_FitLandscapeFont(PrinterDevice& p) {
  if (!readPrinter<bool>([&] { return isLandscape(p); }, false)) return;
  const int step = readPrinter<int>([&] { return p.ScaleHeight(); }, 0) / kListingLinesPerPage;
  const int width = readPrinter<int>([&] { return p.ScaleWidth(); }, 0);
  const int resolution = readPrinter<int>([&] { return p.Resolution(); }, 0);
  // The fit starts at the line step in points: the step is in the printer's
  // dots, so it is converted at the printer's resolution (a step taken as
  // screen pixels gives a font far taller than the step on a 600-dpi page).
  const float start = resolution > 0 ? static_cast<float>(step) * 72.0f / static_cast<float>(resolution)
                                      : static_cast<float>(step) * 3.0f / 4.0f;
  tryPrinter([&] { p.FontSize(start); });
  for (;;) {
    // The font fits when 120 characters fit the width and a line of it the
    // line step, so that no line reaches into the next.
    const int average = readPrinter<int>([&] { return p.AverageCharWidth(); }, 0);
    const int height = readPrinter<int>([&] { return p.TextHeight(); }, 0);
    if (static_cast<long long>(kListingColumns) * average <= width && height <= step) return;
    const float before = readPrinter<float>([&] { return p.FontSize(); }, 0.0f);
    tryPrinter([&] { p.FontSize(0.9f * before); });
    const float after = readPrinter<float>([&] { return p.FontSize(); }, 0.0f);
    if (!(after > 7.0f)) return;
    // A printer that keeps its size would never let the loop end.
    if (!(after < before)) return;
  }
}

void sb_PrintListingFile(PrinterDevice& p, const std::string& path) {
  busy(true);
  const SavedFont font = saveFont(p);
  ListingPage page = listingPage(p);
  prepareListing(p);
  if (const auto text = fileText(path)) printListingText(p, *text, page, true);
  endDocument(p);
  restoreFont(p, font);
  busy(false);
}

void sb_PrintPlainFile(PrinterDevice& p, const std::string& path) {
  busy(true);
  const SavedFont font = saveFont(p);
  tryPrinter([&] { p.FontName(gsViewerFontName); });
  if (const auto text = fileText(path)) printPlainText(p, *text);
  endDocument(p);
  if (font.known) tryPrinter([&] { p.FontName(font.name); });
  busy(false);
}

bool fn_ReadAndPrintFile(PrinterDevice& p, std::string_view text) {
  try {
    for (int i = 0; i < 7; ++i)
      p.Print("");
    bool lineEnd = false;
    forEachLine(text, lineEnd, [&](std::string_view line, bool) {
      p.Print("          " + std::string(line));
    });
  } catch (const std::exception&) {
    // The rest of the file is not printed; the document is still ended, so
    // that it does not stay open on the printer.
  }
  endDocument(p);
  return true;
}

std::array<std::string, 5> printFileExtensions() {
  return {gsBriefExt, gsLinePrinterExt, gsColumn80Ext, gsPropOutExt, gsErrorExt};
}

std::array<bool, 5> printableFiles(const std::string& stem) {
  std::array<bool, 5> on{};
  const auto extensions = printFileExtensions();
  for (int i = 0; i < 5; ++i) {
    std::error_code ec;
    const std::string path = stem + extensions[i];
    on[i] = !stem.empty() && std::filesystem::is_regular_file(path, ec);
    if (on[i] && i == kPhysicalProperty) on[i] = std::filesystem::file_size(path, ec) > 0 && !ec;
  }
  return on;
}

void printOutputFiles(PrinterDevice& p, const std::string& stem,
                      const std::array<bool, 5>& ticked,
                      const std::function<void(int file)>& beforeDocument) {
  const auto starting = [&](int file) {
    if (beforeDocument) beforeDocument(file);
  };
  const auto extensions = printFileExtensions();
  const SavedFont font = saveFont(p);
  busy(true);
  const auto plain = [&](int file) {
    if (!ticked[file]) return;
    const auto text = fileText(stem + extensions[file]);
    if (!text) return;
    starting(file);
    sb_SetListingFont(p);
    fn_ReadAndPrintFile(p, *text);
  };
  plain(kBriefOutput);
  if (ticked[kLinePrinter]) {
    starting(kLinePrinter);
    ListingPage page = listingPage(p);
    prepareListing(p);
    if (const auto text = fileText(stem + extensions[kLinePrinter]))
      printListingText(p, *text, page, true);
    tryPrinter([&] { p.NewPage(); });
    endDocument(p);
  }
  plain(kColumn80);
  if (ticked[kPhysicalProperty]) {
    starting(kPhysicalProperty);
    ListingPage page = listingPage(p);
    if (const auto text = fileText(stem + extensions[kPhysicalProperty]))
      printListingText(p, *text, page, false);
    endDocument(p);
  }
  plain(kErrorLog);
  restoreFont(p, font);
  busy(false);
}

}  // namespace keld::app
