/*
 * Runs the X-side user databank against real files in a scratch folder: fin data are stored as
 * numbered text entries and copied back by their ten-character identity. The data pass through the
 * global blocks qpbund and qgtube: fill() or clear() prepares them, call() sets the requests and
 * runs XSUSDB, and the tests then look at the blocks, the messages and the bytes of the file.
 * Dimensions and materials already given in the blocks win over the entry's, so clear() has to
 * come before a copy whose values are to come from the file. Tests with several cases call SetUp()
 * again to reset blocks and messages; the files in the folder stay.
 */
#include "engine/input/xsusdb.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "block_snapshot.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/input_blocks.h"
#include "engine/control/deck_reader.h"
#include "engine/control/deck_rows.h"
#include "engine/input/inpset.h"
#include "engine/xsideformat/xside_format.h"
#include "platform/atomic_file.h"
#include "platform/testing/refused_files.h"
#include "test_support.h"

namespace keld::engine {
namespace {

namespace io = keld::platform;
namespace xf = keld::xsideformat;
using Msgs = std::vector<std::string>;

// Entry lines in the file's layout: I10, A10, 4E9.3, A1, then lines of E9.3.
std::string header(int number, const std::string& identity, const std::string& elements,
                   char kind) {
  // The offsets used further down follow from these widths: the identity starts at 10, the four
  // elements at 20 with nine characters apiece, and the kind stands at 56. The elements are put in
  // without padding, so the argument has to be exactly 36 characters long.
  std::ostringstream s;
  s.width(10);
  s << number;
  return s.str() + fixedText(identity, 10) + elements + kind;
}
// A whole entry of kind E with data form 1 and round tubes.
std::string entryText(int number, const std::string& identity) {
  // Elements 5 to 28 follow on four lines of six, so element 12 (0.433E+03) is the second field of
  // the second of them. With its line ends an entry takes 59 + 4 * 56 = 283 characters whatever
  // its number and identity, which is why entryText(1, "").size() can serve as the length of an
  // entry.
  return header(number, identity, "0.100E+010.100E+010.100E+010.100E+01", 'E') + "\r\n" +
         "0.400E+010.500E+020.300E+020.600E+010.600E+020.500E+02\r\n"
         "0.100E+010.433E+030.572E-010.400E-030.254E-010.120E+02\r\n"
         "0.000E+000.000E+000.205E+030.270E+040.450E+020.785E+04\r\n"
         "0.000E+000.254E-010.212E-010.000E+000.000E+000.100E+02\r\n";
}

// The fin data under test live in global blocks, not in this class. What one call leaves there is
// the input of the next, so the order of fill(), store(), clear() and copy() matters in each test.
class XsideDatabank : public testing::EngineCase {
 protected:
  // Stays the file in the module folder when a test points KELD_WINDIR elsewhere; it is then the
  // shipped copy and no longer the user's.
  std::string path() const { return folder_.file("XSUSER.DAT"); }

