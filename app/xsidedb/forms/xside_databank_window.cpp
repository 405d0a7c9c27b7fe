/*
 * Keeps at most one databank window at a time and fills its list and entry block from the results
 * of the databank logic. Showing it records the asking fin and the tabbed form first, because
 * loading the window uses both for its place and its preselected line. Each pick in the list has
 * the logic fill a shared entry block, which is then copied to the widgets. OK hands the list
 * index to the logic and, when nothing is refused, closes the window and refreshes the open forms;
 * Cancel only closes. The opener must be installed before the rest of the program can reach the
 * window through the seam.
 */
#include "app/xsidedb/forms/xside_databank_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>

#include <algorithm>

#include "app/controls/screen.h"
#include "app/inputforms/forms/frm_tab.h"
#include "app/inputforms/forms/uc_input.h"
#include "app/results/results_texts.h"
#include "app/util/forms/child_windows.h"
#include "app/util/program_state.h"
#include "app/xsidedb/xside_databank_seam.h"
#include "platform/ui.h"

namespace keld::app::xsidedb {

namespace {

// Returned by reference so that callers can set or clear it. The QPointer turns null by itself
// when the window is destroyed, so a deleted window is never handed out.
QPointer<frmXsideDB>& instance() {
  static QPointer<frmXsideDB> window;
  return window;
}

// The design size of the window, used when no tabbed form gives its place.
constexpr int kDesignWidth = 9600, kDesignHeight = 5800;

// Changes a copy of the widget's own font, so family and size stay as they were.
template <class W> void setBold(W* w, bool bold) {
  QFont f = w->font();
  f.setBold(bold);
  w->setFont(f);
}

// The entry block's elements as the layout sets and reads them.
class WidgetReporter : public LayoutReporter {
 public:
  explicit WidgetReporter(frmXsideDB& w) : w_(w) {}
  // The cast drops the fraction (350.7 becomes 350), and the getters below read the widget back,
  // so later layout steps build on the whole number.
  void setHeight(Array a, int i, float v) override { with(a, i, [&](auto* e) { e->Height(static_cast<int>(v)); }); }
  void setWidth(Array a, int i, float v) override { with(a, i, [&](auto* e) { e->Width(static_cast<int>(v)); }); }
  void setTop(Array a, int i, float v) override { with(a, i, [&](auto* e) { e->Top(static_cast<int>(v)); }); }
  void setLeft(Array a, int i, float v) override { with(a, i, [&](auto* e) { e->Left(static_cast<int>(v)); }); }
  float height(Array a, int i) const override { return read(a, i, [](auto* e) { return e->Height(); }); }
  float width(Array a, int i) const override { return read(a, i, [](auto* e) { return e->Width(); }); }
  float top(Array a, int i) const override { return read(a, i, [](auto* e) { return e->Top(); }); }
  float left(Array a, int i) const override { return read(a, i, [](auto* e) { return e->Left(); }); }
  void setCaption(int i, const std::string& text, bool bold) override {
    controls::Label* l = w_.Label3[static_cast<std::size_t>(i)];
    setBold(l, bold);
    l->Caption(text);
  }
  void setRightAligned(int i, bool right) override {
    // setAlignment replaces all the flags at once, so the vertical centring has to be given again
    // with each side.
    w_.Text1[static_cast<std::size_t>(i)]->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) |
                                                         Qt::AlignVCenter);
  }
  // Can only show an element; hiding is left to Combo1_Click.
  void setShown(Array a, int i) override { with(a, i, [](auto* e) { e->Visible(true); }); }

 private:
  // Takes a generic callable because the three arrays hold different widget types. An Array value
  // other than Caption or Field goes to Label4, and at() throws when i lies outside the vector.
  template <class F> void with(Array a, int i, F f) {
    const auto k = static_cast<std::size_t>(i);
    if (a == Array::Caption)
      f(w_.Label3.at(k));
    else if (a == Array::Field)
      f(w_.Text1.at(k));
    else
      f(w_.Label4.at(k));
  }
  template <class F> float read(Array a, int i, F f) const {
    const auto k = static_cast<std::size_t>(i);
    if (a == Array::Caption) return static_cast<float>(f(w_.Label3.at(k)));
    if (a == Array::Field) return static_cast<float>(f(w_.Text1.at(k)));
    return static_cast<float>(f(w_.Label4.at(k)));
  }
  frmXsideDB& w_;
};

