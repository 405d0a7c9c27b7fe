/*
 * Lets tests run code against framework objects whose data they can read and set directly.
 * Building a TestHost resets the shared HostState and registers a factory for each class; objects
 * are then created through their class identifiers by way of createCounted, which counts or
 * refuses them. Behind an interface a test can reach the concrete object by a cast and use its
 * public fields. The variables log setter calls into one list in HostState, so the order across
 * several variables can be compared. That state belongs to the process, so hosts are used one at a
 * time.
 */
#pragma once
// A host framework of our own for the unit-operation tests: the bound-variable
// collection (Store and Recall over a stream of a structured storage), the
// numeric, enumeration, vector and text variables, the stream information
// with its curves and points, and a trace callback. TestHost registers the
// framework's classes in this process for its lifetime, counts what it
// creates and can be told to fail one kind of call.

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/server/host_framework.h"
#include "platform/automation.h"
#include "platform/storage.h"

namespace keld::engine::server::test {

using platform::E_FAIL;
using platform::E_INVALIDARG;
using platform::HResult;
using platform::Object;
using platform::offerInterfaces;
using platform::S_OK;

// Failures a test can ask for, and what the host made.
struct HostState {
  // Goes up before the object is made, leaves out the collection and the stream information, and
  // does not count a numeric variable that failNumericCreation refuses.
  int variablesCreated = 0;
  // A countdown: at 2, two calls of Add succeed and bring it to 0, and from then on Add answers
  // E_OUTOFMEMORY until the field is set again. A null variable is refused before the countdown.
  int addsBeforeFailure = -1;  // -1: Add never fails
  bool failNumericCreation = false;
  // The refused call is still logged, and the name stays as it was.
  bool failPutDisplayName = false;
  // An entry has the method and its arguments but not the variable it was called on. The setters
  // for status and description do not write here.
  std::vector<std::string> factoryCalls;  // the calls on new variables, in order
};
// The host's objects alive now.
inline platform::ModuleLockCount& liveHostObjects() {
  // A static inside an inline function is one object for the program, however many test files
  // include this header, and it is built at first use.
  static platform::ModuleLockCount count;
  return count;
}
inline HostState& hostState() {
  static HostState s;
  return s;
}

// ---------------------------------------------------------------------------
// Variables.

template <class Interface> class FakeVariable : public Object, public Interface {
 public:
  HResult get_TaggedName(std::string* n) override {
    *n = tagged_;
    return S_OK;
  }
  HResult put_TaggedName(const std::string& n) override {
    // Logged ahead of the change, here and in the other logged setters, so a call that is then
    // refused leaves a trace too.
    note("TaggedName " + n);
    tagged_ = n;
    return S_OK;
  }
  HResult get_DisplayName(std::string* n) override {
    *n = display_;
    return S_OK;
  }
  HResult put_DisplayName(const std::string& n) override {
    note("DisplayName " + n);
    if (hostState().failPutDisplayName) return E_FAIL;
    display_ = n;
    return S_OK;
  }
  HResult get_UnitType(std::int32_t* u) override {
    *u = unit_;
    return S_OK;
  }
  HResult put_UnitType(std::int32_t u) override {
    note("UnitType " + std::to_string(u));
    unit_ = u;
    return S_OK;
  }
  HResult get_VariableType(std::int32_t* t) override {
    *t = type_;
    return S_OK;
  }
  HResult put_VariableType(std::int32_t t) override {
    note("VariableType " + std::to_string(t));
    type_ = t;
    return S_OK;
  }
  HResult SetNotificationInterface(IBoundDataNotification*) override {
    // The interface is not kept, so changing a value never notifies it; just the call is on
    // record.
    note("SetNotificationInterface");
    return S_OK;
  }
  HResult get_Status(std::int32_t* s) override {
    *s = status_;
    return S_OK;
  }
  HResult put_Status(std::int32_t s) override {
    status_ = s;
    return S_OK;
  }
  HResult get_Description(std::string* t) override {
    *t = description_;
    return S_OK;
  }
  HResult put_Description(const std::string& t) override {
    description_ = t;
    return S_OK;
  }

  // Makes every later GetValue (or PutValue) fail.
  bool failGet = false;
  // Per object, unlike the switches in HostState. StringVariable looks at neither of the two.
  bool failPut = false;

 protected:
  void* findInterface(const Guid& iid) override {
    // Offers the interface of the variable's kind and the common one, which is the type that the
    // collection's Add takes.
    return offerInterfaces<Interface, IBoundDataVariable>(this, iid);
  }
  static void note(std::string call) { hostState().factoryCalls.push_back(std::move(call)); }

 private:
  std::string tagged_, display_, description_;
  std::int32_t unit_ = 0, type_ = eUnknownVariable, status_ = eDefault;
};

class NumericVariable final : public FakeVariable<INumericVariable> {
 public:
  HResult GetValue(double* v) override {
    if (failGet) return E_FAIL;
    *v = value;
    return S_OK;
  }
  HResult PutValue(double v) override {
    // to_string writes six decimals: 0.5 is logged as PutValue 0.500000, and 1e-7 as PutValue
    // 0.000000. Compare value itself where precision matters.
    note("PutValue " + std::to_string(v));
    if (failPut) return E_FAIL;
    value = v;
    return S_OK;
  }
  double value = 0;
};

// Elements are stored sparsely. One below size without an entry in values reads as defaultIndex,
// so a variable can have a size and a default without any stored element.
class EnumVariable final : public FakeVariable<IEnumVariable> {
 public:
  HResult GetOptionCount(std::int32_t* n) override {
    *n = static_cast<std::int32_t>(options.size());
    return S_OK;
  }
  HResult GetValue(std::int32_t element, std::int32_t* index) override {
    // With size 3, the default 0 and values holding 1:2, element 0 gives 0, element 1 gives 2 and
    // element 3 is refused. A requested failure gives the same E_INVALIDARG here, where the
    // numeric variable gives E_FAIL.
    if (failGet || element < 0 || element >= size) return E_INVALIDARG;
    const auto it = values.find(element);
    *index = it == values.end() ? defaultIndex : it->second;
    return S_OK;
  }
  // An index beyond the options is refused; an element beyond the size grows it.
  HResult PutValue(std::int32_t element, std::int32_t index) override {
    note("PutValue " + std::to_string(element) + " " + std::to_string(index));
    // The option texts have to be there before a value is put: with none, even index 0 is refused.
    if (failPut || element < 0 || index < 0 || index >= static_cast<std::int32_t>(options.size()))
      return E_INVALIDARG;
    values[element] = index;
    // Putting element 4 into a variable of size 2 makes the size 5; elements 2 and 3, if never
    // put, then read as the default.
    if (element >= size) size = element + 1;
    return S_OK;
  }
  HResult GetOptionText(std::int32_t index, std::string* text) override {
    if (index < 0 || index >= static_cast<std::int32_t>(options.size())) return E_INVALIDARG;
    *text = options[static_cast<std::size_t>(index)];
    return S_OK;
  }
  HResult PutSize(std::int32_t n) override {
    note("PutSize " + std::to_string(n));
    size = n;
    return S_OK;
  }
  HResult PutDefault(std::int32_t index) override {
    note("PutDefault " + std::to_string(index));
    defaultIndex = index;
    return S_OK;
  }
  HResult PutOptionText(std::int32_t index, const std::string& text) override {
    note("PutOptionText " + std::to_string(index) + " " + text);
    // Texts have to come in order from 0 without gaps or repeats: after two texts, 2 is the one
    // index accepted.
    if (index != static_cast<std::int32_t>(options.size())) return E_INVALIDARG;
    options.push_back(text);
    return S_OK;
  }
  std::vector<std::string> options;
  std::map<std::int32_t, std::int32_t> values;
  std::int32_t size = 0;
  std::int32_t defaultIndex = 0;
};

// values and statuses run in parallel by element. PutValue and PutSize bring statuses to the
// length of values before they return, and GetElementStatus takes its range from statuses.
class VectorVariable final : public FakeVariable<INumericVectorVariable> {
 public:
  HResult GetValue(std::int32_t element, double* v) override {
    if (failGet || element < 0 || element >= static_cast<std::int32_t>(values.size()))
      return E_INVALIDARG;
    *v = values[static_cast<std::size_t>(element)];
    return S_OK;
  }
  HResult PutValue(std::int32_t element, double v) override {
    note("PutValue " + std::to_string(element) + " " + std::to_string(v));
    if (failPut || element < 0) return E_INVALIDARG;
    // The gap fills with the default: values 1 and 2 with the default 9 become 1, 2, 9, 9, 7 when
    // 7 is put at element 4.
    if (element >= static_cast<std::int32_t>(values.size()))
      values.resize(static_cast<std::size_t>(element) + 1, defaultValue);
    values[static_cast<std::size_t>(element)] = v;
    // resize gives eDefault to new elements; an element that had a status keeps it, even when its
    // value changes.
    statuses.resize(values.size(), eDefault);
    return S_OK;
  }
  HResult GetCount(std::int32_t* n) override {
    *n = static_cast<std::int32_t>(values.size());
    return S_OK;
  }
  HResult PutDefault(double v) override {
    note("PutDefault " + std::to_string(v));
    defaultValue = v;
    return S_OK;
  }
  HResult PutSize(std::int32_t n) override {
    note("PutSize " + std::to_string(n));
    values.resize(static_cast<std::size_t>(n), defaultValue);
    statuses.resize(values.size(), eDefault);
    return S_OK;
  }
  HResult GetElementStatus(std::int32_t element, std::int32_t* s) override {
    if (element < 0 || element >= static_cast<std::int32_t>(statuses.size())) return E_INVALIDARG;
    *s = statuses[static_cast<std::size_t>(element)];
    return S_OK;
  }
  HResult GetDefault(double* v) override {
    *v = defaultValue;
    return S_OK;
  }
  HResult PutElementStatus(std::int32_t element, std::int32_t s) override {
    if (element < 0 || element >= static_cast<std::int32_t>(statuses.size())) return E_INVALIDARG;
    statuses[static_cast<std::size_t>(element)] = s;
    return S_OK;
  }
  std::vector<double> values;
  std::vector<std::int32_t> statuses;
  double defaultValue = 0;
};

class StringVariable final : public FakeVariable<IStringVariable> {
 public:
  HResult GetValue(std::string* t) override {
    *t = text;
    return S_OK;
  }
  HResult PutInitial(std::int32_t v) override {
    note("PutInitial " + std::to_string(v));
    text = std::to_string(v);
    return S_OK;
  }
  std::string text;
};

// ---------------------------------------------------------------------------
// The collection, with Store and Recall: one line per variable in order
// ("N value", "E element:index ...", "V value ...", "S text"), values in
// hexadecimal floating point so that every double comes back exactly.

class BoundVariables final : public Object, public IBoundDataVariables {
 public:
  HResult put_TaggedName(const std::string& n) override {
    tagged = n;
    return S_OK;
  }
  HResult get_TaggedName(std::string* n) override {
    *n = tagged;
    return S_OK;
  }
  HResult Add(IBoundDataVariable* v) override {
    if (v == nullptr) return platform::E_POINTER;
    HostState& h = hostState();
    if (h.addsBeforeFailure == 0) return platform::E_OUTOFMEMORY;
    if (h.addsBeforeFailure > 0) --h.addsBeforeFailure;
    items.emplace_back(v);
    return S_OK;
  }
  HResult Count(std::int32_t* n) override {
    *n = static_cast<std::int32_t>(items.size());
    return S_OK;
  }
  HResult Item(std::int32_t k, Ref<IBoundDataVariable>& v) override {
    if (k < 0 || k >= static_cast<std::int32_t>(items.size())) return E_INVALIDARG;
    v = items[static_cast<std::size_t>(k)];
    return S_OK;
  }
  HResult Remove(std::int32_t k) override {
    if (k < 0 || k >= static_cast<std::int32_t>(items.size())) return E_INVALIDARG;
    items.erase(items.begin() + k);
    return S_OK;
  }
  HResult Store(std::uint32_t, Unknown* storage, std::string* name) override {
    Ref<platform::Storage> s;
    if (platform::failed(platform::queryInterface(storage, s)) || name == nullptr) return E_FAIL;
    Ref<platform::Stream> stream;
    if (const HResult hr =
            s->createStream(*name, platform::kStgmCreate | platform::kStgmReadWrite, stream);
        platform::failed(hr))
      return hr;
    // The text is complete before it is written. A line has no name in it: its position is the
    // variable's place in the collection.
    std::ostringstream out;
    for (const auto& item : items)
      out << lineOf(item.get()) << "\n";
    if (const HResult hr = platform::writeStreamContents(*stream, out.str()); platform::failed(hr))
      return hr;
    return s->commit();
  }
  HResult Recall(std::uint32_t, Unknown* storage, std::string* name) override {
    Ref<platform::Storage> s;
    if (platform::failed(platform::queryInterface(storage, s)) || name == nullptr) return E_FAIL;
    Ref<platform::Stream> stream;
    if (const HResult hr = s->openStream(*name, platform::kStgmRead, stream); platform::failed(hr))
      return hr;
    std::string bytes;
    if (const HResult hr = platform::readStreamContents(*stream, bytes); platform::failed(hr))
      return hr;
    std::istringstream in(bytes);
    std::string line;
    // Lines match variables by position, and the loop stops at the shorter of the two: with ten
    // lines for twelve variables, the last two keep their values and the answer is S_OK. On a
    // mismatch the variables before it are already restored.
    for (std::size_t k = 0; k < items.size() && std::getline(in, line); ++k)
      if (!restore(items[k].get(), line)) return E_FAIL;
    return S_OK;
  }

