#pragma once
// What the data browser asks of the thermodynamics input control it hosts
// on its stream pages, and the control of this build.
//
// The control shows one stream of its collection: its name, data source,
// temperature range, and a grid of its pressure levels and property points
// in the display units of the unit system it is given
// (browser/logic/stream_page.h). The user edits the grid's cells, adds a
// point to the level of the current row (Add Point) or a level (Add Level);
// every stored edit marks the stream Modified and raises StreamsChanged. F1
// raises HelpRequest with 1550.

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "browser/logic/components.h"
#include "browser/logic/stream_page.h"

namespace keld::browser {

// The control on the browser's stream page.
class NORVThermo : public QWidget, public ThermoControl {
  Q_OBJECT
 public:
  static constexpr std::int32_t kHelpIndex = 1550;

  explicit NORVThermo(QWidget* parent = nullptr);
  const std::string& DefinitionsFile() const override { return definitions_; }
  void DefinitionsFile(const std::string& path) override { definitions_ = path; }
  const std::string& Cases() const override { return cases_; }
  void Cases(const std::string& text) override { cases_ = text; }
  bool PageFlag() const override { return pageFlag_; }
  void PageFlag(bool value) override { pageFlag_ = value; }
  std::string CreateCases(std::int32_t count) override { return std::to_string(count); }
  void EndEdit(std::int16_t& response) override;
  bool StreamComplete(std::int32_t stream) override;
  void ShowStream(std::int32_t tabIndex) override;
  datamodel::ThermoStreams& Streams() override { return *streams_; }
  void DropStreams() override;
  std::shared_ptr<datamodel::ThermoStreams> SharedStreams() override { return streams_; }
  // The unit system the values are shown in (the browser's, by reference).
  void UnitSystem(const thermo::ThermoUnitSystem* units) { units_ = units; }
  // A level at the inlet and one at the outlet pressure (internal units).
  datamodel::ThermoLevels MakePressureLevels(double inlet, double outlet) const {
    return thermo::fn_MakePressureLevels(inlet, outlet);
  }

  // Shows the page again over the collection as it is now (a pending entry
  // of the shown stream is kept).
  void Redisplay() { fill(); }
  // The stream index the page was last asked to show (-1: none).
  std::int32_t ShownStream() const { return shown_; }
  const thermo::StreamPage& page() const { return page_; }
  QTableWidget* grid() const { return grid_; }
  QLabel* nameLabel() const { return name_; }
  QLabel* sourceLabel() const { return source_; }
  QLabel* rangeLabel() const { return range_; }
  QPushButton* addPointButton() const { return addPoint_; }
  QPushButton* addLevelButton() const { return addLevel_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The page over the shown stream of the collection as it is now.
  void fill();
  // Whether the page still shows the collection's stream; when not, the page
  // is laid out again over the collection.
  bool pageIsCurrent();
  void cellChanged(QTableWidgetItem* item);
  void addPoint();
  void addLevel();
  void edited(int row, int column);

  QLabel* name_;
  QLabel* source_;
  QLabel* range_;
  QTableWidget* grid_;
  QPushButton* addPoint_;
  QPushButton* addLevel_;
  thermo::StreamPage page_;
  const thermo::ThermoUnitSystem* units_ = nullptr;
  std::shared_ptr<datamodel::ThermoStreams> streams_ = std::make_shared<datamodel::ThermoStreams>();
  std::string definitions_, cases_;
  bool pageFlag_ = true, filling_ = false;
  std::int32_t shown_ = -1;
};

}  // namespace keld::browser
