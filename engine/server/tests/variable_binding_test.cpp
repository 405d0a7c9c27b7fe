/*
 * Checks how bindings carry values between host variables and the words of a unit operation's
 * image. Most tests look up a binding by TaggedName, set one side, call Transfer(1) for host to
 * image or Transfer(0) for image to host, and compare the other side. Transfer answers 1 for
 * success, which can include having nothing to carry, and 0 for failure. Later tests give bindings
 * an image of their own, then exercise the factories that make host variables and the merging of
 * variable collections. Within a test the image and the variables keep their values from one table
 * row to the next.
 */
#include "engine/server/variable_binding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/server/published_variables.h"
#include "engine/server/tests/unit_op_fixture.h"

namespace keld::engine::server {
namespace variable_binding_test {

using platform::makeRef;
using platform::S_OK;
using test::EnumVariable;
using test::NumericVariable;
using test::UnitOp;
using test::VectorVariable;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using Bindings = UnitOp;

// The mark for "no value" in a real image word. Host variables use the double 1E-20, which is not
// exactly equal to this float once widened; the exact comparisons below depend on the difference.
constexpr float kUnset = 1E-20f;

// ---------------------------------------------------------------------------
// Host to image: one host value through one published binding.

struct InCase {
  const char* tagged;
  double value;      // numeric: the host value; enumeration: the option index
  std::size_t word;  // where it lands
  float real;        // the real expected there (or, for integer words, unused)
  bool integer = false;
  std::int32_t integerValue = 0;
};

std::size_t at(ImageArea a, int i, int j) { return wordOf(a, i, j); }

TEST_F(Bindings, HostValuesReachTheImageConverted) {
  using enum ImageArea;
  // Numeric rows cover scaling (0.5 / 1000 = 0.0005), offsets (20 + 273.15 = 293.15) and
  // truncation towards zero (2.9 gives 2, -2.9 gives -2). An unset temperature must stay kUnset
  // and not become 273.15. A value too large for a float is held at the largest float, and NaN
  // becomes kUnset. For enumerations the stored code need not be the index: UnitsOfOutput stores
  // index + 1, TubeMaterial option 34 stores 5, and XsideOption 0 and 1 both store 3. Option 0 is
  // kUnset for some bindings and a real code for others.
  const InCase cases[] = {
      {"FoulingResistance", 0.5, at(DTPR, 2, 14), 0.0005f},
      {"FoulingResistanceX", 0.5, at(DTPR, 6, 30), 0.5f},
      {"SimulationMode", 2.9, kCalculationOption, 0, true, 2},
      {"SimulationMode", -2.9, kCalculationOption, 0, true, -2},
      {"SimulationMode", 3.7, kCalculationOption, 0, true, 3},
      {"SimulationMode", 1E-20, kCalculationOption, 0, true, 0},
      {"NumberOfSurfaces", 3.9, kSurfaceCount, 0, true, 3},
      {"NumberOfTubesType", 2.7, at(DTGM, 4, 35), 2.0f},
      {"InletDryBulbDesignTemperature", 20, at(DTPR, 1, 28), 293.15f},
      {"InletDryBulbDesignTemperature", 1E-20, at(DTPR, 1, 28), kUnset},
      {"WinterDesTempForFansOnly", -23.15, at(DTPR, 5, 28), 250.0f},
      {"InletGaugePressure", 101.325, at(DTPR, 2, 28), 101325.0f},
      {"NumberOfStudsPerCrown1", 7, at(DTGM, 1, 37), 7.0f},
      {"StudWidth1", 0.002, at(DTGM, 2, 37), 0.002f},
      {"HeatLoad", 1.0E300, at(DTPR, 1, 7), 3.4028235E38f},  // beyond single precision
      {"HeatLoad", std::nan(""), at(DTPR, 1, 7), kUnset},
      {"Application", 0, at(DTOP, 1, 7), 0.0f},
      {"FanConfiguration", 0, at(DTGM, 4, 1), kUnset},
      {"FanConfiguration", 3, at(DTGM, 4, 1), 3.0f},
      {"DetailedTablesOutput", 0, at(DTOP, 3, 1), 0.0f},
      {"FanAndNoiseDetails", 0, at(DTOP, 5, 2), kUnset},
      {"RepresentativeTubeDetails", 0, at(DTOP, 2, 4), kUnset},
      {"UnitsOfOutput", 0, at(DTOP, 1, 1), 1.0f},
      {"UnitsOfOutput", 2, at(DTOP, 1, 1), 3.0f},
      {"TubeMaterial", 0, at(DTGM, 1, 50), kUnset},
      {"TubeMaterial", 45, at(DTGM, 1, 50), 45.0f},
      {"TubeMaterial", 34, at(DTGM, 1, 50), 5.0f},
      {"HeaderMaterial", 29, at(DTGM, 4, 51), 38.0f},
      {"XsideOption", 0, at(DTPR, 1, 27), 3.0f},
      {"XsideOption", 1, at(DTPR, 1, 27), 3.0f},
      {"XsideOption", 2, at(DTPR, 1, 27), 4.0f},
  };
  for (const InCase& c : cases) {
    SCOPED_TRACE(std::string(c.tagged) + " " + std::to_string(c.value));
    VariableBinding* b = binding(c.tagged);
    ASSERT_NE(b, nullptr);
    // A variable that is not numeric is taken to be an enumeration, and its option is put at row
    // 0, the row a single-valued enumeration uses here.
    if (auto* n = dynamic_cast<NumericVariable*>(b->variable()))
      n->value = c.value;
    else
      ASSERT_EQ(dynamic_cast<EnumVariable*>(b->variable())->PutValue(0, static_cast<int>(c.value)),
                S_OK);
    ASSERT_EQ(b->Transfer(1), 1);
    // Integer words are read with integer() and the others with real(). NumberOfTubesType is a
    // whole number kept in a real word, so its 2.7 is expected as 2.0f.
    if (c.integer)
      EXPECT_EQ(image().integer(c.word), c.integerValue);
    else
      EXPECT_EQ(image().real(c.word), c.real);
  }
}

// Values the conversion leaves alone keep whatever the image word held.
TEST_F(Bindings, UnsetAndUnknownValuesLeaveTheImageWord) {
  using enum ImageArea;
  struct Case {
    const char* tagged;
    double value;
    std::size_t word;
  };
  // The FoulingResistance rows show that the unset mark is matched with some slack: 9.9E-21 and
  // 1.01E-20 lie one percent either side of 1E-20 and still count as unset. EstimatedPressureDrop
  // is not written even for an ordinary value such as 55, and option 7 of XsideOption has no code
  // to store.
  const Case cases[] = {
      {"FoulingResistance", 1E-20, at(DTPR, 2, 14)},
      {"FoulingResistance", 9.9E-21, at(DTPR, 2, 14)},
      {"FoulingResistance", 1.01E-20, at(DTPR, 2, 14)},
      {"InletGaugePressure", 1E-20, at(DTPR, 2, 28)},
      {"EstimatedPressureDrop", 55, at(DTPR, 4, 6)},
      {"XsideOption", 7, at(DTPR, 1, 27)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tagged);
    // A fresh marker for each row. 123.5 is exact in a float, so any write to the word shows in
    // the comparison.
    image().setReal(c.word, 123.5f);
    VariableBinding* b = binding(c.tagged);
    // The enumeration's option goes straight into the values map, past PutValue, so that a number
    // without an option can stand there.
    if (auto* n = dynamic_cast<NumericVariable*>(b->variable()))
      n->value = c.value;
    else
      dynamic_cast<EnumVariable*>(b->variable())->values[0] = static_cast<int>(c.value);
    EXPECT_EQ(b->Transfer(1), 1);
    EXPECT_EQ(image().real(c.word), 123.5f);
  }
  // Only a host value that cannot be read fails the estimated pressure drop.
  numeric("EstimatedPressureDrop").failGet = true;
  EXPECT_EQ(binding("EstimatedPressureDrop")->Transfer(1), 0);
}

// ---------------------------------------------------------------------------
// Image to host.

TEST_F(Bindings, ImageValuesReachTheHostConverted) {
  using enum ImageArea;
  struct Case {
    const char* tagged;
    std::size_t word;
    float image;
    double host;
    // The default of 0 demands exact equality. Rows whose result is rounded by the conversion give
    // their own tolerance.
    double tolerance = 0;
  };
  // Unset words are treated in different ways. FoulingResistance and CalculatedFlow pass on the
  // widened float, while WinterDesTempForFansOnly gives the exact double 1E-20. NumberOfTubesType
  // turns both unset and 0 into 1. Some calculated results do not recognise the mark and convert
  // it like any number: CalculatedAirOutlet gives 1E-20 - 273.15, which is -273.15, and
  // CalculatedPressureDrop gives 1E-20 / 1000 = 1E-23.
  const Case cases[] = {
      {"FoulingResistance", at(DTPR, 2, 14), 0.0002f, 0.2, 1E-7},
      {"FoulingResistance", at(DTPR, 2, 14), kUnset, kUnset},
      {"InletGaugePressure", at(DTPR, 2, 28), 250000.0f, 250.0},
      {"InletGaugePressure", at(DTPR, 2, 28), kUnset, kUnset},
      {"WinterDesTempForFansOnly", at(DTPR, 5, 28), kUnset, 1E-20},
      {"WinterDesTempForFansOnly", at(DTPR, 5, 28), 250.0f, -23.15, 1E-9},
      {"NumberOfTubesType", at(DTGM, 4, 35), kUnset, 1.0},
      {"NumberOfTubesType", at(DTGM, 4, 35), 0.0f, 1.0},
      {"NumberOfTubesType", at(DTGM, 4, 35), 3.0f, 3.0},
      {"CalculatedAirOutlet", kResultVectorB + 3, kUnset, -273.15, 1E-12},
      {"CalculatedInletTemperature", kResultVectorB + 0, 300.0f, 26.85, 1E-9},
      {"CalculatedPressureDrop", kResultVectorB + 10, kUnset, 1E-23, 1E-30},
      {"CalculatedPressureDrop", kResultVectorB + 10, 2500.0f, 2.5},
      {"CalculatedFlow", kResultVectorA + 0, kUnset, kUnset},
      {"CalculatedAirFlow", kResultVectorA + 10, 88.0f, 88.0},
      {"CalculatedOutletEnthalpy", kResultOutletEnthalpy, 4.5E5f, 4.5E5},
      {"EstimatedPressureDrop", at(DTPR, 4, 6), 1200.0f, 1200.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tagged) + " " + std::to_string(c.image));
    image().setReal(c.word, c.image);
    ASSERT_EQ(binding(c.tagged)->Transfer(0), 1);
    EXPECT_NEAR(numeric(c.tagged).value, c.host, c.tolerance);
  }
  // The surface count is an integer word, so it cannot share the table above, which stores its
  // inputs with setReal.
  image().setInteger(kSurfaceCount, 0);
  ASSERT_EQ(binding("NumberOfSurfaces")->Transfer(0), 1);
  EXPECT_EQ(numeric("NumberOfSurfaces").value, 1.0) << "the 0 of a fresh image reads as 1";
  image().setInteger(kSurfaceCount, 3);
  ASSERT_EQ(binding("NumberOfSurfaces")->Transfer(0), 1);
  EXPECT_EQ(numeric("NumberOfSurfaces").value, 3.0);
}

TEST_F(Bindings, ImageCodesReadBackAsOptions) {
  using enum ImageArea;
  struct Case {
    const char* tagged;
    std::size_t word;
    float code;
    int option;
  };
  // Codes are looked up in reverse: 5 finds TubeMaterial option 34, and 3 finds UnitsOfOutput
  // option 2. A TubeMaterial code that belongs to no option is used as the index itself.
  // XsideOption does not survive a round trip from option 0: it stores 3, and 3 reads back as
  // option 1.
  const Case cases[] = {
      {"Application", at(DTOP, 1, 7), kUnset, 0},
      {"FanConfiguration", at(DTGM, 4, 1), kUnset, 0},
      {"TubeMaterial", at(DTGM, 1, 50), kUnset, 0},
      {"TubeMaterial", at(DTGM, 1, 50), 45.0f, 45},
      {"TubeMaterial", at(DTGM, 1, 50), 5.0f, 34},
      {"TubeMaterial", at(DTGM, 1, 50), 29.0f, 29},  // no option has code 29
      {"TubeMaterial", at(DTGM, 1, 50), 47.0f, 33},
      {"XsideOption", at(DTPR, 1, 27), kUnset, 0},
      {"XsideOption", at(DTPR, 1, 27), 2.0f, 0},
      {"XsideOption", at(DTPR, 1, 27), 3.0f, 1},
      {"XsideOption", at(DTPR, 1, 27), 4.0f, 2},
      {"UnitsOfOutput", at(DTOP, 1, 1), kUnset, 0},
      {"UnitsOfOutput", at(DTOP, 1, 1), 3.0f, 2},
      {"FirstTypeOfFinOrStud", at(DTGM, 1, 36), 15.0f, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tagged) + " " + std::to_string(c.code));
    image().setReal(c.word, c.code);
    ASSERT_EQ(binding(c.tagged)->Transfer(0), 1);
    EXPECT_EQ(option(c.tagged).values[0], c.option);
  }
  // Code 29 read back as option 29, which stores its own code next time.
  image().setReal(at(DTGM, 1, 50), 29.0f);
  ASSERT_EQ(binding("TubeMaterial")->Transfer(0), 1);
  ASSERT_EQ(binding("TubeMaterial")->Transfer(1), 1);
  // A read followed by a write therefore changes the word: 29 becomes option 29, whose own code is
  // 38.
  EXPECT_EQ(image().real(at(DTGM, 1, 50)), 38.0f);
  // A code truncated to an index beyond the options: the host refuses it.
  image().setReal(at(DTGM, 1, 50), 46.5f);
  // No option has this code, so 46.5 is cut to index 46. The refusal comes back as 0 from
  // Transfer, and option 29 from the step before is still there to show that nothing was
  // overwritten.
  EXPECT_EQ(binding("TubeMaterial")->Transfer(0), 0);
  EXPECT_EQ(option("TubeMaterial").values[0], 29) << "the host variable keeps its option";
}

