/*
 * Checks how PPPAIR fills a symmetric matrix of pair constants from component codes and sources,
 * and what PPFND4 and PPXPID report. The matrix tests preset the cells, call PPPAIR for a range of
 * components and then read cells inside and outside the pair concerned. The last test works on a
 * shared common block, so it resets that block before writing components into it.
 */
#include "engine/propcalc/pppair.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"

namespace keld::engine {
namespace {

TEST(PairParameters, DatabankPairsGetTheTabledValue) {
  struct Case {
    int codeA;
    int sourceA;
    int codeB;
    int sourceB;
    float kij;  // 0 = not set
    const char* why;
  };
  const Case cases[] = {
      {15, 3, 13, 3, 0.101f, "methane and carbon dioxide, key 1315"},
      {13, 3, 15, 3, 0.101f, "either order of the pair"},
      {21, 3, 22, 3, -0.001f, "hexane and heptane"},
      {1, 3, 9, 3, -0.274f, "water and ammonia, key 109"},
      {17, 3, 18, 3, 0.0f, "a pair tabled with 0"},
      {15, 3, 13, 1, 0.0f, "a user component gets nothing"},
      {15, 3, 15, 3, 0.0f, "the same code twice is not tabled"},
      {2, 3, 4, 3, 0.0f, "a pair not in the table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FArray<float, 20, 20> kij;
    kij.fill(0.0f);
    std::array<int, 20> code{};
    std::array<int, 20> source{};
    // Index 4 is component 5: the two arrays count from 0, while PPPAIR and the matrix count
    // components from 1.
    code[4] = c.codeA;
    source[4] = c.sourceA;
    code[6] = c.codeB;
    source[6] = c.sourceB;
    PPPAIR(5, 7, code, source, kij);
    EXPECT_FLOAT_EQ(kij(5, 7), c.kij);
    EXPECT_FLOAT_EQ(kij(7, 5), c.kij);
    EXPECT_EQ(kij(5, 5), 0.0f);
  }
}

TEST(PairParameters, OnlyTheStreamRangeIsSet) {
  FArray<float, 20, 20> kij;
  kij.fill(-9.0f);
  std::array<int, 20> code{};
  std::array<int, 20> source{};
  code.fill(15);
  source.fill(3);
  code[0] = 13;  // component 1, outside the range 2..3
  code[2] = 16;
  PPPAIR(2, 3, code, source, kij);
  EXPECT_FLOAT_EQ(kij(2, 3), -0.004f);
  // Components 1 and 2 carry codes 13 and 15, a pair tabled at 0.101, so the -9 left here shows
  // that the range, not the table, kept the cell untouched.
  EXPECT_FLOAT_EQ(kij(1, 2), -9.0f);
  EXPECT_FLOAT_EQ(kij(3, 4), -9.0f);
}

TEST(DummyPpds, FindsTheLastPpdsComponent) {
  resetCommons();
  int code = 0;
  int number = 0;
  PPFND4(code, number);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(number, 0);
  ppcmpd.KCMSRC(3) = 4;
  ppcmpd.KCCODE(3) = 120;
  ppcmpd.KCMSRC(8) = 4;
  ppcmpd.KCCODE(8) = 0;  // no code: not counted
  ppcmpd.KCMSRC(5) = 4;
  ppcmpd.KCCODE(5) = 77;
  // Components 3, 5 and 8 have source 4, but 8 has no code, so the highest one that counts is 5.
  PPFND4(code, number);
  EXPECT_EQ(code, 77);
  EXPECT_EQ(number, 5);

  float version = 0;
  std::string status, id, banner;
  PPXPID(version, status, id, banner);
  EXPECT_FLOAT_EQ(version, 1.0f);
  EXPECT_EQ(status, " ");
  EXPECT_EQ(id, "PPDS0 ");
  EXPECT_EQ(banner, "DUMMY NORV / PPDS INTERFACE" + std::string(33, ' '));
}

}  // namespace
}  // namespace keld::engine
