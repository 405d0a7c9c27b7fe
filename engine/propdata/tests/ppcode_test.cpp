/*
 * Checks that PPCODE turns a component name, formula or synonym into the code used by the data
 * source asked for, and gives 0 when there is none.
 */
#include "engine/propdata/ppcode.h"

#include <gtest/gtest.h>

#include <vector>

namespace keld::engine {
namespace {

// The same name yields a different code for each source: METHANE is 15 for source 3, 41 for source
// 4 and 1 for source 7.
struct CodeCase {
  int source;
  const char* name;
  int code;
  const char* why;
};

TEST(ComponentCode, KeysByNameFormulaAndSynonym) {
  const std::vector<CodeCase> cases = {
      {3, "METHANE", 15, "the name key of component 15"},
      {3, "   METHANE", 15, "leading blanks are skipped"},
      {7, "METHANE", 1, "its DIPPR code"},
      {4, "METHANE", 41, "its PPDS code"},
      {5, "METHANE", 41, "PPDS special pack as PPDS"},
      {3, "methane", 0, "keys are upper case"},
      {1, "METHANE", 0, "no code for input data"},
      {3, "", 0, "a blank name"},
      {3, "C10H22", 25, "a formula key: five characters of it"},
      {3, "STEAM", 1, "a synonym"},
      {7, "ETOH", 1102, "a synonym mapped to its DIPPR code"},
      {3, "PETROLEUM", 0, "the petroleum key has no component"},
      {3, "R113", 39, "a short key"},
      {3, "R11", 0, "not a key"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Starting at -1 shows that a 0 was really written by the call.
    int code = -1;
    PPCODE(c.source, c.name, code);
    EXPECT_EQ(code, c.code);
  }
}

}  // namespace
}  // namespace keld::engine
