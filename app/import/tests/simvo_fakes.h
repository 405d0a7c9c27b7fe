#pragma once
// Fakes of our own for the simulator link's outside objects: the simulator
// application "SIMVO.Application", the class bound to ".svc" files (handed
// the path through Load) with the case's flowsheets, operations, heat curves
// and streams, and the PSF generator "sivKDlnk.PSFFileGen", which writes a
// real process-stream file from the curves it receives. SimvoFakes registers
// them in this process and in the test's registry for its lifetime; the
// tests build the cases and read what the fakes were given.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/import/psf_gen_message_sink.h"
#include "app/import/simvo_preferences.h"
#include "platform/automation.h"
#include "platform/registry.h"

namespace keld::app::psf::simvo_fakes {

using platform::HResult;
using platform::Ref;
using platform::Unknown;
using platform::Variant;

// A grid of texts for the link's and the preferences' logic.
class MemoryGrid : public SimvoGrid {
 public:
  std::map<std::pair<int, int>, std::string> cells;
  int cols = 22;
  std::string Text() const override { return at(Col, Row); }
  void Text(const std::string& text) override { cells[{Col, Row}] = text; }
  int MaxCols() const override { return cols; }
  void MaxCols(int c) override { cols = c; }
  std::string at(int col, int row) const {
    const auto it = cells.find({col, row});
    return it == cells.end() ? std::string() : it->second;
  }
  void set(int col, int row, const std::string& text) { cells[{col, row}] = text; }
};

inline std::string lower(std::string_view name) {
  std::string t(name);
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return t;
}

// An object of named properties (read, and written by a put) and methods.
class FakeObject : public platform::Object, public platform::Dispatch {
 public:
  using Method = std::function<HResult(std::span<Variant> args, Variant& result)>;
  std::map<std::string, Variant> properties;  // lower-case names
  std::map<std::string, Method> methods;
  std::vector<std::string> calls;             // the members called, in order

  FakeObject& prop(const std::string& name, Variant value) {
    properties[lower(name)] = std::move(value);
    return *this;
  }
  FakeObject& method(const std::string& name, Method m) {
    methods[lower(name)] = std::move(m);
    return *this;
  }

  HResult memberId(std::string_view name, platform::DispId& id) override {
    const std::string n = lower(name);
    for (std::size_t k = 0; k < names_.size(); ++k)
      if (names_[k] == n) {
        id = static_cast<platform::DispId>(k + 1);
        return platform::S_OK;
      }
    if (!methods.count(n) && !properties.count(n)) {
      id = platform::kUnknownDispId;
      return platform::DISP_E_UNKNOWNNAME;
    }
    names_.push_back(n);
    id = static_cast<platform::DispId>(names_.size());
    return platform::S_OK;
  }
  HResult invoke(platform::DispId id, platform::InvokeKind kind, std::span<Variant> args,
                 Variant* result) override {
    if (id < 1 || static_cast<std::size_t>(id) > names_.size())
      return platform::DISP_E_MEMBERNOTFOUND;
    const std::string n = names_[static_cast<std::size_t>(id - 1)];
    calls.push_back(n);
    Variant scratch;
    Variant& r = result ? *result : scratch;
    if (kind == platform::InvokeKind::PropertyPut) {
      if (args.size() != 1) return platform::DISP_E_BADPARAMCOUNT;
      properties[n] = args[0].deref();
      return platform::S_OK;
    }
    if (const auto m = methods.find(n); m != methods.end()) return m->second(args, r);
    const auto p = properties.find(n);
    if (p == properties.end()) return platform::DISP_E_MEMBERNOTFOUND;
    r = p->second;
    return platform::S_OK;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }

