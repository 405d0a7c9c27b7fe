#include "app/import/psf_utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/lookup/record_lookup.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/shell/input_reset.h"
#include "app/shell/special_code.h"
#include "app/streaminput/readpp.h"
#include "app/streaminput/thermo_input.h"
#include "app/util/case_shape.h"
#include "app/util/main_window_services.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"

namespace keld::app::psf {
namespace {

using datamodel::ItemDataType;

constexpr float kTableNoValue = 1E30F;

void put(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t step,
         const ItemDataType& value) {
  std::int16_t type = 0;
  sb_PutInputValue(record, item, index, step, value, type);
}

ItemDataType get(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t step) {
  ItemDataType value;
  std::int16_t type = 0;
  sb_getInputValue(record, item, index, step, value, type);
  return value;
}

ItemDataType integerValue(long n) {
  ItemDataType v;
  v.iIntVal(static_cast<std::int16_t>(n));
  v.sStrVal(datamodel::integerText(n));
  return v;
}

ItemDataType realValue(float x) {
  ItemDataType v;
  v.fFloatVal(x);
  v.sStrVal(datamodel::generalText(x));
  return v;
}

// A base-unit value in unit set u for the quantity: converted in double
// precision and stored as the nearest single value, as a change of unit set
// converts (368.15 K is 95 C exactly).
float toUnits(std::int16_t u, std::int16_t quantity, float value) {
  return fn_fConvertBetweenUnitSets(quantity, 0, u, value);
}

// A file value given in kilo-units, in base units: the decimal the file
// gives times 1000, as its nearest single value (0.0002563 gives 0.2563).
float fromKilo(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double decimal = 0;
  std::from_chars(text, end, decimal);
  return static_cast<float>(decimal * 1000.0);
}

// The quantity of a process item (its definition's units), 0 without one.
std::int16_t processQuantity(std::int16_t record, std::int16_t item) {
  const std::int16_t d = fn_iFindItemType(record, item);
  if (d < 0) return 0;
  return fn_objItems()->Item(d)->iUnits;
}

// The quantity a units letter codes: its place in the alphabet.
std::int16_t quantityOfLetter(const std::string& units) {
  const std::string t = datamodel::trimBlanks(units);
  if (t.empty() || t[0] < 'A' || t[0] > 'Z') return 0;
  return static_cast<std::int16_t>(t[0] - 'A' + 1);
}

// A file value for a 16-bit item, rounded halves to even; nothing when not
// given or beyond 16 bits.
std::optional<std::int16_t> sixteenBit(float value) {
  if (value == kNumberedValueNotGiven) return std::nullopt;
  const double r = std::nearbyint(static_cast<double>(value));
  if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
  return static_cast<std::int16_t>(r);
}

// The position of record 250 item 1's entry whose stored value is "2" (the
// X side given by a process stream), or nothing.
std::optional<std::int16_t> processStreamEntry() {
  const std::int16_t d = fn_iFindItemType(250, 1);
  if (d < 0) return std::nullopt;
  const auto& definition = *fn_objItems()->Item(d);
  const auto enums = fn_objEnums();
  for (std::int16_t k = 0; k < definition.iEnumCount; ++k) {
    const long e = long{definition.iEnumIndex} + k;
    if (e >= enums->Count()) break;
    if (datamodel::trimBlanks(enums->Item(static_cast<std::int16_t>(e))->sStoredVal) == "2")
      return k;
  }
  return std::nullopt;
}

PropertyLineFamily tableFamily() {
  return lineFamily(*gxtMixtureSprdSht.records, *gxtMixtureSprdSht.items, *gxtMixtureSprdSht.data);
}

// The record's index in the stream table, -1 when the table holds none; no
// message.
std::int16_t tableRecordIndex(std::int16_t record) {
  auto& records = *gxtMixtureSprdSht.records;
  for (long r = 0; r < records.Count(); ++r) {
    const auto& t = *records.Item(static_cast<std::int16_t>(r));
    if (t.iRecNum <= record && record <= t.iRecEnd) return static_cast<std::int16_t>(r);
  }
  return -1;
}

}  // namespace

std::int16_t fn_iProcessUnitsSet(std::int16_t stream) {
  return fn_iUnitSetOfText(datamodel::trimBlanks(get(201, 2, stream, 0).sStrVal()));
}

std::int16_t fn_iPropertyMergeUnitsSet(std::int16_t stream) {
  // The property item lists SI, British and Metric; the engine, and the
  // program's reader, read a stream whose letter is empty as SI.
  const std::int16_t u = fn_iStreamUnitsSet(stream);
  if (u == 2 || u == 3) return u;
  if (u == 5 || u == 6) return 3;
  return 1;
}

std::int16_t fn_iTableRowsPerLevel() {
  try {
    return tableFamily().itemCount;
  } catch (const datamodel::DatabaseError&) {
    return 0;
  }
}

std::int16_t fn_iTableRow(std::int16_t record, std::int16_t level) {
  const std::int16_t r = tableRecordIndex(record);
  if (r < 0 || level < 1) return -1;
  const long row =
      long{level - 1} * fn_iTableRowsPerLevel() + gxtMixtureSprdSht.records->Item(r)->iItemIndex;
  return row > 32767 ? -1 : static_cast<std::int16_t>(row);
}

std::int16_t fn_iTableRecordPoints(std::int16_t record) {
  const std::int16_t r = tableRecordIndex(record);
  return r < 0 ? 0 : std::max<std::int16_t>(0, gxtMixtureSprdSht.records->Item(r)->iItemCount);
}

void sb_ClearStreamProperties(std::int16_t stream) {
  if (stream < 0 || stream > 15) return;
  giPressureLevelCounts[static_cast<std::size_t>(stream)] = 0;
  for (std::int16_t level = 0; level < kMaxPressureLevels; ++level)
    sb_SetPropertyDefaults(stream, level);
  const long rows = long{kMaxPressureLevels} * fn_iTableRowsPerLevel();
  for (long row = 0; row < rows && row <= 32767; ++row)
    gxtMixtureSprdSht.data->Item(stream, static_cast<std::int16_t>(row), kTableNoValue);
}

void sb_MergeProcessData(std::int16_t k, const PSFStream& s) {
  if (!s.HasProcessData()) return;
  const std::int16_t u = fn_iProcessUnitsSet(k);
  const QRIBlockScanner& data = s.FileData();
  auto values = [&data](std::int16_t line) {
    std::vector<float> v(6, kNumberedValueNotGiven);
    data.sb_GetNumberedValueSet(line, v);
    return v;
  };
  // An item the databank does not define (it holds no record 212) is not
  // stored: the put would only report the missing record.
  auto defined = [](std::int16_t record, std::int16_t item) {
    return fn_iFindItemType(record, item) >= 0;
  };
  auto converted = [&](std::int16_t record, std::int16_t item, float value) {
    if (!defined(record, item)) return;
    put(record, item, k, 0, realValue(toUnits(u, processQuantity(record, item), value)));
  };
  auto unconverted = [&](std::int16_t record, std::int16_t item, float value) {
    if (!defined(record, item)) return;
    if (value == kNumberedValueNotGiven) {
      ItemDataType v;
      v.fFloatVal(0);
      put(record, item, k, 0, v);
    } else {
      put(record, item, k, 0, realValue(value));
    }
  };
  if (defined(202, 1)) put(202, 1, k, 0, integerValue(k + 1));
  const std::vector<float> v202 = values(202);
  // A value the file does not give leaves the item as it was: converting the
  // not-given marker would store a flow or a temperature of nothing.
  if (v202[1] != kNumberedValueNotGiven) converted(202, 2, v202[1]);
  unconverted(202, 3, v202[2]);
  unconverted(202, 4, v202[3]);
  const std::vector<float> v204 = values(204);
  for (std::int16_t j = 0; j < 2; ++j)
    if (v204[static_cast<std::size_t>(j)] != kNumberedValueNotGiven)
      converted(204, static_cast<std::int16_t>(j + 1), v204[static_cast<std::size_t>(j)]);
  for (std::int16_t j = 2; j < 4; ++j)
    if (v204[static_cast<std::size_t>(j)] != kNumberedValueNotGiven)
      converted(204, static_cast<std::int16_t>(j + 1), fromKilo(v204[static_cast<std::size_t>(j)]));
  const std::vector<float> v212 = values(212);
  for (std::int16_t j = 0; j < 2; ++j)
    if (v212[static_cast<std::size_t>(j)] != kNumberedValueNotGiven)
      converted(212, static_cast<std::int16_t>(j + 1), v212[static_cast<std::size_t>(j)]);
}

void sb_MergePropertySet(std::int16_t i, std::int16_t level, const PSFPropertySet& p,
                         std::int16_t u) {
  if (i < 0 || i > 15 || level < 1 || level > kMaxPressureLevels) return;
  const QRIBlockScanner& data = p.FileData();
  static const std::string kLetters = "SBM456";
  ItemDataType units;
  units.sStrVal(kLetters.substr(static_cast<std::size_t>(u - 1), 1));
  units.iIntVal(static_cast<std::int16_t>(u - 1));
  put(301, 9, i, level, units);
  put(301, 1, i, level, integerValue(i + 1));
  if (gsProgramName == "KELD" && i == 1) {
    if (const std::optional<std::int16_t> entry = processStreamEntry()) {
      ItemDataType x;
      x.iIntVal(*entry);
      x.sStrVal("2");
      put(250, 1, 1, 0, x);
      gbXSideStream = true;
      giXSideFluidCode = 2;
    }
  }
  put(301, 5, i, level, integerValue(0));
  if (const std::optional<std::int16_t> option = sixteenBit(data.fn_fGetNumberedValue(302, 1)))
    put(301, 6, i, level, integerValue(*option));
  put(301, 2, i, level, integerValue(0));
  put(301, 3, i, level, integerValue(0));
  ItemDataType name;
  name.sStrVal(data.fn_sGetNumberedLine(301).substr(0, 40));
  put(301, 11, i, level, name);
  const float pressure = data.fn_fGetNumberedValue(303, 0);
  if (pressure != kNumberedValueNotGiven) {
    const std::int16_t q = quantityOfLetter(gxtProperty.items->Item(14)->sUnits);
    put(303, 14, i, level, realValue(toUnits(u, q, fromKilo(pressure))));
  }

  // The table lines.
  QRIBlockScanner walk = data;
  const std::int16_t stride = fn_iTableRowsPerLevel();
  for (const QRILineRecord* line = walk.fn_objInitLineScan(304, 335); line != nullptr;) {
    const std::int16_t n = line->iLineNum;
    // Every line of the number (its continuations follow it) is read at once.
    while (line != nullptr && line->iLineNum == n) line = walk.fn_objNextScanLine();
    const std::int16_t count = static_cast<std::int16_t>(data.fn_iGetMaxLineIndex(n) + 1);
    if (count <= 0) continue;
    std::vector<float> values(static_cast<std::size_t>(count), kNumberedValueNotGiven);
    data.sb_GetNumberedValueSet(n, values);
    const std::int16_t r = fn_iFindCombinedRecord(*gxtMixtureSprdSht.records,
                                                  *gxtMixtureSprdSht.items,
                                                  static_cast<std::int16_t>(gxtMixtureSprdSht.records->Count()), n);
    if (r < 0) continue;
    const auto& record = *gxtMixtureSprdSht.records->Item(r);
    const long row0 = long{level - 1} * stride + record.iItemIndex;
    std::int16_t q = quantityOfLetter(gxtMixtureSprdSht.items->Item(record.iItemIndex)->sUnits);
    if (n == 322) q = get(301, 15, i, level).fFloatVal() == 0.0F ? 9 : 8;
    const bool kilo = n == 313 || n == 315 || n == 322 || n == 333 || n == 335;
    // The record owns its points; values beyond them belong to no row.
    const std::int16_t points = std::max<std::int16_t>(0, record.iItemCount);
    for (std::int16_t k = 0; k < count && k < points; ++k) {
      const float v = values[static_cast<std::size_t>(k)];
      if (v == kNumberedValueNotGiven) continue;
      const long row = row0 + k;
      if (row > 32767) break;
      const float stored = v == kTableNoValue ? kTableNoValue : toUnits(u, q, kilo ? fromKilo(v) : v);
      gxtMixtureSprdSht.data->Item(i, static_cast<std::int16_t>(row), stored);
    }
  }
}

void sb_ProvideCaseStreams(const PSFScanner& scanner) {
  std::int16_t needed = 0;
  for (std::int16_t s = 0; s < scanner.StreamCount(); ++s) {
    const auto stream = scanner.Streams(s);
    needed = std::max<std::int16_t>(needed, static_cast<std::int16_t>(stream->ImportAs() + 1));
    for (std::int16_t j = 0; j < stream->PropertyCount(); ++j) {
      const auto set = stream->PropertySet(j);
      if (set->Import())
        needed = std::max<std::int16_t>(needed, static_cast<std::int16_t>(set->ImportAs() + 1));
    }
  }
  // A case with streams keeps them: a target beyond them is skipped.
  if (giStreamCount > 0 || needed <= 0) return;
  // A case of this program has its tube side and its X side.
  if (gsProgramName == "KELD") needed = std::max<std::int16_t>(needed, 2);
  needed = std::min<std::int16_t>(needed, 16);
  const std::int16_t d = fn_iFindItemType(0, 6);
  if (d < 0) return;
  // The count is stored as the Case form stores it, with its follow-up (the
  // streams numbered in their process and property records).
  ItemDataType count = integerValue(needed);
  put(0, 6, 0, 0, count);
  fn_iSpecialEdit(*fn_objItems()->Item(d), count);
}

void sb_MergeInterfaceFile(const PSFScanner& scanner) {
  MainWindowServices& main = MainForm();
  main.BusyPointer(true);
  main.StatusCaption("Merging Interface File");
  gbWriteOptionData = true;

  ItemDataType title;
  title.sStrVal(scanner.Title());
  if (gsProgramName == "TOLM")
    put(0, 9, 0, 0, title);
  else
    put(2, 2, 0, 0, title);

  sb_ProvideCaseStreams(scanner);
  const std::int16_t streams = std::clamp<std::int16_t>(giStreamCount, 0, 16);
  std::vector<std::int16_t> units(static_cast<std::size_t>(streams), 1);
  for (std::int16_t i = 0; i < streams; ++i)
    units[static_cast<std::size_t>(i)] = fn_iPropertyMergeUnitsSet(i);

  const bool empty = scanner.PropertyMergeOption() == 1;
  for (std::int16_t s = 0; s < scanner.StreamCount(); ++s) {
    const auto stream = scanner.Streams(s);
    const std::int16_t k = stream->ImportAs();
    if (k < 0 || k >= streams) continue;
    sb_MergeProcessData(k, *stream);
    if (empty) sb_ClearStreamProperties(k);
  }

  std::vector<std::vector<std::shared_ptr<PSFPropertySet>>> lists(static_cast<std::size_t>(streams));
  for (std::int16_t s = 0; s < scanner.StreamCount(); ++s) {
    const auto stream = scanner.Streams(s);
    for (std::int16_t j = 0; j < stream->PropertyCount(); ++j) {
      const auto set = stream->PropertySet(j);
      const std::int16_t k = set->ImportAs();
      if (set->Import() && k >= 0 && k < streams) lists[static_cast<std::size_t>(k)].push_back(set);
    }
  }
  for (std::int16_t i = 0; i < streams; ++i) {
    const auto& list = lists[static_cast<std::size_t>(i)];
    if (list.empty()) continue;
    if (empty) sb_ClearStreamProperties(i);
    std::int16_t& levels = giPressureLevelCounts[static_cast<std::size_t>(i)];
    for (const auto& set : list) {
      if (levels >= kMaxPressureLevels) break;
      ++levels;
      sb_MergePropertySet(i, levels, *set, units[static_cast<std::size_t>(i)]);
    }
  }

  if (specialEditServices().sb_ManageTabForms) specialEditServices().sb_ManageTabForms("refresh");
  main.BusyPointer(false);
  main.StatusCaption("File ready for editing");
}

}  // namespace keld::app::psf