  std::string tagged;
  std::vector<Ref<IBoundDataVariable>> items;

 protected:
  void* findInterface(const Guid& iid) override {
    return offerInterfaces<IBoundDataVariables>(this, iid);
  }

 private:
  static std::string hex(double v) {
    char b[64];
    // 0.1 becomes 0x1.999999999999ap-4, which holds the full binary fraction; a decimal text with
    // few digits would come back rounded.
    std::snprintf(b, sizeof b, "%a", v);
    return b;
  }
  static std::string lineOf(IBoundDataVariable* v) {
    // The concrete class decides the kind letter. A variable of a class not known here gets a
    // question mark, which restore refuses, so such a collection can be stored but not recalled.
    if (auto* n = dynamic_cast<NumericVariable*>(v)) return "N " + hex(n->value);
    if (auto* e = dynamic_cast<EnumVariable*>(v)) {
      std::string s = "E";
      // Just the elements with a stored index are written, in ascending order as the map keeps
      // them, such as E 0:1 3:2. Size, default and option texts are not part of the line.
      for (const auto& [element, index] : e->values)
        s += " " + std::to_string(element) + ":" + std::to_string(index);
      return s;
    }
    if (auto* x = dynamic_cast<VectorVariable*>(v)) {
      std::string s = "V";
      for (const double d : x->values)
        s += " " + hex(d);
      return s;
    }
    if (auto* t = dynamic_cast<StringVariable*>(v)) return "S " + t->text;
    return "?";
  }
  static bool restore(IBoundDataVariable* v, const std::string& line) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    // Type and letter have to agree, so a line is refused when the variable at its place is now of
    // another kind, and no foreign value gets in.
    if (auto* n = dynamic_cast<NumericVariable*>(v); n != nullptr && kind == "N") {
      std::string t;
      in >> t;
      // strtod reads the hexadecimal form that hex writes; stream extraction into a double is not
      // dependable for it.
      n->value = std::strtod(t.c_str(), nullptr);
      return true;
    }
    if (auto* e = dynamic_cast<EnumVariable*>(v); e != nullptr && kind == "E") {
      // Elements put since the store vanish with this. size is left as it is and still bounds what
      // GetValue answers.
      e->values.clear();
      for (std::string pair; in >> pair;) {
        const auto colon = pair.find(':');
        // For the text 3:1 the colon is at position 1, so element 3 gets index 1. A text without
        // numbers makes stoi throw.
        e->values[std::stoi(pair.substr(0, colon))] = std::stoi(pair.substr(colon + 1));
      }
      return true;
    }
    if (auto* x = dynamic_cast<VectorVariable*>(v); x != nullptr && kind == "V") {
      x->values.clear();
      for (std::string t; in >> t;)
        x->values.push_back(std::strtod(t.c_str(), nullptr));
      // The line carries no statuses. Elements that had one keep it, and added ones start at
      // eDefault.
      x->statuses.resize(x->values.size(), eDefault);
      return true;
    }
    if (auto* t = dynamic_cast<StringVariable*>(v); t != nullptr && kind == "S") {
      std::getline(in >> std::ws, t->text);
      return true;
    }
    return false;
  }
};

