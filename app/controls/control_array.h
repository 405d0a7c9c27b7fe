#pragma once
// A control array made at run time from its element 0. Load(n) makes element
// n as a new control of element 0's kind and parent, with a copy of element
// 0's settings (position and size, font, caption or text, Tag, tool tip,
// help context, enabled state, tab stop), hidden as a new element is, and
// named after element 0 with its number ("Txt_Edit(3)"); Unload(n) deletes
// its widget. Every element's Index() is its number. Connect ties a signal
// of every element, loaded now or later, to one handler that receives the
// element's number before the signal's own arguments (by reference where
// the signal has them, so a handler can change a key code or a Cancel).

#include <QWidget>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/controls/control_base.h"

namespace keld::app::controls {

template <class T> class ControlArray {
 public:
  explicit ControlArray(T* element0) : name_(element0->objectName().toStdString()) {
    element0->setProperty(kIndexProperty, 0);
    elements_[0] = element0;
  }

  T* operator()(int index) const {
    auto it = elements_.find(index);
    if (it == elements_.end())
      throw std::out_of_range("control array element " + std::to_string(index) + " not loaded");
    return it->second;
  }
  T* Load(int index) {
    if (index < 0) throw std::out_of_range("control array element numbers start at 0");
    if (elements_.count(index))
      throw std::invalid_argument("control array element " + std::to_string(index) +
                                  " already loaded");
    T* first = elements_.at(0);
    T* element = new T(first->parentWidget());
    element->setObjectName(QString::fromStdString(name_ + "(" + std::to_string(index) + ")"));
    element->setProperty(kIndexProperty, index);
    element->setFont(first->font());
    element->Move(first->Left(), first->Top(), first->Width(), first->Height());
    element->Tag = first->Tag;
    element->ToolTipText(first->ToolTipText());
    element->HelpContextID(first->HelpContextID());
    element->Enabled(first->Enabled());
    element->TabStop(first->TabStop());
    if constexpr (requires { element->Caption(first->Caption()); })
      element->Caption(first->Caption());
    if constexpr (requires { element->Text(first->Text()); })
      element->Text(first->Text());
    element->setVisible(false);
    elements_[index] = element;
    for (const auto& connectOne : connectors_)
      connectOne(element, index);
    return element;
  }
  void Unload(int index) {
    if (index == 0) throw std::invalid_argument("element 0 of a control array cannot be unloaded");
    auto it = elements_.find(index);
    if (it == elements_.end())
      throw std::out_of_range("control array element " + std::to_string(index) + " not loaded");
    delete it->second;
    elements_.erase(it);
  }
  int Count() const { return static_cast<int>(elements_.size()); }
  int LBound() const { return elements_.begin()->first; }
  int UBound() const { return elements_.rbegin()->first; }
  const std::string& Name() const { return name_; }

  template <class... Args, class Handler>
  void Connect(void (T::*signal)(Args...), Handler handler) {
    auto connectOne = [signal, handler](T* element, int index) {
      QObject::connect(element, signal, element,
                       [handler, index](Args... args) { handler(index, args...); });
    };
    for (const auto& [index, element] : elements_)
      connectOne(element, index);
    connectors_.push_back(connectOne);
  }

 private:
  std::string name_;
  std::map<int, T*> elements_;
  std::vector<std::function<void(T*, int)>> connectors_;
};

}  // namespace keld::app::controls
