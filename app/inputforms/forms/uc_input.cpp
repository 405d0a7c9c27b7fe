/*
 * Builds a scrolling page of input controls and passes on what happens in them. The constructor
 * makes a hidden element 0 for each control array and one grid, then wires their signals to
 * container signals, which carry the element number for array controls. LoadElement adds further
 * elements; the accessors fetch them or throw out_of_range. Focus signals of text boxes and lists
 * depend on a property that an event filter writes on the control and the relay reads before it
 * emits. fitPage sizes the page to the shown children, so it has to run again after elements are
 * placed or shown.
 */
#include "app/inputforms/forms/uc_input.h"

#include <QEvent>
#include <QFocusEvent>
#include <stdexcept>

#include "app/controls/screen.h"

namespace keld::app::tabforms {

using controls::CheckBox;
using controls::ComboBox;
using controls::Frame;
using controls::Label;
using controls::Spreadsheet;
using controls::TextBox;

namespace {

// A template element 0 at its design place, hidden.
template <class T>
T* makeTemplate(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* t = new T(parent);
  t->setObjectName(name);
  t->Move(left, top, width, height);
  t->setVisible(false);
  return t;
}

Label* labelTemplate(QWidget* parent, const char* name, const char* caption, int left, int top,
                     int width, int height) {
  auto* l = makeTemplate<Label>(parent, name, left, top, width, height);
  l->Caption(caption);
  return l;
}

// Focus changes that come with a window's activation, a popup or a menu are
// not the user's moves between the controls of the program's windows.
bool isWindowFocusReason(Qt::FocusReason reason) {
  // Tab keys, mouse clicks and setFocus calls carry other reasons and give false, so those moves
  // are relayed. Coming back to the window from another program gives the activation reason and is
  // not.
  return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
         reason == Qt::MenuBarFocusReason;
}

// Marks a child's focus event that comes with a window's activation or a
// popup, so that the container relays no GotFocus or LostFocus for it.
class FocusReasonFilter : public QObject {
 public:
  using QObject::QObject;
  // A filter runs before the control handles the event, so the property is up to date when the
  // control raises GotFocus or LostFocus. Returning false lets the event go on to the control.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
      watched->setProperty("keldWindowFocus",
                           isWindowFocusReason(static_cast<QFocusEvent*>(event)->reason()));
    return false;
  }
};

// A control that has had no focus event yet lacks the property; the invalid variant converts to
// false and the signal is relayed.
bool windowFocus(QObject* child) { return child->property("keldWindowFocus").toBool(); }

}  // namespace

// Members are initialised in the order the class declares them: page_ has to come before the
// arrays and the grid that take it as parent, and frames_ before framed_, whose template lies
// inside frame 0.
UCInput::UCInput(QWidget* parent)
    : controls::Control<QScrollArea>(parent),
      page_(new QWidget),
      labels_(labelTemplate(page_, "Lab_Label", "This is a caption for the testing of labels", 0,
                            480, 1470, 405)),
      texts_(makeTemplate<TextBox>(page_, "Txt_Edit", 0, 1560, 1095, 330)),
      checks_(makeTemplate<CheckBox>(page_, "Cbx_Check", 0, 2160, 2175, 255)),
      combos_(makeTemplate<ComboBox>(page_, "Cmb_Enum", 0, 1080, 2175, 315)),
      units_(labelTemplate(page_, "Lab_Unit", "Lab_Unit0", 0, 0, 990, 255)),
      frames_(makeTemplate<Frame>(page_, "fra_Frame", 2760, 2220, 3675, 1395)),
      framed_(labelTemplate(frames_(0), "Lab_Framed", "Lab_Framed", 120, 300, 1215, 255)),
      spread_(new Spreadsheet(page_)) {
  setObjectName("UCInput");
  setFrameShape(QFrame::NoFrame);
  setWidget(page_);
  // The page keeps the size fitPage gives it; a resizable widget would be resized by the scroll
  // area itself.
  setWidgetResizable(false);
  texts_(0)->Text("Txt_Edit");
  frames_(0)->Caption("fra_Frame");
  framed_(0)->setVisible(true);  // shown inside its hidden frame
  combos_(0)->setEditable(false);  // a choice from the list only
  spread_->setObjectName("Spread1");
  // setGeometry takes pixels, so the design measures are converted here, while the templates hand
  // theirs to Move unconverted.
  spread_->setGeometry(controls::Screen::toPixelsX(3000), controls::Screen::toPixelsY(480),
                       controls::Screen::toPixelsX(2295), controls::Screen::toPixelsY(1335));

  // The container owns the filter as its child. Check boxes need none, because no focus signal of
  // theirs is relayed.
  focusFilter_ = new FocusReasonFilter(this);
  texts_(0)->installEventFilter(focusFilter_);
  combos_(0)->installEventFilter(focusFilter_);
  texts_.Connect(&TextBox::Change, [this](int i) { emit UCtxtEditChange(i); });
  texts_.Connect(&TextBox::GotFocus, [this](int i) {
    if (!windowFocus(texts_(i))) emit UCtxtEditGotFocus(i);
  });
  texts_.Connect(&TextBox::KeyDown,
                 [this](int i, int& k, int& s) { emit UCtxtEditKeyDown(i, k, s); });
  texts_.Connect(&TextBox::KeyPress, [this](int i, int& a) { emit UCtxtEditKeyPress(i, a); });
  texts_.Connect(&TextBox::LostFocus, [this](int i) {
    if (!windowFocus(texts_(i))) emit UCtxtEditLostFocus(i);
  });
  checks_.Connect(&CheckBox::Click, [this](int i) { emit UCcbxCheckClick(i); });
  checks_.Connect(&CheckBox::KeyDown,
                  [this](int i, int& k, int& s) { emit UCcbxCheckKeyDown(i, k, s); });
  combos_.Connect(&ComboBox::Click, [this](int i) { emit UCcmbEnumClick(i); });
  combos_.Connect(&ComboBox::GotFocus, [this](int i) {
    if (!windowFocus(combos_(i))) emit UCcmbEnumGotFocus(i);
  });
  combos_.Connect(&ComboBox::KeyDown,
                  [this](int i, int& k, int& s) { emit UCcmbEnumKeyDown(i, k, s); });
  connect(spread_, &Spreadsheet::Change, this, &UCInput::UCSpread1Change);
  connect(spread_, &Spreadsheet::Click, this, &UCInput::UCSpread1Click);
  connect(spread_, &Spreadsheet::GotFocus, this, &UCInput::UCSpread1GotFocus);
  connect(spread_, &Spreadsheet::KeyDown, this, &UCInput::UCSpread1KeyDown);
  connect(spread_, &Spreadsheet::KeyPress, this, &UCInput::UCSpread1KeyPress);
  connect(spread_, &Spreadsheet::LeaveCell, this, &UCInput::UCSpread1LeaveCell);
  connect(spread_, &Spreadsheet::MouseDown, this, &UCInput::UCSpread1MouseDown);
  connect(spread_, &Spreadsheet::MouseUp, this, &UCInput::UCSpread1MouseUp);
  fitPage();
}

