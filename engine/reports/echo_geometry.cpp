// The geometric data echo: the exchanger arrangement, the tube sets, tubes,
// fins, non-circular tubes, materials and fan hardware of the geometry block,
// in the length units of its units system.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/common/fixed_text.h"
#include "engine/reports/echo_format.h"
#include "engine/reports/echo_lines.h"
#include "engine/reports/input_echo.h"

namespace keld::engine {

namespace {

using std::string_view;

// Placeholder for a field that the writers do not print. In the item tables it stands after the
// texted fields, so that all six positions are filled.
constexpr string_view kNotUsedStar = "    *THIS ITEM IS NOT USED AT PRESENT";
constexpr string_view kNotUsed = "    THIS ITEM IS NOT USED AT PRESENT";
// Width handed to convertLine for the unit labels; it is narrower than the 14 characters of the
// unit table.
constexpr std::size_t kUnitWidth = 12;

// Field types of the geometry block by line (quantity codes > 0, description
// tables < 0); lines not listed are plain.
std::array<int, 6> geometryTypes(int line) {
  // Runs parallel to geometryRecord: position f here and item f there describe the same field, so
  // a change to one needs the same change in the other. The sign also has to suit the writer:
  // coded() takes the absolute value as a table number, so a field written through it needs a
  // negative type.
  switch (line) {
  case 1: return {0, 0, 0, -29, -19, 0};
  case 2: return {-12, 1, 1, 0, -26, 0};
  case 3: return {0, 0, 1, 1, 0, 0};
  case 4: return {0, 0, -21, -30, 0, -4};
  case 34: return {0, 1, 1, 1, 0, 1};
  case 35: return {1, 1, 1, 0, -45, -35};
  case 36:
  case 39:
  case 41:
  case 43: return {-8, 25, 1, 1, 1, 0};
  case 37:
  case 40:
  case 42:
  case 44: return {0, 1, 0, 0, 0, 0};
  case 50: return {-24, 18, 15, -24, 18, 15};
  // Fields 4 and 5 are the header material and its density. The header has no conductivity field,
  // so the density code 15 follows the material table directly and field 6 stays plain.
  case 51: return {-24, 18, 15, -24, 15, 0};
  case 52: return {-24, 18, 15, -24, 18, 15};
  case 56: return {-15, 0, -33, 0, 0, 0};
  case 57: return {1, 1, 0, 1, 0, 0};
  case 58: return {0, 0, 1, 31, -7, 0};
  case 60: return {1, 31, 15, 0, 0, 0};
  case 61: return {30, 14, 30, 14, 30, 14};
  case 62: return {0, 30, 0, 0, 0, 0};
  case 63: return {1, 1, 0, 0, 0, 0};
  default:
    if (line >= 45 && line <= 49) return {1, 1, 1, 1, 1, 1};
    return {0, 0, 0, 0, 0, 0};
  }
}

// What the echo needs to know about a geometry line: the record number, which selects the writer's
// branch, the count of leading items that carry a real text, and the six item texts. The texts are
// views, so they must point at literals or at static storage.
struct GeometryRecord {
  int record;
  int texted;
  std::array<string_view, 6> items;
};

// The four fin types differ in their first text alone. The view passed in is stored as it is, so
// it must outlive the returned array; the callers pass literals.
std::array<string_view, 6> finItems(string_view first) {
  return {first,
          "FIN OR STUD CROWN FREQUENCY",
          "FIN OR STUD TIP DIA.PLATE LENGTH",
          "MEAN FIN OR STUD THICKNESS",
          "FIN ROOT DIAMETER",
          "HEAT TRANSFER AREA SCALING FACTOR"};
}
constexpr std::array<string_view, 6> kStudItems{"NUMBER OF STUDS PER CROWN",
                                                "STUD WIDTH",
                                                kNotUsedStar,
                                                kNotUsedStar,
                                                kNotUsedStar,
                                                kNotUsedStar};
std::array<string_view, 6> nonCircularItems(int n) {
  // The numbered texts are built once and kept static because the function returns views into
  // them; views into local strings would dangle as soon as it returned.
  static const std::array<std::array<std::string, 6>, 4> texts = [] {
    std::array<std::array<std::string, 6>, 4> t;
    for (int k = 1; k <= 4; ++k) {
      const std::string s = " (" + std::to_string(k) + ")";
      t[static_cast<std::size_t>(k - 1)] = {
          "LENGTH OF MAJOR AXIS OF TUBE" + s, "LENGTH OF MINOR AXIS OF TUBE" + s,
          "TUBE WALL THICKNESS" + s,          "LENGTH OF MAJOR AXIS OF FIN" + s,
          "LENGTH OF MINOR AXIS OF FIN" + s,  "FIN ROOT THICKNESS" + s};
    }
    return t;
  }();
  std::array<string_view, 6> v;
  for (std::size_t i = 0; i < 6; ++i)
    v[i] = texts[static_cast<std::size_t>(n - 1)][i];
  return v;
}

// Record number, texted fields and item texts of a geometry line.
GeometryRecord geometryRecord(int line) {
  switch (line) {
  case 1:
    return {102,
            5,
            {"NUMBER OF BAYS PER UNIT", "NUMBER OF BUNDLES PER BAY", "NUMBER OF FANS PER BAY",
             "FAN CONFIGURATION", "A OR V FRAME UNIT", kNotUsed}};
  case 2:
    return {103,
            5,
            {"TYPE OF HEADER", "DEPTH OF INLET HEADER", "DEPTH OF OTHER HEADER",
             "PERFORATED PASS PLATE K-FACTOR", "U-BEND EXCHANGER", kNotUsedStar}};
  case 3:
    return {104,
            4,
            {"NUMBER OF INLET NOZZLES", "NUMBER OF OUTLET NOZZLES",
             "INSIDE DIAMETER OF INLET NOZZLES", "INSIDE DIAMETER OF OUTLET NOZZLES", kNotUsedStar,
             kNotUsedStar}};
  case 4:
    return {105,
            6,
            {"NUMBER OF PASSES", "NUMBER OF ROWS", "TYPE OF BUNDLE", "X-SIDE STREAM FLOW DIR.N",
             "BUNDLE RELATIVE DIRECTION    (DEGREES)", "TUBESIDE FLOW ORIENTATION"}};
  case 5:
    return {106,
            2,
            {"NUMBER OF ROWS PER PASS", "NUMBER OF TUBES PER ROW", kNotUsedStar, kNotUsedStar,
             kNotUsedStar, kNotUsedStar}};
  case 6:
    return {107,
            1,
            {"NUMBER OF CIRCUITS", kNotUsedStar, kNotUsedStar, kNotUsedStar, kNotUsedStar,
             kNotUsedStar}};
  case 34:
    return {109,
            6,
            {"NUMBER OF TUBES", "EFFECTIVE TUBE LENGTH", "TOTAL TUBE LENGTH",
             "TUBE TRANSVERSE PITCH", "LAYOUT ANGLE                 (DEGREES)",
             "TUBE LONGITUDINAL PITCH"}};
  case 35:
    return {110,
            6,
            {"TUBE INSIDE DIAMETER (1)", "TUBE OUTSIDE DIAMETER (1)", "COMMON FIN ROOT DIAMETER",
             "NUMBER OF FIN TYPES", "SHAPE OF TUBES", "X-SIDE CORRELATION METHOD"}};
  case 36: return {111, 6, finItems("FIRST TYPE OF FIN")};
  case 37: return {112, 2, kStudItems};
  case 38:
    return {113,
            4,
            {"LAST ROW NUMBER FOR FIRST FIN", "LAST ROW NUMBER FOR SECOND FIN",
             "LAST ROW NUMBER FOR THIRD FIN", "LAST ROW NUMBER FOR FOURTH FIN", kNotUsedStar,
             kNotUsedStar}};
  case 39: return {114, 6, finItems("SECOND TYPE OF FIN")};
  case 40: return {115, 2, kStudItems};
  case 41: return {116, 6, finItems("THIRD TYPE OF FIN")};
  case 42: return {117, 2, kStudItems};
  case 43: return {118, 6, finItems("FOURTH TYPE OF FIN")};
  case 44: return {119, 2, kStudItems};
  case 45:
    return {120,
            6,
            {"TUBE INSIDE DIAMETER (2)", "TUBE OUTSIDE DIAMETER (2)", "TUBE INSIDE DIAMETER (3)",
             "TUBE OUTSIDE DIAMETER (3)", "TUBE INSIDE DIAMETER (4)", "TUBE OUTSIDE DIAMETER (4)"}};
  case 46:
  case 47:
  case 48:
  case 49: return {121 + line - 46, 6, nonCircularItems(line - 45)};
  case 50:
    return {141,
            6,
            {"TUBE MATERIAL", "TUBE THERMAL CONDUCTIVITY", "TUBE DENSITY", "FIRST FIN MATERIAL",
             "FIRST FIN THERMAL CONDUCTIVITY", "FIRST FIN DENSITY"}};
  case 51:
    return {142,
            5,
            {"SECOND FIN MATERIAL", "SECOND FIN THERMAL CONDUCTIVITY", "SECOND FIN DENSITY",
             "HEADER MATERIAL", "HEADER DENSITY", kNotUsedStar}};
  case 52:
    return {143,
            6,
            {"THIRD FIN MATERIAL", "THIRD FIN THERMAL CONDUCTIVITY", "THIRD FIN DENSITY",
             "FOURTH FIN MATERIAL", "FOURTH FIN THERMAL CONDUCTIVITY", "FOURTH FIN DENSITY"}};
  case 53:
  case 54:
  // Records 144 to 146 carry no texts, and ECHMAT returns without output for them.
  case 55: return {144 + line - 53, 0, {}};
  case 56:
    return {160,
            3,
            {"TYPE OF LOUVRE", "LOUVRE ANGLE OR LOSS COEF. (DEGREES/-)", "STEAM COILS",
             kNotUsedStar, kNotUsedStar, kNotUsedStar}};
  case 57:
    return {161,
            6,
            {"PLENUM DEPTH", "GROUND CLEARANCE", "EXIT RECOVERY COEFFICIENT",
             "DISTANCE FROM BUNDLE TO EXCH. EXIT", "FAN GUARD LOSS COEFFICIENT",
             "FAN SUPPORT LOSS COEFFICIENT"}};
  case 58:
    return {162,
            6,
            {"FAN DRIVE EFFICIENCY             (0/0)", "APPROXIMATE FAN STATIC EFFICIENCY(0/0)",
             "EXCHANGER FAN DIAMETER", "FAN SPEED", "FAN INLET TYPE",
             "NO.OF SIDES FROM WHICH FAN DRAWS AIR"}};
  default:
    // All tube-set lines share record 108. The items are the two rows of a column heading, not
    // field texts: 1, 3 and 5 form the upper row and 2, 4 and 6 the lower, as tubeSetLine joins
    // them.
    if (line >= 7 && line <= 33)
      return {108,
              6,
              {"LAST TUBE NO. PASS NO.", "IN SET 1      IN SET 1", "LAST TUBE NO. PASS NO.",
               "IN SET 2      IN SET 2", "LAST TUBE NO. PASS NO.", "IN SET 3      IN SET 3"}};
    return {160 + line - 56, 0, {}};
  }
}

// Layouts shared by the writers.
const Layout& numberPair() {
  // An item text of 41 characters and a number of 10 fill the same 51 columns as a coded entry
  // written with A51, so the right half of the page starts in one column whichever kind stands on
  // the left.
  static const Layout& l = layoutOf<R"(" ", A7, A41, I10, "  ", A7, A41, I10)">();
  return l;
}
const Layout& realPair() {
  static const Layout& l = layoutOf<R"(" ", A7, A41, F10.2, "  ", A7, A41, F10.2)">();
  return l;
}
const Layout& blankLine() {
  static const Layout& l = layoutOf<R"(" ")">();
  return l;
}

// Turns a field number counted from 1 into an array index. Field 0 would wrap round to a huge
// index.
std::size_t at(int field) { return static_cast<std::size_t>(field - 1); }

// Coded-option entry of a field: the option text of its rounded value in the
// description table its type names; the code text shows the code as OPTTXT
// leaves it, or the rounded value as fetched when `asFetched` is set.
std::string coded(const EchoLine& l, int field, bool asFetched = false) {
  const int fetched = l.rounded[at(field)];
  // A working copy, as the look-up may change the code; the fetched value is still needed when
  // asFetched is set.
  int code = fetched;
  return codedEntry(l.entries[at(field)], std::abs(l.types[at(field)]), code,
                    asFetched ? std::optional<int>(fetched) : std::nullopt);
}

std::string cut(const EchoLine& l, int field) {
  return cutUnitEntry(l.entries[at(field)], l.unitLabels[at(field)], l.unitLengths[at(field)]);
}
std::string unit(const EchoLine& l, int field) {
  return unitEntry(l.entries[at(field)], l.unitLabels[at(field)], l.unitLengths[at(field)]);
}

// ------------------------------------------------------------ arrangement

void ECHPAS(const EchoLine& l) {
  static const Layout& kFans = layoutOf<R"(" ", A7, A41, I10, "  ", A7, A51)">();
  static const Layout& kOne = layoutOf<R"(" ", A7, A51)">();
  static const Layout& kHeader = layoutOf<R"(" ", A7, A51, "  ", A7, A41, F10.2)">();
  static const Layout& kPlate = layoutOf<R"(" ", A7, A41, F10.2, "  ", A7, A41, F10.2)">();
  static const Layout& kBundle = layoutOf<R"(" ", A7, A51, "  ", A7, A51)">();
  static const Layout& kDirection = layoutOf<R"(" ", A7, A41, F10.1, "  ", A7, A51)">();
  static const Layout& kArrangement = layoutOf<R"(" ", 46X, "** PASS AND TUBE ARRANGEMENTS **")">();
  // The arrays count from 0 while coded, cut and unit take field numbers from 1, so L[1] belongs
  // with cut(l, 2) and values[1].
  const auto& L = l.labels;
  const auto& E = l.entries;
  const auto& n = l.rounded;
  switch (l.record) {
  case 102: {
    echoWrite(numberPair(), {L[0], E[0], n[0], L[1], E[1], n[1]});
    // Fan configuration: codes 2 and 3 exchanged before the look-up; the
    // exchanged code is the one shown.
    int fan = n[3] == 2 ? 3 : n[3] == 3 ? 2 : n[3];
    const std::string fans = codedEntry(E[3], 29, fan, std::nullopt);
    echoWrite(kFans, {L[2], E[2], n[2], L[3], fans});
    echoWrite(kOne, {L[4], coded(l, 5)});
    break;
  }
  case 103:
    echoWrite(kHeader, {L[0], coded(l, 1), L[1], cut(l, 2), l.values[1]});
    echoWrite(kPlate, {L[2], cut(l, 3), l.values[2], L[3], E[3], l.values[3]});
    echoWrite(kOne, {L[4], coded(l, 5)});
    break;
  case 104:
    echoWrite(numberPair(), {L[0], E[0], n[0], L[1], E[1], n[1]});
    echoWrite(realPair(), {L[2], cut(l, 3), l.values[2], L[3], cut(l, 4), l.values[3]});
    break;
  case 105: {
    echoWrite(numberPair(), {L[0], E[0], n[0], L[1], E[1], n[1]});
    // Bundle type: the in-line or staggered text, then the arrangement of
    // the rows ending in column 50.
    std::string code;
    int c = 0, gap = 0, headLength = 0;
    // Bundle types above 2 share the table 21 text of type 2; their difference shows in the second
    // text. Type 4, for instance, looks up code 2 in table 21 and code 3 in table 22.
    int kind = std::min(n[2], 2);
    int l1 = 0;
    const std::string t1 = optionText(kind, 21, l1);
    // An unset bundle type has no arrangement ("-") rather than a code of -1.
    int rows = std::max(n[2] - 1, 0);
    int l2 = 0;
    const std::string t2 = optionText(rows, 22, l2);
    // Comes after the look-up because the spacing depends on the text length l1. It is given n[2]
    // and not kind, so that type 4 is shown as "(4)".
    ECHNUM(code, 1, n[2], c, gap, headLength, l1);
    // With a code text of 3 characters, a first text of 9 and a second of 20, the gap is 4 and the
    // item keeps 51 - 16 - 20 = 15 characters. The lower limit of 1 keeps a negative count from
    // turning into a huge unsigned length in substr.
    const int h = std::max(1, 51 - (c + l1 + gap) - l2);
    std::string bundle = E[2].substr(0, static_cast<std::size_t>(h)) +
                         code.substr(0, static_cast<std::size_t>(c)) + " " +
                         t1.substr(0, static_cast<std::size_t>(l1)) + " ";
    bundle = fixedText(bundle, 50);
    // A text longer than 50 characters would make the start position negative, so it is left out.
    // A text of 20 characters covers columns 31 to 50.
    if (l2 <= 50)
      bundle.replace(static_cast<std::size_t>(50 - l2), static_cast<std::size_t>(l2),
                     t2.substr(0, static_cast<std::size_t>(l2)));
    bundle = fixedText(bundle, kEchoEntryWidth);
    // X-side flow direction: the angle as given and the direction it names.
    const int angle = n[3];
    // The integer division drops the fraction towards zero. An angle of -1 gives direction 1, both
    // 0 and 90 give 2, 180 gives 3 and 270 gives 4.
    int direction = (std::abs(angle + 1) - 90) / 90 + 2;
    int ld = 0;
    const std::string td = optionText(direction, 30, ld);
    static const Layout& kAngle = layoutOf<"I4">();
    // Item text of 24 characters, the angle in parentheses in 6 and one blank make 31 columns. The
    // direction name is then set against the right edge of the remaining 20, and is cut to 20 so
    // that the count of leading blanks cannot go below zero.
    std::string flow = E[3].substr(0, 24) + "(" + formatInternal(kAngle, {angle}) + ")" + " ";
    flow = fixedText(flow, kEchoEntryWidth - 20) +
           fixedText(blankText(static_cast<std::size_t>(20 - std::min(ld, 20))) +
                         td.substr(0, static_cast<std::size_t>(std::min(ld, 20))),
                     20);
    echoWrite(kBundle, {L[2], bundle, L[3], flow});
    // Tube-side flow orientation: the code, a blank and the text.
    int orientation = n[5];
    int lo = 0;
    const std::string to = optionText(orientation, 4, lo);
    std::string oc;
    int co = 0, go = 0, ho = 0;
    ECHNUM(oc, 1, orientation, co, go, ho, lo);
    // The head, the code, one blank and the text add up to 52 - go characters. As ECHNUM gives a
    // gap of at least 1, the entry fits the 51 columns while the limit of 1 is not reached.
    const int hf = std::max(1, 51 - (co + lo + go));
    std::string follow = E[5].substr(0, static_cast<std::size_t>(hf)) +
                         oc.substr(0, static_cast<std::size_t>(co)) + " " +
                         to.substr(0, static_cast<std::size_t>(lo));
    echoWrite(kDirection, {L[4], E[4], l.values[4], L[5], fixedText(follow, kEchoEntryWidth)});
    break;
  }
  case 106: echoWrite(numberPair(), {L[0], E[0], n[0], L[1], E[1], n[1]}); break;
  case 107:
    echoWrite(blankLine());
    echoWrite(kArrangement);
    echoWrite(numberPair(), {L[0], E[0], n[0]});
    break;
  default: break;
  }
}

// ------------------------------------------------------ tubes and fins

void ECHTUB(const EchoLine& l) {
  static const Layout& kTitle = layoutOf<R"(" ", 50X, "** TUBE DETAILS **")">();
  static const Layout& kTubes = layoutOf<R"(" ", A7, A41, I10, "  ", A7, A41, F10.2)">();
  static const Layout& kFinTypes = layoutOf<R"(" ", A7, A41, F10.2, "  ", A7, A41, I10)">();
  // A without a width writes the entries at their own length, so the alignment of the second one
  // rests on the length of the first.
  static const Layout& kCoded = layoutOf<R"(" ", A7, A, "  ", A7, A)">();
  const auto& L = l.labels;
  const auto& E = l.entries;
  const auto& v = l.values;
  // Record 109 opens the tube details and writes the title; what follows the return handles record
  // 110, the other line of this sub-section.
  if (l.record == 109) {
    echoWrite(blankLine());
    echoWrite(kTitle);
    echoWrite(kTubes, {L[0], E[0], l.rounded[0], L[1], cut(l, 2), v[1]});
    echoWrite(realPair(), {L[2], cut(l, 3), v[2], L[3], cut(l, 4), v[3]});
    echoWrite(realPair(), {L[4], E[4], v[4], L[5], cut(l, 6), v[5]});
    return;
  }
  echoWrite(realPair(), {L[0], cut(l, 1), v[0], L[1], cut(l, 2), v[1]});
  echoWrite(kFinTypes, {L[2], cut(l, 3), v[2], L[3], E[3], l.rounded[3]});
  echoWrite(kCoded, {L[4], coded(l, 5), L[5], coded(l, 6)});
}

void ECHFIN(const EchoLine& l) {
  static const Layout& kTitle = layoutOf<R"(" ", 51X, "** FIN DETAILS **")">();
  static const Layout& kType = layoutOf<R"(" ", A7, A51, "  ", A7, A, F10.2)">();
  static const Layout& kStuds = layoutOf<R"(" ", A7, A41, I10, "  ", A7, A41, F10.2)">();
  const auto& L = l.labels;
  const auto& E = l.entries;
  const auto& v = l.values;
  switch (l.record) {
  case 111:
  case 114:
  case 116:
  case 118:
    if (l.record == 111) {
      echoWrite(blankLine());
      echoWrite(kTitle);
    }
    // The layout has a plain A before the number, which would print the entry at full length.
    // Cutting it to 41 characters keeps a longer entry from pushing the F10.2 value out of its
    // column.
    echoWrite(kType, {L[0], coded(l, 1), L[1], cut(l, 2).substr(0, 41), v[1]});
    echoWrite(realPair(), {L[2], cut(l, 3), v[2], L[3], cut(l, 4), v[3]});
    echoWrite(realPair(), {L[4], cut(l, 5), v[4], L[5], cut(l, 6), v[5]});
    break;
  case 112:
  case 115:
  case 117:
  case 119: echoWrite(kStuds, {L[0], E[0], l.rounded[0], L[1], unit(l, 2), v[1]}); break;
  case 113:
    echoWrite(numberPair(), {L[0], E[0], l.rounded[0], L[1], E[1], l.rounded[1]});
    echoWrite(numberPair(), {L[2], E[2], l.rounded[2], L[3], E[3], l.rounded[3]});
    break;
  default:  // 120
    // Fields are taken in pairs 1-2, 3-4 and 5-6, giving three printed lines.
    for (int f = 1; f <= 5; f += 2)
      echoWrite(realPair(),
                {L[at(f)], cut(l, f), v[at(f)], L[at(f + 1)], cut(l, f + 1), v[at(f + 1)]});
    break;
  }
}

// One call per tube record, 121 to 124. The title goes with 121 alone, which relies on ECHGEO
// visiting the lines in ascending order.
void ECHNCT(const EchoLine& l) {
  static const Layout& kTitle = layoutOf<R"(" ", 47X, "** NON-CIRCULAR TUBE DETAILS **")">();
  if (l.record == 121) {
    echoWrite(blankLine());
    echoWrite(kTitle);
  }
  for (int f = 1; f <= 5; f += 2)
    echoWrite(realPair(), {l.labels[at(f)], cut(l, f), l.values[at(f)], l.labels[at(f + 1)],
                           cut(l, f + 1), l.values[at(f + 1)]});
}

// ---------------------------------------------------- materials and fans

// Material entry: the item text cut short, the code text, and the material
// name ending in column 51.
std::string material(const EchoLine& l, int field) {
  int code = l.rounded[at(field)];
  int m = 0;
  const std::string text = optionText(code, 24, m);
  std::string codeText;
  int c = 0, gap = 0, headLength = 0;
  // The code length c is what is wanted here; the name has a fixed place at the right, so gap and
  // headLength are not used.
  ECHNUM(codeText, 1, code, c, gap, headLength, m);
  // The cap keeps 20 - mm from wrapping round for a name longer than its 20 columns.
  const auto mm = static_cast<std::size_t>(std::min(m, 20));
  // Padding before the cut makes the item exactly 31 - c characters even when the entry is
  // shorter. With "(12)" and a name of 8 characters the entry is 27 + 4 + 12 + 8 = 51 columns.
  return fixedText(l.entries[at(field)], kEchoEntryWidth)
             .substr(0, static_cast<std::size_t>(31 - c)) +
         codeText.substr(0, static_cast<std::size_t>(c)) + blankText(20 - mm) + text.substr(0, mm);
}

void ECHMAT(const EchoLine& l) {
  static const Layout& kTitle = layoutOf<R"(" ", 46X, "** EXCHANGER MATERIALS DETAILS **")">();
  static const Layout& kFirst = layoutOf<R"(" ", A7, A51, "  ", A7, A41, F10.2)">();
  static const Layout& kSecond = layoutOf<R"(" ", A7, A41, F10.2, "  ", A7, A51)">();
  static const Layout& kOne = layoutOf<R"(" ", A7, A41, F10.2)">();
  if (l.record < 141 || l.record > 143) return;
  const auto& L = l.labels;
  const auto& v = l.values;
  if (l.record == 141) {
    echoWrite(blankLine());
    echoWrite(kTitle);
  }
  echoWrite(kFirst, {L[0], material(l, 1), L[1], unit(l, 2), v[1]});
  echoWrite(kSecond, {L[2], unit(l, 3), v[2], L[3], material(l, 4)});
  // Record 142 has five fields, so its last line holds a single entry.
  if (l.record == 142)
    echoWrite(kOne, {L[4], unit(l, 5), v[4]});
  else
    echoWrite(realPair(), {L[4], unit(l, 5), v[4], L[5], unit(l, 6), v[5]});
}

// Writes records 160 to 162. Coded fields are written here with asFetched set, so the code on the
// page is the rounded input value even where the look-up settles on another code.
void ECHFAN(const EchoLine& l) {
  static const Layout& kTitle = layoutOf<R"(" ", 46X, "** FAN AND HARDWARE DETAILS **")">();
  static const Layout& kLouvre = layoutOf<R"(" ", A7, A51, "  ", A7, A41, F10.2)">();
  static const Layout& kOne = layoutOf<R"(" ", A7, A51)">();
  const auto& L = l.labels;
  const auto& v = l.values;
  switch (l.record) {
  case 160:
    echoWrite(blankLine());
    echoWrite(kTitle);
    // The louvre field can be an angle or a loss coefficient and names both in its item text, so
    // it is written without a unit label.
    echoWrite(kLouvre, {L[0], coded(l, 1, true), L[1], l.entries[1], v[1]});
    echoWrite(kOne, {L[2], coded(l, 3, true)});
    break;
  case 161:
    for (int f = 1; f <= 5; f += 2)
      echoWrite(realPair(),
                {L[at(f)], unit(l, f), v[at(f)], L[at(f + 1)], unit(l, f + 1), v[at(f + 1)]});
    break;
  case 162:
    echoWrite(realPair(), {L[0], l.entries[0], v[0], L[1], l.entries[1], v[1]});
    echoWrite(realPair(), {L[2], unit(l, 3), v[2], L[3], unit(l, 4), v[3]});
    echoWrite(kLouvre, {L[4], coded(l, 5, true), L[5], unit(l, 6), v[5]});
    break;
  default: break;
  }
}

// ----------------------------------------------------------- line switch

struct SubSection {
  // First and last geometry line of a sub-section and the line count that ECHGEO passes to
  // echoHeader.
  int first, last, lines;
};
// From the third entry on, the count equals the lines the writers print, with blank line and title
// included. The fifth, for example, has 2 lines plus 3 for each of 4 records, which is 14. Adding
// or removing a printed line in ECHTUB, ECHFIN, ECHNCT, ECHMAT or ECHFAN means changing the count
// here as well.
constexpr std::array<SubSection, 7> kSubSections{
    {{1, 6, 16}, {7, 33, 3}, {34, 35, 8}, {36, 45, 23}, {46, 49, 14}, {50, 55, 11}, {56, 62, 10}}};

// Writes one tube-set line, preceded by the column headings when asked. It reads the rounded
// values and the first label, and needs neither entries nor unit conversion.
void tubeSetLine(const EchoLine& l, bool heading) {
  static const Layout& kHeading = layoutOf<R"(" ", 7X, A80)">();
  static const Layout& kSets = layoutOf<R"(" ", A7, 4X, 6(I5, 8X))">();
  if (heading) {
    const GeometryRecord r = geometryRecord(7);
    // A set takes two numbers of 5 columns, each followed by 8 blanks, so 26 columns in all.
    // Heading parts of the same width keep the texts over their numbers, and three parts and two
    // blanks fill the A80 field.
    auto part = [&](int f) { return fixedText(r.items[at(f)], 26); };
    echoWrite(kHeading, {part(1) + part(3) + part(5) + "  ", part(2) + part(4) + part(6) + "  "});
  }
  // The last set with a tube number decides how many are written. Values 12, 1, 24, 2, 0, 0 give
  // two sets and so four numbers, while a filled third set brings the second along even if that is
  // zero.
  const int sets = l.rounded[4] != 0 ? 3 : l.rounded[2] != 0 ? 2 : 1;
  FmtValues v;
  v.add(l.labels[0]);
  for (int f = 1; f <= 2 * sets; ++f)
    v.add(l.rounded[at(f)]);
  echoWrite(kSets, v);
}

void ECHGSW(const EchoLine& l, int subSection) {
  // Sub-section 2 has no case because ECHGEO hands its lines to tubeSetLine itself.
  switch (subSection) {
  case 1: ECHPAS(l); break;
  case 3: ECHTUB(l); break;
  case 4: ECHFIN(l); break;
  case 5: ECHNCT(l); break;
  case 6: ECHMAT(l); break;
  case 7: ECHFAN(l); break;
  default: break;
  }
}

}  // namespace

// Goes through the sub-sections in order, calling the page header first and then taking the
// geometry lines one at a time: fetch the line, find its record and texts, label it, convert it
// and pass it to the writer. Tube-set lines leave this path after the labelling.
void ECHGEO(const InputBlocks& blocks, int units) {
  static const Layout& kTitle = layoutOf<R"(/, /, " ", 47X, "**** GEOMETRIC DATA ****", /)">();
  // Every tube-set line that holds a set is echoed, wherever it stands.
  int used = 0;
  // Counted ahead because the header call needs the total before a line is written. The test has
  // to agree with the one that skips empty lines in the main loop, or the count would not match
  // what is printed.
  for (int line = 7; line <= 33; ++line)
    if (roundedValue(blocks.DTGM(1, line)) != 0) ++used;

  EchoLine l;
  for (int s = 1; s <= static_cast<int>(kSubSections.size()); ++s) {
    const SubSection& sub = kSubSections[static_cast<std::size_t>(s - 1)];
    // With four filled tube-set lines the second sub-section asks for 3 + 4 = 7 lines.
    echoHeader(s == 2 ? sub.lines + used : sub.lines, kEchoSection);
    if (s == 1) echoWrite(kTitle);
    // Stays set until a filled tube-set line is met, so the column headings appear once, and not
    // at all when there are no sets.
    bool heading = true;
    for (int line = sub.first; line <= sub.last; ++line) {
      ECHLIN(blocks.DTGM, blocks.IDTGM, line, l);
      const GeometryRecord r = geometryRecord(line);
      // The 27 tube-set lines have the same record number, and the third argument, 0 to 26, tells
      // them apart.
      labelLine(l, r.record, s == 2 ? line - 7 : 0);
      if (s == 2) {
        // Goes on to the next line instead of ending the loop, since a filled line may follow an
        // empty one.
        if (l.rounded[0] == 0) continue;
        tubeSetLine(l, heading);
        heading = false;
        continue;
      }
      fillEntries(l, r.items, r.texted);
      // The EchoLine is reused from line to line, so the types are set anew before the writer
      // runs; coded() would otherwise look in the tables of an earlier line.
      l.types = geometryTypes(line);
      // Must come before the writer, which prints l.values together with the unit labels of the
      // chosen system.
      convertLine(l, units, kUnitWidth);
      ECHGSW(l, s);
    }
  }
}

}  // namespace keld::engine
