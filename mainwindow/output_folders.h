#pragma once
// The output-folder list of the web output: one line per topic that has a
// folder of its own, "record number=folder", over the topic tree it works on.
// The main window keeps one for its whole life; its text is saved in the open
// project's settings store under "dir.html" and replaced whenever a project
// is loaded.
#include <string>

#include "platform/vcl/classes.h"

class TOutline;

class TDirhtml {
 public:
  explicit TDirhtml(TOutline& tree);

  // Stores the folder under the record number of the topic of that title; an
  // empty folder takes the topic's line away. False, and the list unchanged,
  // when the title names no topic of the store.
  bool SetFolder(const std::string& title, const std::string& folder);
  // The whole list, one "record=folder" line each, every line ended by CR LF.
  std::string GetText() const { return list_.Text(); }
  // Replaces the whole list by the lines of the text.
  void SetText(const std::string& text) { list_.SetText(text); }
  // The output sub-folder of a topic: the web output is written without
  // per-topic sub-folders, so this is always the empty text, whatever the
  // list holds.
  std::string GetTopicFolder(const std::string& title) const;

  TOutline& Tree() const { return tree_; }

 private:
  TOutline& tree_;
  TStringList list_;
};
