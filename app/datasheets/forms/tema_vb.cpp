/*
 * Shows the API specification sheet in a window, lets its fields be edited and prints it. The
 * shared sheet layout holds the fields; TemaVB draws them through a SheetDevice, which is either
 * the picture box or the printer. A view command places the surface and then redraws it. A mouse
 * press locates an entry and the click opens a text box or combo there, while arrow keys pick the
 * next field and take the same click path. Edits go into the case input, and free texts also into
 * the side file. showTemaVB must set the input or output mode before the load, which builds the
 * controls.
 */
#include "app/datasheets/forms/tema_vb.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/controls/printer.h"
#include "app/drawing/forms/bundle_display_form.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/results/results_reader.h"
#include "app/util/forms/child_windows.h"
#include "app/util/forms/help.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "app/util/services/bundle_layout.h"
#include "app/util/services/case_names.h"
#include "app/util/services/word_processor.h"
#include "platform/ui.h"

namespace keld::app::datasheetforms {

// Set once the user picks a unit set and cleared by the next load. While it is set, paintSheet
// draws the value texts even when there are no usable results.
bool gbSheetUnitsChanged = false;

namespace {

// Heights in twips, 1440 to the inch: at 96 dots per inch a pixel is 15 twips, so the toolbar's
// 375 are 25 pixels.
constexpr int kToolbarTwips = 375;
constexpr int kStatusTwips = 345;
constexpr int kBarTwips = 255;
constexpr int kKeyF1 = 112, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr float kTwipsPerMm = 1440.0f / 25.4f;
constexpr std::uint32_t kToolbarGrey = 0xC0C0C0;

// The one window of the program. The QPointer turns null by itself when the window is deleted
// elsewhere, so callers test it before use.
QPointer<TemaVB>& sheetWindow() {
  static QPointer<TemaVB> w;
  return w;
}

// Rounds and holds a size to the 16-bit range. A page 30000 twips wide would be 42429 high and is
// held to 32767.
int clamp16(double v) { return static_cast<int>(std::clamp(std::nearbyint(v), -32768.0, 32767.0)); }

// The toolbar's pictures, 24 x 22 pixels: a raised or a pressed button with
// its symbol (a printer, a whole page, a page between width arrows, a
// magnifier).
QPixmap toolPicture(int which, bool pressed) {
  QPixmap p(24, 22);
  p.fill(QColor(192, 192, 192));
  QPainter g(&p);
  // A pressed button is the raised one with its light and dark edges swapped.
  const QColor light = pressed ? QColor(128, 128, 128) : Qt::white;
  const QColor dark = pressed ? Qt::white : QColor(128, 128, 128);
  g.setPen(light);
  g.drawLine(0, 0, 23, 0);
  g.drawLine(0, 0, 0, 21);
  g.setPen(dark);
  g.drawLine(0, 21, 23, 21);
  g.drawLine(23, 0, 23, 21);
  const int o = pressed ? 1 : 0;
  // The shift comes after the edges are drawn, so that only the symbol moves by a pixel when
  // pressed.
  g.translate(o, o);
  g.setPen(Qt::black);
  switch (which) {
  case 0:  // printer
    g.setBrush(Qt::white);
    g.drawRect(7, 3, 9, 6);
    g.setBrush(QColor(128, 128, 128));
    g.drawRect(4, 9, 15, 6);
    g.setBrush(Qt::white);
    g.drawRect(7, 13, 9, 5);
    g.setPen(QColor(0, 128, 0));
    g.drawPoint(17, 11);
    break;
  case 1:  // the full page
    g.setBrush(Qt::white);
    g.drawRect(7, 2, 10, 16);
    for (int y = 5; y <= 15; y += 2)
      g.drawLine(9, y, 15, y);
    break;
  case 2:  // the page width
    g.setBrush(Qt::white);
    g.drawRect(8, 3, 8, 15);
    g.drawLine(2, 10, 6, 10);
    g.drawLine(2, 10, 4, 8);
    g.drawLine(2, 10, 4, 12);
    g.drawLine(18, 10, 22, 10);
    g.drawLine(22, 10, 20, 8);
    g.drawLine(22, 10, 20, 12);
    break;
  default:  // zoom: a magnifier
    g.setBrush(Qt::white);
    g.drawEllipse(4, 3, 10, 10);
    g.setPen(QPen(Qt::black, 2));
    g.drawLine(13, 12, 19, 18);
    break;
  }
  return p;
}

}  // namespace

// ---- the picture box as the sheet's device ----

void PictureSheetDevice::rectangle(float x1, float y1, float x2, float y2) {
  box_.FillStyle(1);
  box_.Box(x1, y1, x2, y2, 0, false);
}

void PictureSheetDevice::fill(float x1, float y1, float x2, float y2, std::uint32_t colour) {
  box_.Box(x1, y1, x2, y2, colour, true);
  // Puts back the fill style that outlines use, so that a box drawn next is not filled.
  box_.FillStyle(1);
}

void PictureSheetDevice::text(float x, float y, const std::string& text) {
  box_.CurrentX(x);
  box_.CurrentY(y);
  box_.Print(text);
}

// ---- the printed page ----

namespace {

// Draws the sheet on a printer page by stretching the printed part of the sheet over the painter's
// area: kPrintedLeft falls on 0 and kPrintedRight on the area's width. Across and down have their
// own scale, so the measures of text are divided by the matching one to come back in sheet units.
class PrinterSheetDevice : public SheetDevice {
 public:
  PrinterSheetDevice(QPainter& painter, const QRect& area, float points) : painter_(painter) {
    sx_ = area.width() / double(kPrintedRight - kPrintedLeft);
    sy_ = area.height() / double(kPrintedBottom - kPrintedTop);
    font_.setFamily("Arial");
    font_.setPointSizeF(points);
    painter_.setFont(font_);
    pen_ = QPen(Qt::black, 1);
    painter_.setPen(pen_);
  }
  void lineWidth(int dots) override {
    pen_.setWidth(dots);
    painter_.setPen(pen_);
  }
  void line(float x1, float y1, float x2, float y2) override {
    painter_.drawLine(at(x1, y1), at(x2, y2));
  }
  void rectangle(float x1, float y1, float x2, float y2) override {
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRectF(at(x1, y1), at(x2, y2)).normalized());
  }
  void fill(float x1, float y1, float x2, float y2, std::uint32_t colour) override {
    // The colour holds red in its lowest byte, then green, then blue: 0x0000FF is pure red. The
    // corners may come in either order, since the rectangle is normalized.
    painter_.fillRect(QRectF(at(x1, y1), at(x2, y2)).normalized(),
                      QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
  }
  void text(float x, float y, const std::string& text) override {
    const QFontMetricsF m(font_, painter_.device());
    const QPointF p = at(x, y);
    // The sheet gives the top of the text, but Qt draws from the baseline, hence the ascent.
    painter_.drawText(QPointF(p.x(), p.y() + m.ascent()), QString::fromStdString(text));
  }
  float textWidth(const std::string& text) override {
    return static_cast<float>(
        QFontMetricsF(font_, painter_.device()).horizontalAdvance(QString::fromStdString(text)) /
        sx_);
  }
  float textHeight(const std::string&) override {
    return static_cast<float>(QFontMetricsF(font_, painter_.device()).height() / sy_);
  }
  bool bold() const override { return font_.bold(); }
  void bold(bool on) override {
    font_.setBold(on);
    // The painter keeps its own copy of the font, so a change to font_ has to be handed over
    // again; the pen in lineWidth works the same way.
    painter_.setFont(font_);
  }

 private:
  QPointF at(float x, float y) const { return {(x - kPrintedLeft) * sx_, (y - kPrintedTop) * sy_}; }
  QPainter& painter_;
  QFont font_;
  QPen pen_;
  double sx_ = 1, sy_ = 1;
};

}  // namespace

// Prints one page and reports the outcome in three ways: printed, failed with an error text, or
// cancelled with neither. Once StartDoc has succeeded, the document has to be closed by EndDoc or
// AbortDoc before this returns.
PrintedSheetResult printSheetPage(const SheetLayout& sheet, const SheetValueTexts& values,
                                  const SheetUnitTexts& units, bool withResults,
                                  const std::string& documentName, const std::string& folder) {
  PrintedSheetResult result;
  controls::Printer& printer = controls::Printer::current();
  if (!printer.StartDoc(documentName, folder)) {
    // Cancelled: nothing printed and nothing to say; a file that could not
    // be made is said.
    if (!printer.targetError().empty())
      result.error = "The API sheet could not be printed: " + printer.targetError();
    return result;
  }
  result.pdfPath = printer.OutputFile();
  QPrinter& q = printer.qprinter();
  // The painter is asked for only when the printer is valid; a painter that is not active counts
  // as no printer.
  QPainter* painter = q.isValid() ? &printer.Painter() : nullptr;
  if (!painter || !painter->isActive()) {
    result.error = "The API sheet could not be printed: the printer is not available.";
    printer.AbortDoc();
    result.pdfPath.clear();
    return result;
  }
  const float points =
      static_cast<float>(q.pageLayout().fullRect(QPageLayout::Point).height() / 95.0);
  PrinterSheetDevice device(*painter, painter->viewport(), points);
  sb_PrintSheet(sheet, device, values, units, withResults);
  printer.EndDoc();
  std::error_code ec;
  // Checked after EndDoc, when the file is complete. file_size gives a huge number on failure, so
  // a size above 0 proves nothing unless the error code is clear too. An empty path, with no file
  // to look at, passes.
  if (!result.pdfPath.empty() && !(std::filesystem::file_size(result.pdfPath, ec) > 0 && !ec)) {
    result.error = "The API sheet could not be printed.";
    std::filesystem::remove(result.pdfPath, ec);
    result.pdfPath.clear();
    return result;
  }
  result.printed = true;
  return result;
}

// ---- the window ----

TemaVB::TemaVB() {
  setWindowTitle("NORV Specification Sheet");
  // The window's one layout: the menus above the inner area; the load makes
  // both anew each time.
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
}

TemaVB::~TemaVB() = default;

int TemaVB::ScaleWidth() const {
  // Before the load there is no inner area, and the window's own size stands in.
  return controls::Screen::toTwipsX(client ? client->width() : width());
}
int TemaVB::ScaleHeight() const {
  return controls::Screen::toTwipsY(client ? client->height() : height());
}

void TemaVB::makeMenus() {
  menuBar = new QMenuBar(this);
  menuBar->setNativeMenuBar(false);
  QMenu* file = menuBar->addMenu("&File");
  mnuFilePrint = file->addAction("&Print");
  file->addSeparator();
  mnuFileExit = file->addAction("&Close");
  QMenu* view = menuBar->addMenu("&View");
  mnuViewZoomIn = view->addAction("&Zoom In");
  mnuViewPageWidth = view->addAction("Page &Width");
  Show_A4 = view->addAction("&Full Page");
  QMenu* unitsMenu = menuBar->addMenu("&Units");
  mnu_SI = unitsMenu->addAction("&SI Units");
  mnu_British = unitsMenu->addAction("&British Imperial Units");
  mnu_Metric = unitsMenu->addAction("&Metric Units");
  // Qt flips the mark of a checkable item before its handler runs, so choosing the current unit
  // set would uncheck it; chooseUnits sets the three marks anew from the layout.
  for (QAction* a : {mnu_SI, mnu_British, mnu_Metric})
    a->setCheckable(true);
  connect(mnuFilePrint, &QAction::triggered, this, [this] { mnuFilePrint_Click(); });
  connect(mnuFileExit, &QAction::triggered, this, [this] { Unload(controls::vbFormCode); });
  connect(mnuViewZoomIn, &QAction::triggered, this, [this] { mnuViewZoomIn_Click(); });
  connect(mnuViewPageWidth, &QAction::triggered, this, [this] { mnuViewPageWidth_Click(); });
  connect(Show_A4, &QAction::triggered, this, [this] { Show_A4_Click(); });
  connect(mnu_SI, &QAction::triggered, this, [this] { chooseUnits(1); });
  connect(mnu_British, &QAction::triggered, this, [this] { chooseUnits(2); });
  connect(mnu_Metric, &QAction::triggered, this, [this] { chooseUnits(3); });
}

// Builds four picture buttons and the bundle button. Needs client, the parent of the toolbar. The
// handlers capture the index and look the button up in tools when they run, rather than hold a
// reference to the loop's variable.
void TemaVB::makeToolbar() {
  picToolbar = new controls::PictureBox(client);
  picToolbar->BackColor(kToolbarGrey);
  static const char* const kHints[] = {" Click to print the API sheet",
                                       " Click to get a preview of the full API sheet",
                                       " Click to change size of API sheet to fit page width",
                                       " Click to change size of API sheet to actual size"};
  static const int kLefts[] = {0, 600, 960, 1320};
  for (int i = 0; i < 4; ++i) {
    SheetToolButton& b = tools[static_cast<std::size_t>(i)];
    b.up = toolPicture(i, false);
    b.down = toolPicture(i, true);
    b.hint = kHints[i];
    b.image = new controls::PictureBox(picToolbar);
    b.image->Picture(b.up);
    b.image->Move(kLefts[i], 0, 360, 330);
    b.image->setMouseTracking(true);
    controls::PictureBox* image = b.image;
    connect(image, &controls::PictureBox::MouseDown, this, [this, i](int, int, float, float) {
      tools[static_cast<std::size_t>(i)].image->Picture(tools[static_cast<std::size_t>(i)].down);
    });
    connect(image, &controls::PictureBox::MouseUp, this, [this, i](int, int, float, float) {
      tools[static_cast<std::size_t>(i)].image->Picture(tools[static_cast<std::size_t>(i)].up);
    });
    connect(image, &controls::PictureBox::MouseMove, this,
            [this, i](int button, int, float x, float y) {
              SheetToolButton& t = tools[static_cast<std::size_t>(i)];
              // While the left button is held, the picture follows the pointer: raised when
              // dragged off the button, pressed again when it returns.
              if (button == 1) {
                const bool inside =
                    x > 0 && x <= t.image->Width() && y >= 0 && y <= t.image->Height();
                t.image->Picture(inside ? t.down : t.up);
              }
              writeStatus(t.hint);
            });
    connect(image, &controls::PictureBox::Click, this, [this, i] {
      switch (i) {
      case 0: mnuFilePrint_Click(); break;
      case 1: Show_A4_Click(); break;
      case 2: mnuViewPageWidth_Click(); break;
      default: mnuViewZoomIn_Click(); break;
      }
    });
  }
  Cmd_BundleSpecify = new controls::CommandButton(picToolbar);
  Cmd_BundleSpecify->Move(1800, 15, 1500, 345);
  Cmd_BundleSpecify->installEventFilter(this);
  connect(Cmd_BundleSpecify, &controls::CommandButton::Click, this,
          [this] { Cmd_BundleSpecify_Click(); });
  picToolbar->setMouseTracking(true);
  picToolbar->installEventFilter(this);
}

// Builds the window's contents in order of ownership: the client area before the toolbar and
// surface, the surface before the two editors that lie on it, and the drawing device last because
// it refers to the surface. The editors start hidden and the bars start with an empty range.
void TemaVB::makeControls() {
  makeMenus();
  layout_->setMenuBar(menuBar);
  client = new QWidget(this);
  client->setMouseTracking(true);
  client->installEventFilter(this);
  layout_->addWidget(client);
  makeToolbar();
  picStatus = new controls::PictureBox(client);
  picStatus->BackColor(kToolbarGrey);
  Picture1 = new controls::PictureBox(client);
  Picture1->BackColor(kSheetWhite);
  Picture1->FontName("Arial");
  Picture1->AutoRedraw(true);
  Picture1->ScaleMode(controls::vbMillimeters);
  Picture1->setMouseTracking(true);
  Picture1->setFocusPolicy(Qt::StrongFocus);
  Picture1->installEventFilter(this);
  Picture2 = new controls::PictureBox(client);
  Picture2->BackColor(kToolbarGrey);
  HScroll1 = new controls::VScrollBar(client);
  HScroll1->setOrientation(Qt::Horizontal);
  HScroll1->Min(0);
  HScroll1->Max(0);
  VScroll1 = new controls::VScrollBar(client);
  VScroll1->Min(0);
  VScroll1->Max(0);
  connect(HScroll1, &controls::VScrollBar::Change, this, [this] {
    // The surface moves against the bar: value 0 leaves a margin of 200 twips, value 1000 puts the
    // left edge at -800. The vertical bar does the same, with the toolbar's height added.
    surfaceLeft_ = static_cast<std::int16_t>(200 - HScroll1->Value());
    Picture1->Left(surfaceLeft_);
  });
  connect(VScroll1, &controls::VScrollBar::Change, this, [this] {
    surfaceTop_ = static_cast<std::int16_t>(200 - VScroll1->Value()) + kToolbarTwips;
    Picture1->Top(surfaceTop_);
  });
  Text1 = new controls::TextBox(Picture1);
  Text1->setFrame(false);
  Text1->hide();
  Text1->installEventFilter(this);
  Cmb_Enum = new controls::ComboBox(Picture1);
  Cmb_Enum->hide();
  Cmb_Enum->installEventFilter(this);
  // Taking the focus starts a new edit: the field's stored text replaces what the box held and is
  // selected, with type-over on for the first key.
  connect(Text1, &controls::TextBox::GotFocus, this, [this] {
    if (pointer.iCurField < 0 || pointer.iCurField >= programSheetLayout().giSheetFieldMax) return;
    const SheetLayoutRecord& f =
        programSheetLayout().gtSheetFields[static_cast<std::size_t>(pointer.iCurField)];
    editor.bTypeOver = true;
    editor.sText = f.sText;
    Text1->Text(f.sText);
    Text1->setSelection(0, f.iWidth);
  });
  connect(Text1, &controls::TextBox::KeyPress, this, [this](int& k) { text1KeyPress(k); });
  connect(Text1, &controls::TextBox::LostFocus, this, [this] { storePendingEdit(); });
  // Remembers the choice at the start, so that comboClicked can tell a new choice from the old one
  // picked again.
  connect(Cmb_Enum, &controls::ComboBox::GotFocus, this, [this] {
    comboRemembered_ = Cmb_Enum->ListIndex();
    giComboListIndex = static_cast<std::int16_t>(comboRemembered_);
  });
  connect(Cmb_Enum, &controls::ComboBox::Click, this, [this] {
    // Filling the list and setting its index may raise Click as well; those are not choices of the
    // user.
    if (!comboFilling_) comboClicked();
  });
  connect(Cmb_Enum, &controls::ComboBox::KeyDown, this, [this](int& code, int&) {
    if (code != kKeyF1 || pointer.iCurField >= programSheetLayout().giSheetFieldMax) return;
    forms::sb_ShowHelp(programSheetLayout()
                           .gtSheetFields[static_cast<std::size_t>(pointer.iCurField)]
                           .lHelpContext);
    code = 0;
  });
  // The press comes before the click and leaves the entry under the mouse in pointer, where
  // surfaceClick reads it.
  connect(Picture1, &controls::PictureBox::MouseDown, this,
          [this](int, int, float x, float y) { surfaceMouseDown(x, y); });
  connect(Picture1, &controls::PictureBox::Click, this, [this] { surfaceClick(); });
  connect(Picture1, &controls::PictureBox::MouseMove, this,
          [this](int, int, float x, float y) { surfaceMouseMove(x, y); });
  device_ = std::make_unique<PictureSheetDevice>(*Picture1);
}

std::string TemaVB::sideFilePath() const {
  // Without a case there is no side file, and an empty path tells saveSheetTexts to write nothing.
  if (gsCaseStem.empty()) return "";
  return gsCaseStem + gsSheetFileExt;
}

// Starts from a clean state, so that no edit or picked field of an earlier load carries over. A
// layout that cannot be read does not stop the load: the reason stays in loadError, and showTemaVB
// then unloads the window and shows it. giTemaVBShow must already be set, since it decides the
// title, the tag and the bundle button.
void TemaVB::Form_Load() {
  gbSheetUnitsChanged = false;
  bKeyboardPick = false;
  editor = SheetEditor{};
  makeControls();
  pointer = SheetPointer{};
  iViewMode = 1;
  sValueTexts = {};
  sUnitTexts = {};
  const std::optional<std::string> error = sb_ReadSheetLayout(
      gsProgramFolder + "/APIVB.TXT", sideFilePath(), input_, programSheetLayout());
  loadError = error.value_or("");
  placeActualSize();
  if (giTemaVBShow) {
    Caption("NORV Specification Sheet - Input");
    Tag.clear();  // input of the case, not results of a run
    Cmd_BundleSpecify->Caption("Specify Bundle");
  } else {
    Caption("NORV Specification Sheet - Output");
    // The sheet of the results: a run and a case change close it.
    Tag = "5";
    Cmd_BundleSpecify->Caption("View Bundle");
  }
  checkUnitsMenu();
  resize(std::max(width(), 800), std::max(height(), 600));
}

void TemaVB::Form_Unload(int& Cancel) {
  (void)Cancel;
  // A pending free-text edit reaches the side file as it is stored.
  storePendingEdit();
}

bool TemaVB::minimised() const { return isMinimized(); }

// Lays out the window for its size and runs the current view again: iViewMode is 0 for actual
// size, 1 for page width and 2 for the full page. It does nothing until the load is done, because
// the inner area can be resized earlier. A minimised window falls back to page width for its
// return.
void TemaVB::Form_Resize() {
  if (!Loaded() || !client) return;
  if (minimised()) {
    iViewMode = 1;
    return;
  }
  const int sw = ScaleWidth(), sh = ScaleHeight();
  picToolbar->Move(0, 0, sw, kToolbarTwips);
  picStatus->Move(0, std::max(0, sh - kStatusTwips), sw, kStatusTwips);
  if (iViewMode == 2) {
    showFullPage();
  } else if (iViewMode == 1) {
    mnuViewPageWidth_Click();
  } else {
    mnuViewZoomIn_Click();
  }
  paintSheet();
  const SheetLayout& sheet = programSheetLayout();
  // Puts the mouse position back on the current field after the redraw.
  if (pointer.iCurField >= 0 && pointer.iCurField < sheet.giSheetFieldMax) {
    const SheetLayoutRecord& f = sheet.gtSheetFields[static_cast<std::size_t>(pointer.iCurField)];
    pointer.iMouseRow = f.iRow;
    pointer.sngMouseX = f.sngX;
  }
}

void TemaVB::changeEvent(QEvent* event) {
  controls::Form::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

// Sees the keys of the surface, the editors and the bundle button before they do. A key that
// windowKeyDown takes goes no further, so arrows change the field instead of moving the caret or
// the combo's choice.
bool TemaVB::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == Picture1 || watched == Text1 ||
                                            watched == Cmb_Enum || watched == Cmd_BundleSpecify)) {
    const int code = controls::vbKeyCode(static_cast<QKeyEvent*>(event)->key());
    if (code == kKeyF1 && watched == Cmb_Enum) return false;  // the combo's own help
    if (windowKeyDown(code)) return true;
  }
  // The sheet's area under the menu bar takes its size from the window's
  // layout after the window's own resize: the sheet is laid out again then.
  if (event->type() == QEvent::Resize && watched == client) Form_Resize();
  // A move over the window or the toolbar themselves clears the status
  // strip; one that a control passed on to them does not.
  if (event->type() == QEvent::MouseMove && (watched == client || watched == picToolbar)) {
    auto* w = static_cast<QWidget*>(watched);
    if (!w->childAt(static_cast<QMouseEvent*>(event)->position().toPoint())) writeStatus("");
  }
  return controls::Form::eventFilter(watched, event);
}

