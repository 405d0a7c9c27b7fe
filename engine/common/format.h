#pragma once
// The engine's one formatter: every printed line and every formatted file of the
// engine is written through it. A line layout in the engine's own notation,
//
//   1X, "*", T18, "CALCULATION OPTION: ", A30, T80, "*"
//
// is parsed once into a Layout (a layout of the code when the code is
// compiled, through layoutOf); a write statement then turns the layout and an
// ordered list of values into whole output lines.
//
// Items: "text" or 'text' (a doubled quote inside stands for one quote), nX,
// Tn, kP, / (n/ for n of them), n( ... ) and ( ... ) groups, which may nest,
// and the value fields A, Aw, Iw, Iw.m, Fw.d, Ew.d, Gw.d, each optionally
// preceded by a repeat count (6I11, 3E11.4). Items are separated by commas; a
// comma may be left out around / and after kP (1PE11.4, 1P7E11.4, /1X).
// Blanks outside literals are ignored and letters may be in either case.
// Counts, widths, digits, columns and scale factors go up to 999.
//
// Rules:
// - A line is built at a current column: literals and fields are placed there
//   (Tn may move left, and later characters overwrite earlier ones); nX and Tn
//   write nothing themselves, so they leave no trailing blanks. A line is
//   complete at /, at a restart and at the end of the statement; column 1 is
//   the carriage-control character that the layout writes, stored as written.
// - Numbers are right-aligned; the zero before the decimal point is dropped
//   when the field has no room for it. A real that does not fit its field is
//   written in a form that fits the same width, so that a printed value is
//   never lost: an F field with fewer decimals, else (any field) the exponent
//   form with one digit before the point and as many after as the width
//   leaves (1PEw.d down to 1PEw.0, "1.E+20" in six columns). Only a field too
//   narrow for that form fills with asterisks, and every field does in
//   formatInternalOrAsterisks, for writers that choose another form
//   themselves.
// - F, E and G round the exact binary value of the real (a float is widened
//   exactly), a value exactly halfway between two printable values to the
//   even last digit; the output does not depend on the locale. A negative
//   value that rounds to zero prints without its minus sign. kP scales F
//   fields by shifting the decimal digits, not by a multiplication.
// - Ew.d with a scale factor outside -d < k <= d+1 has no room for a
//   significant digit and takes the form that fits; infinities and NaN in
//   F, E and G print asterisks.
// - Values of the wrong kind: a text in an I, F, E or G field, a real in an I
//   field and a number in an A field print asterisks (w of them; one for A
//   without a width); an integer in an F, E or G field prints as its real value.
// - When values remain at the end of the layout, the line ends and the layout
//   restarts at its last outermost group, with that group's repeat count (or
//   at its first item when it has no group); the scale factor stays. When the
//   part that would be restarted holds no value field, the statement ends and
//   the remaining values are not written. When the values run out, processing
//   goes on only up to the next value field or the end of the layout, so a
//   statement without values writes its literals up to its first value field.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/common/format_layout.h"

namespace keld::engine {

// One value of a write statement: an integer, a real (single values are
// widened exactly; double values keep their full precision) or a text.
class FmtValue {
 public:
  FmtValue(int v) : v_(static_cast<std::int64_t>(v)) {}
  FmtValue(long v) : v_(static_cast<std::int64_t>(v)) {}
  FmtValue(long long v) : v_(static_cast<std::int64_t>(v)) {}
  FmtValue(float v) : v_(static_cast<double>(v)) {}
  FmtValue(double v) : v_(v) {}
  FmtValue(std::string_view s) : v_(std::string(s)) {}
  FmtValue(const char* s) : v_(std::string(s)) {}
  FmtValue(const std::string& s) : v_(s) {}

  bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
  bool isReal() const { return std::holds_alternative<double>(v_); }
  bool isText() const { return std::holds_alternative<std::string>(v_); }
  std::int64_t integer() const { return std::get<std::int64_t>(v_); }
  double real() const { return std::get<double>(v_); }
  const std::string& text() const { return std::get<std::string>(v_); }

 private:
  std::variant<std::int64_t, double, std::string> v_;
};

// An ordered list of values, built up from scalars and arrays.
class FmtValues {
 public:
  FmtValues() = default;
  FmtValues(std::initializer_list<FmtValue> values) : values_(values) {}

  FmtValues& add(const FmtValue& v) {
    values_.push_back(v);
    return *this;
  }
  // Every element of a range (a span, a vector or an FArray), in order.
  template <typename Range>
  FmtValues& addAll(const Range& range) {
    if constexpr (requires { range.size(); }) values_.reserve(values_.size() + range.size());
    for (const auto& v : range) values_.emplace_back(v);
    return *this;
  }

