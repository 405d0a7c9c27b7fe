#pragma once
// What the browser's logic asks of the components the control hosts: the
// input-controls panel (the members it calls while building the tree and
// showing a tab) and the hooks through which the node-click handling shows a
// view and tells the host. The control implements them with its widgets;
// tests put recording fakes in their place.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "datamodel/model/thermo_streams.h"

namespace keld::datamodel {
class DBDataSet;
}

namespace keld::browser {

class TreeNode;

class InputControlsComponent {
 public:
  virtual ~InputControlsComponent() = default;
  // The working data set the panel edits (nothing when it is dropped).
  virtual void DataSet(std::shared_ptr<datamodel::DBDataSet> dataSet) = 0;
  // Whether a shown item of the tab is in error.
  virtual bool TabHasError(std::int16_t iFormIndex, std::int16_t iTabIndex) = 0;
  // -1 (true) when the panel asks for the tree to be rebuilt empty.
  virtual std::int32_t ClearRequested() = 0;
  // Shows a tab; sUnits receives the display text of the tab's unit set.
  virtual void DisplayTab(std::int16_t& iFormIndex, std::int16_t& iTabIndex, std::int32_t width,
                          std::int32_t height, std::string& sUnits, bool& bSelectItem,
                          std::int16_t& iItemIndex, std::int16_t& iItemSubIndex) = 0;
  // Moves the keyboard focus into the shown tab.
  virtual void FocusTab(std::int16_t& iFormIndex, std::int16_t& iTabIndex) = 0;
  // Takes the focused editor's pending text.
  virtual void ValidateEntries() = 0;
  // Brings the shown tab and the data set up to date (before the control goes).
  virtual void UpdateTab(std::int16_t& iFormIndex, std::int16_t& iTabIndex) = 0;
  // Brings one control of the shown tab up to date after its choice
  // changed (the control's index, the item index of the choice).
  virtual void UpdateTabItem(std::int16_t& controlIndex, std::int16_t& iFormIndex,
                             std::int16_t& iTabIndex, std::int16_t item) = 0;
  // Brings the shown grid up to date after an entry was stored (a row, b
  // column, the item index).
  virtual void UpdateTabEntry(std::int16_t& iFormIndex, std::int16_t& iTabIndex, std::int32_t& a,
                              std::int32_t& b, std::int16_t& c) = 0;
  // After a host converted the units: takes the data set (nothing keeps the
  // panel's) and gives the display text of the form's unit set.
  virtual std::string ApplyUnits(std::shared_ptr<datamodel::DBDataSet>& dataSet,
                                 std::int16_t& iFormIndex) = 0;
};

// What the browser asks of the thermodynamics input control it hosts on its
// stream pages.
class ThermoControl {
 public:
  virtual ~ThermoControl() = default;
  // The control's streams (its own collection); DropStreams sets them to
  // nothing, which gives a new empty collection and leaves the old one to
  // whoever else holds it.
  virtual datamodel::ThermoStreams& Streams() = 0;
  virtual void DropStreams() = 0;
  // The collection Streams() names, shared: a holder keeps it after the
  // control is gone (the data set's StreamData).
  virtual std::shared_ptr<datamodel::ThermoStreams> SharedStreams() = 0;
  virtual const std::string& DefinitionsFile() const = 0;
  virtual void DefinitionsFile(const std::string& path) = 0;
  virtual const std::string& Cases() const = 0;
  virtual void Cases(const std::string& text) = 0;
  virtual bool PageFlag() const = 0;
  virtual void PageFlag(bool value) = 0;
  // The text of a stream count.
  virtual std::string CreateCases(std::int32_t count) = 0;
  // Commits a pending cell: 0, or 2 when the user cancels an invalid one.
  virtual void EndEdit(std::int16_t& response) = 0;
  // Whether stream i has a level with a pressure.
  virtual bool StreamComplete(std::int32_t stream) = 0;
  // Shows stream tabIndex (from 1) of the collection.
  virtual void ShowStream(std::int32_t tabIndex) = 0;
  // The events: StreamsChanged, RedrawRequest, HelpRequest(help index).
  std::function<void()> StreamsChanged, RedrawRequest;
  std::function<void(std::int32_t)> HelpRequest;
};

// The views and events the node-click handling reaches in the control. Each
// hook may be left empty; an empty one does nothing.
struct BrowserHooks {
  // NodeClick(program, tab caption, form index, tab index) to the host.
  std::function<void(const std::string&, const std::string&, std::int16_t, std::int16_t)>
      nodeClick;
  // TreeviewNodeDeleting(node) to the host, before the node goes.
  std::function<void(TreeNode&)> nodeDeleting;
  // DataItemCollectionChanged to the host.
  std::function<void()> dataItemCollectionChanged;
  // Which view is shown: the input panel, a stream page (stream index) or
  // the full results.
  std::function<void()> showInputPanel;
  std::function<void(std::int32_t)> showStreamPage;
  // The stream page shows stream (tab index) again, as Refresh asks.
  std::function<void(std::int32_t)> redisplayStream;
  std::function<void()> showResultsPage;
  // The view area's layout, after a view changed.
  std::function<void()> layout;
  // The panel's size in twips (width, height), for DisplayTab.
  std::function<std::pair<std::int32_t, std::int32_t>()> panelSize;
  // The stream nodes' names and pictures from the thermo control's streams.
  std::function<void()> streamsChanged;
  // Gives the tree the keyboard focus again.
  std::function<void()> focusTree;
  // UnitsConversion(position, Done, Cancelled) to the host, which may set
  // both flags.
  std::function<void(std::int16_t&, bool&, bool&)> unitsConversion;
  // The host events of the panel's edits: DataChanged(item index or -1),
  // ItemSelected(item reference), BrowserMouseUp(button, caption, form,
  // tab), Help(help index), PopulateSpecialCombo(values, enumeration tag).
  std::function<void(std::int16_t)> dataChanged;
  std::function<void(const std::string&)> itemSelected;
  std::function<void(std::int16_t, const std::string&, std::int16_t, std::int16_t)> browserMouseUp;
  std::function<void(std::int32_t)> help;
  std::function<void(std::string&, std::string&)> populateSpecialCombo;
  // Repaints the view area.
  std::function<void()> refreshView;
  // The thermo control's streams set to nothing (a new empty collection).
  std::function<void()> dropStreams;
};

}  // namespace keld::browser
