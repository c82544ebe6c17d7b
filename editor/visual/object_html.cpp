/*
 * Builds the editor HTML of parsed components and reworks their markers and selections. TMarker is
 * the shared parser: it decodes the part after the colon, splits it on byte 5 into name=value
 * lines, and rewrites it through Text. GetMarkerParam, SetMarkerParam, the width functions and the
 * component builders therefore all read parameters the same way, with names compared without case.
 * Component HTML puts the whole marker back into the `vr` attribute, encoded and then
 * attribute-escaped. The case, accent and first-letter helpers work on the raw bytes of a
 * selection and step over tags.
 */
#include "editor/visual/object_html.h"

#include <exception>

#include "editor/visual/element_html.h"
#include "platform/vcl/sysutils.h"
#include "script/engine/text_to_color.h"
#include "services/messages/message_table.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/colour_routines.h"

namespace {

// Byte 5, the separator between a marker's name=value lines.
const std::string kSep(1, '\x05');

struct TMarker {
  std::string Name;
  std::vector<std::string> Lines;

  explicit TMarker(const std::string& marker) {
    const std::size_t colon = marker.find(':');
    Name = marker.substr(0, colon);
    if (colon == std::string::npos) return;
    std::string line;
    // The parameters are decoded before splitting. CR and LF are dropped, and each byte 5 ends a
    // line; empty lines between separators are kept, but an empty last piece is not.
    for (const char c : DecodeMarkupArgument(marker.substr(colon + 1))) {
      if (c == '\r' || c == '\n') continue;
      if (c == '\x05') {
        Lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) Lines.push_back(line);
  }
  static bool SameName(const std::string& line, const std::string& name) {
    // A line matches only when it is longer than the name and '=' follows the name directly, case
    // ignored. "Width=70" matches "width", but "widths=1" and a bare "width" do not.
    return line.size() > name.size() && line[name.size()] == '=' &&
           SameText(line.substr(0, name.size()), name);
  }
  std::string Value(const std::string& name) const {
    for (const std::string& line : Lines)
      if (SameName(line, name)) return line.substr(name.size() + 1);
    return {};
  }
  void Set(const std::string& name, const std::string& value) {
    for (auto it = Lines.begin(); it != Lines.end(); ++it) {
      if (!SameName(*it, name)) continue;
      // An empty value removes the first matching line. Returning right after erase means the
      // invalidated iterator is never advanced.
      if (value.empty()) Lines.erase(it);
      else *it = name + "=" + value;
      return;
    }
    // An absent name is appended only for a non-empty value, so removing a missing parameter
    // changes nothing.
    if (!value.empty()) Lines.push_back(name + "=" + value);
  }
  std::string Joined() const {
    std::string joined;
    for (std::size_t i = 0; i < Lines.size(); ++i) joined += (i ? kSep : "") + Lines[i];
    return joined;
  }
  // The kind name is written back as it was parsed, so SetMarkerParam never changes it.
  std::string Text() const { return Name + ":" + EncodeMarkupArgument(Joined()); }
};

TColor ColourOr(const std::string& text, const std::string& fallback) {
  // A parameter that is no colour shows as the default does.
  try {
    // An empty text uses the fallback, and so does text that makes TextToColor throw.
    return TextToColor(text.empty() ? fallback : text);
  } catch (const std::exception&) {
    return TextToColor(fallback);
  }
}

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsEntityAt(const std::string& html, std::size_t at, std::size_t& end) {
  // After '&' come an optional '#', then 1 to 32 ASCII letters or digits, then ';'. "&nbsp;" and
  // "&#233;" qualify, "& b" and "&;" do not. On true, `end` is the index of the ';'.
  std::size_t k = at + 1;
  if (k < html.size() && html[k] == '#') ++k;
  const std::size_t first = k;
  while (k < html.size() && k - first < 32 && IsAsciiAlnum(html[k])) ++k;
  if (k == first || k >= html.size() || html[k] != ';') return false;
  end = k;
  return true;
}

// A marker as the `vr` attribute holds it: escaped as a markup argument,
// then for the attribute.
std::string MarkerAttribute(const std::string& marker) { return EscapeHtmlAttribute(EncodeMarkupArgument(marker)); }

}  // namespace

int ComponentKind(const std::string& marker) {
  static const char* const kinds[] = {"title.spr",          "fig.spr",   "thumbnailimage.spr", "rollover.spr",
                                      "xpbutton.spr",       "highlight-info.spr", "expand.spr"};
  // Only the name before the first colon is compared; a marker without a colon is compared whole.
  // The result is the table position plus 1.
  const std::string name = marker.substr(0, marker.find(':'));
  for (int k = 0; k < 7; ++k)
    if (SameText(name, kinds[k])) return k + 1;
  return 0;
}

std::string GetMarkerParam(const std::string& marker, const std::string& name) {
  return TMarker(marker).Value(name);
}

std::string SetMarkerParam(const std::string& marker, const std::string& name, const std::string& value) {
  // Setting a parameter parses the marker, changes one line and re-encodes all the parameters
  // together.
  TMarker parsed(marker);
  parsed.Set(name, value);
  return parsed.Text();
}

std::string ChangeCaseHtml(const std::string& html, bool upper) {
  std::string result;
  result.reserve(html.size());
  for (std::size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    std::size_t end = 0;
    if (c == '<') {
      // A tag is copied unchanged up to its '>'; an unclosed tag copies the rest of the text.
      end = html.find('>', i);
      if (end == std::string::npos) end = html.size() - 1;
      result.append(html, i, end - i + 1);
      i = end;
    } else if (c == '&' && IsEntityAt(html, i, end)) {
      result.append(html, i, end - i + 1);
      i = end;
    } else {
      const auto u = static_cast<unsigned char>(c);
      result += static_cast<char>(upper ? AnsiUpperChar(u) : AnsiLowerChar(u));
    }
  }
  return result;
}

char AccentMenuFor(const std::string& selectedText) {
  if (selectedText.empty()) return 0;
  // Only the first byte decides. A plain letter of either case, or a byte in the ranges listed
  // after it, gives that letter's menu.
  const auto c = static_cast<unsigned char>(selectedText[0]);
  const auto in = [c](int from, int to) { return c >= from && c <= to; };
  if (c == 'a' || c == 'A' || in(0xC0, 0xC6) || in(0xE0, 0xE6)) return 'a';
  if (c == 'e' || c == 'E' || in(0xC8, 0xCA) || in(0xE8, 0xEA)) return 'e';
  if (c == 'i' || c == 'I' || in(0xCC, 0xCF) || in(0xEC, 0xEF)) return 'i';
  if (c == 'n' || c == 'N' || c == 0xD1 || c == 0xF1) return 'n';
  if (c == 'o' || c == 'O' || in(0xD2, 0xD6) || in(0xF2, 0xF6)) return 'o';
  if (c == 'u' || c == 'U' || in(0xD9, 0xDC) || in(0xF9, 0xFC)) return 'u';
  if (c == 'y' || c == 'Y' || c == 0xDD || c == 0xFD || c == 0xFF) return 'y';
  return 0;
}

std::string ReplaceFirstLetterHtml(const std::string& html, char letter) {
  std::size_t at = 0;
  // Only one leading tag is skipped: "<b>x" gets the letter at index 3. HTML that is only a tag,
  // or that opens a tag without closing it, comes back unchanged.
  if (!html.empty() && html[0] == '<') {
    const std::size_t close = html.find('>');
    if (close == std::string::npos) return html;
    at = close + 1;
  }
  if (at >= html.size()) return html;
  std::string result = html;
  result[at] = letter;
  return result;
}

std::string AlignedParagraphClass(int n, const std::string& style) {
  // The trailing blank separates the style, and Trim removes it when no style follows: (4, "")
  // gives "p-center", (4, "big") gives "p-center big".
  const char* base = n == 3 ? "p-left " : n == 4 ? "p-center " : n == 5 ? "p-right " : nullptr;
  if (base == nullptr) return {};
  return Trim(std::string(base) + style);
}

std::string AlignedParagraphMarker(const std::string& style) { return "p:" + EncodeMarkupArgument("class=" + style); }

std::string HeadingMarker(const std::string& level, const std::string& titleHtml, const std::string& style) {
  // Signet=true is always written, the title HTML goes in unescaped, and css is added only with a
  // style.
  std::string parameters = "Niveau=" + level + kSep + "Signet=true" + kSep + "Titre=" + titleHtml;
  if (!style.empty()) parameters += kSep + "css=" + style;
  return "title.spr:" + EncodeMarkupArgument(parameters);
}

std::string HeadingHtml(const std::string& level, const std::string& titleHtml, const std::string& style) {
  std::string html = "<h" + level + " vr=\"" + EscapeHtmlAttribute(HeadingMarker(level, titleHtml, style)) + "\"";
  if (!style.empty()) html += " class=\"" + EscapeHtmlAttribute(style) + "\"";
  return html + ">" + titleHtml + "</h" + level + ">";
}

std::string ButtonHtml(const std::string& marker) {
  const TMarker parsed(marker);
  int width = StrToIntDef(parsed.Value("width"), 0);
  int height = StrToIntDef(parsed.Value("height"), 0);
  // A missing or unreadable size, or one up to 23, becomes 32. "Height=24", as NewButtonMarker
  // writes it, is kept.
  if (width <= 23) width = 32;
  if (height <= 23) height = 32;
  // A missing or unreadable colour falls back to the given default, and the border is drawn darker
  // than the background.
  const TColor colour = ColourOr(parsed.Value("color"), "$DECEB5");
  const TColor text = ColourOr(parsed.Value("fontcolor"), "$0");
  return "<span width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" class=\"vr-button\" style=\"padding:2px;background-color:#" + ColorToHtmlHex(colour) + ";color:#" +
         ColorToHtmlHex(text) + ";border:1px solid #" + ColorToHtmlHex(DarkenColor(colour)) + "\" vr=\"" +
         MarkerAttribute(marker) + "\">" + EscapeHtmlText(parsed.Value("caption")) + "</span>";
}

std::string NewButtonMarker(const std::string& caption) {
  return "xpbutton.spr:Caption=" + (caption.empty() ? std::string("Texte") : caption) + kSep + "Height=24" + kSep +
         "Width=70";
}

std::string ExpandHtml(const std::string& marker) {
  const TMarker parsed(marker);
  // The title and content parameters are inserted as HTML without escaping, each followed by its
  // own end marker. Both editable divs carry the bare marker "expand.spr:".
  return "<div CONTENTEDITABLE=\"false\" class=\"vr-bloc-expand\" vr=\"" + MarkerAttribute(marker) +
         "\"><div CONTENTEDITABLE=\"true\" class=\"vr-titre-expand\" vr=\"expand.spr:\">" + parsed.Value("titre") +
         EndMarkerHtml("expand-titre") +
         "</div><div CONTENTEDITABLE=\"true\" class=\"vr-contenu-expand\" vr=\"expand.spr:\">" +
         parsed.Value("contenu") + EndMarkerHtml("expand-contenu") +
         "</div><span CONTENTEDITABLE=\"false\" class=\"vr-composant-edit\">" + MsgModify() + "</span></div>";
}

std::string CaptionedPictureHtml(const std::string& marker, const TWebPicture& webPicture) {
  const TMarker parsed(marker);
  // fig.spr keeps its caption under "titre", any other kind under "legende".
  const std::string captionKey = SameText(parsed.Name, "fig.spr") ? "titre" : "legende";
  const int zoom = StrToIntDef(parsed.Value("zoom"), 0);
  std::string pictures;
  const auto add = [&](const std::string& name) {
    int width = 0, height = 0;
    const std::string web = webPicture ? webPicture(name, width, height) : std::string();
    if (web.empty()) return;
    // A zoom from 1 to 100 scales the web copy's size with integer division: 200 by 150 at zoom 50
    // gives 100 by 75. Any other zoom keeps the size as returned.
    if (zoom >= 1 && zoom <= 100) {
      width = width * zoom / 100;
      height = height * zoom / 100;
    }
    pictures += "<img width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                "\" class=\"vr-img-legende\" src=\"" + EscapeHtmlAttribute(web) + "\" vr=\"ignore\"/>";
  };
  std::string name = parsed.Value("img");
  // Pictures are read from "img", then "img1", "img2" and so on, until the first empty name. A
  // picture without a web copy, or with no callback given, is skipped without ending the loop.
  for (int n = 1; !name.empty(); ++n) {
    add(name);
    name = parsed.Value("img" + std::to_string(n));
  }
  return "<div class=\"vr-bloc-legende\" CONTENTEDITABLE=\"false\" vr=\"ignore\">" + pictures +
         "<div CONTENTEDITABLE=\"true\" class=\"vr-legende\" vr=\"" + MarkerAttribute(marker) + "\">" +
         parsed.Value(captionKey) + "</div><span CONTENTEDITABLE=\"false\" class=\"vr-composant-edit\" vr=\"legende\">" +
         MsgModify() + "</span></div>";
}

std::string RolloverHtml(const std::string& picturePath, const std::string& marker) {
  return "<img class=\"vr-rollover\" src=\"file:///" + EscapeHtmlAttribute(picturePath) + "\" vr=\"" +
         MarkerAttribute(marker) + "\"/>";
}

std::string NewNoteIdentifier(std::vector<std::string>& column0) {
  // Row 0 is the header, so an empty column first gets one.
  if (column0.empty()) column0.emplace_back();  // the header row
  // A new row is added unless the last data row is already empty; the header alone never counts as
  // that row.
  if (column0.size() < 2 || !column0.back().empty()) column0.emplace_back();
  // The number is the count of data rows. An empty column gives " N1", and a header plus " N1"
  // gives " N2". If " N2" is already held, the number is appended again, giving " N22".
  const std::string number = std::to_string(column0.size() - 1);
  std::string id = " N" + number;
  const auto held = [&column0](const std::string& text) {
    for (const std::string& cell : column0)
      if (cell == text) return true;
    return false;
  };
  while (held(id)) id += number;
  column0.back() = id;
  return id;
}

std::string NoteCallHtml(const std::string& identifier) {
  // Blanks around the identifier are trimmed before escaping, so " N2" from NewNoteIdentifier
  // becomes "N2".
  const std::string id = EscapeHtmlAttribute(Trim(identifier));
  return "<span class=\"vr-note\" vr=\"" + id + "\"><span vr=\"" + id + "\">" + id + "</span></span>\xA0";
}

std::string WidthsAfterAddedColumn(const std::string& marker, int n, int c) {
  TMarker parsed(marker);
  // Walking down from the end moves each width before it can be overwritten: n 3, c 0 sets w3 from
  // w2 and w2 from w1, then w1 to 10. A missing source width removes the target, since Set drops
  // empty values.
  for (int k = n; k >= c + 2; --k) parsed.Set("w" + std::to_string(k), parsed.Value("w" + std::to_string(k - 1)));
  parsed.Set("w" + std::to_string(c + 1), "10");
  return parsed.Text();
}

std::string WidthsAfterDeletedColumn(const std::string& marker, int n, int c) {
  TMarker parsed(marker);
  // Walking forward: n 3, c 1 sets w1 from w2, then removes w2.
  for (int k = c; k <= n - 2; ++k) parsed.Set("w" + std::to_string(k), parsed.Value("w" + std::to_string(k + 1)));
  parsed.Set("w" + std::to_string(n - 1), "");
  return parsed.Text();
}

int StepColumnWidth(int width, bool up) {
  if (up) return width + 10;
  // Down stops at widths of 10 or less: 15 gives 5, 11 gives 1, and 10 stays 10.
  return width >= 11 ? width - 10 : width;
}