TEST_F(Bindings, OneDirectionBindingsLeaveTheOtherAlone) {
  // In only: direction 0 succeeds without touching the host variable.
  numeric("InletDryBulbDesignTemperature").value = 42;
  // With failPut set, an attempted write would make Transfer return 0. The 1 below thus shows that
  // no write was tried, which an unchanged value alone would not.
  numeric("InletDryBulbDesignTemperature").failPut = true;
  EXPECT_EQ(binding("InletDryBulbDesignTemperature")->Transfer(0), 1);
  EXPECT_EQ(numeric("InletDryBulbDesignTemperature").value, 42);
  // Out only: direction 1 succeeds without reading it.
  numeric("CalculatedFlow").failGet = true;
  EXPECT_EQ(binding("CalculatedFlow")->Transfer(1), 1);
  // Neither: the fixed sizes keep the values they were made with.
  for (const char* name : {"NumberOfLastTubeNoSets", "MaxNumberTube"}) {
    const double made = numeric(name).value;
    // Both accesses are made to fail, so success in both directions shows that the host variable
    // is left alone.
    numeric(name).failGet = numeric(name).failPut = true;
    EXPECT_EQ(binding(name)->Transfer(0), 1) << name;
    EXPECT_EQ(binding(name)->Transfer(1), 1) << name;
    EXPECT_EQ(numeric(name).value, made);
  }
  EXPECT_EQ(numeric("NumberOfLastTubeNoSets").value, 81);
  EXPECT_EQ(numeric("MaxNumberTube").value, 4);
}

