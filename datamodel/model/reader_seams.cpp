/*
 * Holds the table of function pointers in one static object that callers reach by reference. A
 * pointer replaced through that reference stays in force for the whole process until the defaults
 * are copied back.
 */
#include "datamodel/model/reader_seams.h"

#include "datamodel/checks/library_checks.h"
#include "datamodel/model/record_lookup.h"
#include "datamodel/reader/reader_routines.h"
#include "datamodel/reader/sibling_rules.h"
#include "datamodel/writer/deck_writer.h"

namespace keld::datamodel {

namespace {

ReaderWriterSeams defaults() {
  ReaderWriterSeams s{};
  s.sb_ReadInputCards = sb_ReadInputCards;
  s.sb_FillMaterialEnumerations = sb_FillMaterialEnumerations;
  s.fn_iFindRecordInList = fn_iFindRecordInList;
  s.fn_iGetEnumerationValue = fn_iGetEnumerationValue;
  // The wrapper fits the check to the table's signature; its result is 0 in either case, so it
  // tells the caller nothing.
  s.fn_bCheckTubeBanksConsistent = [](DBDataSet& ds, std::int32_t record,
                                      ItemDataType& item) -> std::int32_t {
    // Only records 10 and 11 act; a number beyond 16 bits names neither.
    if (record != 10 && record != 11) return 0;
    // Narrowing is harmless only after the test above: 65546 would otherwise become 10.
    fn_bCheckTubeBanksConsistent(ds, static_cast<std::int16_t>(record), item);
    return 0;
  };
  s.sb_InitDefaultData = sb_InitDefaultData;
  s.sb_SetItemToDefault = sb_SetItemToDefault;
  s.sb_WriteInputCards = sb_WriteInputCards;
  s.fn_iItemRangeCheck = fn_iItemRangeCheck;
  s.fn_iNewItemRangeCheck = fn_iNewItemRangeCheck;
  s.fn_iCheckInputData = fn_iCheckInputData;
  return s;
}

}  // namespace

ReaderWriterSeams& readerWriterSeams() {
  static ReaderWriterSeams seams = defaults();
  return seams;
}

// Assigns into the same object, so references taken earlier remain valid and see the defaults.
void resetReaderWriterSeams() { readerWriterSeams() = defaults(); }

}  // namespace keld::datamodel
