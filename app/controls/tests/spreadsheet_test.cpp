/*
 * Drives a Spreadsheet with real key and mouse events and checks its texts, active cell, signals,
 * sizes and drawn pixels; the end covers the drop-down width helper and the lock for property
 * input. Cells are addressed column first and counted from 1, with 0 for the headings, while the
 * Qt model below counts from 0 with the row first. Col and Row name the cell that property calls
 * work on and are separate from the active cell, which the user moves. Most grid tests start with
 * ShownGrid::show(), since focus, editors and drawing need a window on screen. Once an editor is
 * open, keys go to the widget with the focus and not to the grid.
 */
#include "app/controls/spreadsheet.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "app/controls/control_helpers.h"
#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "app/util/program_state.h"
#include "app/util/tests/recording_main_window.h"
#include "keld_test_paths.h"

namespace keld::app::controls {
namespace {

TEST(Spreadsheet, TheStandardSettings) {
  Spreadsheet grid;
  SetupSpreadsheet(grid);
  EXPECT_TRUE(grid.TabStop());
  EXPECT_FALSE(grid.AllowDragDrop());
  EXPECT_EQ(grid.LockBackColor(), grid.palette().color(QPalette::Button));
  EXPECT_EQ(grid.CursorType(), CursorTypeDefault);
  EXPECT_EQ(grid.CursorStyle(), CursorStyleArrow);
  // Action 2 is what makes Enter move down after this set-up, which a later test checks with real
  // keys.
  EXPECT_EQ(grid.EditEnterAction(), 2);
  EXPECT_TRUE(grid.EditModeReplace());
  EXPECT_EQ(grid.SelectBlockOptions(), 15);
  EXPECT_TRUE(grid.ProcessTab());
}

// Locked cells take no edit and are drawn in the button-face colour.
TEST(Spreadsheet, LockedCellsInTheButtonFaceColour) {
  Spreadsheet grid;
  grid.setRowCount(3), grid.setColumnCount(3);
  grid.resize(320, 110);
  SetupSpreadsheet(grid);
  for (int row = 1; row <= 3; ++row) {
    grid.Lock(1, row, true);
    // Two ways of counting meet here: Lock(1, row) is the first column, while setItem(row - 1, 1)
    // fills the second, with 1.5, 3 and 4.5.
    grid.setItem(row - 1, 1, new QTableWidgetItem(QString::number(row * 1.5)));
  }
  // No item was made here for the first cell: Lock has to have created it, otherwise item() would
  // return null.
  grid.item(0, 0)->setText("Locked");
  grid.Lock(3, 2, true);
  grid.Lock(3, 2, false);
  EXPECT_TRUE(grid.Lock(1, 2));
  EXPECT_FALSE(grid.Lock(2, 2));
  EXPECT_FALSE(grid.Lock(3, 2)) << "unlocked again";
  EXPECT_FALSE(grid.Lock(3, 3)) << "a cell never set";
  // The current cell is moved to the last corner, away from the two cells sampled below, so that
  // its focus frame does not colour their pixels.
  grid.setCurrentCell(2, 2);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QImage shot = grid.viewport()->grab().toImage();
  const QRect locked = grid.visualRect(grid.model()->index(1, 0));
  const QRect open = grid.visualRect(grid.model()->index(1, 2));
  // Two pixels in from the corner lies inside the grid lines and before the text, so the sample is
  // plain background.
  EXPECT_EQ(shot.pixelColor(locked.topLeft() + QPoint(2, 2)), grid.palette().color(QPalette::Button));
  EXPECT_NE(shot.pixelColor(open.topLeft() + QPoint(2, 2)), grid.palette().color(QPalette::Button));
  grid.SetActiveCell(1, 2);
  SpreadsheetF2Key(grid, 113, 0);
  EXPECT_FALSE(grid.editing()) << "a locked cell opens no editor";
  // The attempt above moved the active cell; it is put back before the image is taken, so the
  // picture shows the same state on each run.
  grid.EditMode(false);
  grid.setCurrentCell(2, 2);
  QApplication::processEvents();
  EXPECT_TRUE(testing::matchesControlImage(&grid, "spreadsheet_locked", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR));
}

TEST(Spreadsheet, F2EditsTheActiveCellAndCtrlF2StopsEditing) {
  Spreadsheet grid;
  grid.setRowCount(3), grid.setColumnCount(3);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.SetActiveCell(2, 3);
  SpreadsheetF2Key(grid, 112, 0);  // F1: nothing
  EXPECT_FALSE(grid.EditMode());
  // SetActiveCell(2, 3) moved the active cell only; Col still has its starting value. F2 then
  // copies the active cell to Col and Row before it opens the editor.
  EXPECT_EQ(grid.Col, 1);
  SpreadsheetF2Key(grid, 113, 0);
  EXPECT_EQ(grid.Col, 2);
  EXPECT_EQ(grid.Row, 3);
  EXPECT_TRUE(grid.EditMode());
  EXPECT_TRUE(grid.EditModePermanent);
  EXPECT_TRUE(grid.editing());
  SpreadsheetF2Key(grid, 113, vbCtrlMask);
  EXPECT_FALSE(grid.EditMode());
  EXPECT_FALSE(grid.EditModePermanent);
  EXPECT_FALSE(grid.editing());
}

TEST(Spreadsheet, KeyEventsCarryTheVisualBasicCodes) {
  Spreadsheet grid;
  grid.setRowCount(2), grid.setColumnCount(2);
  std::vector<std::pair<int, int>> keys;
  QObject::connect(&grid, &Spreadsheet::KeyDown, [&](int& code, int& shift) {
    keys.emplace_back(code, shift);
    // The handler passes the key on to the helper as a form would, so this one key press runs the
    // whole way from the Qt event to the open editor.
    if (code == 113) SpreadsheetF2Key(grid, code, shift);
  });
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.SetActiveCell(1, 2);
  QTest::keyClick(&grid, Qt::Key_F2);
  QTest::keyClick(&grid, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
  // F2 has opened an editor by the time the second key is sent, so only the first entry is relied
  // on.
  ASSERT_GE(keys.size(), 1u);
  EXPECT_EQ(keys[0], std::make_pair(113, 0));
  EXPECT_EQ(grid.Row, 2);
  EXPECT_TRUE(grid.EditMode());
  EXPECT_EQ(vbKeyCode(Qt::Key_Return), 13);
  EXPECT_EQ(vbKeyCode(Qt::Key_Delete), 46);
  // The shift state is a sum of bits, 1 for Shift, 2 for Ctrl and 4 for Alt: Shift with Alt gives
  // 5.
  EXPECT_EQ(vbShiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
}

// A shown grid of the program's standard set-up, cols x rows, with the focus.
class ShownGrid : public ::testing::Test {
 protected:
  void show(int cols, int rows, QSize size = QSize(420, 220)) {
    grid.MaxCols(cols);
    grid.MaxRows(rows);
    // The size of the sheet is set before the standard set-up, so a test gets a grid as the
    // program leaves it; a test changes settings only after show().
    SetupSpreadsheet(grid);
    grid.resize(size);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.activateWindow();
    grid.setFocus();
  }
  QPoint centre(int col, int row) const {
    // Turns a cell as the grid counts it into the model's index: centre(2, 3) is index(2, 1). The
    // point is in viewport coordinates, so mouse events must go to the viewport. A cell scrolled
    // out of view gives no useful point.
    return grid.visualRect(grid.model()->index(row - 1, col - 1)).center();
  }
  void click(int col, int row) { QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(col, row)); }
  std::pair<int, int> active() const { return {grid.ActiveCol(), grid.ActiveRow()}; }
  Spreadsheet grid;
};

// Typing replaces the cell's text, Enter stores it and moves the active cell
// down; Change reports the cell once.
TEST_F(ShownGrid, EnterAfterTheStandardSetUpMovesTheActiveRowDown) {
  show(3, 4);
  grid.SetText(2, 1, "300");
  QSignalSpy changes(&grid, &Spreadsheet::Change);
  // The spy is already listening here, so the single change counted below also shows that moving
  // the active cell raises none.
  grid.SetActiveCell(2, 1);
  QTest::keyClicks(&grid, "12.5");
  ASSERT_TRUE(grid.editing());
  // The first typed character opened an editor that took the focus, so Enter is sent to the focus
  // widget, which is the editor.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(grid.editing());
  EXPECT_EQ(grid.GetText(2, 1), "12.5") << "typing replaced the old text";
  EXPECT_EQ(active(), std::make_pair(2, 2));
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes[0][0].toInt(), 2);
  EXPECT_EQ(changes[0][1].toInt(), 1);
  // Enter outside edit mode moves too; at the last row it stays.
  grid.SetActiveCell(2, 4);
  QTest::keyClick(&grid, Qt::Key_Return);
  EXPECT_EQ(active(), std::make_pair(2, 4));
  // Hidden rows are passed over.
  grid.Row = 3;
  // RowHidden works on the row in Row, here 3, so Enter on row 2 goes on to row 4.
  grid.RowHidden(true);
  grid.SetActiveCell(2, 2);
  QTest::keyClick(&grid, Qt::Key_Return);
  EXPECT_EQ(active(), std::make_pair(2, 4));
}

TEST_F(ShownGrid, EnterMovesAsEditEnterActionSays) {
  show(3, 3);
  // Next and Previous wrap at the sheet's edge: from (3, 1), the last column, to (1, 2) and back
  // again. NextRow goes from the same start to (3, 2).
  const struct {
    int action;
    std::pair<int, int> from, to;
  } cases[] = {
      {EnterActionNone, {2, 2}, {2, 2}},     {EnterActionUp, {2, 2}, {2, 1}},
      {EnterActionDown, {2, 2}, {2, 3}},     {EnterActionLeft, {2, 2}, {1, 2}},
      {EnterActionRight, {2, 2}, {3, 2}},    {EnterActionNext, {3, 1}, {1, 2}},
      {EnterActionPrevious, {1, 2}, {3, 1}}, {EnterActionSame, {2, 2}, {2, 2}},
      {EnterActionNextRow, {3, 1}, {3, 2}},
  };
  for (const auto& c : cases) {
    grid.EditEnterAction(c.action);
    grid.SetActiveCell(c.from.first, c.from.second);
    // Several cases start at (2, 2), which already holds "7" from an earlier one. It stays "7" and
    // does not become "77" because the set-up turned EditModeReplace on.
    QTest::keyClicks(&grid, "7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(active(), c.to) << "action " << c.action;
    EXPECT_EQ(grid.GetText(c.from.first, c.from.second), "7") << "action " << c.action;
  }
  // With EditModePermanent the new cell is edited at once, and without
  // EditModeReplace typing goes after the cell's text.
  grid.EditEnterAction(EnterActionDown);
  grid.EditModePermanent = true;
  grid.EditModeReplace(false);
  grid.SetText(1, 1, "7");
  grid.SetText(1, 2, "4");
  grid.SetActiveCell(1, 1);
  QTest::keyClicks(&grid, "5");
  // Enter stores "75" in the first cell and opens the editor of the second one with its "4", so
  // the "2" typed next, sent to that editor, makes "42".
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(active(), std::make_pair(1, 2));
  ASSERT_TRUE(grid.editing());
  QTest::keyClicks(QApplication::focusWidget(), "2");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(grid.GetText(1, 1), "75");
  EXPECT_EQ(grid.GetText(1, 2), "42");
}

TEST_F(ShownGrid, ALockedCellRefusesTyping) {
  show(3, 3);
  grid.SetText(2, 2, "locked value");
  grid.Col = 2, grid.Row = 2;
  grid.Lock(true);
  grid.SetText(3, 3, "Heading");
  grid.Col = 3, grid.Row = 3;
  grid.CellType(CellTypeStaticText);
  QSignalSpy changes(&grid, &Spreadsheet::Change);
  // Both cells go through each way into an edit: typing, Delete, a double click and the program's
  // EditMode. The first is locked, the second refuses by its type.
  for (auto [col, row] : {std::pair{2, 2}, std::pair{3, 3}}) {
    grid.SetActiveCell(col, row);
    QTest::keyClicks(&grid, "99");
    QTest::keyClick(&grid, Qt::Key_Delete);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre(col, row));
    EXPECT_FALSE(grid.editing()) << col << "," << row;
    // EditMode(true) opens the cell at Col and Row, not the active one, so both have to be set
    // first.
    grid.Col = col, grid.Row = row;
    grid.EditMode(true);
    EXPECT_FALSE(grid.editing()) << col << "," << row;
  }
  EXPECT_EQ(grid.GetText(2, 2), "locked value");
  EXPECT_EQ(grid.GetText(3, 3), "Heading");
  EXPECT_EQ(changes.count(), 0);
  // Without Protect a locked cell takes typing (a static one still not).
  grid.Protect(false);
  grid.SetActiveCell(2, 2);
  QTest::keyClicks(&grid, "1");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(grid.GetText(2, 2), "1");
  grid.Protect(true);
  grid.Col = 2, grid.Row = 2;
  grid.Lock(false);
  grid.SetActiveCell(2, 2);
  QTest::keyClick(&grid, Qt::Key_Delete);
  EXPECT_EQ(grid.GetText(2, 2), "") << "an open cell is cleared by Delete";
  // The typed "1" and the Delete are one change each; the refused tries before them and the calls
  // to Protect and Lock add none.
  EXPECT_EQ(changes.count(), 2);
}

TEST_F(ShownGrid, LeaveCellWithCancelKeepsTheActiveCell) {
  show(3, 4);
  std::vector<std::vector<int>> leaves;
  QObject::connect(&grid, &Spreadsheet::LeaveCell,
                   [&](int col, int row, int newCol, int newRow, bool& cancel) {
                     leaves.push_back({col, row, newCol, newRow});
                     // The handler forbids row 3 only, so each later move can be judged by its
                     // target row: moves to row 3 fail, moves to rows 2 and 4 pass.
                     cancel = newRow == 3;
                   });
  grid.SetActiveCell(1, 1);
  // The program's own move can raise LeaveCell as well, so the list is emptied before the first
  // key is counted.
  leaves.clear();
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(active(), std::make_pair(1, 2));
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_EQ(leaves[0], (std::vector<int>{1, 1, 1, 2}));
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(active(), std::make_pair(1, 2)) << "the arrow key";
  click(2, 3);
  EXPECT_EQ(active(), std::make_pair(1, 2)) << "the mouse";
  // Typing works on the cell that was kept, (1, 2). Enter would go to (1, 3), which the handler
  // cancels, but the text is stored before the move is tried.
  QTest::keyClicks(&grid, "8");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(active(), std::make_pair(1, 2)) << "Enter";
  EXPECT_EQ(grid.GetText(1, 2), "8") << "the edit is kept although the move was cancelled";
  grid.SetActiveCell(3, 3);
  EXPECT_EQ(active(), std::make_pair(1, 2)) << "the program's move";
  EXPECT_EQ(leaves.back(), (std::vector<int>{1, 2, 3, 3}));
  // Row 4 is allowed, so the click passes over the forbidden row and gets the active cell out of
  // (1, 2).
  click(3, 4);
  EXPECT_EQ(active(), std::make_pair(3, 4));
  QTest::keyClick(&grid, Qt::Key_Left);
  EXPECT_EQ(active(), std::make_pair(2, 4));
  QTest::keyClick(&grid, Qt::Key_Tab);
  EXPECT_EQ(active(), std::make_pair(3, 4)) << "Tab moves between cells";
  EXPECT_EQ(leaves.back(), (std::vector<int>{2, 4, 3, 4}));
}

// The heading row stays where it is while the rows below scroll, and a
// click on it finds the heading's cell.
TEST_F(ShownGrid, AFrozenRowStaysInPlaceWhenTheGridScrolls) {
  show(6, 40, QSize(300, 200));
  grid.DisplayColHeaders(false);
  grid.DisplayRowHeaders(false);
  for (int c = 1; c <= 6; ++c)
    grid.SetText(c, 1, "Head " + std::to_string(c));
  for (int r = 2; r <= 40; ++r)
    grid.SetText(1, r, "Row " + std::to_string(r));
  // Column -1 addresses the whole of row 1, so the colour marks the heading row from end to end.
  grid.Row = 1, grid.Col = -1;
  grid.BackColor(QColor(200, 220, 255));
  grid.RowsFrozen(1);
  grid.ColsFrozen(1);
  QApplication::processEvents();
  const int headHeight = grid.rowHeight(0);
  // The band is in the grid's coordinates, hence the viewport's position is added. The whole grid
  // is grabbed because the frozen rows are drawn by a view of their own.
  const QRect band(grid.viewport()->pos(), QSize(grid.viewport()->width(), headHeight));
  const QImage before = grid.grab().toImage();
  QSignalSpy moves(&grid, &Spreadsheet::TopLeftChange);
  grid.TopRow(20);
  QApplication::processEvents();
  EXPECT_EQ(grid.TopRow(), 20);
  ASSERT_EQ(moves.count(), 1);
  // The signal's fourth argument is the new top row.
  EXPECT_EQ(moves[0][3].toInt(), 20);
  const QImage after = grid.grab().toImage();
  EXPECT_EQ(before.copy(band), after.copy(band)) << "the heading row moved";
  // Two row heights lower the band lies on rows that scroll; without this check a grid that did
  // not scroll at all would pass.
  const QRect below = band.translated(0, headHeight * 2);
  EXPECT_NE(before.copy(below), after.copy(below)) << "the rows below did not scroll";
  // What the pointer finds: the heading over the frozen row, row 20 below it.
  int col = 0, row = 0;
  // Five pixels right of the frozen first column is inside column 2, and half the heading's height
  // is inside row 1.
  const QPoint inHead = grid.viewport()->pos() + QPoint(grid.columnWidth(0) + 5, headHeight / 2);
  ASSERT_TRUE(grid.GetCellFromScreenCoord(col, row, Screen::toTwipsX(inHead.x()),
                                          Screen::toTwipsY(inHead.y())));
  EXPECT_EQ(std::make_pair(col, row), std::make_pair(2, 1));
  // One row height lower is the first row under the frozen one. After TopRow(20) that is row 20,
  // not row 2, so the lookup has to take the scrolling into account.
  const QPoint firstScrolled = inHead + QPoint(0, headHeight);
  ASSERT_TRUE(grid.GetCellFromScreenCoord(col, row, Screen::toTwipsX(firstScrolled.x()),
                                          Screen::toTwipsY(firstScrolled.y())));
  EXPECT_EQ(std::make_pair(col, row), std::make_pair(2, 20));
  // Scrolling sideways keeps the frozen column and scrolls the heading row.
  grid.LeftCol(4);
  QApplication::processEvents();
  EXPECT_EQ(grid.LeftCol(), 4);
  // The same point that was column 2 before is column 4 now, while the heading is still row 1: the
  // frozen rows' view follows the sideways scrolling.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(grid.columnWidth(0) + 5, headHeight / 2));
  EXPECT_EQ(active(), std::make_pair(4, 1));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, headHeight / 2));
  EXPECT_EQ(active(), std::make_pair(1, 1));
  ASSERT_NE(grid.frozenRowsView(), nullptr);
  EXPECT_TRUE(grid.frozenRowsView()->isVisible());
  grid.RowsFrozen(0);
  // The view goes away with the last frozen row, so a pointer from frozenRowsView() must be
  // fetched anew after RowsFrozen.
  EXPECT_EQ(grid.frozenRowsView(), nullptr);
}

