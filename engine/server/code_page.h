#pragma once
// The active code page of the engine's narrow texts. On this platform it is
// UTF-8, the encoding of automation texts too; a byte that is not part of a
// valid UTF-8 sequence (a text from an older deck) is read as the Latin-1
// character of that number, so every narrow text has an automation form.

#include <string>
#include <string_view>

namespace keld::engine::server {

// The engine's narrow text as an automation (UTF-8) text.
std::string fromCodePage(std::string_view narrow);

}  // namespace keld::engine::server
