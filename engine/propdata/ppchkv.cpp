/*
 * Converts a value in place to SI, gives it a band number and reports it unless it is accepted or
 * is a missing optional one. PPCHKV keeps the raw value for the missing test and the message,
 * placeOf works out the deck line, item and sub-line, and writeMessage picks header and wording
 * from the band. The band number is the link between these steps, so a new band needs a branch in
 * both PPCHKV and writeMessage.
 */
#include "engine/propdata/ppchk.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/common/format.h"
#include "engine/common/value_helpers.h"
#include "engine/propdata/property_seams.h"

namespace keld::engine {

namespace {

int word(std::span<const int> w, int k) {
  return k >= 1 && k <= static_cast<int>(w.size()) ? w[static_cast<std::size_t>(k - 1)] : 0;
}

// Missing as the checks count it: the unset marker, or above 1E19.
bool missing(float v) { return (v > 1.0e-21f && v < 1.0e-19f) || v > 1.0e19f; }

// Where the value stands in the deck: line, item, sub-line, the "A" letter
// and the family word of the message.
struct Place {
  int line = 0;
  int item = 0;
  int sub = 1;
  char letter = ' ';
  const char* family = "COMPONENT";
};

Place placeOf(int kind, int subLine, int occurrence, int position) {
  Place p;
  int k = std::abs(kind);
  if (k >= 1 && k <= 6) {
    if (k == 1 && position > 6) k = 2;
    static constexpr int kBase[6] = {410, 420, 430, 310, 320, 330};
    const int base = kBase[k - 1];
    p.family = k >= 4 ? "STREAM" : "COMPONENT";
    if (subLine != 0) {
      p.line = base + (position - 1) % 6 + 1;
      p.sub = (occurrence + 5) / 6;
      p.item = occurrence - 6 * (p.sub - 1);
    } else {
      p.line = base;
      p.sub = occurrence;
      p.item = (position - 1) % 6 + 1;
    }
  } else {
    const bool stream = k == 11;
    p.family = stream ? "STREAM" : "COMPONENT";
    p.item = (position - 1) % 6 + 1;
    if (occurrence != 0) {
      p.sub = occurrence;
      p.line = stream ? 302 : (k == 12 ? 441 : 402);
    } else {
      p.sub = 1;
      p.line = (position - 1) / 6 + (stream ? 303 : 403);
    }
  }
  // A second sub-line marked by the letter A needs no occurrence number, and writeMessage leaves
  // that line out for it.
  if (p.sub == 2 && subLine == 1) p.letter = 'A';
  return p;
}

// The raw input as the band line shows it.
std::string valueText(float raw, int band) {
  static const Layout kF2("F10.2");
  static const Layout kF3("F10.3");
  static const Layout kE("E12.5");
  const float a = std::fabs(raw);
  // Zero and other magnitudes up to 0.099 would lose their digits in the fixed forms, so they go
  // to the E form, as do those from 1E5 up.
  if (a > 0.099f && a < 1.0e5f) return formatInternal(band == 1 ? kF3 : kF2, {raw});
  return formatInternal(kE, {raw});
}

void writeMessage(std::span<int> control, int band, const Place& p, int set, float raw) {
  static const Layout kSeparator(R"L(/1X,78("*"))L");
  static const Layout kError1(
      R"L(/" *** ERROR P1 *** LINE",I4,A1," ITEM",I2,", IN SET",I3,"  OF ",A," DATA:")L");
  static const Layout kError2(
      R"L(/" *** ERROR P2 *** LINE",I4,A1," ITEM",I2,", IN SET",I3,"  OF ",A," DATA:")L");
  static const Layout kWarning(
      R"L(/" ** WARNING P11 ** LINE",I4,A1," ITEM",I2,", IN SET",I3,"  OF ",A," DATA:")L");
  static const Layout kOccurrence(R"L("+",66X,"OCCURENCE",I3)L");
  static const Layout kNone(R"L(18X,"NO INPUT VALUE SUPPLIED")L");
  static const Layout kPermitted(R"L(18X,"INPUT VALUE (",A," ) IS ",A," PERMITTED RANGE")L");
  static const Layout kExpected(R"L(19X,"INPUT VALUE (",A," ) IS ",A," EXPECTED RANGE")L");
  static const Layout kOmitted(
      R"L(18X,"INPUT VALUE IS ",A," PERMITTED RANGE"," - TREATED AS IF OMITTED")L");

  // The lenient bands -1 and -4 share the warning header, although PPCHKV adds nothing to the
  // warning count for them.
  const Layout& header = band == 5 ? kError1 : (band == 4 || band == 1) ? kError2 : kWarning;
  const FmtValues headerValues{p.line, std::string(1, p.letter), p.item, set, p.family};
  const std::string shown = valueText(raw, band);
  const char* side = (band == 4 || band == 3 || band == -4) ? "ABOVE" : "BELOW";

  for (int u = 1; u <= 2; ++u) {
    const int unit = word(control, u);
    if (unit <= 0) continue;
    if (u == 1) propertySeams().PPWLIN(control, 9);
    writeFormatted(unit, kSeparator);
    writeFormatted(unit, header, headerValues);
    if (p.sub > 1 && p.letter != 'A') writeFormatted(unit, kOccurrence, {p.sub});
    switch (band) {
    case 5: writeFormatted(unit, kNone); break;
    case 4:
    case 1: writeFormatted(unit, kPermitted, {shown, side}); break;
    case 3:
    case 2: writeFormatted(unit, kExpected, {shown, side}); break;
    default: writeFormatted(unit, kOmitted, {side}); break;
    }
    if (u == 1) writeFormatted(unit, kSeparator);
  }
}

}  // namespace

void PPCHKV(std::span<int> control, int quantity, int kind, int subLine, int occurrence,
            int position, int set, float& value, float l1, float l2, float u2, float u1,
            MessageCounts& counts) {
  // Kept because value is overwritten below, while the missing test and the printed text need the
  // number as entered.
  const float raw = value;
  const int u = word(control, 7);
  const int system = u > 3 ? u - 3 : u;
  if (system >= 1 && system <= 3 && quantity > 0) {
    const UnitEntries units = unitEntries(system);
    value *= units.factor(quantity);
    if (quantity == 1 && u <= 3) value += units.factor(2);
  }

  const int k = std::abs(kind);
  const bool lenient = kind < 0;
  // Bands: 1 below permitted, 2 below expected, 3 above expected, 4 above permitted, 5 missing; -1
  // and -4 are 1 and 4 for a lenient check.
  int band = 0;
  if (missing(raw) || ((k == 10 || k == 11) && std::fabs(raw) < 1.0e-19f)) {
    value = kUnset;
    counts(2) = -2;
    if (lenient) return;
    band = 5;
  } else if (lenient && value > u1) {
    band = -4;
  } else if (value > u1) {
    band = 4;
  } else if (value > u2) {
    // An upper limit belongs to the band beneath it, and so does a lower one. With limits 0, 10,
    // 90 and 100, a value of 90 is accepted, 10 gets band 2 and 0 gets band 1.
    band = 3;
  } else if (value > l2) {
    counts(2) = 0;
    return;
  } else if (value > l1) {
    band = 2;
  } else if (lenient) {
    band = -1;
  } else {
    band = 1;
  }

  // For a missing required value this replaces the -2 set above. Bands 4 and 1 leave the converted
  // value in place; just the missing and lenient cases unset it.
  if (band == 5 || band == 4 || band == 1) {
    counts(2) = 1;
    counts(1) += 1;
  } else if (band == 3 || band == 2) {
    counts(2) = -1;
    counts(3) += 1;
  } else {
    value = kUnset;
    counts(2) = -2;
  }
  writeMessage(control, band, placeOf(kind, subLine, occurrence, position), set, raw);
}

}  // namespace keld::engine
