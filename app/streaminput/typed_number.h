#pragma once
// Numbers typed into the property forms' boxes and cells: which keys a
// number field takes, and what a typed text means.

#include <string>

namespace keld::app {

// The key filter of the number fields: digits, "-", "E", "e", the local
// decimal separator, "*", a blank and Backspace pass; everything else is
// refused (with a beep, which the window gives).
bool numberKeyAllowed(const std::string& character);
inline constexpr char kBackspace = '\b';

struct TypedNumber {
  enum Kind {
    NotGiven,  // empty, "*", or a text without a number ("-", "E")
    Number,
    Invalid,  // a number beyond the single range ("Invalid Input")
  };
  Kind kind = NotGiven;
  float value = 0;
};
// What a typed text gives, read with the user's decimal separator.
TypedNumber typedNumber(const std::string& text);

inline constexpr const char* kInvalidInput = "Invalid Input";
// Shows "Invalid Input" with an OK button and the program's title.
void showInvalidInput();

}  // namespace keld::app
