#pragma once
// InputControls, the data browser's input-controls panel: one tab of a
// tabbed form over the browser's data set. A control tab shows each shown
// item as a label, an editor by its kind (check box, enumeration list, text
// box) and its unit; a grid tab shows a grid with a column per item and a
// row per entry. What is shown and how a value is stored is decided by
// browser/logic/tab_view.h; this widget only shows it.
//
// Labels take the colours (BGR, as the host passes them) of required,
// error and warning items. The panel raises its events by number (1 to 26)
// through ControlEvent; the numbers it raises are listed there.

#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "browser/logic/components.h"
#include "browser/logic/tab_view.h"
#include "datamodel/model/data_set.h"
#include "datamodel/model/watched.h"

class QGridLayout;
class QLabel;
class QTableWidget;

namespace keld::browser {

// The arguments of a panel event: the item's position in the data set's
// definitions, a and b (a grid cell's row and column, an entry), a flag and
// a help index.
struct InputEventArgs {
  std::int16_t item = 0;
  std::int16_t control = 0;  // the control's index on the tab (events 6, 8, 11)
  std::int32_t a = 0, b = 0;
  std::int32_t flag = 0;
  std::int32_t helpIndex = 0;
};

class InputControls : public QWidget, public InputControlsComponent {
  Q_OBJECT
 public:
  explicit InputControls(QWidget* parent = nullptr);
  ~InputControls() override;

  // ---- the members the browser uses ----
  void DataSet(std::shared_ptr<datamodel::DBDataSet> dataSet) override;
  const std::shared_ptr<datamodel::DBDataSet>& DataSet() const { return dataSet_; }
  void ItemCollection(std::shared_ptr<datamodel::colDataItems> items) { items_ = std::move(items); }
  const std::shared_ptr<datamodel::colDataItems>& ItemCollection() const { return items_; }
  std::int32_t HostWindowHandle = 0;
  std::int32_t TextColour = 0x000000, RequiredColour = 0x800000, ErrorColour = 0x0000FF,
               WarningColour = 0x008080;
  std::int32_t LayoutHeight = 0, LayoutWidth = 0, LayoutValueA = 0, LayoutValueB = 0;

  bool TabHasError(std::int16_t iFormIndex, std::int16_t iTabIndex) override;
  std::int32_t ClearRequested() override { return 0; }
  void DisplayTab(std::int16_t& iFormIndex, std::int16_t& iTabIndex, std::int32_t width,
                  std::int32_t height, std::string& sUnits, bool& bSelectItem,
                  std::int16_t& iItemIndex, std::int16_t& iItemSubIndex) override;
  void FocusTab(std::int16_t& iFormIndex, std::int16_t& iTabIndex) override;
  // Brings the shown tab up to date with the data set (its values and
  // colours).
  void UpdateTab(std::int16_t& iFormIndex, std::int16_t& iTabIndex) override;
  void UpdateTabItem(std::int16_t& controlIndex, std::int16_t& iFormIndex, std::int16_t& iTabIndex,
                     std::int16_t item) override;
  void UpdateTabEntry(std::int16_t& iFormIndex, std::int16_t& iTabIndex, std::int32_t& a,
                      std::int32_t& b, std::int16_t& c) override;
  // Stores the focused editor's pending text.
  void ValidateEntries() override;
  void ResizeArea(std::int16_t mode, std::int32_t& width, std::int32_t& height);
  // The same data set back and the display text of the form's unit set.
  std::string ApplyUnits(std::shared_ptr<datamodel::DBDataSet>& dataSet,
                         std::int16_t& iFormIndex) override;

  // What is on view (for the browser and the tests).
  const TabView& shownTab() const { return view_; }
  // The label, editor and unit widgets of the shown control tab, in order;
  // the grid of a grid tab.
  const std::vector<QLabel*>& labels() const { return labels_; }
  const std::vector<QWidget*>& editors() const { return editors_; }
  QTableWidget* grid() const { return grid_; }

 signals:
  // 2, 9, 12: a text box, check box or list takes the focus; 6: a text was
  // stored; 8: a check box changed; 11: a choice changed; 15: a grid cell
  // was stored (a row, b column); 20: the grid takes the focus; 21: a cell
  // was entered (a row); 24: mouse up (flag the button); 25: F1 (help
  // index). The others are not raised by this panel.
  void ControlEvent(int number, const keld::browser::InputEventArgs& args);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void clear();
  void showControls();
  void showGrid();
  void colour(std::size_t index);
  void store(std::size_t index, const std::string& text, int event);
  void storeCell(int row, int column);
  std::int32_t helpOf(std::size_t index) const;

  std::shared_ptr<datamodel::DBDataSet> dataSet_;
  std::shared_ptr<datamodel::colDataItems> items_;
  TabView view_;
  std::int16_t form_ = -1, tab_ = -1;
  QGridLayout* layout_;
  std::vector<QLabel*> labels_;
  std::vector<QWidget*> editors_;
  std::vector<QLabel*> units_;
  QTableWidget* grid_ = nullptr;
  bool filling_ = false;
};

}  // namespace keld::browser
