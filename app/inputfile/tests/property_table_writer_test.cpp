/*
 * Checks how the property tables of components, streams and phases become 64-character deck lines,
 * and that the line parsers bring those lines back to the same cells. The fixture loads the real
 * property databank for its record and item layout, then sizes each line table and fills it with
 * the not-given mark, so the values written come from the test alone. Each test places values by
 * slot, calls the writers into a DeckOutput and compares the labels of the lines. The last one
 * also goes the way back: write, clear, parse, compare cells, write again.
 */
#include "app/inputfile/property_table_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/inputaccess/inputmgr.h"
#include "app/util/tests/app_test_support.h"
#include "datamodel/model/number_text.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

// Marks an unset cell. The largest value stored below, 1E29, stays under it and must still be
// written as given.
constexpr float kNotGiven = 1E30F;

// The program's property databank, every cell unset, mode 1.
class PropertyTableWriter : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    datamodel::testing::installNoDefaultFill();
    ASSERT_TRUE(bank_.sb_ReadPPPCompiledDataBank(KELD_PROGRAM_PPP));
    datamodel::resetReaderWriterSeams();
    giCalcMode = 1;
    giPressureLevel = 1;
    gbNeedPPP = true;
    gxtProperty.records = bank_.gxtPropertyRecords();
    gxtProperty.items = bank_.gxtPropertyItems();
    gxtProperty.enums = bank_.gxtPropertyEnums();
    giPropertyRecordCount = static_cast<std::int16_t>(gxtProperty.records->Count());
    giPropertyItemCount = static_cast<std::int16_t>(gxtProperty.items->Count());
    // Ten blocks of items, one a pressure level; the bounds are inclusive, so columns run from 0
    // to 15.
    gxtProperty.data->ReDimension(15, static_cast<std::int16_t>(10 * giPropertyItemCount));
    tables_ = propertyLineTablesOf(bank_);
    size(tables_.component, static_cast<std::int16_t>(20 * tables_.component.itemCount));
    size(tables_.mixture, static_cast<std::int16_t>(10 * tables_.mixture.itemCount));
    size(tables_.phaseComponent, phaseComponentLastSlot(tables_.phaseComponent));
    size(tables_.phaseComposition,
         static_cast<std::int16_t>(10 * tables_.phaseComposition.itemCount));
  }
  void size(const PropertyLineFamily& f, std::int16_t slots) {
    f.data->ReDimension(15, slots);
    // Recorded before the clear, which asks slots() for the last slot; at() throws for a table
    // that was never sized.
    slots_[f.data] = slots;
    clear(f);
  }
  std::int16_t slots(const PropertyLineFamily& f) { return slots_.at(f.data); }
  void clear(const PropertyLineFamily& f) {
    for (std::int16_t c = 0; c <= 15; ++c)
      for (std::int16_t s = 0; s <= slots(f); ++s) f.data->Item(c, s, kNotGiven);
  }
  // Gives the record's first slot within one block. An unknown record fails the test; the 0
  // returned only lets it run on.
  static std::int16_t base(const PropertyLineFamily& f, std::int16_t number) {
    for (std::int16_t r = 0; r < f.recordCount; ++r)
      if (f.records->Item(r)->iRecNum == number) return f.records->Item(r)->iItemIndex;
    ADD_FAILURE() << "no record " << number;
    return 0;
  }
  // Sets value p of a record in a block (component - 1 or level - 1).
  static void set(const PropertyLineFamily& f, std::int16_t number, std::int16_t p, float v,
                  std::int16_t column = 0, std::int16_t block = 0) {
    // Value 6 of record 411 for component 2 (block 1) goes to itemCount + base(411) + 6.
    f.data->Item(column, static_cast<std::int16_t>(block * f.itemCount + base(f, number) + p), v);
  }
  // A label of four columns and six fields of ten make the 64. Value p of a record stands on line
  // p / 6: the first has no letter, then come A, B and C.
  static std::vector<std::string> labels(const DeckOutput& deck) {
    std::vector<std::string> result;
    for (const std::string& line : deck.lines()) {
      EXPECT_EQ(line.size(), 64U) << line;
      result.push_back(datamodel::trimBlanks(line.substr(0, 4)));
    }
    return result;
  }
  void putThxChoice(std::int16_t entry) {
    datamodel::ItemDataType v;
    v.iIntVal(entry);
    std::int16_t type = 0;
    sb_PutInputValue(304, 18, 0, 1, v, type);
  }

  datamodel::DBDataSet bank_;
  PropertyLineTables tables_;
  std::map<const datamodel::SingleTypes*, std::int16_t> slots_;
};

