#include "services/text/text_conversions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/vcl/sysutils.h"
#include "services/publication_state/publish_state.h"
#include "services/text/string_routines.h"
#include "services/toolbox/checksums.h"

namespace {
using u8 = unsigned char;

// Entity markers have the form "<<&" + decimal code point + ">>", as in "<<&9983>>";
// EditorHtmlToEntityMarkup rebuilds them from these same two halves.
constexpr std::string_view kEntityOpen = "<<&";
constexpr std::string_view kEntityClose = ">>";
// What the editor hands back in front of an entity's code.
constexpr std::string_view kEditorEntityMarker = "<span id=\"vr-entity\" vr=\"";
// Stands for "&#" while HTML Tidy cleans a page ("[°°]" in the code page).
constexpr std::string_view kTidyEntityGuard = "[\xB0\xB0]";
// The code page's non-breaking space. MaskMarkupDelimiters writes it so the text keeps its length
// but no longer contains the delimiters.
constexpr char kNbsp = static_cast<char>(160);

// Precondition: i is at most text.size(). The remaining length is checked before compare, so a
// match cut short by the end of the text returns false and compare never reads past the end.
bool StartsAt(std::string_view text, std::size_t i, std::string_view what) {
  return text.size() - i >= what.size() && text.compare(i, what.size(), what) == 0;
}

// Compares with ASCII folding through UpCaseAscii, so "</SPAN>" and "</span>" both match; accented
// letters must match exactly.
bool StartsAtNoCase(std::string_view text, std::size_t i, std::string_view what) {
  if (text.size() - i < what.size()) return false;
  for (std::size_t k = 0; k < what.size(); ++k)
    if (UpCaseAscii(text[i + k]) != UpCaseAscii(what[k])) return false;
  return true;
}

// NUL, tab, CR, LF and every other control byte count as blanks, just as the space does.
bool IsBlankChar(char c) { return static_cast<u8>(c) <= 32; }

const char kHex[] = "0123456789ABCDEF";
// Uppercase digits, high nibble first: 0xE9 appends "E9".
void AppendHex2(std::string& out, u8 c) {
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// Calls `emit(out, code)` for every "<<&" code ">>" of the text and copies the
// rest; a marker without its ">>" is copied as it is.
template <typename Emit>
std::string ReplaceEntityMarkers(std::string_view text, Emit emit) {
  // Reserves the input size because the result is usually about that long; an HTML marker such as
  // "<<&233>>" (8 bytes) becomes "&#233;" (6 bytes).
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (;;) {
    std::size_t p = text.find(kEntityOpen, pos);
    if (p == std::string_view::npos) break;
    // The ">>" is searched only after the opening, so ">>" text before a marker is never taken as
    // its end. Example: "x<<&233>>y" copies "x", emits code "233", then copies "y".
    std::size_t q = text.find(kEntityClose, p + kEntityOpen.size());
    if (q == std::string_view::npos) break;
    out.append(text.substr(pos, p - pos));
    emit(out, text.substr(p + kEntityOpen.size(), q - p - kEntityOpen.size()));
    pos = q + kEntityClose.size();
  }
  out.append(text.substr(pos));
  return out;
}

// The code page's byte for a code point written in decimal; a blank for a code
// it lacks. Zero and non-numbers give a blank too: a NUL would end the text for
// every later reader.
char CodePageChar(std::string_view code) {
  // Codes above 0xFFFF are rejected before the 16-bit cast, which would otherwise wrap them: 65601
  // would become 65 and turn into 'A'.
  const int n = StrToIntZero(code);
  if (n <= 0 || n > 0xFFFF) return ' ';
  return static_cast<char>(UnicodeToAnsiCode(static_cast<std::uint16_t>(n)));
}

// ---------------------------------------------------------------- the folding table
// The base letters of the Latin-1 letters 192..255; index 247 (÷) is empty, each
// routine decides what it becomes.
constexpr std::array<const char*, 64> kFold = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",  // 192
    "D", "N", "O", "O", "O", "O", "O",  "x", "O", "U", "U", "U", "U", "Y", "P", "B",  // 208
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // 224
    "o", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "b", "y",  // 240
};
constexpr u8 kDivide = 247;

// Returns nullptr below 192, so Fold hands those bytes to the routine's own `other` rule.
const char* FoldOf(u8 c) { return c >= 192 ? kFold[c - 192] : nullptr; }

// Folds the accented letters; `other(out, c)` handles every other character,
// ÷ included.
template <typename Other>
std::string Fold(std::string_view text, Other other) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const u8 c = static_cast<u8>(ch);
    const char* f = FoldOf(c);
    // ÷ has an empty table entry and is sent to `other` instead, so each routine decides what
    // replaces it.
    if (f != nullptr && c != kDivide) out += f;
    else other(out, ch);
  }
  return out;
}

