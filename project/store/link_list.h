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

inline constexpr char kLinkCaptionEnd = '\x19';
inline constexpr char kLinkMarkupEnd = '\x1D';
inline constexpr char kLinkSourceEnd = '\x1C';

// The longest selection that makes a link, in characters, less one.
inline constexpr std::size_t kLongestLinkSelection = 99;

// Wraps the editor's selection in a link to the topic of outline node `node`
// and records it (nothing for a heading); a selection of 100 characters or
// more is left alone, and the answer carries "Lien trop long !" for the
// caller to show.
TStoreResult InsertTopicLink(int node);
// Wraps the selection in a link to `target` (",:" + target), recording
// nothing; a selection too long fails as above.
TStoreResult InsertLinkMarkup(const std::string& target);
// Records a link from one outline node's topic to another's unless the list
// already holds that very entry.
void RegisterTopicLink(const std::string& caption, const std::string& prefix, int sourceNode, int targetNode);
// Records a link of the current topic made in the main source editor.
void RegisterEditorLink(const std::string& caption, const std::string& markup, int targetRecord);
// Replaces the selected link markup by its caption, removing its entry;
// UnlinkSelectionEx keeps the target part of a link without an entry when
// the selection holds ":".
void UnlinkSelection();
void UnlinkSelectionEx();
// Removes the entries of a record: links to it are turned back into their
// captions in the topics that hold them; its own links are forgotten.
void UnregisterLinksOf(int record);

// The markup put before a topic's text when it is shown or published:
// "<<GBL()>>", one "<<REF(x)>>" per line of the settings store's stream
// "Projet.nosource" (components shown on every page without source),
// "<<GBL(END)>>", then one "<<REF(x)>>" per line of the topic's own stream
// (its record number + ".nosource"). Only "<<GBL()>><<GBL(END)>>" for an
// empty title or when the project has no settings store.
std::string GetNoSourcePrefix(const std::string& title);
// The same two groups of references, without the global block's codes, from
// another project's settings store (the store file's name with ".rvr") for
// record n.
std::string GetStoreNoSourceRefs(const std::string& storeFile, int n);
