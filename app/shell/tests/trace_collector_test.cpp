// The trace collector: its own two texts, the count, message boxes on request,
// and the trace box rewritten whole on each Show.
#include "app/shell/trace_collector.h"

#include "app/util/tests/app_test_support.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;

// Fake trace box that records the last text, the caret and the number of accepted writes. The
// adapter's callbacks capture this object, so a Box must outlive its collector, whose destructor
// calls Show once more; the tests declare the Box first for that reason.
struct Box {
  std::string text;
  std::size_t caret = 0;
  int writes = 0;
  int failAfter = -1;  // writes that succeed before the box fails; -1 never
  bool traceSwitch = false;
  TraceBox adapter() {
    return TraceBox{[this](const std::string& t) {
                      // A refused write changes neither text nor the counter. With failAfter at 2
                      // the first two writes pass and the third and later ones fail.
                      if (failAfter >= 0 && writes >= failAfter) return false;
                      ++writes;
                      text = t;
                      return true;
                    },
                    [this](std::size_t c) { caret = c; }, nullptr,
                    [this] { return traceSwitch; }};
  }
};

TEST(TraceCollector, ShowsItsTextsAndCountsOnlyTheAddedOnes) {
  Box box;
  auto trace = std::make_unique<NORVTrace>(box.adapter());
  trace->Show();
  EXPECT_EQ(box.text, "Start Trace Display\r\nTrace:  Initialized Trace");
  {
    ScriptedPrompt prompt({platform::kIdOk});
    trace->Add("Checked for program files");
    trace->Add("Program Initialised", false);
    trace->Add("Toolbar Initialised", true);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, "Toolbar Initialised");
  }
  // Three calls of Add give 3, while the list holds 4 texts because the constructor's own line is
  // not counted.
  EXPECT_EQ(trace->CountValue(), 3);
  EXPECT_EQ(trace->Texts().size(), 4u);
  trace->Show();
  // A second Show must not double the lines, since each one starts again from the heading.
  trace->Show();
  const std::string shown =
      "Start Trace Display\r\nTrace:  Initialized Trace\r\nTrace:  Checked for program files"
      "\r\nTrace:  Program Initialised\r\nTrace:  Toolbar Initialised";
  EXPECT_EQ(box.text, shown);
  EXPECT_EQ(box.caret, shown.size());
  trace.reset();
  EXPECT_EQ(box.text, shown + "\r\nTrace:  Terminate Trace");
}

TEST(TraceCollector, ABoxThatFails) {
  Box box;
  box.failAfter = 2;  // the heading and one line
  NORVTrace trace(box.adapter());
  trace.Add("one");
  trace.Show();
  // The write that would have added "one" is refused, so text and caret both stay at the end of
  // the last accepted line.
  EXPECT_EQ(box.text, "Start Trace Display\r\nTrace:  Initialized Trace");
  EXPECT_EQ(box.caret, box.text.size());

  Box unreachable;
  unreachable.failAfter = 0;
  unreachable.traceSwitch = true;
  auto silent = std::make_unique<NORVTrace>(unreachable.adapter());
  silent->Add("a");
  ScriptedPrompt prompt({platform::kIdOk, platform::kIdOk});
  silent->Show();
  silent.reset();  // its own Show on destruction reports too
  ASSERT_EQ(prompt.boxes.size(), 2u);
  EXPECT_EQ(prompt.boxes[0].text, "Trace count is up to 1");
}

}  // namespace
}  // namespace keld::app
