/*
 * Shows a frameless splash window whose white, transparent labels lie on a picture. The
 * constructor builds the controls with placeholder texts and copies the program's title and
 * version into public members. Form_Load reads those members, so a caller can change them between
 * construction and Load. splashTexts turns them into captions and into flags for the two marks,
 * while programLabelHeight measures the title to settle its font size.
 */
#include "app/shell/forms/splash_screen_dlg.h"

#include <QFontInfo>
#include <QFontMetrics>

#include "app/controls/fonts.h"
#include "app/controls/screen.h"
#include "app/shell/dialog_texts.h"
#include "app/shell/forms/pictures.h"
#include "app/shell/shell_state.h"
#include "app/shell/start_procedure.h"

namespace keld::app::shellforms {

namespace {

// Position and size come in twips and are converted to pixels here. The parent widget owns the
// label and deletes it.
controls::Label* label(QWidget* parent, const char* name, const char* text, int left, int top,
                       int width, int height) {
  auto* l = new controls::Label(text, parent);
  l->setObjectName(name);
  l->setGeometry(controls::Screen::toPixelsX(left), controls::Screen::toPixelsY(top),
                 controls::Screen::toPixelsX(width), controls::Screen::toPixelsY(height));
  l->setAttribute(Qt::WA_TranslucentBackground);
  l->setStyleSheet("color: white; background: transparent;");
  return l;
}

QFont arial(double points, bool bold = false) {
  return controls::mappedFont("Arial", points, bold);
}

}  // namespace

SplashScreenDlg::SplashScreenDlg(QWidget* parent)
    : Form(parent),
      title(kProgramTitle),
      major(kVersionMajor),
      minor(kVersionMinor),
      revision(kVersionBuild),
      comment(kVersionComment),
      description(kStringResource2) {
  setObjectName("SplashScreenDlg");
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  imgSplash = new controls::PictureBox(this);
  imgSplash->setObjectName("imgSplash");
  imgSplash->Picture(splashPicture());
  // The picture is set first because its size gives the control's. The labels are children of this
  // control, so their positions count from the picture's top left corner.
  imgSplash->setGeometry(QRect(QPoint(0, 0), imgSplash->Picture().size()));
  lblProgram = label(imgSplash, "lblProgram", "PROG 88.88", 360, 300, 7200, 630);
  lblProgram->setWordWrap(true);
  lblDescription = label(imgSplash, "lblDescription", "", 360, 930, 7200, 240);
  lblBeta = label(imgSplash, "lblBeta", "(Beta)", 4440, 1200, 1500, 360);
  lblPreRelease = label(imgSplash, "lblPreRelease", "(Pre-release)", 5940, 1560, 1800, 360);
  lblVersion = label(imgSplash, "lblVersion", "Version", 360, 1200, 900, 240);
  lblVersionNumber = label(imgSplash, "lblVersionNumber", "88.88", 1260, 1200, 900, 240);
  lblBuild = label(imgSplash, "lblBuild", "Build", 360, 1440, 900, 240);
  lblBuildNumber = label(imgSplash, "lblBuildNumber", "8888a", 1260, 1440, 900, 240);
  for (controls::Label* mark : {lblBeta, lblPreRelease})
    mark->setFont(arial(12, true));
}

int SplashScreenDlg::programLabelHeight() const {
  // The label grows a line for each line of its title wrapped at its width,
  // one em of the font per line.
  const QFontMetrics metrics(lblProgram->font());
  const QRect wrapped = metrics.boundingRect(QRect(0, 0, lblProgram->width(), 100000),
                                             Qt::TextWordWrap, lblProgram->text());
  // Adding half a line before the division rounds to the nearest count: a height of 78 with a
  // spacing of 40 gives (78 + 20) / 40 = 2. An empty text still counts as one line.
  const int lines = std::max(1, (wrapped.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing());
  return lines * QFontInfo(lblProgram->font()).pixelSize();
}

void SplashScreenDlg::Form_Load() {
  // The window is the picture, centred on the screen.
  resize(imgSplash->size());
  // Centring uses the window's width and height, so the resize has to come first.
  Left((controls::Screen::Width() - Width()) / 2);
  Top((controls::Screen::Height() - Height()) / 2);
  const SplashTexts texts = splashTexts(title, major, minor, revision, comment);

  lblProgram->Caption(title);
  lblProgram->setFont(arial(28));
  // The measurement sees the bare title in the 28-point font just set. At 96 dots per inch one
  // line is about 37 pixels and fits in 42; two lines make about 74, so the font drops to 24
  // points.
  if (programLabelHeight() > kProgramLabelHeight) lblProgram->setFont(arial(24));
  lblDescription->Caption(description);
  lblDescription->setFont(arial(8));
  // An empty description leaves its row free, and the title moves down by that row's height.
  if (description.empty()) lblProgram->move(lblProgram->x(), lblProgram->y() + lblDescription->height());

  lblBeta->Visible(texts.betaVisible);
  lblBeta->Caption(texts.betaText);
  lblPreRelease->Visible(texts.preReleaseVisible);
  if (texts.preReleaseVisible) lblPreRelease->move(lblPreRelease->x(), lblBeta->y());

  lblVersionNumber->Caption(texts.versionNumber);
  lblBuildNumber->Caption(texts.buildNumber);
  for (controls::Label* l : {lblVersion, lblVersionNumber, lblBuild, lblBuildNumber})
    l->setFont(arial(8));
  lblProgram->Caption(texts.program);
  // These labels are filled and then hidden, since texts.program already carries the version, as
  // in "KELD 13.01".
  for (controls::Label* l : {lblDescription, lblVersion, lblVersionNumber, lblBuild, lblBuildNumber})
    l->Visible(false);
}

}  // namespace keld::app::shellforms
