#pragma once
// Shared set-up of the input transfer tests: a clean engine with the message
// output in memory, a scratch folder as the module and the Windows folder
// (the X-side user databank), and the numbered messages of the case read back.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "platform/fileio.h"

namespace keld::engine::testing {

inline constexpr int kErrorsUnit = 44;

// A folder of its own under the temporary folder, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/keld-input-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch folder";
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

class EngineCase : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    resetSeams();
    qcntrl.INOUTQ = 0;  // messages only on the errors-and-warnings file
    qdvice.MWARNQ = kErrorsUnit;
    ASSERT_TRUE(keld::platform::openUnitMemory(kErrorsUnit, "errors"));
    qcntrl.JFILEQ = 3;
    qcntrl.moduleFolder = fixedText(folder_.path(), kPathWidth);
    // The user's copy of the databank (in the Windows folder) is the
    // scratch folder's XSUSER.DAT too.
    ::setenv("KELD_WINDIR", folder_.path().c_str(), 1);
  }
  void TearDown() override {
    keld::platform::closeAllUnits();
    resetSeams();
    ::setenv("KELD_WINDIR", windows_.c_str(), 1);
  }

  // The fatal messages printed so far, as "F534", then the counted warnings
  // in number order, as "W604".
  static std::vector<std::string> messages() {
    std::vector<std::string> out;
    if (const auto* records = keld::platform::memoryRecords(kErrorsUnit)) {
      for (const std::string& l : *records) {
        int n = 0;
        if (std::sscanf(l.c_str(), " ** FATAL ERROR %d **", &n) == 1)
          out.push_back("F" + std::to_string(n));
      }
    }
    const MessageEntry* table = messageTable();
    for (int i = 0; i < kMessageRecordCount; ++i) {
      const int n = table[i].number;
      const MessageRecord& r = messageRecords.records[static_cast<std::size_t>(i)];
      if (table[i].severity == 2 && r.occurrences > 0) out.push_back("W" + std::to_string(n));
    }
    return out;
  }
  static const MessageRecord& record(int number) {
    return messageRecords.records[static_cast<std::size_t>(messageIndex(number))];
  }

  ScratchFolder folder_;
  // The run's Windows folder, given back after the test.
  const std::string windows_ = std::getenv("KELD_WINDIR") ? std::getenv("KELD_WINDIR") : "";
};

}  // namespace keld::engine::testing
