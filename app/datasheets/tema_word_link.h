#pragma once
// TEMAWordLink: the word-processor data sheet. A new document is made from
// the data-sheet template (an OpenDocument text or template, read whole and
// never written), every bookmark of the TEMA/API table is filled from the
// last run's results and the API sheet's free texts, and the document is
// written whole as a new file beside the case and handed to the user's word
// processor.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/datasheets/odf_sheet.h"
#include "app/datasheets/sheet_layout.h"

namespace keld::app {

// Opens a written document for the user: the desktop opener ("xdg-open"
// with the file as its one argument) or the word processor the DDEWP
// setting names; never through a shell. False, with the reason in error,
// when no program could open it.
class SheetDocumentOpener {
 public:
  virtual ~SheetDocumentOpener() = default;
  virtual bool open(const std::string& documentPath, const std::string& wordProcessor,
                    std::string& error) = 0;
};
// The opener is started and watched for kOpenerWatchMs: one that ends in
// that time with a failure (xdg-open without a viewer) fails the open; one
// still running is taken to show the document and is reaped when it ends,
// so no child stays behind.
class DesktopSheetOpener : public SheetDocumentOpener {
 public:
  static constexpr int kOpenerWatchMs = 2000;
  bool open(const std::string& documentPath, const std::string& wordProcessor,
            std::string& error) override;
};

struct TEMAWordContext {
  std::string gsDataSheetTemplate;   // the template (.ott or .odt)
  std::string gsWordProcessorPath;   // empty: the desktop opener
  std::string sWorkFolder;           // where the document is written (the case's folder)
  std::string sCaseName;             // the case's file name without its extension
  std::string sSideFilePath;         // the free-text side file; empty: none
  SheetLayout* layout = nullptr;     // the sheet's layout (free-text cells), may be null
  std::vector<std::string>* trace = nullptr;  // the debug trace when it is on
  SheetDocumentOpener* opener = nullptr;
  // Why the written document could not be opened (empty when it was, or
  // when there is no opener).
  std::string sOpenError;
};

class TEMAWordLink {
 public:
  // 8 while a document is open, 0 otherwise.
  std::int16_t miWordMode = 0;
  // The path written, nullopt on the error exit (a template that cannot be
  // opened, a document that cannot be written).
  std::optional<std::string> TEMAWordOutput(TEMAWordContext& context);
  // Inserts the text after the bookmark's text; false for a blank text, no
  // open document or a bookmark the document lacks (trace line "Error 8: ").
  bool WriteDataToBookmark(const std::string& sBookmark, const std::string& sText);

  void sb_WriteUnitBookmarks(std::int16_t iWordSheetUnits);
  void sb_WriteDataBookmarks(std::int16_t iWordSheetUnits);
  void sb_WriteCommentBookmarks();

  // The document being filled (for tests that fill without writing).
  OdfSheetDocument& document() { return mobjWordApp_; }
  void beginFilling(OdfSheetDocument document, TEMAWordContext& context);

 private:
  OdfSheetDocument mobjWordApp_;
  TEMAWordContext* context_ = nullptr;
};

// A new file "<case> data sheet.odt" (then "<case> data sheet (2).odt" and
// on) in the folder, made exclusively and never through a link, so that no
// other file is written over; nullopt with the reason when none can be made.
std::optional<std::string> newSheetDocumentPath(const std::string& folder,
                                                const std::string& caseName, std::string& error);

}  // namespace keld::app
