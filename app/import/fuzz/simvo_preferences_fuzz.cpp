// Fuzz target of the simulator link's stored preferences: any bytes as the
// content of the stream "NORVSIMVOINFO" of a compound file held in memory,
// loaded through the storage wrapper. The preferences always hold their two
// stream entries, and a load that succeeds leaves them clean.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/import/simvo_preferences.h"
#include "platform/fuzz/own_folder.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// A compound file image whose preferences stream holds the bytes.
std::string imageWith(const std::string& bytes) {
  static const std::string path = [] {
    // In a folder of the run's own, removed when it ends.
    return keld::platform::fuzz::ownFolder("simvo") + "/case.svc";
  }();
  keld::platform::Ref<keld::platform::Storage> root;
  if (keld::platform::failed(keld::platform::createCompoundFile(
          path, keld::platform::kStgmReadWrite | keld::platform::kStgmCreate, root)))
    return {};
  keld::platform::Ref<keld::platform::Stream> stream;
  if (keld::platform::failed(root->createStream(keld::app::psf::kSimvoInfoStream,
                                                keld::platform::kStgmReadWrite, stream)) ||
      keld::platform::failed(keld::platform::writeStreamContents(*stream, bytes)) ||
      keld::platform::failed(stream->commit()))
    return {};
  stream.reset();
  root.reset();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  std::string image;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) image.append(buffer, n);
  std::fclose(f);
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keld::app::psf;
  const std::string image = imageWith(std::string(reinterpret_cast<const char*>(data), size));
  if (image.empty()) return 0;
  keld::platform::Ref<keld::platform::Storage> root;
  if (keld::platform::failed(keld::platform::openCompoundFileImage(image, root))) return 0;
  SIVXPREF preferences;
  preferences.InitialEfficiency = 0.7;
  const bool loaded = preferences.Load(makeStorageWrapper(root).get());
  require(preferences.sidePreferences.size() == 2);
  if (loaded) require(!preferences.isDirty);
  return 0;
}
