#include "engine/common/format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace keld::engine {

namespace {

using format_detail::Item;
using format_detail::Kind;
using format_detail::kMaxNumber;
using format_detail::View;

// ---------------------------------------------------------------------------
// Number fields. Reals are rounded on their exact binary value: std::to_chars
// with a precision expands the value in full and rounds once, a value exactly
// halfway between two printable values to the even one (0.125 in F5.2 is
// " 0.12", 0.375 is " 0.38"); nothing depends on the locale.

// Big enough for every expansion the field limits allow (digits and scale
// factor up to 999, the magnitude limited by the width check of F).
constexpr std::size_t kDigitBuffer = 4096;

// The exponent that follows the 'e' of a scientific expansion.
int expansionExponent(const char* begin, const char* end) {
  const char* e = std::find(begin, end, 'e');
  const bool negative = e + 1 < end && e[1] == '-';
  int value = 0;
  std::from_chars(e + 2, end, value);
  return negative ? -value : value;
}

// The shortest decimal digits that read back as the value (one std::to_chars
// call): value = 0.d1 d2 ... dn x 10^point. Rounding these digits to p
// significant digits gives the rounding of the exact binary value whenever
// p is at most 15 and the dropped digits are not exactly a half: a double
// lies within 2^-53 of its shortest digits, far nearer than any rounding
// boundary of 15 digits unless that boundary is the shortest form itself.
// A value that is a float has shorter digits of its own, within 2^-24 of it,
// which decide in the same way up to 6 digits (the G12.6 of the interface
// file); beyond that the double's digits are taken. Otherwise the callers
// expand the value exactly.
constexpr int kSafeDigits = 15;
constexpr int kSafeFloatDigits = 6;
struct Shortest {
  char digits[24];
  int count = 0;  // 0 for zero
  int point = 0;
  bool single = false;  // the digits of the value as a float
  double value = 0.0;
};

// The shortest digits of a (finite, >= 0), as a float when it is one.
template <typename Real>
void readShortest(Real a, Shortest& s) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific);
  s.count = 0;
  const char* p = buffer;
  for (; p < r.ptr && *p != 'e'; ++p) {
    if (*p != '.') s.digits[s.count++] = *p;
  }
  s.point = expansionExponent(buffer, r.ptr) + 1;
  while (s.count > 1 && s.digits[s.count - 1] == '0') --s.count;
}

Shortest shortestDigits(double a) {
  Shortest s;
  s.value = a;
  if (a == 0.0) return s;
  const float single = static_cast<float>(a);
  // Subnormal floats are spaced too widely for their digits to decide.
  s.single = static_cast<double>(single) == a && single >= std::numeric_limits<float>::min();
  if (s.single) {
    readShortest(single, s);
  } else {
    readShortest(a, s);
  }
  return s;
}

// The common case without any conversion to text: the value rounded to
// `keep` significant digits (1 to 15) from one double product of it and an
// exact power of ten, with the point of its first digit found against the
// powers of ten. The product is within 2^-52 of the exact value times the
// power, so its rounding is the exact value's unless it lies that near a
// half, or the value equals a power of ten that no double holds exactly (the
// point is then in doubt): there the caller takes the digits of a conversion.
// The formatter's shortcuts (the direct paths and the kept texts of reals),
// which keepRealTexts switches.
bool shortcuts = true;

constexpr double kPowersOfTen[] = {
    1e-46, 1e-45, 1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39,
    1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32, 1e-31,
    1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23,
    1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15,
    1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7,
    1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1,
    1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17,
    1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25,
    1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33,
    1e34, 1e35, 1e36, 1e37, 1e38, 1e39};
constexpr int kLowestPower = -46;
constexpr int kHighestPower = 39;
static_assert(sizeof kPowersOfTen / sizeof kPowersOfTen[0] == kHighestPower - kLowestPower + 1);

double powerOfTen(int k) { return kPowersOfTen[k - kLowestPower]; }

// floor(log10(a)) or one less, for a normal double a > 0: from its binary
// exponent (that of std::frexp less one) read from its bits.
int decadeEstimate(double a) {
  const int binary = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
  const double decades = static_cast<double>(binary) * 0.30102999566398120;
  const int whole = static_cast<int>(decades);  // toward zero: floor is one less below 0
  return whole - (decades < static_cast<double>(whole) ? 1 : 0);
}

// "00" to "99": the digits of a number below 100, two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

