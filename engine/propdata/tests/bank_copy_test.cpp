// Bank copies of stream and component data sets, read back through the
// databank reader in a run of fixed format and in a run of free format, give
// the rows of the deck they were made from, value for value.
//
// The deck's values use every digit their bank fields hold: seven significant
// digits with a leading 1 (the most that survive the conversion to SI and back
// to the same decimals), nine characters with a sign, and a last digit other
// than 0, so that a lost column or a field read across its neighbour shows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppservices.h"
#include "engine/propdata/pprdbk.h"
#include "engine/propdata/property_printouts.h"
#include "engine/propdata/tests/printout_fixture.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace bank_copy_test {

namespace io = keld::platform;
using Lines = std::vector<std::string>;

constexpr int kBankUnit = 63;
constexpr int kStreamEntry = 12;    // bank code of the stream set, its entry number
constexpr int kCardComponent = 34;  // the component given in the card layout
constexpr int kRowComponent = 56;   // the component given in the row layout
constexpr int kRowStream = 78;      // the stream set given in the row layout

// A deck line in fixed ten-column fields (which free format reads alike):
// the record text in columns 1-4, then each value right-aligned in ten columns.
std::string deckLine(const char* record, const std::vector<std::string>& values) {
  std::string line(record);
  line.resize(4, ' ');
  for (const std::string& v : values)
    line += std::string(10 - v.size(), ' ') + v;
  return line;
}

