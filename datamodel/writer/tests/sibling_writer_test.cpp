// The writer's rules for the sibling programs, on their fixture databanks:
// the FURN and VRAN new-line tests, the FURN scan of record 124, the packed
// values, head letters and sealing strips, the GIRD material names, the
// geometry ranges of each program, and decks that read back as written. A
// KELD deck meets none of them.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "datamodel/model/tests/sibling_support.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/writer/card_writer.h"

namespace keld::datamodel::testing {
namespace sibling_writer_test {

using Lines = std::vector<std::string>;

// A string of blanks or an empty one gives npos, and npos + 1 wraps to 0, so the whole string is
// erased and the result is empty. Only the space character counts as a blank here; tabs stay.
std::string rtrimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Takes LF and CR LF text alike: getline cuts at the LF and a CR left at the end is dropped before
// the blanks, since a trailing CR would otherwise stop rtrimmed. A final line end adds no empty
// line, while an empty line inside the text is kept as an empty string.
Lines splitLines(const std::string& all) {
  Lines lines;
  std::istringstream in(all);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(rtrimmed(line));
  }
  return lines;
}

// The lines (blanks after the last column dropped) of one call of the record
// line writer over records first to last of one table.
Lines writeRecords(DBDataSet& ds, std::int16_t blockRec, std::int16_t first, std::int16_t last,
                   std::int16_t index = 0) {
  // The table is chosen by the first record alone, so first and last must lie in the same table.
  ItemDataTypes& t = tableOf(ds, first);
  // The record line writer takes positions in the table, not record numbers, so the range is
  // turned into the first and last positions whose record lies in it, both ends included. Whatever
  // stands between those two positions is passed along with it. -1 means that no record has been
  // found yet.
  std::int16_t from = -1, to = -1;
  for (std::int32_t p = 0; p < t.Count(); ++p) {
    const std::int16_t r = t.Item(0, static_cast<std::int16_t>(p))->iInpRecNum();
    if (r >= first && r <= last) {
      if (from < 0) from = static_cast<std::int16_t>(p);
      to = static_cast<std::int16_t>(p);
    }
  }
  EXPECT_GE(from, 0) << "no records " << first << " to " << last;
  std::ostringstream out;
  // The writer state belongs to the data set, which outlives this call, while the stream is local.
  // The pointer is therefore set back to null before the function returns, or the data set would
  // keep the address of a destroyed stream.
  cardWriterState(ds).deck = &out;
  sb_WriteNewRecordCards(blockRec, t, from, to, index, ds, nullptr);
  cardWriterState(ds).deck = nullptr;
  return splitLines(out.str());
}

// The process id keeps test programs running at the same time apart. Within one process the same
// name gives the same path, so a second use overwrites the first.
std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "/keld_sibling_" + std::to_string(::getpid()) + "_" + name;
}

// The deck of a saved file: the lines of its CDATA section.
Lines savedDeck(DBDataSet& ds, const std::string& name) {
  // Unlike writeRecords, this goes through the whole file writer, so the block order and the
  // repeat ranges are the writer's own choice. The file is removed as soon as its text is in
  // memory, before the checks that may return early.
  const std::string path = tempPath(name);
  EXPECT_EQ(ds.sb_WriteInputData(path), 0);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  std::remove(path.c_str());
  const std::string xml = s.str();
  // The marker searched for is ten characters long, nine for the CDATA opening and one for the
  // line feed after it, hence the 10 added to reach the first deck line and taken off the length
  // again. A marker followed by CR LF would not be found.
  const std::size_t from = xml.find("<![CDATA[\n"), to = xml.find("]]>");
  EXPECT_NE(from, std::string::npos);
  if (from == std::string::npos || to == std::string::npos) return {};
  return splitLines(xml.substr(from + 10, to - from - 10));
}

