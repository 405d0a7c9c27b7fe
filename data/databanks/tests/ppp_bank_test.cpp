// The physical-property databank PPPDB.DAT: it compiles from its source, loads
// with no box and reads back equal to the source; the positions that the
// reader, the writer, the checks and the forms name hold the items they mean;
// the deck fields and property tables sit where the engine reads the lines.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/reader_seams.h"
#include "datamodel/model/record_lookup.h"
#include "engine/propdata/nel40_bank.h"
#include "bank_data_sets.h"
#include "datamodel/model/tests/property_bank_readback.h"
#include "keld_test_paths.h"
#include "platform/atomic_file.h"
#include "platform/ui.h"
#include "tools/keldbank/bank_compiler.h"

namespace keld::datamodel {
namespace {

namespace kb = keld::keldbank;

const std::string kPPPDatabank = propertyDatabankPath();
const std::string kPPPSource = std::string(KELD_DATABANK_SOURCES) + "/ppp.bank";

std::unique_ptr<DBDataSet> pppDataSet() { return loadedDataSet(Banks::Property); }

struct Family {
  RecordTypes* records;
  ItemTypes* items;
  EnumTypes* enums;
};

Family streams(DBDataSet& ds) {
  return {ds.gxtPropertyRecords().get(), ds.gxtPropertyItems().get(), ds.gxtPropertyEnums().get()};
}
Family components(DBDataSet& ds) {
  return {ds.gxtCompRecords().get(), ds.gxtCompItems().get(), ds.gxtCompEnums().get()};
}

// The definition that (record, position) names: the record type found for the
// record number, then its item at the position.
std::shared_ptr<ItemType> addressed(DBDataSet& ds, Family f, std::int16_t record,
                                    std::int16_t position) {
  std::int16_t r = fn_iFindCombinedRecordInList(
      *f.records, *f.items, static_cast<std::int16_t>(f.records->Count()), record, ds);
  if (r < 0) return nullptr;
  auto type = f.records->Item(r);
  if (position >= type->iItemCount) return nullptr;
  return f.items->Item(static_cast<std::int16_t>(type->iItemIndex + position));
}

std::vector<std::string> storedValues(Family f, const ItemType& d) {
  std::vector<std::string> out;
  for (std::int16_t j = 0; j < d.iEnumCount; ++j)
    out.push_back(
        trimBlanks(f.enums->Item(static_cast<std::int16_t>(d.iEnumIndex + j))->sStoredVal));
  return out;
}

TEST(PPPBank, CompilesFromItsSourceLoadsWithNoBoxAndReadsBackEqual) {
  kb::Bank bank = kb::parseBankSources({kPPPSource});
  auto file = platform::readWholeFile(kPPPDatabank, 1 << 30);
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, kb::writeBank(bank)) << "the built databank is the source's";
  auto ds = pppDataSet();
  testing::expectPropertyGroupsAsSource(*ds, bank);
}

// Every position that the reader, the writer, the whole-input check, the
// consistency check and the property forms name, with what they expect there.
TEST(PPPBank, ThePositionsNamedByTheReaderWriterAndChecksHoldTheirItems) {
  auto ds = pppDataSet();
  struct Case {
    bool component;
    std::int16_t record, position;
    const char* label;
    std::int16_t type, card, offset;
  } cases[] = {
      // stream record: any of its cards 301 to 306 selects it
      {false, 302, 1, "Stream Number", 1, 302, 5},
      {false, 301, 2, "Stream Data Form", 1, -1, 0},
      {false, 301, 3, "Data Source", 3, 302, 35},
      {false, 302, 3, "Data Source", 3, 302, 35},
      {false, 301, 4, "User Databank Code", 3, 302, 45},
      {false, 301, 5, "Number of Components", 1, 302, 15},
      {false, 302, 5, "Number of Components", 1, 302, 15},
      {false, 301, 6, "Phase", 3, 302, 25},
      {false, 302, 6, "Phase", 3, 302, 25},
      {false, 304, 6, "Phase", 3, 302, 25},
      {false, 301, 9, "Units", 3, 301, 10},
      {false, 301, 11, "Stream Name", 4, 301, 12},
      {false, 301, 12, "Stream Molecular Weight", 2, 303, 25},
      {false, 303, 13, "Pressure Dependence", 1, 304, 15},
      {false, 303, 14, "Reference Pressure", 2, 303, 5},
      {false, 301, 15, "Flowrate for Heat Load Data", 2, 303, 15},
      {false, 304, 18, "T-h-x Override", 3, 304, 5},
      // the advanced options of a data set: methods, temperature range,
      // non-Newtonian and diffusion data
      {false, 303, 7, "VLE Method", 1, 303, 55},
      {false, 304, 8, "Mixing Rules", 3, 304, 25},
      {false, 303, 10, "Lower Temperature Limit", 2, 303, 35},
      {false, 303, 16, "Upper Temperature Limit", 2, 303, 45},
      {false, 305, 21, "Reference Shear Rate", 2, 305, 5},
      {false, 305, 22, "Power-law Exponent at Lower End", 2, 305, 15},
      {false, 305, 23, "Power-law Exponent at Upper End", 2, 305, 25},
      {false, 306, 24, "Vapour Diffusion Coefficient", 2, 306, 5},
      {false, 306, 26, "Temperature for Diffusion Coefficient", 2, 306, 15},
      {false, 301, 19, "Output to User Databank", 0, -1, 0},
      {false, 302, 20, "Output Code", 1, 302, 55},
      {false, 304, 25, "Stream Type", 3, 304, 35},
      {false, 304, 27, "Number of Phase Components", 1, 304, 55},
      // component record: cards 401 to 404
      {true, 402, 1, "Stream Number", 1, 402, 5},
      {true, 402, 2, "Component Number in Stream", 1, 402, 15},
      {true, 402, 3, "Component Name", 4, 401, 12},
      {true, 401, 4, "Phase", 3, 402, 25},
      {true, 402, 4, "Phase", 3, 402, 25},
      {true, 401, 5, "Data Source", 3, 402, 35},
      {true, 402, 5, "Data Source", 3, 402, 35},
      {true, 402, 6, "User Databank Code", 3, 402, 45},
      {true, 402, 7, "Databank Component", 3, -1, 0},
      {true, 401, 8, "Units", 3, 401, 10},
      {true, 401, 18, "Output to User Databank", 0, -1, 0},
      // the amount of a 402 line and the constants of line 403, which the
      // component forms find by these labels
      {true, 402, 9, "Amount in Stream", 2, 402, 55},
      {true, 403, 10, "Molecular Weight", 2, 403, 5},
      {true, 403, 11, "Critical Temperature", 2, 403, 15},
      {true, 403, 12, "Critical Pressure", 2, 403, 25},
      {true, 403, 13, "Critical Density", 2, 403, 35},
      {true, 403, 14, "Acentric Factor", 2, 403, 45},
      {true, 403, 15, "Diffusion Parameter", 2, 403, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.record) + ", " + std::to_string(c.position));
    auto d = addressed(*ds, c.component ? components(*ds) : streams(*ds), c.record, c.position);
    ASSERT_TRUE(d);
    EXPECT_EQ(trimBlanks(d->sLabel), c.label);
    EXPECT_EQ(d->iDataType, c.type);
    EXPECT_EQ(d->iInpRecNum, c.card);
    EXPECT_EQ(d->iInpOffset, c.offset);
  }
  // The reader rewrites columns 55 to 64 before it reads position 20 of the
  // stream item table: the field there is the item's.
  auto twenty = ds->gxtPropertyItems()->Item(20);
  EXPECT_EQ(twenty->iInpOffset + twenty->iInpSize - 1, 64);
  // The writers build the card list of a combined type from the first items of
  // the item table, and the reader names positions of the item table: each
  // header record type comes first and starts at item 0.
  for (Family f : {streams(*ds), components(*ds)}) {
    EXPECT_EQ(f.records->Count(), 1);
    EXPECT_EQ(f.records->Item(0)->iItemIndex, 0);
  }
}

