// Unit conversion of single values, item tables, old-style blocks,
// spreadsheets, record groups and default values.

#include <cmath>

#include "datamodel/model/data_set.h"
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

}  // namespace

void sb_ConvertItemTableUnits(std::int16_t last, NewItemTypes& items, ItemDataTypes& table,
                              std::int16_t row, std::int16_t oldUnits, std::int16_t newUnits,
                              DBDataSet& ds) {
  for (int i = 0; i <= last; ++i) {
    auto d = items.Item(table.Item(0, i)->iItemIndex());
    if (d->iDataType != 2) continue;
    auto v = table.Item(row, i);
    if (!convertible(*v)) continue;
    changeUnitSet(*v, d->iUnits, oldUnits, newUnits, ds);
  }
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
    changeUnitSet(*v, letterPosition(*d), oldUnits, newUnits, *this);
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
