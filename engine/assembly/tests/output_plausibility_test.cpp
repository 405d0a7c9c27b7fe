// What a process engineer reads in the outputs of whole runs, with the real
// calculation phases and the floating-point traps on: the example deck (as it
// stands and with the step tables and every page asked for) and the engine's
// test decks. No result field of the lineprinter, 80-column and brief
// outputs overflows into asterisks; no value of the interface file is an
// unset marker scaled by arithmetic or rounding noise (strictly between
// 1E-21 and 1E-18 but not the marker itself); the tube-side and X-side
// duties of every calculated case agree within 0.5 %; the group table adds
// up to the unit; every liquid property the deck's tables give reaches the
// main page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assembly/tests/deck_edit_support.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/common/fixed_text.h"
#include "keld_test_paths.h"
#include "platform/tests/fp_traps.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace output_plausibility_test {

using test::Lines;

const std::string kExample = std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI";
const std::string kDecks = std::string(KELD_TEST_DIR) + "/decks";

// The example with the final sweep's step tables (line 010 field 3) and every
// page (line 011) asked for: its interface file holds the step records too.
Lines detailedExample() {
  Lines deck = test::fileLines(kExample);
  for (std::string& line : deck) {
    if (line.rfind("010 ", 0) == 0) {
      line.resize(std::max<std::size_t>(line.size(), 34), ' ');
      line.replace(24, 10, "         1");
    } else if (line.rfind("011 ", 0) == 0) {
      line = test::record("011", {"1", "1", "1", "1", "1", "1"});
    }
  }
  return deck;
}

// The example with every page and inputs left unset that the first case
// gives: the ground clearance and the distance to the exchanger exit, the fan
// speed, the tube-side and the X-side fouling (the second case has no
// tube-side fouling either).
Lines unsetExample() {
  Lines deck = detailedExample();
  test::setField(deck, "START", "161", 1, "*");
  test::setField(deck, "START", "161", 2, "*");
  test::setField(deck, "START", "162", 4, "*");
  test::setField(deck, "START", "240", 2, "*");
  test::setField(deck, "START", "253", 6, "*");
  return deck;
}

// The outputs of one run, by extension letter.
struct RunOutputs {
  std::string name;
  std::map<char, Lines> files;
};

RunOutputs runDeck(const std::string& name, const Lines& deck, const std::string& extra = "") {
  platform::test::TestFolder folder;
  const std::string path = folder.file("CASE.KDI");
  test::writeLines(path, deck);
  if (!extra.empty())
    std::filesystem::copy_file(extra, folder.file("CASE.KDU"));
  test::startAssembledEngine(true);
  {
    platform::test::FpTraps traps;
    test::runDeck(path, folder.path());
  }
  test::stopAssembledEngine();
  RunOutputs r{name, {}};
  for (char c : {'L', 'T', 'V', 'F'})
    r.files[c] = test::fileLines(folder.file(std::string("CASE.KD") + c));
  return r;
}

// Every run the checks read, made once for the whole suite.
const std::vector<RunOutputs>& runs() {
  static const std::vector<RunOutputs> all = [] {
    std::vector<RunOutputs> out;
    out.push_back(runDeck("example", test::fileLines(kExample)));
    out.push_back(runDeck("example with every page", detailedExample()));
    out.push_back(runDeck("example with unset inputs", unsetExample()));
    std::vector<std::filesystem::path> decks;
    for (const auto& entry : std::filesystem::directory_iterator(kDecks))
      if (entry.path().extension() == ".KDI") decks.push_back(entry.path());
    std::sort(decks.begin(), decks.end());
    for (const auto& deck : decks) {
      std::filesystem::path ubends = deck;
      ubends.replace_extension(".KDU");
      out.push_back(runDeck(deck.filename().string(), test::fileLines(deck.string()),
                            std::filesystem::exists(ubends) ? ubends.string() : ""));
    }
    return out;
  }();
  return all;
}

// A run of two or more asterisks is a field that overflowed, unless it is
// decoration: a line of nothing but asterisks and blanks, asterisks beside a
// text (a letter or a bracket is the nearest character on either side), or
// the asterisks that end a line framed by asterisks at its start.
bool overflows(const std::string& line) {
  if (line.find_first_not_of("* ") == std::string::npos) return false;
  const std::size_t first = line.find_first_not_of(' ');
  const bool framed = line.compare(first, 2, "**") == 0;
  std::size_t at = 0;
  while ((at = line.find("**", at)) != std::string::npos) {
    std::size_t end = line.find_first_not_of('*', at);
    if (end == std::string::npos) end = line.size();
    const std::size_t before = at == 0 ? std::string::npos : line.find_last_not_of(' ', at - 1);
    const std::size_t after = line.find_first_not_of(' ', end);
    const auto text = [&line](std::size_t i) {
      if (i == std::string::npos) return false;
      const unsigned char c = static_cast<unsigned char>(line[i]);
      return std::isalpha(c) != 0 || c == '(' || c == ')';
    };
    const bool framing = framed && (at == first || after == std::string::npos);
    if (!framing && !text(before) && !text(after)) return true;
    at = end;
  }
  return false;
}

