#pragma once
// The word-processor data sheet as an OpenDocument text: the package (a zip
// archive) read whole from the template, the bookmarks of its content.xml,
// text inserted at a bookmark, and the filled package written whole.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace keld::app {

inline constexpr std::size_t kOdfMaxPackageBytes = 32 * 1024 * 1024;
inline constexpr std::size_t kOdfMaxEntries = 2000;

struct ZipEntry {
  std::string sName;
  std::string sData;
};

// The entries of a zip archive (stored or deflated); nullopt and the reason
// for bytes that are not such an archive, a bad checksum, or an archive
// beyond the limits.
std::optional<std::vector<ZipEntry>> readZipEntries(const std::string& bytes, std::string& error);
// A zip archive of the entries in their order, each stored uncompressed.
std::string writeStoredZip(const std::vector<ZipEntry>& entries);

class OdfSheetDocument {
 public:
  OdfSheetDocument();
  ~OdfSheetDocument();
  OdfSheetDocument(OdfSheetDocument&&) noexcept;
  OdfSheetDocument& operator=(OdfSheetDocument&&) noexcept;

  // Reads the package bytes; the reason when they are no OpenDocument text
  // with a content.xml that parses and names each bookmark once.
  std::optional<std::string> load(const std::string& packageBytes);
  // The bookmark names in document order.
  std::vector<std::string> bookmarkNames() const;
  // Inserts the text after the text already in the bookmark (before the end
  // of a range bookmark; after a point bookmark and what earlier insertions
  // put there). False for a bookmark the document lacks.
  bool insertAfter(const std::string& bookmark, const std::string& text);
  // The package with the edited content.xml (mimetype first, stored).
  std::string packageBytes() const;
  // The text of the document between the bookmark's start and end (a point
  // bookmark: what insertions put after it), for reading a sheet back.
  std::string bookmarkText(const std::string& bookmark) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace keld::app
