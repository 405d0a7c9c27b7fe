#pragma once
// The interface of the XML parser library (libkeld_xml.so), which holds
// everything that talks to Xerces-C. It is loaded (dlopen) on the first XML
// read only, by xmlParser() of datamodel/reader/xml_document.h, so that a
// process that reads no XML never maps Xerces and the libraries it brings.
// Callers see no Xerces type: documents come back as our own tree, or as the
// bookmarked document below.

#include <memory>
#include <string>
#include <vector>

#include "datamodel/reader/xml_document.h"

namespace keld::datamodel::xml {

// A document that is edited at its bookmarks and written back whole, as the
// word-processor data sheet fills its content.xml: the bookmarks are the
// elements text:bookmark (a point) and text:bookmark-start/-end (a range),
// named by their text:name attribute.
class BookmarkedDocument {
 public:
  virtual ~BookmarkedDocument() = default;
  // The bookmark names in document order.
  virtual std::vector<std::string> bookmarkNames() const = 0;
  // Inserts the text before the end of a range bookmark, or after a point
  // bookmark and what earlier insertions put there. False for a bookmark the
  // document lacks.
  virtual bool insertAfter(const std::string& bookmark, const std::string& text) = 0;
  // The text between the bookmark's start and end (a point bookmark: what
  // insertions put after it).
  virtual std::string bookmarkText(const std::string& bookmark) const = 0;
  // The document as UTF-8 XML text.
  virtual std::string serialize() const = 0;
};

struct BookmarkedParse {
  std::unique_ptr<BookmarkedDocument> document;  // set when the text parsed
  std::string error;                             // why not, otherwise
};

class XmlParser {
 public:
  // Parses the text (no DOCTYPE, no external resource, entity expansion
  // limited, nesting no deeper than the limit) into our own tree. The size
  // and the counts of elements and attributes are checked by the caller
  // before, in parseXmlText.
  virtual XmlParseResult parse(const std::string& text, const XmlLimits& limits) const = 0;
  // Parses a bookmarked document; `name` names it in the messages
  // ("<name> is not XML: ...", "<name> holds the bookmark X twice").
  virtual BookmarkedParse parseBookmarked(const std::string& text,
                                          const std::string& name) const = 0;

 protected:
  ~XmlParser() = default;
};

}  // namespace keld::datamodel::xml

// The one export of the library: its parser, which lives as long as the process.
extern "C" const keld::datamodel::xml::XmlParser* keld_xml_parser();
