// The control numbering of a tab (form_controls.h) on a small databank: the
// numbering the form tests of the KELD databank rely on.

#include <gtest/gtest.h>

#include <string>

#include "data/databanks/tests/form_controls.h"
#include "datamodel/model/reader_seams.h"

#ifndef KELD_FORM_FIXTURE_DAT
#error "KELD_FORM_FIXTURE_DAT: the path of the compiled form fixture"
#endif

namespace keld::databank_tests {
namespace {

// One row of a tab's expected numbering. Each kind of control has its own count, so the indices of
// one item can differ, and -1 means the item has no control of that kind: (101, 2) holds the
// second label but the first text box and first units label, hence 1, 0, 0.
struct Expected {
  int record, item, label, edit, unit, combo, check;
};

struct NumberingCase {
  FormMode mode;
  int tab;
  std::vector<Expected> placed;
  const char* why;
};

TEST(FormControls, NumbersEachKindFromZeroInPlacementOrder) {
  // The empty hook must be in place before the read, so that the databank loads without a default
  // fill of input values.
  datamodel::readerWriterSeams().sb_InitDefaultData = [](DBDataSet&) {};
  DBDataSet ds;
  ds.ProgramName("KELD");
  ASSERT_TRUE(ds.sb_ReadCompiledDatabank(KELD_FORM_FIXTURE_DAT));
  datamodel::resetReaderWriterSeams();
  // The rating item (102, 2) shows the shift: in checking mode it takes label 6, text box 4 and
  // units label 1, which pushes (102, 4) from 7, 4, 1 to 8, 5, 2, while (102, 3), with a label
  // only, moves from 6 to 7.
  const NumberingCase cases[] = {
      {{1, false},
       0,
       {{101, 1, 0, -1, -1, -1, 0},
        {101, 2, 1, 0, 0, -1, -1},
        {101, 3, 2, 1, -1, -1, -1},
        {101, 4, 3, -1, -1, 0, -1},
        {101, 5, 4, 2, -1, -1, -1},
        {101, 6, 5, 3, -1, -1, -1},
        {102, 3, 6, -1, -1, -1, -1},
        {102, 4, 7, 4, 1, -1, -1}},
       "design mode: a count, a quantity without units text and a text get no units label; "
       "an item of iMode 0 and a rating item are not placed; a type-5 item takes a label only"},
      {{2, false},
       0,
       {{101, 1, 0, -1, -1, -1, 0},
        {101, 2, 1, 0, 0, -1, -1},
        {101, 3, 2, 1, -1, -1, -1},
        {101, 4, 3, -1, -1, 0, -1},
        {101, 5, 4, 2, -1, -1, -1},
        {101, 6, 5, 3, -1, -1, -1},
        {102, 2, 6, 4, 1, -1, -1},
        {102, 3, 7, -1, -1, -1, -1},
        {102, 4, 8, 5, 2, -1, -1}},
       "checking mode: the rating item moves every later index"},
      {{1, true},
       0,
       {{101, 1, 0, -1, -1, -1, 0}, {101, 2, 1, 0, 0, -1, -1}, {101, 4, 2, -1, -1, 0, -1},
        {102, 4, 3, 1, 1, -1, -1}},
       "basic mode: only the basic items"},
      {{2, false}, 1, {{103, 1, 0, 0, -1, -1, -1}}, "checking mode: the rating record is tab 1"},
      {{2, false}, 2, {}, "a grid tab places no single controls"},
      {{1, false}, 1, {}, "design mode: the grid is tab 1"},
  };
  for (const NumberingCase& c : cases) {
    SCOPED_TRACE(c.why);
    // All cases share one databank, so each must enter its mode before numbering; otherwise the
    // previous case's mode would decide which items are placed.
    enterMode(ds, c.mode);
    TabControls t = numberTab(ds, 1, static_cast<std::int16_t>(c.tab));
    ASSERT_TRUE(t.exists);
    // Stops the test before the loop can index past the end of the placed items; an empty expected
    // list checks that nothing is placed.
    ASSERT_EQ(t.placed.size(), c.placed.size());
    for (std::size_t k = 0; k < c.placed.size(); ++k) {
      const Expected& e = c.placed[k];
      const PlacedItem& p = t.placed[k];
      SCOPED_TRACE("(" + std::to_string(e.record) + ", " + std::to_string(e.item) + ")");
      EXPECT_EQ(p.record, e.record);
      EXPECT_EQ(p.item, e.item);
      EXPECT_EQ(p.label, e.label);
      EXPECT_EQ(p.edit, e.edit);
      EXPECT_EQ(p.unit, e.unit);
      EXPECT_EQ(p.combo, e.combo);
      EXPECT_EQ(p.check, e.check);
    }
  }
  // Entered again so that the checks below don't depend on which case stands last in the table.
  enterMode(ds, {1, false});
  TabControls grid = numberTab(ds, 1, 1);
  EXPECT_TRUE(grid.grid);
  ASSERT_EQ(grid.rows.size(), 2u);
  EXPECT_EQ(grid.rows[1].item, 2) << "a grid tab lists its shown items as rows";
  EXPECT_FALSE(numberTab(ds, 1, 2).exists) << "the rating record is no tab in design mode";
  EXPECT_FALSE(numberTab(ds, 2, 0).exists) << "no form 2";
  TabControls mixed = numberTab(ds, 1, 0);
  // The second units label in design mode belongs to (102, 4); the tab's one combo box has index
  // 0, so index 1 finds nothing.
  EXPECT_EQ(mixed.find(Kind::Unit, 1)->record, 102);
  EXPECT_EQ(mixed.find(Kind::Combo, 1), nullptr);
  EXPECT_TRUE(tabHolds(ds, mixed, 102, 2)) << "a hidden item still lies in the tab's range";
  EXPECT_FALSE(tabHolds(ds, mixed, 103, 1));
}

}  // namespace
}  // namespace keld::databank_tests
