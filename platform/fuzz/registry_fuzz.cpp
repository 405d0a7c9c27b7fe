// Fuzz target: the registry's store-file reader.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/fuzz/own_folder.h"
#include "platform/registry.h"

using namespace keld::platform;
using fuzz::ownFolder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = ownFolder("registry") + "/registry.txt";
  // The stream is a temporary that closes at the end of this statement, so the bytes are in the
  // file before the registry opens it. Truncating drops the tail of a longer earlier input.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Registry registry(file);
  registry.problem();
  registry.key(RegistryRoot::ClassesRoot).subkeyNames();
  registry.key(RegistryRoot::ClassesRoot, "CLSID").subkeyNames();
  return 0;
}
