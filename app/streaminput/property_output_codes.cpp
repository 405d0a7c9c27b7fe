/*
 * Splits the output code of the current stream and pressure level into digits and on/off boxes,
 * and builds it again from them. Storing takes the old units from the digits that were read, so
 * the OutputCodes passed back must be the one filled by the read, with only its boxes altered.
 */
#include "app/streaminput/property_output_codes.h"

#include "app/inputaccess/inputmgr.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "datamodel/model/item_data.h"

namespace keld::app {

namespace {

datamodel::ItemDataType read(std::int16_t item) {
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  sb_getInputValue(301, item, giCurrentStream, giCurrentPressureLevel, v, type);
  return v;
}

void put(std::int16_t item, std::int16_t value) {
  datamodel::ItemDataType v;
  v.iIntVal(value);
  v.sStrVal(signedNumberText(value));
  std::int16_t type = 0;
  sb_PutInputValue(301, item, giCurrentStream, giCurrentPressureLevel, v, type);
}

}  // namespace

OutputCodes sb_GetTheOutPutCodes() {
  OutputCodes codes;
  const std::int16_t code = read(kOutputCodeItem).iIntVal();
  codes.helpIndex = glHelpIndex;
  // A negative code reads as 0. Digits come off from the right, so 1020 fills digits[3] to
  // digits[0] with 0, 2, 0 and 1.
  std::int16_t rest = code < 0 ? std::int16_t{0} : code;
  for (int i = 3; i >= 0; --i) {
    codes.digits[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(rest % 10);
    rest = static_cast<std::int16_t>(rest / 10);
  }
  for (std::size_t i = 0; i < 4; ++i)
    codes.on[i] = codes.digits[i] != 0;
  codes.on[4] = read(kOutputToDatabankItem).iIntVal() != 0;
  return codes;
}

void sb_PutTheOutPutCodes(const OutputCodes& codes) {
  std::int16_t code = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::int16_t was = codes.digits[i];
    // With digits 1, 0, 2, 0 and the second box turned on, the code grows as 1, 11, 112, 1120.
    const std::int16_t digit = !codes.on[i] ? 0 : was > 0 && was <= 9 ? was : 1;
    code = static_cast<std::int16_t>(code * 10 + digit);
  }
  put(kOutputCodeItem, code);
  put(kOutputToDatabankItem, codes.on[4] ? 1 : 0);
}

void sb_CloseOutputCodes(bool cancelled, const OutputCodes& codes) {
  if (cancelled || !gbPropertyDataChanged) return;
  SetInputChanged(true);
  sb_PutTheOutPutCodes(codes);
}

}  // namespace keld::app
