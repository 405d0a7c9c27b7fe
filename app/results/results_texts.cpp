/*
 * Builds the display texts that the results output looks up by code, and blanks them again.
 * sb_BuildResultsTexts fills one table per guarded step, codeText reads a table with a bounds
 * check, and clearResultsTexts empties them. Only the run type text depends on the results store,
 * so the build has to run after giCalcOption has been read. The tables are shared globals in which
 * the position of a text is its code, so reordering texts changes what a stored code shows.
 */
#include "app/results/results_texts.h"

#include <functional>
#include <initializer_list>

#include "app/inputaccess/dataset/unit_tables.h"

namespace keld::app {

std::array<std::string, 4> gsFanTypeNames;
// Elements 0 to 50, indexed by material code; codes without an entry in kMaterials stay empty.
std::array<std::string, 51> gsMaterialNames;
std::array<std::string, 16> gsFinTypeNames;
std::array<std::string, 6> gsTubeLayoutNames;
std::array<std::string, 6> gsHeaderTypeNames;
std::array<std::string, 7> gvNozzleRowLabels;
std::array<std::string, 9> gvTSPDPartLabels;
std::array<std::string, 13> gsXSidePDLabels;
std::array<std::string, 11> gsQuantityShortNames;
std::array<std::string, 11> gsDetQuantityNames;
std::array<std::int16_t, 11> giQuantityUnitCodes;
std::array<std::string, 7> gsDesignParamNames;
std::array<std::string, 16> gsDesignColumnNames;

namespace {

// Indexed directly by giCalcOption, 0 to 9; option 8 gives "Checking option".
const char* const kRunTypes[] = {"Tubeside outlet temperature", "Tubeside inlet temperature",
                                 "Natural convection",          "Tubeside flowrate",
                                 "X-side flowrate",             "Tubeside fouling resistance",
                                 "X-side bundle face velocity", "X-side bundle pressure drop",
                                 "Checking option",             "Standard Simulation"};

// Carries its code with the text because the material codes have gaps (29 and 30), so position
// alone could not give the code.
struct Coded {
  int code;
  const char* text;
};
const Coded kMaterials[] = {
    {1, "User Specified"},       {2, "Carbon Steel"},         {3, "304 Stainless"},
    {4, "90-10 Cu-Ni"},          {5, "Copper"},               {6, "Aluminium 3003"},
    {7, "Aluminium Bronze"},     {8, "Admiralty Brass"},      {9, "Al-Ni Bronze"},
    {10, "Titanium (grade 2)"},  {11, "C-0.5Mo steel"},       {12, "3.5 Ni steel"},
    {13, "1Cr-.5Mo steel"},      {14, "1.25Cr-.5Mo steel"},   {15, "2.25Cr-1Mo steel"},
    {16, "5Cr-.5Mo steel"},      {17, "12-Cr steel"},         {18, "13-Cr steel:410s/s"},
    {19, "15-Cr steel:429s/s"},  {20, "17-Cr steel:430s/s"},  {21, "316 Stainless"},
    {22, "317 Stainless"},       {23, "321 Stainless"},       {24, "347 Stainless"},
    {25, "25Cr-12Ni steel"},     {26, "23Cr-12Ni: 309 s/s"},  {27, "25Cr-20Ni: 310 s/s"},
    {28, "22Cr-5Ni-3Mo steel"},  {31, "Nickel alloy 200"},    {32, "Monel alloy 400"},
    {33, "Inconel 600"},         {34, "Inconel 625"},         {35, "Incoloy 800"},
    {36, "Incoloy 825"},         {37, "Hastelloy B-2"},       {38, "Hastelloy C-276"},
    {39, "Alloy 904L"},          {40, "Alloy 28"},            {41, "Naval Brass"},
    {42, "70-30 Cu-Ni"},         {43, "Muntz metal"},         {44, "Zirconium"},
    {45, "Aluminium 6061"},      {46, "Cr+ Alloy XM-27"},     {47, "Cr+ Alloy 20Cb"},
};

// Writes from element 0 upwards. Fewer texts than elements leave the tail as it was; one text too
// many makes at() throw, after the earlier ones have been stored.
template <std::size_t N>
void fill(std::array<std::string, N>& table, std::initializer_list<const char*> texts) {
  std::size_t k = 0;
  for (const char* t : texts)
    table.at(k++) = t;
}

// One assignment of the build: a failing one is left undone and the build
// goes on with the next.
void step(const std::function<void()>& assign) {
  // Elements assigned before the exception keep their new values; only the rest of that step is
  // lost.
  try {
    assign();
  } catch (...) {
  }
}

}  // namespace

void sb_BuildResultsTexts() {
  step([] {
    // An option outside 0 to 9 leaves gsRunTypeText as it stands, which is empty after
    // clearResultsStore.
    if (giCalcOption >= 0 && giCalcOption <= 9) gsRunTypeText = kRunTypes[giCalcOption];
  });
  // Code 0 repeats the text of code 1, so a value still at 0 shows "Forced" and not a blank. The
  // header types do the same with "Box"; fin types and tube layouts repeat code 2 at 0.
  step([] { fill(gsFanTypeNames, {"Forced", "Forced", "Induced", "No Fans"}); });
  step([] {
    for (const Coded& m : kMaterials)
      gsMaterialNames.at(static_cast<std::size_t>(m.code)) = m.text;
  });
  step([] {
    fill(gsFinTypeNames, {"G-finned", "Integral", "G-finned", "Mod.G", "L-finned", "Bi-metal",
                          "Sh.groove", "Tube-in-plate", "Plain", "Serrated", "Low fin",
                          "Circ.Stud", "Rect.Stud", "Elli.Stud", "Lent.Stud", "Cham.Stud"});
  });
  step([] {
    fill(gsTubeLayoutNames, {"Staggered (type 2)", "In-line (type 1)", "Staggered (type 2)",
                             "Staggered (type 3)", "Staggered (type 4)", "Staggered (type 5)"});
  });
  step([] {
    fill(gsHeaderTypeNames, {"Box", "Box", "D-header", "Plug", "Cover Plate", "Manifold"});
  });
  step([] {
    fill(gvNozzleRowLabels, {"Nozzle Position", "Number of Nozzles", "Nozzle Type", "Diameter",
                             "Pressure Drop", "Velocity"});
    // Set apart from the fill, which takes only plain literals, because this text is joined with
    // gsSquareSign at run time.
    gvNozzleRowLabels.at(6) = "rho V" + gsSquareSign;
  });
  step([] {
    fill(gvTSPDPartLabels, {"Inlet Nozzle", "Inlet Header", "Tube Entry", "Along Tubes",
                            "Tube Exit", "Pass Connection", "Outlet Header", "Outlet Nozzle"});
  });
  // The file's parts 12 and 13 are the acceleration and the buoyancy, in
  // that order (the engine's X-side pressure-drop array).
  step([] {
    // Labels count from 0 while the parts in gfXSidePDParts count from 1, so part p has label p -
    // 1: part 12 finds "Acceleration" at 11 and part 13 "Buoyancy" at 12.
    fill(gsXSidePDLabels, {"Ground Clearance", "Fan Guard", "Fan Inlet", "Fan Support", "Fan",
                           "Plenum", "Plenum Proximity", "Steam Coil", "Bundle", "Louvres",
                           "Exit", "Acceleration", "Buoyancy"});
  });
  step([] {
    const char* const shortNames[] = {"T/S Press.",  "T/S Qual.", "T/S Temp.",   "T/S HTC",
                                      "T/S Fouling", "Metal Temp.", "X/S Temp.", "X/S HTC",
                                      "X/S Fouling", "O/A HTC",   "Heat Trans."};
    const char* const longNames[] = {"Tubeside Pressure",    "Tubeside Quality",
                                     "Tubeside Temperature", "Tubeside Coefficient",
                                     "Tubeside Fouling",     "Tubside Metal Temp. ",
                                     "X-side Temperature",   "X-side Coefficient",
                                     "X-side Fouling",       "Overall Coefficient",
                                     "Heat Transferrred"};
    // Parallel to the two name lists: one index gives a quantity's short name, long name and unit
    // code. The temperatures at 2, 5 and 6 share code 2, the coefficients at 3, 7 and 9 share code
    // 4.
    const std::int16_t units[] = {3, 0, 2, 4, 20, 2, 2, 4, 20, 4, 5};
    // The subscripts here are unchecked, so the three lists, the three tables and this bound must
    // change together.
    for (std::size_t q = 0; q < 11; ++q) {
      gsQuantityShortNames[q] = shortNames[q];
      gsDetQuantityNames[q] = longNames[q];
      giQuantityUnitCodes[q] = units[q];
    }
  });
  // The unit labels are those of the unit tables, which hold the factors
  // they go with.
  step([] { sb_InitUnitLabelList(); });
  step([] {
    fill(gsDesignParamNames,
         {"Maximum Bundle Width", "Minimum Bundle Width", "Total Width of Side Frames",
          "Fan Diameter Allowance", "Design Cut-off Area Ratio", "Max. Fan Cover. (fraction)",
          "Min. Fan Cover. (fraction)"});
  });
  step([] {
    // Columns are told apart by index, not by text: "Bundle Type" stands at both 4 and 12.
    fill(gsDesignColumnNames,
         {"Fans + Bundles", "Bays/Unit", "Bundles /Bay", "Tubes /Row /Bundle", "Bundle Type",
          "Fans/Bay", "Design", "Tubes/Row", "Fan Coverage", "Fan Diameter", "Number of Rows",
          "Face Area (act/req)", "Bundle Type", "Bundle Width", "Tubeside Press.Drop",
          "Overall HTC"});
  });
}

// Returns a reference into the live table, so the text seen through it changes with the next clear
// or build; copy it to keep it. Material 47 gives "Cr+ Alloy 20Cb"; 48 lies inside the table but
// has no text, and 51 lies beyond it, so both come back empty and a caller cannot tell them apart.
const std::string& codeText(CodeTable table, int code) {
  // Static, so that the reference returned for an unknown code stays valid after the call.
  static const std::string kNone;
  // Generic because each table is an array type of its own size.
  auto at = [&](const auto& texts) -> const std::string& {
    return code >= 0 && static_cast<std::size_t>(code) < texts.size()
               ? texts[static_cast<std::size_t>(code)]
               : kNone;
  };
  switch (table) {
    case CodeTable::Material: return at(gsMaterialNames);
    case CodeTable::FinType: return at(gsFinTypeNames);
    case CodeTable::TubeLayout: return at(gsTubeLayoutNames);
    case CodeTable::HeaderType: return at(gsHeaderTypeNames);
    case CodeTable::FanArrangement: return at(gsFanTypeNames);
  }
  return kNone;
}

// Leaves gsRunTypeText alone, as clearResultsStore resets that one. Until the next build codeText
// returns an empty text for every code.
void clearResultsTexts() {
  gsFanTypeNames.fill(""), gsMaterialNames.fill(""), gsFinTypeNames.fill(""), gsTubeLayoutNames.fill("");
  gsHeaderTypeNames.fill(""), gvNozzleRowLabels.fill(""), gvTSPDPartLabels.fill("");
  gsXSidePDLabels.fill(""), gsQuantityShortNames.fill(""), gsDetQuantityNames.fill("");
  giQuantityUnitCodes.fill(0), gsDesignParamNames.fill(""), gsDesignColumnNames.fill("");
}

}  // namespace keld::app
