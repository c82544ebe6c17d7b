#pragma once
// Dynamic topics: topics that scripts make while a publication runs, with a
// name and a text in the topic markup but no record in the topic store and no
// node in the outline. The publication empties the set when it starts and
// publishes every one of them, in the order they were made, as a page named
// after it. One set serves the program (DynaTopics()).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/vcl/classes.h"

class TDynaTopic {
 public:
  TDynaTopic();
  ~TDynaTopic();
  TDynaTopic(const TDynaTopic&) = delete;
  TDynaTopic& operator=(const TDynaTopic&) = delete;

  // Makes the topic when the name is new (at the end), else keeps its place;
  // its lines become the text, split at line breaks. Names are compared
  // without regard to letter case.
  void SetText(const std::string& name, const std::string& text);
  // The text, every line followed by CR LF; empty when there is no such topic.
  std::string GetText(const std::string& name) const;
  // The text and the name of topic n (from 0); empty out of range.
  std::string GetTextAt(int index) const;
  std::string GetNameAt(int index) const;
  // The position of the name; -1 when absent.
  int IndexOf(const std::string& name) const;
  int Count() const;
  void Clear();

 private:
  // The names, each with its lines (owned here) as the attached object.
  TStringList names_;
  // The position of each name upper-cased: scripts make topics by the
  // thousand, and a search along the names made that quadratic.
  std::unordered_map<std::string, int> positions_;
  std::vector<std::unique_ptr<TStringList>> lines_;
};

// The program's one set of dynamic topics.
TDynaTopic& DynaTopics();
