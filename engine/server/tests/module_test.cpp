// The server library KELD1310 as its clients meet it: registered in a
// registry of the test's own, loaded by its class identifiers, run, and let go.

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/server/host_framework.h"
#include "engine/server/interfaces.h"
#include "engine/server/tests/test_host.h"
#include "engine/server/tests/test_monitors.h"
#include "keld_test_paths.h"
#include "platform/atomic_file.h"
#include "platform/automation.h"
#include "platform/storage.h"
#include "platform/tests/test_folder.h"

namespace keld::engine::server {
namespace {

namespace fs = std::filesystem;
using namespace platform;
using platform::test::TestFolder;
using platform::test::WindowsFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// canonical resolves links and relative parts and throws if the file does not exist, which happens
// before the first test runs. The registry checks below compare against this exact string.
const std::string kServer = fs::canonical(KELD_SERVER_LIBRARY).string();
const std::string kExample = std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI";
const std::string kEngineKey = "CLSID\\{995D4718-9287-477B-B52E-912620AFFD27}";
const std::string kExecutableKey = "CLSID\\{C2F65381-56E0-11D6-806E-00A0C9DF3EE6}";

// The library's own answer to whether it may be unloaded.
HResult canUnloadNow() {
  // RTLD_NOLOAD gives a handle only when the library is already in the process, so asking does not
  // load it. The handle counts as a reference of its own, which the dlclose below gives back.
  void* h = ::dlopen(kServer.c_str(), RTLD_NOW | RTLD_NOLOAD);
  // E_UNEXPECTED is neither S_OK nor S_FALSE, so a library that is not loaded fails a check in
  // either direction instead of passing as idle.
  if (h == nullptr) return E_UNEXPECTED;
  const auto fn = reinterpret_cast<DllCanUnloadNowFunction>(::dlsym(h, "DllCanUnloadNow"));
  const HResult hr = fn != nullptr ? fn() : E_UNEXPECTED;
  ::dlclose(h);
  return hr;
}

// Every key below a key, as paths relative to it.
void collectKeys(const RegistryKey& key, const std::string& prefix, std::vector<std::string>& out) {
  // Depth first, a parent ahead of its children: CLSID, then a class key under it, then that key's
  // own subkeys. Two lists are equal only if the names and their order agree.
  for (const std::string& name : key.subkeyNames()) {
    const std::string path = prefix.empty() ? name : prefix + "\\" + name;
    out.push_back(path);
    collectKeys(key.subkey(name), path, out);
  }
}

// Registers the library before each test. windows_ is a member, so it exists before SetUp and goes
// after TearDown; registration and the freeing of libraries both happen while it is in place.
class Keld1310 : public ::testing::Test {
 protected:
  void SetUp() override {
    clearErrorInfo();
    ASSERT_EQ(registerServerLibrary(kServer), S_OK) << lastError();
  }
  void TearDown() override { freeUnusedLibraries(); }

  RegistryKey classesRoot() { return userRegistry().key(RegistryRoot::ClassesRoot); }
  std::string lastError() {
    const std::optional<ErrorInfo> info = takeErrorInfo();
    return info ? info->description : "<no error information>";
  }