// Only ASCII letters, digits and '_' count. Accented letters have already been folded by the time
// the Fold callbacks test a byte.
bool IsAsciiAlnumOrUnderscore(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A function-local static, so its value lives for the whole program. Nothing here deletes the
// source it points to, and ReadMarkupElement reads an empty text while it is null.
TCurrentTopicTextSource*& CurrentTopicTextSource() {
  static TCurrentTopicTextSource* source = nullptr;
  return source;
}
}  // namespace

// ---------------------------------------------------------------- character entities
std::string ConvertEntityMarkup(std::string_view text) {
  // Text without a marker is copied without consulting the publication flags at all.
  if (text.find(kEntityOpen) == std::string_view::npos) return std::string(text);
  if (PublishState().OutputHtml) {
    // The guard replaces "&#" only while a publication runs with the Tidy check and the output is
    // not HTML Help. RestoreTidyEntityMarkers must then turn it back into "&#" once Tidy has
    // cleaned the page.
    const bool guard = PublicationRunning() && PublishState().TidyCheck && !PublishState().OutputHtmlHelp;
    return ReplaceEntityMarkers(text, [guard](std::string& out, std::string_view code) {
      out += guard ? kTidyEntityGuard : std::string_view("&#");
      // The code is written again from its StrToIntZero value rather than as it appears in the
      // text.
      out += std::to_string(StrToIntZero(code));
      out += ';';
    });
  }
  if (PublishState().OutputRtf) {
    return ReplaceEntityMarkers(text, [](std::string& out, std::string_view code) {
      out += "\\u";
      out += code;
      out += ' ';
      out += CodePageChar(code);
    });
  }
  // Any other output gets the code-page byte itself; CodePageChar returns a blank for codes the
  // page cannot show.
  return ReplaceEntityMarkers(text, [](std::string& out, std::string_view code) { out += CodePageChar(code); });
}

std::string EntityMarkupToEditorHtml(std::string_view text) {
  // Both the vr attribute and the visible character reference repeat the code as written:
  // "<<&233>>" becomes <SPAN id=vr-entity vr="233">&#233;</SPAN>.
  return ReplaceEntityMarkers(text, [](std::string& out, std::string_view code) {
    out += "<SPAN id=vr-entity vr=\"";
    out += code;
    out += "\">&#";
    out += code;
    out += ";</SPAN>";
  });
}

