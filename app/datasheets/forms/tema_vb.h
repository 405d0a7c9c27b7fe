#pragma once
// The interactive API data sheet window TemaVB: one A4 page drawn on the
// picture box Picture1 from the sheet's layout (app/datasheets), as the
// output sheet (the case's input and the last run's results) or the input
// sheet (fields edited in place). A thin view: the hit tests, keys, stores,
// result values and the drawing itself are the Qt-free sheet's; this window
// sizes the surface for its three views, scrolls it, forwards the events and
// prints the page. One window for the program, modeless.

#include <QPixmap>
#include <array>
#include <memory>
#include <string>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/scroll_bar.h"
#include "app/datasheets/sheet_drawing.h"
#include "app/datasheets/sheet_input.h"
#include "app/datasheets/sheet_layout.h"
#include "app/datasheets/sheet_model.h"
#include "app/util/program_state.h"

class QMenuBar;
class QAction;
class QVBoxLayout;

namespace keld::app::datasheetforms {

// The sheet device of a picture box in its user scale (page millimetres).
class PictureSheetDevice : public SheetDevice {
 public:
  explicit PictureSheetDevice(controls::PictureBox& box) : box_(box) {}
  void lineWidth(int dots) override { box_.DrawWidth(dots); }
  void line(float x1, float y1, float x2, float y2) override { box_.Line(x1, y1, x2, y2, 0); }
  void rectangle(float x1, float y1, float x2, float y2) override;
  void fill(float x1, float y1, float x2, float y2, std::uint32_t colour) override;
  void text(float x, float y, const std::string& text) override;
  float textWidth(const std::string& text) override { return box_.TextWidth(text); }
  float textHeight(const std::string& text) override { return box_.TextHeight(text); }
  bool bold() const override { return box_.FontBold(); }
  void bold(bool on) override { box_.FontBold(on); }

 private:
  controls::PictureBox& box_;
};

// A toolbar image button with its raised and pressed pictures.
struct SheetToolButton {
  controls::PictureBox* image = nullptr;
  QPixmap up, down;
  std::string hint;
};

class TemaVB : public controls::Form {
  Q_OBJECT
 public:
  TemaVB();
  ~TemaVB() override;

  // True: the input sheet; False: the output sheet. Set before showing.
  bool giTemaVBShow = false;

  // The window's state (the hit tests' pointer, the view, the editor).
  std::int16_t iViewMode = 1;  // 0 actual size, 1 page width, 2 full page
  SheetPointer pointer;
  bool bKeyboardPick = false;
  SheetEditor editor;
  SheetValueTexts sValueTexts{};
  SheetUnitTexts sUnitTexts{};
  // The load's error (the layout did not read), empty when it loaded.
  std::string loadError;

  QMenuBar* menuBar = nullptr;
  QAction* mnuFilePrint = nullptr;
  QAction* mnuFileExit = nullptr;
  QAction* mnuViewZoomIn = nullptr;
  QAction* mnuViewPageWidth = nullptr;
  QAction* Show_A4 = nullptr;
  QAction* mnu_SI = nullptr;
  QAction* mnu_British = nullptr;
  QAction* mnu_Metric = nullptr;
  QWidget* client = nullptr;  // the window's inner area under the menus
  controls::PictureBox* picToolbar = nullptr;
  controls::PictureBox* picStatus = nullptr;
  controls::PictureBox* Picture1 = nullptr;
  controls::PictureBox* Picture2 = nullptr;
  controls::VScrollBar* HScroll1 = nullptr;
  controls::VScrollBar* VScroll1 = nullptr;
  controls::TextBox* Text1 = nullptr;
  controls::ComboBox* Cmb_Enum = nullptr;
  controls::CommandButton* Cmd_BundleSpecify = nullptr;
  // imgPrint, imgPageView, imgWidthView, imgZoomView.
  std::array<SheetToolButton, 4> tools{};

  // The window's inner size in twips (its ScaleWidth and ScaleHeight).
  int ScaleWidth() const;
  int ScaleHeight() const;

  // The commands.
  void mnuViewZoomIn_Click();
  void mnuViewPageWidth_Click();
  void Show_A4_Click();
  void mnuFilePrint_Click();
  void chooseUnits(std::int16_t unitSet);
  void Cmd_BundleSpecify_Click();
  // The surface's events, in page millimetres.
  void surfaceMouseDown(float x, float y);
  void surfaceClick();
  void surfaceMouseMove(float x, float y);
  // F1 and the arrow keys; returns whether the key was taken.
  bool windowKeyDown(int keyCode);
  // The status strip's text.
  std::string statusText() const { return status_; }
  // The full paint: the field values, the result values (with results or a
  // changed unit set), the unit labels.
  void paintSheet();
  // Stores a pending edit of the text editor (arrow keys, lost focus, unload).
  void storePendingEdit();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_Resize() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Minimising and restoring run the resize handler too.
  void changeEvent(QEvent* event) override;

 private:
  void makeControls();
  void makeMenus();
  void makeToolbar();
  void writeStatus(const std::string& text);
  void hideEditors();
  void redrawSheet();
  void showFullPage();
  void placeScrollBars();
  void placeSurface(int left, int top, int width, int height);
  // The surface at its actual size under the toolbar.
  void placeActualSize();
  void drawFieldValues();
  void openTextEditor(std::int16_t position, float x, float y, float h);
  void showEnumCombo(std::int16_t position, float x, float y);
  void comboClicked();
  void text1KeyPress(int& KeyAscii);
  void redrawField(SheetLayoutRecord& field);
  void saveSheetTexts();
  void checkUnitsMenu();
  bool minimised() const;
  std::string sideFilePath() const;

  QVBoxLayout* layout_ = nullptr;
  std::unique_ptr<PictureSheetDevice> device_;
  ProgramSheetInput input_;
  std::string status_;
  int comboRemembered_ = -1;
  bool comboFilling_ = false;
  int surfaceLeft_ = 0, surfaceTop_ = 0;
};

// The program's one sheet window, made on first use; null when none is.
TemaVB* temaVBWindow();
// Opens the sheet (output sheet False, input sheet True), modeless.
void showTemaVB(bool inputSheet);
// Unloads and forgets the window (tests, the program's end).
void discardTemaVB();

// gbSheetUnitsChanged: a units menu entry was chosen since the window loaded.
extern bool gbSheetUnitsChanged;
// Whether the last calculation ended fatally is the program's
// gbLastRunFatal (app/util/program_state.h), set by the run's status check.

// The printed page's device over a painter on the printer, in the printed
// page scale; exposed for the tests of the page's rules.
struct PrintedSheetResult {
  bool printed = false;
  std::string pdfPath;  // the PDF written, empty when the page went to a printer
  std::string error;
};
PrintedSheetResult printSheetPage(const SheetLayout& sheet, const SheetValueTexts& values,
                                  const SheetUnitTexts& units, bool withResults,
                                  const std::string& documentName, const std::string& folder);

}  // namespace keld::app::datasheetforms
