#pragma once
// A list box with the members the forms call (AddItem, ItemData, ListIndex,
// ListCount, List, RemoveItem, Clear; Click when the chosen entry changes,
// also by code; DblClick on a double click) and a frame with a caption.

#include <QGroupBox>
#include <QListWidget>
#include <string>

namespace keld::app::controls {

class ListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit ListBox(QWidget* parent = nullptr);
  void AddItem(const std::string& text, int index = -1);
  void RemoveItem(int index);
  int ListIndex() const { return currentRow(); }
  void ListIndex(int index) { setCurrentRow(index); }
  int ListCount() const { return count(); }
  std::string List(int index) const;
  long ItemData(int index) const;
  void ItemData(int index, long value);
  void Clear() { clear(); }

 signals:
  void Click();
  void DblClick();
};

class Frame : public QGroupBox {
  Q_OBJECT
 public:
  using QGroupBox::QGroupBox;
  std::string Caption() const { return title().toStdString(); }
  void Caption(const std::string& value) { setTitle(QString::fromStdString(value)); }
};

}  // namespace keld::app::controls
