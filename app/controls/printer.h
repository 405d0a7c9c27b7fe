#pragma once
// The program's printer: the page, the font, a position on the page and the
// printing of text lines, over QPrinter. Positions and sizes are in the
// printer's device units (dots at Resolution() dots per inch); a document
// starts with the first thing printed and ends with EndDoc. Pages go to the
// system's current printer, or to a PDF file when one is named (printing to
// a file, and the tests, which read the PDF back). The printing of the
// engine's output files uses it as its PrinterDevice.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/util/printer_device.h"

class QPrinter;
class QPainter;
class QTextDocument;

namespace keld::app::controls {

inline constexpr int vbPRORPortrait = 1;
inline constexpr int vbPRORLandscape = 2;

class Printer : public PrinterDevice {
 public:
  Printer();
  ~Printer() override;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // The printer that the program prints on.
  static Printer& current();

  // Pages go to this PDF file; an empty name sends them to the printer again.
  void OutputFile(const std::string& path);
  std::string OutputFile() const;

  int Resolution() const;
  // 1 portrait, 2 landscape; taken for the next document.
  int Orientation() const override;
  void Orientation(int orientation) override;
  // The page and its printable area, device units.
  int Width() const;
  int Height() const;
  int ScaleWidth() const override;
  int ScaleHeight() const override;

  // The fonts the printer can print in.
  int FontCount() const override;
  std::string Fonts(int index) const override;
  // The font; reading returns what the printer took (a size is held to
  // quarter points, at least 1 point).
  std::string FontName() const override;
  void FontName(const std::string& name) override;
  float FontSize() const override;
  void FontSize(float points) override;
  // The width of the text in the current font, device units; the average
  // character width of the font.
  int TextWidth(const std::string& text) const;
  int AverageCharWidth() const override;
  int TextHeight() const;

  // The position of the next line's left edge and top.
  int CurrentX = 0;
  int CurrentY = 0;
  // Prints the line at the current position and moves the position to the
  // start of the next line; a line that would pass the bottom of the
  // printable area goes on a new page.
  void Print(const std::string& line) override;
  // Draws the text with its top-left corner at the device position; the
  // position is not moved and the page is never changed.
  void DrawText(int x, int y, const std::string& text) override;
  // The next line printed or drawn starts a new page: a document that ends
  // right after it has no blank last page, and one that starts with it no
  // blank first page. The position goes to the top at once.
  void NewPage() override;
  // Ends the document (nothing happens when nothing was printed); the next
  // line printed starts a new document.
  void EndDoc() override;
  // Pages of the document in progress (0 when none is), a page asked for
  // by NewPage counted.
  int Page() const { return painter_ ? page_ + (pagePending_ ? 1 : 0) : 0; }

  // The Qt printer under the adapter, for the print and page set-up dialogs.
  QPrinter& qprinter() { return *printer_; }

  // Where a document of this name goes: the printer, or, without a system
  // printer or when KELD_PRINT_TO_PDF names a folder, a PDF file of its own
  // (in that folder, else in `folder`). Returns the PDF file's path, empty
  // for the printer; the printer is set for it.
  std::string documentTarget(const std::string& name, const std::string& folder);
  // Prints the text document as one document of this name (see
  // documentTarget); false when the printer cannot take it. The PDF file's
  // path, if any, goes to pdfPath.
  bool PrintDocument(QTextDocument& document, const std::string& name, const std::string& folder,
                     std::string& pdfPath);

 private:
  QPainter& painter();
  // ---- the font list and the sizes taken, for tests ----
 public:
  // A printer's fonts and the size it takes for a size set, standing in for
  // the system's (until reset with nothing): the listing font rules are
  // tested whatever fonts are installed.
  struct FontHook {
    std::vector<std::string> families;
    std::function<float(float)> takes;
  };
  static void setFontHook(std::optional<FontHook> hook);

 private:
  bool pagePending_ = false;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  std::string fontName_;
  float fontSize_ = 10;
  int page_ = 0;

 public:
  // Text at character positions: CurrentX at a 1-based position counted in
  // the font's average character widths (position 1 the left edge); a text
  // printed at the current position that keeps the line, the position
  // moving past it; and the end of a line, which moves to the start of the
  // next (a new page when the next line would pass the bottom).
  void CurrentXAtCharacter(int position);
  void PrintOnLine(const std::string& text);
  void EndLine();
};

}  // namespace keld::app::controls
