/*
 * Builds and runs the About box and the acknowledgements window. Each constructor creates the
 * controls at positions in twips and connects their signals, and Form_Load later fills in the
 * texts, which come mostly from the dialog text functions, and centres the window. In the About
 * box, mouse events on the logo arrive through an event filter, which converts them to twips and
 * hands them to the handlers for the hidden credits spot. The licence text is read from a resource
 * built into the program.
 */
#include "app/shell/forms/about_form.h"

#include <QFile>
#include <QFrame>
#include <QMouseEvent>
#include <QUrl>

#include "app/controls/desktop_open.h"
#include "app/controls/fonts.h"
#include "app/controls/screen.h"
#include "app/controls/toolbar.h"
#include "app/shell/forms/pictures.h"
#include "app/shell/forms/twips_layout.h"
#include "app/shell/shell_state.h"
#include "app/shell/start_procedure.h"
#include "app/util/program_state.h"
#include "platform/automation.h"
#include "platform/dispatch.h"
#include "platform/ui.h"

// Resources of a static library are registered by hand.
static void initShellFormResources() { Q_INIT_RESOURCE(shellforms); }

namespace keld::app::shellforms {

namespace {

// The parent given here owns the control and deletes it. Lines wrap at the control's width unless
// the caller changes the mode.
QPlainTextEdit* readOnlyText(QWidget* parent) {
  auto* text = new QPlainTextEdit(parent);
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  return text;
}

}  // namespace

AboutForm::AboutForm(QWidget* parent)
    : Form(parent), major(kVersionMajor), minor(kVersionMinor), revision(kVersionBuild),
      comment(kVersionComment) {
  setObjectName("AboutForm");
  setWindowFlag(Qt::Dialog, true);
  // Sizes are given in twips, 1440 to the inch, and converted for the screen: at 15 twips a pixel,
  // 7560 by 5580 is 504 by 372 pixels.
  resize(controls::Screen::toPixelsX(7560), controls::Screen::toPixelsY(5580));
  NORVImage = atTwips(new controls::PictureBox(this), "NORVImage", 240, 240, 1350, 495);
  NORVImage->Picture(logoPicture());
  // Qt sends move events without a pressed button only when tracking is on; the caption hint needs
  // them while the pointer merely passes over.
  NORVImage->setMouseTracking(true);
  // The filter is how the form sees the logo's mouse events, which otherwise go to the picture
  // control alone.
  NORVImage->installEventFilter(this);
  lblVelra = atTwips(new controls::Label("Velra", this), "lblVelra", 240, 780, 1350, 240);
  ProgName = atTwips(new controls::Label(this), "ProgName", 1800, 240, 3600, 360);
  QFont bold = ProgName->font();
  bold.setBold(true);
  bold.setPointSize(12);
  ProgName->setFont(bold);
  lblDescription = atTwips(new controls::Label(this), "lblDescription", 1800, 660, 4200, 240);
  lblVersion = atTwips(new controls::Label(this), "lblVersion", 1800, 960, 4200, 240);
  lblBRAKE = atTwips(new controls::Label("Using BRAKE Version", this), "lblBRAKE", 1800, 1260,
                    4200, 240);
  lblBeta = atTwips(new controls::Label("(Beta)", this), "lblBeta", 1800, 1560, 1500, 240);
  lblPreRelease =
      atTwips(new controls::Label("(Pre-release)", this), "lblPreRelease", 3420, 1860, 1500, 240);
  PROGImage = atTwips(new controls::PictureBox(this), "PROGImage", 240, 1140, 960, 960);
  Image1 = atTwips(new controls::PictureBox(this), "Image1", 1800, 2220, 1800, 90);
  Image1->Picture(aboutPicture1());
  Image2 = atTwips(new controls::PictureBox(this), "Image2", 6600, 240, 480, 480);
  Image2->Picture(aboutPicture2());
  Text1 = atTwips(readOnlyText(this), "Text1", 240, 2460, 7080, 1560);
  Label3 = atTwips(new controls::Label(this), "Label3", 240, 4140, 7080, 240);
  Label3->setStyleSheet("color: #1a4d99; text-decoration: underline;");
  Label3->setCursor(Qt::PointingHandCursor);
  cmdSupport = atTwips(new controls::CommandButton("Technical &Support...", this), "cmdSupport",
                      240, 4620, 2400, 420);
  Command1 = atTwips(new controls::CommandButton("&OK", this), "Command1", 5880, 4620, 1440, 420);
  Command1->Default(true);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cmdSupport, &QPushButton::clicked, this, [this] { cmdSupport_Click(); });
  connect(Label3, &controls::Label::Click, this, [this] { Label3_Click(); });
}

