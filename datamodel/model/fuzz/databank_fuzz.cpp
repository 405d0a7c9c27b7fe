// Fuzz target: arbitrary bytes as a compiled databank and as a
// physical-property databank. The first byte chooses the loader and the
// program; a load either succeeds or fails with the library's error, and a
// loaded schema is then read back through the tab tables and value gets.
// Where the desktop program is built, a KELD databank the loader took is
// also loaded as the program's and its forms walked (walkProgramForms).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/reader_seams.h"
#include "platform/ui.h"

#ifdef KELD_FUZZ_PROGRAM_FORMS
void walkProgramForms(std::string_view bank);
#endif

using namespace keld::datamodel;

namespace {

void readBack(DBDataSet& ds) {
  for (std::int32_t f = 0; f < ds.gxtForms()->Count() && f < 64; ++f)
    for (std::int16_t t = 0; t < ds.gxtTabInfo()->Item(IndexKey(static_cast<long>(f)))->iNumTabs;
         ++t) {
      try {
        ds.CheckTabVisibility(static_cast<std::int16_t>(f), t);
      } catch (const DatabaseError&) {
      }
    }
  ItemDataTypes* tables[] = {ds.gxtStartData().get(), ds.gxtOptionData().get(),
                             ds.gxtGeomData().get(),  ds.gxtProcessData().get(),
                             ds.gxt500Data().get(),   ds.gxt600Data().get(),
                             ds.gxt700Data().get(),   ds.gxt800Data().get()};
  for (ItemDataTypes* table : tables)
    for (std::int32_t k = 0; k < table->Count() && k < 256; ++k) {
      auto t = table->Item(static_cast<std::int16_t>(k));
      ItemDataType v;
      std::int16_t type = 0;
      try {
        ds.sb_getInputValue(t->iInpRecNum(), t->iItemNumber(), 1, 0, v, type);
        ds.sb_PutInputValue(t->iInpRecNum(), t->iItemNumber(), 1, 0, v, type, idsUser, false, false,
                            true);
      } catch (const DatabaseError&) {
      }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool once = [] {
    keld::platform::setPrompt([](const std::string&, const std::string&, int flags) {
      return keld::platform::defaultButton(flags);
    });
    readerWriterSeams().sb_InitDefaultData = [](DBDataSet&) {};
    return true;
  }();
  (void)once;
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  DBDataSet ds;
  const char* programs[4] = {"KELD", "FURN", "GIRD", "QORT"};
  ds.ProgramName(programs[(choice >> 1) & 3]);
  for (std::int16_t m = 0; m <= 8; ++m)
    ds.CalculationModes(m, static_cast<std::int16_t>(m == 0 ? 0 : 1 << (m - 1)));
  ds.CalculationMode(static_cast<std::int16_t>((choice >> 3) % 9));
  try {
    if (choice & 1) {
      ds.loadPPPDatabank(bytes, "pppdb.dat");
    } else {
      ds.loadCompiledDatabank(bytes, "FUZZdb.dat");
      readBack(ds);
#ifdef KELD_FUZZ_PROGRAM_FORMS
      if (ds.ProgramName() == "KELD") walkProgramForms(bytes);
#endif
    }
  } catch (const DatabaseError&) {
  }
  return 0;
}
