#pragma once
// The parsed form of a line layout (see format.h) and its parser. A layout
// is a flat list of items in which a group is bracketed by a GroupBegin and a
// GroupEnd that know each other's place; the characters of its literals are
// kept one after another. The parser is usable in constant expressions, so
// that a layout written in the code is parsed when the code is compiled
// (layoutOf in format.h), and a malformed one fails to compile. What the
// parser builds holds no std::string: a string's storage is a constant
// expression for some compilers and not for others (its short-string buffer),
// while a vector's is one for all that the build supports.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace keld::engine::format_detail {

enum class Kind : std::uint8_t { Literal, Skip, Tab, Scale, Slash, GroupBegin, GroupEnd, Field };

struct Item {
  Kind kind = Kind::Literal;
  char field = 'A';              // A, I, F, E or G
  int count = 1;                 // repeat count; columns of nX; column of Tn; k of kP
  int width = 0;                 // w; 0 for A without a width
  int digits = -1;               // d of Fw.d, Ew.d, Gw.d; m of Iw.m; -1 when not given
  std::uint32_t partner = 0;     // a group's other bracket
  std::uint32_t textAt = 0;      // a literal's characters: their place in the characters
  std::uint32_t textLength = 0;  // and their count
};

// What the formatter reads of a parsed layout, wherever it is kept.
struct View {
  const Item* items = nullptr;
  std::size_t count = 0;
  std::string_view chars;           // the characters of all literals
  std::size_t restart = 0;          // where the layout resumes when values remain at its end
  bool restartTakesValues = false;  // the resumed part holds a value field
  std::size_t depth = 0;            // deepest nesting of groups
};

// What the parser builds of a layout.
struct Parsed {
  std::vector<Item> items;
  std::vector<char> chars;
  std::size_t restart = 0;
  bool restartTakesValues = false;
  std::size_t depth = 0;

  View view() const {
    return {items.data(), items.size(),       std::string_view(chars.data(), chars.size()),
            restart,      restartTakesValues, depth};
  }
};

// A layout parsed at run time, with its text.
struct Node : Parsed {
  explicit Node(Parsed&& parsed) : Parsed(std::move(parsed)) {}
  std::string text;
};

