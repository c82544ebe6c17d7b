/*
 * Reads and writes the parameter header of a script file. ParseText turns each "// @param=" line
 * into a TParamItem, joins the "// @hint=" lines into HintText (a "#TAG=" hint line also sets
 * Tag), and keeps everything from the first other line on as Body. GetHeaderText and SaveToFile
 * rebuild that same layout from the items and the hint. Each item's line holds a type name, the
 * name, the encoded choices and the encoded default, and the type is stored as its index in a
 * fixed table of names. The parser owns its items in file order, and its lookups scan them
 * linearly, each with its own case rule.
 */
#include "script/engine/param_header.h"

#include "platform/vcl/classes.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"

namespace {

// Each name's position is its type code, from 0 ("string") to 21 ("condition"). The table has 22
// entries, so kParamNoType (22) is the first code past the end.
const std::vector<std::string>& TypeNames() {
  static const std::vector<std::string> names = {
      "string", "list",    "font", "image",   "css",     "color", "topic",
      "macro",  "signet",  "share", "source", "unité"_a, "script", "dbase",
      "gabarit", "file",   "images", "date",  "filtre de rubriques", "multilist", "projet",
      "condition"};
  return names;
}

constexpr const char* kParamMark = "// @param=";
constexpr const char* kHintMark = "// @hint=";

// Only the first "=" is cut, so any later "=" stays in the result; ParseHeaderLine needs them for
// the default. A line with no "=" gives an empty string.
std::string AfterFirstEquals(const std::string& line) {
  std::size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

}  // namespace

std::string ParamTypeName(std::uint8_t code) {
  // The mask drops bit 7, so 0x81 names the same type as 1 ("list"). Codes from 22 to 127 give an
  // empty name.
  code &= 0x7F;
  return code < TypeNames().size() ? TypeNames()[code] : std::string();
}

std::uint8_t ParamTypeCode(std::string_view name) {
  const auto& names = TypeNames();
  // A linear scan in which the first matching name wins, compared without regard to case.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (AnsiSameText(names[i], name)) return static_cast<std::uint8_t>(i);
  return kParamNoType;
}

// ---------------------------------------------------------------- TParamItem
void TParamItem::ParseHeaderLine(std::string_view text) {
  // Traced: "list.Mode:a|b=a" gives the type "list" (code 1), the name "Mode", the choices "a|b"
  // and the default "a". An unknown type name gives code 22.
  std::string typeName, rest, afterName, choices, def;
  SplitAtChar(text, '.', typeName, rest);
  TypeCode = ParamTypeCode(typeName);
  SplitAtChar(rest, ':', Name, afterName);
  SplitAtChar(afterName, '=', choices, def);
  SetChoices(choices);
  SetDefault(def);
}

std::string TParamItem::GetHeaderText() const {
  // Builds the text that ParseHeaderLine reads. An item with an unknown code writes an empty type
  // name, which reads back as 22.
  return ParamTypeName(TypeCode) + "." + Name + ":" + GetEncodedChoices() + "=" + GetEncodedDefault();
}

// ---------------------------------------------------------------- TParamParsor
bool TParamParsor::LoadFromFile(const std::string& fileName) {
  if (!FileExists(fileName)) return false;
  std::string text;
  try {
    text = ReadFileBytes(fileName);
  } catch (const EStreamError&) {
    return false;
  }
  // The file name without its folder or extension, e.g. "scripts/Menu.spr" gives "Menu". It is set
  // only after a successful read.
  ScriptName = ChangeFileExt(ExtractFileName(fileName), "");
  ParseText(text);
  return true;
}

void TParamParsor::ParseText(std::string_view text) {
  // Items and hint are reset on every call, but Tag is not: it keeps its earlier value unless this
  // text holds a new "#TAG=" line.
  items_.clear();
  HintText.clear();
  if (text.empty()) {
    Body.clear();
    return;
  }
  TStringList lines;
  lines.SetText(text);
  auto isHeader = [](const std::string& line) {
    return line.find(kParamMark) != std::string::npos || line.find(kHintMark) != std::string::npos;
  };
  // Text whose first line holds neither marker is all body, with no items and no hint.
  if (lines.IsEmpty() || !isHeader(lines[0])) {
    Body = std::string(text);
    return;
  }
  int i = 0;
  // A marker may appear anywhere in a line. The header ends at the first line that holds neither
  // marker.
  for (; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    if (line.find(kParamMark) != std::string::npos) {
      auto item = std::make_unique<TParamItem>();
      item->ParseHeaderLine(AfterFirstEquals(line));
      items_.push_back(std::move(item));
    } else if (line.find(kHintMark) != std::string::npos) {
      std::string part = AfterFirstEquals(line);
      HintText += HintText.empty() ? part : "\r\n" + part;
      std::string trimmed = Trim(part);
      // E.g. the hint part " #TAG=menu " trims to "#TAG=menu" and sets Tag to "menu". The line
      // still stays in HintText.
      if (trimmed.compare(0, 5, "#TAG=") == 0) Tag = trimmed.substr(5);
    } else {
      break;
    }
  }
  Body.clear();
  // The body is rebuilt line by line with CR LF ends, so any later marker lines become plain body
  // text.
  for (; i < lines.Count(); ++i) Body.append(lines[i]).append("\r\n");
}

std::string TParamParsor::GetHeaderText() const {
  std::string out;
  // One marker line per item. The hint is then split again so that each of its lines gets its own
  // "// @hint=" line.
  for (const auto& item : items_) out += kParamMark + item->GetHeaderText() + "\r\n";
  if (!HintText.empty()) {
    TStringList hint;
    hint.SetText(HintText);
    for (int i = 0; i < hint.Count(); ++i) out += kHintMark + hint[i] + "\r\n";
  }
  return out;
}

void TParamParsor::SaveToFile(const std::string& fileName) const {
  WriteFileAtomic(fileName, Trim(GetHeaderText()) + "\r\n" + Trim(Body) + "\r\n");
}

TParamItem* TParamParsor::GetParam(int index) const {
  // An index out of range gives nullptr instead of failing.
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

TParamItem* TParamParsor::FindParam(const std::string& name) const {
  // The scan runs from the back, so among duplicate names the last one wins. The comparison is
  // exact, unlike GetParamType and DeleteParam.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if ((*it)->Name == name) return it->get();
  return nullptr;
}

std::uint8_t TParamParsor::GetParamType(const std::string& name) const {
  for (const auto& item : items_)
    if (AnsiSameText(item->Name, name)) return item->TypeCode;
  return kParamNoType;
}

int TParamParsor::AddParam(const std::string& name, std::string_view encodedDefault, std::uint8_t typeCode,
                           std::string_view encodedChoices) {
  // No duplicate check is made: the new item always goes last and its index is returned.
  auto item = std::make_unique<TParamItem>();
  item->Name = name;
  item->TypeCode = typeCode;
  item->SetDefault(encodedDefault);
  item->SetChoices(encodedChoices);
  items_.push_back(std::move(item));
  return Count() - 1;
}

void TParamParsor::DeleteParam(const std::string& name) {
  // Only the first item whose name matches in any case is removed.
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (AnsiSameText((*it)->Name, name)) {
      items_.erase(it);
      return;
    }
  }
}

std::string TParamParsor::GetHintText() const {
  if (HintText.empty()) return std::string();
  TStringList lines;
  lines.SetText(HintText);
  std::string text;
  for (int i = 0; i < lines.Count(); ++i)
    if (lines[i].find('#') == std::string::npos) text.append(lines[i]).append("\r\n");
  // Removes tags, e.g. "a<b>c" becomes "ac". When a ">" comes before the first "<", everything up
  // to and including that ">" is cut: "x>y<z>" becomes "y<z>" and then "y".
  for (;;) {
    std::size_t open = text.find('<');
    if (open == std::string::npos) break;
    std::size_t close = text.find('>');
    if (close == std::string::npos) break;  // a lone "<" stays as written
    if (close > open) text.erase(open, close - open + 1);
    else text.erase(0, close + 1);
  }
  return text;
}

std::string GetParamChoicesFromFile(const std::string& fileName, const std::string& paramName) {
  if (!FileExists(fileName)) return std::string();
  TStringList lines;
  try {
    lines.LoadFromFile(fileName);
  } catch (const EStreamError&) {
    return std::string();
  }
  // E.g. for the name "Mode" the key is ".Mode:". The match is case-sensitive, and both the key
  // and "@param=" may sit anywhere in the line.
  const std::string key = "." + paramName + ":";
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    if (line.find(key) == std::string::npos || line.find("@param=") == std::string::npos) continue;
    // The cut is at the line's first ":". The result is everything after it except the line's
    // final character.
    std::size_t colon = line.find(':');
    std::string rest = line.substr(colon + 1);
    if (!rest.empty()) rest.pop_back();
    return rest;
  }
  return std::string();
}
