// Damaged, truncated and foreign interface files: each read ends with the
// failure box and its code, no results available, and nothing written
// outside a table (the tests run under the address sanitizer). Line ends of
// any of the three kinds read the same.

#include <string>

#include "app/results/tests/kdf_fixture.h"

namespace keld::app::test {
namespace {

// Feeds the reader broken text through the fixture's read() and checks what is left behind: one
// box with the expected code and gbResultsAvailable false. Two tables drive this, one of
// ready-made texts with their codes and one of section keys cut short after a single line of
// values. The last test works the other way round: the store bytes of a sound LF file are the
// measure for the same text with CR LF and CR ends.
class BadInput : public ResultsCase {};

// Lays out a record as record() does, but puts the raw token at place `at`, so text that field()
// cannot produce can stand there. With n 690 and at 49 the token opens the ninth line, as 48
// values fill eight. A line is closed only after a sixth value, so n must be a multiple of six for
// a following key to start its own line.
std::string withValue(const std::string& key, int n, int at, const std::string& token) {
  std::string s = " " + key + "\n";
  for (int k = 1; k <= n; ++k) {
    if (k == at) {
      s += " " + token;
    } else {
      s += field(k == 1 ? n : k == n ? 2e20 : 1e-20);
    }
    if (k % 6 == 0) s += "\n";
  }
  return s;
}

TEST_F(BadInput, EachDamageEndsTheReadWithItsCode) {
  const std::string good = control();
  std::string binary;
  // 131 is odd, so the 4096 bytes hold each byte value 16 times, line ends and zero bytes
  // included.
  for (int k = 0; k < 4096; ++k)
    binary += static_cast<char>((k * 131 + 7) % 256);
  std::string streams;
  for (int s = 1; s <= 151; ++s)
    streams += section("%%STRE", 240, {{2, s}});
  struct Case {
    std::string text;
    int code;
    const char* why;
  } const cases[] = {
      {withValue("%%CONTROL", 24, 3, "13,1"), 102, "a decimal comma"},
      {good + withValue("%%GEOM", 690, 49, "1.#INF"), 102, "1.#INF"},
      {good + withValue("%%GEOM", 690, 49, "nan"), 102, "nan"},
      {good + withValue("%%GEOM", 690, 49, "inf"), 102, "inf"},
      {good + withValue("%%GEOM", 690, 49, "1E39"), 103, "beyond single precision"},
      {withValue("%%CONTROL", 24, 16, "1E400"), 103, "beyond double precision"},
      {withValue("%%CONTROL", 24, 5, "40000"), 103, "a dropped whole number beyond 16 bits"},
      {good + withValue("%%DIAGNOSTIC", 24, 2, "40000"), 103, "a count beyond 16 bits"},
      {good + withValue("%%GEOM", 690, 49, "1.0E"), 102, "an exponent without digits"},
      {good + withValue("%%GEOM", 690, 49, "--1"), 102, "two signs"},
      {good + withValue("%%GEOM", 690, 49, std::string(10000, '1')), 103, "a line of 10 000 digits"},
      {good + " %%GEOM\n" + std::string(10000, 'x') + "\n", 102, "a line of 10 000 letters"},
      {binary, 105, "a binary file without a control section"},
      {" %%GEOM\n" + record(690, {}), 105, "a file without a control section"},
      {good + streams, 104, "a stream slot beyond 150"},
      {good + " %%DIAGNOSTIC\n" + record(24, {}) + " %%PROC\n text of the errors file\n" +
           record(18, {}) + " %%END DIAGNOSTICS\n",
       102, "a %%PROC line inside the diagnostics text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The fixture lives through the whole loop; a box kept from the previous case would make the
    // count two.
    boxes.clear();
    read(c.text);
    EXPECT_FALSE(gbResultsAvailable);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], readFailure(c.code));
    EXPECT_EQ(giResultsFileNo, 0) << "the file closed";
  }
}

// A file that ends inside each kind of section.
TEST_F(BadInput, FileEndingInsideEachSection) {
  const char* const keys[] = {"%%CONTROL", "%%DIAGNOSTIC", "%%GEOM", "%%FINS Fin 1", "%%PROC",
                              "%%MISC", "%%TSPD", "%%XSPD", "%%INTS", "%%DESI", "%%FANC",
                              "%%STRE", "%%TITLE"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    boxes.clear();
    // With a control section in front, %%CONTROL would be a repeated one, which gives another box
    // and leaves the results available.
    std::string head = std::string(key) == "%%CONTROL" ? "" : control();
    // The pass records are read only for the passes of the geometry.
    if (std::string(key) == "%%TSPD") head += section("%%GEOM", 690, {{55, 2}});
    // Six values or one title line are less than any of these sections needs, so the file ends
    // inside it.
    read(head + " " + key + "\n" + field(24) + field(1) + field(1) + field(1) + field(1) +
         field(1) + "\n");
    EXPECT_FALSE(gbResultsAvailable);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], readFailure(101));
  }
}

// CR-only and LF-only files read as CR LF files do.
TEST_F(BadInput, LineEndsOfEveryKindReadTheSame) {
  const std::string lf = control(13.1, 2) + " %%TITLE\n H\n I\n J\n 4\n 5\n 6\n C\n L\n S\n" +
                         section("%%GEOM", 690, {{49, 6.5}, {55, 2}, {682, 3}}) +
                         section("%%PROC", 180, {{67, 351.5}});
  auto withEnds = [&](const std::string& end) {
    std::string out;
    for (char c : lf)
      out += c == '\n' ? end : std::string(1, c);
    return out;
  };
  read(lf);
  ASSERT_TRUE(gbResultsAvailable);
  // Proves that the last section was reached, so the comparison below is not between two nearly
  // empty stores.
  ASSERT_FLOAT_EQ(gfInletTemp[1], 351.5f);
  const std::string expected = storeBytes();
  for (const char* end : {"\r\n", "\r"}) {
    clearResultsStore();
    read(withEnds(end));
    EXPECT_TRUE(gbResultsAvailable);
    EXPECT_TRUE(storeBytes() == expected) << "line end of " << std::string(end).size();
  }
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace keld::app::test
