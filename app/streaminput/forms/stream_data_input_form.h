#pragma once
// The thermodynamics input window frmStreamDataInput, captioned "NORV Thermo
// - Properties Input": an MDI child hosting the program's thermodynamics
// control NORVThermo1, with a Help button and the size-limit hook. Its rules
// (building the streams, the exchange with the case, the close check) are
// app/streaminput's ThermoInput; the window is the view over them.
//
// One instance lives at a time: made on first use by the property-input
// command, hidden (not unloaded) when the user closes it, and discarded
// without the close check when a new case starts or a case is read (its
// edits belong to the case left, which the command has asked about).

#include <cstdint>
#include <string>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/message_hook.h"
#include "app/streaminput/forms/norv_thermo.h"
#include "app/streaminput/thermo_input.h"

namespace keld::app::streamforms {

inline constexpr const char* kStreamDataInputCaption = "NORV Thermo - Properties Input";
inline constexpr std::int32_t kHelpThermoInput = 1550;
// The window's outer size and its minimum, twips.
inline constexpr int kThermoWindowWidth = 10815, kThermoWindowHeight = 8235;

class frmStreamDataInput final : public controls::Form, public ThermoInputView {
  Q_OBJECT
 public:
  explicit frmStreamDataInput(QWidget* parent = nullptr);
  ~frmStreamDataInput() override;

  NORVThermo* NORVThermo1 = nullptr;
  controls::CommandButton* cmdHelp = nullptr;
  controls::MessageHook* mhSizeLim = nullptr;

  // ---- public members, in order ----
  void Activate() { rules_.Activate(); }
  bool sb_StoreTheStreamValues() { return rules_.sb_StoreTheStreamValues(); }
  void sb_LoadTheStreamValues() { rules_.sb_LoadTheStreamValues(); }
  void Terminate(std::int16_t& cancel) { rules_.Terminate(cancel); }
  bool Initialized() const { return rules_.Initialized(); }
  bool DataStored() { return rules_.DataStored(); }
  bool StoreData() { return rules_.StoreData(); }

  // The window's state (m_bDataStored, m_bHidden, ...).
  ThermoInput& rules() { return rules_; }

  // ---- handlers ----
  void cmdHelp_Click();
  void mhSizeLim_Message(std::int32_t msg, std::intptr_t lParam);

  // ---- ThermoInputView ----
  NORVThermoModel& Control() override { return *NORVThermo1; }
  bool Visible() const override;
  void Show() override;
  void Hide() override;
  void PlaceChild() override;
  std::string DefinitionsFile() const override;
  std::int16_t DebugLevel() const override;

 protected:
  void Form_Load() override;
  void Form_Activate() override {}
  void QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void Form_Resize() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ThermoInput rules_{*this};
};

// The window, made and entered into the frame's area on first use.
frmStreamDataInput& streamDataInputForm();
// Sets the frame the window lives in (the main window).
void setStreamFormsFrame(controls::MdiForm* frame);
// Fills the program's reference (frmStreamDataInput()) and the input
// windows' seam that opens the window (its Activate, then to the front).
void installStreamDataInput();

}  // namespace keld::app::streamforms
