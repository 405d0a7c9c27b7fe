#include "app/util/forms/help.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>

#include "app/controls/control_base.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"

namespace keld::app::forms {

namespace {
QPointer<QTextBrowser> gHelp;
QPointer<QWidget> gOwner;

// Watches the key events that reach a window: a key press goes to the
// focused control first and up through its parents while none takes it, so
// an F1 seen at the window is one no control wanted.
class HelpKey : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow()) return false;
    QWidget* focus = QApplication::focusWidget();
    const int context =
        controls::helpContextOf(focus && focus->window() == window ? focus : window);
    if (context == 0) return false;
    sb_ShowHelp(context);
    return true;
  }
};
QPointer<HelpKey> gHelpKey;
}  // namespace

const std::vector<std::int32_t>& helpContexts() {
  static const std::vector<std::int32_t> contexts{
      kHelpContents, kHelpOnHelp,  kHelpFindText, kHelpWaitWindow,
      kHelpFindItem, kHelpDiagram, kHelpNewCase,  kHelpWelcome, kHelpPreferences};
  return contexts;
}

QTextBrowser& helpWindow() {
  if (!gHelp) {
    gHelp = new QTextBrowser(gOwner);
    gHelp->setObjectName("frmHelp");
    gHelp->setWindowFlag(Qt::Window, true);
    gHelp->setReadOnly(true);
    gHelp->setOpenExternalLinks(false);
    gHelp->setWindowTitle(QString::fromStdString(gsProgramName + " Help"));
    gHelp->resize(640, 480);
  }
  return *gHelp;
}

void setHelpWindowOwner(QWidget* owner) { gOwner = owner; }

void closeHelpWindow() { delete gHelp.data(); }

void installHelpKey() {
  if (gHelpKey || !qApp) return;
  gHelpKey = new HelpKey(qApp);
  qApp->installEventFilter(gHelpKey);
}

void sb_ShowHelp(std::int32_t context) {
  if (!fn_bFileExists(gsHelpFile)) {
    ShowMessage(28, 0);
    return;
  }
  QTextBrowser& help = helpWindow();
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(gsHelpFile));
  url.setFragment(QStringLiteral("context-%1").arg(context));
  // The file is read as HTML whatever its extension.
  help.setSource(url, QTextDocument::HtmlResource);
  if (!help.isVisible()) {
    // Opened over its owner (the main window), kept on the screen's work
    // area.
    const QWidget* owner = gOwner ? gOwner->window() : nullptr;
    const QRect work = QGuiApplication::primaryScreen()
                           ? QGuiApplication::primaryScreen()->availableGeometry()
                           : QRect(0, 0, 1024, 768);
    QRect r(QPoint(0, 0), help.size().boundedTo(work.size()));
    r.moveCenter(owner ? owner->frameGeometry().center() : work.center());
    r.moveLeft(std::clamp(r.left(), work.left(), work.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), work.top(), work.bottom() + 1 - r.height()));
    help.resize(r.size());
    help.move(r.topLeft());
  }
  help.show();
  help.raise();
  help.activateWindow();
}

}  // namespace keld::app::forms
