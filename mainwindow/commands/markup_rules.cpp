/*
 * Pure string rules for the markup commands, working on Windows-1252 text split at CR LF. They
 * find where a paragraph, a title or a typed word begins around a caret. They return either a
 * TTextEdit (Apply, the range and its replacement) or the rewritten text. The paragraph end mark
 * and the ALIGNE, DIV, FNT, MCR and REF codes are built here as literal strings. FormatToolText
 * maps toolbar action codes onto these codes and reports through `handled` whether it knew the
 * code.
 */
#include "mainwindow/commands/markup_rules.h"

#include <algorithm>

#include "platform/vcl/sysutils.h"
#include "services/text/param_codec.h"
#include "services/text/string_routines.h"
#include "topic/display/object_markup.h"

namespace {

const std::string kCrLf = "\r\n";
const std::string kParagraphEnd = "<<\xB6>>";

// The lines of a text split at CR LF; a text without one is one line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  // Each search starts after the previous CR LF, so "a\r\nb\r\n" gives "a", "b" and a final empty
  // line.
  for (std::size_t eol = text.find(kCrLf); eol != std::string_view::npos; eol = text.find(kCrLf, from)) {
    lines.emplace_back(text.substr(from, eol - from));
    from = eol + 2;
  }
  lines.emplace_back(text.substr(from));
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  // The inverse of Lines: JoinLines(Lines(t)) gives back t.
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i > 0 ? kCrLf : std::string()) + lines[i];
  return out;
}

// Each line L of the selection made by `make`, the whole trimmed.
template <typename Make>
std::string EachLine(const std::string& selection, Make make) {
  std::string out;
  // The results follow each other with no separator, so the made codes end up on one line.
  for (const std::string& line : Lines(selection)) out += make(line);
  return Trim(out);
}

}  // namespace

std::size_t CaretOutsideCode(int kind, std::size_t start, std::size_t length) {
  // Kinds 1 to 4 open a run of text: the caret goes before the code, where
  // typing stays outside it. (Start minus length could land before the text
  // or inside the previous code.)
  if (kind >= 1 && kind <= 4) return start;
  return start + length;
}

TTextEdit AlignParagraphEdit(std::string_view text, std::size_t caret, std::string_view word) {
  TTextEdit edit;
  caret = std::min(caret, text.size());
  // A caret within the first three characters gives no edit, as Apply stays false.
  if (caret <= 3) return edit;
  const std::size_t mark = text.find(kParagraphEnd, caret);
  const std::size_t eol = text.find(kCrLf, caret);
  const std::size_t aligned = text.find("<<ALIGNE", caret);
  // A paragraph end coming before both the next line end and the next ALIGNE means the caret's
  // paragraph is already closed, so nothing changes.
  if (mark != std::string_view::npos && mark < eol && mark < aligned) return edit;
  std::size_t start = 0;
  const std::size_t before = text.substr(0, caret).rfind(kCrLf);
  if (before != std::string_view::npos) start = before + 2;
  const std::size_t markBefore = text.substr(0, caret).rfind(kParagraphEnd);
  // The paragraph starts after the later of the last CR LF and the last end mark before the caret;
  // for "ab\r\ncdef" with the caret at 8, start is 4 and "cdef" is replaced.
  if (markBefore != std::string_view::npos) start = std::max(start, markBefore + kParagraphEnd.size());
  edit.Apply = true;
  edit.Start = start;
  edit.End = caret;
  edit.Text = "<<ALIGNE : " + std::string(word) + ">>" + Trim(text.substr(start, caret - start)) + kParagraphEnd + kCrLf;
  return edit;
}

TTextEdit TitleComponentEdit(std::string_view text, std::size_t caret, int level, std::string& title) {
  TTextEdit edit;
  caret = std::min(caret, text.size());
  if (caret <= 3) return edit;
  std::size_t start = 0;
  const std::string_view head = text.substr(0, caret);
  if (std::size_t eol = head.rfind(kCrLf); eol != std::string_view::npos) start = eol + 2;
  // The title starts after the later of the last line end and the last code end; for "x>>Intro"
  // with the caret at 8 the title is "Intro".
  if (std::size_t code = head.rfind(">>"); code != std::string_view::npos) start = std::max(start, code + 2);
  title = std::string(text.substr(start, caret - start));
  // An empty title leaves Apply false, although `title` has already been set.
  if (title.empty()) return edit;
  edit.Apply = true;
  edit.Start = start;
  edit.End = caret;
  edit.Text = "<<REF(title.spr:titre=" + title + ",css=,Signet=true,Niveau=" + IntToStr(level) + ")>>" + kCrLf;
  return edit;
}

