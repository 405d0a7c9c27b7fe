#pragma once
// The process-stream import's windows: frmPSFImport ("Import PSF Data"), a
// view of PSFImportLogic's grid model and states over the spreadsheet
// adapter, and frmPSFColourKey ("PSF Import Colour Key"), which explains the
// grid's colours. installImportServices() makes them the import windows of
// the interface-file command.

#include <memory>
#include <string>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/shape.h"
#include "app/controls/spreadsheet.h"
#include "app/import/psf_import.h"

namespace keld::app::importforms {

class frmPSFColourKey : public controls::Form {
  Q_OBJECT
 public:
  explicit frmPSFColourKey(QWidget* parent = nullptr);
  controls::Frame* fraKey;
  controls::Shape* shpMultiIndex;
  controls::Label* Label1;
  controls::Shape* shpInUse;
  controls::Label* Label2;
};

class frmPSFImport : public controls::Form {
  Q_OBJECT
 public:
  explicit frmPSFImport(QWidget* parent = nullptr);

  // ---- the public members ----
  std::shared_ptr<psf::PSFScanner> PSFData() const { return logic.PSFData(); }
  bool OKExit() const { return logic.OKExit(); }
  void UNITS(std::int16_t units);
  std::int16_t UNITS() const { return logic.UNITS(); }
  bool QueryPSF(const std::string& fileName);

  controls::Spreadsheet* ssPSFInfo;
  controls::Label *lblPSFTitle, *lblUnits;
  controls::ComboBox* cbUnits;
  controls::CheckBox *cbSepPP, *cbMergePropSets;
  controls::CommandButton *cmdOK, *cmdCancel, *cmdHelp, *cmdShowKey, *cmdSavePSF;

  psf::PSFImportLogic logic;

  // Shows the logic's model in the controls.
  void render();

 protected:
  void QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Resize() override;

 private:
  void renderCell(int col, int row);
  psf::PSFImportServices services();
  bool rendering_ = false;
};

// Fills interfaceImportServices() with the import window, the simulator
// case link and the merge.
void installImportServices();
// The program's one import window, made on first use.
frmPSFImport& importWindow();

}  // namespace keld::app::importforms

namespace keld::app::importforms {

// The simulator link's preferences dialog ("Parameters Used by SIMVO"): the
// initial efficiency and the pressure-level grid of the program's one
// preferences object, taken over on OK.
class frmSimvoParameters : public controls::Form {
  Q_OBJECT
 public:
  explicit frmSimvoParameters(QWidget* parent = nullptr);
  controls::Frame *fraInitialEfficiency, *fraPressureLevels;
  controls::TextBox* txtInitialEfficiency;
  controls::CommandButton *cmdDefaultInitialEfficiency, *cmdDefaultPressureLevels, *cmdOK,
      *cmdCancel;
  controls::Label *lblInitialEfficiency, *lblPressureLevels;
  controls::Spreadsheet* ssPressureLevelFractions;

 protected:
  void Form_Load() override;

 private:
  void cmdOK_Click();
};

}  // namespace keld::app::importforms

#include "app/import/forms/spreadsheet_grid.h"
#include "app/import/simvo_link.h"
#include "app/util/forms/frm_msg.h"

namespace keld::app::importforms {

// The simulator case link ("Exchangers in " and the case): the exchangers
// of a simulator case in cmbExchangers, the chosen one's streams in the
// conditions grid ssConditions, OK has the generator write the PSF.
class frmSVC : public controls::Form {
  Q_OBJECT
 public:
  explicit frmSVC(QWidget* parent = nullptr);
  ~frmSVC() override;

  bool Initialize(const std::string& FileName);
  bool bSucceeded() const { return logic.bSucceeded; }
  bool ShellSideIsHot() const { return logic.ShellSideIsHot; }

  controls::Frame *fraExchangers, *fraConditions;
  controls::ComboBox* cmbExchangers;
  controls::Spreadsheet* ssConditions;
  controls::CommandButton *cmdOK, *cmdClose;

  SpreadsheetGrid grid;
  psf::SimvoLinkLogic logic;

  // Shows the logic's state in the controls.
  void render();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  psf::SimvoLinkServices services();
  std::unique_ptr<forms::frmMsg> wait_;
  bool rendering_ = false;
};

}  // namespace keld::app::importforms

#include <QPointer>

namespace keld::app::importforms {
// The simulator case window of the interface-file command while it is open.
QPointer<frmSVC>& svcWindow();
}  // namespace keld::app::importforms
