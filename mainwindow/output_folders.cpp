#include "mainwindow/output_folders.h"

#include "project/store/topic_store.h"
#include "platform/vcl/sysutils.h"

TDirhtml::TDirhtml(TOutline& tree) : tree_(tree) {}

bool TDirhtml::SetFolder(const std::string& title, const std::string& folder) {
  // The record of the title as the store finds it (its title-to-record index,
  // then the outline): the same number that keys the store's other per-topic
  // entries, which stays when the topic is renamed.
  const int record = GetTopicRecord(title);
  if (record < 0) return false;
  list_.SetValues(IntToStr(record), folder);
  return true;
}

std::string TDirhtml::GetTopicFolder(const std::string&) const { return std::string(); }
