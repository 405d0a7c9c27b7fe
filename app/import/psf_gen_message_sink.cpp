/*
 * Maps automation calls by name onto two sink methods and enters the class in the process and the
 * user's registry. Calls come in through the dispatch table, which unpacks the arguments;
 * Initialize stores an object in shown_, and later messages go to the one stored last. Revoking
 * takes back the class object but leaves the registry entry.
 */
#include "app/import/psf_gen_message_sink.h"

#include <string>
#include <vector>

#include "platform/registry.h"

namespace keld::app::psf {

const platform::DispatchTable<PSFGenMessageSink>& PSFGenMessageSink::dispatchTable() {
  using platform::HResult;
  using platform::Variant;
  static const platform::DispatchTable<PSFGenMessageSink> table = [] {
    platform::DispatchTable<PSFGenMessageSink> t;
    t.method("Initialize", [](PSFGenMessageSink& s, std::span<Variant> args, Variant&) -> HResult {
      s.Initialize(args[0]);
      return platform::S_OK;
    }, 1);
    t.method("Message", [](PSFGenMessageSink& s, std::span<Variant> args, Variant&) -> HResult {
      // An argument that yields no text becomes an empty message, not a failed call.
      s.Message(args[0].toString().value_or(""));
      return platform::S_OK;
    }, 1);
    return t;
  }();
  return table;
}

void PSFGenMessageSink::Initialize(const platform::Variant& sbar) {
  shown_ = sbar.objectValue();
}

void PSFGenMessageSink::Message(const std::string& msg) {
  const auto shown = shown_.query<platform::Dispatch>();
  if (!shown) return;
  std::vector<platform::Variant> args{platform::Variant(msg)};
  shown->invoke(0, platform::InvokeKind::PropertyPut, args, nullptr);
}

bool registerPSFGenMessageSink() {
  auto factory = platform::makeRef<platform::StandardClassFactory, platform::ClassFactory>(
      &platform::createInstanceOf<PSFGenMessageSink>,
      static_cast<platform::ModuleLockCount*>(nullptr));
  platform::registerClassObject(kPSFGenMessageSinkClsid, factory);  // already there: kept
  const auto key = platform::userRegistry().key(platform::RegistryRoot::ClassesRoot,
                                                std::string(kPSFGenMessageSinkId) + "\\CLSID");
  const std::string text = kPSFGenMessageSinkClsid.toString();
  if (key.value() == text) return true;
  // The default value is written only once the key exists; if either step fails the result is
  // false, though the class object was registered above.
  return key.create() == platform::RegStatus::Ok && key.setDefault(text) == platform::RegStatus::Ok;
}

void revokePSFGenMessageSink() { platform::revokeClassObject(kPSFGenMessageSinkClsid); }

}  // namespace keld::app::psf
