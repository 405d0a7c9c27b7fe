#pragma once
// Context help: the program's help file (HTML of its own, gsHelpFile) shown in
// the program's help window at the topic of a context number, whose anchor is
// "context-" & number. No outside viewer.

#include <cstdint>
#include <vector>

class QTextBrowser;
class QWidget;

namespace keld::app::forms {

// The context numbers the program passes, one topic each in the help file.
inline constexpr std::int32_t kHelpContents = 1;
// The topic on using help (help on help).
inline constexpr std::int32_t kHelpOnHelp = 2;
inline constexpr std::int32_t kHelpDiagram = 1504;
inline constexpr std::int32_t kHelpNewCase = 1507;
inline constexpr std::int32_t kHelpWelcome = 1516;
inline constexpr std::int32_t kHelpPreferences = 1517;
inline constexpr std::int32_t kHelpFindText = 1501;
inline constexpr std::int32_t kHelpWaitWindow = 1502;
inline constexpr std::int32_t kHelpFindItem = 1511;
const std::vector<std::int32_t>& helpContexts();

// Opens the help window at the context's topic; with no help file, message 28.
void sb_ShowHelp(std::int32_t context);
// The help window (a read-only browser), created on first use as a window of
// the owner; the main window sets itself as the owner.
QTextBrowser& helpWindow();
void setHelpWindowOwner(QWidget* owner);
// Closes and deletes the help window (tests, the program's end).
void closeHelpWindow();
// The help key of every window: F1 that no control has taken opens the help
// window at the topic of the focused control (its own HelpContextID, else
// its nearest parent's, the window's included). Without a topic the key is
// left alone. The main window's menu holds F1 for its program help, so the
// key reaches this only in the program's other windows. Installing it again
// does nothing.
void installHelpKey();

}  // namespace keld::app::forms
