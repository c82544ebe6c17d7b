/*
 * Turns a topic's keyword entries and header fields into the RTF placed before its text: WinHelp
 * footnotes, or the hidden index fields of Word RTF. ParseTopicKeyword splits each entry into
 * kind, word and anchor, and both writers read entries through it, so an entry means the same in
 * either output. WinHelpFootnotes also fills the caller's keyword and anchored lists as it goes.
 */
#include "publish/pages/rtf_footnotes.h"

#include <cctype>

#include "services/text/text_conversions.h"

TTopicKeyword ParseTopicKeyword(const std::string& entry) {
  TTopicKeyword k;
  std::string rest = entry;
  const std::size_t percent = rest.find('%');
  // Only a "%" at index 1 marks a kind: "a%term" gives kind 'A' and "term", while "ab%c" keeps
  // kind 'K' and the word "ab%c".
  if (percent == 1) {
    k.Kind = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    rest.erase(0, 2);
  }
  // The first ">" splits: "term>x>y" gives word "term" and anchor "x>y".
  const std::size_t anchor = rest.find('>');
  if (anchor != std::string::npos) {
    k.HasAnchor = true;
    k.Anchor = rest.substr(anchor + 1);
    rest.erase(anchor);
  }
  k.Word = rest;
  return k;
}

namespace {
// The kind is upper-cased when parsed, so this leaves out only digits and signs; such keywords are
// listed but get no footnote.
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
}  // namespace

std::string WinHelpFootnotes(const TWinHelpTopicHead& t, std::vector<std::string>& keywordList,
                             std::vector<std::string>& anchored) {
  const std::string context = EscapeRtfText(t.Context);
  std::string out = "#{\\footnote # " + context + " }";
  // Popup and heading topics get the context footnote only: no title, keywords, macros or browse
  // code, and nothing goes to either list.
  if (t.Style == 2 || t.Style == 3) return out;
  out += "${\\footnote $ " + EscapeRtfText(t.Title) + " }";
  // One buffer per letter; heads keeps each opening's length, so a size above it means at least
  // one keyword was added.
  std::string letters[26];
  std::size_t heads[26];
  for (int i = 0; i < 26; ++i) {
    const char c = static_cast<char>('A' + i);
    letters[i] = std::string(1, c) + "{\\footnote " + c + " ";
    heads[i] = letters[i].size();
  }
  // Once a keyword does not fit, its letter takes no more, not even a shorter later one.
  bool full[26] = {};
  if (!t.Keywords.empty()) keywordList.push_back(t.Title + ":" + t.Name);
  for (const std::string& entry : t.Keywords) {
    const TTopicKeyword k = ParseTopicKeyword(entry);
    if (k.Word.empty()) continue;
    keywordList.push_back(k.Word + ":" + t.Name);
    if (k.HasAnchor) {
      anchored.push_back(entry);
      continue;
    }
    if (!IsLetter(k.Kind)) continue;
    const int i = k.Kind - 'A';
    if (full[i]) continue;
    // A ";" goes before every keyword of a letter but the first; the escaped size is what is
    // counted.
    const std::string piece = (letters[i].size() > heads[i] ? ";" : "") + EscapeRtfText(k.Word);
    // Cut between keywords, never inside one or its escape.
    if (letters[i].size() + piece.size() > kMaxKeywordFootnote) {
      full[i] = true;
      continue;
    }
    letters[i] += piece;
  }
  // Letters without keywords write nothing; each footnote closes with the "}" the limit leaves
  // out.
  for (int i = 0; i < 26; ++i)
    if (letters[i].size() > heads[i]) out += letters[i] + "}";
  if (!t.Macros.empty()) out += "!{\\footnote ! " + EscapeRtfText(t.Macros) + " }";
  out += "+{\\footnote + " + EscapeRtfText(t.BrowseCode) + " }";
  if (t.Margin) out += "\\li-150";
  return out;
}

std::string WordIndexEntries(const std::vector<std::string>& keywords) {
  std::string out;
  for (const std::string& entry : keywords) {
    const TTopicKeyword k = ParseTopicKeyword(entry);
    // Only kinds K and A become Word index entries; anchors are ignored here.
    if (k.Word.empty() || (k.Kind != 'K' && k.Kind != 'A')) continue;
    out += "{\\v{\\xe {" + EscapeRtfText(k.Word) + "}}}";
  }
  return out;
}
