/*
 * Builds the opening of web and HTML Help pages, finishes a whole page by replacing its
 * placeholders, applies page headers and footers, and chooses page file names. FinishPageText runs
 * its steps in a fixed order, because later steps look for text that earlier ones leave behind.
 * For example, the rollover step may insert the preload marker that a later step then replaces.
 * Page names are cached by path in PageNames for the run and dropped by ClearTopicPageFileNames.
 */
#include "publish/pages/page_frame.h"

#include <map>

#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"

namespace {

const char* const kCrLf = "\r\n";

// Every occurrence replaced in place (the shared routines, without a copy
// when there is nothing to replace).
void ReplaceIn(std::string& text, const std::string& from, const std::string& to) {
  // An empty `from` is ignored, and when `from` is absent the text is left untouched instead of
  // rebuilt.
  if (!from.empty() && text.find(from) != std::string::npos) text = ::ReplaceAll(text, from, to);
}

// Every occurrence, without regard to ASCII case.
void ReplaceInNoCase(std::string& text, const std::string& from, const std::string& to) {
  if (!from.empty()) text = ::ReplaceAllNoCase(text, from, to);
}

std::map<std::string, std::string>& PageNames() {
  static std::map<std::string, std::string> names;
  return names;
}

}  // namespace

std::string DocTypeLine(int docType) {
  switch (docType) {
    case 1:
      return "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
             "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">";
    case 2:
      return "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\" "
             "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd\">";
    case 3: return "<!DOCTYPE html>";
    default:
      return "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
             "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";
  }
}

std::string PageOpeningText(const TPageOpening& o) {
  std::string t;
  if (o.HtmlHelp && o.HtmlHelpFixedZone) {
    t = std::string("<html>") + kCrLf;
  } else {
    // Web pages are UTF-8 and their prolog says so.
    if (o.XmlProlog && !o.HtmlHelp) t += std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") + kCrLf;
    t += DocTypeLine(o.HtmlHelp ? 1 : o.DocType) + kCrLf;
    // A page without a language is marked "fr"; the value is escaped because it fills two
    // attributes.
    const std::string lang = EscapeHtmlAttribute(o.Language.empty() ? std::string("fr") : o.Language);
    t += "<html lang=\"" + lang + "\" xml:lang=\"" + lang + "\" xmlns=\"http://www.w3.org/1999/xhtml\">" + kCrLf;
  }
  // "--" cannot stand inside a comment.
  auto comment = [](std::string value) {
    // Doubled hyphens are split and a final hyphen is padded: "A--B-" becomes "A- -B- " before
    // being wrapped in the comment.
    ReplaceIn(value, "--", "- -");
    if (!value.empty() && value.back() == '-') value += ' ';
    return "<!--" + value + "-->" + kCrLf;
  };
  if (!o.Title.empty()) t += comment(o.Title);
  if (!o.Copyright.empty()) t += comment(o.Copyright);
  return t;
}

void AddProjectScriptTag(std::string& tags, const std::string& projectName) {
  const std::string file = EscapeHtmlAttribute(projectName + ".js");
  // The test makes the call repeatable: a second call for the same project adds no second element.
  if (tags.find("src=\"" + file + "\"") != std::string::npos) return;
  tags += "<script type=\"text/javascript\" src=\"" + file + "\"></script>" + kCrLf;
}