// The geometry lines of a deck: from the line after START to the process block.
Lines geometryOf(const Lines& deck) {
  // Starts at 1 to pass over the START line; an empty deck gives an empty result.
  Lines g;
  for (std::size_t k = 1; k < deck.size(); ++k) {
    // rfind with position 0 tests for a prefix only. EXEC ends the scan in a deck that has no
    // process block.
    if (deck[k].rfind("201", 0) == 0 || deck[k].rfind("EXEC", 0) == 0) break;
    g.push_back(deck[k]);
  }
  return g;
}

// Every value of the geometry, process and 800 tables, at every index,
// marked not given but the block records': only what a test gives then
// counts as data.
void noneGiven(DBDataSet& ds) {
  // The table getters return different types, and a braced list in a range loop needs one element
  // type, hence the casts to the common base.
  for (ItemDataTypes* t : {static_cast<ItemDataTypes*>(ds.gxtGeomData().get()),
                           static_cast<ItemDataTypes*>(ds.gxtProcessData().get()),
                           static_cast<ItemDataTypes*>(ds.gxt800Data().get())}) {
    // Index 0 exists in each table; one with a grid also has the indexes 1 to gridWidth, so the
    // loop below includes its upper bound. A table without a grid gets one pass, at index 0.
    const std::int16_t rows = t->hasGrid() ? t->gridWidth() : std::int16_t{0};
    for (std::int16_t k = 0; k <= rows; ++k)
      for (std::int32_t p = 0; p < t->Count(); ++p) {
        ItemDataTypePtr v = t->Item(k, static_cast<std::int16_t>(p));
        // Block records end in 01: 101, 201 and 801 give 1 and keep their mark, while 110 gives 10
        // and 810 gives 10 and lose theirs. This is why 101 heads each expected geometry list
        // although no case gives it.
        if (v->iInpRecNum() % 100 != 1) v->Source(idsDefault);
      }
  }
}

// Columns 1 to 4 of each line.
Lines recordsOf(const Lines& lines) {
  // Four columns take in the letter of a continuation line, so 131A stays distinct from 131. A
  // plain record has a blank there, which the trim removes, and substr accepts a line shorter than
  // four characters.
  Lines r;
  for (const std::string& l : lines)
    r.push_back(trimBlanks(l.substr(0, 4)));
  return r;
}

// One call of writeRecords: give sets the values on a data set where nothing else counts as given,
// the four numbers are passed on as they stand, and expected holds the lines in the order written.
// In these lines a field of "*" stands where no value was given.
struct LineCase {
  const char* why;
  const char* program;
  std::function<void(DBDataSet&)> give;
  std::int16_t blockRec, first, last, index;
  Lines expected;
};

