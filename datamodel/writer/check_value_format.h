#pragma once
// The short text of a range limit in the messages of the new-style item check.

#include <string>

namespace keld::datamodel {

// Short values keep their general text; longer ones get fewer decimals as the
// integer part grows, and very large or small ones an exponent.
std::string fn_sFormatCheckValue(const float& value);

}  // namespace keld::datamodel
