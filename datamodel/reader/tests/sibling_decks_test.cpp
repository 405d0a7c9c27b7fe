// Worked decks of the sibling programs' older versions, read end to end on
// their fixture databanks: FURN 1.5 (heater keyword, START rewrite, heater
// and fuel conversions), TOLM3 (START rewrite and process-line rebuild),
// QORT4 (endlengths and baffle cut) and QORT5, and the QORT mechanical link
// of an XML form.

#include <gtest/gtest.h>

#include "datamodel/model/tests/sibling_support.h"
#include "datamodel/reader/reader_context.h"

namespace keld::datamodel::testing {
namespace {

// Feeds complete input decks to readDeck and checks the resulting data set against values written
// out by hand. Decks are built as lists of lines or as one XML text. The data set and the
// ScriptedPrompt are set up before the read, because the conversion messages come up while the
// deck is being read. The prompt's recorded boxes then show which conversions announced
// themselves, and textOf and valueOf show where the values landed. Converted decks are set against
// current or slightly different ones, so a conversion that reaches too far fails as well as one
// that does not happen.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines)
    text += l + "\r\n";
  return text;
}

// A FURN deck of version 1.5: no heater keyword on its START line and no
// fuel records 161 or 173.
std::vector<std::string> furn15Deck() {
  // The numbers are chosen so that each converted value can be traced back to its card. Changing a
  // field of 102, 103, 105, 121, 124 or 170 means working out the expectations of the end-to-end
  // test again, and making the same change in the free-format deck below.
  return {
      "START FURN1 FIX S       ABCD",
      "101 GEOM B",
      deckCard("102", {"1", "1", "3"}),
      deckCard("103", {"2", "GAS", "100.0", "0.1", "200000.0", "300.0"}),
      deckCard("104", {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6"}),
      deckCard("105", {"", "5.0", "0.25"}),
      deckCard("120", {"1"}),
      deckCard("121", {"1", "9", "3", "5"}),
      deckCard("124", {"0", "0", "0", "7"}),
      deckCard("170", {"0", "2"}),
      "EXEC",
  };
}

// The same deck in free format.
std::vector<std::string> furn15FreeDeck() {
  // Free format has no columns, so the blank first field of record 105 has to be written as an
  // asterisk. Without it 5.0 would count as item 1 and 0.25 as item 2.
  return {
      "START FURN1 FRE S       ABCD",
      "101 GEOM B",
      "102 1 1 3",
      "103 2 GAS 100.0 0.1 200000.0 300.0",
      "104 0.1 0.2 0.3 0.4 0.5 0.6",
      "105 * 5.0 0.25",
      "120 1",
      "121 1 9 3 5",
      "124 0 0 0 7",
      "170 0 2",
      "EXEC",
  };
}

// Compared for equality, so line breaks and the indentation of the continuation lines count too.
const char* const kFurnMessage =
    "The file was produced for an earlier version of FURN.\r\n\r\n"
    "FURN1: Data will be imported and converted to FURN2 format.\r\n"
    "       If you save this file it will not be readable by FURN1\r\n"
    "       unless you manually edit the file.\r\n"
    "       See FURN help topic \"Deprecated Input\" (can be jumped to\r\n"
    "       from \"Running FURNv1.5 Input Data Sets\" which is in\r\n"
    "       \"Introduction to FURN\").";

// Both spellings of the deck go through one set of expectations, which shows that the conversions
// do not depend on the input format. The data set and the prompt are created inside the loop, so
// nothing carries over from the fixed deck to the free one.
TEST(SiblingDecks, AFurn15DeckReadsEndToEnd) {
  for (const auto& deck : {furn15Deck(), furn15FreeDeck()}) {
    SCOPED_TRACE(deck[0]);
    auto ds = siblingDataSet("FURN");
    ScriptedPrompt prompt({platform::kIdOk});
    readDeck(*ds, "furn15.FUI", joinLines(deck));
    EXPECT_FALSE(ds->ErrorReadingInputFile);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, kFurnMessage);
    // The heater keyword from 102 item 1 (a cylinder) and 170 item 2 (banks).
    EXPECT_EQ(textOf(*ds, 0, 5), "CYL+B");
    // Mode 4 belongs to the keyword CYL+B, so the rewritten START line has also taken effect as
    // the calculation mode.
    EXPECT_EQ(ds->CalculationMode(), 4);
    EXPECT_EQ(textOf(*ds, 0, 1), "FURN2");
    EXPECT_EQ(textOf(*ds, 0, 4), "ABCD");
    EXPECT_EQ(ds->NumberOfConvectionSections, 2);
    // FURN1 heater data: the 800 block's units, the burner rows, the rows of
    // record 124 between the pass's first and last row that held no tubes.
    EXPECT_EQ(textOf(*ds, 801, 2), "B");
    // Copies 0, 25 and 49 are sampled to show that the units reach the whole block and not just
    // its first copy.
    for (std::int16_t k : {0, 25, 49})
      EXPECT_EQ(ds->UnitsCurrentBlocks(k, 8), 2);
    EXPECT_EQ(textOf(*ds, 16, 2), "1");
    // Record 121 gives 9 tubes for rows 3 to 5, and record 124 gives 7 for row 4. Rows 3 and 5
    // held 0 and are filled with 9, row 4 keeps its 7, and rows 1, 2 and 6 lie outside the pass
    // and stay 0.
    const std::int16_t rows[] = {0, 0, 9, 7, 9, 0};
    for (std::int16_t i = 1; i <= 6; ++i)
      EXPECT_EQ(valueOf(*ds, 124, i).iIntVal(), rows[i - 1]) << "124." << i;
    // The fuel and oxidant records from the burner records.
    EXPECT_EQ(textOf(*ds, 173, 2), "GAS");
    EXPECT_FLOAT_EQ(valueOf(*ds, 173, 4).fFloatVal(), 0.1f);
    EXPECT_EQ(valueOf(*ds, 116, 4).iIntVal(), 6) << "3 x 2 burners";
    EXPECT_EQ(textOf(*ds, 116, 4), "6");
    // The 100.0 of record 103 is multiplied by the burner count: 100.0 x 6 = 600.0.
    EXPECT_FLOAT_EQ(valueOf(*ds, 173, 3).fFloatVal(), 600.0f);
    EXPECT_FLOAT_EQ(valueOf(*ds, 177, 2).fFloatVal(), 5.0f);
    EXPECT_FLOAT_EQ(valueOf(*ds, 178, 3).fFloatVal(), 0.25f);
    // This 0.75 and the 0.25 taken over from record 105 add up to 1. The text is checked as well
    // as the number, since a converted item has to carry both.
    EXPECT_FLOAT_EQ(valueOf(*ds, 177, 5).fFloatVal(), 0.75f);
    EXPECT_EQ(textOf(*ds, 177, 5), "0.75");
    // The product 0.1f * i need not equal the parsed decimal bit for bit, hence the comparison
    // with a float tolerance.
    for (std::int16_t i = 1; i <= 6; ++i)
      EXPECT_FLOAT_EQ(valueOf(*ds, 175, i).fFloatVal(), 0.1f * i) << "175." << i;
    EXPECT_FLOAT_EQ(valueOf(*ds, 174, 5).fFloatVal(), 200000.0f);
    EXPECT_FLOAT_EQ(valueOf(*ds, 174, 6).fFloatVal(), 300.0f);
  }
}

// The counterpart of the test above: the deck has a 102 and a 103 card that the FURN1 conversions
// would use, but its START line names FURN2 and it has a 161 card.
TEST(SiblingDecks, AFurn2DeckIsNotConverted) {
  auto ds = siblingDataSet("FURN");
  ScriptedPrompt prompt;
  readDeck(*ds, "furn2.FUI",
           joinLines({"START FURN2 FIX S CABIN ABCD", "101 GEOM B", deckCard("102", {"1"}),
                      deckCard("161", {"1", "50.0"}), deckCard("103", {"2", "GAS", "100.0"}),
                      deckCard("120", {"1"}), "EXEC"}));
  EXPECT_FALSE(ds->ErrorReadingInputFile);
  EXPECT_TRUE(prompt.boxes.empty());
  // Item 1 of record 102 is 1, which in a FURN1 deck leads to a cylinder keyword. CABIN surviving
  // shows that the keyword was not worked out again.
  EXPECT_EQ(textOf(*ds, 0, 5), "CABIN") << "the keyword as given";
  EXPECT_EQ(ds->CalculationMode(), 3);
  EXPECT_EQ(textOf(*ds, 801, 2), "S") << "no FURN1 heater data";
  EXPECT_EQ(textOf(*ds, 16, 2), "0");
  EXPECT_EQ(textOf(*ds, 173, 2), "GAS") << "its default: a 161 line was read";
  // GAS alone proves nothing, as the 103 card holds the same word. The empty item 3 shows that the
  // 100.0 of record 103 was not carried over.
  EXPECT_EQ(textOf(*ds, 173, 3), "");
  EXPECT_FLOAT_EQ(valueOf(*ds, 161, 2).fFloatVal(), 50.0f);
}

TEST(SiblingDecks, ATolm3DeckHasItsStartLineAndProcessLinesRebuilt) {
  auto ds = siblingDataSet("TOLM");
  ScriptedPrompt prompt({platform::kIdOk});
  // This START line names no program, and its units letter stands last, so the fields must be
  // rearranged before the usual columns can be read.
  readDeck(*ds, "tolm3.TOI",
           joinLines({"START FIX DES       RUN1 S", "101 GEOM S", deckCard("102", {"50.0"}),
                      deckCard("103", {"1.0", "2.0"}), deckCard("103", {"3.0"}), "201 PROC S",
                      deckCard("202", {"10.0", "20.0", "30.0", "40.0"}), "EXEC"}));
  EXPECT_FALSE(ds->ErrorReadingInputFile);
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].text,
            "The file was produced for an earlier version of TOLM.\r\n\r\n"
            "TOLM4: Data will be imported and converted to TOLM5 format.\r\n"
            "TOLM3: Geometry and process data will be imported, but you will need to re-enter "
            "physical properties.");
  EXPECT_TRUE(ds->CreateExecutionFile);
  // "START TOLM5 FIX  SDES RUN1": format, units, mode and run in their columns.
  EXPECT_EQ(textOf(*ds, 0, 1), "TOLM5");
  EXPECT_EQ(textOf(*ds, 0, 2), "FIX");
  EXPECT_EQ(textOf(*ds, 0, 3), "S");
  EXPECT_EQ(ds->CalculationMode(), 1);
  EXPECT_EQ(textOf(*ds, 0, 4), "RUN1");
  // Each fitting line is its record's next copy.
  EXPECT_FLOAT_EQ(valueOf(*ds, 103, 2, 0).fFloatVal(), 2.0f);
  EXPECT_FLOAT_EQ(valueOf(*ds, 103, 1, 1).fFloatVal(), 3.0f);
  // The old field 1 moves to field 2, fields 4, 3 and 2 follow; the stream is 1.
  EXPECT_EQ(valueOf(*ds, 202, 1).iIntVal(), 1);
  // The card 10, 20, 30, 40 becomes 1, 10, 40, 30, 20, where the leading 1 is the stream.
  const float fields[] = {10.0f, 40.0f, 30.0f, 20.0f};
  for (std::int16_t i = 2; i <= 5; ++i)
    EXPECT_FLOAT_EQ(valueOf(*ds, 202, i).fFloatVal(), fields[i - 2]) << "202." << i;