const LineCase kLines[] = {
    {"FURN: k with flag 1 is written 2k",
     "FURN",
     [](DBDataSet& ds) {
       // Number 3 with flag 1 is packed into one field as 2 * 3 = 6, and the flag's own field
       // shows "*".
       giveChoice(ds, 810, 1, "3");
       giveChoice(ds, 810, 5, "1");
     },
     801,
     810,
     810,
     0,
     {deckCard("810", {"6", "*", "*", "*"})}},
    {"FURN: k with another flag is written 2k - 1, the flag's field left blank",
     "FURN",
     [](DBDataSet& ds) {
       // With flag 2 the same number gives 2 * 3 - 1 = 5. Item 2 is given as well, to show that a
       // neighbouring field passes through unchanged.
       giveChoice(ds, 810, 1, "3");
       giveChoice(ds, 810, 5, "2");
       giveValue(ds, 810, 2, "1.5");
     },
     801,
     810,
     810,
     0,
     {deckCard("810", {"5", "1.5", "*", "*"})}},
    {"FURN: record 820 (index 10 of the block) takes its own flag",
     "FURN",
     [](DBDataSet& ds) {
       // The line number is the record plus the index, 810 + 10 = 820. Index 11 holds the same
       // number with the other flag, so taking the flag from the next index would write 5 instead
       // of 6.
       giveChoice(ds, 810, 1, "3", 10);
       giveChoice(ds, 810, 5, "1", 10);
       giveChoice(ds, 810, 1, "3", 11);
       giveChoice(ds, 810, 5, "2", 11);
     },
     801,
     810,
     810,
     10,
     {deckCard("820", {"6", "*", "*", "*"})}},
    {"FURN: record 820 with flag 2",
     "FURN",
     [](DBDataSet& ds) {
       giveChoice(ds, 810, 1, "3", 10);
       giveChoice(ds, 810, 5, "2", 10);
     },
     801,
     810,
     810,
     10,
     {deckCard("820", {"5", "*", "*", "*"})}},
    {"FURN: a packed value at a repeat index takes that index's flag",
     "FURN",
     [](DBDataSet& ds) {
       // The flag at index 0 differs on purpose: the flag of index 1 gives 2 * 4 = 8, while that
       // of index 0 would give 7.
       giveChoice(ds, 182, 1, "4", 1);
       giveChoice(ds, 182, 4, "1", 1);
       giveChoice(ds, 182, 4, "0", 0);
     },
     101,
     182,
     182,
     1,
     {deckCard("182", {"8", "*", "*"})}},
    {"FURN: number 0 stays 0",
     "FURN",
     [](DBDataSet& ds) {
       giveChoice(ds, 142, 1, "0");
       giveChoice(ds, 142, 4, "1");
     },
     101,
     142,
     142,
     0,
     {deckCard("142", {"0", "*", "*"})}},
    {"FURN: items 7, 13 and 19 open the continuation lines; record 124 has data in all",
     "FURN",
     [](DBDataSet& ds) {
       // Items 1 to 6 stand on 124, 7 to 12 on 124A, 13 to 18 on 124B and the rest on 124C, where
       // item 20 is the second field. Nothing on 124B is given, yet its line is written, because
       // the record counts as having data on all its lines once it has any.
       giveValue(ds, 124, 1, "1");
       giveValue(ds, 124, 7, "7");
       giveValue(ds, 124, 20, "20");
     },
     101,
     124,
     124,
     0,
     {deckCard("124", {"1", "*", "*", "*", "*", "*"}),
      deckCard("124A", {"7", "*", "*", "*", "*", "*"}),
      deckCard("124B", {"*", "*", "*", "*", "*", "*"}), deckCard("124C", {"*", "20", "*"})}},
    {"FURN: a positive number of record 124 not given still writes its lines",
     "FURN",
     [](DBDataSet& ds) {
       ItemDataTypes& g = *ds.gxtGeomData();
       // Sets the integer without touching the source, so the item still counts as not given after
       // noneGiven. The four lines appear because of the positive number alone, and its own field
       // is still "*".
       g.Item(0, g.RecordIndex(124, 4))->iIntVal(7);
     },
     101,
     124,
     124,
     0,
     {deckCard("124", {"*", "*", "*", "*", "*", "*"}),
      deckCard("124A", {"*", "*", "*", "*", "*", "*"}),
      deckCard("124B", {"*", "*", "*", "*", "*", "*"}), deckCard("124C", {"*", "*", "*"})}},
    {"VRAN: the flow code of item 7 alone writes no line",
     "VRAN",
     [](DBDataSet& ds) {
       // Item 1 is what brings the line out. Item 7 would be the first field of a second line, and
       // the one expected line shows that it does not open one.
       giveValue(ds, 141, 1, "3");
       giveChoice(ds, 141, 7, "2");
     },
     101,
     141,
     141,
     0,
     {deckCard("141", {"3", "*", "*", "*", "*", "*"})}},
    {"VRAN: each item of record 110 that has a mode opens a line",
     "VRAN",
     [](DBDataSet& ds) {
       // Gives the modes 1 to 8 the values 1, 2, 4 and so on to 128, one separate bit for each.
       for (std::int16_t m = 1; m <= 8; ++m)
         ds.CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
       ds.CalculationMode(1);
       giveValue(ds, 110, 1, "4");
       giveValue(ds, 110, 2, "2.5");  // an item of mode 1
       // An item of mode 2, given before the mode changed: VRAN writes every item.
       ds.CalculationMode(2);
       giveValue(ds, 110, 3, "3.5");
       // Back to mode 1 before writing, so that item 3 belongs to a mode that is not the current
       // one when its line is expected.
       ds.CalculationMode(1);
     },
     101,
     110,
     110,
     0,
     {deckCard("110", {"4"}), deckCard("110", {"2.5"}), deckCard("110", {"3.5"})}},
    {"QORT: a two-letter head type gives its second letter to record 146",
     "QORT",
     [](DBDataSet& ds) {
       // A2 is split over two records: A stays in item 2 of 102 and the 2 goes to item 4 of 146.
       // The rear head M has a single letter, so item 5 of 146 shows "*". The records between the
       // two have nothing given and write no line.
       giveValue(ds, 102, 1, "0.5");
       giveChoice(ds, 102, 2, "A2");
       giveChoice(ds, 102, 4, "M");
     },
     101,
     102,
     146,
     0,
     {deckCard("102", {"0.5", "A", "*", "M", "*"}), deckCard("146", {"*", "*", "*", "2", "*"})}},
    {"TANLO: the rear head's second letter goes to item 5",
     "TANLO",
     [](DBDataSet& ds) {
       // The mirror of the case before: L2 leaves L in item 4 of 102 and puts 2 in item 5 of 146,
       // while the single letter B leaves item 4 of 146 open.
       giveChoice(ds, 102, 2, "B");
       giveChoice(ds, 102, 4, "L2");
     },
     101,
     102,
     146,
     0,
     {deckCard("102", {"*", "B", "*", "L", "*"}), deckCard("146", {"*", "*", "*", "*", "2"})}},
    {"QORT: a given number of sealing strips is written as that number",
     "QORT",
     [](DBDataSet& ds) {
       // Item 1 holds the code 2 and item 7 the number 5. The number takes the code's place in the
       // first field, and item 7 has no field of its own on the line.
       giveChoice(ds, 105, 1, "2");
       giveChoice(ds, 105, 7, "5");
     },
     101,
     105,
     105,
     0,
     {deckCard("105", {"5", "*"})}},
    {"QORT: code 2 without its number stands as it is",
     "QORT",
     [](DBDataSet& ds) { giveChoice(ds, 105, 1, "2"); },
     101,
     105,
     105,
     0,
     {deckCard("105", {"2", "*"})}},
    {"GIRD: the material names of record 101 as the host gave them",
     "GIRD",
     [](DBDataSet& ds) {
       // The names are set as text and marked as given by hand, instead of through giveValue. The
       // expected line is spelled out in full because this record holds names in fixed columns and
       // not the fields that deckCard builds.
       ItemDataTypes& g = *ds.gxtGeomData();
       for (std::int16_t i : {3, 4}) {
         auto v = g.Item(0, g.RecordIndex(101, i));
         v->sStrVal(i == 3 ? "User Defined" : "Old Databank");
         v->Source(idsUser);
       }
     },
     101,
     101,
     101,
     0,
     {"101 GEOM S    User Defined             Old Databank"}},
};

