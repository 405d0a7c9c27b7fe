/*
 * Runs PPSTRM on small decks and checks the stream, level and component tables it builds and the
 * messages it prints. Lines are fed first through deck, which collects them as input sets, and
 * check then processes them for a number of streams. Results are read from the shared blocks, and
 * messages from the lines on the pad unit. The call for databank tables goes to a recorder in the
 * fixture, so tests see which component sets ask for tables and with which code, but no table is
 * filled.
 */
#include "engine/propdata/ppstrm.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/common/fixed_text.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propdata/property_seams.h"
#include "platform/fileio.h"
#include "property_deck.h"

namespace keld::engine {
namespace {

using test::kPadUnit;

std::string streamHeader(const std::string& name, char units = '1') {
  return std::string("301 S    ") + units + " " + name;
}
std::string componentHeader(const std::string& name) { return "401 C    1 " + name; }

class StreamChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    test::startCase(control, counts);
    // The recorder holds a pointer to this fixture, so it must be set anew for each test; one left
    // from an earlier test would write to an object that no longer exists.
    propertySeams().PPNELP = [this](std::span<int>, int c, int code, float, float, MessageCounts&) {
      tables.push_back({c, code});
    };
  }
  void TearDown() override { keld::platform::closeAllUnits(); }

  void deck(std::initializer_list<std::string> lines) { test::feedDeck(control, counts, lines); }
  void check(int streams, std::array<int, 15> flags = {}) {
    std::array<float, 15> pressures{};
    pressures.fill(2.0e5f);
    PPSTRM(control, flags, 0, streams, pressures, counts);
  }
  std::vector<std::string> messages(const std::string& start) const {
    return test::linesStartingWith(kPadUnit, start);
  }

  IoControl control;
  MessageCounts counts;
  std::vector<std::array<int, 2>> tables;  // PPNELP calls: component set, code
};

TEST_F(StreamChecks, ASetWithoutAValidStreamIsSkipped) {
  deck({streamHeader("BAD"), "302 16 1 0 1", streamHeader("ZERO"), "302 0 1 0 1",
        streamHeader("GOOD"), "302 1 1 0 1", "311 300 310", "312 900 890", "313 4000 4100",
        "314 0.001 0.0009", "315 0.6 0.6"});
  check(1);
  // A refused set keeps its number but belongs to no stream. The good set therefore stays number
  // 3, and the level range of stream 1 runs from 3 to 3.
  EXPECT_EQ(pplevd.LEVSTR(1), 0);
  EXPECT_EQ(pplevd.LEVSTR(2), 0);
  EXPECT_EQ(pplevd.LEVSTR(3), 1);
  EXPECT_EQ(ppstrd.LEVRNG(1, 1), 3);
  EXPECT_EQ(ppstrd.LEVRNG(2, 1), 3);
  EXPECT_EQ(messages(" *** ERROR P2 *** LINE 302  ITEM 1, IN SET  1").size(), 1u);
  EXPECT_EQ(messages(" *** ERROR P1 *** LINE 302  ITEM 1, IN SET  2").size(), 1u);
  EXPECT_EQ(counts(1), 2);
  EXPECT_EQ(pplevd.KPHASE(3), 0);
  EXPECT_EQ(pplevd.NLQPTS(3), 2);
  EXPECT_FLOAT_EQ(pplevd.PLEVEL(3), 2.0e5f);
}