TEST(OutputPlausibility, NoResultFieldOverflows) {
  for (const RunOutputs& r : runs()) {
    for (char c : {'L', 'T', 'V'}) {
      const Lines& lines = r.files.at(c);
      for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_FALSE(overflows(lines[i]))
            << r.name << " .KD" << c << " line " << i + 1 << ": " << lines[i];
    }
  }
}

// The values of the interface file, with their section and case.
struct Value {
  int caseNumber = 0;
  std::string section;
  int index = 0;  // 1 the first value of the section
  double value = 0.0;
  std::string text;
};

std::vector<Value> interfaceValues(const Lines& file) {
  std::vector<Value> out;
  int caseNumber = 0;
  std::string section;
  int index = 0;
  for (const std::string& line : file) {
    const std::string trimmed(trimRight(line));
    const std::size_t first = trimmed.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    if (trimmed.compare(first, 2, "%%") == 0) {
      section = trimmed.substr(first);
      if (section == "%%CONTROL") ++caseNumber;
      index = 0;
      continue;
    }
    std::istringstream in(trimmed);
    for (std::string token; in >> token;) {
      char* end = nullptr;
      const double v = std::strtod(token.c_str(), &end);
      if (end == token.c_str() || *end != '\0') continue;
      out.push_back({caseNumber, section, ++index, v, token});
    }
  }
  return out;
}

TEST(OutputPlausibility, NoInterfaceValueIsAScaledMarkerOrNoise) {
  for (const RunOutputs& r : runs()) {
    for (const Value& v : interfaceValues(r.files.at('F'))) {
      const double m = std::fabs(v.value);
      const bool marker = v.value > 0.0 && std::fabs(v.value - 1.0e-20) < 1.0e-26;
      EXPECT_FALSE(m > 1.0e-21 && m < 1.0e-18 && !marker)
          << r.name << " case " << v.caseNumber << " " << v.section << " value " << v.index << ": "
          << v.text;
    }
  }
}

// The duty of each side of every calculated case from the two process
// records (value 2 the side, value 103 the magnitude of its total, W).
struct Duties {
  double tube = 0.0, xside = 0.0;
};

std::map<int, Duties> dutiesOf(const Lines& kdf) {
  std::map<int, Duties> out;
  std::map<std::pair<int, int>, std::map<int, double>> records;  // (case, record) -> values
  int record = 0;
  for (const Value& v : interfaceValues(kdf)) {
    if (v.section != "%%PROC") continue;
    if (v.index == 1) ++record;
    records[{v.caseNumber, record}][v.index] = v.value;
  }
  for (const auto& [key, values] : records) {
    const auto side = values.find(2), total = values.find(103);
    if (side == values.end() || total == values.end()) continue;
    (side->second == 1.0 ? out[key.first].tube : out[key.first].xside) = total->second;
  }
  return out;
}

TEST(OutputPlausibility, TubeSideAndXsideDutiesAgree) {
  int cases = 0;
  for (const RunOutputs& r : runs()) {
    for (const auto& [n, d] : dutiesOf(r.files.at('F'))) {
      if (!(d.tube > 1.0) || !(d.xside > 1.0) || d.tube > 1.0e19 || d.xside > 1.0e19)
        continue;  // not calculated
      ++cases;
      EXPECT_LE(std::fabs(d.tube - d.xside) / d.tube, 0.005)
          << r.name << " case " << n << ": tube side " << d.tube << ", X side " << d.xside;
    }
  }
  EXPECT_GT(cases, 0);
}

