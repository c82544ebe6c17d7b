/*
 * Turns the content of a markup code into a kind number, finds where a code ends, splits argument
 * lists, and gives the three-letter name written for each object kind. GetMarkupCode first tries
 * the parenthesised form, decided by the first two characters. It then tries "$" note references,
 * then keywords in a fixed order, and lastly alias names, through a callback or through the
 * default topic context. ReadCodeEnd pairs brackets into "<<" and ">>" and stops where the two
 * counts meet. CodeNameOfKind maps object kinds back to the names that KindOfParenCode reads.
 */
#include "topic/markup/markup_grammar.h"

#include "services/text/text_conversions.h"
#include "topic/markup/topic_context.h"

namespace {

// Code contents are short: a plain loop beats a library search per keyword.
bool Holds(std::string_view content, std::string_view word) {
  if (content.size() < word.size()) return false;
  // Above 64 characters the library search is used instead of the loop.
  if (content.size() > 64) return content.find(word) != std::string_view::npos;
  // The last start worth trying leaves room for the whole word; for content of 5 characters and a
  // word of 3, i runs from 0 to 2.
  for (std::size_t i = 0, last = content.size() - word.size(); i <= last; ++i) {
    // A start is compared further only when its first character already matches.
    if (content[i] != word[0]) continue;
    std::size_t k = 1;
    while (k < word.size() && content[i + k] == word[k]) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

// A bit for each first character of the keywords below, 0 for any other.
std::uint32_t KeywordFirstBit(char c) {
  // Eleven distinct bits cover every keyword that GetMarkupCode searches for, and 'T' alone stands
  // for TABLE, TR, TD and TABLEAU.
  switch (c) {
    case '#': return 1u << 0;
    case 'D': return 1u << 1;
    case 'F': return 1u << 2;
    case 'A': return 1u << 3;
    case 'E': return 1u << 4;
    case 'R': return 1u << 5;
    case 'I': return 1u << 6;
    case '\xB6': return 1u << 7;
    case 'C': return 1u << 8;
    case '/': return 1u << 9;
    case 'T': return 1u << 10;
    default: return 0;
  }
}

// Codes whose fourth character is "(": the first letter, and for some the
// second, decides.
int KindOfParenCode(char first, char second) {
  // Some letters ignore the second character: any content starting with 'G', 'J', 'O', 'P' or 'S'
  // before "(" gets that letter's kind. "BKG(" and "DIV(" both give Division, and "3DS(" and
  // "256(" are keyed on their digit.
  switch (first) {
    // "###(" closes a note zone and "#IF(" opens a condition; any other '#' form is Unknown.
    case '#': return second == '#' ? mk::NoteZoneEnd : second == 'I' ? mk::If : mk::Unknown;
    case '2': return mk::P256;
    case '3': return mk::DS3;
    case '@': return mk::NoteZoneStart;
    // Every 'A' form except "AV" reads as an animation.
    case 'A': return second == 'V' ? mk::AVI : mk::ANI;
    case 'B':
      switch (second) {
        case 'A': return mk::BAN;
        case 'K': return mk::Division;
        case 'M': return mk::BMP;
        case 'P': return mk::BPG;
        case 'S': return mk::BSP;
        case 'T': return mk::BTN;
        default: return mk::Unknown;
      }
    case 'C': return second == 'B' ? mk::CBT : second == 'H' ? mk::CHK : mk::Unknown;
    case 'D':
      switch (second) {
        case 'B': return mk::DBT;
        case 'I': return mk::Division;
        case 'L': return mk::DLL;
        default: return mk::Unknown;
      }
    case 'F': return second == 'I' ? mk::FIG : second == 'N' ? mk::FNT : mk::Unknown;
    case 'G': return mk::GBL;
    case 'I': return second == 'C' ? mk::ICB : second == 'N' ? mk::INP : mk::Unknown;
    case 'J': return mk::JMP;
    case 'M': return second == 'A' ? mk::MAP : second == 'C' ? mk::MCR : mk::Unknown;
    case 'O': return mk::ONG;
    case 'P': return mk::PDF;
    case 'R': return second == 'E' ? mk::REF : second == 'O' ? mk::ROJ : mk::Unknown;
    case 'S': return mk::SCR;
    case 'T': return second == 'A' ? mk::TAB : second == 'X' ? mk::TXT : mk::Unknown;
    case 'W': return second == 'D' ? mk::WDG : second == 'E' ? mk::WEB : mk::Unknown;
    default: return mk::Unknown;
  }
}

}  // namespace

std::uint16_t GetMarkupCode(std::string_view content, const TAliasTest& isAlias) {
  // This test runs before everything else, so content such as "TAB(...)" never reaches the keyword
  // search. It needs at least four characters, so content[0] and content[1] are always in range.
  if (content.size() >= 4 && content[3] == '(') return static_cast<std::uint16_t>(KindOfParenCode(content[0], content[1]));
  // "$" followed by a note name is a reference to that note.
  if (content.starts_with('$')) return mk::NoteReference;
  // A keyword whose first character the content lacks cannot be held: one
  // pass over the content spares most keyword searches.
  std::uint32_t firsts = 0;
  // Each character ORs in its bit, so "TR" sets the 'T' and 'R' bits and any keyword starting with
  // another letter is skipped below.
  for (char c : content) firsts |= KeywordFirstBit(c);
  // A keyword is searched for only when the content holds its first character; otherwise the
  // result is false without a scan.
  auto holds = [&](std::string_view word) { return (firsts & KeywordFirstBit(word[0])) != 0 && Holds(content, word); };
  // The two conditional keywords are tested before the '&' test, so entity-like content that holds
  // "#END" still reads as EndIf.
  if (holds("#ELSE")) return mk::Else;
  if (holds("#END")) return mk::EndIf;
  if (content.starts_with('&')) return mk::Entity;
  // The first keyword found in this order decides: "RETRAIT" is an indent
  // although it holds "TR", "END TABLEAU" a table end although it holds "TABLE".
  if (holds("DEBUT ZONE FIXE")) return mk::FixedZoneStart;
  if (holds("FIN ZONE FIXE")) return mk::FixedZoneEnd;
  if (holds("ALIGNE")) return mk::Align;
  if (holds("ESPACE")) return mk::Spacing;
  if (holds("RETRAIT")) return mk::Indent;
  if (holds("INTACT")) return mk::Intact;
  // The paragraph-end byte is found anywhere in the content.
  if (holds("\xB6")) return mk::ParagraphEnd;
  if (holds("CADRE")) return mk::Frame;
  // Closing forms come before their opening forms, because "/TABLE" also holds "TABLE" and "/TR"
  // also holds "TR".
  if (holds("/TABLE")) return mk::TableEnd;
  if (holds("END TABLEAU")) return mk::TableEnd;
  if (holds("TABLE")) return mk::TableStart;
  if (holds("/TR")) return mk::RowEnd;
  if (holds("TR")) return mk::RowStart;
  if (holds("/TD")) return mk::CellEnd;
  if (holds("TD")) return mk::CellStart;
  if (holds("TABLEAU:")) return mk::TableStart;
  if (holds("END LIGNE")) return mk::RowEnd;
  if (holds("DEBUT LIGNE")) return mk::RowStart;
  if (holds("END CELLULE")) return mk::CellEnd;
  if (holds("DEBUT CELLULE")) return mk::CellStart;
  // Whitespace-only content trims to empty and skips the alias test.
  const std::string name = TrimText(content);
  if (!name.empty()) {
    // A non-empty callback decides alone; without one, any non-empty alias markup from the default
    // topic context makes the name an alias.
    const bool alias = isAlias ? isAlias(name) : !DefaultTopicContext().GetAliasMarkup(name).empty();
    if (alias) return mk::Alias;
  }
  // Nothing matched, so the code is kept as one the system does not know.
  return mk::NotKnown;
}

std::size_t ReadCodeEnd(std::string_view text, std::size_t start, bool* closed) {
  // The flag starts as true and is cleared only when the text runs out.
  if (closed != nullptr) *closed = true;
  // opens and closes count bracket pairs, and each pending flag marks a single bracket still
  // waiting for its twin.
  int opens = 0, closes = 0;
  bool pendingOpen = false, pendingClose = false;
  const std::size_t n = text.size();
  for (std::size_t i = start; i < n; ++i) {
    const char c = text[i];
    if (c == '<') {
      // Two '<' in a row make one open, so "<<<<" counts 2 opens and "<<<" counts 1 with one left
      // pending.
      if (pendingOpen) {
        ++opens;
        pendingOpen = false;
      } else {
        pendingOpen = true;
      }
    } else if (c == '>') {
      if (pendingClose) {
        ++closes;
        pendingClose = false;
      } else {
        pendingClose = true;
      }
      // The test runs after every '>'. For "<<A>>" the first '>' leaves closes at 0 against 1
      // open, and the second makes them equal, so 5 is returned. A '>' met while no "<<" has been
      // counted ends the code at once.
      if (opens == closes) return i + 1;
    } else {
      // Any other character breaks a pair, so "< <" is not an open.
      pendingOpen = pendingClose = false;
    }
  }
  // No balance was reached before the end of the text.
  if (closed != nullptr) *closed = false;
  return n;
}

// There is no quoting or nesting: a separator inside a nested code also splits.
std::vector<std::string> SplitArguments(std::string_view text, char separator) {
  std::vector<std::string> fields;
  fields.reserve(8);
  std::size_t start = 0;
  while (true) {
    // "a,,b" gives "a", "" and "b"; "a," gives "a" and ""; an empty text gives one empty field.
    const std::size_t p = text.find(separator, start);
    fields.emplace_back(text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) return fields;
    start = p + 1;
  }
}

// This is the reverse of KindOfParenCode for object kinds. Division is written as "BKG", and kinds
// such as If, ROJ, GBL and BPG get nullptr.
const char* CodeNameOfKind(int kind) {
  switch (kind) {
    case mk::FIG: return "FIG";
    case mk::SCR: return "SCR";
    case mk::WDG: return "WDG";
    case mk::DS3: return "3DS";
    case mk::BTN: return "BTN";
    case mk::CHK: return "CHK";
    case mk::CBT: return "CBT";
    case mk::INP: return "INP";
    case mk::BMP: return "BMP";
    case mk::BSP: return "BSP";
    case mk::P256: return "256";
    case mk::TXT: return "TXT";
    case mk::ONG: return "ONG";
    case mk::DLL: return "DLL";
    case mk::REF: return "REF";
    case mk::MCR: return "MCR";
    case mk::WEB: return "WEB";
    case mk::DBT: return "DBT";
    case mk::ANI: return "ANI";
    case mk::ICB: return "ICB";
    case mk::MAP: return "MAP";
    case mk::BAN: return "BAN";
    case mk::Division: return "BKG";
    case mk::AVI: return "AVI";
    case mk::PDF: return "PDF";
    case mk::TAB: return "TAB";
    case mk::FNT: return "FNT";
    case mk::JMP: return "JMP";
    default: return nullptr;
  }
}
