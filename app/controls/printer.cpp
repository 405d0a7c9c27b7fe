#include "app/controls/printer.h"

#include "app/controls/fonts.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/atomic_file.h"

namespace keld::app::controls {

namespace {

constexpr int kResolution = 600;
// Where the pages of a document that goes nowhere are drawn.
constexpr const char* kNowhere = "/dev/null";

std::optional<Printer::FontHook>& fontHook() {
  static std::optional<Printer::FontHook> hook;
  return hook;
}

Printer::DialogHook& dialogHook() {
  static Printer::DialogHook hook;
  return hook;
}

Printer::FileNotice& fileNotice() {
  static Printer::FileNotice notice;
  return notice;
}

// The listings' face, and whether a family of that name is installed
// (looked up once: the lookup walks every family).
constexpr const char* kListingFace = "Courier New";
bool listingFaceInstalled() {
  static const bool installed = QFontDatabase::families().contains(kListingFace);
  return installed;
}

QStringList families() {
  if (fontHook()) {
    QStringList list;
    for (const std::string& f : fontHook()->families)
      list << QString::fromStdString(f);
    return list;
  }
  // The listings' face is always offered: without a family of its name it
  // is printed in the fixed-pitch family (fontOf).
  QStringList list = QFontDatabase::families();
  if (!listingFaceInstalled()) list << kListingFace;
  return list;
}

QFont fontOf(const std::string& name, float size) {
  QFont font(QString::fromStdString(name));
  if (name == kListingFace && !listingFaceInstalled()) return fixedPitchFont(size);
  font.setPointSizeF(size);
  return font;
}

std::string documentBase(const std::string& name) {
  std::string base = name.empty() ? std::string("document") : name;
  for (char& c : base)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
  return base;
}

std::string inFolder(std::string dir) {
  if (dir.empty()) dir = QDir::homePath().toStdString();
  if (dir.back() != '/') dir += '/';
  return dir;
}

// A dialog can be shown: a display, not the offscreen platform of the tests.
bool canAsk() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
         QGuiApplication::platformName() != "offscreen" &&
         QGuiApplication::platformName() != "minimal";
}

}  // namespace

Printer::Printer() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  printer_->setResolution(kResolution);
  printer_->setFullPage(false);
  // The program's outputs are 132-column listings.
  printer_->setPageOrientation(QPageLayout::Landscape);
  fontName_ = QFont().family().toStdString();
}

Printer::~Printer() {
  if (painter_) painter_->end();
}

Printer& Printer::current() {
  static Printer printer;
  return printer;
}

void Printer::OutputFile(const std::string& path) {
  namedFile_ = path;
  namedByDialog_ = printerChosen_ = false;
  setOutput(path);
}

void Printer::TargetChosen() {
  const bool pdf = printer_->outputFormat() == QPrinter::PdfFormat &&
                   !printer_->outputFileName().isEmpty();
  namedFile_ = pdf ? printer_->outputFileName().toStdString() : std::string();
  namedByDialog_ = true;
  printerChosen_ = !pdf;
}

