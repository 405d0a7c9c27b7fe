/*
 * Checks how the readers for numbered property lines turn one text line into cells of the property
 * tables. The fixture loads the real databank, sizes the tables and fills every cell with an unset
 * marker, so a test can tell a written cell from an untouched one. Lines are built from the
 * databank's own column positions, passed to a reader with a stream index and a running position,
 * then looked up again through the same record and item definitions. The pressure level reaches
 * the readers through the global giPressureLevel, which the fixture sets to 1 and some tests raise
 * to 2.
 */
#include "app/streaminput/readpp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/util/tests/app_test_support.h"
#include "datamodel/model/error.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

// Marks a cell nothing was stored in. The tests compare it with exact equality, which holds
// because the same float constant is written and read back.
constexpr float kNotGiven = 1E30F;

// The program's property databank with value tables of every cell unset.
class PropertyLines : public testing::ProgramTest {
 protected:
  // The bank is read before tables_ is built, and tables_ before the sizing, because the slot
  // counts below are computed from the item counts in the families.
  void SetUp() override {
    ProgramTest::SetUp();
    datamodel::testing::installNoDefaultFill();
    ASSERT_TRUE(bank_.sb_ReadPPPCompiledDataBank(KELD_PROGRAM_PPP));
    datamodel::resetReaderWriterSeams();
    giCalcMode = 1;
    giPressureLevel = 1;
    tables_ = propertyLineTablesOf(bank_);
    // One block of itemCount slots per component, with room for twenty components. The stream
    // tables below hold ten such blocks, one per pressure level.
    size(tables_.component, static_cast<std::int16_t>(20 * tables_.component.itemCount));
    size(tables_.mixture, static_cast<std::int16_t>(10 * tables_.mixture.itemCount));
    size(tables_.phaseComponent, phaseComponentLastSlot(tables_.phaseComponent));
    size(tables_.phaseComposition, static_cast<std::int16_t>(10 * tables_.phaseComposition.itemCount));
  }
  // Both bounds are inclusive: columns 0 to 15 stand for sixteen streams, and the slot index runs
  // up to and including slots. Filling every cell matters, since the "untouched" checks compare
  // against the marker.
  static void size(const PropertyLineFamily& f, std::int16_t slots) {
    f.data->ReDimension(15, slots);
    for (std::int16_t c = 0; c <= 15; ++c)
      for (std::int16_t s = 0; s <= slots; ++s) f.data->Item(c, s, kNotGiven);
  }
  // The index of the record of a line number in a family.
  static std::int16_t recordOf(const PropertyLineFamily& f, std::int16_t number) {
    // A linear search by line number. When the number is missing the test is marked failed but
    // goes on with record 0, so later failures in the same test may only follow from this one.
    for (std::int16_t r = 0; r < f.recordCount; ++r)
      if (f.records->Item(r)->iRecNum == number) return r;
    ADD_FAILURE() << "no record " << number;
    return 0;
  }
  // A line of the record with the texts in the fields of positions first to
  // first + 5, at the columns the databank gives.
  static std::string lineOf(const PropertyLineFamily& f, std::int16_t number, char letter,
                            std::int16_t first, const std::vector<std::string>& texts) {
    // Starts with the number and letter, then places each text right-aligned in its field.
    // iInpOffset counts columns from 1: an offset of 5 with a size of 8 covers indexes 4 to 11,
    // and "12" lands on 10 and 11. Texts must fit their field, because a longer one is inserted
    // whole and spills past it.
    std::string line = std::to_string(number) + letter;
    const std::int16_t base = f.records->Item(recordOf(f, number))->iItemIndex;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const datamodel::ItemType& item =
          *f.items->Item(static_cast<std::int16_t>(base + first + static_cast<std::int16_t>(i)));
      const auto start = static_cast<std::size_t>(item.iInpOffset - 1);
      const auto width = static_cast<std::size_t>(item.iInpSize);
      // Grows the line with blanks and never shortens it, so fields already placed stay where they
      // are.
      if (line.size() < start + width) line.resize(start + width, ' ');
      const std::string& t = texts[i];
      line.replace(start + width - std::min(width, t.size()), std::min(width, t.size()), t);
    }
    return line;
  }
  // The slot is block * itemCount + base + p. With 100 items, a record starting at item 20, block
  // 1 and p 3 it is 123. The block counts from 0, so component 2 or level 2 is block 1.
  static float cell(const PropertyLineFamily& f, std::int16_t number, std::int16_t p,
                    std::int16_t column, std::int16_t block) {
    const std::int16_t base = f.records->Item(recordOf(f, number))->iItemIndex;
    return f.data->Item(column, static_cast<std::int16_t>(block * f.itemCount + base + p));
  }

  // Declared before tables_, which is built from it, so it is destroyed after it.
  datamodel::DBDataSet bank_;
  PropertyLineTables tables_;
};

