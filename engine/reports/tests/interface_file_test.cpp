// The interface file: a golden file of a fixture case, the record rules in
// every record (checked by a reader of this test that knows only those
// rules), the input copy of a case from its deck, the sections a failed case
// and a case from a data image write, the copies of the errors file and the
// second interface file once per case, the stream, property, curve and
// composition sections, and the results copied into the caller's data image.
//
// tests/golden/interface_case.KDF was checked by hand once against the record
// tables (markers and their order, the values of the fixture's blocks in
// their positions, the unset and end markers). After an intended change,
// rewrite it with
//
//   KELD_UPDATE_GOLDEN=1 build/asan/engine/reports/keld_engine_reports_tests
//   --gtest_filter='InterfaceFile.GoldenFileOfAFixtureCase'
//
// and review the diff before committing it.

#include "engine/reports/interface_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/data_image.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/messages.h"
#include "engine/reports/interface_properties.h"
#include "engine/reports/report_seams.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace interface_file_test {

namespace io = keld::platform;
using Lines = std::vector<std::string>;

// SetUp stores these unit numbers in qdvice, which is how WRTITF learns where to read and write.
// 12 is the interface file, 15 the input deck, 23 the errors file and 61 the second interface file
// with the step lines.
constexpr int kInterface = 12;
constexpr int kDeck = 15;
constexpr int kErrors = 23;
constexpr int kSteps = 61;

// A unit without memory records gives an empty list. The result is a copy, so it stays as it was
// when the test writes more or closes the unit.
Lines records(int unit) {
  const std::vector<std::string>* r = io::memoryRecords(unit);
  return r == nullptr ? Lines{} : *r;
}

// ---------------------------------------------------------------------------
// A reader of the file from its record rules alone: a line whose first
// non-blank characters are "%%" is a marker; the lines up to the next marker
// are its section; value lines hold numbers separated by blanks; lines that
// begin with " %*" are comments.

struct Section {
  std::string marker;  // without the leading blank
  Lines lines;
};

// An end marker opens a section of its own, so stray lines behind "%%END INPUT" would be found
// under that marker. Lines before the first marker are dropped.
std::vector<Section> sections(const Lines& file) {
  std::vector<Section> out;
  for (const std::string& l : file) {
    const std::size_t first = l.find_first_not_of(' ');
    if (first != std::string::npos && l.compare(first, 2, "%%") == 0) {
      // Trailing blanks of a marker are cut here, so a test about them has to look at the raw
      // records, as the composition test does for "%%FRAC".
      out.push_back({std::string(trimRight(l.substr(first))), {}});
    } else if (!out.empty()) {
      out.back().lines.push_back(l);
    }
  }
  return out;
}

Lines markers(const std::vector<Section>& s) {
  Lines m;
  for (const Section& x : s)
    m.push_back(x.marker);
  return m;
}

// Values are split at blanks alone. Two numbers that run into each other, such as 1.0-2.0, come
// out as one token.
std::vector<double> numbers(const Lines& lines) {
  std::vector<double> v;
  for (const std::string& l : lines) {
    if (l.rfind(" %*", 0) == 0) continue;
    std::istringstream in(l);
    for (std::string token; in >> token;) {
      char* end = nullptr;
      const double d = std::strtod(token.c_str(), &end);
      // strtod stops at the first character it can't use, and anything but the end of the token
      // there fails the test. The leading number is still stored, so the positions of the later
      // values do not shift.
      EXPECT_EQ(*end, '\0') << "not a number: " << token << " in \"" << l << "\"";
      v.push_back(d);
    }
  }
  return v;
}

// Value k (from 1) of a value record.
double at(const std::vector<double>& v, int k) { return v.at(static_cast<std::size_t>(k - 1)); }

// The tolerance is relative above 1 and absolute below it, in line with values printed to about
// six digits. For an expected 1e-20 it asks for a magnitude of at most 5e-6, which both a zero and
// the unset marker meet.
bool near(double value, double expected) {
  return std::fabs(value - expected) <= 5e-6 * std::max(1.0, std::fabs(expected));
}

// These are the sections with a fixed number of values, each length a multiple of 6 because a line
// holds six. Sections such as "%%INTS" and "%%PROP" vary in length, give their own count and are
// left out.
const std::map<std::string, int> kRecordLengths = {
    {"%%CONTROL", 24}, {"%%DIAGNOSTIC", 24}, {"%%GEOM", 690}, {"%%FINS Fin", 30}, {"%%PROC", 180},
    {"%%STRE", 240},   {"%%MISC", 174},      {"%%TSPD", 306}, {"%%XSPD", 18},     {"%%DESI", 24}};

int recordLength(const std::string& marker) {
  // Fin sections carry the number of the fin type in their marker, so they share one entry found
  // by its beginning. A marker without an entry gives 0, which checkEveryRecord takes as "no fixed
  // record".
  const std::string key = marker.rfind("%%FINS Fin", 0) == 0 ? "%%FINS Fin" : marker;
  const auto it = kRecordLengths.find(key);
  return it == kRecordLengths.end() ? 0 : it->second;
}

// The value record of a section: N values in N / 6 lines of 78 characters,
// value 1 = N, value N = 2E20. The diagnostic section's copied lines follow
// its record.
std::vector<double> checkedRecord(const Section& s) {
  SCOPED_TRACE(s.marker);
  const int N = recordLength(s.marker);
  EXPECT_GT(N, 0);
  EXPECT_EQ(N % 6, 0);
  const auto lines = static_cast<std::size_t>(N / 6);
  EXPECT_GE(s.lines.size(), lines);
  // EXPECT_GE does not stop the function, and the range taken below needs this many lines. The
  // empty vector returned here makes the caller's at() throw, so a short record can't pass
  // unnoticed.
  if (s.lines.size() < lines) return {};
  // Lines behind the record are left out, because those of the diagnostic section are copied
  // message texts and would fail as numbers.
  const Lines record(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(lines));
  for (const std::string& l : record)
    EXPECT_EQ(l.size(), 78u) << l;
  const std::vector<double> v = numbers(record);
  EXPECT_EQ(v.size(), static_cast<std::size_t>(N));
  if (v.size() != static_cast<std::size_t>(N)) return {};
  EXPECT_EQ(v.front(), N);
  EXPECT_TRUE(near(v.back(), 2e20));
  return v;
}

// Every record of the file keeps the rules; every section is closed or known.
void checkEveryRecord(const std::vector<Section>& file) {
  for (const Section& s : file) {
    if (recordLength(s.marker) > 0) checkedRecord(s);
  }
}

// ---------------------------------------------------------------------------

