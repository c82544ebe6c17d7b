// Any bytes as a project's data file (".dat", a zip archive): opening the
// project over it and reading what the project object keeps there (project
// variables, conditional style-sheet lists, statuses and their colours,
// compile filters, profiles, picture keywords, languages and translations)
// never crash or hang, and a file that is not an archive, or an entry that
// is damaged, only leaves the project unopened or the entry empty. Closing
// the project writes its data back; the written file opens again.
#include <unistd.h>

#include <QGuiApplication>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/composition_root.h"
#include "platform/vcl/graphics.h"
#include "project/object/project_window.h"
#include "project/object/vr_project.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "fuzz/fuzz_scratch.h"
#include "services/toolbox/program_version.h"

namespace {
struct TFixture {
  std::string folder;
  std::string projectFile;
  std::string dataFile;
  std::unique_ptr<TkaskVrProject> project;
};

TFixture& Fixture() {
  static TFixture* fixture = [] {
    auto* f = new TFixture;
    f->folder = FuzzScratchFolder("dat");
    const std::string work = f->folder + "work/";
    ForceFolder(work);
    WriteFileAtomic(work + "version.txt", ProgramFileVersion() + "\r\n");
    CopyFolderTree(DefaultProgramDataFolder() + "SYSTEM.VRN/", work + "SYSTEM.VRN/");
    InitTopicStore();
    WireEngine();
    // A project of two topics, made by the store.
    const std::string base = f->folder + "Projet/Projet";
    ForceFolder(f->folder + "Projet/");
    OpenTopicStore(base);
    for (const char* title : {"Accueil", "Suite"}) AddTopic(title, 1, title, TNewTopic());
    CloseProjectStore();
    f->projectFile = AnsiPath(FsPath(base + ".tbx"));
    f->dataFile = ChangeFileExt(f->projectFile, ".dat");
    TProjectStartup startup;
    startup.WorkFolder = work;
    startup.ProgramFolder = DefaultProgramDataFolder();
    startup.ProgramName = "varnel";
    f->project = std::make_unique<TkaskVrProject>(startup);
    return f;
  }();
  return *fixture;
}

void ReadEverything(TkaskVrProject& p) {
  p.GetFirstLanguage();
  const std::string languages = p.GetProjectLanguages();
  p.GetCurrentLanguage();
  p.GetThemeNames();
  p.GetCssVariables();
  p.GetImageAlt("a.png");
  TStringList list;
  p.GetCompileFilterNames(&list);
  for (int i = 0; i < list.Count() && i < 4; ++i) p.GetCompileFilter(list[i]);
  list.Clear();
  p.GetProfileNames(&list);
  for (int i = 0; i < list.Count() && i < 4; ++i) p.LoadProfile(list[i]);
  p.LoadTopicStatuses();
  TColor colour;
  for (const char* title : {"Accueil", "Suite"}) {
    p.GetTopicStatus(title);
    p.GetTopicStatusColor(title, colour);
    p.GetTranslatedTopicTitle(title);
  }
  for (const char* status : {"0", "1", "4", "-1", "x"}) p.GetStatusColorByNumber(status, colour);
  p.LoadImageKeywords();
  TStringList lines;
  lines.SetText(languages);
  for (int i = 0; i < lines.Count() && i < 4; ++i) {
    const std::string language = lines[i];
    p.LoadTopicTranslation("Accueil", language);
    p.LoadTopicTranslationInfo("Suite", language);
    p.LoadTocTable(language);
    p.LoadTextTable(language);
    p.GetTranslatedPageTitle("Accueil", language);
    p.CountTopicsWithStatus(language, "1");
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  Fixture();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFixture& f = Fixture();
  WriteFileAtomic(f.dataFile, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!f.project->OpenProject(f.projectFile)) return 0;
  ReadEverything(*f.project);
  try {
    f.project->CloseProject();
  } catch (const Exception& e) {
    // A data file that cannot be written back (libzip copies the damaged
    // entries it did not change as they are) is a reported failure; the file
    // keeps its old bytes.
    if (std::getenv("VARNEL_FUZZ_VERBOSE") != nullptr) std::fprintf(stderr, "%s\n", e.what());
    return 0;
  }
  // What closing wrote opens again.
  if (!f.project->OpenProject(f.projectFile)) std::abort();
  ReadEverything(*f.project);
  f.project->CloseProject();
  return 0;
}
