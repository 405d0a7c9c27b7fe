// The engine reads a deck the library wrote as it reads the original: D0,
// read by the library and written again (W1, the plain deck of the XML
// form), and D0 itself go through the engine's deck reader, its range check
// and its defaults. The five input blocks hold the same values, and the
// property lines handed to the property package the same records and values,
// within the digits a 10-column field keeps. A value D0 gives equal to its
// default the library writes as not given, so there the engine's own
// default stands in W1: same value, flag "default" instead of "given".

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "datamodel/model/number_fit.h"
#include "datamodel/writer/tests/round_trip_support.h"
#include "engine/common/input_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/deck_line.h"
#include "engine/control/input_range.h"
#include "engine/control/tests/deck_test_support.h"
#include "engine/input/inpdef.h"

namespace keld::datamodel::testing {
namespace {

using engine::InputBlocks;

// What the engine makes of a deck: the blocks read, the blocks after the
// range check and the defaults, and the property lines.
struct EngineCase {
  InputBlocks read;
  InputBlocks checked;
  std::vector<engine::testing::PropertyLine> properties;
  std::string errors;
};

template <class Values, class Flags> void markGiven(const Values& values, Flags& flags) {
  for (std::size_t k = 0; k < Values::size(); ++k)
    if (values.data()[k] > engine::kUnset) flags.data()[k] = 6;
}

EngineCase engineRead(const std::vector<std::string>& lines) {
  EngineCase out;
  engine::testing::DeckHarness harness;
  harness.start();
  engine::testing::installPackage();
  EXPECT_EQ(harness.readLines(lines), 2);
  InputBlocks& b = engine::inputBlocks;
  // As the input phase does after reading.
  markGiven(b.DTOP, b.IDTOP);
  markGiven(b.DTGM, b.IDTGM);
  markGiven(b.DTPR, b.IDTPR);
  markGiven(b.DTDS, b.IDTDS);
  markGiven(b.DTPF, b.IDTPF);
  out.read = b;
  out.properties = harness.propertyLines;
  int status = 2;
  engine::INRNGE(b, 0, status);
  EXPECT_EQ(status, 2) << "the case passes the engine's range check";
  engine::INPDEF(b);
  engine::APPDEF(static_cast<int>(b.DTOP(1, 7) + 0.00001F), b);
  out.checked = b;
  for (int unit :
       {engine::testing::DeckHarness::kErrorsUnit, engine::testing::DeckHarness::kPrinterUnit})
    for (const std::string& l : engine::testing::DeckHarness::records(unit))
      if (l.rfind(" **", 0) == 0) out.errors += l + "\n";  // the messages, not the echo
  harness.stop();
  return out;
}

// Two reals the same within the digits of a 10-column field.
bool close(float a, float b) {
  if (a == b) return true;
  return std::fabs(static_cast<double>(a) - b) <=
         1E-6 * std::max(std::fabs(static_cast<double>(a)), std::fabs(static_cast<double>(b)));
}

struct BlockView {
  const char* name;
  const float* values;
  const int* flags;
  std::size_t size;
  int rows;
};

std::vector<BlockView> blocksOf(const InputBlocks& b) {
  return {{"DTOP", b.DTOP.data(), b.IDTOP.data(), b.DTOP.size(), engine::NDTOP},
          {"DTGM", b.DTGM.data(), b.IDTGM.data(), b.DTGM.size(), engine::NDTGM},
          {"DTPR", b.DTPR.data(), b.IDTPR.data(), b.DTPR.size(), engine::NDTPR},
          {"DTDS", b.DTDS.data(), b.IDTDS.data(), b.DTDS.size(), engine::NDTDS},
          {"DTPF", b.DTPF.data(), b.IDTPF.data(), b.DTPF.size(), engine::NDTPF}};
}

std::string where(const BlockView& v, std::size_t k) {
  return std::string(v.name) + "(" + std::to_string(k % 6 + 1) + "," + std::to_string(k / 6 + 1) +
         ")";
}

// The differences of the blocks; `defaultsStandIn` allows a value given in
// `d0` that `w1` leaves to the engine: not given after reading, the same
// value as a default after the defaults. The cells so allowed are counted.
std::string blockDiff(const InputBlocks& d0, const InputBlocks& w1, bool afterDefaults,
                      int& standIns, const std::set<std::string>& known) {
  std::ostringstream diff;
  const std::vector<BlockView> a = blocksOf(d0), b = blocksOf(w1);
  for (std::size_t n = 0; n < a.size(); ++n)
    for (std::size_t k = 0; k < a[n].size; ++k) {
      const float x = a[n].values[k], y = b[n].values[k];
      const int fx = a[n].flags[k], fy = b[n].flags[k];
      if (close(x, y) && fx == fy) continue;
      if (known.count(where(a[n], k)) != 0) continue;
      if (!afterDefaults && fx == 6 && fy == 0 && !(y > engine::kUnset)) {
        ++standIns;
        continue;
      }
      if (afterDefaults && fx == 6 && (fy == 1 || fy == 2) && close(x, y)) {
        ++standIns;
        continue;
      }
      diff << where(a[n], k) << " D0 " << x << " flag " << fx << ", W1 " << y << " flag " << fy
           << "\n";
    }
  return diff.str();
}

std::string propertyDiff(const std::vector<engine::testing::PropertyLine>& d0,
                         const std::vector<engine::testing::PropertyLine>& w1) {
  std::ostringstream diff;
  if (d0.size() != w1.size()) diff << "D0 " << d0.size() << " lines, W1 " << w1.size() << "\n";
  for (std::size_t i = 0; i < std::min(d0.size(), w1.size()); ++i) {
    bool same = d0[i].record == w1[i].record;
    for (std::size_t j = 0; j < 6; ++j)
      same = same && close(d0[i].values[j], w1[i].values[j]);
    if (same) continue;
    diff << "line " << i << ": D0 " << d0[i].record;
    for (float v : d0[i].values)
      diff << " " << v;
    diff << "; W1 " << w1[i].record;
    for (float v : w1[i].values)
      diff << " " << v;
    diff << "\n";
  }
  return diff.str();
}

// Whether the databank has an entry "0" for the detailed tables (010.3).
// Without it the library reads a deck's "0" as the item's default, "2", and
// the engine then reads the two decks differently; the databank of the main
// line has the entry.
bool detailedTablesZeroIsAnEntry(DBDataSet& ds) {
  ItemDataTypes& options = *ds.gxtOptionData();
  const ItemDataTypePtr v = options.Item(0, options.RecordIndex(10, 3, &ds));
  const NewItemType& def = *ds.gxtItems()->Item(v->iItemIndex());
  for (std::int16_t e = 0; e < def.iEnumCount; ++e)
    if (trimBlanks(
            ds.gxtEnums()->Item(static_cast<std::int16_t>(def.iEnumIndex + e))->sStoredVal) == "0")
      return true;
  return false;
}

// The plain deck the library writes for the deck lines `d0`; `known` gets
// the cells the engine is known to read differently.
std::vector<std::string> writtenDeck(const std::string& tag, const std::vector<std::string>& d0,
                                     std::set<std::string>& known) {
  const std::string base =
      ::testing::TempDir() + "/keld_engine_" + std::to_string(::getpid()) + "_" + tag;
  writeText(base + "_d0.KDI", joinLines(d0, "\r\n"));
  MessageBoxes boxes;
  auto ds = keldCase();
  ds->fn_ReadInputFile(base + "_d0.KDI", nullptr);
  EXPECT_FALSE(ds->ErrorReadingInputFile) << boxes.all;
  if (!detailedTablesZeroIsAnEntry(*ds)) known.insert("DTOP(3,1)");
  EXPECT_EQ(ds->sb_WriteInputData(base + "_w1.KDI"), 0) << boxes.all;
  std::vector<std::string> w1 = deckLines(deckOfXmlFile(base + "_w1.KDI"));
  std::remove((base + "_d0.KDI").c_str());
  std::remove((base + "_w1.KDI").c_str());
  return w1;
}

void sameForTheEngine(const std::string& tag, const std::vector<std::string>& d0Lines) {
  std::set<std::string> known;
  const std::vector<std::string> w1Lines = writtenDeck(tag, d0Lines, known);
  const EngineCase d0 = engineRead(d0Lines);
  const EngineCase w1 = engineRead(w1Lines);
  int given = 0;
  for (const BlockView& v : blocksOf(d0.read))
    given += static_cast<int>(std::count(v.flags, v.flags + v.size, 6));
  EXPECT_GT(given, 50) << "the engine reads the deck's values";
  EXPECT_FALSE(d0.properties.empty()) << "and its property lines";
  int standInsRead = 0, standInsChecked = 0;
  EXPECT_EQ(blockDiff(d0.read, w1.read, false, standInsRead, known), "") << "as read";
  EXPECT_EQ(blockDiff(d0.checked, w1.checked, true, standInsChecked, known), "")
      << "after the range check and the defaults";
  EXPECT_EQ(propertyDiff(d0.properties, w1.properties), "");
  EXPECT_EQ(d0.errors, w1.errors) << d0.errors;
  if (getenv("KELD_ENGINE_ERRORS")) std::printf("%s", d0.errors.c_str());
  // Every value left to the engine reads as the same value again.
  EXPECT_LE(standInsChecked, standInsRead);
  std::printf("[ %s: %d values D0 gives at their defaults are left to the engine ]\n", tag.c_str(),
              standInsRead);
}

TEST(EngineReads, TheFirstCaseOfTheExampleDeck) { sameForTheEngine("example1", exampleCase(0)); }

TEST(EngineReads, TheSecondCaseOfTheExampleDeck) { sameForTheEngine("example2", exampleCase(1)); }

TEST(EngineReads, TheFixtureDeckOfEveryRecord) {
  sameForTheEngine("every", deckLines(readText(std::string(KELD_SOURCE_DIR) +
                                               "/datamodel/writer/tests/data/every_record.KDI")));
}

// The significant digits of a number's text: those of its mantissa from the
// first that is not 0.
int significantDigits(const std::string& text) {
  int n = 0;
  bool started = false;
  for (char c : text) {
    if (c == 'E') break;
    if (c < '0' || c > '9') continue;
    if (c != '0') started = true;
    if (started) ++n;
  }
  return n;
}

// A single as the writers fit it into a 10-column field reads back through
// the engine's number reader and the library's alike: to the same single when
// its shortest exact text fits, otherwise to the value rounded to at least
// five significant digits (four beyond 1E+29 and below 1E-29, where the
// engine takes fewer digits).
TEST(EngineReads, EveryFittedNumber) {
  std::vector<float> values{
      1.234567E-5F, 123456.78912F, 0.0001234567F, -3.4028235E38F, 1.17549435E-38F,
      9.999999E9F,  -0.1234567F,   1E-36F,        0.0F,           100000.0F};
  for (int e = -38; e <= 38; ++e)
    for (double m : {1.0, 1.2345678, 9.9999999, -7.654321, 5.0})
      values.push_back(static_cast<float>(m * std::pow(10.0, e)));
  std::uint32_t seed = 12345;
  for (int k = 0; k < 20000; ++k) {
    seed = seed * 1664525U + 1013904223U;
    const float v = static_cast<float>(std::ldexp(1.0 + (seed >> 8) / 16777216.0, k % 200 - 100));
    values.push_back(k % 2 ? -v : v);
  }
  int exact = 0;
  for (float value : values) {
    if (!std::isfinite(value)) continue;
    const std::string text = fitNumberInColumns(value, 10);
    ASSERT_LE(text.size(), 10u) << value;
    const std::string line = "110 " + std::string(10 - text.size(), ' ') + text;
    int last = 0, error = -1;
    float engine = 0;
    engine::RDNUMB(engine::kWidthFixed, line, 5, last, engine, error);
    const double size = std::fabs(static_cast<double>(value));
    // The engine reads no text of a size from about 1E+34 or below about
    // 1E-33: its exponent and all digits together stay within 37.
    if (size > 0 && (size < 1E-33 || size >= 9.5E33)) continue;
    ASSERT_EQ(error, 0) << text;
    const auto library = static_cast<float>(readLeadingNumber(text));
    EXPECT_EQ(engine, library) << text << ": both read the nearest single";
    char shortest[32];
    for (int digits = 1; digits <= 9; ++digits) {
      std::snprintf(shortest, sizeof shortest, "%.*g", digits, static_cast<double>(value));
      if (std::strtof(shortest, nullptr) == value) break;
    }
    if (engine == value) {
      ++exact;
      continue;
    }
    EXPECT_GT(std::string(shortest).size(), 10u) << text << " where " << shortest << " fits";
    // Rounded to its significant digits, five at least where the engine
    // takes them: from 1E-25 to 1E+29 in size, a positive single from 1E-29
    // (the sign takes the column of the fifth digit).
    const int kept = significantDigits(text);
    if (size <= 1E29 && size >= (value > 0 ? 1E-29 : 1E-25)) {
      EXPECT_GE(kept, 5) << text;
    }
    EXPECT_NEAR(engine, value, size * (0.5 * std::pow(10.0, 1 - kept) + 1.2E-7) + 1E-45)
        << text << ": rounded to its digits, then to the nearest single";
  }
  EXPECT_GT(exact, 1000);
}

}  // namespace
}  // namespace keld::datamodel::testing
