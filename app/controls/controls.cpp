/*
 * Gives Qt's widgets their control properties and events: constructors and mouse handlers turn Qt
 * signals into Click, Change and DblClick, and property methods convert values and indexes.
 * Several events hang on Qt's state-change signals, so a change made by the program raises them as
 * one by the user does. Labels and buttons also fit their captions: a new text, size or font leads
 * to fitCaption, which wraps and then steps down from the form's font in ownFont_. There shrunk_
 * marks a reduced font, and fitting_ keeps the events that fitting causes from starting it again.
 */
#include "app/controls/controls.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTextDocument>
#include <QShortcut>
#include <algorithm>
#include <stdexcept>

namespace keld::app::controls {

// The widget is left out of the list and then inserted, so moving C to 0 in A, B, C gives C, A, B,
// renumbered 0 to 2. Places outside the range are clamped: 9 means last, a negative one first.
// Without a parent the widget simply gets 0.
void placeInTabOrder(QWidget* widget, int tabIndex) {
  QWidget* parent = widget->parentWidget();
  std::vector<QWidget*> order;
  if (parent) {
    for (QObject* child : parent->children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (w && w != widget && w->property(kTabIndexProperty).isValid()) order.push_back(w);
    }
    // Stable, so siblings with equal numbers keep their order as children of the parent.
    std::stable_sort(order.begin(), order.end(), [](QWidget* a, QWidget* b) {
      return a->property(kTabIndexProperty).toInt() < b->property(kTabIndexProperty).toInt();
    });
  }
  const auto at = static_cast<std::size_t>(std::clamp(tabIndex, 0, static_cast<int>(order.size())));
  order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), widget);
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i]->setProperty(kTabIndexProperty, static_cast<int>(i));
    if (i > 0) QWidget::setTabOrder(order[i - 1], order[i]);
  }
}

int helpContextOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    // A widget without the property reads as 0, so an unset context and one set to 0 both pass the
    // search on to the parent.
    const int id = w->property(kHelpContextProperty).toInt();
    if (id != 0) return id;
  }
  return 0;
}

TextBox::TextBox(QWidget* parent) : Control<QLineEdit>(parent) {
  connect(this, &QLineEdit::textChanged, this, [this] { emit Change(); });
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
  Control<QLineEdit>::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit Click();
}

// Qt's selectionStart() is -1 without a selection, hence the cursor position then.
int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TextBox::SelStart(int start) {
  deselect();
  setCursorPosition(start);
}

// Selects from the current SelStart, so SelStart is set first, as setting it drops the selection:
// on "abcdef", SelStart(2) and then SelLength(3) select "cde".
void TextBox::SelLength(int length) {
  int start = SelStart();
  setSelection(start, length);
}

CheckBox::CheckBox(const QString& text, QWidget* parent) : Control<QCheckBox>(text, parent) {
  connect(this, &QCheckBox::stateChanged, this, [this] { emit Click(); });
}

int CheckBox::Value() const {
  switch (checkState()) {
  case Qt::Checked: return 1;
  case Qt::PartiallyChecked: return 2;
  default: return 0;
  }
}

// Values other than 1 and 2 clear the box. Tristate stays on once 2 was set, so later clicks by
// the user can reach the third state too.
void CheckBox::Value(int value) {
  if (value == 2) setTristate(true);
  setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

ComboBox::ComboBox(QWidget* parent) : Control<QComboBox>(parent) {
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The index is -1 when no entry is current, which is not a Click. The first entry added to an
    // empty box becomes current in Qt and does raise one.
    if (index >= 0) emit Click();
  });
  connect(this, &QComboBox::editTextChanged, this, [this] { emit Change(); });
}

void ComboBox::AddItem(const std::string& text, int index) {
  if (index < 0 || index >= count())
    addItem(QString::fromStdString(text));
  else
    insertItem(index, QString::fromStdString(text));
}

namespace {

// The room the closed box gives its text, pixels.
int entryRoom(const QComboBox& combo) {
  QStyleOptionComboBox option;
  // initFrom fills in only what all widgets share; the style needs the two combo box settings
  // below to work out the text field.
  option.initFrom(&combo);
  option.editable = combo.isEditable();
  option.frame = combo.hasFrame();
  // The style draws the text a pixel in from each side of the field.
  return combo.style()
             ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo)
             .width() -
         2;
}

