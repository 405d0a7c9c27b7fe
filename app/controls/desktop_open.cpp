/*
 * Passes an address to a replaceable opener held in one function-local static; while that slot is
 * empty, the desktop's own URL handling takes the call.
 */
#include "app/controls/desktop_open.h"

#include <QDesktopServices>
#include <QUrl>

namespace keld::app::controls {

namespace {

DesktopOpener& installed() {
  static DesktopOpener opener;
  return opener;
}

bool desktopOpen(const std::string& address) {
  const QString text = QString::fromStdString(address);
  if (text.isEmpty()) return false;
  const QUrl url = text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl(text);
  return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace

DesktopOpener setDesktopOpener(DesktopOpener opener) {
  // Moving out leaves the slot's content unspecified, so the assignment that follows must come
  // before any call.
  DesktopOpener old = std::move(installed());
  installed() = std::move(opener);
  return old;
}

bool openOnDesktop(const std::string& address) {
  const DesktopOpener& opener = installed();
  return opener ? opener(address) : desktopOpen(address);
}

}  // namespace keld::app::controls
