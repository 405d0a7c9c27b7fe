// Bad input of the stream property tables, one table: each case gives what
// a damaged deck or a wrong caller could give, and checks the refusal and
// that no cell of any table moved.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/inputaccess/dataset/tests/program_banks.h"
#include "app/streaminput/phase_components.h"
#include "app/streaminput/readpp.h"
#include "app/streaminput/stream_property_grid.h"
#include "app/util/tests/app_test_support.h"
#include "datamodel/model/error.h"
#include "app/streaminput/tests/stream_tables_fixture.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace bad_input_test {

// Gives each test the stream property tables at full size with all cells empty, so that a stray
// write stands out against 1e30.
class StreamTablesBadInput : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    testing::loadStreamPropertyBanks(folder_.path(), bank_);
    // The grid functions write through this global and the deck readers through tables_. Both must
    // reach the bank's data, or a write by the grid would not show in cells().
    gxtMixtureSprdSht.data = bank_.gfMixtureSprdShtData();
    tables_ = propertyLineTablesOf(bank_);
    // The last slot is inclusive, so slots 0 to 10 * itemCount give ten levels and one spare cell,
    // the place where an eleventh level would begin.
    size(tables_.mixture, static_cast<std::int16_t>(10 * tables_.mixture.itemCount));
    size(tables_.phaseComponent, phaseComponentLastSlot(tables_.phaseComponent));
    size(tables_.phaseComposition,
         static_cast<std::int16_t>(10 * tables_.phaseComposition.itemCount));
  }
  static void size(const PropertyLineFamily& f, std::int16_t last) {
    // Both bounds are inclusive: 15 makes sixteen streams, and the loops below run up to and
    // including the bounds.
    f.data->ReDimension(15, last);
    for (std::int16_t c = 0; c <= 15; ++c)
      for (std::int16_t s = 0; s <= last; ++s) f.data->Item(c, s, 1e30f);
  }
  // Every cell of the three tables.
  std::vector<float> cells() const {
    // Taken in a fixed order of table, stream and slot, so two snapshots can be compared directly.
    std::vector<float> all;
    for (const PropertyLineFamily* f :
         {&tables_.mixture, &tables_.phaseComponent, &tables_.phaseComposition})
      for (std::int16_t c = 0; c <= 15; ++c)
        for (std::int16_t s = 0;; ++s) {
          // The row length is not asked for: reading goes on until Item throws past the last slot,
          // which is what ends the loop.
          try {
            all.push_back(f->data->Item(c, s));
          } catch (const datamodel::DatabaseError&) {
            break;
          }
        }
    return all;
  }
  testing::TestFolder folder_;
  datamodel::DBDataSet bank_;
  PropertyLineTables tables_;
};