std::string ApplyParagraphCodes(std::string s, const std::array<std::string, 6>& codes) {
  // Drops a leading code up to the first ">>" in the string; with no ">>" at all, the whole string
  // is dropped.
  auto dropLeading = [&s](std::string_view code) {
    if (!s.starts_with(code)) return false;
    const std::size_t end = s.find(">>");
    s = end == std::string::npos ? std::string() : s.substr(end + 2);
    return true;
  };
  dropLeading("<<ALIGNE ");
  // Only one ALIGNE is dropped, but each of these is dropped as often as it repeats, in this
  // order; so an ESPACE after a RETRAIT stays.
  for (std::string_view code : {"<<ESPACE", "<<RETRAIT", "<<INTACT", "<<CADRE"})
    while (dropLeading(code)) {
    }
  // An end mark is added only when none appears anywhere in the text.
  if (s.find(kParagraphEnd) == std::string::npos) s += kParagraphEnd;
  std::string prefix;
  for (const std::string& code : codes) prefix += code;
  // The six codes join in array order and only the prefix is trimmed, not the body.
  return Trim(prefix) + s;
}

std::string WrapLinesInMacroLinks(std::string_view text, std::string_view macro) {
  const std::string open = "<<" + std::string(macro) + ":";
  const std::string close = ")>>";
  const std::size_t frame = open.size() + close.size();
  // `room` is the text one link can hold; it falls back to 1 when the frame alone reaches
  // kMacroLinkLimit.
  const std::size_t room = frame < kMacroLinkLimit ? kMacroLinkLimit - frame : 1;
  std::vector<std::string> lines = Lines(text);
  for (std::string& line : lines) {
    std::string out;
    std::string_view rest = line;
    while (!rest.empty()) {
      // Each line is cut into pieces of at most `room`, and each piece gets its own link; an empty
      // line stays empty.
      const std::size_t cut = SafeCut(rest, room);
      out += open + std::string(rest.substr(0, cut)) + close;
      rest.remove_prefix(std::min(cut, rest.size()));
    }
    line = out;
  }
  return JoinLines(lines);
}

std::string ReplacementFor(const TStringList& pairs, std::string_view word) {
  if (word.empty()) return {};
  // Entries alternate: entry i is a ';'-separated list of wrong words and entry i+1 their
  // replacement. An odd last entry is ignored, and matching is exact and case-sensitive.
  for (int i = 0; i + 1 < pairs.Count(); i += 2)
    for (const std::string& wrong : SplitText(pairs[i], ';'))
      if (!wrong.empty() && wrong == word) return pairs[i + 1];
  return {};
}

std::string AddressLinkFor(std::string_view word) {
  const std::string w(word);
  if (w.starts_with("www.")) return "<<MCR(EF(http://" + w + "):" + w + ")>>";
  if (w.starts_with("mailto:")) return "<<MCR(EF(" + w + "):" + w + ")>>";
  return {};
}

std::size_t TypedWordStart(std::string_view text, std::size_t end) {
  std::size_t i = std::min(end, text.size());
  while (i > 0) {
    const unsigned char c = static_cast<unsigned char>(text[i - 1]);
    // Stops at a space or control character or at the '>' closing a code; for "a>>bc" with end 5
    // it gives 3.
    if (c <= ' ' || c == '>') break;
    --i;
  }
  return i;
}

bool IsWordSeparator(char c) {
  switch (c) {
    case ' ': case '"': case '\'': case ',': case '.': case ';': case '\xA0': return true;
    default: return false;
  }
}

std::string DefaultHeadingFont(int level) {
  static constexpr int kSizes[] = {24, 18, 14, 12, 10, 8};
  // Levels 1 to 6 give sizes 24 down to 8, so level 3 gives "Arial,14,0,1,0"; other levels give
  // ''.
  if (level < 1 || level > 6) return {};
  return "Arial," + IntToStr(kSizes[level - 1]) + ",0,1,0";
}

