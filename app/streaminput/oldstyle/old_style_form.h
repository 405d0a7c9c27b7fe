#pragma once
// The old-style stream property form (fPPP) without its window: one data set
// per stream and pressure level, each with its header (name, phase, data
// source, code, reference pressure, pressure dependence, units set), the
// state of every field the window shows, and every decision of loading,
// showing, saving and storing the data sets, adding and deleting pressure
// levels, the header fields' handlers, the units-set change and the OK,
// Apply, Cancel and sub-form commands. The window mirrors `fields` after
// each call and passes the user's edits in.
//
// A data set keeps its stream and level as numbers: its Tag (10 x stream +
// level) is shown, never decoded, since the input holds 10 levels and level
// 10 of stream 1 would decode as stream 2. The level counts the form changes
// stay on the form until it stores (Add), or reach the input at once with
// the values they move (Delete).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/streaminput/header_panel.h"
#include "app/streaminput/readpp.h"
#include "datamodel/reader/user_databank.h"

namespace keld::app {

// The positions of the stream record's items in the property databank,
// found by their labels (-1 for one it lacks).
struct StreamItems {
  std::int16_t streamNumber = -1, dataForm = -1, source = -1, code = -1, components = -1,
               phase = -1, vle = -1, mixing = -1, units = -1, lowerLimit = -1, name = -1,
               molWeight = -1, pressDep = -1, refPress = -1, flowRate = -1, upperLimit = -1,
               override = -1, streamType = -1, shearRate = -1, lowerExponent = -1,
               upperExponent = -1, diffusion = -1, diffusionTemperature = -1;
};
const StreamItems& streamItems();
void refreshStreamItems();

// One data set.
struct StreamData {
  std::int16_t Tag = 0;  // 10 x stream + level, for display only
  std::string Name;
  std::int16_t Phase = 0;     // phase list position
  std::int16_t Source = 0;    // data-source list position
  std::string RefPress;       // "" when not given
  std::int16_t PressDep = 0;  // the check box, 0 or 1
  std::int16_t OutputToDB = 0;
  std::int16_t AddPStatus = 0;
  bool DelPStatus = false;
  std::int16_t Stream = 0;  // 1-based
  std::int16_t UNITS = 0;   // units list position
  std::string PressLabel;
  std::int16_t DBCode = 0;  // code list position (user databank, components) or stored code
  std::int16_t level = 1;   // 1-based
  // The pressure-dependence code as stored (0 not set, 1 not used, 2 used).
  std::int16_t pressDepCode = 0;
  static void Copy(const StreamData& from, StreamData& to) { to = from; }
};

// The outside thermodynamics component's cases, one per stream; none is
// registered in this build (objThermoCases() is null) and tests set a fake.
class ThermoCases {
 public:
  virtual ~ThermoCases() = default;
  virtual int Count() const = 0;
  virtual void Add() = 0;
  // Case i (1-based): its name, the text of a case code, taking a text.
  virtual void Name(int i, const std::string& name) = 0;
  virtual std::string CodeText(int i, int code) = 0;
  virtual void TakeText(int i, const std::string& text) = 0;
};
ThermoCases* objThermoCases();
ThermoCases* setThermoCases(ThermoCases* cases);

// Everything of the form a user sees, in the form's control names.
struct StreamFields {
  std::string tbName, tbRefPress, lRefPressUnits, lCode = "Stream Type";
  ListState ddlPhase, ddlDataSource, ddlCode, ddlUnits;
  std::int16_t cbPressDep = 0;
  bool headerEnabled = true;  // phase, code, pressure, units, their labels and Output Options
  bool Com_PropertyTable = true, Com_Advanced = false, Com_AddPressure = true,
       Com_DelPressure = true;
  std::string Com_PropertyTableCaption = "&Property Table...", Com_AdvancedCaption = "&Advanced...";
  std::vector<std::string> tabs;  // captions of the visible tabs
  std::vector<std::int16_t> tabTags;
  int selectedTab = 0;
  std::int32_t tbNameTag = 0, ddlPhaseTag = 0, ddlDataSourceTag = 0, ddlCodeTag = 0,
               tbRefPressTag = 0, cbPressDepTag = 0, ddlUnitsTag = 0;
};

inline constexpr const char* kOldStyleRefusal =
    "This option cannot be selected under 'Old Style Physical Properties'";
inline constexpr std::int32_t kOldStyleHelp = 25502, kOldStyleFormHelp = 59414,
                              kOldStyleTabHelp = 114;
inline constexpr std::int16_t kMaxPressureLevelsAdded = 9;
inline constexpr std::size_t kStreamNameLimit = 30;

// What a sub-form command hands over: the stream index and the level.
struct SubFormTarget {
  std::int16_t stream = 0;  // giStream
  std::int16_t level = 1;   // giPressureLevel
};

class OldStyleProperties {
 public:
  // The property-table families that move with their levels (the
  // program's), asked for when needed.
  explicit OldStyleProperties(std::function<PropertyLineTables()> tables = {});
  // A form still loaded withdraws its data sets from the component forms.
  ~OldStyleProperties() { discard(); }
  OldStyleProperties(const OldStyleProperties&) = delete;
  OldStyleProperties& operator=(const OldStyleProperties&) = delete;

