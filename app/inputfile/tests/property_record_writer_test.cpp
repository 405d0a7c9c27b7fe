// The stream and component records of the property databank's schema: the
// records of a record type in ascending order, each line's data flag, the
// stream writer's "*" for an empty number, the component writer's selection
// by 402 line, its data-source codes and its special items.

#include "app/inputfile/property_record_writer.h"

#include "app/inputfile/tests/deck_writer_support.h"
#include "datamodel/model/error.h"

namespace keld::app {
namespace {

using Lines = std::vector<std::string>;
using testing::card;
using testing::pad64;

class PropertyRecords : public testing::DeckTest {
 protected:
  // The value of item j of a set's first record type: streams by stream
  // column and pressure level, components by component and column.
  static datamodel::ItemDataType& value(PropertyGroup& group, std::int16_t j, std::int16_t column,
                                        std::int16_t block) {
    const std::int16_t q = static_cast<std::int16_t>(group.records->Item(0)->iItemIndex + j);
    const std::int16_t row = static_cast<std::int16_t>((block - 1) * group.items->Count() + q);
    return *group.data->Item(column, row);
  }
  static datamodel::ItemDataType& stream(std::int16_t j, std::int16_t iStream = 0,
                                         std::int16_t level = 1) {
    return value(gxtProperty, j, iStream, level);
  }
  static datamodel::ItemDataType& component(std::int16_t j, std::int16_t comp,
                                            std::int16_t column = 0) {
    return value(gxtComp, j, column, comp);
  }
  // A number as the input windows store it: its text, integer and real.
  static void number(datamodel::ItemDataType& v, const std::string& text) {
    v.sStrVal(text);
    v.iIntVal(static_cast<std::int16_t>(CIntlSafeSng(text)));
    v.fFloatVal(CIntlSafeSng(text));
  }
  static void keyword(datamodel::ItemDataType& v, std::int16_t entry) { v.iIntVal(entry); }

  // Values of one stream as the deck reader leaves them: its keyword, units,
  // name, number, components, phase and data source.
  static void giveStream(std::int16_t iStream, std::int16_t level) {
    stream(0, iStream, level).sStrVal("STRE");
    keyword(stream(9, iStream, level), 0);
    stream(11, iStream, level).sStrVal("Hot oil");
    number(stream(1, iStream, level), std::to_string(iStream + 1));
    number(stream(5, iStream, level), "2");
    keyword(stream(6, iStream, level), 2);
    keyword(stream(3, iStream, level), 3);
  }

