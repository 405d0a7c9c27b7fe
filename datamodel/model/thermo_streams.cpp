/*
 * Checks and limits the thermo collections and carries streams to and from Stream elements.
 * Writing walks a stream's levels and their points; reading descends the same way with one
 * ElementReader per element, and a failure at any depth makes the whole Stream unreadable. Such a
 * Stream travels on as its kept node and goes back out as that node, in its old place among the
 * others. SavedThermoStreams holds a snapshot built from a live collection or from nodes, and
 * turns it into nodes again through the same writer.
 */
#include "datamodel/model/thermo_streams.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "datamodel/model/error.h"
#include "datamodel/model/schema.h"
#include "datamodel/model/stream_sheet.h"
#include "platform/ui.h"

namespace keld::datamodel {

std::int16_t fn_iThermoPointLimit(RecordTypes& sheetRecords) {
  // A column that exists but has no rows also falls back to the grid's points, so the limit is
  // never zero.
  const std::optional<StreamSheetColumn> column = fn_StreamSheetColumn(sheetRecords, kSheetEnthalpyTemperature);
  return column && column->rows > 0 ? column->rows : kThermoGridPoints;
}

template <typename T>
T* ThermoCollection<T>::append(int limit, const char* what) {
  // The test comes before the element is made, so a refused append leaves the collection as it
  // was. Callers that cannot accept a null result must check the count themselves first, as the
  // XML readers below do.
  if (Count() >= limit) {
    platform::messageBox("The thermodynamics input holds at most " + std::to_string(limit) + " " +
                             what + "; no more can be added.",
                         "", platform::kMbOk | platform::kMbIconExclamation);
    return nullptr;
  }
  // Each element has its own heap block, so the pointer returned stays good when the vector grows.
  // It dies with Remove, Clear or an assignment to the collection.
  items_.push_back(std::make_unique<T>());
  return items_.back().get();
}

std::optional<double> ThermoPoint::Value(int k) const {
  if (k < 1 || k > kThermoPointValues) return std::nullopt;
  return values_[static_cast<std::size_t>(k - 1)];
}

void ThermoPoint::Value(int k, std::optional<double> value) {
  if (k < 1 || k > kThermoPointValues) return;
  values_[static_cast<std::size_t>(k - 1)] = value;
}

// The test is whether a value is present, not its size: a given 0.0 counts as liquid. Values 6 to
// 13 count for neither this nor HasVapour.
bool ThermoPoint::HasLiquid() const {
  for (int k = 1; k <= 5; ++k)
    if (Value(k)) return true;
  return false;
}

bool ThermoPoint::HasVapour() const {
  for (int k = 14; k <= 17; ++k)
    if (Value(k)) return true;
  return false;
}

ThermoPoint* ThermoPoints::Add(std::int16_t limit) { return append(limit, "points per pressure level"); }

ThermoLevel* ThermoLevels::Add() { return append(kThermoMaxLevels, "pressure levels per stream"); }

// The key is ignored, so two streams may be added under the same one.
ThermoStream* ThermoStreams::Add(const std::string&) { return append(kThermoMaxStreams, "streams"); }

std::string ThermoStream::DataSourceName(std::int32_t code) {
  // These texts stand in case files: they never change.
  switch (code) {
    case -1: return "<Not Set Here>";
    case 1: return "Set in the stream property window";
    case 2: return "Points entered here";
    case 3: return "Databank air";
    case 4: return "Databank water";
    case 9: return "Points from the case tables";
    default: return "";
  }
}

// Searches backwards by building each known text and comparing it exactly, case and blanks
// included. A code added to DataSourceName must join this list too, or its text would never be
// recognised.
std::optional<std::int32_t> ThermoStream::DataSourceCode() const {
  for (std::int32_t code : {-1, 1, 2, 3, 4, 9})
    if (dataSource_ == DataSourceName(code)) return code;
  return std::nullopt;
}

ThermoStream& ThermoStream::CopyTo(ThermoStream& target) const {
  // Plain assignment is a deep copy, because the collections clone their elements. The Changed
  // mark and any kept element go along with the rest.
  if (&target != this) target = *this;
  return target;
}

std::optional<double> thermoNumber(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(" \t");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  // from_chars does not accept a leading plus, so it is stepped over. A lone "+" then leaves an
  // empty range, which from_chars refuses.
  if (*begin == '+') ++begin;
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  // from_chars also reads "inf" and "nan", so these are turned away here. 1e39 fits a double but
  // exceeds the largest float, about 3.4e38, and gives nothing.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
    return std::nullopt;
  return value;
}

// The body of append stands only in this source file, so these instantiations provide it to other
// users of the header. A new element type needs its own line here.
template class ThermoCollection<ThermoPoint>;
template class ThermoCollection<ThermoLevel>;
template class ThermoCollection<ThermoStream>;



namespace {

std::string numberText(double value) {
  // The shortest form of a double takes at most 24 characters, so 32 are enough. to_chars writes
  // no terminating null, hence the string is built from the two ends.
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

std::string booleanText(bool value) { return value ? "true" : "false"; }

std::string valueName(int k) { return "P" + std::to_string(k); }

// Reading one element: every attribute must be known and well-formed, or the
// whole Stream is unreadable.
class ElementReader {
 public:
  explicit ElementReader(const XmlNode& node) : node_(node) {}
  bool ok() const { return ok_; }
  // Fails when the element holds an attribute that was not asked for.
  bool allTaken() const {
    // Equal counts prove that no unknown attribute is present, provided each name was asked for
    // exactly once and all questions came before this call. Text between the tags other than white
    // space fails too.
    return ok_ && taken_ == node_.attributes.size() && node_.text.find_first_not_of(" \t\r\n") ==
                                                           std::string::npos;
  }
  std::optional<std::string> text(const std::string& name) {
    const std::string* value = take(name);
    if (!value) return std::nullopt;
    // The size is in bytes, so a text with multi-byte characters reaches the limit sooner. The
    // text is still returned; only the final allTaken reports the failure.
    if (value->size() > kThermoMaxText) ok_ = false;
    return *value;
  }
  // An absent attribute and a malformed one both give nothing, but only the malformed one marks
  // the element as bad. Optional attributes rely on this; compulsory ones are passed on to
  // require. Unlike thermoNumber, this accepts no blanks and no plus sign.
  std::optional<double> number(const std::string& name) {
    const std::string* value = take(name);
    if (!value) return std::nullopt;
    double result = 0.0;
    const char* begin = value->data();
    const char* end = begin + value->size();
    const auto [ptr, ec] = std::from_chars(begin, end, result);
    if (value->empty() || ec != std::errc{} || ptr != end || !std::isfinite(result)) {
      ok_ = false;
      return std::nullopt;
    }
    return result;
  }
  std::optional<bool> boolean(const std::string& name) {
    const std::string* value = take(name);
    if (!value) return std::nullopt;
    if (*value == "true") return true;
    if (*value == "false") return false;
    ok_ = false;
    return std::nullopt;
  }
  void require(bool present) {
    if (!present) ok_ = false;
  }

 private:
  const std::string* take(const std::string& name) {
    const std::string* value = node_.attribute(name);
    if (value) ++taken_;
    return value;
  }
  const XmlNode& node_;
  bool ok_ = true;
  std::size_t taken_ = 0;
};

// Fills the point as it goes, even after a failure, so the caller must discard it when this
// returns false.
bool readPoint(const XmlNode& node, ThermoPoint& point) {
  if (node.name != "Point" || !node.children.empty()) return false;
  ElementReader r(node);
  const std::optional<double> t = r.number("Temperature");
  r.require(t.has_value());
  point.Temperature(t.value_or(0.0));
  const std::optional<bool> given = r.boolean("TemperatureGiven");
  const std::optional<bool> active = r.boolean("Active");
  const std::optional<bool> bubble = r.boolean("IsBubblePoint");
  const std::optional<bool> dew = r.boolean("IsDewPoint");
  // These are tests for presence, not for truth: an attribute that says "false" satisfies them.
  r.require(given && active && bubble && dew);
  point.TemperatureGiven(given.value_or(false));
  point.Active(active.value_or(false));
  point.IsBubblePoint(bubble.value_or(false));
  point.IsDewPoint(dew.value_or(false));
  // All seventeen names must be asked for before allTaken, or a valid P attribute would count as
  // unknown. An absent one leaves its value not given.
  for (int k = 1; k <= kThermoPointValues; ++k)
    point.Value(k, r.number(valueName(k)));
  return r.allTaken();
}

bool readLevel(const XmlNode& node, ThermoLevel& level, std::int16_t pointLimit) {
  if (node.name != "Level") return false;
  ElementReader r(node);
  level.Pressure(r.number("Pressure"));
  if (!r.allTaken()) return false;
  // With the count checked first, Add below cannot reach the limit, so it neither shows its
  // message box nor returns null.
  if (node.children.size() > static_cast<std::size_t>(pointLimit)) return false;
  ThermoPoints points;
  for (const XmlNode& child : node.children) {
    ThermoPoint point;
    if (!readPoint(child, point)) return false;
    *points.Add(pointLimit) = point;
  }
  level.Points(std::move(points));
  return true;
}

}  // namespace

XmlNode fn_objThermoStreamXML(const ThermoStream& stream) {
  if (stream.KeptElement()) return *stream.KeptElement();
  XmlNode node;
  node.name = "Stream";
  // These names must match those the reader asks for. An attribute added or dropped on one side
  // alone would make every Stream written here unreadable.
  node.attributes = {{"Name", stream.Name()},
                     {"DataSource", stream.DataSource()},
                     {"StreamCode", stream.StreamCode()},
                     {"MolecularWeight", stream.MolecularWeight()},
                     {"LowTemperature", numberText(stream.LowTemperature())},
                     {"HighTemperature", numberText(stream.HighTemperature())},
                     {"StreamOption", std::to_string(stream.StreamOption())}};
  for (std::int32_t l = 1; l <= stream.Levels().Count(); ++l) {
    const ThermoLevel& level = *stream.Levels().Item(l);
    // The reference stays valid through the inner loop, since node.children grows only when the
    // next level starts.
    XmlNode& levelNode = node.children.emplace_back();
    levelNode.name = "Level";
    if (level.Pressure()) levelNode.attributes.emplace_back("Pressure", numberText(*level.Pressure()));
    for (std::int32_t j = 1; j <= level.Points().Count(); ++j) {
      const ThermoPoint& point = *level.Points().Item(j);
      XmlNode& pointNode = levelNode.children.emplace_back();
      pointNode.name = "Point";
      pointNode.attributes = {{"Temperature", numberText(point.Temperature())},
                              {"TemperatureGiven", booleanText(point.TemperatureGiven())},
                              {"Active", booleanText(point.Active())},
                              {"IsBubblePoint", booleanText(point.IsBubblePoint())},
                              {"IsDewPoint", booleanText(point.IsDewPoint())}};
      for (int k = 1; k <= kThermoPointValues; ++k)
        if (const std::optional<double> v = point.Value(k))
          pointNode.attributes.emplace_back(valueName(k), numberText(*v));
    }
  }
  return node;
}

std::optional<ThermoStream> fn_objReadThermoStreamXML(const XmlNode& node, std::int16_t pointLimit) {
  if (node.name != "Stream") return std::nullopt;
  ElementReader r(node);
  ThermoStream stream;
  const std::optional<std::string> name = r.text("Name");
  const std::optional<std::string> source = r.text("DataSource");
  const std::optional<std::string> code = r.text("StreamCode");
  const std::optional<std::string> weight = r.text("MolecularWeight");
  const std::optional<double> low = r.number("LowTemperature");
  const std::optional<double> high = r.number("HighTemperature");
  const std::optional<double> option = r.number("StreamOption");
  r.require(name && source && code && weight && low && high && option);
  // Passing this proves that all seven attributes were present and well formed, which is what
  // allows the optionals to be dereferenced below.
  if (!r.allTaken()) return std::nullopt;
  // The option is read as a double, so it must be whole and within 32 bits before the cast: 21
  // passes, 21.5 does not.
  if (*option != std::trunc(*option) || std::fabs(*option) > 2147483647.0) return std::nullopt;
  stream.Name(*name);
  stream.DataSource(*source);
  stream.StreamCode(*code);
  stream.MolecularWeight(*weight);
  stream.LowTemperature(*low);
  stream.HighTemperature(*high);
  stream.StreamOption(static_cast<std::int32_t>(*option));
  if (node.children.size() > static_cast<std::size_t>(kThermoMaxLevels)) return std::nullopt;
  ThermoLevels levels;
  for (const XmlNode& child : node.children) {
    ThermoLevel level;
    if (!readLevel(child, level, pointLimit)) return std::nullopt;
    *levels.Add() = std::move(level);
  }
  stream.Levels(std::move(levels));
  return stream;
}

SavedThermoStreams SavedThermoStreams::copyOf(const ThermoStreams& streams) {
  SavedThermoStreams saved;
  for (std::int32_t i = 1; i <= streams.Count(); ++i) {
    Entry& entry = saved.entries_.emplace_back();
    streams.Item(i)->CopyTo(entry.stream.emplace());
    // Clears the mark on the copy only; the live stream keeps its own. A stream with a kept
    // element is stored here as a stream, and nodes() still yields that element because the writer
    // returns it first.
    entry.stream->Changed(false);
  }
  return saved;
}

ThermoStreams fn_objReadThermoStreamsXML(const std::vector<XmlNode>& nodes,
                                         std::int16_t pointLimit) {
  ThermoStreams streams;
  for (const XmlNode& node : nodes) {
    // Stops before Add could refuse and return null, so surplus nodes are dropped without a
    // message.
    if (streams.Count() >= kThermoMaxStreams) break;
    // The place is taken before the node is read, so an unreadable Stream keeps its position; its
    // other fields stay at their defaults.
    ThermoStream& stream = *streams.Add();
    if (std::optional<ThermoStream> read = fn_objReadThermoStreamXML(node, pointLimit))
      stream = std::move(*read);
    else
      stream.KeptElement(node);
  }
  return streams;
}

std::vector<XmlNode> fn_vThermoStreamsXML(const ThermoStreams& streams) {
  std::vector<XmlNode> nodes;
  for (std::int32_t i = 1; i <= streams.Count(); ++i)
    nodes.push_back(fn_objThermoStreamXML(*streams.Item(i)));
  return nodes;
}

SavedThermoStreams SavedThermoStreams::fromNodes(const std::vector<XmlNode>& nodes,
                                                 std::int16_t pointLimit) {
  SavedThermoStreams saved;
  const ThermoStreams streams = fn_objReadThermoStreamsXML(nodes, pointLimit);
  for (std::int32_t i = 1; i <= streams.Count(); ++i) {
    const ThermoStream& stream = *streams.Item(i);
    Entry& entry = saved.entries_.emplace_back();
    // Exactly one of the two members is set. nodes() depends on that, as it dereferences the node
    // whenever the stream is absent.
    if (stream.KeptElement())
      entry.node = *stream.KeptElement();
    else
      entry.stream = stream;
  }
  return saved;
}

std::vector<XmlNode> SavedThermoStreams::nodes() const {
  std::vector<XmlNode> result;
  for (const Entry& entry : entries_)
    result.push_back(entry.stream ? fn_objThermoStreamXML(*entry.stream) : *entry.node);
  return result;
}

}  // namespace keld::datamodel
