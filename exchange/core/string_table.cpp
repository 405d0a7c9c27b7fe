/*
 * Turns message numbers into the server's fixed texts and ExchangeErrc codes into words, by plain
 * switches without shared state. An unknown number still gives a visible text, an unknown code an
 * empty one.
 */
#include "exchange/core/string_table.h"

#include "exchange/core/exchange_error.h"

namespace keld::exchange {

// Number 2 has no case, so it comes back as "##### 2" instead of failing.
std::string fnGetResourceText(int id) {
  switch (id) {
    case 1: return "You have not saved the changed data! Do you want to Save it now?";
    case 3: return "Exchange Server Error";
    case 4: return "Error!";
    case 5: return "Invalid Entry  in Country";
    case 6: return "Invalid Entry  in Currency";
    case 7: return "Invalid Entry in Currency Conversion Factor";
    case 8: return "Unregistered client";
    case 9: return "A text cannot hold a double quote or a line break.";
    case 10: return "The currency table could not be written:";
    case 11: return "Country";
    case 12: return "Currency";
    case 13: return "Conversion\nFactor";
    case 14: return "The currency table file is damaged:";
    case 15: return "The table holds what came before the damage; a save replaces the file.";
    case 16: return "The currency table file cannot be read:";
    case 17: return "The table holds no currencies; a save replaces the file.";
    default: return "##### " + std::to_string(id);
  }
}

const char* ExchangeError::describe(ExchangeErrc code) {
  switch (code) {
    case ExchangeErrc::Overflow: return "Overflow";
    case ExchangeErrc::TypeMismatch: return "Type mismatch";
    case ExchangeErrc::SubscriptOutOfRange: return "Subscript out of range";
  }
  // Reached only by a value outside the cases above. With no default there, a compiler that checks
  // enum switches can report a code left out.
  return "";
}

// Gives the code as one word, TypeMismatch, where describe() gives "Type mismatch".
const char* ExchangeError::name() const {
  switch (code_) {
    case ExchangeErrc::Overflow: return "Overflow";
    case ExchangeErrc::TypeMismatch: return "TypeMismatch";
    case ExchangeErrc::SubscriptOutOfRange: return "SubscriptOutOfRange";
  }
  return "";
}

}  // namespace keld::exchange
