#pragma once
// The physical-property block of a deck: the stream header records (301 to
// 306) and the component header records (401 to 404), laid out by the
// old-style schema of the property databank, and the property tables of a
// stream level or a component. Every line goes through sb_WriteCardLine.

#include <array>
#include <cstdint>

#include "datamodel/model/data_set.h"

namespace keld::datamodel {

// The distinct record numbers of a combined record type, ascending: the
// data set's lists of its component and stream header records.
using RecordList = std::array<std::int16_t, 11>;
RecordList& aiCompRecordList(DBDataSet& objDataSet);
RecordList& aiPropRecordList(DBDataSet& objDataSet);

// Fills aiList with the distinct record numbers of the iCount item types
// from position iFirst of xtItems (the first one whatever its number, then
// each new number other than -1), sorted ascending; returns the last
// position used. A twelfth number is an out-of-range error.
std::int16_t fn_iSortedRecordList(std::int16_t iCount, ItemTypes& xtItems, RecordList& aiList,
                                  std::int16_t iFirst = 0);

// The header lines of stream iStream (from 0) at pressure level
// iPressureLevel (from 1). iRecord301Item2 is the whole number of the text of
// record 301 item 2, iSignFlag the integer of record 301 item 19.
void sb_WritePPStreamRecords(std::int16_t iStream, std::int16_t iRecord301Item2,
                             std::int16_t iSignFlag, std::int16_t iPressureLevel,
                             DBDataSet& objDataSet, QRIStream* objStream);
// The header lines that go with 402 line iLine402 (from 1) of component
// iComponent (from 1): 401 with the first, 402 with each, 403 and 404 with
// the last. iSignFlag is the integer of record 401 item 18.
void sb_WritePPTableRecords(std::int16_t iLine402, std::int16_t iComponent, std::int16_t iSignFlag,
                            DBDataSet& objDataSet, QRIStream* objStream);

// The property tables of stream iStream at the level: iRecord301Item6 0 the
// records up to 323, 1 those from 321, any other all.
void sb_Write311Data(std::int16_t iStream, std::int16_t iRecord301Item6,
                     std::int16_t iPressureLevel, DBDataSet& objDataSet, QRIStream* objStream);
// The property tables of component iComponent in row iFirstIndex:
// iRecord401Item4 0 the records up to 416, 1 those from 431, any other all.
void sb_Write411Data(std::int16_t iFirstIndex, std::int16_t iComponent,
                     std::int16_t iRecord401Item4, DBDataSet& objDataSet, QRIStream* objStream);
// The phase components (record 350) and their compositions (351... and
// 371...) of a stream level. More phase components than the record numbers
// name (kLargestPhaseCount) is a file error: nothing of them is written.
void sb_Write350Data(std::int16_t iPhaseCount, std::int16_t iStream, std::int16_t iPressureLevel,
                     DBDataSet& objDataSet, QRIStream* objStream);
void sb_Write351Data(std::int16_t iPhaseCount, std::int16_t iStream, std::int16_t iPressureLevel,
                     DBDataSet& objDataSet, QRIStream* objStream);

}  // namespace keld::datamodel
