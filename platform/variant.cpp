/*
 * Holds automation values and arrays and converts them between types. changeType is the centre: it
 * follows a reference to its target, settles arrays, nulls, errors and objects, and then either
 * formats text or reads the source into a Number, which is checked against the range of the wanted
 * type. The toString and toInt16 family, the filling of new arrays and VariantArray::set all go
 * through it, so they share its rules. A conversion that fails returns a code and leaves the
 * output as it was.
 */
#include "platform/variant.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/dispatch.h"

namespace keld::platform {

namespace {

// The lower limit is signed and the upper one unsigned, so that one pair can describe both the
// minimum of I8 and the maximum of UI8.
struct Limits {
  std::int64_t lo;
  std::uint64_t hi;
};

// Gives nothing for types that are not plain integers, Bool, Error and Currency among them;
// callers must deal with those before they ask for limits.
std::optional<Limits> integerLimits(VarType t) {
  switch (t) {
  case VarType::I1:
    return Limits{-128, 127};
  case VarType::UI1:
    return Limits{0, 255};
  case VarType::I2:
    return Limits{-32768, 32767};
  case VarType::UI2:
    return Limits{0, 65535};
  case VarType::I4:
  case VarType::Int:
    return Limits{std::numeric_limits<std::int32_t>::min(), 2147483647u};
  case VarType::UI4:
  case VarType::UInt:
    return Limits{0, 4294967295u};
  case VarType::I8:
    return Limits{std::numeric_limits<std::int64_t>::min(),
                  static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())};
  case VarType::UI8:
    return Limits{0, std::numeric_limits<std::uint64_t>::max()};
  default:
    return std::nullopt;
  }
}

// A numeric value on its way from one type to another.
struct Number {
  // The kind tells which field holds the value; the others stay zero, which the test for Bool in
  // changeType relies on. Unsigned is used just for values above the int64 maximum, and whatever
  // fits is stored as Signed.
  enum Kind { Signed, Unsigned, Real } kind = Signed;
  std::int64_t s = 0;
  std::uint64_t u = 0;
  double d = 0;
};

std::string_view trimBlanks(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
    t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
    t.remove_suffix(1);
  return t;
}

// Folds the case of the first text alone, so the second must be given in lower case.
bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] + 32) : a[i];
    if (x != b[i])
      return false;
  }
  return true;
}

