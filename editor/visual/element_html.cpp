/*
 * Builds the editor HTML of the objects the visual editor inserts. Each object carries a `vr`
 * marker attribute, usually passed through EncodeMarkupArgument. Typed text goes through
 * EscapeHtmlText or EscapeHtmlAttribute, depending on whether it lands in content or in a
 * double-quoted attribute; selection and caption HTML is inserted as given. TObjectArgument holds
 * a parsed "kind:parameters" argument as name=value lines: ParseObjectArgument fills it, Value and
 * Set read and change it, and Encoded rejoins the lines for the link builders. The quick-table
 * functions turn the dialog's answer into a size, check it against the limits, then build the
 * table.
 */
#include "editor/visual/element_html.h"

#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"

namespace {

// A single byte 0xA0, used wherever a cell, an else branch or a kept blank must not be written
// empty.
const std::string kNbsp = "\xA0";

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  // Lower-cases only the first prefix.size() characters of the text and compares them with the
  // lower-cased prefix. A text shorter than the prefix never matches, so an empty selection never
  // counts as starting with "<H".
  return text.size() >= prefix.size() && LowerCase(text.substr(0, prefix.size())) == LowerCase(prefix);
}

std::string StyledMarker(const std::string& kind, const std::string& style) {
  // Appends "class=" and the style only when a style is given: StyledMarker("div:", "note") gives
  // "div:class=note", and with no style just "div:".
  return kind + (style.empty() ? std::string() : "class=" + style);
}

// Splits on '\n' and drops one '\r' before each break. The loop runs to i == size, so the last
// line is always pushed even when empty: "a\r\nb\n" gives "a", "b" and "".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += text[i];
    }
  }
  return lines;
}

}  // namespace

std::string EscapeHtmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

std::string EscapeHtmlAttribute(const std::string& text) {
  std::string out;
  // Unlike EscapeHtmlText this also escapes double quotes, since the result sits inside a
  // double-quoted value.
  for (const char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

std::string EndMarkerHtml(const std::string& name) {
  return "<span CONTENTEDITABLE=\"false\"class=\"vr-end-" + name + "\" vr=\"" + name + "\"></span>";
}

std::string PdfBreakHtml(int command) {
  switch (command) {
    case 4: return "<div class=\"vr-pdf-no-break\" CONTENTEDITABLE=\"false\" vr=\"valide\">Break OFF</div>";
    case 5: return "<div class=\"vr-pdf-ok-break\" CONTENTEDITABLE=\"false\" vr=\"valide\">Break ON</div>";
    case 6: return "<div class=\"vr-pdf-page-break\" CONTENTEDITABLE=\"false\" vr=\"valide\">PAGE Break</div>";
    default: return std::string();
  }
}

std::string RawHtmlBlockHtml(const std::string& selectionHtml) {
  // An empty selection gets the placeholder "code", so the block is never written without content.
  const std::string content = selectionHtml.empty() ? std::string("code") : selectionHtml;
  return "<div class=\"vr-tag-html\" vr=\"html\">" + content + EndMarkerHtml("html") + "</div>";
}

std::string DivisionHtml(const std::string& selectionHtml, const std::string& style) {
  const std::string content = selectionHtml.empty() ? std::string(" ") : selectionHtml;
  return "<div class=\"vr-div\" vr=\"" + EncodeMarkupArgument(StyledMarker("div:", style)) + "\">" + content + "</div>";
}

std::string PreformattedHtml(const std::string& selectionHtml, const std::string& style) {
  const std::string content = selectionHtml.empty() ? std::string(" ") : selectionHtml;
  // The style is used twice: escaped as the class, and inside the marker as "pre:class=style"
  // encoded as a markup argument.
  return "<pre class=\"" + EscapeHtmlAttribute(style) + "\" vr=\"" + EncodeMarkupArgument(StyledMarker("pre:", style)) +
         "\">" + content + "</pre>";
}

std::string ConditionBlockHtml(int form, const std::string& condition, const std::string& selectionHtml) {
  // Returns empty so the caller inserts nothing; form 2 adds an else branch, and any other form
  // above 0 builds a block without one.
  if (form <= 0 || condition.empty()) return std::string();
  // The selection is trimmed before the test, so blanks before a heading tag still refuse the
  // block; case is ignored, so "<h2>" and "<H2>" both match.
  if (StartsWithNoCase(Trim(selectionHtml), "<H")) return std::string();
  const std::string content = selectionHtml.empty() ? std::string(" ") : selectionHtml;
  // The condition appears twice: raw inside the encoded marker "if:condi=...", and escaped as the
  // visible text of the condition div.
  std::string html = "<div class=\"vr-if\" vr=\"" + EncodeMarkupArgument("if:condi=" + condition) +
                     "\"><div vr=\"condi\" class=\"vr-if-condition\">" + EscapeHtmlText(condition) + "</div>" +
                     Trim(content);
  // The else branch holds a no-break space and its own end marker. The "if" end marker is added
  // after it, so that marker closes the whole block.
  if (form == 2) html += "<div class=\"vr-else\" vr=\"else\">" + kNbsp + EndMarkerHtml("else") + "</div>";
  return html + EndMarkerHtml("if") + "</div>";
}

std::string FieldHtml(const std::string& code, const std::string& value) {
  // The code is escaped once and serves as the marker of both nested spans; only the value is
  // shown as text.
  const std::string attribute = EscapeHtmlAttribute(code);
  return "<span class=vr-champ vr=\"" + attribute + "\"><SPAN vr=\"" + attribute + "\">" + EscapeHtmlText(value) +
         "</SPAN></span>";
}

std::string TObjectArgument::Value(const std::string& name) const {
  // Returns what follows the first '=' on the first line whose name matches exactly, case
  // included. For name "a", the line "a=b=c" gives "b=c". A missing name gives the same empty
  // string as an empty value.
  for (const std::string& line : Lines) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos && line.substr(0, eq) == name) return line.substr(eq + 1);
  }
  return std::string();
}

