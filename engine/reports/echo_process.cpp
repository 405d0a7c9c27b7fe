// The process data echo of both sides: stream, component flows, stream
// characteristics and calculation options, then the tube-side enhancement and
// fouling, or the X-side options, air conditions, fouling, fin performance
// data and simulation parameters, each in the units system of its side.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "engine/common/fixed_text.h"
#include "engine/common/fouling_blocks.h"
#include "engine/reports/echo_format.h"
#include "engine/reports/echo_lines.h"
#include "engine/reports/input_echo.h"

namespace keld::engine {

namespace {

using std::string_view;

// Its 37 characters fit the 39 columns of an item text.
constexpr string_view kNotUsedStar = "    *THIS ITEM IS NOT USED AT PRESENT";
constexpr std::size_t kUnitWidth = 20;
constexpr int kTubeLines = 17;
constexpr int kXsideLines = 23;

// Fields are numbered from 1 as in the labels, arrays from 0. A field of 0 would wrap to a huge
// index.
std::size_t at(int field) { return static_cast<std::size_t>(field - 1); }

// Fixed description of one record line. Types and item texts are matched by position, so a change
// to the field order has to touch both.
struct ProcessLine {
  int record;
  int texted;  // -1 for a flow line: its flow-line count
  std::array<int, 6> types;
  std::array<string_view, 6> items;
};

constexpr std::array<int, 6> kFlowTypes{4, 4, 4, 4, 4, 4};
// The fourth flow line ends with component 20 in field 2, so its other four fields are plain.
constexpr std::array<int, 6> kLastFlowTypes{4, 4, 0, 0, 0, 0};
constexpr std::array<int, 6> kPlain{0, 0, 0, 0, 0, 0};

// Item texts of the component flows, "MASS FLOWRATE OF COMPONENT n".
std::array<string_view, 6> flowItems(int flowLine) {
  // Static because the returned views point into these strings; a local table would leave them
  // dangling after the return.
  static const std::array<std::array<std::string, 6>, 4> texts = [] {
    std::array<std::array<std::string, 6>, 4> t;
    for (int l = 0; l < 4; ++l) {
      for (int i = 0; i < 6; ++i) {
        // Six components a line: line index 3 and field index 1 give 6 * 3 + 1 + 1 = 20, the last
        // component with a name.
        const int n = 6 * l + i + 1;
        t[static_cast<std::size_t>(l)][static_cast<std::size_t>(i)] =
            n <= 20 ? "MASS FLOWRATE OF COMPONENT " + std::to_string(n) : std::string(kNotUsedStar);
      }
    }
    return t;
  }();
  std::array<string_view, 6> v;
  for (std::size_t i = 0; i < 6; ++i)
    v[i] = texts[static_cast<std::size_t>(flowLine - 1)][i];
  return v;
}

// `k` runs from 1 to 4. All four lines carry record 203 and are told apart in print by the
// sub-record character that processEcho passes to labelLine. processEcho also replaces the -1 with
// the number of flows it counted.
ProcessLine flowLine(int k) {
  return {203, -1, k == 4 ? kLastFlowTypes : kFlowTypes, flowItems(k)};
}

// The lines that both sides share: 202, 204, 205, 206 and 210.
std::array<ProcessLine, 5> sharedLines(bool xside) {
  return {{
      {202,
       5,
       {-23, 4, 0, 0, -3, 0},
       {"STREAM IDENTIFICATION",
        "TOTAL MASS FLOWRATE",
        xside ? "MASS QUALITY -  INLET" : "INLET MASS QUALITY",
        xside ? "MASS QUALITY - OUTLET" : "OUTLET MASS QUALITY",
        "MASS  OR MOLAR COMPOSITION",
        {}}},
      {204,
       4,
       {3, 3, 12, 13, 0, 0},
       {"INLET TEMPERATURE", "OUTLET TEMPERATURE", "INLET PRESSURE", "PRESSURE DROP", {}, {}}},
      {205, 1, {6, -1, 0, -11, 0, 0}, {"HEAT LOAD", {}, {}, {}, {}, {}}},
      {206, 3, {7, 7, 7, 0, 0, 0}, {"LIQUID H.T.C.", "TWO-PHASE H.T.C.", "GAS H.T.C.", {}, {}, {}}},
      {210,
       2,
       {-32, -32, 0, 0, 0, 0},
       {"VAPOUR SHEAR ENHANCEMENT", "WET-WALL DESUPERHEATING", {}, {}, {}, {}}},
  }};
}

// The record lines of a side, by line number from 1.
ProcessLine tubeLine(int line) {
  const auto s = sharedLines(false);
  switch (line) {
  case 1: return s[0];
  case 6: return s[1];
  case 7: return s[2];
  case 8: return s[3];
  case 9: return s[4];
  case 10:
    return {211,
            3,
            kPlain,
            {"COEFFICIENT IN BOILING CURVE EQUATION",
             "EXPONENT IN BOILING CURVE EQUATION",
             "BOILING METHODS SWITCH",
             {},
             {},
             {}}};
  case 11:
    return {220,
            6,
            {-37, -38, 0, 0, 0, 0},
            {"ENHANCEMENT SPECIFICATION", "ENHANCEMENT INTENSITY",
             "HEAT TRANSFER COEFFICIENT MULTIPLIER", "FRICTION PRESSURE GRADIENT MULTIPLIER",
             "PASS NUMBER ENHANCEMENT STARTS", "PASS NUMBER ENHANCEMENT STOPS"}};
  case 12:
    return {221,
            2,
            {1, 1, 0, 0, 0, 0},
            {"TWISTED TAPE THICKNESS", "180 DEGREE TWIST PITCH", {}, {}, {}, {}}};
  case 13:
    return {230,
            6,
            kPlain,
            {"REYNOLDS NUMBER 1", "J FACTOR 1", "FRICTION FACTOR 1", "REYNOLDS NUMBER 2",
             "J FACTOR 2", "FRICTION FACTOR 2"}};
  case 14:
    // Field 1 of this line, the fouling option, also decides the parameter types of record 242 in
    // processEcho.
    return {240,
            6,
            {-11, 8, 18, 1, -32, -32},
            {"FOULING OPTION", "FOULING RESISTANCE", "FOULING THERMAL CONDUCT.",
             "FOULING THICKNESS", "PD AND HT CALCS.-WITH FOULING THICK.", kNotUsedStar}};
  case 15:
    return {241,
            2,
            {-9, 0, 0, 0, 0, 0},
            {"FLUID IDENTIFIER", "CURVE SELECTION IDENTIFIER", {}, {}, {}, {}}};
  case 16:
    // Type 3 in the parameter fields is provisional: processEcho overwrites it from the fouling
    // option before the values are converted.
    return {242,
            6,
            {8, 3, 8, 3, 8, 3},
            {"FOULING RESISTANCE 1", "PARAMETER 1", "FOULING RESISTANCE 2", "PARAMETER 2",
             "FOULING RESISTANCE 3", "PARAMETER 3"}};
  case 17:
    return {243,
            3,
            {8, 8, 8, 0, 0, 0},
            {"LIQUID PHASE FOUL.RESIST.",
             "TWO-PHASE FOULING RESIST.",
             "GAS PHASE FOUL.RESIST.",
             {},
             {},
             {}}};
  default: return flowLine(line - 1);
  }
}

// Two points a line, each as flow, heat transfer and pressure drop. Field i + 3 repeats the
// quantity of field i, and processEcho relies on that when it clears types in pairs.
constexpr std::array<string_view, 6> kPointItems{
    "FLOW PARAMETER 1", "HEAT TRANSFER PARAMETER 1", "PRESSURE DROP PARAMETER 1",
    "FLOW PARAMETER 2", "HEAT TRANSFER PARAMETER 2", "PRESSURE DROP PARAMETER 2"};
constexpr std::array<string_view, 6> kCurveItems{"COEFFICIENT IN HEAT TRANSFER EQUATION",
                                                 "EXPONENT IN HEAT TRANSFER EQUATION",
                                                 "COEFFICIENT IN PRESSURE DROP EQUATION",
                                                 "EXPONENT IN PRESSURE DROP EQUATION",
                                                 kNotUsedStar,
                                                 "HEAT TRANSFER COEFF.SCALING FACTOR"};
// Must keep the order flow, heat transfer, pressure drop, because finFormat stores its unit flags
// in that order.
constexpr std::array<int, 6> kPointTypes{5, 7, 27, 5, 7, 27};

ProcessLine xsideLine(int line) {
  const auto s = sharedLines(true);
  switch (line) {
  case 1: return s[0];
  case 6: return s[1];
  case 7: return s[2];
  case 8: return s[3];
  case 9: return s[4];
  case 10:
    return {250,
            6,
            {-23, -39, -40, 0, -40, 0},
            {"X-SIDE OPTION", "TOTAL MASS FLOW APPLIES TO", "FORMAT FOR 1ST FIN",
             "IDENTITY OF DATA FOR 1ST FIN", "FORMAT FOR 2ND FIN", "IDENTITY OF DATA FOR 2ND FIN"}};
  case 11:
    // Type 0 for the humidity is a starting value; processEcho sets it to 3 when the humidity
    // parameter is 3 or 4.
    return {251,
            6,
            {3, 27, -13, 0, 3, 28},
            {"INLET DRY BULB EXCH. DESIGN TEMP.", "INLET GAUGE PRESSURE",
             "INLET HUMIDITY PARAMETER", "X-SIDE STREAM INLET HUMIDITY",
             "WINTER INLET DESIGN TEMP. FOR FANS", "ALTITUDE"}};
  case 12:
    return {252,
            4,
            {3, 27, -13, 0, 0, 0},
            {"OUTLET DRY BULB DESIGN TEMPERATURE",
             "OUTLET GAUGE PRESSURE",
             "OUTLET HUMIDITY PARAMETER",
             "X-SIDE STREAM OUTLET HUMIDITY",
             {},
             {}}};
  case 13:
    return {253,
            6,
            {1, 0, 1, 0, 18, 8},
            {"X-SIDE STREAM FOULING THICKNESS 1", "LAST ROW NUMBER FOR THIS FOULING",
             "X-SIDE STREAM FOULING THICKNESS 2", "FIRST ROW NUMBER FOR THIS FOULING",
             "X-SIDE FOULING THERM.COND.", "X-SIDE FOULING RESISTANCE"}};
  case 14: return {254, 6, kPointTypes, kPointItems};
  case 15: return {255, 6, kPointTypes, kPointItems};
  case 16: return {256, 6, kPlain, kCurveItems};
  case 17: return {257, 6, kPlain, kCurveItems};
  case 18:
    return {258,
            4,
            {-40, 0, -40, 0, 0, 0},
            {"FORMAT FOR 3RD FIN",
             "IDENTITY OF DATA FOR 3RD FIN",
             "FORMAT FOR 4TH FIN",
             "IDENTITY OF DATA FOR 4TH FIN",
             {},
             {}}};
  case 19: return {259, 6, kPointTypes, kPointItems};
  case 20: return {260, 6, kPointTypes, kPointItems};
  case 21: return {261, 6, kPlain, kCurveItems};
  case 22: return {262, 6, kPlain, kCurveItems};
  case 23:
    return {265,
            2,
            {10, 27, 0, 0, 0, 0},
            {"REQUIRED BUNDLE FACE VELOCITY", "REQUIRED BUNDLE PRESSURE DROP", {}, {}, {}, {}}};
  default: return flowLine(line - 1);
  }
}

// ------------------------------------------------------------ the writers

struct Context {
  int switchCode = 1;  // composition switch: 1 mass, 2 molar, 3 and 4 fractions
  bool fractions = false;
  // Elements 0 to 2 belong to the first or third fin, 3 to 5 to the second or fourth. They are set
  // while a format line is printed and read when later points lines are converted, so the lines
  // must be walked in order.
  std::array<int, 6> flags{};  // X side: columns of the points lines that carry a unit
};

const Layout& blankLine() {
  static const Layout& l = layoutOf<R"(" ")">();
  return l;
}
const Layout& codedPair() {
  // Each half is a 7-character label and 51 characters. Layouts that print a value use A41 and a
  // 10-column field instead, the same width, so both kinds line up.
  static const Layout& l = layoutOf<R"(" ", A7, A51, "  ", A7, A51)">();
  return l;
}

// Needs the unit label and length that convertLine, or the fraction branch of processEcho, has put
// into the line.
std::string unit(const EchoLine& l, int f) {
  return unitEntry(l.entries[at(f)], l.unitLabels[at(f)], l.unitLengths[at(f)]);
}

// Coded-option entry of a field: the text of its rounded value in the table
// its type names, the code shown as fetched.
std::string coded(const EchoLine& l, int f, CodedForm form = CodedForm::kFirst) {
  // A copy, since OPTTXT may set the code to 0. The entry still shows the fetched number: a code 9
  // outside the table prints as (9).
  int code = l.rounded[at(f)];
  return codedEntry(l.entries[at(f)], std::abs(l.types[at(f)]), code, l.rounded[at(f)], form);
}

// A layout built from parts, parsed the first time it is met.
const Layout& cachedLayout(const std::string& text) {
  // Elements of a std::map stay where they are when others are added, so the returned references
  // remain valid. The whole layout text is the key.
  static std::map<std::string, Layout> layouts;
  auto it = layouts.find(text);
  if (it == layouts.end()) it = layouts.emplace(text, Layout(text)).first;
  return it->second;
}

// Two unit-labelled fields a line, each with its own layout of the value.
void realPair(const EchoLine& l, int f1, string_view d1, int f2, string_view d2) {
  const Layout& layout = cachedLayout(std::string(R"(" ", A7, A41, )") + std::string(d1) +
                                      R"(, "  ", A7, A41, )" + std::string(d2));
  echoWrite(layout, {l.labels[at(f1)], unit(l, f1), l.values[at(f1)], l.labels[at(f2)], unit(l, f2),
                     l.values[at(f2)]});
}

// Prints record 202 in three lines. The two qualities are plain numbers and use their entries
// without a unit label. The last line fills only the left half, as field 6 has no name.
void ECHSTM(const EchoLine& l) {
  static const Layout& kStream = layoutOf<R"(" ", A7, A51, "  ", A7, A41, F10.0)">();
  static const Layout& kQualities = layoutOf<R"(" ", A7, A41, F10.3, "  ", A7, A41, F10.3)">();
  // Stream identification 2 is named by the text of entry 5, "X-SIDE".
  int text = l.rounded[0] == 2 ? 5 : l.rounded[0];
  // The shown code is the fetched one, so identification 2 prints as (2) beside the text of entry
  // 5.
  const std::string stream = codedEntry(l.entries[0], 23, text, l.rounded[0]);
  echoWrite(kStream, {l.labels[0], stream, l.labels[1], unit(l, 2), l.values[1]});
  echoWrite(kQualities,
            {l.labels[2], l.entries[2], l.values[2], l.labels[3], l.entries[3], l.values[3]});
  echoWrite(kStream, {l.labels[4], coded(l, 5)});
}

// Prints the first `count` fields of a flow line, two to a printed line. With a count of 3 the
// first pass writes fields 1 and 2, the second writes field 3 alone, and the third stops at the
// break.
void ECHFLW(const EchoLine& l, const Context& c, int count) {
  static const Layout& kRates = layoutOf<R"(" ", A7, A41, F10.0, "  ", A7, A41, F10.0)">();
  static const Layout& kRate = layoutOf<R"(" ", A7, A41, F10.0)">();
  static const Layout& kFractions = layoutOf<R"(" ", A7, A41, F10.2, "  ", A7, A41, F10.2)">();
  static const Layout& kFraction = layoutOf<R"(" ", A7, A41, F10.2)">();
  int code = c.switchCode;
  int t = 0;
  // The name from table 34 takes the place of "MASS FLOWRATE", the first 13 characters of the item
  // text. OPTTXT gets a local copy of the switch because it may change it.
  const std::string name = optionText(code, 34, t);
  const std::string T = name.substr(0, static_cast<std::size_t>(t));
  // The upper limit of 24 keeps 38 - n - 13 in the lambda below from going negative before its
  // cast to an unsigned type. With n = 6 it is 19, enough for " OF COMPONENT 20". One length
  // serves the whole line, as its named fields all have type 4.
  const int n = std::clamp(l.unitLengths[0], 1, 24);
  auto text = [&](int f) {
    const std::string& e = l.entries[at(f)];
    // Fractions carry no unit, so characters 14 to 41 of the entry follow unchanged. After a
    // 13-character name they fill 41 columns and keep "=" in column 40.
    if (c.fractions) return fixedText(T + e.substr(13, 28), kEchoEntryWidth);
    return fixedText(T + e.substr(13, static_cast<std::size_t>(38 - n - 13)) +
                         l.unitLabels[0].substr(0, static_cast<std::size_t>(n)) + e.substr(38, 3),
                     kEchoEntryWidth);
  };
  for (int pair = 0; pair < 3; ++pair) {
    const int f = 2 * pair + 1;
    if (count < f) break;
    const bool both = count >= f + 1;
    const FmtValue a = l.labels[at(f)], b = text(f), v = l.values[at(f)];
    if (both) {
      echoWrite(c.fractions ? kFractions : kRates,
                {a, b, v, l.labels[at(f + 1)], text(f + 1), l.values[at(f + 1)]});
    } else if (!c.fractions && pair == 2) {
      echoWrite(kRates, {a, b, v});
    } else {
      echoWrite(c.fractions ? kFraction : kRate, {a, b, v});
    }
  }
}

// `j` is 1 for record 204, 2 for 205 and 3 for 206. Of record 205 only the heat load is printed.
void ECHSCH(const EchoLine& l, int j) {
  static const Layout& kLoad = layoutOf<R"(" ", A7, A41, F10.1)">();
  static const Layout& kCoefficients = layoutOf<R"(" ", A7, A41, F10.4, "  ", A7, A41, F10.4)">();
  switch (j) {
  case 1:
    realPair(l, 1, "F10.2", 2, "F10.2");
    realPair(l, 3, "F10.3", 4, "F10.3");
    break;
  case 2: echoWrite(kLoad, {l.labels[0], unit(l, 1), l.values[0]}); break;
  default:
    realPair(l, 1, "F10.4", 2, "F10.4");
    echoWrite(kCoefficients, {l.labels[2], unit(l, 3), l.values[2]});
    break;
  }
}

void ECHENH(const EchoLine& l, int j) {
  switch (j) {
  case 1:
    echoWrite(codedPair(), {l.labels[0], coded(l, 1, CodedForm::kSecond), l.labels[1],
                            coded(l, 2, CodedForm::kSecond)});
    realPair(l, 3, "F10.3", 4, "F10.3");
    realPair(l, 5, "F10.3", 6, "F10.3");
    break;
  case 2: realPair(l, 1, "F10.2", 2, "F10.2"); break;
  default:
    // The fields hold two sets of Reynolds number, J factor and friction factor. Printed in pairs,
    // the middle line straddles them, with friction factor 1 beside Reynolds number 2, so the
    // decimals follow the field and not the column.
    realPair(l, 1, "F10.1", 2, "F10.6");
    realPair(l, 3, "F10.4", 4, "F10.1");
    realPair(l, 5, "F10.6", 6, "F10.4");
    break;
  }
}

void ECHTFL(const EchoLine& l, int j) {
  static const Layout& kOption = layoutOf<R"(" ", A7, A51, "  ", A7, A41, A10)">();
  static const Layout& kLayer = layoutOf<R"(" ", A7, A41, F10.4, "  ", A7, A41, F10.3)">();
  static const Layout& kWithThickness = layoutOf<R"(" ", A7, A51, "  ", A7, A51)">();
  static const Layout& kPoint = layoutOf<R"(" ", A7, A41, A10, "  ", A7, A41, F10.3)">();
  static const Layout& kPhases = layoutOf<R"(" ", A7, A41, A10, "  ", A7, A41, A10)">();
  static constexpr std::array<string_view, 4> kQuantities{"  (VELOCITY) ", "(TEMPERATURE)",
                                                          "  (QUALITY)  ", "  (LENGTH)   "};
  const auto& L = l.labels;
  const auto& v = l.values;
  switch (j) {
  case 1:
    // With 6 decimals the resistance turns to exponent form below 0.00001. smallRealText returns
    // finished text, hence A10 in the layout instead of a real descriptor.
    echoWrite(kOption, {L[0], coded(l, 1), L[1], unit(l, 2), smallRealText(v[1], 6)});
    echoWrite(kLayer, {L[2], unit(l, 3), v[2], L[3], unit(l, 4), v[3]});
    echoWrite(kWithThickness, {L[4], coded(l, 5)});
    break;
  case 2:
    // Both fields of record 241 show their number alone, without an option text, although the type
    // of field 1 names a table.
    echoWrite(codedPair(), {L[0], codeEntry(l.entries[0], l.rounded[0]), L[1],
                            codeEntry(l.entries[1], l.rounded[1])});
    break;
  case 3: {
    // Read from qtfoul, while processEcho picks the parameter types from the option in the input
    // block. Both must hold the same option, or the quantity named here and the unit beside it
    // would disagree.
    const int option = qtfoul.JTFSWQ;
    for (int f = 1; f <= 5; f += 2) {
      std::string parameter = unit(l, f + 1);
      // Options 4 to 7 pick elements 0 to 3. Each name has exactly 13 characters and overwrites
      // columns 15 to 27; a name of another length would shift the "=" behind it.
      if (f == 1 && option >= 4 && option <= 7)
        parameter.replace(14, 13, kQuantities[static_cast<std::size_t>(option - 4)]);
      // A ditto mark in column 21, the middle of columns 15 to 27, refers back to the quantity on
      // the first line.
      if (f > 1) parameter[20] = '"';
      echoWrite(kPoint, {L[at(f)], unit(l, f), smallRealText(v[at(f)], 4), L[at(f + 1)], parameter,
                         v[at(f + 1)]});
    }
    break;
  }
  default:
    // The two-phase resistance has 3 decimals and turns to exponent form below 0.01, the other two
    // below 0.001.
    echoWrite(kPhases,
              {L[0], unit(l, 1), smallRealText(v[0], 4), L[1], unit(l, 2), smallRealText(v[1], 3)});
    echoWrite(kPhases, {L[2], unit(l, 3), smallRealText(v[2], 4)});
    break;
  }
}

// Fin format entry of field `f`: the heat-transfer, pressure-drop and flow
// forms and points or curves, from the four digits of the format code, and
// the flags of the columns of its fin type that carry a unit (flags `first`
// to `first` + 2).
std::string finFormat(const EchoLine& l, int f, std::array<int, 6>& flags, int first) {
  // The code is read as four decimal digits: 1231 gives d1 = 1 for heat transfer, d2 = 2 for
  // pressure drop, d3 = 3 for flow and d4 = 1 for points.
  const int F = l.rounded[at(f)];
  const int d1 = F / 1000;
  const int d2 = (F - 1000 * d1) / 100;
  const int d3 = (F - 1000 * d1 - 100 * d2) / 10;
  const int d4 = F - 1000 * d1 - 100 * d2 - 10 * d3;
  std::string text = blankText(45);
  std::string code;
  std::size_t L = 0;
  auto digit = [&](int d, int table, std::string& codeText) {
    // OPTTXT may set this copy to 0, and ECHNUM then shows that value, unlike `coded`, which shows
    // the fetched one.
    int c = d;
    int m = 0;
    std::string t = optionText(c, table, m);
    int len = 0, gap = 0, headLength = 0;
    ECHNUM(codeText, 1, c, len, gap, headLength, m);
    return std::pair<std::string, std::size_t>(t.substr(0, static_cast<std::size_t>(m)),
                                               static_cast<std::size_t>(m));
  };
  auto place = [&](std::size_t from, const std::string& s) {
    // What goes past column 45 is dropped, so `text` keeps its length.
    if (from < text.size()) text.replace(from, std::min(s.size(), text.size() - from), s);
  };
  auto blankTo = [&](std::size_t n) {
    // Blanks from the first column on, so an UNSET digit also clears the texts placed before it.
    text.replace(0, std::min(n, text.size()), std::min(n, text.size()), ' ');
  };
  std::string c1, c2, c3, c4;
  const auto [t1, m1] = digit(d1, 40, c1);
  if (t1 == "UNSET")
    blankTo(m1 + 1);
  else
    place(0, t1 + ",");
  // The printed code is joined from pieces of the four code texts: (1), (2), (3) and (1)
  // contribute "(1", "2", "3" and "1)", which gives "(1231)".
  code = c1.substr(0, 2);
  L = m1 + 1;
  const auto [t2, m2] = digit(d2, 41, c2);
  if (t2 == "UNSET")
    blankTo(L + m2 + 1);
  else
    place(L, t2 + " v.");
  code += c2.substr(1, 1);
  // L is the place of the next text and moves on by what was written, here the option text and the
  // three characters of " v.". It moves for an UNSET digit too, so the later texts keep their
  // columns.
  L += m2 + 3;
  const auto [t3, m3] = digit(d3, 42, c3);
  if (t3 == "UNSET")
    blankTo(L + m3 + 1);
  else
    place(L, t3 + " ");
  code += c3.substr(1, 1);
  L += m3 + 1;
  const auto [t4, m4] = digit(d4, 43, c4);
  if (d4 == 1) {
    // The flags run flow, heat transfer, pressure drop, whereas the digits run heat transfer,
    // pressure drop, flow: 1231 sets them to 0, 1, 0. When d4 is not 1 they keep their former
    // values, so they must be cleared before the call.
    flags[static_cast<std::size_t>(first - 1)] = d3 == 1 ? 1 : 0;
    flags[static_cast<std::size_t>(first)] = d1 == 1 ? 1 : 0;
    flags[static_cast<std::size_t>(first + 1)] = d2 == 1 ? 1 : 0;
  }
  place(L, t4);
  code += c4.substr(1, 2);
  L += m4;
  L = std::min(L, text.size());
  // The item text takes 19 columns, the code 6 and the options 26, together 51. An L of 20 gets 6
  // blanks and ends in column 51; beyond 26, fixedText cuts the options on the right.
  const std::string e = fixedText(l.entries[at(f)], kEchoEntryWidth).substr(0, 19) +
                        fixedText(code, 6) + blankText(L < 26 ? 26 - L : 0) + text.substr(0, L);
  return fixedText(e, kEchoEntryWidth);
}

void ECHXOP(const EchoLine& l, int j, Context& c) {
  static const Layout& kFormat = layoutOf<R"(" ", A7, A51, "  ", A7, A41, F10.0)">();
  // Old flags must go first, since finFormat sets them only for a fin given by points. Those set
  // below stay in force until section 7.
  c.flags.fill(0);
  if (j == 1) {
    echoWrite(codedPair(), {l.labels[0], coded(l, 1, CodedForm::kSecond), l.labels[1],
                            coded(l, 2, CodedForm::kSecond)});
    return;
  }
  echoWrite(codedPair(), {l.labels[0], coded(l, 1, CodedForm::kSecond), l.labels[1],
                          coded(l, 2, CodedForm::kSecond)});
  // finFormat runs while the value list is built and sets flags 1 to 3 for the first fin; the next
  // write sets 4 to 6 for the second.
  echoWrite(kFormat,
            {l.labels[2], finFormat(l, 3, c.flags, 1), l.labels[3], l.entries[3], l.values[3]});
  echoWrite(kFormat,
            {l.labels[4], finFormat(l, 5, c.flags, 4), l.labels[5], l.entries[5], l.values[5]});
}

void ECHAIR(EchoLine& l, int j) {
  static const Layout& kHumidity = layoutOf<R"(" ", A7, A51, "  ", A7, A41, F10.2)">();
  static const Layout& kResistance = layoutOf<R"(" ", A7, A41, F10.3, "  ", A7, A41, A10)">();
  if (j <= 2) {
    // Tests the converted value: a temperature at or below -273.15 is printed as 0. The line is
    // changed here, so it cannot be passed as const.
    if (l.values[0] <= -273.15f) l.values[0] = 0.0f;
    realPair(l, 1, "F10.3", 2, "F10.0");
    echoWrite(kHumidity, {l.labels[2], coded(l, 3), l.labels[3], l.entries[3], l.values[3]});
    // Record 252 has no fields 5 and 6, so only the inlet line prints this pair.
    if (j == 1) realPair(l, 5, "F10.3", 6, "F10.0");
    return;
  }
  realPair(l, 1, "F10.3", 2, "F10.0");
  realPair(l, 3, "F10.3", 4, "F10.0");
  echoWrite(kResistance, {l.labels[4], unit(l, 5), l.values[4], l.labels[5], unit(l, 6),
                          smallRealText(l.values[5], 4)});
}

// Serves sections 6 to 10, so it chooses by the record number that labelLine stored, not by the
// place of the line in its section. Record 265 takes the default.
void ECHFPD(const EchoLine& l, Context& c) {
  static const Layout& kFormat = layoutOf<R"(" ", A7, A51, "  ", A7, A41, F10.0)">();
  switch (l.record) {
  case 254:
  case 255:
  case 259:
  case 260:
    for (int f = 1; f <= 5; f += 2)
      realPair(l, f, "F10.2", f + 1, "F10.2");
    break;
  case 256:
  case 257:
  case 261:
  case 262:
    realPair(l, 1, "F10.4", 2, "F10.4");
    realPair(l, 3, "F10.4", 4, "F10.4");
    realPair(l, 5, "F10.2", 6, "F10.2");
    break;
  case 258:
    echoWrite(kFormat,
              {l.labels[0], finFormat(l, 1, c.flags, 1), l.labels[1], l.entries[1], l.values[1]});
    echoWrite(kFormat,
              {l.labels[2], finFormat(l, 3, c.flags, 4), l.labels[3], l.entries[3], l.values[3]});
    break;
  default: realPair(l, 1, "F10.2", 2, "F10.1"); break;
  }
}

// ------------------------------------------------------ section switches

void heading(std::string_view layout) { echoWrite(cachedLayout(std::string(layout))); }

// `j` is the place of the line in its section, or in section 2 the running number of the printed
// flow line, so the heading appears even when the first stored flow line is empty.
void ECHTSS(EchoLine& l, int section, int j, Context& c, int count) {
  static const Layout& kSwitch = layoutOf<R"(" ", A7, A41, I10)">();
  static const Layout& kBoiling = layoutOf<R"(" ", A7, A41, F10.3, "  ", A7, A41, F10.3)">();
  switch (section) {
  case 1: ECHSTM(l); break;
  case 2:
    if (j == 1) heading(R"(/, " ", 47X, "** FLOWRATES/FRACTIONS **")");
    ECHFLW(l, c, count);
    break;
  case 3:
    if (j == 1) heading(R"(/, " ", 44X, "** STREAM CHARACTERISTICS **")");
    ECHSCH(l, j);
    break;
  case 4:
    if (j == 1) {
      heading(R"(/, " ", 47X, "** CALCULATION OPTIONS **")");
      echoWrite(codedPair(), {l.labels[0], coded(l, 1), l.labels[1], coded(l, 2)});
    } else {
      echoWrite(kBoiling,
                {l.labels[0], l.entries[0], l.values[0], l.labels[1], l.entries[1], l.values[1]});
      // The switch is printed as an integer, taken from the rounded value.
      echoWrite(kSwitch, {l.labels[2], l.entries[2], l.rounded[2]});
    }
    break;
  case 5:
    if (j == 1) heading(R"(/, " ", 47X, "** TUBESIDE ENHANCEMENT **")");
    ECHENH(l, j);
    break;
  default:
    if (j == 1) heading(R"(/, " ", 49X, "** FOULING DETAILS **")");
    ECHTFL(l, j);
    break;
  }
}

void ECHXSS(EchoLine& l, int section, int j, Context& c, int count) {
  // Puts a blank line before the title and builds its layout from the indent: 49 gives 49X ahead
  // of the quoted text. The titles must not contain a double quote, which would end the literal
  // early.
  auto titled = [](std::string_view text, int indent) {
    echoWrite(blankLine());
    heading(std::string(R"(" ", )") + std::to_string(indent) + "X, \"" + std::string(text) + "\"");
  };
  switch (section) {
  case 1: ECHSTM(l); break;
  case 2:
    if (j == 1) heading(R"(/, " ", 47X, "** FLOWRATES/FRACTIONS **")");
    ECHFLW(l, c, count);
    break;
  case 3:
    if (j == 1) heading(R"(/, " ", 46X, "** STREAM CHARACTERISTICS **")");
    ECHSCH(l, j);
    break;
  case 4:
    if (j == 1) heading(R"(/, " ", 47X, "** CALCULATION OPTIONS **")");
    if (j == 2) heading(R"(/, " ", 37X, "** X-SIDE OPTIONS AND PERFORMANCE DATA **")");
    ECHXOP(l, j, c);
    break;
  case 5:
    // Record 252, with j = 2, follows under the inlet title without one of its own.
    if (j == 1) titled("** AIR INLET CONDITIONS **", 47);
    if (j == 3) titled("** FOULING DETAILS **", 49);
    ECHAIR(l, j);
    break;
  case 6:
    titled(j == 1 ? "** PERFORMANCE DATA POINTS FOR FIRST FIN TYPE **"
                  : "** PERFORMANCE DATA POINTS FOR SECOND FIN TYPE **",
           34);
    ECHFPD(l, c);
    break;
  case 7:
    // Clears the flags of the first two fins once records 254 and 255 are done. Record 258 needs
    // this, because finFormat leaves the flags alone for a fin given by curves.
    c.flags.fill(0);
    titled(j == 1 ? "** PERFORMANCE DATA CURVES FOR FIRST FIN TYPE **"
                  : "** PERFORMANCE DATA CURVES FOR SECOND FIN TYPE **",
           35);
    ECHFPD(l, c);
    break;
  case 8:
    titled(j == 1   ? "** PERFORMANCE DATA FOR 3RD AND 4TH FIRST TYPES **"
           : j == 2 ? "** PERFORMANCE DATA POINTS FOR THIRD FIN TYPE **"
                    : "** PERFORMANCE DATA POINTS FOR FOURTH FIN TYPE **",
           34);
    ECHFPD(l, c);
    break;
  case 9:
    titled(j == 1 ? "** PERFORMANCE DATA CURVES FOR THIRD FIN TYPE **"
                  : "** PERFORMANCE DATA CURVES FOR FOURTH FIN TYPE **",
           35);
    ECHFPD(l, c);
    break;
  default:
    titled("** SIMULATION PARAMETERS **", 46);
    ECHFPD(l, c);
    break;
  }
}

// ------------------------------------------------------------- the walk

struct Side {
  bool xside;
  int firstRow;  // DTPR row of the side's line 1
  int lines;
  // A section ends just before the next entry, so `sections` + 1 entries are in use; the last four
  // of the tube side stay 0.
  std::array<int, 11> starts;  // first line of each section, then the end
  std::array<int, 10> asked;   // lines announced per section (section 2 computed)
  int sections;
};

constexpr Side kTube{false, 1, kTubeLines, {1, 2, 6, 9, 11, 14, 18}, {7, 0, 7, 5, 9, 11}, 6};
constexpr Side kXside{true,
                      18,
                      kXsideLines,
                      {1, 2, 6, 9, 11, 14, 16, 18, 21, 23, 24},
                      {7, 0, 7, 8, 12, 10, 10, 14, 10, 3},
                      10};

// Counts the flows first, because the lines announced for section 2 depend on them, then walks the
// sections and fetches, labels, adjusts, converts and prints line by line. One EchoLine is
// refilled for each line, while the Context lasts for the whole walk.
void processEcho(const InputBlocks& b, int units, const Side& side) {
  auto row = [&](int line) { return side.firstRow + line - 1; };
  Context c;
  // Composition switch of the block: mass (1) or molar (2) flow rates, or
  // fractions (3, 4); the flow sum does not decide it.
  c.switchCode = roundedValue(b.DTPR(5, row(1)));
  // A switch of 0 counts as mass flow rates.
  if (c.switchCode == 0) c.switchCode = 1;
  c.fractions = c.switchCode == 3 || c.switchCode == 4;

  // Flow-line counts: the leading fields of each flow line that hold a flow.
  std::array<int, 4> counts{};
  int flowRows = 0;
  for (int k = 1; k <= 4; ++k) {
    const int r = row(k + 1);
    // A flow line counts only if its first field exceeds 0.00001; the negated test skips NaN too.
    if (!(b.DTPR(1, r) > 1.0e-5f)) continue;
    int n = 0;
    // Stops at the first field that is too small, so a flow after a gap is not echoed: fields 1 to
    // 3 and 5 filled with 4 at zero give 3. Testing n < 6 first keeps the read within the row.
    while (n < 6 && b.DTPR(n + 1, r) >= 1.0e-5f / 3600.0f)
      ++n;
    counts[static_cast<std::size_t>(k - 1)] = n;
    // Two fields share a printed line, so 3 flows take (3 + 1) / 2 = 2 lines, as in the loop of
    // ECHFLW.
    flowRows += (n + 1) / 2;
  }

  EchoLine l;
  for (int s = 1; s <= side.sections; ++s) {
    const int first = side.starts[static_cast<std::size_t>(s - 1)];
    const int last = side.starts[static_cast<std::size_t>(s)] - 1;
    // Section 2 adds 2 for its heading, a skipped line and the title. Without flows it announces
    // 0, as nothing is printed.
    const int asked =
        s == 2 ? (flowRows == 0 ? 0 : flowRows + 2) : side.asked[static_cast<std::size_t>(s - 1)];
    echoHeader(asked, kEchoSection);
    if (s == 1) {
      heading(side.xside ? R"(/, /, " ", 44X, "**** PROCESS DATA - X-SIDE ****", /)"
                         : R"(/, /, " ", 43X, "**** PROCESS DATA - TUBESIDE ****", /)");
    }
    int printed = 0;
    for (int line = first; line <= last; ++line) {
      const int j = line - first + 1;
      const ProcessLine p = side.xside ? xsideLine(line) : tubeLine(line);
      int count = p.texted;
      if (s == 2) {
        count = counts[static_cast<std::size_t>(line - 2)];
        if (count == 0) continue;
      }
      // The order matters: labelLine reads the status codes and markers set here, and the rounding
      // has to see the stored values before convertLine changes them.
      ECHLIN(b.DTPR, b.IDTPR, row(line), l);
      // The first flow line passes 0 and gets "."; the next three get A, B and C. `j` counts
      // skipped lines too, so the letter belongs to the stored line.
      labelLine(l, p.record, s == 2 ? j - 1 : 0);
      fillEntries(l, p.items, count);
      l.types = p.types;
      if (!side.xside && p.record == 242) {
        // Row 14 is the tube side's record 240, with the fouling option in field 1. The types
        // match the names in ECHTFL: velocity for 4, temperature for 5 and length for 7, while
        // quality, option 6, stays plain.
        switch (optionCode(b.DTPR(1, 14))) {
        case 4: l.types[1] = l.types[3] = l.types[5] = 10; break;
        case 5: l.types[1] = l.types[3] = l.types[5] = 3; break;
        case 7: l.types[1] = l.types[3] = l.types[5] = 1; break;
        default: l.types[1] = l.types[3] = l.types[5] = 0; break;
        }
      }
      // Parameters 3 and 4 give the humidity field the same type as the temperatures, so it is
      // converted like them.
      if (side.xside && (p.record == 251 || p.record == 252))
        l.types[3] = (l.rounded[2] == 3 || l.rounded[2] == 4) ? 3 : 0;
      if (side.xside &&
          (p.record == 254 || p.record == 255 || p.record == 259 || p.record == 260)) {
        // Columns given in a dimensionless form have no unit: neither
        // converted nor labelled.
        const int base = (p.record == 254 || p.record == 259) ? 0 : 3;
        // Records 254 and 259 read flags 0 to 2, 255 and 260 flags 3 to 5. Each flag governs two
        // fields, one for each point on the line.
        for (int i = 0; i < 3; ++i) {
          if (c.flags[static_cast<std::size_t>(base + i)] == 0) {
            l.types[static_cast<std::size_t>(i)] = 0;
            l.types[static_cast<std::size_t>(i + 3)] = 0;
          }
        }
      }
      if (s == 2 && c.fractions) {
        // The labels must be blanked here, as the reused line still holds those of the line
        // before. The fractions are printed as stored.
        for (std::string& u : l.unitLabels)
          u = blankText(kUnitWidth);
        l.unitLengths.fill(1);
      } else {
        convertLine(l, units, kUnitWidth);
      }
      ++printed;
      if (side.xside)
        ECHXSS(l, s, s == 2 ? printed : j, c, count);
      else
        ECHTSS(l, s, s == 2 ? printed : j, c, count);
    }
  }
}

}  // namespace

// Each call starts with its own Context, so no composition switch or fin flag passes from one side
// to the other.
void ECHPTS(const InputBlocks& blocks, int units) { processEcho(blocks, units, kTube); }
void ECHPXS(const InputBlocks& blocks, int units) { processEcho(blocks, units, kXside); }

}  // namespace keld::engine
