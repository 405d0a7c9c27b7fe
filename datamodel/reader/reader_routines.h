#pragma once
// The routines of the input-file reader and of the default-data loader that
// the data set reaches through its seams, and the helpers they share.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

#include "datamodel/model/data_set.h"

namespace keld::datamodel {

// ---- default data ----
void sb_InitDefaultData(DBDataSet& dataSet);
void sb_SetItemToDefault(ItemDataTypes& table, std::int16_t position, ItemDataType& value,
                         DBDataSet& dataSet);
void sb_SetPropertyItemToDefault(ItemDataType& value, ItemTypes& items, std::int16_t position);
void sb_SetItemDefaultWithUnits(ItemDataTypes& table, std::int16_t index, std::int16_t position,
                                DBDataSet& dataSet);
void sb_SetPropertyPointDefaults(std::int16_t stream, std::int16_t point, DBDataSet& dataSet);
// The family settings file's General/DefaultUnits, trimmed ("" when absent).
std::string DefaultUnits(DBDataSet& dataSet);

// ---- reading ----
void sb_ReadInputCards(const std::string& sFileName, DBDataSet& dataSet, QRIStream* qriStream);
void sb_ReadXMLFileVersion(const std::string& sFileName, std::int16_t& iMajor,
                           std::int16_t& iMinor);
void sb_PlaceRecordLine(std::int16_t iRecordNumber, const std::string& sLine,
                        std::int16_t iLastPosition, ItemDataTypes& xtData,
                        std::int16_t iRepeatIndex, std::int16_t iBlockRecord, DBDataSet& dataSet);

// ---- deck text ----
// A field's number as the engine reads it (the deck's number rule: an
// exponent may come without its letter, "5.944+3"; a blank, "," or "/" ends
// the number); 0 when the field gives none (blank, "*", or a text the rule
// cannot read, as "1e2").
double deckNumber(const std::string& text);
// A field as the engine reads it: a number, a keyword's value (the three
// characters where the number rule stopped), not given (blank, "*", ","), or
// a text that is neither (the engine takes it as not given).
struct EngineField {
  enum Kind { NotGiven, Number, Keyword, Unreadable } kind = NotGiven;
  float value = 0.0f;
};
EngineField engineField(const std::string& text, std::int16_t record);
// The text the library holds for a numeric field of a record line, so that
// it and the engine read it alike: a number in a form both read to the same
// single, a keyword as its number, "*" for a text that another reader would
// take as a number but the engine cannot read (`unreadable` then true), and
// any other text as given. With `number`, the held text's deckNumber there.
std::string engineNumberText(const std::string& text, std::int16_t record, bool& unreadable,
                             double* number = nullptr);
// A number rounded to 16 bits, halves to even; outside the range (or not
// finite) an Overflow error naming what.
std::int16_t round16(double value, const std::string& what);
// The same, with the name made by `what()` only for the error (the fields of
// a line are rounded without a text that names the line for each).
template <class MakeWhat>
std::int16_t round16(double value, const MakeWhat& what)
  requires std::invocable<const MakeWhat&>
{
  if (std::isfinite(value) && value >= -32768.5 && value <= 32767.5) {
    const double r = std::nearbyint(value);  // the default rounding: halves to even
    if (r >= -32768.0 && r <= 32767.0) return static_cast<std::int16_t>(r);
  }
  return round16(value, std::string(what()));
}
// A deck line as an error names it: line "<the line>".
std::string lineText(const std::string& line);
// Columns first..first+width-1 (from 1) of a line, fewer at its end.
std::string deckField(const std::string& line, int first, int width);
// The number the engine reads for a keyword in a numeric field of a record
// (Y/N, S/B/M, F/I, T/G/D/W/X, A/C/D/K on 160, A/V on 102, at the column where
// the number rule stopped), or nothing for a number or another text.
std::optional<int> engineKeyword(const std::string& text, std::int16_t record);
// The START line in the engine's columns: each token after up to three
// blanks, as the engine reads it (tag 7-11, format word 13-15, output letter
// 17, run type 19-23, run identifier 25-28 after up to ten blanks); columns
// after the identifier keep their places.
std::string startLineInEngineColumns(const std::string& line);
// The stream index (0 up) of a 202 or 302 line, or the component or level
// index of a 402 or 350 line, from field 1. With `letters` (KELD), "T" and
// `second` are the tube and the other side: field 1 is rewritten to 1 or 2,
// right-aligned or at the field's start as `rightAligned` says.
std::int16_t streamFieldIndex(std::string& line, bool letters, char second, bool rightAligned);

}  // namespace keld::datamodel

