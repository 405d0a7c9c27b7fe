#pragma once
// The module of the engine's automation server KELD1310: its class map (the
// Engine, and the unit-operation class KeldExecutable), the registration
// scripts of both classes and of the type library, and what the library's four
// exports do (exports/keld1310_exports.cpp defines them).

#include <string_view>

#include "platform/automation.h"

namespace keld::engine::server {

// The registration scripts of the two classes and of the type library.
extern const std::string_view kEngineScript;
extern const std::string_view kKeldExecutableScript;
extern const std::string_view kTypeLibraryScript;

// The module object of the server (one per loaded copy of the library).
platform::ServerModule& keld1310Module();

// Registers or unregisters the classes of the map in map order, then the type
// library, naming the library that holds `address`; the first failure is
// returned (with error information).
platform::HResult registerKeld1310(const void* address, const platform::ProcessServices* loader,
                                   platform::RegistrationMode mode);

}  // namespace keld::engine::server
