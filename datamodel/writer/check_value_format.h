#pragma once
// The short text of a range limit in the messages of the new-style item check.

#include <string>

namespace keld::datamodel {

// Short values keep their general text; longer ones get fewer decimals as the
// integer part grows, and very large or small ones an exponent. Digits are
// rounded half away from zero. The decimal separator is the host's: the
// library's is "."; the desktop program passes the user's, and since the
// pattern is chosen by the position of a point in the text written with it,
// another separator gives the exponent form.
std::string fn_sFormatCheckValue(const float& value, const std::string& decimalSeparator = ".");

}  // namespace keld::datamodel
