/*
 * Feeds single record lines straight to sb_DecodeRecordLine, without writing a deck, and checks
 * what they leave in the item blocks, the mode and unit globals and the recorded window. Small
 * helpers pair a line with its block, and the fixture's value and text read the result back. The
 * decoder remembers lines it has seen, so the order of calls within a test is part of what is
 * tested; resetRecordDecoder starts that memory afresh. The fixture starts the program again
 * before a test runs.
 */
#include "app/inputfile/record_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/util/language.h"
#include "datamodel/model/number_text.h"

namespace keld::app {
namespace {

using datamodel::trimBlanks;
using testing::card;
using testing::ScriptedPrompt;

class DecodingLines : public testing::DeckReaderTest {
 protected:
  static void geometry(const std::string& line, std::int16_t step = 0) {
    // Three characters are taken so that a letter in the fourth column stays out of the number:
    // 203B gives 203, and the decoder still gets the B in the line itself.
    const auto rec = static_cast<std::int16_t>(std::stoi(line.substr(0, 3)));
    sb_DecodeRecordLine(rec, line, fn_iGeomDataMax(), *fn_objGeomData(), step, 101);
  }
  static void process(const std::string& line, std::int16_t step = 0) {
    const auto rec = static_cast<std::int16_t>(std::stoi(line.substr(0, 3)));
    sb_DecodeRecordLine(rec, line, fn_iProcessDataMax(), *fn_objProcessData(), step, 201);
  }
  // A START line in the engine's columns with `flag` at column 61.
  static void start(const std::string& line) {
    sb_DecodeRecordLine(0, line, fn_iStartDataMax(), *fn_objStartData(), 0, 1);
  }
  static std::string withBasicFlag(const std::string& flag) {
    std::string line = "START KELD6 FIX B CHEC  T001";
    line.resize(60, ' ');
    return line + flag;
  }
  // Hands out the definition itself, so a test can write a default or a label through it and the
  // lines decoded afterwards see the change. A record and item without a definition end the test
  // with an exception.
  static datamodel::NewItemType& definition(std::int16_t record, std::int16_t item) {
    for (std::int32_t k = 0; k < fn_objItems()->Count(); ++k) {
      auto d = fn_objItems()->Item(static_cast<std::int16_t>(k));
      if (d->iInpRecNum == record && d->iItemNumber == item) return *d;
    }
    throw std::out_of_range("no definition");
  }
};

TEST_F(DecodingLines, ContinuationLinesByCountAndByLetter) {
  const std::vector<std::string> six = {"1.", "2.", "3.", "4.", "5.", "6."};
  auto line = [&](const std::string& head, int first) {
    std::vector<std::string> f;
    for (int k = 0; k < 6; ++k)
      f.push_back(std::to_string(first + k) + ".");
    std::string l = head;
    l.resize(4, ' ');
    for (const std::string& t : f)
      l += std::string(10 - t.size(), ' ') + t;
    return l;
  };
  // An unlettered second line goes on with item 7.
  process(line("203", 1));
  process(line("203", 7));
  EXPECT_EQ(text(203, 6), "6.");
  EXPECT_EQ(text(203, 7), "7.");
  EXPECT_EQ(text(203, 12), "12.");
  // A lettered line starts at the card line its letter names, whatever came
  // before: 203B without 203A holds items 13 to 18; 203A then 7 to 12.
  sb_ResetInputData();
  // The decoder's memory has to go as well as the values, or the next unlettered 203 could be
  // taken for a further line of the record above.
  resetRecordDecoder();
  process(line("203", 101));
  process(line("203B", 113));
  process(line("203A", 107));
  process(line("203C", 119));
  for (int k = 1; k <= 20; ++k)
    EXPECT_EQ(text(203, static_cast<std::int16_t>(k)), std::to_string(100 + k) + ".") << k;
  // A letter naming a line the record does not have is not read.
  process(line("203D", 201));
  // D would start at item 25, since a letter stands for six items. Its 201. to 206. must not land
  // on the first line or on the last one instead.
  EXPECT_EQ(text(203, 1), "101.");
  EXPECT_EQ(text(203, 19), "119.");
  // A one-line record given twice is read again from its first item.
  geometry(card("102", {"1", "2"}));
  geometry(card("102", {"3"}));
  EXPECT_EQ(text(102, 1), "3");
  EXPECT_EQ(text(102, 2), "");
  // A repeated record's letter is its repetition, not a line.
  geometry(card("108", {"23", "1"}), 0);
  // Step 1 is passed in with the line and the value is looked up at index 1. Had the A counted as
  // a card line, 46 would have gone to a later item.
  geometry(card("108A", {"46", "2"}), 1);
  EXPECT_EQ(text(108, 1, 1), "46");
}

TEST_F(DecodingLines, PairedPerformanceLines) {
  auto& block = *fn_obj700Data();
  const std::string first = card("710", {"3000.", "0.0178", "0.0058", "5000.", "0.0156", "0.0052"});
  const std::string second =
      card("710", {"10000.", "0.0131", "0.0045", "20000.", "0.0110", "0.0039"});
  sb_DecodeRecordLine(710, first, fn_i700DataMax(), block, 1, 701);
  // Both lines carry the same step, so this one has to fill in behind the first; starting again at
  // item 1 would put 10000. where 3000. is expected.
  sb_DecodeRecordLine(710, second, fn_i700DataMax(), block, 1, 701);
  std::vector<std::string> got;
  for (std::int32_t p = 0; p < block.Count(); ++p)
    if (block.Item(0, static_cast<std::int16_t>(p))->iInpRecNum() == 710)
      got.push_back(trimBlanks(block.Item(1, static_cast<std::int16_t>(p))->sStrVal()));
  // This must stop the test, because the comparison below takes twelve entries from got and would
  // run past the end of a shorter list.
  ASSERT_GE(got.size(), 12u);
  const std::vector<std::string> expected = {"3000.",  "0.0178", "0.0058", "5000.",
                                             "0.0156", "0.0052", "10000.", "0.0131",
                                             "0.0045", "20000.", "0.0110", "0.0039"};
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 12), expected)
      << "six values a line, the last three three fields on";
}