  // A TOLM4 deck is current: no message, no rewrite.
  auto current = siblingDataSet("TOLM");
  ScriptedPrompt none;
  readDeck(*current, "tolm4.TOI",
           joinLines({"START TOLM4 FIX  SCHE RUN2", "201 PROC S",
                      deckCard("202", {"1", "10.0", "20.0"}), "EXEC"}));
  EXPECT_FALSE(current->CreateExecutionFile);
  EXPECT_EQ(current->CalculationMode(), 2);
  // Had this line been rebuilt as well, its field 1 would have moved here and the value would be
  // 1.
  EXPECT_FLOAT_EQ(valueOf(*current, 202, 2).fFloatVal(), 10.0f);
}

// The version appears only in the START line, so differences between the QORT4 and QORT5 results
// come from the version and not from the data.
std::vector<std::string> qortDeck(const std::string& version) {
  return {"START " + version + " FIX S CHE   ABCD",
          "101 GEOM S",
          deckCard("102", {"0.5", "A", "E"}),
          deckCard("103", {"0.2", "", "", "*"}),
          deckCard("104", {"25.0", "", "", "*"}),
          deckCard("106", {"3.0", "0.5", "0.0"}),
          "EXEC"};
}

TEST(SiblingDecks, AQort4DeckHasItsEndlengthsExchangedAndAQort5DeckNot) {
  auto old = siblingDataSet("QORT");
  // Two answers for two boxes, whose order is part of the check: first the endlengths, then the
  // baffle cut.
  ScriptedPrompt prompt({platform::kIdOk, platform::kIdOk});
  readDeck(*old, "qort4.QRI", joinLines(qortDeck("QORT4")));
  EXPECT_FALSE(old->ErrorReadingInputFile);
  EXPECT_EQ(old->CalculationMode(), 2);
  ASSERT_EQ(prompt.boxes.size(), 2u);
  // Finding the text at position 0 is a test of the beginning only; the second message is compared
  // in full.
  EXPECT_EQ(prompt.boxes[0].text.rfind("An older version of QORT has been used to generate the "
                                       "input file.\r\nThe definition of endlengths changed",
                                       0),
            0u);
  EXPECT_EQ(prompt.boxes[1].text,
            "The default for baffle cut orientation is different in QORT4 and QORT5.\r\n"
            "This may lead to significant differences in calculated results if this item is "
            "not explicitly set.");
  // Items 2 and 3 were entered as 0.5 and 0.0 and have changed places.
  EXPECT_FLOAT_EQ(valueOf(*old, 106, 2).fFloatVal(), 0.0f);
  EXPECT_FLOAT_EQ(valueOf(*old, 106, 3).fFloatVal(), 0.5f);
  EXPECT_EQ(textOf(*old, 106, 3), "0.5");

  auto current = siblingDataSet("QORT");
  ScriptedPrompt none;
  readDeck(*current, "qort5.QRI", joinLines(qortDeck("QORT5")));
  EXPECT_FALSE(current->ErrorReadingInputFile);
  EXPECT_FLOAT_EQ(valueOf(*current, 106, 2).fFloatVal(), 0.5f);
  EXPECT_FLOAT_EQ(valueOf(*current, 106, 3).fFloatVal(), 0.0f);

  // Another shell type: no exchange, only the baffle-cut message.
  auto fShell = siblingDataSet("QORT");
  std::vector<std::string> deck = qortDeck("QORT4");
  // Index 2 is the 102 card, and only its third field differs, E becoming F. That field therefore
  // decides about the exchange.
  deck[2] = deckCard("102", {"0.5", "A", "F"});
  ScriptedPrompt one({platform::kIdOk});
  readDeck(*fShell, "qort4f.QRI", joinLines(deck));
  EXPECT_FLOAT_EQ(valueOf(*fShell, 106, 2).fFloatVal(), 0.5f);
}

