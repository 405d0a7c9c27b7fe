#pragma once
// The unit-operation framework of a process-simulator host, as the server's
// unit operation KeldExecutable uses it: the bound-variable collection and
// the four kinds of bound variable (created by class identifier), the stream
// information with its isobaric property curves, and the trace callback
// (INORVCallBack, in interfaces.h). The classes behind these interfaces belong
// to the host; the server only calls the members declared here. Header only.
//
// Texts are UTF-8. Positions in collections count from 0. IsValid answers a
// 32-bit flag, nonzero for valid. A host value of exactly -32767 means that the
// host does not have it.

#include <cstdint>
#include <string>

#include "engine/server/interfaces.h"
#include "platform/unknown.h"

namespace keld::engine::server {

using platform::Ref;

// The kind of a bound variable.
enum tagVariableType : std::int32_t {
  eNumericVariable = 0,
  eEnumVariable = 1,
  eBlobVariable = 2,
  eNumericVectorVariable = 3,
  eStringVariable = 4,
  eUnknownVariable = 5,
};

// How a value came about.
enum tagVariableStatus : std::int32_t {
  eSpecified = 0,
  eCalculated = 1,
  eDefault = 2,
};

// The unit type of a bound variable, by which the host converts it. The host
// numbers its 141 unit types 0 (eUnitPhase) to 140 (eUnitElecCond) and adds
// eUnitNullUnit; only the first, the last and those the published variables
// use are named here.
enum tagUnitConversionType : std::int32_t {
  eUnitNullUnit = -1,
  eUnitPhase = 0,
  eUnitTemperature = 1,
  eUnitPressure = 2,
  eUnitMassFlow = 4,
  eUnitEnthalpy = 6,
  eUnitThermalConductivity = 10,
  eUnitMassDensity = 16,
  eUnitLength = 22,
  eUnitSmallLength = 23,
  eUnitDeltaPressure = 45,
  eUnitFouling = 47,
  eUnitUnitless = 65,
  eUnitElecCond = 140,
};

// ---------------------------------------------------------------------------
// Bound variables.

// Declared by the framework for change notices; the server never calls it.
class IBoundDataNotification : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{85ACA578-1EDE-43F5-9791-5758A1F77B18}");
  virtual HResult Changed(Unknown* variable) = 0;
};

// What every bound variable has.
class IBoundDataVariable : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{6AA16FBD-1BC4-4C90-887C-8E07402FF275}");

  virtual HResult get_TaggedName(std::string* name) = 0;
  virtual HResult put_TaggedName(const std::string& name) = 0;
  virtual HResult get_DisplayName(std::string* name) = 0;
  virtual HResult put_DisplayName(const std::string& name) = 0;
  virtual HResult get_UnitType(std::int32_t* unit) = 0;
  virtual HResult put_UnitType(std::int32_t unit) = 0;
  virtual HResult get_VariableType(std::int32_t* type) = 0;
  virtual HResult put_VariableType(std::int32_t type) = 0;
  virtual HResult SetNotificationInterface(IBoundDataNotification* sink) = 0;
  virtual HResult get_Status(std::int32_t* status) = 0;
  virtual HResult put_Status(std::int32_t status) = 0;
  virtual HResult get_Description(std::string* text) = 0;
  virtual HResult put_Description(const std::string& text) = 0;
};

// A numeric variable (a double).
class INumericVariable : public IBoundDataVariable {
 public:
  static constexpr Guid kIid = makeGuid("{920F0C61-A377-11D3-818B-00A0C9DF4274}");
  virtual HResult GetValue(double* value) = 0;
  virtual HResult PutValue(double value) = 0;
};

// An enumeration: option texts by index, and one chosen index per element.
class IEnumVariable : public IBoundDataVariable {
 public:
  static constexpr Guid kIid = makeGuid("{F06FFE26-A418-11D3-818C-00A0C9DF4274}");
  virtual HResult GetOptionCount(std::int32_t* count) = 0;
  virtual HResult GetValue(std::int32_t element, std::int32_t* index) = 0;
  virtual HResult PutValue(std::int32_t element, std::int32_t index) = 0;
  virtual HResult GetOptionText(std::int32_t index, std::string* text) = 0;
  // The number of elements (the server's factory passes 1).
  virtual HResult PutSize(std::int32_t elements) = 0;
  // The index an element starts with.
  virtual HResult PutDefault(std::int32_t index) = 0;
  virtual HResult PutOptionText(std::int32_t index, const std::string& text) = 0;
};

