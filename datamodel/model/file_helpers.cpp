/*
 * Tests files through stat and cuts file names at their last dot. The sibling test swaps the
 * extension to find the other file, and the results extension is derived from the input's by
 * changing its last character.
 */
#include "datamodel/model/file_helpers.h"

#include <sys/stat.h>

#include "datamodel/model/error.h"

namespace keld::datamodel {

bool fn_bFileExistsNonEmpty(const std::string& fileName) {
  struct stat st {};
  // A stat that fails, whatever the cause, counts as no file.
  if (fileName.empty() || stat(fileName.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && st.st_size > 0;
}

bool fn_bIsNewerThanSibling(DBDataSet&, const std::string& fileName,
                            const std::string& otherExtension) {
  struct stat a {
  }, b{};
  if (stat(fileName.c_str(), &a) != 0 || !S_ISREG(a.st_mode)) return false;
  std::string other = fn_sFileNameNoExt(fileName) + "." + otherExtension;
  if (!fn_bFileExistsNonEmpty(other) || stat(other.c_str(), &b) != 0) return false;
  // Whole seconds decide first; nanoseconds count when the seconds are equal.
  if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
  return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

std::string fn_sFileExtension(const std::string& fileName) {
  std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return fileName;
  return fileName.substr(dot + 1);
}

std::string fn_sFileNameNoExt(const std::string& fileName) {
  std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos)
    raise(ErrorKind::InvalidArgument, "file name \"" + fileName + "\" has no extension");
  return fileName.substr(0, dot);
}

std::string resultsExtension(const std::string& fileName) {
  std::string ext = fn_sFileExtension(fileName);
  if (ext.empty())
    raise(ErrorKind::InvalidArgument, "file name \"" + fileName + "\" has an empty extension");
  char last = ext.back();
  // A last character that is not a capital letter, a digit included, gives the small letter: "dat"
  // gives "daf" and "DA1" gives "DAf".
  ext.back() = (last >= 'A' && last <= 'Z') ? 'F' : 'f';
  return ext;
}

}  // namespace keld::datamodel
