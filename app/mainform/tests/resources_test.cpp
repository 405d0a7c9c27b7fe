// The program's own resources: the toolbar pictures under their numbers, the
// window icon and the two string resources.
#include <gtest/gtest.h>

#include "app/mainform/program_resources.h"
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

}  // namespace
}  // namespace keld::app::mainform
