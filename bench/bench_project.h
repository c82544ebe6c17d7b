#pragma once
// The project object of a benchmark: a work folder that already holds the
// program's current installation, the topic store prepared, the object made;
// a project of many topics made through the store; and the outlines reached
// through one place, so that a change in where the store keeps them touches
// these lines only.
#include <memory>
#include <string>

#include "bench_scratch.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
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

// The open project's topic outline and its parallel index outline.
inline TOutline& BenchOutline() { return TopicStore().IndexRubrique; }
inline TOutline& BenchIndexOutline() { return TopicStore().tslindex; }

// Writes the project `base` (path and name without extension, its folder
// made) with `topics` topics of `textSize` bytes each, titled "Rubrique i"
// and named "ti": the first ten under the project line, each other one under
// outline line 2 to 11 in turn (lines that shift as topics are added, so the
// tree grows deep as well as wide). The store is closed again; the project
// file is returned. A project that cannot be written ends the run.
inline std::string MakeBenchTopicProject(const std::string& base, int topics, std::size_t textSize) {
  ForceFolder(ExtractFilePath(base));
  if (!OpenTopicStore(base)) std::abort();
  TStringList lines;
  {
    // One edit, as the program's own loops make their topics: an edit per
    // topic would copy the growing outline each time.
    TTopicStoreEdit edit(TopicStore());
    for (int i = 0; i < topics; ++i) {
      lines.SetText(TopicLikeText(textSize, static_cast<unsigned>(i)));
      TNewTopic t;
      t.Lines = &lines;
      const int parent = i < 10 ? 1 : 2 + (i % 10);
      if (AddTopic("Rubrique " + std::to_string(i), parent, "t" + std::to_string(i), t) < 0) std::abort();
    }
    if (!edit.Commit()) std::abort();
  }
  CloseProjectStore();
  return base + ".TBX";
}
