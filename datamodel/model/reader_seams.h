#pragma once
// The routines of the input-file reader, the default-data loader and the
// writer that the data set calls. The record check and the enumeration lookup
// (record_lookup.h) are in force by default, and so are the reader, the
// writer, the FURN tube-bank consistency check, the item checks and the
// check pass. Tests install routines of their own here.

#include <cstdint>
#include <string>

#include "datamodel/model/item_data.h"
#include "platform/dispatch.h"

namespace keld::datamodel {

class DBDataSet;
using QRIStream = platform::Dispatch;
class RecordTypes;
class ItemTypes;
class EnumTypes;
class NewEnumTypes;
class NewItemTypes;
class RecordType;
class ItemDataTypes;

struct ReaderWriterSeams {
  void (*sb_ReadInputCards)(const std::string& fileName, DBDataSet& dataSet, QRIStream* stream);
  void (*sb_FillMaterialEnumerations)(DBDataSet& dataSet);
  std::int16_t (*fn_iFindRecordInList)(RecordTypes& records, std::int16_t count,
                                       std::int16_t recordNumber, DBDataSet& dataSet);
  std::int16_t (*fn_iGetEnumerationValue)(std::int16_t recordNumber, std::int16_t& itemNumber,
                                          const std::string& valueText, DBDataSet& dataSet);
  std::int32_t (*fn_bCheckTubeBanksConsistent)(DBDataSet& dataSet, std::int32_t index,
                                               ItemDataType& item);
  void (*sb_InitDefaultData)(DBDataSet& dataSet);
  void (*sb_SetItemToDefault)(ItemDataTypes& table, std::int16_t position, ItemDataType& value,
                              DBDataSet& dataSet);
  // 0 when the deck was saved, 1 when it was not (the file keeps what it held).
  std::int32_t (*sb_WriteInputCards)(const std::string& fileName, DBDataSet& dataSet,
                                     QRIStream* stream);
  std::int16_t (*fn_iItemRangeCheck)(ItemDataType& value, RecordType& record, EnumTypes& enums,
                                     ItemTypes& items, std::int16_t itemOffset, std::int16_t stream,
                                     std::int16_t component, std::int16_t pressure,
                                     DBDataSet& dataSet);
  std::int16_t (*fn_iNewItemRangeCheck)(ItemDataType& value, const std::string& recordLabel,
                                        NewEnumTypes& enums, NewItemTypes& items,
                                        std::int16_t position, std::int16_t stream,
                                        std::int16_t component, DBDataSet& dataSet);
  std::int16_t (*fn_iCheckInputData)(DBDataSet& dataSet);
};

// The routines in force: one table per process, which holds functions only
// (the library's own, or a test's stand-ins) and no state of any data set.
ReaderWriterSeams& readerWriterSeams();
// Puts every default back.
void resetReaderWriterSeams();

}  // namespace keld::datamodel
