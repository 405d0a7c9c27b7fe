#pragma once
// The drawing class's pictures on the desktop: a picture is played by
// rendering its SVG form (app/drawing/picture_file.h) into the viewport, so
// what the screen, the page and the clipboard show is what the file holds.
// A picture box is a drawing surface with a device context of its own; the
// program's printer is a device context whose escapes start and end the
// document (a PDF file where the printer goes to one); the clipboard export
// puts "image/svg+xml" and an image on the clipboard, marked with the
// picture's handle for the owner test.

#include <QRectF>
#include <memory>

#include "app/controls/picture_box.h"
#include "app/drawing/norv_draw.h"

class QPainter;

namespace keld::app::controls {
class Printer;
}

namespace keld::app::drawingforms {

// Renders the picture so that its recorded window fills the viewport
// (device pixels; a negative extent turns that axis).
void renderPicture(QPainter& painter, const drawing::RecordedPicture& picture, const QRectF& viewport);

// A picture box as the drawing class's surface.
class PictureBoxTarget : public drawing::PictureTarget {
 public:
  explicit PictureBoxTarget(controls::PictureBox& box);
  ~PictureBoxTarget() override;
  std::int16_t ScaleMode() const override;
  void ScaleMode(std::int16_t mode) override;
  float ScaleLeft() const override;
  float ScaleTop() const override;
  float ScaleWidth() const override;
  float ScaleHeight() const override;
  void Scale(float x1, float y1, float x2, float y2) override;
  std::int32_t hDC() override;
  float Width() const override;
  float Height() const override;
  void Cls() override;
  void AutoRedraw(bool on) override;

 private:
  class Device;
  controls::PictureBox& box_;
  std::unique_ptr<Device> device_;
};

// The program's printer as a device context.
class PrinterPictureDevice : public drawing::PictureDevice {
 public:
  explicit PrinterPictureDevice(controls::Printer& printer);
  ~PrinterPictureDevice() override;
  int GetDeviceCaps(int index) override;
  int Escape(int code, const std::string& input, drawing::DxfPoint* out) override;
  int StartPage() override;
  int EndPage() override;
  int AbortDoc() override;
  // The PDF file of the last document, when it went to one.
  const std::string& pdfPath() const { return pdfPath_; }

 protected:
  bool play(const drawing::RecordedPicture& picture, int vx, int vy, int vw, int vh) override;

 private:
  controls::Printer& printer_;
  QPainter* painter_ = nullptr;  // the printer's, while a document is open
  int pages_ = 0;
  std::string pdfPath_;
};

// The device context of the program's current printer.
PrinterPictureDevice& currentPrinterDevice();

// The clipboard export (bSaveMetaFileAsClipboard) and its owner test.
std::int32_t saveMetaFileAsClipboard(std::int32_t hwnd, std::int32_t metafile, std::int32_t mode,
                                     std::int32_t x, std::int32_t y);
bool clipboardHoldsPicture(std::int32_t metafile);

// Installs the printer and the clipboard for the drawing class.
void installPictureServices();

}  // namespace keld::app::drawingforms
