#pragma once
// Shrinks a spreadsheet to the room a window leaves it: first the visible
// column count, then the visible row count, each from all of the sheet's
// columns (rows) down by one while the sheet is larger than the room and
// more than one stays visible. The sheet resizes itself to its visible
// counts, so the row loop sees the width the column loop left.
//
// Sheet: int MaxCols(), MaxRows(), VisibleCols(), VisibleRows(), Width(),
// Height() (twips), and void VisibleCols(int), VisibleRows(int).

namespace keld::app::resultsmenu {

template <class Sheet>
void fitTableToRoom(Sheet& sheet, int roomWidth, int roomHeight) {
  sheet.VisibleCols(sheet.MaxCols());
  while (sheet.Width() > roomWidth && sheet.VisibleCols() > 1)
    sheet.VisibleCols(sheet.VisibleCols() - 1);
  sheet.VisibleRows(sheet.MaxRows());
  while (sheet.Height() > roomHeight && sheet.VisibleRows() > 1)
    sheet.VisibleRows(sheet.VisibleRows() - 1);
}

}  // namespace keld::app::resultsmenu
