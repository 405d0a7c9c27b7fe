/*
 * Runs class registration, object creation and unloading against a real server library, the one
 * KELD_TEST_SERVER names. The fixture registers it in a fresh registry; the tests then create
 * objects through that entry, or overwrite it to see how creation is refused. A failing call
 * reports twice, by its result code and by error information that the tests take straight
 * afterwards. Loaded libraries and registered class objects belong to the process and not to a
 * test, so each test has to let go of its objects before the servers can be unloaded for the next
 * one.
 */
#include "platform/automation.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "keld_test_paths.h"
#include "platform/tests/servers/test_interfaces.h"
#include "platform/tests/test_folder.h"

namespace keld::platform {
namespace {

using test::Counter;
using test::kTestBrokenClsid;
using test::kTestEngineClsid;
using test::kTestHelperClsid;
using test::TestFolder;
using test::WindowsFolder;
using ::testing::HasSubstr;

// Canonical because the tests compare this path as plain text with what the registry and the list
// of loaded libraries give back. If the file is missing, canonical() throws during static
// initialisation, before any test runs.
const std::string kServer = std::filesystem::canonical(KELD_TEST_SERVER).string();
const std::string kNoExports = KELD_TEST_NOEXPORTS;

// Whether the platform holds the library as a loaded server.
bool isLoaded(const std::string& path) {
  for (const std::string& p : loadedServerLibraries())
    if (p == path) return true;
  return false;
}

// The library's own answer to whether it may be unloaded.
HResult canUnloadNow(const std::string& path) {
  // RTLD_NOLOAD yields a handle only if the library is in the process already, so asking never
  // loads it. The handle still counts as a reference: without the dlclose below, the library would
  // stay mapped after the platform let it go.
  void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (h == nullptr) return E_UNEXPECTED;
  const auto fn = reinterpret_cast<DllCanUnloadNowFunction>(::dlsym(h, "DllCanUnloadNow"));
  // A library that is not loaded and one without the export both give E_UNEXPECTED, so neither can
  // pass for the S_OK or S_FALSE the tests look for.
  const HResult hr = fn != nullptr ? fn() : E_UNEXPECTED;
  ::dlclose(h);
  return hr;
}

std::string engineKey() { return "CLSID\\" + kTestEngineClsid.toString(); }

// A fresh Windows folder (and so a fresh registry) with the test server registered.
class AutomationTest : public ::testing::Test {
 protected:
  // Registering calls into the library, so unused ones are freed afterwards and a test starts with
  // no server loaded. Old error information is cleared too, or lastError() could report a reason
  // from before the test.
  void SetUp() override {
    ASSERT_EQ(registerServerLibrary(kServer), S_OK);
    freeUnusedLibraries();
    clearErrorInfo();
  }
  // Runs once the test body's own references are gone, so a server they kept alive can be unloaded
  // here.
  void TearDown() override { freeUnusedLibraries(); }

  Registry& registry() { return userRegistry(); }
  // Replaces the library path that SetUp registered, so the next creation of the class goes to
  // `path`. A failed ASSERT leaves only this helper; the calling test continues with the failure
  // recorded.
  void registerPath(const Guid& clsid, const std::string& path) {
    ASSERT_EQ(registry()
                  .key(RegistryRoot::ClassesRoot, "CLSID\\" + clsid.toString() + "\\InprocServer32")
                  .setDefault(path),
              RegStatus::Ok);
  }
  // Takes the information instead of peeking at it. Streamed into an ASSERT, it is evaluated only
  // when that assertion fails. The placeholder makes a missing reason readable in a failed text
  // comparison.
  std::string lastError() {
    const std::optional<ErrorInfo> info = takeErrorInfo();
    return info ? info->description : "<no error information>";
  }

