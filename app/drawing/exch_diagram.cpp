/*
 * Turns the current case into the text and layout of the exchanger diagram. Form_Load computes the
 * label positions around the picture, and captions fills the labels, reading the case solely
 * through the DiagramInputs reference it was built with. The implementation here answers from the
 * program's input tables and global state, and turns a failed lookup into an empty value or
 * nothing, so a gap in the case costs a piece of text and not the paint. The two methods share
 * just the label objects: one writes their geometry, the other their captions.
 */
#include "app/drawing/exch_diagram.h"

#include <exception>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/util/main_window_services.h"
#include "app/util/case_shape.h"
#include "app/util/program_state.h"
#include "datamodel/model/item_data.h"
#include "datamodel/model/schema.h"

namespace keld::app::drawing {

namespace {

constexpr char kCr = '\r';

// Strips blanks alone, so tabs and carriage returns stay. The early return for an empty or
// all-blank string also guarantees that find_last_not_of finds a character below.
std::string trimmed(const std::string& s) {
  const std::size_t from = s.find_first_not_of(' ');
  if (from == std::string::npos) return {};
  return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

// Accepts both separators; a path that ends in one gives an empty name.
std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

class CaseInputs : public DiagramInputs {
 public:
  // A throw from sb_getInputValue leaves the defaults: 0, an empty text and item index -1. That -1
  // is what makes enumText answer nothing for a value that could not be read.
  Value value(std::int16_t record, std::int16_t item, std::int16_t index) override {
    Value v;
    try {
      datamodel::ItemDataType data;
      std::int16_t type = 0;
      sb_getInputValue(record, item, index, 0, data, type);
      v.intVal = data.iIntVal();
      v.text = data.sStrVal();
      v.itemIndex = data.iItemIndex();
    } catch (const std::exception&) {
    }
    return v;
  }
  std::optional<std::string> enumText(const Value& v) override {
    try {
      auto items = fn_objItems();
      auto enums = fn_objEnums();
      if (!items || !enums || v.itemIndex < 0 || v.itemIndex >= items->Count()) return std::nullopt;
      auto type = items->Item(v.itemIndex);
      if (!type) return std::nullopt;
      // The enum table holds the entries of all types in one run, and iEnumIndex is where this
      // type's entries start. With a start of 40 and a count of 3, value 2 reads entry 42; value 3
      // is refused although entry 43 may exist, because it would belong to another type.
      const long at = static_cast<long>(type->iEnumIndex) + v.intVal;
      if (at < 0 || at >= enums->Count() || v.intVal < 0 || v.intVal >= type->iEnumCount)
        return std::nullopt;
      auto entry = enums->Item(static_cast<std::int16_t>(at));
      if (!entry) return std::nullopt;
      return entry->sDisplayVal;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  std::optional<std::string> unitsText(std::int16_t code, std::int16_t quantity) override {
    try {
      return GetUnitsText(code, quantity);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  std::string caseFilePath() override { return MainForm().CaseFilePath(); }
  std::string progPrefix() override { return gsProgPrefix; }
  int calcMode() override { return giCalcMode; }
  // The case's option item holds 0 for the standard simulation and the
  // deck's run type plus one for the others: the diagram's numbering.
  int simOption() override { return giSimulationOption; }
  // A failed read yields 0 here, so the X-side then counts as not being a stream.
  bool xSideIsStream() override {
    // The X-side is a stream when item 1 of record 250 holds 3.
    return value(250, 1, 0).intVal == 3;
  }
};

}  // namespace

// Built on the first call and kept until the program ends, which matters because ExchDiagram
// stores a reference to it and not a copy.
DiagramInputs& caseDiagramInputs() {
  static CaseInputs inputs;
  return inputs;
}

void ExchDiagram::Form_Load() {
  ControlState& pic = Pic_Exchanger;
  Lab_ExchTubeInlet.left = 100;
  Lab_ExchTubeInlet.height = 1000;
  Lab_ExchTubeInlet.width = 2000;
  Lab_ExchTubeInlet.top = pic.top + (pic.height - Lab_ExchTubeInlet.height) / 2;
  // Each position builds on ones set above it, so the order of these assignments counts. Here the
  // picture starts at 100 + 2000 + 100 = 2200, and its top further down becomes 100 + 200 + 100 =
  // 400.
  pic.left = Lab_ExchTubeInlet.left + Lab_ExchTubeInlet.width + 100;
  Lab_ExchXOutlet.top = 100;
  Lab_ExchXOutlet.height = 200;
  Lab_ExchXOutlet.width = 2000;
  Lab_ExchXOutlet.left = pic.left + (pic.width - Lab_ExchXOutlet.width) / 2;
  pic.top = Lab_ExchXOutlet.top + Lab_ExchXOutlet.height + 100;
  Lab_ExchXInlet.top = pic.top + pic.height + 100;
  Lab_ExchXInlet.height = 1000;
  Lab_ExchXInlet.width = 2000;
  Lab_ExchXInlet.left = Lab_ExchXOutlet.left;
  Lab_ExchTubeOutlet.left = pic.left + pic.width + 100;
  Lab_ExchTubeOutlet.height = 1000;
  Lab_ExchTubeOutlet.width = 1000;
  Lab_ExchTubeOutlet.top = Lab_ExchTubeInlet.top;
  Lab_ExchGeneral.left = pic.left + pic.width + 100;
  Lab_ExchGeneral.height = 1000;
  Lab_ExchGeneral.width = 3000;
  Lab_ExchGeneral.top = Lab_ExchXOutlet.top;
  formTop = 0;
  formLeft = 0;
  // The general label is the rightmost one, so it sets the form's width: picture width + 2200 +
  // 100 + 3000 + 100.
  formWidth = Lab_ExchGeneral.left + Lab_ExchGeneral.width + 100;
}

// All five captions are emptied first, so an early return or a missing value leaves a blank label
// and not the text of the previous case.
void ExchDiagram::captions() {
  for (ControlState* l :
       {&Lab_ExchXOutlet, &Lab_ExchTubeInlet, &Lab_ExchTubeOutlet, &Lab_ExchXInlet, &Lab_ExchGeneral})
    l->caption.clear();
  DiagramInputs& in = inputs_;
  // A case still under its default name shows no captions. With a prefix of "X" the name compared
  // is "Untitled.XI", and the comparison is case-sensitive.
  if (fileNameOf(in.caseFilePath()) == "Untitled." + in.progPrefix() + "I") return;

  static const char* kOptions[] = {"Standard simulation",        "Tubeside outlet temperature",
                                   "Tubeside inlet temperature", "Natural convection",
                                   "Tubeside flowrate",          "X-side flowrate",
                                   "Tubeside fouling resistance", "X-side face velocity",
                                   "Bundle pressure drop"};
  std::string general;
  const int mode = in.calcMode();
  // Modes below 1 also read as design. Above 2 the option picks the line, and an option outside 0
  // to 8 adds no line at all.
  if (mode < 2) {
    general = std::string("Design mode") + kCr;
  } else if (mode == 2) {
    general = std::string("Checking") + kCr;
  } else {
    const int option = in.simOption();
    if (option >= 0 && option <= 8) general = std::string(kOptions[option]) + kCr;
  }
  const DiagramInputs::Value fan = in.value(102, 4, 0);
  // Trimming comes before the carriage return is added, so without an enum text the line ends
  // cleanly as "Fan Configuration:". The heading line below is added even when it is empty.
  general += trimmed("Fan Configuration: " + in.enumText(fan).value_or("")) + kCr;
  general += trimmed(in.value(2, 2, 0).text) + kCr;
  Lab_ExchGeneral.caption = general;

  // A value with its unit, the unit left out where the unit set has none.
  const auto withUnit = [&](const std::string& text, std::int16_t code, std::int16_t quantity) {
    std::optional<std::string> unit;
    // A unit-set code outside 0 to 5 skips the lookup, and the value then stands alone.
    if (code >= 0 && code <= 5) unit = in.unitsText(static_cast<std::int16_t>(code + 1), quantity);
    return unit ? text + " " + *unit : text;
  };
  const auto given = [&](std::int16_t record, std::int16_t item, std::int16_t index) {
    return trimmed(in.value(record, item, index).text);
  };

  const std::int16_t tubeUnits = in.value(201, 2, 0).intVal;
  std::string tubeIn = std::string("Tube Side") + kCr;
  // The temperature ends its line with a carriage return and the flow rate comes last without one;
  // either is left out when its text is blank.
  if (const std::string t = given(204, 1, 0); !t.empty()) tubeIn += withUnit(t, tubeUnits, 16) + kCr;
  if (const std::string f = given(202, 2, 0); !f.empty()) tubeIn += withUnit(f, tubeUnits, 11);
  Lab_ExchTubeInlet.caption = tubeIn;
  if (const std::string t = given(204, 2, 0); !t.empty())
    Lab_ExchTubeOutlet.caption = withUnit(t, tubeUnits, 16) + kCr;

  // The X-side's unit set is read separately from the tube side's, at index 1, so the two streams
  // can show different units.
  const std::int16_t xUnits = in.value(201, 2, 1).intVal;
  const bool stream = in.xSideIsStream();
  std::string xIn = std::string("X-Side") + kCr;
  // The air's records (from 250 on) hold the case's one value in the main
  // column, where the Process form stores it and which the deck writer
  // writes; a stream X side has its own column of record 204.
  if (const std::string t = stream ? given(204, 1, 1) : given(251, 1, 0); !t.empty())
    xIn += withUnit(t, xUnits, 16) + kCr;
  if (const std::string f = given(202, 2, 1); !f.empty()) xIn += withUnit(f, xUnits, 11);
  Lab_ExchXInlet.caption = xIn;
  // Without a stream the X outlet label keeps the empty caption set at the start.
  if (stream) {
    if (const std::string t = given(204, 2, 1); !t.empty())
      Lab_ExchXOutlet.caption = withUnit(t, xUnits, 16) + kCr;
  }
}

}  // namespace keld::app::drawing
