// The reference deck of tests/data, read by the deck reader and transferred,
// gives the working variables kept in tests/golden/inpset_reference.txt: one
// line per value ("BLOCK MEMBER value", array elements that are not zero),
// then the items and flags of the input blocks that the transfer changed, then
// the lines of the X-side user databank that the case stored its fin data in.
//
// After a deliberate change, refresh the file and review its diff:
//   KELD_UPDATE_GOLDEN=1 build/asan/engine/input/keld_engine_input_tests --gtest_filter='InputTransferGolden.*'
//   git diff engine/input/tests/golden

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "block_snapshot.h"
#include "engine/common/input_blocks.h"
#include "engine/control/deck_reader.h"
#include "engine/input/inpset.h"
#include "engine/input/xsusdb.h"
#include "keld_test_paths.h"
#include "test_support.h"

namespace keld::engine {
namespace inpset_golden_test {

namespace io = keld::platform;
using testing::EngineCase;

constexpr int kDeckUnit = 41;
constexpr int kEightyUnit = 42;
constexpr int kPrinterUnit = 43;

const std::string kGolden = std::string(KELD_TEST_DIR) + "/golden/inpset_reference.txt";

// Elements of an input block that differ from the copy taken before.
template <typename A>
void changes(std::vector<std::string>& out, const char* name, const A& before, const A& after) {
  for (int r = 1; r <= A::upper(1); ++r) {
    for (int i = 1; i <= 6; ++i) {
      if (before(i, r) == after(i, r)) continue;
      std::ostringstream s;
      s << name << "(" << i << "," << r << ") " << before(i, r) << " -> " << after(i, r);
      out.push_back(s.str());
    }
  }
}

// The input phase marks every value above 1E-20 as given (flag 6) before the
// checks and the transfer.
void markGivenValues(InputBlocks& b) {
  auto mark = [](auto& values, auto& flags) {
    for (std::size_t k = 0; k < values.size(); ++k)
      if (values.flat(k) > 1.0e-20f) flags.flat(k) = 6;
  };
  mark(b.DTOP, b.IDTOP);
  mark(b.DTGM, b.IDTGM);
  mark(b.DTPR, b.IDTPR);
  mark(b.DTDS, b.IDTDS);
  mark(b.DTPF, b.IDTPF);
}

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

class InputTransferGolden : public EngineCase {};

TEST_F(InputTransferGolden, ReferenceDeckGivesTheKnownWorkingVariables) {
  qdvice.MREADQ = kDeckUnit;
  qdvice.MVDUSQ = kEightyUnit;
  qdvice.MLNPRQ = kPrinterUnit;
  qdvice.MLNMXQ = 60;
  ASSERT_TRUE(io::openUnitMemory(kEightyUnit, "80-column"));
  ASSERT_TRUE(io::openUnitMemory(kPrinterUnit, "lineprinter"));
  ASSERT_TRUE(io::openUnit(kDeckUnit, std::string(KELD_TEST_DIR) + "/data/reference.KDI",
                           io::OpenStatus::Old));
  const int devices[] = {kPrinterUnit, kEightyUnit, 60, 0, 0, 0, 1};
  for (int k = 0; k < kDeviceListSize; ++k)
    deckReader.deviceList(k + 1) = devices[k];

  int jexec = 2;
  int jinput = 2;
  int status = 2;
  RDCASE(jexec, jinput, status);
  ASSERT_EQ(status, 2);
  ASSERT_EQ(deckReader.ICNTRL, 2) << "the case ends at its EXEC line";
  markGivenValues(inputBlocks);

  const InputBlocks before = inputBlocks;
  INPSET(deckReader.names, inputBlocks, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(messages(), std::vector<std::string>{});

  std::vector<std::string> actual = snapshotWorkingVariables();
  changes(actual, "DTGM", before.DTGM, inputBlocks.DTGM);
  changes(actual, "IDTGM", before.IDTGM, inputBlocks.IDTGM);
  changes(actual, "DTPR", before.DTPR, inputBlocks.DTPR);
  changes(actual, "IDTPR", before.IDTPR, inputBlocks.IDTPR);
  for (const std::string& l : readLines(xsideDatabankPath()))
    actual.push_back("XSUSER.DAT |" + l + "|");

  const char* update = std::getenv("KELD_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(kGolden);
    for (const std::string& l : actual)
      out << l << '\n';
    GTEST_SKIP() << "golden file written: " << kGolden;
  }
  const std::vector<std::string> expected = readLines(kGolden);
  ASSERT_FALSE(expected.empty()) << "no golden file " << kGolden;
  for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
    const std::string want = i < expected.size() ? expected[i] : "(nothing)";
    const std::string got = i < actual.size() ? actual[i] : "(nothing)";
    EXPECT_EQ(got, want) << "line " << i + 1;
  }
}

}  // namespace inpset_golden_test
}  // namespace keld::engine
