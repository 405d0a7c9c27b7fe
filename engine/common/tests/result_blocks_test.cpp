/*
 * Pins the memory layout of the written-result blocks and the values INPCLR leaves in them. The
 * layout test describes each block as a list of slots and walks it with a running word count. The
 * clearing test fills the shared blocks with 7, calls INPCLR twice and scans them as plain arrays
 * of floats, using the same slots to name the members that must survive. Because those blocks
 * outlive the test, it ends by resetting them.
 */
#include "engine/common/result_blocks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"

namespace keld::engine {
namespace {

// One member of a written-result block: its name, its length in reals and its
// offset from the start of the block in bytes.
struct Slot {
  const char* name;
  std::size_t words;
  std::size_t offset;
};

// Takes length and offset from the declaration itself, so no object is needed; a member that is an
// array of four floats yields words = 4. The name is kept as text for the failure trace.
#define SLOT(Block, name)                                                                          \
  Slot { #name, sizeof(Block::name) / sizeof(float), offsetof(Block, name) }

// The members must follow each other in the listed order with no gap, the
// block holding nothing else: the interface file and the dump read the blocks
// as contiguous areas of reals.
template <typename Block> void expectContiguous(const std::vector<Slot>& slots) {
  // offsetof, which SLOT relies on, is only guaranteed for standard-layout types.
  static_assert(std::is_standard_layout_v<Block>);
  std::size_t word = 0;
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.name);
    // The offset must equal the lengths of all slots before it: after slots of 1 and 2 words the
    // third must start at byte 12. A member missing from the list or out of order shows up here,
    // or in the size check after the loop if it is the last one.
    EXPECT_EQ(s.offset, word * sizeof(float));
    word += s.words;
  }
  EXPECT_EQ(sizeof(Block), word * sizeof(float));
}

TEST(WrittenResultBlocks, HoldTheirMembersInTheEnginesStorageOrder) {
  {
    SCOPED_TRACE("/WGFTSX/");
    expectContiguous<WGFTSX>(
        {SLOT(WGFTSX, GFARBW), SLOT(WGFTSX, GFARFW), SLOT(WGFTSX, GFARUW), SLOT(WGFTSX, GFARLW),
         SLOT(WGFTSX, GFARGW), SLOT(WGFTSX, GFARCW), SLOT(WGFTSX, GFARNW), SLOT(WGFTSX, GFARSW),
         SLOT(WGFTSX, GFTSUW), SLOT(WGFTSX, GFTSLW), SLOT(WGFTSX, GFTSGW), SLOT(WGFTSX, GFTSCW),
         SLOT(WGFTSX, GFTSNW), SLOT(WGFTSX, GFTSSW), SLOT(WGFTSX, VUARIW), SLOT(WGFTSX, VUAROW),
         SLOT(WGFTSX, VUNZIW), SLOT(WGFTSX, VUNZOW), SLOT(WGFTSX, VUTSIW), SLOT(WGFTSX, VUTSOW)});
    // The walk above takes both lengths and offsets from the declaration, so it would still pass
    // if an array member grew. The fixed total catches that: 20 members fill 24 words here, some
    // being arrays.
    EXPECT_EQ(sizeof(WGFTSX) / sizeof(float), 24u);
  }
  {
    SCOPED_TRACE("/WHUNIT/");
    expectContiguous<WHUNIT>(
        {SLOT(WHUNIT, ARBNBW), SLOT(WHUNIT, ARBNEW), SLOT(WHUNIT, ARTFTW), SLOT(WHUNIT, ARRTBW),
         SLOT(WHUNIT, DDUNDW), SLOT(WHUNIT, DDUNLW), SLOT(WHUNIT, DDUNWW), SLOT(WHUNIT, ESARFW),
         SLOT(WHUNIT, HRTFBW), SLOT(WHUNIT, HRTSBW), SLOT(WHUNIT, HRTWBW), SLOT(WHUNIT, HRTXBW),
         SLOT(WHUNIT, HRXFBW), SLOT(WHUNIT, HRXSBW), SLOT(WHUNIT, HTFACW), SLOT(WHUNIT, HTFRCW),
         SLOT(WHUNIT, HTTSBW), SLOT(WHUNIT, HTXSBW), SLOT(WHUNIT, HUTXBW), SLOT(WHUNIT, QDRTUW),
         SLOT(WHUNIT, QDTSTW), SLOT(WHUNIT, QDXSTW), SLOT(WHUNIT, QDTOTW), SLOT(WHUNIT, TDEFMW)});
    EXPECT_EQ(sizeof(WHUNIT) / sizeof(float), 32u);
  }
  {
    SCOPED_TRACE("/WNOISE/");
    expectContiguous<WNOISE>({SLOT(WNOISE, GDARSW), SLOT(WNOISE, PAFA1W), SLOT(WNOISE, PAFA3W),
                              SLOT(WNOISE, PSARSW), SLOT(WNOISE, RVFANW), SLOT(WNOISE, TTARSW),
                              SLOT(WNOISE, VRFANW), SLOT(WNOISE, VRFASW), SLOT(WNOISE, VUFACW),
                              SLOT(WNOISE, VUFASW), SLOT(WNOISE, WAFANW), SLOT(WNOISE, WAUNWW),
                              SLOT(WNOISE, WWFASW), SLOT(WNOISE, WWFAWW)});
    EXPECT_EQ(sizeof(WNOISE) / sizeof(float), 24u);
  }
  {
    SCOPED_TRACE("/WSTPRP/");
    expectContiguous<WSTPRP>(
        {SLOT(WSTPRP, CNARGW), SLOT(WSTPRP, CNTSGW), SLOT(WSTPRP, CNTSLW), SLOT(WSTPRP, CPARGW),
         SLOT(WSTPRP, CPTSGW), SLOT(WSTPRP, CPTSLW), SLOT(WSTPRP, GDARGW), SLOT(WSTPRP, GDTSGW),
         SLOT(WSTPRP, GDTSLW), SLOT(WSTPRP, OGARSW), SLOT(WSTPRP, OGTSSW), SLOT(WSTPRP, PNARGW),
         SLOT(WSTPRP, PNTSGW), SLOT(WSTPRP, PNTSLW), SLOT(WSTPRP, REARGW), SLOT(WSTPRP, RETHGW),
         SLOT(WSTPRP, RETHLW), SLOT(WSTPRP, RETSGW), SLOT(WSTPRP, RETSLW), SLOT(WSTPRP, REXHGW),
         SLOT(WSTPRP, SLARGW), SLOT(WSTPRP, SLTSGW), SLOT(WSTPRP, SRTSLW), SLOT(WSTPRP, VDARGW),
         SLOT(WSTPRP, VDTSGW), SLOT(WSTPRP, VDTSLW)});
    EXPECT_EQ(sizeof(WSTPRP) / sizeof(float), 50u);
  }
  {
    SCOPED_TRACE("/WEIGHT/");
    expectContiguous<WEIGHT>({SLOT(WEIGHT, GWHDIW), SLOT(WEIGHT, GWHDOW), SLOT(WEIGHT, GWNZIW),
                              SLOT(WEIGHT, GWNZOW), SLOT(WEIGHT, GWTUFW), SLOT(WEIGHT, GWSFTW),
                              SLOT(WEIGHT, GWBNEW), SLOT(WEIGHT, GWBNFW), SLOT(WEIGHT, GWUNEW),
                              SLOT(WEIGHT, GWUNFW)});
  }
}

// Every real of a block, word by word.
template <typename Block> float* words(Block& b) { return reinterpret_cast<float*>(&b); }
template <typename Block> constexpr std::size_t wordCount() {
  return sizeof(Block) / sizeof(float);
}

// Writes through the block's raw storage, so it suits only blocks made up entirely of floats.
template <typename Block> void fillWith(Block& b, float v) {
  for (std::size_t i = 0; i < wordCount<Block>(); ++i)
    words(b)[i] = v;
}

// Expects every word of a block to be 0 except the words of `kept`, which
// keep the value 7 they were given, and HTFACW (1).
template <typename Block> void expectCleared(Block& b, const std::vector<Slot>& kept) {
  for (std::size_t i = 0; i < wordCount<Block>(); ++i) {
    float expected = 0.0f;
    for (const Slot& s : kept) {
      // Turns the byte offset into a word index: a kept slot at byte 8 with 2 words covers words 2
      // and 3. With an empty list every word must be 0.
      const std::size_t first = s.offset / sizeof(float);
      if (i >= first && i < first + s.words) expected = 7.0f;
    }
    SCOPED_TRACE(i);
    EXPECT_EQ(words(b)[i], expected);
  }
}

TEST(WrittenResultBlocks, InpclrGivesEveryCaseTheStartValues) {
  // 7 differs from both start values, 0 and 1, so a word that INPCLR skips cannot pass for one it
  // has set.
  fillWith(wgftsx, 7.0f);
  fillWith(whunit, 7.0f);
  fillWith(wnoise, 7.0f);
  fillWith(wpdarx, 7.0f);
  fillWith(wstprp, 7.0f);
  fillWith(weight, 7.0f);
  // This block is filled member by member, covering just the members examined at the end of the
  // loop.
  wpdtsx.PDTS1W = wpdtsx.PDTS2W = wpdtsx.PDTS3W = wpdtsx.PDTS4W = 7.0f;
  wpdtsx.givenPressureDrop = 7.0f;
  wpdtsx.PDTSCW.fill(7.0f);
  wpdtsx.PDTSPW.fill(7.0f);
  wpdtsx.PGTSFW.fill(7.0f);

  // The blocks are not refilled between the calls, so the second pass shows that a repeated call
  // leaves the same state, with the surviving members still at 7.
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE(call == 1 ? "first call" : "called again");
    INPCLR();
    {
      SCOPED_TRACE("/WGFTSX/");
      expectCleared(wgftsx, {});
    }
    {
      SCOPED_TRACE("/WHUNIT/: HTFACW starts at 1, its reciprocal HTFRCW at 0");
      EXPECT_EQ(whunit.HTFACW, 1.0f);
      // expectCleared knows only 0 and 7, so the 1 just checked is set to 0 for the scan. It is
      // put back afterwards so that the second call starts from the state INPCLR left.
      whunit.HTFACW = 0.0f;
      expectCleared(whunit, {});
      whunit.HTFACW = 1.0f;
    }
    {
      SCOPED_TRACE("/WNOISE/: VRFASW cleared with the printed values");
      // The listed members keep their 7. VRFASW is deliberately absent from the list, which makes
      // the scan demand 0 for it.
      expectCleared(wnoise, {SLOT(WNOISE, GDARSW), SLOT(WNOISE, PSARSW), SLOT(WNOISE, TTARSW),
                             SLOT(WNOISE, VUFASW)});
    }
    {
      SCOPED_TRACE("/WPDARX/");
      expectCleared(wpdarx, {});
    }
    {
      SCOPED_TRACE("/WSTPRP/: REXHGW untouched");
      expectCleared(wstprp, {SLOT(WSTPRP, REXHGW)});
    }
    {
      SCOPED_TRACE("/WEIGHT/ is not cleared");
      for (std::size_t i = 0; i < wordCount<WEIGHT>(); ++i)
        EXPECT_EQ(words(weight)[i], 7.0f);
    }
    {
      SCOPED_TRACE("/WPDTSX/: the pass arrays over their whole declared length");
      for (float v : {wpdtsx.PDTS1W, wpdtsx.PDTS2W, wpdtsx.PDTS3W, wpdtsx.PDTS4W})
        EXPECT_EQ(v, 0.0f);
      for (int p = 1; p <= 50; ++p)
        EXPECT_EQ(wpdtsx.PDTSCW(p), 0.0f) << p;
      for (int k = 1; k <= 150; ++k)
        EXPECT_EQ(wpdtsx.PDTSPW(k), 0.0f) << k;
      // INPCLR must leave these two alone; PGTSFW is sampled at its index 0 only.
      EXPECT_EQ(wpdtsx.givenPressureDrop, 7.0f);
      EXPECT_EQ(wpdtsx.PGTSFW(0), 7.0f);
    }
  }
  // Some members, all of WEIGHT among them, still hold 7 here and would leak into later tests in
  // the same process. The EXPECT checks above do not end the test on failure, so these resets are
  // reached even then.
  resetResultBlocks();
  resetThermalBlocks();
  resetStreamBlocks();
}

#undef SLOT

}  // namespace
}  // namespace keld::engine