// ---------------------------------------------------------------------------
// Vectors and per-surface enumerations.

TEST_F(Bindings, VectorElementsLieAtTheirWords) {
  using enum ImageArea;
  struct Case {
    const char* tagged;
    int element;
    ImageArea area;
    int i;
    int j;
  };
  // The positions follow interleaved layouts. LastTubeNo and PassNumber alternate, three pairs to
  // a column: element e lies in column 7 + e / 3 at row 1 + 2 * (e % 3), one row further for
  // PassNumber. Element 80 gives column 33, row 5. The curve sets take ten columns each from
  // column 3, with two points of Reynolds number, friction factor and Colburn factor per column:
  // Set20 starts at 193, so its element 15 lies in column 200, and its Colburn factor in row 6.
  const Case cases[] = {
      {"Set1ReynoldsNumber", 0, DTPF, 1, 3},
      {"Set1FrictionFactor", 1, DTPF, 5, 3},
      {"Set5ReynoldsNumber", 5, DTPF, 4, 45},
      {"Set2ColburnJFactor", 0, DTPF, 3, 13},
      {"Set20ColburnJFactor", 15, DTPF, 6, 200},
      {"LastTubeNo", 0, DTGM, 1, 7},
      {"LastTubeNo", 80, DTGM, 5, 33},
      {"PassNumber", 80, DTGM, 6, 33},
      {"PassNumber", 4, DTGM, 4, 8},
      {"TubeID", 0, DTGM, 1, 35},
      {"TubeID", 2, DTGM, 3, 45},
      {"TubeOD", 3, DTGM, 6, 45},
      {"FinDensity", 1, DTGM, 3, 51},
      {"FinThermalConductivity", 3, DTGM, 5, 52},
      {"StudWidth", 3, DTGM, 2, 44},
      {"NumberOfStudsPerCrown", 0, DTGM, 1, 37},
      {"FinRootDiameter", 1, DTGM, 5, 39},
      {"MajorAxisOnOutsideOfTube", 0, DTGM, 1, 46},
      {"MajorAxisOnOutsideOfTube", 1, DTGM, 1, 47},
      {"FinRootThickness", 3, DTGM, 6, 49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tagged) + "[" + std::to_string(c.element) + "]");
    VectorVariable& v = vector(c.tagged);
    ASSERT_EQ(v.PutValue(c.element, 1234.5), S_OK);
    ASSERT_EQ(binding(c.tagged)->Transfer(1), 1);
    EXPECT_EQ(real(c.area, c.i, c.j), 1234.5f);
    // A value other than the 1234.5 just sent, so the read back can only succeed if it comes from
    // the image.
    image().setReal(wordOf(c.area, c.i, c.j), 77.0f);
    ASSERT_EQ(binding(c.tagged)->Transfer(0), 1);
    EXPECT_EQ(v.values[static_cast<std::size_t>(c.element)], 77.0);
  }
  // These two are enumerations and do not fit the table of vectors, so their element positions are
  // checked directly. The fixed indices 107 and 104 depend on the order of publishedRows(): a row
  // inserted before them moves the check to another binding.
  const BindingRow& surfaces = publishedRows()[107];  // TypeOfFinOrStud
  EXPECT_EQ(elementWord(surfaces.position, 2), wordOf(DTGM, 1, 41));
  const BindingRow& materials = publishedRows()[104];  // FinMaterial
  EXPECT_EQ(elementWord(materials.position, 3), wordOf(DTGM, 4, 52));
}

