#pragma once
// A text snapshot of the working variables that the input transfer fills: one
// line per value, "BLOCK MEMBER value" (array elements with their indices,
// only those that are not zero), reals in their shortest exact form.

#include <string>
#include <vector>

namespace keld::engine {

std::vector<std::string> snapshotWorkingVariables();

}  // namespace keld::engine