// A numeric vector: one double per element.
class INumericVectorVariable : public IBoundDataVariable {
 public:
  static constexpr Guid kIid = makeGuid("{2DAE6463-A829-11D3-8190-00A0C9DF4274}");
  virtual HResult GetValue(std::int32_t element, double* value) = 0;
  virtual HResult PutValue(std::int32_t element, double value) = 0;
  virtual HResult GetCount(std::int32_t* elements) = 0;
  // The value a new element starts with.
  virtual HResult PutDefault(double value) = 0;
  // The number of elements the vector starts with (the factory passes 1).
  virtual HResult PutSize(std::int32_t elements) = 0;
  virtual HResult GetElementStatus(std::int32_t element, std::int32_t* status) = 0;
  virtual HResult GetDefault(double* value) = 0;
  // The status (tagVariableStatus) of one element.
  virtual HResult PutElementStatus(std::int32_t element, std::int32_t status) = 0;
};

// A text variable (no published variable is one).
class IStringVariable : public IBoundDataVariable {
 public:
  static constexpr Guid kIid = makeGuid("{4ACBFDB2-D629-46C6-97F0-84C0EB199BB9}");
  virtual HResult GetValue(std::string* text) = 0;
  virtual HResult PutInitial(std::int32_t value) = 0;
};

// The host's collection of the variables it binds to its flowsheet.
class IBoundDataVariables : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{920F0C5F-A377-11D3-818B-00A0C9DF4274}");
  virtual HResult put_TaggedName(const std::string& name) = 0;
  virtual HResult get_TaggedName(std::string* name) = 0;
  // Keeps the variable (adding a reference) at the end.
  virtual HResult Add(IBoundDataVariable* variable) = 0;
  virtual HResult Count(std::int32_t* count) = 0;
  virtual HResult Item(std::int32_t position, Ref<IBoundDataVariable>& variable) = 0;
  virtual HResult Remove(std::int32_t position) = 0;
  // Saves or restores every variable through a stream of the storage.
  virtual HResult Store(std::uint32_t access, Unknown* storage, std::string* streamName) = 0;
  virtual HResult Recall(std::uint32_t access, Unknown* storage, std::string* streamName) = 0;
};

// Class identifiers of the framework's classes.
inline constexpr Guid kBoundDataVariablesClsid = makeGuid("{920F0C60-A377-11D3-818B-00A0C9DF4274}");
inline constexpr Guid kNumericVariableClsid = makeGuid("{920F0C62-A377-11D3-818B-00A0C9DF4274}");
inline constexpr Guid kEnumVariableClsid = makeGuid("{F06FFE27-A418-11D3-818C-00A0C9DF4274}");
inline constexpr Guid kNumericVectorVariableClsid =
    makeGuid("{2DAE6464-A829-11D3-8190-00A0C9DF4274}");
inline constexpr Guid kStringVariableClsid = makeGuid("{BFBBB444-52A9-11D4-9D29-00D0B71034F2}");
inline constexpr Guid kStreamInformationsClsid = makeGuid("{E65F7132-DD86-11D3-81B5-00A0C9DF4274}");

// ---------------------------------------------------------------------------
// Stream information.

// One point of an isobaric curve.
class IIsobaricCurvePoint : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{C6EFEF3B-075A-43D1-9336-2E8EB25A3BCC}");
  virtual HResult IsValid(std::int32_t* valid) = 0;
  virtual HResult get_Temperature(double* value) = 0;  // degrees Celsius
  virtual HResult get_Enthalpy(double* value) = 0;
  virtual HResult get_MassQuality(double* value) = 0;
};

