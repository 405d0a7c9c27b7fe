#pragma once
// NORVThermo, the program's own thermodynamics input control: a widget over
// the control's object model (thermo_model.h). It shows the stream list; the
// current stream's name, data source (the six texts), stream code,
// molecular weight and temperature range; its pressure levels; and the point
// grid of the current level: the temperature and the property values of
// each point, one column per point. Values are shown and typed in the
// control's internal units (SI, kelvin, pascal), as their labels say. Every
// edit marks the current stream Changed. A cell holding text that is not a
// number stays as typed and keeps the control from closing (QueryClose).

#include <QWidget>
#include <map>
#include <string>
#include <utility>

#include "app/streaminput/thermo/thermo_model.h"

namespace keld::app::controls {
class ComboBox;
class CommandButton;
class Label;
class ListBox;
class Spreadsheet;
class TextBox;
}  // namespace keld::app::controls

namespace keld::app {

class NORVThermo : public QWidget, public NORVThermoModel {
  Q_OBJECT
 public:
  explicit NORVThermo(QWidget* parent = nullptr);

  void ShowStreams(std::int32_t count) override;
  // The stream and level shown (from 1; 0 when none).
  std::int32_t CurrentStream() const { return stream_; }
  std::int32_t CurrentLevel() const { return level_; }
  void SelectStream(std::int32_t index);
  void SelectLevel(std::int32_t index);
  // The grid row of a point value k (1 to 17; 0 for none) and the value of a
  // grid row (row 1 is the temperature).
  static int rowOfValue(int k);
  static int valueOfRow(int row);
  static std::string rowName(int row);
  static constexpr int kGridRows = 16;

  controls::ListBox* lstStreams = nullptr;
  controls::TextBox* txtName = nullptr;
  controls::ComboBox* cboDataSource = nullptr;
  controls::TextBox* txtStreamCode = nullptr;
  controls::TextBox* txtMolecularWeight = nullptr;
  controls::TextBox* txtLowTemperature = nullptr;
  controls::TextBox* txtHighTemperature = nullptr;
  controls::ListBox* lstLevels = nullptr;
  controls::TextBox* txtPressure = nullptr;
  controls::CommandButton* cmdAddLevel = nullptr;
  controls::CommandButton* cmdRemoveLevel = nullptr;
  controls::Spreadsheet* sprPoints = nullptr;

 protected:
  std::optional<PendingEdit> pendingEdit() const override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  ThermoStream* current();
  ThermoLevel* currentLevel();
  void fillStream();
  // The stream's values are given and stored elsewhere (its data source is
  // "<Not Set Here>" or the stream property window): the window shows them
  // read-only, and only the data source can be changed.
  bool valuesEditable() const;
  void fillLevels();
  void fillPoints();
  void edited();
  void streamFieldChanged();
  void pressureChanged();
  void cellChanged(int col, int row);
  void layOut();
  std::string levelText(const ThermoLevel& level, std::int32_t index) const;

  std::int32_t stream_ = 0, level_ = 0;
  bool filling_ = false;
  // Cells whose text is not a number: (column, row) -> text.
  std::map<std::pair<int, int>, std::string> invalid_;
};

}  // namespace keld::app
