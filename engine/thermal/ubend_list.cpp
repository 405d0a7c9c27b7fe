#include "engine/thermal/ubend_list.h"

#include <cstddef>
#include <string_view>

namespace keld::engine {

namespace {

constexpr std::size_t kRecordLength = 150;
constexpr std::size_t kScanEnd = 120;  // column that no field may open at
constexpr std::size_t kFieldWidth = 5;
constexpr int kTooManyNumbers = 3071;
constexpr int kNotAChain = 3072;

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The integer of a field's first five characters: an optional '+' and
// digits, with blanks only before and after them. Nothing for any other text.
std::optional<int> fieldValue(std::string_view field) {
  field = field.substr(0, kFieldWidth);
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  field = field.substr(first, field.find_last_not_of(' ') - first + 1);
  if (field.front() == '+') field.remove_prefix(1);
  if (field.empty()) return std::nullopt;
  int value = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = 10 * value + (c - '0');
  }
  return value;
}

}  // namespace

UbendListRead readUbendList(const std::function<std::optional<std::string>()>& nextRecord,
                            std::span<int> list) {
  UbendListRead read;
  std::string text;
  for (std::optional<std::string> record = nextRecord(); record; record = nextRecord()) {
    ++read.record;
    text.assign(*record, 0, std::min(record->size(), kRecordLength));
    text.resize(kRecordLength, ' ');
    bool numberRead = false;
    std::size_t fieldStart = std::string::npos;
    bool scanEnded = false;
    // Positions p = 0..149 are columns 1..150.
    for (std::size_t p = 0; p < kRecordLength; ++p) {
      const char c = text[p];
      const bool separator = c == '-' || (numberRead && p > 0 && text[p - 1] == ' ');
      if (!separator) {
        if (fieldStart == std::string::npos) fieldStart = p;
        continue;
      }
      // A field of blanks only (after a dash that ends the chain, or before
      // a leading dash) holds no number.
      const std::string_view field =
          fieldStart == std::string::npos
              ? std::string_view()
              : std::string_view(text).substr(fieldStart, p - fieldStart);
      fieldStart = std::string::npos;
      if (!blank(field)) {
        const std::optional<int> value = fieldValue(field);
        if (!value) {
          read.message = kNotAChain;
          return read;
        }
        if (static_cast<std::size_t>(read.count) >= list.size()) {
          read.message = kTooManyNumbers;
          return read;
        }
        list[static_cast<std::size_t>(read.count++)] = *value;
        numberRead = true;
      }
      // A separator is skipped: anything but a dash or a blank there is lost.
      if (c != '-' && c != ' ') {
        read.message = kNotAChain;
        return read;
      }
      // The column after this separator is p + 2.
      if (p + 2 >= kScanEnd) {
        scanEnded = true;
        if (!blank(std::string_view(text).substr(p + 1))) read.message = kNotAChain;
        break;
      }
    }
    if (read.message != 0) return read;
    // A field still open at the end of the record has no end: its number, or
    // the text of a record without a chain, would be lost.
    if (!scanEnded && fieldStart != std::string::npos &&
        !blank(std::string_view(text).substr(fieldStart))) {
      read.message = kNotAChain;
      return read;
    }
  }
  return read;
}

}  // namespace keld::engine
