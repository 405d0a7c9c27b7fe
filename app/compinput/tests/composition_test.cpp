/*
 * Drives CompositionGrid over example cases and checks both the cells it shows and the records it
 * leaves. Cells are addressed as (column, row): rows 0 to 3 hold headings, component c sits in row
 * 3 + c, and the total follows the last component. The form and the checks share the global case
 * data, so a case must be read before Form_Load. Edits stay in the grid until OK or the close box
 * stores them, and Cancel drops them.
 */
#include "app/compinput/composition.h"

#include <gtest/gtest.h>

#include "app/compinput/component_list.h"
#include "app/compinput/tests/comp_fixture.h"

namespace keld::app {
namespace {

using datamodel::trimBlanks;
using testing::compositionAt;
using testing::placeInStream;
using testing::ScriptedPrompt;

class CompositionTest : public testing::ComponentTest {
 protected:
  // The LPG case with n components (the added ones stored, in no stream).
  void lpgWith(int n) {
    readExample("LPG");
    ComponentList form;
    form.Form_Load();
    while (giComponentCount < n) form.Com_AddComponent_Click();
    // OK puts the added components into the case, where the grid finds them.
    form.bOk_Click();
    // Adding components counts as an edit, so the flag is cleared to let the case start as
    // unchanged.
    gbPropertyDataChanged = false;
  }
};

TEST_F(CompositionTest, TheLpgCaseShowsItsStreamAndBothComponents) {
  readExample("LPG");
  CompositionGrid grid;
  grid.Form_Load();
  // Two leading columns plus one for the stream; giCompositionColumns counts the stream columns
  // alone.
  ASSERT_EQ(grid.columnCount(), 3);
  EXPECT_EQ(giCompositionColumns, 1);
  // Four heading rows, two components and the total: 4 + 2 + 1 = 7.
  EXPECT_EQ(grid.rowCount(), 7);
  EXPECT_EQ(grid.cellText(1, 0), "Stream");
  EXPECT_EQ(grid.cellText(2, 0), " 1");
  EXPECT_EQ(grid.cellText(2, 1), "LPG");
  EXPECT_EQ(grid.cellText(2, 2), "Mass Fraction");
  EXPECT_EQ(grid.cellText(1, 3), "Component Name");
  EXPECT_EQ(grid.cellText(0, 4), " 1");
  EXPECT_EQ(grid.cellText(1, 4), "PROPANE");
  EXPECT_EQ(grid.cellText(1, 5), "N-BUTANE");
  EXPECT_EQ(grid.cellText(2, 4), "6000.");
  EXPECT_EQ(grid.cellText(2, 5), "6000.");
  EXPECT_EQ(grid.cellText(1, 6), "Total of Compositions");
  EXPECT_EQ(grid.cellText(2, 6), "12000");
  EXPECT_TRUE(grid.editable(2, 4));
  EXPECT_FALSE(grid.editable(1, 4));
  EXPECT_FALSE(grid.editable(2, 6));
  // The total follows at once, before anything is stored: 6000 + 4000 = 10000.
  grid.cellChange(2, 5, "4000");
  EXPECT_EQ(grid.cellText(2, 6), "10000");
  EXPECT_TRUE(gbPropertyDataChanged);
  grid.bCancel_Click();
  EXPECT_EQ(compositionAt(1, 2), "6000.");
}

TEST_F(CompositionTest, NoMixtureDataSetGivesNoStreamColumnAndWritesNothing) {
  readExample("LEAN GLYCOL");
  const auto before = testing::caseSnapshot();
  CompositionGrid grid;
  grid.Form_Load();
  // Without a stream just the two leading columns remain, and OK must then leave every record as
  // it was.
  EXPECT_EQ(grid.columnCount(), 2);
  grid.bOK_Click();
  EXPECT_EQ(testing::listingDifferences(before, testing::caseSnapshot()), "");
}

TEST_F(CompositionTest, PositionsCountOnlyTheComponentsWithAValue) {
  lpgWith(7);
  CompositionGrid grid;
  grid.Form_Load();
  ASSERT_EQ(grid.columnCount(), 3);
  grid.cellChange(2, 5, "");  // component 2 leaves the stream
  // Rows 6 and 7 are components 3 and 4. With component 2 gone, the values 6000., 30 and 40 close
  // up to positions 1, 2 and 3.
  grid.cellChange(2, 6, "30");
  grid.cellChange(2, 7, "40");
  grid.bOK_Click();
  EXPECT_EQ(compositionAt(1, 1), "6000.");
  EXPECT_EQ(compositionAt(1, 2), "30");
  EXPECT_EQ(compositionAt(1, 3), "40");
  EXPECT_EQ(compositionAt(1, 4), "");
  // Component 4 is third among those with a value, so its stored position is 3, not its own
  // number.
  EXPECT_EQ(inputValue(402, items().positionInStream, 1, 4).iIntVal(), 3);
  EXPECT_EQ(inputValue(402, items().streamNumber, 1, 4).iIntVal(), 1);
  EXPECT_EQ(inputValue(302, 5, 0, 1).iIntVal(), 3);
  // This array counts from 0: element 1 is component 2, now out of the stream, and element 3 is
  // component 4, now in it.
  EXPECT_EQ(giCompStreamRows[1], 0);
  EXPECT_EQ(giCompStreamRows[3], 1);

  CompositionGrid all;
  all.Form_Load();
  for (int c = 1; c <= 7; ++c) all.cellChange(2, 3 + c, std::to_string(c));
  all.bOK_Click();
  // The seventh value is item 1 of the second card.
  EXPECT_EQ(trimBlanks(inputValue(203, 1, 0, 1).sStrVal()), "7");
  EXPECT_EQ(inputValue(302, 5, 0, 1).iIntVal(), 7);
}

TEST_F(CompositionTest, AStoredPositionPlacesEachValueInItsOwnRow) {
  readExample("LPG");
  // The positions run against the component order: component 1 holds position 2 and component 2
  // position 1. A grid that filled its rows in position order would show the two values swapped.
  placeInStream(1, 1, 1, 2, "111");
  placeInStream(2, 1, 1, 1, "222");
  CompositionGrid grid;
  grid.Form_Load();
  EXPECT_EQ(grid.cellText(2, 4), "111");
  EXPECT_EQ(grid.cellText(2, 5), "222");
  grid.bCancel_Click();
}

TEST_F(CompositionTest, ATypeNeverSetSelectsNothingAndStoresZero) {
  readExample("LPG");
  putValue(202, 5, 0, 0, 0, 0, "");
  CompositionGrid grid;
  grid.Form_Load();
  // An empty stored type gives the list no selection, index -1, and an empty cell.
  EXPECT_EQ(grid.typeOf(2), -1);
  EXPECT_EQ(grid.cellText(2, 2), "");
  grid.Form_Unload();  // the close box stores
  // The item's choices store the codes: 0 not given, 1 mass, 2 mole.
  EXPECT_EQ(trimBlanks(inputValue(202, 5, 0, 0).sStrVal()), "0");
  CompositionGrid mole;
  mole.Form_Load();
  mole.typeChange(2, 1);
  mole.bOK_Click();
  // The stored code is the list index plus 1: index 1 gives 2 here, and no selection, -1, gave 0
  // above.
  EXPECT_EQ(trimBlanks(inputValue(202, 5, 0, 0).sStrVal()), "2");
}

TEST_F(CompositionTest, TwoMixtureLevelsOfAStreamGiveOneColumnAndBothCounts) {
  readExample("LPG");
  // The count array starts at 0, so this gives the first stream a second level; the next two lines
  // give that level its name and component count.
  giPressureLevelCounts[0] = 2;
  putValue(301, 11, 0, 2, 0, 0, "LPG HIGH");
  putValue(302, 5, 0, 2, 2, 2, "2");
  CompositionGrid grid;
  grid.Form_Load();
  ASSERT_EQ(grid.columnCount(), 3);
  // Both levels share the one column, and its heading shows the name of level 2.
  EXPECT_EQ(grid.cellText(2, 1), "LPG HIGH");
  grid.cellChange(2, 5, "");
  grid.bOK_Click();
  // Clearing n-butane leaves one component, and the count must fall from 2 to 1 in both levels,
  // not just in the one that names the column.
  for (std::int16_t level = 1; level <= 2; ++level) {
    EXPECT_EQ(inputValue(302, 5, 0, level).iIntVal(), 1) << level;
  }
}

TEST_F(CompositionTest, CancelStoresNothingAndBadNumbersKeepTheHeldValue) {
  readExample("LPG");
  ScriptedPrompt invalid({platform::kIdOk});
  CompositionGrid grid;
  grid.Form_Load();
  // 1E40 is beyond single precision, which ends near 3.4E38; the entry is refused with one box and
  // the cell returns to its former text.
  grid.cellChange(2, 4, "1E40");
  ASSERT_EQ(invalid.boxes.size(), 1u);
  EXPECT_EQ(invalid.boxes[0].text, "Invalid Input");
  EXPECT_EQ(grid.cellText(2, 4), "6000.");
  grid.cellChange(2, 5, "-");
  grid.bOK_Click();
  // A lone "-" is no number: the component leaves the stream.
  EXPECT_EQ(compositionAt(1, 1), "6000.");
  EXPECT_EQ(compositionAt(1, 2), "");
  EXPECT_EQ(inputValue(302, 5, 0, 1).iIntVal(), 1);
}

}  // namespace
}  // namespace keld::app
