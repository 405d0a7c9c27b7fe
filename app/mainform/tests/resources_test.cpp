// The program's own resources: the toolbar pictures under their numbers, the
// window icon and the two string resources.
#include <gtest/gtest.h>

#include "app/mainform/program_resources.h"
#include "app/mainform/tests/main_form_support.h"
#include "app/results/results_reader.h"
#include "app/util/string_resources.h"
#include "app/shell/start_procedure.h"

namespace keld::app::mainform {
namespace {

TEST(ProgramResources, PicturesUnderTheirNumbers) {
  std::vector<std::string> ids = {"51", "52", "53", "TB_PRINT", "54", "55", "56", "57", "59", "60"};
  for (int k = 61; k <= 70; ++k)
    ids.push_back(std::to_string(k));
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    const QPixmap picture = LoadResPicture(id);
    EXPECT_EQ(picture.width(), 24);
    EXPECT_EQ(picture.height(), 22);
  }
  // Ten input pictures: one for every tabbed form the databank may hold.
  EXPECT_THROW(LoadResPicture("71"), std::out_of_range);
  EXPECT_THROW(LoadResPicture("58"), std::out_of_range);
  const QPixmap icon = LoadResPicture("19");
  EXPECT_EQ(icon.width(), 32);
  EXPECT_EQ(icon.height(), 32);
}

TEST(ProgramResources, StringResources) {
  EXPECT_EQ(LoadResString(2), kStringResource2);
  EXPECT_EQ(LoadResString(3), kStringResource3);
  EXPECT_THROW(LoadResString(4), std::out_of_range);
}

// The main window gives the code beneath the windows the program's numbered
// texts and the readers of the results file's property sections, and takes
// them back when it goes.
class ProgramServices : public testing::MainWindowTest {};

TEST_F(ProgramServices, TheMainWindowInstallsTheStringsAndThePropertyReaders) {
  load();
  EXPECT_EQ(fn_sResString(1045), " for Stream ");
  EXPECT_EQ(fn_sResString(1049), "Ratio to maximum value for given property");
  EXPECT_THROW(fn_sResString(1007), std::out_of_range);
  const PropertySectionReaders& readers = propertySectionReaders();
  EXPECT_TRUE(readers.sb_ReadCONPSection && readers.sb_ReadPROPSection && readers.sb_ReadSTHXSection &&
              readers.sb_ReadFRACSection && readers.sb_ReadCNAMSection && readers.clear);
  form_.reset();
  EXPECT_THROW(fn_sResString(1045), std::logic_error);
  EXPECT_FALSE(propertySectionReaders().sb_ReadPROPSection);
}

}  // namespace
}  // namespace keld::app::mainform
