/*
 * Defines the lookup tables of the property output and fills them with constants in two steps. The
 * caption step assigns the texts and reads three string resources; the format step then adds unit
 * quantities, number patterns and plot flags, and copies two of the caption tables under a second
 * name. Because of that copy the captions must be filled first, or the copies would hold empty
 * strings. Codes and column numbers serve directly as indexes.
 */
#include "app/propoutput/pp_output.h"

#include "app/util/string_resources.h"

namespace keld::app {

PPTexts<kPropCodeCount> gsPropNameCaptions;
PPTexts<kCompColumnCount> gsCompCaptionTexts;
PPTexts<kPropCodeCount> gsPropQuantityNames;
std::array<std::int16_t, kPropCodeCount + 1> giPropUnitQty{};
PPFormats<kPropCodeCount> gsPropFormats;
std::array<bool, kPropCodeCount + 1> giPropPlottable{};
PPTexts<kThxColumnCount> gsThxCaptions;
std::array<std::int16_t, kThxColumnCount + 1> giPPTwoPhaseColumn{};
PPFormats<kThxColumnCount> gsThxFormats;
PPTexts<kCompColumnCount> gsCompColumnCaptions;
std::array<std::int16_t, kCompColumnCount + 1> giCompUnitQty{};
PPFormats<kCompColumnCount> gsCompFormats;
PPTexts<3> gsPressureFormats;
PPTexts<7> gsDataSourceNames;
PPTexts<2> gsPhaseTypeNames;
PPTexts<2> gsPPMessages;
PPTexts<2> gsProfileTempCaptions;
PPTexts<2> gsProfileTempShortCaptions;
std::int16_t giProfileDistanceProp = 0;
std::int16_t giProfileWallProp = 0;
PPTexts<4> gsEngineKeys;
std::string gsCapClose, gsCapPlot, gsCapCancel, gsCapNextPressure, gsCapPrevPressure,
    gsCapMorePoints, gsCapFewerPoints, gsCapNextStream, gsCapPrevStream, gsCapRedistributors;

namespace {

// Sets 1 and 2 take the format, set 3 copies set 1, set 0 stays empty. It
// takes the row: a template over the whole tables, of different lengths,
// gave g++ -O2 false array-bounds warnings once inlined.
void setFormat(std::array<std::string, 4>& row, const char* format) {
  // Overwrites the whole row, so a repeated initialisation leaves nothing from an earlier one.
  row[0].clear();
  row[1] = format;
  row[2] = format;
  row[3] = row[1];
}

// The first part becomes a std::string before the line break is added; adding a char to a plain
// literal would move the pointer instead of joining text.
std::string twoLines(const char* first, const char* second) {
  return std::string(first) + '\n' + second;
}

}  // namespace

void sb_InitPPOutputCaptions() {
  // The liquid (1-6), vapour (7-12) and two-phase (13-18) columns.
  static const char* const kNames[kPropCodeCount + 1] = {
      "",
      "Temperature", "Density", "Specific Heat", "Viscosity", "Thermal Conductivity",
      "Surface Tension",
      "Temperature", "Density", "Specific Heat", "Viscosity", "Thermal Conductivity",
      "Molecular Weight",
      "Temperature", "Specific Enthalpy", "Quality", "Effective latent heat", "dT/dh", "dx/dh"};
  // Names recur between phases (Temperature is code 1, 7 and 13), so a name alone does not
  // identify a code.
  for (std::size_t c = 0; c <= kPropCodeCount; ++c)
    gsPropNameCaptions[c] = kNames[c];

  // Same order as giPPTwoPhaseColumn: column 4 here stands for property code 16.
  gsThxCaptions = {"", "Temperature", "Spec Enth", "Quality", "Eff Lat Heat"};

  gsCompCaptionTexts = {"",
                        twoLines("Data", "source"),
                        twoLines("Data bank", "number"),
                        twoLines("Phase", "type"),
                        twoLines("Molecular", "weight"),
                        twoLines("Mass", "fraction"),
                        twoLines("Mole", "fraction")};

  // The position is the stored data-source code. Codes 5 and 6 share one text, so a caption cannot
  // be turned back into its code.
  gsDataSourceNames = {"",          "Direct input", "Data bank", "NEL40",
                       "PPDS",      "Undefined",    "Undefined", "DIPPR"};
  // Code 0 is a real entry here, so no empty text leads the list.
  gsPhaseTypeNames = {"Liquid only", "Incondensable", "Two phase"};
  gsPPMessages = {"", "No streams selected",
                  "Not enough data for a graph (ie only 0 or 1 data points)"};
  // Indexed by temperature mode 1 or 2. Both tables share the text of mode 1 and differ in mode 2
  // alone.
  gsProfileTempCaptions = {"", fn_sResString(1038), fn_sResString(1039)};
  gsProfileTempShortCaptions = {"", fn_sResString(1038), fn_sResString(1040)};
  // For example, engine code 21 gives remainder 1 and so VRAN, 23 gives VRTO.
  gsEngineKeys = {"", "VRAN", "VRIK", "VRTO", "PLEX"};

  gsCapClose = "&Close";
  gsCapPlot = "P&lot";
  gsCapCancel = "&Cancel";
  gsCapNextPressure = "Ne&xt Pressure";
  gsCapPrevPressure = "Pre&vious Pressure";
  gsCapMorePoints = "&More Points";
  gsCapFewerPoints = "&Fewer Points";
  gsCapNextStream = "&Next Stream";
  gsCapPrevStream = "P&revious Stream";
  gsCapRedistributors = "&Redistributors";
}

void sb_InitPPOutputFormats() {
  // These are copies: a later change to a caption reaches them when this function runs again.
  gsPropQuantityNames[0].clear();
  for (std::size_t c = 1; c <= kPropCodeCount; ++c)
    gsPropQuantityNames[c] = gsPropNameCaptions[c];
  gsCompColumnCaptions[0].clear();
  for (std::size_t c = 1; c <= kCompColumnCount; ++c)
    gsCompColumnCaptions[c] = gsCompCaptionTexts[c];

  struct PropCode {
    std::int16_t unitQty;
    const char* format;
    bool plottable;
  };
  // The row position is the property code, so rows must not be reordered. Plottable are codes 2 to
  // 6 and 8 to 11.
  static const PropCode kCodes[kPropCodeCount + 1] = {
      {0, "", false},
      // liquid
      {2, "####0.00", false}, {8, "####0.000", true}, {10, "####0.000", true},
      {9, "####0.00000", true}, {11, "####0.00000", true}, {14, "####0.00", true},
      // vapour
      {2, "####0.00", false}, {8, "####0.000", true}, {10, "####0.000", true},
      {9, "####0.00000", true}, {11, "####0.00000", true}, {0, "####0.00", false},
      // two-phase
      {2, "####0.00", false}, {12, "####0.00", false}, {0, "####0.000", false},
      {12, "####0.00", false}, {0, "####0.00", false}, {0, "####0.00", false}};
  gsPropFormats[0] = {};
  for (std::size_t c = 0; c <= kPropCodeCount; ++c) {
    giPropUnitQty[c] = kCodes[c].unitQty;
    giPropPlottable[c] = kCodes[c].plottable;
    if (c > 0) setFormat(gsPropFormats[c], kCodes[c].format);
  }

  static const char* const kCompFormats[kCompColumnCount + 1] = {
      "", "####0.00", "####0", "####0.00", "####0.00", "####0.00", "####0.00"};
  gsCompFormats[0] = {};
  for (std::size_t c = 0; c <= kCompColumnCount; ++c) {
    // Unit quantity 0: composition columns carry no unit.
    giCompUnitQty[c] = 0;
    if (c > 0) setFormat(gsCompFormats[c], kCompFormats[c]);
  }

  // Column 2, for instance, takes its unit quantity from code 14. The patterns below are a
  // separate list that matches those of codes 13 to 16, so a change to one needs the same change
  // in the other.
  giPPTwoPhaseColumn = {0, 13, 14, 15, 16};
  static const char* const kThxFormats[kThxColumnCount + 1] = {"", "####0.00", "####0.00",
                                                               "####0.000", "####0.00"};
  gsThxFormats[0] = {};
  for (std::size_t c = 1; c <= kThxColumnCount; ++c)
    setFormat(gsThxFormats[c], kThxFormats[c]);

  gsPressureFormats = {"", "###0.0", "###0.0", "###0.0"};
  // Both numbers index the profile property tables, not the 18 property codes. The profile plot
  // reads its distances from property 1 directly, so the first must stay in step with it.
  giProfileDistanceProp = 1;
  giProfileWallProp = 4;
}

}  // namespace keld::app