// ---------------------------------------------------------------------------
// Stream information.

struct LiquidData {
  bool valid = false;
  double density = 0, specificHeat = 0, viscosity = 0, thermalCond = 0, surfaceTension = 0;
};
struct VapourData {
  bool valid = false;
  double density = 0, specificHeat = 0, viscosity = 0, thermalCond = 0;
};
// A new point is valid but both of its phases are not, so a test turns on the ones it needs, for
// example just the liquid.
struct PointData {
  bool valid = true;
  double temperature = 0, enthalpy = 0, massQuality = 0;
  LiquidData liquid;
  VapourData vapour;
};

class CurvePoint final : public Object, public IIsobaricCurvePoint {
 public:
  // Works on a copy, so a point already handed out does not follow later changes to the curve and
  // does not depend on its vector staying in place.
  explicit CurvePoint(const PointData& d) : d_(d) {}
  HResult IsValid(std::int32_t* v) override {
    *v = d_.valid ? 1 : 0;
    return S_OK;
  }
  HResult get_Temperature(double* v) override {
    *v = d_.temperature;
    return S_OK;
  }
  HResult get_Enthalpy(double* v) override {
    *v = d_.enthalpy;
    return S_OK;
  }
  HResult get_MassQuality(double* v) override {
    *v = d_.massQuality;
    return S_OK;
  }