// The reader matches kEditorEntityMarker case-sensitively, with the quotes, so it recognises only
// the form the editor hands back. The uppercase, unquoted span written by EntityMarkupToEditorHtml
// is treated as an ordinary span and kept.
std::string EditorHtmlToEntityMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // One entry per open span: whether it is an entity span, whose closing tag
  // goes with it.
  std::string openSpans;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    if (text[i] != '<') {
      out += text[i++];
      continue;
    }
    if (StartsAt(text, i, kEditorEntityMarker)) {
      const std::size_t codeStart = i + kEditorEntityMarker.size();
      const std::size_t quote = text.find('"', codeStart);
      // Without the closing quote there is no '>' to look for either, so npos passes through and
      // ends the scan.
      const std::size_t gt = quote == std::string_view::npos ? quote : text.find('>', quote);
      if (gt == std::string_view::npos) break;  // a cut marker: copied as it is below
      out += kEntityOpen;
      // The code is everything from the marker up to the next quote, copied as written.
      out += text.substr(codeStart, quote - codeStart);
      out += kEntityClose;
      i = gt + 1;
      // Drop the character the span shows, also when it is written as a
      // reference ("&#9983;", "&hearts;").
      if (i < n && text[i] != '<') {
        std::size_t semi = text[i] == '&' ? text.find_first_of(";<", i) : std::string_view::npos;
        i = (semi != std::string_view::npos && text[semi] == ';' && semi - i <= 10) ? semi + 1 : i + 1;
      }
      openSpans += '1';
      continue;
    }
    if (StartsAtNoCase(text, i, "</span>")) {
      // A closing tag with no recorded open span counts as an ordinary one and is copied.
      const bool entity = !openSpans.empty() && openSpans.back() == '1';
      if (!openSpans.empty()) openSpans.pop_back();
      if (!entity) out.append(text.substr(i, 7));
      i += 7;
      continue;
    }
    // "<span" must be followed by a blank, '>' or the end of the text, so a tag such as "<spanx"
    // is not counted and cannot take another span's closing tag.
    if (StartsAtNoCase(text, i, "<span") && (i + 5 == n || IsBlankChar(text[i + 5]) || text[i + 5] == '>'))
      openSpans += '0';
    out += text[i++];
  }
  out.append(text.substr(i));
  return out;
}

// ---------------------------------------------------------------- brackets and markup elements
std::string GetParenContent(std::string_view text) {
  // Takes the first '(' and the last ')', so nested brackets stay inside: "f(a(b))" gives "a(b)".
  // When either bracket is missing, or they are in the wrong order, the whole text is returned.
  const std::size_t open = text.find('(');
  const std::size_t close = text.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::string(text);
  return std::string(text.substr(open + 1, close - open - 1));
}

std::string GetMarkupContent(std::string_view text) {
  const std::size_t open = text.find("<<");
  const std::size_t close = text.rfind(">>");
  // This test also rejects a ">>" that lies before or overlaps the "<<": "a>>b<<c" is returned
  // whole, while "<<>>" gives an empty text.
  if (open == std::string_view::npos || close == std::string_view::npos || close < open + 2)
    return std::string(text);
  return std::string(text.substr(open + 2, close - open - 2));
}

std::string StripMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Counts nested "<<" levels; text is kept only at depth 0. Example: "a<<b<<c>>d>>e" gives "ae".
  int depth = 0;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    const bool pairOpen = c == '<' && i + 1 < n && text[i + 1] == '<';
    if (depth == 0) {
      if (pairOpen) {
        depth = 1;
        i += 2;
      } else {
        // Outside markup a lone '<' is dropped, while a lone '>' is kept.
        if (c != '<') out += c;
        ++i;
      }
      continue;
    }
    if (pairOpen) {
      ++depth;
      i += 2;
    } else if (c == '>' && i + 1 < n && text[i + 1] == '>') {
      --depth;
      i += 2;
    } else {
      // A lone '<' inside markup resets the depth to 0 and is itself dropped, so the text after it
      // is kept again even if no ">>" follows.
      if (c == '<') depth = 0;
      ++i;
    }
  }
  return out;
}

