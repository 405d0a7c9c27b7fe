// The results item value: what makes a number, what a text, and that a
// failed assignment changes nothing.

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/propoutput/intout_item.h"
#include "app/util/program_state.h"

namespace keld::app {
namespace {

// Checks how a results item sorts an assigned value into number or text, and what it then returns
// through ItemIsNumber, Text and Value. The sorting of texts depends on the global decimal
// separator, so TearDown puts the point back for whatever test runs next.
class ResultsItem : public ::testing::Test {
 protected:
  void TearDown() override { gsDecimalSep = "."; }
};

TEST_F(ResultsItem, ANewItemIsAnEmptyText) {
  IntoutItem item;
  EXPECT_FALSE(item.ItemIsNumber());
  EXPECT_EQ(item.Text(), "");
  EXPECT_EQ(std::get<std::string>(item.Value()), "");
}

TEST_F(ResultsItem, NumbersAndTexts) {
  // Each row sets the separator first and then assigns, because the same text "12.5" is a number
  // under a point and a plain text under a comma. Blanks around a number are dropped, a trailing
  // unit makes the whole a text, and "inf" stays a text.
  struct Case {
    const char* decimal;
    IntoutItem::Argument value;
    bool number;
    std::string text;
  };
  const Case cases[] = {
      {".", std::string("12.5"), true, "12.5"},
      {".", std::string("  12.5 "), true, "12.5"},
      {".", 3.0, true, "3"},
      {".", std::string("1.5E-05"), true, "1.5E-05"},
      {",", std::string("12,5"), true, "12,5"},
      {",", std::string("12.5"), false, "12.5"},
      {".", std::string("12.5 kg"), false, "12.5 kg"},
      {".", std::string("inf"), false, "inf"},
      {".", std::string(""), false, ""},
      {".", std::monostate{}, false, ""},
  };
  for (const Case& c : cases) {
    gsDecimalSep = c.decimal;
    IntoutItem item;
    item.Value(c.value);
    EXPECT_EQ(item.ItemIsNumber(), c.number) << c.text;
    EXPECT_EQ(item.Text(), c.text) << c.text;
  }
  gsDecimalSep = ".";
  IntoutItem item;
  item.Value(std::string("12.5"));
  // std::get throws if the variant holds another type, so this also proves that a numeric text is
  // handed back as a float.
  EXPECT_EQ(std::get<float>(item.Value()), 12.5f);
}

TEST_F(ResultsItem, TextAfterANumberKeepsTheNumberStored) {
  IntoutItem item;
  item.Value(3.0);
  // The flag, the text and the value must all switch to the later assignment, or a caller would
  // still see 3.
  item.Value(std::string("n/a"));
  EXPECT_FALSE(item.ItemIsNumber());
  EXPECT_EQ(item.Text(), "n/a");
  EXPECT_EQ(std::get<std::string>(item.Value()), "n/a");
}

TEST_F(ResultsItem, AnOverflowLeavesTheItemUnchanged) {
  IntoutItem text;
  text.Value(std::string("label"));
  // The largest float is about 3.4E38, so 1.0e39 fits a double but not the item's float. The
  // second half reaches the same limit through a text and starts from a number, so both kinds of
  // earlier content are covered.
  EXPECT_THROW(text.Value(1.0e39), std::overflow_error);
  EXPECT_FALSE(text.ItemIsNumber());
  EXPECT_EQ(text.Text(), "label");
  IntoutItem number;
  number.Value(2.0);
  EXPECT_THROW(number.Value(std::string("1E+40")), std::overflow_error);
  EXPECT_TRUE(number.ItemIsNumber());
  EXPECT_EQ(number.Text(), "2");
}

}  // namespace
}  // namespace keld::app
