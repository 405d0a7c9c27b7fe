#pragma once
// File-name and file-date helpers of the reader, which the data set uses for
// its results flags.

#include <string>

namespace keld::datamodel {

class DBDataSet;

// True when a normal file of that name exists and holds at least one byte.
bool fn_bFileExistsNonEmpty(const std::string& fileName);
// True when file A is newer than the file of the same name with the other
// extension (which must exist and not be empty); equal times give False.
bool fn_bIsNewerThanSibling(DBDataSet& dataSet, const std::string& fileName,
                            const std::string& otherExtension);
inline bool fn_bResultsOutOfDate(DBDataSet& dataSet, const std::string& fileName,
                                 const std::string& ext) {
  return fn_bIsNewerThanSibling(dataSet, fileName, ext);
}
// The text after the last "." (the whole name when it holds none).
std::string fn_sFileExtension(const std::string& fileName);
// The text before the last "."; a name without one is an invalid-argument error.
std::string fn_sFileNameNoExt(const std::string& fileName);
// The results extension of an input file name: its extension with the last
// character replaced by "f" in the letter case of that character ("KDI" gives "KDF").
std::string resultsExtension(const std::string& fileName);

}  // namespace keld::datamodel