bool quickDigits(double a, int keep, Shortest& r) {
  if (keep < 1 || keep > kSafeDigits || !(a >= 1e-40) || !(a < 1e38)) return false;
  // floor(log10(a)) is this or one more (a is a normal double here).
  int k = decadeEstimate(a);
  if (a >= powerOfTen(k + 1)) ++k;
  const bool exact = k >= 0 && k <= 22;
  if (!exact && a == powerOfTen(k)) return false;
  if (a == powerOfTen(k + 1) && !(k + 1 >= 0 && k + 1 <= 22)) return false;
  int point = k + 1;
  const int shift = keep - point;
  double scaled = a;
  if (shift >= 0 && shift <= 44) {
    if (shift > 22) scaled *= 1e22;
    scaled *= powerOfTen(shift > 22 ? shift - 22 : shift);
  } else if (shift < 0 && shift >= -44) {
    if (shift < -22) scaled /= 1e22;
    scaled /= powerOfTen(shift < -22 ? -shift - 22 : -shift);
  } else {
    return false;
  }
  // The product lies about 10^(keep-1) to 10^keep, far below 2^63: its
  // whole part is its truncation.
  const auto whole = static_cast<std::uint64_t>(scaled);
  const double fraction = scaled - static_cast<double>(whole);
  if (std::fabs(fraction - 0.5) <= scaled * 0x1p-50) return false;
  auto n = whole + (fraction > 0.5 ? 1 : 0);
  if (static_cast<double>(n) >= powerOfTen(keep)) {
    n /= 10;
    ++point;
  }
  int i = keep;
  for (; i >= 2; i -= 2) {
    const std::uint64_t rest = n % 100;
    n /= 100;
    r.digits[i - 2] = kDigitPairs[static_cast<std::size_t>(2 * rest)];
    r.digits[i - 1] = kDigitPairs[static_cast<std::size_t>(2 * rest + 1)];
  }
  if (i == 1) r.digits[0] = static_cast<char>('0' + n % 10);
  r.count = keep;
  r.point = point;
  r.single = false;
  r.value = a;
  return true;
}

// The value's digits rounded to `keep` significant digits (keep may be 0 or
// below: the rounding place lies left of the first digit); false when the
// shortest digits cannot decide the rounding (see above).
// Takes the double's digits where keep is more than a float's can decide.
void widenDigits(Shortest& s, int keep) {
  if (s.single && keep > kSafeFloatDigits && s.count > 0) {
    readShortest(s.value, s);
    s.single = false;
  }
}

bool roundShortest(Shortest& s, int keep, Shortest& r) {
  widenDigits(s, keep);
  r = s;
  if (s.count == 0) return true;
  if (keep > kSafeDigits) return false;
  if (keep >= s.count) return true;
  if (keep < 0) {
    r.count = 0;  // below a tenth of the rounding unit
    return true;
  }
  const char first = s.digits[keep];
  bool up = first > '5';
  if (first == '5') {
    if (keep + 1 == s.count) return false;  // a half in the shortest digits
    up = true;
  }
  if (keep == 0) {
    r.count = up ? 1 : 0;
    r.digits[0] = '1';
    r.point = s.point + 1;
    return true;
  }
  r.count = keep;
  if (up) {
    int i = keep;
    while (i > 0 && r.digits[i - 1] == '9') --i;
    if (i == 0) {
      r.digits[0] = '1';
      r.count = 1;
      ++r.point;
    } else {
      ++r.digits[i - 1];
      r.count = i;
    }
  }
  return true;
}

// scaledDigits from the shortest digits; false where they cannot decide.
bool scaledShortest(Shortest& s, int shift, std::string& digits) {
  // The place of the rounding follows from the digits' point, which the
  // double's digits may put one place lower.
  widenDigits(s, s.point + shift);
  Shortest r;
  if (!roundShortest(s, s.point + shift, r)) return false;
  if (r.count == 0) {
    digits.assign(1, '0');
    return true;
  }
  digits.assign(r.digits, static_cast<std::size_t>(r.count));
  digits.append(static_cast<std::size_t>(r.point + shift - r.count), '0');
  return true;
}

// The decimal digits of a * 10^shift rounded to an integer (a finite, >= 0),
// without leading zeros ("0" for zero).
bool scaledDigits(double a, int shift, std::string& digits) {
  char buffer[kDigitBuffer];
  digits.clear();
  if (shift >= 0) {
    const auto r = std::to_chars(buffer, buffer + kDigitBuffer, a, std::chars_format::fixed, shift);
    if (r.ec != std::errc{}) return false;
    for (const char* p = buffer; p < r.ptr; ++p) {
      if (*p != '.') digits.push_back(*p);
    }
  } else if (a >= 1.0) {
    // The rounding place lies left of the point. A double of 1 or more is a
    // multiple of 2^-52, so 52 decimals expand it exactly; round that here.
    const auto r = std::to_chars(buffer, buffer + kDigitBuffer, a, std::chars_format::fixed, 52);
    if (r.ec != std::errc{}) return false;
    const std::string_view full(buffer, static_cast<std::size_t>(r.ptr - buffer));
    const std::size_t point = full.find('.');
    const std::string_view whole = full.substr(0, point);
    const std::size_t drop = static_cast<std::size_t>(-shift);
    if (whole.size() < drop) {
      digits = "0";  // below a tenth of the rounding unit
      return true;
    }
    digits.assign(whole.substr(0, whole.size() - drop));
    const std::string_view dropped = full.substr(whole.size() - drop);
    bool up = dropped[0] > '5';
    if (dropped[0] == '5') {
      const bool beyond = dropped.substr(1).find_first_of("123456789") != std::string_view::npos;
      const bool odd = !digits.empty() && (digits.back() - '0') % 2 == 1;
      up = beyond || odd;
    }
    if (digits.empty()) digits = "0";
    if (up) {
      std::size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i == 0) {
        digits.insert(digits.begin(), '1');
      } else {
        ++digits[i - 1];
      }
    }
  } else {
    digits = "0";  // a * 10^shift is below 0.1
  }
  const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
  digits.erase(0, first);
  return true;
}