 protected:
  void* findInterface(const Guid& iid) override {
    return offerInterfaces<IIsobaricCurvePoint>(this, iid);
  }

 private:
  PointData d_;
};

class LiquidPoint final : public Object, public ILiquidPropertyPoint {
 public:
  explicit LiquidPoint(const LiquidData& d) : d_(d) {}
  // The flag does not hold the other getters back: they give the stored numbers for an invalid
  // point too, so the caller has to ask here first.
  HResult IsValid(std::int32_t* v) override {
    *v = d_.valid ? 1 : 0;
    return S_OK;
  }
  HResult get_Density(double* v) override {
    *v = d_.density;
    return S_OK;
  }
  HResult get_SpecificHeat(double* v) override {
    *v = d_.specificHeat;
    return S_OK;
  }
  HResult get_Viscosity(double* v) override {
    *v = d_.viscosity;
    return S_OK;
  }
  HResult get_ThermalCond(double* v) override {
    *v = d_.thermalCond;
    return S_OK;
  }
  HResult get_SurfaceTension(double* v) override {
    *v = d_.surfaceTension;
    return S_OK;
  }

 protected:
  void* findInterface(const Guid& iid) override {
    return offerInterfaces<ILiquidPropertyPoint>(this, iid);
  }

 private:
  LiquidData d_;
};

