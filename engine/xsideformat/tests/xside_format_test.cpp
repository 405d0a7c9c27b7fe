// The walk of XSUSER.DAT over the files the engine and the databank window
// both meet: every entry and the stop, by file.

#include "engine/xsideformat/xside_format.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace keld::xsideformat {
namespace xside_format_test {

std::string header(int number, const std::string& identity, const std::string& elements,
                   const std::string& kind) {
  std::ostringstream s;
  s.width(10);
  s << number;
  std::string id = identity;
  id.resize(kIdentityWidth, ' ');
  return s.str() + id + elements + kind;
}
const std::string kMethods = "0.100E+010.100E+010.100E+010.100E+01";
const std::string kSix = "0.100E+010.200E+010.300E+010.400E+010.500E+010.600E+01";

// An entry of kind E (five lines) or N (four, the last of four values).
std::string entry(int number, const std::string& identity, const std::string& kind,
                  const std::string& end = "\n") {
  std::string s = header(number, identity, kMethods, kind) + end;
  const int lines = kind == "N" ? 3 : 4;
  for (int l = 0; l < lines; ++l)
    s += (kind == "N" && l == 2 ? kSix.substr(0, 36) : kSix) + end;
  return s;
}

struct Expected {
  std::string identities;  // joined by "|", trimmed
  std::string kinds;       // N, E, T (truncated)
  Stop stop;
  int stopLine;
};

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

TEST(XsideFormatWalk, EveryEntryAndTheStopOfEachFile) {
  std::string hundredOne;
  for (int i = 1; i <= 101; ++i) hundredOne += entry(i, "E" + std::to_string(i), "E");
  std::string hundredNames, hundredKinds;
  for (int i = 1; i <= 100; ++i) {
    hundredNames += (i > 1 ? "|E" : "E") + std::to_string(i);
    hundredKinds += "E";
  }
  std::string noLastEnd = entry(1, "A", "E");
  noLastEnd.pop_back();
  struct Case {
    const char* name;
    std::string bytes;
    Expected want;
  };
  const Case kCases[] = {
      {"empty", "", {"", "", Stop::End, 0}},
      {"kind N", entry(1, "FIN N", "N"), {"FIN N", "N", Stop::End, 0}},
      {"letter X read as E", entry(1, "A", "X") + entry(2, "B", "N"), {"A|B", "EN", Stop::End, 0}},
      {"truncated last entry",
       entry(1, "A", "E") + header(2, "B", kMethods, "E") + "\n" + kSix + "\n" + kSix + "\n",
       {"A|B", "ET", Stop::Truncated, 8}},
      {"unreadable third line",
       entry(1, "A", "E") + header(2, "B", kMethods, "E") + "\n" + kSix + "\nnot a number\n",
       {"A|B", "ET", Stop::Truncated, 8}},
      {"unreadable header", entry(1, "A", "E") + "header?\n" + kSix + "\n", {"A", "E", Stop::Unreadable, 6}},
      {"101 entries", hundredOne, {hundredNames, hundredKinds, Stop::Overflow, 501}},
      {"CR LF", entry(1, "A", "E", "\r\n") + entry(2, "B", "E", "\r\n"), {"A|B", "EE", Stop::End, 0}},
      {"no line end on the last line", noLastEnd, {"A", "E", Stop::End, 0}},
      {"blank line after the last entry", entry(1, "A", "E") + "\n", {"A", "E", Stop::End, 0}},
  };
  for (const Case& c : kCases) {
    const Walk w = walkEntries(splitLines(c.bytes));
    std::string names, kinds;
    for (const Entry& e : w.entries) {
      names += (names.empty() && kinds.empty() ? "" : "|") + trimmed(e.identity);
      kinds += e.kind == Kind::N ? 'N' : e.kind == Kind::E ? 'E' : 'T';
    }
    EXPECT_EQ(names, c.want.identities) << c.name;
    EXPECT_EQ(kinds, c.want.kinds) << c.name;
    EXPECT_EQ(w.stop, c.want.stop) << c.name;
    EXPECT_EQ(w.stopLine, c.want.stopLine) << c.name;
  }
}

TEST(XsideFormatWalk, ValuesByTheirColumnsWithImpliedDecimals) {
  // A field without a point has three implied decimals; a comma or a quote
  // inside the identity is part of it.
  const std::string text = header(7, "a,\"b\" c", "     2000     1000    1.5E0  0.3E+01", "E") +
                           "\n" + kSix + "\n" + kSix + "\n" + kSix + "\n" + kSix + "\n";
  const Walk w = walkEntries(splitLines(text));
  ASSERT_EQ(w.entries.size(), 1u);
  const Entry& e = w.entries[0];
  EXPECT_EQ(e.number, 7);
  EXPECT_EQ(e.identity, "a,\"b\" c   ");
  EXPECT_FLOAT_EQ(e.e[1], 2.0f);
  EXPECT_FLOAT_EQ(e.e[2], 1.0f);
  EXPECT_FLOAT_EQ(e.e[3], 1.5f);
  EXPECT_FLOAT_EQ(e.e[4], 3.0f);
  EXPECT_FLOAT_EQ(e.e[5], 1.0f);
  EXPECT_FLOAT_EQ(e.e[28], 6.0f);
  EXPECT_EQ(e.present, 28);
  // 1.5 is taken as the engine takes a code: 1.
  EXPECT_EQ(elementCode(e.e[3]), 1);
}

TEST(XsideFormatWalk, TheEntryCheckRefusesWhatTheEngineRefuses) {
  CodeRanges ranges{{{11, 0, 15}, {16, 0, 50}, {17, 0, 100}, {23, 0, 2}, {28, 0, 50}}};
  Entry e;
  e.present = 28;
  EXPECT_FALSE(badElement(e, ranges));
  e.e[2] = 12;  // a method digit of 12
  EXPECT_EQ(badElement(e, ranges), 2);
  e.e[2] = 1;
  e.e[11] = 40;  // a fin type beyond its range
  EXPECT_EQ(badElement(e, ranges), 11);
  e.e[11] = 7;
  e.e[9] = 2e15f;  // beyond the largest given value
  EXPECT_EQ(badElement(e, ranges), 9);
}

}  // namespace xside_format_test
}  // namespace keld::xsideformat
