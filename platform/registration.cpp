/*
 * Applies a registration script to the registry or takes it back. Parser first turns the whole
 * text into a tree of entries per root, so a syntax error is reported before any edit begins. The
 * same tree then drives registerEntries or unregisterEntries inside a single registry.edit call,
 * where the first status other than Ok ends the walk and is handed back. That status finally
 * becomes a result code with a reported message.
 */
#include "platform/registration.h"

#include <optional>

#include "platform/error_info.h"

namespace keld::platform {

namespace {

// The root's braces are depth 1, so 64 levels are accepted and the 65th is refused. This also
// bounds the recursion of the two walks over the tree.
constexpr int kMaxNesting = 64;

// The kind matters mostly on removal: Key goes once it has no subkeys left, Keep stays, Whole goes
// with all it holds. For the key kinds, text is the key's own unnamed value, and an absent text
// differs from an empty one: only the latter is written.
struct Entry {
  enum Kind { Key, Keep, Whole, Value } kind = Key;
  std::string name;
  std::optional<std::string> text;
  std::vector<Entry> entries;
};

struct RootBlock {
  RegistryRoot root;
  std::vector<Entry> entries;
};

struct Token {
  enum Kind { End, Open, Close, Equals, Word, Quoted } kind = End;
  std::string text;
  int line = 0;
};

// A recursive-descent parser with one token of lookahead. It keeps a view of the script and a
// reference to the replacements, so both must outlive it. Its methods return false on an error,
// with the message in error_.
class Parser {
public:
  Parser(std::string_view script, const ScriptReplacements& replacements)
      : s_(script), replacements_(replacements) {}

  // A root may appear again; each appearance makes its own block, applied in script order. On
  // false, blocks may hold the part read so far.
  bool parse(std::vector<RootBlock>& blocks) {
    for (;;) {
      Token t;
      if (!next(t))
        return false;
      if (t.kind == Token::End)
        return true;
      if (t.kind != Token::Word)
        return fail(t.line, "a registry root was expected");
      const std::optional<RegistryRoot> root = parseRegistryRoot(t.text);
      if (!root)
        return fail(t.line, "unknown registry root \"" + t.text + "\"");
      RootBlock block{*root, {}};
      if (!expect(Token::Open, "'{' after the root"))
        return false;
      if (!entries(block.entries, 1))
        return false;
      blocks.push_back(std::move(block));
    }
  }

  const std::string& error() const { return error_; }

private:
  // Keeps the first message and returns false, so that callers can return its result directly.
  bool fail(int line, const std::string& what) {
    if (error_.empty())
      error_ = "registration script line " + std::to_string(line) + ": " + what;
    return false;
  }

  void skipBlanksAndComments() {
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '#') {
        // Stops in front of the line break, leaving it to the loop above to count the line.
        while (pos_ < s_.size() && s_[pos_] != '\n')
          ++pos_;
      } else {
        return;
      }
    }
  }

  // The end of the script is a token of kind End and returns true; false means an error only.
  bool next(Token& t) {
    if (peeked_) {
      t = std::move(*peeked_);
      peeked_.reset();
      return true;
    }
    skipBlanksAndComments();
    t = Token{};
    t.line = line_;
    if (pos_ >= s_.size())
      return true;
    const char c = s_[pos_];
    if (c == '{' || c == '}' || c == '=') {
      t.kind = c == '{' ? Token::Open : c == '}' ? Token::Close : Token::Equals;
      ++pos_;
      return true;
    }
    if (c == '"') {
      t.kind = Token::Quoted;
      for (++pos_; pos_ < s_.size(); ++pos_) {
        const char q = s_[pos_];
        if (q == '"') {
          ++pos_;
          // Quoted text is replaced here, but a bare word only in nameOrText. Roots and keywords
          // are therefore compared exactly as written.
          return replace(t);
        }
        if (q == '\n')
          break;
        if (q == '\\') {
          // The second character is taken at once, so an escaped quote does not close the text.
          if (pos_ + 1 < s_.size() && (s_[pos_ + 1] == '"' || s_[pos_ + 1] == '\\')) {
            t.text += s_[++pos_];
            continue;
          }
          return fail(line_, "only \\\" and \\\\ may follow a backslash in a quoted text");
        }
        t.text += q;
      }
      return fail(t.line, "the quoted text is not closed on its line");
    }
    t.kind = Token::Word;
    while (pos_ < s_.size()) {
      const char w = s_[pos_];
      // The ending character is left for the next call, so key=x gives three tokens. The first
      // character can be none of these, as the code above has dealt with them, so a word is never
      // empty.
      if (w == ' ' || w == '\t' || w == '\r' || w == '\n' || w == '{' || w == '}' || w == '=' ||
          w == '"' || w == '#')
        break;
      t.text += w;
      ++pos_;
    }
    return true;
  }