void TemaVB::writeStatus(const std::string& text) {
  // Kept even when the strip does not exist yet, so the last text is known without it.
  status_ = text;
  if (!picStatus) return;
  picStatus->Cls();
  picStatus->ScaleMode(controls::vbPixels);
  picStatus->CurrentX(2);
  picStatus->CurrentY(2);
  if (!text.empty()) picStatus->Print(text);
}

void TemaVB::hideEditors() {
  if (Text1) Text1->hide();
  if (Cmb_Enum) Cmb_Enum->hide();
}

// Moves and sizes the sheet's surface and remembers where it lies. The size is held to at least 1
// twip, since a narrow window can make the computed width zero or negative.
void TemaVB::placeSurface(int left, int top, int width, int height) {
  surfaceLeft_ = left;
  surfaceTop_ = top;
  Picture1->Move(left, top, std::max(1, width), std::max(1, height));
  // The toolbar and the status strip stay over the surface.
  picToolbar->raise();
  picStatus->raise();
}

void TemaVB::drawFieldValues() {
  SheetLayout& sheet = programSheetLayout();
  // The texts are brought up to date from the case input first, because the drawing takes them
  // from the layout.
  sb_RefreshFieldTexts(sheet, input_);
  sb_DrawFieldValues(sheet, *device_, SheetBoxMode{giTemaVBShow, iViewMode == 1});
}

