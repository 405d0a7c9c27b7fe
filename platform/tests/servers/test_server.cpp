// An in-process server for the automation tests: a late-bound engine-like
// class with an early-bound counter, and a class whose construction fails.

#include "platform/automation.h"
#include "platform/tests/servers/test_interfaces.h"

namespace keld::platform::test {
namespace {

// The class id written here is kTestEngineClsid again, some hex digits in lower case. testModule()
// pairs this script with that constant, so the two must change together.
constexpr std::string_view kEngineScript = R"(
# The test engine class, registered as a server class is.
HKEY_CLASSES_ROOT
{
  key KeldTest.Engine.1 = "Test Engine Class"
  {
    key CLSID = "{6B1E3C60-0D2A-4f1c-9E57-2C1A5E0B7D01}"
  }
  key KeldTest.Engine = "Test Engine Class"
  {
    key CLSID = "{6B1E3C60-0D2A-4f1c-9E57-2C1A5E0B7D01}"
    key CurVer = "KeldTest.Engine.1"
  }
  keep CLSID
  {
    whole "{6B1E3C60-0D2A-4f1c-9E57-2C1A5E0B7D01}" = "Test Engine Class"
    {
      key ProgID = "KeldTest.Engine.1"
      key VersionIndependentProgID = "KeldTest.Engine"
      whole Programmable
      key InprocServer32 = "%MODULE%"
      {
        value ThreadingModel = "Apartment"
      }
    }
  }
}
)";

constexpr std::string_view kBrokenScript = R"(
HKCR
{
  key KeldTest.Broken = "Broken Class"
  {
    key CLSID = "{6B1E3C60-0D2A-4F1C-9E57-2C1A5E0B7D02}"
  }
  keep CLSID
  {
    whole "{6B1E3C60-0D2A-4F1C-9E57-2C1A5E0B7D02}" = "Broken Class"
    {
      key InprocServer32 = "%MODULE%"
    }
  }
}
)";

// Late-bound calls go through the table of dispatchTable(), early-bound ones through Counter's
// virtual methods. Both work on the one count_: after Count is set to 5, increment() returns 6 and
// Count reads 6.
class TestEngine final : public Object,
                         public DispatchImpl<TestEngine>,
                         public Counter,
                         public SupportErrorInfo {
public:
  static const DispatchTable<TestEngine>& dispatchTable();

  std::int32_t increment() override { return ++count_; }
  std::int32_t value() override { return count_; }
  HResult interfaceSupportsErrorInfo(const Guid& iid) override {
    // S_FALSE is a success code, so a caller has to compare with S_OK; a test with failed() would
    // take every interface as supported.
    return iid == Dispatch::kIid ? S_OK : S_FALSE;
  }

protected:
  void* findInterface(const Guid& iid) override {
    return offerInterfaces<Dispatch, Counter, SupportErrorInfo>(this, iid);
  }

private:
  std::int32_t count_ = 0;
};

const DispatchTable<TestEngine>& TestEngine::dispatchTable() {
  // Built at the first call and shared by all engines, so the handlers capture nothing and get
  // their object as an argument.
  static const DispatchTable<TestEngine> table = [] {
    DispatchTable<TestEngine> t;
    t.method(
        "Add",
        [](TestEngine&, std::span<Variant> args, Variant& result) -> HResult {
          // Both conversions come before result is touched, so an operand that is no number leaves
          // it as it was.
          const std::optional<double> a = args[0].toDouble();
          const std::optional<double> b = args[1].toDouble();
          if (!a || !b)
            return DISP_E_TYPEMISMATCH;
          result = *a + *b;
          return S_OK;
        },
        2);
    // The error names Dispatch::kIid, the one interface for which interfaceSupportsErrorInfo()
    // answers S_OK.
    t.method("Fail", [](TestEngine&, std::span<Variant>, Variant&) -> HResult {
      return reportError(E_FAIL, "ERROR", "TestEngine", Dispatch::kIid);
    });
    t.method(
        "Swap",
        [](TestEngine&, std::span<Variant> args, Variant&) -> HResult {
          // Both arguments must refer to variables of the caller, or the exchange would be lost
          // with the call.
          if (!args[0].isByRef() || !args[1].isByRef())
            return E_INVALIDARG;
          std::swap(args[0].target(), args[1].target());
          return S_OK;
        },
        2);
    t.method(
        "Sum",
        [](TestEngine&, std::span<Variant> args, Variant& result) -> HResult {
          if (!args[0].isArray())
            return DISP_E_TYPEMISMATCH;
          double sum = 0;
          // Unlike in Add, an element that does not convert counts as 0, and an empty array sums
          // to 0.
          for (const Variant& v : args[0].arrayValue().elements())
            sum += v.toDouble().value_or(0);
          result = sum;
          return S_OK;
        },
        1);
    t.getter("Count", [](TestEngine& self, std::span<Variant>, Variant& result) -> HResult {
      result = self.count_;
      return S_OK;
    });
    t.setter("Count", [](TestEngine& self, std::span<Variant> args, Variant&) -> HResult {
      const std::optional<std::int32_t> n = args[0].toInt32();
      if (!n)
        return DISP_E_TYPEMISMATCH;
      self.count_ = *n;
      return S_OK;
    });
    t.method("MakeHelper", [](TestEngine&, std::span<Variant>, Variant& result) -> HResult {
      // The object is made by ProgID, so its class has to be registered before the call; a failure
      // code goes back as it came and result stays unset.
      Ref<Unknown> helper;
      if (const HResult hr = createObject("KeldTest.Helper", helper); failed(hr))
        return hr;
      result = Variant(helper);
      return S_OK;
    });
    return t;
  }();
  return table;
}

class Broken final : public Object, public Counter {
public:
  std::int32_t increment() override { return 0; }
  std::int32_t value() override { return 0; }

protected:
  void* findInterface(const Guid& iid) override { return offerInterfaces<Counter>(this, iid); }
  HResult finalConstruct() override {
    return reportError(E_ACCESSDENIED, "the test licence is missing", "KeldTest.Broken");
  }
};

ServerModule& testModule() {
  // One module serves the whole library, built at the first call. Each row ties a class id to its
  // script and its creator function.
  static ServerModule module({
      {kTestEngineClsid, kEngineScript, &createInstanceOf<TestEngine>},
      {kTestBrokenClsid, kBrokenScript, &createInstanceOf<Broken>},
  });
  return module;
}

} // namespace
} // namespace keld::platform::test

KELD_INPROC_SERVER(keld::platform::test::testModule())