TEST_F(ShownGrid, CellTypesEditAsTheirTypeSays) {
  show(4, 3);
  grid.Row = 1;
  grid.Col = 1, grid.CellType(CellTypeCheckBox);
  grid.Col = 2, grid.CellType(CellTypeComboBox);
  for (const char* entry : {"Carbon steel", "Stainless", "Admiralty brass"})
    grid.TypeComboBoxString(entry);
  // Entries are counted from 0, so 1 selects "Stainless", which at once becomes the cell's text.
  grid.TypeComboBoxCurSel(1);
  grid.Col = 3, grid.CellType(CellTypeInteger);
  grid.Col = 4, grid.CellType(CellTypeEdit), grid.TypeMaxEditLen(4), grid.TypeEditCharCase(2);
  EXPECT_EQ(grid.GetText(2, 1), "Stainless");
  EXPECT_EQ(grid.GetText(1, 1), "0");
  // The check box: Space and a click on its box tick it; Text reads 1.
  QSignalSpy changes(&grid, &Spreadsheet::Change);
  grid.SetActiveCell(1, 1);
  QTest::keyClick(&grid, Qt::Key_Space);
  EXPECT_EQ(grid.GetText(1, 1), "1");
  grid.SetText(1, 1, "0");
  EXPECT_EQ(grid.GetText(1, 1), "0");
  // The drop-down: its editor lists the entries; the chosen one is the text.
  grid.Col = 2, grid.Row = 1;
  grid.EditMode(true);
  // The editor of a drop-down cell is itself a QComboBox holding the focus; for another kind of
  // widget the cast gives null and the test stops.
  auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentIndex(), 1);
  combo->setCurrentIndex(2);
  QTest::keyClick(combo, Qt::Key_Return);
  EXPECT_EQ(grid.GetText(2, 1), "Admiralty brass");
  grid.Col = 2;
  EXPECT_EQ(grid.TypeComboBoxCurSel(), 2);
  EXPECT_EQ(grid.TypeComboBoxCount(), 3);
  // An integer cell takes digits only; the edit cell its length, in capitals.
  grid.EditEnterAction(EnterActionRight);
  grid.SetActiveCell(3, 1);
  // The letter and the point are refused one by one, and the digits around them are kept: "1a2."
  // leaves "12".
  QTest::keyClicks(&grid, "1a2.");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(grid.GetText(3, 1), "12");
  // Enter moved right from (3, 1), so these letters land in the edit cell (4, 1): "steel" is put
  // in capitals and cut after four characters.
  QTest::keyClicks(&grid, "steel");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(grid.GetText(4, 1), "STEE");
  // The four are the tick by Space, the chosen entry, the number and the edited text. The SetText
  // that cleared the check box is the program's and is not counted.
  EXPECT_EQ(changes.count(), 4);
}

