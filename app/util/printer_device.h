#pragma once
// The printer as the printing of the engine's text output files sees it
// (app/files/print_files.h): an interface without Qt, so that the case files'
// printing stays Qt-free and the program's printer (app/controls/printer.h)
// implements it without reaching into the case files.

#include <string>

namespace keld::app {

// The printer operations the printing uses. Positions and sizes are in the
// printer's device units; reading the font returns what the printer took.
// Any operation may throw when the printer cannot do it.
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  virtual int FontCount() const = 0;
  virtual std::string Fonts(int index) const = 0;
  virtual std::string FontName() const = 0;
  virtual void FontName(const std::string& name) = 0;
  virtual float FontSize() const = 0;
  virtual void FontSize(float points) = 0;
  // The average character width of the current font, and the height of one
  // of its lines (ascent, descent and leading).
  virtual int AverageCharWidth() const = 0;
  virtual int TextHeight() const = 0;
  // Device units per inch.
  virtual int Resolution() const = 0;
  // The printable area.
  virtual int ScaleWidth() const = 0;
  virtual int ScaleHeight() const = 0;
  // A line of text at the current position, the next line below it.
  virtual void Print(const std::string& line) = 0;
  // A line with its left edge and top at the device position.
  virtual void DrawText(int x, int y, const std::string& text) = 0;
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;
  // 1 portrait, 2 landscape.
  virtual int Orientation() const = 0;
  virtual void Orientation(int orientation) = 0;
};

}  // namespace keld::app
