/*
 * Scans the case's streams for data an import would overwrite and rebuilds gtExistingData from it.
 * For each stream the process items are compared with their defaults, then each pressure level is
 * checked for a positive pressure, changed property items and filled table cells. The tests stop
 * at the first difference they find. Streams are counted from 0 and levels from 1, except in
 * fn_bTableDataPresent, which takes levels from 0.
 */
#include "app/import/existing_data.h"

#include <algorithm>
#include <string>

#include "app/import/psf_utils.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/lookup/record_lookup.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/shell/input_reset.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"

namespace keld::app::psf {

std::vector<ExistingStreamData> gtExistingData;

namespace {

// A record and the items of it that count as process data, both ends included.
struct ProcessRange {
  std::int16_t record, first, last;
};
constexpr ProcessRange kProcessItems[] = {{202, 2, 5}, {203, 1, 6}, {204, 1, 5}, {205, 1, 5},
                                          {206, 1, 6}, {207, 1, 6}, {210, 1, 2}, {211, 1, 3}};

bool sameValue(std::int16_t type, const datamodel::ItemDataType& a,
               const datamodel::ItemDataType& b) {
  switch (type) {
  case 0:
  case 1:
  case 3: return a.iIntVal() == b.iIntVal();
  case 2: return a.fFloatVal() == b.fFloatVal();
  case 4: return a.sStrVal() == b.sStrVal();
  // A value of an unknown type counts as equal, so it never marks a stream as changed.
  default: return true;
  }
}

bool processDataChanged(std::int16_t stream) {
  auto& block = *fn_objProcessData();
  for (const ProcessRange& range : kProcessItems)
    for (std::int16_t item = range.first; item <= range.last; ++item) {
      // An item the databank does not define holds nothing to compare.
      if (fn_iFindItemType(range.record, item) < 0) continue;
      datamodel::ItemDataType current, defaultValue;
      std::int16_t type = -1;
      // The load gives the value, its type and its position in the block; the default is then
      // looked up by that position. A negative position means there is nothing to compare.
      const std::int16_t position =
          fn_iLoadRecord(block, 0, range.record, item, stream, 0, current, type);
      if (position < 0) continue;
      sb_SetItemDefault(block, position, defaultValue);
      if (!sameValue(type, current, defaultValue)) return true;
    }
  return false;
}

// Compares one level's property items with the defaults held in their definitions. Level counts
// from 1; text is compared without its outer blanks.
bool propertyItemsChanged(std::int16_t stream, std::int16_t level) {
  auto& items = *gxtProperty.items;
  // The levels of a stream lie one after the other: with 120 items a level, item 5 of level 3 is
  // at 2 * 120 + 5 = 245.
  const long base = long{level - 1} * giPropertyItemCount;
  // Items 0, 1 and 11 are left out, so a change in them alone does not mark the level.
  for (std::int16_t m = 2; m < giPropertyItemCount; ++m) {
    if (m == 11) continue;
    const datamodel::ItemType& d = *items.Item(m);
    // The index is passed as 16 bits; the scan ends before the cast could overflow.
    if (base + m > 32767) break;
    const auto v = gxtProperty.data->Item(stream, static_cast<std::int16_t>(base + m));
    switch (d.iDataType) {
    case 0:
    case 1:
    case 3:
      if (v->iIntVal() != d.iIntDef) return true;
      break;
    case 2:
      if (v->fFloatVal() != d.fFloatDef) return true;
      break;
    case 4:
      if (datamodel::trimBlanks(v->sStrVal()) != datamodel::trimBlanks(d.sStrDef)) return true;
      break;
    default: break;
    }
  }
  return false;
}

// The pressure quantity: the units letter of record 303 item 14.
std::int16_t pressureQuantity() {
  const std::int16_t r = fn_iFindCombinedRecord(*gxtProperty.records, *gxtProperty.items,
                                                giPropertyRecordCount, 303);
  if (r < 0) return 0;
  const long position = long{gxtProperty.records->Item(r)->iItemIndex} + 14;
  if (position >= gxtProperty.items->Count()) return 0;
  const std::string units = datamodel::trimBlanks(
      gxtProperty.items->Item(static_cast<std::int16_t>(position))->sUnits);
  if (units.empty() || units[0] < 'A' || units[0] > 'Z') return 0;
  // The letter's place in the alphabet: "A" gives 1, "D" gives 4. Zero stands for no quantity
  // found.
  return static_cast<std::int16_t>(units[0] - 'A' + 1);
}

}  // namespace

bool fn_bTableDataPresent(std::int16_t firstRecord, std::int16_t lastRecord, std::int16_t stream,
                          std::int16_t levelIndex) {
  for (std::int16_t r = firstRecord; r <= lastRecord; ++r) {
    // fn_iTableRow counts levels from 1, so the 0-based index is raised by one. A negative row
    // means the record has no place in the table and is passed over.
    const std::int16_t row = fn_iTableRow(r, static_cast<std::int16_t>(levelIndex + 1));
    if (row < 0) continue;
    const std::int16_t points = fn_iTableRecordPoints(r);
    for (std::int16_t k = 0; k < points && row + k <= 32767; ++k)
      if (gxtMixtureSprdSht.data->Item(stream, static_cast<std::int16_t>(row + k)) != 1E30F)
        return true;
  }
  return false;
}

void sb_FindExistingStreamData(std::int16_t targets) {
  // At most 16 streams are scanned; a negative number gives an empty list.
  const std::int16_t n = std::clamp<std::int16_t>(targets, 0, 16);
  gtExistingData.assign(static_cast<std::size_t>(n), ExistingStreamData{});
  // The quantity comes from the item's definition, not from a stream, so one lookup serves the
  // whole scan.
  const std::int16_t q = pressureQuantity();
  for (std::int16_t i = 0; i < n; ++i) {
    ExistingStreamData& e = gtExistingData[static_cast<std::size_t>(i)];
    e.bHasProcessData = processDataChanged(i);
    // A stream without levels keeps its process mark and an empty level list.
    const std::int16_t count =
        std::clamp<std::int16_t>(giPressureLevelCounts[static_cast<std::size_t>(i)], 0, 10);
    if (count == 0) continue;
    // The pressure is held in the stream's own property units.
    const std::int16_t u = fn_iPropertyMergeUnitsSet(i);
    for (std::int16_t k = 1; k <= count; ++k) {
      ExistingLevelData level;
      level.sngPressure = 0;
      bool keep = false;
      datamodel::ItemDataType p;
      std::int16_t type = 0;
      sb_getInputValue(303, 14, i, k, p, type);
      if (p.fFloatVal() > 0) {
        keep = true;
        float si = p.fFloatVal();
        std::string label, name;
        ConvertUnits(0, u, q, p.fFloatVal(), si, label, name);
        // SI pascals to kPa: 250000 becomes 250.
        level.sngPressure = si / 1000.0F;
      }
      // The tables are searched only when the items show no change, as one finding is enough.
      if (propertyItemsChanged(i, k)) level.bHasPropertyData = true;
      if (!level.bHasPropertyData)
        level.bHasPropertyData = fn_bTableDataPresent(311, 316, i, static_cast<std::int16_t>(k - 1)) ||
                                 fn_bTableDataPresent(321, 323, i, static_cast<std::int16_t>(k - 1)) ||
                                 fn_bTableDataPresent(331, 335, i, static_cast<std::int16_t>(k - 1));
      if (level.bHasPropertyData) keep = true;
      // Kept levels close up: if levels 1 and 3 are kept, level 3 becomes element 2, so an
      // element's number is not the case's level number.
      if (keep) e.levels.push_back(level);
    }
  }
}

}  // namespace keld::app::psf
