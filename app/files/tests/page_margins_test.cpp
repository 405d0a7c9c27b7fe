// The page set-up's margin texts, rows and the check before they are stored.
#include <gtest/gtest.h>

#include <cmath>

#include "app/files/page_margins.h"
#include "app/files/text_viewer.h"
#include "app/util/tests/app_test_support.h"

namespace keld::app::testing {
namespace {

TEST(PageMargins, TextsReadAsCentimetresOrInches) {
  const float two = 2.0f / 2.54f * 72.0f;
  struct Row {
    std::string text;
    float points;
  };
  const std::vector<Row> rows = {
      {"2", two},           {"1in", 72.0f},   {"1\"", 72.0f},     {"2.5CM", 2.5f / 2.54f * 72.0f},
      {" 2.54cm", 72.0f},   {"2c", -1},       {"", -1},           {".", -1},
      {"1.2.3", -1},        {"1a2", -1},      {"1e400", -1},      {"-0", -1},
      {"nan", -1},          {"1IN", 72.0f},   {std::string(10000, '9'), -1},
      {"2Cm", -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.substr(0, 20));
    const float got = fn_fMarginFromText(row.text);
    if (row.points < 0)
      EXPECT_EQ(got, -1.0f);
    else
      EXPECT_NEAR(got, row.points, 1e-3f);
  }
  EXPECT_NEAR(fn_fMarginFromText("2"), 56.69f, 0.005f);
}

TEST(PageMargins, RowsShowMillimetresAndCentimetresCutToTwoDecimals) {
  EXPECT_EQ(marginRow(72.0f).text, " 2.54cm");
  EXPECT_EQ(marginRow(72.0f).scrollValue, 25);
  EXPECT_EQ(marginRow(0.0f).text, " 0cm");
  EXPECT_EQ(marginRow(56.692913f).text, " 1.99cm");
  EXPECT_EQ(marginRow(2000.0f).scrollValue, 300) << "above 30 cm the bar stands at its end";
  EXPECT_EQ(marginRow(2000.0f).text, " 70.55cm");
  EXPECT_EQ(marginTextOfScroll(100), " 10cm");
  EXPECT_EQ(marginTextOfScroll(25), " 2.5cm");
  // What a row shows reads back as nearly the margin, a margin of a
  // kilometre and more too: its text holds no exponent.
  EXPECT_EQ(marginRow(2834645.75f).text, " 100000cm");
  EXPECT_EQ(marginNumberText(1e30), " 1000000000000000019884624838656");
  for (float m : {0.0f, 36.0f, 72.0f, 100.5f, 850.0f})
    EXPECT_NEAR(fn_fMarginFromText(marginRow(m).text), m, 0.3f) << m;
  for (float m : {2834645.75f, 2.0e32f}) {
    const float back = fn_fMarginFromText(marginRow(m).text);
    EXPECT_LE(back, m) << m;
    EXPECT_GT(back, m * 0.999999f) << m;
  }
}

TEST(PageMargins, TheCheckStopsAtTheFirstFailureAndKeepsUntouchedRows) {
  const std::array<float, 4> before = {56.692913f, 72, 72, 72};
  const std::array<bool, 4> none{};
  // Untouched rows keep their margins exactly.
  MarginCheck c = checkMargins({" 1.99cm", " 2.54cm", " 2.54cm", " 2.54cm"}, none, before, 842, 595);
  ASSERT_FALSE(c.failure);
  EXPECT_EQ(c.margins, before);
  // Top + bottom equal to the page passes; one point more does not.
  c = checkMargins({"421pt", "", "", ""}, none, {421, 421, 0, 0}, 842, 595);
  EXPECT_FALSE(c.failure);
  c = checkMargins({"", "", "", ""}, none, {421, 422, 0, 0}, 842, 595);
  EXPECT_EQ(c.failure, std::string(kMarginTooBigText));
  // A bad top row reports once, whatever the other rows hold.
  c = checkMargins({"2c", "x", "y", "z"}, {true, true, true, true}, before, 842, 595);
  EXPECT_EQ(c.failure, std::string(kMarginInvalidText));
  c = checkMargins({"1in", "1in", "9in", "1in"}, {true, true, true, true}, before, 842, 595);
  EXPECT_EQ(c.failure, std::string(kMarginTooBigText));
  c = checkMargins({"1in", "1in", "1in", "1in"}, {true, true, true, true}, before, 842, 595);
  EXPECT_FALSE(c.failure);
  EXPECT_EQ(c.margins, (std::array<float, 4>{72, 72, 72, 72}));
}

TEST(PageMargins, KeysOutsideTheMeasurementsAreDropped) {
  for (char k : std::string("0123456789.\"cmin\b"))
    EXPECT_EQ(marginKey(k), MarginKey::Accept) << k;
  EXPECT_EQ(marginKey(13), MarginKey::Enter);
  for (char k : std::string("aC-, e"))
    EXPECT_EQ(marginKey(k), MarginKey::Drop) << k;
}

TEST(TextViewer, TheCascadeAndTheFontSize) {
  // Three other forms and room for eight positions: 600 twips.
  EXPECT_EQ(viewerCascadeOffset(2880 + 7 * 200, 2880, 5), 600);
  EXPECT_EQ(viewerCascadeOffset(2880 + 7 * 200, 2880, 10), 0) << "k = 8 wraps";
  EXPECT_EQ(viewerCascadeOffset(1000, 2880, 5), 0) << "no room: one position";
  EXPECT_EQ(viewerFontPoints("9"), 9.0);
  EXPECT_EQ(viewerFontPoints("10.5"), 10.5);
  for (const char* bad : {"", "x", "-3", "0", "nan", "1e400"})
    EXPECT_EQ(viewerFontPoints(bad), 9.0) << bad;
  EXPECT_EQ(viewerFontSizeText(9.0), "9");
  EXPECT_EQ(viewerFontSizeText(10.5), "10.5");
}

}  // namespace
}  // namespace keld::app::testing
