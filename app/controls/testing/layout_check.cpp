/*
 * Measures the widgets of one window as they stand and collects a text finding for whatever is cut
 * off, misplaced, too small or too faint. layoutFindings builds a Checker for a single run: it
 * looks at the window's own place first, then passes each visible descendant through the checks of
 * caption, value, text size, table, place and contrast, and last compares the buttons with the
 * other named widgets. The checks share one list, which add fills and run hands over. The needed
 * sizes come from font metrics, size hints and the style's pixel metrics, so a result holds for
 * the font and style in force at the call. describe turns the list into text.
 */
#include "app/controls/testing/layout_check.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "app/controls/shape.h"

namespace keld::app::testing {

namespace {

std::string windowName(const QWidget* window) {
  const QString title = window->windowTitle();
  return (title.isEmpty() ? window->objectName() : title).toStdString();
}

// A control's name: its object name (or its kind), after its parent's.
std::string controlName(const QWidget* w) {
  // An unnamed widget goes by its class name. A label lblName in a frame Panel becomes
  // "Panel.lblName", and an unnamed label in that frame "Panel.QLabel".
  auto one = [](const QWidget* x) {
    return x->objectName().isEmpty() ? std::string(x->metaObject()->className())
                                     : x->objectName().toStdString();
  };
  // The parent is left out when it has no name, is a window or is one of Qt's inner widgets, since
  // it would not help to find the control.
  const QWidget* parent = w->parentWidget();
  if (parent && !parent->objectName().isEmpty() && !parent->isWindow() &&
      !parent->objectName().startsWith("qt_"))
    return one(parent) + "." + one(w);
  return one(w);
}

// Widgets that Qt's own controls are made of (a combo box's list, a scroll
// bar, a tab widget's pages): the control they make up is checked instead.
bool partOfAQtControl(const QWidget* w) {
  // The widget's own name is tested without the exception made for parents below, so a scroll
  // area's viewport itself counts as a part.
  if (w->objectName().startsWith("qt_")) return true;
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)) return true;
    // Controls placed on a scroll area's page have its viewport among their parents. Without this
    // exception every one of them would pass for a part of Qt's control and go unchecked.
    if (p->objectName().startsWith("qt_") && p->objectName() != "qt_scrollarea_viewport")
      return true;
    if (p->isWindow()) break;
  }
  return false;
}

// True only for a direct child of a scroll area's viewport. Such a page may rightly be larger than
// the viewport or scrolled partly out of it; widgets deeper inside are still measured against
// their own parent.
bool insideAScrollPage(const QWidget* w) {
  const QWidget* p = w->parentWidget();
  if (!p) return false;
  if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()))
    return area->viewport() == p;
  return false;
}

// The part of the widget the window shows, in the window's coordinates:
// its rectangle cut by every parent's.
QRect shownRect(const QWidget* w, const QWidget* window) {
  // mapTo needs the window to be an ancestor of the widget. A button 50 px wide at x 80 in a
  // parent 100 px wide keeps 20 px; one scrolled wholly out of view gives an empty rectangle.
  QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
  return r & window->rect();
}

// horizontalAdvance measures a string as a single line, so the text is split at its line breaks
// and the widest line counts. An empty text gives 0.
int widest(const QFontMetrics& fm, const QString& text) {
  int width = 0;
  for (const QString& line : text.split('\n'))
    width = std::max(width, fm.horizontalAdvance(line));
  return width;
}

// Makes a text fit for a message: line breaks become blanks, so that a finding stays on one line,
// and a text of more than 60 characters is cut to 57 and three dots, 60 again.
std::string quoted(const QString& text) {
  QString t = text;
  t.replace('\n', ' ');
  if (t.size() > 60) t = t.left(57) + "...";
  return "'" + t.toStdString() + "'";
}

// The width at hand can be negative, for a box narrower than its own margins, and is printed as it
// is.
std::string needs(int needW, int haveW) {
  return "needs " + std::to_string(needW) + " px, has " + std::to_string(haveW);
}

