#pragma once
// The unit-set change of a case (DBDataSet::ChangeUnitSet): why a case's unit
// set cannot be changed, checked before anything changes.

#include <optional>
#include <string>

namespace keld::datamodel {

class DBDataSet;

// Why the unit set of the case cannot be changed, or nothing: with
// physical-property input every stream data set (each pressure level of
// each stream, counted over the streams) has an entry of its own in the
// unit-set table, which holds at most UBound_UnitsCurrentBlocks() of them
// ("The unit set cannot be changed: the case has 75 pressure levels over its
// streams, and at most 70 can be converted.").
std::optional<std::string> fn_sUnitSetChangeRefusal(DBDataSet& ds);

}  // namespace keld::datamodel