// The tabbed form n when it is open.
tabforms::frmTab* openTabForm(std::int16_t n) {
  // A negative number means no form, as with the default -1 of fromForm.
  if (n < 0) return nullptr;
  return dynamic_cast<tabforms::frmTab*>(forms::existingTabForm(n));
}

// Qt reports screen places in pixels while the form's places and sizes are in twips: at 15 twips
// per pixel, 100 pixels become 1500.
int twipsX(int pixels) { return pixels * controls::Screen::TwipsPerPixelX(); }
int twipsY(int pixels) { return pixels * controls::Screen::TwipsPerPixelY(); }

}  // namespace

// Makes just element 0 of each array; Form_Load adds the others.
frmXsideDB::frmXsideDB(QWidget* parent) : controls::Form(parent) {
  setObjectName("frmXsideDB");
  Caption("X-side Performance Databank");
  Label1 = new controls::Label(this);
  Label1->setObjectName("Label1");
  Label1->Caption("The following list shows the data available in the databank.");
  Label2 = new controls::Label(this);
  Label2->setObjectName("Label2");
  Label2->Caption("Please select an item from the list and then click OK.");
  Combo1 = new controls::ComboBox(this);
  Combo1->setObjectName("Combo1");
  Combo1->setEditable(false);
  Combo1->setPlaceholderText("No data available");
  Label3.push_back(new controls::Label(this));
  Text1.push_back(new controls::TextBox(this));
  setBold(Text1[0], true);
  Label4.push_back(new controls::Label(this));
  Command1 = new controls::CommandButton(this);
  Command1->setObjectName("Command1");
  Command1->Caption("OK");
  Command2 = new controls::CommandButton(this);
  Command2->setObjectName("Command2");
  Command2->Caption("Cancel");
  // activated is emitted for a choice by the user, not for an index set in code, which is why
  // Form_Load calls Combo1_Click itself after setting the line.
  QObject::connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this](int) { Combo1_Click(); });
  QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  QObject::connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

frmXsideDB::~frmXsideDB() = default;

void frmXsideDB::place() {
  // 2. Over the tabbed form it was shown from: the screen places of that
  // form's edit boxes 1 and 2 of panel 1, the size of its tab control.
  tabforms::frmTab* form = openTabForm(fromForm);
  // Panel 1 is the second one, hence a count above 1. A non-null panel also proves that form is
  // non-null, which the next test relies on.
  tabforms::UCInput* panel = form && form->UCInput1Count() > 1 ? form->UCInput1(1) : nullptr;
  QRect r;
  if (panel && panel->UC_txt_Edit_Count() > 2 && form->SSTab1) {
    FormGeometry g;
    g.edit1Left = static_cast<float>(twipsX(panel->UC_txt_Edit(1)->mapToGlobal(QPoint(0, 0)).x()));
    g.edit2Top = static_cast<float>(twipsY(panel->UC_txt_Edit(2)->mapToGlobal(QPoint(0, 0)).y()));
    g.tabWidth = static_cast<float>(form->SSTab1->Width());
    g.tabHeight = static_cast<float>(form->SSTab1->Height());
    const Rect p = windowPlace(g);
    r = QRect(static_cast<int>(p.left), static_cast<int>(p.top), static_cast<int>(p.width),
              static_cast<int>(p.height));
  } else {
    // No tabbed form open: the design size, centred on the main window.
    QRect centre = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                    : QRect(0, 0, 1024, 768);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMainWindow*>(w) && w->isVisible()) centre = w->frameGeometry();
    // Centre minus half the size: at 15 twips per pixel a centre at pixel 960 gives 14400 - 4800 =
    // 9600 for the left edge.
    r = QRect(twipsX(centre.center().x()) - kDesignWidth / 2,
              twipsY(centre.center().y()) - kDesignHeight / 2, kDesignWidth, kDesignHeight);
  }
  // Kept on the available screen.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect a = s->availableGeometry();
    // QRect::right() is the last pixel inside, so 1 is added to get the edge: a screen 1920 wide
    // from 0 has right() 1919 and ends at 1920.
    const int right = twipsX(a.right() + 1), bottom = twipsY(a.bottom() + 1);
    // The left limit is applied last, so a window wider than the screen keeps its left edge
    // visible and runs over on the right; the next line does the same for the top.
    r.moveLeft(std::max(twipsX(a.left()), std::min(r.left(), right - r.width())));
    r.moveTop(std::max(twipsY(a.top()), std::min(r.top(), bottom - r.height())));
  }
  Move(r.left(), r.top(), r.width(), r.height());
}