// Blanks the part of a field of `width` at `field` left of a text of
// `length` characters and writes its minus sign; the place of the text's
// next character.
char* blanksBefore(char* field, std::size_t width, std::size_t length, bool negative) {
  char* o = std::fill_n(field, width - length, ' ');
  if (negative) *o++ = '-';
  return o;
}

// The same in `out` sized to the field: one sizing, then its characters.
char* rightAligned(std::string& out, std::size_t width, std::size_t length, bool negative) {
  out.resize(width);
  return blanksBefore(out.data(), width, length, negative);
}

// Fw.d with scale factor k: the value times 10^k, rounded to d decimals.
bool formatFixed(double x, Shortest& s, int w, int d, int k, std::string& out,
                 std::string& digits) {
  if (!std::isfinite(x) || w < 1) return false;
  bool negative = std::signbit(x);
  const double a = std::fabs(x);
  // Too large for the field: the whole part alone has s.point + k digits,
  // the point one more column (this also bounds the expansion below). A
  // shortest form of one digit 1 may stand for a value just below its power
  // of ten, whose whole part has a digit fewer: there the logarithm decides.
  const bool powerOfTen = s.count == 1 && s.digits[0] == '1';
  if (s.count > 0 && (powerOfTen ? std::log10(a) + k > w + 1 : s.point + k > w - 1)) return false;
  if (!scaledShortest(s, d + k, digits) && !scaledDigits(a, d + k, digits)) return false;
  // A negative value that rounds to zero prints without its minus sign.
  if (digits == "0") negative = false;

  const std::size_t decimals = static_cast<std::size_t>(d);
  std::string_view whole;
  std::string_view fraction(digits);
  if (digits.size() > decimals) {
    whole = std::string_view(digits).substr(0, digits.size() - decimals);
    fraction = std::string_view(digits).substr(digits.size() - decimals);
  }
  if (whole == "0") whole = {};
  const std::size_t pad = decimals - fraction.size();
  const std::size_t width = static_cast<std::size_t>(w);
  std::size_t length = (negative ? 1 : 0) + whole.size() + 1 + decimals;
  // The zero before the point is written when there is room, and always when
  // it would be the only digit.
  const bool leadingZero = whole.empty() && (length < width || decimals == 0);
  if (leadingZero) ++length;
  if (length > width) return false;

  char* o = rightAligned(out, width, length, negative);
  if (leadingZero) *o++ = '0';
  o = std::copy(whole.begin(), whole.end(), o);
  *o++ = '.';
  o = std::fill_n(o, pad, '0');
  std::copy(fraction.begin(), fraction.end(), o);
  return true;
}

// The E form in a field of `width` at `field`: the significant digits the
// field shows, the exponent of the form and the scale factor k (see
// formatExponent); false when it does not fit.
bool exponentInto(char* field, std::size_t width, std::string_view digits, int exponent, int k,
                  bool negative) {
  char exponentText[4];
  const int magnitude = exponent < 0 ? -exponent : exponent;
  const char sign = exponent < 0 ? '-' : '+';
  if (magnitude <= 99) {
    exponentText[0] = 'E';
    exponentText[1] = sign;
    exponentText[2] = static_cast<char>('0' + magnitude / 10);
    exponentText[3] = static_cast<char>('0' + magnitude % 10);
  } else if (magnitude <= 999) {
    exponentText[0] = sign;
    exponentText[1] = static_cast<char>('0' + magnitude / 100);
    exponentText[2] = static_cast<char>('0' + magnitude / 10 % 10);
    exponentText[3] = static_cast<char>('0' + magnitude % 10);
  } else {
    return false;
  }

  const std::size_t zeros = k < 0 ? static_cast<std::size_t>(-k) : 0;
  std::size_t length = (negative ? 1 : 0) + digits.size() + zeros + 1 + 4;
  const bool leadingZero = k <= 0 && length < width;
  if (leadingZero) ++length;
  if (length > width) return false;

  char* o = blanksBefore(field, width, length, negative);
  if (k > 0) {
    const std::size_t before = static_cast<std::size_t>(k);
    o = std::copy(digits.begin(), digits.begin() + static_cast<std::ptrdiff_t>(before), o);
    *o++ = '.';
    o = std::copy(digits.begin() + static_cast<std::ptrdiff_t>(before), digits.end(), o);
  } else {
    if (leadingZero) *o++ = '0';
    *o++ = '.';
    o = std::fill_n(o, zeros, '0');
    o = std::copy(digits.begin(), digits.end(), o);
  }
  std::copy(exponentText, exponentText + 4, o);
  return true;
}

