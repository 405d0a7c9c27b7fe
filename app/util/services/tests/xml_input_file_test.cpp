// The XML form of the case file: the layout it is written in, its refusals,
// what loading restores, hostile documents refused before any file is
// touched, and files that the library and the program read alike.
#include "app/util/services/xml_input_file.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/streaminput/stream_data_window.h"
#include "app/util/tests/app_test_support.h"
#include "app/util/tests/recording_main_window.h"
#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/thermo_streams.h"
#include "datamodel/writer/xml_reading.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

using datamodel::XmlNode;
using datamodel::testing::blockValues;
using testing::ScriptedPrompt;

// Binary mode keeps CR LF and 8-bit bytes as they are on disk, which the unchanged-file checks
// depend on. A file that cannot be opened gives an empty text.
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

XmlNode node(const std::string& text) {
  datamodel::XmlParseResult parsed = datamodel::parseXmlText(text);
  // A function that returns a value cannot use ASSERT, so a parse failure is recorded with its
  // message and an empty node is returned.
  EXPECT_TRUE(parsed.root) << parsed.error;
  return parsed.root ? *parsed.root : XmlNode{};
}

// The nodes are serialized one after another without a separator, so two lists compare equal only
// if their elements also come in the same order.
std::string texts(const std::vector<XmlNode>& nodes) {
  std::string all;
  for (const XmlNode& n : nodes)
    all += datamodel::serializeXml(n);
  return all;
}

// By default the window reports itself set up, its data stored and storing successful, so a test
// needs to supply just the definitions text.
class FakeStreamWindow : public StreamDataInputWindow {
 public:
  bool initialized = true, stored = true, storeResult = true;
  std::string definitions;
  bool Initialized() const override { return initialized; }
  bool DataStored() const override { return stored; }
  bool StoreData() override { return storeResult; }
  std::string DefinitionsXML() const override { return definitions; }
  void Unload() override {}
  bool Visible() const override { return true; }
  void Activate() override {}
};

// Installs a set-up window whose control holds the definitions.
void installStreamWindow(const std::string& definitions) {
  auto window = std::make_unique<FakeStreamWindow>();
  window->definitions = definitions;
  // The global owner takes the window over and keeps it after this function returns. TearDown()
  // resets it, so that the next test starts without a stream window.
  frmStreamDataInput() = std::move(window);
}

class XmlForm : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    old_ = setMainForm(&window_);
    gsLastXMLInputFile.clear();
    // The version numbers are globals that outlive the test, so they are saved here and restored
    // in TearDown(). Version 13.10 is fixed because the expected attributes and namespace spell it
    // out.
    major_ = giProgramMajorVersion, minor_ = giProgramMinorVersion;
    giProgramMajorVersion = 13, giProgramMinorVersion = 10;
  }
  void TearDown() override {
    setMainForm(old_);
    frmStreamDataInput().reset();
    gsLastXMLInputFile.clear();
    giProgramMajorVersion = major_, giProgramMinorVersion = minor_;
    ProgramTest::TearDown();
  }
  std::string file(const std::string& name, const std::string& content) {
    const std::string path = folder_.file(name);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path is handed out. Binary mode keeps the CR LF of the decks.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  // Each text is parsed into one node, and the collection made from them replaces the one the
  // recording window holds. An element that does not parse fails the test inside node().
  void setStreams(const std::vector<std::string>& elements) {
    std::vector<XmlNode> nodes;
    for (const std::string& e : elements)
      nodes.push_back(node(e));
    window_.streams = std::make_shared<SavedThermoStreams>(SavedThermoStreams::fromNodes(nodes));
  }
  std::string streamTexts() {
    // Reads the collection the way the program does, through the installed main form. The text
    // "(none)" tells a missing collection from one that holds no elements.
    auto streams = fn_objThermoStreams();
    return streams ? texts(streams->nodes()) : "(none)";
  }

  testing::RecordingMainWindow window_;
  MainWindowServices* old_ = nullptr;
  testing::TestFolder folder_;
  std::int16_t major_ = 0, minor_ = 0;
};

// The searches compare this text letter for letter, so its odd wording must stay exactly as the
// writer produces it.
const std::string kNoStreams =
    "<ThermoDataConfiguration>Real data should have appear here if there was any..."
    "</ThermoDataConfiguration>";