class VapourPoint final : public Object, public IVapourPropertyPoint {
 public:
  explicit VapourPoint(const VapourData& d) : d_(d) {}
  HResult IsValid(std::int32_t* v) override {
    *v = d_.valid ? 1 : 0;
    return S_OK;
  }
  HResult get_Density(double* v) override {
    *v = d_.density;
    return S_OK;
  }
  HResult get_SpecificHeat(double* v) override {
    *v = d_.specificHeat;
    return S_OK;
  }
  HResult get_Viscosity(double* v) override {
    *v = d_.viscosity;
    return S_OK;
  }
  HResult get_ThermalCond(double* v) override {
    *v = d_.thermalCond;
    return S_OK;
  }

 protected:
  void* findInterface(const Guid& iid) override {
    return offerInterfaces<IVapourPropertyPoint>(this, iid);
  }

 private:
  VapourData d_;
};

class Curve final : public Object, public IIsobaricCurve {
 public:
  HResult get_Pressure(double* v) override {
    *v = pressure;
    return S_OK;
  }
  HResult Count(std::int32_t* n) override {
    if (countFails) return E_FAIL;
    *n = claimedPoints >= 0 ? claimedPoints : static_cast<std::int32_t>(points.size());
    return S_OK;
  }
  HResult GetIsobaricCurvePoint(std::int32_t k, Ref<IIsobaricCurvePoint>& p) override {
    // Refuses a negative index or an empty curve and nothing else. The call of at relies on both
    // being ruled out, since size() - 1 would wrap round at zero.
    if (!has(k)) return E_INVALIDARG;
    p = platform::makeRef<CurvePoint, IIsobaricCurvePoint>(at(k));
    return S_OK;
  }
  HResult GetLiquidCurvePoint(std::int32_t k, Ref<ILiquidPropertyPoint>& p) override {
    if (!has(k)) return E_INVALIDARG;
    p = platform::makeRef<LiquidPoint, ILiquidPropertyPoint>(at(k).liquid);
    return S_OK;
  }
  HResult GetVapourCurvePoint(std::int32_t k, Ref<IVapourPropertyPoint>& p) override {
    if (!has(k)) return E_INVALIDARG;
    p = platform::makeRef<VapourPoint, IVapourPropertyPoint>(at(k).vapour);
    return S_OK;
  }

