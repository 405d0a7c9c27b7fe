/*
 * Builds fixed-column cards from the databank's own item descriptions, passes them to the card
 * readers, and checks what arrives in the property tables and in the program's global state.
 * Stream cards (301, 302) fill gxtProperty by stream and level, and component cards (401, 402)
 * fill gxtComp by card row and component. A component's 401 card has to be read before its 402
 * cards, because a blank code is looked up by the name it gave. The count check at the end works
 * on the state the stream cards leave, together with counts the test sets itself.
 */
#include "app/streaminput/property_cards.h"

#include "app/streaminput/component_count_check.h"

#include "app/inputaccess/lookup/enumerations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/tests/program_banks.h"
#include "app/inputaccess/inputmgr.h"
#include "app/util/language.h"
#include "app/util/tests/app_test_support.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

using datamodel::ItemDataType;
using testing::ScriptedPrompt;

// A value's text without the blanks that pad it to its field.
std::string text(const ItemDataType& v) { return datamodel::trimBlanks(v.sStrVal()); }

// The program's databanks in the program's data set and property tables,
// sized for 16 streams, 10 levels and 20 components; mode 1.
class PropertyCards : public testing::ProgramTest {
 protected:
  // The readers keep state in globals that outlive a test, so it is reset before the databanks are
  // loaded. The level is set here because the stream reader takes it from giPressureLevel and not
  // as an argument.
  void SetUp() override {
    ProgramTest::SetUp();
    resetPropertyCardState();
    testing::loadProgramBanks(folder_.path(), KELD_PROGRAM_BANK, KELD_PROGRAM_PPP, bank_);
    giCalcMode = 1;
    giPressureLevel = 1;
    gbReadQRI = true;  // as while a deck is read: enumerations are checked
  }
  // A card with the texts right-aligned in the fields of the positions.
  static std::string card(PropertyGroup& group, std::int16_t number,
                          const std::map<std::int16_t, std::string>& texts) {
    // Positions count from the first item of the group's first record, hence the base added below.
    // Fields without a text stay blank, which is how the tests leave a value out.
    std::string line = std::to_string(number) + " ";
    const std::int16_t base = group.records->Item(0)->iItemIndex;
    for (const auto& [p, t] : texts) {
      const datamodel::ItemType& item = *group.items->Item(static_cast<std::int16_t>(base + p));
      // A position that belongs to another card would be written at that card's columns, so a
      // wrong position fails here and not later as an odd value.
      EXPECT_EQ(item.iInpRecNum, number) << "position " << p;
      // Offsets count from 1. An item at offset 11 with width 10 starts at index 10, and the text
      // "3" goes to index 19, the last column of the field. A text must not be longer than its
      // field, or it would run into the columns on its left.
      const auto start = static_cast<std::size_t>(item.iInpOffset - 1);
      const auto width = static_cast<std::size_t>(item.iInpSize);
      // The line only grows: a field that lies before one already written must not cut the line
      // short.
      if (line.size() < start + width) line.resize(start + width, ' ');
      line.replace(start + width - t.size(), t.size(), t);
    }
    return line;
  }
  // The row is the stream, from 0, and the level counts from 1: position 9 at level 2 is at
  // giPropertyItemCount + 9.
  static ItemDataType& stream(std::int16_t p, std::int16_t s = 0, std::int16_t level = 1) {
    return *gxtProperty.data->Item(
        s, static_cast<std::int16_t>((level - 1) * giPropertyItemCount + p));
  }
  // Here the row is that of the card, 0 for the name and 1 onwards for the streams, and the
  // component c counts from 1.
  static ItemDataType& comp(std::int16_t p, std::int16_t row, std::int16_t c) {
    return *gxtComp.data->Item(row, static_cast<std::int16_t>((c - 1) * giCompItemCount + p));
  }

  testing::TestFolder folder_;
  datamodel::DBDataSet bank_;
  StreamUnitSets units_{};
};

