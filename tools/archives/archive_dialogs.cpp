#include "tools/archives/archive_dialogs.h"

void ExecuteArchiver(QWidget*, const std::string&) {}

void ExecuteExtractArchive(QWidget*) {}

bool ExecuteCopyTopics(QWidget*) { return false; }

bool ExecuteBadIndex(const std::string&) { return false; }
