#include "platform/ui.h"

#include <cstdio>

namespace keld::platform {

namespace {
Prompt& currentPrompt() {
  static Prompt prompt;
  return prompt;
}
int busyCount = 0;
}  // namespace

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
  std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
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