TEST_F(StreamTablesBadInput, EachIsRefusedAndNothingMoves) {
  // The action returns what was said as text, so that results of different types can share one
  // comparison.
  struct Case {
    const char* what;
    std::function<std::string(const PropertyLineTables&)> act;  // the refusal said
    const char* said;
  };
  auto result = [](PropertyLineResult r) {
    return r == PropertyLineResult::Refused ? std::string("refused") : std::string("taken");
  };
  // The cases share the program's globals and run in order, so a case that depends on the current
  // stream or level sets it itself.
  const std::vector<Case> cases = {
      {"a deck's twelfth pressure level of a stream",
       [&](const PropertyLineTables& t) {
         giPressureLevel = 12;
         std::int16_t position = 0;
         return result(sb_Read311Data(t, 322, "322       100.0     200.0", 0, position));
       },
       "refused"},
      {"its eleventh level, which the table's spare cell would take",
       [&](const PropertyLineTables& t) {
         // Slot 10 * itemCount exists here, so the table would accept the write without an error;
         // the refusal has to come from a check of the level.
         giPressureLevel = 11;
         std::int16_t position = 0;
         return result(sb_Read311Data(t, 311, "311       20.0", 0, position));
       },
       "refused"},
      {"a phase component line of the twelfth level",
       [&](const PropertyLineTables& t) {
         giPressureLevel = 12;
         std::int16_t counter = 0;
         return result(sb_Read350Data(t, 350, "350       1         18.0", 0, counter));
       },
       "refused"},
      {"a composition line of points 25 to 30",
       [&](const PropertyLineTables& t) {
         // The level is a valid one, which leaves the line itself as the reason for the refusal.
         giPressureLevel = 1;
         std::int16_t position = 0;
         return result(sb_Read350Data(t, 351, "351D      0.5       0.5", 0, position));
       },
       "refused"},
      {"more points than the grid's 24 columns",
       [&](const PropertyLineTables&) {
         // Thirty filled points against 24 columns: the answer counts from 1, so the first point
         // without a column is 25.
         return std::to_string(fn_iFirstUnusablePoint(std::vector<std::string>(30, "300")));
       },
       "25"},
      {"a phase count of 25 typed",
       [&](const PropertyLineTables&) {
         return fn_iPhaseComponentCount("25") ? std::string("taken") : std::string("refused");
       },
       "refused"},
      {"a phase count of 25 at OK",
       [&](const PropertyLineTables& t) {
         // Stream and level are valid, so the count is what gets refused.
         giCurrentStream = 0, giCurrentPressureLevel = 1;
         PhaseComponentsData d;
         d.count = 25, d.countText = "25";
         return sb_StorePhaseData(t, d).value_or("stored");
       },
       "The input file holds at most 9 phase components per stream and pressure level."},
      {"stream index 16 from the main stream window",
       [&](const PropertyLineTables&) {
         // Index 16 is the first one past 0 to 15, and the message counts from 1, hence 17.
         giCurrentStream = 16, giCurrentPressureLevel = 1;
         return fn_sCurrentStreamRefused().value_or("taken");
       },
       "Stream 17 is beyond the 16 streams the case can hold."},
      {"the table of stream index 16 stored",
       [&](const PropertyLineTables&) {
         giCurrentStream = 16, giCurrentPressureLevel = 1;
         PropertyTableInput in;
         // All cells hold a good number, so a missing stream check would show as "stored" or as
         // moved cells.
         in.cell = [](int, int) { return std::string("1"); };
         return sb_StoreTheStreamSSValues(in).value_or("stored");
       },
       "Stream 17 is beyond the 16 streams the case can hold."},
      {"the phase components of stream index 16 stored",
       [&](const PropertyLineTables& t) {
         // The count of 1 is acceptable, so that the message must be about the stream.
         giCurrentStream = 16, giCurrentPressureLevel = 1;
         PhaseComponentsData d;
         d.count = 1, d.countText = "1";
         return sb_StorePhaseData(t, d).value_or("stored");
       },
       "Stream 17, pressure level 1 lies outside the case's tables."},
      {"an eleventh level made current",
       [&](const PropertyLineTables&) {
         // The stream is valid because it is tested first; otherwise its message would hide the
         // one about the level.
         giCurrentStream = 0, giCurrentPressureLevel = 11;
         return fn_sCurrentStreamRefused().value_or("taken");
       },
       "Pressure level 11 is beyond the 10 levels a stream can hold."},
      {"a table cell of 1E40 stored",
       [&](const PropertyLineTables&) {
         giCurrentStream = 0, giCurrentPressureLevel = 1;
         PropertyTableInput in;
         // A liquid reads rows 1 to 6, which includes the bad cell in row 2.
         in.phase = 0;
         // Column 2 is point 0, reported as Point 1, and row 2 is the liquid density. 1E40 is a
         // proper number but too large for a float, so it is refused in the first pass, before the
         // table is cleared.
         in.cell = [](int c, int r) { return c == 2 && r == 2 ? std::string("1E40") : std::string(); };
         return sb_StoreTheStreamSSValues(in).value_or("stored");
       },
       "Liquid Density, Point 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, so a cell moved by one case is not blamed on the next.
    const std::vector<float> before = cells();
    // Must run before the cells are compared, as this call carries out the case.
    EXPECT_EQ(c.act(tables_), c.said);
    EXPECT_TRUE(cells() == before) << "a cell moved";
  }
}

}  // namespace bad_input_test
}  // namespace keld::app