// A locale-independent number: optional sign, digits with an optional
// fraction, an optional exponent; blanks around it are allowed.
HResult parseNumber(std::string_view text, Number& n) {
  text = trimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Checked after the sign is removed, because from_chars would itself accept a minus, "inf" or
  // "nan". So "--5" and "inf" are type mismatches.
  if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
    return DISP_E_TYPEMISMATCH;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  std::uint64_t whole = 0;
  // Whole numbers are tried as integers first, since a double would lose digits above 2^53. For
  // "12.5" the parse stops at the point, and for too many digits it reports a range error; both go
  // on to the real parse below.
  const auto ir = std::from_chars(first, last, whole);
  if (ir.ec == std::errc() && ir.ptr == last) {
    if (!negative) {
      n = Number{Number::Unsigned, 0, whole, 0};
      if (whole <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        n = Number{Number::Signed, static_cast<std::int64_t>(whole), 0, 0};
      return S_OK;
    }
    // A negative number may have a magnitude of up to 2^63, one more than a positive int64. The
    // unsigned subtraction wraps, so "-9223372036854775808" becomes the int64 minimum without
    // signed overflow.
    if (whole <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) {
      n = Number{Number::Signed, static_cast<std::int64_t>(0 - whole), 0, 0};
      return S_OK;
    }
  }
  double d = 0;
  const auto dr = std::from_chars(first, last, d, std::chars_format::general);
  // Unread characters are tested before the range, so "1e999x" is a type mismatch while "1e999" is
  // an overflow.
  if (dr.ptr != last)
    return DISP_E_TYPEMISMATCH;
  if (dr.ec == std::errc::result_out_of_range)
    return DISP_E_OVERFLOW;
  if (dr.ec != std::errc())
    return DISP_E_TYPEMISMATCH;
  n = Number{Number::Real, 0, 0, negative ? -d : d};
  return S_OK;
}

// Reads any source that has a numeric meaning into a Number. Empty counts as zero and text is
// parsed; other types, such as Null, errors and objects, are a type mismatch.
HResult numberOf(const Variant& v, Number& n) {
  switch (v.type()) {
  case VarType::Empty:
    n = Number{};
    return S_OK;
  case VarType::I1:
  case VarType::I2:
  case VarType::I4:
  case VarType::I8:
  case VarType::Int:
  case VarType::Bool:
  case VarType::UI1:
  case VarType::UI2:
  case VarType::UI4:
  case VarType::UInt:
    n = Number{Number::Signed, v.integerValue(), 0, 0};
    return S_OK;
  case VarType::UI8:
    n = Number{Number::Unsigned, 0, v.unsignedValue(), 0};
    if (n.u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      n = Number{Number::Signed, static_cast<std::int64_t>(n.u), 0, 0};
    return S_OK;
  case VarType::R4:
  case VarType::R8:
  case VarType::Date:
    n = Number{Number::Real, 0, 0, v.realValue()};
    return S_OK;
  case VarType::Currency: {
    const std::int64_t c = v.integerValue();
    // Whole amounts stay integers and so stay exact: 20000 becomes the integer 2, while 25000
    // becomes the real 2.5.
    if (c % 10000 == 0)
      n = Number{Number::Signed, c / 10000, 0, 0};
    else
      n = Number{Number::Real, 0, 0, static_cast<double>(c) / 10000.0};
    return S_OK;
  }
  case VarType::String:
    return parseNumber(v.stringValue(), n);
  default:
    return DISP_E_TYPEMISMATCH;
  }
}

// Integers beyond 2^53 may be rounded here, so integer targets are served by toInteger instead.
double asDouble(const Number& n) {
  switch (n.kind) {
  case Number::Signed:
    return static_cast<double>(n.s);
  case Number::Unsigned:
    return static_cast<double>(n.u);
  case Number::Real:
    return n.d;
  }
  return 0;
}

// The number as an integer within the limits (reals round half to even).
HResult toInteger(const Number& n, const Limits& lim, Number& out) {
  switch (n.kind) {
  case Number::Signed:
    // The sign is tested before the cast, because a negative value turned unsigned would be huge
    // and look like an overflow.
    if (n.s < lim.lo || (n.s > 0 && static_cast<std::uint64_t>(n.s) > lim.hi))
      return DISP_E_OVERFLOW;
    out = n;
    return S_OK;
  case Number::Unsigned:
    // Such a number lies above the int64 maximum, so it passes for UI8 alone.
    if (n.u > lim.hi)
      return DISP_E_OVERFLOW;
    out = n;
    return S_OK;
  case Number::Real: {
    if (!std::isfinite(n.d))
      return DISP_E_OVERFLOW;
    const double r = std::nearbyint(n.d);
    // The bound is one above the limit, since the 64-bit maxima have no exact double while 2^63
    // and 2^64 do. For UI1 the bound is 256: 255.4 rounds to 255 and passes, 255.5 rounds to 256
    // and overflows.
    const double hiPlus1 =
        lim.hi == std::numeric_limits<std::uint64_t>::max() ? 18446744073709551616.0
        : lim.hi == static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
            ? 9223372036854775808.0
            : static_cast<double>(lim.hi) + 1.0;
    if (r < static_cast<double>(lim.lo) || r >= hiPlus1)
      return DISP_E_OVERFLOW;
    // From 2^63 on, a cast to int64 would be undefined, so those values go through uint64.
    if (r < 9223372036854775808.0)
      out = Number{Number::Signed, static_cast<std::int64_t>(r), 0, 0};
    else
      out = Number{Number::Unsigned, 0, static_cast<std::uint64_t>(r), 0};
    return S_OK;
  }
  }
  return DISP_E_TYPEMISMATCH;
}

std::string formatReal(double value, int digits) {
  // Catches negative zero too, which would otherwise be written as "-0".
  if (value == 0)
    return "0";
  if (std::isnan(value))
    return "NaN";
  if (std::isinf(value))
    return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // General format with a precision drops trailing zeros and turns to an exponent for very large
  // or small values: 1e20 is written "1e+20", then "1E+20" after the loop below.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
  std::string text(buf, r.ptr);
  for (char& c : text)
    if (c == 'e')
      c = 'E';
  return text;
}

// Takes ten-thousandths and writes up to four decimals without trailing zeros: -12500 gives
// "-1.25" and 20000 gives "2".
std::string formatCurrency(std::int64_t c) {
  const bool negative = c < 0;
  // Negated as unsigned, because the int64 minimum has no positive int64 counterpart.
  const std::uint64_t mag = negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(c)
                                     : static_cast<std::uint64_t>(c);
  std::string text;
  if (negative)
    text += '-';
  text += std::to_string(mag / 10000);
  std::uint64_t frac = mag % 10000;
  if (frac != 0) {
    char digits[8];
    // The padding keeps the leading zeros of the fraction: 500 becomes "0500", then ".05" once the
    // trailing zeros are gone.
    std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(frac));
    std::string f(digits);
    while (!f.empty() && f.back() == '0')
      f.pop_back();
    text += "." + f;
  }
  return text;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
  // Moves day zero to 0000-03-01. With years that start in March, the leap day comes last and does
  // not shift the months before it.
  z += 719468;
  // An era is 400 years, or 146097 days. Division truncates toward zero, so negative days are
  // lowered first to round down, which keeps the day within the era from going negative.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far, so that dividing by 365 gives the year of the era, 0 to
  // 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Counts months from March as 0; five months in a row from there have 153 days. For 1970-01-01
  // the day of the year is 306, which gives month 10 and day 1.
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Months 10 and 11 are January and February, which belong to the next calendar year; the line
  // below adds that year.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
}

std::string formatDate(double days) {
  // The whole part counts days from 1899-12-30 (25569 days before 1970-01-01);
  // the fraction, taken without its sign, is the time of day.
  double whole = std::trunc(days);
  // Rounded to whole seconds. For -1.25 the whole part is -1 and the time a quarter of a day:
  // 1899-12-29 06:00:00.
  auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(days - whole) * 86400.0));
  if (seconds >= 86400) {
    seconds -= 86400;
    whole += days < 0 ? -1 : 1;
  }
  int y = 0, m = 0, d = 0;
  civilFromDays(static_cast<std::int64_t>(whole) - 25569, y, m, d);
  char buf[48];
  // A time of midnight is left out, so 0 gives "1899-12-30" and 0.5 gives "1899-12-30 12:00:00".
  if (seconds == 0) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  } else {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d,
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
  }
  return buf;
}