// Replaces the first matching line in place, so line order is kept; an absent name is appended at
// the end. An empty value still writes "name=".
void TObjectArgument::Set(const std::string& name, const std::string& value) {
  for (std::string& line : Lines) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos && line.substr(0, eq) == name) {
      line = name + "=" + value;
      return;
    }
  }
  Lines.push_back(name + "=" + value);
}

std::string TObjectArgument::Encoded() const {
  std::string joined;
  // Byte 5 goes between lines, never before the first: "w0=50" and "w1=60" join to
  // "w0=50\x05w1=60" before encoding.
  for (std::size_t i = 0; i < Lines.size(); ++i) joined += (i ? "\x05" : "") + Lines[i];
  return EncodeMarkupArgument(joined);
}

TObjectArgument ParseObjectArgument(const std::string& argument, const std::string& defaultKind) {
  TObjectArgument result;
  if (argument.empty()) {
    result.Kind = defaultKind;
    return result;
  }
  const std::size_t colon = argument.find(':');
  // Without a colon, substr takes the whole argument as the kind and no parameters follow.
  result.Kind = argument.substr(0, colon);
  if (colon == std::string::npos) return result;
  std::string parameters;
  // CR and LF bytes are dropped first, so only byte 5 separates lines. Empty pieces are then
  // skipped: "a=1\x05\x05b=2" gives two lines.
  for (const char c : argument.substr(colon + 1))
    if (c != '\r' && c != '\n') parameters += c == '\x05' ? '\n' : c;
  for (const std::string& line : ::Lines(parameters))
    if (!line.empty()) result.Lines.push_back(line);
  return result;
}

std::string BookmarkHtml(const std::string& name, const TObjectArgument& argument, const std::string& selectionHtml) {
  std::string anchor = name;
  for (char& c : anchor)
    if (c == ' ') c = '_';
  return "<a name=\"" + EscapeHtmlAttribute(anchor) + "\" class=\"vr-signet-link\" vr=\"" + argument.Kind + ":" +
         argument.Encoded() + "\"></a>" + selectionHtml;
}

std::string WebLinkHtml(const TObjectArgument& argument, const std::string& captionHtml) {
  return "<a class=\"vr-www-link\" vr=\"" + argument.Kind + ":" + argument.Encoded() + "\">" + captionHtml + "</a>";
}

TLinkCaption SplitLinkCaption(const std::string& captionHtml) {
  TLinkCaption parts;
  std::string caption = ReplaceAllNoCase(captionHtml, ":", "#58#");
  // Edge blanks are checked before trimming. " Go " gives the kept-blank span as Before, " " as
  // After and "Go" as the caption.
  if (!caption.empty() && caption.back() == ' ') parts.After = " ";
  if (!caption.empty() && caption.front() == ' ')
    parts.Before = "<span class=\"vr-true-space\" CONTENTEDITABLE=\"false\">" + kNbsp + "</SPAN>";
  caption = Trim(caption);
  // A caption that starts with a list item loses every <LI> and </LI>, case ignored, and the link
  // is wrapped in a new item. This replaces any Before or After set from the blanks.
  if (StartsWithNoCase(caption, "<LI>")) {
    caption = ReplaceAllNoCase(ReplaceAllNoCase(caption, "<LI>", ""), "</LI>", "");
    parts.Before = "<LI>";
    parts.After = "</LI>";
  }
  parts.Caption = caption;
  return parts;
}

