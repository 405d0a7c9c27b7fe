/*
 * Shows a plot in its own window beside a panel of choices for one of four plot kinds. The
 * plotting code talks only to abstract interfaces; the adapters below and the View class turn its
 * calls into changes to the plot container. Form_Load builds the controls, copies the plot globals
 * into fields and fills the panel from them. Clicks in the panel change mbSelected or the globals,
 * and the plot and step buttons hand a copy of the fields to the replot functions. A window that
 * is unloaded deletes itself afterwards.
 */
#include "app/propoutput/forms/plotter_form.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <cmath>
#include <deque>
#include <exception>

#include "app/controls/printer.h"
#include "app/controls/screen.h"
#include "app/propoutput/pp_output.h"
#include "app/propoutput/profile_output.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/property_store.h"
#include "app/propoutput/stream_tables.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/string_resources.h"
#include "app/util/services/case_names.h"
#include "platform/ui.h"

namespace keld::app::propoutput {

namespace {

using Container = controls::PlotContainer;

// One object serves as both the curve and its point list, so Points() returns the object itself.
// It holds a reference, so the container's curve must stay in place for as long as the adapter is
// used. Add keeps x and y and drops its other arguments.
struct CurveRef final : PlotCurve, PlotPointList {
  explicit CurveRef(Container::Curve& c) : c_(c) {}
  PlotPointList& Points() override { return *this; }
  void Add(double x, double y, double, int, int, const std::string&) override {
    c_.points.emplace_back(x, y);
  }
  void LinePattern(std::uint32_t p) override { c_.pattern = p; }
  void Colour(int, std::uint32_t colour) override { c_.colour = colour; }
  std::string Name() const override { return c_.name; }
  void Name(const std::string& n) override { c_.name = n; }
  void MarkerKind(int k) override { c_.markerKind = k; }
  void MarkerSize(float s) override { c_.markerSize = s; }
  Container::Curve& c_;
};

struct AxisRef final : PlotAxis, PlotAxisTitle {
  explicit AxisRef(Container::Axis& a) : a_(a) {}
  PlotAxisTitle& Title() override { return *this; }
  void Text(const std::string& t) override { a_.title = t; }
  void ScaleKind(int k) override { a_.scaleKind = k; }
  void Flag(int index, bool on) override {
    // Only flag 2 has a counterpart here; other indexes are accepted and ignored.
    if (index == 2) a_.grid = on;
  }
  Container::Axis& a_;
};

struct GraphRef final : PlotGraph, PlotAxes, PlotAreaView, PlotArea {
  // Both axes are bound at construction, so the container's graph must already have axes 0 and 1.
  explicit GraphRef(Container::Graph& g) : g_(g), x_(g.axes[0]), y_(g.axes[1]) {}
  std::string Title() const override { return g_.title; }
  void Title(const std::string& t) override { g_.title = t; }
  PlotAxes& Axes() override { return *this; }
  PlotAxis& Item(int index) override {
    if (index == 0) return x_;
    if (index == 1) return y_;
    throw std::out_of_range("The plot has no axis " + std::to_string(index) + ".");
  }
  // The inner call adds the curve to the container's graph, the outer one wraps it.
  PlotCurve& AddCurve() override { return curves_.emplace_back(g_.curves.emplace_back()); }
  PlotGraph& Graph() override { return *this; }
  PlotAreaView& View() override { return *this; }
  Container::Graph& g_;
  AxisRef x_, y_;
  // A deque, because callers keep the references AddCurve returns and adding at the end of a deque
  // does not move the elements already there. areas_ in View relies on the same rule.
  std::deque<CurveRef> curves_;
};

template <class Button> struct ButtonRef final : PlotButton {
  explicit ButtonRef(Button& b) : b_(b) {}
  void Visible(bool on) override { b_.setVisible(on); }
  void Enabled(bool on) override { b_.setEnabled(on); }
  Button& b_;
};

int pixelsOf(int twips, int perPixel) {
  // At 12 twips a pixel, 30 twips are 2.5 and give 2, while 42 twips are 3.5 and give 4. This
  // holds in the default floating-point rounding mode.
  return int(std::nearbyint(double(twips) / double(perPixel)));  // halves to even
}

}  // namespace

class fPlotterControl::View final : public PlotWindowView, PlotControlObject, PlotObject {
 public:
  // The constructor dereferences the four step buttons, so a View can be made only after Form_Load
  // has created them.
  explicit View(fPlotterControl& f)
      : f_(f), next_(*f.bNextStream), prev_(*f.bPrevStream), nextP_(*f.bNextPressure),
        prevP_(*f.bPrevPressure) {}
  PlotControlObject& PlotControl() override { return *this; }
  PlotObject& Plot() override { return *this; }
  void Refresh(bool, bool) override { f_.PlotContainer1->Refresh(); }
  // The position, size and neighbouring area passed in are not used; the container places the new
  // area itself.
  PlotArea& AddArea(float, float, float, float, PlotArea*) override {
    return areas_.emplace_back(f_.PlotContainer1->AddArea());
  }
  void CopyPicture(const std::string&, std::int32_t width, std::int32_t height) override {
    f_.PlotContainer1->CopyPicture(width, height);
  }
  void PrintPlot(const std::string& a, const std::string& b, const std::string& c,
                 const std::string& d) override {
    // The container reports failure by returning false. It is turned into an exception here so
    // that it reaches the message box in command() like other errors.
    if (!f_.PlotContainer1->PrintPlot(controls::Printer::current(), {a, b, c, d},
                                      caseDocumentName("plot"), gsCaseFolder))
      throw std::runtime_error("The printer could not take the plot.");
  }
  void Caption(const std::string& text) override { f_.Caption(text); }
  void Width(int twips) override { f_.controls::Form::Width(twips); }
  void Height(int twips) override { f_.controls::Form::Height(twips); }
  void Left(int twips) override { f_.controls::Form::Left(twips); }
  void Top(int twips) override { f_.controls::Form::Top(twips); }
  void Show() override { f_.Show(); }
  PlotButton& bNextStream() override { return next_; }
  PlotButton& bPrevStream() override { return prev_; }
  PlotButton& bNextPressure() override { return nextP_; }
  PlotButton& bPrevPressure() override { return prevP_; }

