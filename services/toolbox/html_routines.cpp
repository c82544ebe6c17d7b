/*
 * Builds and parses small HTML fragments with plain string searches rather than an HTML parser.
 * The end marker and applet functions join fixed text around their arguments.
 * BuildIdClassAttributes and GetTagIdOrClass convert between a blank-separated word list and
 * id/class attributes. StripHtmlTags deletes tag spans until no complete one remains.
 */
#include "services/toolbox/html_routines.h"

#include "services/text/text_conversions.h"

std::string MakeEndMarkerSpan(std::string_view name) {
  std::string html = "<span CONTENTEDITABLE=\"false\" class=\"vr-end-";
  html += name;
  html += "\" vr=\"";
  html += name;
  html += "\"></span>";
  return html;
}

std::string BuildIdClassAttributes(std::string_view text) {
  std::string id;
  std::string classes;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(pos, end - pos);
    // Stepping past the blank makes consecutive blanks yield empty words, which are dropped below;
    // "btn  #main wide" gives ' id="main" class="btn wide"'.
    pos = end + 1;
    if (word.empty()) continue;
    if (word.front() == '#') {
      id = word.substr(1);
    } else {
      if (!classes.empty()) classes += ' ';
      classes += word;
    }
  }
  std::string result;
  if (!id.empty()) result += " id=\"" + EscapeHtmlAttribute(id) + "\"";
  if (!classes.empty()) result += " class=\"" + EscapeHtmlAttribute(classes) + "\"";
  return result;
}

namespace {
// The value of the attribute `marker` (a blank, the name, `="`) in a tag; false when absent.
bool AttributeValue(std::string_view tag, std::string_view marker, std::string& value) {
  const std::size_t at = tag.find(marker);
  if (at == std::string_view::npos) return false;
  const std::string_view rest = tag.substr(at + marker.size());
  value = std::string(rest.substr(0, rest.find('"')));
  return true;
}
}  // namespace

std::string GetTagIdOrClass(std::string_view tag) {
  std::string value;
  // An empty id falls through to the class, so ' id="" class="c"' gives "c"; a class attribute
  // that is present is returned even when empty.
  if (AttributeValue(tag, " id=\"", value) && !value.empty()) return "#" + value;
  if (AttributeValue(tag, " class=\"", value)) return value;
  return std::string();
}

std::string StripHtmlTags(std::string_view text) {
  std::string s(text);
  for (std::size_t lt = s.find('<'); lt != std::string::npos; lt = s.find('<')) {
    // Each pass searches from the start again because erasing shifts positions; "a>b<i>c" loses
    // "a>" then "<i>", leaving "bc".
    const std::size_t gt = s.find('>');
    if (gt == std::string::npos) break;
    if (lt < gt) s.erase(lt, gt - lt + 1);
    else s.erase(0, gt + 1);
  }
  return s;
}

std::string JavaAppletObjectOpen(std::string_view className, int width, int height) {
  const std::string w = std::to_string(width), h = std::to_string(height), name(className);
  return "\r\n<!--[if !IE]>\r\n<object classid=\"java:" + name + ".class\" type=\"application/x-java-applet\"  height=\"" +
         h + "\" width=\"" + w + "\" >\r\n<![endif]-->\r\n" +
         "<object classid=\"clsid:8AD9C840-044E-11D1-B3E9-00805F499D93\" height=\"" + h + "\" width=\"" + w +
         "\" >\r\n<param name=\"code\" value=\"" + name + "\" >";
}

std::string JavaAppletObjectClose() { return "</object>\r\n<!--[if !IE]>\r\n</object>\r\n<![endif]-->"; }
