/*
 * Checks the object model: identifiers, result codes, reference-counted objects with several
 * interfaces, error information and calls by member name. One sample class can be called by name
 * through a static member table, another offers just its direct interface, and one interface is
 * implemented by neither, so that a query for it has to fail. A call by name finds the member in
 * the table, checks the argument count and runs a handler with the object, the arguments and a
 * place for the result. Error information outlives the call that set it, so the tests clear it or
 * take it before they rely on it.
 */
#include <gtest/gtest.h>

#include "platform/dispatch.h"
#include "platform/error_info.h"
#include "platform/guid.h"
#include "platform/hresult.h"
#include "platform/unknown.h"

namespace keld::platform {
namespace {

TEST(Guid, ReadsTextInEitherCaseAndWritesUpperCase) {
  const std::optional<Guid> g = Guid::parse("{995D4718-9287-477b-B52E-912620AFFD27}");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->toString(), "{995D4718-9287-477B-B52E-912620AFFD27}");
  EXPECT_EQ(*g, makeGuid("{995d4718-9287-477B-b52e-912620affd27}"));
  EXPECT_EQ(g->data1, 0x995D4718u);
  EXPECT_EQ(g->data4[0], 0xB5);

  // Only the order of the bytes is at stake: data1 is 0x995D4718 and is stored as 18 47 5D 99,
  // while data4 starts with B5 as in the text.
  std::uint8_t bytes[16];
  g->toBytes(bytes);
  EXPECT_EQ(bytes[0], 0x18) << "the first field is little-endian in the file form";
  EXPECT_EQ(bytes[8], 0xB5) << "data4 keeps its byte order";
  EXPECT_EQ(Guid::fromBytes(bytes), *g);

  // In turn: no braces, a digit too few, a plus sign for a hyphen, a G that is no hex digit, an
  // empty text and a name instead of an identifier.
  for (const char* bad :
       {"995D4718-9287-477B-B52E-912620AFFD27", "{995D4718-9287-477B-B52E-912620AFFD2}",
        "{995D4718+9287-477B-B52E-912620AFFD27}", "{995D4718-9287-477B-B52E-912620AFFD2G}", "",
        "KELD1310.Engine"})
    EXPECT_FALSE(Guid::parse(bad)) << bad;
}

TEST(HResult, NamesTheCodesAndShowsOthersInHex) {
  EXPECT_EQ(resultName(S_OK), "S_OK");
  EXPECT_EQ(resultName(E_FAIL), "E_FAIL");
  EXPECT_EQ(resultName(CLASS_E_NOAGGREGATION), "CLASS_E_NOAGGREGATION");
  EXPECT_EQ(resultName(REGDB_E_CLASSNOTREG), "REGDB_E_CLASSNOTREG");
  EXPECT_EQ(E_FAIL, static_cast<HResult>(0x80004005u));
  // A code without a name is shown as its unsigned bit pattern in hex, although the value itself
  // is negative.
  EXPECT_EQ(resultName(static_cast<HResult>(0x80041234u)), "0x80041234");
  // S_FALSE is not S_OK but still a success, so callers must test with these functions and not
  // compare with S_OK.
  EXPECT_TRUE(succeeded(S_FALSE));
  EXPECT_TRUE(failed(E_POINTER));
}

// Unknown is a virtual base, so an object with several interfaces can share a single Unknown part.
class Greeter : public virtual Unknown {
public:
  static constexpr Guid kIid = makeGuid("{0C5C1E0B-7A53-4A7E-8E4B-11B0A1D5E001}");
  virtual std::string greet() = 0;
};

// Neither of the classes below offers this interface, so it serves to test a failing query.
class Missing : public virtual Unknown {
public:
  static constexpr Guid kIid = makeGuid("{0C5C1E0B-7A53-4A7E-8E4B-11B0A1D5E002}");
};

// Offers Greeter but has no member table, so a call by name on it must end with E_NOINTERFACE.
class Plain final : public Object, public Greeter {
public:
  std::string greet() override { return "plain"; }

protected:
  void* findInterface(const Guid& iid) override { return offerInterfaces<Greeter>(this, iid); }
};

// Goes up in the constructor of Thing and down in its destructor, so a value of 0 shows that the
// last reference really destroyed the object.
int gLiveThings = 0;

class Thing final : public Object, public Greeter, public DispatchImpl<Thing> {
public:
  Thing() { ++gLiveThings; }
  ~Thing() override { --gLiveThings; }
  std::string greet() override { return "hello"; }
  static const DispatchTable<Thing>& dispatchTable();

