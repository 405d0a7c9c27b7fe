/*
 * Builds the widgets for one tab of a data set and carries the user's edits back into it.
 * DisplayTab takes a TabView from tabView and makes either a label, editor and unit per item or a
 * single grid; an editor's index, or a grid column, is also the item's index in view_, and the
 * handlers rely on that. Edits pass through store or storeCell to storeItemText, and the event for
 * a stored value follows only when the result is 0. filling_ is set while code writes into
 * widgets, so that their change signals are not taken for edits.
 */
#include "browser/control/input_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <algorithm>

namespace keld::browser {

namespace {

// A colour the host passes as BGR.
QColor colourOfBgr(std::int32_t bgr) {
  // The unsigned copy keeps the shifts free of sign extension. Red sits in the low byte: 0x0000FF
  // gives pure red and 0x800000 gives blue 128. The top byte is dropped.
  const auto v = static_cast<std::uint32_t>(bgr);
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

QString qtText(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

InputControls::InputControls(QWidget* parent) : QWidget(parent), layout_(new QGridLayout(this)) {
  setObjectName("UCInput1");
  layout_->setContentsMargins(6, 6, 6, 6);
  layout_->setHorizontalSpacing(8);
  layout_->setVerticalSpacing(4);
}

InputControls::~InputControls() = default;

// Without a data set nothing can be read or stored, so the widgets and the view go too. A new data
// set leaves the shown widgets as they are until DisplayTab builds the tab again.
void InputControls::DataSet(std::shared_ptr<datamodel::DBDataSet> dataSet) {
  dataSet_ = std::move(dataSet);
  if (!dataSet_) {
    clear();
    view_ = {};
  }
}

bool InputControls::TabHasError(std::int16_t iFormIndex, std::int16_t iTabIndex) {
  if (!dataSet_) return false;
  // Works on a view of its own, so asking about another tab leaves view_ and the shown widgets
  // alone.
  const TabView v = tabView(*dataSet_, iFormIndex, iTabIndex);
  for (const TabItemView& item : v.items)
    if (item.error) return true;
  return false;
}

// Deleting a child widget also takes it out of the layout and out of its parent. The vectors are
// emptied and grid_ is nulled because the other methods tell from them which kind of tab is on
// view.
void InputControls::clear() {
  for (QLabel* l : labels_) delete l;
  for (QWidget* e : editors_) delete e;
  for (QLabel* u : units_) delete u;
  labels_.clear();
  editors_.clear();
  units_.clear();
  delete grid_;
  grid_ = nullptr;
}

void InputControls::DisplayTab(std::int16_t& iFormIndex, std::int16_t& iTabIndex, std::int32_t,
                               std::int32_t, std::string& sUnits, bool& bSelectItem,
                               std::int16_t& iItemIndex, std::int16_t& iItemSubIndex) {
  clear();
  // Remembered so that UpdateTab can ignore calls for a tab that is not on view.
  form_ = iFormIndex;
  tab_ = iTabIndex;
  view_ = dataSet_ ? tabView(*dataSet_, iFormIndex, iTabIndex) : TabView{};
  // Handed back to the caller even when the view is not valid and no widget is made.
  sUnits = view_.unitsText;
  if (!view_.valid) return;
  filling_ = true;
  if (view_.grid)
    showGrid();
  else
    showControls();
  filling_ = false;
  if (!bSelectItem) return;
  for (std::size_t i = 0; i < view_.items.size(); ++i) {
    // iItemIndex is a position in the data set's definitions, not the place on this tab, so the
    // matching item has to be searched for.
    if (view_.items[i].position != iItemIndex) continue;
    if (grid_) {
      // Entries are counted from 3 in the events, and this undoes it: sub-index 5 selects row 2,
      // and 3 or less selects row 0. As filling_ is already off, moving the current cell can raise
      // event 21.
      const int row = std::max(0, iItemSubIndex - 3);
      grid_->setCurrentCell(row, static_cast<int>(i));
      grid_->scrollToItem(grid_->item(row, static_cast<int>(i)));
    } else if (i < editors_.size()) {
      editors_[i]->setFocus();
    }
  }
}

void InputControls::showControls() {
  int row = 0;
  for (std::size_t i = 0; i < view_.items.size(); ++i) {
    const TabItemView& item = view_.items[i];
    auto* label = new QLabel(qtText(item.label), this);
    label->setObjectName(QString("lblItem%1").arg(i));
    QWidget* editor = nullptr;
    const std::string value = itemText(*dataSet_, item, 0);
    switch (item.kind) {
      case EditorKind::CheckBox: {
        auto* box = new QCheckBox(this);
        // Set before the connection is made, because setChecked emits toggled just as a click
        // does.
        box->setChecked(value == "1");
        connect(box, &QCheckBox::toggled, this,
                [this, i](bool on) { store(i, on ? "1" : "0", 8); });
        editor = box;
        break;
      }
      case EditorKind::Enumeration: {
        auto* list = new QComboBox(this);
        for (const std::string& c : item.choices) list->addItem(qtText(c));
        // findText gives -1 for a value that is not among the choices, which leaves the list with
        // nothing selected.
        list->setCurrentIndex(list->findText(qtText(value)));
        // activated comes only from a choice by the user, not from setCurrentIndex, so filling the
        // list stores nothing.
        connect(list, &QComboBox::activated, this,
                [this, i, list](int) { store(i, list->currentText().toStdString(), 11); });
        editor = list;
        break;
      }
      case EditorKind::Text: {
        auto* text = new QLineEdit(qtText(value), this);
        // As wide as the value may be, within 10 and 40 characters.
        const int chars = std::clamp<int>(item.size, 10, 40);
        // Measured in zeros of the editor's font plus 12 pixels: a size of 4 gets room for 10
        // digits, 25 for 25, and 80 for 40.
        text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QString(chars, '0')) + 12);
        text->setCursorPosition(0);
        connect(text, &QLineEdit::editingFinished, this, [this, i, text] {
          // editingFinished also comes when the box merely loses the focus. The modified flag
          // limits storing to text the user has changed, and clearing it afterwards keeps Enter
          // followed by a focus change from storing twice.
          if (text->isModified()) store(i, text->text().toStdString(), 6);
          text->setModified(false);
        });
        editor = text;
        break;
      }
    }
    editor->setObjectName(QString("ctlItem%1").arg(i));
    editor->installEventFilter(this);
    auto* units = new QLabel(qtText(item.units), this);
    units->setObjectName(QString("lblUnits%1").arg(i));
    layout_->addWidget(label, row, 0);
    layout_->addWidget(editor, row, 1);
    layout_->addWidget(units, row, 2);
    ++row;
    labels_.push_back(label);
    editors_.push_back(editor);
    units_.push_back(units);
    // Must follow the push_back of the label, since colour looks it up in labels_ and returns when
    // the index is not there yet.
    colour(i);
    label->show();
    editor->show();
    units->show();
  }
  layout_->setRowStretch(row, 1);
  layout_->setColumnStretch(3, 1);
}

void InputControls::showGrid() {
  grid_ = new QTableWidget(view_.entries, static_cast<int>(view_.items.size()), this);
  grid_->setObjectName("grdTab");
  QStringList headers;
  for (const TabItemView& item : view_.items)
    headers << (item.units.empty() ? qtText(item.label) : qtText(item.label + " (" + item.units + ")"));
  grid_->setHorizontalHeaderLabels(headers);
  for (int r = 0; r < view_.entries; ++r)
    for (std::size_t c = 0; c < view_.items.size(); ++c)
      grid_->setItem(r, static_cast<int>(c),
                     new QTableWidgetItem(qtText(itemText(*dataSet_, view_.items[c],
                                                          static_cast<std::int16_t>(r)))));
  // Connected after the cells are filled, so that only later changes reach storeCell.
  connect(grid_, &QTableWidget::cellChanged, this, [this](int r, int c) { storeCell(r, c); });
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
    // The row or column is -1 when the grid has no current cell, and must not be used as an index
    // into the items.
    if (filling_ || r < 0 || c < 0) return;
    InputEventArgs args;
    args.item = view_.items[static_cast<std::size_t>(c)].position;
    args.a = r + 3;
    emit ControlEvent(21, args);
  });
  grid_->installEventFilter(this);
  layout_->addWidget(grid_, 0, 0, 1, 4);
  grid_->show();
}