TEST_F(PropertyCards, StreamDataSourceAndItsDatabankFlag) {
  struct Case {
    const char* source;
    const char* stored;
    std::int16_t flag, dataSource;
  };
  // The minus sign is taken off the stored source and kept as a flag at position 19. All three
  // cases use stream 1, so the plain "3" after "-3" also shows that the flag goes back to 0.
  for (const Case c : {Case{"-3", "3", 1, 3}, Case{"3", "3", 0, 3}, Case{"1", "1", 0, 1}}) {
    std::string line = card(gxtProperty, 302, {{1, "2"}, {3, c.source}, {6, "1"}});
    sb_ReadPPStreamRecords(302, line, 1, units_);
    EXPECT_EQ(text(stream(3, 1)), c.stored) << c.source;
    EXPECT_EQ(stream(19, 1).iIntVal(), c.flag) << c.source;
    EXPECT_EQ(giStreamDataSource[1], c.dataSource) << c.source;
    EXPECT_FALSE(gbPhaseNotGiven);
    EXPECT_EQ(stream(6, 1).iIntVal(), 1);
  }
  // Position 6 is left out, and the blank phase is reported through gbPhaseNotGiven.
  std::string blankPhase = card(gxtProperty, 302, {{1, "1"}, {3, "1"}});
  sb_ReadPPStreamRecords(302, blankPhase, 0, units_);
  EXPECT_TRUE(gbPhaseNotGiven);
}

TEST_F(PropertyCards, UnitsFieldsAndTheUnitsTable) {
  // Looks the position up by its label, so that the 9 used in the cards below is known to be the
  // units field.
  std::int16_t unitsPosition = -1;
  auto& items = *gxtProperty.items;
  const std::int16_t base = gxtProperty.records->Item(0)->iItemIndex;
  for (std::int16_t p = 0; p < gxtProperty.records->Item(0)->iItemCount; ++p)
    if (datamodel::trimBlanks(items.Item(static_cast<std::int16_t>(base + p))->sLabel) == "Units") unitsPosition = p;
  ASSERT_EQ(unitsPosition, 9);
  struct Case {
    const char* field;
    const char* text;
    std::int16_t set;
  };
  // A set can be named by its capital letter or its number, so "2" is stored as "B". A small "b"
  // and a blank both fall back to "S", set 1; coming straight after "M", set 3, they show that the
  // earlier set does not linger.
  const Case cases[] = {{"S", "S", 1}, {"2", "B", 2}, {"M", "M", 3},
                        {"b", "S", 1}, {"", "S", 1}};
  // The level counts from 1, but the first index of units_ from 0, so level 2 is checked in
  // units_[1].
  giPressureLevel = 2;
  for (const Case& c : cases) {
    std::string line = card(gxtProperty, 301, {{9, c.field}});
    sb_ReadPPStreamRecords(301, line, 3, units_);
    EXPECT_EQ(text(stream(9, 3, 2)), c.text) << c.field;
    EXPECT_EQ(giDataUnitSet, c.set) << c.field;
    EXPECT_EQ(units_[1][3], c.set) << c.field;
  }
}

TEST_F(PropertyCards, ACardOutsideTheRecordAndIntegersBeyondSixteenBits) {
  std::string line = "307       1";
  // The scripted answer has to be in place before the call, since the reader shows a message box
  // for this card.
  ScriptedPrompt prompt({1});  // the lookup's message for a line the record does not hold
  sb_ReadPPStreamRecords(307, line, 0, units_);
  // 70000 is above 32767, the largest 16-bit integer, and must throw instead of wrapping to
  // another number.
  std::string big = card(gxtProperty, 302, {{1, "70000"}});
  EXPECT_THROW(sb_ReadPPStreamRecords(302, big, 0, units_), datamodel::DatabaseError);
}