  bool peek(Token& t) {
    if (!peeked_) {
      Token n;
      if (!next(n))
        return false;
      peeked_ = std::move(n);
    }
    t = *peeked_;
    return true;
  }

  // Replaces "%NAME%" and "%%" in a word or quoted text.
  bool replace(Token& t) {
    std::string out;
    for (std::size_t i = 0; i < t.text.size(); ++i) {
      if (t.text[i] != '%') {
        out += t.text[i];
        continue;
      }
      // In "100%%" the two signs enclose an empty name and yield "100%". An inserted value is not
      // scanned again, so a '%' inside it stays as it is.
      const std::size_t end = t.text.find('%', i + 1);
      if (end == std::string::npos)
        return fail(t.line, "a '%' without its closing '%'");
      const std::string name = t.text.substr(i + 1, end - i - 1);
      i = end;
      if (name.empty()) {
        out += '%';
        continue;
      }
      bool found = false;
      for (const auto& [key, value] : replacements_) {
        if (key == name) {
          out += value;
          found = true;
          break;
        }
      }
      if (!found)
        return fail(t.line, "no replacement for %" + name + "%");
    }
    t.text = std::move(out);
    return true;
  }

  bool expect(Token::Kind kind, const char* what) {
    Token t;
    if (!next(t))
      return false;
    if (t.kind != kind)
      return fail(t.line, std::string("expected ") + what);
    return true;
  }

  // Must not replace a quoted text a second time: "%%" has already become "%", which would then
  // fail as unclosed.
  bool nameOrText(Token& t, const char* what) {
    if (!next(t))
      return false;
    if (t.kind == Token::Word)
      return replace(t);
    if (t.kind == Token::Quoted)
      return true;
    return fail(t.line, std::string("expected ") + what);
  }

  // The limit is 255 bytes, not characters. A backslash is refused because childPath uses it as
  // the separator.
  static bool validKeyName(const std::string& name) {
    if (name.empty() || name.size() > 255)
      return false;
    for (const char c : name) {
      // Where char is signed, bytes from 0x80 up would be negative and fail the test against 0x20;
      // the cast lets them pass.
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == 0x7F || c == '\\')
        return false;
    }
    return true;
  }

  // Called after the '{' has been taken, and takes the matching '}' itself.
  bool entries(std::vector<Entry>& out, int depth) {
    if (depth > kMaxNesting)
      return fail(line_, "the keys are nested too deeply");
    for (;;) {
      Token t;
      if (!next(t))
        return false;
      if (t.kind == Token::Close)
        return true;
      if (t.kind == Token::End)
        return fail(t.line, "a '}' is missing at the end");
      if (t.kind != Token::Word)
        return fail(t.line, "expected key, keep, whole or value");
      Entry e;
      if (t.text == "key")
        e.kind = Entry::Key;
      else if (t.text == "keep")
        e.kind = Entry::Keep;
      else if (t.text == "whole")
        e.kind = Entry::Whole;
      else if (t.text == "value")
        e.kind = Entry::Value;
      else
        return fail(t.line, "expected key, keep, whole or value, not \"" + t.text + "\"");

      Token name;
      if (!nameOrText(name, "a name"))
        return false;
      e.name = name.text;
      if (e.kind == Entry::Value) {
        // An empty value name is allowed and addresses the same unnamed value as a key's '=' text.
        if (e.name.find('\0') != std::string::npos)
          return fail(name.line, "invalid value name");
      } else if (!validKeyName(e.name)) {
        return fail(name.line, "invalid key name \"" + e.name + "\"");
      }

      // Both '=' and '{' are optional after a key's name. Any other token belongs to the next
      // entry or closes this block, so it is only peeked at and stays for the next round.
      Token look;
      if (!peek(look))
        return false;
      if (look.kind == Token::Equals) {
        // Only takes the token just peeked, so it cannot fail.
        next(look);
        Token text;
        if (!nameOrText(text, "a text after '='"))
          return false;
        e.text = text.text;
        if (!peek(look))
          return false;
      } else if (e.kind == Entry::Value) {
        return fail(look.line, "a value needs '=' and its text");
      }
      if (look.kind == Token::Open) {
        if (e.kind == Entry::Value)
          return fail(look.line, "a value cannot hold keys");
        next(look);
        if (!entries(e.entries, depth + 1))
          return false;
      }
      out.push_back(std::move(e));
    }
  }

  std::string_view s_;
  const ScriptReplacements& replacements_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::optional<Token> peeked_;
  std::string error_;
};

