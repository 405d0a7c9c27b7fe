// A deck in British units and its SI twin rate alike: the process blocks of
// the glycol cooler given in British units, converted in this test by the
// definitions of the units (1 lb = 0.45359237 kg, 1 ft = 0.3048 m, 1 F = 5/9
// K, 1 psi = 6894.757 Pa) as the desktop program converts them, give the
// same mass flows in the results file to its printed digits, and the same
// heat load within a part in a hundred thousand. A pound per hour once read
// as 0.000126 kg/s, 16 parts in a million more than a pound.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/assembly/tests/deck_edit_support.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "keld_test_paths.h"
#include "platform/tests/fp_traps.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace british_twin_run_test {

using test::Lines;

constexpr double kPound = 0.45359237;      // kg
constexpr double kFoot = 0.3048;           // m
constexpr double kPsi = 6894.757293168;    // Pa, a pound force per square inch
constexpr double kFoulingBritish = 0.17611018;  // m2 K/W per h ft2 F/Btu

std::string number(double v, const char* form = "%.9g") {
  char text[32];
  std::snprintf(text, sizeof text, form, v);
  std::string s = text;
  if (s.size() > 10) s.resize(10);  // the digits a field of ten columns holds
  if (s.find('.') == std::string::npos && s.find('E') == std::string::npos) s += ".";
  return s;
}
std::string fahrenheit(double celsius) { return number(celsius * 1.8 + 32.0); }
std::string poundsPerHour(double kgPerHour) { return number(kgPerHour / kPound); }
std::string psi(double bar) { return number(bar * 1.0e5 / kPsi); }

// The example's process blocks in British units.
Lines britishTwin(Lines deck) {
  for (std::string& line : deck)
    if (line.rfind("201 PROC S", 0) == 0) line.replace(9, 1, "B");
  const std::string tube = "201 PROC B TUBESIDE";
  const std::string air = "201 PROC B X-SIDE";
  test::setField(deck, tube, "202", 2, poundsPerHour(36000.0));
  test::setField(deck, tube, "204", 1, fahrenheit(95.0));
  test::setField(deck, tube, "204", 2, fahrenheit(45.0));
  test::setField(deck, tube, "204", 3, psi(5.0));
  test::setField(deck, tube, "204", 4, psi(0.7));
  test::setField(deck, tube, "240", 2, number(0.00035 / kFoulingBritish));
  test::setField(deck, air, "202", 2, poundsPerHour(220000.0));
  test::setField(deck, air, "251", 1, fahrenheit(30.0));
  test::setField(deck, air, "251", 5, fahrenheit(-10.0));
  test::setField(deck, air, "251", 6, number(100.0 / kFoot));
  test::setField(deck, air, "253", 6, number(0.0002 / kFoulingBritish));
  return deck;
}

struct Results {
  std::string massFlows;
  double heatLoad = 0.0;
};

Results rate(const Lines& deck) {
  platform::test::TestFolder folder;
  const std::string path = folder.file("CASE.KDI");
  test::writeLines(path, deck);
  test::startAssembledEngine(true);
  {
    platform::test::FpTraps traps;
    EXPECT_EQ(test::runDeck(path, folder.path()), -1);
  }
  test::stopAssembledEngine();
  Results r;
  for (const std::string& line : test::fileLines(folder.file("CASE.KDV"))) {
    const std::size_t flow = line.find("Mass Flow");
    if (flow != std::string::npos && r.massFlows.empty()) r.massFlows = line.substr(flow);
    const std::size_t load = line.find("Heat Load");
    if (load != std::string::npos && r.heatLoad == 0.0)
      r.heatLoad = std::strtod(line.c_str() + load + 9, nullptr);
  }
  return r;
}

TEST(BritishTwin, RatesAsTheSIDeck) {
  const Lines si = test::fileLines(std::string(KELD_SOURCE_DIR) + "/examples/glycol_cooler.KDI");
  const Lines british = britishTwin(si);
  ASSERT_NE(si, british);
  const Results a = rate(si);
  const Results b = rate(british);
  ASSERT_FALSE(a.massFlows.empty());
  EXPECT_NE(a.massFlows.find("36000.0"), std::string::npos) << a.massFlows;
  EXPECT_EQ(b.massFlows, a.massFlows) << "the mass flows to the printed digits";
  ASSERT_GT(a.heatLoad, 0.0);
  EXPECT_NEAR(b.heatLoad, a.heatLoad, 1e-5 * a.heatLoad);
}

}  // namespace british_twin_run_test
}  // namespace keld::engine
