#pragma once
// The one exception type of the data-model library, and the checked 16-bit
// arithmetic that every position, count and rounded number goes through.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace keld::datamodel {

enum class ErrorKind {
  OutOfRange,       // a position or index outside its table
  Overflow,         // a 16-bit sum, product or conversion that does not fit
  InvalidArgument,  // an argument the operation cannot take
  DuplicateKey,     // a collection key that is already there
  File,             // a databank or file that cannot be read as it must be
  Conversion,       // the units-conversion component cannot convert a value
  NotInBuild,       // a routine of a later part of the library
  Internal,         // an operation for the library's own modules only
  PointerAlreadyInitialized,
};

class DatabaseError : public std::runtime_error {
 public:
  DatabaseError(ErrorKind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  ErrorKind kind() const { return kind_; }

 private:
  ErrorKind kind_;
};

[[noreturn]] void raise(ErrorKind kind, const std::string& what);

// A value as a 16-bit integer; a value outside -32768..32767 is an overflow error.
std::int16_t to16(long long value, const char* what = "16-bit value");
inline std::int16_t add16(long long a, long long b) { return to16(a + b, "16-bit sum"); }
inline std::int16_t mul16(long long a, long long b) { return to16(a * b, "16-bit product"); }

// The error number of "Pointer already initialized" (hexadecimal 80000700).
inline constexpr std::int32_t kPointerAlreadyInitialized = -2147481856;

}  // namespace keld::datamodel
