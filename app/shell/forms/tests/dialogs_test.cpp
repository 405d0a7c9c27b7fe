// The splash dialog, the About box and the acknowledgements window: what the
// load shows, the credits spot, the support button and the address label,
// and their pictures.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "app/controls/desktop_open.h"
#include "app/controls/testing/widget_testing.h"
#include "app/shell/forms/about_form.h"
#include "app/shell/forms/splash_screen_dlg.h"
#include "app/shell/shell_state.h"
#include "app/shell/start_procedure.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "datamodel/model/tests/test_support.h"
#include "keld_test_paths.h"
#include "platform/automation.h"
#include "platform/dispatch.h"
#include "platform/registry.h"

namespace keld::app::shellforms {
namespace {

using datamodel::testing::ScriptedPrompt;

// Gives each test fresh program and shell state with the program name KELD, which the expected
// captions below contain. The state is global, so it is reset both before and after a test.
class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    resetShellState();
    // Set after the two resets, so that neither of them can overwrite the name.
    gsProgramName = "KELD";
    LoadMessageTexts();
  }
  void TearDown() override {
    // A test may have put its own release information in this global; dropping it keeps that
    // version out of the next test's About caption.
    gobjReleaseInfo.reset();
    resetShellState();
    resetProgramState();
  }
};

