#pragma once
// The merge of a scanned process-stream file into the case input: the
// process conditions of each chosen stream block, and the chosen property
// sets as new pressure levels of the receiving streams, every number
// converted from the file's base units into the unit set the receiving
// stream already uses. A stream holds at most kMaxPressureLevels levels; a
// target outside the case's streams and values beyond a table record's own
// points are not stored.

#include <cstdint>

#include "app/import/psf_scanner.h"

namespace keld::app::psf {

inline constexpr std::int16_t kMaxPressureLevels = 10;

// The whole merge: title, process data, property sets, refresh.
void sb_MergeInterfaceFile(const PSFScanner& scanner);
// A case without streams (a new case) gains the streams the file's chosen
// targets name, as if the Case form had stored the count; a case of this
// program gets its two streams. A case with streams keeps its count.
void sb_ProvideCaseStreams(const PSFScanner& scanner);
// The unit set of a stream's process data (record 201 item 2).
std::int16_t fn_iProcessUnitsSet(std::int16_t stream);
// The unit set the merge converts a stream's property data into: that of
// record 301 item 9, with an empty item (set 0) taken as SI.
std::int16_t fn_iPropertyMergeUnitsSet(std::int16_t stream);
// The stream table position of the first point of table record `record` at
// level (from 1); -1 when the table holds no such record.
std::int16_t fn_iTableRow(std::int16_t record, std::int16_t level);
// The table positions of one level (the stream table's item count).
std::int16_t fn_iTableRowsPerLevel();
// The points table record `record` owns (0 when the table holds none).
std::int16_t fn_iTableRecordPoints(std::int16_t record);
// Empties a stream's property data: no levels, every level's items at their
// defaults, every table value not given.
void sb_ClearStreamProperties(std::int16_t stream);
void sb_MergeProcessData(std::int16_t stream, const PSFStream& source);
void sb_MergePropertySet(std::int16_t stream, std::int16_t level, const PSFPropertySet& set,
                         std::int16_t unitSet);

}  // namespace keld::app::psf
