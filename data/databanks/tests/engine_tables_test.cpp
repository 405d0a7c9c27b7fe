// The engine's tables that the KELD databank generates are the ones checked in.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "keld_test_paths.h"
#include "tools/keldbank/bank_compiler.h"
#include "tools/keldbank/keld_bank.h"

namespace {

namespace kb = keld::keldbank;

std::string fileText(const std::string& path) {
  // Binary mode keeps the line-end bytes, so a CR LF file differs from LF text. A file that cannot
  // be opened yields an empty text.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first line where two texts differ, for the failure message.
std::string firstDifference(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string x, y;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, x));
    const bool moreB = static_cast<bool>(std::getline(b, y));
    if (!moreA && !moreB) return "(no difference)";
    if (!moreA || !moreB || x != y)
      return "line " + std::to_string(line) + ": generated \"" + x + "\", checked in \"" + y + "\"";
  }
}

TEST(KeldEngineTables, CheckedInTablesAreWhatTheSourceGenerates) {
  const kb::Bank bank = kb::parseBankSources({std::string(KELD_DATABANK_SOURCES) + "/keld.bank"});
  const auto files = kb::engineTables(bank.compiled);
  // A change in the number of generated tables stops the test here, before any file is compared.
  ASSERT_EQ(files.size(), 3u);
  for (const kb::GeneratedFile& f : files) {
    const std::string checkedIn = fileText(std::string(KELD_SOURCE_DIR) + "/" + f.path);
    // Comparing inside EXPECT_TRUE keeps whole tables out of the failure message, and the loop
    // goes on to the remaining files after a mismatch.
    EXPECT_TRUE(checkedIn == f.text)
        << f.path << " differs from what data/databanks/keld.bank generates ("
        << firstDifference(f.text, checkedIn) << "); regenerate with " << kb::kRegenerateCommand;
  }
}

}  // namespace
