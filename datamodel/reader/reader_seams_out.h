#pragma once
// The reader's calls into other parts of the library: the XML form's reading
// and the sibling programs' corrections. Tests may replace them.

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
  // May rewrite the line and change the placer's repeat index.
  void (*sb_CorrectProgramSpecificItem)(NewItemType& definition, std::string& sLine,
                                        std::int16_t& iRepeatIndex, ItemDataType& value,
                                        DBDataSet& dataSet);
  void (*sb_EnableGeometryItems)(DBDataSet& dataSet, bool enable);
  // 1 when a line's free-to-fixed conversion failed.
  std::int16_t (*sb_SetHeaterConfigurationKeyword)(DBDataSet& dataSet,
                                                   std::vector<std::string>& lines,
                                                   std::string& line);
};

// The routines in force: one table per process, which holds functions only
// and no state of any data set.
ReaderOutSeams& readerOutSeams();
void resetReaderOutSeams();

}  // namespace keld::datamodel
