#include "datamodel/reader/xml_document.h"

#include "datamodel/reader/xerces_support.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>

namespace keld::datamodel {

namespace xc = XERCES_CPP_NAMESPACE;

using xerces::utf8;
using xerces::XmlText;

namespace {

// The depth of the element tree below (and with) `root`, found without
// recursion; stops counting once it passes `limit`.
std::size_t elementDepth(const xc::DOMNode* root, std::size_t limit) {
  std::size_t depth = 1, deepest = 1;
  const xc::DOMNode* n = root->getFirstChild();
  if (n == nullptr) return deepest;
  ++depth;
  while (n != nullptr && n != root) {
    if (n->getNodeType() == xc::DOMNode::ELEMENT_NODE) {
      deepest = std::max(deepest, depth);
      if (deepest > limit) return deepest;
      if (n->getFirstChild() != nullptr) {
        n = n->getFirstChild();
        ++depth;
        continue;
      }
    }
    while (n != root && n->getNextSibling() == nullptr) {
      n = n->getParentNode();
      --depth;
    }
    if (n != root) n = n->getNextSibling();
  }
  return deepest;
}

// Recursive, so called only for a tree whose depth is within the limit.
XmlNode convert(const xc::DOMElement& element) {
  XmlNode out;
  out.name = utf8(element.getTagName());
  if (const xc::DOMNamedNodeMap* attrs = element.getAttributes()) {
    for (XMLSize_t i = 0; i < attrs->getLength(); ++i) {
      const xc::DOMNode* a = attrs->item(i);
      out.attributes.emplace_back(utf8(a->getNodeName()), utf8(a->getNodeValue()));
    }
  }
  for (const xc::DOMNode* n = element.getFirstChild(); n != nullptr; n = n->getNextSibling()) {
    switch (n->getNodeType()) {
      case xc::DOMNode::ELEMENT_NODE:
        out.children.push_back(convert(*static_cast<const xc::DOMElement*>(n)));
        break;
      case xc::DOMNode::CDATA_SECTION_NODE:
        out.cdata = true;
        out.text += utf8(n->getNodeValue());
        break;
      case xc::DOMNode::TEXT_NODE:
        out.text += utf8(n->getNodeValue());
        break;
      default:
        break;
    }
  }
  return out;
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

}  // namespace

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
  if (hasDoctype(text)) {
    result.error = "XML document with a DOCTYPE refused";
    return result;
  }
  result.error = markupBeyondLimits(text, limits);
  if (!result.error.empty()) return result;
  xerces::initialise();
  try {
    XmlText ls("LS");
    xc::DOMImplementation* impl = xc::DOMImplementationRegistry::getDOMImplementation(ls.get());
    std::unique_ptr<xc::DOMLSParser, void (*)(xc::DOMLSParser*)> parser(
        static_cast<xc::DOMImplementationLS*>(impl)->createLSParser(
            xc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr),
        [](xc::DOMLSParser* p) { p->release(); });
    xerces::FirstError errors(true);
    xerces::RefuseResources resolver;
    xc::SecurityManager security;
    security.setEntityExpansionLimit(limits.maxEntityExpansions);
    xc::DOMConfiguration* config = parser->getDomConfig();
    config->setParameter(xc::XMLUni::fgDOMErrorHandler, &errors);
    config->setParameter(xc::XMLUni::fgDOMResourceResolver, &resolver);
    config->setParameter(xc::XMLUni::fgDOMDisallowDoctype, true);
    config->setParameter(xc::XMLUni::fgXercesLoadExternalDTD, false);
    config->setParameter(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    config->setParameter(xc::XMLUni::fgXercesSecurityManager, &security);
    config->setParameter(xc::XMLUni::fgDOMValidate, false);
    config->setParameter(xc::XMLUni::fgXercesSchema, false);
    config->setParameter(xc::XMLUni::fgDOMNamespaces, false);
    config->setParameter(xc::XMLUni::fgDOMEntities, false);
    config->setParameter(xc::XMLUni::fgDOMComments, false);

    xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                 "document", false);
    xc::Wrapper4InputSource input(&source, false);
    xc::DOMDocument* doc = parser->parse(&input);
    if (resolver.refused) {
      result.error = "XML document that asks for an external resource refused";
    } else if (!errors.message.empty()) {
      result.error = errors.message;
    } else if (doc == nullptr || doc->getDocumentElement() == nullptr) {
      result.error = "XML document without a root element";
    } else if (doc->getDoctype() != nullptr) {
      result.error = "XML document with a DOCTYPE refused";
    } else if (elementDepth(doc->getDocumentElement(), limits.maxDepth) > limits.maxDepth) {
      result.error = "XML document nested deeper than " + std::to_string(limits.maxDepth) +
                     " elements refused";
    } else {
      result.root = convert(*doc->getDocumentElement());
    }
  } catch (const xc::DOMException& e) {  // DOMLSException too
    result.error = "XML error: " + utf8(e.getMessage());
  } catch (const xc::XMLException& e) {
    result.error = "XML error: " + utf8(e.getMessage());
  }
  return result;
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