std::string ReadMarkupElementOfText(std::string_view text, int& position) {
  const std::size_t n = text.size();
  // Position is 1-based. Outside 1..size the result is empty and position is left unchanged.
  if (position < 1 || static_cast<std::size_t>(position) > n) return {};
  const std::size_t start = static_cast<std::size_t>(position) - 1;
  int depth = 0;
  std::size_t i = start;
  while (i < n) {
    if (i + 1 < n && text[i] == '<' && text[i + 1] == '<') {
      ++depth;
      i += 2;
      continue;
    }
    if (i + 1 < n && text[i] == '>' && text[i + 1] == '>') {
      --depth;
      i += 2;
      if (depth <= 0) {
        // Example: for "a<<b>>c" with position 2 the result is "<<b>>" and position becomes 6. A
        // ">>" met before any "<<" takes the depth below zero and also ends the element.
        position = static_cast<int>(i);  // 1-based index of the closing '>'
        return std::string(text.substr(start, i - start));
      }
      continue;
    }
    ++i;
  }
  // Without a balancing ">>", the rest of the text is returned and position becomes the text's
  // length.
  position = static_cast<int>(n);
  return std::string(text.substr(start));
}

std::string ReadMarkupElement(int& position) {
  const TCurrentTopicTextSource* source = CurrentTopicTextSource();
  return ReadMarkupElementOfText(source != nullptr ? source->CurrentTopicText() : std::string_view(), position);
}

void SetCurrentTopicTextSource(TCurrentTopicTextSource* source) { CurrentTopicTextSource() = source; }

std::unique_ptr<TStringList> ParseTagAttributes(std::string_view tag) {
  // An empty tag gives nullptr rather than an empty list, so callers must test the result.
  if (tag.empty()) return nullptr;
  auto list = std::make_unique<TStringList>();
  const std::size_t n = tag.size();
  std::size_t i = 0;
  std::string name;
  while (i < n && !IsBlankChar(tag[i])) {
    if (tag[i] != '<' && tag[i] != '>') name += tag[i];
    ++i;
  }
  // The first entry is always "tag=" + the lowercased first word, with '<' and '>' removed. Only
  // the names that follow are lowercased; values keep their case.
  list->Add("tag=" + LowerCase(name));
  // Blanks separate attributes: what stands before the last blank in front of
  // "=" is another attribute (a boolean one, or one without quotes), not part
  // of this name.
  name.clear();
  while (i < n) {
    const char c = tag[i];
    // Only the quoted form `name="value"` is recorded. An unquoted '=' becomes part of the name,
    // which the next blank clears. Example: `<a href="x.htm" class=big title="T">` gives tag=a,
    // href=x.htm, title=T.
    if (c == '=' && i + 1 < n && tag[i + 1] == '"') {
      std::size_t close = tag.find('"', i + 2);
      // A value with no closing quote runs to the end of the tag.
      if (close == std::string_view::npos) close = n;
      const std::string attr = LowerCase(Trim(name));
      if (!attr.empty()) list->Add(attr + "=" + std::string(tag.substr(i + 2, close - i - 2)));
      name.clear();
      i = close;
      while (i < n && !IsBlankChar(tag[i])) ++i;
      continue;
    }
    if (IsBlankChar(c)) name.clear();
    else name += c;
    ++i;
  }
  return list;
}

bool IsHeadingTag(std::string_view tag) {
  std::string s;
  s.reserve(tag.size());
  for (char c : tag)
    if (c != '<' && c != '>') s += c;
  s = Trim(s);
  std::string_view v = s;
  if (!v.empty() && v.front() == '/') v.remove_prefix(1);
  // After the brackets and an optional '/' are removed, only the first two characters are tested:
  // "</H2>" and "<h3 class=x>" are headings, "<hr>" is not.
  return v.size() >= 2 && (v[0] == 'h' || v[0] == 'H') && v[1] >= '1' && v[1] <= '6';
}

// ---------------------------------------------------------------- character substitutions
int CountChar(std::string_view text, char c) {
  int n = 0;
  for (char ch : text)
    if (ch == c) ++n;
  return n;
}

// n tildes give n + 1 parts; an empty text gives 1.
int CountTildeParts(std::string_view text) { return CountChar(text, '~') + 1; }

std::string ReplaceChar(std::string_view text, char from, char to) {
  std::string out(text);
  for (char& c : out)
    if (c == from) c = to;
  return out;
}

