#pragma once
// The unit operation KeldExecutable ("Keld1310.KeldExecutable"), through
// which a process-simulator host drives the engine: Initialize publishes the
// engine's input and results as 198 bound variables of the host's framework;
// for each calculation PreExecute copies the host's streams, property curves
// and bound variables into the data image, Execute runs the engine on the
// image and PostExecute copies the image back into the variables. ImportData
// reads a deck into the image and the variables, ExportData writes the image
// as a deck, StoreData and RecallData save and restore the variables through
// the host.
//
// Against a host's fault or bad value:
// - Execute, ImportData and ExportData run the engine under the guarded call
//   and the run lock: a floating-point fault or an exception inside it
//   returns E_FAIL with error information "ERROR", the engine's files are
//   closed, and the object stays usable. A second run started from the host's
//   trace callback during a run is refused (E_UNEXPECTED).
// - The hand-over files of a run (the input path and the two bank files) lie
//   in a private folder made for the run, never in the shared temporary
//   folder. ImportData copies the deck there and reads the copy, so the
//   engine's output files of the import land in that folder too, not beside
//   the caller's deck; ExportData writes the deck there and copies it to the
//   caller's name, reporting a failed write.
// - PreExecute refuses (E_INVALIDARG, with error information) a host with
//   more than three streams, more than 25 curves or a curve of more than 24
//   points before it writes anything of them, so nothing lands beyond its
//   area; a curve whose point count cannot be read, or is 0, is skipped and
//   named in the error information (the call still succeeds). A point
//   property whose read fails is stored as unset.
// - File names longer than 511 characters are refused, never cut.

#include <memory>
#include <string>
#include <vector>

#include "engine/server/host_framework.h"
#include "engine/server/unit_op_image.h"
#include "engine/server/variable_binding.h"
#include "platform/dispatch.h"
#include "platform/error_info.h"
#include "platform/type_info.h"

namespace keld::engine::server {

class KeldExecutable final : public platform::Object,
                             public platform::DispatchImpl<KeldExecutable>,
                             public IKeldExecutable,
                             public platform::SupportErrorInfo,
                             public platform::ProvideTypeInfo,
                             public BindingOwner {
 public:
  KeldExecutable();
  ~KeldExecutable() override;

  static const platform::DispatchTable<KeldExecutable>& dispatchTable();

  HResult Initialize() override;
  HResult PreExecute() override;
  HResult Execute() override;
  HResult PostExecute() override;
  HResult GetBindableVariables(Ref<IBoundDataVariables>& variables) override;
  HResult GetStreamInfoCollection(Ref<INORVStreamInformations>& streams) override;
  HResult StoreData(std::uint32_t access, Unknown* storage, std::string* streamName) override;
  HResult RecallData(std::uint32_t access, Unknown* storage, std::string* streamName) override;
  HResult ImportData(const std::string& fileName) override;
  HResult ExportData(const std::string& fileName) override;
  HResult SetCallback(INORVCallBack* callback) override;
  HResult ShutDown() override;

  HResult interfaceSupportsErrorInfo(const Guid& iid) override;
  const platform::TypeLibrary& typeLibrary() override;
  const platform::ClassInfo* classInfo() override;

  UnitOpImage& bindingImage() override { return image_; }
  // The object's data image and bindings (for the tests).
  UnitOpImage& image() { return image_; }
  const std::vector<std::unique_ptr<VariableBinding>>& bindings() const { return bindings_; }

 protected:
  void* findInterface(const Guid& iid) override;
  HResult finalConstruct() override;

 private:
  // Direction `direction` on every binding in order; false at the first 0.
  bool transferAll(int direction);
  HResult fillStreams(INORVStreamInformations& streams, std::int32_t count);
  HResult fillCurves(IIsobaricCurveCollection* curves, std::string& notes);

  Ref<IBoundDataVariables> variables_;
  std::vector<std::unique_ptr<VariableBinding>> bindings_;
  UnitOpImage image_;
  Ref<INORVStreamInformations> streams_;
  Ref<INORVCallBack> callback_;
};

}  // namespace keld::engine::server
