// The first start of a new version: the program's data installed into an
// empty work folder once, the application INI made from its start-up file,
// portable mode, and what a second start leaves alone.
#include <gtest/gtest.h>

#include "services/ini/app_ini.h"
#include "project_fixture.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/messages/message_table.h"
#include "services/toolbox/program_version.h"

namespace {

// Each test starts project objects on its own temporary work folder. SetUp and TearDown reset the
// shared project state so that nothing one test leaves, such as the global project object or its
// application INI, reaches the next test.
class FirstUse : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProjectState();
    // The project object reports its first-use message and its restart request through this
    // window, and Start reads both back from it.
    SetProjectWindow(&window);
  }
  void TearDown() override { ResetProjectState(); }

  // One start of the program on the work folder.
  std::unique_ptr<TkaskVrProject> Start(const std::string& programFolder = DefaultProgramDataFolder(),
                                        bool portable = false, const std::string& version = "") {
    // Cleared before every start so that each check on the message or the restart request sees
    // only what this start did.
    window.LastInfo.clear();
    window.RestartRequested = false;
    TProjectStartup s;
    // In portable mode the work folder is the program's folder itself, so the installation writes
    // beside the program data and not into the temporary folder.
    s.WorkFolder = portable ? programFolder : work.Path();
    s.ProgramFolder = programFolder;
    s.ProgramName = "varnel";
    s.ProgramVersion = version;
    s.Portable = portable;
    // Construction performs the whole start, so FirstUseRan can be read on the returned object
    // right away.
    return std::make_unique<TkaskVrProject>(s);
  }

  TempDir work;
  TProjectWindow window;
};

TEST_F(FirstUse, EmptyWorkFolderIsInstalledOnceAndTheProgramStartedAgain) {
  const std::string data = DefaultProgramDataFolder();
  auto project = Start();
  EXPECT_TRUE(project->FirstUseRan());
  EXPECT_EQ(window.LastInfo, MsgFirstUseInit());
  EXPECT_TRUE(window.RestartRequested);
  // The stored version is the program file version followed by CRLF. Later starts compare against
  // it.
  EXPECT_EQ(ReadBytes(work / "version.txt"), ProgramFileVersion() + "\r\n");
  // The application INI is a byte-for-byte copy of the start-up file in the program data folder.
  EXPECT_EQ(ReadBytes(work / "varnel.ini"), ReadBytes(data + "varnel.ini.start"));
  for (const char* file : {"SYSTEM.VRN/SCRIPT/autotitre.spr", "SYSTEM.VRN/SCRIPT/autotitre.bmp", "SYSTEM.VRN/CSS/defaut.css",
                           "SYSTEM.VRN/log-error-topic.png", "SYSTEM.VRN/vrnbase.rac", "IMAGES.VRN/puce-bleue.png",
                           "MODELES.VRN/modeles.ini", "BMP/NOBITMAP.BMP", "BMP/ERREUR.PNG", "BMP/GLYPHES1.PNG"})
    EXPECT_EQ(ReadBytes(work / file), ReadBytes(data + file)) << file;
  // The value 50 shows the INI was loaded from the installed file, since the default given here is
  // 0.
  EXPECT_EQ(project->AppIni->ReadInteger("CONFIG", "maxrestauration", 0), 50);
  // The project object publishes its INI globally while it lives and withdraws it when it is
  // destroyed.
  EXPECT_EQ(GetAppIni(), project->AppIni.get());
  project.reset();
  EXPECT_EQ(GetAppIni(), nullptr);

  // The next start finds its installation: nothing is copied or shown.
  WriteBytes(work / "SYSTEM.VRN/CSS/defaut.css", "mienne");
  // The version file now matches and the marker file exists, so the changed style sheet is not
  // overwritten.
  project = Start();
  EXPECT_FALSE(project->FirstUseRan());
  EXPECT_EQ(window.LastInfo, "");
  EXPECT_FALSE(window.RestartRequested);
  EXPECT_EQ(ReadBytes(work / "SYSTEM.VRN/CSS/defaut.css"), "mienne");
}

TEST_F(FirstUse, VersionAndMarkerDecide) {
  // An initial start installs everything. The cases then run in sequence on the same folder, so
  // each case sees what the earlier ones left behind.
  Start();
  struct Case {
    const char* name;
    const char* stored;  // nullptr: no "version.txt"
    bool marker;
    bool runs;
  } cases[] = {
      {"current version, marker present", "0.1.0.0", true, false},
      {"marker deleted", "0.1.0.0", false, true},
      {"older version", "0.0.9.9", true, true},
      {"newer version stored", "0.2.0.0", true, false},
      {"no version file", nullptr, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored == nullptr) DeleteFile(work / "version.txt");
    else WriteBytes(work / "version.txt", std::string(c.stored) + "\r\n");
    if (!c.marker) DeleteFile(work / "SYSTEM.VRN/SCRIPT/autotitre.spr");
    auto project = Start(DefaultProgramDataFolder(), false, "0.1.0.0");
    EXPECT_EQ(project->FirstUseRan(), c.runs);
    EXPECT_TRUE(FileExists(work / "SYSTEM.VRN/SCRIPT/autotitre.spr"));
    EXPECT_EQ(Trim(ReadBytes(work / "version.txt")), c.runs ? "0.1.0.0" : c.stored);
  }
}

