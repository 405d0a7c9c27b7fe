#pragma once
// Automation values: a tagged value of one of the automation types, an array
// of them, or a reference to another value (a by-reference argument).
//
// Type numbers are those of automation (VarType), so a value can be written
// with its type number and read back as the same value. Texts are UTF-8.
// Conversions follow automation's rules: integers are range-checked
// (DISP_E_OVERFLOW), reals round half to even when they become integers,
// true is -1, texts parse as locale-independent numbers ("1.5", " -2E3 ") or
// "True"/"False", and a value that has no form in the wanted type gives
// DISP_E_TYPEMISMATCH. Reals become texts with 7 (single) or 15 (double)
// significant digits in the shortest of plain and exponent form ("0.1",
// "1.5E+25"); a Boolean becomes "-1" or "0"; a currency amount up to four
// decimals ("12.5"); a date "YYYY-MM-DD" with " HH:MM:SS" when it has a time.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hresult.h"
#include "platform/unknown.h"

namespace keld::platform {

enum class VarType : std::uint16_t {
  Empty = 0,
  Null = 1,
  I2 = 2,
  I4 = 3,
  R4 = 4,
  R8 = 5,
  Currency = 6, // a 64-bit count of ten-thousandths
  Date = 7,     // days since 1899-12-30, the fraction the time of day
  String = 8,
  Dispatch = 9, // an object reached by late binding
  Error = 10,   // a result code (DISP_E_PARAMNOTFOUND marks an omitted argument)
  Bool = 11,
  Variant = 12, // as element type only: an array of mixed values
  Unknown = 13, // an object
  I1 = 16,
  UI1 = 17,
  UI2 = 18,
  UI4 = 19,
  I8 = 20,
  UI8 = 21,
  Int = 22,
  UInt = 23,
};

// Flags of a type number: an array of the type, a reference to a value.
inline constexpr std::uint16_t kVtArray = 0x2000;
inline constexpr std::uint16_t kVtByRef = 0x4000;

class VariantArray;

class Variant {
public:
  Variant() = default;
  Variant(std::int16_t v) : type_(VarType::I2) { i_ = v; }
  Variant(std::int32_t v) : type_(VarType::I4) { i_ = v; }
  Variant(float v) : type_(VarType::R4) { f_ = v; }
  Variant(double v) : type_(VarType::R8) { d_ = v; }
  Variant(bool v) : type_(VarType::Bool) { i_ = v ? -1 : 0; }
  Variant(std::string v) : type_(VarType::String), s_(std::move(v)) {}
  Variant(std::string_view v) : type_(VarType::String), s_(v) {}
  Variant(const char* v) : type_(VarType::String), s_(v != nullptr ? v : "") {}
  // An object; `kind` is Unknown, or Dispatch for an object meant for late binding.
  Variant(Ref<Unknown> object, VarType kind = VarType::Unknown);
  Variant(VariantArray array);

  static Variant null();
  static Variant error(HResult code);
  static Variant currency(std::int64_t tenThousandths);
  static Variant date(double days);
  // A value of any integer type (I1 to UInt, Bool, Error), range-checked: an
  // integer that does not fit gives an Empty value.
  static Variant integer(VarType type, std::int64_t value);
  static Variant unsignedInteger(VarType type, std::uint64_t value);
  // A reference to another value, which must outlive this one.
  static Variant byRef(Variant& target);

  Variant(const Variant& other);
  Variant(Variant&& other) noexcept;
  Variant& operator=(const Variant& other);
  Variant& operator=(Variant&& other) noexcept;
  ~Variant();

  // The type of the value (of the referred value for a reference; the element
  // type for an array).
  VarType type() const { return deref().type_; }
  // The full type number: the type with kVtArray for an array, or kVtByRef
  // with Variant for a reference.
  std::uint16_t vt() const;
  bool isEmpty() const { return !isArray() && type() == VarType::Empty; }
  bool isByRef() const { return ref_ != nullptr; }
  bool isArray() const { return deref().array_ != nullptr; }
  bool isObject() const;

