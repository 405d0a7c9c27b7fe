// Default data of the record blocks: every value of a new case at the default
// its definition gives, the calculation-mode table, the default units set of
// the family settings file, and the unset physical-property tables.

#include <clocale>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/record_lookup.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/reader/reader_routines.h"
#include "platform/ini.h"

namespace keld::datamodel {

namespace {

constexpr float kUnset = 1e30f;

bool hasDefaultNumberText(const std::string& sStrDef) {
  const std::string_view t = trimmedBlanks(sStrDef);
  return !t.empty() && t != "Blank";
}

// The general text of a real default: many values share a definition (its
// repetitions, streams and levels), so each text is formed once per thread
// (and decimal point of the C library's locale, which its formatting reads).
const std::string& defaultRealText(float value, char separator) {
  thread_local std::unordered_map<std::uint64_t, std::string> texts;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const char point = std::localeconv()->decimal_point[0];
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<unsigned char>(point)) << 40) |
                            (static_cast<std::uint64_t>(static_cast<unsigned char>(separator)) << 32) |
                            bits;
  auto known = texts.find(key);
  if (known == texts.end()) known = texts.emplace(key, generalText(value, separator)).first;
  return known->second;
}

// The default rule shared by new- and old-style definitions.
// `separator` is the decimal separator of a real's text: the data set's for
// the block tables, whose read texts are localised, "." for the property
// tables, whose put texts are not.
template <class Def> void applyDefault(ItemDataType& value, const Def& def, char separator = '.') {
  static const std::string kBlank(40, ' ');
  static const std::string kEmpty;
  value.sStrVal(kBlank);
  switch (def.iDataType) {
    case 0:
      value.iIntVal(def.iIntDef == 2 ? std::int16_t{0} : def.iIntDef);
      break;
    case 1:
      value.sStrVal(hasDefaultNumberText(def.sStrDef) ? integerText(def.iIntDef) : std::string());
      value.iIntVal(def.iIntDef);
      break;
    case 2:
      value.sStrVal(hasDefaultNumberText(def.sStrDef) ? defaultRealText(def.fFloatDef, separator)
                                                      : kEmpty);
      value.fFloatVal(def.fFloatDef);
      break;
    case 3:
      value.iIntVal(def.iIntDef);
      break;
    case 4:
      value.sStrVal(def.sStrDef);
      break;
    default:
      break;
  }
  // A value at its schema default is not given (idsDefault): the writer
  // leaves it to the engine's own default instead of writing it.
  value.Source(idsDefault);
}

std::int16_t positions(ItemDataTypes& table) { return to16(table.Count(), "table size"); }

// A units value as the loader puts it: the enumeration index with its text.
struct UnitsPut {
  DBDataSet& ds;
  bool given = false;
  std::int16_t index = 0;
  void put(std::int16_t record, std::int16_t item, std::int16_t indexNumber, std::int16_t step) {
    ItemDataType v;
    v.iIntVal(index);
    v.sStrVal(signedNumberText(index));
    std::int16_t inputType = 3;
    ds.sb_PutInputValue(record, item, indexNumber, step, v, inputType, idsUser, true, false,
                        false);
  }
};

void defaultBlock(ItemDataTypes& table, std::int16_t lastIndex, DBDataSet& ds) {
  const std::int16_t n = positions(table);
  for (std::int16_t p = 0; p < n; ++p)
    for (std::int16_t k = 0; k <= lastIndex; ++k) sb_SetItemDefaultWithUnits(table, k, p, ds);
}

}  // namespace

void sb_SetItemToDefault(ItemDataTypes& table, std::int16_t position, ItemDataType& value,
                         DBDataSet& dataSet) {
  const std::int16_t defIndex = table.cellAt(0, position).iItemIndex();
  applyDefault(value, dataSet.gxtItems()->itemAt(defIndex), dataSet.DecimalSeparator());
}

void sb_SetPropertyItemToDefault(ItemDataType& value, ItemTypes& items, std::int16_t position) {
  applyDefault(value, *items.Item(position));
}

void sb_SetItemDefaultWithUnits(ItemDataTypes& table, std::int16_t index, std::int16_t position,
                                DBDataSet& dataSet) {
  ItemDataType& value = table.cellAt(index, position);
  sb_SetItemToDefault(table, position, value, dataSet);
  const NewItemType& def = dataSet.gxtItems()->itemAt(value.iItemIndex());
  if (def.iDataType == 3 && trimmedBlanks(def.sLabel) == "Units") {
    const std::int16_t block = static_cast<std::int16_t>(def.iInpRecNum / 100);
    dataSet.UnitsCurrentBlocks(index, block, add16(table.cellAt(0, position).iIntVal(), 1));
  }
}

