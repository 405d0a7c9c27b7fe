/*
 * Stores recorded pictures as SVG and reads them back. Writing plays the records in order,
 * tracking pen, brush, font and position, and emits an element per record: a visible shape where
 * one can be drawn, an empty group otherwise. The element also carries the original call and its
 * numbers in data-rec, and the window goes on the root. Reading ignores the shapes and rebuilds
 * the picture from those attributes, so rounding in the drawn geometry does not reach the records.
 * The placeable save goes through the writer with a frame size in inches.
 */
#include "app/drawing/picture_file.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "datamodel/reader/xml_document.h"
#include "platform/atomic_file.h"

namespace keld::app::drawing {

namespace {

// The calls a picture holds and how many numbers each takes (-1: a point
// count followed by that many points).
int svgArgCount(const std::string& call) {
  static const std::map<std::string, int> counts{
      {"SetWindowExtEx", 2}, {"SetWindowOrgEx", 2}, {"SetROP2", 1},   {"SetBkMode", 1},
      {"SelectObject", 5},   {"MoveToEx", 2},       {"LineTo", 2},    {"Polyline", -1},
      {"Polygon", -1},       {"Ellipse", 4},        {"Arc", 8},       {"TextOutA", 3},
      {"SetTextAlign", 1},   {"CreateFontA", 4}};
  // An unknown call gives -2, which makes readRecord reject the file. A newly recorded call
  // therefore needs a row in the table before pictures that hold it can be read back.
  const auto it = counts.find(call);
  return it == counts.end() ? -2 : it->second;
}

std::string escapeXml(const std::string& text) {
  std::string out;
  // Works on one character at a time and never looks at its own output, so an ampersand it has
  // written is not escaped again.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // Kept through the parser's normalising of line ends and of blanks in
      // attribute values.
      case '\r': out += "&#13;"; break;
      case '\n': out += "&#10;"; break;
      case '\t': out += "&#9;"; break;
      // The cast matters where char is signed: bytes of 0x80 and above, which make up multi-byte
      // UTF-8, would otherwise count as below 0x20 and turn into question marks.
      default:
        // The other control characters have no form in XML.
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
  }
  return out;
}

std::string number(double v) {
  char buffer[32];
  // Six significant digits, without trailing zeros: 3.0 becomes 3 and a third becomes 0.333333.
  // This is for drawn geometry; the integers in data-rec are written in full.
  std::snprintf(buffer, sizeof buffer, "%.6g", v);
  return buffer;
}

std::string colourText(std::int32_t colour) {
  // Room for exactly seven characters and the terminator; the masks below keep each part to two
  // digits.
  char buffer[8];
  const auto c = static_cast<std::uint32_t>(colour);
  // Red is in the lowest byte of the colour value, so 0x0000FF comes out as #ff0000.
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu);
  return buffer;
}

// The state of the playing: the pen, the brush, the font, the text
// alignment and the current position.
struct SvgState {
  // The starting values apply to records that draw before they select anything: a thin solid black
  // pen and no brush.
  bool penNull = false;
  std::int32_t penStyle = 0, penWidth = 0, penColour = 0;
  bool brushSet = false;
  std::int32_t brushColour = 0xFFFFFF;
  std::int32_t fontHeight = 12, escapement = 0, align = 0;
  std::int32_t x = 0, y = 0;
};

std::string strokeOf(const SvgState& s) {
  // Returns at once, as width and dashes mean nothing for a pen that does not draw.
  if (s.penNull) return " stroke=\"none\"";
  std::string out = " stroke=\"" + colourText(s.penColour) + "\"";
  // A pen of width 0 or 1 is one pixel wide at any scale; a wider one is as
  // wide as the drawing's units say.
  if (s.penWidth > 1)
    out += " stroke-width=\"" + number(s.penWidth) + "\"";
  else
    out += " stroke-width=\"1\" vector-effect=\"non-scaling-stroke\"";
  // Dash lengths are in the same units as the stroke width. A style not listed here is drawn
  // solid.
  switch (s.penStyle) {
    case 1: out += " stroke-dasharray=\"6 3\""; break;
    case 2: out += " stroke-dasharray=\"1 2\""; break;
    case 3: out += " stroke-dasharray=\"6 2 1 2\""; break;
    case 4: out += " stroke-dasharray=\"6 2 1 2 1 2\""; break;
    default: break;
  }
  return out;
}