TEST_F(XmlForm, WritesTheDocumentOnOneLineWithoutDeclaration) {
  // In each case, given changes the program state before the write, deck is the file's content
  // before it, and holds and lacks are fragments the result must and must not contain.
  struct Case {
    const char* why;
    std::function<void(XmlForm&)> given;
    std::string deck;
    std::vector<std::string> holds, lacks;
  };
  // In the last case the deck byte B0 must come out as the two bytes C2 B0. Its literals are split
  // before the letter C, because C is also a hex digit and would otherwise be read as part of the
  // escape.
  const std::vector<Case> cases = {
      {"the whole document: no declaration, no indentation, a line feed at the end",
       [](XmlForm&) {},
       "START\r\n",
       {"<NORVData App=\"KELD\" VerMajor=\"13\" VerMinor=\"10\" "
        "xmlns=\"http://keld.invalid/Namespace/KELD/13.10\"><ThermalData><ThermalInput "
        "Format=\"Block\" xml:space=\"preserve\"><![CDATA[\nSTART\n]]></ThermalInput>" +
        kNoStreams + "</ThermalData></NORVData>\n"},
       {}},
      {"CR LF line ends become line feeds and the CDATA begins with one",
       [](XmlForm&) {},
       "START KELD6 FIX\r\n101 GEOM\r\nEXEC\r\nFINISH\r\n",
       {"<![CDATA[\nSTART KELD6 FIX\n101 GEOM\nEXEC\nFINISH\n]]>"},
       {"\r"}},
      {"without streams the placeholder text and no ThermoDefinitions",
       [](XmlForm&) {},
       "",
       {kNoStreams},
       {"ThermoDefinitions"}},
      {"minor version 5 is \"5\" and \".05\" in the namespace",
       [](XmlForm&) { giProgramMinorVersion = 5; },
       "",
       {"VerMinor=\"5\"", "xmlns=\"http://keld.invalid/Namespace/KELD/13.05\""},
       {}},
      {"program key WESK leaves the configuration out",
       [](XmlForm&) { gsProgramName = "WESK"; },
       "",
       {"App=\"WESK\"", "</ThermalInput></ThermalData>"},
       {"ThermoDataConfiguration"}},
      {"the streams, then the definitions of the file loaded last",
       [this](XmlForm&) {
         setStreams({"<Stream Name=\"Hot\"><Comp Id=\"1\">water</Comp></Stream>",
                     "<Stream Name=\"Air\"/>"});
         // MainRoot lies two levels below the root here, and the expected output holds MainRoot
         // without the X around it: the definitions are found at depth and copied alone.
         gsLastXMLInputFile = file("last.KDI", "<NORVData><X><MainRoot><Case/></MainRoot></X>"
                                               "</NORVData>");
       },
       "",
       {"<ThermoDataConfiguration><Stream Name=\"Hot\"><Comp Id=\"1\">water</Comp></Stream>"
        "<Stream Name=\"Air\"/><ThermoDefinitions><MainRoot><Case/></MainRoot>"
        "</ThermoDefinitions></ThermoDataConfiguration>"},
       {}},
      {"the stream window's own definitions when it is set up",
       [this](XmlForm&) {
         // Both sources of definitions are present in this case. Own must appear and Case must
         // not, which shows that the window takes precedence over the file loaded last.
         setStreams({"<Stream/>"});
         gsLastXMLInputFile = file("last.KDI", "<MainRoot><Case/></MainRoot>");
         installStreamWindow("<MainRoot><Own/></MainRoot>");
       },
       "",
       {"<ThermoDefinitions><MainRoot><Own/></MainRoot></ThermoDefinitions>"},
       {"<Case/>"}},
      {"streams without any definitions leave ThermoDefinitions out",
       [this](XmlForm&) {
         setStreams({"<Stream/>"});
         // The name is set but no such file is written, so neither the window nor a file can
         // supply definitions; the write must still succeed.
         gsLastXMLInputFile = folder_.file("missing.KDI");
       },
       "",
       {"<ThermoDataConfiguration><Stream/></ThermoDataConfiguration>"},
       {"ThermoDefinitions"}},
      {"8-bit deck bytes become UTF-8",
       [](XmlForm&) {},
       "START \xB0"
       "C\n",
       {"START \xC2\xB0"
        "C"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The cases change globals such as the program name and the minor version, so each one starts
    // from a reset state. The version is set again after the reset, and given runs last so that
    // its changes stand.
    resetProgramState();
    giProgramMajorVersion = 13, giProgramMinorVersion = 10;
    window_.streams.reset();
    gsLastXMLInputFile.clear();
    frmStreamDataInput().reset();
    c.given(*this);
    // Written by the test as a deck file, then replaced by its XML form.
    const std::string path = file("case.KDI", c.deck);
    // The deck is read from this path and the XML form is written back to the same path.
    sb_WriteXMLInputFile(path);
    const std::string xml = read(path);
    for (const std::string& h : c.holds)
      EXPECT_NE(xml.find(h), std::string::npos) << h << "\n" << xml;
    for (const std::string& l : c.lacks)
      EXPECT_EQ(xml.find(l), std::string::npos) << l << "\n" << xml;
    // A search with rfind() from position 0 can match at the very start only, so this is a test
    // for the beginning of the document.
    EXPECT_EQ(xml.rfind("<NORVData", 0), 0u) << "no declaration";
    // No deck above has a line that starts with a space, so a line feed followed by a space could
    // come from indentation alone.
    EXPECT_EQ(xml.find("\n "), std::string::npos) << "no indentation";
  }
}

TEST_F(XmlForm, RefusedDecksAndFailedWritesLeaveTheFileAsItWas) {
  // The refused texts are an early end of the CDATA section and two characters below the space
  // that are not line ends.
  const struct {
    const char* why;
    std::string deck;
  } refused[] = {
      {"a deck holding ]]>", "START\r\n003 a ]]> b\r\n"},
      {"a control character other than a line end", "START\r\n003 a\x01 b\r\n"},
      {"a tab", "START\r\n003\tb\r\n"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.why);
    const std::string path = file("case.KDI", c.deck);
    EXPECT_THROW(sb_WriteXMLInputFile(path), datamodel::DatabaseError);
    // The comparison is byte for byte, so even a change of CR LF to line feeds in a refused deck
    // would fail here.
    EXPECT_EQ(read(path), c.deck) << "the case file is unchanged";
  }
  // A missing deck must throw as well, and the attempt must not create the file.
  EXPECT_THROW(sb_WriteXMLInputFile(folder_.file("missing.KDI")), datamodel::DatabaseError);
  EXPECT_FALSE(std::filesystem::exists(folder_.file("missing.KDI")));
  // Definitions that do not parse are not saved as something else.
  setStreams({"<Stream/>"});
  // The element is left unclosed on purpose. The streams set just before are needed too, because
  // without streams no ThermoDefinitions are written and the text would not come into play.
  installStreamWindow("<MainRoot>");
  const std::string path = file("case.KDI", "START\r\n");
  EXPECT_THROW(sb_WriteXMLInputFile(path), datamodel::DatabaseError);
  EXPECT_EQ(read(path), "START\r\n");
  EXPECT_EQ(std::filesystem::directory_iterator(folder_.path())->path().filename(), "case.KDI")
      << "no temporary file is left behind";
}

TEST_F(XmlForm, LoadingRestoresTheStreamsOfTheConfiguration) {
  const std::string before = "<Stream Name=\"Before\"/>";
  // The field loads is the expected return value. It also decides whether gsLastXMLInputFile moves
  // to the new path or keeps the earlier one.
  struct Case {
    const char* why;
    std::string content;
    bool loads;
    std::string streams;  // what the collection holds afterwards
  };
  const std::vector<Case> cases = {
      {"a current file with two streams",
       "<NORVData><ThermalData><ThermalInput><![CDATA[\nSTART\n]]></ThermalInput>"
       "<ThermoDataConfiguration><Stream Name=\"A\"><P>1</P></Stream><Stream Name=\"B\"/>"
       "<ThermoDefinitions><MainRoot/></ThermoDefinitions></ThermoDataConfiguration>"
       "</ThermalData></NORVData>",
       true, "<Stream Name=\"A\"><P>1</P></Stream><Stream Name=\"B\"/>"},
      {"the beta versions' ThermoDataElement",
       "<NORVData><ThermalData><ThermoDataElement><Stream Name=\"Old\"/></ThermoDataElement>"
       "</ThermalData></NORVData>",
       true, "<Stream Name=\"Old\"/>"},
      {"a configuration without Stream elements clears the collection",
       "<NORVData><ThermalData>" + kNoStreams + "</ThermalData></NORVData>", true, "(none)"},
      {"no configuration element (WESK) keeps the collection",
       "<NORVData><ThermalData><ThermalInput/></ThermalData></NORVData>", true, before},
      {"a plain deck is passed over quietly", "START KELD6 FIX\r\nEXEC\r\n", false, before},
      {"an empty file", "", false, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Every case starts with one known stream and a known earlier path, so that kept, replaced and
    // cleared can be told apart afterwards.
    setStreams({before});
    gsLastXMLInputFile = "/earlier.KDI";
    ScriptedPrompt noBox;
    const std::string path = file("load.KDI", c.content);
    EXPECT_EQ(sb_LoadXMLInputFile(path), c.loads);
    EXPECT_EQ(streamTexts(), c.streams);
    // The path follows the return value, not the streams: the file without a configuration element
    // loads and becomes the last file although the collection stays as it was.
    EXPECT_EQ(gsLastXMLInputFile, c.loads ? path : "/earlier.KDI");
  }
  EXPECT_FALSE(sb_LoadXMLInputFile(folder_.file("missing.KDI")));
  EXPECT_EQ(fn_sThermalDataTag(), "ThermalData");
}

// Files that begin as XML but are not the XML form are reported, naming the
// file, and change nothing; the hostile ones are refused before the parser
// could open anything they name.
TEST_F(XmlForm, BrokenAndHostileDocumentsAreReportedAndTouchNoFile) {
  // Four of the documents name this file. It is written before the watch is set, so that its
  // creation does not count as an opening.
  const std::string secret = file("secret.txt", "do not read");
  // The entity case grows eightfold per level: a is 10 characters, b is 80, c is 640, and d would
  // expand to 5120. The first case begins with blanks and a line feed, yet it must be treated as
  // XML and reported, not passed over as a plain deck.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not well-formed", "  \n<NORVData><ThermalData>"},
      {"no ThermalData element", "<NORVData App=\"KELD\"/>"},
      {"an external entity", "<!DOCTYPE NORVData [<!ENTITY s SYSTEM \"file://" + secret +
                                 "\">]><NORVData><ThermalData>&s;</ThermalData></NORVData>"},
      {"an external DTD", "<!DOCTYPE NORVData SYSTEM \"" + secret + "\"><NORVData/>"},
      {"a parameter entity",
       "<!DOCTYPE NORVData [<!ENTITY % p SYSTEM \"" + secret + "\"> %p;]><NORVData/>"},
      {"an entity bomb",
       "<!DOCTYPE NORVData [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
       "<NORVData><ThermalData>&d;</ThermalData></NORVData>"},
      {"a lower-case doctype", "<!doctype NORVData SYSTEM \"" + secret + "\"><NORVData/>"},
  };
  // Non-blocking, so that reading the watch without any events fails at once instead of waiting
  // for one.
  const int watch = ::inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  // Opening and reading are both watched. Nothing in the loop below touches the secret file
  // itself, so an event there would come from the loading.
  ASSERT_GE(::inotify_add_watch(watch, secret.c_str(), IN_OPEN | IN_ACCESS), 0);
  for (const auto& [why, content] : cases) {
    SCOPED_TRACE(why);
    setStreams({"<Stream Name=\"Kept\"/>"});
    gsLastXMLInputFile = "/earlier.KDI";
    // One answer is supplied for the one box expected. The count is asserted before boxes[0] is
    // read, since indexing an empty list would be undefined.
    ScriptedPrompt prompt({platform::kIdOk});
    const std::string path = file("hostile.KDI", content);
    EXPECT_FALSE(sb_LoadXMLInputFile(path));
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_NE(prompt.boxes[0].text.find(path), std::string::npos) << "the message names the file";
    EXPECT_EQ(streamTexts(), "<Stream Name=\"Kept\"/>");
    EXPECT_EQ(gsLastXMLInputFile, "/earlier.KDI");
  }
  char events[4096];
  // This must come before the test reads the secret file itself, as that reading raises events
  // too. A negative result means that no event was queued.
  EXPECT_LT(::read(watch, events, sizeof events), 0) << "the named file was opened";
  EXPECT_EQ(read(secret), "do not read");
  // The read just before must have raised events. Without this check, a watch that never reported
  // anything would let the test pass.
  EXPECT_GT(::read(watch, events, sizeof events), 0) << "the watch sees an opening";
  ::close(watch);
}

// Builds a fresh, fully loaded library data set on each call, so the files compared below cannot
// influence one another through a shared one.
std::unique_ptr<datamodel::DBDataSet> libraryDataSet() {
  auto ds = std::make_unique<datamodel::DBDataSet>();
  ds->ProgramName("KELD");
  for (std::int16_t m = 1; m <= 8; ++m)
    ds->CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
  ds->CalculationMode(1);
  EXPECT_TRUE(ds->sb_ReadCompiledDatabank(KELD_PROGRAM_BANK));
  ds->NeedPPP(true);
  EXPECT_TRUE(ds->sb_ReadPPPCompiledDataBank(KELD_PROGRAM_PPP));
  return ds;
}

TEST_F(XmlForm, TheLibraryAndTheProgramReadEachOthersFiles) {
  gsProgramName = "KELD";
  // The example deck is taken as it stands, line ends included, and serves for every file written
  // in this test.
  const std::string deck = read(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI");
  setStreams(
      {"<Stream Name=\"Glycol\"><Comp Id=\"1\">TEG</Comp></Stream>", "<Stream Name=\"Air\"/>"});
  // Both files start with the same deck, but ours alone is turned into XML. The plain one is the
  // reference for what the library reads from that deck.
  const std::string plain = file("plain.KDI", deck);
  const std::string ours = file("ours.KDI", deck);
  sb_WriteXMLInputFile(ours);

  // Written here, read there: the same deck and the same stream elements.
  ScriptedPrompt noBox;
  auto fromPlain = libraryDataSet();
  fromPlain->fn_ReadInputFile(plain, nullptr);
  auto fromOurs = libraryDataSet();
  fromOurs->fn_ReadInputFile(ours, nullptr);
  EXPECT_FALSE(fromOurs->ErrorReadingInputFile);
  // Equal block values show that the deck came through the CDATA section and the changed line ends
  // without loss.
  EXPECT_EQ(blockValues(*fromOurs), blockValues(*fromPlain));
  ASSERT_NE(fromOurs->StreamData, nullptr);
  // Both sides are turned into element text first, so the library's streams and the program's can
  // be compared although their types differ.
  EXPECT_EQ(texts(datamodel::fn_vThermoStreamsXML(*fromOurs->StreamData)), streamTexts());

  // Written there (indented, with its own definitions), read here.
  auto library = libraryDataSet();
  auto streams = std::make_shared<datamodel::ThermoStreams>(datamodel::fn_objReadThermoStreamsXML(
      {node("<Stream Name=\"Lib\"><Comp Id=\"2\">water</Comp></Stream>")}));
  // The pointer is shared and also kept in the local streams, so the last check can compare with
  // the original elements.
  library->StreamData = streams;
  library->ProgramMajorVersionNumber = 13;
  const std::string theirs =
      file("theirs.KDI", datamodel::fn_sBuildXMLInputDocument(deck, *library));
  // The streams set at the start are dropped, so what the program holds after loading must come
  // from the library's file.
  window_.streams.reset();
  // Loading also makes this file the last one read, which is where the write of again.KDI looks
  // for its definitions, as no stream window is installed in this test.
  EXPECT_TRUE(sb_LoadXMLInputFile(theirs));
  EXPECT_EQ(streamTexts(), "<Stream Name=\"Lib\"><Comp Id=\"2\">water</Comp></Stream>");
  // And written here again, the library's streams come back unchanged.
  sb_WriteXMLInputFile(file("again.KDI", deck));
  auto again = libraryDataSet();
  // The call needs a variable for this argument; its value is not checked here.
  bool exchanger = false;
  datamodel::sb_ReadXMLInputDocument(folder_.file("again.KDI"), *again, exchanger);
  // Asserted because the next statement dereferences the pointer, and a null one would end the
  // whole test program.
  ASSERT_NE(again->StreamData, nullptr);
  EXPECT_EQ(texts(datamodel::fn_vThermoStreamsXML(*again->StreamData)),
            texts(datamodel::fn_vThermoStreamsXML(*streams)));
}

}  // namespace
}  // namespace keld::app