TEST_F(PropertyCards, ComponentDataSourcesAndCodes) {
  // Row 0: the name; rows 1 and 2: the 402 cards of two streams.
  sb_ReadPPTableRecords(401, card(gxtComp, 401, {{3, "Water"}}), 0, 2);
  EXPECT_EQ(m_sCompCode, "Water");
  // The code "012ABC" is read as its leading digits, 12. Position 4 is left out, so the phase
  // counts as not given; the next card gives it and clears the mark.
  sb_ReadPPTableRecords(402, card(gxtComp, 402, {{1, "1"}, {5, "-7"}, {6, "012ABC"}}), 1, 2);
  EXPECT_EQ(text(comp(5, 1, 2)), "7");
  EXPECT_EQ(comp(18, 1, 2).iIntVal(), 1) << "the flag in the card's own row";
  EXPECT_EQ(comp(6, 1, 2).iIntVal(), 12) << "a compound number, unchecked";
  EXPECT_EQ(m_iCompDataSource, 7);
  EXPECT_TRUE(gbPhaseNotGiven);

  // The component is still named Water, yet the code 12 stays: the name is used only when the code
  // is blank.
  sb_ReadPPTableRecords(402, card(gxtComp, 402, {{1, "2"}, {4, "1"}, {5, "3"}, {6, "12"}}), 2, 2);
  EXPECT_EQ(comp(6, 2, 2).iIntVal(), 12) << "a code given is kept whatever the name";
  EXPECT_EQ(comp(18, 2, 2).iIntVal(), 0);
  EXPECT_FALSE(gbPhaseNotGiven);
}

TEST_F(PropertyCards, ABlankCodeIsLookedUpByTheComponentName) {
  // The list position of a name of the built-in databank in another letter case.
  const std::int16_t exact = fn_sNormaliseFieldValue(402, 7, "AIR");
  // Blanks on either side and the letter case make no difference to the lookup.
  const std::int16_t other = fn_sNormaliseFieldValue(402, 7, " aIr ");
  EXPECT_EQ(exact, 2) << "AIR is the second entry";
  EXPECT_EQ(other, 2);
  sb_ReadPPTableRecords(401, card(gxtComp, 401, {{3, " aIr"}}), 0, 1);
  // Position 6, the code, is left blank, so the reader takes it from the name on the 401 card just
  // read, " aIr", and stores 2.
  sb_ReadPPTableRecords(402, card(gxtComp, 402, {{1, "1"}, {4, "0"}, {5, "3"}}), 1, 1);
  EXPECT_EQ(comp(6, 1, 1).iIntVal(), exact);
  // A name the databank does not have gives code 0 and no error.
  sb_ReadPPTableRecords(401, card(gxtComp, 401, {{3, "no such name"}}), 0, 3);
  sb_ReadPPTableRecords(402, card(gxtComp, 402, {{1, "1"}, {4, "0"}, {5, "3"}}), 1, 3);
  EXPECT_EQ(comp(6, 1, 3).iIntVal(), 0);
  // The tables are sized for 20 components, so component 21 has to throw and not write past them.
  EXPECT_THROW(sb_ReadPPTableRecords(402, card(gxtComp, 402, {{1, "1"}}), 1, 21),
               datamodel::DatabaseError)
      << "a 21st component";
}

// Streams at level 1: data source, code, number of components and name.
struct StreamShape {
  const char* source;
  const char* code;
  std::int16_t components;
  const char* name;
};

