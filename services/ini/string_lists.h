#pragma once
// The system's string lists: TFStringList searches with ASCII-only case folding
// (no locale call), TFastStringList adds a name=value cache that makes a list a
// dictionary of settings, and TIntegerList is a stack and array of integers.
#include <map>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"

// The comparison of every search of these lists: byte by byte, 'a'..'z' folded
// to 'A'..'Z', other bytes (accented letters too) by their code; a prefix is smaller.
int FastCompareText(std::string_view a, std::string_view b);

class TFStringList : public TStringList {
 public:
  int IndexOf(const std::string& s) const override;
  bool Find(const std::string& s, int& index) const override;
  // Index of the first item holding `s` as a case-sensitive substring; -1 when none.
  int IndexOfPart(const std::string& s) const;
  // Sorting uses the same comparison as Find, so sorted inserts stay ordered.
  int CompareStrings(const std::string& a, const std::string& b) const override;
};

// The lines of the list and the cache are two stores: the cache is filled from
// the lines when a name is first asked for; afterwards the name's value is read
// from and written to the cache only. Persist such a list through
// GetValuesText/SetValuesText, never through its lines.
class TFastStringList : public TFStringList {
 public:
  TFastStringList();
  void Clear() override;
  std::string GetValue(const std::string& name);
  void SetValue(const std::string& name, const std::string& value);
  // "name=value" CR LF for every cached name, in case-insensitive name order.
  std::string GetValuesText();
  void SetValuesText(std::string_view text);

 private:
  // Names in the order of FastCompareText, each with its index into
  // cacheValues_. A tree, not a sorted list: a list of many names (a topic
  // each) moved all the names after each new one.
  struct TNameLess {
    bool operator()(const std::string& a, const std::string& b) const { return FastCompareText(a, b) < 0; }
  };
  std::map<std::string, int, TNameLess> cacheNames_;
  TFStringList cacheValues_;  // unsorted
};

class TIntegerList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  int Add(int v) { return Push(v); }
  int Push(int v);
  // Removes and returns the last item; 0 on an empty list.
  int Pop();
  // The item at `index`; 0 outside 0 .. Count - 1.
  int GetValue(int index) const;
  void SetValue(int index, int v);  // ignored outside the list
  int Last() const { return items_.empty() ? 0 : items_.back(); }
  void Insert(int index, int v);
  void Delete(int index);
  int IndexOf(int v) const;
  void Clear() { items_.clear(); }
  const std::vector<int>& Items() const { return items_; }

 private:
  std::vector<int> items_;
};
