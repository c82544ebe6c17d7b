#include "mainwindow/code_at_caret.h"

#include "platform/scintilla/qscintilla.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

bool At(std::string_view text, std::size_t i, std::string_view what) {
  return i <= text.size() && text.substr(i, what.size()) == what;
}

// Object codes by the three letters and the bracket that open them.
struct TNamedKind {
  std::string_view name;
  int kind;
};
constexpr TNamedKind kNamedKinds[] = {
    {"FNT(", 4},   {"FIG(", 101}, {"SCR(", 102}, {"WDG(", 103}, {"3DS(", 104}, {"BTN(", 105}, {"CHK(", 106},
    {"CBT(", 107}, {"INP(", 108}, {"BMP(", 109}, {"BSP(", 110}, {"256(", 111}, {"TXT(", 112}, {"ONG(", 114},
    {"DLL(", 115}, {"REF(", 116}, {"WEB(", 119}, {"ROJ(", 120}, {"DBT(", 121}, {"ANI(", 140}, {"ICB(", 147},
    {"MAP(", 148}, {"BAN(", 149}, {"BKG(", 150}, {"AVI(", 151}, {"TAB(", 200},
};

// Pairs of `pair` in the text, each character counted once.
std::size_t CountPairs(std::string_view text, std::string_view pair) {
  std::size_t n = 0;
  for (std::size_t i = text.find(pair); i != std::string_view::npos; i = text.find(pair, i + 2)) ++n;
  return n;
}

// The end of the block whose opening code ends at `from`, matching nested
// openings; `from` itself when the block is never closed.
std::size_t BlockEnd(std::string_view text, std::size_t from, std::string_view opening, std::string_view closing,
                     std::string_view otherClosing = {}) {
  int depth = 1;
  for (std::size_t i = from; i < text.size(); ++i) {
    if (At(text, i, opening)) {
      ++depth;
    } else if (At(text, i, closing)) {
      if (--depth == 0) return i + closing.size();
    } else if (!otherClosing.empty() && At(text, i, otherClosing)) {
      if (--depth == 0) return i + otherClosing.size();
    }
  }
  return from;
}

// The kind of the whole code `code` (from "<<" to its ">>" inclusive) that
// starts at `start`; TABLE and ALIGNE widen `end` over their block.
int KindOfCode(std::string_view text, std::size_t start, std::size_t& end, const TAliasTest& isAlias) {
  const std::string_view code = text.substr(start, end - start);
  const std::size_t openings = CountPairs(code, "<<");
  if (openings != CountPairs(code, ">>") || openings == 0)
    return code.find("<<") != std::string_view::npos || code.find(">>") != std::string_view::npos
               ? caret_kind::OtherCode
               : caret_kind::PlainText;
  std::size_t at = 2;
  while (at < code.size() && static_cast<unsigned char>(code[at]) <= ' ') ++at;
  const std::string_view name = code.substr(at);
  if (name.starts_with("TABLE")) {
    end = BlockEnd(text, end, "<<TABLE", "<</TABLE>>");
    return caret_kind::Table;
  }
  if (name.starts_with("ALIGNE")) {
    end = BlockEnd(text, end, "<<ALIGNE", "<<\xB6>>", "<<\xC2\xB6>>");
    return caret_kind::Paragraph;
  }
  // Links and macro links open their properties dialog; one that holds
  // codes of its own counts as any other code.
  if (openings < 3 && name.starts_with("JMP(")) return caret_kind::JumpLink;
  if (openings < 3 && name.starts_with("MCR(")) return caret_kind::MacroLink;
  for (const TNamedKind& named : kNamedKinds)
    if (name.starts_with(named.name)) return named.kind;
  std::string_view alias = name.substr(0, std::min<std::size_t>(name.find('>'), 255));
  while (!alias.empty() && static_cast<unsigned char>(alias.back()) <= ' ') alias.remove_suffix(1);
  if (isAlias && !alias.empty() && isAlias(alias)) return caret_kind::Alias;
  std::size_t word = 0;
  while (word < name.size() && word < 20 && static_cast<unsigned char>(name[word]) > ' ') ++word;
  const std::string_view shortName = name.substr(0, word);
  for (std::string_view paragraph : {"ALIGNE", "RETRAIT", "ESPACE", "CADRE", "INTACT", "\xB6"})
    if (shortName.find(paragraph) != std::string_view::npos) return caret_kind::ParagraphCode;
  return caret_kind::OtherCode;
}

}  // namespace

TCodeAtCaret ClassifyCodeAtCaret(std::string_view text, std::size_t caret, std::size_t selectionEnd,
                                 const TAliasTest& isAlias) {
  caret = std::min(caret, text.size());
  selectionEnd = std::clamp(selectionEnd, caret, text.size());
  TCodeAtCaret result{caret_kind::PlainText, caret, selectionEnd - caret};
  if (text.empty()) {
    result.Kind = caret_kind::BeforeClosing;
    return result;
  }

  // The "<<" that opens the code around the caret: backwards, each code that
  // closes before the caret skips its own opening.
  std::optional<std::size_t> open;
  int nested = 0;
  for (std::size_t i = std::min(caret, text.size() - 1) + 1; i-- > 0;) {
    // No code is that long: past it, outside any code, nothing encloses the
    // caret, and a click costs the same in any topic.
    if (nested == 0 && caret - i > kLongestCode) break;
    if (At(text, i, ">>") && i + 2 <= caret) {
      ++nested;
      if (i > 0) --i;
    } else if (At(text, i, "<<")) {
      if (nested == 0) {
        open = i;
        break;
      }
      --nested;
      if (i > 0) --i;
    }
  }

  if (open) {
    // Its ">>", past the codes nested in it; none: plain text.
    std::size_t close = std::string_view::npos;
    nested = 0;
    for (std::size_t j = *open + 2; j + 1 < text.size() && j - *open <= kLongestCode * 2;) {
      if (At(text, j, "<<")) {
        ++nested;
        j += 2;
      } else if (At(text, j, ">>")) {
        if (nested-- == 0) {
          close = j + 2;
          break;
        }
        j += 2;
      } else {
        ++j;
      }
    }
    if (close == std::string_view::npos) return result;
    std::size_t end = close;
    result.Kind = KindOfCode(text, *open, end, isAlias);
    result.Start = *open;
    result.Length = end - *open;
  } else {
    // Outside any code: a selection that ends inside one.
    const std::size_t closing = text.find(">>", selectionEnd);
    const std::size_t opening = text.find("<<", selectionEnd);
    if (closing != std::string_view::npos && closing < opening) result.Kind = caret_kind::BeforeClosing;
  }

  if (result.Kind == caret_kind::OtherCode && result.Length > 0) result.Kind = caret_kind::BeforeClosing;
  // The caret must lie in what is selected now; otherwise nothing is.
  if (caret < result.Start || caret > result.Start + result.Length) return {caret_kind::PlainText, caret, 0};
  return result;
}

TCodeAtCaret SelectCodeAtCaret(QsciScintilla* editor, const TAliasTest& isAlias) {
  const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  const auto* buffer = reinterpret_cast<const char*>(editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  const std::string_view text(buffer, static_cast<std::size_t>(length));
  const auto from = static_cast<std::size_t>(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
  const auto to = static_cast<std::size_t>(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
  const TCodeAtCaret code = ClassifyCodeAtCaret(text, from, to, isAlias);
  if (code.Start != from || code.Start + code.Length != to)
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(code.Start),
                          static_cast<long>(code.Start + code.Length));
  return code;
}
