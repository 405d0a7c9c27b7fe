#pragma once
// Points $TMPDIR at a fresh folder (or at a given folder) for one test, and
// back afterwards.

#include <cstdlib>
#include <string>

#include "platform/tests/test_folder.h"

namespace keld::engine::server::test {

class TempFolder : public platform::test::TestFolder {
 public:
  TempFolder() {
    if (const char* old = std::getenv("TMPDIR")) old_ = old, hadOld_ = true;
    point(path());
  }
  ~TempFolder() {
    if (hadOld_)
      ::setenv("TMPDIR", old_.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }
  // $TMPDIR becomes `folder` (a folder inside this one, say).
  void point(const std::string& folder) { ::setenv("TMPDIR", folder.c_str(), 1); }

 private:
  std::string old_;
  bool hadOld_ = false;
};

}  // namespace keld::engine::server::test
