// Project archives read back as projects: a project OLD extracted as NEW,
// registered with the settings the archive carried; hostile names and links
// that never lead a write out of the project folder; routing by the exact
// final extension; the folder and name rules.
#include "project/containers/project_archive.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/external_check.h"
#include "project/containers/kask_storage.h"
#include "project/containers/restore_points.h"
#include "project/store/project_register.h"
#include "project_fixture.h"
#include "services/files/file_routines.h"
#include "services/files/path_safety.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"

namespace {

class ProjectArchives : public ProjectFixture {
 protected:
  // A project OLD with every kind of file an archive carries, archived with
  // its section of the application INI; the archive's path.
  std::string MakeArchive() {
    const std::string file = MakeProject("OLD", {{"Accueil", "Bienvenue"}, {"Suite", "Texte de la suite"}});
    const std::string folder = ExtractFilePath(file);
    const std::string base = ChangeFileExt(file, "");
    WriteBytes(folder + "principal.css", "body { color: red }\r\n");
    WriteBytes(base + ".cfg", "[CSS]\r\nc0=" + folder + "principal.css\r\n[CSS.media]\r\n" + folder +
                                  "principal.css=screen\r\n");
    WriteBytes(base + ".INI", "[Creation]\r\nDate=1\r\n");
    WriteBytes(base + ".KEY", "[Accueil]\r\nKEY0=bienvenue\r\n");
    WriteBytes(base + ".BRO", "[DEF]\r\nterme=sens\r\n");
    {
      TkaskStorage settings(base + ".rvr");
      settings.WriteText("ini", "[x]\r\ny=1\r\n");
    }
    // Opening makes the data archive.
    Open(file);
    project->CloseProject();
    EXPECT_TRUE(FileExists(base + ".dat"));
    std::string error;
    const std::string point = CreateRestorePoint(file, "Archive de test", true, &error);
    EXPECT_FALSE(point.empty()) << error;
    const std::string archive = projects / "OLD.avr";
    CopyFileForced(point, archive);
    TkaskStorage storage(archive);
    storage.WriteText("PRJ\\ini.txt", "Infos Projet=Un manuel\r\nFTPPassword=secret\r\nftp host=exemple\r\n"
                                      "Date de creation=01/01/2001 10:00\r\nstyle=3\r\n");
    storage.Commit();
    return archive;
  }
};

std::vector<std::string> LowerNames(const std::string& folder) {
  std::vector<std::string> names;
  TStringList files;
  ListFilesInFolder(folder, "*", &files);
  for (int i = 0; i < files.Count(); ++i) names.push_back(AnsiLowerCase(ExtractFileName(files[i])));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// OLD extracted as NEW: the project's own files take the new name, the
// configuration lists its sheet by file name in "CSS" and "CSS.media", the
// project is registered with the archived settings but a new date and folder
// and without any transfer key; the extracted project opens with its topics.
TEST_F(ProjectArchives, OldExtractedAsNewIsRegisteredAndOpens) {
  const std::string archive = MakeArchive();
  TIniFile32 ini(work / "varnel.ini");
  const std::string target = ArchiveProjectFolder("", "NEW", work.Path());
  EXPECT_EQ(target, work / "NEW/");
  const TArchiveExtraction done = ExtractProjectArchive(archive, target, "NEW", &ini);
  EXPECT_TRUE(done.Registered);
  EXPECT_EQ(done.ProjectFile, target + "NEW.tbx");
  const std::vector<std::string> names = LowerNames(target);
  for (const char* own : {"new.tbx", "new.hdt", "new.cfg", "new.key", "new.bro", "new.rvr", "new.ini", "new.dat"})
    EXPECT_NE(std::find(names.begin(), names.end(), own), names.end()) << own;
  EXPECT_NE(std::find(names.begin(), names.end(), "principal.css"), names.end());
  const std::string cfg = ReadBytes(target + "NEW.cfg");
  EXPECT_NE(cfg.find("c0=principal.css"), std::string::npos) << cfg;
  EXPECT_NE(cfg.find("principal.css=screen"), std::string::npos) << cfg;
  EXPECT_EQ(cfg.find(projects.Path()), std::string::npos) << "no path of the old project is left";

  EXPECT_EQ(ini.ReadString("NEW", "Infos Projet", ""), "Un manuel");
  EXPECT_EQ(ini.ReadString("NEW", "style", ""), "3");
  EXPECT_EQ(ini.ReadString("NEW", "FTPPassword", "absent"), "absent");
  EXPECT_EQ(ini.ReadString("NEW", "ftp host", "absent"), "absent");
  EXPECT_NE(ini.ReadString("NEW", "Date de creation", ""), "01/01/2001 10:00");
  EXPECT_EQ(ini.ReadString("NEW", "R\xE9pertoire du projet", ""), target);
  TStringList registered;
  ReadRegisteredProjects(ini, registered);
  EXPECT_EQ(registered.IndexOf("NEW"), 0);

  Open(done.ProjectFile);
  EXPECT_EQ(project->GetProjectName(), "NEW");

  // Extracting again over the registered project keeps its registration.
  project->CloseProject();
  ini.WriteString("NEW", "Infos Projet", "mis \xE0 jour");
  const TArchiveExtraction again = ExtractProjectArchive(archive, target, "NEW", &ini);
  EXPECT_FALSE(again.Registered);
  EXPECT_EQ(ini.ReadString("NEW", "Infos Projet", ""), "mis \xE0 jour");
  ReadRegisteredProjects(ini, registered);
  EXPECT_EQ(registered.Count(), 1);
}

// Names that lead out of the project folder ("..", a root, a drive, a
// separator) and links inside it are never written through; routing takes
// the final extension exactly; the scripts that came are listed.
TEST_F(ProjectArchives, HostileArchiveChangesNothingOutsideItsFolder) {
  const std::string archive = MakeArchive();
  {
    TkaskStorage storage(archive);
    const std::string liste = storage.ReadText("Liste");
    storage.WriteText("Liste", liste + "f1.txt\r\nf2.txt\r\nf3.txt\r\nf4.png\r\nf5.txt\r\nnotes.key.txt\r\n"
                                       "outil.js\r\ndonnees.json\r\nPhoto.PNG\r\n");
    storage.WriteText("LongListe", "f1.txt=..\\..\\x.txt\r\nf2.txt=/x.txt\r\nf3.txt=C:\\x.txt\r\n"
                                   "f4.png=lien.png\r\nf5.txt=lien.txt\r\n");
    for (const char* n : {"PRJ\\f1.txt", "PRJ\\f2.txt", "PRJ\\f3.txt", "PRJ\\f4.png", "PRJ\\f5.txt",
                          "PRJ\\notes.key.txt", "PRJ\\outil.js", "PRJ\\donnees.json", "PRJ\\Photo.PNG"}) {
      TMemoryStream bytes;
      bytes.WriteString(std::string("contenu de ") + n);
      storage.WriteStream(n, bytes);
    }
    storage.Commit();
  }

  // The project folder holds a link to a folder outside and a link to a file outside.
  TempDir outside;
  const std::string target = projects / "cible/HOSTILE/";
  ForceFolder(target);
  WriteBytes(outside / "victime.txt", "intact");
  std::filesystem::create_directory_symlink(FsPath(outside.Path()), FsPath(target + "IMAGES.VRN"));
  std::filesystem::create_symlink(FsPath(outside / "victime.txt"), FsPath(target + "lien.txt"));
  const auto before = FolderBytes(outside.Path());
  const auto root = FolderBytes(projects / "cible/");

  TIniFile32 ini(work / "varnel.ini");
  const TArchiveExtraction done = ExtractProjectArchive(archive, target, "HOSTILE", &ini);
  EXPECT_EQ(ChangedFiles(before, FolderBytes(outside.Path())), std::vector<std::string>());
  EXPECT_FALSE(FileExists(projects / "x.txt"));
  EXPECT_FALSE(FileExists("/x.txt"));
  for (const auto& [path, bytes] : FolderBytes(projects / "cible/"))
    EXPECT_EQ(path.rfind(target, 0), 0u) << path << " lies outside the project folder";

  // Routing by the final extension: a text file stays a text file, ".json" is not a script.
  EXPECT_EQ(ReadBytes(target + "notes.key.txt"), "contenu de PRJ\\notes.key.txt");
  EXPECT_EQ(ReadBytes(target + "donnees.json"), "contenu de PRJ\\donnees.json");
  EXPECT_EQ(ReadBytes(target + "SCRIPT/outil.js"), "contenu de PRJ\\outil.js");
  EXPECT_EQ(ReadBytes(target + "HOSTILE.KEY"), "[Accueil]\r\nKEY0=bienvenue\r\n");
  EXPECT_EQ(done.Scripts, std::vector<std::string>{"outil.js"});
}

// The folder, name and path rules, as tables.
TEST(ProjectArchiveRules, FolderNameAndContainment) {
  const std::string work = "/travail/Varnel/";
  struct FolderCase {
    const char* chosen;
    const char* expected;
  } folders[] = {
      {"", "/travail/Varnel/NEW/"},
      {"/travail/Varnel", "/travail/Varnel/NEW/"},
      {"/travail/Varnel/", "/travail/Varnel/NEW/"},
      {"  /autre  ", "/autre/NEW/"},
      {"C:\\projets", "C:/projets/NEW/"},
  };
  for (const auto& c : folders) EXPECT_EQ(ArchiveProjectFolder(c.chosen, "NEW", work), c.expected) << c.chosen;

  struct NameCase {
    const char* typed;
    bool plain;
  } names[] = {{"manuel", true}, {"", false}, {"backup", false}, {"..", false}, {"a/b", false},
               {"a\\b", false}, {"C:", false}, {"  guide ", true}};
  for (const auto& c : names) EXPECT_EQ(IsPlainProjectName(ArchiveProjectName(c.typed)), c.plain) << c.typed;
  EXPECT_EQ(ArchiveProjectName("  guide "), "GUIDE");

  TempDir dir;
  ForceFolder(dir / "D/sub");
  std::filesystem::create_directory_symlink(FsPath(dir / "D/sub"), FsPath(dir / "D/lien"));
  struct PathCase {
    const char* target;
    bool inside;
  } paths[] = {{"D/a.txt", true},        {"D/sub/a.txt", true},  {"D/../a.txt", false}, {"D/lien/a.txt", false},
               {"D/lien", false},        {"D", false},           {"Dx/a.txt", false},   {"D/sub/../../a", false}};
  for (const auto& c : paths) EXPECT_EQ(PathStaysInside(dir / "D/", dir / c.target), c.inside) << c.target;
}

// An archive written for a project: an independent reader finds its lists,
// comment and settings, and every stream of "PRJ" inflates to its file; a
// file with a long name is stored under a counter name listed in "LongListe";
// a missing list file is listed without a stream; the live configuration is
// not touched; no transfer key travels.
TEST_F(ProjectArchives, ArchiveReadsWithOlefile) {
  const std::string file = MakeProject("GUIDE", {{"Accueil", "Bienvenue"}});
  const std::string folder = ExtractFilePath(file);
  const std::string base = ChangeFileExt(file, "");
  WriteBytes(folder + "IMAGES.VRN/logo.png", "PNG-octets");
  WriteBytes(folder + "IMAGES.VRN/une-image-au-nom-tres-long.gif", "GIF-octets");
  WriteBytes(folder + "SCRIPT/projet-menu.lst", "a\r\nb\r\n");
  WriteBytes(folder + "style.css", "p{}");
  WriteBytes(base + ".cfg", "[CSS]\r\nc0=" + folder + "style.css\r\n");
  const std::string cfgBefore = ReadBytes(base + ".cfg");
  TIniFile32 ini(work / "varnel.ini");
  ini.WriteString("GUIDE", "Infos Projet", "Le guide");
  ini.WriteString("GUIDE", "FTPPassword", "secret");

  const std::string archive = work / "ARCHIVES.VRN/GUIDE.avr";
  WriteBytes(archive, "ancienne archive");
  std::string error;
  ASSERT_EQ(WriteProjectArchive(file, archive, "Mon commentaire", &ini, &error), archive) << error;
  EXPECT_EQ(ReadBytes(base + ".cfg"), cfgBefore);

  const TOleListing ole = OleList(archive);
  if (!ole.ok && ole.error.find("No module named") != std::string::npos) GTEST_SKIP() << "olefile is not installed";
  ASSERT_TRUE(ole.ok) << ole.error;
  for (const char* stream : {"Liste", "LongListe", "commentaires", "PRJ/ini.txt"})
    EXPECT_EQ(ole.streams.count(stream), 1u) << stream;
  EXPECT_EQ(InflateZlib(ole.streams.at("commentaires")), "Mon commentaire\r\n");
  const std::string iniText = InflateZlib(ole.streams.at("PRJ/ini.txt"));
  EXPECT_NE(iniText.find("Infos Projet=Le guide"), std::string::npos) << iniText;
  EXPECT_EQ(iniText.find("FTP"), std::string::npos) << iniText;
  const std::string longList = InflateZlib(ole.streams.at("LongListe"));
  EXPECT_NE(longList.find("=une-image-au-nom-tres-long.gif"), std::string::npos) << longList;
  EXPECT_EQ(longList.substr(0, 1), "f");

  int pictures = 0;
  for (const auto& [stream, bytes] : ole.streams) {
    if (stream.rfind("PRJ/", 0) != 0 || stream == "PRJ/ini.txt") continue;
    const std::string plain = InflateZlib(bytes);
    if (plain == "PNG-octets" || plain == "GIF-octets") ++pictures;
    EXPECT_NE(plain, "<damaged>") << stream;
  }
  EXPECT_EQ(pictures, 2);
  const std::string cfgStored = InflateZlib(ole.streams.at("PRJ/GUIDE.cfg"));
  EXPECT_NE(cfgStored.find("c0=style.css"), std::string::npos) << cfgStored;

  // Read back as another project, the pictures and the long name come back.
  const TArchiveExtraction done = ExtractProjectArchive(archive, projects / "COPIE/", "COPIE", &ini);
  EXPECT_EQ(ReadBytes(projects / "COPIE/IMAGES.VRN/une-image-au-nom-tres-long.gif"), "GIF-octets");
  EXPECT_EQ(ReadBytes(projects / "COPIE/IMAGES.VRN/logo.png"), "PNG-octets");
  EXPECT_EQ(ReadBytes(projects / "COPIE/SCRIPT/projet-menu.lst"), "a\r\nb\r\n");
  EXPECT_EQ(done.Scripts, std::vector<std::string>{"projet-menu.lst"});
}
