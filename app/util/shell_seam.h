#pragma once
// The seam through which the executable's main reaches the application shell
// (its Main routine). The shell fills it when it is built; until then it is
// empty and main says that the shell is not in this build.

#include <functional>

namespace keld::app {

using ShellMain = std::function<int()>;

// The shell's Main, run once the application object and the desktop prompt
// exist; its result is the program's exit code.
ShellMain& shellMainSeam();

// The notice of a build without the shell, and its exit code.
inline constexpr const char* kNoShellNotice = "keld: the application shell is not in this build";
inline constexpr int kNoShellExitCode = 2;

}  // namespace keld::app