TEST_F(StreamChecks, DataSourcesAndTheImplicitComponent) {
  // The third set gives its source as -3: the size goes to KDSRC and the sign is kept apart in
  // negativeSource. The first two sets have sources 8 and 9 and get no implicit component, so the
  // one of METHANE is component set 1.
  deck({streamHeader("A"), "302 1 1 1 8", "311 300", "312 900", streamHeader("B"), "302 2 1 1 9",
        "311 300", "312 900", streamHeader("METHANE"), "302 3 1 1 -3"});
  check(3);
  EXPECT_EQ(pplevd.KDSRC(1), -1) << "source 8 is kept as -1";
  EXPECT_EQ(pplevd.KDSRC(2), -2) << "source 9 is kept as -2";
  EXPECT_EQ(pplevd.KDSRC(3), 3);
  EXPECT_EQ(ppsets.negativeSource(3), 1);
  // The single-component stream with source 3 and no component set gets one,
  // with a blank name and the code of its stream name.
  ASSERT_EQ(ppindt.NCMPIN, 1);
  EXPECT_EQ(ppstrd.ICOMP1(3), 1);
  EXPECT_EQ(ppstrd.KCSLOT(1, 3), 1);
  EXPECT_EQ(ppsets.origin(1, 3), -3);
  EXPECT_EQ(ppcmpd.KCMSRC(1), 3);
  EXPECT_EQ(ppcmpd.KCCODE(1), 15);
  EXPECT_EQ(trimRight(ppindt.CNAMEA(1)), "");
  ASSERT_EQ(tables.size(), 1u);
  // The table is asked for with code 15, found from the name METHANE, since the deck gives no
  // code.
  EXPECT_EQ(tables[0], (std::array<int, 2>{1, 15}));
  EXPECT_EQ(counts(1), 0);
}

TEST_F(StreamChecks, StreamDatabankEntryNotFound) {
  deck({streamHeader("BANKED"), "302 1 1 2 2 77", "303 * * 18 20 200"});
  check(1);
  EXPECT_EQ(messages(" *** ERROR P21 *** NO DATA FOR CODE   77 FOUND IN STREAM DATA BANK.").size(),
            1u);
  EXPECT_EQ(counts(1), 1);
  EXPECT_FLOAT_EQ(ppstrd.WMSTRM(1), 18.0f);
  EXPECT_FLOAT_EQ(ppsets.tLow(1), 293.15f);
  EXPECT_FLOAT_EQ(ppsets.tHigh(1), 473.15f);
  EXPECT_EQ(ppsets.negativeSource(1), 0);
}

TEST_F(StreamChecks, ComponentListAmountsAndTheComposedName) {
  deck({streamHeader(""), "302 1 3 2 3", componentHeader("ETHANOL"), "402 1 1 2 3 34 0.5",
        componentHeader("WATER"), "402 1 2 2 3 1 -3.5", componentHeader("METHANOL"),
        "402 1 3 2 3 33 0.2"});
  check(1);
  // Six characters of each name, cut or padded, joined by slashes: 6 + 1 + 6 + 1 + 6 fills the 20
  // columns exactly.
  EXPECT_EQ(ppindt.SNAMES(1), "ETHANO/WATER /METHAN");
  EXPECT_EQ(ppindt.SNAMEL(1).substr(0, 20), "ETHANO/WATER /METHAN");
  EXPECT_EQ(trimRight(ppindt.SNAMEL(1).substr(20)), "");
  EXPECT_EQ(ppstrd.ICOMP1(1), 1);
  EXPECT_EQ(ppstrd.ICOMPN(1), 3);
  EXPECT_EQ(ppstrd.KCSLOT(2, 1), 2);
  EXPECT_EQ(ppstrd.KCMPOS(2, 1), 2);
  EXPECT_FLOAT_EQ(ppsets.amount(2, 1), 3.5f);
  EXPECT_EQ(ppsets.massAmount(2, 1), 1) << "a negative amount is a mass amount";
  EXPECT_EQ(ppsets.massAmount(1, 1), 0);
  EXPECT_EQ(pplevd.NCMPLV(1), 3);
  EXPECT_EQ(ppstrd.KNELOK(1), 1);
  EXPECT_EQ(tables.size(), 3u);
  EXPECT_EQ(counts(1), 0);
}