TEST(SiblingWriter, WritesTheProgramsOwnLines) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.why);
    // A new data set for each case, so no value or mark carries over. The marks are cleared before
    // the case gives its values; the other order would clear those too.
    auto ds = siblingDataSet(c.program);
    noneGiven(*ds);
    c.give(*ds);
    // writeRecords drops trailing blanks, so the lines built by deckCard must lose theirs before
    // the two are compared.
    Lines expected;
    for (const std::string& l : c.expected)
      expected.push_back(rtrimmed(l));
    EXPECT_EQ(writeRecords(*ds, c.blockRec, c.first, c.last, c.index), expected);
  }
}

TEST(SiblingWriter, TheSameValuesOfAnotherProgramMeetNoneOfTheRules) {
  // The FURN values written as a case of another program of the family.
  auto ds = siblingDataSet("FURN");
  giveChoice(*ds, 810, 1, "3");
  giveChoice(*ds, 810, 5, "1");
  ItemDataTypes& g = *ds->gxtGeomData();
  g.Item(0, g.RecordIndex(124, 4))->iIntVal(7);
  // The data set is built as FURN so that its tables have these items, then renamed just before
  // writing, which shows that the rules follow the program name in force at that moment. Record
  // 810 now keeps 3 and 1 in their own fields instead of packing them into 6, and the positive
  // number in record 124 no longer brings out any line.
  ds->ProgramName("KELD");
  EXPECT_EQ(writeRecords(*ds, 801, 810, 810), Lines({deckCard("810", {"3", "*", "*", "*", "1"})}));
  EXPECT_EQ(writeRecords(*ds, 101, 124, 124), Lines{});
}

