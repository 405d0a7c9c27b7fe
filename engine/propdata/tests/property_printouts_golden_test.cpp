// Golden printouts of the property package: the input echo, component data,
// compositions and property tables of the fixture streams, read from decks
// in SI and in British units and printed in the row and in the card layout,
// on the first print unit (with page headings every 60 lines), on the second
// print unit and as bank copies.
//
// The files in tests/golden/ were checked by hand against the layouts once
// and are compared exactly. After an intended change of a printout, rewrite
// them with
//
//   KELD_UPDATE_GOLDEN=1 build/asan/engine/propdata/keld_engine_propdata_tests --gtest_filter='PropertyPrintoutGolden.*'
//
// and review the diff before committing it.

#include "engine/propdata/property_printouts.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/propdata/ppmsgw.h"
#include "engine/propdata/tests/printout_fixture.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/golden_file.h"

namespace keld::engine {
namespace property_printouts_golden_test {

namespace io = keld::platform;
using Lines = std::vector<std::string>;

constexpr int kFirstUnit = 61;
constexpr int kSecondUnit = 62;
constexpr int kBankUnit = 63;

// Compares the records with the golden file, or rewrites it on request.
void expectGolden(const std::string& name, const Lines& records) {
  platform::test::expectGolden(KELD_TEST_DIR, name, records);
}

struct GoldenCase {
  int system;
  int layout;
  const char* name;
};

// One run of the fixture through every printout, in the order of a run:
// the input echo as the checks print it, then the driver's results.
void printFixture(int system, int layout) {
  test::readPropertyLines(test::fixtureDeck(system), kFixedLineFormat);
  test::transferInput();
  ASSERT_TRUE(io::openUnitMemory(kFirstUnit, "printout"));
  ASSERT_TRUE(io::openUnitMemory(kSecondUnit, "scratch pad"));
  ASSERT_TRUE(io::openUnitMemory(kBankUnit, "bank"));
  IoControl control;
  control.fill(0);
  control(1) = kFirstUnit;
  control(2) = kSecondUnit;
  control(3) = 60;
  control(6) = 1;
  control(7) = system;

  for (int c = 1; c <= 2; ++c)
    PPWSRC(control, 0, kPrintEchoBoth, c, layout);
  PPWSET(control, 1);
  PPWSET(control, 2);
  PPWTAB(control, 0, kPrintEcho, 1, layout);
  PPWTAB(control, 0, kPrintEcho, 2, layout);

  test::applyDriverResults();
  PPWTAB(control, 0, kPrintResults, 1, layout);
  PPWTAB(control, 0, kPrintResults, 2, layout);
  PPWCMP(control, pplevd.KOUTCD(3, 1), 1, ppstrd.ICOMP1(1), ppstrd.ICOMPN(1),
         std::span<const int>(&ppstrd.KCMPOS(1, 1), kPpComponents), ppindt.CNAMEA, kPpComponents,
         std::span<const float>(&ppstrd.WFEED(1, 1), kPpComponents),
         std::span<const float>(&ppstrd.ZFEED(1, 1), kPpComponents), ppcmpd.MOLWT);
  for (int c = 1; c <= 2; ++c)
    PPWSRC(control, 3, kPrintResults, c, layout);

  for (int s = 1; s <= 2; ++s)
    PPWTAB(control, kBankUnit, kPrintBankCopy, s, layout);
  for (int c = 1; c <= 2; ++c)
    PPWSRC(control, kBankUnit, kPrintBankCopy, c, layout);
}

TEST(PropertyPrintoutGolden, MatchesTheCheckedPrintouts) {
  const GoldenCase kCases[] = {
      {1, kRowLayout, "si_row"},
      {1, kCardLayout, "si_card"},
      {2, kRowLayout, "british_row"},
      {2, kCardLayout, "british_card"},
  };
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    printFixture(c.system, c.layout);
    const std::string name = std::string("printouts_") + c.name;
    expectGolden(name + ".unit1", *io::memoryRecords(kFirstUnit));
    expectGolden(name + ".unit2", *io::memoryRecords(kSecondUnit));
    expectGolden(name + ".bank", *io::memoryRecords(kBankUnit));
    io::closeAllUnits();
  }
}

}  // namespace property_printouts_golden_test
}  // namespace keld::engine
