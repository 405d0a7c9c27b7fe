#pragma once
// The drawing class NORVDraw: a caller draws in its own units (placed by
// Define_Mapping) and the class sends every call either into a recorded
// picture (metafile mode, DXF false: a display list of our own that carries
// its recorded window origin and extent) or into a DXF file through the DXF
// writer (DXF true). Pens, brushes, fonts, stock objects, recording device
// contexts and recorded pictures are handles into the tables of
// GlobalDrawUtil (never 0). Every error goes to the caller as a DrawError
// numbered 0x80040000 + N, source "NORVDrawUtilities.NORVDraw", with the
// description of N; faults of the run time (6 overflow, 9 subscript,
// 11 division by zero) are DrawErrors of the same kind with those numbers.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/drawing/dxf_utils.h"

namespace keld::app::drawing {

inline constexpr std::int32_t kDrawErrorBase = static_cast<std::int32_t>(0x80040000u);
inline constexpr char kDrawErrorSource[] = "NORVDrawUtilities.NORVDraw";

class DrawError : public std::runtime_error {
 public:
  explicit DrawError(int n);
  // 0x80040000 + N.
  std::int32_t number() const { return number_; }
  int n() const { return n_; }
  const char* source() const { return kDrawErrorSource; }

 private:
  int n_;
  std::int32_t number_;
};
// The description of error N (4003 to 4033 and the run-time faults).
std::string drawErrorText(int n);

// Rounding half to even into 16 or 32 bits; outside the range the overflow
// fault (6).
std::int16_t int16(double v);
std::int32_t int32(double v);

// One platform call recorded into a picture.
struct PictureRecord {
  std::string call;
  std::vector<std::int32_t> args;
  std::string text;
  bool operator==(const PictureRecord&) const = default;
};
struct RecordedPicture {
  std::vector<PictureRecord> records;
  bool hasWindow = false;
  std::int32_t orgX = 0, orgY = 0, extX = 1, extY = 1;  // the recorded window
  std::string fileName;                                 // the SVG file named at CreateFile
};

// The module data the instances share.
struct GlobalDrawUtil {
  static std::string gsDrawFontName;
  static std::int32_t glDotPen;
  static std::array<DxfPoint, 61> gPolyPoints;
  static std::int16_t giDrawObjects;
  static std::int32_t glPMeta32, glCMeta32;

  // The objects behind the handles.
  struct Object {
    enum Kind { kPen, kBrush, kFont, kStock, kRecording, kPicture } kind = kPen;
    std::int32_t style = 0, width = 0, colour = 0, size = 0, escapement = 0, index = 0;
    RecordedPicture picture;  // a recording or a recorded picture
  };
  static std::int32_t add(Object object);
  static Object* find(std::int32_t handle);
  static bool remove(std::int32_t handle);
  static void reset();
};

// The shared print margins in inches, which the print operations and the
// setting plan use.
extern float gfLeftMargin, gfRightMargin, gfTopMargin, gfBottomMargin;
// The page set-up dialog that PrinterMargins shows (it edits the main
// window's margins, gfPageMargins, in points); the drawings' windows install
// it. Until then PrinterMargins says through the prompt that it is missing.
std::function<void()> setPageSetupDialog(std::function<void()> show);

class NORVDraw {
 public:
  NORVDraw();   // Class_Initialize
  ~NORVDraw();  // Class_Terminate
  NORVDraw(const NORVDraw&) = delete;
  NORVDraw& operator=(const NORVDraw&) = delete;

  bool DXF = false;
  std::int16_t DXFLayer = 1;
  float DXFTextHeight = 1.0f;
  float DXFTextRot = 0.0f;

  std::int32_t CharSize(std::int16_t size, std::int16_t angle);
  void DashLine(float x1, float y1, float x2, float y2);
  void Define_Mapping(float x1, float y1, float x2, float y2);
  void DrawArc(std::int16_t dashed, float r, float start, float end, float cx, float cy);
  void DrawBox(float x1, float y1, float x2, float y2);
  void DrawBoxFilled(float x1, float y1, float x2, float y2);
  void DrawEllipse(std::int16_t dashed, float a, float b, float start, float end, float cx, float cy);
  void DrawLine(float x1, float y1, float x2, float y2);
  void DrawPolygon(std::int16_t n, std::span<const float> X, std::span<const float> Y);
  void DrawPolyLine(std::int16_t n, std::span<const float> X, std::span<const float> Y);
  void DrawQuadrant(float cx, float cy, float r, std::int16_t q);
  void DrawSemiCircle(float cx, float cy, float r, std::int16_t q);
  void WriteText(float x, float y, const std::string& text);
  void WriteTextAlign(std::int16_t h, std::int16_t v, float x1, float y1, float x2, float y2,
                      const std::string& text);
  std::int32_t CreateFile(const std::optional<std::string>& name = std::nullopt);
  std::int32_t CloseFile();
  std::int32_t StockObjectSelect(std::int16_t index);
  std::int32_t PenCreate(std::int16_t style, std::int16_t width, std::int32_t colour);
  std::int32_t BrushCreate(std::int32_t colour);
  void ObjectDelete(std::int32_t handle);
  void ObjectSelect(std::int32_t handle);
  void DeleteFile(std::int32_t handle);
  // The caller's margins in points go into the shared margins (inches); the
  // page set-up dialog is shown; the margins it accepted (gfPageMargins:
  // top, bottom, left, right, points) go into the shared margins too. The
  // arguments are not written.
  void PrinterMargins(float& left, float& right, float& top, float& bottom);

  // For the picture operations and the tests.
  std::int32_t OutputHandle() const { return outputHandle_; }
  const DxfMapping& dxfMapping() const { return mapping_; }

 private:
  // The recording in progress, or nothing (the platform's zero result).
  RecordedPicture* recording();
  bool record(const std::string& call, std::vector<std::int32_t> args, std::string text = {});
  std::int32_t select(std::int32_t handle);
  void fillPoints(std::int16_t n, std::span<const float> X, std::span<const float> Y);
  // Polygon or Polyline through the points, a polyline entity in DXF mode.
  void poly(const char* call, int error, std::int16_t n, std::span<const float> X,
            std::span<const float> Y);
  void arc(int error, std::int16_t dashed, float a, float b, float s, float e, float cx, float cy,
           bool ellipseError);
  void fixedArc(int error, float cx, float cy, float r, std::int16_t q, bool semi);

  std::int32_t outputHandle_ = 0;
  DxfMapping mapping_{};
  DxfFile dxf_;
  std::int32_t currentPen_ = 0;
};

}  // namespace keld::app::drawing
