/*
 * Computes form positions in twips. Both sb_CentreFormOn overloads reduce their owner to a Rect,
 * the widget one by converting its pixel frame, and place then moves the form to the corner
 * centredOver returns.
 */
#include "app/util/forms/placement.h"

#include <QWidget>

#include "app/controls/form.h"
#include "app/controls/screen.h"

namespace keld::app::forms {

using controls::Screen;

Rect centredOver(const Rect& owner, int width, int height, int screenWidth, int screenHeight) {
  int x = owner.left + (owner.width - width) / 2;
  int y = owner.top + (owner.height - height) / 2;
  // Each axis is tested alone: a form 4000 wide over an owner at 0 and 2000 wide gives -1000, so
  // on a screen 12000 wide it goes to 4000.
  if (x < 0 || x + width > screenWidth) x = (screenWidth - width) / 2;
  if (y < 0 || y + height > screenHeight) y = (screenHeight - height) / 2;
  return {x, y, width, height};
}

namespace {
void place(controls::Form& form, const Rect& owner) {
  const Rect r = centredOver(owner, form.Width(), form.Height(), Screen::Width(), Screen::Height());
  form.Left(r.left);
  form.Top(r.top);
}
}  // namespace

void sb_CentreFormOn(controls::Form& form, const controls::Form& owner) {
  place(form, {owner.Left(), owner.Top(), owner.Width(), owner.Height()});
}

void sb_CentreFormOn(controls::Form& form, const QWidget& owner) {
  const QRect g = owner.frameGeometry();
  place(form, {Screen::toTwipsX(g.x()), Screen::toTwipsY(g.y()), Screen::toTwipsX(g.width()),
               Screen::toTwipsY(g.height())});
}

void sb_CentreFormOnScreen(controls::Form& form) {
  form.Left((Screen::Width() - form.Width()) / 2);
  form.Top((Screen::Height() - form.Height()) / 2);
}

}  // namespace keld::app::forms
