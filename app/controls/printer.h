#pragma once
// The program's printer: the page, the font, a position on the page and the
// printing of text lines, over QPrinter. Positions and sizes are in the
// printer's device units (dots at Resolution() dots per inch); a document
// starts with the first thing printed and ends with EndDoc. Every document
// has a target of its own (documentTarget), forgotten when it ends: the
// printer the user chose in the print dialog, or a PDF file: the one the
// dialog names, or, in the non-interactive mode (KELD_PRINT_TO_PDF, or no
// display to ask on), a new one of the document's name in the folder the
// caller names. A PDF file is created by the program itself, exclusively and
// never through a link, and written whole when the document ends; the
// program then says where it is. The printing of the engine's output files
// uses it as its PrinterDevice.
//
// "Courier New", the listings' face, is printed in the system's fixed-pitch
// family where no family of that name is installed.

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

  // The next document goes to this PDF file, whatever its name (a caller's
  // own file, asked for already); an empty name takes that back. The end of
  // the document takes it back too: every document has a target of its own.
  void OutputFile(const std::string& path);
  std::string OutputFile() const;
  // A print dialog the caller showed on this printer just now (the common
  // dialog's) chose where the next document goes: the printer, or the PDF
  // file it names, which the program then says. It is not asked again.
  void TargetChosen();

  int Resolution() const override;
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
  int TextHeight() const override;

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
  // Ends the document (nothing is printed when nothing was drawn) and forgets
  // its target; the next line printed starts a new document, on a target of
  // its own.
  void EndDoc() override;
  // Throws the document in progress away: nothing of it is printed, and its
  // PDF file is removed.
  void AbortDoc();
  // Pages of the document in progress (0 when none is), a page asked for
  // by NewPage counted.
  int Page() const { return painter_ ? page_ + (pagePending_ ? 1 : 0) : 0; }

  // The Qt printer under the adapter, for the print and page set-up dialogs.
  QPrinter& qprinter() { return *printer_; }

  // Where a document of this name goes (it ends the one in progress). A file
  // named by OutputFile takes it. With KELD_PRINT_TO_PDF naming a folder, or
  // where no dialog can be shown (the non-interactive mode): a new PDF file
  // of the document's name in that folder (or in `folder`, the case's), a
  // number added where the name is taken, never over another file.
  // Otherwise the print dialog asks, a PDF file in `folder` (the home folder
  // without one) offered under the document's name; a document the user
  // cancels is printed nowhere. Returns the PDF file's path, empty for a
  // printer (or a document printed nowhere); the printer is set for it until
  // the document ends. A document started without one (a line printed, the
  // painter taken) gets one of the name "document" in the last folder named.
  std::string documentTarget(const std::string& name, const std::string& folder);
  // documentTarget, and whether the document goes anywhere: false when the
  // user cancelled or its file could not be made, and nothing is to be
  // printed.
  bool StartDoc(const std::string& name, const std::string& folder);
  // The painter of the document in progress, for pictures drawn in device
  // units (the document starts when it is first taken).
  QPainter& Painter() { return painter(); }
  // Why the last PDF file could not be made (empty when it was).
  const std::string& targetError() const { return targetError_; }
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
  // The print dialog's stand-in: given the printer set for the offered PDF
  // file, it returns whether the user printed (and may change the printer).
  // Without one the dialog is QPrintDialog.
  using DialogHook = std::function<bool(QPrinter&)>;
  static void setDialogHook(DialogHook hook);
  // Told of every PDF file written (its path, and whether the print dialog
  // chose it) once its document ended: the program says where the file is.
  using FileNotice = std::function<void(const std::string& path, bool asked)>;
  static void setFileNotice(FileNotice notice);

 private:
  // The PDF file documentTarget made last, until its document ends.
  std::string pdfPath_;
  bool pdfAsked_ = false;
  std::string targetError_;
  // The document in progress has its target; it goes nowhere.
  bool targetSet_ = false;
  bool nowhere_ = false;
  // A file the caller named for the next document, and the last folder a
  // document was placed in.
  std::string namedFile_;
  bool namedByDialog_ = false;   // namedFile_ (or the printer) the dialog chose
  bool printerChosen_ = false;
  std::string lastFolder_;
  // The PDF file of the document's target, empty for a printer.
  std::string targetFile_;
  // Forgets the document's target: the printer is set back to the system's.
  void clearTarget();
  void setOutput(const std::string& path);
  // Makes the file exclusively (never through a link, never over a file);
  // a taken name gets a number. The path made, or nothing (targetError_).
  std::optional<std::string> createPdf(const std::string& folder, const std::string& base);
  // Tells the notice of the PDF file of the document that ended.
  void pdfDone();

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
