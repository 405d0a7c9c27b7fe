// The rules of the phase components dialog over the program's databanks:
// the count box, the usable points, what opens and what OK stores.
#include "app/streaminput/phase_components.h"

#include <gtest/gtest.h>

#include "app/inputaccess/dataset/tests/program_banks.h"
#include "app/inputaccess/inputmgr.h"
#include "app/util/number_text.h"
#include "app/util/tests/app_test_support.h"
#include "datamodel/model/number_text.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace phase_components_test {

// Marks a slot without a value. The tests compare it exactly with EXPECT_EQ, which holds because
// it is stored and read back as the same float, with no arithmetic in between.
constexpr float kNotGiven = 1e30f;

class PhaseComponents : public testing::ProgramTest {
 protected:
  // The order matters: the tables are built from the loaded bank, and the sizes are taken from the
  // tables. A test that reads or writes a slot before this has run would have no array behind it.
  void SetUp() override {
    ProgramTest::SetUp();
    testing::loadProgramBanks(folder_.path(), KELD_PROGRAM_BANK, KELD_PROGRAM_PPP, bank_);
    tables_ = propertyLineTablesOf(bank_);
    size(tables_.phaseComponent, phaseComponentLastSlot(tables_.phaseComponent));
    // Ten blocks of itemCount slots, one for each pressure level, as fractionSlot steps by
    // itemCount from level to level.
    size(tables_.phaseComposition,
         static_cast<std::int16_t>(10 * tables_.phaseComposition.itemCount));
    // The stream counts from 0 and the level from 1. Neither is the first one, so a slot computed
    // without its stream or level offset lands elsewhere and the checks notice.
    giCurrentStream = 1, giCurrentPressureLevel = 2;
  }
  // The bounds given to ReDimension are the last indices, so both loops run up to and including
  // them: 0 to 15 makes 16 streams. Every slot starts as not given, and a test then sets just the
  // slots it is about.
  static void size(const PropertyLineFamily& f, std::int16_t slots) {
    f.data->ReDimension(15, slots);
    for (std::int16_t c = 0; c <= 15; ++c)
      for (std::int16_t s = 0; s <= slots; ++s) f.data->Item(c, s, kNotGiven);
  }
  // Takes the stream as an argument, so that a test can look at a stream other than the current
  // one.
  float componentOf(std::int16_t n, std::int16_t p, std::int16_t stream) const {
    return tables_.phaseComponent.data->Item(
        stream, phaseComponentSlot(tables_.phaseComponent, giCurrentPressureLevel, n, p));
  }
  // Reads stream 1, the one SetUp makes current, while the setter below follows giCurrentStream. A
  // test that changes the current stream has to read with componentOf.
  float component(std::int16_t n, std::int16_t p) const {
    const std::int16_t stream = 1;
    return tables_.phaseComponent.data->Item(
        stream, phaseComponentSlot(tables_.phaseComponent, giCurrentPressureLevel, n, p));
  }
  void component(std::int16_t n, std::int16_t p, float v) const {
    tables_.phaseComponent.data->Item(
        giCurrentStream, phaseComponentSlot(tables_.phaseComponent, giCurrentPressureLevel, n, p), v);
  }
  // The deck writer's place of a fraction: vapour 20 record lengths on.
  std::int16_t fractionSlot(std::int16_t n, bool vapour, std::int16_t p) const {
    const PropertyLineFamily& f = tables_.phaseComposition;
    // The level term skips the blocks of the lower levels, one itemCount at level 2. The record's
    // item index then finds component n, and p, from 0, finds the point.
    return static_cast<std::int16_t>((giCurrentPressureLevel - 1) * f.itemCount +
                                     f.records->Item(n)->iItemIndex +
                                     (vapour ? 20 * f.records->Item(0)->iItemCount : 0) + p);
  }
  float fraction(std::int16_t n, bool vapour, std::int16_t p) const {
    return tables_.phaseComposition.data->Item(giCurrentStream, fractionSlot(n, vapour, p));
  }
  void fraction(std::int16_t n, bool vapour, std::int16_t p, float v) const {
    tables_.phaseComposition.data->Item(giCurrentStream, fractionSlot(n, vapour, p), v);
  }
  // Sets the text and the integer of the value together, so callers pass a matching pair such as
  // "4" and 4.
  static void put304(std::int16_t item, const std::string& text, std::int16_t integer) {
    datamodel::ItemDataType v;
    v.sStrVal(text), v.iIntVal(integer);
    std::int16_t type = 0;
    sb_PutInputValue(304, item, giCurrentStream, giCurrentPressureLevel, v, type);
  }
  // Finds the item by its label instead of a fixed position. The label is compared without its
  // padding, and -1 means that none of the first 40 items carries it.
  static std::int16_t basis() {
    for (std::int16_t p = 0; p < 40; ++p) {
      datamodel::ItemDataType v;
      std::int16_t type = 0;
      sb_getInputValue(304, p, giCurrentStream, giCurrentPressureLevel, v, type);
      if (datamodel::trimBlanks(gxtProperty.items->Item(p)->sLabel) == "Mole/Mass Phase Compositions")
        return p;
    }
    return -1;
  }
  static std::int16_t read304(std::int16_t item) {
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    sb_getInputValue(304, item, giCurrentStream, giCurrentPressureLevel, v, type);
    return v.iIntVal();
  }
  testing::TestFolder folder_;
  datamodel::DBDataSet bank_;
  PropertyLineTables tables_;
};

