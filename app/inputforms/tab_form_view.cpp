/*
 * Finds the loaded view of a form through one replaceable, program-wide callback, and gives null
 * while no callback is installed.
 */
#include "app/inputforms/tab_form_view.h"

#include <utility>

namespace keld::app::tabforms {

namespace {
TabFormViewSource& source() {
  static TabFormViewSource s;
  return s;
}
}  // namespace

TabFormView* tabFormView(std::int16_t n) { return source() ? source()(n) : nullptr; }

TabFormViewSource setTabFormViewSource(TabFormViewSource s) {
  return std::exchange(source(), std::move(s));
}

}  // namespace keld::app::tabforms