UCInput::~UCInput() {
  // The children outlive the arrays that name them while the container's
  // widget goes: they relay nothing more.
  for (QObject* child : page_->findChildren<QObject*>()) child->disconnect();
}

// Repeats the array's exception with the array's name and the number in the message; the type
// stays out_of_range, so callers can catch it as before.
template <class T> T* UCInput::element(const controls::ControlArray<T>& a, std::int16_t i) {
  try {
    return a(i);
  } catch (const std::out_of_range&) {
    throw std::out_of_range("control array " + a.Name() + ": element " + std::to_string(i) +
                            " does not exist");
  }
}

Label* UCInput::UC_lab_Label(std::int16_t i) const { return element(labels_, i); }
TextBox* UCInput::UC_txt_Edit(std::int16_t i) const { return element(texts_, i); }
CheckBox* UCInput::UC_cbx_Check(std::int16_t i) const { return element(checks_, i); }
ComboBox* UCInput::UC_cmb_Enum(std::int16_t i) const { return element(combos_, i); }
Label* UCInput::UC_lab_Unit(std::int16_t i) const { return element(units_, i); }
Frame* UCInput::UC_fra_Frame(std::int16_t i) const { return element(frames_, i); }
Label* UCInput::UC_lab_Framed(std::int16_t i) const { return element(framed_, i); }

void UCInput::UCRefresh() {
  page_->update();
  update();
}

QWidget* UCInput::UCControl(int index) const {
  const auto children = page_->findChildren<QWidget*>();
  if (index < 0 || index >= children.size())
    throw std::out_of_range("the container holds no control " + std::to_string(index));
  return children[index];
}

QWidget* UCInput::UCControl(const std::string& name) const {
  auto* w = page_->findChild<QWidget*>(QString::fromStdString(name));
  if (!w) throw std::out_of_range("the container holds no control \"" + name + "\"");
  return w;
}

// The 1 at the end is the grid, which belongs to no array.
std::int16_t UCInput::UCControlCount() const {
  return static_cast<std::int16_t>(labels_.Count() + texts_.Count() + checks_.Count() +
                                   combos_.Count() + units_.Count() + frames_.Count() +
                                   framed_.Count() + 1);
}

QWidget* UCInput::LoadElement(Kind kind, std::int16_t i) {
  // The failed lookup is the test for a missing element. One that is already there is returned
  // with its caption or text untouched; only a new one reaches the clearing below.
  auto load = [i](auto& array) -> QWidget* {
    try {
      return array(i);
    } catch (const std::out_of_range&) {
      // not loaded yet
    }
    auto* e = array.Load(i);
    // The members a control type has decide at compile time which call exists, so one lambda
    // serves every kind.
    if constexpr (requires { e->Caption(std::string()); }) e->Caption("");
    if constexpr (requires { e->Text(std::string()); }) e->Text("");
    return e;
  };
  switch (kind) {
  case Kind::Label: return load(labels_);
  case Kind::Text: {
    auto* t = static_cast<TextBox*>(load(texts_));
    // A filter watches only the objects it is installed on; without this, a window's activation
    // would count as the user entering the box. Repeating it for a box that was already loaded is
    // harmless, as Qt keeps a single entry per filter.
    t->installEventFilter(focusFilter_);
    return t;
  }
  case Kind::Check: return load(checks_);
  case Kind::Combo: {
    auto* c = static_cast<ComboBox*>(load(combos_));
    c->setEditable(false);
    c->installEventFilter(focusFilter_);
    return c;
  }
  case Kind::Unit: return load(units_);
  }
  return nullptr;
}

// The union starts from the viewport, so the page is never smaller than the visible area, and an
// empty container does not scroll. Only direct children count, since geometry() is relative to the
// parent.
void UCInput::fitPage() {
  QRect bounds(0, 0, viewport()->width(), viewport()->height());
  // isHidden is false for a child that merely waits for its window to be shown; isVisible would
  // leave out every child until then.
  for (QWidget* child : page_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isHidden()) bounds = bounds.united(child->geometry());
  // QRect::right() is left + width - 1: a child at x 300 with width 200 has right 499 and needs a
  // page 500 wide.
  page_->resize(bounds.right() + 1, bounds.bottom() + 1);
}

void UCInput::resizeEvent(QResizeEvent* event) {
  controls::Control<QScrollArea>::resizeEvent(event);
  fitPage();
}

}  // namespace keld::app::tabforms
