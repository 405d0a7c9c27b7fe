#pragma once
// Small entries of the property package that no routine of the engine calls:
// a stream's name, the power law of a stream's liquid from its line-305 data,
// a weight at a phase boundary, and a shortened file path.

#include <string>
#include <string_view>

namespace keld::engine {

// The long name (40 characters) of the stream's first T-H-X level, or blanks
// when the stream has no level.
std::string PPSNAM(int stream);

// The power-law exponent and coefficient of the stream's liquid at the
// pressure and temperature, from the line-305 data of its liquid-table levels
// (exponent 1 and coefficient = value when there are none). With a rate above
// 1E19 in magnitude, value becomes coefficient x |rate|^exponent.
void PPNEXP(int stream, float pressure, float temperature, float rate, float& value,
            float& coefficient, float& exponent);

// Weight for a value at the phase boundary between two points with vapour
// fractions x1, x2, values y1, y2 and slopes s1, s2.
void PPXWGT(float x1, float x2, float y1, float y2, float s1, float s2, float& w, float& w2);

// The path shortened to at most `width` characters by leaving out folders
// ("\..." in their place), returned in a 255-character field.
std::string PPABBR(std::string_view path, int width);

}  // namespace keld::engine
