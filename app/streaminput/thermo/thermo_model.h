#pragma once
// The program's own thermodynamics input control NORVThermo (registered name
// NORVThermo1.NORVThermo): its members over the thermo object model of the
// data model (datamodel/model/thermo_streams.h), which the data browser
// shares. The widget NORVThermo (app/streaminput/forms) edits a model of this class;
// the thermodynamics input window moves its data into and out of the case.

#include <cstdint>
#include <optional>
#include <string>

#include "datamodel/model/stream_sheet.h"
#include "datamodel/model/thermo_streams.h"

namespace keld::app {

class UnitSystem;

using datamodel::kThermoMaxLevels;
using datamodel::kThermoMaxStreams;
using datamodel::kThermoPointValues;
using datamodel::thermoNumber;
using datamodel::ThermoCollection;
using datamodel::ThermoLevel;
using datamodel::ThermoLevels;
using datamodel::ThermoPoint;
using datamodel::ThermoPoints;
using datamodel::ThermoStream;
using datamodel::ThermoStreams;

// The record of the program's stream property table (gxtMixtureSprdSht) that
// holds table property k (0 to 17, the sheet's column k), found by its deck
// line; -1 when the databank has none.
std::int16_t fn_iStreamPropertyRecord(std::int16_t k);

// The point limit in force: the number of points of the stream property
// table's temperature-enthalpy row when the property databank is loaded,
// else 24 (the grid's point columns).
std::int16_t fn_iThermoPointLimit();

// The control's members the program uses.
class NORVThermoModel {
 public:
  virtual ~NORVThermoModel() = default;

  UnitSystem* GetUnitSystem() const { return unitSystem_; }
  void SetUnitSystem(UnitSystem* system) { unitSystem_ = system; }
  ThermoStreams& Streams() { return streams_; }
  const ThermoStreams& Streams() const { return streams_; }
  const std::string& DefinitionsFile() const { return definitionsFile_; }
  void DefinitionsFile(const std::string& path) { definitionsFile_ = path; }
  // The control's definitions: the first MainRoot element of the
  // definitions file, empty when there is none.
  std::string DefinitionsXML() const;
  // Shows that many streams (the widget redraws); the model records it.
  virtual void ShowStreams(std::int32_t count) { shown_ = count; }
  std::int32_t ShownStreams() const { return shown_; }
  // Sets cancel to 2 while an edit holds text that is not a number (after a
  // message naming the cell), else 0.
  virtual void QueryClose(std::int16_t& cancel);
  // One level at the inlet pressure, and a second at the outlet pressure
  // when that is above 0 and differs.
  static ThermoLevels MakeLevels(double inlet, double outlet);

 protected:
  // The cell being edited and its text, when the edit is not finished; the
  // widget answers, the model has none.
  struct PendingEdit {
    std::string cell, text;
  };
  virtual std::optional<PendingEdit> pendingEdit() const { return std::nullopt; }

 private:
  UnitSystem* unitSystem_ = nullptr;
  ThermoStreams streams_;
  std::string definitionsFile_;
  std::int32_t shown_ = 0;
};

}  // namespace keld::app
