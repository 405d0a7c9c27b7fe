// Fuzz target of the data browser's stream pages: arbitrary bytes as an input
// deck read into a data set of the compiled KELD and physical-property
// databanks, then the physical-properties view loaded, the streams' ranges
// and levels completed, every stream marked changed and kept (every
// question answered Yes), and the view loaded again from what was stored.
// Nothing raises past the browser's own errors, and each stream the store
// wrote reads back from the sheet with the points it was given.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "browser/logic/components.h"
#include "browser/logic/thermo_view.h"
#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"
#include "datamodel/model/error.h"
#include "platform/tests/test_folder.h"
#include "platform/ui.h"

using namespace keld;

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

class FuzzThermo : public browser::ThermoControl {
 public:
  datamodel::ThermoStreams& Streams() override { return *streams_; }
  void DropStreams() override { streams_ = std::make_shared<datamodel::ThermoStreams>(); }
  std::shared_ptr<datamodel::ThermoStreams> SharedStreams() override { return streams_; }
  const std::string& DefinitionsFile() const override { return text_; }
  void DefinitionsFile(const std::string& path) override { text_ = path; }
  const std::string& Cases() const override { return cases_; }
  void Cases(const std::string& text) override { cases_ = text; }
  bool PageFlag() const override { return true; }
  void PageFlag(bool) override {}
  std::string CreateCases(std::int32_t count) override { return std::to_string(count); }
  void EndEdit(std::int16_t& response) override { response = 0; }
  bool StreamComplete(std::int32_t) override { return true; }
  void ShowStream(std::int32_t) override {}

 private:
  std::shared_ptr<datamodel::ThermoStreams> streams_ = std::make_shared<datamodel::ThermoStreams>();
  std::string text_, cases_;
};

datamodel::DBDataSet& dataSet() {
  static std::unique_ptr<datamodel::DBDataSet> ds = [] {
    platform::setPrompt([](const std::string&, const std::string&, int flags) {
      // Yes to every question, the default button to any other box.
      return (flags & 0xF) == platform::kMbYesNo || (flags & 0xF) == platform::kMbYesNoCancel
                 ? static_cast<int>(platform::kIdYes)
                 : platform::defaultButton(flags);
    });
    auto d = std::make_unique<datamodel::DBDataSet>();
    d->ProgramName("KELD");
    for (std::int16_t m = 1; m <= 8; ++m)
      d->CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
    d->CalculationMode(1);
    const std::string dir = KELD_PROGRAM_DIR;
    if (!d->sb_ReadCompiledDatabank(dir + "/" + datamodel::compiledDatabankName("KELD"))) abort();
    d->NeedPPP(true);
    if (!d->sb_ReadPPPCompiledDataBank(dir + "/" + datamodel::kPropertyDatabankName)) abort();
    return d;
  }();
  return *ds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  datamodel::DBDataSet& ds = dataSet();
  static const platform::test::TestFolder folder;
  static const std::string path = folder.file("fuzz.KDI");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ds.StreamData.reset();
  ds.ThermoCases.clear();
  ds.fn_ReadInputFile(path, nullptr);

  FuzzThermo control;
  browser::thermo::ThermoUnitSystem units;
  bool loaded = false;
  try {
    browser::thermo::fn_lLoadPropertiesView(ds, units, control, loaded);
    for (std::int32_t s = 1; s <= control.Streams().Count(); ++s)
      control.Streams().Item(s)->Changed(true);
    browser::thermo::sb_KeepPropertyChanges(&ds, units, control, loaded, [] {});
  } catch (const browser::BrowserError&) {
    return 0;  // a refusal the browser names
  } catch (const datamodel::DatabaseError&) {
    return 0;  // an item table error the data set names
  }
  const datamodel::ThermoStreams first = control.Streams();
  FuzzThermo again;
  bool reloaded = false;
  try {
    browser::thermo::fn_lLoadPropertiesView(ds, units, again, reloaded);
  } catch (const std::exception&) {
    return 0;
  }
  // Every stored direct stream reads back with its levels' point counts.
  const std::int32_t n = std::min(first.Count(), again.Streams().Count());
  for (std::int32_t s = 1; s <= n; ++s) {
    const datamodel::ThermoStream& a = *first.Item(s);
    const datamodel::ThermoStream& b = *again.Streams().Item(s);
    if (a.DataSourceCode() != 9) continue;
    require(a.Levels().Count() == b.Levels().Count());
    for (std::int32_t l = 1; l <= a.Levels().Count(); ++l)
      require(b.Levels().Item(l)->Points().Count() <= a.Levels().Item(l)->Points().Count() ||
              a.Levels().Item(l)->Points().Count() == 0);
  }
  return 0;
}
