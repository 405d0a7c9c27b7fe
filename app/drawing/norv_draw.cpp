/*
 * Turns drawing calls in the caller's units either into records of a picture held in memory or
 * into calls of the DXF writer, with DXF tested in each drawing method. Recordings, pictures,
 * pens, brushes and fonts live in one table shared by all instances and are reached by number. In
 * picture mode CreateFile opens a recording, Define_Mapping and the drawing methods append to it
 * through record(), and CloseFile turns it into a picture under a new handle. Drawing outside that
 * span finds no recording and raises the error of the method concerned. In DXF mode the same
 * methods write to the instance's own file between CreateFile and CloseFile.
 */
#include "app/drawing/norv_draw.h"

#include <cmath>
#include <utility>

#include "app/drawing/picture_file.h"
#include "app/shell/program_init.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app::drawing {

namespace {

// Built on first use, so it is ready even for objects constructed during static start-up. A
// std::map keeps an entry where it is while others are added, and recording() and select() rely on
// that when they hold pointers into it.
std::map<std::int32_t, GlobalDrawUtil::Object>& objects() {
  static std::map<std::int32_t, GlobalDrawUtil::Object> table;
  return table;
}
// Starts at 1 so that 0 stays free to mean no object. Removing an object does not give its number
// back; only reset() winds the counter back.
std::int32_t& nextHandle() {
  static std::int32_t next = 1;
  return next;
}

// A fault of the DXF writer reaches the caller as the drawing class's error.
template <class F> void dxfCall(F&& f) {
  try {
    f();
  } catch (const DrawFault& fault) {
    throw DrawError(fault.number());
  }
}

// Pi is taken as 3.142, so 360 degrees give 6.284, slightly more than a full turn. arc() allows
// for such small differences when it decides whether a curve is closed.
float radians(float degrees) { return degrees * 3.142f / 180.0f; }

// Adds in long and checks before narrowing, so a sum outside 16 bits raises 6 instead of wrapping:
// 3600 + 29170 = 32770 fails.
std::int16_t sum16(long a, long b) {
  const long s = a + b;
  if (s < -32768 || s > 32767) throw DrawError(6);
  return static_cast<std::int16_t>(s);
}

}  // namespace

std::string drawErrorText(int n) {
  switch (n) {
    case 6: return "Overflow";
    case 9: return "Subscript out of range";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 52: return "Bad file name or number";
    case 57: return "Device I/O error";
    case 4003: return "The brush could not be created";
    case 4004: return "The font could not be created";
    case 4005: return "The picture could not be closed";
    case 4006: return "The picture could not be started";
    case 4007: return "The black pen is not available";
    case 4008: return "The black pen could not be selected";
    case 4009: return "The dotted pen could not be selected";
    case 4010: return "The drawing's mapping could not be set";
    case 4012: return "The arc could not be drawn";
    case 4013: return "The ellipse could not be drawn";
    case 4014: return "The dotted pen could not be selected for the ellipse";
    case 4015: return "The line could not be drawn";
    case 4016: return "The polygon could not be drawn";
    case 4017: return "The polyline could not be drawn";
    case 4018: return "The quadrant could not be drawn";
    case 4019: return "The semicircle could not be drawn";
    case 4020: return "The drawing object could not be deleted";
    case 4021: return "The drawing object could not be selected";
    case 4022: return "The pen could not be created";
    case 4023: return "The aligned text could not be written";
    case 4024: return "The text could not be written";
    case 4025: return "The stock object is not available";
    case 4033: return "The DXF file could not be created";
    default: return "Drawing error " + std::to_string(n);
  }
}

// The base is already a negative 32-bit number, so adding n keeps the result negative: 4015
// becomes 0x80040FAF, which is -2147217489.
DrawError::DrawError(int n)
    : std::runtime_error(drawErrorText(n)), n_(n), number_(kDrawErrorBase + n) {}

// In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is tested after rounding, so
// 32767.4 passes and 32767.5 fails. The test is written as a negated "inside the range" so that a
// NaN, which fails every comparison, raises 6 as well.
std::int16_t int16(double v) {
  const double r = std::nearbyint(v);
  if (!(r >= -32768 && r <= 32767)) throw DrawError(6);
  return static_cast<std::int16_t>(r);
}