TEST_F(PropertyCards, ComponentCountCheck) {
  struct Case {
    const char* why;
    std::vector<StreamShape> streams;
    std::int16_t components;
    // Cards counted for each component. The check compares their sum with what the streams need:
    // two streams of three components need 6, so {2, 2, 2} is enough and {2, 2, 1}, a sum of 5,
    // brings up message 58.
    std::vector<std::int16_t> rows;
    int answer;  // 0: no box; else the box's reply
    std::int16_t message;
    bool result;
    std::int16_t componentsAfter;
  };
  // The replies are the message box codes 6 for Yes and 7 for No. For message 58, Yes stops so
  // that the input can be corrected and No goes on; for message 57, Yes sets the count to 0 and
  // goes on and No stops. Source "3.0" counts as 3, and a single component named AIR needs no
  // rows, while the list's first entry does.
  const Case cases[] = {
      {"nothing needed, nothing defined", {{"1", "0", 0, ""}}, 0, {}, 0, 0, true, 0},
      {"two streams of three components, six rows",
       {{"3", "0", 3, ""}, {"3.0", "0", 3, ""}}, 3, {2, 2, 2}, 0, 0, true, 3},
      {"one row missing, Yes corrects", {{"3", "0", 3, ""}, {"3", "0", 3, ""}}, 3, {2, 2, 1},
       6, 58, false, 3},
      {"one row missing, No goes on", {{"3", "0", 3, ""}, {"3", "0", 3, ""}}, 3, {2, 2, 1}, 7,
       58, true, 3},
      {"components but none needed, Yes zeroes", {{"1", "0", 2, ""}}, 2, {1, 1}, 6, 57, true, 0},
      {"components but none needed, No stops", {{"1", "0", 2, ""}}, 2, {1, 1}, 7, 57, false, 2},
      {"one component named as a databank entry other than the first",
       {{"3", "0", 1, "AIR"}}, 0, {}, 0, 0, true, 0},
      {"one component named as the first entry needs a row",
       {{"3", "0", 1, "Not a databank component"}}, 0, {}, 7, 58, true, 0},
      {"a code other than 0 needs no rows", {{"3", "5", 4, ""}}, 0, {}, 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    giStreamCount = static_cast<std::int16_t>(c.streams.size());
    for (std::int16_t s = 0; s < giStreamCount; ++s) {
      // The stream's cards as a deck gives them, through the card reader.
      const StreamShape& shape = c.streams[static_cast<std::size_t>(s)];
      std::string name = card(gxtProperty, 301, {{11, shape.name}});
      // The card numbers streams from 1, while the reader's argument s counts from 0.
      std::string shapeCard =
          card(gxtProperty, 302, {{1, std::to_string(s + 1)}, {3, shape.source}, {4, shape.code},
                                  {5, std::to_string(shape.components)}, {6, "1"}});
      ScriptedPrompt quiet;
      sb_ReadPPStreamRecords(301, name, s, units_);
      sb_ReadPPStreamRecords(302, shapeCard, s, units_);
      giPressureLevelCounts[static_cast<std::size_t>(s)] = 1;  // as the deck reader counts it
    }
    giComponentCount = c.components;
    // Rows of the case before would otherwise be added to this one's: a case without rows would
    // still find those of the last.
    giCompStreamRows.fill(0);
    for (std::size_t i = 0; i < c.rows.size(); ++i) giCompStreamRows[i] = c.rows[i];
    // The script stays empty when no box is expected, and otherwise holds the one reply.
    ScriptedPrompt prompt(c.answer ? std::vector<int>{c.answer} : std::vector<int>{});
    EXPECT_EQ(fn_vCheckPPDataSetCount(), c.result);
    EXPECT_EQ(giComponentCount, c.componentsAfter);
    if (c.message != 0) {
      ASSERT_EQ(prompt.boxes.size(), 1U);
      EXPECT_EQ(prompt.boxes[0].text, gsMessages[static_cast<std::size_t>(c.message)]);
    }
    // After Yes to message 57 the zero must also be in the stored input item, not just in
    // giComponentCount.
    if (c.message == 57 && c.result) {
      ItemDataType count;
      std::int16_t type = 0;
      sb_getInputValue(0, 7, 0, 0, count, type);
      EXPECT_EQ(count.iIntVal(), 0);
    }
  }
}

}  // namespace
}  // namespace keld::app
