#include "engine/server/variable_binding.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/automation.h"

namespace keld::engine::server {

using namespace platform;

namespace {

float toSingle(double v) { return toImageReal(v); }

// Truncation toward zero into 32 bits, saturated; no number gives 0.
std::int32_t truncated(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(std::trunc(v));
}

constexpr int kSurfaceFinRows[] = {36, 39, 41, 43};
struct Field {
  int i;
  int j;
};
constexpr Field kMaterialFields[] = {{4, 50}, {1, 51}, {1, 52}, {4, 52}};

}  // namespace

float toImageReal(double v) {
  if (std::isnan(v)) return kUnsetMarker;
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v);
}

std::size_t elementWord(const Position& p, int r) {
  switch (p.place) {
  case Place::Word: return p.word;
  case Place::PassPair: return wordOf(ImageArea::DTGM, p.field + 2 * (r % 3), 7 + r / 3);
  case Place::TubeBore:
    return r == 0 ? wordOf(ImageArea::DTGM, p.field, 35)
                  : wordOf(ImageArea::DTGM, 2 * r - 2 + p.field, 45);
  case Place::Ellipse: return wordOf(ImageArea::DTGM, p.field, 46 + r);
  case Place::Material: {
    const Field m = kMaterialFields[r];
    return wordOf(ImageArea::DTGM, m.i, m.j) + static_cast<std::size_t>(p.field);
  }
  case Place::FinRow: return wordOf(ImageArea::DTGM, p.field, kSurfaceFinRows[r] + p.row);
  case Place::Refj:
    return wordOf(ImageArea::DTPF, p.field + 3 * (r % 2), 10 * (p.row - 1) + 3 + r / 2);
  }
  return 0;
}

bool inUnsetBand(double value) { return value >= 9.9E-21 && value <= 1.01E-20; }

void storeNumber(const BindingRow& row, UnitOpImage& image, std::size_t word, double v) {
  switch (row.conversion) {
  case Conversion::Int:
  case Conversion::IntCount: image.setInteger(word, truncated(v)); return;
  case Conversion::Fouling:
    if (!inUnsetBand(v)) image.setReal(word, toSingle(v * 0.001));
    return;
  case Conversion::Pressure:
    if (!inUnsetBand(v)) image.setReal(word, toSingle(v * 1000.0));
    return;
  case Conversion::CK:
    image.setReal(word, v == 1E-20 ? kUnsetMarker : toSingle(v + 273.15));
    return;
  case Conversion::Count: image.setReal(word, toSingle(std::trunc(v))); return;
  default: image.setReal(word, toSingle(v)); return;
  }
}

double readNumber(const BindingRow& row, const UnitOpImage& image, std::size_t word) {
  const double x = image.real(word);
  switch (row.conversion) {
  case Conversion::Int: return image.integer(word);
  case Conversion::IntCount: return image.integer(word) < 1 ? 1.0 : image.integer(word);
  case Conversion::K: return x - 273.15;
  case Conversion::Div1000: return x / 1000.0;
  case Conversion::Fouling: return inUnsetBand(x) ? x : x * 1000.0;
  case Conversion::Pressure: return inUnsetBand(x) ? x : x * 0.001;
  case Conversion::CK: {
    const double c = x - 273.15;
    return c < -273.0 ? 1E-20 : c;
  }
  case Conversion::Count: return x < 1.0 ? 1.0 : x;
  default: return x;
  }
}

void storeOption(const BindingRow& row, UnitOpImage& image, std::size_t word, std::int32_t index) {
  switch (row.conversion) {
  case Conversion::Index0:
    image.setReal(word, index == 0 ? kUnsetMarker : static_cast<float>(index));
    return;
  case Conversion::Index1: image.setReal(word, static_cast<float>(index) + 1.0f); return;
  case Conversion::Map:
    if (index == 0)
      image.setReal(word, kUnsetMarker);
    else if (index > 0 && static_cast<std::size_t>(index) < row.codes.size())
      image.setReal(word, row.codes[static_cast<std::size_t>(index)]);
    else
      image.setReal(word, static_cast<float>(index));
    return;
  case Conversion::Xside:
    if (index == 0 || index == 1)
      image.setReal(word, 3.0f);
    else if (index == 2)
      image.setReal(word, 4.0f);
    else if (index == 3)
      image.setReal(word, 2.0f);
    return;
  default: image.setReal(word, static_cast<float>(index)); return;
  }
}