// Row or Col -1 addresses a whole column, row or the sheet; block mode a
// rectangle; what is set shows in the cells.
TEST_F(ShownGrid, WholeRowsColumnsAndBlocks) {
  show(4, 4);
  grid.Col = -1, grid.Row = 2;
  grid.Text("x");
  for (int c = 1; c <= 4; ++c)
    EXPECT_EQ(grid.GetText(c, 2), "x");
  EXPECT_EQ(grid.GetText(1, 1), "");
  grid.Col = 3, grid.Row = -1;
  grid.Lock(true);
  // The first and last row of the column are checked, and a cell beside it, to show that Row -1
  // reached the whole column and no more.
  EXPECT_TRUE(grid.Lock(3, 1) && grid.Lock(3, 4));
  EXPECT_FALSE(grid.Lock(2, 1));
  grid.BlockMode = true;
  // The block runs from (1, 3) to (2, 4), both corners included, so colour and text go to four
  // cells.
  grid.Col = 1, grid.Row = 3, grid.Col2 = 2, grid.Row2 = 4;
  grid.BackColor(QColor(255, 255, 0));
  grid.ForeColor(QColor(255, 0, 0));
  grid.Text("b");
  grid.BlockMode = false;
  EXPECT_EQ(grid.GetText(2, 4), "b");
  EXPECT_EQ(grid.GetText(3, 4), "");
  // The active cell is put outside the block and away from the sampled cells before the grab.
  grid.SetActiveCell(4, 1);
  QApplication::processEvents();
  const QImage shot = grid.viewport()->grab().toImage();
  auto colourAt = [&](int col, int row) { return shot.pixelColor(centre(col, row) + QPoint(-20, 0)); };
  EXPECT_EQ(colourAt(1, 3), QColor(255, 255, 0));
  EXPECT_EQ(colourAt(2, 4), QColor(255, 255, 0));
  EXPECT_EQ(colourAt(3, 3), grid.LockBackColor());
  EXPECT_EQ(colourAt(2, 2), grid.palette().color(QPalette::Base));
  bool redText = false;
  const QRect text = grid.visualRect(grid.model()->index(3, 0));
  // Only letters can pass this test: the yellow ground is also above 200 in red, but its green of
  // 255 fails the limit of 80.
  for (int x = text.left(); x < text.left() + 20 && !redText; ++x)
    for (int y = text.top(); y <= text.bottom() && !redText; ++y)
      redText = shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() < 80;
  EXPECT_TRUE(redText) << "the block's text is drawn in its fore colour";
  grid.Col = -1, grid.Row = -1;
  grid.Action(ActionClear);
  EXPECT_EQ(grid.GetText(2, 2), "");
  EXPECT_EQ(grid.GetText(2, 4), "");
  // Row 0 and column 0 are the headings.
  grid.SetText(2, 0, "Stream 1");
  grid.SetText(0, 3, "Duty");
  // Model section 1 is column 2 and section 2 is row 3, as the model counts from 0 and keeps
  // headings apart from the cells.
  EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "Stream 1");
  EXPECT_EQ(grid.model()->headerData(2, Qt::Vertical).toString(), "Duty");
  grid.Col = 2, grid.Row = 0;
  EXPECT_EQ(grid.Text(), "Stream 1");
}