 private:
  std::vector<std::string> names_;
};

inline Ref<FakeObject> fake() {
  const Ref<platform::Dispatch> d = platform::makeRef<FakeObject, platform::Dispatch>();
  return Ref<FakeObject>(dynamic_cast<FakeObject*>(d.get()));
}
inline Variant obj(const Ref<FakeObject>& o) {
  return Variant(Ref<Unknown>(static_cast<platform::Dispatch*>(o.get())), platform::VarType::Dispatch);
}
inline FakeObject* asFake(const Variant& v) {
  return dynamic_cast<FakeObject*>(v.objectValue().get());
}

// A collection: Count and Item(1 ... Count).
inline Ref<FakeObject> collection(std::vector<Ref<FakeObject>> items) {
  Ref<FakeObject> c = fake();
  c->prop("Count", Variant(static_cast<std::int32_t>(items.size())));
  c->method("Item", [items](std::span<Variant> args, Variant& r) -> HResult {
    const auto i = args.empty() ? std::nullopt : args[0].toInt32();
    if (!i || *i < 1 || static_cast<std::size_t>(*i) > items.size()) return platform::DISP_E_BADINDEX;
    r = obj(items[static_cast<std::size_t>(*i - 1)]);
    return platform::S_OK;
  });
  return c;
}

// A stream; an empty Variant is a value the simulator lacks.
inline Ref<FakeObject> stream(const std::string& name, Variant t, Variant p, bool composition = true,
                              Variant massFlow = Variant(2.5)) {
  Ref<FakeObject> s = fake();
  s->prop("Name", Variant(name)).prop("TemperatureValue", t).prop("PressureValue", p);
  s->prop("MassFlowValue", massFlow);
  if (composition) {
    platform::VariantArray x = platform::VariantArray::vector(platform::VarType::R8, 2);
    x.set({0}, Variant(0.4));
    x.set({1}, Variant(0.6));
    s->prop("ComponentMolarFractionValue", Variant(std::move(x)));
  } else {
    s->prop("ComponentMolarFractionValue", Variant());
  }
  return s;
}

inline Ref<FakeObject> curve(const Ref<FakeObject>& in, const Ref<FakeObject>& out,
                             const std::string& id) {
  Ref<FakeObject> c = fake();
  c->prop("inletStream", obj(in)).prop("outletStream", obj(out)).prop("UniqueID", Variant(id));
  return c;
}

// A hot stream 150 -> 60 C at 500 kPa and a cold one 40 -> 90 C at 300 kPa.
inline std::vector<Ref<FakeObject>> twoCurves(double hotIn = 150, double coldIn = 40) {
  return {curve(stream("Hot in", Variant(hotIn), Variant(500.0)),
                stream("Hot out", Variant(60.0), Variant(480.0)), "C1"),
          curve(stream("Cold in", Variant(coldIn), Variant(300.0)),
                stream("Cold out", Variant(90.0), Variant(290.0)), "C2")};
}

inline Ref<FakeObject> operation(const std::string& type, const std::string& name,
                                 std::vector<Ref<FakeObject>> curves) {
  Ref<FakeObject> o = fake();
  o->prop("TypeName", Variant(type)).prop("Name", Variant(name)).prop("UniqueID", Variant("U-" + name));
  o->prop("Curves", obj(collection(std::move(curves))));
  return o;
}

inline Ref<FakeObject> flowsheet(const std::string& name, std::vector<Ref<FakeObject>> ops,
                                 std::vector<Ref<FakeObject>> subs = {}) {
  Ref<FakeObject> f = fake();
  f->prop("Name", Variant(name)).prop("flowsheets", obj(collection(std::move(subs))));
  const Ref<FakeObject> list = collection(std::move(ops));
  f->method("operations", [list](std::span<Variant> args, Variant& r) -> HResult {
    if (args.size() != 1 || args[0].toInt32() != 2) return platform::E_INVALIDARG;
    r = obj(list);
    return platform::S_OK;
  });
  return f;
}

// What the fakes were given and how they answer.
struct FakeState {
  std::map<std::string, Ref<FakeObject>> cases;  // by path: the case's top flowsheet
  int applicationsCreated = 0;
  Variant applicationVisible;
  std::vector<std::string> loaded;  // the paths handed to Load
  int activations = 0;
  // The generator.
  bool generatorResult = true;
  bool generatorRaises = false;
  bool generatorReplacesCurves = false;
  Ref<Unknown> messageLabel;  // when set, the generator reports through a sink to it
  std::vector<std::uint16_t> argumentTypes;
  std::vector<Variant> arguments;  // by value
  std::vector<std::string> curveNames;
  std::vector<double> pressureLevels;  // PressureLevel1 of each curve received
  int generated = 0;
};
inline FakeState& fakeState() {
  static FakeState s;
  return s;
}

inline double number(Unknown* o, const char* name, double fallback = 0) {
  Variant v;
  if (platform::failed(platform::getProperty(o, name, v))) return fallback;
  return v.toDouble().value_or(fallback);
}
inline std::string text(Unknown* o, const char* name) {
  Variant v;
  if (platform::failed(platform::getProperty(o, name, v))) return {};
  return v.toString().value_or("");
}

class FakeApplication final : public FakeObject {
 public:
  FakeApplication() {
    ++fakeState().applicationsCreated;
    prop("Visible", Variant(false));
  }
  ~FakeApplication() override { fakeState().applicationVisible = properties["visible"]; }
};

class FakeCaseFile final : public FakeObject {
 public:
  FakeCaseFile() {
    method("Load", [this](std::span<Variant> args, Variant&) -> HResult {
      const std::string path = args.empty() ? "" : args[0].toString().value_or("");
      fakeState().loaded.push_back(path);
      const auto it = fakeState().cases.find(path);
      if (it == fakeState().cases.end())
        return platform::reportError(platform::E_FAIL, "'" + path + "' is not a SIMVO case");
      prop("fullname", Variant(path)).prop("Flowsheet", obj(it->second));
      method("Activate", [](std::span<Variant>, Variant&) -> HResult {
        ++fakeState().activations;
        return platform::S_OK;
      });
      return platform::S_OK;
    });
  }
};

// Writes one block per curve (temperatures in kelvin, pressures in kPa) and
// a property set per pressure level.
class FakeGenerator final : public FakeObject {
 public:
  FakeGenerator() {
    method("GeneratePSF", [](std::span<Variant> args, Variant& r) -> HResult {
      FakeState& st = fakeState();
      if (args.size() != 5) return platform::DISP_E_BADPARAMCOUNT;
      st.argumentTypes.clear();
      st.arguments.clear();
      for (const Variant& a : args) {
        st.argumentTypes.push_back(a.vt());
        st.arguments.push_back(a.deref());
      }
      if (st.generatorRaises)
        return platform::reportError(platform::E_FAIL, "The case is not solved");
      if (!args[2].isObject()) return platform::E_INVALIDARG;
      Unknown* curves = args[2].objectValue().get();
      const int n = static_cast<int>(number(curves, "Count"));
      std::string psf;
      std::vector<Ref<FakeObject>> back;
      st.curveNames.clear();
      st.pressureLevels.clear();
      for (int k = 1; k <= n; ++k) {
        Variant index(static_cast<std::int32_t>(k)), item;
        if (platform::failed(platform::getProperty(curves, "Item", item, std::span(&index, 1))))
          return platform::E_FAIL;
        Unknown* c = item.objectValue().get();
        const std::string name = text(c, "InletStreamName");
        st.curveNames.push_back(name);
        st.pressureLevels.push_back(number(c, "PressureLevel1"));
        const std::string num = std::to_string(k);
        psf += "1   " + name + "\n2   " + args[1].deref().toString().value_or("") + "\n201 " + name +
               "\n202 " + num + " 2.5 0 0\n204 " + std::to_string(number(c, "InletTemperature") + 273.15) +
               " " + std::to_string(number(c, "OutletTemperature") + 273.15) + " " +
               std::to_string(number(c, "PressureLevel1")) + " 20\n";
        for (const char* level : {"PressureLevel1", "PressureLevel2", "PressureLevel3"}) {
          Variant p;
          if (platform::failed(platform::getProperty(c, level, p)) || p.isEmpty()) continue;
          psf += std::string("300\n301 ") + level + "\n302 " + num + " 0\n303 " +
                 std::to_string(p.toDouble().value_or(0)) + "\n311 300 310 320\n312 1.1 1.2 1.3\n";
        }
        if (st.generatorReplacesCurves) {
          Ref<FakeObject> copy = fake();
          copy->prop("InletStreamName", Variant(name + " (generated)"));
          copy->prop("InletTemperature", Variant(number(c, "InletTemperature")));
          copy->prop("InletTemperatureKnown", Variant(true));
          back.push_back(copy);
        }
      }
      if (st.messageLabel) {
        Ref<Unknown> sink;
        if (platform::succeeded(platform::createObject(kPSFGenMessageSinkId, sink))) {
          Variant label(st.messageLabel, platform::VarType::Dispatch);
          platform::callMethod(sink.get(), "Initialize", std::span(&label, 1));
          Variant msg("Writing " + args[3].deref().toString().value_or(""));
          platform::callMethod(sink.get(), "Message", std::span(&msg, 1));
        }
      }
      std::ofstream(args[3].deref().toString().value_or(""), std::ios::binary) << psf;
      ++st.generated;
      if (st.generatorReplacesCurves) args[2].target() = obj(collection(back));
      r = Variant(st.generatorResult);
      return platform::S_OK;
    });
  }
};

inline constexpr platform::Guid kFakeApplicationClsid =
    platform::makeGuid("{5B1E0C2A-7D34-4C1F-9A80-2E6F3B9D1C01}");
inline constexpr platform::Guid kFakeCaseClsid =
    platform::makeGuid("{5B1E0C2A-7D34-4C1F-9A80-2E6F3B9D1C02}");
inline constexpr platform::Guid kFakeGeneratorClsid =
    platform::makeGuid("{5B1E0C2A-7D34-4C1F-9A80-2E6F3B9D1C03}");

// Registers the fakes ("SIMVO.Application", ".svc" -> "SIMVO.Case",
// "sivKDlnk.PSFFileGen") for its lifetime, in a registry of the test's own.
class SimvoFakes {
 public:
  explicit SimvoFakes(const std::string& folder) : folder_(folder) {
    fakeState() = FakeState{};
    std::filesystem::create_directories(folder_ + "/windir");
    const char* old = std::getenv("KELD_WINDIR");
    hadWindir_ = old != nullptr;
    if (old) savedWindir_ = old;
    setenv("KELD_WINDIR", (folder_ + "/windir").c_str(), 1);
    registerProgId("SIMVO.Application", kFakeApplicationClsid);
    registerProgId("SIMVO.Case", kFakeCaseClsid);
    registerProgId("sivKDlnk.PSFFileGen", kFakeGeneratorClsid);
    const auto svc = platform::userRegistry().key(platform::RegistryRoot::ClassesRoot, ".svc");
    svc.create();
    svc.setDefault("SIMVO.Case");
    add(kFakeApplicationClsid, &platform::createInstanceOf<FakeApplication>);
    add(kFakeCaseClsid, &platform::createInstanceOf<FakeCaseFile>);
    add(kFakeGeneratorClsid, &platform::createInstanceOf<FakeGenerator>);
    registerPSFGenMessageSink();
  }
  ~SimvoFakes() {
    for (const platform::Guid& g : registered_) platform::revokeClassObject(g);
    revokePSFGenMessageSink();
    fakeState() = FakeState{};
    if (hadWindir_)
      setenv("KELD_WINDIR", savedWindir_.c_str(), 1);
    else
      unsetenv("KELD_WINDIR");
  }
  SimvoFakes(const SimvoFakes&) = delete;
  SimvoFakes& operator=(const SimvoFakes&) = delete;

  // Takes one class away (its creation then fails).
  void withdraw(const platform::Guid& clsid) {
    platform::revokeClassObject(clsid);
    std::erase(registered_, clsid);
  }

  // A ".svc" file of the folder whose Load gives a case over the flowsheet.
  std::string caseFile(const std::string& name, const Ref<FakeObject>& top) {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary) << "case";
    fakeState().cases[path] = top;
    return path;
  }

 private:
  static void registerProgId(const std::string& progId, const platform::Guid& clsid) {
    const auto key =
        platform::userRegistry().key(platform::RegistryRoot::ClassesRoot, progId + "\\CLSID");
    key.create();
    key.setDefault(clsid.toString());
  }
  void add(const platform::Guid& clsid, platform::CreateFunction create) {
    const Ref<platform::ClassFactory> f =
        platform::makeRef<platform::StandardClassFactory, platform::ClassFactory>(
            create, static_cast<platform::ModuleLockCount*>(nullptr));
    if (platform::succeeded(platform::registerClassObject(clsid, f))) registered_.push_back(clsid);
  }

  std::string folder_;
  bool hadWindir_ = false;
  std::string savedWindir_;
  std::vector<platform::Guid> registered_;
};

}  // namespace keld::app::psf::simvo_fakes