  WindowsFolder windows_;
};

TEST_F(Keld1310, RegistrationWritesBothClassesAndTheTypeLibrary) {
  const RegistryKey root = classesRoot();
  for (const char* progId : {"KELD1310.Engine", "KELD1310.Engine.1"}) {
    Guid clsid;
    ASSERT_EQ(classIdFromProgId(progId, clsid), S_OK) << progId;
    EXPECT_EQ(clsid, kEngineClsid) << progId;
  }
  for (const char* progId : {"Keld1310.KeldExecutable", "Keld1310.KeldExecutable.1"}) {
    Guid clsid;
    ASSERT_EQ(classIdFromProgId(progId, clsid), S_OK) << progId;
    EXPECT_EQ(clsid, kKeldExecutableClsid) << progId;
  }
  for (const std::string& key : {kEngineKey, kExecutableKey}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(root.subkey(key + "\\InprocServer32").value(), kServer) << "the absolute path";
    EXPECT_EQ(root.subkey(key + "\\InprocServer32").value("ThreadingModel"), "Apartment");
    EXPECT_TRUE(root.subkey(key + "\\Programmable").exists());
  }
  // Compared as text, so letter case counts: the value has 497d, while the key opened further down
  // is spelled 497D.
  EXPECT_EQ(root.subkey(kEngineKey + "\\TypeLib").value(),
            "{00E66D34-0851-497d-A5C6-3498EB34EB8A}");
  EXPECT_EQ(root.subkey(kExecutableKey + "\\TypeLib").value(),
            "{3DD0D6F1-56EA-11d6-806E-00A0C9DF3EE6}")
      << "each script writes its own value";
  EXPECT_EQ(root.subkey(kEngineKey + "\\ProgID").value(), "KELD1310.Engine.1");
  EXPECT_EQ(root.subkey("KELD1310.Engine\\CurVer").value(), "KELD1310.Engine.1");
  const RegistryKey library = root.subkey("TypeLib\\{00E66D34-0851-497D-A5C6-3498EB34EB8A}\\1.0");
  EXPECT_EQ(library.value(), "KELD1310 1.0 Type Library");
  EXPECT_EQ(library.subkey("409\\linux").value(), kServer);
  // The installation, where the data browser finds the program's folder.
  EXPECT_EQ(root.subkey("Software\\Pellmark\\NORV\\KELD1310\\InstallLoc").value(),
            fs::path(kServer).parent_path().string());
}

TEST_F(Keld1310, RegisteringAgainChangesNothingAndUnregisteringLeavesTheSharedKey) {
  std::vector<std::string> once;
  collectKeys(classesRoot(), "", once);
  // collectKeys gathers the names of keys, not their values. Comparing the registry file's bytes
  // also catches a value that the second registration changed.
  const std::string fileOnce = readWholeFile(userRegistry().filePath(), 1 << 30).value_or("");
  ASSERT_EQ(registerServerLibrary(kServer), S_OK);
  std::vector<std::string> twice;
  collectKeys(classesRoot(), "", twice);
  EXPECT_EQ(twice, once);
  EXPECT_EQ(readWholeFile(userRegistry().filePath(), 1 << 30).value_or(""), fileOnce)
      << "the same keys and values";

  ASSERT_EQ(unregisterServerLibrary(kServer), S_OK) << lastError();
  std::vector<std::string> left;
  collectKeys(classesRoot(), "", left);
  // The list goes to every depth, so the parents made for the type library and the installation
  // have to be gone too, not just their leaves.
  EXPECT_THAT(left, ElementsAre("CLSID")) << "only the key that is never removed";
  Guid clsid;
  EXPECT_EQ(classIdFromProgId("KELD1310.Engine", clsid), CO_E_CLASSSTRING);
  ASSERT_EQ(unregisterServerLibrary(kServer), S_OK) << "a second time finds nothing to remove";
}

// Runs the same deck three times for each identifier, with monitors that differ in how they can be
// reached. The first monitor's call list is the yardstick for the other two.
TEST_F(Keld1310, CreatesTheEngineByEitherIdentifierAndRunsADeck) {
  TestFolder work;
  for (const char* progId : {"KELD1310.Engine", "KELD1310.Engine.1"}) {
    SCOPED_TRACE(progId);
    Ref<IEngineRun> engine;
    ASSERT_EQ(createObject(progId, engine), S_OK) << lastError();
    // The copy takes the identifier's name because copy_file refuses an existing target and both
    // rounds share one folder: KELD1310.Engine.KDI, then KELD1310.Engine.1.KDI. The result file
    // checked at the end is named the same way.
    const std::string deck = work.file(std::string(progId) + ".KDI");
    fs::copy_file(kExample, deck);

    // The monitors are handed the addresses of these lists, which are declared first so that they
    // outlive the monitors at the end of the round.
    test::Calls byInterface;
    test::Calls byName;
    test::Calls statusOnly;
    const Ref<Unknown> monitors[] = {makeRef<test::InterfaceMonitor, Unknown>(&byInterface),
                                     makeRef<test::NamedMonitor<false>, Unknown>(&byName),
                                     makeRef<test::NamedMonitor<true>, Unknown>(&statusOnly)};
    for (const Ref<Unknown>& monitor : monitors) {
      std::int16_t completed = -1;
      ASSERT_EQ(engine->RunCase(2, deck, "", "", "", work.path(), nullptr, monitor.get(), nullptr,
                                &completed),
                S_OK);
      EXPECT_EQ(completed, 1) << "the example's cases rate and complete";
    }
    ASSERT_GE(byInterface.size(), 4u);
    EXPECT_EQ(byInterface[0], "WinPrint   Running KELD version 6.32");
    EXPECT_EQ(byInterface[1], "WinRun KDI");
    EXPECT_EQ(byInterface[2], "WinMon KD0|Runtime Status Report");
    EXPECT_EQ(byInterface.back(), "WinMon KD9|-- KELD successfully completed");
    // The progress lines of long main iterations come by the clock.
    for (test::Calls* calls : {&byInterface, &byName}) {
      // rfind with position 0 tests for a prefix. The runs are separate and may take different
      // times, so the number of these lines may differ between them, and they have to go before
      // the lists are compared.
      std::erase_if(*calls, [](const std::string& call) {
        return call.rfind("WinPrint  Main iteration ", 0) == 0;
      });
    }
    EXPECT_EQ(byName, byInterface) << "a monitor reached by names gets the same calls";
    test::Calls statusCalls;
    for (const std::string& call : byInterface)
      if (call.rfind("WinMon ", 0) == 0) statusCalls.push_back(call);
    EXPECT_EQ(statusOnly, statusCalls) << "one with only WinMon gets the status lines";
    EXPECT_TRUE(fs::exists(work.file(std::string(progId) + ".KDE")));
  }
}

// Runs the scope in another current folder.
class CurrentFolder {
 public:
  // old_ is read before the folder changes. If the change throws, the destructor does not run and
  // nothing has to be put back. The current folder belongs to the whole process, so the loaded
  // library sees it too.
  explicit CurrentFolder(const std::string& folder) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentFolder() { std::filesystem::current_path(old_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path old_;
};

TEST_F(Keld1310, ARunOnAStorageCrossesIntoTheLibrary) {
  TestFolder work;
  const std::string file = work.file("case.kst");
  {
    Ref<Storage> root;
    ASSERT_EQ(createCompoundFile(file, kStgmReadWrite, root), S_OK);
    Ref<Storage> scratch;
    ASSERT_EQ(root->createStorage("SCRATCH", kStgmReadWrite, scratch), S_OK);
    Ref<Stream> deck;
    // Nothing is written to this stream, so the run meets an empty deck and answers 0 for
    // completed.
    ASSERT_EQ(scratch->createStream("NORVIN", kStgmReadWrite, deck), S_OK);
    ASSERT_EQ(root->commit(), S_OK);
  }
  Ref<Storage> root;
  ASSERT_EQ(openCompoundFile(file, kStgmReadWrite, root), S_OK);
  Ref<Storage> scratch;
  ASSERT_EQ(root->openStorage("SCRATCH", kStgmReadWrite, scratch), S_OK);
  Ref<Dispatch> engine;
  ASSERT_EQ(createObject("KELD1310.Engine", engine), S_OK) << lastError();
  Variant completed(std::int16_t{-1});
  Variant args[] = {
      Variant(2), Variant("CASE.NORVIN"),   Variant(Ref<Unknown>(scratch)), Variant(0), Variant(),
      Variant(),  Variant::byRef(completed)};
  {
    // The property package's results file (CASE.NORVIP) goes into the run's
    // own folder, not into the host's current folder.
    const CurrentFolder inWork(work.path());
    ASSERT_EQ(callMethod(engine.get(), "RunWithStorage", args), S_OK) << "by name, too";
    EXPECT_FALSE(std::filesystem::exists(work.file("CASE.NORVIP")))
        << "the run wrote into the current folder";
  }
  EXPECT_EQ(completed, Variant(std::int16_t{0}));
  Ref<Storage> reread;
  ASSERT_EQ(openCompoundFile(file, kStgmRead, reread), S_OK);
  Ref<Storage> again;
  ASSERT_EQ(reread->openStorage("SCRATCH", kStgmRead, again), S_OK);
  Ref<Stream> errors;
  EXPECT_EQ(again->openStream("NORVER", kStgmRead, errors), S_OK)
      << "the errors-and-warnings file landed in the caller's storage";
}

// Takes two reasons to stay loaded one after the other, a live object and a server lock, and
// returns to S_OK between them so that neither hides the other.
TEST_F(Keld1310, AnswersCanUnloadOnlyWithoutObjectsAndLocks) {
  Ref<ClassFactory> factory;
  ASSERT_EQ(getClassObject(kEngineClsid, ClassFactory::kIid, factory.out()), S_OK) << lastError();
  // The factory reference is still held here. Whoever needs the library to stay while holding just
  // a class object has to call lockServer(true).
  EXPECT_EQ(canUnloadNow(), S_OK) << "a class object alone holds nothing";
  Ref<Unknown> engine;
  ASSERT_EQ(factory->createInstance(nullptr, Unknown::kIid, engine.out()), S_OK);
  EXPECT_EQ(canUnloadNow(), S_FALSE) << "an object lives";
  engine.reset();
  EXPECT_EQ(canUnloadNow(), S_OK);
  ASSERT_EQ(factory->lockServer(true), S_OK);
  EXPECT_EQ(canUnloadNow(), S_FALSE) << "a server lock is held";
  ASSERT_EQ(factory->lockServer(false), S_OK);
  EXPECT_EQ(canUnloadNow(), S_OK);
}

// An outer object for aggregation: it only lends its identity.
class Outer final : public Object {
 protected:
  void* findInterface(const Guid&) override { return nullptr; }
};

TEST_F(Keld1310, AnEngineInsideAnAggregateGivesOnlyItsUnknown) {
  Ref<ClassFactory> factory;
  ASSERT_EQ(getClassObject(kEngineClsid, ClassFactory::kIid, factory.out()), S_OK);
  const Ref<Unknown> outer = makeRef<Outer, Unknown>();
  Ref<IEngineRun> run;
  // An aggregated object has to be asked for Unknown at creation, since the outer object needs the
  // inner one's own identity to control it. Another interface is refused, and run has to stay
  // empty.
  EXPECT_EQ(factory->createInstance(outer.get(), IEngineRun::kIid, run.out()),
            CLASS_E_NOAGGREGATION);
  EXPECT_FALSE(run);
  Ref<Unknown> inner;
  EXPECT_EQ(factory->createInstance(outer.get(), Unknown::kIid, inner.out()), S_OK);
  EXPECT_TRUE(inner);
  // The outer object is still alive at the next check, but it comes from the test and not from the
  // library, so it does not count there.
  inner.reset();
  EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(Keld1310, TheUnitOperationRunsInTheLibraryOverTheHostsFramework) {
  Ref<ClassFactory> factory;
  ASSERT_EQ(getClassObject(kKeldExecutableClsid, ClassFactory::kIid, factory.out()), S_OK)
      << "its class object is in the map";
  {
    // Without the host's framework there is no variable collection to make.
    Ref<Unknown> object;
    // The class object was found, yet creating the object fails with the code for an unregistered
    // class. The error text tells which class was missing: the identifier is not that of the unit
    // operation.
    EXPECT_EQ(factory->createInstance(nullptr, Unknown::kIid, object.out()), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(object);
    EXPECT_THAT(lastError(), HasSubstr("{920F0C60-A377-11D3-818B-00A0C9DF4274}"));
  }
  {
    // Declared first in the block and so destroyed last: the references below are released before
    // the host takes its classes back, and the unload check after the block finds no object alive.
    const test::TestHost host;
    Ref<IKeldExecutable> unitOp;
    ASSERT_EQ(createObject("Keld1310.KeldExecutable", unitOp), S_OK) << lastError();
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    ASSERT_EQ(unitOp->Initialize(), S_OK);
    Ref<IBoundDataVariables> variables;
    ASSERT_EQ(unitOp->GetBindableVariables(variables), S_OK);
    std::int32_t count = 0;
    variables->Count(&count);
    EXPECT_EQ(count, 198);
    Ref<IKeldExecutable> versioned;
    EXPECT_EQ(createObject("Keld1310.KeldExecutable.1", versioned), S_OK);
  }
  EXPECT_EQ(canUnloadNow(), S_OK);

  Ref<ClassFactory> none;
  // Differs from the engine's identifier in its last digit, 8 for 7. Here creation is refused
  // because nothing is registered under it; the direct call further down meets the library's own
  // refusal, which has another code.
  EXPECT_EQ(getClassObject(makeGuid("{995D4718-9287-477B-B52E-912620AFFD28}"), ClassFactory::kIid,
                           none.out()),
            REGDB_E_CLASSNOTREG)
      << "a class that is not registered";
  void* h = ::dlopen(kServer.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(h, nullptr);
  const auto get = reinterpret_cast<DllGetClassObjectFunction>(::dlsym(h, "DllGetClassObject"));
  // Starts as something other than null, so the check afterwards shows that the library cleared
  // the output.
  void* object2 = reinterpret_cast<void*>(1);
  const Guid other = makeGuid("{995D4718-9287-477B-B52E-912620AFFD28}");
  EXPECT_EQ(get(&other, &ClassFactory::kIid, &object2, &localProcessServices()),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object2, nullptr) << "the library itself: a class outside its map";
  ::dlclose(h);
}

TEST_F(Keld1310, CreationRefusesARegisteredPathThatIsNoLibraryFile) {
  TestFolder elsewhere;
  struct Case {
    std::string path;
    HResult result;
    const char* why;
  };
  const Case cases[] = {
      {"libKELD1310.so", REGDB_E_INVALIDVALUE, "a relative path"},
      {elsewhere.file("libKELD1310.so"), CO_E_DLLNOTFOUND, "a file that is not there"},
      {elsewhere.path(), CO_E_DLLNOTFOUND, "a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Overwrites just the path. The program identifier still leads to the class, so creation gets
    // as far as judging the library file. SetUp registers again for the next test.
    ASSERT_EQ(classesRoot().subkey(kEngineKey + "\\InprocServer32").setDefault(c.path),
              RegStatus::Ok);
    Ref<IEngineRun> engine;
    EXPECT_EQ(createObject("KELD1310.Engine", engine), c.result);
    EXPECT_THAT(lastError(), HasSubstr(c.path));
  }
  EXPECT_EQ(registerServerLibrary("libKELD1310.so"), REGDB_E_INVALIDVALUE)
      << "nor is a library registered by a relative path";
  EXPECT_THAT(lastError(), HasSubstr("not absolute"));
}

}  // namespace
}  // namespace keld::engine::server