TEST_F(DecodingLines, StartLinesFlagsAndTheBasicMode) {
  struct Case {
    const char* field;
    std::int16_t stored;
    int basic;  // -1 kept
  };
  for (const Case c : {Case{"Y", 1, 1}, Case{"1", 1, 1}, Case{"N", 0, -1}, Case{"2", 0, -1},
                       Case{" ", 0, 0}, Case{"3", 3, -1}}) {
    SCOPED_TRACE(c.field);
    // Starting from both 0 and 1 tells a mode that is kept from one that is set: N stores 0 and
    // leaves a basic mode of 1 alone, while a blank field stores 0 and clears it.
    for (const int before : {0, 1}) {
      giBasicMode = static_cast<std::int16_t>(before);
      start(withBasicFlag(c.field));
      EXPECT_EQ(value(0, 9).iIntVal(), c.stored);
      EXPECT_EQ(giBasicMode, c.basic < 0 ? before : c.basic);
    }
  }
  // A blank field takes the default, and a default of 2 is stored as 0.
  definition(0, 9).iIntDef = 2;
  start(withBasicFlag(" "));
  EXPECT_EQ(value(0, 9).iIntVal(), 0);
  definition(0, 9).iIntDef = 1;
  start(withBasicFlag(" "));
  EXPECT_EQ(value(0, 9).iIntVal(), 1);
  // Two START lines: each is read from the first item.
  start("START KELD6 FIX B DESI  AAAA");
  start("START KELD6 FIX T CHEC  BBBB");
  EXPECT_EQ(text(0, 4), "BBBB");
  EXPECT_EQ(giCalcMode, 2);
}

TEST_F(DecodingLines, IntegersRealsAndShortLines) {
  geometry(card("102", {"12", "*"}));
  EXPECT_EQ(value(102, 1).iIntVal(), 12);
  EXPECT_EQ(text(102, 1), "12");
  EXPECT_EQ(value(102, 2).iIntVal(), 0);
  EXPECT_EQ(text(102, 2), "*");
  // The 5 stands in column 14, the last of the first field, so nothing is left for item 2, which
  // starts at column 15.
  geometry("102          5");
  EXPECT_EQ(text(102, 2), "") << "a line shorter than the item's column";
  // The deck keeps its point whatever the program shows: the number is still 1.5, and the stored
  // text takes the comma.
  gsDecimalSep = ",";
  geometry(card("109", {"92", "1.5"}));
  EXPECT_FLOAT_EQ(value(109, 2).fFloatVal(), 1.5F);
  EXPECT_EQ(text(109, 2), "1,5");
  gsDecimalSep = ".";
  // A keyword where the engine reads a number reads as that number.
  sb_DecodeRecordLine(11, card("011", {"Y", "N", "y"}), fn_iOptionDataMax(), *fn_objOptionData(), 0,
                      1);
  EXPECT_EQ(text(11, 1), "1");
  EXPECT_EQ(text(11, 2), "2");
  EXPECT_EQ(text(11, 3), "1");
}

