#pragma once
// The record line writer's rules for the sibling programs of the family
// (FURN, VRAN, GIRD, QORT, TANLO): their own new-line tests, the FURN data
// scan of record 124, and the value texts of packed, moved and joined
// values. A case of any other program (KELD among them) meets none of them.

#include <cstdint>
#include <string>

#include "datamodel/model/data_set.h"

namespace keld::datamodel {

// FURN and VRAN: whether value v of definition d starts a new line (their
// own tests); other programs keep the general test's answer in newLine.
void programNewLine(const std::string& program, const NewItemType& d, const ItemDataType& v,
                    std::int16_t lineRecord, std::int16_t modeBits, bool& newLine);

// Records whose positive integers or reals give their line data even when
// no item sets the flag: 134 and 149, and FURN's 124.
bool scansGeometryRecord(const std::string& program, std::int16_t lineRecord);

// The enumeration rules (FURN packed values, QORT and TANLO letters and
// sealing strips, VRAN mode codes) on the text of an enumeration value of
// repeat index iIndex, after the general rule set the flag; text "skip"
// writes nothing for the value.
void programEnumerationText(DBDataSet& ds, ItemDataType& v, std::int16_t iIndex, std::string& text,
                            bool& hasData);

// GIRD's material names of record 101 (items 3 and 4): true when the rule
// gave the text, which the general rule of host enumerations then leaves.
bool programHostEnumerationText(const std::string& program, ItemDataType& v, std::string& text,
                                bool& hasData);

}  // namespace keld::datamodel
