#pragma once
// Registration scripts: the registry keys and values that a server writes
// when it is registered and removes when it is unregistered.
//
// A script is text, one block per registry root:
//
//   # Lines from '#' on are comments.
//   HKEY_CLASSES_ROOT
//   {
//     key KELD1310.Engine.1 = "Engine Class"
//     {
//       key CLSID = "{995D4718-9287-477b-B52E-912620AFFD27}"
//     }
//     keep CLSID
//     {
//       whole "{995D4718-9287-477b-B52E-912620AFFD27}" = "Engine Class"
//       {
//         key InprocServer32 = "%MODULE%"
//         {
//           value ThreadingModel = "Apartment"
//         }
//         whole Programmable
//       }
//     }
//   }
//
// A root is named in full or short (HKCR). Each entry names one key (no
// backslashes) below the enclosing one, optionally sets its default value
// (`= text`) and may hold further entries in braces; `value NAME = text` sets
// a named value of the enclosing key. Names and texts are bare words (no
// blanks, braces, '=', '"' or '#') or quoted ("..." with \" and \\). In names
// and texts "%NAME%" is replaced by the replacement of that name ("%MODULE%":
// the server library's path) and "%%" by "%"; any other '%' is an error.
//
// Registering creates each key (keeping an existing one) and sets its values;
// a `whole` key is first removed with everything below it, so it holds exactly
// what the script gives. Unregistering goes the other way: a `key` is removed
// once its own entries are processed, unless it still has subkeys (another
// server's); a `keep` key is never removed (only its entries are processed); a
// `whole` key is removed with everything below it; a `value` is removed.
// Keys that are not there are skipped.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/hresult.h"
#include "platform/registry.h"

namespace keld::platform {

enum class RegistrationMode { Register, Unregister };

using ScriptReplacements = std::vector<std::pair<std::string, std::string>>;

// Parses the whole script and then applies it as one change of the registry.
// Failures: E_INVALIDARG for a script that cannot be parsed (nothing is
// changed; the error information says where and why), REGDB_E_READREGDB when
// the registry cannot be used, REGDB_E_WRITEREGDB when it cannot be written.
HResult applyRegistrationScript(Registry& registry, std::string_view script, RegistrationMode mode,
                                const ScriptReplacements& replacements = {});

} // namespace keld::platform
