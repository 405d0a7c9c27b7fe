// Identity with the engine: the engine's XSUSDB stores four entries (request
// 2) from working data of a round tube with a G-fin and two data points, an
// oval tube with curves, a stud fin and a tube-in-plate fin; the window's
// load of that file lists the four identities in file order, and every
// option and value equals the element the engine wrote (within the E9.3
// rounding of the file). In a folder of its own.

#include <gtest/gtest.h>

#include <cmath>

#include "app/results/results_texts.h"
#include "app/util/program_state.h"
#include "app/xsidedb/xsidedb_logic.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/input/tests/test_support.h"
#include "engine/input/xsusdb.h"

namespace keld::app::xsidedb {
namespace engine_identity_test {

using namespace keld::engine;

// The 28 elements of fin type k as the engine stores them (its layout of
// the entry), from the working data the test set.
std::array<float, 29> stored(int k) {
  const QPBUND& p = qpbund;
  const QGTUBE& t = qgtube;
  const bool oval = t.JSHTUQ > 0;
  std::array<float, 29> e{};
  e[1] = static_cast<float>(p.JHIXSQ(k));
  e[2] = static_cast<float>(p.JPIXSQ(k));
  e[3] = static_cast<float>(p.JFIXSQ(k));
  e[4] = static_cast<float>(p.JMIXSQ(k));
  if (p.JMIXSQ(k) == 1) {
    e[5] = p.GXAR1Q(k), e[6] = p.HTAR1Q(k), e[7] = p.PDAR1Q(k);
    e[8] = p.GXAR2Q(k), e[9] = p.HTAR2Q(k), e[10] = p.PDAR2Q(k);
  } else {
    e[5] = p.HPXSCQ(k), e[6] = p.HPXSEQ(k), e[7] = p.PPXSCQ(k), e[8] = p.PPXSEQ(k);
  }
  e[11] = static_cast<float>(t.JTPFNQ(k));
  e[12] = t.ZDFNFQ(k);
  e[13] = oval ? t.DDTUWQ(k) : t.DIFNTQ(k);
  e[14] = t.ZDFNTQ(k);
  e[15] = oval ? t.DDFNRQ(k) : t.DIFNRQ(k);
  e[16] = static_cast<float>(t.JEXMTQ(k + 1));
  e[17] = static_cast<float>(t.NFNCRQ(k));
  e[18] = t.DDFNWQ(k);
  e[19] = t.CNEXMQ(k + 1);
  e[20] = t.GDEXMQ(k + 1);
  e[21] = t.CNEXMQ(1);
  e[22] = t.GDEXMQ(1);
  e[23] = static_cast<float>(t.JSHTUQ);
  e[24] = oval ? t.DMTUEQ(k) : t.DITUEQ(k);
  e[25] = oval ? t.DNTUEQ(k) : t.DITUIQ(k);
  if (oval) e[26] = t.DMFNDQ(k), e[27] = t.DNFNDQ(k);
  e[28] = static_cast<float>(t.JEXMTQ(1));
  return e;
}

class EngineIdentity : public keld::engine::testing::EngineCase {
 protected:
  // Fin type k of the given fin type code, tube shape and data form.
  static void fill(int k, int finType, bool oval, bool points) {
    QPBUND& p = qpbund;
    QGTUBE& t = qgtube;
    if (points) {
      p.JHIXSQ(k) = 1, p.JPIXSQ(k) = 1, p.JFIXSQ(k) = 1, p.JMIXSQ(k) = 1;
      p.GXAR1Q(k) = 2, p.HTAR1Q(k) = 40, p.PDAR1Q(k) = 50;
      p.GXAR2Q(k) = 4, p.HTAR2Q(k) = 60, p.PDAR2Q(k) = 90;
    } else {
      p.JHIXSQ(k) = 3, p.JPIXSQ(k) = 3, p.JFIXSQ(k) = 3, p.JMIXSQ(k) = 2;
      p.HPXSCQ(k) = 0.25f, p.HPXSEQ(k) = 0.625f, p.PPXSCQ(k) = 12.5f, p.PPXSEQ(k) = -0.25f;
    }
    t.JTPFNQ(k) = finType;
    t.ZDFNFQ(k) = 433.0f;
    t.ZDFNTQ(k) = 0.0004f;
    t.JEXMTQ(k + 1) = 6;
    t.NFNCRQ(k) = finType >= 11 ? 6 : 0;
    t.DDFNWQ(k) = finType >= 11 ? 0.002f : 0;
    t.CNEXMQ(k + 1) = 205.0f;
    t.GDEXMQ(k + 1) = 2700.0f;
    t.CNEXMQ(1) = 45.0f;
    t.GDEXMQ(1) = 7850.0f;
    t.JEXMTQ(1) = 2;
    t.JSHTUQ = oval ? 1 : 0;
    if (oval) {
      t.DMTUEQ(k) = 0.036f, t.DNTUEQ(k) = 0.014f, t.DDTUWQ(k) = 0.0015f, t.DDFNRQ(k) = 0.0006f;
      t.DMFNDQ(k) = 0.057f, t.DNFNDQ(k) = 0.035f;
    } else {
      t.DIFNTQ(k) = 0.0572f, t.DIFNRQ(k) = 0.0254f, t.DITUEQ(k) = 0.0254f, t.DITUIQ(k) = 0.0212f;
    }
  }
  // One store of fin type k under the identity; the elements it wrote.
  std::array<float, 29> store(int k, const std::string& identity) {
    qpbund.JXUSEQ.fill(0);
    qpbund.JXUSEQ(k) = 2;
    FArray<std::string, 4> ids;
    for (int f = 1; f <= 4; ++f) ids(f) = fixedText(f == k ? identity : "", 10);
    int status = 2;
    XSUSDB(ids, status);
    EXPECT_EQ(status, 2) << identity;
    return stored(k);
  }
};

TEST_F(EngineIdentity, TheWindowListsWhatTheEngineStoredElementByElement) {
  std::vector<std::array<float, 29>> written;
  fill(1, 0, false, true);  // round, G-fin, two points
  written.push_back(store(1, "A"));
  fill(2, 8, true, false);  // oval, plain fins, curves
  written.push_back(store(2, "FIN 2"));
  fill(3, 12, false, true);  // stud fin
  written.push_back(store(3, "ABCDEFGHIJ"));
  fill(4, 7, false, true);  // tube-in-plate
  written.push_back(store(4, "plate-7"));

  sb_BuildResultsTexts();
  const LoadResult r = loadEntries(folder_.path());
  ASSERT_EQ(r.count, 4);
  EXPECT_TRUE(r.boxes.empty());
  const char* ids[] = {"A         ", "FIN 2     ", "ABCDEFGHIJ", "plate-7   "};
  for (int n = 0; n < 4; ++n) {
    const auto row = static_cast<std::size_t>(n);
    EXPECT_EQ(gsXsdbEntryName[row], ids[n]);
    const std::array<float, 29>& e = written[row];
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(giXsdbEntryOption[row][static_cast<std::size_t>(k)], static_cast<int>(e[static_cast<std::size_t>(k)]))
          << ids[n] << " option " << k;
    for (int v = 1; v <= 24; ++v) {
      const float want = e[static_cast<std::size_t>(v + 4)];
      // E9.3 keeps three significant digits.
      EXPECT_NEAR(gfXsdbEntryValue[row][static_cast<std::size_t>(v)], want, 0.0005f * std::fabs(want) + 1e-9f)
          << ids[n] << " value " << v;
    }
  }
  // The view of each, as the entry's kind has it.
  EntryBlock b;
  showEntry(b, 0, 1);
  EXPECT_EQ(b.field[0], "Round");
  EXPECT_EQ(b.caption[13], "Performance: htc and pd per row v. mf as points");
  showEntry(b, 1, 1);
  EXPECT_EQ(b.field[0], "Oval");
  EXPECT_EQ(b.caption[14], "Coeff.in Nu. curve");
  showEntry(b, 2, 1);
  EXPECT_EQ(b.caption[9], "Stud Tip Diameter");
  EXPECT_TRUE(b.captionShown[11]);
  showEntry(b, 3, 1);
  EXPECT_EQ(b.caption[9], "Plate Length");
  EXPECT_FALSE(b.captionShown[11]);
}

}  // namespace engine_identity_test
}  // namespace keld::app::xsidedb