// The records are listed in the order written, with one entry for each line, so a record written
// at two indexes appears twice.
struct GeometryCase {
  const char* program;
  std::function<void(DBDataSet&)> give;
  Lines records;
};

const GeometryCase kGeometry[] = {
    {"VRAN",
     [](DBDataSet& ds) {
       // Record 111 is given at the indexes 0 and 2 and gives two lines; the gap at index 1 adds
       // none and does not end the scan. Record 131 at index 1 needs the second stream, hence the
       // count of 2, and its line comes after 145 although its number is lower.
       giveValue(ds, 110, 1, "4");
       giveValue(ds, 111, 1, "1", 0);
       giveValue(ds, 111, 1, "3", 2);
       giveValue(ds, 112, 1, "2", 1);
       giveValue(ds, 113, 1, "5");
       giveValue(ds, 116, 1, "6", 3);
       giveValue(ds, 117, 1, "7");
       giveValue(ds, 131, 1, "8", 1);
       giveChoice(ds, 145, 2, "10", 0);
       ds.NumberOfStreams(2);
     },
     {"101", "110", "111", "111", "112", "113", "116", "117", "145", "131"}},
    {"VRAN",
     [](DBDataSet& ds) {
       giveValue(ds, 112, 1, "2", 70);  // the last line copy
       giveValue(ds, 131, 1, "8", 1);   // a stream beyond the one there is
     },
     {"101", "112"}},
    // The fuel and oxidant counts number their entries (item 1 of 161, 173
    // and 177), which writes their lines.
    {"FURN",
     [](DBDataSet& ds) {
       // Two fuels give two lines each of 161 and 173, though only one index of each is given
       // here. One oxidant gives a single 177, so its value at index 1 is dropped.
       ds.NumberOfFuels(2);
       ds.NumberOfOxidants(1);
       ds.NumberOfConvectionSections = 2;
       giveValue(ds, 105, 2, "5.0");
       giveValue(ds, 161, 2, "50.0", 1);
       giveValue(ds, 170, 1, "1");
       giveValue(ds, 173, 4, "0.1", 0);
       giveValue(ds, 175, 2, "0.2", 1);
       giveValue(ds, 176, 1, "1.0");  // never written
       giveValue(ds, 177, 2, "3.0", 0);
       giveValue(ds, 177, 2, "4.0", 1);  // beyond the one oxidant
       giveValue(ds, 179, 1, "2");
       giveValue(ds, 180, 2, "9", 0);
       giveValue(ds, 180, 2, "8", 1);
       giveValue(ds, 196, 1, "30.0");
     },
     {"101", "105", "161", "161", "170", "173", "173", "175", "177", "179", "180", "180", "196"}},
    {"FURN",
     [](DBDataSet& ds) {
       // No counts of fuels, oxidants or convection sections are set in this case, and the values
       // given to 161, 173 and 180 bring out no line. Record 196 does not depend on those counts.
       giveValue(ds, 161, 2, "50.0");
       giveValue(ds, 173, 4, "0.1");
       giveValue(ds, 180, 2, "9");
       giveValue(ds, 196, 1, "30.0");
     },
     {"101", "196"}},
    {"QORT",
     [](DBDataSet& ds) {
       giveValue(ds, 103, 1, "0.2");
       giveValue(ds, 120, 2, "1");
       giveValue(ds, 121, 1, "2", 2);  // written: its item 1 is positive
       giveValue(ds, 121, 2, "3", 1);  // not written: its item 1 is not
       giveValue(ds, 130, 1, "1");
       giveValue(ds, 131, 1, "4", 0);
       giveValue(ds, 131, 7, "5", 0);
       giveValue(ds, 146, 4, "1.5");
       giveValue(ds, 150, 1, "1", 0);
       giveValue(ds, 150, 1, "2", 9);
       giveValue(ds, 151, 2, "3", 4);
       giveValue(ds, 160, 1, "6");
     },
     {"101", "103", "120", "121", "130", "131", "131A", "146", "150", "150", "151", "160"}},
    {"TANLO",
     [](DBDataSet& ds) {
       // Each repeated record is given at a single index above 0, so each line appears only if the
       // writer's range reaches that far and does not stop at the empty indexes before it.
       giveValue(ds, 121, 1, "2", 4);
       giveValue(ds, 131, 1, "3", 3);
       giveValue(ds, 141, 1, "1");
       giveValue(ds, 151, 1, "1", 9);
     },
     {"101", "121", "131", "141", "151"}},
};