std::int32_t readOption(const BindingRow& row, const UnitOpImage& image, std::size_t word) {
  const float x = image.real(word);
  switch (row.conversion) {
  case Conversion::Map:
    for (std::size_t k = 0; k < row.codes.size(); ++k)
      if (row.codes[k] == x) return static_cast<std::int32_t>(k);
    return truncated(x);
  case Conversion::Index1: {
    // An unset word (1E-20 - 1 is -1 in any precision) reads as the first option.
    const std::int32_t index = truncated(static_cast<double>(x) - 1.0);
    return index < 0 ? 0 : index;
  }
  case Conversion::Xside: {
    const std::int32_t c = truncated(x);
    return c == 2 ? 0 : c == 3 ? 1 : c == 4 ? 2 : c;
  }
  default: return truncated(x);
  }
}

// ---------------------------------------------------------------------------
// Transfer.

namespace {

bool handles(Direction d, int direction) {
  switch (d) {
  case Direction::In: return direction == 1;
  case Direction::Out: return direction == 0;
  case Direction::Both:
  case Direction::OutReadIn:
  case Direction::OutRefuseIn: return direction == 0 || direction == 1;
  case Direction::None: return false;
  }
  return false;
}

int transferNumeric(const BindingRow& row, INumericVariable& v, UnitOpImage& image, int dir) {
  const std::size_t word = elementWord(row.position, 0);
  if (dir == 1) {
    if (row.direction == Direction::OutRefuseIn) return 0;
    double value = 0;
    if (failed(v.GetValue(&value))) return 0;
    if (row.direction != Direction::OutReadIn) storeNumber(row, image, word, value);
    return 1;
  }
  return failed(v.PutValue(readNumber(row, image, word))) ? 0 : 1;
}

int transferEnum(const BindingRow& row, IEnumVariable& v, UnitOpImage& image, int dir) {
  if (dir == 1) {
    if (row.elements == 1) {
      std::int32_t index = 0;
      if (failed(v.GetValue(0, &index))) return 0;
      storeOption(row, image, elementWord(row.position, 0), index);
      return 1;
    }
    for (int r = 0; r < row.elements; ++r) {
      std::int32_t index = 0;
      if (succeeded(v.GetValue(r, &index)))
        storeOption(row, image, elementWord(row.position, r), index);
    }
    return 1;
  }
  // Back to the host: the first element (of a per-surface enumeration too).
  const std::int32_t index = readOption(row, image, elementWord(row.position, 0));
  return failed(v.PutValue(0, index)) ? 0 : 1;
}

int transferVector(const BindingRow& row, INumericVectorVariable& v, UnitOpImage& image, int dir) {
  for (int r = 0; r < row.elements; ++r) {
    const std::size_t word = elementWord(row.position, r);
    if (dir == 1) {
      double value = 0;
      if (succeeded(v.GetValue(r, &value))) storeNumber(row, image, word, value);
    } else if (failed(v.PutValue(r, readNumber(row, image, word)))) {
      return 0;
    }
  }
  return 1;
}

}  // namespace

int RowBinding::Transfer(int direction) {
  const BindingRow& r = row();
  if (!variable_ || owner_ == nullptr) return 0;
  UnitOpImage& image = owner_->bindingImage();
  switch (r.kind) {
  case VariableKind::Numeric: {
    const Ref<INumericVariable> v = variable_.query<INumericVariable>();
    if (!v) return 0;
    if (!handles(r.direction, direction)) return 1;
    return transferNumeric(r, *v, image, direction);
  }
  case VariableKind::Enum: {
    const Ref<IEnumVariable> v = variable_.query<IEnumVariable>();
    if (!v) return 0;
    if (!handles(r.direction, direction)) return 1;
    return transferEnum(r, *v, image, direction);
  }
  case VariableKind::Vector: {
    const Ref<INumericVectorVariable> v = variable_.query<INumericVectorVariable>();
    if (!v) return 0;
    if (!handles(r.direction, direction)) return 1;
    return transferVector(r, *v, image, direction);
  }
  }
  return 0;
}

