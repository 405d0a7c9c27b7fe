#pragma once
// Opening an interface file (sb_OpenInterfaceFile): stream data and property
// tables merged into the current case from a process-stream file (".PSF"),
// from an exchanger of a simulator case (".SVC") or from the process-stream
// file the property-package generator writes for the case. The case keeps
// its name: after the import, merged or not, the case path is the one it had.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace keld::app {

// The scanner of an imported process-stream file.
class PSFScanner {
 public:
  virtual ~PSFScanner() = default;
  // The file held legal data.
  virtual bool IsValid() const = 0;
};

// What the import reaches of the process-data import windows. Empty members
// are a part not in this build; the import then says so in a box.
struct InterfaceImportServices {
  // frmPSFImport: reads the file, shows the import window and answers whether
  // the user accepted; PSFData is the scanner of the last query (or nothing).
  std::function<bool(const std::string& path)> QueryPSF;
  std::function<std::shared_ptr<PSFScanner>()> PSFData;
  // frmSVC: opens the simulator case (true when ready), then shows the window
  // modally and answers its completion flag (its OK wrote temppsf.psf).
  std::function<bool(const std::string& path)> InitializeSVC;
  std::function<bool()> ShowSVCModal;
  // Merges the scanner's streams and property sets into the input.
  std::function<void(const std::shared_ptr<PSFScanner>& data)> sb_MergeInterfaceFile;
};
InterfaceImportServices& interfaceImportServices();
void resetInterfaceImportServices();

// The identifier of the property-package generator.
inline constexpr const char* kPSFGeneratorId = "PropertyPackage.PSFFileGen";
// The simulator case window's process-stream file in the work folder.
std::string tempPSFPath();

// kind 0 a process-stream file, 1 a simulator case or a process-stream file,
// 2 the generator's file.
void sb_OpenInterfaceFile(std::int16_t kind = 0);

}  // namespace keld::app
