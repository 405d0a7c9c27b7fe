/*
 * Moves the stored numbers of one stream's pressure level from one units set to another. The
 * single items go first, then on request the mixture tables, then the critical temperatures of the
 * phase components. A table value's quantity comes from its item's units letter, with two records
 * choosing theirs by what else the level holds. Numbers are replaced in place, so a second call
 * with the same sets would convert them twice.
 */
#include "app/streaminput/stream_level_units.h"

#include "app/inputaccess/unit_conversion.h"
#include "app/streaminput/stream_data_sets.h"
#include "app/streaminput/stream_property_grid.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"

namespace keld::app {

namespace {

// False also when the databank has no item of that label, since the lookup then gives -1.
bool givenNonZero(const std::string& label, std::int16_t stream, std::int16_t level) {
  const std::int16_t item = fn_iStreamItemByLabel(label);
  return item >= 0 && streamInputValue(301, item, stream, level).fFloatVal() != 0;
}

// A value's quantity from its item's units letter (A is 1), 0 for none.
std::int16_t quantityOf(const std::string& units) {
  if (units.empty() || units[0] < 'A' || units[0] > 'Z') return 0;
  return static_cast<std::int16_t>(units[0] - 'A' + 1);
}

// Goes through a common middle value: the call with 0 turns v from set `from` into si, the call
// with 1 turns si into set `to`.
float converted(float v, std::int16_t from, std::int16_t to, std::int16_t quantity) {
  float si = v, out = v;
  std::string text, name;
  ConvertUnits(0, from, quantity, v, si, text, name);
  ConvertUnits(1, to, quantity, si, out, text, name);
  return out;
}

}  // namespace

void sb_ConvertStreamLevelUnits(const PropertyLineTables& families, std::int16_t stream,
                                std::int16_t level, std::int16_t from, std::int16_t to,
                                bool withTables) {
  giDataUnitSet = to;
  sb_ConvertItemUnits(giPropertyItemCount, *gxtProperty.items, *gxtProperty.data, stream,
                      static_cast<std::int16_t>(level - 1), from, to);
  const PropertyLineFamily& f = families.mixture;
  if (withTables && f.records && f.data && f.itemCount > 0) {
    const bool heatLoad = givenNonZero("Flowrate for Heat Load Data", stream, level);
    const bool weight = givenNonZero("Stream Molecular Weight", stream, level);
    for (std::int16_t r = 0; r < f.recordCount; ++r) {
      const datamodel::RecordType record = *f.records->Item(r);
      for (std::int16_t j = 0; j < record.iItemCount; ++j) {
        const std::int16_t k = static_cast<std::int16_t>(record.iItemIndex + j);
        // Levels lie one after another in a stream's row: with 200 items per level, item 7 of
        // level 3 is at 2 * 200 + 7 = 407.
        const std::int16_t slot = static_cast<std::int16_t>((level - 1) * f.itemCount + k);
        const float v = f.data->Item(stream, slot);
        // Written as a negated comparison so that a NaN is skipped along with the empty marker
        // 1E30.
        if (!(v < 1E30F)) continue;
        std::int16_t q = quantityOf(f.items->Item(k)->sUnits);
        // Comes before the two record rules, so an item without a units letter stays unconverted
        // in records 322 and 332 too.
        if (q == 0) continue;
        if (record.iRecNum == 322) q = heatLoad ? 8 : 9;
        // The sign tells what the number is: with a molecular weight given, -18 converts as
        // quantity 25 and 18 as quantity 3.
        if (record.iRecNum == 332) q = !weight || !(v < 0) ? 3 : 25;
        f.data->Item(stream, slot, converted(v, from, to, q));
      }
    }
  }
  // The level's phase components: their critical temperatures (value 2 of
  // each, in the units of the data set) move to the new set too.
  const PropertyLineFamily& pc = families.phaseComponent;
  // The count test proves that value 2 of the first component exists before its units letter is
  // read; that letter serves for all components.
  if (pc.data && pc.records && pc.records->Count() > 0 && pc.items &&
      pc.items->Count() > pc.records->Item(0)->iItemIndex + 2) {
    const std::int16_t q = quantityOf(
        pc.items->Item(static_cast<std::int16_t>(pc.records->Item(0)->iItemIndex + 2))->sUnits);
    if (q == 0) return;
    for (std::int16_t c = 0; c < kPhaseComponentsPerLevel; ++c) {
      const std::int16_t slot = phaseComponentSlot(pc, level, c, 2);
      const float v = pc.data->Item(stream, slot);
      if (v < 1E30F) pc.data->Item(stream, slot, converted(v, from, to, q));
    }
  }
}

// Compares the whole field, so an untrimmed " 2" would fall through to set 1.
std::int16_t fn_iStreamUnitsFieldSet(const std::string& field) {
  if (field == "2" || field == "B") return 2;
  if (field == "3" || field == "M") return 3;
  if (field == "4") return 4;
  if (field == "6") return 6;
  return 1;
}

}  // namespace keld::app
