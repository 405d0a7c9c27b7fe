// The program's part of the databank fuzz target: a databank the data
// model's loader took is loaded as the program's databank, and every tab of
// every form is walked into its control slots as the forms' build, store and
// focus walk do, in every calculation mode (and in modes 0 and 9, which name
// no mode), in the basic and the full input. A walk either gives its slots,
// names a range outside a table, or fails with an error the forms' handlers
// report; the sanitizers report any access outside a table.

#include <cstdint>
#include <exception>
#include <fstream>
#include <string>
#include <string_view>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputforms/tab_logic.h"
#include "app/util/program_state.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/fuzz/own_folder.h"

void walkProgramForms(std::string_view bank) {
  using namespace keld::app;
  static const std::string path = [] {
    keld::platform::setPrompt([](const std::string&, const std::string&, int flags) {
      return keld::platform::defaultButton(flags);
    });
    // A databank the program cannot load ends nothing here.
    programEndAction() = [] {};
    gsProgramName = "KELD";
    giNumCalcModes = 8;
    for (std::size_t m = 0; m < giCalcModeMasks.size(); ++m)
      giCalcModeMasks[m] = static_cast<std::int16_t>(1 << m);
    return keld::platform::fuzz::ownFolder("form-walk") + "/databank.dat";
  }();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bank.data(), static_cast<std::streamsize>(bank.size()));
  }
  gobjDataSet().sb_ReadCompiledDatabank(path);
  for (std::int16_t mode = 0; mode <= 9; ++mode) {
    giCalcMode = mode;
    try {
      gobjDataSet().InitFormArrays();
    } catch (const std::exception&) {
      continue;
    }
    const std::int16_t forms = fn_iFormsMax();
    for (std::int16_t form = 0; form <= forms && form < 64; ++form)
      for (std::int16_t tab = 0; tab < 15; ++tab) {
        if (!tabforms::tabTypeOf(form, tab)) break;
        for (std::int16_t basic : {0, 1}) {
          try {
            const tabforms::TabWalk walk =
                tabforms::walkControlTab(form, tab, mode, basic, tabforms::programValueReader());
            // The slots number each kind's controls from 0, in item order.
            std::int16_t next[4] = {0, 0, 0, 0};
            for (const tabforms::Slot& slot : walk.entries) {
              const auto kind = static_cast<std::size_t>(slot.kind);
              if (slot.kind == tabforms::ControlKind::None) continue;
              if (kind >= 4 || slot.element != next[kind]++) __builtin_trap();
            }
          } catch (const std::exception&) {
          }
        }
      }
  }
}
