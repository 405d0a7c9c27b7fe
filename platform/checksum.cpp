/*
 * Appends and verifies a trailer holding a table-driven CRC-32; sealing and unsealing share its
 * tag and byte order, so they must change together.
 */
#include "platform/checksum.h"

#include <array>

namespace keld::platform {

namespace {

constexpr std::string_view kTag = "KCK1";
constexpr std::size_t kTrailer = 8;

// Entry n is byte n after eight shift steps, so crc32 handles a byte per lookup.
constexpr std::array<std::uint32_t, 256> makeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes)
    c = kTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string sealedBytes(std::string bytes) {
  const std::uint32_t c = crc32(bytes);
  bytes.append(kTag);
  for (int k = 0; k < 4; ++k)
    bytes.push_back(static_cast<char>((c >> (8 * k)) & 0xFFu));
  return bytes;
}

std::optional<std::string_view> unsealedBytes(std::string_view bytes) {
  // Shorter input would wrap the subtraction below; exactly eight bytes can pass, with an empty
  // body.
  if (bytes.size() < kTrailer) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - kTrailer);
  const std::string_view trailer = bytes.substr(bytes.size() - kTrailer);
  if (trailer.substr(0, 4) != kTag) return std::nullopt;
  std::uint32_t stored = 0;
  // Without unsigned char, bytes from 0x80 up could sign-extend over higher bits.
  for (int k = 0; k < 4; ++k)
    stored |= static_cast<std::uint32_t>(static_cast<unsigned char>(trailer[4 + k])) << (8 * k);
  if (stored != crc32(body)) return std::nullopt;
  // Points into the caller's bytes, which must outlive it.
  return body;
}

}  // namespace keld::platform
