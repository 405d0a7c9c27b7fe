#pragma once
// The design window's own procedures, without the window: reading and
// updating the design data file, the fan databank, the design parameters of
// the case and the selected-design panel, the simulation case of a chosen
// design with its conversion and run, and the rules of the input fields.
// The window (frmDesign) holds a DesignWindowModel, implements the view and
// gives the services; every rule here is tested over a recording view.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/files/filemgmt.h"
#include "datamodel/model/item_data.h"

namespace keld::app {

// The entries and boxes of the window that the procedures read and write.
enum class DesignBox {
  Text1,          // the identity of a fan set to save
  txtDesDataIn,   // the seven design limits (0 to 6)
  txtDesFanDia,   // the four fan diameters (0 to 3)
  txtDesDataOut,  // the twelve boxes of the selected design (0 to 11)
  txtDcPos,       // the chart's width and length entries (0, 1)
};

class DesignWindowView {
 public:
  virtual ~DesignWindowView() = default;
  virtual std::string text(DesignBox box, int index) const = 0;
  virtual void setText(DesignBox box, int index, const std::string& text) = 0;
  // Selects `length` characters from character `start` of the entry.
  virtual void select(DesignBox box, int index, int start, int length) = 0;
  // Check1, "&Save to databank": 1 when ticked.
  virtual int Check1() const = 0;
  // Combo1, "Data available": its list and its enabled state.
  virtual void Combo1Clear() = 0;
  virtual void Combo1AddItem(const std::string& item) = 0;
  virtual void Combo1Enabled(bool enabled) = 0;
  // The text Combo1 shows; a single blank shows no entry as chosen.
  virtual void Combo1Text(const std::string& text) = 0;
  // The caption of lblDesFanUnit(0), the unit of the diameters ("mm", "in").
  virtual std::string lblDesFanUnit0() const = 0;
  virtual void cmdDcApplyEnabled(bool enabled) = 0;
  virtual void cmdDcParamCaption(const std::string& caption) = 0;
  virtual void cmdDcParamVisible(bool visible) = 0;
  virtual void beep() = 0;
};

struct DesignServices {
  // The case files' Save As: written, cancelled or failed.
  std::function<SaveAsOutcome()> saveAs;
  // sb_RunCalculation with the run mode.
  std::function<void(std::int16_t mode)> run;
  // Unloads the design window (after which the model may be gone).
  std::function<void()> unloadWindow;
  // sb_ShowHelp with a help context.
  std::function<void(std::int32_t context)> showHelp;
  // The design data file's layer: 0 or the errno of a failed write; the bytes
  // of a read, nothing when the file cannot be opened.
  std::function<int(const std::string& path, std::string_view bytes)> writeDesignData;
  std::function<std::optional<std::string>(const std::string& path)> readDesignData;
  // The local design screening (sb_DesignScreening unless replaced).
  std::function<void()> screening;
};

class DesignWindowModel {
 public:
  DesignWindowModel(DesignWindowView& view, DesignServices services);

  // ---- design data file and update ----
  // The update on entering the design envelope tab: the fan databank's save,
  // the panel's edited values, the file written, the screening run.
  void sb_InitDesign();
  // The file read once on the window's load, and the panel's entries filled.
  void sb_ReadDesignDataFile();

  // ---- fan databank: 1 read into Combo1, 2 append the diameters ----
  void sb_FanDatabank(std::int16_t mode);
  // The four default diameters (10, 11, 12 and 14 ft) into gfFanDia, the
  // window's diameters and the entries (whole numbers), Combo1 blank.
  void cmdFanDefaults_Click();
  // The databank entry n of Combo1's list into the entries and the
  // window's diameters; gfFanDia follows on the next screening.
  void Combo1_Click(int n);

  // ---- load ----
  // The unit sets of the case: item 1 of the geometry block and of the
  // process-data block (indexes 0 and 1), each plus one (1 SI, 2 British,
  // 3 Metric); a value outside 0 to 2 gives SI.
  void sb_ReadUnitSets();
  // The screening run through the services.
  void runScreening();

  // ---- design parameters and the selected-design panel ----
  void sb_RetrieveDesignDataLines();
  // 32767 or more tubes per row in design 1 sets gbDesignCalcError and leaves
  // the panel as it was.
  void sb_PopulateDesignOutput();

  // ---- simulation case of design iDesign (1 to 10) ----
  // False, after a message naming what is wrong and before anything is
  // written, for a design outside the filled rows, no pass, or a tube length
  // or tube count beyond 16 bits.
  bool sb_SetupSimulationData(std::int16_t design);
  // The symmetry test, the question, the save as, the write, the unload and
  // the run.
  void sb_SimulateDesign(std::int16_t iDesign);

  // ---- input fields ----
  void Text1_GotFocus();
  void txtDesDataIn_GotFocus(std::int16_t Index);
  void txtDesFanDia_GotFocus(std::int16_t Index);
  void txtDesDataIn_KeyPress(std::int16_t Index, std::int16_t& KeyAscii);
  void txtDesFanDia_KeyPress(std::int16_t Index, std::int16_t& KeyAscii);
  void txtDcBundle_KeyDown(std::int16_t Index, std::int16_t KeyCode, std::int16_t Shift);
  void txtDcPos_KeyDown(std::int16_t Index, std::int16_t KeyCode, std::int16_t Shift);

  // ---- form-level state ----
  std::int16_t m_iUnitSet = 1, m_iUnitSet2 = 1, m_iGeomUnitSet = 1;
  float m_fMaxBundleWidth = 0, m_fMinBundleWidth = 0, m_fSideFrameWidth = 0;
  std::array<float, 5> m_fFanDia{};  // 1 To 4
  std::string m_sDesignDataPath;
  bool m_bDesignInputChanged = false;
  bool mbolK5DFileOpened = false;
  bool mbolCloseChosen = false;
  std::array<double, 13> m_dDesignOutput{};

 private:
  void keyFilter(std::int16_t& KeyAscii);
  void selectAll(DesignBox box, int index);
  // Writes the file; false when the user chose not to go on.
  bool writeDesignData();

  DesignWindowView& view_;
  DesignServices services_;
};

// "Error in Run": the design calculation failed; gbDesignCalcError cleared.
void sb_ReportDesignCalcError();

// The code of a case's enumerated item as the deck gives it (record 105
// item 6: 0 or 1 counter-current, ...): the value of its entry, which the
// case holds by the entry's position in the item's list; 0 for the program
// default ("*"). An item of no list gives its integer.
std::int16_t fn_iCaseItemCode(std::int16_t record, std::int16_t item);
// The value that stores that code into such an item (its entry's position
// and text); the code itself where no entry stores it.
datamodel::ItemDataType fn_vCaseItemCodeValue(std::int16_t record, std::int16_t item,
                                              std::int16_t code);

// The symmetry test of a bundle of R rows and P passes, in 16-bit arithmetic
// with truncating remainders; a count below 1 is not symmetrical.
bool fn_bSymmetricalBundle(std::int16_t R, std::int16_t P);

}  // namespace keld::app
