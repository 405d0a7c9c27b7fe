// Points typed into the thermodynamics control reach the engine: the lean
// glycol case of the example read by the program's deck reader, its stream
// given points entered in the control (internal units) with the program's
// units SI and then British, stored by the window's rules in those units, the deck written
// by the program's deck writer and read by the engine's own deck reader,
// whose property input agrees with every cell the program holds; and the
// written deck read back by the program gives the typed values converted by
// the unit system, within the deck fields' rounding; and keldrun's run of
// the deck echoes the typed values in its results file (%%STRE, the stream's
// property table in SI with kelvin, six digits), in either set.
#include <gtest/gtest.h>

#include "app/streaminput/thermo/thermo_model.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/wait.h>

#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/library_case.h"
#include "app/inputfile/tests/program_values.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/streaminput/thermo_input.h"
#include "app/util/unit_system.h"
#include "data/databanks/tests/deck_agreement.h"

namespace keld::app {
namespace engine_identity_test {

class IdentityView : public ThermoInputView {
 public:
  NORVThermoModel control;
  bool visible = false;
  NORVThermoModel& Control() override { return control; }
  bool Visible() const override { return visible; }
  void Show() override { visible = true; }
  void Hide() override { visible = false; }
  std::int16_t DebugLevel() const override { return 0; }
};

// The typed values of a point: the temperature (K) and the liquid values 1
// to 5, the enthalpy 7 and the quality 8, and the vapour values 14 to 17, in
// internal units.
struct TypedPoint {
  double temperature;
  double values[18];
};

class ThermoEngineIdentity : public testing::DeckReaderTest {
 protected:
  // keldrun's results file of the written deck (its deck lines as a deck of
  // their own); empty when the run failed.
  std::string resultsOf(const std::string& written, const std::string& name) {
    const std::string deck = folder_.path() + "/" + name + ".KDI";
    {
      std::ofstream out(deck, std::ios::binary);
      for (const std::string& line : testing::deckLinesOf(testing::fileText(written)))
        out << line << "\r\n";
    }
    const std::string windows = folder_.path() + "/windir";
    std::filesystem::create_directories(windows);
    const std::string command = "KELD_WINDIR='" + windows + "' timeout 300 '" KELD_KELDRUN
                                "' --output-level 1 '" + deck + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return testing::fileText(folder_.path() + "/" + name + ".KDF");
  }
  // The numbers of the first %%STRE section: two lines of its head, then
  // twelve points of each table property.
  static std::vector<double> streamSection(const std::string& results) {
    std::vector<double> numbers;
    const auto at = results.find("%%STRE");
    if (at == std::string::npos) return numbers;
    std::istringstream in(results.substr(at + 6, results.find("%%", at + 6) - at - 6));
    for (double v; in >> v;) numbers.push_back(v);
    return numbers;
  }
  void readLeanGlycol() {
    for (const auto& c : testing::exampleCases()) {
      bool named = false;
      for (const std::string& line : c)
        if (line.rfind("301", 0) == 0 && line.find("LEAN GLYCOL") != std::string::npos) named = true;
      if (!named) continue;
      sb_ResetInputData();
      ASSERT_EQ(read(c), 0);
      return;
    }
    FAIL() << "no lean glycol case in the example";
  }
  // Point j of property k of the first stream at its first level.
  static float held(std::int16_t k, std::int16_t j) {
    return gxtMixtureSprdSht.data->Item(
        0, static_cast<std::int16_t>(gxtMixtureSprdSht.records->Item(fn_iStreamPropertyRecord(k))->iItemIndex + j));
  }
};

TEST_F(ThermoEngineIdentity, TypedPointsReachTheEngineInTheCasesUnits) {
  testing::ScriptedPrompt noBox;
  // Five liquid points of a glycol-like liquid with its enthalpy curve
  // (quality 0), in SI with kelvin: a stream the engine can run.
  const TypedPoint typed[] = {
      {296.15, {0, 1111.44, 2396.5, 0.018048, 0.2536, 0.048084, 0, 0.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {316.15, {0, 1098.5, 2491.0, 0.00908, 0.2563, 0.046548, 0, 48000.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {336.15, {0, 1085.3, 2583.5, 0.005209, 0.2581, 0.044995, 0, 98000.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {356.15, {0, 1071.76, 2674.1, 0.003287, 0.259, 0.043422, 0, 151000.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {376.15, {0, 1057.86, 2762.7, 0.00223, 0.2591, 0.041829, 0, 205000.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}};
  double largest = 0, largestEcho = 0;
  for (const char* set : {"S", "B"}) {
    SCOPED_TRACE(set);
    readLeanGlycol();
    // The program's unit set, in which the store writes the values.
    const std::int16_t units = set[0] == 'S' ? 1 : 2;
    MainForm().SysUnitSystem()->UnitSet(units);
    IdentityView view;
    ThermoInput rules(view);
    rules.sb_InitThermoInput();
    ASSERT_GE(view.control.Streams().Count(), 1);
    ThermoStream& stream = *view.control.Streams().Item(1);
    stream.DataSource(ThermoStream::DataSourceName(2));
    while (stream.Levels().Count() > 1) stream.Levels().Remove(stream.Levels().Count());
    if (stream.Levels().Count() == 0) stream.Levels().Add();
    ThermoLevel& level = *stream.Levels().Item(1);
    level.Pressure(5e5);
    level.Points(ThermoPoints{});
    for (const TypedPoint& t : typed) {
      ThermoPoint& p = *level.Points().Add();
      p.Temperature(t.temperature);
      p.TemperatureGiven(true);
      for (std::int16_t k = 1; k <= 17; ++k)
        if (t.values[k] != 0 || k == 7 || k == 8) p.Value(k, t.values[k]);
    }
    stream.Changed(true);
    ASSERT_TRUE(rules.sb_StoreTheStreamValues());

    // The deck the program writes, read by the engine.
    const std::string deck = folder_.path() + "/identity_" + set + ".KDI";
    ASSERT_EQ(sb_WriteInputCards(deck, caseWriteContext()), DeckWriteResult::Written);
    if (std::getenv("KELD_KEEP_DECK")) std::filesystem::copy_file(deck, std::string(std::getenv("KELD_KEEP_DECK")) + set, std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::string> lines = testing::deckLinesOf(testing::fileText(deck));
    const auto engine = databank_tests::readWithEngine(lines);
    EXPECT_TRUE(engine->readCleanly())
        << "status " << engine->status << databank_tests::joined(engine->messages);
    auto catalogue = testing::libraryCase();
    testing::ProgramValues program;
    const auto comparison = databank_tests::compareWithEngine(*engine, program, *catalogue);
    EXPECT_TRUE(comparison.findings.empty()) << databank_tests::joined(comparison.findings);
    EXPECT_GT(comparison.propertyCells, 0);

    // The engine's run of the deck echoes the typed values.
    const std::vector<double> echo = streamSection(resultsOf(deck, std::string("run_") + set));
    ASSERT_GE(echo.size(), 12u + 19 * 12) << "no %%STRE section of a run";
    for (std::size_t jj = 0; jj < std::size(typed); ++jj) {
      const TypedPoint& t = typed[jj];
      for (std::int16_t k = 0; k <= 8; ++k) {
        const double value = k == 0 || k == 6 ? t.temperature : t.values[k];
        // The section's rows as the engine orders them: the liquid rows
        // 0 to 5, the vapour rows, then the temperature-enthalpy table's
        // temperature (13), enthalpy (14) and quality (18).
        const std::size_t row = k <= 5 ? static_cast<std::size_t>(k) : k == 6 ? 13 : k == 7 ? 14 : 18;
        const double echoed = echo[12 + 12 * row + jj];
        // A zero is echoed as 0 or as the engine's 1E-20 for no value.
        const double difference =
            value == 0 ? std::fabs(echoed) : std::fabs(echoed - value) / std::fabs(value);
        if (value != 0) largestEcho = std::max(largestEcho, difference);
        EXPECT_LT(difference, 5e-6) << "property " << k << " point " << jj << ": " << echoed
                                    << " for " << value;
      }
    }

    // The deck read back: the typed values in the case's units.
    readCaseFile(deck);
    EXPECT_EQ(fn_iStreamUnitsSet(0), units) << "record 301 item 9 names the set";
    UnitSystem converter;
    for (std::size_t jj = 0; jj < std::size(typed); ++jj) {
      const TypedPoint& t = typed[jj];
      const auto j2 = static_cast<std::int16_t>(jj);
      auto expect = [&](std::int16_t k, std::int16_t j, double value) {
        const std::optional<double> converted =
            converter.FromInternal(value, fn_lThermoQuantity(k), units);
        ASSERT_TRUE(converted) << "property " << k;
        const float got = held(k, j);
        ASSERT_LT(got, 1e29f) << "property " << k << " point " << j;
        const double difference = std::fabs(got - *converted) / std::max(std::fabs(*converted), 1e-30);
        largest = std::max(largest, difference);
        EXPECT_LT(difference, 1e-6) << "property " << k << " point " << j << ": " << got
                                    << " for " << *converted;
      };
      const bool liquid = t.values[1] != 0;
      const bool vapour = t.values[14] != 0;
      const bool enthalpy = true;
      // A point keeps its place in every block it has values of.
      if (liquid) {
        expect(0, j2, t.temperature);
        for (std::int16_t k = 1; k <= 5; ++k) expect(k, j2, t.values[k]);
      }
      if (enthalpy) {
        expect(6, j2, t.temperature);
        expect(7, j2, t.values[7]);
      }
      if (vapour) {
        expect(13, j2, t.temperature);
        for (std::int16_t k = 14; k <= 17; ++k) expect(k, j2, t.values[k]);
      }
    }
  }
  MainForm().SysUnitSystem()->UnitSet(1);
  RecordProperty("largest_relative_difference", std::to_string(largest));
  std::cout << "largest relative difference, SI and British: read back " << largest
            << ", the engine's echo " << largestEcho << "\n";
}

}  // namespace engine_identity_test
}  // namespace keld::app
