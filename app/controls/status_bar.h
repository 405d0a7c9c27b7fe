#pragma once
// The status bar with panels by key: each panel shows a text, has a tool tip
// and a width and minimum width in twips (the panel never gets narrower than
// its minimum width).

#include <QStatusBar>
#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace keld::app::controls {

class Panel {
 public:
  Panel(std::string key, QLabel* label) : key_(std::move(key)), label_(label) {}
  const std::string& Key() const { return key_; }
  std::string Text() const;
  void Text(const std::string& text);
  std::string ToolTipText() const;
  void ToolTipText(const std::string& text);
  int Width() const { return width_; }
  void Width(int twips);
  int MinWidth() const { return minWidth_; }
  void MinWidth(int twips);
  QLabel* label() const { return label_; }

 private:
  void resize();
  std::string key_;
  QLabel* label_;
  int width_ = 0, minWidth_ = 0;
};

class StatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit StatusBar(QWidget* parent = nullptr);
  ~StatusBar() override;
  // Appends a panel; throws invalid_argument for a key already there.
  Panel& Add(const std::string& key, const std::string& text, const std::string& toolTip,
             int widthTwips, int minWidthTwips);
  // The panel of that key or 1-based position; throws out_of_range when there is none.
  Panel& Panels(const std::string& key) const;
  Panel& Panels(int index) const;
  int Count() const { return static_cast<int>(panels_.size()); }

 private:
  std::vector<std::unique_ptr<Panel>> panels_;
};

}  // namespace keld::app::controls