  std::span<const FmtValue> span() const { return values_; }
  std::size_t size() const { return values_.size(); }

 private:
  std::vector<FmtValue> values_;
};

// A parsed line layout. Construction throws std::invalid_argument for a
// malformed layout; layouts are constants of the code, so that is a bug.
// A layout written in the code is best taken from layoutOf, which parses it
// when the code is compiled.
class Layout {
 public:
  explicit Layout(std::string_view text);
  ~Layout();
  Layout(const Layout&);
  Layout& operator=(const Layout&);
  Layout(Layout&&) noexcept;
  Layout& operator=(Layout&&) noexcept;

  std::string_view text() const { return text_; }

 private:
  template <format_detail::LayoutText S> friend const Layout& layoutOf();
  // A layout parsed at compile time: `compiled` is static data.
  Layout(const format_detail::View& compiled, std::string_view text);

  friend std::vector<std::string> formatLines(const Layout&, std::span<const FmtValue>);
  friend std::size_t formatLinesInto(const Layout&, std::span<const FmtValue>,
                                     std::vector<std::string>&);
  friend std::string formatInternal(const Layout&, std::span<const FmtValue>);
  // The layout's own parse and text (none when compiled), and what the
  // formatter reads: in root_ or in static data.
  std::unique_ptr<format_detail::Node> root_;
  std::string_view text_;
  format_detail::View view_;
};

// The layout of a string literal, parsed when the code is compiled (a
// malformed layout does not compile) and made once, on first use:
//
//   static const Layout& kRule = layoutOf<R"(1X, 120("-"))">();
template <format_detail::LayoutText S> const Layout& layoutOf() {
  static const Layout layout(format_detail::kCompiled<S>.view(), S.view());
  return layout;
}

// The lines that one write statement produces (without line ends); always at
// least one.
std::vector<std::string> formatLines(const Layout& layout, std::span<const FmtValue> values);
inline std::vector<std::string> formatLines(const Layout& layout, const FmtValues& values) {
  return formatLines(layout, values.span());
}
inline std::vector<std::string> formatLines(const Layout& layout,
                                            std::initializer_list<FmtValue> values = {}) {
  return formatLines(layout, std::span<const FmtValue>(values.begin(), values.size()));
}

// Internal write: the first line of the statement, as a text buffer receives it.
// The lines of formatLines written into `lines` from its start, reusing the
// strings it holds (so a caller that keeps the vector from one statement to
// the next allocates nothing once its lines have their storage); returns how
// many lines were written. The strings beyond them are left as they were.
std::size_t formatLinesInto(const Layout& layout, std::span<const FmtValue> values,
                            std::vector<std::string>& lines);

std::string formatInternal(const Layout& layout, std::span<const FmtValue> values);
inline std::string formatInternal(const Layout& layout, const FmtValues& values) {
  return formatInternal(layout, values.span());
}
inline std::string formatInternal(const Layout& layout,
                                  std::initializer_list<FmtValue> values = {}) {
  return formatInternal(layout, std::span<const FmtValue>(values.begin(), values.size()));
}

// formatInternal by the strict rule: a real that does not fit its field as
// the field asks fills it with asterisks, for a writer that tests the field
// and then chooses another form itself (the deck and bank writers, whose
// fields the readers take in their own forms).
std::string formatInternalOrAsterisks(const Layout& layout, std::span<const FmtValue> values);
inline std::string formatInternalOrAsterisks(const Layout& layout,
                                             std::initializer_list<FmtValue> values) {
  return formatInternalOrAsterisks(layout,
                                   std::span<const FmtValue>(values.begin(), values.size()));
}

// The formatter's shortcuts: it keeps the texts of the reals it wrote last,
// by value and field, and gives a kept text again for the same value in the
// same field; it writes an F (without a scale factor), E or G field of a
// value its quick digits decide, an I field's integer and an A field's text
// straight into the line. On by default; off, every field is formed by the
// general path. The text is the same either way, which the formatter's tests
// compare.
void keepRealTexts(bool on);

// Write statement on a file unit: each line becomes one record of the unit
// (platform/fileio adds the carriage return and line feed). Returns false when
// a record could not be written; the file layer keeps the failure for the run.
bool writeFormatted(int unit, const Layout& layout, std::span<const FmtValue> values);
inline bool writeFormatted(int unit, const Layout& layout, const FmtValues& values) {
  return writeFormatted(unit, layout, values.span());
}
inline bool writeFormatted(int unit, const Layout& layout,
                           std::initializer_list<FmtValue> values = {}) {
  return writeFormatted(unit, layout, std::span<const FmtValue>(values.begin(), values.size()));
}

}  // namespace keld::engine
