#pragma once
// The small pieces every user of the Xerces-C parser in this tree needs:
// the parser's one-time start, text between UTF-8 and the parser's own
// characters, the handler that keeps the first error, and the resolver that
// refuses every external resource. Only the parser library (this folder)
// includes this; everyone else reads documents through xml_document.h.

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <memory>
#include <string>

namespace keld::datamodel::xerces {

namespace xc = XERCES_CPP_NAMESPACE;

// Starts the parser once for the process and never ends it: other users in
// the process may still hold its static state.
void initialise();

// The parser's text as UTF-8 (empty for none).
std::string utf8(const XMLCh* text);

// A copy of UTF-8 text in the parser's characters, freed with the holder.
class XmlText {
 public:
  explicit XmlText(const std::string& text);
  ~XmlText();
  XmlText(const XmlText&) = delete;
  XmlText& operator=(const XmlText&) = delete;
  const XMLCh* get() const { return text_; }

 private:
  XMLCh* text_ = nullptr;
};

// Keeps the first error (warnings pass) and stops the parse there; with
// `withLine` the message names the line it stands on.
class FirstError final : public xc::DOMErrorHandler {
 public:
  explicit FirstError(bool withLine = false) : withLine_(withLine) {}
  bool handleError(const xc::DOMError& error) override;
  std::string message;

 private:
  bool withLine_;
};

// Refuses every external resource a document names.
class RefuseResources final : public xc::DOMLSResourceResolver {
 public:
  xc::DOMLSInput* resolveResource(const XMLCh*, const XMLCh*, const XMLCh*, const XMLCh*,
                                  const XMLCh*) override {
    refused = true;
    return nullptr;
  }
  bool refused = false;
};

using ParserHandle = std::unique_ptr<xc::DOMLSParser, void (*)(xc::DOMLSParser*)>;

// A synchronous DOM parser that validates nothing, refuses a DOCTYPE, loads
// no external DTD, asks `resolver` for (and so refuses) every external
// resource, stops at the first error (kept by `errors`), expands entities
// within `security`'s limit and reads no namespaces. The caller sets what
// else it needs; the three objects outlive the parse.
ParserHandle hardenedParser(FirstError& errors, RefuseResources& resolver,
                            xc::SecurityManager& security);

}  // namespace keld::datamodel::xerces
