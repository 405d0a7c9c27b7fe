/*
 * Checks the exchange between the thermo streams and the records and property sheet of a case, in
 * both directions. Each fixture test works on its own attached copy of the example case, so it may
 * overwrite records freely. The usual path is to fill a stream from the records by a count, change
 * its source or levels, store it, and then read the records or load the points back. Streams hold
 * K and Pa while records hold the case's units, so most expected numbers include a conversion. The
 * last tests cover temperature ranges and pressure levels worked out from the process data for
 * streams that have none.
 */
#include "browser/logic/thermo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "browser/logic/tests/browser_fixture.h"
#include "datamodel/model/data_set.h"
#include "datamodel/model/item_data.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/stream_sheet.h"

namespace keld::browser::testing {
namespace thermo_exchange_test {

using datamodel::ItemDataType;
using datamodel::ThermoLevel;
using datamodel::ThermoPoint;
using thermo::ThermoStream;
using thermo::ThermoStreams;

class ThermoExchange : public BrowserFixture {
 protected:
  // The base class has to be set up first, since it provides the core that the case is attached
  // to. If the attach goes wrong, the ASSERT leaves here with ds still null, and gtest then skips
  // the test body.
  void SetUp() override {
    BrowserFixture::SetUp();
    ASSERT_TRUE(attach(copyCase(KELD_EXAMPLE_CASE)));
    ds = &core.fn_GetDataSet();
    // A set number of 0 or less means that the case names none, and set 1 is used.
    units.UnitsSet(ds->ThermoUnitsSet > 0 ? ds->ThermoUnitsSet : 1);
  }
  // Gives the item's integer, real and text together; the caller picks the one it needs. For the
  // level records the step is the level number, counted from 1, while the index is the stream
  // counted from 0.
  ItemDataType read(std::int16_t record, std::int16_t item, std::int16_t index = 0,
                    std::int16_t step = 1) {
    ItemDataType v;
    std::int16_t type = 0;
    ds->sb_getInputValue(record, item, index, step, v, type);
    return v;
  }
  // Stores a value as the user's, without messages, conversion or mapping.
  void store(std::int16_t record, std::int16_t item, std::int16_t integer, float real,
             const std::string& text, std::int16_t index, std::int16_t step) {
    // All three forms are filled in, so the value is complete whichever of them the item's type
    // uses.
    ItemDataType v;
    v.iIntVal(integer);
    v.fFloatVal(real);
    v.sStrVal(text);
    std::int16_t type = 0;
    ds->sb_PutInputValue(record, item, index, step, v, type, datamodel::idsUser, false, false,
                         false);
  }
  void put(std::int16_t record, std::int16_t item, std::int16_t integer, const std::string& text,
           std::int16_t index = 0, std::int16_t step = 1) {
    store(record, item, integer, 0.0f, text, index, step);
  }
  // The default step is 0 here but 1 in put and read. A value for a level record therefore needs
  // its step given.
  void putReal(std::int16_t record, std::int16_t item, float value, const std::string& text,
               std::int16_t index = 0, std::int16_t step = 0) {
    store(record, item, 0, value, text, index, step);
  }
  // The case's first stream, on the source of a code, without levels.
  ThermoStreams caseStream(std::int32_t code) {
    ThermoStreams streams;
    std::int16_t count = 1;
    thermo::sb_SyncThermoStreamCount(*ds, units, streams, count);
    streams.Item(1)->DataSource(ThermoStream::DataSourceName(code));
    // The levels go only after the count call has filled the stream, so the other data from the
    // records stays and a test adds just the levels it wants.
    streams.Item(1)->Levels(datamodel::ThermoLevels{});
    return streams;
  }
  // The example's first stream with neither range nor levels.
  ThermoStreams bareStream() {
    ThermoStreams streams;
    ThermoStream& s = *streams.Add();
    // A range with both ends at 0 counts as not set, and only such a range is filled in by
    // sb_SetStreamTemperatureRanges.
    s.LowTemperature(0.0), s.HighTemperature(0.0);
    return streams;
  }
  // Every cell of the sheet of one stream index.
  std::vector<float> sheetOf(std::int16_t index) {
    std::vector<float> cells;
    datamodel::SingleTypes& sheet = *ds->gfMixtureSprdShtData();
    // The loop has no upper bound of its own: the sheet throws at the first index past its end,
    // and that stops it. Comparing two of these lists needs cells without NaN, because a NaN is
    // not equal to itself.
    for (std::int16_t i = 0;; ++i) {
      try {
        cells.push_back(sheet.Item(index, i));
      } catch (const std::exception&) {
        break;
      }
    }
    return cells;
  }
  // A stream of the given source with levels of points: each point
  // (temperature in K, liquid density, enthalpy, quality, vapour density),
  // a value below 0 left out.
  struct PointSpec {
    // The fields are filled by position in the brace lists of the tests, so their order must stay
    // as it is.
    double t, liquidDensity, enthalpy, quality, vapourDensity;
  };
  // An empty pressure makes a level without one. The points are marked active and with their
  // temperature given, as typed points would be.
  static void addLevel(ThermoStream& s, std::optional<double> pressure,
                       const std::vector<PointSpec>& points) {
    ThermoLevel& level = *s.Levels().Add();
    level.Pressure(pressure);
    for (const PointSpec& spec : points) {
      ThermoPoint& p = *level.Points().Add();
      p.Temperature(spec.t);
      p.TemperatureGiven(true);
      p.Active(true);
      // 0 is a real value, as for the quality of a liquid at its boiling point, so only a negative
      // number means left out. Value 1 is the liquid density, 7 the enthalpy, 8 the quality and 14
      // the vapour density.
      if (spec.liquidDensity >= 0) p.Value(1, spec.liquidDensity);
      if (spec.enthalpy >= 0) p.Value(7, spec.enthalpy);
      if (spec.quality >= 0) p.Value(8, spec.quality);
      if (spec.vapourDensity >= 0) p.Value(14, spec.vapourDensity);
    }
  }

