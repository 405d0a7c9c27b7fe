#include "datamodel/reader/xml_document.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <mutex>

#include "datamodel/xml/xml_parser.h"
#include "platform/automation.h"
#include "platform/paths.h"

namespace keld::datamodel {

namespace {

// Whether the text begins as markup: after a byte-order mark (UTF-8,
// UTF-16 or UTF-32), white space and the zero bytes of a wide encoding, a
// "<". A text that does not can be no XML document, and is refused without
// loading the parser: a deck read as a possible XML file costs nothing.
bool mayBeXml(const std::string& text) {
  std::size_t at = text.find_first_not_of('\0');
  if (at == std::string::npos) return false;
  if (text.compare(at, 3, "\xEF\xBB\xBF") == 0)
    at += 3;
  else if (text.compare(at, 2, "\xFE\xFF") == 0 || text.compare(at, 2, "\xFF\xFE") == 0)
    at += 2;
  at = text.find_first_not_of(std::string(" \t\r\n\0", 5), at);
  return at != std::string::npos && text[at] == '<';
}

bool hasDoctype(const std::string& text) {
  // A quick refusal before the parser sees the text; the parser's own
  // disallow-doctype setting is the second line of defence.
  return text.find("<!DOCTYPE") != std::string::npos ||
         text.find("<!doctype") != std::string::npos;
}

// Why a document holds more elements, or one element more attributes, than
// the limits allow; empty when it does not. A lexical count over the text
// (comments, CDATA sections, declarations and end tags passed over; an
// attribute is an "=" outside quotes inside a start tag), linear in its
// length. The zero bytes of a UTF-16 document are left out first.
std::string markupBeyondLimits(const std::string& document, const XmlLimits& limits) {
  std::string narrowed;
  const bool wide = document.find('\0') != std::string::npos;
  if (wide) {
    narrowed.reserve(document.size() / 2);
    for (char c : document)
      if (c != '\0') narrowed += c;
  }
  const std::string& text = wide ? narrowed : document;
  std::size_t elements = 0;
  auto skipTo = [&](std::size_t from, const char* end) {
    const std::size_t at = text.find(end, from);
    return at == std::string::npos ? text.size() : at + std::strlen(end);
  };
  for (std::size_t i = text.find('<'); i < text.size(); i = text.find('<', i)) {
    if (text.compare(i, 4, "<!--") == 0) {
      i = skipTo(i + 4, "-->");
    } else if (text.compare(i, 9, "<![CDATA[") == 0) {
      i = skipTo(i + 9, "]]>");
    } else if (text.compare(i, 2, "<?") == 0) {
      i = skipTo(i + 2, "?>");
    } else if (i + 1 < text.size() && (text[i + 1] == '!' || text[i + 1] == '/')) {
      i = skipTo(i + 2, ">");
    } else {
      if (++elements > limits.maxElements)
        return "XML document with more than " + std::to_string(limits.maxElements) +
               " elements refused";
      std::size_t attributes = 0;
      char quote = 0;
      for (++i; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '=') {
          if (++attributes > limits.maxAttributes)
            return "XML element with more than " + std::to_string(limits.maxAttributes) +
                   " attributes refused";
        } else if (c == '>' || c == '<') {
          break;
        }
      }
    }
  }
  return "";
}

struct LoadedParser {
  std::once_flag once;
  std::string path;  // empty: beside this library
  const xml::XmlParser* parser = nullptr;
  std::string error;
};

LoadedParser& loadedParser() {
  static LoadedParser loaded;
  return loaded;
}

// An address of this library, to find the folder it was loaded from.
void besideThisLibrary() {}

// The parser library at the path, loaded only when neither it nor a folder
// it lies in can be written to by others than its owner.
const xml::XmlParser* loadParser(const std::string& path, std::string& error) {
  const std::string cannot = "the XML parser library " + path + " cannot be loaded: ";
  struct stat st {};
  if (path.empty() || path.front() != '/' || ::stat(path.c_str(), &st) != 0 ||
      !S_ISREG(st.st_mode)) {
    error = cannot + "it is missing";
    return nullptr;
  }
  if (const std::string why = platform::libraryWriteProblem(path); !why.empty()) {
    error = cannot + why;
    return nullptr;
  }
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    error = cannot + (why != nullptr ? why : "unknown reason");
    return nullptr;
  }
  using Entry = const xml::XmlParser* (*)();
  const auto entry = reinterpret_cast<Entry>(::dlsym(handle, "keld_xml_parser"));
  const xml::XmlParser* parser = entry != nullptr ? entry() : nullptr;
  if (parser == nullptr) {
    error = cannot + "it has no keld_xml_parser";
    return nullptr;
  }
  return parser;
}

}  // namespace