// The number must have passed toInteger for this type; out of range, the factories would return an
// empty value instead of an error.
Variant fromInteger(VarType to, const Number& n) {
  return n.kind == Number::Unsigned ? Variant::unsignedInteger(to, n.u) : Variant::integer(to, n.s);
}

} // namespace

// The array constructor asks this before it converts a zero to the element type.
bool isValueType(VarType type) {
  const auto t = static_cast<unsigned>(type);
  return (t <= 11 || t == 13 || (t >= 16 && t <= 23));
}

// ---------------------------------------------------------------------------

Variant::Variant(Ref<Unknown> object, VarType kind)
    : type_(kind == VarType::Dispatch ? VarType::Dispatch : VarType::Unknown),
      object_(std::move(object)) {}

// type_ holds just the element type here; it is a set array_ that tells an array from a single
// value, so code must test array_ before it trusts type_.
Variant::Variant(VariantArray array)
    : type_(array.elementType()), array_(std::make_unique<VariantArray>(std::move(array))) {}

Variant Variant::null() {
  Variant v;
  v.type_ = VarType::Null;
  return v;
}

Variant Variant::error(HResult code) {
  Variant v;
  v.type_ = VarType::Error;
  v.i_ = code;
  return v;
}

// The amount is counted in ten-thousandths: 12500 stands for 1.25.
Variant Variant::currency(std::int64_t tenThousandths) {
  Variant v;
  v.type_ = VarType::Currency;
  v.i_ = tenThousandths;
  return v;
}

