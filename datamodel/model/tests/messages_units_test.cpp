// The message catalogue's boxes and the units-conversion component.

#include <gtest/gtest.h>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/messages.h"
#include "test_support.h"

namespace keld::datamodel {
namespace {

// The message texts are loaded first, since the boxes are compared with gsMessages. Style 0 gives
// flags 64, styles 3 and 4 gain 32 and become 35 and 36, and 1, 16 and 48 pass unchanged. Style 16
// is also the one here whose title says Error.
TEST(Messages, TitlesButtonsAndIconsByStyle) {
  LoadMessageTexts();
  struct Case {
    int number, style, flags, answer;
    const char* title;
  } cases[] = {
      {7, 0, 64, 1, " Warning Message  7"},  {57, 4, 36, 6, " Warning Message  57"},
      {79, 16, 16, 1, " Error Message  79"}, {58, 3, 35, 2, " Warning Message  58"},
      {29, 1, 1, 1, " Warning Message  29"}, {77, 48, 48, 1, " Warning Message  77"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The scripted prompt gives the answer and records the box, so the test sees both what was
    // shown and that the answer comes back unchanged.
    testing::ScriptedPrompt prompt({c.answer});
    EXPECT_EQ(ShowMessage(static_cast<std::int16_t>(c.number), static_cast<std::int16_t>(c.style)),
              c.answer);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].title, c.title);
    EXPECT_EQ(prompt.boxes[0].flags, c.flags);
    EXPECT_EQ(prompt.boxes[0].text, gsMessages[static_cast<std::size_t>(c.number)]);
  }
  testing::ScriptedPrompt none;
  EXPECT_EQ(ShowMessage(7, 2), 0) << "style 2 shows nothing";
  EXPECT_THROW(ShowMessage(91, 0), DatabaseError);
  EXPECT_EQ(gsMessages[57],
            "You have specified that there are components but none are needed.\r\rSet the number "
            "of Component to zero and Continue?");
  // The texts are shared and not owned by a data set: making another one must leave them as they
  // are. The text is copied first, since a reference would follow any change.
  std::string before = gsMessages[77];
  DBDataSet second;
  EXPECT_EQ(gsMessages[77], before);
}

// Mode 0 converts from the units of the set to the internal units and mode 1 converts back: 3600
// kg/h becomes 1 and 1 becomes 3600. The unit text is compared only as far as it is given here.
struct Conversion {
  int mode, units, quantity;
  float in, out;
  const char* text;
  const char* why;
};

TEST(UnitsConversion, TheCasesOfTheTable) {
  NORVUnitsConversion u;
  // The first row is (212 - 32) * 0.555555 + 273.15, which is 99.9999 + 273.15 = 373.1499. The way
  // back divides by the same scale, so 100 K above 273.15 gives about 212.0002 and not 212.
  const Conversion cases[] = {
      {0, 2, 16, 212, 373.1499f, "°F   ", "212 °F with the British scale 0.555555"},
      {0, 2, 16, 32, 273.15f, "°F", "32 °F"},
      {1, 2, 16, 373.15f, 212.00017f, "°F", "back to °F"},
      {0, 1, 16, 0, 273.15f, "°C", "0 °C"},
      {1, 1, 16, 273.15f, -0.0000061035156f, "°C", "the float of 273.15 leaves a small remainder"},
      {0, 4, 16, 300, 300, "K", "kelvin set 4"},
      {1, 6, 16, 300, 300, "K", "kelvin set 6"},
      {0, 4, 10, 25, 0.025f, "mm", "set 4 converts lengths as SI"},
      {0, 1, 11, 3600, 1, "kg/h", "3600 kg/h is exactly 1 kg/s"},
      {1, 1, 11, 1, 3600, "kg/h", "and back"},
      {0, 1, 8, 1000, 1000000, "kW", "not examined for rounding at 1E6"},
      {0, 3, 26, 2.5f, 2.5f, "kg", "a factor of 1"},
      {0, 2, 22, -5000000.4f / 6894760000.0f, -5000000, "M psi",
       "large negative results are made whole"},
      {0, 0, 10, 7, 7, "", "code 0 converts nothing"},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.why);
    std::int32_t mode = c.mode, units = c.units, q = c.quantity;
    float in = c.in, out = -1;
    std::string text, name;
    u.ConvertValue(mode, units, q, in, out, text, name);
    // Near zero EXPECT_FLOAT_EQ allows almost no difference, because it counts float steps, so
    // this row uses a fixed tolerance.
    if (c.quantity == 16 && c.mode == 1 && c.units == 1) {
      EXPECT_NEAR(out, c.out, 1e-7f);
    } else if (c.quantity == 22) {
      // At five million a float step is 0.5 and EXPECT_FLOAT_EQ lets four steps pass. Only exact
      // equality tells the whole -5000000 from -5000000.5.
      EXPECT_EQ(out, c.out);
    } else {
      EXPECT_FLOAT_EQ(out, c.out);
    }
    std::int16_t units16 = static_cast<std::int16_t>(units), q16 = static_cast<std::int16_t>(q);
    EXPECT_EQ(u.UnitsText(units16, q16).empty(), c.units == 0);
    if (c.units != 0 && c.quantity != 22) {
      EXPECT_EQ(text.substr(0, std::string(c.text).size()), c.text);
    }
  }
  std::int32_t mode = 0, units = 4, q = 10;
  float in = 25, out = 0;
  std::string text, name;
  u.ConvertValue(mode, units, q, in, out, text, name);
  // Unit text and quantity name both come back filled with blanks to twelve characters.
  EXPECT_EQ(text, "mm" + std::string(10, ' '));
  EXPECT_EQ(name, "Length" + std::string(6, ' '));
}