std::string FinishPageText(std::string text, const TPageFinish& f) {
  // 2. HTML Help pages lie in the folder of their pictures and scripts.
  if (f.HtmlHelp) {
    // Both separators and any case of "html" are removed from the start of href and src values.
    ReplaceInNoCase(text, "href=\"html\\", "href=\"");
    ReplaceInNoCase(text, "src=\"html\\", "src=\"");
    ReplaceInNoCase(text, "href=\"html/", "href=\"");
    ReplaceInNoCase(text, "src=\"html/", "src=\"");
  }
  // 3.
  if (!f.Rollovers || text.find("_PRE_LOAD_IMAGES_KASKSOFT_") != std::string::npos) {
    ReplaceIn(text, "$OKDBT$", "");
  } else {
    ReplaceIn(text, "$OKDBT$", f.RolloverScriptTag + "_PRE_LOAD_IMAGES_KASKSOFT_");
  }
  // 4, 5, 6.
  ReplaceIn(text, "$TOPCSS$", f.StyleLinks);
  ReplaceIn(text, "_USE_MAIN_BODY_", f.MainBody ? f.ZoneStyle : std::string());
  if (!f.TopicStyleBlock.empty()) ReplaceIn(text, "</head>", f.TopicStyleBlock + "</head>");
  // 7, 8. The main body zone.
  ReplaceIn(text, "_PRE_LOAD_IMAGES_KASKSOFT_", f.PreloadScriptTag);
  // The main body div is closed at _END_MAINBODY_ only when it was opened.
  std::string closing = f.MainBody ? "</div>" : "";
  // With the HTML Help fixed zone, the div closing right after the marker is dropped and an nsr3
  // div is opened instead; it is closed just before "</body>".
  if (f.HtmlHelp && f.HtmlHelpFixedZone) {
    ReplaceIn(text, "_END_MAINBODY_</div>", "_END_MAINBODY_");
    closing += "<div id=\"nsr3\">";
  }
  ReplaceIn(text, "_END_MAINBODY_", closing);
  if (f.HtmlHelp && f.HtmlHelpFixedZone) ReplaceIn(text, "</body>", "</div></body>");
  // An nsr3 div holding one space is removed, line breaks right before a closing div are dropped,
  // and an empty nsr3 pair becomes a single "</div>".
  ReplaceIn(text, "<div id=\"nsr3\"> </div>", "");
  ReplaceIn(text, "</div><br />", "</div>");
  ReplaceIn(text, std::string("<br />") + kCrLf + "</div>", "</div>");
  ReplaceIn(text, "<div id=\"nsr3\"></div>", "</div>");
  // 9.
  ReplaceIn(text, "_PRE_ONLOAD_KASKSOFT_", f.OnLoadScriptTag);
  ReplaceIn(text, "<body >", "<body>");
  // 10.
  ReplaceIn(text, "$FIRSTHEAD$", Trim(f.FirstHead));
  ReplaceIn(text, "$TOPFIRSTHEAD$", Trim(f.TopFirstHead));
  // 12. The last include listed ends first in the page.
  for (const std::string& include : f.PhpIncludes)
    text = "<?php include(\"" + EscapeHtmlAttribute(include) + "\"); ?>" + text;
  // 13.
  if (!f.DocTypeOverride.empty() && !f.RunDocType.empty()) ReplaceIn(text, f.RunDocType, f.DocTypeOverride);
  if (f.NoXmlProlog) {
    // Only the first XML prolog is removed, together with a CR LF right after it; a prolog without
    // "?>" stays.
    const std::size_t at = text.find("<?xml version=");
    if (at != std::string::npos) {
      const std::size_t end = text.find("?>", at);
      if (end != std::string::npos) {
        std::size_t stop = end + 2;
        if (text.compare(stop, 2, kCrLf) == 0) stop += 2;
        text.erase(at, stop - at);
      }
    }
  }
  // The UTF-8 and windows-1252 declarations, in any case, and the prolog's UTF-8 encoding all take
  // the override.
  if (!f.CharSetOverride.empty()) {
    ReplaceInNoCase(text, "charset=UTF-8", "charset=" + f.CharSetOverride);
    ReplaceInNoCase(text, "charset=windows-1252", "charset=" + f.CharSetOverride);
    ReplaceInNoCase(text, "encoding=\"UTF-8\"", "encoding=\"" + f.CharSetOverride + "\"");
  }
  // 14.
  ReplaceIn(text, "_PRE_LOAD_IMAGES_KASKSOFT_", "");
  ReplaceIn(text, std::string("<br />") + kCrLf + " </body>", "</body>");
  ReplaceIn(text, " </body>", "</body>");
  ReplaceIn(text, std::string("<div id=\"toc-index\">") + kCrLf + "</div>", "");
  ReplaceIn(text, std::string(kCrLf) + kCrLf + kCrLf + "</head>", "</head>");
  ReplaceIn(text, std::string("</head>") + kCrLf + kCrLf + "<body>", std::string("</head>") + kCrLf + "<body>");
  ReplaceIn(text, "<span class=\"left\"></span>", "");
  ReplaceIn(text, "<span class=\"right\"></span>", "");
  // The end-of-body text is inserted after those clean-ups, so its own trailing spaces and line
  // breaks are kept.
  if (!f.EndOfBody.empty()) ReplaceIn(text, "</body>", f.EndOfBody + "</body>");
  // 15. The interpreter's own numeric references come back; the author's
  // "&#169;" was escaped as text and stays literal.
  return RestoreTidyEntityMarkers(text);
}

std::string DecodePageProperty(std::string value) {
  // For example, "a%$%b%13%10" decodes to "a=b" followed by CR LF.
  ReplaceIn(value, "%$%", "=");
  ReplaceIn(value, "%13", "\r");
  ReplaceIn(value, "%10", "\n");
  return value;
}

std::string ApplyPageHeaderFooter(std::string text, const std::string& header, const std::string& footer) {
  if (!header.empty()) {
    // The body tag is found without regard to case, and everything up to its ">" is replaced; a
    // page without a body tag keeps its start.
    const std::size_t body = LowerCase(text).find("<body");
    const std::size_t end = body == std::string::npos ? body : text.find('>', body);
    if (end != std::string::npos) text.replace(0, end + 1, DecodePageProperty(header));
  }
  if (!footer.empty()) {
    const std::size_t close = LowerCase(text).find("</body>");
    // The footer replaces everything from "</body>" to the end, the closing body and html tags
    // included.
    if (close != std::string::npos) text.replace(close, std::string::npos, DecodePageProperty(footer));
  }
  return text;
}

std::string SafeFileNamePart(const std::string& name) {
  std::string out;
  // Control characters, slashes, backslashes and colons become "_", then each ".." becomes "_":
  // "../a:b" gives ".._a_b", then "__a_b".
  for (char c : name) out += (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) ? '_' : c;
  ReplaceIn(out, "..", "_");
  return out;
}

std::string GetTopicPageFileName(const std::string& path, const std::string& extension) {
  // The first name chosen for a path is kept for the run, even when a later call passes another
  // extension.
  auto it = PageNames().find(path);
  if (it != PageNames().end()) return it->second;
  std::string result = path;
  std::string ext = SafeFileNamePart(Trim(DecodePageProperty(extension)));
  // An extension that is empty, "." or "_" (what one made only of unsafe characters can become)
  // leaves the path as it is; "php" and ".php" both give ".php".
  if (!ext.empty() && ext != "." && ext != "_") {
    if (ext[0] != '.') ext = "." + ext;
    result = ChangeFileExt(path, ext);
  }
  PageNames()[path] = result;
  return result;
}

void ClearTopicPageFileNames() { PageNames().clear(); }
