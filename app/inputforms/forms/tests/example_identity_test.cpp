// The example deck through the tabbed forms: each case read by the program's
// reader, every form of the Input menu opened, each tab made current and
// stored as after an edit, then OK; the case is what the deck gave, and the
// engine reads the deck written afterwards as it reads the one written
// before.
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "app/controls/testing/widget_testing.h"
#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/library_case.h"
#include "app/inputfile/tests/program_values.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/inputforms/forms/frm_tab.h"
#include "app/inputforms/tab_logic.h"
#include "app/shell/tabbed_forms.h"
#include "app/util/forms/child_windows.h"
#include "data/databanks/tests/deck_agreement.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app::tabforms {
namespace {

using controls::ComboBox;
using controls::TextBox;
using datamodel::trimBlanks;

using app::testing::deckLinesOf;
using app::testing::ProgramValues;

class ExampleThroughTheForms : public app::testing::DeckReaderTest {
 protected:
  void SetUp() override {
    DeckReaderTest::SetUp();
    forms::resetTabForms();
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1400, 1000);
    frame_->Show();
    installTabForms(*frame_);
    oldPrompt_ = platform::setPrompt([this](const std::string& text, const std::string& title,
                                            int flags) {
      boxes_.push_back(title + ": " + text);
      return platform::defaultButton(flags);
    });
  }
  void TearDown() override {
    platform::setPrompt(std::move(oldPrompt_));
    uninstallTabForms();
    forms::resetTabForms();
    controls::Forms::clear();
    frame_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DeckReaderTest::TearDown();
  }
  std::unique_ptr<controls::MdiForm> frame_;
  platform::Prompt oldPrompt_;
  std::vector<std::string> boxes_;
};

TEST_F(ExampleThroughTheForms, StoringEveryTabLeavesEveryValueAsTheDeckGaveIt) {
  std::vector<std::vector<std::string>> cases;
  for (const auto& c : app::testing::exampleCases())
    if (c.size() > 1) cases.push_back(c);
  ASSERT_EQ(cases.size(), 2u);
  auto catalogue = app::testing::libraryCase();
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE("example case " + std::to_string(k + 1));
    {
      std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
      out << app::testing::joined(cases[k]);
    }
    readCaseFile(deckPath());
    const auto before = app::testing::caseSnapshot();
    const std::string w0 = folder_.path() + "/w0.KDI";
    ASSERT_EQ(sb_WriteInputCards(w0, caseWriteContext()), DeckWriteResult::Written);
    const auto fromW0 = databank_tests::readWithEngine(deckLinesOf(app::testing::fileText(w0)));
    EXPECT_TRUE(fromW0->readCleanly()) << databank_tests::joined(fromW0->messages);
    boxes_.clear();
    int forms = 0, tabs = 0;
    for (std::int16_t n = 0; n <= fn_iFormsMax(); ++n) {
      if (!window_.MenuEnabled(kInputMenu, n)) continue;
      giCurrentTabForm = n;
      auto* f = dynamic_cast<frmTab*>(forms::gfrmTabs(n));
      ASSERT_NE(f, nullptr);
      f->Show();
      QApplication::processEvents();
      std::string shownBoxes;
      for (const std::string& b : boxes_) shownBoxes += b + "\n";
      ASSERT_TRUE(f->Loaded()) << "form " << n << "\n" << shownBoxes;
      ++forms;
      EXPECT_EQ(f->Com_Units->Caption(), n == 0 ? f->Com_Units->Caption() : "SI") << "form " << n;
      for (int t = 0; f->SSTab1 && t < f->SSTab1->Tabs(); ++t) {
        if (!f->SSTab1->TabEnabled(t)) continue;
        f->SSTab1->Tab(t);
        f->mbChanged = true;
        f->sb_StoreTheTabValues(static_cast<std::int16_t>(t));
        ++tabs;
      }
      if (f->SSTab1) f->OKButton_Click();
      QApplication::processEvents();
    }
    EXPECT_GT(forms, 3);
    EXPECT_GT(tabs, forms);
    EXPECT_EQ(app::testing::listingDifferences(before, app::testing::caseSnapshot(), 200), "");
    // The deck written now reads in the engine as the one written before:
    // both agree value by value with the case the forms left.
    const std::string w1 = folder_.path() + "/w1.KDI";
    ASSERT_EQ(sb_WriteInputCards(w1, caseWriteContext()), DeckWriteResult::Written);
    const auto fromW1 = databank_tests::readWithEngine(deckLinesOf(app::testing::fileText(w1)));
    EXPECT_TRUE(fromW1->readCleanly()) << databank_tests::joined(fromW1->messages);
    ProgramValues held;
    const auto a = databank_tests::compareWithEngine(*fromW0, held, *catalogue);
    const auto b = databank_tests::compareWithEngine(*fromW1, held, *catalogue);
    EXPECT_TRUE(a.findings.empty()) << databank_tests::joined(a.findings);
    EXPECT_TRUE(b.findings.empty()) << databank_tests::joined(b.findings);
    EXPECT_EQ(a.values, b.values);
    EXPECT_GT(a.values, 100);
    std::string shown;
    for (const std::string& b : boxes_) shown += b + "\n";
    EXPECT_TRUE(boxes_.empty()) << shown;
  }
}

