/*
 * Throws the library's single exception type, and narrows wide integers to 16 bits with an
 * Overflow error instead of wrapping around.
 */
#include "datamodel/model/error.h"

namespace keld::datamodel {

void raise(ErrorKind kind, const std::string& what) { throw DatabaseError(kind, what); }

std::int16_t to16(long long value, const char* what) {
  if (value < INT16_MIN || value > INT16_MAX)
    raise(ErrorKind::Overflow,
          std::string(what) + " " + std::to_string(value) + " does not fit 16 bits");
  return static_cast<std::int16_t>(value);
}

}  // namespace keld::datamodel