// Set 5 is refused for a conversion although UnitsText has texts for it. The result is checked
// after the error: it keeps the 1 it had, so a caller's number is never half converted.
TEST(UnitsConversion, CodesAndQuantitiesItCannotConvertAreErrors) {
  NORVUnitsConversion u;
  struct Case {
    int units, quantity;
  } cases[] = {{5, 10}, {7, 10}, {-1, 10}, {1, 49}, {1, -1}};
  for (const Case& c : cases) {
    std::int32_t mode = 0, units = c.units, q = c.quantity;
    float in = 7, out = 1;
    std::string text = "t", name = "n";
    try {
      u.ConvertValue(mode, units, q, in, out, text, name);
      ADD_FAILURE() << c.units << ", " << c.quantity;
    } catch (const DatabaseError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Conversion);
    }
    EXPECT_EQ(out, 1.0f);
  }
}

// Without the standard characters the degree sign is dropped and raised digits become ordinary
// ones: "h ft² °F/Btu" gives "h ft2 F/Btu". Quantities 16 and 32 differ: set 6 converts 16 in
// kelvin, but its text for 32 is °C.
TEST(UnitsConversion, UnitTextsWithAndWithoutTheStandardCharacters) {
  NORVUnitsConversion u;
  struct Case {
    int units, quantity;
    const char* standard;
    const char* plain;
  } cases[] = {
      {2, 16, "°F", "F"},
      {4, 16, "K", "K"},
      {5, 16, "K", "K"},
      {4, 32, "K", "K"},
      {6, 32, "°C", "C"},
      {1, 14, "0 to 1", "0 to 1"},
      {3, 25, "", ""},
      {0, 5, "", ""},
      {5, 6, "kgf/cm²(g)", "kgf/cm2(g)"},
      {2, 5, "h ft² °F/Btu", "h ft2 F/Btu"},
      {1, 3, "kg / m³", "kg / m3"},
  };
  for (bool standard : {true, false}) {
    u.StandardCharacters(standard);
    for (const Case& c : cases) {
      std::int16_t units = static_cast<std::int16_t>(c.units),
                   q = static_cast<std::int16_t>(c.quantity);
      EXPECT_EQ(u.UnitsText(units, q), standard ? c.standard : c.plain)
          << c.units << ", " << c.quantity;
    }
  }
  DBDataSet ds;
  // The data set hands the choice on to its own converter, so both must show it.
  ds.UseStandardUnitsCharacters(false);
  EXPECT_EQ(ds.GetUnitsText(2, 16), "F");
  EXPECT_FALSE(ds.UnitsConversion().StandardCharacters());
}

TEST(UnitSets, CodesBoundsAndTheThermoColumn) {
  // The expected codes by position. Positions 4 and 6 have no code and give 0, as a negative
  // position does.
  const int codes[] = {1, 2, 3, 4, 0, 6, 0, 0};
  for (int index = 0; index < 7; ++index)
    EXPECT_EQ(fn_iUnitsSetCode(static_cast<std::int16_t>(index)), codes[index]) << index;
  EXPECT_EQ(fn_iUnitsSetCode(-1), 0);
  DBDataSet ds;
  EXPECT_EQ(ds.UBound_UnitsCurrentBlocks(), 70);
  // Row 70 and column 8 are the last ones allowed; row 71 and column 9 are errors.
  EXPECT_NO_THROW(ds.UnitsCurrentBlocks(70, 8, 2));
  EXPECT_EQ(ds.UnitsCurrentBlocks(70, 8), 2);
  EXPECT_THROW(ds.UnitsCurrentBlocks(71, 0), DatabaseError);
  EXPECT_THROW(ds.UnitsCurrentBlocks(0, 9, 1), DatabaseError);
  // The rows run in order on one data set. Column 3 sets ThermoUnitsSet, with code 5 giving 0;
  // column 2 does not touch it, so the fourth row still finds the 2 left by the third.
  struct Case {
    int column, code, thermo;
  } cases[] = {{3, 5, 0}, {3, 6, 6}, {3, 2, 2}, {2, 3, 2}, {3, 1, 1}};
  for (const Case& c : cases) {
    ds.UnitsCurrentBlocks(4, static_cast<std::int16_t>(c.column),
                          static_cast<std::int16_t>(c.code));
    EXPECT_EQ(ds.ThermoUnitsSet, c.thermo) << c.column << ", " << c.code;
  }
}

}  // namespace
}  // namespace keld::datamodel

namespace keld::datamodel {
namespace {

TEST(UnitsConversion, AResultBeyondTheSingleRangeIsAnErrorNotAnOverflow) {
  NORVUnitsConversion u;
  struct Case {
    int mode, units, quantity;
    float in;
  } cases[] = {{0, 2, 22, 3E38f}, {1, 1, 11, 3E38f}, {1, 2, 16, 3.4E38f}, {1, 2, 16, -3.4E38f}};
  for (const Case& c : cases) {
    std::int32_t mode = c.mode, units = c.units, q = c.quantity;
    float in = c.in, out = 5;
    std::string text, name;
    EXPECT_THROW(u.ConvertValue(mode, units, q, in, out, text, name), DatabaseError) << c.quantity;
    EXPECT_EQ(out, 5.0f);
  }
}

}  // namespace
}  // namespace keld::datamodel
