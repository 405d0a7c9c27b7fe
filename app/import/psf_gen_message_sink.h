#pragma once
// PSFGenMessageSink: the public class through which an outside PSF generator
// reports progress. Initialize keeps the object that shows the messages;
// Message puts its text into that object's default property (dispatch
// identifier 0). Before Initialize a message goes nowhere.

#include "platform/automation.h"
#include "platform/dispatch.h"

namespace keld::app::psf {

inline constexpr const char* kPSFGenMessageSinkId = "KELDv1310.PSFGenMessageSink";
inline constexpr platform::Guid kPSFGenMessageSinkClsid =
    platform::makeGuid("{7D3E5A10-2C4B-4E8F-A1B6-3F9C0D2E7A51}");

class PSFGenMessageSink final : public platform::Object,
                                public platform::DispatchImpl<PSFGenMessageSink> {
 public:
  static const platform::DispatchTable<PSFGenMessageSink>& dispatchTable();
  void Initialize(const platform::Variant& sbar);
  void Message(const std::string& msg);

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }

 private:
  platform::Ref<platform::Unknown> shown_;
};

// Registers the class in this process under its identifier (the identifier
// in the user's registry, written only where it names another class). False
// when a step failed.
bool registerPSFGenMessageSink();
void revokePSFGenMessageSink();

}  // namespace keld::app::psf
