/*
 * Builds the results spreadsheet window, lays it out, and hands its button clicks to the shared
 * spread functions. Form_Load makes the controls, wraps them in a View and fills state_, whose
 * mode flags then decide the minimum width and the layout. A click runs inside command(), which
 * shows exceptions as message boxes; the spread function called there changes the window through
 * the View, never through the form's own type. The flags loaded_ and sizing_ hold the layout back
 * until the controls exist and while the user drags the frame. Copying and printing read the sheet
 * directly, and unloading withdraws the window from the program's globals before it is deleted.
 */
#include "app/propoutput/forms/vran_spread_form.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <cmath>
#include <exception>
#include <filesystem>

#include "app/controls/printer.h"
#include "app/controls/screen.h"
#include "app/controls/shape.h"
#include "app/propoutput/forms/sheet_print.h"
#include "app/propoutput/pp_output.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/spread_modes.h"
#include "app/results/results_store.h"
#include "app/util/forms/child_windows.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "app/util/string_resources.h"
#include "platform/ui.h"

namespace keld::app::propoutput {

namespace {

// The button face colour is a marker that is looked up at the time of use; other values are taken
// as colours as they stand.
QColor sheetColour(std::uint32_t colour) {
  if (colour == kButtonFaceColour) return controls::colourOf(controls::buttonFaceColour());
  return controls::colourOf(colour);
}

// The sheet's named properties over the spreadsheet adapter (twips once
// unittype is 2). The frozen rows and columns, cell types and colours
// asked for hold as the sheet grows, as settings of the rows and columns
// they address: the adapter applies them to the cells it has at the time.
class SheetView final : public ResultsSheet {
 public:
  explicit SheetView(controls::Spreadsheet& s) : s_(s) {}
  void AutoSize(bool on) override { s_.AutoSize(on); }
  void unittype(int type) override { s_.UnitType = type; }
  // The adapter's sizes are rounded to whole twips, not cut off, so 1214.6 reads as 1215.
  int ColWidth(int col) const override { return int(std::lround(s_.ColWidth(col))); }
  void ColWidth(int col, int twips) override { s_.ColWidth(col, twips); }
  int RowHeight(int row) const override { return int(std::lround(s_.RowHeight(row))); }
  void RowHeight(int row, int twips) override { s_.RowHeight(row, twips); }
  void Col(int col) override { s_.Col = col; }
  void Row(int row) override { s_.Row = row; }
  void CellType(int type) override {
    // Works on the current Col and Row, which must be set first, and files the setting under that
    // address for reapply().
    s_.CellType(type);
    remember({s_.Col, s_.Row, false, std::uint32_t(type)});
  }
  void BackColor(std::uint32_t colour) override {
    s_.BackColor(sheetColour(colour));
    // The colour is stored as given, before sheetColour(), so the button face marker is looked up
    // afresh when it is reapplied.
    remember({s_.Col, s_.Row, true, colour});
  }
  void TypeHAlign(int align) override { s_.TypeHAlign(align); }
  void GridColor(std::uint32_t colour) override {
    // Replaces the sheet's whole style sheet, so any other rule set on the widget itself would be
    // lost here.
    s_.setStyleSheet(QString("QTableView { gridline-color: %1; }").arg(sheetColour(colour).name()));
  }
  void EditModePermanent(bool on) override { s_.EditModePermanent = on; }
  void TypeTextWordWrap(bool on) override { s_.TypeTextWordWrap(on); }
  void UserResize(int value) override { s_.UserResize(value); }
  void DisplayRowHeaders(bool on) override { s_.DisplayRowHeaders(on); }
  void DisplayColHeaders(bool on) override { s_.DisplayColHeaders(on); }
  void ScrollBars(int value) override { s_.ScrollBars(value); }
  void ScrollBarExtMode(bool on) override { s_.ScrollBarExtMode(on); }
  void ColsFrozen(int cols) override {
    frozenCols_ = cols;
    s_.ColsFrozen(cols);
  }
  // Gives back the number asked for, which is kept here because the sheet may have had fewer rows
  // at the time.
  int RowsFrozen() const override { return frozenRows_; }
  void RowsFrozen(int rows) override {
    frozenRows_ = rows;
    s_.RowsFrozen(rows);
  }
  int MaxRows() const override { return s_.MaxRows(); }
  // The sheet is resized first, since the freeze and the cell settings can reach new rows only
  // once they exist.
  void MaxRows(int rows) override {
    s_.MaxRows(rows);
    s_.RowsFrozen(frozenRows_);
    reapply();
  }
  int maxCols() const override { return s_.MaxCols(); }
  void maxCols(int cols) override {
    s_.MaxCols(cols);
    s_.ColsFrozen(frozenCols_);
    reapply();
  }
  int VisibleRows() const override { return s_.VisibleRows(); }
  void VisibleRows(int rows) override { s_.VisibleRows(rows); }
  int VisibleCols() const override { return s_.VisibleCols(); }
  void VisibleCols(int cols) override { s_.VisibleCols(cols); }
  int LeftCol() const override { return s_.LeftCol(); }
  void LeftCol(int col) override { s_.LeftCol(col); }
  void ReDraw(bool on) override { s_.ReDraw(on); }
  void Visible(bool on) override { s_.setVisible(on); }
  void Text(const std::string& text) override { s_.Text(text); }
  void SetText(int col, int row, const std::string& text) override { s_.SetText(col, row, text); }
  int Left() const override { return controls::Screen::toTwipsX(s_.x()); }
  int Top() const override { return controls::Screen::toTwipsY(s_.y()); }
  int Width() const override { return controls::Screen::toTwipsX(s_.width()); }
  int Height() const override { return controls::Screen::toTwipsY(s_.height()); }

