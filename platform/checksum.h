#pragma once
// The checksum that seals a compiled data file: its writer appends a trailer
// of eight bytes ("KCK1" and the CRC-32 of everything before it, least
// significant byte first); its loaders check the trailer before they read,
// so a file damaged anywhere fails its load instead of loading other values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace keld::platform {

// The CRC-32 (the polynomial of zip and PNG, reflected) of the bytes.
std::uint32_t crc32(std::string_view bytes);

// The bytes with their trailer appended.
std::string sealedBytes(std::string bytes);

// The bytes without their trailer when the trailer is there and matches;
// nothing otherwise (no trailer, or a damaged file).
std::optional<std::string_view> unsealedBytes(std::string_view bytes);

}  // namespace keld::platform
