// The font mapping of the forms' font names and the label's wrap of its
// caption within its width.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

#include "app/controls/control_array.h"
#include "app/controls/controls.h"
#include "app/controls/fonts.h"
#include "app/controls/testing/widget_testing.h"

namespace keld::app::controls {
namespace {

bool installed(const char* family) { return QFontDatabase::families().contains(family); }

TEST(FontMapping, TheFormsFontNamesTakeTheMetricCompatibleFamilies) {
  if (!installed("Liberation Sans") || !installed("Liberation Mono"))
    GTEST_SKIP() << "fonts-liberation2 is not installed";
  struct Case {
    const char* name;
    const char* family;
    bool fixed;
  };
  for (const Case& c : {Case{"MS Sans Serif", "Liberation Sans", false},
                        Case{"Arial", "Liberation Sans", false},
                        Case{"arial ", "Liberation Sans", false},
                        Case{"Courier New", "Liberation Mono", true},
                        Case{"DejaVu Sans Mono", "DejaVu Sans Mono", true}}) {
    const QFont f = mappedFont(c.name, 8.25);
    EXPECT_EQ(installedFamily(c.name).toStdString(), c.family) << c.name;
    EXPECT_EQ(QFontInfo(f).family().toStdString(), c.family) << c.name << ": the family drawn";
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 8.25) << c.name << ": the size kept as given";
    EXPECT_EQ(QFontInfo(f).fixedPitch(), c.fixed) << c.name;
  }
  EXPECT_TRUE(mappedFont("Arial", 10, true).bold());
  EXPECT_EQ(fixedPitchFont(9).family().toStdString(), "Liberation Mono");
  EXPECT_EQ(formFont().family().toStdString(), "Liberation Sans");
  EXPECT_DOUBLE_EQ(formFont().pointSizeF(), 8.25);
  // The program's windows take the forms' font.
  EXPECT_EQ(QWidget().font().family().toStdString(), "Liberation Sans");
}

// A name that is installed nowhere takes an installed family of its kind:
// a fixed-pitch one for a fixed name, whose columns line up.
TEST(FontMapping, AFontNotInstalledTakesAnInstalledOneOfItsKind) {
  EXPECT_EQ(fontKindOf("Courier New"), FontKind::Fixed);
  EXPECT_EQ(fontKindOf("Roman 10cpi"), FontKind::Fixed);
  EXPECT_EQ(fontKindOf("Times New Roman"), FontKind::Serif);
  EXPECT_EQ(fontKindOf("MS Sans Serif"), FontKind::Sans);
  const QString fixed = installedFamily("No Such Mono Face");
  ASSERT_FALSE(fixed.isEmpty());
  EXPECT_TRUE(QFontDatabase::families().contains(fixed)) << fixed.toStdString();
  EXPECT_TRUE(QFontInfo(QFont(fixed)).fixedPitch()) << fixed.toStdString();
  const QString sans = installedFamily("No Such Face");
  EXPECT_TRUE(QFontDatabase::families().contains(sans)) << sans.toStdString();
  EXPECT_FALSE(QFontInfo(QFont(sans)).fixedPitch()) << sans.toStdString();
}

// The item labels of the tabbed forms: 1470 x 405 twips, two lines of the
// forms' font.
TEST(Label, ALabelTwoLinesHighWrapsItsCaptionAtBlanks) {
  QWidget form;
  form.resize(400, 200);
  Label label(&form);
  label.Move(0, 0, 1470, 405);
  label.Caption("Bundle relative cost factor");
  EXPECT_TRUE(label.wordWrap());
  const int line = QFontMetrics(label.font()).lineSpacing();
  EXPECT_GT(label.heightForWidth(label.width()), line) << "two lines";
  EXPECT_LE(label.heightForWidth(label.width()), label.height()) << "two lines";
  EXPECT_TRUE(testing::captionsFit(&form));

  // One line high: one line, not wrapped.
  Label unit(&form);
  unit.Move(0, 1000, 990, 255);
  unit.Caption("kg/h");
  EXPECT_FALSE(unit.wordWrap());
  // Made higher later, it wraps; lower again, it does not.
  unit.Height(405);
  EXPECT_TRUE(unit.wordWrap());
  unit.Height(255);
  EXPECT_FALSE(unit.wordWrap());

  // A wrap the form sets itself stays at any height.
  Label notice(&form);
  notice.setWordWrap(true);
  notice.Move(0, 1500, 990, 255);
  EXPECT_TRUE(notice.wordWrap());

  // A caption its two lines do not hold is drawn a step smaller, never below
  // 8 points; where that is not enough a third line takes it whole; a
  // shorter one takes the form's size again.
  label.Caption("Tables: Velocities and Reynolds numbers");
  EXPECT_LT(label.font().pointSizeF(), 8.25);
  EXPECT_GE(label.font().pointSizeF(), 8.0);
  label.GrowToCaption(label.Height() * 3 / 2);
  EXPECT_TRUE(testing::captionsFit(&form));
  label.Caption("Number of passes");
  EXPECT_DOUBLE_EQ(label.font().pointSizeF(), 8.25);

  // A word longer than the label at the smallest size is cut, and the check
  // says so.
  label.Caption("Heattransfercoefficientmultiplierandmore");
  EXPECT_FALSE(testing::captionsFit(&form));
}

TEST(Label, AnAutoSizedLabelGrowsWithItsCaptionOnOneLine) {
  QWidget form;
  form.resize(600, 200);
  Label label(&form);
  label.Move(0, 0, 600, 405);
  label.AutoSize(true);
  label.Caption("Bundle relative cost factor of the exchanger");
  EXPECT_FALSE(label.wordWrap());
  EXPECT_EQ(label.size(), label.sizeHint());
  const int before = label.width();
  label.Caption("Bundle relative cost factor of the exchanger, and more");
  EXPECT_GT(label.width(), before);
}

TEST(Label, AnElementOfALabelArrayWrapsAsItsTemplate) {
  QWidget form;
  form.resize(400, 200);
  auto* first = new Label(&form);
  first->setObjectName("Lab_Label");
  first->Move(0, 480, 1470, 405);
  ControlArray<Label> labels(first);
  Label* second = labels.Load(1);
  second->Caption("Number of passes per bundle");
  second->setVisible(true);
  EXPECT_TRUE(second->wordWrap());
  EXPECT_TRUE(testing::captionsFit(&form));
}

}  // namespace
}  // namespace keld::app::controls
