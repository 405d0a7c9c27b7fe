#include "platform/xml_form_lines.h"

namespace keld::platform {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The first character of the text that is none of `blanks`, after a UTF-8
// byte-order mark.
std::size_t firstMark(std::string_view text, std::string_view blanks) {
  const std::size_t from =
      text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
  return text.find_first_not_of(blanks, from);
}

}  // namespace

bool beginsAsMarkup(std::string_view text) {
  const std::size_t at = firstMark(text, " \t\r\n");
  return at != std::string_view::npos && text[at] == '<';
}

bool isXmlFormMarkupLine(std::string_view line) {
  const std::size_t at = firstMark(line, " \t");
  if (at == std::string_view::npos) return false;
  return line[at] == '<' || line.substr(0, 3) == "]]>";
}

}  // namespace keld::platform
