#pragma once
// The link list of the project and the compile prefix of topics.
//
// The link list (StoreLists().LinkList, saved with the project file) records
// every jump link made through the link commands, so that deleting a topic
// turns the links to it back into their captions. Each entry is
//   caption 0x19 markup 0x1D source record 0x1C target record
// where the markup is the link without its "<<" and ">>" ("JMP(Voir,Intro)")
// and the target record is -1 for the table of contents.
//
// The selection commands act on the source editor through the store's view.
#include <string>

#include "project/store/store_result.h"
#include "project/store/topic_store.h"

inline constexpr char kLinkCaptionEnd = '\x19';
inline constexpr char kLinkMarkupEnd = '\x1D';
inline constexpr char kLinkSourceEnd = '\x1C';

// The longest selection that makes a link, in characters, less one.
inline constexpr std::size_t kLongestLinkSelection = 99;

// ---------------------------------------------------------------- the routines of the active project's store
// Each acts on TopicStore(); the comments are on TTopicStore's members.
inline TStoreResult InsertTopicLink(int node) { return TopicStore().InsertTopicLink(node); }
inline TStoreResult InsertLinkMarkup(const std::string& target) { return TopicStore().InsertLinkMarkup(target); }
inline void RegisterTopicLink(const std::string& caption, const std::string& prefix, int sourceNode, int targetNode) {
  return TopicStore().RegisterTopicLink(caption, prefix, sourceNode, targetNode);
}
inline void RegisterEditorLink(const std::string& caption, const std::string& markup, int targetRecord) {
  return TopicStore().RegisterEditorLink(caption, markup, targetRecord);
}
inline void UnlinkSelection() { return TopicStore().UnlinkSelection(); }
inline void UnlinkSelectionEx() { return TopicStore().UnlinkSelectionEx(); }
inline void UnregisterLinksOf(int record) { return TopicStore().UnregisterLinksOf(record); }
inline std::string GetNoSourcePrefix(const std::string& title) { return TopicStore().GetNoSourcePrefix(title); }
inline std::string GetStoreNoSourceRefs(const std::string& storeFile, int n) {
  return TopicStore().GetStoreNoSourceRefs(storeFile, n);
}
