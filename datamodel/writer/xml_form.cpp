/*
 * Wraps a plain card deck in an XML document and saves it over the deck's own file. The write
 * routine reads the file and passes the bytes to the document builder, which makes a tree of
 * XmlNode: a root, ThermalData with the deck as CDATA, and the thermodynamics configuration if
 * there is one. The host may then change that tree before the recursive writer turns it into
 * indented text. Text inside the tree is UTF-8; conversion to ISO-8859-1 comes last, on the
 * finished text. Refusals are raised as File errors before the file is touched.
 */
#include "datamodel/writer/xml_form.h"

#include <cstdio>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/thermo_streams.h"
#include "platform/atomic_file.h"
#include "platform/ini.h"

namespace keld::datamodel {

namespace {

XmlNode element(const std::string& name) {
  XmlNode e;
  e.name = name;
  return e;
}

// The search resumes behind each replacement, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, or the loop would not end.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// Depth first, starting with `e` itself. The result points into the tree of `e` and is valid only
// as long as that tree.
const XmlNode* findFirst(const XmlNode& e, const std::string& name) {
  if (e.name == name) return &e;
  for (const XmlNode& c : e.children)
    if (const XmlNode* found = findFirst(c, name)) return found;
  return nullptr;
}

// The thermodynamics definitions text: the host's when the control is
// initialised, else the first MainRoot element of the definitions file.
std::string definitionsText(DBDataSet& ds) {
  if (ds.ThermoInitialized) return ds.ThermoCases;
  return fn_sMainRootText(ds.ThermoDefsFileName);
}

// A quote is escaped only in attributes, where it would end the value; in element text it falls
// through and is copied as it is.
void escape(std::string& out, const std::string& text, bool attribute) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        if (attribute) {
          out += "&quot;";
          break;
        }
        [[fallthrough]];
      default: out += c;
    }
  }
}

// Elements whose content gets no added line breaks or blanks.
bool keepsItsInside(const std::string& name) {
  return name == "MainRoot" || name == "MechErrorLists" || name == "MechOPComponents";
}

}  // namespace

// The minor number is padded to two digits: minor 3 ends the name in ".03", minor 12 in ".12".
std::string fn_sXMLNamespace(const std::string& program, std::int32_t major, std::int32_t minor) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(minor));
  return std::string(kNamespaceBase) + program + "/" + integerText(major) + "." + digits;
}

XmlNode fn_objXMLInputForm(const XmlInputForm& form) {
  // The unsigned type matters: with a signed char, bytes from 128 up would be negative and be
  // refused as control characters. A tab is refused too.
  for (unsigned char c : form.deck)
    if (c < 32 && c != '\n' && c != '\r')
      raise(ErrorKind::File, "the deck holds a control character and cannot be saved as XML");
  // This sequence would close the CDATA section in the middle of the deck.
  if (form.deck.find("]]>") != std::string::npos)
    raise(ErrorKind::File, "the deck holds \"]]>\" and cannot be saved as XML");
  XmlNode root = element("NORVData");
  root.attributes = {{"App", form.program},
                     {"VerMajor", integerText(form.major)},
                     {"VerMinor", integerText(form.minor)},
                     {"xmlns", fn_sXMLNamespace(form.program, form.major, form.minor)}};
  XmlNode thermal = element("ThermalData");
  XmlNode input = element("ThermalInput");
  input.attributes = {{"Format", "Block"}, {"xml:space", "preserve"}};
  input.cdata = true;
  // "START\r\nEXEC\r\n" becomes "\nSTART\nEXEC\n", so the first card starts on its own line.
  input.text = "\n" + latin1ToUtf8(replaceAll(form.deck, "\r", ""));
  thermal.children.push_back(std::move(input));
  if (form.configuration) thermal.children.push_back(*form.configuration);
  root.children.push_back(std::move(thermal));
  return root;
}

// Null `streams` gives only the placeholder text and ignores `definitions`; an empty vector gives
// a configuration without streams. Likewise, unset `definitions` leaves ThermoDefinitions out,
// while an empty vector writes it empty.
XmlNode fn_objThermoConfiguration(const std::vector<XmlNode>* streams,
                                  const std::optional<std::vector<XmlNode>>& definitions) {
  XmlNode config = element("ThermoDataConfiguration");
  if (!streams) {
    config.text = "Real data should have appear here if there was any...";
    return config;
  }
  config.children = *streams;
  if (definitions) {
    XmlNode holder = element("ThermoDefinitions");
    holder.children = *definitions;
    config.children.push_back(std::move(holder));
  }
  return config;
}

// An empty name, a file that does not parse and a file without MainRoot all give empty text rather
// than an error.
std::string fn_sMainRootText(const std::string& fileName) {
  if (fileName.empty()) return {};
  XmlParseResult file = parseXmlFile(fileName);
  if (!file.root) return {};
  const XmlNode* mainRoot = findFirst(*file.root, "MainRoot");
  return mainRoot ? serializeXml(*mainRoot) : std::string();
}

std::string fn_sXMLInputText(const XmlNode& root, bool indent, const std::string& declaration) {
  std::string text = declaration.empty() ? std::string() : declaration + "\n";
  sb_IndentXMLElement(1, root, text, indent);
  text += '\n';
  return text;
}

