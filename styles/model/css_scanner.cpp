#include "styles/model/css_scanner.h"

#include <cstring>

namespace {
bool IsNewline(char c) { return c == '\n' || c == '\r' || c == '\f'; }

// How many characters the escape whose backslash is at `i` takes inside a
// string: before a line end it is a line continuation, and CR LF is one line
// end (sheets read from files have CR LF everywhere), so the string goes on
// on the next line; before any other character it escapes that character;
// at the text's end it stands alone.
std::size_t StringEscapeLength(std::string_view t, std::size_t i) {
  if (i + 1 >= t.size()) return 1;
  if (t[i + 1] == '\r' && i + 2 < t.size() && t[i + 2] == '\n') return 3;
  return 2;
}

// Walks the text once, calling `visit(i)` for each character that is neither
// in a comment nor in a string nor escaped. Strings end at their quote or
// before a line end that no backslash continues. Outside strings a backslash
// escapes the next character unless that is a line end (as in a selector
// such as ".w-1\/2" or ".x\'"): neither is structure.
template <typename Visit>
void Walk(std::string_view t, Visit&& visit) {
  const std::size_t n = t.size();
  for (std::size_t i = 0; i < n;) {
    char c = t[i];
    if (c == '/' && i + 1 < n && t[i + 1] == '*') {
      std::size_t e = t.find("*/", i + 2);
      i = e == std::string_view::npos ? n : e + 2;
    } else if (c == '"' || c == '\'') {
      std::size_t j = i + 1;
      while (j < n && t[j] != c && !IsNewline(t[j])) j += t[j] == '\\' ? StringEscapeLength(t, j) : 1;
      i = (j < n && t[j] == c) ? j + 1 : j;
    } else if (c == '\\' && i + 1 < n && !IsNewline(t[i + 1])) {
      i += 2;
    } else {
      visit(i);
      ++i;
    }
  }
}
}  // namespace

TCssStructure::TCssStructure(std::string_view text) : text_(text), top_(text.size(), 0) {
  // Most sheets close every parenthesis: one pass counting depth is enough.
  int depth = 0;
  std::size_t unclosed = 0;
  Walk(text, [&](std::size_t i) {
    char c = text[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth > 0) --depth;
    } else if (depth == 0) {
      top_[i] = 1;
    }
  });
  unclosed = static_cast<std::size_t>(depth);
  if (unclosed == 0) return;

  // Some "(" never find their ")": those are plain characters, so a stray "("
  // cannot hide the rest of the sheet. Find them, then mark again.
  std::vector<std::size_t> open;
  std::vector<unsigned char> matched(text.size(), 0);
  Walk(text, [&](std::size_t i) {
    if (text[i] == '(') {
      open.push_back(i);
    } else if (text[i] == ')' && !open.empty()) {
      matched[open.back()] = 1;
      open.pop_back();
    }
  });
  std::memset(top_.data(), 0, top_.size());
  depth = 0;
  Walk(text, [&](std::size_t i) {
    char c = text[i];
    if (c == '(' && matched[i]) {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    } else if (depth == 0) {
      top_[i] = 1;
    }
  });
}

std::size_t TCssStructure::Find(std::size_t from, std::size_t to, std::string_view chars) const {
  if (to > top_.size()) to = top_.size();
  if (chars.empty()) return to;
  const char a = chars.empty() ? '\0' : chars[0];
  const char b = chars.size() > 1 ? chars[1] : a;
  const char c = chars.size() > 2 ? chars[2] : a;
  const char* t = text_.data();
  for (std::size_t i = from; i < to; ++i) {
    char x = t[i];
    if ((x == a || x == b || x == c) && top_[i]) return i;
  }
  return to;
}

std::size_t TCssStructure::CommentEnd(std::size_t at) const {
  std::size_t e = text_.find("*/", at + 2);
  return e == std::string_view::npos ? text_.size() : e + 2;
}
