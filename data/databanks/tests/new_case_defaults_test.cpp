// A new case from the data model's defaults, written by the library and given
// to the engine: it reads with no input error, and for application 0 and 1
// the engine's blocks after its own defaults are those of a deck that gives
// no value at all, so the data model's defaults never override the engine's.
// The case is written without the property block (NeedPPP off), so the
// property lines of a new case are not covered here.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "bank_data_sets.h"
#include "datamodel/model/reader_seams.h"
#include "deck_agreement.h"
#include "engine_items.h"

namespace keld::databank_tests {
namespace {

using datamodel::DBDataSet;
using datamodel::ItemDataType;
using datamodel::ScriptedBoxes;

std::string tempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("keld-new-case-" + std::to_string(::getpid()) + "-" + name))
      .string();
}

// The deck lines of a saved file: the CDATA section of its XML form.
std::vector<std::string> savedDeck(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string xml = s.str();
  const std::size_t from = xml.find("<![CDATA[\n"), to = xml.find("]]>");
  EXPECT_TRUE(from != std::string::npos && to != std::string::npos) << xml.substr(0, 200);
  std::vector<std::string> lines;
  if (from == std::string::npos || to == std::string::npos || to < from) return lines;
  std::istringstream deck(xml.substr(from + 10, to - from - 10));
  for (std::string line; std::getline(deck, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

struct NewCase {
  std::vector<std::string> deck;
  // The default fill marks its values not given (idsDefault), so that the
  // writer leaves them to the engine.
  bool defaultsMarked = false;
};

// A new case of the KELD databank from its defaults, for the application,
// written without property data.
NewCase newCase(int application) {
  DBDataSet ds;
  ds.ProgramName("KELD");
  ds.ProgramMajorVersionNumber = 6;
  ds.ProgramMinorVersionNumber = 5;
  ScriptedBoxes none;
  EXPECT_TRUE(ds.sb_ReadCompiledDatabank(datamodel::keldDatabankPath()));
  ds.NeedPPP(false);
  ds.sb_LoadDefaultData();
  NewCase c;
  ItemDataType steamCoils;
  std::int16_t type = 0;
  ds.sb_getInputValue(160, 3, 0, 0, steamCoils, type);
  c.defaultsMarked = steamCoils.Source() == datamodel::idsDefault;
  // The options block is written too (a host sets the flag once an option is
  // given; here it is, so that the block's defaults are written as well).
  ds.OutputOptionData = true;
  if (application != 0) {
    ItemDataType v;
    v.sStrVal(std::to_string(application));
    v.iIntVal(static_cast<std::int16_t>(application));
    type = 3;
    ds.sb_PutInputValue(20, 1, 0, 0, v, type, datamodel::idsUser, false, false, true);
  }
  const std::string path = tempPath("app" + std::to_string(application) + ".KDI");
  EXPECT_EQ(ds.sb_WriteInputData(path), 0);
  c.deck = savedDeck(path);
  std::filesystem::remove(path);
  return c;
}

bool startsWith(const std::string& line, const std::string& tag) {
  const std::size_t at = line.find_first_not_of(' ');
  return at != std::string::npos && line.compare(at, tag.size(), tag) == 0;
}

// A deck that gives no value: the new case's own START line (its mode, unit
// set and run type), the application when it is not 0, EXEC and FINISH.
std::vector<std::string> emptyDeck(const std::vector<std::string>& newCase, int application) {
  std::vector<std::string> deck;
  for (const std::string& l : newCase)
    if (startsWith(l, "START")) deck.push_back(l);
  EXPECT_EQ(deck.size(), 1u);
  if (application != 0) deck.push_back("020" + std::string(9, ' ') + std::to_string(application));
  deck.push_back("EXEC");
  deck.push_back("FINISH");
  return deck;
}

// Two engine values alike within the digits a 10-column field keeps (at
// least five significant digits, as the writer writes them).
bool alike(float a, float b) {
  if (a == b) return true;
  return std::fabs(static_cast<double>(a) - b) <=
         1.0e-5 * std::fmax(std::fabs(static_cast<double>(a)), std::fabs(static_cast<double>(b)));
}

struct Difference {
  int record, item;
  std::string text;
};

// Every value of the five blocks after the engine's defaults that differs.
std::vector<Difference> differences(const engine::InputBlocks& written,
                                    const engine::InputBlocks& empty) {
  std::vector<Difference> found;
  for (const EngineItem& item : engineItems()) {
    const float a = cell(written, item.array, item.item, item.row);
    const float b = cell(empty, item.array, item.item, item.row);
    if (!alike(a, b)) {
      std::ostringstream s;
      s.precision(9);
      s << item.where() << ": the new case gives " << a << ", the empty deck " << b;
      found.push_back({item.record, item.dmItem, s.str()});
    }
  }
  return found;
}

class NewCaseFromDefaults : public ::testing::TestWithParam<int> {};

TEST_P(NewCaseFromDefaults, ReadsWithNoInputError) {
  const int application = GetParam();
  const NewCase c = newCase(application);
  SCOPED_TRACE("the new case:" + joined(c.deck));
  ASSERT_FALSE(c.deck.empty());
  EXPECT_TRUE(startsWith(c.deck.front(), "START KELD6"));
  const auto written = readWithEngine(c.deck);
  EXPECT_TRUE(written->readCleanly())
      << "status " << written->status << ", reader warnings " << written->readerWarnings
      << ", messages" << joined(written->messages);
  // The application is the engine's: 1 given, 0 given or left out.
  if (application == 0)
    EXPECT_LT(written->blocks.DTOP(1, 7), 0.5f);
  else
    EXPECT_EQ(written->blocks.DTOP(1, 7), static_cast<float>(application));
}

TEST_P(NewCaseFromDefaults, GivesTheEnginesBlocksOfADeckThatGivesNoValue) {
  const int application = GetParam();
  const NewCase c = newCase(application);
  SCOPED_TRACE("the new case:" + joined(c.deck));
  ASSERT_FALSE(c.deck.empty());
  const auto written = readWithEngine(c.deck);
  const std::vector<std::string> nothing = emptyDeck(c.deck, application);
  const auto empty = readWithEngine(nothing);
  EXPECT_EQ(empty->status, 2) << joined(empty->messages);
  EXPECT_TRUE(written->units == empty->units);
  EXPECT_EQ(written->runOption, empty->runOption);
  EXPECT_TRUE(c.defaultsMarked) << "the default fill marks its values not given";
  std::vector<std::string> found;
  for (const Difference& d : differences(written->defaulted, empty->defaulted))
    found.push_back(d.text);
  EXPECT_TRUE(found.empty()) << found.size() << " values differ:" << joined(found);
}

INSTANTIATE_TEST_SUITE_P(Applications, NewCaseFromDefaults, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Application" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace keld::databank_tests