  // The referred value of a reference, else this value.
  Variant& target() { return ref_ != nullptr ? ref_->target() : *this; }
  const Variant& deref() const { return ref_ != nullptr ? ref_->deref() : *this; }

  // The stored value, by kind (the referred value's for a reference): the
  // integer of any integer type, Bool (-1 or 0), Error and Currency (its
  // ten-thousandths); the real of R4, R8 and Date; the text; the object; the array.
  std::int64_t integerValue() const { return deref().i_; }
  std::uint64_t unsignedValue() const { return deref().u_; }
  double realValue() const;
  const std::string& stringValue() const { return deref().s_; }
  const Ref<Unknown>& objectValue() const { return deref().object_; }
  const VariantArray& arrayValue() const;
  VariantArray& arrayValue();

  // The value converted to another type (not an array type); out is set only
  // on success.
  HResult changeType(VarType to, Variant& out) const;
  std::optional<std::string> toString() const;
  std::optional<std::int16_t> toInt16() const;
  std::optional<std::int32_t> toInt32() const;
  std::optional<float> toFloat() const;
  std::optional<double> toDouble() const;
  std::optional<bool> toBool() const;

  // Same type and value (objects by identity, arrays element by element).
  friend bool operator==(const Variant& a, const Variant& b);

private:
  VarType type_ = VarType::Empty;
  union {
    std::int64_t i_ = 0;
    std::uint64_t u_;
    double d_;
    float f_;
  };
  std::string s_;
  Ref<Unknown> object_;
  std::unique_ptr<VariantArray> array_;
  Variant* ref_ = nullptr;
};

// One dimension of an array: its lowest index and its number of elements.
struct ArrayBound {
  std::int32_t lower = 0;
  std::uint32_t count = 0;
};

// An array of values of one element type, of one or more dimensions, the first
// index varying fastest.
class VariantArray {
public:
  VariantArray() = default;
  // Elements start as the element type's zero (Empty for VarType::Variant).
  VariantArray(VarType elementType, std::vector<ArrayBound> bounds);
  static VariantArray vector(VarType elementType, std::uint32_t count, std::int32_t lower = 0);

  VarType elementType() const { return elementType_; }
  const std::vector<ArrayBound>& bounds() const { return bounds_; }
  std::size_t size() const { return elements_.size(); }

  // The element at the indices (one per dimension), or nullptr outside the bounds.
  Variant* at(std::span<const std::int32_t> indices);
  const Variant* at(std::span<const std::int32_t> indices) const;
  Variant* at(std::initializer_list<std::int32_t> indices) {
    return at(std::span<const std::int32_t>(indices.begin(), indices.size()));
  }
  const Variant* at(std::initializer_list<std::int32_t> indices) const {
    return at(std::span<const std::int32_t>(indices.begin(), indices.size()));
  }
  // Stores the value converted to the element type: DISP_E_BADINDEX outside
  // the bounds, or the conversion's failure.
  HResult set(std::span<const std::int32_t> indices, const Variant& value);
  HResult set(std::initializer_list<std::int32_t> indices, const Variant& value) {
    return set(std::span<const std::int32_t>(indices.begin(), indices.size()), value);
  }

  // All elements in storage order.
  std::vector<Variant>& elements() { return elements_; }
  const std::vector<Variant>& elements() const { return elements_; }

  friend bool operator==(const VariantArray&, const VariantArray&);

private:
  std::optional<std::size_t> offset(std::span<const std::int32_t> indices) const;

  VarType elementType_ = VarType::Variant;
  std::vector<ArrayBound> bounds_;
  std::vector<Variant> elements_;
};

// Whether a type can be held by a Variant (not counting Variant, which is an element type only).
bool isValueType(VarType type);

} // namespace keld::platform