class InterfaceFile : public ::testing::Test {
 protected:
  // The writer takes its input from global blocks, so a value left by one case would show up in
  // the next. Tests with case tables call this again for each case and then fill the blocks with
  // fixtureCase.
  void SetUp() override {
    resetCommons();
    resetPropcalcBlocks();
    resetSeams();
    io::closeAllUnits();
    qgbund = QGBUND{};
    qgtube = QGTUBE{};
    qgunit = QGUNIT{};
    qpbund = QPBUND{};
    qhunit = QHUNIT{};
    qfanhw = QFANHW{};
    wpdtsx = WPDTSX{};
    wpdarx = WPDARX{};
    wgftsx = WGFTSX{};
    wstprp = WSTPRP{};
    weight = WEIGHT{};
    utsinl = UTSINL{};
    utsout = UTSOUT{};
    qtheat = QTHEAT{};
    a = ResultArrays{};
    status = 2;
    // The span does not own its words. It is emptied so that no later write reaches a vector that
    // belonged to an earlier test.
    image = {};
    qdvice.MINT1Q = kInterface;
    qdvice.MREADQ = kDeck;
    qdvice.MWARNQ = kErrors;
    qdvice.MINT2Q = kSteps;
    qdvice.MLNPRQ = 16;
    qdvice.MVDUSQ = 17;
    qcntrl.INOUTQ = 1;
    // The deck is not in this list because deck() opens it together with its lines.
    for (int unit : {kInterface, kErrors, kSteps, 16, 17})
      ASSERT_TRUE(io::openUnitMemory(unit, "unit " + std::to_string(unit)));
    deck({"START KELD6 FIX L", "001  1", "EXEC", "FINISH"});
    // The control record gives this number twice, whole as value 3 (6.32) and its two decimals as
    // value 4 (32).
    qcntrl.VERSNQ = 6.0f + 32.0f * 0.01f;
    setField(qcntrl.releaseDate, "31- 7-2004");
    setField(qcntrl.runTypeKey, "RATE");
    setField(qcntrl.ITMTAG, "ITEM-7");
    setField(qcntrl.ITMTTL, "GLYCOL COOLER");
    setField(qcntrl.runDate, "17-DEC-2026");
    setField(qcntrl.runTime, "0945");
    setField(qcntrl.inputPath, "/work/cases/aircooler.KDI");
    setField(qcntrl.OPTCOM[0], "FIRST COMMENT");
    qcntrl.JUNOPQ = 1;
    qcntrl.JOPTNQ = 9;
    qcntrl.JWARNQ = 2;
    qcntrl.JCNVGQ = 0;
    qcntrl.JUNIT(1) = 1;
  }
  // The blocks are reset here too, since tests that do not use this fixture run in the same
  // process.
  void TearDown() override {
    io::closeAllUnits();
    resetSeams();
    resetCommons();
    resetPropcalcBlocks();
  }

  void deck(const Lines& lines) {
    // The unit is closed first because SetUp has already opened it with a default deck, and a test
    // may replace that deck before it writes.
    io::closeUnit(kDeck);
    ASSERT_TRUE(io::openUnitMemory(kDeck, "deck", lines));
  }

  // The fixture case: two passes, one fin type, a bundle of three rows.
  void fixtureCase() {
    // The numbers are chosen to agree with each other. The 60 tubes are 30 in each of the 2
    // passes, and the pass drops of 1400 and 1600 further down add up to the 3000 of WDPRES(17).
    NTSPS = 2;
    NTUBN = 60;
    qgbund.JTPBNQ = 2;
    qgbund.NTURWQ = 3;
    qgbund.NTURMQ = 20;
    qgbund.ACBNFQ = 0.05f;
    qgtube.NTUSPQ = 10;
    qgtube.NFNTPQ = 1;
    qgtube.YDTUPQ = 0.0635f;
    qgtube.JTPFNQ(1) = 1;
    qgtube.RDFNHQ(1) = 0.0159f;
    qgtube.ZDFNTQ(1) = 0.0004f;
    qgtube.ZDFNFQ(1) = 433.0f;
    qgtube.DIFNRQ(1) = 0.0254f;
    qgtube.DIFNTQ(1) = 0.0572f;
    qgtube.NFNLRQ(1) = 3;
    qgtube.JEXMTQ(1) = 3;
    qgtube.GDEXMQ(1) = 7850.0f;
    qgunit.NTUPSQ(1) = 30;
    qgunit.NTUPSQ(2) = 30;
    qgunit.NNZINQ = 1;
    qgunit.NNZOTQ = 1;
    qgunit.NFABYQ = 2;
    qpbund.QDARIQ = kUnset;
    qtheat.QDTSIQ = 1.5e6f;
    // The two diameters give the wall thickness of the geometry record: (0.0254 - 0.0212) / 2 =
    // 0.0021.
    a.WDTUBE(1) = 0.0254f;
    a.WDTUBE(2) = 0.0212f;
    a.WDTUBE(9) = 0.0635f;
    a.WDTUBE(12) = 0.055f;
    a.WDTUBE(15) = 45.0f;
    a.WDTUBE(18) = 9.144f;
    a.WDFLOW(1) = 25.0f;
    a.WDFLOW(5) = 25.0f;
    a.WDFLOW(11) = 180.0f;
    a.WDSTRM(1) = 353.15f;
    a.WDSTRM(2) = 323.15f;
    a.WDSTRM(3) = 303.15f;
    a.WDSTRM(4) = 318.15f;
    a.WDSTRM(7) = 5.0e5f;
    a.WDSTRM(11) = 3.5e4f;
    a.WDHEAT(7) = -1.5e6f;
    // The tube record gives the reciprocal of this resistance, 1 / 0.0002 = 5000. WDHEAT(15) below
    // is zero, and its reciprocal must come out as unset.
    a.WDHEAT(13) = 0.0002f;
    a.WDHEAT(15) = 0.0f;
    // This drop and the 3000 of WDPRES(17) make 4000 in total, so the record shows shares of 25
    // and 75 per cent. For the X-side, 15 of 150 gives 10 per cent.
    a.WDPRES(14) = 1000.0f;
    a.WDPRES(17) = 3000.0f;
    a.WDPRES(20) = 150.0f;
    a.WDPRES(9) = 15.0f;
    wpdtsx.PDTS1W = 1000.0f;
    wpdtsx.passDrop(1, 2, 2) = 1400.0f;
    wpdtsx.passDrop(2, 2, 2) = 1600.0f;
    wpdtsx.PDTSCW(1) = 500.0f;
    wpdarx.PDARXW(1) = 120.0f;
    qhunit.TTTSBQ = 300.0f;
    // One liquid table of stream 1.
    pplevd.LEVSTR(1) = 1;
    ppstrd.LEVRNG(1, 1) = 1;
    ppstrd.LEVRNG(2, 1) = 1;
    setField(ppindt.SNAMES(1), "GLYCOL 40%");
    pplevd.PLEVEL(1) = 5.0e5f;
    pplevd.KPHASE(1) = 0;
    pplevd.KDSRC(1) = 1;
    pplevd.KTHXCD(1) = 1;
    pplevd.NLQPTS(1) = 2;
    for (int k = 1; k <= 2; ++k) {
      const float t = 300.0f + 50.0f * static_cast<float>(k - 1);
      // The rows are at 300 and 350, with densities of 1050 and 1050 - 0.5 * 50 = 1025. The array
      // counts from 0 and LIQTAB from 1, hence the c - 1 in the copy.
      const float row[6] = {t, 1050.0f - 0.5f * (t - 300.0f), 3500.0f, 0.004f, 0.4f, 0.05f};
      for (int c = 1; c <= 6; ++c)
        pptabs.LIQTAB(k, c, 1) = row[c - 1];
    }
    ppstrd.WMSTRM(1) = 40.0f;
  }

