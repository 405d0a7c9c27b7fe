#pragma once
// The rules of the thermodynamics input window (frmStreamDataInput), apart
// from the window: building the control's streams from the case, moving
// property values and the per-stream records 301 to 304 between the control
// and the case, re-synchronising a hidden window, and the close check with
// its questions. The window (app/streaminput/forms) is a thin view over this
// class; tests drive it through a view of their own.
//
// Stream i of the control (from 1) is stream index i - 1 of the case; the
// case holds 16 streams of 10 pressure levels, and nothing is read or
// written outside them. Values of the stream property table lie at
// ((level - 1) x giPropertyItemCount + iItemIndex(k) + j, stream index) for
// point j of table property k (0 to 17), j below that property's
// iItemCount; 1E30 means no value, and any value above 1E20 loads as none.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/streaminput/thermo/thermo_model.h"
#include "app/streaminput/thermo/thermo_stream_xml.h"

namespace keld::app {

// What the rules need of the window.
class ThermoInputView {
 public:
  virtual ~ThermoInputView() = default;
  virtual NORVThermoModel& Control() = 0;
  // The window shown (its own setting, which holds while it closes).
  virtual bool Visible() const = 0;
  // Shows the window modeless and brings it to the front; hides it.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Places the new window as a new child window (the cascade).
  virtual void PlaceChild() {}
  // The XML input file the case was read from (the control's definitions).
  virtual std::string DefinitionsFile() const { return {}; }
  // The main window's debug level (MechDebug).
  virtual std::int16_t DebugLevel() const { return 0; }
};

// The quantity code of table property k (0 to 17).
std::int32_t fn_lThermoQuantity(std::int16_t k);
// The unit set of the stream (record 301 item 9 at level 1): 2 for a text
// holding "B", else 3 for "M", else 1 for "S" (capitals only), else the
// text's number rounded.
std::int16_t fn_iStreamUnitsSet(std::int16_t streamIndex);
// The unit set a units item's text names, by the same rule.
std::int16_t fn_iUnitSetOfText(const std::string& text);

// The main window's saved stream collection, or nothing.
std::shared_ptr<SavedThermoStreams> fn_objSavedThermoStreams();

class ThermoInput {
 public:
  explicit ThermoInput(ThermoInputView& view) : view_(view) {}

  // ---- the window's public members, in order ----
  // Brings the window up; re-synchronises it first when it was hidden.
  void Activate();
  // Stores the control's streams into the case; false (after a message, with
  // nothing written) when a value cannot be converted into the case's units.
  bool sb_StoreTheStreamValues();
  void sb_LoadTheStreamValues();
  // The close check: cancel 2 when the user chose to keep the window open.
  void Terminate(std::int16_t& cancel);
  bool Initialized() const { return m_bInitialized; }
  bool DataStored();
  bool StoreData();

  // ---- loading and closing ----
  // Form_Load's filling of the control (the window shows the please-wait
  // window around it): builds the streams and sets the two flags.
  void sb_InitThermoInput();
  void sb_RefreshThermoStreams(ThermoStreams& streams);
  // The target receives a copy of the source.
  static void sb_CopyStream(const ThermoStream& source, ThermoStream& target);
  // The user's close box (unload mode 0): the check, then the window hidden
  // unless it was cancelled; the unload is always cancelled.
  void Form_QueryUnload(std::int16_t& cancel, std::int16_t unloadMode);
  // The program's unload: the check with the unload's cancel.
  void Form_Unload(std::int16_t& cancel);

  // ---- one value of the stream property table ----
  // The value of point j of property k at (stream from 1, level from 1) in
  // internal units, nothing when not given or outside the table.
  std::optional<double> sb_GetPropertyValue(std::int16_t stream, std::int16_t level,
                                            std::int16_t k, std::int16_t point,
                                            std::int32_t quantity) const;

  // ---- the window's members ----
  bool m_bDataStored = false;
  bool m_bInitialized = false;
  std::int16_t m_iNumStreams = 0;
  bool m_bHidden = false;
  bool m_bSameUnits = false;
  std::int32_t m_lUnitsSet = 0;
  bool m_bSkipResize = false;

 private:
  // The unit-set state of stream index s.
  void unitSetState(std::int16_t s);
  // The number of streams exchanged.
  std::int16_t exchangedStreams() const;
  // Steps 5 and 6 of the building: the control's streams from the saved
  // collection or anew from the case.
  void buildStreams();
  void buildStream(ThermoStream& stream, std::int16_t i);
  void nameStream(ThermoStream& stream, std::int16_t i) const;
  // Data source from record 302 item 3 (and 4); true when set to -1 by the
  // last case (the building makes levels from the process pressures then).
  bool setDataSource(ThermoStream& stream, std::int16_t s, bool refresh) const;
  std::int32_t pressureSet() const { return m_bSameUnits ? -1 : m_lUnitsSet; }

  ThermoInputView& view_;
};

}  // namespace keld::app
