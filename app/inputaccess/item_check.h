#pragma once
// The item range check of one old-style property value (ItemErrorCheck):
// permitted and expected ranges of reals and integers, yes/no values,
// enumerations and user databank codes, with a warning box and a repair
// where the definition says how.
//
// The rules are one implementation, itemRangeCheck, run with a context that
// says where the data's unit set, the pressure level, the case-file flag and
// the user databanks come from and where the reply and the changed flag go;
// the program runs it with its globals (programItemCheckContext).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datamodel/model/item_data.h"
#include "datamodel/model/schema.h"

namespace keld::app {

struct ItemCheckContext {
  std::int16_t dataUnitSet = 1;    // the unit set of the data under test
  std::int16_t pressureLevel = 1;  // for the record-301 look-ups
  bool readQRI = false;            // yes/no and enumerations are tested only when set
  std::string streamUDBName, compUDBName;
  // Reads one input value (record, item, index, step) into the value.
  std::function<void(std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                     datamodel::ItemDataType&)>
      getValue;
  // Converts a value (mode, unit set, quantity, in, out), leaving out when it cannot.
  std::function<void(std::int16_t, std::int16_t, std::int16_t, float, float&)> convert;
  std::function<void(std::int16_t)> storeReply;
  std::function<void()> markInputChanged;
  // The entries of a user databank (bank number, file): texts that begin
  // with their code numbers; none when the file does not exist.
  std::function<std::vector<std::string>(std::int16_t, const std::string&)> userDatabank;
};

// The program's context: giDataUnitSet, giPressureLevel, gbReadQRI,
// gsSUDBName and gsCUDBName, sb_getInputValue, ConvertUnits, giMsgBoxReply
// and gbInputChanged (the flag alone).
ItemCheckContext programItemCheckContext();

// The entries of a user databank file: its non-empty lines.
std::vector<std::string> readUserDatabankEntries(std::int16_t bank, const std::string& path);

std::int16_t itemRangeCheck(datamodel::ItemDataType& xtInputValue,
                            const datamodel::RecordType& xtRecord, datamodel::EnumTypes& xtEnums,
                            datamodel::ItemTypes& xtItems, std::int16_t iItemOffset,
                            std::int16_t iStreamIndex, std::int16_t iCompNumber,
                            const ItemCheckContext& context);

// The program's check; always 0.
std::int16_t ItemErrorCheck(datamodel::ItemDataType& xtInputValue,
                            const datamodel::RecordType& xtRecord, datamodel::EnumTypes& xtEnums,
                            datamodel::ItemTypes& xtItems, std::int16_t iItemOffset,
                            std::int16_t iStreamIndex, std::int16_t iCompNumber);

}  // namespace keld::app