  static Lines streamLines(std::int16_t iStream, std::int16_t iItem2, std::int16_t iItem19) {
    DeckOutput deck;
    sb_WriteStreamRecords(deck, iStream, iItem2, iItem19);
    testing::labels(deck.lines());
    return deck.lines();
  }
  static Lines componentLines(std::int16_t comp, std::int16_t lines, std::int16_t flag18 = 0) {
    DeckOutput deck;
    for (std::int16_t line = 1; line <= lines; ++line)
      sb_WriteComponentRecords(deck, line, comp, flag18, lines);
    testing::labels(deck.lines());
    return deck.lines();
  }
};

TEST_F(PropertyRecords, StreamRecordsComeInRecordOrderWithTheirMarks) {
  giveStream(0, 1);
  number(stream(12), "18.015");
  EXPECT_EQ(streamLines(0, 0, 0),
            (Lines{pad64("301 STRE S Hot oil"), card("302", ' ', {"1", "2", "2", "3", "*", "*"}),
                   card("303", ' ', {"*", "*", "18.015", "*", "*", "*"})}))
      << "301, 302 and 303 although the items stand in another order; 304 to 306 hold only "
         "defaults and are dropped; a databank code not given is written unset";
}

TEST_F(PropertyRecords, StreamSpecialItems) {
  giveStream(0, 1);
  EXPECT_EQ(streamLines(0, 1, 1)[1], card("302", ' ', {"1", "2", "2", "-3", "*", "*"}))
      << "the data source negated for output to the user databank; no databank code written *";
  stream(4).sStrVal("017 OIL");
  EXPECT_EQ(streamLines(0, 1, 0)[1], card("302", ' ', {"1", "2", "2", "3", "17", "*"}))
      << "the databank code read from its first three characters";
  keyword(stream(3), 1);
  EXPECT_EQ(streamLines(0, 0, 1)[1], card("302", ' ', {"1", "2", "2", "-3", "17", "*"}))
      << "the mixture's 3.0 negated";
}

TEST_F(PropertyRecords, StreamValuesByTypeAndAddress) {
  giveStream(1, 2);
  number(stream(12, 1, 2), "1.2345678E-05");
  number(stream(14, 1, 2), "0.0001234567");
  number(stream(15, 1, 2), "-0.01234568");
  stream(16, 1, 2).sStrVal("*");
  number(stream(10, 1, 2), "0");
  number(stream(7, 1, 2), "3");
  giPressureLevel = 2;
  EXPECT_EQ(streamLines(1, 0, 0),
            (Lines{pad64("301 STRE S Hot oil"), card("302", ' ', {"2", "2", "2", "3", "*", "*"}),
                   card("303", ' ', {"123457E-9", "-.01234568", "1.23457E-5", "0", "*", "3"})}))
      << "stream 2 at level 2 from its own column and rows; reals keep the digits their field "
         "holds";
  giPressureLevel = 1;
  EXPECT_EQ(streamLines(1, 0, 0), Lines{pad64("301 STRE S")})
      << "at level 1 only defaults: the keyword line alone";

  gsDecimalSep = ",", gsThousandSep = ".";
  giveStream(0, 1);
  number(stream(12), "2,5");
  EXPECT_EQ(streamLines(0, 0, 0)[2], card("303", ' ', {"*", "*", "2.5", "*", "*", "*"}))
      << "a point whatever the local separator";
}

TEST_F(PropertyRecords, LogicalValuesAndEmptyNumbersDifferBetweenTheWriters) {
  // A yes/no item on a written line of each set: the stream's 303 molecular
  // weight and the component's 403 molecular weight, made logical.
  gxtProperty.items->Item(static_cast<std::int16_t>(gxtProperty.records->Item(0)->iItemIndex + 12))
      ->iDataType = 0;
  gxtComp.items->Item(static_cast<std::int16_t>(gxtComp.records->Item(0)->iItemIndex + 10))
      ->iDataType = 0;
  giveStream(0, 1);
  number(stream(14), "1.5");
  EXPECT_EQ(streamLines(0, 0, 0)[2], card("303", ' ', {"1.5", "*", "0", "*", "*", "*"}));
  component(0, 1).sStrVal("COMP");
  number(component(11, 1), "650");
  EXPECT_EQ(componentLines(1, 1), (Lines{pad64("401 COMP S"), card("402", ' ', {"", "", "2", "1"}),
                                         card("403", ' ', {"2", "650"})}))
      << "a component's logical 0 is written 2, its empty numbers leave their fields blank, "
         "and every 402 line is written";
}

TEST_F(PropertyRecords, ComponentLinesBy402Line) {
  const std::int16_t comp = 2;
  component(0, comp).sStrVal("COMP");
  keyword(component(8, comp), 1);
  component(3, comp).sStrVal("Water");
  number(component(10, comp), "18.015");
  // Line 1: the forty-component databank (3) by the code's integer.
  number(component(1, comp, 1), "1");
  number(component(2, comp, 1), "1");
  keyword(component(4, comp, 1), 2);
  keyword(component(5, comp, 1), 1);
  component(6, comp, 1).iIntVal(17);
  number(component(9, comp, 1), "0.5");
  // Line 2: the user databank (2) by the first three characters of the code.
  number(component(1, comp, 2), "2");
  keyword(component(5, comp, 2), 2);
  component(6, comp, 2).sStrVal("012ABC");
  component(6, comp, 2).iIntVal(4);
  // Line 3: direct input (1): no code; a component number 0 and a "*".
  number(component(1, comp, 3), "3");
  number(component(2, comp, 3), "0");
  keyword(component(5, comp, 3), 0);
  component(6, comp, 3).iIntVal(3);
  component(9, comp, 3).sStrVal("*");
  EXPECT_EQ(componentLines(comp, 3),
            (Lines{pad64("401 COMP B Water"), card("402", ' ', {"1", "1", "2", "3", "17", "0.5"}),
                   card("402", ' ', {"2", "", "2", "2", "12"}),
                   card("402", ' ', {"3", "*", "2", "1", "", "*"}), card("403", ' ', {"18.015"})}))
      << "401 with the first line, 403 with the last, 404 without data dropped";

  DeckOutput deck;
  sb_WriteComponentRecords(deck, 2, comp, 0, 3);
  EXPECT_EQ(deck.lines(), (Lines{card("402", ' ', {"2", "", "2", "2", "12"})}))
      << "a middle line alone";
  EXPECT_EQ(componentLines(comp, 1),
            (Lines{pad64("401 COMP B Water"), card("402", ' ', {"1", "1", "2", "3", "17", "0.5"}),
                   card("403", ' ', {"18.015"})}))
      << "one 402 line: 401, 402 and 403 in one call";
}

TEST_F(PropertyRecords, Flag18NegatesTheDataSource) {
  component(0, 1).sStrVal("COMP");
  keyword(component(5, 1, 1), 1);
  component(6, 1, 1).iIntVal(17);
  EXPECT_EQ(componentLines(1, 1, 1)[1], card("402", ' ', {"", "", "2", "-3", "17"}))
      << "-3 written, and its code 3 still takes the integer";
  keyword(component(5, 1, 1), 3);
  number(component(6, 1, 1), "25");
  EXPECT_EQ(componentLines(1, 1, 0)[1], card("402", ' ', {"", "", "2", "7", "25"}))
      << "DIPPR (7): the code by the integer rule";
  component(6, 1, 1).sStrVal("");
  EXPECT_EQ(componentLines(1, 1, 0)[1], card("402", ' ', {"", "", "2", "7"}))
      << "an empty code by the integer rule leaves its field blank";
}

// A databank code not given is written unset, as the library writes it,
// instead of the 0 of the number rules; a code of another source that is none
// of the forty components is written as its number.
TEST_F(PropertyRecords, DatabankCodesNotGivenAndBeyondTheList) {
  giveStream(0, 1);
  for (const char* unset : {"*", "", "   "}) {
    SCOPED_TRACE(std::string("[") + unset + "]");
    stream(4).sStrVal(unset);
    EXPECT_EQ(streamLines(0, 0, 0)[1], card("302", ' ', {"1", "2", "2", "3", "*", "*"}));
  }
  component(0, 1).sStrVal("COMP");
  struct Case {
    const char* why;
    std::int16_t source;  // the entry of the data source
    const char* text;
    std::int16_t integer;
    const char* written;
  } cases[] = {
      {"the user databank's code not given", 2, "*", 0, "*"},
      {"the user databank's code by its first three characters", 2, "012ABC", 4, "12"},
      {"the forty components' code not given", 1, "*", 0, "*"},
      {"the forty components' code found from the name", 1, "", 9, "9"},
      {"a PPDS number beyond the forty components", 4, "250", 250, "250"},
      {"a PPDS number among them", 4, "9", 9, "9"},
      {"a PPDS number not given", 4, "*", 0, "*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    keyword(component(5, 1, 1), c.source);
    component(6, 1, 1).sStrVal(c.text), component(6, 1, 1).iIntVal(c.integer);
    const std::string source = c.source == 2 ? "2" : c.source == 1 ? "3" : "4";
    EXPECT_EQ(componentLines(1, 1)[1], card("402", ' ', {"", "", "2", source, c.written}));
  }
}

TEST_F(PropertyRecords, OutsideTheTablesIsAnError) {
  DeckOutput deck;
  EXPECT_THROW(sb_WriteStreamRecords(deck, 16, 0, 0), datamodel::DatabaseError);
  giPressureLevel = 11;
  EXPECT_THROW(sb_WriteStreamRecords(deck, 0, 0, 0), datamodel::DatabaseError);
  EXPECT_THROW(sb_WriteComponentRecords(deck, 1, 21, 0, 1), datamodel::DatabaseError);
  EXPECT_THROW(sb_WriteComponentRecords(deck, 0, 1, 0, 1), datamodel::DatabaseError);
  giPressureLevel = 1;
  keyword(stream(6), 40);
  number(stream(5), "2");
  EXPECT_THROW(sb_WriteStreamRecords(deck, 0, 0, 0), datamodel::DatabaseError)
      << "a keyword beyond its table";
  EXPECT_EQ(testing::labels(deck.lines()), (std::vector<std::string>{"301"}))
      << "lines written before the failure stay; 301 carries its default keyword";
}

}  // namespace
}  // namespace keld::app
