// The message sink an outside PSF generator reports through.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/import/psf_gen_message_sink.h"
#include "keld_test_paths.h"

namespace keld::app::psf {
namespace psf_gen_message_sink_test {

// A label whose default property (identifier 0) holds its caption.
class Label final : public platform::Object, public platform::Dispatch {
 public:
  std::vector<std::string> captions;
  // No name resolves here, so a caller reaches the caption only by passing identifier 0 straight
  // to invoke.
  platform::HResult memberId(std::string_view, platform::DispId& id) override {
    id = platform::kUnknownDispId;
    return platform::DISP_E_UNKNOWNNAME;
  }
  platform::HResult invoke(platform::DispId id, platform::InvokeKind kind,
                           std::span<platform::Variant> args, platform::Variant*) override {
    // A property get, a method call or a put with two values is refused here and leaves captions
    // as it was.
    if (id != 0 || kind != platform::InvokeKind::PropertyPut || args.size() != 1)
      return platform::DISP_E_MEMBERNOTFOUND;
    // An argument with no text form is still recorded, as an empty caption, so the number of
    // entries equals the number of accepted puts.
    captions.push_back(args[0].toString().value_or(""));
    return platform::S_OK;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }
};

// A generator of our own: it reports two steps through the sink it is given.
void fakeGenerator(platform::Unknown* sink) {
  for (const char* step : {"Reading the case", "Writing the PSF file"}) {
    platform::Variant text(step);
    // The result is dropped, so only the label's captions show whether a message arrived.
    platform::callMethod(sink, "Message", std::span(&text, 1));
  }
}

TEST(PSFGenMessageSink, AGeneratorReportsToALabel) {
  const std::string windir = std::string(KELD_TEST_OUTPUT_DIR) + "/windir";
  std::filesystem::create_directories(windir);
  const char* old = std::getenv("KELD_WINDIR");
  // Copied because setenv may invalidate the text getenv points to; afterwards old serves only as
  // a null test.
  const std::string saved = old ? old : "";
  setenv("KELD_WINDIR", windir.c_str(), 1);

  ASSERT_TRUE(registerPSFGenMessageSink());
  EXPECT_TRUE(registerPSFGenMessageSink());  // twice: kept
  platform::Ref<platform::Unknown> sink;
  ASSERT_TRUE(platform::succeeded(platform::createObject(kPSFGenMessageSinkId, sink)));
  // Before Initialize a message goes nowhere.
  fakeGenerator(sink.get());

  auto label = platform::makeRef<Label, platform::Unknown>();
  platform::Variant shown(label, platform::VarType::Dispatch);
  ASSERT_TRUE(platform::succeeded(platform::callMethod(sink.get(), "Initialize", std::span(&shown, 1))));
  fakeGenerator(sink.get());
  // The reference is typed as Unknown, so the cast is needed to read captions; l stays valid only
  // while label holds the object.
  const auto* l = dynamic_cast<Label*>(label.get());
  ASSERT_NE(l, nullptr);
  // Two entries, not four: the pair sent before Initialize was neither shown nor kept for later.
  EXPECT_EQ(l->captions, (std::vector<std::string>{"Reading the case", "Writing the PSF file"}));

  // Revoked while KELD_WINDIR still has the value it had at registration.
  revokePSFGenMessageSink();
  if (old)
    setenv("KELD_WINDIR", saved.c_str(), 1);
  else
    unsetenv("KELD_WINDIR");
}

}  // namespace psf_gen_message_sink_test
}  // namespace keld::app::psf
