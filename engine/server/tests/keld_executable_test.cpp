/*
 * Exercises the unit operation object that a host drives: Initialize, PreExecute, Execute and
 * PostExecute, then import, export, storing and type information. Data goes from the host's
 * streams, curves and variables into one array of words, the image, which the engine reads and
 * writes, and from there back into the variables. The tests set values on one side and look for
 * them on the other by area and word number. Initialized and PreExecuteRun call no engine phase,
 * ExecuteRun puts stubs in the seams, and DeckRoundTrip installs the engine's own routines.
 */
#include "engine/server/keld_executable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "engine/assembly/engine_assembly.h"
#include "engine/common/data_image.h"
#include "engine/server/engine.h"
#include "engine/server/module.h"
#include "engine/server/published_variables.h"
#include "engine/server/tests/test_temp_folder.h"
#include "engine/server/tests/unit_op_fixture.h"
#include "engine/server/type_library.h"
#include "keld_test_paths.h"
#include "platform/storage.h"
#include "platform/tests/test_folder.h"

namespace keld::engine::server {
namespace keld_executable_test {

using platform::E_FAIL;
using platform::E_INVALIDARG;
using platform::E_UNEXPECTED;
using platform::makeRef;
using platform::S_OK;
using platform::test::TestFolder;
using test::EnumVariable;
using test::NumericVariable;
using test::PointData;
using test::StreamInformation;
using test::TraceCallback;
using test::UnitOp;
using test::VectorVariable;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Marks a real word that holds no value. It has to be the same float as in the image, since the
// tests compare it exactly.
constexpr float kUnset = 1E-20f;

// Gives an empty text when there is no error information, so a check for a phrase fails with a
// readable message instead of reading an empty optional.
std::string lastError() {
  const auto info = platform::takeErrorInfo();
  return info ? info->description : std::string();
}

// Only the units listed here are checked for being closed after a run.
const int kEngineUnits[] = {12, 14, 15, 16, 17, 18, 19, 23, 24, 61, 70};
bool anyEngineUnitOpen() {
  for (const int unit : kEngineUnits)
    if (platform::isOpen(unit)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Initialize and the image.

using Initialized = UnitOp;

TEST_F(Initialized, PublishesTheVariablesInTheirOrder) {
  Ref<IBoundDataVariables> collection;
  ASSERT_EQ(unitOp_->GetBindableVariables(collection), S_OK);
  std::string collectionName;
  collection->get_TaggedName(&collectionName);
  EXPECT_EQ(collectionName, "KeldVariables");
  std::int32_t count = 0;
  ASSERT_EQ(collection->Count(&count), S_OK);
  ASSERT_EQ(count, kPublishedVariables);
  ASSERT_EQ(object_->bindings().size(), 198u);
  EXPECT_EQ(test::hostState().variablesCreated, 198);

  std::vector<std::string> names;
  // Item counts from 0 and has to return the very object held by the binding of the same index,
  // not merely one with equal contents.
  for (std::int32_t k = 0; k < count; ++k) {
    Ref<IBoundDataVariable> v;
    ASSERT_EQ(collection->Item(k, v), S_OK);
    EXPECT_EQ(v.get(), object_->bindings()[static_cast<std::size_t>(k)]->variable());
    std::string name;
    v->get_TaggedName(&name);
    names.push_back(name);
  }
  // A set drops duplicates, so equal sizes mean that no name occurs twice.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
      << "every TaggedName once";
  // Numbers here count from 1, so 68 is checked against names[67]. Names that do not follow the
  // pattern of their neighbours, such as SetColburnJFactor4 at 125, are compared letter by letter
  // and must not be tidied up.
  const std::pair<int, const char*> at[] = {
      {1, "Application"},          {68, "EstimatedPressureDrop"},    {75, "180DegreeTwistPitch"},
      {82, "XsideOption"},         {115, "Set1ReynoldsNumber"},      {116, "Set1FrictionFactor"},
      {117, "Set2ReynoldsNumber"}, {119, "Set2ColburnJFactor"},      {122, "Set3ColburnJFactor3"},
      {125, "SetColburnJFactor4"}, {173, "Set20ColburnJFactor"},     {187, "FoulingResistance"},
      {190, "SimulationMode"},     {198, "CalculatedOutletEnthalpy"}};
  for (const auto& [number, name] : at)
    EXPECT_EQ(names[number - 1], name) << number;
  EXPECT_THAT(names, ::testing::Not(Contains("Set1ColburnJFactor")));

  // Kind, display name and unit as the host sees them.
  std::int32_t type = -1, unit = 0;
  std::string display;
  // Index 74 is the variable numbered 75 in the table above.
  IBoundDataVariable* twist = object_->bindings()[74]->variable();
  twist->get_VariableType(&type);
  twist->get_UnitType(&unit);
  twist->get_DisplayName(&display);
  EXPECT_EQ(type, eNumericVariable);
  EXPECT_EQ(unit, eUnitSmallLength);
  EXPECT_EQ(display, "180 Degree Twist Pitch");
  EXPECT_EQ(vector("Set7FrictionFactor").values.size(), 1u) << "made with one element";
  EXPECT_EQ(option("FirstFinMaterial").options.size(), 46u);
  EXPECT_EQ(option("FirstFinMaterial").options[0], "(Aluminium)");
  EXPECT_EQ(option("TubeMaterial").options[0], "(Carbon Steel)");
  EXPECT_EQ(option("TubeMaterial").options[45], "Aluminium 6061");
}

TEST_F(Initialized, AFreshImageHoldsTheUnsetMarkerAndZeros) {
  for (std::size_t w = 0; w < kImageWords; ++w) {
    // The image has three kinds of words. Reserved ones before the first used word and after the
    // last are zero, reals up to the curve flags hold the unset marker, and the integers from the
    // curve flags on are zero.
    if (w < kImageFirstWord || w > kImageSpareB)
      EXPECT_EQ(image().integer(w), 0) << "reserved word " << w;
    else if (w < kCurveFlags)
      ASSERT_EQ(image().real(w), kUnset) << "real word " << w;
    else
      ASSERT_EQ(image().integer(w), 0) << "integer word " << w;
  }
}

TEST_F(Initialized, ASecondInitializeResetsTheImageAndAppendsASecondSet) {
  // Values that a fresh image does not hold, one real and one integer, so that the reset of either
  // kind can be seen.
  image().setReal(wordOf(ImageArea::DTGM, 1, 1), 4.0f);
  image().setInteger(kCurveCount, 3);
  ASSERT_EQ(unitOp_->Initialize(), S_OK);
  EXPECT_EQ(real(ImageArea::DTGM, 1, 1), kUnset);
  EXPECT_EQ(image().integer(kCurveCount), 0);
  // Twice 198: a second Initialize resets the image but does not clear the bindings, and the
  // host's collection grows along with them.
  EXPECT_EQ(object_->bindings().size(), 396u);
  Ref<IBoundDataVariables> collection;
  unitOp_->GetBindableVariables(collection);
  std::int32_t count = 0;
  collection->Count(&count);
  EXPECT_EQ(count, 396);
}

TEST_F(Initialized, AFailureStopsInitializeAndKeepsWhatWasMade) {
  struct Case {
    const char* why;
    // Number of variables the collection accepts before it refuses one, so 4 makes the fifth fail;
    // -1 leaves it accepting.
    int addsBeforeFailure;
    bool failCreation;
    HResult result;
    // Bindings still held after the failure: Initialize stops at the variable that failed and does
    // not undo the earlier ones.
    std::size_t kept;
  };
  const Case cases[] = {
      {"the collection refuses the fifth", 4, false, platform::E_OUTOFMEMORY, 4},
      {"a numeric variable cannot be made", -1, true, E_FAIL, 1},  // the first is an enumeration
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Ref<IKeldExecutable> fresh;
    ASSERT_EQ(
        platform::makeObject<KeldExecutable>(nullptr, nullptr, IKeldExecutable::kIid, fresh.out()),
        S_OK);
    test::hostState().addsBeforeFailure = c.addsBeforeFailure;
    test::hostState().failNumericCreation = c.failCreation;
    EXPECT_EQ(fresh->Initialize(), c.result);
    // The host state is shared between tests, so the injected failure is withdrawn before anything
    // else can meet it.
    test::hostState() = test::HostState{};
    EXPECT_EQ(static_cast<KeldExecutable*>(fresh.get())->bindings().size(), c.kept);
  }
}

TEST(UnitOpCreation, NeedsBothCollectionsOfTheHostFramework) {
  for (const Guid& clsid : {kBoundDataVariablesClsid, kStreamInformationsClsid}) {
    // A new host for each turn, so that only one of the two collections is missing at a time.
    test::TestHost partial;
    partial.withdraw(clsid);
    Ref<IKeldExecutable> made;
    EXPECT_EQ(
        platform::makeObject<KeldExecutable>(nullptr, nullptr, IKeldExecutable::kIid, made.out()),
        platform::REGDB_E_CLASSNOTREG)
        << clsid.toString();
    EXPECT_FALSE(made);
  }
  const test::TestHost whole;
  Ref<IKeldExecutable> made;
  EXPECT_EQ(
      platform::makeObject<KeldExecutable>(nullptr, nullptr, IKeldExecutable::kIid, made.out()),
      S_OK);
}

// The engine's copy routines on the object's image reach only their words.
TEST_F(Initialized, TheEngineCopiesTouchOnlyTheirWords) {
  // The values tell array and element apart: a[49] is 149 and b[0] is 200, so a misplaced word
  // shows where it came from.
  std::array<float, kResultArrayWords> a{}, b{};
  for (std::size_t e = 0; e < a.size(); ++e) {
    a[e] = 100.0f + static_cast<float>(e);
    b[e] = 200.0f + static_cast<float>(e);
  }
  // A copy and not a view, because the view would change along with the image.
  const std::vector<std::int32_t> before(image().view().begin(), image().view().end());
  ASSERT_TRUE(StoreResultArrays(image().view(), a, b, 1.5f, 2.5f));
  InputBlocks blocks;
  blocks.DTDS.fill(3.0f);
  blocks.DTGM.fill(3.0f);
  blocks.DTOP.fill(3.0f);
  blocks.DTPF.fill(3.0f);
  blocks.DTPR.fill(3.0f);
  ASSERT_TRUE(StoreInputArrays(image().view(), blocks));
  for (std::size_t w = 0; w < kImageWords; ++w) {
    // Fifty words for each of the two arrays and one for each of the two single values make 102
    // words, 13443 to 13544.
    const bool result = w >= 13443 && w <= 13544;
    // The five input arrays lie next to each other from 27 to 2192; the map checked below gives
    // the start of each.
    const bool input = w >= 27 && w <= 2192;
    if (!result && !input) {
      ASSERT_EQ(image().integer(w), before[w]) << "word " << w;
    }
  }
  EXPECT_EQ(image().real(13443), 100.0f);
  EXPECT_EQ(image().real(13492), 149.0f);
  EXPECT_EQ(image().real(13493), 200.0f);
  EXPECT_EQ(image().real(13543), 1.5f);
  EXPECT_EQ(image().real(13544), 2.5f);
  EXPECT_EQ(image().real(27), 3.0f);
  EXPECT_EQ(image().real(2192), 3.0f);
  // The map of the areas.
  EXPECT_EQ(wordOf(ImageArea::DTDS, 1, 1), 27u);
  EXPECT_EQ(wordOf(ImageArea::DTGM, 1, 1), 321u);
  EXPECT_EQ(wordOf(ImageArea::DTOP, 1, 1), 699u);
  EXPECT_EQ(wordOf(ImageArea::DTPF, 1, 1), 747u);
  EXPECT_EQ(wordOf(ImageArea::DTPR, 1, 1), 1947u);
  EXPECT_EQ(wordOf(ImageArea::DTPR, 6, 41), 2192u);
  // A curve block has 18 leading words and 18 columns of 24 points, 18 + 432 = 450 words. The next
  // line checks the last point of the last block: 2193 + 10800 + 41 + 408 = 13442, the word just
  // before the result arrays.
  EXPECT_EQ(curvePointWord(0, 0, 0), 2193u + 18);
  EXPECT_EQ(curvePointWord(24, 17, 23), 2193u + 450 * 24 + 41 + 24 * 17);
  // The 25 flags follow the results directly, from 13545 to 13569, and the curve count comes after
  // them.
  EXPECT_EQ(kCurveFlags + 24, 13569u);
  EXPECT_EQ(kCurveCount, 13570u);
  EXPECT_EQ(kCalculationOption, 13571u);
  EXPECT_EQ(kSurfaceCount, 13573u);
}

// ---------------------------------------------------------------------------
// PreExecute.

class PreExecuteRun : public UnitOp {
 protected:
  // The first stream; the downcast is valid because the fixture's streams are made by add() as
  // StreamInformation.
  StreamInformation& stream() { return *static_cast<StreamInformation*>(streams_->items[0].get()); }
  void SetUp() override {
    UnitOp::SetUp();
    streams_->add();
  }
  // Word w of the leading part of curve block c.
  float block(int c, std::size_t w) { return image().real(curveWord(c, w)); }
  // Column k at point slot p of curve c. Slots count from 0 and are not the host's point numbers,
  // since invalid points are left out.
  float point(int c, int k, int p) { return image().real(curvePointWord(c, k, p)); }
};

PointData liquidPoint(double t) {
  PointData p;
  p.temperature = t;
  p.enthalpy = 1000 * t;
  p.massQuality = 0;
  // In order: valid, density, heat capacity, viscosity, conductivity and surface tension, in the
  // host's units; PreExecute scales some of them.
  p.liquid = {true, 800, 2.1, 1.5, 0.13, 25};
  return p;
}
PointData vapourPoint(double t) {
  PointData p;
  p.temperature = t;
  p.enthalpy = 2000 * t;
  p.massQuality = 1;
  // The same order as for the liquid but without a surface tension.
  p.vapour = {true, 3.5, 1.2, 0.011, 0.02};
  return p;
}

TEST_F(PreExecuteRun, StreamValuesAreConvertedAndMissingOnesUnset) {
  StreamInformation& s = stream();
  s.massFlow = 12.5;
  s.inletTemperature = 25;
  // -32767 is what the host gives for a missing number. It must become the unset marker before any
  // conversion, or the temperature would arrive as -32767 + 273.15 and look like data.
  s.outletTemperature = -32767;
  s.inletPressure = 101.325;
  s.pressureDrop = -32767;
  s.inletQuality = 0.25;
  s.outletQuality = -32767;
  // A stream takes 17 columns of DTPR, so the second one's words stand at column 18 where the
  // first one's stand at 1, and at 23 for 6.
  StreamInformation& second = streams_->add();
  second.massFlow = 3;
  second.outletTemperature = 40;
  ASSERT_EQ(unitOp_->PreExecute(), S_OK);
  using enum ImageArea;
  EXPECT_EQ(real(DTPR, 1, 1), 1.0f);
  EXPECT_EQ(real(DTPR, 2, 1), 12.5f);
  EXPECT_EQ(real(DTPR, 2, 6), kUnset) << "no 273.15 added to a missing value";
  // 25 C plus 273.15 gives 298.15 K; the pressure checked next, 101.325 times 1000, becomes
  // 101325.
  EXPECT_EQ(real(DTPR, 1, 6), 298.15f);
  EXPECT_EQ(real(DTPR, 3, 6), 101325.0f);
  EXPECT_EQ(real(DTPR, 4, 6), kUnset) << "no factor applied to a missing value";
  EXPECT_EQ(real(DTPR, 3, 1), 0.25f);
  EXPECT_EQ(real(DTPR, 4, 1), kUnset);
  EXPECT_EQ(real(DTPR, 1, 18), 2.0f);
  EXPECT_EQ(real(DTPR, 2, 18), 3.0f);
  EXPECT_EQ(real(DTPR, 2, 23), 313.15f);
}

TEST_F(PreExecuteRun, CurvePointsFillTheirColumns) {
  test::Curve& curve = stream().curves().add(500);
  curve.points = {liquidPoint(20), vapourPoint(120)};
  // One property missing from an otherwise valid point: only its own column stays unset.
  curve.points[0].liquid.surfaceTension = -32767;
  PointData invalid = liquidPoint(60);
  invalid.valid = false;
  // Placed between the two valid points, so the host's order is liquid, invalid, vapour. The
  // vapour point is third there but takes slot 1 of the curve columns and slot 0 of the vapour
  // columns.
  curve.points.insert(curve.points.begin() + 1, invalid);
  ASSERT_EQ(unitOp_->PreExecute(), S_OK);
  EXPECT_EQ(block(0, 0), 1.0f);
  EXPECT_EQ(block(0, 1), 0.0f);
  EXPECT_EQ(block(0, 2), 2.0f) << "liquid and vapour points";
  EXPECT_EQ(block(0, 3), 1.0f);
  EXPECT_EQ(block(0, 4), kUnset);
  EXPECT_EQ(block(0, 6), 500000.0f);
  // Curve points, counted over the valid ones.
  EXPECT_EQ(point(0, 6, 0), 293.15f);
  EXPECT_EQ(point(0, 7, 0), 20000.0f);
  EXPECT_EQ(point(0, 6, 1), 393.15f) << "the invalid point takes no slot";
  EXPECT_EQ(point(0, 8, 1), 1.0f);
  EXPECT_EQ(point(0, 6, 2), kUnset);
  // Liquid columns 0-5 and vapour columns 12-16, each counted on its own.
  EXPECT_EQ(point(0, 0, 0), 293.15f);
  EXPECT_EQ(point(0, 1, 0), 800.0f);
  // Heat capacity is multiplied by 1000 (2.1 becomes 2100), and viscosity is divided by 1000 (1.5
  // becomes 0.0015). Density and conductivity go over as they are.
  EXPECT_EQ(point(0, 2, 0), 2100.0f);
  EXPECT_FLOAT_EQ(point(0, 3, 0), 0.0015f);
  EXPECT_FLOAT_EQ(point(0, 4, 0), 0.13f);
  EXPECT_EQ(point(0, 5, 0), kUnset);
  EXPECT_EQ(point(0, 0, 1), kUnset);
  EXPECT_EQ(point(0, 12, 0), 393.15f);
  EXPECT_FLOAT_EQ(point(0, 13, 0), 3.5f);
  EXPECT_EQ(point(0, 14, 0), 1200.0f);
  EXPECT_FLOAT_EQ(point(0, 15, 0), 0.000011f);
  EXPECT_FLOAT_EQ(point(0, 16, 0), 0.02f);
  // No property is written to these columns, so they keep the marker.
  for (const int unused : {9, 10, 11, 17})
    EXPECT_EQ(point(0, unused, 0), kUnset);
  EXPECT_EQ(image().integer(kCurveCount), 1);
}

TEST_F(PreExecuteRun, ThePhaseCodeSaysWhichPointsTheCurveHas) {
  // Valid as a point but with neither phase present, unlike the next one, which is invalid as a
  // whole.
  PointData nothing = liquidPoint(10);
  nothing.liquid.valid = false;
  PointData invalid = liquidPoint(10);
  invalid.valid = false;
  struct Case {
    const char* what;
    std::vector<PointData> points;
    float phase;
  };
  // 0 and 1 need points of one kind only; whatever is left, a curve without any usable point
  // included, gets 2.
  const Case cases[] = {
      {"all liquid", {liquidPoint(10), liquidPoint(20)}, 0.0f},
      {"all vapour", {vapourPoint(110), vapourPoint(120)}, 1.0f},
      {"mixed", {liquidPoint(10), vapourPoint(120)}, 2.0f},
      {"neither liquid nor vapour", {nothing}, 2.0f},
      {"no valid point", {invalid, invalid}, 2.0f},
  };
  // The five curves go into one stream, so the case at index k is found in block k. The last curve
  // keeps its block although its points are invalid: it does have points, and only curves without
  // any are skipped.
  test::Curves& curves = stream().curves();
  for (const Case& c : cases)
    curves.add(100).points = c.points;
  ASSERT_EQ(unitOp_->PreExecute(), S_OK);
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(block(k, 2), cases[k].phase) << cases[k].what;
}

TEST_F(PreExecuteRun, UnusedCurveBlocksHoldTheUnsetMarker) {
  stream().curves().add(100).points = {liquidPoint(10)};
  stream().curves().add(200).points = {vapourPoint(150)};
  // A flag left over from earlier; PreExecute has to clear the flags of used and unused blocks
  // alike.
  image().setInteger(kCurveFlags + 7, 4);
  ASSERT_EQ(unitOp_->PreExecute(), S_OK);
  EXPECT_EQ(image().integer(kCurveCount), 2);
  EXPECT_EQ(block(1, 6), 200000.0f);
  for (int c = 2; c < kCurveBlockCount; ++c) {
    for (std::size_t w = 0; w < kCurveBlockWords; ++w) {
      // An unused block is not filled with the marker throughout: word 1 is 0 and word 3 is 1, the
      // same values as in a used block.
      const float expected = w == 1 ? 0.0f : w == 3 ? 1.0f : kUnset;
      ASSERT_EQ(block(c, w), expected) << "block " << c << " word " << w;
    }
  }
  for (int c = 0; c < kCurveBlockCount; ++c)
    EXPECT_EQ(image().integer(kCurveFlags + c), 0);
}

TEST_F(PreExecuteRun, CurvesWithoutPointsAreSkippedAndNamed) {
  test::Curves& curves = stream().curves();
  curves.add(100).points = {liquidPoint(10)};
  // The host cannot say how many points this curve has; this costs the curve and not the whole
  // call.
  curves.add(200).countFails = true;
  curves.add(300);  // no points
  curves.add(400).points = {vapourPoint(150)};
  ASSERT_EQ(unitOp_->PreExecute(), S_OK);
  // Blocks are given out without gaps: curve 1 takes block 0 and curve 4 takes block 1. A caller
  // must not take a block number for a curve number.
  EXPECT_EQ(image().integer(kCurveCount), 2);
  EXPECT_EQ(block(1, 6), 400000.0f) << "the next curve with points takes the next block";
  // PreExecute succeeded here and still left error information, which carries the note; curves are
  // counted from 1 in it.
  const std::string note = lastError();
  EXPECT_THAT(note, HasSubstr("curve 2 was skipped: its points cannot be counted"));
  EXPECT_THAT(note, HasSubstr("curve 3 was skipped: it has no points"));
}

// Beyond what the image holds: refused with error information, nothing
// written past an area (AddressSanitizer watches the object).
TEST_F(PreExecuteRun, MoreThanTheImageHoldsIsRefused) {
  struct Case {
    const char* what;
    int streams;
    int curves;
    int points;
    const char* says;
  };
  const Case cases[] = {
      {"four streams", 4, 1, 3, "4 process streams"},
      {"26 curves", 1, 26, 3, "26 property curves"},
      {"a curve of 25 points", 1, 2, 25, "25 points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each case a fresh image, since the one before may have been partly written when it was
    // refused.
    ASSERT_EQ(unitOp_->Initialize(), S_OK);
    streams_->items.clear();
    for (int s = 0; s < c.streams; ++s)
      streams_->add();
    for (int k = 0; k < c.curves; ++k) {
      test::Curve& curve = stream().curves().add(100);
      curve.points = {liquidPoint(10)};
      // Only the last curve claims the larger number. The host reports 25 points while just one
      // exists, so the refusal has to come from the count, before the points are read.
      if (k == c.curves - 1) curve.claimedPoints = c.points;
    }
    // An unlikely count that must still be there after the refusal.
    image().setInteger(kCurveCount, 9);
    const std::vector<std::int32_t> before(image().view().begin(), image().view().end());
    EXPECT_EQ(unitOp_->PreExecute(), E_INVALIDARG);
    EXPECT_THAT(lastError(), HasSubstr(c.says));
    // Too many streams are refused before anything is written, so the comparison starts at the
    // first used word. With too many curves or points, streams and earlier curves may already be
    // in the image, and only the words from the results on must be unchanged. The curve flags are
    // left out in both cases.
    const std::size_t untouchedFrom = c.streams > 3 ? kImageFirstWord : kResultVectorA;
    for (std::size_t w = untouchedFrom; w < kImageWords; ++w)
      if (w < kCurveFlags || w >= kCurveFlags + kCurveBlockCount) {
        ASSERT_EQ(image().integer(w), before[w]) << "word " << w;
      }
  }
}

TEST_F(PreExecuteRun, HostFailuresEndIt) {
  // Each failure is taken back before the next is set, so one cause at a time is tested. A failed
  // read passes on the host's own code, while a failed count or an empty collection becomes
  // E_FAIL.
  stream().failReads = platform::E_ACCESSDENIED;
  EXPECT_EQ(unitOp_->PreExecute(), platform::E_ACCESSDENIED) << "the read's own code";
  stream().failReads = S_OK;
  streams_->countFails = true;
  EXPECT_EQ(unitOp_->PreExecute(), E_FAIL);
  streams_->countFails = false;
  streams_->items.clear();
  EXPECT_EQ(unitOp_->PreExecute(), E_FAIL) << "no first stream";
  streams_->add();
  numeric("HeatLoad").failGet = true;
  EXPECT_EQ(unitOp_->PreExecute(), E_FAIL) << "a binding's transfer";
}

// ---------------------------------------------------------------------------
// Execute and PostExecute over a test engine.

struct SeenByEngine {
  int flag = -1;
  std::size_t imageWords = 0;
  std::int32_t curveFlags[2] = {-1, -1};
  int option = -1;
};
SeenByEngine gSeen;

class ExecuteRun : public UnitOp {
 protected:
  void SetUp() override {
    UnitOp::SetUp();
    streams_->add();
    // The record is global and would otherwise still hold the values of the test before.
    gSeen = {};
    EngineSeams& s = engineSeams();
    s.INPRUN = [](int&, int& jexec, int& jinput, int&, RunControl& rc) {
      gSeen.flag = rc.flag;
      gSeen.imageWords = rc.dataImage.size();
      InputBlocks blocks;
      PPINDT streams;
      // Flag 3 is the run of Execute and flag 1, below, that of ImportData. Only for 3 is the
      // image already filled from the host, so only then are its arrays loaded.
      if (rc.flag == 3 && LoadInputArrays(rc.dataImage, blocks, streams, gSeen.option)) {
        gSeen.curveFlags[0] = streams.SUNSYS(1);
        gSeen.curveFlags[1] = streams.SUNSYS(2);
      }
      // Plays the part of a deck that has been read: 2 in DTGM(1,1) must reach
      // NumberOfBaysPerUnit, and 5000 in DTPF(1,3) the first value of Set1ReynoldsNumber.
      if (rc.flag == 1) {
        blocks.DTGM.fill(kUnset);
        blocks.DTGM(1, 1) = 2.0f;
        blocks.DTPF.fill(kUnset);
        blocks.DTPF(1, 3) = 5000.0f;
        StoreInputArrays(rc.dataImage, blocks);
      }
      jexec = 2;
      jinput = 1;
    };
    s.INICAL = [](int&) {};
    s.MAINSW = [](int&) {};
    s.UACALC = [](int&) {};
    s.PPFILE = [](int, int, int, int) {};
    // Writes results in the engine's units, which PostExecute converts for the host: 353.15
    // becomes 80 C and a pressure drop of 45000 becomes 45. Elements not set here stay at the
    // marker.
    s.WOUTPT = [](int&, int&, RunControl& rc) {
      std::array<float, kResultArrayWords> flows{}, states{};
      flows.fill(kUnset);
      states.fill(kUnset);
      flows[0] = 12.0f;
      flows[10] = 95.0f;
      states[0] = 353.15f;
      states[1] = 313.15f;
      states[3] = 308.15f;
      states[10] = 45000.0f;
      StoreResultArrays(rc.dataImage, flows, states, 1.0E5f, 2.0E4f);
    };
  }
};

TEST_F(ExecuteRun, RunsTheEngineOnTheImageAndPostExecuteGivesTheResults) {
  const auto trace = makeRef<TraceCallback, INORVCallBack>();
  ASSERT_EQ(unitOp_->SetCallback(trace.get()), S_OK);
  // The host's choice goes through PreExecute into the image and must arrive in the input phase as
  // option 4.
  numeric("SimulationMode").value = 4;
  ASSERT_EQ(unitOp_->PreExecute(), S_OK);
  // Set after PreExecute, which clears the flags itself. The zeros the engine sees below therefore
  // show that Execute clears them again.
  image().setInteger(kCurveFlags + 0, 5);
  image().setInteger(kCurveFlags + 1, 6);
  ASSERT_EQ(unitOp_->Execute(), S_OK);
  EXPECT_EQ(gSeen.flag, 3);
  EXPECT_EQ(gSeen.imageWords, kImageWords);
  EXPECT_EQ(gSeen.curveFlags[0], 0);
  EXPECT_EQ(gSeen.curveFlags[1], 0);
  EXPECT_EQ(gSeen.option, 4);
  EXPECT_THAT(static_cast<TraceCallback*>(trace.get())->lines,
              Contains(HasSubstr("KELD successfully completed")));

  ASSERT_EQ(unitOp_->PostExecute(), S_OK);
  EXPECT_EQ(numeric("CalculatedFlow").value, 12.0);
  EXPECT_EQ(numeric("CalculatedAirFlow").value, 95.0);
  // A tolerance is needed because 353.15 is not exact as a float, so taking off 273.15 does not
  // give exactly 80.
  EXPECT_NEAR(numeric("CalculatedInletTemperature").value, 80.0, 1E-4);
  EXPECT_NEAR(numeric("CalculatedOutletTemperature").value, 40.0, 1E-4);
  EXPECT_NEAR(numeric("CalculatedAirOutlet").value, 35.0, 1E-4);
  EXPECT_EQ(numeric("CalculatedPressureDrop").value, 45.0);
  EXPECT_EQ(numeric("CalculatedInletEnthalpy").value, 1.0E5);
  EXPECT_EQ(numeric("CalculatedOutletEnthalpy").value, 2.0E4);
  EXPECT_FALSE(anyEngineUnitOpen());

  // After ShutDown the object runs as before; without a callback no trace.
  ASSERT_EQ(unitOp_->ShutDown(), S_OK);
  ASSERT_EQ(unitOp_->SetCallback(nullptr), S_OK);
  // Counted after the callback was withdrawn; the run that follows must not add a line to it.
  const std::size_t traced = static_cast<TraceCallback*>(trace.get())->lines.size();
  EXPECT_EQ(unitOp_->Execute(), S_OK);
  EXPECT_EQ(static_cast<TraceCallback*>(trace.get())->lines.size(), traced);
}

// The hand-over files of a run lie in a folder made for it, owner only, and
// files planted under their names in the shared temporary folder are not used.
TEST_F(ExecuteRun, TheHandOverFilesLieInAPrivateFolderOfTheRun) {
  // Redirects the temporary folder, so the planted files lie where a run working directly in the
  // shared folder would find them.
  test::TempFolder temp;
  for (const char* name : {"FNAME.KDI", "SBANKI.TMP", "CBANKI.TMP"})
    std::ofstream(temp.file(name)) << "planted";
  struct Seen {
    std::string input, work, streamBank, componentBank, dippr;
    unsigned mode = 0;
  };
  // Static, so that the stub, which captures nothing, can reach both this record and the fixture's
  // input phase.
  static Seen seen;
  static std::function<void(int&, int&, int&, int&, RunControl&)> inputPhase;
  // The fixture's stub is kept and called first, so the run goes on as usual and the paths are
  // merely noted besides.
  inputPhase = engineSeams().INPRUN;
  engineSeams().INPRUN = [](int& status, int& jexec, int& jinput, int& ncase, RunControl& rc) {
    inputPhase(status, jexec, jinput, ncase, rc);
    seen.input = std::string(trimRight(qcntrl.inputPath));
    seen.work = std::string(trimRight(qcntrl.workFolder));
    seen.streamBank = std::string(trimRight(qcntrl.streamBankFile));
    seen.componentBank = std::string(trimRight(qcntrl.componentBankFile));
    seen.dippr = std::string(trimRight(qcntrl.extBankPath));
    struct stat st {};
    // The mode stays 0 if the folder is not there, which the check for 0700 then reports.
    if (::lstat(seen.work.c_str(), &st) == 0) seen.mode = st.st_mode & 0777;
  };
  TestFolder deckFolder;
  const std::string deck = deckFolder.file("CASE.KDI");
  std::ofstream(deck) << "START KELD6 FIX S\r\nFINISH\r\n";
  for (const bool import : {false, true}) {
    SCOPED_TRACE(import ? "ImportData" : "Execute");
    // Cleared between the two turns, so the paths seen by Execute cannot pass for those of
    // ImportData.
    seen = {};
    if (import)
      ASSERT_EQ(unitOp_->ImportData(deck), S_OK);
    else
      ASSERT_EQ(unitOp_->Execute(), S_OK);
    EXPECT_THAT(seen.work, ::testing::StartsWith(temp.path() + "/keld-run-"));
    EXPECT_EQ(seen.mode, 0700u);
    EXPECT_EQ(seen.input, seen.work + "FNAME.KDI") << "an imported deck is read from a copy";
    EXPECT_EQ(seen.streamBank, seen.work + "SBANKI.TMP");
    EXPECT_EQ(seen.componentBank, seen.work + "CBANKI.TMP");
    EXPECT_FALSE(std::filesystem::exists(seen.work)) << "removed after the run";
  }
  // The planted files must be neither read in place of the run's own nor overwritten or removed.
  for (const char* name : {"FNAME.KDI", "SBANKI.TMP", "CBANKI.TMP"}) {
    std::ifstream in(temp.file(name));
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "planted") << name;
  }
}

TEST_F(ExecuteRun, AFatalErrorOrAnUncountableHostFails) {
  // Execute turns a fatal status of the engine into E_FAIL, although the engine's RunCase answers
  // such a case with S_OK and a completed flag of 0.
  engineSeams().MAINSW = [](int& status) { status = 1; };
  EXPECT_EQ(unitOp_->Execute(), E_FAIL);
  streams_->countFails = true;
  EXPECT_EQ(unitOp_->Execute(), E_FAIL);
}

// Volatile, so the division by it is carried out at run time and not worked out by the compiler.
volatile float gZero = 0.0f;

TEST_F(ExecuteRun, AFaultInsideTheEngineLeavesTheObjectUsable) {
  struct Case {
    const char* what;
    std::function<void(int&)> main;
  };
  const Case cases[] = {
      {"division by zero",
       [](int&) {
         volatile float x = 1.0f / gZero;
         (void)x;
       }},
      {"an exception", [](int&) { throw std::runtime_error("engine test fault"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engineSeams().MAINSW = c.main;
    EXPECT_EQ(unitOp_->Execute(), E_FAIL);
    EXPECT_EQ(lastError(), "ERROR");
    EXPECT_FALSE(anyEngineUnitOpen()) << "the engine's files are closed";
    // With the faulty phase gone, the same object has to run again without a new Initialize.
    engineSeams().MAINSW = [](int&) {};
    EXPECT_EQ(unitOp_->Execute(), S_OK) << "the next run";
  }
}

TEST_F(ExecuteRun, ARunFromTheTraceCallbackIsRefused) {
  class Reentrant final : public platform::Object, public INORVCallBack {
   public:
    explicit Reentrant(IKeldExecutable* u) : unitOp(u) {}
    HResult DoTrace(const char*) override {
      // S_FALSE means that no inner run was tried yet. The first trace line starts one and its
      // result replaces the mark, so the lines that follow do not start more.
      if (inner == platform::S_FALSE) inner = unitOp->Execute();
      return S_OK;
    }
    IKeldExecutable* unitOp;
    HResult inner = platform::S_FALSE;

   protected:
    void* findInterface(const Guid& iid) override {
      return platform::offerInterfaces<INORVCallBack>(this, iid);
    }
  };
  const auto callback = makeRef<Reentrant, INORVCallBack>(unitOp_.get());
  unitOp_->SetCallback(callback.get());
  // Refusing the inner run must not disturb the outer one, which still completes.
  EXPECT_EQ(unitOp_->Execute(), S_OK);
  EXPECT_EQ(static_cast<Reentrant*>(callback.get())->inner, E_UNEXPECTED);
  unitOp_->SetCallback(nullptr);
}

// ---------------------------------------------------------------------------
// ImportData and ExportData.

TEST_F(ExecuteRun, ImportDataFillsTheImageAndTheVariables) {
  TestFolder folder;
  const std::string deck = folder.file("CASE.KDI");
  std::ofstream(deck) << "START KELD6 FIX S\r\nFINISH\r\n";
  ASSERT_EQ(unitOp_->ImportData(deck), S_OK);
  EXPECT_EQ(gSeen.flag, 1);
  EXPECT_EQ(numeric("NumberOfBaysPerUnit").value, 2.0);
  EXPECT_EQ(vector("Set1ReynoldsNumber").values[0], 5000.0);
  // The whole vector counts as specified after an import, including the elements for which the
  // deck gave nothing.
  for (const std::int32_t status : vector("Set1ReynoldsNumber").statuses)
    EXPECT_EQ(status, eSpecified);
}

TEST_F(ExecuteRun, ImportDataWithoutANameStillCopiesTheImage) {
  // Put straight into the image: since no engine runs, the 3 can reach the variable only by the
  // copy from image to variables, which takes place even though the call fails.
  image().setReal(wordOf(ImageArea::DTGM, 2, 1), 3.0f);
  gSeen.flag = -1;
  EXPECT_EQ(unitOp_->ImportData(""), E_FAIL);
  EXPECT_EQ(gSeen.flag, -1) << "no engine call";
  EXPECT_EQ(numeric("NumberOfBundlesPerBay").value, 3.0);
}

TEST_F(ExecuteRun, AFaultInsideAnImportLeavesTheObjectUsable) {
  TestFolder folder;
  const std::string deck = folder.file("CASE.KDI");
  std::ofstream(deck) << "START KELD6 FIX S\r\nFINISH\r\n";
  // A copy of the fixture's stub, put back below to show that the same deck can then be imported.
  auto normal = engineSeams().INPRUN;
  engineSeams().INPRUN = [](int&, int&, int&, int&, RunControl&) {
    volatile float x = 1.0f / gZero;
    (void)x;
  };
  // Stored before the faulty import, to see whether the copy from the image to the variables still
  // takes place after the fault.
  image().setReal(wordOf(ImageArea::DTGM, 2, 1), 3.0f);
  EXPECT_EQ(unitOp_->ImportData(deck), E_FAIL);
  EXPECT_EQ(lastError(), "ERROR");
  EXPECT_FALSE(anyEngineUnitOpen());
  EXPECT_EQ(numeric("NumberOfBundlesPerBay").value, 3.0) << "the transfers still ran";
  engineSeams().INPRUN = normal;
  EXPECT_EQ(unitOp_->ImportData(deck), S_OK);
  EXPECT_EQ(unitOp_->Execute(), S_OK);
}

TEST_F(ExecuteRun, FileNamesLongerThan511CharactersAreRefusedNotCut) {
  for (const std::size_t length : {512u, 600u}) {
    // The 5 is the length of "/tmp/", so the whole name has exactly the wanted length. 512 is the
    // first one refused.
    const std::string name = "/tmp/" + std::string(length - 5, 'a');
    gSeen.flag = -1;
    EXPECT_EQ(unitOp_->ImportData(name), E_INVALIDARG) << length;
    EXPECT_THAT(lastError(), HasSubstr("more than the 511"));
    EXPECT_EQ(gSeen.flag, -1);
    EXPECT_EQ(unitOp_->ExportData(name), E_INVALIDARG) << length;
  }
  // Up to 511 the name is taken whole, also beyond the engine's own field.
  TestFolder folder;
  std::string name = folder.path() + "/";
  // Many one-letter folders make the path long without a long folder name. The loop ends at 500 or
  // 501 characters; the file name then gets 7 or 6 letters c, and with the 4 of .KDI the total is
  // 511 either way.
  while (name.size() < 500)
    name += "d/";
  std::filesystem::create_directories(name);
  name += std::string(511 - name.size() - 4, 'c') + ".KDI";
  ASSERT_EQ(name.size(), 511u);
  std::ofstream(name) << "START KELD6 FIX S\r\nFINISH\r\n";
  EXPECT_EQ(unitOp_->ImportData(name), S_OK) << lastError();
  EXPECT_EQ(gSeen.flag, 1);
  // The same length but another file, so the failure comes from the missing deck and not from the
  // limit.
  name.back() = 'X';
  EXPECT_EQ(unitOp_->ImportData(name), E_FAIL) << "a deck that is not there";
  EXPECT_THAT(lastError(), HasSubstr("cannot be read"));
}

// The whole engine: a deck imported, exported and imported again gives the
// same five arrays.
class DeckRoundTrip : public UnitOp {
 protected:
  void SetUp() override {
    UnitOp::SetUp();
    // Puts the engine's own phases into the seams, where ExecuteRun has stubs, so these tests
    // calculate for real.
    installEngineRoutines();
  }
  // A copy of the image's input part, so it survives the reset and the second import. Index 0 is
  // word kImageFirstWord; add that to an index to get the word number.
  std::vector<std::int32_t> inputAreas() {
    const auto v = image().view();
    return {v.begin() + kImageFirstWord, v.begin() + kImageInputEnd};
  }
};

TEST_F(DeckRoundTrip, ImportThenExportKeepsTheFiveArrays) {
  TestFolder folder;
  const std::string exported = folder.file("EXPORT.KDI");
  const std::string deck = folder.file("CASE.KDI");
  // Works on a copy, so that the folder listing below shows anything the engine might write beside
  // the deck.
  std::filesystem::copy_file(KELD_SOURCE_DIR "/examples/aircooler.KDI", deck);
  ASSERT_EQ(unitOp_->ImportData(deck), S_OK) << lastError();
  std::vector<std::string> beside;
  for (const auto& e : std::filesystem::directory_iterator(folder.path()))
    beside.push_back(e.path().filename().string());
  EXPECT_THAT(beside, ::testing::ElementsAre("CASE.KDI"))
      << "the engine's files of the import are not written beside the deck";
  const std::vector<std::int32_t> imported = inputAreas();
  EXPECT_NE(real(ImageArea::DTGM, 1, 1), kUnset) << "the deck's geometry arrived";
  EXPECT_NE(numeric("NumberOfTubes").value, 1E-20);

  ASSERT_EQ(unitOp_->ExportData(exported), S_OK) << lastError();
  std::ifstream in(exported);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.substr(0, 22), "START KELD6 FIX B SIM0");

  // Without the reset, values left by the first import could hide something the exported deck
  // lacks.
  image().reset();
  ASSERT_EQ(unitOp_->ImportData(exported), S_OK) << lastError();
  const std::vector<std::int32_t> again = inputAreas();
  ASSERT_EQ(again.size(), imported.size());
  // The deck writer writes the option records 010, 011 and 020 only, so the
  // example's record 021 (DTOP row 8) does not come back.
  const std::size_t row8 = wordOf(ImageArea::DTOP, 1, 8) - kImageFirstWord;
  for (std::size_t k = 0; k < again.size(); ++k) {
    // DTOP is 6 by 8 from word 699 on, so its row 8 is the last six words before DTPF, 741 to 746.
    if (k >= row8 && k < row8 + 6) continue;
    float a, b;
    // The image keeps reals as the bits of integers; memcpy turns them back into a float without
    // breaking the aliasing rules.
    std::memcpy(&a, &imported[k], sizeof a);
    std::memcpy(&b, &again[k], sizeof b);
    // The tolerance is relative, for the digits lost when a number is written to the deck as text.
    // A zero must come back as exactly zero, and an unset word practically as the marker.
    EXPECT_NEAR(b, a, std::fabs(a) * 2E-6f) << "word " << k + kImageFirstWord;
  }
}

// The first case of the example, its geometry and process data imported from
// the deck and its glycol given as the host's curve of the deck's own property
// lines (311-322): the unit operation rates it as the deck run does. The deck
// run's performance page prints the outlet at 56.6 C, the air outlet at 46.9
// C, a tube-side pressure drop of 0.1615 bar and a heat load of 1023 kW; the
// tolerances allow for the printed digits and for the curve being read where
// the deck's tables are.
TEST_F(DeckRoundTrip, AUnitOperationRunRatesTheCaseOfTheDeck) {
  ASSERT_EQ(unitOp_->ImportData(KELD_SOURCE_DIR "/examples/aircooler.KDI"), S_OK) << lastError();
  StreamInformation& glycol = streams_->add();
  glycol.massFlow = 10;  // 36000 kg/h
  glycol.inletTemperature = 95;
  // Only an estimate: the rated outlet expected below is 56.6 C, so the result cannot just be this
  // input handed back.
  glycol.outletTemperature = 45;
  // In kPa, the host's unit, and the same value as the pressure of the curve added below.
  glycol.inletPressure = 500;
  glycol.pressureDrop = 70;
  test::Curve& curve = glycol.curves().add(500);
  // Temperatures in C, in equal steps of 18.106. The inlet at 95 and the outlet both lie within
  // the range covered, 23.212 to 113.742.
  const double t[] = {23.212, 41.318, 59.424, 77.530, 95.636, 113.742};
  const double density[] = {1111.44, 1098.52, 1085.30, 1071.76, 1057.86, 1043.59};
  const double heat[] = {2.3965, 2.4910, 2.5835, 2.6741, 2.7627, 2.8494};
  const double viscosity[] = {18.048, 9.0849, 5.2091, 3.2872, 2.2304, 1.6007};
  const double conductivity[] = {0.2536, 0.2563, 0.2581, 0.2590, 0.2591, 0.2583};
  const double tension[] = {48.084, 46.548, 44.995, 43.422, 41.829, 40.215};
  // Counted from zero at the first temperature. The level does not matter to the heat load below,
  // which uses only a difference.
  const double enthalpy[] = {0, 44247, 90187, 137785, 187005, 237811};
  for (int k = 0; k < 6; ++k) {
    PointData p;
    p.temperature = t[k];
    p.enthalpy = enthalpy[k];
    // Only the liquid part is filled, as the glycol does not boil within this range.
    p.liquid = {true, density[k], heat[k], viscosity[k], conductivity[k], tension[k]};
    curve.points.push_back(p);
  }
  ASSERT_EQ(unitOp_->PreExecute(), S_OK);
  ASSERT_EQ(unitOp_->Execute(), S_OK);
  ASSERT_EQ(unitOp_->PostExecute(), S_OK);
  EXPECT_EQ(numeric("CalculatedFlow").value, 10.0);
  // 220000 kg/h divided by 3600 is about 61.11 kg/s.
  EXPECT_NEAR(numeric("CalculatedAirFlow").value, 220000.0 / 3600.0, 1E-3);
  EXPECT_NEAR(numeric("CalculatedInletTemperature").value, 95.0, 1E-3);
  EXPECT_NEAR(numeric("CalculatedOutletTemperature").value, 56.6, 0.1);
  EXPECT_NEAR(numeric("CalculatedAirOutlet").value, 46.9, 0.3);
  // The 0.1615 bar of the printed page in kPa, the host's unit.
  EXPECT_NEAR(numeric("CalculatedPressureDrop").value, 16.15, 0.05);
  // The flow of 10 kg/s times a difference in J/kg gives watts; divided by 1000 it compares with
  // the 1023 kW of the page.
  const double load =
      10.0 * (numeric("CalculatedInletEnthalpy").value - numeric("CalculatedOutletEnthalpy").value);
  EXPECT_NEAR(load / 1000.0, 1023.0, 10.0);
}

TEST_F(DeckRoundTrip, AFailedExportIsReported) {
  // The import fills the image with a complete case, so the export gets as far as writing and
  // fails only at the folder that does not exist.
  ASSERT_EQ(unitOp_->ImportData(KELD_SOURCE_DIR "/examples/aircooler.KDI"), S_OK) << lastError();
  EXPECT_EQ(unitOp_->ExportData("/nonexistent-folder/OUT.KDI"), E_FAIL);
  EXPECT_THAT(lastError(), HasSubstr("could not be written"));
}

// ---------------------------------------------------------------------------
// StoreData and RecallData, late binding and type information.

TEST_F(Initialized, StoreThenRecallRestoresEveryVariable) {
  TestFolder folder;
  Ref<platform::Storage> storage;
  ASSERT_EQ(platform::createCompoundFile(folder.file("case.cfb"),
                                         platform::kStgmCreate | platform::kStgmReadWrite, storage),
            S_OK);
  // Every variable a value of its own.
  int k = 0;
  for (const auto& b : object_->bindings()) {
    ++k;
    if (auto* n = dynamic_cast<NumericVariable*>(b->variable())) n->value = k + 0.1;
    if (auto* e = dynamic_cast<EnumVariable*>(b->variable())) e->values[0] = k % 2;
    // Index 3 lies beyond the single element a vector starts with, so the length has to be
    // restored as well as the values.
    if (auto* v = dynamic_cast<VectorVariable*>(b->variable())) v->PutValue(3, -k * 1.5);
  }
  // Turns the variables into text in binding order, one line each. A vector's line joins all its
  // elements, so a wrong length shows up as a difference too.
  auto snapshot = [&] {
    std::vector<std::string> lines;
    for (const auto& b : object_->bindings()) {
      if (auto* n = dynamic_cast<NumericVariable*>(b->variable()))
        lines.push_back(std::to_string(n->value));
      if (auto* e = dynamic_cast<EnumVariable*>(b->variable()))
        lines.push_back(std::to_string(e->values[0]));
      if (auto* v = dynamic_cast<VectorVariable*>(b->variable())) {
        std::string s;
        for (const double d : v->values)
          s += std::to_string(d) + " ";
        lines.push_back(s);
      }
    }
    return lines;
  };
  const std::vector<std::string> stored = snapshot();
  std::string stream = "KeldData";
  ASSERT_EQ(unitOp_->StoreData(platform::kStgmReadWrite, storage.get(), &stream), S_OK);
  // Wipes the variables first: a recall that did nothing would otherwise pass. Enumerations and
  // vectors are emptied, so the recall has to create their elements again.
  for (const auto& b : object_->bindings()) {
    if (auto* n = dynamic_cast<NumericVariable*>(b->variable())) n->value = 0;
    if (auto* e = dynamic_cast<EnumVariable*>(b->variable())) e->values.clear();
    if (auto* v = dynamic_cast<VectorVariable*>(b->variable())) v->values.clear();
  }
  ASSERT_EQ(unitOp_->RecallData(platform::kStgmRead, storage.get(), &stream), S_OK);
  EXPECT_EQ(snapshot(), stored);
}

TEST_F(Initialized, MembersAnswerByName) {
  std::vector<platform::Variant> none;
  EXPECT_EQ(platform::callMethod(unitOp_.get(), "ShutDown", none), S_OK);
  platform::Variant out;
  // The reference lets the call by name hand the collection back through out.
  std::vector<platform::Variant> args{platform::Variant::byRef(out)};
  ASSERT_EQ(platform::callMethod(unitOp_.get(), "GetBindableVariables", args), S_OK);
  Ref<IBoundDataVariables> viaName = out.objectValue().query<IBoundDataVariables>();
  Ref<IBoundDataVariables> direct;
  unitOp_->GetBindableVariables(direct);
  // Both ways have to give the same collection object and not two alike.
  EXPECT_EQ(viaName, direct);
  std::vector<platform::Variant> number{platform::Variant(std::int32_t{3})};
  // An object stands where ImportData takes a file name; it has no conversion to text, so the call
  // is refused as a type mismatch.
  number[0] = platform::Variant(platform::Ref<Unknown>(direct));
  EXPECT_EQ(platform::callMethod(unitOp_.get(), "ImportData", number),
            platform::DISP_E_TYPEMISMATCH);
  EXPECT_EQ(platform::callMethod(unitOp_.get(), "NoSuchMember", none),
            platform::DISP_E_UNKNOWNNAME);
}

TEST_F(Initialized, TypeInformationListsClassesInterfacesAndParameters) {
  const Ref<platform::ProvideTypeInfo> info = unitOp_.query<platform::ProvideTypeInfo>();
  ASSERT_TRUE(info);
  const platform::TypeLibrary& lib = info->typeLibrary();
  EXPECT_EQ(lib.name, "KELD1310Lib");
  EXPECT_EQ(lib.id, kTypeLibraryId);
  EXPECT_EQ(lib.helpString, "KELD1310 1.0 Type Library");
  ASSERT_EQ(lib.order.size(), 19u);
  EXPECT_EQ(lib.order[0].second, "Engine");
  EXPECT_EQ(lib.order[7].second, "tagUnitConversionType");
  EXPECT_EQ(lib.order[18].second, "INORVCallBack");
  // Each listed name has to be found among the entries of its own kind; an interface listed as a
  // class, for instance, would not be found.
  for (const auto& [kind, name] : lib.order) {
    const bool found = kind == platform::TypeKind::Class       ? lib.findClass(name) != nullptr
                       : kind == platform::TypeKind::Interface ? lib.findInterface(name) != nullptr
                                                               : lib.findEnum(name) != nullptr;
    EXPECT_TRUE(found) << name;
  }
  const platform::ClassInfo* cls = info->classInfo();
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->name, "KeldExecutable");
  EXPECT_EQ(cls->interfaces.front(), "IKeldExecutable");

  // Includes the inherited members, so the count changes when a base interface does.
  const auto members = lib.allMembers("IKeldExecutable");
  ASSERT_EQ(members.size(), 12u);
  EXPECT_EQ(members.front()->name, "Initialize");
  EXPECT_EQ(members.back()->name, "ShutDown");
  // Both look-ups use lower-case names on purpose, as finding them must not depend on case.
  // StoreData is looked up on the base interface, and the null check keeps a failed first look-up
  // from being missed.
  const platform::MemberInfo* store =
      lib.findInterface("ikeldexecutable") != nullptr
          ? lib.findInterface("INORVBaseUnitOpObject")->findMember("storedata")
          : nullptr;
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->params.size(), 3u);
  EXPECT_EQ(store->params[0].type, platform::ParamType::UInt32);
  EXPECT_EQ(store->params[1].type, platform::ParamType::Unknown);
  EXPECT_EQ(store->params[2].type, platform::ParamType::String);
  // The stream name goes both ways, so a caller by name has to pass a reference that can be
  // written to.
  EXPECT_EQ(store->params[2].direction, platform::ParamDirection::InOut);
  EXPECT_EQ(lib.findEnum("tagVariableType")->valueOf("eNumericVectorVariable"), 3);
  EXPECT_EQ(lib.findEnum("tagUnitConversionType")->valueOf("eUnitNullUnit"), -1);

  // Comes before the look-up by identifier, which is then expected to return the module's one
  // library object and not a copy.
  keld1310Module();
  EXPECT_EQ(platform::findTypeLibrary(kTypeLibraryId), &keld1310TypeLibrary());

  // The Engine class describes itself from the same library, with its own class entry and IEngine
  // as the first interface.
  const Ref<platform::ProvideTypeInfo> engine =
      platform::makeRef<Engine, platform::ProvideTypeInfo>();
  ASSERT_TRUE(engine);
  ASSERT_NE(engine->classInfo(), nullptr);
  EXPECT_EQ(engine->classInfo()->interfaces.front(), "IEngine");
  EXPECT_TRUE(lib.findInterface("IEngine")->dual);
}

}  // namespace keld_executable_test
}  // namespace keld::engine::server
