#include "publish/pages/page_frame.h"

#include <map>

#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/text/text_conversions.h"

namespace {

const char* const kCrLf = "\r\n";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  std::string out;
  std::size_t pos = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, pos)) {
    out.append(text, pos, at - pos);
    out += to;
    pos = at + from.size();
  }
  if (pos == 0) return;
  out.append(text, pos, std::string::npos);
  text.swap(out);
}

// Every occurrence, without regard to ASCII case.
void ReplaceAllNoCase(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  const std::string lower = LowerCase(text), key = LowerCase(from);
  std::string out;
  std::size_t pos = 0;
  for (std::size_t at = lower.find(key); at != std::string::npos; at = lower.find(key, pos)) {
    out.append(text, pos, at - pos);
    out += to;
    pos = at + key.size();
  }
  if (pos == 0) return;
  out.append(text, pos, std::string::npos);
  text.swap(out);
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
    const std::string lang = EscapeHtmlAttribute(o.Language.empty() ? std::string("fr") : o.Language);
    t += "<html lang=\"" + lang + "\" xml:lang=\"" + lang + "\" xmlns=\"http://www.w3.org/1999/xhtml\">" + kCrLf;
  }
  // "--" cannot stand inside a comment.
  auto comment = [](std::string value) {
    ReplaceAll(value, "--", "- -");
    if (!value.empty() && value.back() == '-') value += ' ';
    return "<!--" + value + "-->" + kCrLf;
  };
  if (!o.Title.empty()) t += comment(o.Title);
  if (!o.Copyright.empty()) t += comment(o.Copyright);
  return t;
}

void AddProjectScriptTag(std::string& tags, const std::string& projectName) {
  const std::string file = EscapeHtmlAttribute(projectName + ".js");
  if (tags.find("src=\"" + file + "\"") != std::string::npos) return;
  tags += "<script type=\"text/javascript\" src=\"" + file + "\"></script>" + kCrLf;
}

