// The input value: its setters, the values of other programs, its texts and
// its events; the number texts they use.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/item_data.h"
#include "datamodel/model/number_text.h"
#include "test_support.h"

namespace keld::datamodel {
namespace {

// Connects a handler that adds one to events each time a watched value raises Modified. The
// handler captures this, so a counter must stay alive and in place for as long as the watched
// value can still raise the event.
struct Counter {
  int events = 0;
  void watch(ItemDataType& v) {
    v.Modified.connect([this](ItemDataType&) { ++events; });
  }
};

// Builds a value in a known state for the tests below. The three setters can each turn the source
// into idsUser when they change something, so Source is set last: given("5") ends as idsDefault
// although its text has just been stored. The real and integer setters leave the text alone, so
// given("", 5) is a blank value that carries the real 5.
ItemDataType given(const std::string& text, float real = 0, std::int16_t integer = 0,
                   eItemDataSource source = idsDefault) {
  ItemDataType v;
  v.sStrVal(text);
  v.fFloatVal(real);
  v.iIntVal(integer);
  v.Source(source);
  return v;
}

TEST(ItemValue, ANewValue) {
  ItemDataType v;
  EXPECT_EQ(v.iInpRecNum(), -1);
  EXPECT_EQ(v.iItemNumber(), -1);
  // A new value holds sixty NULs and not sixty blanks. Blank tests and trimming look for blanks
  // only, so a new value does not count as empty until something is stored or cleared.
  EXPECT_EQ(v.sStrVal(), std::string(60, '\0'));
  EXPECT_EQ(v.DisplayText(), "0");
  EXPECT_EQ(v.sFileStrVal(true), "0") << "the NUL text is not blank";
  EXPECT_EQ(v.Source(), idsDefault);
  EXPECT_FALSE(v.bEventIfModified);
}

// Equality here is not bit equality: 2.0 against 2.0000015 is taken as the same real and 2.1 is
// not. A store that changes nothing leaves both the source and the event count alone. The row that
// empties "5" shows that a text store moves the source to idsUser without raising Modified, unlike
// the stores of reals.
TEST(ItemValue, SettersChangeTheSourceOnlyWhenTheValueChanges) {
  struct Case {
    const char* why;
    std::function<void(ItemDataType&)> prepare, act;
    eItemDataSource source;
    int events;
  } cases[] = {
      {"2.0 on 2.0000015 with a text changes nothing",
       [](ItemDataType& v) { v = given("2.000002", 2.0000015f); },
       [](ItemDataType& v) { v.fFloatVal(2.0f); }, idsDefault, 0},
      {"2.1 on 2.0000015 is stored", [](ItemDataType& v) { v = given("2.000002", 2.0000015f); },
       [](ItemDataType& v) { v.fFloatVal(2.1f); }, idsUser, 1},
      {"a blank value takes even an equal real", [](ItemDataType& v) { v = given("", 0); },
       [](ItemDataType& v) { v.fFloatVal(0); }, idsUser, 1},
      {"an equal integer changes nothing", [](ItemDataType& v) { v = given("5", 0, 5); },
       [](ItemDataType& v) { v.iIntVal(5); }, idsDefault, 0},
      {"an empty text on a never-assigned value keeps idsDefault", [](ItemDataType&) {},
       [](ItemDataType& v) { v.sStrVal(""); }, idsDefault, 0},
      {"an empty text on \"5\" is the user's", [](ItemDataType& v) { v = given("5"); },
       [](ItemDataType& v) { v.sStrVal(""); }, idsUser, 0},
      {"an equal trimmed text changes nothing", [](ItemDataType& v) { v = given("abc"); },
       [](ItemDataType& v) { v.sStrVal("  abc "); }, idsDefault, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ItemDataType v;
    c.prepare(v);
    // The source is reset, the flag set and the counter connected only after prepare has run, so
    // that its own stores are neither counted nor left visible in the source. What is checked
    // afterwards comes from act alone.
    v.Source(idsDefault);
    v.bEventIfModified = true;
    Counter counter;
    counter.watch(v);
    c.act(v);
    EXPECT_EQ(v.Source(), c.source);
    EXPECT_EQ(counter.events, c.events);
  }
}

// The last argument forces the store. Without it a value whose source is idsUser and whose text is
// not blank refuses the 7 and stays 5; with it the integer, the text and the source all change
// together. An unforced store still passes when the present source is not the user's, when the
// user's value is blank, or when the new source is idsUser itself.
TEST(ItemValue, ValuesFromOtherProgramsKeepTheUsersValueUnlessForced) {
  ItemDataType v = given("5", 0, 5, idsUser);
  v.SetTANDINIntVal(7, idsTANDIN, false);
  EXPECT_EQ(v.iIntVal(), 5);
  EXPECT_EQ(v.Source(), idsUser);
  v.SetTANDINIntVal(7, idsTANDIN, true);
  EXPECT_EQ(v.iIntVal(), 7);
  EXPECT_EQ(trimBlanks(v.sStrVal()), "7");
  EXPECT_EQ(v.Source(), idsTANDIN);
  // Another program's value passes over its own or the default's.
  v.SetTANDINFloatVal(12345.678f, idsOther, false);
  // The text carries seven significant digits, so 12345.678 is written as 12345.68.
  EXPECT_EQ(trimBlanks(v.sStrVal()), "12345.68");
  EXPECT_EQ(v.Source(), idsOther);
  ItemDataType blank = given("", 0, 0, idsUser);
  blank.SetTANDINIntVal(-3, idsTANLO, false);
  EXPECT_EQ(trimBlanks(blank.sStrVal()), "-3") << "a blank user value takes it";
  EXPECT_EQ(blank.Source(), idsTANLO);
  ItemDataType user = given("1", 1, 0, idsUser);
  user.SetTANDINFloatVal(2, idsUser, false);
  EXPECT_EQ(user.fFloatVal(), 2.0f) << "the user's own update passes";
}

// Short reals are written plainly, up to 1234567. From there 12345678 turns to an exponent with
// four significant digits, 1.235E+07. Small reals do not follow their size in one direction:
// 0.0001234567 is written with three fixed decimals as 0.000, while the ten times smaller
// 0.00001234567 keeps its digits as 1.235E-05.
TEST(ItemValue, FileTextsOfReals) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {1.5f, "1.5"},
      {123456.7f, "123456.7"},
      {1234567.0f, "1234567"},
      {-0.5f, "-0.5"},
      {0.00001234567f, "1.235E-05"},
      {0.0001234567f, "0.000"},
      {12345678.0f, "1.235E+07"},
      {1.23456789e-20f, "1.235E-20"},
      {0.0f, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The text "x" keeps the value from being blank, so the file text is made from the real and
    // not from the stored text.
    ItemDataType v = given("x", c.value);
    EXPECT_EQ(v.sFileStrVal(false), c.text);
  }
  // A blank text gives the star whatever the real holds, here 5.
  EXPECT_EQ(given("", 5).sFileStrVal(true), "*");
  // generalText keeps seven significant digits where the file text above keeps four: the same
  // 12345678 gives 1.234568E+07 here. Its second argument is the decimal sign.
  EXPECT_EQ(generalText(12345678.0f), "1.234568E+07");
  EXPECT_EQ(generalText(0.1234567891f), "0.1234568");
  EXPECT_EQ(generalText(1e-20f), "1E-20");
  EXPECT_EQ(generalText(0.0001f), "0.0001");
  EXPECT_EQ(generalText(1.5f, ','), "1,5");
  // 1234567.25 is exact in a float, whose steps are 0.125 at that size, so the three decimals show
  // the true value.
  EXPECT_EQ(fixed3Text(1234567.25f), "1234567.250");
}

// Clearing depends on whether the text is blank already. The NULs of a new value are not blank, so
// they are replaced by sixty blanks and the source is taken over; a blank value from the default
// keeps its source. The validity checks need the whole trimmed text to be a number, and their
// argument decides whether idsUserClone counts as a user's source beside idsUser. idsTANDIN is
// refused even then.
TEST(ItemValue, ClearValueDisplayAndValidity) {
  ItemDataType fresh;
  fresh.ClearValue(idsUser);
  EXPECT_EQ(fresh.sStrVal(), std::string(60, ' '));
  EXPECT_EQ(fresh.Source(), idsUser);
  ItemDataType blank = given("");
  blank.Source(idsDefault);
  blank.ClearValue(idsUser);
  EXPECT_EQ(blank.Source(), idsDefault) << "a blank default is left alone";
  ItemDataType star = given("*");
  EXPECT_EQ(star.DisplayText(), "[Default]");
  EXPECT_EQ(given(" 4.5 ").DisplayText(), "4.5");
  EXPECT_TRUE(given(" 4.5 ", 4.5f, 0, idsUser).IsValidUserFloat(false));
  EXPECT_FALSE(given("4.5x", 4.5f, 0, idsUser).IsValidUserFloat(false));
  EXPECT_FALSE(given("4.5", 4.5f, 0, idsUserClone).IsValidUserFloat(false));
  EXPECT_TRUE(given("4.5", 4.5f, 0, idsUserClone).IsValidUserFloat(true));
  EXPECT_FALSE(given("4.5", 4.5f, 0, idsTANDIN).IsValidUserFloat(true));
}

// The flag that decides about the event is the original's, not the target's: the target starts
// with its flag clear and still raises Modified in the first row. Text and flag are copied in
// every row, with or without an event.
TEST(ItemValue, CopyItemRaisesModifiedOnlyForAChangedNumberOfAWatchedOriginal) {
  struct Case {
    bool flag;
    float real;
    const char* text;
    int events;
    const char* why;
  } cases[] = {
      {true, 3, "3", 1, "the real changed, the original's flag is set"},
      {true, 0, "other", 0, "only the text changed"},
      {false, 3, "3", 0, "the original's flag is clear"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ItemDataType original = given(c.text, c.real);
    original.bEventIfModified = c.flag;
    ItemDataType copy = given("x", 0);
    Counter counter;
    // The handler is connected to the target before the copy and has to survive it, or the first
    // row would count nothing.
    counter.watch(copy);
    copy.CopyItem(original);
    EXPECT_EQ(counter.events, c.events);
    EXPECT_EQ(copy.bEventIfModified, c.flag);
    EXPECT_EQ(copy.sStrVal(), original.sStrVal());
  }
  ItemDataType quiet;
  Counter counter;
  counter.watch(quiet);
  quiet.RaiseModifiedEvent();
  EXPECT_EQ(counter.events, 1) << "raised even with the flag clear";
}

// SetIdentity takes the value's record and item and fills in the default of the matching
// definition. For the real item 1,3 the text becomes blanks while the real becomes 0.001; the
// integer item 0,3 sets only the integer 3 and leaves the text as it was.
TEST(ItemValue, SetIdentityGivesTheSchemaDefault) {
  auto ds = testing::fixtureDataSet();
  struct Case {
    int rec, item;
    const char* text;
    int integer;
    float real;
  } cases[] = {
      {1, 1, "SI", 0, 0}, {1, 2, "Untitled", 0, 0}, {1, 3, "", 0, 0.001f},
      {1, 4, "2", 2, 0},  {0, 3, "NUL", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rec) + "," + std::to_string(c.item));
    ItemDataType v;
    v.SetIdentity(*ds, static_cast<std::int16_t>(c.rec), static_cast<std::int16_t>(c.item));
    // "NUL" is a marker in the table, not an expected text. A C string that starts with a NUL
    // would read as empty and could not be told from the blank text of item 1,3.
    if (std::string(c.text) == "NUL")
      EXPECT_EQ(v.sStrVal()[0], '\0') << "an integer item keeps its text";
    else
      EXPECT_EQ(trimBlanks(v.sStrVal()), c.text);
    EXPECT_EQ(v.iIntVal(), c.integer);
    EXPECT_EQ(v.fFloatVal(), c.real);
    EXPECT_EQ(v.Source(), idsDefault);
    EXPECT_TRUE(v.RecordIs(static_cast<std::int16_t>(c.rec), static_cast<std::int16_t>(c.item)));
  }
  ItemDataType unknown;
  // A number with no definition is an error, both for item 9 of record 101 and for record 350.
  EXPECT_THROW(unknown.SetIdentity(*ds, 101, 9), DatabaseError);
  EXPECT_THROW(unknown.SetIdentity(*ds, 350, 1), DatabaseError);
  ItemDataType e;
  // The enumeration is found through the value's definition index, so the index is set first. No
  // record or item number is given here, and the text for 1 still comes out as "SS".
  e.iItemIndex(ds->gxtGeomData()->Item(1)->iItemIndex());
  e.SetTANDINEnumVal(1, *ds, idsTANDIN, false);
  EXPECT_EQ(trimBlanks(e.sStrVal()), "SS");
}

// Both functions must agree on each row. Only the blank character counts: tabs at the ends stay,
// and so do blanks inside the text.
TEST(ItemValue, TrimmingTakesBlanksOnlyFromBothEnds) {
  const struct {
    const char* text;
    const char* kept;
  } rows[] = {{"", ""},           {"      ", ""},         {"a", "a"},
              {"  a b  ", "a b"}, {"\ta\t", "\ta\t"}, {" 1.5E+03", "1.5E+03"},
              // Texts padded to their width, the blanks eight at a time and
              // the rest one by one, from either end.
              {"                                                            ", ""},
              {"         W564 FAN                                           ", "W564 FAN"},
              {"        x        ", "x"}, {"x       y", "x       y"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(trimmedBlanks(row.text), row.kept);
    EXPECT_EQ(trimBlanks(row.text), row.kept);
  }
  // A store compares the trimmed texts: the same text padded otherwise
  // keeps the value as it was.
  ItemDataType v = given("  7");
  v.Source(idsDefault);
  v.sStrVal("7    ");
  EXPECT_EQ(trimBlanks(v.sStrVal()), "7");
  // The old padding is still there, so the second store wrote nothing: "7    " and "  7" are both
  // "7" once trimmed.
  EXPECT_EQ(v.sStrVal().substr(0, 3), "  7");
  EXPECT_EQ(v.Source(), idsDefault);
}

}  // namespace
}  // namespace keld::datamodel

namespace keld::datamodel {
namespace {

// Handlers belong to the object they were connected to. Copy construction leaves them behind, so
// raising the event on the copy counts nothing.
TEST(ItemValue, ACopyDoesNotTakeTheHandlersOfItsOriginal) {
  ItemDataType original;
  int events = 0;
  original.Modified.connect([&](ItemDataType&) { ++events; });
  ItemDataType copy = original;
  copy.RaiseModifiedEvent();
  EXPECT_EQ(events, 0);
  // The source of this assignment has no handlers. If assignment replaced the target's handlers,
  // the count below would stay 0.
  original = copy;
  original.RaiseModifiedEvent();
  EXPECT_EQ(events, 1) << "an assignment keeps the target's handlers";
}

}  // namespace
}  // namespace keld::datamodel

namespace keld::datamodel {
namespace {

// The trimmed text a value keeps with each store is what trimming its text
// gives, whatever stored it.
TEST(ItemValue, TheTrimmedTextKeptWithEachStoreIsTheTextTrimmed) {
  // Compares the kept text with a fresh trim of the stored one, and checks that the stored text
  // still has its fixed width of sixty, whether the text passed in was shorter or longer.
  auto expectKept = [](const ItemDataType& v, const char* how) {
    SCOPED_TRACE(how);
    EXPECT_EQ(v.sStrValTrimmed(), trimmedBlanks(v.sStrVal()));
    EXPECT_EQ(v.sStrVal().size(), ItemDataType::kTextWidth);
  };
  ItemDataType v;
  expectKept(v, "a new value's NULs");
  // The lengths lie around the width of sixty. Fifty-eight blanks and "abcdef" make 64 characters,
  // four too many, so the kept text has to be trimmed from what was stored and not from what was
  // passed in. NULs and tabs are not blanks and must stay in the kept text.
  const std::string texts[] = {"",
                               " ",
                               "7",
                               "  7",
                               "7    ",
                               "  a b  ",
                               std::string(60, ' '),
                               std::string(59, ' ') + "x",
                               "x" + std::string(70, ' '),
                               std::string(58, ' ') + "abcdef",
                               std::string(61, 'y'),
                               std::string(3, '\0') + " ",
                               "\ta\t"};
  // One value takes all the texts in turn, so a kept text left over from an earlier store would
  // show. "7", "  7" and "7    " trim alike, so the last two leave the value untouched and the
  // check must hold for that too.
  for (const std::string& t : texts) {
    v.sStrVal(t);
    expectKept(v, ("sStrVal of \"" + t + "\"").c_str());
  }
  v.ClearValue(idsDefault);
  expectKept(v, "ClearValue");
  // The store is forced, so it goes through whatever source the earlier steps have left.
  v.SetTANDINIntVal(-12, idsTANDIN, true);
  expectKept(v, "an integer of another program");
  v.SetTANDINFloatVal(1.5e-7f, idsTANDIN, true);
  expectKept(v, "a real of another program");
  ItemDataType copy;
  copy.CopyItem(given("  copied   "));
  expectKept(copy, "CopyItem");
  ItemDataType assigned;
  assigned = given(" assigned");
  expectKept(assigned, "assignment");
}

// What remembers where a table holds a record relies on the identity count:
// it moves with every change of a value's record, item or definition index
// and with nothing else.
TEST(ItemValue, TheIdentityCountMovesWithEveryChangeOfIdentityOnly) {
  ItemDataType v;
  // The count is static and shared by all values, so nothing but act may touch an identity between
  // the two readings; the other value below is therefore changed outside these calls. Only a
  // difference is asked for, not by how much the count moves.
  auto moves = [&](const char* how, const std::function<void()>& act, bool expected) {
    SCOPED_TRACE(how);
    const std::uint64_t before = ItemDataType::identityCount();
    act();
    EXPECT_EQ(ItemDataType::identityCount() != before, expected);
  };
  moves("the record", [&] { v.iInpRecNum(101); }, true);
  moves("the same record", [&] { v.iInpRecNum(101); }, false);
  moves("the item", [&] { v.iItemNumber(3); }, true);
  moves("the definition", [&] { v.iItemIndex(7); }, true);
  // Stores of values and clearing leave record, item and definition index alone, so a remembered
  // position stays usable after them.
  moves("values", [&] { v.iIntVal(4), v.fFloatVal(2.5f), v.sStrVal("x"), v.ClearValue(idsUser); }, false);
  ItemDataType other;
  other.iInpRecNum(101), other.iItemNumber(3), other.iItemIndex(7);
  // The values of the two differ by now, but record 101, item 3 and index 7 are the same, so the
  // count must stand still.
  moves("a copy of the same identity", [&] { v.CopyItem(other); }, false);
  other.iItemNumber(4);
  moves("a copy of another identity", [&] { v.CopyItem(other); }, true);
  other.iItemIndex(8);
  moves("an assignment of another identity", [&] { v = other; }, true);
  moves("an assignment of the same identity", [&] { v = other; }, false);
}

}  // namespace
}  // namespace keld::datamodel

namespace keld::datamodel {
namespace {

// The number of a text is the double strtod gives for its number, to the
// bit, whether it is formed by one exact operation (up to 15 significant
// digits and a decimal exponent up to 22 either way) or by strtod itself.
TEST(NumberText, ANumbersValueIsTheDoubleStrtodGivesToTheBit) {
  // The texts sit on both sides of the limits. Fifteen digits are below 2 to the 53rd and thus
  // exact in a double, and 1e22 is the largest power of ten that is exact, so one multiplication
  // or division is rounded once. 9007199254740993 is 2 to the 53rd plus one and has no double of
  // its own.
  std::vector<std::string> texts = {
      "0", "-0", "+0", "0.000", "-0.0e5", "1.", ".5", "-.5", "1e", "1e+", "1E-", "2.5e3x",
      "123456789012345", "1234567890123456", "9007199254740993", "0.000000000000000001234",
      "1e22", "1e23", "1e-22", "1e-23", "123456789012345e22", "123456789012345e-22",
      "4.9406564584124654e-324", "1e400", "-1e400", "1e-400", "  7.25", "00000000000000000001.5",
      "3.4028235e38", "1.17549435e-38", "0.1", "0.3", "2.675", "1.0000000000000002"};
  // Generated: a sign, up to 20 digits with a point among them, an exponent.
  std::uint32_t seed = 96;
  // A linear congruential generator with a fixed seed, so each run tests the same texts. The low
  // eight bits are dropped because they repeat after short cycles. The argument must not be zero.
  auto next = [&](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int k = 0; k < 20000; ++k) {
    std::string t;
    if (next(3) == 0) t += next(2) ? '-' : '+';
    // The point may fall on digits or digits + 1, which the loop never reaches, and the text then
    // has no point. With 3 digits and point 1 the text is like 4.07.
    const std::uint32_t digits = 1 + next(20), point = next(digits + 2);
    for (std::uint32_t d = 0; d < digits; ++d) {
      if (d == point) t += '.';
      // A quarter of the digits are made zero outright, which gives more leading and trailing
      // zeros than chance would.
      t += static_cast<char>('0' + (next(4) == 0 ? 0 : next(10)));
    }
    if (next(2) == 0) {
      t += next(2) ? 'E' : 'e';
      if (next(2)) t += next(2) ? '-' : '+';
      t += std::to_string(next(40));
    }
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    char* end = nullptr;
    double expected = std::strtod(t.c_str(), &end);
    if (end == t.c_str()) expected = 0.0;
    // A number too large for a double is expected as the largest double with its sign, so 1e400
    // reads as DBL_MAX and not as infinity.
    if (std::isinf(expected)) expected = expected < 0 ? -DBL_MAX : DBL_MAX;
    const double read = readLeadingNumber(t);
    // The bytes are compared because == takes -0 and 0 as equal, and "-0" must keep its sign.
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << read << " against " << expected;
    double value = 0;
    // The text counts as a number only if strtod uses all of it. "1e+" is read as 1 but stops
    // before the e, so it has a leading number and is not numeric.
    const bool whole = end != t.c_str() && *end == '\0';
    ASSERT_EQ(numericValue(t, value), whole);
    EXPECT_EQ(isNumericText(t), whole);
    if (whole) {
      EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0);
    }
  }
}

// Trimming passes runs of blanks eight at a time: every length of text and
// of blank run around it gives the text.
TEST(NumberText, TrimmingKeepsTheTextWhateverTheRunsOfBlanksAroundIt) {
  // With 9 blanks before and 17 after, the leading run is one eight and one single, the trailing
  // run two eights and one single. The empty core makes texts of blanks alone, where the search
  // from both ends meets.
  for (std::size_t before = 0; before < 20; ++before)
    for (std::size_t after = 0; after < 40; ++after)
      for (const std::string core : {"", "x", "a b", "12345678", "         y"}) {
        const std::string text = std::string(before, ' ') + core + std::string(after, ' ');
        // The expected text is found with the standard searches, independently of the function
        // under test. Without the npos case a text of blanks would pass an invalid start to
        // substr.
        std::size_t from = text.find_first_not_of(' ');
        const std::string kept =
            from == std::string::npos ? "" : text.substr(from, text.find_last_not_of(' ') - from + 1);
        ASSERT_EQ(trimmedBlanks(text), kept) << '"' << text << '"';
      }
}

}  // namespace
}  // namespace keld::datamodel
