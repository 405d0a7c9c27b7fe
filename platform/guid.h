#pragma once
// Globally unique identifiers of classes and interfaces, in their text form
// "{995D4718-9287-477B-B52E-912620AFFD27}" and their 16-byte file form.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace keld::platform {

struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};

  // The identifier in braces, digits in either case; nothing for any other text.
  static constexpr std::optional<Guid> parse(std::string_view text);
  // Upper-case text in braces.
  std::string toString() const;
  bool isNull() const { return *this == Guid{}; }

  // The 16-byte form: the first three fields little-endian, then data4.
  void toBytes(std::uint8_t out[16]) const;
  static Guid fromBytes(const std::uint8_t in[16]);

  friend constexpr auto operator<=>(const Guid&, const Guid&) = default;
};

// An identifier written in the source; a malformed text does not compile.
consteval Guid makeGuid(std::string_view text) {
  const std::optional<Guid> g = Guid::parse(text);
  if (!g)
    throw std::invalid_argument("malformed identifier");
  return *g;
}

constexpr std::optional<Guid> Guid::parse(std::string_view text) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}')
    return std::nullopt;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
    return -1;
  };
  std::uint8_t bytes[16] = {};
  int n = 0;
  for (std::size_t i = 1; i < 37; ++i) {
    if (i == 9 || i == 14 || i == 19 || i == 24) {
      if (text[i] != '-')
        return std::nullopt;
      continue;
    }
    const int hi = hex(text[i]);
    const int lo = hex(text[i + 1]);
    if (hi < 0 || lo < 0)
      return std::nullopt;
    bytes[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
    ++i;
  }
  Guid g;
  g.data1 = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
            (std::uint32_t{bytes[2]} << 8) | bytes[3];
  g.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
  g.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
  for (int i = 0; i < 8; ++i)
    g.data4[static_cast<std::size_t>(i)] = bytes[8 + i];
  return g;
}

} // namespace keld::platform