// Every image word is bound once, except the surface-1 and first-pair twins.
TEST_F(Bindings, OnlyTheDocumentedTwinsShareAWord) {
  std::map<std::size_t, std::vector<std::string>> users;
  for (const BindingRow& r : publishedRows()) {
    // Rows without a direction carry nothing to or from the image, so their positions do not count
    // as use of a word.
    if (r.direction == Direction::None) continue;
    for (int e = 0; e < r.elements; ++e)
      users[elementWord(r.position, e)].push_back(r.taggedName + "[" + std::to_string(e) + "]");
  }
  // Sets of sets make the comparison independent of row order. Since the whole collection is
  // compared, a new clash and a lost twin both fail.
  std::set<std::set<std::string>> shared;
  for (const auto& [word, names] : users)
    if (names.size() > 1) shared.insert({names.begin(), names.end()});
  const std::set<std::set<std::string>> expected = {
      {"LastTubeNoSet1[0]", "LastTubeNo[0]"},
      {"PassNumberSet1[0]", "PassNumber[0]"},
      {"LastTubeNoSet2[0]", "LastTubeNo[1]"},
      {"PassNumberSet2[0]", "PassNumber[1]"},
      {"LastTubeNoSet3[0]", "LastTubeNo[2]"},
      {"PassNumberSet3[0]", "PassNumber[2]"},
      {"TubeID1[0]", "TubeID[0]"},
      {"TubeOD1[0]", "TubeOD[0]"},
      {"FirstTypeOfFinOrStud[0]", "TypeOfFinOrStud[0]"},
      {"FinorStudCrownFrequency1[0]", "FinorStudCrownFrequency[0]"},
      {"FinOrStudTipDiaorPlateLength1[0]", "FinOrStudTipDiaorPlateLength[0]"},
      {"MeanFinOrStudThickness1[0]", "MeanFinOrStudThickness[0]"},
      {"FinRootDiameter1[0]", "FinRootDiameter[0]"},
      {"NumberOfStudsPerCrown1[0]", "NumberOfStudsPerCrown[0]"},
      {"StudWidth1[0]", "StudWidth[0]"},
      {"MajorAxisOnOutsideOfTube1[0]", "MajorAxisOnOutsideOfTube[0]"},
      {"MinorAxisOnOutsideOfTube1[0]", "MinorAxisOnOutsideOfTube[0]"},
      {"TubeWallThickness1[0]", "TubeWallThickness[0]"},
      {"MajorAxisOfFin1[0]", "MajorAxisOfFin[0]"},
      {"MinorAxisOfFin1[0]", "MinorAxisOfFin[0]"},
      {"FinRootThickness1[0]", "FinRootThickness[0]"},
      {"FirstFinMaterial[0]", "FinMaterial[0]"},
      {"FirstFinThermalConductivity[0]", "FinThermalConductivity[0]"},
      {"FirstFinDensity[0]", "FinDensity[0]"},
  };
  EXPECT_EQ(shared, expected);
  // Every bound word lies in an area of the image.
  for (const auto& [word, names] : users)
    EXPECT_TRUE((word >= kImageFirstWord && word < kCurveBlocks) ||
                (word >= kResultVectorA && word <= kResultOutletEnthalpy) ||
                word == kCalculationOption || word == kSurfaceCount)
        << names.front() << " at word " << word;
}