// Ew.d with scale factor k: k in 1..d+1 gives k digits before the point and
// d-k+1 after; k <= 0 gives "0.", |k| zeros and d+k digits. The exponent is
// E, sign and two digits, or sign and three digits when above 99. A scale
// factor outside -d < k <= d+1 leaves no room for a significant digit and
// fills the field with asterisks.
bool formatExponent(double x, Shortest& s, int w, int d, int k, std::string& out,
                    std::string& digits) {
  if (!std::isfinite(x) || k <= -d || k > d + 1) return false;
  const bool negative = std::signbit(x) && x != 0.0;
  const double a = std::fabs(x);
  const int significant = k > 0 ? d + 1 : d + k;
  int exponent = 0;
  digits.clear();
  Shortest r;
  if (a == 0.0) {
    digits.assign(static_cast<std::size_t>(significant), '0');
  } else if (roundShortest(s, significant, r)) {
    digits.assign(r.digits, static_cast<std::size_t>(r.count));
    digits.append(static_cast<std::size_t>(significant - r.count), '0');
    exponent = r.point - k;
  } else {
    char buffer[kDigitBuffer];
    const auto r = std::to_chars(buffer, buffer + kDigitBuffer, a, std::chars_format::scientific,
                                 significant - 1);
    if (r.ec != std::errc{}) return false;
    for (const char* p = buffer; p < r.ptr && *p != 'e'; ++p) {
      if (*p != '.') digits.push_back(*p);
    }
    exponent = expansionExponent(buffer, r.ptr) + 1 - k;
  }

  out.resize(static_cast<std::size_t>(w));
  return exponentInto(out.data(), static_cast<std::size_t>(w), digits, exponent, k, negative);
}

// Gw.d: N is the decimal exponent of the value rounded to d significant
// digits. Zero or 0 <= N <= d: F(w-4).(d-N) (zero: F(w-4).(d-1)) without the
// scale factor, then four blanks; otherwise Ew.d with the scale factor.
bool formatGeneral(double x, Shortest& s, int w, int d, int k, std::string& out,
                   std::string& digits) {
  if (!std::isfinite(x)) return false;
  const double a = std::fabs(x);
  int decimals = d - 1;
  if (a != 0.0) {
    int n = 0;
    Shortest r;
    if (roundShortest(s, d, r)) {
      n = r.point;
    } else {
      char buffer[kDigitBuffer];
      const auto e =
          std::to_chars(buffer, buffer + kDigitBuffer, a, std::chars_format::scientific, d - 1);
      if (e.ec != std::errc{}) return false;
      n = expansionExponent(buffer, e.ptr) + 1;
    }
    if (n < 0 || n > d) return formatExponent(x, s, w, d, k, out, digits);
    decimals = d - n;
  }
  if (!formatFixed(x, s, w - 4, decimals, 0, out, digits)) return false;
  out.resize(static_cast<std::size_t>(w), ' ');
  return true;
}

// Iw and Iw.m: at least m digits (one when m is not given); zero in Iw.0 is blank.
bool formatInteger(std::int64_t v, int w, int m, std::string& out) {
  const std::size_t width = static_cast<std::size_t>(w);
  if (m == 0 && v == 0) {
    out.assign(width, ' ');
    return true;
  }
  const bool negative = v < 0;
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  const std::size_t count = static_cast<std::size_t>(r.ptr - buffer);
  const std::size_t shown = std::max(count, static_cast<std::size_t>(std::max(m, 1)));
  const std::size_t length = shown + (negative ? 1 : 0);
  if (length > width) return false;
  out.assign(width - length, ' ');
  if (negative) out.push_back('-');
  out.append(shown - count, '0');
  out.append(buffer, count);
  return true;
}

// The direct path of Gw.d without a scale factor, for a value of d >= 2
// significant digits from quickDigits whose decimal exponent N lies in 0..d:
// the digits themselves in F(w-4).(d-N) and four blanks, as formatGeneral
// writes them (the rounding to d digits is the digits'; the zero before the
// point only for N = 0, where there is room). False for every other case,
// which takes formatGeneral.
bool fixedGeneral(double x, const Shortest& s, int w, int d, char* field) {
  const int n = s.point;
  if (d < 2 || s.count != d || n < 0 || n > d || w - 4 < 1) return false;
  const bool negative = std::signbit(x);
  const std::size_t fixedWidth = static_cast<std::size_t>(w - 4);
  std::size_t length = (negative ? 1 : 0) + static_cast<std::size_t>(d) + 1;
  const bool leadingZero = n == 0 && length < fixedWidth;
  if (leadingZero) ++length;
  if (length > fixedWidth) return false;
  char* o = blanksBefore(field, static_cast<std::size_t>(w), length + 4, negative);
  if (leadingZero) *o++ = '0';
  o = std::copy(s.digits, s.digits + n, o);
  *o++ = '.';
  o = std::copy(s.digits + n, s.digits + d, o);
  std::fill_n(o, 4, ' ');
  return true;
}

