#pragma once
// The window search's pattern language, case-sensitive: "*" any run of
// characters, "?" one character, "#" one digit, "[abc]" and ranges "[a-z]"
// one character of the list, "[!...]" one character not in it. A "[" without
// its "]" matches nothing. Characters are bytes.

#include <string_view>

namespace keld::app {

bool fn_bLike(std::string_view text, std::string_view pattern);

}  // namespace keld::app
