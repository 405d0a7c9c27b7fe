/*
 * Brings an interface file's data into the open case by one of three routes: the generator's file,
 * a process-stream file picked in a dialog, or a simulator case whose window leaves a temporary
 * process-stream file. The routes meet at QueryPSF, and only an accepted query leads to merge(),
 * which takes the scanner that query left behind. The import windows and the merging itself are
 * reached through the function table gImport, which must be filled first.
 */
#include "app/files/interface_files.h"

#include <cctype>
#include <filesystem>

#include "app/shell/special_code.h"
#include "app/util/language.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "app/util/services/case_names.h"
#include "platform/automation.h"
#include "platform/dispatch.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

InterfaceImportServices gImport;

// Calling an empty std::function throws, so all five members must be set before the import goes
// further.
bool importBuilt() {
  const InterfaceImportServices& s = gImport;
  return s.QueryPSF && s.PSFData && s.InitializeSVC && s.ShowSVCModal && s.sb_MergeInterfaceFile;
}

// Gives "SVC" for "plant.svc"; a path shorter than three characters comes back whole. The cast
// matters because toupper is undefined for negative char values.
std::string lastThreeUpper(const std::string& path) {
  std::string t = path.size() >= 3 ? path.substr(path.size() - 3) : path;
  for (char& c : t)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

// Call only straight after QueryPSF has returned true, since PSFData() hands over the scanner of
// the last query.
void merge() {
  MainWindowServices& main = MainForm();
  main.BusyPointer(true);
  gImport.sb_MergeInterfaceFile(gImport.PSFData());
  if (specialEditServices().sb_ManageTabForms) specialEditServices().sb_ManageTabForms("refresh");
  gbPropertyDataChanged = true;
  SetInputChanged(true);
  main.BusyPointer(false);
}

// The generator's file for the case, or empty.
std::string generatedFile() {
  // The order matters: the input file is set before GeneratePSF runs, and the file name is read
  // only after the call succeeded and answered true.
  platform::Ref<platform::Unknown> generator;
  if (platform::failed(platform::createObject(kPSFGeneratorId, generator)) || !generator) return {};
  platform::Variant done, file;
  if (platform::failed(platform::putProperty(generator.get(), "NORVInputFile", gsCasePath)) ||
      platform::failed(platform::callMethod(generator.get(), "GeneratePSF", {}, &done)) ||
      !done.toBool().value_or(false) ||
      platform::failed(platform::getProperty(generator.get(), "PSFFileName", file)))
    return {};
  return file.toString().value_or("");
}

// The query of a chosen process-stream file: merged when accepted, message 43
// when the file held no legal data (or no scanner came back).
void queryAndMerge(const std::string& path) {
  if (gImport.QueryPSF(path)) {
    merge();
    return;
  }
  // A query that was not accepted but left a valid scanner ends without a message.
  const std::shared_ptr<PSFScanner> data = gImport.PSFData();
  if (!data || !data->IsValid()) ShowMessage(43, 48);
}

}  // namespace

InterfaceImportServices& interfaceImportServices() { return gImport; }
void resetInterfaceImportServices() { gImport = InterfaceImportServices{}; }

std::string tempPSFPath() { return gsTempFolder + "/temppsf.psf"; }

void sb_OpenInterfaceFile(std::int16_t kind) {
  MainWindowServices& main = MainForm();
  if (!importBuilt()) {
    platform::messageBox(
        "The process data import (interfaceImportServices) is not in this build.", gsProgramName,
        platform::kMbOk | platform::kMbIconInformation);
    return;
  }
  const std::string saved = main.CaseFilePath();
  // Whatever happens, the case keeps its own path: an import that stops
  // without a merge must not leave the interface file as the case's name.
  struct Restore {
    MainWindowServices& main;
    const std::string& saved;
    ~Restore() { main.CaseFilePath(saved); }
  } restore{main, saved};
  main.CaseFilePath("");

  if (kind == 2) {
    const std::string file = generatedFile();
    if (!file.empty() && gImport.QueryPSF(file)) merge();
    return;
  }
  CaseFileDialogRequest r;
  r.kind = CaseDialogKind::Open;
  r.title = "Open Interface File";
  r.filter = kind == 1 ? "SIMVO Case (*.SVC)|*.SVC|PSF File (*.PSF)|*.PSF|Simulator "
                         "(*.SVC;*.PSF)|*.SVC;*.PSF"
                       : "PSF File (*.PSF)|*.PSF";
  r.filterIndex = 1;
  r.flags = 4100;
  const CaseFileDialogAnswer answer = main.ShowCaseFileDialog(r);
  if (answer.error != 0 || answer.path.empty()) return;
  const std::string chosen = answer.path;

  // The chosen name decides the route, not kind, so an SVC file picked under kind 0 also goes
  // through the simulator window.
  if (lastThreeUpper(chosen) == "SVC") {
    main.StatusCaption("Loading SIMVO Simulation Case...");
    main.BusyPointer(true);
    if (!gImport.InitializeSVC(chosen)) {
      main.BusyPointer(false);
      main.StatusCaption("");
      return;
    }
    main.BusyPointer(false);
    if (gImport.ShowSVCModal()) {
      const std::string temp = tempPSFPath();
      if (gImport.QueryPSF(temp)) merge();
      // The temporary file is removed whether or not the query was accepted; the error_code
      // overload keeps a failed removal from throwing.
      std::error_code ec;
      std::filesystem::remove(temp, ec);
    }
    main.StatusCaption("");
    return;
  }
  queryAndMerge(chosen);
}

}  // namespace keld::app