TEST_F(Bindings, VectorsPassOverUnreadableElementsAndStopAtARefusedOne) {
  VectorVariable& tubes = vector("TubeID");
  ASSERT_EQ(tubes.PutValue(2, 0.02), S_OK);  // elements 0-2 held, element 3 not
  // Row 5 of column 45 is the word of element 3, the one the host cannot supply. The marker shows
  // whether the transfer skips it.
  image().setReal(wordOf(ImageArea::DTGM, 5, 45), 5.0f);
  ASSERT_EQ(binding("TubeID")->Transfer(1), 1);
  EXPECT_EQ(real(ImageArea::DTGM, 3, 45), 0.02f);
  EXPECT_EQ(real(ImageArea::DTGM, 5, 45), 5.0f) << "element 3 could not be read: word kept";

  // The directions differ: an unreadable element is skipped on the way in, but a refused one on
  // the way out makes the whole transfer fail.
  tubes.failPut = true;
  EXPECT_EQ(binding("TubeID")->Transfer(0), 0);
}

TEST_F(Bindings, APerSurfaceEnumerationWritesEverySurfaceAndReadsTheFirst) {
  EnumVariable& fins = option("TypeOfFinOrStud");
  for (int r = 0; r < 4; ++r)
    ASSERT_EQ(fins.PutValue(r, r + 1), S_OK);
  ASSERT_EQ(binding("TypeOfFinOrStud")->Transfer(1), 1);
  EXPECT_EQ(real(ImageArea::DTGM, 1, 36), 1.0f);
  EXPECT_EQ(real(ImageArea::DTGM, 1, 39), 2.0f);
  EXPECT_EQ(real(ImageArea::DTGM, 1, 41), 3.0f);
  EXPECT_EQ(real(ImageArea::DTGM, 1, 43), 4.0f);

  EnumVariable& metals = option("FinMaterial");
  ASSERT_EQ(metals.PutValue(0, 0), S_OK);
  ASSERT_EQ(metals.PutValue(3, 34), S_OK);
  ASSERT_EQ(binding("FinMaterial")->Transfer(1), 1);
  // Option 0 of the material is stored as the unset mark, and option 34 as code 5, the same code
  // TubeMaterial uses.
  EXPECT_EQ(real(ImageArea::DTGM, 4, 50), kUnset);
  EXPECT_EQ(real(ImageArea::DTGM, 4, 52), 5.0f);

  // Only the first surface's word changes; the other three still hold 2, 3 and 4. With the map
  // emptied first, any of them read back would appear beside the expected {0, 9}.
  image().setReal(wordOf(ImageArea::DTGM, 1, 36), 9.0f);
  fins.values.clear();
  ASSERT_EQ(binding("TypeOfFinOrStud")->Transfer(0), 1);
  EXPECT_EQ(fins.values, (std::map<std::int32_t, std::int32_t>{{0, 9}}));
}