TEST_F(Dialogs, SplashMarksFollowTheComment) {
  struct Case {
    const char* comment;
    bool beta;
    const char* betaText;
    bool preRelease;
  };
  // The word is found in either case and inside other text, and what directly follows it becomes
  // the number: "xBETA12a rc" gives "(Beta 12a)". In "beta 3" a blank follows, so the mark stays
  // "(Beta)". The caption is also set when the mark is hidden, and the two marks are independent
  // of each other.
  const Case cases[] = {{"", false, "(Beta)", false},
                        {"beta 3", true, "(Beta)", false},
                        {"xBETA12a rc", true, "(Beta 12a)", false},
                        {"pre-release beta4", true, "(Beta 4)", true},
                        {"Pre-Release", false, "(Beta)", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    SplashScreenDlg splash;
    splash.comment = c.comment;
    splash.Load();
    EXPECT_EQ(splash.lblBeta->Visible(), c.beta);
    EXPECT_EQ(splash.lblBeta->Caption(), c.betaText);
    EXPECT_EQ(splash.lblPreRelease->Visible(), c.preRelease);
    // The load moves the pre-release mark up to the beta mark's row only when it is shown, so the
    // positions are compared only then.
    if (c.preRelease) {
      EXPECT_EQ(splash.lblPreRelease->y(), splash.lblBeta->y());
    }
  }
}

TEST_F(Dialogs, SplashTitleVersionAndPlace) {
  SplashScreenDlg splash;
  // The values must be set before Load, which builds the captions from them. A minor version of 1
  // is shown with two digits, as 13.01.
  splash.major = 13, splash.minor = 1, splash.revision = 2035;
  splash.Load();
  EXPECT_EQ(splash.lblProgram->Caption(), "KELD 13.01");
  EXPECT_EQ(splash.lblVersionNumber->Caption(), "13.01");
  EXPECT_EQ(splash.lblBuildNumber->Caption(), "2035");
  EXPECT_EQ(splash.size(), QSize(544, 214));
  // The window takes the picture's size, 544 by 214, so on the 1024 by 768 screen it lands at
  // (240, 277).
  EXPECT_EQ(splash.x(), (1024 - 544) / 2);
  EXPECT_EQ(splash.y(), (768 - 214) / 2);
  EXPECT_EQ(splash.lblProgram->font().pointSize(), 28) << "a short title keeps 28 points";
  // isHidden tells that a label was hidden itself. isVisible would be false for every child here,
  // because the window is loaded but not shown.
  for (const QWidget* hidden : {static_cast<QWidget*>(splash.lblDescription),
                                static_cast<QWidget*>(splash.lblVersion),
                                static_cast<QWidget*>(splash.lblBuildNumber)})
    EXPECT_TRUE(hidden->isHidden());
  // Kept as the reference position: the next dialog has no description, and its title must sit
  // lower by exactly the height of the description label.
  const int withDescription = splash.lblProgram->y();

  SplashScreenDlg bare;
  bare.description = "";
  // Long enough to wrap in the label's 7200 twips, so its measured height passes
  // kProgramLabelHeight and the smaller font is chosen.
  bare.title = "A TITLE FAR TOO LONG FOR ONE LINE OF THE SPLASH PICTURE AT TWENTY-EIGHT POINTS";
  bare.Load();
  EXPECT_EQ(bare.lblProgram->y(), withDescription + bare.lblDescription->height());
  EXPECT_EQ(bare.lblProgram->font().pointSize(), 24);
}

TEST_F(Dialogs, SplashPicture) {
  SplashScreenDlg splash;
  splash.major = 13, splash.minor = 1, splash.revision = 2035;
  // This comment turns on both marks, so the picture covers them side by side in one row.
  splash.comment = "pre-release beta4";
  splash.Load();
  EXPECT_TRUE(testing::matchesControlImage(&splash, "splash", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR,
                                           {{"lblProgram", splash.lblProgram->geometry()},
                                            {"lblBeta", splash.lblBeta->geometry()},
                                            {"lblPreRelease", splash.lblPreRelease->geometry()}}));
}

TEST_F(Dialogs, AboutCaptionFollowsTheReleaseInformation) {
  // Blanks around the version are trimmed and "13.0" loses its zero part, while "13.4.2" and
  // "abc.1" stay as they are. The 40 digits must come through unchanged, which a conversion to a
  // built-in number type would not manage. An empty version leaves the caption with its trailing
  // blank.
  const std::pair<const char*, const char*> cases[] = {
      {"", "About Velra KELD "},           {"13", "About Velra KELD 13"},
      {"13.0", "About Velra KELD 13"},     {" 13.1 ", "About Velra KELD 13.1"},
      {"13.4.2", "About Velra KELD 13.4.2"}, {"abc.1", "About Velra KELD abc.1"},
      {"99999", "About Velra KELD 99999"},
      {"1234567890123456789012345678901234567890",
       "About Velra KELD 1234567890123456789012345678901234567890"}};
  for (const auto& [version, caption] : cases) {
    SCOPED_TRACE(version);
    gobjReleaseInfo = std::make_shared<ReleaseInfo>();
    gobjReleaseInfo->VersionText = version;
    AboutForm about;
    about.major = 13, about.minor = 1, about.revision = 2035;
    about.Load();
    EXPECT_EQ(about.Caption(), caption);
    // This text comes from the numbers set on the dialog, not from the release information, so it
    // is the same in each case. The minor version is not padded here, unlike on the splash.
    EXPECT_EQ(about.lblVersion->Caption(), "Version 2004 (13.1.0.2035)");
    EXPECT_EQ(about.ProgName->Caption(), "  KELD");
    EXPECT_EQ(about.lblDescription->Caption(), kStringResource3);
    // The two pictures must end at the same right edge, whatever their widths.
    EXPECT_EQ(about.PROGImage->x() + about.PROGImage->width(),
              about.NORVImage->x() + about.NORVImage->width());
  }
}

TEST_F(Dialogs, AboutFrameworkVersionFromTheRegistry) {
  const auto key =
      platform::userRegistry().key(platform::RegistryRoot::LocalMachine, kFrameworkKey);
  // The stored texts stand for different registry value types. A string is shown as it is, a dword
  // as a decimal number without leading zeros, and binary data gives no version at all.
  const std::pair<std::string, std::string> cases[] = {
      {"5.3", "Using BRAKE Version 5.3"},
      {"dword:00000007", "Using BRAKE Version 7"},
      {"hex:00,01", "Using BRAKE Version "}};
  {
    // This block has to run before the key is created, as it covers the absent key: the label then
    // ends after the word Version and its blank.
    AboutForm about;
    about.Load();
    EXPECT_EQ(about.lblBRAKE->Caption(), "Using BRAKE Version ") << "no key";
  }
  ASSERT_EQ(key.create(), platform::RegStatus::Ok);
  for (const auto& [stored, shown] : cases) {
    ASSERT_EQ(key.setValue("Version", stored), platform::RegStatus::Ok);
    AboutForm about;
    about.Load();
    EXPECT_EQ(about.lblBRAKE->Caption(), shown);
  }
}

TEST_F(Dialogs, CreditsSpotOnTheLogo) {
  AboutForm about;
  about.Load();
  about.Show();
  const std::string caption = about.Caption();
  // Twips of the logo: on (1245, 75), off (1295, 75).
  const auto at = [](int x, int y) { return QPoint(x / 15, y / 15); };
  QTest::mouseMove(about.NORVImage, at(1245, 75));
  EXPECT_EQ(about.Caption(), caption + " - ?");
  QTest::mouseMove(about.NORVImage, at(1305, 75));
  // Leaving the spot must bring back the caption saved at the start, without the added mark.
  EXPECT_EQ(about.Caption(), caption);
  QTest::mouseMove(about.NORVImage, at(1260, 90));
  EXPECT_EQ(about.Caption(), caption + " - ?");
  ScriptedPrompt prompt({platform::kIdOk});
  QTest::mouseClick(about.NORVImage, Qt::RightButton, {}, at(1305, 75));
  // Checked before the second click because the prompt collects its boxes; the single box found
  // later then belongs to the left click on the spot.
  EXPECT_TRUE(prompt.boxes.empty());
  QTest::mouseClick(about.NORVImage, Qt::LeftButton, {}, at(1245, 75));
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].title, "You found us");
  EXPECT_EQ(prompt.boxes[0].text, creditsMessage());
  EXPECT_TRUE(prompt.boxes[0].flags & platform::kMbIconExclamation);
}