 private:
  struct Setting {
    int col, row;
    bool colour;  // else the cell type
    std::uint32_t value;
  };
  // The latest setting of each address, in the order given.
  void remember(const Setting& setting) {
    std::erase_if(settings_, [&](const Setting& s) {
      return s.col == setting.col && s.row == setting.row && s.colour == setting.colour;
    });
    settings_.push_back(setting);
  }
  // Replays the settings oldest first, so where addresses overlap the later one wins, as it did
  // when they were made. It calls the adapter directly: going through BackColor() or CellType() of
  // this class would change settings_ during the loop.
  void reapply() {
    // The caller's current cell is saved and restored, so changing MaxRows between choosing a cell
    // and writing to it does not send the text elsewhere.
    const int col = s_.Col, row = s_.Row;
    for (const Setting& setting : settings_) {
      s_.Col = setting.col;
      s_.Row = setting.row;
      if (setting.colour) s_.BackColor(sheetColour(setting.value));
      else s_.CellType(int(setting.value));
    }
    s_.Col = col;
    s_.Row = row;
  }
  controls::Spreadsheet& s_;
  int frozenRows_ = 0, frozenCols_ = 0;
  std::vector<Setting> settings_;
};

// One adapter serves the buttons and the unit list. For a widget that is not a ComboBox, ListIndex
// reads -1 and setting it does nothing.
template <class Widget> class ControlView final : public SpreadUnitList {
 public:
  explicit ControlView(Widget& w) : w_(w) {}
  // Asks for the control's own flag. isVisible() would be false for each control until the window
  // itself is shown, and the spread functions may set up the window before that.
  bool Visible() const override { return !w_.isHidden(); }
  void Visible(bool on) override { w_.setVisible(on); }
  bool Enabled() const override { return w_.isEnabled(); }
  void Enabled(bool on) override { w_.setEnabled(on); }
  int Top() const override { return w_.Top(); }
  int Height() const override { return w_.Height(); }
  int ListIndex() const override {
    // The branch has to be resolved at compile time, so that the call is not instantiated for
    // buttons.
    if constexpr (std::is_same_v<Widget, controls::ComboBox>) return w_.ListIndex();
    return -1;
  }
  void ListIndex(int index) override {
    if constexpr (std::is_same_v<Widget, controls::ComboBox>) w_.ListIndex(index);
  }

 private:
  Widget& w_;
};

// In header and footer text a slash starts a code such as "/n" for a new line, so a literal one is
// written twice: "A/B" becomes "A//B" and prints as "A/B".
std::string doubledSlashes(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '/') out += '/';
  }
  return out;
}