void sb_SetPropertyPointDefaults(std::int16_t stream, std::int16_t point, DBDataSet& dataSet) {
  ItemTypes& items = *dataSet.gxtPropertyItems();
  const std::int16_t n = to16(items.Count(), "item count");
  for (std::int16_t i = 0; i < n; ++i)
    sb_SetPropertyItemToDefault(*dataSet.gxtPropertyData()->Item(stream, add16(mul16(point, n), i)),
                                items, i);
}

std::string DefaultUnits(DBDataSet& dataSet) {
  std::string v = platform::getProfileString(dataSet.IniFileName(), "General", "DefaultUnits", "");
  if (v.size() > 255) v.resize(255);
  return trimBlanks(fn_sCutAtNull(v));
}

void sb_InitDefaultData(DBDataSet& ds) {
  ReaderContext& context = ds.readerContext();
  const bool furn = ds.ProgramName() == "FURN";

  // 1. Start block and the calculation-mode table.
  ItemDataTypes& start = *ds.gxtStartData();
  for (std::int16_t p = 0; p < positions(start); ++p) {
    sb_SetItemDefaultWithUnits(start, 0, p, ds);
    ItemDataTypePtr v = start.Item(0, p);
    auto def = ds.gxtItems()->Item(v->iItemIndex());
    const std::string label = trimBlanks(def->sLabel);
    if (!(furn ? label == "Heater Configuration" : label == "Calculation Mode")) continue;
    ds.CalculationMode(add16(v->iIntVal(), 1));
    // Eight modes at most are held.
    const std::int16_t modes = def->iEnumCount < 0 ? std::int16_t{0}
                               : def->iEnumCount > 8 ? std::int16_t{8}
                                                     : def->iEnumCount;
    context.giNumberOfCalcModes = modes;
    ds.CalculationModes(1, 1);
    for (std::int16_t j = 1; j <= modes; ++j) {
      if (j > 1) ds.CalculationModes(j, mul16(ds.CalculationModes(j - 1), 2));
      auto entry = ds.gxtEnums()->Item(add16(def->iEnumIndex, j - 1));
      context.gsCalcModeValues[static_cast<std::size_t>(j)] = trimBlanks(entry->sStoredVal);
      ds.CalculationModesDisplayedVal(j, trimBlanks(entry->sDisplayVal));
    }
  }
  // 2. One pressure level per stream.
  for (std::int16_t s = 0; s <= 14; ++s) ds.NumberOfPressureLevels(s, 1);
  // 3, 4. Options and geometry.
  defaultBlock(*ds.gxtOptionData(), 0, ds);
  defaultBlock(*ds.gxtGeomData(), 70, ds);

  // 5. The user's default units set.
  UnitsPut units{ds};
  const std::string defaultUnits = DefaultUnits(ds);
  if (!defaultUnits.empty()) {
    units.given = true;
    std::int16_t item = 2;
    units.index = fn_iGetEnumerationValue(101, item, defaultUnits, ds);
    units.put(101, 2, 0, 0);
    for (std::int16_t k = 0; k <= 70; ++k) ds.UnitsCurrentBlocks(k, 1, add16(units.index, 1));
    if (ds.ProgramName() == "WESK")
      for (std::int16_t r : {111, 121, 131}) units.put(r, 2, 0, 0);
  }
  const std::int16_t code = add16(units.index, 1);
  // 6. Geometry defaults into the block's units.
  for (std::int16_t k = 0; k <= 70; ++k)
    sb_ConvertDefaultValuesUnits(static_cast<std::int16_t>(positions(*ds.gxtGeomData()) - 1),
                                 *ds.gxtItems(), *ds.gxtGeomData(), k, ds.UnitsCurrentBlocks(0, 1),
                                 ds);
  // 7. Process block; record 202 item 1 of process index k is stream k + 1.
  ItemDataTypes& process = *ds.gxtProcessData();
  for (std::int16_t p = 0; p < positions(process); ++p) {
    for (std::int16_t k = 0; k <= 14; ++k) {
      sb_SetItemDefaultWithUnits(process, k, p, ds);
      ItemDataTypePtr v = process.Item(k, p);
      if (v->iInpRecNum() == 202 && v->iItemNumber() == 1) {
        v->iIntVal(static_cast<std::int16_t>(k + 1));
        v->sStrVal(signedNumberText(k + 1));
      }
    }
  }
  // 8. Process and start units.
  if (units.given) {
    for (std::int16_t k = 0; k <= 14; ++k) {
      units.put(201, 2, k, 0);
      ds.UnitsCurrentBlocks(k, 2, code);
    }
    units.put(1, 2, 0, 0);
    ds.UnitsCurrentBlocks(0, 0, code);
  }
  // 9.
  for (std::int16_t k = 0; k <= 14; ++k)
    sb_ConvertDefaultValuesUnits(static_cast<std::int16_t>(positions(process) - 1), *ds.gxtItems(),
                                 process, k, ds.UnitsCurrentBlocks(k, 2), ds);
  // 10. Physical-property headers.
  if (ds.NeedPPP()) {
    for (std::int16_t s = 0; s <= 14; ++s)
      for (std::int16_t q = 0; q <= 9; ++q) sb_SetPropertyPointDefaults(s, q, ds);
    if (units.given)
      for (std::int16_t s = 0; s <= 14; ++s) units.put(301, 9, s, 1);
    for (std::int16_t k = 0; k <= ds.UBound_UnitsCurrentBlocks(); ++k)
      ds.UnitsCurrentBlocks(k, 3, code);
    ItemTypes& compItems = *ds.gxtCompItems();
    const std::int16_t n = to16(compItems.Count(), "item count");
    for (std::int16_t c = 0; c <= 19; ++c)
      for (std::int16_t i = 0; i < n; ++i)
        for (std::int16_t s = 0; s <= 14; ++s)
          sb_SetPropertyItemToDefault(*ds.gxtCompData()->Item(s, add16(mul16(c, n), i)), compItems,
                                      i);
    if (units.given)
      for (std::int16_t s = 0; s <= 14; ++s) {
        units.put(401, 8, s, 1);
        ds.UnitsCurrentBlocks(s, 4, code);
      }
  }
  // 11 to 14. The 500, 600, 700 and 800 blocks, when the databank has them.
  struct Block {
    ItemDataTypes* table;
    std::int16_t record, block, lastIndex;
  };
  const Block blocks[] = {{ds.gxt500Data().get(), 501, 5, 0},
                          {ds.gxt600Data().get(), 601, 6, 0},
                          {ds.gxt700Data().get(), 701, 7, 19},
                          {ds.gxt800Data().get(), 801, 8, 49}};
  for (const Block& b : blocks) {
    if (b.table->Count() < 1) continue;
    defaultBlock(*b.table, b.lastIndex, ds);
    if (units.given) {
      if (b.record == 801) units.put(801, 2, 0, 0);
      for (std::int16_t k = 0; k <= b.lastIndex; ++k) {
        if (b.record != 801) units.put(b.record, 2, k, 0);
        ds.UnitsCurrentBlocks(k, b.block, code);
      }
    }
    for (std::int16_t k = 0; k <= b.lastIndex; ++k)
      sb_ConvertDefaultValuesUnits(static_cast<std::int16_t>(positions(*b.table) - 1),
                                   *ds.gxtItems(), *b.table, k, ds.UnitsCurrentBlocks(k, b.block),
                                   ds);
  }
  // 15. Unset property tables.
  if (ds.NeedPPP()) {
    auto fill = [](SingleTypes& t, int lastRow) { t.Fill(14, lastRow, kUnset); };
    fill(*ds.gfCompSprdShtData(), 20 * ds.gxtCompSprdShtItems()->Count() - 1);
    fill(*ds.gfMixtureSprdShtData(), 10 * ds.gxtMixtureSprdShtItems()->Count() - 1);
    fill(*ds.gfPhaseComponentData(), 200);
    fill(*ds.gfPhaseCompositionData(), 10 * ds.gxtPhaseCompositionItems()->Count());
    for (std::int16_t s = 0; s <= 14; ++s) ds.NumberOfComponents(s, 0);
  }
  // 16, 17. Per-case counters and the stream numbers of the headers.
  ds.CreateExecutionFile = false;
  ds.FatalErrorFound = false;
  for (std::int16_t c = 1; c <= 20; ++c) {
    ds.NumberOf402Cards(c, 1);
    ds.NumberOf402Cards(c, 0);
  }
  ds.NumberOfDefinedComponents = 0;
  if (ds.NeedPPP() && ds.NumberOfStreams() > 0) {
    for (std::int16_t s = 1; s <= ds.NumberOfStreams(); ++s) {
      for (std::int16_t record : {302, 202}) {
        ItemDataType v;
        v.iIntVal(s);
        v.sStrVal(signedNumberText(s));
        std::int16_t inputType = 0;
        ds.sb_PutInputValue(record, 1, static_cast<std::int16_t>(s - 1), record == 302 ? 1 : 0, v,
                            inputType, idsUser, true, false, false);
      }
    }
  }
}

}  // namespace keld::datamodel