TEST_F(PhaseComponents, TheCountBoxAndTheUsablePoints) {
  // An empty optional is a refusal, which differs from a count of 0: text without a number gives
  // 0, while -1, 21 and 1E40 are refused. Halves go to the even number, so 2.5 gives 2 and 3.5
  // gives 4, and text after a leading number is ignored.
  const struct {
    const char* text;
    std::optional<std::int16_t> count;
  } counts[] = {{"abc", 0}, {"", 0}, {"2.5", 2}, {"3.5", 4}, {"20", 20}, {"21", std::nullopt},
                {"-1", std::nullopt}, {"7 components", 7}, {"1E40", std::nullopt}};
  for (const auto& c : counts)
    EXPECT_EQ(fn_iPhaseComponentCount(c.text), c.count) << c.text;

  // The answer is a column counted from 1. With the first five of 24 filled it is 6, and the
  // temperature at index 8, column 9, leaves it there because the search stops at the first gap.
  std::vector<std::string> t(24);
  EXPECT_EQ(fn_iFirstUnusablePoint(t), 1) << "no temperature: every column locked";
  for (int p = 0; p < 5; ++p) t[static_cast<std::size_t>(p)] = "300";
  t[8] = "350";
  EXPECT_EQ(fn_iFirstUnusablePoint(t), 6) << "a temperature past the gap does not count";
  EXPECT_EQ(fn_iFirstUnusablePoint(std::vector<std::string>(3, "300")), 4)
      << "a grid of fewer points: the cells beyond it read as empty";
  EXPECT_EQ(fn_sNoTemperaturesMessage(),
            "You must supply temperatures for enthalpies on the physical property data "
            "spreadsheet\r\n\r\nClose this screen, enter the data then reselect Define Phase "
            "Components");
  // The place in the list is the stored identification plus 1: -1 is "Not set" at 0, 0 is "User
  // defined" at 1, and 1 is the first databank component at 2.
  const std::vector<std::string> entries =
      fn_vPhaseComponentEntries(tables_.phaseComponent, *bank_.gxtPhaseComponentEnums());
  ASSERT_GT(entries.size(), 2u) << "the databank's component list";
  EXPECT_EQ(entries[0], "Not set");
  EXPECT_EQ(entries[1], "User defined");
  EXPECT_EQ(entries[2], "WATER") << "identification 1, the databank's first component";
  // Only the user defined entry of these three takes data of its own; neither "Not set" nor a
  // databank component does.
  EXPECT_TRUE(fn_bPhaseComponentOwnData(1));
  EXPECT_FALSE(fn_bPhaseComponentOwnData(0));
  EXPECT_FALSE(fn_bPhaseComponentOwnData(6));
}

