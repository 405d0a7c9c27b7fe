/*
 * Turns XML text into the program's own XmlNode tree and keeps Xerces behind one exported parser
 * object. parse builds a DOM, tests it against the refusals in turn and copies it with convert
 * only when it passes them; XML and DOM exceptions become result.error, with no root. Bookmarked
 * documents go to parseBookmarkedDocument instead.
 */
#include "datamodel/xml/xml_parser.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>

#include "datamodel/xml/bookmarked_document.h"
#include "datamodel/xml/xerces_support.h"

namespace keld::datamodel::xml {

namespace xc = XERCES_CPP_NAMESPACE;

using xerces::utf8;
using xerces::XmlText;

namespace {

// The depth of the element tree below (and with) `root`, found without
// recursion; stops counting once it passes `limit`.
std::size_t elementDepth(const xc::DOMNode* root, std::size_t limit) {
  // depth is the level of n, counting root as 1: a lone root gives 1, and root holding a holding b
  // gives 3. Text nodes are stepped over without raising deepest.
  std::size_t depth = 1, deepest = 1;
  const xc::DOMNode* n = root->getFirstChild();
  if (n == nullptr) return deepest;
  ++depth;
  while (n != nullptr && n != root) {
    if (n->getNodeType() == xc::DOMNode::ELEMENT_NODE) {
      deepest = std::max(deepest, depth);
      // One element too deep settles the answer: with a limit of 3 the walk ends at the first
      // element on level 4.
      if (deepest > limit) return deepest;
      if (n->getFirstChild() != nullptr) {
        n = n->getFirstChild();
        ++depth;
        continue;
      }
    }
    // Each step up lowers depth; reaching root ends the outer loop too.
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
  // An element's text is joined into one string, so its place among the children is lost: "x", a
  // child and "y" give "xy". A single CDATA section marks the whole text as cdata.
  for (const xc::DOMNode* n = element.getFirstChild(); n != nullptr; n = n->getNextSibling()) {
    switch (n->getNodeType()) {
    case xc::DOMNode::ELEMENT_NODE:
      out.children.push_back(convert(*static_cast<const xc::DOMElement*>(n)));
      break;
    case xc::DOMNode::CDATA_SECTION_NODE:
      out.cdata = true;
      out.text += utf8(n->getNodeValue());
      break;
    case xc::DOMNode::TEXT_NODE: out.text += utf8(n->getNodeValue()); break;
    default: break;
    }
  }
  return out;
}

class XercesParser final : public XmlParser {
 public:
  XmlParseResult parse(const std::string& text, const XmlLimits& limits) const override;
  BookmarkedParse parseBookmarked(const std::string& text, const std::string& name) const override {
    return parseBookmarkedDocument(text, name);
  }
};

XmlParseResult XercesParser::parse(const std::string& text, const XmlLimits& limits) const {
  XmlParseResult result;
  xerces::initialise();
  try {
    xerces::FirstError errors(true);
    xerces::RefuseResources resolver;
    xc::SecurityManager security;
    security.setEntityExpansionLimit(limits.maxEntityExpansions);
    xerces::ParserHandle parser = xerces::hardenedParser(errors, resolver, security);
    xc::DOMConfiguration* config = parser->getDomConfig();
    // Keeps Xerces from opening a resource itself when the resolver returns null.
    config->setParameter(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    config->setParameter(xc::XMLUni::fgXercesSchema, false);
    config->setParameter(xc::XMLUni::fgDOMEntities, false);
    config->setParameter(xc::XMLUni::fgDOMComments, false);

    xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                 "document", false);
    xc::Wrapper4InputSource input(&source, false);
    xc::DOMDocument* doc = parser->parse(&input);
    // Tested first, so that a refusal is reported as such and not as an error that followed from
    // it.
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
      // The depth test above bounds the recursion. The DOM still belongs to the parser and goes
      // with it at the end of this block, so the copy is made here.
      result.root = convert(*doc->getDocumentElement());
    }
  } catch (const xc::DOMException& e) {  // DOMLSException too
    result.error = "XML error: " + utf8(e.getMessage());
  } catch (const xc::XMLException& e) {
    result.error = "XML error: " + utf8(e.getMessage());
  }
  return result;
}

}  // namespace

}  // namespace keld::datamodel::xml

// C linkage and default visibility let the loader find the function by its plain name. The parser
// holds no data, so one const object serves every caller.
extern "C" __attribute__((visibility("default"))) const keld::datamodel::xml::XmlParser*
keld_xml_parser() {
  static const keld::datamodel::xml::XercesParser parser;
  return &parser;
}
