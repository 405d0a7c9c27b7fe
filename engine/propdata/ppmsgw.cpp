/*
 * Turns numbered property-package events into fixed-layout text on up to two output units and
 * keeps the error and warning tallies. PPMSGW counts an event first, then bundles its arguments
 * and the display units into an Args, and for each unit picks a layout and its values by class and
 * number. PPMSGN writes one-line calculation messages and touches no tally. Both take their units
 * and units system from the control words, and both ask the shared page-control hook for room
 * before writing to the first unit. The package identity used in the notices is built once and
 * shared.
 */
#include "engine/propdata/ppmsgw.h"

#include <algorithm>

#include "engine/common/fixed_text.h"
#include "engine/common/format.h"

namespace keld::engine {

namespace {

// Shared by all callers and null until setPageControl is called. While it is null no lines are
// reserved, but messages are still written.
PageControl gPageControl = nullptr;

void reserveLines(std::span<int> ioctrl, int n) {
  if (gPageControl != nullptr) gPageControl(ioctrl, n);
}

// Words are numbered from 1. A word past the end reads as 0, which callers rely on: a missing unit
// word means that unit is skipped, and a missing word 7 selects the default units.
int word(std::span<const int> w, int k) {
  return k >= 1 && k <= static_cast<int>(w.size()) ? w[static_cast<std::size_t>(k - 1)] : 0;
}

// Moves the line count (word 4) of the printout by `by` lines.
void addLinesUsed(std::span<int> ioctrl, int by) {
  // A negative amount gives lines back. A control record shorter than four words is left alone,
  // since it has no line count.
  if (ioctrl.size() >= 4) ioctrl[3] += by;
}

// How temperatures and pressures are shown in the units system of word 7:
// T shown = (T - offset) / scale, p shown = p / factor.
struct Display {
  // The scale is kelvin per shown degree and the offset is the kelvin value of the shown zero, so
  // system 2 shows 273.15 K as (273.15 - 255.3722) / 0.5555556 = 32.0.
  float scale;
  float offset;
  float pressureFactor;
  // Exactly six characters, blanks included, because error P52 prints it through an A6 field
  // directly after the number.
  const char* pressureLabel;  // six characters
  // The closing blank separates the label from text that follows it directly, as in the P61 to P63
  // lines; the two-character form is for layouts whose next text brings its own blank or colon.
  const char* tempLabel3;     // " C ", " K ", " F "
  const char* tempLabel2;     // " C", " K", " F"
  const char* tempLetter;     // "C", "F", "K" (warning P33)

  float temperature(float t) const { return (t - offset) / scale; }
};

// Word 7 chooses the row of the tables below. System 1 shows 300 K as 26.85 C, system 2 as about
// 80.3 F, and system 4 uses row 1 with a zero offset and so shows 300 K unchanged.
Display displayFor(int system) {
  // Systems 4 to 6 are 1 to 3 with kelvin; anything outside 1 to 6 is shown as SI.
  int base = system > 3 ? system - 3 : system;
  // This must come before the table lookups: base - 1 is the index, and a control record without
  // word 7 arrives here as 0.
  if (base < 1 || base > 3) base = 1;
  static constexpr float kScale[3] = {1.0f, 0.5555556f, 1.0f};
  static constexpr float kOffset[3] = {273.15f, 255.3722f, 273.15f};
  static constexpr float kFactor[3] = {100000.0f, 6894.76f, 98066.5f};
  static constexpr const char* kPressureLabel[3] = {"  BAR ", "  PSIA", "KG/CM2"};
  Display d{};
  d.scale = kScale[base - 1];
  d.offset = system > 3 ? 0.0f : kOffset[base - 1];
  d.pressureFactor = kFactor[base - 1];
  d.pressureLabel = kPressureLabel[base - 1];
  d.tempLabel3 = " C ";
  d.tempLabel2 = " C";
  if (system > 3) {
    d.tempLabel3 = " K ";
    d.tempLabel2 = " K";
  }
  if (base == 2) {
    d.tempLabel3 = " F ";
    d.tempLabel2 = " F";
  }
  d.tempLetter = system > 3 ? "K" : (system == 2 ? "F" : "C");
  return d;
}

// The arguments of one message call, with safe access to the arrays.
struct Args {
  // What n stands for depends on the message: a stream, a data set, a component, a code or an
  // input line. Check the layout and the value list of a number before passing or changing it.
  int n;
  float x;
  std::string name;
  // These are views of the caller's arrays, valid only while the message call runs, so an Args
  // must not be kept beyond it.
  std::span<const int> iv;
  std::span<const float> xv;
  Display d;