// The surface-1 twins: the later binding (the vector) wins towards the image,
// and both read the same value back.
TEST_F(Bindings, TwinsOfSurfaceOneShareTheirWord) {
  // The twins start with different values, so the word they share tells which binding wrote last.
  numeric("TubeID1").value = 0.010;
  ASSERT_EQ(vector("TubeID").PutValue(0, 0.012), S_OK);
  for (const auto& b : object_->bindings())
    ASSERT_EQ(b->Transfer(1), 1);
  EXPECT_EQ(real(ImageArea::DTGM, 1, 35), 0.012f);
  for (const auto& b : object_->bindings())
    ASSERT_EQ(b->Transfer(0), 1);
  // The two are compared with each other and not with 0.012, because the value has passed through
  // a float and is no longer exactly that double.
  EXPECT_EQ(numeric("TubeID1").value, vector("TubeID").values[0]);
}

// ---------------------------------------------------------------------------
// The binding mechanism itself.

class LooseBinding final : public RowBinding {
 public:
  explicit LooseBinding(BindingRow r) : row_(std::move(r)) {}
  const BindingRow& row() const override { return row_; }
  // Replaces the variable with any kind at all, which lets a test pair a row with a variable that
  // does not fit it.
  void give(Ref<IBoundDataVariable> v) { variable_ = std::move(v); }

 private:
  BindingRow row_;
};

// Supplies an image without a unit operation. It must outlive the bindings that are given its
// address through SetOwner.
struct ImageOwner final : BindingOwner {
  UnitOpImage image;
  UnitOpImage& bindingImage() override { return image; }
};