// Takes off blanks and line ends only; a trailing tab stays.
std::string trimmedRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
    text.pop_back();
  return text;
}

}  // namespace

// The form as the spread functions see it. It holds references to the form and its controls and
// owns none of them, so it lives inside the form and must not be used after it.
class fVranSpread::View final : public ResultsSpreadWindow {
 public:
  // Each control pointer is dereferenced here, so a View can be made only after Form_Load has
  // created all of them.
  explicit View(fVranSpread& f)
      : f_(f), sheet_(*f.ssVranSpread), units_(*f.ComboUnits), close_(*f.bClose),
        plot_(*f.bPlot), nextStream_(*f.bNextStream), prevStream_(*f.bPrevStream),
        nextPressure_(*f.bNextPressure), prevPressure_(*f.bPrevPressure),
        morePoints_(*f.bMorePoints), fewerPoints_(*f.bFewerPoints) {}
  ResultsSheet& ssVranSpread() override { return sheet_; }
  SpreadUnitList& ComboUnits() override { return units_; }
  SpreadControl& bClose() override { return close_; }
  SpreadControl& bPlot() override { return plot_; }
  SpreadControl& bNextStream() override { return nextStream_; }
  SpreadControl& bPrevStream() override { return prevStream_; }
  SpreadControl& bNextPressure() override { return nextPressure_; }
  SpreadControl& bPrevPressure() override { return prevPressure_; }
  SpreadControl& bMorePoints() override { return morePoints_; }
  SpreadControl& bFewerPoints() override { return fewerPoints_; }
  void tbTitle(const std::string& text) override { f_.tbTitle->Text(text); }
  std::string Caption() const override { return f_.Caption(); }
  void Caption(const std::string& text) override { f_.Caption(text); }
  int WindowState() const override { return f_.WindowState(); }
  int Width() const override { return f_.Width(); }
  void Width(int twips) override { f_.Width(twips); }
  int Height() const override { return f_.Height(); }
  void Height(int twips) override { f_.Height(twips); }
  void Left(int twips) override { f_.Left(twips); }
  void Top(int twips) override { f_.Top(twips); }
  // The inner size is the outer one less the frame: before the window is
  // first shown its widget has not taken the size set yet.
  int ScaleWidth() const override {
    const QMargins m = frame();
    return f_.Width() - controls::Screen::toTwipsX(m.left() + m.right());
  }
  int ScaleHeight() const override {
    const QMargins m = frame();
    return f_.Height() - controls::Screen::toTwipsY(m.top() + m.bottom());
  }
  void VisibleColsAndRows() override { f_.VisibleColsAndRows(); }

 private:
  QMargins frame() const {
    if (QMdiSubWindow* sub = f_.subWindow()) {
      // The style sets the margins when it polishes the widget, which otherwise happens at first
      // show; without this they could still read as zero.
      sub->ensurePolished();
      return sub->contentsMargins();
    }
    // A top-level window has no frame to measure until it is on the screen, so the inner size then
    // equals the outer one.
    if (!f_.isVisible()) return {};
    const QRect outer = f_.frameGeometry(), inner = f_.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
  }
  fVranSpread& f_;
  SheetView sheet_;
  ControlView<controls::ComboBox> units_;
  ControlView<controls::CommandButton> close_, plot_, nextStream_, prevStream_, nextPressure_,
      prevPressure_, morePoints_, fewerPoints_;
};

fVranSpread::fVranSpread() { setObjectName("fVranSpread"); }

// Covers a form destroyed without being unloaded, for example together with its frame: the globals
// must not keep a pointer to its view. After a normal unload this is a repeat of the same call.
fVranSpread::~fVranSpread() {
  if (view_) forgetPropertyWindow(static_cast<ResultsSpreadWindow*>(view_.get()));
}

