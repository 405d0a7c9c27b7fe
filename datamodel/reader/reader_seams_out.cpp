#include "datamodel/reader/reader_seams_out.h"

#include "datamodel/reader/sibling_rules.h"
#include "datamodel/writer/xml_reading.h"

namespace keld::datamodel {

namespace {

ReaderOutSeams defaults() {
  ReaderOutSeams s{};
  s.sb_ReadXMLInputDocument = sb_ReadXMLInputDocument;
  s.sb_CorrectProgramSpecificItem = sb_CorrectProgramSpecificItem;
  s.sb_EnableGeometryItems = sb_EnableGeometryItems;
  s.sb_SetHeaterConfigurationKeyword = [](DBDataSet& ds, std::vector<std::string>& lines,
                                          std::string& line) -> std::int16_t {
    std::int16_t error = 0;
    sb_SetHeaterConfigurationKeyword(ds, lines, line, error);
    return error;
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
