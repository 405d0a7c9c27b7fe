/*
 * Finds where each component value lives in the shared input tables and reads or writes it there.
 * Item positions come from matching the labels of the first gxtComp record and are cached until
 * the items table is replaced; callers pass those positions to inputValue, putValue and
 * storedCompValue. Property-table points take a second path: a record number gives an entry, and
 * entry, point and component give one slot in gxtCompSprdSht. Component, stream and composition
 * positions count from 1, while component items, rows and points count from 0.
 */
#include "app/compinput/component_bank.h"

#include <algorithm>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/shell/databanks.h"
#include "app/streaminput/component_count_check.h"
#include "app/streaminput/header_panel.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"

namespace keld::app {

namespace {

CompItems& cachedItems() {
  static CompItems items;
  return items;
}
bool& cachedValid() {
  static bool valid = false;
  return valid;
}
// The items table the cached positions were read from. A reloaded databank can bring a new table,
// and comparing the addresses then shows that the positions are stale.
const void* cachedTable = nullptr;

CompItems findItems() {
  CompItems found;
  if (!gxtComp.records || gxtComp.records->Count() < 1) return found;
  const datamodel::RecordType record = *gxtComp.records->Item(0);
  const std::int16_t count = static_cast<std::int16_t>(
      std::min<std::int32_t>(record.iItemCount, gxtComp.items->Count() - record.iItemIndex));
  for (std::int16_t p = 0; p < count; ++p) {
    const datamodel::ItemType& d =
        *gxtComp.items->Item(static_cast<std::int16_t>(record.iItemIndex + p));
    const std::string label = datamodel::trimBlanks(d.sLabel);
    struct Named {
      const char* label;
      std::int16_t* position;
    };
    // The first item with a matching label wins, since a position is filled only while it is still
    // negative; a label that occurs twice keeps its earlier place.
    for (const Named n : {Named{"Component Keyword", &found.keyword},
                          Named{"Stream Number", &found.streamNumber},
                          Named{"Component Number in Stream", &found.positionInStream},
                          Named{"Component Name", &found.name}, Named{"Phase", &found.phase},
                          Named{"Data Source", &found.source},
                          Named{"User Databank Code", &found.code},
                          Named{"Databank Component", &found.databank},
                          Named{"Units", &found.units}, Named{"Amount in Stream", &found.amount},
                          Named{"Molecular Weight", &found.molWeight},
                          Named{"Critical Temperature", &found.critTemperature},
                          Named{"Critical Pressure", &found.critPressure},
                          Named{"Critical Density", &found.critDensity},
                          Named{"Acentric Factor", &found.acentric},
                          Named{"Diffusion Parameter", &found.diffusion},
                          Named{"Output to User Databank", &found.outputToDB}})
      if (label == n.label && *n.position < 0) *n.position = p;
    if (d.iInpRecNum == 402) found.perStreamEntry.push_back(p);
  }
  return found;
}

}  // namespace

const CompItems& compItems() {
  if (!cachedValid() || cachedTable != gxtComp.items.get()) refreshCompItems();
  return cachedItems();
}

void refreshCompItems() {
  cachedItems() = findItems();
  cachedTable = gxtComp.items.get();
  // With no record loaded the cache stays invalid, so the next compItems call searches again
  // instead of keeping a set of -1 positions.
  cachedValid() = gxtComp.records && gxtComp.records->Count() > 0;
}

std::int16_t componentNameWidth() {
  const std::int16_t p = compItems().name;
  if (p < 0) return 20;
  const datamodel::RecordType record = *gxtComp.records->Item(0);
  const std::int16_t size = gxtComp.items->Item(static_cast<std::int16_t>(record.iItemIndex + p))->iInpSize;
  return size > 0 ? size : std::int16_t{20};
}

std::int16_t compTableEntry(std::int16_t recordNumber) {
  const std::int16_t n = fn_iLoadedCount(*gxtCompSprdSht.records);
  for (std::int16_t e = 0; e < n; ++e)
    if (gxtCompSprdSht.records->Item(e)->iRecNum == recordNumber) return e;
  return -1;
}

std::int16_t compTablePoints(std::int16_t entry) {
  if (entry < 0 || entry >= fn_iLoadedCount(*gxtCompSprdSht.records)) return 0;
  return std::max<std::int16_t>(0, gxtCompSprdSht.records->Item(entry)->iItemCount);
}

std::int16_t compTableStride() { return fn_iLoadedCount(*gxtCompSprdSht.items); }

std::int16_t compTableColumns() { return giCompSprdShtRepeat; }

// Each component owns a block of compTableStride() slots. With a stride of 50, an entry starting
// at 10 and k = 3, component 3 lands on 2 * 50 + 10 + 3 = 113. A slot above 32767 is refused
// because the table is indexed with 16-bit numbers.
std::int32_t compTableSlot(std::int16_t entry, std::int16_t k, std::int16_t component) {
  if (k < 0 || k >= compTablePoints(entry) || component < 1 || component > 20) return -1;
  const std::int32_t slot = std::int32_t{component - 1} * compTableStride() +
                            gxtCompSprdSht.records->Item(entry)->iItemIndex + k;
  return slot > 32767 ? -1 : slot;
}

float compTableValue(std::int16_t entry, std::int16_t k, std::int16_t component) {
  const std::int32_t slot = compTableSlot(entry, k, component);
  if (slot < 0) return kNotGiven;
  return gxtCompSprdSht.data->Item(0, static_cast<std::int16_t>(slot));
}

// A write to a point the entry lacks is dropped without notice, the counterpart of the read, which
// gives kNotGiven there.
void compTableValue(std::int16_t entry, std::int16_t k, std::int16_t component, float value) {
  const std::int32_t slot = compTableSlot(entry, k, component);
  if (slot >= 0) gxtCompSprdSht.data->Item(0, static_cast<std::int16_t>(slot), value);
}

datamodel::ItemDataType inputValue(std::int16_t record, std::int16_t item, std::int16_t index,
                                   std::int16_t step) {
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  sb_getInputValue(record, item, index, step, v, type);
  return v;
}

void putValue(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t step,
              std::int16_t integer, float real, const std::string& text) {
  datamodel::ItemDataType v;
  v.iIntVal(integer);
  v.fFloatVal(real);
  v.sStrVal(text);
  std::int16_t type = 0;
  sb_PutInputValue(record, item, index, step, v, type);
}

// Returns a reference into the table itself, with no bounds checks here: a record must be loaded,
// item must not be negative and component must start at 1.
datamodel::ItemDataType& storedCompValue(std::int16_t item, std::int16_t row,
                                         std::int16_t component) {
  const datamodel::RecordType record = *gxtComp.records->Item(0);
  return *gxtComp.data->Item(
      row, static_cast<std::int16_t>((component - 1) * giCompItemCount + record.iItemIndex + item));
}

datamodel::ItemDataType* compositionElement(std::int16_t stream, int position) {
  if (stream < 1 || stream > 16 || position < 1 || position > 20) return nullptr;
  const auto block = fn_objProcessData();
  if (!block) return nullptr;
  // Six positions share a line: position 8 is item (8 - 1) % 6 + 1 = 2 on the second line, so 6 is
  // added to that item's index below.
  const std::int16_t i = block->RecordIndex(203, static_cast<std::int16_t>((position - 1) % 6 + 1),
                                            &gobjDataSet().syncContext());
  if (i < 0) return nullptr;
  const std::int32_t n = i + 6 * ((position - 1) / 6);
  if (n >= block->Count()) return nullptr;
  return block->Item(static_cast<std::int16_t>(stream - 1), static_cast<std::int16_t>(n)).get();
}

std::vector<std::string> compChoiceTexts(std::int16_t item) {
  return groupChoiceTexts(gxtComp, item);
}

std::int16_t streamEntries(std::int16_t component) {
  if (component < 1 || component > 20) return 0;
  return std::clamp<std::int16_t>(giCompStreamRows[component - 1], 0, 15);
}

}  // namespace keld::app