std::int32_t int32(double v) {
  const double r = std::nearbyint(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw DrawError(6);
  return static_cast<std::int32_t>(r);
}

float gfLeftMargin = 0, gfRightMargin = 0, gfTopMargin = 0, gfBottomMargin = 0;

namespace {
std::function<void()>& pageSetupDialog() {
  static std::function<void()> show;
  return show;
}
}  // namespace

// Returns the dialog installed before, so a caller can put it back later. An empty function
// uninstalls the dialog.
std::function<void()> setPageSetupDialog(std::function<void()> show) {
  return std::exchange(pageSetupDialog(), std::move(show));
}

// Points become inches by dividing by 72, so 36 points give 0.5. The caller's values are stored
// before the dialog is looked for; without a dialog they are what remains in the shared margins.
void NORVDraw::PrinterMargins(float& left, float& right, float& top, float& bottom) {
  gfLeftMargin = left / 72.0f;
  gfRightMargin = right / 72.0f;
  gfTopMargin = top / 72.0f;
  gfBottomMargin = bottom / 72.0f;
  if (!pageSetupDialog()) {
    platform::messageBox("The page set-up dialog is not in this build.",
                         gsProgramName.empty() ? std::string("KELD") : gsProgramName,
                         platform::kMbOk | platform::kMbIconInformation);
    return;
  }
  // The margins are read as soon as this call returns, so the dialog has to finish its editing
  // before it returns. Mind the order of gfPageMargins, top, bottom, left, right, which differs
  // from the order of the parameters.
  pageSetupDialog()();
  gfTopMargin = gfPageMargins[0] / 72.0f;
  gfBottomMargin = gfPageMargins[1] / 72.0f;
  gfLeftMargin = gfPageMargins[2] / 72.0f;
  gfRightMargin = gfPageMargins[3] / 72.0f;
}

std::string GlobalDrawUtil::gsDrawFontName;
std::int32_t GlobalDrawUtil::glDotPen = 0;
// One buffer for all instances, filled by fillPoints and read by poly. Its size of 61 is the upper
// limit for the points of one polygon or polyline.
std::array<DxfPoint, 61> GlobalDrawUtil::gPolyPoints{};
// The number of living NORVDraw instances; the destructor clears the export tokens when it falls
// to zero.
std::int16_t GlobalDrawUtil::giDrawObjects = 0;
std::int32_t GlobalDrawUtil::glPMeta32 = 0, GlobalDrawUtil::glCMeta32 = 0;

std::int32_t GlobalDrawUtil::add(Object object) {
  const std::int32_t h = nextHandle()++;
  objects()[h] = std::move(object);
  return h;
}

// The pointer holds until that entry is removed; adding other objects does not disturb it.
GlobalDrawUtil::Object* GlobalDrawUtil::find(std::int32_t handle) {
  auto it = objects().find(handle);
  return it == objects().end() ? nullptr : &it->second;
}

bool GlobalDrawUtil::remove(std::int32_t handle) { return objects().erase(handle) > 0; }

void GlobalDrawUtil::reset() {
  // The device contexts of live devices stay: their owners hold them.
  std::int32_t next = 1;
  // The map runs in ascending order, so next ends one past the highest device handle that stays:
  // with devices 2 and 5 left, the next handle is 6. With none left, numbering starts again at 1.
  // This keeps a new object from taking the number of a living device.
  for (auto it = objects().begin(); it != objects().end();) {
    if (it->second.kind == Object::kDevice) {
      next = it->first + 1;
      ++it;
    } else {
      it = objects().erase(it);
    }
  }
  nextHandle() = next;
  gsDrawFontName.clear();
  glDotPen = 0;
  gPolyPoints = {};
  giDrawObjects = 0;
  glPMeta32 = glCMeta32 = 0;
}

NORVDraw::NORVDraw() {
  GlobalDrawUtil::Object pen;
  pen.kind = GlobalDrawUtil::Object::kPen;
  pen.style = 2;
  pen.width = 1;
  // The constructor points the shared glDotPen at its own new pen, so dashed lines of all
  // instances use the pen of the instance created last.
  GlobalDrawUtil::glDotPen = GlobalDrawUtil::add(pen);
  GlobalDrawUtil::gsDrawFontName = "Arial";
  // The tokens of the picture export while an instance lives.
  GlobalDrawUtil::glPMeta32 = 1;
  GlobalDrawUtil::glCMeta32 = 2;
  ++GlobalDrawUtil::giDrawObjects;
}

NORVDraw::~NORVDraw() {
  // An instance that outlives reset() takes the count below zero, so the test is <= 0 and the
  // count is set back to 0.
  if (--GlobalDrawUtil::giDrawObjects <= 0) {
    GlobalDrawUtil::giDrawObjects = 0;
    GlobalDrawUtil::glPMeta32 = GlobalDrawUtil::glCMeta32 = 0;
  }
}

// Looks the handle up afresh on each call, because CloseFile removes the entry but leaves
// outputHandle_ as it was. The kind is checked as well, since the DXF token 1 may also be the
// number of some object in the table.
RecordedPicture* NORVDraw::recording() {
  GlobalDrawUtil::Object* o = GlobalDrawUtil::find(outputHandle_);
  return o && o->kind == GlobalDrawUtil::Object::kRecording ? &o->picture : nullptr;
}

bool NORVDraw::record(const std::string& call, std::vector<std::int32_t> args, std::string text) {
  RecordedPicture* p = recording();
  if (!p) return false;
  p->records.push_back({call, std::move(args), std::move(text)});
  return true;
}

// Returns the handle selected before, so the caller can restore it. A result of 0 is ambiguous:
// either the selection failed or nothing had been selected yet. Callers therefore also look at
// recording() or currentPen_ before they report an error.
std::int32_t NORVDraw::select(std::int32_t handle) {
  const GlobalDrawUtil::Object* o = GlobalDrawUtil::find(handle);
  if (!recording() || !o) return 0;
  // The object itself goes into the picture, so that the picture plays
  // alone, read from its file too.
  const std::int32_t style = o->kind == GlobalDrawUtil::Object::kStock ? o->index : o->style;
  record("SelectObject", {handle, static_cast<std::int32_t>(o->kind), style, o->width, o->colour});
  return std::exchange(currentPen_, handle);
}

// The angle is in degrees and the escapement in tenths, counted back from a full turn: 90 gives
// 3600 - 900 = 2700, and 0 gives 3600. Both conversions run before the recording is checked, so an
// angle too large raises 6 rather than 4004.
std::int32_t NORVDraw::CharSize(std::int16_t size, std::int16_t angle) {
  if (DXF) return 0;
  const std::int16_t tenths = int16(10.0 * angle);
  const std::int16_t escapement = sum16(3600, -static_cast<long>(tenths));
  if (!recording()) throw DrawError(4004);
  GlobalDrawUtil::Object font;
  font.kind = GlobalDrawUtil::Object::kFont;
  font.size = -size;
  font.escapement = escapement;
  const std::int32_t h = GlobalDrawUtil::add(font);
  record("CreateFontA", {-size, 0, escapement, 0}, GlobalDrawUtil::gsDrawFontName);
  // Recorded directly instead of through select(), so currentPen_ still names the pen. Otherwise
  // the next DashLine would restore the font where the pen belongs.
  record("SelectObject", {h, GlobalDrawUtil::Object::kFont, 0, -size, escapement});
  return h;
}

void NORVDraw::DrawLine(float x1, float y1, float x2, float y2) {
  if (DXF) {
    dxfCall([&] { sb_DXFLine(dxf_, mapping_, x1, y1, x2, y2, DXFLayer); });
    return;
  }
  // The start must fit 16 bits but the end may use 32: with x1 = 40000 the call raises 6, while x2
  // = 40000 is recorded.
  const std::int16_t a = int16(x1), b = int16(y1);
  if (!record("MoveToEx", {a, b})) throw DrawError(4015);
  const std::int32_t c = int32(x2), d = int32(y2);
  if (!record("LineTo", {c, d})) throw DrawError(4015);
}

void NORVDraw::DashLine(float x1, float y1, float x2, float y2) {
  if (DXF) {
    DrawLine(x1, y1, x2, y2);
    return;
  }
  const std::int32_t previous = select(GlobalDrawUtil::glDotPen);
  // A 0 with a recording in progress is let through, since it is also the answer when no pen had
  // been selected before. In that case there is nothing to restore afterwards either.
  if (previous == 0 && !recording()) throw DrawError(4009);
  DrawLine(x1, y1, x2, y2);
  if (!DXF && previous != 0 && select(previous) == 0) throw DrawError(4009);
}

void NORVDraw::Define_Mapping(float x1, float y1, float x2, float y2) {
  const float w = x2 - x1, h = y2 - y1;
  if (DXF) {
    dxfCall([&] {
      // The scale comes first because sb_DXFOrigin is given the scale factors.
      sb_DXFScale(mapping_.scaleX, mapping_.scaleY, w, h);
      sb_DXFOrigin(mapping_.scaleX, mapping_.scaleY, mapping_.offsetX, mapping_.offsetY, x1, y1);
    });
    return;
  }
  // The height is negated and the origin set to the y2 edge, so that y grows upwards. For (0, 0)
  // to (100, 50) the extent is 100, -50 and the origin 0, 50: y = 50 falls on the top edge and y =
  // 0 on the bottom. All four values are converted before anything is recorded, so an overflow
  // leaves the picture unchanged.
  const std::int32_t ew = int32(w), eh = int32(-h), ox = int32(x1), oy = int32(y2);
  RecordedPicture* p = recording();
  if (!p) throw DrawError(4010);
  record("SetWindowExtEx", {ew, eh});
  record("SetWindowOrgEx", {ox, oy});
  // The window is kept beside the records too, so it can be read without searching them. A later
  // Define_Mapping replaces these values.
  p->hasWindow = true;
  p->extX = ew;
  p->extY = eh;
  p->orgX = ox;
  p->orgY = oy;
}

void NORVDraw::fillPoints(std::int16_t n, std::span<const float> X, std::span<const float> Y) {
  // Nothing beyond the buffer or the caller's arrays is touched.
  if (n > static_cast<int>(GlobalDrawUtil::gPolyPoints.size()) ||
      (n > 0 && (X.size() < static_cast<std::size_t>(n) || Y.size() < static_cast<std::size_t>(n))))
    throw DrawError(9);
  // Works on a copy and stores it at the end, so a coordinate that overflows halfway leaves the
  // shared points as they were. Entries from n onwards keep what an earlier call put there.
  std::array<DxfPoint, 61> points = GlobalDrawUtil::gPolyPoints;
  for (int i = 0; i < n; ++i)
    points[static_cast<std::size_t>(i)] = {int32(X[static_cast<std::size_t>(i)]),
                                           int32(Y[static_cast<std::size_t>(i)])};
  GlobalDrawUtil::gPolyPoints = points;
}

void NORVDraw::poly(const char* call, int error, std::int16_t n, std::span<const float> X,
                    std::span<const float> Y) {
  // Both modes draw from the shared integer points, so a DXF polyline gets rounded coordinates
  // too, unlike the floats that DrawLine passes on.
  fillPoints(n, X, Y);
  if (DXF) {
    dxfCall([&] { sb_DXFPolyLine(dxf_, mapping_, GlobalDrawUtil::gPolyPoints, n, DXFLayer); });
    return;
  }
  // The braces make a list of one element, the count, not a vector of n zeros. Three points give
  // seven numbers: 3, then x and y of each. A reader of the picture relies on the size being 1 +
  // 2n.
  std::vector<std::int32_t> args{n};
  for (int i = 0; i < n; ++i) {
    args.push_back(GlobalDrawUtil::gPolyPoints[static_cast<std::size_t>(i)].x);
    args.push_back(GlobalDrawUtil::gPolyPoints[static_cast<std::size_t>(i)].y);
  }
  if (!record(call, std::move(args))) throw DrawError(error);
}

void NORVDraw::DrawPolygon(std::int16_t n, std::span<const float> X, std::span<const float> Y) {
  poly("Polygon", 4016, n, X, Y);
}

void NORVDraw::DrawPolyLine(std::int16_t n, std::span<const float> X, std::span<const float> Y) {
  poly("Polyline", 4017, n, X, Y);
}

void NORVDraw::DrawBox(float x1, float y1, float x2, float y2) {
  // Five points for four corners: a polyline does not close itself, so the first corner is
  // repeated.
  const std::array<float, 5> X{x1, x2, x2, x1, x1}, Y{y1, y1, y2, y2, y1};
  DrawPolyLine(5, X, Y);
}

void NORVDraw::DrawBoxFilled(float x1, float y1, float x2, float y2) {
  // The first corner is repeated here as well, because in DXF mode poly writes a polygon as a
  // polyline, which then has to return to its start by itself.
  const std::array<float, 5> X{x1, x2, x2, x1, x1}, Y{y1, y1, y2, y2, y1};
  DrawPolygon(5, X, Y);
}

void NORVDraw::arc(int error, std::int16_t dashed, float a, float b, float s, float e, float cx,
                   float cy, bool ellipseError) {
  // Top is the larger y, as the caller's y axis points upwards.
  const std::int16_t left = int16(cx - a), right = int16(cx + a), top = int16(cy + b),
                     bottom = int16(cy - b);
  const std::int16_t xs = int16(a * std::cos(radians(s)) + cx), ys = int16(b * std::sin(radians(s)) + cy);
  const std::int16_t xe = int16(a * std::cos(radians(e)) + cx), ye = int16(b * std::sin(radians(e)) + cy);
  std::int32_t previous = 0;
  if (dashed != 0) {
    previous = select(GlobalDrawUtil::glDotPen);
    if (previous == 0 && !recording()) throw DrawError(4014);
  }
  // Ends that lie less than 2 units apart on both axes count as the same point, and the closed
  // curve is recorded instead. For radius 1000 around 0, 0 from 0 to 360 degrees, the ends round
  // to (1000, 0) and (1000, 1), the 1 coming from the rough pi, so an Ellipse is recorded.
  const bool drawn = std::abs(xs - xe) >= 2 || std::abs(ys - ye) >= 2
                         ? record("Arc", {left, top, right, bottom, xs, ys, xe, ye})
                         : record("Ellipse", {left, top, right, bottom});
  if (!drawn) throw DrawError(error);
  // A successful select returns the dotted pen's handle here, so 0 does mean failure. Only
  // DrawEllipse asks for that to be raised; DrawArc passes it over.
  if (dashed != 0 && previous != 0 && select(previous) == 0 && ellipseError) throw DrawError(4014);
}

void NORVDraw::DrawArc(std::int16_t dashed, float r, float start, float end, float cx, float cy) {
  if (DXF) {
    dxfCall([&] { sb_DXFArc(dxf_, mapping_, cx, cy, r, start, end, DXFLayer); });
    return;
  }
  arc(4012, dashed, r, r, start, end, cx, cy, false);
}

void NORVDraw::DrawEllipse(std::int16_t dashed, float a, float b, float start, float end, float cx,
                           float cy) {
  if (!DXF) {
    arc(4013, dashed, a, b, start, end, cx, cy, true);
    return;
  }
  // Radii within 0.001 count as a circle and a sweep of 300 degrees or more as a full turn.
  // Otherwise the sign of start picks the side: 90 to 270 with a = 2, b = 10 gives the left half,
  // -90 to 90 the right. The half ellipses are given only b; a merely chooses the narrow form when
  // it is below 0.3 b, here 2 < 3.
  const bool circular = static_cast<float>(std::fabs(a - b)) <= 0.001f;
  const bool full = static_cast<float>(std::fabs(start - end)) >= 300.0f;
  dxfCall([&] {
    if (circular && full) {
      sb_DXFCircle(dxf_, mapping_, cx, cy, a, DXFLayer);
    } else if (start >= 0) {
      if (circular)
        sb_DXFArc(dxf_, mapping_, cx, cy, b, start, end, DXFLayer);
      else
        sb_DXFLeftHalfEllipse(dxf_, mapping_, cx, cy, b, DXFLayer);
    } else if (a >= static_cast<float>(0.3f * b)) {
      sb_DXFRightHalfEllipse(dxf_, mapping_, cx, cy, b, DXFLayer);
    } else {
      sb_DXFRightHalfEllipseNarrow(dxf_, mapping_, cx, cy, b, DXFLayer);
    }
  });
}

void NORVDraw::fixedArc(int error, float cx, float cy, float r, std::int16_t q, bool semi) {
  static const std::array<std::array<float, 2>, 4> quadrant{{{90, 0}, {0, -90}, {-90, -180}, {-180, -270}}};
  static const std::array<std::array<float, 2>, 4> half{{{180, 0}, {90, -90}, {0, -180}, {-90, -270}}};
  if (DXF) {
    // A q outside 0 to 3 raises no error: the angles, or the end points in picture mode, stay at
    // 0.
    float s = 0, e = 0;
    if (q >= 0 && q <= 3) {
      s = (semi ? half : quadrant)[static_cast<std::size_t>(q)][0];
      e = (semi ? half : quadrant)[static_cast<std::size_t>(q)][1];
    }
    dxfCall([&] { sb_DXFArc(dxf_, mapping_, cx, cy, r, s, e, DXFLayer); });
    return;
  }
  const std::int16_t left = int16(cx - r), right = int16(cx + r), top = int16(cy + r),
                     bottom = int16(cy - r), x = int16(cx), y = int16(cy);
  // The end points on the circle: east, south, west, north.
  const std::array<std::array<std::int16_t, 2>, 4> at{{{right, y}, {x, bottom}, {left, y}, {x, top}}};
  std::array<std::int16_t, 2> from{0, 0}, to{0, 0};
  if (q >= 0 && q <= 3) {
    static const std::array<std::array<int, 2>, 4> quadrantPoints{{{0, 1}, {1, 2}, {2, 3}, {3, 0}}};
    static const std::array<std::array<int, 2>, 4> halfPoints{{{3, 1}, {0, 2}, {1, 3}, {2, 0}}};
    const auto& pick = (semi ? halfPoints : quadrantPoints)[static_cast<std::size_t>(q)];
    from = at[static_cast<std::size_t>(pick[0])];
    to = at[static_cast<std::size_t>(pick[1])];
  }
  if (!record("Arc", {left, bottom, right, top, from[0], from[1], to[0], to[1]})) throw DrawError(error);
}

void NORVDraw::DrawQuadrant(float cx, float cy, float r, std::int16_t q) {
  fixedArc(4018, cx, cy, r, q, false);
}

void NORVDraw::DrawSemiCircle(float cx, float cy, float r, std::int16_t q) {
  fixedArc(4019, cx, cy, r, q, true);
}

void NORVDraw::WriteText(float x, float y, const std::string& text) {
  if (DXF) {
    dxfCall([&] {
      // Passes the same alignment codes, 0 and 3, that WriteTextAlign uses when h and v are both
      // 0, with the one point given twice.
      sb_DXFText(dxf_, mapping_, 0, 3, x, y, x, y, DXFTextHeight, text, DXFTextRot, DXFLayer);
    });
    return;
  }
  if (!record("TextOutA", {int32(x), int32(y), static_cast<std::int32_t>(text.size())}, text))
    throw DrawError(4024);
}

void NORVDraw::WriteTextAlign(std::int16_t h, std::int16_t v, float x1, float y1, float x2,
                              float y2, const std::string& text) {
  if (DXF) {
    // DXF mode needs only to know whether h and v are zero. Picture mode uses their values, added
    // into one flag word, so v = 24 with h = 6 records 30. The second point x2, y2 is used by DXF
    // alone.
    const std::int16_t hc = h != 0 ? 1 : 0, vc = v != 0 ? 1 : 3;
    dxfCall([&] {
      sb_DXFText(dxf_, mapping_, hc, vc, x1, y1, x2, y2, DXFTextHeight, text, DXFTextRot, DXFLayer);
    });
    return;
  }
  const std::int16_t flags = sum16(v, h);
  if (!record("SetTextAlign", {flags})) throw DrawError(4023);
  if (!record("TextOutA", {int32(x1), int32(y1), static_cast<std::int32_t>(text.size())}, text))
    throw DrawError(4023);
  if (v != 0 && !record("SetTextAlign", {0})) throw DrawError(4023);
}

std::int32_t NORVDraw::CreateFile(const std::optional<std::string>& name) {
  if (DXF) {
    if (!name || name->empty()) throw DrawError(4033);
    if (!dxf_.open(*name)) throw DrawError(4033);
    try {
      // The header is given mapping_ as it stands now, so in DXF mode Define_Mapping can come
      // before CreateFile. In picture mode it has to follow, because it writes into the recording.
      sb_DXFHeader(dxf_, mapping_);
    } catch (const DrawFault&) {
      // Nothing is left open on the way out.
      try {
        // A second fault while closing is swallowed, so that the caller gets 4033 and not the
        // fault of the clean-up.
        dxf_.close();
      } catch (const DrawFault&) {
      }
      throw DrawError(4033);
    }
    outputHandle_ = 1;
    return outputHandle_;
  }
  GlobalDrawUtil::Object dc;
  dc.kind = GlobalDrawUtil::Object::kRecording;
  if (name) dc.picture.fileName = *name;
  const std::int32_t h = GlobalDrawUtil::add(std::move(dc));
  // Must be set before the first record(), which finds the recording through outputHandle_.
  outputHandle_ = h;
  record("SetROP2", {13});
  record("SetBkMode", {1});
  const std::int32_t black = StockObjectSelect(7);
  if (black == 0) throw DrawError(4007);
  // On an instance's first file currentPen_ is 0, so select returns 0 even though it worked;
  // finding black in currentPen_ afterwards tells success from failure.
  if (select(black) == 0 && currentPen_ != black) throw DrawError(4008);
  return h;
}

std::int32_t NORVDraw::CloseFile() {
  if (DXF) {
    dxfCall([&] { sb_DXFEnd(dxf_); });
    return 0;
  }
  RecordedPicture* p = recording();
  if (!p) throw DrawError(4005);
  GlobalDrawUtil::Object picture;
  picture.kind = GlobalDrawUtil::Object::kPicture;
  // The contents are moved out before the entry is removed, since p points into that entry. The
  // picture gets a handle of its own, and the old recording handle is dead from here on.
  picture.picture = std::move(*p);
  GlobalDrawUtil::remove(outputHandle_);
  // A recording named at CreateFile goes to its SVG file as well; one that
  // cannot be written leaves no picture behind.
  if (!picture.picture.fileName.empty() &&
      !writePictureFile(picture.picture.fileName, pictureSvg(picture.picture)))
    throw DrawError(4005);
  return GlobalDrawUtil::add(std::move(picture));
}

// Despite its name this only creates an object for the stock index and returns its handle;
// ObjectSelect puts it into use. Each call adds a new entry, even for an index asked for before.
std::int32_t NORVDraw::StockObjectSelect(std::int16_t index) {
  if (DXF) return 0;
  if (index < 0 || index > 19) throw DrawError(4025);
  GlobalDrawUtil::Object stock;
  stock.kind = GlobalDrawUtil::Object::kStock;
  stock.index = index;
  return GlobalDrawUtil::add(stock);
}

std::int32_t NORVDraw::PenCreate(std::int16_t style, std::int16_t width, std::int32_t colour) {
  if (DXF) return 0;
  // A width of 0 is accepted; only negative widths and styles outside 0 to 6 are refused.
  if (style < 0 || style > 6 || width < 0) throw DrawError(4022);
  GlobalDrawUtil::Object pen;
  pen.kind = GlobalDrawUtil::Object::kPen;
  pen.style = style;
  pen.width = width;
  pen.colour = colour;
  return GlobalDrawUtil::add(pen);
}

std::int32_t NORVDraw::BrushCreate(std::int32_t colour) {
  if (DXF) return 0;
  GlobalDrawUtil::Object brush;
  brush.kind = GlobalDrawUtil::Object::kBrush;
  brush.colour = colour;
  return GlobalDrawUtil::add(brush);
}

void NORVDraw::ObjectDelete(std::int32_t handle) {
  if (DXF) return;
  const GlobalDrawUtil::Object* o = GlobalDrawUtil::find(handle);
  // Recordings and pictures are refused here, as they end through CloseFile and DeleteFile. The
  // removal stands last so that it runs only once the other tests have passed. Selections already
  // recorded carry the object's values and do not need it any more.
  if (!o || o->kind == GlobalDrawUtil::Object::kRecording ||
      o->kind == GlobalDrawUtil::Object::kPicture || !GlobalDrawUtil::remove(handle))
    throw DrawError(4020);
}

void NORVDraw::ObjectSelect(std::int32_t handle) {
  if (DXF) return;
  if (select(handle) == 0 && currentPen_ != handle) throw DrawError(4021);
}

// Unlike ObjectDelete, an unknown handle or one of another kind is ignored, so releasing the same
// picture twice raises no error.
void NORVDraw::DeleteFile(std::int32_t handle) {
  if (DXF) return;
  const GlobalDrawUtil::Object* o = GlobalDrawUtil::find(handle);
  if (o && o->kind == GlobalDrawUtil::Object::kPicture) GlobalDrawUtil::remove(handle);
}

}  // namespace keld::app::drawing
