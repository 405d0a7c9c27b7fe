#pragma once
// Placement of forms and the text selection of a field on focus.

#include <cstdint>

class QWidget;

namespace keld::app::controls {
class Form;
}

namespace keld::app::forms {

// A field of up to 10 characters without its blanks is selected whole;
// a longer one gets the caret after its last non-blank character.
template <class TextControl> void sb_SelectAllText(TextControl& control) {
  const auto text = control.Text();
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  const std::size_t trimmed = first == decltype(text)::npos ? 0 : last - first + 1;
  if (trimmed <= 10) {
    control.SelStart(0);
    control.SelLength(static_cast<int>(text.size()));
  } else {
    control.SelStart(static_cast<int>(last + 1));
    control.SelLength(0);
  }
}

struct Rect {
  int left, top, width, height;  // twips
};
// The left and top of a form of the given size centred over the owner, each
// axis screen-centred where the form would leave the screen.
Rect centredOver(const Rect& owner, int width, int height, int screenWidth, int screenHeight);

// The owner is a form or any window (the main window).
void sb_CentreFormOn(controls::Form& form, const controls::Form& owner);
void sb_CentreFormOn(controls::Form& form, const QWidget& owner);
// Centres the form on the screen; a form larger than the screen gets a negative position.
void sb_CentreFormOnScreen(controls::Form& form);

}  // namespace keld::app::forms
