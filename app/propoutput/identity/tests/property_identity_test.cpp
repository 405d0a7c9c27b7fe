// The property store against the engine's writer: the property sections
// that the engine writes from property tables (tables of the test's own, and
// those of the example deck's first two cases as the engine holds them when
// it writes the interface file) are read back through the results reader,
// and every stored value must equal the engine's value as the writer
// formatted it, read back: counts and numbers as the tables give them,
// stream names a blank and the engine's name without trailing blanks,
// component names the written line, captions by their codes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/propoutput/pp_output.h"
#include "app/propoutput/property_store.h"
#include "app/propoutput/tests/property_fixture.h"
#include "engine/assembly/tests/deck_edit_support.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/common/fixed_text.h"
#include "engine/reports/interface_file.h"
#include "engine/reports/interface_properties.h"
#include "engine/reports/report_seams.h"
#include "platform/fileio.h"
#include "platform/tests/test_folder.h"

namespace keld::app {
namespace {

namespace eng = keld::engine;

static_assert(kPropMaxStreams == eng::kInterfaceStreams);
static_assert(kPropMaxSets == eng::kInterfaceTables);
static_assert(kPropMaxTablePoints == eng::kInterfaceTablePoints);
static_assert(kPropMaxTwoPhasePoints == eng::kInterfaceCurvePoints);
static_assert(kPropMaxComponents == eng::kInterfaceComponents);
static_assert(kPropCurvePoints == eng::kCurveGridPoints);

// One engine value through the writer's formatter, read back as a single.
float asWritten(float v) {
  eng::ValueRecord r(6);
  r(2) = v;
  std::istringstream in(r.lines().front());
  double w = 0;
  in >> w >> w;
  return static_cast<float>(w);
}

std::string trimmedRight(const std::string& s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// What the engine wrote: its tables, and per table in use the temperatures
// and qualities of its curve, evaluated when it wrote them.
struct Written {
  std::unique_ptr<eng::PropertyTables> tables;
  std::map<int, std::array<float, eng::kCurveGridPoints>> curveT, curveX;
};

Written evaluate(std::unique_ptr<eng::PropertyTables> tables, const eng::CurvePoint& point) {
  Written w;
  for (int I = 1; I <= eng::kInterfaceTables; ++I) {
    const eng::PropertyTable& t = tables->tables[static_cast<std::size_t>(I - 1)];
    if (t.stream == 0 || t.N2 <= 0) continue;
    const auto h = eng::curveGrid(t);
    for (std::size_t k = 0; k < h.size(); ++k)
      point(t.stream, t.pressure, h[k], w.curveT[I][k], w.curveX[I][k]);
  }
  w.tables = std::move(tables);
  return w;
}

// The store against what the engine wrote; `lines` is the written text, for
// the component names.
void compareStore(const Written& w, const std::vector<std::string>& lines) {
  const eng::PropertyTables& p = *w.tables;
  const PropertyStore& s = gPropStore;
  int streams = 0, sets = 0;
  std::map<int, int> levels;
  for (int I = 1; I <= eng::kInterfaceTables; ++I) {
    const int st = p.tables[static_cast<std::size_t>(I - 1)].stream;
    streams = std::max(streams, st);
    if (st != 0) sets = I, ++levels[st];
  }
  EXPECT_EQ(s.giPropStreamCount, streams);
  EXPECT_EQ(s.giPropSetCount, sets);
  int maxPoints = 0, sections = 0;
  std::vector<int> fracStreams{0};
  for (int I = 1; I <= sets; ++I) {
    SCOPED_TRACE("set " + std::to_string(I));
    const eng::PropertyTable& t = p.tables[static_cast<std::size_t>(I - 1)];
    const auto n = static_cast<std::size_t>(I);
    if (t.stream == 0) {
      EXPECT_EQ(s.giPropSetStream[n], 0);
      continue;
    }
    const auto st = static_cast<std::size_t>(t.stream);
    EXPECT_EQ(s.giPropSetStream[n], t.stream);
    EXPECT_EQ(s.gsPropStreamName[st], " " + trimmedRight(eng::fixedText(t.name, 20)));
    EXPECT_EQ(s.giPropSetsOfStream[st], levels[t.stream]);
    EXPECT_EQ(s.gfPropSetPressure[n], asWritten(t.pressure));
    EXPECT_EQ(s.giPropUnitSet, t.extra1) << "the mixing-rule code as read";
    EXPECT_EQ(s.giPropLiquidPoints[n], t.NL);
    EXPECT_EQ(s.giPropVapourPoints[n], t.NV);
    EXPECT_EQ(s.giPropTwoPhasePoints[n], t.N2);
    maxPoints = std::max({maxPoints, t.NL, t.NV, t.N2});
    for (int k = 1; k <= t.NL; ++k)
      for (std::size_t c = 0; c < 6; ++c)
        EXPECT_EQ(s.gfPropData.at(k, n, 1 + c), asWritten(t.liquid[k - 1][c])) << k << " " << c;
    for (int k = 1; k <= t.NV; ++k)
      for (std::size_t c = 0; c < 6; ++c)
        EXPECT_EQ(s.gfPropData.at(k, n, 7 + c), asWritten(t.vapour[k - 1][c])) << k << " " << c;
    int lastLatent = 0;
    for (int k = 1; k <= t.N2; ++k) {
      std::array<float, 6> row = t.twoPhase[static_cast<std::size_t>(k - 1)];
      if (k < t.LO || k > t.HI) row[3] = row[4] = row[5] = 1.0e-20f;
      for (std::size_t c = 0; c < 6; ++c)
        EXPECT_EQ(s.gfPropData.at(k, n, 13 + c), asWritten(row[c])) << k << " " << c;
      if (std::fabs(row[3]) > 1.0e-19f || row[3] < 0) lastLatent = k;
    }
    EXPECT_EQ(s.giPropLastLatentPoint[n], lastLatent);
    if (t.N2 > 0) {
      const auto h = eng::curveGrid(t);
      for (std::size_t k = 0; k < h.size(); ++k) {
        EXPECT_EQ(s.gfSTHXCurve.at(k + 1, 1, n), asWritten(w.curveT.at(I)[k])) << k;
        EXPECT_EQ(s.gfSTHXCurve.at(k + 1, 2, n), asWritten(h[k])) << k;
        const float x = t.phase == 2 ? asWritten(w.curveX.at(I)[k]) : static_cast<float>(t.phase);
        EXPECT_EQ(s.gfSTHXCurve.at(k + 1, 3, n), x) << k;
      }
    }
    const eng::PropertyStream& ps = p.streams[st - 1];
    if (ps.FC == 0 || t.components == 0) continue;
    ++sections;
    fracStreams.push_back(t.stream);
    EXPECT_EQ(s.giFracFirstComp[st], ps.FC);
    EXPECT_EQ(s.giFracLastComp[st], ps.LC);
    const auto c = static_cast<std::size_t>(sections);
    for (int i = 0; i <= kPropMaxComponents; ++i) {
      const FracCell& cell = s.gvFracData.at(c, i, 1);
      if (i < ps.FC || i > ps.LC) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(cell)) << "component " << i;
        continue;
      }
      const eng::PropertyComponent& k = p.components[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(std::get<std::string>(cell), gsDataSourceNames.at(k.source)) << i;
      EXPECT_EQ(std::get<float>(s.gvFracData.at(c, i, 2)), static_cast<float>(k.bank)) << i;
      EXPECT_EQ(std::get<std::string>(s.gvFracData.at(c, i, 3)), gsPhaseTypeNames.at(k.phase));
      EXPECT_EQ(std::get<float>(s.gvFracData.at(c, i, 4)), asWritten(k.molecularWeight));
      EXPECT_EQ(std::get<float>(s.gvFracData.at(c, i, 5)), asWritten(ps.massFraction[i - 1]));
      EXPECT_EQ(std::get<float>(s.gvFracData.at(c, i, 6)), asWritten(ps.moleFraction[i - 1]));
    }
  }
  EXPECT_EQ(s.giPropMaxPoints, maxPoints);
  EXPECT_EQ(giFracSectionCount, sections);
  EXPECT_EQ(std::vector<int>(s.giFracSectionStream.begin(), s.giFracSectionStream.end()),
            sections > 0 ? fracStreams : std::vector<int>{});
  EXPECT_EQ(gbStreamTablesRead[2], sections > 0);
  // The names: the 20 lines after the key, as written.
  const auto key = std::find(lines.begin(), lines.end(), " %%CNAM");
  if (key == lines.end()) return;
  for (std::size_t i = 1; i <= kPropMaxComponents; ++i) {
    EXPECT_EQ(s.gsComponentNames[i], *(key + static_cast<std::ptrdiff_t>(i))) << i;
    EXPECT_EQ(trimmedRight(s.gsComponentNames[i]),
              trimmedRight(" " + eng::fixedText(p.components[i - 1].name, 20)));
  }
}

std::vector<std::string> writtenLines(const eng::PropertyTables& p, const eng::CurvePoint& point) {
  constexpr int kUnit = 41;
  platform::closeAllUnits();
  EXPECT_TRUE(platform::openUnitMemory(kUnit, "interface"));
  eng::WRTPPS(kUnit, 11, p, point);
  std::vector<std::string> lines = *platform::memoryRecords(kUnit);
  platform::closeAllUnits();
  return lines;
}

void curve(int stream, float, float h, float& t, float& x) {
  t = 250.0f + 10.0f * stream + h / 1.0e4f;
  x = std::clamp(h / 4.0e5f, 0.0f, 1.0f);
}

class PropertyIdentity : public test::PropertyRead {
 protected:
  void readWritten(const std::vector<std::string>& lines) {
    std::string text = test::control();
    for (const std::string& l : lines)
      text += l + "\r\n";
    read(text);
  }
};

std::unique_ptr<eng::PropertyTables> ownTables() {
  auto p = std::make_unique<eng::PropertyTables>();
  auto& T = p->tables;
  auto fill = [](auto& rows, int n, float base) {
    for (int k = 0; k < n; ++k)
      for (std::size_t c = 0; c < 6; ++c)
        rows[static_cast<std::size_t>(k)][c] = base + 1.25f * k + 0.001f * c * (k + 1);
  };
  // Stream 1 at two levels: liquid only (no curve); vapour only with ten
  // two-phase points whose latent heats stop after point 7.
  T[0] = {.stream = 1, .level = 1, .name = "N-BUTANE MIX", .pressure = 3.5e5f, .phase = 0,
          .components = 3, .extra1 = 0, .NL = 5};
  fill(T[0].liquid, 5, 280.0f);
  T[1] = {.stream = 1, .level = 2, .name = "N-BUTANE MIX", .pressure = 7.0e5f, .phase = 2,
          .components = 3, .extra1 = 0, .NV = 9, .N2 = 10, .LO = 1, .HI = 7};
  fill(T[1].vapour, 9, 330.0f);
  for (int k = 0; k < 10; ++k)
    T[1].twoPhase[k] = {300.0f + k, 1.0e5f + 2.0e4f * k, 0.1f * k, 3.2e5f - 1.0e3f * k, 0.01f,
                        2.0e-6f};
  T[1].boundary = {1, 4, 0, 0, 0};
  // Stream 2: both tables, latent heats all unset, an all-liquid curve.
  T[2] = {.stream = 2, .level = 1, .name = "WATER", .pressure = 1.0e5f, .phase = 0, .NL = 7,
          .NV = 3, .N2 = 3, .LO = 0, .HI = 0};
  fill(T[2].liquid, 7, 290.0f);
  fill(T[2].vapour, 3, 380.0f);
  for (int k = 0; k < 3; ++k)
    T[2].twoPhase[k] = {370.0f + k, 4.0e5f + 1.0e3f * k, 0.0f, 2.2e6f, 0.0f, 0.0f};
  // Stream 4 (stream 3 has no table): a negative latent heat, a vapour curve.
  T[4] = {.stream = 4, .level = 1, .name = "AIR", .pressure = 1.2e5f, .phase = 1, .N2 = 2,
          .LO = 1, .HI = 2};
  T[4].twoPhase[0] = {300.0f, 1.0e3f, 1.0f, -5.0e3f, 0.1f, 0.0f};
  T[4].twoPhase[1] = {310.0f, 2.0e3f, 1.0f, 1.0e-20f, 0.1f, 0.0f};
  p->streams[0].FC = 3;
  p->streams[0].LC = 5;
  for (int c = 2; c < 5; ++c) {
    p->streams[0].massFraction[c] = 0.1f * c;
    p->streams[0].moleFraction[c] = 0.05f * c;
  }
  for (int c = 0; c < 20; ++c) {
    eng::PropertyComponent& k = p->components[static_cast<std::size_t>(c)];
    k.name = eng::fixedText("COMP " + std::to_string(c + 1) + " OF  MIX", 20);
    k.source = c % 8;
    k.bank = 100 + c;
    k.phase = c % 3;
    k.molecularWeight = 16.04f + c;
  }
  p->packageVersion = 13.1f;
  return p;
}

TEST_F(PropertyIdentity, TablesOfTheTestThroughTheEnginesWriter) {
  Written w = evaluate(ownTables(), curve);
  const std::vector<std::string> lines = writtenLines(*w.tables, curve);
  readWritten(lines);
  ASSERT_TRUE(boxes.empty()) << boxes.front();
  ASSERT_TRUE(gbResultsAvailable);
  // The file is a seed of the reader's fuzz target.
  if (const char* seeds = std::getenv("KELD_RESULTS_SEED_DIR"))
    std::filesystem::copy_file(resultsPath(), std::string(seeds) + "/property_sections.KDF",
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(gbStreamTablesRead[1] && gbStreamTablesRead[3]);
  compareStore(w, lines);
  EXPECT_EQ(gPropStore.giPropLastLatentPoint[2], 7);
  EXPECT_EQ(gPropStore.giPropLastLatentPoint[3], 0);
  EXPECT_EQ(gPropStore.giPropLastLatentPoint[5], 1) << "a negative latent heat is set";
  EXPECT_EQ(giFracSectionCount, 2) << "stream 1 written twice";
  EXPECT_EQ(gPropStore.giPropMaxPoints, 10);
  EXPECT_EQ(gPropStore.giPropUnitSet, 0) << "the engine's mixing-rule code";
  EXPECT_EQ(fn_iPropUnitSet(), 1) << "which stands for no unit set: SI";
}

// The example deck's first two cases (the second a condensing stream with
// compositions and component names), each run as a deck of its own with the
// engine's tables kept when it writes the interface file.
TEST_F(PropertyIdentity, TheExampleCasesAsTheEngineHoldsThem) {
  for (int number : {1, 2}) {
    SCOPED_TRACE("example case " + std::to_string(number));
    platform::test::TestFolder caseFolder;
    eng::test::Lines deck =
        eng::test::fileLines(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI");
    deck = eng::test::caseOf(deck, number);
    const std::string path = caseFolder.file("case.KDI");
    eng::test::writeLines(path, deck);
    std::vector<Written> kept;
    eng::test::startAssembledEngine(true);
    auto real = eng::reportSeams().WRTITF;
    eng::reportSeams().WRTITF = [&](eng::OutputWorkingSet& ws, int kind, int ncase, int& status,
                                    eng::RunControl& rc) {
      kept.push_back(evaluate(eng::propertyTables(), eng::packageCurvePoint()));
      real(ws, kind, ncase, status, rc);
    };
    eng::test::runDeck(path, caseFolder.path());
    eng::test::stopAssembledEngine();
    ASSERT_EQ(kept.size(), 1u);

    gsCaseStem = caseFolder.file("case");
    boxes.clear();
    sb_ReadResults();
    ASSERT_TRUE(gbResultsAvailable) << (boxes.empty() ? "" : boxes.front());
    std::vector<std::string> lines;
    {
      std::ifstream in(caseFolder.file("case.KDF"));
      for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
      }
    }
    compareStore(kept.front(), lines);
    EXPECT_TRUE(gbStreamTablesRead[1]);
    if (number == 2) {
      EXPECT_GT(giFracSectionCount, 0) << "the LPG stream has compositions";
      EXPECT_NE(std::find(lines.begin(), lines.end(), " %%CNAM"), lines.end());
    }
  }
}

}  // namespace
}  // namespace keld::app
