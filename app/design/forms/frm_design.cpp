/*
 * Builds the four-tab design window and answers its events. Selecting a tab runs tabDesign_Click,
 * which shows that tab's controls, lays them out and refills them. A chart click or a typed
 * position sets gdSelWidth and gdSelTubeLength, and checkSelectedPoint has to accept the point
 * before tabs 2 and 3 open. model_ works on the boxes through the small view methods, while the
 * selection, passes, rows and flow orientation are shared through the design globals. Form_Load
 * has to follow construction, because it reads the units and the design data into controls that
 * must already exist.
 */
#include "app/design/forms/frm_design.h"

#include <QApplication>

#include "app/controls/print_form.h"
#include "app/controls/printer.h"
#include "app/controls/screen.h"
#include "app/design/aadsgscr.h"
#include "app/design/bbdsgscr.h"
#include "app/design/design_globals.h"
#include "app/design/other_des_calcs.h"
#include "app/inputaccess/inputmgr.h"
#include "app/results/results_store.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "datamodel/model/item_data.h"
#include "platform/ui.h"

#include "app/design/design_layout.h"
#include "app/design/design_text.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_texts.h"
#include <cmath>

namespace keld::app::designforms {

using controls::CommandButton;
using controls::Label;
using controls::TextBox;
using design::TwipRect;

namespace {

// For widgets placed through Qt's own geometry, which counts in pixels, while the layouts are in
// twips. moveTo below hands the twips on unconverted, since the controls' Move takes them as they
// are.
void place(QWidget* w, const TwipRect& r) {
  w->setGeometry(controls::Screen::toPixelsX(r.left), controls::Screen::toPixelsY(r.top),
                 controls::Screen::toPixelsX(r.width), controls::Screen::toPixelsY(r.height));
}
template <class C> void moveTo(C* c, const TwipRect& r) { c->Move(r.left, r.top, r.width, r.height); }

// The design-time sizes of the Envelope tab's labels and entries, wide
// enough for their captions in the window's font.
const design::EnvelopeDesignSizes kEnvelopeSizes{
    {2300, 255}, {2300, 315}, {800, 255}, {1800, 255}, {700, 300}, {300, 255}};

}  // namespace

// Loads a whole picture into the graph control: sizes first, then titles and axes, then the sets
// one by one, and the drawing last. The point count comes from the first set and is used to index
// the others too, so no set may hold fewer points than the first.
void showDesignChart(controls::Graph& graph, const design::DesignChartPicture& picture) {
  graph.DrawMode(controls::gphBlit);
  const int sets = static_cast<int>(picture.sets.size());
  const int points = sets > 0 ? static_cast<int>(picture.sets[0].points.size()) : 1;
  // An empty picture still asks for one set of one point. The loop below then runs zero times, so
  // the axes and titles are drawn with no data.
  graph.NumSets(std::max(1, sets));
  graph.NumPoints(std::max(1, points));
  graph.LeftTitle(picture.leftTitle);
  graph.BottomTitle(picture.bottomTitle);
  graph.XAxisStyle = 2, graph.YAxisStyle = 2;
  graph.XAxisMin = picture.xMin, graph.XAxisMax = picture.xMax;
  graph.YAxisMin = picture.yMin, graph.YAxisMax = picture.yMax;
  bool legend = false;
  for (int s = 1; s <= sets; ++s) {
    const design::ChartSet& set = picture.sets[static_cast<std::size_t>(s - 1)];
    graph.ThisSet(s);
    // Colour and legend are written while the current point equals the set's number. The inner
    // loop moves the current point again from 1, so these settings have to come before it.
    graph.ThisPoint(s);
    graph.ColorData(set.colour);
    graph.LegendText(set.legend);
    graph.LineStyle(1);
    // One set with a legend text is enough to show the legend; if all texts are empty, it stays
    // hidden.
    legend = legend || !set.legend.empty();
    for (int p = 1; p <= points; ++p) {
      const design::ChartPoint& pt = set.points[static_cast<std::size_t>(p - 1)];
      graph.ThisPoint(p);
      graph.XPosData(pt.x);
      graph.GraphData(pt.y);
      graph.PointHidden(pt.hidden);
    }
  }
  graph.LegendShown(legend);
  graph.DrawMode(controls::gphDraw);
}

// Creates the controls, wires their events, makes the model and leaves the Envelope tab laid out.
// The event handlers use model_, which is made near the end, so nothing before that point may set
// off one of them.
frmDesign::frmDesign(DesignServices services, QWidget* parent) : Form(parent) {
  Caption("KELD Design");
  tabDesign = new controls::TabControl(this);
  tabDesign->Tabs(4);
  const char* captions[] = {"Design &Envelope", "&Design Data", "&Selected Design",
                            "&Possible Designs"};
  for (int t = 0; t < 4; ++t) tabDesign->TabCaption(t, captions[t]);
  // The controls stand on the window over the tab control, placed from its
  // origin; the tab switch shows those of the tab selected.
  QFont small = font();
  small.setPointSize(8);
  setFont(small);
  QWidget* envelope = this;
  fraDcInput = new controls::Frame("Input", envelope);
  lblDcFlow = new Label("Tubeside Flow Orientation", fraDcInput);
  cmbDcFlow = new controls::ComboBox(fraDcInput);
  const char* bundle[] = {"Passes", "Tube Rows"};
  for (int i = 0; i < 2; ++i) {
    lblDcBundle[static_cast<std::size_t>(i)] = new Label(bundle[i], fraDcInput);
    txtDcBundle[static_cast<std::size_t>(i)] = new TextBox(fraDcInput);
  }
  cmdDcApply = new CommandButton("&Apply", fraDcInput);
  const char* pos[] = {"Overall Exch.Width", "Tube Length"};
  for (std::size_t i = 0; i < 2; ++i) {
    lblDcPos[i] = new Label(pos[i], envelope);
    txtDcPos[i] = new TextBox(envelope);
    lblDcPosUnits[i] = new Label("m", envelope);
  }
  cmdDcParam = new CommandButton("&Input Parameter(s)", envelope);
  cmdDcZoom = new CommandButton("&Zoom", envelope);
  cmdDcGrid = new CommandButton("Show &Grid", envelope);
  Command2 = new CommandButton("&Legend", envelope);
  lblDcStatus = new Label(envelope);
  gphDc = new controls::Graph(envelope);
  cmdDesOutHelp = new CommandButton("&Help", envelope);

  // Has to run before the connections below, because cmdFanDefaults and Combo1 are created in it.
  buildDesignData();
  fraDesDataOut = new controls::Frame(this);
  for (std::size_t r = 0; r < 12; ++r) {
    lblDesDataOut[r] = new Label(fraDesDataOut);
    txtDesDataOut[r] = new TextBox(fraDesDataOut);
    lblDesOutUnits[r] = new Label(fraDesDataOut);
    // The rows' labels are two lines high: a long caption wraps, level
    // with its box.
    for (Label* l : {lblDesDataOut[r], lblDesOutUnits[r]}) {
      l->setWordWrap(true);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
  }
  cmdDcSim = new CommandButton("Si&mulate", this);
  cmdDesOutPrint = new CommandButton("&Print", this);
  QWidget* possible = this;
  Label2 = new Label("* Based on X-side density at bundle inlet and bundle pressure drop.",
                     possible);
  Command3 = new CommandButton("&Simulate", possible);
  Command4 = new CommandButton("&Print", possible);
  spdAltDesign = new controls::Spreadsheet(possible);
  // Columns after the first get their captions in sb_SS_AltDesign, when the table is built. Each
  // button passes its own column number to the sort.
  for (std::size_t c = 0; c < cmdDesTable.size(); ++c) {
    cmdDesTable[c] = new CommandButton(c == 0 ? "&No." : "", possible);
    connect(cmdDesTable[c], &QPushButton::clicked, this,
            [this, c] { cmdDesTable_Click(static_cast<int>(c)); });
  }

  gphDc->onPointerMoved = [this](int b, double x, double y) { gphDc_MouseMove(b, x, y); };
  gphDc->onClick = [this](int b, double x, double y) { gphDc_Click(b, x, y); };
  connect(cmdDcParam, &QPushButton::clicked, this, [this] { cmdDcParam_Click(); });
  connect(tabDesign, &controls::TabControl::Click, this, [this](int previous) {
    tabDesign_Click(previous);
  });
  connect(cmdDesOutHelp, &QPushButton::clicked, this, [this] { cmdDesOutHelp_Click(); });
  connect(cmdDcApply, &QPushButton::clicked, this, [this] { cmdDcApply_Click(); });
  // Qt sends activated for a user's pick, not for a change of index made by the program, so the
  // refill in sb_DesignGraph does not switch Apply back on.
  connect(cmbDcFlow, &QComboBox::activated, this, [this] { cmdDcApply->setEnabled(true); });
  connect(cmdDcZoom, &QPushButton::clicked, this, [this] { cmdDcZoom_Click(); });
  connect(cmdDcGrid, &QPushButton::clicked, this, [this] { cmdDcGrid_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

  connect(cmdDcSim, &QPushButton::clicked, this, [this] { cmdDcSim_Click(); });
  connect(cmdDesOutPrint, &QPushButton::clicked, this, [this] { cmdDesOutPrint_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(cmdFanDefaults, &QPushButton::clicked, this, [this] { cmdFanDefaults_Click(); });
  // A pick from the list, not the filling of it.
  connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
  for (std::size_t i = 0; i < 2; ++i) {
    const auto index = static_cast<std::int16_t>(i);
    // The model gets converted copies of the key and shift here, so it can react to a key but not
    // alter it. The KeyPress handlers in buildDesignData write the key back instead.
    connect(txtDcBundle[i], &TextBox::KeyDown, this, [this, index](int& key, int& shift) {
      model_->txtDcBundle_KeyDown(index, static_cast<std::int16_t>(key),
                                  static_cast<std::int16_t>(shift));
    });
    connect(txtDcPos[i], &TextBox::KeyDown, this, [this, index](int& key, int& shift) {
      model_->txtDcPos_KeyDown(index, static_cast<std::int16_t>(key),
                               static_cast<std::int16_t>(shift));
    });
  }

  // The minimum size until the load's hook holds the window to it.
  const design::TwipSize minimum = design::minimumPixels(controls::Screen::TwipsPerPixelX(),
                                                         controls::Screen::TwipsPerPixelY());
  resize(minimum.width, minimum.height);
  // The window takes its copy before the original is moved into the model. In the other order
  // services_ would be filled from a moved-from object.
  services_ = services;
  model_ = std::make_unique<DesignWindowModel>(*this, std::move(services));
  // The tab control is sized first because layOutEnvelope reads tabSize_, which is set here.
  placeTabControl(design::tabControlSize(design::kMinWindowWidth, design::kMinWindowHeight));
  showTabControls(0);
  layOutEnvelope();
}

// The size is kept in twips in tabSize_, and both layOutEnvelope and layOutSelectedDesign work
// from it. Sizing tabDesign by another route would leave them laying out against the old size.
void frmDesign::placeTabControl(design::TwipSize size) {
  tabSize_ = size;
  place(tabDesign, {0, 0, size.width, size.height});
}

// Brings the window from built to usable: units, size, design data, then the first tab. The unit
// set has to be known before designDataUnits writes the captions, and the data has to be read
// before the tab's handler draws the chart.
void frmDesign::Form_Load() {
  m_bLoading = true;
  // Keeps Form_Resize from acting on the Move below while the load is still under way; the load
  // places the tab control itself.
  m_bSkipResize = true;
  // One hook for the window's life: a load after an unload keeps it.
  if (!mhSizeLim)
    mhSizeLim = controls::makeSizeLimitHook(
        this, [this](std::int32_t msg, std::intptr_t lParam) { mhSizeLim_Message(msg, lParam); });
  model_->sb_ReadUnitSets();
  m_iUnitSet = model_->m_iUnitSet;
  // The load's 9200 x 5200 is below the minimum size the hook holds.
  Move(10, 10, std::max(9200, design::kMinWindowWidth), std::max(5200, design::kMinWindowHeight));
  placeTabControl(design::tabControlSize(Width(), Height()));
  designDataUnits();
  for (TextBox* t : txtDesDataIn) t->setText("");
  for (TextBox* t : txtDesFanDia) t->setText("");
  Check1Box->Value(0);
  // Called directly, so that the identity's label and box are disabled even when the box was
  // already unticked and its value did not change.
  Check1_Click();
  // A changed case is saved and run first, so that what follows reads this
  // run's results.
  if (gbInputChanged && services_.run) services_.run(1);
  model_->sb_RetrieveDesignDataLines();
  model_->sb_ReadDesignDataFile();
  // A change of tab is left to raise the Click that runs tabDesign_Click. With tab 0 already
  // selected there is no change, so the handler is called by hand; without that call the chart
  // would not be drawn on load.
  if (tabDesign->Tab() != 0)
    tabDesign->Tab(0);
  else
    tabDesign_Click(0);
  m_bSkipResize = false;
  m_bLoading = false;
}

// buildDesignData writes these captions before the unit set has been read, so the load writes them
// again. Unit set 2 gives inches and the others millimetres; the first three limits are lengths,
// and rows 3 to 6 show no unit.
void frmDesign::designDataUnits() {
  const std::string length = m_iUnitSet == 2 ? "in" : "mm";
  for (std::size_t r = 0; r < 7; ++r) lblDesUnitIn[r]->Caption(r < 3 ? length : "");
  for (Label* u : lblDesFanUnit) u->Caption(length);
}

// Holds the window to its minimum size and puts off the layout while the user drags. The limits
// are passed in pixels, the unit Windows uses for the smallest tracking size.
void frmDesign::mhSizeLim_Message(std::int32_t msg, std::intptr_t lParam) {
  if (msg == controls::WM_GETMINMAXINFO) {
    const design::TwipSize minimum = design::minimumPixels(controls::Screen::TwipsPerPixelX(),
                                                           controls::Screen::TwipsPerPixelY());
    controls::MinMaxInfo info;
    info.ptMinTrackSize.x = minimum.width;
    info.ptMinTrackSize.y = minimum.height;
    controls::SetLimits(lParam, info);
  } else if (msg == controls::WM_ENTERSIZEMOVE) {
    // A drag sends a stream of resize events. They are ignored until the drag ends, and the one
    // call of Form_Resize then lays out for the final size. The flag must be cleared before that
    // call, or it would return at once.
    m_bSkipResize = true;
  } else if (msg == controls::WM_EXITSIZEMOVE) {
    m_bSkipResize = false;
    Form_Resize();
  }
}

// Fits the tab control and the chart to the window. Nothing is done before the tab control exists,
// while resizing is suspended or while the window is minimised, when its size is no basis for a
// layout.
void frmDesign::Form_Resize() {
  if (!tabDesign || m_bSkipResize || WindowState() == controls::vbMinimized) return;
  // The form may stand inside another top-level window, and in that case it is that window's
  // minimised state that counts.
  if (QWidget* top = window(); top != this && top->isMinimized()) return;
  const design::TwipSize tab = design::tabControlSize(Width(), Height());
  if (tab.width <= 0 || tab.height <= 0) return;
  placeTabControl(tab);
  const int selected = tabDesign->Tab();
  // The chart appears on tabs 0 and 2, so on the others sizing the tab control is enough. Their
  // chart is placed when tab 0 or 2 is next selected.
  if (selected != 0 && selected != 2) return;
  // The chart's place is read back from its pixels into twips, because resizedChart works from
  // where the chart stands now as well as from the new tab size.
  const TwipRect chart{controls::Screen::toTwipsX(gphDc->x()), controls::Screen::toTwipsY(gphDc->y()),
                       controls::Screen::toTwipsX(gphDc->width()),
                       controls::Screen::toTwipsY(gphDc->height())};
  const TwipRect r = design::resizedChart(chart, selected, tab.width, tab.height);
  place(gphDc, r);
  if (selected == 0) {
    // The status line hangs from the chart's lower edge and has to follow it. On tab 2 both this
    // label and the legend button are hidden, so they are left where they are.
    moveTo(lblDcStatus, {r.left, r.bottom(), r.width, lblDcStatus->Height()});
    moveTo(Command2, {cmdDcZoom->Left(), cmdDcZoom->Top() + cmdDcZoom->Height(),
                      Command2->Width(), Command2->Height()});
  }
}

frmDesign::~frmDesign() = default;

void frmDesign::cmdDesOutHelp_Click() {
  const int tab = tabDesign->Tab();
  // Tabs 0, 1 and 2 open topics 3011, 3012 and 3013. Tab 3, and an index out of range, opens 3014.
  // Without a help service the button does nothing.
  if (services_.showHelp) services_.showHelp(tab >= 0 && tab <= 2 ? 3011 + tab : 3014);
}

// Sets the visibility of all the groups on each call, so the result does not depend on the tab
// shown before. The chart and the position boxes belong to tabs 0 and 2 alike, and the help button
// to all four. A control added to the window has to join one of these lists, or it will show
// through on the wrong tabs.
void frmDesign::showTabControls(int tab) {
  std::vector<QWidget*> envelope{fraDcInput, cmdDcParam, cmdDcZoom, cmdDcGrid, Command2,
                                 lblDcStatus};
  std::vector<QWidget*> position{lblDcPos[0],      lblDcPos[1],     txtDcPos[0],
                                 txtDcPos[1],      lblDcPosUnits[0], lblDcPosUnits[1]};
  std::vector<QWidget*> selected{fraDesDataOut, cmdDcSim, cmdDesOutPrint};
  std::vector<QWidget*> data{fraDesDataIn, fraDesFanDia, fraFanDB};
  std::vector<QWidget*> possible{Label2, Command3, Command4, spdAltDesign};
  possible.insert(possible.end(), cmdDesTable.begin(), cmdDesTable.end());
  for (QWidget* w : envelope) w->setVisible(tab == 0);
  for (QWidget* w : position) w->setVisible(tab == 0 || tab == 2);
  gphDc->setVisible(tab == 0 || tab == 2);
  for (QWidget* w : selected) w->setVisible(tab == 2);
  for (QWidget* w : possible) w->setVisible(tab == 3);
  for (QWidget* w : data) w->setVisible(tab == 1);
  cmdDesOutHelp->setVisible(true);
  // The controls are siblings of the tab control, so they must stand above it in the stacking
  // order to be seen. The chart and then the help button are raised last and end on top.
  for (auto* list : {&envelope, &position, &selected, &possible, &data})
    for (QWidget* w : *list) w->raise();
  gphDc->raise();
  cmdDesOutHelp->raise();
}

namespace {
// The hourglass while a handler works, restored on every way out.
struct Hourglass {
  Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Hourglass() { QApplication::restoreOverrideCursor(); }
  // Qt keeps override cursors on a stack, one restore for each set. A copy would restore a second
  // time in its destructor and take off a cursor that another handler had set.
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};
}  // namespace

// Prepares the tab now selected; the previous one, passed by the signal, is not used. The print
// handlers also call this to rebuild their tab, so it must be repeatable without a real change of
// tab.
void frmDesign::tabDesign_Click(int) {
  Hourglass hourglass;
  int tab = tabDesign->Tab();
  if (tab > 3 || tab < 0) tab = 3;
  showTabControls(tab);
  if (tab == 1) {
    // There is a single help button for all tabs, so each tab has to move it to its own place.
    moveTo(cmdDesOutHelp, design::designDataHelpButton(design::designDataLayout().fraDesDataIn));
    // Each visit starts with saving switched off and no identity, so an identity typed earlier is
    // not carried into a later save.
    Check1Box->Value(0);
    Check1_Click();
    Text1->setText("");
    model_->sb_FanDatabank(1);
    // The tab order from the first design limit on, across the frames.
    std::vector<QWidget*> order(txtDesDataIn.begin(), txtDesDataIn.end());
    order.insert(order.end(), txtDesFanDia.begin(), txtDesFanDia.end());
    for (QWidget* w : std::initializer_list<QWidget*>{cmdFanDefaults, Combo1, Check1Box, Text1})
      order.push_back(w);
    // Qt takes the tab order in pairs, so the chain is built link by link: first to second, second
    // to third and so on.
    for (std::size_t k = 1; k < order.size(); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
    txtDesDataIn[0]->setFocus();
  }
  if (tab == 0) {
    // Going back to the envelope closes tabs 2 and 3 until a new point passes checkSelectedPoint.
    selectedTabsEnabled(false);
    layOutEnvelope();
    // m_fExchWidth and m_fTubeLength hold the last checked point in internal units. Multiplying by
    // the factor gives the displayed length, the reverse of the division in gphDc_Click.
    const double f = design::lengthFactor(m_iUnitSet);
    txtDcPos[0]->setText(QString::fromStdString(
        design::generalTextWithPoint(static_cast<float>(m_fExchWidth * f))));
    txtDcPos[1]->setText(QString::fromStdString(
        design::generalTextWithPoint(static_cast<float>(m_fTubeLength * f))));
    model_->sb_InitDesign();
    sb_DesignGraph();
  } else if (tab == 2) {
    // The layout blanks the output boxes, so it has to come before sb_DesignGraph, which calls
    // sb_PopulateDesignOutput. In the other order, values just written would be wiped.
    layOutSelectedDesign();
    sb_DesignGraph();
  } else if (tab == 3) {
    sb_SS_AltDesign();
    // cmdDcSim belongs to tab 2 and gets its place in layOutSelectedDesign. Its Top can be used
    // here because checkSelectedPoint opens tab 3, and both of its callers then go to tab 2 first.
    const auto l = design::possibleDesignsLayout(
        0, {cmdDesOutHelp->Width(), cmdDesOutHelp->Height()}, cmdDcSim->Top());
    moveTo(Command3, l.Command3);
    moveTo(Command4, l.Command4);
    moveTo(cmdDesOutHelp, l.cmdDesOutHelp);
  }
}

// Creates the Design Data tab's three frames with their contents and places them once. Unlike the
// chart tabs, this layout does not depend on the window's size, so Form_Resize has nothing to do
// for it.
void frmDesign::buildDesignData() {
  const auto l = design::designDataLayout();
  fraDesDataIn = new controls::Frame("General", this);
  fraDesFanDia = new controls::Frame("Fan Diameters", this);
  fraFanDB = new controls::Frame("Fan Database", this);
  moveTo(fraDesDataIn, l.fraDesDataIn);
  moveTo(fraDesFanDia, l.fraDesFanDia);
  moveTo(fraFanDB, l.fraFanDB);
  const std::string length = m_iUnitSet == 2 ? "in" : "mm";
  for (std::size_t r = 0; r < 7; ++r) {
    lblDesDataIn[r] = new Label(QString::fromStdString(gsDesignParamNames[r]), fraDesDataIn);
    lblDesDataIn[r]->setWordWrap(true);
    lblDesDataIn[r]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtDesDataIn[r] = new TextBox(fraDesDataIn);
    lblDesUnitIn[r] = new Label(QString::fromStdString(r < 3 ? length : ""), fraDesDataIn);
    lblDesUnitIn[r]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    moveTo(lblDesDataIn[r], l.lblDesDataIn[r]);
    moveTo(txtDesDataIn[r], l.txtDesDataIn[r]);
    moveTo(lblDesUnitIn[r], l.lblDesUnitIn[r]);
    const auto i = static_cast<std::int16_t>(r);
    connect(txtDesDataIn[r], &TextBox::GotFocus, this, [this, i] { model_->txtDesDataIn_GotFocus(i); });
    connect(txtDesDataIn[r], &TextBox::KeyPress, this, [this, i](int& key) {
      // The model works on a 16-bit key and its result is copied back, so a key it changes reaches
      // the box in its changed form. Leaving out the copy back would make its key handling
      // ineffective.
      auto k = static_cast<std::int16_t>(key);
      model_->txtDesDataIn_KeyPress(i, k);
      key = k;
    });
  }
  Command1 = new CommandButton("Read design data", fraDesDataIn);
  moveTo(Command1, l.Command1);
  for (std::size_t k = 0; k < 4; ++k) {
    txtDesFanDia[k] = new TextBox(fraDesFanDia);
    lblDesFanUnit[k] = new Label(QString::fromStdString(length), fraDesFanDia);
    lblDesFanUnit[k]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    moveTo(txtDesFanDia[k], l.txtDesFanDia[k]);
    moveTo(lblDesFanUnit[k], l.lblDesFanUnit[k]);
    const auto i = static_cast<std::int16_t>(k);
    connect(txtDesFanDia[k], &TextBox::GotFocus, this, [this, i] { model_->txtDesFanDia_GotFocus(i); });
    connect(txtDesFanDia[k], &TextBox::KeyPress, this, [this, i](int& key) {
      auto c = static_cast<std::int16_t>(key);
      model_->txtDesFanDia_KeyPress(i, c);
      key = c;
    });
  }
  cmdFanDefaults = new CommandButton("&Defaults", fraDesFanDia);
  moveTo(cmdFanDefaults, l.cmdFanDefaults);
  lblFanDB = new Label("Data available", fraFanDB);
  lblFanDB->setWordWrap(true);
  lblFanDB->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Combo1 = new controls::ComboBox(fraFanDB);
  Label1 = new Label("Enter\rdatabank\ridentity.", fraFanDB);
  Text1 = new TextBox(fraFanDB);
  Check1Box = new controls::CheckBox("&Save to databank", fraFanDB);
  moveTo(lblFanDB, l.lblFanDB);
  moveTo(Combo1, l.Combo1);
  moveTo(Label1, l.Label1);
  moveTo(Text1, l.Text1);
  moveTo(Check1Box, l.Check1);
  // The identity's label wraps its three words; the box's caption and the
  // databank's label take a smaller font to fit their widths.
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont smaller = Check1Box->font();
  smaller.setPointSizeF(7);
  Check1Box->setFont(smaller);
  lblFanDB->setFont(smaller);
  Check1Box->Value(0);
  // Click is connected further down, so the handler cannot have set this state; it is put by hand
  // to match the unticked box.
  Label1->setEnabled(false);
  Text1->setEnabled(false);
  connect(Check1Box, &controls::CheckBox::Click, this, [this] { Check1_Click(); });
  connect(Text1, &TextBox::GotFocus, this, [this] { model_->Text1_GotFocus(); });
}

// The databank identity can be typed only while saving is ticked. Form_Load and tabDesign_Click
// call this after clearing the box, to bring the label and entry into line.
void frmDesign::Check1_Click() {
  const bool ticked = Check1Box->Value() == 1;
  Label1->setEnabled(ticked);
  Text1->setEnabled(ticked);
}

// Places the Selected Design tab and resets its table to captions, units and empty boxes; the
// values have to be written afterwards. The chart and position boxes are shared with the Envelope
// tab, so each of the two layouts has to place them again.
void frmDesign::layOutSelectedDesign() {
  const design::TwipSize tab = tabSize_;
  const auto l = design::selectedDesignLayout(kEnvelopeSizes, 0, tab.width);
  moveTo(fraDesDataOut, l.fraDesDataOut);
  // Captions from the design labels, units by quantity (length, "%",
  // pressure, coefficient).
  const int captions[12] = {1, 2, 5, 3, 10, 11, 12, 13, 9, 8, 14, 15};
  auto unit = [this](int q) {
    // The unit set is held within 0 to 3, so a value outside that range takes the nearest column
    // instead of reading past the table.
    std::string t = gsResultUnitLabels[static_cast<std::size_t>(q)]
                                      [static_cast<std::size_t>(std::clamp<int>(m_iUnitSet, 0, 3))];
    // Strips the padding blanks at both ends. For "  mm " the first character found is at 2 and
    // the last at 3, so 3 - 2 + 1 = 2 characters are kept. A label of blanks alone gives an empty
    // caption.
    const std::size_t b = t.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : t.substr(b, t.find_last_not_of(' ') - b + 1);
  };
  for (std::size_t r = 0; r < 12; ++r) {
    moveTo(lblDesDataOut[r], l.lblDesDataOut[r]);
    moveTo(txtDesDataOut[r], l.txtDesDataOut[r]);
    moveTo(lblDesOutUnits[r], l.lblDesOutUnits[r]);
    lblDesDataOut[r]->Caption(gsDesignColumnNames[static_cast<std::size_t>(captions[r])]);
    txtDesDataOut[r]->setText("");
    // Rows 0 to 6 show no unit, 7 and 8 take quantity 18, 9 a percent sign, 10 quantity 3 and 11
    // quantity 4. The choice goes by row, so a change to the order in captions has to be made here
    // as well.
    lblDesOutUnits[r]->Caption(r < 7 ? "" : r == 9 ? "%" : r == 10 ? unit(3) : r == 11 ? unit(4)
                                                                                    : unit(18));
  }
  place(gphDc, l.gphDc);
  moveTo(cmdDcSim, l.cmdDcSim);
  moveTo(cmdDesOutPrint, l.cmdDesOutPrint);
  moveTo(cmdDesOutHelp, l.cmdDesOutHelp);
  for (std::size_t i = 0; i < 2; ++i) {
    moveTo(lblDcPos[i], l.lblDcPos[i]);
    moveTo(txtDcPos[i], l.txtDcPos[i]);
    moveTo(lblDcPosUnits[i], l.lblDcPosUnits[i]);
  }
  cmdDcSim->setEnabled(true);
}

// Places the Envelope tab within tabSize_. It runs from the constructor and on each visit to tab
// 0, which also undoes the moves that tab 2 made to the shared chart, position boxes and help
// button.
void frmDesign::layOutEnvelope() {
  const design::TwipSize tab = tabSize_;
  const auto l = design::envelopeLayout(kEnvelopeSizes, tab.width, tab.height);
  moveTo(fraDcInput, l.fraDcInput);
  moveTo(lblDcFlow, l.lblDcFlow);
  moveTo(cmbDcFlow, l.cmbDcFlow);
  moveTo(cmdDcApply, l.cmdDcApply);
  for (std::size_t i = 0; i < 2; ++i) {
    moveTo(lblDcBundle[i], l.lblDcBundle[i]);
    moveTo(txtDcBundle[i], l.txtDcBundle[i]);
    moveTo(lblDcPos[i], l.lblDcPos[i]);
    moveTo(txtDcPos[i], l.txtDcPos[i]);
    moveTo(lblDcPosUnits[i], l.lblDcPosUnits[i]);
  }
  moveTo(cmdDcZoom, l.cmdDcZoom);
  moveTo(cmdDcGrid, l.cmdDcGrid);
  moveTo(cmdDcParam, l.cmdDcParam);
  // Restores the caption that cmdDcParam_Click blanks after a successful selection.
  cmdDcParam->Caption("&Calculate");
  place(gphDc, l.gphDc);
  moveTo(lblDcStatus, l.lblDcStatus);
  moveTo(Command2, l.Command2);
  moveTo(cmdDesOutHelp, l.cmdDesOutHelp);
  const std::string unit = design::lengthLabel(m_iUnitSet);
  for (Label* u : lblDcPosUnits) u->Caption(unit);
}

// ---- DesignWindowView: the boxes this part of the window has ----

std::string frmDesign::text(DesignBox box, int index) const {
  // box is not const because it hands out a control that may be changed. Here the control is only
  // read, so casting away const alters nothing.
  if (TextBox* t = const_cast<frmDesign*>(this)->box(box, index)) return t->Text();
  return {};
}
void frmDesign::setText(DesignBox box, int index, const std::string& t) {
  if (TextBox* b = this->box(box, index)) b->setText(QString::fromStdString(t));
}

// The one place where a box name and index become a control. An index outside the array, or any
// index but 0 for Text1, gives null; text then returns an empty string, and setText and select do
// nothing.
TextBox* frmDesign::box(DesignBox box, int index) {
  auto pick = [index](auto& array) -> TextBox* {
    return index >= 0 && index < static_cast<int>(array.size())
               ? array[static_cast<std::size_t>(index)]
               : nullptr;
  };
  switch (box) {
  case DesignBox::Text1: return index == 0 ? Text1 : nullptr;
  case DesignBox::txtDesDataIn: return pick(txtDesDataIn);
  case DesignBox::txtDesFanDia: return pick(txtDesFanDia);
  case DesignBox::txtDesDataOut: return pick(txtDesDataOut);
  case DesignBox::txtDcPos: return pick(txtDcPos);
  }
  return nullptr;
}
void frmDesign::select(DesignBox box, int index, int start, int length) {
  if (TextBox* b = this->box(box, index)) b->setSelection(start, length);
}
int frmDesign::Check1() const { return Check1Box->Value(); }
void frmDesign::Combo1Clear() { Combo1->Clear(); }
void frmDesign::Combo1AddItem(const std::string& item) { Combo1->AddItem(item); }
void frmDesign::Combo1Enabled(bool enabled) { Combo1->setEnabled(enabled); }
std::string frmDesign::lblDesFanUnit0() const { return lblDesFanUnit[0]->Caption(); }
void frmDesign::cmdDcApplyEnabled(bool enabled) { cmdDcApply->setEnabled(enabled); }
void frmDesign::cmdDcParamCaption(const std::string& caption) { cmdDcParam->Caption(caption); }
void frmDesign::cmdDcParamVisible(bool visible) { cmdDcParam->setVisible(visible); }
// An editable list takes the text as it is. Otherwise the entry with that text is selected: blanks
// clear the selection, and so does a text not in the list, since findText then returns -1. By
// default findText wants the whole text with the same capitals.
void frmDesign::Combo1Text(const std::string& text) {
  if (Combo1->isEditable())
    Combo1->setEditText(QString::fromStdString(text));
  else if (text.find_first_not_of(' ') == std::string::npos)
    Combo1->setCurrentIndex(-1);
  else
    Combo1->setCurrentIndex(Combo1->findText(QString::fromStdString(text)));
}
void frmDesign::beep() { QApplication::beep(); }

// ---- the design data panel ----

void frmDesign::cmdFanDefaults_Click() { model_->cmdFanDefaults_Click(); }
void frmDesign::Combo1_Click() { model_->Combo1_Click(Combo1->ListIndex()); }

// ---- the chart ----

void frmDesign::drawChart(const design::DesignChartPicture& picture) {
  showDesignChart(*gphDc, picture);
}

// Refills the input entries from the design globals, notes them as the applied values and redraws
// the chart. Entries typed but not applied are replaced by this. Zoom and legend are read from the
// captions of their buttons, so a handler has to change the caption before calling here.
void frmDesign::sb_DesignGraph() {
  // After the refill the entries equal the applied values, so there is nothing to apply until one
  // of them changes.
  cmdDcApply->setEnabled(false);
  model_->sb_PopulateDesignOutput();
  lblDcStatus->Caption("");
  // The list runs counter current, crossflow, co-current, so -1 selects entry 2, 0 selects entry 1
  // and other codes entry 0. The order of the items added below has to agree with this.
  const int index = giDesFlowOrient == -1 ? 2 : giDesFlowOrient == 0 ? 1 : 0;
  // Numbers that are not negative get a leading blank, so 4 becomes " 4". cmdDcApply_Click counts
  // on it when it starts its selection at position 1.
  auto number = [](int v) { return (v >= 0 ? " " : "") + std::to_string(v); };
  txtDcBundle[0]->setText(QString::fromStdString(number(giDesPasses)));
  txtDcBundle[1]->setText(QString::fromStdString(number(giDesRows)));
  cmbDcFlow->Clear();
  for (const char* item : {"Counter Current", "Crossflow", "Co-current"}) cmbDcFlow->AddItem(item);
  cmbDcFlow->ListIndex(index);
  // cmdDcApply_Click compares the entries with these three values to find what the user changed,
  // and goes back to them when a rerun is declined.
  m_iAppliedPasses = giDesPasses;
  m_iAppliedRows = giDesRows;
  m_iAppliedFlowIndex = static_cast<std::int16_t>(cmbDcFlow->ListIndex());
  const bool zoomed = cmdDcZoom->Caption() == "Un&zoom";
  // The full range is set first in either state, so a chart zoomed before comes back to its whole
  // extent when zoom is off.
  design::setFullRange(chart);
  if (zoomed) design::setZoomRange(chart);
  const auto& l = chart.m_dChartLimits;
  const design::DesignChartOptions options{m_iUnitSet, zoomed, Command2->Caption() == "No &Legend",
                                           tabDesign->Tab() == 2};
  drawChart(design::drawDesignChart(chart, l[2], l[1], l[3], l[0], options));
  design::locateEnvelopeCorners(chart);
}

// Shows the position under the pointer while the user looks for a point. On tab 2 the same boxes
// hold the selected position, so the pointer must leave them alone there.
void frmDesign::gphDc_MouseMove(int, double x, double y) {
  if (tabDesign->Tab() == 2) return;
  // The axis limits are taken from the graph itself, so the reading fits the range now shown,
  // zoomed or full.
  const auto s = design::pointerStatus(chart, x, y, gphDc->XAxisMin, gphDc->XAxisMax,
                                       gphDc->YAxisMin, gphDc->YAxisMax);
  txtDcPos[0]->setText(QString::fromStdString(s.width));
  txtDcPos[1]->setText(QString::fromStdString(s.length));
  gphDc->MousePointer(s.pointerShape);
  lblDcStatus->Caption(s.caption);
  QPalette p = lblDcStatus->palette();
  p.setColor(QPalette::WindowText, controls::Graph::standardColour(s.colour));
  lblDcStatus->setPalette(p);
}

void frmDesign::selectedTabsEnabled(bool enabled) {
  tabDesign->TabEnabled(2, enabled);
  tabDesign->TabEnabled(3, enabled);
}

// Checks the point in gdSelWidth and gdSelTubeLength and works out its results; the caller sets
// both beforehand. It returns true with tabs 2 and 3 open, or false with them closed. Callers must
// not go to tab 2 on false.
bool frmDesign::checkSelectedPoint() {
  m_fExchWidth = static_cast<float>(gdSelWidth);
  m_fTubeLength = static_cast<float>(gdSelTubeLength);
  // The nearest whole number of tubes across the width: 3.0 at a pitch of 0.06 gives 50. A pitch
  // of zero or less gives 0 tubes instead of a division by zero. The limits on the next line come
  // before the conversion, as a number too large for 16 bits has no defined result.
  const double tubes = gfDesTubePitch > 0 ? std::nearbyint(gdSelWidth / gfDesTubePitch) : 0.0;
  giSelTubesPerRow = static_cast<std::int16_t>(std::clamp(tubes, 0.0, 32767.0));
  // Cleared first, because an error left from an earlier point would refuse this one.
  gbDesignCalcError = false;
  // A failed check or calculation closes the tabs of the selected design,
  // which would otherwise show the previous pick's.
  auto refuse = [this] {
    if (gbDesignCalcError) sb_ReportDesignCalcError();
    selectedTabsEnabled(false);
    cmdDcSim->setEnabled(false);
    return false;
  };
  sb_CheckBaysAndBundles();
  // Stops before the results are worked out when the status is below 2, so
  // sb_SelectedDesignResults runs only on a point that passed the first check.
  if (giDesignStatus < 2 || gbDesignCalcError) return refuse();
  sb_SelectedDesignResults();
  if (gbDesignCalcError) return refuse();
  gfSelAirFlow = static_cast<float>(gfDesignValue8 * gdSelWidth * gdSelTubeLength);
  selectedTabsEnabled(true);
  cmdDcSim->setEnabled(true);
  return true;
}

// Takes the clicked point as the selection. The chart's y axis is the width and its x axis the
// tube length. Clicks on tab 2 are ignored, since the chart there only shows the selection.
void frmDesign::gphDc_Click(int, double x, double y) {
  if (tabDesign->Tab() == 2) return;
  const double f = design::lengthFactor(m_iUnitSet);
  // The factor divides the chart's position below, so zero has to be ruled out. With a factor of
  // 2, a click at y = 6 gives a width of 3.
  if (f == 0) return;
  gdSelWidth = static_cast<float>(y) / f;
  gdSelTubeLength = static_cast<float>(x) / f;
  auto blank = [](const TextBox* t) { return t->Text().find_first_not_of(' ') == std::string::npos; };
  // A click counts only while both position boxes hold a text and the tube length is in range.
  // Otherwise the tabs are closed, so they cannot show an earlier selection as if it were this
  // one.
  if (blank(txtDcPos[0]) || blank(txtDcPos[1]) || !design::tubeLengthInRange(gdSelTubeLength)) {
    selectedTabsEnabled(false);
    return;
  }
  if (!checkSelectedPoint()) return;
  tabDesign->Tab(2);
  // Changing to tab 2 lays the tab out and empties the output boxes, so the results are written
  // after it.
  model_->sb_PopulateDesignOutput();
}

// The typed way to a selection, beside the click on the chart. calculateSelection judges the two
// entries and either returns a position or a message; an accepted position goes through the same
// check as a click.
void frmDesign::cmdDcParam_Click() {
  const auto r = design::calculateSelection(chart, txtDcPos[0]->Text(), txtDcPos[1]->Text(),
                                            m_iUnitSet, gdSelWidth, gdSelTubeLength);
  using K = design::CalculateOutcome::Kind;
  if (r.kind != K::Selected) {
    platform::messageBox(r.message, gsProgramName, platform::kMbOk);
    cmdDcParam->setEnabled(false);
    // With both entries empty there is no position at all, so the tabs of an earlier selection are
    // closed as well. Other refusals leave the tabs as they are.
    if (r.kind == K::BothEmpty) selectedTabsEnabled(false);
    return;
  }
  gdSelWidth = r.width;
  gdSelTubeLength = r.tubeLength;
  if (!checkSelectedPoint()) return;
  tabDesign->Tab(2);
  cmdDcParam->Caption("");
  const double f = design::lengthFactor(m_iUnitSet);
  // Written from the accepted selection, not from what was typed, and after the change of tab, so
  // the boxes on tab 2 show the position the results belong to.
  txtDcPos[0]->setText(QString::fromStdString(design::patternTextWithPoint(gdSelWidth * f, "0.00")));
  txtDcPos[1]->setText(
      QString::fromStdString(design::patternTextWithPoint(gdSelTubeLength * f, "0.00")));
}

namespace {
std::string withBlank(int v) { return (v >= 0 ? " " : "") + std::to_string(v); }
}  // namespace

// Takes over changed passes, rows or flow orientation. A bad entry is refused; a change that
// carries a question needs a rerun of the case, which the user may decline; other changes just
// repeat the screening. All accepted ways end with Apply disabled.
void frmDesign::cmdDcApply_Click() {
  Hourglass hourglass;
  const auto d = design::applyDecision(cmbDcFlow->ListIndex(), txtDcBundle[0]->Text(),
                                       txtDcBundle[1]->Text(), m_iAppliedFlowIndex,
                                       m_iAppliedPasses, m_iAppliedRows, giDesMinPasses,
                                       giDesMaxPasses);
  using K = design::ApplyDecision::Kind;
  if (d.kind != K::Go) {
    platform::messageBox(d.message, gsProgramName, platform::kMbOk);
    // Any refusal that is not about the passes sends the user to the rows entry.
    TextBox* entry = txtDcBundle[d.kind == K::PassesRefused ? 0 : 1];
    entry->setFocus();
    // Starts at 1 to pass over the leading blank: for " 4" the length is 2 and the one digit is
    // selected, ready to be overtyped. An empty entry gives a length of 0, not -1.
    entry->setSelection(1, std::max(0, static_cast<int>(entry->text().size()) - 1));
    return;
  }
  // The globals take the new values before the question is asked, so the branch for "no" has to
  // put them back.
  giDesFlowOrient = d.flowOrient;
  giDesRows = d.rows;
  giDesPasses = d.passes;
  const bool rerun = !d.question.empty();
  if (rerun) {
    if (platform::messageBox(d.question, "Data Changed", platform::kMbYesNo) != platform::kIdYes) {
      cmbDcFlow->ListIndex(m_iAppliedFlowIndex);
      giDesFlowOrient = design::flowOrientOfIndex(m_iAppliedFlowIndex);
      giDesRows = m_iAppliedRows;
      txtDcBundle[1]->setText(QString::fromStdString(withBlank(m_iAppliedRows)));
      // Orientation and rows have already gone back to the applied values. The passes are asked
      // about separately: on "no" the new number stays in giDesPasses and Apply stays enabled, and
      // in both cases the handler leaves without a screening.
      if (d.passesChanged &&
          platform::messageBox("Do you wish to reset the number of Passes?",
                               "Reset number of Passes", platform::kMbYesNo) == platform::kIdYes) {
        txtDcBundle[0]->setText(QString::fromStdString(withBlank(m_iAppliedPasses)));
        giDesPasses = m_iAppliedPasses;
        cmdDcApply->setEnabled(false);
      }
      return;
    }
    // The orientation's code by its entry in the item's list.
    datamodel::ItemDataType value =
        fn_vCaseItemCodeValue(105, 6, static_cast<std::int16_t>(cmbDcFlow->ListIndex() + 1));
    std::int16_t type = 0;
    sb_PutInputValue(105, 6, 0, 0, value, type);
    // A fresh value, so that nothing of the orientation is left in it when the rows are stored.
    value = datamodel::ItemDataType();
    value.iIntVal(giDesRows);
    sb_PutInputValue(105, 2, 0, 0, value, type);
    m_iAppliedFlowIndex = static_cast<std::int16_t>(cmbDcFlow->ListIndex());
    m_iAppliedRows = giDesRows;
    // The window is hidden and its chart disabled for the length of the run, so no click can
    // select a point while the results are being replaced.
    gphDc->setEnabled(false);
    hide();
    // Set after the new inputs are stored and before the run, since this flag marks the case as
    // changed.
    gbInputChanged = true;
    if (services_.run) services_.run(1);
    show();
    gphDc->setEnabled(true);
  }
  // Needed with or without a rerun, because the screening is what carries the new passes, rows and
  // orientation into the envelope.
  model_->runScreening();
  if (giDesignStatus == 2) {
    design::setFullRange(chart);
    const auto& l = chart.m_dChartLimits;
    // The picture is drawn unzoomed: Apply is disabled while the chart is zoomed, so this point is
    // reached in the full view. The entries are not refilled as in sb_DesignGraph, since they
    // already show what was applied.
    const design::DesignChartOptions options{m_iUnitSet, false,
                                             Command2->Caption() == "No &Legend",
                                             tabDesign->Tab() == 2};
    drawChart(design::drawDesignChart(chart, l[2], l[1], l[3], l[0], options));
    design::locateEnvelopeCorners(chart);
  }
  cmdDcApply->setEnabled(false);
}

// The button's caption is the zoom state, and it changes first because sb_DesignGraph reads it to
// choose the range. The inputs are locked while zoomed, so they cannot be applied from a partial
// view.
void frmDesign::cmdDcZoom_Click() {
  const bool zoom = cmdDcZoom->Caption() == "&Zoom";
  cmdDcZoom->Caption(zoom ? "Un&zoom" : "&Zoom");
  for (QWidget* w : std::initializer_list<QWidget*>{fraDcInput, lblDcFlow, cmbDcFlow, lblDcBundle[0],
                                                    lblDcBundle[1], txtDcBundle[0], txtDcBundle[1],
                                                    cmdDcApply})
    w->setEnabled(!zoom);
  sb_DesignGraph();
  // Unzooming enables Apply, which the redraw disabled.
  if (!zoom) cmdDcApply->setEnabled(true);
}

// A change of grid needs only a redraw of the data already in the graph. Rebuilding the chart does
// not touch the grid's style, so the setting outlasts zooming and a change of legend.
void frmDesign::cmdDcGrid_Click() {
  const bool remove = cmdDcGrid->Caption() == "Remove &Grid";
  cmdDcGrid->Caption(remove ? "Show &Grid" : "Remove &Grid");
  gphDc->GridStyle(remove ? 0 : 3);
  gphDc->GridColour(7);
  gphDc->DrawMode(controls::gphDraw);
}

// The legend is part of the picture that drawDesignChart makes, so it takes a rebuild of the chart
// and not just a redraw.
void frmDesign::Command2_Click() {
  Command2->Caption(Command2->Caption() == "&Legend" ? "No &Legend" : "&Legend");
  sb_DesignGraph();
}

// ---- the alternative designs table ----

void frmDesign::sb_SS_AltDesign() {
  // The table is kept in table_ so that the heading buttons can sort it without building it again.
  // A new one is made on each visit, which drops the sorting of the last visit.
  table_ = design::altDesignTable(m_iUnitSet);
  const int n = static_cast<int>(table_.cells.size());
  const auto l = design::altDesignGridLayout(n, cmdDcSim->Top());
  spdAltDesign->MaxCols(9);
  spdAltDesign->MaxRows(n);
  // Columns as wide as their buttons (grid line included), in twips; the grid
  // takes the size of the rows that fit and scrolls through the others.
  spdAltDesign->UnitType = 2;
  spdAltDesign->ColWidth(0, l.firstColumn);
  for (int c = 1; c <= 9; ++c) spdAltDesign->ColWidth(c, l.column);
  spdAltDesign->RowHeight(0, l.headerRow);
  // The heading buttons above the grid are the table's heading row: the
  // grid's own headings would show it a second time.
  spdAltDesign->DisplayColHeaders(false);
  for (int r = 1; r <= n; ++r) spdAltDesign->RowHeight(r, l.row);
  spdAltDesign->VisibleCols(9);
  spdAltDesign->VisibleRows(l.visibleRows);
  spdAltDesign->AutoSize(true);
  // The rows stand where they stood below the grid's own heading row; the
  // heading buttons reach down to them, high enough for their wrapped
  // captions.
  spdAltDesign->move(controls::Screen::toPixelsX(l.left),
                     controls::Screen::toPixelsY(l.top + l.headerRow));
  // Read after AutoSize and the move, when the grid has its final place. In Qt a rectangle's
  // bottom is its last pixel row, so a grid at 100 with a height of 200 has bottom 299, and + 1
  // gives 300, the first row below it.
  moveTo(Label2, design::altDesignLabel2(
                     controls::Screen::toTwipsY(spdAltDesign->geometry().bottom() + 1)));
  for (std::size_t c = 0; c < cmdDesTable.size(); ++c) {
    moveTo(cmdDesTable[c], l.cmdDesTable[c]);
    // moveTo has just set the plain height, so the heading row is added once, however many times
    // the tab is opened.
    cmdDesTable[c]->Height(cmdDesTable[c]->Height() + l.headerRow);
    cmdDesTable[c]->Caption(table_.titles[c]);
    cmdDesTable[c]->show();
    spdAltDesign->SetText(static_cast<int>(c), 0, table_.titles[c]);
  }
  if (n > 0) {
    // Column and row -1 address the whole sheet, so the cell type and centring apply to all cells
    // at once. With no designs there are no cells to format.
    spdAltDesign->Col = -1;
    spdAltDesign->Row = -1;
    spdAltDesign->CellType(controls::CellTypeStaticText);
    spdAltDesign->TypeHAlign(controls::TypeHAlignCenter);
  }
  // Fills the grid in the order the table came in; -1 skips the sort.
  cmdDesTable_Click(-1);
  spdAltDesign->show();
}

// Sorts table_ by the clicked column, then writes all cells again. Row r of the table goes to grid
// row r + 1, because row 0 holds the titles.
void frmDesign::cmdDesTable_Click(int Index) {
  if (Index >= 0) design::sortAltDesignTable(table_, Index);
  for (std::size_t r = 0; r < table_.cells.size(); ++r)
    for (std::size_t c = 0; c < cmdDesTable.size(); ++c)
      spdAltDesign->SetText(static_cast<int>(c), static_cast<int>(r) + 1, table_.cells[r][c]);
}

// ---- simulating and printing ----

void frmDesign::cmdDcSim_Click() {
  // The conversion unloads the window: nothing of it is touched after.
  model_->sb_SimulateDesign(1);
}

// Simulates the design on the active row, or design 1 when no row is active.
void frmDesign::Command3_Click() {
  const int row = spdAltDesign->ActiveRow();
  std::int16_t design = 1;
  if (row > 0) {
    // The number is read from column 0 and not taken from the row's position, because sorting
    // moves the rows: if row 2 shows 5, design 5 is simulated. It is limited before the conversion
    // to 16 bits.
    const double number = design::numberWithPoint(spdAltDesign->GetText(0, row));
    design = static_cast<std::int16_t>(std::clamp(std::nearbyint(number), 0.0, 32767.0));
  }
  model_->sb_SimulateDesign(design);
}

// Prints the window as it stands on the screen, so callers first hide the buttons that should not
// appear on paper. The result tells whether it was printed.
bool frmDesign::printWindow(const std::string& name) {
  return controls::PrintForm(*this, controls::Printer::current(), name, gsCaseFolder);
}

namespace {
void reportFailedPrint() {
  platform::messageBox("The window could not be printed.", gsProgramName,
                       platform::kMbOk | platform::kMbIconExclamation);
}
}  // namespace

void frmDesign::cmdDesOutPrint_Click() {
  for (QWidget* w : std::initializer_list<QWidget*>{cmdDcSim, cmdDesOutHelp, cmdDesOutPrint})
    w->hide();
  // The result is kept until the window is restored, so a failed print is reported over a complete
  // window and its buttons come back either way.
  const bool printed = printWindow(caseDocumentName("selected design"));
  // Lays the tab out again and refills it, as a selection of the tab would. The handler reads the
  // current tab itself, so the 2 has no effect.
  tabDesign_Click(2);
  fraDesDataOut->show();
  for (std::size_t r = 0; r < 12; ++r)
    for (QWidget* w : std::initializer_list<QWidget*>{lblDesDataOut[r], txtDesDataOut[r],
                                                      lblDesOutUnits[r]})
      w->show();
  for (QWidget* w : std::initializer_list<QWidget*>{cmdDcSim, cmdDesOutHelp, cmdDesOutPrint})
    w->show();
  if (!printed) reportFailedPrint();
}

void frmDesign::Command4_Click() {
  Command3->hide();
  Command4->hide();
  const bool printed = printWindow(caseDocumentName("possible designs"));
  // Rebuilds the tab and its table, so after printing the rows stand in their unsorted order
  // again.
  tabDesign_Click(3);
  Command3->show();
  Command4->show();
  if (!printed) reportFailedPrint();
}

}  // namespace keld::app::designforms
