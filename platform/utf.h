#pragma once
// Conversions between the UTF-8 texts of the system and UTF-16, the form in
// which automation strings and compound-file names are stored.

#include <optional>
#include <string>
#include <string_view>

namespace keld::platform {

// UTF-8 to UTF-16; nothing for text that is not valid UTF-8 (overlong forms,
// surrogate code points and values above U+10FFFF are invalid).
std::optional<std::u16string> utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

} // namespace keld::platform
