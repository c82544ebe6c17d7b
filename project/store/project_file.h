#pragma once
// The project file (".TBX"): everything of a project that is not a topic
// text. A plain text file of CR LF lines in 22 sections: the topic outline
// with the record number of each topic, the link, picture and extra-file
// lists, the title and compiler settings, the eleven window definitions, the
// style and bullet names, the tab sets, bullets, accompanying files,
// backgrounds, the menu items and options of the produced help, the
// definitions, conditions, exit caption and main-window settings, the
// title-to-name map, the field values and the global pages.
//
// Between reading and writing the values live here (the project data), in
// the store's lists (StoreLists) and in the main window's outlines and
// title map (StoreView).
//
// Counts are 32-bit and checked against the lines that follow: a count that
// runs past the end of the file is a read error, never a reason to allocate.
// The file is written whole through a temporary file renamed over the old one.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"
#include "project/store/project_data.h"
#include "project/store/project_file_access.h"
#include "project/store/store_result.h"
#include "project/store/topic_store.h"

// The access of the active project's store, else the one that calls its routines.
TProjectFileAccess& ProjectFileAccess();
// Installs an access on the active store (nullptr puts the default back); not owned.
void SetProjectFileAccess(TProjectFileAccess* access);

// ---------------------------------------------------------------- the routines of the active project's store
// Each acts on TopicStore(); the comments are on TTopicStore's members.
inline TProjectData& ProjectData() { return TopicStore().ProjectData(); }
inline void SetProjectDefaults(const std::string& title, const std::string& copyright, const std::string& iconFile) {
  return TopicStore().SetProjectDefaults(title, copyright, iconFile);
}
inline TStoreResult ReadProjectFile(const std::string& fileName) { return TopicStore().ReadProjectFile(fileName); }
inline bool CheckProjectFile(const std::string& fileName, std::vector<int>& records) {
  return TopicStore().CheckProjectFile(fileName, records);
}
inline bool HasProjectFileHeader(const std::string& fileName) { return TopicStore().HasProjectFileHeader(fileName); }
inline void WriteProjectFile(const std::string& fileName) { return TopicStore().WriteProjectFile(fileName); }
inline int GetWindowIndex(const std::string& name) { return TopicStore().GetWindowIndex(name); }
inline void ApplyRecordNumbers() { return TopicStore().ApplyRecordNumbers(); }
inline void StoreRecordNumbers() { return TopicStore().StoreRecordNumbers(); }
inline void RefreshTopicNodeFlags() { return TopicStore().RefreshTopicNodeFlags(); }
inline TStoreResult ReadProjectRecordList(TStringList& list, const std::string& fileName) {
  return TopicStore().ReadProjectRecordList(list, fileName);
}
inline TStoreResult ReadProjectTopicList(TStringList& list, const std::string& fileName) {
  return TopicStore().ReadProjectTopicList(list, fileName);
}
inline TStoreResult ReadProjectTopicNames(TStringList& list, const std::string& fileName) {
  return TopicStore().ReadProjectTopicNames(list, fileName);
}
