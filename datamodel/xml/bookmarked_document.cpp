/*
 * Parses XML text into a Xerces DOM, indexes its bookmark elements by name, and lets callers put
 * text at them and write the whole document out again. parseBookmarkedDocument fills the index in
 * one walk; after that insertAfter changes the DOM and a point's last insertion, and bookmarkText
 * and serialize read the same DOM. The index holds bare pointers to nodes that content owns, so it
 * is of use only while content lives.
 */
#include "datamodel/xml/bookmarked_document.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <map>
#include <memory>
#include <optional>

#include "datamodel/xml/xerces_support.h"

namespace keld::datamodel::xml {

namespace xc = XERCES_CPP_NAMESPACE;

using xerces::utf8;
using xerces::XmlText;

namespace {

// A DOM document is given back with release(), not delete, so the unique_ptr needs its own
// deleter.
struct DocumentRelease {
  void operator()(xc::DOMDocument* d) const {
    if (d != nullptr) d->release();
  }
};

// Elements in document order, found without recursion.
template <typename F> void eachElement(xc::DOMNode* root, F f) {
  xc::DOMNode* n = root;
  while (n != nullptr) {
    if (n->getNodeType() == xc::DOMNode::ELEMENT_NODE) f(static_cast<xc::DOMElement*>(n));
    if (n->getFirstChild() != nullptr) {
      n = n->getFirstChild();
      continue;
    }
    // Climbs until an ancestor has a next sibling; stopping at root keeps the walk inside the
    // subtree. With root holding a and c, and a holding b, it climbs from b to a and steps to c.
    while (n != nullptr && n != root && n->getNextSibling() == nullptr)
      n = n->getParentNode();
    if (n == nullptr || n == root) break;
    n = n->getNextSibling();
  }
}

class XercesBookmarkedDocument final : public BookmarkedDocument {
 public:
  std::vector<std::string> bookmarkNames() const override { return order; }
  bool insertAfter(const std::string& bookmark, const std::string& text) override;
  std::string bookmarkText(const std::string& bookmark) const override;
  std::string serialize() const override;

  std::unique_ptr<xc::DOMDocument, DocumentRelease> content;
  struct Mark {
    xc::DOMElement* start = nullptr;  // the bookmark or its start
    xc::DOMElement* end = nullptr;    // the end of a range, nullptr for a point
    xc::DOMNode* last = nullptr;      // the last text inserted after a point
  };
  // Kept beside the map because the map sorts by name and loses the document order.
  std::vector<std::string> order;
  std::map<std::string, Mark> marks;
};

bool XercesBookmarkedDocument::insertAfter(const std::string& bookmark, const std::string& text) {
  auto it = marks.find(bookmark);
  if (it == marks.end() || !content) return false;
  Mark& mark = it->second;
  XmlText value(text);
  xc::DOMText* node = content->createTextNode(value.get());
  // A range grows just before its end, so "a" and then "b" read "ab" with no record of the last
  // insertion.
  if (mark.end != nullptr) {
    mark.end->getParentNode()->insertBefore(node, mark.end);
  } else {
    // A point has no end to insert before, so last marks where the next text goes; without it "a"
    // and then "b" would read "ba". When there is no next sibling, insertBefore gets null and
    // appends.
    xc::DOMNode* after = mark.last != nullptr ? mark.last : mark.start;
    after->getParentNode()->insertBefore(node, after->getNextSibling());
    mark.last = node;
  }
  return true;
}

std::string XercesBookmarkedDocument::bookmarkText(const std::string& bookmark) const {
  auto it = marks.find(bookmark);
  if (it == marks.end()) return {};
  const Mark& mark = it->second;
  std::string text;
  if (mark.end == nullptr) {
    // Stopping at last keeps out text that already stood after the point; without any insertion
    // the answer is empty.
    for (xc::DOMNode* n = mark.start->getNextSibling(); n != nullptr; n = n->getNextSibling()) {
      if (n->getNodeType() != xc::DOMNode::TEXT_NODE) break;
      text += utf8(n->getNodeValue());
      if (n == mark.last) break;
    }
    return mark.last == nullptr ? std::string() : text;
  }
  // Only siblings are walked, so the result is empty when start and end have different parents.
  if (mark.start->getParentNode() == mark.end->getParentNode()) {
    for (xc::DOMNode* n = mark.start->getNextSibling(); n != nullptr && n != mark.end;
         n = n->getNextSibling())
      text += utf8(n->getTextContent());
  }
  return text;
}

std::string XercesBookmarkedDocument::serialize() const {
  // Asking the registry for the "LS" feature is what makes the cast to the load-and-save interface
  // valid.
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
  writer->write(content.get(), output.get());
  return std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
}

}  // namespace

BookmarkedParse parseBookmarkedDocument(const std::string& text, const std::string& name) {
  BookmarkedParse result;
  xerces::initialise();
  auto fresh = std::make_unique<XercesBookmarkedDocument>();
  try {
    xerces::FirstError errors;
    xerces::RefuseResources resolver;
    xc::SecurityManager security;
    security.setEntityExpansionLimit(1000);
    xerces::ParserHandle parser = xerces::hardenedParser(errors, resolver, security);
    // Hands the DOM over to content; otherwise it would be freed with the parser at the end of
    // this block.
    parser->getDomConfig()->setParameter(xc::XMLUni::fgXercesUserAdoptsDOMDocument, true);
    // Nothing is adopted: the source reads the bytes of text in place, and the wrapper does not
    // delete the source, which is a local object.
    xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                 name.c_str(), false);
    xc::Wrapper4InputSource input(&source, false);
    fresh->content.reset(parser->parse(&input));
    if (!errors.message.empty()) {
      result.error = name + " is not XML: " + errors.message;
      return result;
    }
    if (!fresh->content || fresh->content->getDocumentElement() == nullptr) {
      result.error = name + " is not XML";
      return result;
    }
  } catch (const xc::XMLException& e) {
    result.error = name + " is not XML: " + utf8(e.getMessage());
    return result;
  } catch (const xc::DOMException& e) {
    result.error = name + " is not XML: " + utf8(e.getMessage());
    return result;
  }
  XmlText nameAttribute("text:name");
  std::optional<std::string> twice;
  eachElement(fresh->content->getDocumentElement(), [&](xc::DOMElement* e) {
    const std::string tag = utf8(e->getTagName());
    if (tag != "text:bookmark" && tag != "text:bookmark-start" && tag != "text:bookmark-end")
      return;
    const std::string mark = utf8(e->getAttribute(nameAttribute.get()));
    if (tag == "text:bookmark-end") {
      // An end whose start has not been met is ignored, and a second end does not replace the
      // first.
      auto it = fresh->marks.find(mark);
      if (it != fresh->marks.end() && it->second.end == nullptr) it->second.end = e;
      return;
    }
    if (fresh->marks.count(mark) != 0) {
      // The callback cannot break off the walk, so the first duplicate is remembered here and
      // becomes the error afterwards.
      if (!twice) twice = name + " holds the bookmark " + mark + " twice";
      return;
    }
    fresh->marks[mark].start = e;
    fresh->order.push_back(mark);
  });
  if (twice) {
    result.error = *twice;
    return result;
  }
  result.document = std::move(fresh);
  return result;
}

}  // namespace keld::datamodel::xml