TEST_F(PhaseComponents, OpensWithTheStoredIdentificationsAndFractions) {
  put304(27, "4", 4);
  put304(basis(), "3", 3);
  component(0, 0, -1.0f);  // the first entry
  component(1, 0, 0.0f);   // the own component, with its data
  component(1, 1, 44.0f), component(1, 2, 2.5f);
  // Identification 5 plus 1 gives entry 6.
  component(2, 0, 5.0f);  // entry 6
  // The identification slot keeps kNotGiven, so the molecular weight alone must make the row the
  // user defined entry.
  component(3, 1, 30.0f);  // no identification, a molecular weight
  fraction(0, false, 0, 0.25f);
  fraction(0, true, 23, 0.75f);
  // Index 4 is the fifth component and the stored count is 4, so its text has to stay empty
  // although the slot holds a value.
  fraction(4, false, 0, 0.5f);  // beyond the count: not shown
  const LoadedPhaseComponents loaded = sb_LoadPhaseData(tables_);
  const PhaseComponentsData& d = loaded.data;
  EXPECT_FALSE(loaded.countRefused);
  EXPECT_EQ(d.count, 4);
  EXPECT_EQ(d.countText, "4");
  EXPECT_FALSE(d.mole) << "any basis but 2 is mass";
  EXPECT_EQ(d.rows[0].entry, 0);
  EXPECT_EQ(d.rows[1].entry, 1);
  EXPECT_EQ(d.rows[1].molecularWeight, "44");
  EXPECT_EQ(d.rows[1].diffusionParameter, "2.5");
  EXPECT_EQ(d.rows[2].entry, 6);
  EXPECT_EQ(d.rows[3].entry, 1) << "missing identification with a molecular weight";
  EXPECT_EQ(d.rows[3].molecularWeight, "30");
  EXPECT_EQ(d.liquid[0][0], "0.25");
  EXPECT_EQ(d.vapour[0][23], "0.75");
  EXPECT_TRUE(d.liquid[4][0].empty());
  put304(basis(), "2", 2);
  EXPECT_TRUE(sb_LoadPhaseData(tables_).data.mole);
  // 25 is above the 20 the count box accepts, so loading flags the refusal and falls back to a
  // count of 0.
  put304(27, "25", 25);
  const LoadedPhaseComponents refused = sb_LoadPhaseData(tables_);
  EXPECT_TRUE(refused.countRefused) << "a stored count of 25";
  EXPECT_EQ(refused.data.count, 0);
  // Opening accepts up to 20, but storing stops at 9, so the dialog can show a case that OK then
  // refuses.
  put304(27, "12", 12);
  EXPECT_EQ(sb_LoadPhaseData(tables_).data.count, 12) << "a stored count above 9 still opens";
}

