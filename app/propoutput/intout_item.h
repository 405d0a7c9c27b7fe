#pragma once
// One cell of a results table: a number or a text. Assigning a value
// replaces the field it fills and leaves the other as it was; only the field
// the number flag names is meaningful.

#include <string>
#include <variant>

namespace keld::app {

class IntoutItem {
 public:
  // What may be assigned: nothing (Empty), a number or a text.
  using Argument = std::variant<std::monostate, double, std::string>;
  using Result = std::variant<float, std::string>;

  IntoutItem() { Class_Initialize(); }

  // The number (a single) when the item is a number, else the text.
  Result Value() const;
  // A number, or a text the user's locale reads wholly as a number (blanks
  // around it allowed), makes a number item; anything else, Empty and ""
  // included, a text item. A number beyond the single range throws
  // std::overflow_error and leaves the item as it was.
  void Value(const Argument& value);
  // The number in the general number format (generalNumberText), or the text.
  std::string Text() const;
  bool ItemIsNumber() const { return isNumber_; }

 private:
  void Class_Initialize() { isNumber_ = false; }
  bool isNumber_ = false;
  float number_ = 0.0f;
  std::string text_;
};

}  // namespace keld::app
