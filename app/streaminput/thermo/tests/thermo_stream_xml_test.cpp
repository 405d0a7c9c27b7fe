/*
 * Turns streams into XML nodes and text, reads them back and expects equal streams, then spoils
 * the text in one respect at a time and expects the reader to refuse it. One fully set stream
 * serves as the good example for most tests, and two small helpers convert between node and text.
 * The last tests cover the saved list, which keeps a node it cannot read so that it can be written
 * out again unchanged.
 */
#include "app/streaminput/thermo/thermo_stream_xml.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/util/tests/app_test_support.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

using datamodel::XmlNode;

class ThermoStreamXml : public testing::ProgramTest {};

// A stream with every member set, values that need all digits of a double,
// an empty pressure and empty point values.
ThermoStream fullStream() {
  ThermoStream s;
  // Quotes, angle brackets and the ampersand must be escaped in an attribute and come back as they
  // were.
  s.Name("Crude \"A\" <hot> & cold");
  s.DataSource(ThermoStream::DataSourceName(2));
  s.StreamCode("12");
  s.MolecularWeight("86.17");
  s.LowTemperature(298.15);
  s.HighTemperature(0.1 + 0.2 + 373.15);
  s.StreamOption(21);
  ThermoLevel* first = s.Levels().Add();
  first->Pressure(2.0e5 / 3.0);
  ThermoPoint* p = first->Points().Add();
  p->Temperature(301.15);
  p->TemperatureGiven(true);
  p->Active(true);
  p->IsBubblePoint(true);
  p->Value(1, 950.123456789);
  p->Value(7, -1.25e5);
  // Zero is a set value and not an empty one, so it has to be written, unlike value 2, which is
  // never set here.
  p->Value(8, 0.0);
  p->Value(17, 1e-300);
  // The smallest positive double, which must neither turn into zero nor be refused on reading.
  first->Points().Add()->Value(14, std::numeric_limits<double>::denorm_min());
  // This level is written as <Level/>, the piece of text that several of the spoiled examples
  // replace.
  s.Levels().Add();  // an empty pressure
  return s;
}

std::string text(const XmlNode& node) { return datamodel::serializeXml(node); }

XmlNode parsed(const std::string& xml) {
  datamodel::XmlParseResult r = datamodel::parseXmlText(xml);
  // Text that does not parse fails the test here, so a refusal expected later has to come from the
  // stream reader and not from the XML parser.
  EXPECT_TRUE(r.root) << r.error;
  return r.root ? *r.root : XmlNode{};
}

TEST_F(ThermoStreamXml, StreamsReadBackEqualMemberByMember) {
  const ThermoStream s = fullStream();
  const XmlNode node = fn_objThermoStreamXML(s);
  // Through the text of a file, as a case file holds it.
  const std::optional<ThermoStream> back = fn_objReadThermoStreamXML(parsed(text(node)));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, s);
  EXPECT_EQ(back->Levels().Item(1)->Pressure(), 2.0e5 / 3.0) << "the double is kept exactly";
  EXPECT_FALSE(back->Levels().Item(2)->Pressure());

  const std::string xml = text(node);
  EXPECT_NE(xml.find("LowTemperature=\"298.15\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("P8=\"0\""), std::string::npos) << xml;
  EXPECT_EQ(xml.find("P2="), std::string::npos) << "absent when empty: " << xml;
  EXPECT_EQ(xml.find("Changed"), std::string::npos);
  EXPECT_NE(xml.find("<Level/>"), std::string::npos) << "no Pressure when empty: " << xml;
}

