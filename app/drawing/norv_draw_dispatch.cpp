/*
 * Lets a late-bound caller drive a NORVDraw by member name. An object owns one drawing instance,
 * while a single table shared by the objects maps names to small handlers, which convert the
 * Variant arguments, call the drawing class and store any result. A DrawError raised during
 * conversion or drawing leaves the handler as a failure result with error information. The play
 * and copy operations also call outwards: DispatchTarget wraps the caller's surface so that the
 * drawing code can read and set its properties by name. Registration ties the ProgID to the class
 * factory; objects made directly by newNORVDrawObject do not depend on it.
 */
#include "app/drawing/norv_draw_dispatch.h"

#include <array>
#include <optional>
#include <vector>

#include "app/drawing/norv_draw.h"
#include "platform/automation.h"
#include "platform/error_info.h"
#include "platform/registry.h"

namespace keld::app::drawing {

namespace {

using platform::HResult;
using platform::Variant;

// The arguments' values; a value of the wrong kind is the type mismatch.
float argFloat(const Variant& v) {
  // The conversion yields no value when the variant has no float reading. The throw leaves through
  // drawMember, so a bad argument ends the member before the drawing call it was meant for.
  const std::optional<float> f = v.toFloat();
  if (!f) throw DrawError(13);
  return *f;
}
std::int16_t argInt16(const Variant& v) {
  const std::optional<std::int16_t> i = v.toInt16();
  if (!i) throw DrawError(13);
  return *i;
}
std::int32_t argInt32(const Variant& v) {
  const std::optional<std::int32_t> i = v.toInt32();
  if (!i) throw DrawError(13);
  return *i;
}
std::string argText(const Variant& v) {
  const std::optional<std::string> s = v.toString();
  if (!s) throw DrawError(13);
  return *s;
}
// An optional argument left out: missing, empty, or the "not found" error.
bool leftOut(std::span<Variant> a, std::size_t i) {
  // The index test comes first because the span holds just the arguments that were passed; the
  // later tests read a[i] and need it to exist. A caller that skips a middle argument sends the
  // "not found" error value in its place, so a present slot can still count as left out.
  return i >= a.size() || a[i].isEmpty() ||
         (a[i].type() == platform::VarType::Error && a[i].integerValue() == platform::DISP_E_PARAMNOTFOUND);
}
std::optional<float> argOptional(std::span<Variant> a, std::size_t i) {
  // Left out and wrong are kept apart: a missing argument gives nullopt, but one that is present
  // and has no float reading still raises 13.
  if (leftOut(a, i)) return std::nullopt;
  return argFloat(a[i]);
}
std::vector<float> argReals(const Variant& v) {
  // A lone number is refused, not treated as an array of one. The elements are converted one by
  // one, so a single bad element fails the whole argument.
  if (!v.isArray()) throw DrawError(13);
  std::vector<float> out;
  for (const Variant& e : v.arrayValue().elements()) out.push_back(argFloat(e));
  return out;
}

// A drawing surface reached by its property names.
class DispatchTarget : public PictureTarget {
 public:
  // Takes a reference to the surface for as long as the target lives, which is one handler call.
  // An object variant that holds no object is refused with 13 just like a number or a text, so the
  // accessors below can rely on object_ being set.
  explicit DispatchTarget(const Variant& object) : object_(object.objectValue()) {
    if (!object.isObject() || !object_) throw DrawError(13);
  }
  // Numeric properties are read as double through get() and narrowed here to the type the
  // interface asks for. A double holds every 32-bit integer exactly, so hDC loses nothing on this
  // path.
  std::int16_t ScaleMode() const override { return static_cast<std::int16_t>(get("ScaleMode")); }
  void ScaleMode(std::int16_t mode) override { put("ScaleMode", Variant(mode)); }
  float ScaleLeft() const override { return static_cast<float>(get("ScaleLeft")); }
  float ScaleTop() const override { return static_cast<float>(get("ScaleTop")); }
  float ScaleWidth() const override { return static_cast<float>(get("ScaleWidth")); }
  float ScaleHeight() const override { return static_cast<float>(get("ScaleHeight")); }
  void Scale(float x1, float y1, float x2, float y2) override {
    // The corners go out in the order of the parameters, as positional arguments. The array must
    // outlive the call because the span passed on does not own its elements.
    std::array<Variant, 4> a{Variant(x1), Variant(y1), Variant(x2), Variant(y2)};
    call("Scale", a);
  }
  std::int32_t hDC() override { return static_cast<std::int32_t>(get("hDC")); }
  float Width() const override { return static_cast<float>(get("Width")); }
  float Height() const override { return static_cast<float>(get("Height")); }
  void Cls() override { call("Cls", {}); }
  void AutoRedraw(bool on) override { put("AutoRedraw", Variant(on)); }

