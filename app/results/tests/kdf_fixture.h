#pragma once
// Small interface files for the reader's tests: value records written as the
// engine writes them (six values to a line, value 1 the count, the unset
// marker 1E-20 where nothing is given, the end marker 2E20 last), a case
// folder with its results file, and the message boxes the read shows.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_reader.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "platform/tests/test_folder.h"
#include "platform/ui.h"

namespace keld::app::test {

using Values = std::map<int, double>;

// A number as the engine's G12.6 field shows it, near enough for the reader.
inline std::string field(double v) {
  char b[32];
  std::snprintf(b, sizeof b, " %12.6G", v);
  return b;
}

// The lines of a value record of n values, `perLine` to a line.
inline std::string record(int n, const Values& v, int perLine = 6) {
  std::string out;
  for (int k = 1; k <= n; ++k) {
    double x = 1.0e-20;
    if (k == 1) x = n;
    if (k == n) x = 2.0e20;
    if (auto it = v.find(k); it != v.end()) x = it->second;
    out += field(x);
    if (k % perLine == 0 || k == n) out += "\n";
  }
  return out;
}

inline std::string section(const std::string& key, int n, const Values& v) {
  return " " + key + "\n" + record(n, v);
}

inline std::string control(double version = 13.1, int units = 1, int option = 9, int status = 2) {
  return section("%%CONTROL", 24, {{2, 11}, {3, version}, {9, units}, {16, option}, {17, status}}) +
         " %%END CONTROL\n";
}

// Every variable of the store as bytes, to compare two reads.
inline void appendBytes(std::string& out, const std::string& v) { out += v + '\0'; }
template <typename T> void appendBytes(std::string& out, const T& v) {
  if constexpr (requires { v.size(); v[0]; }) {
    for (const auto& e : v)
      appendBytes(out, e);
  } else {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
}
inline std::string storeBytes() {
  std::string out;
#define KELD_APPEND_RESULT(type, name) appendBytes(out, name);
  KELD_RESULTS_STORE(KELD_APPEND_RESULT)
#undef KELD_APPEND_RESULT
  return out;
}

// The case folder, the results file, and the boxes shown.
class ResultsCase : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    clearResultsStore();
    clearResultsTexts();
    resetPropertySectionReaders();
    sb_InitUnitTables();
    gsCaseStem = folder.file("case");
    old = platform::setPrompt([this](const std::string& text, const std::string&, int) {
      boxes.push_back(text);
      return platform::kIdOk;
    });
  }
  void TearDown() override {
    platform::setPrompt(old);
    resetPropertySectionReaders();
    resetProgramState();
  }
  std::string resultsPath() const { return folder.file("case.KDF"); }
  void writeResults(const std::string& text) const {
    std::ofstream(resultsPath(), std::ios::binary | std::ios::trunc) << text;
  }
  // Writes the file and reads it.
  void read(const std::string& text) {
    writeResults(text);
    sb_ReadResults();
  }
  std::string readFailure(int code) const {
    return "Error reading Interface file.\r\n\r\nThe following error occurred:  " +
           std::to_string(code) + "\r\n" +
           failureText(static_cast<ReadFailureKind>(code));
  }

  platform::test::TestFolder folder;
  platform::Prompt old;
  std::vector<std::string> boxes;
};

}  // namespace keld::app::test
