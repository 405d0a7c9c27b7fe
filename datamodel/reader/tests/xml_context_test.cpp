/*
 * Exercises the XML parse entry points and the read state that hangs on a data set. A parse gives
 * a result whose root is set on success and whose error holds the reason on refusal, so the tests
 * check the root before they walk the tree. Refusals by content, by first bytes, by size and by
 * element or attribute count are tried in turn, with small limits passed in to keep the inputs
 * short. A serialised tree is then parsed again, and the last test covers session exclusion and
 * what a reset clears.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "datamodel/model/error.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/reader/xml_document.h"
#include "keld_test_paths.h"

namespace keld::datamodel {
namespace {

// The root lists VerMinor before VerMajor, so a lookup that went by position would swap 20 and 5.
TEST(XmlDocument, ReadsRootAttributesByNameAndTheDeckSection) {
  const std::string text =
      "<?xml version=\"1.0\"?>\r\n"
      "<NORVData App=\"KELD\" VerMinor=\"20\" VerMajor=\"5\" xmlns=\"urn:x\">"
      "<ThermalData><ThermalInput><![CDATA[START KELD\nEXEC\n]]></ThermalInput></ThermalData>"
      "</NORVData>";
  XmlParseResult r = parseXmlText(text);
  // An ASSERT, not an EXPECT: the lines below dereference the root, so the test has to stop here
  // when the parse failed.
  ASSERT_TRUE(r.root) << r.error;
  EXPECT_EQ(r.root->name, "NORVData");
  ASSERT_NE(r.root->attribute("VerMajor"), nullptr);
  EXPECT_EQ(*r.root->attribute("VerMajor"), "5");
  EXPECT_EQ(*r.root->attribute("VerMinor"), "20");
  const XmlNode* input = r.root->child("ThermalData")->child("ThermalInput");
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->cdata);
  EXPECT_EQ(input->text, "START KELD\nEXEC\n");
}

// Every hostile or broken document is refused with a reason, never parsed.
TEST(XmlDocument, RefusesDoctypesEntitiesExternalsAndBrokenText) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"doctype", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"},
      {"lower-case doctype", "<!doctype a><a/>"},
      {"billion laughs",
       "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
       "<l>&b;</l>"},
      {"external entity", "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>"},
      {"undeclared entity", "<a>&x;</a>"},
      {"not well formed", "<a><b></a>"},
      {"empty", ""},
      {"plain deck", "START KELD FIX\r\nEXEC\r\n"},
  };
  for (const auto& c : cases) {
    XmlParseResult r = parseXmlText(c.text);
    EXPECT_FALSE(r.root) << c.what;
    // A refusal without a reason counts as a failure too, since the reason is what the caller can
    // show.
    EXPECT_FALSE(r.error.empty()) << c.what;
  }
}

// A text goes to the parser when it begins as markup after a byte-order
// mark, white space and a wide encoding's zero bytes; any other is refused
// before, saying so.
TEST(XmlDocument, OnlyATextThatBeginsAsMarkupIsParsed) {
  // Widens ASCII to UTF-16 by adding a zero byte after each character (little-endian) or before it
  // (big-endian), so "<a/>" becomes 8 bytes. The strings are built from character lists because a
  // literal would be cut at its zero byte.
  auto utf16 = [](const std::string& ascii, bool little) {
    std::string out;
    for (char c : ascii)
      out += little ? std::string{c, '\0'} : std::string{'\0', c};
    return out;
  };
  const struct {
    const char* what;
    std::string text;
    bool parses;
  } cases[] = {
      {"plain", "<a/>", true},
      {"white space first", " \r\n\t<a/>", true},
      {"UTF-8 mark", "\xEF\xBB\xBF<a/>", true},
      {"UTF-16 LE mark", "\xFF\xFE" + utf16("<a/>", true), true},
      {"UTF-16 BE mark", "\xFE\xFF" + utf16("<a/>", false), true},
      {"UTF-16 BE unmarked", utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", false), true},
      {"deck", "START KELD\r\n<a/>\r\n", false},
      {"deck after a mark", "\xEF\xBB\xBF* <a/>\r\n", false},
      {"white space only", " \r\n", false},
      {"zero bytes only", std::string(4, '\0'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const XmlParseResult r = parseXmlText(c.text);
    EXPECT_EQ(r.root.has_value(), c.parses) << r.error;
    if (!c.parses) {
      // The wording matters: "START KELD" followed by an element is not well formed either, so a
      // missing root alone would not show that the text was stopped before the parser.
      EXPECT_NE(r.error.find("does not begin with markup"), std::string::npos) << r.error;
    }
  }
}

TEST(XmlDocument, CapsTheSizeOfTextAndFile) {
  XmlLimits small;
  small.maxBytes = 16;
  // With a cap of 16 bytes, this text has 3 + 16 + 4 = 23 and is refused; the next has 3 + 4 + 4 =
  // 11 and passes.
  EXPECT_FALSE(parseXmlText("<a>0123456789012345</a>", small).root);
  EXPECT_TRUE(parseXmlText("<a>0123</a>", small).root);

  const std::string path = std::string(KELD_READER_BUILD_DIR) + "/cap_test.xml";
  {
    // The inner scope closes the stream, so all 107 bytes are on disk before the file is parsed.
    std::ofstream out(path, std::ios::binary);
    out << "<a>" << std::string(100, 'x') << "</a>";
  }
  EXPECT_FALSE(parseXmlFile(path, small).root);
  XmlParseResult whole = parseXmlFile(path);
  ASSERT_TRUE(whole.root) << whole.error;
  EXPECT_EQ(whole.root->text.size(), 100u);
  std::remove(path.c_str());
  EXPECT_FALSE(parseXmlFile(path).root);  // gone: cannot open
}

// Elements and the attributes of one element are counted before the parser
// builds its tree: a document beyond a cap is refused saying which, however
// its markup is written (quotes, comments, CDATA sections and declarations
// count nothing; a UTF-16 document counts as its text).
TEST(XmlDocument, CapsTheElementsAndTheAttributesOfAnElement) {
  XmlLimits small;
  small.maxElements = 3;
  small.maxAttributes = 2;
  // Builds one element with n attributes; attributes(2) gives <a x0="v=0" x1="v=1"/>. The equals
  // sign inside each value would double the count if quoted text were not skipped.
  auto attributes = [](int n) {
    std::string t = "<a";
    for (int k = 0; k < n; ++k) t += " x" + std::to_string(k) + "=\"v=" + std::to_string(k) + "\"";
    return t + "/>";
  };
  // Holds two real elements, a and b, under the cap of 3. Counting the three in the comment and
  // the two in the CDATA section as well would give 7 and a refusal.
  const std::string passedOver =
      "<?xml version=\"1.0\"?><!-- <b/><c/><d/> --><a><![CDATA[<e/><f/>]]><b/></a>";
  auto utf16 = [](const std::string& text) {
    std::string bytes = "\xFF\xFE";
    for (char c : text) bytes += std::string{c, '\0'};
    return bytes;
  };
  const struct {
    std::string text;
    const char* refusal;  // empty: the document parses
  } cases[] = {
      {attributes(2), ""},
      {attributes(3), "XML element with more than 2 attributes refused"},
      {"<a><b/><c/></a>", ""},
      {"<a><b/><c/><d/></a>", "XML document with more than 3 elements refused"},
      {passedOver, ""},
      {utf16("<a><b/><c/><d/></a>"), "XML document with more than 3 elements refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const XmlParseResult r = parseXmlText(c.text, small);
    // A document exactly at a cap still parses (2 attributes, 3 elements); one more is refused.
    EXPECT_EQ(r.root.has_value(), *c.refusal == '\0') << r.error;
    if (*c.refusal != '\0') {
      EXPECT_EQ(r.error, c.refusal);
    }
  }
  // The default caps take the XML form's documents and refuse 100 000
  // attributes at once.
  EXPECT_EQ(parseXmlText(attributes(100000)).error,
            "XML element with more than 1000 attributes refused");
}

TEST(XmlDocument, SerialisedTreeParsesBackToTheSameTree) {
  XmlNode root{"NORVData", {{"App", "KELD"}, {"Note", "a<b & \"c\""}}, {}, {}, false};
  // The text contains "]]>", which would end a CDATA section early if written as it stands, so the
  // serialiser has to get it through in another way.
  XmlNode deck{"ThermalInput", {}, {}, "START KELD\r\n]]> odd\r\nEXEC", true};
  root.children.push_back(deck);
  root.children.push_back(XmlNode{"Empty", {}, {}, {}, false});
  std::string text = serializeXml(root, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  XmlParseResult r = parseXmlText(text);
  ASSERT_TRUE(r.root) << r.error << "\n" << text;
  EXPECT_EQ(*r.root->attribute("Note"), "a<b & \"c\"");
  // The parser normalises CR LF to LF inside the document.
  EXPECT_EQ(r.root->child("ThermalInput")->text, "START KELD\n]]> odd\nEXEC");
  EXPECT_NE(r.root->child("Empty"), nullptr);
}

TEST(ReaderContext, OneSessionAtATimePerDataSetAndResetClearsTheReadState) {
  DBDataSet ds, other;
  {
    ReadWriteSession first(ds, "read");
    EXPECT_TRUE(ReadWriteSession::active(ds));
    try {
      ReadWriteSession second(ds, "write");
      ADD_FAILURE() << "second session allowed";
    } catch (const DatabaseError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Internal);
    }
    // The refused constructor must leave the first session's mark in place; as it threw, no
    // destructor runs for the second session.
    EXPECT_TRUE(ReadWriteSession::active(ds));
    EXPECT_FALSE(ReadWriteSession::active(other));
    ReadWriteSession another(other, "write");
    EXPECT_TRUE(ReadWriteSession::active(other)) << "another data set's session runs beside";
  }
  // Leaving the scope ends both sessions, which frees each data set for a new one.
  EXPECT_FALSE(ReadWriteSession::active(ds));
  EXPECT_FALSE(ReadWriteSession::active(other));

  ReaderContext& c = ds.readerContext();
  EXPECT_NE(&c, &other.readerContext());
  // Each field gets a value unlike its reset state, so the checks below can tell cleared fields
  // from kept ones.
  c.bFreeFormat = true;
  c.colRecordHistory = {201, 202};
  c.iLastMessageAnswer = 2;
  c.iLastPlacedRecord = 110;
  c.giNumberOfCalcModes = 4;
  c.resetForRead();
  EXPECT_FALSE(c.bFreeFormat);
  EXPECT_TRUE(c.colRecordHistory.empty());
  // The reset value is 1, not zero.
  EXPECT_EQ(c.iLastMessageAnswer, 1);
  EXPECT_EQ(c.iLastPlacedRecord, 110);  // the placer's run is kept: a START line restarts it
  EXPECT_EQ(c.giNumberOfCalcModes, 4);
}

}  // namespace
}  // namespace keld::datamodel
