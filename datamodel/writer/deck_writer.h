#pragma once
// The card-image deck writer: the whole deck of a case, block by block, to a
// file (in the XML form of the input file) or to a storage stream.

#include <cstdint>
#include <string>

#include "datamodel/model/data_set.h"

namespace keld::datamodel {

enum class RecordTest { Equal, NotEqual, AtLeast };

// The first position from `start` whose record passes the test against r;
// the block's item count when none does, `start` when it is past the end.
std::int16_t fn_iFindRecordPosition(ItemDataTypes& block, std::int16_t start, RecordTest test,
                                    std::int16_t r);

// The block writer the deck writer hands every range to.
void sb_WriteCardBlock(std::int16_t unitsRecord, ItemDataTypes& block, std::int16_t first,
                       std::int16_t last, std::int16_t index, DBDataSet& ds, QRIStream* stream);

// The geometry block, chosen per program.
void sb_WriteGeometryCards(DBDataSet& ds, QRIStream* stream);

// Writes the deck. With StructuredStorage clear the deck and its XML form
// are built in memory and replace the file only when complete: on any
// failure the file keeps its previous content. A failure shows message 79
// and gives 1; success gives 0.
std::int32_t sb_WriteInputCards(const std::string& fileName, DBDataSet& ds, QRIStream* stream);

}  // namespace keld::datamodel