int RowBinding::Create() {
  const BindingRow& r = row();
  switch (r.kind) {
  case VariableKind::Numeric:
    variable_ = CreateNumericVariable(r.displayName, eNumericVariable, r.unit, r.defaultValue,
                                      nullptr, r.taggedName);
    break;
  case VariableKind::Enum: {
    std::vector<std::string> options(r.options.begin(), r.options.end());
    variable_ = CreateEnumVariable(r.displayName, options, 0, nullptr, r.taggedName);
    break;
  }
  case VariableKind::Vector:
    variable_ = CreateVectorVariable(0, r.displayName, eNumericVectorVariable, r.unit,
                                     r.defaultValue, nullptr, r.taggedName);
    break;
  }
  return variable_ ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Factories.

namespace {

// The common last steps: display name, sink, TaggedName.
template <class V>
Ref<IBoundDataVariable> finish(Ref<V> v, const std::string& displayName,
                               IBoundDataNotification* sink, const std::string& taggedName,
                               bool displayDone = false) {
  if (!displayDone && failed(v->put_DisplayName(displayName))) return nullptr;
  if (sink != nullptr && failed(v->SetNotificationInterface(sink))) return nullptr;
  if (!taggedName.empty() && failed(v->put_TaggedName(taggedName))) return nullptr;
  return Ref<IBoundDataVariable>(static_cast<IBoundDataVariable*>(v.get()));
}

}  // namespace

Ref<IBoundDataVariable> CreateNumericVariable(const std::string& displayName, std::int32_t type,
                                              std::int32_t unit, double defaultValue,
                                              IBoundDataNotification* sink,
                                              const std::string& taggedName) {
  if (displayName.empty() || type != eNumericVariable) return nullptr;
  Ref<INumericVariable> v;
  if (failed(createInstance(kNumericVariableClsid, v)) || !v) return nullptr;
  if (failed(v->put_VariableType(type)) || failed(v->PutValue(defaultValue)) ||
      failed(v->put_UnitType(unit)))
    return nullptr;
  return finish(v, displayName, sink, taggedName);
}

Ref<IBoundDataVariable> CreateEnumVariable(const std::string& displayName,
                                           std::span<const std::string> options,
                                           std::int32_t defaultIndex, IBoundDataNotification* sink,
                                           const std::string& taggedName) {
  if (displayName.empty() || options.empty()) return nullptr;
  Ref<IEnumVariable> v;
  if (failed(createInstance(kEnumVariableClsid, v)) || !v) return nullptr;
  const HResult typed = v->put_VariableType(eEnumVariable);
  (void)v->PutSize(1);
  (void)v->PutDefault(defaultIndex);
  if (failed(typed)) return nullptr;
  for (std::size_t i = 0; i < options.size(); ++i)
    if (failed(v->PutOptionText(static_cast<std::int32_t>(i), options[i]))) return nullptr;
  if (failed(v->put_DisplayName(displayName)) || failed(v->PutValue(0, defaultIndex)))
    return nullptr;
  return finish(v, displayName, sink, taggedName, true);
}

Ref<IBoundDataVariable> CreateVectorVariable(std::int32_t element, const std::string& displayName,
                                             std::int32_t type, std::int32_t unit,
                                             double defaultValue, IBoundDataNotification* sink,
                                             const std::string& taggedName) {
  if (displayName.empty() || type != eNumericVectorVariable) return nullptr;
  Ref<INumericVectorVariable> v;
  if (failed(createInstance(kNumericVectorVariableClsid, v)) || !v) return nullptr;
  if (failed(v->put_VariableType(type))) return nullptr;
  (void)v->PutSize(1);
  (void)v->PutDefault(defaultValue);
  if (failed(v->PutValue(element, defaultValue)) || failed(v->put_UnitType(unit))) return nullptr;
  return finish(v, displayName, sink, taggedName);
}

Ref<IBoundDataVariable> CreateStringVariable(const std::string& displayName, std::int32_t type,
                                             std::int32_t unit, std::int32_t initial,
                                             IBoundDataNotification* sink,
                                             const std::string& taggedName) {
  if (displayName.empty() || type != eStringVariable) return nullptr;
  Ref<IStringVariable> v;
  if (failed(createInstance(kStringVariableClsid, v)) || !v) return nullptr;
  if (failed(v->put_VariableType(type)) || failed(v->PutInitial(initial)) ||
      failed(v->put_UnitType(unit)))
    return nullptr;
  return finish(v, displayName, sink, taggedName);
}

// ---------------------------------------------------------------------------
// Merge.

int MergeVariables(IBoundDataVariables* target, IBoundDataVariables* source, bool replaceOnly) {
  if (target == nullptr || source == nullptr) return 0;
  std::int32_t sourceCount = 0;
  std::int32_t targetCount = 0;
  if (failed(source->Count(&sourceCount)) || failed(target->Count(&targetCount))) return 0;
  if (sourceCount <= 0) return 0;
  for (std::int32_t s = 0; s < sourceCount; ++s) {
    Ref<IBoundDataVariable> variable;
    if (failed(source->Item(s, variable)) || !variable) return 0;
    std::string name;
    if (failed(variable->get_TaggedName(&name)) || name.empty()) continue;
    std::int32_t match = -1;
    for (std::int32_t t = 0; t < targetCount && match < 0; ++t) {
      Ref<IBoundDataVariable> other;
      if (failed(target->Item(t, other)) || !other) return 0;
      std::string otherName;
      if (succeeded(other->get_TaggedName(&otherName)) && otherName == name) match = t;
    }
    if (match >= 0) {
      if (failed(target->Remove(match)) || failed(target->Add(variable.get()))) return 0;
    } else if (!replaceOnly) {
      if (failed(target->Add(variable.get()))) return 0;
    }
  }
  return 1;
}

}  // namespace keld::engine::server
