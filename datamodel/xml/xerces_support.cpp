/*
 * Starts Xerces, converts text between UTF-8 and its XMLCh, and builds the restricted parser that
 * both document readers configure further. initialise must run first, since the conversions and
 * the parser need the started platform. The parser only borrows the error handler, resolver and
 * security manager it is given.
 */
#include "datamodel/xml/xerces_support.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <mutex>

namespace keld::datamodel::xerces {

void initialise() {
  static std::once_flag once;
  // Concurrent first calls wait for the one start; if Initialize throws, the next call tries
  // again.
  std::call_once(once, [] { xc::XMLPlatformUtils::Initialize(); });
}

std::string utf8(const XMLCh* text) {
  if (text == nullptr) return {};
  xc::TranscodeToStr out(text, "UTF-8");
  return std::string(reinterpret_cast<const char*>(out.str()), out.length());
}

XmlText::XmlText(const std::string& text) {
  xc::TranscodeFromStr in(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "UTF-8");
  // The transcoder frees its buffer when the constructor ends, so the holder keeps a copy of its
  // own.
  text_ = xc::XMLString::replicate(in.str());
}

XmlText::~XmlText() { xc::XMLString::release(&text_); }

bool FirstError::handleError(const xc::DOMError& error) {
  if (error.getSeverity() != xc::DOMError::DOM_SEVERITY_WARNING && message.empty()) {
    message = utf8(error.getMessage());
    if (withLine_) {
      if (const xc::DOMLocator* at = error.getLocation())
        message += " (line " + std::to_string(at->getLineNumber()) + ")";
    }
  }
  return false;  // stop at the first error
}

ParserHandle hardenedParser(FirstError& errors, RefuseResources& resolver,
                            xc::SecurityManager& security) {
  XmlText ls("LS");
  xc::DOMImplementation* impl = xc::DOMImplementationRegistry::getDOMImplementation(ls.get());
  ParserHandle parser(static_cast<xc::DOMImplementationLS*>(impl)->createLSParser(
                          xc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr),
                      [](xc::DOMLSParser* p) { p->release(); });
  xc::DOMConfiguration* config = parser->getDomConfig();
  config->setParameter(xc::XMLUni::fgDOMErrorHandler, &errors);
  config->setParameter(xc::XMLUni::fgDOMResourceResolver, &resolver);
  config->setParameter(xc::XMLUni::fgDOMDisallowDoctype, true);
  config->setParameter(xc::XMLUni::fgXercesLoadExternalDTD, false);
  config->setParameter(xc::XMLUni::fgXercesSecurityManager, &security);
  config->setParameter(xc::XMLUni::fgDOMValidate, false);
  // Names therefore come back as written, prefix included; parseBookmarkedDocument compares them
  // in that form, as in "text:bookmark".
  config->setParameter(xc::XMLUni::fgDOMNamespaces, false);
  return parser;
}

}  // namespace keld::datamodel::xerces