int widestEntry(const QComboBox& combo, const QFont& font) {
  const QFontMetrics fm(font);
  int widest = 0;
  for (int i = 0; i < combo.count(); ++i)
    widest = std::max(widest, fm.horizontalAdvance(combo.itemText(i)));
  return widest;
}

}  // namespace

void ComboBox::FitEntries(int maxWidth) {
  const int need = widestEntry(*this, font()) - entryRoom(*this);
  if (need <= 0) return;
  // need is in pixels, the widths are in twips. At 15 twips a pixel, a box of 1500 with maxWidth
  // 2000 becomes 1800 when 20 pixels are lacking, and 2000 when 60 are. A maxWidth below the
  // present width never narrows the box.
  Width(std::min(std::max(Width(), maxWidth), Width() + Screen::toTwipsX(need)));
  // The box keeps the form's font: an entry still too wide shows whole in
  // the drop-down list, which sb_SetComboDropWidth widens to it.
}

void ComboBox::RemoveItem(int index) {
  if (index < 0 || index >= count())
    throw std::out_of_range("list index " + std::to_string(index) + " outside the list");
  removeItem(index);
}

void ComboBox::ListIndex(int index) {
  // -1 is allowed and leaves no entry current.
  if (index < -1 || index >= count())
    throw std::out_of_range("list index " + std::to_string(index) + " outside the list");
  setCurrentIndex(index);
}

std::string ComboBox::List(int index) const {
  if (index < 0 || index >= count()) return "";
  return itemText(index).toStdString();
}

long ComboBox::ItemData(int index) const {
  if (index < 0 || index >= count())
    throw std::out_of_range("list index " + std::to_string(index) + " outside the list");
  // An entry that was never given a number reads as 0.
  return itemData(index).toLongLong();
}

void ComboBox::ItemData(int index, long value) {
  if (index < 0 || index >= count())
    throw std::out_of_range("list index " + std::to_string(index) + " outside the list");
  setItemData(index, QVariant::fromValue<qlonglong>(value));
}

Label::Label(const QString& text, QWidget* parent) : Control<QLabel>(text, parent) {}

void Label::Caption(const std::string& value) {
  const QString text = QString::fromStdString(value);
  // Setting the same caption again raises no Change and does no fitting.
  if (text == this->text()) return;
  setText(text);
  fitCaption();
  emit Change();
}

void Label::GrowToCaption(int maxHeight) {
  if (!wordWrap() || captionFits()) return;
  // heightForWidth answers in pixels; Height, Top and maxHeight are in twips.
  const int lines = heightForWidth(QLabel::width());
  const int grown = std::min(Screen::toTwipsY(lines), std::max(Height(), maxHeight));
  if (grown <= Height()) return;
  // Centred on its row, never above its container's top.
  Top(std::max(0, Top() - (grown - Height()) / 2));
  // Set after Top, which needs the old height for centring: from Top 1000 and Height 300, growing
  // to 600 gives Top 1000 - 150 = 850.
  Height(grown);
}

void Label::AutoSize(bool value) {
  autoSize_ = value;
  fitCaption();
}

void Label::fitCaption() {
  if (fitting_) return;
  // setFont and resize below send events to this label while the fit is still running; the flag
  // must be cleared on every way out, or no later fit would run.
  fitting_ = true;
  // The font the form gave the label, before any step down below.
  if (!shrunk_) ownFont_ = font();
  if (autoSize_) {
    // Wrapping and font are put back first, since sizeHint depends on both.
    if (wrappedForHeight_) setWordWrap(false), wrappedForHeight_ = false;
    if (shrunk_) setFont(ownFont_), shrunk_ = false;
    const QSize size = sizeHint();
    if (size != this->size()) resize(size);
    fitting_ = false;
    return;
  }
  // Measured with the form's font, so a step down cannot change the verdict: with a line spacing
  // of 16, a height of 32 wraps and 31 does not. wrappedForHeight_ marks wrapping switched on
  // here; wrapping set elsewhere is neither undone nor given a smaller font.
  const bool twoLines = height() >= 2 * QFontMetrics(ownFont_).lineSpacing();
  if (twoLines && !wordWrap()) {
    setWordWrap(true);
    wrappedForHeight_ = true;
  } else if (!twoLines && wrappedForHeight_) {
    setWordWrap(false);
    wrappedForHeight_ = false;
  }
  // A caption the wrapped lines do not hold takes the font a step smaller,
  // down to 8 points (no text is drawn smaller), rather than being cut.
  if (wrappedForHeight_) {
    // Each fit starts again from the form's font, so a shorter caption or a larger label gets its
    // full size back.
    if (shrunk_) setFont(ownFont_), shrunk_ = false;
    const double own = ownFont_.pointSizeF();
    // From 9 points the steps are 8.75, 8.5, 8.25 and 8, ending at the first that fits. A font
    // sized in pixels has a point size of -1 and is left alone.
    for (double points = own - 0.25; points >= 8.0 && own > 0 && !captionFits(); points -= 0.25) {
      QFont smaller = ownFont_;
      smaller.setPointSizeF(points);
      setFont(smaller);
      shrunk_ = true;
    }
  } else if (shrunk_) {
    setFont(ownFont_);
    shrunk_ = false;
  }
  fitting_ = false;
}

