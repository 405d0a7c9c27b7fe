/*
 * Reads a zip package into memory, lets the bookmarks of its content.xml be filled, and writes the
 * package out again. load unpacks the entries, hands content.xml to the parser library and keeps
 * both results in Impl. Insertions change the parsed document and leave the unpacked entries as
 * they were. packageBytes brings the two together: it serializes the parsed document in place of
 * the old content.xml, copies the other entries, turns the template type into the document type
 * and stores the result through writeStoredZip.
 */
#include "app/datasheets/odf_sheet.h"

#include "datamodel/reader/xml_document.h"
#include "datamodel/xml/xml_parser.h"

#include <zlib.h>

#include <cstdint>

namespace keld::app {

// ---- zip ----

namespace {

// Zip numbers are little-endian: the bytes 34 12 read as 0x1234. There is no range check here, so
// callers must first make sure that at + 1 (for u32, at + 3) lies inside b.
std::uint32_t u16(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t u32(const std::string& b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

void put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

std::uint32_t crcOf(const std::string& data) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Unpacks in a single inflate call into a buffer of exactly the size the directory states. Data
// that would unpack to more or fewer bytes is refused, as is a stream that does not reach its end.
std::optional<std::string> inflateRaw(const std::string& in, std::size_t size) {
  std::string out(size, '\0');
  z_stream z{};
  // Negative window bits select raw deflate, which is what zip entries hold; with a positive value
  // zlib would expect its own header and fail.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&z, Z_FINISH);
  const bool whole = rc == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::vector<ZipEntry>> readZipEntries(const std::string& b, std::string& error) {
  if (b.size() > kOdfMaxPackageBytes) {
    error = "the file is larger than 32 MB";
    return std::nullopt;
  }
  if (b.size() < 22) {
    error = "the file is no zip archive";
    return std::nullopt;
  }
  std::size_t end = std::string::npos;
  // The end record is 22 bytes plus a comment of at most 65535, so its signature cannot start
  // before this point.
  const std::size_t lowest = b.size() > 22 + 65535 ? b.size() - 22 - 65535 : 0;
  // Searches backwards, so the record nearest the end of the file wins. The condition compares
  // before it decrements: the first position tried is size - 22 and the last is lowest. A file of
  // exactly 22 bytes is tried once, at 0.
  for (std::size_t at = b.size() - 22 + 1; at-- > lowest;) {
    if (u32(b, at) == 0x06054b50) {
      end = at;
      break;
    }
  }
  if (end == std::string::npos) {
    error = "the file is no zip archive";
    return std::nullopt;
  }
  const std::size_t count = u16(b, end + 10);
  std::size_t at = u32(b, end + 16);
  if (count > kOdfMaxEntries) {
    error = "the archive holds too many entries";
    return std::nullopt;
  }
  std::vector<ZipEntry> entries;
  std::size_t total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // The length test must stand first, because u32 reads without a check of its own.
    if (at + 46 > b.size() || u32(b, at) != 0x02014b50) {
      error = "the archive's directory is damaged";
      return std::nullopt;
    }
    const std::uint32_t method = u16(b, at + 10);
    const std::uint32_t crc = u32(b, at + 16);
    const std::size_t packed = u32(b, at + 20);
    const std::size_t size = u32(b, at + 24);
    const std::size_t nameLength = u16(b, at + 28);
    const std::size_t next = at + 46 + nameLength + u16(b, at + 30) + u16(b, at + 32);
    const std::size_t local = u32(b, at + 42);
    if (next > b.size() || local + 30 > b.size() || u32(b, local) != 0x04034b50) {
      error = "the archive's directory is damaged";
      return std::nullopt;
    }
    ZipEntry entry;
    entry.sName = b.substr(at + 46, nameLength);
    // The local header has its own name and extra field lengths, which may differ from the
    // directory's, so the data start is worked out from the local ones. The packed and unpacked
    // sizes come from the directory.
    const std::size_t data = local + 30 + u16(b, local + 26) + u16(b, local + 28);
    // Counts unpacked bytes over the whole archive and is tested before inflateRaw allocates, so a
    // small archive cannot claim more than the package limit in memory.
    total += size;
    if (data + packed > b.size() || total > kOdfMaxPackageBytes) {
      error = "an entry of the archive is damaged or too large";
      return std::nullopt;
    }
    const std::string raw = b.substr(data, packed);
    if (method == 0 && packed == size) {
      entry.sData = raw;
    } else if (method == 8) {
      std::optional<std::string> out = inflateRaw(raw, size);
      if (!out) {
        error = "an entry of the archive does not unpack";
        return std::nullopt;
      }
      entry.sData = std::move(*out);
    } else {
      error = "an entry of the archive is packed in a way this program does not read";
      return std::nullopt;
    }
    if (crcOf(entry.sData) != crc) {
      error = "an entry of the archive has a wrong checksum";
      return std::nullopt;
    }
    entries.push_back(std::move(entry));
    at = next;
  }
  return entries;
}

// Writes the local headers and data to out while collecting the directory apart, since the
// directory must follow the last entry. One entry named a with one byte of data takes 30 + 1 + 1 =
// 32 bytes, so the directory starts at 32, is 46 + 1 = 47 bytes long, and with the 22-byte end
// record the archive has 101 bytes.
std::string writeStoredZip(const std::vector<ZipEntry>& entries) {
  std::string out, directory;
  for (const ZipEntry& e : entries) {
    const std::uint32_t crc = crcOf(e.sData);
    // Taken before the local header is appended, because the directory must point at that header
    // and not at the data.
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    // Both kinds of header share the fields in the middle; the directory's has one more version
    // field in front and the comment, disk, attribute and offset fields behind. The order of the
    // calls is the byte layout.
    auto header = [&](std::string& to, bool central) {
      put32(to, central ? 0x02014b50 : 0x04034b50);
      if (central) put16(to, 20);
      put16(to, 10);           // version needed
      put16(to, 0);            // flags
      put16(to, 0);            // stored
      put16(to, 0);            // time
      put16(to, 0x21);         // 1 January 1980
      put32(to, crc);
      put32(to, static_cast<std::uint32_t>(e.sData.size()));
      put32(to, static_cast<std::uint32_t>(e.sData.size()));
      put16(to, static_cast<std::uint32_t>(e.sName.size()));
      put16(to, 0);            // extra field
      if (central) {
        put16(to, 0);  // comment
        put16(to, 0);  // disk
        put16(to, 0);  // internal attributes
        put32(to, 0);  // external attributes
        put32(to, offset);
      }
      to += e.sName;
    };
    header(out, false);
    out += e.sData;
    header(directory, true);
  }
  const std::uint32_t start = static_cast<std::uint32_t>(out.size());
  out += directory;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, start);
  put16(out, 0);
  return out;
}

// ---- the document ----

// content.xml is parsed and edited by the parser library, loaded on the first
// data sheet (see datamodel/xml/xml_parser.h).
struct OdfSheetDocument::Impl {
  std::vector<ZipEntry> entries;
  std::unique_ptr<datamodel::xml::BookmarkedDocument> content;
};

OdfSheetDocument::OdfSheetDocument() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it. A
// moved-from object has a null impl_ and must be loaded or assigned again before its other methods
// are called.
OdfSheetDocument::~OdfSheetDocument() = default;
OdfSheetDocument::OdfSheetDocument(OdfSheetDocument&&) noexcept = default;
OdfSheetDocument& OdfSheetDocument::operator=(OdfSheetDocument&&) noexcept = default;

std::optional<std::string> OdfSheetDocument::load(const std::string& packageBytes) {
  std::string error;
  std::optional<std::vector<ZipEntry>> entries = readZipEntries(packageBytes, error);
  if (!entries) return error;
  const ZipEntry* content = nullptr;
  for (const ZipEntry& e : *entries) {
    // There is no break, so the last entry of this name is the one parsed.
    if (e.sName == "content.xml") content = &e;
  }
  if (content == nullptr) return "the document holds no content.xml";
  if (content->sData.find("<!DOCTYPE") != std::string::npos) return "content.xml holds a DOCTYPE";
  const datamodel::xml::XmlParser* parser = datamodel::xmlParser(error);
  if (parser == nullptr) return error;
  datamodel::xml::BookmarkedParse parsed = parser->parseBookmarked(content->sData, "content.xml");
  if (!parsed.document) return parsed.error;
  // The new state is built aside and swapped in at the end, so a failed load leaves the earlier
  // document as it was.
  auto fresh = std::make_unique<Impl>();
  fresh->content = std::move(parsed.document);
  fresh->entries = std::move(*entries);
  impl_ = std::move(fresh);
  return std::nullopt;
}

std::vector<std::string> OdfSheetDocument::bookmarkNames() const {
  return impl_->content ? impl_->content->bookmarkNames() : std::vector<std::string>{};
}

// Also false when no document is loaded.
bool OdfSheetDocument::insertAfter(const std::string& bookmark, const std::string& text) {
  return impl_->content && impl_->content->insertAfter(bookmark, text);
}

std::string OdfSheetDocument::bookmarkText(const std::string& bookmark) const {
  return impl_->content ? impl_->content->bookmarkText(bookmark) : std::string();
}

std::string OdfSheetDocument::packageBytes() const {
  const std::string content = impl_->content ? impl_->content->serialize() : std::string();
  std::vector<ZipEntry> out;
  std::string mimetype = "application/vnd.oasis.opendocument.text";
  for (const ZipEntry& e : impl_->entries) {
    if (e.sName == "mimetype") mimetype = e.sData;
  }
  // A document made from a template is a text document.
  if (mimetype == "application/vnd.oasis.opendocument.text-template")
    mimetype = "application/vnd.oasis.opendocument.text";
  // Written first whatever its place in the template, with the plain text type if the template had
  // no such entry; the loop below skips the original.
  out.push_back({"mimetype", mimetype});
  for (const ZipEntry& e : impl_->entries) {
    if (e.sName == "mimetype") continue;
    if (e.sName == "content.xml") {
      out.push_back({e.sName, content});
    } else if (e.sName == "META-INF/manifest.xml") {
      std::string manifest = e.sData;
      const std::string from = "opendocument.text-template\"";
      // The mimetype and the manifest must state the same type, so the template suffix goes here
      // too. The search can restart from the beginning and still end, because the replacement no
      // longer matches.
      for (std::size_t at = manifest.find(from); at != std::string::npos; at = manifest.find(from))
        manifest.replace(at, from.size(), "opendocument.text\"");
      out.push_back({e.sName, manifest});
    } else {
      out.push_back(e);
    }
  }
  return writeStoredZip(out);
}

}  // namespace keld::app