TEST_F(StreamChecks, InteractionLinesFillTheMatrix) {
  // The 441 lines belong to the component header before them, here B, set 2. Their first item is
  // the partner's number with a minus sign, and the partner may come later in the deck, as C does.
  deck({streamHeader("MIX"), "302 1 3 2 3", componentHeader("A"), "402 1 1 2 3 15",
        componentHeader("B"), "402 1 2 2 3 16", "441 -3 0.05", "441 -1 0.95", "441 -3 1.5",
        componentHeader("C"), "402 1 3 2 3 17"});
  check(1);
  // The value is stored on both sides of the diagonal. The later 1.5 for the same pair is an error
  // and leaves 0.05 in place, whereas 0.95 draws a warning and is stored.
  EXPECT_FLOAT_EQ(ppcmpd.KIJ(2, 3), 0.05f);
  EXPECT_FLOAT_EQ(ppcmpd.KIJ(3, 2), 0.05f);
  EXPECT_FLOAT_EQ(ppcmpd.KIJ(2, 2), 0.0f);
  EXPECT_FLOAT_EQ(ppcmpd.KIJ(2, 1), 0.95f) << "a warned value is stored";
  EXPECT_FLOAT_EQ(ppcmpd.KIJ(1, 2), 0.95f);
  EXPECT_EQ(messages(" ** WARNING P11 ** LINE 441  ITEM 2, IN SET  2  OF COMPONENT DATA:").size(),
            1u);
  EXPECT_EQ(messages(" *** ERROR P2 *** LINE 441  ITEM 2, IN SET  2  OF COMPONENT DATA:").size(),
            1u);
  EXPECT_EQ(counts(1), 1);
  EXPECT_EQ(counts(3), 1);
}

TEST_F(StreamChecks, NoRoomForAnImplicitComponent) {
  for (int c = 1; c <= 20; ++c) {
    // Lines fed in separate calls add up, so after the loop the deck holds 20 component sets, as
    // many as there is room for.
    deck({componentHeader("N" + std::to_string(c)),
          "402 1 " + std::to_string(c) + " 2 3 " + std::to_string(c)});
  }
  deck({streamHeader("MANY"), "302 1 20 2 3", streamHeader("METHANE"), "302 2 1 1 3"});
  // METHANE would need an implicit component as set 21. It is refused with a warning, the count
  // stays at 20, and the stream is left without a first component.
  check(2);
  EXPECT_EQ(ppindt.NCMPIN, 20);
  EXPECT_EQ(messages(" ** WARNING P5 ** LINE 401 COMP  NOW INPUT 21 TIMES.").size(), 1u);
  EXPECT_EQ(ppstrd.ICOMP1(2), 0);
}

TEST_F(StreamChecks, UnknownComponentNameWithoutCode) {
  deck({streamHeader("S"), "302 1 1 2 3", componentHeader("UNOBTAINIUM"), "402 1 1 2 3"});
  check(1);
  EXPECT_EQ(messages(" *** ERROR P14 *** LINE 402, ITEM 5, IN COMP DATA SET  1 OMITTED,").size(),
            1u);
  EXPECT_EQ(counts(1), 1);
  EXPECT_TRUE(tables.empty());
}

TEST_F(StreamChecks, SingleComponentStreamWithOldStyleComponentData) {
  // The stream says it has one component but lists two: its own databank
  // code makes an implicit component set and the two are set aside.
  deck({streamHeader("WATER"), "302 1 1 2 3 1", componentHeader("A"), "402 1 1 2 3 15",
        componentHeader("B"), "402 1 2 2 3 16"});
  check(1);
  EXPECT_EQ(messages(" ** WARNING P7 ** STREAM  1 IS A SINGLE COMPONENT.").size(), 1u);
  EXPECT_EQ(ppstrd.ICOMP1(1), 3);
  EXPECT_EQ(ppstrd.ICOMPN(1), 3);
  EXPECT_EQ(ppcmpd.KCCODE(3), 1);
  EXPECT_EQ(pplevd.NCMPLV(1), 1);
}

TEST_F(StreamChecks, AnOmittedComponentCountComesFromTheComponentSets) {
  // An asterisk means the count is not given, unlike the count of 1 in the test above. Both sets
  // are then taken, and nothing contradicts them, so there is no warning.
  deck({streamHeader("MIX"), "302 1 * 2 3", componentHeader("A"), "402 1 1 2 3 15",
        componentHeader("B"), "402 1 2 2 3 16"});
  check(1);
  EXPECT_TRUE(messages(" ** WARNING P7").empty());
  EXPECT_EQ(ppstrd.ICOMP1(1), 1);
  EXPECT_EQ(ppstrd.ICOMPN(1), 2);
  EXPECT_EQ(pplevd.NCMPLV(1), 2);
}