  // Kind 3 writes the full file and kind 2 the short set of a failed case. Calls append to the
  // same unit, so a test that writes twice finds both cases in it.
  void write(int kind, int ncase = 1, int flag = 0) {
    RunControl rc;
    rc.flag = flag;
    rc.dataImage = image;
    // The traps last until the end of this function, so an overflow or a division by zero inside
    // WRTITF is caught, while the arithmetic of the checks afterwards is not covered.
    platform::test::FpTraps traps;
    WRTITF(NTUBN, NTSPS, a, kind, ncase, status, rc);
  }

  std::vector<Section> file() const { return sections(records(kInterface)); }

 public:
  // The result refers into a static list that the next call replaces, so it must be used or copied
  // before then. With several sections of the same marker, the first is returned.
  const Section& only(const std::string& marker) const {
    static std::vector<Section> s;
    s = file();
    for (const Section& x : s) {
      if (x.marker == marker) return x;
    }
    static const Section none;
    ADD_FAILURE() << "no section " << marker;
    return none;
  }

  // These members are public because the case tables reach them through an InterfaceFile
  // reference, which C++ does not allow for protected members from within a derived test class.
  int NTSPS = 0;
  int NTUBN = 0;
  ResultArrays a;
  int status = 2;
  std::span<std::int32_t> image;
};

// The tests below pick sections by their position in this list: 9 is the geometry, 11 the
// tube-side and 12 the X-side process record, 20 the tube-side pressure drops and 23 the design
// record. A marker added in the middle moves those numbers.
const Lines kFullMarkers = {"%%CONTROL",
                            "%%END CONTROL",
                            "%%INPUT",
                            "%%END INPUT",
                            "%%DIAGNOSTIC",
                            "%%END DIAGNOSTICS",
                            "%%TITLE",
                            "%%END TITLE",
                            "%%OUTPUT",
                            "%%GEOM",
                            "%%FINS Fin 1",
                            "%%PROC",
                            "%%PROC",
                            "%%CONP  - The PPP Control Block",
                            "%%END CONP",
                            "%%PROP Stream  1   GLYCOL 40%",
                            "%%END PROP",
                            "%%STRE",
                            "%%MISC",
                            "%%EXTRA-DATA-NOT-DEFINED-IN-INTOUTV2",
                            "%%TSPD",
                            "%%XSPD",
                            "%%INTS",
                            "%%DESI",
                            "%%END EXTRA-DATA-NOT-DEFINED-IN-INTOUTV2",
                            "%%END OUTPUT"};

