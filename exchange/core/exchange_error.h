#pragma once
// The errors a member of the currency server raises to its caller: a client
// receives them as errors of the call, the windows show their description.

#include <stdexcept>
#include <string>

namespace keld::exchange {

enum class ExchangeErrc { Overflow, TypeMismatch, SubscriptOutOfRange };

class ExchangeError : public std::runtime_error {
 public:
  explicit ExchangeError(ExchangeErrc code) : std::runtime_error(describe(code)), code_(code) {}
  ExchangeErrc code() const { return code_; }
  // The error's short name ("Overflow", "TypeMismatch", "SubscriptOutOfRange").
  const char* name() const;
  static const char* describe(ExchangeErrc code);

 private:
  ExchangeErrc code_;
};

}  // namespace keld::exchange