// Draws the whole sheet anew on a surface that placeSurface has already sized, as the font follows
// its height. Scale then makes it 210 by 297 units whatever its size, so the drawing works in A4
// millimetres in either view.
void TemaVB::redrawSheet() {
  Picture1->FontSize(sheetFontPoints(Picture1->Height()));
  Picture1->Cls();
  Picture1->Scale(0, 0, 210, 297);
  Text1->hide();
  sb_DrawSheetForm(programSheetLayout(), *device_);
  drawFieldValues();
  placeScrollBars();
}

void TemaVB::placeActualSize() {
  // An A4 page at full size is 11906 by 16838 twips.
  placeSurface(0, kToolbarTwips, clamp16(210 * kTwipsPerMm), clamp16(297 * kTwipsPerMm));
}

void TemaVB::mnuViewZoomIn_Click() {
  iViewMode = 0;
  hideEditors();
  Picture1->Cls();
  placeActualSize();
  redrawSheet();
  Refresh();
}

void TemaVB::mnuViewPageWidth_Click() {
  iViewMode = 1;
  hideEditors();
  Picture1->Cls();
  // Leaves 200 twips free on either side, besides the vertical bar. A client 12000 wide with a bar
  // of 255 gives a page 11345 wide and 16045 high.
  const int w = ScaleWidth() - VScroll1->Width() - 400;
  placeSurface(200, kToolbarTwips + 200, w, clamp16(double(w) * 297.0 / 210.0));
  redrawSheet();
}

