#pragma once
// What the property input's windows share: making a named control, and a
// drop-down list shown as its plain state says.

#include <QString>
#include <utility>

#include "app/controls/controls.h"
#include "app/streaminput/header_panel.h"

namespace keld::app::compforms {

template <class T, class... A> T* make(QWidget* parent, const char* name, A&&... args) {
  T* w = new T(std::forward<A>(args)..., parent);
  w->setObjectName(name);
  return w;
}

inline controls::CommandButton* button(QWidget* parent, const char* name, const char* caption) {
  return make<controls::CommandButton>(parent, name, QString(caption));
}

inline controls::Label* label(QWidget* parent, const char* name, const char* caption) {
  return make<controls::Label>(parent, name, QString(caption));
}

inline void fill(controls::ComboBox& box, const ListState& state) {
  box.Clear();
  for (const std::string& e : state.entries) box.AddItem(e);
  box.ListIndex(state.listIndex);
  box.Enabled(state.enabled);
  box.Visible(state.visible);
}

}  // namespace keld::app::compforms