Variant Variant::date(double days) {
  Variant v;
  v.type_ = VarType::Date;
  v.d_ = days;
  return v;
}

// Has no way to report an error: a value outside the range of the type, or a type that is not an
// integer, gives an empty Variant. Callers that need a code go through changeType.
Variant Variant::integer(VarType type, std::int64_t value) {
  Variant v;
  if (type == VarType::Bool) {
    v.type_ = type;
    // True is stored as -1, whatever nonzero value came in.
    v.i_ = value != 0 ? -1 : 0;
    return v;
  }
  if (type == VarType::Error) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
      return v;
    v.type_ = type;
    v.i_ = value;
    return v;
  }
  const std::optional<Limits> lim = integerLimits(type);
  if (!lim || value < lim->lo || (value > 0 && static_cast<std::uint64_t>(value) > lim->hi))
    return v;
  v.type_ = type;
  v.i_ = value;
  return v;
}

// Values that fit int64 share the checks of integer(); larger ones fit UI8 alone and give an empty
// Variant for other types.
Variant Variant::unsignedInteger(VarType type, std::uint64_t value) {
  if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return integer(type, static_cast<std::int64_t>(value));
  Variant v;
  if (type == VarType::UI8) {
    v.type_ = type;
    v.u_ = value;
  }
  return v;
}

Variant Variant::byRef(Variant& target) {
  Variant v;
  // A plain pointer that owns nothing: the target must outlive this value and stay at its address.
  v.ref_ = &target;
  return v;
}

Variant::Variant(const Variant& other)
    : type_(other.type_), s_(other.s_), object_(other.object_), ref_(other.ref_) {
  // Carries the number of whichever type is held; i_, d_ and f_ are not copied by name, so they
  // must share storage with u_. An array is copied in full, while an object gains a reference and
  // a by-reference value keeps the same target.
  u_ = other.u_;
  if (other.array_)
    array_ = std::make_unique<VariantArray>(*other.array_);
}

Variant::Variant(Variant&& other) noexcept
    : type_(other.type_), s_(std::move(other.s_)), object_(std::move(other.object_)),
      array_(std::move(other.array_)), ref_(other.ref_) {
  u_ = other.u_;
  // The source is left Empty, so its type does not claim contents that have moved away.
  other.type_ = VarType::Empty;
  other.u_ = 0;
  other.ref_ = nullptr;
}

Variant& Variant::operator=(const Variant& other) {
  // The copy is complete before anything here changes, so the source may be an element of this
  // value's own array.
  if (this != &other)
    *this = Variant(other);
  return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
  if (this == &other)
    return *this;
  type_ = other.type_;
  u_ = other.u_;
  s_ = std::move(other.s_);
  object_ = std::move(other.object_);
  array_ = std::move(other.array_);
  ref_ = other.ref_;
  other.type_ = VarType::Empty;
  other.u_ = 0;
  other.ref_ = nullptr;
  return *this;
}

Variant::~Variant() = default;

// A reference is reported before an array, and as a reference to a Variant whatever its target
// holds.
std::uint16_t Variant::vt() const {
  if (ref_ != nullptr)
    return kVtByRef | static_cast<std::uint16_t>(VarType::Variant);
  if (array_)
    return kVtArray | static_cast<std::uint16_t>(array_->elementType());
  return static_cast<std::uint16_t>(type_);
}

bool Variant::isObject() const {
  const Variant& v = deref();
  return !v.array_ && (v.type_ == VarType::Unknown || v.type_ == VarType::Dispatch);
}

