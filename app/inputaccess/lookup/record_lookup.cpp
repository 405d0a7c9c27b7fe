/*
 * Finds the definition that belongs to an input line or item number in the current calculation
 * mode. Both old-style wrappers run findOldStyleRecord with the program's context and differ only
 * in whether the items are passed, which decides if lines inside combined records are found.
 * fn_iFindItemType walks the data set's new-style items instead, with the same mode test.
 */
#include "app/inputaccess/lookup/record_lookup.h"

#include <stdexcept>
#include <string>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

std::int16_t programMask() {
  if (giCalcMode < 1 || giCalcMode > 8)
    throw std::out_of_range("calculation mode " + std::to_string(giCalcMode) + " outside 1 to 8");
  return giCalcModeMasks[static_cast<std::size_t>(giCalcMode - 1)];
}

// The field is a set of mode bits: 12 applies under mask 8, since 12 & 8 is 8. A field of 0
// returns before the mask is fetched, so an invalid mode does not throw there.
bool applies(std::int16_t modeField, const RecordLookupContext& context) {
  return modeField == 0 || (modeField & context.currentModeMask()) != 0;
}

}  // namespace

const RecordLookupContext& programLookupContext() {
  // Built once, but it holds functions, so each lookup sees the giCalcMode of that moment.
  static const RecordLookupContext context{programMask,
                                           [](std::int16_t reply) { giMsgBoxReply = reply; }};
  return context;
}

std::int16_t findOldStyleRecord(datamodel::RecordTypes& xtRecords, datamodel::ItemTypes* xtItems,
                                std::int16_t iRecCount, std::int16_t iTarget,
                                const RecordLookupContext& context) {
  bool numberSeen = false;
  for (std::int16_t i = 0; i < iRecCount; ++i) {
    const datamodel::RecordType& r = *xtRecords.Item(i);
    if (r.iRecNum == iTarget) {
      numberSeen = true;
      if (applies(r.iCalcMode, context)) return i;
      // A later definition of the same number may still apply. The items of this record are not
      // searched.
      continue;
    }
    // With equal first and last numbers the record covers no other line.
    if (!xtItems || r.iRecNum == r.iRecEnd) continue;
    for (std::int16_t j = 0; j < r.iItemCount; ++j)
      if (xtItems->Item(static_cast<std::int16_t>(r.iItemIndex + j))->iInpRecNum == iTarget)
        return i;
  }
  const std::string n = std::to_string(iTarget);
  const std::string text =
      numberSeen ? " Input Line " + n + " not required for this mode." + kCrLf +
                       "The line is removed." + kCrLf
                 : " Input Line " + n + " is illegal." + kCrLf + "The line is removed." + kCrLf;
  int reply =
      platform::messageBox(text, numberSeen ? "Informative Message 1" : "Informative Message 2",
                           platform::kMbOkCancel | platform::kMbIconInformation);
  context.storeReply(static_cast<std::int16_t>(reply));
  return -1;
}

std::int16_t fn_iFindCombinedRecord(datamodel::RecordTypes& xtRecords,
                                    datamodel::ItemTypes& xtItems, std::int16_t iRecCount,
                                    std::int16_t iTarget) {
  return findOldStyleRecord(xtRecords, &xtItems, iRecCount, iTarget, programLookupContext());
}

std::int16_t fn_iFindRecordInList(datamodel::RecordTypes& xtRecords, std::int16_t iRecCount,
                                  std::int16_t iTarget) {
  return findOldStyleRecord(xtRecords, nullptr, iRecCount, iTarget, programLookupContext());
}

std::int16_t fn_iFindItemType(std::int16_t iRecNum, std::int16_t iItemNum) {
  auto items = fn_objItems();
  const std::int16_t last = fn_iItemsMax();
  for (std::int16_t i = 0; i <= last; ++i) {
    const datamodel::NewItemType& d = *items->Item(i);
    if (d.iInpRecNum != iRecNum || d.iItemNumber != iItemNum) continue;
    // A definition of another mode does not end the search, as a later one may fit.
    if (d.iMode == 0 || applies(d.iCalculationMode, programLookupContext())) return i;
  }
  return -1;
}

}  // namespace keld::app
