/*
 * Shows local files in a text browser and passes other addresses on to the desktop. Navigate asks
 * localFileOf what an address names, fills the view, stores the new location and then emits the
 * two signals. Clicked links come back into Navigate, resolved against the stored location.
 */
#include "app/controls/browser_view.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "app/controls/desktop_open.h"

namespace keld::app::controls {

BrowserView::BrowserView(QWidget* parent) : QTextBrowser(parent) {
  // The browser must not follow links itself, or a click would bypass Navigate.
  setOpenLinks(false);
  setReadOnly(true);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    // A link relative to the document is taken from the document's folder.
    const QUrl base = QUrl(QString::fromStdString(location_));
    Navigate((url.isRelative() && base.isValid() ? base.resolved(url) : url).toString().toStdString());
  });
}

namespace {

// An address holding a NUL or another control character names nothing.
bool hasControlCharacters(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
  return false;
}

}  // namespace

std::string BrowserView::localFileOf(const std::string& address) {
  const QString text = QString::fromStdString(address).trimmed();
  if (text.isEmpty() || hasControlCharacters(text)) return {};
  // A plain path is not parsed as a URL, so "#" or "%" in a file name keeps its meaning.
  if (text.startsWith('/')) return text.toStdString();
  const QUrl url(text);
  if (url.isValid() && url.isLocalFile() && url.host().isEmpty())
    return url.toLocalFile().toStdString();
  return {};
}

void BrowserView::Navigate(const std::string& address) {
  const std::string path = localFileOf(address);
  if (path.empty()) {
    // Another kind of address is the desktop's to open; the view stays.
    const QString text = QString::fromStdString(address).trimmed();
    const QUrl url(text);
    if (!text.isEmpty() && !hasControlCharacters(text) && url.isValid() && !url.scheme().isEmpty())
      openOnDesktop(address);
    return;
  }
  const QString file = QString::fromStdString(path);
  const QUrl url = QUrl::fromLocalFile(file);
  QFile f(file);
  if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly)) {
    clear();
    setPlainText("The file " + file + " cannot be read.");
  } else {
    const QByteArray bytes = f.readAll();
    const QString suffix = QFileInfo(file).suffix().toLower();
    document()->setBaseUrl(url);
    if (suffix == "html" || suffix == "htm")
      setHtml(QString::fromUtf8(bytes));
    else
      setPlainText(QString::fromUtf8(bytes));
  }
  // The location is set for an unreadable file too, and before the signals, so that a receiver
  // already finds the new address.
  location_ = url.toString().toStdString();
  emit DownloadComplete();
  emit NavigateComplete2(location_);
}

}  // namespace keld::app::controls
