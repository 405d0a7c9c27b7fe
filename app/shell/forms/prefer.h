#pragma once
// The preferences dialog: the files the program uses, the unit sets of the
// input blocks and of new cases, what opens after a calculation, the viewer
// font, the warning suppression, the side of the input-form tabs, the word
// processor and data-sheet template, and the mechanical-design page. A thin
// view over app/shell's preferences.h and unit_set_change.h: the load shows
// what they decide, the handlers hand the user's doing to them, and closing
// the window (OK or its close box) stores; Cancel stores nothing.
//
// One dialog object, prefer(), made on first use; it outlives its window, so
// that its opener reads FormRefreshNeeded after the modal dialog returned.

#include <QWidget>
#include <cstdint>
#include <memory>

#include "app/controls/common_dialog.h"
#include "app/controls/control_array.h"
#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/tab_control.h"
#include "app/shell/preferences.h"
#include "app/shell/unit_set_change.h"

namespace keld::app::shellforms {

inline constexpr const char* kPreferencesCaption = "Preferences";

class Prefer : public controls::Form {
  Q_OBJECT
 public:
  explicit Prefer(QWidget* parent = nullptr);
  ~Prefer() override;

  // ---- public members ----
  bool FormRefreshNeeded() const { return m_bFormRefreshNeeded; }
  // Selects the page (0 to 4; another or a hidden page gives 0) and shows the
  // dialog modal, centred on the screen.
  void ShowTab(QWidget* owner, std::int32_t tab);
  void sb_ConvertDataBlocks(std::int16_t iRow);
  void sb_StoreTheNewUnits(std::int16_t iRow);

  // ---- controls ----
  controls::TabControl* SSTab1;
  // Page 0 "Files".
  controls::Frame* fra_Paths;
  controls::Label *lbl_StreamLocation, *lbl_CompLocation, *lbl_DefaultFile, *lbl_MatDatabase,
      *lbl_MatDatabaseFilename;
  controls::TextBox *Txt_StreamLocation, *Txt_CompLocation, *Txt_DefaultFile, *txt_MatDatabase,
      *txt_matDatabaseFilename;
  controls::CommandButton* cmdMatDatabank;
  // The browse buttons: members 0, 1, 2, 4 and 5.
  std::unique_ptr<controls::ControlArray<controls::CommandButton>> cmdPifBrowse;
  // Page 1 "Units".
  controls::Frame* Frame4;
  std::unique_ptr<controls::ControlArray<controls::Label>> Lab_BlockName;
  std::unique_ptr<controls::ControlArray<controls::ComboBox>> Com_Units;
  controls::CheckBox *chkAllBlocks, *cbStdLabels;
  // Page 2 "General".
  controls::Frame *fraOutput, *fraViewerFont, *fraWarningMessages, *fraTabs;
  controls::ComboBox* comOutput;
  controls::Label *lbFontName, *lbFontSize;
  controls::TextBox *txtFontName, *txtFontSize;
  controls::CommandButton* cmdShowFont;
  std::unique_ptr<controls::ControlArray<controls::CheckBox>> chkWarningMessages;
  controls::CheckBox* chkTabs;
  // Page 3 "Word".
  controls::Frame *fraWord, *fraTema;
  controls::Label *lblWordLoc, *Label1;
  controls::TextBox *txtWordLoc, *txtTemaSheet;
  // Page 4 "Mechanical".
  controls::Frame *Frame1, *Frame2, *Frame3;
  controls::CheckBox *cbCustCodes, *cbSynchSketch, *cbMechAutoRun, *cbMechCopyWarning,
      *cbDisableThermal, *cbMechShowSP, *cbUseCodeCase22xx;
  controls::CommandButton* cmdEditCustCodes;
  controls::Label *Label2, *Label3, *Label4;
  controls::ComboBox *comStartModeNew, *comStartModeLoad, *comSPRunOptions;
  // Below the pages.
  controls::CommandButton *Command1, *Command2, *Com_Help;
  controls::CommonDialog* cdBrowse;

  // ---- handlers ----
  void Command1_Click();
  void Command2_Click();
  void Com_Help_Click();
  void cmdPifBrowse_Click(std::int16_t Index);
  void cmdShowFont_Click();
  void cbDisableThermal_Click();
  void cmdEditCustCodes_Click();
  void cmdMatDatabank_Click();
  void Com_Units_Click(std::int16_t Index);
  void chkAllBlocks_Click();
  void txtTemaSheet_LostFocus();
  void txtWordLoc_LostFocus();

  // The units page as the dialog keeps it (rows, marks, indices).
  const UnitsPage& unitsPage() const { return units_; }

 protected:
  void Form_Initialize() { m_bFormRefreshNeeded = false; }
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  // Shows the units page's rows as the core holds them.
  void showUnits();
  // Takes what the user entered from the controls.
  void takeEntered();

  bool m_bFormRefreshNeeded = false;
  bool m_bLoading = false;
  bool m_bCancelled = false;
  UnitsPage units_;
  PreferencesShown shown_;
  bool showing_ = false;  // the controls are being set from the core
  controls::Label* blockName0_;
  controls::ComboBox* units0_;
};

// The main window's common dialog, which the font button uses (the dialog's
// own until one is set).
void setPreferencesFontDialog(controls::CommonDialog* dialog);

// The program's preferences dialog, made on first use.
Prefer& prefer();
// Deletes it (tests, the program's end).
void destroyPrefer();

// Shows the dialog modally on the page, over the main window; true when the
// opener must close and reopen the input forms. The two openers (File >
// Preferences and the tabbed forms' Units button) come here.
bool showPreferencesDialog(std::int16_t tab);

}  // namespace keld::app::shellforms
