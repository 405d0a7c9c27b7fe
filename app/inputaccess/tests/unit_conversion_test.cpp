/*
 * Exercises the unit conversion of single values and of whole blocks against known numbers,
 * against the data model's converter and against its own reverse. Single conversions go through
 * ConvertUnits, which works with internal units and the table's own factors, or through
 * fn_fConvertBetweenUnitSets, which goes straight from one set to another with exact factors. The
 * block tests load a databank into the program's global tables, convert in place and read the same
 * cells again. The unit tables have to be filled before a conversion, since labels and names are
 * read from them. Outputs start from marker values, so an output left untouched can be told from
 * one that was written.
 */
#include "app/inputaccess/unit_conversion.h"

#include <cmath>
#include <filesystem>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/tests/app_test_support.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/units_conversion.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

class UnitConversion : public testing::ProgramTest {
 protected:
  // The base set-up runs first, then the label and name tables are filled; ConvertUnits reads its
  // texts from them.
  void SetUp() override {
    ProgramTest::SetUp();
    sb_InitUnitTables();
  }
};

TEST_F(UnitConversion, SingleValues) {
  struct ConvertCase {
    std::int16_t mode, set, quantity;
    float in, out;
    const char* label;  // nullptr: not checked
    const char* why;
  };
  // Results are compared exactly, so they show the table's rounded factors: 212 °F gives (212 -
  // 32) x 0.555555 + 273.15 = 373.1499, not 373.15. Labels from the table are padded with blanks
  // to twelve characters, while the "K" of sets 4 and 6 is written by the code itself and has no
  // padding. Those two sets use the rows of sets 1 and 3 for every other quantity, hence "mm" for
  // set 4.
  const ConvertCase kCases[] = {
      {0, 2, 16, 212, 373.1499f, "°F          ", "the British scale is 0.555555"},
      {0, 2, 16, 32, 273.15f, nullptr, "freezing"},
      {1, 2, 16, 373.15f, 212.00017f, nullptr, "and back"},
      {0, 1, 16, 0, 273.15f, nullptr, "0 C"},
      {0, 4, 16, 300, 300, "K", "kelvin in"},
      {1, 6, 16, 300, 300, "K", "kelvin out"},
      {0, 4, 10, 25, 0.025f, "mm          ", "SI with kelvin converts lengths"},
      {0, 1, 11, 3600, 1, nullptr, "the product 1.0000007 is made whole"},
      {1, 1, 11, 1, 3600, nullptr, "and back"},
      {0, 1, 8, 1000, 1000000, "kW          ", "a million is not examined"},
      {0, 3, 26, 2.5f, 2.5f, nullptr, "a factor of 1"},
      {0, 1, 0, 7, 0, "", "no unit: the factor 0"},
  };
  for (const ConvertCase& c : kCases) {
    SCOPED_TRACE(c.why);
    // Neither -1 nor "before" is an expected result, so a conversion that wrote nothing would fail
    // here.
    float out = -1;
    std::string label = "before", name;
    ConvertUnits(c.mode, c.set, c.quantity, c.in, out, label, name);
    EXPECT_EQ(out, c.out);
    if (c.label) {
      EXPECT_EQ(label, c.label);
    }
  }
  float back = -1;
  std::string label, name;
  // The single nearest to 273.15 is about 273.1499939, so taking 273.15 away leaves about
  // -0.0000061. ConvertUnits passes this on, whereas fn_fConvertBetweenUnitSets gives 0 for the
  // same temperature, as the table of the next test expects.
  ConvertUnits(1, 1, 16, 273.15f, back, label, name);
  EXPECT_NE(back, 0.0f) << "about -0.0000061 is not made 0";
  EXPECT_NEAR(back, -0.0000061, 0.000001);
}