// Typing into the forms of the example's first case: an integer, a real and
// a text box, a list (and a check box where one is offered), each on the first tab that offers one
// (items without a follow-up of their own), then OK. The data set holds what
// was typed, the deck written afterwards carries it to the engine, and the
// reopened form shows it.
TEST_F(ExampleThroughTheForms, TypedValuesReachTheDataSetTheDeckAndTheReopenedForm) {
  std::vector<std::string> first;
  for (const auto& c : app::testing::exampleCases())
    if (c.size() > 1) {
      first = c;
      break;
    }
  ASSERT_FALSE(first.empty());
  {
    std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
    out << app::testing::joined(first);
  }
  readCaseFile(deckPath());
  boxes_.clear();

  struct Typed {
    std::int16_t form = -1, tab = -1;
    Slot slot;
    std::string text;  // typed into a text box
    int position = 0;  // chosen in a list, or the check box's value
  };
  // Text boxes of data types 1, 2 and 4, a check box (kind Check), a list.
  std::map<std::string, Typed> wanted;
  auto midOf = [](const datamodel::NewItemType& d) {
    return (static_cast<double>(d.fMinExpVal) + d.fMaxExpVal) / 2;
  };
  for (std::int16_t n = 0; n <= fn_iFormsMax() && wanted.size() < 5; ++n) {
    if (!window_.MenuEnabled(kInputMenu, n)) continue;
    for (std::int16_t t = 0; t < 20; ++t) {
      const auto type = tabTypeOf(n, t);
      if (!type) break;
      if (!isControlTab(*type)) continue;
      const TabWalk walk = walkControlTab(n, t, giCalcMode, giBasicMode, programValueReader());
      for (const Slot& s : walk.entries) {
        if (s.kind == ControlKind::None || s.element < 0) continue;
        const auto d = fn_objItems()->Item(s.item);
        if (d->iItemSpecialEdit != 0) continue;
        Typed typed{n, t, s, "", 0};
        std::string key;
        if (s.kind == ControlKind::Check) {
          key = "check";
          typed.position = s.intVal == 0 ? 1 : 0;
        } else if (s.kind == ControlKind::Combo) {
          key = "list";
        } else if (s.dataType == 1 && d->fMinExpVal < d->fMaxExpVal) {
          const long v = std::lround(midOf(*d));
          if (v == s.intVal || v > 32767 || v < -32768) continue;
          key = "integer";
          typed.text = std::to_string(v);
        } else if (s.dataType == 2 && d->fMinExpVal < d->fMaxExpVal) {
          char text[32];
          std::snprintf(text, sizeof text, "%.4g", midOf(*d));
          if (std::strtof(text, nullptr) == s.floatVal) continue;
          key = "real";
          typed.text = text;
        } else if (s.dataType == 4 && d->iInpSize >= 5) {
          key = "text";
          typed.text = "TYPED";
        }
        if (!key.empty() && !wanted.count(key)) wanted[key] = typed;
      }
    }
  }
  std::string found;
  for (const auto& [key, w] : wanted) found += " " + key;
  // The example's check boxes all have follow-ups of their own (the fixture's
  // forms type into one); every other kind is there.
  for (const char* key : {"integer", "real", "text", "list"})
    ASSERT_TRUE(wanted.count(key)) << key << " missing; found" << found;

  auto openForm = [&](std::int16_t n) {
    giCurrentTabForm = n;
    auto* f = dynamic_cast<frmTab*>(forms::gfrmTabs(n));
    f->Show();
    QApplication::processEvents();
    return f;
  };
  for (auto& [key, w] : wanted) {
    SCOPED_TRACE(key + ": form " + std::to_string(w.form) + ", tab " + std::to_string(w.tab));
    frmTab* f = openForm(w.form);
    ASSERT_TRUE(f->Loaded());
    f->SSTab1->Tab(w.tab);
    QApplication::processEvents();
    UCInput* c = f->UCInput1(w.tab);
    if (w.slot.kind == ControlKind::Check) {
      QTest::mouseClick(c->UC_cbx_Check(w.slot.element), Qt::LeftButton);
      EXPECT_EQ(c->UC_cbx_Check(w.slot.element)->Value(), w.position);
    } else if (w.slot.kind == ControlKind::Combo) {
      ComboBox* list = c->UC_cmb_Enum(w.slot.element);
      ASSERT_GT(list->ListCount(), 1);
      const bool down = list->ListIndex() + 1 < list->ListCount();
      w.position = list->ListIndex() + (down ? 1 : -1);
      list->setFocus();
      QTest::keyClick(list, down ? Qt::Key_Down : Qt::Key_Up);
      EXPECT_EQ(list->ListIndex(), w.position);
    } else {
      TextBox* box = c->UC_txt_Edit(w.slot.element);
      box->setFocus();
      box->Text("");
      QTest::keyClicks(box, QString::fromStdString(w.text));
      EXPECT_EQ(box->Text(), w.text);
    }
    EXPECT_TRUE(f->mbChanged);
    f->OKButton_Click();
    QApplication::processEvents();
  }
  std::string shown;
  for (const std::string& b : boxes_) shown += b + "\n";
  EXPECT_TRUE(boxes_.empty()) << shown;

  // The data set holds the typed values.
  auto held = [](const Slot& s) {
    const auto d = fn_objItems()->Item(s.item);
    datamodel::ItemDataType v;
    std::int16_t type = -1;
    sb_getInputValue(d->iInpRecNum, d->iItemNumber, 0, 0, v, type);
    return v;
  };
  EXPECT_EQ(held(wanted["integer"].slot).iIntVal(), std::stoi(wanted["integer"].text));
  EXPECT_FLOAT_EQ(held(wanted["real"].slot).fFloatVal(), std::stof(wanted["real"].text));
  EXPECT_EQ(trimBlanks(held(wanted["text"].slot).sStrVal()), "TYPED");
  if (wanted.count("check")) {
    EXPECT_EQ(held(wanted["check"].slot).iIntVal(), wanted["check"].position);
  }
  EXPECT_NE(held(wanted["list"].slot).sStrVal(), wanted["list"].slot.text);

  // The deck written now carries them to the engine, value by value.
  auto catalogue = app::testing::libraryCase();
  const std::string w1 = folder_.path() + "/typed.KDI";
  ASSERT_EQ(sb_WriteInputCards(w1, caseWriteContext()), DeckWriteResult::Written);
  const auto fromW1 = databank_tests::readWithEngine(deckLinesOf(app::testing::fileText(w1)));
  EXPECT_TRUE(fromW1->readCleanly()) << databank_tests::joined(fromW1->messages);
  ProgramValues values;
  const auto agreement = databank_tests::compareWithEngine(*fromW1, values, *catalogue);
  EXPECT_TRUE(agreement.findings.empty()) << databank_tests::joined(agreement.findings);

  // Reopened, each form shows what was stored.
  forms::sb_ManageTabForms("close");
  for (auto& [key, w] : wanted) {
    SCOPED_TRACE(key);
    frmTab* f = openForm(w.form);
    ASSERT_TRUE(f->Loaded());
    UCInput* c = f->UCInput1(w.tab);
    if (w.slot.kind == ControlKind::Check)
      EXPECT_EQ(c->UC_cbx_Check(w.slot.element)->Value(), w.position);
    else if (w.slot.kind == ControlKind::Combo)
      EXPECT_EQ(c->UC_cmb_Enum(w.slot.element)->ListIndex(), w.position);
    else if (key == "real")
      EXPECT_FLOAT_EQ(std::stof(c->UC_txt_Edit(w.slot.element)->Text()), std::stof(w.text));
    else
      EXPECT_EQ(trimBlanks(c->UC_txt_Edit(w.slot.element)->Text()), w.text);
    f->CancelButton_Click();
    QApplication::processEvents();
  }
}

