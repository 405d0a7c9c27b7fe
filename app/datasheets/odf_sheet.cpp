#include "app/datasheets/odf_sheet.h"

#include "datamodel/reader/xerces_support.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <zlib.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>

namespace keld::app {

namespace xc = XERCES_CPP_NAMESPACE;
namespace xerces = datamodel::xerces;
using xerces::utf8;
using xerces::XmlText;

// ---- zip ----

namespace {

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

std::optional<std::string> inflateRaw(const std::string& in, std::size_t size) {
  std::string out(size, '\0');
  z_stream z{};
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
  const std::size_t lowest = b.size() > 22 + 65535 ? b.size() - 22 - 65535 : 0;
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
    const std::size_t data = local + 30 + u16(b, local + 26) + u16(b, local + 28);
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

std::string writeStoredZip(const std::vector<ZipEntry>& entries) {
  std::string out, directory;
  for (const ZipEntry& e : entries) {
    const std::uint32_t crc = crcOf(e.sData);
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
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

namespace {

struct DocumentRelease {
  void operator()(xc::DOMDocument* d) const {
    if (d != nullptr) d->release();
  }
};

// Elements in document order, found without recursion.
template <typename F>
void eachElement(xc::DOMNode* root, F f) {
  xc::DOMNode* n = root;
  while (n != nullptr) {
    if (n->getNodeType() == xc::DOMNode::ELEMENT_NODE) f(static_cast<xc::DOMElement*>(n));
    if (n->getFirstChild() != nullptr) {
      n = n->getFirstChild();
      continue;
    }
    while (n != nullptr && n != root && n->getNextSibling() == nullptr) n = n->getParentNode();
    if (n == nullptr || n == root) break;
    n = n->getNextSibling();
  }
}

}  // namespace

struct OdfSheetDocument::Impl {
  std::vector<ZipEntry> entries;
  std::unique_ptr<xc::DOMDocument, DocumentRelease> content;
  struct Mark {
    xc::DOMElement* start = nullptr;  // the bookmark or its start
    xc::DOMElement* end = nullptr;    // the end of a range, nullptr for a point
    xc::DOMNode* last = nullptr;      // the last text inserted after a point
  };
  std::vector<std::string> order;
  std::map<std::string, Mark> marks;
};

OdfSheetDocument::OdfSheetDocument() : impl_(std::make_unique<Impl>()) {}
OdfSheetDocument::~OdfSheetDocument() = default;
OdfSheetDocument::OdfSheetDocument(OdfSheetDocument&&) noexcept = default;
OdfSheetDocument& OdfSheetDocument::operator=(OdfSheetDocument&&) noexcept = default;

std::optional<std::string> OdfSheetDocument::load(const std::string& packageBytes) {
  std::string error;
  std::optional<std::vector<ZipEntry>> entries = readZipEntries(packageBytes, error);
  if (!entries) return error;
  const ZipEntry* content = nullptr;
  for (const ZipEntry& e : *entries) {
    if (e.sName == "content.xml") content = &e;
  }
  if (content == nullptr) return "the document holds no content.xml";
  if (content->sData.find("<!DOCTYPE") != std::string::npos) return "content.xml holds a DOCTYPE";
  xerces::initialise();
  auto fresh = std::make_unique<Impl>();
  try {
    XmlText ls("LS");
    xc::DOMImplementation* impl = xc::DOMImplementationRegistry::getDOMImplementation(ls.get());
    std::unique_ptr<xc::DOMLSParser, void (*)(xc::DOMLSParser*)> parser(
        static_cast<xc::DOMImplementationLS*>(impl)->createLSParser(
            xc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr),
        [](xc::DOMLSParser* p) { p->release(); });
    xerces::FirstError errors;
    xerces::RefuseResources resolver;
    xc::SecurityManager security;
    security.setEntityExpansionLimit(1000);
    xc::DOMConfiguration* config = parser->getDomConfig();
    config->setParameter(xc::XMLUni::fgDOMErrorHandler, &errors);
    config->setParameter(xc::XMLUni::fgDOMResourceResolver, &resolver);
    config->setParameter(xc::XMLUni::fgDOMDisallowDoctype, true);
    config->setParameter(xc::XMLUni::fgXercesLoadExternalDTD, false);
    config->setParameter(xc::XMLUni::fgXercesSecurityManager, &security);
    config->setParameter(xc::XMLUni::fgDOMValidate, false);
    config->setParameter(xc::XMLUni::fgDOMNamespaces, false);
    config->setParameter(xc::XMLUni::fgXercesUserAdoptsDOMDocument, true);
    xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(content->sData.data()),
                                 content->sData.size(), "content.xml", false);
    xc::Wrapper4InputSource input(&source, false);
    fresh->content.reset(parser->parse(&input));
    if (!errors.message.empty()) return "content.xml is not XML: " + errors.message;
    if (!fresh->content || fresh->content->getDocumentElement() == nullptr)
      return "content.xml is not XML";
  } catch (const xc::XMLException& e) {
    return "content.xml is not XML: " + utf8(e.getMessage());
  } catch (const xc::DOMException& e) {
    return "content.xml is not XML: " + utf8(e.getMessage());
  }
  XmlText nameAttribute("text:name");
  std::optional<std::string> twice;
  eachElement(fresh->content->getDocumentElement(), [&](xc::DOMElement* e) {
    const std::string tag = utf8(e->getTagName());
    if (tag != "text:bookmark" && tag != "text:bookmark-start" && tag != "text:bookmark-end") return;
    const std::string name = utf8(e->getAttribute(nameAttribute.get()));
    if (tag == "text:bookmark-end") {
      auto it = fresh->marks.find(name);
      if (it != fresh->marks.end() && it->second.end == nullptr) it->second.end = e;
      return;
    }
    if (fresh->marks.count(name) != 0) {
      if (!twice) twice = "content.xml holds the bookmark " + name + " twice";
      return;
    }
    fresh->marks[name].start = e;
    fresh->order.push_back(name);
  });
  if (twice) return twice;
  fresh->entries = std::move(*entries);
  impl_ = std::move(fresh);
  return std::nullopt;
}

std::vector<std::string> OdfSheetDocument::bookmarkNames() const { return impl_->order; }

bool OdfSheetDocument::insertAfter(const std::string& bookmark, const std::string& text) {
  auto it = impl_->marks.find(bookmark);
  if (it == impl_->marks.end() || !impl_->content) return false;
  Impl::Mark& mark = it->second;
  XmlText value(text);
  xc::DOMText* node = impl_->content->createTextNode(value.get());
  if (mark.end != nullptr) {
    mark.end->getParentNode()->insertBefore(node, mark.end);
  } else {
    xc::DOMNode* after = mark.last != nullptr ? mark.last : mark.start;
    after->getParentNode()->insertBefore(node, after->getNextSibling());
    mark.last = node;
  }
  return true;
}

std::string OdfSheetDocument::bookmarkText(const std::string& bookmark) const {
  auto it = impl_->marks.find(bookmark);
  if (it == impl_->marks.end()) return {};
  const Impl::Mark& mark = it->second;
  std::string text;
  if (mark.end == nullptr) {
    for (xc::DOMNode* n = mark.start->getNextSibling(); n != nullptr; n = n->getNextSibling()) {
      if (n->getNodeType() != xc::DOMNode::TEXT_NODE) break;
      text += utf8(n->getNodeValue());
      if (n == mark.last) break;
    }
    return mark.last == nullptr ? std::string() : text;
  }
  if (mark.start->getParentNode() == mark.end->getParentNode()) {
    for (xc::DOMNode* n = mark.start->getNextSibling(); n != nullptr && n != mark.end; n = n->getNextSibling())
      text += utf8(n->getTextContent());
  }
  return text;
}

std::string OdfSheetDocument::packageBytes() const {
  XmlText ls("LS");
  xc::DOMImplementation* impl = xc::DOMImplementationRegistry::getDOMImplementation(ls.get());
  auto* lsImpl = static_cast<xc::DOMImplementationLS*>(impl);
  std::unique_ptr<xc::DOMLSSerializer, void (*)(xc::DOMLSSerializer*)> writer(
      lsImpl->createLSSerializer(), [](xc::DOMLSSerializer* w) { w->release(); });
  std::unique_ptr<xc::DOMLSOutput, void (*)(xc::DOMLSOutput*)> output(
      lsImpl->createLSOutput(), [](xc::DOMLSOutput* o) { o->release(); });
  xc::MemBufFormatTarget target;
  XmlText encoding("UTF-8");
  output->setEncoding(encoding.get());
  output->setByteStream(&target);
  writer->write(impl_->content.get(), output.get());
  const std::string content(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
  std::vector<ZipEntry> out;
  std::string mimetype = "application/vnd.oasis.opendocument.text";
  for (const ZipEntry& e : impl_->entries) {
    if (e.sName == "mimetype") mimetype = e.sData;
  }
  // A document made from a template is a text document.
  if (mimetype == "application/vnd.oasis.opendocument.text-template")
    mimetype = "application/vnd.oasis.opendocument.text";
  out.push_back({"mimetype", mimetype});
  for (const ZipEntry& e : impl_->entries) {
    if (e.sName == "mimetype") continue;
    if (e.sName == "content.xml") {
      out.push_back({e.sName, content});
    } else if (e.sName == "META-INF/manifest.xml") {
      std::string manifest = e.sData;
      const std::string from = "opendocument.text-template\"";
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
