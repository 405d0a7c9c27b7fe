// Storing the number of elements across the bundle (item 2 of record 602)
// shows the inlet distribution form in the main window's area: the window
// fills the seam the input field rules call.
#include <QApplication>
#include <QMdiSubWindow>

#include "app/fieldrules/field_rules.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputforms/forms/inp_distribution.h"
#include "app/mainform/tests/main_form_support.h"
#include "app/shell/special_code.h"

namespace keld::app::mainform::testing {
namespace {

using DistributionSeam = MainWindowTest;

// The item table's entry of a record's item.
std::shared_ptr<datamodel::NewItemType> itemOf(std::int16_t record, std::int16_t number) {
  auto items = fn_objItems();
  for (std::int16_t i = 0; i < items->Count(); ++i)
    if (items->Item(i)->iInpRecNum == record && items->Item(i)->iItemNumber == number)
      return items->Item(i);
  return nullptr;
}

TEST_F(DistributionSeam, StoringTheElementsAcrossShowsTheDistributionForm) {
  MainForm& main = load();
  ASSERT_TRUE(fieldrules::fieldRuleWindows().showInpDistribution);
  const auto across = itemOf(602, 2), along = itemOf(602, 1);
  ASSERT_TRUE(across && along);
  datamodel::ItemDataType value;
  std::int16_t type = -1;
  sb_getInputValue(602, 1, 0, 0, value, type);
  fn_iSpecialEdit(*along, value);
  EXPECT_FALSE(tabforms::InpDistributionForm()->Loaded()) << "only the elements across open it";
  sb_getInputValue(602, 2, 0, 0, value, type);
  fn_iSpecialEdit(*across, value);
  QApplication::processEvents();
  tabforms::InpDistribution* form = tabforms::InpDistributionForm();
  ASSERT_TRUE(form->Loaded()) << ::testing::PrintToString(boxes_->texts())
                              << (specialEditServices().ApplyInputRules ? " rules set" : " no rules");
  EXPECT_TRUE(form->isVisibleTo(&main)) << "shown in the window, which this test does not show";
  ASSERT_NE(form->subWindow(), nullptr);
  EXPECT_EQ(form->subWindow()->mdiArea(), main.area());
  EXPECT_EQ(form->Caption(), "X-side Inlet Distribution");
  // Shown again: the same form, brought to the front.
  fieldrules::fieldRuleWindows().showInpDistribution();
  EXPECT_EQ(tabforms::InpDistributionForm(), form);
  form->Unload();
  form_.reset();
  EXPECT_FALSE(fieldrules::fieldRuleWindows().showInpDistribution) << "the window's seam goes with it";
}

}  // namespace
}  // namespace keld::app::mainform::testing
