/*
 * Routes message boxes to one process-wide prompt and counts the holders of the busy pointer. With
 * no prompt installed, messageBox falls back to headlessPrompt, which writes to standard error and
 * answers with defaultButton.
 */
#include "platform/ui.h"

#include <cstdio>

namespace keld::platform {

namespace {
// The prompt is made at first use; empty means that headlessPrompt answers.
Prompt& currentPrompt() {
  static Prompt prompt;
  return prompt;
}
int busyCount = 0;
}  // namespace

// The low four bits pick the button set. Flags 0x203, yes/no/cancel with the third button as
// default, give kIdCancel.
int defaultButton(int flags) {
  const int second = flags & kMbDefButton2, third = flags & kMbDefButton3;
  switch (flags & 15) {
  case kMbYesNoCancel: return third ? kIdCancel : second ? kIdNo : kIdYes;
  case kMbYesNo: return second ? kIdNo : kIdYes;
  case kMbOkCancel: return second ? kIdCancel : kIdOk;
  default: return kIdOk;
  }
}

int headlessPrompt(const std::string& text, const std::string& title, int flags) {
  // A message's line breaks are carriage returns, which a terminal or a log
  // would not show as breaks: they are written as line ends.
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      // A carriage return before a line feed is dropped, as that line feed ends the line.
      lines += text[i];
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      lines += '\n';
    }
  }
  std::fprintf(stderr, "%s\n%s\n", title.c_str(), lines.c_str());
  return defaultButton(flags);
}

int messageBox(const std::string& text, const std::string& title, int flags) {
  Prompt& prompt = currentPrompt();
  if (!prompt) return headlessPrompt(text, title, flags);
  return prompt(text, title, flags);
}

Prompt setPrompt(Prompt prompt) {
  Prompt old = std::move(currentPrompt());
  currentPrompt() = std::move(prompt);
  return old;
}

BusyPointer::BusyPointer() { ++busyCount; }
BusyPointer::~BusyPointer() { --busyCount; }
bool busyPointerShown() { return busyCount > 0; }

}  // namespace keld::platform
