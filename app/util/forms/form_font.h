#pragma once
// Gives every control of a form the form's font name and a regular weight.

class QWidget;

namespace keld::app::forms {

void sb_SetFormFont(QWidget& form);

}  // namespace keld::app::forms
