/*
 * Looks up stream property records, derives the point limit from one of them, and enforces the
 * size limits as streams, levels and points are added. The three Add methods go through append,
 * which answers a full collection with a message box and a null pointer, so callers must test the
 * result. Copying a collection bypasses append and checks no limit.
 */
#include "app/thermo/thermo_model.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/schema.h"
#include "datamodel/writer/xml_form.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

// The grid's point columns, the limit while no property databank is loaded.
constexpr std::int16_t kGridPointColumns = 24;
// The temperature-enthalpy row of the stream property table.
constexpr std::int16_t kEnthalpyRow = 6;

}  // namespace

std::int16_t fn_iStreamPropertyRecord(std::int16_t k) {
  if (k < 0 || k >= 18) return -1;
  datamodel::RecordTypes& records = *gxtMixtureSprdSht.records;
  try {
    const std::int32_t count = records.Count();
    // Item is given a 16-bit index, so the scan stops at 32767 before the cast could wrap.
    for (std::int32_t r = 0; r < count && r <= 32767; ++r)
      if (records.Item(static_cast<std::int16_t>(r))->iRecNum == kStreamPropertyLines[k])
        return static_cast<std::int16_t>(r);
  } catch (const datamodel::DatabaseError&) {
    // the property databank is not loaded
  }
  return -1;
}

std::int16_t fn_iThermoPointLimit() {
  datamodel::RecordTypes& records = *gxtMixtureSprdSht.records;
  try {
    if (const std::int16_t r = fn_iStreamPropertyRecord(kEnthalpyRow); r >= 0) {
      const std::int16_t count = records.Item(r)->iItemCount;
      if (count > 0) return count;
    }
  } catch (const datamodel::DatabaseError&) {
    // the property databank is not loaded
  }
  return kGridPointColumns;
}

template <typename T>
T* ThermoCollection<T>::append(int limit, const char* what) {
  if (Count() >= limit) {
    platform::messageBox("The thermodynamics input holds at most " + std::to_string(limit) + " " +
                             what + "; no more can be added.",
                         gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
    return nullptr;
  }
  // Each element has its own allocation, so the returned pointer survives growth of the vector,
  // but not removal of the element or Clear.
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

bool ThermoPoint::HasLiquid() const {
  // Presence is tested, not size: a given 0.0 counts as a liquid value.
  for (int k = 1; k <= 5; ++k)
    if (Value(k)) return true;
  return false;
}

bool ThermoPoint::HasVapour() const {
  for (int k = 14; k <= 17; ++k)
    if (Value(k)) return true;
  return false;
}

ThermoPoint* ThermoPoints::Add() { return append(fn_iThermoPointLimit(), "points per pressure level"); }

ThermoLevel* ThermoLevels::Add() { return append(kThermoMaxLevels, "pressure levels per stream"); }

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

std::optional<std::int32_t> ThermoStream::DataSourceCode() const {
  // The text must match exactly. A new code has to go into this list as well as the switch in
  // DataSourceName, or its text is not recognised.
  for (std::int32_t code : {-1, 1, 2, 3, 4, 9})
    if (dataSource_ == DataSourceName(code)) return code;
  return std::nullopt;
}

ThermoStream& ThermoStream::CopyTo(ThermoStream& target) const {
  if (&target != this) target = *this;
  return target;
}

std::string NORVThermoModel::DefinitionsXML() const {
  if (definitionsFile_.empty()) return {};
  return datamodel::fn_sMainRootText(definitionsFile_);
}

void NORVThermoModel::QueryClose(std::int16_t& cancel) {
  cancel = 0;
  const std::optional<PendingEdit> edit = pendingEdit();
  if (!edit || thermoNumber(edit->text)) return;
  platform::messageBox("The value \"" + edit->text + "\" in " + edit->cell +
                           " is not a number. Correct it or clear the cell before closing.",
                       gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
  cancel = 2;
}

ThermoLevels NORVThermoModel::MakeLevels(double inlet, double outlet) {
  ThermoLevels levels;
  // Inlet 500000 with outlet 450000 gives two levels; outlet 0 or 500000 gives one. Add cannot
  // return null on this fresh collection.
  levels.Add()->Pressure(inlet);
  if (outlet > 0.0 && outlet != inlet) levels.Add()->Pressure(outlet);
  return levels;
}

std::optional<double> thermoNumber(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(" \t");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  // from_chars does not accept a leading plus, so it is skipped by hand.
  if (*begin == '+') ++begin;
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // The whole trimmed text must be consumed: " +4.5 " gives 4.5, while "4.5 bar" and "4,5" stop
  // early and are refused.
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  // from_chars also reads "inf" and "nan", which isfinite turns away; 1e39 fits a double but
  // exceeds the single range.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
    return std::nullopt;
  return value;
}

// append is defined here and not in the header, so a collection of another element type needs its
// own line here if its Add is compiled elsewhere.
template class ThermoCollection<ThermoPoint>;
template class ThermoCollection<ThermoLevel>;
template class ThermoCollection<ThermoStream>;

}  // namespace keld::app