// The Case and Geometry forms of the example's first case at their minimum
// size, with the tabs at the bottom (the program's default) and at the top.
// Every list of every Input form of both example cases, focused: Up chooses
// the entry before (Down the one after, for a list at its first entry), the
// other arrow goes back; a list the user changed back and forth is then left
// with Cancel.
TEST_F(ExampleThroughTheForms, UpAndDownMoveEveryListOfTheExampleByOneEntry) {
  int lists = 0, ups = 0;
  for (const auto& lines : app::testing::exampleCases()) {
    if (lines.size() <= 1) continue;
    {
      std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
      out << app::testing::joined(lines);
    }
    readCaseFile(deckPath());
    for (std::int16_t n = 0; n <= fn_iFormsMax(); ++n) {
      if (!window_.MenuEnabled(kInputMenu, n)) continue;
      giCurrentTabForm = n;
      auto* f = dynamic_cast<frmTab*>(forms::gfrmTabs(n));
      ASSERT_NE(f, nullptr);
      f->Show();
      QApplication::processEvents();
      ASSERT_TRUE(f->Loaded() && f->SSTab1) << "form " << n;
      for (int t = 0; t < f->SSTab1->Tabs(); ++t) {
        if (!f->SSTab1->TabEnabled(t)) continue;
        f->SSTab1->Tab(t);
        QApplication::processEvents();
        UCInput* c = f->UCInput1(static_cast<std::int16_t>(t));
        for (std::int16_t e = 1; e < c->UC_cmb_Enum_Count(); ++e) {
          ComboBox* list = c->UC_cmb_Enum(e);
          if (!list->isVisible() || !list->isEnabled() || list->ListCount() < 2) continue;
          SCOPED_TRACE("form " + std::to_string(n) + ", tab " + std::to_string(t) + ", item " +
                       list->Tag);
          const int before = list->ListIndex();
          const bool up = before >= 1;
          list->setFocus();
          QApplication::processEvents();
          QTest::keyClick(list, up ? Qt::Key_Up : Qt::Key_Down);
          EXPECT_EQ(list->ListIndex(), before + (up ? -1 : 1)) << (up ? "Up" : "Down");
          QTest::keyClick(list, up ? Qt::Key_Down : Qt::Key_Up);
          EXPECT_EQ(list->ListIndex(), before);
          ++lists;
          if (up) ++ups;
        }
      }
      f->CancelButton_Click();
      QApplication::processEvents();
    }
  }
  EXPECT_GT(lists, 40);
  EXPECT_GT(ups, 20) << "lists past their first entry";
}