  std::string lastCode, lastText;
  std::int32_t level = 3;

protected:
  // Only the interfaces listed here can be reached by a query. Inheriting from one is not enough.
  void* findInterface(const Guid& iid) override {
    return offerInterfaces<Greeter, Dispatch>(this, iid);
  }
};

const DispatchTable<Thing>& Thing::dispatchTable() {
  // Built once, at the first call, and shared by the objects of the class. The handlers therefore
  // receive the object as `self` and capture nothing.
  static const DispatchTable<Thing> table = [] {
    DispatchTable<Thing> t;
    // The 2 at the end is the required number of arguments. Calls with another number are refused
    // before the handler runs, so it may index args[0] and args[1] without a check.
    t.method(
        "WinMon",
        [](Thing& self, std::span<Variant> args, Variant&) -> HResult {
          self.lastCode = args[0].toString().value_or("?");
          self.lastText = args[1].toString().value_or("?");
          return S_OK;
        },
        2);
    t.method(
        "Twice",
        [](Thing&, std::span<Variant> args, Variant& result) -> HResult {
          // Text that holds a number converts as well: "8" gives 8, while "eight" gives no value
          // and ends in the type mismatch.
          const std::optional<std::int32_t> n = args[0].toInt32();
          if (!n)
            return DISP_E_TYPEMISMATCH;
          // A by-reference argument also gets the doubled value in the caller's variable. The
          // number was read before, so this write does not affect the result.
          if (args[0].isByRef())
            args[0].target() = *n * 2;
          result = *n * 2;
          return S_OK;
        },
        1);
    // Without a count the method is called with no arguments. reportError stores the text and
    // returns the code it was given, so a handler can fail in one statement.
    t.method("Refuse", [](Thing&, std::span<Variant>, Variant&) -> HResult {
      return reportError(E_INVALIDARG, "no such case", "Thing");
    });
    t.getter("Level", [](Thing& self, std::span<Variant>, Variant& result) -> HResult {
      result = self.level;
      return S_OK;
    });
    // Shares its name with the getter, and the kind of access decides which one runs. The new
    // value arrives as args[0], and one that is no number sets the level to -1.
    t.setter("Level", [](Thing& self, std::span<Variant> args, Variant&) -> HResult {
      self.level = args[0].toInt32().value_or(-1);
      return S_OK;
    });
    // Accepts any number of arguments from 0 up, so the handler loops over them and never indexes.
    t.method(
        "Join",
        [](Thing&, std::span<Variant> args, Variant& result) -> HResult {
          std::string all;
          for (const Variant& a : args)
            all += a.toString().value_or("?");
          result = all;
          return S_OK;
        },
        0, DispatchTable<Thing>::kAnyCount);
    return t;
  }();
  return table;
}

TEST(Object, CountsReferencesAndAnswersItsInterfaces) {
  {
    Ref<Greeter> greeter = makeRef<Thing, Greeter>();
    ASSERT_TRUE(greeter);
    EXPECT_EQ(gLiveThings, 1);
    EXPECT_EQ(greeter->greet(), "hello");

    Ref<Dispatch> dispatch = greeter.query<Dispatch>();
    ASSERT_TRUE(dispatch);
    // Pointers to two interfaces of one object can differ in address, so they must be compared
    // through their identity and not directly.
    EXPECT_TRUE(sameObject(greeter.get(), dispatch.get()));

    Ref<Unknown> a = greeter.query<Unknown>();
    Ref<Unknown> b = dispatch.query<Unknown>();
    EXPECT_EQ(a.get(), b.get()) << "every interface answers one identity";

    Ref<Missing> none;
    EXPECT_EQ(queryInterface(greeter.get(), none), E_NOINTERFACE);
    EXPECT_FALSE(none);
    // Three references are left, `dispatch`, `a` and `b`, and they go at the end of the block.
    greeter.reset();
    EXPECT_EQ(gLiveThings, 1) << "the other references keep it";
  }
  EXPECT_EQ(gLiveThings, 0) << "the last release destroys it";
}

TEST(ErrorInfo, IsSetByTheCalleeAndTakenOnceByTheCaller) {
  // Drops what an earlier test may have left, so that the next line starts from a known state.
  clearErrorInfo();
  EXPECT_FALSE(takeErrorInfo());
  EXPECT_EQ(reportError(E_FAIL, "ERROR", "Engine"), E_FAIL);
  std::optional<ErrorInfo> info = takeErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->code, E_FAIL);
  EXPECT_EQ(info->description, "ERROR");
  EXPECT_EQ(info->source, "Engine");
  EXPECT_TRUE(info->iid.isNull());
  EXPECT_FALSE(takeErrorInfo()) << "taking clears it";
}

