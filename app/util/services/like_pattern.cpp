/*
 * Matches a whole text against a wildcard pattern in one loop without recursion. Each pattern
 * element other than "*" takes one byte of the text; on a mismatch the loop returns to the latest
 * "*" and lets it take one byte more.
 */
#include "app/util/services/like_pattern.h"

#include <vector>

namespace keld::app {

namespace {

// Whether c is in the list between "[" and "]" (without them); sets ok false
// for an empty list.
bool inList(char c, std::string_view list, bool& ok) {
  bool negate = false;
  if (!list.empty() && list.front() == '!') {
    negate = true;
    list.remove_prefix(1);
  }
  ok = !list.empty();
  bool found = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A "-" makes a range only with a character on both sides. In "a-c-" the first three form a
    // range and the last "-" stands for itself.
    if (i + 2 < list.size() && list[i + 1] == '-') {
      const auto lo = static_cast<unsigned char>(list[i]);
      const auto hi = static_cast<unsigned char>(list[i + 2]);
      const auto u = static_cast<unsigned char>(c);
      if (lo <= u && u <= hi) found = true;
      i += 2;
    } else if (list[i] == c) {
      found = true;
    }
  }
  return found != negate;
}

}  // namespace

bool fn_bLike(std::string_view text, std::string_view pattern) {
  // Iterative matching with one back-track point for the last "*".
  std::size_t t = 0, p = 0;
  std::size_t starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    bool step = false;
    std::size_t next = p + 1;
    if (p < pattern.size()) {
      const char pc = pattern[p];
      if (pc == '*') {
        starP = p++;
        starT = t;
        continue;
      }
      if (pc == '?') {
        step = true;
      } else if (pc == '#') {
        step = text[t] >= '0' && text[t] <= '9';
      } else if (pc == '[') {
        const auto close = pattern.find(']', p + 1);
        // Ends the match at once, even if an earlier "*" could still take more.
        if (close == std::string_view::npos) return false;
        bool ok = true;
        step = inList(text[t], pattern.substr(p + 1, close - p - 1), ok) && ok;
        next = close + 1;
      } else {
        step = pc == text[t];
      }
    }
    if (step) {
      ++t;
      p = next;
    } else if (starP != std::string_view::npos) {
      // "abcbd" with "a*bd": "b" fits at 1, "d" fails at 2, so the star grows until "bd" fits at
      // 3.
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace keld::app
