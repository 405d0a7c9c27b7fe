/*
 * Holds the option texts as constant arrays, gathers them into one index of 48 tables, and looks a
 * text up by table number and code. OPTTXT first makes the table number positive, then asks
 * descriptionTable for the entry, then checks the code against the number of texts in that entry.
 * A bad table number or code records a message and still yields printable output, so callers get a
 * filled text and length on either path. The data is constant and shared; what a call changes is
 * the caller's four variables and the recorded messages.
 */
#include "engine/reports/description_tables.h"

#include <array>
#include <cstdlib>
#include <limits>

#include "engine/control/messages.h"
#include "engine/reports/echo_format.h"

namespace keld::engine {

namespace {

// Texts by code from 0; "" is a blank text. Where the engine accepts a code
// that has no option name of its own (table 6 code 6, table 15 codes 1 to 4
// after the louvre letter, table 31 codes 0 and 5, table 44 codes 2 to 5,
// table 46 code 4, table 48 code 3), the text is a short name in the table's
// style.
using namespace std::string_view_literals;

// The array size is deduced from the initialisers, and that size is also the range of accepted
// codes. Adding a text at the end accepts one more code, while inserting one in the middle shifts
// the meaning of the codes after it. Repeated texts, such as codes 1 and 2 here, keep two distinct
// codes printable.
constexpr std::array kT1{"UNSET"sv, "NOT USED"sv, "NOT USED"sv};
// Code 3 is accepted although its text is blank: OPTTXT records no message for it, whereas code 4
// records 5502 and falls back to "UNSET".
constexpr std::array kT2{"UNSET"sv, "BUBBLE PT."sv, "DEW POINT"sv, ""sv};
constexpr std::array kT3{"UNSET"sv, "MASS"sv, "MOLAR"sv};
// The leading blanks count towards the returned length. Code 1 gives length 13, three blanks and
// ten characters, so cutting the text at that length keeps its indent.
constexpr std::array kT4{"UNSET"sv, "COUNTER-CURRENT"sv, "CO-CURRENT"sv, "CROSS FLOW"sv};
constexpr std::array kT5{"UNSET"sv, "   USER INPUT"sv, "USER DATABANK"sv, "       NEL40"sv,
                         "         PPDS"sv};
// Code 0 is a real option here and not "UNSET", so a code out of range prints as "USER SPECIFIED
// EXCHANGER" and only message 5502 tells the two apart.
constexpr std::array kT6{"USER SPECIFIED EXCHANGER"sv,
                         "AIR-COOLED FOR WATER COOLING"sv,
                         "AIR-COOLED - CONDENSING STEAM"sv,
                         "HEAT RECOVERY UNIT"sv,
                         "AIR CONDITIONING DEHUMIDIFER EVAPORATING R22"sv,
                         "AIR CONDITIONING COIL CONDENSING R22"sv,
                         "OTHER EXCHANGER TYPE"sv};
constexpr std::array kT7{"UNSET"sv,          "NONE"sv,        "CONICAL"sv,
                         "SHALLOW RADIUS"sv, "DEEP RADIUS"sv, "SHALLOW ELLIPSE"sv,
                         "DEEP ELLIPSE"sv};
constexpr std::array kT8{
    "UNSET"sv,       "INTEGRAL"sv,      "G-FINNED"sv,         "MODIFIED-G"sv,
    "L-FINNED"sv,    "BI-METALLIC"sv,   "SHOULDER-GROOVED"sv, "TUBE IN PLATE"sv,
    "PLAIN"sv,       "SERRATED FINS"sv, "LOW FINS"sv,         "CIRCULAR"sv,
    "RECTANGULAR"sv, "ELLIPTICAL"sv,    "LENTICULAR"sv,       "CHAMFERED"sv};
constexpr std::array kT9{"UNSET"sv, "COOLING TOWER CURVES"sv, "COOLING TOWER CURVES"sv};
constexpr std::array kT10{"UNSET"sv, "INPUT"sv, "BEST"sv};
constexpr std::array kT11{"UNSET"sv,
                          "CONSTANT FOULING"sv,
                          "CONSTANT FOULING"sv,
                          "CONSTANT FOULING"sv,
                          "FACTORS + VELOCITY PTS"sv,
                          "FACTORS + TEMPERATURES"sv,
                          "FACTORS + QUALITY PTS."sv,
                          "FACTORS + LENGTH PTS."sv,
                          "FOULING RESISTANCE"sv};
// Codes 0 and 1 both read "BOX", so the fallback to code 0 also prints "BOX".
constexpr std::array kT12{"BOX"sv,         "BOX"sv,      "D-HEAD"sv, "PLUG"sv,
                          "COVER PLATE"sv, "MANIFOLD"sv, "U-BEND"sv, "UNSPECIFIED"sv};
constexpr std::array kT13{"DRY AIR ASSUMED"sv, "HUMIDITY RATIO"sv, "PERCENT. RELATIVE HUMIDITY"sv,
                          "DEW POINT TEMPERATURE"sv, "WET BULB TEMPERATURE"sv};
constexpr std::array kT14{"UNSET"sv, "HORIZONTAL"sv, "VERTICAL"sv, "INCLINED"sv};
// Louvre types A to D with the reference of the louvre design report.
constexpr std::array kT15{"NO LOUVRES"sv, "A DR-LV-01"sv, "B DR-LV-02"sv, "C DR-LV-03"sv,
                          "D DR-LV-04"sv, "K-FACTOR"sv,   "UNSET"sv};
constexpr std::array kT16{"UNSET"sv, "LINEPRINTER"sv, "SEPARATE FILE"sv, "NONE"sv};
constexpr std::array kT17{"UNSET"sv,
                          "DENSITY"sv,
                          "SPECIFIC HEAT"sv,
                          "VISCOSITY"sv,
                          "THERMAL CONDUCTIVITY"sv,
                          "SURFACE TENSION"sv,
                          "TEMPERATURE"sv,
                          "ENTHALPY"sv,
                          "QUALITY"sv,
                          "LATENT HEAT"sv,
                          "VAPOUR PRESSURE"sv,
                          "INTERACTION PARAMETERS"sv};
constexpr std::array kT18{"UNSET"sv, "LIQUID PHASE"sv, "VAPOUR/GAS PHASE"sv, "TWO PHASE"sv,
                          "HEAT LOAD"sv};
constexpr std::array kT19{"NONE"sv, "YES"sv, ""sv};
constexpr std::array kT20{"UNSET"sv,      "CIRCULAR"sv,   "RECTANGULAR"sv,
                          "ELLIPTICAL"sv, "LENTICULAR"sv, "CHAMFERED"sv};
constexpr std::array kT21{"UNSET"sv, "   INLINE"sv, "STAGGERED"sv, ""sv};
constexpr std::array kT22{"-"sv, "EVEN ROWS TO RIGHT"sv, "EVEN ROWS TO LEFT"sv,
                          "EXTRA TUBE-ODD ROWS"sv, "EXTRA TUBE-EVEN ROWS"sv};
constexpr std::array kT23{"UNSET"sv, "TUBESIDE"sv, "GAS"sv, "DRY AIR"sv, "HUMID AIR"sv, "X-SIDE"sv};
// The position in the list is the material code, so the blank texts must stay: 29 and 30 keep
// "Nickel alloy 200" at code 31, and 48 to 50 keep the accepted range at 0 to 50. Removing a blank
// in the middle would print the wrong material for the codes above it without any message.
constexpr std::array kT24{"UNSET"sv,
                          "User Specified"sv,
                          "Carbon Steel"sv,
                          "304 Stainless"sv,
                          "90-10 Cu-Ni"sv,
                          "Copper"sv,
                          "Aluminium 3003"sv,
                          "Aluminium Bronze"sv,
                          "Admiralty Brass"sv,
                          "Al-Ni Bronze"sv,
                          "Titanium (grade 2)"sv,
                          "C,0.5Mo steel"sv,
                          "3.5 Ni steel"sv,
                          "1Cr,.5Mo steel"sv,
                          "1.25Cr,.5Mo steel"sv,
                          "2.25Cr,1Mo steel"sv,
                          "5Cr,.5Mo steel"sv,
                          "12-Cr steel"sv,
                          "13-Cr steel: 410s/s"sv,
                          "15-Cr steel: 429s/s"sv,
                          "17-Cr steel:430s/s"sv,
                          "316 Stainless"sv,
                          "317 Stainless"sv,
                          "321 Stainless"sv,
                          "347 Stainless"sv,
                          "25Cr,12Ni steel"sv,
                          "23Cr,12Ni: 309 s/s"sv,
                          "25Cr,20Ni: 310 s/s"sv,
                          "22Cr,5Ni,3Mo steel"sv,
                          ""sv,
                          ""sv,
                          "Nickel alloy 200"sv,
                          "Monel alloy 400"sv,
                          "Inconel 600"sv,
                          "Inconel 625"sv,
                          "Incoloy 800"sv,
                          "Incoloy 825"sv,
                          "Hastelloy B-2"sv,
                          "Hastelloy C-276"sv,
                          "Alloy 904L"sv,
                          "Alloy 28"sv,
                          "Naval Brass"sv,
                          "70-30 Cu-Ni"sv,
                          "Muntz metal"sv,
                          "Zirconium"sv,
                          "Aluminium 6061"sv,
                          "Cr+ Alloy XM-27"sv,
                          "Cr+ Alloy 20Cb"sv,
                          ""sv,
                          ""sv,
                          ""sv};
constexpr std::array kT25{"UNSET"sv,
                          "                 NO OVERRIDE"sv,
                          "      USE INPUT TEMPERATURES"sv,
                          "USE INPUT DEW OR BUBBLE PTS."sv,
                          "           REPLACE HEAT LOAD"sv,
                          "REPLACE HEAT LOAD AND QUALITY"sv};
constexpr std::array kT26{"UNSET"sv, "NONE"sv, "ALTERNATE PASSES"sv, "EVERY PASS"sv};
constexpr std::array kT27{"UNSET"sv, "   S.I."sv, "BRITISH"sv, " METRIC"sv};
constexpr std::array kT28{"UNSET"sv, "              IDEAL"sv, "SOAVE REDLICH KWONG"sv};
// The X-side pressure drop page reads this table by its number, 29, and treats code 3, "NO FANS",
// as a case of its own, so the order of these texts is tied to that page.
constexpr std::array kT29{"UNSET"sv, "FORCED"sv, "INDUCED"sv, "NO FANS"sv};
constexpr std::array kT30{"UNSET"sv, "VERTICALLY UPWARDS"sv, "HORIZONTAL"sv,
                          "VERTICALLY DOWNWARDS"sv};
// Differs from table 23 in code 1 alone, which is "TUBESIDE" there and "UNSET" here.
constexpr std::array kT31{"UNSET"sv, "UNSET"sv, "GAS"sv, "DRY AIR"sv, "HUMID AIR"sv, "X-SIDE"sv};
constexpr std::array kT32{"UNS"sv, "YES"sv, " NO"sv};
constexpr std::array kT33{"UNSET"sv, "FITTED"sv, "NOT FITTED"sv};
constexpr std::array kT34{"UNSET"sv, "MASS FLOWRATE"sv, "MOLAR FLOWRATE"sv, "MASS FRACTION"sv,
                          "MOLAR FRACTION"sv};
constexpr std::array kT35{"UNSET"sv, "PFR(1976)"sv, "NORV3"sv};
constexpr std::array kT36{"UNSET"sv, "TUBE"sv, "FIRST FIN TYPE"sv, "SECOND FIN TYPE"sv, "HEADER"sv};
constexpr std::array kT37{"NO ENHANCEMENT"sv, "HTC/FPG MULTIPLIERS"sv, "j AND f INPUT"sv,
                          "TWISTED TAPE DEVICE"sv, "PERFORMANCE DATA"sv};
constexpr std::array kT38{"UNSET"sv, "HIGH"sv, "LOW"sv};
constexpr std::array kT39{"UNIT"sv, "BUNDLE"sv, "BAY"sv};
constexpr std::array kT40{"UNSET"sv, "htc"sv, "j"sv, "Nu"sv};
constexpr std::array kT41{"UNSET"sv, "pd/row"sv, "f"sv, "Eu"sv};
constexpr std::array kT42{"UNSET"sv, "mf"sv, "Re(Do)"sv, "Re(Dh)"sv};
constexpr std::array kT43{"UNSET"sv, "POINTS"sv, "CURVES"sv};
constexpr std::array kT44{"AIR COOLED HEAT EXCH."sv, "OTHER CROSSFLOW TYPES"sv,
                          "APPLICATION TYPE 2"sv,    "APPLICATION TYPE 3"sv,
                          "APPLICATION TYPE 4"sv,    "APPLICATION TYPE 5"sv};
constexpr std::array kT45{"ROUND"sv, "OVAL"sv, "FLAT"sv};
constexpr std::array kT46{"UNSET"sv, "ACTIVATED"sv, "NOT ACTIVATED"sv, "PHASE SEPARATION"sv,
                          "DIST.+SEPARATION"sv};
constexpr std::array kT47{"UNSET"sv, "Re-f-Cj"sv, "NOT USE"sv};
constexpr std::array kT48{"NOT USED"sv, "X-SIDE"sv, "TUBESIDE"sv, "BOTH"sv};

// Table number n stands at index n - 1, so the order of the entries is the numbering itself. Each
// entry holds a span that points into one of the arrays above and copies no text; those arrays
// have static storage, so the spans stay valid for the whole run. The width is a separate figure
// and need not equal the longest text: table 1 has 12, while its longest text, "NOT USED", has 8
// characters. OPTTXT does not use the width.
constexpr std::array<DescriptionTable, kDescriptionTableCount> kTables{{
    {12, kT1},  {11, kT2},  {5, kT3},   {15, kT4},  {13, kT5},  {44, kT6},  {15, kT7},  {19, kT8},
    {29, kT9},  {5, kT10},  {29, kT11}, {11, kT12}, {29, kT13}, {10, kT14}, {10, kT15}, {13, kT16},
    {22, kT17}, {16, kT18}, {4, kT19},  {11, kT20}, {12, kT21}, {21, kT22}, {9, kT23},  {19, kT24},
    {30, kT25}, {16, kT26}, {7, kT27},  {19, kT28}, {7, kT29},  {20, kT30}, {9, kT31},  {3, kT32},
    {10, kT33}, {15, kT34}, {9, kT35},  {15, kT36}, {19, kT37}, {5, kT38},  {7, kT39},  {5, kT40},
    {6, kT41},  {6, kT42},  {6, kT43},  {21, kT44}, {5, kT45},  {16, kT46}, {7, kT47},  {8, kT48},
}};

}  // namespace

// Table 1 maps to index 0 and table 48 to index 47. The range test comes before the cast, since 0
// or a negative number would otherwise turn into a huge index. The pointer refers to constant
// static data, so the caller must not free it and may keep it.
const DescriptionTable* descriptionTable(int table) {
  if (table < 1 || table > kDescriptionTableCount) return nullptr;
  return &kTables[static_cast<std::size_t>(table - 1)];
}

// Both numbers are taken by reference and may be rewritten, so a caller that needs its originals
// has to pass copies.
void OPTTXT(int& code, int& table, std::string& text, int& length) {
  // The absolute value; the most negative integer has none and is out of range.
  table =
      table == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(table);
  // The look-up follows the sign change, so -29 finds table 29.
  const DescriptionTable* t = descriptionTable(table);
  if (t == nullptr) {
    // The length is the full 45 here and not the 1 that an accepted blank text gives, so cutting
    // the result at its length yields 45 blanks.
    text.assign(kOptionTextWidth, ' ');
    length = kOptionTextWidth;
    raiseMessage(5501);
    return;
  }
  // The number of texts sets the limit: table 29 has four, so codes 0 to 3 pass, while 4 or -1
  // becomes 0 and prints "UNSET".
  if (code < 0 || code >= static_cast<int>(t->texts.size())) {
    code = 0;
    raiseMessage(5502);
  }
  text.assign(t->texts[static_cast<std::size_t>(code)]);
  // This pads with blanks, and would also cut a longer text. The longest one, table 6 code 4, has
  // 44 characters, so a new text must keep within 45 to print whole.
  text.resize(kOptionTextWidth, ' ');
  // Measured after padding, so trailing blanks do not count: "FORCED" gives 6.
  length = LSTNBL(text, kOptionTextWidth);
}

}  // namespace keld::engine