// A change of unit set of stored values: the known conversions, exact
// where the units' factors are, and every one of them back again.
TEST_F(UnitConversion, AChangeOfUnitSetGivesTheKnownValuesAndItsReverseGivesThemBack) {
  struct Known {
    std::int16_t quantity, from, to;
    float in;
    const char* text;  // the stored text of the result
  };
  // The expected texts are short decimals because storedResult looks for one close to the exact
  // result. For 273.15 K to Celsius, half a step of the source is about 0.000015; the raw result
  // of -0.0000061 lies within it and becomes 0. For 57.15 mm the result is 57.15 x 0.001 / 0.0254
  // = 2.25.
  const Known kKnown[] = {
      {16, 1, 2, 40, "104"},        {16, 1, 2, -10, "14"},       {16, 1, 2, 95, "203"},
      {16, 1, 2, 0, "32"},          {16, 2, 1, 212, "100"},      {16, 1, 4, 40, "313.15"},
      {16, 1, 4, 0, "273.15"},      {16, 4, 1, 273.15f, "0"},    {16, 3, 6, 30, "303.15"},
      {12, 1, 2, 1, "14.50377"},    {12, 1, 3, 1, "1.019716"},   {10, 1, 2, 57.15f, "2.25"},
      {10, 1, 2, 25.4f, "1"},       {4, 1, 2, 21.18f, "0.8338583"}, {11, 1, 2, 36000, "79366.41"},
      {10, 1, 3, 6096, "6096"},     {10, 2, 4, 1, "25.4"},       {32, 1, 2, 10, "18"},
  };
  for (const Known& k : kKnown) {
    SCOPED_TRACE("quantity " + std::to_string(k.quantity) + ": " + std::to_string(k.in) +
                 " from set " + std::to_string(k.from) + " to " + std::to_string(k.to));
    const float out = fn_fConvertBetweenUnitSets(k.quantity, k.from, k.to, k.in);
    EXPECT_EQ(generalNumberText(out), k.text);
    // The reverse starts from the rounded single, not from the exact result, and must still hit
    // the input to the last bit.
    EXPECT_EQ(fn_fConvertBetweenUnitSets(k.quantity, k.to, k.from, out), k.in) << "and back";
  }
  // What cannot be converted stays.
  EXPECT_EQ(fn_fConvertBetweenUnitSets(10, 1, 5, 7.0f), 7.0f);
  // Quantity 0 is turned away before a factor is read: its factor is 0, and a value multiplied by
  // it could not be brought back.
  EXPECT_EQ(fn_fConvertBetweenUnitSets(0, 1, 2, 7.0f), 7.0f);
  // The highest quantity is 48.
  EXPECT_EQ(fn_fConvertBetweenUnitSets(49, 1, 2, 7.0f), 7.0f);
}

TEST_F(UnitConversion, LargeResultsAreMadeWholeOnlyWhenNegative) {
  // Mode 1 of the SI heat load divides by 1000.
  float out = 0;
  std::string label, name;
  // The quotient is about -5000000.5 and comes back whole. Singles of this size lie 0.5 apart, so
  // the positive result below can still be told from 5000000.
  ConvertUnits(1, 1, 8, -5000000400.0f, out, label, name);
  EXPECT_EQ(out, -5000000.0f);
  ConvertUnits(1, 1, 8, 5000000400.0f, out, label, name);
  EXPECT_EQ(out, 5000000.4f);
}

TEST_F(UnitConversion, WhatCannotBeConvertedStaysAsItWas) {
  struct FailCase {
    std::int16_t mode, set, quantity;
    float in;
    bool valueKept, labelKept, nameKept;
    const char* why;
  };
  // The flags follow the order of the checks in convertOne. The quantity is checked before any
  // table is read, so 49 keeps all three outputs. A set without a row skips the value and the
  // label but still reaches the name. With a valid set, the label and the name are written even
  // when the arithmetic fails.
  const FailCase kCases[] = {
      {1, 5, 10, 7, true, true, false, "code 5 has no conversion row; the name is written"},
      {0, 7, 10, 7, true, true, false, "a code outside the table"},
      {0, 1, 49, 7, true, true, true, "a quantity outside the table"},
      {1, 1, 0, 7, true, false, false, "a division by the zero factor"},
      {0, 1, 22, 3e38f, true, false, false, "a result beyond the single range"},
  };
  for (const FailCase& c : kCases) {
    SCOPED_TRACE(c.why);
    float out = -1;
    std::string label = "label", name = "name";
    ConvertUnits(c.mode, c.set, c.quantity, c.in, out, label, name);
    EXPECT_EQ(out == -1, c.valueKept);
    EXPECT_EQ(label == "label", c.labelKept);
    EXPECT_EQ(name == "name", c.nameKept);
  }
  float out = -1;
  std::string label = "label", name = "name";
  ConvertUnits(1, 5, 10, 7, out, label, name);
  EXPECT_EQ(name, "Length      ");
  // Set 0 returns at once with a copy of the value; the label is still the marker because set 5
  // did not write it either.
  ConvertUnits(0, 0, 10, 7, out, label, name);
  EXPECT_EQ(out, 7.0f);
  EXPECT_EQ(label, "label");
}

