/*
 * Builds the text of property sections from C++ values and reads it into the global gPropStore
 * through the results reader. The builders share the line writers valueLines, row and keyLine and
 * check nothing, so a test can hand them counts, sets or streams the reader must refuse.
 * PropertyRead installs strings, captions, formats and readers and empties the store before each
 * test; readProperties then puts the control section in front of its text. propertyStoreText turns
 * the state into one string, so two states compare by equality.
 */
#pragma once
// Property sections laid out as the engine writes them (six G12.6 values to
// a line, the key lines with the stream number in I2 and the name from the
// line's 21st character), the program's strings installed from their file,
// and a snapshot of the property store to compare two states.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/propoutput/pp_output.h"
#include "app/propoutput/property_store.h"
#include "app/results/tests/kdf_fixture.h"
#include "app/util/string_resources.h"
#include "keld_test_paths.h"

namespace keld::app::test {

// The program's string table, as the main window installs it.
inline void installProgramStrings() {
  const auto table = readStringResourceFile(KELD_SOURCE_DIR "/app/mainform/resources/strings.txt");
  // The table is captured by value, so the reader stays valid after this function returns. An
  // unknown id throws, so a missing string cannot pass as an empty text.
  setStringResourceReader([table](int id) {
    const auto it = table.find(id);
    if (it == table.end()) throw std::out_of_range("no string " + std::to_string(id));
    return it->second;
  });
}

class ProgramStrings : public ::testing::Test {
 protected:
  void SetUp() override { installProgramStrings(); }
  void TearDown() override { setStringResourceReader({}); }
};

using Row = std::array<double, 6>;

// Breaks the line after each sixth value and after the last one. Seven values give a line of six
// and a line of one, six give a single line, and an empty list gives no text at all.
inline std::string valueLines(const std::vector<double>& values) {
  std::string out;
  for (std::size_t k = 0; k < values.size(); ++k) {
    out += field(values[k]);
    if (k % 6 == 5 || k + 1 == values.size()) out += "\n";
  }
  return out;
}
inline std::string row(const Row& r) { return valueLines({r.begin(), r.end()}); }

// For a six-character key the parts before the name make 20 characters: a blank, the key, 8 for
// the word Stream with its blanks, 2 for the number and 3 blanks. A name over 20 characters is cut
// by the resize, a shorter one padded.
inline std::string keyLine(const char* key, int stream, const std::string& name) {
  char b[8];
  std::snprintf(b, sizeof b, "%2d", stream);
  std::string padded = name;
  padded.resize(20, ' ');
  return std::string(" ") + key + " Stream " + b + "   " + padded + "\n";
}

inline std::string conp(double streams, double sets) {
  return " %%CONP  - The PPP Control Block\n" + row({12, 11, 13.1, 7, 9, 4}) +
         row({streams, sets, 1e-20, 1e-20, 1e-20, 1e-20}) + " %%END CONP\n";
}

// Tests fill this with designated initialisers, which must follow the order of declaration, so
// moving a member breaks their compilation.
struct Prop {
  double stream = 1, set = 1, pressure = 1.0e5, unitCode = 0;
  std::string name = "WATER";
  std::vector<Row> liquid = {}, vapour = {}, twoPhase = {};
  double liquidCount = -1, vapourCount = -1, twoPhaseCount = -1;  // -1: the table's
};

inline std::string prop(const Prop& p) {
  // A given count is written as it is, even when it disagrees with the rows: liquidCount 25
  // without liquid rows writes 25 and no table.
  auto count = [](double given, std::size_t n) { return given >= 0 ? given : double(n); };
  std::string out = keyLine("%%PROP", int(p.stream), p.name);
  out += row({100, p.stream, 1, p.set, p.pressure, p.unitCode});
  out += row({43, 6, count(p.liquidCount, p.liquid.size()), 43, 6,
              count(p.vapourCount, p.vapour.size())});
  out += row({43, 6, count(p.twoPhaseCount, p.twoPhase.size()), 1, 1, 1e-20});
  for (int r = 0; r < 4; ++r)
    out += row({1e-20, 1e-20, 1e-20, 1e-20, 1e-20, 1e-20});
  if (!p.liquid.empty())
    out += " %* Liq/T        dens.       sp.ht.        visc.      th.con.   surf.tens.\n";
  for (const Row& r : p.liquid)
    out += row(r);
  if (!p.vapour.empty())
    out += " %* Vap/T        dens.       sp.ht.        visc.      th.con.      mol.wt.\n";
  for (const Row& r : p.vapour)
    out += row(r);
  // Unlike the other two captions this one is written even without rows, so for an empty two-phase
  // table the end line follows the caption directly.
  out += " %* 2-ph/T           h            x    Latent heat    dT/dh        dx/dh\n";
  for (const Row& r : p.twoPhase)
    out += row(r);
  return out + " %%END PROP\n";
}

inline std::string sthx(int stream, double set, double indicator, double base = 300) {
  std::string out = keyLine("%%STHX", stream, "WATER");
  out += row({372, double(stream), 1, set, indicator, 1e-20});
  out += row({0, 0, 1e-20, 1e-20, 1e-20, 1e-20});
  std::vector<double> t, h, x;
  // 120 points fill 20 lines of six per block. With the default base the temperatures run from 301
  // to 420.
  for (int k = 1; k <= 120; ++k) {
    t.push_back(base + k);
    h.push_back(1000.0 * k);
    x.push_back(k / 128.0);
  }
  out += " %* Temperatures\n" + valueLines(t) + " %* Specific enthalpies\n" + valueLines(h);
  if (indicator == 2) out += " %* Qualities\n" + valueLines(x);
  return out + " %%END STHX\n";
}

struct Component {
  double source = 2, bank = 17, phase = 2, molWeight = 44.1, mass = 0.5, mole = 0.25;
};

// The component range and the rows are independent, and nothing here matches them: a well-formed
// section for components 3 to 5 needs three rows, and one for 0 to 0 none. With points set, the
// header announces two temperature points and two more blocks follow the rows.
inline std::string frac(double stream, double set, double first, double last,
                        const std::vector<Component>& rows, bool points = false) {
  char b[8];
  std::snprintf(b, sizeof b, "%2d", int(stream));
  std::string out = std::string(" %%FRAC Stream ") + b + "\n";
  out += row({40, stream, 1, set, 1e-20, 12});
  out += row({first, last, points ? 1.0 : 0.0, points ? 2.0 : 0.0, 1e-20, 1e-20});
  out += " %* source     bank No.        phase       mol.wt    mass frac.   mole frac.\n";
  for (const Component& c : rows)
    out += row({c.source, c.bank, c.phase, c.molWeight, c.mass, c.mole});
  if (points) {
    out += " %*     T        liq.h        vap.h  vap.mol.fr.\n";
    out += row({300, 1, 2, 0.5, 1e-20, 1e-20}) + row({310, 1, 2, 0.5, 1e-20, 1e-20});
    out += " %* Phase compositions, x1,y1; x2,y2; etc. for  1 components,  at  2 T points\n";
    out += row({0.1, 0.2, 1e-20, 1e-20, 1e-20, 1e-20}) + row({0.1, 0.2, 1e-20, 1e-20, 1e-20, 1e-20});
  }
  return out + " %%END FRAC\n";
}

inline std::string cnam(int lines = 20) {
  std::string out = " %%CNAM\n";
  for (int k = 1; k <= lines; ++k)
    out += " COMP " + std::to_string(k) + std::string(14, ' ') + "\n";
  // A list of any length but 20 also loses its end line, so the text stops inside the names as a
  // cut file would.
  return lines == 20 ? out + " %%END CNAM\n" : out;
}

// Every member of the property store, to compare two states.
inline std::string propertyStoreText() {
  const PropertyStore& s = gPropStore;
  std::string out;
  auto add = [&](const auto& v) {
    for (const auto& e : v) {
      if constexpr (std::is_same_v<std::decay_t<decltype(e)>, std::string>) out += e + "|";
      else out += std::to_string(e) + ",";
    }
    out += ";";
  };
  // giFracSectionCount is a global beside the store, not a member of it, and has to be added by
  // name.
  out += std::to_string(s.giPropStreamCount) + "," + std::to_string(s.giPropSetCount) + "," +
         std::to_string(s.giPropUnitSet) + "," + std::to_string(s.giPropMaxPoints) + "," +
         std::to_string(giFracSectionCount) + ";";
  add(s.giPropSetsOfStream);
  add(s.gsPropStreamName);
  add(s.giPropSetStream);
  add(s.gfPropSetPressure);
  add(s.giPropLiquidPoints);
  add(s.giPropVapourPoints);
  add(s.giPropTwoPhasePoints);
  add(s.giPropLastLatentPoint);
  add(s.giFracSectionStream);
  add(s.giFracFirstComp);
  add(s.giFracLastComp);
  add(s.gsComponentNames);
  auto table = [&](const auto& t) {
    // The dimensions go first, so a table that grew shows up even when its new cells hold zeros.
    out += std::to_string(t.size1()) + "x" + std::to_string(t.size2()) + "x" +
           std::to_string(t.size3()) + ":";
    for (std::size_t i = 0; i < t.size1(); ++i)
      for (std::size_t j = 0; j < t.size2(); ++j)
        for (std::size_t k = 0; k < t.size3(); ++k) {
          const auto& v = t.at(i, j, k);
          // The compile-time branch keeps get_if away from float tables, where it would not
          // compile. A variant cell with neither number nor text still leaves its comma, which
          // keeps the positions.
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
            out += std::to_string(v) + ",";
          } else {
            if (const float* f = std::get_if<float>(&v)) out += std::to_string(*f);
            if (const std::string* x = std::get_if<std::string>(&v)) out += *x;
            out += ",";
          }
        }
    out += ";";
  };
  table(s.gfPropData);
  table(s.gfSTHXCurve);
  table(s.gvFracData);
  return out;
}

// The reader's fixture with the property readers installed and the tables
// filled, as the results menu has them before a read.
class PropertyRead : public ResultsCase {
 protected:
  void SetUp() override {
    ResultsCase::SetUp();
    installProgramStrings();
    sb_InitPPOutputCaptions();
    sb_InitPPOutputFormats();
    installPropertySectionReaders();
    sb_ClearPropertyStore();
    // Replaces the whole struct, counts included, because a read keeps the earlier counts until a
    // control block arrives.
    gPropStore = PropertyStore{};
  }
  void TearDown() override {
    setStringResourceReader({});
    ResultsCase::TearDown();
  }
  // A results file of the control section and the property sections.
  void readProperties(const std::string& sections) { read(control() + sections); }
};

}  // namespace keld::app::test
