#include "datamodel/reader/reader_seams_out.h"

#include "datamodel/model/error.h"
#include "datamodel/writer/xml_reading.h"

namespace keld::datamodel {

namespace {

ReaderOutSeams defaults() {
  ReaderOutSeams s{};
  s.sb_ReadXMLInputDocument = sb_ReadXMLInputDocument;
  s.sb_CorrectProgramSpecificItem = [](NewItemType&, const std::string&, std::int16_t,
                                       ItemDataType&, DBDataSet& ds) -> std::int16_t {
    raise(ErrorKind::NotInBuild,
          "the item corrections of program " + ds.ProgramName() + " are not in this build");
  };
  s.sb_EnableGeometryItems = [](DBDataSet& ds, bool) {
    raise(ErrorKind::NotInBuild,
          "the geometry items of program " + ds.ProgramName() + " are not in this build");
  };
  s.sb_SetHeaterConfigurationKeyword = [](DBDataSet& ds, std::vector<std::string>&,
                                          std::string&) -> std::int16_t {
    raise(ErrorKind::NotInBuild, "the conversion of older decks of program " + ds.ProgramName() +
                                     " is not in this build");
  };
  return s;
}

}  // namespace

ReaderOutSeams& readerOutSeams() {
  static ReaderOutSeams seams = defaults();
  return seams;
}

void resetReaderOutSeams() { readerOutSeams() = defaults(); }

}  // namespace keld::datamodel
