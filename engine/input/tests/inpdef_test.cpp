/*
 * Checks how unset input fields get their defaults. INPDEF fills them with built-in values, APPDEF
 * then lays the values of a numbered application over those defaults, and both derive some tube
 * and fin sizes from the outside diameter. A field is a value with a parallel flag for its origin:
 * 0 not given, 1 built-in, 2 application, 6 given, 5 without meaning. The steps change the shared
 * inputBlocks in place, so the fixture clears them before a test starts. Where both steps run,
 * INPDEF comes first, and the flags it leaves decide what APPDEF may replace.
 */
#include "engine/input/inpdef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/common/commons.h"
#include "engine/common/input_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/deck_rows.h"
#include "engine/input/row_numbers.h"

namespace keld::engine {
namespace inpdef_test {

// Stands for "no value" in the table below and is found with std::isnan, since a NaN compares
// unequal even to itself. Zero could not do this job, because several real defaults are 0.
constexpr float N = kNoDefault;

// The rows the defaults and checks use are the rows the deck reader fills.
TEST(InputRows, AreTheRowsOfTheirRecordLines) {
  // sub picks a repeated line of one record: record 203 with sub 3 lies three rows after its first
  // line, hence the entries with + 3.
  struct RowCase {
    int row;
    int block;
    int record;
    int sub;
  };
  const RowCase rows[] = {
      {kOpt010, kBlockOptions, 10, 0},        {kOpt011, kBlockOptions, 11, 0},
      {kOpt012, kBlockOptions, 12, 0},        {kOpt013, kBlockOptions, 13, 0},
      {kOpt014, kBlockOptions, 14, 0},        {kOpt015, kBlockOptions, 15, 0},
      {kOpt020, kBlockOptions, 20, 0},        {kOpt021, kBlockOptions, 21, 0},
      {kGeo102, kBlockGeometry, 102, 0},      {kGeo103, kBlockGeometry, 103, 0},
      {kGeo104, kBlockGeometry, 104, 0},      {kGeo105, kBlockGeometry, 105, 0},
      {kGeo106, kBlockGeometry, 106, 0},      {kGeo108, kBlockGeometry, 108, 0},
      {kGeo109, kBlockGeometry, 109, 0},      {kGeo110, kBlockGeometry, 110, 0},
      {kGeo111, kBlockGeometry, 111, 0},      {kGeo113, kBlockGeometry, 113, 0},
      {kGeo114, kBlockGeometry, 114, 0},      {kGeo116, kBlockGeometry, 116, 0},
      {kGeo118, kBlockGeometry, 118, 0},      {kGeo120, kBlockGeometry, 120, 0},
      {kGeo141, kBlockGeometry, 141, 0},      {kGeo161, kBlockGeometry, 161, 0},
      {kGeo162, kBlockGeometry, 162, 0},      {kGeo170, kBlockGeometry, 170, 0},
      {kTube202, kBlockTubeside, 202, 0},     {kTube203, kBlockTubeside, 203, 0},
      {kTube203 + 3, kBlockTubeside, 203, 3}, {kTube204, kBlockTubeside, 204, 0},
      {kTube240, kBlockTubeside, 240, 0},     {kXside202, kBlockXside, 202, 0},
      {kXside203, kBlockXside, 203, 0},       {kXside203 + 3, kBlockXside, 203, 3},
      {kXside204, kBlockXside, 204, 0},       {kXside250, kBlockXside, 250, 0},
      {kXside251, kBlockXside, 251, 0},       {kXside256, kBlockXside, 256, 0},
      {kXside257, kBlockXside, 257, 0},       {kXside261, kBlockXside, 261, 0},
      {kXside262, kBlockXside, 262, 0},       {kXside270, kBlockXside, 270, 0},
      {kDist602, kBlockDistribution, 602, 0}, {kDist603, kBlockDistribution, 603, 0},
      {kDist604, kBlockDistribution, 604, 0},
  };
  for (const RowCase& r : rows) {
    SCOPED_TRACE(r.record);
    // Records 202, 203 and 204 occur in both the tubeside and the X-side block, so the lookup
    // needs the block as well as the record number.
    EXPECT_EQ(findRow(r.block, r.record, r.sub), r.row);
  }
}

// One record of the default table: the built-in values and the values of
// application 1 (N: none; for application 1 the built-in value then stays,
// with its flag 1). inSet: the record is part of the application's set.
struct DefaultCase {
  int block;
  int record;
  // Index 0 holds item 1 of the record, index 5 holds item 6.
  std::array<float, 6> builtIn;
  std::array<float, 6> application;
  // Must be false where application is written as {}: that fills the array with zeros, not with N,
  // and the zeros would otherwise be expected as values of the set.
  bool inSet;
};
// An item with N in both columns is not compared in the loop. A 0 is a value like another: for
// application 1, item 102.3 changes from 2 to 0 and gets flag 2.
const DefaultCase kDefaults[] = {
    {kBlockOptions, 10, {1, 2, 2, 84, 0, N}, {}, false},
    {kBlockOptions, 11, {1, 1, 1, 1, 2, 2}, {}, false},
    {kBlockOptions, 12, {1, N, N, N, N, N}, {}, false},
    {kBlockOptions, 13, {2, 2, 2, 2, 2, 2}, {}, false},
    {kBlockOptions, 14, {2, 2, 2, 2, 2, 2}, {}, false},
    {kBlockOptions, 15, {2, 2, 2, 2, 2, 2}, {}, false},
    {kBlockOptions, 20, {0, 12, 2, 2, N, N}, {}, false},
    {kBlockOptions, 21, {300, 20, 0.2f, 4, 100, N}, {}, false},
    {kBlockGeometry, 102, {1, 1, 2, 1, N, N}, {1, 1, 0, 2, N, N}, true},
    {kBlockGeometry, 103, {1, 0.3f, 0.15f, 0, 1, N}, {1, 0.2f, 0.1f, N, 1, N}, true},
    {kBlockGeometry, 104, {1, 1, N, N, N, N}, {1, 1, N, N, N, N}, true},
    {kBlockGeometry, 105, {N, N, 2, 0, 0, 1}, {N, N, 2, 0, 0, 1}, true},
    {kBlockGeometry, 106, {N, N, N, N, N, N}, {N, N, N, N, N, N}, true},
    // 109.4, 110.1, 110.3 and 111.3 are derived from the outside diameter below.
    {kBlockGeometry, 109, {N, 6, 6, N, 30, N}, {N, 1, 1, N, 30, N}, true},
    {kBlockGeometry, 110, {N, 0.0254f, N, 1, N, N}, {N, 0.0603f, N, 1, N, N}, true},
    {kBlockGeometry, 111, {2, 433, N, 0.00028f, N, N}, {2, 197, N, 0.0015f, N, N}, true},
    {kBlockGeometry, 141, {2, N, N, 6, N, N}, {2, N, N, 6, N, N}, true},
    {kBlockTubeside, 202, {1, N, N, N, 1, N}, {1, N, N, N, N, N}, true},
    {kBlockTubeside, 204, {N, N, 100000, N, N, N}, {N, N, 100000, N, N, N}, true},
    {kBlockTubeside, 240, {1, N, N, N, 2, 2}, {1, N, N, N, 2, 2}, true},
    {kBlockXside, 202, {2, N, 1, N, 1, N}, {2, N, 1, N, 1, N}, true},
    {kBlockXside, 250, {3, N, N, N, N, N}, {3, N, N, N, N, N}, true},
    {kBlockXside, 251, {N, 0, 1, 0, 273.15f, 0}, {N, 0, 1, 0, 273.15f, N}, true},
    {kBlockDistribution, 602, {1, 1, N, N, N, N}, {}, false},
};

// Selects the array from the block and returns a reference into it. Item and row both count from
// 1, with the item first.
float& valueOf(InputBlocks& b, int block, int row, int item) {
  switch (blockArray(block)) {
  case InputArray::DTOP: return b.DTOP(item, row);
  case InputArray::DTGM: return b.DTGM(item, row);
  case InputArray::DTPR: return b.DTPR(item, row);
  case InputArray::DTDS: return b.DTDS(item, row);
  case InputArray::DTPF: break;
  }
  return b.DTPF(item, row);
}
// Takes the same item and row as valueOf() but picks the parallel flag array, so the two calls
// describe one field.
int& flagOf(InputBlocks& b, int block, int row, int item) {
  switch (blockArray(block)) {
  case InputArray::DTOP: return b.IDTOP(item, row);
  case InputArray::DTGM: return b.IDTGM(item, row);
  case InputArray::DTPR: return b.IDTPR(item, row);
  case InputArray::DTDS: return b.IDTDS(item, row);
  case InputArray::DTPF: break;
  }
  return b.IDTPF(item, row);
}

class Defaults : public ::testing::Test {
 protected:
  // Also called from inside a test to start a further pass on cleared blocks.
  void SetUp() override {
    resetCommons();
    resetInputBlocks();
    int jexec = 0;
    CLRINP(jexec);
  }
  // A reference to the global blocks, so a test that needs the earlier state has to take a copy.
  InputBlocks& b = inputBlocks;
};

// Every field of the table for application 0 (built-in only) and 1, then the
// fin tube values derived from the outside diameter.
TEST_F(Defaults, FillTheTableForApplicationsZeroAndOne) {
  for (int application : {0, 1}) {
    SCOPED_TRACE(application);
    // Without this, application 1 would start from fields that the pass for application 0 has
    // already filled and flagged.
    SetUp();
    INPDEF(b);
    APPDEF(application, b);
    for (const DefaultCase& c : kDefaults) {
      const int row = findRow(c.block, c.record, 0);
      for (int item = 1; item <= 6; ++item) {
        SCOPED_TRACE(testing::Message() << c.record << "." << item);
        const float builtIn = c.builtIn[static_cast<std::size_t>(item - 1)];
        const float app = c.application[static_cast<std::size_t>(item - 1)];
        // For application 1, item 103.2 is expected as 0.2 with flag 2, while 103.4 has N in the
        // set and so falls through to the built-in 0 with flag 1.
        const bool fromApp = application == 1 && c.inSet && !std::isnan(app);
        if (fromApp) {
          EXPECT_FLOAT_EQ(valueOf(b, c.block, row, item), app);
          EXPECT_EQ(flagOf(b, c.block, row, item), 2);
        } else if (!std::isnan(builtIn)) {
          EXPECT_FLOAT_EQ(valueOf(b, c.block, row, item), builtIn);
          EXPECT_EQ(flagOf(b, c.block, row, item), 1);
        }
      }
    }
    // Derived from the outside diameter: 2.3 / 2.5 pitch ratio, 3.3 / 7.8 mm
    // wall allowance, root = OD, 2.25 / 2.0 tip ratio.
    const float od = application == 1 ? 0.0603f : 0.0254f;
    // A derived value carries the flag of the step that derived it last.
    const int flag = application == 1 ? 2 : 1;
    // In numbers, application 0 gives a pitch of 2.3 * 0.0254 = 0.05842, an inside diameter of
    // 0.0221 and a fin tip of 0.05715; application 1 gives 0.15075, 0.0525 and 0.1206.
    EXPECT_FLOAT_EQ(b.DTGM(4, kGeo109), (application == 1 ? 2.5f : 2.3f) * od);
    EXPECT_FLOAT_EQ(b.DTGM(1, kGeo110), od - (application == 1 ? 0.0078f : 0.0033f));
    EXPECT_FLOAT_EQ(b.DTGM(3, kGeo110), od);
    EXPECT_FLOAT_EQ(b.DTGM(3, kGeo111), (application == 1 ? 2.0f : 2.25f) * od);
    const std::pair<int, int> derived[] = {{4, kGeo109}, {1, kGeo110}, {3, kGeo110}, {3, kGeo111}};
    for (const auto& [item, row] : derived)
      EXPECT_EQ(b.IDTGM(item, row), flag);
    // A field without any default stays unset and not given.
    EXPECT_EQ(b.DTGM(1, kGeo109), kUnset);
    EXPECT_EQ(b.IDTGM(1, kGeo109), 0);
    // Items that have no meaning keep their flag 5.
    EXPECT_EQ(b.IDTGM(6, kGeo103), 5);
  }
}

TEST_F(Defaults, GivenValuesStayAndDeriveTheRest) {
  // A given outside diameter and a given zero pitch angle; the given zero is
  // a value, not the unset marker.
  b.DTGM(2, kGeo110) = 0.0381f;
  b.IDTGM(2, kGeo110) = 6;
  // The flag stays 0 here, so what keeps INPDEF from writing its 30 is the value itself, which
  // differs from kUnset.
  b.DTGM(5, kGeo109) = 0.0f;
  b.DTGM(2, kGeo109) = 12.0f;
  b.IDTGM(2, kGeo109) = 6;
  INPDEF(b);
  EXPECT_FLOAT_EQ(b.DTGM(2, kGeo110), 0.0381f);
  EXPECT_EQ(b.IDTGM(2, kGeo110), 6);
  EXPECT_EQ(b.DTGM(5, kGeo109), 0.0f);
  EXPECT_EQ(b.IDTGM(5, kGeo109), 0);
  // The derivation uses the given diameter instead of the built-in 0.0254: 2.3 * 0.0381 = 0.08763.
  EXPECT_FLOAT_EQ(b.DTGM(4, kGeo109), 2.3f * 0.0381f);
  EXPECT_FLOAT_EQ(b.DTGM(1, kGeo110), 0.0381f - 0.0033f);
  EXPECT_FLOAT_EQ(b.DTGM(3, kGeo111), 2.25f * 0.0381f);

  // Application 1 replaces built-in defaults but no given value; its derived
  // values follow the given diameter.
  APPDEF(1, b);
  EXPECT_FLOAT_EQ(b.DTGM(2, kGeo110), 0.0381f);
  EXPECT_FLOAT_EQ(b.DTGM(2, kGeo109), 12.0f) << "a given effective length stays";
  EXPECT_EQ(b.IDTGM(2, kGeo109), 6);
  EXPECT_FLOAT_EQ(b.DTGM(3, kGeo109), 1.0f) << "the defaulted total length takes the set's value";
  EXPECT_EQ(b.IDTGM(3, kGeo109), 2);
  EXPECT_FLOAT_EQ(b.DTGM(4, kGeo109), 2.5f * 0.0381f);
  EXPECT_FLOAT_EQ(b.DTGM(1, kGeo110), 0.0381f - 0.0078f);
  EXPECT_FLOAT_EQ(b.DTGM(3, kGeo110), 0.0381f);
  EXPECT_FLOAT_EQ(b.DTGM(3, kGeo111), 2.0f * 0.0381f);
}

TEST_F(Defaults, DerivedValuesFollowOnlyTheirOwnDefaults) {
  // A given pitch and fin tip are not derived again, by either step.
  b.DTGM(4, kGeo109) = 0.07f;
  // Flag 6 has to go with the value, because APPDEF tells a given field from a replaceable default
  // by it.
  b.IDTGM(4, kGeo109) = 6;
  b.DTGM(3, kGeo111) = 0.05f;
  b.IDTGM(3, kGeo111) = 6;
  INPDEF(b);
  APPDEF(1, b);
  EXPECT_FLOAT_EQ(b.DTGM(4, kGeo109), 0.07f);
  EXPECT_FLOAT_EQ(b.DTGM(3, kGeo111), 0.05f);
  // The inside diameter was not given, so it still follows the diameter of the set: 0.0603 -
  // 0.0078 = 0.0525.
  EXPECT_FLOAT_EQ(b.DTGM(1, kGeo110), 0.0603f - 0.0078f);
}

TEST_F(Defaults, OtherApplicationsHaveNoSet) {
  INPDEF(b);
  // A full copy made after INPDEF; b itself refers to the blocks that APPDEF may change.
  const InputBlocks before = b;
  for (int application : {-1, 0, 2, 7}) {
    APPDEF(application, b);
    // memcmp compares the bytes of the whole array, so a change in a field outside the default
    // table would show too.
    EXPECT_EQ(std::memcmp(b.DTGM.data(), before.DTGM.data(), sizeof(float) * b.DTGM.size()), 0);
    EXPECT_EQ(std::memcmp(b.IDTGM.data(), before.IDTGM.data(), sizeof(int) * b.IDTGM.size()), 0);
    EXPECT_EQ(std::memcmp(b.DTPR.data(), before.DTPR.data(), sizeof(float) * b.DTPR.size()), 0);
  }
}

TEST_F(Defaults, ApplicationSetWithoutBuiltInStep) {
  // APPSET on its own fills the unset fields of its rows too.
  APPSET(b, applicationGeometrySet(), applicationProcessSet());
  EXPECT_FLOAT_EQ(b.DTGM(2, kGeo110), 0.0603f);
  EXPECT_EQ(b.IDTGM(2, kGeo110), 2);
  EXPECT_FLOAT_EQ(b.DTGM(1, kGeo110), 0.0603f - 0.0078f);
  // INPDEF would have put its built-in 0 here; since it has not run, the marker remains.
  EXPECT_EQ(b.DTGM(4, kGeo103), kUnset) << "no value in the set: the field stays unset";
  EXPECT_EQ(b.DTOP(1, kOpt010), kUnset) << "the options are not part of the set";
}

}  // namespace inpdef_test
}  // namespace keld::engine
