#pragma once
// A control array made at run time from its element 0: Load(n) makes element
// n as a new control of element 0's kind and parent (hidden, as a new element
// is), Unload(n) removes it. Elements keep element 0's object name; Index()
// gives an element's number.

#include <QWidget>
#include <map>
#include <stdexcept>
#include <string>

namespace keld::app::controls {

template <class T> class ControlArray {
 public:
  explicit ControlArray(T* element0) { elements_[0] = element0; }

  T* operator()(int index) const {
    auto it = elements_.find(index);
    if (it == elements_.end())
      throw std::out_of_range("control array element " + std::to_string(index) + " not loaded");
    return it->second;
  }
  T* Load(int index) {
    if (elements_.count(index))
      throw std::invalid_argument("control array element " + std::to_string(index) +
                                  " already loaded");
    T* first = elements_.at(0);
    T* element = new T(first->parentWidget());
    element->setObjectName(first->objectName());
    element->setGeometry(first->geometry());
    element->setFont(first->font());
    element->setVisible(false);
    elements_[index] = element;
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

 private:
  std::map<int, T*> elements_;
};

}  // namespace keld::app::controls
