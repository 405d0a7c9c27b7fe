#pragma once
// The tab strip of the forms that show one tab per object over a panel of
// fields (ours): Tabs tabs, numbered from 0, laid out TabsPerRow to a row;
// the rows stay in place when a tab is chosen (the chosen tab is drawn
// raised in its own row). Tab is the current tab: setting it raises Click
// with the tab left. A caption and a visible state per tab; TabHeight is the
// height of one row in twips. Left and Right choose the previous and next
// visible tab; every key is raised first as KeyDown, where KeyCode set to 0
// swallows it. The PanelFrame is the frame of fields the strip's form places
// below the rows (PanelFrame), with ZOrder.

#include <QFrame>
#include <QWidget>
#include <string>
#include <vector>

#include "app/controls/control_base.h"

namespace keld::app::controls {

class TabStrip : public Control<QWidget> {
  Q_OBJECT
 public:
  explicit TabStrip(QWidget* parent = nullptr);

  int Tabs() const { return static_cast<int>(tabs_.size()); }
  void Tabs(int count);
  int Tab() const { return current_; }
  void Tab(int tab);
  int TabsPerRow() const { return perRow_; }
  void TabsPerRow(int count);
  int TabHeight() const { return tabHeight_; }
  void TabHeight(int twips);
  std::string TabCaption(int tab) const;
  void TabCaption(int tab, const std::string& caption);
  bool TabVisible(int tab) const;
  void TabVisible(int tab, bool visible);
  // The rows the visible tabs take.
  int Rows() const;
  // Where a tab is drawn, in pixels of the strip.
  QRect tabRect(int tab) const;

 signals:
  void Click(int PreviousTab);
  void KeyDown(int& KeyCode, int& Shift);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct TabEntry {
    std::string caption;
    bool visible = true;
  };
  std::vector<TabEntry> tabs_;
  int current_ = 0;
  int perRow_ = 5;
  int tabHeight_ = 360;
};

class PanelFrame : public Control<QFrame> {
  Q_OBJECT
 public:
  explicit PanelFrame(QWidget* parent = nullptr);
  // 0 brings the panel in front of its siblings, 1 sends it behind them.
  void ZOrder(int position = 0);
};

}  // namespace keld::app::controls