// The direct path of Fw.d without a scale factor, for the digits that
// quickDigits rounded at the field's place or one place further (then one
// zero is appended): as formatFixed writes them. False for every other case
// (a shortest form of one digit 1, whose size the general path decides by its
// logarithm, a field the value does not fit, more than 15 digits), which
// takes formatFixed.
bool fixedDirect(double x, const Shortest& s, int w, int d, char* field) {
  const int places = s.point + d;  // the digits up to the rounding place
  if (w < 1 || places > kSafeDigits || places < s.count || places > s.count + 1) return false;
  if (s.count == 1 && s.digits[0] == '1') return false;
  if (s.point > w - 1) return false;
  const bool negative = std::signbit(x);
  const std::size_t whole = s.point > 0 ? static_cast<std::size_t>(s.point) : 0;
  const std::size_t decimals = static_cast<std::size_t>(d);
  const std::size_t width = static_cast<std::size_t>(w);
  std::size_t length = (negative ? 1 : 0) + whole + 1 + decimals;
  const bool leadingZero = whole == 0 && (length < width || decimals == 0);
  if (leadingZero) ++length;
  if (length > width) return false;
  // The digits of the value, then the appended zero, as one run split at the
  // point; a value below 1 has -point zeros after the point first.
  char run[kSafeDigits + 1];
  std::copy(s.digits, s.digits + s.count, run);
  if (places > s.count) run[s.count] = '0';
  char* o = blanksBefore(field, width, length, negative);
  if (leadingZero) *o++ = '0';
  o = std::copy(run, run + whole, o);
  *o++ = '.';
  if (s.point < 0) o = std::fill_n(o, static_cast<std::size_t>(-s.point), '0');
  std::copy(run + whole, run + places, o);
  return true;
}

// How formatReal gave the characters of a field: straight into it, in
// `out` as the field asks, in `out` in another form that fits (see
// formatInstead), or not at all.
enum class RealText { Field, Out, Instead, Asterisks };

// Whether a real that does not fit its field takes another form that fits
// (true but inside formatInternalOrAsterisks).
thread_local bool fitInstead = true;

// A finite real that its field cannot hold as the field asks, in a form that
// fits the same width, so that no value is lost to asterisks: an F field
// first with fewer decimals (the scale factor kept), then every field in the
// exponent form with one digit before the point and as many after as the
// width leaves (1PEw.d down to 1PEw.0, "1.E+20" in six columns). False only
// for a field too narrow for any exponent form.
bool formatInstead(const Item& item, double x, int scale, std::string& out, std::string& digits) {
  // The value's own digits: those formatReal holds may be rounded already.
  Shortest s = shortestDigits(std::fabs(x));
  if (item.field == 'F') {
    for (int d = item.digits - 1; d >= 0; --d)
      if (formatFixed(x, s, item.width, d, scale, out, digits)) return true;
  }
  const int sign = std::signbit(x) && x != 0.0 ? 1 : 0;
  // d digits after the point, the point, one digit before it and four of
  // the exponent.
  for (int d = std::min(item.width - 6 - sign, kMaxNumber - 1); d >= 0; --d)
    if (formatExponent(x, s, item.width, d, 1, out, digits)) return true;
  return false;
}

