/*
 * Keeps two parallel lists in step: the QActions that QToolBar displays and the ToolButton records
 * that hold key, style and image number. Add and Remove change both lists together, and a record
 * reaches its tool tip and enabled state through its action. A click travels from the action to
 * ButtonClick with the button's key, while a release on the bar is reported by MouseUp in twips.
 */
#include "app/controls/toolbar.h"

#include <QAction>
#include <QMouseEvent>
#include <algorithm>
#include <stdexcept>

#include "app/controls/screen.h"
#include "app/controls/spreadsheet.h"

namespace keld::app::controls {

// The codes are separate bits, so the middle button is 4 and not 3.
int vbMouseButton(Qt::MouseButton button) {
  switch (button) {
  case Qt::LeftButton: return 1;
  case Qt::RightButton: return 2;
  case Qt::MiddleButton: return 4;
  default: return 0;
  }
}

int ImageList::Add(const QPixmap& picture) {
  images_.push_back(picture);
  return Count();
}

const QPixmap& ImageList::Picture(int index) const {
  if (index < 1 || index > Count())
    throw std::out_of_range("image " + std::to_string(index) + " is not in the image list");
  return images_[static_cast<std::size_t>(index - 1)];
}

std::string ToolButton::ToolTipText() const { return action_->toolTip().toStdString(); }
void ToolButton::ToolTipText(const std::string& text) {
  action_->setToolTip(QString::fromStdString(text));
}
bool ToolButton::Enabled() const { return action_->isEnabled(); }
void ToolButton::Enabled(bool value) { action_->setEnabled(value); }

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent) {
  setMovable(false);
  setFloatable(false);
  setContextMenuPolicy(Qt::PreventContextMenu);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setIconSize(QSize(24, 22));
}

Toolbar::~Toolbar() = default;

ToolButton& Toolbar::Add(int index, const std::string& key, const std::string& caption, int style,
                         int image) {
  // Key, position and picture are checked before the action is made, so a throw leaves the bar as
  // it was.
  if (Button(key)) throw std::invalid_argument("the toolbar already has a button " + key);
  if (index < 0 || index > Count() + 1)
    throw std::out_of_range("toolbar position " + std::to_string(index) + " is beyond the bar");
  QPixmap picture;
  // The image number of a separator is not looked up, so it needs no image list; image 0 skips the
  // lookup for a push button too.
  if (style != tbrSeparator && image != 0) {
    if (!images_) throw std::out_of_range("the toolbar has no image list");
    picture = images_->Picture(image);
  }
  auto* action = new QAction(QString::fromStdString(caption), this);
  action->setObjectName(QString::fromStdString(key));
  if (style == tbrSeparator) {
    action->setSeparator(true);
  } else {
    if (!picture.isNull()) action->setIcon(QIcon(picture));
    // The key is captured by value because the caller's string may be gone when the click comes.
    connect(action, &QAction::triggered, this, [this, key] { emit ButtonClick(key); });
  }
  // With three buttons, index 2 gives at = 1, so the new action goes before the second one. Index
  // 0 or 4 gives at = 3, where no action follows and a null "before" makes Qt append.
  const std::size_t at = index == 0 ? buttons_.size() : static_cast<std::size_t>(index - 1);
  QAction* before = at < buttons_.size() ? buttons_[at]->action() : nullptr;
  insertAction(before, action);
  buttons_.insert(buttons_.begin() + static_cast<std::ptrdiff_t>(at),
                  std::make_unique<ToolButton>(key, style, image, action));
  return *buttons_[at];
}

ToolButton* Toolbar::Button(const std::string& key) const {
  for (const auto& b : buttons_)
    if (b->Key() == key) return b.get();
  return nullptr;
}

ToolButton& Toolbar::Button(int index) const {
  if (index < 1 || index > Count())
    throw std::out_of_range("toolbar position " + std::to_string(index) + " holds no button");
  return *buttons_[static_cast<std::size_t>(index - 1)];
}

void Toolbar::Remove(const std::string& key) {
  const int at = Position(key);
  if (at == 0) throw std::out_of_range("the toolbar has no button " + key);
  // The record only points at its action, which the bar owns as parent, so the action is taken off
  // and deleted here before the record goes.
  QAction* action = buttons_[static_cast<std::size_t>(at - 1)]->action();
  removeAction(action);
  delete action;
  buttons_.erase(buttons_.begin() + (at - 1));
}

int Toolbar::Position(const std::string& key) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->Key() == key) return static_cast<int>(i + 1);
  return 0;
}

std::vector<std::string> Toolbar::Keys() const {
  std::vector<std::string> keys;
  for (const auto& b : buttons_)
    keys.push_back(b->Key());
  return keys;
}

void Toolbar::mouseReleaseEvent(QMouseEvent* event) {
  QToolBar::mouseReleaseEvent(event);
  const QPoint p = event->position().toPoint();
  emit MouseUp(vbMouseButton(event->button()), vbShiftState(event->modifiers()),
               Screen::toTwipsX(p.x()), Screen::toTwipsY(p.y()));
}

}  // namespace keld::app::controls