bool Label::captionFits() const {
  // Rich text counts as fitting, because measuring its words would measure the tags too.
  if (text().isEmpty() || Qt::mightBeRichText(text())) return true;
  const QFontMetrics fm(font());
  // Wrapping breaks only between words, so a single word wider than the label has to be caught
  // apart from the height.
  for (const QString& word : text().split(' ', Qt::SkipEmptyParts))
    if (fm.horizontalAdvance(word) > contentsRect().width()) return false;
  return heightForWidth(width()) <= height();
}

void Label::resizeEvent(QResizeEvent* event) {
  Control<QLabel>::resizeEvent(event);
  // With AutoSize on, the fit itself does the resizing and has no need to follow it.
  if (!autoSize_) fitCaption();
}

void Label::changeEvent(QEvent* event) {
  Control<QLabel>::changeEvent(event);
  // With shrunk_ cleared, fitCaption takes the new font as ownFont_; the fitting_ test keeps its
  // own steps from being taken for the form's font.
  if (event->type() == QEvent::FontChange && !fitting_) {
    // The form's own font change: the label's font from now on.
    shrunk_ = false;
    fitCaption();
  }
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
  Control<QLabel>::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
  Control<QLabel>::mouseDoubleClickEvent(event);
  emit DblClick();
}

// caption_ keeps the caption without the line breaks that wrapCaption puts into the button's text,
// so each fit can break it anew.
CommandButton::CommandButton(const QString& text, QWidget* parent)
    : Control<QPushButton>(text, parent), caption_(text) {
  connect(this, &QPushButton::clicked, this, [this] { emit Click(); });
}

void CommandButton::Caption(const std::string& value) {
  caption_ = QString::fromStdString(value);
  fitCaption();
}

void CommandButton::resizeEvent(QResizeEvent* event) {
  Control<QPushButton>::resizeEvent(event);
  fitCaption();
}

void CommandButton::changeEvent(QEvent* event) {
  Control<QPushButton>::changeEvent(event);
  // The form's own font change: the button's font from now on.
  if (event->type() == QEvent::FontChange && !fitting_) {
    shrunk_ = false;
    fitCaption();
  }
}

void CommandButton::fitCaption() {
  if (fitting_) return;
  fitting_ = true;
  if (shrunk_) setFont(ownFont_), shrunk_ = false;
  ownFont_ = font();
  // A caption whose lines the button does not hold takes the font a step
  // smaller, down to 8 points (no text is drawn smaller).
  for (double points = ownFont_.pointSizeF(); !wrapCaption() && points > 8.0;) {
    points -= 0.25;
    QFont smaller = ownFont_;
    smaller.setPointSizeF(points);
    setFont(smaller);
    shrunk_ = true;
  }
  fitting_ = false;
}

