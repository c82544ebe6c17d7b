/*
 * Scans the store's tab-set table in steps of nine lines for a name line whose name equals the
 * given one, ignoring case and surrounding spaces.
 */
#include "objects/tab_sets/tab_set_lookup.h"

#include "platform/vcl/sysutils.h"
#include "project/store/topic_store.h"

bool FindTabSet(const std::string& name, int& width, int& color, int& firstTabLine) {
  const TStringList& table = StoreLists().TabSets;
  for (int i = 0; i < table.Count(); i += 9) {
    const std::string& line = table[i];
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || !SameText(Trim(line.substr(0, colon)), Trim(name))) continue;
    const std::string numbers = line.substr(colon + 1);
    const std::size_t bar = numbers.find('|');
    width = StrToIntDef(Trim(numbers.substr(0, bar)), 0);
    // Without a '|' the colour is 0 and the whole remainder is the width, so "Main: 120" gives
    // width 120 and colour 0.
    color = bar == std::string::npos ? 0 : StrToIntDef(Trim(numbers.substr(bar + 1)), 0);
    firstTabLine = i + 1;
    return true;
  }
  return false;
}
