#pragma once
// The whole-input check (CheckInputFile): every value of the case through
// the item checks, block by block in a fixed order, under the unit set its
// control items give, until the user answers Cancel.
//
// The pass is the data model's one implementation (checkInput), which the
// library's fn_iCheckInputData runs too. The program's context
// (programInputCheckContext) uses its data set and globals, shows the status
// caption and the hourglass, and takes giPressureLevel as its level counter.

#include <cstdint>

#include "datamodel/checks/input_check_pass.h"

namespace keld::app {

using datamodel::CheckedGroup;
using datamodel::checkInput;
using datamodel::InputCheckContext;
using datamodel::unitSetOfText;

InputCheckContext programInputCheckContext();

// The program's pass: 1 when gbFatalErrorFound is set, else 0.
std::int16_t CheckInputFile();

}  // namespace keld::app