// Breaks the caption for the current font, shows it, and tells whether its lines fit the height. A
// single line counts as fitting even when it is wider than the room.
bool CommandButton::wrapCaption() {
  const QFontMetrics fm(font());
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  const int room = width() - style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) - 2 * frame;
  QString shown = caption_;
  QString plain = caption_;
  // The & marks the access key and is not drawn, so it is left out of the widths.
  plain.remove('&');
  if (fm.horizontalAdvance(plain) > room && height() - 2 * frame >= 2 * fm.lineSpacing()) {
    // Greedy breaks at blanks, each line within the room.
    QStringList lines;
    QString line;
    for (const QString& word : caption_.split(' ', Qt::SkipEmptyParts)) {
      const QString joined = line.isEmpty() ? word : line + ' ' + word;
      // With a room of 60, words of 30, 25 and 40 and blanks of 4, the first two share a line (59)
      // and the third would make 103, so it starts the next. A word too wide by itself gets its
      // own line, never an empty one before it.
      if (!line.isEmpty() && fm.horizontalAdvance(QString(joined).remove('&')) > room) {
        lines << line;
        line = word;
      } else {
        line = joined;
      }
    }
    if (!line.isEmpty()) lines << line;
    shown = lines.join('\n');
  }
  if (shown != text()) setText(shown);
  const int count = static_cast<int>(shown.count('\n')) + 1;
  return count == 1 || count * fm.lineSpacing() <= height() - 2 * frame;
}

// The old shortcuts go first: two on the same key in one window are ambiguous to Qt, and neither
// would raise activated. window() is looked up during the call, so the button must already be in
// its form.
void CommandButton::Default(bool value) {
  setAutoDefault(value);
  setDefault(value);
  // A QDialog presses its default button on Enter itself; a form that is a
  // plain widget gets the two keys as shortcuts of its window.
  for (QObject* key : enter_)
    delete key;
  enter_.clear();
  if (!value) return;
  for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* shortcut = new QShortcut(QKeySequence(key), window());
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
      // The shortcut belongs to the window, so it still fires while the button is hidden; the test
      // keeps a hidden button from being pressed.
      if (isEnabled() && isVisible()) click();
    });
    enter_.push_back(shortcut);
  }
}

void CommandButton::Cancel(bool value) {
  cancel_ = value;
  // Deleting a null pointer does nothing, so the first call needs no test.
  delete escape_;
  escape_ = nullptr;
  if (!value) return;
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window());
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, [this] {
    if (isEnabled() && isVisible()) click();
  });
  escape_ = shortcut;
}

OptionButton::OptionButton(const QString& text, QWidget* parent)
    : Control<QRadioButton>(text, parent) {
  connect(this, &QRadioButton::toggled, this, [this](bool on) {
    // In a group one button goes off as another goes on; only the one turned on raises Click.
    if (on) emit Click();
  });
}

void OptionButton::Value(bool value) {
  if (value) {
    // setChecked would send no signal for a button already on, so Click is raised directly here;
    // otherwise it comes through toggled.
    if (isChecked())
      emit Click();
    else
      setChecked(true);
    return;
  }
  if (!isChecked()) return;
  // An exclusive button cannot be turned off by itself: for the moment of
  // the change it is not exclusive.
  const bool exclusive = autoExclusive();
  setAutoExclusive(false);
  setChecked(false);
  setAutoExclusive(exclusive);
}

ListBox::ListBox(QWidget* parent) : Control<QListWidget>(parent) {
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    // The signal comes only when the row changes, by mouse, key or program, and with -1 when no
    // row is current.
    if (row >= 0) emit Click();
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

void ListBox::AddItem(const std::string& text, int index) {
  // An index equal to the count passes to insertItem, which appends there too.
  if (index < 0 || index > count())
    addItem(QString::fromStdString(text));
  else
    insertItem(index, QString::fromStdString(text));
}

// takeItem hands the item over to the caller, hence the delete. For an index outside the list it
// gives null and nothing happens, where ComboBox throws.
void ListBox::RemoveItem(int index) { delete takeItem(index); }

std::string ListBox::List(int index) const {
  const QListWidgetItem* i = item(index);
  return i ? i->text().toStdString() : std::string();
}

long ListBox::ItemData(int index) const {
  const QListWidgetItem* i = item(index);
  return i ? i->data(Qt::UserRole).toLongLong() : 0;
}

void ListBox::ItemData(int index, long value) {
  // An index outside the list is ignored, just as reading one gives 0.
  if (QListWidgetItem* i = item(index)) i->setData(Qt::UserRole, static_cast<qlonglong>(value));
}

void Frame::mouseReleaseEvent(QMouseEvent* event) {
  Control<QGroupBox>::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit Click();
}

// Qt sends press, release, double click and release, so a double click with the left button raises
// Click both before and after DblClick.
void Frame::mouseDoubleClickEvent(QMouseEvent* event) {
  Control<QGroupBox>::mouseDoubleClickEvent(event);
  emit DblClick();
}


}  // namespace keld::app::controls
