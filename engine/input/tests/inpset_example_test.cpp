// The example case (tests/data/aircooler_si.KDI, the case of examples/ with
// its tube lengths in mm), read and checked as the input phase does (deck reader,
// given values marked, range check and conversion, defaults, input checks), then
// transferred: the transfer finds the case complete, in internal units.

#include <gtest/gtest.h>

#include "engine/common/calc_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/input_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/deck_reader.h"
#include "engine/control/input_range.h"
#include "engine/input/inpchk.h"
#include "engine/input/inpdef.h"
#include "engine/input/inpset.h"
#include "keld_test_paths.h"
#include "test_support.h"

namespace keld::engine {
namespace {

namespace io = keld::platform;

class ExampleCase : public testing::EngineCase {};

TEST_F(ExampleCase, ChecksAndTransferGiveInternalUnits) {
  constexpr int kDeckUnit = 41;
  constexpr int kEightyUnit = 42;
  constexpr int kPrinterUnit = 43;
  qdvice.MREADQ = kDeckUnit;
  qdvice.MVDUSQ = kEightyUnit;
  qdvice.MLNPRQ = kPrinterUnit;
  qdvice.MLNMXQ = 60;
  ASSERT_TRUE(io::openUnitMemory(kEightyUnit, "80-column"));
  ASSERT_TRUE(io::openUnitMemory(kPrinterUnit, "lineprinter"));
  ASSERT_TRUE(io::openUnit(kDeckUnit, std::string(KELD_TEST_DIR) + "/data/aircooler_si.KDI",
                           io::OpenStatus::Old));
  const int devices[] = {kPrinterUnit, kEightyUnit, 60, 0, 0, 0, 1};
  for (int k = 0; k < kDeviceListSize; ++k)
    deckReader.deviceList(k + 1) = devices[k];
  engineSeams().PPRDIN = [](std::span<int, 7>, int mode, int&, std::span<float, 12>,
                            std::string_view, std::span<int, 3> counters) {
    if (mode == 0) counters[0] = counters[1] = counters[2] = 0;
  };

  int jexec = 2;
  int jinput = 2;
  int status = 2;
  RDCASE(jexec, jinput, status);
  ASSERT_EQ(status, 2);
  InputBlocks& b = inputBlocks;
  auto mark = [](auto& values, auto& flags) {
    for (std::size_t k = 0; k < values.size(); ++k)
      if (values.flat(k) > 1.0e-20f) flags.flat(k) = 6;
  };
  mark(b.DTOP, b.IDTOP);
  mark(b.DTGM, b.IDTGM);
  mark(b.DTPR, b.IDTPR);
  mark(b.DTDS, b.IDTDS);
  INRNGE(b, 0, status);
  ASSERT_EQ(status, 2);
  INPDEF(b);
  APPDEF(static_cast<int>(b.DTOP(1, 7) + 0.00001f), b);
  INPCHK(b, deckReader.names, status);
  ASSERT_EQ(status, 2) << ::testing::PrintToString(messages());
  INPSET(deckReader.names, b, status);
  ASSERT_EQ(status, 2);

  // Values of the deck in SI units (mm, deg C, bar), in internal units.
  EXPECT_EQ(qcntrl.JOPTNQ, 9);
  EXPECT_EQ(qgbund.NTSPSQ, 4);
  EXPECT_EQ(qgbund.NTURWQ, 4);
  EXPECT_EQ(qgbund.NTUBNQ, 204);
  EXPECT_EQ(qgunit.NBNBYQ, 2);
  EXPECT_EQ(qgunit.NFABYQ, 2);
  EXPECT_EQ(qgunit.JTPFAQ, 1) << "forced draught";
  EXPECT_FLOAT_EQ(qgtube.DITUEQ(1), 0.0254f);
  EXPECT_FLOAT_EQ(qgtube.DITUIQ(1), 0.02118f);
  EXPECT_FLOAT_EQ(qgtube.DDTUWQ(1), 0.00211f);
  EXPECT_FLOAT_EQ(qgtube.DIFNTQ(1), 0.05715f);
  EXPECT_FLOAT_EQ(qgtube.ZDFNTQ(1), 0.0004f);
  EXPECT_FLOAT_EQ(qgtube.YDTUPQ, 0.0635f);
  EXPECT_FLOAT_EQ(qgtube.ZDTUEQ, 9.0f);
  EXPECT_FLOAT_EQ(utsinl.TTTSIU, 393.15f);
  EXPECT_FLOAT_EQ(utsout.TTTSOU, 333.15f);
  EXPECT_FLOAT_EQ(utsinl.PSTSIU, 8.0e5f);
  EXPECT_FLOAT_EQ(utsout.PSTSOU, 7.3e5f);
  // kg/h into kg/s, the flow of one bundle (the factor of the unit table).
  EXPECT_NEAR(utsinl.GFTSIU, 68000.0f / 3600.0f / 2.0f, 1.0e-4f);
  EXPECT_NEAR(upunit.GFARUU, 800000.0f / 3600.0f, 1.0e-3f);
  EXPECT_EQ(qcntrl.JPHARQ, 1) << "dry air";
  EXPECT_FLOAT_EQ(uarinl.TTARIU, 308.15f);
  EXPECT_NEAR(uarinl.PSARIU, 101326.2f, 0.1f);
  EXPECT_EQ(qcntrl.JSTHTQ, 2) << "the tube side is cooled";
  EXPECT_FLOAT_EQ(qfanhw.TTFAWQ, 268.15f);
}

}  // namespace
}  // namespace keld::engine
