#include "ptrwatch/core/ptrwatch_core.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace keld::ptrwatch {
namespace {

constexpr unsigned long kWindow = 0x2a00007;

// A watch whose messages are recorded, with the modifier state in hand.
struct Recorder {
  std::vector<int32_t> sent;
  std::vector<unsigned long> targets;
  bool modifier = false;
  int modifierQueries = 0;
  Watch watch{[this](unsigned long w, int32_t m) {
                targets.push_back(w);
                sent.push_back(m);
              },
              [this] {
                ++modifierQueries;
                return modifier;
              }};
  Recorder() { watch.setHandleAndScreenRes(kWindow, 1024, 768); }
  std::vector<int32_t> take() {
    std::vector<int32_t> out;
    out.swap(sent);
    return out;
  }
};

using Sent = std::vector<int32_t>;

TEST(PtrWatchPointer, ZeroRectangleFirstEventFarFromOriginIsOut) {
  Recorder r;
  r.watch.pointerEvent(20, 0);
  EXPECT_EQ(r.take(), Sent{});
  Recorder r2;
  r2.watch.pointerEvent(21, 0);
  EXPECT_EQ(r2.take(), Sent{kPointerOut});
  EXPECT_FALSE(r2.watch.state().inside);
  EXPECT_EQ(r2.targets, std::vector<unsigned long>{kWindow});
}

TEST(PtrWatchPointer, NewRectangleBeforeAnyEventSendsNothingThenForcesOne) {
  Recorder r;
  r.watch.setCurrentBoundingRect(0, 100, 200, 400);
  EXPECT_EQ(r.take(), Sent{});
  r.watch.pointerEvent(100, 300);  // inside, and not in the left strip
  EXPECT_EQ(r.take(), Sent{kPointerAtEdge});
  r.watch.pointerEvent(120, 310);  // still inside: the flag was cleared
  EXPECT_EQ(r.take(), Sent{});

  Recorder out;
  out.watch.setCurrentBoundingRect(0, 100, 200, 400);
  out.watch.pointerEvent(500, 300);
  EXPECT_EQ(out.take(), Sent{kPointerOut});
}

TEST(PtrWatchPointer, NewRectangleFindingPointerOutsideSendsOutTwice) {
  Recorder r;
  r.watch.setCurrentBoundingRect(0, 100, 200, 400);
  r.watch.pointerEvent(100, 300);
  r.take();
  r.watch.setCurrentBoundingRect(600, 100, 200, 400);
  EXPECT_EQ(r.take(), Sent{kPointerOut});
  EXPECT_FALSE(r.watch.state().inside);
  r.watch.pointerEvent(101, 300);
  EXPECT_EQ(r.take(), Sent{kPointerOut});
}

TEST(PtrWatchPointer, NewRectangleFindingPointerInStripSendsAtEdge) {
  Recorder r;
  r.watch.setCurrentBoundingRect(0, 100, 200, 400);
  r.watch.pointerEvent(500, 300);
  EXPECT_EQ(r.take(), Sent{kPointerOut});
  r.watch.pointerEvent(1000, 300);
  r.watch.setCurrentBoundingRect(824, 100, 200, 400);  // right-docked: x 1000 is not in the strip
  EXPECT_EQ(r.take(), Sent{});
  r.watch.pointerEvent(1020, 300);  // forced by the flag: inside, 1067
  EXPECT_EQ(r.take(), Sent{kPointerAtEdge});
}

TEST(PtrWatchPointer, LastXMinusOneCountsAsNoPosition) {
  Recorder r;
  r.watch.pointerEvent(-1, 300);  // a real event at x -1 ...
  r.take();
  EXPECT_EQ(r.watch.state().lastX, -1);
  r.watch.setCurrentBoundingRect(600, 100, 200, 400);  // ... is no position afterwards
  EXPECT_EQ(r.take(), Sent{});
}

TEST(PtrWatchPointer, OutsideToStripToOutsideCycle) {
  // The left-docked panel of the host run: (0, 100, 200, 400) on 1024 x 768.
  Recorder r;
  r.watch.setCurrentBoundingRect(0, 100, 200, 400);
  struct Step {
    int32_t x, y;
    Sent expected;
  };
  const Step steps[] = {
      {100, 300, {kPointerAtEdge}}, {221, 300, {kPointerOut}}, {500, 300, {}},
      {15, 300, {kPointerAtEdge}},  {220, 300, {}},             {15, 99, {}},
  };
  for (const Step& s : steps) {
    r.watch.pointerEvent(s.x, s.y);
    EXPECT_EQ(r.take(), s.expected) << s.x << "," << s.y;
  }
}

TEST(PtrWatchZones, OutsideMargins) {
  Recorder r;
  struct Case {
    int32_t l, t, w, h;
    int16_t x, y;
    bool outside;
  };
  const Case cases[] = {
      {100, 100, 200, 200, 80, 150, false},   // L - 20
      {100, 100, 200, 200, 79, 150, true},    // L - 21
      {100, 100, 200, 200, 320, 150, false},  // L + W + 20
      {100, 100, 200, 200, 321, 150, true},
      {100, 100, 200, 200, 150, 80, false},  // T - 20
      {100, 100, 200, 200, 150, 79, true},
      {100, 400, 200, 100, 150, 520, false},  // T 400: bottom margin 20
      {100, 400, 200, 100, 150, 521, true},
      {100, 401, 200, 100, 150, 581, false},  // T 401: bottom margin 80
      {100, 401, 200, 100, 150, 582, true},
  };
  for (const Case& c : cases) {
    r.watch.setCurrentBoundingRect(c.l, c.t, c.w, c.h);
    EXPECT_EQ(r.watch.isOutsideBoundingRect(c.x, c.y), c.outside)
        << c.l << "," << c.t << "," << c.w << "," << c.h << " at " << c.x << "," << c.y;
  }
}

TEST(PtrWatchZones, EdgeStrips) {
  Recorder r;  // screen 1024 x 768
  struct Case {
    const char* what;
    int32_t l, t, w, h;
    int16_t x, y;
    bool inZone;
  };
  const Case cases[] = {
      {"left strip", 0, 100, 200, 400, 20, 300, true},
      {"left strip too far", 0, 100, 200, 400, 21, 300, false},
      {"left strip below", 0, 100, 200, 400, 10, 501, false},
      {"full width: left strip", 0, 100, 1024, 200, 10, 150, true},
      {"full width: no right strip", 0, 100, 1024, 200, 1020, 150, false},
      {"right strip at 5", 824, 100, 200, 400, 1019, 300, true},
      {"right strip at 6", 824, 100, 200, 400, 1018, 300, false},
      {"top strip", 300, 0, 400, 100, 500, 20, true},
      {"top strip too low", 300, 0, 400, 100, 500, 21, false},
      {"top strip beside", 300, 0, 400, 100, 299, 10, false},
      {"corner: left strip", 0, 0, 200, 200, 10, 150, true},
      {"corner: top strip", 0, 0, 200, 200, 150, 10, true},
      {"bottom 44 above: strip", 300, 624, 400, 100, 500, 738, true},
      {"bottom 44 above: above strip", 300, 624, 400, 100, 500, 737, false},
      {"bottom 45 above: no strip", 300, 623, 400, 100, 500, 760, false},
      {"nowhere", 300, 300, 100, 100, 350, 350, false},
  };
  for (const Case& c : cases) {
    r.watch.setCurrentBoundingRect(c.l, c.t, c.w, c.h);
    EXPECT_EQ(r.watch.isInEdgeZone(c.x, c.y), c.inZone) << c.what;
  }
}

TEST(PtrWatchZones, CoordinatesAreTheLowSixteenBitsWithSign) {
  Recorder r;
  r.watch.setCurrentBoundingRect(0, 100, 200, 400);
  r.watch.pointerEvent(100, 300);
  r.take();
  r.watch.pointerEvent(65546, 300);  // tested as x 10: inside
  EXPECT_EQ(r.take(), Sent{});
  EXPECT_EQ(r.watch.state().lastX, 65546);  // stored with all 32 bits
  r.watch.pointerEvent(40000, 300);  // tested as -25536: outside
  EXPECT_EQ(r.take(), Sent{kPointerOut});
  r.watch.pointerEvent(65546, 300);  // x 10 is in the left strip
  EXPECT_EQ(r.take(), Sent{kPointerAtEdge});
}

TEST(PtrWatchZones, HugeRectanglesDoNotOverflow) {
  Recorder r;
  r.watch.setCurrentBoundingRect(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX);
  EXPECT_TRUE(r.watch.isOutsideBoundingRect(0, 0));
  EXPECT_FALSE(r.watch.isInEdgeZone(0, 0));
  r.watch.setCurrentBoundingRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  EXPECT_TRUE(r.watch.isOutsideBoundingRect(0, 20));  // y > T + H + 20 = 19
  EXPECT_FALSE(r.watch.isOutsideBoundingRect(0, -100));
  r.watch.setCurrentBoundingRect(0, 0, INT32_MAX, INT32_MAX);
  EXPECT_FALSE(r.watch.isOutsideBoundingRect(32767, 32767));
  EXPECT_TRUE(r.watch.isInEdgeZone(10, 32767));
  r.watch.pointerEvent(INT32_MIN, INT32_MAX);
  r.watch.pointerEvent(-32768, -32768);
}

TEST(PtrWatchKeys, ArrowsAndPadKeysNeedCtrlOrAlt) {
  struct Case {
    uint32_t key;
    int32_t message;
  };
  const Case cases[] = {{39, kArrowRight}, {102, kArrowRight}, {37, kArrowLeft}, {100, kArrowLeft},
                        {38, kArrowUp},    {104, kArrowUp},    {40, kArrowDown}, {98, kArrowDown},
                        {0, 0},            {17, 0},            {41, 0},          {0xFFFFFFFFu, 0}};
  for (const Case& c : cases) {
    Recorder r;
    r.modifier = true;  // Ctrl or Alt down: the query does not tell them apart
    r.watch.keyEvent(c.key);  // press
    r.watch.keyEvent(c.key);  // release
    const Sent expected = c.message ? Sent{c.message, c.message} : Sent{};
    EXPECT_EQ(r.take(), expected) << c.key;
    r.modifier = false;
    r.watch.keyEvent(c.key);
    EXPECT_EQ(r.take(), Sent{}) << c.key;
    if (c.message == 0) {
      EXPECT_EQ(r.modifierQueries, 0) << "only an arrow key asks the keymap";
    }
  }
}

TEST(PtrWatchTarget, WindowsZeroAndOneGetNothing) {
  for (unsigned long w : {0ul, 1ul}) {
    Recorder r;
    EXPECT_EQ(r.watch.setHandleAndScreenRes(w, 1024, 768), 1);
    r.modifier = true;
    r.watch.pointerEvent(500, 500);
    r.watch.keyEvent(39);
    EXPECT_EQ(r.take(), Sent{}) << w;
    EXPECT_FALSE(r.watch.state().inside) << "the state still follows the pointer";
  }
}

}  // namespace
}  // namespace keld::ptrwatch
