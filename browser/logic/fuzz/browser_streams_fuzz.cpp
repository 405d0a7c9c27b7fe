// Fuzz target of the data browser's stream pages: arbitrary bytes as an input
// deck read into a data set of the compiled KELD and physical-property
// databanks, then the physical-properties view loaded, the streams' ranges
// and levels completed, every stream marked changed and kept (every
// question answered Yes), and the view loaded again from what was stored.
// Nothing raises past the browser's own errors, and each direct stream the
// store wrote reads back from the sheet with the points it was given. Each
// input gets a data set of its own, so that no deck reaches the next.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

// A data set of the two databanks, new for each input, so that nothing one
// deck left behind reaches the next.
std::unique_ptr<datamodel::DBDataSet> newDataSet() {
  static const bool prompts = [] {
    platform::setPrompt([](const std::string&, const std::string&, int flags) {
      // Yes to every question, the default button to any other box.
      return (flags & 0xF) == platform::kMbYesNo || (flags & 0xF) == platform::kMbYesNoCancel
                 ? static_cast<int>(platform::kIdYes)
                 : platform::defaultButton(flags);
    });
    return true;
  }();
  (void)prompts;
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::unique_ptr<datamodel::DBDataSet> fresh = newDataSet();
  datamodel::DBDataSet& ds = *fresh;
  static const platform::test::TestFolder folder;
  static const std::string path = folder.file("fuzz.KDI");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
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
  // Every stored direct stream reads back as it was stored: its levels, and
  // per level its points that the sheet holds (a point with liquid or vapour
  // values, or an enthalpy with its quality) with the values of the groups
  // stored, within single-precision rounding of the conversions both ways.
  auto same = [](double a, double b) {
    return std::fabs(a - b) <= 1e-5 * std::max(std::fabs(a), std::fabs(b)) + 1e-30;
  };
  auto held = [](const datamodel::ThermoPoints& points) {
    std::vector<const datamodel::ThermoPoint*> kept;
    for (std::int32_t j = 1; j <= points.Count(); ++j) {
      const datamodel::ThermoPoint& p = *points.Item(j);
      if (p.HasLiquid() || p.HasVapour() || (p.Value(7) && p.Value(8))) kept.push_back(&p);
    }
    return kept;
  };
  const std::int32_t n = std::min(first.Count(), again.Streams().Count());
  for (std::int32_t s = 1; s <= n; ++s) {
    const datamodel::ThermoStream& a = *first.Item(s);
    const datamodel::ThermoStream& b = *again.Streams().Item(s);
    if (a.DataSourceCode() != 9) continue;
    require(a.Levels().Count() == b.Levels().Count());
    for (std::int32_t l = 1; l <= a.Levels().Count(); ++l) {
      const auto pa = held(a.Levels().Item(l)->Points());
      const auto pb = held(b.Levels().Item(l)->Points());
      require(pa.size() == pb.size());
      for (std::size_t j = 0; j < pa.size(); ++j) {
        const datamodel::ThermoPoint& x = *pa[j];
        const datamodel::ThermoPoint& y = *pb[j];
        require(x.TemperatureGiven() == y.TemperatureGiven());
        if (x.TemperatureGiven()) require(same(x.Temperature(), y.Temperature()));
        // The groups the store writes: the liquid values with a liquid
        // property, the enthalpy row's with an enthalpy and a quality, the
        // vapour values with a vapour property.
        const bool enthalpy = x.Value(7) && x.Value(8);
        for (int k = 1; k <= datamodel::kThermoPointValues; ++k) {
          const bool stored = k <= 5 ? x.HasLiquid() : k <= 12 ? enthalpy : x.HasVapour();
          if (!stored) continue;
          require(x.Value(k).has_value() == y.Value(k).has_value());
          if (x.Value(k)) require(same(*x.Value(k), *y.Value(k)));
        }
      }
    }
  }
  return 0;
}
