// The drawing class's pictures: playing into a box, printing (fitting,
// offsets, copies, failures that abandon the document), the clipboard
// copies and their extents, the placeable file, and the SVG files written
// by a named CreateFile and read by GetMetaFileA.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/drawing/norv_draw.h"
#include "app/drawing/picture_file.h"
#include "app/drawing/tests/picture_fakes.h"
#include "platform/atomic_file.h"
#include "platform/tests/test_folder.h"

namespace keld::app::drawing {
namespace picture_ops_test {

using picture_fakes::FakeBox;
using picture_fakes::LogDevice;
using platform::Variant;

// Shared ground for tests that record a drawing with NORVDraw, then play, print, copy or save it
// and compare what the fakes logged. CloseFile turns a recording into a handle in the
// GlobalDrawUtil table, and the operations take that handle, or a file name, in a Variant. The
// handle table, the picture services and the page margins are global state, so each test starts
// and ends by resetting them. LogDevice stands for the printer or box context, and its "Play x y w
// h of n" entries give the viewport in pixels and the record count.
class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalDrawUtil::reset();
    // The two margins differ so that swapped axes would show: at 100 pixels per inch they move a
    // picture by 50 across and 25 down.
    gfLeftMargin = 0.5f;
    gfTopMargin = 0.25f;
    gfRightMargin = gfBottomMargin = 0;
  }
  void TearDown() override {
    // Tests install lambdas that capture their own locals by reference. Those locals are gone by
    // now, so the services have to be dropped before anything else can call them.
    setPictureServices({});
    GlobalDrawUtil::reset();
    gfLeftMargin = gfTopMargin = 0;
  }
  // A drawing of a line, a box and a text in a 200 by 100 window.
  std::int32_t picture(NORVDraw& d, const std::optional<std::string>& name = std::nullopt) {
    // Without a name the recording lives only in the handle table; with one, CloseFile also leaves
    // an SVG file there.
    d.CreateFile(name);
    d.Define_Mapping(0, 0, 200, 100);
    d.DrawLine(0, 0, 200, 100);
    d.DrawBoxFilled(10, 10, 50, 40);
    d.DrawArc(0, 20, 10, 100, 100, 50);
    d.DrawEllipse(0, 30, 20, 0, 360, 100, 50);
    d.CharSize(12, 90);
    // The byte E9 is not valid UTF-8 on its own, so this text also shows whether an accent
    // survives the trip through a file.
    d.WriteText(20, 80, "Bay \xE9");
    return d.CloseFile();
  }
  // Runs f and gives back the short error number, or 0 when nothing was raised. Only DrawError is
  // caught; another exception escapes and fails the test.
  static int error(const std::function<void()>& f) {
    try {
      f();
    } catch (const DrawError& e) {
      EXPECT_EQ(e.number(), kDrawErrorBase + e.n());
      return e.n();
    }
    return 0;
  }
  platform::test::TestFolder folder_;
};

TEST_F(Pictures, PrintingFitsTheSquareOrTheRectangleAndOffsetsByTheSharedMargins) {
  struct Case {
    const char* name;
    float left, right, top, bottom;
    std::optional<float> ratio;
    // The picture is centred in the area the margins leave, then shifted by the shared margins.
    // For "square 8 by 10" the side is 800, so x is 50 and y is 25 + (1000 - 800) / 2 = 125. For
    // ratio 0.5 the height of 1000 gives a width of 500, so x is 50 + (800 - 500) / 2 = 200. The
    // ratio is width over height.
    const char* play;
  };
  // A page of 10 by 10 inches at 100 pixels per inch; the shared margins
  // are 0.5 (left) and 0.25 (top), whatever the arguments say.
  const Case cases[] = {
      {"square 8 by 10", 1, 1, 0, 0, std::nullopt, "Play 50 125 800 800 of 13"},
      {"square 10 by 8", 0, 0, 1, 1, std::nullopt, "Play 150 25 800 800 of 13"},
      {"ratio 2 into 8 by 10", 1, 1, 0, 0, 2.0f, "Play 50 325 800 400 of 13"},
      {"ratio 0.5 into 8 by 10", 1, 1, 0, 0, 0.5f, "Play 200 25 500 1000 of 13"},
  };
  NORVDraw d;
  const std::int32_t h = picture(d);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogDevice printer;
    std::int32_t dc = printer.handle();
    float l = c.left, r = c.right, t = c.top, b = c.bottom;
    std::int16_t copies = 1;
    if (c.ratio) {
      float ratio = *c.ratio;
      d.PrintRectangularPicture(l, r, t, b, copies, Variant(h), ratio, dc);
    } else {
      d.PrintSquarePicture(l, r, t, b, copies, Variant(h), dc);
    }
    // The whole log is compared, so a DeleteDC would fail here: the caller's device context is
    // left alone.
    EXPECT_EQ(printer.log, (std::vector<std::string>{"StartDoc NORV Draw Utilities", "StartPage",
                                                     c.play, "EndPage", "EndDoc"}));
  }
  // The current printer for PrintPicture, two copies a page each.
  LogDevice current;
  PictureServices s;
  s.printerDC = [&current] { return current.handle(); };
  setPictureServices(s);
  float l = 1, r = 1, t = 0, b = 0;
  std::int16_t copies = 2;
  d.PrintPicture(l, r, t, b, copies, Variant(h));
  // StartDoc, then StartPage, Play and EndPage for each of the two copies, then EndDoc: 1 + 2 * 3
  // + 1 = 8.
  EXPECT_EQ(current.log.size(), 8u);
  // No copies: the document starts and ends without a page.
  copies = 0;
  current.log.clear();
  d.PrintPicture(l, r, t, b, copies, Variant(h));
  EXPECT_EQ(current.log, (std::vector<std::string>{"StartDoc NORV Draw Utilities", "EndDoc"}));
  EXPECT_NE(GlobalDrawUtil::find(h), nullptr) << "a handle is the caller's";
}