  // Form_Load; false (after a message naming the count and the limit) when
  // the input holds more data sets than the form: the form does not open.
  bool Form_Load();
  void sb_GetTheStreamValues();
  void sb_ShowStream(int tab);
  void sb_SaveStreamFromControls(int tab);
  void sb_StoreTheStreamValues();
  void sb_ShiftPropertyArrays(std::int16_t stream, std::int16_t level, std::int16_t count);

  void tabClick(int tab);
  void activate();
  void deactivate();
  // The unload: false when the component count check keeps the form.
  bool Form_Unload();
  // The deck reader and File New: unloaded as cancelled, without the check.
  void discard();

  void Com_AddPressure_Click();
  void Com_DelPressure_Click();

  void tbName_Change(const std::string& text);
  // The reference pressure's key filter: true when the key passes.
  bool tbRefPress_KeyPress(const std::string& character) const;
  void tbRefPress_Change(const std::string& text);
  void cbPressDep_Click(std::int16_t value);
  void ddlPhase_Click(int index);
  void ddlCode_Click(int index);
  void ddlDataSource_Click(int index);
  void ddlUnits_Click(int index);

  void bApply_Click();
  // OK: false when the count check keeps the form.
  bool bOk_Click();
  bool bCancel_Click();
  SubFormTarget Com_Advanced_Click();
  SubFormTarget Com_OutputCode_Click();
  // The property table's caption.
  std::string Com_PropertyTable_Click(SubFormTarget& target);

  std::string statusText(int tab) const;
  TabLayout layout(int tabHeight, int tabsPerRow, int panelWidth, int panelHeight,
                   int stripTop) const;
  // The help topic of a field's F1 (its Tag), or the strip's.
  std::int32_t helpOf(const std::string& control) const;

  StreamFields fields;
  std::vector<StreamData> m_colStreams;
  std::array<std::int16_t, 37> m_iStreamUnits{};
  std::array<std::int16_t, 37> m_iStreamSource{};
  std::string m_sLastName;
  bool m_bCancelled = false;
  bool m_bLoading = false;
  datamodel::UserDataBank m_objUserDataBank;
  std::int16_t m_iUserDBEntryCount = 0;
  std::int16_t m_iUserDBMaxNumber = 0;
  // The level count per stream index as the form holds it.
  std::array<std::int16_t, 16> levels{};
  // The fPPPadvanced mode the Advanced button opens.
  std::int16_t AdvanceType = 0;
  bool loaded = false;

 private:
  void fillCodeList(int source);
  void sb_EnableForDataSource(int source, std::int16_t stream = 0);
  void sb_SetAdvancedButton(int k);
  void sb_RemoveUnavailableStreamTypes();
  void setTabCaption(int tab, const std::string& name);
  std::int16_t streamsWalked() const;
  std::int16_t totalLevels() const;
  void clearLevel(std::int16_t stream, std::int16_t level);
  void convert(int tab, std::int16_t from, std::int16_t to);
  PropertyLineTables tables() const;
  std::function<PropertyLineTables()> tables_;
};

// The units label of a units-list position ("bars", "psi", "kgf/cm" and the
// square sign; empty for a position beyond the table).
std::string pressureUnitsLabel(int position);

}  // namespace keld::app