TEST(PPPBank, EnumerationsStoreTheTextsTheEngineReadsAsTheCode) {
  auto ds = pppDataSet();
  auto numbers = [](int from, int to) {
    std::vector<std::string> v;
    for (int k = from; k <= to; ++k)
      v.push_back(std::to_string(k));
    return v;
  };
  // The first entry "*" is read by the engine as not given.
  auto notGivenThen = [&](int to) {
    std::vector<std::string> v = numbers(1, to);
    v.insert(v.begin(), "*");
    return v;
  };
  struct Case {
    bool component;
    std::int16_t record, position;
    std::vector<std::string> stored;
  } cases[] = {
      // the desktop program's list order, each the engine's source code
      {false, 301, 3, {"1", "3.0", "2", "3", "8", "9", "4", "7"}},
      {false, 301, 6, numbers(0, 2)},  // the engine's phase codes
      {false, 301, 8, numbers(0, 3)},
      {false, 301, 9, {"S", "B", "M"}},
      {false, 301, 17, notGivenThen(2)},
      {false, 301, 18, numbers(1, 5)},  // the first entry is "as calculated"
      {false, 301, 25, numbers(0, 8)},
      {true, 401, 4, numbers(0, 2)},
      {true, 401, 5, {"1", "3", "2", "7", "4", "5", "6"}},
      {true, 401, 6, numbers(0, 40)},  // the get reads entries up to 40
      {true, 401, 7, numbers(0, 40)},
      {true, 401, 8, {"S", "B", "M"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.record) + ", " + std::to_string(c.position));
    Family f = c.component ? components(*ds) : streams(*ds);
    auto d = addressed(*ds, f, c.record, c.position);
    ASSERT_TRUE(d);
    EXPECT_EQ(storedValues(f, *d), c.stored);
  }
  // The names of the forty-component databank, at their component numbers.
  Family f = components(*ds);
  auto list = addressed(*ds, f, 402, 7);
  ASSERT_TRUE(list);
  for (std::size_t n = 1; n <= engine::kNelBank.size(); ++n)
    EXPECT_EQ(
        trimBlanks(f.enums->Item(static_cast<std::int16_t>(list->iEnumIndex + n))->sDisplayVal),
        std::string(engine::kNelBank[n - 1].name))
        << n;
  // Exactly the two units items, labelled "Units".
  int units = 0;
  for (Family g : {streams(*ds), components(*ds)})
    for (std::int32_t k = 0; k < g.items->Count(); ++k)
      units += trimBlanks(g.items->Item(static_cast<std::int16_t>(k))->sLabel) == "Units";
  EXPECT_EQ(units, 2);
}

