/*
 * Offers an automation object that turns a listing into a results page and opens a file on the
 * desktop, and registers the class factory that creates it. A caller sets WorkFolder before
 * Convert, which writes through app::writeFullResults into that folder; Show needs no folder.
 */
#include "browser/control/output_page.h"

#include <QDesktopServices>
#include <QUrl>
#include <filesystem>

#include "app/results/fullresults/full_results.h"
#include "platform/automation.h"
#include "platform/dispatch.h"
#include "platform/error_info.h"

namespace keld::browser {

namespace {

using platform::DispatchTable;
using platform::HResult;
using platform::Variant;

class OutputPage final : public platform::Object, public platform::DispatchImpl<OutputPage> {
 public:
  static const DispatchTable<OutputPage>& dispatchTable() {
    // Built once, on first use, and shared by all instances; the handlers capture nothing and
    // receive their object as the first parameter.
    static const DispatchTable<OutputPage> table = [] {
      DispatchTable<OutputPage> t;
      t.setter("WorkFolder", [](OutputPage& s, std::span<Variant> args, Variant&) -> HResult {
        s.folder_ = args[0].toString().value_or("");
        return platform::S_OK;
      });
      t.method("Convert", [](OutputPage& s, std::span<Variant> args, Variant& r) -> HResult {
        const std::string listing = args[0].toString().value_or("");
        std::string error;
        // An unset folder and one that is not an existing directory fail alike, before anything is
        // written.
        if (s.folder_.empty() || !std::filesystem::is_directory(s.folder_)) {
          return platform::reportError(platform::E_FAIL, "The output page has no work folder.",
                                       kOutputPageProgId);
        }
        const auto page = app::writeFullResults(listing, s.folder_, error);
        if (!page) {
          return platform::reportError(platform::E_FAIL, error, kOutputPageProgId);
        }
        r = *page;
        return platform::S_OK;
      }, 1);
      t.method("Show", [](OutputPage&, std::span<Variant> args, Variant&) -> HResult {
        const std::string listing = args[0].toString().value_or("");
        std::error_code ec;
        // With the error code overload a path that cannot be examined counts as no file instead of
        // throwing. Unlike Convert, Show returns E_FAIL without an error text.
        if (listing.empty() || !std::filesystem::is_regular_file(listing, ec)) return platform::E_FAIL;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(listing)))
                   ? platform::S_OK
                   : platform::E_FAIL;
      }, 1);
      return t;
    }();
    return table;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }

 private:
  std::string folder_;
};

}  // namespace

bool registerOutputPage() {
  auto factory = platform::makeRef<platform::StandardClassFactory, platform::ClassFactory>(
      &platform::createInstanceOf<OutputPage>, static_cast<platform::ModuleLockCount*>(nullptr));
  const HResult hr = platform::registerClassObject(kOutputPageClsid, factory);
  // E_INVALIDARG from the registration also counts as success, so the caller sees false only for
  // other failures.
  return platform::succeeded(hr) || hr == platform::E_INVALIDARG;
}

}  // namespace keld::browser