// Loads the form on first use, because view_ is made in Form_Load and is null before it.
ResultsSpreadWindow& fVranSpread::view() {
  if (!Loaded()) Load();
  return *view_;
}

// Makes one entry more than cols, so that indexes 1 to cols can be used as they are: 5 gives
// entries 0 to 5. All numbers start again at 0, so this has to come before DesignNumber(); a
// negative count is treated as 0.
void fVranSpread::SSMaxCols(std::int16_t cols) {
  ssMaxCols_ = cols;
  designNumbers_.assign(std::size_t(std::max<int>(0, cols)) + 1, 0);
}

// An index outside the range set by SSMaxCols() is ignored.
void fVranSpread::DesignNumber(int index, std::int16_t number) {
  if (index >= 0 && std::size_t(index) < designNumbers_.size())
    designNumbers_[std::size_t(index)] = number;
}

// Runs a handler's work and turns a standard exception into a message box, since Qt does not
// support exceptions leaving a slot. What the work had changed before it threw stays changed.
template <typename Work> void fVranSpread::command(Work&& work) {
  try {
    work();
  } catch (const std::exception& e) {
    platform::messageBox(e.what(), gsProgramName.empty() ? std::string("KELD") : gsProgramName,
                         platform::kMbOk);
  }
}

void fVranSpread::Form_Load() {
  sizing_ = false;
  forms::sb_PlaceChildForm(*this);
  // These size changes can raise a resize while no control exists yet; Form_Resize() ignores it
  // because loaded_ is still false.
  controls::Form::Width(8400);
  controls::Form::Height(4200);

  ssVranSpread = new controls::Spreadsheet(this);
  ssVranSpread->setObjectName("ssVranSpread");
  // setGeometry() takes pixels, unlike Move(), so the sheet's twips are converted here.
  ssVranSpread->setGeometry(controls::Screen::toPixelsX(480), controls::Screen::toPixelsY(360),
                            controls::Screen::toPixelsX(4140), controls::Screen::toPixelsY(1200));
  ComboUnits = new controls::ComboBox(this);
  ComboUnits->setObjectName("ComboUnits");
  ComboUnits->Move(480, 0, 1215, 315);
  // The order matters: the position in this list, counted from 1, is the number of the unit set.
  for (const char* entry : {"SI", "British", "Metric"})
    ComboUnits->AddItem(entry);
  // Title boxes get the button face as their background, so they look like part of the form and
  // not like fields to type in.
  auto title = [this](const char* name, int width, int height) {
    auto* t = new controls::TextBox(this);
    t->setObjectName(name);
    t->Move(0, 0, width, height);
    QPalette p = t->palette();
    p.setColor(QPalette::Base, controls::colourOf(controls::buttonFaceColour()));
    t->setPalette(p);
    return t;
  };
  tbTitle = title("tbTitle", 2000, 375);
  tbAnotherTitle = title("tbAnotherTitle", 2175, 495);
  // Buttons are made at 0, 0 with just their size; Form_Resize() gives them their places.
  auto button = [this](const char* name, const std::string& caption, int width) {
    auto* b = new controls::CommandButton(QString::fromStdString(caption), this);
    b->setObjectName(name);
    b->Move(0, 0, width, 375);
    return b;
  };
  bClose = button("bClose", gsCapClose, 1215);
  bCancel = button("bCancel", gsCapCancel, 1215);
  bPlot = button("bPlot", gsCapPlot, 1215);
  bMorePoints = button("bMorePoints", gsCapMorePoints, 1215);
  bFewerPoints = button("bFewerPoints", gsCapFewerPoints, 1215);
  bNextStream = button("bNextStream", gsCapNextStream, 1570);
  bPrevStream = button("bPrevStream", gsCapPrevStream, 1570);
  bNextPressure = button("bNextPressure", gsCapNextPressure, 1570);
  bPrevPressure = button("bPrevPressure", gsCapPrevPressure, 1570);
  bRedistributors = button("bRedistributors", gsCapRedistributors, 1335);
  connect(bClose, &controls::CommandButton::Click, this, [this] { bClose_Click(); });
  connect(bCancel, &controls::CommandButton::Click, this, [this] { bCancel_Click(); });
  connect(bPlot, &controls::CommandButton::Click, this, [this] { bPlot_Click(); });
  connect(bNextStream, &controls::CommandButton::Click, this, [this] { bNextStream_Click(); });
  connect(bPrevStream, &controls::CommandButton::Click, this, [this] { bPrevStream_Click(); });
  connect(bNextPressure, &controls::CommandButton::Click, this, [this] { bNextPressure_Click(); });
  connect(bPrevPressure, &controls::CommandButton::Click, this, [this] { bPrevPressure_Click(); });
  connect(ComboUnits, &controls::ComboBox::Click, this, [this] { ComboUnits_Click(); });
  connect(bMorePoints, &controls::CommandButton::Click, this, [this] { bMorePoints_Click(); });
  connect(bFewerPoints, &controls::CommandButton::Click, this, [this] { bFewerPoints_Click(); });
  connect(bRedistributors, &controls::CommandButton::Click, this,
          [this] { bRedistributors_Click(); });
  connect(ssVranSpread, &controls::Spreadsheet::Click, this,
          [this](int col, int row) { ssVranSpread_Click(col, row); });
  // Made once all controls exist, since the View takes references to them.
  view_ = std::make_unique<View>(*this);

  // Fills the mode flags that the rest of this method reads, so it has to come before them.
  state_.copyAtLoad();
  if (state_.selectsDesign) {
    tbTitle->Width(4000);
    QFont bold = tbTitle->font();
    bold.setBold(true);
    tbTitle->setFont(bold);
  }
  tbAnotherTitle->Width(4000);
  QFont bold = tbAnotherTitle->font();
  bold.setBold(true);
  tbAnotherTitle->setFont(bold);

  // Everything but bClose and the sheet starts hidden; what the mode needs is shown again through
  // the View.
  for (QWidget* w : std::initializer_list<QWidget*>{
           bCancel, bPlot, bMorePoints, bFewerPoints, bNextStream, bPrevStream, bNextPressure,
           bPrevPressure, bRedistributors, tbTitle, tbAnotherTitle, ComboUnits})
    w->setVisible(false);

  // Minimum outer width in twips, with the first matching mode deciding. At 15 twips a pixel, 8190
  // is 546 pixels.
  minWidth_ = (state_.performance || state_.streamProps || state_.thx) ? 8190
              : state_.profile                                          ? 6775
                                                                        : 5360;
  ssVranSpread->VisibleRows(6);
  ssVranSpread->AutoSize(true);
  // With ssMaxRows_ at 10 this shows 11 rows, or 12 when the fins flag is set.
  ssVranSpread->VisibleRows(state_.fins ? ssMaxRows_ + 2 : ssMaxRows_ + 1);
  // From here on resizes and unit choices are acted on; set earlier, they would reach controls or
  // a view that do not exist yet.
  loaded_ = true;
  mhSizeLim = controls::makeSizeLimitHook(
      this, [this](std::int32_t msg, std::intptr_t lParam) { mhSizeLim_Message(msg, lParam); });
}