// Every quantity in every unit-set code, both ways, with and without the
// signs: the program gives what the data model's converter gives, and where
// the converter reports an error the program leaves the value untouched.
TEST_F(UnitConversion, TheProgramAndTheLibraryConvertAlike) {
  for (bool signs : {true, false}) {
    gbStdUnitChars = signs;
    // The tables are filled again after the flag changes, so that the program's labels and the
    // library's follow the same choice of signs.
    sb_InitUnitTables();
    datamodel::NORVUnitsConversion library;
    library.StandardCharacters(signs);
    // The range takes in set 0, which copies, and sets 5 and 7, which have no conversion.
    for (std::int16_t set = 0; set <= 7; ++set) {
      for (std::int16_t q = 0; q <= 48; ++q) {
        for (std::int16_t mode = 0; mode <= 1; ++mode) {
          for (float in : {12.5f, 0.0f, -40.0f}) {
            SCOPED_TRACE(std::to_string(signs) + " set " + std::to_string(set) + " quantity " +
                         std::to_string(q) + " mode " + std::to_string(mode) + " value " +
                         std::to_string(in));
            float out = -1;
            std::string label = "label", name = "name";
            ConvertUnits(mode, set, q, in, out, label, name);
            // The converter gets wider copies, so nothing it does to its arguments can reach the
            // loop counters.
            std::int32_t m = mode, u = set, k = q;
            float value = in, result = -1;
            std::string text = "label", unitName = "name";
            bool failed = false;
            try {
              library.ConvertValue(m, u, k, value, result, text, unitName);
            } catch (const datamodel::DatabaseError&) {
              failed = true;
            }
            // This case is taken out before the comparison because program and library differ here
            // by design.
            if (q == 0 && set != 0) {
              // No unit: the factor 0, so the program gives 0 into internal
              // units and cannot divide back (the converter copies instead).
              EXPECT_EQ(out, mode == 0 && set >= 1 && set <= 6 && set != 5 ? 0.0f : -1.0f);
            } else if (failed) {
              EXPECT_EQ(out, -1.0f) << "the program leaves the value";
            } else {
              EXPECT_EQ(out, result);
              EXPECT_EQ(label, text);
            }
          }
        }
      }
    }
  }
}

// The fixture's geometry block: diameter 0.0254 m, tube count, a "*" weight.
class BlockConversion : public UnitConversion {
 protected:
  void SetUp() override {
    UnitConversion::SetUp();
    testing::TestFolder folder;
    gsProgramFolder = folder.path();
    // The databank has to be in place before sb_LoadCompiledDatabank reads it.
    std::filesystem::copy_file(KELD_FIXTURE_BANK, programDatabankPath());
    sb_LoadCompiledDatabank();
  }
  // Finds the position of a record's item, then returns the cell itself, so a test that assigns
  // through it changes the program's geometry data.
  datamodel::ItemDataType& value(std::int16_t record, std::int16_t item, std::int16_t index = 0) {
    std::int16_t p = fn_objGeomData()->RecordIndex(record, item, &gobjDataSet().syncContext());
    return *fn_objGeomData()->Item(index, p);
  }
  // The conversion loops include their last position, hence the count less one.
  std::int16_t last() { return static_cast<std::int16_t>(fn_objGeomData()->Count() - 1); }
};

TEST_F(BlockConversion, ABlockGoesFromOneUnitSetToAnother) {
  // The text is set along with the number because the text decides whether a value counts as
  // given; a blank or "*" would make the conversion skip it.
  value(101, 1).fFloatVal(1), value(101, 1).sStrVal("1");  // 1 in (British)
  sb_ConvertBlockUnits(last(), *fn_objItems(), *fn_objGeomData(), 0, 2, 1);
  EXPECT_FLOAT_EQ(value(101, 1).fFloatVal(), 25.4f);
  // Only the start is compared, since the stored text can have blanks after the number.
  EXPECT_EQ(value(101, 1).sStrVal().substr(0, 4), "25.4");
  EXPECT_EQ(value(101, 4).fFloatVal(), 0.0f) << "integers are not converted";
  EXPECT_EQ(value(101, 7).fFloatVal(), 0.0f) << "a value not given is left";
  EXPECT_EQ(value(101, 7).sStrVal().substr(0, 1), "*");
  // A unit set without a conversion leaves the value and rewrites its text.
  sb_ConvertBlockUnits(last(), *fn_objItems(), *fn_objGeomData(), 0, 5, 1);
  EXPECT_FLOAT_EQ(value(101, 1).fFloatVal(), 25.4f);
}

