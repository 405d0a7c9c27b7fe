#include "app/util/forms/help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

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
  help.show();
  help.raise();
}

}  // namespace keld::app::forms