void fVranSpread::Form_Unload(int& Cancel) {
  (void)Cancel;
  // The globals let go of the window first, so no command can reach it while it is being taken
  // down.
  if (view_) forgetPropertyWindow(static_cast<ResultsSpreadWindow*>(view_.get()));
  if (mhSizeLim) mhSizeLim->deleteLater();
  mhSizeLim = nullptr;
  norvSpread_.reset();
  loaded_ = false;
  // A results table is made anew for each opening: the unloaded window goes
  // once the events in progress are done.
  if (QMdiSubWindow* sub = subWindow()) sub->deleteLater();
  else deleteLater();
}

// Handles three window messages: the request for size limits, and the start and end of a drag on
// the frame.
void fVranSpread::mhSizeLim_Message(std::int32_t msg, std::intptr_t lParam) {
  if (msg == controls::WM_GETMINMAXINFO) {
    controls::MinMaxInfo info;
    info.ptMinTrackSize.x = std::int32_t(
        std::lround(double(minWidth_) / controls::Screen::TwipsPerPixelX()));
    // 3500 twips for each mode, which is 233 pixels at 15 twips a pixel.
    info.ptMinTrackSize.y =
        std::int32_t(std::lround(3500.0 / controls::Screen::TwipsPerPixelY()));
    controls::SetLimits(lParam, info);
  } else if (msg == controls::WM_ENTERSIZEMOVE) {
    sizing_ = true;
  } else if (msg == controls::WM_EXITSIZEMOVE) {
    // The flag is cleared before the layout, because Form_Resize() returns at once while it is
    // set.
    sizing_ = false;
    Form_Resize();
  }
}

