/*
 * Provides the string lists the INI engine builds on: an ASCII case-folding comparison, a list
 * that compares with or without case, a name=value list with a value cache, and an integer list.
 * TFastStringList keeps cacheNames_, which maps a name to its position in cacheValues_. Look-ups
 * consult that cache before the items, and only Clear empties it. TIntegerList answers 0 for
 * out-of-range reads and ignores out-of-range writes.
 */
#include "services/ini/string_lists.h"

#include <unordered_map>

// Only a to z are folded, so other bytes compare as they are. Example: abc against ABD gives -1.
// ab against ABC also gives -1, because the shorter string with an equal prefix sorts first.
int FastCompareText(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int TFStringList::CompareStrings(const std::string& a, const std::string& b) const {
  return caseSensitive_ ? CompareStr(a, b) : FastCompareText(a, b);
}

// A sorted list uses Find. Otherwise the list is scanned, and the size test rejects most unequal
// items before the comparison runs.
int TFStringList::IndexOf(const std::string& s) const {
  if (sorted_) {
    int i;
    return Find(s, i) ? i : -1;
  }
  for (int i = 0; i < Count(); ++i) {
    const std::string& item = items_[static_cast<std::size_t>(i)].str;
    if (item.size() == s.size() && CompareStrings(item, s) == 0) return i;
  }
  return -1;
}

bool TFStringList::Find(const std::string& s, int& index) const { return TStringList::Find(s, index); }

// The search is a case-sensitive substring test, and the first item containing s wins.
int TFStringList::IndexOfPart(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<std::size_t>(i)].str.find(s) != std::string::npos) return i;
  return -1;
}

TFastStringList::TFastStringList() = default;

void TFastStringList::Clear() {
  // The cache is emptied together with the items, so no cached value outlives its line.
  cacheNames_.clear();
  cacheValues_.Clear();
  TFStringList::Clear();
}

std::string TFastStringList::GetValue(const std::string& name) {
  if (auto at = cacheNames_.find(name); at != cacheNames_.end()) return cacheValues_[at->second];
  std::string result;
  const std::string prefix = name + "=";
  for (const Item& it : items_) {
    // The prefix match is case-sensitive and takes the first line. A name that is not present
    // caches an empty value.
    if (it.str.compare(0, prefix.size(), prefix) == 0) {
      result = it.str.substr(prefix.size());
      break;
    }
  }
  cacheNames_.emplace(name, cacheValues_.Add(result));
  return result;
}

void TFastStringList::SetValue(const std::string& name, const std::string& value) {
  // For a name that is already cached, only the cached value is replaced and the items are left as
  // they are.
  if (auto at = cacheNames_.find(name); at != cacheNames_.end()) {
    cacheValues_.Put(at->second, value);
    return;
  }
  const std::string prefix = name + "=";
  int found = -1;
  for (int i = 0; i < Count(); ++i) {
    if (items_[static_cast<std::size_t>(i)].str.compare(0, prefix.size(), prefix) == 0) {
      found = i;
      break;
    }
  }
  // An empty value deletes an existing line. A new name with an empty value is still added as
  // name=.
  if (found >= 0 && !value.empty()) Put(found, prefix + value);
  else if (found >= 0) Delete(found);
  else Add(prefix + value);
  cacheNames_.emplace(name, cacheValues_.Add(value));
}

std::string TFastStringList::GetValuesText() {
  std::string r;
  // The walk is over an unordered_map, so the order of the output lines is unspecified.
  for (const auto& [name, value] : cacheNames_) {
    r += name;
    r += '=';
    r += cacheValues_[value];
    r += "\r\n";
  }
  return r;
}

void TFastStringList::SetValuesText(std::string_view text) {
  TStringList lines;
  lines.SetText(text);
  // The value of each name is that of its first line, names compared without
  // regard to case, as the platform's name=value lookup answers it.
  std::unordered_map<std::string, std::string> first;
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(lines.Count()));
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    std::size_t eq = line.find('=');
    std::string name = eq == std::string::npos ? std::string() : line.substr(0, eq);
    names.push_back(name);
    if (eq != std::string::npos) first.emplace(AnsiUpperCase(name), line.substr(eq + 1));
  }
  // Example: the lines A=1 then a=2 set both A and a to 1, the value of the first line.
  for (const std::string& name : names) {
    auto it = first.find(AnsiUpperCase(name));
    SetValue(name, it == first.end() ? std::string() : it->second);
  }
}

int TIntegerList::Push(int v) {
  items_.push_back(v);
  return Count() - 1;
}

int TIntegerList::Pop() {
  // Popping an empty list answers 0.
  if (items_.empty()) return 0;
  int v = items_.back();
  items_.pop_back();
  return v;
}

int TIntegerList::GetValue(int index) const {
  return index < 0 || index >= Count() ? 0 : items_[static_cast<std::size_t>(index)];
}

void TIntegerList::SetValue(int index, int v) {
  if (index >= 0 && index < Count()) items_[static_cast<std::size_t>(index)] = v;
}

void TIntegerList::Insert(int index, int v) {
  // Out-of-range positions are clamped, so -3 inserts at the front and a large index appends.
  if (index < 0) index = 0;
  if (index > Count()) index = Count();
  items_.insert(items_.begin() + index, v);
}

void TIntegerList::Delete(int index) {
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

int TIntegerList::IndexOf(int v) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<std::size_t>(i)] == v) return i;
  return -1;
}