// The forty-component list the program's compound search shows: each line
// names the bank's entry of its number, the formula and CAS number of the
// reference constants (air, a mixture, without a formula) and the constants
// the engine's records hold, digit for digit.
TEST(PPPBank, TheFortyComponentListAgreesWithTheBankTheEngineAndTheReferences) {
  auto fields = [](const std::string& line, char sep) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (char c : line) {
      if (c == '"') quoted = !quoted;
      else if (c == sep && !quoted) out.emplace_back();
      else out.back() += c;
    }
    return out;
  };
  std::ifstream list(std::string(KELD_DATABANK_SOURCES) + "/forty_components.txt");
  std::ifstream references(std::string(KELD_SOURCE_DIR) + "/data/reference/components/constants.csv");
  ASSERT_TRUE(list && references);
  std::vector<std::vector<std::string>> rows, refs;
  for (std::string line; std::getline(list, line);)
    if (!line.empty() && line[0] != '#') rows.push_back(fields(line, '|'));
  std::string header;
  std::getline(references, header);
  for (std::string line; std::getline(references, line);)
    if (!line.empty()) refs.push_back(fields(line, ','));
  ASSERT_EQ(rows.size(), engine::kNelBank.size());
  ASSERT_EQ(refs.size(), engine::kNelBank.size());
  auto ds = pppDataSet();
  Family f = components(*ds);
  auto bankList = addressed(*ds, f, 402, 7);
  ASSERT_TRUE(bankList);
  for (std::size_t n = 1; n <= rows.size(); ++n) {
    SCOPED_TRACE(n);
    const std::vector<std::string>& r = rows[n - 1];
    const std::vector<std::string>& ref = refs[n - 1];
    const engine::NelRecord& nel = engine::kNelBank[n - 1];
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[0], std::to_string(n));
    EXPECT_EQ(r[1], trimBlanks(f.enums->Item(static_cast<std::int16_t>(bankList->iEnumIndex + n))->sDisplayVal));
    EXPECT_EQ(r[1], std::string(nel.name));
    EXPECT_EQ(r[1], ref[1]);
    EXPECT_EQ(r[2], r[1] == "AIR" ? std::string() : ref[2]);
    EXPECT_EQ(r[3], ref[3]);
    EXPECT_EQ(std::stof(r[4]), nel.M);
    EXPECT_EQ(std::stof(r[5]), nel.TC);
    EXPECT_EQ(std::stof(r[6]), nel.PC);
    EXPECT_EQ(std::stof(r[7]), nel.RHOC);
    EXPECT_EQ(std::stof(r[8]), nel.OMEGA);
  }
}