// Gives the help file's path as a file URL. The label's caption and its click both call this, so
// what is shown is what is opened.
std::string AboutForm::webAddress() const {
  return QUrl::fromLocalFile(QString::fromStdString(gsHelpFile)).toString().toStdString();
}

void AboutForm::Form_Load() {
  // The release information of this load, over the program's engines.ini.
  ReleaseInfo info;
  info.ConfigFile = gsProgramFolder + "/engines.ini";
  // With no global release information, info keeps its initial VersionText, and an empty one gives
  // an empty version text in the caption.
  if (gobjReleaseInfo) info.VersionText = gobjReleaseInfo->VersionText;
  const std::string t = aboutVersionText(info.VersionText);
  lblVersion->Caption(aboutVersionLabel(major, minor, revision));
  Caption(aboutCaption(gsProgramName, t));
  ProgName->Caption("  " + gsProgramName);
  lblDescription->Caption(kStringResource3);
  std::string version, models, databases;
  // Only the version is shown here; the two folders are read because the function returns all
  // three together.
  sb_GetFrameworkInfo(version, models, databases);
  lblBRAKE->Caption(frameworkLabel(version));
  PROGImage->Picture(programPicture());
  // The control takes the picture's size before it is moved, because the move uses the new width
  // to line up its right edge with the logo's.
  PROGImage->resize(PROGImage->Picture().size());
  PROGImage->move(NORVImage->x() + NORVImage->width() - PROGImage->width(), PROGImage->y());
  Left((controls::Screen::Width() - Width()) / 2);
  Top((controls::Screen::Height() - Height()) / 2);
  // Of these texts only the two visibility marks are used; the window words its version in its own
  // way.
  const SplashTexts marks = splashTexts(gsProgramName, major, minor, revision, comment);
  lblBeta->Visible(marks.betaVisible);
  lblPreRelease->Visible(marks.preReleaseVisible);
  // The pre-release label is designed one row below the beta label and is raised to the same row
  // when it shows. The labels start at 1800 and 3420 twips, and the first is 1500 wide, so both
  // fit side by side.
  if (marks.preReleaseVisible) lblPreRelease->move(lblPreRelease->x(), lblBeta->y());
  Text1->setPlainText(QString::fromStdString(
      gsProgramName + " version " + std::to_string(major) + "." + zeroPadded(minor, 2) +
      ", build " + std::to_string(revision) +
      ".\nThe KELD project. The program is supplied as it is; its results are for a "
      "process engineer to check before use.\nHelp on the program is in its help file."));
  Label3->Caption(webAddress());
}

void AboutForm::Command1_Click() { Unload(); }

void AboutForm::cmdSupport_Click() {
  platform::Ref<platform::Dispatch> support;
  // Creation has to succeed and also yield an object; the call below goes through the reference.
  bool done = platform::succeeded(platform::createObject(kTechSupportComponent, support)) && support;
  if (done) {
    platform::DispId first = 1;
    // The component receives this window's handle as its one argument.
    platform::Variant handle(static_cast<std::int32_t>(winId()));
    platform::Variant result;
    done = platform::succeeded(
        support->invoke(first, platform::InvokeKind::Method, std::span(&handle, 1), &result));
  }
  // The component is released before the message box, which would otherwise keep it alive until
  // the user answers. The message appears when either the creation or the call failed.
  support.reset();
  if (!done)
    platform::messageBox(kNoTechSupportText, gsProgramName,
                         platform::kMbOk | platform::kMbIconInformation);
}

void AboutForm::Label3_Click() { StartDoc(webAddress()); }

std::int32_t AboutForm::StartDoc(const std::string& document) {
  // The result is one of two fixed codes, 33 when the document was opened and 31 when it was not.
  return controls::openOnDesktop(document) ? 33 : 31;
}

