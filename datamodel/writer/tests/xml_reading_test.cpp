// Reading the XML form back: the streams of the thermodynamics
// configuration round-trip without the control, the definitions file is the
// file read, and what does not parse or is refused ends the read.

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "datamodel/model/error.h"
#include "datamodel/model/thermo_streams.h"
#include "datamodel/writer/tests/writer_support.h"
#include "datamodel/writer/xml_form.h"
#include "datamodel/writer/xml_reading.h"

namespace keld::datamodel::testing {
namespace {

class XmlReading : public ::testing::Test {
 protected:
  void SetUp() override {
    ds = writerDataSet();
    ds->ProgramMajorVersionNumber = 6;
    path = ::testing::TempDir() + "/keld_xmlread_" + std::to_string(::getpid()) + ".KDI";
  }
  void TearDown() override { std::remove(path.c_str()); }
  void write(const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  std::unique_ptr<DBDataSet> ds;
  std::string path;
};

TEST_F(XmlReading, StreamsRoundTripWithoutTheControl) {
  // Two Stream elements of another layout, kept as they were read, and one
  // of ours with a level and a point.
  XmlParseResult a = parseXmlText("<Stream Name=\"Hot\"><Comp Id=\"1\">water</Comp></Stream>");
  XmlParseResult b = parseXmlText("<Stream Name=\"Air\"/>");
  ASSERT_TRUE(a.root && b.root);
  ThermoStream ours;
  ours.Name("Glycol");
  ours.LowTemperature(300.5);
  ThermoLevel& level = *ours.Levels().Add();
  level.Pressure(2.5e5);
  ThermoPoint& point = *level.Points().Add();
  point.Temperature(310.25);
  point.Value(2, 1040.0);
  ds->StreamData = std::make_shared<ThermoStreams>(
      fn_objReadThermoStreamsXML({*a.root, *b.root, fn_objThermoStreamXML(ours)}));
  ASSERT_EQ(ds->StreamData->Count(), 3);
  ASSERT_TRUE(ds->StreamData->Item(1)->KeptElement());
  EXPECT_FALSE(ds->StreamData->Item(3)->KeptElement());
  const std::string first = fn_sBuildXMLInputDocument("START\r\nEXEC\r\nFINISH\r\n", *ds);
  write(first);

  auto back = writerDataSet();
  back->ProgramMajorVersionNumber = 6;
  back->ThermoCases = "old";
  bool exchanger = true;
  sb_ReadXMLInputDocument(path, *back, exchanger);
  EXPECT_FALSE(exchanger);
  EXPECT_EQ(back->ThermoCases, "");
  EXPECT_EQ(back->ThermoDefsFileName, path);
  ASSERT_NE(back->StreamData, nullptr);
  ASSERT_EQ(back->StreamData->Count(), 3);
  EXPECT_EQ(back->StreamData->Item(1)->KeptElement(), *a.root);
  EXPECT_EQ(back->StreamData->Item(2)->KeptElement(), *b.root);
  EXPECT_EQ(*back->StreamData->Item(3), ours) << "our layout reads back as it was";
  EXPECT_EQ(fn_sBuildXMLInputDocument("START\r\nEXEC\r\nFINISH\r\n", *back), first)
      << "the second file equals the first";
}

TEST_F(XmlReading, PlainDecksAndFilesWithoutStreams) {
  write("START KELD6\r\nEXEC\r\n");
  ds->ThermoCases = "old";
  bool exchanger = false;
  sb_ReadXMLInputDocument(path, *ds, exchanger);
  EXPECT_EQ(ds->ThermoCases, "") << "any file that opens clears the definitions text";
  EXPECT_EQ(ds->ThermoDefsFileName, "");
  ds->StreamData = std::make_shared<ThermoStreams>();
  write(fn_sBuildXMLInputDocument("", *ds));  // a configuration without Stream elements
  ds->ThermoCases = "kept";
  sb_ReadXMLInputDocument("", *ds, exchanger);
  EXPECT_EQ(ds->ThermoCases, "kept") << "an empty name changes nothing";
  sb_ReadXMLInputDocument(path, *ds, exchanger);
  EXPECT_EQ(ds->StreamData, nullptr);
  write("<NORVData><ThermalData/><X><Exchanger/></X></NORVData>");
  sb_ReadXMLInputDocument(path, *ds, exchanger);
  EXPECT_TRUE(exchanger) << "an Exchanger element at any depth";
}

TEST_F(XmlReading, WhatDoesNotParseOrIsRefusedIsAReadError) {
  const char* refused[] = {
      "<NORVData><ThermalData>",  // not well-formed
      ("<!DOCTYPE NORVData [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;\">]>"
       "<NORVData>&b;</NORVData>"),  // an expansion bomb
      "<!DOCTYPE NORVData SYSTEM \"file:///etc/passwd\"><NORVData/>",  // an external entity
      "  <NORVData/>",  // no ThermalData
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    write(text);
    bool exchanger = false;
    EXPECT_THROW(sb_ReadXMLInputDocument(path, *ds, exchanger), DatabaseError);
  }
}

// The deck's 8-bit text and the UTF-8 of the XML form: every byte goes there
// and back; a character beyond ISO-8859-1 comes back as "?", a byte that
// begins no UTF-8 sequence as it was.
TEST(EightBitText, ToUtf8AndBack) {
  std::string all;
  for (int c = 1; c < 256; ++c)
    all += static_cast<char>(c);
  std::string back;
  EXPECT_TRUE(utf8ToLatin1(latin1ToUtf8(all), back));
  EXPECT_EQ(back, all);
  EXPECT_EQ(latin1ToUtf8("\xE9t\xE9"), "\xC3\xA9t\xC3\xA9");
  EXPECT_FALSE(utf8ToLatin1("50 \xE2\x82\xAC", back)) << "the euro sign";
  EXPECT_EQ(back, "50 ?");
  EXPECT_FALSE(utf8ToLatin1("\xF0\x9F\x98\x80!", back));
  EXPECT_EQ(back, "?!");
  EXPECT_TRUE(utf8ToLatin1("caf\xE9", back)) << "a lone 8-bit byte";
  EXPECT_EQ(back, "caf\xE9");
  EXPECT_TRUE(utf8ToLatin1("ab\xC3", back)) << "a sequence cut short at the end";
  EXPECT_EQ(back, "ab\xC3");
  EXPECT_TRUE(utf8ToLatin1("\xE2\x82", back));
  EXPECT_EQ(back, "\xE2\x82");
}

}  // namespace
}  // namespace keld::datamodel::testing
