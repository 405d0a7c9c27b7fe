/*
 * Grabs the window as a pixmap and paints it from the page's top-left corner, with each exit
 * closing the document that StartDoc opened.
 */
#include "app/controls/print_form.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <algorithm>

namespace keld::app::controls {

bool PrintForm(QWidget& window, Printer& printer, const std::string& name,
               const std::string& folder) {
  // EndDoc forgets the refused target but leaves targetError_ intact for the return below.
  if (!printer.StartDoc(name, folder)) {
    printer.EndDoc();
    // A cancelled print is no failure; a file that could not be made is.
    return printer.targetError().empty();
  }
  const QPixmap picture = window.grab();
  QPainter& painter = printer.Painter();
  if (!painter.isActive()) {
    printer.AbortDoc();
    return false;
  }
  const QRect page = painter.viewport();
  // An empty picture would divide by zero below.
  if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
    // The smaller ratio fits both sides: 1000 x 500 on 6000 x 4000 gives min(6, 8) = 6, so 6000 x
    // 3000.
    const double scale = std::min(static_cast<double>(page.width()) / picture.width(),
                                  static_cast<double>(page.height()) / picture.height());
    const QRectF target(0, 0, picture.width() * scale, picture.height() * scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, picture, QRectF(picture.rect()));
  }
  printer.EndDoc();
  return true;
}

}  // namespace keld::app::controls
