#pragma once
// What comes before a topic's text in RTF: the WinHelp footnotes (#, $, the
// keyword letters, !, +) and the index entries of Word RTF.
#include <string>
#include <vector>

// One keyword of a topic: "A%term>anchor" is kind 'A', word "term", anchor
// "anchor"; without "%" the kind is 'K'. A kind that is not a letter stays
// as written (it feeds the run's keyword list only).
struct TTopicKeyword {
  char Kind = 'K';
  std::string Word, Anchor;
  bool HasAnchor = false;
};
TTopicKeyword ParseTopicKeyword(const std::string& entry);

// The longest text of one keyword footnote, closing brace excluded.
constexpr std::size_t kMaxKeywordFootnote = 16383;

struct TWinHelpTopicHead {
  std::string Context;   // the topic's context string (anchor name)
  std::string Title;     // as shown, not escaped
  std::string Name;      // the topic's name, for the run's keyword list
  int Style = 0;         // 2 popup, 3 heading
  std::vector<std::string> Keywords;
  std::string Macros;
  std::string BrowseCode;  // "+" footnote text
  bool Margin = false;
};

// The footnotes of a WinHelp topic. `keywordList` receives "keyword:name"
// entries, `anchored` the keywords carrying ">". Every text is RTF-escaped
// (braces and backslashes included); a keyword letter's footnote longer than
// kMaxKeywordFootnote ends at the last keyword that fits.
std::string WinHelpFootnotes(const TWinHelpTopicHead& topic, std::vector<std::string>& keywordList,
                             std::vector<std::string>& anchored);

// Word RTF index entries: one hidden "\xe" per K or A keyword.
std::string WordIndexEntries(const std::vector<std::string>& keywords);
