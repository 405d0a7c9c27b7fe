// The picture box: its scale modes and user scale, what its primitives put
// into the picture with fill and draw styles, and its mouse and key events
// in the scale.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/controls/picture_box.h"

namespace keld::app::controls {
namespace picture_box_test {

QRgb at(const PictureBox& box, int x, int y) { return box.image().pixel(x, y) & 0xFFFFFF; }

TEST(PictureBox, ScalesMapPointsOntoPixels) {
  PictureBox box;
  box.Move(0, 0, 100 * 15, 60 * 15);  // 100 by 60 pixels at 15 twips a pixel
  EXPECT_EQ(box.ScaleMode(), vbTwips);
  EXPECT_FLOAT_EQ(box.ScaleWidth(), 1500);
  box.ScaleMode(vbPixels);
  EXPECT_FLOAT_EQ(box.ScaleWidth(), 100);
  box.ScaleMode(vbInches);
  EXPECT_FLOAT_EQ(box.ScaleWidth(), 1500.0f / 1440);
  box.ScaleMode(vbMillimeters);
  EXPECT_FLOAT_EQ(box.ScaleHeight(), 900.0f / 1440 * 25.4f);
  // A user scale with y up: (0, 6) is the upper-left corner.
  box.ScaleWidth(10);
  box.ScaleHeight(-6);
  box.ScaleTop(6);
  EXPECT_EQ(box.ScaleMode(), vbUser);
  EXPECT_EQ(box.toPixels(0, 6), QPointF(0, 0));
  EXPECT_EQ(box.toPixels(10, 0), QPointF(100, 60));
  EXPECT_EQ(box.toPixels(5, 3), QPointF(50, 30));
  EXPECT_EQ(box.fromPixels(QPointF(20, 10)), QPointF(2, 5));
  box.Scale(0, 0, 100, 60);
  EXPECT_FLOAT_EQ(box.ScaleHeight(), 60);
}

TEST(PictureBox, PrimitivesDrawInTheirStyles) {
  PictureBox box;
  box.Move(0, 0, 100 * 15, 60 * 15);
  box.ScaleMode(vbPixels);
  box.Cls();
  EXPECT_EQ(at(box, 50, 30), 0xFFFFFFu);
  // A box filled in its line colour (red is 0x0000FF in 0xBBGGRR).
  box.Box(10, 10, 30, 30, 0x0000FF, true);
  EXPECT_EQ(at(box, 20, 20), 0xFF0000u);
  // An outlined box filled solid in the fill colour.
  box.FillStyle(0);
  box.FillColor(0x00FF00);
  box.Box(40, 10, 60, 30, 0x000000, false);
  EXPECT_EQ(at(box, 50, 20), 0x00FF00u);
  EXPECT_EQ(at(box, 40, 20), 0x000000u);
  // Transparent: the inside stays.
  box.FillStyle(1);
  box.Box(10, 10, 30, 30, 0x000000, false);
  EXPECT_EQ(at(box, 20, 20), 0xFF0000u);
  EXPECT_EQ(at(box, 10, 20), 0x000000u);
  // A hatch leaves some of the inside white and colours some.
  box.Cls();
  box.FillStyle(5);
  box.FillColor(0xFF0000);
  box.Box(0, 0, 40, 40, 0xFF0000, false);
  int blue = 0, white = 0;
  for (int y = 2; y < 38; ++y)
    for (int x = 2; x < 38; ++x) (at(box, x, y) == 0x0000FFu ? blue : white) += 1;
  EXPECT_GT(blue, 50);
  EXPECT_GT(white, 500);
  // A dotted line leaves gaps, a solid one none.
  box.Cls();
  box.DrawStyle(2);
  box.Line(0, 50, 99, 50, 0);
  int gaps = 0;
  for (int x = 0; x < 99; ++x) gaps += at(box, x, 50) == 0xFFFFFFu;
  EXPECT_GT(gaps, 10);
  box.DrawStyle(0);
  box.Line(0, 55, 99, 55, 0);
  for (int x = 0; x < 99; ++x) EXPECT_EQ(at(box, x, 55), 0u) << x;
  // A circle filled black.
  box.FillStyle(0);
  box.FillColor(0);
  box.Circle(80, 20, 5, 0);
  EXPECT_EQ(at(box, 80, 20), 0u);
  EXPECT_EQ(at(box, 80, 28), 0xFFFFFFu);
}

TEST(PictureBox, EventsCarryPointsOfTheScale) {
  PictureBox box;
  box.Move(0, 0, 100 * 15, 60 * 15);
  box.Scale(0, 6, 10, 0);
  box.setFocusPolicy(Qt::StrongFocus);
  box.show();
  QSignalSpy down(&box, &PictureBox::MouseDown);
  QSignalSpy up(&box, &PictureBox::MouseUp);
  QTest::mousePress(&box, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 10));
  QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
  ASSERT_EQ(down.count(), 1);
  EXPECT_EQ(down[0][0].toInt(), 1);
  EXPECT_EQ(down[0][1].toInt(), 1);
  EXPECT_FLOAT_EQ(down[0][2].toFloat(), 2.0f);
  EXPECT_FLOAT_EQ(down[0][3].toFloat(), 5.0f);
  ASSERT_EQ(up.count(), 1);
  EXPECT_FLOAT_EQ(up[0][2].toFloat(), 5.0f);
  EXPECT_FLOAT_EQ(up[0][3].toFloat(), 3.0f);
  int code = 0;
  QObject::connect(&box, &PictureBox::KeyDown, [&](int& k, int&) { code = k; });
  QTest::keyClick(&box, Qt::Key_End);
  EXPECT_EQ(code, 35);
  QTest::keyClick(&box, Qt::Key_Right);
  EXPECT_EQ(code, 39);
  box.MousePointer(vbCrosshair);
  EXPECT_EQ(box.cursor().shape(), Qt::CrossCursor);
  box.MousePointer(vbDefault);
  EXPECT_EQ(box.MousePointer(), vbDefault);
}

}  // namespace picture_box_test
}  // namespace keld::app::controls