 private:
  fPlotterControl& f_;
  std::deque<GraphRef> areas_;
  ButtonRef<controls::CommandButton> next_, prev_, nextP_, prevP_;
};

fPlotterControl::fPlotterControl() { setObjectName("fPlotterControl"); }

fPlotterControl::~fPlotterControl() {
  // Covers a window destroyed without being unloaded. After Form_Unload this is a second call for
  // the same view, so forgetPropertyWindow has to accept a view it has already dropped.
  if (view_) forgetPropertyWindow(static_cast<PlotWindowView*>(view_.get()));
}

PlotWindowView& fPlotterControl::view() {
  // view_ is null until Form_Load has run, so asking for the view loads the window first.
  if (!Loaded()) Load();
  return *view_;
}

// Runs the work of a button or menu command and shows the text of a standard exception in a box.
// Without this the exception would leave a Qt event handler, which Qt does not support.
template <typename Work> void fPlotterControl::command(Work&& work) {
  try {
    work();
  } catch (const std::exception& e) {
    platform::messageBox(e.what(), gsProgramName.empty() ? std::string("KELD") : gsProgramName,
                         platform::kMbOk);
  }
}

controls::OptionButton* fPlotterControl::option(std::vector<controls::OptionButton*>& array,
                                                int index, QWidget* parent, bool second) {
  // Buttons are stored at their own number, counted from 1, so slot 0 stays null. Unlike checkBox,
  // a call always makes a new button and replaces the pointer in the slot, so each index should be
  // requested once per load.
  if (array.size() <= std::size_t(index)) array.resize(std::size_t(index) + 1, nullptr);
  auto* o = new controls::OptionButton(parent);
  o->setObjectName(QString("%1_%2").arg(second ? "OpSelect1" : "OpSelect").arg(index));
  o->Move(60, 480, 1920, 195);
  if (second) {
    connect(o, &controls::OptionButton::Click, this, [this, index] { OpSelect1_Click(index); });
  } else {
    connect(o, &controls::OptionButton::Click, this, [this, index] { OpSelect_Click(index); });
  }
  array[std::size_t(index)] = o;
  return o;
}

void fPlotterControl::Form_Load() {
  controls::Form::Width(10095);
  controls::Form::Height(5385);
  PlotContainer1 = new controls::PlotContainer(this);
  PlotContainer1->setObjectName("PlotContainer1");
  PlotContainer1->Move(360, 240, 7335, 4935);
  auto button = [this](const char* name, int left, int top, int width, int height) {
    auto* b = new controls::CommandButton(this);
    b->setObjectName(name);
    b->Move(left, top, width, height);
    return b;
  };
  bSelect = button("bSelect", 7920, 4080, 1410, 500);
  bChangeGraph = button("bChangeGraph", 8280, 4920, 1575, 375);
  bNextPressure = button("bNextPressure", 8280, 3000, 1575, 375);
  bPrevPressure = button("bPrevPressure", 8280, 3360, 1575, 375);
  bNextStream = button("bNextStream", 8280, 2280, 1575, 375);
  bPrevStream = button("bPrevStream", 8280, 2640, 1575, 375);
  frSelect = new controls::Frame("", this);
  frSelect->setObjectName("frSelect");
  frSelect->Move(8040, 360, 2055, 1095);
  frSelect1 = new controls::Frame("", this);
  frSelect1->setObjectName("frSelect1");
  frSelect1->Move(8040, 1440, 2055, 735);
  // Slot 0 is an empty placeholder that lets box i sit at index i. Starting afresh also drops
  // pointers from an earlier load, which checkBox would otherwise hand back.
  chSelect.assign(1, nullptr);
  checkBox(1);
  option(OpSelect, 1, frSelect, false);
  option(OpSelect1, 1, frSelect1, true)->Move(60, 240, 1920, 195);
  lLiquid = new controls::Label(frSelect);
  lLiquid->setObjectName("lLiquid");
  lLiquid->Move(240, 240, 735, 255);
  lVapour = new controls::Label(frSelect);
  lVapour->setObjectName("lVapour");
  lVapour->Move(120, 720, 615, 255);
  lPrint = new controls::Label(this);
  lPrint->setObjectName("lPrint");
  lPrint->Move(5880, 0, 3135, 255);
  connect(bSelect, &controls::CommandButton::Click, this, [this] { bSelect_Click(); });
  connect(bChangeGraph, &controls::CommandButton::Click, this, [this] { bChangeGraph_Click(); });
  connect(bNextPressure, &controls::CommandButton::Click, this, [this] { bNextPressure_Click(); });
  connect(bPrevPressure, &controls::CommandButton::Click, this, [this] { bPrevPressure_Click(); });
  connect(bNextStream, &controls::CommandButton::Click, this, [this] { bNextStream_Click(); });
  connect(bPrevStream, &controls::CommandButton::Click, this, [this] { bPrevStream_Click(); });
  // Has to follow the creation of the step buttons, to which the view keeps references.
  view_ = std::make_unique<View>(*this);

  // 1, 2. The hook and the fields.
  mhSizeLim = controls::makeSizeLimitHook(
      this, [this](std::int32_t msg, std::intptr_t lParam) { mhSizeLim_Message(msg, lParam); });
  WindowState(controls::vbNormal);
  mbSizing = false;
  // The kind and stream are copied so that this window's buttons go on describing its own plot
  // when the globals are later set for another one.
  mbFinPlot = gbPlotKindFin;
  mbProfilePlot = gbPlotKindProfile;
  mbThxPlot = gbPlotKindThx;
  mbStreamPropPlot = gbPlotKindStreamProp;
  miStream = giPlotStream;
  miAllChoice = giPlotAllChoice;
  // 3, 4.
  lPrint->setVisible(false);
  bChangeGraph->Caption(gsCapClose);
  bNextPressure->Caption(gsCapNextPressure);
  bPrevPressure->Caption(gsCapPrevPressure);
  bNextStream->Caption(gsCapNextStream);
  bPrevStream->Caption(gsCapPrevStream);
  lVapour->Caption(fn_sResString(1044));
  lLiquid->Caption(fn_sResString(1043));
  frSelect->Top(50);
  PlotContainer1->Left(10);
  PlotContainer1->Top(10);
  // 5. The panel of the first kind set.
  if (mbFinPlot) {
    finPanel();
  } else if (mbProfilePlot) {
    profilePanel();
  } else if (mbThxPlot) {
    heatReleasePanel();
  } else if (mbStreamPropPlot) {
    streamPropertyPanel();
  } else {
    frSelect->setVisible(false);
    frSelect1->setVisible(false);
  }
  // Set only now, so that resize events during loading find Form_Resize inactive while the panel
  // is incomplete.
  loaded_ = true;
  // 6. The layout after loading.
  const int W = controls::Screen::toTwipsX(width()), H = controls::Screen::toTwipsY(height());
  // Only the tops are set here: the x position depends on where the panel goes, which is settled a
  // few lines further down.
  placeButtons(0, false);
  PlotContainer1->Height(H - 20);
  // At loading the plot is one and a half times as wide as high: an inner height of 5385 gives a
  // plot of 5365 by 8047. A later resize fills the space beside the panel instead.
  PlotContainer1->Width(int(PlotContainer1->Height() * 1.5));
  frSelect->Left(W - frSelect->Width() - 60);
  frSelect1->Left(frSelect->Left());
  const int x = frSelect->Left() + int((frSelect->Width() - bNextPressure->Width()) * 0.5);
  for (controls::CommandButton* b :
       {bNextPressure, bPrevPressure, bNextStream, bPrevStream, bChangeGraph})
    b->Left(x);
  // The button sits in the plot's upper right corner, so it has to be raised above the container
  // to be seen and clicked.
  bSelect->Top(PlotContainer1->Top() + 20);
  bSelect->Left(PlotContainer1->Left() + PlotContainer1->Width() - bSelect->Width());
  bSelect->raise();
}

controls::CheckBox* fPlotterControl::checkBox(int index) {
  // Returns the box already at this index or makes it. New boxes all start at the same position,
  // so the caller has to move any box after the first.
  if (chSelect.size() <= std::size_t(index)) chSelect.resize(std::size_t(index) + 1, nullptr);
  if (!chSelect[std::size_t(index)]) {
    auto* c = new controls::CheckBox(frSelect);
    c->setObjectName(QString("chSelect_%1").arg(index));
    c->Move(60, 240, 495, 255);
    connect(c, &controls::CheckBox::Click, this, [this, index] { chSelect_Click(index); });
    chSelect[std::size_t(index)] = c;
  }
  return chSelect[std::size_t(index)];
}

namespace {

bool shownIn(const std::vector<bool>& flags, int i) {
  // The flag vectors can be shorter than the panel's range; an index beyond the end counts as not
  // shown.
  return i >= 0 && std::size_t(i) < flags.size() && flags[std::size_t(i)];
}

}  // namespace

// Common start of the two check box panels. It hides option button 1 and the two phase labels,
// which Form_Load has made whatever the plot kind.
void fPlotterControl::selectionPanelStart(int captionId) {
  frSelect->setVisible(true);
  frSelect1->setVisible(false);
  OpSelect[1]->setVisible(false);
  lLiquid->setVisible(false);
  lVapour->setVisible(false);
  frSelect->setTitle(QString::fromStdString(fn_sResString(captionId)));
}

void fPlotterControl::finPanel() {
  selectionPanelStart(1014);
  // Boxes beyond element 20 are not made.
  const int n = std::clamp<int>(giFinTypeCount, 1, 20);
  checkBox(1)->Caption("1");
  chSelect[1]->Value(shownIn(gbFinCurveShown, 1) ? 1 : 0);
  for (int i = 2; i <= n; ++i) {
    controls::CheckBox* c = checkBox(i);
    // Boxes run in two columns: an even one goes right of the box before it, an odd one below the
    // box two back. Five boxes give the rows 1 2, 3 4 and 5, so the last box is always in the
    // bottom row and can fix the frame's height.
    if (i % 2 == 0) {
      c->Top(chSelect[std::size_t(i - 1)]->Top());
      c->Left(int(frSelect->Width() * 0.5));
    } else {
      c->Top(chSelect[std::size_t(i - 2)]->Top() + chSelect[std::size_t(i - 2)]->Height() + 50);
      c->Left(chSelect[std::size_t(i - 2)]->Left());
    }
    c->Caption(signedNumberText(i));
    c->Value(shownIn(gbFinCurveShown, i) ? 1 : 0);
    c->setVisible(true);
  }
  bSelect->Caption(gsCapPlot);
  frSelect->Height(chSelect[std::size_t(n)]->Top() + chSelect[std::size_t(n)]->Height() + 30);
  // Replotting reads mbSelected and not the boxes, so both must start out equal.
  for (int i = 1; i <= n; ++i) mbSelected[std::size_t(i)] = shownIn(gbFinCurveShown, i);
  frSelect1->Top(frSelect->Top());
  frSelect1->Height(frSelect->Height());
}

void fPlotterControl::profilePanel() {
  miProfileProp = giPlotProfileProp;
  selectionPanelStart(1015);
  const int streams = std::clamp<int>(gPropStore.giPropStreamCount, 1, 20);
  checkBox(1)->Caption("1");
  chSelect[1]->Value(shownIn(gbProfileCurveShown, 1) ? 1 : 0);
  int n = streams;
  // The wall curve takes the number after the last stream: with 3 streams it is box 4. With 20
  // streams there is no number left for it, since 20 is the highest selection handled.
  if (giProfileTempMode == 1 && gbProfileWallShown && n < 20) ++n;
  for (int i = 2; i <= n; ++i) {
    controls::CheckBox* c = checkBox(i);
    controls::CheckBox* before = chSelect[std::size_t(i - 1)];
    // The wall box opens a row of its own even when its number is even. With 3 streams, box 4
    // fails the second test and goes below box 3 in the left column, at double width for its
    // longer caption.
    if (i % 2 == 0 && i <= streams) {
      c->Top(before->Top());
      c->Left(int(frSelect->Width() * 0.5));
    } else {
      c->Top(before->Top() + before->Height() + 50);
      c->Left(chSelect[1]->Left());
    }
    if (i <= streams) {
      c->Caption(signedNumberText(i));
    } else {
      c->Width(2 * before->Width());
      c->Caption(fn_sResString(1012));
    }
    c->Value(shownIn(gbProfileCurveShown, i) ? 1 : 0);
    c->setVisible(true);
  }
  // The wall choice survives in difference mode, which has no wall box.
  if (n == streams && gbProfileWallShown && n < 20)
    mbSelected[std::size_t(n + 1)] = shownIn(gbProfileCurveShown, n + 1);
  bSelect->Caption(gsCapPlot);
  controls::CheckBox* last = chSelect[std::size_t(n)];
  if (gbProfileWallShown) {
    OpSelect[1]->setVisible(true);
    OpSelect[1]->Caption(gsProfileTempShortCaptions[1]);
    OpSelect[1]->Top(last->Top() + last->Height() + 30);
    controls::OptionButton* second = option(OpSelect, 2, frSelect, false);
    second->Move(OpSelect[1]->Left(), OpSelect[1]->Top() + OpSelect[1]->Height() + 30, 1920, 195);
    second->Caption(gsProfileTempShortCaptions[2]);
    second->setVisible(true);
    // Any other mode leaves both buttons unselected and is never used as an index.
    if (giProfileTempMode == 1 || giProfileTempMode == 2)
      OpSelect[std::size_t(giProfileTempMode)]->Value(true);
    frSelect->Height(second->Top() + second->Height() + 30);
  } else {
    frSelect->Height(last->Top() + last->Height() + 30);
  }
  for (int i = 1; i <= n; ++i) mbSelected[std::size_t(i)] = shownIn(gbProfileCurveShown, i);
  frSelect1->Top(frSelect->Top());
  frSelect1->Height(frSelect->Height());
}

void fPlotterControl::heatReleasePanel() {
  frSelect->setVisible(true);
  frSelect1->setVisible(true);
  chSelect[1]->setVisible(false);
  lLiquid->setVisible(false);
  lVapour->setVisible(false);
  frSelect->setTitle(QString::fromStdString(fn_sResString(1016)));
  frSelect1->setTitle(QString::fromStdString(fn_sResString(1017)));
  // Two lookups lead to the caption: the choice gives a column, the column a quantity name. at()
  // throws when either index is out of range, instead of reading past the array.
  auto caption = [](int i) { return gsPropQuantityNames.at(std::size_t(giPPTwoPhaseColumn.at(std::size_t(i)))); };
  OpSelect[1]->Caption(caption(1));
  OpSelect1[1]->Caption(caption(1));
  OpSelect[1]->Top(lLiquid->Top());
  for (int i = 2; i <= 4; ++i) {
    // Both lists name the same quantities in the same order, but the fourth is offered only in the
    // second frame. Each button is placed below the one before it, so they must be made in rising
    // order.
    if (i < 4) {
      controls::OptionButton* o = option(OpSelect, i, frSelect, false);
      o->Move(OpSelect[std::size_t(i - 1)]->Left(),
              OpSelect[std::size_t(i - 1)]->Top() + OpSelect[std::size_t(i - 1)]->Height() + 50,
              1920, 195);
      o->Caption(caption(i));
      o->setVisible(true);
    }
    controls::OptionButton* o1 = option(OpSelect1, i, frSelect1, true);
    o1->Move(OpSelect1[std::size_t(i - 1)]->Left(),
             OpSelect1[std::size_t(i - 1)]->Top() + OpSelect1[std::size_t(i - 1)]->Height() + 50,
             1920, 195);
    o1->Caption(caption(i));
    o1->setVisible(true);
  }
  // A choice outside the lists selects nothing.
  if (giThxPlotX >= 1 && giThxPlotX <= 3) OpSelect[std::size_t(giThxPlotX)]->Value(true);
  if (giThxPlotY >= 1 && giThxPlotY <= 4) OpSelect1[std::size_t(giThxPlotY)]->Value(true);
  if (StreamHasNoLatentHeat(miStream)) OpSelect1[4]->setEnabled(false);
  bSelect->Caption(gsCapPlot);
  frSelect->Height(OpSelect[3]->Top() + OpSelect[3]->Height() + 30);
  frSelect1->Height(OpSelect1[4]->Top() + OpSelect1[4]->Height() + 30);
  // Comes after the heights because the second frame hangs below the first.
  frSelect1->Top(frSelect->Top() + frSelect->Height() + 50);
}

void fPlotterControl::streamPropertyPanel() {
  frSelect->setVisible(true);
  lLiquid->setVisible(true);
  lVapour->setVisible(true);
  frSelect1->setVisible(false);
  chSelect[1]->setVisible(false);
  frSelect->setTitle(QString::fromStdString(fn_sResString(1017)));
  OpSelect[1]->Caption(gsPropQuantityNames[2]);
  int k = 1;
  for (int code = 3; code <= kPropCodeCount; ++code) {
    // Buttons are numbered by k and quantities by code, and the two drift apart at each code
    // skipped. If code 3 is not plottable and code 4 is, button 2 stands for code 4.
    if (!giPropPlottable[std::size_t(code)]) continue;
    ++k;
    controls::OptionButton* before = OpSelect[std::size_t(k - 1)];
    controls::OptionButton* o = option(OpSelect, k, frSelect, false);
    o->Move(before->Left(), before->Top() + before->Height(), 1920, 195);
    // The sixth button gives up its place to the vapour label and moves down by one button height.
    // Later buttons follow, as each is placed from the one before.
    if (k == 6) {
      lVapour->Top(o->Top());
      o->Top(o->Top() + before->Height());
    }
    o->Caption(gsPropQuantityNames[std::size_t(code)]);
    o->setVisible(true);
  }
  controls::OptionButton* last = OpSelect[std::size_t(k)];
  controls::OptionButton* all = option(OpSelect, k + 1, frSelect, false);
  all->Move(last->Left(), last->Top() + last->Height() + 30, 1920, 195);
  all->Caption(fn_sResString(1048));
  all->setVisible(true);
  // Slot 0 counts towards the size: eight quantities and the extra button make a size of 10, so
  // choices 1 to 9 are accepted.
  if (giPlotChoice >= 1 && std::size_t(giPlotChoice) < OpSelect.size())
    OpSelect[std::size_t(giPlotChoice)]->Value(true);
  bSelect->Caption(gsCapPlot);
  frSelect->Height(all->Top() + all->Height() + 30);
  frSelect1->Top(frSelect->Top());
  frSelect1->Height(frSelect->Height());
  miSet = giPropCurrentSet;
  for (int code = 1, p = 0; code <= kPropCodeCount; ++code) {
    if (!giPropPlottable[std::size_t(code)]) continue;
    // Counts the plottable codes again to find each one's button. This agrees with the numbering
    // above only while code 1 is not plottable and code 2 is, because button 1 was given the name
    // of code 2 without a test.
    ++p;
    if (std::size_t(p) >= OpSelect.size()) break;
    // Codes up to 6 need liquid points and codes 7 to 12 vapour points in the set; without them
    // the button stays visible but cannot be chosen.
    if (code <= 6 && liquidPoints(miSet) == 0) OpSelect[std::size_t(p)]->setEnabled(false);
    if (code >= 7 && code <= 12 && vapourPoints(miSet) == 0) OpSelect[std::size_t(p)]->setEnabled(false);
  }
}

// The lowest frame in use: the heat-release kind stacks two frames, so the buttons go below the
// second.
controls::Frame* fPlotterControl::panel() const { return mbThxPlot ? frSelect1 : frSelect; }

void fPlotterControl::placeButtons(int x, bool setLeft) {
  // With the panel at 50 and 1095 high, the first button goes to 1185. At a button height of 375,
  // its partner goes to 1570 and the next group to 1985. Kinds without step buttons start directly
  // with bChangeGraph.
  int y = int(std::nearbyint(panel()->Top() + panel()->Height() + 40.0));
  auto place = [&](controls::CommandButton* b, int top) {
    b->Top(top);
    if (setLeft) b->Left(x);
  };
  if (mbStreamPropPlot) {
    place(bNextPressure, y);
    place(bPrevPressure, bNextPressure->Top() + bNextPressure->Height() + 10);
    y = int(std::nearbyint(bPrevPressure->Top() + bPrevPressure->Height() + 40.0));
  }
  if (mbStreamPropPlot || mbThxPlot) {
    place(bNextStream, y);
    place(bPrevStream, bNextStream->Top() + bNextStream->Height() + 10);
    y = int(std::nearbyint(bPrevStream->Top() + bPrevStream->Height() + 40.0));
  }
  place(bChangeGraph, y);
}

void fPlotterControl::Form_Resize() {
  // During a drag mbSizing holds the layout back; it is done once when the drag ends.
  if (!loaded_ || mbSizing || WindowState() == controls::vbMinimized) return;
  const int W = controls::Screen::toTwipsX(width()), H = controls::Screen::toTwipsY(height());
  frSelect->Top(50);
  frSelect1->Top(mbThxPlot ? frSelect->Top() + frSelect->Height() + 50 : frSelect->Top());
  frSelect->Left(W - frSelect->Width() - 50);
  frSelect1->Left(frSelect->Left());
  // Centres the buttons on the panel: one 1575 wide in a panel of 2055 starts 240 from the panel's
  // left edge.
  const int x = int(std::nearbyint(panel()->Left() + (panel()->Width() - bNextPressure->Width()) * 0.5));
  placeButtons(x, true);
  PlotContainer1->Height(H - 20);
  // The plot takes the width up to 60 twips before the panel, so the panel must have been placed
  // by now.
  PlotContainer1->Width(panel()->Left() - 60);
  bSelect->Top(PlotContainer1->Top() + 20);
  bSelect->Left(PlotContainer1->Left() + PlotContainer1->Width() - bSelect->Width());
  bSelect->raise();
}

void fPlotterControl::mhSizeLim_Message(std::int32_t msg, std::intptr_t lParam) {
  if (msg == controls::WM_GETMINMAXINFO) {
    controls::MinMaxInfo info;
    const bool small = controls::Screen::Width() == 9600;
    // These limits are in pixels, unlike the twips used for the controls. A screen 9600 twips
    // wide, which is 640 pixels at 15 twips each, gets the smaller minimum.
    info.ptMinTrackSize.x = small ? 330 : 473;
    info.ptMinTrackSize.y = small ? 287 : 359;
    controls::SetLimits(lParam, info);
  } else if (msg == controls::WM_ENTERSIZEMOVE) {
    mbSizing = true;
  } else if (msg == controls::WM_EXITSIZEMOVE) {
    // Must be cleared before the call, or Form_Resize would return at its first test.
    mbSizing = false;
    Form_Resize();
  }
}

void fPlotterControl::Form_Unload(int& Cancel) {
  (void)Cancel;
  // The plotting code is told first, so that it does not reach for this view while the window
  // waits to be deleted.
  if (view_) forgetPropertyWindow(static_cast<PlotWindowView*>(view_.get()));
  // Deleted later because the unload may have been started from within a message the hook is still
  // handling.
  if (mhSizeLim) mhSizeLim->deleteLater();
  mhSizeLim = nullptr;
  loaded_ = false;
  // Each plot is drawn into a new window: the unloaded one goes once the
  // events in progress are done.
  if (QMdiSubWindow* sub = subWindow()) sub->deleteLater();
  else deleteLater();
}

PlotWindowFields fPlotterControl::fields() const {
  PlotWindowFields f;
  f.fin = mbFinPlot;
  f.profile = mbProfilePlot;
  f.profileProp = miProfileProp;
  f.selected = mbSelected;
  f.thx = mbThxPlot;
  f.streamProps = mbStreamPropPlot;
  f.stream = miStream;
  f.set = miSet;
  f.allChoice = miAllChoice;
  f.geometry = {controls::Form::Width(), controls::Form::Height(), controls::Form::Left(),
                controls::Form::Top()};
  return f;
}

void fPlotterControl::bSelect_Click() {
  // The fields are copied before the work starts, since replotting can unload this window.
  const PlotWindowFields f = fields();
  command([&] { replotPropertyWindow(f, giPropCurrentSet); });
}

void fPlotterControl::bChangeGraph_Click() {
  // Queued so that the button's click handler has returned before its window is unloaded. With
  // this object as context, Qt drops the call if the window is destroyed first.
  QMetaObject::invokeMethod(this, [this] { Unload(controls::vbFormCode); }, Qt::QueuedConnection);
}

void fPlotterControl::bNextPressure_Click() {
  const PlotWindowFields f = fields();
  // The step is +1 for next and -1 for previous; whether there is such a neighbour is left to the
  // called function.
  command([&] { plotWindowPressureStep(f, 1); });
}
void fPlotterControl::bPrevPressure_Click() {
  const PlotWindowFields f = fields();
  command([&] { plotWindowPressureStep(f, -1); });
}
void fPlotterControl::bNextStream_Click() {
  const PlotWindowFields f = fields();
  command([&] { plotWindowStreamStep(f, 1); });
}
void fPlotterControl::bPrevStream_Click() {
  const PlotWindowFields f = fields();
  command([&] { plotWindowStreamStep(f, -1); });
}

void fPlotterControl::chSelect_Click(int index) {
  // Only a value of exactly 1 counts as selected, and the checks keep an unknown index from
  // reaching either array.
  if (index >= 1 && index <= 20 && std::size_t(index) < chSelect.size() && chSelect[std::size_t(index)])
    mbSelected[std::size_t(index)] = chSelect[std::size_t(index)]->Value() == 1;
}

void fPlotterControl::OpSelect_Click(int index) {
  // The choice goes straight into the globals, so it takes effect at the next plot and is read
  // back when the new window fills its panel. The plot itself is not redrawn here.
  if (mbThxPlot) giThxPlotX = std::int16_t(index);
  else if (mbProfilePlot) giProfileTempMode = std::int16_t(index);
  else giPlotChoice = std::int16_t(index);
}

void fPlotterControl::OpSelect1_Click(int index) { giThxPlotY = std::int16_t(index); }

void fPlotterControl::DoCopy() {
  command([&] {
    // view() is evaluated before the arguments, as C++17 guarantees, so a window not yet loaded
    // has its PlotContainer1 by the time the size is read. A width of 7335 twips at 15 a pixel is
    // passed as 489 pixels.
    view().PlotControl().Plot().CopyPicture("", pixelsOf(PlotContainer1->Width(), controls::Screen::TwipsPerPixelX()),
                              pixelsOf(PlotContainer1->Height(), controls::Screen::TwipsPerPixelY()));
  });
}

void fPlotterControl::DoPrint() {
  command([&] { view().PlotControl().Plot().PrintPlot("", "", "", ""); });
}

}  // namespace keld::app::propoutput
