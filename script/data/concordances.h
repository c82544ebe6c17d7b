#pragma once
// The text matcher behind the query operator "~=": exact or wildcard
// comparison of a pattern with a text, optionally without spaces and without
// regard to case.
//
// Wildcards: "*" any run of characters, "?" one character, "#" one digit,
// "[...]" one character of a set ("a-c" ranges, "!" first negates). A run of
// "*" and "?" needs at least as many characters as it holds "?", and ends at
// the first occurrence in the text of the pattern character that follows it
// (no backtracking); a run followed by "#" ends at the first digit.
#include <string>
#include <string_view>

class TConcordances {
 public:
  bool KeepSpaces = true;      // False: every space is removed from both texts first
  bool CaseSensitive = true;   // False: both texts are upper-cased (a-z only) first
  bool UseWildcards = false;   // True: the first text is a pattern; False: texts must be equal

  bool Match(std::string_view pattern, std::string_view text) const;
  // The whole text must match the pattern.
  static bool WildcardMatch(std::string_view pattern, std::string_view text);
  // The form Match gives each text before comparing (spaces, case).
  std::string Prepare(std::string_view text) const;
  void PrepareInto(std::string_view text, std::string& out) const;
};
