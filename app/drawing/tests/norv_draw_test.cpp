// The drawing class: the mapping in both modes, lines, arcs and ellipses,
// the point buffer, text and fonts, the output files, the handles and the
// instance count, and its errors.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/drawing/norv_draw.h"
#include "app/shell/program_init.h"
#include "platform/tests/test_folder.h"

namespace keld::app::drawing {
namespace norv_draw_test {

using platform::test::TestFolder;

// Handles, the instance count and the point buffer are static in GlobalDrawUtil, so they are reset
// on both sides of each test.
class DrawingClass : public ::testing::Test {
 protected:
  void SetUp() override { GlobalDrawUtil::reset(); }
  void TearDown() override { GlobalDrawUtil::reset(); }
  // The records of the recording in progress.
  static const std::vector<PictureRecord>& records(const NORVDraw& d) {
    // Needs a recording in progress: the result of find is used without a check, and it is null
    // for a handle that is not known.
    return GlobalDrawUtil::find(d.OutputHandle())->picture.records;
  }
  // Returns the class's own error number, or 0 if nothing was thrown. It also checks the full
  // number, the source and the text, so each error expected in the tests below has these checked
  // too. Exceptions of other types pass through and fail the test.
  static int error(const std::function<void()>& f) {
    try {
      f();
    } catch (const DrawError& e) {
      EXPECT_EQ(e.number(), kDrawErrorBase + e.n());
      EXPECT_STREQ(e.source(), "NORVDrawUtilities.NORVDraw");
      EXPECT_FALSE(std::string(e.what()).empty());
      return e.n();
    }
    return 0;
  }
  std::string dxf(const std::string& name) const { return folder_.path() + "/" + name; }
  static std::vector<std::string> lines(const std::string& path) {
    // Opened as binary so that the \r stays in the line on each platform and is taken off in one
    // place.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      out.push_back(l);
    }
    return out;
  }
  TestFolder folder_;
};

TEST_F(DrawingClass, TheMappingInBothModes) {
  NORVDraw d;
  d.CreateFile();
  d.Define_Mapping(0, 0, 200, 100);
  const RecordedPicture& p = GlobalDrawUtil::find(d.OutputHandle())->picture;
  EXPECT_EQ(p.extX, 200);
  // The y axis points up: the extent is 0 - 100 = -100 and the origin is the upper edge, 100.
  EXPECT_EQ(p.extY, -100);
  EXPECT_EQ(p.orgX, 0);
  EXPECT_EQ(p.orgY, 100);
  // The recording ends here, and the picture it leaves has a handle of its own, which stays known
  // until DeleteFile is called with it.
  const std::int32_t picture = d.CloseFile();
  ASSERT_NE(picture, 0);
  EXPECT_TRUE(GlobalDrawUtil::find(picture)->picture.hasWindow);
  d.DeleteFile(picture);
  EXPECT_EQ(GlobalDrawUtil::find(picture), nullptr);

  d.DXF = true;
  d.CreateFile(dxf("m.dxf"));
  EXPECT_EQ(d.dxfMapping().scaleX, 1.0f);
  d.Define_Mapping(0, 0, 200, 100);
  // The width sets one scale for both axes, 1000 / 200 = 5, so shapes keep their proportions. The
  // height of 100 would give 10 on its own.
  EXPECT_EQ(d.dxfMapping().scaleX, 5.0f);
  EXPECT_EQ(d.dxfMapping().scaleY, 5.0f);
  EXPECT_EQ(d.dxfMapping().offsetX, 0.0f);
  EXPECT_EQ(d.dxfMapping().offsetY, 0.0f);
  // With the y edges exchanged the scale turns negative and the offset brings the result back
  // above zero: y = 100 gives -500 + 500 = 0, and y = 0 gives 500.
  d.Define_Mapping(0, 100, 200, 0);
  EXPECT_EQ(d.dxfMapping().scaleY, -5.0f);
  EXPECT_EQ(d.dxfMapping().offsetY, 500.0f);
  // Equal x edges make the width zero, and the scale would need a division by it.
  EXPECT_EQ(error([&] { d.Define_Mapping(3, 0, 3, 10); }), 11);
  // A DXF file leaves no picture behind, so the handle is 0.
  EXPECT_EQ(d.CloseFile(), 0);
}

TEST_F(DrawingClass, ArcsAndEllipses) {
  NORVDraw d;
  d.CreateFile();
  d.DrawArc(0, 20, 0, 360, 0, 0);
  EXPECT_EQ(records(d).back(), (PictureRecord{"Ellipse", {-20, 20, 20, -20}, ""}));
  // The same full turn at a large radius: the end comes out at (10000, 8) and the start at (10000,
  // 0). The ends are too far apart to count as closed, so an Arc is recorded in place of an
  // Ellipse.
  d.DrawArc(0, 10000, 0, 360, 0, 0);
  EXPECT_EQ(records(d).back(),
            (PictureRecord{"Arc", {-10000, 10000, 10000, -10000, 10000, 0, 10000, 8}, ""}));
  // From 10 to 11 degrees the ends round to (20, 3) and (20, 4), one unit apart, and a whole
  // Ellipse is expected. From 10 to 14 degrees they are (20, 3) and (19, 5), far enough apart for
  // an Arc.
  d.DrawArc(0, 20, 10, 11, 0, 0);
  EXPECT_EQ(records(d).back().call, "Ellipse");
  d.DrawArc(0, 20, 10, 14, 0, 0);
  EXPECT_EQ(records(d).back(), (PictureRecord{"Arc", {-20, 20, 20, -20, 20, 3, 19, 5}, ""}));
  // Dashed: the dotted pen around the arc.
  const std::size_t before = records(d).size();
  d.DrawArc(1, 20, 10, 14, 0, 0);
  ASSERT_EQ(records(d).size(), before + 3);
  EXPECT_EQ(records(d)[before], (PictureRecord{"SelectObject",
                                               {GlobalDrawUtil::glDotPen, GlobalDrawUtil::Object::kPen, 2, 1, 0},
                                               ""}));
  // The box is the centre plus and minus the radius. For 4 both end points stay at 0, 0, while 0
  // runs from (10, 0) to (0, -10).
  d.DrawQuadrant(0, 0, 10, 4);
  EXPECT_EQ(records(d).back(), (PictureRecord{"Arc", {-10, -10, 10, 10, 0, 0, 0, 0}, ""}));
  d.DrawQuadrant(0, 0, 10, 0);
  EXPECT_EQ(records(d).back(), (PictureRecord{"Arc", {-10, -10, 10, 10, 10, 0, 0, -10}, ""}));
  d.DrawSemiCircle(0, 0, 10, 1);
  EXPECT_EQ(records(d).back(), (PictureRecord{"Arc", {-10, -10, 10, 10, 10, 0, -10, 0}, ""}));
  d.CloseFile();

  // DXF: circle, arc, the half ellipses; the quadrant of q = 4 from 0 to 0.
  d.DXF = true;
  d.CreateFile(dxf("e.dxf"));
  d.DrawEllipse(0, 10, 10, 0, 360, 0, 0);
  d.DrawEllipse(0, 10, 10, 30, 120, 0, 0);
  d.DrawEllipse(0, 5, 10, 0, 180, 0, 0);
  d.DrawEllipse(0, 5, 10, -90, 90, 0, 0);
  d.DrawEllipse(0, 2, 10, -90, 90, 0, 0);
  d.DrawArc(0, 20, 0, 360, 0, 0);
  d.DrawQuadrant(0, 0, 10, 4);
  d.CloseFile();
  std::vector<std::string> kinds;
  const auto all = lines(dxf("e.dxf"));
  for (std::size_t i = 10; i + 1 < all.size(); i += 2)
    if (all[i] == " 0 " && all[i + 1] != "VERTEX" && all[i + 1] != "SEQEND") kinds.push_back(all[i + 1]);
  EXPECT_EQ(kinds, (std::vector<std::string>{"CIRCLE", "ARC", "POLYLINE", "POLYLINE", "POLYLINE",
                                             "ARC", "ARC", "ENDSEC", "EOF"}));
  // The left half runs from the top down (x left of the centre), the
  // narrow right one a quarter of the height wide.
  std::vector<std::string> middles;
  for (std::size_t i = 0; i + 11 < all.size(); ++i)
    if (all[i] == "VERTEX" && all[i + 9] == " 42 " && all[i + 10] == " .04366094 ")
      middles.push_back(all[i + 4]);
  // An ASSERT, because the indexes up to 5 are read next. The x values follow the order of the
  // three half ellipses drawn. The last was given a width of 2, but 10 / 4 = 2.5 is expected.
  ASSERT_GE(middles.size(), 6u);
  EXPECT_EQ(middles[1], "-5 ");
  EXPECT_EQ(middles[3], " 5 ");
  EXPECT_EQ(middles[5], " 2.5 ");
}

TEST_F(DrawingClass, PointsLinesAndOverflow) {
  NORVDraw d;
  d.CreateFile();
  // 62 points, one more than the class accepts. The error for a count of 62 therefore comes from
  // the class's own limit and not from arrays that are too short.
  std::vector<float> X(62), Y(62);
  for (int i = 0; i < 62; ++i) X[static_cast<std::size_t>(i)] = Y[static_cast<std::size_t>(i)] = static_cast<float>(i);
  d.DrawPolygon(61, X, Y);
  EXPECT_EQ(records(d).back().args.size(), 1u + 2 * 61);
  const std::size_t before = records(d).size();
  EXPECT_EQ(error([&] { d.DrawPolygon(62, X, Y); }), 9);
  // The shorter array decides: five points cannot be taken from a span of three, although Y has
  // enough.
  EXPECT_EQ(error([&] { d.DrawPolyLine(5, std::span<const float>(X).first(3), Y); }), 9);
  EXPECT_EQ(error([&] { d.DrawPolyLine(100, X, Y); }), 9);
  EXPECT_EQ(records(d).size(), before) << "nothing drawn";
  // The buffer is static and has its last place at index 60, which still holds the point written
  // there.
  EXPECT_EQ(GlobalDrawUtil::gPolyPoints[60].x, 60);
  EXPECT_EQ(error([&] { d.DrawLine(40000, 0, 1, 1); }), 6);
  EXPECT_EQ(records(d).size(), before) << "nothing drawn";
  // The limit of 16 bits applies to the start point and not to the end point, so 40000 is accepted
  // here. 2.5 is rounded to the even 2.
  d.DrawLine(0, 0, 40000, 2.5f);
  EXPECT_EQ(records(d).back(), (PictureRecord{"LineTo", {40000, 2}, ""}));
  // Five points for four corners: the first is repeated to close the outline.
  d.DrawBox(0, 0, 10, 5);
  EXPECT_EQ(records(d).back(), (PictureRecord{"Polyline", {5, 0, 0, 10, 0, 10, 5, 0, 5, 0, 0}, ""}));
  d.DashLine(0, 0, 1, 1);
  EXPECT_EQ(records(d).back().call, "SelectObject");
  d.CloseFile();
  // A line in DXF mode with x1 = x2 is a line all the same.
  d.DXF = true;
  d.CreateFile(dxf("l.dxf"));
  d.DrawLine(3, 0, 3, 10);
  d.CloseFile();
  // 14 lines belong to the file itself, 10 before the shapes and 4 for ENDSEC and EOF; the line
  // takes 8 pairs.
  EXPECT_EQ(lines(dxf("l.dxf")).size(), 14u + 16);
}

TEST_F(DrawingClass, TextAndFonts) {
  NORVDraw d;
  d.CreateFile();
  d.CharSize(12, 0);
  // The font is the last record but one, since another record follows it. The angle is kept in
  // tenths of a degree and counted down from 3600, so 90 gives 3600 - 900 = 2700.
  EXPECT_EQ(records(d)[records(d).size() - 2], (PictureRecord{"CreateFontA", {-12, 0, 3600, 0}, "Arial"}));
  d.CharSize(12, 90);
  EXPECT_EQ(records(d)[records(d).size() - 2].args[2], 2700);
  // 3277 * 10 = 32770 is just past 32767, the largest 16-bit integer; 3276 would still fit.
  EXPECT_EQ(error([&] { d.CharSize(12, 3277); }), 6);
  d.WriteTextAlign(6, 0, 1, 2, 0, 0, "A");
  EXPECT_EQ(records(d).back().call, "TextOutA") << "the alignment stays";
  // With 8 as the second argument the alignment is set back to 0 after the text; with 0, as above,
  // no such record follows.
  d.WriteTextAlign(6, 8, 1, 2, 0, 0, "B");
  EXPECT_EQ(records(d).back(), (PictureRecord{"SetTextAlign", {0}, ""}));
  d.WriteText(3, 4, "C");
  EXPECT_EQ(records(d).back(), (PictureRecord{"TextOutA", {3, 4, 1}, "C"}));
  d.CloseFile();
  // DXF mode: the handle operations give 0 and do nothing.
  d.DXF = true;
  d.CreateFile(dxf("t.dxf"));
  EXPECT_EQ(d.CharSize(12, 0), 0);
  EXPECT_EQ(d.PenCreate(0, 1, 0), 0);
  EXPECT_EQ(d.BrushCreate(0), 0);
  EXPECT_EQ(d.StockObjectSelect(7), 0);
  // 12345 is a handle that was never given out. While recording, an unknown handle raises an
  // error, as the next test shows; in DXF mode it is ignored.
  d.ObjectSelect(12345);
  d.ObjectDelete(12345);
  d.DeleteFile(12345);
  d.WriteText(1, 2, "Pass 1");
  EXPECT_EQ(d.CloseFile(), 0);
  const auto all = lines(dxf("t.dxf"));
  ASSERT_EQ(all.size(), 14u + 26);
  EXPECT_EQ(all[10 + 19], " 3 ") << "left and top";
}

TEST_F(DrawingClass, FilesHandlesAndInstances) {
  {
    // The first instance sets up the shared font name, pen and reference metafile. The inner scope
    // shows that they stay when another instance goes, and the checks after the outer scope that
    // the last one releases them.
    NORVDraw a;
    EXPECT_EQ(GlobalDrawUtil::giDrawObjects, 1);
    EXPECT_EQ(GlobalDrawUtil::gsDrawFontName, "Arial");
    EXPECT_NE(GlobalDrawUtil::glDotPen, 0);
    {
      NORVDraw b;
      EXPECT_EQ(GlobalDrawUtil::giDrawObjects, 2);
    }
    EXPECT_EQ(GlobalDrawUtil::giDrawObjects, 1);
    EXPECT_NE(GlobalDrawUtil::glPMeta32, 0) << "kept while one lives";
    a.DXF = true;
    // DXF output needs a file name, and a missing name gives the same error as a path that cannot
    // be opened. Neither attempt may leave an output handle.
    EXPECT_EQ(error([&] { a.CreateFile(); }), 4033);
    EXPECT_EQ(error([&] { a.CreateFile(folder_.path() + "/no/such/folder/x.dxf"); }), 4033);
    EXPECT_EQ(a.OutputHandle(), 0) << "left as it was";
    a.DXF = false;
    // Before CreateFile there is no recording: the tested calls fail.
    EXPECT_EQ(error([&] { a.DrawLine(0, 0, 1, 1); }), 4015);
    EXPECT_EQ(error([&] { a.CloseFile(); }), 4005);
    const std::int32_t dc = a.CreateFile();
    EXPECT_NE(dc, 0);
    const std::int32_t pen = a.PenCreate(0, 2, 0xFF);
    a.ObjectSelect(pen);
    // Deletes the pen while it is selected, which works. The handle is unknown from then on, so
    // the second delete raises an error.
    a.ObjectDelete(pen);
    EXPECT_EQ(error([&] { a.ObjectDelete(pen); }), 4020);
    EXPECT_EQ(error([&] { a.ObjectSelect(99999); }), 4021);
    a.CloseFile();
  }
  EXPECT_EQ(GlobalDrawUtil::giDrawObjects, 0);
  EXPECT_EQ(GlobalDrawUtil::glPMeta32, 0);
}

TEST_F(DrawingClass, PrinterMarginsHandTheMarginsToThePageSetUp) {
  NORVDraw d;
  std::array<float, 4> before = gfPageMargins;
  float left = 36, right = 72, top = 144, bottom = 18;
  std::array<float, 4> seen{};
  // Takes the place of the page set-up dialog: it notes the margins it is handed and then changes
  // them, as a user would. The lambda refers to locals of this test, so the old dialog must be
  // back before the test returns.
  const auto old = setPageSetupDialog([&] {
    seen = {gfLeftMargin, gfRightMargin, gfTopMargin, gfBottomMargin};
    gfPageMargins = {72, 36, 108, 144};  // accepted: top, bottom, left, right
  });
  d.PrinterMargins(left, right, top, bottom);
  // The arguments are divided by 72 on the way in: 36 gives 0.5 and 144 gives 2. The accepted
  // values are divided in the same way on the way out, so 108 gives a left margin of 1.5.
  EXPECT_EQ(seen, (std::array<float, 4>{0.5f, 1.0f, 2.0f, 0.25f}));
  EXPECT_EQ(gfTopMargin, 1.0f);
  EXPECT_EQ(gfBottomMargin, 0.5f);
  EXPECT_EQ(gfLeftMargin, 1.5f);
  EXPECT_EQ(gfRightMargin, 2.0f);
  EXPECT_EQ(left, 36.0f) << "the arguments are not written";
  setPageSetupDialog(old);
  gfPageMargins = before;
}

}  // namespace norv_draw_test
}  // namespace keld::app::drawing