  std::string fileText() const {
    // Read in binary so that the CR LF line ends can be compared as they stand. A file that does
    // not exist gives an empty text.
    std::ifstream in(path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void writeFile(const std::string& text) const {
    // Replaces the whole file; the stream closes at the end of the function, so the text is on
    // file before the next databank call.
    std::ofstream out(path(), std::ios::binary);
    out << text;
  }

  // The working data of fin type k, every value one the file keeps exactly.
  static void fill(int k, bool nonCircular) {
    QPBUND& p = qpbund;
    QGTUBE& t = qgtube;
    if (nonCircular) {
      p.JHIXSQ(k) = 3;
      p.JPIXSQ(k) = 2;
      p.JFIXSQ(k) = 3;
      p.JMIXSQ(k) = 2;
      p.HPXSCQ(k) = 0.25f;
      p.HPXSEQ(k) = 0.625f;
      p.PPXSCQ(k) = 12.5f;
      p.PPXSEQ(k) = -0.25f;
    } else {
      p.JHIXSQ(k) = 2;
      p.JPIXSQ(k) = 2;
      p.JFIXSQ(k) = 1;
      p.JMIXSQ(k) = 1;
      p.GXAR1Q(k) = 4.0f;
      p.HPXS1Q(k) = 0.006f;
      p.PPXS1Q(k) = 0.03f;
      p.GXAR2Q(k) = 6.0f;
      p.HPXS2Q(k) = 0.005f;
      p.PPXS2Q(k) = 0.025f;
    }
    t.JTPFNQ(k) = nonCircular ? 12 : 1;
    t.ZDFNFQ(k) = 433.0f;
    t.ZDFNTQ(k) = 0.0004f;
    // Materials are indexed one higher than fin types: slot 1 is the tube's, shared by the fin
    // types, and slot k + 1 belongs to fin type k. Filling two fin types therefore writes slot 1
    // twice, with the same values.
    t.JEXMTQ(k + 1) = 12;
    t.NFNCRQ(k) = 6;
    t.DDFNWQ(k) = 0.002f;
    t.CNEXMQ(k + 1) = 205.0f;
    t.GDEXMQ(k + 1) = 2700.0f;
    t.CNEXMQ(1) = 45.0f;
    t.GDEXMQ(1) = 7850.0f;
    t.JEXMTQ(1) = 10;
    t.JSHTUQ = nonCircular ? 1 : 0;
    if (nonCircular) {
      t.DMTUEQ(k) = 0.036f;
      t.DNTUEQ(k) = 0.014f;
      t.DDTUWQ(k) = 0.0015f;
      t.DDFNRQ(k) = 0.0006f;
      t.DMFNDQ(k) = 0.057f;
      t.DNFNDQ(k) = 0.035f;
      // Inner sizes are the outer ones less two walls: 0.036 - 0.003 = 0.033 and 0.014 - 0.003 =
      // 0.011. They are calculated, not written as constants, because the round trip compares the
      // working data exactly after clear() has set them to zero.
      t.DMTUIQ(k) = t.DMTUEQ(k) - 2.0f * t.DDTUWQ(k);
      t.DNTUIQ(k) = t.DNTUEQ(k) - 2.0f * t.DDTUWQ(k);
    } else {
      t.DIFNTQ(k) = 0.0572f;
      t.DIFNRQ(k) = 0.0254f;
      t.DITUEQ(k) = 0.0254f;
      t.DITUIQ(k) = 0.0212f;
      // Half the difference of the diameters, (0.0254 - 0.0212) / 2 = 0.0021. The layout of a
      // round tube entry has no field for it, so a copy has to work it out again from the two
      // diameters.
      t.DDTUWQ(k) = (t.DITUEQ(k) - t.DITUIQ(k)) / 2.0f;
    }
  }
  // Fin type k with nothing given, as a case that asks for its data by name.
  static void clear(int k) {
    QPBUND& p = qpbund;
    QGTUBE& t = qgtube;
    // Zero stands for "not given" here. A nonzero value left behind in one of these arrays could
    // be kept in place of the entry's and hide a failed copy.
    for (auto* a :
         {&p.GXAR1Q, &p.GXAR2Q, &p.FPXS1Q, &p.FPXS2Q, &p.HTAR1Q, &p.HTAR2Q, &p.HPXS1Q, &p.HPXS2Q,
          &p.HPXSCQ, &p.HPXSEQ, &p.PDAR1Q, &p.PDAR2Q, &p.PPXS1Q, &p.PPXS2Q, &p.PPXSCQ, &p.PPXSEQ,
          &t.ZDFNFQ, &t.DIFNTQ, &t.ZDFNTQ, &t.DIFNRQ, &t.DDFNWQ, &t.DITUEQ, &t.DITUIQ, &t.DDTUWQ,
          &t.DDFNRQ, &t.DMTUEQ, &t.DNTUEQ, &t.DMFNDQ, &t.DNFNDQ, &t.DMTUIQ, &t.DNTUIQ})
      (*a)(k) = 0.0f;
    for (auto* a : {&p.JHIXSQ, &p.JPIXSQ, &p.JFIXSQ, &p.JMIXSQ, &t.JTPFNQ, &t.NFNCRQ})
      (*a)(k) = 0;
    // Slot 1 is shared, so clearing one fin type also drops the tube material of the others.
    t.JEXMTQ(1) = 0;
    t.JEXMTQ(k + 1) = 0;
    t.CNEXMQ(1) = t.GDEXMQ(1) = 0.0f;
    t.CNEXMQ(k + 1) = t.GDEXMQ(k + 1) = 0.0f;
    t.JSHTUQ = 0;
  }

  // One databank call with requests (fin type, request) and their identities.
  int call(std::vector<std::pair<int, int>> requests, std::vector<std::string> ids) {
    // Requests of an earlier call must not be served again, so the four fin types start without
    // one. In a request 1 asks for a copy and 2 for a store.
    qpbund.JXUSEQ.fill(0);
    FArray<std::string, 4> identities;
    // Fin types count from 1 and the list from 0; a fin type beyond the end of the list gets a
    // blank identity of the full width.
    for (int k = 1; k <= 4; ++k)
      identities(k) = fixedText(k <= static_cast<int>(ids.size()) ? ids[k - 1] : "", 10);
    for (const auto& [k, r] : requests)
      qpbund.JXUSEQ(k) = r;
    // Starts at the value for success. The tests expect 2 to remain even when a warning was given,
    // and 1 after a fatal message.
    int status = 2;
    XSUSDB(identities, status);
    return status;
  }
  int store(int k, const std::string& id) {
    std::vector<std::string> ids(4);
    // The identity has to stand in the place of its fin type: for fin type 3 it goes to ids[2],
    // the others staying blank.
    ids[k - 1] = id;
    return call({{k, 2}}, ids);
  }
  int copy(int k, const std::string& id) {
    std::vector<std::string> ids(4);
    ids[k - 1] = id;
    return call({{k, 1}}, ids);
  }
};

TEST_F(XsideDatabank, StoredEntryIsCopiedBackByItsIdentity) {
  struct Case {
    int fin;
    bool nonCircular;
    const char* why;
  };
  // Fin types 1 and 3 are used so that an index mixed up between k and k + 1, or fixed at 1, shows
  // in the comparison.
  const Case cases[] = {
      {1, false, "round tubes, two data points"},
      {3, true, "non-circular tubes, coefficient and exponent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    // Exactly ten characters, "TRIAL FIN" and one digit, so the identity fills its field. The file
    // stays between the two cases, and the different digit keeps the second store from being
    // refused as a duplicate.
    const std::string id = "TRIAL FIN" + std::to_string(c.fin);
    fill(c.fin, c.nonCircular);
    ASSERT_EQ(store(c.fin, id), 2);
    EXPECT_EQ(messages(), Msgs{});
    // The copy below is made with request 1, the store with 2. The snapshot to compare with is
    // taken with the copy's request in place, so that the request itself makes no difference.
    qpbund.JXUSEQ(c.fin) = 1;
    const std::vector<std::string> stored = snapshotWorkingVariables();

    clear(c.fin);
    ASSERT_EQ(copy(c.fin, id), 2);
    EXPECT_EQ(messages(), Msgs{});
    if (c.nonCircular) {
      // The wall and fin root thicknesses stand in the places of the tip and
      // root diameters of the entry, and are copied into both.
      EXPECT_EQ(qgtube.DIFNTQ(c.fin), qgtube.DDTUWQ(c.fin));
      // fill() sets neither diameter for non-circular tubes. Once checked, both go back to zero so
      // that the whole snapshot can be compared.
      EXPECT_EQ(qgtube.DIFNRQ(c.fin), qgtube.DDFNRQ(c.fin));
      qgtube.DIFNTQ(c.fin) = 0.0f;
      qgtube.DIFNRQ(c.fin) = 0.0f;
    }
    EXPECT_EQ(snapshotWorkingVariables(), stored);
  }
}

TEST_F(XsideDatabank, NewEntryHasTheFileLayout) {
  // The expected text shows where the values go: the method digits 2, 2, 1, 1 open the entry,
  // 0.0004 becomes 0.400E-03 in element 14, and the fields not used by round tubes are written as
  // zero. The first entry of a new file gets number 1.
  fill(1, false);
  ASSERT_EQ(store(1, "FINDATA1"), 2);
  EXPECT_EQ(fileText(), "         1FINDATA1  0.200E+010.200E+010.100E+010.100E+01E\r\n"
                        "0.400E+010.600E-020.300E-010.600E+010.500E-020.250E-01\r\n"
                        "0.100E+010.433E+030.572E-010.400E-030.254E-010.120E+02\r\n"
                        "0.600E+010.200E-020.205E+030.270E+040.450E+020.785E+04\r\n"
                        "0.000E+000.254E-010.212E-010.000E+000.000E+000.100E+02\r\n");
  EXPECT_EQ(qdvice.MUSRXQ, 52);
  EXPECT_FALSE(io::isOpen(kXsideDatabankUnit)) << "the unit is closed, the file kept";
}

TEST_F(XsideDatabank, DuplicateIdentityIsNotStored) {
  writeFile(entryText(1, "FINDATA1"));
  fill(2, false);
  EXPECT_EQ(store(2, "FINDATA1"), 2);
  EXPECT_EQ(messages(), Msgs{"W592"});
  // The first integer of the message is the fin type that asked, here 2, not the number of the
  // entry already on file.
  EXPECT_EQ(record(592).intValues(1), 2);
  EXPECT_EQ(fileText(), entryText(1, "FINDATA1"));
}

TEST_F(XsideDatabank, TwoFinTypesStoringOneIdentityStoreTheFirst) {
  fill(1, false);
  fill(2, false);
  // A value unlike the 433 of fin type 1, so that the copy at the end shows whose data were
  // stored. The second request has to be checked against the file as the first one left it.
  qgtube.ZDFNFQ(2) = 394.0f;
  EXPECT_EQ(call({{1, 2}, {2, 2}}, {"SAME", "SAME"}), 2);
  EXPECT_EQ(messages(), Msgs{"W592"});
  EXPECT_EQ(record(592).intValues(1), 2);
  clear(3);
  copy(3, "SAME");
  EXPECT_EQ(qgtube.ZDFNFQ(3), 433.0f) << "the data of fin type 1";
}

TEST_F(XsideDatabank, MissingOrEmptyFileHasNoEntries) {
  for (bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "empty file" : "missing file");
    SetUp();
    if (exists) writeFile("");
    // Four requests in one call give four messages in the order of the fin types: a missing entry
    // does not stop the others from being looked up. The number depends on the fin type, 570 being
    // that of fin type 1.
    EXPECT_EQ(call({{1, 1}, {2, 1}, {3, 1}, {4, 1}}, {"A", "B", "C", "D"}), 1);
    EXPECT_EQ(messages(), (Msgs{"F570", "F571", "F590", "F591"}));
    EXPECT_EQ(io::fileExists(path()), exists) << "a copy creates no file";
  }
  // A store into a missing file writes the first entry.
  SetUp();
  // The loop leaves its empty file behind, and SetUp() does not clear the folder.
  std::filesystem::remove(path());
  fill(1, false);
  EXPECT_EQ(store(1, "FIRST"), 2);
  EXPECT_EQ(fileText().substr(0, 20), "         1FIRST     ");
}

TEST_F(XsideDatabank, KindNEntryGivesItsTwentyElements) {
  // Kind N ends after 4 + 6 + 6 + 4 = 20 elements, one line and two fields short of kind E. The
  // entry behind it is there to show that the reader goes on at the right line; taking this one
  // for kind E would swallow the header of NEXT.
  writeFile(header(4, "OLDFIN", "0.100E+010.100E+010.100E+010.100E+01", 'N') + "\r\n" +
            "0.400E+010.500E+020.300E+020.600E+010.600E+020.500E+02\r\n"
            "0.100E+010.433E+030.572E-010.400E-030.254E-010.120E+02\r\n"
            "0.600E+010.200E-020.205E+030.270E+04\r\n" +
            entryText(5, "NEXT"));
  clear(1);
  qgtube.CNEXMQ(1) = 0.0f;
  qgtube.JSHTUQ = 0;
  // Elements 24 and 25 are not in this entry, so the diameters come from the case and the wall
  // from them: (0.03 - 0.026) / 2 = 0.002.
  qgtube.DITUEQ(1) = 0.03f;
  qgtube.DITUIQ(1) = 0.026f;
  EXPECT_EQ(copy(1, "OLDFIN"), 2);
  EXPECT_EQ(qpbund.GXAR1Q(1), 4.0f);
  EXPECT_EQ(qpbund.HTAR2Q(1), 60.0f);
  EXPECT_EQ(qgtube.ZDFNFQ(1), 433.0f);
  EXPECT_EQ(qgtube.NFNCRQ(1), 6);
  EXPECT_EQ(qgtube.GDEXMQ(2), 2700.0f);
  EXPECT_EQ(qgtube.CNEXMQ(1), 0.0f) << "element 21 is not in an entry of kind N";
  EXPECT_EQ(qgtube.DITUEQ(1), 0.03f);
  EXPECT_FLOAT_EQ(qgtube.DDTUWQ(1), 0.002f);
  // Also sets the shared slot 1 to zero, so the 45 checked below comes from element 21 of NEXT.
  clear(2);
  EXPECT_EQ(copy(2, "NEXT"), 2) << "the entry after it is read by its own kind";
  EXPECT_EQ(qgtube.CNEXMQ(1), 45.0f);
}

TEST_F(XsideDatabank, IdentitiesCompareAllTenCharacters) {
  writeFile(entryText(1, "ABC") + entryText(2, " ABC") + entryText(3, "ABCDEFGHIJ"));
  struct Case {
    const char* request;
    int number;  // of the entry found, 0 none
  };
  // Requests are filled up with blanks to ten characters, so "ABC" matches. A leading blank, lower
  // case letters or a missing tenth letter make a different identity.
  const Case cases[] = {{"ABC", 1}, {" ABC", 2}, {"ABCDEFGHIJ", 3}, {"abc", 0}, {"ABCDEFGHI", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    SetUp();
    writeFile(entryText(1, "ABC") + entryText(2, " ABC") + entryText(3, "ABCDEFGHIJ"));
    // Each entry holds 433 in this place, so 433 or an untouched 0 tells a found entry from a
    // missing one.
    qgtube.ZDFNFQ(1) = 0.0f;
    const int status = copy(1, c.request);
    EXPECT_EQ(status, c.number > 0 ? 2 : 1);
    EXPECT_EQ(qgtube.ZDFNFQ(1), c.number > 0 ? 433.0f : 0.0f);
  }
}

TEST_F(XsideDatabank, GivenValuesTakePrecedenceOverTheEntry) {
  writeFile(entryText(1, "FIN"));
  clear(1);
  // Each of these values differs from the entry's (433, 1, 12 and 0.0212), so the checks can tell
  // which side won.
  qgtube.ZDFNFQ(1) = 500.0f;
  qgtube.JTPFNQ(1) = 4;
  qgtube.JEXMTQ(2) = 7;
  qgtube.DITUIQ(1) = 0.02f;
  copy(1, "FIN");
  EXPECT_EQ(qgtube.ZDFNFQ(1), 500.0f);
  EXPECT_EQ(qgtube.JEXMTQ(2), 7);
  EXPECT_EQ(qgtube.DITUIQ(1), 0.02f);
  EXPECT_EQ(qgtube.JTPFNQ(1), 1) << "the fin type code is always the entry's";
  EXPECT_EQ(qpbund.JHIXSQ(1), 1);
  // The given inner diameter 0.02 goes with the entry's outer 0.0254: (0.0254 - 0.02) / 2 =
  // 0.0027, not the 0.0021 of the entry's own pair.
  EXPECT_FLOAT_EQ(qgtube.DDTUWQ(1), 0.0027f) << "from the diameters in use";
}

// An entry bypasses the range check of the deck: its copy checks what the
// transfer and the calculation take from it, reports the first element out of
// range and takes nothing from the entry.
TEST_F(XsideDatabank, EntryWithAValueOutOfRangeIsReportedAndNotCopied) {
  struct Case {
    int element;
    const char* text;  // E9.3 field
    float value;
    const char* why;
  };
  const Case cases[] = {
      {1, "0.300E+07", 3.0e6f, "a method digit of three million"},
      {4, "-.100E+01", -1.0f, "a negative method digit"},
      {3, "0.100E+02", 10.0f, "a method digit of 10"},
      {11, "0.160E+02", 16.0f, "a fin type code beyond the permitted 0-15"},
      {16, "-.800E+01", -8.0f, "a fin material below the permitted -6"},
      {17, "0.101E+03", 101.0f, "more studs per crown than the permitted 100"},
      {23, "0.300E+01", 3.0f, "a tube shape other than 0-2"},
      {28, "0.510E+02", 51.0f, "a tube material beyond the permitted 50"},
      {24, "0.300E+39", 3.0e38f, "a diameter beyond any given value"},
      {8, "-.200E+16", -2.0e15f, "a performance value beyond any given value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    // The entry of entryText with the one element replaced.
    std::string text = entryText(1, "BAD") + entryText(2, "GOOD");
    const int line = c.element <= 4 ? 0 : (c.element - 5) / 6 + 1;
    const int field = c.element <= 4 ? c.element - 1 : (c.element - 5) % 6;
    std::size_t at = 0;
    for (int l = 0; l < line; ++l)
      at = text.find("\r\n", at) + 2;
    // In the header the elements start behind the number and the identity, 20 characters in. The
    // replacement has the nine characters of the field, so nothing behind it moves. The offsets
    // hold because BAD is the first entry of the file.
    at += static_cast<std::size_t>((line == 0 ? 20 : 0) + 9 * field);
    text.replace(at, 9, c.text);
    writeFile(text);
    clear(1);
    clear(2);
    qgtube.ZDFNFQ(1) = 0.0f;
    // Both fin types ask in one call: the status is 1 for the bad entry, yet fin type 2 must still
    // get its data.
    EXPECT_EQ(call({{1, 1}, {2, 1}}, {"BAD", "GOOD"}), 1);
    EXPECT_EQ(messages(), Msgs{"F551"});
    const MessageRecord& r = record(551);
    EXPECT_EQ(r.intValues(1), 1) << "fin type";
    EXPECT_EQ(r.intValues(2), c.element);
    EXPECT_EQ(r.realValues(1), c.value);
    EXPECT_EQ(qpbund.JHIXSQ(1), 0) << "nothing is taken from the entry";
    EXPECT_EQ(qgtube.JTPFNQ(1), 0);
    EXPECT_EQ(qgtube.ZDFNFQ(1), 0.0f);
    EXPECT_EQ(qgtube.ZDFNFQ(2), 433.0f) << "the other fin type is served";
  }
  // As printed, for the method digit of three million.
  SetUp();
  // The lines are checked by their place in the message output, so SetUp() has to start it afresh
  // after the messages of the loop. Offset 20 is element 1.
  std::string text = entryText(1, "BAD");
  text.replace(20, 9, "0.300E+07");
  writeFile(text);
  copy(1, "BAD");
  const std::vector<std::string>& printed = *io::memoryRecords(testing::kErrorsUnit);
  ASSERT_GE(printed.size(), 4u);
  EXPECT_EQ(printed[1], " ** FATAL ERROR  551 **");
  EXPECT_EQ(printed[2], " REASON:           THE X-SIDE USER DATABANK ENTRY FOR TUBE TYPE  1 HAS A");
  EXPECT_EQ(printed[3], "                   VALUE OUT OF RANGE (3.0000E+06 IN ELEMENT   1).");
}

// The transfer builds the method code 1000 H + 100 P + 10 F + M of a fin type
// from the digits it copied: a digit of three million would overflow it.
TEST_F(XsideDatabank, ABadEntryNeverReachesTheTransfer) {
  int jexec = 0;
  CLRINP(jexec);
  qcntrl.JOPTNQ = 9;
  qcntrl.JPROGQ = 2;
  // Lays the values into the row of a record as the deck reader's result would stand there, with a
  // flag beside each item: 6 for a given value, 0 for none.
  auto put = [](int block, int record, std::vector<float> values) {
    const int r = findRow(block, record, 0);
    ASSERT_GT(r, 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int item = static_cast<int>(i) + 1;
      // The mark for an item left out is 1.0e-20 itself, and the comparison is strict, so such an
      // item counts as not given. So does a plain 0.
      const bool given = values[i] > 1.0e-20f;
      switch (blockArray(block)) {
      case InputArray::DTOP:
        inputBlocks.DTOP(item, r) = values[i];
        inputBlocks.IDTOP(item, r) = given ? 6 : 0;
        break;
      case InputArray::DTGM:
        inputBlocks.DTGM(item, r) = values[i];
        inputBlocks.IDTGM(item, r) = given ? 6 : 0;
        break;
      default:
        inputBlocks.DTPR(item, r) = values[i];
        inputBlocks.IDTPR(item, r) = given ? 6 : 0;
        break;
      }
    }
  };
  constexpr float kU = 1.0e-20f;
  // A small case, as the input checks leave it, whose fin type 1 asks for
  // the entry.
  put(kBlockOptions, 20, {kU, 10});
  put(kBlockGeometry, 102, {1, 1, 1, 1, 2});
  put(kBlockGeometry, 105, {2, 4, 2});
  put(kBlockGeometry, 106, {2, 20});
  put(kBlockGeometry, 109, {80, 6, 6, 0.06f, 30});
  put(kBlockGeometry, 110, {0.02f, 0.025f, kU, 1, 0});
  put(kBlockGeometry, 111, {1, 400, 0.057f, 0.0004f, 0.025f});
  put(kBlockTubeside, 202, {1, 10});
  put(kBlockTubeside, 204, {350, 320, 500000, 20000});
  put(kBlockXside, 202, {2, 100});
  put(kBlockXside, 250, {3, kU, kU, 1});
  put(kBlockXside, 251, {300, 0});
  std::string text = entryText(1, "FINDATA1");
  // With H = 3000000 the term 1000 H would be 3000000000, above the 2147483647 a 32-bit integer
  // can hold. The check in the copy has to stop the run before this sum is made.
  text.replace(20, 9, "0.300E+07");
  writeFile(text);
  deckReader.names(1) = fixedText("FINDATA1", 10);
  int status = 2;
  INPSET(deckReader.names, inputBlocks, status);
  EXPECT_EQ(status, 1);
  // No other message may follow: INPSET has to give up on the refused entry without going on to
  // use it.
  EXPECT_EQ(messages(), Msgs{"F551"});
}

// These are the neighbours of values refused above: digit 9 against 10, fin type code 15 against
// 16, 100 studs against 101, tube shape 2 against 3 and tube material 50 against 51. A limit moved
// by one fails in one of the two tests.
TEST_F(XsideDatabank, EntriesAtTheLimitsAreCopied) {
  // Method digits 9 and 5 (a heat-transfer scaling factor stored by the
  // transfer), the permitted limits of the codes and the count, and a value
  // of 1E15.
  writeFile(header(1, "EDGE", "0.500E+010.900E+010.900E+010.000E+00", 'E') + "\r\n" +
            "0.100E+160.500E+020.300E+020.600E+010.600E+020.500E+02\r\n"
            "0.150E+020.433E+030.572E-010.400E-030.254E-010.000E+00\r\n"
            "0.100E+030.000E+000.205E+030.270E+040.450E+020.785E+04\r\n"
            "0.200E+010.254E-010.212E-010.000E+000.000E+000.500E+02\r\n");
  clear(1);
  EXPECT_EQ(copy(1, "EDGE"), 2);
  EXPECT_EQ(messages(), Msgs{});
  EXPECT_EQ(qpbund.JHIXSQ(1), 5);
  EXPECT_EQ(qpbund.JPIXSQ(1), 9);
  EXPECT_EQ(qgtube.JTPFNQ(1), 15);
  EXPECT_EQ(qgtube.JEXMTQ(2), 0);
  EXPECT_EQ(qgtube.NFNCRQ(1), 100);
  EXPECT_EQ(qgtube.JSHTUQ, 2);
  EXPECT_EQ(qgtube.JEXMTQ(1), 50);
}

TEST_F(XsideDatabank, FileNameByFileOpenMode) {
  // Modes 3 and 4 store in the user's copy in the Windows folder; a user
  // without one reads the copy shipped in the module folder.
  setenv("KELD_WINDIR", "/home/user/.config/keld", 1);
  struct Case {
    int mode;
    const char* folder;
    const char* stored;
    const char* read;
  };
  // A folder that ends in a slash or a backslash gets no second separator, and an empty one leaves
  // the bare file name. The read path falls back to the module folder as long as no XSUSER.DAT
  // lies in the Windows folder named above.
  const Case cases[] = {
      {3, "/opt/keld", "/home/user/.config/keld/XSUSER.DAT", "/opt/keld/XSUSER.DAT"},
      {3, "/opt/keld/", "/home/user/.config/keld/XSUSER.DAT", "/opt/keld/XSUSER.DAT"},
      {3, "C:\\KELD\\", "/home/user/.config/keld/XSUSER.DAT", "C:\\KELD\\XSUSER.DAT"},
      {3, "", "/home/user/.config/keld/XSUSER.DAT", "XSUSER.DAT"},
      {4, "/opt/keld", "/home/user/.config/keld/XSUSER.DAT", "/opt/keld/XSUSER.DAT"},
      {1, "/opt/keld", "fort.52", "fort.52"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    qcntrl.JFILEQ = c.mode;
    qcntrl.moduleFolder = fixedText(c.folder, kPathWidth);
    EXPECT_EQ(xsideDatabankPath(), c.stored);
    EXPECT_EQ(xsideDatabankReadPath(), c.read);
  }
  // In mode 2 the environment variable USRXDB gives the path for storing and reading alike, and
  // without it the file is called USRXDB. The module folder plays no part.
  qcntrl.JFILEQ = 2;
  unsetenv("USRXDB");
  EXPECT_EQ(xsideDatabankPath(), "USRXDB");
  EXPECT_EQ(xsideDatabankReadPath(), "USRXDB");
  setenv("USRXDB", "/data/xside.dat", 1);
  EXPECT_EQ(xsideDatabankPath(), "/data/xside.dat");
  // TearDown() gives back KELD_WINDIR but not this variable, which would otherwise remain set for
  // later tests of the same process.
  unsetenv("USRXDB");
}

// The databank is the user's: a store never writes the module (program)
// folder. A user without a copy of their own (or with an empty one) reads
// the shipped copy, and the first store writes the user's copy from it, in a
// Windows folder made for it; from then on the user's copy is read.
TEST_F(XsideDatabank, EntriesAreStoredInTheUsersCopyStartedFromTheShippedOne) {
  const std::string shipped = entryText(1, "SHIPPED");
  writeFile(shipped);
  // A folder that does not exist yet, below the scratch folder. From here on the two copies are
  // different files, and fileText() and writeFile() reach the shipped one.
  const std::string windows = folder_.file("home/.config/keld");
  setenv("KELD_WINDIR", windows.c_str(), 1);
  const std::string user = windows + "/XSUSER.DAT";

  clear(1);
  ASSERT_EQ(copy(1, "SHIPPED"), 2) << "a user without a copy reads the shipped one";
  EXPECT_EQ(messages(), Msgs{});
  EXPECT_FALSE(std::filesystem::exists(user)) << "a copy writes nothing";

  for (const char* before : {"none", "empty"}) {
    SCOPED_TRACE(before);
    // Takes away the user's copy of the pass before, which would already hold MINE and turn the
    // store into a duplicate.
    std::filesystem::remove_all(folder_.file("home"));
    if (std::string(before) == "empty") {
      std::filesystem::create_directories(windows);
      std::ofstream(user, std::ios::binary).flush();
    }
    fill(2, false);
    ASSERT_EQ(store(2, "MINE"), 2);
    EXPECT_EQ(messages(), Msgs{});
    EXPECT_EQ(fileText(), shipped) << "the shipped copy is left as it was";
    std::ifstream in(user, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    ASSERT_EQ(s.str().substr(0, shipped.size()), shipped);
    // The shipped entries come first, unchanged, and the new one is numbered after them: 2 behind
    // the shipped 1.
    EXPECT_EQ(s.str().substr(shipped.size(), 20), "         2MINE      ");
  }

  // The user's copy now holds an entry the shipped one lacks, and is read.
  writeFile("");
  // The shipped copy has just been emptied, so MINE can come from nowhere but the user's copy.
  clear(2);
  ASSERT_EQ(copy(2, "MINE"), 2);
  EXPECT_EQ(messages(), Msgs{});
  EXPECT_EQ(qpbund.JHIXSQ(2), 2);
}

TEST_F(XsideDatabank, NewEntryNumberFollowsTheLastEntry) {
  writeFile(entryText(7, "ONE") + entryText(9, "TWO"));
  fill(1, false);
  store(1, "THREE");
  const std::string text = fileText();
  // The number is that of the last entry plus one, 9 + 1 = 10, not the count of entries plus one,
  // which would be 3. The new entry starts after two entries of 283 characters, at 566.
  EXPECT_EQ(text.substr(2 * entryText(1, "").size(), 20), "        10THREE     ");
}

TEST_F(XsideDatabank, FullDatabankTakesNoMoreAndIgnoresTheRest) {
  std::string hundred;
  for (int n = 1; n <= kXsideDatabankEntries; ++n)
    hundred += entryText(n, "E" + std::to_string(n));
  writeFile(hundred);
  fill(1, false);
  // A full databank gives a warning and leaves the status at 2, so a run is not stopped for a
  // store that could not be made. Reading goes on working up to entry 100.
  EXPECT_EQ(store(1, "NEW"), 2);
  EXPECT_EQ(messages(), Msgs{"W550"});
  EXPECT_EQ(record(550).intValues(1), 100);
  EXPECT_EQ(fileText(), hundred);
  clear(2);
  EXPECT_EQ(copy(2, "E100"), 2);

  SetUp();
  writeFile(hundred + entryText(101, "E101"));
  EXPECT_EQ(copy(1, "E101"), 1);
  // Entry 101 is on file but lies beyond the limit, so its identity is reported as not found. The
  // fatal message comes first because messages() lists the warnings last.
  EXPECT_EQ(messages(), (Msgs{"F570", "W550"}));
}

TEST_F(XsideDatabank, IncompleteLastEntryIsReadByItsFirstLinesAndTakesNothingAfterIt) {
  const std::string whole = entryText(1, "WHOLE");
  const std::string part = header(2, "PART", "0.300E+010.100E+010.100E+010.100E+01", 'E') +
                           "\r\n0.400E+010.500E+020.300E+020.600E+010.600E+020.500E+02\r\n"
                           "0.100E+010.433E+03XXXXXXXXX\r\n";
  writeFile(whole + part);
  clear(1);
  // A fin type code is otherwise taken from the entry even over a given one, so the 4 that remains
  // shows that nothing of the broken line was used. That goes for its readable fields too: element
  // 12 reads 433, yet ZDFNFQ stays 0.
  qgtube.JTPFNQ(1) = 4;
  EXPECT_EQ(copy(1, "PART"), 2);
  EXPECT_EQ(qpbund.JHIXSQ(1), 3);
  EXPECT_EQ(qpbund.HPXS1Q(1), 50.0f);
  EXPECT_EQ(qgtube.JTPFNQ(1), 4) << "line 3 could not be read";
  EXPECT_EQ(qgtube.ZDFNFQ(1), 0.0f);

  fill(2, false);
  EXPECT_EQ(store(2, "NEW"), 2);
  EXPECT_EQ(messages(), Msgs{"W550"});
  EXPECT_EQ(fileText(), whole + part) << "a new entry would not be found behind it";
}

TEST_F(XsideDatabank, BlankLinesAtTheEndGiveWayToANewEntry) {
  writeFile(entryText(1, "ONE") + "\r\n   \r\n");
  fill(1, false);
  EXPECT_EQ(store(1, "TWO"), 2);
  EXPECT_EQ(messages(), Msgs{});
  clear(2);
  EXPECT_EQ(copy(2, "TWO"), 2);
  // Two entries of 283 characters and nothing else: the blank lines are gone, not kept between the
  // entries, and they do not count as an incomplete entry that would block the store.
  EXPECT_EQ(fileText().size(), 2 * entryText(1, "").size());
}

// A file in the databank's place that is no bounded regular file is refused
// at once (never waited on, never read past the limit), with the file's name
// and the reason. A copy meets it in its read: 572 (the databank is not
// there as one) with the reason beside it. A store meets it in its lock,
// whose own failure says what happened: no 572, which would say the file is
// missing.
TEST_F(XsideDatabank, AFileThatIsNoBoundedRegularFileIsRefusedWithItsReason) {
  platform::test::Watchdog watchdog;
  for (const auto& c : platform::test::kRefusedFiles) {
    SCOPED_TRACE(c.what);
    for (const bool storing : {false, true}) {
      SCOPED_TRACE(storing ? "store" : "copy");
      SetUp();
      ASSERT_TRUE(platform::test::makeRefusedFile(c.kind, path(), xf::kMaxDatabankBytes));
      fill(1, false);
      EXPECT_EQ(storing ? store(1, "ANY") : copy(1, "ANY"), 1);
      // An oversized file is still a regular one, so a store gets past its lock and fails in the
      // read, with 572 as for a copy. The other kinds are turned away by the lock, without a
      // numbered message.
      const bool lockRefuses = storing && c.kind != platform::test::RefusedKind::Oversized;
      EXPECT_EQ(messages(), lockRefuses ? Msgs{} : Msgs{"F572"});
      const std::optional<io::IoFailure> failure = io::takeIoFailure();
      ASSERT_TRUE(failure.has_value());
      EXPECT_EQ(failure->file, path());
      // The reason differs between store and copy just for the link: the lock names the link
      // itself, while the read names what it found there. A folder is named as such on both ways.
      const char* reason = c.kind == platform::test::RefusedKind::Oversized ? "is too large"
                           : c.kind == platform::test::RefusedKind::Folder  ? "folder"
                           : lockRefuses && c.kind == platform::test::RefusedKind::LinkToZero
                               ? "symbolic link"
                               : "not a regular file";
      EXPECT_NE(failure->what.find(reason), std::string::npos) << failure->what;
      struct stat st {};
      // lstat looks at the name itself and does not follow a link. The file must still be there,
      // and the oversized one must have the length it was made with, so neither way cut it or
      // wrote to it.
      ASSERT_EQ(::lstat(path().c_str(), &st), 0);
      if (c.kind == platform::test::RefusedKind::Oversized) {
        EXPECT_EQ(st.st_size, static_cast<off_t>(xf::kMaxDatabankBytes) + 1) << "left as it was";
      }
    }
  }
}

// Two runs storing at once: every entry of both lands whole, numbered in turn.
TEST_F(XsideDatabank, ConcurrentStoresBothLandWhole) {
  constexpr int kEach = 20;
  auto storeAll = [this](char prefix) {
    int failures = 0;
    for (int i = 1; i <= kEach; ++i) {
      fill(1, false);
      // Values 101 to 120 tie the data to the identity, and three digits are kept exactly by the
      // file.
      qgtube.ZDFNFQ(1) = static_cast<float>(100 + i);
      if (store(1, std::string(1, prefix) + std::to_string(i)) != 2) ++failures;
    }
    return failures;
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // _exit leaves without running destructors; a normal way out of the child would let its copy of
  // the fixture remove the scratch folder the parent is still using. The result goes back as exit
  // status because the child's counts and messages live in its own memory.
  if (child == 0) _exit(storeAll('B') == 0 ? 0 : 1);
  const int parentFailures = storeAll('A');
  int childStatus = 0;
  // Waiting comes before reading the file, since the child may still be storing when the parent
  // has finished.
  ASSERT_EQ(waitpid(child, &childStatus, 0), child);
  ASSERT_TRUE(WIFEXITED(childStatus));
  EXPECT_EQ(WEXITSTATUS(childStatus), 0);
  EXPECT_EQ(parentFailures, 0);
  EXPECT_EQ(messages(), Msgs{});

  const std::string text = fileText();
  // 40 entries of 283 characters make 11320; an entry lost, cut short or written over by the other
  // process would change the length.
  EXPECT_EQ(text.size(), 2 * kEach * entryText(1, "").size());
  std::set<int> numbers;
  for (std::size_t at = 0; at < text.size(); at += entryText(1, "").size())
    numbers.insert(std::stoi(text.substr(at, 10)));
  EXPECT_EQ(numbers.size(), 2u * kEach);
  EXPECT_EQ(*numbers.begin(), 1);
  // 40 different numbers with 1 as the smallest and 40 as the largest leave no gap and no
  // repetition.
  EXPECT_EQ(*numbers.rbegin(), 2 * kEach);
  for (char prefix : {'A', 'B'}) {
    for (int i = 1; i <= kEach; ++i) {
      SCOPED_TRACE(std::string(1, prefix) + std::to_string(i));
      // Without this the value of the entry before would count as given and be kept instead of the
      // one on file.
      clear(2);
      EXPECT_EQ(copy(2, std::string(1, prefix) + std::to_string(i)), 2);
      EXPECT_EQ(qgtube.ZDFNFQ(2), static_cast<float>(100 + i));
    }
  }
}

}  // namespace
}  // namespace keld::engine
