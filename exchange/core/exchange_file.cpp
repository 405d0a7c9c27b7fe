#include "exchange/core/exchange_file.h"

#include <charconv>

#include "exchange/core/currency_table.h"
#include "platform/utf.h"

namespace keld::exchange {

namespace {

// Windows-1252 code points of 0x80 to 0x9F (the five unassigned bytes keep
// their C1 value).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Reads the fields of the file one after the other.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ >= text_.size(); }

  // The next field; nothing at the end of the text (or inside a quoted
  // field that the text ends before closing).
  std::optional<std::string> next() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    if (pos_ >= text_.size()) return std::nullopt;
    std::string field;
    if (text_[pos_] == '"') {
      const size_t close = text_.find('"', pos_ + 1);
      if (close == std::string_view::npos) {
        openQuote_ = pos_;
        pos_ = text_.size();
        return std::nullopt;
      }
      field.assign(text_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
    } else {
      const size_t start = pos_;
      while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
      field.assign(text_.substr(start, pos_ - start));
      while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
    }
    skipDelimiter();
    return field;
  }

  // The line (from 1) of a quoted field that the text ends before closing;
  // 0 when there is none.
  size_t openQuoteLine() const {
    if (openQuote_ == std::string_view::npos) return 0;
    size_t line = 1;
    for (size_t i = 0; i < openQuote_; ++i) {
      if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n')))
        ++line;
    }
    return line;
  }

  // Whether anything but blanks and line ends is left.
  bool onlyBlanksLeft() const {
    for (size_t i = pos_; i < text_.size(); ++i) {
      const char c = text_[i];
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
  }

 private:
  void skipDelimiter() {
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == ',') {
      ++pos_;
    } else if (text_[pos_] == '\r') {
      ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    } else if (text_[pos_] == '\n') {
      ++pos_;
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  size_t openQuote_ = std::string_view::npos;
};

// The damage of a file that ends before its announced rows.
std::string endedEarly(const FieldReader& reader, long long read, long long announced) {
  if (const size_t line = reader.openQuoteLine()) {
    return "the quoted text that starts in line " + std::to_string(line) + " is not closed";
  }
  return "it ends after " + std::to_string(read) + " of the " + std::to_string(announced) +
         (announced == 1 ? " currency" : " currencies") + " it announces";
}

// The count of line 1: a whole number, with a sign; nothing when the field
// is not one. Values beyond 16 bits are kept as they are (capped later).
std::optional<long long> parseCount(std::string_view field) {
  size_t i = 0;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  if (i == field.size()) return std::nullopt;
  long long value = 0;
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return std::nullopt;
    if (value < 1000000) value = value * 10 + (field[i] - '0');
  }
  return negative ? -value : value;
}

void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  out += text;
  out += '"';
}

}  // namespace

CurrencyEntry defaultCurrency() { return {"U.K.", "Pounds", "GBP", 1.0f}; }

std::string decodeFileText(std::string_view bytes) {
  if (platform::utf8ToUtf16(bytes)) return std::string(bytes);
  std::u16string wide;
  wide.reserve(bytes.size());
  for (unsigned char c : bytes) wide += (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : char16_t(c);
  return platform::utf16ToUtf8(wide);
}

CurrencyFile parseCurrencyFile(std::string_view bytes) {
  CurrencyFile file;
  const std::string text = decodeFileText(bytes);
  FieldReader reader(text);
  const std::optional<std::string> countField = reader.next();
  const std::optional<long long> announced = countField ? parseCount(*countField) : std::nullopt;
  if (!announced) {
    // Only a missing file gives the default row: a file that is there but
    // holds no count is reported, and its table stays empty.
    file.damage = bytes.empty() ? "it is empty" : "its first line holds no currency count";
    return file;
  }
  // The count is a 16-bit number: rows beyond 32767 count as rows after it.
  if (*announced > 32767) file.damage = "its currency count is beyond 32767";
  if (*announced < 0) file.damage = "its currency count is negative";
  const std::optional<std::string> sourceMark = reader.next();
  const std::optional<std::string> source = sourceMark ? reader.next() : std::nullopt;
  if (!source) {
    file.truncated = *announced > 0;
    if (file.truncated && file.damage.empty()) file.damage = endedEarly(reader, 0, *announced);
    return file;
  }
  file.source = *source;
  const long long rows = *announced < 32767 ? *announced : 32767;
  for (long long i = 0; i < rows; ++i) {
    std::optional<std::string> fields[4];
    for (auto& f : fields) f = reader.next();
    if (!fields[3]) {  // the file ends inside or before this row
      file.truncated = true;
      if (file.damage.empty()) file.damage = endedEarly(reader, i, *announced);
      return file;
    }
    if (fields[0]->empty() || fields[1]->empty()) continue;
    file.entries.push_back({*fields[0], *fields[1], *fields[2], leadingFactor(*fields[3])});
  }
  file.extraRows = !reader.onlyBlanksLeft();
  return file;
}

bool isWritableText(std::string_view text) { return text.find_first_of("\"\r\n") == std::string_view::npos; }

std::string formatCurrencyFile(int16_t count, std::string_view source, const std::vector<CurrencyEntry>& rows) {
  std::string out = std::to_string(count) + "\r\n";
  appendQuoted(out, "Source");
  out += ',';
  appendQuoted(out, source);
  out += "\r\n";
  for (const CurrencyEntry& row : rows) {
    appendQuoted(out, row.country);
    out += ',';
    appendQuoted(out, row.currency);
    out += ',';
    appendQuoted(out, row.symbol);
    out += ',';
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, row.factor.value_or(0.0f));
    for (const char* p = buffer; p != r.ptr; ++p) out += *p == 'e' ? 'E' : *p;
    out += "\r\n";
  }
  return out;
}

}  // namespace keld::exchange
