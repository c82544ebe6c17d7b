#include "styles/model/css_scanner.h"

namespace {
bool IsNewline(char c) { return c == '\n' || c == '\r' || c == '\f'; }

// Walks the text once, calling `visit(i, inParenthesis)` for each character that
// is neither in a comment nor in a string, and `paren(i, open)` for each "(" and
// ")" so met. Strings end at their quote or before a line end; "\" escapes the
// next character inside them.
template <typename Visit>
void Walk(std::string_view t, Visit&& visit) {
  std::size_t n = t.size();
  for (std::size_t i = 0; i < n;) {
    char c = t[i];
    if (c == '/' && i + 1 < n && t[i + 1] == '*') {
      std::size_t e = t.find("*/", i + 2);
      i = e == std::string_view::npos ? n : e + 2;
    } else if (c == '"' || c == '\'') {
      std::size_t j = i + 1;
      while (j < n && t[j] != c && !IsNewline(t[j])) j += (t[j] == '\\' && j + 1 < n) ? 2 : 1;
      i = (j < n && t[j] == c) ? j + 1 : j;
    } else {
      visit(i);
      ++i;
    }
  }
}
}  // namespace

TCssStructure::TCssStructure(std::string_view text) : text_(text), top_(text.size(), 0) {
  // First pass: which "(" find their ")". Those that never do are plain
  // characters, so a stray "(" cannot hide the rest of the sheet.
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
  // Second pass: mark what stands outside the matched parentheses.
  int depth = 0;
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
  for (std::size_t i = from; i < to; ++i)
    if (top_[i] && chars.find(text_[i]) != std::string_view::npos) return i;
  return to;
}

std::size_t TCssStructure::CommentEnd(std::size_t at) const {
  std::size_t e = text_.find("*/", at + 2);
  return e == std::string_view::npos ? text_.size() : e + 2;
}