// The text of value i of a property with d decimals: seven significant
// digits, every other point negative, the last digit never 0.
std::string value(int property, int i, int decimals, bool positive = false) {
  long m = (234567L + 345671L * property + 98767L * i) % 1000000L + 1000000L;
  if (m % 10 == 0) m += 3;
  double v = static_cast<double>(m) / std::pow(10.0, decimals);
  if (!positive && i % 2 == 1) v = -v;
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// Lines of one property of the card layout: points 1..n, six to a line, the
// later lines with the letters A, B, C; point `unset` (from 0) not given.
void cardLines(Lines& deck, int record, int property, int n, int decimals, bool positive = false,
               int unset = -1) {
  for (int line = 0; line * 6 < n; ++line) {
    std::vector<std::string> v;
    for (int i = 6 * line; i < std::min(n, 6 * line + 6); ++i)
      v.push_back(i == unset ? "*" : value(property, i, decimals, positive));
    std::string label = std::to_string(record);
    if (line > 0) label += static_cast<char>('A' + line - 1);
    deck.push_back(deckLine(label.c_str(), v));
  }
}

// A stream set of the card layout, a component of the card layout with its
// interaction lines, and a component of the row layout, in SI. The bank
// copies hold temperatures, densities and so on with the decimals given here.
Lines deck() {
  Lines d;
  d.push_back("301 STRM S BANKED STREAM");
  d.push_back(deckLine("302", {"1", "2", "2", "1", std::to_string(kStreamEntry), "3330"}));
  d.push_back(deckLine("303", {"1234.567"}));
  d.push_back(deckLine("304", {"1", "1"}));
  cardLines(d, 311, 1, 8, 2);
  cardLines(d, 312, 2, 8, 1);
  cardLines(d, 313, 3, 8, 3);
  cardLines(d, 314, 4, 8, 5, true);  // the decimals of 314 follow the viscosities' size
  cardLines(d, 315, 5, 8, 5);
  cardLines(d, 316, 6, 8, 3, true);  // printed only after a positive first value
  cardLines(d, 321, 7, 24, 2);
  cardLines(d, 322, 8, 24, 2);
  cardLines(d, 323, 9, 24, 3);
  cardLines(d, 331, 10, 13, 2);
  cardLines(d, 332, 11, 13, 3);
  cardLines(d, 333, 12, 13, 3);
  cardLines(d, 334, 13, 13, 5);
  cardLines(d, 335, 14, 13, 5);

  d.push_back("401 COMP S CARD COMPONENT");
  d.push_back(deckLine("402", {"1", "1", "2", "1", std::to_string(kCardComponent)}));
  d.push_back(deckLine("403", {value(20, 0, 2), value(20, 1, 2), value(20, 2, 2), value(20, 3, 2),
                               value(20, 5, 2)}));
  cardLines(d, 411, 21, 8, 2);
  cardLines(d, 412, 22, 8, 1);
  cardLines(d, 413, 23, 8, 3, false, 5);  // a value not given stays not given
  cardLines(d, 414, 24, 8, 5);
  cardLines(d, 415, 25, 8, 5);
  cardLines(d, 416, 26, 8, 3);
  cardLines(d, 421, 27, 8, 4, true);  // above 100 Pa: fixed decimals
  cardLines(d, 422, 28, 8, 1);
  cardLines(d, 423, 29, 8, 3);
  cardLines(d, 431, 30, 7, 2);
  cardLines(d, 432, 31, 7, 1);
  cardLines(d, 433, 32, 7, 3);
  cardLines(d, 434, 33, 7, 5);
  cardLines(d, 435, 34, 7, 5);
  for (int r = 0; r < 2; ++r) {
    d.push_back(deckLine("441", {value(35, 2 * r, 0), value(36, 2 * r, 3), value(35, 2 * r + 1, 0),
                                 value(36, 2 * r + 1, 3), value(35, 2 * r + 2, 0),
                                 value(36, 2 * r + 2, 3)}));
  }

  // A non-Newtonian stream set of the row layout.
  d.push_back("301 STRM S ROW STREAM");
  d.push_back(deckLine("302", {"1", "2", "2", "1", std::to_string(kRowStream), "3330"}));
  d.push_back(deckLine("303", {"9876.543"}));
  d.push_back(deckLine("304", {"1", "1"}));
  d.push_back(deckLine("305", {value(60, 0, 0, true), value(61, 1, 3), value(62, 2, 3)}));
  auto streamLabel = [](int group, int k, int last) {
    return std::to_string(300 + 10 * group + (k == 0 ? 0 : (k - 1) % last + 1));
  };
  for (int k = 0; k < 8; ++k) {
    d.push_back(deckLine(streamLabel(1, k, 6).c_str(),
                         {value(63, k, 2), value(64, k, 1), value(65, k, 3), value(66, k, 4, true),
                          value(67, k, 4), value(68, k, 3, true)}));
  }
  for (int k = 0; k < 9; ++k) {
    d.push_back(deckLine(streamLabel(2, k, 3).c_str(),
                         {value(69, k, 2), value(70, k, 2), value(71, k, 4)}));
  }
  for (int k = 0; k < 7; ++k) {
    d.push_back(
        deckLine(streamLabel(3, k, 5).c_str(), {value(72, k, 2), value(73, k, 3), value(74, k, 3),
                                                value(75, k, 5), value(76, k, 5)}));
  }

  // The row layout: one line per point. The deck numbers the lines of a
  // group 4g0, 4g1, ... (in sequential form any number of the group follows
  // the first).
  d.push_back("401 COMP S ROW COMPONENT");
  d.push_back(deckLine("402", {"1", "2", "2", "1", std::to_string(kRowComponent)}));
  d.push_back(deckLine("403", {value(40, 0, 2), value(40, 1, 2), value(40, 2, 2)}));
  auto label = [](int group, int k, int last) {
    return std::to_string(400 + 10 * group + (k == 0 ? 0 : (k - 1) % last + 1));
  };
  for (int k = 0; k < 7; ++k) {
    d.push_back(
        deckLine(label(1, k, 6).c_str(), {value(41, k, 2), value(42, k, 2), value(43, k, 3),
                                          value(44, k, 4), value(45, k, 4), value(46, k, 3)}));
  }
  // Vapour pressures above 1 bar, between 0.001 and 1 bar, and up to 0.001
  // bar take three decimals, five, and the exponent form; one point has no
  // vapour enthalpy.
  const char* pressures[7] = {"1234.567",  "99.999",    "0.98765", "0.00123",
                              "0.123E-03", "0.457E-04", "0.01234"};
  for (int k = 0; k < 7; ++k) {
    std::vector<std::string> v{pressures[k], value(47, k, 2)};
    if (k != 3) v.push_back(value(48, k, 2));
    d.push_back(deckLine(label(2, k, 3).c_str(), v));
  }
  for (int k = 0; k < 7; ++k) {
    d.push_back(deckLine(label(3, k, 5).c_str(), {value(49, k, 2), value(50, k, 2), value(51, k, 3),
                                                  value(52, k, 5), value(53, k, 5)}));
  }
  return d;
}

class BankCopies : public ::testing::Test {
 protected:
  void TearDown() override { io::closeAllUnits(); }

  // The deck read in the format, and its bank copies.
  void readDeck(int format) {
    test::readPropertyLines(deck(), format);
    deckRows = std::make_unique<PPINDT>(ppindt);
    for (int k = 1; k <= 3; ++k)
      deck305[k - 1] = line305.S305DT(k, 2);
    test::transferInput();
    installPropertyServices();
    io::closeAllUnits();
    ASSERT_TRUE(io::openUnitMemory(kBankUnit, "bank"));
    IoControl control;
    control.fill(0);
    control(7) = 1;
    PPWTAB(control, kBankUnit, kPrintBankCopy, 1, kCardLayout);
    PPWSRC(control, kBankUnit, kPrintBankCopy, 1, kCardLayout);
    PPWINT(control, kBankUnit, kPrintBankCopy, 1, 2,
           std::span<const int>(ppcmpd.KCCODE.data(), kPpComponents));
    PPWSRC(control, kBankUnit, kPrintBankCopy, 2, kRowLayout);
    PPWTAB(control, kBankUnit, kPrintBankCopy, 2, kRowLayout);
    bank = *io::memoryRecords(kBankUnit);
  }

  // A case of the format that takes the three entries from the bank.
  void readBank(int format) {
    test::readPropertyLines({}, format);
    installPropertyServices();
    IoControl control;
    control.fill(0);
    control(7) = 1;
    MessageCounts counts;
    counts.fill(0);
    const int entries[4][3] = {
        {1, 1, kStreamEntry}, {2, 1, kCardComponent}, {2, 2, kRowComponent}, {1, 2, kRowStream}};
    for (const auto& [kind, set, entry] : entries) {
      int system = 0;
      std::string name;
      PPRDBK(control, kBankUnit, kind, set, entry, system, name, counts);
      ASSERT_EQ(counts(2), 0) << "entry " << entry;
    }
    EXPECT_EQ(counts(1), 0) << "no error while the lines were read";
  }

  std::unique_ptr<PPINDT> deckRows;
  float deck305[3] = {};
  Lines bank;
};

// Rows of the deck that the bank copies hold: not the lines 302 and 402 (the
// referring data set keeps them), nor 304 and the items of 303 after the
// pressure.
bool heldByBank(bool stream, int row, int item) {
  if (stream) return row >= 4 || (row == 2 && item == 1);
  return row >= 16;
}

TEST_F(BankCopies, ReadBackExactlyInFixedAndInFreeFormat) {
  for (const int format : {kFixedLineFormat, kFreeLineFormat}) {
    SCOPED_TRACE(format == kFixedLineFormat ? "fixed format" : "free format");
    readDeck(format);
    ASSERT_EQ(deckRows->NSTRIN, 2);
    ASSERT_EQ(deckRows->NCMPIN, 2);
    readBank(format);
    for (int set = 1; set <= 2; ++set) {
      EXPECT_EQ(ppindt.SNUMFM(set), deckRows->SNUMFM(set));
      for (int r = 1; r <= 75; ++r) {
        for (int k = 1; k <= 6; ++k) {
          if (!heldByBank(true, r, k)) continue;
          EXPECT_EQ(ppindt.SINDAT(k, r, set), deckRows->SINDAT(k, r, set))
              << "stream set " << set << " row " << r << " item " << k;
        }
      }
    }
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(line305.S305DT(k, 2), deck305[k - 1]) << "305 item " << k;
    for (int c = 1; c <= 2; ++c) {
      EXPECT_EQ(ppindt.CNUMFM(c), deckRows->CNUMFM(c));
      for (int r = 1; r <= 54; ++r) {
        for (int k = 1; k <= 6; ++k) {
          if (!heldByBank(false, r, k)) continue;
          EXPECT_EQ(ppindt.CINDAT(k, r, c), deckRows->CINDAT(k, r, c))
              << "component " << c << " row " << r << " item " << k;
        }
      }
    }
    ASSERT_EQ(ppindt.NMIXIN, deckRows->NMIXIN);
    for (int m = 1; m <= deckRows->NMIXIN; ++m) {
      EXPECT_EQ(ppindt.MIXCMP(m), 1);
      for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(ppindt.CMIXDT(k, m), deckRows->CMIXDT(k, m)) << "441 row " << m;
    }
  }
}

// The lines of a bank copy keep the deck's fixed fields: the record in
// columns 2-5, each value in a field of ten columns from column 6 that ends
// in the field's last column, with a blank before it, and nothing after
// column 65.
TEST_F(BankCopies, DataLinesKeepTheDecksTenColumnFields) {
  readDeck(kFixedLineFormat);
  int data = 0;
  for (const std::string& l : bank) {
    if (l.size() < 2 || l[0] != ' ' || l[1] < '3' || l[1] > '4') continue;
    if (l.compare(1, 3, "301") == 0 || l.compare(1, 3, "401") == 0 || l.compare(1, 3, "402") == 0)
      continue;
    SCOPED_TRACE(l);
    ++data;
    EXPECT_LE(l.size(), 65u);
    for (std::size_t end = 15; end <= l.size(); end += 10) {
      EXPECT_NE(l[end - 1], ' ') << "a value ends in column " << end;
      EXPECT_EQ(l[end - 10], ' ') << "a blank opens the field ending in column " << end;
    }
    EXPECT_EQ((l.size() - 5) % 10, 0u);
  }
  EXPECT_GT(data, 60);
}

}  // namespace bank_copy_test
}  // namespace keld::engine