// Directly under a root there is no leading separator: "" and "CLSID" give "CLSID", and adding "X"
// then gives "CLSID\X".
std::string childPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "\\" + name;
}

// Creates a key before its text and its entries, in script order.
RegStatus registerEntries(RegistryEditor& e, RegistryRoot root, const std::string& path,
                          const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) {
    if (entry.kind == Entry::Value) {
      // The parser refuses a value without '=', so text is set here.
      if (const RegStatus s = e.setValue(root, path, entry.name, *entry.text); s != RegStatus::Ok)
        return s;
      continue;
    }
    const std::string key = childPath(path, entry.name);
    // Clears the key first, so nothing from an earlier registration survives beneath it.
    if (entry.kind == Entry::Whole && e.exists(root, key)) {
      if (const RegStatus s = e.deleteTree(root, key); s != RegStatus::Ok)
        return s;
    }
    if (const RegStatus s = e.create(root, key); s != RegStatus::Ok)
      return s;
    if (entry.text) {
      if (const RegStatus s = e.setValue(root, key, {}, *entry.text); s != RegStatus::Ok)
        return s;
    }
    if (const RegStatus s = registerEntries(e, root, key, entry.entries); s != RegStatus::Ok)
      return s;
  }
  return RegStatus::Ok;
}

// Works from the inside out: a key's entries are removed before the key itself is considered.
RegStatus unregisterEntries(RegistryEditor& e, RegistryRoot root, const std::string& path,
                            const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) {
    if (entry.kind == Entry::Value) {
      const RegStatus s = e.deleteValue(root, path, entry.name);
      // A value already gone is no failure, so a script can be taken back twice or after a partial
      // registration.
      if (s != RegStatus::Ok && s != RegStatus::NotFound)
        return s;
      continue;
    }
    const std::string key = childPath(path, entry.name);
    if (!e.exists(root, key))
      continue;
    // The entries listed under it need no visit, as the whole tree goes.
    if (entry.kind == Entry::Whole) {
      if (const RegStatus s = e.deleteTree(root, key); s != RegStatus::Ok)
        return s;
      continue;
    }
    if (const RegStatus s = unregisterEntries(e, root, key, entry.entries); s != RegStatus::Ok)
      return s;
    // A subkey added by someone else keeps a shared key such as "CLSID" in place. Remaining values
    // do not: they are deleted with the key. A Keep entry stays, along with the text registration
    // gave it.
    if (entry.kind == Entry::Key && e.subkeyNames(root, key).empty()) {
      if (const RegStatus s = e.deleteTree(root, key); s != RegStatus::Ok)
        return s;
    }
  }
  return RegStatus::Ok;
}

} // namespace

HResult applyRegistrationScript(Registry& registry, std::string_view script, RegistrationMode mode,
                                const ScriptReplacements& replacements) {
  std::vector<RootBlock> blocks;
  Parser parser(script, replacements);
  if (!parser.parse(blocks))
    return reportError(E_INVALIDARG, parser.error(), "Registrar");

  const RegStatus status = registry.edit([&](RegistryEditor& e) {
    for (const RootBlock& block : blocks) {
      const RegStatus s = mode == RegistrationMode::Register
                              ? registerEntries(e, block.root, {}, block.entries)
                              : unregisterEntries(e, block.root, {}, block.entries);
      if (s != RegStatus::Ok)
        return s;
    }
    return RegStatus::Ok;
  });
  switch (status) {
  case RegStatus::Ok:
    return S_OK;
  case RegStatus::Unusable:
    return reportError(REGDB_E_READREGDB, "the registry cannot be used: " + registry.problem(),
                       "Registrar");
  case RegStatus::WriteFailed:
    return reportError(REGDB_E_WRITEREGDB,
                       "the registry file " + registry.filePath() + " cannot be written",
                       "Registrar");
  // Covers the remaining statuses that the walks pass on, naming the one that stopped the script.
  default:
    return reportError(E_INVALIDARG,
                       std::string("the script's change was refused: ") + regStatusName(status),
                       "Registrar");
  }
}

} // namespace keld::platform