std::string FormatToolText(int code, const std::string& s, const std::string& cls, bool& handled) {
  handled = true;
  const bool withClass = !Trim(cls).empty();
  switch (code) {
    case 6:
      if (withClass) return "<<ALIGNE : " + cls + ",Gauche>>" + s + kParagraphEnd;
      break;
    case 30:
      if (!withClass) break;
      // Any CR or LF in the selection makes it a division instead of a font run.
      if (s.find('\r') != std::string::npos || s.find('\n') != std::string::npos) {
        // A division selected whole gets the class in its opening code; what
        // it holds stays (the opening code alone is all that is replaced).
        if (s.size() > 2 && s.starts_with("<<DIV(") && s.ends_with(">>"))
          return "<<DIV(" + cls + ")>>" + s.substr(s.find(">>") + 2);
        return "<<DIV(" + cls + ")>>" + s + "<<DIV(END)>>";
      }
      return "<<FNT(" + cls + ".-,-,-,-:)>>" + s + "<<FNT(END)>>";
    case 31: return "<<FNT(-,-,-,G:)>>" + s + "<<FNT(END)>>";
    case 32: return "<<FNT(-,-,-,I:)>>" + s + "<<FNT(END)>>";
    case 150:
      if (withClass) return "<<DIV(" + cls + "|500,100,16777215,,0,16777215,0)>>" + s + "<<DIV(END)>>";
      break;
    case 160: {
      const std::string tag = withClass ? "pre class=\"" + cls + "\"" : std::string("pre");
      return "<<WEB(" + tag + ")>>" + s + "<<WEB(/PRE)>>";
    }
    case 201:
      // For "a\r\nb" this gives "<<ICB(a)>>a<<ICB(b)>>b".
      return EachLine(s, [](const std::string& line) { return "<<ICB(" + line + ")>>" + line; });
    case 501: case 502: case 503: case 504: case 505: case 506: {
      // Codes 501 to 506 give title levels 1 to 6.
      const std::string level = IntToStr(code - 500);
      return EachLine(s, [&](const std::string& line) {
        return "<<REF(title.spr:titre=" + line + ",css=" + cls + ",Signet=true,Niveau=" + level + ")>>";
      });
    }
    case 600: case 601: case 602: {
      static const char* const kWords[] = {"Gauche", "Centr\xE9", "Droite"};
      const std::string word = kWords[code - 600];
      return (withClass ? "<<ALIGNE : " + cls + "," + word + ">>" : "<<ALIGNE : " + word + ">>") + s + kParagraphEnd;
    }
    case 800: case 801: case 802: case 804: {
      // 803 is not in this group; it goes to the chapter-link template below.
      const char* macro = code == 800 ? "Next()" : code == 801 ? "Prev()" : code == 802 ? "Contents()" : "up()";
      return "<<MCR(" + std::string(macro) + ":" + s + (withClass ? "^\xA8" + cls : std::string()) + ")>>";
    }
    case 803: return "<<REF(linktopchapter.spr:css=" + cls + ",Texte=" + s + ")>>";
    default: break;
  }
  // Unlisted codes, and codes 6, 30 and 150 without a class, give '' with handled false.
  handled = false;
  return {};
}

std::string FillTemplateParameters(std::string templateText, std::string_view encodedParameters) {
  // Pairs are cut at the commas as written, then decoded: a comma inside a
  // value is written "%44" and stays in its value.
  for (const std::string& pair : SplitText(encodedParameters, ',')) {
    std::string name, value;
    // Pairs without '=' or with a blank name are skipped, and names are trimmed; "a=1" replaces
    // each "$a$" with the decoded value of 1.
    if (!SplitOnChar(pair, '=', name, value) || Trim(name).empty()) continue;
    templateText = ReplaceAll(templateText, "$" + Trim(name) + "$", DecodeParamValue(value));
  }
  return templateText;
}

std::string HtmlTagByNumber(int n) {
  static const char* const kTags[] = {"A",    "ADDRESS", "B",     "BASE",    "BASEFONT", "BLINK", "BLOCKQUOTE",
                                      "BODY", "BR",      "CENTER", "CITE",   "CODE",     "DFN",   "DIR",
                                      "LI",   "DL",      "DT",    "DD",      "EM",       "FONT",  "HR",
                                      "I",    "IMG",     "ISINDEX", "KBD",   "LINK",     "LISTING", "MENU",
                                      "NOBR", "OL",      "P",     "PRE",     "SAMP",     "STRIKE", "STRONG",
                                      "TABLE", "TT",     "U",     "UL",      "VAR",      "WBR"};
  // Numbers outside the table give ''; 0 gives "A".
  if (n < 0 || n >= static_cast<int>(std::size(kTags))) return {};
  return kTags[n];
}
