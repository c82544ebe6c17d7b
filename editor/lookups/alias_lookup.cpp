#include "editor/lookups/alias_lookup.h"

#include "project/store/topic_store.h"
#include "services/text/text_conversions.h"

int IndexOfAlias(std::string_view name) {
  const std::string trimmed = TrimText(name);
  const TStringList& aliases = StoreLists().Bullets;
  // The name of an entry is its text before the first "|", blanks aside.
  for (int i = 0; i < aliases.Count(); ++i) {
    const std::string& entry = aliases[i];
    const std::size_t bar = entry.find('|');
    if (bar != std::string::npos && TrimText(std::string_view(entry).substr(0, bar)) == trimmed) return i;
  }
  // Else the older rule, for a name that itself holds "|".
  const std::string key = trimmed + "|";
  // The key must open the entry: found anywhere, "1" would take the entry of
  // "Alias1", and a name inside another alias's markup would take that alias.
  for (int i = 0; i < aliases.Count(); ++i)
    if (aliases[i].compare(0, key.size(), key) == 0) return i;
  return -1;
}

std::string GetAliasMarkup(std::string_view name) {
  if (name.find('(') != std::string_view::npos) return {};
  const int i = IndexOfAlias(name);
  if (i < 0) return {};
  const std::string& entry = StoreLists().Bullets[i];
  return entry.substr(entry.find('|') + 1);
}
