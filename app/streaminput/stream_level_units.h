#pragma once
// The change of units set of what one stream's pressure level holds: the
// stream form's units choice and the deck reader (a units field the
// property databank offers no entry for) convert through this one routine.

#include <cstdint>
#include <string>

#include "app/streaminput/readpp.h"

namespace keld::app {

// Converts the numbers of stream `stream` (0-based) at pressure level
// `level` (1-based) from units set `from` to `to`: the level's single items
// (records 301 to 306); where `withTables`, every given value of its
// property tables (a heat-load curve's load where the level's flow rate is
// given, a vapour density as a molecular weight where the stream's is
// given); and always the critical temperatures of its phase components.
// Sets giDataUnitSet to `to`.
void sb_ConvertStreamLevelUnits(const PropertyLineTables& families, std::int16_t stream,
                                std::int16_t level, std::int16_t from, std::int16_t to,
                                bool withTables);

// The units set of a stream's units field (trimmed) as the engine reads
// it: "2" or "B" 2, "3" or "M" 3, "4" 4 and "6" 6 (SI and Metric with
// temperatures in kelvin); "1", "S" and any other field 1.
std::int16_t fn_iStreamUnitsFieldSet(const std::string& field);

}  // namespace keld::app