const xml::XmlParser* xmlParser(std::string& error) {
  LoadedParser& loaded = loadedParser();
  std::call_once(loaded.once, [&loaded] {
    std::string path = loaded.path;
    if (path.empty()) {
      const std::string library =
          platform::modulePathOf(reinterpret_cast<const void*>(&besideThisLibrary));
      path = platform::folderOf(library) + "/" + kXmlParserLibrary;
    }
    loaded.parser = loadParser(path, loaded.error);
  });
  if (loaded.parser == nullptr) error = loaded.error;
  return loaded.parser;
}

void setXmlParserPath(const std::string& path) { loadedParser().path = path; }

const std::string* XmlNode::attribute(const std::string& attributeName) const {
  for (const auto& [k, v] : attributes)
    if (k == attributeName) return &v;
  return nullptr;
}

const XmlNode* XmlNode::child(const std::string& childName) const {
  for (const auto& c : children)
    if (c.name == childName) return &c;
  return nullptr;
}

XmlNode* XmlNode::child(const std::string& childName) {
  for (auto& c : children)
    if (c.name == childName) return &c;
  return nullptr;
}

XmlParseResult parseXmlText(const std::string& text, const XmlLimits& limits) {
  XmlParseResult result;
  if (text.size() > limits.maxBytes) {
    result.error = "XML document larger than " + std::to_string(limits.maxBytes) + " bytes";
    return result;
  }
  if (!mayBeXml(text)) {
    result.error = "no XML document: the text does not begin with markup (\"<\")";
    return result;
  }
  if (hasDoctype(text)) {
    result.error = "XML document with a DOCTYPE refused";
    return result;
  }
  result.error = markupBeyondLimits(text, limits);
  if (!result.error.empty()) return result;
  const xml::XmlParser* parser = xmlParser(result.error);
  if (parser == nullptr) return result;
  return parser->parse(text, limits);
}

XmlParseResult parseXmlFile(const std::string& path, const XmlLimits& limits) {
  XmlParseResult result;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = "cannot open " + path;
    return result;
  }
  std::string text;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > limits.maxBytes) {
      result.error = "XML document larger than " + std::to_string(limits.maxBytes) + " bytes";
      return result;
    }
  }
  return parseXmlText(text, limits);
}

namespace {

void escape(std::string& out, const std::string& text, bool attribute) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      default: out += c;
    }
  }
}

void write(std::string& out, const XmlNode& e) {
  out += '<';
  out += e.name;
  for (const auto& [k, v] : e.attributes) {
    out += ' ';
    out += k;
    out += "=\"";
    escape(out, v, true);
    out += '"';
  }
  if (e.children.empty() && e.text.empty() && !e.cdata) {
    out += "/>";
    return;
  }
  out += '>';
  if (e.cdata) {
    // "]]>" cannot stand inside one section: end it after "]]" and open another.
    out += "<![CDATA[";
    std::size_t from = 0;
    for (std::size_t at; (at = e.text.find("]]>", from)) != std::string::npos; from = at + 2) {
      out.append(e.text, from, at + 2 - from);
      out += "]]><![CDATA[";
    }
    out.append(e.text, from, std::string::npos);
    out += "]]>";
  } else {
    escape(out, e.text, false);
  }
  for (const auto& c : e.children) write(out, c);
  out += "</";
  out += e.name;
  out += '>';
}

}  // namespace

std::string serializeXml(const XmlNode& root, const std::string& declaration) {
  std::string out = declaration;
  if (!declaration.empty()) out += "\r\n";
  write(out, root);
  return out;
}

std::string latin1ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool utf8ToLatin1(const std::string& text, std::string& out, char replacement) {
  out.clear();
  out.reserve(text.size());
  bool all = true;
  auto continuation = [&](std::size_t k) {
    return k < text.size() && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80;
  };
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    const std::size_t length = c < 0x80             ? 1
                               : (c & 0xE0) == 0xC0 ? 2
                               : (c & 0xF0) == 0xE0 ? 3
                               : (c & 0xF8) == 0xF0 ? 4
                                                    : 0;
    bool whole = length > 0;
    for (std::size_t j = 1; whole && j < length; ++j)
      whole = continuation(k + j);
    if (length == 1 || !whole) {
      out += static_cast<char>(c);
      continue;
    }
    if (length == 2 && c <= 0xC3) {
      out +=
          static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[k + 1]) & 0x3F));
    } else {
      out += replacement;
      all = false;
    }
    k += length - 1;
  }
  return all;
}

}  // namespace keld::datamodel