// Places the controls from the bottom right corner leftwards, in twips. Each place is worked out
// from controls placed before it, so the order of the calls matters. The common layout comes first
// and the stream modes then correct it.
void fVranSpread::Form_Resize() {
  if (!loaded_ || sizing_ || WindowState() == controls::vbMinimized) return;
  const int W = controls::Screen::toTwipsX(width());
  const int H = controls::Screen::toTwipsY(height());
  const int sheetLeft = controls::Screen::toTwipsX(ssVranSpread->x());
  auto place = [](auto* c, int left, int top) {
    c->Left(left);
    c->Top(top);
  };
  // For an inner width of 8190 and buttons 1215 wide, bClose goes to 6875 and bPlot to 5560.
  // bCancel, bPlot and bRedistributors all end 100 twips left of bClose, so no two of them can be
  // shown together without overlapping.
  place(bClose, W - bClose->Width() - 100, H - bClose->Height() - 100);
  const int closeLeft = bClose->Left(), closeTop = bClose->Top();
  place(bCancel, closeLeft - bCancel->Width() - 100, closeTop);
  place(bPlot, closeLeft - bPlot->Width() - 100, closeTop);
  // Design selection puts its title on a line of its own above the buttons, level with the sheet's
  // left edge.
  if (state_.selectsDesign) place(tbTitle, sheetLeft, closeTop - bClose->Height() - 200);
  else place(tbTitle, closeLeft - tbTitle->Width() - 100, closeTop);
  place(tbAnotherTitle, sheetLeft, closeTop - bClose->Height() - 300);
  // In performance mode this button moves up to bClose, into the space that bPlot takes otherwise.
  place(bFewerPoints,
        (state_.performance ? closeLeft : bPlot->Left()) - bFewerPoints->Width() - 100, closeTop);
  place(bPrevPressure,
        (state_.performance ? closeLeft : bPlot->Left()) - bPrevPressure->Width() - 100,
        bFewerPoints->Top());
  place(bMorePoints, bFewerPoints->Left(), bFewerPoints->Top() - bMorePoints->Height() - 10);
  // The pressure buttons share their places with the point buttons, so a mode can show one pair or
  // the other.
  place(bNextPressure, bMorePoints->Left(), bMorePoints->Top());
  place(bPrevStream, bMorePoints->Left() - bPrevStream->Width() - 100, closeTop);
  place(bNextStream, bPrevStream->Left(), bPrevStream->Top() - bPrevStream->Height() - 10);
  place(bRedistributors, closeLeft - bRedistributors->Width() - 100, closeTop);
  place(ComboUnits, sheetLeft, closeTop);
  // The pressure buttons are 1570 wide and the point buttons 1215, so a stream button placed from
  // bMorePoints would run 255 twips into bPrevPressure. Here the stream buttons are placed from
  // bPrevPressure instead.
  if (state_.streamProps || state_.thx) {
    place(bNextPressure, bPrevPressure->Left(), closeTop - bNextPressure->Height() - 10);
    place(bPrevStream, bPrevPressure->Left() - bPrevStream->Width() - 100, closeTop);
    place(bNextStream, bPrevStream->Left(), bNextPressure->Top());
  } else if (state_.composition) {
    // Composition puts the stream buttons directly beside bClose; the top of bPrevStream was
    // already set above.
    bPrevStream->Left(closeLeft - bPrevStream->Width() - 100);
    bNextPressure->Top(closeTop - bNextPressure->Height() - 10);
    place(bNextStream, bPrevStream->Left(), bNextPressure->Top());
  }
  // Comes last because the sheet's height is limited by the new top of bMorePoints.
  VisibleColsAndRows();
}