// Counts, widths, digits, columns and scale factors of a layout stay below this.
inline constexpr int kMaxNumber = 999;

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a layout from characters that end in a '\0' (not their own, as a
// std::string's or a string literal's): the parser stands on a character (or
// on that '\0', its end) and reads it without a bound check. It runs at
// compile time for a layout of the code (layoutOf) and at run time for a
// layout built from a text.
class Parser {
 public:
  constexpr explicit Parser(std::string_view text) : text_(text), p_(text.data()) {}

  constexpr Parsed parse() {
    // An item with its comma takes some four characters or more: storage
    // for that many items, grown only for a layout of shorter ones.
    node_.items.reserve(text_.size() / 4 + 2);
    skipBlanks();
    parseList(0);
    node_.restartTakesValues =
        std::any_of(node_.items.begin() + static_cast<std::ptrdiff_t>(node_.restart),
                    node_.items.end(), [](const Item& item) { return item.kind == Kind::Field; });
    return std::move(node_);
  }

 private:
  // What stands before the next item of a list: nothing or a comma (an item
  // must follow), an ordinary item (a comma must follow), or a / or kP
  // (a comma may follow).
  enum class Before { Nothing, Item, OpenItem };

  // Not a constant expression: a malformed layout of the code fails to compile here.
  [[noreturn]] void fail(const std::string& what) const {
    throw std::invalid_argument("line layout \"" + std::string(text_) + "\": " + what +
                                " at column " + std::to_string(p_ - text_.data() + 1));
  }

  // Outside literals the parser stands on a character that is not a blank
  // (or at the end): the blanks are passed over once, when it moves on.
  constexpr void skipBlanks() {
    while (*p_ == ' ')
      ++p_;
  }
  constexpr void advance() {
    ++p_;
    skipBlanks();
  }
  static constexpr char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }

  constexpr int readNumber() {
    int value = 0;
    while (isDigit(*p_)) {
      value = value * 10 + (*p_ - '0');
      if (value > kMaxNumber) fail("number above " + std::to_string(kMaxNumber));
      advance();
    }
    return value;
  }

  constexpr void parseList(std::size_t depth) {
    node_.depth = std::max(node_.depth, depth);
    Before before = Before::Nothing;
    bool empty = true;
    for (;;) {
      const char c = *p_;
      if (c == '\0' || c == ')') {
        if (c == '\0' && depth > 0) fail("missing \")\"");
        if (c == ')' && depth == 0) fail("\")\" without \"(\"");
        if (empty && depth > 0) fail("empty group");
        if (!empty && before == Before::Nothing) fail("comma without a following item");
        return;
      }
      if (c == ',') {
        if (before == Before::Nothing) fail("empty item");
        advance();
        before = Before::Nothing;
        continue;
      }
      const char* start = p_;
      const Kind kind = parseItem(depth);
      if (before == Before::Item && kind != Kind::Slash) {
        p_ = start;
        fail("missing comma");
      }
      before = (kind == Kind::Slash || kind == Kind::Scale) ? Before::OpenItem : Before::Item;
      empty = false;
    }
  }

  constexpr Kind parseItem(std::size_t depth) {
    char c = *p_;
    if (c == '"' || c == '\'') return parseLiteral(c);
    bool sign = false;
    bool negative = false;
    if (c == '+' || c == '-') {
      sign = true;
      negative = c == '-';
      advance();
      if (!isDigit(*p_)) fail("sign without a number");
    }
    const bool counted = isDigit(*p_);
    const int number = counted ? readNumber() : 1;
    c = upper(*p_);
    if (sign && c != 'P') fail("a sign belongs only to a scale factor kP");
    switch (c) {
    case 'P':
      if (!counted) fail("scale factor P without its number");
      advance();
      push(Kind::Scale, negative ? -number : number);
      return Kind::Scale;
    case 'X':
      advance();
      if (number < 1) fail("nX needs n of at least 1");
      push(Kind::Skip, number);
      return Kind::Skip;
    case 'T': {
      if (counted) fail("Tn takes no repeat count");
      advance();
      if (!isDigit(*p_)) fail("Tn without its column");
      const int column = readNumber();
      if (column < 1) fail("Tn needs a column of at least 1");
      push(Kind::Tab, column);
      return Kind::Tab;
    }
    case '/':
      advance();
      if (number < 1) fail("repeat count of / below 1");
      push(Kind::Slash, number);
      return Kind::Slash;
    case '(':
      advance();
      if (number < 1) fail("repeat count of a group below 1");
      parseGroup(depth, number);
      return Kind::GroupBegin;
    case 'A':
    case 'I':
    case 'F':
    case 'E':
    case 'G':
      if (number < 1) fail("repeat count of a field below 1");
      parseField(c, number);
      return Kind::Field;
    case '"':
    case '\'': fail("a literal takes no repeat count");
    default: fail(c == '\0' ? "item missing" : std::string("unknown item \"") + *p_ + "\"");
    }
  }

  constexpr Kind parseLiteral(char quote) {
    ++p_;
    std::vector<char>& chars = node_.chars;
    // The literals' characters are fewer than the layout's: one storage for all.
    if (chars.capacity() < text_.size()) chars.reserve(text_.size());
    const std::size_t at = chars.size();
    // The characters up to each quote in one piece; a doubled quote stands
    // for one and the literal goes on after it.
    const char* const begin = text_.data();
    for (;;) {
      const auto from = static_cast<std::size_t>(p_ - begin);
      // A plain loop: the search of the library is no constant expression
      // under the sanitizers.
      std::size_t close = from;
      while (close < text_.size() && text_[close] != quote)
        ++close;
      if (close == text_.size()) {
        p_ = begin + text_.size();
        fail("literal without its closing quote");
      }
      // Room first, so that the appending never moves the characters: moving
      // them from the text is no constant expression under the sanitizers.
      const std::size_t length = close - from;
      if (chars.capacity() < chars.size() + length + 1)
        chars.reserve(std::max(2 * chars.capacity(), chars.size() + length + 1));
      chars.insert(chars.end(), text_.begin() + static_cast<std::ptrdiff_t>(from),
                   text_.begin() + static_cast<std::ptrdiff_t>(close));
      p_ = begin + close + 1;
      if (*p_ == quote) {
        chars.push_back(quote);
        ++p_;
        continue;
      }
      break;
    }
    skipBlanks();
    Item& item = push(Kind::Literal, 1);
    item.textAt = static_cast<std::uint32_t>(at);
    item.textLength = static_cast<std::uint32_t>(chars.size() - at);
    return Kind::Literal;
  }

  constexpr void parseGroup(std::size_t depth, int count) {
    const std::size_t begin = node_.items.size();
    push(Kind::GroupBegin, count);
    parseList(depth + 1);
    advance();  // the ")" that parseList stopped at
    const std::size_t end = node_.items.size();
    if (depth == 0) node_.restart = begin;
    if (end == begin + 2 && node_.items[begin + 1].kind == Kind::Literal) {
      // A repeated literal, n("-"), is the literal written n times: one
      // literal of its characters n times over (the last one parsed).
      const Item literal = node_.items.back();
      node_.items.pop_back();
      std::vector<char>& chars = node_.chars;
      chars.reserve(chars.size() + literal.textLength * static_cast<std::size_t>(count - 1));
      // The storage is reserved: the copies never move the characters they read.
      for (int i = 1; i < count; ++i) {
        for (std::uint32_t k = 0; k < literal.textLength; ++k)
          chars.push_back(chars[literal.textAt + k]);
      }
      Item& item = node_.items[begin];
      item = literal;
      item.textLength = literal.textLength * static_cast<std::uint32_t>(count);
      return;
    }
    push(Kind::GroupEnd, count).partner = static_cast<std::uint32_t>(begin);
    node_.items[begin].partner = static_cast<std::uint32_t>(end);
  }

  constexpr void parseField(char letter, int repeat) {
    advance();
    Item& item = push(Kind::Field, repeat);
    item.field = letter;
    if (!isDigit(*p_)) {
      if (letter != 'A') fail(std::string(1, letter) + " field without its width");
      return;  // A: the text in its own length
    }
    item.width = readNumber();
    if (item.width < 1) fail("field width below 1");
    if (letter == 'A') return;
    if (*p_ == '.') {
      advance();
      if (!isDigit(*p_)) fail("digits missing after the point");
      item.digits = readNumber();
    }
    if (letter == 'I') {
      if (item.digits > item.width) fail("Iw.m with m above w");
      return;
    }
    if (item.digits < 0) fail(std::string(1, letter) + " field without its digits (w.d)");
    if (letter == 'G' && item.digits < 1) fail("Gw.d needs d of at least 1");
  }

  constexpr Item& push(Kind kind, int count) {
    Item& item = node_.items.emplace_back();
    item.kind = kind;
    item.count = count;
    return item;
  }

  std::string_view text_;
  const char* p_;
  Parsed node_;
};