void TemaVB::Show_A4_Click() {
  // Already in this view; a change of window size goes through Form_Resize to showFullPage
  // instead.
  if (iViewMode == 2) return;
  iViewMode = 0;
  placeActualSize();
  redrawSheet();
  iViewMode = 2;
  hideEditors();
  // Must come last: redrawSheet puts the scroll bars on show, and the full page hides them again.
  showFullPage();
}

// Fits the whole page between the toolbar and the status strip. The tighter direction gets nine
// tenths of the room and the other follows from the A4 ratio. With 12000 by 9000 twips the band is
// 8280, so the page is 7452 high and 5269 wide, with its top at 789 and its left edge at 3365.
void TemaVB::showFullPage() {
  Picture2->hide();
  HScroll1->hide();
  VScroll1->hide();
  if (minimised()) return;
  Picture1->Cls();
  const double sw = ScaleWidth();
  const double band = ScaleHeight() - (kToolbarTwips + kStatusTwips);
  // A client without width gives 0 and so takes the branch ruled by height, with no division by
  // zero.
  const float aspect = sw > 0 ? static_cast<float>(band / sw) : 0.0f;
  double w, h, left, top;
  if (aspect > 297.0f / 210.0f) {
    w = 0.9 * sw;
    left = 0.05 * sw;
    h = w * 297.0 / 210.0;
    top = (band - h) / 2 + kToolbarTwips;
  } else {
    h = 0.9 * band;
    top = 0.05 * band + kToolbarTwips;
    w = h * 210.0 / 297.0;
    left = (sw - w) / 2;
  }
  placeSurface(clamp16(left), clamp16(top), clamp16(w), clamp16(h));
  Picture1->FontSize(sheetFontPoints(Picture1->Height()));
  Picture1->FontBold(true);
  Picture1->Scale(0, 0, 210, 297);
  sb_DrawSheetForm(programSheetLayout(), *device_);
  drawFieldValues();
  // Tries to load results that are not there yet. Values appear only when that worked and the run
  // did not end fatally; the unit labels appear either way.
  if (!gbResultsAvailable) sb_ReadResults();
  if (gbResultsAvailable && !gbLastRunFatal)
    sb_ShowResultValues(*device_, programSheetLayout().giSheetUnits, sValueTexts);
  sb_ShowUnitLabels(*device_, programSheetLayout().giSheetUnits, sUnitTexts);
}

