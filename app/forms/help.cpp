/*
 * Shows the program's help file in one text browser window, opened at the anchor of the wanted
 * context. The window is made on first use and then reused; if it is destroyed, gHelp turns null
 * and the next request makes another.
 */
#include "app/forms/help.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "app/services/case_names.h"
#include "app/util/language.h"
#include "app/util/program_state.h"

namespace keld::app::forms {

namespace {
QPointer<QTextBrowser> gHelp;
QPointer<QWidget> gOwner;
}  // namespace

const std::vector<std::int32_t>& helpContexts() {
  static const std::vector<std::int32_t> contexts{
      kHelpContents, kHelpOnHelp,  kHelpFindText, kHelpWaitWindow,
      kHelpFindItem, kHelpDiagram, kHelpNewCase,  kHelpWelcome};
  return contexts;
}

QTextBrowser& helpWindow() {
  if (!gHelp) {
    // The owner counts only at creation, so it has to be set before the first help request. Qt
    // deletes the window along with its owner.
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

void sb_ShowHelp(std::int32_t context) {
  // Without the file only a message appears; no window is made.
  if (!fn_bFileExists(gsHelpFile)) {
    ShowMessage(28, 0);
    return;
  }
  QTextBrowser& help = helpWindow();
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(gsHelpFile));
  // Context 5 becomes "#context-5", so the help file needs anchors named that way.
  url.setFragment(QStringLiteral("context-%1").arg(context));
  // The file is read as HTML whatever its extension.
  help.setSource(url, QTextDocument::HtmlResource);
  help.show();
  // A window already open behind others comes to the front.
  help.raise();
}

}  // namespace keld::app::forms
