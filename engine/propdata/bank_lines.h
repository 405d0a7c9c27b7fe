#pragma once
// Data lines of the bank copies that the property printouts write to the
// stream and component bank output files.
//
// A bank entry is read back by the deck's property line reader in the format
// of the run that reads it, fixed ten-column fields or free format. Its data
// lines are therefore written in the deck's fixed layout, which free format
// reads alike: the record label in columns 1-5 (a blank, the record number
// and the sub-line letter or a blank), then each value in a ten-column field,
// a blank and F9.d. The blank keeps a value apart from the one before it in
// free format. A value too wide for F9.d keeps fewer decimals, and one too
// wide for F9.0 takes E9.3, so that no value becomes asterisks; a value that
// is not set is written as the deck writes one, "*" (the printouts show it as
// zero, which would read back as a value given).

#include <string>
#include <vector>

namespace keld::engine {

// Decimals of a bank value that stand for the exponent form E9.3.
inline constexpr int kBankExponent = -1;

// One value of a bank line and its decimals.
struct BankValue {
  float value;
  int decimals;
};

// A value as a bank line holds it: as shown in the printout's units, or not
// set when the stored value is not set (the conversion would turn the marker
// into a number).
float bankValue(float stored, float shown);

// The ten columns of one value.
std::string bankField(const BankValue& value);

// Writes one bank line to the unit: the label (at most five characters) and
// the values.
void writeBankLine(int unit, const std::string& label, const std::vector<BankValue>& values);

// The values of one line, all with the same decimals.
std::vector<BankValue> withDecimals(const std::vector<float>& values, int decimals);

}  // namespace keld::engine
