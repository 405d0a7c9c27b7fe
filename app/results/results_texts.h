#pragma once
// The display texts of the results: the calculation option's name, the
// names of the code tables (fan arrangements, materials, fin types, tube
// layouts, header types), the labels of the nozzle and pressure-drop tables,
// the detailed-results quantities with their unit kinds, and the labels of
// the design tables. The unit labels are the unit tables' own
// (gsResultUnitLabels, unit_tables.h), so that each goes with its factor.
// Texts are UTF-8; the degree sign and the superscripts are the unit tables'.

#include <array>
#include <cstdint>
#include <string>

#include "app/results/results_store.h"

namespace keld::app {

extern std::array<std::string, 4> gsFanTypeNames;
extern std::array<std::string, 51> gsMaterialNames;
extern std::array<std::string, 16> gsFinTypeNames;
extern std::array<std::string, 6> gsTubeLayoutNames;
extern std::array<std::string, 6> gsHeaderTypeNames;
extern std::array<std::string, 7> gvNozzleRowLabels;
extern std::array<std::string, 9> gvTSPDPartLabels;
extern std::array<std::string, 13> gsXSidePDLabels;
extern std::array<std::string, 11> gsQuantityShortNames;
extern std::array<std::string, 11> gsDetQuantityNames;
extern std::array<std::int16_t, 11> giQuantityUnitCodes;
extern std::array<std::string, 7> gsDesignParamNames;
extern std::array<std::string, 16> gsDesignColumnNames;

// Sets gsRunTypeText from giCalcOption (a code outside 0 to 9 leaves it) and
// fills every table above and the result unit labels.
void sb_BuildResultsTexts();

// The code tables a window looks a stored code up in.
enum class CodeTable { Material, FinType, TubeLayout, HeaderType, FanArrangement };
// The text of a code, or the empty text for a code outside its table.
const std::string& codeText(CodeTable table, int code);

// Every table above back to empty (tests).
void clearResultsTexts();

}  // namespace keld::app
