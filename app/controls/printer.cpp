#include "app/controls/printer.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace keld::app::controls {

namespace {

constexpr int kResolution = 600;

std::optional<Printer::FontHook>& fontHook() {
  static std::optional<Printer::FontHook> hook;
  return hook;
}

QStringList families() {
  if (!fontHook()) return QFontDatabase::families();
  QStringList list;
  for (const std::string& f : fontHook()->families)
    list << QString::fromStdString(f);
  return list;
}

QFont fontOf(const std::string& name, float size) {
  QFont font(QString::fromStdString(name));
  font.setPointSizeF(size);
  return font;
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
  printer_->setOutputFileName(QString::fromStdString(path));
  printer_->setOutputFormat(path.empty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
  printer_->setResolution(kResolution);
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
  if (!painter_) return;
  painter_->end();
  painter_.reset();
  page_ = 0;
  pagePending_ = false;
  CurrentX = CurrentY = 0;
}

std::string Printer::documentTarget(const std::string& name, const std::string& folder) {
  const char* pdfFolder = std::getenv("KELD_PRINT_TO_PDF");
  const bool toPdf = (pdfFolder && *pdfFolder) || QPrinterInfo::availablePrinters().isEmpty();
  if (!toPdf) {
    if (printer_->outputFormat() == QPrinter::PdfFormat) OutputFile("");
    return {};
  }
  std::string base = name.empty() ? std::string("document") : name;
  for (char& c : base)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
  std::string dir = pdfFolder && *pdfFolder ? std::string(pdfFolder) : folder;
  if (dir.empty()) dir = std::filesystem::temp_directory_path().string();
  if (dir.back() != '/') dir += '/';
  // Each document its own file: a name taken already gets a number.
  std::string path = dir + base + ".pdf";
  for (int n = 2; std::filesystem::exists(path); ++n)
    path = dir + base + " (" + std::to_string(n) + ").pdf";
  OutputFile(path);
  return path;
}

bool Printer::PrintDocument(QTextDocument& document, const std::string& name,
                            const std::string& folder, std::string& pdfPath) {
  EndDoc();
  pdfPath = documentTarget(name, folder);
  if (!printer_->isValid()) return false;
  document.print(printer_.get());
  return pdfPath.empty() || std::filesystem::exists(pdfPath);
}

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
