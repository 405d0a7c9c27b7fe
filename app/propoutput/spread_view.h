#pragma once
// What the results tables drive of the results spreadsheet window, as
// interfaces: the sheet (its named properties, sizes in twips once
// unittype is 2), the window's controls and the window itself. The window of
// the desktop program implements them over its spreadsheet adapter; tests
// record the calls.
//
// Colours are red + 256 x green + 65536 x blue; kButtonFaceColour is the
// system's button-face colour.

#include <cstdint>
#include <string>

namespace keld::app {

inline constexpr std::uint32_t kButtonFaceColour = 0x8000000Fu;
inline constexpr std::uint32_t kWhiteColour = 0xFFFFFFu;
inline constexpr std::uint32_t kBlackColour = 0x000000u;
inline constexpr std::uint32_t kSelectedDesignColour = 0xFFFFC0u;  // light cyan

// Spreadsheet actions the window runs.
inline constexpr int kSheetSelectBlock = 2, kSheetDeselectBlock = 14, kSheetCopyBlock = 22,
                     kSheetPrint = 32;

class ResultsSheet {
 public:
  virtual ~ResultsSheet() = default;
  virtual void AutoSize(bool on) = 0;
  virtual void unittype(int type) = 0;  // 2: sizes in twips
  virtual int ColWidth(int col) const = 0;
  virtual void ColWidth(int col, int twips) = 0;
  virtual int RowHeight(int row) const = 0;
  virtual void RowHeight(int row, int twips) = 0;
  // The addressed cell; -1 addresses every column or row.
  virtual void Col(int col) = 0;
  virtual void Row(int row) = 0;
  virtual void CellType(int type) = 0;  // 5 static text
  virtual void BackColor(std::uint32_t colour) = 0;
  virtual void TypeHAlign(int align) = 0;  // 0 left
  virtual void GridColor(std::uint32_t colour) = 0;
  virtual void EditModePermanent(bool on) = 0;
  virtual void TypeTextWordWrap(bool on) = 0;
  virtual void UserResize(int value) = 0;
  virtual void DisplayRowHeaders(bool on) = 0;
  virtual void DisplayColHeaders(bool on) = 0;
  virtual void ScrollBars(int value) = 0;  // 3 both
  virtual void ScrollBarExtMode(bool on) = 0;
  virtual void ColsFrozen(int cols) = 0;
  virtual int RowsFrozen() const = 0;
  virtual void RowsFrozen(int rows) = 0;
  virtual int MaxRows() const = 0;
  virtual void MaxRows(int rows) = 0;
  // Lowering it empties the dropped columns.
  virtual int maxCols() const = 0;
  virtual void maxCols(int cols) = 0;
  virtual int VisibleRows() const = 0;
  virtual void VisibleRows(int rows) = 0;
  virtual int VisibleCols() const = 0;
  virtual void VisibleCols(int cols) = 0;
  // The leftmost scrolling column.
  virtual int LeftCol() const = 0;
  virtual void LeftCol(int col) = 0;
  virtual void ReDraw(bool on) = 0;
  virtual void Visible(bool on) = 0;
  // The text of the addressed cell.
  virtual void Text(const std::string& text) = 0;
  virtual void SetText(int col, int row, const std::string& text) = 0;
  // Place and size in the window, twips.
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

// A button or list of the window.
class SpreadControl {
 public:
  virtual ~SpreadControl() = default;
  virtual bool Visible() const = 0;
  virtual void Visible(bool on) = 0;
  virtual bool Enabled() const = 0;
  virtual void Enabled(bool on) = 0;
  virtual int Top() const = 0;
  virtual int Height() const = 0;
};

class SpreadUnitList : public SpreadControl {
 public:
  virtual int ListIndex() const = 0;
  virtual void ListIndex(int index) = 0;
};

class ResultsSpreadWindow {
 public:
  virtual ~ResultsSpreadWindow() = default;
  virtual ResultsSheet& ssVranSpread() = 0;
  virtual SpreadUnitList& ComboUnits() = 0;
  virtual SpreadControl& bClose() = 0;
  virtual SpreadControl& bPlot() = 0;
  virtual SpreadControl& bNextStream() = 0;
  virtual SpreadControl& bPrevStream() = 0;
  virtual SpreadControl& bNextPressure() = 0;
  virtual SpreadControl& bPrevPressure() = 0;
  virtual SpreadControl& bMorePoints() = 0;
  virtual SpreadControl& bFewerPoints() = 0;
  // The text of tbTitle.
  virtual void tbTitle(const std::string& text) = 0;
  virtual std::string Caption() const = 0;
  virtual void Caption(const std::string& text) = 0;
  // 0 normal, 1 minimised, 2 maximised.
  virtual int WindowState() const = 0;
  // Outer size and place, and the inner (client) size, twips.
  virtual int Width() const = 0;
  virtual void Width(int twips) = 0;
  virtual int Height() const = 0;
  virtual void Height(int twips) = 0;
  virtual void Left(int twips) = 0;
  virtual void Top(int twips) = 0;
  virtual int ScaleWidth() const = 0;
  virtual int ScaleHeight() const = 0;
  // Fits the sheet's visible columns and rows to the window.
  virtual void VisibleColsAndRows() = 0;
};

}  // namespace keld::app