 private:
  // Two failures are told apart: a property that can't be read raises 438, while one that is read
  // but has no numeric value raises 13.
  double get(const char* name) const {
    Variant r;
    if (platform::failed(platform::getProperty(object_.get(), name, r))) throw DrawError(438, "Object doesn't support this property or method");
    const std::optional<double> d = r.toDouble();
    if (!d) throw DrawError(13);
    return *d;
  }
  // Any failed write becomes 438, whatever result the surface gave, so the caller sees one error
  // number for it. call() does the same for methods.
  void put(const char* name, const Variant& value) {
    if (platform::failed(platform::putProperty(object_.get(), name, value)))
      throw DrawError(438, "Object doesn't support this property or method");
  }
  void call(const char* name, std::span<Variant> args) {
    if (platform::failed(platform::callMethod(object_.get(), name, args)))
      throw DrawError(438, "Object doesn't support this property or method");
  }
  // Counted reference that keeps the caller's surface alive while an operation works on it.
  platform::Ref<platform::Unknown> object_;
};

// The object a late-bound client holds. It adds no drawing state of its own: property values live
// in the NORVDraw member, so two objects have separate settings although they share the table.
class NORVDrawObject final : public platform::Object, public platform::DispatchImpl<NORVDrawObject> {
 public:
  static const platform::DispatchTable<NORVDrawObject>& dispatchTable();
  // Public because the table's handlers are free lambdas outside the class and reach the drawing
  // instance through self.
  NORVDraw draw;

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return platform::offerInterfaces<platform::Dispatch>(this, iid);
  }
};

using Member = HResult (*)(NORVDrawObject&, std::span<Variant>, Variant&);

// Runs a member: the class's errors become its result and error information.
template <class F> HResult drawMember(F&& f) {
  // A member that finishes normally reports S_OK. A DrawError is reported with its full number, so
  // a type mismatch (13) arrives at the client as 0x8004000D, together with the description and
  // the source name.
  try {
    f();
    return platform::S_OK;
  } catch (const DrawError& e) {
    return platform::reportError(e.number(), e.what(), kDrawErrorSource);
  }
}

// Wraps a body in a captureless lambda, which is what lets it convert to a plain function pointer.
// Inside the body a is the argument span, r the result and d the drawing instance. The body is a
// single macro argument, so a comma outside parentheses would split it: this is why bodies below
// declare each local in its own statement. The void casts quiet warnings in bodies that use
// neither a nor r.
#define KELD_DRAW_MEMBER(body) \
  [](NORVDrawObject& self, std::span<Variant> a, Variant& r) -> HResult { \
    (void)a;                                                                 \
    (void)r;                                                                 \
    NORVDraw& d = self.draw;                                                 \
    return drawMember([&] { body; });                                        \
  }

}  // namespace