TEST(Dispatch, CallsMembersByNameWithArgumentsInOrder) {
  Ref<Dispatch> thing = makeRef<Thing, Dispatch>();
  Variant args[] = {Variant("KD3"), Variant("Main calculations")};
  EXPECT_EQ(callMethod(thing.get(), "winmon", args), S_OK) << "names are case-blind";
  Ref<Greeter> g = thing.query<Greeter>();
  // The cast is valid because the object was made as a Thing above and Greeter is a non-virtual
  // base of it.
  Thing& self = static_cast<Thing&>(*g);
  EXPECT_EQ(self.lastCode, "KD3");
  EXPECT_EQ(self.lastText, "Main calculations");

  // Starts with a value other than the expected one, so the check below shows that a failed lookup
  // sets it.
  DispId id = 0;
  EXPECT_EQ(thing->memberId("WinRun", id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, kUnknownDispId);
  EXPECT_EQ(callMethod(thing.get(), "WinRun", args), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(thing->invoke(99, InvokeKind::Method, {}, nullptr), DISP_E_MEMBERNOTFOUND);

  // One argument is too few for WinMon and the three below are too many. Both give the same code.
  EXPECT_EQ(callMethod(thing.get(), "WinMon", std::span<Variant>(args, 1)), DISP_E_BADPARAMCOUNT);
  Variant three[] = {Variant(1), Variant(2), Variant(3)};
  EXPECT_EQ(callMethod(thing.get(), "WinMon", three), DISP_E_BADPARAMCOUNT);
  Variant joined;
  EXPECT_EQ(callMethod(thing.get(), "Join", three, &joined), S_OK);
  EXPECT_EQ(joined, Variant("123"));
  // `joined` still holds "123" here, so the empty text proves that the result was written anew.
  EXPECT_EQ(callMethod(thing.get(), "Join", {}, &joined), S_OK);
  EXPECT_EQ(joined, Variant(""));
}

TEST(Dispatch, WritesByReferenceArgumentsBackToTheCaller) {
  Ref<Dispatch> thing = makeRef<Thing, Dispatch>();
  Variant mine(21);
  // The argument refers to `mine`, so the handler reaches the caller's variable through it: 21
  // becomes 42 in both places.
  Variant args[] = {Variant::byRef(mine)};
  Variant result;
  ASSERT_EQ(callMethod(thing.get(), "Twice", args, &result), S_OK);
  EXPECT_EQ(result, Variant(42));
  EXPECT_EQ(mine, Variant(42));

  Variant byValue[] = {Variant("8")};
  ASSERT_EQ(callMethod(thing.get(), "Twice", byValue, &result), S_OK);
  EXPECT_EQ(result, Variant(16)) << "a text argument converts";
  EXPECT_EQ(byValue[0], Variant("8")) << "a value argument is not written back";
  Variant bad[] = {Variant("eight")};
  EXPECT_EQ(callMethod(thing.get(), "Twice", bad, &result), DISP_E_TYPEMISMATCH);
}

TEST(Dispatch, ReadsAndWritesPropertiesAndPassesErrorInformation) {
  Ref<Dispatch> thing = makeRef<Thing, Dispatch>();
  Variant level;
  ASSERT_EQ(getProperty(thing.get(), "Level", level), S_OK);
  EXPECT_EQ(level, Variant(3));
  // The 16-bit value is converted by the setter and kept as a 32-bit number, so it is read back
  // equal to Variant(7).
  ASSERT_EQ(putProperty(thing.get(), "LEVEL", Variant(std::int16_t{7})), S_OK);
  ASSERT_EQ(callMethod(thing.get(), "Level", {}, &level), S_OK) << "a getter answers a call";
  EXPECT_EQ(level, Variant(7));
  EXPECT_EQ(putProperty(thing.get(), "WinMon", Variant(1)), DISP_E_MEMBERNOTFOUND)
      << "a method cannot be assigned";

  // Leaves error information behind on purpose, so that the successful call that follows has
  // something to clear.
  reportError(E_FAIL, "stale", "earlier");
  EXPECT_EQ(callMethod(thing.get(), "Level"), S_OK);
  EXPECT_FALSE(takeErrorInfo()) << "a call clears what an earlier failure left";
  EXPECT_EQ(callMethod(thing.get(), "Refuse"), E_INVALIDARG);
  const std::optional<ErrorInfo> info = takeErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->description, "no such case");
  EXPECT_EQ(info->source, "Thing");

  Ref<Greeter> plain = makeRef<Plain, Greeter>();
  EXPECT_EQ(callMethod(plain.get(), "Level"), E_NOINTERFACE) << "no late binding";
  EXPECT_EQ(callMethod(nullptr, "Level"), E_POINTER);
}

} // namespace
} // namespace keld::platform