// Decides which bars the surface needs and puts an unneeded one just outside the client area
// instead of hiding it. One bar can call for the other: in a client 12000 wide, a sheet of 11900
// fits by itself, but a vertical bar leaves 11745, so the horizontal bar is needed too. Picture2
// fills the corner between them.
void TemaVB::placeScrollBars() {
  const int sw = ScaleWidth(), sh = ScaleHeight();
  const int barH = kBarTwips, barW = kBarTwips;
  int hTop = 0, hWidth = sw, vLeft = sw, vHeight = 0;
  const int vTop = kToolbarTwips;
  if (Picture1->Width() > sw) {
    hTop = sh - barH - kStatusTwips;
    hWidth = sw;
  } else {
    hTop = sh;
    vHeight = hTop - kToolbarTwips - kStatusTwips;
  }
  if (Picture1->Height() > hTop - kToolbarTwips) {
    vLeft = sw - barW;
    if (Picture1->Width() > vLeft) {
      hTop = sh - barH - kStatusTwips;
      hWidth = sw - barW;
      vHeight = hTop - kToolbarTwips;
    }
  } else {
    vLeft = sw;
  }
  HScroll1->Move(0, hTop, std::max(1, hWidth), barH);
  VScroll1->Move(vLeft, vTop, barW, std::max(1, vHeight));
  Picture2->Move(vLeft, hTop, barW, barH);
  Picture2->show();
  // The ranges in 32 bits, held to what a bar takes.
  const int hMax = clamp16(double(Picture1->Width()) - vLeft + 400);
  const int vMax = clamp16(double(Picture1->Height()) - hTop + kToolbarTwips + kStatusTwips + 400);
  // A range is the overhang plus two margins of 200. A sheet 11906 wide with the vertical bar at
  // 8745 gives 3561; at that end its left edge is at -3361 and its right edge at 8545, 200 short
  // of the bar. In page width view the result is 0.
  HScroll1->Max(hMax);
  VScroll1->Max(vMax);
  // A range turns negative when the sheet is more than 400 smaller than its room; the absolute
  // value and the added 1 keep the steps at 1 or more.
  HScroll1->SmallChange(std::abs(hMax / 16) + 1);
  HScroll1->LargeChange(std::abs(hMax / 4) + 1);
  VScroll1->SmallChange(std::abs(vMax / 16) + 1);
  VScroll1->LargeChange(std::abs(vMax / 4) + 1);
  HScroll1->show();
  HScroll1->raise();
  VScroll1->show();
  VScroll1->raise();
}

