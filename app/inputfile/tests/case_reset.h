#pragma once
// A case reset by hand for the reader's tests and fuzz target, until the
// shell's input reset (sb_ResetInputData) is in the build: every value of the
// blocks at its definition's default, the calculation-mode tables from the
// start block, the unit set of every block, one pressure level a stream, the
// property values at their defaults and every property-table cell unset.
// Loads the databanks first: KELDDB.DAT into the data set and PPPDB.DAT into
// the program's six groups, both from the program folder.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputfile/program_tables.h"
#include "app/shell/databanks.h"
#include "app/util/lookup/materials.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"

namespace keld::app::testing {

// Copies the two databanks into `folder`, makes it the program folder and
// loads them; false when either load failed.
inline bool loadReaderDatabanks(const std::string& folder, const std::string& bank,
                                const std::string& ppp) {
  namespace fs = std::filesystem;
  gsProgramName = "KELD";
  gsProgramFolder = folder;
  fs::copy_file(bank, programDatabankPath(), fs::copy_options::overwrite_existing);
  fs::copy_file(ppp, folder + "/PPPDB.DAT", fs::copy_options::overwrite_existing);
  sb_LoadCompiledDatabank();
  if (fn_objItems()->Count() == 0 || !sb_LocateDatabanks()) return false;
  giPropertyRecordCount = static_cast<std::int16_t>(gxtProperty.records->Count());
  giPropertyItemCount = static_cast<std::int16_t>(gxtProperty.items->Count());
  giCompRecordCount = static_cast<std::int16_t>(gxtComp.records->Count());
  giCompItemCount = static_cast<std::int16_t>(gxtComp.items->Count());
  gbNeedPPP = true;
  sb_InitUnitTables();
  // The material lists, which a read needs for the material codes it meets.
  sb_FillMaterialEnumerations();
  return true;
}

inline void resetBlock(datamodel::ItemDataTypes& block, std::int16_t lastIndex) {
  datamodel::DBDataSet& owner = gobjDataSet().syncContext();
  auto items = fn_objItems();
  for (std::int32_t p = 0; p < block.Count(); ++p)
    for (std::int16_t k = 0; k <= lastIndex; ++k) {
      const auto position = static_cast<std::int16_t>(p);
      datamodel::ItemDataTypePtr v = block.Item(k, position);
      if (k > 0 && v->iInpRecNum() != block.Item(0, position)->iInpRecNum())
        v->CopyItem(*block.Item(0, position));
      datamodel::sb_SetItemToDefault(block, position, *v, owner);
      const auto d = items->Item(v->iItemIndex());
      if (d->iDataType == 3 && datamodel::trimBlanks(d->sLabel) == "Units")
        giUnitsCurrentBlocks[static_cast<std::size_t>(k)]
                            [static_cast<std::size_t>(d->iInpRecNum / 100)] =
                                static_cast<std::int16_t>(v->iIntVal() + 1);
    }
}

inline void unsetCells(datamodel::SingleTypes& table, std::int16_t slots) {
  table.ReDimension(15, slots);
  for (std::int16_t c = 0; c <= 15; ++c)
    for (std::int16_t s = 0; s <= slots; ++s)
      table.Item(c, s, 1E30F);
}

// The blocks the reset sets, with the last repetition of each.
inline std::vector<std::pair<datamodel::ItemDataTypes*, std::int16_t>> caseBlocks() {
  return {{fn_objStartData().get(), 0}, {fn_objOptionData().get(), 0},
          {fn_objGeomData().get(), 26}, {fn_objProcessData().get(), 14},
          {fn_obj500Data().get(), 0},   {fn_obj600Data().get(), 0},
          {fn_obj700Data().get(), 19},  {fn_obj800Data().get(), 49}};
}

// Every value the reset sets, in one order: the blocks, then the property
// values and the component values of streams 1 to 15.
inline std::vector<datamodel::ItemDataTypePtr> caseValues() {
  std::vector<datamodel::ItemDataTypePtr> values;
  for (const auto& [block, lastIndex] : caseBlocks())
    for (std::int32_t p = 0; p < block->Count(); ++p)
      for (std::int16_t k = 0; k <= lastIndex; ++k)
        values.push_back(block->Item(k, static_cast<std::int16_t>(p)));
  for (std::int16_t s = 0; s <= 14; ++s) {
    for (std::int16_t k = 0; k < 10 * giPropertyItemCount; ++k)
      values.push_back(gxtProperty.data->Item(s, k));
    for (std::int16_t k = 0; k < 20 * giCompItemCount; ++k)
      values.push_back(gxtComp.data->Item(s, k));
  }
  return values;
}

// The case's shape after its values are reset: the calculation-mode tables
// from the start block, one pressure level a stream, the property units, every
// property-table cell unset, no stream and no component.
inline void resetCaseShape() {
  auto items = fn_objItems();
  auto enums = fn_objEnums();
  for (std::int32_t p = 0; p < fn_objStartData()->Count(); ++p) {
    auto v = fn_objStartData()->Item(0, static_cast<std::int16_t>(p));
    auto d = items->Item(v->iItemIndex());
    if (datamodel::trimBlanks(d->sLabel) != "Calculation Mode") continue;
    giCalcMode = static_cast<std::int16_t>(v->iIntVal() + 1);
    giNumCalcModes = std::min<std::int16_t>(d->iEnumCount, 8);
    for (std::int16_t m = 0; m < giNumCalcModes; ++m) {
      giCalcModeMasks[static_cast<std::size_t>(m)] = static_cast<std::int16_t>(1 << m);
      auto e = enums->Item(static_cast<std::int16_t>(d->iEnumIndex + m));
      gsCalcModeCodes[static_cast<std::size_t>(m)] = datamodel::trimBlanks(e->sStoredVal);
      gsCalcModeNames[static_cast<std::size_t>(m)] = datamodel::trimBlanks(e->sDisplayVal);
    }
  }
  for (std::size_t s = 0; s <= 14; ++s)
    giPressureLevelCounts[s] = 1;
  for (std::size_t p = 0; p <= 70; ++p)
    giUnitsCurrentBlocks[p][3] = 1;

  const PropertyLineTables tables = programPropertyLineTables();
  unsetCells(*gxtCompSprdSht.data, static_cast<std::int16_t>(20 * tables.component.itemCount));
  unsetCells(*gxtMixtureSprdSht.data, static_cast<std::int16_t>(10 * tables.mixture.itemCount));
  unsetCells(*gxtPhaseComponent.data, phaseComponentLastSlot(tables.phaseComponent));
  unsetCells(*gxtPhaseComposition.data,
             static_cast<std::int16_t>(10 * tables.phaseComposition.itemCount));
  giStreamCount = 0;
  giComponentCount = 0;
}

inline void resetCaseByHand() {
  for (auto& row : giUnitsCurrentBlocks)
    row.fill(1);
  for (const auto& [block, lastIndex] : caseBlocks())
    resetBlock(*block, lastIndex);

  const auto nP = giPropertyItemCount, nC = giCompItemCount;
  gxtProperty.data->ReDimension(15, static_cast<std::int16_t>(10 * nP));
  gxtComp.data->ReDimension(15, static_cast<std::int16_t>(20 * nC));
  for (std::int16_t s = 0; s <= 14; ++s) {
    for (std::int16_t k = 0; k < 10 * nP; ++k)
      datamodel::sb_SetPropertyItemToDefault(*gxtProperty.data->Item(s, k), *gxtProperty.items,
                                             static_cast<std::int16_t>(k % nP));
    for (std::int16_t k = 0; k < 20 * nC; ++k)
      datamodel::sb_SetPropertyItemToDefault(*gxtComp.data->Item(s, k), *gxtComp.items,
                                             static_cast<std::int16_t>(k % nC));
  }
  resetCaseShape();
}

}  // namespace keld::app::testing
