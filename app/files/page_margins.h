#pragma once
// The page set-up's margins: the text of a margin row read as centimetres or
// inches into points, a margin shown as its scroll bar's millimetres and its
// text, and the check of the four rows before they are stored. The rows are
// 0 top, 1 bottom, 2 left, 3 right.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace keld::app {

// The scroll bar's range: whole millimetres, 300 at the top, 0 at the bottom.
inline constexpr int kMarginScrollMin = 300;
inline constexpr int kMarginScrollMax = 0;

// The margin in points that the text gives ("2", "2.5cm", "1in", "1\""), or
// -1 when it is no valid measurement. The decimal point is always ".".
float fn_fMarginFromText(const std::string& text);

// What a row shows for a margin of m points: the scroll value (millimetres,
// held to the bar's range) and the text (centimetres cut to two decimals).
struct MarginRow {
  int scrollValue = 0;
  std::string text;
};
MarginRow marginRow(float points);
// The row's text after its scroll bar moved to the value ("25" gives " 2.5cm").
std::string marginTextOfScroll(int value);
// The number as the form writes it: a leading blank when not negative, the
// shortest plain decimal form (no exponent).
std::string marginNumberText(double value);

// A key typed into a row's text: accepted, Enter (the OK button), or dropped.
enum class MarginKey { Accept, Enter, Drop };
MarginKey marginKey(int keyAscii);

// The OK check of the four rows. A row whose text the user did not change
// keeps its margin exactly. The page's height and width are in points.
struct MarginCheck {
  std::optional<std::string> failure;  // the box's text when the check fails
  std::array<float, 4> margins{};
};
MarginCheck checkMargins(const std::array<std::string, 4>& texts,
                         const std::array<bool, 4>& edited, const std::array<float, 4>& before,
                         double pageHeight, double pageWidth);

inline constexpr const char* kMarginInvalidText = "This is not a valid measurement";
inline constexpr const char* kMarginTooBigText = "Margins too big for printer page";
inline constexpr const char* kPageSetupTitle = "VRAN for Windows";

}  // namespace keld::app