// The readers take the component counted from 1, so the argument 2 shows up in block 1. The
// returned position is the last of the six fields on the line, whether or not those fields held
// values.
TEST_F(PropertyLines, ComponentTablesMirror411AndContinueByCount) {
  const PropertyLineFamily& f = tables_.component;
  // The later steps rest on twelve points: positions 6 to 11 still fit, 12 to 17 do not.
  ASSERT_EQ(f.points, 12);
  std::int16_t position = -1;
  ASSERT_EQ(sb_Read411Data(tables_, 411, lineOf(f, 411, ' ', 0, {"1", "2", "3", "4", "*", ""}), 0,
                           2, position),
            PropertyLineResult::Stored);
  EXPECT_EQ(position, 5);
  for (std::int16_t p = 0; p < 4; ++p) {
    EXPECT_EQ(cell(f, 411, p, 0, 1), p + 1.0F);
    EXPECT_EQ(cell(f, 431, p, 0, 1), p + 1.0F) << "mirrored into 431";
  }
  EXPECT_EQ(cell(f, 411, 4, 0, 1), kNotGiven) << "* leaves the cell";
  EXPECT_EQ(cell(f, 431, 5, 0, 1), kNotGiven) << "a blank field leaves the mirror";
  EXPECT_EQ(cell(f, 411, 0, 0, 0), kNotGiven) << "component 1 untouched";

  // A later 431 line overwrites the mirror; 411 keeps its values.
  std::int16_t other = -1;
  // Uses its own position variable, so the 411 sequence stays at 5 and its continuation line below
  // goes on at 6.
  sb_Read411Data(tables_, 431, lineOf(f, 431, ' ', 0, {"9"}), 0, 2, other);
  EXPECT_EQ(cell(f, 431, 0, 0, 1), 9.0F);
  EXPECT_EQ(cell(f, 411, 0, 0, 1), 1.0F);

  // Continuation lines: 6 to 11, then 12 to 17 dropped beyond the points.
  sb_Read411Data(tables_, 411, lineOf(f, 411, 'A', 6, {"7", "8", "9", "10", "11", "12"}), 0, 2,
                 position);
  EXPECT_EQ(position, 11);
  EXPECT_EQ(cell(f, 411, 11, 0, 1), 12.0F);
  EXPECT_EQ(cell(f, 431, 11, 0, 1), 12.0F);
  const float beyond = f.data->Item(0, static_cast<std::int16_t>(f.itemCount + 0));
  sb_Read411Data(tables_, 411, "411B         5         5", 0, 2, position);
  EXPECT_EQ(position, 17) << "only the returned position moves";
  EXPECT_EQ(f.data->Item(0, static_cast<std::int16_t>(f.itemCount + 0)), beyond);

  // A line shorter than four characters is a continuation line.
  sb_Read411Data(tables_, 411, "411", 0, 2, position);
  EXPECT_EQ(position, 23);
}

// Here the letter alone sets the first position: blank 0, A 6, b 12, C 18. The cases run out of
// order and start from position 99 to show that neither earlier lines nor the incoming position
// count, unlike in the 411 tables.
TEST_F(PropertyLines, StreamTablesArePlacedByTheirLetter) {
  const PropertyLineFamily& f = tables_.mixture;
  giPressureLevel = 2;
  struct Case {
    char letter;
    std::int16_t first;
  };
  for (const Case c : {Case{'b', 12}, Case{' ', 0}, Case{'A', 6}, Case{'C', 18}}) {
    std::int16_t position = 99;
    ASSERT_EQ(sb_Read311Data(tables_, 322, lineOf(f, 322, c.letter, c.first, {"1.5E2", "12abc", "abc"}),
                             1, position),
              PropertyLineResult::Stored)
        << c.letter;
    EXPECT_EQ(position, c.first + 5);
    // Column 1 is the stream and block 1 is level 2. A number is read as far as it goes: "12abc"
    // gives 12 and "abc" gives 0.
    EXPECT_EQ(cell(f, 322, c.first, 1, 1), 150.0F);
    EXPECT_EQ(cell(f, 322, static_cast<std::int16_t>(c.first + 1), 1, 1), 12.0F);
    EXPECT_EQ(cell(f, 322, static_cast<std::int16_t>(c.first + 2), 1, 1), 0.0F);
    EXPECT_EQ(cell(f, 322, c.first, 1, 0), kNotGiven) << "level 1 untouched";
  }
  // A letter beyond C is refused and stores nothing; a short line is a first line.
  std::int16_t position = 7;
  EXPECT_EQ(sb_Read311Data(tables_, 322, "322D     777", 0, position), PropertyLineResult::Refused);
  EXPECT_EQ(position, 7);
  EXPECT_EQ(cell(f, 322, 0, 0, 1), kNotGiven);
  EXPECT_EQ(sb_Read311Data(tables_, 322, "322", 0, position), PropertyLineResult::Stored);
  EXPECT_EQ(position, 5);
}