// The characters of a real (or an integer's real value) in an F, E or G
// field: with the shortcuts on, written straight into `field` (the item's
// width of characters) where a direct path takes the value, otherwise into
// `out`; Asterisks when the value does not fit.
RealText formatReal(const Item& item, double x, int scale, char* field, std::string& out,
                    std::string& digits) {
  // The digits the field keeps, where they follow from the value alone.
  const double a = std::fabs(x);
  const int d = item.digits;
  int keep = 0;
  if (item.field == 'G') {
    // A scale factor would change the digits of G's exponent form.
    keep = scale == 0 ? d : 0;
  } else if (item.field == 'E') {
    keep = scale > 0 ? d + 1 : d + scale;
    if (scale <= -d || scale > d + 1) keep = 0;
  } else if (a != 0.0 && a >= 1e-40 && a < 1e38) {
    // The point of F's rounding is known once quickDigits has found the
    // value's: try with the estimate and take the digits only when they
    // were rounded at the place F needs.
    const int estimate = decadeEstimate(a) + 1;
    keep = estimate + (a >= powerOfTen(estimate) ? 1 : 0) + d + scale;
  }
  Shortest shortest;
  const bool quick = a != 0.0 && quickDigits(a, keep, shortest);
  if (!quick || (item.field == 'F' && shortest.point + d + scale != keep &&
                 shortest.point + d + scale != keep + 1)) {
    shortest = shortestDigits(a);
  }
  const bool quickKept = quick && shortest.count == keep;
  if (quickKept && shortcuts && field != nullptr) {
    // The digits are the field's significant digits: E and the exponent
    // form of G write them as they stand, as formatExponent would.
    const std::string_view kept(shortest.digits, static_cast<std::size_t>(keep));
    const auto width = static_cast<std::size_t>(item.width);
    const bool negative = std::signbit(x);
    if (item.field == 'G') {
      if (fixedGeneral(x, shortest, item.width, d, field)) return RealText::Field;
      if ((shortest.point < 0 || shortest.point > d) &&
          exponentInto(field, width, kept, shortest.point, 0, negative)) {
        return RealText::Field;
      }
    } else if (item.field == 'E') {
      if (exponentInto(field, width, kept, shortest.point - scale, scale, negative)) {
        return RealText::Field;
      }
    } else if (scale == 0 && fixedDirect(x, shortest, item.width, d, field)) {
      return RealText::Field;
    }
  }
  bool fits = false;
  if (item.field == 'F') {
    fits = formatFixed(x, shortest, item.width, item.digits, scale, out, digits);
  } else if (item.field == 'E') {
    fits = formatExponent(x, shortest, item.width, item.digits, scale, out, digits);
  } else {
    fits = formatGeneral(x, shortest, item.width, item.digits, scale, out, digits);
  }
  if (fits) return RealText::Out;
  if (!fitInstead || !std::isfinite(x)) return RealText::Asterisks;
  return formatInstead(item, x, scale, out, digits) ? RealText::Instead : RealText::Asterisks;
}

// The text of the last reals written, by field and value: a page or a
// record writes the same value in the same field again and again (the unset
// marker above all, and zeros), and a field's text is a function of the
// value's bits, the field and the scale factor alone. Direct-mapped on a hash
// of all of them; a field wider than an entry's text is never kept.
struct KeptReal {
  std::uint64_t bits = 0;
  std::int16_t width = 0;  // 0 for an empty entry
  std::int16_t digits = 0;
  std::int16_t scale = 0;
  char field = 0;
  char text[40] = {};  // the field's `width` characters
};
constexpr std::size_t kKeptReals = 256;

KeptReal& keptReal(std::uint64_t bits, const Item& item, int scale) {
  static std::array<KeptReal, kKeptReals> kept;
  std::uint64_t key = bits ^ (static_cast<std::uint64_t>(item.width) << 8) ^
                      (static_cast<std::uint64_t>(item.digits & 0xff) << 20) ^
                      (static_cast<std::uint64_t>(scale & 0xff) << 32) ^
                      static_cast<std::uint64_t>(item.field);
  key *= 0x9E3779B97F4A7C15ull;
  return kept[static_cast<std::size_t>(key >> 56) % kKeptReals];
}

// A real (finite) in an F, E or G field, written into the item's width of
// characters at `field`: a kept text, a direct path's or the general path's
// characters, or asterisks when it does not fit.
void placeReal(const Item& item, double x, int scale, char* field, std::string& out,
               std::string& digits) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto width = static_cast<std::size_t>(item.width);
  KeptReal& k = keptReal(bits, item, scale);
  if (k.width == item.width && k.bits == bits && k.field == item.field && k.digits == item.digits &&
      k.scale == scale) {
    std::memcpy(field, k.text, width);
    return;
  }
  switch (formatReal(item, x, scale, field, out, digits)) {
  case RealText::Field: break;
  case RealText::Out:
    assert(out.size() == width);
    std::memcpy(field, out.data(), width);
    break;
  case RealText::Instead:
    // Not kept: the text depends on whether the call takes another form.
    assert(out.size() == width);
    std::memcpy(field, out.data(), width);
    return;
  case RealText::Asterisks: std::fill_n(field, width, '*'); return;
  }
  if (width > sizeof k.text || item.digits > kMaxNumber) return;
  k.bits = bits;
  k.width = static_cast<std::int16_t>(item.width);
  k.digits = static_cast<std::int16_t>(item.digits);
  k.scale = static_cast<std::int16_t>(scale);
  k.field = item.field;
  std::memcpy(k.text, field, width);
}