// An item in several states shows the strongest one: error before warning, warning before
// required, and the plain text colour otherwise. On a grid tab there are no labels, so the call
// does nothing.
void InputControls::colour(std::size_t i) {
  if (i >= labels_.size()) return;
  const TabItemView& item = view_.items[i];
  std::int32_t c = TextColour;
  if (item.error)
    c = ErrorColour;
  else if (item.warning)
    c = WarningColour;
  else if (item.required)
    c = RequiredColour;
  QPalette p = labels_[i]->palette();
  p.setColor(QPalette::WindowText, colourOfBgr(c));
  labels_[i]->setPalette(p);
}

void InputControls::store(std::size_t i, const std::string& text, int event) {
  if (filling_ || !dataSet_ || i >= view_.items.size()) return;
  TabItemView& item = view_.items[i];
  // Any result but 0 means the value was refused. The item is then marked as an error and its
  // label recoloured, and no event is raised.
  const std::int16_t result = storeItemText(*dataSet_, item, 0, text);
  item.error = result != 0;
  colour(i);
  if (result != 0) {
    // The value was not taken: the editor shows what the data set holds.
    filling_ = true;
    if (auto* line = qobject_cast<QLineEdit*>(editors_[i]))
      line->setText(qtText(itemText(*dataSet_, item, 0)));
    filling_ = false;
    return;
  }
  InputEventArgs args;
  args.item = item.position;
  args.control = static_cast<std::int16_t>(i);
  emit ControlEvent(event, args);
}