// A technical-support component that records the handle it is given.
class Support final : public platform::Object, public platform::DispatchImpl<Support> {
 public:
  // Static because the class factory creates the object, so the test has no pointer to the
  // instance and reads the handle here.
  static inline std::int32_t handle = 0;
  static const platform::DispatchTable<Support>& dispatchTable() {
    // The lambda runs once, on the first call, and all instances share the finished table.
    static const platform::DispatchTable<Support> table = [] {
      platform::DispatchTable<Support> t;
      t.method("ShowSupport", [](Support&, std::span<platform::Variant> args,
                                 platform::Variant&) -> platform::HResult {
        // An argument that does not convert to an integer is recorded as 0, which the test would
        // see as a wrong handle.
        handle = args[0].toInt32().value_or(0);
        return platform::S_OK;
      }, 1);
      return t;
    }();
    return table;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }
};

// Runs the support button first without and then with a registered component, and afterwards the
// address label with a replaced desktop opener.
TEST_F(Dialogs, SupportButtonAndAddressLabel) {
  AboutForm about;
  about.Load();
  about.Show();
  {
    ScriptedPrompt prompt({platform::kIdOk});
    about.cmdSupport->click();
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, kNoTechSupportText);
    EXPECT_TRUE(about.isVisible()) << "the About box stays open";
  }
  constexpr platform::Guid kClsid = platform::makeGuid("{0E6B1C31-7A55-4B0D-9E1F-6C2B4D8A9F11}");
  const auto key = platform::userRegistry().key(platform::RegistryRoot::ClassesRoot,
                                                std::string(kTechSupportComponent) + "\\CLSID");
  // Both registrations are needed: the registry leads from the component's name to the class id,
  // and the class object leads from that id to the factory.
  ASSERT_EQ(key.create(), platform::RegStatus::Ok);
  ASSERT_EQ(key.setDefault(kClsid.toString()), platform::RegStatus::Ok);
  auto factory = platform::makeRef<platform::StandardClassFactory, platform::ClassFactory>(
      &platform::createInstanceOf<Support>, static_cast<platform::ModuleLockCount*>(nullptr));
  ASSERT_EQ(platform::registerClassObject(kClsid, factory), platform::S_OK);
  {
    // No answer is scripted, as no message is expected once the component can be created.
    ScriptedPrompt prompt;
    about.cmdSupport->click();
    EXPECT_TRUE(prompt.boxes.empty());
    // The component must receive the About box's own window handle, narrowed to 32 bits as the
    // dialog passes it.
    EXPECT_EQ(Support::handle, static_cast<std::int32_t>(about.winId()));
  }
  // The class object is registered outside this test's own objects, so it is withdrawn here rather
  // than left for later tests.
  platform::revokeClassObject(kClsid);

  gsHelpFile = "/opt/keld/KELD.HLP";
  std::vector<std::string> opened;
  // The opener is shared by the whole program. This one records the address instead of starting
  // anything, and the old one is kept to be put back at the end.
  const auto old = controls::setDesktopOpener([&](const std::string& address) {
    opened.push_back(address);
    return true;
  });
  about.Load();
  about.Label3_Click();
  EXPECT_EQ(opened, std::vector<std::string>{"file:///opt/keld/KELD.HLP"});
  // The result follows the opener's answer: true gives 33, false gives 31.
  EXPECT_EQ(AboutForm::StartDoc("x"), 33);
  controls::setDesktopOpener([](const std::string&) { return false; });
  EXPECT_EQ(AboutForm::StartDoc("x"), 31);
  controls::setDesktopOpener(old);
}