// The background a widget's text is drawn on: its own or its nearest
// parent's that fills its background, else the window's.
QColor backgroundOf(const QWidget* w) {
  // The walk starts at the widget itself and ends at the first window. Only palette colours are
  // read, so a background that a widget paints by other means is not seen here.
  for (const QWidget* p = w; p; p = p->parentWidget())
    if (p->autoFillBackground() || p->isWindow()) return p->palette().color(p->backgroundRole());
  return w->palette().color(QPalette::Window);
}


// Good for one run, since run moves the list out. The window is not owned and must outlive the
// checker.
class Checker {
 public:
  Checker(QWidget* window, QSize screen) : window_(window), screen_(screen) {}

  std::vector<LayoutFinding> run() {
    checkWindow();
    for (QWidget* w : window_->findChildren<QWidget*>()) {
      // isVisibleTo asks whether the widget would show once window_ does, so a window that is
      // itself still hidden does not make all its widgets drop out.
      if (!w->isVisibleTo(window_)) continue;
      // A control the frame holds apart (a child window) is a window of its own.
      if (qobject_cast<QMdiSubWindow*>(w)) continue;
      // When the window is the frame, the controls of its child windows are passed over; they are
      // checked when the child window itself is given.
      if (insideChildWindow(w)) continue;
      checkCaption(w);
      checkValue(w);
      checkTextSize(w);
      // A grid's own inner views (its frozen rows and columns) show its cells
      // again: the grid is checked.
      if (auto* table = qobject_cast<QTableView*>(w); table && !table->objectName().isEmpty())
        checkTable(table);
      // The text checks come before this line because they choose for themselves which inner
      // widgets to pass over. Place and contrast have no such test of their own and rely on this
      // one.
      if (partOfAQtControl(w)) continue;
      checkPlace(w);
      checkContrast(w);
    }
    checkButtons();
    return std::move(found_);
  }

 private:
  // The walk stops at window_, so when the checked window is itself the content of a child window,
  // the QMdiSubWindow around it is not met and its controls stay in the check.
  bool insideChildWindow(const QWidget* w) const {
    for (const QWidget* p = w->parentWidget(); p && p != window_; p = p->parentWidget())
      if (qobject_cast<const QMdiSubWindow*>(p)) return true;
    return false;
  }

  // A null widget stands for the window as a whole.
  void add(const QWidget* w, const std::string& problem) {
    found_.push_back({windowName(window_), w ? controlName(w) : std::string("(window)"), problem});
  }

  void checkWindow() {
    const QRect screen(QPoint(0, 0), screen_);
    // A child window's content has the QMdiSubWindow as its parent. The outer window is what gets
    // measured, with its title bar and border, against the area's viewport.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window_->parentWidget())) {
      QMdiArea* area = sub->mdiArea();
      if (!area) return;
      const QRect work = area->viewport()->rect();
      // One larger than the work area opens at the area's edge, its top-left
      // corner in view, and the area scrolls to the rest.
      const bool larger = sub->width() > work.width() || sub->height() > work.height();
      // Each direction in which the child window is too large needs a scroll bar that is not
      // switched off; a direction that fits needs none.
      const bool scrolls =
          (sub->width() <= work.width() ||
           area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) &&
          (sub->height() <= work.height() ||
           area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
      // Being too large one way does not excuse the other way. In a work area of 1000 x 600, a
      // child of 1200 x 400 at 0,100 passes, but at 0,250 its bottom edge is at 649, beyond 599,
      // and it is reported.
      if (larger && scrolls && work.contains(sub->geometry().topLeft()) &&
          (sub->width() > work.width() || (sub->x() >= 0 && sub->geometry().right() <= work.right())) &&
          (sub->height() > work.height() || (sub->y() >= 0 && sub->geometry().bottom() <= work.bottom())))
        return;
      if (!work.contains(sub->geometry()))
        add(nullptr, "the child window at " + std::to_string(sub->x()) + "," +
                         std::to_string(sub->y()) + " " + std::to_string(sub->width()) + " x " +
                         std::to_string(sub->height()) + " does not lie inside the work area " +
                         std::to_string(work.width()) + " x " + std::to_string(work.height()));
      return;
    }
    // A page of a tab is neither a child window nor a window, so it has no place on the screen to
    // check.
    if (!window_->isWindow()) return;
    // The frame geometry includes the title bar and borders. It is held against the size passed
    // in, with its corner at 0,0, not against the real screen. A window that is too large gets
    // that finding alone, without a second one about its position.
    const QRect outer = window_->frameGeometry();
    if (outer.width() > screen_.width() || outer.height() > screen_.height())
      add(nullptr, "the window is " + std::to_string(outer.width()) + " x " +
                       std::to_string(outer.height()) + ", larger than the screen's " +
                       std::to_string(screen_.width()) + " x " + std::to_string(screen_.height()));
    else if (!screen.contains(outer))
      add(nullptr, "the window at " + std::to_string(outer.x()) + "," + std::to_string(outer.y()) +
                       " lies partly off the " + std::to_string(screen_.width()) + " x " +
                       std::to_string(screen_.height()) + " screen");
  }

