#pragma once
// The object model of the program's own thermodynamics input control
// NORVThermo (registered name NORVThermo1.NORVThermo): streams, each with a
// data source, pressure levels and, per level, property points. Values are
// held in internal units (SI, temperatures in kelvin). The widget of
// app/thermo (NORVThermo) edits a model of this class; the thermodynamics
// input window moves its data into and out of the case.
//
// Collections count from 1 (Item, Remove); an index outside 1 to Count is
// refused (Item gives nothing, Remove false). The control holds at most 16
// streams, 10 levels per stream and as many points per level as the stream
// property table has for its temperature-enthalpy row; Add beyond a limit
// says so in a message box and gives nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace keld::app {

class UnitSystem;

inline constexpr int kThermoMaxStreams = 16;
inline constexpr int kThermoMaxLevels = 10;
// The property values of a point, one per row of the stream property table
// from 1 to 17 (row 0 and rows 6 and 13 are the temperature rows: the
// point's Temperature stands for them, so values 6 and 13 are never filled
// by the exchange with the case).
inline constexpr int kThermoPointValues = 17;

// The record of the stream property table (gxtMixtureSprdSht) that holds
// table property k (0 to 17: liquid temperature, density, specific heat,
// viscosity, thermal conductivity, surface tension, the temperature,
// enthalpy and quality of the temperature-enthalpy table, the phase
// enthalpies and molecular weights, vapour temperature, density, specific
// heat, viscosity, thermal conductivity): the databank's record of the
// property's deck line (311 to 316, 321 to 325, 327, 328, 331 to 335), found
// by its number, since the databank also holds records of other lines among
// them. -1 when the databank has none.
inline constexpr std::int16_t kStreamPropertyLines[18] = {
    311, 312, 313, 314, 315, 316, 321, 322, 323, 324, 325, 327, 328, 331, 332, 333, 334, 335};
std::int16_t fn_iStreamPropertyRecord(std::int16_t k);

// The point limit in force: the number of points of the stream property
// table's temperature-enthalpy row when the property databank is loaded,
// else 24 (the grid's point columns).
std::int16_t fn_iThermoPointLimit();

// A collection of elements owned by value: copying it copies the elements.
template <typename T>
class ThermoCollection {
 public:
  ThermoCollection() = default;
  ThermoCollection(const ThermoCollection& other) { *this = other; }
  ThermoCollection& operator=(const ThermoCollection& other) {
    if (this == &other) return *this;
    items_.clear();
    for (const auto& item : other.items_)
      items_.push_back(std::make_unique<T>(*item));
    return *this;
  }
  ThermoCollection(ThermoCollection&&) noexcept = default;
  ThermoCollection& operator=(ThermoCollection&&) noexcept = default;

  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  T* Item(std::int32_t index) const {
    if (index < 1 || index > Count()) return nullptr;
    return items_[static_cast<std::size_t>(index - 1)].get();
  }
  bool Remove(std::int32_t index) {
    if (index < 1 || index > Count()) return false;
    items_.erase(items_.begin() + (index - 1));
    return true;
  }
  void Clear() { items_.clear(); }
  bool operator==(const ThermoCollection& other) const {
    if (Count() != other.Count()) return false;
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (!(*items_[i] == *other.items_[i])) return false;
    return true;
  }

 protected:
  // Appends a new element unless `limit` are held already (then a message
  // naming `what` and nothing).
  T* append(int limit, const char* what);

 private:
  std::vector<std::unique_ptr<T>> items_;
};

class ThermoPoint {
 public:
  double Temperature() const { return temperature_; }
  void Temperature(double value) { temperature_ = value; }
  bool TemperatureGiven() const { return temperatureGiven_; }
  void TemperatureGiven(bool value) { temperatureGiven_ = value; }
  bool Active() const { return active_; }
  void Active(bool value) { active_ = value; }
  bool IsBubblePoint() const { return bubble_; }
  void IsBubblePoint(bool value) { bubble_ = value; }
  bool IsDewPoint() const { return dew_; }
  void IsDewPoint(bool value) { dew_ = value; }
  // Value k (1 to 17) of the point, nothing when not given (or k outside).
  std::optional<double> Value(int k) const;
  // Sets value k; a k outside 1 to 17 is ignored.
  void Value(int k, std::optional<double> value);
  // Any liquid value (1 to 5) given; any vapour value (14 to 17) given.
  bool HasLiquid() const;
  bool HasVapour() const;
  bool operator==(const ThermoPoint& other) const = default;

 private:
  double temperature_ = 0.0;
  bool temperatureGiven_ = false, active_ = false, bubble_ = false, dew_ = false;
  std::array<std::optional<double>, kThermoPointValues> values_{};
};

