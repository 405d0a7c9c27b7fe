// Unit conversion of single values, item tables, old-style blocks,
// spreadsheets, record groups and default values.

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "datamodel/model/data_set.h"
#include "datamodel/model/data_set_units.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"

namespace keld::datamodel {

std::int32_t fn_iUnitsSetCode(std::int16_t index) {
  switch (index) {
  case 0: return 1;
  case 1: return 2;
  case 2: return 3;
  case 3: return 4;
  case 5: return 6;
  default: return 0;
  }
}

void sb_DoUnitsConversion(std::int16_t iConvertMode, std::int16_t iUnitsIn,
                          std::int16_t iPositionInTable, float fValuein, float& fValueOut,
                          std::string& sUnitTextOut, std::string& sUnitNameOut, DBDataSet& ds) {
  std::int32_t mode = iConvertMode, units = iUnitsIn, position = iPositionInTable;
  ds.UnitsConversion().ConvertValue(mode, units, position, fValuein, fValueOut, sUnitTextOut,
                                    sUnitNameOut);
}

namespace {

// A given real: its text is neither blank nor "*", and it was ever assigned
// (a never-assigned value holds NUL characters and no value to convert).
bool convertible(const ItemDataType& v) {
  std::string s = trimBlanks(v.sStrVal());
  return !s.empty() && s != "*" && s[0] != '\0';
}

// The quantity position of an old-style definition: its units letter, "A" is 1.
std::int16_t letterPosition(const ItemType& d) {
  if (d.sUnits.empty())
    raise(ErrorKind::InvalidArgument,
          "old-style item \"" + trimBlanks(d.sLabel) + "\" has no units letter");
  return static_cast<std::int16_t>(static_cast<unsigned char>(d.sUnits[0]) - 'A' + 1);
}

// Changes the unit set of one value: both conversions first, then the number,
// its text and the source it had.
void changeUnitSet(ItemDataType& v, std::int16_t position, std::int16_t oldUnits,
                   std::int16_t newUnits, DBDataSet& ds) {
  float base = v.fFloatVal(), result = 0;
  std::string text, name;
  sb_DoUnitsConversion(0, oldUnits, position, v.fFloatVal(), base, text, name, ds);
  result = base;
  sb_DoUnitsConversion(1, newUnits, position, base, result, text, name, ds);
  eItemDataSource source = v.Source();
  v.fFloatVal(result);
  v.sStrVal(generalText(v.fFloatVal(), ds.DecimalSeparator()));
  v.Source(source);
}

// Quantity positions of the conversion table that the engine's unit kinds
// of the conditional items stand for.
constexpr std::int16_t kNoQuantity = 0;
constexpr std::int16_t kLengthQuantity = 10;       // kind 1: mm, in, mm
constexpr std::int16_t kTemperatureQuantity = 16;  // kind 3
constexpr std::int16_t kVelocityQuantity = 20;     // kind 10: m/s, ft/s

// The engine's factors for the unit kinds of the record blocks where they
// differ from the conversion table's (its fifth or sixth digit): the KELD
// record blocks are converted with these, so that a value written after a
// unit-set change is the value the engine reads. Quantity, then the factors
// of SI, British and metric.
struct BlockFactors {
  std::int16_t quantity;
  float factor[3];
};
// The engine's exact factors (1 h = 3600 s, 1 lb = 0.45359237 kg, 1 ft =
// 0.3048 m, 1 F = 5/9 K) as singles.
constexpr float kKilogramPerHour = static_cast<float>(1.0 / 3600.0);
constexpr float kPoundPerHour = static_cast<float>(0.45359237 / 3600.0);
constexpr float kFahrenheit = static_cast<float>(5.0 / 9.0);
constexpr float kPoundPerFootSecondSquared = static_cast<float>(0.45359237 / 0.3048);
constexpr BlockFactors kEngineBlockFactors[] = {
    {5, {1.0f, 0.17611f, 0.859845f}},                // fouling resistance, kind 8
    {8, {1000.0f, 0.293071f, 1.163f}},               // heat load, kind 6
    {11, {kKilogramPerHour, kPoundPerHour, kKilogramPerHour}},  // mass flow, kind 4
    {16, {1.0f, kFahrenheit, 1.0f}},                            // temperature (a degree), kind 3
    {27, {1.0f, 39.37f, 1.0f}},                      // fin frequency, kind 25
    {31, {1000.0f, 3.15459f, 1.163f}},               // heat flux, kind 9
    {37, {1.0f, kPoundPerFootSecondSquared, 1.0f}},  // rho v squared, kind 39
};
constexpr float kZeroCelsius = 273.15f;
constexpr float kFahrenheitOffset = 32.0f;

// Converts as the engine does, in single precision: into internal units
// with the old set's factor, out with the new one's.
float engineBlockConversion(float v, std::int16_t quantity, std::int16_t oldUnits,
                            std::int16_t newUnits, DBDataSet& ds) {
  const float from = fn_fBlockUnitFactor(quantity, oldUnits, ds);
  const float to = fn_fBlockUnitFactor(quantity, newUnits, ds);
  if (quantity == kTemperatureQuantity) {
    const float internal = (oldUnits == 2 ? v - kFahrenheitOffset : v) * from + kZeroCelsius;
    const float shown = (internal - kZeroCelsius) / to;
    return newUnits == 2 ? shown + kFahrenheitOffset : shown;
  }
  const double internal = static_cast<double>(v * from);
  const double shown = internal / static_cast<double>(to);
  if (!(std::fabs(shown) <= 3.4e38))
    raise(ErrorKind::Conversion, "units conversion: the value is beyond the single range");
  return static_cast<float>(shown);
}

// The property package converts as the conversion table does but for its
// temperatures: a Fahrenheit degree of 0.555556 K and the zero of each
// scale in kelvin (engine/propcalc/ppucnv.cpp, kinds 1 and 2).
constexpr float kPropertyDegree[3] = {1.0f, 0.555556f, 1.0f};
constexpr float kPropertyZero[3] = {273.15f, 255.372f, 273.15f};

// Converts a property value with the property package's factors: into
// internal units with the old set's, out with the new one's, rounded once to
// single precision (so that a value changed to another set and back returns
// within its rounding).
float propertyConversion(float v, std::int16_t quantity, std::int16_t oldUnits,
                         std::int16_t newUnits, DBDataSet& ds) {
  const std::size_t a = static_cast<std::size_t>(oldUnits - 1);
  const std::size_t b = static_cast<std::size_t>(newUnits - 1);
  double shown = 0.0;
  if (quantity == kTemperatureQuantity) {
    const double internal = static_cast<double>(v) * kPropertyDegree[a] + kPropertyZero[a];
    shown = (internal - kPropertyZero[b]) / kPropertyDegree[b];
  } else {
    const float from = ds.UnitsConversion().Factor(oldUnits, quantity);
    const float to = ds.UnitsConversion().Factor(newUnits, quantity);
    if (!(from > 0.0f) || !(to > 0.0f)) return v;
    shown = static_cast<double>(v) * from / to;
  }
  if (!(std::fabs(shown) <= 3.4e38))
    raise(ErrorKind::Conversion, "units conversion: the value is beyond the single range");
  return static_cast<float>(shown);
}

// A value of the property data in another unit set: KELD's as its property
// package converts it, any other program's by the conversion table.
void changePropertyUnitSet(ItemDataType& v, std::int16_t position, std::int16_t oldUnits,
                           std::int16_t newUnits, DBDataSet& ds) {
  if (ds.ProgramName() == "KELD" && oldUnits >= 1 && oldUnits <= 3 && newUnits >= 1 &&
      newUnits <= 3) {
    const eItemDataSource source = v.Source();
    v.fFloatVal(propertyConversion(v.fFloatVal(), position, oldUnits, newUnits, ds));
    v.sStrVal(generalText(v.fFloatVal(), ds.DecimalSeparator()));
    v.Source(source);
    return;
  }
  changeUnitSet(v, position, oldUnits, newUnits, ds);
}

// The number a value of the same row of the table gives (its stored text),
// 0 when the table holds no such item.
double rowNumber(ItemDataTypes& table, std::int16_t row, int record, int item) {
  for (std::int32_t p = 0; p < table.Count(); ++p) {
    auto t = table.Item(0, static_cast<std::int16_t>(p));
    if (t->iInpRecNum() != record || t->iItemNumber() != item) continue;
    return readLeadingNumber(trimBlanks(table.Item(row, static_cast<std::int16_t>(p))->sStrVal()));
  }
  return 0.0;
}

int integerOf(double v) {
  return v >= 2147483647.0 ? 2147483647 : v <= -2147483648.0 ? -2147483647 : static_cast<int>(v);
}

}  // namespace

float fn_fBlockUnitFactor(std::int16_t quantity, std::int16_t unitSet, DBDataSet& ds) {
  if (unitSet < 1 || unitSet > 3) return 0.0f;
  for (const BlockFactors& f : kEngineBlockFactors)
    if (f.quantity == quantity) return f.factor[unitSet - 1];
  return ds.UnitsConversion().Factor(unitSet, quantity);
}

std::int16_t fn_iConversionQuantity(const NewItemType& d, ItemDataTypes& table, std::int16_t row,
                                    DBDataSet& ds) {
  if (ds.ProgramName() != "KELD") return d.iUnits;
  const int record = d.iInpRecNum, item = d.iItemNumber;
  // The parameters of 242 take the unit kind the fouling option 240.1 gives
  // them: 4 a velocity, 6 none, 7 a thickness, any other a temperature.
  if (record == 242 && item % 2 == 0) {
    switch (integerOf(rowNumber(table, row, 240, 1))) {
    case 4: return kVelocityQuantity;
    case 6: return kNoQuantity;
    case 7: return kLengthQuantity;
    default: return kTemperatureQuantity;
    }
  }
  // The fin performance points of 254, 255, 259 and 260 are converted only
  // where the fin's format code (250.3, 250.5, 258.1, 258.3; digits HPFM)
  // says they are in the unit set: a digit above 1 leaves them as given.
  int formatRecord = 0, formatItem = 0;
  switch (record) {
  case 254: formatRecord = 250, formatItem = 3; break;
  case 255: formatRecord = 250, formatItem = 5; break;
  case 259: formatRecord = 258, formatItem = 1; break;
  case 260: formatRecord = 258, formatItem = 3; break;
  default: return d.iUnits;
  }
  // As the engine takes the digits from the single it holds.
  const float g = static_cast<float>(rowNumber(table, row, formatRecord, formatItem));
  const int h = integerOf(g / 1000.0f);
  const int p = integerOf((g - 1000.0f * static_cast<float>(h)) / 100.0f);
  const int f = integerOf((g - 1000.0f * static_cast<float>(h) - 100.0f * static_cast<float>(p)) / 10.0f);
  const int digit = item == 1 || item == 4 ? f : item == 2 || item == 5 ? h : p;
  return digit > 1 ? kNoQuantity : d.iUnits;
}

namespace {

// Converts the reals of positions first to last of the table's row from one
// unit set to another.
void convertPositions(int first, int last, NewItemTypes& items, ItemDataTypes& table,
                      std::int16_t row, std::int16_t oldUnits, std::int16_t newUnits,
                      DBDataSet& ds) {
  for (int i = first; i <= last; ++i) {
    auto d = items.Item(table.Item(0, i)->iItemIndex());
    if (d->iDataType != 2) continue;
    auto v = table.Item(row, i);
    if (!convertible(*v)) continue;
    const std::int16_t quantity = fn_iConversionQuantity(*d, table, row, ds);
    if (quantity == kNoQuantity) continue;
    const bool engineSets = oldUnits >= 1 && oldUnits <= 3 && newUnits >= 1 && newUnits <= 3;
    if (ds.ProgramName() == "KELD" && engineSets &&
        fn_fBlockUnitFactor(quantity, oldUnits, ds) > 0.0f &&
        fn_fBlockUnitFactor(quantity, newUnits, ds) > 0.0f) {
      const eItemDataSource source = v->Source();
      v->fFloatVal(engineBlockConversion(v->fFloatVal(), quantity, oldUnits, newUnits, ds));
      v->sStrVal(generalText(v->fFloatVal(), ds.DecimalSeparator()));
      v->Source(source);
      continue;
    }
    changeUnitSet(*v, quantity, oldUnits, newUnits, ds);
  }
}

}  // namespace

void sb_ConvertItemTableUnits(std::int16_t last, NewItemTypes& items, ItemDataTypes& table,
                              std::int16_t row, std::int16_t oldUnits, std::int16_t newUnits,
                              DBDataSet& ds) {
  convertPositions(0, last, items, table, row, oldUnits, newUnits, ds);
}

void sb_ConvertDefaultValuesUnits(std::int16_t last, NewItemTypes& items, ItemDataTypes& table,
                                  std::int16_t row, std::int16_t units, DBDataSet& ds) {
  for (int i = 0; i <= last; ++i) {
    auto d = items.Item(table.Item(i)->iItemIndex());
    auto v = table.Item(row, i);
    if (v->fFloatVal() == 0.0f || d->iDataType != 2 || !convertible(*v)) continue;
    float result = v->fFloatVal();
    std::string text, name;
    sb_DoUnitsConversion(1, units, d->iUnits, v->fFloatVal(), result, text, name, ds);
    eItemDataSource source = v->Source();
    v->fFloatVal(result);
    v->sStrVal(generalText(v->fFloatVal(), ds.DecimalSeparator()));
    v->Source(source);
  }
}

void DBDataSet::ConvertUnits(std::int16_t iConvertMode, std::int16_t iUnitsIn,
                             std::int16_t iPositionInTable, float fValuein, float& fValueOut,
                             std::string& sUnitTextOut, std::string& sUnitNameOut) {
  sb_DoUnitsConversion(iConvertMode, iUnitsIn, iPositionInTable, fValuein, fValueOut, sUnitTextOut,
                       sUnitNameOut, *this);
}

void DBDataSet::convertOldStyleBlock(DataTypes& data, std::int16_t n, ItemTypes& items,
                                     std::int16_t stream, std::int16_t block, std::int16_t oldUnits,
                                     std::int16_t newUnits) {
  for (std::int16_t i = 0; i < n; ++i) {
    auto d = items.Item(i);
    if (d->iDataType != 2) continue;
    auto v = data.Item(stream, add16(mul16(n, block), i));
    if (!convertible(*v)) continue;
    changePropertyUnitSet(*v, letterPosition(*d), oldUnits, newUnits, *this);
  }
  CreateExecutionFile = true;
}

void DBDataSet::ConvertBlockUserUnits(std::int16_t n, ItemTypes& items, std::int16_t stream,
                                      std::int16_t block, std::int16_t oldUnits,
                                      std::int16_t newUnits) {
  convertOldStyleBlock(*gxtCompData(), n, items, stream, block, oldUnits, newUnits);
}

void DBDataSet::ConvertPropertyBlockUserUnits(std::int16_t n, ItemTypes& items, std::int16_t stream,
                                              std::int16_t block, std::int16_t oldUnits,
                                              std::int16_t newUnits) {
  convertOldStyleBlock(*gxtPropertyData(), n, items, stream, block, oldUnits, newUnits);
}

void DBDataSet::convertSpreadsheet(RecordTypes& records, ItemTypes& items, SingleTypes& values,
                                   std::int16_t stream, std::int16_t block, std::int16_t oldUnits,
                                   std::int16_t newUnits, bool mixture) {
  std::int32_t nRecords = records.Count();
  for (int r = 0; r < nRecords; ++r) {
    auto rec = records.Item(r);
    for (std::int16_t j = 0; j < rec->iItemCount; ++j) {
      std::int16_t index = add16(rec->iItemIndex, j);
      std::int16_t column = add16(mul16(block - 1, items.Count()), index);
      float value = values.Item(stream, column);
      if (value == 1E30f) continue;
      std::int16_t position = letterPosition(*items.Item(index));
      if (mixture && (rec->iRecNum == 322 || rec->iRecNum == 332)) {
        ItemDataType v;
        std::int16_t type = 0;
        sb_getInputValue(301, rec->iRecNum == 322 ? 15 : 12, stream, block, v, type);
        if (rec->iRecNum == 322)
          position = v.iIntVal() != 0 ? 8 : 9;
        else
          position = (v.iIntVal() != 0 && value < 0) ? 25 : 3;
      }
      if (ProgramName() == "KELD" && oldUnits >= 1 && oldUnits <= 3 && newUnits >= 1 &&
          newUnits <= 3) {
        values.Item(stream, column, propertyConversion(value, position, oldUnits, newUnits, *this));
        continue;
      }
      float base = value, result = value;
      std::string text, name;
      sb_DoUnitsConversion(0, oldUnits, position, value, base, text, name, *this);
      result = base;
      sb_DoUnitsConversion(1, newUnits, position, base, result, text, name, *this);
      values.Item(stream, column, result);
    }
  }
}

std::int32_t DBDataSet::ConvertDataBlocks(std::int16_t iRecordNumber, std::int16_t iOldUnits,
                                          std::int16_t iNewUnits) {
  auto rows = [&](ItemDataTypes& table, long lastRow) {
    std::int16_t last = to16(table.Count() - 1);
    for (long row = 0; row <= lastRow; ++row)
      sb_ConvertItemTableUnits(last, *gxtItems(), table, static_cast<std::int16_t>(row), iOldUnits,
                               iNewUnits, *this);
  };
  switch (iRecordNumber) {
  case 1:
    rows(*gxtOptionData(), 0);
    if (ProgramName() == "QORT") rows(*gxt500Data(), 0);
    break;
  case 101:
    rows(*gxtGeomData(), 70);
    if (ProgramName() == "FURN") rows(*gxt800Data(), 49);
    break;
  case 201:
    rows(*gxtProcessData(), NumberOfStreams() - 1);
    if (ProgramName() == "KELD") rows(*gxt600Data(), KELDNumberOf604Records - 1);
    break;
  case 301: {
    std::int16_t k = 0;
    for (std::int16_t s = 0; s < NumberOfStreams(); ++s)
      for (int p = 1; p <= NumberOfPressureLevels(s); ++p) {
        k = add16(k, 1);
        std::int16_t oldUnits = UnitsCurrentBlocks(k, 3);
        if (oldUnits == 5) oldUnits = 6;
        ConvertPropertyBlockUserUnits(to16(gxtPropertyItems()->Count()), *gxtPropertyItems(), s,
                                      static_cast<std::int16_t>(p - 1), oldUnits, iNewUnits);
        ItemDataType v;
        std::int16_t type = 0;
        sb_getInputValue(302, 3, s, p, v, type);
        if (v.iIntVal() == 0 || v.iIntVal() == 4 || v.iIntVal() == 5)
          convertSpreadsheet(*gxtMixtureSprdShtRecords(), *gxtMixtureSprdShtItems(),
                             *gfMixtureSprdShtData(), s, p, oldUnits, iNewUnits, true);
      }
    break;
  }
  case 401:
    for (std::int16_t s = 0; s < NumberOfStreams(); ++s)
      for (int c = 1; c <= NumberOfDefinedComponents; ++c) {
        ConvertBlockUserUnits(to16(gxtCompItems()->Count()), *gxtCompItems(), s,
                              static_cast<std::int16_t>(c - 1), iOldUnits, iNewUnits);
        ItemDataType v;
        std::int16_t type = 0;
        sb_getInputValue(401, 5, s, c, v, type);
        if (std::nearbyint(readLeadingNumber(v.sStrVal())) == 1.0)
          convertSpreadsheet(*gxtCompSprdShtRecords(), *gxtCompSprdShtItems(), *gfCompSprdShtData(),
                             s, c, iOldUnits, iNewUnits, false);
      }
    break;
  case 701: rows(*gxt700Data(), NumberOfFins - 1); break;
  default: break;
  }
  return 0;
}

std::optional<std::string> fn_sUnitSetChangeRefusal(DBDataSet& ds) {
  if (!ds.NeedPPP()) return std::nullopt;
  long levels = 0;
  for (std::int16_t s = 0; s < ds.NumberOfStreams() && s < 16; ++s)
    levels += ds.NumberOfPressureLevels(s);
  if (levels <= ds.UBound_UnitsCurrentBlocks()) return std::nullopt;
  return "The unit set cannot be changed: the case has " + std::to_string(levels) +
         " pressure levels over its streams, and at most " +
         std::to_string(ds.UBound_UnitsCurrentBlocks()) + " can be converted.";
}

namespace {

// The values a unit-set change may alter, copied before it starts, so that a
// failure part-way puts every one of them back as it was.
class UnitSetChangeCopy {
 public:
  // Every cell of a record block's value table, repetitions included.
  void table(ItemDataTypes& t) {
    if (t.Count() == 0) return;
    const std::int16_t last = to16(t.Count() - 1);
    const std::int16_t rows = t.hasGrid() ? t.gridWidth() : 0;
    for (std::int16_t r = 0; r <= rows; ++r)
      for (std::int16_t p = 0; p <= last; ++p) cell(t.Item(r, p));
  }
  void cell(ItemDataTypePtr c) { saved_.emplace_back(std::move(c)); }
  void sheet(const std::shared_ptr<SingleTypes>& t) { sheets_.emplace_back(t, *t); }
  // Each value back to the copy: number, text and source alike (a watched
  // value tells its watchers that it changed back).
  void restore() {
    for (Saved& s : saved_) s.cell->CopyItem(s.value);
    for (auto& [t, copy] : sheets_) *t = copy;
  }