TEST_F(PropertyTableWriter, ComponentLinesByGroupAndTheirTexts) {
  const PropertyLineFamily& f = tables_.component;
  set(f, 411, 6, 0.00001234567F, 0, 1);
  set(f, 411, 7, 1234.567F, 0, 1);
  set(f, 411, 8, -0.1234567F, 0, 1);
  set(f, 411, 9, 1.2345E+10F, 0, 1);
  set(f, 411, 10, 0.0001234567F, 0, 1);
  DeckOutput deck;
  // Component 2 with both groups selected. Values 6 to 10 all lie on the second line, and with
  // values 0 to 5 unset the plain 411 line is dropped.
  sb_WriteComponentPropertyTables(deck, tables_, 0, 2, 2);
  ASSERT_EQ(labels(deck), (std::vector<std::string>{"411A"})) << "no unlettered line";
  const std::string& line = deck.lines()[0];
  // Six digits and the exponent fill the ten columns here. Below, -0.1234567 gives up its leading
  // zero and 1.2345E+10 its plus sign to fit with a blank in front.
  EXPECT_NE(line.find("1.23457E-5"), std::string::npos) << line;
  EXPECT_NE(line.find("1234.567"), std::string::npos) << line;
  EXPECT_NE(line.find(" -.1234567"), std::string::npos) << line;
  EXPECT_NE(line.find(" 1.2345E10"), std::string::npos) << line;
  // Each with a blank before it, where that costs no digit.
  EXPECT_NE(line.find(" 123457E-9"), std::string::npos) << "digits kept, never 0.000: " << line;

  // Selections: 0 up to 416, 1 from 431.
  set(f, 405, 0, 1, 0, 0), set(f, 431, 0, 2, 0, 0), set(f, 441, 0, 3, 0, 0);
  // These calls write component 1, whose block is separate, so the 411 values of component 2 must
  // not show up.
  for (const auto& [group, expected] :
       {std::pair{std::int16_t{0}, std::vector<std::string>{"405"}},
        std::pair{std::int16_t{1}, std::vector<std::string>{"431", "441"}},
        std::pair{std::int16_t{2}, std::vector<std::string>{"405", "431", "441"}}}) {
    DeckOutput one;
    sb_WriteComponentPropertyTables(one, tables_, 0, 1, group);
    EXPECT_EQ(labels(one), expected) << group;
  }
}

TEST_F(PropertyTableWriter, ThePendingLineOfRecord321IsAlwaysWritten) {
  const PropertyLineFamily& f = tables_.mixture;
  set(f, 321, 0, 300);
  set(f, 321, 18, 420);  // the last line, 321C
  struct Case {
    std::int16_t thx;  // entry of record 304 item 18: 0 stores "1", 1 stores "2"
    bool with322;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {1, false, {"321", "321C"}},
      {0, false, {"321", "321C"}},
      {0, true, {"321", "321C", "322"}},
      {1, true, {"321", "321C", "322"}},
  };
  for (const Case& c : cases) {
    // Both the choice and the 322 value are set afresh in each pass, so no case depends on the one
    // before.
    putThxChoice(c.thx);
    set(f, 322, 0, c.with322 ? 5.0F : kNotGiven);
    DeckOutput deck;
    sb_WriteStreamPropertyTables(deck, tables_, 0, 1);
    EXPECT_EQ(labels(deck), c.expected) << c.thx << c.with322;
  }
}

// Three components at level 2, the middle one without values. Its 350 line is written all the
// same, so that the third component keeps its place.
TEST_F(PropertyTableWriter, PhaseComponentRecords) {
  const PropertyLineFamily& pc = tables_.phaseComponent;
  const PropertyLineFamily& comp = tables_.phaseComposition;
  pc.data->Item(0, phaseComponentSlot(pc, 2, 0, 0), 0.0F);
  pc.data->Item(0, phaseComponentSlot(pc, 2, 0, 1), 18.0F);
  pc.data->Item(0, phaseComponentSlot(pc, 2, 2, 0), 3.0F);
  set(comp, 353, 0, 0.5F, 0, 1);
  set(comp, 353, 6, 0.25F, 0, 1);
  DeckOutput deck;
  ASSERT_TRUE(sb_WriteRecord350(deck, tables_, 3, 0, 2));
  ASSERT_TRUE(sb_WriteRecords35x(deck, tables_, 3, 0, 2));
  EXPECT_EQ(labels(deck), (std::vector<std::string>{"350", "350", "350", "353", "353A"}));
  EXPECT_EQ(datamodel::trimBlanks(deck.lines()[0].substr(4, 10)), "*") << "a first value of 0";
  EXPECT_EQ(datamodel::trimBlanks(deck.lines()[1].substr(4, 10)), "") << "unset: blank";

  // A refused call returns false and must leave the deck untouched.
  DeckOutput none;
  EXPECT_FALSE(sb_WriteRecord350(none, tables_, 10, 0, 1));
  EXPECT_FALSE(sb_WriteRecords35x(none, tables_, 10, 0, 1));
  EXPECT_TRUE(none.lines().empty());
}