// Shows as many whole columns and rows as fit, starting from all of them and taking one away at a
// time. The loops rely on the sheet changing its size as soon as a count is set, and they stop at
// 1, so a tiny window still shows a cell.
void fVranSpread::VisibleColsAndRows() {
  controls::Spreadsheet& s = *ssVranSpread;
  // Hidden during the trials, so the sizes tried are not seen as flicker.
  s.setVisible(false);
  const int innerWidth = controls::Screen::toTwipsX(width());
  const int left = controls::Screen::toTwipsX(s.x()), top = controls::Screen::toTwipsY(s.y());
  s.VisibleCols(s.MaxCols());
  // Leaves as much room right of the sheet as left of it: with the sheet at 480 in a width of
  // 5000, it may be 4040 wide.
  while (2 * left + controls::Screen::toTwipsX(s.width()) > innerWidth && s.VisibleCols() > 1)
    s.VisibleCols(s.VisibleCols() - 1);
  s.VisibleRows(s.MaxRows());
  // The lower limit is the upper button row. bMorePoints marks it even when hidden, because
  // Form_Resize() places it in each mode. With that row at 3000 and the sheet's top at 360, the
  // height may be 2280.
  while (2 * top + controls::Screen::toTwipsY(s.height()) > bMorePoints->Top() && s.VisibleRows() > 1)
    s.VisibleRows(s.VisibleRows() - 1);
  s.setVisible(true);
  s.AutoSize(true);
}

// The stepping handlers pass state_ on as it stands. Handlers that start with syncState() first
// refresh the values that can change on the form after loading.
void fVranSpread::bNextStream_Click() { command([&] { spreadNextStream(*view_, state_); }); }
void fVranSpread::bPrevStream_Click() { command([&] { spreadPrevStream(*view_, state_); }); }
void fVranSpread::bNextPressure_Click() { command([&] { spreadNextPressure(*view_, state_); }); }
void fVranSpread::bPrevPressure_Click() { command([&] { spreadPrevPressure(*view_, state_); }); }
void fVranSpread::bPlot_Click() {
  command([&] {
    syncState();
    spreadPlot(*view_, state_);
  });
}

void fVranSpread::bFewerPoints_Click() { command([&] { spreadFewerPoints(*view_, state_); }); }
void fVranSpread::bMorePoints_Click() { command([&] { spreadMorePoints(*view_, state_); }); }
void fVranSpread::bRedistributors_Click() {
  command([&] {
    syncState();
    spreadRedistributors(state_);
  });
}
void fVranSpread::ssVranSpread_Click(int col, int row) {
  command([&] {
    syncState();
    spreadCellClick(*view_, state_, col, row);
  });
}

// Brings state_ up to date with what callers have set on the form since it loaded. norvSpread is a
// borrowed pointer that the form keeps owning, so it is valid only as long as norvSpread_ holds
// the object.
void fVranSpread::syncState() {
  state_.tag = Tag;
  state_.norvSpread = norvSpread_.get();
  state_.designNumbers = designNumbers_;
}

void fVranSpread::ComboUnits_Click() {
  // Setting the list's index from code raises this handler too, so a change made while the form
  // loads, or after it unloaded, must be ignored.
  if (!loaded_) return;
  command([&] {
    syncState();
    spreadChangeUnits(*view_, state_);
  });
}

void fVranSpread::bClose_Click() {
  // Starts as true, so if spreadClose() throws, the window still closes after the message; a false
  // from it keeps the window open.
  bool close = true;
  command([&] { close = spreadClose(*view_, state_); });
  // The button is the window's own: the window goes after its click, and
  // nothing here touches it afterwards.
  if (close)
    QMetaObject::invokeMethod(this, [this] { Unload(controls::vbFormCode); }, Qt::QueuedConnection);
}