// Appends to the element arrays, so it must run once per window. The order matters: elements exist
// before the layout, and the layout is done before the entries and buttons.
void frmXsideDB::Form_Load() {
  // 1. The names and unit labels the entry view uses.
  sb_BuildResultsTexts();
  place();
  // 3. The two lines and the list.
  Label1->Height(200), Label1->Width(4200), Label1->Top(100), Label1->Left(100);
  // Each place derives from the control above it: Label2 is asked to go to 100 + 200 + 200 = 500
  // and Combo1 to 500 + 200 + 200 = 900.
  Label2->Height(Label1->Height()), Label2->Width(Label1->Width());
  Label2->Top(Label1->Top() + Label1->Height() + 200), Label2->Left(Label1->Left());
  Combo1->Width(1700);
  Combo1->Top(Label2->Top() + Label2->Height() + 200);
  Combo1->Left(Label2->Left());
  // 4. The elements, hidden, in ascending order.
  for (int k = 1; k <= 19; ++k) Label3.push_back(new controls::Label(this)), Label3.back()->Visible(false);
  // With element 0 from the constructor, the arrays end at 20 captions, 18 fields and 11 units.
  for (int k = 1; k <= 17; ++k) Text1.push_back(new controls::TextBox(this)), Text1.back()->Visible(false);
  for (int k = 1; k <= 10; ++k) Label4.push_back(new controls::Label(this)), Label4.back()->Visible(false);
  for (std::size_t k = 0; k < Label3.size(); ++k) Label3[k]->setObjectName(QString("Label3_%1").arg(k));
  for (std::size_t k = 0; k < Text1.size(); ++k) Text1[k]->setObjectName(QString("Text1_%1").arg(k));
  for (std::size_t k = 0; k < Label4.size(); ++k) Label4[k]->setObjectName(QString("Label4_%1").arg(k));
  // 5. The block.
  WidgetReporter reporter(*this);
  setLabels(reporter, static_cast<float>(Combo1->Left()), static_cast<float>(Combo1->Top()),
            static_cast<float>(Combo1->Width()));
  // Starting state for showEntry: default captions and everything shown. It reaches the widgets
  // through Combo1_Click, so with no entries they stay as setLabels left them.
  for (std::size_t k = 0; k < block_.caption.size(); ++k) {
    block_.caption[k] = kCaptionTexts[k];
    block_.captionShown[k] = true;
  }
  block_.fieldShown.fill(true);
  block_.unitShown.fill(true);
  // 6 to 8. The file through the engine's reader.
  const LoadResult r = loadEntries(gsProgramFolder);
  for (const std::string& box : r.boxes)
    platform::messageBox(box, "X-side Performance Databank", platform::kMbOk | platform::kMbIconExclamation);
  entries = r.count;
  Combo1->clear();
  // Every entry gets a line, even one whose name is all blanks, because the list index is used as
  // the entry number. Only outer blanks go: "GFIN-PTS  " is listed as "GFIN-PTS", while "FIN 2"
  // keeps its inner one.
  for (int n = 0; n < entries; ++n) {
    const std::string& id = gsXsdbEntryName[static_cast<std::size_t>(n)];
    const std::size_t b = id.find_first_not_of(' ');
    Combo1->AddItem(b == std::string::npos ? "" : id.substr(b, id.find_last_not_of(' ') - b + 1));
  }
  // 9 and 10. Line 0 shown, then the case's own choice.
  if (entries > 0) {
    Combo1->ListIndex(0);
    Combo1_Click();
    // Uses source, which therefore has to be set before the window loads.
    const int line = preselectedLine(source, entries);
    Combo1->ListIndex(line);
    Combo1_Click();
  }
  // 11. The buttons below caption 18.
  const std::array<Rect, 2> buttons =
      buttonPlaces(static_cast<float>(Label3[18]->Top()), static_cast<float>(Label3[18]->Height()),
                   static_cast<float>(Width()));
  // Place 1 belongs to Cancel and place 0 to OK; only left and top are taken from them, the size
  // is fixed here.
  Command2->Move(static_cast<int>(buttons[1].left), static_cast<int>(buttons[1].top), 1200, 350);
  Command1->Move(static_cast<int>(buttons[0].left), static_cast<int>(buttons[0].top), 1200, 350);
  Command1->Visible(true);
  Command2->Visible(true);
  // 12. No entries: the no-data texts, no list, and OK off.
  Combo1->Visible(entries > 0);
  Command1->Enabled(entries > 0);
  if (entries == 0) {
    Label1->Caption(kNoDataLine1);
    Label2->Caption(kNoDataLine2);
    // Cancel is the one thing to do.
    Command2->setFocus();
  } else {
    Combo1->setFocus();
  }
}

