#pragma once
// Where the structure of a style-sheet text lies: which of its characters stand
// outside comments, strings and parentheses. Only such characters open or end
// a block, end a declaration or separate selectors, so a "}" or ";" inside
// content:"}", url(data:...;...) or /* ... */ is text like any other.
#include <cstddef>
#include <string_view>
#include <vector>

class TCssStructure {
 public:
  explicit TCssStructure(std::string_view text);

  // True when the character at `i` is outside every comment, string and
  // parenthesis. A "(" without its ")" and a string without its closing quote
  // (which ends at the line's end) protect nothing beyond themselves.
  bool IsTop(std::size_t i) const { return i < top_.size() && top_[i] != 0; }
  // The first position in [from, to) of a top-level character from `chars`
  // (at most three characters);
  // `to` when there is none.
  std::size_t Find(std::size_t from, std::size_t to, std::string_view chars) const;
  // Where the comment opened at `at` ends (just after its "*/"); the text's end
  // when it is never closed.
  std::size_t CommentEnd(std::size_t at) const;

 private:
  std::string_view text_;
  std::vector<unsigned char> top_;
};
