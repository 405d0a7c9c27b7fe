/*
 * Gathers trace lines from construction to destruction and rewrites the whole box on each Show,
 * heading first, then line by line. The constructor and destructor append directly to the list, so
 * Add alone raises the count. Add and the destructor swallow exceptions, while Show lets them
 * through to its caller.
 */
#include "app/shell/trace_collector.h"

#include "app/shell/shell_state.h"
#include "platform/ui.h"

namespace keld::app {

NORVTrace::NORVTrace(TraceBox box) : box_(std::move(box)) {
  m_colTrace.push_back("Initialized Trace");
}

NORVTrace::~NORVTrace() {
  try {
    m_colTrace.push_back("Terminate Trace");
    Show();
  } catch (...) {
  }
}

void NORVTrace::Add(const std::string& sLine, std::optional<bool> bShow) {
  try {
    Count();
    m_colTrace.push_back(sLine);
    if (bShow.value_or(false)) platform::messageBox(sLine, kProgramTitle, platform::kMbOk);
  } catch (...) {
  }
}

void NORVTrace::Show() {
  std::string text = "Start Trace Display";
  if (!box_.setText || !box_.setText(text)) {
    if (box_.traceSwitch && box_.traceSwitch())
      platform::messageBox("Trace count is up to " + std::to_string(m_lCount), kProgramTitle,
                           platform::kMbOk);
    return;
  }
  for (const std::string& line : m_colTrace) {
    // The longer text is built apart, so text stays what the box last accepted and the caret fits
    // it after a refusal.
    const std::string next = text + "\r\nTrace:  " + line;
    if (!box_.setText(next)) break;
    text = next;
  }
  if (box_.setCaret) box_.setCaret(text.size());
}

void NORVTrace::Hide() {
  if (box_.hidePanel) box_.hidePanel();
}

}  // namespace keld::app
