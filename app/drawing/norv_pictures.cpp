// The drawing class's picture operations: playing a picture into a picture
// box, printing it, copying it to the clipboard and saving it placeable;
// the device contexts they play into and the picture files read by name.
#include <cmath>
#include <utility>

#include "app/drawing/norv_draw.h"
#include "app/drawing/picture_file.h"

namespace keld::app::drawing {

namespace {

// The one set of services shared by the process. Being a local static it is built on first use, so
// it is ready even for code that runs during start-up.
PictureServices& servicesSlot() {
  static PictureServices s;
  return s;
}

// Something to undo on the way out of an operation, error or not: a picture
// opened by name released, a scale restored, a document abandoned.
class OnExit {
 public:
  // Guards run in reverse order of declaration. An operation therefore declares the release of a
  // picture after the reset of the device, so that the picture is released first.
  explicit OnExit(std::function<void()> f) : f_(std::move(f)) {}
  ~OnExit() {
    if (f_) f_();
  }
  // Called once an operation has succeeded, when the undo would spoil the result. The destructor
  // then finds an empty function and does nothing.
  void dismiss() { f_ = nullptr; }
  // Not copyable, so that one undo can't run twice.
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;

 private:
  std::function<void()> f_;
};

// The picture argument's handle: a name opens the file (released by the
// caller through `opened`), a number is the caller's handle.
std::int32_t metafileOf(const platform::Variant& picture, bool& opened) {
  // The flag is set before the file is read, so a name that can't be opened gives opened true with
  // handle 0. Callers therefore test both before they delete, and raise their own error for 0.
  opened = false;
  if (picture.type() == platform::VarType::String) {
    opened = true;
    return GetMetaFileA(picture.stringValue());
  }
  const std::optional<double> v = picture.toDouble();
  if (!v || picture.isArray() || picture.isObject() || picture.isEmpty()) throw DrawError(13);
  return int32(*v);
}

// Builds error 48 with a text that names the library and the entry point; copy() raises it when no
// clipboard service is installed.
DrawError missing(const char* library, const char* entry) {
  return DrawError(48, std::string("The picture export ") + library + " (" + entry +
                           ") is not in this build");
}

}  // namespace

// Keeps both the plain number and the one clients see: 4027 is stored as n_ and, with a base of
// 0x80040000, as 0x80040FBB in number_.
DrawError::DrawError(int n, const std::string& description)
    : std::runtime_error(description), n_(n), number_(kDrawErrorBase + n) {}

// Hands back the services that were in place, so a caller can put them back later.
PictureServices setPictureServices(PictureServices services) {
  return std::exchange(servicesSlot(), std::move(services));
}
const PictureServices& pictureServices() { return servicesSlot(); }

// Reads the file and enters the picture in the table of drawing objects. A handle of 0 means the
// file could not be read as a picture. Any other handle belongs to the caller, who must delete it
// to free the entry.
std::int32_t GetMetaFileA(const std::string& name) {
  std::optional<RecordedPicture> picture = readPictureFile(name);
  if (!picture) return 0;
  GlobalDrawUtil::Object o;
  o.kind = GlobalDrawUtil::Object::kPicture;
  o.picture = std::move(*picture);
  o.picture.fileName = name;
  return GlobalDrawUtil::add(std::move(o));
}

// ---- device contexts ----

PictureDevice::PictureDevice() {
  // Enters the device in the same table as pens and pictures, so that a plain integer handle can
  // lead back to it. The entry holds a bare pointer, which the destructor must take out again.
  GlobalDrawUtil::Object o;
  o.kind = GlobalDrawUtil::Object::kDevice;
  o.device = this;
  handle_ = GlobalDrawUtil::add(std::move(o));
}

PictureDevice::~PictureDevice() {
  // The entry may already be gone, or the handle may belong to something else by now. It is
  // removed only if it still points to this device.
  const GlobalDrawUtil::Object* o = GlobalDrawUtil::find(handle_);
  if (o && o->device == this) GlobalDrawUtil::remove(handle_);
}

int PictureDevice::SetMapMode(int mode) {
  // An unknown mode changes nothing and returns 0. Since valid modes start at 1, the previous mode
  // returned on success can't be mistaken for failure.
  if (mode < 1 || mode > 8) return 0;
  return std::exchange(mapping_.mode, mode);
}
int PictureDevice::SetViewportOrgEx(int x, int y) {
  mapping_.vx = x;
  mapping_.vy = y;
  return 1;
}
int PictureDevice::SetViewportExtEx(int x, int y) {
  // An extent of zero on either axis is refused with the mapping left as it was. play() and
  // print() rely on this result to catch a picture area that comes to nothing.
  if (x == 0 || y == 0) return 0;
  mapping_.vw = x;
  mapping_.vh = y;
  return 1;
}
int PictureDevice::SetWindowExtEx(int x, int y) {
  if (x == 0 || y == 0) return 0;
  mapping_.ww = x;
  mapping_.wh = y;
  return 1;
}
int PictureDevice::SetWindowOrgEx(int x, int y) {
  mapping_.wx = x;
  mapping_.wy = y;
  return 1;
}
int PictureDevice::SaveDC() {
  // Saves the whole mapping, not just the origin or extent, and returns the new depth: 1 for the
  // first save, 2 for a nested one.
  saved_.push_back(mapping_);
  return static_cast<int>(saved_.size());
}
int PictureDevice::RestoreDC() {
  // Takes back the latest save only. With nothing saved it returns 0 and keeps the current
  // mapping.
  if (saved_.empty()) return 0;
  mapping_ = saved_.back();
  saved_.pop_back();
  return 1;
}
// Answers each escape with a failure. print() stops with 4026 on a negative answer to its first
// query, before it starts a document.
int PictureDevice::Escape(int, const std::string&, DxfPoint*) { return -1; }

int PictureDevice::PlayMetaFile(std::int32_t metafile) {
  // A handle that is unknown or names another kind of object, such as a pen, gives 0. Otherwise
  // the current map mode is noted and the picture is played into the viewport rectangle; the
  // window extents are not handed on.
  const GlobalDrawUtil::Object* o = GlobalDrawUtil::find(metafile);
  if (!o || o->kind != GlobalDrawUtil::Object::kPicture) return 0;
  mapMode_ = mapping_.mode;
  return play(o->picture, mapping_.vx, mapping_.vy, mapping_.vw, mapping_.vh) ? 1 : 0;
}

// ---- playing ----

void NORVDraw::play(PictureTarget& target, const platform::Variant& picture, bool rectangular,
                    std::optional<float> width, std::optional<float> height,
                    std::optional<float> left, std::optional<float> top) {
  float w = 0, h = 0, x = 0, y = 0;
  // Read before any change, because the guard below needs the caller's own mode.
  const std::int16_t mode = target.ScaleMode();
  // The box's scale comes back on every way out.
  OnExit restore([&target, mode, given = width.has_value()] {
    if (!given) target.ScaleMode(mode);
  });
  // With no width the picture fills the box, measured in inches so that it can be multiplied by
  // dots per inch below; any left, top or height is then ignored. With a width, the position is
  // required too, and the height as well for a rectangular picture, or 13 is raised.
  if (!width) {
    target.ScaleMode(5);
    w = target.ScaleWidth();
    h = target.ScaleHeight();
  } else {
    if ((rectangular && !height) || !left || !top) throw DrawError(13);
    w = *width;
    h = rectangular ? *height : 0;
    x = *left;
    y = *top;
  }
  // Looked up after the scale has been read, as the surface is what supplies the handle. A handle
  // that is not a device raises 4027.
  const GlobalDrawUtil::Object* dc = GlobalDrawUtil::find(target.hDC());
  if (!dc || dc->kind != GlobalDrawUtil::Object::kDevice) throw DrawError(4027);
  PictureDevice& device = *dc->device;
  device.SetMapMode(8);
  const std::int16_t dpiX = int16(device.GetDeviceCaps(88)), dpiY = int16(device.GetDeviceCaps(90));
  device.SetViewportOrgEx(int32(x * dpiX), int32(y * dpiY));
  // A square picture takes its height from the width but uses the vertical resolution, so it stays
  // square in inches: 2 inches at 96 by 72 dots per inch become 192 by 144 dots.
  const std::int32_t ey = rectangular ? int32(h * dpiY) : int32(w * dpiY);
  // The device's mapping is reset on every way out too.
  OnExit reset([&device] {
    device.SetMapMode(1);
    device.SetViewportExtEx(1, 1);
    device.SetViewportOrgEx(0, 0);
    device.SetWindowExtEx(1, 1);
    device.SetWindowOrgEx(0, 0);
  });
  if (device.SetViewportExtEx(int32(w * dpiX), ey) == 0) throw DrawError(4027);
  bool opened = false;
  const std::int32_t metafile = metafileOf(picture, opened);
  // Frees the picture only if it was opened here by name; a handle the caller passed in remains
  // the caller's.
  OnExit release([this, opened, metafile] {
    if (opened && metafile != 0) DeleteFile(metafile);
  });
  if (metafile == 0) throw DrawError(4027);
  if (device.PlayMetaFile(metafile) == 0) throw DrawError(4027);
}

void NORVDraw::PlayPicture(PictureTarget& target, const platform::Variant& picture,
                           std::optional<float> width, std::optional<float> left,
                           std::optional<float> top) {
  play(target, picture, false, width, std::nullopt, left, top);
}

void NORVDraw::PlayRectangularPicture(PictureTarget& target, const platform::Variant& picture,
                                      std::optional<float> width, std::optional<float> height,
                                      std::optional<float> left, std::optional<float> top) {
  play(target, picture, true, width, height, left, top);
}

// ---- printing ----

void NORVDraw::print(float left, float right, float top, float bottom, std::int16_t copies,
                     const platform::Variant& picture, std::int32_t dc,
                     std::optional<float> ratio) {
  const GlobalDrawUtil::Object* o = GlobalDrawUtil::find(dc);
  if (!o || o->kind != GlobalDrawUtil::Object::kDevice) throw DrawError(4026);
  PictureDevice& device = *o->device;
  DxfPoint point{};
  // Asks whether the device can answer the two page queries before anything is started. The point
  // they fill in is not used afterwards.
  if (device.Escape(12, {}, &point) < 0 || device.Escape(13, {}, &point) < 0) throw DrawError(4026);
  // The device gives its page size in millimetres; 25.4 to the inch brings it to the unit of the
  // margins.
  const float pageWidth = static_cast<float>(device.GetDeviceCaps(4) / 25.4);
  const float pageHeight = static_cast<float>(device.GetDeviceCaps(6) / 25.4);
  const std::int16_t dpiX = int16(device.GetDeviceCaps(88)), dpiY = int16(device.GetDeviceCaps(90));
  const float W = pageWidth - left - right, H = pageHeight - top - bottom;
  // Margins that add up to more than the page raise 4026 here, while no document is open yet.
  if (W < 0 || H < 0) throw DrawError(4026);
  if (device.Escape(10, "NORV Draw Utilities", nullptr) < 0) throw DrawError(4026);
  // From here a failure abandons the document: no page of it is left.
  OnExit abandon([&device] { device.AbortDoc(); });
  bool opened = false;
  const std::int32_t metafile = metafileOf(picture, opened);
  OnExit release([this, opened, metafile] {
    if (opened && metafile != 0) DeleteFile(metafile);
  });
  if (metafile == 0) throw DrawError(4026);
  float pw = W, ph = H, offX = 0, offY = 0;
  // Without a ratio the largest square that fits is centred along the longer side. An area 7 by 10
  // inches gives a 7 by 7 square moved down by 1.5.
  if (!ratio) {
    if (H >= W) {
      pw = ph = W;
      offY = (H - W) / 2;
    } else {
      pw = ph = H;
      offX = (W - H) / 2;
    }
  } else {
    const float r = *ratio;
    // The ratio is width to height and is used as a divisor, so zero, infinity and NaN raise 11
    // first. NaN passes the comparison with zero and is caught by isfinite.
    if (!(r != 0) || !std::isfinite(r)) throw DrawError(11);
    if (static_cast<float>(H * r) > W)
      ph = W / r;
    else if (static_cast<float>(W / r) > H)
      pw = H * r;
    // Centres the fitted rectangle. In an area 7 by 10, a ratio of 2 is limited by the width and
    // gives 7 by 3.5, moved down by 3.25; a ratio of 0.5 is limited by the height and gives 5 by
    // 10, moved right by 1.
    offX = (W - pw) / 2;
    offY = (H - ph) / 2;
  }
  // The counter is an int, wider than the 16-bit count, so it can pass 32767 and end the loop. A
  // count below 1 starts and ends the document without a page.
  for (int copy = 1; copy <= copies; ++copy) {
    if (device.StartPage() <= 0) throw DrawError(4026);
    // The mapping is set again on each page, after StartPage, so no copy depends on what the page
    // before left behind.
    device.SetMapMode(8);
    if (device.SetViewportExtEx(int32(pw * dpiX), int32(ph * dpiY)) == 0) throw DrawError(4026);
    device.SetViewportOrgEx(int32((gfLeftMargin + offX) * dpiX), int32((gfTopMargin + offY) * dpiY));
    if (device.PlayMetaFile(metafile) == 0) throw DrawError(4026);
    if (device.EndPage() < 0) throw DrawError(4026);
  }
  if (device.Escape(11, {}, nullptr) < 0) throw DrawError(4026);
  // Comes after the document has been closed successfully; an earlier dismissal would leave a
  // failed document open.
  abandon.dismiss();
}

void NORVDraw::PrintPicture(float& left, float& right, float& top, float& bottom,
                            std::int16_t& copies, const platform::Variant& picture) {
  // Without a printer service the handle is 0, which print() looks up like any other and refuses
  // with 4026 if it names no device.
  const std::int32_t dc = pictureServices().printerDC ? pictureServices().printerDC() : 0;
  print(left, right, top, bottom, copies, picture, dc, std::nullopt);
}

void NORVDraw::PrintSquarePicture(float& left, float& right, float& top, float& bottom,
                                  std::int16_t& copies, const platform::Variant& picture,
                                  std::int32_t& printerDC) {
  print(left, right, top, bottom, copies, picture, printerDC, std::nullopt);
}

void NORVDraw::PrintRectangularPicture(float& left, float& right, float& top, float& bottom,
                                       std::int16_t& copies, const platform::Variant& picture,
                                       float& ratio, std::int32_t& printerDC) {
  // Passing a ratio is what selects the rectangular fit in print(); the two other methods pass
  // none and get the square.
  print(left, right, top, bottom, copies, picture, printerDC, ratio);
}

// ---- the clipboard and the placeable file ----

void NORVDraw::copy(PictureTarget& target, const platform::Variant& picture, std::int32_t hwnd,
                    std::optional<std::pair<float, float>> factors) {
  const std::int16_t mode = target.ScaleMode();
  // The corners must be read before the scale mode changes, since the surface reports them in its
  // current units. Mode 0 is a scale of the user's own, which the mode number alone can't bring
  // back, so the guard sets the corners again.
  const float top = target.ScaleTop(), left = target.ScaleLeft();
  const float right = left + target.ScaleWidth(), bottom = top + target.ScaleHeight();
  OnExit restore([&target, mode, top, left, right, bottom] {
    target.ScaleMode(mode);
    if (mode == 0) target.Scale(left, top, right, bottom);
  });
  target.ScaleMode(6);
  std::int32_t x = 0, y = 0;
  if (!factors) {
    // Millimetres times 100 give the size in hundredths of a millimetre. The shorter side is used
    // for both: a surface 80 by 50 mm gives 5000 by 5000.
    x = int32(target.ScaleWidth() * 100);
    if (target.ScaleHeight() * 100 < static_cast<float>(x)) x = int32(target.ScaleHeight() * 100);
    y = x;
  } else {
    // Each side is scaled on its own: factors 0.5 and 1 on a surface 80 by 50 mm give 4000 by
    // 5000.
    x = int32(target.ScaleWidth() * factors->first * 100);
    y = int32(target.ScaleHeight() * factors->second * 100);
  }
  // Tested before the picture is opened, so no file is read when there is nothing to hand it to.
  if (!pictureServices().saveAsClipboard) throw missing("cmeta32", "bSaveMetaFileAsClipboard");
  bool opened = false;
  const std::int32_t metafile = metafileOf(picture, opened);
  OnExit release([this, opened, metafile] {
    if (opened && metafile != 0) DeleteFile(metafile);
  });
  if (metafile == 0) throw DrawError(4029);
  if (!factors)
    pictureServices().saveAsClipboard(hwnd, metafile, 8, x, y);
  else
    pictureServices().saveAsClipboard(hwnd, metafile, 7, -x, -y);
}

void NORVDraw::ClipboardCopyPicture(PictureTarget& target, const platform::Variant& picture,
                                    std::int32_t& hwnd) {
  copy(target, picture, hwnd, std::nullopt);
}

void NORVDraw::ClipboardCopyRectangularPicture(PictureTarget& target,
                                               const platform::Variant& picture,
                                               std::int32_t& hwnd, float& xFactor,
                                               float& yFactor) {
  copy(target, picture, hwnd, std::make_pair(xFactor, yFactor));
}

void NORVDraw::PlaceableMetafile(const platform::Variant& picture, std::string& fileName) {
  bool opened = false;
  const std::int32_t metafile = metafileOf(picture, opened);
  OnExit release([this, opened, metafile] {
    if (opened && metafile != 0) DeleteFile(metafile);
  });
  // Also reached when a named file could not be read, since that gives handle 0.
  if (metafile == 0) throw DrawError(4028);
  // The frame runs from 0 to 4320 on both axes at 1440 units to the inch, so the file is 3 inches
  // square.
  bSaveMetaFileAsPlaceable(metafile, fileName, 0, 4320, 0, 4320, 1440);
}

}  // namespace keld::app::drawing