TEST(SiblingWriter, TheGeometryBlockFollowsEachProgramsRanges) {
  for (const GeometryCase& c : kGeometry) {
    SCOPED_TRACE(c.program);
    auto ds = siblingDataSet(c.program);
    ds->ProgramMajorVersionNumber = 6;
    // One stream is the starting point for each case. It is set before give runs, so a case can
    // raise it, as the first VRAN case does.
    ds->NumberOfStreams(1);
    noneGiven(*ds);
    c.give(*ds);
    const Lines deck = savedDeck(*ds, "geometry.dat");
    EXPECT_EQ(recordsOf(geometryOf(deck)), c.records);
    // Setting this variable to any value prints the decks, as a help when a range is changed.
    if (getenv("KELD_DUMP_DECK"))
      for (auto& l : deck)
        std::printf("%s\n", l.c_str());
  }
}

// The given values of a case, keyed by table, index, record and item: text,
// integer and real.
std::map<std::string, std::string> givenValues(DBDataSet& ds) {
  std::map<std::string, std::string> out;
  auto table = [&](const char* name, ItemDataTypes& t) {
    // Grids are compared at the indexes 0 to 3 at most, so a difference at a higher index does not
    // show here.
    const std::int16_t rows = t.hasGrid() ? std::min<std::int16_t>(t.gridWidth(), 3) : 0;
    for (std::int16_t k = 0; k <= rows; ++k)
      for (std::int32_t p = 0; p < t.Count(); ++p) {
        auto v = t.Item(k, static_cast<std::int16_t>(p));
        // Values not given are left out, so a value that merely loses or gains its mark shows up
        // as a key present on one side only.
        if (v->Source() == idsDefault) continue;
        // A key reads like "geom 0 182.4": table, index, record and item. The text is trimmed so
        // that padding makes no difference, and the two numbers are kept beside it because equal
        // text need not mean equal numbers.
        out[std::string(name) + " " + std::to_string(k) + " " + std::to_string(v->iInpRecNum()) +
            "." + std::to_string(v->iItemNumber())] = "[" + trimBlanks(v->sStrVal()) + "] " +
                                                      std::to_string(v->iIntVal()) + " " +
                                                      generalText(v->fFloatVal());
      }
  };
  table("start", *ds.gxtStartData());
  table("opt", *ds.gxtOptionData());
  table("geom", *ds.gxtGeomData());
  table("proc", *ds.gxtProcessData());
  table("800", *ds.gxt800Data());
  // The mode belongs to no table, so it gets a key of its own, present even when no value is
  // given.
  out["mode"] = std::to_string(ds.CalculationMode());
  return out;
}

