#pragma once
// The windows of the component property input, each a thin view over its
// form in keld_app_compinput: the component list fComp, the compound search
// frmDIPPR, the property table fPropComp with its plot PropGraphForm, the
// critical constants fCompAdv, the compositions fComposition and the
// property-set choice frmSelectProps.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/compinput/component_list.h"
#include "app/compinput/composition.h"
#include "app/compinput/compound_list.h"
#include "app/compinput/critical_constants.h"
#include "app/compinput/property_plot.h"
#include "app/compinput/property_set_choice.h"
#include "app/compinput/property_table.h"
#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/graph.h"
#include "app/controls/spreadsheet.h"
#include "app/controls/tab_strip.h"
#include "app/controls/timer.h"

namespace keld::app::compforms {

class fComp : public controls::Form {
  Q_OBJECT
 public:
  explicit fComp(QWidget* parent = nullptr);

  controls::CommandButton *bOk, *bComposition, *Com_PropertyTable, *Com_DeleteComponent,
      *Com_AddComponent, *Com_Help, *bDIPPR, *bCancel, *bApply;
  controls::PanelFrame* SSPanel1;
  controls::CheckBox* cbOutputToDB;
  controls::ComboBox *ddlUnits, *ddlCode, *ddlDataSource, *ddlPhase;
  controls::TextBox *tbCode, *tbName;
  controls::Label *lCode, *Label1, *Label2, *Label3, *Label6;
  controls::TabStrip* SSTab_Components;

  ComponentList list;  // the form's state and decisions

  // Mirrors the list's fields into the controls.
  void showFields();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_Activate() override;
  void Form_Deactivate() override;

 private:
  void arrange();
  void help(const std::string& tag);
  void openPropertyTable();
  void openCompositions();
  void openSearch();
  bool syncing_ = false;
};

class frmDIPPR : public controls::Form {
  Q_OBJECT
 public:
  explicit frmDIPPR(const CompoundList& compounds, QWidget* parent = nullptr);

  controls::Label* Label2;
  controls::TextBox* tbMatch;
  controls::OptionButton *opStart, *opAnywhere;
  controls::ListBox* List1;
  controls::Frame* fraMessage;
  controls::Label *Image1, *Label1, *lMessage, *lDetails;
  controls::CommandButton *bOK, *bCancel, *bHelp;
  controls::TimerControl* Timer1;

  CompoundPicker picker;
  // The code chosen by OK or a double-click, none otherwise.
  std::optional<std::int16_t> chosen;

  void showList();

 protected:
  void Form_Unload(int& Cancel) override;

 private:
  void take();
  const CompoundList& compounds_;
  bool syncing_ = false;
};

class fPropComp : public controls::Form {
  Q_OBJECT
 public:
  fPropComp(int phase, int unitsPosition, QWidget* parent = nullptr);

  controls::Spreadsheet* Spread1;
  std::vector<controls::Label*> Label1;
  controls::Label* Label2;
  controls::TextBox* Txt_MolWeight;
  controls::CommandButton *Com_PropertyGraph, *Com_Advanced, *Com_Help, *bOK, *bCancel;

  PropertyTable table;

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void showCells();
  void openPlot();
  int phase_, units_;
  bool syncing_ = false;
};

// The grid's cells as the plot reads them.
class GridCells : public CellTextSource {
 public:
  explicit GridCells(const controls::Spreadsheet& grid, int row) : grid_(grid), row_(row) {}
  std::string cellText(int column, int row) const override { return grid_.GetText(column, row); }
  int currentRow() const override { return row_; }

 private:
  const controls::Spreadsheet& grid_;
  int row_;
};

class PropGraphForm : public controls::Form {
  Q_OBJECT
 public:
  // Builds the chart of the calling grid's current row (giGraphSource,
  // gsGraphXTitle and gsGraphYTitle as the caller set them).
  PropGraphForm(const CellTextSource& grid, int points, QWidget* parent = nullptr);

  controls::Graph* Graph1;
  controls::CommandButton* Command1;
  PlotData plot;
};

class fCompAdv : public controls::Form {
  Q_OBJECT
 public:
  explicit fCompAdv(int unitsPosition, QWidget* parent = nullptr);

  controls::TextBox *Txt_CriticalTemperature, *Txt_CriticalPressure, *Txt_CriticalDensity,
      *Txt_AcentricFactor, *txt_DiffusionParameter;
  controls::Label *Label1, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9;
  controls::CommandButton *bOK, *bCancel;

  CriticalConstants constants;

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  controls::TextBox* box(CriticalConstants::Box b) const;
  int units_;
  bool syncing_ = false;
};

class fComposition : public controls::Form {
  Q_OBJECT
 public:
  explicit fComposition(QWidget* parent = nullptr);

  controls::CommandButton *Com_Help, *bOK, *bCancel;
  controls::Spreadsheet* Spread1;

  CompositionGrid grid;

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void showTotals();
  bool syncing_ = false;
};

class frmSelectProps : public controls::Form {
  Q_OBJECT
 public:
  explicit frmSelectProps(QWidget* parent = nullptr);
  // Shows the stream's sets modally; the button that ended the dialog.
  std::int16_t ShowProperties(PSFStream& stream);
  std::int16_t ReturnCode() const { return choice.ReturnCode(); }

  controls::Label* Label1;
  std::vector<controls::CheckBox*> chkPropSel;
  controls::CommandButton *cmd1ofN, *cmd2ofN, *cmdCancel, *cmdOK;

  PropertySetChoice choice;

  // Lays the boxes out for a stream (the load of ShowProperties).
  void layOut(PSFStream& stream);
};

// Opens fComp modally: the window of Find Item's Go To on a component record.
void showComponentWindow();
// Installs showComponentWindow as that window.
void installComponentWindow();

}  // namespace keld::app::compforms