std::string SpacesToAt(std::string_view text) { return ReplaceChar(text, ' ', '@'); }

std::string CommasToSpaces(std::string_view text) { return ReplaceChar(text, ',', ' '); }

std::string SubstituteCharWithText(std::string_view text, char c, std::string_view replacement) {
  return ReplaceCharByText(text, c, replacement);
}

std::string CollapseRepeatedChar(std::string_view text, char c) {
  std::string out;
  out.reserve(text.size());
  // Only runs of c shrink to one: "a,,,b" with ',' gives "a,b", and runs of other characters are
  // kept.
  for (char ch : text)
    if (ch != c || out.empty() || out.back() != c) out += ch;
  return out;
}

std::string RemoveFileNameChars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '/' && c != '\\' && c != '*' && c != '?' && c != ':') out += c;
  return out;
}

std::string MaskMarkupDelimiters(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '(' || c == ')' || c == ',' || c == ':' || c == '<' || c == '>') c = kNbsp;
  return out;
}

std::string BlankMarkupDelimiters(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '(' || c == ')' || c == ':' || c == '<' || c == '>') c = ' ';
  return out;
}

std::string JoinLines(std::string_view text, char c) {
  // Text with nothing but blanks gives an empty result instead of a row of separators.
  if (Trim(text).empty()) return {};
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Each CR becomes c and each LF is dropped, so CR LF yields one separator, while a lone LF
    // joins its lines with none: "a\r\nb\nc" with ';' gives "a;bc".
    if (ch == '\r') out += c;
    else if (ch != '\n') out += ch;
  }
  return out;
}

std::string TrimText(std::string_view text) { return Trim(text); }

// ---------------------------------------------------------------- accent folding
std::string FoldAccents(std::string_view text) {
  // Bytes 128..191 and ASCII pass through unchanged; only ÷ becomes a blank.
  return Fold(text, [](std::string& out, char c) { out += static_cast<u8>(c) == kDivide ? ' ' : c; });
}

std::string FoldAccentsSpacesToAt(std::string_view text) {
  return Fold(text, [](std::string& out, char c) {
    out += static_cast<u8>(c) == kDivide ? ' ' : (c == ' ' ? '@' : c);
  });
}

std::string FoldAccentsCommasToSpaces(std::string_view text) {
  return Fold(text, [](std::string& out, char c) {
    out += (static_cast<u8>(c) == kDivide || c == ',') ? ' ' : c;
  });
}

std::string MakeKeywordToken(std::string_view text) {
  return Fold(text, [](std::string& out, char c) {
    if (static_cast<u8>(c) == kDivide) out += ' ';
    else if (c == ' ') out += '@';
    else if (c == ',') out += '*';
    else out += c;
  });
}

std::string MakeFileNameFromTitle(std::string_view title, std::string_view separator) {
  // The text is lowercased before folding because the table keeps case (É gives "E"). Every byte
  // that is not an ASCII letter, digit or '_', ÷ included, becomes the whole separator, which may
  // be several bytes or empty. Example: "Ete 2" with "_" gives "ete_2".
  return Fold(AnsiLowerCase(title), [separator](std::string& out, char c) {
    if (IsAsciiAlnumOrUnderscore(c)) out += c;
    else out += separator;
  });
}

std::string MakeIdentifier(std::string_view text) {
  return Fold(text, [](std::string& out, char c) { out += IsAsciiAlnumOrUnderscore(c) ? c : '_'; });
}

std::string MakeAnchorName(std::string_view text) { return MakeIdentifier(AnsiLowerCase(text)); }

std::string MakeContextId(std::string_view text) {
  if (text.empty()) return {};
  std::string id = UpperCase(MakeAnchorName(text));
  // A leading digit gets '_' in front: "2 Intro" becomes "2_intro", then "2_INTRO", then
  // "_2_INTRO".
  if (!id.empty() && id[0] >= '0' && id[0] <= '9') id.insert(id.begin(), '_');
  return id;
}

