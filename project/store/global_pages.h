#pragma once
#include <string>

#include "platform/vcl/classes.h"

class TTopicStore;

// The project's named global pages (header, footer and other shared pages),
// whose texts live in records of style 4.
class TGlobalPages {
 public:
  // The pages of that store (of the active project's store when none).
  explicit TGlobalPages(TTopicStore* store = nullptr) : store_(store) {}
  TStringList Names;    // page names
  TStringList Numbers;  // record numbers as decimal text, parallel to Names
  TStringList Cache;    // "name=value", the value encoded with EncodeObjectValue
  void Clear();
  int IndexOf(const std::string& name) const;
  // The cached text, else the text of the page's record, else empty.
  std::string GetPage(const std::string& name);
  // An empty text is stored as " "; a new name gets a new record.
  void SetPage(const std::string& name, const std::string& text);
  // Swaps the two pages' entries; nothing when either is missing.
  void Exchange(const std::string& name1, const std::string& name2);
  void Delete(const std::string& name);

 private:
  TTopicStore& Store();
  TTopicStore* store_ = nullptr;
};
