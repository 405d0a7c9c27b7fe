// The KELD checks of the databank compiler: each edit of the KELD source below
// breaks one rule, and the compile fails naming the rule and the source line.

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "keld_test_paths.h"
#include "tools/keldbank/bank_compiler.h"

namespace {

namespace kb = keld::keldbank;

// A file that cannot be opened gives an empty string here, not an exception; the test asserts on
// that before it uses the text.
std::string keldSource() {
  std::ifstream in(std::string(KELD_SOURCE_DIR) + "/data/databanks/keld.bank", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each edit is applied alone to a fresh copy of the source, so the rows of the table do not depend
// on each other or on their order.
struct Edit {
  // Labels the failure trace, and also selects behaviour: the test compares it with "tube type
  // codes" to make a second change, so renaming that row here alone would drop the change.
  const char* rule;
  // May span several lines or end in a line break. It must be long enough that its first
  // occurrence is the intended item, since later ones are left alone.
  const char* find;     // the text edited (its first occurrence)
  // An empty string deletes the text found, as the row that removes a whole value line does.
  const char* replace;  // what it becomes
  const char* message;  // a part of the compiler's message
  bool atEditedLine;    // the message names the edited line
};

// clang-format off
const Edit kEdits[] = {
    {"program tag", "default-text=\"KELD6\"", "default-text=\"KELD5\"", "program tag", true},
    {"run type at position 5", "item record=0 item=8 label=\"Simulation Option\" type=3",
     "item record=0 item=8 label=\"Simulation Option\" type=1", "position 5", true},
    {"a second mode item", "label=\"Output Destination\"", "label=\"Output Mode\"",
     "only enumerated item whose label holds \"mode\"", true},
    {"the mode item's label", "label=\"Calculation Mode\"", "label=\"Calculation mode\"",
     "\"Calculation Mode\"", true},
    {"nine calculation modes", "  enum stored=\"SIM\" display=\"Simulation\"\n",
     "  enum stored=\"SIM\" display=\"Simulation\"\n  enum stored=\"S4\" display=\"S4\"\n"
     "  enum stored=\"S5\" display=\"S5\"\n  enum stored=\"S6\" display=\"S6\"\n"
     "  enum stored=\"S7\" display=\"S7\"\n  enum stored=\"S8\" display=\"S8\"\n"
     "  enum stored=\"S9\" display=\"S9\"\n",
     "one to eight entries", false},
    {"units values", "  enum stored=\"S\" display=\"SI\"", "  enum stored=\"SI\" display=\"SI\"",
     "\"S\", \"B\", \"M\"", false},
    {"710 label prefix", "label=\"Curve Reynolds number\"", "label=\"Reynolds numbers\"",
     "\"Curve \"", true},
    {"thermosyphon on 102", "label=\"Number of bays per unit\"", "label=\"Thermosyphon bays\"",
     "thermosyphon", true},
    {"tube type codes", "label=\"Type of header\"", "label=\"Tube Type\"", "stores 3", true},
    {"zero default temperature", "label=\"Inlet temperature\" type=2",
     "label=\"Inlet temperature\" type=2 default-text=\"0\"", "exactly 0", true},
    {"overlapping fields", "label=\"Run Identifier\" type=4 mode=1 basic=1 help=4 offset=25",
     "label=\"Run Identifier\" type=4 mode=1 basic=1 help=4 offset=21", "overlaps", false},
    {"field beyond column 64", "help=202 offset=14 size=51", "help=202 offset=14 size=52",
     "columns 5 to 64", true},
    {"application default not Blank", "label=\"Number of bays per unit\" type=1 mode=1 basic=1 default-text=\"Blank\"",
     "label=\"Number of bays per unit\" type=1 mode=1 basic=1", "\"Blank\"", true},
    {"default other than the engine's", "default-int=300 default-text=\"300\"",
     "default-int=301 default-text=\"301\"", "the engine's, 300", true},
    {"enumerated default other than the engine's",
     "label=\"Units of output\" type=3 mode=1 basic=1 default-int=1",
     "label=\"Units of output\" type=3 mode=1 basic=1 default-int=2", "engine's default, 1", true},
    {"two items on one engine cell", "row=59 name=\"FAN LIBRARY", "row=60 name=\"FAN LIBRARY",
     "is also the item of line", false},
    {"calculation mode outside the modes", "label=\"Options Title\" type=4 mode=1",
     "label=\"Options Title\" type=4 calc-mode=8 mode=1", "lie outside the 3 modes", true},
    {"sixteen tabs on a form", "record form=\"Fins\" label=\"First Fin\"",
     "record form=\"Fins\" label=\"Extra 0\" tab-type=1\nrecord form=\"Fins\" label=\"Extra 1\" tab-type=1\nrecord form=\"Fins\" label=\"Extra 2\" tab-type=1\nrecord form=\"Fins\" label=\"Extra 3\" tab-type=1\nrecord form=\"Fins\" label=\"Extra 4\" tab-type=1\nrecord form=\"Fins\" label=\"Extra 5\" tab-type=1\nrecord form=\"Fins\" label=\"Extra 6\" tab-type=1\nrecord form=\"Fins\" label=\"Extra 7\" tab-type=1\nrecord form=\"Fins\" label=\"Extra 8\" tab-type=1\nrecord form=\"Fins\" label=\"Extra 9\" tab-type=1\nrecord form=\"Fins\" label=\"Extra 10\" tab-type=1\nrecord form=\"Fins\" label=\"Extra 11\" tab-type=1\nrecord form=\"Fins\" label=\"First Fin\"", "more than 15 tabs", false},
    {"material item", "label=\"Tube material\" type=3", "label=\"Tube material\" type=2",
     "a material item is an enumeration", true},
    {"quantity unlike the engine's unit kind", "label=\"Inlet temperature\" type=2 mode=1 basic=1 units=16",
     "label=\"Inlet temperature\" type=2 mode=1 basic=1 units=12", "does not convert like", true},
    {"700 block not ending with 710", "value table=700 record=710 item=3\n", "",
     "ends with the values 710.1", false},
};
// clang-format on

// A scratch file of this process: test runs of other build folders share the
// temporary folder.
std::string scratchFile(const std::string& name) {
  return ::testing::TempDir() + std::to_string(::getpid()) + "_" + name;
}

// One test runs the whole table: it first shows that the unedited source compiles, then expects a
// CompileError from each edited copy.
TEST(KeldChecks, EachEditOfTheSourceFailsItsRuleAtItsLine) {
  const std::string source = keldSource();
  ASSERT_FALSE(source.empty());
  // The source as it stands compiles.
  const std::string clean = scratchFile("keld_clean.bank");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the compiler opens it.
  std::ofstream(clean, std::ios::binary) << source;
  // Without this baseline, a fault already in the source could pass for the effect of an edit.
  // EXPECT rather than ASSERT lets the removal below still run.
  EXPECT_NO_THROW(kb::parseBankSources({clean}));
  std::remove(clean.c_str());

  for (const Edit& e : kEdits) {
    SCOPED_TRACE(e.rule);
    std::string text = source;
    const std::size_t at = text.find(e.find);
    // A failed ASSERT leaves the test function, so the rows after a stale one are not tried in
    // that run.
    ASSERT_NE(at, std::string::npos) << "the source no longer holds: " << e.find;
    const int line =
        1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    text.replace(at, std::string(e.find).size(), e.replace);
    // This rule needs two changes: the label edit above makes the item a tube type, and this one
    // makes an entry's text disagree with its stored value.
    if (std::string(e.rule) == "tube type codes") {
      // An entry of the item whose text begins with a number its stored value is not.
      const std::string entry = "enum stored=\"4\" display=\"";
      // The search starts at the edited label, so entries of earlier items are passed over; the
      // result points just past the opening quote of the display text.
      const std::size_t from = text.find(entry, at) + entry.size();
      // Replaces up to the closing quote: display="Four" would become display="3 rows" while the
      // stored value stays 4. No line break is added, so the line computed above still holds.
      text.replace(from, text.find('"', from) - from, "3 rows");
    }
    const std::string path = scratchFile("keld_edit.bank");
    std::ofstream(path, std::ios::binary) << text;
    try {
      kb::parseBankSources({path});
      // Reached only when nothing was thrown. It records the failure without returning, so the
      // scratch file is still removed and the next edit still runs.
      ADD_FAILURE() << "the edited source compiles";
    } catch (const kb::CompileError& error) {
      const std::string what = error.what();
      EXPECT_NE(what.find(e.message), std::string::npos) << what;
      if (e.atEditedLine)
        EXPECT_NE(what.find(path + ":" + std::to_string(line) + ":"), std::string::npos) << what;
      else
        EXPECT_EQ(what.find(path + ":0:"), std::string::npos) << what;
    }
    // Every row writes the same file name in this process, so the rows must run one after another.
    std::remove(path.c_str());
  }
}

}  // namespace