// A float ends near 3.4E38, so 1E39, -4E38 and 1E40 all overflow, on either side of zero. The last
// check shows that the throw comes before anything is stored.
TEST_F(PropertyLines, ValuesBeyondTheSingleRangeAreReadErrors) {
  const PropertyLineFamily& m = tables_.mixture;
  std::int16_t position = 0;
  EXPECT_THROW(sb_Read311Data(tables_, 322, lineOf(m, 322, ' ', 0, {"1E39"}), 0, position),
               datamodel::DatabaseError);
  EXPECT_THROW(sb_Read411Data(tables_, 411, lineOf(tables_.component, 411, ' ', 0, {"-4E38"}), 0,
                              1, position),
               datamodel::DatabaseError);
  std::int16_t counter = 0;
  EXPECT_THROW(sb_Read350Data(tables_, 350, "350      1E40", 0, counter), datamodel::DatabaseError);
  EXPECT_EQ(cell(m, 322, 0, 0, 0), kNotGiven);
}

// Each 350 line appends one component, and the counter gives its index and then moves on by one.
// The third line therefore lands at index 2 with 3 and 30.
TEST_F(PropertyLines, PhaseComponentsHaveRoomForTwentyAtEveryLevel) {
  const PropertyLineFamily& f = tables_.phaseComponent;
  std::int16_t counter = 0;
  for (int n = 0; n < 3; ++n)
    sb_Read350Data(tables_, 350, "350       " + std::to_string(n + 1) + "       " +
                                     std::to_string(10 * (n + 1)),
                   0, counter);
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(f.data->Item(0, phaseComponentSlot(f, 1, 2, 0)), 3.0F);
  EXPECT_EQ(f.data->Item(0, phaseComponentSlot(f, 1, 2, 1)), 30.0F);

  // Level 2's components lie beyond all twenty of level 1.
  giPressureLevel = 2;
  // The counter runs within one level, so it starts from 0 again for level 2.
  counter = 0;
  sb_Read350Data(tables_, 350, "350       7", 0, counter);
  EXPECT_EQ(f.data->Item(0, phaseComponentSlot(f, 2, 0, 0)), 7.0F);
  EXPECT_EQ(f.data->Item(0, phaseComponentSlot(f, 1, 1, 0)), 2.0F) << "level 1 kept";
  EXPECT_GT(phaseComponentSlot(f, 2, 0, 0), phaseComponentSlot(f, 1, 19, 2));

  // A full level refuses the line and leaves the counter where it is.
  counter = kPhaseComponentsPerLevel;
  EXPECT_EQ(sb_Read350Data(tables_, 350, "350       1", 0, counter), PropertyLineResult::Refused);
  EXPECT_EQ(counter, kPhaseComponentsPerLevel);
}

TEST_F(PropertyLines, PhaseCompositionsByLetterUpToTwentyFourPositions) {
  const PropertyLineFamily& f = tables_.phaseComposition;
  std::int16_t position = -1;
  ASSERT_EQ(sb_Read350Data(tables_, 352, lineOf(f, 352, 'C', 18, {"0.5"}), 1, position),
            PropertyLineResult::Stored);
  EXPECT_EQ(position, 23);
  EXPECT_EQ(cell(f, 352, 18, 1, 0), 0.5F);
  EXPECT_EQ(sb_Read350Data(tables_, 352, "352D    1", 1, position), PropertyLineResult::Refused);
}

}  // namespace
}  // namespace keld::app