TEST_F(ShownGrid, SizesHiddenColumnsAndThePointer) {
  show(4, 3);
  const int zero = QFontMetrics(grid.font()).horizontalAdvance('0');
  grid.ColWidth(1, 20);
  grid.ColWidth(2, 8);
  grid.RowHeight(1, 25);
  EXPECT_EQ(grid.ColWidth(1), 20);
  EXPECT_EQ(grid.ColWidth(2), 8);
  EXPECT_EQ(grid.RowHeight(1), 25);
  // In the default unit a width counts characters: so many times the width of "0" plus 8 pixels.
  // With a "0" of 7 pixels, 20 characters make 148.
  EXPECT_EQ(grid.columnWidth(0), 20 * zero + 8);
  EXPECT_EQ(grid.columnWidth(1), 8 * zero + 8);
  // Row heights are in points, 72 to the inch, rounded to whole pixels: 25 points at 96 dpi are
  // 33.3, so 33.
  EXPECT_EQ(grid.rowHeight(0), static_cast<int>(std::lround(25 * grid.logicalDpiY() / 72.0)));
  // Unit type 2 counts in twips: 1500 of them at 15 to the pixel are 100 pixels. It is set back to
  // 0 so that the sizes below are read in characters again.
  grid.UnitType = 2;
  grid.ColWidth(3, 1500);
  EXPECT_EQ(grid.ColWidth(3), 1500);
  EXPECT_EQ(grid.columnWidth(2), 100);
  grid.UnitType = 0;
  // A hidden column takes no room: the next one starts where it did.
  const int x3 = grid.visualRect(grid.model()->index(0, 2)).x();
  grid.Col = 2;
  grid.ColHidden(true);
  EXPECT_TRUE(grid.ColHidden());
  // Column 3 moves left by exactly the width column 2 had, its 8 characters and the 8 extra
  // pixels.
  EXPECT_EQ(grid.visualRect(grid.model()->index(0, 2)).x(), x3 - (8 * zero + 8));
  // The standard set-up's pointer is the arrow; a grid's own is the cross,
  // and a locked cell's pointer kind has a shape of its own.
  QTest::mouseMove(grid.viewport(), centre(1, 2));
  EXPECT_EQ(grid.viewport()->cursor().shape(), Qt::ArrowCursor);
  Spreadsheet plain;
  EXPECT_EQ(plain.viewport()->cursor().shape(), Qt::CrossCursor);
  grid.CursorType(CursorTypeDefault);
  grid.CursorStyle(CursorStyleDefault);
  // CursorType selects the kind of pointer that the next CursorStyle sets, so the order of these
  // calls matters: the default kind gets its cross back, and the locked cells get the arrow.
  grid.CursorType(CursorTypeLockedCell);
  grid.CursorStyle(CursorStyleArrow);
  grid.Lock(1, 3, true);
  QTest::mouseMove(grid.viewport(), centre(1, 3));
  EXPECT_EQ(grid.viewport()->cursor().shape(), Qt::ArrowCursor);
  QTest::mouseMove(grid.viewport(), centre(1, 2));
  // Moving from the locked cell to an open one brings the cross back, so the shape is chosen again
  // as the pointer moves.
  EXPECT_EQ(grid.viewport()->cursor().shape(), Qt::CrossCursor);
  // AutoSize fits the grid to its cells; no scroll bars are needed then.
  grid.ScrollBars(0);
  grid.AutoSize(true);
  EXPECT_EQ(grid.ScrollBars(), 0);
  EXPECT_GE(grid.viewport()->width(), grid.horizontalHeader()->length());
  EXPECT_GE(grid.viewport()->height(), grid.verticalHeader()->length());
  // UserResize 0 fixes the sections.
  grid.UserResize(0);
  EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST_F(ShownGrid, MouseAndKeyEventsReachTheHandlers) {
  show(3, 3);
  std::vector<std::pair<int, int>> clicks, doubles;
  QObject::connect(&grid, &Spreadsheet::Click, [&](int c, int r) { clicks.emplace_back(c, r); });
  QObject::connect(&grid, &Spreadsheet::DblClick, [&](int c, int r) { doubles.emplace_back(c, r); });
  click(2, 3);
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{2, 3}}));
  EXPECT_EQ(active(), std::make_pair(2, 3));
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre(3, 1));
  EXPECT_EQ(doubles, (std::vector<std::pair<int, int>>{{3, 1}}));
  EXPECT_TRUE(grid.editing()) << "a double click edits the cell";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(grid.editing());
  // KeyPress may swallow a character or type another instead, in the grid
  // and in the open editor alike.
  QObject::connect(&grid, &Spreadsheet::KeyPress, [](int& ascii) {
    // A code set to 0 drops the character, another value replaces it. Of "+1e+5" the first plus
    // opens no editor, "1" opens it, "e" becomes "E" and the second plus is dropped inside it,
    // which leaves "1E5".
    if (ascii == '+') ascii = 0;
    if (ascii == 'e') ascii = 'E';
  });
  std::vector<int> modes;
  QObject::connect(&grid, &Spreadsheet::EditModeChanged,
                   [&](int, int, int mode, bool) { modes.push_back(mode); });
  grid.SetActiveCell(1, 1);
  QTest::keyClicks(&grid, "+1e+5");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(grid.GetText(1, 1), "1E5");
  // One opening and one closing: a dropped character must not raise the signal either.
  EXPECT_EQ(modes, (std::vector<int>{1, 0}));
  // KeyDown may swallow a key: Enter then neither stores nor moves.
  QObject::connect(&grid, &Spreadsheet::KeyDown, [](int& code, int&) {
    if (code == 13) code = 0;
  });
  grid.SetActiveCell(1, 2);
  QTest::keyClicks(&grid, "3");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // The editor stays open on the same cell, as a KeyDown handler sees Enter before the editor
  // does.
  EXPECT_TRUE(grid.editing());
  EXPECT_EQ(active(), std::make_pair(1, 2));
  grid.EditMode(false);
  EXPECT_EQ(grid.GetText(1, 2), "3") << "EditMode off stores the editor's text";
}

