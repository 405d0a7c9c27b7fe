#include "app/inputaccess/unit_conversion.h"

#include <filesystem>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/util/tests/app_test_support.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

class UnitConversion : public testing::ProgramTest {
 protected:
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
  ConvertUnits(1, 1, 16, 273.15f, back, label, name);
  EXPECT_NE(back, 0.0f) << "about -0.0000061 is not made 0";
  EXPECT_NEAR(back, -0.0000061, 0.000001);
}

TEST_F(UnitConversion, LargeResultsAreMadeWholeOnlyWhenNegative) {
  // Mode 1 of the SI heat load divides by 1000.
  float out = 0;
  std::string label, name;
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
  ConvertUnits(0, 0, 10, 7, out, label, name);
  EXPECT_EQ(out, 7.0f);
  EXPECT_EQ(label, "label");
}

// The fixture's geometry block: diameter 0.0254 m, tube count, a "*" weight.
class BlockConversion : public UnitConversion {
 protected:
  void SetUp() override {
    UnitConversion::SetUp();
    testing::TestFolder folder;
    gsProgramFolder = folder.path();
    std::filesystem::copy_file(KELD_FIXTURE_BANK, programDatabankPath());
    sb_LoadCompiledDatabank();
  }
  datamodel::ItemDataType& value(std::int16_t record, std::int16_t item, std::int16_t index = 0) {
    std::int16_t p = fn_objGeomData()->RecordIndex(record, item, &gobjDataSet().syncContext());
    return *fn_objGeomData()->Item(index, p);
  }
  std::int16_t last() { return static_cast<std::int16_t>(fn_objGeomData()->Count() - 1); }
};

TEST_F(BlockConversion, ABlockGoesFromOneUnitSetToAnother) {
  value(101, 1).fFloatVal(1), value(101, 1).sStrVal("1");  // 1 in (British)
  sb_ConvertBlockUnits(last(), *fn_objItems(), *fn_objGeomData(), 0, 2, 1);
  EXPECT_FLOAT_EQ(value(101, 1).fFloatVal(), 25.4f);
  EXPECT_EQ(value(101, 1).sStrVal().substr(0, 4), "25.4");
  EXPECT_EQ(value(101, 4).fFloatVal(), 0.0f) << "integers are not converted";
  EXPECT_EQ(value(101, 7).fFloatVal(), 0.0f) << "a value not given is left";
  EXPECT_EQ(value(101, 7).sStrVal().substr(0, 1), "*");
  // A unit set without a conversion leaves the value and rewrites its text.
  sb_ConvertBlockUnits(last(), *fn_objItems(), *fn_objGeomData(), 0, 5, 1);
  EXPECT_FLOAT_EQ(value(101, 1).fFloatVal(), 25.4f);
}

TEST_F(BlockConversion, DefaultsGoFromInternalUnitsIntoAUnitSet) {
  value(101, 5).fFloatVal(0), value(101, 5).sStrVal("0");
  sb_ConvertItemToUnits(last(), *fn_objItems(), *fn_objGeomData(), 0, 2);
  EXPECT_FLOAT_EQ(value(101, 1).fFloatVal(), 1.0f);
  EXPECT_EQ(value(101, 1).sStrVal().substr(0, 2), "1 ");
  EXPECT_EQ(value(101, 5).fFloatVal(), 0.0f) << "zero stays";
}

}  // namespace
}  // namespace keld::app