TEST_F(PhaseComponents, OkStoresTheFirstNComponentsAndClearsTheRest) {
  // Gives the fifth component values before a store of three, so that the checks below can tell
  // cleared slots from slots that never held anything.
  component(4, 1, 18.0f);
  fraction(4, false, 0, 0.5f);
  fraction(4, true, 0, 0.5f);
  PhaseComponentsData d;
  d.countText = "3", d.count = 3;
  d.rows[0] = {1, "18.02", "*"};
  d.rows[1] = {0, "", ""};
  d.rows[2] = {6, "44", ""};  // locked cells keep their text, stored again
  d.liquid[0][0] = "0.3", d.vapour[0][0] = "*", d.liquid[2][23] = "1";
  // The store returns an empty optional on success and the refusal's text otherwise, hence the
  // check for false.
  ASSERT_FALSE(sb_StorePhaseData(tables_, d));
  EXPECT_EQ(read304(27), 3);
  EXPECT_EQ(read304(basis()), 1);
  // Entries go back to identifications by subtracting 1: entry 1 is stored as 0, entry 0 as -1 and
  // entry 6 as 5.
  EXPECT_FLOAT_EQ(component(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(component(0, 1), 18.02f);
  EXPECT_FLOAT_EQ(component(0, 2), 0.0f) << "\"*\" is 0";
  EXPECT_FLOAT_EQ(component(1, 0), -1.0f);
  EXPECT_EQ(component(1, 1), kNotGiven);
  EXPECT_FLOAT_EQ(component(2, 0), 5.0f);
  EXPECT_FLOAT_EQ(component(2, 1), 44.0f);
  EXPECT_EQ(component(4, 1), kNotGiven) << "component 5 dropped";
  EXPECT_FLOAT_EQ(fraction(0, false, 0), 0.3f);
  EXPECT_FLOAT_EQ(fraction(0, true, 0), 0.0f);
  EXPECT_FLOAT_EQ(fraction(2, false, 23), 1.0f);
  // A blank cell is stored as not given, unlike "*", which is stored as 0.
  EXPECT_EQ(fraction(0, false, 1), kNotGiven);
  EXPECT_EQ(fraction(4, false, 0), kNotGiven);
  EXPECT_EQ(fraction(4, true, 0), kNotGiven);
  EXPECT_EQ(componentOf(0, 1, 0), kNotGiven) << "another stream untouched";

  // The rows and fractions of the first store are still in d, so the count of 0 alone must clear
  // them all. The basis changes from 1, mass, to 2, mole.
  d.count = 0, d.countText = "0", d.mole = true;
  ASSERT_FALSE(sb_StorePhaseData(tables_, d));
  EXPECT_EQ(read304(27), 0);
  EXPECT_EQ(read304(basis()), 2);
  for (std::int16_t n = 0; n < kMaxPhaseComponents; ++n)
    for (std::int16_t p = 0; p < 3; ++p)
      EXPECT_EQ(component(n, p), kNotGiven) << n << " " << p;
  EXPECT_EQ(fraction(0, false, 0), kNotGiven);
  EXPECT_EQ(fraction(2, false, 23), kNotGiven);
}

TEST_F(PhaseComponents, OkRefusesWhatTheInputFileCannotHold) {
  // Stored values that a refusal must leave alone. The rows of d are blank, so a store that began
  // before its checks were finished would clear this weight.
  component(0, 1, 18.0f);
  put304(27, "1", 1);
  PhaseComponentsData d;
  d.countText = "12", d.count = 12;
  std::optional<std::string> refused = sb_StorePhaseData(tables_, d);
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused,
            "The input file holds at most 9 phase components per stream and pressure level.");
  EXPECT_EQ(read304(27), 1);
  EXPECT_FLOAT_EQ(component(0, 1), 18.0f);
  d.countText = "2", d.count = 2;
  // 1E40 is beyond the largest float, about 3.4E38. The message counts from 1, so liquid[1][0] is
  // named as component 2, point 1.
  d.liquid[1][0] = "1E40";
  refused = sb_StorePhaseData(tables_, d);
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, "Fraction Comp 2, Point 1");
  EXPECT_FLOAT_EQ(component(0, 1), 18.0f) << "nothing stored";
  d.liquid[1][0].clear();
  // The text 21 and the count 2 disagree here: the store goes by the count and succeeds.
  d.countText = "21";  // a refused entry: the last accepted count is stored
  ASSERT_FALSE(sb_StorePhaseData(tables_, d));
  EXPECT_EQ(read304(27), 2);
}

}  // namespace phase_components_test
}  // namespace keld::app
