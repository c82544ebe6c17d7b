#pragma once
// The store's routines that change which topics exist: appending records for
// new topics and global pages and hanging them into the outlines, taking a
// topic out onto the chain of deleted records and back, replacing text
// throughout a topic, moving a topic's keywords to a new name, and the
// project's global pages.
#include <string>

#include "platform/vcl/classes.h"

// The project's named global pages (header, footer and other shared pages),
// whose texts live in records of style 4.
class TGlobalPages {
 public:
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
};
TGlobalPages& GlobalPages();

// Each returns the new record number, or -1 when the record could not be
// written (the user is told).
int AppendTopicRecord(const std::string& title, const std::string& name, const std::string& macros, int style,
                      int window, int margin, int screen, const TStringList* lines, bool inContents, bool compile);
int AppendGlobalPageRecord(const std::string& name, const std::string& text);
int AppendEmptyTopicRecord(const std::string& name);
int NewCurrentTopicRecord(const std::string& title, const std::string& name, bool compile, bool inContents,
                          const TStringList* lines, int screen, int margin, int window, int style,
                          const std::string& macros);

// The settings of a new topic, shared by the routines that add one to the outlines.
struct TNewTopic {
  std::string Macros;
  int Style = 1, Window = 0, Margin = 0, Screen = 0;
  const TStringList* Lines = nullptr;
  bool InContents = true, Compile = true;
};
// Each returns the new topic-outline item, or -1 when no record could be written.
int AddTopic(const std::string& title, int node, const std::string& name, const TNewTopic& topic);
// `title` receives the title used (made unique with the outline's separator and a number).
int AddTopicUnique(std::string& title, int node, std::string name, const TNewTopic& topic);
int AddTopicNamed(const std::string& title, int node, std::string& name, const TNewTopic& topic);
// Where CreateTopic puts the new topic:
// - Under: as the last child of item `node` in both outlines, then selected;
// - After: the caller has put the title's item into the topic outline before
//   item `node`; the index outline gets the record number at the same place
//   and the item before the selected one is selected.
enum class TTopicPlace { Under, After };
// Saves a new current topic (an empty title takes the name) and places it.
int CreateTopic(const std::string& title, int node, const std::string& name, const TNewTopic& topic,
                TTopicPlace place);
int CreateTopicUnder(const std::string& title, int node, const std::string& name, const TNewTopic& topic);
int CreateTopicAfter(const std::string& title, int node, const std::string& name, const TNewTopic& topic);

// Takes topic-outline item `node` and everything below it out of the outlines;
// each topic's record goes onto the chain of deleted records.
void DeleteTopic(int node);
// The name of record n and the next record on the deleted chain.
void ReadDeletedRecord(int n, std::string& name, int& nextDeleted);
// Puts deleted record n back as the last child of `node` under `title`,
// unlinking it from the deleted chain. `predecessor` and `successor` are the
// caller's view of the chain around n; the chain itself is what counts.
void RestoreDeletedTopic(int node, int n, int predecessor, int successor, const std::string& title);

void ReplaceInTopic(const std::string& oldText, const std::string& newText, int n);
void RenameTopicName(const std::string& oldName, const std::string& newName, int node);
