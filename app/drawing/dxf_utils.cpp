#include "app/drawing/dxf_utils.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace keld::app::drawing {

namespace {

void overflowUnlessFinite(float v) {
  if (!std::isfinite(v)) throw DrawFault(6, "Overflow");
}

float mapX(const DxfMapping& m, float x) {
  const float v = x * m.scaleX + m.offsetX;
  overflowUnlessFinite(v);
  return v;
}
float mapY(const DxfMapping& m, float y) {
  const float v = y * m.scaleY + m.offsetY;
  overflowUnlessFinite(v);
  return v;
}
float scaled(const DxfMapping& m, float length) {
  const float v = length * m.scaleX;
  overflowUnlessFinite(v);
  return v;
}

void group(DxfFile& f, int code) { f.line(dxfInteger(code)); }
void real(DxfFile& f, int code, float v) {
  group(f, code);
  f.line(dxfReal(v));
}
void text(DxfFile& f, int code, const std::string& s) {
  group(f, code);
  f.line(s);
}
void layerOf(DxfFile& f, std::int16_t layer) { text(f, 8, std::to_string(layer)); }

void polylineHeader(DxfFile& f, std::int16_t layer) {
  text(f, 0, "POLYLINE");
  layerOf(f, layer);
  group(f, 66);
  f.line(dxfInteger(1));
  real(f, 10, 0);
  real(f, 20, 0);
  real(f, 30, 0);
  group(f, 70);
  f.line(dxfInteger(2));
}
void seqend(DxfFile& f, std::int16_t layer) {
  text(f, 0, "SEQEND");
  layerOf(f, layer);
}

// The half ellipse of half-height r and half-width r / d, in sense k.
void halfEllipse(DxfFile& f, const DxfMapping& m, float cx, float cy, float r, float d, float k,
                 std::int16_t layer) {
  const float pi = static_cast<float>(4.0 * std::atan(1.0));
  const float x = mapX(m, cx), y = mapY(m, cy), R = scaled(m, r);
  static const std::array<float, 9> segment{45, 22.5f, 12.5f, 10, 10, 12.5f, 22.5f, 45, 45};
  const float deg = pi / 180.0f;
  const std::array<float, 5> parameter{
      0.0f, std::atan(2.0f * std::tan(10.0f * deg)), std::atan(2.0f * std::tan(22.5f * deg)),
      std::atan(2.0f * std::tan(45.0f * deg)), pi / 2.0f};
  polylineHeader(f, layer);
  for (int i = -4; i <= 4; ++i) {
    const float bulge = std::tan(segment[static_cast<std::size_t>(i + 4)] / 4.0f * deg);
    const float a = parameter[static_cast<std::size_t>(std::abs(i))];
    const float sign = static_cast<float>((i > 0) - (i < 0));
    const float X = x + k * (R / d) * std::cos(a);
    const float Y = y + k * sign * R * std::sin(a);
    overflowUnlessFinite(X);
    overflowUnlessFinite(Y);
    text(f, 0, "VERTEX");
    layerOf(f, layer);
    real(f, 10, X);
    real(f, 20, Y);
    real(f, 30, 0);
    real(f, 42, bulge);
  }
  seqend(f, layer);
}

}  // namespace

bool DxfFile::open(const std::string& path) {
  close();
  file_ = std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

void DxfFile::line(const std::string& text) {
  if (!file_) throw DrawFault(52, "Bad file name or number");
  if (std::fputs(text.c_str(), file_) < 0 || std::fputs("\r\n", file_) < 0)
    throw DrawFault(57, "Device I/O error");
}

void DxfFile::close() {
  if (!file_) return;
  const bool failed = std::ferror(file_) != 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed || !closed) throw DrawFault(57, "Device I/O error");
}

std::string dxfInteger(long value) {
  return (value < 0 ? "-" + std::to_string(-value) : " " + std::to_string(value)) + " ";
}

std::string dxfReal(float value) {
  if (value == 0.0f || !std::isfinite(value)) return " 0 ";
  // Seven significant digits: the mantissa's digits and the exponent.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(std::fabs(value)));
  std::string digits;
  digits += buffer[0];
  digits += std::string(buffer + 2, buffer + 8);
  const int exponent = std::atoi(buffer + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string body;
  if (exponent < -4 || exponent >= 7) {
    body = digits.substr(0, 1);
    if (digits.size() > 1) body += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    body += e;
  } else if (exponent < 0) {
    body = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      body = digits + std::string(whole - digits.size(), '0');
    } else {
      body = digits.substr(0, whole) + "." + digits.substr(whole);
    }
  }
  return (value < 0 ? "-" : " ") + body + " ";
}

std::string toWindows1252(const std::string& utf8) {
  // Code points 0x80 to 0x9F of the code page.
  static const std::array<char32_t, 32> high{
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = 0;
    std::size_t n = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      n = 4;
    } else {
      out += '?';
      ++i;
      continue;
    }
    bool valid = i + n <= utf8.size();
    for (std::size_t k = 1; valid && k < n; ++k) {
      const unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!valid) {
      out += '?';
      ++i;
      continue;
    }
    i += n;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    char mapped = '?';
    for (std::size_t k = 0; k < high.size(); ++k)
      if (high[k] != 0 && high[k] == cp) mapped = static_cast<char>(0x80 + k);
    out += mapped;
  }
  return out;
}

