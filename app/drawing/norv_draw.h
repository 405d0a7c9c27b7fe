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
#include "platform/variant.h"

namespace keld::app::drawing {

inline constexpr std::int32_t kDrawErrorBase = static_cast<std::int32_t>(0x80040000u);
inline constexpr char kDrawErrorSource[] = "NORVDrawUtilities.NORVDraw";

class DrawError : public std::runtime_error {
 public:
  explicit DrawError(int n);
  DrawError(int n, const std::string& description);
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
    enum Kind { kPen, kBrush, kFont, kStock, kRecording, kPicture, kDevice } kind = kPen;
    std::int32_t style = 0, width = 0, colour = 0, size = 0, escapement = 0, index = 0;
    RecordedPicture picture;  // a recording or a recorded picture
    class PictureDevice* device = nullptr;  // a device context (not owned)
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

// A device context that pictures play into: a picture box's, a printer's.
// The mapping (mode, viewport, window, saved states) is kept here; a device
// draws a picture so that its recorded window fills the viewport, x and y
// scaled apart. A device has a handle in the tables while it lives.
class PictureDevice {
 public:
  PictureDevice();
  virtual ~PictureDevice();
  PictureDevice(const PictureDevice&) = delete;
  PictureDevice& operator=(const PictureDevice&) = delete;
  std::int32_t handle() const { return handle_; }

  // 4, 6 the printable size in mm; 8, 10 in pixels; 88, 90 pixels per inch.
  virtual int GetDeviceCaps(int index) = 0;
  int SetMapMode(int mode);
  int SetViewportOrgEx(int x, int y);
  // 0 (failed) for a zero extent.
  int SetViewportExtEx(int x, int y);
  int SetWindowExtEx(int x, int y);
  int SetWindowOrgEx(int x, int y);
  int SaveDC();
  int RestoreDC();
  int mapMode() const { return mapMode_; }
  // Plays the picture of the handle into the viewport; 0 when the handle is
  // no picture or the device failed.
  int PlayMetaFile(std::int32_t metafile);
  // The printer's calls: escapes 10 STARTDOC (input the document name),
  // 11 ENDDOC, 12 GETPHYSPAGESIZE and 13 GETPRINTINGOFFSET (into `out`);
  // a negative result is a failure. A device that is no printer fails them.
  virtual int Escape(int code, const std::string& input, DxfPoint* out);
  virtual int StartPage() { return 0; }
  virtual int EndPage() { return -1; }
  // Abandons the document in progress: no page of it is kept.
  virtual int AbortDoc() { return -1; }
  virtual int DeleteDC() { return 1; }

 protected:
  virtual bool play(const RecordedPicture& picture, int vx, int vy, int vw, int vh) = 0;

 private:
  struct Mapping {
    int mode = 1, vx = 0, vy = 0, vw = 1, vh = 1, wx = 0, wy = 0, ww = 1, wh = 1;
  };
  std::int32_t handle_ = 0;
  int mapMode_ = 1;
  Mapping mapping_;
  std::vector<Mapping> saved_;
};

// The drawing surface the play and copy operations and the setting plan
// work on: a picture box.
class PictureTarget {
 public:
  virtual ~PictureTarget() = default;
  virtual std::int16_t ScaleMode() const = 0;
  virtual void ScaleMode(std::int16_t mode) = 0;
  virtual float ScaleLeft() const = 0;
  virtual float ScaleTop() const = 0;
  virtual float ScaleWidth() const = 0;
  virtual float ScaleHeight() const = 0;
  virtual void Scale(float x1, float y1, float x2, float y2) = 0;
  virtual std::int32_t hDC() = 0;
  // The outer size in twips, the clear and the persistent image.
  virtual float Width() const = 0;
  virtual float Height() const = 0;
  virtual void Cls() = 0;
  virtual void AutoRedraw(bool on) = 0;
};

// What the picture operations need of the platform: the application's
// current printer, and the clipboard export with its owner test. The
// drawings' windows install them; without them the operations that need
// them fail with an error naming what is missing.
struct PictureServices {
  // The device context of the current printer (0: none).
  std::function<std::int32_t()> printerDC;
  // The clipboard export bSaveMetaFileAsClipboard: the picture as a metafile
  // picture of that mapping mode and extents (hundredths of a millimetre, or
  // negative: the aspect only).
  std::function<std::int32_t(std::int32_t hwnd, std::int32_t metafile, std::int32_t mode,
                             std::int32_t x, std::int32_t y)>
      saveAsClipboard;
  // The clipboard still holds what the export put there for this picture.
  std::function<bool(std::int32_t metafile)> clipboardHolds;
};
PictureServices setPictureServices(PictureServices services);
const PictureServices& pictureServices();

// Opens a picture file written by CreateFile with a name (an SVG file);
// the handle of the picture, 0 when it cannot be read.
std::int32_t GetMetaFileA(const std::string& name);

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

  // The pictures. The picture argument is a file name (the file is opened
  // and released again) or a handle (kept); anything else is a type
  // mismatch (13). The optional values of the play operations are all given
  // or all left out.
  void PlayPicture(PictureTarget& target, const platform::Variant& picture,
                   std::optional<float> width = {}, std::optional<float> left = {},
                   std::optional<float> top = {});
  void PlayRectangularPicture(PictureTarget& target, const platform::Variant& picture,
                              std::optional<float> width = {}, std::optional<float> height = {},
                              std::optional<float> left = {}, std::optional<float> top = {});
  void PrintPicture(float& left, float& right, float& top, float& bottom, std::int16_t& copies,
                    const platform::Variant& picture);
  void PrintSquarePicture(float& left, float& right, float& top, float& bottom,
                          std::int16_t& copies, const platform::Variant& picture,
                          std::int32_t& printerDC);
  void PrintRectangularPicture(float& left, float& right, float& top, float& bottom,
                               std::int16_t& copies, const platform::Variant& picture,
                               float& ratio, std::int32_t& printerDC);
  void ClipboardCopyPicture(PictureTarget& target, const platform::Variant& picture,
                            std::int32_t& hwnd);
  void ClipboardCopyRectangularPicture(PictureTarget& target, const platform::Variant& picture,
                                       std::int32_t& hwnd, float& xFactor, float& yFactor);
  void PlaceableMetafile(const platform::Variant& picture, std::string& fileName);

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

  void play(PictureTarget& target, const platform::Variant& picture, bool rectangular,
            std::optional<float> width, std::optional<float> height, std::optional<float> left,
            std::optional<float> top);
  void print(float left, float right, float top, float bottom, std::int16_t copies,
             const platform::Variant& picture, std::int32_t dc, std::optional<float> ratio);
  void copy(PictureTarget& target, const platform::Variant& picture, std::int32_t hwnd,
            std::optional<std::pair<float, float>> factors);

  std::int32_t outputHandle_ = 0;
  DxfMapping mapping_{};
  DxfFile dxf_;
  std::int32_t currentPen_ = 0;
};

}  // namespace keld::app::drawing
