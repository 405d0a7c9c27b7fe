/*
 * Converts one entered value to SI, sorts it against four limits and either hands it back or
 * reports it. PPCHKN tests the raw input for absence, compares the converted value with slightly
 * widened limits, sets the counts and, outside the expected band, turns the limits back into
 * display units. writeMessage then builds the texts once and writes them to up to two units. Word
 * 7 of the control record steers the conversion in both directions, so the two must stay inverse
 * to each other.
 */
#include "engine/propdata/ppchk.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/value_helpers.h"
#include "engine/propdata/property_seams.h"

namespace keld::engine {

namespace {

// Word k of the record, counted from 1. A record too short to hold it reads as 0, which means no
// message unit and no unit conversion.
int word(std::span<const int> w, int k) {
  return k >= 1 && k <= static_cast<int>(w.size()) ? w[static_cast<std::size_t>(k - 1)] : 0;
}

enum class Finding { Omitted, AbovePermitted, AboveExpected, BelowExpected, BelowPermitted };

// The exponent that chooses a print form: the integer part of log10 of the
// magnitude, 1 for a magnitude of 1E-20 or less.
int decade(float v) {
  const float a = std::fabs(v);
  // Keeps zero away from log10; a zero then prints in F10.2.
  if (a <= 1.0e-20f) return 1;
  // Truncation is towards zero, so 5 and 0.5 both give 0 while 0.05 gives -1. The thresholds in
  // valueText and limitText are set for this, not for a floor.
  return static_cast<int>(std::trunc(std::log10(a)));
}

std::string format(const char* layout, float v) {
  // Six print forms in all; each is parsed once.
  static const Layout kE("E10.3"), kF0("F10.0"), kF2("F10.2"), kF5("F10.5"), kF7("F10.7");
  const std::string_view l(layout);
  const Layout& k = l == "E10.3"   ? kE
                    : l == "F10.0" ? kF0
                    : l == "F10.2" ? kF2
                    : l == "F10.5" ? kF5
                                   : kF7;
  return formatInternal(k, {v});
}

// The value as shown in the message (10 characters).
std::string valueText(float v, int unitKind) {
  if (unitKind == 2) return format("F10.2", v);
  const int e = decade(v);
  if (e > 6 || e < -5) return format("E10.3", v);
  if (e >= 4) return format("F10.0", v);
  if (e >= 1) return format("F10.2", v);
  if (e >= -2) return format("F10.5", v);
  return format("F10.7", v);
}

std::string limitText(float v) {
  const int e = decade(v);
  if (e > 3 || e < -3) return format("E10.3", v);
  if (e >= 0) return format("F10.2", v);
  return format("F10.5", v);
}

// The violated pair of limits in the display units (24 characters, then cut
// at its leading blanks as the message prints it).
std::string rangeText(float lo, float hi) {
  // The slash sits at a fixed place, so a short upper limit leaves its blanks on one side; the two
  // replacements move them without changing the length. Limits 1 and 50 end as "  1.00   /   50.00
  // )" after the leading blanks are cut down to two.
  std::string t = limitText(lo) + " /" + limitText(hi) + " )";
  if (t.substr(10, 5) == " /   ") t.replace(10, 5, "  /  ");
  if (t.substr(10, 7) == "  /    ") t.replace(10, 7, "   /   ");
  if (t.compare(0, 5, "     ") == 0) return t.substr(4);
  if (t.compare(0, 3, "   ") == 0) return t.substr(2);
  return t;
}

void writeMessage(std::span<int> control, Finding f, int set, int level, int line, int item,
                  float shownValue, int unitKind, std::string_view name, float lo, float hi) {
  static const Layout kSeparator(R"L(/1X,78("*"))L");
  static const Layout kHeading(R"L(/A16,A11," item ",A6," :  ",A)L");
  static const Layout kValue(R"L(" Input value (",A," ) is ",A," range (",A)L");
  static const Layout kOmitted(R"L(" Input value omitted")L");
  static const Layout kLevel(R"L(" ( Pressure level",I2," of this stream )")L");
  static const Layout kPhaseLevel(
      R"L(" ( Pressure level",I2," phase component",I2," of this stream )")L");

  // A zero system is displayed as SI and a negative one as its magnitude; systems 4 to 6 share the
  // unit labels of 1 to 3. PPCHKN derives the same display system for the limits, so change both
  // together.
  const int c = word(control, 7);
  const int display = c > 0 ? c : (c == 0 ? 1 : -c);
  const int base = display > 3 ? display - 3 : display;

  // The field texts.
  static const Layout kSet("I2");
  const std::string label =
      fixedText(line < 400 ? "*  Stream" : "Component", 9) + formatInternal(kSet, {set});
  int shownItem = item;
  int component = 0;
  if (line >= 350 && line < 400) {
    component = line - 350;
    if (component > 20) component = line - 370;
    if (line == 350) {
      component = item / 6;
      shownItem = item - 6 * (item / 6);
    }
  }
  static const Layout kLineItem1(R"L(I3,".",I1)L");
  static const Layout kLineItem2(R"L(I3,".",I2)L");
  const std::string lineItem =
      fixedText(formatInternal(shownItem < 10 ? kLineItem1 : kLineItem2, {line, shownItem}), 6);

  std::string description(trimRight(name));
  if (unitKind > 0) {
    std::string unit;
    if (unitKind == 1) {
      unit = (c == 2 || c == 5) ? "deg F" : (c == 4 || c == 6) ? "deg K" : "deg C";
    } else {
      unit = std::string(trimBoth(unitEntries(base >= 1 && base <= 3 ? base : 1).label(unitKind)));
    }
    description += " : " + unit;
  }
  description = fixedText(description, 37);

  const char* prefix = " ** WARNING P11 ";
  if (f == Finding::AbovePermitted || f == Finding::BelowPermitted) prefix = " *** ERROR P2 **";
  if (f == Finding::Omitted) prefix = " *** ERROR P1 **";
  const std::string last = f == Finding::Omitted ? fixedText(name, 30) : description;

  std::string valueLine;
  if (f != Finding::Omitted) {
    std::string v = valueText(shownValue, unitKind);
    if (v.compare(0, 3, "   ") == 0) v = v.substr(2);
    const char* which = f == Finding::AbovePermitted  ? "above permitted"
                        : f == Finding::AboveExpected ? "above expected"
                        : f == Finding::BelowExpected ? "below expected"
                                                      : "below permitted";
    valueLine = formatInternal(kValue, {v, which, rangeText(lo, hi)});
  }

  const bool levelLine = level > 0 || line >= 350;
  for (int u = 1; u <= 2; ++u) {
    const int unit = word(control, u);
    if (unit <= 0) continue;
    if (u == 1) {
      // Called once per message, before the first unit's output. The 5 or 6 equals the records
      // written below: separator and heading take two each because of their leading slash, the
      // value one, and the level line one more.
      propertySeams().PPWLIN(control, levelLine ? 6 : 5);
      writeFormatted(unit, kSeparator);
    }
    writeFormatted(unit, kHeading, {prefix, label, lineItem, last});
    if (f == Finding::Omitted) {
      writeFormatted(unit, kOmitted);
    } else {
      static const Layout kText("A");
      writeFormatted(unit, kText, {valueLine});
    }
    if (!levelLine) continue;
    if (line >= 350 && line < 400) {
      writeFormatted(unit, kPhaseLevel, {level < 1 ? 1 : level, component});
    } else {
      writeFormatted(unit, kLevel, {level});
    }
  }
}

}  // namespace

void PPCHKN(std::span<int> control, int kind, int unitKind, int set, int level, int line, int item,
            float& input, float& output, int& outputInt, std::string_view name, float l1, float l2,
            float u2, float u1, MessageCounts& counts) {
  const int c = word(control, 7);
  const int s = c > 3 ? c - 3 : c;
  const int k = std::abs(kind);
  float v = input;
  UnitEntries units;
  // With word 7 at zero or below, or without a units table entry, the input is taken to be in SI
  // already.
  const bool converts = s > 0 && unitKind > 0;
  if (converts) {
    units = unitEntries(s <= 3 ? s : 1);
    v = units.factor(unitKind) * input;
    // Entry 2 of the units table is the temperature offset; systems 4 to 6 hold absolute
    // temperatures and need none.
    if (unitKind == 1 && c <= 3) v += units.factor(2);
  }

  const float t = (std::fabs(l2) + std::fabs(u2)) * 1.0e-6f;
  // The lower tolerance is held to half of a small positive l1, or it could swallow the limit.
  // With l1 = 1E-4, l2 = 1 and u2 = 999, t is 0.001 but t2 is 5E-5, so a zero is still found below
  // the permitted range.
  const float t2 = l1 > 1.0e-10f ? std::fmin(t, l1 / 2.0f) : t;

  // Absence is judged on the input before conversion, since a factor or offset would move the
  // unset marker out of its window.
  const bool absent = input > 1.0e19f || (input > 1.0e-21f && input < 1.0e-19f) ||
                      ((k == 2 || k == 4) && std::fabs(input) < 1.0e-19f);
  Finding f = Finding::Omitted;
  auto writeOutputs = [&] {
    output = v;
    // Beyond 100000 in magnitude outputInt keeps what the caller had in it.
    if (std::fabs(v) <= 100000.0f) outputInt = static_cast<int>(std::lround(v));
  };
  if (absent) {
    input = kUnset;
    if (k > 2) {
      output = kUnset;
      outputInt = 0;
    }
    // Stands as the outcome for an optional value alone. A required one goes on with f still
    // Omitted, and the error branch below replaces it with 1.
    counts(2) = -2;
    if (kind < 0) return;
  } else if (v > u1 + t) {
    f = Finding::AbovePermitted;
  } else if (v > u2 + t) {
    f = Finding::AboveExpected;
  } else if (v >= l2 - t2) {
    // Both upper bands are ruled out by now, so one comparison with the lower expected limit
    // settles acceptance.
    writeOutputs();
    counts(2) = 0;
    return;
  } else if (v < l1 - t2) {
    f = Finding::BelowPermitted;
  } else {
    f = Finding::BelowExpected;
  }

  if (f == Finding::AboveExpected || f == Finding::BelowExpected) {
    writeOutputs();
    counts(2) = -1;
    counts(3) += 1;
  } else {
    // Reached for a missing required value as well as for a violated permitted limit. In the
    // latter case output and outputInt are left untouched.
    counts(2) = 1;
    counts(1) += 1;
  }

  // The value and the violated limits in the user's units.
  const bool permitted = f == Finding::AbovePermitted || f == Finding::BelowPermitted;
  float lo = permitted ? l1 : l2;
  float hi = permitted ? u1 : u2;
  float shown = input;
  const int display = c > 0 ? c : (c == 0 ? 1 : -c);
  const int base = display > 3 ? display - 3 : display;
  if (unitKind > 0 && base >= 1 && base <= 3) {
    const UnitEntries d = unitEntries(base);
    const float factor = d.factor(unitKind);
    // Inverse of the conversion above: SI = factor x value + offset, hence value = SI / factor -
    // offset / factor.
    lo /= factor;
    hi /= factor;
    if (unitKind == 1 && c < 4) {
      lo -= d.factor(2) / factor;
      hi -= d.factor(2) / factor;
    }
    if (c <= 0) {
      // For a positive system the input is already in the user's units and is shown as entered;
      // otherwise it was read as SI and has to follow the limits into the display units.
      shown = input / factor;
      if (unitKind == 1 && c <= 3) shown -= d.factor(2) / factor;
    }
  }
  writeMessage(control, f, set, level, line, item, shown, unitKind, name, lo, hi);
}

}  // namespace keld::engine
