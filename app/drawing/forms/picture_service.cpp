/*
 * Draws recorded pictures by turning them into SVG and rendering that with a QPainter, onto a
 * picture box, a printer page or a clipboard image. renderPicture is the common path: both device
 * classes reach it through play, and the clipboard export calls it directly. The printer device
 * keeps a document open between calls, so order matters there: Escape 10 opens it, StartPage
 * precedes each page's pictures, and Escape 11 or AbortDoc closes it. installPictureServices hands
 * the printer and clipboard functions to the drawing code.
 */
#include "app/drawing/forms/picture_service.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>
#include <cmath>
#include <filesystem>

#include "app/controls/printer.h"
#include "app/controls/screen.h"
#include "app/drawing/picture_file.h"
#include "app/util/services/case_names.h"

namespace keld::app::drawingforms {

namespace {

// The private clipboard format that carries the picture's handle as decimal text;
// saveMetaFileAsClipboard writes it and clipboardHoldsPicture compares it.
constexpr char kPictureMark[] = "application/x-keld-picture";

// An inch has 1440 twips, so 15 twips per pixel give 96 dots per inch. The lower bound of 1
// prevents a division by zero.
int screenDpiX() { return 1440 / std::max(1, controls::Screen::TwipsPerPixelX()); }
int screenDpiY() { return 1440 / std::max(1, controls::Screen::TwipsPerPixelY()); }

}  // namespace

void renderPicture(QPainter& painter, const drawing::RecordedPicture& picture, const QRectF& viewport) {
  QSvgRenderer renderer(QByteArray::fromStdString(drawing::pictureSvg(picture)));
  // A picture whose SVG cannot be parsed draws nothing and leaves the painter untouched.
  if (!renderer.isValid()) return;
  // Width and height scale independently, so the picture fills the viewport even when the
  // proportions differ.
  renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.translate(viewport.x(), viewport.y());
  // The scale carries only the sign and the rectangle below the absolute size. With x 100 and
  // width -50, a point 20 into the picture lands at 100 - 20 = 80, so the picture runs mirrored
  // from 100 down to 50.
  painter.scale(viewport.width() < 0 ? -1 : 1, viewport.height() < 0 ? -1 : 1);
  renderer.render(&painter, QRectF(0, 0, std::fabs(viewport.width()), std::fabs(viewport.height())));
  // Needed because the printer's painter is used again for the next picture and must not keep this
  // shift and mirroring.
  painter.restore();
}

// ---- the picture box ----

class PictureBoxTarget::Device : public drawing::PictureDevice {
 public:
  explicit Device(controls::PictureBox& box) : box_(box) {}
  // Indexes 4 and 6 answer in millimetres, 8 and 10 in pixels, 88 and 90 in dots per inch. A box
  // 960 pixels wide at 96 dots per inch answers 960 * 25.4 / 96 = 254 for index 4. Other indexes
  // give 0.
  int GetDeviceCaps(int index) override {
    switch (index) {
      case 4: return static_cast<int>(std::lround(box_.width() * 25.4 / screenDpiX()));
      case 6: return static_cast<int>(std::lround(box_.height() * 25.4 / screenDpiY()));
      case 8: return box_.width();
      case 10: return box_.height();
      case 88: return screenDpiX();
      case 90: return screenDpiY();
      default: return 0;
    }
  }

 protected:
  bool play(const drawing::RecordedPicture& picture, int vx, int vy, int vw, int vh) override {
    {
      // The painter must end before Refresh, so that the canvas is no longer being painted on when
      // the box shows it.
      QPainter painter(&box_.canvas());
      renderPicture(painter, picture, QRectF(vx, vy, vw, vh));
    }
    box_.Refresh();
    return true;
  }