void frmXsideDB::Form_Unload(int&) {}

void frmXsideDB::Combo1_Click() {
  const int i = Combo1->ListIndex();
  // An index below 0 means no line is selected; the block keeps what it showed.
  if (i < 0) return;
  showEntry(block_, i, caseUnitSet());
  // Bounded by both sizes, so widget array and block may differ in length without an access past
  // either end.
  for (std::size_t k = 0; k < Label3.size() && k < block_.caption.size(); ++k) {
    Label3[k]->Caption(block_.caption[k]);
    Label3[k]->Visible(block_.captionShown[k]);
  }
  for (std::size_t k = 0; k < Text1.size() && k < block_.field.size(); ++k) {
    Text1[k]->Text(block_.field[k]);
    Text1[k]->Visible(block_.fieldShown[k]);
  }
  for (std::size_t k = 0; k < Label4.size() && k < block_.unit.size(); ++k) {
    Label4[k]->Caption(block_.unit[k]);
    Label4[k]->Visible(block_.unitShown[k]);
  }
}

void frmXsideDB::Command1_Click() {
  const ChooseResult r = chooseEntry(source, Combo1->ListIndex(), entries);
  // A refusal leaves the window open for another pick, for example when an identity holds a blank
  // inside.
  if (!r.box.empty()) {
    platform::messageBox(r.box, "X-side Performance Databank", platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  // Copied while the window is still in use, so the steps after closing need none of its members.
  const std::int16_t form = fromForm;
  // Cleared before closing because deleteLater only deletes once control is back in the event
  // loop; until then a new request would find the old window and reuse it.
  instance() = nullptr;
  Unload();
  deleteLater();
  if (!r.written) return;
  // The open forms show the new values; the form it came from its tab 1.
  forms::sb_ManageTabForms("refresh");
  if (form >= 0) {
    if (auto* f = dynamic_cast<tabforms::frmTab*>(forms::gfrmTabs(form))) {
      // Shown first: a form that is not loaded any more loads on its first
      // tab, and tab 1 is chosen after.
      f->Show();
      if (f->SSTab1 && f->SSTab1->Tabs() > 1) f->SSTab1->Tab(1);
    }
  }
}

// Closes in the same order as OK but never calls chooseEntry, so no choice is written.
void frmXsideDB::Command2_Click() {
  instance() = nullptr;
  Unload();
  deleteLater();
}

frmXsideDB* xsideDatabankWindow() { return instance().data(); }

void showXsideDatabankWindow() {
  QPointer<frmXsideDB>& w = instance();
  const bool made = !w;
  if (made) w = new frmXsideDB(nullptr);
  // Set before Show, since loading reads both. For a window already open they decide which fin a
  // later OK writes to and which form it returns to.
  w->source = giXsdbSource;
  w->fromForm = giCurrentTabForm;
  w->Show();
  // Showing a window that is already visible does not bring it to the front.
  if (!made) {
    w->raise();
    w->activateWindow();
  }
}

void installXsideDatabankWindow() { setXsideDatabankOpener([] { showXsideDatabankWindow(); }); }

void uninstallXsideDatabankWindow() {
  // The opener goes first, so no request through the seam can make a new window after this one is
  // deleted. The deletion is immediate, so this must not be called from one of the window's own
  // handlers.
  setXsideDatabankOpener({});
  if (frmXsideDB* w = instance().data()) delete w;
}

}  // namespace keld::app::xsidedb
