#pragma once
// The physical-properties view of the data browser: the thermodynamics
// control filled with the case's streams once per input file, and the
// keep-changes step that asks about the edited streams and writes them into
// the case's property records and sheet.
//
// The data set's StreamData holds the case's streams (read from the case
// file's XML form, or the control's own collection once the keep-changes
// step has handed it over, which the data set keeps after the control is
// gone), so that the saved case keeps them; a Stream element that does not
// read is kept as it was.

#include <cstdint>
#include <functional>
#include <memory>

#include "browser/logic/browser_core.h"
#include "browser/logic/components.h"
#include "browser/logic/thermo.h"
#include "datamodel/model/data_set.h"

namespace keld::browser::thermo {

// The texts of the keep-changes step's questions (two lines each).
inline constexpr const char* kChangedPrompt =
    "The current Physical Properties Data has changed.\nDo you want to keep the changes?";
inline constexpr const char* kEmptyLevelsPrompt =
    "One or more pressure levels for this stream have no value.\nLose the data for these "
    "pressure levels?";
inline constexpr const char* kNotSetHerePrompt =
    "One or more streams have been changed but have the data source set to <Not Set Here>.\nNo "
    "changes will be kept for a stream with this setting, whichever option you choose.";

// Gives the control the unit system's set (the data set's ThermoUnitsSet)
// and, unless `loaded`, the case's streams: copies of the data set's
// StreamData (their marks cleared; streams it lacks named "Stream k"; a
// stream kept as an element it could not read is built from the records),
// or every stream built from the
// records; then the points of the directly entered streams from the sheet,
// the definitions file, the cases; `loaded` becomes true. Always 0.
std::int32_t fn_lLoadPropertiesView(DBDataSet& dataSet, ThermoUnitSystem& units,
                                    ThermoControl& control, bool& loaded);

// Asks about and keeps or drops the control's changes (only while `loaded`):
// the control ends its edit; empty levels of a stream of two or more are
// questioned ("Stream k", No ends the step); changed streams are kept
// without a question unless one is not set here (Yes, No, Cancel). Yes
// stores the streams (a refusal of the store shows its reason and keeps
// nothing, marks and StreamData included); Yes and No clear the marks and
// call dataChanged; then the data set's StreamData is the control's own
// collection (shared) and its ThermoCases the control's.
void sb_KeepPropertyChanges(DBDataSet* dataSet, ThermoUnitSystem& units, ThermoControl& control,
                            bool loaded, const std::function<void()>& dataChanged);

// The control reported changed streams: the view is loaded if it is not,
// the stream nodes under "Physical Properties" take the streams' names (and
// their selection-list entries too) and the status picture ("Checked", or
// for a package stream "Error" while the control finds it incomplete),
// passed up the tree; extra nodes keep theirs. Status panel 2 then follows
// the first node's picture.
void NORVThermo1_StreamsChanged(BrowserCore& core, ThermoUnitSystem& units, ThermoControl& control);

}  // namespace keld::browser::thermo
