#include "datamodel/model/reader_seams.h"

#include "datamodel/checks/library_checks.h"
#include "datamodel/model/error.h"
#include "datamodel/model/record_lookup.h"
#include "datamodel/reader/reader_routines.h"
#include "datamodel/writer/deck_writer.h"

namespace keld::datamodel {

namespace {

[[noreturn]] void notBuilt(const char* routine) {
  raise(ErrorKind::NotInBuild, std::string(routine) + " is not in this build");
}

ReaderWriterSeams defaults() {
  ReaderWriterSeams s{};
  s.sb_ReadInputCards = sb_ReadInputCards;
  s.sb_FillMaterialEnumerations = sb_FillMaterialEnumerations;
  s.fn_iFindRecordInList = fn_iFindRecordInList;
  s.fn_iGetEnumerationValue = fn_iGetEnumerationValue;
  s.fn_bCheckTubeBanksConsistent = [](DBDataSet&, std::int32_t, ItemDataType&) -> std::int32_t {
    notBuilt("fn_bCheckTubeBanksConsistent");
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

void resetReaderWriterSeams() { readerWriterSeams() = defaults(); }

}  // namespace keld::datamodel
