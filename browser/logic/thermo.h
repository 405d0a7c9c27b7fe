#pragma once
// The stream property data exchange of the data browser: the thermo streams
// of its thermodynamics control against the case's property records (301 to
// 304) and its stream property sheet (datamodel/model/stream_sheet.h), with
// the conversions of the browser's thermo unit system.
//
// Nothing here is process-wide: the units of the stream being converted
// (StreamUnits) are made by each call for each stream, so two browsers in a
// process share nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "datamodel/model/thermo_streams.h"

namespace keld::datamodel {
class DBDataSet;
}

namespace keld::browser::thermo {

using datamodel::DBDataSet;
using datamodel::ThermoStream;
using datamodel::ThermoStreams;

// The thermo control's unit system: the unit set in force (1 SI, 2 British,
// 3 Metric, 4 and 6 SI and Metric in kelvin) and the conversions of single
// values between a unit set (-1: its own) and internal units (SI, kelvin).
// A conversion that cannot be made (set 0, 5 or beyond 6, a quantity outside
// the table, a value not finite or beyond the single range) gives nothing.
class ThermoUnitSystem {
 public:
  std::int32_t UnitsSet() const { return unitsSet_; }
  void UnitsSet(std::int32_t set) { unitsSet_ = set; }
  std::optional<double> ToInternal(double value, std::int32_t quantity, std::int32_t set) const;
  std::optional<double> FromInternal(double value, std::int32_t quantity, std::int32_t set) const;

 private:
  std::int32_t unitsSet_ = 1;
};

// The units a stream's values are held in: giStreamUnits (1 to 3) and
// gbStreamInThermoUnits (record 301 item 9's integer is the data set's
// ThermoUnitsSet - 1: the values convert with the unit system's own set).
struct StreamUnits {
  std::int16_t giStreamUnits = 1;
  bool gbStreamInThermoUnits = false;
  // The unit set a value of the stream converts from: -1 or giStreamUnits.
  std::int32_t conversionSet() const { return gbStreamInThermoUnits ? -1 : giStreamUnits; }
};

// The units set of record 301 item 9's text (index: stream - 1): "B" 2,
// else "M" 3, else "S" 1 (case-sensitive, in that order), else the text's
// number rounded (0 when it holds none).
std::int16_t fn_iStreamUnitsFromItem(std::int16_t streamIndex, DBDataSet& dataSet);
// The same rule on a text.
std::int16_t fn_iStreamUnitsFromText(const std::string& text);
// A units set as the stream units take it: 4 is 1, 6 is 3, and any value
// other than 1, 2 and 3 is SI (1).
std::int16_t fn_iStreamUnitsSet(std::int16_t fromItem);
// The stream units of stream index s - 1: 4 is taken as 1 and 6 as 3; any
// other value than 1, 2 and 3 is SI (1), as the engine reads a units field
// it does not know.
StreamUnits fn_StreamUnits(std::int16_t streamIndex, DBDataSet& dataSet);

// Whether a stream (1-based) takes its properties from a package: record 302
// item 3 is 4, 5 or 6, or 3 with item 4 equal to 1 or 2.
bool fn_bThermoPackageStream(std::int16_t stream, DBDataSet& dataSet);

// One sheet cell in the unit system's units: nothing when the cell lies
// outside the sheet or its column's rows, or is empty (above 1E20 or not
// finite), or does not convert.
std::optional<double> fn_vGetSheetValue(std::int16_t stream, std::int16_t level,
                                        std::int16_t column, std::int16_t row,
                                        std::int32_t quantity, DBDataSet& dataSet,
                                        ThermoUnitSystem& units, const StreamUnits& streamUnits);
// Writes one cell: nothing for no value or a cell outside the sheet; else the
// value converted from internal units to the unit system's own set.
void sb_PutSheetValue(std::int16_t stream, std::int16_t level, std::int16_t column,
                      std::int16_t row, std::optional<double> value, std::int32_t quantity,
                      const ThermoUnitSystem& units, DBDataSet& dataSet);

// Makes the collection hold `count` streams, the new ones filled from the
// records; `count` returns the collection's count. A count outside 0 to 16
// changes nothing and fails (BrowserError naming it).
void sb_SyncThermoStreamCount(DBDataSet& dataSet, ThermoUnitSystem& units, ThermoStreams& streams,
                              std::int16_t& count);

// The first reason the streams cannot be stored, or nothing: a stored stream
// with more levels than the sheet's 10, or a level with more points in a
// group than its column's rows ("Stream 2 has 12 pressure levels; the case
// holds at most 10. No changes were kept.", "Stream 1, pressure level 2: 30
// liquid points; the case holds at most 24. No changes were kept.").
std::optional<std::string> fn_sStoreRefusal(DBDataSet& dataSet, const ThermoStreams& streams);

// Writes the streams (up to the smaller of NumberOfStreams and the
// collection's count) into the records and the sheet: a stream on the
// sources of codes -1 and 1 is left untouched. Checks first
// (fn_sStoreRefusal) and fails with that text before anything changes.
void sb_StoreThermoStreams(DBDataSet& dataSet, const ThermoUnitSystem& units,
                           const ThermoStreams& streams);

// Rebuilds the points of each directly entered stream (any source other than
// codes -1, 1, 2, 3 and 4) from the sheet; every stream's Changed mark is
// cleared.
void sb_LoadPropertyPoints(DBDataSet& dataSet, ThermoStreams& streams, ThermoUnitSystem& units);

// ---- stream conditions of the properties page ----

// The range of a temperature end on the page's grid: the greatest integer
// not above x - 3.15 + 0.5, divided by 5 with the remainder dropped, times
// 5, plus 3.15 (whole multiples of 5 degrees Celsius), in double.
double fn_dSnapTemperature(double kelvin);

// Gives each stream whose range is 0 to 0 the range of its inlet and outlet
// temperatures (record 204 items 1 and 2), widened by 5 K each way and
// snapped. The temperatures are converted from the unit set of their own
// block (the process block's). Runs to the smaller of NumberOfStreams and
// the collection's count.
void sb_SetStreamTemperatureRanges(DBDataSet& dataSet, const ThermoUnitSystem& units,
                                   ThermoStreams& streams);

// The levels of a stream without level data (the thermo control's
// MakePressureLevels): one at the inlet pressure, and one at the outlet
// pressure when it is above 0 and differs (both internal).
datamodel::ThermoLevels fn_MakePressureLevels(double inlet, double outlet);

// Gives each stream without pressure levels its levels: from the records 303
// item 14 present, for a stream with level data (record 302 item 3 of 3, 4,
// 5, 8 or 9), converted with the stream's units; else one level at the inlet
// pressure (record 204 item 3) and one at the inlet less the drop (item 4,
// 0 when absent) when above 0 and different, converted from the process
// block's set.
void sb_SetStreamPressureLevels(DBDataSet& dataSet, const ThermoUnitSystem& units,
                                ThermoStreams& streams);

}  // namespace keld::browser::thermo