  double pressure = 0;
  std::vector<PointData> points;
  bool countFails = false;
  std::int32_t claimedPoints = -1;  // a Count that differs from the points held

 protected:
  void* findInterface(const Guid& iid) override {
    return offerInterfaces<IIsobaricCurve>(this, iid);
  }

 private:
  // A point beyond those held reads as a copy of the last one.
  bool has(std::int32_t k) const { return k >= 0 && !points.empty(); }
  const PointData& at(std::int32_t k) const {
    return points[std::min(static_cast<std::size_t>(k), points.size() - 1)];
  }
};

class Curves final : public Object, public IIsobaricCurveCollection {
 public:
  HResult Count(std::int32_t* n) override {
    *n = static_cast<std::int32_t>(items.size());
    return S_OK;
  }
  HResult Item(std::int32_t k, Ref<IIsobaricCurve>& c) override {
    if (k < 0 || k >= static_cast<std::int32_t>(items.size())) return E_INVALIDARG;
    c = items[static_cast<std::size_t>(k)];
    return S_OK;
  }
  Curve& add(double pressure) {
    Ref<IIsobaricCurve> c = platform::makeRef<Curve, IIsobaricCurve>();
    // The object was made as a Curve on the line before, which makes the cast valid. The reference
    // returned stays good while items holds the curve, even if the vector grows, because the
    // vector moves references and not curves.
    auto* curve = static_cast<Curve*>(c.get());
    curve->pressure = pressure;
    items.push_back(c);
    return *curve;
  }
  std::vector<Ref<IIsobaricCurve>> items;

 protected:
  void* findInterface(const Guid& iid) override {
    return offerInterfaces<IIsobaricCurveCollection>(this, iid);
  }
};

class StreamInformation final : public Object, public INORVStreamInformation {
 public:
  // The collection exists from the start and is the one get_IsobaricCurves hands out, so curves
  // added through curves() show up for a caller that already has it.
  StreamInformation() : curves_(platform::makeRef<Curves, IIsobaricCurveCollection>()) {}
  HResult get_MassFlow(double* v) override { return read(massFlow, v); }
  HResult get_InletTemperature(double* v) override { return read(inletTemperature, v); }
  HResult get_OutletTemperature(double* v) override { return read(outletTemperature, v); }
  HResult get_InletPressure(double* v) override { return read(inletPressure, v); }
  HResult get_PressureDrop(double* v) override { return read(pressureDrop, v); }
  HResult get_InletQuality(double* v) override { return read(inletQuality, v); }
  HResult get_OutletQuality(double* v) override { return read(outletQuality, v); }
  HResult get_IsobaricCurves(Ref<IIsobaricCurveCollection>& c) override {
    c = curves_;
    return S_OK;
  }
  Curves& curves() { return *static_cast<Curves*>(curves_.get()); }

  double massFlow = 1, inletTemperature = 25, outletTemperature = 20, inletPressure = 101.325,
         pressureDrop = 10, inletQuality = 0, outletQuality = 0;
  // The curves are not affected: get_IsobaricCurves does not go through read.
  HResult failReads = S_OK;  // the result of every read when it is a failure