// ---------------------------------------------------------------- HTML, RTF and WinHelp escapes
std::string CharToHtml(char c) {
  switch (static_cast<u8>(c)) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    // These three code-page bytes become plain ASCII instead of a reference; every other byte,
    // high ones included, is returned as it is.
    case 133: return "...";
    case 146:
    case 180: return "'";
    default: return std::string(1, c);
  }
}

namespace {
// The named entity of each letter 192..255, or nullptr for those written as a
// numeric reference.
constexpr std::array<const char*, 64> kNamedEntity = {
    "&Agrave;", "&Aacute;", "&Acirc;",  "&Atilde;", "&Auml;",   "&Aring;",  "&AElig;",  "&Ccedil;",  // 192
    "&Egrave;", "&Eacute;", "&Ecirc;",  "&Euml;",   "&Igrave;", "&Iacute;", "&Icirc;",  "&Iuml;",    // 200
    nullptr,    "&Ntilde;", "&Ograve;", "&Oacute;", "&Ocirc;",  "&Otilde;", "&Ouml;",   nullptr,     // 208
    "&Oslash;", "&Ugrave;", "&Uacute;", "&Ucirc;",  "&Uuml;",   "&Yacute;", nullptr,    nullptr,     // 216
    "&agrave;", "&aacute;", "&acirc;",  "&atilde;", "&auml;",   "&aring;",  "&aelig;",  "&ccedil;",  // 224
    "&egrave;", "&eacute;", "&ecirc;",  "&euml;",   "&igrave;", "&iacute;", "&icirc;",  "&iuml;",    // 232
    nullptr,    "&ntilde;", "&ograve;", "&oacute;", "&ocirc;",  "&otilde;", "&ouml;",   nullptr,     // 240
    "&oslash;", "&ugrave;", "&uacute;", "&ucirc;",  "&uuml;",   "&yacute;", nullptr,    "&yuml;",    // 248
};
}  // namespace

std::string TextToHtmlEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char ch : text) {
    const u8 c = static_cast<u8>(ch);
    switch (c) {
      case '&': out += "&amp;"; continue;
      case '\'': out += "&#039;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      default: break;
    }
    if (c < 128) {
      out += ch;
    } else if (c >= 192 && kNamedEntity[c - 192] != nullptr) {
      out += kNamedEntity[c - 192];
    } else {
      out += "&#";
      out += std::to_string(c);
      out += ';';
    }
  }
  return out;
}

std::string EscapeHtmlSpecials(std::string_view text) {
  // While InRawHtml is set, the text is returned unchanged.
  if (InRawHtml) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Only an '&' that already begins "&amp;" is kept; other references such as "&lt;" get their
    // '&' escaped.
    if (c == '&' && !StartsAt(text, i, "&amp;")) out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

namespace {
// The length of the character reference at `i` ("&name;", "&#123;",
// "&#x1F;"), 0 when none starts there.
std::size_t ReferenceLength(std::string_view text, std::size_t i) {
  std::size_t k = i + 1;
  // The whole reference, '&' and ';' included, must fit in 12 bytes. Example: "&#x1F;" gives 6,
  // while "&1a;" and "&;" give 0 because a named reference must start with a letter.
  const std::size_t limit = std::min(text.size(), i + 12);
  if (k < limit && text[k] == '#') {
    ++k;
    const bool hex = k < limit && (text[k] == 'x' || text[k] == 'X');
    if (hex) ++k;
    const std::size_t digits = k;
    while (k < limit && (hex ? std::isxdigit(static_cast<u8>(text[k])) : std::isdigit(static_cast<u8>(text[k])))) ++k;
    return k > digits && k < limit && text[k] == ';' ? k + 1 - i : 0;
  }
  const std::size_t letters = k;
  while (k < limit && std::isalnum(static_cast<u8>(text[k]))) ++k;
  return k > letters && k < limit && text[k] == ';' && std::isalpha(static_cast<u8>(text[letters])) ? k + 1 - i : 0;
}
}  // namespace

std::string EscapeHtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '&': {
        const std::size_t n = ReferenceLength(text, i);
        if (n == 0) {
          out += "&amp;";
        } else {
          out.append(text.substr(i, n));
          // The loop's ++i supplies the last step, so scanning resumes just after the ';'.
          i += n - 1;
        }
        break;
      }
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '[':
        // A guard already in the text is written with '[' as "&#91;", so RestoreTidyEntityMarkers
        // cannot later turn text the user wrote into "&#".
        out += StartsAt(text, i, kTidyEntityGuard) ? "&#91;" : "[";
        break;
      default: out += c;
    }
  }
  return out;
}

