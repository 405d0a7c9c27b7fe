/*
 * Looks up pairs of component codes in a fixed table to fill a symmetric matrix, and answers two
 * small queries about a second databank. PPPAIR works only on its arguments, while PPFND4 reads
 * the shared component data in ppcmpd, which must be filled before the call. PPXPID returns
 * constants and touches no shared state.
 */
#include "engine/propcalc/pppair.h"

#include <algorithm>
#include <array>

#include "engine/common/fixed_text.h"
#include "engine/common/propcalc_blocks.h"

namespace keld::engine {

namespace {

// One integer per pair lets a single comparison find it; the packing stays unambiguous only while
// codes are below 100.
struct PairEntry {
  int key;  // 100 min(code a, code b) + max(code a, code b)
  float kij;
};

// The 87 pairs of the NEL40 databank with their interaction parameters, in
// the databank's own order.
constexpr std::array<PairEntry, 87> kPairs = {{
    {305, 0.079f},   {312, 0.091f},   {315, -0.03f},   {316, -0.173f},  {313, -0.343f},
    {512, 0.011f},   {508, -0.002f},  {506, -0.014f},  {515, 0.028f},   {526, 0.067f},
    {516, 0.032f},   {513, -0.025f},  {527, 0.063f},   {517, 0.085f},   {509, 0.226f},
    {521, 0.151f},   {511, 0.177f},   {1215, 0.024f},  {1112, 0.062f},  {608, 0.016f},
    {815, 0.039f},   {809, 0.334f},   {1526, 0.021f},  {1516, -0.004f}, {1315, 0.101f},
    {1517, 0.012f},  {1519, 0.028f},  {1518, 0.023f},  {1520, 0.025f},  {1521, 0.036f},
    {1530, 0.035f},  {1522, 0.034f},  {1523, 0.047f},  {1524, 0.048f},  {1525, 0.04f},
    {1626, 0.007f},  {1826, 0.102f},  {2631, 0.027f},  {2226, 0.017f},  {1627, 0.002f},
    {1617, -0.003f}, {1619, -0.009f}, {1618, 0.007f},  {1620, 0.007f},  {1621, -0.044f},
    {1631, 0.028f},  {1630, 0.014f},  {1622, 0.004f},  {1623, 0.017f},  {1625, 0.015f},
    {1113, 0.098f},  {1317, 0.128f},  {1319, 0.144f},  {1318, 0.145f},  {1320, 0.128f},
    {1321, 0.117f},  {1331, 0.077f},  {1330, 0.13f},   {1325, 0.129f},  {1336, 0.049f},
    {1333, 0.017f},  {113, -0.03f},   {1119, 0.053f},  {1727, 0.003f},  {1927, -0.013f},
    {2728, -0.005f}, {1719, -0.009f}, {1718, 0.0f},    {1720, 0.025f},  {1721, -0.004f},
    {1731, 0.02f},   {1722, 0.006f},  {1725, 0.0f},    {109, -0.274f},  {133, -0.09f},
    {1819, -0.001f}, {1820, 0.02f},   {1821, -0.012f}, {1822, 0.001f},  {2031, 0.021f},
    {2030, 0.001f},  {2022, 0.005f},  {2131, 0.011f},  {2130, -0.006f}, {2122, -0.001f},
    {2231, 0.002f},  {2331, 0.004f},
}};

constexpr int kNel40Source = 3;
constexpr int kPpdsSource = 4;

}  // namespace

void PPPAIR(int first, int last, std::span<const int> code, std::span<const int> source,
            FArray<float, 20, 20>& kij) {
  // Cutting the range to the shorter span as well keeps the 1-based access below inside both; an
  // empty range leaves kij untouched.
  const int hi = std::min(
      {last, kPpComponents, static_cast<int>(code.size()), static_cast<int>(source.size())});
  const int lo = std::max(first, 1);
  auto at = [](std::span<const int> a, int i) { return a[static_cast<std::size_t>(i - 1)]; };
  for (int i = lo; i <= hi; ++i) {
    if (at(source, i) != kNel40Source) continue;
    for (int j = i + 1; j <= hi; ++j) {
      if (at(source, j) != kNel40Source) continue;
      const int a = at(code, i);
      const int b = at(code, j);
      // Codes 15 and 3 give 15 + 100 * 3 = 315 in either order, which finds -0.03. Equal codes
      // give a key such as 1515, which the table does not hold.
      const int key = std::max(a, b) + 100 * std::min(a, b);
      const auto entry = std::find_if(kPairs.begin(), kPairs.end(),
                                      [key](const PairEntry& e) { return e.key == key; });
      if (entry == kPairs.end()) continue;
      // A listed zero, as for 1718, is written too and replaces an earlier value, unlike a pair
      // missing from the table.
      kij(i, j) = entry->kij;
      kij(j, i) = entry->kij;
    }
  }
}

void PPFND4(int& code, int& number) {
  for (int c = 1; c <= kPpComponents; ++c) {
    // The loop has no early exit, so with matches at components 2 and 7 number ends as 7.
    if (ppcmpd.KCMSRC(c) == kPpdsSource && ppcmpd.KCCODE(c) != 0) {
      code = ppcmpd.KCCODE(c);
      number = c;
    }
  }
}

void PPXPID(float& version, std::string& status, std::string& id, std::string& banner) {
  version = 1.00f;
  status = " ";
  id = "PPDS0 ";
  banner = fixedText("DUMMY NORV / PPDS INTERFACE", 60);
}

}  // namespace keld::engine