TEST_F(ExampleThroughTheForms, TheCaseAndGeometryFormsLookAsDesigned) {
  std::vector<std::string> first;
  for (const auto& c : app::testing::exampleCases())
    if (c.size() > 1) {
      first = c;
      break;
    }
  {
    std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
    out << app::testing::joined(first);
  }
  readCaseFile(deckPath());
  std::int16_t geometry = -1;
  for (std::int16_t n = 1; n <= fn_iFormsMax() && geometry < 0; ++n)
    if (window_.MenuEnabled(kInputMenu, n) &&
        fn_objTabInfo()->Item(datamodel::IndexKey(long{n}))->sTabFormCaption.find("Geometry") !=
            std::string::npos)
      geometry = n;
  ASSERT_GE(geometry, 1);
  const struct {
    std::int16_t orientation;
    const char* name;
  } strips[] = {{1, "bottom"}, {0, "top"}};
  for (const auto& strip : strips) {
    giTabOrientation = strip.orientation;
    for (std::int16_t n : {std::int16_t{0}, geometry}) {
      const std::string name =
          std::string(n == 0 ? "example_case_" : "example_geometry_") + strip.name;
      SCOPED_TRACE(name);
      giCurrentTabForm = n;
      auto* f = dynamic_cast<frmTab*>(forms::gfrmTabs(n));
      f->Show();
      QApplication::processEvents();
      ASSERT_TRUE(f->Loaded());
      // At least the minimum size, and wider or higher where the first tab's
      // controls need it: every one of them in its container's view.
      EXPECT_GE(f->Width(), f->mlMinWidth);
      EXPECT_GE(f->Height(), f->mlMinHeight);
      const UCInput* c = f->UCInput1(static_cast<std::int16_t>(f->SSTab1->Tab()));
      for (QWidget* w : c->page()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden()) continue;
        EXPECT_TRUE(QRect(QPoint(0, 0), c->viewport()->size())
                        .contains(QRect(w->mapTo(c->viewport(), QPoint(0, 0)), w->size())))
            << w->objectName().toStdString() << " is scrolled out of view";
      }
      EXPECT_TRUE(app::testing::matchesControlImage(f, name, KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
    }
    forms::sb_ManageTabForms("close");
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace keld::app::tabforms
