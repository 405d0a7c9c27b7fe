// The unit-set change of a case, the library's one operation: every case of
// the example deck and of the program's every-record fixture taken SI to
// British to metric to SI gives every value back within single-precision
// rounding, each block naming the set its values are in at every index; a
// failure part-way leaves the case as it was, to the byte; a case the change
// cannot convert is refused with nothing changed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/tests/case_image.h"
#include "deck_agreement.h"
#include "deck_cases.h"
#include "engine/control/tests/deck_test_support.h"

namespace keld::databank_tests {
namespace unit_set_round_trip_test {

using datamodel::DBDataSet;
using datamodel::testing::caseImage;
using datamodel::testing::CaseImage;
using datamodel::testing::exactDifferences;
using datamodel::testing::roundTripDifferences;
using datamodel::testing::unitSetNameFindings;

// The failure a test hook injects (no error of the library's).
struct InjectedFailure {};

struct Case {
  std::string name;
  std::vector<std::string> lines;
};

// Every case of the example deck and the program's every-record fixture.
std::vector<Case> everyCase() {
  std::vector<Case> out;
  for (const char* path : {"examples/aircooler.KDI", "app/inputfile/tests/data/every_record.KDI"}) {
    const auto cases = casesOf(engine::testing::fileLines(std::string(KELD_SOURCE_DIR) + "/" + path));
    for (std::size_t k = 0; k < cases.size(); ++k)
      out.push_back({std::string(path) + " case " + std::to_string(k + 1), cases[k]});
  }
  return out;
}

TEST(UnitSetRoundTrip, EveryCaseComesBackThroughEveryUnitSetNamingItsSets) {
  const std::vector<Case> cases = everyCase();
  ASSERT_EQ(cases.size(), 3u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ds = readByDataModel(c.lines);
    const CaseImage original = caseImage(*ds);
    std::size_t british = 0;
    for (std::int16_t set : {2, 3, 1}) {
      SCOPED_TRACE("unit set " + std::to_string(set));
      ds->ChangeUnitSet(set);
      const std::vector<std::string> names = unitSetNameFindings(*ds, set);
      EXPECT_TRUE(names.empty()) << names.size() << " not named:" << joined(names);
      if (set == 2) british = roundTripDifferences(original, caseImage(*ds)).size();
    }
    EXPECT_GT(british, 20u) << "the British case differs from the SI one";
    const std::vector<std::string> d = roundTripDifferences(original, caseImage(*ds));
    EXPECT_TRUE(d.empty()) << d.size() << " differences:" << joined(d);
  }
}

// A failure after any block the change has converted (a test hook that
// throws) puts back every value, unit-set entry and flag: the case and the
// file it writes are those before, to the byte, and a change made then is
// that of a case that never failed.
TEST(UnitSetRoundTrip, AFailurePartWayLeavesTheCaseAsItWas) {
  for (const Case& c : everyCase()) {
    SCOPED_TRACE(c.name);
    // The same case changed once, after the same write and look.
    auto changed = readByDataModel(c.lines);
    writtenFile(*changed);
    caseImage(*changed);
    std::vector<std::int16_t> blocks;
    changed->onUnitSetBlockChanged = [&](DBDataSet&, std::int16_t block) {
      blocks.push_back(block);
    };
    changed->ChangeUnitSet(2);
    ASSERT_GE(blocks.size(), 5u);
    auto ds = readByDataModel(c.lines);
    const std::string file = writtenFile(*ds);
    const CaseImage before = caseImage(*ds);
    for (std::size_t n = 0; n < blocks.size(); ++n) {
      SCOPED_TRACE("failing after block " + std::to_string(blocks[n]) + ", call " +
                   std::to_string(n + 1) + " of " + std::to_string(blocks.size()));
      std::size_t calls = 0;
      ds->onUnitSetBlockChanged = [&](DBDataSet&, std::int16_t) {
        if (calls++ == n) throw InjectedFailure{};
      };
      EXPECT_THROW(ds->ChangeUnitSet(2), InjectedFailure);
      const std::vector<std::string> d = exactDifferences(before, caseImage(*ds));
      EXPECT_TRUE(d.empty()) << d.size() << " differences:" << joined(d);
      EXPECT_EQ(writtenFile(*ds), file);
    }
    ds->onUnitSetBlockChanged = nullptr;
    ds->ChangeUnitSet(2);
    const std::vector<std::string> d = exactDifferences(caseImage(*changed), caseImage(*ds));
    EXPECT_TRUE(d.empty()) << d.size() << " differences:" << joined(d);
  }
}

// A case the change cannot convert is refused before anything changes: more
// stream data sets than the unit-set table books (with the reason a host
// shows), a stream with more pressure levels than its tables hold.
TEST(UnitSetRoundTrip, ACaseTheChangeCannotConvertIsRefusedWithNothingChanged) {
  const Case example = everyCase()[0];
  struct Refused {
    const char* name;
    std::vector<std::int16_t> levels;  // per stream
    const char* reason;                // empty: any
  };
  const Refused refused[] = {
      {"75 stream data sets", {10, 10, 10, 10, 10, 10, 10, 5},
       "The unit set cannot be changed: the case has 75 pressure levels over its streams, and at "
       "most 70 can be converted."},
      {"a stream of 40 pressure levels", {40, 1}, ""},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    auto ds = readByDataModel(example.lines);
    ds->NumberOfStreams(static_cast<std::int16_t>(r.levels.size()));
    for (std::size_t s = 0; s < r.levels.size(); ++s)
      ds->NumberOfPressureLevels(static_cast<std::int16_t>(s), r.levels[s]);
    const CaseImage before = caseImage(*ds);
    try {
      ds->ChangeUnitSet(2);
      ADD_FAILURE() << "the change was made";
    } catch (const datamodel::DatabaseError& e) {
      if (*r.reason) {
        EXPECT_EQ(std::string(e.what()), r.reason);
      }
    }
    const std::vector<std::string> d = exactDifferences(before, caseImage(*ds));
    EXPECT_TRUE(d.empty()) << d.size() << " differences:" << joined(d);
  }
}

// A value the new set cannot hold in single precision (an X-side fouling
// resistance of 1E38 m2 K/W is 5.7E38 in British units) fails the change
// part-way, after the options, the geometry and the tube side were
// converted: the conversion error is raised and the case is as it was.
TEST(UnitSetRoundTrip, AValueTheNewSetCannotHoldFailsTheChangeWithNothingChanged) {
  auto ds = readByDataModel(everyCase()[0].lines);
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  v.sStrVal("1E38");
  v.fFloatVal(1E38f);
  ds->sb_PutInputValue(240, 2, 1, 0, v, type, datamodel::idsUser, false, false, false);
  const CaseImage before = caseImage(*ds);
  try {
    ds->ChangeUnitSet(2);
    ADD_FAILURE() << "the change was made";
  } catch (const datamodel::DatabaseError& e) {
    EXPECT_EQ(e.kind(), datamodel::ErrorKind::Conversion) << e.what();
  }
  const std::vector<std::string> d = exactDifferences(before, caseImage(*ds));
  EXPECT_TRUE(d.empty()) << d.size() << " differences:" << joined(d);
}

// A case of twenty components: each one's 401 line names the new set at
// every stream index, the twentieth as the first.
TEST(UnitSetRoundTrip, EveryComponentOfTwentyNamesTheNewSet) {
  auto ds = readByDataModel(everyCase()[1].lines);
  ASSERT_GE(ds->NumberOfDefinedComponents, 1);
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  for (std::int16_t c = ds->NumberOfDefinedComponents + 1; c <= 20; ++c) {
    v.sStrVal("S");
    v.iIntVal(0);
    for (std::int16_t s = 0; s < ds->NumberOfStreams(); ++s)
      ds->sb_PutInputValue(401, 8, s, c, v, type, datamodel::idsUser, false, false, false);
  }
  ds->NumberOfDefinedComponents = 20;
  ds->ChangeUnitSet(3);
  const std::vector<std::string> names = unitSetNameFindings(*ds, 3);
  EXPECT_TRUE(names.empty()) << names.size() << " not named:" << joined(names);
}

}  // namespace unit_set_round_trip_test
}  // namespace keld::databank_tests
