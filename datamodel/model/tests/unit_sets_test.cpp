// Whole record groups converted between unit sets: a fixture case taken from
// SI to British to Metric and back comes back, with its sources, and what is
// not a given real is never touched.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "test_support.h"
#include "case_image.h"
#include "sibling_support.h"
#include "tools/keldbank/bank_compiler.h"

namespace keld::datamodel {
namespace {

// What one value looked like at one moment. The convertible flag picks the rule for the later
// comparison: within a tolerance if set, exact if not.
struct Snapshot {
  std::int16_t integer;
  float real;
  std::string text;
  eItemDataSource source;
  bool convertible;
};

// A case: two streams (one and two pressure levels), two components, three fins.
std::unique_ptr<DBDataSet> fixtureCase() {
  auto ds = testing::fixtureDataSet();
  // Two streams, with index 0 and 1. The counts match the loops below, which fill s + 1 pressure
  // levels for stream s and two components for each stream.
  ds->NumberOfStreams(2);
  ds->NumberOfPressureLevels(0, 1);
  ds->NumberOfPressureLevels(1, 2);
  ds->NumberOfDefinedComponents = 2;
  ds->NumberOfFins = 3;
  ds->KELDNumberOf604Records = 2;
  // The first index of a stream's unit-set entry is the stream index plus one, so stream 0 is
  // booked at (1, 3). Set 1 is SI.
  for (std::int16_t k = 1; k <= 3; ++k)
    ds->UnitsCurrentBlocks(k, 3, 1);
  ItemDataType v;
  std::int16_t type = 0;
  // Keeps the text and the real in step, as both are stored. The three closing flags switch off
  // messages, unit conversion and enumeration mapping, so the number goes in as given.
  auto putReal = [&](int rec, int item, int index, int step, float real,
                     eItemDataSource source = idsUser) {
    v.sStrVal(generalText(real));
    v.fFloatVal(real);
    ds->sb_PutInputValue(static_cast<std::int16_t>(rec), static_cast<std::int16_t>(item),
                         static_cast<std::int16_t>(index), static_cast<std::int16_t>(step), v, type,
                         source, false, false, false);
  };
  putReal(101, 1, 3, 0, 0.019f);
  // A zero that does not come from the user: its source has to survive the round trip like the
  // others.
  putReal(101, 5, 0, 0, 0.0f, idsTANDIN);
  putReal(201, 1, 1, 0, 40.5f);
  putReal(201, 2, 1, 0, 12.25f, idsUserClone);
  putReal(1, 5, 0, 0, 25.0f);
  putReal(601, 1, 1, 0, 2.75f);
  putReal(710, 1, 2, 0, 1500.0f);
  for (int s = 0; s < 2; ++s) {
    for (int p = 1; p <= s + 1; ++p) {
      putReal(301, 1, s, p, 20.0f + 10 * p);
      putReal(301, 2, s, p, 998.2f - s);
      putReal(301, 6, s, p, 101325.0f * p);
      putReal(305, 0, s, p, 0.00089f);
      putReal(306, 1, s, p, 0.6f);
      // Each level takes 30 consecutive items, so level 2 starts at item 30. Items 3, 10, 17 and
      // 24 of a level are the empty mark 1E30; of the others the odd ones are negative, which
      // gives 10, -11, 12, empty, 14 and so on.
      for (int k = 0; k < 30; ++k)
        ds->gfMixtureSprdShtData()->Item(static_cast<std::int16_t>(s),
                                         static_cast<std::int16_t>((p - 1) * 30 + k),
                                         k % 7 == 3 ? 1E30f : (k % 2 ? -1.0f : 1.0f) * (10.0f + k));
    }
    for (int c = 1; c <= 2; ++c) {
      putReal(401, 2, s, c, 18.015f);
      putReal(401, 3, s, c, 647.1f);
      v.sStrVal(c == 1 ? "1" : "0");
      ds->sb_PutInputValue(401, 5, static_cast<std::int16_t>(s), static_cast<std::int16_t>(c), v,
                           type, idsUser, false, false, false);
      // Ten items a component, with the fifth one empty: component 2 fills items 10 to 19 and
      // leaves 14 at 1E30.
      for (int k = 0; k < 10; ++k)
        ds->gfCompSprdShtData()->Item(static_cast<std::int16_t>(s),
                                      static_cast<std::int16_t>((c - 1) * 10 + k),
                                      k == 4 ? 1E30f : 1000.0f * (k + 1));
    }
  }
  // Record 301 item 12 set for stream 1: the negative densities of record 332 are percentages.
  v.iIntVal(1);
  ds->sb_PutInputValue(301, 12, 1, 1, v, type, idsUser, false, false, false);
  return ds;
}

using Key = std::string;

// Flattens the tables into a map of copies, keyed by table name, row and position. The keys depend
// on the shape of the tables and not on their values, so a snapshot taken after a conversion can
// be looked up with the keys of an earlier one.
std::map<Key, Snapshot> snapshot(DBDataSet& ds) {
  std::map<Key, Snapshot> out;
  struct Block {
    const char* name;
    ItemDataTypes* table;
    int rows;
  } blocks[] = {{"options", ds.gxtOptionData().get(), 0},
                {"geometry", ds.gxtGeomData().get(), 70},
                {"process", ds.gxtProcessData().get(), 1},
                {"600", ds.gxt600Data().get(), 1},
                {"700", ds.gxt700Data().get(), 2}};
  for (const Block& b : blocks)
    for (int r = 0; r <= b.rows; ++r)
      for (std::int16_t i = 0; i < b.table->Count(); ++i) {
        auto v = b.table->Item(static_cast<std::int16_t>(r), i);
        // The definition is reached through row 0, the template row, whichever row the value comes
        // from.
        auto d = ds.gxtItems()->Item(b.table->Item(0, i)->iItemIndex());
        std::string t = trimBlanks(v->sStrVal());
        // Only a real with a given text counts: type 2, and a text that is not blank, not "*" and
        // does not begin with a null character. Everything else has to come through a conversion
        // unchanged.
        bool convertible = d->iDataType == 2 && !t.empty() && t != "*" && t[0] != '\0';
        out[std::string(b.name) + "/" + std::to_string(r) + "/" + std::to_string(i)] = {
            v->iIntVal(), v->fFloatVal(), v->sStrVal(), v->Source(), convertible};
      }
  struct Old {
    const char* name;
    DataTypes* data;
    ItemTypes* items;
    int blocks;
  } olds[] = {{"property", ds.gxtPropertyData().get(), ds.gxtPropertyItems().get(), 2},
              {"component", ds.gxtCompData().get(), ds.gxtCompItems().get(), 2}};
  for (const Old& o : olds)
    for (std::int16_t s = 0; s < 2; ++s)
      for (int b = 0; b < o.blocks; ++b)
        for (std::int16_t i = 0; i < o.items->Count(); ++i) {
          // These tables hold a stream's blocks one after the other. With 10 items a block, item 2
          // of block 1 would be at position 12.
          auto v = o.data->Item(s, static_cast<std::int16_t>(b * o.items->Count() + i));
          std::string t = trimBlanks(v->sStrVal());
          bool convertible =
              o.items->Item(i)->iDataType == 2 && !t.empty() && t != "*" && t[0] != '\0';
          out[std::string(o.name) + "/" + std::to_string(s) + "/" + std::to_string(b) + "/" +
              std::to_string(i)] = {v->iIntVal(), v->fFloatVal(), v->sStrVal(), v->Source(),
                                    convertible};
        }
  for (std::int16_t s = 0; s < 2; ++s) {
    // Sixty items are two levels of 30. Sheet cells carry no text or source, so constants stand in
    // for them, and an empty cell is marked as not convertible so that it must come back as
    // exactly 1E30.
    for (std::int16_t k = 0; k < 60; ++k) {
      float f = ds.gfMixtureSprdShtData()->Item(s, k);
      out["mixture/" + std::to_string(s) + "/" + std::to_string(k)] = {0, f, "", idsDefault,
                                                                       f != 1E30f};
    }
    // Twenty items are the two components of ten.
    for (std::int16_t k = 0; k < 20; ++k) {
      float f = ds.gfCompSprdShtData()->Item(s, k);
      out["compsheet/" + std::to_string(s) + "/" + std::to_string(k)] = {0, f, "", idsDefault,
                                                                         f != 1E30f};
    }
  }
  return out;
}

TEST(UnitSets, SIToBritishToMetricAndBackGivesTheCaseBack) {
  auto ds = fixtureCase();
  auto before = snapshot(*ds);
  // Pairs of old and new unit set: 1 is SI, 2 British and 3 Metric. Each step starts from the set
  // in which the one before it ended.
  const int steps[3][2] = {{1, 2}, {2, 3}, {3, 1}};
  int convertedSomewhere = 0;
  for (const auto& step : steps) {
    // One call with the first record of a group converts the whole group.
    for (std::int16_t rec : {1, 101, 201, 301, 401, 701})
      ds->ConvertDataBlocks(rec, static_cast<std::int16_t>(step[0]),
                            static_cast<std::int16_t>(step[1]));
    // ConvertDataBlocks leaves the unit-set table alone, yet the stream properties take their old
    // set from it. The entries therefore have to be updated after the conversion and before the
    // next step, or step two would start from SI again.
    for (std::int16_t k = 1; k <= 3; ++k)
      ds->UnitsCurrentBlocks(k, 3, static_cast<std::int16_t>(step[1]));
    if (step[1] == 2) {
      auto british = snapshot(*ds);
      for (const auto& [key, b] : before)
        if (b.convertible && british.at(key).real != b.real) ++convertedSomewhere;
    }
  }
  // A conversion that did nothing would also give the case back, so the British stage has to
  // differ in more than 40 values.
  EXPECT_GT(convertedSomewhere, 40) << "the British case differs from the SI one";
  auto after = snapshot(*ds);
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [key, b] : before) {
    SCOPED_TRACE(key);
    const Snapshot& a = after.at(key);
    EXPECT_EQ(a.source, b.source);
    if (b.convertible) {
      // Single-precision rounding over three conversions needs some room. The relative bound
      // allows about 0.1 on 101325; the absolute bound of 1E-5 serves values at or near zero,
      // where a relative one leaves almost nothing.
      EXPECT_TRUE(std::fabs(a.real - b.real) <= 1E-6 * std::fabs(b.real) ||
                  std::fabs(a.real - b.real) <= 1E-5)
          << b.real << " came back as " << a.real;
      // The text of a converted value is not compared, since it may be written anew from a real
      // that differs in its last digit.
      EXPECT_EQ(a.integer, b.integer);
    } else {
      EXPECT_EQ(a.real, b.real);
      EXPECT_EQ(a.text, b.text);
      EXPECT_EQ(a.integer, b.integer);
    }
  }
  EXPECT_TRUE(ds->CreateExecutionFile);
  EXPECT_EQ(ds->ConvertDataBlocks(501, 1, 2), 0);
}

TEST(UnitSets, StreamPropertiesTakeTheirOldSetFromTheTable) {
  auto ds = fixtureCase();
  // Reads record 301 item 1 of stream 0 at level 1, which fixtureCase set to 20 + 10 * 1 = 30.
  auto temperature = [&] {
    ItemDataType v;
    std::int16_t type = 0;
    ds->sb_getInputValue(301, 1, 0, 1, v, type);
    return v;
  };
  // Entry (1, 3) belongs to stream 0, the stream that the lambda reads.
  ds->UnitsCurrentBlocks(1, 3, 5);
  ds->ConvertDataBlocks(301, 2, 1);  // the caller's old set 2 is not used: 5 counts as 6
  ItemDataType v = temperature();
  EXPECT_NEAR(v.fFloatVal(), 30.0f - 273.15f, 1E-4f) << "30 K read as °C";
  // The text is rewritten together with the real, while the source stays the user's.
  EXPECT_EQ(trimBlanks(v.sStrVal()), generalText(v.fFloatVal()));
  EXPECT_EQ(v.Source(), idsUser);
  EXPECT_EQ(ds->ThermoUnitsSet, 0) << "conversions never write the unit-set table";
}

}  // namespace

