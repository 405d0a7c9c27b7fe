#include "browser/control/thermo_control.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace keld::browser {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

// The colour of a cell holding an entry that is not a number.
const QColor kPendingColour(255, 200, 200);

// The point grid, which says whether an editor of its is open.
class ThermoGrid : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  bool editing() const { return state() == EditingState; }
};

}  // namespace

NORVThermo::NORVThermo(QWidget* parent)
    : QWidget(parent),
      name_(new QLabel(this)),
      source_(new QLabel(this)),
      range_(new QLabel(this)),
      grid_(new ThermoGrid(this)),
      addPoint_(new QPushButton("Add &Point", this)),
      addLevel_(new QPushButton("Add &Level", this)) {
  setObjectName("NORVThermo1");
  name_->setObjectName("lblStreamName");
  source_->setObjectName("lblDataSource");
  range_->setObjectName("lblRange");
  grid_->setObjectName("sprPoints");
  addPoint_->setObjectName("cmdAddPoint");
  addLevel_->setObjectName("cmdAddLevel");
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setColumnCount(thermo::kPageColumns);
  grid_->verticalHeader()->setVisible(false);
  grid_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { cellChanged(item); });
  connect(addPoint_, &QPushButton::clicked, this, [this] { addPoint(); });
  connect(addLevel_, &QPushButton::clicked, this, [this] { addLevel(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(addPoint_);
  buttons->addWidget(addLevel_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name_);
  layout->addWidget(source_);
  layout->addWidget(range_);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  fill();
}

void NORVThermo::DropStreams() {
  // The page lets go of the old streams before they go.
  page_.Show(nullptr, units_);
  // A new empty collection: a holder of the old one (the data set) keeps it.
  streams_ = std::make_shared<datamodel::ThermoStreams>();
  fill();
}

void NORVThermo::ShowStream(std::int32_t tabIndex) {
  shown_ = tabIndex;
  page_.Show(streams_->Item(tabIndex), units_);
  fill();
}

bool NORVThermo::StreamComplete(std::int32_t stream) {
  const datamodel::ThermoStream* s = streams_->Item(stream);
  if (!s) return false;
  for (std::int32_t l = 1; l <= s->Levels().Count(); ++l)
    if (s->Levels().Item(l)->Pressure()) return true;
  return false;
}

void NORVThermo::fill() {
  // The shown stream may have gone, or its levels changed, since the page
  // was last laid out: it is laid out again over the collection as it is,
  // keeping a pending entry of the same stream.
  datamodel::ThermoStream* stream = streams_->Item(shown_);
  if (page_.Stream() != stream || !page_.HasPending()) page_.Show(stream, units_);
  filling_ = true;
  name_->setText(text(page_.NameText()));
  source_->setText(stream ? "Data source: " + text(page_.SourceText()) : QString());
  range_->setText(text(page_.RangeText()));
  QStringList headings;
  for (int c = 0; c < thermo::kPageColumns; ++c) headings << text(page_.Heading(c));
  grid_->setHorizontalHeaderLabels(headings);
  grid_->setRowCount(page_.RowCount());
  for (int r = 0; r < page_.RowCount(); ++r)
    for (int c = 0; c < thermo::kPageColumns; ++c) {
      auto* item = new QTableWidgetItem(text(page_.CellText(r, c)));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (!page_.Editable(c)) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      if (page_.CellPending(r, c)) item->setBackground(kPendingColour);
      grid_->setItem(r, c, item);
    }
  grid_->resizeColumnsToContents();
  addPoint_->setEnabled(stream != nullptr);
  addLevel_->setEnabled(stream != nullptr);
  filling_ = false;
}

void NORVThermo::edited(int row, int column) {
  fill();
  if (row >= 0 && row < grid_->rowCount()) grid_->setCurrentCell(row, column);
  if (StreamsChanged) StreamsChanged();
}

bool NORVThermo::pageIsCurrent() {
  if (page_.Stream() == streams_->Item(shown_)) return true;
  // The collection changed behind the page (a stream count, a new file):
  // the page shows what it holds now, and the edit is not taken.
  page_.Show(nullptr, units_);
  fill();
  return false;
}

void NORVThermo::cellChanged(QTableWidgetItem* item) {
  if (filling_ || !item || !pageIsCurrent()) return;
  const int row = item->row(), column = item->column();
  switch (page_.Enter(row, column, item->text().toStdString())) {
    case thermo::CellEntry::Stored:
      edited(row, column);
      break;
    case thermo::CellEntry::Invalid:
      filling_ = true;
      item->setBackground(kPendingColour);
      filling_ = false;
      break;
    case thermo::CellEntry::ReadOnly:
      fill();
      break;
  }
}

void NORVThermo::addPoint() {
  if (!pageIsCurrent()) return;
  const int row = page_.AddPoint(grid_->currentRow());
  if (row >= 0) edited(row, thermo::kPageTemperatureColumn);
}

void NORVThermo::addLevel() {
  if (!pageIsCurrent()) return;
  const int row = page_.AddLevel();
  if (row >= 0) edited(row, thermo::kPagePressureColumn);
}

void NORVThermo::EndEdit(std::int16_t& response) {
  if (!pageIsCurrent()) {
    response = 0;
    return;
  }
  // An editor still open is committed first: moving the current cell away
  // hands its text to the grid.
  const QModelIndex current = grid_->currentIndex();
  if (static_cast<ThermoGrid*>(grid_)->editing()) {
    grid_->setCurrentIndex(QModelIndex());
    grid_->setCurrentIndex(current);
  }
  page_.EndEdit(response);
  if (response == 2) {
    // Back to the entry to correct it.
    for (int r = 0; r < page_.RowCount(); ++r)
      for (int c = 0; c < thermo::kPageColumns; ++c)
        if (page_.CellPending(r, c)) {
          grid_->setCurrentCell(r, c);
          grid_->editItem(grid_->item(r, c));
        }
    return;
  }
  fill();
}

void NORVThermo::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    if (HelpRequest) HelpRequest(kHelpIndex);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace keld::browser
