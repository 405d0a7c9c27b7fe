#include "app/inputaccess/item_check.h"

#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/util/language.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"

namespace keld::app {

void fillProgramCheckServices(datamodel::CheckServices& c) {
  c.convert = [](std::int16_t mode, std::int16_t set, std::int16_t q, float in, float& out) {
    std::string text, name;
    ConvertUnits(mode, set, q, in, out, text, name);
  };
  c.storeReply = [](std::int16_t reply) { giMsgBoxReply = reply; };
  c.numberText = generalNumberText;
  c.readQRI = gbReadQRI;
}

void programInputValue(std::int16_t record, std::int16_t item, std::int16_t index,
                       std::int16_t step, datamodel::ItemDataType& value) {
  std::int16_t type = 0;
  sb_getInputValue(record, item, index, step, value, type);
}

ItemCheckContext programItemCheckContext() {
  ItemCheckContext c;
  fillProgramCheckServices(c);
  c.dataUnitSet = giDataUnitSet;
  c.pressureLevel = giPressureLevel;
  c.userDatabankFile = [](bool streams) { return streams ? gsSUDBName : gsCUDBName; };
  c.getValue = programInputValue;
  c.markRealReset = [] { gbInputChanged = true; };
  c.showMessage = [](std::int16_t number, std::int16_t style) { ShowMessage(number, style); };
  return c;
}

std::int16_t ItemErrorCheck(datamodel::ItemDataType& xtInputValue,
                            const datamodel::RecordType& xtRecord, datamodel::EnumTypes& xtEnums,
                            datamodel::ItemTypes& xtItems, std::int16_t iItemOffset,
                            std::int16_t iStreamIndex, std::int16_t iCompNumber) {
  return itemRangeCheck(xtInputValue, xtRecord, xtEnums, xtItems, iItemOffset, iStreamIndex,
                        iCompNumber, programItemCheckContext());
}

}  // namespace keld::app