TEST_F(FirstUse, ExistingSettingsAreKept) {
  WriteBytes(work / "varnel.ini", "[config]\r\nRIBBON-FIXE=1\r\nnofreememory=1\r\n");
  auto project = Start();
  // There is no version file yet, so first use runs, but the existing varnel.ini is kept and its
  // settings are read.
  EXPECT_TRUE(project->FirstUseRan());
  EXPECT_EQ(ReadBytes(work / "varnel.ini"), "[config]\r\nRIBBON-FIXE=1\r\nnofreememory=1\r\n");
  EXPECT_TRUE(project->RibbonFixed);
  EXPECT_TRUE(project->NoFreeMemory);
  // An application INI found under another case is the same file.
  project.reset();
  // A VARNEL.INI in upper case is found as the application INI, so no start-up file is brought in
  // next to it.
  RenameFile(work / "varnel.ini", work / "VARNEL.INI");
  project = Start();
  EXPECT_TRUE(project->RibbonFixed);
  EXPECT_FALSE(FileExists(work / "varnel.ini.start"));
}

TEST_F(FirstUse, PortableModeMovesTheStartupIniAndCopiesNothing) {
  TempDir program;
  // The program data is copied first, because portable mode moves and deletes files in the
  // program's folder.
  CopyFolderTree(DefaultProgramDataFolder(), program.Path());
  WriteBytes(program / "newinstall.txt", "1");
  const std::string start = ReadBytes(program / "varnel.ini.start");
  auto project = Start(program.Path(), true);
  EXPECT_TRUE(project->FirstUseRan());
  EXPECT_FALSE(FileExists(program / "varnel.ini.start"));
  EXPECT_EQ(ReadBytes(program / "varnel.ini"), start);
  // Portable installation removes newinstall.txt, and it shows no message and requests no restart.
  EXPECT_FALSE(FileExists(program / "newinstall.txt"));
  EXPECT_EQ(window.LastInfo, "");
  EXPECT_FALSE(window.RestartRequested);
  EXPECT_EQ(Trim(ReadBytes(program / "version.txt")), ProgramFileVersion());
  EXPECT_EQ(project->AppIni->ReadInteger("CONFIG", "LTAB", 0), 4);
}

TEST_F(FirstUse, WorkFolderStyleSheetAndMissingPictureAreInstalledWhenMissing) {
  const std::string data = DefaultProgramDataFolder();
  Start();
  // Every file of the program's data trees arrives, byte for byte.
  for (const char* tree : {"SYSTEM.VRN/", "IMAGES.VRN/", "MODELES.VRN/", "BMP/"}) {
    TStringList files;
    SearchFilesInTree(data + tree, ".", files);
    EXPECT_GT(files.Count(), 0) << tree;
    for (int i = 0; i < files.Count(); ++i) {
      // The path relative to the program data folder is found by normalizing separators and
      // cutting off the folder prefix. It is then read again under the work folder.
      const std::string relative = NormalizeSeparators(files[i]).substr(data.size());
      EXPECT_EQ(ReadBytes(work / relative), ReadBytes(files[i])) << relative;
    }
  }
  // The default style sheet is also copied to the root of the work folder.
  EXPECT_EQ(ReadBytes(work / "defaut.css"), ReadBytes(data + "SYSTEM.VRN/CSS/defaut.css"));
  EXPECT_EQ(ReadBytes(work / "BMP/NOBITMAP.BMP"), ReadBytes(data + "BMP/NOBITMAP.BMP"));
  // The HTML check reads its options in the work folder.
  EXPECT_EQ(ReadBytes(work / "tidy-standard-settings.txt"), ReadBytes(data + "tidy-standard-settings.txt"));

  // A new version: the user's own sheet stays, a lost picture comes back.
  WriteBytes(work / "defaut.css", "body { color: red }");
  DeleteFile(work / "BMP/NOBITMAP.BMP");
  // An older stored version and a higher program version make first use run again. It restores the
  // missing picture but keeps the user's sheet.
  WriteBytes(work / "version.txt", "0.0.0.1\r\n");
  Start(data, false, "9.0.0.0");
  EXPECT_EQ(ReadBytes(work / "defaut.css"), "body { color: red }");
  EXPECT_EQ(ReadBytes(work / "BMP/NOBITMAP.BMP"), ReadBytes(data + "BMP/NOBITMAP.BMP"));

  // Portable: the program's folder is the work folder; it gets the sheet too.
  TempDir program;
  CopyFolderTree(data, program.Path());
  // The sheet is removed so that the portable start must bring it back.
  DeleteFile(program / "defaut.css");
  Start(program.Path(), true);
  EXPECT_EQ(ReadBytes(program / "defaut.css"), ReadBytes(data + "SYSTEM.VRN/CSS/defaut.css"));
}

TEST_F(FirstUse, StateAfterConstruction) {
  WriteBytes(work / "log.txt", "ancien journal");
  auto project = Start();
  EXPECT_EQ(project->PreviewProcess, -1);
  EXPECT_TRUE(project->ProjectFile.empty());
  EXPECT_TRUE(project->EditorAllowed);
  EXPECT_FALSE(project->DateGuard);
  // The old log is removed at start, while TextLog still names that same path.
  EXPECT_FALSE(FileExists(work / "log.txt"));
  EXPECT_EQ(project->TextLog->FileName(), work / "log.txt");
  // The project object is registered globally while it lives and unregistered when it is
  // destroyed.
  EXPECT_EQ(VrProject(), project.get());
  EXPECT_EQ(project->AppIniPath(), work / "varnel.ini");
  project.reset();
  EXPECT_EQ(VrProject(), nullptr);
}

}  // namespace