TEST_F(Dialogs, AcknowledgementsShowTheLicenceNotice) {
  frmAcknowledgements window;
  window.major = 13, window.minor = 1, window.revision = 2035;
  window.Load();
  EXPECT_EQ(window.Caption(), "KELD - Acknowledgements");
  EXPECT_EQ(window.lblTitle->Caption(), "KELD");
  EXPECT_EQ(window.lblVersion->Caption(), "Version 13.01  Build 2035");
  QFile file(KELD_LICENCE_FILE);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The window must show the whole licence file, read as UTF-8, and not an extract or a changed
  // copy.
  EXPECT_EQ(window.txtAcknowledgement->toPlainText(), QString::fromUtf8(file.readAll()));
  EXPECT_TRUE(window.txtAcknowledgement->isReadOnly());
  window.Show();
  window.cmdOK->click();
  // The OK button unloads the window, which is more than hiding it.
  EXPECT_FALSE(window.Loaded());
}

TEST_F(Dialogs, AboutAndAcknowledgementsPictures) {
  // Release information, help file, version and comment are all fixed before the load, so the
  // image does not change with the program's own version.
  gobjReleaseInfo = std::make_shared<ReleaseInfo>();
  gobjReleaseInfo->VersionText = "13.1";
  gsHelpFile = "/opt/keld/KELD.HLP";
  AboutForm about;
  about.major = 13, about.minor = 1, about.revision = 2035;
  about.comment = "";
  about.Load();
  EXPECT_TRUE(testing::matchesControlImage(&about, "about", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR,
                                           {{"NORVImage", about.NORVImage->geometry()},
                                            {"PROGImage", about.PROGImage->geometry()},
                                            {"lblVersion", about.lblVersion->geometry()}}));
  frmAcknowledgements window;
  window.major = 13, window.minor = 1, window.revision = 2035;
  window.Load();
  EXPECT_TRUE(testing::matchesControlImage(&window, "acknowledgements", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR,
                                           {{"lblVersion", window.lblVersion->geometry()}}));
}

}  // namespace
}  // namespace keld::app::shellforms
