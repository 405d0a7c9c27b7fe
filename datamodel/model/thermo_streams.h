#pragma once
// The thermo object model of a case's streams, shared by the desktop
// program's thermodynamics input control and the data browser's: streams,
// each with a data source, pressure levels and, per level, property points,
// and the Stream XML form in which a case file's ThermoDataConfiguration
// holds them. Values are held in internal units (SI, temperatures in
// kelvin).
//
// Collections count from 1 (Item, Remove); an index outside 1 to Count is
// refused (Item gives nothing, Remove false). A collection holds at most 16
// streams, 10 levels per stream and as many points per level as the caller's
// point limit (the property sheet's enthalpy rows, fn_iThermoPointLimit);
// Add beyond a limit says so in a message box and gives nothing.
//
// The Stream XML form:
//
//   <Stream Name=".." DataSource=".." StreamCode=".." MolecularWeight=".."
//           LowTemperature=".." HighTemperature=".." StreamOption="..">
//     <Level Pressure="..">
//       <Point Temperature=".." TemperatureGiven="true" Active="true"
//              IsBubblePoint="false" IsDewPoint="false" P1=".." ... P17=".."/>
//     </Level>
//   </Stream>
//
// One Stream element per stream, one Level element per pressure level, one
// Point element per point. Numbers are in internal units (SI, kelvin), with
// "." as the decimal separator, in the shortest text that reads back to the
// same double; Pressure and P1 to P17 are left out when not given; the
// Booleans are "true" or "false". The stream's Changed mark is not kept.
//
// The reader takes nothing on trust: a Stream with another attribute or
// child element (an older layout), more than 10 levels or more points than
// the point limit, a text longer than 256 characters, or a number that does
// not read or is not finite, is unreadable. An unreadable Stream is kept as
// its node and written back unchanged; its owner builds that stream anew
// from the case's records.
//
// A data set holds its case's collection shared (DBDataSet::StreamData), so
// the collection of the thermodynamics control it was given stays with the
// data set after the control is gone.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/reader/xml_document.h"

namespace keld::datamodel {

class RecordTypes;

inline constexpr int kThermoMaxStreams = 16;
inline constexpr int kThermoMaxLevels = 10;
// The property values of a point, one per row of the stream property table
// from 1 to 17 (row 0 and rows 6 and 13 are the temperature rows: the
// point's Temperature stands for them, so values 6 and 13 are never filled
// by the exchange with the case).
inline constexpr int kThermoPointValues = 17;

// The points a level holds while no property sheet says otherwise (the
// grid's point columns).
inline constexpr std::int16_t kThermoGridPoints = 24;

// The point limit of a property sheet: the row count of its
// temperature-enthalpy column, or kThermoGridPoints when the sheet's records
// are not loaded or hold no such column.
std::int16_t fn_iThermoPointLimit(RecordTypes& sheetRecords);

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
  // A new point unless `limit` are held already.
  ThermoPoint* Add(std::int16_t limit = kThermoGridPoints);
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
  // The Stream element of a stream read from one the layout cannot read
  // (see above): written back unchanged, and nothing else of the stream is
  // meaningful; nothing for every other stream.
  const std::optional<XmlNode>& KeptElement() const { return kept_; }
  void KeptElement(std::optional<XmlNode> element) { kept_ = std::move(element); }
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
  std::optional<XmlNode> kept_;
};

class ThermoStreams : public ThermoCollection<ThermoStream> {
 public:
  // A new stream named by the caller afterwards; the key is not used.
  ThermoStream* Add(const std::string& key = {});
};

// Whether a cell text reads as a number for the control (blanks around it
// allowed, "." as the decimal separator, finite and within the single range).
std::optional<double> thermoNumber(const std::string& text);

// ---- the Stream XML form ----

inline constexpr std::size_t kThermoMaxText = 256;

// The Stream element of a stream (its kept element, when it has one).
XmlNode fn_objThermoStreamXML(const ThermoStream& stream);
// The stream a Stream element describes, or nothing when it is unreadable
// (a level with more points than `pointLimit` among the reasons).
std::optional<ThermoStream> fn_objReadThermoStreamXML(const XmlNode& node, std::int16_t pointLimit);

// The streams of a case file's Stream elements, in order: each readable one
// read, each other kept as its element (KeptElement). At most 16 are kept;
// the rest are dropped, as the case holds no more streams.
ThermoStreams fn_objReadThermoStreamsXML(const std::vector<XmlNode>& nodes,
                                         std::int16_t pointLimit = kThermoGridPoints);
// The Stream elements of a collection, in order.
std::vector<XmlNode> fn_vThermoStreamsXML(const ThermoStreams& streams);

// A saved stream collection: streams, each either readable or kept as the
// node it was read from.
class SavedThermoStreams {
 public:
  struct Entry {
    std::optional<ThermoStream> stream;  // a readable stream
    std::optional<XmlNode> node;         // an unreadable Stream, kept as it was read
  };
  // A copy of a collection's streams (their Changed marks cleared).
  static SavedThermoStreams copyOf(const ThermoStreams& streams);
  // The Stream elements of a case file (at most 16 are kept; the rest are
  // dropped, as the case holds no more streams).
  static SavedThermoStreams fromNodes(const std::vector<XmlNode>& nodes,
                                      std::int16_t pointLimit = kThermoGridPoints);

  const std::vector<Entry>& Entries() const { return entries_; }
  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
  // The Stream elements to write: each readable stream in the form above,
  // each unreadable one as its node.
  std::vector<XmlNode> nodes() const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace keld::datamodel