  // Points into the core's data set and is not owned here; null until SetUp has attached the case.
  datamodel::DBDataSet* ds = nullptr;
  thermo::ThermoUnitSystem units;
};

// Takes one collection through the counts 0, 1, 1 again, 3 and back to 0. Only streams that are
// new get their data from the records; those already there are kept.
TEST_F(ThermoExchange, CountAdjustmentFillsNewStreamsFromTheRecordsAndLeavesTheSameCountAlone) {
  ThermoStreams streams;
  std::int16_t count = 1;
  thermo::sb_SyncThermoStreamCount(*ds, units, streams, count);
  ASSERT_EQ(count, 1);
  ThermoStream& s = *streams.Item(1);
  EXPECT_EQ(s.Name(), "LEAN GLYCOL");
  ASSERT_EQ(s.Levels().Count(), 1);
  ASSERT_TRUE(s.Levels().Item(1)->Pressure());
  EXPECT_NEAR(*s.Levels().Item(1)->Pressure(), 5.0e5, 1.0) << "5 bar";

  // The new name serves as a marker: reading the records again would bring back "LEAN GLYCOL".
  s.Name("renamed");
  thermo::sb_SyncThermoStreamCount(*ds, units, streams, count);
  EXPECT_EQ(streams.Item(1)->Name(), "renamed") << "the same count changes nothing";

  // Blank names: KELD numbers its streams, QORT names the hot and cold one.
  count = 3;
  thermo::sb_SyncThermoStreamCount(*ds, units, streams, count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(streams.Item(3)->Name(), "Stream 3");
  // The program name decides how streams without a name are called, so the same count gives other
  // names from here on.
  ds->ProgramName("QORT");
  ThermoStreams qort;
  // Empties the name item of the first stream, so that its name comes from the naming rule and not
  // from the record.
  put(301, 11, 0, "", 0);
  std::int16_t three = 3;
  thermo::sb_SyncThermoStreamCount(*ds, units, qort, three);
  EXPECT_EQ(qort.Item(1)->Name(), "(Hot) Stream 1");
  EXPECT_EQ(qort.Item(2)->Name(), "(Cold) Stream 2");
  // Only the first two streams have a name under this rule; the third stays blank.
  EXPECT_EQ(qort.Item(3)->Name(), "");
  // The name is set back so that the count checks below run for KELD again.
  ds->ProgramName("KELD");

  // A count outside 0 to 16 fails and changes nothing.
  for (std::int16_t bad : {std::int16_t{17}, std::int16_t{-1}}) {
    std::int16_t c = bad;
    EXPECT_THROW(thermo::sb_SyncThermoStreamCount(*ds, units, streams, c), BrowserError) << bad;
    // The count is checked before the collection is touched, so the three streams are still there
    // after the throw.
    EXPECT_EQ(streams.Count(), 3);
  }
  // 0 lies inside the allowed range and empties the collection.
  std::int16_t none = 0;
  thermo::sb_SyncThermoStreamCount(*ds, units, streams, none);
  EXPECT_EQ(streams.Count(), 0);
}

TEST_F(ThermoExchange, StreamUnitsComeFromTheUnitsTextAndUnknownSetsAreSI) {
  struct Case {
    const char* text;
    // fromItem is the set number read from the text, units the set that number leads to. "SB"
    // gives 2, so B wins over S; "2.6" is rounded to 3; "1e9" is held at 32767, the largest 16-bit
    // integer. Numbers 2, 3 and 6 lead to sets 2, 3 and 3, and the others in the table to 1.
    std::int16_t fromItem, units;
  } cases[] = {{"B", 2, 2},  {"M", 3, 3}, {"S", 1, 1}, {"4", 4, 1},   {"6", 6, 3}, {"X", 0, 1},
               {"0", 0, 1},  {"7", 7, 1}, {"", 0, 1},  {"99", 99, 1}, {"-4", -4, 1},
               {"SB", 2, 2}, {"2.6", 3, 3}, {"1e9", 32767, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(thermo::fn_iStreamUnitsFromText(c.text), c.fromItem) << c.text;
    EXPECT_EQ(thermo::fn_iStreamUnitsSet(c.fromItem), c.units) << c.text;
  }
  // The library reads a units letter it does not know as SI: only the three
  // letters reach the data set from a deck.
  EXPECT_EQ(thermo::fn_iStreamUnitsFromItem(0, *ds), 1);
  EXPECT_EQ(thermo::fn_StreamUnits(0, *ds).giStreamUnits, 1);
  datamodel::DBDataSet& d = *ds;
  // The integer equal to the thermo set - 1 converts with the system's own
  // set, whatever the letter.
  d.ThermoUnitsSet = read(301, 9).iIntVal() + 1;
  const thermo::StreamUnits own = thermo::fn_StreamUnits(0, d);
  EXPECT_TRUE(own.gbStreamInThermoUnits);
  EXPECT_EQ(own.conversionSet(), -1);
}

TEST_F(ThermoExchange, APackageStreamIsSourceFourToSixOrThreeWithItsSubSource) {
  struct Case {
    std::int16_t item3, item4;
    bool package;
  } cases[] = {{4, 0, true}, {5, 0, true}, {6, 0, true}, {3, 1, true},
               {3, 2, true}, {3, 0, false}, {1, 1, false}, {9, 2, false}};
  for (const Case& c : cases) {
    put(302, 3, c.item3, std::to_string(c.item3));
    put(302, 4, c.item4, std::to_string(c.item4));
    // The function counts streams from 1, the records from index 0, so stream 1 here is the one
    // put wrote to.
    EXPECT_EQ(thermo::fn_bThermoPackageStream(1, *ds), c.package) << c.item3 << " " << c.item4;
  }
}

TEST_F(ThermoExchange, AStreamNotSetHereOrFromTheRecordsIsNotStored) {
  ThermoStreams streams;
  std::int16_t count = 1;
  thermo::sb_SyncThermoStreamCount(*ds, units, streams, count);
  // The sheet and two record values are kept from before the changes, so that anything written by
  // the store shows up as a difference.
  const std::vector<float> sheet = sheetOf(0);
  const std::string source = read(302, 3).sStrVal(), pressure = read(303, 14).sStrVal();
  // Code -1 is a stream not set here and code 1 one that comes from the records; for both, the
  // store has to leave the case as it is.
  for (std::int32_t code : {-1, 1}) {
    ThermoStream& s = *streams.Item(1);
    s.DataSource(ThermoStream::DataSourceName(code));
    // The changed pressure and the added level give the store something to write. Without them an
    // unchanged case would prove nothing.
    s.Levels().Item(1)->Pressure(9.0e5);
    addLevel(s, 1.0e5, {{300, 1000, -1, -1, -1}});
    thermo::sb_StoreThermoStreams(*ds, units, streams);
    EXPECT_EQ(sheetOf(0), sheet) << code;
    EXPECT_EQ(read(302, 3).sStrVal(), source);
    EXPECT_EQ(read(303, 14).sStrVal(), pressure);
    // Takes the added level away again, so the second code also starts with one level.
    s.Levels().Remove(2);
  }
}

TEST_F(ThermoExchange, ADirectStreamStoresItsRecordsAndPointsAndLoadsThemBack) {
  ThermoStreams streams = caseStream(9);
  ThermoStream& s = *streams.Item(1);
  // Level 1 liquid only, level 2 two-phase with a vapour-only point, level
  // 3 with no pressure and vapour only.
  addLevel(s, 5.0e5, {{300.0, 1100.0, 1.0e4, 0.0, -1}, {320.0, 1080.0, 5.0e4, 0.0, -1}});
  // One level with three kinds of point: liquid alone, both phases at quality 0.5, and vapour
  // alone. Only the first two carry an enthalpy and a quality.
  addLevel(s, 2.0e5,
           {{300.0, 1100.0, 1.0e4, 0.0, -1}, {330.0, 1050.0, 9.0e4, 0.5, 2.5}, {340.0, -1, -1, -1, 2.0}});
  addLevel(s, std::nullopt, {{350.0, -1, -1, -1, 1.5}});
  // Sets the mark by hand, for the check further down that a loaded stream comes without it.
  s.Changed(true);
  thermo::sb_StoreThermoStreams(*ds, units, streams);

  EXPECT_EQ(ds->NumberOfPressureLevels(0), 3);
  EXPECT_EQ(read(302, 3).iIntVal(), 5) << "direct input";
  EXPECT_EQ(datamodel::trimBlanks(read(302, 1).sStrVal()), "1");
  // The phase value follows from the points of a level: 0 for liquid only, 2 for both phases, 1
  // for vapour only.
  const std::int16_t phases[] = {0, 2, 1};
  for (std::int16_t l = 1; l <= 3; ++l)
    EXPECT_EQ(read(302, 6, 0, l).iIntVal(), phases[l - 1]) << "level " << l;
  EXPECT_EQ(datamodel::trimBlanks(read(303, 14, 0, 3).sStrVal()), "") << "no pressure: empty";
  // A missing pressure is told by its empty text, since the real beside it is 0.
  EXPECT_FLOAT_EQ(read(303, 14, 0, 3).fFloatVal(), 0.0f);
  EXPECT_FLOAT_EQ(read(303, 14, 0, 2).fFloatVal(), 2.0f) << "2 bar";

  // Back from the sheet: the same points, marks cleared.
  ThermoStreams back;
  back.Add()->CopyTo(*back.Item(1));
  s.CopyTo(*back.Item(1));
  // The levels and their pressures stay and only the points go, so the points compared below can
  // only have come from the sheet.
  for (std::int32_t l = 1; l <= 3; ++l)
    back.Item(1)->Levels().Item(l)->Points(datamodel::ThermoPoints{});
  thermo::sb_LoadPropertyPoints(*ds, back, units);
  const ThermoStream& b = *back.Item(1);
  EXPECT_FALSE(b.Changed());
  for (std::int32_t l = 1; l <= 3; ++l) {
    SCOPED_TRACE("level " + std::to_string(l));
    const datamodel::ThermoPoints& want = s.Levels().Item(l)->Points();
    const datamodel::ThermoPoints& got = b.Levels().Item(l)->Points();
    // The counts must agree before the loop, which reaches into both lists by the same number.
    ASSERT_EQ(got.Count(), want.Count());
    for (std::int32_t j = 1; j <= want.Count(); ++j) {
      const ThermoPoint& w = *want.Item(j);
      const ThermoPoint& g = *got.Item(j);
      EXPECT_NEAR(g.Temperature(), w.Temperature(), 1e-3 * w.Temperature());
      for (int k : {1, 7, 8, 14}) {
        // A value that was left out has to come back as left out and not as 0. The ASSERT also
        // guards the next lines, where an empty optional must not be dereferenced.
        ASSERT_EQ(g.Value(k).has_value(), w.Value(k).has_value()) << "point " << j << " value " << k;
        if (w.Value(k)) {
          // The tolerance is relative, as the sheet holds floats, with 1e-6 on top for values of 0
          // such as the quality of the first point, where the relative part vanishes.
          EXPECT_NEAR(*g.Value(k), *w.Value(k), 1e-5 * std::fabs(*w.Value(k)) + 1e-6);
        }
      }
    }
  }
}

TEST_F(ThermoExchange, StreamsBeyondTheSheetAreRefusedBeforeAnythingChanges) {
  ThermoStreams streams;
  std::int16_t count = 1;
  thermo::sb_SyncThermoStreamCount(*ds, units, streams, count);
  ThermoStream& s = *streams.Item(1);
  s.DataSource(ThermoStream::DataSourceName(9));
  // The sheet and the level count from before the store are compared again after the exception, to
  // show that nothing was written in part.
  const std::vector<float> sheet = sheetOf(0);
  const std::int16_t levels = ds->NumberOfPressureLevels(0);

  // 30 liquid points on level 2 (the collection is given room for them).
  s.Levels(datamodel::ThermoLevels{});
  // Level 1 could be stored on its own. A store that checked each level only when writing it would
  // have changed the sheet before it reached level 2.
  addLevel(s, 5.0e5, {{300.0, 1100.0, -1, -1, -1}});
  ThermoLevel& crowded = *s.Levels().Add();
  for (int j = 0; j < 30; ++j) {
    ThermoPoint& p = *crowded.Points().Add(30);
    p.Temperature(300.0 + j);
    p.Value(1, 1000.0);
  }
  try {
    thermo::sb_StoreThermoStreams(*ds, units, streams);
    // Reached only if the store does not throw; without this line the test would pass with no
    // exception at all.
    ADD_FAILURE() << "stored";
  } catch (const BrowserError& e) {
    EXPECT_STREQ(e.what(),
                 "Stream 1, pressure level 2: 30 liquid points; the case holds at most 24. No "
                 "changes were kept.");
  }
  EXPECT_EQ(sheetOf(0), sheet);
  EXPECT_EQ(ds->NumberOfPressureLevels(0), levels);
}

}  // namespace thermo_exchange_test
}  // namespace keld::browser::testing

namespace keld::browser::testing {
namespace thermo_exchange_test {

TEST_F(ThermoExchange, EachSourceStoresItsRecordThreeHundredAndTwoValues) {
  struct Case {
    std::int32_t code;
    // The values that record 302 must hold after the store: item 3 the source, item 4 the
    // sub-source and item 6 the phase. Codes 3 and 4 share source 3 and differ in the sub-source,
    // 2 against 1.
    std::int16_t item3, item4, phase;
  } cases[] = {{9, 5, 0, 0}, {2, 4, 0, 0}, {3, 3, 2, 1}, {4, 3, 1, 0}};
  // The streams are new in each pass but the case is not. The pass with code 3 leaves sub-source 2
  // and phase 1 behind, and the one with code 4 has to replace them with 1 and 0.
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    ThermoStreams streams;
    std::int16_t count = 1;
    thermo::sb_SyncThermoStreamCount(*ds, units, streams, count);
    ThermoStream& s = *streams.Item(1);
    s.DataSource(ThermoStream::DataSourceName(c.code));
    s.Levels(datamodel::ThermoLevels{});
    addLevel(s, 5.0e5, {{300.0, 1100.0, -1, -1, -1}});
    s.MolecularWeight("12abc");
    thermo::sb_StoreThermoStreams(*ds, units, streams);
    EXPECT_EQ(read(302, 3).iIntVal(), c.item3);
    EXPECT_EQ(read(302, 4).iIntVal(), c.item4);
    EXPECT_EQ(read(302, 6).iIntVal(), c.phase) << "liquid only; a code-3 stream 1";
    // The molecular weight is checked only for the sources that are not 3, here codes 9 and 2.
    if (c.item3 != 3) {
      EXPECT_FLOAT_EQ(read(303, 12).fFloatVal(), 12.0f) << "12abc reads 12";
    }
  }
  // A source value with no number leaves the item unset.
  ThermoStreams streams;
  std::int16_t count = 1;
  thermo::sb_SyncThermoStreamCount(*ds, units, streams, count);
  streams.Item(1)->DataSource(ThermoStream::DataSourceName(9));
  streams.Item(1)->MolecularWeight("abc");
  thermo::sb_StoreThermoStreams(*ds, units, streams);
  // The first pass stored 12 in this item, so the empty text shows that a text without a number
  // clears the old value too.
  EXPECT_EQ(datamodel::trimBlanks(read(303, 12).sStrVal()), "");
}

TEST_F(ThermoExchange, EmptyCellsAndCellsOutsideTheColumnReadAsNoValue) {
  const thermo::StreamUnits su = thermo::fn_StreamUnits(0, *ds);
  datamodel::SingleTypes& sheet = *ds->gfMixtureSprdShtData();
  // Finds where stream 1, level 1, column 1, row 0 lies in the sheet. The test writes through this
  // position and reads by the four coordinates, so both ways must lead to the same cell.
  const auto cell = *datamodel::fn_StreamSheetCell(*ds, 1, 1, 1, 0);
  // Two different large numbers are tried, so a comparison with a single marker value would not be
  // enough. NaN and infinity count as empty as well.
  const float values[] = {1.0e30f, 1.0e25f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()};
  for (float v : values) {
    sheet.Item(cell.stream, cell.item, v);
    EXPECT_FALSE(thermo::fn_vGetSheetValue(1, 1, 1, 0, 3, *ds, units, su)) << v;
  }
  // An ordinary number in the same cell does read, so the misses above came from the values and
  // not from the coordinates.
  sheet.Item(cell.stream, cell.item, 998.0f);
  ASSERT_TRUE(thermo::fn_vGetSheetValue(1, 1, 1, 0, 3, *ds, units, su));
  // Each call from here changes one coordinate of the read that worked. Rows count from 0, so 24
  // is the first one outside; levels, streams and columns count from 1.
  EXPECT_FALSE(thermo::fn_vGetSheetValue(1, 1, 1, 24, 3, *ds, units, su)) << "row beyond 24";
  EXPECT_FALSE(thermo::fn_vGetSheetValue(1, 11, 1, 0, 3, *ds, units, su)) << "level beyond 10";
  EXPECT_FALSE(thermo::fn_vGetSheetValue(17, 1, 1, 0, 3, *ds, units, su)) << "stream beyond 16";
  EXPECT_FALSE(thermo::fn_vGetSheetValue(1, 1, 18, 0, 3, *ds, units, su)) << "no column 18";
}

TEST_F(ThermoExchange, LoadedPointsMarkBubbleAndDewAndGiveTheVapourToTheSecondDewRow) {
  ThermoStreams streams = caseStream(9);
  ThermoStream& s = *streams.Item(1);
  // A two-phase point at quality 0.00005, then two enthalpy rows at the
  // dew temperature with one vapour row; a second level with one at 0.99995.
  ThermoLevel* level = s.Levels().Add();
  level->Pressure(5.0e5);
  // The lambda holds the level pointer by reference, so once level is set to the second level, the
  // same lambda adds its points there.
  auto point = [&](double t, std::optional<double> liquid, double h, double q,
                   std::optional<double> vapour) {
    ThermoPoint& p = *level->Points().Add();
    p.Temperature(t), p.TemperatureGiven(true), p.Active(true);
    p.Value(1, liquid), p.Value(7, h), p.Value(8, q), p.Value(14, vapour);
  };
  point(300.0, 1000.0, 1.0e4, 0.00005, 3.0);
  // The two points at 320 K share one vapour row: only the second has a vapour density. After
  // loading, the temperature alone cannot tell which of them the row belongs to.
  point(320.0, 990.0, 5.0e5, 0.9, std::nullopt);
  point(320.0, std::nullopt, 5.1e5, 1.0, 2.0);
  level = s.Levels().Add();
  level->Pressure(2.0e5);
  // 0.99995 is as far from 1 as 0.00005 is from 0, so this point tests the dew end as the first
  // one tests the bubble end.
  point(330.0, 980.0, 6.0e5, 0.99995, 1.5);
  thermo::sb_StoreThermoStreams(*ds, units, streams);
  // Loads into the very streams that were stored. The points on the sheet replace those in the
  // levels, so the count below is 3 and not 6.
  thermo::sb_LoadPropertyPoints(*ds, streams, units);
  const datamodel::ThermoPoints& got = s.Levels().Item(1)->Points();
  ASSERT_EQ(got.Count(), 3);
  EXPECT_TRUE(got.Item(1)->IsBubblePoint());
  EXPECT_FALSE(got.Item(1)->IsDewPoint());
  EXPECT_FALSE(got.Item(2)->IsBubblePoint());
  // The vapour row at 320 K goes to the second of the two 320 K points.
  EXPECT_FALSE(got.Item(2)->HasVapour());
  EXPECT_TRUE(got.Item(3)->HasVapour());
  const ThermoPoint& dew = *s.Levels().Item(2)->Points().Item(1);
  EXPECT_TRUE(dew.IsDewPoint());
  EXPECT_FALSE(dew.IsBubblePoint());
  EXPECT_FALSE(s.Changed());
}

}  // namespace thermo_exchange_test
}  // namespace keld::browser::testing

namespace keld::browser::testing {
namespace thermo_exchange_test {

TEST(StreamConditions, EndsSnapToWholeMultiplesOfFiveDegreesCelsius) {
  // In Celsius the first pair goes from 64.55 to 65 and the second from 64.45 to 60. That fits
  // rounding to a whole degree first and then dropping the remainder of the division by five. The
  // last pair, -283.15 to -280, shows the drop toward 0 for negative values.
  const std::pair<double, double> cases[] = {{337.7, 338.15}, {337.6, 333.15}, {358.15, 358.15},
                                             {308.15, 308.15}, {3.15, 3.15},   {-10.0, -6.85}};  // the remainder dropped toward 0
  for (const auto& [x, snapped] : cases)
    EXPECT_NEAR(thermo::fn_dSnapTemperature(x), snapped, 1e-9) << x;
}

TEST_F(ThermoExchange, TheRangeRunsFromTheColderEndLessFiveToTheHotterPlusFive) {
  struct Case {
    const char *inlet, *outlet;
    // For 80 and 40 °C in either order the ends are 40 - 5 = 35 and 80 + 5 = 85, which is 308.15
    // and 358.15 K. With one temperature missing, both ends stay at 0.
    double low, high;
  } cases[] = {{"80.", "40.", 308.15, 358.15}, {"40.", "80.", 308.15, 358.15},
               {"95.", "45.", 313.15, 373.15}, {"80.", "*", 0.0, 0.0}, {"", "40.", 0.0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.inlet) + " " + c.outlet);
    // atof gives 0 for both "*" and an empty text, so the real cannot tell a missing temperature
    // from 0 degrees; the text stored with it can.
    putReal(204, 1, static_cast<float>(std::atof(c.inlet)), c.inlet);
    putReal(204, 2, static_cast<float>(std::atof(c.outlet)), c.outlet);
    // Each case needs a new stream, because a range set by the case before would be kept.
    ThermoStreams streams = bareStream();
    thermo::sb_SetStreamTemperatureRanges(*ds, units, streams);
    EXPECT_NEAR(streams.Item(1)->LowTemperature(), c.low, 1e-4);
    EXPECT_NEAR(streams.Item(1)->HighTemperature(), c.high, 1e-4);
  }
  // A range with one end set is kept; a collection without streams is left.
  ThermoStreams kept = bareStream();
  kept.Item(1)->HighTemperature(400.0);
  thermo::sb_SetStreamTemperatureRanges(*ds, units, kept);
  EXPECT_EQ(kept.Item(1)->LowTemperature(), 0.0);
  EXPECT_EQ(kept.Item(1)->HighTemperature(), 400.0);
  ThermoStreams none;
  thermo::sb_SetStreamTemperatureRanges(*ds, units, none);
  thermo::sb_SetStreamPressureLevels(*ds, units, none);
  EXPECT_EQ(none.Count(), 0);
}

TEST_F(ThermoExchange, ProcessTemperaturesConvertFromTheProcessBlocksOwnSet) {
  ds->UnitsCurrentBlocks(0, 2, 2);  // the process block in British units
  putReal(204, 1, 200.0f, "200.");
  putReal(204, 2, 100.0f, "100.");
  ThermoStreams streams = bareStream();
  thermo::sb_SetStreamTemperatureRanges(*ds, units, streams);
  // 200 F is 366.48 K and 100 F 310.93 K.
  EXPECT_NEAR(streams.Item(1)->LowTemperature(), 303.15, 1e-4);
  // 200 F is 93.33 °C; plus 5 it is 98.33, which snaps to 95 or 368.15 K. At the cold end 37.78 -
  // 5 = 32.78 snaps to 30, or 303.15 K.
  EXPECT_NEAR(streams.Item(1)->HighTemperature(), 368.15, 1e-4);
}

TEST_F(ThermoExchange, LevelsComeFromTheLevelRecordsOrTheInletAndOutletPressures) {
  // Without level data (value 6): the inlet and no drop give one level at
  // the inlet pressure and none at 0.
  put(302, 3, 6, "6");
  putReal(204, 3, 10.0f, "10.");
  // The text "*" marks the pressure drop as not given, so there is no outlet level.
  putReal(204, 4, 0.0f, "*");
  ThermoStreams streams = bareStream();
  thermo::sb_SetStreamPressureLevels(*ds, units, streams);
  ASSERT_EQ(streams.Item(1)->Levels().Count(), 1);
  EXPECT_NEAR(*streams.Item(1)->Levels().Item(1)->Pressure(), 10.0e5, 1.0);
  // With a drop: two levels.
  putReal(204, 4, 0.7f, "0.7");
  // A stream that has levels is left alone, so each part of this test starts from a bare one.
  streams = bareStream();
  thermo::sb_SetStreamPressureLevels(*ds, units, streams);
  ASSERT_EQ(streams.Item(1)->Levels().Count(), 2);
  // The outlet pressure is the inlet less the drop: 10 - 0.7 = 9.3 bar.
  EXPECT_NEAR(*streams.Item(1)->Levels().Item(2)->Pressure(), 9.3e5, 1.0);

  // Value 4 with three levels, the second "*": two levels.
  put(302, 3, 4, "4");
  ds->NumberOfPressureLevels(0, 3);
  // The last argument is the level number; the three calls fill levels 1 to 3 of the first stream.
  putReal(303, 14, 2.0f, "2.", 0, 1);
  putReal(303, 14, 0.0f, "*", 0, 2);
  putReal(303, 14, 3.0f, "3.", 0, 3);
  streams = bareStream();
  thermo::sb_SetStreamPressureLevels(*ds, units, streams);
  ASSERT_EQ(streams.Item(1)->Levels().Count(), 2);
  EXPECT_NEAR(*streams.Item(1)->Levels().Item(1)->Pressure(), 2.0e5, 1.0);
  // The level without a pressure is passed over and the next one moves up, so the 3 bar of record
  // level 3 is found at level 2 of the stream.
  EXPECT_NEAR(*streams.Item(1)->Levels().Item(2)->Pressure(), 3.0e5, 1.0);
  // A stream with levels gets none.
  thermo::sb_SetStreamPressureLevels(*ds, units, streams);
  // Had the second call added its levels again, there would be 4.
  EXPECT_EQ(streams.Item(1)->Levels().Count(), 2);
}

}  // namespace thermo_exchange_test
}  // namespace keld::browser::testing
