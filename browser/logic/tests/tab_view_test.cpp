// What the input-controls panel shows of a tab and how it stores a value,
// over the KELD databank and the example cases; the toolbar's buttons and
// toggles.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "browser/logic/tab_view.h"
#include "browser/logic/tests/browser_fixture.h"
#include "browser/logic/toolbar_model.h"
#include "datamodel/writer/deck_writer.h"

namespace keld::browser {
namespace tab_view_test {

using testing::BrowserFixture;

class TabView_ : public BrowserFixture {
 protected:
  void SetUp() override {
    BrowserFixture::SetUp();
    ASSERT_TRUE(attach(copyCase(KELD_EVERY_RECORD_CASE)));
  }
  // The first shown item of any tab with the data type (and, for an
  // enumeration, at least two choices).
  bool findItem(std::int16_t dataType, TabItemView& out) {
    auto& ds = *core.m_objDataSet;
    for (std::int32_t f = 0; f < ds.gxtForms()->Count(); ++f)
      for (std::int16_t t = 0; t < ds.gxtTabInfo()->Item(long{f})->iNumTabs; ++t) {
        const TabView v = tabView(ds, static_cast<std::int16_t>(f), t);
        if (v.grid) continue;
        for (const TabItemView& item : v.items)
          if (ds.gxtItems()->Item(item.position)->iDataType == dataType &&
              (dataType != 3 || (item.kind == EditorKind::Enumeration && item.choices.size() > 1))) {
            out = item;
            return true;
          }
      }
    return false;
  }
};

TEST_F(TabView_, ShowsEachTabsShownItemsWithTheirEditors) {
  auto& ds = *core.m_objDataSet;
  int tabs = 0, grids = 0, lists = 0;
  for (std::int32_t f = 0; f < ds.gxtForms()->Count(); ++f)
    for (std::int16_t t = 0; t < ds.gxtTabInfo()->Item(long{f})->iNumTabs; ++t) {
      const auto info = ds.gxtEachTabInfo()->Item(static_cast<std::int16_t>(f), t);
      const TabView v = tabView(ds, static_cast<std::int16_t>(f), t);
      ASSERT_TRUE(v.valid) << f << "," << t << " " << info->iStartItem << ".." << info->iEndItem << " of " << ds.gxtItems()->Count();
      ++tabs;
      grids += v.grid;
      // Exactly the items shown in the data set's mode, in order.
      // (A tab of record 710 repeats its first three items along its range.)
      std::vector<std::int16_t> expected, got;
      const bool repeats = ds.gxtItems()->Item(info->iStartItem)->iItemSpecialEdit == 710;
      const std::int32_t end = repeats ? info->iStartItem + 2 : info->iEndItem;
      for (std::int32_t p = info->iStartItem; p <= end; ++p)
        if (itemShown(ds, *ds.gxtItems()->Item(static_cast<std::int16_t>(p))))
          expected.push_back(static_cast<std::int16_t>(p));
      for (const TabItemView& item : v.items) {
        got.push_back(item.position);
        const auto def = ds.gxtItems()->Item(item.position);
        EXPECT_EQ(item.record, def->iInpRecNum);
        EXPECT_EQ(item.kind != EditorKind::Text, def->iDataType == 3) << item.label;
        if (item.kind == EditorKind::Enumeration) {
          ++lists;
          EXPECT_EQ(static_cast<int>(item.choices.size()), def->iEnumCount);
        }
      }
      EXPECT_EQ(got, expected) << info->sTabCaption;
    }
  EXPECT_GT(tabs, 20);
  EXPECT_GT(grids, 0);
  EXPECT_GT(lists, 0);
  // The first tab's block is in the case's unit set, as the units list shows it.
  EXPECT_FALSE(tabView(ds, 0, 0).unitsText.empty());
  // A form or tab outside the tables gives nothing.
  for (auto [f, t] : {std::pair<int, int>{-1, 0}, {0, -1}, {ds.gxtForms()->Count(), 0}, {0, 32767}})
    EXPECT_FALSE(tabView(ds, static_cast<std::int16_t>(f), static_cast<std::int16_t>(t)).valid);
}

TEST_F(TabView_, StoresCheckedValuesAndRefusesTextThatIsNoNumber) {
  auto& ds = *core.m_objDataSet;
  TabItemView text, real, list;
  ASSERT_TRUE(findItem(4, text));
  ASSERT_TRUE(findItem(2, real));
  ASSERT_TRUE(findItem(3, list));

  EXPECT_EQ(storeItemText(ds, text, 0, "  A NEW TITLE "), 0);
  EXPECT_EQ(itemText(ds, text, 0), "A NEW TITLE");

  const std::string before = itemText(ds, real, 0);
  for (const char* bad : {"abc", "1.2.3", "1e999", "12x"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(storeItemText(ds, real, 0, bad), 0);
    EXPECT_EQ(itemText(ds, real, 0), before);
  }

  const std::string other = list.choices[itemText(ds, list, 0) == list.choices[0] ? 1 : 0];
  EXPECT_EQ(storeItemText(ds, list, 0, other), 0);
  EXPECT_EQ(itemText(ds, list, 0), other);
  EXPECT_NE(storeItemText(ds, list, 0, "no such choice"), 0);
  EXPECT_EQ(itemText(ds, list, 0), other);
}

// The Distribution form's temperature tab is a grid of a column per line
// of record 604 (as many as the engine holds), the case's second line
// (604A) in the second column; a value typed in a further line adds that
// line to the lines the deck writer writes.
TEST_F(TabView_, TheTemperatureGridShowsEveryLineAndALineTypedFurtherIsAdded) {
  auto& ds = *core.m_objDataSet;
  TabView temperatures;
  for (std::int32_t f = 0; f < ds.gxtForms()->Count(); ++f)
    for (std::int16_t t = 0; t < ds.gxtTabInfo()->Item(long{f})->iNumTabs; ++t) {
      const TabView v = tabView(ds, static_cast<std::int16_t>(f), t);
      if (!v.items.empty() && v.items.front().record == 604) temperatures = v;
    }
  ASSERT_FALSE(temperatures.items.empty());
  EXPECT_TRUE(temperatures.grid);
  EXPECT_EQ(temperatures.entries, 24);
  ASSERT_EQ(temperatures.items.size(), 6u);
  const TabItemView& element = temperatures.items[0];
  const TabItemView& temperature = temperatures.items[1];
  EXPECT_EQ(itemText(ds, element, 0), "11");
  EXPECT_EQ(itemText(ds, element, 1), "21") << "line 604A";
  EXPECT_EQ(std::stod(itemText(ds, temperature, 1)), 31.5);
  const std::int16_t lines = ds.KELDNumberOf604Records;
  ASSERT_LT(lines, 6);
  EXPECT_EQ(storeItemText(ds, element, 5, "32"), 0);
  EXPECT_EQ(ds.KELDNumberOf604Records, 6);
  EXPECT_EQ(storeItemText(ds, temperature, 1, "30."), 0);
  EXPECT_EQ(ds.KELDNumberOf604Records, 6) << "a line within the case's changes no count";
  // Saved, the deck holds the added line, its letter E.
  const std::string saved = files.file("saved.KDI");
  ASSERT_EQ(datamodel::sb_WriteInputCards(saved, ds, nullptr), 0);
  std::ifstream in(saved, std::ios::binary);
  const std::string deck((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(deck.find("\n604E        32"), std::string::npos) << deck.substr(0, 4000);
}

TEST(ToolbarModel_, ButtonsStatesAndToggles) {
  ToolbarModel bar;
  ASSERT_EQ(bar.Count(), 18);
  for (std::int32_t i = 2; i <= 16; i += 2) EXPECT_TRUE(bar.Buttons(i).separator) << i;
  EXPECT_EQ(bar.Buttons(11).ToolTipText, "Previous Tab");
  EXPECT_EQ(bar.Buttons(13).ToolTipText, "Next Tab");
  EXPECT_EQ(bar.Buttons(17).Key, "EnableRun");
  EXPECT_TRUE(bar.Buttons(18).separator);
  EXPECT_FALSE(bar.Button("GoBack")->Enabled);
  EXPECT_FALSE(bar.Button("GoForward")->Enabled);
  EXPECT_FALSE(bar.Buttons(17).Visible || bar.Buttons(17).Enabled || bar.Buttons(18).Visible);
  EXPECT_EQ(bar.Button("nothing"), nullptr);
  EXPECT_THROW(bar.Buttons(19), BrowserError);

  bar.attached(false);
  EXPECT_TRUE(bar.Buttons(17).Visible && bar.Buttons(18).Visible);
  EXPECT_FALSE(bar.Buttons(17).Enabled);
  bar.attached(true);
  EXPECT_TRUE(bar.Buttons(17).Enabled);

  EXPECT_EQ(bar.Buttons(17).Image, "DisableRun");
  for (const auto& m : bar.ButtonMenus) EXPECT_FALSE(m.Enabled);
  bar.toggleRun();
  EXPECT_EQ(bar.Buttons(17).Image, "EnableRun");
  for (const auto& m : bar.ButtonMenus) EXPECT_TRUE(m.Enabled);
  bar.toggleRun();
  EXPECT_EQ(bar.Buttons(17).Image, "DisableRun");
  for (const auto& m : bar.ButtonMenus) EXPECT_FALSE(m.Enabled);

  std::int32_t position = 2000, kept = 0;
  bar.toggleFolderList(position, 30, kept);
  EXPECT_EQ(position, 30);
  EXPECT_EQ(bar.Button("HideFolderList")->ToolTipText, "Show Folder List");
  bar.toggleFolderList(position, 30, kept);
  EXPECT_EQ(position, 2000);
  EXPECT_EQ(bar.Button("HideFolderList")->ToolTipText, "Hide Folder List");
}

}  // namespace tab_view_test
}  // namespace keld::browser
