#pragma once
// The one XML parser of the system: Xerces-C behind a hardened wrapper, the
// parser library libkeld_xml.so (datamodel/xml), which is loaded on the
// first parse only, from the folder of this library. No
// DTD is loaded, a document with a DOCTYPE is refused (so no entity but the
// predefined ones exists), external resources are never fetched, entity
// expansion is limited, the input size is capped and so is the depth of
// nesting. A parsed document is
// handed back as a plain tree of our own, so no caller sees Xerces types.
// The serialiser writes such a tree back (UTF-8 text).

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace keld::datamodel {

namespace xml {
class XmlParser;
}

struct XmlNode {
  std::string name;  // qualified name as written
  std::vector<std::pair<std::string, std::string>> attributes;  // in document order
  std::vector<XmlNode> children;                             // child elements in order
  std::string text;   // the element's own character data (text and CDATA joined)
  bool cdata = false; // the text came (or is to be written) as a CDATA section

  // The value of the attribute of that name, or nothing.
  const std::string* attribute(const std::string& attributeName) const;
  // The first child element of that name, or nothing.
  const XmlNode* child(const std::string& childName) const;
  XmlNode* child(const std::string& childName);
  bool operator==(const XmlNode& other) const = default;
};

struct XmlLimits {
  std::size_t maxBytes = 64u * 1024u * 1024u;
  unsigned maxEntityExpansions = 1000;
  // Elements nested deeper are refused: the tree of our own, its copy, its
  // serialiser and its destructor are recursive, and the input file's form
  // nests a few levels only.
  std::size_t maxDepth = 256;
  // Counted in the text before the parser builds its tree (whose attribute
  // insertion takes time in the square of an element's attributes): a
  // document with more elements, or an element with more attributes, is
  // refused.
  std::size_t maxElements = 500000;
  std::size_t maxAttributes = 1000;
};

struct XmlParseResult {
  std::optional<XmlNode> root;  // set when the document parsed
  std::string error;               // why not, otherwise
};

// The file name of the parser library.
inline constexpr const char* kXmlParserLibrary = "libkeld_xml.so";

// The parser library, loaded on the first call (from the folder of this
// library, and only when neither it nor a folder it lies in can be written to
// by others than its owner); nullptr when it cannot be, with `error` naming
// the library and why ("the XML parser library PATH cannot be loaded: ...").
// A failed load is not tried again.
const xml::XmlParser* xmlParser(std::string& error);
// Loads the parser library from this path in place of the one beside this
// library; used before the first parse only (the tests of a missing library).
void setXmlParserPath(const std::string& path);

// Parses XML text held in memory.
XmlParseResult parseXmlText(const std::string& text, const XmlLimits& limits = {});
// Parses a file; a file that cannot be read or is larger than the cap fails.
XmlParseResult parseXmlFile(const std::string& path, const XmlLimits& limits = {});

// Writes the tree as XML text: an optional declaration line, then the
// elements, text escaped (CDATA sections split where they hold "]]>").
std::string serializeXml(const XmlNode& root, const std::string& declaration = {});

// The deck's 8-bit text (ISO-8859-1) as UTF-8, as the XML form holds it.
std::string latin1ToUtf8(const std::string& bytes);
// UTF-8 text back as ISO-8859-1; false when a character has no such form
// (it is then `replacement`). A byte that begins no UTF-8 sequence stays.
bool utf8ToLatin1(const std::string& text, std::string& out, char replacement = '?');

}  // namespace keld::datamodel
