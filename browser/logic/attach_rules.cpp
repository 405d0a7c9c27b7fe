/*
 * Works out from an input file's path which program it belongs to, where that program is installed
 * and which of its values are watched, in plain functions that keep no state between calls.
 * BrowserCore takes the path through programKeyOfPath, hands the key to fn_sGetInstallFolder,
 * which widens it to the version key, and reads the version numbers off that. The folder then goes
 * to the databank path functions, and missingInstallation words the reason when something is
 * absent.
 */
#include "browser/logic/attach_rules.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "browser/logic/reg_functions.h"
#include "datamodel/model/databank_names.h"

namespace keld::browser {

namespace {

// The value of the leading decimal digits of a text, limited to 16 bits.
std::int16_t leadingNumber(const std::string& text) {
  std::int32_t value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    // The cap is applied at each digit, so the product stays far inside 32 bits however long the
    // text is: "99999" reaches 9999 and then 32767.
    value = std::min<std::int32_t>(value * 10 + (c - '0'), INT16_MAX);
  }
  return static_cast<std::int16_t>(value);
}

bool isFile(const std::string& path) {
  // The error code overload makes a path that cannot be examined count as no file instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string fn_sGetExtension(const std::string& path) {
  const auto dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot + 1);
}

void sb_SplitFolder(const std::string& path, std::string& folder, std::int32_t& position) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder.clear();
    position = 0;
    return;
  }
  folder = path.substr(0, slash + 1);
  position = static_cast<std::int32_t>(std::min<std::size_t>(slash + 1, INT32_MAX));
}

std::string programKeyOfPath(const std::string& path) {
  std::string ext = fn_sGetExtension(path);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::pair<const char*, const char*> kTable[] = {
      {"qri", "QORT"}, {"gri", "GIRD"}, {"fui", "FURN"}, {"wsi", "WESK"},
      {"vri", "VRAN"}, {"tli", "TOLM"}, {"kdi", "KELD"}};
  for (const auto& [extension, key] : kTable)
    if (ext == extension) return key;
  return kNoProgram;
}

std::string fn_sGetInstallFolder(std::string& sProgram) {
  // The bare key is kept apart because sProgram grows during the loop: once it holds "KELD1310", a
  // search for that text would miss the other versions.
  const std::string p = sProgram;
  RegFunctions reader;
  reader.Root(kHKeyClassesRoot);
  reader.Key(kMakerKey);
  for (const auto& name : reader.AllKeys())
    if (name.find(p) != std::string::npos && name > sProgram) sProgram = name;
  reader.Key(std::string(kMakerKey) + "\\" + sProgram + "\\InstallLoc");
  return reader.Value("").value_or("");
}

ProgramVersion versionNumbers(const std::string& versionKey) {
  ProgramVersion v;
  const std::size_t n = versionKey.size();
  // A key with no version yields zeros: "QORT" gives "O" for the major and "RT" for the minor
  // number, and neither starts with a digit.
  if (n >= 3) v.major = leadingNumber(versionKey.substr(n - 3, 1));
  if (n >= 2) v.minor = leadingNumber(versionKey.substr(n - 2));
  return v;
}

std::string compiledDatabankPath(const std::string& folder, const std::string& programKey) {
  return folder + "/" + datamodel::compiledDatabankName(programKey);
}

std::string propertyDatabankPath(const std::string& folder) {
  return folder + "/" + datamodel::kPropertyDatabankName;
}

std::string missingInstallation(const std::string& folder, const std::string& programKey) {
  if (folder.empty()) return "No installation of " + programKey + " is registered.";
  const std::string bank = datamodel::compiledDatabankName(programKey);
  if (!isFile(compiledDatabankPath(folder, programKey)))
    return bank + " was not found in " + folder + ".";
  if (!isFile(propertyDatabankPath(folder)))
    return std::string(datamodel::kPropertyDatabankName) + " was not found in " + folder + ".";
  return {};
}

// The order is a contract with BrowserCore::sb_BuildTree, whose rules name these entries by
// position from 1, and with the change handler, which treats position 10 apart. An entry inserted
// in the middle shifts those that follow.
std::vector<WatchedItem> watchedItems(const std::string& programKey) {
  if (programKey == "FURN")
    return {{16, 1, 0},  {16, 2, 0},  {102, 2, 0}, {103, 2, 0}, {155, 1, 0},
            {110, 1, 0}, {15, 1, 0},  {102, 3, 0}, {196, 1, 0}, {170, 2, 0}};
  if (programKey == "KELD") return {{0, 5, 0}};
  if (programKey == "WESK") return {{102, 1, 0}};
  return {};
}

std::vector<WatchedItem> reportingItems(const std::string& programKey) {
  if (programKey == "FURN") return {{0, 5, 0}};
  return {};
}

bool hasWatchList(const std::string& programKey) {
  return programKey == "FURN" || programKey == "KELD" || programKey == "WESK";
}

std::string listingPathOf(const std::string& inputPath) {
  std::string path = inputPath;
  while (!path.empty() && path.back() == ' ') path.pop_back();
  if (path.empty()) return {};
  path.back() = 'L';
  return path;
}

}  // namespace keld::browser