// Header cards: every field within columns 5 to 64 and no two fields of one
// card overlapping; the property tables: one line number per record type, its
// values in the six ten-column fields from column 5.
TEST(PPPBank, DeckFieldsLieWhereTheEngineReadsTheLines) {
  auto ds = pppDataSet();
  for (Family f : {streams(*ds), components(*ds)}) {
    std::map<int, std::vector<std::pair<int, int>>> cards;
    for (std::int32_t k = 0; k < f.items->Count(); ++k) {
      auto d = f.items->Item(static_cast<std::int16_t>(k));
      SCOPED_TRACE(trimBlanks(d->sLabel));
      if (d->iInpRecNum == -1) continue;
      EXPECT_GE(d->iInpOffset, 5);
      EXPECT_LE(d->iInpOffset + d->iInpSize - 1, 64);
      EXPECT_GT(d->iInpSize, 0);
      for (auto [from, to] : cards[d->iInpRecNum])
        EXPECT_TRUE(d->iInpOffset > to || d->iInpOffset + d->iInpSize - 1 < from)
            << "overlaps columns " << from << " to " << to << " of " << d->iInpRecNum;
      cards[d->iInpRecNum].push_back({d->iInpOffset, d->iInpOffset + d->iInpSize - 1});
    }
  }
  auto range = [](int from, int to) {
    std::set<int> s;
    for (int r = from; r <= to; ++r)
      s.insert(r);
    return s;
  };
  std::set<int> streamTables = range(310, 316);
  for (std::set<int> more : {range(320, 328), range(330, 335), range(341, 347)})
    streamTables.insert(more.begin(), more.end());
  std::set<int> componentTables = {405, 441};
  for (std::set<int> more : {range(410, 416), range(420, 423), range(430, 435)})
    componentTables.insert(more.begin(), more.end());
  struct Table {
    const char* what;
    RecordTypes* records;
    ItemTypes* items;
    int points;
    std::set<int> lines;
  } tables[] = {
      {"component tables", ds->gxtCompSprdShtRecords().get(), ds->gxtCompSprdShtItems().get(), 12,
       componentTables},
      {"stream tables", ds->gxtMixtureSprdShtRecords().get(), ds->gxtMixtureSprdShtItems().get(),
       24, streamTables},
      {"phase compositions", ds->gxtPhaseCompositionRecords().get(),
       ds->gxtPhaseCompositionItems().get(), 24, range(351, 390)},
  };
  // The component property table finds its rows by record number; the
  // entries stand in this order.
  {
    const std::vector<int> order = {405, 410, 411, 412, 413, 414, 415, 416, 420,
                                    421, 422, 423, 430, 431, 432, 433, 434, 435, 441};
    RecordTypes& records = *ds->gxtCompSprdShtRecords();
    ASSERT_EQ(records.Count(), static_cast<std::int32_t>(order.size()));
    for (std::size_t e = 0; e < order.size(); ++e) {
      EXPECT_EQ(records.Item(static_cast<std::int16_t>(e))->iRecNum, order[e]) << "entry " << e;
    }
  }
  for (const Table& t : tables) {
    SCOPED_TRACE(t.what);
    std::set<int> lines;
    for (std::int32_t k = 0; k < t.records->Count(); ++k) {
      auto r = t.records->Item(static_cast<std::int16_t>(k));
      SCOPED_TRACE(r->iRecNum);
      lines.insert(r->iRecNum);
      EXPECT_EQ(r->iRecEnd, r->iRecNum);
      EXPECT_EQ(r->iItemCount, t.points);
      for (int p = 0; p < t.points; ++p) {
        auto d = t.items->Item(static_cast<std::int16_t>(r->iItemIndex + p));
        EXPECT_EQ(d->iInpRecNum, r->iRecNum);
        EXPECT_EQ(d->iInpOffset, 5 + 10 * (p % 6)) << "point " << p;
        EXPECT_EQ(d->iInpSize, 10);
      }
    }
    EXPECT_EQ(lines, t.lines);
  }
  // The vapour fractions of phase component j follow the liquid ones at 20
  // times the points of a record type, where the writer puts them.
  RecordTypes& compositions = *ds->gxtPhaseCompositionRecords();
  for (std::int16_t j = 0; j < 20; ++j)
    EXPECT_EQ(compositions.Item(static_cast<std::int16_t>(20 + j))->iItemIndex,
              compositions.Item(j)->iItemIndex + 20 * compositions.Item(0)->iItemCount);
  // Phase components: one 350 line of three values; the reader steps a line
  // by the number of record types, the writer by the first record type's
  // items, and a pressure level's block holds the cells of all twenty.
  RecordTypes& phase = *ds->gxtPhaseComponentRecords();
  ItemTypes& phaseItems = *ds->gxtPhaseComponentItems();
  EXPECT_EQ(phase.Item(0)->iRecNum, 350);
  EXPECT_EQ(phase.Item(0)->iItemCount, 3);
  EXPECT_EQ(phase.Count(), phase.Item(0)->iItemCount);
  EXPECT_GE(phaseItems.Count(), 20 * phase.Item(0)->iItemCount);
  for (std::int16_t i = 0; i < 3; ++i)
    EXPECT_EQ(phaseItems.Item(i)->iInpOffset, 5 + 10 * i);
}

