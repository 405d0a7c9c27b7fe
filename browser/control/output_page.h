#pragma once
// The output-page converter of the data browser (class
// {4EC2499F-32E5-42C9-81C0-6107F9150C5B}, "NORVDataBrowser.OutputPage"), an
// automation class the control creates for each results page:
//   WorkFolder (write)   the folder the page is written into;
//   Convert(listing)     writes the listing as an HTML page (ISO-8859-1 read,
//                        escaped, a pre block per page) into the work folder,
//                        whole or not at all, and answers its path; fails
//                        with the reason when the listing cannot be read or
//                        the page cannot be written;
//   Show(listing)        opens the listing in the user's text viewer.
// The control registers the class in its process when it is created; tests
// put a fake under the identifier instead.

#include "platform/guid.h"

namespace keld::browser {

inline constexpr const char* kOutputPageProgId = "NORVDataBrowser.OutputPage";
inline constexpr platform::Guid kOutputPageClsid =
    platform::makeGuid("{4EC2499F-32E5-42C9-81C0-6107F9150C5B}");

// Registers the class in the process (kept when one is registered already,
// a test's fake among them). False when it could not be registered.
bool registerOutputPage();

}  // namespace keld::browser