  void checkSize(const QWidget* w, QSize needed, const std::string& what) {
    // An exact fit passes. A needed width or height of 0 switches off the check in that direction,
    // which checkCaption uses for rich text.
    if (w->width() >= needed.width() && w->height() >= needed.height()) return;
    add(w, what + " does not fit: it needs " + std::to_string(needed.width()) + " x " +
               std::to_string(needed.height()) + " px, has " + std::to_string(w->width()) +
               " x " + std::to_string(w->height()));
  }

  // The room a button's caption takes: the text (its access-key mark left
  // out) and the style's margins, the box or circle of a check box or an
  // option button beside it; not the wider minimum a style gives a dialog's
  // buttons.
  static QSize buttonNeeds(const QAbstractButton* button) {
    QString text = button->text();
    // Each & gives way to the character after it: "&Save" is measured as "Save" and "A && B" as "A
    // & B".
    text.replace(QRegularExpression("&(.)"), "\\1");
    const QFontMetrics fm(button->font());
    QStyle* style = button->style();
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int textWidth = widest(fm, text);
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
      const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
      const int indicator = style->pixelMetric(
          check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, button);
      const int spacing = style->pixelMetric(
          check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr,
          button);
      return QSize(indicator + spacing + textWidth, std::max(fm.height(), indicator));
    }
    // The button margin is the total for both sides and is added once, the frame once for each
    // side. A text of 60 x 14 px with a margin of 6 and a frame of 1 needs 68 x 16.
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return QSize(textWidth + margin + 2 * frame, fm.height() + 2 * frame);
  }

  void checkCaption(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->text().isEmpty()) return;
      const std::string what = "caption " + quoted(label->text());
      if (!label->wordWrap()) return checkSize(label, label->sizeHint(), what);
      // A wrapped label can break only between words, so its longest word sets the width it needs,
      // and heightForWidth gives the height at the present width. In rich text the tags would be
      // counted as words, so word stays 0 and only the height is checked.
      int word = 0;
      if (!Qt::mightBeRichText(label->text()))
        for (const QString& part :
             label->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
          word = std::max(word, QFontMetrics(label->font()).horizontalAdvance(part));
      const QMargins m = label->contentsMargins();
      // The label's margin applies on both sides, and a negative one counts as none.
      const int margin = 2 * std::max(0, label->margin());
      return checkSize(label,
                       QSize(word ? word + m.left() + m.right() + margin : 0,
                             label->heightForWidth(label->width())),
                       what);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      if (button->text().isEmpty() || partOfAQtControl(button)) return;
      return checkSize(button, buttonNeeds(button), "caption " + quoted(button->text()));
    }
    if (auto* frame = qobject_cast<QGroupBox*>(w)) {
      if (frame->title().isEmpty()) return;
      return checkSize(frame, frame->minimumSizeHint(), "caption " + quoted(frame->title()));
    }
  }

  void checkValue(QWidget* w) {
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
      // In the other echo modes the box does not show its text as such, so measuring the text
      // would say nothing about what is seen.
      if (partOfAQtControl(box) || box->echoMode() != QLineEdit::Normal) return;
      const int frame = box->hasFrame() ? 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
      const QMargins m = box->textMargins();
      // The room left for text, with 4 px held back beyond frame and margins: a box 100 px wide
      // with a frame of 1 px and no text margins has 94.
      const int room = box->width() - frame - m.left() - m.right() - 4;
      const int text = QFontMetrics(box->font()).horizontalAdvance(box->text());
      if (!box->text().isEmpty() && text > room)
        add(box, "value " + quoted(box->text()) + " does not fit: " + needs(text, room));
      // The height is checked for an empty box too, as it must have room for what is typed later.
      const int high = QFontMetrics(box->font()).height() + frame + 2;
      if (box->height() < high)
        add(box, "the box is " + std::to_string(box->height()) + " px high, its text needs " +
                     std::to_string(high));
      return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      const QString text = combo->currentText();
      if (text.isEmpty()) return;
      // The option is filled by hand because QComboBox keeps its own initStyleOption protected.
      // The style works out the edit field from it, so editable and frame must match the box.
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.editable = combo->isEditable();
      option.frame = combo->hasFrame();
      option.currentText = text;
      const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, combo);
      // The style draws the text a pixel in from each side of the field.
      const QFontMetrics fm(combo->font());
      const int need = fm.horizontalAdvance(text) + 2;
      // The drop-down list shows each entry whole, and an entry the closed
      // box cuts is read there.
      const int list = combo->view() ? std::max(combo->width(), combo->view()->minimumWidth()) : 0;
      int widestEntry = 0;
      QString widestText;
      for (int i = 0; i < combo->count(); ++i)
        if (fm.horizontalAdvance(combo->itemText(i)) > widestEntry)
          widestEntry = fm.horizontalAdvance(combo->itemText(i)), widestText = combo->itemText(i);
      // A cut list entry is reported first. The closed box is reported only when the list is no
      // wider than the box. With a box of 100 px and a view minimum of 180, an entry of 170 px
      // needs 172 of the 176 at hand, so it passes although the closed box cuts it.
      if (widestEntry + 2 > list - 4)
        add(combo, "list entry " + quoted(widestText) + " is cut in the drop-down list: " +
                       needs(widestEntry + 2, list - 4));
      else if (need > field.width() && list <= combo->width())
        add(combo, "value " + quoted(text) + " does not fit: " + needs(need, field.width()));
    }
  }

  // No text below 8 points: the forms' own font is 8.25.
  void checkTextSize(QWidget* w) {
    if (partOfAQtControl(w)) return;
    // Only widgets that have text count. A combo box counts as soon as it has entries, even with
    // none chosen.
    bool text = false;
    if (auto* label = qobject_cast<QLabel*>(w)) text = !label->text().isEmpty();
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) text = !button->text().isEmpty();
    else if (auto* combo = qobject_cast<QComboBox*>(w)) text = combo->count() > 0;
    else if (auto* box = qobject_cast<QLineEdit*>(w)) text = !box->text().isEmpty();
    else if (auto* frame = qobject_cast<QGroupBox*>(w)) text = !frame->title().isEmpty();
    if (!text) return;
    // QFontInfo gives the size of the font really used, which can differ from the one asked for.
    // The limit sits a little under 8 so that small deviations pass: 7.96 is accepted, 7.9 is
    // reported as "7.90".
    const double points = QFontInfo(w->font()).pointSizeF();
    if (points < 7.95)
      add(w, "text drawn at " + std::to_string(points).substr(0, 4) + " pt, below 8 pt");
  }

  void checkTable(QTableView* table) {
    QAbstractItemModel* model = table->model();
    if (!model) return;
    QStyle* style = table->style();
    QHeaderView* header = table->horizontalHeader();
    const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // One pixel more than the focus margin on each side, the gap Qt's common style leaves around
    // an item's text.
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    const QFontMetrics headerFont(header->font());
    const int columns = model->columnCount(), rows = model->rowCount();
    for (int c = 0; c < columns; ++c) {
      if (table->isColumnHidden(c) || table->columnWidth(c) <= 0) continue;
      const int width = table->columnWidth(c);
      // The header carries this property when it wraps its headings; where it is not set, the
      // value reads as false and the heading is measured line by line below.
      if (header->isVisible() && header->property("keldWrapsHeadings").toBool()) {
        // A heading wrapped at blanks: its longest word, and its lines in the
        // heading row.
        const QString text = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        int word = 0;
        for (const QString& part : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
          word = std::max(word, headerFont.horizontalAdvance(part));
        // The rectangle is made very tall so that only the width limits the wrapping, and at least
        // 1 px wide so that a column narrower than the margins still gives a valid one.
        const int high = headerFont
                             .boundingRect(QRect(0, 0, std::max(1, width - headerMargin), 10000),
                                           Qt::TextWordWrap, text)
                             .height();
        if (!text.isEmpty() && (word + headerMargin > width || high > header->height()))
          add(table, "heading " + quoted(text) + " of column " + std::to_string(c + 1) +
                         " does not fit: it needs " + std::to_string(word + headerMargin) + " x " +
                         std::to_string(high) + " px, has " + std::to_string(width) + " x " +
                         std::to_string(header->height()));
      } else if (header->isVisible()) {
        const QString text = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int need = widest(headerFont, text) + headerMargin;
        if (!text.isEmpty() && need > width)
          add(table, "heading " + quoted(text) + " of column " + std::to_string(c + 1) +
                         " does not fit: " + needs(need, width));
        // Width and height are judged apart, so a heading can give two findings. "Net\nweight" has
        // two lines and, with a font 14 px high, needs a heading row of 28 px.
        const int lines = static_cast<int>(text.count('\n')) + 1;
        if (!text.isEmpty() && lines * headerFont.height() > header->height())
          add(table, "heading " + quoted(text) + " of column " + std::to_string(c + 1) +
                         " needs " + std::to_string(lines) + " lines, the heading row has " +
                         std::to_string(header->height()) + " px");
      }
      // Only the rows in view are measured. rowAt gives -1 where there is no row: at the top this
      // becomes row 0, at the bottom it means the rows end above the edge, so the last row is
      // taken. An empty table gives a last row of -1 and the loop does not run.
      const int firstRow = std::max(0, table->rowAt(0));
      int lastRow = table->rowAt(table->viewport()->height() - 1);
      if (lastRow < 0) lastRow = rows - 1;
      for (int r = firstRow; r <= lastRow && r < rows; ++r) {
        if (table->isRowHidden(r)) continue;
        const QModelIndex index = model->index(r, c);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        // A merged cell has the width of all the columns it covers: over columns of 50 and 70 px
        // its text has 120 px, not 50.
        int span = 0;
        for (int s = 0; s < table->columnSpan(r, c); ++s) span += table->columnWidth(c + s);
        // A cell's own font comes before the table's, so a bold value is measured in bold.
        const QVariant fontData = index.data(Qt::FontRole);
        const QFontMetrics fm(fontData.isValid() ? fontData.value<QFont>() : table->font());
        const int need = widest(fm, text) + cellMargin;
        if (need > std::max(width, span))
          add(table, "value " + quoted(text) + " in row " + std::to_string(r + 1) + ", column " +
                         std::to_string(c + 1) + " does not fit: " + needs(need, std::max(width, span)));
        // Contrast is checked only where the model sets a text colour. Without a background from
        // the model, the cell lies on the table's Base colour.
        const QVariant fore = index.data(Qt::ForegroundRole);
        if (fore.isValid()) {
          const QVariant back = index.data(Qt::BackgroundRole);
          const QColor bg = back.isValid() ? back.value<QBrush>().color()
                                           : table->palette().color(QPalette::Base);
          const double ratio = controls::contrastRatio(fore.value<QBrush>().color(), bg);
          // The printed ratio is cut, not rounded, so 4.4996 reads 4.49 and does not look like a
          // value that passes.
          if (ratio < 4.5)
            add(table, "value " + quoted(text) + " in row " + std::to_string(r + 1) +
                           " stands out from its background by " + std::to_string(ratio).substr(0, 4) +
                           ":1 only");
        }
      }
    }
  }

  void checkPlace(QWidget* w) {
    // Unnamed widgets are left out, and so are windows, whose geometry is in screen coordinates
    // and not in the parent's.
    if (w->objectName().isEmpty() || w->isWindow()) return;
    QWidget* parent = w->parentWidget();
    if (!parent || insideAScrollPage(w)) return;
    if (qobject_cast<QAbstractScrollArea*>(parent)) return;  // its viewport and bars
    // geometry is relative to the parent, so it is compared with the parent's rect, which starts
    // at 0,0. Lying partly outside is enough: at x 150 and 60 px wide, a control leaves a parent
    // 200 px wide.
    if (!parent->rect().contains(w->geometry()))
      add(w, "lies outside its parent " + controlName(parent) + ": at " + std::to_string(w->x()) +
                 "," + std::to_string(w->y()) + " " + std::to_string(w->width()) + " x " +
                 std::to_string(w->height()) + " in " + std::to_string(parent->width()) + " x " +
                 std::to_string(parent->height()));
  }

  void checkContrast(QWidget* w) {
    QString text;
    // These kinds draw their text straight on the background behind them, which is what
    // backgroundOf looks up. Other buttons paint a face of their own and are not covered here.
    if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
    else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
      text = static_cast<QAbstractButton*>(w)->text();
    // A disabled control is drawn in its paler disabled colours, so it is not held to the limit.
    if (text.isEmpty() || !w->isEnabled()) return;
    const double ratio =
        controls::contrastRatio(w->palette().color(w->foregroundRole()), backgroundOf(w));
    if (ratio < 4.5)
      add(w, "caption " + quoted(text) + " stands out from its background by " +
                 std::to_string(ratio).substr(0, 4) + ":1 only");
  }

  void checkButtons() {
    // The buttons are gathered first with the same exclusions that apply to the widgets they are
    // compared with, so both sides of a pair are visible, named and of this window.
    std::vector<QPushButton*> buttons;
    for (QPushButton* b : window_->findChildren<QPushButton*>())
      if (b->isVisibleTo(window_) && !partOfAQtControl(b) && !insideChildWindow(b) &&
          !b->objectName().isEmpty())
        buttons.push_back(b);
    for (QPushButton* b : buttons) {
      const QRect br = shownRect(b, window_);
      // A button scrolled or cut wholly out of view cannot be covered by anything.
      if (br.isEmpty()) continue;
      for (QWidget* w : window_->findChildren<QWidget*>()) {
        if (w == b || !w->isVisibleTo(window_) || w->objectName().isEmpty() ||
            partOfAQtControl(w) || insideChildWindow(w))
          continue;
        // A container shares the area of what it holds, so a button and its parents, or its own
        // children, are no overlap.
        if (w->isAncestorOf(b) || b->isAncestorOf(w)) continue;
        // A shape is drawn behind the controls, as a band or frame of them.
        if (qobject_cast<controls::Shape*>(w)) continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && label->text().isEmpty() && label->pixmap().isNull())
          continue;
        // Only the parts that the window shows are compared, so controls that would meet outside a
        // parent's edge do not count.
        const QRect shared = shownRect(w, window_) & br;
        if (shared.isEmpty()) continue;
        // Two buttons side by side are found once; a shared edge of one
        // pixel is a row of buttons drawn edge to edge.
        if (qobject_cast<QPushButton*>(w) && (w < b || shared.width() <= 1 || shared.height() <= 1))
          continue;
        add(w, "overlaps the button " + controlName(b) + " by " + std::to_string(shared.width()) +
                   " x " + std::to_string(shared.height()) + " px");
      }
    }
  }

  QWidget* window_;
  QSize screen_;
  std::vector<LayoutFinding> found_;
};

}  // namespace


// The window must not be null, and it should already have its opening size and its layout done,
// since sizes are read as they are at the call.
std::vector<LayoutFinding> layoutFindings(QWidget* window, QSize screen) {
  return Checker(window, screen).run();
}

// Each finding begins with a line break and an indent, so the text can follow straight after a
// message. No findings give an empty string.
std::string describe(const std::vector<LayoutFinding>& findings) {
  std::string text;
  for (const LayoutFinding& f : findings)
    text += "\n  " + f.window + ": " + f.control + ": " + f.problem;
  return text;
}

}  // namespace keld::app::testing