// The record check and the enumeration lookup on the physical-property schema.
TEST(PPPBank, RecordCheckAndLookupOnTheSchema) {
  auto ds = pppDataSet();
  RecordTypes& tables = *ds->gxtMixtureSprdShtRecords();
  const auto count = [](RecordTypes& r) { return static_cast<std::int16_t>(r.Count()); };
  {
    ScriptedBoxes boxes({2, 1});
    EXPECT_EQ(ds->FindRecord(tables, count(tables), 349), -1);
    EXPECT_EQ(ds->LastMessageAnswer(), 2) << "Cancel";
    // No property record is restricted to a calculation mode; restrict one to
    // mode 2 for the case of a line the schema holds for another mode only.
    auto restricted = tables.Item(static_cast<std::int16_t>(count(tables) - 1));
    ASSERT_EQ(restricted->iRecNum, 347);
    restricted->iCalcMode = 2;
    EXPECT_EQ(ds->FindRecord(tables, count(tables), 347), -1);
    EXPECT_EQ(ds->LastMessageAnswer(), 1);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].first, "Informative Message 2");
    EXPECT_EQ(boxes.shown[0].second, "LD Input Line 349 is illegal.\r\nThe line is removed.\r\n");
    EXPECT_EQ(boxes.shown[1].first, "Informative Message 1");
    EXPECT_EQ(boxes.shown[1].second,
              "LD Input Line 347 not required for this mode.\r\nThe line is removed.\r\n");
  }
  {
    ScriptedBoxes none;
    RecordTypes& records = *ds->gxtPropertyRecords();
    for (std::int16_t card = 301; card <= 306; ++card)
      EXPECT_EQ(ds->fn_iFindCombinedRecord(records, *ds->gxtPropertyItems(), count(records), card),
                0)
          << card << " is found through an item of the combined record";
  }
  struct Case {
    std::int16_t record, item;
    const char* text;
    std::int16_t result;
  } cases[] = {
      {302, 6, "Vapour", 1},     {302, 6, "vapour", 0},   {301, 25, "Flue gas", 8},
      {304, 25, " Aqueous ", 4}, {402, 7, "METHANE", 15}, {402, 7, "methane", 15},
      {401, 7, " Water ", 1},    {402, 7, "STEAM", 0},    {401, 8, "british", 1},
      {350, 1, "1", 0},          {950, 1, "1", 0},
  };
  ScriptedBoxes none;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.record) + ", " + std::to_string(c.item) + ": " + c.text);
    std::int16_t item = c.item;
    EXPECT_EQ(ds->GetEnumerationValue(c.record, item, c.text), c.result);
  }
}

}  // namespace
}  // namespace keld::datamodel