std::string differences(const std::map<std::string, std::string>& a,
                        const std::map<std::string, std::string>& b) {
  // An empty result means that the two maps are equal. The first loop finds the keys that a has
  // and b lacks or holds differently; the second is needed for the keys that only b has.
  std::string d;
  for (const auto& [key, value] : a) {
    auto it = b.find(key);
    if (it == b.end())
      d += key + ": " + value + " -> (not given)\n";
    else if (it->second != value)
      d += key + ": " + value + " -> " + it->second + "\n";
  }
  for (const auto& [key, value] : b)
    if (!a.count(key)) d += key + ": (not given) -> " + value + "\n";
  return d;
}

// The text is compared with what textOf returns after each of the three reads, so it must be the
// value as the data set holds it, not as the deck line packs it.
struct Kept {
  std::int16_t record, item, index;
  const char* text;
};

// The name in file is the path of the first read and, with a prefix, the ending of the two written
// files.
struct RoundTripCase {
  const char* program;
  const char* file;
  Lines deck;
  std::vector<Kept> kept;  // values the program's rules carry, as read and as read back
};

// Several kept values are the unpacked side of a line. In FURN 182 the 8 is even and reads as
// number 4 with flag 1, and in 810 the 5 is odd and reads as 3 with flag 0. In QORT the A and the
// 2 of record 146 join to A2, and 5 strips read as code 2 with 5 in item 7. In VRAN -5 reads as 5
// with -1 in item 1 of 145, and 14 as 4 with 10 in item 3 of 145.
const RoundTripCase kRoundTrips[] = {
    {"FURN",
     "furn.FUI",
     {"START FURN2 FIX S CABIN ABCD", "101 GEOM S", deckCard("102", {"2"}),
      deckCard("124", {"1", "2", "3"}), deckCard("161", {"1", "50.0"}), deckCard("170", {"1", "1"}),
      deckCard("173", {"1", "GAS", "100.0"}), deckCard("180", {"1", "4"}),
      deckCard("182", {"8", "0.5", "0.1"}), "201 PROC S", deckCard("202", {"1", "10.0"}),
      "801 HARD S", deckCard("810", {"5", "1.5"}), "EXEC"},
     {{182, 1, 0, "4"},
      {182, 4, 0, "1"},
      {182, 2, 0, "0.5"},
      {810, 1, 0, "3"},
      {810, 5, 0, "0"},
      {810, 2, 0, "1.5"},
      {124, 3, 0, "3"},
      {161, 2, 0, "50.0"},
      {173, 2, 0, "GAS"},
      {180, 2, 0, "4"}}},
    {"QORT",
     "qort.QRI",
     {"START QORT5 FIX S CHE   ABCD", "101 GEOM S", deckCard("102", {"0.5", "A", "E", "M"}),
      deckCard("105", {"5", "0.1"}), deckCard("106", {"3.0", "0.5", "0.2"}),
      deckCard("146", {"", "", "", "2"}), "201 PROC S", deckCard("202", {"1", "10.0"}), "EXEC"},
     {{0, 4, 0, "ABCD"},
      {102, 2, 0, "A2"},
      {102, 4, 0, "M"},
      {105, 1, 0, "2"},
      {105, 7, 0, "5"},
      {106, 2, 0, "0.5"}}},
    {"TANLO",
     "tanlo.TAI",
     {"START TANLO FIX S CHE   ABCD", "101 GEOM S", deckCard("102", {"0.5", "B", "E", "L"}),
      deckCard("146", {"", "", "", "", "2"}), "201 PROC S", deckCard("202", {"1", "10.0"}), "EXEC"},
     {{102, 2, 0, "B"}, {102, 4, 0, "L2"}}},
    {"VRAN",
     "vran.VRI",
     {"START VRAN5 FIX S RATI  ABCD", "101 GEOM S", deckCard("110", {"4"}),
      deckCard("141", {"-5", "1.5"}), deckCard("144", {"14", "2.5"}), "201 PROC S",
      deckCard("202", {"1", "3.0"}), deckCard("207", {"0.1", "", "", "", "", "1"}), "EXEC"},
     {{141, 1, 0, "5"}, {145, 1, 0, "-1"}, {144, 1, 0, "4"}, {145, 3, 0, "10"}, {207, 6, 0, "1"}}},
    {"GIRD",
     "gird.GII",
     {"START GIRD3 FIX S DES   ABCD", "101 GEOM S    Old Alloy                Carbon Steel",
      deckCard("102", {"1.0"}), deckCard("111", {"1", "12.0"}), "201 PROC S",
      deckCard("202", {"1", "5.0"}), "EXEC"},
     {{101, 3, 0, "Old Alloy"}, {101, 4, 0, "Carbon Steel"}, {111, 2, 0, "12.0"}}},
    {"TOLM",
     "tolm.TOI",
     {"START TOLM5 FIX  SDES RUN1", "101 GEOM S", "201 PROC S",
      deckCard("202", {"1", "10.0", "20.0"}), "EXEC"},
     {{0, 4, 0, "RUN1"}, {202, 3, 0, "20.0"}}},
    {"WESK",
     "wesk.WEI",
     {"START WESK2 FIX S DES   ABCD", "101 GEOM S", deckCard("102", {"2"}), "201 PROC S",
      deckCard("202", {"1", "5.0"}), "EXEC"},
     {{102, 1, 0, "2"}, {202, 2, 0, "5.0"}}},
};

