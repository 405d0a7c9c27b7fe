#pragma once
// What the property input's windows share: making a named control, the key
// filter of their number fields and cells, the help context a control's tag
// holds, and a drop-down list shown as its plain state says.

#include <QApplication>
#include <QSignalBlocker>
#include <QString>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/controls.h"
#include "app/controls/tab_strip.h"
#include "app/streaminput/header_panel.h"
#include "app/streaminput/typed_number.h"

namespace keld::app::compforms {

template <class T, class... A> T* make(QWidget* parent, const char* name, A&&... args) {
  T* w = new T(std::forward<A>(args)..., parent);
  w->setObjectName(name);
  return w;
}

inline controls::CommandButton* button(QWidget* parent, const char* name, const char* caption) {
  return make<controls::CommandButton>(parent, name, QString(caption));
}

// The number key filter: a refused character beeps and is swallowed.
inline void filterNumberKey(int& keyAscii) {
  if (keyAscii == 0) return;
  const std::string c =
      keyAscii == 8 ? std::string(1, '\b') : QString(QChar(keyAscii)).toStdString();
  if (!numberKeyAllowed(c)) {
    QApplication::beep();
    keyAscii = 0;
  }
}

// The help context in a control's tag, 0 when it holds none.
inline int helpOfTag(const std::string& tag) {
  try {
    return std::stoi(tag);
  } catch (...) {
    return 0;
  }
}

inline controls::Label* label(QWidget* parent, const char* name, const char* caption) {
  return make<controls::Label>(parent, name, QString(caption));
}

// The strip shows one tab per caption (at least one) and the selected tab,
// chosen without a click.
inline void showTabs(controls::TabStrip& strip, const std::vector<std::string>& captions,
                     int selected) {
  strip.Tabs(std::max<int>(1, static_cast<int>(captions.size())));
  for (int t = 0; t < static_cast<int>(captions.size()); ++t)
    strip.TabCaption(t, captions[static_cast<std::size_t>(t)]);
  if (strip.Tab() != selected) {
    const QSignalBlocker block(&strip);
    strip.Tab(selected);
  }
}

inline void fill(controls::ComboBox& box, const ListState& state) {
  box.Clear();
  for (const std::string& e : state.entries)
    box.AddItem(e);
  box.ListIndex(state.listIndex);
  box.Enabled(state.enabled);
  box.Visible(state.visible);
}

}  // namespace keld::app::compforms