// Writes the form that readRecord parses: the name, then the numbers with single spaces, such as
// "LineTo 10 20".
std::string recordText(const PictureRecord& r) {
  std::string out = r.call;
  for (std::int32_t a : r.args) out += " " + std::to_string(a);
  return out;
}

constexpr double kPi = 3.14159265358979323846;

// The arc of the ellipse in (l, t, r, b) from the radial through (xs, ys)
// to the radial through (xe, ye), counter-clockwise as it shows on the
// page; `flipped` when the picture's y axis points up.
std::string arcPath(const std::vector<std::int32_t>& a, bool flipped) {
  // The first four numbers are the bounding box, the next two a point on the starting radial and
  // the last two a point on the ending one. The caller has checked that there are eight.
  const double l = a[0], t = a[1], r = a[2], b = a[3];
  const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
  const double rx = std::fabs(r - l) / 2.0, ry = std::fabs(b - t) / 2.0;
  // The points give only directions from the centre and need not lie on the ellipse. When both
  // directions agree the sweep starts at 0 and the loop above the drawing code raises it to a full
  // turn.
  const double ts = std::atan2(a[5] - cy, a[4] - cx), te = std::atan2(a[7] - cy, a[6] - cx);
  // Counter-clockwise on the page: the angle grows when y points up and
  // falls when y points down.
  double sweep = flipped ? te - ts : ts - te;
  while (sweep <= 0) sweep += 2 * kPi;
  const auto at = [&](double t) {
    return number(cx + rx * std::cos(t)) + " " + number(cy + ry * std::sin(t));
  };
  // The step direction and the SVG sweep flag must change together. With y pointing down, a start
  // at the right and an end at the top give angles 0 and -90 degrees, so a sweep of 90 runs
  // through -45, by the upper right.
  const double direction = flipped ? 1.0 : -1.0;
  const int flag = flipped ? 1 : 0;
  std::string d = "M " + at(ts);
  // In two halves, so that a full turn is drawn too.
  const double mid = ts + direction * sweep / 2;
  d += " A " + number(rx) + " " + number(ry) + " 0 0 " + std::to_string(flag) + " " + at(mid);
  d += " A " + number(rx) + " " + number(ry) + " 0 0 " + std::to_string(flag) + " " +
       at(ts + direction * sweep);
  return d;
}

}  // namespace

