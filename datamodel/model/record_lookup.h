#pragma once
// The record check of old-style (physical-property) lines and the enumeration
// lookup of an input value's text. The data set reaches the record check and
// the lookup through the reader seams (FindRecord, GetEnumerationValue); its
// own combined-record search is fn_iFindCombinedRecordInList.

#include <cstdint>
#include <string>

namespace keld::datamodel {

class DBDataSet;
class RecordTypes;
class ItemTypes;
class NewItemType;
class NewEnumTypes;
class ItemType;
class EnumTypes;

// The position (0 to iRecCount - 1) of the first record type numbered iTarget
// that is used in the data set's calculation mode, or -1 after an OK/Cancel
// box that says the line is removed ("Informative Message 1" when the number
// is there for other modes only, "Informative Message 2" when it is not there).
// The answer goes to the data set's LastMessageAnswer.
std::int16_t fn_iFindRecordInList(RecordTypes& xtRecords, std::int16_t iRecCount,
                                  std::int16_t iTarget, DBDataSet& objDataSet);
// As fn_iFindRecordInList; a combined record type (iRecEnd differs from iRecNum)
// is also found, whatever its modes, by an item that stands on line iTarget.
std::int16_t fn_iFindCombinedRecordInList(RecordTypes& xtRecords, ItemTypes& xtItems,
                                          std::int16_t iRecCount, std::int16_t iTarget,
                                          DBDataSet& objDataSet);
// The enumeration index of sEnumValue for item iItemIndex of record
// iRecordNumber: new-style records compare stored values (numbers as rounded
// numbers) and answer the item's default integer when nothing matches;
// stream property records (301 to 310) compare display values with case,
// component records (400 to 409) without, and answer 0 when nothing matches.
// Other record numbers give 0.
std::int16_t fn_iGetEnumerationValue(std::int16_t iRecordNumber, std::int16_t& iItemIndex,
                                     const std::string& sEnumValue, DBDataSet& objDataSet);

// Where fn_iGetEnumerationValue looked a new-style text up: the position of
// the definition and the entry found there (-1 none); both -1 where it
// looked up none.
struct EnumerationFound {
  std::int16_t definition = -1, entry = -1;
};
// fn_iGetEnumerationValue, saying where it looked the text up.
std::int16_t enumerationValue(std::int16_t iRecordNumber, std::int16_t& iItemIndex,
                              const std::string& sEnumValue, DBDataSet& objDataSet,
                              EnumerationFound* found);

// The entry of a new-style item whose stored value is the text (numbers
// compared as rounded numbers, as fn_iGetEnumerationValue compares them), or
// -1 when none is.
std::int16_t enumerationEntryOf(const NewItemType& d, const std::string& text,
                                const NewEnumTypes& enums);

// The text of a new-style enumeration value: the stored value of the entry
// its integer names, or, for an integer that names no entry (a code that no
// entry stores and the item's range takes as a number), that number.
std::string enumerationText(const NewItemType& d, std::int16_t value, const NewEnumTypes& enums);
// The same of an old-style (property) enumeration value.
std::string enumerationText(const ItemType& d, std::int16_t value, EnumTypes& enums);

}  // namespace keld::datamodel
