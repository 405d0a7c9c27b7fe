#pragma once
// Type information of an automation server: the description of its type
// library that callers read to find classes, interfaces and members by name,
// with the type of every parameter. A server builds one TypeLibrary and
// registers it in its process (registerTypeLibrary); callers look it up by its
// identifier, list its types in order and search members by name without
// regard to ASCII case, as late binding does.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/guid.h"
#include "platform/hresult.h"
#include "platform/unknown.h"

namespace keld::platform {

// The type of a parameter or a result.
enum class ParamType {
  Void,
  HResult,
  Int16,
  Int32,
  UInt32,
  Double,
  String,
  Variant,
  Unknown,    // an object (interface named by ParamInfo::interfaceName when known)
  Interface,  // a pointer to the interface named by ParamInfo::interfaceName
  Enum,       // an enumeration named by ParamInfo::interfaceName
};

enum class ParamDirection { In, Out, InOut };

struct ParamInfo {
  std::string name;
  ParamType type = ParamType::Int32;
  ParamDirection direction = ParamDirection::In;
  std::string interfaceName;  // for Interface, Enum (and Unknown when typed)
};

enum class MemberKind { Method, PropertyGet, PropertyPut };

struct MemberInfo {
  std::string name;
  MemberKind kind = MemberKind::Method;
  std::vector<ParamInfo> params;
  ParamType result = ParamType::HResult;
};

struct InterfaceInfo {
  std::string name;
  Guid iid;
  std::string helpString;
  std::string base;  // the interface it derives from ("IUnknown", "IDispatch", ...)
  bool dual = false;
  std::vector<MemberInfo> members;  // its own, in table order

  const MemberInfo* findMember(std::string_view name) const;
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, std::int32_t>> values;

  std::optional<std::int32_t> valueOf(std::string_view name) const;
};

struct ClassInfo {
  std::string name;
  Guid clsid;
  std::string helpString;
  std::vector<std::string> interfaces;  // the default interface first
};

enum class TypeKind { Class, Interface, Enum };

struct TypeLibrary {
  std::string name;
  Guid id;
  std::uint16_t majorVersion = 1;
  std::uint16_t minorVersion = 0;
  std::uint32_t locale = 0x409;
  std::string helpString;
  std::vector<ClassInfo> classes;
  std::vector<InterfaceInfo> interfaces;
  std::vector<EnumInfo> enums;
  // Every type in the library's order: its kind and its name.
  std::vector<std::pair<TypeKind, std::string>> order;

  const ClassInfo* findClass(std::string_view name) const;
  const ClassInfo* findClass(const Guid& clsid) const;
  const InterfaceInfo* findInterface(std::string_view name) const;
  const InterfaceInfo* findInterface(const Guid& iid) const;
  const EnumInfo* findEnum(std::string_view name) const;
  // The members of an interface with those of the interfaces it derives from
  // (within this library) first.
  std::vector<const MemberInfo*> allMembers(std::string_view interfaceName) const;
};

// Makes a library known in this process (replacing one of the same
// identifier); the library must outlive its registration.
void registerTypeLibrary(const TypeLibrary& library);
void revokeTypeLibrary(const Guid& id);
// The registered library, or nothing.
const TypeLibrary* findTypeLibrary(const Guid& id);

// Answered by an object whose type information a caller may read: the library
// that describes it and its own class there.
class ProvideTypeInfo : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{EDBD69AA-0BEE-40D6-A850-6A55C5E06CB0}");
  virtual const TypeLibrary& typeLibrary() = 0;
  virtual const ClassInfo* classInfo() = 0;
};

// Names compared without regard to ASCII case.
bool sameMemberName(std::string_view a, std::string_view b);

}  // namespace keld::platform
