/*
 * Computes user-field names, values and stored lines over a TStringList of "key=value" lines, and
 * reads and writes the character table's ranges in an INI section. Field look-ups, stores and
 * deletions work on the list passed in. The range routines apply IsUnicodeRangeName and the
 * code-point bounds both when reading and when writing.
 */
#include "services/toolbox/user_fields.h"

#include <set>

#include "platform/vcl/classes.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/text_conversions.h"

namespace {
// "accueil@PRODUIT" gives "@PRODUIT"; a name without "@" is returned whole.
std::string FromAt(const std::string& name) {
  const std::size_t at = name.find('@');
  return at == std::string::npos ? name : name.substr(at);
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }
}  // namespace

std::vector<std::string> UserFieldNames(const TStringList& values) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (int i = 0; i < values.Count(); ++i) {
    std::string name = FromAt(values.Names(i));
    // An empty key is skipped; the set lets only the first occurrence of each name through.
    if (name.empty() || !seen.insert(name).second) continue;
    names.push_back(name);
  }
  return names;
}

TUserFieldValue LookUpUserField(const TStringList& values, const std::string& name,
                                const std::vector<std::string>& topicChain) {
  // A plain name reads its own line and is never linked, even when its value is empty.
  if (name.empty() || name[0] != '@') return {values.Values(name), false};
  for (const std::string& topic : topicChain) {
    // Chain {"page", "chapter"} with "@PRODUIT" tries "page@PRODUIT" and then "chapter@PRODUIT".
    std::string value = values.Values(topic + name);
    if (!value.empty()) return {value, true};
  }
  return {};
}

std::string UserFieldKey(const std::string& name, const std::string& currentTopic) {
  return !name.empty() && name[0] == '@' ? currentTopic + name : name;
}

std::string StoreUserField(TStringList& values, const std::string& key, const std::string& value, bool replace) {
  // A key ending in "@" is a topic prefix with no field name after it.
  if (key.empty() || key.back() == '@') return MsgFieldNameMissing();
  // An "=" in the key is refused too, as it would split the line's name from its value.
  if (HasLineBreak(key) || HasLineBreak(value) || key.find('=') != std::string::npos) return MsgFieldValueOneLine();
  // Without replace an existing line keeps its position and only its value changes; a new key is
  // appended.
  if (replace) DeleteUserField(values, key);
  const int at = values.IndexOfName(key);
  if (at >= 0)
    values.Put(at, key + "=" + value);
  else
    values.Add(key + "=" + value);
  return {};
}

void DeleteUserField(TStringList& values, const std::string& key) {
  // The search is repeated so that every line with that name is removed, duplicates included.
  for (int at = values.IndexOfName(key); at >= 0; at = values.IndexOfName(key)) values.Delete(at);
}

std::string UserFieldMarkup(const std::string& name) { return "[#$" + FromAt(name) + "]"; }

const std::vector<TUnicodeRange>& DefaultUnicodeRanges() {
  static const std::vector<TUnicodeRange> ranges = {
      {"Arabic", 1536},  {"Armenian", 1328}, {"Arrows", 8592},  {"Box Drawing", 9472}, {"Currency Symbols", 8352},
      {"Cyrillic", 1024}, {"DingBats", 9984}, {"Georgian", 4256}, {"Greek", 880},       {"Hebrew", 1424},
      {"Math", 8704},    {"Ponctuation", 8192}, {"Shapes", 9632}, {"Symbols", 9728},
  };
  return ranges;
}

bool IsUnicodeRangeName(const std::string& name) {
  if (TrimText(name).empty()) return false;
  return name.find_first_of("=;[]\r\n") == std::string::npos;
}

std::vector<TUnicodeRange> ReadUnicodeRanges(TIniFile32& ini) {
  TStringList lines;
  ini.ReadSectionValues(kUnicodeMapSection, lines);
  std::vector<TUnicodeRange> ranges;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string name = lines.Names(i);
    // Names with outer blanks are skipped as well as those IsUnicodeRangeName refuses.
    if (!IsUnicodeRangeName(name) || TrimText(name) != name) continue;
    const int start = ini.ReadInteger(kUnicodeMapSection, name, 0);
    // A value read as 0, the default, falls below 1 and is dropped.
    if (start < 1 || start > kLastCodePoint) continue;
    ranges.push_back({name, start});
  }
  // Also taken when the section exists but every line was refused; the defaults are returned as a
  // copy.
  if (ranges.empty()) return DefaultUnicodeRanges();
  return ranges;
}

void WriteUnicodeRanges(TIniFile32& ini, const std::vector<TUnicodeRange>& ranges) {
  // AutoSave is off while erasing and rewriting, so UpdateFile writes the section once; the
  // caller's setting is then restored.
  const bool autoSave = ini.AutoSave;
  ini.AutoSave = false;
  ini.EraseSection(kUnicodeMapSection);
  for (const TUnicodeRange& range : ranges)
    if (IsUnicodeRangeName(range.Name) && range.Start >= 1 && range.Start <= kLastCodePoint)
      ini.WriteInteger(kUnicodeMapSection, range.Name, range.Start);
  ini.AutoSave = autoSave;
  ini.UpdateFile();
}