TEST_F(InterfaceFile, GoldenFileOfAFixtureCase) {
  fixtureCase();
  write(3);
  EXPECT_EQ(status, 2);
  const Lines lines = records(kInterface);
  std::string bytes;
  for (const std::string& l : lines)
    bytes += l + "\n";
  const std::filesystem::path golden =
      std::filesystem::path(KELD_TEST_DIR) / "golden" / "interface_case.KDF";
  const char* update = std::getenv("KELD_UPDATE_GOLDEN");
  // In update mode the file is written and the test ends without a comparison, so such a run
  // passes whatever the writer produced.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(golden, std::ios::binary | std::ios::trunc) << bytes;
    return;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no golden file " << golden;
  const std::string expected((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  // The comparison covers each byte, trailing blanks included, which the reader of this test does
  // not look at.
  EXPECT_EQ(bytes, expected);
}

// The reader of this test finds every section in the order of the file and
// every record within its rules, with the fixture's values in their places.
TEST_F(InterfaceFile, EveryRecordKeepsTheRecordRules) {
  fixtureCase();
  write(3);
  const std::vector<Section> s = file();
  EXPECT_EQ(markers(s), kFullMarkers);
  checkEveryRecord(s);

  const std::vector<double> control = checkedRecord(s[0]);
  EXPECT_TRUE(near(at(control, 3), 6.32));
  EXPECT_TRUE(near(at(control, 4), 32.0));
  EXPECT_EQ(at(control, 6), 7.0);
  EXPECT_EQ(at(control, 7), 2004.0);
  EXPECT_EQ(at(control, 16), 9.0);
  EXPECT_EQ(at(control, 17), 2.0);
  EXPECT_TRUE(near(at(control, 5), 1e-20)) << "unset";

  const std::vector<double> geom = checkedRecord(s[9]);
  EXPECT_EQ(at(geom, 55), 2.0);
  EXPECT_EQ(at(geom, 56), 60.0);
  // Half the difference of the two tube diameters in the fixture, 0.0042 / 2.
  EXPECT_TRUE(near(at(geom, 45), 0.0021));
  // Pitch 63.5 mm across, 55 mm along: diagonal 63.51 mm, angle 30.0 degrees.
  EXPECT_TRUE(near(at(geom, 46), std::sqrt(0.055 * 0.055 + 0.0635 * 0.0635 / 4)));
  EXPECT_NEAR(at(geom, 47), std::atan(0.0635 / 0.11) * 180 / M_PI, 1e-3);
  // The tube count of pass p is value 66 + p, so passes 1 and 2 are at 67 and 68.
  EXPECT_EQ(at(geom, 67), 30.0);
  EXPECT_EQ(at(geom, 68), 30.0);
  EXPECT_TRUE(near(at(geom, 69), 1e-20)) << "no third pass";
  EXPECT_EQ(at(geom, 590), 3.0);
  EXPECT_EQ(at(geom, 592), 7850.0);

  const std::vector<double> tube = checkedRecord(s[11]);
  EXPECT_EQ(at(tube, 2), 1.0);
  EXPECT_EQ(at(tube, 103), 1.5e6) << "a magnitude";
  // T = 1000 + 3000: 25 % in the inlet nozzles, 75 % in the tubes.
  EXPECT_TRUE(near(at(tube, 81), 25.0));
  EXPECT_TRUE(near(at(tube, 83), 75.0));
  EXPECT_TRUE(near(at(tube, 93), 5000.0));
  EXPECT_TRUE(near(at(tube, 95), 1e-20)) << "no wall resistance: no wall coefficient";
  // The resistance itself is reported as the zero it is. The coefficient next to it would need a
  // division by that zero, so it is left unset.
  EXPECT_EQ(at(tube, 96), 0.0);
  const std::vector<double> xside = checkedRecord(s[12]);
  EXPECT_EQ(at(xside, 78), 150.0);
  EXPECT_TRUE(near(at(xside, 79), 10.0));
  EXPECT_TRUE(near(at(xside, 93), 1e-20)) << "no X-side fouling";

  const std::vector<double> tspd = checkedRecord(s[20]);
  EXPECT_EQ(at(tspd, 2), 1000.0);
  EXPECT_EQ(at(tspd, 8), 1400.0) << "along the tubes of pass 1";
  EXPECT_EQ(at(tspd, 10), 500.0) << "the connection after pass 1";
  // A pass takes six values, so the drop along the tubes of pass 1 at value 8 has its counterpart
  // for pass 2 at 8 + 6 = 14.
  EXPECT_EQ(at(tspd, 14), 1600.0) << "along the tubes of pass 2";
  const std::vector<double> misc = checkedRecord(s[18]);
  // 20 tubes in a row, 10 from NTUSPQ and 0.05 from ACBNFQ multiply to 10.
  EXPECT_TRUE(near(at(misc, 169), 20 * 10 * 0.05));

  const std::vector<double> design = checkedRecord(s[23]);
  EXPECT_TRUE(near(at(design, 2), 1e-20)) << "not a design case";
  // Both enthalpies are zero in the fixture, which stands for "not found". The record then gets a
  // value far outside the stream's range, above it for the dew point and below it for the bubble
  // point.
  EXPECT_TRUE(near(at(design, 18), 1e20)) << "no dew point";
  EXPECT_TRUE(near(at(design, 19), -1e20)) << "no bubble point";
  EXPECT_EQ(at(design, 21), 300.0);
  EXPECT_EQ(qhunit.SHTSBQ, 0.0f) << "the block is not changed";
  EXPECT_EQ(qhunit.SHTSDQ, 0.0f);

  // Title: the texts in their widths; the verdict of a successful case.
  const Lines& title = s[6].lines;
  ASSERT_EQ(title.size(), 9u);
  EXPECT_EQ(title[0], " " + fixedText("RATE", 40));
  EXPECT_EQ(title[1], " ITEM-7  ");
  EXPECT_EQ(title[3], " " + fixedText("RUN SUCCESSFUL", 40));
  // Date and time share a field of 40 characters behind the leading blank: 11 for the date, a
  // blank, 4 for the time and 24 blanks.
  EXPECT_EQ(title[4], " 17-DEC-2026 0945" + blankText(24));
  EXPECT_EQ(title[5], " " + fixedText("/work/cases/aircooler.KDI", 80));
  EXPECT_EQ(title[6], " " + fixedText("FIRST COMMENT", 64));
}

// The design record: the design search's values in a design case only; the
// bubble-point and dew-point enthalpies of /QHUNIT/ as they stand, or, when
// not found, far beyond the stream's enthalpies on the side the ratios say.
TEST_F(InterfaceFile, DesignRecord) {
  fixtureCase();
  // The ratios lie on opposite sides of 1, 0.7 for the liquid and 1.2 for the vapour. In a design
  // case this turns the signs of the two replacement values round compared with a rating case.
  auto designCase = [] {
    udesgn = UDESGN{};
    udesgn.CKTDPU = -0.5f;
    udesgn.ZDTDLU(1) = 2.0f;
    udesgn.ZDTDLU(4) = 8.0f;
    udesgn.RTTXLU = 0.7f;
    udesgn.RTTXVU = 1.2f;
  };
  designCase();
  qhunit.SHTSDQ = 4.0e5f;
  auto design = [&] {
    const Section& d = only("%%DESI");
    return checkedRecord(d);
  };
  // JOPTNQ is still 9, so the filled design block must leave no trace in the record. The dew-point
  // enthalpy of 4.0e5 is not a design value and is shown as it stands.
  write(3);
  std::vector<double> d = design();
  EXPECT_TRUE(near(at(d, 2), 1e-20)) << "a rating case after a design case reports no design";
  EXPECT_TRUE(near(at(d, 19), -1e20)) << "RTTXLU is unset outside design";
  EXPECT_EQ(at(d, 18), 4.0e5);

  SetUp();
  fixtureCase();
  designCase();
  // Option 10 makes this a design case. The blocks are filled again before it because SetUp has
  // reset the case, which also takes the dew-point enthalpy back to "not found".
  qcntrl.JOPTNQ = 10;
  write(3);
  d = design();
  EXPECT_EQ(at(d, 2), -0.5);
  EXPECT_EQ(at(d, 4), 8.0) << "candidate 4 first";
  EXPECT_EQ(at(d, 5), 2.0);
  EXPECT_TRUE(near(at(d, 15), 0.7));
  EXPECT_TRUE(near(at(d, 18), -1e20)) << "no dew point, vapour-only steps exist";
  EXPECT_TRUE(near(at(d, 19), 1e20)) << "no bubble point, liquid-only steps exist";
  EXPECT_EQ(qhunit.SHTSBQ, 0.0f) << "the block is not changed";
  // The design block was filled by this test, so it is cleared here for the tests that follow.
  udesgn = UDESGN{};
}

TEST_F(InterfaceFile, RecordsOfTheGeometryAndFinsByTheirConditions) {
  fixtureCase();
  struct Case {
    const char* what;
    std::function<void(InterfaceFile&)> set;
    std::function<void(const std::vector<Section>&)> check;
  };
  // The first section with the marker is taken, so "%%PROC" means the tube-side record. If it is
  // missing, the empty vector makes at() throw in the check.
  auto record = [](const std::vector<Section>& s, const std::string& m) {
    for (const Section& x : s)
      if (x.marker == m) return checkedRecord(x);
    ADD_FAILURE() << "no " << m;
    return std::vector<double>{};
  };
  const Case cases[] = {
      {"no fin types: the process sections follow the geometry",
       [](InterfaceFile&) { qgtube.NFNTPQ = 0; },
       [](const std::vector<Section>& s) {
         EXPECT_EQ(s[9].marker, "%%GEOM");
         EXPECT_EQ(s[10].marker, "%%PROC");
       }},
      {"20 passes: values 67 to 82 hold passes 1 to 16",
       [](InterfaceFile& f) {
         f.NTSPS = 20;
         // Each pass gets its own count, so a value written one place off is noticed. The record
         // has 16 places, and what follows them must not be overwritten by pass 17.
         for (int p = 1; p <= 20; ++p)
           qgunit.NTUPSQ(p) = 100 + p;
       },
       [&](const std::vector<Section>& s) {
         const std::vector<double> g = record(s, "%%GEOM");
         for (int p = 1; p <= 16; ++p)
           EXPECT_EQ(at(g, 66 + p), 100 + p);
         EXPECT_TRUE(near(at(g, 83), 0.0)) << "value 83 is DMTUEQ(1), not pass 17";
       }},
      {"an in-line bundle stands at 90 degrees", [](InterfaceFile&) { qgbund.JTPBNQ = 1; },
       [&](const std::vector<Section>& s) { EXPECT_EQ(at(record(s, "%%GEOM"), 47), 90.0); }},
      {"a flat tube: no diameters, wall thicknesses of every kind",
       [](InterfaceFile& f) {
         qgtube.JSHTUQ = 2;
         // WDGEOM(19) to WDGEOM(22) become 0.001 to 0.004. The check looks at the first and the
         // last of them, in values 45 and 63.
         for (int k = 1; k <= 4; ++k)
           f.a.WDGEOM(18 + k) = 0.001f * static_cast<float>(k);
       },
       [&](const std::vector<Section>& s) {
         const std::vector<double> g = record(s, "%%GEOM");
         for (int v : {44, 58, 60, 62})
           EXPECT_TRUE(near(at(g, v), 1e-20)) << v;
         EXPECT_TRUE(near(at(g, 45), 0.001));
         EXPECT_TRUE(near(at(g, 63), 0.004));
       }},
      {"fin type 7 gives its plate length; two-point data by parameter",
       [](InterfaceFile&) {
         qgtube.JTPFNQ(1) = 7;
         qgtube.XDFNLQ(1) = 0.2f;
         qpbund.JMIXSQ(1) = 1;
         qpbund.JFIXSQ(1) = 2;
         qpbund.FPXS1Q(1) = 5000.0f;
         qpbund.HTAR1Q(1) = 40.0f;
         // The pressure parameter is given, but JPIXSQ stays 0, which selects PDAR1Q. That field
         // is not set, hence the expected 0 in value 21.
         qpbund.PPXS1Q(1) = 0.3f;
       },
       [&](const std::vector<Section>& s) {
         const std::vector<double> fin = record(s, "%%FINS Fin 1");
         EXPECT_TRUE(near(at(fin, 11), 0.2));
         EXPECT_EQ(at(fin, 19), 5000.0) << "a Reynolds number for JFIXSQ 2";
         EXPECT_EQ(at(fin, 20), 40.0) << "a coefficient for JHIXSQ 0";
         EXPECT_TRUE(near(at(fin, 21), 0.0)) << "PDAR1Q for JPIXSQ 0";
         EXPECT_EQ(at(fin, 6), 21.0);
       }},
      {"pitches and pressure drops at the 1E20 marker: derived values without overflow",
       [](InterfaceFile& f) {
         // The square of 1E20 is 1E40, beyond the single-precision limit of about 3.4E38. The
         // diagonal has to be formed in double precision: sqrt(1E40 + 1E40 / 4) = sqrt(1.25) *
         // 1E20.
         f.a.WDTUBE(12) = 1.0e20f;
         f.a.WDTUBE(9) = 1.0e20f;
         // The sum of the two drops is 6E38 and exceeds single precision, yet each share is
         // plainly 50 per cent. The X-side pair below gives a ratio of 1E40 in the same way.
         f.a.WDPRES(14) = 3.0e38f;
         f.a.WDPRES(15) = 3.0e38f;
         f.a.WDPRES(20) = 1.0e-4f;
         f.a.WDPRES(9) = 1.0e36f;
       },
       [&](const std::vector<Section>& s) {
         const std::vector<double> g = record(s, "%%GEOM");
         EXPECT_TRUE(near(at(g, 46), std::sqrt(1.25) * 1e20));
         EXPECT_NEAR(at(g, 47), std::atan(0.5) * 57.2958, 1e-3);
         const std::vector<double> x = record(s, "%%PROC");
         EXPECT_TRUE(near(at(x, 81), 50.0)) << "a share of a sum beyond single precision";
       }},
      {"JCNVGQ 2: the X-side pressure drops go straight to the design section",
       [](InterfaceFile&) { qcntrl.JCNVGQ = 2; },
       [](const std::vector<Section>& s) {
         const Lines m = markers(s);
         const auto x = std::find(m.begin(), m.end(), "%%XSPD");
         ASSERT_NE(x, m.end());
         // The marker right behind "%%XSPD" is checked, which shows that "%%INTS" is left out.
         EXPECT_EQ(*(x + 1), "%%DESI");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    fixtureCase();
    // The change is made after fixtureCase, which would otherwise overwrite it.
    c.set(*this);
    write(3);
    const std::vector<Section> s = file();
    checkEveryRecord(s);
    c.check(s);
  }
}

TEST_F(InterfaceFile, InputCopyOfACase) {
  struct Case {
    const char* what;
    Lines deck;
    int ncase;
    Lines copied;
  };
  // The comment line before the first START belongs to case 1. An EXEC line ends a case even with
  // blanks before it, as the third one shows.
  const Lines threeCases = {"* COMMENT", "START KELD6", "001 A",  "EXEC",  "002 B",
                            "EXEC",      "003 C",       "  EXEC", "004 D", "FINISH"};
  const Case cases[] = {
      {"a single case: every line to its FINISH line",
       {"START KELD6", "", "001 A", "FINISH", "LATER"},
       1,
       {"START KELD6", "", "001 A", "FINISH"}},
      {"case 3: from the line after the second EXEC to the third",
       threeCases,
       3,
       {"003 C", "  EXEC"}},
      {"case 0 is the first case", threeCases, 0, {"* COMMENT", "START KELD6", "001 A", "EXEC"}},
      {"EXECUTE ends a case", {"001 A", "EXECUTE", "002 B"}, 1, {"001 A", "EXECUTE"}},
      {"a last case without an end line runs to the end of the deck",
       {"001 A", "002 B"},
       1,
       {"001 A", "002 B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    deck(c.deck);
    // Kind 2 is enough here, because the short set of a failed case contains the input copy too.
    write(2, c.ncase);
    const std::vector<Section> s = file();
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s[2].marker, "%%INPUT");
    Lines expected;
    // Copied lines get one leading blank and are filled to 80 characters, the empty line included.
    for (const std::string& l : c.copied)
      expected.push_back(" " + fixedText(l, 80));
    EXPECT_EQ(s[2].lines, expected);
  }
}

// A failed case writes the control, input and diagnostic sections and
// nothing else; it is never reported as successful.
TEST_F(InterfaceFile, AFailedCaseWritesItsShortSet) {
  fixtureCase();
  io::writeRecord(kErrors, " ** FATAL ERROR  559 **");
  // Index 0 holds the total and index 2 the count for message group 2. They come out as values 3
  // and 14 of the diagnostic record.
  qcntrl.NMSGCQ(2, 0) = 1;
  qcntrl.NMSGCQ(2, 2) = 1;
  write(2);
  const std::vector<Section> s = file();
  EXPECT_EQ(markers(s), (Lines{"%%CONTROL", "%%END CONTROL", "%%INPUT", "%%END INPUT",
                               "%%DIAGNOSTIC", "%%END DIAGNOSTICS"}));
  checkEveryRecord(s);
  // SetUp leaves JWARNQ at 2, the value a full file reports here. The failed case must report 0 in
  // spite of it.
  EXPECT_EQ(at(checkedRecord(s[0]), 17), 0.0) << "the verdict of a good earlier case is not kept";
  const std::vector<double> d = checkedRecord(s[4]);
  EXPECT_EQ(at(d, 3), 1.0);
  EXPECT_EQ(at(d, 14), 1.0) << "errors of message group 2";
  // The record of 24 values takes four lines, so the fifth line is the first one copied from the
  // errors file.
  ASSERT_EQ(s[4].lines.size(), 5u);
  EXPECT_EQ(s[4].lines[4], fixedText(" ** FATAL ERROR  559 **", 80)) << "copied as it stands";
}

TEST_F(InterfaceFile, EmptyFilesGiveTheirFramesOnly) {
  fixtureCase();
  write(3);
  const Lines f = records(kInterface);
  const auto diag = std::find(f.begin(), f.end(), " %%DIAGNOSTIC");
  ASSERT_NE(diag, f.end());
  EXPECT_EQ(*(diag + 5), " %%END DIAGNOSTICS") << "four value lines between";
  const auto ints = std::find(f.begin(), f.end(), " %%INTS");
  ASSERT_NE(ints, f.end());
  // With no step lines the section still has its frame of 12 values: the count, ten zeros and the
  // end marker. Both lines are 81 characters long: 9 + 5 * 13 = 74, and 7 blanks.
  std::string count = "      12.";
  for (int k = 0; k < 5; ++k)
    count += "      .000000";
  EXPECT_EQ(*(ints + 1), count + blankText(7));
  std::string end = "  .000000";
  for (int k = 0; k < 4; ++k)
    end += "      .000000";
  EXPECT_EQ(*(ints + 2), end + "      2.0E+20" + blankText(7));
  EXPECT_EQ(*(ints + 3), " %%DESI");
}

// The errors file and the second interface file: each case copies the lines
// written since the previous case, and lines written after a copy are added
// at the end of the file.
TEST_F(InterfaceFile, CopiesHoldTheLinesOfTheirCaseOnce) {
  fixtureCase();
  static const Layout kSix("6(1X, G12.6)");
  static const Layout kFour("4(1X, G12.6)");
  io::writeRecord(kErrors, " CASE 1 WARNING");
  for (int k = 0; k < 41; ++k)
    writeFormatted(kSteps, kSix, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f});
  writeFormatted(kSteps, kFour, {1.0f, 2.0f, 3.0f, 4.0f});
  // The case number changes between this call and the next, and that makes the second one start
  // its copies behind the lines already taken.
  write(3, 1);
  io::writeRecord(kErrors, " CASE 2 WARNING");
  writeFormatted(kSteps, kSix, {7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f});
  write(3, 2);

  const std::vector<Section> s = file();
  checkEveryRecord(s);
  std::vector<const Section*> diag, ints;
  for (const Section& x : s) {
    if (x.marker == "%%DIAGNOSTIC") diag.push_back(&x);
    if (x.marker == "%%INTS") ints.push_back(&x);
  }
  ASSERT_EQ(diag.size(), 2u);
  ASSERT_EQ(ints.size(), 2u);
  EXPECT_EQ(diag[0]->lines.back(), fixedText(" CASE 1 WARNING", 80));
  EXPECT_EQ(diag[1]->lines.size(), 5u);
  EXPECT_EQ(diag[1]->lines.back(), fixedText(" CASE 2 WARNING", 80));
  // Copying reads the errors file through to its end. A message written afterwards has to land
  // behind the old ones and not replace them.
  EXPECT_EQ(records(kErrors), (Lines{" CASE 1 WARNING", " CASE 2 WARNING"}))
      << "the second line was added after the first";

  // 41 lines of six and one of four: 12 + 246 + 4 values, counted as such.
  const std::vector<double> first = numbers(ints[0]->lines);
  EXPECT_EQ(first.front(), 262.0);
  EXPECT_EQ(first.size(), 262u);
  EXPECT_TRUE(near(first.back(), 2e20));
  // The frame's 12 values take two lines, one before and one after the copied lines: 2 + 41 + 1 =
  // 44.
  EXPECT_EQ(ints[0]->lines.size(), 44u);
  EXPECT_EQ(ints[0]->lines[1].size(), 81u) << "a copied line, cut or padded to 81";
  const std::vector<double> second = numbers(ints[1]->lines);
  EXPECT_EQ(second.front(), 18.0);
  // Six frame values come first, so index 6 is the first value copied. It is the 7 of case 2 and
  // not the 1 of case 1.
  EXPECT_EQ(second[6], 7.0);

  // A second call for the same case (its output phase failed after the first)
  // copies the case's lines again.
  io::writeRecord(kErrors, " CASE 2 FATAL");
  write(2, 2);
  const std::vector<Section> again = file();
  // The call appended a short set, whose last two sections are the diagnostics and their end
  // marker.
  const Section& last = again[again.size() - 2];
  ASSERT_EQ(last.marker, "%%DIAGNOSTIC");
  // Four lines of values and two messages, the warning from before the earlier call and the new
  // fatal one.
  EXPECT_EQ(last.lines.size(), 6u);
  EXPECT_EQ(last.lines[4], fixedText(" CASE 2 WARNING", 80));
}

// 42 step lines of six values count 264.
TEST_F(InterfaceFile, IntermediateCountOfFortyTwoLines) {
  fixtureCase();
  static const Layout kSix("6(1X, G12.6)");
  for (int k = 0; k < 42; ++k)
    writeFormatted(kSteps, kSix, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, -6.0f});
  write(3);
  const Section& ints = only("%%INTS");
  ASSERT_FALSE(ints.lines.empty());
  // The count covers the copied values and the frame: 42 * 6 + 12 = 264.
  EXPECT_EQ(ints.lines[0].substr(0, 9), "     264.")
      << "three blanks and 264. in characters 2 to 8";
}

TEST_F(InterfaceFile, DataImageOfARunFromIt) {
  fixtureCase();
  // The words start at 7 so that a word written outside the result range is noticed.
  std::vector<std::int32_t> words(kDataImageWords, 7);
  for (int k = 1; k <= 50; ++k) {
    a.WDFLOW(k) = 1.0f + static_cast<float>(k);
    a.WDSTRM(k) = 100.0f + static_cast<float>(k);
  }
  utsinl.SHTSIU = 4.0e5f;
  utsout.SHTSOU = 2.0e5f;
  // The image holds integers whose bits are those of single-precision numbers. memcpy takes the
  // bits over unchanged, where a cast would convert the value.
  auto word = [&](std::size_t n) {
    float f;
    std::memcpy(&f, &words[n], sizeof f);
    return f;
  };
  image = words;
  write(3, 1, 3);
  EXPECT_EQ(status, 2);
  for (int k = 1; k <= 50; ++k) {
    EXPECT_EQ(word(13443 + k - 1), a.WDFLOW(k));
    // Two blocks of 50 lie one behind the other, WDFLOW from word 13443 and WDSTRM from 13493. The
    // two enthalpies follow at 13543 and 13544, 102 words in all.
    EXPECT_EQ(word(13493 + k - 1), a.WDSTRM(k));
  }
  EXPECT_EQ(word(13493 + 20), 121.0f) << "WDSTRM(21)";
  EXPECT_EQ(word(13543), 4.0e5f);
  EXPECT_EQ(word(13544), 2.0e5f);
  EXPECT_EQ(words[13442], 7);
  EXPECT_EQ(words[13545], 7);
  for (std::size_t n = 0; n < words.size(); ++n) {
    if (n < 13443 || n > 13544) {
      ASSERT_EQ(words[n], 7) << n;
    }
  }
  // No input copy and no diagnostics: the title follows the control section.
  const Lines m = markers(file());
  ASSERT_GE(m.size(), 3u);
  EXPECT_EQ(m[1], "%%END CONTROL");
  EXPECT_EQ(m[2], "%%TITLE");

  // A failed case leaves the result words as they were.
  std::vector<std::int32_t> before = words;
  // The results are cleared first, so a copy made in spite of the failure would change the image
  // and be seen.
  a = ResultArrays{};
  write(2, 1, 3);
  EXPECT_EQ(words, before);

  // Any other flag leaves the image alone.
  write(3, 1, 0);
  EXPECT_EQ(words, before);
}

TEST_F(InterfaceFile, AShortImageIsRefused) {
  fixtureCase();
  // The last result goes to index 13544, which needs 13545 words. The whole copy has to be
  // refused: not even the results that would fit may be written.
  std::vector<std::int32_t> words(13544, 7);  // one word short
  image = words;
  write(3, 1, 3);
  EXPECT_EQ(status, 1);
  for (const std::int32_t w : words)
    ASSERT_EQ(w, 7);
  bool said = false;
  for (const std::string& l : records(kErrors))
    said = said || l.find("5509") != std::string::npos;
  EXPECT_TRUE(said) << "message 5509 names the refusal";
}

// ---------------------------------------------------------------------------
// Stream records and property sections of tables given here.

PropertyTable liquidTable(int stream, int points) {
  // Temperatures run from 300 in steps of 1 and the other columns are constant, so a temperature
  // in a record tells which point it came from.
  PropertyTable t;
  t.stream = stream;
  t.name = fixedText("WATER", 20);
  t.pressure = 2.0e5f;
  t.phase = 0;
  t.NL = points;
  for (int k = 0; k < points; ++k) {
    t.liquid[static_cast<std::size_t>(k)] = {
        300.0f + static_cast<float>(k), 990.0f, 4180.0f, 0.001f, 0.6f, 0.07f};
  }
  return t;
}

PropertyTable twoPhaseTable(int stream, int points) {
  PropertyTable t = liquidTable(stream, 3);
  t.phase = 2;
  t.NV = 2;
  for (int k = 0; k < 2; ++k)
    t.vapour[static_cast<std::size_t>(k)] = {400.0f + k, 1.0f, 2000.0f, 1e-5f, 0.02f, 18.0f};
  // Rows LO to HI, 3 to 5 here, are the ones that show their latent heat in the property section.
  // The third column runs from 0 to 1 and divides by points - 1, so at least two points are
  // needed.
  t.N2 = points;
  t.LO = 3;
  t.HI = 5;
  for (int k = 0; k < points; ++k) {
    t.twoPhase[static_cast<std::size_t>(k)] = {350.0f + static_cast<float>(k),
                                               1.0e5f * static_cast<float>(k + 1),
                                               static_cast<float>(k) / (points - 1),
                                               2.0e6f,
                                               1e-4f,
                                               1e-6f};
  }
  return t;
}

TEST(StreamRecord, TablesAndTheirCounts) {
  resetCommons();
  {
    // A liquid table of 20 points is thinned to 12, its ends kept.
    const ValueRecord r = streamRecord(liquidTable(1, 20), 1);
    EXPECT_EQ(r(10), 12.0f);
    // The temperatures fill values 13 to 24 and the densities start at 25. Both ends of the table
    // survive the thinning: 300 for point 1 and 319 for point 20.
    EXPECT_EQ(r(13), 300.0f);
    EXPECT_EQ(r(24), 319.0f);
    EXPECT_EQ(r(25), 990.0f) << "the density block starts at its place";
    EXPECT_EQ(r(11), kUnset);
    EXPECT_EQ(r(12), kUnset) << "no two-phase table";
    EXPECT_EQ(r(240), kRecordEnd);
  }
  {
    // A two-phase table of 20 points: the last 12; enthalpies by flowrate.
    PropertyTable t = twoPhaseTable(1, 20);
    t.flowrate = 1.0f;
    ValueRecord r = streamRecord(t, 1);
    EXPECT_EQ(r(12), 12.0f);
    // With 20 points the first eight are dropped, so the first temperature is 350 + 8 = 358 and
    // the first enthalpy 9 * 1.0e5.
    EXPECT_EQ(r(169), 358.0f) << "point 9";
    EXPECT_EQ(r(180), 369.0f) << "point 20";
    EXPECT_EQ(r(181), 9.0e5f);
    EXPECT_EQ(r(193), kUnset);
    t.flowrate = 2.0f;
    r = streamRecord(t, 2);
    // The enthalpies have two possible places, from value 181 or from value 193. The place not
    // used must be unset.
    EXPECT_EQ(r(181), kUnset);
    EXPECT_EQ(r(193), 9.0e5f);
  }
}

// A curve point of a straight line: T = 300 + h / 1E4, x = h / 1E6.
void straightCurve(int, float, float h, float& t, float& x) {
  t = 300.0f + h / 1.0e4f;
  x = h / 1.0e6f;
}

TEST(PropertySections, TablesCurvesAndCompositions) {
  resetCommons();
  // This test has no fixture, so it clears the units and blocks itself and closes its unit at the
  // end.
  io::closeAllUnits();
  ASSERT_TRUE(io::openUnitMemory(kInterface, "interface"));
  auto tables = std::make_unique<PropertyTables>();
  PropertyTables& p = *tables;
  p.packageVersion = 13.1f;
  p.packageDate = {7, 9, 4};
  p.tables[0] = twoPhaseTable(1, 8);
  p.tables[1] = twoPhaseTable(1, 8);
  p.tables[1].level = 2;
  p.tables[2] = liquidTable(2, 4);
  // A table with rows of temperature and enthalpy but a liquid phase. It still gets a curve
  // section, a shorter one than a two-phase table does.
  p.tables[2].N2 = 4;
  for (int k = 0; k < 4; ++k)
    p.tables[2].twoPhase[static_cast<std::size_t>(k)] = {300.0f + k, 1.0e4f * k, 0.0f, 0, 0, 0};
  // Stream 1 has five components; table 1 holds 7 points of them, table 2 none.
  p.streams[0].FC = 1;
  p.streams[0].LC = 5;
  p.tables[0].components = 5;
  p.tables[0].boundary = {1, 7, 0, 0, 0};
  // Without components this table gets no "%%FRAC" section, although its stream has five.
  p.tables[1].components = 0;
  for (int c = 0; c < 20; ++c)
    p.components[static_cast<std::size_t>(c)].name = fixedText("C" + std::to_string(c + 1), 20);
  WRTPPS(kInterface, 11, p, straightCurve);

  const std::vector<Section> s = sections(records(kInterface));
  EXPECT_EQ(markers(s), (Lines{"%%CONP  - The PPP Control Block", "%%END CONP",
                               "%%PROP Stream  1   WATER", "%%END PROP", "%%STHX Stream  1   WATER",
                               "%%END STHX", "%%FRAC Stream  1", "%%END FRAC",
                               "%%PROP Stream  1   WATER", "%%END PROP", "%%STHX Stream  1   WATER",
                               "%%END STHX", "%%PROP Stream  2   WATER", "%%END PROP",
                               "%%STHX Stream  2   WATER", "%%END STHX", "%%CNAM", "%%END CNAM"}));
  const std::vector<double> conp = numbers(s[0].lines);
  // After the length 12 come the second argument of the call, the package version, the three parts
  // of the date, 2 streams and 3 tables. The rest is unset.
  EXPECT_EQ(conp, (std::vector<double>{12, 11, 13.1, 7, 9, 4, 2, 3, 1e-20, 1e-20, 1e-20, 1e-20}));

  // Property sections count their values; rows outside LO to HI end unset.
  for (const std::size_t k : {2u, 8u, 12u}) {
    const std::vector<double> v = numbers(s[k].lines);
    EXPECT_EQ(v.front(), static_cast<double>(v.size())) << s[k].marker;
  }
  const std::vector<double> prop = numbers(s[2].lines);
  EXPECT_EQ(at(prop, 3), 1.0);
  EXPECT_EQ(at(numbers(s[8].lines), 3), 2.0) << "the second level of stream 1";
  // Each kind of table is described by its first value, columns and rows. The liquid table starts
  // at value 43 with 6 * 3 = 18 values, so the vapour table starts at 43 + 18 = 61.
  EXPECT_EQ((std::vector<double>(prop.begin() + 6, prop.begin() + 12)),
            (std::vector<double>{43, 6, 3, 61, 6, 2}));
  // Counted from 0: 42 values before the tables, 18 of liquid, 12 of vapour and the 6 of two-phase
  // row 1. Adding 3 gives the latent heat column of row 2, which lies outside LO to HI.
  const std::size_t row2 = 42 + 18 + 12 + 6;  // two-phase row 2
  EXPECT_TRUE(near(prop[row2 + 3], 1e-20));
  EXPECT_TRUE(near(prop[row2 + 6 + 3], 2.0e6)) << "row 3 carries its latent heat";

  // Curve sections: 12 + 360 values for a two-phase table, 252 for a liquid.
  const std::vector<double> curve = numbers(s[4].lines);
  // The two-phase curve has three columns of 120 values behind its 12 leading ones, and the liquid
  // curve two. The temperatures start at index 12 and the enthalpies at 12 + 120.
  EXPECT_EQ(curve.front(), 372.0);
  EXPECT_EQ(curve.size(), 372u);
  const std::vector<double> liquidCurve = numbers(s[14].lines);
  EXPECT_EQ(liquidCurve.front(), 252.0);
  EXPECT_EQ(liquidCurve.size(), 252u);
  // The grid runs from 5 % below the first enthalpy to 5 % above the last
  // and holds every table enthalpy; T follows the given curve.
  const std::array<float, kCurveGridPoints> g = curveGrid(p.tables[0]);
  // The table runs from 1.0e5 to 8.0e5, so 5 per cent of its span is 3.5e4 and the grid goes from
  // 6.5e4 to 8.35e5.
  EXPECT_FLOAT_EQ(g.front(), 1.0e5f - 0.05f * 7.0e5f);
  EXPECT_FLOAT_EQ(g.back(), 8.0e5f + 0.05f * 7.0e5f);
  // The search compares for equality, so the table's enthalpies must enter the grid unchanged and
  // not as rounded neighbours.
  for (int k = 1; k <= 8; ++k)
    EXPECT_NE(std::find(g.begin(), g.end(), 1.0e5f * k), g.end()) << k;
  EXPECT_TRUE(std::is_sorted(g.begin(), g.end()));
  EXPECT_TRUE(near(curve[12], 300.0 + g[0] / 1e4));
  EXPECT_TRUE(near(curve[12 + 120], g[0]));

  // Composition: five components over 7 points, two lines of pairs a point;
  // the first value counts the values written.
  const std::vector<double> frac = numbers(s[6].lines);
  EXPECT_EQ(frac.front(), static_cast<double>(frac.size()));
  // This makes 12 + 30 + 42 + 84 = 168. Five pairs need ten values, which take two lines of six,
  // hence 12 for each of the 7 points.
  EXPECT_EQ(frac.size(), 12u + 6 * 5 + 6 * 7 + 12 * 7);
  EXPECT_EQ(at(frac, 9), 1.0) << "KS";
  EXPECT_EQ(at(frac, 10), 7.0) << "KE";
  const Lines written = records(kInterface);
  EXPECT_NE(std::find(written.begin(), written.end(), " %%FRAC Stream  1"), written.end())
      << "no blanks after the stream number";
  // The names of all 20 components are listed, although stream 1 uses just the first five.
  ASSERT_EQ(s[16].lines.size(), 20u);
  EXPECT_EQ(s[16].lines[0], " " + fixedText("C1", 20));
  io::closeAllUnits();
}

}  // namespace interface_file_test
}  // namespace keld::engine