TEST(SiblingDecks, AnOlderQortXmlFormWithExchangerDataLinksTheMechanicalDesign) {
  struct Case {
    const char* minor;
    const char* mechanical;
    std::int16_t link;
  };
  // Version 5.0 is older than 5.10; only its Exchanger element sets the link.
  const Case cases[] = {{"0", "<MechanicalData><Exchanger/></MechanicalData>", 1},
                        {"10", "<MechanicalData><Exchanger/></MechanicalData>", 0},
                        {"0", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("5.") + c.minor + " " + c.mechanical);
    auto ds = siblingDataSet("QORT");
    ScriptedPrompt none;
    // The deck sits in a CDATA section with plain line feeds. Its 020 card gives item 1 only, so
    // the link in item 3 cannot come from the card, and item 1 must still be 1 whether or not the
    // link is set.
    readDeck(*ds, "qort.xml",
             std::string("<NORVData App=\"QORT\" VerMajor=\"5\" VerMinor=\"") + c.minor +
                 "\"><ThermalData><ThermalInput><![CDATA[\n"
                 "START QORT5 FIX S CHE   ABCD\n" +
                 deckCard("020", {"1"}) + "\nEXEC\n]]></ThermalInput></ThermalData>" +
                 c.mechanical + "</NORVData>");
    EXPECT_FALSE(ds->ErrorReadingInputFile);
    EXPECT_EQ(valueOf(*ds, 20, 3).iIntVal(), c.link);
    EXPECT_EQ(valueOf(*ds, 20, 1).iIntVal(), 1);
  }
}

}  // namespace
}  // namespace keld::datamodel::testing
