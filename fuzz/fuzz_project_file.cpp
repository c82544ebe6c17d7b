// Any bytes as a project file (".TBX"): checking its structure, reading it,
// writing it back and reading it as another project's file (its record list,
// outline and topic names) never crash, hang, allocate what the file only
// claims or answer from the cache for an earlier input at the same path; and
// a file that passes the check is written back as one that passes it too.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "project/store/project_file.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "fuzz/fuzz_scratch.h"
#include "services/toolbox/text_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = [] {
    const std::string d = FuzzScratchFolder("project");
    InitTopicStore();
    return d;
  }();
  const std::string file = dir + "Projet.TBX";
  WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<int> records;
  const bool sound = CheckProjectFile(file, records);
  if (ReadProjectFile(file)) {
    WriteProjectFile(dir + "Copie.TBX");
    if (sound && !CheckProjectFile(dir + "Copie.TBX", records)) __builtin_trap();
  }
  // Another project's lists are cached by the file's path and stamp: each
  // input, written over the last one at the same path, is read anew and
  // answered as if nothing had been cached.
  TStringList names, topics, recordLines, fresh;
  ReadProjectTopicNames(names, file);
  ReadProjectTopicList(topics, file);
  ReadProjectRecordList(recordLines, file);
  ClearTextCache();
  ReadProjectTopicNames(fresh, file);
  if (fresh.Text() != names.Text()) __builtin_trap();
  return 0;
}
