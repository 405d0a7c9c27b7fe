#include "engine/server/type_library.h"

#include <initializer_list>
#include <string>

#include "engine/server/host_framework.h"
#include "engine/server/interfaces.h"

namespace keld::engine::server {

using namespace platform;

namespace {

using P = ParamType;
using Dir = ParamDirection;

ParamInfo in(std::string name, P type, std::string of = {}) {
  return {std::move(name), type, Dir::In, std::move(of)};
}
ParamInfo out(std::string name, P type, std::string of = {}) {
  return {std::move(name), type, Dir::Out, std::move(of)};
}
ParamInfo inOut(std::string name, P type) { return {std::move(name), type, Dir::InOut, {}}; }

MemberInfo method(std::string name, std::initializer_list<ParamInfo> params = {}) {
  return {std::move(name), MemberKind::Method, params, P::HResult};
}
// A property with a getter and a setter of one value.
void property(std::vector<MemberInfo>& m, const std::string& name, P type) {
  m.push_back({name, MemberKind::PropertyGet, {out("value", type)}, P::HResult});
  m.push_back({name, MemberKind::PropertyPut, {in("value", type)}, P::HResult});
}
MemberInfo getter(std::string name, P type, std::string of = {}) {
  return {
      std::move(name), MemberKind::PropertyGet, {out("value", type, std::move(of))}, P::HResult};
}

InterfaceInfo interface(std::string name, const Guid& iid, std::string help, std::string base,
                        std::vector<MemberInfo> members, bool dual = false) {
  return {std::move(name), iid, std::move(help), std::move(base), dual, std::move(members)};
}

std::vector<MemberInfo> unitOpMembers() {
  const ParamInfo storageArgs[] = {in("access", P::UInt32), in("storage", P::Unknown),
                                   inOut("streamName", P::String)};
  return {
      method("Initialize"),
      method("PreExecute"),
      method("Execute"),
      method("PostExecute"),
      method("GetBindableVariables", {out("variables", P::Interface, "IBoundDataVariables")}),
      method("GetStreamInfoCollection", {out("streams", P::Interface, "INORVStreamInformations")}),
      method("StoreData", {storageArgs[0], storageArgs[1], storageArgs[2]}),
      method("RecallData", {storageArgs[0], storageArgs[1], storageArgs[2]}),
      method("ImportData", {in("fullFileName", P::String)}),
      method("ExportData", {in("fullFileName", P::String)}),
      method("SetCallback", {in("callback", P::Interface, "INORVCallBack")}),
  };
}

std::vector<MemberInfo> variableMembers() {
  std::vector<MemberInfo> m;
  property(m, "TaggedName", P::String);
  property(m, "DisplayName", P::String);
  property(m, "UnitType", P::Int32);
  property(m, "VariableType", P::Int32);
  m.push_back(
      method("SetNotificationInterface", {in("sink", P::Interface, "IBoundDataNotification")}));
  property(m, "Status", P::Int32);
  property(m, "Description", P::String);
  return m;
}

TypeLibrary build() {
  TypeLibrary t;
  t.name = "KELD1310Lib";
  t.id = kTypeLibraryId;
  t.helpString = "KELD1310 1.0 Type Library";

  t.classes.push_back({"Engine", kEngineClsid, "Engine Class", {"IEngine"}});
  t.classes.push_back({"KeldExecutable",
                       kKeldExecutableClsid,
                       "KeldExecutable Class",
                       {"IKeldExecutable", "INORVBaseUnitOpObject"}});

  auto& i = t.interfaces;
  i.push_back(interface("IEngine", IEngine::kIid, "IEngine Interface", "IDispatch", {}, true));
  i.push_back(interface("IKeldExecutable", IKeldExecutable::kIid, "IKeldExecutable Interface",
                        "INORVBaseUnitOpObject", {method("ShutDown")}));
  i.push_back(interface("INORVBaseUnitOpObject", INORVBaseUnitOpObject::kIid,
                        "NORV Base Unit Operation Plugin Interface", "IUnknown", unitOpMembers()));
  i.push_back(interface(
      "IBoundDataVariables", IBoundDataVariables::kIid, "", "IUnknown",
      {{"TaggedName", MemberKind::PropertyPut, {in("value", P::String)}, P::HResult},
       getter("TaggedName", P::String),
       method("Add", {in("variable", P::Interface, "IBoundDataVariable")}),
       method("Count", {out("count", P::Int32)}),
       method("Item",
              {in("position", P::Int32), out("variable", P::Interface, "IBoundDataVariable")}),
       method("Remove", {in("position", P::Int32)}),
       method("Store",
              {in("access", P::UInt32), in("storage", P::Unknown), inOut("streamName", P::String)}),
       method("Recall", {in("access", P::UInt32), in("storage", P::Unknown),
                         inOut("streamName", P::String)})}));
  i.push_back(
      interface("IBoundDataVariable", IBoundDataVariable::kIid, "", "IUnknown", variableMembers()));
  i.push_back(interface("IBoundDataNotification", IBoundDataNotification::kIid, "", "IUnknown",
                        {method("Changed", {in("variable", P::Unknown)})}));
  i.push_back(interface("INORVStreamInformations", INORVStreamInformations::kIid, "", "IUnknown",
                        {method("Count", {out("count", P::Int32)}),
                         method("Item", {in("position", P::Int32),
                                         out("stream", P::Interface, "INORVStreamInformation")})}));
  i.push_back(interface("INORVStreamInformation", INORVStreamInformation::kIid, "", "IUnknown",
                        {getter("MassFlow", P::Double), getter("InletTemperature", P::Double),
                         getter("OutletTemperature", P::Double), getter("InletPressure", P::Double),
                         getter("PressureDrop", P::Double), getter("InletQuality", P::Double),
                         getter("OutletQuality", P::Double),
                         getter("IsobaricCurves", P::Interface, "IIsobaricCurveCollection")}));
  i.push_back(interface(
      "IIsobaricCurveCollection", IIsobaricCurveCollection::kIid, "", "IUnknown",
      {method("Count", {out("count", P::Int32)}),
       method("Item", {in("position", P::Int32), out("curve", P::Interface, "IIsobaricCurve")})}));
  i.push_back(interface(
      "IIsobaricCurve", IIsobaricCurve::kIid, "", "IUnknown",
      {getter("Pressure", P::Double), method("Count", {out("points", P::Int32)}),
       method("GetIsobaricCurvePoint",
              {in("index", P::Int32), out("point", P::Interface, "IIsobaricCurvePoint")}),
       method("GetLiquidCurvePoint",
              {in("index", P::Int32), out("point", P::Interface, "ILiquidPropertyPoint")}),
       method("GetVapourCurvePoint",
              {in("index", P::Int32), out("point", P::Interface, "IVapourPropertyPoint")})}));
  i.push_back(interface("ILiquidPropertyPoint", ILiquidPropertyPoint::kIid, "", "IUnknown",
                        {method("IsValid", {out("valid", P::Int32)}), getter("Density", P::Double),
                         getter("SpecificHeat", P::Double), getter("Viscosity", P::Double),
                         getter("ThermalCond", P::Double), getter("SurfaceTension", P::Double)}));
  i.push_back(interface("IVapourPropertyPoint", IVapourPropertyPoint::kIid, "", "IUnknown",
                        {method("IsValid", {out("valid", P::Int32)}), getter("Density", P::Double),
                         getter("SpecificHeat", P::Double), getter("Viscosity", P::Double),
                         getter("ThermalCond", P::Double)}));
  i.push_back(
      interface("IIsobaricCurvePoint", IIsobaricCurvePoint::kIid, "", "IUnknown",
                {method("IsValid", {out("valid", P::Int32)}), getter("Temperature", P::Double),
                 getter("Enthalpy", P::Double), getter("MassQuality", P::Double)}));
  i.push_back(interface("INORVCallBack", INORVCallBack::kIid, "", "IUnknown",
                        {method("DoTrace", {in("text", P::String)})}));

  t.enums.push_back({"tagUnitConversionType",
                     {{"eUnitNullUnit", eUnitNullUnit},
                      {"eUnitPhase", eUnitPhase},
                      {"eUnitTemperature", eUnitTemperature},
                      {"eUnitPressure", eUnitPressure},
                      {"eUnitMassFlow", eUnitMassFlow},
                      {"eUnitEnthalpy", eUnitEnthalpy},
                      {"eUnitThermalConductivity", eUnitThermalConductivity},
                      {"eUnitMassDensity", eUnitMassDensity},
                      {"eUnitLength", eUnitLength},
                      {"eUnitSmallLength", eUnitSmallLength},
                      {"eUnitDeltaPressure", eUnitDeltaPressure},
                      {"eUnitFouling", eUnitFouling},
                      {"eUnitUnitless", eUnitUnitless},
                      {"eUnitElecCond", eUnitElecCond}}});
  t.enums.push_back({"tagVariableType",
                     {{"eNumericVariable", eNumericVariable},
                      {"eEnumVariable", eEnumVariable},
                      {"eBlobVariable", eBlobVariable},
                      {"eNumericVectorVariable", eNumericVectorVariable},
                      {"eStringVariable", eStringVariable},
                      {"eUnknownVariable", eUnknownVariable}}});
  t.enums.push_back(
      {"tagVariableStatus",
       {{"eSpecified", eSpecified}, {"eCalculated", eCalculated}, {"eDefault", eDefault}}});

  using K = TypeKind;
  t.order = {{K::Class, "Engine"},
             {K::Interface, "IEngine"},
             {K::Class, "KeldExecutable"},
             {K::Interface, "IKeldExecutable"},
             {K::Interface, "INORVBaseUnitOpObject"},
             {K::Interface, "IBoundDataVariables"},
             {K::Interface, "IBoundDataVariable"},
             {K::Enum, "tagUnitConversionType"},
             {K::Interface, "IBoundDataNotification"},
             {K::Enum, "tagVariableType"},
             {K::Enum, "tagVariableStatus"},
             {K::Interface, "INORVStreamInformations"},
             {K::Interface, "INORVStreamInformation"},
             {K::Interface, "IIsobaricCurveCollection"},
             {K::Interface, "IIsobaricCurve"},
             {K::Interface, "ILiquidPropertyPoint"},
             {K::Interface, "IVapourPropertyPoint"},
             {K::Interface, "IIsobaricCurvePoint"},
             {K::Interface, "INORVCallBack"}};
  return t;
}

}  // namespace

const TypeLibrary& keld1310TypeLibrary() {
  static const TypeLibrary library = [] {
    TypeLibrary t = build();
    return t;
  }();
  return library;
}

}  // namespace keld::engine::server