// A conversion gives no value: a default stays a default (not given, and so
// written unset), a value given stays given.
TEST_F(BlockConversion, AConvertedValueKeepsItsSource) {
  for (datamodel::eItemDataSource source : {datamodel::idsDefault, datamodel::idsUser}) {
    SCOPED_TRACE(source);
    value(101, 1).fFloatVal(1), value(101, 1).sStrVal("1");
    // The source is set after the number and the text, the same order in which storeConverted puts
    // it back.
    value(101, 1).Source(source);
    sb_ConvertBlockUnits(last(), *fn_objItems(), *fn_objGeomData(), 0, 2, 1);
    EXPECT_FLOAT_EQ(value(101, 1).fFloatVal(), 25.4f);
    EXPECT_EQ(value(101, 1).Source(), source);
    // The 25.4 is now taken as internal units and converted once more; only the source matters
    // here.
    sb_ConvertItemToUnits(last(), *fn_objItems(), *fn_objGeomData(), 0, 2);
    EXPECT_EQ(value(101, 1).Source(), source);
  }
}

TEST_F(BlockConversion, BlankAndStarTextsAreNotConverted) {
  for (const char* blank : {"", "   ", "*", " * "}) {
    SCOPED_TRACE(std::string("\"") + blank + "\"");
    // The number is 1 and not 0, because sb_ConvertItemToUnits also skips zeros and would then
    // pass whatever the text was.
    value(101, 1).fFloatVal(1), value(101, 1).sStrVal(blank);
    sb_ConvertBlockUnits(last(), *fn_objItems(), *fn_objGeomData(), 0, 2, 1);
    EXPECT_EQ(value(101, 1).fFloatVal(), 1.0f);
    EXPECT_EQ(datamodel::trimBlanks(value(101, 1).sStrVal()), datamodel::trimBlanks(blank));
    sb_ConvertItemToUnits(last(), *fn_objItems(), *fn_objGeomData(), 0, 2);
    EXPECT_EQ(value(101, 1).fFloatVal(), 1.0f);
    EXPECT_EQ(datamodel::trimBlanks(value(101, 1).sStrVal()), datamodel::trimBlanks(blank));
  }
}

TEST_F(BlockConversion, DefaultsGoFromInternalUnitsIntoAUnitSet) {
  // The text "0" makes this a given value, so it is the test for zero that leaves it alone.
  // Without that test a temperature of 0 would turn into about -273.15 in Celsius.
  value(101, 5).fFloatVal(0), value(101, 5).sStrVal("0");
  sb_ConvertItemToUnits(last(), *fn_objItems(), *fn_objGeomData(), 0, 2);
  // The fixture's diameter of 0.0254 m divided by 0.0254 gives 1 in.
  EXPECT_FLOAT_EQ(value(101, 1).fFloatVal(), 1.0f);
  EXPECT_EQ(value(101, 1).sStrVal().substr(0, 2), "1 ");
  EXPECT_EQ(value(101, 5).fFloatVal(), 0.0f) << "zero stays";
}

