#pragma once
// The program's unit-system object: the unit set in force, a Modified event,
// and the conversions of single values between a unit set and the internal
// units of the thermodynamics input (SI, temperatures in kelvin). The
// conversions use the data model's unit table, the same one ConvertUnits of
// the input value access uses, so a value converts alike everywhere.
//
// Quantity codes are positions of the 48-quantity table (3 density, 9
// specific enthalpy, 12 pressure, 14 quality and molecular weights, 15
// specific heat, 16 temperature, 17 thermal conductivity, 21 viscosity, 24
// surface tension). Unit sets: 1 SI, 2 British, 3 Metric, 4 and 6 SI and
// Metric with kelvin; -1 stands for the current set.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace keld::app {

class UnitSystem {
 public:
  std::int16_t UnitSet() const { return unitSet_; }
  void UnitSet(std::int16_t set);
  // Adds a handler of Modified, raised when the unit set changes.
  void Modified(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }

  // The number of the current unit set, from 1.
  std::int32_t CurrentSet() const { return unitSet_; }
  // The value held in the unit set as an internal value, and the other way
  // round. Nothing when the set cannot be converted (0, 5 or outside 1 to 6),
  // the quantity is outside the table, the value is not finite, or the
  // result is beyond the single range.
  std::optional<double> ToInternal(double value, std::int32_t quantity, std::int32_t set) const;
  std::optional<double> FromInternal(double value, std::int32_t quantity, std::int32_t set) const;

 private:
  std::optional<double> convert(int mode, double value, std::int32_t quantity,
                                std::int32_t set) const;
  std::int16_t unitSet_ = 1;
  std::vector<std::function<void()>> handlers_;
};

}  // namespace keld::app