TEST_F(DecodingLines, UnitsFieldsConvertTheBlockOnce) {
  ScriptedPrompt prompt;
  process(card("203", {"10."}));
  const float si = value(203, 1).fFloatVal();
  process("201 PROC B PROCESS");
  EXPECT_EQ(text(201, 2), "B");
  // The codes checked in this test are 1 for S, 2 for B and 3 for M; the second index is the
  // block, 1 for geometry and 2 for process.
  EXPECT_EQ(giUnitsCurrentBlocks[0][2], 2);
  const float british = value(203, 1).fFloatVal();
  EXPECT_NE(british, si) << "the values read before are converted";
  process("201 PROC B PROCESS");
  EXPECT_EQ(value(203, 1).fFloatVal(), british) << "a second B converts nothing";
  EXPECT_EQ(window_.unitSets.size(), 2u) << "each process header sets the unit set";
  // The geometry header converts its block but leaves the unit set alone.
  geometry("101 GEOM B GEOMETRY");
  EXPECT_EQ(giUnitsCurrentBlocks[0][1], 2);
  EXPECT_EQ(window_.unitSets.size(), 2u);
  // A field the engine does not know reads as SI.
  for (const char* field : {"b", "X", "7"}) {
    SCOPED_TRACE(field);
    // The first round also brings the block back from British to SI, as a lower-case b does not
    // count as B.
    process(std::string("201 PROC ") + field + " PROCESS");
    EXPECT_EQ(text(201, 2), "S");
    EXPECT_EQ(giUnitsCurrentBlocks[0][2], 1);
  }
  process("201 PROC M PROCESS");
  EXPECT_EQ(text(201, 2), "M");
  EXPECT_EQ(giUnitsCurrentBlocks[0][2], 3);
  EXPECT_TRUE(prompt.boxes.empty());
}

TEST_F(DecodingLines, TheModeComesFromItsOwnField) {
  {
    ScriptedPrompt prompt;
    start("START KELD6 FIX B SIMU  DESI");
    EXPECT_EQ(giCalcMode, 3) << "the run identifier is not searched first";
    EXPECT_EQ(window_.mode, "Simulation");
    start("START KELD6 FIX B XXXX  DESI");
    EXPECT_EQ(giCalcMode, 1) << "a field without a code falls back to the whole line";
    // Item 5 holds the mode less one: mode 1 reads 0 here, and mode 3 reads 2 in the thermosyphon
    // test.
    EXPECT_EQ(value(0, 5).iIntVal(), 0);
    EXPECT_TRUE(prompt.boxes.empty());
  }
  LoadMessageTexts();
  ScriptedPrompt prompt({1});
  start("START KELD6 FIX B XXXX  T001");
  ASSERT_EQ(prompt.boxes.size(), 1u) << "no mode anywhere: one message";
  EXPECT_EQ(prompt.boxes[0].text, "Illegal Calculation Mode specified");
  EXPECT_EQ(giCalcMode, 1) << "the mode before is kept";
}

TEST_F(DecodingLines, SimulationOptions) {
  ScriptedPrompt prompt;
  start("START KELD6 FIX B SIMU  T001");
  EXPECT_EQ(giSimulationOption, 0);
  EXPECT_EQ(text(0, 8), "0");
  // The fourth letter is an I, not a digit, so no option is chosen.
  start("START KELD6 FIX B SIMI  T001");
  EXPECT_EQ(giSimulationOption, 0);
  start("START KELD6 FIX B SIM2  T001");
  EXPECT_EQ(giSimulationOption, 3);
  EXPECT_EQ(text(0, 8), "3");
  EXPECT_EQ(value(0, 8).iIntVal(), 3) << "the choice after full simulation and options 0 and 1";
}

TEST_F(DecodingLines, AThermosyphonUnitTurnsCheckingIntoItsMode) {
  ScriptedPrompt prompt;
  int initialised = 0;
  specialEditServices().sb_InitTabbedForms = [&](bool) { ++initialised; };
  definition(102, 5).sLabel = "Thermosyphon unit";
  start("START KELD6 FIX B DESI  T001");
  // A START line may set up the forms itself, so the count begins again here and covers the
  // geometry line alone.
  initialised = 0;
  geometry(card("102", {"1", "1", "1", "1", "1"}));
  EXPECT_EQ(giCalcMode, 1) << "only a checking case changes";
  EXPECT_EQ(initialised, 0);
  start("START KELD6 FIX B CHEC  T001");
  initialised = 0;
  geometry(card("102", {"1", "1", "1", "1", "0"}));
  EXPECT_EQ(giCalcMode, 2) << "no thermosyphon unit";
  geometry(card("102", {"1", "1", "1", "1", "1"}));
  EXPECT_EQ(giCalcMode, 3);
  EXPECT_EQ(value(0, 5).iIntVal(), 2);
  EXPECT_EQ(initialised, 1);
  definition(102, 5).sLabel = "A- or V-frame unit";
}

}  // namespace
}  // namespace keld::app