void sb_DXFHeader(DxfFile& file, DxfMapping& mapping) {
  mapping = {1, 1, 0, 0};
  text(file, 999, "This DXF file produced by an NORV program");
  text(file, 999, "Tube layout from T-RIVO");
  text(file, 999, "Setting Plan from Kavrin for Windows");
  text(file, 0, "SECTION");
  text(file, 2, "ENTITIES");
}

void sb_DXFEnd(DxfFile& file) {
  text(file, 0, "ENDSEC");
  text(file, 0, "EOF");
  file.close();
}

void sb_DXFLine(DxfFile& file, const DxfMapping& m, float x1, float y1, float x2, float y2,
                std::int16_t layer) {
  const float a = mapX(m, x1), b = mapY(m, y1), c = mapX(m, x2), d = mapY(m, y2);
  text(file, 0, "LINE");
  layerOf(file, layer);
  real(file, 10, a);
  real(file, 20, b);
  real(file, 30, 0);
  real(file, 11, c);
  real(file, 21, d);
  real(file, 31, 0);
}

void sb_DXFArc(DxfFile& file, const DxfMapping& m, float cx, float cy, float radius,
               float startAngle, float endAngle, std::int16_t layer) {
  const float x = mapX(m, cx), y = mapY(m, cy), r = scaled(m, radius);
  text(file, 0, "ARC");
  layerOf(file, layer);
  real(file, 10, x);
  real(file, 20, y);
  real(file, 30, 0);
  real(file, 40, r);
  real(file, 50, startAngle);
  real(file, 51, endAngle);
}

void sb_DXFCircle(DxfFile& file, const DxfMapping& m, float cx, float cy, float radius,
                  std::int16_t layer) {
  const float x = mapX(m, cx), y = mapY(m, cy), r = scaled(m, radius);
  text(file, 0, "CIRCLE");
  layerOf(file, layer);
  real(file, 10, x);
  real(file, 20, y);
  real(file, 30, 0);
  real(file, 40, r);
}

void sb_DXFPolyLine(DxfFile& file, const DxfMapping& m, std::span<const DxfPoint> points,
                    std::int16_t count, std::int16_t layer) {
  if (count > 0 && static_cast<std::size_t>(count) > points.size())
    throw DrawFault(9, "Subscript out of range");
  polylineHeader(file, layer);
  for (int i = 0; i < count; ++i) {
    const DxfPoint& p = points[static_cast<std::size_t>(i)];
    const float x = mapX(m, static_cast<float>(p.x)), y = mapY(m, static_cast<float>(p.y));
    text(file, 0, "VERTEX");
    layerOf(file, layer);
    real(file, 10, x);
    real(file, 20, y);
    real(file, 30, 0);
  }
  seqend(file, layer);
}

void sb_DXFText(DxfFile& file, const DxfMapping& m, std::int16_t horizontal,
                std::int16_t vertical, float x, float y, float alignX, float alignY, float height,
                const std::string& s, float rotation, std::int16_t layer) {
  const float ix = mapX(m, x), iy = mapY(m, y), h = scaled(m, height);
  const bool aligned = horizontal != 0 || vertical != 0;
  const float ax = aligned ? mapX(m, alignX) : 0, ay = aligned ? mapY(m, alignY) : 0;
  text(file, 0, "TEXT");
  layerOf(file, layer);
  real(file, 10, ix);
  real(file, 20, iy);
  real(file, 30, 0);
  if (aligned) {
    real(file, 11, ax);
    real(file, 21, ay);
    real(file, 31, 0);
    group(file, 72);
    file.line(dxfInteger(horizontal));
    group(file, 73);
    file.line(dxfInteger(vertical));
  }
  real(file, 40, h);
  text(file, 1, toWindows1252(s));
  real(file, 50, rotation);
}

void sb_DXFRightHalfEllipse(DxfFile& file, const DxfMapping& m, float cx, float cy, float r,
                            std::int16_t layer) {
  halfEllipse(file, m, cx, cy, r, 2, 1, layer);
}
void sb_DXFLeftHalfEllipse(DxfFile& file, const DxfMapping& m, float cx, float cy, float r,
                           std::int16_t layer) {
  halfEllipse(file, m, cx, cy, r, 2, -1, layer);
}
void sb_DXFRightHalfEllipseNarrow(DxfFile& file, const DxfMapping& m, float cx, float cy,
                                  float r, std::int16_t layer) {
  halfEllipse(file, m, cx, cy, r, 4, 1, layer);
}

void sb_DXFScale(float& scaleX, float& scaleY, float width, float height) {
  if (width == 0.0f) throw DrawFault(11, "Division by zero");
  const auto sign = [](float v) { return (v > 0) - (v < 0); };
  scaleX = 1000.0f / width;
  overflowUnlessFinite(scaleX);
  scaleY = sign(width) == sign(height) ? scaleX : -scaleX;
}

void sb_DXFOrigin(float scaleX, float scaleY, float& offsetX, float& offsetY, float x0, float y0) {
  offsetX = -x0 * scaleX;
  offsetY = -y0 * scaleY;
  overflowUnlessFinite(offsetX);
  overflowUnlessFinite(offsetY);
}

}  // namespace keld::app::drawing