class ThermoPoints : public ThermoCollection<ThermoPoint> {
 public:
  ThermoPoint* Add();
};

class ThermoLevel {
 public:
  // The level's pressure (Pa), nothing when not given.
  std::optional<double> Pressure() const { return pressure_; }
  void Pressure(std::optional<double> value) { pressure_ = value; }
  ThermoPoints& Points() { return points_; }
  const ThermoPoints& Points() const { return points_; }
  void Points(ThermoPoints points) { points_ = std::move(points); }
  bool operator==(const ThermoLevel& other) const = default;

 private:
  std::optional<double> pressure_;
  ThermoPoints points_;
};

class ThermoLevels : public ThermoCollection<ThermoLevel> {
 public:
  ThermoLevel* Add();
};

class ThermoStream {
 public:
  // The data-source texts by code (-1, 1, 2, 3, 4, 9); empty for any other.
  static std::string DataSourceName(std::int32_t code);
  // The code whose text the stream's DataSource is, or nothing.
  std::optional<std::int32_t> DataSourceCode() const;

  const std::string& Name() const { return name_; }
  void Name(const std::string& value) { name_ = value; }
  const std::string& DataSource() const { return dataSource_; }
  void DataSource(const std::string& value) { dataSource_ = value; }
  bool Changed() const { return changed_; }
  void Changed(bool value) { changed_ = value; }
  ThermoLevels& Levels() { return levels_; }
  const ThermoLevels& Levels() const { return levels_; }
  void Levels(ThermoLevels levels) { levels_ = std::move(levels); }
  double LowTemperature() const { return low_; }
  void LowTemperature(double value) { low_ = value; }
  double HighTemperature() const { return high_; }
  void HighTemperature(double value) { high_ = value; }
  const std::string& MolecularWeight() const { return molecularWeight_; }
  void MolecularWeight(const std::string& value) { molecularWeight_ = value; }
  const std::string& StreamCode() const { return streamCode_; }
  void StreamCode(const std::string& value) { streamCode_ = value; }
  // The further setting (21 for the streams of VRAN).
  std::int32_t StreamOption() const { return option_; }
  void StreamOption(std::int32_t value) { option_ = value; }
  // Copies everything of this stream into `target` (nothing is shared) and
  // returns the target.
  ThermoStream& CopyTo(ThermoStream& target) const;
  bool operator==(const ThermoStream& other) const = default;

 private:
  std::string name_;
  std::string dataSource_ = DataSourceName(9);
  bool changed_ = false;
  ThermoLevels levels_;
  double low_ = 273.15, high_ = 373.15;
  std::string molecularWeight_, streamCode_;
  std::int32_t option_ = 0;
};

class ThermoStreams : public ThermoCollection<ThermoStream> {
 public:
  // A new stream named by the caller afterwards; the key is not used.
  ThermoStream* Add(const std::string& key = {});
};

// The control's members the program uses.
class NORVThermoModel {
 public:
  virtual ~NORVThermoModel() = default;

  UnitSystem* GetUnitSystem() const { return unitSystem_; }
  void SetUnitSystem(UnitSystem* system) { unitSystem_ = system; }
  ThermoStreams& Streams() { return streams_; }
  const ThermoStreams& Streams() const { return streams_; }
  const std::string& DefinitionsFile() const { return definitionsFile_; }
  void DefinitionsFile(const std::string& path) { definitionsFile_ = path; }
  // The control's definitions: the first MainRoot element of the
  // definitions file, empty when there is none.
  std::string DefinitionsXML() const;
  // Shows that many streams (the widget redraws); the model records it.
  virtual void ShowStreams(std::int32_t count) { shown_ = count; }
  std::int32_t ShownStreams() const { return shown_; }
  // Sets cancel to 2 while an edit holds text that is not a number (after a
  // message naming the cell), else 0.
  virtual void QueryClose(std::int16_t& cancel);
  // One level at the inlet pressure, and a second at the outlet pressure
  // when that is above 0 and differs.
  static ThermoLevels MakeLevels(double inlet, double outlet);

 protected:
  // The cell being edited and its text, when the edit is not finished; the
  // widget answers, the model has none.
  struct PendingEdit {
    std::string cell, text;
  };
  virtual std::optional<PendingEdit> pendingEdit() const { return std::nullopt; }

 private:
  UnitSystem* unitSystem_ = nullptr;
  ThermoStreams streams_;
  std::string definitionsFile_;
  std::int32_t shown_ = 0;
};

// Whether a cell text reads as a number for the control (blanks around it
// allowed, "." as the decimal separator, finite and within the single range).
std::optional<double> thermoNumber(const std::string& text);

}  // namespace keld::app