// A case of the program's own databank, every real value given, taken from SI
// to British, to Metric and back to SI: each value comes back within 1E-6
// relative (1E-5 absolute near zero). Temperatures pass through kelvin held in
// single precision, whose spacing near 273 K is 3E-5; they come back within two
// such steps.
TEST_F(UnitConversion, ACaseGoesRoundTheUnitSetsAndComesBack) {
  testing::TestFolder folder;
  gsProgramFolder = folder.path();
  std::filesystem::copy_file(KELD_PROGRAM_BANK, programDatabankPath());
  sb_LoadCompiledDatabank();
  // The last position is inclusive, as the conversion functions expect it.
  struct Block {
    std::shared_ptr<datamodel::ItemDataTypes> values;
    std::int16_t last;
  };
  const Block blocks[] = {{fn_objOptionData(), fn_iOptionDataMax()},
                          {fn_objGeomData(), fn_iGeomDataMax()},
                          {fn_objProcessData(), fn_iProcessDataMax()},
                          {fn_obj600Data(), fn_i600DataMax()},
                          {fn_obj700Data(), fn_i700DataMax()}};
  // Holds one entry for every position, real or not, so that before[k][i] lines up with position i
  // of block k.
  std::vector<std::vector<float>> before;
  std::size_t reals = 0;
  for (const Block& b : blocks) {
    before.emplace_back();
    for (std::int16_t i = 0; i <= b.last; ++i) {
      datamodel::ItemDataType& v = *b.values->Item(0, i);
      // Gives zeros, negatives and positives from -4 to 9.7: position 1 gets 1.37 - 4 = -2.63, and
      // every third position gets 0.
      float x = (i % 3 == 0) ? 0.0f : static_cast<float>(i % 11) * 1.37f - 4.0f;
      if (fn_objItems()->Item(v.iItemIndex())->iDataType == 2) {
        // Without a text the value would count as not given and the round trip would pass without
        // converting it.
        v.fFloatVal(x), v.sStrVal(generalNumberText(x));
        ++reals;
      }
      before.back().push_back(v.fFloatVal());
    }
  }
  // Makes sure that enough reals were set for the round trip to mean something.
  ASSERT_GT(reals, 100u);
  for (const Block& b : blocks) {
    // A block does not record its unit set, so each call must start from the set in which the one
    // before it ended: 1 to 2, 2 to 3, 3 to 1.
    sb_ConvertBlockUnits(b.last, *fn_objItems(), *b.values, 0, 1, 2);
    sb_ConvertBlockUnits(b.last, *fn_objItems(), *b.values, 0, 2, 3);
    sb_ConvertBlockUnits(b.last, *fn_objItems(), *b.values, 0, 3, 1);
  }
  for (std::size_t k = 0; k < std::size(blocks); ++k) {
    for (std::int16_t i = 0; i <= blocks[k].last; ++i) {
      const datamodel::ItemDataType& v = *blocks[k].values->Item(0, i);
      const double was = before[k][static_cast<std::size_t>(i)];
      SCOPED_TRACE("block " + std::to_string(k) + " record " + std::to_string(v.iInpRecNum()) +
                   " item " + std::to_string(v.iItemNumber()));
      // The values set above stay below 10, so for them the absolute 1E-5 is the larger bound; 9.7
      // would allow only 9.7E-6 relative.
      double tolerance = std::max(1e-6 * std::abs(was), 1e-5);
      if (fn_objItems()->Item(v.iItemIndex())->iUnits == 16) {
        const float kelvin = static_cast<float>(was + 273.15);
        // Between 256 and 512 singles lie about 0.0000305 apart, so a temperature may be off by
        // about 0.000061.
        tolerance = 2.0 * (std::nextafter(kelvin, 1e9f) - kelvin);
      }
      EXPECT_NEAR(v.fFloatVal(), was, tolerance);
    }
  }
}

// A property value table in the old style: the reals of one block of one
// column are converted, and the property data and the input count as changed.
TEST_F(UnitConversion, PropertyItemsAreConvertedAndMarkTheInputChanged) {
  datamodel::testing::installNoDefaultFill();
  datamodel::DBDataSet bank;
  ASSERT_TRUE(bank.sb_ReadPPPCompiledDataBank(KELD_PROGRAM_PPP));
  datamodel::resetReaderWriterSeams();
  auto items = bank.gxtPropertyItems();
  const std::int16_t n = static_cast<std::int16_t>(items->Count());
  // The item is looked up by its label, and -1 stands for not found.
  std::int16_t limit = -1;
  for (std::int16_t i = 0; i < n; ++i)
    if (datamodel::trimBlanks(items->Item(i)->sLabel) == "Lower Temperature Limit") limit = i;
  ASSERT_GE(limit, 0);
  datamodel::DataTypes values;
  values.ReDimension(15, static_cast<std::int16_t>(3 * n));
  // The blocks of a column lie one after another, n items each, so an item of block b is at b x n
  // plus its own position, the same sum sb_ConvertItemUnits forms.
  auto cell = [&](std::int16_t column, std::int16_t block) {
    return values.Item(column, static_cast<std::int16_t>(block * n + limit));
  };
  // Blocks 0 and 2 enclose the converted block, so a range that began too early or ended too late
  // would show.
  for (std::int16_t block : {0, 1, 2}) cell(2, block)->fFloatVal(212), cell(2, block)->sStrVal("212");
  cell(3, 1)->fFloatVal(212), cell(3, 1)->sStrVal("212");
  // Converts column 2, block 1 from set 2 to set 1. The quantity comes from the item's units
  // letter, counted from A as 1, so P is 16, temperature; (212 - 32) x 5/9 gives 100.
  sb_ConvertItemUnits(n, *items, values, 2, 1, 2, 1);
  EXPECT_NEAR(cell(2, 1)->fFloatVal(), 100.0f, 0.001f);
  EXPECT_EQ(cell(2, 0)->fFloatVal(), 212.0f) << "another block";
  EXPECT_EQ(cell(2, 2)->fFloatVal(), 212.0f) << "another block";
  EXPECT_EQ(cell(3, 1)->fFloatVal(), 212.0f) << "another column";
  EXPECT_TRUE(gbPropertyDataChanged);
  EXPECT_TRUE(gbInputChanged);
}

}  // namespace
}  // namespace keld::app
