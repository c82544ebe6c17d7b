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
