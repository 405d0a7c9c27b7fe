#include "browser/control/thermo_control.h"

#include <QHeaderView>
#include <QVBoxLayout>
#include <cstdio>

namespace keld::browser {

namespace {

QString thermoCellText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return QString::fromLatin1(buffer);
}

// The point values the grid shows after the level and the temperature: the
// liquid density, specific heat, viscosity and conductivity, the enthalpy,
// the quality and the vapour density (values 1 to 4, 7, 8 and 14).
constexpr int kShownValues[] = {1, 2, 3, 4, 7, 8, 14};

}  // namespace

NORVThermo::NORVThermo(QWidget* parent)
    : QWidget(parent),
      name_(new QLabel(this)),
      source_(new QLabel(this)),
      range_(new QLabel(this)),
      grid_(new QTableWidget(this)) {
  setObjectName("NORVThermo1");
  name_->setObjectName("lblStreamName");
  source_->setObjectName("lblDataSource");
  range_->setObjectName("lblRange");
  grid_->setObjectName("sprPoints");
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setColumnCount(9);
  grid_->setHorizontalHeaderLabels({"Pressure (Pa)", "Temperature (K)", "Liquid density",
                                    "Liquid specific heat", "Liquid viscosity",
                                    "Liquid conductivity", "Enthalpy", "Quality",
                                    "Vapour density"});
  grid_->verticalHeader()->setVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name_);
  layout->addWidget(source_);
  layout->addWidget(range_);
  layout->addWidget(grid_, 1);
}

void NORVThermo::ShowStream(std::int32_t tabIndex) {
  shown_ = tabIndex;
  grid_->setRowCount(0);
  const datamodel::ThermoStream* stream = streams_->Item(tabIndex);
  if (!stream) {
    name_->clear(), source_->clear(), range_->clear();
    return;
  }
  name_->setText(QString::fromStdString(stream->Name()));
  source_->setText("Data source: " + QString::fromStdString(stream->DataSource()));
  range_->setText("Temperature range: " + thermoCellText(stream->LowTemperature()) + " to " +
                  thermoCellText(stream->HighTemperature()) + " K");
  for (std::int32_t l = 1; l <= stream->Levels().Count(); ++l) {
    const datamodel::ThermoLevel& level = *stream->Levels().Item(l);
    auto row = [&](const datamodel::ThermoPoint* p) {
      const int r = grid_->rowCount();
      grid_->insertRow(r);
      grid_->setItem(r, 0, new QTableWidgetItem(level.Pressure() ? thermoCellText(*level.Pressure())
                                                                 : QString()));
      if (!p) return;
      grid_->setItem(r, 1, new QTableWidgetItem(thermoCellText(p->Temperature())));
      int c = 2;
      for (int k : kShownValues) {
        const std::optional<double> v = p->Value(k);
        grid_->setItem(r, c++, new QTableWidgetItem(v ? thermoCellText(*v) : QString()));
      }
    };
    if (level.Points().Count() == 0) row(nullptr);
    for (std::int32_t j = 1; j <= level.Points().Count(); ++j) row(level.Points().Item(j));
  }
}

}  // namespace keld::browser