void TemaVB::checkUnitsMenu() {
  const std::int16_t units = programSheetLayout().giSheetUnits;
  mnu_SI->setChecked(units == 1);
  mnu_British->setChecked(units == 2);
  mnu_Metric->setChecked(units == 3);
}

// Draws values, results and unit labels over the form that is already there, without clearing it.
// Called at the end of Form_Resize, after the view has been redrawn.
void TemaVB::paintSheet() {
  if (!Loaded() || !device_) return;
  if (!gbResultsAvailable) sb_ReadResults();
  drawFieldValues();
  checkUnitsMenu();
  const std::int16_t units = programSheetLayout().giSheetUnits;
  if ((gbResultsAvailable && !gbLastRunFatal) || gbSheetUnitsChanged)
    sb_ShowResultValues(*device_, units, sValueTexts);
  sb_ShowUnitLabels(*device_, units, sUnitTexts);
}

// Changes the unit set of the shared layout, which is used to show values and, in
// storePendingEdit, to store edited ones. The flag is set first so that the redraw below already
// sees it.
void TemaVB::chooseUnits(std::int16_t unitSet) {
  gbSheetUnitsChanged = true;
  programSheetLayout().giSheetUnits = unitSet;
  checkUnitsMenu();
  // The whole view again, so that no box of a longer old text is left.
  Form_Resize();
}

void TemaVB::surfaceMouseDown(float x, float y) {
  sb_LocateSheetEntry(x, y, pointer.iMouseRow, pointer.iMouseEntry, pointer);
}

// Opens the editor for a field of the input sheet; the output sheet takes no edits. After an arrow
// key the field is already in pointer.iCurField, otherwise it is looked up from the last mouse
// press, and a press on no field ends here. Data type 3 gets the combo, the others the text box,
// and the editor not used is hidden.
void TemaVB::surfaceClick() {
  if (!giTemaVBShow) return;
  SheetLayout& sheet = programSheetLayout();
  if (bKeyboardPick) {
    bKeyboardPick = false;
  } else {
    const std::optional<std::int16_t> p = sheetClickedField(sheet, pointer);
    if (!p) return;
    pointer.iCurField = *p;
  }
  if (pointer.iCurField < 0 || pointer.iCurField >= sheet.giSheetFieldMax) return;
  const SheetLayoutRecord& f = sheet.gtSheetFields[static_cast<std::size_t>(pointer.iCurField)];
  const float y = sheetRowTop(f.iRow);
  if (f.iDataType == 3) {
    Text1->hide();
    showEnumCombo(pointer.iCurField, f.sngX, y);
  } else {
    Cmb_Enum->hide();
    openTextEditor(pointer.iCurField, f.sngX, y, 277.0f / 70.0f);
  }
}

void TemaVB::surfaceMouseMove(float x, float y) {
  if (!giTemaVBShow) return;
  bool over = false;
  writeStatus(sheetStatusLine(programSheetLayout(), x, y, over));
  Picture1->MousePointer(over ? controls::vbSizeWE : controls::vbDefault);
}