namespace unit_sets_test {

// The QORT fixture databank with a 500 block (records 501 and 502) and a fin
// block (701 and 702) of its own.
std::string qortBankWithBlocks() {
  // Returns the compiled bank as bytes. The extra definitions are spliced into the text of the
  // fixture source, which is then compiled by way of a temporary file.
  std::ifstream in(std::string(KELD_FIXTURE_SOURCES) + "/siblings/qort.bank");
  std::stringstream text;
  text << in.rdbuf();
  std::string source = text.str();
  const std::string block =
      "record form=\"Case\" label=\"Loads\" tab-type=1\n"
      "item record=501 item=1 label=\"Block Key\" type=4 mode=0 default-text=\"LOAD\" offset=5 "
      "size=4\n"
      "item record=501 item=2 label=\"Units\" type=3 mode=1 offset=10 size=1\n"
      "  enum stored=\"S\" display=\"SI\"\n"
      "  enum stored=\"B\" display=\"British\"\n"
      "  enum stored=\"M\" display=\"Metric\"\n"
      "item record=502 item=1 label=\"Nozzle diameter\" type=2 units=10 mode=1 offset=5 size=10\n"
      "record form=\"Case\" label=\"Fins\" tab-type=1\n"
      "item record=701 item=1 label=\"Block Key\" type=4 mode=0 default-text=\"FINS\" offset=5 "
      "size=4\n"
      "item record=701 item=2 label=\"Units\" type=3 mode=1 offset=10 size=1\n"
      "  enum stored=\"S\" display=\"SI\"\n"
      "  enum stored=\"B\" display=\"British\"\n"
      "  enum stored=\"M\" display=\"Metric\"\n"
      "item record=702 item=1 label=\"Fin height\" type=2 units=10 mode=1 offset=5 size=10\n";
  // Adding 1 steps over the line break, so the definitions land at the start of the first value
  // line and stand before the values that refer to them.
  source.insert(source.find("\nvalue ") + 1, block);
  source += "value table=500 record=501 item=1\nvalue table=500 record=501 item=2\n"
            "value table=500 record=502 item=1\n"
            "value table=700 record=701 item=1\nvalue table=700 record=701 item=2\n"
            "value table=700 record=702 item=1\n";
  // The process id keeps test processes that run at the same time from sharing one file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("keld-qort500-" + std::to_string(::getpid()) + ".bank"))
                               .string();
  {
    // The inner block closes the stream, which flushes it, before the compiler reads the file.
    std::ofstream out(path, std::ios::binary);
    out << source;
  }
  std::string bytes = keldbank::writeBank(keldbank::parseBankSources({path}));
  std::filesystem::remove(path);
  return bytes;
}

// The blocks of the other programs change with the case, each from the set
// of its own entry, named on its key line and booked: QORT's 500 block
// (501, entry (0, 5)), the fin blocks fin by fin (701, entries (f, 7)) and
// FURN's heater block (801, entry (0, 8)).
TEST(UnitSets, TheOtherProgramsBlocksChangeFromTheirOwnSets) {
  auto ds = std::make_unique<DBDataSet>();
  ds->ProgramName("QORT");
  ds->loadCompiledDatabank(qortBankWithBlocks(), "QORTdb.dat");
  ds->NeedPPP(false);
  ds->sb_LoadDefaultData();
  ds->NumberOfStreams(1);
  ds->NumberOfFins = 2;
  ItemDataType v;
  std::int16_t type = 0;
  // Captures ds by reference, so after ds is given the FURN data set further down the same lambda
  // writes into that one.
  auto put = [&](std::int16_t record, std::int16_t item, std::int16_t index, const char* text,
                 float real) {
    v.sStrVal(text);
    v.fFloatVal(real);
    v.iIntVal(0);
    ds->sb_PutInputValue(record, item, index, 0, v, type, idsUser, false, false, false);
  };
  // The unit set is recorded twice, as a letter on each block's key line and as a number in the
  // table entry. Both are set to SI here, and both are checked after the change.
  for (std::int16_t record : {1, 101, 201, 501}) put(record, 2, 0, "S", 0);
  for (std::int16_t block : {0, 1, 2, 5}) ds->UnitsCurrentBlocks(0, block, 1);
  put(502, 1, 0, "25.4", 25.4f);
  // The second fin is held in British units already.
  put(701, 2, 0, "S", 0);
  put(702, 1, 0, "25.4", 25.4f);
  ds->UnitsCurrentBlocks(0, 7, 1);
  put(701, 2, 1, "B", 0);
  put(702, 1, 1, "2", 2.0f);
  ds->UnitsCurrentBlocks(1, 7, 2);
  float internal = 0, british = 0;
  std::string text, name;
  // The expected length is worked out with the conversion function itself, from the same 25.4, so
  // no factor is written into the test.
  sb_DoUnitsConversion(0, 1, 10, 25.4f, internal, text, name, *ds);
  sb_DoUnitsConversion(1, 2, 10, internal, british, text, name, *ds);
  // If both numbers were equal, the checks below would pass without any conversion.
  ASSERT_NE(british, 25.4f) << "a length differs in British units";
  ds->ChangeUnitSet(2);
  ds->sb_getInputValue(502, 1, 0, 0, v, type);
  EXPECT_FLOAT_EQ(v.fFloatVal(), british);
  ds->sb_getInputValue(501, 2, 0, 0, v, type);
  EXPECT_EQ(trimBlanks(v.sStrVal()), "B");
  // The integer is the zero-based place of "B" in the list S, B, M, one less than the unit set
  // number 2 in the table.
  EXPECT_EQ(v.iIntVal(), 1);
  EXPECT_EQ(ds->UnitsCurrentBlocks(0, 5), 2);
  ds->sb_getInputValue(702, 1, 0, 0, v, type);
  EXPECT_FLOAT_EQ(v.fFloatVal(), british);
  // Fin 1 was booked as British, so nothing is due for it. Taking fin 0's old set for all fins
  // would have changed this 2.0.
  ds->sb_getInputValue(702, 1, 1, 0, v, type);
  EXPECT_EQ(v.fFloatVal(), 2.0f) << "already in British units";
  const std::vector<std::string> names = testing::unitSetNameFindings(*ds, 2);
  EXPECT_TRUE(names.empty()) << names.size() << ": " << (names.empty() ? "" : names[0]);

  auto furn = testing::siblingDataSet("FURN");
  ds = std::move(furn);
  put(801, 2, 0, "S", 0);
  // All 50 entries of the heater block start in SI. The first and the last are checked below, so
  // booking entry 0 alone would not be enough.
  for (std::int16_t k = 0; k <= 49; ++k) ds->UnitsCurrentBlocks(k, 8, 1);
  ds->ChangeUnitSet(3);
  ds->sb_getInputValue(801, 2, 0, 0, v, type);
  EXPECT_EQ(trimBlanks(v.sStrVal()), "M");
  EXPECT_EQ(ds->UnitsCurrentBlocks(0, 8), 3);
  EXPECT_EQ(ds->UnitsCurrentBlocks(49, 8), 3);
}

}  // namespace unit_sets_test
}  // namespace keld::datamodel
