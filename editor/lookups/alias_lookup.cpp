#include "editor/lookups/alias_lookup.h"

#include "project/store/topic_store.h"
#include "services/text/text_conversions.h"

int IndexOfAlias(std::string_view name) {
  const std::string key = TrimText(name) + "|";
  const TStringList& aliases = StoreLists().Bullets;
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