// Iw and Iw.m straight into the `field` of w characters (at least m digits,
// one when m is not given; zero in Iw.0 is blank); false when the value does
// not fit. The same characters as formatInteger.
bool integerInto(char* field, std::int64_t v, int w, int m) {
  const auto width = static_cast<std::size_t>(w);
  if (m == 0 && v == 0) {
    std::fill_n(field, width, ' ');
    return true;
  }
  const bool negative = v < 0;
  std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  char buffer[24];
  char* first = buffer + sizeof buffer;
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const auto count = static_cast<std::size_t>(buffer + sizeof buffer - first);
  const std::size_t shown = std::max(count, static_cast<std::size_t>(std::max(m, 1)));
  const std::size_t length = shown + (negative ? 1 : 0);
  if (length > width) return false;
  char* o = blanksBefore(field, width, length, negative);
  o = std::fill_n(o, shown - count, '0');
  std::copy(first, buffer + sizeof buffer, o);
  return true;
}

// The characters of one value field by the general path; a value that does
// not fit, or that is of the wrong kind for the field, fills the field with
// asterisks.
void formatField(const Item& item, const FmtValue& value, int scale, std::string& out,
                 std::string& digits) {
  bool fits = false;
  switch (item.field) {
    case 'A':
      if (value.isText()) {
        const std::string& text = value.text();
        const std::size_t width = static_cast<std::size_t>(item.width);
        if (width == 0) {
          out.assign(text);
        } else if (text.size() < width) {
          out.assign(width - text.size(), ' ');
          out.append(text);
        } else {
          out.assign(text, 0, width);
        }
        return;
      }
      out.assign(static_cast<std::size_t>(std::max(item.width, 1)), '*');
      return;
    case 'I':
      fits = value.isInteger() && formatInteger(value.integer(), item.width, item.digits, out);
      break;
    default: {
      if (value.isText()) break;
      const double x = value.isInteger() ? static_cast<double>(value.integer()) : value.real();
      if (!std::isfinite(x)) break;
      const RealText text = formatReal(item, x, scale, nullptr, out, digits);
      fits = text == RealText::Out || text == RealText::Instead;
      break;
    }
  }
  if (!fits) out.assign(static_cast<std::size_t>(item.width), '*');
}

// ---------------------------------------------------------------------------
// The line being built: its characters in a buffer that is blank beyond them,
// so that a gap left by nX or Tn needs no writing, and a field is formed in
// place. A statement's lines are built one after another in the same buffer.
class LineBuffer {
 public:
  LineBuffer() { std::memset(local_, ' ', sizeof local_); }
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;

  // The place of `n` characters from `column` on; the line then reaches at
  // least to their end (blank where they are not written).
  char* at(std::size_t column, std::size_t n) {
    const std::size_t end = column + n;
    if (end > capacity_) grow(end);
    length_ = std::max(length_, end);
    return data_ + column;
  }
  // The line's characters into `line`, and the buffer blank again.
  void moveInto(std::string& line) {
    line.assign(data_, length_);
    std::memset(data_, ' ', length_);
    length_ = 0;
  }

 private:
  void grow(std::size_t end) {
    const std::size_t capacity = std::max(end, 2 * capacity_);
    if (data_ == local_) {
      heap_.assign(capacity, ' ');
      std::memcpy(heap_.data(), local_, length_);
    } else {
      heap_.resize(capacity, ' ');
    }
    data_ = heap_.data();
    capacity_ = capacity;
  }

  char local_[256];
  std::string heap_;
  char* data_ = local_;
  std::size_t capacity_ = sizeof local_;
  std::size_t length_ = 0;
};

