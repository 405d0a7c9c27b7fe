// Every item label of the program's databank, as the tabbed forms show it
// (the label template of the input container, "* " before a required
// item's, grown to a third line where two do not hold it), is read whole in
// the forms' font.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QWidget>
#include <fstream>
#include <string>

#include "app/controls/controls.h"
#include "app/controls/testing/widget_testing.h"
#include "app/inputforms/forms/frm_tab.h"
#include "app/inputforms/forms/uc_input.h"
#include "keld_test_paths.h"

namespace keld::app::tabforms {
namespace {

TEST(ItemLabels, EveryLabelOfTheDatabankShowsWholeInTheTabbedForms) {
  std::ifstream bank(KELD_SOURCE_DIR "/data/databanks/keld.bank");
  ASSERT_TRUE(bank) << "no databank";
  const QRegularExpression labelled(R"re(^item .* label="([^"]*)")re");
  UCInput container;
  controls::Label* model = container.UC_lab_Label(0);
  QWidget page;
  page.resize(1000, 400);
  int labels = 0;
  std::string cut;
  for (std::string line; std::getline(bank, line);) {
    const auto match = labelled.match(QString::fromStdString(line));
    if (!match.hasMatch()) continue;
    const QString text = match.captured(1).trimmed();
    if (text.isEmpty()) continue;
    ++labels;
    for (const QString& caption : {text, "* " + text}) {
      controls::Label label(&page);
      label.setFont(model->font());
      label.Move(0, 1500, model->Width(), model->Height());
      label.Caption(caption.toStdString());
      label.GrowToCaption(labelGrowLimit(label));
      const ::testing::AssertionResult fits = testing::captionsFit(&page);
      if (!fits) cut += "\n  " + caption.toStdString() + fits.message();
    }
  }
  EXPECT_EQ(labels, 524) << "the databank's item labels";
  EXPECT_TRUE(cut.empty()) << "cut item labels:" << cut;
}

}  // namespace
}  // namespace keld::app::tabforms
