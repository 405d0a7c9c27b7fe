/*
 * Copies each descendant's own font first, so its size and italics survive the change of family
 * and weight.
 */
#include "app/util/forms/form_font.h"

#include <QWidget>

namespace keld::app::forms {

void sb_SetFormFont(QWidget& form) {
  const QString family = form.font().family();
  for (QWidget* control : form.findChildren<QWidget*>()) {
    QFont f = control->font();
    f.setFamily(family);
    f.setBold(false);
    control->setFont(f);
  }
}

}  // namespace keld::app::forms
