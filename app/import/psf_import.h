#pragma once
// The process-stream import window (frmPSFImport, "Import PSF Data") apart
// from its widgets: the grid ssPSFInfo as a model of cells, the check boxes
// and buttons as states, and every decision the window takes: the default
// targets, the pair rule, the property-set choices, the temperatures, the
// overwrite and duplicate marks, and what OK hands over to the merge. A
// window (app/import/forms) shows the model and passes the user's actions in.
//
// Grid rows and columns count from 1: rows 1 and 2 are headers, row r >= 3
// is PSF stream r - 3. Columns: 1 name, 2 T(in), 3 T(out), 4 process target,
// 5 property target (and process target while cbSepPP is clear), 6 the
// property sets taken. A choice cell's value is the index of its entry.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/import/psf_scanner.h"

namespace keld::app::psf {

// Cell colours as RGB; kWindowColour stands for the window background.
inline constexpr std::uint32_t kWindowColour = 0xFFFFFFFF;
inline constexpr std::uint32_t kYellow = 0xFFFF00;
inline constexpr std::uint32_t kRed = 0xFF0000;

struct PSFGridCell {
  std::string text;
  bool choice = false;
  std::string list;  // a choice cell's entries joined by tabs
  std::int16_t value = 0;
  bool locked = false;
  bool grey = false;  // grey text
  bool rightAligned = false;
  std::uint32_t colour = kWindowColour;
};

class PSFGridModel {
 public:
  static constexpr int kColumns = 6;
  void SetRows(int rows);
  int Rows() const { return static_cast<int>(cells_.size()); }
  // The cell at (col, row); a cell outside the grid is a scratch cell.
  PSFGridCell& Cell(int col, int row);
  const PSFGridCell& Cell(int col, int row) const;
  bool column4Hidden = true;
  int activeCol = 5, activeRow = 3;
  int headerRowHeight = 300;  // twips
  int dataRowHeight = 375;

 private:
  std::vector<std::array<PSFGridCell, kColumns>> cells_;
  mutable PSFGridCell scratch_;
};

// What the window reaches outside itself.
struct PSFImportServices {
  // Shows the window modally; returns when it has closed (the user's
  // actions reach the logic through its handlers meanwhile).
  std::function<void()> showModal;
  // The property-set selection dialog over a stream: 1 OK, 2 Cancel, 3 one
  // set, 4 two sets.
  std::function<std::int16_t(PSFStream&)> showProperties;
  // The colour key window, modal over the dialog.
  std::function<void()> showColourKey;
  // The save dialog: the chosen path, or empty after Cancel or a failure.
  std::function<std::string(const std::string& defaultName)> chooseSavePath;
  // Context help.
  std::function<void(std::int32_t context)> showHelp;
  // The window closes (OK, Cancel).
  std::function<void()> unload;
};

class PSFImportLogic {
 public:
  static constexpr std::int32_t kHelpContext = 1502;

  explicit PSFImportLogic(PSFImportServices services = {});

  // ---- the public members ----
  std::shared_ptr<PSFScanner> PSFData() const { return scanner_; }
  bool OKExit() const { return okFlag_; }
  void UNITS(std::int16_t units);
  std::int16_t UNITS() const { return units_; }
  bool QueryPSF(const std::string& fileName);

  // ---- the window ----
  void Form_Load();
  void cmdOK_Click();
  void cmdCancel_Click();
  // The window's close box: closes as Cancel does.
  void Form_QueryUnload();
  void cmdHelp_Click();
  void cmdShowKey_Click();
  void cmdSavePSF_Click();
  void cbSepPP_Click(bool checked);
  void cbMergePropSets_Click(bool checked);
  void cbUnits_Click(std::int16_t index) { UNITS(index); }
  // The grid: true refuses the move.
  bool ssPSFInfo_LeaveCell(int col, int row, int newCol, int newRow) const;
  // A choice cell changed to `entry` (the model already holds it).
  void ssPSFInfo_Change(int col, int row);
  void ssPSFInfo_Click(int col, int row);

  // ---- the decisions, for the window and its tests ----
  void sb_FillPSFGrid();
  static std::string fn_sImportToList(std::int16_t targets);
  static std::string fn_sPropertyChoiceList(std::int16_t sets);
  static void sb_SetPropertySetImport(PSFStream& stream, int choice);
  void sb_RefreshMarks();
  bool fn_bProcessOverwrite(std::int16_t stream) const;
  bool fn_bPropertyOverwrite(std::int16_t stream) const;
  bool fn_bMarkDuplicateTargets(int col);
  void sb_WriteTemperatures();
  std::string UnitLabel() const;

  // ---- state the window shows ----
  PSFGridModel grid;
  std::string lblPSFTitle = "<File Title>";
  std::int16_t cbUnits = 1;
  bool cbSepPP = false;
  bool cbSepPPEnabled = true;
  bool cbMergePropSets = false;
  bool cmdShowKeyVisible = false;
  bool cmdOKEnabled = true;
  bool cmdSavePSFVisible = false;
  std::int16_t Targets() const { return targets_; }
  std::int16_t StreamRows() const { return streams_; }
  const std::vector<std::int16_t>& RememberedChoices() const { return remembered_; }

 private:
  std::int16_t defaultTargets() const;
  void pairRule(int col, int row);
  void propertyChoice(int row);
  // The property-set selection for a stream; its answers 3 and 4 applied to
  // the cell and the marks. Returns the selection's answer.
  std::int16_t selectSets(PSFStream& stream, PSFGridCell& cell);
  bool levelsFit();

  PSFImportServices services_;
  std::shared_ptr<PSFScanner> scanner_;
  std::int16_t targets_ = 1;
  std::int16_t streams_ = 0;
  std::vector<std::int16_t> remembered_;
  bool okFlag_ = false;
  std::int16_t units_ = 1;
};

// The window's layout on resize: control rectangles in twips.
struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }
  bool operator==(const Rect&) const = default;
};
struct PSFImportLayout {
  Rect ssPSFInfo, cbUnits, lblUnits, lblPSFTitle, cmdHelp, cmdCancel, cmdOK, cmdShowKey,
      cmdSavePSF, cbSepPP, cbMergePropSets;
  bool operator==(const PSFImportLayout&) const = default;
};
// The design layout of the window (client area 8610 x 3870).
PSFImportLayout psfImportDesignLayout();
// The layout for a client area, from the current one.
PSFImportLayout psfImportResize(const PSFImportLayout& current, int clientWidth, int clientHeight);
int fn_iLarger(int a, int b);

}  // namespace keld::app::psf