// Returns the same bytes as kTidyEntityGuard.
const char* TidyEntityMarker() { return "[\xB0\xB0]"; }

std::string RestoreTidyEntityMarkers(std::string_view page) {
  std::string out;
  out.reserve(page.size());
  std::size_t pos = 0;
  for (std::size_t at = page.find(kTidyEntityGuard); at != std::string_view::npos;
       at = page.find(kTidyEntityGuard, pos)) {
    // Each guard becomes "&#", so a guard followed by "233;" gives "&#233;" again.
    out.append(page.substr(pos, at - pos));
    out += "&#";
    pos = at + kTidyEntityGuard.size();
  }
  out.append(page.substr(pos));
  return out;
}

// Unlike EscapeHtmlText, every '&' is escaped, existing references included, and '[' is left
// alone.
std::string EscapeHtmlAttribute(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {
// The characters from 128 on, and those `also` says, as "\'" + two hexadecimal digits.
template <typename Also>
std::string EscapeRtf(std::string_view text, Also also) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char ch : text) {
    const u8 c = static_cast<u8>(ch);
    if (c >= 128 || also(c)) {
      // RTF hexadecimal escape: 0xE9 gives "\'E9".
      out += "\\'";
      AppendHex2(out, c);
    } else {
      out += ch;
    }
  }
  return out;
}
}  // namespace

std::string EscapeRtfText(std::string_view text) {
  // Backslash and braces are RTF control characters, so "{" is written "\'7B"; '%' is escaped as
  // well. EscapeRtfHighChars leaves all of these alone, for text that already holds RTF.
  return EscapeRtf(text, [](u8 c) { return c == '%' || c == '\\' || c == '{' || c == '}'; });
}

std::string EscapeRtfHighChars(std::string_view text) {
  return EscapeRtf(text, [](u8) { return false; });
}

namespace {
std::string EncodeWinHelp(std::string_view text, bool argument) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char ch : text) {
    const u8 c = static_cast<u8>(ch);
    // These two argument rules are tested before the general ones; otherwise '~' would be copied
    // as it is and byte 0xA7 would get the generic "%A7".
    if (argument && c == '~') {
      out += "%0D";
    } else if (argument && c == 0xA7) {  // "§"
      out += "%2C";
    } else if (c == ' ') {
      out += '@';
    } else if (c == '%') {
      // '%' is doubled rather than hex-escaped, while '\\' and high bytes use two hex digits: "a
      // b\\" gives "a@b%5C".
      out += "%%";
    } else if (c == '\\' || c >= 128) {
      out += '%';
      AppendHex2(out, c);
    } else {
      out += ch;
    }
  }
  return out;
}
}  // namespace

std::string EncodeWinHelpName(std::string_view text) { return EncodeWinHelp(text, false); }

std::string EncodeWinHelpArgument(std::string_view text) { return EncodeWinHelp(text, true); }

// ---------------------------------------------------------------- checksum
std::uint16_t TextCrc16(std::string_view text) {
  // The checksum starts from 0 and covers the whole text; the length is passed as an int.
  return Crc16Update(0, text.data(), static_cast<int>(text.size()));
}
