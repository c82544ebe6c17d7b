// Any bytes as the INI text of a settings store's "ini" stream: the store
// written with it, opened as the program opens it (TFileProject, its stream
// read through TIniString), its sections and keys read, then saved, never
// crashes or hangs; and the lines saved are read back as they were.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "project/containers/file_project.h"
#include "project/containers/kask_storage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = FuzzScratchFolder("settings") + "Projet.rvr";
  const std::string text(reinterpret_cast<const char*>(data), size);
  DeleteFile(path);
  {
    TkaskStorage store(path);
    if (!store.WriteText("ini", text) || !store.Commit()) return 0;
  }
  std::string lines;
  {
    TFileProject project(path);
    TIniString& ini = project.Ini();
    ini.IndexOfSection("Options");
    ini.ReadString("Options", "Langue", "");
    // The first line's own words as section and key.
    const std::string first = ini.Lines.Count() > 0 ? ini.Lines[0] : std::string();
    ini.ReadString(first, first, "x");
    lines = ini.Lines.Text();
    if (!project.Save()) return 0;
  }
  TFileProject again(path);
  if (again.Ini().Lines.Text() != lines) __builtin_trap();
  return 0;
}
