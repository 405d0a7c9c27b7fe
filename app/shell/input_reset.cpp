#include "app/shell/input_reset.h"

#include <algorithm>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/lookup/enumerations.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/shell/databanks.h"
#include "app/shell/program_settings.h"
#include "app/shell/shell_state.h"
#include "app/shell/special_code.h"
#include "app/streaminput/component_count_check.h"
#include "app/util/case_shape.h"
#include "app/util/main_window_services.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"
#include "platform/ini.h"

namespace keld::app {

std::string gsDefaultUnits = "S";
std::int16_t giLinkUnits = 0;
bool gbMultiCaseDeck = false;

namespace {

using datamodel::add16;
using datamodel::ItemDataType;
using datamodel::ItemDataTypes;
using datamodel::mul16;
using datamodel::trimBlanks;

constexpr float kNoValue = 1e30f;  // a property-table cell without a value
constexpr std::int16_t kLastStream = 14;
constexpr std::int16_t kLastGeometryPosition = 26;
constexpr std::int16_t kLastUnitsPosition = 70;  // giUnitsCurrentBlocks' positions
constexpr std::int16_t kLastUnitsBlock = 8;

// The default rule is the data model's; a real's default text takes the
// user's decimal separator, as every real the program writes, and stays a
// default (not given).
void localDecimal(ItemDataType& value, std::int16_t dataType) {
  if (dataType != 2 || gsDecimalSep == ".") return;
  std::string text = value.sStrVal();
  sb_ToLocalDecimal(text);
  const datamodel::eItemDataSource source = value.Source();
  value.sStrVal(text);
  value.Source(source);
}

// The definition of the base value at item position iItem.
std::shared_ptr<datamodel::NewItemType> definitionOf(ItemDataTypes& block, std::int16_t iItem,
                                                     datamodel::DBDataSet& ds) {
  return ds.gxtItems()->Item(block.Item(0, iItem)->iItemIndex());
}

void setItemDefault(ItemDataTypes& block, std::int16_t iItem, ItemDataType& value,
                    datamodel::DBDataSet& ds) {
  datamodel::sb_SetItemToDefault(block, iItem, value, ds);
  localDecimal(value, definitionOf(block, iItem, ds)->iDataType);
}

// Records the unit set of a block position; positions and blocks outside the
// table are not supported by the databank and are not recorded.
void recordUnits(long position, long block, long code) {
  if (position < 0 || position > kLastUnitsPosition || block < 0 || block > kLastUnitsBlock) return;
  giUnitsCurrentBlocks[static_cast<std::size_t>(position)][static_cast<std::size_t>(block)] =
      datamodel::to16(code, "unit-set code");
}

void setBlockDefaults(ItemDataTypes& block, std::int16_t iIndex, std::int16_t iItem,
                      datamodel::DBDataSet& ds) {
  ItemDataType& value = *block.Item(iIndex, iItem);
  datamodel::sb_SetItemToDefault(block, iItem, value, ds);
  const auto def = definitionOf(block, iItem, ds);
  localDecimal(value, def->iDataType);
  if (def->iDataType == 3 && datamodel::trimmedBlanks(def->sLabel) == "Units")
    recordUnits(iIndex, def->iInpRecNum / 100, value.iIntVal() + 1L);
}

void setPropertyItemDefault(ItemDataType& value, datamodel::ItemTypes& items, std::int16_t i) {
  datamodel::sb_SetPropertyItemToDefault(value, items, i);
  localDecimal(value, items.Item(i)->iDataType);
}

std::int16_t itemCount(const datamodel::ItemTypes& items) { return fn_iLoadedCount(items); }

// A key of the user INI file; a key that cannot be read counts as absent.
std::string userSetting(const std::string& key) {
  try {
    return platform::getProfileString(gsUserINI, "General", key, "");
  } catch (...) {
    return "";
  }
}

// The default-units value V and whether the user's preference is in force.
struct DefaultUnitsValue {
  ItemDataType value;
  bool inForce = false;
  std::int16_t code() const { return add16(value.iIntVal(), 1); }
  void put(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t step) const {
    std::int16_t inputType = 3;
    sb_PutInputValue(record, item, index, step, value, inputType);
  }
};

DefaultUnitsValue readDefaultUnits() {
  DefaultUnitsValue units;
  gsDefaultUnits = "S";
  if (!gsDefaultFile.empty()) return units;
  const std::string text = trimBlanks(userSetting("DefaultUnits"));
  if (text.empty()) return units;
  gsDefaultUnits = text;
  units.inForce = true;
  const std::int16_t u = fn_sNormaliseFieldValue(101, 2, text);
  units.value.iIntVal(u);
  units.value.sStrVal(datamodel::signedNumberText(u));
  return units;
}

// Converts positions 0 to lastPosition of the block from internal units into
// the unit set recorded for each position of its group, or into that of
// position 0 for all of them.
void convertPositions(ItemDataTypes& table, std::int16_t last, std::int16_t lastPosition,
                      std::size_t group, bool unitsOfPosition0) {
  for (std::int16_t p = 0; p <= lastPosition; ++p)
    sb_ConvertItemToUnits(
        last, *fn_objItems(), table, p,
        giUnitsCurrentBlocks[unitsOfPosition0 ? 0 : static_cast<std::size_t>(p)][group]);
}

void fill(datamodel::SingleTypes& table, long lastRow) {
  if (lastRow >= 0) table.Fill(kLastStream, datamodel::to16(lastRow, "property table rows"), kNoValue);
}

}  // namespace

void sb_SetItemDefault(ItemDataTypes& block, std::int16_t iItem, ItemDataType& value) {
  setItemDefault(block, iItem, value, gobjDataSet().syncContext());
}

void sb_SetPropertyItemDefault(ItemDataType& value, datamodel::ItemTypes& itemTypes,
                               std::int16_t iItem) {
  setPropertyItemDefault(value, itemTypes, iItem);
}

void sb_SetBlockDefaults(ItemDataTypes& block, std::int16_t iIndex, std::int16_t iItem) {
  setBlockDefaults(block, iIndex, iItem, gobjDataSet().syncContext());
}

void sb_SetPropertyDefaults(std::int16_t iStream, std::int16_t iSet) {
  datamodel::ItemTypes& items = *gxtProperty.items;
  const std::int16_t n = itemCount(items);
  for (std::int16_t k = 0; k < n; ++k)
    setPropertyItemDefault(*gxtProperty.data->Item(iStream, add16(mul16(iSet, n), k)), items, k);
}

void sb_ResetInputData() {
  gbInputFatal = false;
  MainWindowServices& window = MainForm();
  window.StatusCaption("Resetting Memory");
  datamodel::DBDataSet& ds = gobjDataSet().syncContext();

  // Start block; its mode item gives the calculation modes.
  ItemDataTypes& start = *fn_objStartData();
  const bool furn = gsProgramName == "FURN";
  for (std::int16_t i = 0; i <= fn_iStartDataMax(); ++i) {
    setBlockDefaults(start, 0, i, ds);
    const auto def = definitionOf(start, i, ds);
    const std::string label = trimBlanks(def->sLabel);
    if (furn ? label != "Heater Configuration" : label != "Calculation Mode") continue;
    giCalcMode = add16(start.Item(0, i)->iIntVal(), 1);
    // The tables hold eight modes.
    giNumCalcModes = std::clamp<std::int16_t>(def->iEnumCount, 0, 8);
    giCalcModeMasks[0] = 1;
    for (std::int16_t m = 1; m <= giNumCalcModes; ++m) {
      const auto at = static_cast<std::size_t>(m - 1);
      if (m > 1) giCalcModeMasks[at] = static_cast<std::int16_t>(2 * giCalcModeMasks[at - 1]);
      const auto entry = fn_objEnums()->Item(add16(def->iEnumIndex, m - 1));
      gsCalcModeCodes[at] = trimBlanks(entry->sStoredVal);
      gsCalcModeNames[at] = trimBlanks(entry->sDisplayVal);
    }
    window.ModeCaption(giCalcMode >= 1 && giCalcMode <= 8
                           ? gsCalcModeNames[static_cast<std::size_t>(giCalcMode - 1)]
                           : std::string());
  }
  for (std::int16_t s = 0; s <= kLastStream; ++s)
    giPressureLevelCounts[static_cast<std::size_t>(s)] = 1;

  ItemDataTypes& options = *fn_objOptionData();
  for (std::int16_t i = 0; i <= fn_iOptionDataMax(); ++i)
    setBlockDefaults(options, 0, i, ds);
  ItemDataTypes& geometry = *fn_objGeomData();
  for (std::int16_t i = 0; i <= fn_iGeomDataMax(); ++i)
    for (std::int16_t p = 0; p <= kLastGeometryPosition; ++p)
      setBlockDefaults(geometry, p, i, ds);

  // The user's default unit set, unless a default case is named.
  const DefaultUnitsValue units = readDefaultUnits();
  if (units.inForce) {
    units.put(101, 2, 0, 0);
    for (std::int16_t p = 0; p <= kLastGeometryPosition; ++p)
      recordUnits(p, 1, units.code());
    if (gsProgramName == "WESK")
      for (std::int16_t record : {111, 121, 131})
        units.put(record, 2, 0, 0);
  }
  convertPositions(geometry, fn_iGeomDataMax(), kLastGeometryPosition, 1, true);

  // Process block; record 202 item 1 of position p numbers the stream p + 1.
  ItemDataTypes& process = *fn_objProcessData();
  for (std::int16_t i = 0; i <= fn_iProcessDataMax(); ++i) {
    const auto def = definitionOf(process, i, ds);
    const bool streamNumber = def->iInpRecNum == 202 && def->iItemNumber == 1;
    for (std::int16_t p = 0; p <= kLastStream; ++p) {
      setBlockDefaults(process, p, i, ds);
      if (!streamNumber) continue;
      ItemDataType& v = *process.Item(p, i);
      v.iIntVal(static_cast<std::int16_t>(p + 1));
      v.sStrVal(datamodel::signedNumberText(p + 1));
    }
  }
  if (units.inForce) {
    for (std::int16_t p = 0; p <= kLastStream; ++p) {
      units.put(201, 2, p, 0);
      recordUnits(p, 2, units.code());
    }
    units.put(1, 2, 0, 0);
    recordUnits(0, 0, units.code());
  }
  convertPositions(process, fn_iProcessDataMax(), kLastStream, 2, false);

  // The stream and component property values.
  gbNeedPPP = gbHasPropertyBlocks;
  if (gbHasPropertyBlocks) {
    for (std::int16_t s = 0; s <= kLastStream; ++s)
      for (std::int16_t k = 0; k <= 9; ++k)
        sb_SetPropertyDefaults(s, k);
    if (units.inForce)
      for (std::int16_t s = 0; s <= kLastStream; ++s)
        units.put(301, 9, s, 1);
    for (std::int16_t p = 0; p <= kLastUnitsPosition; ++p)
      recordUnits(p, 3, units.code());
    window.SysUnitSystemUnitSet(fn_iUnitSetFromIndex(units.value.iIntVal()));
    datamodel::ItemTypes& compItems = *gxtComp.items;
    const std::int16_t n = itemCount(compItems);
    for (std::int16_t c = 0; c < kMaxComponents; ++c)
      for (std::int16_t k = 0; k < n; ++k)
        for (std::int16_t s = 0; s <= kLastStream; ++s)
          setPropertyItemDefault(*gxtComp.data->Item(s, add16(mul16(c, n), k)), compItems, k);
    // The component unit rows take the new case's unit set also without a
    // preference, as the stream rows do, so none keeps the last case's set.
    for (std::int16_t s = 0; s <= kLastStream; ++s) {
      if (units.inForce) units.put(401, 8, s, 1);
      recordUnits(s, 4, units.code());
    }
  }

  // The 500, 600, 700 and 800 blocks, when the databank has them; the 800
  // block's units value is stored once, for all its positions. The 500 and
  // 600 blocks are reset at every position they hold: the 603 and 604 lines
  // of a case fill positions from 0 on, which a new case must not keep.
  struct Block {
    ItemDataTypes* table;
    std::int16_t record, block, lastPosition;
  };
  auto held = [](const ItemDataTypes& table) {
    return table.hasGrid() ? table.gridWidth() : std::int16_t{0};
  };
  const Block blocks[] = {{fn_obj500Data().get(), 501, 5, held(*fn_obj500Data())},
                          {fn_obj600Data().get(), 601, 6, held(*fn_obj600Data())},
                          {fn_obj700Data().get(), 701, 7, 19},
                          {fn_obj800Data().get(), 801, 8, 49}};
  for (const Block& b : blocks) {
    const std::int16_t last = datamodel::to16(b.table->Count() - 1LL, "highest index");
    if (last < 0) continue;
    for (std::int16_t i = 0; i <= last; ++i)
      for (std::int16_t p = 0; p <= b.lastPosition; ++p)
        setBlockDefaults(*b.table, p, i, ds);
    if (units.inForce) {
      for (std::int16_t p = 0; p <= b.lastPosition; ++p) {
        if (b.record != 801 || p == 0) units.put(b.record, 2, p, 0);
        recordUnits(p, b.block, units.code());
      }
    }
    convertPositions(*b.table, last, b.lastPosition, static_cast<std::size_t>(b.block), false);
  }

  // The single-precision property tables hold no values.
  fill(*gxtCompSprdSht.data, 20L * itemCount(*gxtCompSprdSht.items) - 1);
  fill(*gxtMixtureSprdSht.data, 10L * itemCount(*gxtMixtureSprdSht.items) - 1);
  fill(*gxtPhaseComponent.data, fn_iPhaseComponentLastRow());
  fill(*gxtPhaseComposition.data, 10L * itemCount(*gxtPhaseComposition.items));

  // The shape of the case the reader and the windows keep: gvComponentLines
  // and the 402 lines of each component among it.
  sb_ClearCaseShape();
  giCompStreamRows.fill(0);
  gbPropertyDataChanged = false;
  SetInputChanged(false);
  gbCaseModified = false;
  gbMultiCaseDeck = false;
  giCompFlags.fill(0);
  giStreamCount = 0;
  giComponentCount = 0;
  // The copies of the governing values follow the new case's defaults.
  if (auto& copies = specialEditServices().takeCaseCopies) copies();

  const std::string link = userSetting("LinkUnits");
  const std::int32_t linkValue = link.empty() ? 0 : fn_lIntegerValue(link);
  giLinkUnits =
      linkValue >= -32768 && linkValue <= 32767 ? static_cast<std::int16_t>(linkValue) : 0;
  window.StatusCaption("");
}

void resetInputResetState() {
  gsDefaultUnits = "S";
  giLinkUnits = 0;
  gbMultiCaseDeck = false;
}

}  // namespace keld::app