  // Constructed before SetUp and destroyed after TearDown, so registration already writes to the
  // fresh registry.
  WindowsFolder windows_;
};

TEST_F(AutomationTest, RegistrationWritesTheClassAndItsLibraryPath) {
  EXPECT_EQ(registeredLibrary(kTestEngineClsid), kServer);
  EXPECT_EQ(registry()
                .key(RegistryRoot::ClassesRoot, engineKey() + "\\InprocServer32")
                .value("ThreadingModel"),
            "Apartment");
  EXPECT_EQ(progIdFromClassId(kTestEngineClsid), "KeldTest.Engine.1");
  EXPECT_EQ(currentProgIdVersion("KeldTest.Engine"), "KeldTest.Engine.1");
  // The name without a version, the one with it and a lower-case spelling must all lead to the
  // same class.
  for (const char* progId : {"KeldTest.Engine", "KeldTest.Engine.1", "keldtest.engine"}) {
    Guid clsid;
    EXPECT_EQ(classIdFromProgId(progId, clsid), S_OK) << progId;
    EXPECT_EQ(clsid, kTestEngineClsid) << progId;
  }

  // Unregistering takes away the class's own keys but must leave the CLSID key itself, which all
  // classes share.
  ASSERT_EQ(unregisterServerLibrary(kServer), S_OK);
  EXPECT_FALSE(registry().key(RegistryRoot::ClassesRoot, engineKey()).exists());
  EXPECT_FALSE(registry().key(RegistryRoot::ClassesRoot, "KeldTest.Engine").exists());
  EXPECT_TRUE(registry().key(RegistryRoot::ClassesRoot, "CLSID").exists());
  Guid clsid;
  EXPECT_EQ(classIdFromProgId("KeldTest.Engine", clsid), CO_E_CLASSSTRING);
}

TEST_F(AutomationTest, CreatesByProgIdAndCallsEarlyAndLateBound) {
  Ref<Dispatch> engine;
  ASSERT_EQ(createObject("KeldTest.Engine", engine), S_OK) << lastError();
  ASSERT_TRUE(engine);
  EXPECT_TRUE(isLoaded(kServer));

  // The second argument is text, which the server converts: 2 + "40.5" gives 42.5.
  Variant args[] = {Variant(2), Variant("40.5")};
  Variant sum;
  ASSERT_EQ(callMethod(engine.get(), "Add", args, &sum), S_OK);
  EXPECT_EQ(sum, Variant(42.5));

  Variant a("left");
  Variant b(7);
  // These variants refer to the locals a and b, so the server's writes land there: a goes from
  // "left" to 7 and b from 7 to "left".
  Variant refs[] = {Variant::byRef(a), Variant::byRef(b)};
  ASSERT_EQ(callMethod(engine.get(), "Swap", refs), S_OK);
  EXPECT_EQ(a, Variant(7));
  EXPECT_EQ(b, Variant("left")) << "by-reference arguments cross into the server and back";

  // Three doubles with indices 1 to 3. Index 2 is never set, so the sum 1.5 + 0 + 2.0 = 3.5 also
  // shows that new elements start at zero.
  VariantArray values = VariantArray::vector(VarType::R8, 3, 1);
  values.set({1}, Variant(1.5));
  values.set({3}, Variant(2.0));
  Variant arrayArg[] = {Variant(values)};
  ASSERT_EQ(callMethod(engine.get(), "Sum", arrayArg, &sum), S_OK);
  EXPECT_EQ(sum, Variant(3.5));

  Ref<Counter> counter = engine.query<Counter>();
  ASSERT_TRUE(counter);
  // Two early-bound increments must show as 2 in the late-bound property, and the 10 put
  // late-bound must come back through the early-bound interface.
  counter->increment();
  counter->increment();
  Variant count;
  ASSERT_EQ(getProperty(engine.get(), "Count", count), S_OK);
  EXPECT_EQ(count, Variant(2)) << "both bindings reach the same object";
  ASSERT_EQ(putProperty(engine.get(), "Count", Variant(10)), S_OK);
  EXPECT_EQ(counter->value(), 10);

  Ref<SupportErrorInfo> support = engine.query<SupportErrorInfo>();
  ASSERT_TRUE(support);
  // The engine promises error information for its Dispatch interface only; S_FALSE is the regular
  // answer for an interface without it, not a failure.
  EXPECT_EQ(support->interfaceSupportsErrorInfo(Dispatch::kIid), S_OK);
  EXPECT_EQ(support->interfaceSupportsErrorInfo(Counter::kIid), S_FALSE);
}

TEST_F(AutomationTest, ErrorInformationSetInTheServerReachesTheCaller) {
  Ref<Dispatch> engine;
  ASSERT_EQ(createObject("KeldTest.Engine.1", engine), S_OK) << lastError();
  EXPECT_EQ(callMethod(engine.get(), "Fail"), E_FAIL);
  // Taken once and kept, since the checks below need all its fields.
  const std::optional<ErrorInfo> info = takeErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->code, E_FAIL);
  EXPECT_EQ(info->description, "ERROR");
  EXPECT_EQ(info->source, "TestEngine");
  EXPECT_EQ(info->iid, Dispatch::kIid);

