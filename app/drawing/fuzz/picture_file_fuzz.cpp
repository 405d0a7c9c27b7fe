// Fuzz target of the drawing class's picture files read by name: the bytes
// are a file given to GetMetaFileA. A file that reads is a picture whose
// point records hold at most 61 points; it plays into a device context,
// written as SVG again it must read back as the same picture, and DeleteFile
// releases it.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/drawing/norv_draw.h"
#include "app/drawing/picture_file.h"
#include "platform/fuzz/own_folder.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

class CountingDevice : public keld::app::drawing::PictureDevice {
 public:
  int GetDeviceCaps(int) override { return 96; }

 protected:
  bool play(const keld::app::drawing::RecordedPicture&, int, int, int, int) override { return true; }
};

const std::string& scratchFile() {
  static const std::string path = [] {
    // In a folder of the run's own, removed when it ends.
    return keld::platform::fuzz::ownFolder("picture") + "/picture.svg";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keld::app::drawing;
  const std::string& path = scratchFile();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  require(f != nullptr);
  require(std::fwrite(data, 1, size, f) == size);
  require(std::fclose(f) == 0);
  const std::int32_t handle = GetMetaFileA(path);
  if (handle == 0) return 0;
  const GlobalDrawUtil::Object* o = GlobalDrawUtil::find(handle);
  require(o != nullptr && o->kind == GlobalDrawUtil::Object::kPicture);
  const RecordedPicture picture = o->picture;
  for (const PictureRecord& r : picture.records)
    if (r.call == "Polyline" || r.call == "Polygon")
      require(!r.args.empty() && r.args[0] >= 0 && r.args[0] <= 61 &&
              r.args.size() == 1 + 2 * static_cast<std::size_t>(r.args[0]));
  CountingDevice device;
  device.SetMapMode(8);
  device.SetViewportExtEx(100, 100);
  require(device.PlayMetaFile(handle) == 1);
  const std::optional<RecordedPicture> again = readPictureSvg(pictureSvg(picture));
  require(again.has_value());
  require(again->records == picture.records);
  require(again->orgX == picture.orgX && again->orgY == picture.orgY &&
          again->extX == picture.extX && again->extY == picture.extY &&
          again->hasWindow == picture.hasWindow);
  static NORVDraw draw;
  draw.DeleteFile(handle);
  require(GlobalDrawUtil::find(handle) == nullptr);
  return 0;
}
