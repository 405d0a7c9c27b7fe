#pragma once
// Field formatters of the input echo and the result-page texts: conversion of
// record-line values from the engine's internal units to a units system and
// their unit labels, a real in ten characters, the code text and spacing of a
// coded-option entry, and the last non-blank character of a text. The option
// texts of the description tables are in description_tables.h.
//
// Units systems: 0 internal units (no conversion, no labels), 1 S.I., 2
// British, 3 Metric. Quantity codes 1 to 39 name a physical quantity; 40 to 50
// have a blank label and the factor 1.

#include <span>
#include <string>
#include <string_view>

namespace keld::engine {

// Size of one output unit of quantity `q` in units system `s`, in internal
// units: a value in output units is the internal value divided by it. 1 for
// system 0, for codes 40 to 50 and for anything outside the table.
float echoUnitFactor(int q, int s);
// The 14-character unit label of quantity `q` in units system `s` without its
// trailing blanks ("(FT2)"); empty for system 0 and codes without a label.
std::string_view echoUnitLabel(int q, int s);

// Converts the values in place from internal units to units system `units`,
// each by its quantity code in `codes` (the two spans are of one length, NF).
// The unset marker 1E-20 becomes 0; a code of 0 or below leaves its value as
// it is. Temperatures (code 3): `temperatureMode` 2 converts them as
// differences, any other value as absolute temperatures held in kelvin
// (degrees C, or degrees F in British units; 0 K or below gives 0).
void ECHCNV(std::span<float> values, std::span<const int> codes, int temperatureMode, int units);

// Unit labels of the quantity codes in units system `units`: each label is
// the table label blank-padded to the width of the caller's text in `labels`
// (a text of width 0 takes the table's 14; a narrower text cuts the label),
// and its length the position of its last non-blank character within the
// text. System 0 or below and codes 0 or below give a blank label of length 1.
void ECHUNT(std::span<const int> codes, int units, std::span<int> lengths,
            std::span<std::string> labels);

// `value` written into `text` (10 characters): format index 1 gives E10.4,
// index k from 2 to 10 F10.(k-2). An index outside 1 to 10 is taken as 1. A
// value too wide for the field prints as asterisks.
void ECHREL(std::string& text, int formatIndex, float value);

// Code text of an option code (mode 1, "(n)") or a count (mode 2, "n") and
// the spacing of a 51-character coded-option entry for an option text of
// `optionLength` characters. `codeText` becomes 6 characters, left-aligned; a
// value of 0 or below gives "-". `length` is the code text's length (closing
// parenthesis included), `gap` = 13 - optionLength (at least 1) and
// `headLength` = 51 - (length + optionLength + gap), the characters of the
// item text that the entry keeps.
void ECHNUM(std::string& codeText, int mode, int n, int& length, int& gap, int& headLength,
            int optionLength);

// Position (1-based) of the last non-blank character among the first `n`
// characters of `text` (fewer when the text is shorter), or 1 when they are
// all blank.
int LSTNBL(std::string_view text, int n);

}  // namespace keld::engine