// Holds at most one element; an empty result means the document gets no configuration at all.
std::vector<XmlNode> fn_objThermoDataConfiguration(DBDataSet& ds) {
  if (ds.ProgramName() == "WESK") return {};
  if (!ds.StreamData) return {fn_objThermoConfiguration(nullptr, std::nullopt)};
  const std::vector<XmlNode> streams = fn_vThermoStreamsXML(*ds.StreamData);
  std::optional<std::vector<XmlNode>> definitions;
  std::string text = definitionsText(ds);
  if (!text.empty()) {
    // A text that does not parse still gives an empty ThermoDefinitions.
    XmlParseResult parsed = parseXmlText(replaceAll(text, "<Unknown>", "-Unknown-"));
    definitions.emplace();
    if (parsed.root) definitions->push_back(std::move(*parsed.root));
  }
  return {fn_objThermoConfiguration(&streams, definitions)};
}

// `level` is the depth of the children of `e`: they are indented by 4 * level blanks, the closing
// tag by 4 less. At level 2 that is 8 and 4.
void sb_IndentXMLElement(int level, const XmlNode& e, std::string& out, bool indent) {
  out += '<';
  out += e.name;
  for (const auto& [k, v] : e.attributes) {
    out += ' ';
    out += k;
    out += "=\"";
    escape(out, v, true);
    out += '"';
  }
  // An empty CDATA element still counts as having content, so it is written with both tags.
  bool hasChildNodes = !e.children.empty() || !e.text.empty() || e.cdata;
  if (!hasChildNodes) {
    out += "/>";
    return;
  }
  out += '>';
  if (e.cdata) {
    out += "<![CDATA[";
    out += e.text;
    out += "]]>";
  } else {
    escape(out, e.text, false);
  }
  for (const XmlNode& c : e.children) {
    if (indent) out += '\n' + std::string(static_cast<std::size_t>(4 * level), ' ');
    // Once switched off, indenting stays off for the whole subtree. The child's own opening tag
    // has already been placed on a new line.
    sb_IndentXMLElement(level + 1, c, out, indent && !keepsItsInside(c.name));
  }
  if (indent) out += '\n' + std::string(static_cast<std::size_t>(4 * (level - 1)), ' ');
  out += "</";
  out += e.name;
  out += '>';
}

// Steps: the root and its attributes, ThermalInput with the deck, the
// thermodynamics configuration, the host's nodes, MechanicalData for QORT,
// the indented text and the declaration the INI file asks for.
std::string fn_sBuildXMLInputDocument(const std::string& deck, DBDataSet& ds) {
  XmlInputForm form;
  form.program = ds.ProgramName();
  form.major = ds.ProgramMajorVersionNumber;
  form.minor = ds.ProgramMinorVersionNumber;
  form.deck = deck;
  std::vector<XmlNode> config = fn_objThermoDataConfiguration(ds);
  if (!config.empty()) form.configuration = std::move(config.front());
  XmlNode root = fn_objXMLInputForm(form);
  // The host gets the tree itself, not text, so this must come before the text is made. The
  // MechanicalData check follows it so that an element added by the host is not doubled.
  ds.RaiseProgramSpecificXMLEvent(1, nullptr, &root);
  if (ds.ProgramName() == "QORT" && !root.child("MechanicalData"))
    root.children.push_back(element("MechanicalData"));

  const std::string ini = ds.IniFileName();
  std::string encoding = trimBlanks(platform::getProfileString(ini, "General", "XMLEncoding", ""));
  std::string version = trimBlanks(platform::getProfileString(ini, "General", "XMLVersion", ""));
  // Only these two spellings select ISO-8859-1; any other value means UTF-8.
  bool latin1 = encoding == "ISO-8859-1" || encoding == "iso-8859-1";
  std::string declaration;
  if (version == "1.0")
    declaration =
        std::string("<?xml version='1.0' encoding='") + (latin1 ? "ISO-8859-1" : "UTF-8") + "'?>";
  else
    latin1 = false;  // without a declaration the document is UTF-8
  std::string text = fn_sXMLInputText(root, true, declaration);
  if (!latin1) return text;
  std::string bytes;
  // Conversion fails on a character beyond ISO-8859-1, such as the euro sign, and the save is
  // refused instead of storing "?" in its place.
  if (!utf8ToLatin1(text, bytes))
    raise(ErrorKind::File, "a character of the input file has no ISO-8859-1 form");
  return bytes;
}

namespace {
// The largest deck read to be written as XML: the card reader's limit.
constexpr std::size_t kMaxDeckBytes = 64u * 1024u * 1024u;
}  // namespace

void sb_WriteXMLInputDocument(const std::string& fileName, DBDataSet& ds) {
  std::string error;
  std::optional<std::string> deck = platform::readWholeFile(fileName, kMaxDeckBytes, &error);
  if (!deck) raise(ErrorKind::File, "the deck " + fileName + " cannot be read: " + error);
  // The document is complete before writing begins, so an error raised while building it leaves
  // the deck file as it was.
  std::string xml = fn_sBuildXMLInputDocument(*deck, ds);
  if (auto failure = platform::writeFileAtomically(fileName, xml))
    raise(ErrorKind::File, "the input file could not be saved: " + *failure);
}

}  // namespace keld::datamodel