TEST_F(Pictures, PrintingFailuresRaise4026AndLeaveNoDocument) {
  NORVDraw d;
  const std::int32_t h = picture(d);
  std::int16_t copies = 1;
  const auto printOn = [&](LogDevice& printer, float left, float right, const Variant& v) {
    std::int32_t dc = printer.handle();
    float t = 0, b = 0;
    return error([&] { d.PrintSquarePicture(left, right, t, b, copies, v, dc); });
  };
  {
    LogDevice printer;
    // Margins of 6 and 6 leave 10 - 12 = -2 inches of width. This is found before the job starts,
    // hence the empty log.
    EXPECT_EQ(printOn(printer, 6, 6, Variant(h)), 4026) << "margins wider than the page";
    EXPECT_TRUE(printer.log.empty()) << "no job";
  }
  {
    LogDevice printer;
    // The handle is looked up only after the document has started, so the failure has to abandon
    // the job; no page was begun.
    EXPECT_EQ(printOn(printer, 0, 0, Variant(0)), 4026) << "a zero handle";
    EXPECT_EQ(printer.log, (std::vector<std::string>{"StartDoc NORV Draw Utilities", "AbortDoc"}));
  }
  {
    LogDevice printer;
    printer.playFails = true;
    EXPECT_EQ(printOn(printer, 0, 0, Variant(h)), 4026) << "playing fails";
    EXPECT_EQ(printer.log.back(), "AbortDoc");
  }
  for (int escape : {12, 13, 10, 11}) {
    LogDevice printer;
    printer.failEscape = escape;
    EXPECT_EQ(printOn(printer, 0, 0, Variant(h)), 4026) << "escape " << escape;
    // The fake answers -1 before it logs, so a failure up to and including StartDoc (code 10) may
    // leave the log empty. Once a job has started, its last entry must be AbortDoc, even when it
    // is EndDoc (code 11) that fails.
    EXPECT_EQ(printer.log.empty() || printer.log.back() == "AbortDoc", true) << "escape " << escape;
  }
  {
    LogDevice printer;
    std::int32_t dc = printer.handle();
    float l = 0, r = 0, t = 0, b = 0, ratio = 0;
    // A ratio of 0 raises 11, not 4026, and it does so after StartDoc, so this error too must
    // abandon the document on its way out.
    EXPECT_EQ(error([&] { d.PrintRectangularPicture(l, r, t, b, copies, Variant(h), ratio, dc); }), 11);
    EXPECT_EQ(printer.log, (std::vector<std::string>{"StartDoc NORV Draw Utilities", "AbortDoc"}));
  }
  // Without a current printer.
  float l = 0, r = 0, t = 0, b = 0;
  EXPECT_EQ(error([&] { d.PrintPicture(l, r, t, b, copies, Variant(h)); }), 4026);
  // An empty Variant raises 13 when played into a box; 4026 here shows that the printer is asked
  // for first.
  EXPECT_EQ(error([&] { d.PrintPicture(l, r, t, b, copies, Variant()); }), 4026)
      << "no printer is found before the picture";
}

