#pragma once
// The store's routines that change which topics exist: appending records for
// new topics and global pages and hanging them into the outlines, taking a
// topic out onto the chain of deleted records and back, replacing text
// throughout a topic, moving a topic's keywords to a new name, and the
// project's global pages.
#include <string>

#include "platform/vcl/classes.h"
#include "project/store/topic_store.h"

inline TGlobalPages& GlobalPages() { return TopicStore().GlobalPages(); }

// ---------------------------------------------------------------- the routines of the active project's store
// Each acts on TopicStore(); the comments are on TTopicStore's members.
inline int AppendTopicRecord(const std::string& title, const std::string& name, const std::string& macros, int style,
                             int window, int margin, int screen, const TStringList* lines, bool inContents,
                             bool compile) {
  return TopicStore().AppendTopicRecord(title, name, macros, style, window, margin, screen, lines, inContents, compile);
}
inline int AppendGlobalPageRecord(const std::string& name, const std::string& text) {
  return TopicStore().AppendGlobalPageRecord(name, text);
}
inline int AppendEmptyTopicRecord(const std::string& name) { return TopicStore().AppendEmptyTopicRecord(name); }
inline int NewCurrentTopicRecord(const std::string& title, const std::string& name, bool compile, bool inContents,
                                 const TStringList* lines, int screen, int margin, int window, int style,
                                 const std::string& macros) {
  return TopicStore().NewCurrentTopicRecord(title, name, compile, inContents, lines, screen, margin, window, style,
                                            macros);
}
inline int AddTopic(const std::string& title, int node, const std::string& name, const TNewTopic& topic) {
  return TopicStore().AddTopic(title, node, name, topic);
}
inline int AddTopicUnique(std::string& title, int node, std::string name, const TNewTopic& topic) {
  return TopicStore().AddTopicUnique(title, node, name, topic);
}
inline int AddTopicNamed(const std::string& title, int node, std::string& name, const TNewTopic& topic) {
  return TopicStore().AddTopicNamed(title, node, name, topic);
}
inline int CreateTopic(const std::string& title, int node, const std::string& name, const TNewTopic& topic,
                       TTopicPlace place) {
  return TopicStore().CreateTopic(title, node, name, topic, place);
}
inline int CreateTopicUnder(const std::string& title, int node, const std::string& name, const TNewTopic& topic) {
  return TopicStore().CreateTopicUnder(title, node, name, topic);
}
inline int CreateTopicAfter(const std::string& title, int node, const std::string& name, const TNewTopic& topic) {
  return TopicStore().CreateTopicAfter(title, node, name, topic);
}
inline TStoreResult DeleteTopic(int node) { return TopicStore().DeleteTopic(node); }
inline void ReadDeletedRecord(int n, std::string& name, int& nextDeleted) {
  return TopicStore().ReadDeletedRecord(n, name, nextDeleted);
}
inline TStoreResult RestoreDeletedTopic(int node, int n, int predecessor, int successor, const std::string& title) {
  return TopicStore().RestoreDeletedTopic(node, n, predecessor, successor, title);
}
inline TStoreResult ReplaceInTopic(const std::string& oldText, const std::string& newText, int n) {
  return TopicStore().ReplaceInTopic(oldText, newText, n);
}
inline TStoreResult RenameTopicName(const std::string& oldName, const std::string& newName, int node) {
  return TopicStore().RenameTopicName(oldName, newName, node);
}
