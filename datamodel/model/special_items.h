#pragma once
// SpecialDataItems: keeps a case consistent with the START items that shape
// the rest of its input (calculation mode, number of streams, of components,
// of fins, basic mode). It watches those items; when one changes it sets the
// matching figure of the data set, writes the items that depend on it, asks
// before a mode change would lose design results and applies the shell-type
// rule of the thermosyphon mode. A host creates one per data set, sets
// Dataset and calls Initialize once the compiled databank is loaded.

#include <cstdint>
#include <memory>
#include <vector>

#include "datamodel/model/data_set.h"
#include "datamodel/model/watched.h"

namespace keld::datamodel {

class SpecialDataItems {
 public:
  SpecialDataItems();
  ~SpecialDataItems();
  SpecialDataItems(const SpecialDataItems&) = delete;
  SpecialDataItems& operator=(const SpecialDataItems&) = delete;

  // The data set the rules work on; it must outlive this object.
  DBDataSet* Dataset() const { return dataSet_; }
  void Dataset(DBDataSet* dataSet) { dataSet_ = dataSet; }

  // Watches the calculation mode, the numbers of streams, components and
  // fins, the basic-mode switch and (710, 1). An InvalidArgument error
  // before Dataset is set.
  void Initialize();

  // Hands a change of an item that the client watches itself to the FURN
  // tube-bank rule (10 for the number of tube banks); always 0.
  std::int32_t DealWithSpecialDataItems(std::int32_t nIndex, ItemDataType& intItem);

  bool IgnoreTubeLayoutDataChanges() const { return false; }
  void IgnoreTubeLayoutDataChanges(bool) {}

  // The watch list's change handler: the rule of the entry at nIndex (from 1).
  void m_objSpecialItems_ChildChanged(std::int32_t nIndex, ItemDataType& intItem);

  // The watch list (for hosts and tests that look at what is watched).
  const colDataItems& WatchList() const { return *m_objSpecialItems; }

 private:
  enum class Rule { CalculationMode, Streams, Components, Fins, BasicMode, None };

  void sb_WatchItem(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t row,
                    Rule rule);
  void calculationMode(ItemDataType& item);
  void streams(ItemDataType& item);
  void components(ItemDataType& item);
  // The shell type that entering or leaving the thermosyphon mode m needs.
  void fn_objShellTypeForMode(std::int16_t m);
  // The first definition of the record's item that applies in the current
  // calculation mode, or -1.
  std::int16_t fn_iFindModeItemIndex(std::int16_t record, std::int16_t item);
  // Writes a start item back (record 0), its own change unseen by the rules.
  void putBack(std::int16_t item, std::int16_t value);

  DBDataSet* dataSet_ = nullptr;
  std::shared_ptr<colDataItems> m_objSpecialItems;
  // The rule of each watched entry, in the list's order.
  std::vector<Rule> rules_;
  // Set while a rule runs: what it writes into a watched item runs no rule.
  bool applying_ = false;
};

}  // namespace keld::datamodel
