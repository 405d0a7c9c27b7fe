#pragma once
// The server's messages by number, and its application title.

#include <string>

namespace keld::exchange {

inline constexpr const char* kApplicationTitle = "EXCHANGE";

// The text of an identifier, or "##### " and the number when it has none.
std::string fnGetResourceText(int id);

}  // namespace keld::exchange
