// The parser library is loaded on the first XML parse only: a deck read,
// and a parse of the deck as a possible XML file, leave it (and Xerces) out
// of the process, an XML read loads it, and a
// library that is missing, or lies in a folder others can write to, fails
// the read with the reader's message naming it. Each case runs in a process
// of its own (a death test of the threadsafe style starts the test program
// anew), as the library stays loaded once it is.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "datamodel/reader/xml_document.h"
#include "platform/tests/test_folder.h"
#include "reader_fixture.h"

namespace keld::datamodel {
namespace {

using testing::keldDataSet;
using testing::readText;
using testing::RecordBoxes;

// Whether a mapped file of this process has the text in its name.
bool mapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream all;
  all << maps.rdbuf();
  return all.str().find(name) != std::string::npos;
}

const std::string kXmlDeck =
    "<?xml version=\"1.0\"?>\r\n<KELD VerMajor=\"6\" VerMinor=\"0\">\r\n</KELD>\r\n";

// Ends a death test's process with the code: the folder the test main made
// for this process (the parent of its Windows folder) is removed first, as
// the main does not come to remove it.
[[noreturn]] void endProcess(int code) {
  if (const char* windows = std::getenv("KELD_WINDIR")) {
    const std::filesystem::path run = std::filesystem::path(windows).parent_path();
    std::error_code ignored;
    if (run.filename().string().rfind("keld-test-", 0) == 0)
      std::filesystem::remove_all(run, ignored);
  }
  std::_Exit(code);
}

// The process's exit code: 0 when `ok`, else 1 after the reason on stderr.
int outcome(bool ok, const std::string& why) {
  if (!ok) std::fprintf(stderr, "%s\n", why.c_str());
  std::fflush(stderr);
  return ok ? 0 : 1;
}

int readADeckThenXml() {
  platform::test::TestFolder folder;
  const std::string deck = folder.file("case.KDI");
  std::ofstream(deck, std::ios::binary)
      << readText(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI");
  auto ds = keldDataSet();
  {
    RecordBoxes boxes;
    ds->fn_ReadInputFile(deck, nullptr);
    if (ds->ErrorReadingInputFile) return outcome(false, "the deck did not read: " + boxes.all());
  }
  // The deck's text parsed as a possible XML file, as the program does with
  // a case file it opens, is refused without the parser.
  const XmlParseResult deckAsXml = parseXmlFile(deck);
  if (deckAsXml.root || deckAsXml.error.find("does not begin with markup") == std::string::npos)
    return outcome(false, "the deck parsed as XML gave: " + deckAsXml.error);
  if (mapped(kXmlParserLibrary) || mapped("libxerces"))
    return outcome(false, "the parser is loaded after a deck read");
  const XmlParseResult parsed = parseXmlText("<a b=\"1\"><c/></a>");
  if (!parsed.root) return outcome(false, "the XML did not parse: " + parsed.error);
  return outcome(mapped(kXmlParserLibrary) && mapped("libxerces"),
                 "the parser is not loaded after an XML parse");
}

// Reads an XML deck with the parser library at a path of a fresh folder:
// a copy of the real library there (`present`) in a folder everyone may
// write to, or none.
int readXmlWithoutTheLibrary(bool present, const std::string& because) {
  platform::test::TestFolder folder;
  const std::string library = folder.file(kXmlParserLibrary);
  if (present) {
    std::filesystem::copy_file(std::string(KELD_PROGRAM_DIR) + "/" + kXmlParserLibrary, library);
    ::chmod(folder.path().c_str(), 0777);
  }
  setXmlParserPath(library);
  const std::string deck = folder.file("case.KDI");
  std::ofstream(deck, std::ios::binary) << kXmlDeck;
  auto ds = keldDataSet();
  RecordBoxes boxes;
  ds->fn_ReadInputFile(deck, nullptr);
  const std::string message = "the XML parser library " + library + " cannot be loaded: " + because;
  if (!ds->ErrorReadingInputFile) return outcome(false, "the read did not fail");
  if (ds->ReadRefusal.find(message) == std::string::npos)
    return outcome(false, "the refusal does not name the library: " + ds->ReadRefusal);
  if (boxes.all().find(message) == std::string::npos || boxes.all().find(deck) == std::string::npos)
    return outcome(false, "the box does not name the file and the library: " + boxes.all());
  // A later parse gives the same message, without another attempt.
  std::string error;
  if (xmlParser(error) != nullptr || error.rfind(message, 0) != 0)
    return outcome(false, "a second parse gave: " + error);
  return outcome(!mapped("libxerces"), "Xerces is loaded");
}

TEST(XmlLoading, ADeckReadLeavesTheParserOutAndAnXmlReadLoadsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(endProcess(readADeckThenXml()), ::testing::ExitedWithCode(0), "");
}

TEST(XmlLoading, AMissingOrUnsafeParserLibraryFailsTheReadNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(endProcess(readXmlWithoutTheLibrary(false, "it is missing")),
              ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(endProcess(readXmlWithoutTheLibrary(true, "others can write to its folder")),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace keld::datamodel
