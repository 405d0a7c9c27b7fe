// The DXF writer: the number forms, the file line by line for each entity,
// the mapping, the half ellipses, its faults, and a file read back by an
// independent DXF reader (ezdxf) with its audit.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/drawing/dxf_utils.h"
#include "platform/tests/test_folder.h"

namespace keld::app::drawing {
namespace dxf_writer_test {

using platform::test::TestFolder;

// The file's lines, each of which must end in CR LF.
std::vector<std::string> fileLines(const std::string& path) {
  // Binary mode keeps the CR LF pairs as they are on disk; a translating text mode could hide a
  // missing CR.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find("\r\n", from);
    // Only the full pair ends a line. A lone LF stays inside the line's text and shows up in the
    // comparison, while text after the last pair is reported as a failure and dropped.
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF: " << text.substr(from);
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

// Each test calls open(), writes its entities, then calls entities(), which ends and closes the
// file. A further drawing therefore needs another open(), and a mapping of the test's own must be
// set after it.
class DxfWriter : public ::testing::Test {
 protected:
  std::string path(const std::string& name = "drawing.dxf") const {
    return folder_.path() + "/" + name;
  }
  // Opens a file with the header written; the mapping is the identity.
  void open(const std::string& name = "drawing.dxf") {
    // A failed ASSERT leaves only this helper, so the header is skipped but the calling test runs
    // on.
    ASSERT_TRUE(file_.open(path(name)));
    sb_DXFHeader(file_, mapping_);
  }
  // The lines after the ten of the header, without the four of the end.
  std::vector<std::string> entities(const std::string& name = "drawing.dxf") {
    // Ending the file here writes the closing lines and closes it, so the text is complete on disk
    // before it is read back.
    sb_DXFEnd(file_);
    auto lines = fileLines(path(name));
    // EXPECT is used because ASSERT cannot return from a function with a value. The check below
    // then keeps the iterators in range: 10 header lines and 4 end lines make 14, which gives an
    // empty list of entities.
    EXPECT_GE(lines.size(), 14u);
    if (lines.size() < 14) return {};
    return std::vector<std::string>(lines.begin() + 10, lines.end() - 4);
  }
  // Declared before file_ and so destroyed after it; the folder object outlives the file written
  // in it.
  TestFolder folder_;
  DxfFile file_;
  DxfMapping mapping_;
};

TEST_F(DxfWriter, NumberForms) {
  // A number carries a space or a minus in front and a space behind, at most seven significant
  // digits, and no zero before the point. 9999999 is still written plainly and 1e7 takes an
  // exponent; at the small end .0001 is plain and 1.5e-5 is not. Negative zero loses its sign.
  const std::vector<std::pair<float, std::string>> reals = {
      {12.5f, " 12.5 "},        {-3.75f, "-3.75 "},      {0.0f, " 0 "},
      {-0.0f, " 0 "},           {0.5f, " .5 "},          {-0.25f, "-.25 "},
      {100.0f, " 100 "},        {1234567.4f, " 1234567 "}, {0.0001f, " .0001 "},
      {1.5e-5f, " 1.5E-05 "},   {1e7f, " 1E+07 "},       {-2.5e8f, "-2.5E+08 "},
      {3.141593f, " 3.141593 "}, {0.1989124f, " .1989124 "}, {9999999.0f, " 9999999 "},
      {1000.0f / 3.0f, " 333.3333 "}};
  for (const auto& [value, text] : reals) EXPECT_EQ(dxfReal(value), text) << value;
  EXPECT_EQ(dxfInteger(1), " 1 ");
  EXPECT_EQ(dxfInteger(0), " 0 ");
  EXPECT_EQ(dxfInteger(-3), "-3 ");
  // The input is UTF-8: two bytes become E9, three become 80, and the infinity sign, which
  // Windows-1252 lacks, becomes a question mark.
  EXPECT_EQ(toWindows1252("A\xC3\xA9\xE2\x82\xAC\xE2\x88\x9E"), "A\xE9\x80?");
}

TEST_F(DxfWriter, AnEmptyFileIsTheHeaderAndTheEnd) {
  // Values unlike the identity, so that the reset by the header can be seen.
  mapping_ = {7, 7, 3, 3};
  open();
  EXPECT_EQ(mapping_.scaleX, 1.0f) << "the header resets the mapping";
  EXPECT_EQ(mapping_.scaleY, 1.0f);
  EXPECT_EQ(mapping_.offsetX, 0.0f);
  EXPECT_EQ(mapping_.offsetY, 0.0f);
  sb_DXFEnd(file_);
  EXPECT_FALSE(file_.isOpen());
  // Lines come in pairs, a group code and its value. The five pairs up to ENTITIES and the two
  // from ENDSEC are the ten and four lines that entities() cuts off.
  EXPECT_EQ(fileLines(path()),
            (std::vector<std::string>{" 999 ", "This DXF file produced by an NORV program", " 999 ",
                                      "Tube layout from T-RIVO", " 999 ",
                                      "Setting Plan from Kavrin for Windows", " 0 ", "SECTION",
                                      " 2 ", "ENTITIES", " 0 ", "ENDSEC", " 0 ", "EOF"}));
}

TEST_F(DxfWriter, EntitiesLineByLine) {
  open();
  // The layer is written bare, without the spaces that coordinates carry, and z is written as 0
  // for both ends.
  sb_DXFLine(file_, mapping_, 0, 0, 100, 50, 1);
  EXPECT_EQ(entities(), (std::vector<std::string>{" 0 ", "LINE", " 8 ", "1", " 10 ", " 0 ", " 20 ",
                                                  " 0 ", " 30 ", " 0 ", " 11 ", " 100 ", " 21 ",
                                                  " 50 ", " 31 ", " 0 "}));
  // Opening the same name again starts the file afresh; the lines of the first drawing must not
  // appear in the second.
  open();
  const std::array<DxfPoint, 1> none{};
  // The count, not the size of the array, decides how many vertices are written: with 0, SEQEND
  // follows the head directly.
  sb_DXFPolyLine(file_, mapping_, none, 0, -1);
  EXPECT_EQ(entities(), (std::vector<std::string>{" 0 ", "POLYLINE", " 8 ", "-1", " 66 ", " 1 ",
                                                  " 10 ", " 0 ", " 20 ", " 0 ", " 30 ", " 0 ",
                                                  " 70 ", " 2 ", " 0 ", "SEQEND", " 8 ", "-1"}));
  open();
  // With both alignment values 0 the second point (5, 6) is left out. The next text has a vertical
  // alignment of 3, so its second point and the codes 72 and 73 are written too.
  sb_DXFText(file_, mapping_, 0, 0, 1, 2, 5, 6, 2.5f, "P1", 90, 0);
  sb_DXFText(file_, mapping_, 0, 3, 1, 2, 1, 2, 2.5f, "P2", 0, 0);
  EXPECT_EQ(entities(),
            (std::vector<std::string>{" 0 ", "TEXT", " 8 ", "0", " 10 ", " 1 ", " 20 ", " 2 ",
                                      " 30 ", " 0 ", " 40 ", " 2.5 ", " 1 ", "P1", " 50 ", " 90 ",
                                      " 0 ", "TEXT", " 8 ", "0", " 10 ", " 1 ", " 20 ", " 2 ",
                                      " 30 ", " 0 ", " 11 ", " 1 ", " 21 ", " 2 ", " 31 ", " 0 ",
                                      " 72 ", " 0 ", " 73 ", " 3 ", " 40 ", " 2.5 ", " 1 ", "P2",
                                      " 50 ", " 0 "}));
}

TEST_F(DxfWriter, TheMappingPlacesTheDrawingOnAThousandUnits) {
  // The offsets start at 9 so that the zeros expected below prove they were set.
  float sx = 0, sy = 0, ox = 9, oy = 9;
  // The width alone gives the size of both scales, 1000 / 200 = 5; a height of 100 does not make
  // sy 10. The height only decides the sign of sy.
  sb_DXFScale(sx, sy, 200, 100);
  sb_DXFOrigin(sx, sy, ox, oy, 0, 0);
  EXPECT_EQ(sx, 5.0f);
  EXPECT_EQ(sy, 5.0f);
  EXPECT_EQ(ox, 0.0f);
  EXPECT_EQ(oy, 0.0f);
  open();
  // Set after open(), since the header puts the mapping back to the identity.
  mapping_ = {sx, sy, ox, oy};
  sb_DXFLine(file_, mapping_, 20, 10, 0, 0, 1);
  auto lines = entities();
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[5], " 100 ");
  EXPECT_EQ(lines[7], " 50 ");
  // Height -100 from (0, 100): y turns, the angles stay.
  sb_DXFScale(sx, sy, 200, -100);
  // The y offset cancels the scaled origin: -5 * 100 + 500 = 0, so y = 100 lands on 0.
  sb_DXFOrigin(sx, sy, ox, oy, 0, 100);
  EXPECT_EQ(sy, -5.0f);
  EXPECT_EQ(oy, 500.0f);
  sb_DXFScale(sx, sy, 200, 0);
  EXPECT_EQ(sy, -5.0f) << "a height of 0 negates the scale";
  open();
  mapping_ = {5, -5, 0, 500};
  // The centre's y becomes -5 * 100 + 500 = 0. The radius becomes 2 * 5 = 10 and stays positive
  // although the y scale is negative.
  sb_DXFArc(file_, mapping_, 0, 100, 2, 30, 120, 1);
  lines = entities();
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[7], " 0 ");
  EXPECT_EQ(lines[11], " 10 ");
  EXPECT_EQ(lines[13], " 30 ");
  EXPECT_EQ(lines[15], " 120 ");
}

TEST_F(DxfWriter, AHalfEllipseOfRadiusZeroHasNineVerticesAtTheCentre) {
  open();
  sb_DXFRightHalfEllipse(file_, mapping_, 3, 4, 0, 1);
  const auto lines = entities();
  // The polyline's head takes 14 lines, each of the nine vertices 12, and SEQEND with its layer 4.
  ASSERT_EQ(lines.size(), 14u + 9 * 12 + 4);
  for (int v = 0; v < 9; ++v) {
    const std::size_t at = 14 + static_cast<std::size_t>(v) * 12;
    EXPECT_EQ(lines[at + 1], "VERTEX");
    EXPECT_EQ(lines[at + 5], " 3 ");
    EXPECT_EQ(lines[at + 7], " 4 ");
  }
  // Offset 11 within a vertex is its bulge. The bulges do not depend on the radius, so they keep
  // their values even where all the points coincide.
  EXPECT_EQ(lines[14 + 11], " .1989124 ");
  EXPECT_EQ(lines[14 + 12 + 11], " .09849141 ");
  EXPECT_EQ(lines[14 + 24 + 11], " .05459569 ");
  EXPECT_EQ(lines[14 + 36 + 11], " .04366094 ");
}

TEST_F(DxfWriter, FaultsWriteNothingBeyondWhatWasWritten) {
  // A count beyond the points: nothing of the polyline is written.
  open();
  const std::array<DxfPoint, 2> two{};
  // A try block instead of EXPECT_THROW, because the fault's number is checked as well.
  try {
    sb_DXFPolyLine(file_, mapping_, two, 3, 1);
    ADD_FAILURE() << "no fault";
  } catch (const DrawFault& f) {
    EXPECT_EQ(f.number(), 9);
  }
  // This call also closes the file, which the fault 52 below relies on.
  EXPECT_TRUE(entities().empty());
  // A width of 0, a file not open, a folder that cannot be written.
  float sx = 1, sy = 1;
  try {
    sb_DXFScale(sx, sy, 0, 10);
    ADD_FAILURE() << "no fault";
  } catch (const DrawFault& f) {
    EXPECT_EQ(f.number(), 11);
  }
  try {
    sb_DXFLine(file_, mapping_, 0, 0, 1, 1, 1);
    ADD_FAILURE() << "no fault";
  } catch (const DrawFault& f) {
    EXPECT_EQ(f.number(), 52);
  }
  // A file that cannot be opened is reported by the return value, not by a fault.
  EXPECT_FALSE(file_.open(folder_.path() + "/no/such/folder/x.dxf"));
  // A mapped value beyond single precision.
  open();
  // 3e38 * 10 is above the largest float, about 3.4e38. The fault must come before the first line
  // of the circle, as the empty list below shows.
  mapping_ = {3e38f, 1, 0, 0};
  try {
    sb_DXFCircle(file_, mapping_, 10, 0, 1, 1);
    ADD_FAILURE() << "no fault";
  } catch (const DrawFault& f) {
    EXPECT_EQ(f.number(), 6);
  }
  EXPECT_TRUE(entities().empty());
}

// A Python interpreter with ezdxf, if one is installed.
std::optional<std::string> ezdxfPython() {
  for (const char* py : {"/usr/bin/python3", "python3"}) {
    // The exit status is 0 only if the interpreter starts and the import succeeds; its error text
    // is discarded.
    const std::string command = std::string(py) + " -c 'import ezdxf' 2>/dev/null";
    if (std::system(command.c_str()) == 0) return std::string(py);
  }
  return std::nullopt;
}

// Gives back all that the command prints, or an empty string if it cannot be started; the caller
// judges by the text.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// What ezdxf reads of a file: the audit's errors and fixes, then one line per
// entity with its layer and geometry, numbers to four decimals.
constexpr char kReader[] = R"py(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
print("audit", len(audit.errors), len(audit.fixes))
f = lambda v: "%.4f" % v
for e in doc.modelspace():
    t, d = e.dxftype(), e.dxf
    if t == "LINE":
        print(t, d.layer, f(d.start.x), f(d.start.y), f(d.end.x), f(d.end.y))
    elif t == "ARC":
        print(t, d.layer, f(d.center.x), f(d.center.y), f(d.radius), f(d.start_angle), f(d.end_angle))
    elif t == "CIRCLE":
        print(t, d.layer, f(d.center.x), f(d.center.y), f(d.radius))
    elif t == "TEXT":
        print(t, d.layer, f(d.insert.x), f(d.insert.y), f(d.height), d.text, f(d.rotation), d.halign, d.valign)
    elif t == "POLYLINE":
        print(t, d.layer, len(e.vertices), e.dxf.flags)
        for v in e.vertices:
            print(" ", f(v.dxf.location.x), f(v.dxf.location.y), f(v.dxf.bulge))
    else:
        print(t)
)py";

