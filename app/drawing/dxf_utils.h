#pragma once
// The DXF writer: drawings as release-12 DXF text files that hold a single
// ENTITIES section (lines, arcs, circles, polylines, bulged half ellipses and
// texts) and nothing else. Stateless procedures; the drawing class keeps the
// open file, the four mapping values and the layer and hands them over.
//
// Lines end in CR LF and hold one item each: a group code or an integer with
// a blank before (a minus sign for a negative integer) and after, a real in
// the same form (7 significant digits, trailing zeros dropped, no point for a
// whole value, ".5" below 1, exponent form "1.5E-05" below 1E-4 and from
// 1E7), or a string as it stands, in Windows-1252 ("?" for a character that
// code page lacks).

#include <cstdint>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>

namespace keld::app::drawing {

// A fault of the drawings' run time: 6 overflow, 9 subscript out of range,
// 11 division by zero, 13 type mismatch, 52 a file that is not open, 57 a
// write that failed.
class DrawFault : public std::runtime_error {
 public:
  DrawFault(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

// DXF x = x * scaleX + offsetX, DXF y = y * scaleY + offsetY.
struct DxfMapping {
  float scaleX = 0, scaleY = 0, offsetX = 0, offsetY = 0;
};

struct DxfPoint {
  std::int32_t x = 0, y = 0;
};

// A DXF output file.
class DxfFile {
 public:
  DxfFile() = default;
  DxfFile(const DxfFile&) = delete;
  DxfFile& operator=(const DxfFile&) = delete;
  ~DxfFile() { close(); }
  // Creates the file or empties it; false when it cannot be written.
  bool open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  // One line; a file that is not open raises 52, a failed write 57.
  void line(const std::string& text);
  // Closes the file; 57 when the last writes failed.
  void close();

 private:
  std::FILE* file_ = nullptr;
};

// The number forms of the file.
std::string dxfReal(float value);
std::string dxfInteger(long value);
// UTF-8 text in Windows-1252, "?" for a character the code page lacks.
std::string toWindows1252(const std::string& utf8);

void sb_DXFHeader(DxfFile& file, DxfMapping& mapping);
void sb_DXFEnd(DxfFile& file);
void sb_DXFLine(DxfFile& file, const DxfMapping& mapping, float x1, float y1, float x2, float y2,
                std::int16_t layer);
void sb_DXFArc(DxfFile& file, const DxfMapping& mapping, float cx, float cy, float radius,
               float startAngle, float endAngle, std::int16_t layer);
void sb_DXFCircle(DxfFile& file, const DxfMapping& mapping, float cx, float cy, float radius,
                  std::int16_t layer);
// Points 0 to count - 1; a count beyond the points raises 9 before anything
// is written.
void sb_DXFPolyLine(DxfFile& file, const DxfMapping& mapping, std::span<const DxfPoint> points,
                    std::int16_t count, std::int16_t layer);
void sb_DXFText(DxfFile& file, const DxfMapping& mapping, std::int16_t horizontal,
                std::int16_t vertical, float x, float y, float alignX, float alignY, float height,
                const std::string& text, float rotation, std::int16_t layer);
void sb_DXFRightHalfEllipse(DxfFile& file, const DxfMapping& mapping, float cx, float cy, float r,
                            std::int16_t layer);
void sb_DXFLeftHalfEllipse(DxfFile& file, const DxfMapping& mapping, float cx, float cy, float r,
                           std::int16_t layer);
void sb_DXFRightHalfEllipseNarrow(DxfFile& file, const DxfMapping& mapping, float cx, float cy,
                                  float r, std::int16_t layer);
// The scales from the drawing's extents (a width of 0 raises 11) and the
// offsets from its origin.
void sb_DXFScale(float& scaleX, float& scaleY, float width, float height);
void sb_DXFOrigin(float scaleX, float scaleY, float& offsetX, float& offsetY, float x0, float y0);

}  // namespace keld::app::drawing