 private:
  controls::PictureBox& box_;
};

PictureBoxTarget::PictureBoxTarget(controls::PictureBox& box)
    : box_(box), device_(std::make_unique<Device>(box)) {}
// Defined here because the unique_ptr needs the complete Device type, which the header only
// declares.
PictureBoxTarget::~PictureBoxTarget() = default;
std::int16_t PictureBoxTarget::ScaleMode() const { return static_cast<std::int16_t>(box_.ScaleMode()); }
void PictureBoxTarget::ScaleMode(std::int16_t mode) { box_.ScaleMode(mode); }
float PictureBoxTarget::ScaleLeft() const { return box_.ScaleLeft(); }
float PictureBoxTarget::ScaleTop() const { return box_.ScaleTop(); }
float PictureBoxTarget::ScaleWidth() const { return box_.ScaleWidth(); }
float PictureBoxTarget::ScaleHeight() const { return box_.ScaleHeight(); }
void PictureBoxTarget::Scale(float x1, float y1, float x2, float y2) { box_.Scale(x1, y1, x2, y2); }
std::int32_t PictureBoxTarget::hDC() { return device_->handle(); }
float PictureBoxTarget::Width() const { return static_cast<float>(box_.Width()); }
float PictureBoxTarget::Height() const { return static_cast<float>(box_.Height()); }
void PictureBoxTarget::Cls() { box_.Cls(); }
void PictureBoxTarget::AutoRedraw(bool on) { box_.AutoRedraw(on); }

// ---- the printer ----

PrinterPictureDevice::PrinterPictureDevice(controls::Printer& printer) : printer_(printer) {}
// Abandons a document still open. The printer is used here, so it must outlive this device.
PrinterPictureDevice::~PrinterPictureDevice() {
  if (painter_) AbortDoc();
}

// Sizes are those of the printable area, not the whole paper; Escape 12 gives the paper. Both axes
// share one resolution.
int PrinterPictureDevice::GetDeviceCaps(int index) {
  QPrinter& p = printer_.qprinter();
  switch (index) {
    case 4: return static_cast<int>(std::lround(p.pageRect(QPrinter::Millimeter).width()));
    case 6: return static_cast<int>(std::lround(p.pageRect(QPrinter::Millimeter).height()));
    case 8: return static_cast<int>(std::lround(p.pageRect(QPrinter::DevicePixel).width()));
    case 10: return static_cast<int>(std::lround(p.pageRect(QPrinter::DevicePixel).height()));
    case 88:
    case 90: return p.resolution();
    default: return 0;
  }
}

// Code 10 starts a document, 11 ends it, 12 gives the paper size and 13 the printable area's
// offset from the paper's corner, both in device pixels. The result is 1 on success and -1 for an
// unknown code, a start while a document is open or an end without one. Codes 12 and 13 need no
// open document and accept a null out.
int PrinterPictureDevice::Escape(int code, const std::string& input, drawing::DxfPoint* out) {
  QPrinter& p = printer_.qprinter();
  switch (code) {
    case 10: {
      if (painter_) return -1;
      // The document's own target: the print dialog, or a new PDF file
      // beside the case named for what it holds. A cancelled one is drawn
      // into nothing.
      const std::string what = input == "Setting Plan" ? "setting plan" : "drawing";
      // The target is settled before Painter() is asked for, since the painter draws to it.
      pdfPath_ = printer_.documentTarget(caseDocumentName(what), gsCaseFolder);
      QPainter& painter = printer_.Painter();
      // painter_ stays null after a failed start, so StartPage and play refuse as well.
      if (!painter.isActive()) {
        printer_.AbortDoc();
        return -1;
      }
      painter_ = &painter;
      pages_ = 0;
      return 1;
    }
    case 11:
      if (!painter_) return -1;
      painter_ = nullptr;
      printer_.EndDoc();
      return 1;
    case 12:
      if (out) {
        const QRectF paper = p.paperRect(QPrinter::DevicePixel);
        *out = {static_cast<std::int32_t>(paper.width()), static_cast<std::int32_t>(paper.height())};
      }
      return 1;
    case 13:
      if (out) {
        const QRectF page = p.pageRect(QPrinter::DevicePixel);
        const QRectF paper = p.paperRect(QPrinter::DevicePixel);
        *out = {static_cast<std::int32_t>(page.x() - paper.x()), static_cast<std::int32_t>(page.y() - paper.y())};
      }
      return 1;
    default: return -1;
  }
}

int PrinterPictureDevice::StartPage() {
  if (!painter_) return 0;
  // The document's first page is there when it starts.
  if (pages_ > 0 && !printer_.qprinter().newPage()) return 0;
  ++pages_;
  return 1;
}

// Nothing is sent to the printer here: the page break comes with the next StartPage, so the last
// page is not followed by a blank one.
int PrinterPictureDevice::EndPage() { return painter_ ? 1 : -1; }

int PrinterPictureDevice::AbortDoc() {
  if (!painter_) return -1;
  painter_ = nullptr;
  // A document abandoned leaves no file.
  printer_.AbortDoc();
  return 1;
}

bool PrinterPictureDevice::play(const drawing::RecordedPicture& picture, int vx, int vy, int vw, int vh) {
  if (!painter_) return false;
  renderPicture(*painter_, picture, QRectF(vx, vy, vw, vh));
  return true;
}

// Made on the first call and bound to the printer that is current then. All callers share its open
// document and page count.
PrinterPictureDevice& currentPrinterDevice() {
  static PrinterPictureDevice device(controls::Printer::current());
  return device;
}

// ---- the clipboard ----

std::int32_t saveMetaFileAsClipboard(std::int32_t, std::int32_t metafile, std::int32_t mode,
                                     std::int32_t x, std::int32_t y) {
  const drawing::GlobalDrawUtil::Object* o = drawing::GlobalDrawUtil::find(metafile);
  // Returns 0 for an unknown handle, an object that is not a picture, or a zero extent, and leaves
  // the clipboard as it was.
  if (!o || o->kind != drawing::GlobalDrawUtil::Object::kPicture || x == 0 || y == 0) return 0;
  std::string svg;
  QSize pixels;
  if (x > 0 && y > 0) {
    // A suggested size in hundredths of a millimetre.
    const auto mm = [](std::int32_t v) { return std::to_string(v / 100.0) + "mm"; };
    svg = drawing::pictureSvg(o->picture, x, y, mm(x), mm(y));
    // 2540 hundredths of a millimetre are one inch, so x = 2540 at 96 dots per inch gives 96
    // pixels.
    pixels = QSize(static_cast<int>(std::lround(x / 2540.0 * screenDpiX())),
                   static_cast<int>(std::lround(y / 2540.0 * screenDpiY())));
  } else {
    // The aspect only: the image 600 pixels on its longer side.
    const double ax = std::abs(static_cast<double>(x)), ay = std::abs(static_cast<double>(y));
    svg = drawing::pictureSvg(o->picture, ax, ay);
    // Extents of 300 and 200 give a scale of 2 and an image of 600 by 400.
    const double scale = 600.0 / std::max(ax, ay);
    pixels = QSize(static_cast<int>(std::lround(ax * scale)), static_cast<int>(std::lround(ay * scale)));
  }
  (void)mode;
  // Each side is held between 1 and 8000 pixels, so a tiny size still gives an image and a huge
  // one does not exhaust memory.
  pixels = pixels.expandedTo(QSize(1, 1)).boundedTo(QSize(8000, 8000));
  QImage image(pixels, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, and the picture need not cover them all.
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    renderPicture(painter, o->picture, QRectF(QPointF(0, 0), QSizeF(pixels)));
  }
  auto* data = new QMimeData;
  data->setData("image/svg+xml", QByteArray::fromStdString(svg));
  data->setImageData(image);
  data->setData(kPictureMark, QByteArray::number(metafile));
  QApplication::clipboard()->setMimeData(data);
  return 1;
}

bool clipboardHoldsPicture(std::int32_t metafile) {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // Handle 0 never matches. Once something else is copied, the mark is gone and the answer is
  // false.
  return metafile != 0 && data && data->hasFormat(kPictureMark) &&
         data->data(kPictureMark) == QByteArray::number(metafile);
}

void installPictureServices() {
  drawing::PictureServices s;
  // The device is fetched at each request, so installing the services does not touch the printer
  // yet.
  s.printerDC = [] { return currentPrinterDevice().handle(); };
  s.saveAsClipboard = saveMetaFileAsClipboard;
  s.clipboardHolds = clipboardHoldsPicture;
  drawing::setPictureServices(std::move(s));
}

}  // namespace keld::app::drawingforms
