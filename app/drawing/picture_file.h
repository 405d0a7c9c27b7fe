#pragma once
// The drawing class's pictures as SVG files. A recorded picture is written
// as an SVG document that any viewer shows (lines, polylines, polygons,
// ellipses, arcs and texts in the pens and fonts they were recorded with,
// the recorded window filling the view box) and in which every element
// carries its record (data-rec: the call and its numbers), so that reading
// the file gives the same picture back, record for record. The reader takes
// only such files, through the hardened XML parser, at most 16 MB; anything
// else reads as nothing. The placeable export (bSaveMetaFileAsPlaceable)
// writes the picture into a box given in units per inch.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/drawing/norv_draw.h"

namespace keld::app::drawing {

inline constexpr std::size_t kPictureFileCap = 16u * 1024u * 1024u;

// The picture as SVG: the view box is (0, 0, boxWidth, boxHeight) and the
// recorded window fills it (each axis scaled apart); widthText and
// heightText, when not empty, are the document's width and height
// attributes ("3in"). Without a box the view box is the recorded window's
// size.
std::string pictureSvg(const RecordedPicture& picture, double boxWidth = 0, double boxHeight = 0,
                       const std::string& widthText = {}, const std::string& heightText = {});
// The picture of an SVG text written by pictureSvg; nothing when the text is
// not such a picture (not XML, not SVG, no recorded window, a record with an
// unknown call or a number out of range, larger than the cap).
std::optional<RecordedPicture> readPictureSvg(const std::string& text);
// The same from a file: a missing, unreadable or too large file is nothing.
std::optional<RecordedPicture> readPictureFile(const std::string& path);
// Writes the SVG file whole (a temporary file renamed over the name); false
// when it cannot be written, the name then untouched.
bool writePictureFile(const std::string& path, const std::string& svg);

// The placeable export: the picture into the box (left, right, top,
// bottom) of `unitsPerInch` units per inch, as an SVG file of that size in
// inches. Returns 1 when written, 0 otherwise (the caller does not look).
std::int32_t bSaveMetaFileAsPlaceable(std::int32_t metafile, const std::string& fileName,
                                      std::int16_t left, std::int16_t right, std::int16_t top,
                                      std::int16_t bottom, std::int16_t unitsPerInch);

}  // namespace keld::app::drawing