// Maps member names to handlers. A trailing number on a method is its argument count, and a pair
// is the least and the most; handlers index a[] up to the least count without checking, so the
// counts must stay in step with the indexes used in the bodies.
const platform::DispatchTable<NORVDrawObject>& NORVDrawObject::dispatchTable() {
  // Built on the first call and kept for the life of the process. Initialisation of a local static
  // runs once even if several threads arrive together, and the table is const afterwards.
  static const platform::DispatchTable<NORVDrawObject> table = [] {
    platform::DispatchTable<NORVDrawObject> t;
    // Properties.
    t.getter("DXF", KELD_DRAW_MEMBER(r = Variant(d.DXF)));
    // Unlike the setters that follow, a value with no boolean reading sets False here and raises
    // no error.
    t.setter("DXF", KELD_DRAW_MEMBER(d.DXF = a[0].toBool().value_or(false)));
    t.getter("DXFLayer", KELD_DRAW_MEMBER(r = Variant(d.DXFLayer)));
    t.setter("DXFLayer", KELD_DRAW_MEMBER(d.DXFLayer = argInt16(a[0])));
    t.getter("DXFTextHeight", KELD_DRAW_MEMBER(r = Variant(d.DXFTextHeight)));
    t.setter("DXFTextHeight", KELD_DRAW_MEMBER(d.DXFTextHeight = argFloat(a[0])));
    t.getter("DXFTextRot", KELD_DRAW_MEMBER(r = Variant(d.DXFTextRot)));
    t.setter("DXFTextRot", KELD_DRAW_MEMBER(d.DXFTextRot = argFloat(a[0])));
    // Has no setter: the handle is computed by the drawing class. The four mapping values below
    // are read-only for the client too, and are fetched afresh from dxfMapping() on each read.
    t.getter("OutputHandle", KELD_DRAW_MEMBER(r = Variant(d.OutputHandle())));
    t.getter("DXFScaleX", KELD_DRAW_MEMBER(r = Variant(d.dxfMapping().scaleX)));
    t.getter("DXFScaleY", KELD_DRAW_MEMBER(r = Variant(d.dxfMapping().scaleY)));
    t.getter("DXFOffsetX", KELD_DRAW_MEMBER(r = Variant(d.dxfMapping().offsetX)));
    t.getter("DXFOffsetY", KELD_DRAW_MEMBER(r = Variant(d.dxfMapping().offsetY)));
    // Mapping, pens and primitives.
    t.method("CharSize", KELD_DRAW_MEMBER(r = Variant(d.CharSize(argInt16(a[0]), argInt16(a[1])))), 2);
    t.method("DashLine", KELD_DRAW_MEMBER(d.DashLine(argFloat(a[0]), argFloat(a[1]), argFloat(a[2]), argFloat(a[3]))), 4);
    t.method("Define_Mapping",
             KELD_DRAW_MEMBER(d.Define_Mapping(argFloat(a[0]), argFloat(a[1]), argFloat(a[2]), argFloat(a[3]))), 4);
    t.method("DrawArc", KELD_DRAW_MEMBER(d.DrawArc(argInt16(a[0]), argFloat(a[1]), argFloat(a[2]), argFloat(a[3]),
                                                   argFloat(a[4]), argFloat(a[5]))),
             6);
    t.method("DrawBox", KELD_DRAW_MEMBER(d.DrawBox(argFloat(a[0]), argFloat(a[1]), argFloat(a[2]), argFloat(a[3]))), 4);
    t.method("DrawBoxFilled",
             KELD_DRAW_MEMBER(d.DrawBoxFilled(argFloat(a[0]), argFloat(a[1]), argFloat(a[2]), argFloat(a[3]))), 4);
    t.method("DrawEllipse", KELD_DRAW_MEMBER(d.DrawEllipse(argInt16(a[0]), argFloat(a[1]), argFloat(a[2]),
                                                           argFloat(a[3]), argFloat(a[4]), argFloat(a[5]),
                                                           argFloat(a[6]))),
             7);
    t.method("DrawLine", KELD_DRAW_MEMBER(d.DrawLine(argFloat(a[0]), argFloat(a[1]), argFloat(a[2]), argFloat(a[3]))), 4);
    // Both coordinate arrays are converted in full before the drawing call, so an element of the
    // wrong kind raises 13 with nothing drawn.
    t.method("DrawPolygon", KELD_DRAW_MEMBER(const std::vector<float> x = argReals(a[1]); const std::vector<float> y = argReals(a[2]);
                                             d.DrawPolygon(argInt16(a[0]), x, y)),
             3);
    t.method("DrawPolyLine", KELD_DRAW_MEMBER(const std::vector<float> x = argReals(a[1]); const std::vector<float> y = argReals(a[2]);
                                              d.DrawPolyLine(argInt16(a[0]), x, y)),
             3);
    t.method("DrawQuadrant",
             KELD_DRAW_MEMBER(d.DrawQuadrant(argFloat(a[0]), argFloat(a[1]), argFloat(a[2]), argInt16(a[3]))), 4);
    t.method("DrawSemiCircle",
             KELD_DRAW_MEMBER(d.DrawSemiCircle(argFloat(a[0]), argFloat(a[1]), argFloat(a[2]), argInt16(a[3]))), 4);
    t.method("WriteText", KELD_DRAW_MEMBER(d.WriteText(argFloat(a[0]), argFloat(a[1]), argText(a[2]))), 3);
    t.method("WriteTextAlign", KELD_DRAW_MEMBER(d.WriteTextAlign(argInt16(a[0]), argInt16(a[1]), argFloat(a[2]),
                                                                 argFloat(a[3]), argFloat(a[4]), argFloat(a[5]),
                                                                 argText(a[6]))),
             7);
    // The name may be omitted. Omitted becomes nullopt, which is passed on as distinct from a text
    // that was given, even an empty one; a value with no text reading raises 13.
    t.method("CreateFile", KELD_DRAW_MEMBER(r = Variant(d.CreateFile(leftOut(a, 0) ? std::nullopt
                                                                                   : std::optional<std::string>(argText(a[0]))))),
             0, 1);
    t.method("CloseFile", KELD_DRAW_MEMBER(r = Variant(d.CloseFile())));
    t.method("StockObjectSelect", KELD_DRAW_MEMBER(r = Variant(d.StockObjectSelect(argInt16(a[0])))), 1);
    t.method("PenCreate",
             KELD_DRAW_MEMBER(r = Variant(d.PenCreate(argInt16(a[0]), argInt16(a[1]), argInt32(a[2])))), 3);
    t.method("BrushCreate", KELD_DRAW_MEMBER(r = Variant(d.BrushCreate(argInt32(a[0])))), 1);
    t.method("ObjectDelete", KELD_DRAW_MEMBER(d.ObjectDelete(argInt32(a[0]))), 1);
    t.method("ObjectSelect", KELD_DRAW_MEMBER(d.ObjectSelect(argInt32(a[0]))), 1);
    t.method("DeleteFile", KELD_DRAW_MEMBER(d.DeleteFile(argInt32(a[0]))), 1);
    // Pictures.
    t.method("PlayPicture", KELD_DRAW_MEMBER(DispatchTarget target(a[0]);
                                             d.PlayPicture(target, a[1].deref(), argOptional(a, 2),
                                                           argOptional(a, 3), argOptional(a, 4))),
             2, 5);
    // Takes a height between width and left, which shifts the last two optional arguments by one
    // against PlayPicture.
    t.method("PlayRectangularPicture",
             KELD_DRAW_MEMBER(DispatchTarget target(a[0]);
                              d.PlayRectangularPicture(target, a[1].deref(), argOptional(a, 2), argOptional(a, 3),
                                                       argOptional(a, 4), argOptional(a, 5))),
             2, 6);
    // The print methods take their numbers by non-const reference, so the arguments are first
    // copied into locals. The locals end with the handler; nothing is written back to the caller's
    // variants. The right margin is named rr because r is already the result.
    t.method("PrintPicture", KELD_DRAW_MEMBER(float l = argFloat(a[0]); float rr = argFloat(a[1]);
                                              float tt = argFloat(a[2]); float b = argFloat(a[3]);
                                              std::int16_t n = argInt16(a[4]);
                                              d.PrintPicture(l, rr, tt, b, n, a[5].deref())),
             6);
    // The device context is argument 6, after the picture, but is converted before the call so
    // that a wrong one raises 13 before printing starts.
    t.method("PrintSquarePicture", KELD_DRAW_MEMBER(float l = argFloat(a[0]); float rr = argFloat(a[1]);
                                                    float tt = argFloat(a[2]); float b = argFloat(a[3]);
                                                    std::int16_t n = argInt16(a[4]); std::int32_t dc = argInt32(a[6]);
                                                    d.PrintSquarePicture(l, rr, tt, b, n, a[5].deref(), dc)),
             7);
    t.method("PrintRectangularPicture",
             KELD_DRAW_MEMBER(float l = argFloat(a[0]); float rr = argFloat(a[1]); float tt = argFloat(a[2]);
                              float b = argFloat(a[3]); std::int16_t n = argInt16(a[4]); float ratio = argFloat(a[6]);
                              std::int32_t dc = argInt32(a[7]);
                              d.PrintRectangularPicture(l, rr, tt, b, n, a[5].deref(), ratio, dc)),
             8);
    t.method("ClipboardCopyPicture", KELD_DRAW_MEMBER(DispatchTarget target(a[0]); std::int32_t w = argInt32(a[2]);
                                                      d.ClipboardCopyPicture(target, a[1].deref(), w)),
             3);
    t.method("ClipboardCopyRectangularPicture",
             KELD_DRAW_MEMBER(DispatchTarget target(a[0]); std::int32_t w = argInt32(a[2]); float fx = argFloat(a[3]);
                              float fy = argFloat(a[4]);
                              d.ClipboardCopyRectangularPicture(target, a[1].deref(), w, fx, fy)),
             5);
    t.method("PlaceableMetafile", KELD_DRAW_MEMBER(std::string name = argText(a[1]);
                                                   d.PlaceableMetafile(a[0].deref(), name)),
             2);
    t.method("PrinterMargins", KELD_DRAW_MEMBER(float l = argFloat(a[0]); float rr = argFloat(a[1]);
                                                float tt = argFloat(a[2]); float b = argFloat(a[3]);
                                                d.PrinterMargins(l, rr, tt, b)),
             4);
    return t;
  }();
  return table;
}

