/*
 * Splits a case path into the shared folder, name and stem, and builds the results file name and
 * the main caption from the parts. fn_bSplitFileName has to run before fn_bOutputFileExists, which
 * appends the results extension to gsCaseStem. The path helpers write only to their arguments, so
 * fn_sPathStem can split a path without changing the current case.
 */
#include "app/util/services/case_names.h"

#include <sys/stat.h>

#include <fstream>

#include "app/inputaccess/inputmgr.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "datamodel/model/item_data.h"

namespace keld::app {

std::string gsCaseFolder;
std::string gsCaseName;
std::string gsCaseStem;
std::string gsResultsFile;

void resetCaseNames() {
  gsCaseFolder.clear();
  gsCaseName.clear();
  gsCaseStem.clear();
  gsResultsFile.clear();
}

namespace {

// Paths longer than 16 bits of positions are cut to what a position can say.
std::int16_t position(std::size_t p) {
  return p > 32767 ? std::int16_t{32767} : static_cast<std::int16_t>(p);
}

std::string stripFolders(std::string s) {
  const auto slash = s.rfind('/');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// stat follows symbolic links, so a link to a regular file passes while a folder does not. size is
// written only on success.
bool isRegularFile(const std::string& path, off_t* size) {
  struct stat st{};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (size) *size = st.st_size;
  return true;
}

}  // namespace

std::int16_t fn_iFolderPart(const std::string& sPath, std::string& sFolder) {
  const auto slash = sPath.rfind('/');
  if (slash == std::string::npos) {
    sFolder.clear();
    return 0;
  }
  sFolder = sPath.substr(0, slash + 1);
  return position(slash + 1);
}

// Folders are stripped first, so a dot in a folder name is not taken for an extension.
// "/a/b.c.txt" gives "b.c" and 3; ".cfg" gives an empty name and 0.
std::int16_t fn_iBaseName(const std::string& sPath, std::string& sName) {
  const std::string name = stripFolders(sPath);
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) {
    sName = name;
    return 0;
  }
  sName = name.substr(0, dot);
  return position(dot);
}

std::string fn_sPathStem(const std::string& sPath) {
  std::string folder, name;
  const auto nameLength = fn_iBaseName(sPath, name);
  const auto folderEnd = fn_iFolderPart(sPath, folder);
  if (nameLength > 0 && folderEnd > 0) return folder + name;
  return {};
}

bool fn_bSplitFileName(const std::string& sPath) {
  // The name is written even when the test fails, so after false the three globals may belong to
  // different paths.
  if (fn_iBaseName(sPath, gsCaseName) < 1) return false;
  if (fn_iFolderPart(sPath, gsCaseFolder) < 1) return false;
  gsCaseStem = gsCaseFolder + gsCaseName;
  return true;
}

bool fn_bFileExists(const std::string& sPath) {
  if (!isRegularFile(sPath, nullptr)) return false;
  // A file can exist and still be closed to this user, so it is opened as well.
  std::ifstream in(sPath, std::ios::binary);
  return static_cast<bool>(in);
}

std::string resultsExtension() { return "." + gsProgPrefix + "F"; }

std::string caseDocumentName(const std::string& what) {
  return gsCaseName.empty() ? what : gsCaseName + " " + what;
}

bool fn_bOutputFileExists() {
  gsResultsFile = gsCaseStem + resultsExtension();
  off_t size = 0;
  // An empty results file counts as none.
  return isRegularFile(gsResultsFile, &size) && size > 0;
}

std::string mainCaptionText(const std::string& sName, const std::string& sPath,
                            const std::string& fileTitle, const std::string& heading1,
                            const std::string& heading2) {
  const std::string title = "Velra " + gsProgramName + " 2004";
  std::string file = sPath == " " ? stripFolders(fileTitle) : stripFolders(sName);
  const auto dot = file.rfind('.');
  if (dot != std::string::npos) {
    // The old extension is replaced after the last dot: with a prefix of "X", "cooler.dat" becomes
    // "cooler.XI". Without a dot, leading blanks are dropped and the extension is added.
    file = file.substr(0, dot + 1) + gsProgPrefix + "I";
  } else {
    const auto first = file.find_first_not_of(' ');
    file = (first == std::string::npos ? std::string() : file.substr(first)) + "." +
           gsProgPrefix + "I";
  }
  return file + " " + " (" + trim(heading1) + " : " + trim(heading2) + ")" + " - " + title +
         " - " + "Tervix";
}

void sb_SetMainCaption(std::string sName, std::string sPath) {
  std::string headings[2];
  // Items 1 and 2 land in headings 0 and 1. The value is made anew for each item, so one heading
  // cannot carry over into the other.
  for (std::int16_t item = 1; item <= 2; ++item) {
    datamodel::ItemDataType value;
    std::int16_t type = 0;
    sb_getInputValue(2, item, 0, 0, value, type);
    headings[item - 1] = value.sStrVal();
  }
  MainForm().Caption(mainCaptionText(sName, sPath, MainForm().CaseFilePath(), headings[0],
                                     headings[1]));
}

}  // namespace keld::app