void Printer::setOutput(const std::string& path) {
  printer_->setOutputFileName(QString::fromStdString(path));
  printer_->setOutputFormat(path.empty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
  printer_->setResolution(kResolution);
}

void Printer::clearTarget() {
  if (!targetSet_) return;
  targetSet_ = false;
  nowhere_ = false;
  targetFile_.clear();
  // A PDF file (or nothing) was this document's alone; a printer the user
  // chose stays the printer.
  if (printer_->outputFormat() == QPrinter::PdfFormat) setOutput(namedFile_);
}

std::string Printer::OutputFile() const { return printer_->outputFileName().toStdString(); }

int Printer::Resolution() const { return printer_->resolution(); }

int Printer::Orientation() const {
  return printer_->pageLayout().orientation() == QPageLayout::Landscape ? vbPRORLandscape
                                                                         : vbPRORPortrait;
}

void Printer::Orientation(int orientation) {
  printer_->setPageOrientation(orientation == vbPRORLandscape ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
}

int Printer::Width() const { return printer_->pageLayout().fullRectPixels(Resolution()).width(); }
int Printer::Height() const {
  return printer_->pageLayout().fullRectPixels(Resolution()).height();
}
int Printer::ScaleWidth() const {
  return printer_->pageLayout().paintRectPixels(Resolution()).width();
}
int Printer::ScaleHeight() const {
  return printer_->pageLayout().paintRectPixels(Resolution()).height();
}

int Printer::FontCount() const { return static_cast<int>(families().size()); }

std::string Printer::Fonts(int index) const {
  const QStringList list = families();
  if (index < 0 || index >= list.size()) return "";
  return list[index].toStdString();
}

std::string Printer::FontName() const { return fontName_; }

void Printer::FontName(const std::string& name) {
  // The printer takes a font it has; another name leaves the font as it was.
  if (families().contains(QString::fromStdString(name))) fontName_ = name;
  if (painter_) painter_->setFont(fontOf(fontName_, fontSize_));
}

float Printer::FontSize() const { return fontSize_; }

void Printer::FontSize(float points) {
  if (!(points >= 1.0f)) points = 1.0f;
  if (!(points <= 1638.0f)) points = 1638.0f;
  if (fontHook() && fontHook()->takes) points = fontHook()->takes(points);
  fontSize_ = std::round(points * 4.0f) / 4.0f;
  if (painter_) painter_->setFont(fontOf(fontName_, fontSize_));
}

int Printer::TextWidth(const std::string& text) const {
  return QFontMetrics(fontOf(fontName_, fontSize_), printer_.get())
      .horizontalAdvance(QString::fromStdString(text));
}

int Printer::AverageCharWidth() const {
  return QFontMetrics(fontOf(fontName_, fontSize_), printer_.get()).averageCharWidth();
}

int Printer::TextHeight() const {
  return QFontMetrics(fontOf(fontName_, fontSize_), printer_.get()).lineSpacing();
}

QPainter& Printer::painter() {
  if (!painter_) {
    // A document started without a target gets one of its own.
    if (!targetSet_) documentTarget("document", lastFolder_);
    painter_ = std::make_unique<QPainter>();
    painter_->begin(printer_.get());
    painter_->setFont(fontOf(fontName_, fontSize_));
    page_ = 1;
    pagePending_ = false;
    CurrentX = CurrentY = 0;
  }
  if (pagePending_) {
    printer_->newPage();
    ++page_;
    pagePending_ = false;
  }
  return *painter_;
}

void Printer::Print(const std::string& line) {
  QPainter& p = painter();
  const int height = TextHeight();
  if (CurrentY > 0 && CurrentY + height > ScaleHeight()) {
    NewPage();
    painter();
  }
  const QFontMetrics metrics(p.font(), printer_.get());
  p.drawText(CurrentX, CurrentY + metrics.ascent(), QString::fromStdString(line));
  CurrentX = 0;
  CurrentY += height;
}

void Printer::DrawText(int x, int y, const std::string& text) {
  QPainter& p = painter();
  const QFontMetrics metrics(p.font(), printer_.get());
  p.drawText(x, y + metrics.ascent(), QString::fromStdString(text));
}

void Printer::NewPage() {
  // Nothing printed yet: the document's first page is still to come.
  if (painter_) pagePending_ = true;
  CurrentX = CurrentY = 0;
}

void Printer::EndDoc() {
  if (painter_) {
    painter_->end();
    painter_.reset();
    page_ = 0;
    pagePending_ = false;
    CurrentX = CurrentY = 0;
    pdfDone();
  }
  clearTarget();
}

void Printer::AbortDoc() {
  if (painter_) {
    printer_->abort();
    painter_->end();
    painter_.reset();
    page_ = 0;
    pagePending_ = false;
    CurrentX = CurrentY = 0;
    // A document abandoned leaves no file.
    if (!targetFile_.empty() && targetFile_ != kNowhere) {
      std::error_code ignored;
      std::filesystem::remove(targetFile_, ignored);
    }
  }
  pdfPath_.clear();
  clearTarget();
}

std::optional<std::string> Printer::createPdf(const std::string& folder,
                                              const std::string& base) {
  return platform::createNumberedFile(inFolder(folder), base, ".pdf", &targetError_);
}

std::string Printer::documentTarget(const std::string& name, const std::string& folder) {
  EndDoc();
  targetError_.clear();
  pdfPath_.clear();
  pdfAsked_ = false;
  targetSet_ = true;
  nowhere_ = false;
  if (!folder.empty()) lastFolder_ = folder;
  printer_->setDocName(QString::fromStdString(name));
  // A file the caller named (or its dialog chose) takes this document, and
  // only this one; so does a printer its dialog chose (not in the mode that
  // prints to PDF files).
  const char* pdfFolder = std::getenv("KELD_PRINT_TO_PDF");
  const bool testMode = pdfFolder && *pdfFolder;
  const bool printerChosen = printerChosen_;
  printerChosen_ = false;
  if (printerChosen && !testMode && printer_->isValid()) {
    namedByDialog_ = false;
    return {};
  }
  if (!namedFile_.empty()) {
    targetFile_ = namedFile_;
    namedFile_.clear();
    setOutput(targetFile_);
    if (namedByDialog_) {
      pdfPath_ = targetFile_;
      pdfAsked_ = true;
    }
    namedByDialog_ = false;
    return targetFile_;
  }
  const std::string base = documentBase(name);
  const bool ask = !testMode && (dialogHook() || canAsk());
  if (!ask) {
    // The non-interactive mode: a file of its own in the folder named (or
    // the case's). A file that cannot be made sends the document nowhere.
    const std::string dir = testMode ? std::string(pdfFolder) : folder;
    const std::optional<std::string> made = createPdf(dir, base);
    if (!made) {
      nowhere_ = true;
      setOutput(kNowhere);
      return {};
    }
    setOutput(*made);
    targetFile_ = pdfPath_ = *made;
    return *made;
  }
  // The dialog offers a PDF file in the case's folder under a name not
  // taken; the user may change it or choose a printer.
  std::string offered = inFolder(folder) + base + ".pdf";
  for (int n = 2; std::filesystem::exists(offered) && n <= 1000; ++n)
    offered = inFolder(folder) + base + " (" + std::to_string(n) + ").pdf";
  setOutput(offered);
  bool accepted = false;
  if (dialogHook()) {
    accepted = dialogHook()(*printer_);
  } else {
    QPrintDialog dialog(printer_.get());
    dialog.setWindowTitle("Print");
    accepted = dialog.exec() == QDialog::Accepted;
  }
  printer_->setResolution(kResolution);
  if (!accepted) {
    // A cancelled document goes nowhere: its pages are drawn into nothing.
    nowhere_ = true;
    setOutput(kNowhere);
    return {};
  }
  if (printer_->outputFormat() != QPrinter::PdfFormat) return {};
  const std::string chosen = printer_->outputFileName().toStdString();
  // The offered name is made exclusively (it may have been taken since);
  // a name the user chose may replace a file (the dialog asked first). The
  // file is never opened through a link.
  const int exclusive = chosen == offered ? O_EXCL : 0;
  const int fd = ::open(chosen.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | exclusive, 0644);
  if (fd < 0) {
    targetError_ = chosen + ": " + std::strerror(errno);
    nowhere_ = true;
    setOutput(kNowhere);
    return {};
  }
  ::close(fd);
  targetFile_ = pdfPath_ = chosen;
  pdfAsked_ = true;
  return chosen;
}

bool Printer::StartDoc(const std::string& name, const std::string& folder) {
  documentTarget(name, folder);
  return !nowhere_;
}

void Printer::pdfDone() {
  if (pdfPath_.empty()) return;
  const std::string path = pdfPath_;
  pdfPath_.clear();
  std::error_code ec;
  if (fileNotice() && std::filesystem::file_size(path, ec) > 0 && !ec) fileNotice()(path, pdfAsked_);
}

bool Printer::PrintDocument(QTextDocument& document, const std::string& name,
                            const std::string& folder, std::string& pdfPath) {
  pdfPath = documentTarget(name, folder);
  if (nowhere_) {
    const bool cancelled = targetError_.empty();
    clearTarget();
    return cancelled;
  }
  if (!printer_->isValid()) {
    clearTarget();
    return false;
  }
  document.print(printer_.get());
  pdfDone();
  clearTarget();
  return pdfPath.empty() || std::filesystem::exists(pdfPath);
}

void Printer::setDialogHook(DialogHook hook) { dialogHook() = std::move(hook); }
void Printer::setFileNotice(FileNotice notice) { fileNotice() = std::move(notice); }

void Printer::setFontHook(std::optional<FontHook> hook) { fontHook() = std::move(hook); }

// --- Text at character positions ----------------------------------------------

void Printer::CurrentXAtCharacter(int position) {
  CurrentX = (position > 1 ? position - 1 : 0) * AverageCharWidth();
}

void Printer::PrintOnLine(const std::string& text) {
  QPainter& p = painter();
  if (CurrentY > 0 && CurrentY + TextHeight() > ScaleHeight()) {
    const int x = CurrentX;
    NewPage();
    painter();
    CurrentX = x;
  }
  const QFontMetrics metrics(p.font(), printer_.get());
  const QString line = QString::fromStdString(text);
  p.drawText(CurrentX, CurrentY + metrics.ascent(), line);
  CurrentX += metrics.horizontalAdvance(line);
}

void Printer::EndLine() {
  painter();
  CurrentX = 0;
  CurrentY += TextHeight();
  if (CurrentY + TextHeight() > ScaleHeight()) NewPage();
}

}  // namespace keld::app::controls