// Produces the whole SVG text. The box is the size of the viewBox, while the width and height
// texts, if not empty, give the physical size and are written as they are.
std::string pictureSvg(const RecordedPicture& picture, double boxWidth, double boxHeight,
                       const std::string& widthText, const std::string& heightText) {
  // A zero extent is taken as 1 because it is a divisor below. A box size of zero or less falls
  // back to the size of the extent without its sign.
  const double ew = picture.extX != 0 ? picture.extX : 1, eh = picture.extY != 0 ? picture.extY : 1;
  const double bw = boxWidth > 0 ? boxWidth : std::fabs(ew);
  const double bh = boxHeight > 0 ? boxHeight : std::fabs(eh);
  // Picture units to the box: x' = (x - ox) * bw / ew, the same for y, so a
  // negative extent turns the axis.
  const double sx = bw / ew, sy = bh / eh;
  const bool flipped = sy < 0;
  std::ostringstream out;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << number(bw) << " "
      << number(bh) << "\"";
  if (!widthText.empty()) out << " width=\"" << widthText << "\"";
  if (!heightText.empty()) out << " height=\"" << heightText << "\"";
  // Keeps the original integers, since the matrix is rounded and has zero extents replaced;
  // readPictureSvg takes the window from here.
  out << " data-window=\"" << picture.orgX << " " << picture.orgY << " " << picture.extX << " "
      << picture.extY << "\" data-has-window=\"" << (picture.hasWindow ? 1 : 0) << "\">\n";
  // No fill is the default for the group, so shapes that do not name a fill stay open.
  out << "<g fill=\"none\" transform=\"matrix(" << number(sx) << " 0 0 " << number(sy) << " "
      << number(-picture.orgX * sx) << " " << number(-picture.orgY * sy) << ")\">\n";
  SvgState s;
  for (const PictureRecord& r : picture.records) {
    const std::string rec = " data-rec=\"" + recordText(r) + "\"";
    const auto& a = r.args;
    // The argument count is tested along with the name in each branch, as the records are indexed
    // directly. A record of another size falls through to the last branch and is kept without a
    // shape.
    if (r.call == "SelectObject" && a.size() == 5) {
      if (a[1] == GlobalDrawUtil::Object::kBrush) {
        s.brushSet = true;
        s.brushColour = a[4];
      } else if (a[1] == GlobalDrawUtil::Object::kPen) {
        s.penNull = a[2] == 5;
        s.penStyle = a[2];
        s.penWidth = a[3];
        s.penColour = a[4];
      } else if (a[1] == GlobalDrawUtil::Object::kStock) {
        // The stock objects: 0 white, 4 black and 5 null brushes, 6 white,
        // 7 black and 8 null pens.
        if (a[2] == 0 || a[2] == 4) {
          s.brushSet = true;
          s.brushColour = a[2] == 0 ? 0xFFFFFF : 0;
        } else if (a[2] == 5) {
          s.brushSet = false;
        } else if (a[2] >= 6 && a[2] <= 8) {
          s.penNull = a[2] == 8;
          s.penStyle = 0;
          s.penWidth = 0;
          s.penColour = a[2] == 6 ? 0xFFFFFF : 0;
        }
      }
      // Changes of state draw nothing but still leave an element, so that the order of the records
      // survives in the file.
      out << "<g" << rec << "/>\n";
    } else if (r.call == "CreateFontA" && a.size() == 4) {
      // The sign of the height is dropped for the font size. The smallest 32-bit integer has no
      // positive counterpart, so it is replaced before abs() would overflow.
      s.fontHeight = a[0] == INT32_MIN ? INT32_MAX : std::abs(a[0]);
      s.escapement = a[2];
      out << "<g" << rec << " data-text=\"" << escapeXml(datamodel::latin1ToUtf8(r.text)) << "\"/>\n";
    } else if (r.call == "SetTextAlign" && a.size() == 1) {
      s.align = a[0];
      out << "<g" << rec << "/>\n";
    } else if (r.call == "MoveToEx" && a.size() == 2) {
      s.x = a[0];
      s.y = a[1];
      out << "<g" << rec << "/>\n";
    } else if (r.call == "LineTo" && a.size() == 2) {
      out << "<line x1=\"" << s.x << "\" y1=\"" << s.y << "\" x2=\"" << a[0] << "\" y2=\"" << a[1]
          << "\"" << strokeOf(s) << rec << "/>\n";
      // The end of the line becomes the start of the next, so consecutive LineTo records form a
      // connected path.
      s.x = a[0];
      s.y = a[1];
    } else if ((r.call == "Polyline" || r.call == "Polygon") && !a.empty() &&
               a.size() == 1 + 2 * static_cast<std::size_t>(std::max(0, a[0]))) {
      // Reached only when the numbers match the point count: 3 points need 7 numbers, the count
      // included. A negative count is taken as 0, which keeps the unsigned size from wrapping.
      out << "<" << (r.call == "Polyline" ? "polyline" : "polygon") << " points=\"";
      for (std::size_t i = 1; i + 1 < a.size(); i += 2) out << (i > 1 ? " " : "") << a[i] << "," << a[i + 1];
      out << "\"";
      if (r.call == "Polygon") out << " fill=\"" << (s.brushSet ? colourText(s.brushColour) : "#ffffff") << "\"";
      out << strokeOf(s) << rec << "/>\n";
    } else if (r.call == "Ellipse" && a.size() == 4) {
      // The corners may come in either order, since the centre is a mean and the radii are
      // absolute values.
      const double l = a[0], t = a[1], r2 = a[2], b = a[3];
      out << "<ellipse cx=\"" << number((l + r2) / 2.0) << "\" cy=\"" << number((t + b) / 2.0)
          << "\" rx=\"" << number(std::fabs(r2 - l) / 2.0) << "\" ry=\"" << number(std::fabs(b - t) / 2.0)
          << "\"";
      // With no brush the attribute is left out and the ellipse inherits the group's empty fill.
      if (s.brushSet) out << " fill=\"" << colourText(s.brushColour) << "\"";
      out << strokeOf(s) << rec << "/>\n";
    } else if (r.call == "Arc" && a.size() == 8) {
      out << "<path d=\"" << arcPath(a, flipped) << "\"" << strokeOf(s) << rec << "/>\n";
    } else if (r.call == "TextOutA" && a.size() == 3) {
      // The text upright on the page: the turn of the axis undone, then the
      // font's escapement (tenths of a degree, counter-clockwise).
      const double turn = -static_cast<double>(s.escapement) / 10.0;
      // The centre and baseline values contain the bits of right and bottom (6 holds 2, 24 holds
      // 8), so the full mask must be tested first.
      const char* anchor = (s.align & 6) == 6 ? "middle" : (s.align & 2) ? "end" : "start";
      const char* baseline = (s.align & 24) == 24 ? "alphabetic" : (s.align & 8) ? "text-after-edge"
                                                                                  : "text-before-edge";
      // SVG applies the list from the right: the text is rotated, then mirrored to cancel a
      // negative axis of the group, then moved to its point. A font height of 0 falls back to 12.
      out << "<text transform=\"translate(" << a[0] << " " << a[1] << ") scale(" << (sx < 0 ? -1 : 1)
          << " " << (flipped ? -1 : 1) << ") rotate(" << number(turn) << ")\" font-family=\""
          << escapeXml(GlobalDrawUtil::gsDrawFontName.empty() ? std::string("Arial")
                                                              : GlobalDrawUtil::gsDrawFontName)
          << "\" font-size=\"" << (s.fontHeight > 0 ? s.fontHeight : 12) << "\" text-anchor=\"" << anchor
          << "\" dominant-baseline=\"" << baseline << "\" fill=\""
          << colourText(s.penNull ? 0 : s.penColour) << "\"" << rec << ">"
          << escapeXml(datamodel::latin1ToUtf8(r.text)) << "</text>\n";
    } else {
      // Keeps a record that no branch above could draw, with its text if it has one.
      out << "<g" << rec << (r.text.empty() ? "" : " data-text=\"" + escapeXml(datamodel::latin1ToUtf8(r.text)) + "\"")
          << "/>\n";
    }
  }
  out << "</g>\n</svg>\n";
  return out.str();
}