double Variant::realValue() const {
  const Variant& v = deref();
  // R4 has its own field; other types read d_, so the result has meaning for R4, R8 and Date.
  return v.type_ == VarType::R4 ? static_cast<double>(v.f_) : v.d_;
}

// A value that is no array gives one shared empty array, so the reference returned is valid in
// either case.
const VariantArray& Variant::arrayValue() const {
  static const VariantArray kNone;
  const Variant& v = deref();
  return v.array_ ? *v.array_ : kNone;
}

// The writable form turns a value that is no array into an empty array, discarding what it held;
// through a reference, it is the target that changes.
VariantArray& Variant::arrayValue() {
  Variant& v = target();
  if (!v.array_)
    v = Variant(VariantArray());
  return *v.array_;
}

// The order of the tests matters: arrays come first because type_ names their element type, and
// Null, errors and objects are settled before the numeric part, which assumes a plain value.
HResult Variant::changeType(VarType to, Variant& out) const {
  const Variant& v = deref();
  if (v.array_) {
    if (to == VarType::Empty) {
      out = Variant();
      return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
  }
  const VarType from = v.type_;
  // Dispatch is left out so that the object is asked for the interface even when the value already
  // carries that type.
  if (from == to && to != VarType::Dispatch) {
    out = v;
    return S_OK;
  }
  if (to == VarType::Empty) {
    out = Variant();
    return S_OK;
  }
  // Null, error codes and objects become no other kind of value.
  if (from == VarType::Null || to == VarType::Null)
    return DISP_E_TYPEMISMATCH;
  if (from == VarType::Error || to == VarType::Error)
    return DISP_E_TYPEMISMATCH;
  const bool fromObject = from == VarType::Unknown || from == VarType::Dispatch;
  if (to == VarType::Unknown || to == VarType::Dispatch) {
    if (!fromObject)
      return DISP_E_TYPEMISMATCH;
    if (to == VarType::Unknown) {
      out = Variant(v.object_, VarType::Unknown);
      return S_OK;
    }
    // The query is just a test: the pointer it yields is dropped and the stored one kept. A null
    // object passes without being asked.
    if (v.object_) {
      Ref<Dispatch> dispatch;
      if (const HResult hr = queryInterface(v.object_.get(), dispatch); failed(hr))
        return hr;
    }
    out = Variant(v.object_, VarType::Dispatch);
    return S_OK;
  }
  if (fromObject)
    return DISP_E_TYPEMISMATCH;

  if (to == VarType::String) {
    std::string text;
    switch (from) {
    case VarType::Empty:
      break;
    case VarType::R4:
      // Seven digits suit a float: 0.1f gives "0.1", where 15 digits would show 0.100000001490116.
      text = formatReal(static_cast<double>(v.f_), 7);
      break;
    case VarType::R8:
      // Fifteen digits hide the rounding noise of a double: 0.1 + 0.2 gives "0.3".
      text = formatReal(v.d_, 15);
      break;
    case VarType::Currency:
      text = formatCurrency(v.i_);
      break;
    case VarType::Date:
      text = formatDate(v.d_);
      break;
    case VarType::UI8:
      // Read as unsigned, since values from 2^63 up would show as negative through i_.
      text = std::to_string(v.u_);
      break;
    default:
      text = std::to_string(v.i_);
      break; // integers, and Bool as -1 or 0
    }
    out = Variant(std::move(text));
    return S_OK;
  }

  // Text other than these two words falls through to the number parser, so "2" is true and "yes" a
  // type mismatch.
  if (to == VarType::Bool && from == VarType::String) {
    const std::string_view t = trimBlanks(v.s_);
    if (equalNoCase(t, "true") || equalNoCase(t, "false")) {
      out = Variant(equalNoCase(t, "true"));
      return S_OK;
    }
  }
  Number n;
  if (const HResult hr = numberOf(v, n); failed(hr))
    return hr;

  switch (to) {
  case VarType::Bool:
    // A real is compared without rounding, so 0.5 is true.
    out = Variant(n.kind == Number::Real ? n.d != 0 : (n.s != 0 || n.u != 0));
    return S_OK;
  case VarType::R4: {
    const double d = asDouble(n);
    // An infinity is passed on as a float infinity; it is a finite value too large for a float
    // that overflows.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX)
      return DISP_E_OVERFLOW;
    out = Variant(static_cast<float>(d));
    return S_OK;
  }
  case VarType::R8:
    out = Variant(asDouble(n));
    return S_OK;
  case VarType::Date: {
    // The range test is written as a negation so that NaN, for which both comparisons are false,
    // is refused too.
    const double d = asDouble(n);
    // Dates run from the year 100 to the end of the year 9999.
    if (!(d >= -657434.0 && d < 2958466.0))
      return DISP_E_OVERFLOW;
    out = Variant::date(d);
    return S_OK;
  }
  case VarType::Currency: {
    const double scaled = asDouble(n) * 10000.0;
    // Whole amounts are multiplied as integers and stay exact; the limits are the int64 maximum
    // divided by 10000, so the product cannot overflow. Other amounts are scaled as doubles and
    // rounded: 1.25 becomes 12500.
    if (n.kind == Number::Signed && n.s >= -922337203685477 && n.s <= 922337203685477) {
      out = Variant::currency(n.s * 10000);
      return S_OK;
    }
    // The bound becomes 2^63 as a double, so whatever lies below it fits the cast to int64.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9223372036854775807.0)
      return DISP_E_OVERFLOW;
    out = Variant::currency(static_cast<std::int64_t>(std::nearbyint(scaled)));
    return S_OK;
  }
  default:
    break;
  }
  // What remains are the integer targets: a real 2.5 becomes 2 as I4, and 300 overflows as UI1. A
  // type without limits cannot be converted to.
  const std::optional<Limits> lim = integerLimits(to);
  if (!lim)
    return DISP_E_BADVARTYPE;
  Number i;
  if (const HResult hr = toInteger(n, *lim, i); failed(hr))
    return hr;
  out = fromInteger(to, i);
  return S_OK;
}

std::optional<std::string> Variant::toString() const {
  Variant out;
  if (failed(changeType(VarType::String, out)))
    return std::nullopt;
  return std::move(out.s_);
}

std::optional<std::int16_t> Variant::toInt16() const {
  Variant out;
  if (failed(changeType(VarType::I2, out)))
    return std::nullopt;
  // The cast loses nothing, as changeType has already checked the range; toInt32 relies on the
  // same.
  return static_cast<std::int16_t>(out.i_);
}

std::optional<std::int32_t> Variant::toInt32() const {
  Variant out;
  if (failed(changeType(VarType::I4, out)))
    return std::nullopt;
  return static_cast<std::int32_t>(out.i_);
}

std::optional<float> Variant::toFloat() const {
  Variant out;
  if (failed(changeType(VarType::R4, out)))
    return std::nullopt;
  return out.f_;
}

std::optional<double> Variant::toDouble() const {
  Variant out;
  if (failed(changeType(VarType::R8, out)))
    return std::nullopt;
  return out.d_;
}

std::optional<bool> Variant::toBool() const {
  Variant out;
  if (failed(changeType(VarType::Bool, out)))
    return std::nullopt;
  return out.i_ != 0;
}

// Compares without converting, so an I2 of 1 and an I4 of 1 differ. References are followed first,
// and a NaN does not equal itself.
bool operator==(const Variant& x, const Variant& y) {
  const Variant& a = x.deref();
  const Variant& b = y.deref();
  if (a.type_ != b.type_ || (a.array_ == nullptr) != (b.array_ == nullptr))
    return false;
  if (a.array_)
    return *a.array_ == *b.array_;
  switch (a.type_) {
  case VarType::Empty:
  case VarType::Null:
    return true;
  case VarType::R4:
    return a.f_ == b.f_;
  case VarType::R8:
  case VarType::Date:
    return a.d_ == b.d_;
  case VarType::String:
    return a.s_ == b.s_;
  case VarType::Unknown:
  case VarType::Dispatch:
    // Compares the stored pointers and does not ask for identity as sameObject does, so two
    // interfaces of one object can differ.
    return a.object_ == b.object_;
  default:
    return a.u_ == b.u_;
  }
}

// ---------------------------------------------------------------------------

VariantArray::VariantArray(VarType elementType, std::vector<ArrayBound> bounds)
    : elementType_(elementType), bounds_(std::move(bounds)) {
  // Without bounds there are no elements; otherwise the counts multiply, so bounds of 3 and 4 give
  // 12, and one count of zero empties the array.
  std::size_t total = bounds_.empty() ? 0 : 1;
  for (const ArrayBound& b : bounds_)
    total *= b.count;
  Variant zero;
  // Variant elements start Empty. Object elements need a typed null of their own, because
  // changeType turns no number into an object.
  if (elementType_ != VarType::Variant) {
    if (elementType_ == VarType::Unknown || elementType_ == VarType::Dispatch)
      zero = Variant(Ref<Unknown>(), elementType_);
    else if (isValueType(elementType_))
      Variant(std::int32_t{0}).changeType(elementType_, zero);
  }
  elements_.assign(total, zero);
}

VariantArray VariantArray::vector(VarType elementType, std::uint32_t count, std::int32_t lower) {
  return VariantArray(elementType, {ArrayBound{lower, count}});
}

// The first index varies fastest. With lower bounds of 1 and counts of 3 and 4, the indices (2, 3)
// become 1 and 2, giving 1 + 2 * 3 = 7. A wrong number of indices, or one out of bounds, gives
// nothing.
std::optional<std::size_t> VariantArray::offset(std::span<const std::int32_t> indices) const {
  if (indices.size() != bounds_.size() || bounds_.empty())
    return std::nullopt;
  std::size_t at = 0;
  std::size_t stride = 1;
  for (std::size_t k = 0; k < bounds_.size(); ++k) {
    // Widened to 64 bits, because the difference of two 32-bit values can overflow 32.
    const std::int64_t i = std::int64_t{indices[k]} - bounds_[k].lower;
    if (i < 0 || i >= std::int64_t{bounds_[k].count})
      return std::nullopt;
    at += static_cast<std::size_t>(i) * stride;
    stride *= bounds_[k].count;
  }
  return at;
}

Variant* VariantArray::at(std::span<const std::int32_t> indices) {
  const std::optional<std::size_t> k = offset(indices);
  return k ? &elements_[*k] : nullptr;
}

const Variant* VariantArray::at(std::span<const std::int32_t> indices) const {
  const std::optional<std::size_t> k = offset(indices);
  return k ? &elements_[*k] : nullptr;
}

HResult VariantArray::set(std::span<const std::int32_t> indices, const Variant& value) {
  Variant* slot = at(indices);
  if (slot == nullptr)
    return DISP_E_BADINDEX;
  // The value behind a reference is stored, so the array does not come to depend on the caller's
  // variable.
  if (elementType_ == VarType::Variant) {
    *slot = value.deref();
    return S_OK;
  }
  // Converted into a temporary, so a failure leaves the element as it was.
  Variant converted;
  if (const HResult hr = value.changeType(elementType_, converted); failed(hr))
    return hr;
  *slot = std::move(converted);
  return S_OK;
}

// Arrays of equal contents but different lower bounds are unequal; elements follow the comparison
// of Variant, without conversion.
bool operator==(const VariantArray& a, const VariantArray& b) {
  if (a.elementType_ != b.elementType_ || a.bounds_.size() != b.bounds_.size())
    return false;
  for (std::size_t k = 0; k < a.bounds_.size(); ++k)
    if (a.bounds_[k].lower != b.bounds_[k].lower || a.bounds_[k].count != b.bounds_[k].count)
      return false;
  return a.elements_ == b.elements_;
}

} // namespace keld::platform
