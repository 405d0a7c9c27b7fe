#pragma once
// The rules of the stream property grid (Spread1 of the stream property
// table window fPropStre), apart from the grid: the eighteen property rows
// of the current stream (giCurrentStream) and pressure level
// (giCurrentPressureLevel), how a row is filled from the stream property
// table and stored back, how an edited cell is checked, which rows a phase
// shows, the help of a row and the property graph button's rule.
//
// Grid row r (1 to 18) shows table property k = r - 1; the point j of a row
// (from 0) stands in column j + 2. Only the points a property has
// (iItemCount of its record) are read and written; a cell beyond them reads
// as empty. Row 15 (property 14) shows magnitudes: its stored points are
// negative for a vapour compressibility.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/model/item_data.h"

namespace keld::app {

inline constexpr int kPropertyGridRows = 18;

// The name of row r (column 0): row 7 and 8 follow the heat-load option,
// row 15 the compressibility option.
std::string fn_sPropertyRowName(int row, bool heatLoad = false, bool compressibility = false);
// The unit quantity of row r (0: none).
std::int16_t fn_iPropertyRowQuantity(int row, bool heatLoad = false, bool compressibility = false);
// Whether the phase (0 liquid, 1 vapour, 2 two phase) shows row r when the
// grid is built.
bool fn_bPropertyRowShown(int row, int phase);
// The help context of F1 in row r.
std::int32_t fn_lPropertyRowHelp(int row);
// The number of points of table property k (0 when the databank has none).
std::int16_t fn_iPropertyPoints(std::int16_t k);

// The texts of the points of property k (FormatSignificant, magnitudes for
// property 14); for property 14, whether its first point says
// compressibility (negative) rather than density.
struct PropertyRowTexts {
  std::vector<std::string> texts;
  bool compressibility = false;
};
PropertyRowTexts sb_PutSpreadSheetCell(std::int16_t k);

// The check of an edited cell of property k, point j: the text to show
// (empty text stays empty; a text that is no number, or a number beyond the
// single range, is refused with "Invalid Input" and the cell emptied); the
// range check may correct the value, whose text is then shown.
std::string fn_sCheckPropertyCell(std::int16_t k, std::int16_t j, const std::string& text);

// The property graph button's rule for row r: off for the temperature rows
// 1, 7 and 14, and off when a point of the row holds a value while the
// temperature row of its block is empty in that column.
using PropertyGridCell = std::function<std::string(int col, int row)>;
bool fn_bPropertyGraphEnabled(int row, const PropertyGridCell& cell);
// The temperature row of the block of row r: 14, 7 or 1.
int fn_iPropertyTemperatureRow(int row);

// The stream items of the diffusion coefficient and of its temperature
// (record 306), by their labels in the property databank; -1 when absent.
std::int16_t fn_iDiffusionCoefficientItem();
std::int16_t fn_iDiffusionTemperatureItem();

// The diffusion-coefficient frame of a window (the stream property table
// window, the advanced options window): its two boxes with their help
// indexes and its two unit captions.
class DiffusionCoefficientFrame {
 public:
  virtual ~DiffusionCoefficientFrame() = default;
  virtual void DiffusionCoeff(const std::string& text, std::int32_t helpIndex) = 0;
  virtual void TempForDiffusionCoeff(const std::string& text, std::int32_t helpIndex) = 0;
  virtual void DiffusionCoeffUnits(const std::string& caption) = 0;
  virtual void TempUnits(const std::string& caption) = 0;
};
// Fills the frame from the current stream and level (record 306, the
// diffusion coefficient and its temperature; a stored text that is empty,
// "0" or "*" shows empty) and captions the units of quantities 41 and 16 in
// the stream's unit set.
void sb_InitDiffusionCoefficientFrame(DiffusionCoefficientFrame& form);

// A single value of the current stream and level as a box shows it: empty
// when the stored text is empty, "0" or "*", else the value's general text;
// with the item's help index.
struct SingleValueText {
  std::string text;
  std::int32_t helpIndex = 0;
};
SingleValueText fn_sSingleValueText(std::int16_t record, std::int16_t item);
// The same, read into the caller's work item.
SingleValueText fn_sSingleValueText(std::int16_t record, std::int16_t item,
                                    datamodel::ItemDataType& work);
// The stream's phase-component switch (record 210 item 4 of the stream,
// step 0) is 1.
bool fn_bPhaseComponentsSwitch();
// The position of the stream item of that label in the property databank,
// or -1 (also without a property databank). The diffusion coefficient and its
// temperature are found by their labels: the databank places them where its
// own layout has room.
std::int16_t fn_iStreamItemByLabel(const std::string& label);
// The stream's data came from the thermodynamics input control (record 302
// item 3 is 4 or 5).
bool fn_bThermoInputData();
inline constexpr const char* kThermoReadOnlyMessage =
    "Data was entered with the NORV Thermo Input and can only be viewed";
// The flow rate's unit caption: "lb/h" in the British set, else "kg/h".
std::string fn_sFlowUnits(std::int16_t unitSet);
// The window's help topic.
inline constexpr std::int32_t kHelpPropertyTable = 25503;
inline constexpr std::int32_t kHelpPhaseEnthalpy = 7200;

// The stream and pressure level the opener made current, when the tables
// cannot hold them (a stream index outside 0 to 15, a level outside 1 to
// 10): the message that says so; nothing when they can.
std::optional<std::string> fn_sCurrentStreamRefused();

// What the window stores when it closes with OK.
struct PropertyTableInput {
  PropertyGridCell cell;
  int phase = 2;
  bool thxRowsShown = false;    // rows 7 and 8 shown for a single-phase stream
  bool phaseEnthalpy = false;   // rows 10 to 13 shown
  bool compressibility = false; // the compressibility option of row 15
  bool heatLoadStored = false;  // the enthalpy frame shown with the heat-load option
  std::string flowRate, molecularWeight, diffusionCoefficient, diffusionTemperature;
};
// Stores the table and the four single values. Every cell is converted
// before anything is cleared: a cell that does not convert leaves the case
// as it was and is named in the result (nothing when all was stored).
std::optional<std::string> sb_StoreTheStreamSSValues(const PropertyTableInput& input);

}  // namespace keld::app
