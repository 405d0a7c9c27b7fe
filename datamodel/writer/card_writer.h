#pragma once
// The new-style record line writer: the card lines of one block of records
// of a case, 64 columns each, to the open deck file or to the storage stream.

#include <cstdint>
#include <ostream>
#include <string>

#include "datamodel/model/data_set.h"
#include "datamodel/reader/reader_context.h"

namespace keld::datamodel {

// The data set's line sink during a write; the units set of the block being
// written is the context's giUnits (reader_context.h).
CardWriterState& cardWriterState(DBDataSet& objDataSet);

// Writes one line: to the data set's open deck file followed by CR LF, or,
// when bStorage is set, through member 7 of the stream. A line the sink
// refuses is a file error.
void sb_WriteCardLine(std::int16_t bStorage, const std::string& sLine, QRIStream* objStream,
                      DBDataSet& objDataSet);

// Writes the lines of positions iFirst to iLast of the table at repeat index
// iIndex; iBlockRec is the block's record (0 START, 1 options, 101 geometry,
// 201 process, 601, 603, 604, 701, 801).
void sb_WriteNewRecordCards(std::int16_t iBlockRec, ItemDataTypes& items, std::int16_t iFirst,
                            std::int16_t iLast, std::int16_t iIndex, DBDataSet& objDataSet,
                            QRIStream* objStream);

// The text of a given real in its field of `width` columns (10 when not
// positive), in upper case: the stored text with the locale's decimal
// separator written as ".", as it stands when it fits, otherwise
// fitNumberInColumns of the value.
std::string realFieldText(std::string text, float value, std::int16_t width, char separator);

// The record text of columns 1-3 ("START" for record 0).
std::string recordText(std::int16_t record);

}  // namespace keld::datamodel
