/*
 * Looks up rows of the stream property table and supplies the parts of the control's model that
 * need more than a field: its definitions text, the close check and the starting pressure levels.
 */
#include "app/streaminput/thermo/thermo_model.h"

#include "app/util/program_state.h"
#include "datamodel/writer/xml_form.h"
#include "platform/ui.h"

namespace keld::app {

std::int16_t fn_iStreamPropertyRecord(std::int16_t k) {
  const std::optional<datamodel::StreamSheetColumn> column =
      datamodel::fn_StreamSheetColumn(*gxtMixtureSprdSht.records, k);
  return column ? column->position : std::int16_t{-1};
}

std::int16_t fn_iThermoPointLimit() { return datamodel::fn_iThermoPointLimit(*gxtMixtureSprdSht.records); }

std::string NORVThermoModel::DefinitionsXML() const {
  if (definitionsFile_.empty()) return {};
  return datamodel::fn_sMainRootText(definitionsFile_);
}

void NORVThermoModel::QueryClose(std::int16_t& cancel) {
  cancel = 0;
  const std::optional<PendingEdit> edit = pendingEdit();
  // Text that parses as a number passes, although the edit is still open.
  if (!edit || thermoNumber(edit->text)) return;
  platform::messageBox("The value \"" + edit->text + "\" in " + edit->cell +
                           " is not a number. Correct it or clear the cell before closing.",
                       gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
  cancel = 2;
}

ThermoLevels NORVThermoModel::MakeLevels(double inlet, double outlet) {
  ThermoLevels levels;
  levels.Add()->Pressure(inlet);
  // Inlet 10 with outlet 9.5 gives two levels; outlet 10 or 0 gives one.
  if (outlet > 0.0 && outlet != inlet) levels.Add()->Pressure(outlet);
  return levels;
}

}  // namespace keld::app