TEST_F(Pictures, PlayingFillsTheViewportAndRestoresTheBox) {
  NORVDraw d;
  const std::int32_t h = picture(d);
  // A box of 1 by 2 inches: the square as wide as the box.
  FakeBox box(1440, 2880);
  d.PlayPicture(box, Variant(h));
  EXPECT_EQ(box.device.log, (std::vector<std::string>{"Play 0 0 100 100 of 13"}));
  // The box is switched to inches (5) to measure it and then put back to its twips (1).
  EXPECT_EQ(box.modes, (std::vector<int>{5, 1}));
  EXPECT_EQ(box.device.mapMode(), 8) << "played in the anisotropic mode";
  d.PlayRectangularPicture(box, Variant(h));
  EXPECT_EQ(box.device.log.back(), "Play 0 0 100 200 of 13");
  box.modes.clear();
  // Size, left and top in inches: 2 gives 200 pixels, 0.5 gives 50 and 0.25 gives 25. The size may
  // exceed the box, which is only 100 pixels wide.
  d.PlayPicture(box, Variant(h), 2.0f, 0.5f, 0.25f);
  EXPECT_EQ(box.device.log.back(), "Play 50 25 200 200 of 13");
  d.PlayRectangularPicture(box, Variant(h), 2.0f, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(box.device.log.back(), "Play 0 0 200 100 of 13");
  EXPECT_TRUE(box.modes.empty()) << "given values leave the scale alone";
  // Failures.
  EXPECT_EQ(error([&] { d.PlayPicture(box, Variant(h), 2.0f); }), 13) << "a value missing";
  // The optional values go together: either all are given or none, and a partial set raises 13
  // instead of being filled in from the box.
  EXPECT_EQ(error([&] { d.PlayRectangularPicture(box, Variant(h), 2.0f, std::nullopt, 0.0f, 0.0f); }), 13);
  EXPECT_EQ(error([&] { d.PlayPicture(box, Variant(0)); }), 4027);
  EXPECT_EQ(error([&] { d.PlayPicture(box, Variant()); }), 13) << "neither a name nor a number";
  box.device.playFails = true;
  box.modes.clear();
  EXPECT_EQ(error([&] { d.PlayPicture(box, Variant(h)); }), 4027);
  EXPECT_EQ(box.modes, (std::vector<int>{5, 1})) << "the scale restored on the error's way out";
  FakeBox empty(0, 0);
  EXPECT_EQ(error([&] { d.PlayPicture(empty, Variant(h)); }), 4027) << "no viewport";
  EXPECT_EQ(empty.modes, (std::vector<int>{5, 1}));
  // A failure before playing must not leave the context in the anisotropic mode for whoever draws
  // next.
  EXPECT_EQ(empty.device.mapMode(), 1) << "the mapping reset";
}

TEST_F(Pictures, ClipboardCopiesPassTheSuggestedSizeOrTheAspect) {
  struct Call {
    std::int32_t hwnd, metafile, mode, x, y;
  };
  std::vector<Call> calls;
  PictureServices s;
  s.saveAsClipboard = [&calls](std::int32_t w, std::int32_t m, std::int32_t mode, std::int32_t x,
                               std::int32_t y) {
    calls.push_back({w, m, mode, x, y});
    return 1;
  };
  NORVDraw d;
  const std::int32_t h = picture(d);
  FakeBox box(100 / 25.4f * 1440, 60 / 25.4f * 1440);  // 100 by 60 mm
  // A user scale with a negative height, so y grows upwards. The copies measure the box in real
  // units and must give this scale back, signs included.
  box.Scale(0, 0, 200, -100);
  std::int32_t hwnd = 77;
  // No service is installed yet, so this call must raise 48 rather than call an empty function.
  EXPECT_EQ(error([&] { d.ClipboardCopyPicture(box, Variant(h), hwnd); }), 48)
      << "the export is missing";
  setPictureServices(s);
  d.ClipboardCopyPicture(box, Variant(h), hwnd);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].hwnd, 77);
  EXPECT_EQ(calls[0].metafile, h);
  EXPECT_EQ(calls[0].mode, 8);
  // Hundredths of a millimetre: the square takes the shorter side of the 100 by 60 mm box, 60 *
  // 100 = 6000, for both extents.
  EXPECT_EQ(calls[0].x, 6000);
  EXPECT_EQ(calls[0].y, 6000);
  // The box keeps its user scale.
  EXPECT_EQ(box.ScaleMode(), 0);
  EXPECT_FLOAT_EQ(box.ScaleLeft(), 0);
  EXPECT_FLOAT_EQ(box.ScaleWidth(), 200);
  EXPECT_FLOAT_EQ(box.ScaleHeight(), -100);
  float fx = 1, fy = 1;
  d.ClipboardCopyRectangularPicture(box, Variant(h), hwnd, fx, fy);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].mode, 7);
  // In a metafile picture negative extents give only the aspect, not a size; here that is the
  // box's own 100 to 60.
  EXPECT_EQ(calls[1].x, -10000);
  EXPECT_EQ(calls[1].y, -6000);
  EXPECT_EQ(error([&] { d.ClipboardCopyPicture(box, Variant(0), hwnd); }), 4029);
  EXPECT_EQ(error([&] { d.ClipboardCopyRectangularPicture(box, Variant(0), hwnd, fx, fy); }), 4029);
  EXPECT_EQ(calls.size(), 2u) << "nothing copied for a zero handle";
  // The failed copies must restore the user scale just as the successful ones do.
  EXPECT_EQ(box.ScaleMode(), 0);
  EXPECT_FLOAT_EQ(box.ScaleWidth(), 200);
}