std::string TopicLinkHtml(const TObjectArgument& argument, const TLinkCaption& caption) {
  return caption.Before + "<a class=\"vr-link\" vr=\"" + argument.Kind + ":" + argument.Encoded() + "\">" +
         caption.Caption + "</a>" + caption.After;
}

bool QuickTableFits(int lastColumn, int lastRow) {
  if (lastColumn < 0 || lastRow < 0) return false;
  // The counts are computed in long long so that columns * rows cannot overflow int. 64 columns by
  // 64 rows is 4096 cells and fits; 64 by 65 does not.
  const long long columns = lastColumn + 1LL, rows = lastRow + 1LL;
  return columns <= kQuickTableMaxColumns && columns * rows <= kQuickTableMaxCells;
}

std::string QuickTableHtml(int lastColumn, int lastRow) {
  if (!QuickTableFits(lastColumn, lastRow)) return std::string();
  std::string widths;
  // Every column starts 50 wide, and each width is followed by the entity "&#5;", the last
  // included: two columns give "w0=50&#5;w1=50&#5;".
  for (int n = 0; n <= lastColumn; ++n) widths += "w" + std::to_string(n) + "=50&#5;";
  std::string row = "<TR>";
  // One row is built once and then repeated, with a no-break space in every cell so that no cell
  // is empty.
  for (int n = 0; n <= lastColumn; ++n) row += "<TD width=\"50\">" + kNbsp + "</TD>";
  row += "</TR>\r\n";
  std::string html = "<TABLE vr=\"table:" + EncodeMarkupArgument(widths) + "\">";
  html.reserve(html.size() + row.size() * (lastRow + 1) + 8);
  for (int r = 0; r <= lastRow; ++r) html += row;
  return html + "</TABLE>";
}

bool QuickTableSize(int modalResult, int gridColumn, int gridRow, const std::string& typedColumns,
                    const std::string& typedRows, int& lastColumn, int& lastRow) {
  switch (modalResult) {
    // Result 1 takes the grid's highlighted cell as given, counted from 0.
    case 1: lastColumn = gridColumn; lastRow = gridRow; break;
    // Result 2 returns at once and leaves both outputs unchanged.
    case 2: return false;
    case 4:
      // Letters count as 0, so the size is then -1 and nothing is inserted.
      lastColumn = StrToIntDef(Trim(typedColumns), 0) - 1;
      lastRow = StrToIntDef(Trim(typedRows), 0) - 1;
      break;
    // Any other result gives a one-cell table, since (0, 0) passes the final check.
    default: lastColumn = lastRow = 0; break;
  }
  // Typed "3" and "2" give lastColumn 2, lastRow 1 and true; a blank field gives -1 and false.
  return lastColumn >= 0 && lastRow >= 0;
}

std::string ListHtml(const std::string& tag, const std::vector<std::string>& items, const std::string& style,
                     bool inList) {
  if (items.empty()) return std::string();
  std::string html = "<" + tag;
  // A style starting with '#' becomes an id without the '#', any other style a class: "#menu"
  // gives id="menu", "note" gives class="note".
  if (!style.empty())
    html += style[0] == '#' ? " id=\"" + EscapeHtmlAttribute(style.substr(1)) + "\""
                            : " class=\"" + EscapeHtmlAttribute(style) + "\"";
  html += ">";
  for (const std::string& item : items) html += "<li>" + item + "</li>";
  html += "</" + tag + ">";
  // Inside a list item, the new list starts on a new line and the enclosing item's closing tag
  // follows it.
  if (inList) html = "\r\n" + html + "</li>";
  return html;
}

std::string FileReferenceHtml(const std::string& file, const std::string& previewHtml, const std::string& designFolder) {
  // The background path is the design folder followed directly by "file.png", so the folder must
  // end with its separator. The shown name drops the folder and extension; only the marker keeps
  // the full path.
  return "<span class=\"vr-composant\" CONTENTEDITABLE=\"false\" style=\"background-image:url(" +
         EscapeHtmlAttribute(designFolder) + "file.png)\" vr=\"" + EncodeMarkupArgument(file) + "\">" + previewHtml +
         "<span vr=\"spr\" class=\"vr-composant-name\">" + EscapeHtmlText(ChangeFileExt(ExtractFileName(file), "")) +
         "</span><span class=\"vr-composant-edit\">" + MsgModify() + "</span></span>";
}

std::string FileListHtml(const std::string& name, const std::string& previewHtml) {
  // The marker appends ".lst" to the name, so callers pass the name without it.
  return "<div class=\"vr-liste\" CONTENTEDITABLE=\"false\" vr=\"" + EncodeMarkupArgument(name + ".lst") + "\">" +
         previewHtml + "<span vr=\"liste\" class=\"vr-composant-edit\">" + MsgModify() + "</span></div>";
}