std::string FinishPageText(std::string text, const TPageFinish& f) {
  // 2. HTML Help pages lie in the folder of their pictures and scripts.
  if (f.HtmlHelp) {
    ReplaceAllNoCase(text, "href=\"html\\", "href=\"");
    ReplaceAllNoCase(text, "src=\"html\\", "src=\"");
    ReplaceAllNoCase(text, "href=\"html/", "href=\"");
    ReplaceAllNoCase(text, "src=\"html/", "src=\"");
  }
  // 3.
  if (!f.Rollovers || text.find("_PRE_LOAD_IMAGES_KASKSOFT_") != std::string::npos) {
    ReplaceAll(text, "$OKDBT$", "");
  } else {
    ReplaceAll(text, "$OKDBT$", f.RolloverScriptTag + "_PRE_LOAD_IMAGES_KASKSOFT_");
  }
  // 4, 5, 6.
  ReplaceAll(text, "$TOPCSS$", f.StyleLinks);
  ReplaceAll(text, "_USE_MAIN_BODY_", f.MainBody ? f.ZoneStyle : std::string());
  if (!f.TopicStyleBlock.empty()) ReplaceAll(text, "</head>", f.TopicStyleBlock + "</head>");
  // 7, 8. The main body zone.
  ReplaceAll(text, "_PRE_LOAD_IMAGES_KASKSOFT_", f.PreloadScriptTag);
  std::string closing = f.MainBody ? "</div>" : "";
  if (f.HtmlHelp && f.HtmlHelpFixedZone) {
    ReplaceAll(text, "_END_MAINBODY_</div>", "_END_MAINBODY_");
    closing += "<div id=\"nsr3\">";
  }
  ReplaceAll(text, "_END_MAINBODY_", closing);
  if (f.HtmlHelp && f.HtmlHelpFixedZone) ReplaceAll(text, "</body>", "</div></body>");
  ReplaceAll(text, "<div id=\"nsr3\"> </div>", "");
  ReplaceAll(text, "</div><br />", "</div>");
  ReplaceAll(text, std::string("<br />") + kCrLf + "</div>", "</div>");
  ReplaceAll(text, "<div id=\"nsr3\"></div>", "</div>");
  // 9.
  ReplaceAll(text, "_PRE_ONLOAD_KASKSOFT_", f.OnLoadScriptTag);
  ReplaceAll(text, "<body >", "<body>");
  // 10.
  ReplaceAll(text, "$FIRSTHEAD$", Trim(f.FirstHead));
  ReplaceAll(text, "$TOPFIRSTHEAD$", Trim(f.TopFirstHead));
  // 12. The last include listed ends first in the page.
  for (const std::string& include : f.PhpIncludes)
    text = "<?php include(\"" + EscapeHtmlAttribute(include) + "\"); ?>" + text;
  // 13.
  if (!f.DocTypeOverride.empty() && !f.RunDocType.empty()) ReplaceAll(text, f.RunDocType, f.DocTypeOverride);
  if (f.NoXmlProlog) {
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
  if (!f.CharSetOverride.empty()) {
    ReplaceAllNoCase(text, "charset=UTF-8", "charset=" + f.CharSetOverride);
    ReplaceAllNoCase(text, "charset=windows-1252", "charset=" + f.CharSetOverride);
    ReplaceAllNoCase(text, "encoding=\"UTF-8\"", "encoding=\"" + f.CharSetOverride + "\"");
  }
  // 14.
  ReplaceAll(text, "_PRE_LOAD_IMAGES_KASKSOFT_", "");
  ReplaceAll(text, std::string("<br />") + kCrLf + " </body>", "</body>");
  ReplaceAll(text, " </body>", "</body>");
  ReplaceAll(text, std::string("<div id=\"toc-index\">") + kCrLf + "</div>", "");
  ReplaceAll(text, std::string(kCrLf) + kCrLf + kCrLf + "</head>", "</head>");
  ReplaceAll(text, std::string("</head>") + kCrLf + kCrLf + "<body>", std::string("</head>") + kCrLf + "<body>");
  ReplaceAll(text, "<span class=\"left\"></span>", "");
  ReplaceAll(text, "<span class=\"right\"></span>", "");
  if (!f.EndOfBody.empty()) ReplaceAll(text, "</body>", f.EndOfBody + "</body>");
  // 15. The interpreter's own numeric references come back; the author's
  // "&#169;" was escaped as text and stays literal.
  return RestoreTidyEntityMarkers(text);
}

std::string DecodePageProperty(std::string value) {
  ReplaceAll(value, "%$%", "=");
  ReplaceAll(value, "%13", "\r");
  ReplaceAll(value, "%10", "\n");
  return value;
}

std::string ApplyPageHeaderFooter(std::string text, const std::string& header, const std::string& footer) {
  if (!header.empty()) {
    const std::size_t body = LowerCase(text).find("<body");
    const std::size_t end = body == std::string::npos ? body : text.find('>', body);
    if (end != std::string::npos) text.replace(0, end + 1, DecodePageProperty(header));
  }
  if (!footer.empty()) {
    const std::size_t close = LowerCase(text).find("</body>");
    if (close != std::string::npos) text.replace(close, std::string::npos, DecodePageProperty(footer));
  }
  return text;
}

std::string SafeFileNamePart(const std::string& name) {
  std::string out;
  for (char c : name) out += (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) ? '_' : c;
  ReplaceAll(out, "..", "_");
  return out;
}

std::string GetTopicPageFileName(const std::string& path, const std::string& extension) {
  auto it = PageNames().find(path);
  if (it != PageNames().end()) return it->second;
  std::string result = path;
  std::string ext = SafeFileNamePart(Trim(DecodePageProperty(extension)));
  if (!ext.empty() && ext != "." && ext != "_") {
    if (ext[0] != '.') ext = "." + ext;
    result = ChangeFileExt(path, ext);
  }
  PageNames()[path] = result;
  return result;
}

void ClearTopicPageFileNames() { PageNames().clear(); }