TEST_F(Pictures, NamedPicturesAreWrittenReadBackAndReleased) {
  const std::string name = folder_.file("plan.svg");
  NORVDraw d;
  const std::int32_t recorded = picture(d, name);
  ASSERT_TRUE(std::filesystem::exists(name));
  const std::int32_t read = GetMetaFileA(name);
  ASSERT_NE(read, 0);
  const RecordedPicture& a = GlobalDrawUtil::find(recorded)->picture;
  const RecordedPicture& b = GlobalDrawUtil::find(read)->picture;
  EXPECT_EQ(b.records, a.records) << "record for record, the text's accent too";
  EXPECT_EQ(b.extX, 200);
  EXPECT_EQ(b.extY, -100);
  // Define_Mapping(0, 0, 200, 100) puts y = 0 at the bottom: the window's origin is at 100 and its
  // extent runs down by -100.
  EXPECT_EQ(b.orgY, 100);
  EXPECT_TRUE(b.hasWindow);
  d.DeleteFile(read);
  EXPECT_EQ(GlobalDrawUtil::find(read), nullptr);
  // By name the operation opens its own handle and releases it.
  FakeBox box(1440, 1440);
  // Adding and removing an empty entry reveals the next handle, the one PlayPicture will get for
  // the file it opens. This counts on handles being handed out in sequence and not reused; the
  // placeable file below then uses opened + 1.
  const std::int32_t opened = GlobalDrawUtil::add({}) + 1;
  GlobalDrawUtil::remove(opened - 1);
  d.PlayPicture(box, Variant(name));
  EXPECT_EQ(box.device.last.records, a.records);
  EXPECT_EQ(GlobalDrawUtil::find(opened), nullptr) << "released";
  std::string placeable = folder_.file("three.svg");
  d.PlaceableMetafile(Variant(name), placeable);
  EXPECT_EQ(GlobalDrawUtil::find(opened + 1), nullptr);
  EXPECT_EQ(error([&] { d.PlaceableMetafile(Variant(folder_.file("none.svg")), placeable); }), 4028);
  // Texts with line ends, tabs and control characters: the line ends and
  // tabs come back, a control character XML cannot hold as "?".
  d.CreateFile(folder_.file("texts.svg"));
  d.WriteText(0, 0, "two\r\nlines\tand\x01");
  d.CloseFile();
  const std::int32_t texts = GetMetaFileA(folder_.file("texts.svg"));
  ASSERT_NE(texts, 0);
  EXPECT_EQ(GlobalDrawUtil::find(texts)->picture.records.back().text, "two\r\nlines\tand?");
  // A text on a record that carries none is not read: the picture written
  // again reads back as the same picture.
  std::string stray = *platform::readWholeFile(folder_.file("texts.svg"), 1 << 30);
  // The first record whose call begins with "Set" carries no text, so a data-text attribute put in
  // front of it is a stray one.
  const std::size_t rec = stray.find("data-rec=\"Set");
  ASSERT_NE(rec, std::string::npos);
  stray.insert(rec, "data-text=\"Arial\" ");
  std::ofstream(folder_.file("stray.svg"), std::ios::binary) << stray;
  const std::int32_t strayHandle = GetMetaFileA(folder_.file("stray.svg"));
  ASSERT_NE(strayHandle, 0);
  const RecordedPicture strayPicture = GlobalDrawUtil::find(strayHandle)->picture;
  for (const PictureRecord& r : strayPicture.records) {
    if (r.call != "TextOutA" && r.call != "CreateFontA") {
      EXPECT_EQ(r.text, "") << r.call;
    }
  }
  const std::optional<RecordedPicture> again = readPictureSvg(pictureSvg(strayPicture));
  ASSERT_TRUE(again);
  // If the reader had kept the stray text, the picture in memory would hold something the writer
  // does not write for that call, and the two would differ.
  EXPECT_TRUE(again->records == strayPicture.records);
}

