/*
 * Offers the data sheet writer as an automation object and runs it on the current case.
 * registerTEMAWordLink must come first; writeCaseDataSheet then creates the object by its class
 * identifier and calls TEMAWordOutput by name. That method gathers the program's state into a
 * context, lets the link fill and write the document, and returns its path. A failure travels as
 * error information through the automation layer and comes out of writeCaseDataSheet as an
 * exception. The trace sink and the opener are shared by the whole process and are read anew on
 * each call.
 */
#include "app/datasheets/tema_word_class.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "app/datasheets/sheet_input.h"
#include "app/datasheets/sheet_layout.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "app/util/services/word_processor.h"
#include "platform/automation.h"
#include "platform/dispatch.h"
#include "platform/error_info.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

// A static inside the function is built on first use, and the returned reference lets
// setTEMAWordTrace replace it.
std::function<void(const std::string&)>& traceSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

// Returns the pointer by reference so that setTEMAWordOpener can exchange it. The desktop opener
// is static and outlives the exchange, so the old pointer can be put back.
SheetDocumentOpener*& wordOpener() {
  static DesktopSheetOpener desktop;
  static SheetDocumentOpener* opener = &desktop;
  return opener;
}

// The context of the current case: the template and word processor of the
// preferences, the work folder, the case's free texts over the sheet's
// layout (read first when the sheet window has not read it).
TEMAWordContext caseContext() {
  TEMAWordContext c;
  c.gsDataSheetTemplate = gsSheetTemplate;
  c.gsWordProcessorPath = gsWordProcessor;
  // Beside the case, where the user finds it; a case not saved yet has no
  // folder, and its sheet goes to the home folder.
  c.sWorkFolder = gsCaseFolder;
  // An unset or empty HOME falls back to the current folder.
  if (c.sWorkFolder.empty()) {
    const char* home = std::getenv("HOME");
    c.sWorkFolder = home && *home ? home : ".";
  }
  c.sCaseName = gsCaseName.empty() ? std::string("Untitled") : gsCaseName;
  // For a case without a stem or with an untitled file the path stays empty, and
  // sb_WriteCommentBookmarks then writes no comments.
  if (!gsCaseStem.empty() && gsCaseFile.find("Untitled") == std::string::npos)
    c.sSideFilePath = gsCaseStem + gsSheetFileExt;
  SheetLayout& layout = programSheetLayout();
  // Zero fields means the layout has not been read. The layout is shared with the sheet window, so
  // it is not read again over what the window holds.
  if (layout.giSheetFieldMax == 0) {
    ProgramSheetInput input;
    // A layout that does not read leaves the comments out; the rest is filled.
    (void)sb_ReadSheetLayout(gsProgramFolder + "/APIVB.TXT", "", input, layout);
  }
  c.layout = &layout;
  c.opener = wordOpener();
  return c;
}

class TEMAWordLinkObject final : public platform::Object,
                                 public platform::DispatchImpl<TEMAWordLinkObject> {
 public:
  static const platform::DispatchTable<TEMAWordLinkObject>& dispatchTable() {
    using platform::HResult;
    using platform::Variant;
    static const platform::DispatchTable<TEMAWordLinkObject> table = [] {
      platform::DispatchTable<TEMAWordLinkObject> t;
      t.method(
          "TEMAWordOutput", [](TEMAWordLinkObject& s, std::span<Variant>, Variant& r) -> HResult {
            // The trace vector lives just for this call, and the context holds a pointer to it.
            // Its lines are passed on before the result is checked, so a run that fails after
            // filling still shows them.
            TEMAWordContext context = caseContext();
            std::vector<std::string> trace;
            if (traceSink()) context.trace = &trace;
            const std::optional<std::string> path = s.link_.TEMAWordOutput(context);
            for (const std::string& line : trace)
              traceSink()(line);
            // This description is what writeCaseDataSheet later takes from the error information
            // and throws.
            if (!path)
              return platform::reportError(platform::E_FAIL,
                                           "The data sheet could not be made from the template " +
                                               context.gsDataSheetTemplate + " in the folder " +
                                               context.sWorkFolder + ".",
                                           "TEMAWordLink", kTEMAWordLinkIid);
            // Where the sheet is, and why it did not open where it did not.
            MainForm().StatusCaption("Data sheet written to " + *path);
            // A sheet that was written but did not open still counts as success: the user gets a
            // message and the caller gets the path.
            if (!context.sOpenError.empty())
              platform::messageBox("The data sheet was written to the file\r" + *path +
                                       "\rbut could not be opened: " + context.sOpenError + ".",
                                   "Word Spec Sheet", platform::kMbOk | platform::kMbIconExclamation);
            r = *path;
            return platform::S_OK;
          });
      t.method(
          "WriteDataToBookmark",
          [](TEMAWordLinkObject& s, std::span<Variant> args, Variant& r) -> HResult {
            // An argument without a text becomes empty, which the link turns down with false. The
            // 2 below is the number of arguments, on which args[0] and args[1] rely.
            r = s.link_.WriteDataToBookmark(args[0].toString().value_or(""),
                                            args[1].toString().value_or(""));
            return platform::S_OK;
          },
          2);
      return t;
    }();
    return table;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    // The object's own interface is answered with its late-binding one, so its members are reached
    // by name.
    if (iid == kTEMAWordLinkIid) return static_cast<platform::Dispatch*>(this);
    return offerInterfaces<platform::Dispatch>(this, iid);
  }

 private:
  TEMAWordLink link_;
};

}  // namespace

bool registerTEMAWordLink() {
  auto factory = platform::makeRef<platform::StandardClassFactory, platform::ClassFactory>(
      &platform::createInstanceOf<TEMAWordLinkObject>,
      static_cast<platform::ModuleLockCount*>(nullptr));
  platform::registerClassObject(kTEMAWordLinkClsid, factory);  // already registered: kept
  const auto key = platform::userRegistry().key(platform::RegistryRoot::ClassesRoot,
                                                std::string(kTEMAWordLinkProgId) + "\\CLSID");
  const std::string text = kTEMAWordLinkClsid.toString();
  // An entry that already names this class is not written again. The class object is registered in
  // the process before this, so writeCaseDataSheet, which goes by class identifier, does not
  // depend on the registry write.
  if (key.value() == text) return true;
  return key.create() == platform::RegStatus::Ok && key.setDefault(text) == platform::RegStatus::Ok;
}

// Withdraws the class object from the process; the registry entry stays.
void revokeTEMAWordLink() { platform::revokeClassObject(kTEMAWordLinkClsid); }

void setTEMAWordTrace(std::function<void(const std::string&)> sink) {
  traceSink() = std::move(sink);
}

SheetDocumentOpener* setTEMAWordOpener(SheetDocumentOpener* opener) {
  SheetDocumentOpener* old = wordOpener();
  wordOpener() = opener;
  return old;
}

std::string writeCaseDataSheet() {
  platform::Ref<platform::Dispatch> link;
  if (platform::failed(platform::createInstance(kTEMAWordLinkClsid, link)))
    throw std::runtime_error("The word-processor data sheet (TEMAWordLink) is not registered.");
  platform::Variant result;
  if (platform::failed(platform::callMethod(link.get(), "TEMAWordOutput", {}, &result))) {
    // The error information can be missing, for example when the call failed without reporting
    // any, hence the general text.
    const std::optional<platform::ErrorInfo> error = platform::takeErrorInfo();
    throw std::runtime_error(error ? error->description
                                   : std::string("The data sheet could not be made."));
  }
  return result.toString().value_or("");
}

}  // namespace keld::app