// AutoSize fits the grid to the columns and rows it shows: 15 twips of edge,
// then each shown column's width and its 15-twip grid line, likewise the
// rows; a scroll bar adds its room when cells lie beyond the shown ones, or
// always while ScrollBarExtMode is off.
TEST_F(ShownGrid, AutoSizeFitsTheVisibleColumnsAndRows) {
  show(4, 5);
  grid.DisplayColHeaders(false);
  grid.DisplayRowHeaders(false);
  grid.UnitType = 2;
  // Lengths are turned into pixels piece by piece, as the grid does, so that the sums match where
  // rounding plays a part; at 15 twips to the pixel this is 1.
  const int px15 = Screen::toPixelsX(15);
  for (int c = 1; c <= 4; ++c)
    grid.ColWidth(c, 600 + 150 * c);  // 750, 900, 1050, 1200 twips
  // Row -1 gives the height to the whole sheet.
  grid.RowHeight(-1, 300);
  grid.ScrollBars(3);
  grid.ScrollBarExtMode(true);
  grid.AutoSize(true);
  QApplication::processEvents();
  EXPECT_EQ(grid.VisibleCols(), 4) << "every column until set";
  EXPECT_EQ(grid.VisibleRows(), 5);
  auto twips = [](int pixels) { return Screen::toTwipsX(pixels); };
  // The sum is 15 + 765 + 915 + 1065 + 1215 = 3975 twips, or 265 pixels.
  EXPECT_EQ(twips(grid.width()), 15 + (750 + 15) + (900 + 15) + (1050 + 15) + (1200 + 15));
  EXPECT_EQ(Screen::toTwipsY(grid.height()), 15 + 5 * (300 + 15));
  for (int c = 1; c <= 4; ++c)  // every cell in view, none cut
    EXPECT_LE(grid.visualRect(grid.model()->index(4, c - 1)).right(), grid.viewport()->width());
  EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
  // Two columns and three rows shown: the scroll bars take their room.
  grid.VisibleCols(2);
  grid.VisibleRows(3);
  QApplication::processEvents();
  const int hBar = grid.horizontalScrollBar()->sizeHint().height();
  const int vBar = grid.verticalScrollBar()->sizeHint().width();
  // In pixels this is 1 + 50 + 1 + 60 + 1 = 113 plus the scroll bar. AutoSize is not called again:
  // the grid fits itself anew after each of these changes.
  EXPECT_EQ(grid.width(), px15 + Screen::toPixelsX(750) + px15 + Screen::toPixelsX(900) + px15 + vBar);
  EXPECT_EQ(grid.height(), Screen::toPixelsY(15 + 3 * 315) + hBar);
  // A hidden column is passed over; the next shown one counts instead.
  grid.Col = 1;
  grid.ColHidden(true);
  QApplication::processEvents();
  // With column 1 hidden the two shown columns are 2 and 3: 1 + 60 + 1 + 70 + 1 = 133 pixels plus
  // the scroll bar.
  EXPECT_EQ(grid.width(), px15 + Screen::toPixelsX(900) + px15 + Screen::toPixelsX(1050) + px15 + vBar);
  // Headings shown count as column 0 and row 0.
  grid.ColHidden(false);
  grid.VisibleCols(4), grid.VisibleRows(5);
  grid.DisplayRowHeaders(true);
  grid.ColWidth(0, 450);
  QApplication::processEvents();
  // 3900 is the sum of the four column widths and 4 * 15 their lines. With the headings' 465 and
  // the edge of 15 the grid is 4440 twips wide, without a scroll bar.
  EXPECT_EQ(twips(grid.width()), 15 + (450 + 15) + 3900 + 4 * 15);
  // With ScrollBarExtMode off both scroll bars always show and take room.
  grid.DisplayRowHeaders(false);
  grid.ScrollBarExtMode(false);
  QApplication::processEvents();
  EXPECT_EQ(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // The grid is back at 3975 twips for its cells, yet the bar's width is added although nothing
  // lies out of view.
  EXPECT_EQ(grid.width(), Screen::toPixelsX(15 + 3900 + 4 * 15) + vBar);
  EXPECT_EQ(grid.height(), Screen::toPixelsY(15 + 5 * 315) + hBar);
  grid.ScrollBars(0);
  EXPECT_EQ(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(grid.ScrollBars(), 0);
}

// Counts the dark pixels of a grab inside a rectangle.
int darkPixels(const QImage& shot, const QRect& area) {
  int n = 0;
  // The bounds are inclusive, as QRect's right() and bottom() name its last pixels. Points outside
  // the image are passed over, so a rectangle that reaches past the grab is allowed.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (shot.valid(x, y) && shot.pixelColor(x, y).lightness() < 100) ++n;
  return n;
}

// Number cells round to their decimal places; a wrapping cell breaks a long
// text into lines; cell overflow lets a text run over empty neighbours.
TEST_F(ShownGrid, NumberDecimalsWordWrapAndOverflow) {
  show(4, 3, QSize(500, 220));
  grid.Row = 1, grid.Col = 1;
  grid.CellType(CellTypeFloat);
  EXPECT_EQ(grid.TypeFloatDecimalPlaces(), -1);
  grid.TypeFloatDecimalPlaces(2);
  const std::pair<const char*, const char*> numbers[] = {
      {"3.14159", "3.14"}, {"-0.005", "-0.01"}, {"1200", "1200.00"}, {"abc", "abc"}, {"", ""}};
  // A half is rounded away from zero, so -0.005 becomes -0.01. Text that is no number and an empty
  // text stay as written; they do not turn into 0.00.
  for (const auto& [written, shown] : numbers) {
    grid.Text(written);
    EXPECT_EQ(grid.Text(), shown) << written;
  }
  grid.Col = 2;
  grid.CellType(CellTypeStaticText);
  grid.Text("12.5");
  EXPECT_EQ(grid.Text(), "12.5") << "decimals are a number cell's";

  const std::string words = "Outlet temperature of the air";
  for (int row : {2, 3}) {
    // Both rows get the same text and room for two lines, and only row 3 wraps, so row 2 shows
    // what the drawing looks like without wrapping.
    grid.RowHeight(row, 30);
    grid.SetText(1, row, words);
  }
  grid.Row = 3, grid.Col = 1;
  grid.TypeTextWordWrap(true);
  EXPECT_TRUE(grid.TypeTextWordWrap());
  grid.SetActiveCell(4, 1);
  QApplication::processEvents();
  QImage shot = grid.viewport()->grab().toImage();
  auto lowerHalf = [&](int row) {
    const QRect r = grid.visualRect(grid.model()->index(row - 1, 0));
    // Below the descenders of a centred line.
    const int top = r.center().y() + QFontMetrics(grid.font()).height() / 2 + 2;
    return QRect(r.left(), top, r.width(), r.bottom() - 2 - top);
  };
  EXPECT_EQ(darkPixels(shot, lowerHalf(2)), 0) << "a cut text keeps to one line";
  EXPECT_GT(darkPixels(shot, lowerHalf(3)), 0) << "the wrapped text takes a second line";

  // The rectangle is the empty cell to the right, shrunk by two pixels a side so that its grid
  // lines are not counted as text.
  const QRect right = grid.visualRect(grid.model()->index(1, 1)).adjusted(2, 2, -2, -2);
  EXPECT_EQ(darkPixels(shot, right), 0) << "without overflow the text stops at its cell";
  grid.AllowCellOverflow(true);
  QApplication::processEvents();
  shot = grid.viewport()->grab().toImage();
  EXPECT_GT(darkPixels(shot, right), 0) << "the text runs over the empty neighbour";
  grid.SetText(2, 2, " ");
  grid.SetText(2, 2, "x");
  QApplication::processEvents();
  shot = grid.viewport()->grab().toImage();
  // The neighbour's own "x" is dark too, so counting starts 20 pixels in, behind it; dark pixels
  // there would be the long text running through.
  const QRect past = grid.visualRect(grid.model()->index(1, 1)).adjusted(20, 2, -2, -2);
  EXPECT_EQ(darkPixels(shot, past), 0) << "a neighbour with text stops the overflow";
  grid.AllowCellOverflow(false);
}

// The block of headings and cells is selected, copied to the clipboard as
// tab-separated rows, and released.
TEST_F(ShownGrid, SelectCopyAndReleaseABlock) {
  show(3, 2);
  grid.SetText(1, 0, "Item");
  grid.SetText(2, 0, "SI");
  grid.SetText(3, 0, "British");
  grid.SetText(0, 1, "a");
  grid.SetText(1, 1, "Duty");
  grid.SetText(2, 1, "1.5");
  grid.SetText(3, 1, "5.1");
  grid.SetText(1, 2, "Flow");
  grid.Row = 2, grid.Col = 3;
  grid.CellType(CellTypeCheckBox);
  grid.Text("1");
  QApplication::clipboard()->setText("before");
  // Starting from 0 takes the headings into the block, so the copy includes the top row and the
  // side column.
  grid.Col = 0, grid.Row = 0, grid.Col2 = grid.MaxCols(), grid.Row2 = grid.MaxRows();
  grid.Action(ActionSelectBlock);
  // Three columns by two rows; headings are no cells of the model and cannot be in its selection.
  EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 6)
      << "every cell of the block is selected";
  grid.Action(ActionClipboardCopy);
  // The text starts with a tab because the corner is empty, and so does the last row, whose
  // heading was never set. A check box is copied as its "1", and each row ends with a line feed.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            "\tItem\tSI\tBritish\na\tDuty\t1.5\t5.1\n\tFlow\t\t1\n");
  grid.Action(ActionDeselectBlock);
  EXPECT_TRUE(grid.selectionModel()->selectedIndexes().empty());
  EXPECT_EQ(grid.SelectedBlockText(), "");
  // The clipboard gets a new text first; otherwise a wrong second copy could not be told from the
  // one still there.
  QApplication::clipboard()->setText("after");
  grid.Action(ActionClipboardCopy);
  EXPECT_EQ(QApplication::clipboard()->text(), "after") << "nothing selected, nothing copied";
  // -1 runs to the last row or column; the block is taken as given.
  grid.Col = 2, grid.Row = -1, grid.Col2 = 2, grid.Row2 = -1;
  grid.Action(ActionSelectBlock);
  // Column 2 has "1.5" in row 1 and nothing in row 2, which gives two line ends. The heading "SI"
  // is left out, as -1 covers the cells only.
  EXPECT_EQ(grid.SelectedBlockText(), "1.5\n\n");
  grid.Action(ActionDeselectBlock);
}

// The border action draws the sides named on every addressed cell, the
// outline around the block, and takes sides away with style none.
TEST_F(ShownGrid, BordersOnCellsAndAroundTheBlock) {
  show(4, 4);
  grid.BlockMode = true;
  grid.Col = 2, grid.Row = 1, grid.Col2 = 3, grid.Row2 = 1;
  grid.CellBorderStyle = BorderStyleSolid;
  // Without the outline flag the sides apply to each cell of the block, so (2, 1) and (3, 1) also
  // get the line between them.
  grid.CellBorderType = BorderLeft | BorderRight | BorderTop | BorderBottom;
  grid.CellBorderColor = QColor(0, 0, 0);
  grid.Action(ActionSetBorder);
  grid.Col = 1, grid.Row = 2, grid.Col2 = 2, grid.Row2 = 4;
  grid.CellBorderType = BorderTop | BorderBottom;
  grid.Action(ActionSetBorder);
  // The outline adds only the sides on the block's outer edge and leaves those already set: (1, 3)
  // gains its left side and keeps top and bottom.
  grid.CellBorderType = BorderOutline;
  grid.CellBorderColor = QColor(255, 0, 0);
  grid.Action(ActionSetBorder);
  grid.BlockMode = false;
  const int all = BorderLeft | BorderRight | BorderTop | BorderBottom;
  struct Case { int col, row, sides; };
  const Case cases[] = {{2, 1, all},  {3, 1, all},
                        {1, 2, BorderTop | BorderBottom | BorderLeft | BorderTop},
                        {2, 2, BorderTop | BorderBottom | BorderRight},
                        {1, 3, BorderTop | BorderBottom | BorderLeft},
                        {2, 4, BorderTop | BorderBottom | BorderRight},
                        {4, 1, 0},    {3, 3, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(grid.CellBorder(c.col, c.row), c.sides) << c.col << "," << c.row;
  grid.SetActiveCell(4, 4);
  QApplication::processEvents();
  const QImage shot = grid.viewport()->grab().toImage();
  const QRect head = grid.visualRect(grid.model()->index(0, 1));
  // The leftmost pixel at half height meets the left border alone, clear of the top and bottom
  // lines.
  EXPECT_EQ(shot.pixelColor(head.left(), head.center().y()), QColor(0, 0, 0));
  const QRect caption = grid.visualRect(grid.model()->index(2, 0));
  EXPECT_EQ(shot.pixelColor(caption.left(), caption.center().y()), QColor(255, 0, 0))
      << "the outline's colour on the block's left side";
  const QRect open = grid.visualRect(grid.model()->index(2, 2));
  EXPECT_NE(shot.pixelColor(open.left(), open.center().y()), QColor(255, 0, 0));
  // Style none removes the sides named.
  grid.Col = 2, grid.Row = 1;
  grid.CellBorderStyle = BorderStyleNone;
  grid.CellBorderType = BorderLeft | BorderTop;
  grid.Action(ActionSetBorder);
  EXPECT_EQ(grid.CellBorder(2, 1), BorderRight | BorderBottom);
}

// A check box toggled by the mouse is the user's change; the program's
// writes raise none; "2" is the grey state; an open editor's text is the
// cell's text.
TEST_F(ShownGrid, CheckBoxesAndTheOpenEditorsText) {
  show(3, 3);
  grid.Row = 1, grid.Col = 1;
  grid.CellType(CellTypeCheckBox);
  QSignalSpy changes(&grid, &Spreadsheet::Change);
  // "0" comes last so that the box is empty when the mouse click below ticks it.
  for (const char* flag : {"1", "2", "0"}) {
    grid.Text(flag);
    EXPECT_EQ(grid.Text(), flag);
  }
  EXPECT_EQ(changes.count(), 0) << "the program's writes are no change";
  const QRect box = grid.visualRect(grid.model()->index(0, 0));
  QStyleOptionViewItem option;
  option.rect = box;
  option.features = QStyleOptionViewItem::HasCheckIndicator;
  // The style is asked where it draws the box inside the cell, as that differs between styles; the
  // click is aimed at the indicator itself and not at the rest of the cell.
  const QRect indicator = grid.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &grid);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, indicator.center());
  EXPECT_EQ(grid.Text(), "1");
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes[0][0].toInt(), 1);
  EXPECT_EQ(changes[0][1].toInt(), 1);
  grid.SetText(2, 2, "old");
  grid.SetActiveCell(2, 2);
  QTest::keyClicks(&grid, "12");
  ASSERT_TRUE(grid.editing());
  grid.Col = 2, grid.Row = 2;
  // Nothing is stored yet at this point: Text() reads the open editor, while its neighbour below
  // stays empty. EditMode(false) then stores the text in the cell.
  EXPECT_EQ(grid.Text(), "12") << "the text being typed";
  EXPECT_EQ(grid.GetText(2, 3), "");
  grid.EditMode(false);
  EXPECT_EQ(grid.GetText(2, 2), "12");
}