  Ref<Counter> broken;
  EXPECT_EQ(createObject("KeldTest.Broken", broken), E_ACCESSDENIED)
      << "a failing construction is what creation returns";
  EXPECT_FALSE(broken);
  EXPECT_EQ(lastError(), "the test licence is missing");
}

// Either a live object or a server lock must hold the library. The test takes the second hold
// before it drops the first, so each is seen working alone.
TEST_F(AutomationTest, ServerStaysLoadedWhileItsObjectsLive) {
  {
    Ref<Counter> counter;
    ASSERT_EQ(createInstance(kTestEngineClsid, counter), S_OK) << lastError();
    EXPECT_EQ(canUnloadNow(kServer), S_FALSE);
    freeUnusedLibraries();
    EXPECT_TRUE(isLoaded(kServer)) << "a live object keeps the library";

    // The factory's code lies in the server, and a class object by itself does not lock it. This
    // reference therefore ends with the block, before the unload below that is expected to
    // succeed.
    Ref<ClassFactory> factory;
    ASSERT_EQ(getClassObject(kTestEngineClsid, ClassFactory::kIid, factory.out()), S_OK);
    ASSERT_EQ(factory->lockServer(true), S_OK);
    counter.reset();
    EXPECT_EQ(canUnloadNow(kServer), S_FALSE);
    freeUnusedLibraries();
    EXPECT_TRUE(isLoaded(kServer)) << "a server lock keeps the library";
    ASSERT_EQ(factory->lockServer(false), S_OK);
  }
  Ref<Counter> broken;
  EXPECT_EQ(createInstance(kTestBrokenClsid, broken), E_ACCESSDENIED);
  // S_OK needs the library to be still loaded, as canUnloadNow() gives E_UNEXPECTED otherwise. It
  // shows that the failed construction gave back its count.
  EXPECT_EQ(canUnloadNow(kServer), S_OK);
  freeUnusedLibraries();
  EXPECT_FALSE(isLoaded(kServer)) << "nothing is left alive after a failed construction";

  Ref<Counter> again;
  ASSERT_EQ(createInstance(kTestEngineClsid, again), S_OK) << "it loads again when needed";
  EXPECT_EQ(again->increment(), 1);
}

// An object that holds the test engine as a part of itself.
class Outer final : public Object {
 public:
  // Makes makeObject refuse to build this class as a part of another object, which the aggregation
  // test checks at its end.
  static constexpr bool kAggregatable = false;
  HResult innerResult = S_OK;
  HResult wrongInterfaceResult = S_OK;
  // The part's own Unknown, through which queryOther reaches its interfaces. References to those
  // other interfaces count on the outer object, by the rules of aggregation.
  Ref<Unknown> inner;

