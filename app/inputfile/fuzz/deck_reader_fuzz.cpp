// Fuzz target of the program's deck reader: the input bytes are a case file,
// read after the shell's reset of the case (sb_ResetInputData) into the
// program's data set and property tables of the compiled KELD databanks, the
// program started as for its user. Every box is answered at once. A read returns
// 0 or 11 and never raises; the sanitizers report any access outside a table.
// What a read leaves is written as a deck again (in memory), which never
// raises either.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/inputfile/deck_output.h"
#include "app/inputfile/deck_reader.h"
#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/program_case.h"
#include "app/util/case_shape.h"
#include "app/util/main_window_services.h"
#include "app/util/tests/recording_main_window.h"
#include "platform/tests/test_folder.h"
#include "platform/ui.h"

namespace {

// The main window, whose file dialog holds the deck: the tests' recording
// window, its records cleared before each input.
using FuzzWindow = keld::app::testing::RecordingMainWindow;

FuzzWindow& window() {
  static FuzzWindow* w = [] {
    keld::platform::setPrompt([](const std::string&, const std::string&, int flags) {
      return keld::platform::defaultButton(flags);
    });
    // A folder of the run's own under $TMPDIR, removed when the run ends.
    static const keld::platform::test::TestFolder folder;
    const std::string dir = KELD_PROGRAM_DIR;
    if (!keld::app::testing::startProgram(folder.path(), dir + "/KELDDB.DAT", dir + "/PPPDB.DAT")) abort();
    auto* made = new FuzzWindow;
    made->casePath = folder.file("case.KDI");
    keld::app::setMainForm(made);
    return made;
  }();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keld::app;
  FuzzWindow& w = window();
  {
    std::ofstream out(w.casePath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  w.resources.clear();
  w.arrangements.clear();
  w.calls.clear();
  w.unitSets.clear();
  w.busyPointer.clear();
  sb_ResetInputData();
  gbReadError = false;
  const std::int16_t result = sb_ReadInputCards(w.casePath);
  if (result != 0 && result != kReadFailed) __builtin_trap();
  if (result == kReadFailed && !gbReadError) __builtin_trap();
  DeckOutput deck;
  (void)fn_bWriteDeckLines(deck, caseWriteContext());
  return 0;
}
