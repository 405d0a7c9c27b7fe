#pragma once
// Fixed-length text fields of the engine: a field always holds exactly its
// declared number of characters, blank-padded on the right; longer texts are cut.

#include <string>
#include <string_view>

namespace keld::engine {

// The text blank-padded or cut to exactly `width` characters.
inline std::string fixedText(std::string_view text, std::size_t width) {
  const std::string_view kept = text.substr(0, width);
  // One storage of the field's width: the text, then its blanks.
  std::string out;
  out.reserve(width);
  out.append(kept);
  out.append(width - kept.size(), ' ');
  return out;
}

// Stores `text` into the field, keeping the field's own width.
inline void setField(std::string& field, std::string_view text) {
  const std::size_t width = field.size();
  field.assign(text.substr(0, width));
  field.resize(width, ' ');
}

// A blank field of the given width.
inline std::string blankText(std::size_t width) { return std::string(width, ' '); }

// The text without its trailing blanks.
inline std::string_view trimRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// The text without its leading and trailing blanks.
inline std::string_view trimBoth(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return trimRight(text.substr(begin));
}

}  // namespace keld::engine