 protected:
  // Offers nothing itself, so requests for interfaces such as Counter go on to queryOther and from
  // there to the part.
  void* findInterface(const Guid&) override { return nullptr; }
  HResult queryOther(const Guid& iid, void** object) override {
    return inner ? inner->queryInterface(iid, object) : E_NOINTERFACE;
  }
  // Tries both ways of creating the part. The results are stored and S_OK returned, so that the
  // outer object exists even after a refusal and the test can read what happened.
  HResult finalConstruct() override {
    Ref<Counter> notAllowed;
    wrongInterfaceResult = createInstance(kTestEngineClsid, static_cast<Unknown*>(this),
                                          Counter::kIid, notAllowed.out());
    innerResult =
        createInstance(kTestEngineClsid, static_cast<Unknown*>(this), Unknown::kIid, inner.out());
    return S_OK;
  }
};

TEST_F(AutomationTest, AggregationAsksOnlyForTheInnerUnknown) {
  Ref<Unknown> outer = makeRef<Outer, Unknown>();
  ASSERT_TRUE(outer);
  // A cast to a reference throws if the object is of another type, so there is no null to check.
  Outer& self = dynamic_cast<Outer&>(*outer);
  EXPECT_EQ(self.wrongInterfaceResult, CLASS_E_NOAGGREGATION);
  ASSERT_EQ(self.innerResult, S_OK);

  Ref<Counter> counter = outer.query<Counter>();
  ASSERT_TRUE(counter) << "the outer object answers with its part's interface";
  EXPECT_EQ(counter->increment(), 1);
  // Identity is compared through Unknown: the part must hand that question to the outer object, or
  // the two would look like different objects.
  EXPECT_TRUE(sameObject(counter.get(), outer.get())) << "the part has the outer's identity";
  Ref<Dispatch> dispatch = counter.query<Dispatch>();
  EXPECT_TRUE(dispatch);

  Ref<Unknown> notAggregatable;
  EXPECT_EQ(makeObject<Outer>(nullptr, outer.get(), Unknown::kIid, notAggregatable.out()),
            CLASS_E_NOAGGREGATION);
}

TEST_F(AutomationTest, ServerCreatesThroughTheLoadersClassObjects) {
  // A class of this process, known to the registry only by its ProgID.
  class Helper final : public Object, public Counter {
   public:
    // A fixed number, so that the value read at the end can be recognised as coming from this
    // class.
    std::int32_t increment() override { return 1310; }
    std::int32_t value() override { return 1310; }

   protected:
    void* findInterface(const Guid& iid) override { return offerInterfaces<Counter>(this, iid); }
  };
  ASSERT_EQ(registry().key(RegistryRoot::ClassesRoot, "KeldTest.Helper\\CLSID").create(),
            RegStatus::Ok);
  ASSERT_EQ(registry()
                .key(RegistryRoot::ClassesRoot, "KeldTest.Helper\\CLSID")
                .setDefault(kTestHelperClsid.toString()),
            RegStatus::Ok);
  // No lock count is passed, as the class lives in the test program and not in a server that could
  // be unloaded.
  Ref<ClassFactory> factory = makeRef<StandardClassFactory, ClassFactory>(
      &createInstanceOf<Helper>, static_cast<ModuleLockCount*>(nullptr));
  ASSERT_EQ(registerClassObject(kTestHelperClsid, factory), S_OK);
  // A class identifier holds one class object at a time; a second registration is refused and does
  // not replace the first.
  EXPECT_EQ(registerClassObject(kTestHelperClsid, factory), E_INVALIDARG);

  Ref<Dispatch> engine;
  ASSERT_EQ(createObject("KeldTest.Engine", engine), S_OK) << lastError();
  Variant made;
  // The server itself asks for the helper by ProgID. The registry names no library for that class,
  // so only the class object registered above can supply it.
  ASSERT_EQ(callMethod(engine.get(), "MakeHelper", {}, &made), S_OK) << lastError();
  Ref<Counter> helper;
  ASSERT_EQ(queryInterface(made.objectValue().get(), helper), S_OK);
  EXPECT_EQ(helper->value(), 1310);

  // Revoking ends the registration for the whole process, so later tests do not find the class;
  // the same call into the server now fails.
  ASSERT_EQ(revokeClassObject(kTestHelperClsid), S_OK);
  EXPECT_EQ(callMethod(engine.get(), "MakeHelper", {}, &made), REGDB_E_CLASSNOTREG);
}

TEST_F(AutomationTest, CreationRefusesLibrariesThatAreNotSafeToLoad) {
  TestFolder dir;
  std::ofstream(dir.file("not-a-library.so")) << "plain text";
  // Only the file name. dlopen would look such a name up in its search path, so the library found
  // could differ from the one registered.
  const std::string relative = std::filesystem::path(kServer).filename().string();
  struct Case {
    std::string path;
    HResult hr;
    const char* says;
    const char* why;
  };
  // The two cases that get as far as the loader stand last, so nothing they leave loaded can upset
  // the check that the list is empty.
  const Case kCases[] = {
      {relative, REGDB_E_INVALIDVALUE, "not absolute", "a relative path"},
      {"", REGDB_E_INVALIDVALUE, "not absolute", "an empty path"},
      {dir.file("missing.so"), CO_E_DLLNOTFOUND, "not an existing regular file", "a missing file"},
      {dir.path(), CO_E_DLLNOTFOUND, "not an existing regular file", "a folder"},
      {"/dev/null", CO_E_DLLNOTFOUND, "not an existing regular file", "a device"},
      {dir.file("not-a-library.so"), CO_E_ERRORINDLL, "cannot be loaded", "not a library"},
      {kNoExports, CO_E_ERRORINDLL, "has no DllGetClassObject", "a library that is no server"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    registerPath(kTestEngineClsid, c.path);
    Ref<Counter> counter;
    // Names are compared instead of numbers, so that a failure prints a readable code.
    EXPECT_EQ(resultName(createInstance(kTestEngineClsid, counter)), resultName(c.hr));
    EXPECT_THAT(lastError(), HasSubstr(c.says));
    if (c.hr != CO_E_ERRORINDLL) {
      EXPECT_TRUE(loadedServerLibraries().empty()) << "refused before anything was loaded";
    }
  }
  EXPECT_EQ(registerServerLibrary(relative), REGDB_E_INVALIDVALUE);
  // Registration needs another export than creation does, hence the different reason for the same
  // library.
  EXPECT_EQ(registerServerLibrary(kNoExports), CO_E_ERRORINDLL);
  EXPECT_THAT(lastError(), HasSubstr("has no DllRegisterServer"));
}

// A library that others can replace would put their code in every process
// that loads it: it is refused, with the reason, before anything is loaded.
TEST_F(AutomationTest, ALibraryOthersCanWriteToIsNotLoaded) {
  // Works on copies, so that the modes of the real server library are never touched.
  TestFolder dir;
  const std::string library = dir.file("server.so");
  std::filesystem::copy_file(kServer, library);
  const std::string open = dir.file("open");
  ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
  const std::string inOpen = open + "/server.so";
  std::filesystem::copy_file(kServer, inOpen);
  // The link itself lies in the private folder and only its target in `open`: the folder that
  // counts is the target's.
  ASSERT_EQ(::symlink(inOpen.c_str(), dir.file("link.so").c_str()), 0);
  struct Case {
    std::string path;
    // The mode given to both copies of the library, and the mode given to the folder `open`.
    mode_t library, folder;
    HResult hr;
    std::string says;
    const char* why;
  };
  const Case kCases[] = {
      {library, 0664, 0700, E_ACCESSDENIED, "others can write to it (mode 0664)",
       "a group-writable library"},
      {library, 0646, 0700, E_ACCESSDENIED, "others can write to it (mode 0646)",
       "a library anyone can write to"},
      {inOpen, 0755, 0777, E_ACCESSDENIED,
       "others can write to its folder " + open + " (mode 0777, without the sticky bit)",
       "a library in a folder anyone can write to"},
      {dir.file("link.so"), 0755, 0770, E_ACCESSDENIED, "others can write to its folder " + open,
       "a link to a library in a group-writable folder"},
      {inOpen, 0755, 01777, S_OK, "", "a folder with the sticky bit, as the shared temporary one"},
      {inOpen, 0755, 0755, S_OK, "", "a library only its owner can change"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    // chmod sets the modes exactly, whatever the umask made of them at creation, and each case
    // sets all three, so nothing carries over from the case before.
    ASSERT_EQ(::chmod(library.c_str(), c.library), 0);
    ASSERT_EQ(::chmod(inOpen.c_str(), c.library), 0);
    ASSERT_EQ(::chmod(open.c_str(), c.folder), 0);
    // Drops the library of an earlier accepted case, so that isLoaded() speaks for this case
    // alone.
    freeUnusedLibraries();
    registerPath(kTestEngineClsid, c.path);
    Ref<Counter> counter;
    EXPECT_EQ(resultName(createInstance(kTestEngineClsid, counter)), resultName(c.hr));
    if (failed(c.hr)) {
      EXPECT_THAT(lastError(), HasSubstr("is not loaded: " + c.says));
      EXPECT_FALSE(isLoaded(c.path)) << "refused before it was loaded";
      EXPECT_EQ(registerServerLibrary(c.path), c.hr) << "nor registered";
    }
    counter.reset();
  }
  // TearDown comes only after `dir` has gone out of scope; this lets go of the copies while their
  // folder is still there.
  freeUnusedLibraries();
}

TEST_F(AutomationTest, UnknownIdentifiersAndClassesAreReported) {
  Guid clsid;
  EXPECT_EQ(classIdFromProgId("KeldTest.Nothing", clsid), CO_E_CLASSSTRING);
  EXPECT_THAT(lastError(), HasSubstr("KeldTest.Nothing"));
  // A key of this path does exist below the ProgID, so the backslash has to be refused in the name
  // itself.
  EXPECT_EQ(classIdFromProgId("KeldTest.Engine\\CLSID", clsid), CO_E_CLASSSTRING)
      << "a ProgID is one key name";
  EXPECT_EQ(classIdFromProgId("{6B1E3C60-0D2A-4F1C-9E57-2C1A5E0B7D99}", clsid), S_OK)
      << "a class identifier stands for itself";

  // CurVer keys that point at each other end without a class.
  RegistryKey loopA = registry().key(RegistryRoot::ClassesRoot, "Loop.A\\CurVer");
  RegistryKey loopB = registry().key(RegistryRoot::ClassesRoot, "Loop.B\\CurVer");
  ASSERT_EQ(loopA.create(), RegStatus::Ok);
  ASSERT_EQ(loopB.create(), RegStatus::Ok);
  ASSERT_EQ(loopA.setDefault("Loop.B"), RegStatus::Ok);
  ASSERT_EQ(loopB.setDefault("Loop.A"), RegStatus::Ok);
  EXPECT_EQ(classIdFromProgId("Loop.A", clsid), CO_E_CLASSSTRING);

  // A CLSID key whose text is no identifier gives the same result as a ProgID that does not exist.
  ASSERT_EQ(registry().key(RegistryRoot::ClassesRoot, "Bad.Class\\CLSID").create(), RegStatus::Ok);
  ASSERT_EQ(registry().key(RegistryRoot::ClassesRoot, "Bad.Class\\CLSID").setDefault("{nope}"),
            RegStatus::Ok);
  EXPECT_EQ(classIdFromProgId("Bad.Class", clsid), CO_E_CLASSSTRING);

  Ref<Unknown> none;
  const Guid unregistered = makeGuid("{6B1E3C60-0D2A-4F1C-9E57-2C1A5E0B7D98}");
  EXPECT_EQ(createInstance(unregistered, none), REGDB_E_CLASSNOTREG);
  EXPECT_THAT(lastError(), HasSubstr("not registered"));
  // With the class key present but no library below it the result code stays the same; only the
  // error text tells the two cases apart.
  ASSERT_EQ(registry().key(RegistryRoot::ClassesRoot, "CLSID\\" + unregistered.toString()).create(),
            RegStatus::Ok);
  EXPECT_EQ(createInstance(unregistered, none), REGDB_E_CLASSNOTREG);
  EXPECT_THAT(lastError(), HasSubstr("no registered server library"));
}

TEST(ServerModule, AnswersOnlyForItsOwnClasses) {
  // The class has no creation function; asking for its class object must work all the same, as no
  // instance is made.
  ServerModule module({{kTestEngineClsid, "", nullptr}});
  // Starts as a non-null value to show that a refused request sets the caller's pointer to null.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(module.getClassObject(kTestHelperClsid, ClassFactory::kIid, &object),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(module.canUnloadNow(), S_OK);
  module.locks().lock();
  EXPECT_EQ(module.canUnloadNow(), S_FALSE);
  module.locks().unlock();

  // Declared after the module, so both references are released before it is destroyed.
  Ref<ClassFactory> first;
  Ref<ClassFactory> second;
  ASSERT_EQ(module.getClassObject(kTestEngineClsid, ClassFactory::kIid, first.out()), S_OK);
  ASSERT_EQ(module.getClassObject(kTestEngineClsid, ClassFactory::kIid, second.out()), S_OK);
  EXPECT_EQ(first.get(), second.get()) << "the class object is made once and kept";
  EXPECT_EQ(module.canUnloadNow(), S_OK) << "a class object alone does not lock the server";
}

}  // namespace
}  // namespace keld::platform