// Returns true when the key is used up. F1 is used up even without a help topic, and an arrow even
// when it cannot move, so neither reaches the control that has the focus.
bool TemaVB::windowKeyDown(int keyCode) {
  SheetLayout& sheet = programSheetLayout();
  if (keyCode == kKeyF1) {
    if (pointer.iCurField >= 0 && pointer.iCurField < sheet.giSheetFieldMax) {
      const std::int32_t help =
          sheet.gtSheetFields[static_cast<std::size_t>(pointer.iCurField)].lHelpContext;
      if (help != 0) forms::sb_ShowHelp(help);
    }
    return true;
  }
  SheetKey key;
  switch (keyCode) {
  case kKeyUp: key = SheetKey::Up; break;
  case kKeyDown: key = SheetKey::Down; break;
  case kKeyLeft: key = SheetKey::Left; break;
  case kKeyRight: key = SheetKey::Right; break;
  default: return false;
  }
  if (sheet.giSheetFieldMax <= 0) return true;
  if (!sheetArrowKeyActs(key, pointer)) return true;
  // The store works on the field that pointer names, so it has to come before the pointer moves
  // on.
  storePendingEdit();
  sheetMoveByKey(key, sheet, pointer);
  bKeyboardPick = true;
  surfaceClick();
  // surfaceClick leaves the flag set when it returns early on the output sheet; cleared here so
  // that it cannot affect a later click.
  bKeyboardPick = false;
  return true;
}

// Places the text box over a field, in page millimetres turned into pixels. The width is that of
// iWidth letters N: 80 pixels on a surface 800 pixels wide are 21 mm, and 17 mm in page width
// view, where the factor is 0.81. The font has the size of the sheet's own text.
void TemaVB::openTextEditor(std::int16_t position, float x, float y, float h) {
  SheetLayoutRecord& f = programSheetLayout().gtSheetFields[static_cast<std::size_t>(position)];
  const float factor = iViewMode == 1 ? 0.81f : 1.0f;
  QFont font = Picture1->font();
  font.setPointSizeF(sheetFontPoints(Picture1->Height()));
  font.setBold(false);
  Text1->setFont(font);
  const float width =
      QFontMetricsF(font).horizontalAdvance(QString(std::max<int>(1, f.iWidth), 'N')) *
      (210.0f / std::max(1, Picture1->width())) * factor;
  const QPointF topLeft = Picture1->toPixels(x, y + 0.8f);
  const QPointF bottomRight = Picture1->toPixels(x + width, y + 0.8f + h);
  Text1->setGeometry(QRectF(topLeft, bottomRight).toRect());
  // The side file already holds every stored free text: each store writes it.
  Text1->show();
  Text1->raise();
  if (Text1->hasFocus()) {
    // A move between fields keeps the focus in the editor: it takes the new
    // field as a new focus would.
    editor.bTypeOver = true;
    editor.sText = f.sText;
    Text1->Text(f.sText);
    Text1->setSelection(0, f.iWidth);
  } else {
    Text1->setFocus(Qt::OtherFocusReason);
  }
}

// Lets sheetKeyAccepted decide on the key and then writes the resulting text into the box itself.
// KeyAscii is set to 0 in either case, or the box would insert the character a second time.
void TemaVB::text1KeyPress(int& KeyAscii) {
  SheetLayout& sheet = programSheetLayout();
  if (pointer.iCurField < 0 || pointer.iCurField >= sheet.giSheetFieldMax) return;
  const SheetLayoutRecord& f = sheet.gtSheetFields[static_cast<std::size_t>(pointer.iCurField)];
  // Outside type-over the box's text is the current one, for instance after a part was deleted, so
  // it is read before the key is applied.
  if (!editor.bTypeOver) editor.sText = Text1->Text();
  const bool accepted =
      KeyAscii > 0 && KeyAscii < 256 && sheetKeyAccepted(f, static_cast<char>(KeyAscii), editor);
  Text1->Text(editor.sText);
  KeyAscii = 0;
  if (!accepted) {
    QApplication::beep();
    return;
  }
  gbPropertyDataChanged = true;
}

// Stores an edit when the box loses the focus, an arrow key moves on or the window unloads;
// without an edited text it does nothing. A refused value gets a beep and is not drawn. A stored
// one is drawn again, and a free text also goes to the side file at once.
void TemaVB::storePendingEdit() {
  SheetLayout& sheet = programSheetLayout();
  if (!editor.bTextEdited || pointer.iCurField < 0 || pointer.iCurField >= sheet.giSheetFieldMax)
    return;
  SheetLayoutRecord& f = sheet.gtSheetFields[static_cast<std::size_t>(pointer.iCurField)];
  editor.sText = Text1->Text();
  const SheetStoreResult r = sb_StoreEditedValue(f, editor, sheet.giSheetUnits, input_, input_);
  if (r == SheetStoreResult::Refused) {
    QApplication::beep();
    return;
  }
  if (r == SheetStoreResult::Nothing) return;
  redrawField(f);
  if (r == SheetStoreResult::FreeText) saveSheetTexts();
}

// Draws one field again after its text has changed. The field must be the layout's own record, not
// a copy, because its position is computed from its address in the vector.
void TemaVB::redrawField(SheetLayoutRecord& field) {
  SheetLayout& sheet = programSheetLayout();
  const auto position = static_cast<std::int16_t>(&field - sheet.gtSheetFields.data());
  const float y = sheetRowTop(field.iRow);
  const SheetBoxMode mode{giTemaVBShow, iViewMode == 1};
  // The full page view leaves the font bold, and a field's value is drawn plain.
  device_->bold(false);
  // Blanks over the field's whole width go first, so that nothing of a longer old text shows:
  // "12345" replaced by "7" would otherwise leave its tail.
  sb_PutFieldValue(sheet, position,
                   std::string(static_cast<std::size_t>(std::max<int>(0, field.iWidth)), ' '),
                   field.sngX, y, kSheetRowHeight, *device_, mode);
  const std::string text = field.sText;
  sb_PutFieldValue(sheet, position, text, field.sngX, y, kSheetRowHeight, *device_, mode);
}