// A layout text given as a template argument: a string literal.
template <std::size_t N> struct LayoutText {
  char text[N]{};
  consteval LayoutText(const char (&s)[N]) { std::copy_n(s, N, text); }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

// A layout parsed at compile time, in arrays of its own sizes.
template <std::size_t Items, std::size_t Chars> struct Compiled {
  std::array<Item, Items> items{};
  std::array<char, Chars> chars{};
  std::size_t restart = 0;
  bool restartTakesValues = false;
  std::size_t depth = 0;

  constexpr View view() const {
    return {items.data(),       Items, std::string_view(chars.data(), Chars), restart,
            restartTakesValues, depth};
  }
};

template <LayoutText S> constexpr Parsed parsed() { return Parser(S.view()).parse(); }
template <LayoutText S> inline constexpr std::size_t kItems = parsed<S>().items.size();
template <LayoutText S> inline constexpr std::size_t kChars = parsed<S>().chars.size();
template <LayoutText S>
inline constexpr Compiled<kItems<S>, kChars<S>> kCompiled = [] {
  const Parsed node = parsed<S>();
  Compiled<kItems<S>, kChars<S>> c;
  std::copy(node.items.begin(), node.items.end(), c.items.begin());
  std::copy(node.chars.begin(), node.chars.end(), c.chars.begin());
  c.restart = node.restart;
  c.restartTakesValues = node.restartTakesValues;
  c.depth = node.depth;
  return c;
}();

}  // namespace keld::engine::format_detail