TEST(ComboDropWidth, TheWidestItemAndTheScrollBar) {
  ComboBox combo;
  int bar = combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
  ASSERT_GT(bar, 0);
  // With no items the width is only the fixed parts, 2 and 4 pixels around the scroll bar's own;
  // the same parts are added to the widest text below.
  EXPECT_EQ(sb_SetComboDropWidth(combo), 2 + bar + 4) << "an empty list";
  combo.AddItem("Carbon Steel");
  combo.AddItem("Hastelloy C-276 (long name)");
  int widest = mlStringLenInControl(combo, "Hastelloy C-276 (long name)");
  EXPECT_GT(widest, mlStringLenInControl(combo, "Carbon Steel"));
  EXPECT_EQ(sb_SetComboDropWidth(combo), widest + 2 + bar + 4);
  // The helper does more than return a number: the list that drops down has to be wide enough for
  // the longest entry.
  EXPECT_GE(combo.view()->minimumWidth(), widest);
  EXPECT_EQ(mlStringLenInControl(combo, ""), 0);
}

// A bare form is enough here, since the test only looks at which forms stay loaded.
class PlainForm : public Form {};

TEST(LockForPropertyInput, ClosesTheOtherFormsAndLocksTheMenus) {
  // The list of forms belongs to the whole process, so it is emptied before and after the test;
  // otherwise the count below would include forms of other tests.
  Forms::clear();
  testing::RecordingMainWindow main;
  MainWindowServices* old = setMainForm(&main);
  main.toolButtons = {{"INPUT6", true}, {"DIAGRAM", true}};
  main.menus[{"MenuFile", 0}] = {"&File", false, true};
  main.menus[{"FileSave", 0}] = {"&Save", false, true};
  main.menus[{"ViewDiagram", 0}] = {"&Diagram", true, true};
  main.menus[{"Menu_Special_Sep", 0}] = {"-", true, true};
  PlainForm mainForm, a, b;
  // The main form is loaded first, so it is the first in the list and the one that stays when a
  // and b are closed.
  mainForm.Load(), a.Show(), b.Show();
  sb_LockForPropertyInput();
  EXPECT_EQ(Forms::Count(), 1);
  EXPECT_EQ(Forms::Item(0), &mainForm);
  // The flag must be down again after the call, as the closing of the forms is over by then.
  EXPECT_FALSE(gbClosingAllForms);
  EXPECT_FALSE(main.ToolButtonEnabled("INPUT6"));
  EXPECT_FALSE(main.ToolButtonEnabled("DIAGRAM"));
  // The File menu and its save entry stay usable while the tool buttons and the diagram's menu
  // entry are switched off.
  EXPECT_TRUE(main.MenuEnabled("MenuFile", 0));
  EXPECT_TRUE(main.MenuEnabled("FileSave", 0));
  EXPECT_FALSE(main.MenuEnabled("ViewDiagram", 0));
  EXPECT_TRUE(main.MenuEnabled("Menu_Special_Sep", 0)) << "separators keep their state";
  setMainForm(old);
  Forms::clear();
}

}  // namespace
}  // namespace keld::app::controls
