#include "services/toolbox/output_styles.h"

#include <vector>

#include "platform/vcl/sysutils.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"

namespace {

// The defaults of the "STYLES" section: the script editor's syntax colours,
// then the text styles.
const std::pair<const char*, const char*> kDefaultStyles[] = {
    {"_KEYWORD_", "-,-,0,G"},         {"_COMMENT_", "-,-,68,-"},      {"_IDENT_", "-,-,0,-"},
    {"_STRING_", "-,-,17,-"},         {"_NUMBER_", "-,-,146,-"},      {"Normal", "Arial,10,0,-"},
    {"Normal Gras", "Arial,10,0,G"},  {"Normal Italique", "Arial,10,0,I"}, {"Important", "Arial,10,10,G"},
    {"Titre 1", "Arial,18,0,G"},      {"Titre 2", "Arial,14,0,G"},    {"Titre 3", "Arial,12,0,G"}};

std::string DefaultStyle(const std::string& name) {
  for (const auto& [key, value] : kDefaultStyles)
    if (name == key) return value;
  return "-,-,-,-";
}

// The defaults of the "Web Options" tag fonts.
std::string DefaultTagFont(const std::string& tag) {
  if (tag == "H1") return "Arial,20,0,0,G";
  if (tag == "H2") return "Arial,16,0,0,G";
  if (tag == "H3") return "Arial,14,0,0,G";
  if (tag == "H4") return "Arial,12,0,0,0";
  return "Arial,10,0,0,0";
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

}  // namespace

void InitDefaultStyles(TIniFile32* ini) {
  if (ini == nullptr) return;
  bool changed = false;
  const bool autoSave = ini->AutoSave;
  ini->AutoSave = false;
  for (const auto& [key, value] : kDefaultStyles) {
    if (ini->ValueExists("STYLES", key)) continue;
    ini->WriteString("STYLES", key, value);
    changed = true;
  }
  ini->AutoSave = autoSave;
  if (changed && autoSave) ini->UpdateFile();
}

void InitDefaultStyles() { InitDefaultStyles(GetAppIni()); }

std::string ResolveStyleReference(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::string name(text.substr(0, colon));
  if (name.find_first_of(",.") != std::string::npos) return std::string(text);
  const std::string rest = colon == std::string_view::npos ? std::string() : std::string(text.substr(colon + 1));
  return DefaultStyle(name) + ":" + rest;
}

std::string CompleteFontSpec(std::string_view font, const std::string& fontName, int fontSize) {
  std::vector<std::string> fields = Split(std::string(font.substr(0, font.find(':'))));
  while (fields.size() < 4) fields.emplace_back();
  if (Trim(fields[0]).empty() || Trim(fields[0]) == "-") fields[0] = fontName;
  if (Trim(fields[1]).empty() || Trim(fields[1]) == "-") fields[1] = std::to_string(fontSize);
  if (Trim(fields[2]).empty()) fields[2] = "-";
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += fields[i];
  }
  return out;
}

std::string GetTagFontSpec(std::string_view tag) {
  std::string text(tag);
  std::string name = text.substr(0, text.find(' '));
  std::string plain;
  for (char c : name)
    if (c != '<') plain += c;
  const std::string upper = UpperCase(plain);
  std::string cls;
  if (const std::size_t p = text.find("class=\""); p != std::string::npos) {
    const std::size_t end = text.find('"', p + 7);
    cls = text.substr(p + 7, end == std::string::npos ? std::string::npos : end - p - 7);
  }
  std::vector<std::string> v = Split(DefaultTagFont(upper));
  while (v.size() < 5) v.emplace_back();
  const bool bold = Trim(v[3]) == "1", italic = Trim(v[4]) == "1";
  const std::string style = bold && italic ? "GI" : bold ? "G" : italic ? "I" : "-";
  return (cls.empty() ? LowerCase(plain) : cls) + "." + v[0] + "," + v[1] + "," + v[2] + "," + style;
}
