#pragma once
// The browser view of the program's browser window: a read-only text browser
// that shows the program's own documents. It has the members the window
// uses of an embedded web view: Navigate, Busy, LocationURL and the
// DownloadComplete and NavigateComplete2 notifications.
//
// Only local files are shown: an address that is a file URL or a path. Any
// other address goes to the desktop opener and the view keeps what it shows;
// nothing is fetched from a network. A file that cannot be read shows a line
// saying so. A link clicked in the document is navigated the same way.

#include <QTextBrowser>
#include <string>

namespace keld::app::controls {

class BrowserView : public QTextBrowser {
  Q_OBJECT
 public:
  explicit BrowserView(QWidget* parent = nullptr);

  // Shows the address's document (see above).
  virtual void Navigate(const std::string& address);
  // True while a document is loading; the loads of local files finish
  // within Navigate.
  virtual bool Busy() const { return false; }
  // The address of the document shown (a file URL), empty before the first.
  virtual std::string LocationURL() const { return location_; }

  // The local file an address names, or empty for an address of another kind.
  static std::string localFileOf(const std::string& address);

 signals:
  void DownloadComplete();
  void NavigateComplete2(const std::string& url);

 protected:
  std::string location_;
};

}  // namespace keld::app::controls
