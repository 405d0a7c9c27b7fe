#pragma once
// The units-conversion component: one object per data set converts single
// values between a unit set and the internal units the databank and the
// engine hold (m, Pa, W, K, kg/s, ...), and gives the unit texts. Its table
// is the 48-quantity table of the desktop program, so that both convert alike.
//
// Unit-set codes: 0 none (values taken as they are), 1 SI, 2 British,
// 3 Metric, 4 SI and 6 Metric with temperatures in kelvin. Any other code, or
// a quantity outside 0 to 48, is a conversion error.

#include <cstdint>
#include <string>

namespace keld::datamodel {

class NORVUnitsConversion {
 public:
  NORVUnitsConversion();

  // Mode 0 converts `valueIn`, held in the unit set, into internal units;
  // mode 1 converts an internal value into the unit set. Writes the result,
  // the stored unit text (blanks kept) and the quantity name; the returned
  // text is the unit text too. Code 0 copies the value and leaves the texts.
  std::string ConvertValue(std::int32_t& mode, std::int32_t& unitSet, std::int32_t& quantity,
                           float& valueIn, float& valueOut, std::string& unitText,
                           std::string& unitName);
  // The unit text of the quantity in the unit set, without its blanks.
  std::string UnitsText(std::int16_t& unitSet, std::int16_t& quantity);

  // True: the degree, square and cube signs; false: plain characters ("F", "m2").
  bool StandardCharacters() const { return standardCharacters_; }
  void StandardCharacters(bool value) { standardCharacters_ = value; }

  // The internal value of one display unit of the quantity in unit set 1 to
  // 3 (temperatures: the size of a degree); 0 outside the table.
  float Factor(int unitSet, int quantity) const;
  // The temperature of the scale's zero in unit set 1 to 3 (32 for the
  // Fahrenheit scale); 0 outside the table.
  float TemperatureOffset(int unitSet) const;

  // The stored label and name (blanks kept), for tests and hosts.
  std::string storedLabel(int row, int quantity) const;
  std::string storedName(int quantity) const;

 private:
  bool standardCharacters_ = true;
};

}  // namespace keld::datamodel