namespace keld::datamodel {

// ---- repeat lines ----
// The lines of a KELD repeat record that the engine holds: 108 blank and A
// to Z (27), 603 and 604 blank and A to W (24); 1 for any other record.
int keldRepeatLines(int record);

// ---- free format ----
// The free-format line in fixed form (result); on failure the data set's
// ErrorReadingInputFile is set and result is left as it was.
void sb_ConvertFreeToFixed(std::string& sLine, std::string& sResult, DBDataSet& dataSet);
// The same, raising the error (naming the line) instead of setting the flag.
std::string convertFreeToFixedOrRaise(std::string& sLine, const std::string& programName);

// ---- property lines ----
using PropertyUnits = std::int16_t[16][11];
void sb_ReadPPStreamRecords(std::int16_t iRecNum, std::string& sLine, std::int16_t iStream,
                            PropertyUnits& iPropertyUnits, DBDataSet& dataSet);
void sb_ReadPPTableRecords(std::int16_t iRecNum, std::string& sLine, std::int16_t iIndex,
                           std::int16_t iComponent, DBDataSet& dataSet);
void sb_Read311Data(std::int16_t iRecNum, std::string& sLine, std::int16_t iStream,
                    std::int16_t& iContinuation, DBDataSet& dataSet, std::int16_t& iNextSlot);
void sb_Read350Data(std::int16_t i304Value, std::int16_t iRecNum, std::string& sLine,
                    std::int16_t iStream, std::int16_t& iContinuation, DBDataSet& dataSet);
void sb_Read411Data(std::int16_t iRecNum, std::string& sLine, std::int16_t iStream,
                    std::int16_t iComponent, std::int16_t& iContinuation, DBDataSet& dataSet);

// Shows that a line was refused (its indexes lie outside the tables); reading goes on.
void refuseLine(const std::string& why, const std::string& line);
// The box of a line one of whose values is not taken as the deck gives it
// (the record placer shows none while it places a line again as a copy).
void refuseValue(const std::string& why, const std::string& line);

}  // namespace keld::datamodel

namespace keld::datamodel {

// ---- after reading ----
// What the conversions after reading need of the read.
struct ReadOutcome {
  bool bOldVersion = false;
  bool bOldQortFile = true;     // not a QORT XML form of version 5.10 or later
  bool bExchangerData = false;  // the XML form held Exchanger elements
  bool bFurnFuelLines = false;  // a FURN line 161 or 173 was read
};
// The conversions of older versions (KELD5 geometry, FURN1 heater data, FURN
// data without records 161 and 173, QORT endlengths and mechanical link).
void convertAfterReading(DBDataSet& dataSet, const ReadOutcome& read);

// A value of a table by the record and item of its definition: the first
// entry of positions 0 to iLast, six entries on per index, in the table's
// row iStep. False (the value unchanged) when no entry matches.
bool sb_GetTableValue(std::int16_t iLast, ItemDataTypes& xtData, std::int16_t iRecord,
                      std::int16_t iItem, std::int16_t iIndex, std::int16_t iStep,
                      DBDataSet& dataSet, ItemDataType& xtValue, eItemDataSource idsSource);
// Stores the value there by the entry's data type, with the source given.
bool sb_PutTableValue(std::int16_t iLast, ItemDataTypes& xtData, std::int16_t iRecord,
                      std::int16_t iItem, std::int16_t iIndex, std::int16_t iStep,
                      DBDataSet& dataSet, ItemDataType& xtValue, eItemDataSource idsSource);
// The post-read settings; an error here sets ErrorReadingInputFile.
void sb_ReadReqValues(DBDataSet& dataSet);
void sb_FillMaterialEnumerations(DBDataSet& dataSet);

}  // namespace keld::datamodel
