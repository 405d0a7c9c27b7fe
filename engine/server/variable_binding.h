#pragma once
// Variable bindings of the unit operation: each ties one host variable of
// the framework (host_framework.h) to one place, or one run of places, of the
// unit operation's data image, and copies the value between them: direction
// 1 from the host variable to the image (before a run), direction 0 from the
// image to the host variable (after a run or an import).
//
// A binding is described by one row of the table of published variables
// (published_variables.h): TaggedName, display name, kind, unit type, default,
// image position, element count, directions and conversion. The conversions:
//
//   none      in: rounded to single precision; out: widened
//   int       in: truncated toward zero into an integer word; out: widened
//   K         out: image - 273.15 (image kelvin, host degrees Celsius)
//   /1000     out: image / 1000
//   fouling   in: a value in the unset band [9.9E-21, 1.01E-20] leaves the word,
//             any other x 0.001; out: the band passes unchanged, any other x 1000
//   CK        in: exactly 1E-20 stores the unset marker, else + 273.15;
//             out: image - 273.15, or 1E-20 when that is below -273
//   pressure  in: the unset band leaves the word, any other x 1000;
//             out: the band passes unchanged, any other x 0.001
//   count     in: truncated, stored as a real; out: the real, at least 1
//   intcount  in: as int; out: the integer widened, at least 1
//   index     in: the option index as a real; out: the real truncated
//   index0    as index, but option 0 stores 1E-20
//   index1    in: index + 1; out: the real - 1 truncated (never below 0)
//   map       in: option 0 stores 1E-20, option i its code from the row's
//             code table (i itself beyond it); out: a real equal to a code
//             gives its option, any other is truncated
//   xside     in: options 0 and 1 store 3, 2 stores 4, 3 stores 2, any other
//             leaves the word; out: code 2, 3, 4 give options 0, 1, 2, any
//             other code is the option itself
//
// A host value that is no number (NaN) stores the unset marker; one beyond
// single precision stores the largest single real of its sign; a truncation
// beyond 32 bits stores the nearest 32-bit integer.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/server/host_framework.h"
#include "engine/server/unit_op_image.h"

namespace keld::engine::server {

enum class VariableKind { Numeric, Enum, Vector };

enum class Conversion {
  None,
  Int,
  K,
  Div1000,
  Fouling,
  Index,
  Index0,
  Index1,
  Map,
  CK,
  Pressure,
  Count,
  IntCount,
  Xside,
};

// Which directions a binding copies. OutReadIn: direction 0 copies the image
// to the host; direction 1 only reads the host value (and fails only when it
// cannot be read). OutRefuseIn: direction 0 copies; direction 1 fails.
enum class Direction { In, Out, Both, None, OutReadIn, OutRefuseIn };

// Where element r of a binding lies in the image.
enum class Place {
  Word,      // one fixed word
  PassPair,  // DTGM(field + 2(r mod 3), 7 + r div 3), field 1 or 2
  TubeBore,  // r = 0: DTGM(field, 35); r >= 1: DTGM(2r - 2 + field, 45)
  Ellipse,   // DTGM(field, 46 + r)
  Material,  // M(r) = DTGM(4,50), (1,51), (1,52), (4,52), then `field` fields on
  FinRow,    // DTGM(field, R(r) + row), R = 36, 39, 41, 43
  Refj,      // DTPF(q + 3(r mod 2), 10(set - 1) + 3 + r div 2): field = q, row = set
};

struct Position {
  Place place = Place::Word;
  std::size_t word = 0;
  int field = 0;
  int row = 0;
};

// The image word of element r.
std::size_t elementWord(const Position& p, int r);

// One row of the table of bindings.
struct BindingRow {
  int number = 0;  // place in creation order, 1-198 (0: never created)
  std::string taggedName;
  std::string displayName;
  VariableKind kind = VariableKind::Numeric;
  std::int32_t unit = eUnitUnitless;
  double defaultValue = 1E-20;  // numeric and vector; enumerations start at option 0
  Position position;
  int elements = 1;
  Direction direction = Direction::Both;
  Conversion conversion = Conversion::None;
  std::span<const char* const> options;  // enumerations, in index order
  std::span<const float> codes;          // map: the engine code of each option
};

// A host double as an image real: no number becomes the unset marker, a
// value beyond single precision the largest single real of its sign.
float toImageReal(double value);

// Whether a host value lies in the band of the unset marker.
bool inUnsetBand(double value);

// The conversions of one element (exposed for the tests of the table).
void storeNumber(const BindingRow& row, UnitOpImage& image, std::size_t word, double value);
double readNumber(const BindingRow& row, const UnitOpImage& image, std::size_t word);
void storeOption(const BindingRow& row, UnitOpImage& image, std::size_t word, std::int32_t index);
std::int32_t readOption(const BindingRow& row, const UnitOpImage& image, std::size_t word);

// What a binding reads and writes: its owner's data image.
class BindingOwner {
 public:
  virtual UnitOpImage& bindingImage() = 0;