void AboutForm::NORVImage_MouseMove(int, int, float x, float y) {
  // The present caption is passed in on each move, but the hint uses only the first non-empty one.
  // Form_Load must therefore set the caption before the pointer reaches the logo, and a caption
  // changed later is replaced at the next move.
  Caption(hint_.caption(Caption(), onCreditsSpot(x, y)));
}

void AboutForm::NORVImage_MouseDown(int, int, float x, float y) {
  if (onCreditsSpot(x, y))
    platform::messageBox(creditsMessage(), kCreditsTitle,
                         platform::kMbOk | platform::kMbIconExclamation);
}

bool AboutForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == NORVImage &&
      (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)) {
    // The cast relies on the type test above: both event types are delivered as QMouseEvent.
    const auto* m = static_cast<QMouseEvent*>(event);
    // Qt gives the position in pixels relative to the logo, while the credits spot is defined in
    // twips, so both coordinates are converted before the handlers compare them.
    const auto x = static_cast<float>(controls::Screen::toTwipsX(static_cast<int>(m->position().x())));
    const auto y = static_cast<float>(controls::Screen::toTwipsY(static_cast<int>(m->position().y())));
    // For a move event Qt reports no button here, even while one is held down.
    const int button = controls::vbMouseButton(m->button());
    if (event->type() == QEvent::MouseMove)
      NORVImage_MouseMove(button, 0, x, y);
    else
      NORVImage_MouseDown(button, 0, x, y);
  }
  // Every event goes on to the base class, including those handled above, so the logo's normal
  // mouse handling is not cut off.
  return Form::eventFilter(watched, event);
}

// Resources in a static library are not registered by themselves, so the call must come before the
// file is opened. If the resource cannot be opened the result is empty and the window shows an
// empty box.
std::string xercesLicenceText() {
  initShellFormResources();
  QFile file(":/keld/shellforms/xerces-c.txt");
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

frmAcknowledgements::frmAcknowledgements(QWidget* parent)
    : Form(parent), major(kVersionMajor), minor(kVersionMinor), revision(kVersionBuild) {
  setObjectName("frmAcknowledgements");
  setWindowFlag(Qt::Dialog, true);
  resize(controls::Screen::toPixelsX(8400), controls::Screen::toPixelsY(6300));
  lblTitle = atTwips(new controls::Label(this), "lblTitle", 240, 180, 7920, 300);
  QFont bold = lblTitle->font();
  bold.setBold(true);
  bold.setPointSize(12);
  lblTitle->setFont(bold);
  lblVersion = atTwips(new controls::Label(this), "lblVersion", 240, 540, 7920, 240);
  Line1 = atTwips(new QFrame(this), "Line1", 240, 840, 7920, 30);
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);
  lblDescription = atTwips(new controls::Label(this), "lblDescription", 240, 960, 7920, 480);
  lblDescription->setWordWrap(true);
  txtAcknowledgement = atTwips(readOnlyText(this), "txtAcknowledgement", 240, 1500, 7920, 4020);
  // A fixed-pitch font without wrapping keeps the licence's own line breaks and indents; wide
  // lines are scrolled.
  txtAcknowledgement->setFont(controls::fixedPitchFont(8));
  txtAcknowledgement->setLineWrapMode(QPlainTextEdit::NoWrap);
  cmdOK = atTwips(new controls::CommandButton("OK", this), "cmdOK", 6720, 5640, 1440, 420);
  // As the default button, OK also answers the Enter key.
  cmdOK->Default(true);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

// The licence is read anew at each load, and centring comes last, from the size the constructor
// set.
void frmAcknowledgements::Form_Load() {
  Caption(acknowledgementsCaption(kProgramTitle));
  lblTitle->Caption(kProgramTitle);
  lblVersion->Caption(acknowledgementsVersion(major, minor, revision));
  lblDescription->Caption(
      "This product includes software developed by the Apache Software Foundation "
      "(http://www.apache.org/); its terms follow below.");
  txtAcknowledgement->setPlainText(QString::fromStdString(xercesLicenceText()));
  Left((controls::Screen::Width() - Width()) / 2);
  Top((controls::Screen::Height() - Height()) / 2);
}

}  // namespace keld::app::shellforms
