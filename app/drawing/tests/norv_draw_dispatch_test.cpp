// The drawing class reached by name: created by its ProgID, its members
// called with Variant arguments, its errors as results with error
// information, and a picture played into a surface that is itself an object
// reached by property name.
#include <gtest/gtest.h>

#include <array>

#include "app/drawing/norv_draw.h"
#include "app/drawing/norv_draw_dispatch.h"
#include "app/drawing/tests/picture_fakes.h"
#include "platform/automation.h"
#include "platform/error_info.h"
#include "platform/tests/test_folder.h"

namespace keld::app::drawing {
namespace norv_draw_dispatch_test {

using platform::HResult;
using platform::Variant;

// A picture box by property name over the fake box.
class BoxObject final : public platform::Object, public platform::DispatchImpl<BoxObject> {
 public:
  // Public, so that the test can read the device log and the scale after a picture has been
  // played.
  picture_fakes::FakeBox box{1440, 1440};
  static const platform::DispatchTable<BoxObject>& dispatchTable() {
    // Built once, at the first call, and then shared by all boxes. The handlers capture nothing
    // and get their box as an argument, which is what makes the sharing possible.
    static const platform::DispatchTable<BoxObject> table = [] {
      platform::DispatchTable<BoxObject> t;
      t.getter("ScaleMode", [](BoxObject& s, std::span<Variant>, Variant& r) -> HResult {
        r = Variant(s.box.ScaleMode());
        return platform::S_OK;
      });
      t.setter("ScaleMode", [](BoxObject& s, std::span<Variant> a, Variant&) -> HResult {
        // A value that does not convert to a 16-bit integer sets mode 0; the caller still gets
        // S_OK.
        s.box.ScaleMode(a[0].toInt16().value_or(0));
        return platform::S_OK;
      });
      // The size and the device handle can be read but not set. ScaleMode needs both directions,
      // because playing a picture has to put the scale back when it is done.
      t.getter("ScaleWidth", [](BoxObject& s, std::span<Variant>, Variant& r) -> HResult {
        r = Variant(s.box.ScaleWidth());
        return platform::S_OK;
      });
      t.getter("ScaleHeight", [](BoxObject& s, std::span<Variant>, Variant& r) -> HResult {
        r = Variant(s.box.ScaleHeight());
        return platform::S_OK;
      });
      t.getter("hDC", [](BoxObject& s, std::span<Variant>, Variant& r) -> HResult {
        r = Variant(s.box.hDC());
        return platform::S_OK;
      });
      return t;
    }();
    return table;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return platform::offerInterfaces<platform::Dispatch>(this, iid);
  }
};

// The class registration and GlobalDrawUtil's state are shared by the whole process, so both are
// cleared after each test. The reset in SetUp covers what an earlier test may have left.
class ByName : public ::testing::Test {
 protected:
  void SetUp() override { GlobalDrawUtil::reset(); }
  void TearDown() override {
    revokeNORVDrawClass();
    GlobalDrawUtil::reset();
  }
  platform::test::WindowsFolder windows_;
};

// One object is used from start to end, and the steps build on each other: the calls that draw
// need the file created first, and playing needs the picture that CloseFile returns.
TEST_F(ByName, TheClassIsCreatedAndCalledByItsName) {
  ASSERT_TRUE(registerNORVDrawClass());
  platform::Ref<platform::Dispatch> d;
  ASSERT_EQ(platform::createObject(kNORVDrawProgId, d), platform::S_OK);
  ASSERT_TRUE(d);
  Variant handle;
  ASSERT_EQ(platform::callMethod(d.get(), "createfile", {}, &handle), platform::S_OK)
      << "names in any letter case";
  // callMethod gets its arguments in the order the method declares them, as Variants of whatever
  // type the caller has.
  std::array<Variant, 4> mapping{Variant(0.0f), Variant(0.0f), Variant(200.0f), Variant(100.0f)};
  EXPECT_EQ(platform::callMethod(d.get(), "Define_Mapping", mapping), platform::S_OK);
  // Integers, a text and a double in one call: each is converted to a number, so "40" arrives as
  // 40.
  std::array<Variant, 4> line{Variant(0), Variant(0), Variant("40"), Variant(20.5)};
  EXPECT_EQ(platform::callMethod(d.get(), "DrawLine", line), platform::S_OK);
  Variant out;
  ASSERT_EQ(platform::getProperty(d.get(), "OutputHandle", out), platform::S_OK);
  // A reference to the live picture, so records added by later calls show through it. It is not
  // used again after CloseFile.
  const RecordedPicture& p = GlobalDrawUtil::find(static_cast<std::int32_t>(out.integerValue()))->picture;
  EXPECT_EQ(p.records.back(), (PictureRecord{"LineTo", {40, 20}, ""})) << "20.5 to the even 20";
  // The class's errors: the number, the source, the description.
  std::array<Variant, 4> bad{Variant(40000.0f), Variant(0), Variant(1), Variant(1)};
  EXPECT_EQ(platform::callMethod(d.get(), "DrawLine", bad), kDrawErrorBase + 6);
  // Taken straight after the failing call, before another call can replace it.
  const std::optional<platform::ErrorInfo> info = platform::takeErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->source, "NORVDrawUtilities.NORVDraw");
  EXPECT_EQ(info->description, "Overflow");
  // A text that is no number gives 13, the type mismatch, and not the overflow.
  std::array<Variant, 4> text{Variant("x"), Variant(0), Variant(1), Variant(1)};
  EXPECT_EQ(platform::callMethod(d.get(), "DrawLine", text), kDrawErrorBase + 13);
  // Arrays for the polygon, a property set and read.
  platform::VariantArray xs = platform::VariantArray::vector(platform::VarType::R4, 3);
  platform::VariantArray ys = platform::VariantArray::vector(platform::VarType::R4, 3);
  // Fills in the points (0, 0), (10, 1) and (20, 2). The record expected below has the count first
  // and then x and y in turn.
  for (std::int32_t i = 0; i < 3; ++i) {
    xs.set({i}, Variant(static_cast<float>(i * 10)));
    ys.set({i}, Variant(static_cast<float>(i)));
  }
  std::array<Variant, 3> polygon{Variant(static_cast<std::int16_t>(3)), Variant(xs), Variant(ys)};
  EXPECT_EQ(platform::callMethod(d.get(), "DrawPolygon", polygon), platform::S_OK);
  EXPECT_EQ(p.records.back(), (PictureRecord{"Polygon", {3, 0, 0, 10, 1, 20, 2}, ""}));
  EXPECT_EQ(platform::putProperty(d.get(), "DXFLayer", Variant(static_cast<std::int16_t>(4))), platform::S_OK);
  // Reuses out, which held the output handle until now; that handle is not needed any more.
  ASSERT_EQ(platform::getProperty(d.get(), "DXFLayer", out), platform::S_OK);
  EXPECT_EQ(out.integerValue(), 4);
  Variant picture;
  ASSERT_EQ(platform::callMethod(d.get(), "CloseFile", {}, &picture), platform::S_OK);
  // Played into a surface reached by property name: a square of its width.
  const platform::Ref<platform::Dispatch> boxObject = platform::makeRef<BoxObject, platform::Dispatch>();
  // A plain pointer for looking inside the box. boxObject holds the reference that keeps it alive.
  BoxObject* box = static_cast<BoxObject*>(boxObject.get());
  const Variant surface{platform::Ref<platform::Unknown>(boxObject)};
  std::array<Variant, 2> play{surface, picture};
  EXPECT_EQ(platform::callMethod(d.get(), "PlayPicture", play), platform::S_OK);
  // One entry in the log: the picture is played once, with no other call logged on the device.
  ASSERT_EQ(box->box.device.log.size(), 1u);
  EXPECT_EQ(box->box.device.log[0].rfind("Play 0 0 100 100", 0), 0u);
  EXPECT_EQ(box->box.ScaleMode(), 1) << "the scale restored";
  // A number where the surface object belongs is a type mismatch as well, reported as a result
  // like the other errors.
  std::array<Variant, 2> noSurface{Variant(1), picture};
  EXPECT_EQ(platform::callMethod(d.get(), "PlayPicture", noSurface), kDrawErrorBase + 13);
  std::array<Variant, 3> partial{surface, picture, Variant(2.0f)};
  EXPECT_EQ(platform::callMethod(d.get(), "PlayPicture", partial), kDrawErrorBase + 13)
      << "a width without the edges";
}

}  // namespace norv_draw_dispatch_test
}  // namespace keld::app::drawing
