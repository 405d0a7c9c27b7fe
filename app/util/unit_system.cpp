/*
 * Keeps the unit set in force, tells the registered handlers when it changes, and converts single
 * values through the data model's converter. Both public conversions go through convert, which
 * returns nothing on a refused argument or a DatabaseError.
 */
#include "app/util/unit_system.h"

#include <cmath>
#include <limits>
#include <string>

#include "datamodel/model/error.h"
#include "datamodel/model/units_conversion.h"

namespace keld::app {

void UnitSystem::UnitSet(std::int16_t set) {
  // Setting the same set again raises nothing. A new set is stored before the handlers run, so
  // they already read it.
  if (set == unitSet_) return;
  unitSet_ = set;
  for (const auto& handler : handlers_)
    handler();
}

std::optional<double> UnitSystem::convert(int mode, double value, std::int32_t quantity,
                                          std::int32_t set) const {
  std::int32_t unitSet = set == -1 ? CurrentSet() : set;
  if (unitSet < 1 || unitSet > 6 || unitSet == 5) return std::nullopt;
  if (quantity < 0 || quantity > 48) return std::nullopt;
  // The converter takes a float, and casting a double beyond float's range is undefined, so 1e39
  // is refused here.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
    return std::nullopt;
  datamodel::NORVUnitsConversion converter;
  std::int32_t m = mode, q = quantity;
  float in = static_cast<float>(value), out = 0.0f;
  std::string text, name;
  try {
    converter.ConvertValue(m, unitSet, q, in, out, text, name);
  } catch (const datamodel::DatabaseError&) {
    return std::nullopt;
  }
  return static_cast<double>(out);
}

std::optional<double> UnitSystem::ToInternal(double value, std::int32_t quantity,
                                             std::int32_t set) const {
  return convert(0, value, quantity, set);
}

std::optional<double> UnitSystem::FromInternal(double value, std::int32_t quantity,
                                               std::int32_t set) const {
  return convert(1, value, quantity, set);
}

}  // namespace keld::app
