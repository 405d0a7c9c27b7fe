/*
 * Adapts QListWidget to string items, a number stored with each and click signals; reading a row
 * without an item gives an empty text or 0.
 */
#include "app/controls/list_box.h"

namespace keld::app::controls {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) emit Click();
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

// An index below 0 or past the end appends; with three items, 3 still inserts, after the last.
void ListBox::AddItem(const std::string& text, int index) {
  if (index < 0 || index > count())
    addItem(QString::fromStdString(text));
  else
    insertItem(index, QString::fromStdString(text));
}

// takeItem gives up ownership, so the item is deleted here; without an item it returns null.
void ListBox::RemoveItem(int index) { delete takeItem(index); }

std::string ListBox::List(int index) const {
  const QListWidgetItem* i = item(index);
  return i ? i->text().toStdString() : std::string();
}

long ListBox::ItemData(int index) const {
  const QListWidgetItem* i = item(index);
  return i ? i->data(Qt::UserRole).toLongLong() : 0;
}

void ListBox::ItemData(int index, long value) {
  if (QListWidgetItem* i = item(index)) i->setData(Qt::UserRole, static_cast<qlonglong>(value));
}

}  // namespace keld::app::controls
