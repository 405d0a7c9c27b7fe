#pragma once
// The reader's calls into later parts of the library: the XML form's deck
// reading and the sibling programs' corrections. Until those parts are built
// each refuses plainly with an error that names what is missing, which ends
// the read through the reader's error handling.

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/model/data_set.h"

namespace keld::datamodel {

struct ReaderOutSeams {
  // Reads the thermodynamics configuration of the XML form; true in
  // bExchangerData when the file holds an Exchanger element.
  void (*sb_ReadXMLInputDocument)(const std::string& sFileName, DBDataSet& dataSet,
                                  bool& bExchangerData);
  std::int16_t (*sb_CorrectProgramSpecificItem)(NewItemType& definition, const std::string& sLine,
                                                std::int16_t iRepeatIndex, ItemDataType& value,
                                                DBDataSet& dataSet);
  void (*sb_EnableGeometryItems)(DBDataSet& dataSet, bool enable);
  // 1 when a line's free-to-fixed conversion failed.
  std::int16_t (*sb_SetHeaterConfigurationKeyword)(DBDataSet& dataSet,
                                                   std::vector<std::string>& lines,
                                                   std::string& line);
};

ReaderOutSeams& readerOutSeams();
void resetReaderOutSeams();

}  // namespace keld::datamodel