TEST_F(Pictures, ThePlaceableFileIsThreeInchesForAnyDrawing) {
  NORVDraw d;
  const std::int32_t h = picture(d);
  d.CreateFile();
  d.Define_Mapping(-5000, -5000, 5000, 5000);
  d.DrawLine(-5000, -5000, 5000, 5000);
  const std::int32_t big = d.CloseFile();
  // One window is 200 by 100 and the other 10000 by 10000, yet both files must have the same
  // header: 3 inches * 1440 twips = 4320 each way.
  for (std::int32_t p : {h, big}) {
    std::string out = folder_.file("placeable" + std::to_string(p) + ".svg");
    d.PlaceableMetafile(Variant(p), out);
    const std::optional<std::string> text = platform::readWholeFile(out, 1 << 30);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("viewBox=\"0 0 4320 4320\" width=\"3in\" height=\"3in\""), std::string::npos);
    EXPECT_TRUE(readPictureSvg(*text)) << "and it reads as a picture";
  }
  std::string out = folder_.file("zero.svg");
  EXPECT_EQ(error([&] { d.PlaceableMetafile(Variant(0), out); }), 4028);
  // The handle is checked before the output is created, so a failure leaves no empty file behind.
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(Pictures, BadPictureFilesReadAsNothing) {
  NORVDraw d;
  picture(d, folder_.file("good.svg"));
  const std::string good = *platform::readWholeFile(folder_.file("good.svg"), 1 << 30);
  // Returns the path it wrote, so the table of cases can create its files while it is being built.
  const auto write = [this](const std::string& name, const std::string& text) {
    std::ofstream(folder_.file(name), std::ios::binary) << text;
    return folder_.file(name);
  };
  std::string tooLarge = good;
  // Blanks before the closing tag keep the text well formed, so size is its only fault: the
  // padding alone is as long as the cap, and the drawing takes it over.
  tooLarge.insert(tooLarge.find("</svg>"), std::string(kPictureFileCap, ' '));
  std::string badCall = good;
  // These edits alter one record of a good file each and swap in text that fits the same place.
  // Should the writer's format change, find returns npos and replace throws, so the case cannot
  // pass by leaving the file intact.
  badCall.replace(badCall.find("data-rec=\"LineTo"), 16, "data-rec=\"Format");
  std::string outOfRange = good;
  // The number does not fit in 32 bits; it must be refused, not wrapped or cut down.
  outOfRange.replace(outOfRange.find("data-rec=\"LineTo 200"), 20, "data-rec=\"LineTo 99999999999");
  std::string shortPoints = good;
  // The record announces nine points but still holds the coordinates of five, so a reader that
  // trusted the count would run past the end.
  shortPoints.replace(shortPoints.find("data-rec=\"Polygon 5"), 19, "data-rec=\"Polygon 9");
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing", folder_.file("none.svg")},
      {"a folder", folder_.path()},
      {"empty", write("empty.svg", "")},
      {"not XML", write("text.svg", "Setting plan\n")},
      {"not SVG", write("other.svg", "<html><body/></html>")},
      {"no window", write("window.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>")},
      {"a doctype", write("doctype.svg", "<!DOCTYPE svg [<!ENTITY a \"b\">]>" + good)},
      {"above the cap", write("large.svg", tooLarge)},
      {"an unknown call", write("call.svg", badCall)},
      {"a number out of range", write("range.svg", outOfRange)},
      {"points missing", write("points.svg", shortPoints)},
  };
  for (const auto& c : cases) EXPECT_EQ(GetMetaFileA(c.path), 0) << c.name;
  std::filesystem::remove(folder_.file("large.svg"));
  // A recording whose file cannot be written leaves none behind.
  d.CreateFile(folder_.file("no such folder/plan.svg"));
  d.DrawLine(0, 0, 1, 1);
  // CreateFile and DrawLine go through without an error; the folder that does not exist is only
  // reported here, when the recording is written out.
  EXPECT_EQ(error([&] { d.CloseFile(); }), 4005);
  EXPECT_FALSE(std::filesystem::exists(folder_.file("no such folder")));
}

}  // namespace picture_ops_test
}  // namespace keld::app::drawing
