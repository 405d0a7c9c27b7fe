// Fuzz target: the compound-file reader, and a walk over whatever it accepts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/error_info.h"
#include "platform/storage.h"

namespace {

using namespace keld::platform;

// Goes depth first and passes over an element that does not open, so one damaged entry does not
// end the walk.
void walk(Storage& storage, int depth) {
  std::vector<StorageElement> elements;
  // Bounds the recursion however deeply the image nests or loops: the root has depth 0, storages
  // down to depth 300 are listed, and one at 301 is not.
  if (depth > 300 || failed(storage.elements(elements))) return;
  for (const StorageElement& e : elements) {
    if (e.type == ElementType::Storage) {
      Ref<Storage> sub;
      if (succeeded(storage.openStorage(e.name, kStgmRead, sub))) walk(*sub, depth + 1);
    } else {
      Ref<Stream> stream;
      std::string bytes;
      if (succeeded(storage.openStream(e.name, kStgmRead, stream)))
        readStreamContents(*stream, bytes);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Ref<Storage> root;
  if (succeeded(
          openCompoundFileImage(std::string(reinterpret_cast<const char*>(data), size), root)))
    walk(*root, 0);
  takeErrorInfo();
  return 0;
}
