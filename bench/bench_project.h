#pragma once
// The project object of a benchmark: a work folder that already holds the
// program's current installation, the topic store prepared, the object made.
#include <memory>
#include <string>

#include "project/object/vr_project.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/toolbox/program_version.h"

inline std::unique_ptr<TkaskVrProject> MakeBenchProjectObject(const std::string& work) {
  ForceFolder(work);
  SaveTextFile(work + "version.txt", ProgramFileVersion());
  CopyFolderTree(DefaultProgramDataFolder() + "SYSTEM.VRN/", work + "SYSTEM.VRN/");
  InitTopicStore();
  TProjectStartup startup;
  startup.WorkFolder = work;
  startup.ProgramFolder = DefaultProgramDataFolder();
  startup.ProgramName = "varnel";
  return std::make_unique<TkaskVrProject>(startup);
}
