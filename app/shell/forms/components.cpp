/*
 * Provides two late-bound components, a window that searches for case files and a writer of
 * full-results pages, and makes both creatable within the process. Each class keeps a table, built
 * on first use and shared by its objects, that maps member names to lambdas working on the object
 * passed in. A caller of the search calls Start, polls Finished and then reads ChosenFile; a
 * caller of the report reads Failure when Report fails. Registration pairs a class factory with a
 * registry entry leading from the identifier to the class.
 */
#include "app/shell/forms/components.h"

#include <QPointer>

#include "app/results/fullresults/full_results.h"
#include "app/shell/forms/frm_file_search.h"
#include "app/util/program_state.h"
#include "app/util/services/file_helpers.h"
#include "platform/automation.h"
#include "platform/dispatch.h"
#include "platform/error_info.h"
#include "platform/registry.h"

namespace keld::app::shellforms {

namespace {

using platform::DispatchTable;
using platform::HResult;
using platform::Variant;

// The file search: its window lives while the object does.
class FileSearch final : public platform::Object, public platform::DispatchImpl<FileSearch> {
 public:
  // The window is destroyed later by the event loop, so an object released from within one of the
  // window's own handlers does not delete it under that handler.
  ~FileSearch() override {
    if (window_) window_->deleteLater();
  }
  static const DispatchTable<FileSearch>& dispatchTable() {
    static const DispatchTable<FileSearch> table = [] {
      DispatchTable<FileSearch> t;
      t.setter("ProgramKey", [](FileSearch& s, std::span<Variant> args, Variant&) -> HResult {
        s.programKey_ = args[0].toString().value_or("");
        return platform::S_OK;
      });
      t.getter("ProgramKey", [](FileSearch& s, std::span<Variant>, Variant& r) -> HResult {
        r = s.programKey_;
        return platform::S_OK;
      });
      t.method("Start", [](FileSearch& s, std::span<Variant>, Variant&) -> HResult {
        // A second Start shows the same window again. The QPointer turns null when the window is
        // destroyed elsewhere, and then a new one is made.
        if (!s.window_) s.window_ = new frmFileSearch();
        s.window_->Show();
        s.window_->raise();
        return platform::S_OK;
      });
      t.getter("Finished", [](FileSearch& s, std::span<Variant>, Variant& r) -> HResult {
        // Also true before Start and after the window is gone, so a caller polling this cannot
        // wait for a window that does not exist.
        r = !s.window_ || s.window_->finished();
        return platform::S_OK;
      });
      t.getter("ChosenFile", [](FileSearch& s, std::span<Variant>, Variant& r) -> HResult {
        // Empty when there is no window, and also after Cancel, which clears the choice.
        r = s.window_ ? s.window_->chosenFile() : std::string();
        return platform::S_OK;
      });
      return t;
    }();
    return table;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }

 private:
  std::string programKey_;
  QPointer<frmFileSearch> window_;
};

// The full-results report generator over the work folder.
class FullResults final : public platform::Object, public platform::DispatchImpl<FullResults> {
 public:
  static const DispatchTable<FullResults>& dispatchTable() {
    static const DispatchTable<FullResults> table = [] {
      DispatchTable<FullResults> t;
      t.method("Report", [](FullResults& s, std::span<Variant> args, Variant& r) -> HResult {
        const std::string listing = args[0].toString().value_or("");
        // The page goes to the session's own folder, where no other
        // session's page of a case of the same name can meet it.
        const std::string folder = fn_sSessionFolder();
        if (folder.empty()) {
          // The caller gets only E_FAIL from the call itself; the text waits in failure_ until
          // Failure is called on the same object.
          s.failure_ = "No folder of this session's own can be made in " + GetTempDir() +
                       " for the full results page.";
          return platform::E_FAIL;
        }
        const auto report = writeFullResults(listing, folder, s.failure_);
        if (!report) return platform::E_FAIL;
        r = *report;
        return platform::S_OK;
      }, 1);
      t.method("Failure", [](FullResults& s, std::span<Variant>, Variant& r) -> HResult {
        r = s.failure_;
        return platform::S_OK;
      });
      return t;
    }();
    return table;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }

 private:
  std::string failure_;
};

bool registerOne(const char* progId, const platform::Guid& clsid,
                 platform::CreateFunction create) {
  auto factory = platform::makeRef<platform::StandardClassFactory, platform::ClassFactory>(
      create, static_cast<platform::ModuleLockCount*>(nullptr));
  platform::registerClassObject(clsid, factory);  // already registered: kept
  const auto key = platform::userRegistry().key(platform::RegistryRoot::ClassesRoot,
                                                std::string(progId) + "\\CLSID");
  const std::string text = clsid.toString();
  // The entry already names this class, so nothing is written. A missing or different entry is
  // created or overwritten below.
  if (key.value() == text) return true;
  return key.create() == platform::RegStatus::Ok &&
         key.setDefault(text) == platform::RegStatus::Ok;
}

}  // namespace

bool registerShellComponents() {
  // Both registrations are run before the results are combined, so a failure of the first does not
  // skip the second.
  const bool search =
      registerOne(kFileSearchComponent, kFileSearchClsid, &platform::createInstanceOf<FileSearch>);
  const bool results = registerOne(kFullResultsComponent, kFullResultsClsid,
                                   &platform::createInstanceOf<FullResults>);
  return search && results;
}

void revokeShellComponents() {
  // Only the class objects are withdrawn. The registry entries stay, and the next registration
  // finds them matching.
  platform::revokeClassObject(kFileSearchClsid);
  platform::revokeClassObject(kFullResultsClsid);
}

}  // namespace keld::app::shellforms
