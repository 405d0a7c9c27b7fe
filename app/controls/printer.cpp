#include "app/controls/printer.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace keld::app::controls {

namespace {

constexpr int kResolution = 600;

QFont fontOf(const std::string& name, float size) {
  QFont font(QString::fromStdString(name));
  font.setPointSizeF(size);
  return font;
}

}  // namespace

Printer::Printer() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  printer_->setResolution(kResolution);
  printer_->setFullPage(false);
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

int Printer::FontCount() const { return static_cast<int>(QFontDatabase::families().size()); }

std::string Printer::Fonts(int index) const {
  const QStringList families = QFontDatabase::families();
  if (index < 0 || index >= families.size()) return "";
  return families[index].toStdString();
}

std::string Printer::FontName() const { return fontName_; }

void Printer::FontName(const std::string& name) {
  // The printer takes a font it has; another name leaves the font as it was.
  if (QFontDatabase::families().contains(QString::fromStdString(name))) fontName_ = name;
  if (painter_) painter_->setFont(fontOf(fontName_, fontSize_));
}

float Printer::FontSize() const { return fontSize_; }

void Printer::FontSize(float points) {
  if (!(points >= 1.0f)) points = 1.0f;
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
    CurrentX = CurrentY = 0;
  }
  return *painter_;
}

void Printer::Print(const std::string& line) {
  QPainter& p = painter();
  const int height = TextHeight();
  if (CurrentY > 0 && CurrentY + height > ScaleHeight()) NewPage();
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
  painter();
  printer_->newPage();
  ++page_;
  CurrentX = CurrentY = 0;
}

void Printer::EndDoc() {
  if (!painter_) return;
  painter_->end();
  painter_.reset();
  page_ = 0;
  CurrentX = CurrentY = 0;
}

}  // namespace keld::app::controls