 protected:
  ~BindingOwner() = default;
};

// The base of every binding class.
class VariableBinding {
 public:
  VariableBinding() = default;
  virtual ~VariableBinding() = default;
  VariableBinding(const VariableBinding&) = delete;
  VariableBinding& operator=(const VariableBinding&) = delete;

  // 1 on success, 0 on failure; direction 1 host to image, 0 image to host.
  virtual int Transfer(int direction) {
    (void)direction;
    return 0;
  }
  // 1 when the host variable was created and kept.
  virtual int Create() { return 0; }

  // Creates the host variable, then keeps the owner (whatever Create gave);
  // true when Create succeeded.
  bool SetOwner(BindingOwner* owner) {
    const int created = Create();
    owner_ = owner;
    return created == 1;
  }

  IBoundDataVariable* variable() const { return variable_.get(); }
  BindingOwner* owner() const { return owner_; }

 protected:
  Ref<IBoundDataVariable> variable_;
  BindingOwner* owner_ = nullptr;
};

// A binding that behaves as its table row says. Every published variable has
// its own class derived from this one (published_variables.cpp).
class RowBinding : public VariableBinding {
 public:
  int Transfer(int direction) override;
  int Create() override;
  virtual const BindingRow& row() const = 0;
};

// The factories of host variables. Each returns the new variable holding the
// one reference of its creation, or nothing (having released what it made)
// when the display name is empty, the type is not the factory's, an option
// list is empty, creation fails or a tested call fails.
Ref<IBoundDataVariable> CreateNumericVariable(const std::string& displayName, std::int32_t type,
                                              std::int32_t unit, double defaultValue,
                                              IBoundDataNotification* sink,
                                              const std::string& taggedName);
Ref<IBoundDataVariable> CreateEnumVariable(const std::string& displayName,
                                           std::span<const std::string> options,
                                           std::int32_t defaultIndex, IBoundDataNotification* sink,
                                           const std::string& taggedName);
Ref<IBoundDataVariable> CreateVectorVariable(std::int32_t element, const std::string& displayName,
                                             std::int32_t type, std::int32_t unit,
                                             double defaultValue, IBoundDataNotification* sink,
                                             const std::string& taggedName);
Ref<IBoundDataVariable> CreateStringVariable(const std::string& displayName, std::int32_t type,
                                             std::int32_t unit, std::int32_t initial,
                                             IBoundDataNotification* sink,
                                             const std::string& taggedName);

// Moves the source's variables into the target by TaggedName: a target
// variable of the same name is removed and the source variable added at the
// end; a source variable without a match is added too unless replaceOnly.
// 1 on success; 0 when a collection is missing, a count cannot be read, the
// source is empty, or an Item, Remove or Add fails.
int MergeVariables(IBoundDataVariables* target, IBoundDataVariables* source, bool replaceOnly);

}  // namespace keld::engine::server