// One write statement: walks the items with the current line and column,
// repeating groups, ending a line at / and at a restart, and stopping at the
// end of the layout when the values are used up, or at the next value field
// once they are. With firstOnly it stops after the first line.
// Writes the statement's lines into `lines` from its start, reusing the
// strings already there (and their storage), and returns how many it wrote.
std::size_t runStatement(const View& node, std::span<const FmtValue> values,
                         std::vector<std::string>& lines, bool firstOnly) {
  std::size_t used = 0;
  std::size_t column = 0;  // 0-based
  int scale = 0;
  std::size_t next = 0;  // the next value
  std::string field;
  std::string digits;
  LineBuffer line;

  struct Repeat {
    std::size_t begin;
    int left;
  };
  std::vector<Repeat> repeats;
  repeats.reserve(node.depth);

  const auto place = [&](std::string_view text) {
    std::memcpy(line.at(column, text.size()), text.data(), text.size());
    column += text.size();
  };
  // The line built into the string of `lines` at `used`: a vector kept from
  // one statement to the next brings its strings' storage along.
  const auto complete = [&]() {
    if (used == lines.size()) lines.emplace_back();
    line.moveInto(lines[used]);
    ++used;
  };
  // Ends the current line; false when no further line is wanted.
  const auto endLine = [&]() {
    complete();
    if (firstOnly) return false;
    column = 0;
    return true;
  };
  // Ends the statement with the current line.
  const auto finish = [&]() {
    complete();
    return used;
  };

  const Item* const items = node.items;
  const std::string_view chars = node.chars;
  std::size_t pc = 0;
  for (;;) {
    if (pc == node.count) {
      // A resumed part without a value field could never use the remaining
      // values: the statement ends instead of looping.
      if (next == values.size() || !node.restartTakesValues) break;
      if (!endLine()) return used;
      repeats.clear();
      pc = node.restart;
      continue;
    }
    const Item& item = items[pc];
    switch (item.kind) {
    case Kind::Literal: place(chars.substr(item.textAt, item.textLength)); break;
    case Kind::Skip: column += static_cast<std::size_t>(item.count); break;
    case Kind::Tab: column = static_cast<std::size_t>(item.count - 1); break;
    case Kind::Scale: scale = item.count; break;
    case Kind::Slash:
      for (int i = 0; i < item.count; ++i) {
        if (!endLine()) return used;
      }
      break;
    case Kind::GroupBegin: repeats.push_back({pc, item.count}); break;
    case Kind::GroupEnd:
      if (--repeats.back().left > 0) {
        pc = repeats.back().begin + 1;
        continue;
      }
      repeats.pop_back();
      break;
    case Kind::Field: {
      const auto width = static_cast<std::size_t>(item.width);
      for (int i = 0; i < item.count; ++i) {
        if (next == values.size()) return finish();
        const FmtValue& value = values[next++];
        if (shortcuts) {
          // The direct paths: each writes the field's characters in place.
          if (item.field == 'A') {
            if (value.isText()) {
              // Right-aligned in its width, cut to the width, or in its
              // own length without a width.
              const std::string& text = value.text();
              if (width == 0 || text.size() >= width) {
                place(std::string_view(text).substr(0, width == 0 ? text.size() : width));
              } else {
                char* o = line.at(column, width);
                o = std::fill_n(o, width - text.size(), ' ');
                std::memcpy(o, text.data(), text.size());
                column += width;
              }
              continue;
            }
          } else if (item.field == 'I') {
            if (value.isInteger()) {
              char* o = line.at(column, width);
              if (!integerInto(o, value.integer(), item.width, item.digits))
                std::fill_n(o, width, '*');
              column += width;
              continue;
            }
          } else if (!value.isText()) {
            const double x =
                value.isInteger() ? static_cast<double>(value.integer()) : value.real();
            if (std::isfinite(x)) {
              placeReal(item, x, scale, line.at(column, width), field, digits);
              column += width;
              continue;
            }
          }
        }
        formatField(item, value, scale, field, digits);
        place(field);
      }
      break;
    }
    }
    ++pc;
  }
  return finish();
}

}  // namespace

std::string formatInternalOrAsterisks(const Layout& layout, std::span<const FmtValue> values) {
  struct Strict {
    bool saved = fitInstead;
    Strict() { fitInstead = false; }
    ~Strict() { fitInstead = saved; }
  } strict;
  return formatInternal(layout, values);
}

Layout::Layout(std::string_view text) {
  // The parser reads the text up to the '\0' of a string of its own.
  std::string own(text);
  auto node = std::make_unique<format_detail::Node>(format_detail::Parser(own).parse());
  node->text = std::move(own);
  text_ = node->text;
  view_ = node->view();
  root_ = std::move(node);
}
Layout::Layout(const format_detail::View& compiled, std::string_view text)
    : text_(text), view_(compiled) {}
Layout::~Layout() = default;
Layout::Layout(const Layout& other)
    : root_(other.root_ ? std::make_unique<format_detail::Node>(*other.root_) : nullptr),
      text_(root_ ? std::string_view(root_->text) : other.text_),
      view_(root_ ? root_->view() : other.view_) {}
Layout& Layout::operator=(const Layout& other) {
  if (this != &other) *this = Layout(other);
  return *this;
}
// A layout's own parse stays where it is when the layout moves: the views
// move along with it.
Layout::Layout(Layout&& other) noexcept
    : root_(std::move(other.root_)), text_(other.text_), view_(other.view_) {
  other.text_ = {};
  other.view_ = {};
}
Layout& Layout::operator=(Layout&& other) noexcept {
  if (this != &other) {
    root_ = std::move(other.root_);
    text_ = other.text_;
    view_ = other.view_;
    other.text_ = {};
    other.view_ = {};
  }
  return *this;
}

void keepRealTexts(bool on) { shortcuts = on; }

std::vector<std::string> formatLines(const Layout& layout, std::span<const FmtValue> values) {
  std::vector<std::string> lines;
  runStatement(layout.view_, values, lines, false);
  return lines;
}

std::size_t formatLinesInto(const Layout& layout, std::span<const FmtValue> values,
                            std::vector<std::string>& lines) {
  return runStatement(layout.view_, values, lines, false);
}

std::string formatInternal(const Layout& layout, std::span<const FmtValue> values) {
  std::vector<std::string> lines;
  runStatement(layout.view_, values, lines, true);
  return std::move(lines.front());
}

}  // namespace keld::engine
