/*
 * Shared steps for the project object tests: each test resets the shared globals (topic store, its
 * view, the window, the application ini), prepares a work folder, and makes a fresh project object
 * on it. Projects are built through the topic store, which is closed again, so that the project
 * object opens them itself. TearDown closes any open project and resets the globals again.
 */
#include "project_fixture.h"

#include "services/ini/app_ini.h"
#include "project/containers/kask_zip.h"
#include "project/store/project_file.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/toolbox/program_version.h"

void PrepareWorkFolder(const std::string& folder) {
  // The work folder gets a version file carrying the program's current version and a copy of the
  // program data's SYSTEM.VRN tree.
  WriteBytes(folder + "version.txt", ProgramFileVersion() + "\r\n");
  CopyFolderTree(DefaultProgramDataFolder() + "SYSTEM.VRN/", folder + "SYSTEM.VRN/");
}

std::string ZipEntry(const std::string& file, const std::string& entry) {
  // A separate archive object reads what is on disk, not what the project's own archive holds in
  // memory.
  TkaskZIP zip;
  zip.Open(file);
  TMemoryStream stream;
  zip.ExtractToStream(entry, stream);
  zip.Close();
  return stream.Bytes();
}

void ResetProjectState() {
  CloseTopicStore();
  GlobalPages().Clear();
  TextStack().Clear();
  SetTopicStoreView(nullptr);
  StoreView().editorText_.clear();
  SetProjectWindow(nullptr);
  SetAppIni(nullptr);
}

// The work folder is prepared before the project object is made, since construction already works
// on the work folder's scripts.
void ProjectFixture::SetUp() {
  ResetProjectState();
  InitTopicStore();
  SetProjectWindow(&window);
  PrepareWorkFolder(work.Path());
  MakeProjectObject();
}

void ProjectFixture::TearDown() {
  if (project) project->CloseProject();
  project.reset();
  ResetProjectState();
}

TProjectStartup ProjectFixture::Startup() const {
  TProjectStartup s;
  s.WorkFolder = work.Path();
  s.ProgramFolder = DefaultProgramDataFolder();
  s.ProgramName = "varnel";
  return s;
}

void ProjectFixture::MakeProjectObject() {
  // The previous object is closed first so that no project stays open under it.
  if (project) project->CloseProject();
  project.reset();
  project = std::make_unique<TkaskVrProject>(Startup());
}

std::string ProjectFixture::MakeProject(const std::string& name,
                                        const std::vector<std::pair<std::string, std::string>>& topics) {
  const std::string base = projects / (name + "/" + name);
  ForceFolder(projects / name);
  EXPECT_TRUE(OpenTopicStore(base));
  for (const auto& [title, text] : topics) {
    TStringList lines;
    lines.SetText(text);
    TNewTopic t;
    // An empty text gives the topic no lines at all.
    t.Lines = text.empty() ? nullptr : &lines;
    // AddTopic returns a positive value on success; the title is added to any failure message.
    EXPECT_GT(AddTopic(title, 1, title, t), 0) << title;
  }
  // The store is closed so that the project object opens the project itself.
  CloseProjectStore();
  // The name as the store wrote it, so that tests change that very file.
  return AnsiPath(FsPath(base + ".tbx"));
}

void ProjectFixture::Open(const std::string& file) { ASSERT_TRUE(project->OpenProject(file)) << file; }

void ProjectFixture::Restart(const std::string& file) {
  MakeProjectObject();
  Open(file);
}