#undef KELD_DRAW_MEMBER

// Creates the object directly, without the class factory or the registry.
platform::Ref<platform::Dispatch> newNORVDrawObject() {
  return platform::makeRef<NORVDrawObject, platform::Dispatch>();
}

// Registers the factory in the process and then makes the ProgID lead to the class identifier
// through its CLSID key. The result tells whether that key holds the right text.
bool registerNORVDrawClass() {
  auto factory = platform::makeRef<platform::StandardClassFactory, platform::ClassFactory>(
      &platform::createInstanceOf<NORVDrawObject>, static_cast<platform::ModuleLockCount*>(nullptr));
  platform::registerClassObject(kNORVDrawClsid, factory);  // already registered: kept
  const auto key = platform::userRegistry().key(platform::RegistryRoot::ClassesRoot,
                                                std::string(kNORVDrawProgId) + "\\CLSID");
  const std::string text = kNORVDrawClsid.toString();
  // A key that already matches is left untouched, so repeated calls write nothing to the registry.
  if (key.value() == text) return true;
  // Setting the value needs an existing key, so create comes first and a failure there skips the
  // write and returns false.
  return key.create() == platform::RegStatus::Ok && key.setDefault(text) == platform::RegStatus::Ok;
}

// Withdraws just the factory from the process; the ProgID key written at registration stays in the
// registry.
void revokeNORVDrawClass() { platform::revokeClassObject(kNORVDrawClsid); }

}  // namespace keld::app::drawing
