#pragma once
// The rules of the property output codes dialog (fPPPoutput) for the current
// stream and pressure level. The case holds the four output kinds as the
// digits of one four-digit output code, record 301 item 20 (thousands: the
// input data, hundreds: the calculated stream properties, tens: the
// calculated compositions, units: the component data; 0 not output, 1 to 3
// the output units), and the output to the databank as item 19 (1 on).
// A box shows its digit as on when it is not 0; storing keeps the digit of
// a box that is on and was on, gives 1 to a box turned on and 0 to one off,
// so the other items of the record stay as they are.

#include <array>
#include <cstdint>

namespace keld::app {

inline constexpr std::int16_t kOutputCodeItem = 20;
inline constexpr std::int16_t kOutputToDatabankItem = 19;

struct OutputCodes {
  // Input data, calculated stream properties, calculated compositions,
  // component data, output to the databank.
  std::array<bool, 5> on{};
  // The digits of the output code as read.
  std::array<std::int16_t, 4> digits{};
  // The help index of item 20, which every box uses.
  std::int32_t helpIndex = 0;
};

// The codes of (giCurrentStream, giCurrentPressureLevel).
OutputCodes sb_GetTheOutPutCodes();
// Stores the boxes there, the code as a signed text (" 1010").
void sb_PutTheOutPutCodes(const OutputCodes& codes);
// The dialog's close, however it closed: unless cancelled, a recorded change
// (gbPropInputChanged) marks the case input changed and stores the codes.
void sb_CloseOutputCodes(bool cancelled, const OutputCodes& codes);

}  // namespace keld::app
