// Fuzz target of the full-results report: a listing of any bytes made into
// the report's HTML. The page must be well formed (valid UTF-8 without
// control characters, every tag one of the report's own and closed in order,
// every "&" an entity of the report's) and its pre blocks must give back the
// listing's lines, in order, as the report maps them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/results/fullresults/full_results.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The listing's lines as the report shows them: split at LF, a CR before it
// dropped, each byte as its ISO-8859-1 character, control characters but the
// tab as U+FFFD.
std::vector<std::string> expectedLines(std::string_view listing) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < listing.size()) {
    std::size_t end = listing.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = listing.size();
    std::string_view line = listing.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string text;
    for (const char ch : line) {
      const auto c = static_cast<unsigned char>(ch);
      if ((c < 0x20 && c != '\t') || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
        text += "\xEF\xBF\xBD";
      } else if (c < 0x80) {
        text += static_cast<char>(c);
      } else {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    lines.push_back(text);
    start = last ? listing.size() : end + 1;
  }
  return lines;
}

// Checks the UTF-8 and returns the page's text with its entities decoded,
// checking the tags on the way; the pre blocks' lines go to `lines`.
void checkPage(const std::string& html, std::vector<std::string>& lines) {
  static const std::vector<std::string> tags = {
      "<!DOCTYPE html>", "<html>", "</html>", "<head>", "</head>", "<meta charset=\"utf-8\">",
      "<title>", "</title>", "<body>", "</body>", "<hr>", "<pre>", "</pre>"};
  std::vector<std::string> open;
  bool inPre = false;
  std::string current;
  std::size_t i = 0;
  while (i < html.size()) {
    const auto c = static_cast<unsigned char>(html[i]);
    if (c == '<') {
      std::size_t matched = 0;
      for (const std::string& tag : tags)
        if (html.compare(i, tag.size(), tag) == 0) matched = tag.size();
      require(matched > 0);
      const std::string tag = html.substr(i, matched);
      if (tag == "<pre>") {
        require(!inPre);
        inPre = true;
        current.clear();
      } else if (tag == "</pre>") {
        require(inPre && current.empty());
        inPre = false;
      }
      if (tag.size() > 2 && tag[1] == '/') {
        require(!open.empty() && open.back() == "<" + tag.substr(2));
        open.pop_back();
      } else if (tag == "<html>" || tag == "<head>" || tag == "<title>" || tag == "<body>" ||
                 tag == "<pre>") {
        open.push_back(tag);
      }
      i += matched;
      continue;
    }
    std::string ch;
    if (c == '&') {
      static const std::pair<const char*, const char*> entities[] = {
          {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}};
      bool known = false;
      for (const auto& [entity, text] : entities)
        if (html.compare(i, std::string_view(entity).size(), entity) == 0) {
          ch = text;
          i += std::string_view(entity).size();
          known = true;
          break;
        }
      require(known);
    } else {
      std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 0;
      require(n > 0 && i + n <= html.size());
      for (std::size_t k = 1; k < n; ++k)
        require((static_cast<unsigned char>(html[i + k]) & 0xC0) == 0x80);
      require(c >= 0x20 || c == '\t' || c == '\n');
      ch = html.substr(i, n);
      i += n;
    }
    if (!inPre) continue;
    if (ch == "\n") {
      lines.push_back(current);
      current.clear();
    } else {
      current += ch;
    }
  }
  require(open.empty() && !inPre);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view listing(reinterpret_cast<const char*>(data), size);
  const std::string html = keld::app::fullResultsHtml(listing, "fuzz <&> \"case\".html");
  std::vector<std::string> lines;
  checkPage(html, lines);
  require(lines == expectedLines(listing));
  return 0;
}