void TemaVB::showEnumCombo(std::int16_t position, float x, float y) {
  const SheetLayoutRecord& f =
      programSheetLayout().gtSheetFields[static_cast<std::size_t>(position)];
  // A field one character wide gets a combo four letters wide, as the list's entries need more
  // room than the code.
  const int n = f.iWidth == 1 ? 4 : std::max<int>(1, f.iWidth);
  QFont font = Picture1->font();
  font.setPointSizeF(sheetFontPoints(Picture1->Height()));
  font.setBold(false);
  Cmb_Enum->setFont(font);
  const QPointF topLeft = Picture1->toPixels(x, y + 0.8f);
  const int widthPixels =
      static_cast<int>(std::lround(QFontMetricsF(font).horizontalAdvance(QString(n, 'N'))));
  // Stays on until the index is set, so that comboClicked does not take the filling for a choice
  // and store it.
  comboFilling_ = true;
  Cmb_Enum->Clear();
  FillComboFromList(*Cmb_Enum, f.iRecord, f.iItem, f.sText, f.iShowEnumText);
  std::string shown = f.sText;
  // The field's text may be padded with blanks while the list's entries are compared exactly. A
  // text of blanks alone becomes empty here, and a text not in the list leaves -1, no choice.
  shown.erase(0, shown.find_first_not_of(' '));
  shown.erase(shown.find_last_not_of(' ') + 1);
  int chosen = -1;
  for (int i = 0; i < Cmb_Enum->ListCount(); ++i)
    if (Cmb_Enum->List(i) == shown) chosen = i;
  Cmb_Enum->ListIndex(chosen);
  comboFilling_ = false;
  comboRemembered_ = chosen;
  Cmb_Enum->setGeometry(static_cast<int>(topLeft.x()), static_cast<int>(topLeft.y()), widthPixels,
                        Cmb_Enum->sizeHint().height());
  Cmb_Enum->show();
  Cmb_Enum->raise();
  Cmb_Enum->setFocus(Qt::OtherFocusReason);
}

void TemaVB::comboClicked() {
  SheetLayout& sheet = programSheetLayout();
  if (pointer.iCurField < 0 || pointer.iCurField >= sheet.giSheetFieldMax) return;
  SheetLayoutRecord& f = sheet.gtSheetFields[static_cast<std::size_t>(pointer.iCurField)];
  // Compared with the index from the time the combo was opened or focused, so picking the same
  // entry again is passed on as unchanged.
  const bool changed = Cmb_Enum->ListIndex() != comboRemembered_;
  sheetStoreEnumChoice(f, Cmb_Enum->Text(), changed, input_);
  comboRemembered_ = Cmb_Enum->ListIndex();
  redrawField(f);
  Cmb_Enum->hide();
}

void TemaVB::saveSheetTexts() {
  const std::string side = sideFilePath();
  if (side.empty()) return;
  const std::optional<std::string> error =
      sb_SaveSheetTexts(programSheetLayout(), gsCaseFile, side);
  if (error) platform::messageBox(*error, "NORV Specification Sheet", platform::kMbOk);
}

// Prints with the value and unit texts that the window's drawing also uses, and with results only
// after a run that did not end fatally. A cancelled print returns no error text and so shows no
// message.
void TemaVB::mnuFilePrint_Click() {
  const PrintedSheetResult r = printSheetPage(
      programSheetLayout(), sValueTexts, sUnitTexts, gbResultsAvailable && !gbLastRunFatal,
      gsCaseName.empty() ? std::string("API sheet") : gsCaseName + " API sheet", gsCaseFolder);
  if (!r.printed && !r.error.empty())
    platform::messageBox(r.error, "NORV Specification Sheet", platform::kMbOk);
}

// On the output sheet this brings up the bundle drawing, if CheckBundleInput leaves a window for
// it. On the input sheet it opens the first tab form, where the bundle is specified.
void TemaVB::Cmd_BundleSpecify_Click() {
  if (!giTemaVBShow) {
    CheckBundleInput();
    if (drawingforms::frmBundleDisplay* w = drawingforms::bundleLayoutWindow()) {
      w->raise();
      w->activateWindow();
    }
    return;
  }
  giCurrentTabForm = 1;
  std::string caption;
  try {
    caption = fn_objTabInfo()->Item(datamodel::IndexKey(1L))->sTabFormCaption;
  } catch (const std::exception&) {
    // The caption serves only the status text, so a missing tab entry leaves it blank and the form
    // still opens.
    caption.clear();
  }
  MainForm().StatusCaption("Loading " + caption);
  controls::Screen::MousePointer(controls::vbHourglass);
  if (controls::Form* form = forms::gfrmTabs(1)) {
    form->Load();
    forms::selectTab(*form, 1);
    form->Show();
  }
  controls::Screen::MousePointer(controls::vbDefault);
}

// ---- the one window ----

TemaVB* temaVBWindow() { return sheetWindow().data(); }

// Shows the one window as input or output sheet. The two differ in what the load sets up, so a
// window loaded in the other mode is unloaded first. That may delete it, which is why the pointer
// is tested again before use.
void showTemaVB(bool inputSheet) {
  QPointer<TemaVB>& w = sheetWindow();
  if (w && w->Loaded() && w->giTemaVBShow != inputSheet) w->Unload(controls::vbFormCode);
  if (!w) w = new TemaVB();
  w->giTemaVBShow = inputSheet;
  if (!w->Loaded()) {
    w->Load();
    if (!w->loadError.empty()) {
      // Copied before the unload, because the window that holds the text may be gone afterwards.
      const std::string error = w->loadError;
      w->Unload(controls::vbFormCode);
      platform::messageBox(error, "NORV Specification Sheet", platform::kMbOk);
      return;
    }
  }
  w->Show();
  w->raise();
  w->activateWindow();
  // The keys move between the fields at once.
  w->Picture1->setFocus(Qt::OtherFocusReason);
}

void discardTemaVB() {
  QPointer<TemaVB>& w = sheetWindow();
  if (!w) return;
  // Unloading comes first because the pending edit is stored in Form_Unload, which deleting alone
  // would not run. If the unload already deleted the window, the pointer is null and the delete
  // does nothing.
  if (w->Loaded()) w->Unload(controls::vbFormCode);
  delete w.data();
  w.clear();
}

}  // namespace keld::app::datasheetforms