// Binary mode keeps the line ends as they are on disk, so comparing two results compares the files
// byte for byte.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A deck of each sibling program read, written (W1), read back and written
// again (W2): the values its rules carry survive, W2 equals W1 and W2 reads
// back to the values W1 gave. (As for KELD, the first read is not compared
// whole: the default fill gives values that the writer writes as given.)
TEST(SiblingWriter, ADeckReadsBackAsWritten) {
  for (const RoundTripCase& c : kRoundTrips) {
    SCOPED_TRACE(c.program);
    // A message box during any read or write fails the test with its text and is answered with its
    // default button, so the run goes on without waiting for a user. The former handler is kept
    // and put back at the end of each pass.
    platform::Prompt old = platform::setPrompt([](const std::string& t, const std::string&, int f) {
      ADD_FAILURE() << "a box: " << t;
      return platform::defaultButton(f);
    });
    // With a text, the deck is handed to readDeck; an empty text means that the file is already on
    // disk and is read directly. The kept values are checked here, so they hold for the first deck
    // and for both written files.
    auto read = [&](const std::string& path, const std::string& text) {
      auto ds = siblingDataSet(c.program);
      if (text.empty())
        ds->fn_ReadInputFile(path, nullptr);
      else
        readDeck(*ds, path, text);
      EXPECT_FALSE(ds->ErrorReadingInputFile);
      // The host counts the fuels it shows (FURN); the reader does not.
      if (c.program == std::string("FURN")) ds->NumberOfFuels(1);
      for (const Kept& k : c.kept)
        EXPECT_EQ(textOf(*ds, k.record, k.item, k.index), k.text)
            << k.record << "." << k.item << " index " << k.index;
      return ds;
    };
    std::string text;
    for (const std::string& l : c.deck)
      text += l + "\r\n";
    const std::string w1 = tempPath(std::string("w1_") + c.file),
                      w2 = tempPath(std::string("w2_") + c.file);
    auto first = read(c.file, text);
    EXPECT_EQ(first->sb_WriteInputData(w1), 0);
    auto second = read(w1, "");
    // Taken before the second write, because the writer marks values that it finds not given, and
    // the comparison must be with what the read left.
    const auto values = givenValues(*second);
    EXPECT_EQ(second->sb_WriteInputData(w2), 0);
    EXPECT_EQ(fileText(w2), fileText(w1)) << "the second file equals the first";
    // Compared with the values of the second read and not the first, so it shows that reading and
    // writing have settled after one pass.
    auto third = read(w2, "");
    EXPECT_EQ(differences(values, givenValues(*third)), "");
    if (getenv("KELD_DUMP_DECK")) std::printf("%s\n", fileText(w1).c_str());
    platform::setPrompt(std::move(old));
    std::remove(w1.c_str());
    std::remove(w2.c_str());
  }
}

}  // namespace sibling_writer_test
}  // namespace keld::datamodel::testing
