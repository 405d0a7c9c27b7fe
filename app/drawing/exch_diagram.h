#pragma once
// The exchanger diagram's logic: a fixed schematic of the unit with five
// labels around it (mode, fan configuration and heading; both streams' inlet
// and outlet temperatures and flow rates with their units), laid out once at
// load and rebuilt from the case just before every paint. The window keeps
// nothing else. Lines of a caption are separated by a carriage return alone.

#include <cstdint>
#include <optional>
#include <string>

#include "app/drawing/bundle_display.h"

namespace keld::app::drawing {

// What the diagram reads of the program; the default reads the case.
class DiagramInputs {
 public:
  virtual ~DiagramInputs() = default;
  // The integer and the text of an input value (cleared values when the case
  // lacks it), and the position of its item definition.
  struct Value {
    std::int16_t intVal = 0;
    std::string text;
    std::int16_t itemIndex = -1;
  };
  virtual Value value(std::int16_t record, std::int16_t item, std::int16_t index) = 0;
  // The display text of an enumerated value, or nothing without an entry.
  virtual std::optional<std::string> enumText(const Value& v) = 0;
  // The unit label of a quantity in a unit-set code (0 SI, 1 British, 2
  // metric, ...), or nothing outside the label table.
  virtual std::optional<std::string> unitsText(std::int16_t code, std::int16_t quantity) = 0;
  // The current case file's path, the program prefix, the calculation mode
  // (1 design, 2 checking, 3 simulation), the simulation option (0 to 8)
  // and whether the X-side is a stream of record 204.
  virtual std::string caseFilePath() = 0;
  virtual std::string progPrefix() = 0;
  virtual int calcMode() = 0;
  virtual int simOption() = 0;
  virtual bool xSideIsStream() = 0;
};
// The program's inputs.
DiagramInputs& caseDiagramInputs();

class ExchDiagram {
 public:
  explicit ExchDiagram(DiagramInputs& inputs = caseDiagramInputs()) : inputs_(inputs) {}

  void Form_Load();
  // Rebuilds the five captions from the case.
  void captions();

  std::string caption = "Process Diagram";
  float formLeft = 0, formTop = 0, formWidth = 0, formHeight = 3735;
  ControlState Pic_Exchanger = control(1560, 600, 3735, 2055);
  ControlState Lab_ExchXOutlet, Lab_ExchTubeInlet, Lab_ExchTubeOutlet, Lab_ExchXInlet,
      Lab_ExchGeneral;
  // The Diagram menu's entries (0: "&Exchanger", the one drawn).
  std::int16_t CurrentMenu = 0;

 private:
  DiagramInputs& inputs_;
};

}  // namespace keld::app::drawing
