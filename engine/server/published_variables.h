#pragma once
// The 198 variables that the unit operation publishes to its host, one table
// row each (variable_binding.h says what the columns mean), and one binding
// class per row, generated from the table.

#include <memory>
#include <span>

#include "engine/server/variable_binding.h"

namespace keld::engine::server {

inline constexpr int kPublishedVariables = 198;

// The published rows in creation order: row k has number k + 1.
std::span<const BindingRow> publishedRows();
// Six rows of the same family that are never published (number 0): the
// stream's total mass flow, inlet and outlet mass quality, inlet and outlet
// temperature and inlet pressure, copied back to the host unchanged.
std::span<const BindingRow> unpublishedRows();

// The material options (46) and their engine codes; option 0 is unset.
std::span<const float> materialCodes();

// A new binding of published variable `number` (1-198), of its own class;
// nothing for any other number.
std::unique_ptr<VariableBinding> makePublishedBinding(int number);
// A new binding of unpublished row k (0-5).
std::unique_ptr<VariableBinding> makeUnpublishedBinding(int k);

}  // namespace keld::engine::server