// The PPDS package is not in this system: a component set whose source is
// PPDS (4) or its special pack (5), and the implicit component of a
// single-component stream set with such a source (by input or as a negative
// source), has no data and is refused with the source it gives. A stream
// set of source 5 with component sets of its own is not refused here.
TEST_F(StreamChecks, PpdsSourcesAreRefusedWithoutThePackage) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> errors;
    const char* why;
  };
  // The texts that begin with these blanks are the second line of a message, below its ERROR line.
  const std::string blanks(18, ' ');
  const Case cases[] = {
      {{streamHeader("S"), "302 1 1 0 4 1"},
       {blanks + " LINE 302 ITEM 4 IS 4, FOR STREAM 1",
        " *** ERROR P43 *** NO DATA FOR CODE  1 IN PPDS:"},
       "a stream set from PPDS (its implicit component counts as one of PPDS)"},
      {{streamHeader("S"), "302 1 1 0 5 1"},
       {blanks + " LINE 302 ITEM 4 IS 5, FOR STREAM 1"},
       "a stream set from the special pack"},
      {{streamHeader("S"), "302 1 1 0 -5 1"},
       {blanks + " LINE 302 ITEM 4 IS 5, FOR STREAM 1"},
       "the special pack as a negative source"},
      {{streamHeader("S"), "302 1 2 2 3", componentHeader("A"), "402 1 1 2 5 1",
        componentHeader("B"), "402 1 2 2 4 2"},
       {blanks + " LINE 402 ITEM 4 IS 5, FOR SET  1 OF COMP DATA",
        blanks + " LINE 402 ITEM 4 IS 4, FOR SET  2 OF COMP DATA"},
       "component sets from both"},
      {{streamHeader("S"), "302 1 2 2 5", componentHeader("A"), "402 1 1 2 1 1",
        componentHeader("B"), "402 1 2 2 1 2"},
       {},
       "a stream set of source 5 with component sets from input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // All cases run in one test, so the fixture is started again by hand; otherwise the counts and
    // messages of one case would add to the next. The recorder's list is a plain member that SetUp
    // does not empty.
    TearDown();
    SetUp();
    tables.clear();
    for (const std::string& line : c.lines)
      deck({line});
    check(1);
    for (const std::string& e : c.errors)
      EXPECT_EQ(messages(e).size(), 1u) << e;
    // Each expected text stands for a different error, by its first or its second line. The length
    // of the list is therefore also the number of errors, and an extra one fails the case.
    EXPECT_EQ(counts(1), static_cast<int>(c.errors.size()));
    EXPECT_EQ(messages(" *** ERROR").size(), c.errors.size());
    EXPECT_TRUE(tables.empty()) << "no databank tables are asked for";
  }
}

// A component's phase is its vapour-pressure source: liquid only has none but
// its table's, vapour only is non-condensable, both has a curve. The
// implicit component of a single-component stream takes the stream's phase.
TEST_F(StreamChecks, ComponentPhaseIsItsVapourPressureSource) {
  deck({streamHeader("MIX"), "302 1 3 2 3", componentHeader("A"), "402 1 1 0 3 15",
        componentHeader("B"), "402 1 2 1 3 16", componentHeader("C"), "402 1 3 2 3 17",
        streamHeader("METHANE"), "302 2 1 1 3", streamHeader("WATER"), "302 3 1 0 3"});
  check(3);
  ASSERT_EQ(ppindt.NCMPIN, 5);
  EXPECT_EQ(ppcmpd.KVPSRC(1), 0);
  EXPECT_EQ(ppcmpd.KVPSRC(2), 1);
  EXPECT_EQ(ppcmpd.KVPSRC(3), 2);
  EXPECT_EQ(ppcmpd.KVPSRC(4), 1) << "the vapour-only stream's component";
  EXPECT_EQ(ppcmpd.KVPSRC(5), 0) << "the liquid-only stream's component";
  EXPECT_EQ(counts(1), 0);
}

}  // namespace
}  // namespace keld::engine
