// A transcritical CO2 gas cooler through the whole engine, with the
// floating-point traps on: 20 000 kg/h of CO2 at 90 bar, above its critical
// pressure, cooled from 130 C by air at 25, 30 and 35 C. The CO2 is one dense
// phase down to the air's temperature, below its critical temperature
// (31.0 C): every case is rated without a property error, and the printed
// tube-side duty is the mass flow times the enthalpy difference between the
// inlet and the printed outlet that the stream's own property table gives.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/assembly/tests/deck_edit_support.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/common/stream_blocks.h"
#include "engine/control/seams.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/pptval.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace dense_gas_cooler_run_test {

namespace fs = std::filesystem;

const std::string kDeck =
    std::string(KELD_TEST_DIR) + "/decks/phase_change/co2_gas_cooler_dense.KDI";
constexpr double kMassFlow = 20000.0 / 3600.0;  // kg/s, item 202.2

struct Rated {
  int entry = 0;                 // the engine entry's result: -1 without a fatal error
  bool propertyError = false;    // error P35 or fatal 559 in the errors file
  double duty = 0.0;             // printed total calculated tube-side duty, kW
  double tIn = 0.0, tOut = 0.0;  // tube-side inlet and outlet temperatures, K
  double hIn = 0.0, hOut = 0.0;  // their enthalpies in the stream's table, J/kg
};

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
    const std::size_t end = line.find(' ', at);
    out.push_back(line.substr(at, end == std::string::npos ? end : end - at));
    at = end == std::string::npos ? line.size() : end;
  }
  return out;
}

// The specific enthalpy of the tube-side stream at t (K) and p (N/m2), from
// its T-H-X table, interpolated as the thermal calculation does (order 0).
double tableEnthalpy(float t, float p) {
  float h = 0.0f, x = 0.0f, slope = 0.0f;
  int status = -1;
  PPTVAL(1, 0, kThxLiquidEnd, p, t, h, x, slope, status);
  EXPECT_EQ(status, kThxDone) << t << " K";
  return h;
}

class DenseGasCooler : public ::testing::Test {
 protected:
  void TearDown() override { test::stopAssembledEngine(); }

  Rated rate(int airTemperature) {
    test::Lines lines = test::fileLines(kDeck);
    test::setField(lines, "", "251", 1, std::to_string(airTemperature) + ".");
    const std::string name = "air" + std::to_string(airTemperature);
    const fs::path folder = fs::path(root.path()) / name;
    fs::create_directories(folder);
    const fs::path path = folder / (name + ".KDI");
    test::writeLines(path.string(), lines);
    test::startAssembledEngine(true);
    Rated r;
    EngineSeams& seams = engineSeams();
    const auto mainsw = seams.MAINSW;
    seams.MAINSW = [&, mainsw](int& status) {
      mainsw(status);
      r.tIn = utsinl.TTTSIU;
      r.tOut = utsout.TTTSOU;
      r.hIn = tableEnthalpy(utsinl.TTTSIU, utsinl.PSTSIU);
      r.hOut = tableEnthalpy(utsout.TTTSOU, utsout.PSTSOU);
    };
    {
      platform::test::FpTraps traps;
      r.entry = test::runDeck(path.string(), folder.string());
    }
    test::stopAssembledEngine();
    const std::regex propertyError("ERROR P35|FATAL ERROR +559");
    for (const std::string& line : test::fileLines((folder / (name + ".KDE")).string()))
      if (std::regex_search(line, propertyError)) r.propertyError = true;
    for (const std::string& line : test::fileLines((folder / (name + ".KDL")).string())) {
      const std::size_t total = line.find("16 TOTAL CALCULATED");
      if (total == std::string::npos) continue;
      const std::vector<std::string> d = words(line.substr(total + 19));
      if (!d.empty()) r.duty = std::atof(d[0].c_str());
    }
    return r;
  }

  platform::test::TestFolder root;
};

TEST_F(DenseGasCooler, RatedWithAirBelowAndAboveTheCriticalTemperature) {
  double lastDuty = 1e30;
  for (const int air : {25, 30, 35}) {
    SCOPED_TRACE(std::to_string(air) + " C air");
    const Rated r = rate(air);
    EXPECT_EQ(r.entry, -1);
    EXPECT_FALSE(r.propertyError);
    ASSERT_GT(r.duty, 0.0);
    // The CO2 leaves above the air and below its inlet.
    EXPECT_GT(r.tOut, air + 273.15);
    EXPECT_LT(r.tOut, r.tIn);
    const double balance = kMassFlow * (r.hIn - r.hOut) / 1000.0;
    EXPECT_NEAR(r.duty, balance, 5e-4 * balance)
        << "table enthalpies " << r.hIn << " and " << r.hOut << " J/kg at " << r.tIn << " and "
        << r.tOut << " K";
    // Cooler air takes more heat.
    EXPECT_LT(r.duty, lastDuty);
    lastDuty = r.duty;
  }
}

}  // namespace dense_gas_cooler_run_test
}  // namespace keld::engine