TEST_F(DxfWriter, AnIndependentReaderFindsTheEntitiesAsComputed) {
  const auto python = ezdxfPython();
  // A machine without ezdxf skips the test instead of failing it.
  if (!python) GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
  open();
  float sx = 0, sy = 0;
  sb_DXFScale(sx, sy, 200, 100);
  mapping_ = {sx, sy, 0, 0};
  sb_DXFOrigin(sx, sy, mapping_.offsetX, mapping_.offsetY, 0, 0);
  sb_DXFLine(file_, mapping_, 20, 10, 40, 30, 1);
  sb_DXFArc(file_, mapping_, 100, 50, 10, 30, 120, 2);
  sb_DXFCircle(file_, mapping_, 50, 50, 4, 3);
  const std::array<DxfPoint, 3> points{DxfPoint{0, 0}, DxfPoint{10, 0}, DxfPoint{10, 20}};
  sb_DXFPolyLine(file_, mapping_, points, 3, 1);
  // Both points are the same, so the expected position, (100 * 5, 90 * 5), is the same whichever
  // one the reader reports.
  sb_DXFText(file_, mapping_, 1, 1, 100, 90, 100, 90, 2, "Pass 1", 0, 1);
  sb_DXFRightHalfEllipse(file_, mapping_, 100, 50, 10, 1);
  sb_DXFEnd(file_);
  const std::string script = folder_.path() + "/read.py";
  // The temporary stream closes at the end of this statement, so the script is complete before
  // Python runs it.
  std::ofstream(script) << kReader;
  // Python's error output is merged in, so a traceback appears in the failure messages.
  const std::string out = run(*python + " " + script + " " + path() + " 2>&1");
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GE(lines.size(), 7u) << out;
  // No errors and no fixes: the reader accepted the file without having to repair it.
  EXPECT_EQ(lines[0], "audit 0 0") << out;
  EXPECT_EQ(lines[1], "LINE 1 100.0000 50.0000 200.0000 150.0000");
  EXPECT_EQ(lines[2], "ARC 2 500.0000 250.0000 50.0000 30.0000 120.0000");
  EXPECT_EQ(lines[3], "CIRCLE 3 250.0000 250.0000 20.0000");
  EXPECT_EQ(lines[4], "POLYLINE 1 3 2");
  EXPECT_EQ(lines[5], "  0.0000 0.0000 0.0000");
  EXPECT_EQ(lines[7], "  50.0000 100.0000 0.0000");
  EXPECT_EQ(lines[8], "TEXT 1 500.0000 450.0000 10.0000 Pass 1 0.0000 1 1");
  // One audit line, three single entities, the polyline with 3 vertices, the text, and the half
  // ellipse with 9 vertices: 1 + 3 + 4 + 1 + 10 = 19.
  ASSERT_EQ(lines.size(), 19u) << out;
  EXPECT_EQ(lines[9], "POLYLINE 1 9 2");
  // Right half ellipse of half-height 50 and half-width 25 around (500, 250).
  EXPECT_EQ(lines[10], "  500.0000 200.0000 0.1989");
  // The fifth of the nine vertices is the outermost point, 500 + 25; the first and ninth are the
  // two ends, 50 below and above the centre.
  EXPECT_EQ(lines[14], "  525.0000 250.0000 0.0437");
  EXPECT_EQ(lines[18], "  500.0000 300.0000 0.1989");
  const std::string middle = lines[13];
  // Only the bulge, the last six characters, is compared for the fourth vertex. It equals the
  // fifth's, as the arcs on either side of the outermost point mirror each other.
  EXPECT_EQ(middle.substr(middle.size() - 6), "0.0437");
}

}  // namespace dxf_writer_test
}  // namespace keld::app::drawing