// The group table of the header geometry page: the X-side duties of the
// groups add up to the unit's X-side load.
TEST(OutputPlausibility, GroupTableAddsUpToTheUnit) {
  const RunOutputs& r = runs()[1];
  const Lines& lp = r.files.at('L');
  std::vector<double> groupSums;
  for (const std::string& line : lp) {
    if (line.rfind("  TOTAL DUTY    ", 0) != 0) continue;
    std::istringstream in(line.substr(24));
    double sum = 0.0;
    for (double v; in >> v;)
      sum += v;
    groupSums.push_back(sum);
  }
  std::vector<double> unitTotals;
  for (const std::string& line : lp) {
    if (line.find(" 16 TOTAL CALCULATED ") == std::string::npos) continue;
    std::istringstream in(line.substr(line.find("CALCULATED") + 10));
    double tube = 0.0, xside = 0.0;
    in >> tube >> xside;
    unitTotals.push_back(xside);
  }
  ASSERT_EQ(groupSums.size(), 2u);
  ASSERT_GE(unitTotals.size(), 2u);
  // Within the printing of the group values (the first case, with its inlet
  // distribution, to the watt; the second to the kilowatt).
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE("case " + std::to_string(k + 1));
    EXPECT_NEAR(groupSums[k], unitTotals[k], 0.001 * std::fabs(unitTotals[k]) + 0.5);
  }
  // The X-side step tables say where the row's pressure drop stands.
  EXPECT_NE(std::find_if(lp.begin(), lp.end(),
                         [](const std::string& l) {
                           return l.find("(PRESSURE DROP: ACROSS THE WHOLE TUBE ROW") !=
                                  std::string::npos;
                         }),
            lp.end());
}

// Interpolation in the deck's table lines, linear or in the logarithms of
// the property: temperature line `tLine`, property line `pLine` (six fields
// of ten columns from column 5 each).
double fromTable(const Lines& deck, const std::string& tLine, const std::string& pLine, double t,
                 bool logarithmic) {
  auto fields = [&deck](const std::string& key) {
    std::vector<double> v;
    for (const std::string& line : deck) {
      if (line.rfind(key + " ", 0) != 0) continue;
      for (std::size_t at = 4; at + 1 < line.size(); at += 10)
        v.push_back(std::stod(line.substr(at, 10)));
      break;
    }
    return v;
  };
  const std::vector<double> ts = fields(tLine), ps = fields(pLine);
  for (std::size_t k = 1; k < ts.size() && k < ps.size(); ++k) {
    if (t > ts[k]) continue;
    const double w = (t - ts[k - 1]) / (ts[k] - ts[k - 1]);
    if (logarithmic) return std::exp(std::log(ps[k - 1]) + w * std::log(ps[k] / ps[k - 1]));
    return ps[k - 1] + w * (ps[k] - ps[k - 1]);
  }
  return 0.0;
}

// The first two values after label `label` on a main-page line, in the n-th
// line that holds it (1 the first): the tube side's inlet and outlet.
std::pair<double, double> pageValues(const Lines& lp, const std::string& label, int n) {
  int seen = 0;
  for (const std::string& line : lp) {
    const std::size_t at = line.find(label);
    if (at == std::string::npos || ++seen != n) continue;
    std::istringstream in(line.substr(at + label.size()));
    double a = 0.0, b = 0.0;
    in >> a >> b;
    return {a, b};
  }
  return {0.0, 0.0};
}

// Every liquid property the glycol's tables give (lines 312 to 316 over the
// temperatures of line 311) reaches the main page at the inlet and outlet
// temperatures; the condenser's liquid, calculated from its components, has
// all five at the outlet.
TEST(OutputPlausibility, EveryGivenPropertyReachesTheMainPage) {
  const Lines& lp = runs()[0].files.at('L');
  const Lines glycol = test::caseOf(test::fileLines(kExample), 1);
  const auto temperatures = pageValues(lp, "  1 TEMPERATURE (C)", 1);
  ASSERT_GT(temperatures.first, temperatures.second);
  // The page's units are those of the deck's table (units system 1 there:
  // C, kg/m3, kJ/kg K, cP, W/m K, dyn/cm); the viscosity goes in logarithms.
  struct Property {
    const char* label;
    const char* line;
    bool logarithmic;
  };
  const Property properties[] = {{" 11 DENSITY       (KG/M3)", "312", false},
                                 {" 13 SPECIFIC HEAT (KJ/KG C)", "313", false},
                                 {" 12 VISCOSITY     (CENTIPOISE)", "314", true},
                                 {" 14 CONDUCTIVITY  (W/M K)", "315", false},
                                 {" 15 SURFACE TENSION (DYN/CM)", "316", false}};
  for (const Property& p : properties) {
    SCOPED_TRACE(p.label);
    const auto shown = pageValues(lp, p.label, 1);
    const double in = fromTable(glycol, "311", p.line, temperatures.first, p.logarithmic);
    const double out = fromTable(glycol, "311", p.line, temperatures.second, p.logarithmic);
    // Within the rounding of the printed temperatures (0.05 K).
    EXPECT_NEAR(shown.first, in, 0.003 * in);
    EXPECT_NEAR(shown.second, out, 0.003 * out);
    const auto condenser = pageValues(lp, p.label, 2);
    EXPECT_GT(condenser.second, 0.0) << "the condenser's outlet liquid";
  }
}

}  // namespace output_plausibility_test
}  // namespace keld::engine
