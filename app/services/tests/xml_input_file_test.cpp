// The seam of the XML form: it never changes the case file and says that the
// form is missing.
#include "app/services/xml_input_file.h"

#include <filesystem>
#include <fstream>

#include "app/util/tests/app_test_support.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;

// Binary mode here and in the fixture's writer keeps CR LF pairs as they are, so decks compare
// byte for byte.
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class XmlSeam : public testing::ProgramTest {
 protected:
  std::string file(const std::string& name, const std::string& content) {
    const std::string path = folder_.path() + "/" + name;
    // The temporary stream is destroyed when this statement ends, which flushes and closes the
    // file before a test opens it.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  testing::TestFolder folder_;
};

TEST_F(XmlSeam, WriterLeavesTheDeckAndRaises) {
  const std::string deck = "KELD6 FIX\r\n105 2 4\r\n";
  const std::string path = file("case.KDI", deck);
  EXPECT_THROW(sb_WriteXMLInputFile(path), XmlFormNotBuilt);
  EXPECT_EQ(read(path), deck);
  EXPECT_EQ(fn_sThermalDataTag(), "ThermalData");
}

TEST_F(XmlSeam, ReaderPassesDecksOverAndReportsXml) {
  // A marker value: a load that recorded its path would overwrite it, and the last check would
  // show that.
  gsLastXMLInputFile = "/earlier.KDI";
  {
    // No answer is scripted because neither a deck nor a missing file reaches the message box.
    ScriptedPrompt prompt;
    EXPECT_FALSE(sb_LoadXMLInputFile(file("deck.KDI", "KELD6 FIX\n")));
    EXPECT_FALSE(sb_LoadXMLInputFile(folder_.path() + "/missing.KDI"));
  }
  ScriptedPrompt prompt({platform::kIdOk});
  // Two spaces and a line feed precede the "<", so the reader must skip blanks to recognise it.
  const std::string xml = file("xml.KDI", "  \n<NORVData App=\"KELD\"/>");
  EXPECT_FALSE(sb_LoadXMLInputFile(xml));
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_NE(prompt.boxes[0].text.find(xml), std::string::npos) << "the message names the file";
  EXPECT_EQ(gsLastXMLInputFile, "/earlier.KDI");
}

}  // namespace
}  // namespace keld::app
