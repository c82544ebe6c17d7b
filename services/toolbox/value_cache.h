#pragma once
// A dictionary of texts for the caches that are read on every topic of a
// publication (object properties, topic ids): names compare exactly, and a
// look-up or a store costs one hash probe whatever the number of entries.
#include <string>
#include <unordered_map>

class TValueCache {
 public:
  // True and the value when the name is held.
  bool Find(const std::string& name, std::string& value) const {
    auto it = map_.find(name);
    if (it == map_.end()) return false;
    value = it->second;
    return true;
  }
  // The value held under the name; empty when absent.
  std::string GetValue(const std::string& name) const {
    auto it = map_.find(name);
    return it == map_.end() ? std::string() : it->second;
  }
  // Stores the value (an empty value is kept as such: the caller decides
  // what an empty answer means).
  void SetValue(const std::string& name, std::string value) { map_[name] = std::move(value); }
  void Delete(const std::string& name) { map_.erase(name); }
  void Clear() { map_.clear(); }
  int Count() const { return static_cast<int>(map_.size()); }

 private:
  std::unordered_map<std::string, std::string> map_;
};
