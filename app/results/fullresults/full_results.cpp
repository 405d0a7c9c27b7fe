/*
 * Turns a line-printer listing into an HTML page in the work folder. writeFullResults drives it:
 * it reads the listing, derives the page's path from the listing's name, has fullResultsHtml build
 * the page in memory and writes it in one go. The caller gets the path back, or nothing together
 * with a message in error.
 */
#include "app/results/fullresults/full_results.h"

#include "platform/atomic_file.h"

namespace keld::app {

namespace {

// Writes one to three UTF-8 bytes, enough for code points up to 0xFFFF; the largest passed here is
// 0xFFFD. For example 0xE9 becomes C3 A9.
void appendCodePoint(std::string& out, unsigned c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One byte of the listing (ISO-8859-1) as page text.
void appendEscaped(std::string& out, unsigned char c) {
  switch (c) {
    case '&': out += "&amp;"; return;
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    case '"': out += "&quot;"; return;
    default: break;
  }
  // Control characters other than the tab become the replacement character, as they have no place
  // in page text. For the rest the ISO-8859-1 byte value is also the code point.
  if ((c < 0x20 && c != '\t') || c == 0x7F || (c >= 0x80 && c < 0xA0))
    appendCodePoint(out, 0xFFFD);
  else
    appendCodePoint(out, c);
}

}  // namespace

std::string fullResultsHtml(std::string_view listing, const std::string& title) {
  std::string out;
  // An eighth more leaves room for escapes and two-byte characters; a listing that needs more only
  // costs a reallocation.
  out.reserve(listing.size() + listing.size() / 8 + 256);
  out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
  for (const char c : title)
    appendEscaped(out, static_cast<unsigned char>(c));
  out += "</title>\n</head>\n<body>\n";
  bool open = false;
  std::size_t start = 0;
  while (start < listing.size()) {
    std::size_t end = listing.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = listing.size();
    std::string_view line = listing.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A '1' in the first column is the printer's sign for a new page, so it starts a new block;
    // the first line opens one whatever it holds. "1A", " B", "1C" give two blocks, the first with
    // two lines. The '1' itself stays in the text.
    if (!open || (!line.empty() && line.front() == '1')) {
      if (open) out += "</pre>\n";
      out += "<hr>\n<pre>";
      open = true;
    }
    for (const char c : line)
      appendEscaped(out, static_cast<unsigned char>(c));
    out += '\n';
    // A line end at the very end of the listing adds no empty line, as start then equals the size
    // and the loop stops.
    start = last ? listing.size() : end + 1;
  }
  if (open) out += "</pre>\n";
  out += "</body>\n</html>\n";
  return out;
}

// "/cases/demo.lst" with work folder "/work" gives "/work/demo.html". Only the last extension
// goes, and a name whose sole dot comes first is kept whole. Listings of the same name from
// different folders share one page path.
std::string fullResultsPath(const std::string& listingPath, const std::string& workFolder) {
  std::string name = listingPath.substr(listingPath.rfind('/') + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  std::string folder = workFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + name + ".html";
}

namespace {
// The largest line-printer output turned into a page: the printing limit of
// output files (a run of many cases with every table writes some
// megabytes).
constexpr std::size_t kMaxListingBytes = 256u * 1024u * 1024u;
}  // namespace

std::optional<std::string> writeFullResults(const std::string& listingPath,
                                            const std::string& workFolder, std::string& error) {
  error.clear();
  if (listingPath.empty()) {
    error = "No line-printer output was named.";
    return std::nullopt;
  }
  std::string reason;
  const std::optional<std::string> listing =
      platform::readWholeFile(listingPath, kMaxListingBytes, &reason);
  if (!listing) {
    error = "The line-printer output " + listingPath + " cannot be read: " + reason;
    return std::nullopt;
  }
  const std::string path = fullResultsPath(listingPath, workFolder);
  const std::string title = path.substr(path.rfind('/') + 1);
  // The write returns a value only when it fails, and that value is the reason.
  if (const auto failure = platform::writeFileAtomically(path, fullResultsHtml(*listing, title))) {
    error = "The report " + path + " cannot be written: " + *failure;
    return std::nullopt;
  }
  return path;
}

}  // namespace keld::app