void InputControls::storeCell(int row, int column) {
  if (filling_ || !dataSet_ || column < 0 || column >= static_cast<int>(view_.items.size())) return;
  const TabItemView& item = view_.items[static_cast<std::size_t>(column)];
  QTableWidgetItem* cell = grid_->item(row, column);
  if (!cell) return;
  const std::int16_t result =
      storeItemText(*dataSet_, item, static_cast<std::int16_t>(row), cell->text().toStdString());
  if (result != 0) {
    // setText on a cell emits cellChanged, which would bring control back into storeCell; the flag
    // stops that while the old value is restored.
    filling_ = true;
    cell->setText(qtText(itemText(*dataSet_, item, static_cast<std::int16_t>(row))));
    filling_ = false;
    return;
  }
  InputEventArgs args;
  args.item = item.position;
  // The row goes out raised by 3, matching what DisplayTab takes as a sub-index: row 0, column 1
  // is reported as a = 3, b = 1.
  args.a = row + 3;
  args.b = column;
  emit ControlEvent(15, args);
}

// Goes from the index on the tab to the item's position, and from there to its definition. An
// index outside the tab gives 0.
std::int32_t InputControls::helpOf(std::size_t i) const {
  if (!dataSet_ || i >= view_.items.size()) return 0;
  return dataSet_->gxtItems()->Item(view_.items[i].position)->iHelpIndex;
}

bool InputControls::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyPress) {
    // One past the last item stands for "no item"; it stays so when the watched widget is not an
    // editor, and helpOf then answers 0.
    std::size_t index = view_.items.size();
    for (std::size_t i = 0; i < editors_.size(); ++i)
      if (editors_[i] == watched) index = i;
    const bool onGrid = grid_ && watched == grid_;
    InputEventArgs args;
    if (index < view_.items.size()) args.item = view_.items[index].position;
    if (event->type() == QEvent::FocusIn) {
      if (onGrid) {
        emit ControlEvent(20, args);
      } else if (index < view_.items.size()) {
        const EditorKind kind = view_.items[index].kind;
        emit ControlEvent(kind == EditorKind::Text ? 2 : kind == EditorKind::CheckBox ? 9 : 12, args);
      }
    } else if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
      // The grid is a single widget for all items, so the current column tells which item the help
      // is for.
      if (onGrid && grid_->currentColumn() >= 0)
        index = static_cast<std::size_t>(grid_->currentColumn());
      args.helpIndex = helpOf(index);
      emit ControlEvent(25, args);
      // F1 is consumed here; focus changes and other keys go on to the widget as usual.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void InputControls::mouseReleaseEvent(QMouseEvent* event) {
  InputEventArgs args;
  args.flag = event->button() == Qt::RightButton ? 2 : 1;
  emit ControlEvent(24, args);
  QWidget::mouseReleaseEvent(event);
}