TEST_F(Bindings, AVariableOfTheWrongKindFailsEitherDirection) {
  ImageOwner owner;
  for (const Direction d : {Direction::Out, Direction::None}) {
    // A copy of the row, so changing its direction leaves the published table as it is.
    BindingRow r = publishedRows()[190];  // CalculatedAirFlow, a numeric result
    r.direction = d;
    LooseBinding b(r);
    ASSERT_TRUE(b.SetOwner(&owner));
    EXPECT_EQ(b.Transfer(1), 1);
    b.give(makeRef<VectorVariable, IBoundDataVariable>());
    // Neither direction tried here writes the image, and Transfer(1) still fails, so the kind of
    // the variable matters even where there is nothing to carry.
    EXPECT_EQ(b.Transfer(1), 0);
    EXPECT_EQ(b.Transfer(0), 0);
  }
  LooseBinding none(publishedRows()[0]);
  EXPECT_EQ(none.Transfer(0), 0) << "no variable, no owner";
}

TEST_F(Bindings, UnpublishedBindingsCopyBackAndRefuseTheOtherWay) {
  ImageOwner owner;
  // The image is reset first, then the word that the first unpublished row reads gets a known
  // value.
  owner.image.reset();
  owner.image.setReal(wordOf(ImageArea::DTPR, 2, 1), 3.5f);
  const auto rows = unpublishedRows();
  ASSERT_EQ(rows.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    std::unique_ptr<VariableBinding> b = makeUnpublishedBinding(k);
    ASSERT_TRUE(b->SetOwner(&owner)) << rows[k].taggedName;
    EXPECT_EQ(b->Transfer(0), 1);
    // OutletTemperature is the one unpublished row that accepts a transfer towards the image; the
    // other five answer 0.
    EXPECT_EQ(b->Transfer(1), rows[k].taggedName == "OutletTemperature" ? 1 : 0)
        << rows[k].taggedName;
  }
  std::unique_ptr<VariableBinding> total = makeUnpublishedBinding(0);
  ASSERT_TRUE(total->SetOwner(&owner));
  ASSERT_EQ(total->Transfer(0), 1);
  EXPECT_EQ(dynamic_cast<NumericVariable*>(total->variable())->value, 3.5);
  // Unpublished bindings are numbered from 0, so 6 is one past the last. Published bindings are
  // numbered differently: 0 is refused there, as is 199.
  EXPECT_EQ(makeUnpublishedBinding(6), nullptr);
  EXPECT_EQ(makePublishedBinding(0), nullptr);
  EXPECT_EQ(makePublishedBinding(199), nullptr);
}

// ---------------------------------------------------------------------------
// Factories.

TEST_F(Bindings, FactoriesRefuseWhatTheyCannotMake) {
  // The unit operation made in SetUp already has host objects, so leaks are judged against this
  // count and not against zero.
  const long before = test::liveHostObjects().value();
  test::hostState().variablesCreated = 0;
  const std::string options[] = {"(A)", "B"};
  // Each call breaks one rule: an empty display name, a variable type that does not suit the
  // factory, or an empty list of options. The check has to come before creation, since the counter
  // must stay at 0.
  EXPECT_FALSE(CreateNumericVariable("", eNumericVariable, eUnitUnitless, 1, nullptr, "Tagged"));
  EXPECT_FALSE(CreateNumericVariable("Shown", eEnumVariable, eUnitUnitless, 1, nullptr, "T"));
  EXPECT_FALSE(CreateEnumVariable("", options, 0, nullptr, "T"));
  EXPECT_FALSE(CreateEnumVariable("Shown", {}, 0, nullptr, "T"));
  EXPECT_FALSE(CreateVectorVariable(0, "Shown", eNumericVariable, eUnitUnitless, 1, nullptr, "T"));
  EXPECT_FALSE(CreateStringVariable("", eStringVariable, eUnitUnitless, 0, nullptr, "T"));
  EXPECT_EQ(test::hostState().variablesCreated, 0) << "nothing is made";

  // A tested call that fails: the new variable is released.
  test::hostState().failPutDisplayName = true;
  EXPECT_FALSE(CreateNumericVariable("Shown", eNumericVariable, eUnitUnitless, 1, nullptr, "T"));
  EXPECT_FALSE(CreateEnumVariable("Shown", options, 1, nullptr, "T"));
  EXPECT_FALSE(CreateVectorVariable(0, "Shown", eNumericVectorVariable, 1, 1, nullptr, "T"));
  // Here the three variables were made before the failing call, so the unchanged count of live
  // objects shows that they were released again.
  EXPECT_EQ(test::hostState().variablesCreated, 3);
  EXPECT_EQ(test::liveHostObjects().value(), before);
}