namespace {

// Reads integers separated by blanks, with blanks allowed at either end. On failure out may
// already hold some numbers, so callers give up on false.
bool parseNumbers(const std::string& text, std::vector<std::int64_t>& out, std::size_t most) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) break;
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
    if (ec != std::errc()) return false;
    i = static_cast<std::size_t>(end - text.data());
    // A number must end at a blank or at the end of the text, so "12a" and "1.5" are refused and
    // not cut short.
    if (i < text.size() && text[i] != ' ') return false;
    if (out.size() >= most) return false;
    out.push_back(v);
  }
  return true;
}

// Numbers are parsed as 64-bit so that one out of range is detected here instead of being
// truncated.
bool fits32(std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Takes the node's own record first and then its children, which gives the records in document
// order. An element without data-rec, such as the outer group, adds nothing itself. One bad record
// makes the whole read fail.
bool readRecord(const datamodel::XmlNode& node, RecordedPicture& picture) {
  if (const std::string* rec = node.attribute("data-rec")) {
    const std::size_t space = rec->find(' ');
    PictureRecord r;
    // With no blank the whole text is the call, and the missing numbers then fail the count check.
    r.call = rec->substr(0, space);
    const int count = svgArgCount(r.call);
    if (count == -2) return false;
    std::vector<std::int64_t> numbers;
    // At most a point count and 61 points.
    if (space != std::string::npos && !parseNumbers(rec->substr(space + 1), numbers, 123)) return false;
    if (count >= 0 && numbers.size() != static_cast<std::size_t>(count)) return false;
    // The count is checked against 0 and 61 before it is used to work out the size. "Polyline 2 0
    // 0 5 5" passes: 2 points, 5 numbers.
    if (count == -1 && (numbers.empty() || numbers[0] < 0 || numbers[0] > 61 ||
                        numbers.size() != 1 + 2 * static_cast<std::size_t>(numbers[0])))
      return false;
    for (std::int64_t v : numbers) {
      if (!fits32(v)) return false;
      r.args.push_back(static_cast<std::int32_t>(v));
    }
    // Only the text output and the font carry a text; a text on any other
    // record is not read, as writing the picture again would not keep it.
    std::string utf8;
    if (r.call == "TextOutA") {
      utf8 = node.text;
    } else if (const std::string* text = node.attribute("data-text"); text && r.call == "CreateFontA") {
      utf8 = *text;
    }
    // The writer turned Latin-1 into UTF-8, so this turns it back for the record.
    if (!utf8.empty()) datamodel::utf8ToLatin1(utf8, r.text);
    picture.records.push_back(std::move(r));
  }
  for (const datamodel::XmlNode& child : node.children)
    if (!readRecord(child, picture)) return false;
  return true;
}

}  // namespace