 protected:
  void* findInterface(const Guid& iid) override {
    return offerInterfaces<INORVStreamInformation>(this, iid);
  }

 private:
  HResult read(double value, double* v) {
    if (platform::failed(failReads)) return failReads;
    *v = value;
    return S_OK;
  }
  Ref<IIsobaricCurveCollection> curves_;
};

class StreamInformations final : public Object, public INORVStreamInformations {
 public:
  HResult Count(std::int32_t* n) override {
    if (countFails) return E_FAIL;
    *n = static_cast<std::int32_t>(items.size());
    return S_OK;
  }
  HResult Item(std::int32_t k, Ref<INORVStreamInformation>& s) override {
    if (k < 0 || k >= static_cast<std::int32_t>(items.size())) return E_INVALIDARG;
    s = items[static_cast<std::size_t>(k)];
    return S_OK;
  }
  StreamInformation& add() {
    items.push_back(platform::makeRef<StreamInformation, INORVStreamInformation>());
    return *static_cast<StreamInformation*>(items.back().get());
  }
  std::vector<Ref<INORVStreamInformation>> items;
  bool countFails = false;

 protected:
  void* findInterface(const Guid& iid) override {
    return offerInterfaces<INORVStreamInformations>(this, iid);
  }
};

// A trace callback that keeps the texts it receives.
class TraceCallback final : public Object, public INORVCallBack {
 public:
  HResult DoTrace(const char* text) override {
    // Copies the text, which need not outlive the call. A null becomes an empty line, so the
    // number of lines equals the number of calls.
    lines.emplace_back(text != nullptr ? text : "");
    return S_OK;
  }
  std::vector<std::string> lines;

 protected:
  void* findInterface(const Guid& iid) override {
    return offerInterfaces<INORVCallBack>(this, iid);
  }
};

// ---------------------------------------------------------------------------
// The host: the framework's classes registered in this process.

template <class T>
HResult createCounted(platform::ModuleLockCount* m, Unknown* outer, const Guid& iid,
                      void** object) {
  // Settled at compile time, so the other classes have no such check. The output is cleared
  // because a caller may look at it after a failure.
  if constexpr (std::is_same_v<T, NumericVariable>) {
    if (hostState().failNumericCreation) {
      *object = nullptr;
      return platform::E_OUTOFMEMORY;
    }
  }
  if constexpr (!std::is_same_v<T, BoundVariables> && !std::is_same_v<T, StreamInformations>)
    ++hostState().variablesCreated;
  return platform::makeObject<T>(m, outer, iid, object);
}

class TestHost {
 public:
  TestHost() {
    // Wipes switches and counters, so a test sets its failures after the host is built. A second
    // host would wipe them for the first.
    hostState() = HostState{};
    add(kBoundDataVariablesClsid, &createCounted<BoundVariables>);
    add(kNumericVariableClsid, &createCounted<NumericVariable>);
    add(kEnumVariableClsid, &createCounted<EnumVariable>);
    add(kNumericVectorVariableClsid, &createCounted<VectorVariable>);
    add(kStringVariableClsid, &createCounted<StringVariable>);
    add(kStreamInformationsClsid, &createCounted<StreamInformations>);
  }
  ~TestHost() {
    for (const Guid& g : registered_)
      platform::revokeClassObject(g);
  }
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  // Takes one class away again (its creation then fails).
  void withdraw(const Guid& clsid) {
    platform::revokeClassObject(clsid);
    // Forgotten here so that the destructor does not revoke it once more.
    std::erase(registered_, clsid);
  }

 private:
  void add(const Guid& clsid, platform::CreateFunction create) {
    const Ref<platform::ClassFactory> f =
        platform::makeRef<platform::StandardClassFactory, platform::ClassFactory>(
            create, &liveHostObjects());
    // A class that could not be registered is left off the list, so the destructor does not revoke
    // a registration that is not this host's.
    if (platform::succeeded(platform::registerClassObject(clsid, f))) registered_.push_back(clsid);
  }
  std::vector<Guid> registered_;
};

}  // namespace keld::engine::server::test
