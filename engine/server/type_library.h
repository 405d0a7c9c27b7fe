#pragma once
// The type library KELD1310Lib 1.0 of the server, as type information that
// callers read: the classes Engine and KeldExecutable, their interfaces, the
// host-framework interfaces and enumerations, 19 types in all, with every
// member and the type of each parameter.

#include "platform/type_info.h"

namespace keld::engine::server {

const platform::TypeLibrary& keld1310TypeLibrary();

}  // namespace keld::engine::server
