/*
 * Formats an identifier as text and converts it to and from its 16-byte form. The two byte
 * conversions mirror each other and work by shifts, so the result does not depend on the byte
 * order of the host.
 */
#include "platform/guid.h"

#include <cstdio>

namespace keld::platform {

std::string Guid::toString() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2,
                data3, data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6],
                data4[7]);
  return buf;
}

void Guid::toBytes(std::uint8_t out[16]) const {
  // Lowest byte first: a data1 of 0x995D4718 is stored as 18 47 5D 99.
  for (int i = 0; i < 4; ++i)
    out[i] = static_cast<std::uint8_t>(data1 >> (8 * i));
  for (int i = 0; i < 2; ++i)
    out[4 + i] = static_cast<std::uint8_t>(data2 >> (8 * i));
  for (int i = 0; i < 2; ++i)
    out[6 + i] = static_cast<std::uint8_t>(data3 >> (8 * i));
  for (int i = 0; i < 8; ++i)
    out[8 + i] = data4[static_cast<std::size_t>(i)];
}

Guid Guid::fromBytes(const std::uint8_t in[16]) {
  Guid g;
  // OR-ing the bytes in relies on data1 starting at zero, its default.
  for (int i = 0; i < 4; ++i)
    g.data1 |= std::uint32_t{in[i]} << (8 * i);
  g.data2 = static_cast<std::uint16_t>(in[4] | (in[5] << 8));
  g.data3 = static_cast<std::uint16_t>(in[6] | (in[7] << 8));
  for (int i = 0; i < 8; ++i)
    g.data4[static_cast<std::size_t>(i)] = in[8 + i];
  return g;
}

} // namespace keld::platform