  // Counts from 1 and gives 0 past the end, so a caller that passes too few values gets zeros in
  // the text rather than a read outside the array. Only the upper end is tested: k must be at
  // least 1.
  int i(int k) const {
    return k <= static_cast<int>(iv.size()) ? iv[static_cast<std::size_t>(k - 1)] : 0;
  }
  float r(int k) const {
    return k <= static_cast<int>(xv.size()) ? xv[static_cast<std::size_t>(k - 1)] : 0.0f;
  }
  // This and the next three conversions ignore the units system, because the layouts that use them
  // print both units side by side. They expect x in kelvin or in pascals: 300 K gives 26.85 C and
  // 80.33 F, and 250000 Pa gives 2.5 bar and about 36.26 psia.
  float celsius() const { return x - 273.15f; }
  float fahrenheit() const { return (x - 273.15f) * 1.8f + 32.0f; }
  float bar() const { return x * 1.0e-5f; }
  float psia() const { return x / 6894.8f; }
  // "BUBBLE" for a bubble point (x = 0), "   DEW" for a dew point (x = 1).
  const char* bubbleOrDew() const { return x < 0.5f ? "BUBBLE" : "   DEW"; }
};

// A message body: its layout (nullptr = a number without text) and values.
struct Body {
  // Points at a static layout inside the body functions, so it stays valid after they return; a
  // layout local to the call would leave it dangling. The values must stand in the order of the
  // layout's edit descriptors.
  const Layout* layout = nullptr;
  FmtValues values;
};

// Takes two printed lines, a blank one and the 78 stars. The line arithmetic in the writers below
// counts on that two.
const Layout& separator() {
  static const Layout k(R"L(/1X,78("*"))L");
  return k;
}

// Picks the text for a warning number. Every layout here takes three lines, a blank one and two of
// text, which writeNumbered's reservation of seven depends on; a longer new message needs its own
// correction of the line count, as P54 has.
Body warningBody(int number, const Args& a) {
  switch (number) {
  case 1: {
    static const Layout k(
        R"L(/" ** WARNING P1 ** LINE ",I3," SET ",I2," OF STREAM DATA."/17X," LINE NOT RECOGNISED: DATA IGNORED.")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 2: {
    static const Layout k(
        R"L(/" ** WARNING P2 ** LINE ",I3,", IN  SET ",I2,"  OF COMPONENT DATA."/17X," LINE NOT RECOGNISED: DATA IGNORED.")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 3: {
    static const Layout k(
        R"L(/" ** WARNING P3 ** CHANGE DATA LINE ",I3,", IN SET ",I2," FOR COMP OR STRE DATA."/17X," DATA ITEM (",E10.3,") NOT RECOGNISED: REST OF LINE IGNORED.")L");
    return {&k, {a.n, a.i(1), a.x}};
  }
  case 4: {
    static const Layout k(
        R"L(/" ** WARNING P4 ** LINE 301/302  (NEW STREAM) NOW INPUT ",I2," TIMES."/17X," MAX. PERMITTED IS",I3,". SOME STREAM DATA INPUT IS IGNORED.")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 5: {
    static const Layout k(
        R"L(/" ** WARNING P5 ** LINE 401 COMP  NOW INPUT",I3," TIMES."/17X," MAX. PERMITTED IS",I3,". SOME COMPONENT DATA INPUT IGNORED.")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 6: {
    static const Layout k(
        R"L(/" ** WARNING P6 ** LINE 441  NOW INPUT ",I2," TIMES."/17X," MAXIMUM PERMITTED IS",I3,". FURTHER SUCH INPUT DATA ARE IGNORED.")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 7: {
    static const Layout k(
        R"L(/" ** WARNING P7 ** STREAM ",I2," IS A SINGLE COMPONENT."/17X," OLD STYLE DATA IN THE INPUT FOR ",I2," COMPONENTS MAY BE IGNORED.")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 12: {
    static const Layout k(
        R"L(/" ** WARNING P12 ** SET",I2," OF COMPONENT DATA:"," CALCULATED ",A/18X," UNLIKELY, SO WAS RESET. CHECK VAPOUR PRESSURES +"," OTHER INPUT")L");
    static constexpr const char* kQuantity[3] = {"CRITICAL TEMPERATURE", "CRITICAL PRESSURE",
                                                 "ACENTRIC FACTOR"};
    // Guards the table index. Any other value gives an empty body, so the separators are written
    // and the warning is counted, but there is no text between them.
    if (a.i(1) < 1 || a.i(1) > 3) return {};
    return {&k, {a.n, kQuantity[a.i(1) - 1]}};
  }
  case 13: {
    static const Layout k(
        R"L(/" ** WARNING P13 ** SET",I2," OF COMPONENT DATA:"," ENTHALPY/SP.HEAT AND LATENT HEAT"/18X," ARE INCONSISTENT. LATENT HEATS HAVE BEEN REVISED")L");
    return {&k, {a.n}};
  }
  case 14: {
    static const Layout k(
        R"L(/" ** WARNING P14 ** STREAM DATA SET",I2,": DATA SOURCE"," (LINE 302 ITEM 4)"/18X," NOT COMPATIBLE WITH OTHER DATA INPUT: - RESET TO",I2)L");
    return {&k, {a.n, a.i(1)}};
  }
  case 15: {
    static const Layout k(
        R"L(/" ** WARNING P15 ** T-H-X OVERIDE FOR STREAM",I2," (STREAM DATA SET",I2,") HAVE BEEN"/18X," IGNORED, BECAUSE T-H-X DATA IS ABSENT OR INADEQUATE")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 16: {
    static const Layout k(
        R"L(/" ** WARNING P16 ** STREAM",I2,":",I3," PHASE ENTHALPIES"," ARE MISSING (",I2," LIQ.,",I2," VAP.)"/18X," INPUT IS IGNORED AND ALL PHASE ENTHALPIES ESTIMATED.")L");
    // The first count is the total of the two that follow: 2 liquid and 1 vapour values missing
    // print as 3, 2 and 1.
    return {&k, {a.n, a.i(1) + a.i(2), a.i(1), a.i(2)}};
  }
  case 17: {
    static const Layout k(
        R"L(/" ** WARNING P17 ** STREAM",I2,":",I3," MOL.WEIGHTS"," ARE MISSING (",I2," LIQ.,",I2," VAP.)"/18X," OMITTED VALUES WILL BE ESTIMATED.")L");
    return {&k, {a.n, a.i(1) + a.i(2), a.i(1), a.i(2)}};
  }
  case 18: {
    static const Layout k(
        R"L(/" ** WARNING P18 ** STREAM",I2,A,"PHASE COMPOSITION"," AT",F7.2," C /",F7.2," F SUMS TO"/10X,F13.3," : FRACTIONS WILL BE NORMALISED TO UNITY.")L");
    // The name is printed directly between the stream number and the word PHASE, so the caller
    // must supply the blanks on both sides of it. P19 has the same need.
    return {&k, {a.n, a.name, a.celsius(), a.fahrenheit(), a.r(1)}};
  }
  case 19: {
    static const Layout k(
        R"L(/" ** WARNING P19 ** STREAM",I2,A,"MOL.WT. INPUT AT"," AT",F7.2," C /",F7.2," F IS",F6.1/18X," MOL.WT. CALCULATED FROM COMPOSITION IS",F6.1," : INPUT IS USED.")L");
    return {&k, {a.n, a.name, a.celsius(), a.fahrenheit(), a.r(1), a.r(2)}};
  }
  case 20: {
    static const Layout k(
        R"L(/" ** WARNING P20 ** STREAM",I2," COMPONENTS FOR PHASE"," COMPOSITIONS:",I3," SPECIFIED."/18X," INPUT SHOWS",I3," OF WHICH",I3," IS/ARE VALID.")L");
    return {&k, {a.n, a.i(1), a.i(2), a.i(3)}};
  }
  case 21: {
    static const Layout k(
        R"L(/" ** WARNING P21 ** STREAM",I2," AT",F7.3," BAR /",F7.2," PSIA, COMPRESSIBILITY=",F6.2/18X," BASED ON VAPOUR DENSITY AT THE DEW PT, AND MOL.WT=",F7.1)L");
    return {&k, {a.n, a.bar(), a.psia(), a.r(1), a.r(2)}};
  }
  case 22: {
    static const Layout k(
        R"L(/" ** WARNING P22 ** STREAM",I2," AT",F7.3," BAR /",F7.2," PSIA,"/18X," ESTIMATED MOLECULAR WEIGHTS ARE UNRELIABLE")L");
    return {&k, {a.n, a.bar(), a.psia()}};
  }
  case 23: {
    static const Layout k(
        R"L(/" ** WARNING P23 ** STREAM",I2," AT",F7.3," BAR /",F7.2," PSIA. ESTIMATED MOLECULAR"/18X," WEIGHTS OF CONDENSIBLE AND INCONDENSIBLE ARE UNRELIABLE")L");
    return {&k, {a.n, a.bar(), a.psia()}};
  }
  case 24: {
    static const Layout k(
        R"L(/" ** WARNING P24 ** STREAM",I2," AT",F7.3," BAR /",F7.2," PSIA.  RETROGRADE EFFECT"/18X," OR INPUT ERROR: QUALITY GOES DOWN AS TEMPERATURE GOES UP")L");
    return {&k, {a.n, a.bar(), a.psia()}};
  }
  case 31: {
    static const Layout k(
        R"L(/" ** WARNING P31 ** STREAM",I2," CONTAINS MORE THAN 20"," NEL40 COMPONENTS"/18X," (COMPONENT DATA SETS",I2," TO ",I2,"). NORV MIXING RULES USED")L");
    return {&k, {a.n, a.i(1), a.i(2)}};
  }
  case 32: {
    static const Layout k(
        R"L(/" ** WARNING P32 ** STREAM",I2," CONTAINS A NON-NEL40"," COMPONENT (DATA SET ",I2,")."/18X," NORV MIXING RULES USED")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 33: {
    static const Layout k(
        R"L(/" ** WARNING P33 ** COMPONENT (",A," CODE",I3," ) COULD BE SET AS AN INCONDENSIBLE."/18X," TEMPERATURE RANGE IS WELL ABOVE CRITICAL POINT",F6.1,A)L");
    // Unlike most warnings the name comes first here, and the temperature follows the units system
    // of word 7 instead of being shown in both scales.
    return {&k, {a.name, a.n, a.d.temperature(a.x), a.d.tempLetter}};
  }
  case 34: {
    static const Layout k(
        R"L(/" ** WARNING P34 ** EXTRAPOLATED DATA FROM NEL40:"/18X," COMPONENT CODE",I3," (SET",I2," OF COMPONENT DATA)")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 35: {
    static const Layout k(
        R"L(/" ** WARNING P35 ** PROPERTY WARNING FROM NEL40:"/18X," STREAM",I2,"  (SET",I2," OF STREAM DATA)")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 36: {
    static const Layout k(
        R"L(/" ** WARNING P36 ** NORV MIXING RULES USED FOR STREAM",I2," (SET",I2," OF STREAM DATA)"/18X," TO AVOID POSSIBLE PROBLEMS WITH NEL40 MIXING RULES")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 37: {
    static const Layout k(
        R"L(/" ** WARNING P37 ** STREAM",I2," IS A PURE LIQUID FROM"," NEL40. THE UPPER TEMP.LIMIT"/18X," HAS BEEN SET TO NEAR THE BOILING POINT",F6.1,"C /",F6.1,"F")L");
    return {&k, {a.n, a.celsius(), a.fahrenheit()}};
  }
  case 38: {
    static const Layout k(
        R"L(/" ** WARNING P38 ** FOR STREAM",I2," (SET",I2," OF STREAM DATA) THE ESTIMATED"/18X," MEAN ERROR IN INTERPOLATING T-H DATA IS",F5.1,"K /",F5.1,"F.")L");
    // x is a temperature difference, not a temperature, so it is only scaled and the 32 degree
    // offset is left out: 2.0 K prints as 3.6 F.
    return {&k, {a.n, a.i(1), a.x, a.x * 1.8f}};
  }
  case 41: {
    static const Layout k(
        R"L(/" ** WARNING P41 ** STREAM",I2," CONTAINS A NON-PPDS"," COMPONENT (COMP NO. ",I2,")."/18X," STREAM DATA SOURCE RESET = 3 (NORV VLE + MIXING RULES)")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 43: {
    static const Layout k(
        R"L(/" ** WARNING P43 ** STREAM",I2," (DATA SET ",I2,"):  VLE METHOD  0  IS NOT VALID."/18X," VLE METHOD RESET TO  1  (R.K.S)")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 51: {
    static const Layout k(
        R"L(/" ** WARNING P51 ** ALL COMPONENT DATA FOR STREAM",I2," HAVE PHASE =",I2,":"/18X," STREAM PHASE RESET TO SAME VALUE.")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 52: {
    static const Layout k(
        R"L(/" ** WARNING P52 ** PROPERTY DATA FOR STREAM",I2," INPUT FOR ONE PHASE ONLY:"/18X," STREAM PHASE RESET TO",I2)L");
    return {&k, {a.n, a.i(1)}};
  }
  case 53: {
    static const Layout k(
        R"L(/" ** WARNING P53 ** NO SURFACE TENSION DATA INPUT FOR"," STREAM",I2/18X," A DEFAULT VALUE OF",I4," dyne/cm WILL BE USED IF NEEDED")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 54: {
    static const Layout k(
        R"L(/" ** WARNING P54 ** STREAM",I2," DATA INPUT/CALCULATED"," AT",F7.2," bar /",F7.1," psi."/18X," THE EXCHANGER PRESSURE IS",F7.2," bar /",F7.1," psi.")L");
    // Both pressures are in pascals and come from xv, the data pressure first and the exchanger
    // pressure second. iv1 is not printed; writeNumbered uses it to choose a third line.
    return {&k, {a.n, a.r(1) / 1.0e5f, a.r(1) / 6895.0f, a.r(2) / 1.0e5f, a.r(2) / 6895.0f}};
  }
  case 55: {
    static const Layout k(
        R"L(/" ** WARNING P55 ** STREAM",I2," SOME PRESSURE LEVELS"," ARE TWO PHASE, OTHERS ARE"/18X," SINGLE PHASE.  INPUT TWO PHASE T-H-X DATA AT ALL"," PRESSURES")L");
    return {&k, {a.n}};
  }
  case 56: {
    static const Layout k(
        R"L(/" ** WARNING P56 ** SET",I2," OF COMPONENT DATA:"," SATURATION LINE TEMPS AND/OR"/18X,"VAPOUR PRESSURES HAVE BEEN RESET TO GIVE A PLAUSIBLE"," GRADIENT")L");
    return {&k, {a.n}};
  }
  case 57: {
    static const Layout k(
        R"L(/" ** WARNING P57 ** ",A," POINTS AT PRESSURE LEVELS",I2," AND",I2," FOR STREAM ",I2,","/18X,F8.2,",",F8.2,A,": LOWER TEMPERATURE AT HIGHER PRESSURE")L");
    // x carries the bubble or dew choice here, so the two temperatures have to travel in xv. The
    // pressure levels are iv1 and iv2, in the same order as those temperatures.
    return {&k,
            {a.bubbleOrDew(), a.i(1), a.i(2), a.n, a.d.temperature(a.r(1)), a.d.temperature(a.r(2)),
             a.d.tempLabel3}};
  }
  default: return {};
  }
}

// Errors and warnings are numbered separately, so one number can exist in both with different text
// and arguments: 12, 54 and others do. The class must therefore be tested along with the number.
// These layouts also take three lines each.
Body errorBody(int number, const Args& a) {
  switch (number) {
  case 10: {
    static const Layout k(
        R"L(/" *** ERROR P10 *** NO PROPERTY DATA GIVEN FOR"," STREAM",I2,":"/19X,A,"DATA EXPECTED.")L");
    return {&k, {a.n, a.name}};
  }
  case 11: {
    static const Layout k(
        R"L(/" *** ERROR P11 *** DATA FOR COMPONENT ",I2,", OF STREAM ",I2,", NOT IN INPUT."/)L");
    return {&k, {a.n, a.i(1)}};
  }
  case 12: {
    static const Layout k(
        R"L(/" *** ERROR P12 *** SET",I2," OF COMPONENT DATA:"/18X," VAPOUR PRESSURES DO NOT INCREASE WITH TEMPERATURE.")L");
    return {&k, {a.n}};
  }
  case 13: {
    static const Layout k(
        R"L(/" *** ERROR P13 *** COMPONENT ",I2," OF STREAM ",I2," IS"," LIQUID ONLY:"/19X,"INCOMPATIBLE WITH OTHER COMPONENTS.")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 14: {
    static const Layout k(
        R"L(/" *** ERROR P14 *** LINE ",I3,", ITEM 5, IN ",A,"DATA SET ",I2," OMITTED,"/18X," AND NAME ON LINE ",I3," NOT RECOGNISED.")L");
    // The second line number is derived from the first, since the name is expected on the line
    // before the one holding item 5: n = 302 prints 302 and then 301.
    return {&k, {a.n, a.name, a.i(1), a.n - 1}};
  }
  case 15: {
    static const Layout k(R"L(/" *** ERROR P15 *** COMPOSITIONS FOR STREAM",I2," ARE ALL ZERO"/)L");
    return {&k, {a.n}};
  }
  case 16: {
    static const Layout k(
        R"L(/" *** ERROR P16 *** SYSTEM PRESSURE FOR STREAM",I2," IS ZERO"/18X," (AS DEFINED BY CALLING PROGRAM)")L");
    return {&k, {a.n}};
  }
  case 17: {
    static const Layout k(
        R"L(/" *** ERROR P17 *** LOWER DEFAULT TEMPERATURE IS ZERO"/18X," (AS PASSED BY CALLING PROGRAM)")L");
    return {&k, {}};
  }
  case 18: {
    static const Layout k(
        R"L(/" *** ERROR P18 *** ENTHALPIES FOR STREAM",I2," DO NOT"," INCREASE WITH TEMPERATURE, OR"/18X," CHANGE BY A ONLY MINIMAL AMOUNT (STREAM DATA SET",I2,")")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 21: {
    static const Layout k(
        R"L(/" *** ERROR P21 *** NO DATA FOR CODE",I5," FOUND IN"," STREAM DATA BANK."/)L");
    return {&k, {a.n}};
  }
  case 22: {
    static const Layout k(
        R"L(/" *** ERROR P22 *** NO DATA FOR CODE",I5," FOUND IN"," COMPONENT DATA BANK."/)L");
    return {&k, {a.n}};
  }
  case 32: {
    static const Layout stream(
        R"L(/" *** ERROR P32 *** PROGRAM NOT LINKED TO ",A5,":"/18X," LINE 302 ITEM 4 IS ",I1," FOR SET",I3," OF STRE DATA")L");
    static const Layout component(
        R"L(/" *** ERROR P32 *** PROGRAM NOT LINKED TO ",A5,":"/18X," LINE 402 ITEM 4 IS ",I1," FOR SET",I3," OF COMP DATA")L");
    // Trailing blanks are trimmed before the comparison, so a name padded to a fixed width still
    // matches. DIPPR prints data source 7, any other name prints 3.
    const int source = trimRight(a.name) == "DIPPR" ? 7 : 3;
    // iv1 selects the wording, 1 for stream data and 2 for component data. Any other value leaves
    // the message without text, though it is still counted.
    if (a.i(1) == 1) return {&stream, {a.name, source, a.n}};
    if (a.i(1) == 2) return {&component, {a.name, source, a.n}};
    return {};
  }
  case 33: {
    static const Layout k(
        R"L(/" *** ERROR P33 *** NO DATA FOR CODE",I5," IN ",A5,":"/18X," LINE 402 ITEM 5 FOR SET",I3," OF COMPONENT DATA")L");
    return {&k, {a.n, a.name, a.i(1)}};
  }
  case 34: {
    static const Layout k(
        R"L(/" *** ERROR P34 *** DATA ERRORS FROM ",A5,":"/18X," COMPONENT CODE",I5,"  (SET",I2," OF COMPONENT DATA)")L");
    return {&k, {a.name, a.n, a.i(1)}};
  }
  case 35: {
    static const Layout k(
        R"L(/" *** ERROR P35 *** PROPERTY ERRORS FROM ",A5,":"/18X," STREAM",I2,"  (SET",I2," OF STREAM DATA)")L");
    return {&k, {a.name, a.n, a.i(1)}};
  }
  // The source shown is iv1 when it is 5 (the PPDS special pack), else 4.
  case 41: {
    static const Layout k(
        R"L(/" *** ERROR P41 *** PROGRAM NOT LINKED TO PPDS:"/18X," LINE 302 ITEM 4 IS ",I1,", FOR STREAM",I2)L");
    return {&k, {a.i(1) == 5 ? 5 : 4, a.n}};
  }
  case 42: {
    static const Layout k(
        R"L(/" *** ERROR P42 *** PROGRAM NOT LINKED TO PPDS:"/18X," LINE 402 ITEM 4 IS ",I1,", FOR SET",I3," OF COMP DATA")L");
    return {&k, {a.i(1) == 5 ? 5 : 4, a.n}};
  }
  case 43: {
    static const Layout k(
        R"L(/" *** ERROR P43 *** NO DATA FOR CODE",I3," IN PPDS:"/18X," LINE 402 ITEM 5 FOR SET",I3," OF COMPONENT DATA")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 44: {
    static const Layout k(
        R"L(/" *** ERROR P44 *** DATA ERRORS FROM PPDS:"/18X," COMPONENT CODE",I3," (SET",I2," OF COMPONENT DATA)")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 51: {
    static const Layout k(
        R"L(/" *** ERROR P51 *** PRESSURE LEVELS FOR STREAMS ",I2," AND",I2," MIXED UP:"/18X," LEVELS FOR EACH STREAM SHOULD BE GROUPED TOGETHER.")L");
    return {&k, {a.n, a.i(1)}};
  }
  case 52: {
    static const Layout k(
        R"L(/" *** ERROR P52 *** PRESSURE LEVEL",F7.3,A6,", FOR STREAM",I2," IN INCORRECT ORDER:"/18X," PRESSURES MUST INCREASE OR DECREASE.")L");
    // x is the pressure in pascals and is shown in the units of word 7 only: 689476 Pa in system 2
    // prints as 100.000 followed by PSIA.
    return {&k, {a.x / a.d.pressureFactor, a.d.pressureLabel, a.n}};
  }
  case 53: {
    static const Layout k(
        R"L(/" *** ERROR P53 *** TWO PRESSURE LEVELS FOR STREAM ",I2/18X," DIFFER BY LESS THAN 0.01 PERCENT.")L");
    return {&k, {a.n}};
  }
  case 54: {
    static const Layout k(
        R"L(/" *** ERROR P54 *** ",A," POINTS AT PRESSURE LEVELS",I2," AND",I2," FOR STREAM ",I2,","/18X,F8.2," AND",F8.2,A,": THESE ARE IMPLAUSIBLY CLOSE")L");
    return {&k,
            {a.bubbleOrDew(), a.i(1), a.i(2), a.n, a.d.temperature(a.r(1)), a.d.temperature(a.r(2)),
             a.d.tempLabel3}};
  }
  default: return {};
  }
}

// The third line of warning P54, by the pressure mode, or nullptr.
const Layout* p54ThirdLine(int mode) {
  static const Layout careful(R"L(18X," CHECK INPUT DATA CAREFULLY.")L");
  static const Layout extrapolation(R"L(18X," SIGNIFICANT EXTRAPOLATION ERRORS ARE LIKELY.")L");
  if (mode == 1) return &careful;
  if (mode == 2) return &extrapolation;
  return nullptr;
}

// Notices are never counted as errors or warnings. The count argument matters to notice 1 only,
// which takes a variable number of integers.
Body noticeBody(int number, const Args& a, int count) {
  const PackageIdent& id = packageIdent();
  switch (number) {
  case 1: {
    static const Layout k(
        R"L(1X,78("=")//" *** ",A30," ENTERED: - INTERFACE TO ",A5//" ( MOD ",A6,":  ",A8,"  CONFIGURATION:-"/"   S=",I2,", C=",I2,", SP=",I2,": NS=",I2,", NC=",I2,": NEL40=",I1,", PPDS=",I1,", DIPPR=",I1,":"/"   SBANK=",I2,",",I2,", CBANK=",I2,",",I2," )"/)L");
    Body b{&k, {id.banner, a.name, id.versionText, id.date}};
    // The layout has twelve integer fields after the identity texts, so at most twelve values are
    // added, and never more than the caller's count or the array holds. A zero or negative count
    // adds none.
    const int given = std::min({count, 12, static_cast<int>(a.iv.size())});
    for (int k2 = 1; k2 <= given; ++k2)
      b.values.add(a.i(k2));
    return b;
  }
  case 2: {
    static const Layout k(R"L(/" *** ",A30," SUCCESSFULLY TERMINATED "//1X,78("="))L");
    return {&k, {id.banner}};
  }
  case 3: {
    static const Layout k(
        R"L(/" *** EXECUTION OF ",A30," TERMINATED"," BECAUSE OF FATAL ERRORS"//1X,78("="))L");
    return {&k, {id.banner}};
  }
  case 4: {
    static const Layout k(
        R"L(/1X,39("=*")//" *** STREAM DATA SET",I2," HAS THX CODE =",I2,A/"     THE PROPERTIES CALCULATED BEFORE THIS MODIFICATION"," ARE GIVEN BELOW."//1X,39("=*"))L");
    static constexpr const char* kCode[3] = {": REPLACE DEW / BUBBLE PT.", ": REPLACE HEAT LOAD.",
                                             ": REPLACE HEAT LOAD + QUALITY."};
    // Only codes 3 to 5 have a text, and the code less 3 is the table index: code 4 gives the heat
    // load entry. Other codes produce no output for this notice.
    if (a.i(1) < 3 || a.i(1) > 5) return {};
    return {&k, {a.n, a.i(1), kCode[a.i(1) - 3]}};
  }
  case 5: {
    static const Layout k(
        R"L(/1X,39("=*")//" *** STREAM DATA SET",I2," HAS BEEN"," MODIFIED IN ACCORDANCE WITH THX CODE =",I2/"     THE CALCULATED PROPERTIES ARE NOW AS GIVEN BELOW."//1X,39("=*"))L");
    return {&k, {a.n, a.i(1)}};
  }
  case 6: {
    static const Layout k(
        R"L(/" *** STREAM",I2," (STREAM DATA SET",I2,") HAS A"," FLOWRATE SPECIFED WITH THE PROPERTIES"/"     INPUT.  HEAT LOAD INPUT ASSUMED, AND CONVERTED TO"," SPECIFIC ENTHALPIES")L");
    // The order is turned round here: iv1 is the stream and n is the data set.
    return {&k, {a.i(1), a.n}};
  }
  default: return {};
  }
}

void writeBody(int unit, const Body& b) {
  // A number without text is skipped silently at this point, so the body functions can return an
  // empty Body for anything they don't know.
  if (b.layout != nullptr) writeFormatted(unit, *b.layout, b.values);
}

// Class 1 and 2 on one unit: separator, message, and on the printout the
// closing separator (warnings P34 and P35 give back two lines instead).
void writeNumbered(std::span<int> ioctrl, int unit, bool printout, int kind, int number,
                   const Args& a) {
  // Seven is two lines for the opening separator, three for the message and two for the closing
  // separator. It is asked for before the first write, so that the page control acts ahead of the
  // block and not in the middle of it.
  if (printout) reserveLines(ioctrl, 7);
  writeFormatted(unit, separator());
  writeBody(unit, kind == kPpError ? errorBody(number, a) : warningBody(number, a));
  // The class is part of the test because error P54 also exists, and its iv1 is a pressure level;
  // without it, an error at level 1 or 2 would pick up the warning's third line.
  const bool p54 = kind == kPpWarning && number == 54;
  if (p54) {
    if (const Layout* third = p54ThirdLine(a.i(1))) {
      writeFormatted(unit, *third);
      // This line is not part of the seven reserved above, so it is added to the count separately.
      if (printout) addLinesUsed(ioctrl, 1);
    }
  }
  if (!printout) return;
  if (kind == kPpWarning && (number == 34 || number == 35)) {
    // The reservation allowed for a closing separator that is not written for these two warnings,
    // so its two lines are returned.
    addLinesUsed(ioctrl, -2);
    return;
  }
  writeFormatted(unit, separator());
}

// Class 3 on one unit: the failed points of one level.
void writeVleFailures(std::span<int> ioctrl, int unit, bool printout, int bubble, int dew,
                      int points, const Args& a) {
  static const Layout heading(
      R"L(/" *** MESSAGES FROM V.L.E. AND PHYSICAL PROPERTY"," CALCULATIONS,  AT",F8.2,A/)L");
  static const Layout p61(
      R"L(/" ** WARNING P61 ** ",A,"BUBBLE POINT FAILURE."/18X," TEMPERATURE",F7.1,A," IS AN APPROXIMATION.")L");
  static const Layout p62(
      R"L(/" ** WARNING P62 ** ",A,"DEW POINT FAILURE."/18X," TEMPERATURE",F7.1,A," IS AN APPROXIMATION.")L");
  static const Layout p63(
      R"L(/" ** WARNING P63 ** ",A,"FLASH CALCULATION FAILURE."/18X," COMPOSITIONS AT TEMPERATURE",F7.1,A," ARE APPROXIMATIONS.")L");
  // Keeps the separator and heading back until the first failed point, so a level without failures
  // writes nothing at all.
  bool written = false;
  for (int k = 1; k <= points; ++k) {
    // The same test as in PPMSGW's count, so the tally agrees with the number of messages written.
    // The two must be changed together.
    if (a.i(k) == 0) continue;
    // The first failure needs two lines of separator, three of heading and three of message, which
    // makes 8; later ones need only their own 3. Three failures thus reserve 14 lines.
    if (printout) reserveLines(ioctrl, written ? 3 : 8);
    if (!written) {
      writeFormatted(unit, separator());
      writeFormatted(unit, heading, {a.x / a.d.pressureFactor, a.d.pressureLabel});
      written = true;
    }
    // bubble and dew are point numbers counted from 1. With bubble 2 and dew 6, failures at points
    // 2, 3 and 6 give P61, P63 and P62. If both are the same point, the bubble message wins.
    const Layout& msg = k == bubble ? p61 : (k == dew ? p62 : p63);
    writeFormatted(unit, msg, {a.name, a.d.temperature(a.r(k)), a.d.tempLabel3});
  }
  if (!printout || !written) return;
  if (word(ioctrl, 3) >= word(ioctrl, 4) + 2) {
    writeFormatted(unit, separator());
    addLinesUsed(ioctrl, 2);
  }
}

void writeNotice(std::span<int> ioctrl, int unit, bool printout, int number, const Args& a,
                 int count) {
  if (printout) {
    if (number == 1) {
      reserveLines(ioctrl, -1);
      // Eight is the number of lines the layout of notice 1 takes, including the blank one at its
      // end, and has to follow any change to that layout.
      addLinesUsed(ioctrl, 8);
    } else if (number == 2 || number == 3) {
      // Both closing notices take four lines: a blank, the text, a blank and the row of equals
      // signs.
      reserveLines(ioctrl, 4);
    } else if (number >= 4 && number <= 6) {
      reserveLines(ioctrl, 7);
    }
  }
  writeBody(unit, noticeBody(number, a, count));
}

}  // namespace

// Built on the first call and constant afterwards, so the reference stays valid for the rest of
// the run.
const PackageIdent& packageIdent() {
  static const PackageIdent ident = [] {
    PackageIdent p;
    p.version = 13.10f;
    constexpr int kStatus = 0;
    p.statusLetter = kStatus == 0 ? " " : (kStatus == 1 ? "T" : (kStatus == 2 ? "N" : "X"));
    static const Layout versionLayout("F5.2");
    // F5.2 gives five characters and the status letter a sixth, which fills the A6 field of notice
    // 1; the blank letter of status 0 is therefore needed for the width.
    p.versionText = formatInternal(versionLayout, {p.version}) + p.statusLetter;
    p.date = "07.09.04";
    p.id = "PPP   ";
    // Held at a width of 60, but the name itself is exactly 30 characters, so the A30 fields of
    // the notices show all of it. A longer name would not fit them.
    p.banner = fixedText("NORV PHYSICAL PROPERTY PACKAGE", 60);
    return p;
  }();
  return ident;
}

void PPKGID(float& version, std::string& status, std::string& id, std::string& banner) {
  const PackageIdent& p = packageIdent();
  version = p.version;
  status = p.statusLetter;
  id = p.id;
  banner = p.banner;
}

// Replaces the hook for all later messages; passing null turns line reservation off again.
void setPageControl(PageControl control) { gPageControl = control; }

// number and n change meaning with the class: for a block of V.L.E. failures they are the bubble
// and dew point positions, not a message number and a subject. Counting comes before any output
// and does not depend on it, so an event is tallied even when both units are switched off.
void PPMSGW(std::span<int> ioctrl, int kind, int number, int n, float x, std::string_view name,
            int count, std::span<const int> iv, std::span<const float> xv, MessageCounts& counts) {
  // Entry 2 describes the latest call only: 1 after an error, -1 after a warning, 0 after a notice
  // or a block without failed points. Entries 1 and 3 are the running totals of errors and
  // warnings.
  counts(2) = 0;
  if (kind == kPpError) {
    counts(1) += 1;
    counts(2) = 1;
  } else if (kind == kPpWarning) {
    counts(3) += 1;
    counts(2) = -1;
  }

  Args a{n, x, std::string(name), iv, xv, displayFor(word(ioctrl, 7))};
  // A V.L.E. block counts one warning per failed point, however many units it
  // is written to.
  const int points = std::min({count, static_cast<int>(iv.size()), static_cast<int>(xv.size())});
  if (kind == kPpVleFailures) {
    for (int k = 1; k <= points; ++k) {
      if (a.i(k) == 0) continue;
      counts(3) += 1;
      counts(2) = -1;
    }
  }

  for (int u = 1; u <= 2; ++u) {
    const int unit = word(ioctrl, u);
    if (unit <= 0) continue;
    // Only the first unit has its lines counted and reserved. Passing this flag for the second
    // unit as well would count the same message twice.
    const bool printout = u == 1;
    switch (kind) {
    case kPpError:
    case kPpWarning: writeNumbered(ioctrl, unit, printout, kind, number, a); break;
    case kPpVleFailures: writeVleFailures(ioctrl, unit, printout, number, n, points, a); break;
    case kPpNotice: writeNotice(ioctrl, unit, printout, number, a, count); break;
    default: break;
    }
  }
}

void PPMSGN(std::span<int> ioctrl, int kind, float t, std::span<const int> s1,
            std::span<const int> s2, int code) {
  auto at = [](std::span<const int> s, int k) {
    return k <= static_cast<int>(s.size()) ? s[static_cast<std::size_t>(k - 1)] : 0;
  };
  const Display d = displayFor(word(ioctrl, 7));
  const float shown = d.temperature(t);
  // These codes ask for the diagnostic form with the code and its flags; others get the plain
  // default-values text. Code 200 gives the plain form, 201 the diagnostic one.
  const bool debug = code == 104 || code == 105 || code > 200;

  const Layout* layout = nullptr;
  // All eight layouts begin with the temperature and its label, and the diagnostic ones continue
  // with the code, so these values are added before the class is known. The flags must come after
  // them.
  FmtValues values{shown, d.tempLabel2};
  if (debug) values.add(code);
  switch (kind) {
  case 1: {
    static const Layout dbg(
        R"L(" *** SATURATION LINE AT",F7.2,A,": NEL40 DEBUG CODE =",I4," (",8I2," )")L");
    static const Layout dflt(
        R"L(" ** SATURATION LINE AT",F7.2,A," BEYOND RANGE OF DATA:"," DEFAULT VALUES USED")L");
    layout = debug ? &dbg : &dflt;
    if (debug) {
      // The flags are printed in this order, not in rising position, and with the one from s2 they
      // make the eight fields of 8I2. Adding or dropping one means changing that repeat count; the
      // other classes pair their lists and counts in the same way.
      for (int k : {1, 2, 5, 6, 7, 10, 8})
        values.add(at(s1, k));
      values.add(at(s2, 3));
    }
    break;
  }
  case 2: {
    static const Layout dbg(
        R"L(" *** IDEAL GAS AT",F7.2,A,": NEL40 DEBUG CODE =",I4," (",4I2," )")L");
    static const Layout dflt(
        R"L(" ** IDEAL GAS AT",F7.2,A," BEYOND RANGE OF DATA:"," DEFAULT VALUES USED")L");
    layout = debug ? &dbg : &dflt;
    if (debug) {
      for (int k : {3, 2, 5})
        values.add(at(s2, k));
      values.add(at(s1, 6));
    }
    break;
  }
  case 3: {
    static const Layout dbg(
        R"L(" *** LIQUID PROPERTIES AT",F7.2,A,": NEL40 DEBUG CODE =",I4," (",5I2," )")L");
    static const Layout dflt(
        R"L(" ** LIQUID PROPERTIES AT",F7.2,A," USE DEFAULT VALUES"," FOR ONE OR MORE COMPONENTS")L");
    layout = debug ? &dbg : &dflt;
    if (debug) {
      for (int k : {1, 2, 5, 6, 7})
        values.add(at(s1, k));
    }
    break;
  }
  case 4: {
    static const Layout dbg(
        R"L(" *** VAPOUR PROPERTIES AT",F7.2,A,": NEL40 DEBUG CODE =",I4," (",4I2," )")L");
    static const Layout dflt(
        R"L(" ** VAPOUR PROPERTIES AT",F7.2,A," USE DEFAULT VALUES"," FOR ONE OR MORE COMPONENTS")L");
    layout = debug ? &dbg : &dflt;
    if (debug) {
      for (int k : {1, 2, 5})
        values.add(at(s2, k));
      values.add(at(s1, 6));
    }
    break;
  }
  // Leaves before anything is written, which also guarantees that the layout pointer is set when
  // the loop below uses it.
  default: return;
  }

  for (int u = 1; u <= 2; ++u) {
    const int unit = word(ioctrl, u);
    if (unit <= 0) continue;
    // Each of these layouts is a single line with no separators, so one line is enough.
    if (u == 1) reserveLines(ioctrl, 1);
    writeFormatted(unit, *layout, values);
  }
}

}  // namespace keld::engine
