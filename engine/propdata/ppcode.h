#pragma once
// Databank codes of components named in the input.

#include <string_view>

namespace keld::engine {

// The databank code of the component `name` (20 characters) for data source
// 3 (the forty-component databank number 1-40), 4 and 5 (PPDS codes) and 7
// (DIPPR codes); 0 for any other source, a blank name or a name that is not
// known. The key is the five characters from the name's first non-blank
// character, compared exactly (the keys are upper case): the name or formula
// of one of the forty components, or a synonym.
void PPCODE(int source, std::string_view name, int& code);

}  // namespace keld::engine