void InputControls::FocusTab(std::int16_t&, std::int16_t&) {
  if (grid_)
    grid_->setFocus();
  else if (!editors_.empty())
    editors_.front()->setFocus();
}

void InputControls::UpdateTab(std::int16_t& iFormIndex, std::int16_t& iTabIndex) {
  if (!dataSet_ || iFormIndex != form_ || iTabIndex != tab_ || !view_.valid) return;
  // Pending text must be stored first, or the refill below would overwrite what the user has typed
  // but not yet left.
  ValidateEntries();
  // The editors show what the data set now holds; none is made anew (the
  // panel may be going with its parent).
  filling_ = true;
  for (std::size_t i = 0; i < editors_.size() && i < view_.items.size(); ++i) {
    const std::string value = itemText(*dataSet_, view_.items[i], 0);
    if (auto* line = qobject_cast<QLineEdit*>(editors_[i])) {
      line->setText(qtText(value));
      line->setCursorPosition(0);
    } else if (auto* list = qobject_cast<QComboBox*>(editors_[i])) {
      list->setCurrentIndex(list->findText(qtText(value)));
    } else if (auto* box = qobject_cast<QCheckBox*>(editors_[i])) {
      box->setChecked(value == "1");
    }
  }
  if (grid_)
    for (int r = 0; r < grid_->rowCount(); ++r)
      for (int c = 0; c < grid_->columnCount(); ++c)
        if (QTableWidgetItem* cell = grid_->item(r, c))
          cell->setText(qtText(itemText(*dataSet_, view_.items[static_cast<std::size_t>(c)],
                                        static_cast<std::int16_t>(r))));
  filling_ = false;
}

// Refreshes the whole tab, whichever item is named; UpdateTabEntry does the same for an entry.
void InputControls::UpdateTabItem(std::int16_t&, std::int16_t& iFormIndex, std::int16_t& iTabIndex,
                                  std::int16_t) {
  UpdateTab(iFormIndex, iTabIndex);
}

void InputControls::UpdateTabEntry(std::int16_t& iFormIndex, std::int16_t& iTabIndex, std::int32_t&,
                                   std::int32_t&, std::int16_t&) {
  UpdateTab(iFormIndex, iTabIndex);
}

void InputControls::ValidateEntries() {
  for (std::size_t i = 0; i < editors_.size(); ++i) {
    auto* line = qobject_cast<QLineEdit*>(editors_[i]);
    if (line && line->isModified()) {
      // Cleared before storing, so that a handler of the event that calls UpdateTab, or a later
      // loss of focus, does not store the same text again.
      line->setModified(false);
      store(i, line->text().toStdString(), 6);
    }
  }
}

void InputControls::ResizeArea(std::int16_t, std::int32_t& width, std::int32_t& height) {
  // Twips to pixels (15 twips a pixel).
  resize(std::max(0, width / 15), std::max(0, height / 15));
}

std::string InputControls::ApplyUnits(std::shared_ptr<datamodel::DBDataSet>& dataSet,
                                      std::int16_t& iFormIndex) {
  // A null argument keeps the current data set. The text is read from the form's tab 0, and the
  // shown widgets are not touched.
  if (dataSet) dataSet_ = dataSet;
  if (!dataSet_) return {};
  return tabView(*dataSet_, iFormIndex, 0).unitsText;
}

}  // namespace keld::browser
