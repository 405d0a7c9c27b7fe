/*
 * Draws and runs a small frameless window with one captioned, coloured marker per row. The
 * constructor builds row 0 and the strip, Form_Load adds the other rows from the row service, and
 * refreshRows renews captions and colours on load and on each activation. Mouse events on the
 * strip pass through eventFilter, which turns them into twips for the three Image1 handlers; these
 * share dragX_ and dragY_ to tell a drag from a click on the menu square. Opening forms and the
 * menu is left to the callbacks in services_.
 */
#include "app/shell/forms/frm_monitor.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "app/controls/screen.h"
#include "app/controls/toolbar.h"
#include "app/shell/forms/twips_layout.h"

namespace keld::app::shellforms {

namespace {

// The layout, twips.
constexpr int kWidth = 2700;
constexpr int kStripHeight = 270;
constexpr int kRowTop = 330;
// The distance from one row to the next: a label of 240 and a gap of 30.
constexpr int kRowHeight = 270;
constexpr int kCaptionLeft = 420;
constexpr int kShapeLeft = 120;
constexpr int kShapeSize = 180;

QColor standardColour(int number) {
  static const QRgb colours[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                   0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                   0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  // The double remainder brings any number into 0 to 15, negative ones too: 17 gives 1, and -1
  // gives -1, then 15.
  return QColor(colours[((number % 16) + 16) % 16]);
}

// The strip: a title band with the menu button in its left square.
QPixmap stripPicture(int width, int height) {
  // At least one pixel each way, since a painter cannot draw on an empty pixmap.
  QPixmap picture(std::max(1, width), std::max(1, height));
  QPainter p(&picture);
  QLinearGradient band(0, 0, width, 0);
  band.setColorAt(0, QColor(0x00, 0x00, 0x80));
  band.setColorAt(1, QColor(0x10, 0x84, 0xD0));
  p.fillRect(picture.rect(), band);
  const QRect button(1, 1, height - 2, height - 2);
  p.fillRect(button, QColor(0xC0, 0xC0, 0xC0));
  // Light edges at the top and left and dark ones at the bottom and right make the button look
  // raised.
  p.setPen(QColor(0xFF, 0xFF, 0xFF));
  p.drawLine(button.topLeft(), button.topRight());
  p.drawLine(button.topLeft(), button.bottomLeft());
  p.setPen(QColor(0x40, 0x40, 0x40));
  p.drawLine(button.bottomLeft(), button.bottomRight());
  p.drawLine(button.topRight(), button.bottomRight());
  // Three bars: the menu.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0));
  // Bars and gaps are equally high. For a strip 18 pixels high a bar is 2, and the bars start at
  // 5, 9 and 13.
  const int bar = std::max(1, height / 9);
  for (int i = 0; i < 3; ++i)
    p.drawRect(button.left() + height / 4, button.top() + height / 4 + i * 2 * bar,
               button.width() - height / 2, bar);
  return picture;
}

}  // namespace

Shape::Shape(QWidget* parent) : Control<QWidget>(parent) {}

void Shape::FillColor(std::int16_t colour) {
  fillColor_ = colour;
  update();
}

void Shape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 0, 0), 1));
  p.setBrush(standardColour(fillColor_));
  // The half-pixel inset keeps the one-pixel outline wholly inside the widget.
  p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// Members are initialised in the order of their declaration, so the first label and shape exist
// before the arrays that take them. The comma expressions name each control before its array
// receives it.
frmMonitor::frmMonitor(MonitorServices services, QWidget* parent)
    : Form(parent),
      Image1(atTwips(new controls::PictureBox(this), "Image1", 0, 0, kWidth, kStripHeight)),
      lblFormName0(new controls::Label(this)),
      Shape10(new Shape(this)),
      lblFormName((lblFormName0->setObjectName("lblFormName"), lblFormName0)),
      Shape1((Shape10->setObjectName("Shape1"), Shape10)),
      services_(std::move(services)) {
  setObjectName("frmMonitor");
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // Only the row source has a default; the other callbacks may be empty and are tested before each
  // call.
  if (!services_.rows) services_.rows = monitorRows;
  Image1->Picture(stripPicture(controls::Screen::toPixelsX(kWidth),
                               controls::Screen::toPixelsY(kStripHeight)));
  Image1->setMouseTracking(true);
  Image1->installEventFilter(this);
  lblFormName0->Move(kCaptionLeft, kRowTop, kWidth - kCaptionLeft - 60, kRowHeight - 30);
  // Centres the marker on its label: 330 + (240 - 180) / 2 = 360.
  Shape10->Move(kShapeLeft, kRowTop + (kRowHeight - 30 - kShapeSize) / 2, kShapeSize, kShapeSize);
  lblFormName.Connect(&controls::Label::Click, [this](int index) { lblFormName_Click(index); });
  resize(controls::Screen::toPixelsX(kWidth), controls::Screen::toPixelsY(kRowTop + kRowHeight));
}