std::optional<RecordedPicture> readPictureSvg(const std::string& text) {
  // Size and nesting are limited before parsing; the depth limit also bounds the recursion in
  // readRecord.
  if (text.size() > kPictureFileCap) return std::nullopt;
  datamodel::XmlLimits limits;
  limits.maxBytes = kPictureFileCap;
  limits.maxDepth = 16;
  const datamodel::XmlParseResult parsed = datamodel::parseXmlText(text, limits);
  if (!parsed.root || parsed.root->name != "svg") return std::nullopt;
  const std::string* window = parsed.root->attribute("data-window");
  std::vector<std::int64_t> w;
  // The window is required and must be exactly four integers, origin first and then extent. A
  // picture without it has no usable coordinates.
  if (!window || !parseNumbers(*window, w, 4) || w.size() != 4) return std::nullopt;
  for (std::int64_t v : w)
    if (!fits32(v)) return std::nullopt;
  RecordedPicture picture;
  picture.orgX = static_cast<std::int32_t>(w[0]);
  picture.orgY = static_cast<std::int32_t>(w[1]);
  picture.extX = static_cast<std::int32_t>(w[2]);
  picture.extY = static_cast<std::int32_t>(w[3]);
  const std::string* has = parsed.root->attribute("data-has-window");
  // Anything but "1", a missing attribute included, means that no window was recorded.
  picture.hasWindow = has && *has == "1";
  for (const datamodel::XmlNode& child : parsed.root->children)
    if (!readRecord(child, picture)) return std::nullopt;
  return picture;
}

std::optional<RecordedPicture> readPictureFile(const std::string& path) {
  // A file that is unreadable, over the cap or not a valid picture gives the same empty result,
  // which GetMetaFileA turns into handle 0.
  const std::optional<std::string> text = platform::readWholeFile(path, kPictureFileCap);
  if (!text) return std::nullopt;
  return readPictureSvg(*text);
}

bool writePictureFile(const std::string& path, const std::string& svg) {
  // The write returns an error when it fails and nothing when it succeeds, hence the negation.
  return !platform::writeFileAtomically(path, svg, 0644, false).has_value();
}

std::int32_t bSaveMetaFileAsPlaceable(std::int32_t metafile, const std::string& fileName,
                                      std::int16_t left, std::int16_t right, std::int16_t top,
                                      std::int16_t bottom, std::int16_t unitsPerInch) {
  const GlobalDrawUtil::Object* o = GlobalDrawUtil::find(metafile);
  // Units per inch is a divisor and the frame must have an area, so bad values return 0 before any
  // file is written.
  if (!o || o->kind != GlobalDrawUtil::Object::kPicture || unitsPerInch <= 0 || right == left ||
      bottom == top)
    return 0;
  // The 16-bit edges are subtracted as int, so the difference can't overflow, and reversed edges
  // give the same size. With 0 to 4320 at 1440 units the box is 4320 and the size text "3in".
  const double w = std::abs(right - left), h = std::abs(bottom - top);
  const std::string svg = pictureSvg(o->picture, w, h, number(w / unitsPerInch) + "in",
                                     number(h / unitsPerInch) + "in");
  return writePictureFile(fileName, svg) ? 1 : 0;
}

}  // namespace keld::app::drawing