TEST_F(Bindings, FactoriesSetUpTheVariableInOrder) {
  auto& calls = test::hostState().factoryCalls;
  const std::string options[] = {"(A)", "B", "C"};
  // Cleared before each factory, so the list holds the calls of that factory alone.
  calls.clear();
  const Ref<IBoundDataVariable> e = CreateEnumVariable("Shown", options, 2, nullptr, "Tag");
  ASSERT_TRUE(e);
  // ElementsAre fixes both the order and the absence of further calls. The default precedes the
  // option texts, and the current value is put only once the texts exist.
  EXPECT_THAT(calls, ElementsAre("VariableType 1", "PutSize 1", "PutDefault 2",
                                 "PutOptionText 0 (A)", "PutOptionText 1 B", "PutOptionText 2 C",
                                 "DisplayName Shown", "PutValue 0 2", "TaggedName Tag"));
  calls.clear();
  const Ref<IBoundDataVariable> v =
      CreateVectorVariable(0, "Shown", eNumericVectorVariable, eUnitSmallLength, 0.5, nullptr, "");
  ASSERT_TRUE(v);
  // A vector gets its value before its unit and display name, the reverse of the enumeration for
  // the name. Numbers are recorded with six decimals, hence 0.500000.
  EXPECT_THAT(calls, ElementsAre("VariableType 3", "PutSize 1", "PutDefault 0.500000",
                                 "PutValue 0 0.500000", "UnitType 23", "DisplayName Shown"))
      << "an empty TaggedName is not set";
  calls.clear();
  const Ref<IBoundDataVariable> s =
      CreateStringVariable("Text", eStringVariable, eUnitNullUnit, 7, nullptr, "S");
  ASSERT_TRUE(s);
  // A string has no size, default or value call; its number goes to PutInitial. The null unit is
  // still passed on, as -1.
  EXPECT_THAT(calls, ElementsAre("VariableType 4", "PutInitial 7", "UnitType -1",
                                 "DisplayName Text", "TaggedName S"));
}

// ---------------------------------------------------------------------------
// Merge.

Ref<IBoundDataVariable> named(const std::string& tagged) {
  return CreateNumericVariable("Shown", eNumericVariable, eUnitUnitless, 0, nullptr, tagged);
}

// Lists the names in index order through the collection's own interface, so a test can check
// position as well as content. If Count sets nothing, n stays 0 and the list is empty.
std::vector<std::string> namesOf(IBoundDataVariables& c) {
  std::int32_t n = 0;
  c.Count(&n);
  std::vector<std::string> names;
  for (std::int32_t k = 0; k < n; ++k) {
    Ref<IBoundDataVariable> v;
    c.Item(k, v);
    std::string name;
    v->get_TaggedName(&name);
    names.push_back(name);
  }
  return names;
}

TEST_F(Bindings, MergeReplacesByTaggedNameAndAppendsAsTheFlagSays) {
  for (const bool replaceOnly : {true, false}) {
    SCOPED_TRACE(replaceOnly ? "replace only" : "replace and append");
    // New collections for each pass, because merging changes the target.
    const auto target = makeRef<test::BoundVariables, IBoundDataVariables>();
    const auto source = makeRef<test::BoundVariables, IBoundDataVariables>();
    for (const char* n : {"A", "B", "C"})
      target->Add(named(n).get());
    const Ref<IBoundDataVariable> newB = named("B");
    source->Add(newB.get());
    source->Add(named("D").get());
    source->Add(named("").get());   // no TaggedName: passed over
    source->Add(named("b").get());  // names compare with case
    ASSERT_EQ(MergeVariables(target.get(), source.get(), replaceOnly), 1);
    // Starting from A, B, C, the old B is taken out and the new one added at the end, giving A, C,
    // B. D and b match nothing in the target, so they are added only when replaceOnly is false.
    if (replaceOnly)
      EXPECT_THAT(namesOf(*target), ElementsAre("A", "C", "B"));
    else
      EXPECT_THAT(namesOf(*target), ElementsAre("A", "C", "B", "D", "b"));
    // Index 2 holds the new B in both modes, since anything appended comes after it. The
    // comparison is by object, as the name alone could not tell old from new.
    Ref<IBoundDataVariable> moved;
    target->Item(2, moved);
    EXPECT_EQ(moved, newB) << "the source's variable, moved to the end";
  }
  const auto some = makeRef<test::BoundVariables, IBoundDataVariables>();
  const auto empty = makeRef<test::BoundVariables, IBoundDataVariables>();
  some->Add(named("A").get());
  // An empty source is answered with 0, just like a null collection on either side.
  EXPECT_EQ(MergeVariables(some.get(), empty.get(), false), 0);
  EXPECT_EQ(MergeVariables(nullptr, some.get(), false), 0);
  EXPECT_EQ(MergeVariables(some.get(), nullptr, false), 0);
}

}  // namespace variable_binding_test
}  // namespace keld::engine::server