// The liquid properties at a curve point.
class ILiquidPropertyPoint : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{7D57E4D1-ACC2-48F5-B87F-F746E4DF5CAC}");
  virtual HResult IsValid(std::int32_t* valid) = 0;
  virtual HResult get_Density(double* value) = 0;
  virtual HResult get_SpecificHeat(double* value) = 0;  // per kilojoule
  virtual HResult get_Viscosity(double* value) = 0;     // centipoise
  virtual HResult get_ThermalCond(double* value) = 0;
  virtual HResult get_SurfaceTension(double* value) = 0;  // dyne per centimetre
};

// The vapour properties at a curve point.
class IVapourPropertyPoint : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{21BB64EE-DFCC-4C94-8EAD-AAF35361BD5B}");
  virtual HResult IsValid(std::int32_t* valid) = 0;
  virtual HResult get_Density(double* value) = 0;
  virtual HResult get_SpecificHeat(double* value) = 0;
  virtual HResult get_Viscosity(double* value) = 0;
  virtual HResult get_ThermalCond(double* value) = 0;
};

// The properties of the stream along one pressure; the three point lists
// share their index.
class IIsobaricCurve : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{B0EA6CAF-213C-4B05-9F72-D4F4525E527C}");
  virtual HResult get_Pressure(double* value) = 0;  // kilopascals
  virtual HResult Count(std::int32_t* points) = 0;
  virtual HResult GetIsobaricCurvePoint(std::int32_t index, Ref<IIsobaricCurvePoint>& point) = 0;
  virtual HResult GetLiquidCurvePoint(std::int32_t index, Ref<ILiquidPropertyPoint>& point) = 0;
  virtual HResult GetVapourCurvePoint(std::int32_t index, Ref<IVapourPropertyPoint>& point) = 0;
};

class IIsobaricCurveCollection : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{94DFBDDC-7CE1-4254-ABB1-FB2D4A81F880}");
  virtual HResult Count(std::int32_t* count) = 0;
  virtual HResult Item(std::int32_t position, Ref<IIsobaricCurve>& curve) = 0;
};

// One process stream of the unit operation, in the host's units (degrees
// Celsius, kilopascals).
class INORVStreamInformation : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{015EB08E-CB92-40C7-B3DD-3F5D7280B7BE}");
  virtual HResult get_MassFlow(double* value) = 0;
  virtual HResult get_InletTemperature(double* value) = 0;
  virtual HResult get_OutletTemperature(double* value) = 0;
  virtual HResult get_InletPressure(double* value) = 0;
  virtual HResult get_PressureDrop(double* value) = 0;
  virtual HResult get_InletQuality(double* value) = 0;
  virtual HResult get_OutletQuality(double* value) = 0;
  virtual HResult get_IsobaricCurves(Ref<IIsobaricCurveCollection>& curves) = 0;
};

// The streams the host gives the unit operation, one item per process stream.
class INORVStreamInformations : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{E65F7131-DD86-11D3-81B5-00A0C9DF4274}");
  virtual HResult Count(std::int32_t* count) = 0;
  virtual HResult Item(std::int32_t position, Ref<INORVStreamInformation>& stream) = 0;
};

// ---------------------------------------------------------------------------
// The unit operation itself, as the host calls it.

class INORVBaseUnitOpObject : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{F3A51F21-9085-11D3-817A-00A0C9DF4274}");
  virtual HResult Initialize() = 0;
  virtual HResult PreExecute() = 0;
  virtual HResult Execute() = 0;
  virtual HResult PostExecute() = 0;
  virtual HResult GetBindableVariables(Ref<IBoundDataVariables>& variables) = 0;
  virtual HResult GetStreamInfoCollection(Ref<INORVStreamInformations>& streams) = 0;
  virtual HResult StoreData(std::uint32_t access, Unknown* storage, std::string* streamName) = 0;
  virtual HResult RecallData(std::uint32_t access, Unknown* storage, std::string* streamName) = 0;
  virtual HResult ImportData(const std::string& fileName) = 0;
  virtual HResult ExportData(const std::string& fileName) = 0;
  virtual HResult SetCallback(INORVCallBack* callback) = 0;
};

class IKeldExecutable : public INORVBaseUnitOpObject {
 public:
  static constexpr Guid kIid = makeGuid("{64AF6710-5A51-49CA-8C4C-6216952BF576}");
  virtual HResult ShutDown() = 0;
};

}  // namespace keld::engine::server
