/*
 * Looks up numbered entries in a small databank file and checks what the search stores, reports
 * and leaves alone. A test writes the bank into a temporary folder and opens it on one unit, then
 * calls PPRDBK through fetch. The unit stays open between fetches, so a search starts where the
 * one before it stopped. Results come back partly through arguments and partly in the shared
 * arrays of ppindt, where each fetch of a test fills a set number of its own.
 */
#include "engine/propdata/pprdbk.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "platform/fileio.h"
#include "property_deck.h"

namespace keld::engine {
namespace pprdbk_test {

namespace io = keld::platform;
constexpr int kBank = 33;

class DatabankEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    test::startCase(control, counts);
    std::string templ = ::testing::TempDir() + "pprdbk.XXXXXX";
    // mkdtemp replaces the six X characters in place, so the folder name is copied only after the
    // call.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    folder = templ;
  }
  void TearDown() override {
    // The unit is closed before its file goes, and the file goes before the folder, because rmdir
    // removes only an empty folder.
    io::closeAllUnits();
    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
  }
  void bankFile(const std::vector<std::string>& lines) {
    path = folder + "/BANK.DAT";
    std::ofstream out(path);
    for (const std::string& l : lines)
      out << l << "\r\n";
    // Closing writes out what the stream still buffers; openUnit would otherwise find a short or
    // empty file.
    out.close();
    ASSERT_TRUE(io::openUnit(kBank, path, io::OpenStatus::Old));
  }
  // Reads an entry into a set; returns whether it was found.
  bool fetch(int kind, int set, int entry) {
    // Marks that no bank entry here holds, so an output that PPRDBK left alone can be told from
    // one it set.
    name = std::string(20, '-');
    system = -1;
    PPRDBK(control, kBank, kind, set, entry, system, name, counts);
    return counts(2) != 1;
  }

  IoControl control;
  MessageCounts counts;
  std::string folder, path, name;
  int system = 0;
};

TEST_F(DatabankEntries, CircularSearchFindsEntriesInAnyOrder) {
  bankFile({"* stream entries 5, 2 and 7", " 301 S  5 B FIVE", " 302      1", " 303 100000 1 18",
            " 301 S  2 X TWO", " 303 200000 2 28", "", " 301 S  7 M SEVEN", " 303 300000 3 38"});
  // A value unlike the systems 1, 2 and 3 of the entries, so a control record left changed by a
  // search would show at the end.
  control(7) = 5;

  ASSERT_TRUE(fetch(1, 1, 2));
  EXPECT_EQ(counts(2), 0);
  EXPECT_EQ(system, 1) << "an unknown unit letter is SI";
  EXPECT_EQ(name, "TWO" + std::string(17, ' '));
  EXPECT_FLOAT_EQ(ppindt.SINDAT(1, 2, 1), 200000.0f);
  EXPECT_FLOAT_EQ(ppindt.SINDAT(3, 2, 1), 28.0f);

  // 5 lies before where the last search stopped: found after one rewind, and
  // only its own lines are taken (the search ends at the header of 2).
  ASSERT_TRUE(fetch(1, 2, 5));
  EXPECT_EQ(system, 2);
  EXPECT_FLOAT_EQ(ppindt.SINDAT(1, 2, 2), 100000.0f);
  EXPECT_FLOAT_EQ(ppindt.SINDAT(3, 2, 2), 18.0f);
  EXPECT_EQ(VALSET(ppindt.SINDAT(1, 1, 2)), 0) << "line 302 of an entry is not taken";

  ASSERT_TRUE(fetch(1, 3, 7));
  EXPECT_EQ(system, 3);
  EXPECT_FLOAT_EQ(ppindt.SINDAT(3, 2, 3), 38.0f);

  // Entry 9 is not in the file, so the search must end by itself after going round.
  EXPECT_FALSE(fetch(1, 4, 9));
  EXPECT_EQ(counts(2), 1);
  EXPECT_EQ(name, std::string(20, '-')) << "nothing is set for an entry not found";
  EXPECT_EQ(VALSET(ppindt.SINDAT(1, 2, 4)), 0);
  EXPECT_EQ(control(7), 5) << "the unit system of the control record is put back";
  EXPECT_EQ(counts(1), 0);
}

TEST_F(DatabankEntries, KindsShareOneFile) {
  bankFile({" 401 C  3 1 WATER", " 403 18.015 647.3", " 301 S  3 B STEAM", " 303 5 6",
            " 401 C  4 1 NITROGEN", " 403 28.013"});
  ASSERT_TRUE(fetch(1, 1, 3));
  EXPECT_EQ(name.substr(0, 5), "STEAM");
  EXPECT_FLOAT_EQ(ppindt.SINDAT(1, 2, 1), 5.0f);
  EXPECT_FLOAT_EQ(ppindt.SINDAT(2, 2, 1), 6.0f);
  EXPECT_EQ(VALSET(ppindt.CINDAT(1, 16, 1)), 0) << "the component entry's lines are not taken";
  EXPECT_EQ(VALSET(ppindt.CINDAT(1, 16, 4)), 0)
      << "a header of the other kind ends the stream entry";

  // Number 3 exists in both kinds; kind 2 must pick the 401 header and not the 301 one.
  ASSERT_TRUE(fetch(2, 2, 3));
  EXPECT_EQ(name.substr(0, 5), "WATER");
  EXPECT_FLOAT_EQ(ppindt.CINDAT(1, 16, 2), 18.015f);
  EXPECT_FLOAT_EQ(ppindt.CINDAT(2, 16, 2), 647.3f);
  EXPECT_EQ(VALSET(ppindt.SINDAT(1, 2, 2)), 0) << "the stream entry's lines are not taken";
  ASSERT_TRUE(fetch(2, 3, 4));
  EXPECT_FLOAT_EQ(ppindt.CINDAT(1, 16, 3), 28.013f);
}

TEST_F(DatabankEntries, NoFileMeansNoEntry) {
  // No bank was opened here, which counts as not found and not as an error.
  EXPECT_FALSE(fetch(1, 1, 5));
  EXPECT_EQ(counts(1), 0);
  EXPECT_FALSE(io::takeIoFailure().has_value());
}

TEST_F(DatabankEntries, AFileThatCannotBeReadIsErrorP30) {
  // Reading the process's own memory file at offset 0 fails.
  if (!io::openUnit(kBank, "/proc/self/mem", io::OpenStatus::Old)) {
    io::takeIoFailure();
    GTEST_SKIP() << "no file here that opens but cannot be read";
  }
  EXPECT_FALSE(fetch(1, 1, 5));
  EXPECT_EQ(counts(1), 1);
  const auto pad = test::unitLines(test::kPadUnit);
  ASSERT_GE(pad.size(), 4u);
  EXPECT_EQ(pad[3], " *** ERROR P30 *** PROPERTY FILE SBANKI COULD NOT BE READ:");
  EXPECT_EQ(pad[4], std::string(19, ' ') + "/proc/self/mem");
  EXPECT_FALSE(io::takeIoFailure().has_value()) << "reported by the package, so taken";
}

}  // namespace pprdbk_test
}  // namespace keld::engine
