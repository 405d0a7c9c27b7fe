#include "app/controls/status_bar.h"

#include <QLabel>
#include <algorithm>
#include <stdexcept>

#include "app/controls/screen.h"

namespace keld::app::controls {

std::string Panel::Text() const { return label_->text().toStdString(); }
void Panel::Text(const std::string& text) { label_->setText(QString::fromStdString(text)); }
std::string Panel::ToolTipText() const { return label_->toolTip().toStdString(); }
void Panel::ToolTipText(const std::string& text) {
  label_->setToolTip(QString::fromStdString(text));
}

void Panel::Width(int twips) {
  width_ = twips;
  resize();
}

void Panel::MinWidth(int twips) {
  minWidth_ = twips;
  resize();
}

void Panel::resize() { label_->setFixedWidth(Screen::toPixelsX(std::max(width_, minWidth_))); }

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(false); }

StatusBar::~StatusBar() = default;

Panel& StatusBar::Add(const std::string& key, const std::string& text, const std::string& toolTip,
                      int widthTwips, int minWidthTwips) {
  for (const auto& p : panels_)
    if (p->Key() == key) throw std::invalid_argument("the status bar already has a panel " + key);
  auto* label = new QLabel(this);
  label->setObjectName(QString::fromStdString(key));
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setTextFormat(Qt::PlainText);
  auto panel = std::make_unique<Panel>(key, label);
  panel->Text(text);
  panel->ToolTipText(toolTip);
  panel->MinWidth(minWidthTwips);
  panel->Width(widthTwips);
  addWidget(label);
  panels_.push_back(std::move(panel));
  return *panels_.back();
}

Panel& StatusBar::Panels(const std::string& key) const {
  for (const auto& p : panels_)
    if (p->Key() == key) return *p;
  throw std::out_of_range("the status bar has no panel " + key);
}

Panel& StatusBar::Panels(int index) const {
  if (index < 1 || index > Count())
    throw std::out_of_range("status bar panel " + std::to_string(index) + " does not exist");
  return *panels_[static_cast<std::size_t>(index - 1)];
}

}  // namespace keld::app::controls