// Unlike Close, this unloads the window whatever spreadCancel() does, also when it throws. The
// unload is queued, as the button being clicked belongs to the window.
void fVranSpread::bCancel_Click() {
  command([&] { spreadCancel(state_); });
  QMetaObject::invokeMethod(this, [this] { Unload(controls::vbFormCode); }, Qt::QueuedConnection);
}

void fVranSpread::DoCopy() {
  command([&] {
    controls::Spreadsheet& s = *ssVranSpread;
    // SelectedBlockText() reads the selection, so the whole sheet is selected first and deselected
    // afterwards; a block the user had marked is lost.
    s.Col = 1, s.Row = 1, s.Col2 = s.MaxCols(), s.Row2 = s.MaxRows();
    s.Action(controls::ActionSelectBlock);
    std::string text;
    for (char c : s.SelectedBlockText()) {
      // The sheet ends its rows with a bare line feed, while the clipboard text gets CR LF:
      // "a\tb\n" becomes "a\tb\r\n".
      if (c == '\n') text += '\r';
      text += c;
    }
    s.Action(controls::ActionDeselectBlock);
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  });
}

std::string fVranSpread::printHeader() const {
  // The title is trimmed before the comparison, so padding at its end does not make it differ from
  // the caption.
  const std::string title = trimmedRight(gsTitleLines[1]);
  const std::string caption = Caption();
  if (caption == title) return doubledSlashes(caption) + "/n/n" + "Results Summary" + "/n";
  // The title "Cooler A/B revamp" with the caption "Stream  1 At 5.0 bar" gives "Cooler A//B
  // revamp/n/nStream  1 At 5.0 bar/n". The codes are joined on after the doubling, or they would
  // print as text.
  return doubledSlashes(title) + "/n/n" + doubledSlashes(caption) + "/n";
}

std::string fVranSpread::printFooter() const {
  // Keeps the file name without its folders: "/cases/north/cooler.KDI" gives "cooler.KDI". Without
  // a case file the case name stands in.
  std::string name = std::filesystem::path(gsCaseFile).filename().string();
  if (name.empty()) name = gsCaseName;
  return doubledSlashes(fn_sResString(1021) + name);
}

std::string fVranSpread::printDocumentName() const {
  const std::string caption = Caption();
  const std::string stream = fn_sResString(1006), pressure = fn_sResString(1046);
  // rfind() at position 0 tests for a beginning. The check for an empty pressure word is needed
  // because an empty string is found in any caption, which would turn each caption beginning with
  // the stream word into "stream properties".
  if (caption.rfind(stream, 0) == 0 && !pressure.empty() &&
      caption.find(pressure) != std::string::npos)
    return "stream properties";
  // The caption with its runs of blanks as one.
  std::string name;
  // A blank is kept only after another character, so leading blanks and repeats drop out: "  Heat
  // release" becomes "Heat release".
  for (const char c : caption)
    if (c != ' ' || (!name.empty() && name.back() != ' ')) name += c;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // A caption that is empty or all blanks still gives the document a name.
  return name.empty() ? std::string("table") : name;
}

void fVranSpread::DoPrint() {
  command([&] {
    SheetPrint p;
    p.header = printHeader();
    p.footer = printFooter();
    // 1440 twips are one inch.
    p.marginLeft = 1440;
    p.marginTop = 1440;
    // The document's own target: the print dialog, or a new PDF file beside
    // the case that says what it holds.
    controls::Printer& printer = controls::Printer::current();
    // When no document is started, for instance because the dialog was cancelled, EndDoc() is
    // still called and nothing is printed.
    if (!printer.StartDoc(caseDocumentName(printDocumentName()), gsCaseFolder)) {
      printer.EndDoc();
      return;
    }
    printSheet(*ssVranSpread, p, printer);
    printer.EndDoc();
  });
}

}  // namespace keld::app::propoutput
