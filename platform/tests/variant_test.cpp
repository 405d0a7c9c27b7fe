/*
 * Pins how a variant converts, numbers its types, follows references, holds arrays and carries
 * objects. Conversions run from a table through changeType, which reports a result code and writes
 * to a separate target, so both the code and the target are checked. The remaining tests build
 * their values by hand, because they depend on identity, aliasing or index arithmetic that a table
 * row cannot express.
 */
#include "platform/variant.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/dispatch.h"

namespace keld::platform {
namespace {

// One row of the conversion table. Rows that expect a failure leave the expected value empty,
// since the loop reads it only on success.
struct ConversionCase {
  Variant from;
  VarType to;
  HResult hr;
  Variant expected; // when hr succeeds
  const char* why;
};

// Currency is an integer count of ten-thousandths, so 125000 reads 12.5 and 12.34567 is stored as
// 123457. A date is a day count plus a time of day: -1.25 is one day before the zero day, and its
// .25 is still 06:00. Rounding comes before the range check, so 32767.5 becomes 32768 and
// overflows 16 bits.
TEST(Variant, ConvertsAsAutomationConverts) {
  const ConversionCase kCases[] = {
      {Variant(123456), VarType::String, S_OK, Variant("123456"), "an integer as decimal text"},
      {Variant(3.14159265), VarType::String, S_OK, Variant("3.14159265"), "a double"},
      {Variant(1.0 / 3.0), VarType::String, S_OK, Variant("0.333333333333333"),
       "a double keeps 15 significant digits"},
      {Variant(0.1f), VarType::String, S_OK, Variant("0.1"), "a single keeps 7 digits"},
      {Variant(1.5e25), VarType::String, S_OK, Variant("1.5E+25"), "exponent form"},
      {Variant(1e-5), VarType::String, S_OK, Variant("1E-05"), "small numbers in exponent form"},
      {Variant(-0.0), VarType::String, S_OK, Variant("0"), "no negative zero"},
      {Variant(true), VarType::String, S_OK, Variant("-1"), "true is -1"},
      {Variant(false), VarType::String, S_OK, Variant("0"), "false is 0"},
      {Variant(), VarType::String, S_OK, Variant(""), "empty is the empty text"},
      {Variant::currency(125000), VarType::String, S_OK, Variant("12.5"), "currency"},
      {Variant::currency(-7), VarType::String, S_OK, Variant("-0.0007"), "small currency"},
      {Variant::date(0), VarType::String, S_OK, Variant("1899-12-30"), "the day dates count from"},
      {Variant::date(36526.5), VarType::String, S_OK, Variant("2000-01-01 12:00:00"),
       "a date with a time"},
      {Variant::date(-1.25), VarType::String, S_OK, Variant("1899-12-29 06:00:00"),
       "before the zero day the fraction still counts forward"},
      {Variant(2.5), VarType::I4, S_OK, Variant(2), "halves round to even (down)"},
      {Variant(3.5), VarType::I4, S_OK, Variant(4), "halves round to even (up)"},
      {Variant(-2.5), VarType::I2, S_OK, Variant(std::int16_t{-2}), "negative halves too"},
      {Variant(2.6f), VarType::I4, S_OK, Variant(3), "a single rounds"},
      {Variant(" 42 "), VarType::I4, S_OK, Variant(42), "blanks around a number"},
      {Variant("-1.5E3"), VarType::R8, S_OK, Variant(-1500.0), "a signed exponent number"},
      {Variant(".5"), VarType::R8, S_OK, Variant(0.5), "a leading point"},
      {Variant("12abc"), VarType::I4, DISP_E_TYPEMISMATCH, {}, "trailing letters"},
      {Variant(""), VarType::I4, DISP_E_TYPEMISMATCH, {}, "an empty text is no number"},
      {Variant("inf"), VarType::R8, DISP_E_TYPEMISMATCH, {}, "no infinity words"},
      {Variant("1,5"), VarType::R8, DISP_E_TYPEMISMATCH, {}, "the decimal point is a point"},
      {Variant(40000), VarType::I2, DISP_E_OVERFLOW, {}, "too big for 16 bits"},
      {Variant(-1), VarType::UI1, DISP_E_OVERFLOW, {}, "negative into unsigned"},
      {Variant(32767.5), VarType::I2, DISP_E_OVERFLOW, {}, "rounds past the limit"},
      {Variant(1e40), VarType::R4, DISP_E_OVERFLOW, {}, "too big for a single"},
      {Variant(1e300), VarType::I8, DISP_E_OVERFLOW, {}, "too big for 64 bits"},
      {Variant("4294967295"), VarType::UI4, S_OK,
       Variant::unsignedInteger(VarType::UI4, 4294967295u), "the largest 32-bit unsigned"},
      {Variant("18446744073709551615"), VarType::UI8, S_OK,
       Variant::unsignedInteger(VarType::UI8, std::numeric_limits<std::uint64_t>::max()),
       "the largest 64-bit unsigned"},
      {Variant("18446744073709551616"), VarType::UI8, DISP_E_OVERFLOW, {}, "one more"},
      {Variant("-9223372036854775808"), VarType::I8, S_OK,
       Variant::integer(VarType::I8, std::numeric_limits<std::int64_t>::min()),
       "the smallest 64-bit integer"},
      {Variant("True"), VarType::Bool, S_OK, Variant(true), "the word True"},
      {Variant(" false "), VarType::Bool, S_OK, Variant(false), "the word False"},
      {Variant("0"), VarType::Bool, S_OK, Variant(false), "a number as a Boolean"},
      {Variant(0.25), VarType::Bool, S_OK, Variant(true), "any nonzero is true"},
      {Variant(true), VarType::I4, S_OK, Variant(-1), "true as a number"},
      {Variant(), VarType::I4, S_OK, Variant(0), "empty is zero"},
      {Variant(12.34567), VarType::Currency, S_OK, Variant::currency(123457),
       "currency keeps four decimals"},
      {Variant::currency(25000), VarType::I4, S_OK, Variant(2), "2.5 in currency rounds to even"},
      {Variant::null(), VarType::I4, DISP_E_TYPEMISMATCH, {}, "null is no number"},
      {Variant::null(), VarType::String, DISP_E_TYPEMISMATCH, {}, "null is no text"},
      {Variant::error(DISP_E_PARAMNOTFOUND),
       VarType::I4,
       DISP_E_TYPEMISMATCH,
       {},
       "an error code is no number"},
      {Variant(7), VarType::Null, DISP_E_TYPEMISMATCH, {}, "nothing becomes null"},
      {Variant(7), VarType::Unknown, DISP_E_TYPEMISMATCH, {}, "a number is no object"},
      {Variant(7), VarType::Empty, S_OK, Variant(), "anything can be emptied"},
  };
  for (const ConversionCase& c : kCases) {
    // Names the row in a failure message, as all rows share the same assertions.
    SCOPED_TRACE(c.why);
    // A text that no row expects, so a target that was written to can be told from one that was
    // not.
    Variant out("untouched");
    const HResult hr = c.from.changeType(c.to, out);
    // Comparing names rather than raw codes makes a mismatch readable in the test output.
    EXPECT_EQ(resultName(hr), resultName(c.hr));
    if (succeeded(c.hr)) {
      EXPECT_EQ(out, c.expected) << out.toString().value_or("?");
    } else {
      EXPECT_EQ(out, Variant("untouched")) << "a failed conversion leaves the target alone";
    }
  }
}

TEST(Variant, TypeNumbersAreTheAutomationOnes) {
  EXPECT_EQ(Variant().vt(), 0);
  EXPECT_EQ(Variant::null().vt(), 1);
  EXPECT_EQ(Variant(std::int16_t{1}).vt(), 2);
  EXPECT_EQ(Variant(1).vt(), 3);
  EXPECT_EQ(Variant(1.0f).vt(), 4);
  EXPECT_EQ(Variant(1.0).vt(), 5);
  EXPECT_EQ(Variant("x").vt(), 8);
  EXPECT_EQ(Variant::error(E_FAIL).vt(), 10);
  EXPECT_EQ(Variant(true).vt(), 11);
  // A null reference still has the object type; it does not turn into an empty variant.
  EXPECT_EQ(Variant(Ref<Unknown>()).vt(), 13);
  EXPECT_EQ(Variant::integer(VarType::UI1, 200).vt(), 17);
  // The array flag is combined with the number of the element type, here 5 for R8.
  EXPECT_EQ(Variant(VariantArray::vector(VarType::R8, 3)).vt(), kVtArray | 5);
  Variant target(5);
  // The target holds a 32-bit integer, number 3, yet the reference reports 12 with the flag: vt()
  // describes the reference, not what it points at.
  EXPECT_EQ(Variant::byRef(target).vt(), kVtByRef | 12);
  // I1 is signed and ends at 127, so 200 does not fit.
  EXPECT_TRUE(Variant::integer(VarType::I1, 200).isEmpty()) << "out of range gives no value";
}

TEST(Variant, ReferencesReadAndWriteTheirTarget) {
  Variant target(std::int16_t{5});
  Variant ref = Variant::byRef(target);
  // A reference to a reference. Reads and writes pass through both links to the one target, which
  // must outlive them.
  Variant refToRef = Variant::byRef(ref);
  EXPECT_TRUE(ref.isByRef());
  EXPECT_EQ(ref.type(), VarType::I2);
  EXPECT_EQ(refToRef.toInt32(), 5);
  // The write replaces the whole value, type included: the 16-bit integer becomes a text.
  refToRef.target() = Variant("changed");
  EXPECT_EQ(target, Variant("changed"));
  EXPECT_EQ(ref, Variant("changed")) << "comparison follows the reference";
}

TEST(Variant, ArraysHaveBoundsAndConvertTheirElements) {
  // Each bound is a lowest index and a count: the first index runs 1 to 3, the second 0 to 1,
  // giving 3 * 2 = 6 elements.
  VariantArray grid(VarType::R4, {ArrayBound{1, 3}, ArrayBound{0, 2}});
  EXPECT_EQ(grid.size(), 6u);
  ASSERT_NE(grid.at({1, 0}), nullptr);
  EXPECT_EQ(*grid.at({3, 1}), Variant(0.0f)) << "elements start at zero";
  EXPECT_EQ(grid.set({2, 1}, Variant("2.5")), S_OK);
  EXPECT_EQ(*grid.at({2, 1}), Variant(2.5f)) << "stored in the element type";
  // The offset of {2, 1} is (2 - 1) + (1 - 0) * 3 = 4.
  EXPECT_EQ(&grid.elements()[4], grid.at({2, 1})) << "the first index varies fastest";
  // The first index is out of range on either side: 0 lies below its lower bound of 1, and 4 lies
  // above its last index of 3.
  EXPECT_EQ(grid.set({0, 0}, Variant(1)), DISP_E_BADINDEX);
  EXPECT_EQ(grid.set({4, 0}, Variant(1)), DISP_E_BADINDEX);
  EXPECT_EQ(grid.at({1}), nullptr) << "one index for two dimensions";
  EXPECT_EQ(grid.set({1, 0}, Variant("x")), DISP_E_TYPEMISMATCH);

  Variant held(grid);
  Variant copy = held;
  // Changes the copy in place; if the two shared storage, held would show the 9 as well.
  copy.arrayValue().set({1, 0}, Variant(9));
  EXPECT_EQ(*held.arrayValue().at({1, 0}), Variant(0.0f)) << "copies are deep";
  EXPECT_NE(held, copy);
  // An array does not convert to a single number, even though its elements are numeric.
  EXPECT_EQ(held.changeType(VarType::R8, copy), DISP_E_TYPEMISMATCH);

  // With Variant as the element type nothing is converted on storing, so each element keeps its
  // own type.
  VariantArray mixed = VariantArray::vector(VarType::Variant, 2);
  mixed.set({0}, Variant("text"));
  mixed.set({1}, Variant(2.0));
  EXPECT_EQ(*mixed.at({0}), Variant("text"));
  EXPECT_EQ(mixed.at({1})->type(), VarType::R8);
}

// An object that answers no interface request, so a conversion to Dispatch has nothing to obtain
// from it.
class NoDispatch final : public Object {
protected:
  void* findInterface(const Guid&) override { return nullptr; }
};

TEST(Variant, ObjectsConvertOnlyToObjects) {
  Ref<Unknown> object = makeRef<NoDispatch, Unknown>();
  const Variant v(object);
  EXPECT_TRUE(v.isObject());
  Variant out;
  EXPECT_EQ(v.changeType(VarType::Unknown, out), S_OK);
  // The conversion passes on the same object, not a duplicate of it.
  EXPECT_EQ(out.objectValue().get(), object.get());
  EXPECT_EQ(v.changeType(VarType::Dispatch, out), E_NOINTERFACE)
      << "late binding needs the dispatch interface";
  EXPECT_EQ(v.changeType(VarType::String, out), DISP_E_TYPEMISMATCH);
  // Two separate variants are equal when they hold the same object.
  EXPECT_EQ(Variant(object) == Variant(object), true);
}

} // namespace
} // namespace keld::platform