TEST_F(ThermoStreamXml, UnreadableStreamsAreRefused) {
  const std::string good = text(fn_objThermoStreamXML(fullStream()));
  // Changes the first match in a copy of the good text. The check on the position catches an
  // example whose search text no longer occurs, which would otherwise spoil nothing.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  std::string manyLevels = "<Stream Name=\"x\" DataSource=\"y\" StreamCode=\"\" "
                           "MolecularWeight=\"\" LowTemperature=\"1\" HighTemperature=\"2\" "
                           "StreamOption=\"0\">";
  for (int i = 0; i < 40; ++i)
    manyLevels += "<Level/>";
  manyLevels += "</Stream>";
  // Leaves the level open, so this text is not well formed until the points and the closing tag
  // are put in below.
  std::string manyPoints = replaced("<Level/>", "<Level>");
  {
    std::string points;
    // Runs up to and including the limit, which gives one point too many.
    for (int i = 0; i <= fn_iThermoPointLimit(); ++i)
      points += "<Point Temperature=\"1\" TemperatureGiven=\"true\" Active=\"true\" "
                "IsBubblePoint=\"false\" IsDewPoint=\"false\"/>";
    // 9 is the length of "</Stream>". The points go in before it, together with the end of the
    // level opened above.
    manyPoints.replace(manyPoints.find("</Stream>"), 9, points + "</Level></Stream>");
  }
  // The first row renames both tags so that the XML still parses. Its opening tag is one character
  // shorter, which puts the name in the closing tag at good.size() - 8, six characters long.
  const std::pair<const char*, std::string> cases[] = {
      {"another element name", replaced("<Stream ", "<Strem ").replace(good.size() - 8, 6, "Strem")},
      {"an unknown attribute (an older layout)", replaced("<Stream ", "<Stream Colour=\"red\" ")},
      {"a missing attribute", replaced("StreamOption=\"21\"", "")},
      {"an unknown child", replaced("<Level/>", "<Comp Id=\"1\"/>")},
      {"a number that does not read", replaced("LowTemperature=\"298.15\"", "LowTemperature=\"2,5\"")},
      {"an infinite number", replaced("P8=\"0\"", "P8=\"inf\"")},
      {"a number with text after it", replaced("P8=\"0\"", "P8=\"0x\"")},
      {"a Boolean that is not true or false", replaced("Active=\"true\"", "Active=\"1\"")},
      {"a fractional option", replaced("StreamOption=\"21\"", "StreamOption=\"2.5\"")},
      {"40 levels", manyLevels},
      {"one point more than the limit", manyPoints},
      {"a 10 000-character name", replaced("Name=\"", "Name=\"" + std::string(10000, 'n'))},
      {"text inside an element", replaced("<Level/>", "<Level>stray</Level>")},
  };
  for (const auto& [why, xml] : cases) {
    SCOPED_TRACE(why);
    EXPECT_FALSE(fn_objReadThermoStreamXML(parsed(xml)));
  }
  // The same change with 200 characters is accepted, which shows that the 10 000-character name
  // was refused for its length.
  EXPECT_TRUE(fn_objReadThermoStreamXML(parsed(replaced("Name=\"", "Name=\"" +
                                                                      std::string(200, 'n')))))
      << "a name within the bound reads";
}

TEST_F(ThermoStreamXml, UnreadableStreamIsWrittenBackByteForByte) {
  // Lacks attributes the reader requires and has a child it does not know, so it cannot be read as
  // a stream.
  const std::string old = "<Stream Name=\"Hot\"><Comp Id=\"1\">water</Comp></Stream>";
  std::vector<XmlNode> nodes = {parsed(old), fn_objThermoStreamXML(fullStream())};
  const SavedThermoStreams saved = SavedThermoStreams::fromNodes(nodes);
  ASSERT_EQ(saved.Count(), 2);
  // The unreadable node still takes up an entry, with no stream in it, so the order of the list is
  // kept.
  EXPECT_FALSE(saved.Entries()[0].stream);
  ASSERT_TRUE(saved.Entries()[1].stream);
  EXPECT_EQ(*saved.Entries()[1].stream, fullStream());
  const std::vector<XmlNode> back = saved.nodes();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(text(back[0]), old);
  EXPECT_EQ(text(back[1]), text(nodes[1]));
}

TEST_F(ThermoStreamXml, ACaseFileKeepsAtMostSixteenStreams) {
  // Equal nodes are not merged: they count one by one until the maximum is reached, and the rest
  // are left out.
  std::vector<XmlNode> nodes(20, fn_objThermoStreamXML(ThermoStream{}));
  EXPECT_EQ(SavedThermoStreams::fromNodes(nodes).Count(), kThermoMaxStreams);
}

}  // namespace
}  // namespace keld::app