void frmMonitor::Form_Load() {
  const std::vector<MonitorRow> rows = services_.rows();
  // Row 0 exists from the constructor, so the count is at least 1 even when the service returns
  // nothing.
  rowCount_ = std::max<int>(1, static_cast<int>(rows.size()));
  for (int i = 1; i < rowCount_; ++i) {
    controls::Label* caption = lblFormName.Load(i);
    // Each row hangs from the one before it: row 1 is at 330 + 240 + 30 = 600.
    caption->Top(lblFormName(i - 1)->Top() + lblFormName(i - 1)->Height() + 30);
    caption->setVisible(true);
    Shape* shape = Shape1.Load(i);
    shape->Top(caption->Top() + (caption->Height() - shape->Height()) / 2);
    shape->setVisible(true);
  }
  // A neutral colour first, which stays on a row that refreshRows has no data for.
  for (int i = 0; i < rowCount_; ++i) Shape1(i)->FillColor(kMonitorNoRequired);
  resize(controls::Screen::toPixelsX(kWidth),
         controls::Screen::toPixelsY(kRowTop + rowCount_ * kRowHeight));
  refreshRows();
  // The constructor has already set this flag, so the call changes something only if it was
  // switched off before the load.
  Topmost(true);
}

void frmMonitor::refreshRows() {
  const std::vector<MonitorRow> rows = services_.rows();
  // Rows are made once by the load; a changed count shows after reopening.
  const int shown = std::min<int>(rowCount_, static_cast<int>(rows.size()));
  for (int i = 0; i < shown; ++i) {
    lblFormName(i)->Caption(rows[static_cast<std::size_t>(i)].caption);
    Shape1(i)->FillColor(rows[static_cast<std::size_t>(i)].colour);
  }
}

void frmMonitor::Form_Activate() { refreshRows(); }

void frmMonitor::Form_Resize() {
  Caption("");
  if (WindowState() == controls::vbMinimized) Caption(kMonitorMinimisedCaption);
}

void frmMonitor::Image1_MouseDown(int button, int shift, float x, float y) {
  (void)button, (void)shift;
  // The menu square is as wide as the strip is high, 270 twips. A press at 300 starts a drag,
  // while one at 100 leaves both values 0. A drag's dragX_ is therefore above 0.
  if (x > static_cast<float>(Image1->Height())) {
    dragX_ = x, dragY_ = y;
  } else {
    dragX_ = dragY_ = 0;
  }
}

void frmMonitor::Image1_MouseMove(int button, int shift, float x, float y) {
  (void)button, (void)shift;
  if (dragX_ <= 0) return;
  // x is measured from the window's present place, so the difference is the distance still to
  // move. Grabbed at 1000 with the pointer now at 1150, the window moves by 150 and the pointer is
  // at 1000 again.
  Left(Left() + static_cast<int>(x - dragX_));
  Top(Top() + static_cast<int>(y - dragY_));
}

void frmMonitor::Image1_MouseUp(int button, int shift, float x, float y) {
  (void)button, (void)shift, (void)y;
  // The drag ends before the menu opens, so no move during the menu can shift the window.
  dragX_ = dragY_ = 0;
  if (x < static_cast<float>(Image1->Height()) && services_.popupMenu)
    services_.popupMenu(QCursor::pos());
}

void frmMonitor::lblFormName_Click(int Index) {
  // The last row is the property row. With six rows, 0 to 4 open tabbed forms and 5 opens the
  // properties; a single row opens the properties.
  if (Index < rowCount_ - 1) {
    if (services_.openTabbedForm) services_.openTabbedForm(static_cast<std::int16_t>(Index));
  } else if (services_.openProperties) {
    services_.openProperties();
  }
}

bool frmMonitor::Topmost() const { return windowFlags() & Qt::WindowStaysOnTopHint; }

void frmMonitor::Topmost(bool value) {
  if (Topmost() == value) return;
  const QRect placed = geometry();
  // Changing a window flag makes Qt hide the window, so its place and visibility are noted first
  // and restored after. A hidden window stays hidden.
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, value);
  setGeometry(placed);
  if (shown) show();
}

bool frmMonitor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
        type == QEvent::MouseButtonRelease) {
      const auto* m = static_cast<QMouseEvent*>(event);
      // The strip's own coordinates while the window moves under the
      // pointer: from the screen position and the window's place now.
      const QPoint at = Image1->mapFromGlobal(m->globalPosition().toPoint());
      const auto x = static_cast<float>(controls::Screen::toTwipsX(at.x()));
      const auto y = static_cast<float>(controls::Screen::toTwipsY(at.y()));
      // Qt names no button for a move event, so a drag is recognised by dragX_ and not by this
      // value.
      const int button = controls::vbMouseButton(m->button());
      if (type == QEvent::MouseButtonPress) Image1_MouseDown(button, 0, x, y);
      if (type == QEvent::MouseMove) Image1_MouseMove(button, 0, x, y);
      if (type == QEvent::MouseButtonRelease) Image1_MouseUp(button, 0, x, y);
    }
  }
  return Form::eventFilter(watched, event);
}

void frmMonitor::changeEvent(QEvent* event) {
  Form::changeEvent(event);
  // The event comes on losing activation as well; only gaining it refreshes the rows.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
  // Minimising may bring no resize event, so the caption is also set from here.
  if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

void frmMonitor::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  Form_Resize();
}

}  // namespace keld::app::shellforms
