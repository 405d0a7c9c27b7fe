#include "app/controls/desktop_prompt.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "app/controls/testing/widget_testing.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

namespace keld::app::controls {
namespace {

struct BoxCase {
  std::int16_t style;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton;
  QMessageBox::Icon icon;
  const char* image;
};

// The six styles of the message table, as the desktop prompt shows them.
const BoxCase kBoxes[] = {
    {0, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Information, "style0_information"},
    {1, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::NoIcon,
     "style1_okcancel"},
    {3, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
     QMessageBox::Question, "style3_yesnocancel"},
    {4, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Question,
     "style4_yesno"},
    {16, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Critical, "style16_error"},
    {48, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Warning, "style48_exclamation"},
};

// The box of each style, as the message table would show message 4: its
// buttons, default, icon and title, and its picture against the control image.
TEST(DesktopPrompt, ShowsTheSixStylesOfTheMessageTable) {
  resetProgramState();
  LoadMessageTexts();
  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(c.image);
    std::string title, text;
    int flags = -1;
    auto old = platform::setPrompt([&](const std::string& te, const std::string& ti, int f) {
      text = te, title = ti, flags = f;
      return 1;
    });
    ShowMessage(4, c.style);
    platform::setPrompt(old);
    auto box = makeMessageBox(text, title, flags);
    EXPECT_EQ(box->standardButtons(), c.buttons);
    EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
    EXPECT_EQ(box->icon(), c.icon);
    EXPECT_EQ(box->windowTitle().toStdString(), title);
    EXPECT_EQ(box->text().toStdString(),
              "The current input file has been changed.\nDo you want to save the changes?");
    box->show();
    QApplication::processEvents();
    EXPECT_TRUE(
        testing::matchesControlImage(box.get(), c.image, KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
  }
}

TEST(DesktopPrompt, AnswersWithTheButtonPressed) {
  struct AnswerCase {
    int flags;
    QMessageBox::StandardButton press;
    int answer;
  };
  const AnswerCase kAnswers[] = {
      {platform::kMbOk, QMessageBox::Ok, platform::kIdOk},
      {platform::kMbOkCancel, QMessageBox::Cancel, platform::kIdCancel},
      {platform::kMbYesNoCancel, QMessageBox::Yes, platform::kIdYes},
      {platform::kMbYesNoCancel, QMessageBox::No, platform::kIdNo},
      {platform::kMbYesNo, QMessageBox::No, platform::kIdNo},
  };
  for (const AnswerCase& c : kAnswers) {
    auto box = makeMessageBox("text", "title", c.flags);
    box->button(c.press)->click();
    EXPECT_EQ(box->standardButton(box->clickedButton()), c.press);
  }
}

TEST(DesktopPrompt, NeverWaitsWithoutADisplay) {
  // The offscreen platform: the prompt answers the default button at once.
  EXPECT_EQ(desktopPrompt("text", "title", platform::kMbYesNo), platform::kIdYes);
  EXPECT_EQ(desktopPrompt("text", "title", platform::kMbOkCancel), platform::kIdOk);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace keld::app::controls

namespace keld::app::controls {
namespace {

// The comparison itself: another icon fails it and leaves the actual and the
// difference pictures for the developer.
TEST(PictureComparison, TellsTwoBoxesApartAndWritesTheirPictures) {
  if (std::getenv("KELD_REGENERATE_IMAGES")) GTEST_SKIP() << "regenerating control images";
  auto box = makeMessageBox("The current input file has been changed.\rDo you want to save the "
                            "changes?",
                            "t", platform::kMbOk | platform::kMbIconInformation);
  box->show();
  QApplication::processEvents();
  std::string output = std::string(KELD_TEST_OUTPUT_DIR) + "/comparison";
  std::filesystem::remove_all(output);
  // The information box against the control image of the error box.
  std::filesystem::create_directories(output + "/images");
  std::filesystem::copy_file(std::string(KELD_TEST_DIR) + "/images/style16_error.png",
                             output + "/images/swapped.png");
  EXPECT_FALSE(testing::matchesControlImage(box.get(), "swapped", output, output));
  EXPECT_TRUE(std::filesystem::exists(output + "/swapped.actual.png"));
  EXPECT_TRUE(std::filesystem::exists(output + "/swapped.diff.png"));
  EXPECT_FALSE(testing::matchesControlImage(box.get(), "absent", output, output));
}

// A box stands over the window the user works in, as a file dialog does.
TEST(DesktopPrompt, TheActiveWindowIsTheBoxsParent) {
  QWidget window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::setActiveWindow(&window);
  auto box = makeMessageBox("Save the changes?", "KELD", platform::kMbYesNo);
  EXPECT_EQ(box->parentWidget(), &window);
  EXPECT_TRUE(box->isWindow());
}

}  // namespace
}  // namespace keld::app::controls

namespace keld::app::controls {
namespace {

// Under a window manager, as at the end of a run: the main window disabled
// and the busy pointer on while the results are read. The box that the read
// shows is painted, takes the click on its button, and shows the arrow, not
// the busy pointer; the busy pointer is back once it is answered.
TEST(FramedDesktopPrompt, ABoxOverADisabledBusyWindowIsPaintedAndAnswered) {
  if (!std::getenv("KELD_WINDOW_MANAGER")) GTEST_SKIP() << "needs a window manager";
  QWidget window;
  window.resize(400, 300);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::setActiveWindow(&window);
  window.setEnabled(false);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  bool exposed = false, enabled = false;
  Qt::CursorShape pointer = Qt::WaitCursor;
  QTimer::singleShot(0, [&] {
    QWidget* box = nullptr;
    if (!QTest::qWaitFor([&] { return (box = QApplication::activeModalWidget()) != nullptr; },
                         5000))
      return;
    exposed = QTest::qWaitForWindowExposed(box);
    enabled = box->isEnabled();
    pointer = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape()
                                                : Qt::BitmapCursor;
    if (auto* ok = box->findChild<QPushButton*>()) QTest::mouseClick(ok, Qt::LeftButton);
  });
  const int answer = desktopPrompt("Multiple Control Sections Found. Please Check .KDF File.",
                                   "KELD", platform::kMbOk);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor) << "busy again after it";
  QGuiApplication::restoreOverrideCursor();
  EXPECT_EQ(answer, platform::kIdOk);
  EXPECT_TRUE(exposed);
  EXPECT_TRUE(enabled) << "the box of a disabled window takes no click";
  EXPECT_EQ(pointer, Qt::ArrowCursor) << "the busy pointer stood over the box";
}

}  // namespace
}  // namespace keld::app::controls