// Lines written and read back by the line parsers give the cells rounded to
// the digits their fields hold, and those cells write the same lines again.
TEST_F(PropertyTableWriter, TablesReadBackToTheSameCells) {
  const PropertyLineFamily& m = tables_.mixture;
  const PropertyLineFamily& pc = tables_.phaseComponent;
  const PropertyLineFamily& comp = tables_.phaseComposition;
  // The parsers below are passed no level, so this has to agree with the level 2 given to the
  // writers and with block 1 used for the values.
  giPressureLevel = 2;
  const float values[] = {273.15F, -1.5E-7F, 0.0001234567F, 123456.7F, 1E29F, 0.0F};
  // Values 0, 5, 10, 15 and 20 put at least one number on each of the four lines of 322: 273.15
  // and 0 on the first, then 1E29, 123456.7 and 0.0001234567 alone on theirs.
  for (std::int16_t p = 0; p < 24; p += 5) set(m, 322, p, values[p % 6], 1, 1);
  set(m, 311, 13, 7.0F, 1, 1);  // a lone value of the third line
  for (std::int16_t n = 0; n < 2; ++n)
    for (std::int16_t j = 0; j < 3; ++j)
      pc.data->Item(1, phaseComponentSlot(pc, 2, n, j), values[(n + j) % 6] + 1);
  set(comp, 352, 19, 0.125F, 1, 1);

  DeckOutput deck;
  sb_WriteStreamPropertyTables(deck, tables_, 1, 2);
  sb_WriteRecord350(deck, tables_, 2, 1, 2);
  sb_WriteRecords35x(deck, tables_, 2, 1, 2);

  std::vector<std::vector<float>> before;
  // The cells are kept before the clear, so whatever is found afterwards can only come from the
  // parsed lines.
  for (const PropertyLineFamily* f : {&m, &pc, &comp}) {
    std::vector<float> cells;
    for (std::int16_t s = 0; s <= slots(*f); ++s) cells.push_back(f->data->Item(1, s));
    before.push_back(cells);
    clear(*f);
  }
  // Both live across the loop because a line is placed by what was read before it; the 350 lines
  // count on their own, apart from the position of the lettered records.
  std::int16_t position = 0, counter = 0;
  for (const std::string& line : deck.lines()) {
    const auto number = static_cast<std::int16_t>(std::stoi(line.substr(0, 3)));
    if (number == 350 || number > 350)
      sb_Read350Data(tables_, number, line, 1, number == 350 ? counter : position);
    else
      sb_Read311Data(tables_, number, line, 1, position);
  }
  std::size_t i = 0;
  for (const PropertyLineFamily* f : {&m, &pc, &comp}) {
    // Unset slots are compared too, so a value parsed into a wrong slot fails twice: where it is
    // missing and where it landed. The tolerance is relative, hence a stored 0 must come back
    // exactly.
    for (std::int16_t s = 0; s <= slots(*f); ++s) {
      const float was = before[i][static_cast<std::size_t>(s)];
      EXPECT_NEAR(f->data->Item(1, s), was, std::fabs(was) * 5E-5F)
          << "family " << i << " slot " << s;
    }
    ++i;
  }
  DeckOutput again;
  sb_WriteStreamPropertyTables(again, tables_, 1, 2);
  sb_WriteRecord350(again, tables_, 2, 1, 2);
  sb_WriteRecords35x(again, tables_, 2, 1, 2);
  // Rounding happens only on the first writing; cells already rounded to their fields must give
  // identical text.
  EXPECT_EQ(again.lines(), deck.lines());
  EXPECT_EQ(labels(deck), (std::vector<std::string>{"311B", "322", "322A", "322B", "322C", "350",
                                                    "350", "352C"}));
}

}  // namespace
}  // namespace keld::app