 private:
  struct Saved {
    explicit Saved(ItemDataTypePtr c) : cell(std::move(c)) { value.CopyItem(*cell); }
    ItemDataTypePtr cell;
    ItemDataType value;
  };
  std::deque<Saved> saved_;
  std::vector<std::pair<std::shared_ptr<SingleTypes>, SingleTypes>> sheets_;
};

// Reads every cell of one block of a property sheet that its conversion
// converts (the column the conversion forms, the units letter of its item):
// an address outside the sheet or a 16-bit overflow is raised here.
void checkSheetBlock(RecordTypes& records, ItemTypes& items, const SingleTypes& values,
                     std::int16_t stream, std::int16_t block) {
  for (std::int32_t r = 0; r < records.Count(); ++r) {
    auto rec = records.Item(r);
    for (std::int16_t j = 0; j < rec->iItemCount; ++j) {
      const std::int16_t index = add16(rec->iItemIndex, j);
      const std::int16_t column = add16(mul16(block - 1, items.Count()), index);
      if (values.Item(stream, column) != 1E30f) letterPosition(*items.Item(index));
    }
  }
}

// Copies the values of the stream data sets and components that the change
// converts or names, and checks the cells of their property sheets: every
// address the change uses is taken here, before anything changes.
void copyPropertyData(DBDataSet& ds, UnitSetChangeCopy& copy) {
  ItemTypes& streamItems = *ds.gxtPropertyItems();
  const std::int16_t nStream = to16(streamItems.Count());
  for (std::int16_t s = 0; s < ds.NumberOfStreams(); ++s)
    for (std::int16_t p = 1; p <= ds.NumberOfPressureLevels(s); ++p) {
      for (std::int16_t i = 0; i < nStream; ++i)
        copy.cell(ds.gxtPropertyData()->Item(s, add16(mul16(nStream, p - 1), i)));
      ItemDataType v;
      std::int16_t type = 0;
      ds.sb_getInputValue(302, 3, s, p, v, type);
      if (v.iIntVal() == 0 || v.iIntVal() == 4 || v.iIntVal() == 5)
        checkSheetBlock(*ds.gxtMixtureSprdShtRecords(), *ds.gxtMixtureSprdShtItems(),
                        *ds.gfMixtureSprdShtData(), s, p);
    }
  ItemTypes& componentItems = *ds.gxtCompItems();
  const std::int16_t nComponent = to16(componentItems.Count());
  const std::int16_t streams = std::max<std::int16_t>(ds.NumberOfStreams(), 1);
  for (std::int16_t c = 1; c <= ds.NumberOfDefinedComponents; ++c) {
    for (std::int16_t s = 0; s < streams; ++s)
      for (std::int16_t i = 0; i < nComponent; ++i)
        copy.cell(ds.gxtCompData()->Item(s, add16(mul16(nComponent, c - 1), i)));
    ItemDataType v;
    std::int16_t type = 0;
    ds.sb_getInputValue(401, 5, 0, c, v, type);
    if (std::nearbyint(readLeadingNumber(v.sStrVal())) == 1.0)
      checkSheetBlock(*ds.gxtCompSprdShtRecords(), *ds.gxtCompSprdShtItems(),
                      *ds.gfCompSprdShtData(), 0, c);
  }
}

}  // namespace

void DBDataSet::ChangeUnitSet(std::int16_t newUnits) {
  if (newUnits < 1 || newUnits > 3)
    raise(ErrorKind::InvalidArgument, "unit set " + std::to_string(newUnits) + " is not 1 to 3");
  if (const std::optional<std::string> refusal = fn_sUnitSetChangeRefusal(*this))
    raise(ErrorKind::OutOfRange, *refusal);
  // Every value the change may alter is copied first; taking the copy also
  // checks each address it will use, so a case it cannot change is refused
  // with nothing changed.
  UnitSetChangeCopy copy;
  for (ItemDataTypes* t : {static_cast<ItemDataTypes*>(gxtOptionData().get()),
                           static_cast<ItemDataTypes*>(gxtGeomData().get()),
                           static_cast<ItemDataTypes*>(gxtProcessData().get()),
                           static_cast<ItemDataTypes*>(gxt500Data().get()),
                           static_cast<ItemDataTypes*>(gxt600Data().get()),
                           static_cast<ItemDataTypes*>(gxt700Data().get()),
                           static_cast<ItemDataTypes*>(gxt800Data().get())})
    copy.table(*t);
  if (NeedPPP()) {
    copyPropertyData(*this, copy);
    copy.sheet(gfMixtureSprdShtData());
    copy.sheet(gfCompSprdShtData());
  }
  const auto units = unitsCurrentBlocks_;
  const std::int32_t thermoUnits = ThermoUnitsSet;
  const bool executionFile = CreateExecutionFile;
  try {
    convertUnitSet(newUnits);
  } catch (...) {
    copy.restore();
    unitsCurrentBlocks_ = units;
    ThermoUnitsSet = thermoUnits;
    CreateExecutionFile = executionFile;
    throw;
  }
}

void DBDataSet::convertUnitSet(std::int16_t newUnits) {
  static const char* const kLetters[] = {"", "S", "B", "M"};
  // Converts rows first to last of a table held in the block's unit set and
  // names the new set in the key line's units item of each row.
  auto change = [&](ItemDataTypes& table, std::int16_t block, std::int16_t keyRecord, long first,
                    long last, bool unitsPerRow) {
    if (table.Count() == 0) return;
    const std::int16_t lastPosition = to16(table.Count() - 1);
    // The key line's units item where the value get and put find it.
    const std::int16_t keyPosition = table.RecordIndex(keyRecord, 2, this);
    const std::int16_t blockUnits = UnitsCurrentBlocks(0, block);
    for (long row = first; row <= last; ++row) {
      const auto r = static_cast<std::int16_t>(row);
      if (r > 0 && (!table.hasGrid() || r > table.gridWidth())) break;
      const std::int16_t old = unitsPerRow ? UnitsCurrentBlocks(r, block) : blockUnits;
      if (old >= 1 && old <= 3 && old != newUnits)
        sb_ConvertItemTableUnits(lastPosition, *gxtItems(), table, r, old, newUnits, *this);
      if (keyPosition >= 0) {
        auto key = table.Item(r, keyPosition);
        const eItemDataSource source = key->Source();
        key->sStrVal(kLetters[newUnits]);
        key->iIntVal(static_cast<std::int16_t>(newUnits - 1));
        key->Source(source);
      }
    }
    for (long row = first; row <= (unitsPerRow ? last : 70); ++row)
      UnitsCurrentBlocks(static_cast<std::int16_t>(row), block, newUnits);
    if (onUnitSetBlockChanged) onUnitSetBlockChanged(*this, block);
  };
  change(*gxtOptionData(), 0, 1, 0, 0, false);
  // The 500 block of a QORT case, the heater block of a FURN case: each in
  // the set of its own entry, named on its own key line.
  if (ProgramName() == "QORT") change(*gxt500Data(), 5, 501, 0, 0, false);
  change(*gxtGeomData(), 1, 101, 0, 70, false);
  if (ProgramName() == "FURN") change(*gxt800Data(), 8, 801, 0, 49, false);
  ItemStdDataTypes& process = *gxtProcessData();
  std::int32_t p250 = 0;
  while (p250 < process.Count() &&
         process.Item(0, static_cast<std::int16_t>(p250))->iInpRecNum() < 250)
    ++p250;
  if (ProgramName() == "KELD" && NumberOfStreams() >= 2 && p250 < process.Count()) {
    // The X side's records from 250 on are held at the tube side's value
    // set but are in the X side's units, which the engine converts them by:
    // they change with the X side.
    const std::int16_t xSide = UnitsCurrentBlocks(1, 2);
    if (xSide >= 1 && xSide <= 3 && xSide != newUnits)
      convertPositions(p250, process.Count() - 1, *gxtItems(), process, 0, xSide, newUnits, *this);
    const std::int16_t tubeSide = UnitsCurrentBlocks(0, 2);
    if (tubeSide >= 1 && tubeSide <= 3 && tubeSide != newUnits)
      convertPositions(0, p250 - 1, *gxtItems(), process, 0, tubeSide, newUnits, *this);
    // Only the key line's units item changes on row 0 now.
    UnitsCurrentBlocks(0, 2, newUnits);
  }
  change(process, 2, 201, 0, NumberOfStreams() - 1, true);
  if (ProgramName() == "KELD")
    change(*gxt600Data(), 6, 601, 0,
           std::max<long>(0, std::max(KELDNumberOf603Records, KELDNumberOf604Records) - 1), false);
  if (NeedPPP()) changePropertyUnitSets(newUnits);
  // The fin blocks of the other programs are converted fin by fin; KELD's
  // performance curves are taken as given in any set.
  if (ProgramName() != "KELD")
    change(*gxt700Data(), 7, 701, 0, std::max<long>(0, NumberOfFins - 1), true);
  ThermoUnitsSet = fn_iUnitsSetCode(static_cast<std::int16_t>(UnitsCurrentBlocks(0, 2) - 1));
  CreateExecutionFile = true;
}

namespace {

// The unit set a units item names (S, B, M), 0 for any other text.
std::int16_t unitSetOfLetter(const ItemDataType& v) {
  const std::string t = trimBlanks(v.sStrVal());
  return t == "S" ? 1 : t == "B" ? 2 : t == "M" ? 3 : 0;
}

// Names the unit set in a units item, keeping where its value came from.
void nameUnitSet(ItemDataType& v, std::int16_t units) {
  static const char* const kLetters[] = {"", "S", "B", "M"};
  const eItemDataSource source = v.Source();
  v.sStrVal(kLetters[units]);
  v.iIntVal(static_cast<std::int16_t>(units - 1));
  v.Source(source);
}

// The position of the item labelled "Units" among the definitions, -1 when
// there is none.
std::int16_t unitsPosition(ItemTypes& items) {
  for (std::int32_t k = 0; k < items.Count(); ++k)
    if (trimBlanks(items.Item(static_cast<std::int16_t>(k))->sLabel) == "Units")
      return static_cast<std::int16_t>(k);
  return -1;
}

}  // namespace

void DBDataSet::changePropertyUnitSets(std::int16_t newUnits) {
  // Each stream data set and each component holds its data in the set its
  // 301 or 401 line names (the engine reads each in its own set); one in SI,
  // British or metric units is converted and named in the new set, one in a
  // set of absolute temperatures is left as it is.
  ItemTypes& streamItems = *gxtPropertyItems();
  const std::int16_t nStream = to16(streamItems.Count());
  const std::int16_t streamUnits = unitsPosition(streamItems);
  std::int16_t k = 0;
  for (std::int16_t s = 0; s < NumberOfStreams(); ++s)
    for (std::int16_t p = 1; p <= NumberOfPressureLevels(s); ++p) {
      k = add16(k, 1);
      if (streamUnits < 0) continue;
      ItemDataType& units = *gxtPropertyData()->Item(s, add16(mul16(nStream, p - 1), streamUnits));
      const std::int16_t old = unitSetOfLetter(units);
      if (old == 0) continue;
      if (old != newUnits) {
        ConvertPropertyBlockUserUnits(nStream, streamItems, s, static_cast<std::int16_t>(p - 1),
                                      old, newUnits);
        ItemDataType v;
        std::int16_t type = 0;
        sb_getInputValue(302, 3, s, p, v, type);
        if (v.iIntVal() == 0 || v.iIntVal() == 4 || v.iIntVal() == 5)
          convertSpreadsheet(*gxtMixtureSprdShtRecords(), *gxtMixtureSprdShtItems(),
                             *gfMixtureSprdShtData(), s, p, old, newUnits, true);
      }
      nameUnitSet(units, newUnits);
      UnitsCurrentBlocks(k, 3, newUnits);
      if (onUnitSetBlockChanged) onUnitSetBlockChanged(*this, 3);
    }
  ItemTypes& componentItems = *gxtCompItems();
  const std::int16_t nComponent = to16(componentItems.Count());
  const std::int16_t componentUnits = unitsPosition(componentItems);
  if (componentUnits < 0) return;
  for (std::int16_t c = 1; c <= NumberOfDefinedComponents; ++c) {
    ItemDataType& units = *gxtCompData()->Item(0, add16(mul16(nComponent, c - 1), componentUnits));
    const std::int16_t old = unitSetOfLetter(units);
    if (old == 0) continue;
    if (old != newUnits) {
      for (std::int16_t s = 0; s < NumberOfStreams(); ++s)
        ConvertBlockUserUnits(nComponent, componentItems, s, static_cast<std::int16_t>(c - 1), old,
                              newUnits);
      ItemDataType v;
      std::int16_t type = 0;
      sb_getInputValue(401, 5, 0, c, v, type);
      if (std::nearbyint(readLeadingNumber(v.sStrVal())) == 1.0)
        convertSpreadsheet(*gxtCompSprdShtRecords(), *gxtCompSprdShtItems(), *gfCompSprdShtData(),
                           0, c, old, newUnits, false);
    }
    // The component's 401 line names the set at every stream index.
    for (std::int16_t s = 0; s < std::max<std::int16_t>(NumberOfStreams(), 1); ++s)
      nameUnitSet(*gxtCompData()->Item(s, add16(mul16(nComponent, c - 1), componentUnits)),
                  newUnits);
    if (onUnitSetBlockChanged) onUnitSetBlockChanged(*this, 4);
  }
}

std::int16_t DBDataSet::UnitsCurrentBlocks(std::int16_t i, std::int16_t j) const {
  if (i < 0 || i > 70 || j < 0 || j > 8)
    raise(ErrorKind::OutOfRange,
          "UnitsCurrentBlocks(" + std::to_string(i) + ", " + std::to_string(j) + ") out of range");
  return unitsCurrentBlocks_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}

void DBDataSet::UnitsCurrentBlocks(std::int16_t i, std::int16_t j, std::int16_t code) {
  if (i < 0 || i > 70 || j < 0 || j > 8)
    raise(ErrorKind::OutOfRange,
          "UnitsCurrentBlocks(" + std::to_string(i) + ", " + std::to_string(j) + ") out of range");
  unitsCurrentBlocks_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = code;
  if (j == 3) ThermoUnitsSet = fn_iUnitsSetCode(static_cast<std::int16_t>(code - 1));
}

}  // namespace keld::datamodel
